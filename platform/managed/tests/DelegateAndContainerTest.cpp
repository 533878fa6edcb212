// Delegates (identity, multicast combine/remove, snapshot invocation), the containers and Ref<T>.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;
using Tests::Callback;
using Tests::Recorder;

namespace {
// The checks rely on Recorder::Call appending id * 100 + argument to the log and returning the id:
// recorder 2 called with 7 logs 207 and returns 2. One log entry thus shows both who ran and with
// what.
class Delegates : public testing::Test {
  protected:
    void SetUp() override { Tests::RegisterTestClasses(); }
    // The recorder keeps a raw pointer to the fixture's log, so a delegate made on it must not be
    // invoked after its test has ended.
    Recorder* MakeRecorder(int32_t id) {
        auto* r = New<Recorder>();
        r->log = &log_;
        r->id = id;
        return r;
    }
    // One log for all recorders of a test, so the order of calls across handlers shows. Steps that
    // compare the whole log clear it first.
    std::vector<int> log_;
};

TEST_F(Delegates, IdentityIsTargetAndMethod) {
    Recorder* a = MakeRecorder(1);
    Recorder* b = MakeRecorder(2);
    Callback* d1 = NewDelegate<Callback>(a, &Recorder::Call);
    Callback* d2 = NewDelegate<Callback>(a, &Recorder::Call);
    Callback* d3 = NewDelegate<Callback>(b, &Recorder::Call);
    // Two allocations, so the pointers differ, yet target and method match and Equals must hold.
    // Equal delegates must also hash alike; nothing is asked of the hashes of unequal ones.
    EXPECT_NE(d1, d2);
    EXPECT_TRUE(d1->Equals(d2));
    EXPECT_FALSE(d1->Equals(d3));
    EXPECT_EQ(d1->GetHashCode(), d2->GetHashCode());
    EXPECT_EQ(d1->get_Target(), a);
    EXPECT_EQ(d1->Invoke(5), 1);
    EXPECT_EQ(log_, std::vector<int>{105});

    // Binds by a method looked up by name at run time instead of a member pointer. Invoking it
    // must reach the same Call, and two delegates bound this way to one target must be equal.
    Callback* byMethod = NewDelegateForMethod<Callback>(b, FindMethod(ClassOf<Recorder>(), "Call"));
    EXPECT_EQ(byMethod->Invoke(7), 2);
    EXPECT_EQ(log_.back(), 207);
    Callback* byMethod2 = NewDelegateForMethod<Callback>(b, FindMethod(ClassOf<Recorder>(), "Call"));
    EXPECT_TRUE(byMethod->Equals(byMethod2));

    // Both lambdas add to the same counter through a reference, but only the first is invoked, so
    // the sum returned is 0 + 3 = 3.
    int calls = 0;
    Callback* lambda = NewDelegate<Callback>([&calls](int32_t x) { return calls += x; });
    Callback* lambda2 = NewDelegate<Callback>([&calls](int32_t x) { return calls += x; });
    EXPECT_FALSE(lambda->Equals(lambda2));  // every lambda delegate is its own method
    EXPECT_EQ(lambda->Invoke(3), 3);
    // The unary plus turns the captureless lambda into a plain function pointer, so this covers a
    // delegate on a free function rather than on a closure object.
    Callback* fn = NewDelegate<Callback>(+[](int32_t x) { return x * 3; });
    EXPECT_EQ(fn->Invoke(3), 9);
}

TEST_F(Delegates, CombineAndRemoveFollowTheMulticastRules) {
    Recorder* a = MakeRecorder(1);
    Recorder* b = MakeRecorder(2);
    Recorder* c = MakeRecorder(3);
    // Makes a new delegate on each call, so every removal of da() below has to match by equality,
    // not by pointer.
    auto da = [&] { return NewDelegate<Callback>(a, &Recorder::Call); };
    Callback* db = NewDelegate<Callback>(b, &Recorder::Call);
    Callback* dc = NewDelegate<Callback>(c, &Recorder::Call);

    // Null stands for the empty list: joining with it on either side hands back the other delegate
    // itself, not a copy.
    EXPECT_EQ(Combine<Callback>(nullptr, db), db);
    EXPECT_EQ(Combine<Callback>(db, nullptr), db);
    Callback* all = Combine(Combine(Combine(da(), db), da()), dc);  // a b a c
    EXPECT_EQ(all->GetInvocationList()->Length(), 4);
    EXPECT_EQ(all->Invoke(1), 3);  // the last one's result
    EXPECT_EQ(log_, (std::vector<int>{101, 201, 101, 301}));

    log_.clear();
    // From a b a c the second a goes, leaving a b c. Had the first one been removed, the log would
    // read 202, 102, 302.
    Callback* withoutLastA = Remove(all, da());  // removes the last matching entry
    withoutLastA->Invoke(2);
    EXPECT_EQ(log_, (std::vector<int>{102, 202, 302}));
    EXPECT_EQ(Remove(all, NewDelegate<Callback>(MakeRecorder(9), &Recorder::Call)), all);  // no match: unchanged
    Callback* bc = Combine(db, dc);
    log_.clear();
    Remove(all, bc)->Invoke(3);                               // a sub-list is removed as a whole
    EXPECT_EQ(log_, (std::vector<int>{103, 203, 103, 303}));  // "b c" is not contiguous in "a b a c"
    // Here a and b do stand next to each other at the front of a b a c, so both go in one step and
    // a c remains.
    Callback* ab = Combine(da(), db);
    log_.clear();
    Remove(all, ab)->Invoke(4);
    EXPECT_EQ(log_, (std::vector<int>{104, 304}));
    // Removing the last entry gives null, not a delegate with an empty list, and removing from
    // null stays null. Callers must therefore test the result before invoking it.
    EXPECT_EQ(Remove(Remove(db, db), db), nullptr);
    EXPECT_EQ(Remove(db, db), nullptr);
    EXPECT_EQ(Remove<Callback>(nullptr, db), nullptr);
    Callback* single = Remove(Combine(da(), db), da());
    EXPECT_EQ(single, db);  // one left: that delegate itself
    // Both sides are built separately, so equality of combined delegates has to compare their
    // lists entry by entry.
    EXPECT_TRUE(Combine(da(), db)->Equals(Combine(da(), db)));

    // The two arguments are of different delegate types, which the base class function accepts at
    // compile time; the mismatch must surface as a managed exception at run time.
    System::Exception* ex = CatchManaged([&] { System::Delegate::Combine(db, New<System::Action>()); });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->GetClass(), ClassOf<System::ArgumentException>());
}

TEST_F(Delegates, InvocationRunsOverASnapshotOfTheList) {
    Callback* handlers = nullptr;
    std::vector<int> order;
    // Made before the first handler, which captures it by value. The handlers variable is captured
    // by reference instead, since it is still null then and gets its list only after both exist.
    Callback* second = NewDelegate<Callback>([&order](int32_t) {
        order.push_back(2);
        return 2;
    });
    Callback* first = NewDelegate<Callback>([&order, &handlers, second](int32_t) {
        order.push_back(1);
        handlers = Remove(handlers, second);  // unsubscribing during the call does not skip the current pass
        return 1;
    });
    handlers = Combine(first, second);
    // Keeps the two-entry delegate under its own name: the first handler reassigns handlers during
    // the call, while the pass over this one must still reach the second handler.
    Callback* running = handlers;
    running->Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    order.clear();
    // By now handlers holds only the first handler. It tries to remove the second again, which
    // finds no match and changes nothing.
    handlers->Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1}));
}

// Joins onto a combined delegate write into room left in its array, so delegates made from one
// another share storage: each must still call exactly its own list.
TEST_F(Delegates, DelegatesSharingStorageKeepTheirOwnLists) {
    // Slot 0 stays null so that the index equals the recorder's id: d[3] logs 301 when invoked
    // with 1.
    Callback* d[5] = {};
    for (int32_t id = 1; id <= 4; ++id) d[id] = NewDelegate<Callback>(MakeRecorder(id), &Recorder::Call);
    Callback* ab = Combine(d[1], d[2]);
    Callback* abc = Combine(ab, d[3]);  // room after c
    Callback* abcd = Combine(abc, d[4]);
    Callback* abca = Combine(abc, d[1]);  // the slot after c is abcd's now
    Callback* abcdd = Combine(abcd, d[4]);
    // Removal must not shift entries inside the array that abc still uses, or abc and its
    // extensions would lose b as well.
    Callback* abcRemovedB = Remove(abc, d[2]);
    // Removing c leaves a b, perhaps on the same storage. Joining d must then not overwrite the c
    // that abc still has in its third place.
    Callback* abRemovedLastThenD = Combine(Remove(abc, d[3]), d[4]);
    // The expected log for Invoke(1) doubles as the expected length of the invocation list.
    struct Case {
        const char* what;
        Callback* delegate;
        std::vector<int> calls;
    };
    const Case cases[] = {
        {"a first join", ab, {101, 201}},
        {"the delegate extended twice", abc, {101, 201, 301}},
        {"the first extension", abcd, {101, 201, 301, 401}},
        {"a second extension of the same delegate", abca, {101, 201, 301, 101}},
        {"an extension of an extension", abcdd, {101, 201, 301, 401, 401}},
        {"a list joined onto a shared one", Combine(abcd, Combine(d[2], d[1])), {101, 201, 301, 401, 201, 101}},
        {"a delegate joined with itself", Combine(abc, abc), {101, 201, 301, 101, 201, 301}},
        {"a removal from a shared one", abcRemovedB, {101, 301}},
        {"a join after removing the last", abRemovedLastThenD, {101, 201, 401}},
    };
    // Runs only after all the joins and removals above are done, so a later one that wrote over an
    // earlier delegate's entries shows up here.
    for (const Case& c : cases) {
        log_.clear();
        c.delegate->Invoke(1);
        EXPECT_EQ(log_, c.calls) << c.what;
        EXPECT_EQ(c.delegate->GetInvocationList()->Length(), static_cast<int32_t>(c.calls.size())) << c.what;
        // A combined delegate reports the target of its last entry: for a b c a that is recorder
        // 1, not recorder 3.
        EXPECT_EQ(c.delegate->get_Target(), c.delegate->GetInvocationList()->Get()[c.calls.size() - 1]->get_Target())
            << c.what;
    }
    // The right side is joined afresh on storage of its own, so equality must depend on the
    // entries and not on which array holds them.
    EXPECT_TRUE(abca->Equals(Combine(Combine(Combine(d[1], d[2]), d[3]), d[1])));
    EXPECT_FALSE(abca->Equals(abcd));
    log_.clear();
    // Taking a b c d out of a b c d d leaves the single last d, which logs 402.
    Remove(abcdd, abcd)->Invoke(2);  // the sub-list is found in the shared part too
    EXPECT_EQ(log_, (std::vector<int>{402}));

    // A list built one join at a time, its earlier values kept: each still calls its own prefix.
    Callback* grown = nullptr;
    Callback* kept[8] = {};
    // Entries cycle through recorders 1 to 4. The values kept are those after joins 0, 25, up to
    // 175, which fill the eight slots exactly.
    for (int32_t i = 0; i < 200; ++i) {
        grown = Combine(grown, d[1 + i % 4]);
        if (i % 25 == 0) kept[i / 25] = grown;
    }
    log_.clear();
    grown->Invoke(0);
    ASSERT_EQ(log_.size(), 200u);
    for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(log_[size_t(i)], (1 + i % 4) * 100) << i;
    // kept[k] was stored after k * 25 + 1 joins. For k = 3 that is 76 entries, the last from
    // recorder 1 + 75 % 4 = 4, logging 400.
    for (int32_t k = 0; k < 8; ++k) {
        log_.clear();
        kept[k]->Invoke(0);
        EXPECT_EQ(log_.size(), size_t(k * 25 + 1)) << k;
        EXPECT_EQ(log_.back(), (1 + (k * 25) % 4) * 100) << k;
    }
}

// Four threads compete for the free room behind one shared delegate. Whichever gets it, every
// result must hold the three shared entries followed by that thread's own delegate.
TEST_F(Delegates, ThreadsJoiningOntoOneDelegateEachGetTheirOwnList) {
    Callback* shared = Combine(Combine(NewDelegate<Callback>(MakeRecorder(1), &Recorder::Call),
                                       NewDelegate<Callback>(MakeRecorder(2), &Recorder::Call)),
                               NewDelegate<Callback>(MakeRecorder(3), &Recorder::Call));  // room after it
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong, shared] {
            // Comes first in the thread body because everything after it allocates managed
            // objects, which needs the thread attached to the runtime.
            ThreadAttachScope attach;
            // This recorder gets no log, which is fine because the delegate is only compared by
            // pointer and not invoked.
            auto* own = NewDelegate<Callback>(New<Recorder>(), &Recorder::Call);
            auto matches = [&](Callback* joined) {
                Array<System::Delegate*>* list = joined->GetInvocationList();
                Array<System::Delegate*>* base = shared->GetInvocationList();
                if (list->Length() != 4) return false;
                for (int32_t i = 0; i < 3; ++i) {
                    if (list->Get()[i] != base->Get()[i]) return false;
                }
                return list->Get()[3] == own;
            };
            // Kept across the 2000 joins that follow and checked again after them, so a later join
            // from any thread that overwrote its last entry is noticed.
            Callback* first = Combine(shared, own);
            for (int i = 0; i < 2000; ++i) {
                if (!matches(Combine(shared, own))) ++wrong;
            }
            if (!matches(first)) ++wrong;
        });
    }
    // The threads hold a reference to the counter on this stack frame, so they must all finish
    // before it is read or goes out of scope.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(shared->GetInvocationList()->Length(), 3);
}

TEST(Containers, ListKeepsItsBackingArrayCountAndVersion) {
    Tests::RegisterTestClasses();
    auto* list = New<List<int32_t>>();
    // A new list allocates nothing: the items pointer stays null until the first element is added,
    // so code that reads the field directly must allow for null.
    EXPECT_EQ(list->_items, nullptr);
    for (int i = 0; i < 5; ++i) list->Add(i * 10);
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(list->Capacity(), 8);
    EXPECT_EQ(list->_version, 5);
    // From 0 10 20 30 40 the insert gives -1 0 10 20 30 40. Dropping index 1 and then the value 40
    // leaves -1 10 20 30, so 30 sits at index 3.
    list->Insert(0, -1);
    list->RemoveAt(1);
    EXPECT_TRUE(list->Remove(40));
    EXPECT_FALSE(list->Remove(99));
    EXPECT_EQ(list->IndexOf(30), 3);
    std::vector<int32_t> seen(list->begin(), list->end());
    EXPECT_EQ(seen, (std::vector<int32_t>{-1, 10, 20, 30}));
    // Index 4 equals the count, though the backing array has 8 slots. The bound is the count, not
    // the capacity.
    System::Exception* ex = CatchManaged([&] { (*list)[4]; });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->GetClass(), ClassOf<System::ArgumentOutOfRangeException>());

    // The engine fills a list in place: a new items array and a size.
    auto* items = Array<int32_t>::New(3);
    (*items)[2] = 7;
    Class* k = list->GetClass();
    EXPECT_EQ(k, ClassOf<List<int32_t>>());
    EXPECT_EQ(k->GetGenericArguments()[0], ClassOf<int32_t>());
    *static_cast<Array<int32_t>**>(k->FindField("_items")->GetAddress(list)) = items;
    *static_cast<int32_t*>(k->FindField("_size")->GetAddress(list)) = 3;
    // The fields were written behind the list's back, so its accessors must read array and size
    // from them on each use; a copy cached elsewhere would still show the old elements.
    EXPECT_EQ((*list)[2], 7);
    EXPECT_EQ(list->ToArray()->Length(), 3);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    auto* strings = New<List<System::String*>>();
    strings->Add(System::String::New("a"));
    EXPECT_TRUE(strings->Contains(System::String::New("a")));  // default equality: by content
}

// Lists of every element kind share one body that moves elements as bytes: the same edits must
// give what a plain vector gives, search by the element's own equality, and leave every slot past
// the count at its default (a removed object must not stay visible to the collector).
template <class T, class Make, class Equal>
void CheckListAgainstVector(Make make, Equal equal) {
    // Each edit is made on the list and on the vector, then the two are compared. make must give
    // equal values for equal indices, since it is called separately for each side and again for
    // searches.
    auto* list = New<List<T>>();
    std::vector<T> model;
    // A failed ASSERT leaves only this lambda, so the steps after it still run. The step name in
    // the message tells which edit went wrong.
    auto same = [&](const char* step) {
        ASSERT_EQ(list->Count(), static_cast<int32_t>(model.size())) << step;
        for (int32_t i = 0; i < list->Count(); ++i)
            EXPECT_TRUE(equal((*list)[i], model[size_t(i)])) << step << " " << i;
        for (int32_t i = list->Count(); i < list->Capacity(); ++i) {
            T empty{};
            EXPECT_EQ(std::memcmp(&list->_items->Get()[i], &empty, sizeof(T)), 0) << step << " slot " << i;
        }
    };
    for (int32_t i = 0; i < 5; ++i) {
        list->Add(make(i));
        model.push_back(make(i));
    }
    // 0 1 2 3 4 becomes 3 0 1 2 3 4. The value must be secured before the elements shift, or the
    // slot it came from would already hold its neighbour.
    list->Insert(0, (*list)[3]);  // an element of the list itself, which the opening gap moves
    model.insert(model.begin(), model[3]);
    same("insert own element");
    // Index 6 equals the count, so this insert is an append and gives 3 0 1 2 3 4 1.
    list->Insert(6, make(1));
    model.push_back(make(1));
    list->AddRange(list);  // grows out of the array it copies from
    model.insert(model.end(), model.begin(), model.end());
    same("add range of itself");
    list->RemoveAt(1);
    model.erase(model.begin() + 1);
    // The second argument is a count, while the vector's erase takes an end position: 2 and 5 here
    // match the range from 2 up to 7 there. What remains is 3 1 0 1 2 3 4 1.
    list->RemoveRange(2, 5);
    model.erase(model.begin() + 2, model.begin() + 7);
    same("remove");
    list->Reverse();
    std::reverse(model.begin(), model.end());
    same("reverse");
    // A plain scan as the reference. In the reversed content 1 4 3 2 1 0 1 3, the value 3 is first
    // at 2 and last at 7, while 9 was not added and gives -1.
    auto find = [&](const T& v, bool last) {
        for (size_t k = 0; k < model.size(); ++k) {
            size_t i = last ? model.size() - 1 - k : k;
            if (equal(model[i], v)) return static_cast<int32_t>(i);
        }
        return -1;
    };
    for (int32_t i : {0, 1, 3, 4, 9}) {
        EXPECT_EQ(list->IndexOf(make(i)), find(make(i), false)) << i;  // a fresh value: equal, maybe not identical
        EXPECT_EQ(list->LastIndexOf(make(i)), find(make(i), true)) << i;
    }
    auto* range = list->GetRange(1, 3);
    auto* array = list->ToArray();
    ASSERT_EQ(range->Count(), 3);
    ASSERT_EQ(array->Length(), list->Count());
    for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(equal((*range)[i], model[size_t(i + 1)]));
    for (int32_t i = 0; i < array->Length(); ++i) EXPECT_TRUE(equal((*array)[i], model[size_t(i)]));
    // Only the first 3 goes, leaving 1 4 2 1 0 1 3; the later one must survive.
    EXPECT_TRUE(list->Remove(make(3)));
    model.erase(model.begin() + find(make(3), false));
    // The expected count of three is taken from the vector while it still holds the ones; they are
    // erased from it only afterwards. Both sides end as 4 2 0 3.
    EXPECT_EQ(
        list->RemoveAll([&](const T& v) { return equal(v, make(1)); }),
        static_cast<int32_t>(std::count_if(model.begin(), model.end(), [&](const T& v) { return equal(v, make(1)); })));
    model.erase(std::remove_if(model.begin(), model.end(), [&](const T& v) { return equal(v, make(1)); }), model.end());
    same("remove by value");
    // Clearing keeps no element visible: with a count of zero, the check that follows covers every
    // slot of the capacity.
    list->Clear();
    model.clear();
    same("clear");
}

TEST(Containers, ListsOfEveryElementKindEditLikeAVector) {
    Tests::RegisterTestClasses();
    // Compares raw bytes, which for the node pointers means identity.
    auto exact = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    CheckListAgainstVector<int32_t>([](int32_t i) { return i * 7; }, exact);
    CheckListAgainstVector<uint8_t>([](int32_t i) { return static_cast<uint8_t>(i); }, exact);
    CheckListAgainstVector<Tests::Vec3>([](int32_t i) { return Tests::Vec3{float(i), 0.5f, -float(i)}; }, exact);
    CheckListAgainstVector<Tests::Color>([](int32_t i) { return static_cast<Tests::Color>(i); }, exact);
    // Strings compare by content: each search is for a new string of the same text.
    CheckListAgainstVector<System::String*>(
        [](int32_t i) { return System::String::New(std::to_string(i)); },
        [](System::String* a, System::String* b) { return a->View() == b->View(); });
    // Other objects by identity: made once, searched as themselves.
    auto* nodes = Array<Tests::Node*>::New(10);
    // Ten nodes cover every index the check asks for: 0 to 4 as elements and 9 as a value that is
    // not in the list.
    for (int32_t i = 0; i < 10; ++i) (*nodes)[i] = New<Tests::Node>(i);
    CheckListAgainstVector<Tests::Node*>([&](int32_t i) { return (*nodes)[i]; }, exact);

    // Numbers of floating point compare by value, not by their bytes.
    auto* floats = New<List<float>>();
    // The two zeros differ in their sign bit but compare equal, so a search over raw bytes would
    // miss this one.
    floats->Add(0.0f);
    EXPECT_EQ(floats->IndexOf(-0.0f), 0);
}

TEST(Containers, ListOfObjectsSortedByAFailingComparisonStaysWhole) {
    Tests::RegisterTestClasses();
    auto* list = New<List<Tests::Node*>>();
    // 17 and 40 share no factor, so the values are 0 to 39, each exactly once, in scrambled order.
    for (int32_t i = 0; i < 40; ++i) list->Add(New<Tests::Node>((i * 17) % 40));
    int32_t calls = 0;
    System::Exception* ex = CatchManaged([&] {
        list->Sort([&](Tests::Node* a, Tests::Node* b) {
            // Throws from the middle of the sort, when elements may already have been moved but
            // the order is not finished.
            if (++calls == 60) ThrowNew<System::InvalidOperationException>("comparison failed");
            return a->value - b->value;
        });
    });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->GetClass(), ClassOf<System::InvalidOperationException>());
    // The order after the failure is left open. Sorting the values seen shows whether each of 0 to
    // 39 is still there once, with none lost or doubled.
    std::vector<int32_t> seen;
    for (Tests::Node* n : *list) seen.push_back(n->value);
    std::sort(seen.begin(), seen.end());
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(seen[size_t(i)], i);
    list->Sort([](Tests::Node* a, Tests::Node* b) { return a->value - b->value; });
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ((*list)[i]->value, i);
}

TEST(Containers, DictionaryIteratesInInsertionOrderWhileNothingIsRemoved) {
    Tests::RegisterTestClasses();
    auto* map = New<Dictionary<System::String*, int32_t>>();
    // Deliberately not in alphabetical order, so neither sorted nor hashed order would pass for
    // insertion order by chance.
    const char* keys[] = {"zeta", "alpha", "mid", "beta", "omega", "k5", "k6", "k7", "k8", "k9"};
    for (int i = 0; i < 10; ++i) map->Add(System::String::New(keys[i]), i);
    int i = 0;
    for (auto& e : *map) {
        EXPECT_EQ(e.key->ToUTF8(), keys[i]);
        EXPECT_EQ(e.value, i);
        ++i;
    }
    EXPECT_EQ(i, 10);
    int32_t v = -1;
    EXPECT_TRUE(map->TryGetValue(System::String::New("mid"), &v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(map->TryGetValue(System::String::New("none"), &v));
    // Setting an existing key replaces its value in place: the count stays at 10, where Add with
    // the same key throws.
    map->set_Item(System::String::New("alpha"), 100);
    EXPECT_EQ(map->get_Item(System::String::New("alpha")), 100);
    EXPECT_EQ(map->Count(), 10);

    struct Case {
        std::function<void()> call;
        Class* expected;
    };
    const Case cases[] = {
        {[&] { map->Add(System::String::New("zeta"), 1); }, ClassOf<System::ArgumentException>()},
        {[&] { map->get_Item(System::String::New("none")); },
         ClassOf<System::Collections::Generic::KeyNotFoundException>()},
        {[&] { map->Add(nullptr, 1); }, ClassOf<System::ArgumentNullException>()},
    };
    for (const Case& c : cases) {
        System::Exception* ex = CatchManaged(c.call);
        ASSERT_NE(ex, nullptr);
        EXPECT_EQ(ex->GetClass(), c.expected);
    }

    EXPECT_TRUE(map->Remove(System::String::New("mid")));
    EXPECT_FALSE(map->ContainsKey(System::String::New("mid")));
    map->Add(System::String::New("new"), 11);  // takes the freed slot
    // The removed key was third in order, so the new one shows up at index 2 and not at the end.
    // Code must not count on insertion order after a removal.
    std::vector<std::string> order;
    for (auto& e : *map) order.push_back(e.key->ToUTF8());
    EXPECT_EQ(order[2], "new");
    EXPECT_EQ(map->Count(), 10);
    auto* ints = New<Dictionary<int32_t, Tests::Node*>>();
    // All lookups come after all adds, so every entry has to remain reachable through each growth
    // of the table.
    for (int k = 0; k < 1000; ++k) ints->Add(k * 7, New<Tests::Node>(k));
    for (int k = 0; k < 1000; ++k) ASSERT_EQ((*ints)[k * 7]->value, k);
    ints->Clear();
    EXPECT_EQ(ints->Count(), 0);
}

// Keys equal without regard to ASCII case, all in one bucket: equality decides alone.
class CaselessOneBucket final : public System::Collections::Generic::IEqualityComparer<System::String*> {
  public:
    bool Equals(System::String* const& x, System::String* const& y) override {
        // Works on UTF-8 bytes. The cast to unsigned char matters for bytes above 127, since
        // tolower is undefined for negative values other than EOF.
        std::string a = x->ToUTF8(), b = y->ToUTF8();
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    // Keys that compare equal must hash alike, and a constant meets that for any spelling. It also
    // makes every key collide, so lookups have to walk past unequal keys.
    int32_t GetHashCode(System::String* const&) override { return 1; }
};

TEST(Containers, DictionaryKeysFollowTheComparerItWasMadeWith) {
    Tests::RegisterTestClasses();
    // A plain C++ object that the map refers to by address, as the next check shows. Being static,
    // it outlives the map whenever that is collected.
    static CaselessOneBucket caseless;
    auto* map = New<Dictionary<System::String*, int32_t>>(&caseless);
    EXPECT_EQ(map->get_Comparer(), &caseless);
    for (int i = 0; i < 20; ++i) map->Add(System::String::New("Key" + std::to_string(i)), i);
    EXPECT_TRUE(map->ContainsKey(System::String::New("KEY7")));
    EXPECT_EQ(map->get_Item(System::String::New("kEy19")), 19);
    EXPECT_EQ(CatchManaged([&] { map->Add(System::String::New("key3"), 0); })->GetClass(),
              ClassOf<System::ArgumentException>());
    EXPECT_TRUE(map->Remove(System::String::New("KEY0")));
    EXPECT_FALSE(map->ContainsKey(System::String::New("key0")));
    EXPECT_EQ(map->Count(), 19);
    auto* plain = New<Dictionary<System::String*, int32_t>>();
    // Without a comparer the map reports null and uses the default equality, which for strings is
    // by content and case-sensitive.
    EXPECT_EQ(plain->get_Comparer(), nullptr);
    plain->Add(System::String::New("Key"), 1);
    EXPECT_FALSE(plain->ContainsKey(System::String::New("KEY")));
}

TEST(References, RefAnswersNullOnceTheEngineObjectIsGone) {
    Tests::RegisterTestClasses();
    auto* alive = New<Tests::Node>(1);
    auto* destroyed = New<Tests::Node>(0);  // value 0 plays "engine object destroyed"
    Ref<Tests::Node> a(alive), d(destroyed), none;
    EXPECT_TRUE(static_cast<bool>(d));  // no hook yet: a plain pointer test
    // Liveness is asked at each test, not stored in the Ref: a and d were made before the hook,
    // yet their answers follow it.
    SetLivenessHook(ClassOf<Tests::Node>(), [](System::Object* o) { return static_cast<Tests::Node*>(o)->value != 0; });
    EXPECT_TRUE(static_cast<bool>(a));
    EXPECT_FALSE(static_cast<bool>(d));
    EXPECT_TRUE(d == nullptr);
    // A reference to a destroyed object equals an empty one, though the pointers inside differ.
    EXPECT_TRUE(d == none);
    EXPECT_FALSE(a == d);
    EXPECT_TRUE(a == alive);
    EXPECT_EQ(d.Get(), destroyed);  // the wrapper itself is still there
    Ref<System::Object> other(New<Tests::Derived>());
    EXPECT_TRUE(static_cast<bool>(other));  // not an engine object: always alive when not null
    // The hook is global, so it must be taken off again or later tests would see nodes of value 0
    // as null. d turns true once more, since the Ref itself was not changed.
    SetLivenessHook(nullptr, nullptr);
    EXPECT_TRUE(static_cast<bool>(d));
    // A Ref has the size of a bare pointer, so there is no room in it for a cached state.
    static_assert(sizeof(Ref<Tests::Node>) == sizeof(void*));
}
}  // namespace
