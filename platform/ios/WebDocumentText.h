#pragma once
// What the web view shows of a page: its text, read from the simple HTML the game's pages use. Headings,
// paragraphs, list items and line breaks become blocks of text; links are their text, with where they lead kept
// beside it; scripts, styles and the head are skipped; character references are decoded. Nothing in the page
// runs. The body's "bgcolor", "text" and "link" attributes give the page's colours. Malformed markup never fails: what
// cannot be read as a tag is text.

#include <cstdint>
#include <string>
#include <vector>

namespace ios {

// A link's stretch of its block's text (bytes, end exclusive) and what following it does: its "href" and its
// "onclick" script, as the page wrote them (references decoded). A link that spans blocks is one per block.
struct WebTextLink {
    size_t begin = 0, end = 0;
    std::string href;
    std::string onclick;
};

struct WebTextBlock {
    enum class Kind : uint8_t { Heading, Paragraph, ListItem };
    Kind kind = Kind::Paragraph;
    int level = 0;                   // 1-6 for a heading
    std::string text;                // UTF-8, white space collapsed; "\n" where the page breaks a line
    std::vector<WebTextLink> links;  // in text order, none empty
};

struct WebDocumentText {
    std::string title;
    std::vector<WebTextBlock> blocks;
    // 0xRRGGBB; the has-flags tell whether the page set them.
    uint32_t textColor = 0x202020;
    uint32_t background = 0xFFFFFF;
    uint32_t linkColor = 0x0000EE;  // a browser's unvisited link unless the page sets one
    bool hasTextColor = false;
    bool hasBackground = false;
};

WebDocumentText ReadWebDocumentText(const std::string& html);

}  // namespace ios
