/*
 * Exposes the native crypto code to managed code as the System.Security.Cryptography classes. A
 * typical call checks its managed arguments, views the arrays as byte spans without copying, runs
 * the native operation into a native buffer and copies the result into a new managed array. Native
 * failures arrive as a false or null result with a message and are raised here as managed
 * exceptions. Keys, hashes and IVs are handed out as copies, so changing a returned array does not
 * alter the object. The binding blocks at the end list which members managed code can reach, and
 * RegisterCryptographyClasses adds the classes to the corlib image.
 */
#include "platform/managed/crypto/ManagedCrypto.h"

#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/Rsa.h"
#include "platform/managed/crypto/Symmetric.h"

namespace System::Security::Cryptography {
namespace {

namespace mc = managed::crypto;

// The message is passed as an argument to "%s", so a percent sign in OpenSSL's text is not taken
// as a format directive.
[[noreturn]] void Fail(const std::string& message) { managed::ThrowNew<CryptographicException>("%s", message.c_str()); }

[[noreturn]] void NullArgument(const char* name) {
    managed::Throw(managed::New<ArgumentNullException>(String::New(name)));
}

// Returns a view into the array's own storage, valid only as long as the array is. Null becomes an
// empty view, which Make relies on for a missing IV in ECB mode.
mc::ByteView View(const ByteArray* array) {
    return array ? mc::ByteView(array->begin(), static_cast<size_t>(array->Length())) : mc::ByteView();
}

// Checks (offset, count) against the array as the managed APIs do.
mc::ByteView Range(ByteArray* array, int32_t offset, int32_t count, const char* name) {
    if (!array) NullArgument(name);
    if (offset < 0 || count < 0) managed::ThrowNew<ArgumentOutOfRangeException>("Non-negative number required.");
    // Subtracting avoids the overflow that offset + count could cause, and it is valid because
    // offset is already known not to be negative. With length 10 and offset 8, a count of 3
    // exceeds the 2 bytes left and throws; offset 12 with count 0 also throws, since 0 > -2.
    if (count > array->Length() - offset) {
        managed::ThrowNew<ArgumentException>("Offset and length were out of bounds for the array.");
    }
    return mc::ByteView(array->begin() + offset, static_cast<size_t>(count));
}

ByteArray* ToArray(mc::ByteView bytes) {
    ByteArray* array = ByteArray::New(static_cast<int32_t>(bytes.size()));
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(array->begin(), bytes.data(), bytes.size());
    return array;
}

}  // namespace

// --- digests and HMACs ---

bool HashAlgorithm::Compute(mc::ByteView data, mc::Bytes& out, std::string& error) {
    return mc::ComputeHash(algorithm_, data, out, &error);
}

ByteArray* HashAlgorithm::ComputeHash(ByteArray* buffer) {
    // Checked here as well as in Range, because Length() is called on the array before Range sees
    // it.
    if (!buffer) NullArgument("buffer");
    return ComputeHash(buffer, 0, buffer->Length());
}

ByteArray* HashAlgorithm::ComputeHash(ByteArray* buffer, int32_t offset, int32_t count) {
    mc::ByteView data = Range(buffer, offset, count, "buffer");
    mc::Bytes out;
    std::string error;
    if (!Compute(data, out, error)) Fail(error);
    // Two separate arrays are made: one is kept for the Hash property and the other goes to the
    // caller, who may change it freely.
    hash_ = ToArray(out);
    return ToArray(out);
}

ByteArray* HashAlgorithm::get_Hash() const {
    // hash_ is still null until a ComputeHash call has succeeded.
    if (!hash_) managed::ThrowNew<CryptographicException>("Hash must be finalized before the hash value is retrieved.");
    return ToArray(View(hash_));
}

// The managed property counts bits while the native size counts bytes: SHA256 gives 32 * 8 = 256.
int32_t HashAlgorithm::get_HashSize() const { return static_cast<int32_t>(mc::HashSize(algorithm_) * 8); }

MD5* MD5::Create() { return managed::New<MD5>(); }
SHA1* SHA1::Create() { return managed::New<SHA1>(); }
SHA256* SHA256::Create() { return managed::New<SHA256>(); }

// Going through set_Key gives the constructor the same null check and the same private copy as a
// later key change.
HMAC::HMAC(mc::HashAlgorithm algorithm, ByteArray* key) : HashAlgorithm(algorithm) { set_Key(key); }

ByteArray* HMAC::get_Key() const { return ToArray(View(key_)); }

void HMAC::set_Key(ByteArray* key) {
    if (!key) NullArgument("key");
    key_ = ToArray(View(key));  // a copy, so the caller's array can change without changing the key
}

bool HMAC::Compute(mc::ByteView data, mc::Bytes& out, std::string& error) {
    // Each call sets up a new native MAC from the current key_, so no state carries over between
    // messages and a new key applies from the next computation on.
    return mc::Hmac::Compute(algorithm_, View(key_), data, out, &error);
}

// --- block ciphers ---

CryptoTransform::CryptoTransform(std::unique_ptr<mc::CryptoTransform> transform) : transform_(std::move(transform)) {}
CryptoTransform::~CryptoTransform() = default;

int32_t CryptoTransform::get_InputBlockSize() const {
    // transform_ is null after Dispose, and each member that uses it tests for that first.
    if (!transform_) managed::ThrowNew<ObjectDisposedException>("The transform has been disposed.");
    return static_cast<int32_t>(transform_->BlockBytes());
}

int32_t CryptoTransform::TransformBlock(ByteArray* inputBuffer, int32_t inputOffset, int32_t inputCount,
                                        ByteArray* outputBuffer, int32_t outputOffset) {
    mc::ByteView input = Range(inputBuffer, inputOffset, inputCount, "inputBuffer");
    if (!outputBuffer) NullArgument("outputBuffer");
    if (!transform_) managed::ThrowNew<ObjectDisposedException>("The transform has been disposed.");
    mc::Bytes out;
    std::string error;
    if (!transform_->TransformBlock(input, out, &error)) Fail(error);
    // The check follows the transform because the number of bytes produced is known only then. The
    // subtraction is done in 64 bits so that no offset can overflow it: with a 16-byte output
    // array and offset 8, 16 produced bytes exceed the 8 available and the call throws.
    if (outputOffset < 0 || static_cast<int64_t>(out.size()) > outputBuffer->Length() - int64_t{outputOffset}) {
        managed::ThrowNew<ArgumentException>("The output buffer is too small.");
    }
    if (!out.empty()) std::memcpy(outputBuffer->begin() + outputOffset, out.data(), out.size());
    // When decrypting, this temporary buffer holds plaintext, so it is wiped before its memory is
    // released.
    mc::SecureZero(out.data(), out.size());
    return static_cast<int32_t>(out.size());
}

ByteArray* CryptoTransform::TransformFinalBlock(ByteArray* inputBuffer, int32_t inputOffset, int32_t inputCount) {
    mc::ByteView input = Range(inputBuffer, inputOffset, inputCount, "inputBuffer");
    if (!transform_) managed::ThrowNew<ObjectDisposedException>("The transform has been disposed.");
    mc::Bytes out;
    std::string error;
    if (!transform_->TransformFinalBlock(input, out, &error)) Fail(error);
    // The copy must be made before the wipe below, which clears the bytes it reads from.
    ByteArray* result = ToArray(out);
    mc::SecureZero(out.data(), out.size());
    return result;
}

// Releases the native transform at once. A second call finds a null pointer and does nothing,
// while later transform calls throw ObjectDisposedException.
void CryptoTransform::Dispose() { transform_.reset(); }

SymmetricAlgorithm::SymmetricAlgorithm(std::unique_ptr<mc::SymmetricAlgorithm> algorithm)
    : algorithm_(std::move(algorithm)) {}
SymmetricAlgorithm::~SymmetricAlgorithm() = default;

int32_t SymmetricAlgorithm::get_BlockSize() const { return algorithm_->BlockSize(); }

void SymmetricAlgorithm::set_BlockSize(int32_t bits) {
    std::string error;
    // The native algorithm decides which sizes are allowed; a refused size arrives here as a
    // message and is raised as a CryptographicException.
    if (!algorithm_->SetBlockSize(bits, &error)) Fail(error);
}

int32_t SymmetricAlgorithm::get_KeySize() const { return algorithm_->KeySize(); }

void SymmetricAlgorithm::set_KeySize(int32_t bits) {
    std::string error;
    if (!algorithm_->SetKeySize(bits, &error)) Fail(error);
}

ByteArray* SymmetricAlgorithm::get_Key() {
    const mc::Bytes& key = algorithm_->Key();
    // An empty key is taken as a failure of the random source, so managed code gets an exception
    // instead of a zero-length key. get_IV treats an empty IV in the same way.
    if (key.empty()) Fail("The cryptographic random source failed.");
    return ToArray(key);
}

void SymmetricAlgorithm::set_Key(ByteArray* key) {
    if (!key) NullArgument("value");
    std::string error;
    // SetKey gets a view of the caller's array, and the native algorithm judges whether its length
    // is acceptable.
    if (!algorithm_->SetKey(View(key), &error)) Fail(error);
}

ByteArray* SymmetricAlgorithm::get_IV() {
    const mc::Bytes& iv = algorithm_->IV();
    if (iv.empty()) Fail("The cryptographic random source failed.");
    return ToArray(iv);
}

void SymmetricAlgorithm::set_IV(ByteArray* iv) {
    if (!iv) NullArgument("value");
    std::string error;
    if (!algorithm_->SetIV(View(iv), &error)) Fail(error);
}

CipherMode SymmetricAlgorithm::get_Mode() const {
    // The native and managed enumerations are separate types, so values are mapped by name and not
    // cast. Any native mode other than ECB is reported as CBC.
    return algorithm_->Mode() == mc::CipherMode::ECB ? CipherMode::ECB : CipherMode::CBC;
}

void SymmetricAlgorithm::set_Mode(CipherMode mode) {
    switch (mode) {
        case CipherMode::CBC:
            algorithm_->SetMode(mc::CipherMode::CBC);
            return;
        case CipherMode::ECB:
            algorithm_->SetMode(mc::CipherMode::ECB);
            return;
    }
    // Reached by any value other than CBC and ECB, including integers cast to the enumeration, so
    // the native algorithm is never given a mode it was not mapped to.
    managed::ThrowNew<CryptographicException>("Specified cipher mode is not valid for this algorithm.");
}

PaddingMode SymmetricAlgorithm::get_Padding() const {
    switch (algorithm_->Padding()) {
        case mc::PaddingMode::None:
            return PaddingMode::None;
        case mc::PaddingMode::Zeros:
            return PaddingMode::Zeros;
        case mc::PaddingMode::PKCS7:
            // PKCS7 leaves the switch and shares the final return, which also gives the function a
            // result for a value outside the enumeration.
            break;
    }
    return PaddingMode::PKCS7;
}

void SymmetricAlgorithm::set_Padding(PaddingMode padding) {
    switch (padding) {
        case PaddingMode::None:
            algorithm_->SetPadding(mc::PaddingMode::None);
            return;
        case PaddingMode::PKCS7:
            algorithm_->SetPadding(mc::PaddingMode::PKCS7);
            return;
        case PaddingMode::Zeros:
            algorithm_->SetPadding(mc::PaddingMode::Zeros);
            return;
    }
    // As with the mode, a value without a mapping is refused before it can reach the native
    // algorithm, and the previous padding stays in force.
    managed::ThrowNew<CryptographicException>("Specified padding mode is not valid for this algorithm.");
}

void SymmetricAlgorithm::GenerateKey() {
    if (!algorithm_->GenerateKey()) Fail("The cryptographic random source failed.");
}

void SymmetricAlgorithm::GenerateIV() {
    if (!algorithm_->GenerateIV()) Fail("The cryptographic random source failed.");
}

// Shared by the four creation methods below. With current set, the algorithm's own key and IV are
// used and the key and iv arguments are ignored; otherwise both come from the caller. The flag is
// needed because a null key in the second form is an error and not a request for the stored key.
CryptoTransform* SymmetricAlgorithm::Make(bool encrypt, ByteArray* key, ByteArray* iv, bool current) {
    std::string error;
    std::unique_ptr<mc::CryptoTransform> transform;
    if (current) {
        transform = encrypt ? algorithm_->CreateEncryptor(&error) : algorithm_->CreateDecryptor(&error);
    } else {
        if (!key) NullArgument("rgbKey");
        // ECB does not chain blocks and needs no IV, so null is allowed there and reaches the
        // native call as an empty view. In CBC mode a null IV throws.
        if (!iv && algorithm_->Mode() != mc::CipherMode::ECB) NullArgument("rgbIV");
        transform = encrypt ? algorithm_->CreateEncryptor(View(key), View(iv), &error)
                            : algorithm_->CreateDecryptor(View(key), View(iv), &error);
    }
    if (!transform) Fail(error);
    // Ownership of the native transform moves into the managed object, which releases it in
    // Dispose or when it is destroyed.
    return managed::New<CryptoTransform>(std::move(transform));
}

CryptoTransform* SymmetricAlgorithm::CreateEncryptor() { return Make(true, nullptr, nullptr, true); }
CryptoTransform* SymmetricAlgorithm::CreateDecryptor() { return Make(false, nullptr, nullptr, true); }
CryptoTransform* SymmetricAlgorithm::CreateEncryptor(ByteArray* key, ByteArray* iv) {
    return Make(true, key, iv, false);
}
CryptoTransform* SymmetricAlgorithm::CreateDecryptor(ByteArray* key, ByteArray* iv) {
    return Make(false, key, iv, false);
}

RijndaelManaged::RijndaelManaged()
    : SymmetricAlgorithm(mc::SymmetricAlgorithm::Create(mc::CipherAlgorithm::Rijndael)) {}
AesManaged::AesManaged() : SymmetricAlgorithm(mc::SymmetricAlgorithm::CreateAes()) {}
DESCryptoServiceProvider::DESCryptoServiceProvider()
    : SymmetricAlgorithm(mc::SymmetricAlgorithm::Create(mc::CipherAlgorithm::DES)) {}

// --- RSA ---

RSACryptoServiceProvider::RSACryptoServiceProvider(int32_t dwKeySize) : requestedKeySize_(dwKeySize) {}
RSACryptoServiceProvider::~RSACryptoServiceProvider() = default;

void RSACryptoServiceProvider::FromXmlString(String* xmlString) {
    if (!xmlString) NullArgument("xmlString");
    std::string error;
    auto key = mc::RsaPublicKey::FromXmlString(xmlString->ToUTF8(), &error);
    if (!key) Fail(error);
    // The stored key is replaced only after the new text has been parsed, so malformed XML leaves
    // an earlier key in use.
    key_ = std::move(key);
}

String* RSACryptoServiceProvider::ToXmlString(bool includePrivateParameters) {
    // Only an RsaPublicKey is stored here, so a request for private parameters is refused whether
    // or not a key has been loaded.
    if (includePrivateParameters) Fail("The key holds no private parameters.");
    if (!key_) Fail("No RSA key has been loaded.");
    return String::New(key_->ToXmlString());
}

ByteArray* RSACryptoServiceProvider::Encrypt(ByteArray* rgb, bool fOAEP) {
    if (!rgb) NullArgument("rgb");
    if (!key_) Fail("No RSA key has been loaded: load the peer's public key with FromXmlString first.");
    mc::Bytes out;
    std::string error;
    // fOAEP selects OAEP with SHA-1 when true and PKCS#1 padding when false; the peer must decrypt
    // with the same choice. The native call reports a failure through its message.
    if (!key_->Encrypt(View(rgb), fOAEP ? mc::RsaPadding::OaepSha1 : mc::RsaPadding::Pkcs1, out, &error)) Fail(error);
    return ToArray(out);
}

// Until a key has been loaded, this is the size passed to the constructor; afterwards it is the
// real size of the loaded key, which may differ.
int32_t RSACryptoServiceProvider::get_KeySize() const { return key_ ? key_->KeySize() : requestedKeySize_; }

// --- random source ---

RandomNumberGenerator* RandomNumberGenerator::Create() { return managed::New<RNGCryptoServiceProvider>(); }

// Overwrites the whole array in place. An empty array succeeds without asking for any random
// bytes.
void RandomNumberGenerator::GetBytes(ByteArray* data) {
    if (!data) NullArgument("data");
    if (!mc::FillRandom(std::span<uint8_t>(data->begin(), static_cast<size_t>(data->Length())))) {
        Fail("The cryptographic random source failed.");
    }
}

void RandomNumberGenerator::GetNonZeroBytes(ByteArray* data) {
    // This call also rejects a null array, so it has to come before the loop that dereferences
    // data.
    GetBytes(data);
    for (uint8_t& b : *data) {
        // Only zero bytes are drawn again, one at a time, until they are nonzero. Replacing them
        // with a fixed value would make that value more likely than the others; drawing again
        // keeps 1 to 255 equally likely.
        while (b == 0) {
            if (!mc::FillRandom(std::span<uint8_t>(&b, 1))) Fail("The cryptographic random source failed.");
        }
    }
}

bool CryptographicOperations::FixedTimeEquals(ByteArray* left, ByteArray* right) {
    // A null argument gives false, even when both are null, so two missing values do not pass as a
    // match.
    return left && right && mc::FixedTimeEquals(View(left), View(right));
}

bool CryptographicOperations::FixedTimeEquals(String* left, String* right) {
    if (!left || !right) return false;
    auto bytes = [](String* s) {
        // Compares the UTF-16 code units as raw bytes, two per character, so the match is exact:
        // "AB" and "ab" differ. Strings of different length are unequal at once.
        return mc::ByteView(reinterpret_cast<const uint8_t*>(s->Chars()), static_cast<size_t>(s->Length()) * 2);
    };
    return mc::FixedTimeEquals(bytes(left), bytes(right));
}

}  // namespace System::Security::Cryptography

namespace System::Security::Cryptography {
using managed::kAbstractClass;
using managed::kSealedClass;

MORVA_BIND(HashAlgorithm) {
    b.ClassFlags(kAbstractClass);
    // ComputeHash has two overloads, so the signature must be spelled out to choose one; this
    // binds the form that takes a whole array.
    MORVA_OVERLOAD(ComputeHash, (ByteArray * (ByteArray*)));
    MORVA_GETTER(Hash);
    MORVA_GETTER(HashSize);
}
MORVA_BIND(MD5) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Create);
}
MORVA_BIND(SHA1) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Create);
}
MORVA_BIND(SHA256) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Create);
}
MORVA_BIND(HMAC) {
    b.ClassFlags(kAbstractClass);
    // Key is bound here once, and the HMAC classes below set nothing but their class flags.
    MORVA_PROPERTY(Key);
}
MORVA_BIND(HMACMD5) { b.ClassFlags(kSealedClass); }
MORVA_BIND(HMACRIPEMD160) { b.ClassFlags(kSealedClass); }
MORVA_BIND(HMACSHA1) { b.ClassFlags(kSealedClass); }
MORVA_BIND(HMACSHA256) { b.ClassFlags(kSealedClass); }
MORVA_BIND(HMACSHA384) { b.ClassFlags(kSealedClass); }
MORVA_BIND(HMACSHA512) { b.ClassFlags(kSealedClass); }

MORVA_BIND(CryptoTransform) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(TransformBlock);
    MORVA_METHOD(TransformFinalBlock);
    MORVA_METHOD(Dispose);
    MORVA_GETTER(InputBlockSize);
    MORVA_GETTER(OutputBlockSize);
}
MORVA_BIND(SymmetricAlgorithm) {
    b.ClassFlags(kAbstractClass);
    MORVA_PROPERTY(BlockSize);
    MORVA_PROPERTY(KeySize);
    MORVA_PROPERTY(Key);
    MORVA_PROPERTY(IV);
    MORVA_METHOD(GenerateKey);
    MORVA_METHOD(GenerateIV);
    // For both creation methods, the signature selects the overload that takes a key and an IV.
    MORVA_OVERLOAD(CreateEncryptor, (CryptoTransform * (ByteArray*, ByteArray*)));
    MORVA_OVERLOAD(CreateDecryptor, (CryptoTransform * (ByteArray*, ByteArray*)));
}
MORVA_BIND(RijndaelManaged) { b.ClassFlags(kSealedClass); }
MORVA_BIND(AesManaged) { b.ClassFlags(kSealedClass); }
MORVA_BIND(DESCryptoServiceProvider) { b.ClassFlags(kSealedClass); }

MORVA_BIND(RSACryptoServiceProvider) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(FromXmlString);
    MORVA_METHOD(ToXmlString);
    MORVA_METHOD(Encrypt);
    MORVA_GETTER(KeySize);
}
MORVA_BIND(RandomNumberGenerator) {
    // Marked abstract, so managed code gets an instance through Create, which returns an
    // RNGCryptoServiceProvider.
    b.ClassFlags(kAbstractClass);
    MORVA_METHOD(Create);
    MORVA_METHOD(GetBytes);
    MORVA_METHOD(GetNonZeroBytes);
}
MORVA_BIND(RNGCryptoServiceProvider) { b.ClassFlags(kSealedClass); }

namespace {
using CryptographyClasses =
    managed::ClassList<CryptographicException, HashAlgorithm, MD5, SHA1, SHA256, HMAC, HMACMD5, HMACRIPEMD160, HMACSHA1,
                       HMACSHA256, HMACSHA384, HMACSHA512, CryptoTransform, SymmetricAlgorithm, RijndaelManaged,
                       AesManaged, DESCryptoServiceProvider, RSACryptoServiceProvider, RandomNumberGenerator,
                       RNGCryptoServiceProvider>;
}  // namespace
}  // namespace System::Security::Cryptography

namespace managed {
// Registers the classes named in the CryptographyClasses list, so a newly bound class has to be
// added to that list as well as given its own MORVA_BIND block.
void RegisterCryptographyClasses() { System::Security::Cryptography::CryptographyClasses::Register(GetCorlibImage()); }
}  // namespace managed
