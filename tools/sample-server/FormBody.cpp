/*
 * Checks and decodes form and JSON text received in requests. ParseFormFields cuts a form into
 * pieces, runs each name and value through DecodeFormText and stores the pairs in FormFields.
 * ReadJsonText walks its text twice, first only to measure nesting and then to build the document.
 * Both insist on valid UTF-8: forms through IsUtf8 after unescaping, JSON through a RapidJSON
 * flag.
 */
#include "tools/sample-server/FormBody.h"

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>

namespace MorvaSampleServer {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // The lead bytes C0 and C1 could only start overlong forms. With them excluded, a
            // two-byte code needs no range check after decoding.
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must exist. A text that ends
        // after E3 81 is refused here, before the loop could read past the end.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1 and ends
            // as 0x3042.
            code = (code << 6) | (c & 0x3F);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

// UTF-8 is checked on the finished text rather than per escape, because one character may be
// spread over several %XX escapes.
bool DecodeFormText(std::string_view text, std::string& out, std::string& reason) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text. For "%4" at the end hi stays -1, and lo then
            // becomes -1 without a read; "%41" gives 4 * 16 + 1 = 65, the letter A.
            const int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
            if (lo < 0) {
                reason = "bad escape in the form";
                return false;
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    if (!IsUtf8(out)) {
        reason = "form text is not UTF-8";
        return false;
    }
    return true;
}

// Counts nesting while the reader walks the text; refusing a value stops the walk.
struct DepthLimitHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthLimitHandler> {
    // Containers open at the moment, not containers seen: "[[1],[2]]" peaks at 2.
    int depth = 0;
    // The base handler sends the events not overridden here to Default, so scalars pass without
    // counting toward the depth.
    bool Default() { return true; }
    bool StartObject() { return ++depth <= kMaxJsonDepth; }
    bool EndObject(rapidjson::SizeType) { return --depth >= 0; }
    bool StartArray() { return ++depth <= kMaxJsonDepth; }
    bool EndArray(rapidjson::SizeType) { return --depth >= 0; }
};

// Both passes of ReadJsonText share these flags, so that they judge a text by the same grammar.
// RapidJSON validates string encoding only when asked to.
constexpr unsigned kJsonReadFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

}  // namespace

// The pointer refers into fields_, so a later Add or Clear can invalidate it.
const std::string* FormFields::Find(std::string_view name) const {
    for (const auto& field : fields_)
        if (field.first == name) return &field.second;
    return nullptr;
}

size_t FormFields::Count(std::string_view name) const {
    size_t count = 0;
    for (const auto& field : fields_) count += field.first == name ? 1 : 0;
    return count;
}

// Pieces are cut before they are decoded, so %26 and %3D inside a value are data and not
// separators. On failure, fields still holds the pieces accepted before the bad one.
bool ParseFormFields(std::string_view text, FormFields& fields, std::string& reason) {
    fields.Clear();
    if (text.empty()) return true;
    size_t start = 0;
    // The "<=" gives a trailing "&" one more turn: after "a=1&" start is 4, equal to the size, and
    // the empty piece is refused.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        if (piece.empty()) {
            reason = "empty field in the form";
            return false;
        }
        if (fields.All().size() >= kMaxFormFields) {
            reason = "too many fields in the form";
            return false;
        }
        const size_t equals = piece.find('=');
        std::string name, value;
        // Only the first "=" separates, so "a=b=c" is the name "a" with the value "b=c".
        if (!DecodeFormText(piece.substr(0, equals), name, reason)) return false;
        if (equals != std::string_view::npos && !DecodeFormText(piece.substr(equals + 1), value, reason)) return false;
        if (name.empty()) {
            reason = "field without a name in the form";
            return false;
        }
        fields.Add(std::move(name), std::move(value));
        start = end + 1;
    }
    return true;
}

bool ReadJsonText(std::string_view text, rapidjson::Document& document) {
    // The reader takes a NUL for the end of the text; one inside would hide what follows it.
    if (text.find('\0') != std::string_view::npos) return false;
    // This pass builds no values, so a text nested too deeply is refused before document is
    // touched.
    rapidjson::MemoryStream check(text.data(), text.size());
    rapidjson::Reader reader;
    DepthLimitHandler depth;
    if (reader.Parse<kJsonReadFlags>(check, depth).IsError()) return false;
    // The first stream has been read to its end, so the second pass needs a fresh one.
    rapidjson::MemoryStream stream(text.data(), text.size());
    document.ParseStream<kJsonReadFlags>(stream);
    return !document.HasParseError();
}

}  // namespace MorvaSampleServer
