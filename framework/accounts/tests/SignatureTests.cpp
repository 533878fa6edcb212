// The signatures and the mask data: the HMAC routine against the RFC 2202 vectors, the header format
// and the signed texts against an independent computation, the exact comparison of answers, the
// replaceable digest, and RSA mask data opened by the test's private key.
#include <gtest/gtest.h>

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/AccountsConfig.h"
#include "framework/accounts/Signatures.h"
#include "framework/accounts/tests/AccountsTestSupport.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/ManagedCrypto.h"

namespace {

namespace Acc = Pinwale::Accounts;
using accountstest::B64;
using accountstest::ReferenceSignature;
using accountstest::TestRsaKey;

System::String* SigText(const std::string& utf8) { return System::String::New(utf8); }
std::string SigUtf8(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

Acc::ByteArray* ByteArrayOf(const std::string& bytes) {
    auto* array = Acc::ByteArray::New(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) (*array)[static_cast<int32_t>(i)] = static_cast<uint8_t>(bytes[i]);
    return array;
}

template <class F>
std::string RaisedClass(F&& fn) {
    System::Exception* ex = managed::CatchManaged(fn);
    return ex != nullptr ? ex->GetClass()->GetFullName() : "nothing raised";
}

class SignatureTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Acc::Config::set_HmacFactory(nullptr);
        Acc::Config::set_UseRsaOaepPadding(false);
        Acc::Config::set_RsaKeySize(Acc::Config::DefaultRsaKeySize);
    }
    const std::string key_ = "a known key of twenty-four";
    Acc::CommonKey* Common() { return managed::New<Acc::CommonKey>(SigText(B64(key_))); }
    Acc::SessionKey* Session() { return managed::New<Acc::SessionKey>(ByteArrayOf(key_)); }
};

TEST_F(SignatureTest, TheHmacRoutineGivesTheRfc2202Digests) {
    struct Case {
        std::string key;
        std::string data;
        const char* digest;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SigUtf8(Acc::HashHmacSupport::HashHmac(nullptr, ByteArrayOf(c.key), ByteArrayOf(c.data))), c.digest);
        // The same digest in the header format: Base64 of the 40 ASCII digits, 56 characters.
        const std::string header = B64(c.digest);
        EXPECT_EQ(header.size(), 56u);
        EXPECT_EQ(header.back(), '=');
        EXPECT_EQ(ReferenceSignature(c.key, c.data), header);
    }
}

TEST_F(SignatureTest, EachSignatureCoversItsPartsJoinedByDashes) {
    auto* requestId = managed::New<Acc::RequestId>();
    const std::string id = SigUtf8(requestId->ToString());
    struct Case {
        const char* name;
        std::string value;
        std::string signedText;
    };
    const Case cases[] = {
        {"login by user id",
         SigUtf8(Acc::AuthRequestSignature::Create(Common(), 1, Acc::AuthCount::Create(2), SigText("x"))->ToString()),
         "1-2-x"},
        {"login by device id, empty body",
         SigUtf8(Acc::AuthRequestSignature::Create(Common(), SigText("d"), Acc::AuthCount::Create(1), SigText(""))
                     ->ToString()),
         "d-1-"},
        {"login, missing body",
         SigUtf8(
             Acc::AuthRequestSignature::Create(Common(), SigText("d"), Acc::AuthCount::Create(1), nullptr)->ToString()),
         "d-1-"},
        {"signed request",
         SigUtf8(Acc::RequestSignature::Create(Session(), SigText("https://api.example/quest/start?a=%20b"), requestId,
                                               SigText("XXX=XXX&stage=3"))
                     ->ToString()),
         "https://api.example/quest/start?a=%20b-" + id + "-XXX=XXX&stage=3"},
        {"signed answer, empty body",
         SigUtf8(Acc::ResponseSignature::Create(Session(), requestId, SigText(""))->ToString()), id + "-"},
        {"signed answer, UTF-8 body",
         SigUtf8(Acc::ResponseSignature::Create(Session(), requestId, SigText("{\"name\":\"\xc3\xa9\"}"))->ToString()),
         id + "-{\"name\":\"\xc3\xa9\"}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, ReferenceSignature(key_, c.signedText)) << c.name;
        EXPECT_EQ(c.value.size(), 56u) << c.name;
        EXPECT_EQ(c.value.back(), '=') << c.name;
    }
}

TEST_F(SignatureTest, AnAnswersSignatureMatchesOnlyExactly) {
    auto* requestId = managed::New<Acc::RequestId>();
    Acc::ResponseSignature* expected = Acc::ResponseSignature::Create(Session(), requestId, SigText("{}"));
    const std::string value = SigUtf8(expected->ToString());
    std::string otherCase = value;
    for (char& c : otherCase)
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    struct Case {
        const char* name;
        System::String* header;
        bool match;
    };
    const Case cases[] = {
        {"exact", SigText(value), true},
        {"letter case only", SigText(otherCase), false},
        {"one character", SigText(value.substr(0, 55) + (value[55] == '=' ? "A" : "=")), false},
        {"trailing blank", SigText(value + " "), false},
        {"empty", SigText(""), false},
        {"none", nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(expected->Equals(c.header), c.match) << c.name;
    EXPECT_TRUE(expected->Equals(managed::New<Acc::ResponseSignature>(SigText(value))));
    EXPECT_FALSE(expected->Equals(static_cast<Acc::ResponseSignature*>(nullptr)));
    EXPECT_FALSE(expected->Equals(managed::New<Acc::ResponseSignature>()));
    EXPECT_EQ(SigUtf8(managed::New<Acc::ResponseSignature>()->ToString()), "");
}

TEST_F(SignatureTest, TheDigestFollowsTheConfiguredFactoryAndNeedsAKey) {
    Acc::Config::set_HmacFactory(managed::NewDelegate<Acc::HmacFactory>([](Acc::ByteArray* key) {
        return static_cast<System::Security::Cryptography::HMAC*>(
            managed::New<System::Security::Cryptography::HMACSHA256>(key));
    }));
    auto* requestId = managed::New<Acc::RequestId>();
    // 64 hexadecimal digits: 88 characters of Base64, for all three signatures.
    EXPECT_EQ(
        Acc::AuthRequestSignature::Create(Common(), 1, Acc::AuthCount::Create(1), SigText(""))->ToString()->Length(),
        88);
    EXPECT_EQ(Acc::RequestSignature::Create(Session(), SigText("u"), requestId, SigText(""))->ToString()->Length(), 88);
    EXPECT_EQ(Acc::ResponseSignature::Create(Session(), requestId, SigText(""))->ToString()->Length(), 88);
    Acc::Config::set_HmacFactory(nullptr);
    EXPECT_EQ(Acc::ResponseSignature::Create(Session(), requestId, SigText(""))->ToString()->Length(), 56);

    // No key is made up: the default factory refuses a missing one, and a missing key, counter or
    // request id is a missing object.
    EXPECT_EQ(RaisedClass([] { Acc::HashHmacSupport::HashHmac(nullptr, nullptr, SigText("data")); }),
              "System.ArgumentNullException");
    EXPECT_EQ(RaisedClass([&] { Acc::RequestSignature::Create(nullptr, SigText("u"), requestId, SigText("")); }),
              "System.NullReferenceException");
    EXPECT_EQ(RaisedClass([&] { Acc::ResponseSignature::Create(Session(), nullptr, SigText("")); }),
              "System.NullReferenceException");
    EXPECT_EQ(RaisedClass([&] { Acc::AuthRequestSignature::Create(Common(), 1, nullptr, SigText("")); }),
              "System.NullReferenceException");
}

TEST_F(SignatureTest, MaskDataIsFreshlyPaddedAndOpensToTheRandomString) {
    const TestRsaKey& rsa = TestRsaKey::Get();
    auto* random = managed::New<Acc::RandomString>(SigText("0123456789abcdefghijklmnopqrstuv"));
    for (bool oaep : {false, true}) {
        Acc::Config::set_UseRsaOaepPadding(oaep);
        const std::string first = SigUtf8(Acc::MaskData::Create(SigText(rsa.PublicXml()), random)->ToString());
        const std::string second = SigUtf8(Acc::MaskData::Create(SigText(rsa.PublicXml()), random)->ToString());
        EXPECT_EQ(first.size(), 172u) << oaep;
        EXPECT_NE(first, second) << oaep;
        for (const std::string& mask : {first, second}) {
            std::string plain;
            ASSERT_TRUE(rsa.Decrypt(mask, oaep, plain)) << oaep;
            EXPECT_EQ(plain, "0123456789abcdefghijklmnopqrstuv");
            // The other padding does not open it to the string. Checking only that it refuses fails now and then:
            // an OAEP block read as PKCS#1 v1.5 begins 00 02 by chance one time in 65,536 and may then pass as
            // some other text.
            plain.clear();
            const bool opened = rsa.Decrypt(mask, !oaep, plain);
            EXPECT_FALSE(opened && plain == "0123456789abcdefghijklmnopqrstuv")
                << oaep << ": the other padding does not open it";
        }
    }
    Acc::Config::set_UseRsaOaepPadding(false);

    // The key size the caller names is not the one that counts: the loaded key fixes it.
    Acc::Config::set_RsaKeySize(2048);
    EXPECT_EQ(Acc::RsaEncryptSupport::RsaEncrypt(nullptr, SigText(rsa.PublicXml()), SigText("x"), 4096)->Length(), 128);
    std::string plain;
    ASSERT_TRUE(rsa.Decrypt(SigUtf8(Acc::RsaEncryptSupport::RsaEncryptedBase64String(
                                nullptr, SigText(rsa.PublicXml()), ByteArrayOf(std::string(117, 'p')), 512)),
                            false, plain));
    EXPECT_EQ(plain, std::string(117, 'p'));
    EXPECT_TRUE(rsa.Decrypt(SigUtf8(Acc::MaskData::Create(SigText(rsa.PublicXml()), SigText("raw"))->ToString()), false,
                            plain));
    EXPECT_EQ(plain, "raw");
}

TEST_F(SignatureTest, ABadKeyDocumentOrAnOversizedPlaintextRaises) {
    const std::string xml = TestRsaKey::Get().PublicXml();
    struct Case {
        const char* name;
        std::string key;
        std::string plain;
        const char* raised;
    };
    const Case cases[] = {
        {"118 bytes", xml, std::string(118, 'p'), "System.Security.Cryptography.CryptographicException"},
        {"not XML", "RSA public key", "x", "System.Security.Cryptography.CryptographicException"},
        {"no exponent", "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>", "x",
         "System.Security.Cryptography.CryptographicException"},
        {"modulus not Base64", "<RSAKeyValue><Modulus>!!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>", "x",
         "System.Security.Cryptography.CryptographicException"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedClass([&] { Acc::MaskData::Create(SigText(c.key), SigText(c.plain)); }), c.raised) << c.name;
    }
    EXPECT_EQ(RaisedClass([] { Acc::MaskData::Create(nullptr, SigText("x")); }), "System.ArgumentNullException");
}

}  // namespace
