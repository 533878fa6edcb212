#pragma once
// Signed game requests and their answers. A signed request carries a fresh request id, the client's
// identity and the session key's signature of URI text, request id and body; its answer is accepted
// only when its "X-SIGNATURE" is the session key's signature of request id and body. Main thread.

#include <cstdint>

#include "framework/network/AccountRequests.h"
#include "framework/network/HTTPRequest.h"

namespace Pinwale::Accounts {
class RequestId;
}

namespace Pinwale::Network {

class HTTPResponse;

class SignatureRequest : public HTTPRequest {
    MORVA_CLASS("Pinwale.Network", SignatureRequest, HTTPRequest)
  public:
    static constexpr const char* DefaultXUserIdKey = "X-USER-ID";
    static constexpr const char* DefaultXDeviceIdKey = "X-DEVICE-ID";
    static constexpr const char* DefaultXRequestSignatureKey = "X-SIGNATURE";
    static constexpr const char* DefaultXRequestIdKey = "X-REQUEST-ID";
    static constexpr const char* RequestIdAttributeKey = "_request_id";
    static constexpr const char* SessionKeyNotSetMessage = "session key was not set";

    explicit SignatureRequest(managed::NoConstructorTag) : HTTPRequest(managed::NoConstructorTag{}) {}
    SignatureRequest(System::String* url, int32_t userId) : SignatureRequest(managed::NoConstructorTag{}) {
        Ctor(url, userId);
    }
    SignatureRequest(System::String* url, int32_t userId, System::String* xUserIdKey,
                     System::String* xRequestSignatureKey, System::String* xRequestIdKey)
        : SignatureRequest(managed::NoConstructorTag{}) {
        Ctor(url, userId, xUserIdKey, xRequestSignatureKey, xRequestIdKey);
    }
    SignatureRequest(System::String* url, System::String* deviceId) : SignatureRequest(managed::NoConstructorTag{}) {
        Ctor(url, deviceId);
    }
    SignatureRequest(System::String* url, System::String* deviceId, System::String* xDeviceIdKey,
                     System::String* xRequestSignatureKey, System::String* xRequestIdKey)
        : SignatureRequest(managed::NoConstructorTag{}) {
        Ctor(url, deviceId, xDeviceIdKey, xRequestSignatureKey, xRequestIdKey);
    }
    SignatureRequest(System::String* url, OptionalUserId userId, System::String* deviceId, System::String* xUserIdKey,
                     System::String* xDeviceIdKey, System::String* xRequestSignatureKey, System::String* xRequestIdKey)
        : SignatureRequest(managed::NoConstructorTag{}) {
        Ctor(url, userId, deviceId, xUserIdKey, xDeviceIdKey, xRequestSignatureKey, xRequestIdKey);
    }

    void Ctor(System::String* url, int32_t userId);
    void Ctor(System::String* url, int32_t userId, System::String* xUserIdKey, System::String* xRequestSignatureKey,
              System::String* xRequestIdKey);
    void Ctor(System::String* url, System::String* deviceId);
    void Ctor(System::String* url, System::String* deviceId, System::String* xDeviceIdKey,
              System::String* xRequestSignatureKey, System::String* xRequestIdKey);
    // The full form: a POST of type Text with a new request id; ArgumentException "expected arguments
    // userId or deviceId" without a user id and with an empty device id.
    void Ctor(System::String* url, OptionalUserId userId, System::String* deviceId, System::String* xUserIdKey,
              System::String* xDeviceIdKey, System::String* xRequestSignatureKey, System::String* xRequestIdKey);
    // The full form as managed code calls it: the user id boxed (an Int32), or null for none.
    void CtorBoxedUserId(System::String* url, System::Object* userId, System::String* deviceId,
                         System::String* xUserIdKey, System::String* xDeviceIdKey, System::String* xRequestSignatureKey,
                         System::String* xRequestIdKey);

    Accounts::RequestId* get_RequestId();
    void set_RequestId(Accounts::RequestId* value);

  protected:
    // InvalidOperationException "session key was not set" before any login of the run (nothing is
    // sent); else the request id, the signature of the URI text the transport requests, the request
    // id and the body text, and the identity.
    void OnBeforeSend() override;

  private:
    int32_t userId_ = 0;
    bool hasUserId_ = false;
    System::String* deviceId_ = nullptr;
    System::String* xUserIdKey_ = nullptr;
    System::String* xDeviceIdKey_ = nullptr;
    System::String* xRequestSignatureKey_ = nullptr;
    System::String* xRequestIdKey_ = nullptr;
};

class SignatureResponse : public System::Object {
    MORVA_CLASS("Pinwale.Network", SignatureResponse, System::Object)
  public:
    static constexpr const char* XResponseSignatureKey = "X-SIGNATURE";
    static constexpr const char* XErrorCodeKey = "X-ERROR-CODE";

    // Reads the answer, the first matching rule deciding: a connection error, an error code, a missing
    // signature, then the stored session key's signature of the request id and the body, compared in
    // constant time.
    SignatureResponse(HTTPResponse* response, Accounts::RequestId* requestId) { Ctor(response, requestId); }
    explicit SignatureResponse(managed::NoConstructorTag) {}
    void Ctor(HTTPResponse* response, Accounts::RequestId* requestId);

    bool get_IsSuccess() const { return isSuccess_; }
    bool get_IsFailure() const { return !isSuccess_; }
    bool get_IsInvalidResponse() const { return isInvalidResponse_; }
    bool get_IsSignatureError() const { return isSignatureError_; }
    int32_t get_ErrorCode() const { return errorCode_; }

  private:
    bool Read(HTTPResponse* response, Accounts::RequestId* requestId);

    bool isSuccess_ = false;
    bool isInvalidResponse_ = false;
    bool isSignatureError_ = false;
    int32_t errorCode_ = 0;
};

}  // namespace Pinwale::Network
