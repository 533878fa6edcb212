/*
 * Runs HTTP requests through the engine's WWW class, one exchange at a time, inside a coroutine.
 * Connect stores the request and starts InternalConnect, which takes a stub answer if there is one
 * and otherwise has WWWCreator build a WWW, polls it each frame and starts over after a timeout or
 * error while retries remain. The outcome goes to the request's response or error handler; a
 * cancelled exchange calls neither. Disconnect only raises a flag that the coroutine reads, and
 * InitConnection clears the shared state at the end of an exchange. Initialize must run before
 * Connect, as it makes the creator.
 */
#include "framework/network/WWWWorker.h"

#include <chrono>
#include <exception>
#include <thread>

#include "Runtime/Core/Threads/Thread.h"
#include "framework/core/logging/Logger.h"
#include "framework/network/Config.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/NetworkLog.h"
#include "framework/network/StubRequest.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/net/Uri.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/web/WWW.h"

namespace Pinwale::Network {
namespace detail {
// The engine request of the current attempt, disposed when the coroutine's frame goes while it
// still holds one (a stopped coroutine whose iterator is disposed). Only on the main thread: a
// frame the collector finalizes leaves the request to its own finalizer.
struct WWWAttemptRequest {
    MorvaEngine::WWW* www = nullptr;
    void Drop() {
        if (www != nullptr) www->Dispose();
        www = nullptr;
    }
    ~WWWAttemptRequest() {
        if (www != nullptr && Thread::CurrentThreadIsMainThread()) www->Dispose();
    }
};

}  // namespace detail

namespace {
ILogger* WorkerLogger() { return Logger::Get<WWWWorker>(); }
ILogger* CreatorLogger() { return Logger::Get<WWWCreator>(); }

float RealTimeNow() { return MorvaEngine::Time::get_realtimeSinceStartup(); }

System::Object* BoxedInt(int32_t value) { return managed::Box(value); }

// Runs a read of the engine request; a failure is logged (message, line feed, stack trace).
template <class F>
bool ReadsWithoutError(F&& read) {
    System::Exception* error = managed::CatchManaged(std::forward<F>(read));
    if (error == nullptr) return true;
    System::String* message = error->get_Message();
    System::String* trace = error->get_StackTrace();
    std::u16string text(message ? message->View() : std::u16string_view());
    text.push_back(u'\n');
    if (trace != nullptr) text += trace->View();
    WorkerLogger()->Debug(System::String::NewUtf16(text));
    return false;
}

// The watcher is told before the handler and even when no handler is set, so a handler that throws
// cannot hide the exchange from it.
void CallResponseHandler(HTTPRequest* request, HTTPResponse* response) {
    TellExchangeWatcher(request, response, false);
    if (ResponseDelegate* handler = request->get_ResponseHandler()) handler->Invoke(request, response);
}
void CallErrorHandler(HTTPRequest* request, HTTPResponse* response) {
    TellExchangeWatcher(request, response, true);
    if (ErrorDelegate* handler = request->get_ErrorHandler()) handler->Invoke(request, response);
}
}  // namespace

// --- WWWCreator -------------------------------------------------------------------------------

MorvaEngine::WWW* WWWCreator::Create(HTTPRequest* request) {
    switch (request->get_Type()) {
        case HTTPRequestType::AssetBundle:
            return CreateAssetBundle(HTTPRequest::UriText(request->get_Uri()), request->get_BundleVersion(), 0);
        case HTTPRequestType::Text:
            if (request->get_Method() == HTTPMethod::Post) return CreatePost(request);
            if (request->get_Method() == HTTPMethod::Get) return CreateGet(request);
            // An unsupported method is reported but still sent, as a POST.
            LogError(CreatorLogger(), "HTTP method '{0}' was not supported.",
                     {System::String::New(HTTPMethodName(request->get_Method()))});
            return CreatePost(request);
        default:
            return CreateGet(request);
    }
}

MorvaEngine::WWW* WWWCreator::CreateGet(HTTPRequest* request) {
    // No field is added to this form; it is made for its default headers only. The body argument
    // is null, so any bodies set on the request are not sent.
    auto* form = managed::New<MorvaEngine::WWWForm>();
    HeaderMap* headers = MergeHeaders(form, request->GetAllHeaders());
    return managed::New<MorvaEngine::WWW>(HTTPRequest::UriText(request->get_Uri()), nullptr, headers);
}

MorvaEngine::WWW* WWWCreator::CreatePost(HTTPRequest* request) {
    auto* form = managed::New<MorvaEngine::WWWForm>();
    HeaderMap* headers = MergeHeaders(form, request->GetAllHeaders());
    System::String* contentType = nullptr;
    managed::Array<uint8_t>* body = nullptr;
    // The type is looked up in the merged map, so the form's own Content-Type decides when the
    // request sets none. Only text equal to the constant leads to form fields; any other type, or
    // none, sends the raw body.
    if (headers->TryGetValue(MORVA_LITERAL("Content-Type"), &contentType) && contentType != nullptr &&
        contentType->EqualsUtf8(ContentType::ApplicationFormUrlEncoded)) {
        // The fields must be in the form before get_data, which builds the body from them.
        SetFields(form, request->GetAllBodies());
        body = form->get_data();
    } else {
        body = request->GetRawBody();
    }
    return managed::New<MorvaEngine::WWW>(HTTPRequest::UriText(request->get_Uri()), body, headers);
}

MorvaEngine::WWW* WWWCreator::CreateAssetBundle(System::String* url, int32_t version, uint32_t crc) {
    return MorvaEngine::WWW::LoadFromCacheOrDownload(url, version, crc);
}

// The request's headers are written last and so win over the form's: if the form says
// application/x-www-form-urlencoded and the request says application/json, the result is
// application/json. The result is a new map, leaving both sources unchanged.
HeaderMap* WWWCreator::MergeHeaders(MorvaEngine::WWWForm* form, HeaderMap* headers) {
    auto* merged = managed::New<HeaderMap>();
    if (form == nullptr) form = managed::New<MorvaEngine::WWWForm>();
    for (auto& entry : *form->get_headers()) {
        System::String* name = entry.key != nullptr ? entry.key->ToString() : nullptr;
        System::String* value = entry.value != nullptr ? entry.value->ToString() : nullptr;
        if (name != nullptr) merged->set_Item(name, value);
    }
    if (headers != nullptr)
        for (auto& entry : *headers) merged->set_Item(entry.key, entry.value);
    return merged;
}

void WWWCreator::SetFields(MorvaEngine::WWWForm* form, BodyLists* bodies) {
    if (bodies == nullptr || bodies->Count() == 0) {
        // Without bodies, one placeholder field keeps the form data from being empty.
        form->AddField(MORVA_LITERAL("dummy"), MORVA_LITERAL("dummy"));
        return;
    }
    for (auto& entry : *bodies) {
        if (entry.value == nullptr) continue;
        // A key with several values becomes several fields of the same name: "id" with 3 and 5
        // adds id=3 and then id=5.
        for (int32_t i = 0; i < entry.value->Count(); ++i) form->AddField(entry.key, (*entry.value)[i]);
    }
}

MORVA_BIND(WWWCreator) {
    using namespace managed;
    MORVA_METHOD(Create).Params("request");
    MORVA_METHOD(CreateGet).Params("request");
    MORVA_METHOD(CreatePost).Params("request");
    MORVA_METHOD(CreateAssetBundle).Params("url, version, crc");
    MORVA_METHOD(MergeHeaders).Params("form, headers");
    MORVA_METHOD(SetFields).Params("form, bodies");
}

// --- WWWWorker --------------------------------------------------------------------------------

void WWWWorker::Initialize() {
    wwwCreator_ = managed::New<WWWCreator>();
    InitConnection();
}

// Disconnect takes a null Request to mean an idle worker, and clearing isOrderdDisconnect_ keeps
// an old cancel order from ending the next exchange. Hence this must run on every way out of an
// exchange.
void WWWWorker::InitConnection() {
    set_Request(nullptr);
    connectStartTime_ = 0.0f;
    retryCount_ = 0;
    lastProgressNotifiedTime_ = 0.0f;
    isOrderdDisconnect_ = false;
}

void WWWWorker::Connect(HTTPRequest* request) {
    switch (CheckConnect(request, WorkerLogger())) {
        case ConnectCheck::Busy:
            // Nothing is reset here: that would clear the request, counters and cancel flag of the
            // exchange still running.
            return;
        case ConnectCheck::Missing:
            InitConnection();
            return;
        case ConnectCheck::Accepted:
            break;
    }
    // InternalConnect reads Request when it starts running, so it has to be stored before the
    // coroutine is started.
    set_Request(request);
    StartCoroutine(InternalConnect());
}

void WWWWorker::Disconnect() {
    if (get_Request() != nullptr) {
        // The running coroutine sees the flag at its next poll and then drops the WWW itself,
        // without calling a handler.
        isOrderdDisconnect_ = true;
    } else {
        InitConnection();
    }
}

HTTPResponse* WWWWorker::CreateResponse(HTTPStatus status) { return managed::New<HTTPResponse>(status); }
HTTPResponse* WWWWorker::CreateResponse(HTTPStatus status, System::String* errorText) {
    return managed::New<HTTPResponse>(status, errorText);
}
HTTPResponse* WWWWorker::CreateResponse(HeaderMap* headers, System::String* errorText) {
    return managed::New<HTTPResponse>(headers, errorText);
}

HTTPResponse* WWWWorker::CreateResponse(HTTPRequest* request, MorvaEngine::WWW* www) {
    // The status comes from the response headers through FillHttpStatus, and only the body
    // property for the request's type is read. For a texture, this read makes the one the handler
    // receives.
    HTTPResponse* response = CreateResponse(FillHttpStatus(www->get_responseHeaders()), nullptr);
    switch (request->get_Type()) {
        case HTTPRequestType::Text:
            response->set_Text(www->get_text());
            break;
        case HTTPRequestType::Texture:
            response->set_Texture(www->get_texture());
            break;
        case HTTPRequestType::AssetBundle:
            response->set_Bundle(www->get_assetBundle());
            break;
        default:
            response->set_Bytes(www->get_bytes());
            break;
    }
    return response;
}

// Reads the same property that CreateResponse will read, so a body that raises an error is found
// here and not while the response is being built. The two switches must stay in step when a type
// is added.
bool WWWWorker::CanGetWWWResponse(HTTPRequest* request, MorvaEngine::WWW* www) {
    return ReadsWithoutError([request, www] {
        switch (request->get_Type()) {
            case HTTPRequestType::Text:
                www->get_text();
                break;
            case HTTPRequestType::Texture:
                // Each read makes a new texture: the probe's goes at once.
                if (MorvaEngine::Texture2D* probe = www->get_texture()) MorvaEngine::Object::Destroy(probe);
                break;
            case HTTPRequestType::AssetBundle:
                www->get_assetBundle();
                break;
            default:
                www->get_bytes();
                break;
        }
    });
}

bool WWWWorker::CanGetWWWResponseHeader(MorvaEngine::WWW* www) {
    return ReadsWithoutError([www] { www->get_responseHeaders(); });
}

// Takes the code from text such as "404: Not Found": the colon is at index 3 and the digits build
// 4, 40, 404. OK stands for no code found, as for a null text, a non-digit before the colon, or a
// number IsHTTPStatus rejects. Limiting the colon to index 1 to 3 keeps the code at 999 or less.
HTTPStatus WWWWorker::StatusFromErrorText(System::String* errorText) {
    if (errorText == nullptr) return HTTPStatus::OK;
    std::u16string_view text = errorText->View();
    size_t colon = text.find(u':');
    if (colon == 0 || colon == std::u16string_view::npos || colon > 3) return HTTPStatus::OK;
    int64_t code = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return HTTPStatus::OK;
        code = code * 10 + (text[i] - u'0');
    }
    return IsHTTPStatus(code) ? static_cast<HTTPStatus>(code) : HTTPStatus::OK;
}

managed::Enumerator WWWWorker::InternalConnect() {
    HTTPRequest* request = get_Request();
    try {
        // Stub answers stand in for the network.
        if (StubRequestResult* stub = AskStubProvider(request)) {
            if (!request->get_Sync()) co_yield nullptr;
            if (isOrderdDisconnect_) {
                // Cancelled while the answer waited for its frame: no handler, as for any exchange.
                WorkerLogger()->Warn(System::String::New("Disconnect order was confirmed."));
            } else {
                DeliverStubResult(request, stub);
            }
            InitConnection();
            co_return;
        }

        ConnectionState state = ConnectionState::None;
        detail::WWWAttemptRequest attempt;
        // One round is one attempt. The loop ends on Finish, so a Timeout or Error state left in
        // place is what starts a retry.
        while (state != ConnectionState::Finish) {
            // Set anew for each attempt, so a retry gets the whole timeout again.
            connectStartTime_ = RealTimeNow();
            LogDebug(WorkerLogger(), "Start Request => {0}", {request->get_Uri()->get_OriginalString()});
            // Disposes the WWW of a failed attempt, which the retry branches leave in place; on
            // the first round there is none.
            attempt.Drop();
            attempt.www = wwwCreator_->Create(request);
            MorvaEngine::WWW* www = attempt.www;
            state = ConnectionState::Connect;
            lastProgressNotifiedTime_ = RealTimeNow();

            System::String* error = nullptr;
            while (!isOrderdDisconnect_) {
                if (request->get_Sync()) {
                    // Blocks the frame until the engine request ends; its own stall limit bounds the wait.
                    while (!www->get_isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                // Asked first: the query moves the transfer, and an error comes with the end.
                const bool done = www->get_isDone();
                error = www->get_error();
                // A finished transfer with no error but an unreadable body takes none of the exits
                // here; polling goes on until the timeout ends the attempt.
                if (done && System::String::IsNullOrEmpty(error) && CanGetWWWResponse(request, www)) {
                    state = ConnectionState::Finish;
                    break;
                }
                if (!System::String::IsNullOrEmpty(error)) {
                    LogError(WorkerLogger(), "WWW.error: {0}", {error});
                    state = ConnectionState::Error;
                    break;
                }
                const float now = RealTimeNow();
                // Strictly greater: with a start at 100 and a timeout of 10, a poll at 110 still
                // goes on and the first one after it times out.
                if (now - connectStartTime_ > request->get_Timeout()) {
                    state = ConnectionState::Timeout;
                    break;
                }
                if (now - lastProgressNotifiedTime_ > request->get_ProgressInterval()) {
                    // Upload and download count half each: an upload at 1.0 with a download at 0.5
                    // reports 0.75. The time is renewed even without a handler.
                    if (ProgressDelegate* progress = request->get_ProgressHandler())
                        progress->Invoke(request, (www->get_uploadProgress() + www->get_progress()) * 0.5f);
                    lastProgressNotifiedTime_ = now;
                }
                co_yield nullptr;
            }
            // The other ways out of the polling loop set their own state, so Connect left here
            // means the cancel flag ended it.
            if (state == ConnectionState::Connect) state = ConnectionState::Disconnect;

            switch (state) {
                case ConnectionState::Finish: {
                    // The response is built while the WWW still exists, since its body is read
                    // from it; the WWW is dropped only after the handler returns or throws.
                    HTTPResponse* response = CreateResponse(request, www);
                    try {
                        CallResponseHandler(request, response);
                    } catch (...) {
                        attempt.Drop();
                        throw;
                    }
                    attempt.Drop();
                    break;
                }
                case ConnectionState::Disconnect:
                    WorkerLogger()->Warn(System::String::New("Disconnect order was confirmed."));
                    attempt.Drop();
                    state = ConnectionState::Finish;
                    break;
                case ConnectionState::Timeout:
                    // retryCount_ is shared with the Error case. A RetryCount of 2 allows three
                    // attempts in all: the first fails with 0, the second with 1, and the third
                    // with 2 reports the failure.
                    if (retryCount_ < request->get_RetryCount()) {
                        LogWarn(WorkerLogger(), "Request timeout...Retrying({0}/{1})",
                                {BoxedInt(retryCount_), BoxedInt(request->get_RetryCount())});
                        ++retryCount_;
                        break;
                    }
                    attempt.Drop();
                    state = ConnectionState::Finish;
                    CallErrorHandler(request, CreateResponse(HTTPStatus::RequestTimeout));
                    break;
                case ConnectionState::Error: {
                    if (retryCount_ < request->get_RetryCount()) {
                        LogWarn(WorkerLogger(), "{0}...Retrying({1}/{2})",
                                {error, BoxedInt(retryCount_), BoxedInt(request->get_RetryCount())});
                        ++retryCount_;
                        break;
                    }
                    HTTPResponse* response = nullptr;
                    // Reading the headers can itself raise an error; then the response is made
                    // from the error text alone.
                    if (CanGetWWWResponseHeader(www)) {
                        HeaderMap* headers = FillHttpStatus(www->get_responseHeaders());
                        response = CreateResponse(headers, error);
                        // This platform's engine request gives no status line, so the headers alone
                        // would make every failure "OK": an HTTP error's code is the number its error
                        // text starts with, any other failure is a bad request.
                        if (!headers->ContainsKey(MORVA_LITERAL("STATUS"))) {
                            HTTPStatus status = StatusFromErrorText(error);
                            // "503: Service Unavailable" becomes 503, while "Could not connect"
                            // yields OK from the parser and so becomes BadRequest.
                            response->set_Status(status != HTTPStatus::OK ? status : HTTPStatus::BadRequest);
                        }
                    } else if (System::String::IsNullOrEmpty(error)) {
                        response = CreateResponse(HTTPStatus::RequestTimeout);
                    } else {
                        response = CreateResponse(HTTPStatus::BadRequest, error);
                    }
                    // Headers and error text have been read by now, so the WWW can go before the
                    // handler runs.
                    attempt.Drop();
                    state = ConnectionState::Finish;
                    CallErrorHandler(request, response);
                    break;
                }
                default:
                    break;
            }
        }
    } catch (...) {
        // A failing handler or read still frees the worker for the service's next request.
        if (get_Request() == request) InitConnection();
        throw;
    }
    // Request is still set while a handler runs, so a Disconnect called from it only raises the
    // flag, which is cleared here.
    InitConnection();
}

// The quoted field names are what managed code sees, so they stay as spelled even if the C++
// members are renamed. The CreateResponse overloads share one name and are told apart by their
// signatures.
MORVA_BIND(WWWWorker) {
    using namespace managed;
    MORVA_FIELD_AS(wwwCreator_, "wwwCreator", FieldAttr::Private);
    MORVA_FIELD_AS(connectStartTime_, "connectStartTime", FieldAttr::Private);
    MORVA_FIELD_AS(retryCount_, "retryCount", FieldAttr::Private);
    MORVA_FIELD_AS(lastProgressNotifiedTime_, "lastProgressNotifiedTime", FieldAttr::Private);
    MORVA_FIELD_AS(isOrderdDisconnect_, "isOrderdDisconnect", FieldAttr::Private);
    MORVA_METHOD(Initialize, kVirtualMethod);
    MORVA_METHOD(Connect, kVirtualMethod).Params("request");
    MORVA_METHOD(Disconnect, kVirtualMethod);
    MORVA_OVERLOAD(CreateResponse, (HTTPResponse * (HTTPStatus))).Params("status");
    MORVA_OVERLOAD(CreateResponse, (HTTPResponse * (HTTPStatus, System::String*))).Params("status, errorText");
    MORVA_OVERLOAD(CreateResponse, (HTTPResponse * (HeaderMap*, System::String*))).Params("headers, errorText");
    MORVA_OVERLOAD(CreateResponse, (HTTPResponse * (HTTPRequest*, MorvaEngine::WWW*))).Params("request, www");
    MORVA_METHOD(CanGetWWWResponse).Params("request, www");
    MORVA_METHOD(CanGetWWWResponseHeader).Params("www");
    MORVA_METHOD(FillHttpStatus).Params("headers");
    MORVA_METHOD(InternalConnect, MethodAttr::Private);
    MORVA_METHOD(InitConnection, MethodAttr::Private);
}

}  // namespace Pinwale::Network
