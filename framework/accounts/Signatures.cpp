/*
 * Builds the signatures of the account scheme and the RSA-encrypted mask data, each wrapped in a
 * small value object. A signature's Create takes the key's bytes and hands its parts in a fixed
 * order to SignedValue, which goes through HashHmacSupport to the HMAC factory set in Config.
 * MaskData::Create goes through RsaEncryptSupport instead, with key size and padding from Config.
 * Nothing is stored here: keys, counter and request id come from the caller.
 */
#include "framework/accounts/Signatures.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/AccountsConfig.h"
#include "framework/core/security/Hmac.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/crypto/ManagedCrypto.h"

namespace Pinwale::Accounts {
namespace {
using System::Security::Cryptography::CryptographicOperations;

// A missing key, counter or request id is a missing object, as dereferencing it would be.
template <class T>
T* Required(T* value) {
    if (value == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return value;
}

// Null counts as empty text, so a missing body or url is still signed; Utf8Of below raises for
// null instead.
std::string TextOf(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string(); }

// The header value: Base64 of the ASCII digits of the keyed digest of the parts joined by "-".
System::String* SignedValue(ByteArray* key, std::initializer_list<System::String*> parts) {
    std::string text;
    // The flag, not a test for empty text, decides on the dash, so an empty first part keeps its
    // place: null, "7", "{}" give "-7-{}", and "42", "7", null give "42-7-".
    bool first = true;
    for (System::String* part : parts) {
        if (!first) text.push_back('-');
        first = false;
        text += TextOf(part);
    }
    // Encodes the digest's text, not its raw bytes: the 40 hexadecimal digits of an HMAC-SHA1
    // become 56 Base64 characters, where its 20 raw bytes would give 28.
    const std::string hex = TextOf(HashHmacSupport::HashHmac(nullptr, key, System::String::New(text)));
    return System::String::New(
        managed::corlib::Base64::ToBase64Ascii(reinterpret_cast<const uint8_t*>(hex.data()), hex.size()));
}

// False as soon as one side is null, even null against null, so a missing signature matches
// nothing. A fixed-time comparison does not reveal by its duration how many leading characters
// agree.
bool SameSignatureText(System::String* a, System::String* b) {
    return a != nullptr && b != nullptr && CryptographicOperations::FixedTimeEquals(a, b);
}
// Equal texts give equal hashes, as Equals requires; null gives 0.
int32_t SignatureHash(System::String* value) { return value != nullptr ? value->GetHashCode() : 0; }

ByteArray* Utf8Of(System::String* text) {
    // "s" is the parameter name .NET's own Encoding.GetBytes reports for a null string.
    if (text == nullptr)
        managed::corlib::ThrowManaged(managed::corlib::ArgumentNullError("Value cannot be null.", "s"));
    return managed::corlib::Managed::GetBytes(managed::corlib::Encoding::UTF8(), text);
}
}  // namespace

// --- HashHmacSupport -------------------------------------------------------------------------------

System::String* HashHmacSupport::HashHmac(IHashHmacSupport* self, ByteArray* key, System::String* data) {
    // The byte array selects the overload below, so this does not call itself.
    return HashHmac(self, key, Utf8Of(data));
}

// The interface argument has no effect on the result, so SignedValue can pass null. The factory is
// read at each call: a change in Config applies from the next signature on.
System::String* HashHmacSupport::HashHmac(IHashHmacSupport*, ByteArray* key, ByteArray* data) {
    return Pinwale::Hmac::Hash(Config::get_HmacFactory(), key, data);
}

// --- AuthRequestSignature --------------------------------------------------------------------------

AuthRequestSignature* AuthRequestSignature::Create(CommonKey* commonKey, int32_t userId, AuthCount* authCount,
                                                   System::String* requestBody) {
    // As the id becomes decimal text, user 42 and the identity "42" sign alike.
    return CreateCore(commonKey, System::String::New(std::to_string(userId)), authCount, requestBody);
}

AuthRequestSignature* AuthRequestSignature::Create(CommonKey* commonKey, System::String* deviceId, AuthCount* authCount,
                                                   System::String* requestBody) {
    return CreateCore(commonKey, deviceId, authCount, requestBody);
}

// Signs identity, counter and body under the common key: user 42, counter 7 and body "{}" give the
// text "42-7-{}". The counter is used as passed in, neither incremented nor stored; advancing it
// is up to the caller.
AuthRequestSignature* AuthRequestSignature::CreateCore(CommonKey* commonKey, System::String* identity,
                                                       AuthCount* authCount, System::String* requestBody) {
    // The key comes first: a null common key, or one that is not Base64, raises before the counter
    // is looked at.
    ByteArray* key = Required(commonKey)->ToBytes();
    return managed::New<AuthRequestSignature>(
        SignedValue(key, {identity, Required(authCount)->ToString(), requestBody}));
}

bool AuthRequestSignature::Equals(AuthRequestSignature* that) {
    return that != nullptr && SameSignatureText(value_, that->value_);
}
// The cast yields null for null and for an object of another class. Its type selects the overload
// above; passing `other` on unchanged would recurse without end.
bool AuthRequestSignature::Equals(System::Object* other) { return Equals(dynamic_cast<AuthRequestSignature*>(other)); }
int32_t AuthRequestSignature::GetHashCode() { return SignatureHash(value_); }

// --- RequestSignature ------------------------------------------------------------------------------

RequestSignature* RequestSignature::Create(SessionKey* sessionKey, System::String* url, RequestId* requestId,
                                           System::String* requestBody) {
    // SessionKey::Resolve gives none before the first login of the run; signing with that raises
    // NullReferenceException here.
    ByteArray* key = Required(sessionKey)->ToBytes();
    // The request id stands between url and body, so two requests with the same url and body still
    // sign different texts when their ids differ.
    return managed::New<RequestSignature>(SignedValue(key, {url, Required(requestId)->ToString(), requestBody}));
}

bool RequestSignature::Equals(RequestSignature* that) {
    return that != nullptr && SameSignatureText(value_, that->value_);
}
bool RequestSignature::Equals(System::Object* other) { return Equals(dynamic_cast<RequestSignature*>(other)); }
int32_t RequestSignature::GetHashCode() { return SignatureHash(value_); }

// --- ResponseSignature -----------------------------------------------------------------------------

void ResponseSignature::Ctor() { value_ = System::String::Empty(); }
void ResponseSignature::Ctor(System::String* value) { value_ = value; }

// Builds the signature expected for an answer, over the request id and the response text, without
// the url. Since the id takes part, the signature of an answer to another request does not match.
ResponseSignature* ResponseSignature::Create(SessionKey* sessionKey, RequestId* requestId,
                                             System::String* responseText) {
    ByteArray* key = Required(sessionKey)->ToBytes();
    return managed::New<ResponseSignature>(SignedValue(key, {Required(requestId)->ToString(), responseText}));
}

// Takes the received signature as plain text, with no need to wrap it first; null gives false.
bool ResponseSignature::Equals(System::String* xSignature) { return SameSignatureText(value_, xSignature); }
bool ResponseSignature::Equals(ResponseSignature* that) { return that != nullptr && Equals(that->value_); }
bool ResponseSignature::Equals(System::Object* other) {
    // Text is tried first, so a plain string can equal a ResponseSignature; the other two
    // signature classes accept only their own type.
    if (auto* text = dynamic_cast<System::String*>(other)) return Equals(text);
    return Equals(dynamic_cast<ResponseSignature*>(other));
}
// The same hash as the text's own, which fits the equality with plain strings above.
int32_t ResponseSignature::GetHashCode() { return SignatureHash(value_); }

// --- RsaEncryptSupport -----------------------------------------------------------------------------

ByteArray* RsaEncryptSupport::RsaEncrypt(IRsaEncryptSupport*, System::String* publicKey, ByteArray* rawData) {
    auto* rsa = managed::New<System::Security::Cryptography::RSACryptoServiceProvider>(Config::get_RsaKeySize());
    ByteArray* encrypted = nullptr;
    // Holds a managed error back until the provider is cleared; thrown straight on, it would skip
    // Clear. The key has to be loaded before Encrypt, so both calls share the block.
    System::Exception* error = managed::CatchManaged([&] {
        rsa->FromXmlString(publicKey);
        // The padding limits the input: a 1024-bit key gives 128 bytes of output and takes at most
        // 117 bytes of raw data with PKCS #1 v1.5 padding, or 86 with OAEP over SHA-1.
        encrypted = rsa->Encrypt(rawData, Config::get_UseRsaOaepPadding());
    });
    rsa->Clear();  // also when loading or encrypting failed
    if (error != nullptr) managed::Throw(error);
    return encrypted;
}

// Null text raises ArgumentNullException before a provider is created. The size limit counts the
// UTF-8 bytes of the text, not its characters.
ByteArray* RsaEncryptSupport::RsaEncrypt(IRsaEncryptSupport* self, System::String* publicKey,
                                         System::String* rawString) {
    return RsaEncrypt(self, publicKey, Utf8Of(rawString));
}

// The result does not depend on the trailing number, here and in the other overloads that take
// one: the key size still comes from Config.
ByteArray* RsaEncryptSupport::RsaEncrypt(IRsaEncryptSupport* self, System::String* publicKey, ByteArray* rawData,
                                         int32_t) {
    return RsaEncrypt(self, publicKey, rawData);
}

ByteArray* RsaEncryptSupport::RsaEncrypt(IRsaEncryptSupport* self, System::String* publicKey, System::String* rawString,
                                         int32_t) {
    return RsaEncrypt(self, publicKey, rawString);
}

// The 128 bytes from a 1024-bit key become 172 Base64 characters.
System::String* RsaEncryptSupport::RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                            ByteArray* rawData) {
    return managed::corlib::Managed::ToBase64String(RsaEncrypt(self, publicKey, rawData));
}

System::String* RsaEncryptSupport::RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                            System::String* rawString) {
    return managed::corlib::Managed::ToBase64String(RsaEncrypt(self, publicKey, rawString));
}

System::String* RsaEncryptSupport::RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                            ByteArray* rawData, int32_t) {
    return RsaEncryptedBase64String(self, publicKey, rawData);
}

System::String* RsaEncryptSupport::RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                            System::String* rawString, int32_t) {
    return RsaEncryptedBase64String(self, publicKey, rawString);
}

// --- MaskData --------------------------------------------------------------------------------------

MaskData* MaskData::Create(System::String* publicKey, RandomString* randomString) {
    // The caller must keep this RandomString: CommonKey::Create and SessionKey::Create need the
    // same one to unmask the server's answer. A null one raises NullReferenceException, null text
    // in the overload below ArgumentNullException.
    return managed::New<MaskData>(
        RsaEncryptSupport::RsaEncryptedBase64String(nullptr, publicKey, Required(randomString)->ToBytes()));
}

MaskData* MaskData::Create(System::String* publicKey, System::String* rawString) {
    return managed::New<MaskData>(RsaEncryptSupport::RsaEncryptedBase64String(nullptr, publicKey, rawString));
}

// Compares the encrypted texts. RSA encryption padding is random, so two results for the same key
// and input normally differ and do not compare equal.
bool MaskData::Equals(MaskData* that) { return that != nullptr && System::String::Equals(value_, that->value_); }
bool MaskData::Equals(System::Object* other) { return Equals(dynamic_cast<MaskData*>(other)); }
int32_t MaskData::GetHashCode() { return SignatureHash(value_); }

// --- bindings --------------------------------------------------------------------------------------

namespace {
constexpr uint32_t kSignaturesStatic = managed::MethodAttr::Public | managed::MethodAttr::Static;
}  // namespace

// Both interfaces are bound without members; the work is done by the static functions of
// HashHmacSupport and RsaEncryptSupport.
MORVA_BIND(IHashHmacSupport) {}
MORVA_BIND(IRsaEncryptSupport) {}

MORVA_BIND(AuthRequestSignature) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    b.Interface<IHashHmacSupport>();
    // InitOnly is C#'s readonly: managed code sees "value" as fixed after construction.
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    // The name alone does not tell the two Create overloads apart, so each is bound by its full
    // signature, with the parameter names in the same order.
    MORVA_OVERLOAD(Create, (AuthRequestSignature * (CommonKey*, int32_t, AuthCount*, System::String*)),
                   kSignaturesStatic)
        .Params("commonKey, userId, authCount, requestBody");
    MORVA_OVERLOAD(Create, (AuthRequestSignature * (CommonKey*, System::String*, AuthCount*, System::String*)),
                   kSignaturesStatic)
        .Params("commonKey, deviceId, authCount, requestBody");
    MORVA_METHOD(CreateCore, MethodAttr::Private | MethodAttr::Static)
        .Params("commonKey, identity, authCount, requestBody");
    MORVA_OVERLOAD(Equals, (bool(AuthRequestSignature*))).Params("that");
    // Only this overload is virtual, as it overrides System.Object's Equals; the typed one is an
    // addition.
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(RequestSignature) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    b.Interface<IHashHmacSupport>();
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(Create, kSignaturesStatic).Params("sessionKey, url, requestId, requestBody");
    MORVA_OVERLOAD(Equals, (bool(RequestSignature*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(ResponseSignature) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    b.Interface<IHashHmacSupport>();
    // ".ctor" is the .NET name of an instance constructor; both Ctor overloads go under it, told
    // apart by signature.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void()), kConstructorFlags);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(System::String*)), kConstructorFlags).Params("value");
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(Create, kSignaturesStatic).Params("sessionKey, requestId, responseText");
    MORVA_OVERLOAD(Equals, (bool(System::String*))).Params("xSignature");
    MORVA_OVERLOAD(Equals, (bool(ResponseSignature*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(MaskData) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    b.Interface<IRsaEncryptSupport>();
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_OVERLOAD(Create, (MaskData * (System::String*, RandomString*)), kSignaturesStatic)
        .Params("publicKey, randomString");
    MORVA_OVERLOAD(Create, (MaskData * (System::String*, System::String*)), kSignaturesStatic)
        .Params("publicKey, rawString");
    MORVA_OVERLOAD(Equals, (bool(MaskData*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

}  // namespace Pinwale::Accounts
