/*
 * Splits the HUD into one sequencer and two panels that follow it. TeamBattleUI owns the step
 * queue and the State, while each TeamUI plays what it is told and reports its end through a
 * System::Action. UiController is the singleton holding the HUD's parts, and the sequencer goes
 * through it to find the cut-in player. For each battle Setup must come before StartAnimation,
 * because it creates the queue that StartAnimation runs.
 */
#pragma once
// The team battle's heads-up display: the two team panels (the opponent's plays the mirrored "Rev"
// animator states), the intro of panel appearance and enhancements that one tap cuts short, the
// battle-start cut-in, then the frames and gauges fading in; the scene-wide HUD controller beside it.
#include <cstdint>

#include "game/common/Singletons.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Common {
class AnimatorFinishedEventBridge;
class UpdateTaskManager;
}  // namespace Vantor::Common
namespace Vantor::Managers {
class CutInEffectManager;
}
class UIButton;
class UILabel;
class UIPanel;
class UISprite;
class UIWidget;

namespace Vantor::Games::TeamBattleCore::UI {

class BuffItemsUI;
class CharacterUI;
class EnhanceUI;
class PlayerNameContainUI;
class SoulBombsUI;
class TeamSetupInfo;

// One side's panel. It keeps no notion of the battle's progress: the sequencer decides when each
// animation starts, and the panel only remembers its side and the callback of a running appear
// animation.
class TeamUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", TeamUI, MorvaEngine::MonoBehaviour)
  public:
    // Seconds the background sprite takes to fade to zero alpha.
    static constexpr float SlideOutTime = 1.0f;

    TeamUI();
    void Setup(TeamSetupInfo* info);
    void StartAppearAnimation(System::Action* callback);
    void OnCompleteAppearAnimation();
    void CompleteAppearAnimation();
    void PlayStatusUpEffectAll(float delay);
    void StartSlideOutAnimation(System::Action* callback);
    // The callback runs once, after all slots have reported.
    void StartAppearFrameAnimation(System::Action* callback, float frameTime, float gaugeTime);
    void StartAppearOtherUiAnimation(float time);
    // Public and bound because the tween reaches this and the next method by name.
    void UpdateAppearOtherUiTween(float value);
    void CompleteAppearOtherUiTween();
    // The state on this panel: the mirrored one ("Rev" appended) on the opponent's side.
    System::String* StateName(const char* state);

    System::Collections::Generic::List<CharacterUI*>* get_Characters() const { return characters.Get(); }
    SoulBombsUI* get_SoulBombs() const { return soulBombs.Get(); }
    BuffItemsUI* get_BuffItems() const { return buffItems.Get(); }
    System::String* get_PlayerName();
    void set_PlayerName(System::String* value);

    float appearAnimationTime = 1.0f;
    managed::Ref<UIWidget> widget;
    managed::Ref<UISprite> bgSprite;
    managed::Ref<UILabel> playerNameLabel;
    // Slots in display order: slot k shows the side's character k. The list bounds how many
    // characters can appear.
    managed::Ptr<System::Collections::Generic::List<CharacterUI*>> characters;
    // Absent on the opponent's panel.
    managed::Ref<BuffItemsUI> buffItems;
    // Optional, like the label, sprites and animator around it: the panel checks each before use.
    managed::Ref<SoulBombsUI> soulBombs;
    managed::Ref<UISprite> elementSprite;
    managed::Ref<MorvaEngine::Animator> appearAnimator;
    managed::Ref<::Vantor::Common::AnimatorFinishedEventBridge> animatorBridge;
    // Set only while an appear animation is pending; cleared just before it is called.
    managed::Ptr<System::Action> onAppearCompleted;
    bool IsMine = true;

  private:
    void SetOtherUiAlpha(float value);
};

// The sequencer of the opening: intro steps, cut-in, then the change to the fighting HUD.
class TeamBattleUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", TeamBattleUI, MorvaEngine::MonoBehaviour)
  public:
    // Moves forward only, until Setup resets it. An untouched intro goes from CanSkipAnimation
    // straight to StartBattle; a tap goes by way of Skip. PlayBattle is entered just before the
    // caller's callback is invoked.
    enum class State : int32_t { CanSkipAnimation = 0, Skip = 1, StartBattle = 2, PlayBattle = 3 };
    // The step times are upper limits: a step ends sooner when its animation reports back or the
    // player taps.
    static constexpr float AppearStepTime = 1.0f;
    static constexpr float EnhanceStepTime = 3.0f;
    static constexpr float AppearSoundDelay = 0.2f;
    static constexpr float StatusUpDelay = 0.4f;
    // Counted from the end of the cut-in. The remaining parts then take 0.1 seconds, so they are
    // fully visible after about 0.3 + 0.1 = 0.4 seconds.
    static constexpr float FrameAnimationDelay = 0.3f;
    static constexpr float FrameTime = 0.2f;
    static constexpr float GaugeTime = 0.4f;
    static constexpr float OtherUiTime = 0.1f;

    void Setup(TeamSetupInfo* mine, TeamSetupInfo* opponent);
    // The callback is called when the battle-start cut-in ends, not when the intro does, and the
    // HUD may still be fading at that time.
    void StartAnimation(System::Action* onCompleted);
    // Fades the game widget over the given seconds, then deactivates its object.
    void Hide(float duration);
    void OnClickTapArea();
    void StartBattleStartAnimation();
    void OnCompletedUiChangeAnimation();

    UIWidget* get_GameWidget() const { return gameWidget.Get(); }
    UIWidget* get_ResultWidget() const { return resultWidget.Get(); }
    TeamUI* get_MyTeamUi() const { return myTeamUi.Get(); }
    TeamUI* get_OpponentTeamUi() const { return opponentTeamUi.Get(); }
    EnhanceUI* get_EnhanceUi() const { return enhanceUi.Get(); }
    State get_CurrentState() const { return CurrentState; }

    managed::Ref<UIWidget> gameWidget;
    managed::Ref<UIWidget> resultWidget;
    // The two panels and enhanceUi are required; gameWidget and tapAreaButton may be absent.
    managed::Ref<TeamUI> myTeamUi;
    managed::Ref<TeamUI> opponentTeamUi;
    managed::Ref<EnhanceUI> enhanceUi;
    managed::Ref<UIButton> tapAreaButton;
    managed::Ptr<System::Action> onCompleted;
    // Finished HUD animations since the battle start; set back to 0 when the cut-in is about to
    // play.
    int32_t completedCount = 0;
    managed::Ref<::Vantor::Common::UpdateTaskManager> taskManager;
    State CurrentState = State::CanSkipAnimation;

  private:
    void EnqueueAppearTask();
    void EnqueueTacticsTask();
    void EnqueueTeamEffectsTask();
    void OnCompletedBattleStartCutIn();
    void StartFrameAnimations();
    void DeactivateTapArea();
};

// The damage numbers' prefab path for the team battle.
class DamageContainsUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", DamageContainsUI, MorvaEngine::MonoBehaviour)
  public:
    DamageContainsUI();
    System::String* damageUIPrefabPath = nullptr;
};

// The win cut-in's white flash, raised by its animation event.
class ResultWinEventBridge : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", ResultWinEventBridge, MorvaEngine::MonoBehaviour)
  public:
    void OnWhiteFlashEvent();

    // May be left unset; the animation event then has no effect.
    managed::Ptr<System::Action> OnWhiteFlash;
};

// Scene-wide access to the HUD's parts. OnInitialize loads the cut-in player and places it under
// the cut-in panel.
class UiController : public ::Vantor::Common::MonoSingleton<UiController> {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", UiController, ::Vantor::Common::MonoSingleton<UiController>)
  public:
    static constexpr const char* CutInEffectManagerPath = "Common/Manager/CutinEffectManager";

    bool OnInitialize() override;
    void OnFinalize() override {}

    TeamBattleUI* get_TeamBattleUi() const { return teamBattleUi.Get(); }
    MorvaEngine::Transform* get_ResultParent() const { return resultParent.Get(); }
    DamageContainsUI* get_DamageContainUi() const { return damageContainUi.Get(); }
    PlayerNameContainUI* get_PlayerNameContainUi() const { return playerNameContainUi.Get(); }
    // Null when no cut-in panel is assigned.
    MorvaEngine::GameObject* get_CutInEffectParent();
    MorvaEngine::Camera* get_UiCamera() const { return uiCamera.Get(); }
    // Null when the cut-in player's resource did not load (the cut-ins then end at once).
    ::Vantor::Managers::CutInEffectManager* get_CutInEffectManager() const { return cutInEffectManager.Get(); }

    managed::Ref<TeamBattleUI> teamBattleUi;
    managed::Ref<MorvaEngine::Transform> resultParent;
    managed::Ref<DamageContainsUI> damageContainUi;
    managed::Ref<PlayerNameContainUI> playerNameContainUi;
    managed::Ref<UIPanel> cutInEffectPanel;
    managed::Ref<MorvaEngine::Camera> uiCamera;
    managed::Ref<::Vantor::Managers::CutInEffectManager> cutInEffectManager;
};

// The names listed here have to match the enumerators of State.
MORVA_ENUM_NAMED("Vantor.Games.TeamBattleCore.UI", TeamBattleUI::State, "TeamBattleUI/State", CanSkipAnimation, Skip,
                 StartBattle, PlayBattle)

}  // namespace Vantor::Games::TeamBattleCore::UI
