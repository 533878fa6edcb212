// The growable list: growth from 32, insertion and removal at the edges, vacated slots, the trimmed
// own array, the adjacent-swap sort and enumeration that sees appends.

#include <gtest/gtest.h>

#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace betterlisttest {

// Fills the list through Add, so even a short list owns a 32-slot buffer, and the tests can look
// at slots past size.
BetterList<int32_t>* ListOf(std::initializer_list<int32_t> items) {
    auto* list = managed::New<BetterList<int32_t>>();
    for (int32_t v : items) list->Add(v);
    return list;
}

// Reads the buffer directly and stops at size, so leftovers in later slots don't show. A list
// without a buffer has size 0 and is never dereferenced.
std::vector<int32_t> Items(BetterList<int32_t>* list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list->size; ++i) out.push_back(list->buffer->Get()[i]);
    return out;
}

// Item 33 is the first that doesn't fit into 32 slots and item 65 the first that doesn't fit into
// 64, hence the two loop limits.
TEST(BetterListTest, GrowsFrom32ByDoublingAndKeepsTheOrder) {
    auto* list = managed::New<BetterList<int32_t>>();
    EXPECT_EQ(list->buffer, nullptr);
    list->Add(0);
    EXPECT_EQ(list->buffer->Length(), 32);
    for (int32_t i = 1; i < 33; ++i) list->Add(i);
    EXPECT_EQ(list->buffer->Length(), 64);
    EXPECT_EQ(list->size, 33);
    for (int32_t i = 0; i < 33; ++i) EXPECT_EQ(list->get_Item(i), i);
    for (int32_t i = 33; i < 65; ++i) list->Add(i);
    EXPECT_EQ(list->buffer->Length(), 128);
}

TEST(BetterListTest, InsertOutsideTheElementsAppendsAndAFullListGrowsBeforeShifting) {
    struct Case {
        int32_t index;
        std::vector<int32_t> expected;
    };
    // With three elements, index 3 is the end itself, while -1 and 7 lie outside; all three
    // append.
    const Case cases[] = {
        {0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {3, {1, 2, 3, 9}}, {-1, {1, 2, 3, 9}}, {7, {1, 2, 3, 9}}};
    for (const Case& c : cases) {
        BetterList<int32_t>* list = ListOf({1, 2, 3});
        list->Insert(c.index, 9);
        EXPECT_EQ(Items(list), c.expected) << "at " << c.index;
    }
    // Exactly 32 items leave no free slot, so the buffer must grow before the last item, 31, can
    // shift from slot 31 to slot 32.
    auto* full = managed::New<BetterList<int32_t>>();
    for (int32_t i = 0; i < 32; ++i) full->Add(i);
    full->Insert(0, -1);
    EXPECT_EQ(full->buffer->Length(), 64);
    EXPECT_EQ(full->get_Item(0), -1);
    EXPECT_EQ(full->get_Item(32), 31);
}

TEST(BetterListTest, RemovalsVacateTheLastSlotToTheDefaultWhileClearKeepsOldValues) {
    BetterList<int32_t>* list = ListOf({1, 2, 3, 4});
    // Index 4 equals size: the buffer has such a slot, but no element is there, so the call
    // changes nothing.
    list->RemoveAt(4);
    list->RemoveAt(-1);
    EXPECT_FALSE(list->Remove(7));
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3, 4}));

    list->RemoveAt(0);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(list->get_Item(3), 0);  // the slot at size, read through the indexer
    EXPECT_TRUE(list->Remove(3));
    EXPECT_EQ(list->get_Item(2), 0);
    // The list holds 2 and 4 by now. Pop returns the 4 and resets its slot, number 1, to 0.
    EXPECT_EQ(list->Pop(), 4);
    EXPECT_EQ(list->get_Item(1), 0);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{2}));

    BetterList<int32_t>* kept = ListOf({5, 6});
    kept->Clear();
    EXPECT_EQ(kept->size, 0);
    EXPECT_EQ(kept->buffer->Length(), 32);
    EXPECT_EQ(kept->get_Item(1), 6);
    // Slot 0 still holds the old 5 after Clear, yet Pop on an empty list returns the default and
    // doesn't take size below zero.
    EXPECT_EQ(kept->Pop(), 0);
    EXPECT_EQ(kept->size, 0);
    EXPECT_EQ(managed::New<BetterList<System::Object*>>()->Pop(), nullptr);
}

TEST(BetterListTest, ToArrayTrimsToTheListsOwnArrayAndAnEmptyListHasNone) {
    BetterList<int32_t>* list = ListOf({1, 2, 3, 4, 5});
    managed::Array<int32_t>* array = list->ToArray();
    // The returned array is the list's own buffer, not a copy, so until the list next grows, a
    // write through one shows in the other.
    EXPECT_EQ(array, list->buffer);
    EXPECT_EQ(array->Length(), 5);
    list->Add(6);  // a full list grows into a new array and leaves the returned one as it was
    EXPECT_NE(list->buffer, array);
    EXPECT_EQ(list->buffer->Length(), 32);
    EXPECT_EQ(array->Length(), 5);
    EXPECT_EQ(array->Get()[4], 5);

    BetterList<int32_t>* empty = ListOf({1});
    empty->Clear();
    // Clear had kept the 32-slot buffer; trimming to size 0 drops it altogether.
    EXPECT_EQ(empty->ToArray(), nullptr);
    EXPECT_EQ(empty->buffer, nullptr);
}

TEST(BetterListTest, TheIndexerChecksTheCapacityNotTheSize) {
    BetterList<int32_t>* list = ListOf({1});
    list->set_Item(31, 7);  // beyond size, inside the capacity
    EXPECT_EQ(list->get_Item(31), 7);
    EXPECT_THROW(list->get_Item(32), managed::ManagedException);
    EXPECT_THROW(list->get_Item(-1), managed::ManagedException);
    // Without a buffer there is no capacity, so even index 0 throws.
    EXPECT_THROW(managed::New<BetterList<int32_t>>()->get_Item(0), managed::ManagedException);
}

TEST(BetterListTest, SortIsAStableAdjacentSwapSort) {
    BetterList<int32_t>* list = ListOf({3, 1, 2});
    list->Sort([](int32_t a, int32_t b) { return a > b ? 1 : (a < b ? -1 : 0); });
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3}));

    // Equal elements keep their order; an all-equal comparer runs once per neighbouring pair.
    BetterList<int32_t>* pairs = ListOf({21, 10, 22, 11, 23});
    int32_t calls = 0;
    pairs->Sort([&calls](int32_t, int32_t) {
        ++calls;
        return 0;
    });
    // Five items form four neighbouring pairs. The first pass swaps nothing, so the sort ends
    // without a second one.
    EXPECT_EQ(calls, 4);
    // Compares the tens only, so 10 and 11 tie, as do 21, 22 and 23, and must come out in the
    // order they went in. The result is never negative, which shows that a positive one alone is
    // enough to swap.
    pairs->Sort([](int32_t a, int32_t b) { return a / 10 > b / 10 ? 1 : 0; });
    EXPECT_EQ(Items(pairs), (std::vector<int32_t>{10, 11, 21, 22, 23}));

    // Through the managed comparer delegate as well.
    BetterList<int32_t>* viaDelegate = ListOf({2, 1});
    auto* compare = managed::NewDelegate<BetterList<int32_t>::CompareFunc>([](int32_t a, int32_t b) { return a - b; });
    viaDelegate->Sort(compare);
    EXPECT_EQ(Items(viaDelegate), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(managed::ClassOf<BetterList<int32_t>>()->GetName(), "BetterList`1");
}

TEST(BetterListTest, AFreshEnumeratorSeesAppendsAndCannotReset) {
    BetterList<int32_t>* list = ListOf({1, 2});
    managed::Enumerator e = list->GetEnumerator();
    std::vector<int32_t> seen;
    while (e->MoveNext()) {
        int32_t v = managed::Unbox<int32_t>(e->get_Current());
        seen.push_back(v);
        // Appends while the enumerator stands on the last element. The next MoveNext has to look
        // at the current size, not one kept from the start, to reach the 3.
        if (v == 2) list->Add(3);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    // Each call gives a new enumerator, so two loops over one list don't share a position.
    EXPECT_NE(list->GetEnumerator().Get(), e.Get());
    EXPECT_THROW(e->Reset(), managed::ManagedException);
    EXPECT_FALSE(managed::New<BetterList<int32_t>>()->GetEnumerator()->MoveNext());
}

}  // namespace betterlisttest
