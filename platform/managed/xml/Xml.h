#pragma once
// A small XML writer and pull reader over in-memory UTF-8 text, and the serializer of plain values that
// goes with them. Failures come back as false, with the reason in LastError(), for the managed layer to
// raise. No DTDs and no entity definitions are processed, so hostile documents cannot expand.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace managed::xml {

enum class XmlNodeType : uint8_t { None, Element, Text, EndElement };

struct XmlWriterSettings {
    bool indent = false;
    bool omitXmlDeclaration = true;
};

class XmlWriter {
  public:
    explicit XmlWriter(XmlWriterSettings settings = {});
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    bool WriteStartElement(std::string_view name);
    // On the element just started, before its content.
    bool WriteAttributeString(std::string_view name, std::string_view value);
    bool WriteString(std::string_view text);
    bool WriteElementString(std::string_view name, std::string_view text);
    bool WriteEndElement();
    // The document so far as UTF-8, open elements closed. False when an earlier call failed.
    bool ToString(std::string& out);

    // The first failure; every later call fails too, so a half-written document is never returned.
    const std::string& LastError() const { return error_; }
    int OpenElements() const { return depth_; }

  private:
    bool Fail(std::string text);
    struct State;
    std::unique_ptr<State> state_;
    XmlWriterSettings settings_;
    std::string error_;
    int depth_ = 0;
};

// Walks a parsed document the way a streaming reader would: each element gives an Element node, its
// content, then an EndElement node, also when it has no content (`<a/>` and `<a></a>` read alike).
// White space between elements, comments and processing instructions are skipped.
class XmlReader {
  public:
    // UTF-8 (a byte-order mark is allowed); zero bytes after the document are ignored.
    static std::unique_ptr<XmlReader> Create(std::string_view text, std::string* error = nullptr);
    static std::unique_ptr<XmlReader> Create(std::span<const uint8_t> bytes, std::string* error = nullptr);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Moves to the next node; false at the end of the document.
    bool Read();
    bool Eof() const;
    XmlNodeType NodeType() const;
    // The element's name; empty for text.
    std::string_view Name() const;
    // The text of a Text node; empty otherwise.
    std::string_view Value() const;
    // True for an element without content.
    bool IsEmptyElement() const;
    // Elements enclosing the current node.
    int Depth() const;
    std::optional<std::string_view> GetAttribute(std::string_view name) const;

    // Reads from the start of the document to its first node; elsewhere stays put.
    XmlNodeType MoveToContent();
    bool IsStartElement(std::string_view name = {});
    // Requires the start of an element (named `name`, when given) and moves into it.
    bool ReadStartElement(std::string_view name = {});
    // Requires an end tag and moves past it.
    bool ReadEndElement();
    // Requires an element holding only text; returns that text and moves past the element.
    bool ReadElementContentAsString(std::string& out);

    const std::string& LastError() const { return error_; }
    // Records a failure found by a caller reading through this reader (with the position); returns false.
    bool Fail(std::string text);

  private:
    XmlReader();
    std::string Where() const;
    struct State;
    std::unique_ptr<State> state_;
    std::string error_;
};

// Plain values as single elements: <string>, <int>, <long>, <boolean>, <double>, <float>.
namespace XmlSerializer {
bool Serialize(XmlWriter& writer, const std::string& value);
bool Serialize(XmlWriter& writer, int32_t value);
bool Serialize(XmlWriter& writer, int64_t value);
bool Serialize(XmlWriter& writer, bool value);
bool Serialize(XmlWriter& writer, double value);
bool Serialize(XmlWriter& writer, float value);
// A literal would otherwise convert to bool.
bool Serialize(XmlWriter& writer, const char* value) = delete;

// Each reads one element of its type and fails when the element or its text does not fit.
bool Deserialize(XmlReader& reader, std::string& value);
bool Deserialize(XmlReader& reader, int32_t& value);
bool Deserialize(XmlReader& reader, int64_t& value);
bool Deserialize(XmlReader& reader, bool& value);
bool Deserialize(XmlReader& reader, double& value);
bool Deserialize(XmlReader& reader, float& value);
}  // namespace XmlSerializer

}  // namespace managed::xml
