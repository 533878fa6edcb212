// Toggles: radio groups (the last member held on, optionCanBeNone, the off announcements before the on
// one), announcements only outside another toggle's, writes before Start, the validator, the sprite's
// tween or jump, the companions that switch components and objects, and saved options restoring and
// storing a toggle, a slider and a set of child toggles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIToggle.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace toggletest {
using MorvaEngine::GameObject;
using MorvaEngine::PlayerPrefs;

// These tests check when toggles change state and announce it, and how the components beside them
// react. A fixture builds toggles under one UI root and logs their announcements as text, so that
// order, state and UIToggle::current can be compared together. Whether the first frame has run
// matters throughout: before it a write only moves the starting state, and in it Start announces
// that state. The saved option tests also go through PlayerPrefs, which outlives a single test and
// is cleaned up after each one.
System::String* Str(const char* s) { return System::String::New(s); }
// A null string becomes visible text, so a failed comparison prints it instead of dereferencing
// null.
std::string Utf8(System::String* s) { return s != nullptr ? s->ToUTF8() : "<null>"; }
std::string Name(MorvaEngine::Object* o) { return Utf8(o->get_name()); }

class ToggleTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ui = MakeUI();
    }
    // group and startsActive are set before any frame runs, because Start reads them. Members of a
    // radio set pass the same nonzero group.
    UIToggle* Toggle(const char* name, int32_t group = 0, bool startsActive = false, GameObject* parent = nullptr) {
        GameObject* go = scene.Child(parent != nullptr ? parent : ui.root, name);
        auto* t = go->AddComponent<UIToggle>();
        t->group = group;
        t->startsActive = startsActive;
        return t;
    }
    // Records "<name>=<on|off> current=<name>" for every announcement of t.
    void Record(UIToggle* t) {
        // State and current are read while the callback runs, so the entry shows what a listener
        // sees at that moment. Call Record before the first frame to log the starting
        // announcement, or after it to leave that out.
        EventDelegate::Add(t->onChange, managed::NewDelegate<EventDelegate::Callback>([this, t] {
                               UIToggle* cur = UIToggle::current.Get();
                               log.push_back(Name(t) + (t->get_value() ? "=on" : "=off") +
                                             " current=" + (cur != nullptr ? Name(cur) : "null"));
                           }));
    }
    liroTest::TestUI ui;
    // Announcements of all recorded toggles in the order they were made. It grows until a test
    // clears it.
    std::vector<std::string> log;
};

TEST_F(ToggleTest, RadioGroupsAnnounceTheMembersGoingOffBeforeTheOneGoingOn) {
    UIToggle* a = Toggle("A", 1, true);
    UIToggle* b = Toggle("B", 1);
    UIToggle* c = Toggle("C", 1);
    // All three are recorded before they start, so the log also holds their starting
    // announcements.
    for (UIToggle* t : {a, b, c}) Record(t);
    frames.Frame();
    // Start announces every starting state once.
    EXPECT_EQ(log, (std::vector<std::string>{"A=on current=A", "B=off current=B", "C=off current=C"}));
    EXPECT_EQ(UIToggle::GetActiveToggle(1), a);
    log.clear();

    b->set_value(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A=off current=A", "B=on current=B"}));
    EXPECT_FALSE(a->get_value());
    EXPECT_EQ(UIToggle::GetActiveToggle(1), b);
    // current is set only while an announcement runs and is null again afterwards.
    EXPECT_EQ(UIToggle::current.Get(), nullptr);
    log.clear();

    // The only member on stays on for a write and for a click.
    b->set_value(false);
    b->OnClick();
    EXPECT_TRUE(b->get_value());
    EXPECT_TRUE(log.empty());

    // A disabled member is out of the group's list: neither found nor switched off.
    c->set_enabled(false);
    // b goes off because the group may have only one member on. c was off already and, being
    // disabled, takes no part.
    a->set_value(true);
    EXPECT_EQ(UIToggle::GetActiveToggle(1), a);
    EXPECT_FALSE(b->get_value());

    // With optionCanBeNone a click lets the group end with nothing on.
    a->optionCanBeNone = true;
    a->OnClick();
    EXPECT_FALSE(a->get_value());
    EXPECT_EQ(UIToggle::GetActiveToggle(1), nullptr);
}

// While a announces, c still takes its new state and updates its sprite, but its own listeners are
// not called. The log therefore holds a's entry alone, although c is recorded too.
TEST_F(ToggleTest, ChangesMadeInsideAnotherTogglesCallbacksAreSilent) {
    UIToggle* a = Toggle("A");
    UIToggle* c = Toggle("C");
    c->activeSprite = AddQuad(c->get_gameObject(), "Check", 1);
    // Makes the sprite jump, so its alpha can be checked without running more frames.
    c->instantTween = true;
    frames.Frame();
    Record(a);
    Record(c);
    EventDelegate::Add(a->onChange, managed::NewDelegate<EventDelegate::Callback>([c] { c->set_value(true); }));
    a->set_value(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A=on current=A"}));
    EXPECT_TRUE(c->get_value());
    EXPECT_FLOAT_EQ(c->activeSprite->get_alpha(), 1.0f);
}

// Before Start, get_value answers with the starting state, so the write can be read back at once.
// The announcement follows in the first frame, once.
TEST_F(ToggleTest, WritesBeforeStartOnlyMoveTheStartingState) {
    UIToggle* t = Toggle("T");
    Record(t);
    t->set_value(true);
    EXPECT_TRUE(t->get_value());
    EXPECT_TRUE(t->startsActive);
    EXPECT_TRUE(log.empty());
    frames.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"T=on current=T"}));
    EXPECT_TRUE(t->get_isChecked());
}

TEST_F(ToggleTest, ARefusingValidatorLeavesEverythingAsItWas) {
    UIToggle* t = Toggle("T");
    frames.Frame();
    Record(t);
    bool allow = false;
    std::vector<bool> asked;
    // The validator receives the state the toggle is about to take, and its answer decides whether
    // the change happens.
    t->validator = managed::NewDelegate<UIToggle::Validate>([&](bool state) {
        asked.push_back(state);
        return allow;
    });
    t->OnClick();
    EXPECT_FALSE(t->get_value());
    EXPECT_TRUE(log.empty());
    allow = true;
    t->OnClick();
    EXPECT_TRUE(t->get_value());
    // Both clicks asked for true. Had the refused click changed the state, the second would have
    // asked for false.
    EXPECT_EQ(asked, (std::vector<bool>{true, true}));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ToggleTest, TheSpriteTweensOnAnActiveObjectAndJumpsOnAnInactiveOne) {
    UIToggle* shown = Toggle("Shown");
    shown->activeSprite = AddQuad(ui.root, "ShownCheck", 1);
    UIToggle* hidden = Toggle("Hidden");
    hidden->activeSprite = AddQuad(ui.root, "HiddenCheck", 1);
    // Both toggles have to start here, since a later write to an unstarted one would only move its
    // starting state.
    frames.Frame();
    // Start jumps without a tween.
    EXPECT_FLOAT_EQ(shown->activeSprite->get_alpha(), 0.0f);
    EXPECT_EQ(shown->activeSprite->GetComponent<TweenAlpha>(), nullptr);

    shown->set_value(true);
    auto* tween = shown->activeSprite->GetComponent<TweenAlpha>();
    ASSERT_NE(tween, nullptr);
    EXPECT_FLOAT_EQ(tween->duration, 0.15f);
    // Twelve frames have to cover the tween's 0.15 seconds.
    for (int i = 0; i < 12; ++i) frames.Frame();
    EXPECT_FLOAT_EQ(shown->activeSprite->get_alpha(), 1.0f);

    // The toggle's own object is inactive here, while its sprite hangs under the root and stays
    // active. The toggle's object is what decides between jump and tween.
    hidden->get_gameObject()->SetActive(false);
    hidden->Set(true);
    EXPECT_FLOAT_EQ(hidden->activeSprite->get_alpha(), 1.0f);
    EXPECT_EQ(hidden->activeSprite->GetComponent<TweenAlpha>(), nullptr);
}

TEST_F(ToggleTest, CompanionsSwitchComponentsAndObjectsWithTheToggle) {
    GameObject* go = scene.Child(ui.root, "Option");
    auto* toggle = go->AddComponent<UIToggle>();
    GameObject* shownWhenOn = scene.Child(ui.root, "OnPanel");
    GameObject* shownWhenOff = scene.Child(ui.root, "OffPanel");
    LiroTestQuad* onQuad = AddQuad(ui.root, "OnQuad", 1);
    LiroTestQuad* offQuad = AddQuad(ui.root, "OffQuad", 1);

    auto* objects = go->AddComponent<UIToggledObjects>();
    objects->activate->Add(shownWhenOn);
    objects->deactivate->Add(shownWhenOff);
    // A null entry in the list has to be skipped without disturbing the others.
    objects->activate->Add(nullptr);
    auto* comps = go->AddComponent<UIToggledComponents>();
    comps->activate->Add(onQuad);
    comps->deactivate->Add(offQuad);
    objects->Awake();
    comps->Awake();
    objects->Awake();  // added once
    // One callback from each companion. The repeated Awake of objects adds no second one.
    EXPECT_EQ(toggle->onChange->Count(), 2);

    frames.Frame();  // starts off
    EXPECT_FALSE(shownWhenOn->get_activeSelf());
    EXPECT_TRUE(shownWhenOff->get_activeSelf());
    EXPECT_FALSE(onQuad->get_enabled());
    EXPECT_TRUE(offQuad->get_enabled());
    toggle->OnClick();
    EXPECT_TRUE(shownWhenOn->get_activeSelf());
    EXPECT_FALSE(shownWhenOff->get_activeSelf());
    EXPECT_TRUE(onQuad->get_enabled());
    EXPECT_FALSE(offQuad->get_enabled());

    // Disabled companions leave their targets alone.
    objects->set_enabled(false);
    comps->set_enabled(false);
    // The toggle goes off here, which would hide the on panel and disable its quad if the
    // companions still reacted.
    toggle->OnClick();
    EXPECT_TRUE(shownWhenOn->get_activeSelf());
    EXPECT_TRUE(onQuad->get_enabled());
}

// Adds the clean-up of stored keys. A test that writes a new key must add it to the list in
// TearDown, or the value leaks into later tests and runs.
class SavedOptionTest : public ToggleTest {
  protected:
    void TearDown() override {
        for (const char* k : {"Liro State: Sound On", "volume", "Liro State: Difficulty"})
            PlayerPrefs::DeleteKey(Str(k));
        ToggleTest::TearDown();
    }
};

TEST_F(SavedOptionTest, AToggleRestoresAndStoresUnderItsObjectsName) {
    // Stored before the option component exists, so restoring finds it. The toggle itself is
    // created off, so being on after the frame proves the restore.
    PlayerPrefs::SetInt(Str("Liro State: Sound On"), 1);
    UIToggle* t = Toggle("Sound On");
    auto* saved = t->get_gameObject()->AddComponent<UISavedOption>();
    EXPECT_EQ(Utf8(saved->get_key()), "Liro State: Sound On");
    frames.Frame();
    EXPECT_TRUE(t->get_value());
    t->OnClick();
    // The default of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt(Str("Liro State: Sound On"), 7), 0);

    // After disabling, changes are no longer stored.
    saved->set_enabled(false);
    t->OnClick();
    // The click turned the toggle on, so a component still listening would have stored 1.
    EXPECT_EQ(PlayerPrefs::GetInt(Str("Liro State: Sound On"), 7), 0);
}

TEST_F(SavedOptionTest, ASliderRestoresAndStoresItsSteppedValue) {
    PlayerPrefs::SetFloat(Str("volume"), 0.3f);
    GameObject* go = scene.Child(ui.root, "Volume");
    auto* slider = go->AddComponent<UISlider>();
    // Five steps give the values 0, 0.25, 0.5, 0.75 and 1. The stored 0.3 lands on 0.25, and 0.8
    // on 0.75.
    slider->numberOfSteps = 5;
    auto* saved = go->AddComponent<UISavedOption>();
    saved->keyName = Str("volume");
    // The key name is set after the component was added, so disabling and enabling it by hand
    // makes it restore again under the new key.
    saved->OnDisable();
    saved->OnEnable();
    EXPECT_FLOAT_EQ(slider->get_value(), 0.25f);
    slider->set_value(0.8f);
    // The stepped value is stored, not the 0.8 that was written.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Str("volume"), -1.0f), 0.75f);
}

TEST_F(SavedOptionTest, ChildTogglesRestoreByNameAndStoreTheFirstOneOn) {
    GameObject* set = scene.Child(ui.root, "Difficulty");
    UIToggle* easy = Toggle("Easy", 2, true, set);
    UIToggle* hard = Toggle("Hard", 2, false, set);
    // hard never becomes active in this test, so it does not start and its value is its starting
    // state throughout.
    hard->get_gameObject()->SetActive(false);  // inactive children count too
    auto* saved = set->AddComponent<UISavedOption>();
    frames.Frame();
    // Nothing stored matches no child: every child is written false before it starts.
    EXPECT_FALSE(easy->get_value());
    EXPECT_FALSE(hard->get_value());
    saved->set_enabled(false);  // none on: nothing stored
    EXPECT_FALSE(PlayerPrefs::HasKey(Str("Liro State: Difficulty")));

    PlayerPrefs::SetString(Str("Liro State: Difficulty"), Str("Hard"));
    saved->set_enabled(true);
    EXPECT_FALSE(easy->get_value());
    EXPECT_TRUE(hard->get_value());  // not started: its starting state moves

    // easy comes before hard among the children, so its name is the one stored even if hard is
    // still on.
    easy->set_value(true);
    saved->set_enabled(false);  // the first child on, in child order
    EXPECT_EQ(Utf8(PlayerPrefs::GetString(Str("Liro State: Difficulty"))), "Easy");

    PlayerPrefs::SetString(Str("Liro State: Difficulty"), Str("Nightmare"));
    // A name that matches no child writes false to all of them. easy has started, and as the last
    // member on it would refuse to go off without this flag.
    easy->optionCanBeNone = true;
    saved->set_enabled(true);
    EXPECT_FALSE(easy->get_value());
    EXPECT_FALSE(hard->get_value());
}

}  // namespace toggletest
