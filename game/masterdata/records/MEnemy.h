/*
 * Carries one enemy through two steps: the constructor fills the table columns, then the quest
 * stage sets level, element and reward coefficients on its own copy. The raw getters return
 * columns as stored, while later methods derive attack figures, stage rewards and display data
 * from them. The columns have no setters, so of the fields declared here only the stage values
 * change after construction. Set those before reading what depends on them, such as the rewards on
 * stage or the background sprite.
 */
#pragma once
// An ordinary enemy of a quest stage (table m_enemy): its model and species, movement, statistics at levels
// 1 and 100, up to three attacks, attack timing and its rewards. Besides its columns each record carries
// what the stage gives it after loading (level, element, the stage's reward coefficients, a display
// size), so a stage hands every placed enemy a copy of its own (LoadFromIds). Lengths and rates are
// stored in hundredths, times in milliseconds.
#include <cstdint>
#include <string_view>

#include "game/masterdata/store/MasterRecord.h"
#include "game/model/CharacterElementType.h"
#include "game/model/ObtainableThings.h"

namespace System::Collections::Generic {
// Declared without a body because this header uses List through pointers only; code that builds or
// reads an id list needs the full definition.
template <class T>
class List;
}

namespace Vantor::Model::Orvels {

class MAttackCollision;

class MEnemy : public BaseMasterData, public ObtainableThingsSize {
    MORVA_CLASS("Vantor.Model.Orvels", MEnemy, BaseMasterData)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    // The columns stand in the same order as the constructor's parameters and the private fields.
    // A new column belongs at the same place in all three lists, or they no longer line up.
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, resource_3d_id, variation, movement_speed, init_hp, init_atk, init_def, init_crt, "
        "max_hp, max_atk, max_def, max_crt, atk_range, atk_wait_time, atk_wait_time_blur, behavior_type, "
        "personality_type, model_species, collision_size, m_attack_collision_id1, atk_type1, "
        "weapon_attribute1, atk_magnification1, atk_status_effect1, atk_status_effect1_probability, "
        "atk_status_effect1_time, atk_status_effect1_params, m_attack_collision_id2, atk_type2, "
        "weapon_attribute2, atk_magnification2, atk_status_effect2, atk_status_effect2_probability, "
        "atk_status_effect2_time, atk_status_effect2_params, m_attack_collision_id3, atk_type3, "
        "weapon_attribute3, atk_magnification3, atk_status_effect3, atk_status_effect3_probability, "
        "atk_status_effect3_time, atk_status_effect3_params, next_attack_time, next_attack_time_blur, exp, "
        "coin FROM m_enemy";

    // Long runs of parameters share the type int32_t, so two swapped arguments still compile and
    // would, for example, exchange attack and defence. The stage values have no parameter here and
    // start from the initializers at the end of the class.
    MEnemy(int32_t id, System::String* memo, System::String* resource3DId, System::String* variation,
           int32_t movementSpeed, int32_t initHp, int32_t initAtk, int32_t initDef, int32_t initCrt, int32_t maxHp,
           int32_t maxAtk, int32_t maxDef, int32_t maxCrt, int32_t atkRange, int32_t atkWaitTime,
           int32_t atkWaitTimeBlur, int32_t behaviorType, int32_t personalityType, System::String* modelSpecies,
           double collisionSize, int32_t mAttackCollisionId1, int32_t atkType1, int32_t weaponAttribute1,
           int32_t atkMagnification1, System::String* atkStatusEffect1, int32_t atkStatusEffect1Probability,
           int32_t atkStatusEffect1Time, System::String* atkStatusEffect1Params, int32_t mAttackCollisionId2,
           int32_t atkType2, int32_t weaponAttribute2, int32_t atkMagnification2, System::String* atkStatusEffect2,
           int32_t atkStatusEffect2Probability, int32_t atkStatusEffect2Time, System::String* atkStatusEffect2Params,
           int32_t mAttackCollisionId3, int32_t atkType3, int32_t weaponAttribute3, int32_t atkMagnification3,
           System::String* atkStatusEffect3, int32_t atkStatusEffect3Probability, int32_t atkStatusEffect3Time,
           System::String* atkStatusEffect3Params, int32_t nextAttackTime, int32_t nextAttackTimeBlur, int32_t exp,
           int32_t coin);

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    System::String* get_Resource3DId() const { return resource3DId_; }
    System::String* get_Variation() const { return variation_; }
    int32_t get_MovementSpeed() const { return movementSpeed_; }
    // The init and max statistics are plain columns and ignore the record's level: after
    // set_Level(50) both still return the same numbers as before.
    int32_t get_InitHp() const { return initHp_; }
    int32_t get_InitAtk() const { return initAtk_; }
    int32_t get_InitDef() const { return initDef_; }
    int32_t get_InitCrt() const { return initCrt_; }
    int32_t get_MaxHp() const { return maxHp_; }
    int32_t get_MaxAtk() const { return maxAtk_; }
    int32_t get_MaxDef() const { return maxDef_; }
    int32_t get_MaxCrt() const { return maxCrt_; }
    // Still in hundredths: a stored 250 is returned as 250 here and as 2.5 by get_AttackRange.
    // Mixing the two puts a distance off by a factor of 100.
    int32_t get_AtkRange() const { return atkRange_; }
    // Milliseconds, so 1500 means one and a half seconds. Unlike the range and the magnifications,
    // the times have no converting counterpart in this class.
    int32_t get_AtkWaitTime() const { return atkWaitTime_; }
    int32_t get_AtkWaitTimeBlur() const { return atkWaitTimeBlur_; }
    int32_t get_BehaviorType() const { return behaviorType_; }
    int32_t get_PersonalityType() const { return personalityType_; }
    System::String* get_ModelSpecies() const { return modelSpecies_; }
    // The one column held as a double; it is returned as stored.
    double get_CollisionSize() const { return collisionSize_; }
    int32_t get_MAttackCollisionId1() const { return mAttackCollisionId1_; }
    int32_t get_AtkType1() const { return atkType1_; }
    int32_t get_WeaponAttribute1() const { return weaponAttribute1_; }
    int32_t get_AtkMagnification1() const { return atkMagnification1_; }
    System::String* get_AtkStatusEffect1() const { return atkStatusEffect1_; }
    int32_t get_AtkStatusEffect1Probability() const { return atkStatusEffect1Probability_; }
    int32_t get_AtkStatusEffect1Time() const { return atkStatusEffect1Time_; }
    System::String* get_AtkStatusEffect1Params() const { return atkStatusEffect1Params_; }
    // An id of 0 means that this slot has no collision, but the slot's other getters still return
    // whatever the row holds. Test the id first; the same goes for slot 3.
    int32_t get_MAttackCollisionId2() const { return mAttackCollisionId2_; }
    int32_t get_AtkType2() const { return atkType2_; }
    int32_t get_WeaponAttribute2() const { return weaponAttribute2_; }
    int32_t get_AtkMagnification2() const { return atkMagnification2_; }
    System::String* get_AtkStatusEffect2() const { return atkStatusEffect2_; }
    int32_t get_AtkStatusEffect2Probability() const { return atkStatusEffect2Probability_; }
    int32_t get_AtkStatusEffect2Time() const { return atkStatusEffect2Time_; }
    System::String* get_AtkStatusEffect2Params() const { return atkStatusEffect2Params_; }
    int32_t get_MAttackCollisionId3() const { return mAttackCollisionId3_; }
    int32_t get_AtkType3() const { return atkType3_; }
    int32_t get_WeaponAttribute3() const { return weaponAttribute3_; }
    int32_t get_AtkMagnification3() const { return atkMagnification3_; }
    System::String* get_AtkStatusEffect3() const { return atkStatusEffect3_; }
    int32_t get_AtkStatusEffect3Probability() const { return atkStatusEffect3Probability_; }
    int32_t get_AtkStatusEffect3Time() const { return atkStatusEffect3Time_; }
    System::String* get_AtkStatusEffect3Params() const { return atkStatusEffect3Params_; }
    int32_t get_NextAttackTime() const { return nextAttackTime_; }
    int32_t get_NextAttackTimeBlur() const { return nextAttackTimeBlur_; }
    // The reward before the stage's coefficient. Updating the coefficient leaves this value alone
    // and shows only in get_ExpOnStage.
    int32_t get_Exp() const { return exp_; }
    int32_t get_Coin() const { return coin_; }

    // Nothing here promises the caller a record of its own, as LoadFromIds does. Take a
    // ShallowCopy before setting stage values on a record that other code may hold.
    static MEnemy* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // One query for all ids, then a fresh copy per id in input order (a repeated id gives independent
    // copies). KeyNotFoundException, and no list, when an id has no row.
    static System::Collections::Generic::List<MEnemy*>* LoadFromIds(IntList* ids);
    // Every column and every stage value equal to this record's; texts are shared.
    MEnemy* ShallowCopy();
    System::String* ToString() override;

    // The stage's state.
    int32_t get_Level() const { return level_; }
    // Stored as given, without a range check. Because LoadFromIds copies per id, the ids 7, 3, 7
    // give three records, and the two made from 7 can stand at levels 10 and 20.
    void set_Level(int32_t value) { level_ = value; }
    Vantor::Common::CharacterElementType get_CharacterElementType() const { return characterElementType_; }
    // The background sprite follows the element, so set this before the enemy is displayed.
    void set_CharacterElementType(Vantor::Common::CharacterElementType value) { characterElementType_ = value; }
    // Replaces the coefficient instead of multiplying it: two calls with 1.5 leave 1.5, not 2.25.
    // A combined bonus has to be worked out by the caller first.
    void UpdateExpCoefficient(float coefficient) { expCoefficient_ = coefficient; }
    void UpdateCoinCoefficient(float coefficient) { coinCoefficient_ = coefficient; }
    // The rewards times the stage's coefficients, in single precision, raised to the next whole number.
    int32_t get_ExpOnStage() const;
    // With 15 coins and a coefficient of 1.5 the product is 22.5 and the result 23; a product that
    // is already whole, such as 10 times 1.0, stays 10.
    int32_t get_CoinOnStage() const;

    // In world units and as rates (single-precision divisions by 100).
    float get_AttackRange() const;
    // A stored magnification of 150 comes out as 1.5, ready to be multiplied with an attack value.
    float get_AttackMagnification1() const;
    float get_AttackMagnification2() const;
    float get_AttackMagnification3() const;
    // Queried at every read; attacks 2 and 3 with id 0 are none without a query, attack 1 always asks.
    MAttackCollision* get_AttackCollision1() const;
    // No field keeps a loaded collision, so code that needs it repeatedly, for instance once per
    // frame, should hold the pointer instead of reading the property again.
    MAttackCollision* get_AttackCollision2() const;
    MAttackCollision* get_AttackCollision3() const;

    // The species code, letter case aside; a row without a species is none of them.
    bool get_IsModelSpeciesHum() const { return CheckModelSpecies(u"HUM"); }
    // The codes differ, so at most one of these six checks is true for a record; a species outside
    // the six leaves them all false.
    bool get_IsModelSpeciesZor() const { return CheckModelSpecies(u"ZOR"); }
    bool get_IsModelSpeciesYul() const { return CheckModelSpecies(u"YUL"); }
    bool get_IsModelSpeciesWix() const { return CheckModelSpecies(u"WIX"); }
    bool get_IsModelSpeciesJeb() const { return CheckModelSpecies(u"JEB"); }
    bool get_IsModelSpeciesFub() const { return CheckModelSpecies(u"FUB"); }

    // Shown as an obtainable thing: the element's frame, the model id in lower case (empty for none).
    System::String* get_BackgroundSpriteName() const override;
    ObtainableThingsKind get_ObtainableThingsKind() const override { return ObtainableThingsKind::QuestEnemy; }
    // A constant, as the table has no rarity column; it says nothing about how strong the enemy
    // is.
    int32_t get_Rarity() const override { return 0; }
    // A model id of "Enemy_01A" becomes "enemy_01a" here, while get_Resource3DId keeps the stored
    // letter case.
    System::String* get_ResourceId() const override;

    // The return type is deduced, so a call compiles only where the function's body has already
    // been seen.
    static auto Fields();

  private:
    // Shared by the six species checks, which keeps the rules for letter case and for a row
    // without a species in one place.
    bool CheckModelSpecies(std::u16string_view code) const;

    int32_t id_;
    System::String* memo_;
    System::String* resource3DId_;
    System::String* variation_;
    int32_t movementSpeed_;
    int32_t initHp_;
    int32_t initAtk_;
    int32_t initDef_;
    int32_t initCrt_;
    int32_t maxHp_;
    int32_t maxAtk_;
    int32_t maxDef_;
    int32_t maxCrt_;
    int32_t atkRange_;
    int32_t atkWaitTime_;
    int32_t atkWaitTimeBlur_;
    int32_t behaviorType_;
    int32_t personalityType_;
    System::String* modelSpecies_;
    double collisionSize_;
    int32_t mAttackCollisionId1_;
    int32_t atkType1_;
    int32_t weaponAttribute1_;
    int32_t atkMagnification1_;
    System::String* atkStatusEffect1_;
    int32_t atkStatusEffect1Probability_;
    int32_t atkStatusEffect1Time_;
    System::String* atkStatusEffect1Params_;
    int32_t mAttackCollisionId2_;
    int32_t atkType2_;
    int32_t weaponAttribute2_;
    int32_t atkMagnification2_;
    System::String* atkStatusEffect2_;
    int32_t atkStatusEffect2Probability_;
    int32_t atkStatusEffect2Time_;
    System::String* atkStatusEffect2Params_;
    int32_t mAttackCollisionId3_;
    int32_t atkType3_;
    int32_t weaponAttribute3_;
    int32_t atkMagnification3_;
    System::String* atkStatusEffect3_;
    int32_t atkStatusEffect3Probability_;
    int32_t atkStatusEffect3Time_;
    System::String* atkStatusEffect3Params_;
    int32_t nextAttackTime_;
    int32_t nextAttackTimeBlur_;
    int32_t exp_;
    int32_t coin_;

    // Both factors start at 1, so before the stage sets them the rewards on stage equal the
    // columns: 40 exp stay 40.
    float expCoefficient_ = 1.0f;
    float coinCoefficient_ = 1.0f;
    // Starts below level 1, the lowest level the statistics describe, until the stage sets it.
    int32_t level_ = 0;
    Vantor::Common::CharacterElementType characterElementType_ = Vantor::Common::CharacterElementType::None;
};

}  // namespace Vantor::Model::Orvels
