#pragma once
// The quest battle's head-up display: its root (show and hide order, the touch lock on the event camera, the
// status panels bound to the party and swapped on a character change, the low-HP warning, the auto-play
// time), the top bar with its auto-mode toggle, the loading overlay, the debug text collector, the transform
// pin and the cut-in parameters; and the icon pop and shake of the HUD's counters.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class AnimationCurve;
class AnimationEvent;
class Animator;
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace MorvaEngine
class UICamera;
class UILabel;
class UISprite;
class UIAnchor;
class TweenPosition;
namespace Vantor::Games::QuestBattle {
class InputController;
}
namespace Vantor::Games::QuestBattle::Battle {
class CoolTime;
}
namespace Vantor::Games::QuestBattle::Characters {
class Playable;
}

namespace Vantor::Games::QuestBattle::UI {
class AttackUI;
class BuffItemsUI;
class CharacterStatus;
class CharacterStatusUI;
class ComboUI;
class LowHPWarningEffect;
class StatusUI;
class TutorialUI;
class TutorialDialogBoxUI;

class AutoModeButtonUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", AutoModeButtonUI, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* AutoPlayOnButtonName = "bt_auto_on";
    static constexpr const char* AutoPlayOffBUttonName = "bt_auto_off";

    void Start();
    bool get_IsAutoMode() const { return isAutoMode; }
    // A button without its sprite (the tutorial's stand-in) only keeps the value.
    void set_IsAutoMode(bool value);

    managed::Ref<UISprite> autoplayButton;
    managed::Ref<MorvaEngine::ParticleSystem> clickEffect;
    managed::Ref<MorvaEngine::GameObject> playingEffect;
    bool isAutoMode = false;
};

class OptionsUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", OptionsUI, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t MaxPresentBox = 99;
    static constexpr int32_t MaxCoins = 9999;

    void Start();
    int32_t get_PresentBox() const { return presentBox; }
    // At most 99, shown as "#,##0".
    void set_PresentBox(int32_t value);
    int32_t get_Coins() const { return coins; }
    // At most 9999, shown as "#,##0".
    void set_Coins(int32_t value);
    UISprite* get_PresentBoxIcon() const { return presentBoxIcon.Get(); }
    UISprite* get_CoinsIcon() const { return coinsIcon.Get(); }
    void PauseButtonPressed();
    void AutoplayButtonPressed();
    void ChatButtonPressed();
    void Show();
    void Hide();
    // Pause, chat and the auto button's parent off; a bare stand-in keeps the auto state from then on.
    void SetUIForTutorial();

    System::Action* OnPauseButtonPressed = nullptr;
    System::Action* OnAutoplayButtonPressed = nullptr;
    System::Action* OnChatButtonPressed = nullptr;
    managed::Ref<AutoModeButtonUI> AutoModeButton;
    managed::Ref<UISprite> pauseButton;
    managed::Ref<UISprite> presentBoxIcon;
    managed::Ref<UISprite> coinsIcon;
    managed::Ref<UILabel> presentBoxLabel;
    managed::Ref<UILabel> coinsLabel;
    managed::Ref<MorvaEngine::GameObject> chatButton;
    int32_t presentBox = 0;
    int32_t coins = 0;
};

class UIController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", UIController, MorvaEngine::MonoBehaviour)
  public:
    using TeamChangedHandler = Pinwale::Action<int32_t>;
    using PlayableList = System::Collections::Generic::List<Characters::Playable*>;

    // Null outside a battle scene.
    static UIController* get_Instance();
    void Awake();
    void Start();
    void Update();

    StatusUI* get_MainStatus();
    void set_MainStatus(StatusUI* value);
    StatusUI* get_SecondaryStatus();
    void set_SecondaryStatus(StatusUI* value);
    StatusUI* get_ThirdStatus();
    void set_ThirdStatus(StatusUI* value);
    MorvaEngine::Transform* get_BaseGaugeContainer() const { return baseGaugeContainer.Get(); }
    MorvaEngine::Transform* get_BossesGaugeContainer() const { return bossesGaugeContainer.Get(); }

    // One panel per playable in list order; the others stay off.
    void SetCharacterUIStatus(PlayableList* playables);
    void SetExAttackAndSpecialAttackCoolTime(Battle::CoolTime* coolTime, bool hasEx, CharacterStatus* status);
    void ClearCoolTimeAllCharacter();
    // A second lock while the mask is already 0 does nothing.
    void LockUiEvent(bool isViewHidden);
    // Always restores the mask found at Awake and the camera component.
    void UnlockUiEvent();
    void Show();
    void Hide();
    void DestroyDamageUI();
    void SetUIForTutorial();
    void SubCharacter1Pressed();
    void SubCharacter2Pressed();
    void SwitchToSubCharacter1();
    void SwitchToSubCharacter2();
    void SwitchToAvailableCharacter();
    void ToggleLowHpWarning(int32_t hp);

    inline static managed::StaticRoot<UIController> s_instance{managed::StaticImage::Game};
    System::Action* OnSwitchToSubCharacter1 = nullptr;
    System::Action* OnSwitchToSubCharacter2 = nullptr;
    TeamChangedHandler* OnTeamChanged = nullptr;
    managed::Ref<UI::ComboUI> ComboUI;
    managed::Ref<UI::OptionsUI> OptionsUI;
    managed::Ref<UI::AttackUI> AttackUI;
    managed::Ref<UI::CharacterStatusUI> CharacterStatusUI;
    managed::Ref<UI::TutorialUI> TutorialUI;
    managed::Ref<MorvaEngine::GameObject> StatusUIParent;
    managed::Array<StatusUI*>* StatusUIs = nullptr;
    bool IsEnabled = true;
    bool IsEnabledCharacterChange = true;
    managed::Ref<MorvaEngine::GameObject> damageUIParent;
    managed::Ref<LowHPWarningEffect> lowHPWarningEffect;
    managed::Ref<UICamera> uiCamera;
    managed::Ref<QuestBattle::InputController> inputController;
    managed::Ref<MorvaEngine::GameObject> friendNameParent;
    managed::Ref<MorvaEngine::Transform> baseGaugeContainer;
    managed::Ref<MorvaEngine::Transform> bossesGaugeContainer;
    managed::Ref<MorvaEngine::Camera> CurrentUICamera;
    managed::Ref<BuffItemsUI> buffitemUI;
    int32_t mainCharacterIndex = 0;
    int32_t secondCharacterIndex = 1;
    int32_t thirdCharacterIndex = 2;
    int32_t defaultEventMask = 0;

  private:
    StatusUI* Panel(int32_t index);
    void SwapWithMain(int32_t other);
    void BindLowHpWarning();
};

class LoadingUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", LoadingUI, MorvaEngine::MonoBehaviour)
  public:
    // Any value, clamped to 0..100 before use.
    void SetProgress(float percent);
    void SetText(System::String* text);
    void Show();
    void Hide();

    managed::Ref<UILabel> state;
    managed::Ref<UISprite> progressBar;
    managed::Ref<UILabel> progress;
    managed::Ref<MorvaEngine::Animator> konAnim;
};

// A developer's message box: the tutorial's dialog box sliding in with a text and out again.
class DebugUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", DebugUI, MorvaEngine::MonoBehaviour)
  public:
    // Null until a scene's DebugUI has woken.
    static DebugUI* get_Instance();
    void Awake();
    // Stays until hidden.
    void ShowMessage(System::String* text);
    // Hidden after `duration` seconds; -1 stays until hidden.
    void ShowMessage(System::String* text, float duration);
    void HideMessage();

    managed::Ref<UI::TutorialDialogBoxUI> TutorialDialogBoxUI;
    managed::Ref<TweenPosition> tweenPosition;

  private:
    inline static managed::StaticRoot<DebugUI> s_instance{managed::StaticImage::Game};
};

class QuestDebugView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", QuestDebugView, MorvaEngine::MonoBehaviour)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;

    void Awake();
    void Update() {}
    void OnQuestDebugButton() {}
    static void AddDebugData(System::String* name, System::String* data, MorvaEngine::Color col);
    static void AddDebugData(System::String* name, float data, MorvaEngine::Color col);
    // The toolkit's inline colour code "[RRGGBB]".
    static System::String* ColorToString(MorvaEngine::Color col);
    static StringList* get_debugDataList();

    inline static managed::StaticRoot<StringList> debugDataList{managed::StaticImage::Game};
    managed::Ref<UILabel> DebugLabel;
    managed::Ref<UIAnchor> QuestDebugAnchorTop;
};

}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::QuestBattle {

class FreezeCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", FreezeCamera, MorvaEngine::MonoBehaviour)
  public:
    void StartFreeze(MorvaEngine::AnimationEvent* ev);
    void StopFreeze(MorvaEngine::AnimationEvent* ev);
    void LateUpdate();

    managed::Ref<MorvaEngine::GameObject> Object;
    MorvaEngine::Vector3 position{0, 0, 0};
    MorvaEngine::Vector3 eulerAngles{0, 0, 0};
    bool isFreezing = false;
};

class SkillcutsOptionalParameters : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", SkillcutsOptionalParameters, MorvaEngine::MonoBehaviour)
  public:
    float OutlineExtrusionAmount = 0.01696429f;
};

}  // namespace Vantor::Games::QuestBattle

// The pop of a HUD icon whose counter grew: 1.5 times larger, wobbling while it shrinks back over 0.9 s.
class IconUITween : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", IconUITween, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Update();
    void Ignite() { progress = 0; }

    float progress = 1.0f;
    float duration = 0.9f;
    float startScale = 1.5f;
    float endScale = 1.0f;
    MorvaEngine::Vector3 initScale{1, 1, 1};
};

// A HUD element shaken along two curves over 0.9 s.
class ShakeUITween : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", ShakeUITween, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Update();
    void Ignite() { progress = 0; }

    float progress = 1.0f;
    float duration = 0.9f;
    MorvaEngine::Vector3 defaultPos{0, 0, 0};
    managed::Ptr<MorvaEngine::AnimationCurve> moveX;
    managed::Ptr<MorvaEngine::AnimationCurve> moveY;
};
