/*
 * Checks how System::Uri splits, normalises and compares absolute addresses, and which exceptions
 * it raises for text it refuses. Inputs go in as managed strings made from UTF-8 and results come
 * back as UTF-8, so the expectations are plain literals. Constructions expected to fail run inside
 * a catch helper that turns the raised exception into its class name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Uri.h"

namespace {

System::String* UriArg(const char* utf8) { return System::String::New(utf8); }
// A null string prints as "<null>", which keeps it apart from an empty one in a comparison.
std::string UriOut(System::String* s) { return s != nullptr ? s->ToUTF8() : "<null>"; }

// Returns the full class name with its namespace, or a fixed phrase when fn finishes normally, so
// a missing exception shows up as readable text.
template <class F>
std::string UriRaised(F&& fn) {
    System::Exception* ex = managed::CatchManaged(fn);
    return ex != nullptr ? ex->GetClass()->GetFullName() : "nothing raised";
}

TEST(ManagedUri, PartsOfAnAbsoluteUri) {
    auto* uri = managed::New<System::Uri>(UriArg("HTTPS://user@Game.Example:8443/api/quest%20list?a=1&b=%41#top"));
    // The original text keeps its upper-case letters, while the scheme and host below come back in
    // lower case.
    EXPECT_EQ(UriOut(uri->get_OriginalString()), "HTTPS://user@Game.Example:8443/api/quest%20list?a=1&b=%41#top");
    EXPECT_EQ(UriOut(uri->get_Scheme()), "https");
    EXPECT_EQ(UriOut(uri->get_Host()), "game.example");
    EXPECT_EQ(uri->get_Port(), 8443);
    EXPECT_EQ(UriOut(uri->get_AbsolutePath()), "/api/quest%20list");
    EXPECT_EQ(UriOut(uri->get_Query()), "?a=1&b=%41");
    EXPECT_EQ(UriOut(uri->get_PathAndQuery()), "/api/quest%20list?a=1&b=%41");
    EXPECT_EQ(UriOut(uri->get_Fragment()), "#top");
    // The escaped canonical text keeps %20; the display text undoes it.
    EXPECT_EQ(UriOut(uri->get_AbsoluteUri()), "https://user@game.example:8443/api/quest%20list?a=1&b=%41#top");
    EXPECT_EQ(UriOut(uri->ToString()), "https://user@game.example:8443/api/quest list?a=1&b=A#top");

    struct Case {
        System::UriPartial part;
        const char* left;
    };
    // Each entry extends the one before it. Scheme includes the "://" delimiter, and Query stops
    // before "#top".
    const Case cases[] = {
        {System::UriPartial::Scheme, "https://"},
        {System::UriPartial::Authority, "https://user@game.example:8443"},
        {System::UriPartial::Path, "https://user@game.example:8443/api/quest%20list"},
        {System::UriPartial::Query, "https://user@game.example:8443/api/quest%20list?a=1&b=%41"},
    };
    for (const Case& c : cases) EXPECT_EQ(UriOut(uri->GetLeftPart(c.part)), c.left) << int(c.part);
    // A mailto address has no authority, so its scheme part ends in ":" without the slashes.
    EXPECT_EQ(
        UriOut(
            managed::New<System::Uri>(UriArg("mailto:someone@example.com"))->GetLeftPart(System::UriPartial::Scheme)),
        "mailto:");
}

TEST(ManagedUri, EqualityIgnoresTheFragmentAndRelativeTextIsRefused) {
    auto* a = managed::New<System::Uri>(UriArg("http://example.com/x?y#one"));
    // Differs from a in the case of scheme and host, in the explicit port 80 that http implies,
    // and in the fragment. None of these may affect equality.
    auto* b = managed::New<System::Uri>(UriArg("HTTP://EXAMPLE.COM:80/x?y#two"));
    auto* c = managed::New<System::Uri>(UriArg("http://example.com/x?z"));
    EXPECT_TRUE(a->Equals(b));
    // Equal addresses must hash alike, or a hashed lookup would miss them.
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(c));
    EXPECT_FALSE(a->Equals(nullptr));

    EXPECT_EQ(UriRaised([] { managed::New<System::Uri>(UriArg("quest/start")); }), "System.UriFormatException");
    // Empty text is a format error, while a null string is an argument error.
    EXPECT_EQ(UriRaised([] { managed::New<System::Uri>(UriArg("")); }), "System.UriFormatException");
    EXPECT_EQ(UriRaised([] { managed::New<System::Uri>(static_cast<System::String*>(nullptr)); }),
              "System.ArgumentNullException");
}

}  // namespace
