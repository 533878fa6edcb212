/*
 * Builds, compares, reads and writes property-list values. A value carries its kind plus the
 * fields that kind uses; lists and dictionaries sit behind shared pointers, so copying is cheap
 * and the mutating methods clone a shared container before they change it. Reading goes from
 * ReadPlistFile to ReadPlistXML, which checks the size and parses the XML, and then to
 * ReadPlistNode, which recurses through the elements. Writing runs the other way through
 * WritePlistNode. Reads that find nothing return references to shared empty objects, so callers
 * need no null checks.
 */
#include "platform/ios/PlistValue.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

namespace ios {

namespace {
// Allocated once and never destroyed, so a reference handed out by At or Get stays valid until the
// process ends.
const PlistValue& SharedNullPlistValue() {
    static const PlistValue* s_Null = new PlistValue();
    return *s_Null;
}
const PlistValue::Dictionary& SharedEmptyPlistDictionary() {
    static const PlistValue::Dictionary* s_Empty = new PlistValue::Dictionary();
    return *s_Empty;
}
}  // namespace

// Fills both number fields with 0 or 1, so AsInteger and AsReal work on a boolean too.
PlistValue PlistValue::Boolean(bool value) {
    PlistValue v;
    v.m_Kind = Kind::Boolean;
    v.m_Integer = value ? 1 : 0;
    v.m_Real = v.m_Integer;
    return v;
}
// The real copy is rounded for magnitudes above 2^53; AsInteger stays exact.
PlistValue PlistValue::Integer(int64_t value) {
    PlistValue v;
    v.m_Kind = Kind::Integer;
    v.m_Integer = value;
    v.m_Real = double(value);
    return v;
}
// The integer copy is cut toward zero, so 2.9 reads as 2 and -2.9 as -2. The range tests come
// before the cast because converting an out-of-range double to an integer is undefined.
PlistValue PlistValue::Real(double value) {
    PlistValue v;
    v.m_Kind = Kind::Real;
    v.m_Real = value;
    // Saturating: a document's real can be NaN or far outside the integer range.
    if (std::isnan(value))
        v.m_Integer = 0;
    else if (value >= 9223372036854775807.0)
        v.m_Integer = INT64_MAX;
    else if (value <= -9223372036854775808.0)
        v.m_Integer = INT64_MIN;
    else
        v.m_Integer = int64_t(value);
    return v;
}
PlistValue PlistValue::String(std::string value) {
    PlistValue v;
    v.m_Kind = Kind::String;
    v.m_Text = std::move(value);
    return v;
}
PlistValue PlistValue::Data(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.m_Kind = Kind::Data;
    v.m_Bytes = std::move(bytes);
    return v;
}
// The container is made at once because Count, At and Append dereference m_Array on the strength
// of the kind alone.
PlistValue PlistValue::MakeArray() {
    PlistValue v;
    v.m_Kind = Kind::Array;
    v.m_Array = std::make_shared<Array>();
    return v;
}
PlistValue PlistValue::MakeDictionary() {
    PlistValue v;
    v.m_Kind = Kind::Dictionary;
    v.m_Dictionary = std::make_shared<Dictionary>();
    return v;
}

// Texts match four exact spellings, then fall back to their leading number: "12" is true, while
// "Yes" has no digits and is false. Null, bytes, lists and dictionaries are false.
bool PlistValue::AsBool() const {
    if (m_Kind == Kind::String) {
        if (m_Text == "YES" || m_Text == "yes" || m_Text == "true" || m_Text == "TRUE") return true;
        return std::atoll(m_Text.c_str()) != 0;
    }
    // A real is tested on m_Real because its integer copy is truncated: 0.5 is true although
    // AsInteger gives 0.
    return IsNumber() && (m_Kind == Kind::Real ? m_Real != 0 : m_Integer != 0);
}
// A text gives its leading decimal number, so "12abc" is 12 and "abc" is 0.
int64_t PlistValue::AsInteger() const {
    if (m_Kind == Kind::String) return std::atoll(m_Text.c_str());
    return IsNumber() ? m_Integer : 0;
}
double PlistValue::AsReal() const {
    if (m_Kind == Kind::String) return std::atof(m_Text.c_str());
    return IsNumber() ? m_Real : 0;
}

size_t PlistValue::Count() const {
    if (m_Kind == Kind::Array) return m_Array->size();
    if (m_Kind == Kind::Dictionary) return m_Dictionary->size();
    return 0;
}
// The reference points into the list, so it must not be kept across an Append to this value.
const PlistValue& PlistValue::At(size_t index) const {
    if (m_Kind != Kind::Array || index >= m_Array->size()) return SharedNullPlistValue();
    return (*m_Array)[index];
}
// Only a null value turns into a list; on other kinds the call does nothing.
void PlistValue::Append(PlistValue value) {
    if (m_Kind == Kind::Null) *this = MakeArray();
    if (m_Kind != Kind::Array) return;
    // Values share their containers when copied: copy on write.
    if (m_Array.use_count() > 1) m_Array = std::make_shared<Array>(*m_Array);
    m_Array->push_back(std::move(value));
}
const PlistValue& PlistValue::Get(const std::string& key) const {
    if (m_Kind != Kind::Dictionary) return SharedNullPlistValue();
    auto found = m_Dictionary->find(key);
    return found == m_Dictionary->end() ? SharedNullPlistValue() : found->second;
}
bool PlistValue::Has(const std::string& key) const {
    return m_Kind == Kind::Dictionary && m_Dictionary->count(key) != 0;
}
// An existing entry under the key is replaced. As with Append, kinds other than null and
// dictionary are left unchanged.
void PlistValue::Set(const std::string& key, PlistValue value) {
    if (m_Kind == Kind::Null) *this = MakeDictionary();
    if (m_Kind != Kind::Dictionary) return;
    // Without the clone, other values copied from this one would see the new entry as well.
    if (m_Dictionary.use_count() > 1) m_Dictionary = std::make_shared<Dictionary>(*m_Dictionary);
    (*m_Dictionary)[key] = std::move(value);
}
void PlistValue::Remove(const std::string& key) {
    if (m_Kind != Kind::Dictionary) return;
    if (m_Dictionary.use_count() > 1) m_Dictionary = std::make_shared<Dictionary>(*m_Dictionary);
    m_Dictionary->erase(key);
}
// Refers to the live dictionary, so do not call Set or Remove on this value while iterating over
// it.
const PlistValue::Dictionary& PlistValue::Entries() const {
    return m_Kind == Kind::Dictionary ? *m_Dictionary : SharedEmptyPlistDictionary();
}

// Kinds must match before contents are compared: Integer(1), Real(1.0) and Boolean(true) are all
// different. Lists and dictionaries compare deeply through this same operator.
bool PlistValue::operator==(const PlistValue& other) const {
    if (m_Kind != other.m_Kind) return false;
    switch (m_Kind) {
        case Kind::Null:
            return true;
        case Kind::Boolean:
        case Kind::Integer:
            return m_Integer == other.m_Integer;
        case Kind::Real:
            // NaN is never equal to itself in C++, so without the second test a value holding one
            // would differ from its own copy.
            return m_Real == other.m_Real || (std::isnan(m_Real) && std::isnan(other.m_Real));
        case Kind::String:
            return m_Text == other.m_Text;
        case Kind::Data:
            return m_Bytes == other.m_Bytes;
        case Kind::Array:
            return *m_Array == *other.m_Array;
        case Kind::Dictionary:
            return *m_Dictionary == *other.m_Dictionary;
    }
    return false;
}

// --- XML form --------------------------------------------------------------------------------------

namespace {
// Bounds the recursion of ReadPlistNode and with it the stack a document can use.
constexpr int kPlistMaxDepth = 64;
constexpr size_t kPlistMaxText = size_t(1) << 20;

// Gives the digit's value from 0 to 63, or -1 for a character outside the alphabet.
int PlistBase64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects six bits per digit and emits a byte once eight are waiting. For "TWFu", T and W are 19
// and 22, giving 12 bits; the top eight are 77, the letter M, and four bits stay for the next
// byte. Leftover bits at the end are dropped, so "TQ==" gives just M.
bool DecodePlistBase64(const char* text, std::vector<uint8_t>& out) {
    uint32_t bits = 0;
    int count = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        // Padding and line breaks carry no bits and are skipped wherever they stand.
        if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int digit = PlistBase64Digit(c);
        if (digit < 0) return false;
        bits = (bits << 6) | uint32_t(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // The cast keeps just the new byte; bits already emitted are still above it in the
            // accumulator.
            out.push_back(uint8_t(bits >> count));
        }
    }
    return true;
}

// Converts one element and recurses for the children of lists and dictionaries. On failure error
// says why and out may hold a partly filled container, so ReadPlistXML reads into a local value
// first.
bool ReadPlistNode(const pugi::xml_node& node, PlistValue& out, int depth, std::string& error) {
    // The top element has depth 0, so an element at depth 64 is still read and one at depth 65
    // refuses the whole document.
    if (depth > kPlistMaxDepth) {
        error = "the property list nests too deeply";
        return false;
    }
    const std::string name = node.name();
    if (name == "true" || name == "false") {
        out = PlistValue::Boolean(name == "true");
    } else if (name == "integer") {
        // Text without leading digits gives 0, and a number beyond 64 bits is held at the nearest
        // limit.
        out = PlistValue::Integer(std::strtoll(node.child_value(), nullptr, 10));
    } else if (name == "real") {
        out = PlistValue::Real(std::strtod(node.child_value(), nullptr));
    } else if (name == "string" || name == "date") {
        // A date is kept as its plain text, so writing the value again produces a string element.
        out = PlistValue::String(node.child_value());
    } else if (name == "data") {
        std::vector<uint8_t> bytes;
        if (!DecodePlistBase64(node.child_value(), bytes)) {
            error = "a data element is not base64";
            return false;
        }
        out = PlistValue::Data(std::move(bytes));
    } else if (name == "array") {
        out = PlistValue::MakeArray();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Skips nodes that are not elements, such as comments between the items.
            if (child.type() != pugi::node_element) continue;
            PlistValue item;
            if (!ReadPlistNode(child, item, depth + 1, error)) return false;
            out.Append(std::move(item));
        }
    } else if (name == "dict") {
        out = PlistValue::MakeDictionary();
        // Consumes a key element and the value element after it in each round.
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) != "key") {
                error = "a dictionary entry has no key";
                return false;
            }
            std::string key = child.child_value();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            // Two keys in a row mean the first has no value; reading on would pair later keys with
            // the wrong values.
            if (!valueNode || std::string(valueNode.name()) == "key") {
                error = "the key \"" + key + "\" has no value";
                return false;
            }
            PlistValue value;
            if (!ReadPlistNode(valueNode, value, depth + 1, error)) return false;
            // When a key occurs twice, the later value wins.
            out.Set(key, std::move(value));
            // Moves onto the value so that the loop step goes to the next key. Otherwise the value
            // would be taken for an entry without a key.
            child = valueNode;
        }
    } else {
        error = "unknown property-list element <" + name + ">";
        return false;
    }
    return true;
}

// Appends to out. Quotes stay as they are, since the result is used as element content and not
// inside attributes.
void EscapePlistText(const std::string& text, std::string& out) {
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                // Control characters as references: raw, a reader would fold a carriage return.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
                    out += "&#" + std::to_string(int(static_cast<unsigned char>(c))) + ";";
                else
                    out += c;
        }
    }
}

// Appends one value, indented by tabs, and recurses one level deeper for the contents of
// containers.
void WritePlistNode(const PlistValue& value, int indent, std::string& out) {
    std::string pad(size_t(indent), '\t');
    out += pad;
    switch (value.GetKind()) {
        case PlistValue::Kind::Null:
            // Null has no element of its own here, so it reads back as an empty text and not as
            // null.
            out += "<string></string>\n";
            return;
        case PlistValue::Kind::Boolean:
            out += value.AsBool() ? "<true/>\n" : "<false/>\n";
            return;
        case PlistValue::Kind::Integer:
            out += "<integer>" + std::to_string(value.AsInteger()) + "</integer>\n";
            return;
        case PlistValue::Kind::Real: {
            std::ostringstream text;
            // Seventeen significant digits are enough to get the same double back; 0.1 is written
            // as 0.10000000000000001.
            text.precision(17);
            text << value.AsReal();
            out += "<real>" + text.str() + "</real>\n";
            return;
        }
        case PlistValue::Kind::String:
            out += "<string>";
            EscapePlistText(value.AsString(), out);
            out += "</string>\n";
            return;
        case PlistValue::Kind::Data: {
            static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            const std::vector<uint8_t>& bytes = value.AsData();
            out += "<data>";
            for (size_t i = 0; i < bytes.size(); i += 3) {
                // Packs up to three bytes into 24 bits and writes them as four digits, with '='
                // for digits without a source byte. The single byte 0x4D gives 19, 16 and two
                // pads: "TQ==".
                uint32_t chunk = uint32_t(bytes[i]) << 16;
                if (i + 1 < bytes.size()) chunk |= uint32_t(bytes[i + 1]) << 8;
                if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
                out += kDigits[(chunk >> 18) & 63];
                out += kDigits[(chunk >> 12) & 63];
                out += i + 1 < bytes.size() ? kDigits[(chunk >> 6) & 63] : '=';
                out += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
            }
            out += "</data>\n";
            return;
        }
        case PlistValue::Kind::Array:
            out += "<array>\n";
            for (size_t i = 0; i < value.Count(); ++i) WritePlistNode(value.At(i), indent + 1, out);
            out += pad + "</array>\n";
            return;
        case PlistValue::Kind::Dictionary:
            out += "<dict>\n";
            // Entries come in key order, so equal dictionaries produce identical text.
            for (const auto& entry : value.Entries()) {
                out += pad + "\t<key>";
                EscapePlistText(entry.first, out);
                out += "</key>\n";
                WritePlistNode(entry.second, indent + 1, out);
            }
            out += pad + "</dict>\n";
            return;
    }
}
}  // namespace

// Clears out first and assigns it only after the whole tree was read, so a failed read leaves null
// and no partial result.
bool ReadPlistXML(const std::string& text, PlistValue& out, std::string* error) {
    out = PlistValue();
    std::string reason;
    if (text.size() > kPlistMaxText) {
        reason = "the property list is larger than 1 MiB";
    } else {
        pugi::xml_document document;
        pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
        if (!parsed) {
            reason = std::string("the property list is no XML: ") + parsed.description();
        } else {
            // Accepts a document without the plist wrapper by taking its first top-level element
            // as the value.
            pugi::xml_node root = document.child("plist");
            pugi::xml_node top = root ? root.first_child() : document.first_child();
            while (top && top.type() != pugi::node_element) top = top.next_sibling();
            if (!top) {
                reason = "the property list holds no value";
            } else {
                PlistValue value;
                if (ReadPlistNode(top, value, 0, reason)) {
                    out = std::move(value);
                    return true;
                }
            }
        }
    }
    if (error) *error = reason;
    return false;
}

bool ReadPlistFile(const std::string& path, PlistValue& out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        out = PlistValue();
        if (error) *error = "the file cannot be opened";
        return false;
    }
    std::string text;
    char buffer[4096];
    // The last, short read sets the stream's fail state but still delivers bytes, hence the gcount
    // test. A 5000-byte file arrives as 4096 and then 904 bytes.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, size_t(file.gcount()));
        // Stops as soon as the limit is passed, so a huge file is not loaded whole; ReadPlistXML
        // then refuses the oversized text with its own error.
        if (text.size() > kPlistMaxText) break;
    }
    return ReadPlistXML(text, out, error);
}

std::string WritePlistXML(const PlistValue& value) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    WritePlistNode(value, 0, out);
    out += "</plist>\n";
    return out;
}

}  // namespace ios
