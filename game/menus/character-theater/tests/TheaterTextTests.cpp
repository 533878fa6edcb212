// The window text markup: parsing into characters, pages and lines, the breaks a wrap adds (and the spaces it
// replaces), and the characters' label text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/text/TheaterText.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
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
        EXPECT_THROW(TextProcessor::NormalizeTextWith(S(text), &Unwrapped, nullptr), managed::ManagedException);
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

// An entry in full: tag, printable, character (as a number) and colour.
std::string DescribeFully(TheaterTextCharacter* entry) {
    const Color c = entry->get_Color();
    return U(entry->get_Tag()) + (entry->get_IsPrintable() ? "+" : "-") +
           std::to_string(static_cast<int>(entry->get_Character())) + "(" + std::to_string(c.r) + "," +
           std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

std::string DescribeFully(TheaterTextPages* pages) {
    std::string out;
    for (int32_t p = 0; p < pages->get_Count(); ++p) {
        out += "page:";
        for (TheaterTextLine* line : *pages->get_Item(p)->ToArray()) {
            out += " line:";
            for (TheaterTextCharacter* entry : *line->ToArray()) out += " " + DescribeFully(entry);
        }
        out += "\n";
    }
    return out;
}

// A wrap that breaks where a label of `width` characters would: at the last space of a line too long (the space
// becomes the break) or inside a word longer than the line.
System::String* WrapAtWidth(void* context, System::String* plain) {
    const size_t width = *static_cast<size_t*>(context);
    std::u16string out;
    size_t lineStart = 0;
    for (char16_t c : plain->View()) {
        if (c == u'\n') {
            out.push_back(c);
            lineStart = out.size();
            continue;
        }
        if (out.size() - lineStart >= width) {
            const size_t space = out.find_last_of(u' ');
            if (space != std::u16string::npos && space >= lineStart && c != u' ') {
                out[space] = u'\n';
                lineStart = space + 1;
            } else {
                out.push_back(u'\n');
                lineStart = out.size();
            }
        }
        out.push_back(c);
    }
    return System::String::NewUtf16(out);
}

// The pages as the parse and the page cut make them one step at a time: the parse's list (the text ending in a
// line feed), a page per page-break entry, each page cut against the wrap of its characters.
TheaterTextPages* PagesStepByStep(const std::u16string& text, TextProcessor::WrapFunction wrap, void* context,
                                  bool plainText) {
    std::u16string withFeed = text;
    if (withFeed.empty() || withFeed.back() != u'\n') withFeed.push_back(u'\n');
    TheaterTextList* entries = nullptr;
    if (plainText) {
        entries = managed::New<TheaterTextList>();
        for (char16_t c : withFeed) entries->Add(TheaterTextCharacter::Make(S("text"), true, c, Color{1, 1, 1, 1}));
    } else {
        entries = TextParser::Parse(System::String::NewUtf16(withFeed));
    }
    auto* pages = managed::New<TheaterTextPages>();
    auto* page = managed::New<TheaterTextList>();
    const auto cut = [&] {
        std::u16string plain;
        for (int32_t k = 0; k < page->get_Count(); ++k) plain.push_back(page->get_Item(k)->get_Character());
        pages->Add(TextProcessor::CutPage(page, wrap(context, System::String::NewUtf16(plain))));
        page = managed::New<TheaterTextList>();
    };
    for (int32_t i = 0; i < entries->get_Count(); ++i) {
        TheaterTextCharacter* entry = entries->get_Item(i);
        if (U(entry->get_Tag()) == "p") {
            cut();
        } else {
            page->Add(entry);
        }
    }
    cut();
    return pages;
}

TEST_F(TextTest, TheWholeTextIsCutAsItsParseAndPageCutsWouldBe) {
    // Texts of the markup's pieces and words, cut at several widths: the pages, lines and every entry in full (tag,
    // printable, character, colour) are what the parse's list cut page by page gives; a text that does not parse
    // fails both ways; its plain form is cut as its characters would be.
    const char16_t* pieces[] = {u"[",
                                u"]",
                                u"[-]",
                                u"[red]",
                                u"[green]",
                                u"[blue]",
                                u"[p]",
                                u"[text]",
                                u"[x]",
                                u"ab",
                                u"word",
                                u"longerword",
                                u"a much longer stretch",
                                u" ",
                                u"  ",
                                u"\n",
                                u"\u8d64",
                                u"\u200b",
                                u"[red]hi there[-]"};
    uint32_t seed = 777;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int parsed = 0;
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const int count = static_cast<int>(next() % 24);
        for (int i = 0; i < count; ++i) text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        size_t width = 3 + next() % 20;
        SCOPED_TRACE(U(System::String::NewUtf16(text)) + " at width " + std::to_string(width));
        std::string whole, stepwise;
        const bool wholeFails = managed::CatchManaged([&] {
                                    whole = DescribeFully(TextProcessor::NormalizeTextWith(
                                        System::String::NewUtf16(text), &WrapAtWidth, &width));
                                }) != nullptr;
        const bool stepwiseFails = managed::CatchManaged([&] {
                                       stepwise = DescribeFully(PagesStepByStep(text, &WrapAtWidth, &width, false));
                                   }) != nullptr;
        EXPECT_EQ(wholeFails, stepwiseFails);
        EXPECT_EQ(whole, stepwise);
        if (!wholeFails) ++parsed;
        EXPECT_EQ(
            DescribeFully(TextProcessor::NormalizePlainTextWith(System::String::NewUtf16(text), &WrapAtWidth, &width)),
            DescribeFully(PagesStepByStep(text, &WrapAtWidth, &width, true)));
    }
    EXPECT_GT(parsed, 100);  // the table is not all failures
}

TEST_F(TextTest, EveryEntryOfTheCutTextIsAnObjectOfItsOwn) {
    // The entries are made together but each is its own object: changing one changes no other, and all of them
    // outlive a collection while only the lines hold them.
    TheaterTextPages* pages = TextProcessor::NormalizeTextWith(S("aaa [red]aa[-]\naa[p]aa"), &Unwrapped, nullptr);
    managed::Collect();
    std::vector<TheaterTextCharacter*> seen;
    for (int32_t p = 0; p < pages->get_Count(); ++p)
        for (TheaterTextLine* line : *pages->get_Item(p)->ToArray())
            for (TheaterTextCharacter* entry : *line->ToArray()) seen.push_back(entry);
    ASSERT_EQ(seen.size(), 11u);
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t k = i + 1; k < seen.size(); ++k) EXPECT_NE(seen[i], seen[k]);
    seen[0]->set_Character(u'z');
    seen[0]->set_Color(Color{0, 0, 0, 1});
    EXPECT_EQ(Describe(pages), "[z a a   a:red a:red \\n] / [a a] || [a a]");
    EXPECT_EQ(U(seen[0]->ToString()), "[000000]z[-]");
    EXPECT_EQ(U(seen[1]->ToString()), "a");
}

}  // namespace
}  // namespace theatertest
