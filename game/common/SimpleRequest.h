#pragma once
// What every request to the game server shares: the client's User-Agent text, the game's view of a
// response (server error code, dictionary key, custom message, the body as JSON, and the clock
// re-anchored by "request_time"), and the plain GET request used before the signed requests exist
// (version check, master data). The plain request's transfer runs on a thread-pool worker; its
// callbacks run on the main thread, polled once a frame.
#include <atomic>
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "framework/network/HTTPResponse.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"

namespace System::Net {
class WebHeaderCollection;
}
namespace Pinwale {
class ILogger;
}
namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Common {

class UserAgent : public System::Object {
    MORVA_CLASS("Vantor.Common", UserAgent, System::Object)
  public:
    static constexpr const char* Prefix = "/VantorQuellmarch";

    explicit UserAgent(System::String* text) : value(text) {}
    // "/VantorQuellmarch/i:<bundle id>/u:<engine version>/d:<device generation>/o:<system>/e:s/", built
    // on the first call or when asked to refresh; "/" inside the bundle id, device and system texts
    // becomes "_".
    static UserAgent* Resolve(bool refresh);
    static System::String* Escape(System::String* text);
    System::String* ToString() override { return value; }

  private:
    System::String* value;
};

using CustomMessageMap = managed::Dictionary<System::String*, System::Object*>;

class HTTPResponseWrapper : public Pinwale::Network::HTTPResponse {
    MORVA_CLASS("Vantor.Common", HTTPResponseWrapper, Pinwale::Network::HTTPResponse)
  public:
    // Empty, for the caller to fill.
    HTTPResponseWrapper() = default;
    // From a response: the server's "X-ERROR-CODE" and "X-ERROR-DICTKEY" (a code that is not a decimal
    // number is kept as the error text with the code -1), else the transport's error text; the body
    // as JSON, whose non-zero "request_time" (Unix seconds within the years 1 to 9999) re-anchors the
    // server clock. A null response leaves everything at its default.
    explicit HTTPResponseWrapper(Pinwale::Network::HTTPResponse* response);

    int32_t get_ErrorCode() const { return errorCode_; }
    void set_ErrorCode(int32_t value) { errorCode_ = value; }
    System::String* get_ErrorDictkey() const { return errorDictkey_; }
    void set_ErrorDictkey(System::String* value) { errorDictkey_ = value; }
    CustomMessageMap* get_CustomMessage() const { return customMessage_; }
    void set_CustomMessage(CustomMessageMap* value) { customMessage_ = value; }
    System::String* get_ErrorText() const { return errorText_; }
    void set_ErrorText(System::String* value) { errorText_ = value; }
    Api::JsonReader* get_Json() const { return json_; }
    void set_Json(Api::JsonReader* value) { json_ = value; }

    // The server's custom message of an error answer's body, from the central error handling; empty
    // until that handling exists.
    static CustomMessageMap* CustomMessageOf(System::String* body);
    // A decimal error code (optional sign, digits, 32 bits); false for anything else.
    static bool TryParseErrorCode(System::String* text, int32_t& code);

  private:
    int32_t errorCode_ = 0;
    System::String* errorDictkey_ = nullptr;
    CustomMessageMap* customMessage_ = nullptr;
    System::String* errorText_ = nullptr;
    Api::JsonReader* json_ = nullptr;
};

}  // namespace Vantor::Common

namespace Vantor::Utils {

class SimpleRequest : public System::Object {
    MORVA_CLASS("Vantor.Utils", SimpleRequest, System::Object)
  public:
    using TextCallback = Pinwale::Action<System::String*>;
    using BytesCallback = Pinwale::Action<managed::Array<uint8_t>*>;
    using ProgressCallback = Pinwale::Action<float>;
    using Parameters = managed::Dictionary<System::String*, System::String*>;

    static constexpr int32_t DownloadBufferSize = 4096;
    static constexpr int32_t DefaultTimeout = 10;
    static constexpr int64_t DefaultMaxResponseBytes = int64_t(256) << 20;

    SimpleRequest(System::String* url, TextCallback* onSuccess, TextCallback* onError, ProgressCallback* onProgress);
    SimpleRequest(System::String* url, BytesCallback* onSuccessAsBytes, TextCallback* onError,
                  ProgressCallback* onProgress);
    // A text request to the API host: its base URL + controller + "/" + action.
    SimpleRequest(System::String* controller, System::String* action, TextCallback* onSuccess, TextCallback* onError,
                  ProgressCallback* onProgress);

    // Logs, queues the transfer on the thread pool and starts polling; returns at once.
    void Send(Parameters* parameters);
    // The body as UTF-8 text; "" while it is empty.
    System::String* get_ResponseText();
    // "?k=v&k2=v2" with keys and values escaped as URI data; "" for null, "?" for none.
    static System::String* ToQueryString(Parameters* parameters);

    System::String* get_DeviceId() const { return deviceId_; }
    void set_DeviceId(System::String* value) { deviceId_ = value; }
    int32_t Timeout = DefaultTimeout;  // seconds

    // The largest body a plain request accepts (the master database fits well below it); a larger
    // announced or received body fails the transfer.
    static int64_t get_MaxResponseBytes() { return s_maxResponseBytes.load(std::memory_order_relaxed); }
    static void set_MaxResponseBytes(int64_t value) { s_maxResponseBytes.store(value, std::memory_order_relaxed); }

    float get_Progress() const { return progress.load(std::memory_order_relaxed); }
    bool get_IsCompleted() const { return isCompleted.load(std::memory_order_acquire); }

  private:
    void Init(System::String* requestUrl);
    void Transfer(System::String* address);  // on the worker
    void Poll();                             // on the main thread, once a frame
    void Deliver();

    System::Net::WebHeaderCollection* responseHeaders = nullptr;
    System::String* url = nullptr;
    BytesCallback* onSuccessAsBytes = nullptr;
    TextCallback* onSuccess = nullptr;
    TextCallback* onError = nullptr;
    ProgressCallback* onProgress = nullptr;
    std::atomic<float> progress{0.0f};
    std::atomic<bool> isCompleted{false};
    System::String* error = nullptr;
    System::String* userAgent = nullptr;
    System::String* platform = nullptr;
    System::String* bundleVersion = nullptr;
    System::String* lang = nullptr;
    Pinwale::ILogger* logger = nullptr;
    managed::Array<uint8_t>* response = nullptr;
    System::String* deviceId_ = nullptr;

    static std::atomic<int64_t> s_maxResponseBytes;
};

}  // namespace Vantor::Utils
