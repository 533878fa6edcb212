// The tutorial overlays on the stepped clock: the fade in and out with its scheduled hide (cancelled by a later
// show), placement on a target under the overlay's own parent, the dash hand's 2.6-second cycle with its sprites,
// the tap hand's twinkle, the tap target's glow snapped to 174 and the guide arrow's directions; the developer's
// message box on the dialog box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/hud/TutorialOverlays.h"
#include "game/battle/hud/UIController.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace tutorialoverlaytest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using namespace Vantor::Games::QuestBattle::UI;

GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class TutorialOverlayTest : public gametest::GameWorldTest {
  protected:
    template <class T>
    T* Overlay(const char* name) {
        GameObject* go = Node(nullptr, name);
        go->AddComponent<UISprite>();
        return go->AddComponent<T>();
    }
};

TEST_F(TutorialOverlayTest, AScheduledHideIsCancelledByALaterShowAndHidingOnlyFades) {
    auto* box = Overlay<TutorialDialogBoxUI>("DialogBox");
    box->textLabel = Node(box->get_gameObject(), "Text")->AddComponent<UILabel>();
    box->set_Text(S("Move with the pad"));
    EXPECT_EQ(U(box->get_Text()), "Move with the pad");
    box->get_gameObject()->SetActive(false);

    box->Show(3.0f);
    EXPECT_TRUE(box->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(box->widget->get_alpha(), 0);
    Frames(70);
    EXPECT_NEAR(box->widget->get_alpha(), 1, 0.01);  // faded in over a second
    box->Show();                                     // before the three seconds are out
    Frames(60 * 4);
    EXPECT_NEAR(box->widget->get_alpha(), 1, 0.01);

    // Without a later show the hide comes and fades it out; the object stays active.
    box->Show(1.0f);
    Frames(60 * 3);
    EXPECT_NEAR(box->widget->get_alpha(), 0, 0.01);
    EXPECT_TRUE(box->get_gameObject()->get_activeSelf());

    // On an inactive overlay a hide does nothing.
    box->get_gameObject()->SetActive(false);
    box->widget->set_alpha(0.4f);
    box->Hide();
    EXPECT_FLOAT_EQ(box->widget->get_alpha(), 0.4f);
}

TEST_F(TutorialOverlayTest, PlacedOnATargetItKeepsItsParent) {
    GameObject* hud = Node(nullptr, "HUD");
    GameObject* button = Node(hud, "Button");
    button->get_transform()->set_localPosition(Vector3{120, -80, 0});
    GameObject* layer = Node(nullptr, "TutorialLayer");
    layer->get_transform()->set_localPosition(Vector3{10, 10, 0});
    auto* arrow = Overlay<GuideArrowUI>("Arrow");
    arrow->get_transform()->SetParent(layer->get_transform(), false);
    arrow->SetPositionWithTransform(button->get_transform());
    EXPECT_EQ(arrow->get_transform()->get_parent(), layer->get_transform());
    EXPECT_EQ(arrow->get_transform()->get_position(), button->get_transform()->get_position());
    arrow->SetPositionWithTransform(button->get_transform(), Vector3{0, 60, 0});
    EXPECT_EQ(arrow->get_transform()->get_localPosition(), (Vector3{110, -30, 0}));

    arrow->set_Direction(GuideArrowUIDirection::Left);
    EXPECT_NEAR(arrow->get_transform()->get_localEulerAngles().z, 270, 0.01);
    arrow->set_Direction(static_cast<GuideArrowUIDirection>(7));  // changes nothing
    EXPECT_NEAR(arrow->get_transform()->get_localEulerAngles().z, 270, 0.01);
    arrow->set_Direction(GuideArrowUIDirection::Down);
    EXPECT_NEAR(arrow->get_transform()->get_localEulerAngles().z, 0, 0.01);
}

TEST_F(TutorialOverlayTest, TheDashHandRepeatsItsCycleOfTwoPointSixSeconds) {
    auto* dash = Overlay<FingerDashUI>("FingerDash");
    dash->fingerSprite = Node(dash->get_gameObject(), "Hand")->AddComponent<UISprite>();
    dash->fingerSprite->set_spriteName(S("hand_1"));
    // Phases at a tenth of a second (exact in binary halves would be kinder; the steps land inside each phase).
    struct Sample {
        double at;
        const char* sprite;
        FingerDashUIStates state;
    };
    const Sample samples[] = {
        {0.2, "hand_1", FingerDashUIStates::Dash},        // dashing
        {0.5, "hand_2", FingerDashUIStates::DashFinish},  // holding at the end
        {1.0, "hand_1", FingerDashUIStates::BackToOriginalPosition},
        {1.9, "hand_1", FingerDashUIStates::Wait},
        {2.4, "hand_2", FingerDashUIStates::ReadyToDash},  // pressed
        {2.75, "hand_2", FingerDashUIStates::Dash},        // the next cycle's dash
    };
    double now = 0;
    for (const Sample& s : samples) {
        while (now + 1e-9 < s.at) {
            Frame(0.05);
            now += 0.05;
        }
        SCOPED_TRACE(s.at);
        EXPECT_EQ(U(dash->fingerSprite->get_spriteName()), s.sprite);
        EXPECT_EQ(dash->FingerDashUIStates, s.state);
    }
    // The dash ends on its end point before the way back starts there (not at the base).
    FingerDashUI* fresh = Overlay<FingerDashUI>("Fresh");
    fresh->fingerSprite = Node(fresh->get_gameObject(), "Hand")->AddComponent<UISprite>();
    fresh->SetFingerPosition(Vector3{120, -90, 0}, Vector3{10, -90, 0});
    Frame(0.15);
    Frame(0.15);
    EXPECT_NEAR(fresh->fingerSprite->get_transform()->get_localPosition().x, 10, 0.01);
    Frame(0.25);
    Frame(0.25);  // the hold ends: the return begins at its start, the end point
    EXPECT_NEAR(fresh->fingerSprite->get_transform()->get_localPosition().x, 10, 0.5);
    EXPECT_NEAR(fresh->fingerSprite->get_transform()->get_localPosition().y, -90, 0.5);
}

TEST_F(TutorialOverlayTest, TheTapHandTwinklesAndTheTapTargetGlowsUpTo174) {
    auto* tap = Overlay<FingerTapUI>("FingerTap");
    tap->fingerSprite = Node(tap->get_gameObject(), "Hand")->AddComponent<UISprite>();
    tap->tapEffectSprite = Node(tap->get_gameObject(), "Effect")->AddComponent<UISprite>();
    tap->set_IsEnabled(false);
    EXPECT_FALSE(tap->get_gameObject()->get_activeSelf());
    tap->set_IsEnabled(true);
    EXPECT_TRUE(tap->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(tap->fingerSprite->get_spriteName()), "hand_1");
    Frames(50);  // 0.83 s
    EXPECT_EQ(U(tap->fingerSprite->get_spriteName()), "hand_2");
    EXPECT_TRUE(tap->tapEffectSprite->get_gameObject()->get_activeSelf());
    Frames(50);
    EXPECT_EQ(U(tap->fingerSprite->get_spriteName()), "hand_1");
    EXPECT_FALSE(tap->tapEffectSprite->get_gameObject()->get_activeSelf());

    auto* point = Overlay<FingerTapPointUI>("FingerTapPoint");
    point->pointer1Sprite = Node(point->get_gameObject(), "Glow")->AddComponent<UISprite>();
    point->pointer2Sprite = Node(point->get_gameObject(), "Ring")->AddComponent<UISprite>();
    Frame();
    int largest = 0;
    bool faded = false;
    for (int i = 0; i < 200 && !faded; ++i) {
        largest = std::max(largest, point->pointer1Sprite->get_width());
        if (point->FingerTapPointUIState == FingerTapPointUIState::FadeGlow) faded = true;
        Frame();
    }
    ASSERT_TRUE(faded);
    EXPECT_LE(largest, 184);
    EXPECT_EQ(point->pointer1Sprite->get_width(), 174);
    EXPECT_EQ(point->pointer1Sprite->get_height(), 174);
    // The fade runs out and the glow starts over small and clear.
    for (int i = 0; i < 200 && point->FingerTapPointUIState == FingerTapPointUIState::FadeGlow; ++i) Frame();
    EXPECT_EQ(point->FingerTapPointUIState, FingerTapPointUIState::Glow);
    EXPECT_LE(point->pointer1Sprite->get_width(), 60);
}

TEST_F(TutorialOverlayTest, TheMovingHandSlidesBackAndForth) {
    auto* move = Overlay<FingerMoveUI>("FingerMove");
    move->fingerSprite = Node(move->get_gameObject(), "Hand")->AddComponent<UISprite>();
    Frames(45);  // half a stroke: the middle
    EXPECT_NEAR(move->fingerSprite->get_transform()->get_localPosition().x, (-116 + 15) / 2.0, 3);
    Frames(46);  // the stroke ends and turns
    EXPECT_EQ(move->tweenDirection, 1);
    EXPECT_NEAR(move->fingerSprite->get_transform()->get_localPosition().x, 15, 1);
    Frames(45);
    EXPECT_NEAR(move->fingerSprite->get_transform()->get_localPosition().x, (-116 + 15) / 2.0, 3);
    EXPECT_FLOAT_EQ(move->fingerSprite->get_transform()->get_localPosition().y, -89);
}

TEST_F(TutorialOverlayTest, TheMessageBoxSlidesInWithItsTextAndOutAfterItsDurationOrWhenHidden) {
    auto* box = Overlay<TutorialDialogBoxUI>("DialogBox");
    box->textLabel = Node(box->get_gameObject(), "Text")->AddComponent<UILabel>();
    GameObject* slider = Node(box->get_gameObject(), "Slider");
    auto* tween = slider->AddComponent<TweenPosition>();
    tween->from = Vector3{0, -200, 0};
    tween->to = Vector3{0, 0, 0};
    tween->duration = 0.5f;
    tween->set_enabled(false);
    GameObject* holder = Node(nullptr, "DebugUI");
    holder->SetActive(false);
    auto* debug = holder->AddComponent<DebugUI>();
    debug->TutorialDialogBoxUI = box;
    holder->SetActive(true);  // Awake finds the slide among the box's children
    ASSERT_EQ(DebugUI::get_Instance(), debug);
    auto y = [&] { return slider->get_transform()->get_localPosition().y; };

    // With a duration it slides in, stays, then slides back out.
    debug->ShowMessage(S("Boss HP 1200"), 2.0f);
    EXPECT_EQ(U(box->get_Text()), "Boss HP 1200");
    EXPECT_TRUE(tween->get_enabled());
    Frames(40);
    EXPECT_NEAR(y(), 0, 0.01);
    Frames(60);  // 1.67 s: still in
    EXPECT_NEAR(y(), 0, 0.01);
    Frames(80);  // past 2 s and the half-second slide
    EXPECT_NEAR(y(), -200, 0.01);

    // Without one it stays until hidden.
    debug->ShowMessage(S("Wave 2"));
    Frames(60 * 5);
    EXPECT_EQ(U(box->get_Text()), "Wave 2");
    EXPECT_NEAR(y(), 0, 0.01);
    debug->HideMessage();
    Frames(40);
    EXPECT_NEAR(y(), -200, 0.01);
}

}  // namespace
}  // namespace tutorialoverlaytest
