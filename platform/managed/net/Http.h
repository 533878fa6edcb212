#pragma once
// The class library's HTTP request and response (System.Net): header collections, the web error,
// WebRequest and HttpWebRequest over a libcurl transfer (HttpTransfer.h), WebResponse and
// HttpWebResponse with a body stream that honours a read time-out. A request buffers its body and
// sends it with the request; Timeout bounds connecting, sending and receiving the response head,
// after which the response stream's ReadTimeout (300,000 ms by default) is a stall limit, so a
// long download is not cut at the request time-out. Abort works from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/net/Streams.h"

namespace System {
class Uri;
}
namespace managed {
class Image;
namespace net {
class HttpTransfer;
}
}  // namespace managed

namespace System::Net {

enum class WebExceptionStatus : int32_t {
    Success = 0,
    NameResolutionFailure = 1,
    ConnectFailure = 2,
    ReceiveFailure = 3,
    SendFailure = 4,
    PipelineFailure = 5,
    RequestCanceled = 6,
    ProtocolError = 7,
    ConnectionClosed = 8,
    TrustFailure = 9,
    SecureChannelFailure = 10,
    ServerProtocolViolation = 11,
    KeepAliveFailure = 12,
    Pending = 13,
    Timeout = 14,
    ProxyNameResolutionFailure = 15,
    UnknownError = 16,
    MessageLengthLimitExceeded = 17,
};
MORVA_ENUM("System.Net", WebExceptionStatus, Success, NameResolutionFailure, ConnectFailure, ReceiveFailure,
           SendFailure, PipelineFailure, RequestCanceled, ProtocolError, ConnectionClosed, TrustFailure,
           SecureChannelFailure, ServerProtocolViolation, KeepAliveFailure, Pending, Timeout,
           ProxyNameResolutionFailure, UnknownError, MessageLengthLimitExceeded)

enum class DecompressionMethods : int32_t { None = 0, GZip = 1, Deflate = 2 };
MORVA_ENUM("System.Net", DecompressionMethods, None, GZip, Deflate)

MORVA_DECLARE_EXCEPTION("System.Net", ProtocolViolationException, InvalidOperationException)

// Header names compared without case; a name keeps the spelling it was first added with, and
// every value it was given, in order.
class WebHeaderCollection : public Object {
    MORVA_CLASS("System.Net", WebHeaderCollection, Object)
  public:
    int32_t get_Count() const { return int32_t(entries_.size()); }
    // Replaces every value of the name.
    void Set(String* name, String* value);
    void Add(String* name, String* value);
    void Remove(String* name);
    // The values joined with ","; null when absent.
    String* Get(String* name);
    String* get_Item(String* name) { return Get(name); }
    void set_Item(String* name, String* value) { Set(name, value); }
    // The names as spelt, in order.
    managed::Array<String*>* get_AllKeys();
    // Null when absent.
    managed::Array<String*>* GetValues(String* name);
    void Clear() { entries_.clear(); }

    // Native forms (UTF-8).
    using Entry = std::pair<std::string, std::vector<std::string>>;
    const std::vector<Entry>& Entries() const { return entries_; }
    void AddUtf8(const std::string& name, const std::string& value);
    void SetUtf8(const std::string& name, const std::string& value);
    const Entry* FindUtf8(const std::string& name) const;

  private:
    std::vector<Entry> entries_;
};

class WebResponse;

class WebException : public InvalidOperationException {
    MORVA_CLASS("System.Net", WebException, InvalidOperationException)
  public:
    WebException() = default;
    explicit WebException(String* message) : InvalidOperationException(message) {}
    WebException(String* message, Exception* inner) : InvalidOperationException(message, inner) {}
    WebException(String* message, WebExceptionStatus status) : InvalidOperationException(message), status_(status) {}
    WebException(String* message, Exception* inner, WebExceptionStatus status, WebResponse* response)
        : InvalidOperationException(message, inner), status_(status), response_(response) {}

    WebExceptionStatus get_Status() const { return status_; }
    WebResponse* get_Response() const { return response_; }

  private:
    WebExceptionStatus status_ = WebExceptionStatus::UnknownError;
    WebResponse* response_ = nullptr;
};

// Raises a WebException (C++ callers).
[[noreturn]] void ThrowWebException(const char* message, WebExceptionStatus status, WebResponse* response = nullptr,
                                    Exception* inner = nullptr);

class WebResponse : public Object {
    MORVA_CLASS("System.Net", WebResponse, Object)
  public:
    virtual WebHeaderCollection* get_Headers() { return nullptr; }
    virtual int64_t get_ContentLength() { return -1; }
    virtual IO::Stream* GetResponseStream() { return IO::Stream::get_Null(); }
    virtual void Close() {}
    void Dispose() { Close(); }
};

class WebRequest : public Object {
    MORVA_CLASS("System.Net", WebRequest, Object)
  public:
    // An HttpWebRequest for http and https; NotSupportedException "The URI prefix is not
    // recognized." for any other scheme.
    static WebRequest* Create(Uri* requestUri);
    virtual Uri* get_RequestUri() { return nullptr; }
    virtual String* get_Method() { return nullptr; }
    virtual void set_Method(String*) {}
    virtual WebHeaderCollection* get_Headers() { return nullptr; }
    virtual int32_t get_Timeout() { return 100000; }
    virtual void set_Timeout(int32_t) {}
    virtual int64_t get_ContentLength() { return -1; }
    virtual void set_ContentLength(int64_t) {}
    virtual IO::Stream* GetRequestStream();
    virtual WebResponse* GetResponse();
    virtual void Abort() {}
};

class HttpWebRequest;

class WebAsyncResult;

// Called when an asynchronous step completes.
class AsyncCallback : public managed::DelegateOf<void(WebAsyncResult*)> {
    MORVA_CLASS("System.Net", AsyncCallback, System::MulticastDelegate)
};

// The pending start of a request's body stream.
class WebAsyncResult : public Object {
    MORVA_CLASS("System.Net", WebAsyncResult, Object)
  public:
    WebAsyncResult(HttpWebRequest* request, AsyncCallback* callback, Object* state)
        : request_(request), callback_(callback), state_(state) {}
    bool get_IsCompleted() const { return completed_.load(std::memory_order_acquire); }
    Object* get_AsyncState() const { return state_; }
    // Waits up to the time for completion (negative: no limit); true once completed.
    bool Wait(int32_t millisecondsTimeout);
    void Complete(IO::Stream* stream);
    IO::Stream* get_Stream() const { return stream_; }
    HttpWebRequest* get_Request() const { return request_; }

  private:
    HttpWebRequest* request_;
    AsyncCallback* callback_;
    Object* state_;
    IO::Stream* stream_ = nullptr;
    std::atomic<bool> completed_{false};
    std::mutex mutex_;
    std::condition_variable signal_;
};

class HttpWebResponse;

class HttpWebRequest : public WebRequest {
    MORVA_CLASS("System.Net", HttpWebRequest, WebRequest)
  public:
    explicit HttpWebRequest(Uri* uri);

    Uri* get_RequestUri() override { return uri_; }
    String* get_Method() override { return method_; }
    // ArgumentException for a missing or blank method.
    void set_Method(String* value) override;
    WebHeaderCollection* get_Headers() override { return headers_; }
    int32_t get_Timeout() override { return timeout_; }
    // Milliseconds; -1 is no limit; other negatives raise ArgumentOutOfRangeException.
    void set_Timeout(int32_t value) override;
    int32_t get_ReadWriteTimeout() const { return readWriteTimeout_; }
    void set_ReadWriteTimeout(int32_t value);
    int64_t get_ContentLength() override { return contentLength_; }
    void set_ContentLength(int64_t value) override;
    bool get_SendChunked() const { return sendChunked_; }
    void set_SendChunked(bool value) { sendChunked_ = value; }
    bool get_AllowWriteStreamBuffering() const { return allowWriteStreamBuffering_; }
    void set_AllowWriteStreamBuffering(bool value) { allowWriteStreamBuffering_ = value; }
    bool get_KeepAlive() const { return keepAlive_; }
    void set_KeepAlive(bool value) { keepAlive_ = value; }
    bool get_AllowAutoRedirect() const { return allowAutoRedirect_; }
    void set_AllowAutoRedirect(bool value) { allowAutoRedirect_ = value; }
    DecompressionMethods get_AutomaticDecompression() const { return automaticDecompression_; }
    void set_AutomaticDecompression(DecompressionMethods value) { automaticDecompression_ = value; }
    String* get_UserAgent();
    void set_UserAgent(String* value);
    String* get_TransferEncoding();
    bool get_Aborted() const { return aborted_.load(std::memory_order_acquire); }

    // The platform's body-stream start and wait: no body for GET, HEAD, CONNECT, TRACE or DELETE.
    IO::Stream* GetRequestStream() override;
    WebAsyncResult* BeginGetRequestStream(AsyncCallback* callback, Object* state) {
        return StartBodyRequest(callback, state, false);
    }
    IO::Stream* EndGetRequestStream(WebAsyncResult* result) { return AwaitBodyStream(result); }
    // Sends the request; the response of a final status. A status of 400 or more raises a
    // WebException (ProtocolError) carrying the response. A second call gives the same response.
    WebResponse* GetResponse() override;
    void Abort() override;

    // The start of the body stream, recorded on the request: RequestCanceled once aborted,
    // ProtocolViolationException for a method that may not carry a body ("Cannot send data when
    // method is: X"; DELETE may when deleteMayCarryBody), for a missing length without chunking or
    // buffering on a kept-alive connection ("Content-Length not set") and for a transfer encoding
    // without chunking ("SendChunked should be true."); InvalidOperationException while an earlier
    // start is recorded. The body is buffered, so the start completes at once.
    WebAsyncResult* StartBodyRequest(AsyncCallback* callback, Object* state, bool deleteMayCarryBody);
    WebAsyncResult* get_PendingBodyRequest() const { return pendingBodyRequest_; }
    // Waits up to Timeout for the start; when it runs out the request is aborted and the wait fails
    // with a WebException (Timeout, "The request timed out").
    IO::Stream* AwaitBodyStream(WebAsyncResult* result);
    String* get_InitialMethod() const { return initialMethod_; }
    // Appends body bytes (the body stream's writes); ProtocolViolationException past ContentLength.
    void AppendBody(const uint8_t* data, int32_t count);

  private:
    Uri* uri_;
    String* method_;
    String* initialMethod_ = nullptr;
    WebHeaderCollection* headers_;
    int32_t timeout_ = 100000;
    int32_t readWriteTimeout_ = 300000;
    int64_t contentLength_ = -1;
    bool sendChunked_ = false;
    bool allowWriteStreamBuffering_ = true;
    bool keepAlive_ = true;
    bool allowAutoRedirect_ = true;
    bool sent_ = false;
    DecompressionMethods automaticDecompression_ = DecompressionMethods::None;
    std::atomic<bool> aborted_{false};
    HttpWebResponse* response_ = nullptr;
    WebAsyncResult* pendingBodyRequest_ = nullptr;
    IO::Stream* bodyStream_ = nullptr;
    std::vector<uint8_t> body_;
    bool hasBody_ = false;
    std::mutex lock_;
    std::shared_ptr<managed::net::HttpTransfer> transfer_;  // guarded by lock_
};

class HttpWebResponse : public WebResponse {
    MORVA_CLASS("System.Net", HttpWebResponse, WebResponse)
  public:
    HttpWebResponse(HttpWebRequest* request, std::shared_ptr<managed::net::HttpTransfer> transfer);
    // A response made of given parts (no transfer behind it); the body may be null.
    HttpWebResponse(Uri* uri, String* method, int32_t statusCode, String* statusDescription, String* protocolVersion,
                    WebHeaderCollection* headers, int64_t contentLength, IO::Stream* body);

    int32_t get_StatusCode() const { return statusCode_; }
    String* get_StatusDescription() const { return statusDescription_; }
    // "1.1"
    String* get_ProtocolVersion() const { return protocolVersion_; }
    WebHeaderCollection* get_Headers() override;
    int64_t get_ContentLength() override;
    // The web client sets -1 when it decodes the body.
    void set_ContentLength(int64_t value);
    String* get_ContentEncoding();
    String* get_ContentType();
    String* get_Method() const { return method_; }
    Uri* get_ResponseUri() const { return uri_; }
    // The body stream (an empty one for HEAD); ObjectDisposedException once closed.
    IO::Stream* GetResponseStream() override;
    bool get_Disposed() const { return disposed_; }
    void CheckDisposed();
    void Close() override;

  private:
    Uri* uri_;
    String* method_;
    int32_t statusCode_;
    String* statusDescription_;
    String* protocolVersion_;
    WebHeaderCollection* headers_;
    int64_t contentLength_;
    IO::Stream* stream_ = nullptr;
    bool disposed_ = false;
};

// Reads the body of one transfer; each read waits at most ReadTimeout for its next byte.
class HttpResponseStream : public IO::Stream {
    MORVA_CLASS("System.Net", HttpResponseStream, IO::Stream)
  public:
    HttpResponseStream(std::shared_ptr<managed::net::HttpTransfer> transfer, int32_t readTimeout);
    bool get_CanRead() override { return !closed_; }
    bool get_CanTimeout() override { return true; }
    int32_t get_ReadTimeout() override { return readTimeout_; }
    void set_ReadTimeout(int32_t value) override;
    int32_t ReadBytes(uint8_t* destination, int32_t count) override;
    // Ends the transfer (an unread rest of the body is dropped with its connection).
    void Close() override;

  private:
    std::shared_ptr<managed::net::HttpTransfer> transfer_;
    int32_t readTimeout_;
    bool closed_ = false;
};

// The body a request buffers until it is sent.
class HttpRequestStream : public IO::Stream {
    MORVA_CLASS("System.Net", HttpRequestStream, IO::Stream)
  public:
    explicit HttpRequestStream(HttpWebRequest* request) : request_(request) {}
    bool get_CanWrite() override { return !closed_; }
    void WriteBytes(const uint8_t* source, int32_t count) override;
    void Close() override { closed_ = true; }

  private:
    HttpWebRequest* request_;
    bool closed_ = false;
};

// The web errors' and requests' classes, for the web module's list.
void RegisterHttpClasses(managed::Image* image);

}  // namespace System::Net
