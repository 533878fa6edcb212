#pragma once
// Vantor.Common.ButtonController: the script behind the game's menu buttons. A press swells the button
// (a scale tween on real time) and a release settles it back once the swell is done; a click sends the
// button's named message to its target with the tap sound. Clicks are guarded game-wide: after any
// button's click action every button ignores clicks until that button releases the lock (its first
// frame after 0.01 s of real time, or its disabling or destruction). ScaleButtonController keeps its
// configured press scale instead of capping it at 1.1.

#include <cstdint>

#include "game/common/SeEvent.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
class UIEventTrigger;
class UISprite;
class UIWidget;

namespace Vantor::Common {

class ButtonController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", ButtonController, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float AnimInTimeDefault = 0.1f;
    static constexpr float AnimOutTimeDefault = 0.07f;
    static constexpr float AnimScaleRateDefault = 1.1f;
    static constexpr float DestructionDisableTimeCount = 0.01f;

    bool get_Enable() const { return enable; }
    void set_Enable(bool value) { enable = value; }
    bool get_CheckEnable() const { return checkEnable; }
    // Shows or hides the "Check" child with the state.
    void set_CheckEnable(bool value);
    bool get_PlaySe() const { return isPlaySE; }
    void set_PlaySe(bool value) { isPlaySE = value; }
    bool get_EnableColor() const { return EnableColor; }

    void SetAction(System::String* methodName) { clickAction = methodName; }
    void SetTarget(MorvaEngine::GameObject* value) { target = value; }
    // The tab bar calls it when a tab's lock changes; a button keeps its colours.
    void SetColor(bool) {}

    // The toolkit's touch messages, the swell's completion and the prefab's drag-out wiring.
    void OnPress(bool isPress);
    void OnClick();
    void OnAnimationInComplete();
    void OnDragOutButton();

    virtual void Awake();
    void Update();
    void OnDisable();
    void OnDestroy();

    // The game-wide click lock (tests and diagnostics).
    static bool get_IsClickLocked() { return destructionFlg; }

    // Fields in the prefab's order.
    bool enable = false;
    bool checkEnable = false;
    SeEvent seEvent = SeEvent::UINormalTap;
    managed::Ref<MorvaEngine::GameObject> target;
    System::String* clickAction = nullptr;  // "" unless set
    float animInTime = AnimInTimeDefault;
    float animOutTime = AnimOutTimeDefault;

  protected:
    float animScaleRate = AnimScaleRateDefault;

  public:
    bool isPlaySE = true;
    managed::Ref<UIEventTrigger> eventTrigger;

  private:
    bool get_isLockFlg() const { return _isLockFlg; }
    void set_isLockFlg(bool value) {
        _isLockFlgPrev = _isLockFlg;
        _isLockFlg = value;
    }
    void AnimationIn();
    void AnimationOut();
    void ClickAction();
    void ResetCheck();

    static bool destructionFlg;
    static float timeCounter;
    static float lastTime;

    bool _isLockFlgPrev = false;
    bool _isLockFlg = false;
    managed::Ref<UISprite> sprite;
    managed::Array<UIWidget*>* children = nullptr;
    managed::Ref<MorvaEngine::GameObject> checkMark;
    float timeOffset = 0.0f;
    bool isReleased = false;
    bool isAnimationInComplete = true;
    float timeDragOut = 0.0f;
    bool EnableColor = false;
};

class ScaleButtonController : public ButtonController {
    MORVA_CLASS("Vantor.Common", ScaleButtonController, ButtonController)
  public:
    // The configured press scale stays as it is (no 1.1 cap).
    void Awake() override;
};

}  // namespace Vantor::Common
