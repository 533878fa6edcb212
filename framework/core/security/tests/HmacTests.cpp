/*
 * Runs the six Hmac hash functions over a table of inputs with known digests, then checks how each
 * one refuses a null argument. Both tests build their managed byte arrays through one helper and
 * call the functions through the same pointer type, so a further algorithm needs only new table
 * rows and one entry in the refusal list. The tests keep no state between them and can run in
 * either order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/security/Hmac.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

using ByteArray = Hmac::ByteArray;

// Copies the bytes of text into a new managed array of the same length. An empty text gives an
// array of length 0, not null, which matters because null is refused while an empty key is hashed.
ByteArray* HmacBytes(const std::string& text) {
    ByteArray* a = ByteArray::New(static_cast<int32_t>(text.size()));
    // With nothing to copy, memcpy is skipped, so it is not handed the start of a zero-length
    // array.
    if (!text.empty()) std::memcpy(a->begin(), text.data(), text.size());
    return a;
}

class HmacTest : public ::testing::Test {
  protected:
    void SetUp() override {}
};

// RFC 2202 (MD5, SHA-1), RFC 2286 (RIPEMD-160) and RFC 4231 (SHA-2) test cases 1 and 2.
TEST_F(HmacTest, PublishedVectors) {
    using Fn = System::String* (*)(ByteArray*, ByteArray*);
    const std::string jefe = "Jefe", jefeData = "what do ya want for nothing?", hiThere = "Hi There";
    const struct {
        const char* name;
        Fn fn;
        std::string key, data, expected;
    } cases[] = {
        {"md5 1", &Hmac::Md5Hash, std::string(16, '\x0b'), hiThere, "9294727a3638bb1c13f48ef8158bfc9d"},
        {"md5 2", &Hmac::Md5Hash, jefe, jefeData, "750c783e6ab0b503eaa86e310a5db738"},
        {"sha1 1", &Hmac::Sha1Hash, std::string(20, '\x0b'), hiThere, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"sha1 2", &Hmac::Sha1Hash, jefe, jefeData, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"ripemd160 1", &Hmac::Ripemd160Hash, std::string(20, '\x0b'), hiThere,
         "24cb4bd67d20fc1a5d2ed7732dcc39377f0a5668"},
        {"ripemd160 2", &Hmac::Ripemd160Hash, jefe, jefeData, "dda6c0213a485a9e24f4742064a7f033b43c4069"},
        {"sha256 1", &Hmac::Sha256Hash, std::string(20, '\x0b'), hiThere,
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"sha256 2", &Hmac::Sha256Hash, jefe, jefeData,
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"sha384 1", &Hmac::Sha384Hash, std::string(20, '\x0b'), hiThere,
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {"sha384 2", &Hmac::Sha384Hash, jefe, jefeData,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {"sha512 1", &Hmac::Sha512Hash, std::string(20, '\x0b'), hiThere,
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f"
         "1702e696c203a126854"},
        {"sha512 2", &Hmac::Sha512Hash, jefe, jefeData,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6"
         "b4b636e070a38bce737"},
        {"empty key and data", &Hmac::Sha256Hash, "", "",
         "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto& c : cases) {
        // The digests are compared as hex text, so letter case and full length count too: 32
        // characters for MD5, 64 for SHA-256. c.name tells which row failed.
        EXPECT_EQ(c.fn(HmacBytes(c.key), HmacBytes(c.data))->ToUTF8(), c.expected) << c.name;
    }
}

TEST_F(HmacTest, AMissingKeyOrDataIsRefused) {
    using Fn = System::String* (*)(ByteArray*, ByteArray*);
    for (Fn fn : {&Hmac::Md5Hash, &Hmac::Ripemd160Hash, &Hmac::Sha1Hash, &Hmac::Sha256Hash, &Hmac::Sha384Hash,
                  &Hmac::Sha512Hash}) {
        // CatchManaged hands back the exception thrown inside the lambda, or null when there was
        // none, so the ASSERT_NE has to come before noKey is used.
        System::Exception* noKey = managed::CatchManaged([fn] { fn(nullptr, HmacBytes("data")); });
        ASSERT_NE(noKey, nullptr);
        EXPECT_TRUE(managed::GetObjectClass(noKey)->IsSubclassOf(managed::ClassOf<System::ArgumentNullException>()));
        // The message must name the refused parameter, so a null key cannot be reported as missing
        // data.
        EXPECT_NE(noKey->get_Message()->ToUTF8().find("key"), std::string::npos);
        System::Exception* noData = managed::CatchManaged([fn] { fn(HmacBytes("k"), nullptr); });
        ASSERT_NE(noData, nullptr);
        EXPECT_TRUE(managed::GetObjectClass(noData)->IsSubclassOf(managed::ClassOf<System::ArgumentNullException>()));
    }
}

}  // namespace
}  // namespace Pinwale
