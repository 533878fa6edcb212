/*
 * Writes and reads XML through a pugixml tree that each writer or reader owns. The writer adds
 * nodes as calls arrive and produces text only in ToString; its first error sticks and blocks
 * every later write. The reader checks and parses the whole text in Create, then moves a cursor
 * over the finished tree, stopping at an element once for its start and once for its end. The
 * plain-value functions sit on top: Serialize writes one element with a fixed name per type, and
 * Deserialize expects that name and leaves the cursor after the element.
 */
#include "platform/managed/xml/Xml.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <pugixml.hpp>

namespace managed::xml {
namespace {

// Length of the valid UTF-8 sequence at `p` holding an XML character, or 0.
size_t XmlCharLength(const unsigned char* p, size_t left) {
    // Reads p[0] without looking at `left`, so callers must have at least one byte.
    unsigned char c = p[0];
    if (c < 0x80) return (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) ? 1 : 0;
    size_t length;
    uint32_t code;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and this check keeps the loop below
    // inside the buffer.
    if (left < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82, then
        // 0x20AC.
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Smallest code that needs each length, indexed by length. C0 80 decodes to 0, below 0x80, so
    // it is refused as a two-byte form.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMin[length] || code > 0x10FFFF) return 0;  // overlong or out of range
    if (code >= 0xD800 && code <= 0xDFFF) return 0;        // surrogates
    if (code == 0xFFFE || code == 0xFFFF) return 0;        // not characters in XML
    return length;
}

// Position of the first byte that cannot appear in XML text, or npos.
size_t FirstInvalid(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        size_t n = XmlCharLength(p + i, text.size() - i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

// Every byte from 0x80 up passes here, so names may hold non-ASCII letters; IsValidName checks
// afterwards that those bytes form valid UTF-8.
bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// The first byte has the stricter rule: "a1" and "a-b" pass, while "1a" and "-b" do not.
bool IsValidName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name) {
        if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return FirstInvalid(name) == std::string_view::npos;
}

bool IsVisible(const pugi::xml_node& n) {
    auto type = n.type();
    return type == pugi::node_element || type == pugi::node_pcdata || type == pugi::node_cdata;
}

// Returns `n` itself if the reader reports its kind, otherwise the next sibling that qualifies, or
// a null node when none is left. Every cursor move goes through here, so other node kinds never
// become the current node.
pugi::xml_node Visible(pugi::xml_node n) {
    while (n && !IsVisible(n)) n = n.next_sibling();
    return n;
}

// Receives pugixml's output in chunks and appends them to a string it does not own, which must
// outlive the save call.
struct StringSink final : pugi::xml_writer {
    std::string* out;
    explicit StringSink(std::string* target) : out(target) {}
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
};

// Strips only the four XML white space characters; text made of nothing else gives an empty view.
// The result points into the argument, so that text must stay alive.
std::string_view Trim(std::string_view text) {
    const char* ws = " \t\r\n";
    size_t first = text.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(ws);
    return text.substr(first, last - first + 1);
}

std::string InvalidCharMessage(std::string_view text, size_t at) {
    // The message needs at most 73 characters with a 20-digit offset, so it is not cut short.
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "Invalid character (byte 0x%02X at offset %zu) in XML text.",
                  static_cast<unsigned char>(text[at]), at);
    return buffer;
}

// Raw bytes that are not XML characters, and character references to such characters ("&#0;"), which
// pugixml would otherwise pass on.
std::string CheckCharacters(std::string_view text) {
    size_t bad = FirstInvalid(text);
    if (bad != std::string_view::npos) return InvalidCharMessage(text, bad);
    // Works on the raw text, before pugixml turns references into characters. For "&#x41;" the
    // digits start at offset 3 with base 16, the code is 0x41 and `end` lands on the semicolon.
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        size_t i = at + 2;
        int base = 10;
        if (i < text.size() && text[i] == 'x') {
            base = 16;
            ++i;
        }
        uint32_t code = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), code, base);
        // from_chars reports missing digits and numbers too large for 32 bits through `ec`. The
        // bounds test on `end` must come before `*end`, since a reference may be cut off by the
        // end of the text.
        bool valid = ec == std::errc() && end < text.data() + text.size() && *end == ';' &&
                     (code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                      (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF));
        if (!valid) return "Invalid character reference at offset " + std::to_string(at) + ".";
    }
    return {};
}

// What pugixml lets through but XML forbids: repeated attribute names.
std::string CheckContent(const pugi::xml_document& doc) {
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                // Compares each attribute only with those after it, so each pair is tested once.
                for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
                    if (std::string_view(a.name()) == b.name()) {
                        return "'" + std::string(a.name()) + "' is a duplicate attribute name.";
                    }
                }
            }
        }
        // Depth-first without recursion, so deep nesting cannot exhaust the stack.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        // The climb stops at the nearest ancestor with a following sibling. After the last node it
        // passes the document node, whose parent is null, and that ends the outer loop.
        if (n) n = n.next_sibling();
    }
    return {};
}

}  // namespace

// --- writer ---

struct XmlWriter::State {
    // `current` is the innermost open element, or the document node when depth_ is 0. `inStartTag`
    // is true only between an element's start and its first text, child or end, the span in which
    // attributes may be added.
    pugi::xml_document doc;
    pugi::xml_node current;
    bool inStartTag = false;
};

XmlWriter::XmlWriter(XmlWriterSettings settings) : state_(std::make_unique<State>()), settings_(settings) {
    state_->current = state_->doc;
}

// Defined here because State is complete only in this file, and unique_ptr needs the full type to
// delete it.
XmlWriter::~XmlWriter() = default;

// Keeps the first error, since later ones tend to follow from it. Returns false so that callers
// can return its result directly.
bool XmlWriter::Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    return false;
}

bool XmlWriter::WriteStartElement(std::string_view name) {
    if (!error_.empty()) return false;
    if (!IsValidName(name)) return Fail("Invalid element name '" + std::string(name) + "'.");
    // At depth 0 a root that exists has already been closed, so a second one would make the
    // document ill-formed.
    if (depth_ == 0 && state_->doc.document_element()) {
        return Fail("The document already has a root element; '" + std::string(name) + "' cannot follow it.");
    }
    // The std::string copy supplies the terminating zero that a string_view need not have. Names
    // and values were checked before this point, and a zero byte fails that check, so nothing is
    // cut off at one.
    state_->current = state_->current.append_child(std::string(name).c_str());
    state_->inStartTag = true;
    ++depth_;
    return true;
}

bool XmlWriter::WriteAttributeString(std::string_view name, std::string_view value) {
    if (!error_.empty()) return false;
    if (!state_->inStartTag) return Fail("An attribute can only be written right after its element's start.");
    if (!IsValidName(name)) return Fail("Invalid attribute name '" + std::string(name) + "'.");
    size_t bad = FirstInvalid(value);
    if (bad != std::string_view::npos) return Fail(InvalidCharMessage(value, bad));
    std::string key(name);
    if (state_->current.attribute(key.c_str())) return Fail("Duplicate attribute '" + key + "'.");
    state_->current.append_attribute(key.c_str()).set_value(std::string(value).c_str());
    return true;
}

bool XmlWriter::WriteString(std::string_view text) {
    if (!error_.empty()) return false;
    if (depth_ == 0) return Fail("Text cannot be written outside the root element.");
    size_t bad = FirstInvalid(text);
    if (bad != std::string_view::npos) return Fail(InvalidCharMessage(text, bad));
    // Cleared even for empty text, so an attribute is refused after WriteString("") too.
    state_->inStartTag = false;
    if (text.empty()) return true;
    pugi::xml_node last = state_->current.last_child();
    if (last.type() == pugi::node_pcdata) {
        // Consecutive writes join in one text node: "ab" then "c" leaves a single node "abc".
        last.set_value((std::string(last.value()) + std::string(text)).c_str());
    } else {
        state_->current.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    }
    return true;
}

bool XmlWriter::WriteElementString(std::string_view name, std::string_view text) {
    // Stops at the first step that fails. The error then sticks, so a half-written element cannot
    // be followed by more output.
    return WriteStartElement(name) && WriteString(text) && WriteEndElement();
}

bool XmlWriter::WriteEndElement() {
    if (!error_.empty()) return false;
    if (depth_ == 0) return Fail("There is no open element to end.");
    // The root's parent is the document node, so ending the root puts `current` back where it
    // began.
    state_->current = state_->current.parent();
    state_->inStartTag = false;
    --depth_;
    return true;
}

bool XmlWriter::ToString(std::string& out) {
    out.clear();
    if (!error_.empty()) return false;
    // This failure sticks like the others, so asking for the text before a root exists also ends
    // further writing.
    if (!state_->doc.document_element()) return Fail("The document has no root element.");
    StringSink sink(&out);
    unsigned flags = settings_.indent ? pugi::format_indent : pugi::format_raw;
    if (settings_.omitXmlDeclaration) flags |= pugi::format_no_declaration;
    // pugixml writes the declaration only when the document lacks one and the flag allows it.
    state_->doc.save(sink, "  ", flags, pugi::encoding_utf8);
    return true;
}

// --- reader ---

struct XmlReader::State {
    // `started` and `eof` mark the positions before the first node and after the last, where there
    // is no current node to report.
    pugi::xml_document doc;
    pugi::xml_node node;
    bool atEnd = false;  // on the end tag of `node`
    bool started = false;
    bool eof = false;
};

XmlReader::XmlReader() : state_(std::make_unique<State>()) {}
XmlReader::~XmlReader() = default;

std::unique_ptr<XmlReader> XmlReader::Create(std::span<const uint8_t> bytes, std::string* error) {
    return Create(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::unique_ptr<XmlReader> XmlReader::Create(std::string_view text, std::string* error) {
    // A fixed-size stream buffer may leave zero bytes after the document.
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    std::unique_ptr<XmlReader> reader(new XmlReader());
    // Runs before parsing, because afterwards the references are already decoded and offsets into
    // the source are lost.
    if (std::string problem = CheckCharacters(text); !problem.empty()) {
        if (error) *error = "The XML is not well-formed: " + problem;
        return nullptr;
    }
    // pugixml copies the buffer, so the reader does not depend on `text` later. White space alone
    // is kept only when it is an element's sole child: "<a> </a>" keeps its space, while
    // indentation between elements is dropped. The fragment flag lets a missing root through to
    // the root count below.
    pugi::xml_parse_result result = reader->state_->doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment,
        pugi::encoding_utf8);
    std::string problem;
    if (!result) {
        size_t offset = result.offset > 0 ? static_cast<size_t>(result.offset) : 0;
        if (offset > text.size()) offset = text.size();
        size_t line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        problem = result.status == pugi::status_no_document_element ? std::string("Root element is missing.")
                                                                    : std::string(result.description()) + ".";
        problem += " Line " + std::to_string(line) + ", position " + std::to_string(column) + ".";
    } else {
        // pugixml tolerates several roots and text beside the root; a document has one root only.
        int roots = 0;
        for (pugi::xml_node n = reader->state_->doc.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_element) {
                ++roots;
            } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                problem = "Data at the root level is invalid.";
            }
        }
        // The root count overrides the message about stray text, so plain "abc" is reported as a
        // missing root.
        if (roots == 0) problem = "Root element is missing.";
        if (roots > 1) problem = "There are multiple root elements.";
        if (problem.empty()) problem = CheckContent(reader->state_->doc);
    }
    if (!problem.empty()) {
        if (error) *error = "The XML is not well-formed: " + problem;
        return nullptr;
    }
    return reader;
}

// Unlike the writer's Fail, this replaces any earlier error and does not stop the reader; the
// position is taken at the moment of the call.
bool XmlReader::Fail(std::string text) {
    error_ = std::move(text) + Where();
    return false;
}

std::string XmlReader::Where() const {
    const State& s = *state_;
    if (s.eof) return " (at the end of the document)";
    if (!s.started) return " (at the start of the document)";
    switch (NodeType()) {
        case XmlNodeType::Element:
            return " (at element '" + std::string(Name()) + "')";
        case XmlNodeType::EndElement:
            return " (at the end of element '" + std::string(Name()) + "')";
        case XmlNodeType::Text:
            return " (at text)";
        case XmlNodeType::None:
            break;
    }
    return {};
}

// Moves one step in document order. "<a><b>x</b></a>" gives start a, start b, text x, end b, end
// a, and then false. The cursor is just `node` and `atEnd`, so each step is worked out from the
// tree without a stack.
bool XmlReader::Read() {
    State& s = *state_;
    if (s.eof) return false;
    if (!s.started) {
        s.started = true;
        s.node = Visible(s.doc.first_child());
        if (!s.node) s.eof = true;
        return !s.eof;
    }
    if (s.node.type() == pugi::node_element && !s.atEnd) {
        pugi::xml_node child = Visible(s.node.first_child());
        if (child) {
            s.node = child;
        } else {
            s.atEnd = true;  // no content: the end tag follows at once
        }
        return true;
    }
    // Reached from a text node or an end tag. The next sibling begins with its start, so `atEnd`
    // has to be reset.
    pugi::xml_node next = Visible(s.node.next_sibling());
    if (next) {
        s.node = next;
        s.atEnd = false;
        return true;
    }
    // With no sibling left, the parent's end tag comes next. If the parent is the document, the
    // root has just ended and the reader is finished for good.
    pugi::xml_node parent = s.node.parent();
    if (!parent || parent.type() == pugi::node_document) {
        s.eof = true;
        s.node = pugi::xml_node();
        s.atEnd = false;
        return false;
    }
    s.node = parent;
    s.atEnd = true;
    return true;
}

bool XmlReader::Eof() const { return state_->eof; }

XmlNodeType XmlReader::NodeType() const {
    const State& s = *state_;
    if (s.eof || !s.started || !s.node) return XmlNodeType::None;
    if (s.node.type() == pugi::node_element) return s.atEnd ? XmlNodeType::EndElement : XmlNodeType::Element;
    return XmlNodeType::Text;
}

// The view points into the reader's document, so it must not outlive the reader; Value and
// GetAttribute share this rule.
std::string_view XmlReader::Name() const {
    XmlNodeType type = NodeType();
    return (type == XmlNodeType::Element || type == XmlNodeType::EndElement) ? state_->node.name() : "";
}

std::string_view XmlReader::Value() const { return NodeType() == XmlNodeType::Text ? state_->node.value() : ""; }

// "<a/>" and "<a></a>" both count as empty, and Read still reports an end tag for either.
bool XmlReader::IsEmptyElement() const {
    return NodeType() == XmlNodeType::Element && !Visible(state_->node.first_child());
}

// Counts the ancestors below the document node: the root is at 0, its text and children at 1. An
// end tag has the same depth as its start tag.
int XmlReader::Depth() const {
    if (NodeType() == XmlNodeType::None) return 0;
    int depth = 0;
    for (pugi::xml_node n = state_->node.parent(); n && n.type() != pugi::node_document; n = n.parent()) ++depth;
    return depth;
}

// Answers only on a start tag. An absent attribute gives nullopt, while one that is present but
// empty gives an empty view.
std::optional<std::string_view> XmlReader::GetAttribute(std::string_view name) const {
    if (NodeType() != XmlNodeType::Element) return std::nullopt;
    pugi::xml_attribute attribute = state_->node.attribute(std::string(name).c_str());
    if (!attribute) return std::nullopt;
    return std::string_view(attribute.value());
}

// Moves only a reader that has not started, so repeated calls stay on the same node.
XmlNodeType XmlReader::MoveToContent() {
    if (!state_->started) Read();
    return NodeType();
}

// An empty name accepts any element. On a new reader this test also moves to the first node.
bool XmlReader::IsStartElement(std::string_view name) {
    return MoveToContent() == XmlNodeType::Element && (name.empty() || Name() == name);
}

bool XmlReader::ReadStartElement(std::string_view name) {
    if (!IsStartElement(name)) {
        return Fail(name.empty() ? std::string("An element was expected.")
                                 : "Element '" + std::string(name) + "' was not found.");
    }
    Read();
    return true;
}

bool XmlReader::ReadEndElement() {
    if (MoveToContent() != XmlNodeType::EndElement) return Fail("An end tag was expected.");
    // The result is ignored: after the root's end tag Read returns false, yet the end tag was
    // consumed as asked.
    Read();
    return true;
}

bool XmlReader::ReadElementContentAsString(std::string& out) {
    out.clear();
    if (MoveToContent() != XmlNodeType::Element) return Fail("An element with text content was expected.");
    // Looks through the children without moving the cursor, so when a nested element is found the
    // reader is still on this start tag. Text and CDATA pieces are joined: "a<![CDATA[b]]>c" gives
    // "abc".
    for (pugi::xml_node child = state_->node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            out.clear();
            return Fail("The element holds other elements, not only text.");
        }
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    }
    // Jumps to the end tag so that Read steps past the whole element; otherwise it would enter the
    // text just collected.
    state_->atEnd = true;
    Read();
    return true;
}

// --- plain values ---

namespace XmlSerializer {
namespace {

bool ReadText(XmlReader& reader, const char* element, std::string& text) {
    if (!reader.IsStartElement(element)) return reader.Fail(std::string("Element '") + element + "' was expected.");
    return reader.ReadElementContentAsString(text);
}

// Assigns `value` only on success. Surrounding white space is allowed, but from_chars takes no
// leading plus sign, so " 42 " reads as 42 and "+42" fails.
template <typename T>
bool ReadInteger(XmlReader& reader, const char* element, T& value) {
    std::string text;
    if (!ReadText(reader, element, text)) return false;
    std::string_view digits = Trim(text);
    T parsed{};
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // `end` must reach the last digit, or "12x" would read as 12. A number too large for T, such
    // as 2147483648 for int32_t, is reported through `ec`.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return reader.Fail("'" + text + "' is not a valid " + element + ".");
    }
    value = parsed;
    return true;
}

template <typename T>
std::string FormatFloating(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same T, so the
    // float 0.1f becomes "0.1". The result does not depend on the locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

template <typename T>
bool ReadFloating(XmlReader& reader, const char* element, T& value) {
    std::string text;
    if (!ReadText(reader, element, text)) return false;
    std::string_view digits = Trim(text);
    // NaN and the infinities are matched first, in exactly the spelling FormatFloating writes.
    if (digits == "NaN") {
        value = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (digits == "INF" || digits == "-INF") {
        value = digits[0] == '-' ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    T parsed{};
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return reader.Fail("'" + text + "' is not a valid " + element + ".");
    }
    value = parsed;
    return true;
}

}  // namespace

// The element name acts as the type tag: a value written as "int" is refused by the int64_t
// reader, which expects "long".
bool Serialize(XmlWriter& writer, const std::string& value) { return writer.WriteElementString("string", value); }
bool Serialize(XmlWriter& writer, int32_t value) { return writer.WriteElementString("int", std::to_string(value)); }
bool Serialize(XmlWriter& writer, int64_t value) { return writer.WriteElementString("long", std::to_string(value)); }
bool Serialize(XmlWriter& writer, bool value) { return writer.WriteElementString("boolean", value ? "true" : "false"); }
bool Serialize(XmlWriter& writer, double value) { return writer.WriteElementString("double", FormatFloating(value)); }
bool Serialize(XmlWriter& writer, float value) { return writer.WriteElementString("float", FormatFloating(value)); }

bool Deserialize(XmlReader& reader, std::string& value) { return ReadText(reader, "string", value); }
bool Deserialize(XmlReader& reader, int32_t& value) { return ReadInteger(reader, "int", value); }
bool Deserialize(XmlReader& reader, int64_t& value) { return ReadInteger(reader, "long", value); }
bool Deserialize(XmlReader& reader, double& value) { return ReadFloating(reader, "double", value); }
bool Deserialize(XmlReader& reader, float& value) { return ReadFloating(reader, "float", value); }

// Also takes "1" and "0", which Serialize never writes. The match is case-sensitive, so "True"
// fails and leaves `value` unchanged.
bool Deserialize(XmlReader& reader, bool& value) {
    std::string text;
    if (!ReadText(reader, "boolean", text)) return false;
    std::string_view word = Trim(text);
    if (word == "true" || word == "1") {
        value = true;
    } else if (word == "false" || word == "0") {
        value = false;
    } else {
        return reader.Fail("'" + text + "' is not a valid boolean.");
    }
    return true;
}

}  // namespace XmlSerializer

}  // namespace managed::xml
