#pragma once
// The game's login request: a plain POST identifying the installation by user or device id, signed
// with the common key over counter + 1 and the body, with a random text for the server under its
// public key. The expensive part (CreateSendData) may run on a pool thread before Send; the steps are
// the framework login's own. Credentials never reach a log.
#include <cstdint>

#include "framework/network/AccountRequests.h"
#include "framework/network/HTTPRequest.h"

namespace Pinwale::Network {

class LoginApi : public Post {
    MORVA_CLASS("Pinwale.Network", LoginApi, Post)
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

    explicit LoginApi(managed::NoConstructorTag) : Post(managed::NoConstructorTag{}) {}
    LoginApi(System::String* url, System::String* publicKey, int32_t userId);
    LoginApi(System::String* url, System::String* publicKey, int32_t userId, System::String* xUserIdKey,
             System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
             System::String* xRequestIdKey);
    LoginApi(System::String* url, System::String* publicKey, System::String* deviceId);
    LoginApi(System::String* url, System::String* publicKey, System::String* deviceId, System::String* xDeviceIdKey,
             System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
             System::String* xRequestIdKey);
    // ArgumentException "expected arguments userId or deviceId" without either; the request id, counter
    // + 1 (the stored one unchanged) and random text are fixed here for the answer check.
    LoginApi(System::String* url, System::String* publicKey, OptionalUserId userId, System::String* deviceId,
             System::String* xUserIdKey, System::String* xDeviceIdKey, System::String* xAuthCountKey,
             System::String* xAuthSignatureKey, System::String* xMaskDataKey, System::String* xRequestIdKey);

    // "dummy"="dummy" into an empty body, then the signature and the encrypted random text.
    void CreateSendData();

    Accounts::RequestId* get_RequestId();
    void set_RequestId(Accounts::RequestId* value);
    Accounts::AuthCount* get_AuthCount();
    void set_AuthCount(Accounts::AuthCount* value);
    Accounts::RandomString* get_RandomString();
    void set_RandomString(Accounts::RandomString* value);

  protected:
    // InvalidOperationException "common key was not set" without a stored common key, and when
    // CreateSendData has not run; else the login headers, the request id replacing the caller's.
    void OnBeforeSend() override;

  private:
    void Construct(System::String* url, System::String* key, OptionalUserId user, System::String* device,
                   System::String* userKey, System::String* deviceKey, System::String* countKey,
                   System::String* signatureKey, System::String* maskKey, System::String* requestKey);

    System::String* publicKey = nullptr;
    OptionalUserId userId;
    System::String* deviceId = nullptr;
    System::String* xUserIdKey = nullptr;
    System::String* xDeviceIdKey = nullptr;
    System::String* xAuthCountKey = nullptr;
    System::String* xAuthSignatureKey = nullptr;
    System::String* xMaskDataKey = nullptr;
    System::String* xRequestIdKey = nullptr;
    Accounts::CommonKey* commonKey = nullptr;
    Accounts::MaskData* accountMask = nullptr;
    Accounts::AuthRequestSignature* authRequestSignature = nullptr;
};

}  // namespace Pinwale::Network
