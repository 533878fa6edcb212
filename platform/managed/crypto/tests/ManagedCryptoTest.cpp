// The managed cryptography classes over byte arrays: the settings the game's ciphers use, argument and
// key checks raised as managed exceptions, and RSA under an XML key.
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstring>

#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "platform/managed/crypto/Rsa.h"
#include "platform/managed/crypto/tests/TestBytes.h"

namespace {

using namespace System::Security::Cryptography;
namespace mc = managed::crypto;

// Drives the managed cipher, hash, HMAC, RSA and random classes the way managed callers do, with
// ByteArray and String pointers in and out. Small helpers turn native bytes or text into managed
// arrays and back, so results can be compared by content and not by pointer. Refusals are checked
// by running a lambda and comparing the class of the managed exception it raises. Each test needs
// the managed runtime, which the fixture starts before the test body. RSA output is checked by
// decrypting it directly with OpenSSL, which alone holds the private key.
ByteArray* Array(const mc::Bytes& bytes) {
    ByteArray* a = ByteArray::New(static_cast<int32_t>(bytes.size()));
    // An empty vector may return a null data pointer, which memcpy does not accept even for a
    // length of zero.
    if (!bytes.empty()) std::memcpy(a->begin(), bytes.data(), bytes.size());
    return a;
}

// A literal arrives without its terminating zero, so Array("abc") has 3 bytes and Array("") is an
// empty array, not a null one.
ByteArray* Array(std::string_view text) { return Array(mc::Bytes(text.begin(), text.end())); }

// Copies the contents, so a later change to the managed array does not affect the result. The
// array must not be null. Because this function takes the name Bytes, the vector type is written
// mc::Bytes in this file.
mc::Bytes Bytes(const ByteArray* a) { return mc::Bytes(a->begin(), a->end()); }

// True only if fn raises a managed exception whose class is exactly E. A derived class does not
// count, so a test must name the precise class. No exception gives false, and a C++ exception of
// another type passes through to the test framework.
template <class E, class F>
bool Raises(F&& fn) {
    try {
        fn();
    } catch (const managed::ManagedException& e) {
        return e.Get() && e.Get()->GetClass() == managed::ClassOf<E>();
    }
    return false;
}

class ManagedCrypto : public ::testing::Test {
  protected:
    // Runs before each test, so Initialize has to succeed on repeated calls too. If the assertion
    // fails, the test body is not run.
    void SetUp() override { ASSERT_TRUE(managed::Initialize()); }
};

TEST_F(ManagedCrypto, DigestsAndHmacsOverByteArrays) {
    EXPECT_EQ(mc::ToHexLower(Bytes(MD5::Create()->ComputeHash(Array("abc")))), "900150983cd24fb0d6963f7d28e17f72");
    auto* sha = SHA1::Create();
    // Offset 1 and count 3 select "abc" from "xabcx", so the digest is the one for "abc" alone.
    EXPECT_EQ(mc::ToHexLower(Bytes(sha->ComputeHash(Array("xabcx"), 1, 3))),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Counted in bits, whereas the stored hash on the next line is an array of 160 / 8 = 20 bytes.
    EXPECT_EQ(sha->get_HashSize(), 160);
    EXPECT_EQ(sha->get_Hash()->Length(), 20);
    // The range ends at 2 + 2 = 4, past the 3 bytes of the array. This raises ArgumentException
    // itself, while a null array raises ArgumentNullException.
    EXPECT_TRUE(Raises<System::ArgumentException>([&] { sha->ComputeHash(Array("abc"), 2, 2); }));
    EXPECT_TRUE(Raises<System::ArgumentNullException>([&] { sha->ComputeHash(nullptr); }));

    ByteArray* key = Array("Jefe");
    auto* hmac = managed::New<HMACSHA1>(key);
    (*key)[0] = 'X';  // the HMAC keeps its own copy
    EXPECT_EQ(mc::ToHexLower(Bytes(hmac->ComputeHash(Array("what do ya want for nothing?")))),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    // An empty key is accepted, unlike a null one. A SHA-512 MAC has 64 bytes, hence 128 hex
    // digits.
    EXPECT_EQ(mc::ToHexLower(Bytes(managed::New<HMACSHA512>(Array(""))->ComputeHash(Array("")))).size(), 128u);
    EXPECT_EQ(managed::New<HMACRIPEMD160>(Array("k"))->get_HashSize(), 160);
}

TEST_F(ManagedCrypto, HmacWithoutAKeyIsRefused) {
    EXPECT_TRUE(Raises<System::ArgumentNullException>([] { managed::New<HMACSHA1>(nullptr); }));
    EXPECT_TRUE(Raises<System::ArgumentNullException>([] { managed::New<HMACMD5>(nullptr); }));
    auto* hmac = managed::New<HMACSHA256>(Array("k"));
    // The setter applies the same rule as the constructor, so an object that already has a key
    // cannot lose it this way.
    EXPECT_TRUE(Raises<System::ArgumentNullException>([&] { hmac->set_Key(nullptr); }));
}

// The asset and master-database cipher: 256-bit block and key, ECB, no padding, a text key.
TEST_F(ManagedCrypto, WideBlockRijndaelForWholeFiles) {
    auto* rj = managed::New<RijndaelManaged>();
    rj->set_BlockSize(256);
    rj->set_KeySize(256);
    rj->set_Mode(CipherMode::ECB);
    rj->set_Padding(PaddingMode::None);
    // The 32 characters are used directly as 32 key bytes, which is 256 bits. Read as hex they
    // would give only 16.
    ByteArray* key = Array("0123456789abcdef0123456789abcdef");
    mc::Bytes plain = mc::RandomBytes(32 * 40);
    // ECB does not chain blocks, so a null IV is accepted. The input is 40 whole blocks of 32
    // bytes, and without padding the output has the same 1280 bytes.
    ByteArray* cipher = rj->CreateEncryptor(key, nullptr)->TransformFinalBlock(Array(plain), 0, 32 * 40);
    ASSERT_EQ(cipher->Length(), 32 * 40);
    ByteArray* back = rj->CreateDecryptor(key, nullptr)->TransformFinalBlock(cipher, 0, cipher->Length());
    EXPECT_EQ(Bytes(back), plain);
    // 33 bytes is one block and one byte over, which cannot be decrypted as whole blocks.
    EXPECT_TRUE(Raises<CryptographicException>(
        [&] { rj->CreateDecryptor(key, nullptr)->TransformFinalBlock(Array(mc::Bytes(33)), 0, 33); }));
    EXPECT_TRUE(Raises<CryptographicException>([&] { rj->CreateDecryptor(Array("short"), nullptr); }));
    EXPECT_TRUE(Raises<CryptographicException>([&] { rj->set_BlockSize(100); }));
}

// The session-key cipher: AES-256, CBC, PKCS #7, a fresh random IV per message.
TEST_F(ManagedCrypto, AesWithRandomIVsAndPkcs7) {
    auto* aes = managed::New<AesManaged>();
    EXPECT_EQ(aes->get_KeySize(), 256);
    EXPECT_EQ(aes->get_Mode(), CipherMode::CBC);
    EXPECT_EQ(aes->get_Padding(), PaddingMode::PKCS7);
    // Read before GenerateIV. The inequality below holds only if the new IV does not overwrite the
    // array returned here.
    ByteArray* iv1 = aes->get_IV();
    aes->GenerateIV();
    ByteArray* iv2 = aes->get_IV();
    EXPECT_EQ(iv1->Length(), 16);
    EXPECT_NE(Bytes(iv1), Bytes(iv2));
    ByteArray* key = aes->get_Key();
    ByteArray* cipher = aes->CreateEncryptor(key, iv2)->TransformFinalBlock(Array("hello"), 0, 5);
    // PKCS #7 fills the 5 bytes up to one block with 11 bytes of value 11.
    EXPECT_EQ(cipher->Length(), 16);
    auto* decryptor = aes->CreateDecryptor(key, iv2);
    ByteArray* out = ByteArray::New(16);
    // The decryptor cannot know yet whether this is the last block, so it keeps it back and writes
    // nothing. The final call, with no further input, releases the block and strips the 11 padding
    // bytes.
    int32_t written = decryptor->TransformBlock(cipher, 0, 16, out, 0);
    EXPECT_EQ(written, 0) << "the last block waits for the padding check";
    EXPECT_EQ(Bytes(decryptor->TransformFinalBlock(cipher, 0, 0)), mc::Bytes({'h', 'e', 'l', 'l', 'o'}));
    // CBC mixes the IV into the first block, so a null IV is refused here, although the ECB test
    // above passes one.
    EXPECT_TRUE(Raises<System::ArgumentNullException>([&] { aes->CreateEncryptor(key, nullptr); }));
    // The text is 15 bytes, one short of the 16-byte block.
    EXPECT_TRUE(Raises<CryptographicException>([&] { aes->set_IV(Array("fifteen bytes!!")); }));
    EXPECT_TRUE(Raises<CryptographicException>([&] { aes->set_BlockSize(256); }));
}

TEST_F(ManagedCrypto, DesWithKeyAsIV) {
    auto* des = managed::New<DESCryptoServiceProvider>();
    // Eight characters, which fits both the DES key and its 8-byte block, so the same array can
    // serve as key and IV.
    ByteArray* key = Array("k3y-iv!8");
    ByteArray* cipher = des->CreateEncryptor(key, key)->TransformFinalBlock(Array("bundle bytes"), 0, 12);
    // The 12 input bytes get 4 bytes of padding and fill two 8-byte blocks. Mode and padding are
    // left at their defaults.
    EXPECT_EQ(cipher->Length(), 16);
    EXPECT_EQ(Bytes(des->CreateDecryptor(key, key)->TransformFinalBlock(cipher, 0, 16)), Bytes(Array("bundle bytes")));
}

TEST_F(ManagedCrypto, RsaEncryptsUnderAnXmlKeyOnly) {
    EVP_PKEY* pkey = EVP_RSA_gen(1024);
    ASSERT_NE(pkey, nullptr);
    // Both pointers must start as null: OpenSSL then allocates the numbers, and the caller frees
    // them.
    BIGNUM *n = nullptr, *e = nullptr;
    EVP_PKEY_get_bn_param(pkey, OSSL_PKEY_PARAM_RSA_N, &n);
    EVP_PKEY_get_bn_param(pkey, OSSL_PKEY_PARAM_RSA_E, &e);
    // BN_bn2bin writes the number big-endian without leading zeros, exactly BN_num_bytes long, so
    // the buffers are sized from that before the write.
    mc::Bytes nb(static_cast<size_t>(BN_num_bytes(n))), eb(static_cast<size_t>(BN_num_bytes(e)));
    BN_bn2bin(n, nb.data());
    BN_bn2bin(e, eb.data());
    BN_free(n);
    BN_free(e);
    std::string xml = "<RSAKeyValue><Modulus>" + mc::detail::EncodeBase64(nb) + "</Modulus><Exponent>" +
                      mc::detail::EncodeBase64(eb) + "</Exponent></RSAKeyValue>";

    auto* rsa = managed::New<RSACryptoServiceProvider>(1024);
    EXPECT_TRUE(Raises<CryptographicException>([&] { rsa->Encrypt(Array("x"), false); })) << "no key pair is made up";
    rsa->FromXmlString(System::String::New(xml));
    ByteArray* secret = Array("0123456789abcdefghijklmnopqrstuv");
    ByteArray* cipher = rsa->Encrypt(secret, false);
    // RSA output is as long as the modulus, 1024 / 8 = 128 bytes, whatever the length of the
    // message.
    ASSERT_EQ(cipher->Length(), 128);

    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, pkey, nullptr);
    mc::Bytes plain(128);
    // Passed in as the capacity of the buffer, 128, and set by the call to the length of the
    // recovered message, 32. The resize below cuts off the rest before the comparison.
    size_t length = plain.size();
    ASSERT_EQ(EVP_PKEY_decrypt_init(ctx), 1);
    ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING), 1);
    ASSERT_EQ(EVP_PKEY_decrypt(ctx, plain.data(), &length, cipher->begin(), 128), 1);
    plain.resize(length);
    EXPECT_EQ(plain, Bytes(secret));
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(pkey);

    // PKCS #1 v1.5 padding takes at least 11 bytes, so a 128-byte modulus leaves room for 117. One
    // more byte is refused.
    EXPECT_TRUE(Raises<CryptographicException>([&] { rsa->Encrypt(ByteArray::New(118), false); }));
    EXPECT_TRUE(Raises<CryptographicException>([&] { rsa->FromXmlString(System::String::New("<RSAKeyValue/>")); }));
    // The imported XML had only a modulus and an exponent, so there is no private part to export.
    EXPECT_TRUE(Raises<CryptographicException>([&] { rsa->ToXmlString(true); }));
}

TEST_F(ManagedCrypto, RandomSourceFillsArrays) {
    auto* rng = RandomNumberGenerator::Create();
    ByteArray* a = ByteArray::New(64);
    ByteArray* b = ByteArray::New(64);
    rng->GetBytes(a);
    rng->GetBytes(b);
    EXPECT_NE(Bytes(a), Bytes(b));
    ByteArray* nonZero = ByteArray::New(4096);
    // Among 4096 ordinary random bytes about 16 would be zero, so the loop below would almost
    // surely notice a plain fill.
    rng->GetNonZeroBytes(nonZero);
    for (uint8_t byte : *nonZero) ASSERT_NE(byte, 0);
}

TEST_F(ManagedCrypto, SignaturesCompareInFixedTime) {
    using Ops = CryptographicOperations;
    EXPECT_TRUE(Ops::FixedTimeEquals(Array("sig"), Array("sig")));
    EXPECT_FALSE(Ops::FixedTimeEquals(Array("sig"), Array("sih")));
    EXPECT_FALSE(Ops::FixedTimeEquals(Array("sig"), Array("sig2")));
    // A null argument compares as unequal and raises nothing, unlike the null arguments of the
    // hash and cipher classes above.
    EXPECT_FALSE(Ops::FixedTimeEquals(Array("sig"), nullptr));
    auto* expected = System::String::New("NDBjaGFyYWN0ZXJz");
    EXPECT_TRUE(Ops::FixedTimeEquals(expected, System::String::New("NDBjaGFyYWN0ZXJz")));
    // Same length as expected, with only the last character changed, so the comparison has to
    // reach the end of the string.
    EXPECT_FALSE(Ops::FixedTimeEquals(expected, System::String::New("NDBjaGFyYWN0ZXJ6")));
    EXPECT_FALSE(Ops::FixedTimeEquals(expected, nullptr));
    EXPECT_TRUE(mc::FixedTimeEquals(std::string_view("abc"), std::string_view("abc")));
}

}  // namespace
