/*
 * Checks character classification, invariant case mapping and ordinal comparison through static
 * calls on CharInfo. Categories are compared against a table of code points, while casing and
 * comparison are tested on UTF-16 strings. No state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/corlib/CharInfo.h"

using namespace managed::corlib;

TEST(CharInfo, CategoriesOfSampleCharacters) {
    struct Case {
        // Holds a full code point, so one table covers supplementary characters such as U+1F600
        // and a lone surrogate. The surrogate is written as a cast of 0xD800 because a universal
        // character name cannot denote one.
        char32_t c;
        UnicodeCategory cat;
    } cases[] = {
        {U'A', UnicodeCategory::UppercaseLetter},
        {U'z', UnicodeCategory::LowercaseLetter},
        {U'5', UnicodeCategory::DecimalDigitNumber},
        {U'_', UnicodeCategory::ConnectorPunctuation},
        {U' ', UnicodeCategory::SpaceSeparator},
        {U'\n', UnicodeCategory::Control},
        {U'\u3042', UnicodeCategory::OtherLetter},
        {U'\u0301', UnicodeCategory::NonSpacingMark},
        {U'\u0903', UnicodeCategory::SpacingCombiningMark},
        {U'\uFF13', UnicodeCategory::DecimalDigitNumber},
        {U'\u3000', UnicodeCategory::SpaceSeparator},
        {U'\u2028', UnicodeCategory::LineSeparator},
        {U'\u01C5', UnicodeCategory::TitlecaseLetter},
        {U'\u02B0', UnicodeCategory::ModifierLetter},
        {U'\u2164', UnicodeCategory::LetterNumber},
        {U'\u00BD', UnicodeCategory::OtherNumber},
        {U'\u00A5', UnicodeCategory::CurrencySymbol},
        {U'+', UnicodeCategory::MathSymbol},
        {char32_t(0xD800), UnicodeCategory::Surrogate},
        {U'\uE000', UnicodeCategory::PrivateUse},
        {U'\u0378', UnicodeCategory::OtherNotAssigned},
        {U'\U0001F600', UnicodeCategory::OtherSymbol},
        {U'\U00020000', UnicodeCategory::OtherLetter},
        {U'\u00AB', UnicodeCategory::InitialQuotePunctuation},
        {U'\U0010FFFF', UnicodeCategory::OtherNotAssigned},
        {U'\u200B', UnicodeCategory::Format},
    };
    // The code point is printed in hex on failure, since many of the samples have no visible
    // glyph.
    for (const auto& c : cases) EXPECT_EQ(CharInfo::GetUnicodeCategory(c.c), c.cat) << std::hex << uint32_t(c.c);
    EXPECT_TRUE(CharInfo::IsWordChar(U'\u0301'));
    EXPECT_FALSE(CharInfo::IsWordChar(U'\u0903'));  // spacing marks are not word characters
    EXPECT_TRUE(CharInfo::IsWhiteSpace(U'\u3000'));
    EXPECT_TRUE(CharInfo::IsWhiteSpace(U'\u0085'));
    EXPECT_FALSE(CharInfo::IsWhiteSpace(U'\u200B'));
}

TEST(CharInfo, InvariantCasing) {
    // The upper case of U+00FF is U+0178, so the mapping must be able to leave the Latin-1 range.
    EXPECT_EQ(CharInfo::ToUpperInvariant(u"abc\u00e9\u00ff\u0101\u03c3\u0444\uff41"),
              u"ABC\u00c9\u0178\u0100\u03a3\u0424\uff21");
    EXPECT_EQ(CharInfo::ToLowerInvariant(u"ABC\u00c9\u0178\u0100\u03a3\u0424\uff21"),
              u"abc\u00e9\u00ff\u0101\u03c3\u0444\uff41");
    // One-to-one mappings only: sharp s stays, the Turkish i's are left alone.
    EXPECT_EQ(CharInfo::ToUpperInvariant(u"\u00df\u0131"), u"\u00df\u0131");
    EXPECT_EQ(CharInfo::ToLowerInvariant(u"\u0130"), u"\u0130");
    // Supplementary letters map as pairs.
    EXPECT_EQ(CharInfo::ToUpperInvariant(u"\U00010428"), u"\U00010400");
    EXPECT_EQ(CharInfo::ToUpperInvariant(u"team_effect"), u"TEAM_EFFECT");
}

TEST(CharInfo, OrdinalComparisons) {
    EXPECT_EQ(CharInfo::CompareOrdinalIgnoreCase(u"Friend", u"FRIEND"), 0);
    EXPECT_TRUE(CharInfo::EqualsOrdinalIgnoreCase(u"\u00e9t\u00e9", u"\u00c9T\u00c9"));
    EXPECT_FALSE(CharInfo::EqualsOrdinalIgnoreCase(u"abc", u"abcd"));
    // Without folding, 'a' (0x61) would sort after 'A' (0x41). The negative result shows that the
    // strings tie on two letters and differ at c against D.
    EXPECT_LT(CharInfo::CompareOrdinalIgnoreCase(u"abc", u"ABD"), 0);
    EXPECT_GT(CharInfo::CompareOrdinalIgnoreCase(u"abcd", u"ABC"), 0);
    // Raw values decide here: 'B' is 0x42 and 'a' is 0x61. Folding the case first would reverse
    // the sign.
    EXPECT_LT(CharInfo::CompareOrdinal(u"B", u"a"), 0);
    // U+1F600 is stored as a pair starting with 0xD83D, which is below 0xFF01.
    EXPECT_GT(CharInfo::CompareOrdinal(u"\uFF01", u"\U0001F600"), 0);  // code units, not code points
}
