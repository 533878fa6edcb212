/*
 * Turns text into the parts of an absolute URI and back, with the percent-escaping that both
 * directions share. Parse works for the constructor, TryCreate and IsWellFormedAbsolute: it trims
 * the text, settles the scheme, then consumes authority, path, query and fragment from the front
 * of one view. User info, path, query and fragment are stored escaped, the host merely lowercased.
 * AbsoluteUri joins the parts again, and ToString unescapes that result. Parse fills fields as it
 * goes without clearing them first, so it needs a fresh object.
 */
#include "platform/managed/corlib/Uri.h"

#include <string>
#include <vector>

#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"

namespace managed::corlib {
namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";

int Hex(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Setting bit 0x20 folds A-Z onto a-z: 'A' (0x41) becomes 0x61, while the neighbours '@' and '['
// become 0x60 and 0x7B, both just outside the range.
bool IsAlnum(char16_t c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

bool IsDataUnreserved(char16_t c) {
    if (IsAlnum(c)) return true;
    switch (c) {
        case '-':
        case '_':
        case '.':
        case '!':
        case '~':
        case '*':
        case '\'':
        case '(':
        case ')':
            return true;
        default:
            return false;
    }
}

bool IsUriReserved(char16_t c) {
    switch (c) {
        case ';':
        case '/':
        case '?':
        case ':':
        case '@':
        case '&':
        case '=':
        case '+':
        case '$':
        case ',':
        case '#':
            return true;
        default:
            return false;
    }
}

void AppendEscapedByte(std::u16string& out, uint8_t b) {
    out.push_back('%');
    out.push_back(kHexUpper[b >> 4]);
    out.push_back(kHexUpper[b & 15]);
}

// Escapes the character at s[i] (with its low surrogate when it opens a pair) as UTF-8 bytes;
// returns the number of UTF-16 units it took.
size_t AppendEscapedChar(std::u16string& out, std::u16string_view s, size_t i) {
    const char16_t c = s[i];
    // Both halves of a pair must reach ToUtf8 together, since one code point above U+FFFF forms a
    // single four-byte sequence. A surrogate without its partner is passed on alone.
    const size_t len =
        (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ? 2 : 1;
    for (unsigned char b : Utf::ToUtf8(s.substr(i, len))) AppendEscapedByte(out, b);
    return len;
}

// Escapes every character for which `keep` is false as UTF-8 bytes.
template <typename Keep>
std::u16string EscapeWith(std::u16string_view s, Keep keep) {
    // The limit counts UTF-16 units of the input; the escaped result may be longer.
    if (s.size() > UriEscape::kMaxLength)
        throw UriFormatError("Uri is longer than the maximum " + std::to_string(UriEscape::kMaxLength) +
                             " characters.");
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c < 0x80 && keep(c)) {
            out.push_back(c);
            continue;
        }
        // The loop adds one itself, so only the extra unit is added here: a surrogate pair returns
        // 2 and moves i by 1, then ++i passes the low half.
        i += AppendEscapedChar(out, s, i) - 1;
    }
    return out;
}

// Length of the well-formed UTF-8 sequence at the start of `p` (0 when ill-formed).
size_t Utf8SequenceLength(const uint8_t* p, size_t n) {
    if (n == 0) return 0;
    uint8_t b = p[0];
    size_t need;
    // These bounds apply to the second byte, where UTF-8 has its special cases: E0 and F0 raise
    // the lower bound to shut out overlong forms, ED lowers the upper one to shut out surrogates,
    // and F4 lowers it to stay within U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        need = 1;
    else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (n < need + 1) return 0;
    for (size_t k = 1; k <= need; ++k) {
        if (p[k] < lo || p[k] > hi) return 0;
        // Bytes after the second have the plain continuation range again.
        lo = 0x80;
        hi = 0xBF;
    }
    return need + 1;
}

// Unescapes %XX runs as UTF-8; `keepEscaped(ch)` may leave single-byte characters escaped.
// Ill-formed byte runs keep their escapes.
template <typename KeepEscaped>
std::u16string Unescape(std::u16string_view s, bool percentU, KeepEscaped keepEscaped) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char16_t c = s[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        // The length test comes first so that the six reads stay inside the text. "%u0041" gives
        // 'A'; the unit is appended directly, so two such escapes can form a surrogate pair.
        if (percentU && i + 6 <= s.size() && (s[i + 1] == 'u' || s[i + 1] == 'U') && Hex(s[i + 2]) >= 0 &&
            Hex(s[i + 3]) >= 0 && Hex(s[i + 4]) >= 0 && Hex(s[i + 5]) >= 0) {
            out.push_back(static_cast<char16_t>((Hex(s[i + 2]) << 12) | (Hex(s[i + 3]) << 8) | (Hex(s[i + 4]) << 4) |
                                                Hex(s[i + 5])));
            i += 6;
            continue;
        }
        // Gather the run of %XX escapes.
        std::string bytes;
        // starts[k] is where the escape behind bytes[k] begins, which lets a byte that stays
        // escaped be copied back with its original digits and letter case.
        std::vector<size_t> starts;
        size_t j = i;
        while (j + 3 <= s.size() && s[j] == '%' && Hex(s[j + 1]) >= 0 && Hex(s[j + 2]) >= 0) {
            starts.push_back(j);
            bytes.push_back(static_cast<char>((Hex(s[j + 1]) << 4) | Hex(s[j + 2])));
            j += 3;
        }
        // A '%' without two hex digits is ordinary text. It must be consumed here, because j has
        // not moved and the loop would otherwise never end.
        if (bytes.empty()) {
            out.push_back('%');
            ++i;
            continue;
        }
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
        size_t k = 0;
        while (k < bytes.size()) {
            // "%E3%81%82" has length 3 and becomes U+3042. In "%E3%41" the first byte lacks its
            // continuation, so "%E3" is copied back and decoding resumes at the next byte, giving
            // "%E3A".
            size_t len = Utf8SequenceLength(p + k, bytes.size() - k);
            // keepEscaped is asked about ASCII bytes alone; well-formed multi-byte sequences are
            // decoded regardless.
            if (len == 0 || (len == 1 && keepEscaped(static_cast<char16_t>(p[k])))) {
                out.append(s.substr(starts[k], 3));
                ++k;
                continue;
            }
            out += Utf::ToUtf16(std::string_view(bytes.data() + k, len));
            k += len;
        }
        i = j;
    }
    return out;
}

// The first character must be a letter; digits, '+', '-' and '.' count from the second on.
bool IsSchemeChar(char16_t c, bool first) {
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    if (first) return false;
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Parse demands "//" after these schemes, except for file. The names are compared in lower case,
// so the caller has to lowercase first.
bool SchemeHasAuthority(std::u16string_view scheme) {
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"file" || scheme == u"ws" ||
           scheme == u"wss" || scheme == u"gopher" || scheme == u"nntp" || scheme == u"telnet" || scheme == u"ldap" ||
           scheme == u"net.tcp" || scheme == u"net.pipe";
}

bool SchemeTakesBackslash(std::u16string_view scheme) {
    return scheme == u"http" || scheme == u"https" || scheme == u"file" || scheme == u"ftp" || scheme == u"ws" ||
           scheme == u"wss";
}

// Characters that stay as they are in a path, query or fragment; everything else is escaped.
bool IsPathChar(char16_t c) {
    if (IsAlnum(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case ':':
        case '@':
        case '/':
            return true;
        default:
            return false;
    }
}

// Escapes what may not stand in a URI component. Existing %XX escapes stay unless `literalPercent`.
std::u16string EscapeComponent(std::u16string_view s, bool allowQuestion, bool literalPercent) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        // Only the '%' is copied here; the two hex digits pass as alphanumerics in the next
        // rounds. With literalPercent the sign is data, so "a%20b" becomes "a%2520b".
        if (c == '%' && !literalPercent && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out.push_back('%');
            continue;
        }
        if (c < 0x80 && (IsPathChar(c) || (allowQuestion && c == '?'))) {
            out.push_back(c);
            continue;
        }
        i += AppendEscapedChar(out, s, i) - 1;
    }
    return out;
}

// Removes "." and ".." segments (RFC 3986, 5.2.4).
std::u16string RemoveDotSegments(std::u16string_view in) {
    // For "/a/b/../c", out grows to "/a/b", then "/../" leaves "/c" in s and cuts out back to
    // "/a", which ends as "/a/c".
    std::u16string out;
    std::u16string_view s = in;
    while (!s.empty()) {
        if (s.substr(0, 3) == u"../")
            s.remove_prefix(3);
        else if (s.substr(0, 2) == u"./")
            s.remove_prefix(2);
        else if (s.substr(0, 3) == u"/./")
            s.remove_prefix(2);
        else if (s == u"/.")
            s = u"/";
        else if (s.substr(0, 4) == u"/../" || s == u"/..") {
            // Either form leaves a leading slash in s, so "/a/.." ends as "/" and not as an empty
            // path.
            s = s.size() == 3 ? std::u16string_view(u"/") : s.substr(3);
            // With no slash left to cut, out is simply emptied, so surplus ".." segments cannot
            // climb above the root.
            size_t cut = out.rfind('/');
            out.erase(cut == std::u16string::npos ? 0 : cut);
        } else if (s == u"." || s == u"..") {
            s = {};
        } else {
            // Searching from index 1 skips the segment's own leading slash. At least one character
            // is taken, so the loop advances even on "//".
            size_t next = s.find('/', 1);
            if (next == std::u16string_view::npos) next = s.size();
            out.append(s.substr(0, next));
            s.remove_prefix(next);
        }
    }
    return out;
}

// '%' and ':' are not host characters: an escaped host is refused, and so is a second colon
// outside brackets.
bool IsHostChar(char16_t c) {
    if (c >= 0x80) return true;  // international names are kept as written
    if (IsAlnum(c)) return true;
    return c == '-' || c == '.' || c == '_' || c == '~';
}

constexpr const char* kBadFormat = "Invalid URI: The format of the URI could not be determined.";
constexpr const char* kBadHost = "Invalid URI: The hostname could not be parsed.";
constexpr const char* kBadPort = "Invalid URI: Invalid port specified.";
constexpr const char* kEmpty = "Invalid URI: The URI is empty.";

}  // namespace

namespace UriEscape {

std::u16string EscapeDataString(std::u16string_view s) { return EscapeWith(s, IsDataUnreserved); }

std::u16string EscapeUriString(std::u16string_view s) {
    return EscapeWith(s, [](char16_t c) { return IsDataUnreserved(c) || IsUriReserved(c); });
}

std::u16string UnescapeDataString(std::u16string_view s) {
    if (s.find('%') == std::u16string_view::npos) return std::u16string(s);
    return Unescape(s, true, [](char16_t) { return false; });
}

}  // namespace UriEscape

// Returns -1 for a scheme without an entry, which includes file, net.tcp and net.pipe.
int Uri::DefaultPort(std::u16string_view scheme) {
    if (scheme == u"http" || scheme == u"ws") return 80;
    if (scheme == u"https" || scheme == u"wss") return 443;
    if (scheme == u"ftp") return 21;
    if (scheme == u"gopher") return 70;
    if (scheme == u"nntp") return 119;
    if (scheme == u"telnet") return 23;
    if (scheme == u"ldap") return 389;
    return -1;
}

Uri::Uri(std::u16string_view text) {
    const char* error = nullptr;
    // Parse sets error on each path that returns false, so the pointer is not null here.
    if (!Parse(text, &error)) throw UriFormatError(error);
}

bool Uri::TryCreate(std::u16string_view text, Uri& out) {
    // Parsing into a local keeps out unchanged on failure, since Parse may already have stored
    // some parts by then.
    Uri u;
    const char* error = nullptr;
    if (!u.Parse(text, &error)) return false;
    out = std::move(u);
    return true;
}

bool Uri::IsWellFormedAbsolute(std::u16string_view text) {
    // Parse would accept a leading '/' as a file path, so it is turned away before parsing.
    if (text.empty() || text[0] == '/') return false;
    auto isHex = [](char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    // This runs on the raw text because Parse is more lenient: it trims white space, turns
    // backslashes into slashes for some schemes and escapes stray characters.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return false;
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
    }
    Uri parsed;
    return TryCreate(text, parsed) && parsed.IsAbsoluteUri();
}

bool Uri::Parse(std::u16string_view text, const char** error) {
    original_ = std::u16string(text);
    auto isSpace = [](char16_t c) { return CharInfo::IsWhiteSpace(c); };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) {
        *error = kEmpty;
        return false;
    }

    // An absolute file-system path stands for a file URI; every character in it is literal.
    if (text[0] == '/' && (text.size() == 1 || text[1] != '/')) {
        scheme_ = u"file";
        hasAuthority_ = true;
        // '?' and '#' are data in a file path and get escaped: "/a?b" becomes "/a%3Fb", with query
        // and fragment left empty.
        path_ = EscapeComponent(RemoveDotSegments(text), false, true);
        port_ = -1;
        return true;
    }

    size_t colon = 0;
    while (colon < text.size() && IsSchemeChar(text[colon], colon == 0)) ++colon;
    if (colon == 0 || colon == text.size() || text[colon] != ':') {
        *error = kBadFormat;
        return false;
    }
    // The scheme comparisons below and in the accessors expect lower case.
    scheme_ = CharInfo::ToLowerInvariant(text.substr(0, colon));
    std::u16string rest(text.substr(colon + 1));
    if (SchemeTakesBackslash(scheme_)) {
        // Conversion stops at the query or fragment, where a backslash is content and is later
        // escaped as "%5C".
        for (char16_t& c : rest) {
            if (c == '?' || c == '#') break;
            if (c == '\\') c = '/';
        }
    }

    // r and the views cut from it point into rest, so rest must not be changed from here on.
    std::u16string_view r = rest;
    const bool authority = r.substr(0, 2) == u"//";
    // "http:a" is refused, while "mailto:a@b" and "file:/a" go on without an authority.
    if (!authority && SchemeHasAuthority(scheme_) && scheme_ != u"file") {
        *error = kBadFormat;
        return false;
    }
    if (authority) {
        hasAuthority_ = true;
        r.remove_prefix(2);
        size_t end = r.find_first_of(u"/?#");
        if (end == std::u16string_view::npos) end = r.size();
        std::u16string_view auth = r.substr(0, end);
        r.remove_prefix(end);
        // The last '@' separates the user info; earlier ones belong to it and stay unescaped, as
        // '@' is in IsPathChar.
        size_t at = auth.rfind('@');
        if (at != std::u16string_view::npos) {
            userInfo_ = EscapeComponent(auth.substr(0, at), false, false);
            auth.remove_prefix(at + 1);
        }
        std::u16string_view hostPart = auth, portPart;
        bool hasPort = false;
        // A bracketed address contains colons itself, so the port is looked for only after ']'.
        // The brackets remain part of the host.
        if (!auth.empty() && auth[0] == '[') {
            size_t close = auth.find(']');
            if (close == std::u16string_view::npos) {
                *error = kBadHost;
                return false;
            }
            hostPart = auth.substr(0, close + 1);
            for (char16_t c : hostPart.substr(1, hostPart.size() - 2))
                if (!(Hex(c) >= 0 || c == ':' || c == '.')) {
                    *error = kBadHost;
                    return false;
                }
            if (close + 1 < auth.size()) {
                if (auth[close + 1] != ':') {
                    *error = kBadHost;
                    return false;
                }
                hasPort = true;
                portPart = auth.substr(close + 2);
            }
        } else {
            // "example:80" splits into "example" and "80".
            size_t pc = auth.rfind(':');
            if (pc != std::u16string_view::npos) {
                hostPart = auth.substr(0, pc);
                portPart = auth.substr(pc + 1);
                hasPort = true;
            }
            for (char16_t c : hostPart)
                if (!IsHostChar(c)) {
                    *error = kBadHost;
                    return false;
                }
        }
        host_ = CharInfo::ToLowerInvariant(hostPart);
        if (host_.empty() && scheme_ != u"file") {
            *error = kBadHost;
            return false;
        }
        port_ = DefaultPort(scheme_);
        if (hasPort && !portPart.empty()) {
            long v = 0;
            for (char16_t c : portPart) {
                if (c < '0' || c > '9') {
                    *error = kBadPort;
                    return false;
                }
                v = v * 10 + (c - '0');
                // Testing after each digit keeps v small: it is at most 65535 before a step and
                // 655359 after, so a long run of digits cannot overflow.
                if (v > 65535) {
                    *error = kBadPort;
                    return false;
                }
            }
            port_ = static_cast<int>(v);
            explicitPort_ = true;
        }
    } else {
        port_ = DefaultPort(scheme_);
    }

    size_t q = r.find_first_of(u"?#");
    std::u16string_view path = r.substr(0, q == std::u16string_view::npos ? r.size() : q);
    r.remove_prefix(path.size());
    if (hasAuthority_ || (!path.empty() && path[0] == '/')) {
        std::u16string p = path.empty() ? std::u16string(u"/") : std::u16string(path);
        if (p[0] != '/') p.insert(p.begin(), '/');
        path_ = EscapeComponent(RemoveDotSegments(p), false, false);
    } else {
        path_ = EscapeComponent(path, false, false);
    }
    // If '#' came first, r starts with it and a later '?' belongs to the fragment: "#a?b" has no
    // query.
    if (!r.empty() && r[0] == '?') {
        size_t h = r.find('#');
        std::u16string_view qs = r.substr(0, h == std::u16string_view::npos ? r.size() : h);
        query_ = u"?" + EscapeComponent(qs.substr(1), true, false);
        r.remove_prefix(qs.size());
    }
    // A further '#' inside the fragment is escaped as "%23".
    if (!r.empty() && r[0] == '#') fragment_ = u"#" + EscapeComponent(r.substr(1), true, false);
    return true;
}

bool Uri::IsLoopback() const {
    return host_ == u"localhost" || host_ == u"[::1]" || host_.rfind(u"127.", 0) == 0 || (IsFile() && host_.empty());
}

std::u16string Uri::Authority() const {
    std::u16string a = host_;
    if (explicitPort_ && port_ != DefaultPort(scheme_)) {
        std::string p = std::to_string(port_);
        a.push_back(':');
        a.append(p.begin(), p.end());
    }
    return a;
}

std::u16string Uri::AbsoluteUri() const {
    std::u16string s = scheme_ + u":";
    if (hasAuthority_) {
        s += u"//";
        if (!userInfo_.empty()) s += userInfo_ + u"@";
        s += Authority();
    }
    return s + path_ + query_ + fragment_;
}

std::u16string Uri::LocalPath() const {
    // "%u" sequences are not decoded in a path, unlike in UnescapeDataString. Nothing is held
    // back, so "%2F" turns into a plain slash.
    std::u16string p = Unescape(path_, false, [](char16_t) { return false; });
    if (IsFile() && !host_.empty()) return u"//" + host_ + p;
    return p;
}

std::u16string Uri::ToString() const {
    // Characters that would change the meaning of the text stay escaped.
    return Unescape(AbsoluteUri(), false, [](char16_t c) {
        // '%' is in the set so that "%2541" keeps its "%25"; decoding it would leave "%41", which
        // reads as an escape for 'A'.
        return c < 0x20 || c == 0x7F || c == '%' || c == '#' || c == '?' || c == '/' || c == '\\' || c == ';' ||
               c == ':' || c == '@' || c == '&' || c == '=' || c == '+' || c == '$' || c == ',' || c == '[' || c == ']';
    });
}

}  // namespace managed::corlib
