/*
 * These tests pin down how the class library escapes, parses and prints URIs, mostly through
 * tables of input and expected text. The escaping tests call the static UriEscape functions
 * directly; the Uri tests build an object from text and compare its parts and its canonical form.
 * Refused text is checked by exact message, because callers see that message in the raised
 * UriFormatError. The tables hold UTF-16 literals, and comparisons mostly go through UTF-8 so that
 * a failure prints readable text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/Uri.h"

using namespace managed::corlib;

namespace {
std::string UriU8(const std::u16string& s) { return Utf::ToUtf8(s); }
}  // namespace

TEST(UriEscape, DataStringKeepsOnlyTheUnreservedSet) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"", u""},
        {u"AZaz09-_.!~*'()", u"AZaz09-_.!~*'()"},
        {u"a b&c=d/e?f#g", u"a%20b%26c%3Dd%2Fe%3Ff%23g"},
        {u"%+@:;,$[]", u"%25%2B%40%3A%3B%2C%24%5B%5D"},
        {u"\u00e9\u3042", u"%C3%A9%E3%81%82"},
        {u"\U0001F600", u"%F0%9F%98%80"},
        {u"\xD800", u"%EF%BF%BD"},
        {u"Thu, 01 Jan 2015 00:00:00 GMT", u"Thu%2C%2001%20Jan%202015%2000%3A00%3A00%20GMT"},
    };
    // Characters outside the unreserved set become their UTF-8 bytes in upper-case hexadecimal. A
    // surrogate pair counts as one character of four bytes, while a lone surrogate such as D800 is
    // replaced by U+FFFD, whose bytes are EF BF BD.
    for (const auto& c : cases) EXPECT_EQ(UriU8(UriEscape::EscapeDataString(c.in)), UriU8(c.out)) << UriU8(c.in);
    // EscapeUriString works on a whole address, so the separators : / ? & = # stay as they are and
    // the blank and the accented letter are escaped.
    EXPECT_EQ(UriU8(UriEscape::EscapeUriString(u"http://h/a b?x=1&y=\u00e9#f")), "http://h/a%20b?x=1&y=%C3%A9#f");

    // Tests both sides of the limit: exactly kMaxLength characters pass and one more throws. The
    // limit is applied to the input.
    std::u16string longest(UriEscape::kMaxLength, u'a');
    EXPECT_EQ(UriEscape::EscapeDataString(longest).size(), longest.size());
    try {
        UriEscape::EscapeDataString(longest + u"a");
        // Reached only when no exception was thrown.
        FAIL();
    } catch (const UriFormatError& e) {
        EXPECT_STREQ(e.what(), "Uri is longer than the maximum 32766 characters.");
    }
}

TEST(UriEscape, UnescapeDataStringTable) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"%41%42", u"AB"},
        {u"a+b", u"a+b"},                       // plus stays
        {u"%C3%A9%e3%81%82", u"\u00e9\u3042"},  // runs of bytes are UTF-8, either hex case
        {u"%u3042%u00E9", u"\u3042\u00e9"},
        {u"100%", u"100%"},
        {u"%4", u"%4"},
        {u"%zz", u"%zz"},
        {u"%C3", u"%C3"},  // ill-formed bytes keep their escapes
        {u"%C3%28", u"%C3("},
        {u"%FF%41", u"%FFA"},
        {u"%F0%9F%98%80", u"\U0001F600"},
        {u"%25%32%35", u"%25"},  // unescaped once only
    };
    // Bytes are decoded in runs, and those that form no valid UTF-8 keep their escapes. In %C3%28
    // the byte C3 needs a continuation byte, which 28 is not, so C3 stays escaped and 28 becomes
    // an opening parenthesis.
    for (const auto& c : cases) EXPECT_EQ(UriU8(UriEscape::UnescapeDataString(c.in)), UriU8(c.out)) << UriU8(c.in);
    std::u16string all;
    // The range 1 to 0x2FF contains no surrogates, which escaping would replace and so could not
    // bring back. It does contain the percent sign, which must return from %25.
    for (char16_t c = 1; c < 0x300; ++c) all.push_back(c);
    EXPECT_EQ(UriEscape::UnescapeDataString(UriEscape::EscapeDataString(all)), all);
}

TEST(Uri, ParseTable) {
    struct Case {
        const char16_t* text;
        const char16_t* scheme;
        const char16_t* host;
        int port;
        const char16_t* path;
        const char16_t* query;
        const char16_t* fragment;
        const char16_t* absolute;
    } cases[] = {
        {u"http://example.com", u"http", u"example.com", 80, u"/", u"", u"", u"http://example.com/"},
        {u"HTTPS://Example.COM:443/A/b?x=1&y=2#Top", u"https", u"example.com", 443, u"/A/b", u"?x=1&y=2", u"#Top",
         u"https://example.com/A/b?x=1&y=2#Top"},
        {u"http://127.0.0.1:8080/api/v1/../v2/./login", u"http", u"127.0.0.1", 8080, u"/api/v2/login", u"", u"",
         u"http://127.0.0.1:8080/api/v2/login"},
        {u"http://h/a b/\u00e9?q=a b", u"http", u"h", 80, u"/a%20b/%C3%A9", u"?q=a%20b", u"",
         u"http://h/a%20b/%C3%A9?q=a%20b"},
        {u"http://h/a%2Fb?x=%41", u"http", u"h", 80, u"/a%2Fb", u"?x=%41", u"", u"http://h/a%2Fb?x=%41"},
        {u"http://user:pw@h:81/", u"http", u"h", 81, u"/", u"", u"", u"http://user:pw@h:81/"},
        {u"http://[::1]:9000/x", u"http", u"[::1]", 9000, u"/x", u"", u"", u"http://[::1]:9000/x"},
        {u"http://h\\dir\\file", u"http", u"h", 80, u"/dir/file", u"", u"", u"http://h/dir/file"},
        {u"file:///home/user/a%20b.txt", u"file", u"", -1, u"/home/user/a%20b.txt", u"", u"",
         u"file:///home/user/a%20b.txt"},
        {u"file://server/share/x", u"file", u"server", -1, u"/share/x", u"", u"", u"file://server/share/x"},
        {u"/tmp/a b#1.txt", u"file", u"", -1, u"/tmp/a%20b%231.txt", u"", u"", u"file:///tmp/a%20b%231.txt"},
        {u"mailto:someone@example.com", u"mailto", u"", -1, u"someone@example.com", u"", u"",
         u"mailto:someone@example.com"},
        {u"morva://com.example.app/call?x=1", u"morva", u"com.example.app", -1, u"/call", u"?x=1", u"",
         u"morva://com.example.app/call?x=1"},
        {u"  http://h/  ", u"http", u"h", 80, u"/", u"", u"", u"http://h/"},
    };
    // Parsing lowers the case of scheme and host, drops a default port from the printed form and
    // resolves dot segments, so /api/v1/../v2/./login becomes /api/v2/login. Escapes already
    // present are kept even where they are not needed, as with %41. A scheme without a known port
    // reports -1.
    for (const auto& c : cases) {
        Uri u(c.text);
        EXPECT_EQ(UriU8(u.Scheme()), UriU8(c.scheme)) << UriU8(c.text);
        EXPECT_EQ(UriU8(u.Host()), UriU8(c.host)) << UriU8(c.text);
        EXPECT_EQ(u.Port(), c.port) << UriU8(c.text);
        EXPECT_EQ(UriU8(u.AbsolutePath()), UriU8(c.path)) << UriU8(c.text);
        EXPECT_EQ(UriU8(u.Query()), UriU8(c.query)) << UriU8(c.text);
        EXPECT_EQ(UriU8(u.Fragment()), UriU8(c.fragment)) << UriU8(c.text);
        EXPECT_EQ(UriU8(u.AbsoluteUri()), UriU8(c.absolute)) << UriU8(c.text);
        // Parsing the canonical text again must give the same text; a second round of escaping
        // would turn %20 into %2520 and fail here.
        EXPECT_EQ(UriU8(Uri(u.AbsoluteUri()).AbsoluteUri()), UriU8(c.absolute)) << "canonical form is stable";
    }
}

TEST(Uri, DerivedTexts) {
    Uri u(u"http://Host:8080/a%20b/c?x=%41%2F#f");
    EXPECT_EQ(UriU8(u.Authority()), "host:8080");
    EXPECT_FALSE(u.IsDefaultPort());
    EXPECT_EQ(UriU8(u.PathAndQuery()), "/a%20b/c?x=%41%2F");
    // The display form decodes %20 and %41 but keeps %2F, since a decoded slash would read as a
    // separator.
    EXPECT_EQ(UriU8(u.ToString()), "http://host:8080/a b/c?x=A%2F#f");
    EXPECT_EQ(UriU8(u.LocalPath()), "/a b/c");
    EXPECT_EQ(UriU8(u.OriginalString()), "http://Host:8080/a%20b/c?x=%41%2F#f");
    EXPECT_TRUE(Uri(u"http://h:80/").IsDefaultPort());
    // Port 80 is the default for http, so it disappears from the canonical form even though the
    // text named it.
    EXPECT_EQ(UriU8(Uri(u"http://h:80/").AbsoluteUri()), "http://h/");

    Uri file(u"file:///home/user/a%20b.txt");
    EXPECT_TRUE(file.IsFile());
    // A file URI without a host refers to this machine and therefore counts as loopback.
    EXPECT_TRUE(file.IsLoopback());
    EXPECT_EQ(UriU8(file.LocalPath()), "/home/user/a b.txt");
    // In a bare path the percent sign is an ordinary character of the file name, so it must come
    // back unchanged and not be taken for the start of an escape.
    EXPECT_EQ(UriU8(Uri(u"/tmp/100%.txt").LocalPath()), "/tmp/100%.txt");
    // With a host present, the local path begins with two slashes and the host name.
    EXPECT_EQ(UriU8(Uri(u"file://server/share/x").LocalPath()), "//server/share/x");
    EXPECT_TRUE(Uri(u"http://localhost/").IsLoopback());
    EXPECT_FALSE(Uri(u"http://example.com/").IsLoopback());
}

TEST(Uri, MalformedTextsRaiseTheUriError) {
    struct Case {
        const char16_t* text;
        const char* message;
    } cases[] = {
        {u"", "Invalid URI: The URI is empty."},
        {u"   ", "Invalid URI: The URI is empty."},
        {u"example.com/path", "Invalid URI: The format of the URI could not be determined."},
        {u"relative/path", "Invalid URI: The format of the URI could not be determined."},
        {u"http:example.com", "Invalid URI: The format of the URI could not be determined."},
        {u"://x", "Invalid URI: The format of the URI could not be determined."},
        {u"http://", "Invalid URI: The hostname could not be parsed."},
        {u"http://a b/", "Invalid URI: The hostname could not be parsed."},
        {u"http://h<x>/", "Invalid URI: The hostname could not be parsed."},
        {u"http://[::1/", "Invalid URI: The hostname could not be parsed."},
        {u"http://h:99999/", "Invalid URI: Invalid port specified."},
        {u"http://h:8o/", "Invalid URI: Invalid port specified."},
        {u"1http://h/", "Invalid URI: The format of the URI could not be determined."},
    };
    for (const auto& c : cases) {
        // Each text goes through both ways of creating a Uri: the constructor must throw with the
        // expected message, and TryCreate must return false for the same text. Port 99999 is
        // refused for its size and 8o for its letter.
        try {
            Uri u(c.text);
            // ADD_FAILURE records the problem without leaving the test, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted " << UriU8(c.text);
        } catch (const UriFormatError& e) {
            EXPECT_STREQ(e.what(), c.message) << UriU8(c.text);
        }
        Uri out;
        EXPECT_FALSE(Uri::TryCreate(c.text, out)) << UriU8(c.text);
    }
}

// This check is stricter than the constructor: a leading blank, a blank in the path, a backslash
// and a bare path are all accepted in ParseTable but are not well formed as written. Incomplete
// escapes such as %2 and %zz also fail.
TEST(Uri, WellFormedAbsoluteTable) {
    const struct {
        const char16_t* text;
        bool wellFormed;
    } cases[] = {
        {u"http://127.0.0.1:8080/raw/a.png", true},
        {u"https://host/a%20b.png?v=1#top", true},
        {u"file:///tmp/a.png", true},
        {u"/tmp/a.png", false},  // a bare path stands for a file URI but is not written as one
        {u"a.png", false},
        {u"", false},
        {u" http://host/a.png", false},
        {u"http://host/a b.png", false},
        {u"http://host/a%zz", false},
        {u"http://host/a%2", false},
        {u"http://host/a|b", false},
        {u"http://host/a\\b", false},
    };
    for (const auto& c : cases) {
        std::u16string text(c.text);
        // The narrowing copy for the failure message keeps the text intact because every row is
        // ASCII.
        EXPECT_EQ(Uri::IsWellFormedAbsolute(text), c.wellFormed) << std::string(text.begin(), text.end());
    }
}
