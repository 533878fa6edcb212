#include "platform/managed/net/Http.h"

#include <strings.h>

#include <climits>
#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/net/HttpTransfer.h"
#include "platform/managed/net/Uri.h"

namespace System::Net {
namespace {
using managed::net::HttpTransfer;
using managed::net::TransferFailure;

std::string HttpUtf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }
bool SameHeaderName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

WebExceptionStatus StatusOfFailure(TransferFailure failure) {
    switch (failure) {
        case TransferFailure::Timeout:
            return WebExceptionStatus::Timeout;
        case TransferFailure::Aborted:
            return WebExceptionStatus::RequestCanceled;
        case TransferFailure::NameResolution:
            return WebExceptionStatus::NameResolutionFailure;
        case TransferFailure::Connect:
            return WebExceptionStatus::ConnectFailure;
        case TransferFailure::Trust:
            return WebExceptionStatus::TrustFailure;
        case TransferFailure::SecureChannel:
            return WebExceptionStatus::SecureChannelFailure;
        case TransferFailure::Send:
            return WebExceptionStatus::SendFailure;
        case TransferFailure::Receive:
            return WebExceptionStatus::ReceiveFailure;
        case TransferFailure::ConnectionClosed:
            return WebExceptionStatus::ConnectionClosed;
        case TransferFailure::TooManyRedirects:
            return WebExceptionStatus::ProtocolError;
        default:
            return WebExceptionStatus::UnknownError;
    }
}

[[noreturn]] void ThrowTransferFailure(const HttpTransfer& transfer) {
    ThrowWebException(transfer.FailureText().c_str(), StatusOfFailure(transfer.Failure()));
}

[[noreturn]] void ThrowProtocolViolation(const std::string& message) {
    managed::Throw(managed::New<ProtocolViolationException>(String::New(message)));
}

bool IsUpper(std::string_view method, const char* name) { return method == name; }
}  // namespace

void ThrowWebException(const char* message, WebExceptionStatus status, WebResponse* response, Exception* inner) {
    managed::Throw(managed::New<WebException>(String::New(message), inner, status, response));
}

// --- WebHeaderCollection ----------------------------------------------------------------------

const WebHeaderCollection::Entry* WebHeaderCollection::FindUtf8(const std::string& name) const {
    for (const Entry& entry : entries_)
        if (SameHeaderName(entry.first, name)) return &entry;
    return nullptr;
}

void WebHeaderCollection::AddUtf8(const std::string& name, const std::string& value) {
    for (Entry& entry : entries_) {
        if (SameHeaderName(entry.first, name)) {
            entry.second.push_back(value);
            return;
        }
    }
    entries_.push_back(Entry{name, {value}});
}

void WebHeaderCollection::SetUtf8(const std::string& name, const std::string& value) {
    for (Entry& entry : entries_) {
        if (SameHeaderName(entry.first, name)) {
            entry.second.assign(1, value);
            return;
        }
    }
    entries_.push_back(Entry{name, {value}});
}

namespace {
void CheckHeaderName(String* name) {
    if (String::IsNullOrEmpty(name))
        managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: name");
}
}  // namespace

void WebHeaderCollection::Set(String* name, String* value) {
    CheckHeaderName(name);
    SetUtf8(HttpUtf8(name), HttpUtf8(value));
}
void WebHeaderCollection::Add(String* name, String* value) {
    CheckHeaderName(name);
    AddUtf8(HttpUtf8(name), HttpUtf8(value));
}
void WebHeaderCollection::Remove(String* name) {
    CheckHeaderName(name);
    std::string key = HttpUtf8(name);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (SameHeaderName(entries_[i].first, key)) {
            entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}
String* WebHeaderCollection::Get(String* name) {
    if (name == nullptr) return nullptr;
    const Entry* entry = FindUtf8(HttpUtf8(name));
    if (entry == nullptr) return nullptr;
    std::string joined;
    for (size_t i = 0; i < entry->second.size(); ++i) {
        if (i != 0) joined += ',';
        joined += entry->second[i];
    }
    return String::New(joined);
}
managed::Array<String*>* WebHeaderCollection::get_AllKeys() {
    auto* keys = managed::Array<String*>::New(int32_t(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i) (*keys)[int32_t(i)] = String::New(entries_[i].first);
    return keys;
}
managed::Array<String*>* WebHeaderCollection::GetValues(String* name) {
    if (name == nullptr) return nullptr;
    const Entry* entry = FindUtf8(HttpUtf8(name));
    if (entry == nullptr) return nullptr;
    auto* values = managed::Array<String*>::New(int32_t(entry->second.size()));
    for (size_t i = 0; i < entry->second.size(); ++i) (*values)[int32_t(i)] = String::New(entry->second[i]);
    return values;
}

// --- WebRequest -------------------------------------------------------------------------------

WebRequest* WebRequest::Create(Uri* requestUri) {
    if (requestUri == nullptr)
        managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: requestUri");
    std::string scheme = HttpUtf8(requestUri->get_Scheme());
    if (scheme != "http" && scheme != "https")
        managed::ThrowNew<NotSupportedException>("The URI prefix is not recognized.");
    return managed::New<HttpWebRequest>(requestUri);
}

IO::Stream* WebRequest::GetRequestStream() {
    managed::ThrowNew<NotImplementedException>("This method is not implemented by this class.");
}
WebResponse* WebRequest::GetResponse() {
    managed::ThrowNew<NotImplementedException>("This method is not implemented by this class.");
}

// --- WebAsyncResult ---------------------------------------------------------------------------

bool WebAsyncResult::Wait(int32_t millisecondsTimeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto done = [this] { return completed_.load(std::memory_order_acquire); };
    if (millisecondsTimeout < 0) {
        signal_.wait(lock, done);
        return true;
    }
    return signal_.wait_for(lock, std::chrono::milliseconds(millisecondsTimeout), done);
}

void WebAsyncResult::Complete(IO::Stream* stream) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stream_ = stream;
        completed_.store(true, std::memory_order_release);
    }
    signal_.notify_all();
    if (callback_ != nullptr) callback_->Invoke(this);
}

// --- HttpWebRequest ---------------------------------------------------------------------------

HttpWebRequest::HttpWebRequest(Uri* uri)
    : uri_(uri), method_(MORVA_LITERAL("GET")), headers_(managed::New<WebHeaderCollection>()) {}

void HttpWebRequest::set_Method(String* value) {
    if (String::IsNullOrEmpty(value) || HttpUtf8(value).find_first_not_of(" \t") == std::string::npos)
        managed::ThrowNew<ArgumentException>("Cannot set null or blank methods on request.\nParameter name: value");
    method_ = value;
}

void HttpWebRequest::set_Timeout(int32_t value) {
    if (value < -1) managed::ThrowNew<ArgumentOutOfRangeException>("Must be >= -1\nParameter name: value");
    timeout_ = value;
}

void HttpWebRequest::set_ReadWriteTimeout(int32_t value) {
    if (value < -1) managed::ThrowNew<ArgumentOutOfRangeException>("Must be >= -1\nParameter name: value");
    readWriteTimeout_ = value;
}

void HttpWebRequest::set_ContentLength(int64_t value) {
    if (value < 0) managed::ThrowNew<ArgumentOutOfRangeException>("Content-Length must be >= 0\nParameter name: value");
    contentLength_ = value;
}

String* HttpWebRequest::get_UserAgent() { return headers_->Get(MORVA_LITERAL("User-Agent")); }
void HttpWebRequest::set_UserAgent(String* value) { headers_->SetUtf8("User-Agent", HttpUtf8(value)); }
String* HttpWebRequest::get_TransferEncoding() { return headers_->Get(MORVA_LITERAL("Transfer-Encoding")); }

WebAsyncResult* HttpWebRequest::StartBodyRequest(AsyncCallback* callback, Object* state, bool deleteMayCarryBody) {
    if (get_Aborted()) ThrowWebException("The request was canceled.", WebExceptionStatus::RequestCanceled);
    const std::string method = HttpUtf8(method_);
    if (method_ == nullptr || IsUpper(method, "GET") || IsUpper(method, "CONNECT") || IsUpper(method, "HEAD") ||
        IsUpper(method, "TRACE") || (!deleteMayCarryBody && IsUpper(method, "DELETE")))
        ThrowProtocolViolation("Cannot send data when method is: " + method);
    if (contentLength_ == -1 && !sendChunked_ && !allowWriteStreamBuffering_ && keepAlive_)
        ThrowProtocolViolation("Content-Length not set");
    String* transferEncoding = get_TransferEncoding();
    if (transferEncoding != nullptr && HttpUtf8(transferEncoding).find_first_not_of(" \t") != std::string::npos &&
        !sendChunked_)
        ThrowProtocolViolation("SendChunked should be true.");
    WebAsyncResult* result = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (pendingBodyRequest_ != nullptr)
            managed::ThrowNew<InvalidOperationException>(
                "Cannot re-call start of asynchronous method while a previous call is still in progress.");
        result = managed::New<WebAsyncResult>(this, callback, state);
        pendingBodyRequest_ = result;
        initialMethod_ = method_;
        if (bodyStream_ == nullptr) bodyStream_ = managed::New<HttpRequestStream>(this);
        hasBody_ = true;
        sent_ = true;
    }
    // The body is buffered and goes out with the request: the stream is ready now.
    result->Complete(bodyStream_);
    return result;
}

IO::Stream* HttpWebRequest::AwaitBodyStream(WebAsyncResult* result) {
    if (result == nullptr)
        managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: asyncResult");
    if (!result->Wait(timeout_)) {
        Abort();
        ThrowWebException("The request timed out", WebExceptionStatus::Timeout);
    }
    return result->get_Stream();
}

IO::Stream* HttpWebRequest::GetRequestStream() {
    WebAsyncResult* result =
        pendingBodyRequest_ != nullptr ? pendingBodyRequest_ : StartBodyRequest(nullptr, nullptr, false);
    return AwaitBodyStream(result);
}

void HttpWebRequest::AppendBody(const uint8_t* data, int32_t count) {
    if (contentLength_ >= 0 && int64_t(body_.size()) + count > contentLength_)
        ThrowProtocolViolation("Bytes to be written to the stream exceed the Content-Length bytes size specified.");
    body_.insert(body_.end(), data, data + count);
}

void HttpWebRequest::Abort() {
    aborted_.store(true, std::memory_order_release);
    std::shared_ptr<HttpTransfer> transfer;
    {
        std::lock_guard<std::mutex> lock(lock_);
        transfer = transfer_;
    }
    if (transfer) transfer->Abort();
}

WebResponse* HttpWebRequest::GetResponse() {
    if (response_ != nullptr) return response_;
    if (get_Aborted()) ThrowWebException("The request was canceled.", WebExceptionStatus::RequestCanceled);
    managed::net::HttpTransferOptions options;
    options.url = HttpUtf8(uri_->get_AbsoluteUri());
    options.method = HttpUtf8(method_);
    for (const WebHeaderCollection::Entry& entry : headers_->Entries()) {
        std::string joined;
        for (size_t i = 0; i < entry.second.size(); ++i) joined += (i == 0 ? "" : ", ") + entry.second[i];
        options.headers.emplace_back(entry.first, joined);
    }
    const int32_t decompress = static_cast<int32_t>(automaticDecompression_);
    if (decompress != 0 && headers_->FindUtf8("Accept-Encoding") == nullptr) {
        const bool gzip = (decompress & int32_t(DecompressionMethods::GZip)) != 0;
        const bool deflate = (decompress & int32_t(DecompressionMethods::Deflate)) != 0;
        options.headers.emplace_back("Accept-Encoding", gzip && deflate ? "gzip, deflate" : gzip ? "gzip" : "deflate");
    }
    options.hasBody = hasBody_;
    options.body = std::move(body_);
    body_.clear();
    options.timeoutMs = timeout_ < 0 ? INT_MAX : timeout_;
    options.followRedirects = allowAutoRedirect_;
    auto transfer = std::make_shared<HttpTransfer>(std::move(options));
    {
        std::lock_guard<std::mutex> lock(lock_);
        transfer_ = transfer;
    }
    if (get_Aborted()) transfer->Abort();
    if (!transfer->ReceiveHead()) {
        transfer->Release();
        if (get_Aborted()) ThrowWebException("The request was canceled.", WebExceptionStatus::RequestCanceled);
        ThrowTransferFailure(*transfer);
    }
    auto* response = managed::New<HttpWebResponse>(this, transfer);
    response_ = response;
    if (response->get_StatusCode() >= 400) {
        std::string message = "The remote server returned an error: (" + std::to_string(response->get_StatusCode()) +
                              ") " + HttpUtf8(response->get_StatusDescription()) + ".";
        ThrowWebException(message.c_str(), WebExceptionStatus::ProtocolError, response);
    }
    return response;
}

// --- HttpWebResponse --------------------------------------------------------------------------

HttpWebResponse::HttpWebResponse(HttpWebRequest* request, std::shared_ptr<HttpTransfer> transfer)
    : uri_(request->get_RequestUri()),
      method_(request->get_Method()),
      statusCode_(transfer->Status()),
      statusDescription_(String::New(transfer->Reason())),
      protocolVersion_(String::New(transfer->ProtocolVersion())),
      headers_(managed::New<WebHeaderCollection>()),
      contentLength_(transfer->ContentLength()) {
    for (const auto& [name, value] : transfer->ResponseHeaders()) headers_->AddUtf8(name, value);
    if (HttpUtf8(method_) == "HEAD") {
        transfer->Release();
        return;
    }
    IO::Stream* body = managed::New<HttpResponseStream>(transfer, request->get_ReadWriteTimeout());
    const int32_t decompress = static_cast<int32_t>(request->get_AutomaticDecompression());
    const WebHeaderCollection::Entry* encoding = headers_->FindUtf8("Content-Encoding");
    const std::string coding = encoding != nullptr && !encoding->second.empty() ? encoding->second.back() : "";
    if ((decompress & int32_t(DecompressionMethods::GZip)) != 0 && coding == "gzip") {
        body = managed::New<IO::GZipStream>(body, IO::CompressionMode::Decompress);
        contentLength_ = -1;
    } else if ((decompress & int32_t(DecompressionMethods::Deflate)) != 0 && coding == "deflate") {
        body = managed::New<IO::DeflateStream>(body, IO::CompressionMode::Decompress);
        contentLength_ = -1;
    }
    stream_ = body;
}

HttpWebResponse::HttpWebResponse(Uri* uri, String* method, int32_t statusCode, String* statusDescription,
                                 String* protocolVersion, WebHeaderCollection* headers, int64_t contentLength,
                                 IO::Stream* body)
    : uri_(uri),
      method_(method),
      statusCode_(statusCode),
      statusDescription_(statusDescription),
      protocolVersion_(protocolVersion),
      headers_(headers != nullptr ? headers : managed::New<WebHeaderCollection>()),
      contentLength_(contentLength),
      stream_(body) {}

void HttpWebResponse::CheckDisposed() {
    if (disposed_)
        managed::ThrowNew<ObjectDisposedException>(
            "Cannot access a disposed object.\nObject name: 'System.Net.HttpWebResponse'.");
}

// The head stays readable after Close; only the body goes with it.
WebHeaderCollection* HttpWebResponse::get_Headers() { return headers_; }

int64_t HttpWebResponse::get_ContentLength() { return contentLength_; }

void HttpWebResponse::set_ContentLength(int64_t value) { contentLength_ = value; }

String* HttpWebResponse::get_ContentEncoding() {
    String* value = headers_->Get(MORVA_LITERAL("Content-Encoding"));
    return value != nullptr ? value : String::Empty();
}

String* HttpWebResponse::get_ContentType() {
    String* value = headers_->Get(MORVA_LITERAL("Content-Type"));
    return value != nullptr ? value : String::Empty();
}

IO::Stream* HttpWebResponse::GetResponseStream() {
    CheckDisposed();
    return stream_ != nullptr ? stream_ : IO::Stream::get_Null();
}

void HttpWebResponse::Close() {
    if (disposed_) return;
    disposed_ = true;
    if (stream_ != nullptr) stream_->Close();
}

// --- Body streams -----------------------------------------------------------------------------

HttpResponseStream::HttpResponseStream(std::shared_ptr<HttpTransfer> transfer, int32_t readTimeout)
    : transfer_(std::move(transfer)), readTimeout_(readTimeout) {}

void HttpResponseStream::set_ReadTimeout(int32_t value) {
    if (value <= 0 && value != -1)
        managed::ThrowNew<ArgumentOutOfRangeException>(
            "Timeout can be only be set to 'System.Threading.Timeout.Infinite' or a value > 0.\nParameter name: value");
    readTimeout_ = value;
}

int32_t HttpResponseStream::ReadBytes(uint8_t* destination, int32_t count) {
    if (closed_)
        managed::ThrowNew<ObjectDisposedException>(
            "Cannot access a disposed object.\nObject name: 'System.Net.HttpResponseStream'.");
    if (count <= 0) return 0;
    int64_t n = transfer_->ReadBody(destination, size_t(count), readTimeout_);
    if (n < 0) ThrowTransferFailure(*transfer_);
    return int32_t(n);
}

void HttpResponseStream::Close() {
    if (closed_) return;
    closed_ = true;
    transfer_->Release();
}

void HttpRequestStream::WriteBytes(const uint8_t* source, int32_t count) {
    if (closed_) managed::ThrowNew<ObjectDisposedException>("Cannot access a closed Stream.");
    if (count > 0) request_->AppendBody(source, count);
}

// --- Registration -----------------------------------------------------------------------------

MORVA_BIND(WebHeaderCollection) {
    using namespace managed;
    MORVA_GETTER(Count);
    MORVA_METHOD(Set).Params("name, value");
    MORVA_METHOD(Add).Params("name, value");
    MORVA_METHOD(Remove).Params("name");
    MORVA_METHOD(Get).Params("name");
    MORVA_PROPERTY(Item);
    MORVA_GETTER(AllKeys);
    MORVA_METHOD(GetValues).Params("name");
    MORVA_METHOD(Clear);
}
MORVA_BIND(WebException) {
    MORVA_GETTER(Status);
    MORVA_GETTER(Response);
}
MORVA_BIND(WebResponse) {
    using namespace managed;
    MORVA_GETTER(Headers, kVirtualMethod);
    MORVA_GETTER(ContentLength, kVirtualMethod);
    MORVA_METHOD(GetResponseStream, kVirtualMethod);
    MORVA_METHOD(Close, kVirtualMethod);
    MORVA_METHOD(Dispose);
}
MORVA_BIND(WebRequest) {
    using namespace managed;
    MORVA_METHOD(Create, MethodAttr::Public | MethodAttr::Static).Params("requestUri");
    MORVA_GETTER(RequestUri, kVirtualMethod);
    MORVA_PROPERTY(Method, kVirtualMethod);
    MORVA_GETTER(Headers, kVirtualMethod);
    MORVA_PROPERTY(Timeout, kVirtualMethod);
    MORVA_PROPERTY(ContentLength, kVirtualMethod);
    MORVA_METHOD(GetRequestStream, kVirtualMethod);
    MORVA_METHOD(GetResponse, kVirtualMethod);
    MORVA_METHOD(Abort, kVirtualMethod);
}
MORVA_BIND(AsyncCallback) { MORVA_METHOD(Invoke); }
MORVA_BIND(WebAsyncResult) {
    MORVA_GETTER(IsCompleted);
    MORVA_GETTER(AsyncState);
}
MORVA_BIND(HttpWebRequest) {
    MORVA_PROPERTY(ReadWriteTimeout);
    MORVA_PROPERTY(SendChunked);
    MORVA_PROPERTY(AllowWriteStreamBuffering);
    MORVA_PROPERTY(KeepAlive);
    MORVA_PROPERTY(AllowAutoRedirect);
    MORVA_PROPERTY(AutomaticDecompression);
    MORVA_PROPERTY(UserAgent);
    MORVA_GETTER(TransferEncoding);
    MORVA_METHOD(BeginGetRequestStream).Params("callback, state");
    MORVA_METHOD(EndGetRequestStream).Params("asyncResult");
}
MORVA_BIND(HttpWebResponse) {
    MORVA_GETTER(StatusCode);
    MORVA_GETTER(StatusDescription);
    MORVA_GETTER(ProtocolVersion);
    MORVA_GETTER(ContentEncoding);
    MORVA_GETTER(ContentType);
    MORVA_GETTER(Method);
    MORVA_GETTER(ResponseUri);
}
MORVA_BIND(HttpResponseStream) {}
MORVA_BIND(HttpRequestStream) {}

void RegisterHttpClasses(managed::Image* image) {
    managed::ClassList<WebExceptionStatus, DecompressionMethods, ProtocolViolationException, WebHeaderCollection,
                       WebException, WebResponse, WebRequest, AsyncCallback, WebAsyncResult, HttpWebRequest,
                       HttpWebResponse, HttpResponseStream, HttpRequestStream>::Register(image);
}

}  // namespace System::Net
