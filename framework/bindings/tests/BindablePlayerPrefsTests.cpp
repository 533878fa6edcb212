/*
 * Exercises the static preferences facade against a real store file, checking which writes and
 * deletions raise an event, what each event carries, and which calls are refused. Each test starts
 * on its own temporary file with one recording handler bound, which turns events into text lines
 * that the test compares as a whole list. Reads through `Store` go past the facade, so they show
 * what was really written when an event was missing or a call failed. Because the facade is
 * static, its state is reset both before and after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/bindings/BindablePlayerPrefs.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

using Store = MorvaEngine::PlayerPrefs;
using PrefsArgs = PlayerPrefsChangedEventArgs;

using managedtest::S;
using managedtest::U;

// One line per event: "Update k int 0->5", "Delete k string a->", "DeletedAll <null> void".
std::string Describe(System::Object* sender, PrefsArgs* e) {
    // Both tables are indexed by the raw enum value, so their order has to match the enumerators.
    // Index 0 of `types` is the untyped case, which prints as "void" and gets no old and new
    // values.
    static const char* kinds[] = {"Update", "Delete", "DeletedAll"};
    static const char* types[] = {"void", "int", "float", "string"};
    std::string line = std::string(kinds[static_cast<int>(e->get_Kind())]) + " " + U(e->get_Key()) + " " +
                       types[static_cast<int>(e->get_ValueType())];
    switch (e->get_ValueType()) {
        case PlayerPrefsValueType::IntValue:
            line += " " + std::to_string(e->get_OldIntValue()) + "->" + std::to_string(e->get_NewIntValue());
            break;
        case PlayerPrefsValueType::FloatValue: {
            char text[64];
            // %g keeps six significant digits and drops trailing zeros, so 0.4f, which is not
            // exactly 0.4 once widened to double, still prints as "0.4".
            std::snprintf(text, sizeof text, " %g->%g", e->get_OldFloatValue(), e->get_NewFloatValue());
            line += text;
            break;
        }
        case PlayerPrefsValueType::StringValue:
            line += " " + U(e->get_OldStringValue()) + "->" + U(e->get_NewStringValue());
            break;
        case PlayerPrefsValueType::Undefined:
            break;
    }
    (void)sender;
    return line;
}

class BindablePlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MorvaEngine::RegisterAllInternalCalls();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/pinwale-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The path is set before the facade is reset and used, so that the test's writes land in
        // this test's own directory.
        ios::SetStandardUserDefaultsPath(dir_ + "/UserDefaults.prefs");
        BindablePlayerPrefs::ResetForTests();
        // The list is static and outlives the fixture object, so lines from an earlier test must
        // be dropped here.
        events = &s_events;
        events->clear();
        senders.clear();
        // The delegate captures the fixture's `this`. It may stay bound only while the fixture
        // exists, which is why TearDown resets the facade.
        recorder = managed::NewDelegate<BindablePlayerPrefs::Handler>([this](System::Object* sender, PrefsArgs* e) {
            s_events.push_back(Describe(sender, e));
            senders.push_back(sender);
        });
        BindablePlayerPrefs::Bind(recorder);
    }
    void TearDown() override {
        BindablePlayerPrefs::ResetForTests();
        // The file goes first, because rmdir removes only an empty directory.
        std::remove((dir_ + "/UserDefaults.prefs").c_str());
        ::rmdir(dir_.c_str());
    }
    static std::string Failure(std::function<void()> f) {
        // A null result means that nothing was thrown. It becomes "none", so a test can tell
        // success from every "Class: message" text.
        System::Exception* error = managed::CatchManaged(f);
        if (error == nullptr) return "none";
        return managed::GetObjectClass(error)->GetName() + ": " + U(error->get_Message());
    }

    static inline std::vector<std::string> s_events;
    std::vector<std::string>* events = nullptr;
    std::vector<System::Object*> senders;
    BindablePlayerPrefs::Handler* recorder = nullptr;
    std::string dir_;
};

TEST_F(BindablePlayerPrefsTest, WritesDispatchOnlyCountedChanges) {
    // A missing key reads as 0, so the first write is reported as 0->5.
    BindablePlayerPrefs::SetInt(S("k"), 5);
    BindablePlayerPrefs::SetInt(S("k"), 5);     // written again, no event
    BindablePlayerPrefs::SetInt(S("zero"), 0);  // created, no event
    EXPECT_TRUE(BindablePlayerPrefs::HasKey(S("zero")));
    BindablePlayerPrefs::SetFloat(S("f"), 1.0f);
    BindablePlayerPrefs::SetFloat(S("f"), 1.000005f);  // within the tolerance
    BindablePlayerPrefs::SetFloat(S("f"), -1.0f);      // equal magnitude
    EXPECT_EQ(BindablePlayerPrefs::GetFloat(S("f")), -1.0f);
    // The event shows -1 as the old value. The preceding write of -1 raised no event but was
    // stored, so silence never means that the write was dropped.
    BindablePlayerPrefs::SetFloat(S("f"), std::numeric_limits<float>::quiet_NaN());  // NaN always counts
    BindablePlayerPrefs::SetString(S("s"), S("a"));
    BindablePlayerPrefs::SetString(S("s"), S("a"));
    BindablePlayerPrefs::SetString(S("s"), S("b"));
    EXPECT_EQ(*events, (std::vector<std::string>{"Update k int 0->5", "Update f float 0->1", "Update f float -1->nan",
                                                 "Update s string ->a", "Update s string a->b"}));
    // ASSERT stops the test here on an empty list, since the next lines index the first element.
    ASSERT_FALSE(senders.empty());
    EXPECT_NE(senders[0], nullptr);
    EXPECT_EQ(managed::GetObjectClass(senders[0])->GetName(), "EventDispatcher`1");  // the facade's dispatcher

    events->clear();
    // The sign of the tolerance is ignored: -0.5 works as 0.5. From 0 to 0.4 is no counted change,
    // while from 0.4 to 1 the step is 0.6 and is dispatched.
    BindablePlayerPrefs::SetFloatValueTolerance(-0.5f);
    BindablePlayerPrefs::SetFloat(S("g"), 0.4f);  // under the tolerance of 0.5 from the missing 0
    BindablePlayerPrefs::SetFloat(S("g"), 1.0f);
    BindablePlayerPrefs::SetIntValueChangesPolicy(nullptr);  // every write counts
    BindablePlayerPrefs::SetInt(S("k"), 5);
    EXPECT_EQ(*events, (std::vector<std::string>{"Update g float 0.4->1", "Update k int 5->5"}));
}

TEST_F(BindablePlayerPrefsTest, TypeMismatchIsRefusedAndLeavesTheStoredValue) {
    BindablePlayerPrefs::SetInt(S("k"), 3);
    EXPECT_EQ(Failure([] { BindablePlayerPrefs::SetString(S("k"), S("a")); }),
              "InvalidOperationException: Already different type value set");
    EXPECT_EQ(Failure([] { BindablePlayerPrefs::SetFloat(S("k"), 2.0f); }),
              "InvalidOperationException: Already different type value set");
    // Read from the store directly: both refused writes left the int in place.
    EXPECT_EQ(Store::GetInt(S("k")), 3);
    BindablePlayerPrefs::SetFloat(S("f"), 0.5f);
    EXPECT_EQ(Failure([] { BindablePlayerPrefs::SetInt(S("f"), 1); }),
              "InvalidOperationException: Already different type value set");
    BindablePlayerPrefs::SetString(S("s"), S("x"));
    EXPECT_EQ(Failure([] { BindablePlayerPrefs::SetInt(S("s"), 1); }),
              "InvalidOperationException: Already different type value set");
    // A zero of another type does not block: "", 0, a float within the tolerance of 0.
    BindablePlayerPrefs::SetString(S("e"), S(""));
    BindablePlayerPrefs::SetInt(S("e"), 7);
    EXPECT_EQ(Store::GetInt(S("e")), 7);
    // Below the default tolerance, so the stored float counts as zero and the string written next
    // may replace it.
    BindablePlayerPrefs::SetFloat(S("tiny"), 1e-6f);
    BindablePlayerPrefs::SetString(S("tiny"), S("now text"));
    EXPECT_EQ(U(Store::GetString(S("tiny"))), "now text");
}

TEST_F(BindablePlayerPrefsTest, KeysAreChecked) {
    // rfind with position 0 matches only at the start, so this pins the exception class and leaves
    // the message wording open.
    EXPECT_EQ(Failure([] { BindablePlayerPrefs::SetInt(nullptr, 1); }).rfind("ArgumentNullException", 0), 0u);
    EXPECT_NE(Failure([] { BindablePlayerPrefs::SetInt(nullptr, 1); }).find("key"), std::string::npos);
    EXPECT_EQ(Failure([] { BindablePlayerPrefs::SetString(S(""), S("v")); }),
              "ArgumentException: key must not be empty");
    EXPECT_FALSE(Store::HasKey(S("")));
}

TEST_F(BindablePlayerPrefsTest, DeletionsReportWhatTheKeyHeld) {
    BindablePlayerPrefs::SetString(S("s"), S("text"));
    BindablePlayerPrefs::SetInt(S("i"), 4);
    BindablePlayerPrefs::SetInt(S("z"), 0);
    BindablePlayerPrefs::SetFloat(S("f"), 2.5f);
    // Drops the events of the four setup calls, so the list compared below holds deletions only.
    events->clear();
    BindablePlayerPrefs::DeleteKey(S("s"));
    BindablePlayerPrefs::DeleteKey(S("i"));
    // A stored 0 cannot be told from an empty value, so this deletion is reported without a type.
    // The missing key two lines below raises no event at all.
    BindablePlayerPrefs::DeleteKey(S("z"));
    BindablePlayerPrefs::DeleteKey(S("f"));
    BindablePlayerPrefs::DeleteKey(S("missing"));
    BindablePlayerPrefs::DeleteAll();
    BindablePlayerPrefs::DeleteAll();  // dispatched even for an empty store
    EXPECT_EQ(*events,
              (std::vector<std::string>{"Delete s string text->", "Delete i int 4->0", "Delete z void",
                                        "Delete f float 2.5->0", "DeletedAll <null> void", "DeletedAll <null> void"}));
    EXPECT_FALSE(Store::HasKey(S("f")));
}

TEST_F(BindablePlayerPrefsTest, ChangesFromAHandlerFollowTheRule) {
    // Unbinding the recorder first lets `nested` be bound ahead of it. The expected event order
    // below depends on that.
    BindablePlayerPrefs::UnBindAll();
    std::string failure;
    auto* nested = managed::NewDelegate<BindablePlayerPrefs::Handler>([&failure](System::Object*, PrefsArgs* e) {
        // Skips the event that the inner write raises itself, so the handler does not write again
        // from within its own change.
        if (U(e->get_Key()) != "outer") return;
        // The failure is caught inside the handler, so the outer dispatch carries on normally.
        failure = Failure([] { BindablePlayerPrefs::SetInt(S("inner"), 9); });
    });
    BindablePlayerPrefs::Bind(nested);
    BindablePlayerPrefs::Bind(recorder);

    BindablePlayerPrefs::SetInt(S("outer"), 1);
    EXPECT_EQ(failure, "InvalidOperationException: A value cannot be changed while dispatching data.");
    EXPECT_FALSE(Store::HasKey(S("inner")));  // refused before anything was written

    BindablePlayerPrefs::set_Rule(BindableRules::AllowCallStackChanging);
    events->clear();
    BindablePlayerPrefs::SetInt(S("outer"), 2);
    EXPECT_EQ(failure, "none");
    // The inner event comes first: the nested dispatch runs to its end, recorder included, before
    // the outer one reaches the recorder.
    EXPECT_EQ(*events, (std::vector<std::string>{"Update inner int 0->9", "Update outer int 1->2"}));

    BindablePlayerPrefs::set_Rule(BindableRules::ThroughCallStackChanging);
    // Deleting through the store raises no event and makes the key missing again. Writing 9 is
    // then a real change from 0, so only the rule can explain the missing event.
    Store::DeleteKey(S("inner"));
    events->clear();
    BindablePlayerPrefs::SetInt(S("outer"), 3);
    EXPECT_EQ(Store::GetInt(S("inner")), 9);  // written without an event
    EXPECT_EQ(*events, (std::vector<std::string>{"Update outer int 2->3"}));
}

TEST_F(BindablePlayerPrefsTest, BindingOperations) {
    EXPECT_TRUE(BindablePlayerPrefs::IsBinding());
    EXPECT_TRUE(BindablePlayerPrefs::IsBinding(recorder));
    EXPECT_FALSE(BindablePlayerPrefs::IsBindingOnce());
    int once = 0;
    auto* onceHandler =
        managed::NewDelegate<BindablePlayerPrefs::Handler>([&once](System::Object*, PrefsArgs*) { ++once; });
    BindablePlayerPrefs::BindOnce(onceHandler);
    EXPECT_TRUE(BindablePlayerPrefs::IsBindingOnce(onceHandler));
    BindablePlayerPrefs::SetInt(S("a"), 1);
    BindablePlayerPrefs::SetInt(S("a"), 2);
    // The handler ran for the first write and was removed, so the second write did not reach it.
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(BindablePlayerPrefs::IsBindingOnce());
    BindablePlayerPrefs::UnBind(recorder);
    EXPECT_FALSE(BindablePlayerPrefs::IsBinding());
    BindablePlayerPrefs::SetInt(S("a"), 3);
    // The recorder saw 0->1 and 1->2. The third write came after it was unbound.
    EXPECT_EQ(events->size(), 2u);
}

}  // namespace
}  // namespace Pinwale
