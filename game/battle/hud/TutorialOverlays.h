/*
 * Gives the overlays one base with the fade and the placement, and a container that holds a
 * reference to each. The base's fields are filled in Awake, which has to come before Show or Hide.
 * The looping overlays hold their progress in public fields that Update advances, while the static
 * constants fix the pace and the limits of each loop.
 */
#pragma once
// The quest tutorial's overlays over the HUD: a dialog box, a guide arrow, the moving, dashing and tapping
// hands and a glowing tap target. They share a fade in and out and a placement on a HUD element; the tutorial
// decides what shows when, the overlays only animate.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

class TweenAlpha;
class UILabel;
class UISprite;
class UITexture;
class UIWidget;
namespace MorvaEngine {
class Transform;
}

namespace Vantor::Games::QuestBattle::UI {

class TutorialUIBase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", TutorialUIBase, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    // Not virtual: a derived overlay that declared its own Awake would hide this one and would
    // have to call it to get widget and tweenAlpha.
    void Awake();
    // Fades in over a second; a scheduled hide is cancelled.
    void Show();
    void Show(Vector3 localPosition);
    // Shown, then hidden after `duration` seconds.
    void Show(float duration);
    // Fades out (the object stays active); nothing when not active in the hierarchy.
    void Hide();
    // On the target, under its own parent.
    void SetPositionWithTransform(MorvaEngine::Transform* target);
    void SetPositionWithTransform(MorvaEngine::Transform* target, Vector3 offset);

    managed::Ref<UIWidget> widget;
    managed::Ref<TweenAlpha> tweenAlpha;
};

class TutorialDialogBoxUI : public TutorialUIBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", TutorialDialogBoxUI, TutorialUIBase)
  public:
    System::String* get_Text();
    void set_Text(System::String* value);

    managed::Ref<UILabel> textLabel;
};

enum class GuideArrowUIDirection : int32_t { Down = 0, Left = 1 };
MORVA_ENUM("Vantor.Games.QuestBattle.UI", GuideArrowUIDirection, Down, Left)

class GuideArrowUI : public TutorialUIBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", GuideArrowUI, TutorialUIBase)
  public:
    void set_Direction(GuideArrowUIDirection value);
};

class FingerMoveUI : public TutorialUIBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", FingerMoveUI, TutorialUIBase)
  public:
    // Seconds for one way; there and back takes 3.
    static constexpr float travelTime = 1.5f;

    void Start();
    void Update();

    managed::Ref<UISprite> fingerSprite;
    float currentTime = 0;
    // 0 runs from base to end, 1 from end to base.
    int32_t tweenDirection = 0;
    // Local positions under the sprite's parent; by default the hand slides 131 units along x at a
    // constant y.
    Vector3 FingerBasePosition{-116, -89, 0};
    Vector3 FingerEndPosition{15, -89, 0};
};

// The phases in the order Update goes through them; after the last it returns to Wait.
enum class FingerDashUIStates : int32_t {
    Wait = 0,
    ReadyToDash = 1,
    Dash = 2,
    DashFinish = 3,
    BackToOriginalPosition = 4
};
MORVA_ENUM("Vantor.Games.QuestBattle.UI", FingerDashUIStates, Wait, ReadyToDash, Dash, DashFinish,
           BackToOriginalPosition)

class FingerDashUI : public TutorialUIBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", FingerDashUI, TutorialUIBase)
  public:
    static constexpr float WaitTime = 0.6f;
    static constexpr float ReadyToDashTime = 0.3f;
    static constexpr float TravelTimeDash = 0.3f;
    static constexpr float DashFinishTime = 0.5f;
    // Despite the name the sprite is not switched off: this is the length of its way back, half of
    // it rising and half falling.
    static constexpr float HiddenTime = 0.9f;
    static constexpr const char* FingerOffSpriteName = "hand_1";
    static constexpr const char* FingerOnSpriteName = "hand_2";

    void SetFingerPosition(Vector3 startPosition, Vector3 endPosition);
    void Update();

    managed::Ref<UISprite> fingerSprite;
    // Starts in Dash, so the first loop skips the two phases before it. The field has the name of
    // its type, which is why the type is written with UI:: in front.
    UI::FingerDashUIStates FingerDashUIStates = UI::FingerDashUIStates::Dash;
    float currentTime = 0;
    Vector3 FingerBasePosition{-160, -89, 0};
    Vector3 FingerEndPosition{-54, -89, 0};

  private:
    void SetSprite(const char* name);
    void SetHand(Vector3 position);
};

class FingerTapUI : public TutorialUIBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", FingerTapUI, TutorialUIBase)
  public:
    static constexpr float TwinkleTime = 0.8f;
    static constexpr const char* FingerOffSpriteName = "hand_1";
    static constexpr const char* FingerOnSpriteName = "hand_2";

    bool get_IsEnabled() const { return isEnabled; }
    void set_IsEnabled(bool value);
    void Update();

    managed::Ref<UISprite> fingerSprite;
    managed::Ref<UISprite> tapEffectSprite;
    float twinkleProgress = 0;
    // set_IsEnabled changes this together with the object's active state; writing the field alone
    // switches nothing.
    bool isEnabled = false;
};

enum class FingerTapPointUIState : int32_t { Glow = 0, FadeGlow = 1 };
MORVA_ENUM("Vantor.Games.QuestBattle.UI", FingerTapPointUIState, Glow, FadeGlow)

class FingerTapPointUI : public TutorialUIBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", FingerTapPointUI, TutorialUIBase)
  public:
    static constexpr int32_t PointerOriginalSize = 50;
    // The size the first pointer snaps to when the glow ends, a little below the 184 its steps aim
    // at.
    static constexpr int32_t PointerTargetSize = 174;
    static constexpr float PointerOriginalAlpha = 0.0f;
    static constexpr float PointerTargetAlpha = 1.0f;

    void Start();
    void Update();

    // The one that grows, from 50 and transparent; it later fades at twice the speed of
    // pointer2Sprite.
    managed::Ref<UISprite> pointer1Sprite;
    managed::Ref<UISprite> pointer2Sprite;
    UI::FingerTapPointUIState FingerTapPointUIState = UI::FingerTapPointUIState::Glow;
};

class TutorialUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", TutorialUI, MorvaEngine::MonoBehaviour)
  public:
    // Null until a scene's container wakes (or once it is destroyed).
    static TutorialUI* get_Instance();
    void Awake();

    // Set by the latest Awake. Read it through get_Instance, which checks that the object is still
    // alive.
    inline static managed::StaticRoot<TutorialUI> s_instance{managed::StaticImage::Game};
    // These members share their types' names, so the types need the UI:: prefix here.
    managed::Ref<UI::FingerMoveUI> FingerMoveUI;
    managed::Ref<UI::FingerDashUI> FingerDashUI;
    managed::Ref<UI::FingerTapUI> FingerTapUI;
    managed::Ref<UI::FingerTapPointUI> FingerTapPointUI;
    managed::Ref<UI::GuideArrowUI> GuideArrowUI;
    managed::Ref<UI::TutorialDialogBoxUI> TutorialDialogBoxUI;
    managed::Ref<UITexture> FadeForCharaChange;
};

}  // namespace Vantor::Games::QuestBattle::UI
