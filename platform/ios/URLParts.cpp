/*
 * Splits URL texts into their parts and checks UTF-8. ParseURL first checks the characters and
 * escapes of the whole text, then cuts off the scheme, the fragment, the query and the authority,
 * and what remains is the path. Parts other than the scheme and port stay as written; percent
 * escapes are decoded when PathComponents is called, with IsWellFormedUtf8 judging the result.
 */
#include "platform/ios/URLParts.h"

namespace ios {

namespace {
bool IsUrlAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsUrlDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUrlHex(char c) { return IsUrlDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Needs a character that passed IsUrlHex. Setting bit 0x20 folds upper case to lower: 'B' becomes
// 'b', which gives 11.
int UrlHexValue(char c) { return IsUrlDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// The characters a URL may hold besides "%" escapes: unreserved, general and sub-delimiters.
bool IsUrlCharacter(char c) {
    if (IsUrlAlpha(c) || IsUrlDigit(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':  // unreserved
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':  // general
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':  // sub-delims
        case ';':
        case '=':
            return true;
        default:
            return false;
    }
}

// Null for a malformed escape or when the decoded bytes are not UTF-8.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the sign: "%4" has size 2, so 0 + 2 >= 2 refuses it before
        // reading past the end.
        if (i + 2 >= text.size() || !IsUrlHex(text[i + 1]) || !IsUrlHex(text[i + 2])) return std::nullopt;
        out += char(UrlHexValue(text[i + 1]) * 16 + UrlHexValue(text[i + 2]));
        i += 2;
    }
    // Checked on the whole result, because one character may span several escapes: "%C3%A9" is a
    // single two-byte letter.
    if (!IsWellFormedUtf8(out)) return std::nullopt;
    return out;
}
}  // namespace

// Reads the sequence length from the lead byte, gathers the code point from the continuation bytes
// and then checks its range. Empty text is well formed.
bool IsWellFormedUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction can't wrap; a sequence cut off by the end
        // of the text fails.
        if (text.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // The smallest code point that needs 1, 2 or 3 extra bytes. The bytes C0 AF decode to
        // 0x2F, below 0x80, and are refused as overlong.
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The comparisons rely on the lower-case scheme that ParseURL stores. A written port 0 counts as
// written.
int32_t URLParts::EffectivePort() const {
    if (port >= 0) return port;
    if (scheme == "http") return 80;
    if (scheme == "https") return 443;
    return -1;
}

// Changes only ASCII letters, so the result doesn't depend on the locale.
std::string URLParts::LowerHost() const {
    std::string lower = host;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

// Splits before decoding, so an escaped slash stays inside its segment: "a%2Fb" is one component,
// "a/b". The path "/a//b%20c/" gives "/", "a" and "b c".
std::vector<std::string> URLParts::PathComponents() const {
    std::vector<std::string> components;
    if (!path.empty() && path[0] == '/') components.push_back("/");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            const std::string_view segment(path.data() + start, end - start);
            const std::optional<std::string> decoded = PercentDecoded(segment);
            components.push_back(decoded ? *decoded : std::string(segment));
        }
        start = end + 1;
    }
    return components;
}

std::optional<URLParts> ParseURL(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // The character check refuses "%", so escapes are handled here and their digits
            // skipped.
            if (i + 2 >= text.size() || !IsUrlHex(text[i + 1]) || !IsUrlHex(text[i + 2])) return std::nullopt;
            i += 2;
        } else if (!IsUrlCharacter(c)) {
            return std::nullopt;
        }
    }
    URLParts parts;
    size_t colon = 0;
    while (colon < text.size() && text[colon] != ':') {
        const char c = text[colon];
        // The scheme starts with a letter. A relative text such as "a/b" stops here, at its slash.
        if (!(IsUrlAlpha(c) || (colon > 0 && (IsUrlDigit(c) || c == '+' || c == '-' || c == '.')))) return std::nullopt;
        ++colon;
    }
    if (colon == 0 || colon >= text.size()) return std::nullopt;
    for (size_t i = 0; i < colon; ++i) parts.scheme += char(text[i] >= 'A' && text[i] <= 'Z' ? text[i] + 32 : text[i]);
    std::string_view rest = text.substr(colon + 1);

    // The fragment goes first because "?" and "/" may occur in it; the query goes next because it
    // may hold "/".
    const size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        parts.hasFragment = true;
        parts.fragment = std::string(rest.substr(hash + 1));
        if (parts.fragment.find('#') != std::string::npos) return std::nullopt;
        rest = rest.substr(0, hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.hasQuery = true;
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        parts.hasAuthority = true;
        rest = rest.substr(2);
        const size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        parts.path = slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash));
        // The last "@" separates the host, so an earlier one stays in the user info.
        const size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            parts.hasUserInfo = true;
            parts.userInfo = std::string(authority.substr(0, at));
            authority = authority.substr(at + 1);
        }
        std::string_view hostPort = authority;
        size_t portColon = std::string_view::npos;
        // Colons inside brackets belong to the address: "[::1]:8080" gives host "[::1]" and port
        // 8080. Only a colon may follow the closing bracket.
        if (!hostPort.empty() && hostPort[0] == '[') {
            const size_t close = hostPort.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            if (close + 1 < hostPort.size()) {
                if (hostPort[close + 1] != ':') return std::nullopt;
                portColon = close + 1;
            }
        } else {
            if (hostPort.find_first_of("[]") != std::string_view::npos) return std::nullopt;
            portColon = hostPort.rfind(':');
        }
        if (portColon != std::string_view::npos) {
            const std::string_view port = hostPort.substr(portColon + 1);
            // Five digits make at most 99999, so the sum can't overflow before the range check.
            if (port.size() > 5) return std::nullopt;
            int32_t value = 0;
            for (char c : port) {
                if (!IsUrlDigit(c)) return std::nullopt;
                value = value * 10 + (c - '0');
            }
            if (value > 65535) return std::nullopt;
            // "host:" is accepted and leaves the port at -1.
            if (!port.empty()) parts.port = value;
            hostPort = hostPort.substr(0, portColon);
        }
        parts.host = std::string(hostPort);
        // Only the last colon was taken as the port's, so "a:b:80" leaves host "a:b", which is
        // refused.
        if (parts.host.find(':') != std::string::npos && parts.host[0] != '[') return std::nullopt;
    } else {
        // Without "//" the rest is path: "mailto:x" has path "x" and no host.
        parts.path = std::string(rest);
    }
    return parts;
}

}  // namespace ios
