/*
 * Shows the local player's attack buttons and the characters' hit points during a co-op battle,
 * and turns button presses into events. A character handed to AttackUI decides which buttons stand
 * on the arc. Pressing a heavy button goes through one private method, which raises that button's
 * event with a name and number unless its ChargeButton is cooling down. UIController and AttackUI
 * are singletons, while a StatusGaugeUI belongs to one character. Scene objects and widgets are
 * held through Ref, plain managed objects such as cool-downs and delegates through Ptr.
 */
#pragma once
// The co-op battle's screen layer: the holder of the scene's shared UI objects, the attack panel (normal
// attack, up to three heavy attacks on an arc with their cool-downs, the EX button; mirrored for the left
// hand), the heavy and EX buttons' displays, and the hit-point gauges that float over characters.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/common/Singletons.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

class UILabel;
class UISprite;
namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Common::UI {
class Fade;
}
namespace Vantor::Games::QuestBattle::UI {
class LoadingUI;
}
namespace Vantor::Games::Common::Character {
class Character;
}
namespace Vantor::Games::Common::Character::Attack {
class AttackCoolTime;
}
namespace Vantor::Games::Common::Character::Status {
class CharacterStatus;
}

namespace Vantor::Games::CoQuestBattle::Core::UI {

using SharedCharacter = Vantor::Games::Common::Character::Character;

class UIController : public Vantor::Common::MonoSingleton<UIController> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.UI", UIController, Vantor::Common::MonoSingleton<UIController>)
  public:
    bool OnInitialize() override { return false; }

    QuestBattle::UI::LoadingUI* get_LoadingUI() const { return LoadingUI.Get(); }
    Vantor::Common::UI::Fade* get_FadeUI() const { return FadeUI.Get(); }
    MorvaEngine::Camera* get_UICamera() const { return UICamera.Get(); }
    MorvaEngine::Transform* get_GaugeUI() const { return GaugeUI.Get(); }

    managed::Ref<QuestBattle::UI::LoadingUI> LoadingUI;
    managed::Ref<Vantor::Common::UI::Fade> FadeUI;
    managed::Ref<MorvaEngine::Camera> UICamera;
    managed::Ref<MorvaEngine::Transform> GaugeUI;
};

class ChargeButton : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.UI", ChargeButton, MorvaEngine::MonoBehaviour)
  public:
    using CoolTime = Vantor::Games::Common::Character::Attack::AttackCoolTime;
    // Keeps the caller's object, not a copy: starting or stopping that cool-down elsewhere is what
    // blocks or frees the button.
    void SetUp(CoolTime* coolTime);
    void Start();
    void Update();
    void ChargeStart();
    void ChargeEnd();
    // The remaining seconds as the label shows them: rounded up to a whole second.
    static int32_t RemainingSeconds(float maxValue, float currentValue);

    managed::Ref<UISprite> buttonOff;
    managed::Ref<UILabel> coolTimeLabel;
    // The member has the same name as its type, so inside this class the type is written through
    // the CoolTime alias.
    managed::Ptr<CoolTime> AttackCoolTime;
};

class ChargeExButton : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.UI", ChargeExButton, MorvaEngine::MonoBehaviour)
  public:
    using Status = Vantor::Games::Common::Character::Status::CharacterStatus;
    void Start();
    bool get_IsEnabled() const { return isEnabled; }
    void set_IsEnabled(bool value);
    Status* get_CharacterStatus() const { return characterStatus.Get(); }
    void set_CharacterStatus(Status* value);
    void ExGaugeEmpty();
    void ExGaugeFull();

    managed::Ref<UISprite> buttonOff;
    // The value before a setter or Start runs: not enabled.
    bool isEnabled = false;
    managed::Ptr<Status> characterStatus;
};

class AttackUI : public Vantor::Common::MonoSingleton<AttackUI> {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.UI", AttackUI, Vantor::Common::MonoSingleton<AttackUI>)
  public:
    using HeavyAttackEvent = Pinwale::Action<System::String*, int32_t>;
    using SpriteList = managed::List<UISprite*>;
    using ChargeButtonList = managed::List<ChargeButton*>;
    // A boolean preference that has to be stored before the panel's object becomes active, since
    // isLeftHanded already reflects it once activation is done.
    static constexpr const char* HandPreferenceKey = "option_use_of_hand";
    // In the panel's local units. With the centre at (400, -200), step 0 at -15 degrees lands near
    // (255.1, -238.8) for the right hand; a left-hand centre at (-400, -200) gives (-255.1,
    // -238.8).
    static constexpr float ArcRadius = 150.0f;

    bool OnInitialize() override;
    void SetUp(SharedCharacter* character);
    // Reads the character's attack lists to choose the buttons and their steps. With two heavy
    // attacks and an EX skill, steps 0 and 1 hold the heavy buttons, step 2 the EX button, and the
    // third heavy button is hidden.
    void RepositionAttackButton(SharedCharacter* character);
    void SetCoolTimeToHeavyAttack(SharedCharacter* character);
    void HideAllAttackButtons();
    void HideAllHeavyAttacksButtons();
    void Update();
    // Press and release only set and clear a flag, so a held button stays true over many frames;
    // neither raises OnAttackButtonPressed itself.
    void AttackButtonPressed() { IsAttackButtonPressing = true; }
    void AttackButtonReleased() { IsAttackButtonPressing = false; }
    // Parameterless entries, one for each heavy button, that differ only in the number they pass
    // on.
    void SpecialAttack1ButtonPressed() { SpecialAttackButtonPressed(1); }
    void SpecialAttack2ButtonPressed() { SpecialAttackButtonPressed(2); }
    void SpecialAttack3ButtonPressed() { SpecialAttackButtonPressed(3); }
    void EXButtonPressed();
    // The heavy and EX buttons' places around the attack button at `centre`: step i at (39 i - 15) degrees.
    static MorvaEngine::Vector3 ArcPosition(MorvaEngine::Vector3 centre, int32_t step, bool leftHanded);

    void add_OnAttackButtonPressed(System::Action* handler);
    // A handler receives the attack's name and number; the first button gives "Sp1" and 1.
    void add_OnHeavyAttack1ButtonPressed(HeavyAttackEvent* handler);
    void add_OnHeavyAttack2ButtonPressed(HeavyAttackEvent* handler);
    void add_OnHeavyAttack3ButtonPressed(HeavyAttackEvent* handler);
    void add_OnEXButtonPressed(System::Action* handler);
    SpriteList* get_heavyAttackButtons();
    ChargeButtonList* get_heavyAttackChargeButtons();
    SpriteList* get_attackButtons();

    managed::Ptr<System::Action> OnAttackButtonPressed;
    managed::Ptr<HeavyAttackEvent> OnHeavyAttack1ButtonPressed;
    managed::Ptr<HeavyAttackEvent> OnHeavyAttack2ButtonPressed;
    managed::Ptr<HeavyAttackEvent> OnHeavyAttack3ButtonPressed;
    managed::Ptr<System::Action> OnEXButtonPressed;
    bool isLeftHanded = false;
    managed::Ref<UISprite> attackButton;
    managed::Ref<UISprite> heavyAttack1Button;
    managed::Ref<UISprite> heavyAttack2Button;
    managed::Ref<UISprite> heavyAttack3Button;
    managed::Ref<UISprite> exButton;
    managed::Ref<ChargeButton> heavyAttack1ChargeButton;
    managed::Ref<ChargeButton> heavyAttack2ChargeButton;
    managed::Ref<ChargeButton> heavyAttack3ChargeButton;
    managed::Ptr<managed::Array<UISprite*>> exBombs;
    bool IsAttackButtonPressing = false;

  private:
    void SpecialAttackButtonPressed(int32_t number);
};

class StatusGaugeUI : public QuestBattle::UI::GaugeUI {
    MORVA_CLASS("Vantor.Games.CoQuestBattle.Core.UI", StatusGaugeUI, QuestBattle::UI::GaugeUI)
  public:
    // A relative path: the resource is found at Default/Prefabs/ followed by this text.
    static constexpr const char* PrefabPath = "CoQuestBattle/Core/UI/StatusGaugeUI";

    static StatusGaugeUI* Create(SharedCharacter* character, System::String* name);
    void Setup(SharedCharacter* character, System::String* name);
    // A change of hit points shows the gauge and updates its value at once. About three seconds
    // after it appeared it hides, and a further change in that time does not restart the count. At
    // zero hit points the gauge is destroyed by the next frame.
    void OnUpdateHp(int32_t hp, int32_t hpMax);
    void BaseLateUpdate() override;

    managed::Ref<SharedCharacter> Owner;
};

}  // namespace Vantor::Games::CoQuestBattle::Core::UI
