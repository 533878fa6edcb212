/*
 * Checks Base64 encoding and decoding against fixed texts, through round trips, and with malformed
 * input. Rejection is tested through both the throwing and the Try decoder, which have to agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"

using namespace managed::corlib;

TEST(Base64, EncodesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char16_t* text;
    } cases[] = {{"", u""},
                 {"f", u"Zg=="},
                 {"fo", u"Zm8="},
                 {"foo", u"Zm9v"},
                 {"foob", u"Zm9vYg=="},
                 {"fooba", u"Zm9vYmE="},
                 {"foobar", u"Zm9vYmFy"}};
    for (const auto& c : cases) {
        // strlen leaves out the terminating zero, so the first case is an empty vector.
        std::vector<uint8_t> bytes(c.plain, c.plain + std::strlen(c.plain));
        EXPECT_EQ(Base64::ToBase64String(bytes), c.text);
        EXPECT_EQ(Base64::FromBase64String(c.text), bytes);
    }
    // Covers each byte value once; 256 is not a multiple of three, so padding is exercised too.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(Base64::FromBase64String(Base64::ToBase64String(all)), all);
    // Bytes 0, 1, 2 split into the six-bit values 0, 0, 4, 2, hence A, A, E, C.
    EXPECT_EQ(Base64::ToBase64Ascii(all.data(), 3), "AAEC");
    // 0xFB 0xFF uses both characters beyond the letters and digits.
    EXPECT_EQ(Base64::ToBase64String(std::vector<uint8_t>{0xFB, 0xFF}), u"+/8=");
}

TEST(Base64, LineBreaksEveryColumns76) {
    std::vector<uint8_t> bytes(100, 0);
    std::u16string text = Base64::ToBase64String(bytes, true);
    // 100 bytes make 34 groups of three, the last one partial, so 136 characters. One break
    // follows the 76th; the remaining 60 need none.
    ASSERT_EQ(text.size(), 136u + 2);
    EXPECT_EQ(text.substr(76, 2), u"\r\n");
    EXPECT_EQ(Base64::FromBase64String(text), bytes);
}

TEST(Base64, DecodingSkipsWhiteSpaceAndRejectsBadInput) {
    EXPECT_EQ(Base64::FromBase64String(u" Zm9v\r\nYmFy\t"), (std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
    // White space may even separate the two padding characters.
    EXPECT_EQ(Base64::FromBase64String(u"Zg= ="), std::vector<uint8_t>{'f'});
    const char16_t* bad[] = {
        u"Zm9",         // not a multiple of four
        u"Zm9v!",       // outside the alphabet
        u"Zg===",       // three padding characters
        u"Z===",        // padding too early
        u"=Zm9",        // padding first
        u"Zg==Zg==",    // data after padding
        u"Zm=v",        // padding inside a quantum
        u"Zm9v\u00e9",  // non-ASCII
        u"Zm9-",        // URL alphabet is not the standard one
    };
    for (const char16_t* b : bad) {
        EXPECT_THROW(Base64::FromBase64String(b), FormatError) << Utf::ToUtf8(b);
        std::vector<uint8_t> out;
        EXPECT_FALSE(Base64::TryFromBase64String(b, out));
    }
    try {
        Base64::FromBase64String(u"@@@@");
        FAIL();
    } catch (const FormatError& e) {
        // rfind at position 0 is a prefix test, leaving the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind("The input is not a valid Base-64 string", 0), 0u);
    }
    EXPECT_THROW(Base64::FromBase64Ascii("abc"), FormatError);
    EXPECT_TRUE(Base64::FromBase64String(u"").empty());
}
