// Digests against the FIPS 180 examples, HMAC against RFC 2202 / 2286 / 4231, and the random source.
#include <gtest/gtest.h>

#include <set>

#include "platform/managed/crypto/Hash.h"
#include "platform/managed/crypto/tests/TestBytes.h"

namespace managed::crypto {
namespace {

using test::Counting;
using test::Hex;
using test::Repeat;
using test::Text;

// Hashes and MACs fixed inputs and compares the results, as lowercase hex, with known answers. The
// two tables go through the one-shot calls, where a failing call ends the test while a wrong value
// is recorded and the loop goes on. The context and HMAC objects are then fed the same input in
// pieces and finished more than once, so state left over from one round shows up as a wrong result
// in the next. The remaining tests cover equality of byte strings, including unequal lengths, and
// the size and spread of random output.
struct DigestCase {
    HashAlgorithm algorithm;
    std::string message;
    std::string digest;
};

TEST(Digest, MatchesPublishedExamples) {
    // 56 bytes long. With the 0x80 marker and the 8-byte length, SHA-1 and SHA-256 padding needs
    // 65 bytes, one more than a 64-byte block, so the padding spills into a second block.
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const DigestCase cases[] = {
        {HashAlgorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {HashAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {HashAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {HashAlgorithm::SHA1, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {HashAlgorithm::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {HashAlgorithm::SHA256, twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {HashAlgorithm::SHA384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {HashAlgorithm::SHA512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce"
         "80e2a9ac94fa54ca49f"},
        {HashAlgorithm::RIPEMD160, "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    };
    for (const auto& c : cases) {
        Bytes out;
        std::string error;
        ASSERT_TRUE(ComputeHash(c.algorithm, AsBytes(c.message), out, &error)) << error;
        EXPECT_EQ(ToHexLower(out), c.digest) << c.message;
        // HashSize counts bytes here, not bits or hex digits: the 40 hex digits of a SHA-1 digest
        // stand for 20 bytes.
        EXPECT_EQ(out.size(), HashSize(c.algorithm));
    }
}

// The one-shot digest is the reference, so this test shows only that the two paths agree; the
// table above ties the one-shot path to known values.
TEST(Digest, IncrementalEqualsOneShotAndRestartsAfterFinish) {
    Bytes data = Counting(0, 1000);
    Bytes expected;
    ASSERT_TRUE(ComputeHash(HashAlgorithm::SHA256, data, expected));
    auto ctx = HashContext::Create(HashAlgorithm::SHA256);
    ASSERT_TRUE(ctx);
    // The second round uses the same context with no reset call between. It matches only if Finish
    // put the context back into its starting state.
    for (int round = 0; round < 2; ++round) {
        // The pieces are 1, 600 and 399 bytes. None is a multiple of the 64-byte SHA-256 block:
        // after the second piece 601 bytes are in, which is 9 blocks and 25 bytes, so the third
        // has to continue a partly filled block.
        ASSERT_TRUE(ctx->Append(ByteView(data).first(1)));
        ASSERT_TRUE(ctx->Append(ByteView(data).subspan(1, 600)));
        ASSERT_TRUE(ctx->Append(ByteView(data).subspan(601)));
        Bytes out;
        ASSERT_TRUE(ctx->Finish(out));
        EXPECT_EQ(out, expected) << "round " << round;
    }
}

// The name appears only in failure messages. Key and data are raw bytes because many of the keys
// are not text, and the expected MAC must be lowercase hex to match ToHexLower.
struct HmacCase {
    const char* name;
    Bytes key;
    Bytes data;
    HashAlgorithm algorithm;
    std::string mac;
};

// Builds the table on each call and returns it by value. Inputs that several algorithms share are
// named once at the top, so a change to one of them alters the expected MAC of each row that uses
// it.
std::vector<HmacCase> RfcCases() {
    const Bytes jefe = Text("Jefe");
    const Bytes what = Text("what do ya want for nothing?");
    // The 25 bytes 0x01 to 0x19, a key whose bytes all differ, so a key copied in the wrong order
    // would change the MAC.
    const Bytes key25 = Counting(1, 25);
    const Bytes longKeyData = Text("Test Using Larger Than Block-Size Key - Hash Key First");
    const Bytes longBoth = Text("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data");
    const Bytes rfc4231Long = Text(
        "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
        "hashed before being used by the HMAC algorithm.");
    using H = HashAlgorithm;
    // Key lengths are chosen around the block size, since HMAC first hashes a key longer than one
    // block. 80 bytes exceeds the 64-byte block of MD5 and SHA-1, and 131 bytes exceeds even the
    // 128-byte block of SHA-512. The "Test With Truncation" rows still expect the full MAC, 16
    // bytes for MD5 and 20 for SHA-1.
    return {
        // RFC 2202, HMAC-MD5
        {"md5-1", Repeat(0x0b, 16), Text("Hi There"), H::MD5, "9294727a3638bb1c13f48ef8158bfc9d"},
        {"md5-2", jefe, what, H::MD5, "750c783e6ab0b503eaa86e310a5db738"},
        {"md5-3", Repeat(0xaa, 16), Repeat(0xdd, 50), H::MD5, "56be34521d144c88dbb8c733f0e8b3f6"},
        {"md5-4", key25, Repeat(0xcd, 50), H::MD5, "697eaf0aca3a3aea3a75164746ffaa79"},
        {"md5-5", Repeat(0x0c, 16), Text("Test With Truncation"), H::MD5, "56461ef2342edc00f9bab995690efd4c"},
        {"md5-6", Repeat(0xaa, 80), longKeyData, H::MD5, "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {"md5-7", Repeat(0xaa, 80), longBoth, H::MD5, "6f630fad67cda0ee1fb1f562db3aa53e"},
        // RFC 2202, HMAC-SHA-1
        {"sha1-1", Repeat(0x0b, 20), Text("Hi There"), H::SHA1, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"sha1-2", jefe, what, H::SHA1, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"sha1-3", Repeat(0xaa, 20), Repeat(0xdd, 50), H::SHA1, "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"sha1-4", key25, Repeat(0xcd, 50), H::SHA1, "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {"sha1-5", Repeat(0x0c, 20), Text("Test With Truncation"), H::SHA1, "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {"sha1-6", Repeat(0xaa, 80), longKeyData, H::SHA1, "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {"sha1-7", Repeat(0xaa, 80), longBoth, H::SHA1, "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
        // RFC 2286, HMAC-RIPEMD-160
        {"rmd-1", Repeat(0x0b, 20), Text("Hi There"), H::RIPEMD160, "24cb4bd67d20fc1a5d2ed7732dcc39377f0a5668"},
        {"rmd-2", jefe, what, H::RIPEMD160, "dda6c0213a485a9e24f4742064a7f033b43c4069"},
        // RFC 4231
        {"sha256-1", Repeat(0x0b, 20), Text("Hi There"), H::SHA256,
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"sha256-2", jefe, what, H::SHA256, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"sha256-3", Repeat(0xaa, 20), Repeat(0xdd, 50), H::SHA256,
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"sha256-4", key25, Repeat(0xcd, 50), H::SHA256,
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"sha256-6", Repeat(0xaa, 131), longKeyData, H::SHA256,
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"sha256-7", Repeat(0xaa, 131), rfc4231Long, H::SHA256,
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"sha384-1", Repeat(0x0b, 20), Text("Hi There"), H::SHA384,
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {"sha384-2", jefe, what, H::SHA384,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {"sha512-1", Repeat(0x0b, 20), Text("Hi There"), H::SHA512,
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb6"
         "1f1702e696c203a126854"},
        {"sha512-2", jefe, what, H::SHA512,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4"
         "a6b4b636e070a38bce737"},
        {"sha512-6", Repeat(0xaa, 131), longKeyData, H::SHA512,
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63"
         "f0aec8b915a985d786598"},
        // The empty key is an ordinary key.
        {"sha1-empty", Bytes{}, Bytes{}, H::SHA1, "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"},
        {"md5-empty", Bytes{}, Bytes{}, H::MD5, "74e6f7298a9c2d168935f58c001bad88"},
        {"sha256-empty", Bytes{}, Bytes{}, H::SHA256,
         "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
}

TEST(Hmac, MatchesRfcVectors) {
    // The loop keeps the returned vector alive until it ends, so the reference c stays valid.
    for (const auto& c : RfcCases()) {
        Bytes out;
        std::string error;
        ASSERT_TRUE(Hmac::Compute(c.algorithm, c.key, c.data, out, &error)) << c.name << ": " << error;
        EXPECT_EQ(ToHexLower(out), c.mac) << c.name;
    }
}

// The expected MAC is the one in row sha1-2, reached here through Append and Finish. Three rounds
// without setting the key again show that Finish keeps the key and drops only the message.
TEST(Hmac, ObjectRestartsUnderTheSameKeyAfterEachMac) {
    auto hmac = Hmac::Create(HashAlgorithm::SHA1, Text("Jefe"));
    ASSERT_TRUE(hmac);
    for (int round = 0; round < 3; ++round) {
        // The trailing space belongs to the message: 16 bytes here and 12 in the next call make up
        // the 28 bytes of the one-shot vector.
        ASSERT_TRUE(hmac->Append(Text("what do ya want ")));
        ASSERT_TRUE(hmac->Append(Text("for nothing?")));
        Bytes out;
        ASSERT_TRUE(hmac->Finish(out));
        EXPECT_EQ(ToHexLower(out), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79") << "round " << round;
    }
}

TEST(FixedTimeEquals, ComparesContentAndLength) {
    const Bytes a = Hex("00112233445566778899");
    // Differs from a in the last bit only, while firstDiffers has one changed bit in its first
    // byte. A comparison that left out either end would accept one of them.
    const Bytes lastDiffers = Hex("00112233445566778898");
    const Bytes firstDiffers = Hex("80112233445566778899");
    EXPECT_TRUE(FixedTimeEquals(a, a));
    EXPECT_TRUE(FixedTimeEquals(Bytes{}, Bytes{}));
    EXPECT_FALSE(FixedTimeEquals(a, lastDiffers));
    EXPECT_FALSE(FixedTimeEquals(a, firstDiffers));
    // The nine shared bytes all match, so only the length check can make this false.
    EXPECT_FALSE(FixedTimeEquals(a, ByteView(a).first(a.size() - 1)));
    EXPECT_FALSE(FixedTimeEquals(Bytes{}, a));
}

TEST(RandomSource, DrawsDifferAndCoverTheByteRange) {
    // A set drops duplicates, so it holds 16 entries after 16 inserts only if no two draws were
    // equal. For random 128-bit values a repeat is practically impossible.
    std::set<Bytes> draws;
    for (int i = 0; i < 16; ++i) {
        Bytes b = RandomBytes(16);
        ASSERT_EQ(b.size(), 16u);
        draws.insert(b);
    }
    EXPECT_EQ(draws.size(), 16u);

    // A large fill exercises the partial-read loop; every byte value should turn up.
    Bytes big = RandomBytes(1 << 20);
    ASSERT_EQ(big.size(), size_t(1) << 20);
    std::set<uint8_t> seen(big.begin(), big.end());
    // In 1,048,576 bytes each of the 256 values is expected about 4096 times, so a missing value
    // points to a part of the buffer that was not filled, not to chance.
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_TRUE(RandomBytes(0).empty());
}

}  // namespace
}  // namespace managed::crypto
