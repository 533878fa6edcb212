#pragma once
// A player character's cool times: its three heavy attacks and the wait after a switch of the controlled
// character; and the weighted lottery over the action policies of an automatic fighter.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model::Orvels {
class MCharacter;
}

namespace Vantor::Games::QuestBattle::Battle {
class AttackCoolTime;

class CharacterChangeCoolTime : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", CharacterChangeCoolTime, System::Object)
  public:
    // The length comes from the master constant "character.change_ct" (milliseconds); KeyNotFoundException
    // without it, none (said once) when it is no decimal integer.
    CharacterChangeCoolTime();

    bool get_CharacterChangeCTNow() const { return characterChangeCTNow; }
    float GetShadowFillAmount() const { return characterChangeCTNow ? 1.0f - chargeProgressCharacterCT : 0.0f; }
    void Clear();

    float characterChangeCT = 0;
    float recoverySecond = 1.0f;
    bool characterChangeCTNow = false;
    float chargeProgressCharacterCT = 0;
    float currentRecoverHPTime = 0;
};

class CoolTime : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", CoolTime, System::Object)
  public:
    explicit CoolTime(Model::Orvels::MCharacter* master);
    // Fields only, as the engine makes an object by class.
    explicit CoolTime(managed::NoConstructorTag) {}

    void UpdateCharacterChangeCoolTime(float dt);
    void CharacterChange();
    bool get_IsCharging() const;
    float get_ChargeProgressCharacterCT() const;
    void UpdateHeavyAttackCT(float dt);
    void ChargeHeavyAttackByIndex(int32_t number);
    void ChangeCoolTimeLength(float rate);
    void AllClear();

    AttackCoolTime* get_HeavyAttackCT1() const { return HeavyAttackCT1; }
    AttackCoolTime* get_HeavyAttackCT2() const { return HeavyAttackCT2; }
    AttackCoolTime* get_HeavyAttackCT3() const { return HeavyAttackCT3; }
    System::String* get_NormalAtkIconSpriteName() const { return NormalAtkIconSpriteName; }

    CharacterChangeCoolTime* characterChangeCT = nullptr;
    AttackCoolTime* HeavyAttackCT1 = nullptr;
    AttackCoolTime* HeavyAttackCT2 = nullptr;
    AttackCoolTime* HeavyAttackCT3 = nullptr;
    System::String* NormalAtkIconSpriteName = nullptr;
};

enum class ActionPolicy : int32_t { Stay = 0, Around = 1, Away = 2, Attack1 = 3, Attack2 = 4, Attack3 = 5 };
MORVA_ENUM("Vantor.Games.QuestBattle.Battle", ActionPolicy, Stay, Around, Away, Attack1, Attack2, Attack3)

class IntentionInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", IntentionInfo, System::Object)
  public:
    IntentionInfo() = default;
    IntentionInfo(ActionPolicy p, int32_t r) : policy(p), rate(r) {}
    ActionPolicy policy = ActionPolicy::Stay;
    int32_t rate = 0;
};

class AttackActionIntentions : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", AttackActionIntentions, System::Object)
  public:
    explicit AttackActionIntentions(int32_t behaviour);
    ActionPolicy GetIntention();

    System::Collections::Generic::List<IntentionInfo*>* intentions = nullptr;
    float rangeRevRate = 1.0f;
};

}  // namespace Vantor::Games::QuestBattle::Battle
