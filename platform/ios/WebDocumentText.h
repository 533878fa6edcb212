#pragma once
// What the web view shows of a page: its text, read from the simple HTML the game's pages use. Headings,
// paragraphs, list items and line breaks become blocks of text; links are their text; scripts, styles and the
// head are skipped; character references are decoded. Nothing in the page runs. The body's "bgcolor" and
// "text" attributes give the page's colours. Malformed markup never fails: what cannot be read as a tag is
// text.

#include <cstdint>
#include <string>
#include <vector>

namespace ios {

struct WebTextBlock {
    enum class Kind : uint8_t { Heading, Paragraph, ListItem };
    Kind kind = Kind::Paragraph;
    int level = 0;     // 1-6 for a heading
    std::string text;  // UTF-8, white space collapsed; "\n" where the page breaks a line
};

struct WebDocumentText {
    std::string title;
    std::vector<WebTextBlock> blocks;
    // 0xRRGGBB; the has-flags tell whether the page set them.
    uint32_t textColor = 0x202020;
    uint32_t background = 0xFFFFFF;
    bool hasTextColor = false;
    bool hasBackground = false;
};

WebDocumentText ReadWebDocumentText(const std::string& html);

}  // namespace ios
