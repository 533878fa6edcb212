// The touch joystick with injected touches: latching and taking fingers from the other sticks, the
// touch pad, output shaping (unit length, dead zone, normalising), the texture following the stick, tap
// counting, and the tap trigger's down and up signals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "game/effects/samples/Joystick.h"
#include "game/effects/samples/Signals.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/object/GameObject.h"

namespace SampleJoystickTests {

using MorvaEngine::Rect;
using sampletest::MessageProbe;
using sampletest::SampleScene;
using Vantor::Joystick;

constexpr int32_t kBegan = ios::kTouchBegan, kMoved = ios::kTouchMoved, kEnded = ios::kTouchEnded;

class JoystickTest : public SampleScene {
  protected:
    // A joystick whose GUI texture sits at `inset` (a zero scale, so the inset alone places it).
    Joystick* Stick(const char* name, Rect inset, bool touchPad = false, Rect zone = Rect{0, 0, 0, 0}) {
        Morva::GameObject* go = Make(name, Vector3f(0, 0, 0), nullptr, false);
        go->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
        AddNativeAs<MorvaEngine::GUITexture>(go, "GUITexture")->set_pixelInset(inset);
        Joystick* stick = Script<Joystick>(go);
        stick->touchPad = touchPad;
        stick->touchZone = zone;
        SetActive(go, true);
        return stick;
    }
    void Touching(std::vector<ios::TouchRecord> touches) {
        SetTouches(std::move(touches));
        Frame();
    }
    static float Length(const MorvaEngine::Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

TEST_F(JoystickTest, AFingerSlidingOntoTheFreeRightStickIsTakenFromTheLeftOne) {
    Joystick* left = Stick("Left", Rect{50, 50, 100, 100});
    Joystick* right = Stick("Right", Rect{810, 50, 100, 100});
    Touching({Touch(7, 100, 100, kBegan)});
    EXPECT_EQ(left->lastFingerId, 7);
    EXPECT_EQ(right->lastFingerId, -1);
    Touching({Touch(7, 125, 100, kMoved)});
    EXPECT_FLOAT_EQ(left->position.x, 0.5f);

    Touching({Touch(7, 860, 100, kMoved)});
    EXPECT_EQ(right->lastFingerId, 7);
    EXPECT_EQ(left->lastFingerId, -1);  // reset at once through LatchedFinger
    EXPECT_FLOAT_EQ(left->position.x, 0);
    EXPECT_FLOAT_EQ(left->gui->get_pixelInset().m_XMin, 50);
    Touching({Touch(7, 885, 125, kMoved)});
    EXPECT_FLOAT_EQ(right->position.x, 0.5f);
    EXPECT_FLOAT_EQ(right->position.y, 0.5f);
    EXPECT_TRUE(right->IsFingerDown());

    Touching({Touch(7, 885, 125, kEnded)});
    EXPECT_FALSE(right->IsFingerDown());
    EXPECT_FLOAT_EQ(right->position.x, 0);
}

TEST_F(JoystickTest, ATouchPadMeasuresFromTheTouchDownPointAcrossHalfItsZone) {
    Joystick* pad = Stick("Pad", Rect{0, 0, 0, 0}, true, Rect{0, 0, 200, 200});  // no texture: the zone stays
    Touching({Touch(1, 100, 100, kBegan)});
    EXPECT_FLOAT_EQ(pad->gui->get_color().a, 0.15f);
    struct Case {
        float x;
        float expected;
    };
    for (Case c : {Case{150, 0.5f}, Case{250, 1.0f}, Case{75, -0.25f}, Case{-100, -1.0f}}) {
        Touching({Touch(1, c.x, 100, kMoved)});
        EXPECT_FLOAT_EQ(pad->position.x, c.expected) << c.x;
        EXPECT_FLOAT_EQ(pad->position.y, 0);
    }
    Touching({Touch(1, 100, 100, kEnded)});
    EXPECT_FLOAT_EQ(pad->gui->get_color().a, 0.025f);
    EXPECT_FLOAT_EQ(pad->position.x, 0);
}

TEST_F(JoystickTest, OutputIsShapedToUnitLengthThroughTheDeadZoneAndTheTextureFollows) {
    Joystick* stick = Stick("Stick", Rect{50, 50, 100, 100});  // centre (100, 100), half size 50
    Touching({Touch(1, 50, 50, kBegan)});                      // the lower left corner: (-1, -1)
    EXPECT_NEAR(stick->position.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->position.y, -0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->gui->get_pixelInset().m_XMin, (-0.70710678f - 1) * 50 + 100, 1e-3f);
    EXPECT_FLOAT_EQ(stick->gui->get_pixelInset().m_Width, 100);

    struct Case {
        float deadZone;
        bool normalize;
        float offset;  // pixels right of the centre
        float length;
    };
    const Case cases[] = {
        {0.2f, true, 30, 0.5f},   // 0.6 ramps to (0.6 - 0.2) / 0.8
        {0.2f, true, 5, 0},       // 0.1 is inside the dead zone
        {0.2f, false, 30, 0.6f},  // without normalising only the dead zone applies
        {0, true, 0, 0},          // at rest with no dead zone: zero, not an undefined direction
        {0, true, 75, 1},         // beyond the stick: unit length
    };
    for (const Case& c : cases) {
        stick->deadZone = c.deadZone;
        stick->normalize = c.normalize;
        Touching({Touch(1, 100 + c.offset, 100, kMoved)});
        EXPECT_FALSE(std::isnan(stick->position.x));
        EXPECT_NEAR(Length(stick->position), c.length, 1e-5f) << c.deadZone << " " << c.offset;
        EXPECT_GE(stick->position.x, 0);
    }
}

TEST_F(JoystickTest, TapsInsideTheWindowCountUpAndTheCountFallsToZeroOnceItRunsOut) {
    Joystick* stick = Stick("Stick", Rect{50, 50, 100, 100});
    Touching({Touch(1, 100, 100, kBegan)});
    EXPECT_EQ(stick->tapCount, 1);
    Touching({Touch(1, 100, 100, kEnded)});
    Touching({});
    Touching({Touch(2, 100, 100, kBegan)});  // within 0.3 s
    EXPECT_EQ(stick->tapCount, 2);
    Touching({Touch(2, 100, 100, kMoved, 3)});  // the touch's own count is higher
    EXPECT_EQ(stick->tapCount, 3);
    for (int i = 0; i < 30; ++i) Touching({Touch(2, 100, 100, ios::kTouchStationary, 3)});  // held past the window
    EXPECT_EQ(stick->tapCount, 3);
    Touching({Touch(2, 100, 100, kEnded, 3)});
    Touching({});
    EXPECT_EQ(stick->tapCount, 0);
}

TEST_F(JoystickTest, TheTriggerSendsDownOnceAndUpOnEveryFrameTheCountIsZero) {
    Joystick* stick = Stick("Stick", Rect{50, 50, 100, 100});
    MessageProbe* probe = Script<MessageProbe>(Make("Gun"));
    auto* trigger = Script<Vantor::TriggerOnMouseOrJoystick>(Make("Trigger"));
    auto to = [&](const char* action) {
        auto* item = managed::New<Vantor::ReceiverItem>();
        item->receiver = probe->get_gameObject();
        item->action = System::String::New(action);
        auto* sender = managed::New<Vantor::SignalSender>();
        sender->receivers = managed::Array<Vantor::ReceiverItem*>::New(1);
        (*sender->receivers)[0] = item;
        return sender;
    };
    trigger->mouseDownSignals = to("OnStartFire");
    trigger->mouseUpSignals = to("OnStopFire");
    Touching({});
    Touching({});
    Touching({});
    EXPECT_EQ(probe->Count("OnStartFire"), 0u);
    const size_t idleUps = probe->Count("OnStopFire");
    EXPECT_GE(idleUps, 2u);  // every frame, not only on release

    Touching({Touch(1, 100, 100, kBegan)});
    for (int i = 0; i < 40; ++i) Touching({Touch(1, 100, 100, ios::kTouchStationary)});
    EXPECT_EQ(probe->Count("OnStartFire"), 1u);
    EXPECT_TRUE(trigger->state);
    EXPECT_EQ(probe->Count("OnStopFire"), idleUps + 1);  // the one in flight when the tap came

    Touching({Touch(1, 100, 100, kEnded)});
    Touching({});
    const size_t afterRelease = probe->Count("OnStopFire");
    Frames(4);
    EXPECT_EQ(probe->Count("OnStopFire"), afterRelease + 4);
    EXPECT_FALSE(trigger->state);
    EXPECT_EQ(probe->Count("OnStartFire"), 1u);
    (void)stick;
}

}  // namespace SampleJoystickTests
