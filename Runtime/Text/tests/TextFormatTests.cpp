/*
 * Checks the rich text parser and the stack that applies its result. ParseRichTextTags turns
 * UTF-16 text into a flat list of records in text order, one for each opening and closing tag,
 * with position, flags and the parsed value. FormatStack then takes these records one by one and
 * keeps the format in force on top. The tests cover colour values, accepted and rejected markup,
 * attribute values, number limits and nesting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Text/TextFormat.h"

namespace {

// Widens each char to one unit without decoding UTF-8, so it suits ASCII text alone.
std::vector<uint16_t> TagUtf16(const std::string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

// An empty result means either that the text has no tags or that its markup was rejected; the
// parser's output does not tell the two apart. For an empty text the length is 0 and the pointer
// must not be read.
std::vector<TextFormatChange> Parse(const std::string& text) {
    std::vector<uint16_t> units = TagUtf16(text);
    std::vector<TextFormatChange> changes;
    ParseRichTextTags(units.data(), int(units.size()), changes);
    return changes;
}

struct ColorCase {
    const char* value;
    uint8_t r, g, b, a;
};

}  // namespace

TEST(RichTextColor, HexValuesNamesAndNonsense) {
    // Three or four hex digits are doubled, so "#1234" gives 0x11, 0x22, 0x33, 0x44, and a missing
    // alpha becomes 255. Names ignore case. Whatever cannot be read, including a wrong number of
    // digits such as "#12", gives opaque white.
    const ColorCase cases[] = {
        {"#F00", 255, 0, 0, 255},          {"#ff000080", 255, 0, 0, 128}, {"#12", 255, 255, 255, 255},
        {"#1234", 0x11, 0x22, 0x33, 0x44}, {"#00ff00", 0, 255, 0, 255},   {"nonsense", 255, 255, 255, 255},
        {"RED", 255, 0, 0, 255},           {"orange", 255, 165, 0, 255},  {"", 255, 255, 255, 255},
        {"#", 255, 255, 255, 255},
    };
    for (const ColorCase& c : cases) {
        ColorRGBA32 color = ParseColor(c.value);
        EXPECT_EQ(c.r, color.r) << c.value;
        EXPECT_EQ(c.g, color.g) << c.value;
        EXPECT_EQ(c.b, color.b) << c.value;
        EXPECT_EQ(c.a, color.a) << c.value;
    }
}

// Each row: a text and the (start, length, flags) of every record, or none when rejected or absent.
TEST(RichTextTags, RecordsAndRejections) {
    struct Row {
        const char* text;
        std::vector<std::vector<int>> records;
    };
    // A closing record repeats the bit of its tag and adds 0x8000. In "<b>x</b>" the opening tag
    // covers units 0 to 2, x is unit 3, and the closing tag starts at 4 with length 4. Rejection
    // is total: "<b>x" gives no record, although its opening tag is well formed. A quad has no
    // written end, so the parser adds a closing record of length 0 itself.
    const Row rows[] = {
        {"", {}},
        {"plain text", {}},
        {"<b>x</b>", {{0, 3, 0x1}, {4, 4, 0x8001}}},
        {"<b><i>x</i></b>", {{0, 3, 1}, {3, 3, 2}, {7, 4, 0x8002}, {11, 4, 0x8001}}},
        {"<b><i>x</b></i>", {}},                      // crossed nesting
        {"<b>x", {}},                                 // never closed
        {"x</b>", {}},                                // closed, never opened
        {"<bold>", {}},                               // "b" followed by 'o' is no tag
        {"<b=1>x</b>", {{0, 3, 1}, {6, 4, 0x8001}}},  // b=1 covers '<', 'b', '='
        {"a<x=3>b", {}},                              // x rejects all markup
        {"<quad>", {{0, 6, 0x20}, {0, 0, 0x8020}}},
        {"</quad>", {}},       // a written closing quad
        {"a<", {}},            // '<' last
        {"<color=red>x", {}},  // unterminated by a closing tag
        {"<COLOR=RED>x</color>", {{0, 11, 0x4}, {12, 8, 0x8004}}},
    };
    for (const Row& row : rows) {
        std::vector<TextFormatChange> changes = Parse(row.text);
        // Stops the test on a wrong count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(row.records.size(), changes.size()) << row.text;
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(row.records[i][0], changes[i].start) << row.text << " record " << i;
            EXPECT_EQ(row.records[i][1], changes[i].length) << row.text << " record " << i;
            EXPECT_EQ(row.records[i][2], changes[i].flags) << row.text << " record " << i;
        }
    }
}

TEST(RichTextTags, ValuesQuotedAndQuadAttributes) {
    // The list alternates opening and closing records, so the second colour is at index 2. Double
    // and single quotes are both accepted, and the name inside still ignores case.
    std::vector<TextFormatChange> quoted = Parse("<color=\"red\">a</color><color='Red'>b</color>");
    ASSERT_EQ(4u, quoted.size());
    EXPECT_EQ(255, quoted[0].format.color.r);
    EXPECT_EQ(0, quoted[0].format.color.g);
    EXPECT_EQ(255, quoted[2].format.color.r);
    EXPECT_EQ(0, quoted[2].format.color.b);

    std::vector<TextFormatChange> quad = Parse("<quad material=1 size=40 x=0.5 y=0 width=0.5 height=0.5>");
    ASSERT_EQ(2u, quad.size());
    // The attributes add 0x18 to the quad's own 0x20; the bare quad below has 0x20 alone. The
    // closing record carries the same bits plus 0x8000.
    EXPECT_EQ(0x38, quad[0].flags);
    EXPECT_EQ(0x8038, quad[1].flags);
    EXPECT_EQ(quad[0].start, quad[1].start);
    EXPECT_EQ(0, quad[1].length);
    EXPECT_EQ(1, quad[0].format.material);
    EXPECT_EQ(40, quad[0].format.size);
    EXPECT_FLOAT_EQ(0.5f, quad[0].format.quadX);
    EXPECT_FLOAT_EQ(0.0f, quad[0].format.quadY);
    EXPECT_FLOAT_EQ(0.5f, quad[0].format.quadWidth);
    EXPECT_FLOAT_EQ(0.5f, quad[0].format.quadHeight);

    // The space before the end of the tag is no error, and a width that is not given counts as 1.
    std::vector<TextFormatChange> bare = Parse("<quad >");
    ASSERT_EQ(2u, bare.size());
    EXPECT_FLOAT_EQ(1.0f, bare[0].format.quadWidth);
    EXPECT_EQ(0x20, bare[0].flags);
}

// Player text may carry any number: it saturates instead of overflowing, and users clamp it.
TEST(RichTextTags, HugeSizesSaturate) {
    // Both numbers lie far outside 32 bits, so plain accumulation would overflow a signed integer.
    // Index 2 is the opening record of the second size tag.
    std::vector<TextFormatChange> huge = Parse("<size=99999999999999>x</size><size=-99999999999>y</size>");
    ASSERT_EQ(4u, huge.size());
    EXPECT_EQ(INT32_MAX, huge[0].format.size);
    EXPECT_EQ(INT32_MIN, huge[2].format.size);
    // A value without digits reads as 0 but does not reject the markup: the records still exist.
    EXPECT_EQ(0, Parse("<size=abc>x</size>")[0].format.size);
}

TEST(RichTextFormatStack, BoldAndItalicOnlySwitchOn) {
    std::vector<TextFormatChange> changes = Parse("<b><i><b>x</b></i></b>");
    ASSERT_EQ(6u, changes.size());
    // The base format is already bold (style 1). Three opening records add 1, 2 and 1 to it as
    // bits, so the style becomes 3, while size and colour carry over from the base.
    FormatStack stack(ColorRGBA32(1, 2, 3, 4), 12, 1);
    EXPECT_EQ(1u, stack.Depth());
    stack.Apply(changes[0]);
    stack.Apply(changes[1]);
    stack.Apply(changes[2]);
    EXPECT_EQ(3, stack.Top().style);
    EXPECT_EQ(12, stack.Top().size);
    EXPECT_EQ(1, stack.Top().color.r);
    for (size_t i = 3; i < 6; ++i) stack.Apply(changes[i]);
    EXPECT_EQ(1u, stack.Depth());
    // After three closing records the base is on top again and still bold: closing a bold tag
    // returns to the format below it and does not clear the bit.
    EXPECT_EQ(1, stack.Top().style);
    // A stray closing record never pops the base format.
    stack.Apply(changes[5]);
    EXPECT_EQ(1u, stack.Depth());
}
