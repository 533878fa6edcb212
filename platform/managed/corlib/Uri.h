#pragma once
// The class library's URI type (absolute URIs, file URIs and absolute paths) and its escaping.
#include <cstdint>
#include <string>
#include <string_view>

namespace managed::corlib {

namespace UriEscape {
// Longest text the escaping operations accept.
constexpr size_t kMaxLength = 32766;
// Keeps A-Z a-z 0-9 - _ . ! ~ * ' ( ); writes every other character as "%" escapes, upper-case
// hexadecimal, of its UTF-8 bytes. Longer texts raise UriFormatError.
std::u16string EscapeDataString(std::u16string_view s);
// Like EscapeDataString but also keeps the URI delimiters ; / ? : @ & = + $ , #.
std::u16string EscapeUriString(std::u16string_view s);
// "%" and two hex digits give a byte and runs of bytes are read as UTF-8 (ill-formed runs stay
// escaped); "%u" and four hex digits give that UTF-16 unit; anything else is copied, "+" included.
std::u16string UnescapeDataString(std::u16string_view s);
}  // namespace UriEscape

class Uri {
  public:
    // Raises UriFormatError unless `text` is an absolute URI or an absolute file path.
    explicit Uri(std::u16string_view text);
    static bool TryCreate(std::u16string_view text, Uri& out);
    // Uri.IsWellFormedUriString(text, UriKind.Absolute): an absolute URI written with its scheme
    // (not a bare file path), without surrounding white space, characters that need escaping or
    // broken "%" escapes.
    static bool IsWellFormedAbsolute(std::u16string_view text);
    Uri() = default;

    const std::u16string& OriginalString() const { return original_; }
    const std::u16string& Scheme() const { return scheme_; }  // lower case
    const std::u16string& UserInfo() const { return userInfo_; }
    const std::u16string& Host() const { return host_; }  // lower case; brackets kept for IPv6
    int Port() const { return port_; }                    // the scheme's default when absent, -1 if none
    bool IsDefaultPort() const { return !explicitPort_ || port_ == DefaultPort(scheme_); }
    bool IsFile() const { return scheme_ == u"file"; }
    bool IsAbsoluteUri() const { return !scheme_.empty(); }
    bool IsLoopback() const;
    const std::u16string& AbsolutePath() const { return path_; }  // escaped
    const std::u16string& Query() const { return query_; }        // "?..." or empty, escaped
    const std::u16string& Fragment() const { return fragment_; }  // "#..." or empty, escaped
    std::u16string PathAndQuery() const { return path_ + query_; }
    std::u16string Authority() const;  // host, and ":port" unless the port is the default
    std::u16string AbsoluteUri() const;
    // The unescaped path; for a file URI with a host, "//host/path".
    std::u16string LocalPath() const;
    // The canonical text with escapes of safe characters undone, as the managed ToString shows it.
    std::u16string ToString() const;

    static int DefaultPort(std::u16string_view scheme);

    bool operator==(const Uri& o) const { return AbsoluteUri() == o.AbsoluteUri(); }

  private:
    bool Parse(std::u16string_view text, const char** error);

    std::u16string original_;
    std::u16string scheme_;
    std::u16string userInfo_;
    std::u16string host_;
    std::u16string path_;
    std::u16string query_;
    std::u16string fragment_;
    int port_ = -1;
    bool explicitPort_ = false;
    bool hasAuthority_ = false;
};

}  // namespace managed::corlib
