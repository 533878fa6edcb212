/*
 * Signs outgoing game requests and checks the signature on their answers, both with the stored
 * session key. The constructors funnel into one full form that fixes the identity, the header
 * names and a new request id. Just before sending, OnBeforeSend signs the URI text, that id and
 * the body, and writes the headers. The caller then passes the response and the same request id to
 * SignatureResponse, whose constructor runs Read once and keeps the verdict in its flags. A
 * session key must therefore exist before the request is sent.
 */
#include "framework/network/SignatureRequest.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/Signatures.h"
#include "framework/core/logging/Logger.h"
#include "framework/network/AnswerHeaders.h"
#include "framework/network/HTTPResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Pinwale::Network {
namespace {
namespace Sig = Pinwale::Accounts;

// Makes a managed string from a C text; despite the name, it signs nothing.
System::String* SignedText(const char* text) { return System::String::New(text); }
ILogger* SignatureLogger() { return Pinwale::Logger::Get<SignatureResponse>(); }
}  // namespace

// --- SignatureRequest ------------------------------------------------------------------------------

void SignatureRequest::Ctor(System::String* url, int32_t userId) {
    // Fills in the default header names and passes on to the five-argument form.
    Ctor(url, userId, SignedText(DefaultXUserIdKey), SignedText(DefaultXRequestSignatureKey),
         SignedText(DefaultXRequestIdKey));
}

void SignatureRequest::Ctor(System::String* url, int32_t userId, System::String* xUserIdKey,
                            System::String* xRequestSignatureKey, System::String* xRequestIdKey) {
    // Wrapping the number marks it as present, so even user id 0 passes the identity check. The
    // device header name is stored but stays unused, because OnBeforeSend picks the user id.
    Ctor(url, OptionalUserId(userId), nullptr, xUserIdKey, SignedText(DefaultXDeviceIdKey), xRequestSignatureKey,
         xRequestIdKey);
}

void SignatureRequest::Ctor(System::String* url, System::String* deviceId) {
    Ctor(url, deviceId, SignedText(DefaultXDeviceIdKey), SignedText(DefaultXRequestSignatureKey),
         SignedText(DefaultXRequestIdKey));
}

void SignatureRequest::Ctor(System::String* url, System::String* deviceId, System::String* xDeviceIdKey,
                            System::String* xRequestSignatureKey, System::String* xRequestIdKey) {
    // The empty user id leaves the device id as the sole identity, so a null or empty deviceId
    // ends in the ArgumentException of the full form.
    Ctor(url, OptionalUserId(), deviceId, SignedText(DefaultXUserIdKey), xDeviceIdKey, xRequestSignatureKey,
         xRequestIdKey);
}

void SignatureRequest::Ctor(System::String* url, OptionalUserId userId, System::String* deviceId,
                            System::String* xUserIdKey, System::String* xDeviceIdKey,
                            System::String* xRequestSignatureKey, System::String* xRequestIdKey) {
    // The base is set up first, since the request id below is stored among its attributes.
    HTTPRequest::Ctor(url, HTTPMethod::Post, HTTPRequestType::Text);
    // Tests presence, not value. Both identities may be given; the user id then wins when the
    // headers are written.
    if (!userId.hasValue && System::String::IsNullOrEmpty(deviceId))
        managed::ThrowNew<System::ArgumentException>("%s", LoginRequest::MissingIdentityMessage);
    // Made once per constructed request, not per send: sending the same object again signs with
    // the same id unless set_RequestId replaces it.
    set_RequestId(managed::New<Sig::RequestId>());
    userId_ = userId.GetValueOrDefault();
    // Kept beside the number because 0 alone couldn't tell a user id of 0 from none.
    hasUserId_ = userId.hasValue;
    deviceId_ = deviceId;
    xUserIdKey_ = xUserIdKey;
    xDeviceIdKey_ = xDeviceIdKey;
    xRequestSignatureKey_ = xRequestSignatureKey;
    xRequestIdKey_ = xRequestIdKey;
}

void SignatureRequest::CtorBoxedUserId(System::String* url, System::Object* userId, System::String* deviceId,
                                       System::String* xUserIdKey, System::String* xDeviceIdKey,
                                       System::String* xRequestSignatureKey, System::String* xRequestIdKey) {
    // A non-null object must be a boxed Int32, as it is unboxed without a conversion.
    const OptionalUserId id = userId != nullptr ? OptionalUserId(managed::Unbox<int32_t>(userId)) : OptionalUserId();
    Ctor(url, id, deviceId, xUserIdKey, xDeviceIdKey, xRequestSignatureKey, xRequestIdKey);
}

// The id lives in the request's attributes under RequestIdAttributeKey, not in a field, so code
// that holds a plain HTTPRequest can reach it by that key.
Sig::RequestId* SignatureRequest::get_RequestId() {
    return GetAttribute<Sig::RequestId*>(SignedText(RequestIdAttributeKey));
}
void SignatureRequest::set_RequestId(Sig::RequestId* value) {
    SetAttribute<Sig::RequestId*>(SignedText(RequestIdAttributeKey), value);
}

void SignatureRequest::OnBeforeSend() {
    // Comes before any header is written, so a refused request is left without a partial set of
    // signing headers.
    if (!Sig::SessionKey::Exists()) managed::ThrowNew<System::InvalidOperationException>("%s", SessionKeyNotSetMessage);
    // The signature covers the body, URI and request id as they are now; changing one of them
    // afterwards makes the signature no longer match what is sent.
    System::String* body = GetRequestBody();
    Sig::RequestId* requestId = get_RequestId();
    Sig::RequestSignature* signature =
        Sig::RequestSignature::Create(Sig::SessionKey::Resolve(), UriText(get_Uri()), requestId, body);
    SetHeader(xRequestIdKey_, requestId->ToString());
    SetHeader(xRequestSignatureKey_, signature->ToString());
    // Exactly one identity header is written here: user id 42 goes out as "42" under xUserIdKey_,
    // and a device id given alongside it is left out.
    if (hasUserId_) {
        SetHeader(xUserIdKey_, System::String::New(std::to_string(userId_)));
    } else {
        SetHeader(xDeviceIdKey_, deviceId_);
    }
    HTTPRequest::OnBeforeSend();
}

// --- SignatureResponse -----------------------------------------------------------------------------

void SignatureResponse::Ctor(HTTPResponse* response, Sig::RequestId* requestId) {
    // Thrown before Read touches the response, so managed callers get the usual exception for a
    // null reference.
    if (response == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    // The one place that sets success; IsFailure is its negation.
    isSuccess_ = Read(response, requestId);
}

// Returns true when every check passes. On false the flags tell why: invalid for an unreadable
// error code or a missing signature, signature error for a mismatch, and neither for the other
// refusals.
bool SignatureResponse::Read(HTTPResponse* response, Sig::RequestId* requestId) {
    ILogger* logger = SignatureLogger();
    // Also fills errorCode_, which is how a caller learns the reason when neither flag is set.
    switch (ReadAnswerRefusal(logger, response, errorCode_)) {
        case AnswerRefusal::None:
            break;
        case AnswerRefusal::BadErrorCode:
            isInvalidResponse_ = true;
            return false;
        default:
            return false;
    }
    // This header name is fixed, unlike the request's, which its constructors can change.
    System::String* signature = PresentHeader(response, XResponseSignatureKey);
    if (signature == nullptr) {
        logger->Error(SignedText("ResponseSignature required"));
        isInvalidResponse_ = true;
        return false;
    }
    // The request id is part of the signed input, so it must be the one the request was sent with;
    // a correctly signed answer to another request doesn't match. The body goes in as the
    // response's text, unparsed.
    Sig::ResponseSignature* expected =
        Sig::ResponseSignature::Create(Sig::SessionKey::Resolve(), requestId, response->get_Text());
    if (!expected->Equals(signature)) {
        logger->Error(SignedText("Response signature was not same"));
        isSignatureError_ = true;
        return false;
    }
    return true;
}

// --- bindings --------------------------------------------------------------------------------------

MORVA_BIND(SignatureRequest) {
    using namespace managed;
    using S = System::String;
    // The overloads share the managed name ".ctor" and are told apart by their parameter types, so
    // a changed C++ signature has to be changed here too.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, int32_t)), kConstructorFlags).Params("url, userId");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, int32_t, S*, S*, S*)), kConstructorFlags)
        .Params("url, userId, xUserIdKey, xRequestSignatureKey, xRequestIdKey");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, S*)), kConstructorFlags).Params("url, deviceId");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(S*, S*, S*, S*, S*)), kConstructorFlags)
        .Params("url, deviceId, xDeviceIdKey, xRequestSignatureKey, xRequestIdKey");
    // Stands in for the OptionalUserId form, which isn't bound itself; managed code passes a boxed
    // number or null.
    MORVA_METHOD_AS(CtorBoxedUserId, ".ctor", kConstructorFlags)
        .Params("url, userId, deviceId, xUserIdKey, xDeviceIdKey, xRequestSignatureKey, xRequestIdKey");
    // The five object references are bound as fields; the plain values userId_ and hasUserId_ are
    // not.
    MORVA_FIELD_AS(deviceId_, "deviceId", FieldAttr::Private);
    MORVA_FIELD_AS(xUserIdKey_, "xUserIdKey", FieldAttr::Private);
    MORVA_FIELD_AS(xDeviceIdKey_, "xDeviceIdKey", FieldAttr::Private);
    MORVA_FIELD_AS(xRequestSignatureKey_, "xRequestSignatureKey", FieldAttr::Private);
    MORVA_FIELD_AS(xRequestIdKey_, "xRequestIdKey", FieldAttr::Private);
    MORVA_PROPERTY(RequestId);
    // Shown to managed code as private, although it is protected in C++.
    MORVA_METHOD(OnBeforeSend, MethodAttr::Private | MethodAttr::Virtual);
}

MORVA_BIND(SignatureResponse) {
    using namespace managed;
    MORVA_CTOR().Params("response, requestId");
    // Bound as getters without setters, so managed code reads the verdict but can't change it
    // through these properties.
    MORVA_GETTER(IsSuccess);
    MORVA_GETTER(IsFailure);
    MORVA_GETTER(IsInvalidResponse);
    MORVA_GETTER(IsSignatureError);
    MORVA_GETTER(ErrorCode);
}

}  // namespace Pinwale::Network
