/*
 * Checks the ListExtensions helpers on managed lists of strings: queries, filters, AddUnique, Map
 * and FlatMap, and their behaviour on null lists, null callbacks and lists that grow during a
 * walk. The fixture's static helpers turn C++ literals into a managed list, turn a list back into
 * plain text for comparison, and make a predicate that matches one text. A null element is written
 * as nullptr on the way in and appears as "null" on the way out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/lang/ListExtensions.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"

namespace Pinwale::Extensions {
namespace {

using System::String;
using L = ListExtensions;
using Strings = managed::List<String*>;
using Pred = Func<String*, bool>;

class ListExtensionsTest : public testing::Test {
  protected:
    void SetUp() override {}
    static Strings* Make(std::initializer_list<const char*> items) {
        auto* list = managed::New<Strings>();
        for (const char* s : items) list->Add(s ? String::New(s) : nullptr);
        return list;
    }
    static std::vector<std::string> Texts(Strings* list) {
        std::vector<std::string> out;
        // A null element becomes the word "null", so a list holding the real text "null" would
        // look the same here.
        for (int32_t i = 0; i < list->get_Count(); ++i) out.push_back((*list)[i] ? (*list)[i]->ToUTF8() : "null");
        return out;
    }
    static Pred* Is(const char* text) {
        std::string want = text;
        // The test for null comes first, so this predicate can walk lists with null elements,
        // unlike the counting and growing ones below, which call into the element directly.
        return managed::NewDelegate<Pred>([want](String* s) { return s && s->ToUTF8() == want; });
    }
};

TEST_F(ListExtensionsTest, QueriesWalkInOrderAndContainsStopsAtTheFirstMatch) {
    Strings* aba = Make({"a", "b", "a"});
    EXPECT_TRUE(L::IsEmpty(Make({})));
    // A list with a single null element still counts as having content.
    EXPECT_FALSE(L::IsEmpty(Make({nullptr})));
    EXPECT_EQ(L::CountBy(aba, Is("a")), 2);
    // The element type is spelled out because it cannot be deduced from a bare nullptr predicate.
    EXPECT_EQ(L::CountBy<String*>(Make({}), nullptr), 0);  // never called on an empty list

    int calls = 0;
    auto* counting = managed::NewDelegate<Pred>([&calls](String* s) {
        ++calls;
        return s->EqualsUtf8("b");
    });
    // "b" is the second of four elements, so two calls prove that the walk ended at the match.
    EXPECT_TRUE(L::Contains(Make({"a", "b", "c", "d"}), counting));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(L::Contains(aba, Is("z")));

    // "a" stands at positions 0 and 2 of a, b, a; the indices come back in list order.
    managed::List<int32_t>* indices = L::FindAllIndex(aba, Is("a"));
    ASSERT_EQ(indices->get_Count(), 2);
    EXPECT_EQ((*indices)[0], 0);
    EXPECT_EQ((*indices)[1], 2);
    // Item1 holds the indices and Item2 the elements found there, each with two entries for "a".
    auto* pair = L::FindAllIndexAndItem(aba, Is("a"));
    EXPECT_EQ(pair->get_Item1()->get_Count(), 2);
    EXPECT_EQ(Texts(pair->get_Item2()), (std::vector<std::string>{"a", "a"}));

    EXPECT_EQ(Texts(L::Filter(aba, Is("a"))), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(Texts(L::Reject(aba, Is("a"))), (std::vector<std::string>{"b"}));
    Strings* withNull = Make({"a", nullptr, "b"});
    EXPECT_EQ(Texts(L::RejectNull(withNull)), (std::vector<std::string>{"a", "b"}));
    // RejectNull builds a new list, so the source keeps its three elements, the null among them.
    EXPECT_EQ(withNull->get_Count(), 3);
}

TEST_F(ListExtensionsTest, AddUniqueSkipsEqualElementsIncludingNull) {
    Strings* empty = Make({});
    auto* more = managed::Array<String*>::New(2);
    more->Get()[0] = String::New("x");
    more->Get()[1] = String::New("y");
    // The single item and the array are added in turn, each checked against the list as it then
    // stands: "x" goes in first, the "x" from the array is skipped, and "y" follows.
    L::AddUnique(empty, String::New("x"), more);
    EXPECT_EQ(Texts(empty), (std::vector<std::string>{"x", "y"}));

    Strings* holdsY = Make({"y"});
    // "y" is there already and is skipped twice, so only "x" is appended, after the existing
    // element.
    L::AddUnique(holdsY, String::New("y"), more);
    EXPECT_EQ(Texts(holdsY), (std::vector<std::string>{"y", "x"}));

    Strings* nulls = Make({});
    L::AddUnique<String*>(nulls, nullptr);
    // The first null is added because the list holds none; the second finds it and changes
    // nothing.
    L::AddUnique<String*>(nulls, nullptr);
    EXPECT_EQ(Texts(nulls), (std::vector<std::string>{"null"}));
}

TEST_F(ListExtensionsTest, MapAndFlatMapBuildNewLists) {
    Strings* ab = Make({"a", "b"});
    // The two-argument form of Map passes the index before the element: "b" at index 1 becomes
    // "1b".
    auto* indexed = managed::NewDelegate<Func<int32_t, String*, String*>>(
        [](int32_t i, String* s) { return String::New(std::to_string(i) + s->ToUTF8()); });
    EXPECT_EQ(Texts(L::Map(ab, indexed)), (std::vector<std::string>{"0a", "1b"}));
    auto* lengths = managed::NewDelegate<Func<String*, int32_t>>([](String* s) { return s->Length(); });
    EXPECT_EQ(L::Map(ab, lengths)->get_Count(), 2);

    auto* twice = managed::NewDelegate<Func<String*, Strings*>>([](String* s) {
        auto* l = managed::New<Strings>();
        l->Add(s);
        l->Add(s);
        return l;
    });
    // The inner lists are joined in source order, so both copies of "a" come before those of "b".
    EXPECT_EQ(Texts(L::FlatMap(ab, twice)), (std::vector<std::string>{"a", "a", "b", "b"}));
    auto* none = managed::NewDelegate<Func<String*, Strings*>>([](String*) { return managed::New<Strings>(); });
    EXPECT_EQ(L::FlatMap(ab, none)->get_Count(), 0);
    // An empty inner list adds nothing, but a null one makes FlatMap throw ArgumentNullException.
    auto* absent = managed::NewDelegate<Func<String*, Strings*>>([](String*) -> Strings* { return nullptr; });
    System::Exception* e = managed::CatchManaged([&] { L::FlatMap(ab, absent); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetClass()->GetName(), "ArgumentNullException");
}

TEST_F(ListExtensionsTest, AbsentListOrCallbackIsANullReference) {
    EXPECT_NE(managed::CatchManaged([] { L::IsEmpty<String*>(nullptr); }), nullptr);
    // The null callback fails only when an element needs it. With one element this is a
    // NullReferenceException, not an argument check, while the same call on an empty list below
    // returns an empty result.
    System::Exception* e = managed::CatchManaged([&] { L::Filter<String*>(Make({"a"}), nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetClass()->GetName(), "NullReferenceException");
    EXPECT_EQ(L::Filter<String*>(Make({}), nullptr)->get_Count(), 0);
}

TEST_F(ListExtensionsTest, ACallbackThatGrowsTheListSeesTheNewElements) {
    Strings* list = Make({"a"});
    // Only "a" adds an element, so the walk ends: "a" appends "b", then "b" is visited and adds
    // nothing, giving a count of 2. A count taken before the walk would give 1.
    auto* grow = managed::NewDelegate<Pred>([list](String* s) {
        if (s->EqualsUtf8("a")) list->Add(String::New("b"));
        return true;
    });
    EXPECT_EQ(L::CountBy(list, grow), 2);
}

}  // namespace
}  // namespace Pinwale::Extensions
