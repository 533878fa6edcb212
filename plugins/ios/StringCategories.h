#pragma once
// The native plug-ins' text helpers, one namespace per category of the platform classes they extend:
// the query-string reader and writer of dictionaries (QueryString), URI component encoding and decoding
// (URIEncoding) and Base64 of a text (Base64Encode). Dictionaries are property-list values whose
// entries are texts or lists of texts (other scalars are written as their text).

#include <optional>
#include <string>
#include <string_view>

#include "platform/ios/PlistValue.h"

namespace morva::plugins {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool IsWellFormedUtf8(std::string_view text);

namespace QueryString {
// "a=1&b&=3&c=" -> {a: "1", c: ""}: parts without "=" or with an empty name are skipped, names and
// values percent-decoded (a part that does not decode is skipped), "k[]" names collect lists.
ios::PlistValue dictionaryWithQueryString(std::string_view text);
// Stores value under key in parameters (made a dictionary when null): an empty or null value as "";
// a key ending in "[]" appends to the list there (making one of an earlier single value).
void normalizeParameters(ios::PlistValue& parameters, ios::PlistValue value, const std::string& key);
// Pairs in key order joined with "&"; a list writes one pair per element under "key[]". With prefix,
// a non-empty text starts with "?".
std::string queryString(const ios::PlistValue& dictionary);
std::string queryStringWithPrefix(const ios::PlistValue& dictionary, bool prefix);
void appendQuerySeparatorToString(std::string& text, bool prefix);
// Appends "key=value", the key encoded with "[]" left as they are.
void appendQueryValue(const ios::PlistValue& value, const std::string& key, std::string& text);
}  // namespace QueryString

namespace URIEncoding {
// Percent-encodes the UTF-8 bytes of everything but letters, digits and "-_.~" (upper-case hex);
// ASCII characters of keep stay as they are.
std::string stringByEncodingURIComponent(std::string_view text);
std::string stringByEncodingURIComponent(std::string_view text, std::string_view keep);
// Every "%XY" replaced by its byte ("+" stays "+"); none when an escape is malformed or the result is
// not UTF-8.
std::optional<std::string> stringByDecodingURIComponent(std::string_view text);
}  // namespace URIEncoding

namespace Base64Encode {
// Standard Base64 of the text's bytes, padded with "=", no line breaks.
std::string stringEncodedWithBase64(std::string_view text);
}  // namespace Base64Encode

}  // namespace morva::plugins
