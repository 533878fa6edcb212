/*
 * Drives the observable list through its public calls and checks the items left, the events raised
 * and the failures. Make fills a list and then binds a handler that appends events to a list the
 * fixture owns; tests with other item types bind a recorder of their own. Events are read by
 * position, so the order of calls within a test matters. Much of the checking concerns the old
 * list an event carries: it must show the items from before the change, stay apart from the live
 * list, and hold clones when the items can clone themselves. Many tests walk a table of cases,
 * building a new list for each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindingsRegistration.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

using IntList = BindableList<int32_t>;
using IntArgs = ListChangedEventArgs<int32_t>;
using Ints = managed::List<int32_t>;

std::string Text(Ints* v) {
    std::string s;
    for (int32_t i = 0; i < v->Count(); ++i) s += (i ? "," : "") + std::to_string((*v)[i]);
    return s;
}
// Reads through get_Count and get_Item rather than an enumerator, so it can be called while a test
// holds an enumeration open.
std::string Text(IntList* l) {
    std::string s;
    for (int32_t i = 0; i < l->get_Count(); ++i) s += (i ? "," : "") + std::to_string(l->get_Item(i));
    return s;
}
Ints* Of(std::initializer_list<int32_t> v) {
    auto* l = managed::New<Ints>();
    for (int32_t x : v) l->Add(x);
    return l;
}
// Gives the message of a managed failure, or a fixed text when fn returns normally. Exceptions of
// other kinds are not caught here.
template <class F>
std::string MessageOf(F&& fn) {
    try {
        fn();
    } catch (const managed::ManagedException& e) {
        return e.Get()->get_Message()->ToUTF8();
    }
    return "(no failure)";
}

// An item that copies itself for snapshots and copies.
class Item : public System::Object, public System::ICloneable {
    MORVA_CLASS("PinwaleTests", Item, System::Object)
  public:
    int32_t n = 0;
    // The copy is a different object with the same n, so tests tell a clone from its original by
    // pointer and compare content by n.
    System::Object* Clone() override {
        auto* c = managed::New<Item>();
        c->n = n;
        return c;
    }
};

MORVA_BIND(Item) {}

// A list of cloning items 1, 2 and 3 (old values kept) whose change events go into events.
BindableList<Item*>* ItemsOneTwoThree(managed::List<ListChangedEventArgs<Item*>*>* events) {
    // The flag turns old values on. The three items are added before the handler is bound, so the
    // first recorded event belongs to the caller's own change.
    auto* items = managed::New<BindableList<Item*>>(true);
    for (int32_t n : {1, 2, 3}) {
        auto* item = managed::New<Item>();
        item->n = n;
        items->Add(item);
    }
    items->Bind(managed::NewDelegate<EventHandler<ListChangedEventArgs<Item*>>>(
        [events](System::Object*, ListChangedEventArgs<Item*>* e) { events->Add(e); }));
    return items;
}

class BindableListTest : public testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs before every test, but the class list of Item goes to the game image once per
        // process.
        static std::once_flag once;
        std::call_once(once, [] { managed::ClassList<Item>::Register(managed::GetGameImage()); });
        events_.Reset(managed::New<managed::List<IntArgs*>>());
    }
    // The starting items go in through the constructor before the handler is bound and raise no
    // recorded event. Lists made in one test share the event list, so a second list's events
    // follow the first's.
    IntList* Make(std::initializer_list<int32_t> v, bool oldValueEnabled = false,
                  BindableRules rule = BindableRules::NotAllowCallStackChanging) {
        auto* l = managed::New<IntList>(Of(v), rule, oldValueEnabled);
        auto* events = events_.Get();
        l->Bind(managed::NewDelegate<EventHandler<IntArgs>>([events](System::Object*, IntArgs* e) { events->Add(e); }));
        return l;
    }
    managed::List<IntArgs*>* Events() { return events_.Get(); }
    managed::Handle<managed::List<IntArgs*>> events_;
};

TEST_F(BindableListTest, RemoveAllReportsRemovedPositionsAndOldValues) {
    auto* l = Make({10, 20, 30, 20}, true);
    // Both 20s go in one call with one event. Its positions are those before the removal, 1 and 3,
    // not 1 and 2 as they would be if the first removal had already shifted the rest.
    l->RemoveAll(managed::NewDelegate<Func<int32_t, bool>>([](int32_t v) { return v == 20; }));
    EXPECT_EQ(Text(l), "10,30");
    ASSERT_EQ(Events()->Count(), 1);
    IntArgs* e = (*Events())[0];
    EXPECT_EQ(e->get_Kind(), ListChangedEventKind::Remove);
    EXPECT_EQ(Text(e->get_Indexes()), "1,3");
    EXPECT_EQ(Text(e->get_OldValue()), "10,20,30,20");

    // Equal items elsewhere: the removed ones are the reported ones.
    auto* dup = Make({5, 7, 5}, true);
    // Counts the predicate's calls. The third one answers true, which picks the last 5 only if the
    // predicate is asked once per item, in order.
    auto* seen = managed::New<Ints>();
    dup->RemoveAll(managed::NewDelegate<Func<int32_t, bool>>([seen](int32_t v) {
        seen->Add(v);
        return seen->Count() == 3;  // only the last 5
    }));
    EXPECT_EQ(Text(dup), "5,7");
    // Position 2, not 0: the event must not find the removed item by looking up its value, since
    // an equal 5 stays at the front.
    EXPECT_EQ(Text((*Events())[1]->get_Indexes()), "2");

    // No match raises no event, so the Clear that follows supplies the third one, naming both
    // remaining positions.
    l->RemoveAll(managed::NewDelegate<Func<int32_t, bool>>([](int32_t) { return false; }));
    l->Clear();
    EXPECT_EQ(Events()->Count(), 3);
    EXPECT_EQ(Text((*Events())[2]->get_Indexes()), "0,1");

    // A long list losing runs at its start, scattered items and its end keeps the rest in order.
    std::vector<int32_t> values, kept;
    for (int32_t v = 0; v < 1000; ++v) values.push_back(v);
    // Drops 0 to 49, 990 to 999 and, between them, values such as 52 and 59 with remainder 3 by 7.
    // That leaves 806 items, with short kept runs to be moved down over single gaps.
    const auto goes = [](int32_t v) { return v < 50 || v % 7 == 3 || v >= 990; };
    for (int32_t v : values)
        if (!goes(v)) kept.push_back(v);
    auto* longList = managed::New<IntList>();
    for (int32_t v : values) longList->Add(v);
    longList->RemoveAll(managed::NewDelegate<Func<int32_t, bool>>(goes));
    // Stops here on a wrong length, so the loop below cannot read past the end of kept.
    ASSERT_EQ(longList->get_Count(), int32_t(kept.size()));
    for (int32_t i = 0; i < longList->get_Count(); ++i) EXPECT_EQ(longList->get_Item(i), kept[size_t(i)]) << i;
}

// The plain-predicate removal gives the event the list as it was without copying it (the old backing list is
// handed over): the old list and the list now must stay apart, an enumeration in progress must still fail, and
// items that clone themselves still reach the event as clones.
TEST_F(BindableListTest, RemoveAllWhereGivesTheListAsItWasApartFromTheListNow) {
    // The positions are counted in the list before the removal. In the first row they happen to
    // read like the values left: 2, 4 and 6 sit at 1, 3 and 5, and 1, 3 and 5 stay.
    struct Case {
        const char* name;
        bool oldValueEnabled;
        std::initializer_list<int32_t> items;
        const char* left;
        const char* positions;
    };
    const Case cases[] = {
        {"old value, scattered", true, {1, 2, 3, 4, 5, 6}, "1,3,5", "1,3,5"},
        {"old value, all of it", true, {2, 4}, "", "0,1"},
        {"no old value", false, {2, 3, 4}, "3", "0,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events()->Clear();
        IntList* l = Make(c.items, c.oldValueEnabled);
        const std::string before = Text(l);
        // Opened before the removal, so the step further down must fail even though the removal
        // may swap the backing list instead of changing it in place.
        auto it = l->begin();
        l->RemoveAllWhere([](int32_t v) { return v % 2 == 0; });
        EXPECT_EQ(Text(l), c.left);
        ASSERT_EQ(Events()->Count(), 1);
        IntArgs* e = (*Events())[0];
        EXPECT_EQ(Text(e->get_Indexes()), c.positions);
        EXPECT_THROW(++it, managed::ManagedException);  // the list changed under its enumeration
        // Without old values the event has no old list to ask for, so the checks below do not
        // apply.
        if (!c.oldValueEnabled) continue;
        Ints* old = e->get_OldValue();
        EXPECT_EQ(Text(old), before);
        // A later change of either leaves the other as it is.
        l->Add(99);
        EXPECT_EQ(Text(old), before);
        // The other direction: adding to the event's list must not show up in the live one.
        old->Add(77);
        // The comma is left out when the removal took everything, as the list is then just 99.
        EXPECT_EQ(Text(l), std::string(c.left) + (*c.left ? "," : "") + "99");
    }
    // Nothing matched: no event, the list as it was.
    Events()->Clear();
    IntList* same = Make({1, 3}, true);
    same->RemoveAllWhere([](int32_t v) { return v > 10; });
    EXPECT_EQ(Events()->Count(), 0);
    EXPECT_EQ(Text(same), "1,3");

    // Items that clone themselves: the old list holds clones, as every other change gives them.
    auto* seen = managed::New<managed::List<ListChangedEventArgs<Item*>*>>();
    auto* items = ItemsOneTwoThree(seen);
    // The stored object is remembered by pointer, to show below that the old list holds a clone of
    // it while the live list keeps the object itself.
    Item* kept = items->get_Item(0);
    items->RemoveAllWhere([](Item* item) { return item->n == 2; });
    ASSERT_EQ(seen->Count(), 1);
    managed::List<Item*>* old = (*seen)[0]->get_OldValue();
    ASSERT_EQ(old->Count(), 3);
    EXPECT_EQ((*old)[1]->n, 2);
    EXPECT_NE((*old)[0], kept);
    EXPECT_EQ(items->get_Count(), 2);
    EXPECT_EQ(items->get_Item(0), kept);
}

// Removing named positions is RemoveAll of a predicate matching just those items: the same list left, positions,
// event and old list (the items, or their clones), and an enumeration in progress fails; positions that are not
// ascending or not in the list change nothing.
TEST_F(BindableListTest, RemoveAllAtIsTheRemovalOfThoseItemsByPredicate) {
    // Each row is run twice, once through the positions and once through a predicate that picks
    // the same items, and the two results are compared.
    struct Case {
        const char* name;
        bool oldValueEnabled;
        std::vector<int32_t> items;
        std::vector<int32_t> positions;
    };
    std::vector<int32_t> many;
    // Each value is three times its position, so code that mixed up values and positions would
    // give a different result from position 1 on.
    for (int32_t v = 0; v < 300; ++v) many.push_back(v * 3);
    const Case cases[] = {
        {"old value, scattered", true, {1, 2, 3, 4, 5, 6}, {1, 3, 5}},
        {"old value, the first run", true, many, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"old value, a middle run and the end", true, many, {100, 101, 102, 150, 298, 299}},
        {"old value, all of it", true, {2, 4}, {0, 1}},
        {"no old value, scattered", false, {2, 3, 4, 5}, {0, 2}},
        {"no old value, a middle run and the end", false, many, {40, 41, 42, 299}},
        {"nothing named", true, {1, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events()->Clear();
        IntList* byPositions = managed::New<IntList>(c.oldValueEnabled);
        IntList* byPredicate = managed::New<IntList>(c.oldValueEnabled);
        // Both lists report here. The removal by positions runs first, so its event is number 0
        // and the predicate's is number 1.
        auto* seen = managed::New<managed::List<IntArgs*>>();
        for (IntList* l : {byPositions, byPredicate}) {
            for (int32_t v : c.items) l->Add(v);
            l->Bind(managed::NewDelegate<EventHandler<IntArgs>>([seen](System::Object*, IntArgs* e) { seen->Add(e); }));
        }
        const std::string before = Text(byPositions);
        auto it = byPositions->begin();
        const int64_t changes = byPositions->get_ChangeCount();
        byPositions->RemoveAllAt(c.positions.data(), static_cast<int32_t>(c.positions.size()));
        // The call counts as one change even in the row that names no position.
        EXPECT_EQ(byPositions->get_ChangeCount(), changes + 1);
        size_t at = 0;
        int32_t index = 0;
        byPredicate->RemoveAllWhere([&](int32_t) {
            // Matches running positions against the ascending list of named ones. For {0, 2}:
            // position 0 matches, 1 is compared with 2 and fails, 2 matches. After the last match
            // the size check stops the comparison, so index no longer advances and positions is
            // not read past its end.
            const bool named = at < c.positions.size() && c.positions[at] == index++;
            if (named) ++at;
            return named;
        });
        EXPECT_EQ(Text(byPositions), Text(byPredicate));
        // With nothing named neither form raises an event, so there is none to compare.
        if (c.positions.empty()) {
            EXPECT_EQ(seen->Count(), 0);
            EXPECT_EQ(Text(byPositions), before);
            continue;
        }
        ASSERT_EQ(seen->Count(), 2);
        EXPECT_EQ((*seen)[0]->get_Kind(), ListChangedEventKind::Remove);
        EXPECT_EQ(Text((*seen)[0]->get_Indexes()), Text((*seen)[1]->get_Indexes()));
        EXPECT_THROW(++it, managed::ManagedException);  // the list changed under its enumeration
        if (!c.oldValueEnabled) continue;
        Ints* old = (*seen)[0]->get_OldValue();
        EXPECT_EQ(Text(old), before);
        // If the old list still shared storage with the live one, 99 would appear in it here.
        byPositions->Add(99);  // the old list and the list now stay apart
        EXPECT_EQ(Text(old), before);
    }

    // Positions out of the list, repeated or out of order: refused, the list and its event untouched.
    IntList* l = Make({1, 2, 3}, true);
    // For three items: one past the end, below zero, the same position twice, and descending
    // order.
    const std::vector<std::vector<int32_t>> refused = {{3}, {-1}, {1, 1}, {2, 0}};
    for (const std::vector<int32_t>& positions : refused) {
        EXPECT_THROW(l->RemoveAllAt(positions.data(), static_cast<int32_t>(positions.size())),
                     managed::ManagedException);
        // Checked after each refusal. {2, 0} holds only positions that exist, so a removal that
        // checked the order as it went would already have taken item 3.
        EXPECT_EQ(Text(l), "1,2,3");
    }
    EXPECT_EQ(Events()->Count(), 0);

    // Items that clone themselves: the old list holds clones, the list keeps the items.
    auto* events = managed::New<managed::List<ListChangedEventArgs<Item*>*>>();
    auto* items = ItemsOneTwoThree(events);
    Item* kept = items->get_Item(0);
    const int32_t second = 1;
    // Takes a plain pointer and a count, so a single position can be passed by its address.
    items->RemoveAllAt(&second, 1);
    ASSERT_EQ(events->Count(), 1);
    managed::List<Item*>* old = (*events)[0]->get_OldValue();
    ASSERT_EQ(old->Count(), 3);
    EXPECT_EQ((*old)[1]->n, 2);
    EXPECT_NE((*old)[0], kept);
    ASSERT_EQ(items->get_Count(), 2);
    EXPECT_EQ(items->get_Item(0), kept);
    // Item 3 has moved down into the freed place.
    EXPECT_EQ(items->get_Item(1)->n, 3);
}

// The list as it was before a removal by positions is made when the event is first asked for it: asked only after
// any later change (the list that removal left changed in place, replaced, or removed from again), it is still the
// list before the removal, and the list goes on as a list never lent would.
TEST_F(BindableListTest, TheListBeforeARemovalByPositionsReadsTheSameAfterLaterChanges) {
    // Each change starts from the five items the first removal leaves, 1,3,4,6,7, so positions 0
    // to 4 are valid and Remove(6) finds its item.
    const std::vector<std::pair<const char*, std::function<void(IntList*)>>> later = {
        {"Add", [](IntList* l) { l->Add(9); }},
        {"Insert", [](IntList* l) { l->Insert(0, 9); }},
        {"set_Item", [](IntList* l) { l->set_Item(1, 9); }},
        {"Swap", [](IntList* l) { l->Swap(0, 4); }},
        {"RemoveAt", [](IntList* l) { l->RemoveAt(0); }},
        {"Remove", [](IntList* l) { l->Remove(6); }},
        {"RemoveAllWhere", [](IntList* l) { l->RemoveAllWhere([](int32_t v) { return v % 3 == 0; }); }},
        {"RemoveAllAt",
         [](IntList* l) {
             const int32_t at[] = {0, 4};
             l->RemoveAllAt(at, 2);
         }},
        {"Update",
         [](IntList* l) { l->Update(2, managed::NewDelegate<IntList::Updater>([](int32_t v) { return -v; })); }},
        {"AddRange",
         [](IntList* l) {
             l->AddRange(Of({10, 11}));
         }},
        {"Clear", [](IntList* l) { l->Clear(); }},
        {"Edit",
         [](IntList* l) {
             l->Edit(Of({7, 7}));
         }},
        {"Edit, then Add",
         [](IntList* l) {
             l->Edit(Of({7, 7}));
             l->Add(1);
         }},
        {"nothing", [](IntList*) {}},
    };
    // Positions in 1 to 8: they take out 2, 5 and 8.
    const int32_t removed[] = {1, 4, 7};
    for (const auto& [name, change] : later) {
        SCOPED_TRACE(name);
        Events()->Clear();
        IntList* lent = Make({1, 2, 3, 4, 5, 6, 7, 8}, true);
        // The reference list: it gets the same calls with old values off, so whatever it holds at
        // the end is what the other list must hold too.
        IntList* plain = Make({1, 2, 3, 4, 5, 6, 7, 8}, false);  // no list as it was: nothing lent
        lent->RemoveAllAt(removed, 3);
        plain->RemoveAllAt(removed, 3);
        ASSERT_EQ(Events()->Count(), 2);
        // Number 0 is the event of the first list, whose removal ran first; number 1 comes from
        // the reference list.
        IntArgs* removal = (*Events())[0];
        EXPECT_EQ(Text(removal->get_Indexes()), "1,4,7");
        // Opened after the first removal, so a failure further down is due to the later change
        // alone.
        auto it = lent->begin();
        change(lent);
        change(plain);
        EXPECT_EQ(Text(lent), Text(plain));
        // First asked for here, after the later change, so the old list has to be rebuilt
        // correctly from what is left by then.
        EXPECT_EQ(Text(removal->get_OldValue()), "1,2,3,4,5,6,7,8");
        // Compares pointers: asking twice gives the same list object.
        EXPECT_EQ(removal->get_OldValue(), removal->get_OldValue());  // made once
        // A search from the end limited to position 0 tests for a prefix, so both Edit rows are
        // left out along with the row that changes nothing.
        if (std::string(name) != "nothing" && std::string(name).rfind("Edit", 0) != 0) {
            EXPECT_THROW(++it, managed::ManagedException);  // the list changed under its enumeration
        }
        // A later removal by positions has the list the first one left as its list as it was.
        if (std::string(name) == "RemoveAllAt") {
            // Two first removals and two later ones. Number 2 is the first list's later removal,
            // and its old list is the five items it started from.
            ASSERT_EQ(Events()->Count(), 4);
            EXPECT_EQ(Text((*Events())[2]->get_OldValue()), "1,3,4,6,7");
        }
    }

    // Handlers that change the event's positions do not change the list as it was.
    IntList* l = Make({1, 2, 3}, true);
    // Bound after the recorder, so it empties the positions of an event that has already been
    // recorded. Asking for the old list afterwards must still give 1,2,3, so it cannot depend on
    // the positions list handed to handlers.
    l->Bind(
        managed::NewDelegate<EventHandler<IntArgs>>([](System::Object*, IntArgs* e) { e->get_Indexes()->Clear(); }));
    Events()->Clear();
    const int32_t first = 0;
    l->RemoveAllAt(&first, 1);
    ASSERT_EQ(Events()->Count(), 1);
    EXPECT_EQ(Text((*Events())[0]->get_OldValue()), "1,2,3");
    EXPECT_EQ(Text(l), "2,3");
}

// Every changing call counts one on the list's change count, whether or not it changed the list; reading does not.
TEST_F(BindableListTest, EveryChangingCallCountsOneChange) {
    IntList* l = Make({1, 2, 3, 4}, true);
    // The calls run in this order on one list, and each starts from what the one before left. By
    // RemoveAt the list reads 7,9,2,3,4,5, and the 3 is still there when RemoveAllWhere looks for
    // it.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Add", [&] { l->Add(5); }},
        {"Insert", [&] { l->Insert(0, 9); }},
        {"set_Item", [&] { l->set_Item(1, 7); }},
        {"Swap", [&] { l->Swap(0, 1); }},
        {"RemoveAt", [&] { l->RemoveAt(0); }},
        {"Remove of an item not there", [&] { l->Remove(100); }},
        {"RemoveAllWhere", [&] { l->RemoveAllWhere([](int32_t v) { return v == 3; }); }},
        {"Edit",
         [&] {
             l->Edit(Of({4, 5, 6}));
         }},
        {"AddRange", [&] { l->AddRange(Of({8})); }},
        {"Clear", [&] { l->Clear(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Read again for every call, so a wrong count in one row does not carry over to the next.
        const int64_t before = l->get_ChangeCount();
        call();
        EXPECT_EQ(l->get_ChangeCount(), before + 1);
    }
    const int64_t before = l->get_ChangeCount();
    // None of these reads may move the count, or code that compares counts would see a change that
    // did not happen.
    l->Contains(1);
    l->IndexOf(1);
    (void)l->get_Count();
    EXPECT_EQ(l->get_ChangeCount(), before);
}

TEST_F(BindableListTest, AddAndInsertPositions) {
    auto* l = Make({}, false);
    // An item with further items makes one event covering all three positions, not one event per
    // item.
    l->Add(1, {2, 3});
    EXPECT_EQ(Text((*Events())[0]->get_Indexes()), "0,1,2");
    EXPECT_EQ(MessageOf([&] { (*Events())[0]->get_OldValue(); }),
              "Missing OldValue. Did you set BindableList`1 OldValueEnabled to true?");
    // On 1,2,3 the 1 is already there, the first 4 goes in at position 3 and the second 4 is by
    // then a duplicate.
    l->AddUnique(Of({1, 4, 4}));
    EXPECT_EQ(Text((*Events())[1]->get_Indexes()), "3");
    l->AddUnique(Of({1}));
    EXPECT_EQ(Events()->Count(), 2);
    // The 2 is already in the list, so only 8 and 9 go in, at 1 and 2, and the rest moves up by
    // two.
    l->InsertUnique(1, Of({8, 9, 2}));
    EXPECT_EQ(Text(l), "1,8,9,2,3,4");
    EXPECT_EQ(Text((*Events())[2]->get_Indexes()), "1,2");
    // Unlike AddUnique with nothing new, an empty AddRange does raise an event, one with a count
    // of 0.
    l->AddRange(Of({}));
    EXPECT_EQ((*Events())[3]->get_Count(), 0);
    // Exchanges the first and last of six items and is reported as an update.
    l->Swap(0, 5);
    EXPECT_EQ(Text(l), "4,8,9,2,3,1");
    EXPECT_EQ((*Events())[4]->get_Kind(), ListChangedEventKind::Update);
    EXPECT_FALSE(l->Remove(77));
    EXPECT_EQ(Events()->Count(), 5);
    // A negative position is passed over without a failure, while a position equal to the count
    // throws.
    l->RemoveAt(-1);
    EXPECT_THROW(l->RemoveAt(l->get_Count()), managed::ManagedException);
}

TEST_F(BindableListTest, EditSectionsRefuseChangesAndAlwaysEnd) {
    auto* l = Make({1, 2, 3});
    // The updater's Add comes while the Update section is open. It is refused, the failure leaves
    // UpdateAll, and the section must be closed again afterwards.
    EXPECT_EQ(MessageOf([&] {
                  l->UpdateAll(managed::NewDelegate<Func<int32_t, int32_t>>([l](int32_t v) {
                      l->Add(9);
                      return v;
                  }));
              }),
              "Still Editting. type: Update");
    EXPECT_FALSE(l->get_Editting());
    // The same with a predicate: the message names the section that is open, Remove, and not the
    // Clear that was refused.
    EXPECT_EQ(MessageOf([&] {
                  l->RemoveAll(managed::NewDelegate<Func<int32_t, bool>>([l](int32_t) {
                      l->Clear();
                      return true;
                  }));
              }),
              "Still Editting. type: Remove");
    EXPECT_FALSE(l->get_Editting());
    EXPECT_EQ(Events()->Count(), 0);
    // Shows that the list takes changes again after two sections ended by a failure; this is its
    // first event.
    l->Add(4);
    EXPECT_EQ(Events()->Count(), 1);

    // An editor must give back a list. Null is refused and the four items stay as they were.
    EXPECT_EQ(MessageOf([&] { l->Edit(managed::NewDelegate<Func<Ints*, Ints*>>([](Ints*) { return nullptr; })); }),
              "return value of editor");
    EXPECT_EQ(Text(l), "1,2,3,4");
    l->Edit(Of({7, 8}));
    EXPECT_EQ(Text(l), "7,8");
    EXPECT_EQ((*Events())[1]->get_Kind(), ListChangedEventKind::Edit);
    // An edit replaces the whole list and belongs to no single position, hence -1.
    EXPECT_EQ((*Events())[1]->get_Index(), -1);
}

TEST_F(BindableListTest, PolicyDecidesWhichUpdatesCount) {
    auto* l = Make({1, 2, 3});
    l->set_Item(1, 2);  // no policy: counts
    EXPECT_EQ(Events()->Count(), 1);
    l->SetChangesPolicy(
        managed::NewDelegate<Func<int32_t, int32_t, bool>>([](int32_t a, int32_t b) { return a != b; }));
    // The same call as before the policy, now storing 2 over 2 without an event.
    l->set_Item(1, 2);
    EXPECT_EQ(Events()->Count(), 1);
    // Only the 2 becomes 20, so the event names position 1 although the updater gives a value for
    // every item.
    l->UpdateAll(managed::NewDelegate<Func<int32_t, int32_t>>([](int32_t v) { return v == 2 ? 20 : v; }));
    ASSERT_EQ(Events()->Count(), 2);
    EXPECT_EQ(Text((*Events())[1]->get_Indexes()), "1");
    l->UpdateAll(managed::NewDelegate<Func<int32_t, int32_t>>([](int32_t v) { return v; }));
    EXPECT_EQ(Events()->Count(), 2);
    // Position 3 is one past the end of three items; setting does not extend the list.
    EXPECT_THROW(l->set_Item(3, 0), managed::ManagedException);
}

TEST_F(BindableListTest, EnumeratingAfterAChangeFails) {
    auto* l = Make({1, 2, 3});
    EXPECT_THROW(
        {
            for (int32_t v : *l) {
                // The change itself succeeds; it is the loop's next step that throws.
                if (v == 1) l->Add(4);
            }
        },
        managed::ManagedException);
    EXPECT_THROW(
        {
            for (int32_t v : *l) {
                // Replacing an item also ends the enumeration, even though the length stays the
                // same.
                if (v == 1) l->set_Item(0, 5);
            }
        },
        managed::ManagedException);
}

TEST_F(BindableListTest, ChangesFromItsOwnHandlerFollowTheRule) {
    struct Case {
        BindableRules rule;
        const char* message;
        const char* list;
        int32_t events;
    };
    // Allowing nested changes gives two events, one per Add. The third rule keeps the nested item
    // but raises no event for it, so observers hear only of the first.
    const Case cases[] = {
        {BindableRules::NotAllowCallStackChanging, "A value cannot be changed while dispatching data.", "1", 1},
        {BindableRules::AllowCallStackChanging, "(no failure)", "1,2", 2},
        {BindableRules::ThroughCallStackChanging, "(no failure)", "1,2", 1},
    };
    for (const Case& c : cases) {
        Events()->Clear();
        auto* l = managed::New<IntList>(c.rule, false);
        // Bound before the recorder, so it runs first in a dispatch. The count check makes it add
        // just once, which keeps the nested dispatch from recursing.
        l->Bind(managed::NewDelegate<EventHandler<IntArgs>>([l](System::Object*, IntArgs*) {
            if (l->get_Count() == 1) l->Add(2);
        }));
        auto* events = Events();
        l->Bind(managed::NewDelegate<EventHandler<IntArgs>>([events](System::Object*, IntArgs* e) { events->Add(e); }));
        EXPECT_EQ(MessageOf([&] { l->Add(1); }), c.message);
        EXPECT_EQ(Text(l), c.list);
        // When the first handler's failure ends the dispatch, the recorder behind it is not
        // reached, so no event is expected for that row.
        EXPECT_EQ(Events()->Count(), c.message[0] == '(' ? c.events : 0);
        // A dispatch that fails sets the dispatcher's count back to 0; otherwise this Add would be
        // refused under the strict rule. By now the list holds at least one item, so the first
        // handler adds nothing more.
        l->Add(3);  // the list is at rest again
        EXPECT_EQ(l->get_Item(l->get_Count() - 1), 3);
    }
}

TEST_F(BindableListTest, CopiesAndFind) {
    auto* l = Make({1, 2, 3});
    auto* clone = static_cast<IntList*>(l->Clone());
    clone->Add(4);  // the clone shares the handlers
    EXPECT_EQ(Events()->Count(), 1);
    // Handlers are shared with the clone but items are not: its Add of 4 leaves this list at
    // three.
    EXPECT_EQ(l->get_Count(), 3);
    // With both flags false the clone starts without any handler.
    auto* bare = static_cast<IntList*>(l->Clone(false, false));
    EXPECT_FALSE(bare->IsBinding());
    auto* copy = l->AsList();
    copy->Add(9);
    EXPECT_EQ(l->get_Count(), 3);
    EXPECT_EQ(l->Find(managed::NewDelegate<Func<int32_t, bool>>([](int32_t v) { return v > 1; })), 2);
    // No item is above 5, so the result is the zero value of the item type; the 7 is not given
    // back as a fallback.
    EXPECT_EQ(l->Find(managed::NewDelegate<Func<int32_t, bool>>([](int32_t v) { return v > 5; }), 7), 0);
    EXPECT_EQ(l->FindLast(managed::NewDelegate<Func<int32_t, bool>>([](int32_t v) { return v > 1; })), 3);
}

TEST_F(BindableListTest, CloneableItemsAreClonedForOldValuesAndCopies) {
    auto* l = managed::New<BindableList<Item*>>(true);
    auto* first = managed::New<Item>();
    first->n = 1;
    l->Add(first);
    auto* events = managed::New<managed::List<ListChangedEventArgs<Item*>*>>();
    l->Bind(managed::NewDelegate<EventHandler<ListChangedEventArgs<Item*>>>(
        [events](System::Object*, ListChangedEventArgs<Item*>* e) { events->Add(e); }));
    // The handler is bound after the first item, so this is the first recorded event, and its old
    // list holds one item: a clone of first.
    l->Add(managed::New<Item>());
    ASSERT_EQ(events->Count(), 1);
    Item* old = (*events)[0]->get_OldValue()->get_Item(0);
    EXPECT_NE(old, first);
    EXPECT_EQ(old->n, 1);
    auto* clone = static_cast<BindableList<Item*>*>(l->Clone());
    EXPECT_NE(clone->get_Item(0), first);
    // With the last flag false the copy holds the very same objects, where Clone above made new
    // ones.
    auto* same = managed::New<BindableList<Item*>>(l, true, false);
    EXPECT_EQ(same->get_Item(0), first);
    // The updater works on a clone; the policy sees the stored item untouched.
    l->Update(0, managed::NewDelegate<Func<Item*, Item*>>([first](Item* v) {
                  // The updater gets a clone, so it may change n freely without touching the
                  // stored item.
                  EXPECT_NE(v, first);
                  v->n = 5;
                  return v;
              }));
    // The list now holds the object the updater gave back, while first, no longer in the list,
    // still has 1.
    EXPECT_EQ(l->get_Item(0)->n, 5);
    EXPECT_EQ(first->n, 1);
}

using ItemList = BindableList<Item*>;
using ItemArgs = ListChangedEventArgs<Item*>;
using Match = Func<Item*, bool>;
using ItemAct = Action<Item*>;

// Writes each item's n, so a stored item and its clone read the same.
std::string Text(ItemList* l) {
    std::string s;
    for (int32_t i = 0; i < l->get_Count(); ++i) s += (i ? "," : "") + std::to_string(l->get_Item(i)->n);
    return s;
}
// A predicate for items with the given n. The number is captured by value, so the delegate stays
// valid after this function returns.
Match* Is(int32_t n) {
    return managed::NewDelegate<Match>([n](Item* it) { return it->n == n; });
}
// Changes the item it is handed and returns nothing, which selects the in-place forms of Update
// and UpdateAll.
ItemAct* AddTo(int32_t delta) {
    return managed::NewDelegate<ItemAct>([delta](Item* it) { it->n += delta; });
}

TEST_F(BindableListTest, InPlaceUpdatersSwapByPredicateAndEditInPlace) {
    // One row per change on items 1, 2 and 3; kind and indexes are read only when an event is
    // expected.
    struct Case {
        const char* name;
        void (*change)(ItemList*);
        const char* items;
        int32_t events;
        ListChangedEventKind kind;
        const char* indexes;
    };
    // Swap reports positions in the order of its predicates: 3 is found at 2 and 1 at 0, giving
    // "2,0". Two predicates that find the same item still raise an event, "1,1", but if either
    // finds nothing there is no event.
    const Case cases[] = {
        {"update at", [](ItemList* l) { l->Update(1, AddTo(10)); }, "1,12,3", 1, ListChangedEventKind::Update, "1"},
        {"update first match", [](ItemList* l) { l->Update(Is(3), AddTo(3)); }, "1,2,6", 1,
         ListChangedEventKind::Update, "2"},
        {"update no match", [](ItemList* l) { l->Update(Is(9), AddTo(3)); }, "1,2,3", 0, {}, ""},
        {"update negative", [](ItemList* l) { l->Update(-1, AddTo(3)); }, "1,2,3", 0, {}, ""},
        {"update all", [](ItemList* l) { l->UpdateAll(AddTo(1)); }, "2,3,4", 1, ListChangedEventKind::Update, "0,1,2"},
        {"swap found", [](ItemList* l) { l->Swap(Is(3), Is(1)); }, "3,2,1", 1, ListChangedEventKind::Update, "2,0"},
        {"swap same", [](ItemList* l) { l->Swap(Is(2), Is(2)); }, "1,2,3", 1, ListChangedEventKind::Update, "1,1"},
        {"swap b missing", [](ItemList* l) { l->Swap(Is(1), Is(9)); }, "1,2,3", 0, {}, ""},
        {"swap a missing", [](ItemList* l) { l->Swap(Is(9), Is(1)); }, "1,2,3", 0, {}, ""},
        {"edit in place",
         [](ItemList* l) {
             // The editor works directly on the list it is given: 1 is dropped from the front and
             // 9 appended, leaving 2,3,9.
             l->Edit(managed::NewDelegate<Action<managed::List<Item*>*>>([](managed::List<Item*>* items) {
                 items->RemoveAt(0);
                 auto* nine = managed::New<Item>();
                 nine->n = 9;
                 items->Add(nine);
             }));
         },
         "2,3,9", 1, ListChangedEventKind::Edit, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* l = managed::New<ItemList>(true);
        for (int32_t n : {1, 2, 3}) {
            auto* it = managed::New<Item>();
            it->n = n;
            l->Add(it);
        }
        // Taken before the change, to show afterwards that the original object was not altered by
        // the updater.
        Item* second = l->get_Item(1);
        auto* events = managed::New<managed::List<ItemArgs*>>();
        l->Bind(
            managed::NewDelegate<EventHandler<ItemArgs>>([events](System::Object*, ItemArgs* e) { events->Add(e); }));
        c.change(l);
        EXPECT_EQ(Text(l), c.items);
        EXPECT_FALSE(l->get_Editting());
        ASSERT_EQ(events->Count(), c.events);
        if (c.events == 0) continue;
        ItemArgs* e = (*events)[0];
        EXPECT_EQ(e->get_Kind(), c.kind);
        std::string indexes;
        for (int32_t i = 0; i < e->get_Indexes()->Count(); ++i)
            indexes += (i ? "," : "") + std::to_string((*e->get_Indexes())[i]);
        EXPECT_EQ(indexes, c.indexes);
        std::string old;
        for (Item* it : *e->get_OldValue()) old += (old.empty() ? "" : ",") + std::to_string(it->n);
        // Holds for every row with an event: the old list must not show the new numbers even
        // though the updaters change items in place.
        EXPECT_EQ(old, "1,2,3");
        // Updaters act on a clone of a cloneable item; the stored original is never touched.
        EXPECT_EQ(second->n, 2);
    }
}

TEST_F(BindableListTest, InPlaceFormsFailWithoutChangeOrEvent) {
    auto* l = managed::New<ItemList>();
    auto* first = managed::New<Item>();
    first->n = 1;
    l->Add(first);
    auto* events = managed::New<managed::List<ItemArgs*>>();
    l->Bind(managed::NewDelegate<EventHandler<ItemArgs>>([events](System::Object*, ItemArgs* e) { events->Add(e); }));
    // The type is compared in full and the message only in part, so a row can leave the wording
    // open.
    struct Case {
        const char* name;
        void (*change)(ItemList*);
        const char* type;  // exception class
        const char* message;
    };
    const Case cases[] = {
        {"absent updater at index", [](ItemList* l) { l->Update(0, static_cast<ItemAct*>(nullptr)); },
         "NullReferenceException", ""},
        {"absent updater for a match", [](ItemList* l) { l->Update(Is(1), static_cast<ItemAct*>(nullptr)); },
         "NullReferenceException", ""},
        {"absent match of the in-place form", [](ItemList* l) { l->Update(static_cast<Match*>(nullptr), AddTo(1)); },
         "ArgumentException", "match"},
        {"absent updater for all", [](ItemList* l) { l->UpdateAll(static_cast<ItemAct*>(nullptr)); },
         "NullReferenceException", ""},
        {"absent in-place editor", [](ItemList* l) { l->Edit(static_cast<Action<managed::List<Item*>*>*>(nullptr)); },
         "NullReferenceException", ""},
        {"absent first predicate", [](ItemList* l) { l->Swap(nullptr, Is(1)); }, "ArgumentNullException", "aFindFirst"},
        {"absent second predicate", [](ItemList* l) { l->Swap(Is(1), nullptr); }, "ArgumentNullException",
         "bFindFirst"},
        {"change from an in-place updater",
         [](ItemList* l) { l->Update(0, managed::NewDelegate<ItemAct>([l](Item*) { l->Add(managed::New<Item>()); })); },
         "InvalidOperationException", "Still Editting. type: Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string type, message = "(no failure)";
        try {
            c.change(l);
        } catch (const managed::ManagedException& e) {
            // The class name without its namespace, as the rows write it. Without a failure type
            // stays empty and the comparison below fails.
            type = e.Get()->GetClass()->GetName();
            message = e.Get()->get_Message()->ToUTF8();
        }
        EXPECT_EQ(type, c.type);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The last row fails inside an open Update section, so this also shows that the section
        // was closed.
        EXPECT_FALSE(l->get_Editting());
        EXPECT_EQ(Text(l), "1");
        EXPECT_EQ(events->Count(), 0);
    }
}

TEST_F(BindableListTest, FurtherItemsAsAListAndUniqueItemForms) {
    struct Case {
        const char* name;
        std::initializer_list<int32_t> start;
        void (*change)(IntList*);
        const char* items;
        const char* indexes;  // nullptr: no event
    };
    // An absent list of further items counts as none, so only the single item is added. In the
    // unique forms an item is checked against the list and against those just taken: adding 1 with
    // {1, 2} to a list holding 2 adds a single 1.
    const Case cases[] = {
        {"add with a list",
         {},
         [](IntList* l) {
             l->Add(1, Of({2, 3}));
         },
         "1,2,3",
         "0,1,2"},
        {"add with an absent list", {5}, [](IntList* l) { l->Add(1, static_cast<Ints*>(nullptr)); }, "5,1", "1"},
        {"add unique with more",
         {2},
         [](IntList* l) {
             l->AddUnique(1, {1, 2});
         },
         "2,1",
         "1"},
        {"add unique with a list",
         {2},
         [](IntList* l) {
             l->AddUnique(1, Of({1, 2, 4}));
         },
         "2,1,4",
         "1,2"},
        {"add unique already there", {2, 1}, [](IntList* l) { l->AddUnique(2); }, "2,1", nullptr},
        {"insert unique with more", {1, 2}, [](IntList* l) { l->InsertUnique(1, 8, {9}); }, "1,8,9,2", "1,2"},
        {"insert unique with a list",
         {1, 2},
         [](IntList* l) {
             // Position 1 of 1,2: 8 goes in, 1 is already there, 9 goes in, and the second 8 is a
             // duplicate by then. The result is 1,8,9,2.
             l->InsertUnique(1, 8, Of({1, 9, 8}));
         },
         "1,8,9,2",
         "1,2"},
        {"insert unique nothing new", {1, 2}, [](IntList* l) { l->InsertUnique(0, 2, Of({1})); }, "1,2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events()->Clear();
        auto* l = Make(c.start, true);
        c.change(l);
        EXPECT_EQ(Text(l), c.items);
        if (c.indexes == nullptr) {
            EXPECT_EQ(Events()->Count(), 0);
            continue;
        }
        ASSERT_EQ(Events()->Count(), 1);
        IntArgs* e = (*Events())[0];
        EXPECT_EQ(e->get_Kind(), ListChangedEventKind::Add);
        EXPECT_EQ(Text(e->get_Indexes()), c.indexes);
        // The starting items pass through the same text helper, so both sides are written alike.
        EXPECT_EQ(Text(e->get_OldValue()), Text(Of(c.start)));
    }
}

// A copy from a list or another bindable list never binds to the flag form: the wrong types do not compile.
static_assert(!std::is_constructible_v<IntList, managed::List<float>*>);
// The same trap as with a wrong plain list: a pointer converts to bool implicitly, so the
// constructors have to shut this form out.
static_assert(!std::is_constructible_v<IntList, BindableList<float>*>);
static_assert(!std::is_constructible_v<IntList, int32_t>);
// The second argument is guarded as well: an integer is neither a rule nor a flag, though it would
// convert to bool.
static_assert(!std::is_constructible_v<IntList, Ints*, int32_t>);
static_assert(!std::is_constructible_v<IntList, IntList*, int32_t>);
static_assert(std::is_constructible_v<IntList, bool>);

TEST_F(BindableListTest, EveryConstructorFormKeepsTheItemsAndSettingsItIsGiven) {
    Ints* source = Of({1, 2});
    const BindableRules rule = BindableRules::AllowCallStackChanging;
    struct Case {
        IntList* made;
        std::string items;
        BindableRules rule;
        bool oldValueEnabled;
    };
    // Made with a rule and a flag that differ from the defaults, so the copies in the last two
    // rows can have got them only from here.
    IntList* original = managed::New<IntList>(source, rule, true);
    // An absent plain list gives an empty list with the settings kept, not a failure. In the last
    // row the false concerns the handlers; the old-value flag still comes from original.
    const Case cases[] = {
        {managed::New<IntList>(), "", BindableRules::NotAllowCallStackChanging, false},
        {managed::New<IntList>(rule), "", rule, false},
        {managed::New<IntList>(true), "", BindableRules::NotAllowCallStackChanging, true},
        {managed::New<IntList>(rule, true), "", rule, true},
        {managed::New<IntList>(source), "1,2", BindableRules::NotAllowCallStackChanging, false},
        {managed::New<IntList>(source, rule), "1,2", rule, false},
        {managed::New<IntList>(source, true), "1,2", BindableRules::NotAllowCallStackChanging, true},
        {managed::New<IntList>(source, rule, true), "1,2", rule, true},
        {managed::New<IntList>(static_cast<Ints*>(nullptr), rule, true), "", rule, true},
        {managed::New<IntList>(original), "1,2", rule, true},
        {managed::New<IntList>(original, false), "1,2", rule, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.made), c.items);
        EXPECT_EQ(c.made->get_Rule(), c.rule);
        EXPECT_EQ(c.made->get_OldValueEnabled(), c.oldValueEnabled);
    }
    // The items are copied, never shared with the source.
    source->Add(3);
    // Row 4 was copied from the plain list, row 9 from the observable list made from it; the 3
    // added later reaches neither.
    EXPECT_EQ(Text(cases[4].made), "1,2");
    EXPECT_EQ(Text(cases[9].made), "1,2");
}

// (that) takes over the handlers; (that, false) starts with none.
TEST_F(BindableListTest, CopyConstructorsTakeOverHandlersByDefault) {
    IntList* original = Make({1});
    auto* shared = managed::New<IntList>(original);
    auto* alone = managed::New<IntList>(original, false);
    // The handler was bound on original, yet it hears of a change to the copy.
    shared->Add(2);
    EXPECT_EQ(Events()->Count(), 1);
    // The count stays at 1, as this copy has no handlers.
    alone->Add(2);
    EXPECT_EQ(Events()->Count(), 1);
}

// A copy of no list fails as a null reference in every form, before anything is made of it.
TEST_F(BindableListTest, CopiesOfNoListFail) {
    // All forms that copy another observable list, with the handler and clone flags in different
    // settings. Unlike an absent plain list, an absent observable one has no settings or handlers
    // to take over, so it fails.
    const std::function<void()> copies[] = {
        [] { managed::New<IntList>(static_cast<IntList*>(nullptr)); },
        [] { managed::New<IntList>(static_cast<IntList*>(nullptr), false); },
        [] { managed::New<IntList>(static_cast<IntList*>(nullptr), true, true); },
        [] { managed::New<IntList>(static_cast<IntList*>(nullptr), false, false); },
    };
    for (const auto& copy : copies) {
        System::Exception* e = managed::CatchManaged(copy);
        // Stops the test when a copy did not fail, before the exception's class is read.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetClass()->GetName(), "NullReferenceException");
    }
}

// The events a list makes are of its own closed event class, whatever its items.
TEST_F(BindableListTest, EventsAreOfTheListsClosedEventClass) {
    IntList* ints = Make({1});
    ints->RemoveAt(0);
    ASSERT_EQ(Events()->Count(), 1);
    EXPECT_EQ((*Events())[0]->GetClass(), managed::ClassOf<IntArgs>());
    auto* items = managed::New<BindableList<Item*>>(true);
    ListChangedEventArgs<Item*>* seen = nullptr;
    // The handler captures this address and writes the event through it, so seen must outlive
    // every dispatch; here the one Add happens within the test.
    auto** at = &seen;
    items->Bind(managed::NewDelegate<EventHandler<ListChangedEventArgs<Item*>>>(
        [at](System::Object*, ListChangedEventArgs<Item*>* e) { *at = e; }));
    items->Add(managed::New<Item>());
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->GetClass(), managed::ClassOf<ListChangedEventArgs<Item*>>());
    // The old list of a first Add is empty but present, and the new item's position is 0.
    EXPECT_EQ(seen->get_OldValue()->Count(), 0);
    EXPECT_EQ(seen->get_Index(), 0);
}

TEST_F(BindableListTest, QueriesReturnIndependentCopiesWithoutEvents) {
    auto* l = Make({1, 2, 3, 4});
    auto* even = managed::NewDelegate<Func<int32_t, bool>>([](int32_t v) { return v % 2 == 0; });
    auto* none = managed::NewDelegate<Func<int32_t, bool>>([](int32_t v) { return v > 10; });
    EXPECT_TRUE(l->Contains(even));
    EXPECT_FALSE(l->Contains(none));
    EXPECT_EQ(l->CountBy(even), 2);
    Ints* kept = l->Filter(even);
    EXPECT_EQ(Text(kept), "2,4");
    EXPECT_EQ(Text(l->Reject(even)), "1,3");
    // Gives two lists that run in step: positions 1 and 3 in the first, the items found there, 2
    // and 4, in the second.
    auto* found = l->FindAllIndexAndItem(even);
    EXPECT_EQ(Text(found->get_Item1()), "1,3");
    EXPECT_EQ(Text(found->get_Item2()), "2,4");
    EXPECT_EQ(Text(l->Map(managed::NewDelegate<Func<int32_t, int32_t>>([](int32_t v) { return v * 10; }))),
              "10,20,30,40");
    // Each item gives a list and these are joined in order: 1 and 3 give two copies, 2 and 4 give
    // an empty list and leave no trace.
    EXPECT_EQ(Text(l->FlatMap(managed::NewDelegate<Func<int32_t, Ints*>>([](int32_t v) {
                  return v % 2 ? Of({v, v}) : Of({});
              }))),
              "1,1,3,3");
    // Changing a query's result must not reach the list it came from.
    kept->Add(99);
    EXPECT_EQ(Text(l), "1,2,3,4");

    // Four items copied from position 2 fill places 2 to 5, an exact fit; place 1 keeps its zero.
    auto* array = managed::Array<int32_t>::New(6);
    l->CopyTo(array, 2);
    EXPECT_EQ((*array)[1], 0);
    EXPECT_EQ((*array)[2], 1);
    EXPECT_EQ((*array)[5], 4);
    // -1 starts before the array, and 3 leaves room for only three of the four items.
    for (int32_t at : {-1, 3}) {
        SCOPED_TRACE(at);
        EXPECT_THROW(l->CopyTo(array, at), managed::ManagedException);
    }
    EXPECT_THROW(l->CopyTo(nullptr, 0), managed::ManagedException);
    // None of the queries or copies above, failed ones included, may notify observers.
    EXPECT_EQ(Events()->Count(), 0);
}

}  // namespace
}  // namespace Pinwale
