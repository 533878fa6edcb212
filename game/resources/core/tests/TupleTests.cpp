/*
 * Checks the value behaviour of the managed tuples: equality, hash codes, printed form and null
 * handling. Pairs and triples are built through TupleClass::Create, or through managed::New where
 * a null item needs its type spelled out. The expected hashes are exact numbers, so a change to
 * the hash formula shows up here even if equal tuples still hash alike.
 */
#include <gtest/gtest.h>

#include "game/resources/core/Tuple.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/String.h"

namespace resourcestest {
namespace {
using Pellings::Tuple;
using Pellings::TupleClass;

TEST(PellingsTuple, PairsCompareHashAndPrintByTheirItems) {
    EnsureResourcesWorld();
    auto* a = TupleClass::Create(S("a"), 1);
    auto* same = TupleClass::Create(S("a"), 1);
    auto* other = TupleClass::Create(S("a"), 2);
    // This pair prints the same as the first, "Tuple(a, 1)", but its second item is a string,
    // which makes it a different constructed class.
    auto* texts = TupleClass::Create(S("a"), S("1"));
    using Pair = Tuple<System::String*, int32_t>;
    EXPECT_TRUE(Pair::op_Equality(a, same));
    EXPECT_TRUE(a->Equals(same));
    EXPECT_EQ(a->GetHashCode(), same->GetHashCode());
    EXPECT_FALSE(a->Equals(other));
    EXPECT_TRUE(Pair::op_Inequality(a, other));
    EXPECT_FALSE(a->Equals(texts)) << "another constructed type is never Equals";
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_EQ(U(a->ToString()), "Tuple(a, 1)");
    EXPECT_EQ(U(TupleClass::Create(S("x"), S("y"), 2.5f)->ToString()), "Tuple(x, y, 2.5)");
    EXPECT_NE(a->GetClass(), texts->GetClass());
    EXPECT_EQ(a->GetClass(), same->GetClass());
}

TEST(PellingsTuple, HashesStartAt17AndMultiplyBy31PerItem) {
    EnsureResourcesWorld();
    // Two items give (17 * 31 + 0) * 31 + 0 = 16337, and a third zero multiplies once more by 31
    // to 506447.
    EXPECT_EQ(TupleClass::Create(0, 0)->GetHashCode(), 16337);
    EXPECT_EQ(TupleClass::Create(0, 0, 0)->GetHashCode(), 506447);
    // An integer hashes to its own value, so the first item is multiplied by 31 and the last one
    // is added as it is: 16337 + 31 + 2 = 16370.
    EXPECT_EQ(TupleClass::Create(1, 2)->GetHashCode(), 16337 + 31 * 1 + 2);
    EXPECT_EQ(TupleClass::Create(1, 2, 3)->GetHashCode(), 506447 + 961 * 1 + 31 * 2 + 3);
    System::String* b = S("b");
    // A null item adds 0, leaving the base plus the second item's hash. The sum is formed unsigned
    // because signed overflow is undefined in C++.
    EXPECT_EQ(TupleClass::Create(static_cast<System::String*>(nullptr), b)->GetHashCode(),
              static_cast<int32_t>(16337u + static_cast<uint32_t>(b->GetHashCode())));
    // 32-bit arithmetic that wraps.
    EXPECT_EQ(TupleClass::Create(INT32_MAX, INT32_MAX)->GetHashCode(),
              static_cast<int32_t>(16337u + 32u * static_cast<uint32_t>(INT32_MAX)));
}

TEST(PellingsTuple, NullItemsAndOperands) {
    EnsureResourcesWorld();
    using Pair = Tuple<System::String*, System::String*>;
    using Triple = Tuple<System::String*, System::String*, System::String*>;
    auto* nullFirst = managed::New<Pair>(nullptr, S("x"));
    EXPECT_TRUE(Pair::op_Equality(nullFirst, managed::New<Pair>(nullptr, S("x"))));
    // The null item is tried on the left and then on the right, since either side could be the one
    // that gets dereferenced.
    EXPECT_FALSE(Pair::op_Equality(nullFirst, managed::New<Pair>(S("y"), S("x"))));
    EXPECT_FALSE(Pair::op_Equality(managed::New<Pair>(S("y"), S("x")), nullFirst));
    EXPECT_EQ(U(nullFirst->ToString()), "Tuple(, x)");
    // Two null tuples are equal and one null against a real tuple is not, whichever side it is on.
    EXPECT_TRUE(Pair::op_Equality(nullptr, nullptr));
    EXPECT_FALSE(Pair::op_Equality(nullFirst, nullptr));
    EXPECT_FALSE(Pair::op_Equality(nullptr, nullFirst));
    EXPECT_TRUE(Pair::op_Equality(nullFirst, nullFirst));
    // The null sits in the middle, so the comparison has to get past it to reach the third item.
    auto* triple = managed::New<Triple>(S("a"), nullptr, S("c"));
    EXPECT_TRUE(Triple::op_Equality(triple, managed::New<Triple>(S("a"), nullptr, S("c"))));
    EXPECT_FALSE(Triple::op_Equality(triple, managed::New<Triple>(S("a"), S("b"), S("c"))));
    EXPECT_FALSE(Triple::op_Equality(triple, nullptr));
}
}  // namespace
}  // namespace resourcestest
