// Property references and bindings: writes converted to the member's type (rounded floats, parsed
// text, text forms, null), failures that keep the member and report, the text form, resolution dropped
// with a new target, and the binding's directions and moments (two-way with the source winning, once at
// start).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ManagedText.h"
#include "ui-toolkit/core/anim/PropertyBinding.h"
#include "ui-toolkit/tests/TestScripts.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace propertybindingtest {
using managedtest::S;
// A null reference becomes the word "null", so a table row can state an absent value as plain
// text. A string holding "null" reads the same here, which is why tests that care about the
// difference compare with nullptr directly.
std::string Text(System::Object* v) { return v != nullptr ? v->ToString()->ToUTF8() : "null"; }

// Two scripts of one class on separate objects: both sides have the same members, so a binding can
// join any pair of them by name and a copy shows up as a change on the other script.
class PropertyBindingTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        a = scene.Make("A")->AddComponent<LiroTestCallbacks>();
        b = scene.Make("B")->AddComponent<LiroTestCallbacks>();
    }
    PropertyReference* Ref(MorvaEngine::Component* c, const char* name) {
        return managed::New<PropertyReference>(c, S(name));
    }
    // The source is on `a` and the target on `b` whatever the direction, so the direction alone
    // decides which script is written. A binding left enabled keeps copying in later frames of the
    // same test; callers that want to step it by hand switch it off and call UpdateTarget.
    PropertyBinding* Bind(const char* from, const char* to, PropertyBinding::Direction direction,
                          PropertyBinding::UpdateCondition update = PropertyBinding::UpdateCondition::OnUpdate) {
        auto* binding = scene.Make("Binding")->AddComponent<PropertyBinding>();
        binding->source = Ref(a, from);
        binding->target = Ref(b, to);
        binding->direction = direction;
        binding->update = update;
        return binding;
    }
    LiroTestCallbacks* a = nullptr;
    LiroTestCallbacks* b = nullptr;
};

TEST_F(PropertyBindingTest, WritesConvertToTheMembersType) {
    struct Case {
        const char* what;
        System::Object* value;
        const char* member;
        bool written;
        const char* after;  // the member's value afterwards
    };
    // The rows run in order on the same script and build on each other: the failed "1.5" expects
    // the 12 written by the row above it, and the refused boolean expects the 0 left by the null
    // write. Moving or inserting a row for `count` changes what the following ones must expect.
    const Case cases[] = {
        {"float to int rounds half away from zero", managed::Box(2.5f), "count", true, "3"},
        {"negative half", managed::Box(-2.5f), "count", true, "-3"},
        {"below the half", managed::Box(2.4f), "count", true, "2"},
        {"digits to int", S("12"), "count", true, "12"},
        {"a decimal point does not parse as int", S("1.5"), "count", false, "12"},
        {"text to float (invariant)", S("1.5"), "ratio", true, "1.5"},
        {"a value to text", managed::Box(7), "label", true, "7"},
        {"null into text without conversion", nullptr, "label", true, "null"},
        {"null into an int field gives its default", nullptr, "count", true, "0"},
        {"a property", managed::Box(int32_t{4}), "score", true, "4"},
        {"a read-only property", managed::Box(int32_t{4}), "fixed", false, "5"},
        {"no conversion from a boolean", managed::Box(true), "count", false, "0"},
        {"a missing member", managed::Box(1), "nothing", false, "null"},
    };
    std::vector<std::string> errors;
    // The callback holds a reference to the local `errors`, so it has to be replaced before this
    // test returns.
    MorvaEngine::Application::RegisterLogCallback(managed::NewDelegate<MorvaEngine::LogCallback>(
        [&errors](System::String* message, System::String*, MorvaEngine::LogType type) {
            if (type == MorvaEngine::LogType::Error) errors.push_back(message->ToUTF8());
        }));
    for (const Case& c : cases) {
        // A new reference for each row, so no member resolved for an earlier row is reused.
        PropertyReference* ref = Ref(a, c.member);
        EXPECT_EQ(ref->Set(c.value), c.written) << c.what;
        // Reading back after a refused write shows that the member kept its value. For the missing
        // member there is nothing to read, hence "null".
        EXPECT_EQ(Text(ref->Get()), c.after) << c.what;
    }
    MorvaEngine::Application::RegisterLogCallback(nullptr);
    // The search needs the whole message to match: the value's type comes first, then the member's
    // type.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Unable to convert System.Boolean to System.Int32"),
              errors.end());

    // The class operation: null becomes "null" for a text type, and nothing else.
    System::Object* value = nullptr;
    // Convert replaces the value through the pointer: null goes in and a string object comes out.
    EXPECT_TRUE(PropertyReference::Convert(&value, managed::ClassOf<System::String>()));
    EXPECT_EQ(Text(value), "null");
    // This form compares classes without a value, so text to int is refused here although the text
    // "12" was converted above. A script class is accepted where its base class is wanted.
    EXPECT_FALSE(PropertyReference::Convert(managed::ClassOf<System::String>(), managed::ClassOf<int32_t>()));
    EXPECT_TRUE(PropertyReference::Convert(managed::ClassOf<LiroTestCallbacks>(),
                                           managed::ClassOf<MorvaEngine::MonoBehaviour>()));
}

TEST_F(PropertyBindingTest, ReferencesNameTheirMemberAndForgetItWithANewTarget) {
    PropertyReference* ref = Ref(a, "ratio");
    a->ratio = 0.25f;
    EXPECT_EQ(Text(ref->Get()), "0.25");
    EXPECT_EQ(ref->GetPropertyType(), managed::ClassOf<float>());
    EXPECT_EQ(ref->ToString()->ToUTF8(), "LiroTestCallbacks.ratio");  // the namespace left out
    EXPECT_EQ(Ref(a, "")->ToString()->ToUTF8(), "LiroTestCallbacks.[property]");
    // Without a target the text form is a null pointer, not an empty string, so it must be tested
    // before ToUTF8 is called on it.
    EXPECT_EQ(Ref(nullptr, "ratio")->ToString(), nullptr);
    // An unresolved member still yields a class object, System.Void, so its name can be read
    // without a null test.
    EXPECT_EQ(Ref(a, "missing")->GetPropertyType()->GetFullName(), "System.Void");

    // A widget has no such member: what was resolved on the first target must not be read from it.
    auto* quad = scene.Make("Quad")->AddComponent<LiroTestQuad>();
    ref->Set(quad, S("ratio"));
    EXPECT_EQ(ref->Get(), nullptr);
    EXPECT_FALSE(ref->Set(managed::Box(1.0f)));
    // The same reference works again after the failed lookup: a new name starts a new resolution,
    // and 40 reaches the widget.
    ref->Set(quad, S("width"));
    EXPECT_TRUE(ref->Set(managed::Box(int32_t{40})));
    EXPECT_EQ(quad->get_width(), 40);
    ref->Clear();
    EXPECT_FALSE(ref->get_isValid());
    EXPECT_EQ(ref->Get(), nullptr);

    // Equality by target and name; a destroyed target equals none.
    EXPECT_TRUE(Ref(a, "count")->Equals(Ref(a, "count")));
    EXPECT_FALSE(Ref(a, "count")->Equals(Ref(b, "count")));
    EXPECT_TRUE(Ref(nullptr, "count")->Equals(nullptr));
    // The hash is that of a fixed text, so references that are equal also hash alike.
    EXPECT_EQ(Ref(a, "count")->GetHashCode(), MORVA_LITERAL("PropertyBinding")->GetHashCode());
    a->set_enabled(false);
    EXPECT_FALSE(Ref(a, "count")->get_isEnabled());
    EXPECT_TRUE(Ref(quad->get_transform(), "position")->get_isEnabled());  // not a script: always
}

TEST_F(PropertyBindingTest, BindingsCopyInTheirDirectionAtTheirMoment) {
    using Direction = PropertyBinding::Direction;
    a->ratio = 2.5f;
    // The one-way copy converts as a direct write does: 2.5 becomes 3, and the later -1.4 becomes
    // -1. The second value arrives without another call because the binding runs again in each
    // frame.
    Bind("ratio", "count", Direction::SourceUpdatesTarget);
    frames.Frame();
    EXPECT_EQ(b->count, 3);
    a->ratio = -1.4f;
    frames.Frame();
    EXPECT_EQ(b->count, -1);

    b->ratio = 6.0f;
    // Source and target stay where they were, yet now `b` is read and `a` written. The first
    // binding is still on and goes on filling b->count from a->ratio, which is why the checks
    // below use other members.
    Bind("ratio", "ratio", Direction::TargetUpdatesSource);
    frames.Frame();
    EXPECT_EQ(a->ratio, 6.0f);

    // Once at start, then switched off.
    a->count = 8;
    PropertyBinding* once =
        Bind("count", "score", Direction::SourceUpdatesTarget, PropertyBinding::UpdateCondition::OnStart);
    frames.Frame();
    EXPECT_EQ(b->get_score(), 8);
    EXPECT_FALSE(once->get_enabled());
    // The binding has switched itself off, so this 9 stays on the source side and the score
    // remains 8.
    a->count = 9;
    frames.Frame();
    EXPECT_EQ(b->get_score(), 8);
}

TEST_F(PropertyBindingTest, TwoWayBindingsFollowEitherSideAndTheSourceWins) {
    using Direction = PropertyBinding::Direction;
    // Different types never copy.
    a->ratio = 1.0f;
    b->count = 4;
    // A float against an int: the one-way binding above converts this pair, the two-way one leaves
    // both sides alone.
    PropertyBinding* mixed = Bind("ratio", "count", Direction::BiDirectional);
    mixed->UpdateTarget();
    mixed->set_enabled(false);
    EXPECT_EQ(b->count, 4);
    EXPECT_EQ(a->ratio, 1.0f);

    PropertyBinding* both = Bind("count", "count", Direction::BiDirectional);
    both->set_enabled(false);
    a->count = 1;
    // The sides start at 1 and 4 and nothing has been copied yet. The source is handled first, so
    // its 1 replaces the 4.
    both->UpdateTarget();
    EXPECT_EQ(b->count, 1);  // the source side first
    b->count = 2;
    // The source still has the 1 of the last copy while the target moved from 1 to 2, so this time
    // the value travels back.
    both->UpdateTarget();
    EXPECT_EQ(a->count, 2);  // the target changed alone
    a->count = 3;
    b->count = 4;
    // Both sides moved away from 2, to 3 and 4. The source's change is taken first and overwrites
    // the 4.
    both->UpdateTarget();
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(b->count, 3);  // both changed: the source's value wins
}

}  // namespace propertybindingtest
