/*
 * Exercises the tuple classes made through TupleFactory: hash codes, text form, equality,
 * ordering, use as a dictionary key, the nested eighth slot, and unpacking into delegates. The
 * fixture registers a helper class that has no ordering, so the failure path of the default
 * comparison can be reached. Failures are caught with CatchManaged, which yields the managed
 * exception, or null when nothing was thrown.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "framework/core/CoreRegistration.h"
#include "framework/core/lang/Tuple.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

using System::Object;
using System::String;
using T = TupleFactory;

// An object with no ordering of its own.
class Opaque : public System::Object {
    MORVA_CLASS("PinwaleTests", Opaque, System::Object)
};

MORVA_BIND(Opaque) {}

class TupleTest : public testing::Test {
  protected:
    void SetUp() override {
        static std::once_flag once;
        // SetUp runs before each test, so the once_flag keeps Opaque from being registered with
        // the game image a second time.
        std::call_once(once, [] { managed::ClassList<Opaque>::Register(managed::GetGameImage()); });
    }
    static std::string Text(Object* o) { return o->ToString()->ToUTF8(); }
    static String* S(const char* t) { return String::New(t); }
};

// The numbers fit a step of h * 33 ^ next. For (1, 2) that is 33 ^ 2 = 35, and for (1, 2, 3) it is
// 35 * 33 = 1155, then 1155 ^ 3 = 1152. Four items are combined in pairs: 3 and 4 give 103, and
// 1155 ^ 103 = 1252. A change of grouping changes the results even when the step stays the same.
TEST_F(TupleTest, HashesOfIntegerTuplesFollowTheCombiners) {
    struct Case {
        TupleBase* tuple;
        int32_t hash;
    };
    const Case cases[] = {
        {T::Create(1, 2), 35},
        {T::Create(1, 2, 3), 1152},
        {T::Create(1, 2, 3, 4), 1252},
        {T::Create(1, 2, 3, 4, 5), 41313},
        {T::Create(1, 2, 3, 4, 5, 6), 41415},
        {T::Create(1, 2, 3, 4, 5, 6, 7), 46176},
        {T::Create(1, 2, 3, 4, 5, 6, 7, T::Create(8)), 46216},
        {T::Create<Object*, Object*>(nullptr, nullptr), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.tuple->GetHashCode(), c.hash) << Text(c.tuple);
    // The step wraps at 32 bits: 2147483647 * 33 keeps the low bits 0x7FFFFFDF, which is
    // 2147483615.
    EXPECT_EQ(TupleHash::Combine(2147483647, 0), 2147483615);
    EXPECT_EQ(TupleHash::Combine(-1, 0), -33);
}

// A null item prints as nothing, so a pair of nulls keeps its separator. A tuple in an ordinary
// slot keeps its own brackets, while one in the eighth slot continues the outer list and counts
// towards get_Size: 7 + 2 = 9.
TEST_F(TupleTest, TextFormKeepsNestedBracketsButNotTheRests) {
    EXPECT_EQ(Text(T::Create<Object*, Object*>(nullptr, nullptr)), "(, )");
    EXPECT_EQ(Text(T::Create<Object*>(nullptr)), "()");
    EXPECT_EQ(Text(T::Create(1, S("a"))), "(1, a)");
    EXPECT_EQ(Text(T::Create(1, T::Create(2, 3))), "(1, (2, 3))");
    auto* eight = T::Create(1, 2, 3, 4, 5, 6, 7, T::Create(8, 9));
    EXPECT_EQ(Text(eight), "(1, 2, 3, 4, 5, 6, 7, 8, 9)");
    EXPECT_EQ(eight->get_Size(), 9);
    EXPECT_EQ(eight->InnerText(), u"1, 2, 3, 4, 5, 6, 7, 8, 9");
}

TEST_F(TupleTest, EqualityAndOrderingAreStructuralAndExactAboutTheClass) {
    auto* a = T::Create(1, 2);
    EXPECT_TRUE(a->Equals(T::Create(1, 2)));
    EXPECT_FALSE(a->Equals(T::Create(1, 3)));
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_EQ(a->CompareTo(nullptr), 1);
    // Holds the same numbers as a, but its item types are Object*, which makes it a different
    // tuple class.
    auto* boxed = T::Create<Object*, Object*>(managed::Box<int32_t>(1), managed::Box<int32_t>(2));
    EXPECT_FALSE(a->Equals(boxed));
    EXPECT_FALSE(boxed->Equals(a));
    // A class mismatch gives 1 from both sides, so the sign says nothing about order between
    // different tuple classes.
    EXPECT_EQ(a->CompareTo(boxed), 1);
    EXPECT_EQ(boxed->CompareTo(a), 1);

    EXPECT_LT(T::Create(1, 9)->CompareTo(T::Create(2, 0)), 0);
    EXPECT_EQ(T::Create(S("a"), 1)->CompareTo(T::Create(S("a"), 1)), 0);
    // A null item sorts before a non-null one.
    EXPECT_LT(T::Create<String*>(nullptr)->CompareTo(T::Create(S("x"))), 0);
    EXPECT_LT(boxed->CompareTo(T::Create<Object*, Object*>(managed::Box<int32_t>(1), managed::Box<int32_t>(3))), 0);
    // A nested tuple compares and equals structurally.
    EXPECT_TRUE(T::Create(1, T::Create(2, 3))->Equals(T::Create(1, T::Create(2, 3))));
    auto* e1 = T::Create(1, 2, 3, 4, 5, 6, 7, T::Create(8));
    EXPECT_TRUE(e1->Equals(T::Create(1, 2, 3, 4, 5, 6, 7, T::Create(8))));
    EXPECT_GT(T::Create(1, 2, 3, 4, 5, 6, 7, T::Create(9))->CompareTo(e1), 0);

    // Items without an ordering fail the default ordering.
    auto* plain = T::Create<Object*>(managed::New<Opaque>());
    System::Exception* e = managed::CatchManaged([&] { plain->CompareTo(T::Create<Object*>(managed::New<Opaque>())); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetClass()->GetName(), "ArgumentException");
}

// The key used for the lookup is a new tuple holding a new string, so finding 7 depends on
// GetHashCode and Equals both working by content.
TEST_F(TupleTest, EqualTuplesFindTheSameMapEntry) {
    auto* map = managed::New<managed::Dictionary<Object*, int32_t>>();
    map->Add(T::Create(S("hero"), 3), 7);
    int32_t found = 0;
    EXPECT_TRUE(map->TryGetValue(T::Create(S("hero"), 3), &found));
    EXPECT_EQ(found, 7);
    EXPECT_FALSE(map->ContainsKey(T::Create(S("hero"), 4)));
}

TEST_F(TupleTest, EightSlotsNeedATupleRestAndNullComparersFailAfterTheChecks) {
    System::Exception* e = managed::CatchManaged(
        [] { T::Create<int, int, int, int, int, int, int, Object*>(1, 2, 3, 4, 5, 6, 7, String::New("8")); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_Message()->ToUTF8(), "Tuple`8 last argument not Tuple");
    EXPECT_NE(managed::CatchManaged(
                  [] { T::Create<int, int, int, int, int, int, int, Object*>(1, 2, 3, 4, 5, 6, 7, nullptr); }),
              nullptr);

    auto* a = T::Create(1, 2);
    // A null or differently shaped operand is answered before the comparer is touched, so these
    // two calls succeed with a null comparer. Operands of the same class reach the comparer and
    // throw.
    EXPECT_FALSE(a->StructuralEquals(nullptr, nullptr));
    EXPECT_EQ(a->StructuralCompare(T::Create(1), nullptr), 1);
    EXPECT_NE(managed::CatchManaged([&] { a->StructuralEquals(T::Create(1, 2), nullptr); }), nullptr);
    EXPECT_NE(managed::CatchManaged([&] { a->StructuralHash(nullptr); }), nullptr);
}

TEST_F(TupleTest, UnpackHandsTheItemsToTheCallableOnce) {
    int calls = 0;
    auto* f = managed::NewDelegate<Func<bool, String*, bool>>([&calls](bool flag, String* reason) {
        ++calls;
        return flag && reason->EqualsUtf8("x");
    });
    EXPECT_TRUE(Extensions::TupleExtensions::Unpack(T::Create(true, S("x")), f));
    EXPECT_EQ(calls, 1);

    int32_t sum = 0;
    auto* eight = T::Create(1, 2, 3, 4, 5, 6, 7, T::Create(8));
    using Rest = Tuple<int32_t>*;
    // The eighth parameter receives the rest tuple itself, not its items, so the callable reads 8
    // through get_Item1 and the sum is 28 + 8 = 36.
    auto* a = managed::NewDelegate<Action<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, Rest>>(
        [&sum](int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, Rest rest) {
            sum = a1 + a2 + a3 + a4 + a5 + a6 + a7 + rest->get_Item1();
        });
    Extensions::TupleExtensions::Unpack(eight, a);
    EXPECT_EQ(sum, 36);
    // The cast gives the null the delegate's type, which a bare nullptr would not supply for
    // choosing the Unpack overload.
    EXPECT_NE(managed::CatchManaged([&] { Extensions::TupleExtensions::Unpack(eight, decltype(a)(nullptr)); }),
              nullptr);
}

}  // namespace
}  // namespace Pinwale
