#include "game/api/LoginApi.h"

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/Signatures.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Pinwale::Network {
namespace {
namespace Acc = Pinwale::Accounts;
System::String* LoginText(const char* text) { return System::String::New(text); }
constexpr int32_t kLoginRandomLength = 32;
}  // namespace

LoginApi::LoginApi(System::String* url, System::String* key, int32_t user)
    : LoginApi(url, key, OptionalUserId(user), System::String::Empty(), LoginText(DefaultXUserIdKey),
               LoginText(DefaultXDeviceIdKey), LoginText(DefaultXAuthCountKey), LoginText(DefaultXAuthSignatureKey),
               LoginText(DefaultXMaskDataKey), LoginText(DefaultXRequestIdKey)) {}

LoginApi::LoginApi(System::String* url, System::String* key, int32_t user, System::String* userKey,
                   System::String* countKey, System::String* signatureKey, System::String* maskKey,
                   System::String* requestKey)
    : LoginApi(url, key, OptionalUserId(user), System::String::Empty(), userKey, LoginText(DefaultXDeviceIdKey),
               countKey, signatureKey, maskKey, requestKey) {}

LoginApi::LoginApi(System::String* url, System::String* key, System::String* device)
    : LoginApi(url, key, OptionalUserId(), device, LoginText(DefaultXUserIdKey), LoginText(DefaultXDeviceIdKey),
               LoginText(DefaultXAuthCountKey), LoginText(DefaultXAuthSignatureKey), LoginText(DefaultXMaskDataKey),
               LoginText(DefaultXRequestIdKey)) {}

LoginApi::LoginApi(System::String* url, System::String* key, System::String* device, System::String* deviceKey,
                   System::String* countKey, System::String* signatureKey, System::String* maskKey,
                   System::String* requestKey)
    : LoginApi(url, key, OptionalUserId(), device, LoginText(DefaultXUserIdKey), deviceKey, countKey, signatureKey,
               maskKey, requestKey) {}

LoginApi::LoginApi(System::String* url, System::String* key, OptionalUserId user, System::String* device,
                   System::String* userKey, System::String* deviceKey, System::String* countKey,
                   System::String* signatureKey, System::String* maskKey, System::String* requestKey)
    : LoginApi(managed::NoConstructorTag{}) {
    Construct(url, key, user, device, userKey, deviceKey, countKey, signatureKey, maskKey, requestKey);
}

void LoginApi::Construct(System::String* url, System::String* key, OptionalUserId user, System::String* device,
                         System::String* userKey, System::String* deviceKey, System::String* countKey,
                         System::String* signatureKey, System::String* maskKey, System::String* requestKey) {
    Post::Ctor(url);
    if (!user.hasValue && System::String::IsNullOrEmpty(device))
        managed::ThrowNew<System::ArgumentException>("%s", LoginRequest::MissingIdentityMessage);
    set_RequestId(managed::New<Acc::RequestId>());
    publicKey = key;
    userId = user;
    deviceId = device != nullptr ? device : System::String::Empty();
    xUserIdKey = userKey;
    xDeviceIdKey = deviceKey;
    xAuthCountKey = countKey;
    xAuthSignatureKey = signatureKey;
    xMaskDataKey = maskKey;
    xRequestIdKey = requestKey;
    set_AuthCount(Acc::AuthCount::Resolve()->Increment());
    set_RandomString(Acc::RandomString::Create(kLoginRandomLength));
    commonKey = Acc::CommonKey::Resolve(System::String::Empty());
}

void LoginApi::CreateSendData() {
    authRequestSignature = LoginRequest::SignLoginBody(this, commonKey, userId, deviceId, get_AuthCount());
    accountMask = Acc::MaskData::Create(publicKey, get_RandomString());
}

void LoginApi::OnBeforeSend() {
    LoginRequest::RequireCommonKey();
    if (authRequestSignature == nullptr || accountMask == nullptr)
        managed::ThrowNew<System::InvalidOperationException>("CreateSendData must run before Send");
    const LoginHeaderNames names{xUserIdKey,        xDeviceIdKey, xAuthCountKey,
                                 xAuthSignatureKey, xMaskDataKey, xRequestIdKey};
    LoginRequest::SetLoginHeaders(this, names, userId, deviceId, get_AuthCount(), authRequestSignature, accountMask,
                                  get_RequestId());
    Post::OnBeforeSend();
}

Acc::RequestId* LoginApi::get_RequestId() { return GetAttribute<Acc::RequestId*>(LoginText(RequestIdAttributeKey)); }
void LoginApi::set_RequestId(Acc::RequestId* value) {
    SetAttribute<Acc::RequestId*>(LoginText(RequestIdAttributeKey), value);
}
Acc::AuthCount* LoginApi::get_AuthCount() { return GetAttribute<Acc::AuthCount*>(LoginText(AuthCountAttributeKey)); }
void LoginApi::set_AuthCount(Acc::AuthCount* value) {
    SetAttribute<Acc::AuthCount*>(LoginText(AuthCountAttributeKey), value);
}
Acc::RandomString* LoginApi::get_RandomString() {
    return GetAttribute<Acc::RandomString*>(LoginText(RandomStringAttributeKey));
}
void LoginApi::set_RandomString(Acc::RandomString* value) {
    SetAttribute<Acc::RandomString*>(LoginText(RandomStringAttributeKey), value);
}

MORVA_BIND(LoginApi) {
    MORVA_METHOD(CreateSendData);
    MORVA_PROPERTY(RequestId);
    MORVA_PROPERTY(AuthCount);
    MORVA_PROPERTY(RandomString);
    MORVA_FIELD(publicKey, managed::FieldAttr::Private);
    MORVA_FIELD(deviceId, managed::FieldAttr::Private);
    MORVA_FIELD(xUserIdKey, managed::FieldAttr::Private);
    MORVA_FIELD(xDeviceIdKey, managed::FieldAttr::Private);
    MORVA_FIELD(xAuthCountKey, managed::FieldAttr::Private);
    MORVA_FIELD(xAuthSignatureKey, managed::FieldAttr::Private);
    MORVA_FIELD(xMaskDataKey, managed::FieldAttr::Private);
    MORVA_FIELD(xRequestIdKey, managed::FieldAttr::Private);
    MORVA_FIELD(commonKey, managed::FieldAttr::Private);
    MORVA_FIELD(accountMask, managed::FieldAttr::Private);
    MORVA_FIELD(authRequestSignature, managed::FieldAttr::Private);
}

}  // namespace Pinwale::Network
