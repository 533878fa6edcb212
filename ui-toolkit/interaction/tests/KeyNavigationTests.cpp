// Key navigation and bindings: explicit links against the direction search (the 45-degree cone, doubled
// off-axis distance, disabled buttons skipped, the later of equal candidates), Tab and Shift+Tab orders,
// a control that starts selected, the legacy links' upgrade, and key bindings pressing and clicking through
// the UI camera only for a key seen going down while active and under their modifier.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "platform/managed/String.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIKeyNavigation.h"

namespace keynavtest {
using MorvaEngine::GameObject;
using MorvaEngine::KeyCode;
using Constraint = UIKeyNavigation::Constraint;

// Every result here is read from the camera's selected object. Since selection changes take effect
// during a frame, the helpers run frames around each action.
class KeyNavigationTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
    }
    void TearDown() override {
        UICamera::set_selectedObject(nullptr);
        frames.Frame();
        UICameraTest::TearDown();
    }
    // The frame per call enables the objects one at a time in the order they are made, which the
    // tie cases rely on.
    UIKeyNavigation* Nav(const char* name, float x, float y) {
        GameObject* go = AddButton(ui.root, name, x, y, 40, 40, 1);
        auto* nav = go->AddComponent<UIKeyNavigation>();
        frames.Frame();
        return nav;
    }
    // The object selected after the key, once the camera has carried the change out.
    std::string After(UIKeyNavigation* from, KeyCode key) {
        // Selecting the start object first makes each call independent of where the last one
        // ended, so getting the start's own name back means the key moved nothing. The key goes
        // straight to the handler, bypassing the input manager.
        UICamera::set_selectedObject(from->get_gameObject());
        frames.Frame();
        from->OnKey(key);
        frames.Frame();
        GameObject* sel = UICamera::get_selectedObject();
        return managed::IsAlive(sel) ? sel->get_name()->ToUTF8() : "none";
    }
    // The change counts as a press or release for one frame only. Clearing keeps a held key held
    // but stops the next frame from seeing it go down again.
    void Key(int32_t code, bool down) {
        input->SetKeyState(code, down);
        frames.Frame();
        input->ClearFrameInput();
    }
};

TEST_F(KeyNavigationTest, ExplicitLinksAreFollowedOnlyWhenSetAndActive) {
    UIKeyNavigation* self = Nav("self", 0, 0);
    UIKeyNavigation* right = Nav("right", 200, 0);
    UIKeyNavigation* hidden = Nav("hidden", 0, 200);
    // Gives Down a real candidate. Explicit ignores it for want of a link, None finds it by
    // search, and Horizontal rules out vertical moves, so the same key gives "self", "below" and
    // "self".
    Nav("below", 0, -200);
    self->constraint = Constraint::Explicit;
    self->onRight = right->get_gameObject();
    self->onUp = hidden->get_gameObject();
    hidden->get_gameObject()->SetActive(false);
    EXPECT_EQ(After(self, KeyCode::RightArrow), "right");
    EXPECT_EQ(After(self, KeyCode::UpArrow), "self");
    EXPECT_EQ(After(self, KeyCode::DownArrow), "self");  // a neighbour below, but no link
    self->constraint = Constraint::None;
    EXPECT_EQ(After(self, KeyCode::DownArrow), "below");
    self->constraint = Constraint::Horizontal;
    EXPECT_EQ(After(self, KeyCode::DownArrow), "self");
}

TEST_F(KeyNavigationTest, TheSearchTakesTheNearestWithinTheConeWeightingOffAxisTwice) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> candidates;  // named c0, c1, ... in enabling order
        const char* expected;
    };
    // The cone compares off-axis with forward distance: 100 against 100 is inside, 102 against 100
    // is outside. In the weighting row the point at (100, 50) is about 112 away in a straight line
    // and would beat 130, but doubling the 50 makes it about 141, so c1 wins. The last two rows
    // mirror each other to show that order, not side, breaks a tie.
    const Case cases[] = {
        {"exactly 45 degrees is inside", {{100, 100}}, "c0"},
        {"just beyond 45 degrees is outside", {{100, 102}}, "self"},
        {"behind is outside", {{-100, 0}}, "self"},
        {"off-axis counts twice", {{100, 50}, {130, 0}}, "c1"},
        {"nearer straight ahead wins", {{200, 0}, {100, 0}}, "c1"},
        {"equal distances: the later wins", {{100, 10}, {100, -10}}, "c1"},
        {"equal distances, other order", {{100, -10}, {100, 10}}, "c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row from an empty world; candidates left from an earlier row could win the
        // search.
        Restart();
        UIKeyNavigation* self = Nav("self", 0, 0);
        int i = 0;
        for (auto [x, y] : c.candidates) Nav(("c" + std::to_string(i++)).c_str(), x, y);
        EXPECT_EQ(After(self, KeyCode::RightArrow), c.expected);
    }
}

TEST_F(KeyNavigationTest, ADisabledButtonIsSkippedBySearchButReachedByLink) {
    UIKeyNavigation* self = Nav("self", 0, 0);
    UIKeyNavigation* off = Nav("off", 100, 0);
    Nav("far", 300, 0);
    // "off" is the nearer candidate, 100 against 300, so landing on "far" shows it was passed over
    // for being disabled.
    off->get_gameObject()->AddComponent<UIButton>()->set_isEnabled(false);
    EXPECT_EQ(After(self, KeyCode::RightArrow), "far");
    // An explicit link is followed without that check, so it reaches the disabled button.
    self->onRight = off->get_gameObject();
    EXPECT_EQ(After(self, KeyCode::RightArrow), "off");
}

TEST_F(KeyNavigationTest, TabWalksRightFirstAndShiftTabLeftFirst) {
    UIKeyNavigation* self = Nav("self", 0, 0);
    Nav("left", -100, 0);
    // Present so that Tab has a vertical neighbour to pass over while horizontal ones exist.
    Nav("up", 0, 100);
    Nav("right", 100, 0);
    EXPECT_EQ(After(self, KeyCode::Tab), "right");
    // Shift is held in the input manager, not passed to the handler, so it stays down through the
    // frames that After runs and must be let go before the next case.
    input->SetKeyState(static_cast<int32_t>(KeyCode::LeftShift), true);
    EXPECT_EQ(After(self, KeyCode::Tab), "left");
    input->SetKeyState(static_cast<int32_t>(KeyCode::LeftShift), false);
    input->ClearFrameInput();

    // Without left or right neighbours: down before up, and up first under Shift.
    Restart();
    // Taken anew because the restart replaced the world that the earlier pointer belonged to.
    UIKeyNavigation* lone = Nav("self", 0, 0);
    Nav("up", 0, 100);
    Nav("down", 0, -100);
    EXPECT_EQ(After(lone, KeyCode::Tab), "down");
    input->SetKeyState(static_cast<int32_t>(KeyCode::RightShift), true);
    EXPECT_EQ(After(lone, KeyCode::Tab), "up");
    input->SetKeyState(static_cast<int32_t>(KeyCode::RightShift), false);
    input->ClearFrameInput();
}

TEST_F(KeyNavigationTest, ClickSelectsTheLinkAndStartsSelectedTakesAnEmptySelection) {
    UIKeyNavigation* self = Nav("self", 0, 0);
    UIKeyNavigation* other = Nav("other", 100, 0);
    self->onClick = other->get_gameObject();
    // The handler only asks for the change; the next frame makes it visible to the check.
    self->OnClick();
    frames.Frame();
    EXPECT_EQ(UICamera::get_selectedObject(), other->get_gameObject());

    other->get_gameObject()->SetActive(false);  // the selection is no longer usable
    frames.Frame();
    GameObject* go = AddButton(ui.root, "first", 0, -100, 40, 40, 1);
    // The object is inactive while the component is added, so startsSelected is already set when
    // it is enabled. The selection is taken then, and the scheme switches to Controller.
    go->SetActive(false);
    auto* nav = go->AddComponent<UIKeyNavigation>();
    nav->startsSelected = true;
    go->SetActive(true);
    frames.Frame();
    EXPECT_EQ(UICamera::get_selectedObject(), go);
    EXPECT_EQ(UICamera::currentScheme, UICamera::ControlScheme::Controller);
}

TEST_F(KeyNavigationTest, UpgradeMovesLegacyLinksWithoutOverwriting) {
    GameObject* a = AddButton(ui.root, "a", 0, 0, 40, 40, 1);
    GameObject* b = AddButton(ui.root, "b", 100, 0, 40, 40, 1);
    GameObject* c = AddButton(ui.root, "c", 0, 100, 40, 40, 1);
    // Keeps the upgrade from running until the old and new links are all in place; it runs when
    // the object is activated again.
    a->SetActive(false);
    auto* keys = a->AddComponent<UIButtonKeys>();
    auto* bk = b->AddComponent<UIButtonKeys>();
    auto* ck = c->AddComponent<UIButtonKeys>();
    keys->selectOnRight = bk;
    keys->selectOnUp = ck;
    // Up has both a new link and an old one. The new one to b must win, and the old one to c is
    // left as it was, while the right link is moved over and its old slot cleared.
    keys->onUp = b;
    a->SetActive(true);
    EXPECT_EQ(keys->onRight.Get(), b);
    EXPECT_EQ(keys->selectOnRight.Get(), nullptr);
    EXPECT_EQ(keys->onUp.Get(), b);
    EXPECT_EQ(keys->selectOnUp.Get(), ck);
}

TEST_F(KeyNavigationTest, BindingsPressAndClickOnlyForAKeySeenGoingDown) {
    const int32_t kF = static_cast<int32_t>(KeyCode::F);
    GameObject* go = AddButton(ui.root, "bound", 0, 0, 40, 40, 1);
    auto* binding = go->AddComponent<UIKeyBinding>();
    binding->keyCode = KeyCode::F;
    frames.Frame();
    // Discards what the set-up produced so that the lists below hold the key's events alone.
    liroTest::TakeEvents();
    Key(kF, true);
    Key(kF, false);
    // The order matters: the release is reported before the click.
    EXPECT_EQ(liroTest::TakeEvents(),
              (std::vector<std::string>{"bound:OnPress(true)", "bound:OnPress(false)", "bound:OnClick"}));

    // Held before the binding was active: the release clicks nothing.
    binding->set_enabled(false);
    Key(kF, true);
    binding->set_enabled(true);
    Key(kF, false);
    EXPECT_TRUE(liroTest::TakeEvents().empty());

    // Under a modifier: nothing without it.
    binding->modifier = UIKeyBinding::Modifier::Control;
    Key(kF, true);
    Key(kF, false);
    EXPECT_TRUE(liroTest::TakeEvents().empty());
    // The right-hand key satisfies Control. It stays held across both frames, and the three events
    // are the press, the release and the click.
    input->SetKeyState(static_cast<int32_t>(KeyCode::RightControl), true);
    Key(kF, true);
    Key(kF, false);
    EXPECT_EQ(liroTest::TakeEvents().size(), 3u);
    // Let go before the modifier is set back to None, so the Select case runs with the bound key
    // alone.
    input->SetKeyState(static_cast<int32_t>(KeyCode::RightControl), false);
    input->ClearFrameInput();

    // Select: the release selects the object.
    binding->modifier = UIKeyBinding::Modifier::None;
    binding->action = UIKeyBinding::Action::Select;
    Key(kF, true);
    Key(kF, false);
    // The release asks for the selection, and one more frame carries it out.
    frames.Frame();
    EXPECT_EQ(UICamera::get_selectedObject(), go);
}

}  // namespace keynavtest
