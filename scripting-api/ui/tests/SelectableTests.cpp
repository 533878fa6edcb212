// Selectable controls: the selection states and their colour tints, navigation scoring, buttons,
// toggles and their groups, and scroll bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/Button.h"
#include "scripting-api/ui/controls/Scrollbar.h"
#include "scripting-api/ui/controls/Selectable.h"
#include "scripting-api/ui/controls/Toggle.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiSelectableTests {
using namespace MorvaEngine::UI;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::Color;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::EventSystems::AxisEventData;
using MorvaEngine::EventSystems::BaseEventData;
using MorvaEngine::EventSystems::EventSystem;
using MorvaEngine::EventSystems::MoveDirection;
using MorvaEngine::EventSystems::PointerEventData;

// A graphic that draws nothing of its own; the tint shows on its canvas renderer.
class TintTarget : public Graphic {
    MORVA_MEMBERLESS_CLASS("UiSelectableTests", TintTarget, Graphic)
};

// Toggle listeners append "name=on" or "name=off" here in the order they are called. Being global
// it outlives a single test, so SetUp has to empty it.
std::vector<std::string> g_toggleEvents;

// Base fixture for every control test in this file. It supplies a current event system, a clock
// that the tests step by hand with Frame, controls whose tint can be read back, and ready-made
// event data. The toggle and scroll bar fixtures derive from it.
class SelectableTest : public uilibtest::UiLibraryTest {
  protected:
    // Runs again for each derived fixture, because the test framework sets up every suite
    // separately. The static flag keeps TintTarget from being registered more than once in the
    // process.
    static void SetUpTestSuite() {
        uilibtest::UiLibraryTest::SetUpTestSuite();
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<TintTarget>::Register(managed::GetGameImage());
    }
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        g_toggleEvents.clear();
        MGameObject* esGo = Go("events");
        eventSystem_ = esGo->AddComponent<EventSystem>();
        // The selection tests depend on this being the current event system. A fatal failure here
        // keeps the test body from running.
        ASSERT_EQ(EventSystem::get_current(), eventSystem_);
        // The first frame after the clock's start-up frames spans all of them; from the next one
        // on the unscaled delta is the stepped one.
        Frame(0.05);
        Frame(0.05);
    }
    // A 100 x 100 control whose centre is at (x, y) in world units, with a tint target.
    template <class T>
    T* Make(const char* name, float x = 0, float y = 0) {
        // The renderer and the graphic are added before the control. Nothing here assigns a target
        // graphic, yet Shown reads one, so the control has to find it on its own object when it is
        // added.
        MGameObject* go = UiGo(name);
        auto* rt = static_cast<MorvaEngine::RectTransform*>(go->get_transform());
        rt->set_sizeDelta(Vector2{100, 100});
        go->get_transform()->set_position(Vector3{x, y, 0});
        go->AddComponent<MorvaEngine::CanvasRenderer>();
        go->AddComponent<TintTarget>();
        return go->AddComponent<T>();
    }
    // Reads the colour on the canvas renderer, which is where the tint ends up. It needs a control
    // with a target graphic, as Make provides.
    static Color Shown(Selectable* s) { return s->get_targetGraphic()->get_canvasRenderer()->GetColor(); }
    PointerEventData* Pointer(PointerEventData::InputButton button = PointerEventData::InputButton::Left) {
        auto* data = managed::New<PointerEventData>(eventSystem_);
        data->button = button;
        return data;
    }
    AxisEventData* Move(MoveDirection dir) {
        auto* data = managed::New<AxisEventData>(eventSystem_);
        data->moveDir = dir;
        return data;
    }
    // Steps 4 x 0.05 = 0.2 s, twice the default fade of 0.1 s, so a running tint has settled
    // afterwards.
    void Fade() {
        for (int i = 0; i < 4; ++i) Frame(0.05);
    }

    EventSystem* eventSystem_ = nullptr;
};

// The tolerance is far below one 8-bit colour step (1/255, about 0.004), so neighbouring tints
// cannot be mistaken for each other. Alpha is compared as well.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

const Color kWhite{1, 1, 1, 1};
const Color kHighlighted{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
const Color kPressed{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
// Same red, green and blue as kPressed; only the alpha of about 0.5 tells a disabled control from
// a pressed one.
const Color kDisabled{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

// --- selection states ----------------------------------------------------------------------------

TEST_F(SelectableTest, TheDefaultBlocksHoldTheDocumentedTintsAndNames) {
    const ColorBlock c = ColorBlock::get_defaultColorBlock();
    ExpectColor(c.m_NormalColor, kWhite, "normal");
    ExpectColor(c.m_HighlightedColor, kHighlighted, "highlighted");
    ExpectColor(c.m_PressedColor, kPressed, "pressed");
    ExpectColor(c.m_DisabledColor, kDisabled, "disabled");
    EXPECT_EQ(c.m_ColorMultiplier, 1.0f);
    // Fade and the half-way checks on running fades are built on this 0.1 s.
    EXPECT_EQ(c.m_FadeDuration, 0.1f);
    auto* triggers = managed::New<AnimationTriggers>();
    EXPECT_EQ(triggers->m_HighlightedTrigger->ToUTF8(), "Highlighted");
    EXPECT_EQ(Navigation::get_defaultNavigation().m_Mode, NavigationMode::Automatic);
}

TEST_F(SelectableTest, FlagsResolveToTheStateShownByTheTint) {
    // One combination of flags with two expectations. The stored state leaves interactability out,
    // while the tint puts it first: a pressed but non-interactable control stores Pressed and
    // shows kDisabled.
    struct Case {
        const char* what;
        bool interactable, inside, down, selected;
        SelectionState stored;
        Color shown;
    };
    const Case cases[] = {
        {"idle", true, false, false, false, SelectionState::Normal, kWhite},
        {"hover", true, true, false, false, SelectionState::Highlighted, kHighlighted},
        {"press", true, true, true, false, SelectionState::Pressed, kPressed},
        {"pressed, pointer moved off", true, false, true, false, SelectionState::Normal, kWhite},
        {"selected", true, false, false, true, SelectionState::Highlighted, kHighlighted},
        {"selected and pressed", true, true, true, true, SelectionState::Pressed, kPressed},
        {"not interactable, pressed", false, true, true, false, SelectionState::Pressed, kDisabled},
        {"not interactable, idle", false, false, false, false, SelectionState::Normal, kDisabled},
    };
    for (const Case& c : cases) {
        // A new control for each case, so no flag or half-finished fade carries over from the one
        // before.
        auto* s = Make<Selectable>(c.what);
        // The flags are written straight to the fields, which runs no transition. The tint moves
        // only when the evaluation below is called.
        s->m_Interactable = c.interactable;
        s->m_IsPointerInside = c.inside;
        s->m_IsPointerDown = c.down;
        s->m_HasSelection = c.selected;
        // Event data that is not a pointer's: the pointer-inside flag alone counts.
        s->EvaluateAndTransitionToSelectionState(managed::New<BaseEventData>(eventSystem_));
        Fade();
        EXPECT_EQ(s->get_currentSelectionState(), c.stored) << c.what;
        ExpectColor(Shown(s), c.shown, c.what);
    }
}

TEST_F(SelectableTest, PointerHandlersSelectBeforePressingAndIgnoreOtherButtons) {
    auto* s = Make<Selectable>("s");
    PointerEventData* right = Pointer(PointerEventData::InputButton::Right);
    s->OnPointerEnter(right);  // enter and exit react to any button
    s->OnPointerDown(right);
    EXPECT_TRUE(s->get_isPointerInside());
    EXPECT_FALSE(s->get_isPointerDown());
    EXPECT_EQ(eventSystem_->get_currentSelectedGameObject(), nullptr);
    // The enter event set the pointer-inside flag although it came from the right button; the
    // right press added nothing to it.
    EXPECT_EQ(s->get_currentSelectionState(), SelectionState::Highlighted);

    PointerEventData* left = Pointer();
    // A left press first selects the object through the event system and then shows Pressed, so
    // both the selection and the state are in place when the call returns.
    s->OnPointerDown(left);
    EXPECT_EQ(eventSystem_->get_currentSelectedGameObject(), s->get_gameObject());
    EXPECT_TRUE(s->get_hasSelection());
    EXPECT_EQ(s->get_currentSelectionState(), SelectionState::Pressed);
    s->OnPointerUp(left);
    // Back to Highlighted and not Normal, since the pointer is still inside and the control is
    // still selected.
    EXPECT_EQ(s->get_currentSelectionState(), SelectionState::Highlighted);

    // Interactability lost while held: disabled; regained: pressed again without new events.
    s->OnPointerDown(left);
    // Turning interactability off leaves the press and pointer-inside flags alone and changes only
    // the tint shown. That is why turning it on again brings kPressed back by itself.
    s->set_interactable(false);
    Fade();
    ExpectColor(Shown(s), kDisabled, "held, not interactable");
    s->set_interactable(true);
    Fade();
    ExpectColor(Shown(s), kPressed, "held, interactable again");
}

TEST_F(SelectableTest, EnableAndDisableSnapTheTintAndClearTheFlags) {
    auto* s = Make<Selectable>("s");
    s->OnPointerEnter(Pointer());
    Fade();
    ExpectColor(Shown(s), kHighlighted, "hover");
    // No Fade call follows, so the white tint must be there as soon as the control is disabled; a
    // fade would still be under way.
    s->set_enabled(false);
    ExpectColor(Shown(s), kWhite, "disabled: white at once");
    EXPECT_FALSE(s->get_isPointerInside());
    EXPECT_FALSE(Selectable::get_allSelectables()->Contains(s));
    // Set while the control is disabled, so that the next enable has a selected state to resolve.
    s->set_hasSelection(true);
    s->set_enabled(true);
    ExpectColor(Shown(s), kHighlighted, "enabled while selected: at once");
    EXPECT_TRUE(Selectable::get_allSelectables()->Contains(s));
    s->set_enabled(false);
    // Written to the field and not through the setter, so the disabled tint below can come from
    // enabling alone.
    s->m_Interactable = false;
    s->set_enabled(true);
    ExpectColor(Shown(s), kDisabled, "enabled, not interactable: at once");
}

TEST_F(SelectableTest, SettingAPropertyToItsValueRunsNoTransition) {
    auto* s = Make<Selectable>("s");
    s->OnPointerEnter(Pointer());
    Fade();
    // Reset the shown colour behind the selectable's back; only a real change repaints.
    s->get_targetGraphic()->get_canvasRenderer()->SetColor(Color{0, 0, 1, 1});
    // Each of these three setters gets the value it already holds. A repaint would replace the
    // blue with the highlight colour, as the pointer is still inside.
    s->set_interactable(true);
    // The block is a fresh copy, so it must be compared by its contents to count as unchanged.
    s->set_colors(ColorBlock::get_defaultColorBlock());
    s->set_transition(SelectableTransition::ColorTint);
    Fade();
    ExpectColor(Shown(s), Color{0, 0, 1, 1}, "unchanged");
    ColorBlock brighter = ColorBlock::get_defaultColorBlock();
    brighter.m_ColorMultiplier = 2.0f;
    brighter.m_HighlightedColor = Color{0.25f, 0.5f, 0.5f, 0.5f};
    s->set_colors(brighter);
    Fade();
    // The hover state is repainted with each channel doubled: 0.25 becomes 0.5, and the three
    // values of 0.5 become 1, alpha included.
    ExpectColor(Shown(s), Color{0.5f, 1, 1, 1}, "multiplied, alpha too");
}

TEST_F(SelectableTest, SelectNeedsAnEventSystemThatIsNotAlreadySelecting) {
    auto* s = Make<Selectable>("s");
    s->Select();
    EXPECT_EQ(eventSystem_->get_currentSelectedGameObject(), s->get_gameObject());
    eventSystem_->SetSelectedGameObject(nullptr);
    // Set by hand to stand for a selection change in progress. It is cleared again before the
    // result is read.
    eventSystem_->m_SelectionGuard = true;
    s->Select();  // in the middle of a selection change: nothing
    eventSystem_->m_SelectionGuard = false;
    EXPECT_EQ(eventSystem_->get_currentSelectedGameObject(), nullptr);
    // Disabling the only event system leaves no current one, which is what the remaining steps
    // need.
    eventSystem_->set_enabled(false);
    ASSERT_EQ(EventSystem::get_current(), nullptr);
    s->Select();  // no event system: nothing, and a left press still presses
    s->OnPointerEnter(Pointer());
    s->OnPointerDown(Pointer());
    EXPECT_EQ(s->get_currentSelectionState(), SelectionState::Pressed);
}

// --- navigation ----------------------------------------------------------------------------------

TEST_F(SelectableTest, FindSelectableScoresAlignmentOverDistance) {
    // The search looks from the middle of the control's edge in the given direction to the centres
    // of the others. From the right edge (50, 0), "near" is (150, 0) away and "far" (350, 0); both
    // are perfectly aligned, so the closer one wins. "behind" lies the opposite way.
    auto* origin = Make<Selectable>("origin", 0, 0);
    auto* near = Make<Selectable>("near", 200, 0);
    auto* far = Make<Selectable>("far", 400, 0);
    auto* behind = Make<Selectable>("behind", -200, 0);
    auto* beside = Make<Selectable>("beside", 50, 200);  // exactly beside the right edge point (50, 0)
    (void)far;
    (void)behind;
    (void)beside;
    EXPECT_EQ(origin->FindSelectableOnRight(), near);
    EXPECT_EQ(origin->FindSelectableOnLeft(), behind);
    // Beside the top edge point (0, 50) lies nothing above but "beside", which is up and right.
    EXPECT_EQ(origin->FindSelectableOnUp(), beside);
    // From the bottom edge point (0, -50) every other centre lies higher. Even "near" at y = 0 is
    // 50 above it, so there is no candidate.
    EXPECT_EQ(origin->FindSelectableOnDown(), nullptr);

    // Neither a non-interactable candidate nor one that takes no navigation.
    near->m_Interactable = false;
    EXPECT_EQ(origin->FindSelectableOnRight(), far);
    Navigation none = Navigation::get_defaultNavigation();
    none.m_Mode = NavigationMode::None;
    far->set_navigation(none);
    // "beside" is (0, 200) away from the edge point (50, 0), at a right angle to the direction
    // searched, and so does not count as being on the right.
    EXPECT_EQ(origin->FindSelectableOnRight(), nullptr);  // "beside" is exactly beside the edge
}

TEST_F(SelectableTest, EqualScoresGoToTheEarlierEnabledAndModesLimitTheAxes) {
    auto* origin = Make<Selectable>("origin", 0, 0);
    // The two mirror each other about the x axis: (250, 100) and (250, -100) from the edge point
    // (50, 0). Their scores are equal, and only the order in which they were enabled can decide.
    auto* first = Make<Selectable>("first", 300, 100);
    auto* second = Make<Selectable>("second", 300, -100);
    EXPECT_EQ(origin->FindSelectableOnRight(), first);
    first->set_enabled(false);
    // Enabling again puts the control at the end of the enabled ones, so the tie now goes to
    // "second".
    first->set_enabled(true);  // now enabled after "second"
    EXPECT_EQ(origin->FindSelectableOnRight(), second);

    Navigation nav = Navigation::get_defaultNavigation();
    nav.m_Mode = NavigationMode::Horizontal;
    origin->set_navigation(nav);
    EXPECT_EQ(origin->FindSelectableOnRight(), second);
    // Geometry would offer "first", whose centre at y = 100 lies above the top edge at y = 50. The
    // horizontal mode rules the vertical search out.
    EXPECT_EQ(origin->FindSelectableOnUp(), nullptr);
    nav.m_Mode = NavigationMode::Explicit;
    nav.m_SelectOnUp = first;
    origin->set_navigation(nav);
    EXPECT_EQ(origin->FindSelectableOnUp(), first);
    // The explicit link to the right was never set, and the mode does not fall back to a search
    // although "second" lies there.
    EXPECT_EQ(origin->FindSelectableOnRight(), nullptr);  // geometry is ignored

    // A move selects the target through the event data.
    origin->OnMove(Move(MoveDirection::Up));
    EXPECT_EQ(eventSystem_->get_currentSelectedGameObject(), first->get_gameObject());
}

TEST_F(SelectableTest, PointOnRectEdgeTouchesTheUnitSquare) {
    auto* s = Make<Selectable>("s");
    auto* rt = static_cast<MorvaEngine::RectTransform*>(s->get_transform());
    // The direction is scaled until its larger component is 1, so (0.5, 0.25) becomes (1, 0.5).
    // Times the half size of 50 that gives (50, 25), a point on the right edge.
    const Vector3 diagonal = Selectable::GetPointOnRectEdge(rt, Vector2{0.5f, 0.25f});
    EXPECT_FLOAT_EQ(diagonal.x, 50.0f);
    EXPECT_FLOAT_EQ(diagonal.y, 25.0f);
    // A zero direction cannot be scaled that way and yields the centre of the rectangle.
    const Vector3 zero = Selectable::GetPointOnRectEdge(rt, Vector2{0, 0});
    EXPECT_EQ(zero.x, 0.0f);
    // A null rectangle is accepted and gives the zero vector.
    EXPECT_EQ(Selectable::GetPointOnRectEdge(nullptr, Vector2{1, 0}).x, 0.0f);
}

// --- Button --------------------------------------------------------------------------------------

TEST_F(SelectableTest, ButtonsClickOnLeftClicksAndSubmitsOnly) {
    auto* button = Make<Button>("button");
    int clicks = 0;
    button->get_onClick()->AddListener(
        managed::NewDelegate<MorvaEngine::Events::MorvaAction<>>([&clicks]() { ++clicks; }));
    button->OnPointerClick(Pointer(PointerEventData::InputButton::Right));
    EXPECT_EQ(clicks, 0);
    button->OnPointerClick(Pointer());
    EXPECT_EQ(clicks, 1);

    // A submit clicks and holds the pressed look for one fade of unscaled time.
    button->OnSubmit(managed::New<BaseEventData>(eventSystem_));
    EXPECT_EQ(clicks, 2);
    // A single frame of 0.05 s completes the 0.1 s fade to the pressed colour, because the tint's
    // first step already took the last frame's 0.05 s inside OnSubmit.
    Frame(0.05);
    ExpectColor(Shown(button), kPressed, "held after submit");
    Fade();
    ExpectColor(Shown(button), kWhite, "back to normal");

    // From here on neither a submit nor a left click gets through, so the count stays at 2.
    button->set_interactable(false);
    button->OnSubmit(managed::New<BaseEventData>(eventSystem_));
    button->OnPointerClick(Pointer());
    EXPECT_EQ(clicks, 2);
}

TEST_F(SelectableTest, ASubmitWhoseListenerDisablesTheButtonShowsNoPress) {
    auto* button = Make<Button>("button");
    int clicks = 0;
    button->get_onClick()->AddListener(managed::NewDelegate<MorvaEngine::Events::MorvaAction<>>([&clicks, button]() {
        // The listener runs in the middle of OnSubmit, after the click was accepted. The click
        // therefore counts once, and interactability has to be looked at again before the pressed
        // look is started.
        ++clicks;
        button->set_interactable(false);
    }));
    button->OnSubmit(managed::New<BaseEventData>(eventSystem_));
    EXPECT_EQ(clicks, 1);
    Fade();
    ExpectColor(Shown(button), kDisabled, "disabled by its listener");
}

TEST_F(SelectableTest, AZeroFadeSubmitRestoresTheStateAtItsFirstStep) {
    auto* button = Make<Button>("button");
    ColorBlock instant = ColorBlock::get_defaultColorBlock();
    // With no fade there is nothing to wait for: the pressed look is put on and taken off before
    // OnSubmit returns, so the check below needs no Frame call.
    instant.m_FadeDuration = 0;
    button->set_colors(instant);
    button->OnSubmit(managed::New<BaseEventData>(eventSystem_));
    // The coroutine's first step ran inside StartCoroutine.
    ExpectColor(Shown(button), kWhite, "restored");
}

// --- Toggle and ToggleGroup ----------------------------------------------------------------------

class ToggleTest : public SelectableTest {
  protected:
    // Makes a toggle with a check mark on a child object. The value is set before the group and
    // the listener is added last, so a toggle's own set-up is never recorded. Joining a group
    // while on can still record an "=off" for a member made earlier.
    Toggle* MakeToggle(const char* name, ToggleGroup* group, bool on) {
        auto* toggle = Make<Toggle>(name);
        MGameObject* mark = UiGo((std::string(name) + "-mark").c_str(), toggle->get_gameObject());
        mark->AddComponent<MorvaEngine::CanvasRenderer>();
        // The mark has its own canvas renderer, so its alpha can be read apart from the tint of
        // the toggle's background.
        toggle->graphic = mark->AddComponent<TintTarget>();
        toggle->set_isOn(on);
        toggle->set_group(group);
        // The listener keeps its own copy of this string, as it is called after the function has
        // returned.
        std::string label = name;
        toggle->onValueChanged->AddListener(managed::NewDelegate<MorvaEngine::Events::MorvaAction<bool>>(
            [label](bool value) { g_toggleEvents.push_back(label + (value ? "=on" : "=off")); }));
        return toggle;
    }
    // 1 means the check mark is fully shown, 0 that it is hidden; values between them occur during
    // a fade.
    static float MarkAlpha(Toggle* t) { return t->graphic->get_canvasRenderer()->GetColor().a; }
};

TEST_F(ToggleTest, TurningOneOnTurnsTheOthersOffBeforeItsOwnEvent) {
    auto* group = Go("group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", group, true);
    Toggle* b = MakeToggle("b", group, false);
    Toggle* c = MakeToggle("c", group, false);
    EXPECT_EQ(group->m_Toggles->Count(), 3);
    b->OnPointerClick(Pointer());
    // The group turns "a" off while "b" is being turned on, before "b" reports. "c" was already
    // off, so it has nothing to report.
    EXPECT_EQ(g_toggleEvents, (std::vector<std::string>{"a=off", "b=on"}));
    EXPECT_FALSE(a->get_isOn());
    EXPECT_TRUE(b->get_isOn());
    EXPECT_FALSE(c->get_isOn());
    managed::List<Toggle*>* active = group->ActiveToggles();
    ASSERT_EQ(active->Count(), 1);
    EXPECT_EQ((*active)[0], b);
}

TEST_F(ToggleTest, WithoutSwitchOffTheOnToggleStaysOnAndStillReports) {
    auto* group = Go("group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", group, true);
    MakeToggle("b", group, false);
    // The click asks the only active toggle to go off, which the group does not allow. It stays
    // on, yet its listener is called with the value it kept.
    a->OnPointerClick(Pointer());
    EXPECT_TRUE(a->get_isOn());
    EXPECT_EQ(g_toggleEvents, (std::vector<std::string>{"a=on"}));
    EXPECT_EQ(MarkAlpha(a), 1.0f);

    // Goes past the rule that one toggle must stay on. The switch-off setting is lifted for the
    // call only, as the check that it reads false afterwards shows.
    group->SetAllTogglesOff();
    EXPECT_FALSE(a->get_isOn());
    EXPECT_FALSE(group->get_allowSwitchOff());  // restored
    EXPECT_FALSE(group->AnyTogglesOn());

    // With switching off allowed, the same step from on to off goes through.
    group->set_allowSwitchOff(true);
    a->set_isOn(true);
    a->set_isOn(false);
    EXPECT_FALSE(a->get_isOn());
}

TEST_F(ToggleTest, RightClicksDoNotFlipSubmitsDo) {
    Toggle* t = MakeToggle("t", nullptr, false);
    t->OnPointerClick(Pointer(PointerEventData::InputButton::Right));
    EXPECT_FALSE(t->get_isOn());
    t->OnSubmit(managed::New<BaseEventData>(eventSystem_));
    EXPECT_TRUE(t->get_isOn());
    // A single entry: the right click neither changed the value nor raised an event.
    EXPECT_EQ(g_toggleEvents, (std::vector<std::string>{"t=on"}));
}

TEST_F(ToggleTest, MovingAnOnToggleToAnotherGroupTurnsThatGroupsOthersOff) {
    auto* first = Go("first")->AddComponent<ToggleGroup>();
    auto* second = Go("second")->AddComponent<ToggleGroup>();
    Toggle* mover = MakeToggle("mover", first, true);
    Toggle* resident = MakeToggle("resident", second, true);
    // Drops whatever was recorded while the two toggles were being made, so that the comparison
    // below sees only the move.
    g_toggleEvents.clear();
    // A toggle that is on when it joins counts as just turned on, so the group switches its other
    // members off. The mover's own value does not change, and it reports nothing.
    mover->set_group(second);
    EXPECT_FALSE(first->m_Toggles->Contains(mover));
    EXPECT_TRUE(second->m_Toggles->Contains(mover));
    EXPECT_FALSE(resident->get_isOn());
    EXPECT_EQ(g_toggleEvents, (std::vector<std::string>{"resident=off"}));

    // A disabled toggle leaves its group but keeps it, and joins again when enabled.
    mover->set_enabled(false);
    EXPECT_FALSE(second->m_Toggles->Contains(mover));
    // The reference to the group outlives the membership; enabling uses it to join again.
    EXPECT_EQ(mover->get_group(), second);
    mover->set_enabled(true);
    EXPECT_TRUE(second->m_Toggles->Contains(mover));

    // A toggle that is not registered cannot be announced.
    auto* stranger = Make<Toggle>("stranger");
    bool threw = false;
    try {
        second->NotifyToggleOn(stranger);
    } catch (const managed::ManagedException&) {
        threw = true;
    }
    EXPECT_TRUE(threw);
}

TEST_F(ToggleTest, TheCheckMarkFadesUnlessTheTransitionIsNone) {
    Toggle* t = MakeToggle("t", nullptr, false);
    EXPECT_EQ(MarkAlpha(t), 0.0f);
    t->set_isOn(true);  // the fade's first step takes the last frame's 0.05 s
    // 0.05 s of a 0.1 s fade gives half the alpha, and the next 0.05 s frame completes it.
    EXPECT_NEAR(MarkAlpha(t), 0.5f, 1e-4f);
    Frame(0.05);
    EXPECT_EQ(MarkAlpha(t), 1.0f);
    // With no transition the alpha is written at once, so no frame is stepped before the check.
    t->toggleTransition = ToggleTransition::None;
    t->set_isOn(false);
    EXPECT_EQ(MarkAlpha(t), 0.0f);
}

// --- Scrollbar -----------------------------------------------------------------------------------

class ScrollbarTest : public SelectableTest {
  protected:
    // A 200 x 20 track with a handle child.
    Scrollbar* MakeBar(ScrollbarDirection direction) {
        auto* bar = Make<Scrollbar>("bar");
        auto* rt = static_cast<MorvaEngine::RectTransform*>(bar->get_transform());
        // Replaces the 100 x 100 size given by Make. Centred on the origin, the track runs from x
        // = -100 to 100.
        rt->set_sizeDelta(Vector2{200, 20});
        MGameObject* handle = UiGo("handle", bar->get_gameObject());
        // Sized by its anchors alone.
        static_cast<MorvaEngine::RectTransform*>(handle->get_transform())->set_sizeDelta(Vector2{0, 0});
        bar->set_direction(direction);
        bar->set_handleRect(static_cast<MorvaEngine::RectTransform*>(handle->get_transform()));
        // Added after the direction and the handle are set, so those two calls leave nothing in
        // reported_.
        bar->m_OnValueChanged->AddListener(
            managed::NewDelegate<MorvaEngine::Events::MorvaAction<float>>([this](float v) { reported_.push_back(v); }));
        return bar;
    }
    // Returns min x, min y, max x and max y. Along the bar's axis the anchors carry the handle:
    // with size 0.2 and value v it spans from 0.8v to 0.8v + 0.2. Across the axis it fills 0 to 1.
    static std::vector<float> Anchors(Scrollbar* bar) {
        const Vector2 mn = bar->get_handleRect()->get_anchorMin(), mx = bar->get_handleRect()->get_anchorMax();
        return {mn.x, mn.y, mx.x, mx.y};
    }
    // Steps the clock and then runs the delayed calls due at the end of the frame. The repeat that
    // pages while the track is held moves on through this.
    void EndOfFrame() {
        Frame(0.05);
        delayed_->Update(kEndOfFrame);
    }
    // Starts empty in each test, but is shared by all the bars made within one test.
    std::vector<float> reported_;
};

TEST_F(ScrollbarTest, StepsQuantiseWhatIsReportedButNotWhatIsStored) {
    Scrollbar* bar = MakeBar(ScrollbarDirection::LeftToRight);
    // Five steps allow the values 0, 0.25, 0.5, 0.75 and 1. 0.62 x 4 = 2.48 rounds to step 2,
    // which is 0.5.
    bar->set_numberOfSteps(5);
    reported_.clear();
    bar->set_value(0.62f);
    EXPECT_FLOAT_EQ(bar->m_Value, 0.62f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    EXPECT_EQ(reported_, (std::vector<float>{0.5f}));
    const std::vector<float> anchors = Anchors(bar);
    EXPECT_FLOAT_EQ(anchors[0], 0.4f);  // 0.5 x (1 - 0.2)
    EXPECT_FLOAT_EQ(anchors[2], 0.6f);
    // 0.6 x 4 = 2.4 lands on the same step, but the stored value did change, so the listener is
    // called a second time with 0.5.
    bar->set_value(0.6f);
    EXPECT_EQ(reported_, (std::vector<float>{0.5f, 0.5f}));
    // Values outside 0 to 1 are clamped before the steps apply.
    bar->set_value(7);
    EXPECT_FLOAT_EQ(bar->get_value(), 1.0f);
}

TEST_F(ScrollbarTest, ReversedBarsPutValueZeroAtTheFarEnd) {
    Scrollbar* bar = MakeBar(ScrollbarDirection::RightToLeft);
    bar->set_value(0);
    // Reversed, value 0 puts the handle over the last fifth of the track, 0.8 to 1 in x.
    EXPECT_EQ(Anchors(bar), (std::vector<float>{0.8f, 0, 1, 1}));
    // Changes the axis without flipping the layout. The handle's anchors move over to y, and value
    // 0 now sits at the top.
    bar->SetDirection(ScrollbarDirection::TopToBottom, false);
    EXPECT_EQ(Anchors(bar), (std::vector<float>{0, 0.8f, 1, 1}));
}

TEST_F(ScrollbarTest, KeysStepAlongTheAxisAndNavigateAcrossIt) {
    struct Case {
        ScrollbarDirection direction;
        int32_t steps;
        MoveDirection move;
        float expected;
    };
    // Each bar starts at 0.5. Without steps a key moves it by 0.1; with 3 steps the distance
    // between them is 1 / (3 - 1) = 0.5, which leads straight to 1.0. A key pointing towards the
    // end where value 0 lies lowers the value, so Right on a right-to-left bar gives 0.4.
    const Case cases[] = {
        {ScrollbarDirection::LeftToRight, 0, MoveDirection::Right, 0.6f},
        {ScrollbarDirection::LeftToRight, 1, MoveDirection::Left, 0.4f},  // one step is continuous: 0.1
        {ScrollbarDirection::LeftToRight, 3, MoveDirection::Right, 1.0f},
        {ScrollbarDirection::RightToLeft, 0, MoveDirection::Right, 0.4f},
        {ScrollbarDirection::BottomToTop, 0, MoveDirection::Up, 0.6f},
        {ScrollbarDirection::TopToBottom, 0, MoveDirection::Down, 0.6f},
        {ScrollbarDirection::LeftToRight, 0, MoveDirection::Up, 0.5f},  // across the axis: navigation
    };
    for (const Case& c : cases) {
        Scrollbar* bar = MakeBar(c.direction);
        bar->set_numberOfSteps(c.steps);
        bar->set_value(0.5f);
        bar->OnMove(Move(c.move));
        EXPECT_FLOAT_EQ(bar->get_value(), c.expected) << static_cast<int>(c.direction) << " " << c.steps;
        // All the bars stand in the same place. Disabling this one takes it out of the enabled
        // controls, so navigation from a later bar cannot find it.
        bar->set_enabled(false);
    }
}

TEST_F(ScrollbarTest, AFullSizeHandleHasNoTrackToDragAlong) {
    Scrollbar* bar = MakeBar(ScrollbarDirection::LeftToRight);
    // The handle fills the track and leaves 1 - 1 = 0 of it to travel along. A drag position
    // cannot be turned into a value then, so the value has to stay as it is.
    bar->set_size(1);
    bar->set_value(0.3f);
    PointerEventData* drag = Pointer();
    drag->position = Vector2{1000, 300};
    bar->OnBeginDrag(drag);
    bar->OnDrag(drag);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.3f);
    // Sizes are clamped like values: 4 becomes 1.
    bar->set_size(4);
    EXPECT_EQ(bar->get_size(), 1.0f);
}

TEST_F(ScrollbarTest, HoldingOnTheTrackPagesTowardsThePointerUntilTheHandleCoversIt) {
    struct Case {
        ScrollbarDirection direction;
        float pointerX;
    };
    // The reversed bar starts with its handle at the right end; the pointer on its left still
    // pulls the handle towards it.
    const Case cases[] = {{ScrollbarDirection::LeftToRight, 80}, {ScrollbarDirection::RightToLeft, -80}};
    for (const Case& c : cases) {
        Scrollbar* bar = MakeBar(c.direction);
        bar->set_value(0);
        // The vector is shared by both cases, and the reset to 0 may have added to it.
        reported_.clear();
        PointerEventData* press = Pointer();
        press->position = Vector2{c.pointerX, 0};  // overlay: screen points are world points here
        bar->OnPointerDown(press);
        EXPECT_FLOAT_EQ(bar->get_value(), 0.2f) << static_cast<int>(c.direction);  // the first page at once
        // From the first page at 0.2 four more reach 1.0, where the handle spans x = 60 to 100 and
        // covers the pointer at 80. At 0.8 it spans 28 to 68 and still falls short. The frames
        // left over must not page, which the count of five reports confirms.
        for (int frame = 0; frame < 8; ++frame) EndOfFrame();
        EXPECT_FLOAT_EQ(bar->get_value(), 1.0f) << static_cast<int>(c.direction);
        EXPECT_EQ(reported_.size(), 5u);
        bar->OnPointerUp(press);
        // Moves the handle to x = -20 to 20, away from the pointer, so a repeat that was still
        // running would page at the next frame and change the value.
        bar->set_value(0.5f);
        EndOfFrame();  // released: the repeat ends without paging again
        EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
        EXPECT_EQ(bar->m_PointerDownRepeat, nullptr);
        bar->set_enabled(false);
    }
}

TEST_F(ScrollbarTest, DraggingTheHandleKeepsTheGrabOffset) {
    Scrollbar* bar = MakeBar(ScrollbarDirection::LeftToRight);
    bar->set_value(0);  // handle from x -100 to -60, centre -80
    PointerEventData* drag = Pointer();
    drag->position = Vector2{-70, 0};  // 10 right of the handle's centre
    bar->OnInitializePotentialDrag(drag);
    // The drag starts with the first movement, without waiting for the pointer to travel a
    // threshold distance.
    EXPECT_FALSE(drag->useDragThreshold);
    bar->OnBeginDrag(drag);
    // Pointer at -70 less the handle's centre at -80.
    EXPECT_FLOAT_EQ(bar->m_Offset.x, 10.0f);
    drag->position = Vector2{10, 0};  // the handle's centre at 0: its corner 80 along a 160 track
    bar->OnDrag(drag);
    // The offset is taken off the pointer, so the centre goes to 10 - 10 = 0 and the value is 80 /
    // 160 = 0.5. Without it the handle would jump to be centred on the pointer and give 90 / 160 =
    // 0.5625.
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
}

}  // namespace UiSelectableTests
