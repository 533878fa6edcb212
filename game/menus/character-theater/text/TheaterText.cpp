#include "game/menus/character-theater/text/TheaterText.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/ObjectBlock.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/Collections.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::Color;
using System::String;
using StringList = System::Collections::Generic::List<String*>;

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// A colour component as "X2": times 255, truncated toward zero, clamped to 0..255.
void AppendComponent(std::u16string& out, float component) {
    const float scaled = component * 255.0f;
    int32_t value = 0;
    if (scaled >= 255.0f) {
        value = 255;
    } else if (scaled > 0.0f) {
        value = static_cast<int32_t>(scaled);
    }
    out.push_back(kHexDigits[value >> 4]);
    out.push_back(kHexDigits[value & 15]);
}

std::u16string WithoutCarriageReturns(String* text) {
    const std::u16string_view view = text->View();
    std::u16string out;
    out.reserve(view.size());
    // Copied a stretch at a time: only a "\r" that starts a "\r\n" pair is left out.
    size_t from = 0;
    for (size_t r = view.find(u'\r'); r != std::u16string_view::npos; r = view.find(u'\r', r + 1)) {
        if (r + 1 >= view.size() || view[r + 1] != u'\n') continue;
        out.append(view.substr(from, r - from));
        from = r + 1;
    }
    out.append(view.substr(from));
    return out;
}

// A marked stretch: "[tag]body[-]" (a colour span) or a lone "[tag]" (body empty), tag made of word characters.
struct TagMatch {
    size_t index = 0;
    size_t length = 0;
    std::u16string_view tag;
    std::u16string_view body;
};

// The ']' closing a tag opened at `open`, or npos: a tag holds one or more word characters.
size_t TagClose(std::u16string_view text, size_t open) {
    size_t k = open + 1;
    while (k < text.size() && managed::corlib::CharInfo::IsWordChar(text[k])) ++k;
    return k > open + 1 && k < text.size() && text[k] == u']' ? k : std::u16string_view::npos;
}

// Every colour span, left to right without overlaps: "\[(\w+)\]([^\[\]]+)\[-\]". The body runs to the first
// bracket, which must open "[-]"; no shorter body could end before one, so each '[' is tried once.
std::vector<TagMatch> FindSpans(std::u16string_view text) {
    std::vector<TagMatch> spans;
    for (size_t open = text.find(u'['); open != std::u16string_view::npos; open = text.find(u'[', open + 1)) {
        const size_t close = TagClose(text, open);
        if (close == std::u16string_view::npos) continue;
        size_t end = close + 1;
        while (end < text.size() && text[end] != u'[' && text[end] != u']') ++end;
        if (end == close + 1 || text.substr(end, 3) != u"[-]") continue;
        spans.push_back(TagMatch{open, end + 3 - open, text.substr(open + 1, close - open - 1),
                                 text.substr(close + 1, end - close - 1)});
        open = end + 2;
    }
    return spans;
}

// Every lone tag, left to right: "\[(\w+)\]".
std::vector<TagMatch> FindLoneTags(std::u16string_view text) {
    std::vector<TagMatch> tags;
    for (size_t open = text.find(u'['); open != std::u16string_view::npos; open = text.find(u'[', open + 1)) {
        const size_t close = TagClose(text, open);
        if (close == std::u16string_view::npos) continue;
        tags.push_back(TagMatch{open, close + 1 - open, text.substr(open + 1, close - open - 1), {}});
        open = close;
    }
    return tags;
}

String* Sub(std::u16string_view text, size_t from, size_t count) { return String::NewUtf16(text.substr(from, count)); }

TheaterTextList* Characters(String* tag, String* body, Color color) {
    if (body == nullptr) return managed::New<TheaterTextList>();
    auto* list = managed::New<TheaterTextList>(body->Length());
    for (char16_t c : body->View()) list->Add(TheaterTextCharacter::Make(tag, true, c, color));
    return list;
}

// The same entries added to a list directly.
void AppendCharacters(TheaterTextList* list, String* tag, std::u16string_view body, Color color) {
    for (char16_t c : body) list->Add(TheaterTextCharacter::Make(tag, true, c, color));
}

TheaterTextCharacter* LineBreak() {
    return TheaterTextCharacter::Make(String::Empty(), true, u'\n', Color{1.0f, 1.0f, 1.0f, 1.0f});
}

managed::StaticRoot<TheaterColorTextGenerator::ColorTable> s_theaterColors;
managed::StaticRoot<TextParser::GeneratorTable> s_generators;

}  // namespace

// --- TheaterTextCharacter ---

TheaterTextCharacter* TheaterTextCharacter::Make(String* tag, bool printable, char16_t character, Color color) {
    auto* entry = managed::New<TheaterTextCharacter>();
    entry->tag = tag;
    entry->isPrintable = printable;
    entry->character = character;
    entry->color = color;
    return entry;
}

String* TheaterTextCharacter::ToString() {
    if (!isPrintable) return String::Empty();
    if (color == Color{1.0f, 1.0f, 1.0f, 1.0f}) return String::NewUtf16(std::u16string_view(&character, 1));
    std::u16string out;
    AppendText(out);
    return String::NewUtf16(out);
}

void TheaterTextCharacter::AppendText(std::u16string& out) const {
    if (!isPrintable) return;
    if (color == Color{1.0f, 1.0f, 1.0f, 1.0f}) {
        out.push_back(character);
        return;
    }
    out += u'[';
    AppendComponent(out, color.r);
    AppendComponent(out, color.g);
    AppendComponent(out, color.b);
    out += u']';
    out.push_back(character);
    out += u"[-]";
}

// --- Generators ---

StringList* TheaterTextGenerator::CanProcessTags() {
    auto* tags = managed::New<StringList>();
    tags->Add(MORVA_LITERAL("text"));
    return tags;
}

TheaterTextList* TheaterTextGenerator::Generate(String*, String* body) {
    return Characters(MORVA_LITERAL("text"), body, Color{1.0f, 1.0f, 1.0f, 1.0f});
}

TheaterColorTextGenerator::ColorTable* TheaterColorTextGenerator::get_colors() {
    if (s_theaterColors.Get() == nullptr) {
        auto* table = managed::New<ColorTable>();
        table->Add(MORVA_LITERAL("red"), Color::get_red());
        table->Add(MORVA_LITERAL("green"), Color::get_green());
        table->Add(MORVA_LITERAL("blue"), Color::get_blue());
        s_theaterColors = table;
    }
    return s_theaterColors.Get();
}

StringList* TheaterColorTextGenerator::CanProcessTags() {
    auto* tags = managed::New<StringList>();
    ColorTable* table = get_colors();
    auto* keys = table->get_Keys();
    for (int32_t i = 0; i < keys->get_Count(); ++i) tags->Add(keys->get_Item(i));
    return tags;
}

TheaterTextList* TheaterColorTextGenerator::Generate(String* tag, String* body) {
    return Characters(tag, body, get_colors()->get_Item(tag));
}

StringList* TheaterNewPageGenerator::CanProcessTags() {
    auto* tags = managed::New<StringList>();
    tags->Add(MORVA_LITERAL("p"));
    return tags;
}

TheaterTextList* TheaterNewPageGenerator::Generate(String*, String*) {
    auto* list = managed::New<TheaterTextList>();
    list->Add(TheaterTextCharacter::Make(MORVA_LITERAL("p"), false, u' ', Color{1.0f, 1.0f, 1.0f, 1.0f}));
    return list;
}

// --- TextParser ---

TextParser::GeneratorTable* TextParser::GetGenerators() {
    // The generators keep nothing between calls, so one table serves every parse.
    if (GeneratorTable* kept = s_generators.Get()) return kept;
    auto* table = managed::New<GeneratorTable>();
    TheaterTextCharacterGenerator* generators[] = {managed::New<TheaterTextGenerator>(),
                                                   managed::New<TheaterColorTextGenerator>(),
                                                   managed::New<TheaterNewPageGenerator>()};
    for (TheaterTextCharacterGenerator* generator : generators) {
        StringList* tags = generator->CanProcessTags();
        for (int32_t i = 0; i < tags->get_Count(); ++i) table->Add(tags->get_Item(i), generator);
    }
    s_generators = table;
    return table;
}

TheaterTextList* TextParser::Parse(String* text) {
    if (text == nullptr) managed::ThrowArgumentNull("text");
    return ParseLines(String::NewUtf16(WithoutCarriageReturns(text)));
}

TheaterTextList* TextParser::ParseLines(String* text) {
    const std::u16string_view view = text->View();
    GeneratorTable* table = GetGenerators();
    auto* result = managed::New<TheaterTextList>(static_cast<int32_t>(view.size()));
    size_t cursor = 0;
    // A stretch without a bracket holds no lone tag: its characters go to the result as ParseSingleTag would make
    // them, without a string and a list of their own.
    const auto stretch = [&](size_t from, size_t count) {
        const std::u16string_view text = view.substr(from, count);
        if (text.find(u'[') == std::u16string_view::npos)
            AppendCharacters(result, MORVA_LITERAL("text"), text, Color{1.0f, 1.0f, 1.0f, 1.0f});
        else
            result->AddRange(ParseSingleTag(String::NewUtf16(text)));
    };
    for (const TagMatch& span : FindSpans(view)) {
        stretch(cursor, span.index - cursor);
        String* tag = String::NewUtf16(span.tag);
        result->AddRange(table->get_Item(tag)->Generate(tag, String::NewUtf16(span.body)));
        cursor = span.index + span.length;
    }
    if (cursor < view.size()) stretch(cursor, view.size() - cursor);
    return result;
}

TheaterTextList* TextParser::ParseSingleTag(String* stretch) {
    // Without a bracket no lone tag can match: the stretch is plain text, and its table would go unused.
    if (stretch->View().find(u'[') == std::u16string_view::npos)
        return Characters(MORVA_LITERAL("text"), stretch, Color{1.0f, 1.0f, 1.0f, 1.0f});
    GeneratorTable* table = GetGenerators();
    TheaterTextCharacterGenerator* plain = table->get_Item(MORVA_LITERAL("text"));
    const std::u16string_view view = stretch->View();
    auto* result = managed::New<TheaterTextList>();
    size_t cursor = 0;
    for (const TagMatch& tagMatch : FindLoneTags(view)) {
        result->AddRange(plain->Generate(MORVA_LITERAL("text"), Sub(view, cursor, tagMatch.index - cursor)));
        String* tag = String::NewUtf16(tagMatch.tag);
        result->AddRange(table->get_Item(tag)->Generate(tag, String::Empty()));
        cursor = tagMatch.index + tagMatch.length;
    }
    if (cursor < view.size())
        result->AddRange(plain->Generate(MORVA_LITERAL("text"), Sub(view, cursor, view.size() - cursor)));
    return result;
}

// --- TextProcessor ---

namespace {

String* WrapWithLabel(void* context, String* plain) {
    String* wrapped = nullptr;
    static_cast<UILabel*>(context)->Wrap(plain, wrapped);
    return wrapped;
}

// Where the cut of a page puts its entries: each one's index in the list, or kAddedBreak for a break the wrap added.
// The wrap adds breaks and may replace (or drop) a space where it breaks; walking both texts in step keeps every
// later break at its place.
constexpr int32_t kAddedBreak = -1;

// Walks a page's entries begin..end against the page's wrapped text `w`, writing the page's cut order to `out`:
// `cellOf(k)` for the entry of index k, `added` where the wrap added a break. `out` has room for (end - begin) +
// w.size() cells (each step takes an entry or a character of `w`); returns how many it wrote.
template <class CharAt, class CellOf>
int32_t WalkCut(CharAt&& charAt, CellOf&& cellOf, int32_t added, int32_t begin, int32_t end, std::u16string_view w,
                int32_t* out) {
    int32_t* const first = out;
    int32_t next = begin;  // the first entry of the page not yet taken
    for (size_t i = 0; i < w.size(); ++i) {
        const char16_t have = next < end ? charAt(next) : char16_t(0);
        if (next < end && have == w[i]) {
            *out++ = cellOf(next++);
            continue;
        }
        if (w[i] != u'\n') {
            // A character the wrap left out: it stays in the page.
            if (next < end) {
                *out++ = cellOf(next++);
                --i;
            }
            continue;
        }
        const bool atSpace = next < end && LiroText::IsSpace(have);
        const bool realigns = i + 1 >= w.size() || next + 1 >= end || charAt(next + 1) == w[i + 1];
        *out++ = added;
        if (atSpace && realigns) ++next;  // the break takes the space's place
    }
    for (; next < end; ++next) *out++ = cellOf(next);
    return static_cast<int32_t>(out - first);
}

// The page's order: each entry's index, or kAddedBreak for a break the wrap added.
template <class CharAt>
void CutOrder(CharAt&& charAt, int32_t begin, int32_t end, std::u16string_view w, std::vector<int32_t>& order) {
    order.resize(static_cast<size_t>(end - begin) + w.size());
    const auto index = [](int32_t k) { return k; };
    order.resize(static_cast<size_t>(WalkCut(charAt, index, kAddedBreak, begin, end, w, order.data())));
}

void CutOrder(TheaterTextList* entries, int32_t begin, int32_t end, std::u16string_view w,
              std::vector<int32_t>& order) {
    CutOrder([entries](int32_t k) { return entries->get_Item(k)->get_Character(); }, begin, end, w, order);
}

// The lines of a cut page of `count` entries, `at(k)` giving the k-th (asked for once each, as its line takes it):
// a line ends after its break; the page's last break closes its line without joining it, and what follows the last
// break is a line only when it holds something.
template <class IsBreak, class At>
TheaterTextPage* LinesOf(int32_t count, IsBreak&& isBreakAt, At&& at) {
    auto* lines = managed::New<TheaterTextPage>();
    int32_t start = 0;
    for (int32_t k = 0; k <= count; ++k) {
        const bool isBreak = k < count && isBreakAt(k);
        if (k < count && !isBreak) continue;
        const int32_t end = isBreak && k != count - 1 ? k + 1 : k;
        if (!isBreak && end == start) break;
        auto* line = managed::New<TheaterTextLine>(end - start);
        for (int32_t i = start; i < end; ++i) line->Enqueue(at(i));
        lines->Enqueue(line);
        start = k + 1;
    }
    return lines;
}

// The text's entries before they become objects: each one's character and look (the generator that makes it and
// with what), in the parse's order. The parse and the cut work on these; the entries are made once, together, as
// the lines take them.
enum class Look : uint8_t { Text, Red, Green, Blue, PageBreak, AddedBreak };
struct Spec {
    char16_t character;
    Look look;
};

// A line's entries are made when the line is first read (the window reads a line as its reveal reaches it), from
// its page's cells, kept until then: the three colours the table gave red, green and blue when the text was cut
// (four components each, as their bits), then one cell a character of the cut page, its code and its look.
constexpr int32_t kLineCellsStart = 12;

int32_t LineCell(Look look, char16_t character) {
    return static_cast<int32_t>((static_cast<uint32_t>(look) << 16) | character);
}

managed::Array<TheaterTextCharacter*>* MakeLineEntries(System::Object* context, int32_t from, int32_t count) {
    auto* page = static_cast<managed::Array<int32_t>*>(context);
    if (from < kLineCellsStart || count > page->Length() - from) managed::ThrowArgumentOutOfRange("from");
    const int32_t* cell = page->Get();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    Color looks[4] = {white, white, white, white};
    for (int32_t look = 1; look < 4; ++look) {
        float components[4];
        for (float& component : components) component = std::bit_cast<float>(*cell++);
        looks[look] = Color{components[0], components[1], components[2], components[3]};
    }
    String* tags[] = {MORVA_LITERAL("text"), MORVA_LITERAL("red"), MORVA_LITERAL("green"), MORVA_LITERAL("blue")};
    String* empty = String::Empty();
    auto* line = managed::Array<TheaterTextCharacter*>::New(count);
    TheaterTextCharacter** slot = line->Get();
    managed::ObjectBlock<TheaterTextCharacter> entries(static_cast<size_t>(count));
    cell = page->Get() + from;
    for (int32_t k = 0; k < count; ++k) {
        const auto value = static_cast<uint32_t>(cell[k]);
        const auto look = static_cast<Look>(value >> 16);
        const auto character = static_cast<char16_t>(value & 0xFFFF);
        if (look == Look::AddedBreak) {
            slot[k] = entries.Make(empty, true, u'\n', white);
        } else {
            const auto index = static_cast<size_t>(look);
            slot[k] = entries.Make(tags[index], true, character, looks[index]);
        }
    }
    return line;
}

// The look the tag table's generator for a tag gives: any tag outside the table fails as the table's lookup does.
Look LookOfTag(std::u16string_view tag) {
    if (tag == u"text") return Look::Text;
    if (tag == u"red") return Look::Red;
    if (tag == u"green") return Look::Green;
    if (tag == u"blue") return Look::Blue;
    if (tag == u"p") return Look::PageBreak;
    managed::ThrowKeyNotFound();
}

void AppendPlain(std::vector<Spec>& specs, std::u16string_view body) {
    for (char16_t c : body) specs.push_back(Spec{c, Look::Text});
}

// ParseLines's entries, as specs: the spans' bodies in their looks, the stretches between them plain with their
// lone tags (a page break for [p], nothing for the others), the same tags failing the same way.
void ParseSpecs(std::u16string_view view, std::vector<Spec>& specs) {
    specs.reserve(view.size());
    const auto stretch = [&](size_t from, size_t count) {
        const std::u16string_view text = view.substr(from, count);
        size_t cursor = 0;
        for (const TagMatch& lone : FindLoneTags(text)) {
            AppendPlain(specs, text.substr(cursor, lone.index - cursor));
            if (LookOfTag(lone.tag) == Look::PageBreak) specs.push_back(Spec{u' ', Look::PageBreak});
            cursor = lone.index + lone.length;
        }
        AppendPlain(specs, text.substr(cursor));
    };
    size_t cursor = 0;
    for (const TagMatch& span : FindSpans(view)) {
        stretch(cursor, span.index - cursor);
        const Look look = LookOfTag(span.tag);
        if (look == Look::PageBreak) {
            specs.push_back(Spec{u' ', Look::PageBreak});  // one entry, whatever the body
        } else {
            for (char16_t c : span.body) specs.push_back(Spec{c, look});
        }
        cursor = span.index + span.length;
    }
    if (cursor < view.size()) stretch(cursor, view.size() - cursor);
}

// Cuts the specs into pages of lines as CutPage cuts a parsed list: a page per page break, the wrap's breaks put
// in, the lines. Each line's entries are made, together, when the line is first read.
TheaterTextPages* CutSpecs(const std::vector<Spec>& specs, TextProcessor::WrapFunction wrap, void* context) {
    const Spec* spec = specs.data();
    const auto count = static_cast<int32_t>(specs.size());
    // The characters of every page one after the other (the page breaks left out), and where each page ends.
    std::u16string plain(specs.size(), u'\0');
    std::vector<int32_t> pageEnds;
    size_t plainLength = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (spec[k].look == Look::PageBreak)
            pageEnds.push_back(k);
        else
            plain[plainLength++] = spec[k].character;
    }
    pageEnds.push_back(count);

    // The colours the table gives the looks now, which every line's entries take when they are made.
    TheaterColorTextGenerator::ColorTable* colors = TheaterColorTextGenerator::get_colors();
    const Color colored[] = {colors->get_Item(MORVA_LITERAL("red")), colors->get_Item(MORVA_LITERAL("green")),
                             colors->get_Item(MORVA_LITERAL("blue"))};
    int32_t colorCells[kLineCellsStart];
    for (int32_t look = 0; look < 3; ++look) {
        const Color& color = colored[look];
        const float components[] = {color.r, color.g, color.b, color.a};
        for (int32_t c = 0; c < 4; ++c) colorCells[4 * look + c] = std::bit_cast<int32_t>(components[c]);
    }

    auto* pages = managed::New<TheaterTextPages>(static_cast<int32_t>(pageEnds.size()));
    std::unique_ptr<int32_t[]> cells;
    size_t cellRoom = 0;
    std::vector<int32_t> lineEnds;
    const auto charAt = [spec](int32_t k) { return spec[k].character; };
    const auto cellOf = [spec](int32_t k) { return LineCell(spec[k].look, spec[k].character); };
    for (size_t p = 0; p < pageEnds.size(); ++p) {
        // The entries before a page break (or the end) make one page; the break itself is not kept.
        const int32_t begin = p == 0 ? 0 : pageEnds[p - 1] + 1;
        const int32_t end = pageEnds[p];
        const std::u16string_view page = std::u16string_view(plain).substr(begin - p, static_cast<size_t>(end - begin));
        String* wrapped = wrap(context, String::NewUtf16(page));
        const std::u16string_view w = wrapped != nullptr ? wrapped->View() : std::u16string_view();
        // The page's cells in its cut order, and the breaks among them that end lines.
        const size_t room = static_cast<size_t>(end - begin) + w.size();
        if (room > cellRoom) {
            cellRoom = room;
            cells.reset(new int32_t[room]);
        }
        const int32_t n = WalkCut(charAt, cellOf, LineCell(Look::AddedBreak, u'\n'), begin, end, w, cells.get());
        lineEnds.clear();
        for (int32_t k = 0; k < n; ++k)
            if (static_cast<char16_t>(cells[k] & 0xFFFF) == u'\n') lineEnds.push_back(k);

        auto* pageCells = managed::Array<int32_t>::New(kLineCellsStart + n);
        std::copy(colorCells, colorCells + kLineCellsStart, pageCells->Get());
        std::copy(cells.get(), cells.get() + n, pageCells->Get() + kLineCellsStart);
        auto* lines = managed::New<TheaterTextPage>();
        // A line ends after its break; the page's last break closes its line without joining it, and what follows
        // the last break is a line only when it holds something (as LinesOf cuts).
        const auto addLine = [&](int32_t from, int32_t to) {
            lines->Enqueue(TheaterTextLine::Deferred(to - from, &MakeLineEntries, pageCells, kLineCellsStart + from));
        };
        int32_t start = 0;
        for (int32_t k : lineEnds) {
            addLine(start, k != n - 1 ? k + 1 : k);
            start = k + 1;
        }
        if (start < n) addLine(start, n);
        pages->Add(lines);
    }
    return pages;
}

std::u16string WithFinalLineFeed(String* text) {
    std::u16string normalized = WithoutCarriageReturns(text);
    if (normalized.empty() || normalized.back() != u'\n') normalized.push_back(u'\n');
    return normalized;
}

}  // namespace

TheaterTextPages* TextProcessor::NormalizeText(UILabel* label, String* text) {
    if (label == nullptr) managed::ThrowArgumentNull("label");
    return NormalizeTextWith(text, &WrapWithLabel, label);
}

TheaterTextPages* TextProcessor::NormalizePlainText(UILabel* label, String* text) {
    if (label == nullptr) managed::ThrowArgumentNull("label");
    return NormalizePlainTextWith(text, &WrapWithLabel, label);
}

TheaterTextPage* TextProcessor::NormalizePage(UILabel* label, TheaterTextList* page) {
    std::u16string plain;
    plain.reserve(static_cast<size_t>(page->get_Count()));
    for (int32_t k = 0; k < page->get_Count(); ++k) plain.push_back(page->get_Item(k)->get_Character());
    return CutPage(page, WrapWithLabel(label, String::NewUtf16(plain)));
}

TheaterTextPages* TextProcessor::NormalizeTextWith(String* text, WrapFunction wrap, void* context) {
    if (text == nullptr) managed::ThrowArgumentNull("text");
    const std::u16string lines = WithFinalLineFeed(text);
    std::vector<Spec> specs;
    ParseSpecs(lines, specs);
    return CutSpecs(specs, wrap, context);
}

TheaterTextPages* TextProcessor::NormalizePlainTextWith(String* text, WrapFunction wrap, void* context) {
    if (text == nullptr) managed::ThrowArgumentNull("text");
    const std::u16string lines = WithFinalLineFeed(text);
    std::vector<Spec> specs;
    specs.reserve(lines.size());
    AppendPlain(specs, lines);
    return CutSpecs(specs, wrap, context);
}

TheaterTextPage* TextProcessor::CutPage(TheaterTextList* page, String* wrapped) {
    // The entries go to a new list in one pass (inserting each break would move the rest of the page every time),
    // which then becomes the page.
    std::vector<int32_t> order;
    CutOrder(page, 0, page->get_Count(), wrapped != nullptr ? wrapped->View() : std::u16string_view(), order);
    auto* cut = managed::New<TheaterTextList>(static_cast<int32_t>(order.size()));
    for (int32_t index : order) cut->Add(index != kAddedBreak ? page->get_Item(index) : LineBreak());
    page->Clear();
    page->AddRange(cut);
    return LinesOf(
        page->get_Count(), [page](int32_t k) { return page->get_Item(k)->get_IsLineBreak(); },
        [page](int32_t k) { return page->get_Item(k); });
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(TheaterTextCharacter) {
    MORVA_FIELD(tag, managed::FieldAttr::Private);
    MORVA_FIELD(isPrintable, managed::FieldAttr::Private);
    MORVA_FIELD(character, managed::FieldAttr::Private);
    MORVA_FIELD(color, managed::FieldAttr::Private);
    MORVA_PROPERTY(Tag);
    MORVA_PROPERTY(IsPrintable);
    MORVA_PROPERTY(Character);
    MORVA_PROPERTY(Color);
    MORVA_GETTER(IsLineBreak);
    MORVA_METHOD(ToString, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(TextParser) {
    MORVA_METHOD(Parse);
    MORVA_METHOD(ParseSingleTag, managed::MethodAttr::Private);
    MORVA_METHOD(GetGenerators, managed::MethodAttr::Private);
}

MORVA_BIND(TextParser::TheaterTextCharacterGenerator) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_METHOD(CanProcessTags,
                 managed::MethodAttr::Public | managed::MethodAttr::Virtual | managed::MethodAttr::Abstract);
    MORVA_METHOD(Generate, managed::MethodAttr::Public | managed::MethodAttr::Virtual | managed::MethodAttr::Abstract);
}

MORVA_BIND(TheaterTextGenerator) {
    MORVA_METHOD(CanProcessTags, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(Generate, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(TheaterColorTextGenerator) {
    MORVA_METHOD(CanProcessTags, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(Generate, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_GETTER(colors);
}

MORVA_BIND(TheaterNewPageGenerator) {
    MORVA_METHOD(CanProcessTags, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(Generate, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(TextProcessor) {
    MORVA_METHOD(NormalizeText);
    MORVA_METHOD(NormalizePlainText);
    MORVA_METHOD(CutPage);
    MORVA_METHOD(NormalizePage, managed::MethodAttr::Private);
}
