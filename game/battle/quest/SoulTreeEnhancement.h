#pragma once
// A character's soul-tree battle bonuses: its own unlocked soul skills and its activated linked skills
// turned into damage, cool-time, status-duration and healing factors and chances, with the draws and the
// pop-up lines the battle asks of them.
#include <cstdint>
#include <memory>

#include "game/battle/quest/AttackButtonType.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace managed::corlib {
class Random;
}
namespace Pinwale {
class ILogger;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class CharacterSkillModel;
}

namespace Vantor::Games::QuestBattle {

// One bonus line of the pop-up: the values in whole percent.
class EnhanceData : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle", EnhanceData, System::Object)
  public:
    // The values x 100, halves to even.
    EnhanceData(System::String* name, float sum, float mine, float link);
    bool get_IsHaveMine() const { return mineVal != 0; }
    bool get_IsHaveLink() const { return linkVal != 0; }

    System::String* nameVal = nullptr;
    int32_t sumVal = 0;
    int32_t mineVal = 0;
    int32_t linkVal = 0;
};

class SoulTreeEnhancement : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle", SoulTreeEnhancement, System::Object)
  public:
    class EnhanceParam : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.QuestBattle", EnhanceParam, "SoulTreeEnhancement/EnhanceParam", System::Object)
      public:
        // Applies one skill by its type; other types, and a skill without one, change nothing.
        void SetSoulSkillProperty(Vantor::Model::CharacterSkillModel* skill);
        // Rates that reductions may push below zero stop at 0; returns the slowness factor.
        float CorrectValue();
        void AllZero();

        float lastAtkDmgRateNormal = 1.0f;
        float lastAtkDmgRateSp = 1.0f;
        float lastAtkDmgRateEx = 1.0f;
        float lastRcvDmgRateAll = 1.0f;
        float vitalAbsorbProb = 0;
        float vitalAbsorbRate = 0;
        float coolTimeLengthRate = 1.0f;
        float rcvDmgInvalidProb = 0;
        float dyingSurvivalProb = 0;
        bool isDyingSurvivalUsed = false;
        float badStTimeRatePsn = 1.0f;
        float badStTimeRateBrn = 1.0f;
        float badStTimeRatePar = 1.0f;
        float badStTimeRateFrz = 1.0f;
        float badStTimeRateCnf = 1.0f;
        float badStTimeRateSpd = 1.0f;
        float blockStartHealingRate = 0;
    };

    SoulTreeEnhancement();

    // Adds every skill to the sum and to the own (or linked) contributions, then clamps all three.
    void Setup(System::Collections::Generic::List<Vantor::Model::CharacterSkillModel*>* skills, bool own);
    // Inline: an enemy's every damage ends with it.
    float LastAtkDmgCalc(Battle::AttackButtonType type, float damage) {
        switch (type) {
            case Battle::AttackButtonType::Normal:
                return damage * sum->lastAtkDmgRateNormal;
            case Battle::AttackButtonType::SP1:
            case Battle::AttackButtonType::SP2:
            case Battle::AttackButtonType::SP3:
                return damage * sum->lastAtkDmgRateSp;
            case Battle::AttackButtonType::Ex:
                return damage * sum->lastAtkDmgRateEx;
            default:
                return damage;
        }
    }
    int32_t VitalAbsorbProbCalc(int32_t damage);
    bool get_IsRcvDmgInvalidProb();
    // At most once per battle, even at probability 1.
    bool get_IsDyingSurvivalProb();
    EnhanceData* GetRcvDmgInvalidProb();
    EnhanceData* GetDyingSurvivalProb();
    EnhanceData* GetBlockStartHealingRate();
    EnhanceData* GetVitalAbsorbProb();

    EnhanceParam* get_MineParam() const { return mine.Get(); }
    // No part of the battle reads the linked set on its own; it answers the own one.
    EnhanceParam* get_LinkParam() const { return mine.Get(); }
    float get_CoolTimeLengthRate() const { return sum->coolTimeLengthRate; }
    float get_LastRcvDmgRateAll() const { return sum->lastRcvDmgRateAll; }
    float get_BadStTimeRatePsn() const { return sum->badStTimeRatePsn; }
    float get_BadStTimeRateBrn() const { return sum->badStTimeRateBrn; }
    float get_BadStTimeRatePar() const { return sum->badStTimeRatePar; }
    float get_BadStTimeRateFrz() const { return sum->badStTimeRateFrz; }
    float get_BadStTimeRateCnf() const { return sum->badStTimeRateCnf; }
    float get_BadStTimeRateSpd() const { return sum->badStTimeRateSpd; }
    float get_BlockStartHealingRate() const { return sum->blockStartHealingRate; }

    // The draws' generator, made on first use and seeded from the corlib clock; tests replace it.
    static void SetRandom(std::unique_ptr<managed::corlib::Random> random);

    Pinwale::ILogger* logger = nullptr;
    managed::Ptr<EnhanceParam> mine;
    managed::Ptr<EnhanceParam> link;
    managed::Ptr<EnhanceParam> sum;

  private:
    static double Draw();
};

}  // namespace Vantor::Games::QuestBattle
