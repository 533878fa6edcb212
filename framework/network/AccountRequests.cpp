#include "framework/network/AccountRequests.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/Signatures.h"
#include "framework/core/logging/Logger.h"
#include "framework/network/AnswerHeaders.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/NetworkLog.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"

namespace Pinwale::Network {
namespace {
namespace Acc = Pinwale::Accounts;

System::String* AccountText(const char* text) { return System::String::New(text); }

template <class T>
T* RequiredObject(T* value) {
    if (value == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return value;
}

constexpr int32_t kRandomStringLength = 32;
}  // namespace

// --- CreateAccountRequest --------------------------------------------------------------------------

void CreateAccountRequest::Ctor(System::String* url, System::String* publicKey) {
    Ctor(url, publicKey, AccountText(DefaultXMaskDataKey));
}

void CreateAccountRequest::Ctor(System::String* url, System::String* publicKey, System::String* xMaskDataKey) {
    Post::Ctor(url);
    if (System::String::IsNullOrEmpty(publicKey)) managed::ThrowNew<System::ArgumentException>("PublicKey was not set");
    if (System::String::IsNullOrEmpty(xMaskDataKey))
        managed::ThrowNew<System::ArgumentException>("xMaskDataKey was empty");
    publicKey_ = publicKey;
    xMaskDataKey_ = xMaskDataKey;
}

Acc::RandomString* CreateAccountRequest::get_RandomString() {
    return GetAttribute<Acc::RandomString*>(AccountText(RandomStringAttributeKey));
}

void CreateAccountRequest::set_RandomString(Acc::RandomString* value) {
    SetAttribute<Acc::RandomString*>(AccountText(RandomStringAttributeKey), value);
}

void CreateAccountRequest::OnBeforeSend() {
    set_RandomString(Acc::RandomString::Create(kRandomStringLength));
    SetHeader(xMaskDataKey_, Acc::MaskData::Create(publicKey_, get_RandomString())->ToString());
    Post::OnBeforeSend();
}

// --- CreateAccountResponse -------------------------------------------------------------------------

namespace {
ILogger* CreateAccountLogger() { return Pinwale::Logger::Get<CreateAccountResponse>(); }
ILogger* LoginLogger() { return Pinwale::Logger::Get<LoginResponse>(); }
}  // namespace

void CreateAccountResponse::Ctor(HTTPResponse* response, Acc::RandomString* requestRandomString) {
    isSuccess_ = Read(RequiredObject(response), requestRandomString);
}

bool CreateAccountResponse::Read(HTTPResponse* response, Acc::RandomString* requestRandomString) {
    ILogger* logger = CreateAccountLogger();
    switch (ReadAnswerRefusal(logger, response, errorCode_)) {
        case AnswerRefusal::None:
            break;
        case AnswerRefusal::BadErrorCode:
            isInvalidResponse_ = true;
            return false;
        default:
            return false;
    }
    deviceId_ = PresentHeader(response, XDeviceIdKey);
    if (System::String* userId = PresentHeader(response, XUserIdKey)) {
        if (!ParseDecimalHeader(userId, userId_)) {
            userId_ = 0;
            LogError(logger, "UserId parse error: {0}", {userId});
            isInvalidResponse_ = true;
            return false;
        }
    } else if (System::String::IsNullOrEmpty(deviceId_)) {
        logger->Error(AccountText("UserId or DeviceId required"));
        isInvalidResponse_ = true;
        return false;
    }
    System::String* authorizationKey = PresentHeader(response, XAuthorizationKey);
    if (authorizationKey == nullptr) {
        logger->Error(AccountText("AuthorizationKey required"));
        isInvalidResponse_ = true;
        return false;
    }
    commonKey_ = Acc::CommonKey::Create(authorizationKey, requestRandomString);
    return true;
}

// --- LoginRequest ----------------------------------------------------------------------------------

LoginHeaderNames LoginRequest::DefaultHeaderNames() {
    return LoginHeaderNames{AccountText(DefaultXUserIdKey),    AccountText(DefaultXDeviceIdKey),
                            AccountText(DefaultXAuthCountKey), AccountText(DefaultXAuthSignatureKey),
                            AccountText(DefaultXMaskDataKey),  AccountText(DefaultXRequestIdKey)};
}

void LoginRequest::Ctor(System::String* url, System::String* publicKey, int32_t userId) {
    const LoginHeaderNames d = DefaultHeaderNames();
    Ctor(url, publicKey, userId, d.xUserIdKey, d.xAuthCountKey, d.xAuthSignatureKey, d.xMaskDataKey, d.xRequestIdKey);
}

void LoginRequest::Ctor(System::String* url, System::String* publicKey, int32_t userId, System::String* xUserIdKey,
                        System::String* xAuthCountKey, System::String* xAuthSignatureKey, System::String* xMaskDataKey,
                        System::String* xRequestIdKey) {
    Ctor(url, publicKey, OptionalUserId(userId), nullptr, xUserIdKey, AccountText(DefaultXDeviceIdKey), xAuthCountKey,
         xAuthSignatureKey, xMaskDataKey, xRequestIdKey);
}

void LoginRequest::Ctor(System::String* url, System::String* publicKey, System::String* deviceId) {
    const LoginHeaderNames d = DefaultHeaderNames();
    Ctor(url, publicKey, deviceId, d.xDeviceIdKey, d.xAuthCountKey, d.xAuthSignatureKey, d.xMaskDataKey,
         d.xRequestIdKey);
}

void LoginRequest::Ctor(System::String* url, System::String* publicKey, System::String* deviceId,
                        System::String* xDeviceIdKey, System::String* xAuthCountKey, System::String* xAuthSignatureKey,
                        System::String* xMaskDataKey, System::String* xRequestIdKey) {
    Ctor(url, publicKey, OptionalUserId(), deviceId, AccountText(DefaultXUserIdKey), xDeviceIdKey, xAuthCountKey,
         xAuthSignatureKey, xMaskDataKey, xRequestIdKey);
}

void LoginRequest::Ctor(System::String* url, System::String* publicKey, OptionalUserId userId, System::String* deviceId,
                        System::String* xUserIdKey, System::String* xDeviceIdKey, System::String* xAuthCountKey,
                        System::String* xAuthSignatureKey, System::String* xMaskDataKey,
                        System::String* xRequestIdKey) {
    Post::Ctor(url);
    if (!userId.hasValue && System::String::IsNullOrEmpty(deviceId))
        managed::ThrowNew<System::ArgumentException>("%s", MissingIdentityMessage);
    set_RequestId(managed::New<Acc::RequestId>());
    publicKey_ = publicKey;
    userId_ = userId.GetValueOrDefault();
    hasUserId_ = userId.hasValue;
    deviceId_ = deviceId;
    xUserIdKey_ = xUserIdKey;
    xDeviceIdKey_ = xDeviceIdKey;
    xAuthCountKey_ = xAuthCountKey;
    xAuthSignatureKey_ = xAuthSignatureKey;
    xMaskDataKey_ = xMaskDataKey;
    xRequestIdKey_ = xRequestIdKey;
}

void LoginRequest::CtorBoxedUserId(System::String* url, System::String* publicKey, System::Object* userId,
                                   System::String* deviceId, System::String* xUserIdKey, System::String* xDeviceIdKey,
                                   System::String* xAuthCountKey, System::String* xAuthSignatureKey,
                                   System::String* xMaskDataKey, System::String* xRequestIdKey) {
    const OptionalUserId id = userId != nullptr ? OptionalUserId(managed::Unbox<int32_t>(userId)) : OptionalUserId();
    Ctor(url, publicKey, id, deviceId, xUserIdKey, xDeviceIdKey, xAuthCountKey, xAuthSignatureKey, xMaskDataKey,
         xRequestIdKey);
}

Acc::RandomString* LoginRequest::get_RandomString() {
    return GetAttribute<Acc::RandomString*>(AccountText(RandomStringAttributeKey));
}
void LoginRequest::set_RandomString(Acc::RandomString* value) {
    SetAttribute<Acc::RandomString*>(AccountText(RandomStringAttributeKey), value);
}
Acc::AuthCount* LoginRequest::get_AuthCount() {
    return GetAttribute<Acc::AuthCount*>(AccountText(AuthCountAttributeKey));
}
void LoginRequest::set_AuthCount(Acc::AuthCount* value) {
    SetAttribute<Acc::AuthCount*>(AccountText(AuthCountAttributeKey), value);
}
Acc::RequestId* LoginRequest::get_RequestId() {
    return GetAttribute<Acc::RequestId*>(AccountText(RequestIdAttributeKey));
}
void LoginRequest::set_RequestId(Acc::RequestId* value) {
    SetAttribute<Acc::RequestId*>(AccountText(RequestIdAttributeKey), value);
}

LoginHeaderNames LoginRequest::HeaderNames() const {
    return LoginHeaderNames{xUserIdKey_,        xDeviceIdKey_, xAuthCountKey_,
                            xAuthSignatureKey_, xMaskDataKey_, xRequestIdKey_};
}

void LoginRequest::RequireCommonKey() {
    if (!Acc::CommonKey::Exists(System::String::Empty()))
        managed::ThrowNew<System::InvalidOperationException>("%s", CommonKeyNotSetMessage);
}

Acc::AuthRequestSignature* LoginRequest::SignLoginBody(HTTPRequest* request, Acc::CommonKey* commonKey,
                                                       OptionalUserId userId, System::String* deviceId,
                                                       Acc::AuthCount* authCount) {
    if (request->BodyIsEmpty()) request->AddBody(AccountText("dummy"), AccountText("dummy"));
    System::String* body = request->GetRequestBody();
    return userId.hasValue ? Acc::AuthRequestSignature::Create(commonKey, userId.value, authCount, body)
                           : Acc::AuthRequestSignature::Create(commonKey, deviceId, authCount, body);
}

void LoginRequest::SetLoginHeaders(HTTPRequest* request, const LoginHeaderNames& names, OptionalUserId userId,
                                   System::String* deviceId, Acc::AuthCount* authCount,
                                   Acc::AuthRequestSignature* signature, Acc::MaskData* mask,
                                   Acc::RequestId* requestId) {
    if (userId.hasValue) {
        request->SetHeader(names.xUserIdKey, System::String::New(std::to_string(userId.value)));
    } else {
        request->SetHeader(names.xDeviceIdKey, deviceId);
    }
    request->SetHeader(names.xAuthCountKey, RequiredObject(authCount)->ToString());
    request->SetHeader(names.xAuthSignatureKey, RequiredObject(signature)->ToString());
    request->SetHeader(names.xMaskDataKey, RequiredObject(mask)->ToString());
    request->SetHeader(names.xRequestIdKey, RequiredObject(requestId)->ToString());
}

void LoginRequest::OnBeforeSend() {
    RequireCommonKey();
    set_AuthCount(Acc::AuthCount::Resolve()->Increment());
    set_RandomString(Acc::RandomString::Create(kRandomStringLength));
    const OptionalUserId userId = hasUserId_ ? OptionalUserId(userId_) : OptionalUserId();
    Acc::AuthRequestSignature* signature =
        SignLoginBody(this, Acc::CommonKey::Resolve(System::String::Empty()), userId, deviceId_, get_AuthCount());
    Acc::MaskData* mask = Acc::MaskData::Create(publicKey_, get_RandomString());
    SetLoginHeaders(this, HeaderNames(), userId, deviceId_, get_AuthCount(), signature, mask, get_RequestId());
    Post::OnBeforeSend();
}

// --- LoginResponse ---------------------------------------------------------------------------------

void LoginResponse::Ctor(HTTPResponse* response, Acc::CommonKey* commonKey, Acc::RandomString* randomString,
                         Acc::RequestId* requestId) {
    isSuccess_ = Read(RequiredObject(response), commonKey, randomString, requestId);
}

bool LoginResponse::Read(HTTPResponse* response, Acc::CommonKey* commonKey, Acc::RandomString* randomString,
                         Acc::RequestId* requestId) {
    ILogger* logger = LoginLogger();
    switch (ReadAnswerRefusal(logger, response, errorCode_)) {
        case AnswerRefusal::None:
            break;
        case AnswerRefusal::ErrorCode: {
            int32_t expected = 0;
            if (ParseDecimalHeader(PresentHeader(response, XAuthCountKey), expected) && expected >= 0)
                expectedAuthCount_ = Acc::AuthCount::Create(expected);
            return false;
        }
        case AnswerRefusal::BadErrorCode:
            isInvalidResponse_ = true;
            return false;
        default:
            return false;
    }
    System::String* masked = PresentHeader(response, XSessionKey);
    if (masked == nullptr) {
        logger->Error(AccountText("SessionKey required"));
        isInvalidResponse_ = true;
        return false;
    }
    System::String* signature = PresentHeader(response, XResponseSignature);
    if (signature == nullptr) {
        logger->Error(AccountText("ResponseSignature required"));
        isInvalidResponse_ = true;
        return false;
    }
    Acc::SessionKey* sessionKey = Acc::SessionKey::Create(masked, commonKey, randomString);
    if (!Acc::ResponseSignature::Create(sessionKey, requestId, response->get_Text())->Equals(signature)) {
        logger->Error(AccountText("Response signature was not same"));
        isSignatureError_ = true;
        return false;
    }
    sessionKey_ = sessionKey;
    return true;
}

void LoginResponse::StoreSession(Acc::SessionKey* sessionKey) {
    if (sessionKey == nullptr)
        managed::corlib::ThrowManaged(
            managed::corlib::ArgumentNullError("Value cannot be null.", "sessionKey was null"));
    Acc::AuthCount::Store(Acc::AuthCount::Resolve()->Increment(), true);
    Acc::SessionKey::Store(sessionKey);
}

// --- bindings --------------------------------------------------------------------------------------

MORVA_BIND(CreateAccountRequest) {
    using namespace managed;
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*, System::String*)), kConstructorFlags)
        .Params("url, publicKey");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*, System::String*, System::String*)), kConstructorFlags)
        .Params("url, publicKey, xMaskDataKey");
    MORVA_FIELD_AS(publicKey_, "publicKey", FieldAttr::Private);
    MORVA_FIELD_AS(xMaskDataKey_, "xMaskDataKey", FieldAttr::Private);
    MORVA_GETTER(RandomString);
    MORVA_METHOD(set_RandomString, MethodAttr::Private).Params("value");
    MORVA_METHOD(OnBeforeSend, MethodAttr::Private | MethodAttr::Virtual);
}

MORVA_BIND(CreateAccountResponse) {
    using namespace managed;
    MORVA_CTOR().Params("response, requestRandomString");
    MORVA_GETTER(IsSuccess);
    MORVA_METHOD(set_IsSuccess, MethodAttr::Private).Params("value");
    MORVA_GETTER(UserId);
    MORVA_GETTER(DeviceId);
    MORVA_GETTER(CommonKey);
    MORVA_GETTER(IsInvalidResponse);
    MORVA_GETTER(ErrorCode);
    MORVA_GETTER(IsFailure);
}

MORVA_BIND(LoginRequest) {
    using namespace managed;
    using S = System::String;
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, S*, int32_t)), kConstructorFlags).Params("url, publicKey, userId");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, S*, int32_t, S*, S*, S*, S*, S*)), kConstructorFlags)
        .Params("url, publicKey, userId, xUserIdKey, xAuthCountKey, xAuthSignatureKey, xMaskDataKey, xRequestIdKey");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, S*, S*)), kConstructorFlags).Params("url, publicKey, deviceId");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, S*, S*, S*, S*, S*, S*, S*)), kConstructorFlags)
        .Params(
            "url, publicKey, deviceId, xDeviceIdKey, xAuthCountKey, xAuthSignatureKey, xMaskDataKey, "
            "xRequestIdKey");
    MORVA_METHOD_AS(CtorBoxedUserId, ".ctor", kConstructorFlags)
        .Params(
            "url, publicKey, userId, deviceId, xUserIdKey, xDeviceIdKey, xAuthCountKey, xAuthSignatureKey, "
            "xMaskDataKey, xRequestIdKey");
    MORVA_FIELD_AS(publicKey_, "publicKey", FieldAttr::Private);
    MORVA_FIELD_AS(deviceId_, "deviceId", FieldAttr::Private);
    MORVA_FIELD_AS(xUserIdKey_, "xUserIdKey", FieldAttr::Private);
    MORVA_FIELD_AS(xDeviceIdKey_, "xDeviceIdKey", FieldAttr::Private);
    MORVA_FIELD_AS(xAuthCountKey_, "xAuthCountKey", FieldAttr::Private);
    MORVA_FIELD_AS(xAuthSignatureKey_, "xAuthSignatureKey", FieldAttr::Private);
    MORVA_FIELD_AS(xMaskDataKey_, "xMaskDataKey", FieldAttr::Private);
    MORVA_FIELD_AS(xRequestIdKey_, "xRequestIdKey", FieldAttr::Private);
    MORVA_GETTER(RandomString);
    MORVA_GETTER(AuthCount);
    MORVA_GETTER(RequestId);
    MORVA_METHOD(set_RandomString, MethodAttr::Private).Params("value");
    MORVA_METHOD(set_AuthCount, MethodAttr::Private).Params("value");
    MORVA_METHOD(set_RequestId, MethodAttr::Private).Params("value");
    MORVA_METHOD(OnBeforeSend, MethodAttr::Private | MethodAttr::Virtual);
}

MORVA_BIND(LoginResponse) {
    using namespace managed;
    MORVA_CTOR().Params("response, commonKey, randomString, requestId");
    MORVA_METHOD(StoreSession, MethodAttr::Public | MethodAttr::Static).Params("sessionKey");
    MORVA_GETTER(IsSuccess);
    MORVA_GETTER(SessionKey);
    MORVA_GETTER(IsInvalidResponse);
    MORVA_GETTER(IsSignatureError);
    MORVA_GETTER(ErrorCode);
    MORVA_GETTER(ExpectedAuthCount);
    MORVA_GETTER(IsFailure);
}

}  // namespace Pinwale::Network
