/*
 * Pins the byte layout that BinaryFormat writes for a single string and checks that its reader
 * accepts nothing else. One valid serialization serves as the base: the refusal cases cut it,
 * patch one byte, or replace its tail from the length onwards. Fixed Base64 texts anchor both
 * writer and reader, since a round trip alone would miss an error they share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/BinaryFormat.h"

using namespace managed::corlib;

namespace {
std::vector<uint8_t> Decode(const char16_t* base64) { return Base64::FromBase64String(base64); }
}  // namespace

TEST(BinaryFormat, StringsAreWrittenAsTheFormatterWritesThem) {
    EXPECT_EQ(Base64::ToBase64String(BinaryFormat::SerializeString(u"abc")), u"AAEAAAD/////AQAAAAAAAAAGAQAAAANhYmML");
    EXPECT_EQ(Base64::ToBase64String(BinaryFormat::SerializeString(u"")), u"AAEAAAD/////AQAAAAAAAAAGAQAAAAAL");
    // 200 bytes of UTF-8 take a two-byte length (0xC8 0x01).
    const std::vector<uint8_t> long200 = BinaryFormat::SerializeString(std::u16string(200, u'x'));
    // 17 header bytes, 5 before the length, 2 of length, 200 of text and 1 end record. The length
    // therefore starts at index 17 + 5 = 22.
    ASSERT_EQ(long200.size(), 17u + 5 + 2 + 200 + 1);
    // Seven bits go into each length byte, lowest first: 200 has low bits 0x48, and the
    // continuation bit 0x80 makes it 0xC8; the rest, 200 >> 7, is 1.
    EXPECT_EQ(long200[22], 0xC8);
    EXPECT_EQ(long200[23], 0x01);
}

TEST(BinaryFormat, TextsComeBackUnchanged) {
    // The last text takes 70000 * 3 = 210000 bytes of UTF-8, which needs a three-byte length.
    const std::u16string texts[] = {u"", u"abc", u"こんにちは\n世界", u"😀 emoji", std::u16string(70000, u'あ')};
    for (const std::u16string& text : texts) {
        const std::vector<uint8_t> bytes = BinaryFormat::SerializeString(text);
        std::u16string back;
        std::string error;
        ASSERT_TRUE(BinaryFormat::DeserializeString(bytes.data(), bytes.size(), back, error)) << error;
        EXPECT_EQ(back, text);
    }
}

TEST(BinaryFormat, AnythingButOneStringRecordIsRefused) {
    // Offsets used below: 17 starts the string record, 22 is its length, 23 to 25 the text and 26
    // the end record.
    const std::vector<uint8_t> good = BinaryFormat::SerializeString(u"abc");  // 17 + 5 + 1 + 3 + 1 bytes
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
    cases.push_back({"no end record", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // Drops the end record and two of the three text bytes, while the length still says 3.
    cases.push_back({"text cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    // Works on a copy, so good stays valid for the cases that follow.
    auto patched = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    cases.push_back({"another first record", patched(0, 6)});
    cases.push_back({"version 2", patched(9, 2)});
    cases.push_back({"a class record at the root", patched(17, 5)});
    cases.push_back({"string is not the root", patched(18, 2)});
    // Only four bytes follow the length here.
    cases.push_back({"length past the end", patched(22, 100)});
    cases.push_back({"bad UTF-8", patched(23, 0xFF)});
    cases.push_back({"a surrogate in UTF-8", [&] {
                         std::vector<uint8_t> b(good.begin(), good.begin() + 22);
                         // ED A0 80 would decode to U+D800. The length 3 is right and the end byte
                         // is present, so the text alone is at fault.
                         for (uint8_t x : {3, 0xED, 0xA0, 0x80, 11}) b.push_back(x);
                         return b;
                     }()});
    cases.push_back({"an overlong slash", [&] {
                         std::vector<uint8_t> b(good.begin(), good.begin() + 22);
                         // C0 AF spreads 0x2F over two bytes where one suffices.
                         for (uint8_t x : {2, 0xC0, 0xAF, 11}) b.push_back(x);
                         return b;
                     }()});
    cases.push_back({"six length bytes", [&] {
                         std::vector<uint8_t> b(good.begin(), good.begin() + 22);
                         // The value would be 0; it is the number of length bytes that must be
                         // refused.
                         for (uint8_t x : {0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 11}) b.push_back(x);
                         return b;
                     }()});
    cases.push_back({"a length over 31 bits", [&] {
                         std::vector<uint8_t> b(good.begin(), good.begin() + 22);
                         // Four groups of seven one-bits plus 0x0F << 28 give 0xFFFFFFFF, which a
                         // signed 32-bit length cannot hold.
                         for (uint8_t x : {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 11}) b.push_back(x);
                         return b;
                     }()});
    cases.push_back({"bytes after the end", [&] {
                         std::vector<uint8_t> b = good;
                         b.push_back(0);
                         return b;
                     }()});
    for (const Case& c : cases) {
        // Starting with text in place shows that a refused input also clears the output.
        std::u16string text = u"left";
        std::string error;
        EXPECT_FALSE(BinaryFormat::DeserializeString(c.bytes.data(), c.bytes.size(), text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(text.empty()) << c.what;
    }
    std::u16string text;
    std::string error;
    const std::vector<uint8_t> golden = Decode(u"AAEAAAD/////AQAAAAAAAAAGAQAAAANhYmML");
    EXPECT_TRUE(BinaryFormat::DeserializeString(golden.data(), golden.size(), text, error));
    EXPECT_EQ(text, u"abc");
}
