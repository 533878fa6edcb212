#pragma once
// The two exchanges that set up the client's credentials: account creation (the random string goes to
// the server RSA-encrypted; the common key comes back masked with it) and login (identity, counter + 1
// and a common-key signature; the session key comes back masked and the answer signed with it). The
// requests add their headers when sent; the answers are read by the response classes, which store
// nothing: the caller stores what they yield. Main thread.
//
// The login's steps are public so that the game's own login request runs the same ones, not a copy.

#include <cstdint>

#include "framework/network/HTTPRequest.h"
#include "platform/managed/corlib/Collections.h"

namespace Pinwale::Accounts {
class AuthCount;
class AuthRequestSignature;
class CommonKey;
class MaskData;
class RandomString;
class RequestId;
class SessionKey;
}  // namespace Pinwale::Accounts

namespace Pinwale::Network {

class HTTPResponse;
using OptionalUserId = managed::Nullable<int32_t>;

class CreateAccountRequest : public Post {
    MORVA_CLASS("Pinwale.Network", CreateAccountRequest, Post)
  public:
    static constexpr const char* DefaultXMaskDataKey = "X-MASK-DATA";
    static constexpr const char* RandomStringAttributeKey = "_random_string";

    explicit CreateAccountRequest(managed::NoConstructorTag) : Post(managed::NoConstructorTag{}) {}
    CreateAccountRequest(System::String* url, System::String* publicKey)
        : CreateAccountRequest(managed::NoConstructorTag{}) {
        Ctor(url, publicKey);
    }
    CreateAccountRequest(System::String* url, System::String* publicKey, System::String* xMaskDataKey)
        : CreateAccountRequest(managed::NoConstructorTag{}) {
        Ctor(url, publicKey, xMaskDataKey);
    }
    void Ctor(System::String* url, System::String* publicKey);
    // ArgumentException "PublicKey was not set", then "xMaskDataKey was empty".
    void Ctor(System::String* url, System::String* publicKey, System::String* xMaskDataKey);

    Accounts::RandomString* get_RandomString();

  protected:
    // A new random string of 32 characters, sent encrypted in the mask header. No body field is added.
    void OnBeforeSend() override;

  private:
    void set_RandomString(Accounts::RandomString* value);
    System::String* publicKey_ = nullptr;
    System::String* xMaskDataKey_ = nullptr;
};

class CreateAccountResponse : public System::Object {
    MORVA_CLASS("Pinwale.Network", CreateAccountResponse, System::Object)
  public:
    static constexpr const char* XErrorCodeKey = "X-ERROR-CODE";
    static constexpr const char* XUserIdKey = "X-USER-ID";
    static constexpr const char* XDeviceIdKey = "X-DEVICE-ID";
    static constexpr const char* XAuthorizationKey = "X-AUTHORIZATION-KEY";

    // Reads the answer, the first matching rule deciding: a connection error, an error code, the ids,
    // the masked common key (unmasked with the request's random string; FormatException when it is
    // not Base64).
    CreateAccountResponse(HTTPResponse* response, Accounts::RandomString* requestRandomString) {
        Ctor(response, requestRandomString);
    }
    explicit CreateAccountResponse(managed::NoConstructorTag) {}
    void Ctor(HTTPResponse* response, Accounts::RandomString* requestRandomString);

    bool get_IsSuccess() const { return isSuccess_; }
    int32_t get_UserId() const { return userId_; }
    System::String* get_DeviceId() const { return deviceId_; }
    Accounts::CommonKey* get_CommonKey() const { return commonKey_; }
    bool get_IsInvalidResponse() const { return isInvalidResponse_; }
    int32_t get_ErrorCode() const { return errorCode_; }
    bool get_IsFailure() const { return !isSuccess_; }

  protected:
    void set_IsSuccess(bool value) { isSuccess_ = value; }

  private:
    bool Read(HTTPResponse* response, Accounts::RandomString* requestRandomString);

    bool isSuccess_ = false;
    int32_t userId_ = 0;
    System::String* deviceId_ = nullptr;
    Accounts::CommonKey* commonKey_ = nullptr;
    bool isInvalidResponse_ = false;
    int32_t errorCode_ = 0;
};

// The header names a login sends under (the defaults unless the constructor gives others).
struct LoginHeaderNames {
    System::String* xUserIdKey;
    System::String* xDeviceIdKey;
    System::String* xAuthCountKey;
    System::String* xAuthSignatureKey;
    System::String* xMaskDataKey;
    System::String* xRequestIdKey;
};

class LoginRequest : public Post {
    MORVA_CLASS("Pinwale.Network", LoginRequest, Post)
  public:
    static constexpr const char* DefaultXUserIdKey = "X-USER-ID";
    static constexpr const char* DefaultXDeviceIdKey = "X-DEVICE-ID";
    static constexpr const char* DefaultXAuthCountKey = "X-AUTH-COUNT";
    static constexpr const char* DefaultXAuthSignatureKey = "X-AUTHORIZATION";
    static constexpr const char* DefaultXMaskDataKey = "X-MASK-DATA";
    static constexpr const char* DefaultXRequestIdKey = "X-REQUEST-ID";
    static constexpr const char* RandomStringAttributeKey = "_random_string";
    static constexpr const char* AuthCountAttributeKey = "_auth_count";
    static constexpr const char* RequestIdAttributeKey = "_request_id";
    static constexpr const char* CommonKeyNotSetMessage = "common key was not set";
    static constexpr const char* MissingIdentityMessage = "expected arguments userId or deviceId";

    explicit LoginRequest(managed::NoConstructorTag) : Post(managed::NoConstructorTag{}) {}
    LoginRequest(System::String* url, System::String* publicKey, int32_t userId)
        : LoginRequest(managed::NoConstructorTag{}) {
        Ctor(url, publicKey, userId);
    }
    LoginRequest(System::String* url, System::String* publicKey, int32_t userId, System::String* xUserIdKey,
                 System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
                 System::String* xRequestIdKey)
        : LoginRequest(managed::NoConstructorTag{}) {
        Ctor(url, publicKey, userId, xUserIdKey, xAuthCountKey, xAuthSignatureKey, xMaskDataKey, xRequestIdKey);
    }
    LoginRequest(System::String* url, System::String* publicKey, System::String* deviceId)
        : LoginRequest(managed::NoConstructorTag{}) {
        Ctor(url, publicKey, deviceId);
    }
    LoginRequest(System::String* url, System::String* publicKey, System::String* deviceId, System::String* xDeviceIdKey,
                 System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
                 System::String* xRequestIdKey)
        : LoginRequest(managed::NoConstructorTag{}) {
        Ctor(url, publicKey, deviceId, xDeviceIdKey, xAuthCountKey, xAuthSignatureKey, xMaskDataKey, xRequestIdKey);
    }
    LoginRequest(System::String* url, System::String* publicKey, OptionalUserId userId, System::String* deviceId,
                 System::String* xUserIdKey, System::String* xDeviceIdKey, System::String* xAuthCountKey,
                 System::String* xAuthSignatureKey, System::String* xMaskDataKey, System::String* xRequestIdKey)
        : LoginRequest(managed::NoConstructorTag{}) {
        Ctor(url, publicKey, userId, deviceId, xUserIdKey, xDeviceIdKey, xAuthCountKey, xAuthSignatureKey, xMaskDataKey,
             xRequestIdKey);
    }

    void Ctor(System::String* url, System::String* publicKey, int32_t userId);
    void Ctor(System::String* url, System::String* publicKey, int32_t userId, System::String* xUserIdKey,
              System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
              System::String* xRequestIdKey);
    void Ctor(System::String* url, System::String* publicKey, System::String* deviceId);
    void Ctor(System::String* url, System::String* publicKey, System::String* deviceId, System::String* xDeviceIdKey,
              System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
              System::String* xRequestIdKey);
    // The full form: ArgumentException "expected arguments userId or deviceId" without a user id and
    // with an empty device id; otherwise a new request id at once.
    void Ctor(System::String* url, System::String* publicKey, OptionalUserId userId, System::String* deviceId,
              System::String* xUserIdKey, System::String* xDeviceIdKey, System::String* xAuthCountKey,
              System::String* xAuthSignatureKey, System::String* xMaskDataKey, System::String* xRequestIdKey);
    // The full form as managed code calls it: the user id boxed (an Int32), or null for none.
    void CtorBoxedUserId(System::String* url, System::String* publicKey, System::Object* userId,
                         System::String* deviceId, System::String* xUserIdKey, System::String* xDeviceIdKey,
                         System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
                         System::String* xRequestIdKey);

    Accounts::RandomString* get_RandomString();
    Accounts::AuthCount* get_AuthCount();
    Accounts::RequestId* get_RequestId();

    // --- the login's steps, in the order they run ---
    // The default header names.
    static LoginHeaderNames DefaultHeaderNames();
    // InvalidOperationException "common key was not set" unless a common key is stored under the empty
    // suffix; nothing is sent then.
    static void RequireCommonKey();
    // Adds "dummy"="dummy" to a request without fields, then signs identity, counter and the request's
    // body text with the common key.
    static Accounts::AuthRequestSignature* SignLoginBody(HTTPRequest* request, Accounts::CommonKey* commonKey,
                                                         OptionalUserId userId, System::String* deviceId,
                                                         Accounts::AuthCount* authCount);
    // The login's headers, in order: identity (user id when given, else device id), counter, signature,
    // mask, request id (replacing any the caller set).
    static void SetLoginHeaders(HTTPRequest* request, const LoginHeaderNames& names, OptionalUserId userId,
                                System::String* deviceId, Accounts::AuthCount* authCount,
                                Accounts::AuthRequestSignature* signature, Accounts::MaskData* mask,
                                Accounts::RequestId* requestId);

  protected:
    // The common key check, counter + 1 (not stored), a new random string, the "dummy" field when
    // there is none, the signature, the mask and the headers.
    void OnBeforeSend() override;

  private:
    void set_RandomString(Accounts::RandomString* value);
    void set_AuthCount(Accounts::AuthCount* value);
    void set_RequestId(Accounts::RequestId* value);
    LoginHeaderNames HeaderNames() const;

    System::String* publicKey_ = nullptr;
    int32_t userId_ = 0;
    bool hasUserId_ = false;
    System::String* deviceId_ = nullptr;
    System::String* xUserIdKey_ = nullptr;
    System::String* xDeviceIdKey_ = nullptr;
    System::String* xAuthCountKey_ = nullptr;
    System::String* xAuthSignatureKey_ = nullptr;
    System::String* xMaskDataKey_ = nullptr;
    System::String* xRequestIdKey_ = nullptr;
};

class LoginResponse : public System::Object {
    MORVA_CLASS("Pinwale.Network", LoginResponse, System::Object)
  public:
    static constexpr const char* XSessionKey = "X-SESSION-KEY";
    static constexpr const char* XResponseSignature = "X-SIGNATURE";
    static constexpr const char* XAuthCountKey = "X-AUTH-COUNT";
    static constexpr const char* XErrorCodeKey = "X-ERROR-CODE";

    // Reads the answer, the first matching rule deciding: a connection error, an error code (with the
    // counter the server expects), a missing session key or signature, then the session key derived with
    // the stored common key and the request's random string, accepted only when the answer's signature
    // is the one made with it over the request id and the body.
    LoginResponse(HTTPResponse* response, Accounts::CommonKey* commonKey, Accounts::RandomString* randomString,
                  Accounts::RequestId* requestId) {
        Ctor(response, commonKey, randomString, requestId);
    }
    explicit LoginResponse(managed::NoConstructorTag) {}
    void Ctor(HTTPResponse* response, Accounts::CommonKey* commonKey, Accounts::RandomString* randomString,
              Accounts::RequestId* requestId);

    bool get_IsSuccess() const { return isSuccess_; }
    Accounts::SessionKey* get_SessionKey() const { return sessionKey_; }
    bool get_IsInvalidResponse() const { return isInvalidResponse_; }
    bool get_IsSignatureError() const { return isSignatureError_; }
    int32_t get_ErrorCode() const { return errorCode_; }
    Accounts::AuthCount* get_ExpectedAuthCount() const { return expectedAuthCount_; }
    bool get_IsFailure() const { return !isSuccess_; }

    // What the caller does with a successful login, in one place: the stored counter + 1, saved at
    // once, then the session key kept for the signed requests. ArgumentNullException "sessionKey was
    // null" for none, with nothing stored.
    static void StoreSession(Accounts::SessionKey* sessionKey);

  private:
    bool Read(HTTPResponse* response, Accounts::CommonKey* commonKey, Accounts::RandomString* randomString,
              Accounts::RequestId* requestId);

    bool isSuccess_ = false;
    Accounts::SessionKey* sessionKey_ = nullptr;
    bool isInvalidResponse_ = false;
    bool isSignatureError_ = false;
    int32_t errorCode_ = 0;
    Accounts::AuthCount* expectedAuthCount_ = nullptr;
};

}  // namespace Pinwale::Network
