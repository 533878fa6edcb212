#pragma once
// The web-client transport: a worker that carries one request at a time over a per-attempt
// WebClient (the customized client), whose transfer runs on a thread of its own and publishes
// its progress, error, result and completion through atomics; the worker's coroutine polls them
// once a frame on the main thread, reports progress (0..100) at the request's interval, retries
// failed attempts and hands the response to the request's handlers. Text, Binary and Download
// requests travel here by default.

#include <atomic>
#include <cstdint>

#include "framework/core/lang/Case.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/HTTPService.h"
#include "framework/network/WebClientCustomized.h"
#include "platform/managed/Enumerator.h"

namespace Pinwale::Network {

class WebClient : public WebClientCustomized {
    MORVA_CLASS("Pinwale.Network", WebClient, WebClientCustomized)
  public:
    static constexpr const char* UnsupportedMethodMessage = "HTTP method '{0}' was not supported.";
    static constexpr const char* BadFileNameMessage = "The download file name is empty or leaves its folder.";

    explicit WebClient(HTTPRequest* request);
    // Makes the client and starts its transfer (by the request's type and method). A method other
    // than Get, Post, Put or Delete raises NotSupportedException; a Download whose FileName is empty
    // or has a ".." component raises ArgumentException before any folder is made.
    static WebClient* Create(HTTPRequest* request);

    void GetData();
    void PostData();
    void PutData();
    void DeleteData();
    // The raw body; else the form fields as a query string (and the form content type unless the
    // client has one); else empty. Encoded as UTF-8.
    System::Net::ByteArray* CreateUploadData(HTTPRequest* request);

    // The success response: the response headers (names as the server spells them, the later of
    // repeated values, "STATUS" from the HTTP response) and the payload of the request's type.
    HTTPResponse* GetResponse();
    // Null when no response was received.
    HeaderMap* GetResponseHeaders();
    HeaderMap* FillHttpStatus(HeaderMap* headers);
    // The same over a given response (null gives null; "STATUS" only for an HTTP response).
    static HeaderMap* ResponseHeadersOf(System::Net::WebResponse* response);
    static HeaderMap* FillHttpStatus(HeaderMap* headers, System::Net::WebResponse* response);

    int32_t get_RequestProgress() const { return requestProgress_.load(std::memory_order_acquire); }
    System::Exception* get_Error() const { return error_.load(std::memory_order_acquire); }
    System::Net::ByteArray* get_Result() const { return result_.load(std::memory_order_acquire); }
    bool get_Completed() const;
    bool Equals(System::Object* other) override { return other == this; }

    // The request time-out of this transport: Timeout seconds in whole milliseconds, at least 2000.
    static int32_t TimeoutMilliseconds(float seconds);

  protected:
    System::Net::WebRequest* GetWebRequest(System::Uri* address) override;
    System::Net::WebResponse* GetWebResponse(System::Net::WebRequest* request) override;

  private:
    // The five event handlers (transfer thread): they only publish into the fields below.
    void HandleDownloadDataCompleted(System::Object* sender, System::Net::DownloadDataCompletedEventArgs* e);
    void HandleUploadDataCompleted(System::Object* sender, System::Net::UploadDataCompletedEventArgs* e);
    void HandleDownloadProgressChanged(System::Object* sender, System::Net::DownloadProgressChangedEventArgs* e);
    void HandleUploadProgressChanged(System::Object* sender, System::Net::UploadProgressChangedEventArgs* e);
    void HandleDownloadFileCompleted(System::Object* sender, System::ComponentModel::AsyncCompletedEventArgs* e);
    void StartUpload(const char* method);

    HTTPRequest* request_;
    std::atomic<System::Net::WebResponse*> webResponse_{nullptr};
    std::atomic<bool> completed_{false};
    std::atomic<int32_t> requestProgress_{0};
    std::atomic<System::Exception*> error_{nullptr};
    std::atomic<System::Net::ByteArray*> result_{nullptr};
};

enum class WebClientConnectionState : int32_t { None = 0, Connect = 1, Error = 2, Disconnect = 3, Finish = 4 };
MORVA_ENUM_NAMED("Pinwale.Network", WebClientConnectionState, "WebClientWorker/ConnectionState", None, Connect, Error,
                 Disconnect, Finish)

class WebClientWorker : public HTTPWorker {
    MORVA_CLASS("Pinwale.Network", WebClientWorker, HTTPWorker)
  public:
    using ConnectionState = WebClientConnectionState;
    using RouteMatcher = ActionMatcher<int32_t, WebClient*>;

    void Initialize() override;
    void Connect(HTTPRequest* request) override;
    void Disconnect() override;

    void ProcessDisconnect();
    void ProcessError(WebClient* client);
    void ProcessSuccess(WebClient* client);

    HTTPResponse* CreateResponse(HTTPStatus status);
    HTTPResponse* CreateResponse(HeaderMap* headers, System::String* errorText);
    HTTPResponse* CreateResponse(HTTPStatus status, System::String* errorText);

  private:
    managed::Enumerator InternalConnect();
    void InitConnection();

    int32_t retryCount_ = 0;
    float lastProgressNotifiedTime_ = 0.0f;
    bool isOrderdDisconnect_ = false;
    ConnectionState connectionState_ = ConnectionState::None;
    RouteMatcher* routeResponseStatus_ = nullptr;
};

}  // namespace Pinwale::Network
