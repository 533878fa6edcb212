// Event delegates: adding and removing by equality (member callbacks kept by name, raw callbacks,
// null), running a list with one-shot entries, changes during the walk and failing entries, resolution
// by name up the class chain, parameters read at call time with by-reference results kept, the text
// form, and the safe handling of a destroyed target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ManagedText.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/tests/TestScripts.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace eventdelegatetest {
using Callback = EventDelegate::Callback;
using Parameter = EventDelegate::Parameter;
using Calls = std::vector<std::string>;

using managedtest::S;

class EventDelegateTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        go = scene.Make("Target");
        target = go->AddComponent<LiroTestCallbacks>();
        list = managed::New<EventDelegate::List>();
    }
    Callback* Member(void (LiroTestCallbacks::*method)()) { return managed::NewDelegate<Callback>(target, method); }
    EventDelegate* Named(const char* method) { return managed::New<EventDelegate>(target, S(method)); }

    MorvaEngine::GameObject* go = nullptr;
    LiroTestCallbacks* target = nullptr;
    EventDelegate::List* list = nullptr;
};

TEST_F(EventDelegateTest, AddingIsIdempotentAndRemovalGoesByEquality) {
    // A member callback of a live script is kept by name; the same one twice is one entry.
    EventDelegate* first = EventDelegate::Add(list, Member(&LiroTestCallbacks::Ping));
    EXPECT_EQ(EventDelegate::Add(list, Member(&LiroTestCallbacks::Ping)), first);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(first->get_target(), target);
    EXPECT_EQ(first->get_methodName()->ToUTF8(), "Ping");
    // A second callback made to the same method removes the entry.
    EXPECT_TRUE(EventDelegate::Remove(list, Member(&LiroTestCallbacks::Ping)));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(EventDelegate::Remove(list, Member(&LiroTestCallbacks::Ping)));

    // Raw callbacks: two different ones are two entries; as event delegates they are equal, so removing
    // by one takes the first raw entry.
    Calls raw;
    auto* a = managed::NewDelegate<Callback>([&raw] { raw.push_back("a"); });
    auto* b = managed::NewDelegate<Callback>([&raw] { raw.push_back("b"); });
    EventDelegate* ea = EventDelegate::Add(list, a);
    EventDelegate* eb = EventDelegate::Add(list, b);
    EXPECT_NE(ea, eb);
    EXPECT_TRUE(ea->Equals(eb));
    EXPECT_TRUE(EventDelegate::Remove(list, managed::New<EventDelegate>(b)));
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ((*list)[0], eb);
    EXPECT_TRUE(EventDelegate::Remove(list, b));  // the callback itself finds its own entry
    EXPECT_EQ(list->Count(), 0);

    // Null: an empty delegate equals it, a valid one does not; a null callback finds the invalid entry.
    auto* empty = managed::New<EventDelegate>();
    EXPECT_TRUE(empty->Equals(nullptr));
    EXPECT_FALSE(Named("Ping")->Equals(nullptr));
    EventDelegate* none = EventDelegate::Add(list, static_cast<Callback*>(nullptr));
    EXPECT_EQ(EventDelegate::Add(list, static_cast<Callback*>(nullptr)), none);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_FALSE(EventDelegate::IsValid(list));

    // A null list: nothing happens and nothing fails.
    EXPECT_EQ(EventDelegate::Add(nullptr, a), nullptr);
    EXPECT_EQ(EventDelegate::Set(nullptr, a), nullptr);
    EXPECT_FALSE(EventDelegate::Remove(static_cast<EventDelegate::List*>(nullptr), a));
    EXPECT_FALSE(EventDelegate::IsValid(nullptr));
    EventDelegate::Execute(nullptr);

    // Set empties the list; Add of a stored delegate appends an equal copy sharing its records.
    EventDelegate* only = EventDelegate::Set(list, Member(&LiroTestCallbacks::Pong));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ((*list)[0], only);
    EventDelegate* take = Named("Take");
    managed::Array<Parameter*>* records = take->get_parameters();
    ASSERT_EQ(records->Length(), 2);
    EventDelegate::Add(list, take, true);
    ASSERT_EQ(list->Count(), 2);
    EventDelegate* copy = (*list)[1];
    EXPECT_NE(copy, take);
    EXPECT_TRUE(copy->Equals(take));
    EXPECT_TRUE(copy->oneShot);
    EXPECT_EQ(copy->get_parameters()->Get()[0], records->Get()[0]);
}

TEST_F(EventDelegateTest, ExecutingAListRunsEveryEntryOnceAndDropsOneShots) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> entries;  // method, one-shot
        Calls calls;
        Calls left;
    };
    const Case cases[] = {
        {"one-shots removed",
         {{"Ping", true}, {"Pong", false}, {"BaseHit", true}},
         {"Ping", "Pong", "BaseHit"},
         {"Pong"}},
        {"an entry removing itself: the next moves up and still runs",
         {{"RemoveSelf", false}, {"Ping", false}, {"Pong", false}},
         {"RemoveSelf", "Ping", "Pong"},
         {"Ping", "Pong"}},
        {"a failing entry is reported, the rest runs",
         {{"Fail", false}, {"Ping", false}},
         {"Fail", "Ping"},
         {"Fail", "Ping"}},
    };
    for (const Case& c : cases) {
        list->Clear();
        target->calls.clear();
        target->list = list;
        for (const auto& [method, oneShot] : c.entries) {
            EventDelegate* del = Named(method);
            del->oneShot = oneShot;
            list->Add(del);
        }
        EventDelegate::Execute(list);
        EXPECT_EQ(target->calls, c.calls) << c.what;
        Calls left;
        for (EventDelegate* del : *list) left.push_back(del->get_methodName()->ToUTF8());
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST_F(EventDelegateTest, MethodsResolveByNameUpTheClassChain) {
    struct Case {
        const char* method;
        bool executed;
        Calls calls;
    };
    const Case cases[] = {
        {"Ping", true, {"Ping"}},
        {"BaseHit", true, {"BaseHit"}},     // declared by the base class
        {"Shared", true, {"Base.Shared"}},  // several of the name here: the base's single one
        {"Twice", false, {}},               // several, and none in the base
        {"Answer", false, {}},              // returns a value
        {"Missing", false, {}},
    };
    for (const Case& c : cases) {
        target->calls.clear();
        EventDelegate* del = Named(c.method);
        EXPECT_TRUE(del->get_isValid()) << c.method;  // validity tests only target and name
        EXPECT_EQ(del->Execute(), c.executed) << c.method;
        EXPECT_EQ(target->calls, c.calls) << c.method;
    }

    // A new target or name drops what was resolved.
    auto* other = scene.Make("Other")->AddComponent<LiroTestCallbacks>();
    EventDelegate* del = Named("Ping");
    del->Execute();
    del->set_target(other);
    EXPECT_TRUE(del->Execute());
    EXPECT_EQ(other->calls, Calls{"Ping"});
    del->set_methodName(S("Pong"));
    del->Execute();
    EXPECT_EQ(other->calls, (Calls{"Ping", "Pong"}));
}

TEST_F(EventDelegateTest, ADisabledTargetIsCalledADestroyedOneIsNot) {
    EventDelegate* del = Named("Ping");
    target->set_enabled(false);
    EXPECT_FALSE(del->get_isEnabled());
    EXPECT_TRUE(del->Execute());
    EXPECT_EQ(target->calls, Calls{"Ping"});

    // Resolved while alive, then destroyed: the kept callable is not run on the dead component.
    auto* doomed = scene.Make("Doomed")->AddComponent<LiroTestCallbacks>();
    auto* withArgs = managed::New<EventDelegate>(doomed, S("Take"));
    withArgs->get_parameters()->Get()[0]->set_value(managed::Box(int32_t{1}));
    EventDelegate* ping = managed::New<EventDelegate>(doomed, S("Ping"));
    EXPECT_TRUE(ping->Execute());
    list->Add(ping);
    list->Add(withArgs);
    list->Add(Named("Pong"));
    MorvaEngine::Object::DestroyImmediate(doomed);
    doomed->calls.clear();
    EXPECT_FALSE(ping->Execute());
    EXPECT_FALSE(withArgs->Execute());
    EXPECT_FALSE(ping->get_isValid());
    EXPECT_FALSE(ping->get_isEnabled());
    EventDelegate::Execute(list);
    EXPECT_TRUE(doomed->calls.empty());
    EXPECT_EQ(target->calls, (Calls{"Ping", "Pong"}));  // the walk went on

    // A callback of a method not registered is kept raw; bound to a destroyed object it is not called.
    auto* gone = scene.Make("Gone")->AddComponent<LiroTestCallbacks>();
    auto* raw = managed::New<EventDelegate>(managed::NewDelegate<Callback>(gone, &LiroTestCallbacks::Unlisted));
    EXPECT_EQ(raw->get_target(), nullptr);
    EXPECT_TRUE(raw->Execute());
    MorvaEngine::Object::DestroyImmediate(gone);
    EXPECT_FALSE(raw->Execute());
    EXPECT_EQ(gone->calls, Calls{"Unlisted"});
}

TEST_F(EventDelegateTest, ParametersAreReadAtCallTimeAndByReferenceResultsKept) {
    target->count = 3;
    target->label = S("three");
    target->set_score(9);
    struct Case {
        const char* what;
        const char* method;
        std::vector<Parameter*> records;
        const char* call;  // null: not called
    };
    auto* fromField = managed::New<Parameter>(target, S("count"));
    auto* fromLabel = managed::New<Parameter>(target, S("label"));
    auto* fromProperty = managed::New<Parameter>(target, S("score"));
    auto* fixedNumber = managed::New<Parameter>(managed::Box(int32_t{7}));
    auto* missingMember = managed::New<Parameter>(go, S("nothing"));
    auto* nothing = managed::New<Parameter>();
    auto* wrongType = managed::New<Parameter>(S("x"));
    const Case cases[] = {
        {"a field and a field", "Take", {fromField, fromLabel}, "Take 3 three"},
        {"a property and a fixed value", "Take", {fromProperty, managed::New<Parameter>(S("v"))}, "Take 9 v"},
        {"a fixed value", "Take", {fixedNumber, fromLabel}, "Take 7 three"},
        {"a missing member passes the object", "TakeObject", {missingMember}, "TakeObject Target"},
        {"no object and no value pass null", "TakeObject", {nothing}, "TakeObject null"},
        {"an argument that does not fit: no call", "Take", {wrongType, fromLabel}, nullptr},
    };
    for (const Case& c : cases) {
        target->calls.clear();
        EventDelegate* del = Named(c.method);
        managed::Array<Parameter*>* records = del->get_parameters();
        ASSERT_EQ(records->Length(), static_cast<int32_t>(c.records.size())) << c.what;
        for (size_t i = 0; i < c.records.size(); ++i) records->Get()[i] = c.records[i];
        EXPECT_TRUE(del->Execute()) << c.what;  // a mismatch is reported, and still counts as run
        EXPECT_EQ(target->calls, c.call ? Calls{c.call} : Calls{}) << c.what;
    }
    // The method's parameter types were set on fresh records.
    managed::Array<Parameter*>* fresh = Named("Take")->get_parameters();
    EXPECT_EQ(fresh->Get()[0]->expectedType, managed::ClassOf<int32_t>());
    EXPECT_EQ(fresh->Get()[1]->expectedType, managed::ClassOf<System::String>());
    EXPECT_EQ(nothing->get_type()->GetFullName(), "System.Void");

    // A by-reference parameter's result becomes the record's value.
    EventDelegate* bump = Named("Bump");
    Parameter* n = bump->get_parameters()->Get()[0];
    n->set_value(managed::Box(int32_t{5}));
    bump->Execute();
    bump->Execute();
    EXPECT_EQ(managed::Unbox<int32_t>(n->get_value()), 25);
}

TEST_F(EventDelegateTest, TextFormAndHash) {
    EXPECT_EQ(Named("Ping")->ToString()->ToUTF8(), "LiroTestCallbacks/Ping");  // the namespace left out
    EXPECT_EQ(Named("")->ToString()->ToUTF8(), "LiroTestCallbacks/[delegate]");
    EXPECT_EQ(managed::New<EventDelegate>(managed::NewDelegate<Callback>([] {}))->ToString()->ToUTF8(), "[delegate]");
    EXPECT_EQ(managed::New<EventDelegate>()->ToString(), nullptr);
    EXPECT_EQ(Named("Ping")->GetHashCode(), managed::New<EventDelegate>()->GetHashCode());
    EXPECT_EQ(Named("Ping")->GetHashCode(), MORVA_LITERAL("EventDelegate")->GetHashCode());
}

}  // namespace eventdelegatetest
