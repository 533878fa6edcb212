// Requests and responses as records: headers, bodies, the body text the signatures cover, the
// clamping setters, a Get's query and the response's status and header lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/network/Config.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Uri.h"

namespace networktest {
namespace {

using N::HTTPMethod;
using N::HTTPRequestType;
using N::HTTPStatus;

// Copies a managed list into UTF-8 standard strings so that one EXPECT_EQ compares the whole list,
// order and duplicates included. The list must not be null, since Count is called on it at once.
std::vector<std::string> Values(N::TextList* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->Count(); ++i) out.push_back(Utf8((*list)[i]));
    return out;
}

// Runs fn and turns the outcome into text: the full name of the managed exception, or "nothing
// raised". A missing exception and one of the wrong class therefore both show up readably in the
// failure message.
template <class F>
std::string RaisedClass(F&& fn) {
    System::Exception* ex = managed::CatchManaged(fn);
    return ex != nullptr ? ex->GetClass()->GetFullName() : "nothing raised";
}

class HTTPRecordTest : public ::testing::Test {
  protected:
    // The configuration is static and outlives a test. Without this reset, the timeout and retry
    // values set in the limits test would reach requests built by later tests.
    void SetUp() override { N::Config::Clean(); }
    N::HTTPRequest* NewPost() { return managed::New<N::Post>(Text("https://game.example/api/quest")); }
};

TEST_F(HTTPRecordTest, HeadersAreTrimmedReplacedAndCaseSensitive) {
    N::HTTPRequest* request = NewPost();
    EXPECT_TRUE(request->HeaderIsEmpty());
    // Both name and value are trimmed before storing, tabs included, so this becomes "X-USER-ID"
    // with "42". GetHeader trims the name it is asked for too.
    request->SetHeader(Text("  X-USER-ID \t"), Text("  42 "));
    EXPECT_EQ(Utf8(request->GetHeader(Text("X-USER-ID"))), "42");
    EXPECT_EQ(Utf8(request->GetHeader(Text(" X-USER-ID "))), "42");
    // Setting the same name again overwrites the value, which is why the count below is 2 (this
    // name and the lower-case one) and not 3.
    request->SetHeader(Text("X-USER-ID"), Text("43"));
    request->SetHeader(Text("x-user-id"), Text("lower"));  // another spelling is another header
    N::TextMap* all = request->GetAllHeaders();
    EXPECT_EQ(all->Count(), 2);
    EXPECT_EQ(Utf8(all->get_Item(Text("X-USER-ID"))), "43");
    all->Clear();  // a copy
    EXPECT_EQ(Utf8(request->GetHeader(Text("x-user-id"))), "lower");

    request->RemoveHeader(Text(" X-USER-ID "));  // not trimmed: removes nothing
    EXPECT_EQ(Utf8(request->GetHeader(Text("X-USER-ID"))), "43");
    request->RemoveHeader(Text("X-USER-ID"));
    EXPECT_EQ(Utf8(request->GetHeader(Text("X-USER-ID"))), "");
    EXPECT_FALSE(request->HeaderIsEmpty());

    // A null name and a null value both raise. The refused call must also leave nothing behind,
    // hence the lookup of X-NEW afterwards.
    EXPECT_EQ(RaisedClass([request] { request->SetHeader(nullptr, Text("v")); }), "System.ArgumentNullException");
    EXPECT_EQ(RaisedClass([request] { request->SetHeader(Text("X-NEW"), nullptr); }), "System.ArgumentNullException");
    EXPECT_EQ(Utf8(request->GetHeader(Text("X-NEW"))), "");
}

TEST_F(HTTPRecordTest, BodiesKeepTheirOrderAndTheRawBodyWins) {
    N::HTTPRequest* request = NewPost();
    EXPECT_TRUE(request->BodyIsEmpty());
    EXPECT_EQ(Utf8(request->GetRequestBody()), "");

    // The extra values follow the single one under the same key, giving a = 1, 2. The later
    // AddBody of "3" appends to that list even though b was added in between.
    auto* more = N::TextArray::New(1);
    (*more)[0] = Text("2");
    request->AddBody(Text("a"), Text("1"), more);
    request->AddBody(Text("b"), Text("x y&z"));
    request->AddBody(Text("a"), Text("3"));
    auto* dict = managed::New<N::TextMap>();
    dict->Add(Text("c"), Text("é"));
    request->AddBody(dict);
    // The cast names the map overload. A null map is accepted and adds nothing: the body text
    // below holds just a, b and c.
    request->AddBody(static_cast<N::TextMap*>(nullptr));
    EXPECT_EQ(Values(request->GetBodies(Text("a"))), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Utf8(request->GetBody(Text("a"))), "1");
    EXPECT_EQ(Utf8(request->GetBody(Text("absent"))), "");
    EXPECT_EQ(request->GetBodies(Text("absent"))->Count(), 0);
    // Fields are grouped by key in the order the keys first appeared. A space becomes +, & becomes
    // %26, and é becomes its two UTF-8 bytes in lower-case hex. Even a change to upper-case hex
    // would alter the text that gets signed.
    EXPECT_EQ(Utf8(request->GetRequestBody()), "a=1&a=2&a=3&b=x+y%26z&c=%c3%a9");

    // The copies: a new map sharing the lists, a new list of the values.
    N::BodyMap* all = request->GetAllBodies();
    // Counts keys, not values: a, b and c, although a holds three values.
    EXPECT_EQ(all->Count(), 3);
    EXPECT_EQ(all->get_Item(Text("a")), all->get_Item(Text("a")));
    request->GetBodies(Text("a"))->Clear();
    EXPECT_EQ(request->GetBodies(Text("a"))->Count(), 3);

    // The fields added above are never removed, yet the body text is now just this string, without
    // form encoding.
    request->SetRawBody(Text("{\"quest\":1}"));
    EXPECT_FALSE(request->BodyIsEmpty());
    EXPECT_EQ(Utf8(request->GetRequestBody()), "{\"quest\":1}");
    auto* bytes = N::ByteArray::New(2);
    (*bytes)[0] = 'o';
    (*bytes)[1] = 'k';
    // Replaces the earlier raw string. The request keeps this very array, as the pointer
    // comparison shows, so later writes to it would reach the request.
    request->SetRawBody(bytes);
    EXPECT_EQ(request->GetRawBody(), bytes);
    EXPECT_EQ(Utf8(request->GetRequestBody()), "ok");
}

TEST_F(HTTPRecordTest, LimitsAreClampedAgainstTheConfiguration) {
    N::HTTPRequest* request = NewPost();
    EXPECT_FLOAT_EQ(request->get_Timeout(), 10.0f);
    EXPECT_EQ(request->get_RetryCount(), 0);
    EXPECT_EQ(request->get_BundleVersion(), 1);
    EXPECT_FLOAT_EQ(request->get_ProgressInterval(), 0.5f);
    struct Case {
        float timeout;
        int32_t retries;
        int32_t version;
        float interval;
        float wantTimeout;
        int32_t wantRetries;
        int32_t wantVersion;
        float wantInterval;
    };
    // Row one overshoots: 100 drops to 60 and 5 retries to 3, while version -1 gives 1 and
    // interval -0.5 gives 0. In row two a negative timeout gives 10, not 0, and interval 2 passes.
    // Row three shows that the limits themselves and version 0 are kept.
    const Case cases[] = {
        {100.0f, 5, -1, -0.5f, 60.0f, 3, 1, 0.0f},
        {-1.0f, -2, 7, 2.0f, 10.0f, 0, 7, 2.0f},
        {60.0f, 3, 0, 0.0f, 60.0f, 3, 0, 0.0f},
    };
    // One request goes through all rows. Row two reads 10 right after row one left 60, so a
    // negative timeout returns to the starting value instead of keeping the last one.
    for (const Case& c : cases) {
        request->set_Timeout(c.timeout);
        request->set_RetryCount(c.retries);
        request->set_BundleVersion(c.version);
        request->set_ProgressInterval(c.interval);
        EXPECT_FLOAT_EQ(request->get_Timeout(), c.wantTimeout) << c.timeout;
        EXPECT_EQ(request->get_RetryCount(), c.wantRetries) << c.retries;
        EXPECT_EQ(request->get_BundleVersion(), c.wantVersion) << c.version;
        EXPECT_FLOAT_EQ(request->get_ProgressInterval(), c.wantInterval) << c.interval;
    }
    // New requests copy the configuration through the same setters.
    N::Config::set_Timeout(120.0f);
    N::Config::set_RetryCount(9);
    N::Config::set_SyncRequest(true);
    N::Config::set_StubRequest(true);
    // Must be built after the configuration is set, because the values are taken at construction.
    // 120 arrives as 60 and 9 as 3.
    N::HTTPRequest* configured = NewPost();
    EXPECT_FLOAT_EQ(configured->get_Timeout(), 60.0f);
    EXPECT_EQ(configured->get_RetryCount(), 3);
    EXPECT_TRUE(configured->get_Sync());
    EXPECT_TRUE(configured->get_Stub());
}

TEST_F(HTTPRecordTest, ConstructorsTakeArgumentsInEitherOrder) {
    // The method and the type are different enum types, so the compiler picks the overload for
    // either order and the two cannot be swapped silently.
    auto* a = managed::New<N::HTTPRequest>(Text("http://h.example/x"), HTTPMethod::Put, HTTPRequestType::Binary);
    auto* b = managed::New<N::HTTPRequest>(Text("http://h.example/x"), HTTPRequestType::Binary, HTTPMethod::Put);
    auto* uri = managed::New<System::Uri>(Text("http://h.example/x"));
    auto* c = managed::New<N::HTTPRequest>(uri, HTTPRequestType::Binary, HTTPMethod::Put);
    for (N::HTTPRequest* r : {a, b, c}) {
        EXPECT_EQ(r->get_Method(), HTTPMethod::Put);
        EXPECT_EQ(r->get_Type(), HTTPRequestType::Binary);
        EXPECT_EQ(r->get_ResponseHandler(), nullptr);
    }
    EXPECT_EQ(c->get_Uri(), uri);
    auto* post = managed::New<N::Post>(Text("http://h.example/x"));
    EXPECT_EQ(post->get_Method(), HTTPMethod::Post);
    EXPECT_EQ(post->get_Type(), HTTPRequestType::Text);
    // A relative address raises during construction, so no request object comes out of it.
    EXPECT_EQ(RaisedClass([] { managed::New<N::Post>(Text("api/quest")); }), "System.UriFormatException");
}

TEST_F(HTTPRecordTest, GetTakesItsQueryApart) {
    // The constructor moves the query into parameters and leaves the Uri without it. Here a gets 1
    // and 2 in order, and b gets the decoded "x y". GetParam returns the first value of a repeated
    // name.
    auto* get = managed::New<N::Get>(Text("http://h.example/api/list?a=1&b=x%20y&a=2"), HTTPRequestType::Binary);
    EXPECT_EQ(Utf8(N::HTTPRequest::UriText(get->get_Uri())), "http://h.example/api/list");
    EXPECT_EQ(Utf8(get->GetParam(Text("a"))), "1");
    EXPECT_EQ(Values(get->GetParams(Text("a"))), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Utf8(get->GetParam(Text("b"))), "x y");
    EXPECT_EQ(get->get_Type(), HTTPRequestType::Binary);
    auto* plain = managed::New<N::Get>(Text("http://h.example/api/list"));
    EXPECT_TRUE(plain->ParamsIsEmpty());
    EXPECT_EQ(plain->get_Type(), HTTPRequestType::Text);
}

TEST_F(HTTPRecordTest, AttributesTravelWithTheRequest) {
    N::HTTPRequest* request = NewPost();
    request->SetAttribute<int32_t>(Text("counter"), 7);
    request->SetAttribute<System::String*>(Text("random"), Text("abc"));
    // Storing null is allowed, but ContainsAttribute then answers false, just as for a name that
    // was never set.
    request->SetAttribute<System::String*>(Text("none"), nullptr);
    EXPECT_EQ(request->GetAttribute<int32_t>(Text("counter")), 7);
    EXPECT_EQ(Utf8(request->GetAttribute<System::String*>(Text("random"))), "abc");
    EXPECT_EQ(request->GetAttribute<int32_t>(Text("absent"), 5), 5);
    EXPECT_TRUE(request->ContainsAttribute(Text("counter")));
    EXPECT_FALSE(request->ContainsAttribute(Text("none")));  // present but none
    request->RemoveAttribute(Text("counter"));
    EXPECT_FALSE(request->ContainsAttribute(Text("counter")));
    request->RemoveAllAttributes();
    EXPECT_FALSE(request->ContainsAttribute(Text("random")));
}

TEST_F(HTTPRecordTest, ResponseStatusComesFromTheStatusLine) {
    struct Case {
        const char* line;  // null: no "STATUS" entry
        HTTPStatus status;
    };
    // The code is the second piece of the line when split at single spaces, so a doubled space
    // yields an empty piece. 299 and 999 are numbers without a matching member, and 4O4 contains a
    // letter. All of these end as OK, so OK can also mean that no usable status was found.
    const Case cases[] = {
        {"HTTP/1.1 404 Not Found", HTTPStatus::NotFound},
        {"HTTP/1.1 503 Service Unavailable", HTTPStatus::ServiceUnavailable},
        {"HTTP/1.1 299 Whatever", HTTPStatus::OK},  // no member
        {"HTTP/1.1 999", HTTPStatus::OK},
        {"HTTP/1.1  404 Not Found", HTTPStatus::OK},  // the second piece is empty
        {"HTTP/1.1 4O4 Not Found", HTTPStatus::OK},
        {"garbage", HTTPStatus::OK},
        {"", HTTPStatus::OK},
        {nullptr, HTTPStatus::OK},
    };
    for (const Case& c : cases) {
        auto* headers = managed::New<N::HeaderMap>();
        if (c.line != nullptr) headers->Add(Text("STATUS"), Text(c.line));
        auto* response = managed::New<N::HTTPResponse>(headers);
        // The row's line is printed on failure. The null row needs a substitute because streaming
        // a null char pointer is undefined.
        EXPECT_EQ(response->get_Status(), c.status) << (c.line ? c.line : "<none>");
        EXPECT_EQ(response->get_Headers(), headers);  // kept, not copied
    }
    // Null headers are replaced by an empty map, so get_Headers can still be used. The second
    // argument is the error text.
    auto* fromNull = managed::New<N::HTTPResponse>(static_cast<N::HeaderMap*>(nullptr), Text("lost"));
    EXPECT_EQ(fromNull->get_Status(), HTTPStatus::OK);
    EXPECT_EQ(fromNull->get_Headers()->Count(), 0);
    EXPECT_TRUE(fromNull->get_HasErrorText());
    EXPECT_FALSE(managed::New<N::HTTPResponse>(HTTPStatus::NotFound)->get_HasErrorText());
    EXPECT_EQ(managed::New<N::HTTPResponse>(HTTPStatus::RequestTimeout, nullptr)->get_Status(),
              HTTPStatus::RequestTimeout);
}

TEST_F(HTTPRecordTest, ResponseHeaderLookupsUpperCaseTheAskedName) {
    auto* headers = managed::New<N::HeaderMap>();
    headers->Add(Text("X-SIGNATURE"), Text("abc"));
    // Any spelling asked for becomes X-ERROR-CODE, which does not equal this key, so even the
    // exact stored spelling finds nothing. Whoever fills the map must use upper-case names.
    headers->Add(Text("X-Error-Code"), Text("12"));  // stored in mixed case
    headers->Add(Text("X-EMPTY"), Text(""));
    auto* response = managed::New<N::HTTPResponse>(headers);
    EXPECT_TRUE(response->HeaderContains(Text("x-signature")));
    EXPECT_EQ(Utf8(response->GetHeader(Text("x-Signature"), Text("d"))), "abc");
    EXPECT_FALSE(response->HeaderContains(Text("X-Error-Code")));
    EXPECT_EQ(Utf8(response->GetHeader(Text("x-error-code"), Text("none"))), "none");
    EXPECT_FALSE(response->HeaderContains(Text("X-EMPTY")));  // an empty value counts as absent
    EXPECT_EQ(Utf8(response->GetHeader(Text("X-EMPTY"), Text("default"))), "default");
    // A null name answers false here, whereas SetHeader on a request raises for one.
    EXPECT_FALSE(response->HeaderContains(nullptr));
}

}  // namespace
}  // namespace networktest
