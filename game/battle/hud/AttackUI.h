#pragma once
// The main character's action buttons: the attack button, up to three heavy-attack buttons and the EX button
// on an arc around the attack button (mirrored for the left hand), the EX stock markers, and the cool-time
// covers of the heavy attacks.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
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
class ParticleSystem;
class Transform;
}  // namespace MorvaEngine
class UILabel;
class UISprite;
namespace Vantor::Games::QuestBattle::Battle {
class AttackCoolTime;
class CoolTime;
}  // namespace Vantor::Games::QuestBattle::Battle

namespace Vantor::Games::QuestBattle::UI {
class CharacterStatus;

class ChargeButton : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", ChargeButton, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Update();
    Battle::AttackCoolTime* get_AttackCT() const { return attackCT; }
    // Moves this button's charge handlers from the earlier cool time to the new one.
    void set_AttackCT(Battle::AttackCoolTime* value);
    void ChargeStart();
    void ChargeEnd();

    managed::Ref<UISprite> buttonOff;
    managed::Ref<UILabel> coolTimeLabel;
    managed::Ref<MorvaEngine::ParticleSystem> clickEffect;
    managed::Ref<MorvaEngine::ParticleSystem> coolTimeEndEffect;
    Battle::AttackCoolTime* attackCT = nullptr;

  private:
    // The cool time's text as last formatted and the bits of the whole seconds it was made from: the label is handed
    // the same text each frame, formatted again only when the seconds it shows change.
    System::String* coolTimeText = nullptr;
    uint32_t coolTimeTextSeconds = 0;
};

class ChargeExButton : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", ChargeExButton, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    bool get_IsEnabled() const { return isEnabled; }
    void set_IsEnabled(bool value);
    UI::CharacterStatus* get_CharacterStatus() const { return characterStatus; }
    // Follows the status's EX gauge (replacing its earlier gauge handlers).
    void set_CharacterStatus(UI::CharacterStatus* value);
    void ExGaugeEmpty() { set_IsEnabled(false); }
    void ExGaugeFull() { set_IsEnabled(true); }

    managed::Ref<UISprite> buttonOff;
    bool isEnabled = false;
    UI::CharacterStatus* characterStatus = nullptr;
};

class AttackUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", AttackUI, MorvaEngine::MonoBehaviour)
  public:
    using HeavyAttackHandler = Pinwale::Action<System::String*, int32_t>;
    using ExHandler = Pinwale::Action<ChargeExButton*>;
    static constexpr float ArcRadius = 150.0f;

    void Awake();
    void Start();
    void Update();
    void BombStockUpdated(int32_t stockCount);
    MorvaEngine::Vector3 GetExBombPosition(int32_t index);
    MorvaEngine::Vector3 GetCurrentExBombPosition();
    void HideAllHeavyAttacksButtons();
    System::Collections::Generic::List<UISprite*>* get_AllHeavyAttacksButtons();
    void SetSpecialAttackCoolTime(Battle::CoolTime* coolTime, bool hasExAttack);
    void SetCoolTimeAndShowButton(Battle::CoolTime* coolTime, bool hasExAttack);
    void SetEachButton(System::String* spriteName, int32_t buttonIndex, int32_t attackNumber);
    void SetCharaStatusForExButton(UI::CharacterStatus* status);
    void AttackButtonPressed();
    void SpecialAttack1ButtonPressed();
    void SpecialAttack2ButtonPressed();
    void SpecialAttack3ButtonPressed();
    void EXButtonPressed();

    UISprite* get_AttackButton() const { return attackButton.Get(); }
    UISprite* get_HeavyAttack1Button() const { return heavyAttack1Button.Get(); }
    UISprite* get_EXButton() const { return exButton.Get(); }

    System::Action* OnAttackButtonPressed = nullptr;
    HeavyAttackHandler* OnHeavyAttack1ButtonPressed = nullptr;
    HeavyAttackHandler* OnHeavyAttack2ButtonPressed = nullptr;
    HeavyAttackHandler* OnHeavyAttack3ButtonPressed = nullptr;
    ExHandler* OnEXButtonPressed = nullptr;
    bool IsActive = true;
    int32_t attackButtonNumber1 = 0;
    int32_t attackButtonNumber2 = 1;
    int32_t attackButtonNumber3 = 2;
    int32_t exNumber4 = 3;
    bool isLeftHanded = false;
    managed::Ref<UISprite> attackButton;
    managed::Ref<UISprite> heavyAttack1Button;
    managed::Ref<UISprite> heavyAttack2Button;
    managed::Ref<UISprite> heavyAttack3Button;
    managed::Ref<UISprite> exButton;
    managed::Ref<ChargeExButton> exAttackCharge;
    managed::Ref<ChargeButton> heavyAttack1ChargeButton;
    managed::Ref<ChargeButton> heavyAttack2ChargeButton;
    managed::Ref<ChargeButton> heavyAttack3ChargeButton;
    managed::Array<UISprite*>* attackButtons = nullptr;
    managed::Array<UISprite*>* exBombs = nullptr;
    managed::Ref<MorvaEngine::Transform> autoButtonFrameTransform;
    managed::Ref<MorvaEngine::ParticleSystem> clickAttackEffect;
    System::Collections::Generic::List<UISprite*>* allHeavyAttacksButtons = nullptr;

  private:
    void HeavyPressed(ChargeButton* button, HeavyAttackHandler* handler, const char* name, int32_t number);
};

}  // namespace Vantor::Games::QuestBattle::UI
