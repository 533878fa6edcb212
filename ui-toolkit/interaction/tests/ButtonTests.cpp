// Buttons: the colour state machine over control scheme and event, the enabled rule read from the
// colliders, disabling through isEnabled (collider, colour, sprite), the click guard against a click
// raised from another button's callbacks, the default colour re-applied by state, a real tap through
// the UI camera, and the image button's atlas check and snapping.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenColor.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace buttontest {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using State = UIButtonColor::State;
using Scheme = UICamera::ControlScheme;

// Most tests call the button's event handlers directly, so they set by hand what the camera would
// otherwise provide: the control scheme, the current touch and the hovered object. The tap test
// goes through the camera instead.
class ButtonTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
    }
    // A 200 x 100 quad with a widget collider and a button, started.
    UIButton* Button(const char* name, float x = 0.0f) {
        GameObject* go = AddButton(ui.root, name, x, 0.0f, 200, 100, 1);
        auto* b = go->AddComponent<UIButton>();
        // The frame lets the new component start, so a test that needs other settings at start has
        // to build its button itself, as the sprite test does.
        frames.Frame();
        return b;
    }
    // Reads the colour the tween is heading for, not the one on show, so a test can check the
    // chosen state colour without waiting for the tween. It needs a TweenColor on the tween
    // target, so a colour change must have come first.
    static Color TweenedTo(UIButtonColor* b) { return b->tweenTarget->GetComponent<TweenColor>()->to; }
    // The delegate keeps the pointer, so the counter has to live as long as clicks can be raised.
    static EventDelegate::Callback* Count(int* n) {
        return managed::NewDelegate<EventDelegate::Callback>([n] { ++*n; });
    }
};

TEST_F(ButtonTest, StatesFollowTheEventAndTheControlScheme) {
    struct Case {
        const char* name;
        Scheme scheme;
        // Gets the button, its own object and a second button's object, which serves as somewhere
        // else to release, hover or press.
        std::function<void(UIButton*, GameObject* self, GameObject* other)> events;
        State expected;
    };
    const Case cases[] = {
        {"touch press", Scheme::Touch,
         [](UIButton* b, GameObject* self, GameObject*) {
             liroTest::UseTouch(Scheme::Touch, self, self);
             b->OnPress(true);
         },
         State::Pressed},
        {"touch release over the button ends normal", Scheme::Touch,
         [](UIButton* b, GameObject* self, GameObject*) {
             liroTest::UseTouch(Scheme::Touch, self, self);
             // The button is hovered here too, as in the mouse case below; the scheme alone makes
             // the difference between ending normal and ending hovered.
             UICamera::hoveredObject = self;
             b->OnPress(true);
             b->OnPress(false);
         },
         State::Normal},
        {"mouse release over the hovered button ends hovered", Scheme::Mouse,
         [](UIButton* b, GameObject* self, GameObject*) {
             liroTest::UseTouch(Scheme::Mouse, self, self);
             UICamera::hoveredObject = self;
             b->OnPress(true);
             b->OnPress(false);
         },
         State::Hover},
        {"mouse release while another object is hovered", Scheme::Mouse,
         [](UIButton* b, GameObject* self, GameObject* other) {
             liroTest::UseTouch(Scheme::Mouse, self, self);
             // Differs from the case before only in the hovered object: for the mouse, that
             // decides between Hover and Normal.
             UICamera::hoveredObject = other;
             b->OnPress(true);
             b->OnPress(false);
         },
         State::Normal},
        {"controller release over the button", Scheme::Controller,
         [](UIButton* b, GameObject* self, GameObject*) {
             // No hovered object is set, yet the button ends hovered: under the controller the
             // release does not depend on it.
             liroTest::UseTouch(Scheme::Controller, self, self);
             b->OnPress(true);
             b->OnPress(false);
         },
         State::Hover},
        {"release elsewhere", Scheme::Mouse,
         [](UIButton* b, GameObject* self, GameObject* other) {
             // The button is still the hovered object, but the touch's two objects differ, and
             // that is enough to end in Normal.
             liroTest::UseTouch(Scheme::Mouse, self, other);
             UICamera::hoveredObject = self;
             b->OnPress(true);
             b->OnPress(false);
         },
         State::Normal},
        {"hover in", Scheme::Mouse, [](UIButton* b, GameObject*, GameObject*) { b->OnHover(true); }, State::Hover},
        {"hover in and out", Scheme::Mouse,
         [](UIButton* b, GameObject*, GameObject*) {
             b->OnHover(true);
             b->OnHover(false);
         },
         State::Normal},
        {"drag back over by the touch that pressed it", Scheme::Touch,
         [](UIButton* b, GameObject* self, GameObject*) {
             // There is no OnPress before this: the touch's own record of the pressed object is
             // what brings the pressed state back.
             liroTest::UseTouch(Scheme::Touch, self, self);
             b->OnDragOver();
         },
         State::Pressed},
        {"drag over by another touch without dragHighlight", Scheme::Touch,
         [](UIButton* b, GameObject*, GameObject* other) {
             liroTest::UseTouch(Scheme::Touch, other, other);
             b->OnDragOver();
         },
         State::Normal},
        {"drag over by another touch with dragHighlight", Scheme::Touch,
         [](UIButton* b, GameObject*, GameObject* other) {
             // Set on this case's own button, so the flag does not reach the cases after it.
             b->dragHighlight = true;
             liroTest::UseTouch(Scheme::Touch, other, other);
             b->OnDragOver();
         },
         State::Pressed},
        {"deselection with one touch unhovers", Scheme::Touch,
         [](UIButton* b, GameObject* self, GameObject*) {
             // Hovered first, so that Normal at the end proves the deselection did something; a
             // new button is in that state anyway.
             b->OnHover(true);
             liroTest::UseTouch(Scheme::Touch, self, self);
             b->OnSelect(false);
         },
         State::Normal},
        {"selection under a touch does nothing", Scheme::Touch,
         [](UIButton* b, GameObject* self, GameObject*) {
             // The same call as in the controller case below, which ends in Hover, so the scheme
             // is what holds the state back here.
             liroTest::UseTouch(Scheme::Touch, self, self);
             b->OnSelect(true);
         },
         State::Normal},
        {"selection under the controller hovers", Scheme::Controller,
         [](UIButton* b, GameObject* self, GameObject*) {
             liroTest::UseTouch(Scheme::Controller, self, self);
             b->OnSelect(true);
         },
         State::Hover},
    };
    for (const Case& c : cases) {
        Restart();
        UIButton* b = Button("B");
        UIButton* other = Button("Other", 300.0f);
        // Set before the events because the two plain hover cases do not call UseTouch.
        UICamera::currentScheme = c.scheme;
        c.events(b, b->get_gameObject(), other->get_gameObject());
        EXPECT_EQ(b->get_state(), c.expected) << c.name;
        // Both are static and would carry over into the next case; the controller release, for
        // one, relies on finding no hovered object.
        UICamera::currentTouch = nullptr;
        UICamera::hoveredObject = nullptr;
    }
}

TEST_F(ButtonTest, TheStateColourIsTweenedAndADisabledComponentSnapsBackToNormal) {
    UIButton* b = Button("B");
    Color start = b->get_defaultColor();
    b->OnHover(true);
    EXPECT_EQ(TweenedTo(b), b->hover);
    // Half a second at sixty frames a second, enough for the tween to reach the hover colour.
    for (int i = 0; i < 30; ++i) frames.Frame();
    EXPECT_EQ(b->GetComponent<UIWidget>()->get_color(), b->hover);
    // This switches the component off, which is not the same as set_isEnabled(false): the state
    // becomes Normal rather than Disabled. The start colour must be back with no frame in between,
    // and the tween must be off, or it would go on writing its own colour.
    b->set_enabled(false);
    EXPECT_EQ(b->get_state(), State::Normal);
    EXPECT_EQ(b->GetComponent<UIWidget>()->get_color(), start);
    EXPECT_FALSE(b->GetComponent<TweenColor>()->get_enabled());
}

TEST_F(ButtonTest, WithoutAnyColliderAButtonIsDisabledAndIgnoresEvents) {
    // A plain quad instead of AddButton, so that the object has no collider for the button to
    // find.
    LiroTestQuad* quad = AddQuad(ui.root, "Bare", 1);
    auto* b = quad->get_gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    EventDelegate::Add(b->onClick, Count(&clicks));
    frames.Frame();
    EXPECT_FALSE(b->get_isEnabled());
    // Start found it disabled: the disabled colour is in place at once.
    EXPECT_EQ(b->get_state(), State::Disabled);
    // The touch points at the button, so the calls below are ignored because it is disabled and
    // not for want of a matching touch.
    liroTest::UseTouch(Scheme::Touch, quad->get_gameObject(), quad->get_gameObject());
    b->OnHover(true);
    b->OnPress(true);
    b->OnClick();
    EXPECT_EQ(b->get_state(), State::Disabled);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DisablingTurnsTheColliderOffTweensToTheDisabledColourAndShowsTheDisabledSprite) {
    liroTest::SampleAtlas atlas;
    liroTest::BuildSampleAtlas(scene, shaders, atlas);
    // A failed ASSERT in a helper ends only the helper, so the test has to ask for it and stop
    // here itself.
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* disabledSprite;
        const char* shown;
    };
    for (const Case& c : {Case{"white", "white"}, Case{"", "button"}}) {
        GameObject* go = AddButton(ui.root, "S", 0, 0, 80, 48, 1);
        // The root keeps the collider but stops drawing; the child sprite is the face whose name
        // and colour the test reads.
        go->GetComponent<LiroTestQuad>()->set_enabled(false);
        auto* sprite = scene.Child(go, "Face")->AddComponent<UISprite>();
        sprite->set_atlas(atlas.atlas);
        sprite->set_spriteName(MORVA_LITERAL("button"));
        sprite->SetDimensions(80, 48);
        auto* b = go->AddComponent<UIButton>();
        // Set before the first frame, so that the button starts with the child sprite as its
        // target and not its own object.
        b->tweenTarget = sprite->get_gameObject();
        b->disabledSprite = System::String::New(c.disabledSprite);
        frames.Frame();
        // Were the button disabled already, the switch below would change nothing and the checks
        // after it would prove little.
        ASSERT_TRUE(b->get_isEnabled());
        b->set_isEnabled(false);
        EXPECT_FALSE(go->GetComponent<MorvaEngine::Collider>()->get_enabled());
        EXPECT_FALSE(b->get_isEnabled());
        EXPECT_EQ(b->get_state(), State::Disabled);
        EXPECT_EQ(TweenedTo(b), b->disabledColor);
        EXPECT_EQ(sprite->get_spriteName()->ToUTF8(), c.shown) << c.disabledSprite;
        // pixelSnap is off: the widget keeps its size whatever the sprite.
        EXPECT_EQ(sprite->get_width(), 80);
        // Switching it on again has to undo both parts, the state and the sprite name.
        b->set_isEnabled(true);
        EXPECT_EQ(b->get_state(), State::Normal);
        EXPECT_EQ(sprite->get_spriteName()->ToUTF8(), "button");
        Restart();
    }
}

TEST_F(ButtonTest, AClickRaisedWhileAnotherButtonsCallbacksRunIsIgnored) {
    UIButton* a = Button("A");
    UIButton* b = Button("B", 300.0f);
    int aClicks = 0, bClicks = 0;
    UIButton* seen = nullptr;
    EventDelegate::Add(b->onClick, Count(&bClicks));
    EventDelegate::Add(a->onClick, managed::NewDelegate<EventDelegate::Callback>([&] {
                           ++aClicks;
                           seen = UIButton::current.Get();
                           // Raised while UIButton::current still holds the first button, which is
                           // what makes the second one ignore the click.
                           b->OnClick();
                       }));
    a->OnClick();
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(seen, a);
    EXPECT_EQ(bClicks, 0);
    // Cleared once the callbacks are done; otherwise the direct click below would be ignored as
    // well.
    EXPECT_EQ(UIButton::current.Get(), nullptr);
    b->OnClick();
    EXPECT_EQ(bClicks, 1);
}

TEST_F(ButtonTest, DefaultColourIsReappliedInTheHeldStateExceptDisabled) {
    UIButton* b = Button("B");
    const Color red{1, 0, 0, 1};
    b->OnHover(true);
    // While hovered, the new default is only stored and the hover colour stays the target; red
    // becomes the target when the hover ends.
    b->set_defaultColor(red);
    EXPECT_EQ(TweenedTo(b), b->hover);  // the hover colour tweened again
    b->OnHover(false);
    EXPECT_EQ(TweenedTo(b), red);
    b->set_isEnabled(false);
    ASSERT_EQ(b->get_state(), State::Disabled);
    // A marker: any new tween would overwrite this target, so finding it unchanged below shows
    // that none was started.
    b->GetComponent<TweenColor>()->to = Color{0, 0, 1, 1};
    b->set_defaultColor(Color{0, 1, 0, 1});
    EXPECT_EQ(b->GetComponent<TweenColor>()->to, (Color{0, 0, 1, 1}));  // nothing tweened
    // The new default is kept all the same, for when the button is enabled again.
    EXPECT_EQ(b->get_defaultColor(), (Color{0, 1, 0, 1}));
}

TEST_F(ButtonTest, ATapThroughTheCameraClicksOnceAndEndsNormal) {
    UIButton* b = Button("B");
    int clicks = 0;
    EventDelegate::Add(b->onClick, Count(&clicks));
    // Here the events come from touch input through the camera, so the test also covers their
    // order: the first frame leaves the button pressed, the second releases it and raises exactly
    // one click.
    TouchFrame({{0, 0, Px(0), Py(0)}});
    EXPECT_EQ(b->get_state(), State::Pressed);
    TouchFrame({{0, 3, Px(0), Py(0)}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->get_state(), State::Normal);
}

TEST_F(ButtonTest, TheImageButtonShowsOnlyNamesOfItsAtlasAndSnapsByDefault) {
    liroTest::SampleAtlas atlas;
    liroTest::BuildSampleAtlas(scene, shaders, atlas);
    ASSERT_FALSE(HasFatalFailure());
    GameObject* go = AddButton(ui.root, "I", 0, 0, 100, 100, 1);
    auto* sprite = scene.Child(go, "Face")->AddComponent<UISprite>();
    sprite->set_atlas(atlas.atlas);
    sprite->set_spriteName(MORVA_LITERAL("white"));
    sprite->SetDimensions(100, 100);
    auto* ib = go->AddComponent<UIImageButton>();
    EXPECT_TRUE(ib->pixelSnap);
    ib->normalSprite = MORVA_LITERAL("white");
    ib->hoverSprite = MORVA_LITERAL("button");
    // A name the atlas does not hold: the press below must leave the hover sprite showing instead
    // of an unknown one.
    ib->pressedSprite = MORVA_LITERAL("no such sprite");
    frames.Frame();
    ib->OnHover(true);
    EXPECT_EQ(sprite->get_spriteName()->ToUTF8(), "button");
    // The sprite was set to 100 wide, so 40 can only come from the snapping.
    EXPECT_EQ(sprite->get_width(), 40);  // snapped to the sprite's pixels
    ib->OnPress(true);
    EXPECT_EQ(sprite->get_spriteName()->ToUTF8(), "button");
    ib->set_isEnabled(false);
    EXPECT_FALSE(go->GetComponent<MorvaEngine::Collider>()->get_enabled());
}

}  // namespace buttontest
