#pragma once
// URL texts taken apart as the platform's URL class does: scheme, user info, host, port, path, query and
// fragment. A text is a URL only when it is made of the characters URLs may hold (letters, digits, the
// unreserved and reserved marks and well-formed "%" escapes): blanks, control characters, quotes, angle
// brackets, backslashes and the like make it none, as they make the platform's URLWithString: answer nil.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ios {

struct URLParts {
    std::string scheme;         // lower case, without ":"
    bool hasAuthority = false;  // "//" followed the scheme
    bool hasUserInfo = false;
    std::string userInfo;  // before "@", as written
    std::string host;      // as written; IPv6 addresses keep their brackets
    int32_t port = -1;     // -1: none written
    std::string path;      // as written (escapes kept), may be empty
    bool hasQuery = false;
    std::string query;  // after "?", as written
    bool hasFragment = false;
    std::string fragment;  // after "#", as written

    // The written port, else the scheme's usual one (http 80, https 443), else -1.
    int32_t EffectivePort() const;
    // The host in lower case (host names compare without regard to case).
    std::string LowerHost() const;
    // pathComponents: "/" first for an absolute path, then each non-empty segment percent-decoded (a
    // segment that does not decode to UTF-8 is kept as written).
    std::vector<std::string> PathComponents() const;
};

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool IsWellFormedUtf8(std::string_view text);

// Null for a text that is not a URL: no scheme, a character URLs cannot hold, a malformed escape, an
// authority with a bad port (not digits or above 65535) or an unclosed IPv6 bracket.
std::optional<URLParts> ParseURL(std::string_view text);

}  // namespace ios
