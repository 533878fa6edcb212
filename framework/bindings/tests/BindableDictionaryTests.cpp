/*
 * Drives the observable dictionary through its public calls and compares the entries, the raised
 * events and the failure messages with fixed text. Make fills a dictionary, then binds a handler
 * that appends each event to a list the fixture owns, and the tests read events back by their
 * position in that list. A stray or absent event therefore shifts every later position in the same
 * test. Maps are written out in enumeration order, so the expected strings also fix which slot an
 * entry takes. Helpers turn a managed failure into its message, so success and failure can be
 * compared the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "framework/bindings/BindableDictionary.h"
#include "framework/bindings/BindingsRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

using Dict = BindableDictionary<int32_t, int32_t>;
using MapArgs = DictionaryChangedEventArgs<int32_t, int32_t>;
using Map = managed::Dictionary<int32_t, int32_t>;

std::string MapText(managed::List<int32_t>* v) {
    std::string s;
    for (int32_t i = 0; i < v->Count(); ++i) s += (i ? "," : "") + std::to_string((*v)[i]);
    return s;
}
// Keeps the map's own enumeration order and does not sort. The separator test can look at s
// because an entry adds at least its "=", so s is empty only before the first one.
std::string MapText(Map* m) {
    std::string s;
    for (auto& e : *m) s += (s.empty() ? "" : ",") + std::to_string(e.key) + "=" + std::to_string(e.value);
    return s;
}
// Entries go in as written, and expected strings depend on that: 3 then 1 reads back as
// "3=30,1=10".
Map* MapOf(std::initializer_list<std::pair<int32_t, int32_t>> v) {
    auto* m = managed::New<Map>();
    for (auto& p : v) m->Add(p.first, p.second);
    return m;
}
// Catches managed failures only; any other C++ exception passes on to the test framework. The
// fixed text for success lets one comparison also show that nothing was thrown.
template <class F>
std::string MapMessageOf(F&& fn) {
    try {
        fn();
    } catch (const managed::ManagedException& e) {
        return e.Get()->get_Message()->ToUTF8();
    }
    return "(no failure)";
}

class BindableDictionaryTest : public testing::Test {
  protected:
    // gtest makes a new fixture object for each test, so a test starts with no events from
    // another.
    void SetUp() override { events_.Reset(managed::New<managed::List<MapArgs*>>()); }
    // The entries go in through the constructor, before the handler is bound, so event 0 is the
    // first change made by the test itself. Dictionaries made in the same test report to the same
    // list.
    Dict* Make(std::initializer_list<std::pair<int32_t, int32_t>> v, bool oldValueEnabled = false) {
        auto* d = managed::New<Dict>(MapOf(v), BindableRules::NotAllowCallStackChanging, oldValueEnabled);
        auto* events = events_.Get();
        d->Bind(managed::NewDelegate<EventHandler<MapArgs>>([events](System::Object*, MapArgs* e) { events->Add(e); }));
        return d;
    }
    managed::List<MapArgs*>* Events() { return events_.Get(); }
    managed::Handle<managed::List<MapArgs*>> events_;
};

TEST_F(BindableDictionaryTest, ChangesReportKindKeysAndOldEntries) {
    auto* d = Make({{1, 10}}, true);
    // One bulk add gives one event naming both new keys, and its old map is the state before the
    // call, with key 1 alone.
    d->Add(MapOf({{2, 20}, {3, 30}}));
    // ASSERT leaves the test here when the count is wrong, before the event at 0 is read.
    ASSERT_EQ(Events()->Count(), 1);
    EXPECT_EQ(MapText((*Events())[0]->get_Keys()), "2,3");
    EXPECT_EQ(MapText((*Events())[0]->get_OldValue()), "1=10");
    // A bulk add of nothing raises no event.
    d->Add(MapOf({}));
    EXPECT_EQ(Events()->Count(), 1);
    // Key 2 is named twice and 9 is absent. The call still succeeds, and the event names 2 once
    // and leaves 9 out.
    EXPECT_TRUE(d->Remove(2, {2, 9}));
    EXPECT_EQ(MapText((*Events())[1]->get_Keys()), "2");
    EXPECT_FALSE(d->Remove(9));
    // Setting an absent key is reported as an add, whereas Update of an absent key fails.
    d->set_Item(7, 70);
    EXPECT_EQ((*Events())[2]->get_Kind(), DictionaryChangedEventKind::Add);
    EXPECT_EQ(MapMessageOf([&] { d->Update(99, 1); }), "The given key was not present.");
    // The policy gets two values and says whether the difference counts as a change. From here on,
    // storing an equal value raises nothing, so writing 10 over 10 leaves the event count at 3.
    d->SetChangesPolicy(
        managed::NewDelegate<Func<int32_t, int32_t, bool>>([](int32_t a, int32_t b) { return a != b; }));
    d->Update(1, 10);
    EXPECT_EQ(Events()->Count(), 3);
    // The first delegate picks entries by key, the second maps their values. Key 3 is skipped, 1
    // goes from 10 to 11, and 7 keeps 70, which the policy does not count, so the event names key
    // 1 only.
    d->UpdateAll(managed::NewDelegate<Func<int32_t, int32_t, bool>>([](int32_t k, int32_t) { return k != 3; }),
                 managed::NewDelegate<Func<int32_t, int32_t>>([](int32_t v) { return v == 10 ? 11 : v; }));
    EXPECT_EQ(MapText((*Events())[3]->get_Keys()), "1");
    d->ForceUpdate();
    // A forced event names no keys, and its count is -1 rather than 0.
    EXPECT_EQ((*Events())[4]->get_Count(), -1);
    d->Clear();
    EXPECT_EQ(MapText((*Events())[5]->get_Keys()), "1,7,3");  // 7 took the slot 2 left
    // Clearing an empty dictionary raises no event, so the count stays at 6.
    d->Clear();
    EXPECT_EQ(Events()->Count(), 6);
}

TEST_F(BindableDictionaryTest, PartialBulkAddStillReportsWhatWasAdded) {
    auto* d = Make({{3, 30}});
    // Key 1 is stored, then key 3 fails because it is already there, and 4 is not reached. The
    // failure must not swallow the event for key 1, or observers would miss an entry that is now
    // present.
    EXPECT_THROW(d->Add(MapOf({{1, 10}, {3, 31}, {4, 40}})), managed::ManagedException);
    auto* all = managed::NewDelegate<Func<int32_t, int32_t, bool>>([](int32_t, int32_t) { return true; });
    EXPECT_EQ(MapText(d->Filter(all)), "3=30,1=10");
    ASSERT_EQ(Events()->Count(), 1);
    EXPECT_EQ(MapText((*Events())[0]->get_Keys()), "1");
}

TEST_F(BindableDictionaryTest, EditSectionsKeepTheirGuard) {
    auto* d = Make({{1, 10}});
    // The updater runs while the Update section is open, so its Add is refused with that section's
    // name, and the failure travels out through Update.
    EXPECT_EQ(MapMessageOf([&] {
                  d->Update(1, managed::NewDelegate<Func<int32_t, int32_t>>([d](int32_t v) {
                                d->Add(2, 20);
                                return v;
                            }));
              }),
              "Still Editting. type: Update");
    // The section must end on the failure path too; a flag left set would refuse every later
    // change.
    EXPECT_FALSE(d->get_Editting());
    // An edit inside an updater is refused too, so the outer section stays guarded to its end.
    EXPECT_EQ(MapMessageOf([&] {
                  d->Update(1, managed::NewDelegate<Func<int32_t, int32_t>>([d](int32_t v) {
                                d->Edit(MapOf({{5, 50}}));
                                return v;
                            }));
              }),
              "Still Editting. type: Update");
    EXPECT_FALSE(d->get_Editting());
    // Both updates failed before a value was stored, so observers heard nothing.
    EXPECT_EQ(Events()->Count(), 0);
    EXPECT_EQ(MapMessageOf([&] { d->Edit(managed::NewDelegate<Func<Map*, Map*>>([](Map*) { return nullptr; })); }),
              "return value of editor");
    // Edit replaces the whole content: key 1 goes, 5 and 6 remain, and this is the first event of
    // the test.
    d->Edit(MapOf({{5, 50}, {6, 60}}));
    EXPECT_EQ(d->get_Count(), 2);
    ASSERT_EQ(Events()->Count(), 1);
    EXPECT_EQ((*Events())[0]->get_Kind(), DictionaryChangedEventKind::Edit);
    // This dictionary was made without old values, so asking the event for them fails and names
    // the setting instead of giving null.
    EXPECT_EQ(MapMessageOf([&] { (*Events())[0]->get_OldValue(); }),
              "Missing OldValue. Did you set BindableDictionary`1 OldValueEnabled to true?");
}

TEST_F(BindableDictionaryTest, ChangesFromItsOwnHandlerFollowTheRule) {
    const BindableRules rules[] = {BindableRules::NotAllowCallStackChanging, BindableRules::AllowCallStackChanging,
                                   BindableRules::ThroughCallStackChanging};
    // The handler runs once when its own Add is refused, twice when the nested Add dispatches
    // again, and once when the nested Add is stored without a dispatch.
    const int32_t expectedEvents[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        auto* d = managed::New<Dict>(rules[i]);
        auto* count = managed::New<managed::List<int32_t>>();
        d->Bind(managed::NewDelegate<EventHandler<MapArgs>>([d, count](System::Object*, MapArgs*) {
            count->Add(1);
            // The key check ends the recursion: on the nested run key 2 is already present.
            if (!d->ContainsKey(2)) d->Add(2, 20);
        }));
        std::string message = MapMessageOf([&] { d->Add(1, 10); });
        EXPECT_EQ(message, i == 0 ? "A value cannot be changed while dispatching data." : "(no failure)");
        // Only the refusing rule leaves key 2 out; under the rule that suppresses the nested event
        // the entry is still stored.
        EXPECT_EQ(d->ContainsKey(2), i != 0);
        EXPECT_EQ(count->Count(), expectedEvents[i]);
    }
}

TEST_F(BindableDictionaryTest, InPlaceUpdaterAndEditor) {
    using ValueAct = Action<int32_t>;
    using MapAct = Action<Map*>;
    // One row per change on a dictionary holding 1=10 and 2=20; kind is read only when an event is
    // expected.
    struct Case {
        const char* name;
        bool policy;  // counts only a changed value
        void (*change)(Dict*);
        const char* entries;
        const char* failure;  // nullptr: none
        DictionaryChangedEventKind kind;
        const char* keys;  // nullptr: no event
    };
    const Case cases[] = {
        {"update in place", false, [](Dict* d) { d->Update(1, managed::NewDelegate<ValueAct>([](int32_t) {})); },
         "1=10,2=20", nullptr, DictionaryChangedEventKind::Update, "1"},
        {"unchanged value under a policy",
         true,
         [](Dict* d) { d->Update(1, managed::NewDelegate<ValueAct>([](int32_t) {})); },
         "1=10,2=20",
         nullptr,
         {},
         nullptr},
        {"absent in-place updater",
         false,
         [](Dict* d) { d->Update(1, static_cast<ValueAct*>(nullptr)); },
         "1=10,2=20",
         "Object reference",
         {},
         nullptr},
        {"missing key",
         false,
         [](Dict* d) { d->Update(7, managed::NewDelegate<ValueAct>([](int32_t) {})); },
         "1=10,2=20",
         "The given key was not present.",
         {},
         nullptr},
        {"change from the updater",
         false,
         [](Dict* d) { d->Update(1, managed::NewDelegate<ValueAct>([d](int32_t) { d->Add(3, 30); })); },
         "1=10,2=20",
         "Still Editting. type: Update",
         {},
         nullptr},
        {"edit in place", false,
         [](Dict* d) {
             d->Edit(managed::NewDelegate<MapAct>([](Map* m) {
                 m->Remove(1);
                 m->Add(5, 50);
             }));
         },
         "5=50,2=20", nullptr, DictionaryChangedEventKind::Edit, ""},  // the freed slot is reused
        {"absent in-place editor",
         false,
         [](Dict* d) { d->Edit(static_cast<MapAct*>(nullptr)); },
         "1=10,2=20",
         "editor",
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share the fixture's event list, so it is emptied to make each row's event
        // number 0.
        Events()->Clear();
        auto* d = Make({{1, 10}, {2, 20}}, true);
        if (c.policy) {
            d->SetChangesPolicy(
                managed::NewDelegate<Func<int32_t, int32_t, bool>>([](int32_t a, int32_t b) { return a != b; }));
        }
        std::string failure = MapMessageOf([&] { c.change(d); });
        if (c.failure == nullptr) {
            EXPECT_EQ(failure, "(no failure)");
        } else {
            // Searched as a part of the message, since a row may give only its beginning, such as
            // "Object reference".
            EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        }
        EXPECT_FALSE(d->get_Editting());
        std::string entries;
        for (auto& e : *d)
            entries += (entries.empty() ? "" : ",") + std::to_string(e.key) + "=" + std::to_string(e.value);
        EXPECT_EQ(entries, c.entries);
        if (c.keys == nullptr) {
            EXPECT_EQ(Events()->Count(), 0);
            continue;
        }
        ASSERT_EQ(Events()->Count(), 1);
        MapArgs* e = (*Events())[0];
        EXPECT_EQ(e->get_Kind(), c.kind);
        EXPECT_EQ(MapText(e->get_Keys()), c.keys);
        // Even the editor that changes the map in place leaves the event's old map with both
        // starting entries.
        EXPECT_EQ(MapText(e->get_OldValue()), "1=10,2=20");
    }
}

// A copy from a map or another dictionary never binds to the flag form: the wrong types do not compile.
static_assert(!std::is_constructible_v<Dict, managed::Dictionary<int32_t, float>*>);
// A pointer converts to bool implicitly in C++, so without a constraint a dictionary of the wrong
// value type would compile and merely set the flag.
static_assert(!std::is_constructible_v<Dict, BindableDictionary<int32_t, float>*>);
// An integer also converts to bool implicitly, so 0 or 1 could pass for the flag; only a real bool
// is accepted.
static_assert(!std::is_constructible_v<Dict, int32_t>);
static_assert(!std::is_constructible_v<Dict, Map*, int32_t>);
static_assert(std::is_constructible_v<Dict, bool>);

TEST_F(BindableDictionaryTest, EveryConstructorFormKeepsTheEntriesAndSettingsItIsGiven) {
    Map* source = MapOf({{1, 10}, {2, 20}});
    const BindableRules rule = BindableRules::AllowCallStackChanging;
    struct Case {
        Dict* made;
        int32_t count;
        BindableRules rule;
        bool oldValueEnabled;
    };
    // Its rule and flag both differ from the defaults, so a copy that shows them must have taken
    // them from here.
    Dict* original = managed::New<Dict>(source, rule, true);
    // In the last row the false is not the old-value flag: the copy still has that flag on, taken
    // from original.
    const Case cases[] = {
        {managed::New<Dict>(), 0, BindableRules::NotAllowCallStackChanging, false},
        {managed::New<Dict>(source), 2, BindableRules::NotAllowCallStackChanging, false},
        {managed::New<Dict>(rule), 0, rule, false},
        {managed::New<Dict>(true), 0, BindableRules::NotAllowCallStackChanging, true},
        {managed::New<Dict>(source, rule), 2, rule, false},
        {managed::New<Dict>(source, true), 2, BindableRules::NotAllowCallStackChanging, true},
        {managed::New<Dict>(source, rule, true), 2, rule, true},
        {managed::New<Dict>(original), 2, rule, true},
        {managed::New<Dict>(original, false), 2, rule, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.made->get_Count(), c.count);
        EXPECT_EQ(c.made->get_Rule(), c.rule);
        EXPECT_EQ(c.made->get_OldValueEnabled(), c.oldValueEnabled);
        if (c.count == 2) {
            EXPECT_EQ(c.made->get_Item(2), 20);
        }
    }
    // The entries are copied, never shared with the source.
    source->set_Item(3, 30);
    // Row 1 was copied from the map and row 7 from another dictionary; neither sees key 3, added
    // to the map afterwards.
    EXPECT_EQ(cases[1].made->get_Count(), 2);
    EXPECT_EQ(cases[7].made->get_Count(), 2);
}

}  // namespace
}  // namespace Pinwale
