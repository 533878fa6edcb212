/*
 * Turns dictionaries into query strings and back on top of percent-encoding, and encodes bytes as
 * Base64. Reading splits the text at & and = first, decodes each half, then lets
 * normalizeParameters gather repeated [] keys into a list; writing spreads a list over repeated []
 * keys again. Values read back are texts or lists of texts, so a number or boolean does not keep
 * its kind over a round trip.
 */
#include "plugins/ios/StringCategories.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/ios/URLParts.h"

namespace morva::plugins {
namespace {

bool IsUriUnreservedByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

int QueryHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text) { return ios::IsWellFormedUtf8(text); }

namespace {
// The text a value is written as.
std::string QueryValueText(const ios::PlistValue& value) {
    switch (value.GetKind()) {
        case ios::PlistValue::Kind::String:
            return value.AsString();
        case ios::PlistValue::Kind::Integer:
            return std::to_string(value.AsInteger());
        case ios::PlistValue::Kind::Boolean:
            return value.AsBool() ? "1" : "0";
        case ios::PlistValue::Kind::Real: {
            // The shortest form that reads back the same, as the platform's number text is.
            char text[32] = {};
            // 0.25 fails with one digit ("0.2") and stops at two. Seventeen digits are enough for
            // a finite double; a NaN equals nothing, so it runs through all the passes and leaves
            // the last text.
            for (int digits = 1; digits <= 17; ++digits) {
                std::snprintf(text, sizeof(text), "%.*g", digits, value.AsReal());
                if (std::strtod(text, nullptr) == value.AsReal()) break;
            }
            return text;
        }
        // Null, a dictionary or a list inside a list gives an empty value, so the key is still
        // written, as "key=".
        default:
            return std::string();
    }
}

bool EndsWithListBrackets(const std::string& key) {
    return key.size() >= 2 && key.compare(key.size() - 2, 2, "[]") == 0;
}

}  // namespace

namespace URIEncoding {

std::string stringByEncodingURIComponent(std::string_view text) { return stringByEncodingURIComponent(text, {}); }

std::string stringByEncodingURIComponent(std::string_view text, std::string_view keep) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up are escaped even when they occur in keep, so a multi-byte character
        // is never half escaped: "é" becomes %C3%A9.
        if (IsUriUnreservedByte(c) || (c < 0x80 && keep.find(ch) != std::string_view::npos)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> stringByDecodingURIComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // An escape needs the percent sign and two digits; "%4" at the end fails the whole text.
        if (text.size() - i < 3) return std::nullopt;
        const int high = QueryHexDigit(text[i + 1]);
        const int low = QueryHexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>((high << 4) | low);
        i += 2;
    }
    // Checked on the finished bytes, since one character may span several escapes, as in %C3%A9. A
    // plus sign has stayed a plus, not become a space.
    if (!IsWellFormedUtf8(out)) return std::nullopt;
    return out;
}

}  // namespace URIEncoding

namespace QueryString {

ios::PlistValue dictionaryWithQueryString(std::string_view text) {
    ios::PlistValue parameters = ios::PlistValue::MakeDictionary();
    size_t start = 0;
    // start may equal the size, as after "a=1&", giving one last empty part that is skipped; once
    // no & is left it becomes size + 1 and ends the loop.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        // The first = splits, so "a=b=c" gives a and "b=c". Splitting comes before decoding, so an
        // escaped %26 or %3D stays part of its text.
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        // A part that does not decode is left out rather than stored half-read.
        std::optional<std::string> key = URIEncoding::stringByDecodingURIComponent(part.substr(0, equals));
        std::optional<std::string> value = URIEncoding::stringByDecodingURIComponent(part.substr(equals + 1));
        if (!key || !value) continue;
        normalizeParameters(parameters, ios::PlistValue::String(std::move(*value)), *key);
    }
    return parameters;
}

void normalizeParameters(ios::PlistValue& parameters, ios::PlistValue value, const std::string& key) {
    if (value.IsNull() || (value.IsString() && value.AsString().empty())) value = ios::PlistValue::String("");
    // A plain key overwrites: "a=1&a=2" leaves 2. A [] key seen once holds a plain text; the
    // second, as in "a[]=1&a[]=2", turns it into the list 1, 2 under the key "a[]", brackets
    // included.
    if (!EndsWithListBrackets(key) || !parameters.Has(key)) {
        parameters.Set(key, std::move(value));
        return;
    }
    // Taken out first so the list is not shared while it grows.
    ios::PlistValue existing = parameters.Get(key);
    parameters.Remove(key);
    if (existing.GetKind() != ios::PlistValue::Kind::Array) {
        ios::PlistValue list = ios::PlistValue::MakeArray();
        list.Append(std::move(existing));
        existing = std::move(list);
    }
    existing.Append(std::move(value));
    parameters.Set(key, std::move(existing));
}

// The ? is written only before the first pair, so an empty dictionary gives an empty text even
// with prefix set.
void appendQuerySeparatorToString(std::string& text, bool prefix) {
    if (!text.empty()) {
        text += '&';
    } else if (prefix) {
        text += '?';
    }
}

void appendQueryValue(const ios::PlistValue& value, const std::string& key, std::string& text) {
    text += URIEncoding::stringByEncodingURIComponent(key, "[]");
    text += '=';
    text += URIEncoding::stringByEncodingURIComponent(QueryValueText(value));
}

std::string queryStringWithPrefix(const ios::PlistValue& dictionary, bool prefix) {
    std::string text;
    if (!dictionary.IsDictionary()) return text;
    for (const auto& [key, value] : dictionary.Entries()) {
        if (value.GetKind() == ios::PlistValue::Kind::Array) {
            const std::string listKey = EndsWithListBrackets(key) ? key : key + "[]";
            // An empty list writes nothing, so its key vanishes.
            for (size_t i = 0; i < value.Count(); ++i) {
                appendQuerySeparatorToString(text, prefix);
                appendQueryValue(value.At(i), listKey, text);
            }
        } else {
            appendQuerySeparatorToString(text, prefix);
            appendQueryValue(value, key, text);
        }
    }
    return text;
}

std::string queryString(const ios::PlistValue& dictionary) { return queryStringWithPrefix(dictionary, false); }

}  // namespace QueryString

namespace Base64Encode {

std::string stringEncodedWithBase64(std::string_view text) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((text.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= text.size(); i += 3) {
        const uint32_t n =
            (uint32_t(uint8_t(text[i])) << 16) | (uint32_t(uint8_t(text[i + 1])) << 8) | uint32_t(uint8_t(text[i + 2]));
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = text.size() - i;
    // "M" becomes TQ== and "Ma" becomes TWE=; the missing bytes count as zero bits.
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(text[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(text[i + 1])) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace Base64Encode

}  // namespace morva::plugins
