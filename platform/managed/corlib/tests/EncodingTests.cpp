/*
 * Checks UTF-8, UTF-16 and ASCII conversion in both directions against exact byte lists and by
 * round trip. Input that cannot be converted is expected to yield replacement characters instead
 * of an error, so the failure cases compare output text and catch nothing. The last test repeats
 * the round trip on a long generated text and then damages one byte of it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/managed/corlib/Encoding.h"

using namespace managed::corlib;

namespace {
// Takes ints so that character literals and values above 0x7F can share one braced list; each is
// narrowed to a byte.
std::vector<uint8_t> B(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }
}  // namespace

TEST(Encoding, Utf8RoundTripsWellFormedText) {
    const std::u16string text = u"a\u00e9\u3042\U0001F600z";
    std::vector<uint8_t> bytes = Encoding::UTF8().GetBytes(text);
    // One character of each encoded length: U+00E9 splits into bits 00011 and 101001, giving C3
    // A9, while the surrogate pair for U+1F600 joins into a single four-byte sequence.
    EXPECT_EQ(bytes, B({'a', 0xC3, 0xA9, 0xE3, 0x81, 0x82, 0xF0, 0x9F, 0x98, 0x80, 'z'}));
    EXPECT_EQ(Encoding::UTF8().GetByteCount(text), bytes.size());
    EXPECT_EQ(Encoding::UTF8().GetString(bytes), text);
    EXPECT_EQ(Utf::ToUtf16(Utf::ToUtf8(text)), text);
}

// Each maximal ill-formed subpart becomes one U+FFFD, as the managed decoder does.
TEST(Encoding, Utf8InvalidSequencesAreReplaced) {
    // The number of replacements depends on how far a valid prefix reaches. E3 81 could still have
    // become a character, so it counts once. ED accepts only 80 to 9F next, so in ED A0 80 the
    // lead stands alone and the two leftover bytes are replaced separately, three in total.
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string text;
    } cases[] = {
        {B({0x80}), u"\uFFFD"},
        {B({'a', 0xFF, 'b'}), u"a\uFFFDb"},
        {B({0xC3}), u"\uFFFD"},                          // truncated at the end
        {B({0xC3, 'a'}), u"\uFFFDa"},                    // missing continuation
        {B({0xC0, 0xAF}), u"\uFFFD\uFFFD"},              // overlong lead
        {B({0xE0, 0x80, 0xAF}), u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
        {B({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {B({0xE3, 0x81}), u"\uFFFD"},                    // truncated three-byte form
        {B({0xE3, 0x81, 'x'}), u"\uFFFDx"},
        {B({0xF0, 0x9F, 0x98}), u"\uFFFD"},
        {B({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {B({0xF5, 'a'}), u"\uFFFDa"},
        {B({0xEF, 0xBB, 0xBF, 'a'}), u"\uFEFFa"},  // a BOM is text, not skipped
    };
    for (const auto& c : cases) EXPECT_EQ(Encoding::UTF8().GetString(c.bytes), c.text);
}

TEST(Encoding, LoneSurrogatesEncodeAsReplacement) {
    // The literal is split because a \x escape takes in every hex digit that follows, and the b
    // would otherwise be read as part of the number.
    EXPECT_EQ(Encoding::UTF8().GetBytes(u"a\xD800"
                                        u"b"),
              B({'a', 0xEF, 0xBF, 0xBD, 'b'}));
    EXPECT_EQ(Encoding::UTF8().GetBytes(std::u16string(1, char16_t(0xDC00))), B({0xEF, 0xBF, 0xBD}));
    EXPECT_EQ(Encoding::UTF8().GetByteCount(std::u16string(1, char16_t(0xDC00))), 3u);
    // UTF-16 output replaces a lone surrogate too: U+FFFD in little-endian order is FD FF.
    EXPECT_EQ(Encoding::Unicode().GetBytes(std::u16string(1, char16_t(0xD800))), B({0xFD, 0xFF}));
}

TEST(Encoding, Utf16BothByteOrders) {
    const std::u16string text = u"A\u3042\U0001F600";
    EXPECT_EQ(Encoding::Unicode().GetBytes(u"A\u3042"), B({0x41, 0, 0x42, 0x30}));
    EXPECT_EQ(Encoding::BigEndianUnicode().GetBytes(u"A\u3042"), B({0, 0x41, 0x30, 0x42}));
    EXPECT_EQ(Encoding::Unicode().GetString(Encoding::Unicode().GetBytes(text)), text);
    EXPECT_EQ(Encoding::BigEndianUnicode().GetString(Encoding::BigEndianUnicode().GetBytes(text)), text);
    EXPECT_EQ(Encoding::Unicode().GetString(B({0x41, 0, 0x42})), u"A\uFFFD");        // odd byte
    EXPECT_EQ(Encoding::Unicode().GetString(B({0x00, 0xDC, 0x41, 0})), u"\uFFFDA");  // lone low surrogate
    EXPECT_EQ(Encoding::Unicode().GetPreamble(), B({0xFF, 0xFE}));
}

TEST(Encoding, AsciiReplacesWhatItCannotHold) {
    // The surrogate pair costs one question mark, not two, since replacement works on whole
    // characters.
    EXPECT_EQ(Encoding::ASCII().GetBytes(u"a\u00e9\U0001F600b"), B({'a', '?', '?', 'b'}));
    EXPECT_EQ(Encoding::ASCII().GetString(B({'a', 0x80, 'b'})), u"a\uFFFDb");
    EXPECT_STREQ(Encoding::ASCII().WebName(), "us-ascii");
    EXPECT_STREQ(Encoding::UTF8().WebName(), "utf-8");
}

// Long mixed texts cross the ASCII fast paths at every alignment.
TEST(Encoding, LongMixedTextRoundTrips) {
    // The fixed seed yields the same text on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::u16string text;
    while (text.size() < 20000) {
        switch (rng() % 6) {
            // The cases give two-byte forms (0x80 to 0x77F), three-byte forms (0x3040 to 0x309F),
            // a surrogate pair, and in half of the draws an ASCII run of 0 to 12 characters, which
            // shifts the alignment of what follows.
            case 0:
                text.push_back(static_cast<char16_t>(0x80 + rng() % 0x700));
                break;
            case 1:
                text.push_back(static_cast<char16_t>(0x3040 + rng() % 0x60));
                break;
            case 2:
                text += u"\U0001F600";
                break;
            default:
                for (unsigned k = rng() % 13; k > 0; --k) text.push_back(static_cast<char16_t>(0x20 + rng() % 0x5F));
        }
    }
    std::vector<uint8_t> bytes = Encoding::UTF8().GetBytes(text);
    EXPECT_EQ(bytes.size(), Encoding::UTF8().GetByteCount(text));
    EXPECT_EQ(Utf::ToUtf8(text), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Encoding::UTF8().GetString(bytes), text);
    // One stray byte in the middle costs exactly one replacement character.
    bytes.insert(bytes.begin() + 9999, 0xFF);
    // The expected count depends on where the seed and offset put the stray byte. Inside C3 A9 it
    // would give C3 FF A9, three replacements for one character, so the size would grow by two.
    std::u16string damaged = Encoding::UTF8().GetString(bytes);
    EXPECT_EQ(damaged.size(), text.size() + 1);
}
