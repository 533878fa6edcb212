/*
 * Carries one request at a time over a WebClient that transfers in the background, while a
 * coroutine of the worker polls it. WebClient::Create checks the request and starts the transfer;
 * the event handlers then publish error, result and progress through atomics that the polling side
 * reads. InternalConnect reports progress, retries failed attempts and routes the last state to
 * the disconnect, error or success routine. Those routines read the worker's current request, so
 * InitConnection, which clears it and frees the worker, has to run after them.
 */
#include "framework/network/WebClientWorker.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "framework/core/logging/Logger.h"
#include "framework/core/text/QueryParameter.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/NetworkLog.h"
#include "framework/network/StubRequest.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Uri.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace Pinwale::Network {
namespace {
using System::Net::ByteArray;

ILogger* ClientLogger() { return Logger::Get<WebClient>(); }
ILogger* ClientWorkerLogger() { return Logger::Get<WebClientWorker>(); }
float ClientWorkerNow() { return MorvaEngine::Time::get_realtimeSinceStartup(); }
System::String* Utf16Text(const std::string& utf8) { return System::String::New(utf8); }

// A download target must name a file inside its folder: not empty, no ".." component.
bool IsSafeDownloadName(const std::string& name) {
    if (name.empty()) return false;
    size_t start = 0;
    // The bound includes the size itself, so the empty component after a trailing separator is
    // visited too. The loop still ends, because the last component sets start to one past the
    // size.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Whole components are compared, not substrings: "a/../b" splits into "a", ".." and "b"
        // and is refused at the second, while "a..b" is a single component and passes. A backslash
        // separates components just as a slash does.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FormatUnsupported(const char* format, const char* name) {
    std::string text = format;
    // The format must contain "{0}"; without it find returns npos and replace throws
    // std::out_of_range, which is not a managed exception.
    text.replace(text.find("{0}"), 3, name);
    return text;
}
}  // namespace

// --- WebClient --------------------------------------------------------------------------------

WebClient::WebClient(HTTPRequest* request) : request_(request) {
    set_SocketBufferSize(DefaultSocketBufferSize);
    // This encoding turns form text into bytes in CreateUploadData and a text answer back into a
    // string in GetResponse, whatever charset the server names.
    SetEncoding(managed::corlib::Encoding::UTF8());
    for (auto& entry : *request->GetAllHeaders()) get_Headers()->Set(entry.key, entry.value);
    // The handlers are attached in the constructor, before Create starts a transfer, so a
    // completion that comes at once is not missed.
    add_DownloadDataCompleted(managed::NewDelegate<System::Net::DownloadDataCompletedEventHandler>(
        this, &WebClient::HandleDownloadDataCompleted));
    add_UploadDataCompleted(managed::NewDelegate<System::Net::UploadDataCompletedEventHandler>(
        this, &WebClient::HandleUploadDataCompleted));
    add_DownloadProgressChanged(managed::NewDelegate<System::Net::DownloadProgressChangedEventHandler>(
        this, &WebClient::HandleDownloadProgressChanged));
    add_UploadProgressChanged(managed::NewDelegate<System::Net::UploadProgressChangedEventHandler>(
        this, &WebClient::HandleUploadProgressChanged));
    add_DownloadFileCompleted(managed::NewDelegate<System::ComponentModel::AsyncCompletedEventHandler>(
        this, &WebClient::HandleDownloadFileCompleted));
}

WebClient* WebClient::Create(HTTPRequest* request) {
    ClientLogger()->Debug(System::String::New("WebClient.Create(HTTPRequest)"));
    // The two kinds of request are checked for different things: a download needs an acceptable
    // file name and its method is not looked at, while the others need one of the four methods. A
    // refusal throws before a client exists, and InternalConnect answers it with BadRequest.
    if (request->get_Type() == HTTPRequestType::Download) {
        const std::string fileName = request->get_FileName() != nullptr ? request->get_FileName()->ToUTF8() : "";
        if (!IsSafeDownloadName(fileName)) managed::ThrowNew<System::ArgumentException>(BadFileNameMessage);
    } else if (request->get_Method() != HTTPMethod::Get && request->get_Method() != HTTPMethod::Post &&
               request->get_Method() != HTTPMethod::Put && request->get_Method() != HTTPMethod::Delete) {
        managed::ThrowNew<System::NotSupportedException>(
            "%s", FormatUnsupported(UnsupportedMethodMessage, HTTPMethodName(request->get_Method())).c_str());
    }
    auto* client = managed::New<WebClient>(request);
    if (request->get_Type() == HTTPRequestType::Download) {
        System::Uri* uri = request->get_Uri();
        System::String* fileName = request->get_FileName();
        ClientLogger()->Debug(Utf16Text("before DownloadFileAsync(" + uri->get_AbsoluteUri()->ToUTF8() + ", " +
                                        fileName->ToUTF8() + ")"));
        // A name without a folder part skips this. Errors from creating the folder are ignored
        // here, because the download then fails to open its part file and reports that through its
        // completion event.
        std::filesystem::path folder = std::filesystem::path(fileName->ToUTF8()).parent_path();
        std::error_code ignored;
        if (!folder.empty() && !std::filesystem::exists(folder, ignored))
            std::filesystem::create_directories(folder, ignored);
        client->DownloadFileAsync(uri, fileName);
        ClientLogger()->Debug(System::String::New("after DownloadFileAsync"));
        return client;
    }
    switch (request->get_Method()) {
        case HTTPMethod::Get:
            client->GetData();
            break;
        case HTTPMethod::Post:
            client->PostData();
            break;
        case HTTPMethod::Put:
            client->PutData();
            break;
        // Only Delete can arrive here, as the check at the top has refused the other methods.
        default:
            client->DeleteData();
            break;
    }
    return client;
}

void WebClient::GetData() { DownloadDataAsync(request_->get_Uri()); }
void WebClient::StartUpload(const char* method) {
    // The body is built before the transfer starts, so a Content-Type that CreateUploadData adds
    // is already among the client's headers when the request is set up.
    UploadDataAsync(request_->get_Uri(), System::String::New(method), CreateUploadData(request_));
}
void WebClient::PostData() { StartUpload("POST"); }
void WebClient::PutData() { StartUpload("PUT"); }
void WebClient::DeleteData() { StartUpload("DELETE"); }

ByteArray* WebClient::CreateUploadData(HTTPRequest* request) {
    // A raw body takes precedence over form fields and gets no Content-Type added; the caller's
    // headers must name one if it is needed.
    if (ByteArray* raw = request->GetRawBody()) return raw;
    System::String* text = System::String::Empty();
    if (!request->BodyIsEmpty()) {
        text = managed::New<QueryParameter>(request->GetAllBodies())->ToString();
        // The form type is only a default, so a Content-Type given with the request stays as it
        // is.
        if (get_Headers()->Get(MORVA_LITERAL("Content-Type")) == nullptr)
            get_Headers()->SetUtf8("Content-Type", ContentType::ApplicationFormUrlEncoded);
    }
    // With neither a raw body nor fields, the text is empty and an upload with a length of 0 is
    // sent.
    return managed::corlib::Managed::GetBytes(Encoding(), text);
}

int32_t WebClient::TimeoutMilliseconds(float seconds) {
    const double ms = double(seconds) * 1000.0;
    // The cap comes before the cast, since converting a larger double to int32_t is undefined.
    // 3000000 seconds would be 3000000000 ms and becomes 2147483647.
    const int32_t truncated = ms >= 2147483647.0 ? 2147483647 : int32_t(ms);
    // Two seconds is the least timeout: 0.5 gives 500 and becomes 2000, as do 0 and -1, while 2.5
    // stays 2500.
    return truncated <= 1999 ? 2000 : truncated;
}

System::Net::WebRequest* WebClient::GetWebRequest(System::Uri* address) {
    System::Net::WebRequest* request = WebClientCustomized::GetWebRequest(address);
    // When this time runs out the transfer fails with a WebException of status Timeout, which
    // ProcessError reports as RequestTimeout. A request that is not HTTP comes back null and gets
    // no timeout.
    if (request != nullptr) request->set_Timeout(TimeoutMilliseconds(request_->get_Timeout()));
    return request;
}

System::Net::WebResponse* WebClient::GetWebResponse(System::Net::WebRequest* request) {
    System::Net::WebResponse* response = WebClientCustomized::GetWebResponse(request);
    // Kept so that the polling side can read the headers later. If the base call throws, nothing
    // is stored and GetResponseHeaders gives null, which makes ProcessError turn to the response
    // carried by the exception.
    webResponse_.store(response, std::memory_order_release);
    return response;
}

bool WebClient::get_Completed() const {
    // Only a file download sets the flag, as it has no result to show; a data transfer counts as
    // completed once its error or its result is there. A cancelled data transfer publishes
    // neither, so the polling loop must leave on its own after a cancel.
    return completed_.load(std::memory_order_acquire) || get_Error() != nullptr || get_Result() != nullptr;
}

void WebClient::HandleDownloadDataCompleted(System::Object*, System::Net::DownloadDataCompletedEventArgs* e) {
    // At most one of the two is set, since the sender passes a null result along with an error.
    // The release stores make the object's contents visible to a thread that reads the pointer
    // with acquire.
    error_.store(e->get_Error(), std::memory_order_release);
    result_.store(e->get_Result(), std::memory_order_release);
}
void WebClient::HandleUploadDataCompleted(System::Object*, System::Net::UploadDataCompletedEventArgs* e) {
    error_.store(e->get_Error(), std::memory_order_release);
    result_.store(e->get_Result(), std::memory_order_release);
}
void WebClient::HandleDownloadProgressChanged(System::Object*, System::Net::DownloadProgressChangedEventArgs* e) {
    // Upload and download events write the same field, so it holds the percentage of the latest
    // event and not a total over both directions.
    requestProgress_.store(e->get_ProgressPercentage(), std::memory_order_release);
}
void WebClient::HandleUploadProgressChanged(System::Object*, System::Net::UploadProgressChangedEventArgs* e) {
    requestProgress_.store(e->get_ProgressPercentage(), std::memory_order_release);
}
void WebClient::HandleDownloadFileCompleted(System::Object*, System::ComponentModel::AsyncCompletedEventArgs* e) {
    // The error first: a reader that sees the completion sees it too.
    error_.store(e->get_Error(), std::memory_order_release);
    // Stored for a failed or cancelled download as well; the reader tells failure from success by
    // the error.
    completed_.store(true, std::memory_order_release);
}

// Gives null until a response has arrived. Otherwise each call builds a new map, with the status
// line already in it.
HeaderMap* WebClient::GetResponseHeaders() { return ResponseHeadersOf(webResponse_.load(std::memory_order_acquire)); }

HeaderMap* WebClient::FillHttpStatus(HeaderMap* headers) {
    return FillHttpStatus(headers, webResponse_.load(std::memory_order_acquire));
}

HeaderMap* WebClient::ResponseHeadersOf(System::Net::WebResponse* response) {
    // Null, not an empty map, tells ProcessError that no response was received.
    if (response == nullptr) return nullptr;
    auto* headers = managed::New<HeaderMap>();
    System::Net::WebHeaderCollection* collection = response->get_Headers();
    if (collection != nullptr) {
        // The map holds one value per name, so the last of several wins: of two Set-Cookie values
        // only the second is kept. A name without values is left out.
        for (const System::Net::WebHeaderCollection::Entry& entry : collection->Entries())
            if (!entry.second.empty()) headers->set_Item(Utf16Text(entry.first), Utf16Text(entry.second.back()));
    }
    return FillHttpStatus(headers, response);
}

HeaderMap* WebClient::FillHttpStatus(HeaderMap* headers, System::Net::WebResponse* response) {
    auto* http = dynamic_cast<System::Net::HttpWebResponse*>(response);
    if (http != nullptr && headers != nullptr) {
        // Gives a line such as "HTTP/1.1 404 Not Found". GetResponse hands HTTPResponse nothing
        // but this map, so the status code travels in the STATUS entry.
        std::string line = "HTTP/" + http->get_ProtocolVersion()->ToUTF8() + " " +
                           std::to_string(http->get_StatusCode()) + " " + http->get_StatusDescription()->ToUTF8();
        headers->set_Item(MORVA_LITERAL("STATUS"), Utf16Text(line));
    }
    // The map given in is changed in place and returned; it comes back unchanged when the response
    // is not HTTP, and null stays null.
    return headers;
}

HTTPResponse* WebClient::GetResponse() {
    auto* response = managed::New<HTTPResponse>(GetResponseHeaders());
    switch (request_->get_Type()) {
        case HTTPRequestType::Text: {
            ByteArray* body = get_Result();
            // A missing result becomes the empty string, so a handler of a text request does not
            // receive null text.
            response->set_Text(body != nullptr ? managed::corlib::Managed::GetString(Encoding(), body)
                                               : System::String::Empty());
            break;
        }
        case HTTPRequestType::Binary:
            response->set_Bytes(get_Result());
            break;
        // The body went to the file, so the response carries headers and status only.
        case HTTPRequestType::Download:
            break;
        // The transfer of such a request has run and its bytes are dropped here: the error is
        // logged and the response handed over holds only the headers.
        default:
            LogError(
                ClientLogger(), "request.Type '{0}' was not supported.",
                {System::String::New(request_->get_Type() == HTTPRequestType::Texture ? "Texture" : "AssetBundle")});
            break;
    }
    return response;
}

MORVA_BIND(WebClient) {
    using namespace managed;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    // Fields are registered under their managed names, without the trailing underscore.
    MORVA_FIELD_AS(request_, "request", FieldAttr::Private);
    MORVA_METHOD(Create, MethodAttr::Public | MethodAttr::Static).Params("request");
    MORVA_METHOD(GetData);
    MORVA_METHOD(PostData);
    MORVA_METHOD(PutData);
    MORVA_METHOD(DeleteData);
    MORVA_METHOD(CreateUploadData).Params("request");
    MORVA_METHOD(GetResponse);
    MORVA_METHOD(GetResponseHeaders);
    MORVA_OVERLOAD(FillHttpStatus, (HeaderMap * (HeaderMap*))).Params("headers");
    MORVA_GETTER(RequestProgress);
    MORVA_GETTER(Error);
    MORVA_GETTER(Result);
    MORVA_GETTER(Completed);
    MORVA_METHOD(Equals, kVirtualMethod);
    // In C++ the On... names belong to the inherited methods that raise the events, so the
    // handlers are called Handle... here and get the managed name only in the binding.
    MORVA_METHOD_AS(HandleDownloadDataCompleted, "OnDownloadDataCompleted", kPrivate);
    MORVA_METHOD_AS(HandleUploadDataCompleted, "OnUploadDataCompleted", kPrivate);
    MORVA_METHOD_AS(HandleDownloadProgressChanged, "OnDownloadProgressChanged", kPrivate);
    MORVA_METHOD_AS(HandleUploadProgressChanged, "OnUploadProgressChanged", kPrivate);
    MORVA_METHOD_AS(HandleDownloadFileCompleted, "OnDownloadFileCompleted", kPrivate);
}

// --- WebClientWorker --------------------------------------------------------------------------

void WebClientWorker::Initialize() {
    using State = ConnectionState;
    auto isState = [](State wanted) {
        return managed::NewDelegate<Func<int32_t, WebClient*, bool>>(
            [wanted](int32_t state, WebClient*) { return state == int32_t(wanted); });
    };
    // The disconnect route ignores the client, because a cancelled exchange has no answer to hand
    // over.
    auto* disconnect =
        managed::NewDelegate<Action<int32_t, WebClient*>>([this](int32_t, WebClient*) { ProcessDisconnect(); });
    auto* error =
        managed::NewDelegate<Action<int32_t, WebClient*>>([this](int32_t, WebClient* client) { ProcessError(client); });
    auto* success = managed::NewDelegate<Action<int32_t, WebClient*>>(
        [this](int32_t, WebClient* client) { ProcessSuccess(client); });
    // The states are tried in this order and whatever is left counts as success. That includes
    // Connect, the state the polling loop leaves in place when a transfer completes without an
    // error.
    routeResponseStatus_ =
        CaseAction::When(isState(State::Disconnect), disconnect)->When(isState(State::Error), error)->Default(success);
    InitConnection();
}

void WebClientWorker::InitConnection() {
    // A null request is what marks the worker as idle, and Disconnect tests for it. The other
    // fields are reset along with it so that a retry count or a disconnect order does not carry
    // over to the next request.
    set_Request(nullptr);
    retryCount_ = 0;
    lastProgressNotifiedTime_ = 0.0f;
    isOrderdDisconnect_ = false;
    connectionState_ = ConnectionState::None;
}

void WebClientWorker::Connect(HTTPRequest* request) {
    switch (CheckConnect(request, ClientWorkerLogger())) {
        case ConnectCheck::Busy:
            // Nothing is reset here, since the fields belong to the exchange that is still
            // running.
            return;
        case ConnectCheck::Missing:
            InitConnection();
            return;
        case ConnectCheck::Accepted:
            break;
    }
    // Must come before the coroutine is started, because InternalConnect takes its request from
    // here as its first action.
    set_Request(request);
    StartCoroutine(InternalConnect());
}

void WebClientWorker::Disconnect() {
    if (get_Request() != nullptr) {
        // This only leaves an order; the coroutine cancels the transfer and frees the worker the
        // next time it looks. Until then the request stays set.
        isOrderdDisconnect_ = true;
    } else {
        InitConnection();
    }
}

HTTPResponse* WebClientWorker::CreateResponse(HTTPStatus status) { return managed::New<HTTPResponse>(status); }
HTTPResponse* WebClientWorker::CreateResponse(HeaderMap* headers, System::String* errorText) {
    return managed::New<HTTPResponse>(headers, errorText);
}
HTTPResponse* WebClientWorker::CreateResponse(HTTPStatus status, System::String* errorText) {
    return managed::New<HTTPResponse>(status, errorText);
}

// Calls no handler, so whoever ordered the disconnect hears nothing more about the request.
void WebClientWorker::ProcessDisconnect() {
    ClientWorkerLogger()->Warn(System::String::New("Disconnect order was confirmed."));
}

void WebClientWorker::ProcessSuccess(WebClient* client) {
    HTTPRequest* request = get_Request();
    // Built before the watcher and the handler are called, so both receive the same response
    // object. The handler is optional.
    HTTPResponse* response = client->GetResponse();
    TellExchangeWatcher(request, response, false);
    if (ResponseDelegate* handler = request->get_ResponseHandler()) handler->Invoke(request, response);
}

void WebClientWorker::ProcessError(WebClient* client) {
    HTTPRequest* request = get_Request();
    ErrorDelegate* handler = request->get_ErrorHandler();
    // Without an error handler no response is built and the error is not logged; the watcher is
    // told of the failure with a null response.
    if (handler == nullptr) {
        TellExchangeWatcher(request, nullptr, true);
        return;
    }
    System::Exception* error = client->get_Error();
    HTTPResponse* response = nullptr;
    if (auto* web = dynamic_cast<System::Net::WebException*>(error)) {
        LogFatal(ClientWorkerLogger(), "WebException:{0},{1}", {web, web->get_Message()});
        // The sources are tried in order: a timeout has a status of its own; then the headers of a
        // response that did arrive, for example when reading its body failed; then the status code
        // of the response inside the exception, such as 404; and BadRequest when there is none.
        if (web->get_Status() == System::Net::WebExceptionStatus::Timeout) {
            response = CreateResponse(HTTPStatus::RequestTimeout);
        } else if (HeaderMap* headers = client->GetResponseHeaders()) {
            response = CreateResponse(headers, web->get_Message());
        } else {
            auto* carried = dynamic_cast<System::Net::HttpWebResponse*>(web->get_Response());
            HTTPStatus status =
                carried != nullptr ? static_cast<HTTPStatus>(carried->get_StatusCode()) : HTTPStatus::BadRequest;
            response = CreateResponse(status, web->get_Message());
        }
    } else if (error != nullptr) {
        LogFatal(ClientWorkerLogger(), "HTTP Request Error:{0},{1}", {error, error->get_Message()});
        HeaderMap* headers = client->GetResponseHeaders();
        response = headers != nullptr ? CreateResponse(headers, error->get_Message())
                                      : CreateResponse(HTTPStatus::BadRequest, error->get_Message());
    } else {
        ClientWorkerLogger()->Fatal(System::String::New("HTTP Request Error"));
        response = CreateResponse(HTTPStatus::BadRequest);
    }
    TellExchangeWatcher(request, response, true);
    handler->Invoke(request, response);
}

// Runs one exchange from start to finish. For a Sync request no path yields, so the whole
// exchange, handlers included, takes place within the coroutine's first step and blocks the thread
// meanwhile; otherwise it yields once per poll.
managed::Enumerator WebClientWorker::InternalConnect() {
    HTTPRequest* request = get_Request();
    WebClient* client = nullptr;
    try {
        if (StubRequestResult* stub = AskStubProvider(request)) {
            // One yield keeps an asynchronous stub from answering in the very step that started
            // it, as a real transfer would. A disconnect can be ordered during that pause, so the
            // order is checked afterwards.
            if (!request->get_Sync()) co_yield nullptr;
            if (isOrderdDisconnect_) {
                ProcessDisconnect();  // a cancelled exchange calls no handler
            } else {
                DeliverStubResult(request, stub);
            }
            InitConnection();
            co_return;
        }
        connectionState_ = ConnectionState::None;
        // Each pass is one attempt with a client of its own. A retry starts the next pass, and a
        // routed outcome sets Finish and ends the loop.
        while (connectionState_ != ConnectionState::Finish) {
            LogDebug(ClientWorkerLogger(), "Start Request => {0}", {request->get_Uri()->get_OriginalString()});
            connectionState_ = ConnectionState::Connect;
            // Set anew for each attempt, so its first progress call comes only after a full
            // interval.
            lastProgressNotifiedTime_ = ClientWorkerNow();
            System::Exception* refused = managed::CatchManaged([&] { client = WebClient::Create(request); });
            if (refused != nullptr) {
                // A request this transport cannot carry ends at once: the worker is freed and the
                // error handler hears why.
                HTTPResponse* response = CreateResponse(HTTPStatus::BadRequest, refused->get_Message());
                TellExchangeWatcher(request, response, true);
                if (ErrorDelegate* handler = request->get_ErrorHandler()) handler->Invoke(request, response);
                // A refusal is not retried, as the same request would be refused again. Leaving
                // the loop here leads straight to InitConnection.
                break;
            }
            while (true) {
                // Tested before completion, so an order that arrives together with the finished
                // transfer still wins and no response handler is called.
                if (isOrderdDisconnect_) {
                    client->CancelAsync();
                    connectionState_ = ConnectionState::Disconnect;
                    break;
                }
                if (!client->get_Completed()) {
                    const float now = ClientWorkerNow();
                    // The comparison is strict and counts from the last call: with an interval of
                    // 0.5 and a call at 10.0, a poll at 10.5 stays silent and one at 10.52
                    // reports, which moves the next call past 11.02.
                    if (now - lastProgressNotifiedTime_ > request->get_ProgressInterval()) {
                        if (ProgressDelegate* progress = request->get_ProgressHandler())
                            progress->Invoke(request, float(client->get_RequestProgress()));
                        lastProgressNotifiedTime_ = now;
                    }
                    if (request->get_Sync()) {
                        // The short sleep keeps this thread from spinning while the transfer
                        // thread works.
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    } else {
                        co_yield nullptr;
                    }
                    continue;
                }
                // Without an error the state stays Connect, which is routed as success.
                if (client->get_Error() != nullptr) connectionState_ = ConnectionState::Error;
                break;
            }
            // A retry count of 2 allows three attempts in all: retryCount_ goes from 0 to 1 to 2,
            // and then 2 < 2 fails and the error is routed. The errors before that are only
            // logged, without a call to the error handler. The next attempt starts without a
            // delay.
            if (connectionState_ == ConnectionState::Error && retryCount_ < request->get_RetryCount()) {
                LogWarn(ClientWorkerLogger(), "Request Retrying({0}/{1})",
                        {managed::Box(retryCount_), managed::Box(request->get_RetryCount())});
                ++retryCount_;
                // Dropped so that, if something throws before the next client exists, the catch
                // block does not cancel the finished one.
                client = nullptr;
                continue;
            }
            // Handlers run inside this call, while the request is still set on the worker; what
            // they throw lands in the catch block below.
            routeResponseStatus_->Apply(int32_t(connectionState_), client);
            connectionState_ = ConnectionState::Finish;
        }
    } catch (...) {
        // A failing handler still frees the worker; the running transfer is cancelled.
        if (client != nullptr) client->CancelAsync();
        // Reset only while this request is still the current one, so the state of another is not
        // cleared.
        if (get_Request() == request) InitConnection();
        throw;
    }
    InitConnection();
}

MORVA_BIND(WebClientWorker) {
    using namespace managed;
    // The binding covers private state and the coroutine too, under the managed names, so these
    // strings must stay as they are when a C++ member is renamed.
    MORVA_FIELD_AS(retryCount_, "retryCount", FieldAttr::Private);
    MORVA_FIELD_AS(lastProgressNotifiedTime_, "lastProgressNotifiedTime", FieldAttr::Private);
    MORVA_FIELD_AS(isOrderdDisconnect_, "isOrderdDisconnect", FieldAttr::Private);
    MORVA_FIELD_AS(connectionState_, "connectionState", FieldAttr::Private);
    MORVA_FIELD_AS(routeResponseStatus_, "routeResponseStatus", FieldAttr::Private);
    MORVA_METHOD(Initialize, kVirtualMethod);
    MORVA_METHOD(Connect, kVirtualMethod).Params("request");
    MORVA_METHOD(Disconnect, kVirtualMethod);
    MORVA_METHOD(ProcessDisconnect);
    MORVA_METHOD(ProcessError).Params("client");
    MORVA_METHOD(ProcessSuccess).Params("client");
    MORVA_OVERLOAD(CreateResponse, (HTTPResponse * (HTTPStatus))).Params("status");
    MORVA_OVERLOAD(CreateResponse, (HTTPResponse * (HeaderMap*, System::String*))).Params("headers, errorText");
    MORVA_OVERLOAD(CreateResponse, (HTTPResponse * (HTTPStatus, System::String*))).Params("status, errorText");
    MORVA_METHOD(InternalConnect, MethodAttr::Private);
    MORVA_METHOD(InitConnection, MethodAttr::Private);
}

}  // namespace Pinwale::Network
