// The window text markup: parsing into characters, pages and lines, the breaks a wrap adds (and the spaces it
// replaces), and the characters' label text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/text/TheaterText.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Regex.h"

namespace theatertest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::Color;
using namespace Vantor::Menus::CharacterTheater;

// A character as "c" for a white "text" entry, "c:tag" otherwise, "\n" for a line break, "|" for a page break.
std::string Describe(TheaterTextCharacter* entry) {
    if (!entry->get_IsPrintable()) return "|";
    const std::u16string c(1, entry->get_Character());
    std::string text = c == u"\n" ? "\\n" : U(System::String::NewUtf16(c));
    const std::string tag = U(entry->get_Tag());
    if (tag != "text") text += ":" + tag;
    return text;
}

std::string Describe(TheaterTextList* list) {
    std::string out;
    for (int32_t i = 0; i < list->get_Count(); ++i) out += (i ? " " : "") + Describe(list->get_Item(i));
    return out;
}

// Pages as "line / line || line": lines of one page joined by " / ", pages by " || ".
std::string Describe(TheaterTextPages* pages) {
    std::string out;
    for (int32_t p = 0; p < pages->get_Count(); ++p) {
        if (p) out += " || ";
        TheaterTextPage* page = pages->get_Item(p);
        bool firstLine = true;
        for (TheaterTextLine* line : *page->ToArray()) {
            if (!firstLine) out += " / ";
            firstLine = false;
            std::string text;
            for (TheaterTextCharacter* entry : *line->ToArray()) text += (text.empty() ? "" : " ") + Describe(entry);
            out += "[" + text + "]";
        }
    }
    return out;
}

System::String* Unwrapped(void*, System::String* plain) { return plain; }

class TextTest : public TheaterTest {};

TEST_F(TextTest, MarkupCasesIntoPagesAndLines) {
    const struct {
        const char* text;
        const char* pages;
    } cases[] = {
        {"", "[]"},
        {"abc", "[a b c]"},
        {"ab\ncd", "[a b \\n] / [c d]"},
        {"ab\r\ncd", "[a b \\n] / [c d]"},
        {"a\rb", "[a \r b]"},  // a lone carriage return is a character
        {"a\r", "[a \r]"},     // also at the end, before the line feed the pages add
        {"A[p]B", "[A] || [B]"},
        {"[p]A", " || [A]"},
        {"A\n[p]B", "[A] || [B]"},
        {"A\n\n", "[A \\n] / []"},
        {"[red]Hi[-] there", "[H:red i:red   t h e r e]"},
        {"[red]a[p]b[-]", "[a] || []"},  // "[p]b[-]" is a span: the page break alone
        {"[p]abc[-]", " || []"},
        {"[red][-]", "[[ - ]]"},
        {"[red]abc", "[a b c]"},
        {"x[-]y ] [", "[x [ - ] y   ]   []"},
        {"[green]g\nh[-][blue]b[-]", "[g:green \\n:green] / [h:green b:blue]"},
        {"[text]t[-]", "[t]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Describe(TextProcessor::NormalizeTextWith(S(c.text), &Unwrapped, nullptr)), c.pages);
    }
}

TEST_F(TextTest, UnknownTagsFailTheWholeParse) {
    // Other cases, digits, another script, and a word of letters with a combining mark: all word characters.
    for (const char* text : {"[Red]x[-]", "x[y]z", "[1]", "[赤]字[-]",
                             "[re\xcc\x81"
                             "d]a[-]",
                             "ok [P] ok"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TextParser::Parse(S(text)), managed::ManagedException);
    }
    // Not tags: no word character inside the brackets.
    for (const char* text : {"[]", "[ ]", "[!]", "[-]"}) {
        SCOPED_TRACE(text);
        TheaterTextList* list = TextParser::Parse(S(text));
        EXPECT_EQ(list->get_Count(), static_cast<int32_t>(std::string(text).size()));
    }
    EXPECT_THROW(TextParser::Parse(nullptr), managed::ManagedException);
}

TEST_F(TextTest, ParseKeepsThePageBreakEntry) {
    TheaterTextList* list = TextParser::Parse(S("a[p]b"));
    EXPECT_EQ(Describe(list), "a | b");
    TheaterTextCharacter* pageBreak = list->get_Item(1);
    EXPECT_EQ(U(pageBreak->get_Tag()), "p");
    EXPECT_EQ(pageBreak->get_Character(), u' ');
    EXPECT_FALSE(pageBreak->get_IsLineBreak());
}

TEST_F(TextTest, LabelTextOfACharacter) {
    const struct {
        const char* tag;
        bool printable;
        char16_t c;
        Color color;
        const char* text;
    } cases[] = {
        {"red", true, u'A', Color{1, 0, 0, 1}, "[FF0000]A[-]"},
        {"text", true, u'A', Color{1, 1, 1, 1}, "A"},
        {"text", true, u'A', Color{1, 1, 1, 1.000001f}, "A"},  // the engine's colour equality
        {"p", false, u' ', Color{1, 1, 1, 1}, ""},
        {"x", true, u'B', Color{1.5f, -0.5f, 0.5f, 0.2f}, "[FF007F]B[-]"},
        {"", true, u'\n', Color{1, 1, 1, 1}, "\n"},
        {"blue", true, u'\n', Color{0, 0, 1, 1}, "[0000FF]\n[-]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TheaterTextCharacter* entry = TheaterTextCharacter::Make(S(c.tag), c.printable, c.c, c.color);
        EXPECT_EQ(U(entry->ToString()), c.text);
        EXPECT_EQ(entry->get_IsLineBreak(), c.c == u'\n');
    }
}

// The markup as its two patterns read it, described as Describe(TheaterTextList*) describes a parse: colour spans
// over the whole text, then lone tags in the stretches between them; an unknown tag fails the whole text.
std::string PatternParse(const std::u16string& text) {
    static const managed::corlib::Regex span(u"\\[(\\w+)\\]([^\\[\\]]+)\\[\\-\\]");
    static const managed::corlib::Regex lone(u"\\[(\\w+)\\]");
    std::vector<std::string> out;
    bool failed = false;
    auto plain = [&](std::u16string_view stretch, const std::string& tag) {
        for (char16_t c : stretch) {
            std::string d = c == u'\n' ? "\\n" : U(System::String::NewUtf16(std::u16string(1, c)));
            if (tag != "text") d += ":" + tag;
            out.push_back(d);
        }
    };
    auto stretch = [&](std::u16string_view part) {
        size_t cursor = 0;
        for (const auto& m : lone.Matches(part)) {
            plain(part.substr(cursor, static_cast<size_t>(m.index) - cursor), "text");
            const std::string tag = U(System::String::NewUtf16(m.groups[1].value));
            if (tag == "p") {
                out.push_back("|");
            } else if (tag != "text" && tag != "red" && tag != "green" && tag != "blue") {
                failed = true;  // unknown; a colour or "text" alone stands for nothing
            }
            cursor = static_cast<size_t>(m.index + m.length);
        }
        plain(part.substr(cursor), "text");
    };
    size_t cursor = 0;
    const std::u16string_view view(text);
    for (const auto& m : span.Matches(view)) {
        stretch(view.substr(cursor, static_cast<size_t>(m.index) - cursor));
        const std::string tag = U(System::String::NewUtf16(m.groups[1].value));
        if (tag != "red" && tag != "green" && tag != "blue" && tag != "text" && tag != "p") failed = true;
        if (tag == "p") {
            out.push_back("|");
        } else {
            plain(m.groups[2].value, tag);
        }
        cursor = static_cast<size_t>(m.index + m.length);
    }
    stretch(view.substr(cursor));
    if (failed) return "(fails)";
    std::string joined;
    for (size_t i = 0; i < out.size(); ++i) joined += (i ? " " : "") + out[i];
    return joined;
}

TEST_F(TextTest, TagsAreFoundWhereTheirPatternsFindThem) {
    // Texts built from the markup's own pieces, cut and joined at random: every parse reads as the patterns do.
    const char16_t* pieces[] = {u"[",     u"]",  u"-", u"[-]", u"[red]",  u"[blue]",   u"[p]", u"[text]", u"[re d]",
                                u"[x_1]", u"ab", u" ", u"\n",  u"\u8d64", u"[\u8d64]", u"[]",  u"[[",     u"]]"};
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 400; ++round) {
        std::u16string text;
        const int count = 1 + static_cast<int>(next() % 12);
        for (int i = 0; i < count; ++i) text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        std::string parsed;
        System::Exception* error =
            managed::CatchManaged([&] { parsed = Describe(TextParser::Parse(System::String::NewUtf16(text))); });
        if (error != nullptr) parsed = "(fails)";
        EXPECT_EQ(parsed, PatternParse(text)) << U(System::String::NewUtf16(text));
    }
}

TEST_F(TextTest, BreaksTheWrapAddsOrPutsInPlaceOfASpace) {
    const struct {
        const char* what;
        const char* plain;
        const char* wrapped;
        const char* lines;
    } cases[] = {
        {"added", "abcdef\n", "abc\ndef\n", "[a b c \\n:] / [d e f]"},
        {"replaced spaces keep later breaks in place", "ab cd ef\n", "ab\ncd\nef\n", "[a b \\n:] / [c d \\n:] / [e f]"},
        {"added after a replaced one", "ab cdefg\n", "ab\ncde\nfg\n", "[a b \\n:] / [c d e \\n:] / [f g]"},
        {"a dropped space where the line was empty", "abc de\n", "abc\nde\n", "[a b c \\n:] / [d e]"},
        {"cut short", "abcdef\n", "abc\nd", "[a b c \\n:] / [d e f]"},
        {"nothing wrapped", "ab\n", "", "[a b]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* page = managed::New<TheaterTextList>();
        for (char ch : std::string(c.plain))
            page->Add(TheaterTextCharacter::Make(S("text"), true, static_cast<char16_t>(ch), Color{1, 1, 1, 1}));
        auto* pages = managed::New<TheaterTextPages>();
        pages->Add(TextProcessor::CutPage(page, S(c.wrapped)));
        EXPECT_EQ(Describe(pages), c.lines);
        // The whole text's road cuts each page from the parsed entries: the same lines, on either side of a page
        // break.
        const std::string plain = c.plain;
        System::String* wrapped = S(c.wrapped);
        const auto wrap = [](void* context, System::String*) { return static_cast<System::String*>(context); };
        EXPECT_EQ(Describe(TextProcessor::NormalizeTextWith(S(plain.c_str()), wrap, wrapped)), c.lines);
        EXPECT_EQ(Describe(TextProcessor::NormalizeTextWith(S((plain + "[p]" + plain).c_str()), wrap, wrapped)),
                  std::string(c.lines) + " || " + c.lines);
    }
}

}  // namespace
}  // namespace theatertest
