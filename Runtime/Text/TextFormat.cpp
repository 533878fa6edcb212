/*
 * Turns rich-text markup in 16-bit text into a flat list of format changes, and replays such a
 * list on a stack. ParseRichTextTags walks the text once, lets RichTextTagName recognise a tag,
 * converts its value by the tag's kind and appends a record of where the tag starts and how much
 * it covers. The finished list must nest properly, otherwise it is emptied and the markup counts
 * as plain text. FormatStack then expects the records in text order: an opening one pushes a
 * modified copy of the current format and a closing one pops it.
 */
#include "Runtime/Text/TextFormat.h"

#include <climits>
#include <cstdio>

#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

// Tag names and quad attribute names share one table, looked up in this order.
const char* const kRichTextTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
// Must equal the length of the name table, since the lookup loops use it both as their bound and
// as the "not found" value.
constexpr int kRichTextTagCount = 10;
// The values index the name table, and for the first six 1 << value is also the matching format
// flag: kTagSize is 3, and 1 << 3 is 8, kFormatSize. Reordering needs all three changed together.
enum RichTextTagIndex {
    kTagB,
    kTagI,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight
};

struct RichTextColorName {
    const char* name;
    uint8_t r, g, b;
};
const RichTextColorName kRichTextColorNames[] = {
    {"red", 255, 0, 0},           {"cyan", 0, 255, 255},    {"blue", 0, 0, 255},       {"darkblue", 0, 0, 160},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},  {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255},     {"white", 255, 255, 255}, {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"black", 0, 0, 0},           {"orange", 255, 165, 0},  {"brown", 165, 42, 42},    {"maroon", 128, 0, 0},
    {"green", 0, 128, 0},         {"olive", 128, 128, 0},   {"navy", 0, 0, 128},       {"teal", 0, 128, 128},
    {"aqua", 0, 255, 255},        {"magenta", 255, 0, 255},
};

// A text unit as the tag comparison sees it: its low byte, ASCII upper case folded.
inline char RichTextFold(uint16_t unit) {
    char c = char(unit & 0xFF);
    if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
    return c;
}

// True when name matches text at p; sets end to the position after the name.
bool RichTextNameAt(const uint16_t* text, int count, int p, const char* name, int& end) {
    int i = p;
    for (const char* n = name; *n != '\0'; ++n, ++i)
        if (i >= count || RichTextFold(text[i]) != *n) return false;
    // The end may equal count when the name closes the text, so callers test it before reading the
    // next unit.
    end = i;
    return true;
}

// Decimal conversion of player text: white space, a sign, digits; saturates at the 32-bit limits
// instead of overflowing.
int32_t RichTextStringToInt(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r'))) ++i;
    bool negative = false;
    // One sign is consumed at most: "+-5" stops at the '-' with no digits read and yields 0.
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    int64_t result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        result = result * 10 + (value[i] - '0');
        // Capping after each digit keeps the next multiplication far inside 64 bits. The cap is
        // one above INT32_MAX so that -2147483648 stays reachable; the positive case is cut back
        // below.
        if (result > int64_t(INT32_MAX) + 1) result = int64_t(INT32_MAX) + 1;
    }
    if (negative) result = -result;
    if (result > INT32_MAX) return INT32_MAX;
    if (result < INT32_MIN) return INT32_MIN;
    return int32_t(result);
}

// Reads "=value" at p (or nothing when p is not '='); stops at '>', at a space when asked, or at the end.
std::string RichTextTagValue(const uint16_t* text, int count, int& p, bool stopAtSpace) {
    std::string value;
    // A tag without a value leaves p where it is and yields an empty string, which ParseColor
    // turns into white and the integer conversion into 0.
    if (p >= count || text[p] != '=') return value;
    ++p;
    while (p < count && text[p] != '>' && !(stopAtSpace && text[p] == ' ')) value.push_back(char(text[p++] & 0xFF));
    // Strips one matching pair of quotes around at least one character; a bare pair of quotes is
    // kept as it is. With stopAtSpace, a space ends the value even inside quotes.
    if (value.size() >= 3 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

// The tag at p: its index and closing flag, with p moved after the name; -1 when there is none.
int RichTextTagName(const uint16_t* text, int count, int& p, bool& closing) {
    // The caller guarantees p < count. A '<' as the last unit cannot start a tag.
    if (text[p] != '<' || p + 1 >= count) return -1;
    closing = text[p + 1] == '/';
    const int nameStart = p + (closing ? 2 : 1);
    for (int t = 0; t < kRichTextTagCount; ++t) {
        int end = 0;
        if (!RichTextNameAt(text, count, nameStart, kRichTextTagNames[t], end) || end >= count) continue;
        const uint16_t next = text[end];
        // What follows the name decides, so a longer word that merely begins with "b" is not taken
        // for bold. A closing tag takes no value, and only "quad" may be followed by a space,
        // which introduces its attributes.
        if (next == '>' || (next == '=' && !closing) || (next == ' ' && t == kTagQuad)) {
            p = end;
            return t;
        }
    }
    return -1;
}

// Returns the fallback when no number can be read, so a malformed quad attribute keeps its
// default.
float RichTextFloat(const std::string& value, float fallback) {
    float result = fallback;
    if (std::sscanf(value.c_str(), "%f", &result) != 1) return fallback;
    return result;
}

// Scans forward to the '>' or the end of the text, trying every name at each position and skipping
// a unit where none is followed by '='. Colour, size and material also set their flag on the
// quad's own record, so one record can carry several changes.
void RichTextQuadAttributes(const uint16_t* text, int count, int& p, TextFormatChange& change) {
    while (p < count && text[p] != '>') {
        int t = 0;
        int end = 0;
        for (; t < kRichTextTagCount; ++t)
            if (RichTextNameAt(text, count, p, kRichTextTagNames[t], end) && end < count && text[end] == '=') break;
        if (t == kRichTextTagCount) {
            ++p;
            continue;
        }
        // Leaves p on the '=', which RichTextTagValue expects to find there.
        p = end;
        TextFormat& format = change.format;
        switch (t) {
            case kTagColor:
                change.flags |= kFormatColor;
                format.color = ParseColor(RichTextTagValue(text, count, p, true));
                break;
            case kTagSize:
                change.flags |= kFormatSize;
                format.size = RichTextStringToInt(RichTextTagValue(text, count, p, true));
                break;
            case kTagMaterial:
                change.flags |= kFormatMaterial;
                format.material = RichTextStringToInt(RichTextTagValue(text, count, p, true));
                break;
            case kTagX:
                format.quadX = RichTextFloat(RichTextTagValue(text, count, p, true), format.quadX);
                break;
            case kTagY:
                format.quadY = RichTextFloat(RichTextTagValue(text, count, p, true), format.quadY);
                break;
            case kTagWidth:
                format.quadWidth = RichTextFloat(RichTextTagValue(text, count, p, true), format.quadWidth);
                break;
            case kTagHeight:
                format.quadHeight = RichTextFloat(RichTextTagValue(text, count, p, true), format.quadHeight);
                break;
            default:
                break;  // "b", "i", "quad": the next pass steps over the '='
        }
    }
}

// Compares the whole flag set, not just one bit, so a closing record must carry exactly the flags
// of the innermost open one. An empty list is valid.
bool ValidateRichTextNesting(const std::vector<TextFormatChange>& changes) {
    std::vector<int32_t> open;
    for (const TextFormatChange& change : changes) {
        if ((change.flags & kFormatClosing) == 0) {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || open.back() != (change.flags & ~kFormatClosing)) return false;
        open.pop_back();
    }
    return open.empty();
}

// Relies on ASCII order, digits before upper case before lower case: 'f' passes both tests and
// gives 102 - 97 + 10 = 15.
int RichTextHexNibble(char c) {
    if (c <= '9') return c - '0';
    if (c <= 'Z') return c - 'A' + 10;
    return c - 'a' + 10;
}

}  // namespace

ColorRGBA32 ParseColor(const std::string& value) {
    ColorRGBA32 result(255, 255, 255, 255);
    if (!value.empty() && value[0] == '#') {
        std::string hex = value;
        // The short forms double each digit: "#f80" becomes "#ff8800", which is 255, 136, 0.
        if (hex.size() == 4 || hex.size() == 5) {
            std::string doubled = "#";
            for (size_t i = 1; i < hex.size(); ++i) doubled.append(2, hex[i]);
            hex = doubled;
        }
        if (hex.size() == 7 || hex.size() == 9) {
            // Alpha starts at 255 and stays so when only three pairs are given.
            uint8_t bytes[4] = {255, 255, 255, 255};
            const size_t pairs = (hex.size() - 1) / 2;
            for (size_t i = 0; i < pairs; ++i)
                bytes[i] = uint8_t(RichTextHexNibble(hex[1 + 2 * i]) * 16 + RichTextHexNibble(hex[2 + 2 * i]));
            result = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
        }
        return result;
    }
    for (const RichTextColorName& name : kRichTextColorNames)
        if (StrICmp(value.c_str(), name.name) == 0) return ColorRGBA32(name.r, name.g, name.b, 255);
    return result;
}

void ParseRichTextTags(const uint16_t* text, int count, std::vector<TextFormatChange>& changes) {
    changes.clear();
    if (text == nullptr) return;
    int p = 0;
    while (p < count) {
        const int start = p;
        bool closing = false;
        // A separate cursor, so that a failed match leaves p in place and the scan resumes one
        // unit later.
        int e = p;
        const int t = RichTextTagName(text, count, e, closing);
        if (t < 0) {
            ++p;
            continue;
        }
        TextFormatChange change;
        change.start = start;
        // An attribute name used as a tag, such as x, keeps the default flags, which are the
        // closing bit alone. No open record matches that, so validation rejects the whole markup.
        if (t <= kTagQuad) change.flags = (1 << t) | (closing ? kFormatClosing : 0);
        if (!closing) {
            switch (t) {
                case kTagColor:
                    change.format.color = ParseColor(RichTextTagValue(text, count, e, false));
                    break;
                case kTagSize:
                    change.format.size = RichTextStringToInt(RichTextTagValue(text, count, e, false));
                    break;
                case kTagMaterial:
                    change.format.material = RichTextStringToInt(RichTextTagValue(text, count, e, false));
                    break;
                case kTagQuad:
                    RichTextQuadAttributes(text, count, e, change);
                    break;
                default:
                    break;
            }
        }
        // Counts the '>' that e stands on: a size=20 tag at 0 has it at 8, so the length is 9 and
        // the scan resumes at 9. If the text ends without '>', the record reaches one past it,
        // which the layout clips.
        change.length = e - start + 1;
        changes.push_back(change);
        if (t == kTagQuad) {
            // A quad has no closing tag of its own, so one is added at once. Copying the record
            // keeps any colour, size or material flags, which validation needs to match the pair.
            TextFormatChange implied = change;
            implied.flags |= kFormatClosing;
            implied.length = 0;
            changes.push_back(implied);
        }
        p = e + 1;
    }
    if (!ValidateRichTextNesting(changes)) changes.clear();
}

FormatStack::FormatStack(ColorRGBA32 color, int32_t size, int32_t style) {
    TextFormat base;
    base.style = style;
    base.color = color;
    base.size = size;
    m_Formats.push_back(base);
}

void FormatStack::Apply(const TextFormatChange& change) {
    if ((change.flags & kFormatClosing) != 0) {
        // Valid markup never pops the base format; a caller's stray closing record cannot either.
        if (m_Formats.size() > 1) m_Formats.pop_back();
        return;
    }
    // Starting from the current top makes nested tags inherit: bold inside italic gives style 3.
    // The quad rectangle is not copied; the layout reads it from the change record.
    TextFormat next = m_Formats.back();
    if (change.flags & kFormatBold) next.style |= 1;
    if (change.flags & kFormatItalic) next.style |= 2;
    if (change.flags & kFormatColor) next.color = change.format.color;
    if (change.flags & kFormatSize) next.size = change.format.size;
    if (change.flags & kFormatMaterial) next.material = change.format.material;
    m_Formats.push_back(next);
}
