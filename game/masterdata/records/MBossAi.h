/*
 * Declares the object that carries one boss AI row from the database to the code that reads it.
 * SELECT_STMT, the constructor, the getters and the private members repeat one column list in one
 * order and have to change together. The constructor sets the values and the class declares no
 * setter; the getters pass on the table's numbers unscaled. Load is the way in for a boss whose
 * row may be missing, while LoadFromPK and LoadAll give just what the table holds.
 */
#pragma once
// The attack plan of a boss's AI (table m_boss_ai): three attack slots of a boss of its own (an empty
// slot has type 0), the distance classes and weights of a character-based boss's attack groups, and
// the boss's speed and cool time. Times in milliseconds, speeds and rates in hundredths.
#include <cstdint>

#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MBossAi : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MBossAi, BaseMasterData)
  public:
    // The row every boss falls back to when its own AI row is missing.
    static constexpr int32_t DefaultAi = 99999;
    // The columns stand in the order of the constructor's parameters, from id to
    // next_attack_time_blur. The compiler joins the pieces with nothing between them, so the space
    // at the end of a piece matters: without the one after FROM the text would read FROMm_boss_ai.
    // The statement stops at the table name and has no condition or order of its own.
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, attack1_type, attack1_weapon_attribute, m_attack_collision_id_attack1, "
        "attack1_magnification, attack1_status_effect, attack1_status_effect_probability, "
        "attack1_status_effect_time, attack1_status_effect_params, attack1_wait_time, attack2_type, "
        "attack2_weapon_attribute, m_attack_collision_id_attack2, attack2_magnification, "
        "attack2_status_effect, attack2_status_effect_probability, attack2_status_effect_time, "
        "attack2_status_effect_params, attack2_wait_time, attack3_type, attack3_weapon_attribute, "
        "m_attack_collision_id_attack3, attack3_magnification, attack3_status_effect, "
        "attack3_status_effect_probability, attack3_status_effect_time, attack3_status_effect_params, "
        "attack3_wait_time, attack1_ratio, attack2_ratio, attack3_ratio, character_boss_attack_type, "
        "character_boss_sp1_type, character_boss_sp2_type, character_boss_sp3_type, character_boss_ex_type, "
        "character_boss_other_attack_type, character_boss_attack_ratio, character_boss_sp1_ratio, "
        "character_boss_sp2_ratio, character_boss_sp3_ratio, character_boss_ex_ratio, "
        "character_boss_other_attack_ratio, movement_speed, next_attack_time, next_attack_time_blur FROM "
        "m_boss_ai";

    // The three attack slots take the same nine values in the same order, so position alone tells
    // them apart at a call: attack1WaitTime is the eleventh argument and attack2WaitTime the
    // twentieth.
    MBossAi(int32_t id, System::String* memo, int32_t attack1Type, int32_t attack1WeaponAttribute,
            int32_t mAttackCollisionIdAttack1, int32_t attack1Magnification, System::String* attack1StatusEffect,
            int32_t attack1StatusEffectProbability, int32_t attack1StatusEffectTime, int32_t attack1StatusEffectParams,
            int32_t attack1WaitTime, int32_t attack2Type, int32_t attack2WeaponAttribute,
            int32_t mAttackCollisionIdAttack2, int32_t attack2Magnification, System::String* attack2StatusEffect,
            int32_t attack2StatusEffectProbability, int32_t attack2StatusEffectTime, int32_t attack2StatusEffectParams,
            int32_t attack2WaitTime, int32_t attack3Type, int32_t attack3WeaponAttribute,
            int32_t mAttackCollisionIdAttack3, int32_t attack3Magnification, System::String* attack3StatusEffect,
            int32_t attack3StatusEffectProbability, int32_t attack3StatusEffectTime, int32_t attack3StatusEffectParams,
            int32_t attack3WaitTime, int32_t attack1Ratio, int32_t attack2Ratio, int32_t attack3Ratio,
            int32_t characterBossAttackType, int32_t characterBossSp1Type, int32_t characterBossSp2Type,
            int32_t characterBossSp3Type, int32_t characterBossExType, int32_t characterBossOtherAttackType,
            int32_t characterBossAttackRatio, int32_t characterBossSp1Ratio, int32_t characterBossSp2Ratio,
            int32_t characterBossSp3Ratio, int32_t characterBossExRatio, int32_t characterBossOtherAttackRatio,
            int32_t movementSpeed, int32_t nextAttackTime, int32_t nextAttackTimeBlur);

    // The getters convert nothing and check no range, so scaling is left to the caller: in the
    // units given above, an Attack1WaitTime of 1500 is 1.5 seconds and a MovementSpeed of 250 is
    // 2.5.
    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    // The type is what marks a slot as used. The other eight getters of the slot return their
    // stored values even when it is 0, so test it first.
    int32_t get_Attack1Type() const { return attack1Type_; }
    int32_t get_Attack1WeaponAttribute() const { return attack1WeaponAttribute_; }
    int32_t get_MAttackCollisionIdAttack1() const { return mAttackCollisionIdAttack1_; }
    int32_t get_Attack1Magnification() const { return attack1Magnification_; }
    // Returns the stored pointer itself, not a copy, and does not turn a null into an empty
    // string.
    System::String* get_Attack1StatusEffect() const { return attack1StatusEffect_; }
    int32_t get_Attack1StatusEffectProbability() const { return attack1StatusEffectProbability_; }
    int32_t get_Attack1StatusEffectTime() const { return attack1StatusEffectTime_; }
    int32_t get_Attack1StatusEffectParams() const { return attack1StatusEffectParams_; }
    int32_t get_Attack1WaitTime() const { return attack1WaitTime_; }
    int32_t get_Attack2Type() const { return attack2Type_; }
    int32_t get_Attack2WeaponAttribute() const { return attack2WeaponAttribute_; }
    int32_t get_MAttackCollisionIdAttack2() const { return mAttackCollisionIdAttack2_; }
    int32_t get_Attack2Magnification() const { return attack2Magnification_; }
    System::String* get_Attack2StatusEffect() const { return attack2StatusEffect_; }
    int32_t get_Attack2StatusEffectProbability() const { return attack2StatusEffectProbability_; }
    int32_t get_Attack2StatusEffectTime() const { return attack2StatusEffectTime_; }
    int32_t get_Attack2StatusEffectParams() const { return attack2StatusEffectParams_; }
    int32_t get_Attack2WaitTime() const { return attack2WaitTime_; }
    int32_t get_Attack3Type() const { return attack3Type_; }
    int32_t get_Attack3WeaponAttribute() const { return attack3WeaponAttribute_; }
    int32_t get_MAttackCollisionIdAttack3() const { return mAttackCollisionIdAttack3_; }
    int32_t get_Attack3Magnification() const { return attack3Magnification_; }
    System::String* get_Attack3StatusEffect() const { return attack3StatusEffect_; }
    int32_t get_Attack3StatusEffectProbability() const { return attack3StatusEffectProbability_; }
    int32_t get_Attack3StatusEffectTime() const { return attack3StatusEffectTime_; }
    int32_t get_Attack3StatusEffectParams() const { return attack3StatusEffectParams_; }
    int32_t get_Attack3WaitTime() const { return attack3WaitTime_; }
    int32_t get_Attack1Ratio() const { return attack1Ratio_; }
    int32_t get_Attack2Ratio() const { return attack2Ratio_; }
    int32_t get_Attack3Ratio() const { return attack3Ratio_; }
    int32_t get_CharacterBossAttackType() const { return characterBossAttackType_; }
    int32_t get_CharacterBossSp1Type() const { return characterBossSp1Type_; }
    int32_t get_CharacterBossSp2Type() const { return characterBossSp2Type_; }
    int32_t get_CharacterBossSp3Type() const { return characterBossSp3Type_; }
    int32_t get_CharacterBossExType() const { return characterBossExType_; }
    int32_t get_CharacterBossOtherAttackType() const { return characterBossOtherAttackType_; }
    int32_t get_CharacterBossAttackRatio() const { return characterBossAttackRatio_; }
    int32_t get_CharacterBossSp1Ratio() const { return characterBossSp1Ratio_; }
    int32_t get_CharacterBossSp2Ratio() const { return characterBossSp2Ratio_; }
    int32_t get_CharacterBossSp3Ratio() const { return characterBossSp3Ratio_; }
    int32_t get_CharacterBossExRatio() const { return characterBossExRatio_; }
    int32_t get_CharacterBossOtherAttackRatio() const { return characterBossOtherAttackRatio_; }
    int32_t get_MovementSpeed() const { return movementSpeed_; }
    int32_t get_NextAttackTime() const { return nextAttackTime_; }
    int32_t get_NextAttackTimeBlur() const { return nextAttackTimeBlur_; }

    // Unlike Load, this gives null for a missing row, so it can tell whether a boss has a row of
    // its own.
    static MBossAi* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The row of id, else the default row, else null.
    static MBossAi* Load(int32_t id);
    System::String* ToString() override;

    // Only the declaration is here and the return type is deduced, so a file that includes just
    // this header cannot call Fields; the body has to come earlier in the same translation unit.
    static auto Fields();

  private:
    // Members are initialised in the order declared here, whatever the order of the constructor's
    // initialiser list, so keep the two equal. None has a default value; one left out of that list
    // would not be initialised by the constructor.
    int32_t id_;
    System::String* memo_;
    int32_t attack1Type_;
    int32_t attack1WeaponAttribute_;
    int32_t mAttackCollisionIdAttack1_;
    int32_t attack1Magnification_;
    System::String* attack1StatusEffect_;
    int32_t attack1StatusEffectProbability_;
    int32_t attack1StatusEffectTime_;
    int32_t attack1StatusEffectParams_;
    int32_t attack1WaitTime_;
    int32_t attack2Type_;
    int32_t attack2WeaponAttribute_;
    int32_t mAttackCollisionIdAttack2_;
    int32_t attack2Magnification_;
    System::String* attack2StatusEffect_;
    int32_t attack2StatusEffectProbability_;
    int32_t attack2StatusEffectTime_;
    int32_t attack2StatusEffectParams_;
    int32_t attack2WaitTime_;
    int32_t attack3Type_;
    int32_t attack3WeaponAttribute_;
    int32_t mAttackCollisionIdAttack3_;
    int32_t attack3Magnification_;
    System::String* attack3StatusEffect_;
    int32_t attack3StatusEffectProbability_;
    int32_t attack3StatusEffectTime_;
    int32_t attack3StatusEffectParams_;
    int32_t attack3WaitTime_;
    // Nothing in the class checks that the three ratios add up to a fixed total, or that an empty
    // slot has a ratio of 0.
    int32_t attack1Ratio_;
    int32_t attack2Ratio_;
    int32_t attack3Ratio_;
    // The six types here and the six ratios after them run in the same order: attack, sp1, sp2,
    // sp3, ex, other. A group added to one run needs the same place in the other.
    int32_t characterBossAttackType_;
    int32_t characterBossSp1Type_;
    int32_t characterBossSp2Type_;
    int32_t characterBossSp3Type_;
    int32_t characterBossExType_;
    int32_t characterBossOtherAttackType_;
    int32_t characterBossAttackRatio_;
    int32_t characterBossSp1Ratio_;
    int32_t characterBossSp2Ratio_;
    int32_t characterBossSp3Ratio_;
    int32_t characterBossExRatio_;
    int32_t characterBossOtherAttackRatio_;
    int32_t movementSpeed_;
    // The time and its blur are kept apart, and get_NextAttackTime returns the first without the
    // second; combining them is left to the caller.
    int32_t nextAttackTime_;
    int32_t nextAttackTimeBlur_;
};

}  // namespace Vantor::Model::Orvels
