/*
 * Splits the effect into a controller for timing and input, a panel that counts levels, and marks
 * that each hold one display state. The panel drives its marks through set_State and
 * LevelUpEffect. The controller holds a reference to the panel but does not call it, so Play alone
 * does not advance the marks. The manager is a plain holder of references.
 */
#pragma once
// The full-screen level-up effect after a limit break: the controller's fades, flash and tap-to-close, the panel
// with one mark per limit-break level, and the marks' looks.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace MorvaEngine {
class Animator;
class GameObject;
class Transform;
}  // namespace MorvaEngine
class EventDelegate;
class TweenAlpha;
class TweenPosition;
class TweenScale;
class UILabel;
class UIRect;
class UISprite;
class UIWidget;

namespace Vantor::Menus::LimitBreak {

// Blank, On and Up are steady looks applied by set_State. LevelUp is the animated one and is
// entered through LevelUpEffect; passing it to set_State only records it.
enum class LimitBreakProgressState : int32_t { Blank = 0, On = 1, Up = 2, LevelUp = 3 };
MORVA_ENUM("Vantor.Menus.LimitBreak", LimitBreakProgressState, Blank, On, Up, LevelUp)

class LimitBreakPanelProgress : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakPanelProgress, MorvaEngine::MonoBehaviour)
  public:
    LimitBreakProgressState get_State() const { return state; }
    void set_State(LimitBreakProgressState value);
    // The newest mark: up fades in once, the effect pulses until the next level turns the mark steady.
    void LevelUpEffect();

    managed::Ref<UISprite> blank;
    managed::Ref<UISprite> on;
    managed::Ref<UISprite> up;
    managed::Ref<UISprite> effect;
    // This tween runs once per level-up, while the two effect tweens below loop together.
    managed::Ref<TweenAlpha> upAlphaTween;
    managed::Ref<TweenAlpha> effectAlphaTween;
    managed::Ref<TweenScale> effectScaleTween;

  private:
    LimitBreakProgressState state = LimitBreakProgressState::Blank;
};

class LimitBreakEffectPanel : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakEffectPanel, MorvaEngine::MonoBehaviour)
  public:
    using Marks = System::Collections::Generic::List<LimitBreakPanelProgress*>;

    System::String* get_Text();
    void set_Text(System::String* value);
    int32_t get_Level() const { return level; }
    // Marks 0 to n-1 lit, the others blank.
    void set_Level(int32_t value);
    // The newest mark pulses and the one before turns steady; the level stops at the last mark.
    void LevelUp();

    // The index is the level order: entry 0 belongs to the first level. set_Level skips null
    // entries and LevelUp ignores them.
    managed::Ptr<Marks> ProgressList;
    managed::Ref<UILabel> panelLabel;
    managed::Ref<UISprite> panel;
    managed::Ref<UIRect> title;
    managed::Ref<UIRect> titleEffect;

  private:
    // After set_Level this is the number requested as lit, and so also the index of the mark that
    // LevelUp animates next.
    int32_t level = 0;
};

class LimitBreakEffectController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakEffectController, MorvaEngine::MonoBehaviour)
  public:
    // Seconds after Play, like WaitForUserInputTime: the flash comes at 0.7 and taps count from
    // 4.0.
    static constexpr float WhiteFlashDelay = 0.7f;
    static constexpr float WhiteFadeTime = 2.0f;
    // Runs from the accepted tap, not from Play.
    static constexpr float BlackFadeTime = 0.2f;
    static constexpr float WaitForUserInputTime = 4.0f;
    // Alpha lost per second, not a duration.
    static constexpr float FlashFadePerSecond = 1.4f;

    void Play();
    void PlayFlash();
    void ActivateBackgroundCollider();
    void BackgroundClicked();
    // Reached from the black fade's finish listener, or directly from the tap when there is no
    // black fade.
    void LimitBreakEffectFinished();
    void Update();
    float get_FlashAlpha() const { return whiteFlashColor.a; }

    // Optional; an unset action is skipped at the end of the effect.
    managed::Ptr<System::Action> OnLimitBreakEffectFinished;
    managed::Ref<LimitBreakEffectPanel> LimitBreakPanel;
    managed::Ref<MorvaEngine::Transform> CharacterContainer;
    // The collider is looked up on this widget's object, and Play adds the press trigger to the
    // same object.
    managed::Ref<UIWidget> backgroundCollider;
    managed::Ref<TweenAlpha> whiteFadeTween;
    managed::Ref<TweenAlpha> blackFadeTween;
    managed::Ref<TweenAlpha> titleFadeTween;
    managed::Ref<TweenScale> titleScaleTween;
    managed::Ref<TweenPosition> cameraTweenPosition;
    managed::Ref<TweenPosition> panelTweenPosition;
    // Needs a renderer on the same object for the flash to be seen.
    managed::Ref<MorvaEngine::Transform> whiteFlash;
    managed::Ref<MorvaEngine::Animator> animator;

  private:
    void WriteFlashColor();

    // Update lowers the alpha in this field and never reads it back from the material.
    MorvaEngine::Color whiteFlashColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Set from the accepted tap until the black fade has finished, otherwise null.
    managed::Ptr<EventDelegate> finishDelegate;
    // Raised by ActivateBackgroundCollider; until then BackgroundClicked ignores taps.
    bool acceptTap = false;
};

class LimitBreakEffectManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakEffectManager, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<LimitBreakEffectController> Controller;
    managed::Ref<MorvaEngine::GameObject> UI;
    managed::Ref<MorvaEngine::GameObject> Models;
};

}  // namespace Vantor::Menus::LimitBreak
