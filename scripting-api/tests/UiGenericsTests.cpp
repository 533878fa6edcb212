/*
 * Exercises the UI layer's object pool, indexed set and property setter through their public
 * calls, on managed lists and strings as well as plain values. The tests call EnsureScriptingWorld
 * before they create a managed object. Pool misuse is observed through the log: LogCapture
 * redirects messages into g_messages while it is in scope, and the test compares the collected
 * text. Set tests read the contents through Order, which also checks the recorded position of each
 * element it visits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "scripting-api/ui/IndexedSet.h"
#include "scripting-api/ui/ObjectPool.h"
#include "scripting-api/ui/SetPropertyUtility.h"

namespace UiGenericsTests {
using managed::List;
using MorvaEngine::Events::MorvaAction;

// Lives at namespace scope because the log callback captures nothing and so can only reach static
// storage.
std::vector<std::string> g_messages;

// Collects what reaches the log reporter, and keeps it off the console.
class LogCapture {
  public:
    // Clearing first keeps messages from an earlier capture out of the count. Use one capture at a
    // time: a nested one would empty the shared list, and its destructor would remove the outer
    // one's callbacks.
    LogCapture() {
        g_messages.clear();
        SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string*, int*,
                                 uint32_t, int) { g_messages.push_back(message); });
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so later
    // tests don't log into g_messages.
    ~LogCapture() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
    }
};

using IntList = List<int32_t>;
using Pool = MorvaEngine::UI::ObjectPool<IntList*>;

// Follows one list through get, release and get again. The 7 added in between has to be gone after
// the release, and the second Get has to return the same pointer, so countAll stays 1.
TEST(ObjectPoolTest, CreatesLazilyAndReusesReleasedElementsWithItsActions) {
    scriptingtest::EnsureScriptingWorld();
    int gets = 0;
    auto* pool = managed::New<Pool>(managed::NewDelegate<MorvaAction<IntList*>>([&gets](IntList*) { ++gets; }),
                                    managed::NewDelegate<MorvaAction<IntList*>>([](IntList* l) { l->Clear(); }));
    IntList* first = pool->Get();
    EXPECT_EQ(pool->get_countAll(), 1);
    EXPECT_EQ(pool->get_countActive(), 1);
    EXPECT_EQ(pool->get_countInactive(), 0);
    first->Add(7);
    pool->Release(first);
    EXPECT_EQ(pool->get_countActive(), 0);
    EXPECT_EQ(pool->get_countInactive(), 1);
    EXPECT_EQ(first->Count(), 0);  // the release action ran
    EXPECT_EQ(pool->Get(), first);
    EXPECT_EQ(pool->get_countAll(), 1);
    // The get action runs for a newly created element as well as for a reused one, hence 2 for one
    // of each.
    EXPECT_EQ(gets, 2);
    // Without actions.
    auto* plain = managed::New<Pool>(nullptr, nullptr);
    // Both lists are held at once, so the second Get has nothing to reuse and must create another.
    IntList* a = plain->Get();
    IntList* b = plain->Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(plain->get_countAll(), 2);
}

TEST(ObjectPoolTest, ADoubleReleaseIsReportedAndRefused) {
    scriptingtest::EnsureScriptingWorld();
    LogCapture capture;
    int releases = 0;
    auto* pool =
        managed::New<Pool>(nullptr, managed::NewDelegate<MorvaAction<IntList*>>([&](IntList*) { ++releases; }));
    IntList* a = pool->Get();
    IntList* b = pool->Get();
    pool->Release(a);
    pool->Release(a);  // at the top of the stack
    pool->Release(b);
    pool->Release(a);  // deeper in the stack
    // Of the four releases, the second and the fourth are refused, and each refusal logs this
    // message once.
    EXPECT_EQ(g_messages, (std::vector<std::string>(2,
                                                    "Internal error. Trying to destroy object that is already "
                                                    "released to pool.")));
    // The release action runs for accepted releases only. Running it on a refused one would reset
    // an element twice.
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(pool->get_countInactive(), 2);
    // Each element is handed out once.
    IntList* x = pool->Get();
    // Had a been stacked twice, two callers could end up sharing one list.
    IntList* y = pool->Get();
    EXPECT_NE(x, y);
    EXPECT_EQ(pool->get_countAll(), 2);
    EXPECT_EQ(pool->get_countActive(), 2);
}

using Set = MorvaEngine::UI::Collections::IndexedSet<System::String*>;

// Joins the elements in position order and checks that IndexOf agrees with each position. A call
// after a change therefore tests both the order and the bookkeeping behind it.
std::string Order(Set* set) {
    std::string out;
    for (int32_t i = 0; i < set->Count(); ++i) {
        System::String* s = set->get_Item(i);
        out += s->ToUTF8();
        EXPECT_EQ(set->IndexOf(s), i) << "recorded position of " << s->ToUTF8();
    }
    return out;
}

// Removing a from "abc" moves the last element, c, into position 0 and gives "cb", so no other
// element shifts. Order is not preserved by removal.
TEST(IndexedSetTest, RemovalMovesTheLastElementAndPositionsStayRecorded) {
    scriptingtest::EnsureScriptingWorld();
    auto* set = managed::New<Set>();
    System::String* a = System::String::New("a");
    System::String* b = System::String::New("b");
    System::String* c = System::String::New("c");
    System::String* d = System::String::New("d");
    set->Add(a);
    set->Add(b);
    set->Add(c);
    set->Add(a);  // present: nothing changes
    EXPECT_EQ(Order(set), "abc");
    EXPECT_TRUE(set->Remove(a));
    EXPECT_EQ(Order(set), "cb");
    EXPECT_FALSE(set->Remove(a));
    EXPECT_FALSE(set->Contains(a));
    EXPECT_EQ(set->IndexOf(a), -1);
    EXPECT_TRUE(set->Remove(b));  // the last position
    EXPECT_EQ(Order(set), "c");
    set->Add(a);
    set->Add(d);
    set->set_Item(0, b);  // c leaves, b takes its place
    EXPECT_EQ(Order(set), "bad");
    EXPECT_FALSE(set->Contains(c));
    // Swapping the arguments sorts in descending order, "bad" to "dba". Order then confirms that
    // the recorded positions were renewed after the sort.
    set->Sort([](System::String* x, System::String* y) { return managed::CompareStringsOrdinal(y, x); });
    EXPECT_EQ(Order(set), "dba");
    // Four slots with a start offset of 1 leave slot 0 out, and the three elements fill slots 1 to
    // 3.
    auto* copy = managed::Array<System::String*>::New(4);
    set->CopyTo(copy, 1);
    EXPECT_EQ(copy->Get()[1], d);
    EXPECT_EQ(copy->Get()[3], a);
    set->RemoveAll([](System::String*) { return true; });
    EXPECT_EQ(set->Count(), 0);
    // The dictionary has to empty along with the elements, or stale positions would stay recorded.
    EXPECT_EQ(set->m_Dictionary->Count(), 0);
    EXPECT_FALSE(set->get_IsReadOnly());
}

// Removing x1 brings x3 to position 0, which must be tested before moving on. It goes too and k2
// takes its place, k1 stays, and x2 is removed from the end, which leaves "k2k1".
TEST(IndexedSetTest, RemoveAllTestsTheMovedElementAgainAndInsertionIsRefused) {
    scriptingtest::EnsureScriptingWorld();
    auto* set = managed::New<Set>();
    for (const char* s : {"x1", "k1", "x2", "k2", "x3"}) set->Add(System::String::New(s));
    set->RemoveAll([](System::String* s) { return s->ToUTF8()[0] == 'x'; });
    EXPECT_EQ(Order(set), "k2k1");
    System::Exception* ex = managed::CatchManaged([&] { set->Insert(0, System::String::New("y")); });
    // Has to be an ASSERT because ex is dereferenced next.
    ASSERT_NE(dynamic_cast<System::NotSupportedException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(),
              "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    EXPECT_NE(dynamic_cast<System::NotImplementedException*>(managed::CatchManaged([&] { set->GetEnumerator(); })),
              nullptr);
    set->Clear();
    EXPECT_EQ(set->Count(), 0);
    EXPECT_FALSE(set->Contains(System::String::New("k1")));
}

// The setters return true only when they store a different value, so a caller can use the result
// to decide whether anything needs refreshing.
TEST(SetPropertyUtilityTest, StoresOnlyRealChangesByTheTypesOwnEquality) {
    scriptingtest::EnsureScriptingWorld();
    using MorvaEngine::UI::SetPropertyUtility;
    System::String* current = nullptr;
    EXPECT_FALSE(SetPropertyUtility::SetClass(current, static_cast<System::String*>(nullptr)));
    EXPECT_TRUE(SetPropertyUtility::SetClass(current, System::String::New("a")));
    // Kept to show that assigning an equal but separate string leaves the stored reference alone.
    System::String* first = current;
    EXPECT_FALSE(SetPropertyUtility::SetClass(current, System::String::New("a")));  // equal text
    EXPECT_EQ(current, first);
    EXPECT_TRUE(SetPropertyUtility::SetClass(current, static_cast<System::String*>(nullptr)));
    EXPECT_EQ(current, nullptr);

    float amount = 0.5f;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(amount, 0.5f));
    // A plain != would report NaN as changed on each assignment. The setter must report it once,
    // on the step from 0.5 to NaN.
    EXPECT_TRUE(SetPropertyUtility::SetStruct(amount, NAN));
    EXPECT_FALSE(SetPropertyUtility::SetStruct(amount, NAN));  // NaN equals NaN, as on the box
    bool flag = false;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(flag, false));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(flag, true));
    MorvaEngine::Vector2 size{1, 2};
    EXPECT_FALSE(SetPropertyUtility::SetStruct(size, MorvaEngine::Vector2{1, 2}));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(size, MorvaEngine::Vector2{1, 3}));
    EXPECT_EQ(size.y, 3.0f);
}

}  // namespace UiGenericsTests
