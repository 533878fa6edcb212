/*
 * Checks GUID formatting, parsing, generation and hashing, mostly against one byte pattern whose
 * digits show where each byte ends up. The text forms and the hash both rest on the same field
 * layout.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Guid.h"

using namespace managed::corlib;

TEST(Guid, TextFormsFollowTheFieldLayout) {
    // The first three fields are little-endian, so 33 22 11 00 reads as 00112233, 55 44 as 4455
    // and 77 66 as 6677. The last eight bytes are printed in stored order.
    const uint8_t bytes[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    Guid g = Guid::FromBytes(bytes);
    EXPECT_EQ(g.ToString(), u"00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(g.ToString(u"N"), u"00112233445566778899aabbccddeeff");
    EXPECT_EQ(g.ToString(u"B"), u"{00112233-4455-6677-8899-aabbccddeeff}");
    EXPECT_EQ(g.ToString(u"P"), u"(00112233-4455-6677-8899-aabbccddeeff)");
    EXPECT_THROW(g.ToString(u"Q"), FormatError);
    EXPECT_THROW(g.ToString(u"NN"), FormatError);
    // Parsing accepts either letter case, blanks at the ends and the bracketed forms.
    for (const char16_t* text :
         {u"00112233-4455-6677-8899-aabbccddeeff", u"00112233445566778899AABBCCDDEEFF",
          u" {00112233-4455-6677-8899-aabbccddeeff} ", u"(00112233-4455-6677-8899-AABBCCDDEEFF)"})
        EXPECT_EQ(Guid::Parse(text), g);
    // In order: empty, 31 digits, an underscore for a hyphen, brackets that do not match, and a g
    // among 32 characters.
    for (const char16_t* bad : {u"", u"0011223344556677889aabbccddeeff", u"00112233-4455-6677-8899_aabbccddeeff",
                                u"{00112233-4455-6677-8899-aabbccddeeff)", u"0011223344556677889gaabbccddeeff"})
        EXPECT_THROW(Guid::Parse(bad), FormatError);
    EXPECT_EQ(Guid::Empty().ToString(u"N"), u"00000000000000000000000000000000");
}

TEST(Guid, NewGuidsAreRandomVersionFour) {
    std::set<std::u16string> seen;
    for (int i = 0; i < 1000; ++i) {
        Guid g = Guid::NewGuid();
        std::u16string d = g.ToString();
        // Index 14 opens the third group and holds the version. Index 19 opens the fourth, where
        // the variant bits 10 leave 8, 9, a or b.
        EXPECT_EQ(d[14], u'4');
        EXPECT_TRUE(d[19] == u'8' || d[19] == u'9' || d[19] == u'a' || d[19] == u'b');
        seen.insert(d);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Guid, HashCombinesTheFieldsAsTheManagedTypeDoes) {
    const uint8_t bytes[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                               0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // a ^ (b << 16 | c) ^ (f << 24 | k) with a = 0x00112233, b = 0x4455, c = 0x6677, f = 0xaa, k = 0xff.
    EXPECT_EQ(Guid::FromBytes(bytes).GetHashCode(), static_cast<int32_t>(0x00112233u ^ 0x44556677u ^ 0xaa0000ffu));
    EXPECT_EQ(Guid::Empty().GetHashCode(), 0);
    EXPECT_TRUE(Guid::Empty().IsEmpty());
    EXPECT_FALSE(Guid::FromBytes(bytes).IsEmpty());
}
