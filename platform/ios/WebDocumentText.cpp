/*
 * Reduces an HTML page to a title, a few body colours and a list of text blocks with the links
 * inside them. Reader walks the page once, sending the characters between tags to Text and each
 * tag to Element; no tree is built. Text gathers into one current block, and heading, list item
 * and block tags flush it and set the kind of the next. Link positions are byte offsets into their
 * block's UTF-8 text, so whatever shortens that text must also correct the links. Broken markup is
 * never an error: it is read as text or skipped.
 */
#include "platform/ios/WebDocumentText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ios {
namespace {

// ASCII only, so the bytes of a UTF-8 no-break space do not count as white space and &nbsp;
// survives collapsing.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

// Position of needle in html at or after from, compared without case; npos when absent.
size_t FindNoCase(const std::string& html, const char* needle, size_t from) {
    // Only the page's characters are lowered, so needle must already be lower case or it can never
    // match.
    const size_t n = std::strlen(needle);
    for (size_t i = from; i + n <= html.size(); ++i) {
        size_t k = 0;
        while (k < n && Lower(html[i + k]) == needle[k]) ++k;
        if (k == n) return i;
    }
    return std::string::npos;
}

// Appends one code point as one to four UTF-8 bytes: 0xA9 becomes C2 A9, and 0x2026 becomes E2 80
// A6.
void AppendUtf8(std::string& out, uint32_t cp) {
    // Nothing a page can name decodes to a surrogate, NUL or beyond Unicode: those read as the replacement mark.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

struct NamedReference {
    const char* name;
    uint32_t code;
};
constexpr NamedReference kNamedReferences[] = {{"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
                                               {"apos", '\''},     {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},
                                               {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013}, {"yen", 0xA5}};

// A character reference at text[i] ('&'): its code and length, or false when it is none (the '&' is text).
bool ReadReference(std::string_view text, size_t i, uint32_t& code, size_t& length) {
    const size_t end = text.find(';', i);
    // A ';' more than 32 characters on is taken to belong to later text, which leaves a lone '&'
    // in a sentence as it stands.
    if (end == std::string_view::npos || end - i > 32) return false;
    const std::string_view body = text.substr(i + 1, end - i - 1);
    if (body.empty()) return false;
    if (body[0] == '#') {
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        uint32_t value = 0;
        for (char c : digits) {
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = uint32_t(c - '0');
            else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f')
                d = uint32_t(Lower(c) - 'a' + 10);
            else
                return false;
            value = value * (hex ? 16 : 10) + d;
            // Clamping also keeps the multiplication within 32 bits: the largest value carried
            // over is 0x110000, and sixteen times that plus 15 still fits. AppendUtf8 then turns
            // the result into the replacement mark.
            if (value > 0x10FFFF) value = 0x110000;  // stays out of range however long
        }
        code = value;
    } else {
        bool found = false;
        for (const NamedReference& known : kNamedReferences)
            if (body == known.name) {
                code = known.code;
                found = true;
                break;
            }
        if (!found) return false;
    }
    length = end - i + 1;
    return true;
}

std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = 0;
        size_t length = 0;
        if (text[i] == '&' && ReadReference(text, i, code, length)) {
            AppendUtf8(out, code);
            // The loop adds the last step itself. Decoded characters are not read again, so
            // "&amp;lt;" gives "&lt;" and not "<".
            i += length - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Takes three or six hex digits, with or without '#'; colour names are refused. On false, out is
// left untouched, so the caller's earlier colour stays.
bool ParseColor(const std::string& value, uint32_t& out) {
    std::string_view v = value;
    while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
    if (!v.empty() && v[0] == '#') v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 3) return false;
    uint32_t rgb = 0;
    for (char c : v) {
        const char l = Lower(c);
        uint32_t d;
        if (l >= '0' && l <= '9')
            d = uint32_t(l - '0');
        else if (l >= 'a' && l <= 'f')
            d = uint32_t(l - 'a' + 10);
        else
            return false;
        rgb = rgb * 16 + d;
        if (v.size() == 3) rgb = rgb * 16 + d;  // "#abc" is "#aabbcc"
    }
    out = rgb;
    return true;
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // names lower case, values decoded
    // The first of several equal names wins. An absent attribute and an empty one both answer an
    // empty string.
    std::string Attribute(const char* wanted) const {
        for (const auto& [name, value] : attributes)
            if (name == wanted) return value;
        return std::string();
    }
};

// The tag at html[i] ('<'): false when none starts there. end is the position after its '>'.
bool ReadTag(const std::string& html, size_t i, Tag& tag, size_t& end) {
    size_t p = i + 1;
    if (p < html.size() && html[p] == '/') {
        tag.closing = true;
        ++p;
    }
    // A letter must follow directly, which keeps the '<' of "a < b" or "<3" as text.
    if (p >= html.size() || !IsAlpha(html[p])) return false;
    const size_t nameStart = p;
    while (p < html.size() && IsAlnum(html[p])) ++p;
    tag.name = Lowered(std::string_view(html).substr(nameStart, p - nameStart));
    for (;;) {
        while (p < html.size() && (IsSpace(html[p]) || html[p] == '/')) ++p;
        if (p >= html.size()) return false;
        if (html[p] == '>') {
            end = p + 1;
            return true;
        }
        // Here the character is no space, '/' or '>', so each round consumes at least a name
        // character or a '='. That is what ends the loop; a stray "=x" gives an empty name and is
        // dropped below.
        const size_t attrStart = p;
        while (p < html.size() && !IsSpace(html[p]) && html[p] != '=' && html[p] != '>' && html[p] != '/') ++p;
        std::string name = Lowered(std::string_view(html).substr(attrStart, p - attrStart));
        while (p < html.size() && IsSpace(html[p])) ++p;
        std::string value;
        if (p < html.size() && html[p] == '=') {
            ++p;
            while (p < html.size() && IsSpace(html[p])) ++p;
            if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                const char quote = html[p];
                // Searching for the quote first lets a value contain '>'. Without a closing quote
                // the whole tag is refused and its '<' becomes text.
                const size_t close = html.find(quote, p + 1);
                if (close == std::string::npos) return false;
                value = Decode(std::string_view(html).substr(p + 1, close - p - 1));
                p = close + 1;
            } else {
                const size_t valueStart = p;
                while (p < html.size() && !IsSpace(html[p]) && html[p] != '>') ++p;
                value = Decode(std::string_view(html).substr(valueStart, p - valueStart));
            }
        }
        if (!name.empty()) tag.attributes.emplace_back(std::move(name), std::move(value));
    }
}

bool IsHeading(const std::string& name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool IsBlock(const std::string& name) {
    static const char* const kBlocks[] = {"p",          "div", "section", "article", "header", "footer", "main", "nav",
                                          "ul",         "ol",  "dl",      "dt",      "dd",     "table",  "tr",   "hr",
                                          "blockquote", "pre", "form",    "center",  "body",   "html"};
    for (const char* block : kBlocks)
        if (name == block) return true;
    return false;
}

class Reader {
  public:
    WebDocumentText Read(const std::string& html) {
        size_t i = 0;
        while (i < html.size()) {
            const size_t lt = html.find('<', i);
            Text(std::string_view(html).substr(i, (lt == std::string::npos ? html.size() : lt) - i));
            if (lt == std::string::npos) break;
            i = Markup(html, lt);
        }
        // The last block has no tag after it to flush it; a link still open ends with it.
        Flush();
        // Moves the document out, so a Reader serves for one page only.
        return std::move(m_Doc);
    }

  private:
    // The markup at html[lt] ('<'); answers where reading goes on.
    size_t Markup(const std::string& html, size_t lt) {
        if (html.compare(lt, 4, "<!--") == 0) {
            const size_t close = html.find("-->", lt + 4);
            return close == std::string::npos ? html.size() : close + 3;
        }
        if (lt + 1 < html.size() && (html[lt + 1] == '!' || html[lt + 1] == '?')) {
            const size_t close = html.find('>', lt);
            return close == std::string::npos ? html.size() : close + 1;
        }
        Tag tag;
        size_t end = 0;
        if (!ReadTag(html, lt, tag, end)) {
            // Only the '<' is consumed, and reading goes on right behind it. Each path of Markup
            // returns a position past lt, so Read always advances.
            Text("<");
            return lt + 1;
        }
        if (!tag.closing && (tag.name == "script" || tag.name == "style" || tag.name == "title")) {
            // Their content is no markup: it runs to the matching end tag.
            const std::string close = "</" + tag.name;
            const size_t at = FindNoCase(html, close.c_str(), end);
            const size_t contentEnd = at == std::string::npos ? html.size() : at;
            // The title is stored directly because Text drops everything inside the head.
            if (tag.name == "title")
                m_Doc.title = Collapse(Decode(std::string_view(html).substr(end, contentEnd - end)));
            if (at == std::string::npos) return html.size();
            const size_t gt = html.find('>', at);
            return gt == std::string::npos ? html.size() : gt + 1;
        }
        Element(tag);
        return end;
    }

    void Element(const Tag& tag) {
        const std::string& name = tag.name;
        if (name == "head") {
            // While this is set, Text discards its input, so stray characters between head tags do
            // not become a block.
            m_InHead = !tag.closing;
            return;
        }
        // Also ends a head that was never closed. There is no return here: body is a block tag too
        // and must reach the flush below.
        if (name == "body" && !tag.closing) {
            m_InHead = false;
            m_Doc.hasBackground = ParseColor(tag.Attribute("bgcolor"), m_Doc.background);
            m_Doc.hasTextColor = ParseColor(tag.Attribute("text"), m_Doc.textColor);
            ParseColor(tag.Attribute("link"), m_Doc.linkColor);
        }
        if (name == "a") {
            // A link inside another ends it, as a browser reads such markup.
            CloseLink();
            if (!tag.closing) {
                // The end stays 0 until EndLinkPart fills it in for each part.
                m_Link = WebTextLink{std::string::npos, 0, tag.Attribute("href"), tag.Attribute("onclick")};
                m_InLink = true;
            }
            return;
        }
        if (name == "br") {
            // Breaks in a row give one line feed, and one at a block's start gives none. Dropping
            // the pending space keeps the next line from beginning with it.
            if (!m_Current.empty() && m_Current.back() != '\n') m_Current += '\n';
            m_Space = false;
            return;
        }
        if (name == "img" && !tag.closing) {
            Text(tag.Attribute("alt"));
            return;
        }
        if ((name == "td" || name == "th") && tag.closing) {
            // Keeps neighbouring cells apart: <td>a</td><td>b</td> reads "a b", while the row's
            // own tags flush.
            m_Space = true;
            return;
        }
        if (IsHeading(name)) {
            // Flush stamps the block with the current kind and level, so it has to run before they
            // change, here and in the branches below.
            Flush();
            m_Kind = tag.closing ? WebTextBlock::Kind::Paragraph : WebTextBlock::Kind::Heading;
            m_Level = tag.closing ? 0 : name[1] - '0';
            return;
        }
        if (name == "li") {
            Flush();
            m_Kind = tag.closing ? WebTextBlock::Kind::Paragraph : WebTextBlock::Kind::ListItem;
            return;
        }
        if (IsBlock(name)) {
            Flush();
            m_Kind = WebTextBlock::Kind::Paragraph;
            m_Level = 0;
        }
    }

    // Character data: references decoded, runs of white space one space, none at a line's start.
    void Text(std::string_view raw) {
        if (m_InHead || raw.empty()) return;
        for (char c : Decode(raw)) {
            if (IsSpace(c)) {
                m_Space = true;
                continue;
            }
            // The space is written only once a visible character follows, so no block ends in one.
            // The flag outlives the call, which lets white space before a tag part the words
            // around it.
            if (m_Space && !m_Current.empty() && m_Current.back() != '\n') m_Current += ' ';
            m_Space = false;
            // Set after the pending space is written, so a link does not cover it: "see
            // <a>here</a>" gives begin 4 and end 8.
            if (m_InLink && m_Link.begin == std::string::npos) m_Link.begin = m_Current.size();
            m_Current += c;
        }
    }

    static std::string Collapse(const std::string& text) {
        std::string out;
        bool space = false;
        for (char c : text) {
            if (IsSpace(c)) {
                space = true;
                continue;
            }
            if (space && !out.empty()) out += ' ';
            space = false;
            out += c;
        }
        return out;
    }

    // The open link's text so far joins the block's links; it goes on in the next block, if any.
    void EndLinkPart() {
        if (!m_InLink) return;
        const size_t end = m_Current.size();
        // A link that has no visible text in this block adds no entry.
        if (m_Link.begin != std::string::npos && end > m_Link.begin) {
            WebTextLink part = m_Link;
            part.end = end;
            m_Links.push_back(std::move(part));
        }
        // The target stays in m_Link, so a link running across a paragraph border gives one part
        // per block, each with its own offsets.
        m_Link.begin = std::string::npos;
    }
    void CloseLink() {
        EndLinkPart();
        m_InLink = false;
    }

    void Flush() {
        while (!m_Current.empty() && m_Current.back() == '\n') m_Current.pop_back();
        // Must follow the trimming above, so that an open link ends at the trimmed length, and
        // come before the text is moved away.
        EndLinkPart();
        if (!m_Current.empty()) {
            // Links closed before the trimming may reach past it: <a>x<br></a> closes with end 2
            // over "x" and a line feed, and is cut to 1.
            for (WebTextLink& link : m_Links) link.end = std::min(link.end, m_Current.size());
            m_Doc.blocks.push_back(WebTextBlock{m_Kind, m_Level, std::move(m_Current), std::move(m_Links)});
        }
        // Needed after the moves too, since a moved-from string or vector has no guaranteed
        // content. Link state is left alone so that an open link carries on.
        m_Current.clear();
        m_Links.clear();
        m_Space = false;
    }

    WebDocumentText m_Doc;
    std::string m_Current;
    std::vector<WebTextLink> m_Links;  // the current block's
    WebTextLink m_Link;                // the open link; begin npos until its first character
    bool m_InLink = false;
    WebTextBlock::Kind m_Kind = WebTextBlock::Kind::Paragraph;
    int m_Level = 0;
    // White space has been seen but not yet written.
    bool m_Space = false;
    bool m_InHead = false;
};

}  // namespace

WebDocumentText ReadWebDocumentText(const std::string& html) { return Reader().Read(html); }

}  // namespace ios
