/*
 * Tests string formatting, parsing, comparison and replacement, hex and GUID text, the Murmur
 * hashes and the packing of version strings into numbers. Most groups run a table of inputs with
 * their exact results, and several tables name the failing input through a scoped trace. The hash
 * test instead condenses many hashes into one value and compares it with a published constant. The
 * last two tests belong together: one fixes the bit layout of a version number, the other shows
 * that this layout sorts releases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

TEST(FormatString, FormatsAndCutsAtTheBufferSize) {
    EXPECT_EQ(FormatString("%s-%d-%.2f", "a", 7, 1.5), "a-7-1.50");
    const std::string huge(20000, 'q');
    const std::string formatted = FormatString("%s", huge.c_str());
    // Output stops at 10239 characters, which with the terminator fills 10240 bytes.
    EXPECT_EQ(formatted, huge.substr(0, 10239));
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(StringToInt("  -17xyz"), -17);
    EXPECT_EQ(StringToInt("none"), 0);
}

TEST(SimpleStringToFloat, ParsesSignDigitsAndFraction) {
    struct Case {
        const char* text;
        float value;
        int count;
    };
    // The count is the number of characters consumed. "7." consumes its dot, "3e5" stops before
    // the exponent, and " 1" consumes nothing because leading space is not skipped, unlike in
    // StringToInt.
    const Case cases[] = {
        {"-12.5x", -12.5f, 5}, {"+.5", 0.5f, 3}, {"abc", 0.0f, 0},     {"42", 42.0f, 2},
        {"7.", 7.0f, 2},       {"3e5", 3.0f, 1}, {"-0.25", -0.25f, 5}, {" 1", 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value no case expects, so a count that was not written shows up.
        int count = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text, &count), c.value);
        EXPECT_EQ(count, c.count);
    }
}

TEST(StringCompare, ByteAndAsciiCaseInsensitiveOrder) {
    EXPECT_EQ(StrICmp("Transform", "tRANSFORM"), 0);
    EXPECT_EQ(StrICmp("a", "B"), -1);
    EXPECT_LT(StrICmp("\xC3", "a"), 0);  // bytes above 127 are negative signed chars
    EXPECT_LT(StrCmp("\xC3", "a"), 0);
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
    EXPECT_EQ(StrCmp("abd", "abc"), 1);
    EXPECT_NE(StrCmp("A", "a"), 0);
    EXPECT_TRUE(BeginsWith("MorvaWeb", "Morva"));
    EXPECT_FALSE(BeginsWith("Morva", "MorvaWeb"));
    // Only ASCII letters are lowered; the two bytes of a UTF-8 letter pass through unchanged.
    EXPECT_EQ(ToLower(std::string("MiXeD\xC3\x84")), "mixed\xC3\x84");
    EXPECT_EQ(ConcatCStrings("ab", "cd"), "abcd");
}

TEST(ReplaceAll, DoesNotRescanReplacements) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        size_t start;
        const char* expected;
    };
    // In the first case each inserted "aa" is skipped, otherwise the replacement would never end.
    // In the third the search starts at 1, so the match at 0 stays and the one at 2 is removed. An
    // empty search string changes nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", 0, "aaaaaa"},
        {"gl_FragColor = x; gl_FragColor;", "gl_FragColor", "_out", 0, "_out = x; _out;"},
        {"abab", "ab", "", 1, "ab"},
        {"text", "", "x", 0, "text"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.search, c.replacement, c.start);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(HexAndGUID, RoundTripsAndWordOrder) {
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F, 0x10};
    EXPECT_EQ(BytesToHexString(bytes, 4), "00ab7f10");
    uint8_t back[4];
    // The length counts output bytes, not hex digits, and both letter cases are accepted.
    HexStringToBytes("00AB7f10", 4, back);
    EXPECT_EQ(memcmp(back, bytes, 4), 0);
    uint8_t one;
    HexStringToBytes("aB", 1, &one);
    EXPECT_EQ(one, 0xAB);

    uint8_t guid[16];
    for (int i = 0; i < 16; ++i) guid[i] = static_cast<uint8_t>(i + 1);
    // The text is four 32-bit words, each written with its last byte first: bytes 01 02 03 04
    // become "04030201".
    EXPECT_EQ(GUIDToString(guid), "04030201080706050c0b0a09100f0e0d");

    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(NewGUID(guid));
        EXPECT_EQ(guid[6] >> 4, 4);       // version 4
        EXPECT_EQ(guid[8] & 0xC0, 0x80);  // RFC 4122 variant
        seen.insert(GUIDToString(guid));
    }
    EXPECT_EQ(seen.size(), 64u);
}

// The published verification of the Murmur family: hash keys 0..i with seed 256 - i, then
// hash the concatenated results with seed 0.
template <typename HashFunction>
uint32_t MurmurVerification(size_t hashBytes, HashFunction hash) {
    uint8_t key[256];
    std::vector<uint8_t> hashes(hashBytes * 256);
    for (int i = 0; i < 256; ++i) {
        key[i] = static_cast<uint8_t>(i);
        // Length i leaves out the byte just written: round 0 hashes no bytes, and round 3 hashes
        // bytes 0, 1 and 2 with seed 253.
        hash(key, i, 256 - i, &hashes[i * hashBytes]);
    }
    // Eight bytes hold the wider of the two hashes; the result uses just the first four, lowest
    // byte first.
    uint8_t final[8] = {};
    hash(hashes.data(), hashes.size(), 0, final);
    return final[0] | (final[1] << 8) | (final[2] << 16) | (static_cast<uint32_t>(final[3]) << 24);
}

TEST(Hash, MatchesThePublishedVerificationValues) {
    const uint32_t murmur2A = MurmurVerification(4, [](const void* k, size_t n, uint32_t seed, uint8_t* out) {
        const uint32_t h = MurmurHash2A(k, n, seed);
        memcpy(out, &h, 4);
    });
    EXPECT_EQ(murmur2A, 0x7FBD4396u);
    const uint32_t murmur64A = MurmurVerification(8, [](const void* k, size_t n, uint32_t seed, uint8_t* out) {
        const uint64_t h = MurmurHash64A(k, n, seed);
        memcpy(out, &h, 8);
    });
    EXPECT_EQ(murmur64A, 0x1F0D3804u);
    EXPECT_EQ(MurmurHash64A("", 0, 0), 0u);
}

TEST(VersionStringToNumber, PacksFieldsAsNibbles) {
    struct Case {
        const char* text;
        uint32_t number;
    };
    // From the top, the digits are two nibbles of major, one of minor, one of patch, one for the
    // release letter and three of build. So "4.6.5p4" packs as 04, 6, 5, A, 004, and the decimal
    // build 12 is stored as 0x012. Missing number fields are zero, and a missing letter packs as
    // 8, the same as f.
    const Case cases[] = {
        {"", 0},
        {"5", 0x05008000},
        {"4.6", 0x04608000},
        {"4.", 0x04008000},
        {"4.6.", 0x04608000},
        {"4.6.5p4", 0x0465A004},
        {"3.5.0a1", 0x03504001},
        {"2.6.1f3", 0x02618003},
        {"1.6.0", 0x01608000},
        {"3.0.0.a1", 0x03000491},
        {"10.2.3b12", 0x10236012},
        {"9.1.0d123x", 0x09102123},
        {"4.6.5P4", 0x0465A004},
        {"4.6.5c1", 0x04650001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VersionStringToNumber(c.text), c.number);
    }
}

TEST(VersionStringToNumber, OrdersReleases) {
    // Each text is an earlier release than the next; no letter counts as a final release, build 0.
    const char* ordered[] = {"1.6.0",   "2.6.1f3", "3.5.0a1", "3.5.0b2", "3.5.0f1", "3.5.0p1",
                             "4.5.5p5", "4.6.0d1", "4.6.5",   "4.6.5f1", "4.6.5p4", "10.0.0a1"};
    for (size_t i = 1; i < sizeof(ordered) / sizeof(ordered[0]); ++i) {
        SCOPED_TRACE(testing::Message() << ordered[i - 1] << " < " << ordered[i]);
        // Plain integer comparison is enough because the major field is on top and the letter
        // codes rise in release order: d is 2, a 4, b 6, f 8 and p A. Thus 4.6.5 gives 0x04658000,
        // just below 0x04658001 for 4.6.5f1.
        EXPECT_LT(VersionStringToNumber(ordered[i - 1]), VersionStringToNumber(ordered[i]));
    }
}

}  // namespace
