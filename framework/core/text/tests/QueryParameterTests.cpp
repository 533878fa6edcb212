#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/text/QueryParameter.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/web/WWW.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

using managedtest::S;
using managedtest::U;

// "a=[1,2];b=[]" in the map's order, for comparing whole sets at once.
std::string Dump(QueryParameter* q) {
    // An empty list and a list with one empty text both come out as b=[], so a Dump cannot tell
    // them apart.
    std::string out;
    for (auto& entry : *q->GetAllParams()) {
        if (!out.empty()) out += ";";
        out += U(entry.key) + "=[";
        for (int32_t i = 0; i < entry.value->Count(); ++i) out += (i ? "," : "") + U((*entry.value)[i]);
        out += "]";
    }
    return out;
}

class QueryParameterTest : public ::testing::Test {
  protected:
    void SetUp() override {}
};

// The row a=1&flag&a=3 shows that a repeated name keeps its first place while its values gather in
// one list. In a=1=2 the value ends at the second equals sign.
TEST_F(QueryParameterTest, ParseTable) {
    struct Case {
        const char* query;
        const char* parsed;
    } cases[] = {
        {"?a=1&b=&c=%41%42&=z", "a=[1];b=[];c=[AB]"},
        {"a=1=2", "a=[1]"},
        {"a=1&a=2", "a=[1,2]"},
        {"a=x+y", "a=[x+y]"},               // "+" stays a plus sign
        {"n=%E3%81%82%u3044", "n=[あい]"},  // UTF-8 runs and %u units
        {"n=%zz%4", "n=[%zz%4]"},           // a "%" that starts no escape is kept
        {"%61=%62", "a=[b]"},               // names are unescaped too
        {"??a=1", "?a=[1]"},                // only one leading "?" is dropped
        {"", ""},
        // Parts without "=" are names with empty values, and empty parts are skipped.
        {"?", ""},
        {"a=1&", "a=[1]"},
        {"a=1&&b=2", "a=[1];b=[2]"},
        {"flag", "flag=[]"},
        {"a=1&flag&a=3", "a=[1,3];flag=[]"},
        {"&", ""},
    };
    for (const Case& c : cases) {
        QueryParameter* q = nullptr;
        System::Exception* error = managed::CatchManaged([&] { q = QueryParameter::ParseQuery(S(c.query)); });
        // The text after << is evaluated only when the assertion fails, so error is not read while
        // it is null.
        ASSERT_EQ(error, nullptr) << c.query << ": " << U(error->get_Message());
        EXPECT_EQ(Dump(q), c.parsed) << c.query;
    }
    EXPECT_TRUE(QueryParameter::ParseQuery(nullptr)->IsEmpty());
}

TEST_F(QueryParameterTest, WritesEscapedQueryAndFormTextsInAddedOrder) {
    auto* q = managed::New<QueryParameter>();
    EXPECT_EQ(U(q->ToString()), "");
    EXPECT_EQ(U(q->ToQuery()), "?");
    EXPECT_TRUE(q->IsEmpty());
    auto* more = managed::Array<System::String*>::New(2);
    more->Get()[0] = S("2");
    more->Get()[1] = nullptr;  // an absent value writes nothing after "="
    // b gets 1, 2 and the null here and é below; all four are written together before a, since b
    // was added first.
    q->AddParam(S("b"), S("1"), more);
    q->AddParam(S("a"), S("a b/c"));
    q->AddParam(S("b"), S("é"));
    EXPECT_FALSE(q->IsEmpty());
    EXPECT_EQ(U(q->ToString()), "b=1&b=2&b=&b=%c3%a9&a=a+b%2fc");
    EXPECT_EQ(U(q->ToQuery()), "?b=1&b=2&b=&b=%c3%a9&a=a+b%2fc");

    auto* r = managed::New<QueryParameter>();
    r->AddParam(S("x"), S("1"));
    EXPECT_EQ(U(r->ToQuery()), "?x=1");
    // Round trip through the parser: everything but the space, which the writer turns into "+"
    // and the reader keeps as "+".
    auto* names = managed::New<QueryParameter>();
    // The name contains the separators themselves, so it survives only because the writer escapes
    // them and the parser splits before it unescapes. The space and the real plus sign both come
    // back as +.
    names->AddParam(S("k&=?"), S("v w+%"));
    EXPECT_EQ(Dump(QueryParameter::ParseQuery(names->ToString())), "k&=?=[v+w+%]");
}

TEST_F(QueryParameterTest, EscapesEveryReservedAndNonPrintableByte) {
    EXPECT_EQ(MorvaEngine::WWW::EscapeURL(nullptr), nullptr);
    EXPECT_EQ(U(MorvaEngine::WWW::EscapeURL(S(""))), "");
    EXPECT_EQ(U(MorvaEngine::WWW::EscapeURL(S("AZaz09-_.~*()"))), "AZaz09-_.~*()");
    EXPECT_EQ(U(MorvaEngine::WWW::EscapeURL(S("@&;:<>=?\"'/\\!#%+$,{}|^[]`"))),
              "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60");
    EXPECT_EQ(U(MorvaEngine::WWW::EscapeURL(S(" \t\n\x7f"))), "+%09%0a%7f");
    // The emoji is a surrogate pair in UTF-16 and must become one four-byte UTF-8 sequence, not
    // two three-byte ones.
    EXPECT_EQ(U(MorvaEngine::WWW::EscapeURL(S("日😀"))), "%e6%97%a5%f0%9f%98%80");
    // Half a surrogate pair has no UTF-8 form; it is replaced by U+FFFD, whose bytes are ef bf bd.
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(U(MorvaEngine::WWW::EscapeURL(System::String::NewUtf16(lone, 3))), "a%ef%bf%bdb");
}

TEST_F(QueryParameterTest, ReadsAndCopiesAsDocumented) {
    QueryParameter* q = QueryParameter::ParseQuery(S("a=1&a=2"));
    EXPECT_EQ(U(q->GetParam(S("a"))), "1");
    EXPECT_EQ(q->GetParams(S("a"))->Count(), 2);
    EXPECT_EQ(U(q->GetParam(S("missing"))), "");
    auto* none = q->GetParams(S("missing"));
    EXPECT_EQ(none->Count(), 0);
    EXPECT_NE(none, q->GetParams(S("missing")));

    // A copy from GetParams changes nothing; the lists of GetAllParams are the stored ones.
    q->GetParams(S("a"))->Add(S("x"));
    QueryParameter::ParameterMap* all = q->GetAllParams();
    // The outer map is a new one, so this name does not reach q.
    all->Add(S("new"), managed::New<QueryParameter::ValueList>());
    EXPECT_EQ(Dump(q), "a=[1,2]");
    all->get_Item(S("a"))->Add(S("3"));
    EXPECT_EQ(Dump(q), "a=[1,2,3]");

    // Adding another set, maps of single values and of lists, and the set itself.
    auto* singles = managed::New<QueryParameter::SingleValueMap>();
    singles->Add(S("s"), S("v"));
    q->AddParam(singles);
    q->AddParam(static_cast<QueryParameter::SingleValueMap*>(nullptr));
    q->AddParam(static_cast<QueryParameter*>(nullptr));
    // a is present already, so 4 joins its list in place, while b is new and goes to the end.
    q->AddParam(QueryParameter::ParseQuery(S("b=9&a=4")));
    EXPECT_EQ(Dump(q), "a=[1,2,3,4];s=[v];b=[9]");
    // Source and target are the same lists here: each must grow only by the values it had at the
    // start, so the four of a become eight.
    q->AddParam(q);
    EXPECT_EQ(Dump(q), "a=[1,2,3,4,1,2,3,4];s=[v,v];b=[9,9]");
}

TEST_F(QueryParameterTest, SharedMapAndFailuresOfAbsentArguments) {
    auto* map = managed::New<QueryParameter::ParameterMap>();
    auto* q = managed::New<QueryParameter>(map);
    q->AddParam(S("k"), S("v"));
    EXPECT_EQ(map->Count(), 1);  // shared, not copied

    // A null exception gives false, so a call that does not throw fails the check.
    auto isA = [](System::Exception* e, managed::Class* k) { return e && managed::GetObjectClass(e)->IsSubclassOf(k); };
    // A name present without values differs from a missing one: GetParam gives the empty text for
    // a missing name but fails here, as there is no first value to take.
    map->Add(S("empty"), managed::New<QueryParameter::ValueList>());
    EXPECT_TRUE(isA(managed::CatchManaged([&] { q->GetParam(S("empty")); }),
                    managed::ClassOf<System::ArgumentOutOfRangeException>()));
    EXPECT_TRUE(isA(managed::CatchManaged([&] { q->AddParam(nullptr, S("v")); }),
                    managed::ClassOf<System::ArgumentNullException>()));
    EXPECT_TRUE(
        isA(managed::CatchManaged([&] { q->GetParam(nullptr); }), managed::ClassOf<System::ArgumentNullException>()));

    auto* absent = managed::New<QueryParameter>(static_cast<QueryParameter::ParameterMap*>(nullptr));
    EXPECT_TRUE(
        isA(managed::CatchManaged([&] { absent->IsEmpty(); }), managed::ClassOf<System::NullReferenceException>()));
    EXPECT_TRUE(
        isA(managed::CatchManaged([&] { absent->ToString(); }), managed::ClassOf<System::NullReferenceException>()));
    auto* withNullList = managed::New<QueryParameter::ParameterMap>();
    withNullList->Add(S("n"), nullptr);
    EXPECT_TRUE(isA(managed::CatchManaged([&] { q->AddParam(withNullList); }),
                    managed::ClassOf<System::NullReferenceException>()));
}

}  // namespace
}  // namespace Pinwale
