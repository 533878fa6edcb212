/*
 * Turns rows of the boss AI table into MBossAi objects and makes their values readable by name.
 * The constructor takes one row's values, Fields pairs each member with a name, and the
 * BossAiTable alias supplies the shared loading and text code. Callers come in through LoadFromPK
 * for one row, LoadAll for a set, or Load, which adds a second try with the default row. The
 * column set is written out in the constructor, in Fields, in the binding and in the header's
 * SELECT_STMT, so a new column has to be entered in all of them.
 */
#include "game/masterdata/records/MBossAi.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace bossais {
using BossAiTable = family::Table<MBossAi>;
}  // namespace bossais

// Parameters follow the column order of SELECT_STMT: id and memo, nine values for each of the
// three attack slots, three slot ratios, six types and six ratios for the character-based groups,
// then speed and the two attack times, 47 in all. Of these, 43 are int32_t, so two swapped
// neighbours, such as attack1Type and attack1WeaponAttribute, still compile and land in each
// other's member. The strings are kept as the pointers passed in, with no copy and no null check.
MBossAi::MBossAi(int32_t id, System::String* memo, int32_t attack1Type, int32_t attack1WeaponAttribute,
                 int32_t mAttackCollisionIdAttack1, int32_t attack1Magnification, System::String* attack1StatusEffect,
                 int32_t attack1StatusEffectProbability, int32_t attack1StatusEffectTime,
                 int32_t attack1StatusEffectParams, int32_t attack1WaitTime, int32_t attack2Type,
                 int32_t attack2WeaponAttribute, int32_t mAttackCollisionIdAttack2, int32_t attack2Magnification,
                 System::String* attack2StatusEffect, int32_t attack2StatusEffectProbability,
                 int32_t attack2StatusEffectTime, int32_t attack2StatusEffectParams, int32_t attack2WaitTime,
                 int32_t attack3Type, int32_t attack3WeaponAttribute, int32_t mAttackCollisionIdAttack3,
                 int32_t attack3Magnification, System::String* attack3StatusEffect,
                 int32_t attack3StatusEffectProbability, int32_t attack3StatusEffectTime,
                 int32_t attack3StatusEffectParams, int32_t attack3WaitTime, int32_t attack1Ratio, int32_t attack2Ratio,
                 int32_t attack3Ratio, int32_t characterBossAttackType, int32_t characterBossSp1Type,
                 int32_t characterBossSp2Type, int32_t characterBossSp3Type, int32_t characterBossExType,
                 int32_t characterBossOtherAttackType, int32_t characterBossAttackRatio, int32_t characterBossSp1Ratio,
                 int32_t characterBossSp2Ratio, int32_t characterBossSp3Ratio, int32_t characterBossExRatio,
                 int32_t characterBossOtherAttackRatio, int32_t movementSpeed, int32_t nextAttackTime,
                 int32_t nextAttackTimeBlur)
    : id_(id),
      memo_(memo),
      attack1Type_(attack1Type),
      attack1WeaponAttribute_(attack1WeaponAttribute),
      mAttackCollisionIdAttack1_(mAttackCollisionIdAttack1),
      attack1Magnification_(attack1Magnification),
      attack1StatusEffect_(attack1StatusEffect),
      attack1StatusEffectProbability_(attack1StatusEffectProbability),
      attack1StatusEffectTime_(attack1StatusEffectTime),
      attack1StatusEffectParams_(attack1StatusEffectParams),
      attack1WaitTime_(attack1WaitTime),
      attack2Type_(attack2Type),
      attack2WeaponAttribute_(attack2WeaponAttribute),
      mAttackCollisionIdAttack2_(mAttackCollisionIdAttack2),
      attack2Magnification_(attack2Magnification),
      attack2StatusEffect_(attack2StatusEffect),
      attack2StatusEffectProbability_(attack2StatusEffectProbability),
      attack2StatusEffectTime_(attack2StatusEffectTime),
      attack2StatusEffectParams_(attack2StatusEffectParams),
      attack2WaitTime_(attack2WaitTime),
      attack3Type_(attack3Type),
      attack3WeaponAttribute_(attack3WeaponAttribute),
      mAttackCollisionIdAttack3_(mAttackCollisionIdAttack3),
      attack3Magnification_(attack3Magnification),
      attack3StatusEffect_(attack3StatusEffect),
      attack3StatusEffectProbability_(attack3StatusEffectProbability),
      attack3StatusEffectTime_(attack3StatusEffectTime),
      attack3StatusEffectParams_(attack3StatusEffectParams),
      attack3WaitTime_(attack3WaitTime),
      attack1Ratio_(attack1Ratio),
      attack2Ratio_(attack2Ratio),
      attack3Ratio_(attack3Ratio),
      characterBossAttackType_(characterBossAttackType),
      characterBossSp1Type_(characterBossSp1Type),
      characterBossSp2Type_(characterBossSp2Type),
      characterBossSp3Type_(characterBossSp3Type),
      characterBossExType_(characterBossExType),
      characterBossOtherAttackType_(characterBossOtherAttackType),
      characterBossAttackRatio_(characterBossAttackRatio),
      characterBossSp1Ratio_(characterBossSp1Ratio),
      characterBossSp2Ratio_(characterBossSp2Ratio),
      characterBossSp3Ratio_(characterBossSp3Ratio),
      characterBossExRatio_(characterBossExRatio),
      characterBossOtherAttackRatio_(characterBossOtherAttackRatio),
      movementSpeed_(movementSpeed),
      nextAttackTime_(nextAttackTime),
      nextAttackTimeBlur_(nextAttackTimeBlur) {}

// The return type is deduced from the tuple below, so code that calls Fields has to stand after
// this body; a call placed above it does not compile.
auto MBossAi::Fields() {
    using family::Field;
    using C = MBossAi;
    // Each entry holds a name and a pointer to member, not a value, so the tuple fits any object
    // of the class. The names match the getters without get_. The compiler checks that the member
    // exists but not that the name fits it: "Attack2Type" paired with attack1Type_ would compile
    // and show slot 1's type under slot 2's name.
    return std::make_tuple(Field{"Id", &C::id_}, Field{"Memo", &C::memo_}, Field{"Attack1Type", &C::attack1Type_},
                           Field{"Attack1WeaponAttribute", &C::attack1WeaponAttribute_},
                           Field{"MAttackCollisionIdAttack1", &C::mAttackCollisionIdAttack1_},
                           Field{"Attack1Magnification", &C::attack1Magnification_},
                           Field{"Attack1StatusEffect", &C::attack1StatusEffect_},
                           Field{"Attack1StatusEffectProbability", &C::attack1StatusEffectProbability_},
                           Field{"Attack1StatusEffectTime", &C::attack1StatusEffectTime_},
                           Field{"Attack1StatusEffectParams", &C::attack1StatusEffectParams_},
                           Field{"Attack1WaitTime", &C::attack1WaitTime_}, Field{"Attack2Type", &C::attack2Type_},
                           Field{"Attack2WeaponAttribute", &C::attack2WeaponAttribute_},
                           Field{"MAttackCollisionIdAttack2", &C::mAttackCollisionIdAttack2_},
                           Field{"Attack2Magnification", &C::attack2Magnification_},
                           Field{"Attack2StatusEffect", &C::attack2StatusEffect_},
                           Field{"Attack2StatusEffectProbability", &C::attack2StatusEffectProbability_},
                           Field{"Attack2StatusEffectTime", &C::attack2StatusEffectTime_},
                           Field{"Attack2StatusEffectParams", &C::attack2StatusEffectParams_},
                           Field{"Attack2WaitTime", &C::attack2WaitTime_}, Field{"Attack3Type", &C::attack3Type_},
                           Field{"Attack3WeaponAttribute", &C::attack3WeaponAttribute_},
                           Field{"MAttackCollisionIdAttack3", &C::mAttackCollisionIdAttack3_},
                           Field{"Attack3Magnification", &C::attack3Magnification_},
                           Field{"Attack3StatusEffect", &C::attack3StatusEffect_},
                           Field{"Attack3StatusEffectProbability", &C::attack3StatusEffectProbability_},
                           Field{"Attack3StatusEffectTime", &C::attack3StatusEffectTime_},
                           Field{"Attack3StatusEffectParams", &C::attack3StatusEffectParams_},
                           Field{"Attack3WaitTime", &C::attack3WaitTime_}, Field{"Attack1Ratio", &C::attack1Ratio_},
                           Field{"Attack2Ratio", &C::attack2Ratio_}, Field{"Attack3Ratio", &C::attack3Ratio_},
                           Field{"CharacterBossAttackType", &C::characterBossAttackType_},
                           Field{"CharacterBossSp1Type", &C::characterBossSp1Type_},
                           Field{"CharacterBossSp2Type", &C::characterBossSp2Type_},
                           Field{"CharacterBossSp3Type", &C::characterBossSp3Type_},
                           Field{"CharacterBossExType", &C::characterBossExType_},
                           Field{"CharacterBossOtherAttackType", &C::characterBossOtherAttackType_},
                           Field{"CharacterBossAttackRatio", &C::characterBossAttackRatio_},
                           Field{"CharacterBossSp1Ratio", &C::characterBossSp1Ratio_},
                           Field{"CharacterBossSp2Ratio", &C::characterBossSp2Ratio_},
                           Field{"CharacterBossSp3Ratio", &C::characterBossSp3Ratio_},
                           Field{"CharacterBossExRatio", &C::characterBossExRatio_},
                           Field{"CharacterBossOtherAttackRatio", &C::characterBossOtherAttackRatio_},
                           Field{"MovementSpeed", &C::movementSpeed_}, Field{"NextAttackTime", &C::nextAttackTime_},
                           Field{"NextAttackTimeBlur", &C::nextAttackTimeBlur_});
}

// Looks the row up by the column id, the first one in SELECT_STMT. Load depends on a null result
// for a missing row to choose its fallback; no other row is tried here.
MBossAi* MBossAi::LoadFromPK(int32_t id) { return bossais::BossAiTable::LoadFromPK("id", id); }
// The clause text is passed on as it is, so the caller writes it with the table's column names,
// such as attack1_type, and not with the names in Fields.
MasterRecordSequence* MBossAi::LoadAll(System::String* whereClause) {
    return bossais::BossAiTable::LoadAll(whereClause);
}

// Makes at most two lookups. If row 12 exists, Load(12) returns it after one; if not, the second
// asks for 99999, and the returned object's Id is then 99999, not 12, so a caller that needs the
// boss's own id must keep it. Load(99999) with that row absent asks for it twice and gives null.
MBossAi* MBossAi::Load(int32_t id) {
    // A non-null pointer is the whole test: a row that exists but has only empty slots still
    // counts as the boss's own plan and is not replaced.
    if (MBossAi* own = LoadFromPK(id)) return own;
    return LoadFromPK(DefaultAi);
}

// The shared table code builds the text from this object, so no list of members is kept here.
System::String* MBossAi::ToString() { return bossais::BossAiTable::ToString(this); }

// The 47 getters stand in column order, so the block can be compared with Fields entry by entry
// when a column is added. DefaultAi and ToString have no line of their own.
MORVA_BIND(MBossAi) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Attack1Type);
    MORVA_GETTER(Attack1WeaponAttribute);
    MORVA_GETTER(MAttackCollisionIdAttack1);
    MORVA_GETTER(Attack1Magnification);
    MORVA_GETTER(Attack1StatusEffect);
    MORVA_GETTER(Attack1StatusEffectProbability);
    MORVA_GETTER(Attack1StatusEffectTime);
    MORVA_GETTER(Attack1StatusEffectParams);
    MORVA_GETTER(Attack1WaitTime);
    MORVA_GETTER(Attack2Type);
    MORVA_GETTER(Attack2WeaponAttribute);
    MORVA_GETTER(MAttackCollisionIdAttack2);
    MORVA_GETTER(Attack2Magnification);
    MORVA_GETTER(Attack2StatusEffect);
    MORVA_GETTER(Attack2StatusEffectProbability);
    MORVA_GETTER(Attack2StatusEffectTime);
    MORVA_GETTER(Attack2StatusEffectParams);
    MORVA_GETTER(Attack2WaitTime);
    MORVA_GETTER(Attack3Type);
    MORVA_GETTER(Attack3WeaponAttribute);
    MORVA_GETTER(MAttackCollisionIdAttack3);
    MORVA_GETTER(Attack3Magnification);
    MORVA_GETTER(Attack3StatusEffect);
    MORVA_GETTER(Attack3StatusEffectProbability);
    MORVA_GETTER(Attack3StatusEffectTime);
    MORVA_GETTER(Attack3StatusEffectParams);
    MORVA_GETTER(Attack3WaitTime);
    MORVA_GETTER(Attack1Ratio);
    MORVA_GETTER(Attack2Ratio);
    MORVA_GETTER(Attack3Ratio);
    MORVA_GETTER(CharacterBossAttackType);
    MORVA_GETTER(CharacterBossSp1Type);
    MORVA_GETTER(CharacterBossSp2Type);
    MORVA_GETTER(CharacterBossSp3Type);
    MORVA_GETTER(CharacterBossExType);
    MORVA_GETTER(CharacterBossOtherAttackType);
    MORVA_GETTER(CharacterBossAttackRatio);
    MORVA_GETTER(CharacterBossSp1Ratio);
    MORVA_GETTER(CharacterBossSp2Ratio);
    MORVA_GETTER(CharacterBossSp3Ratio);
    MORVA_GETTER(CharacterBossExRatio);
    MORVA_GETTER(CharacterBossOtherAttackRatio);
    MORVA_GETTER(MovementSpeed);
    MORVA_GETTER(NextAttackTime);
    MORVA_GETTER(NextAttackTimeBlur);
    // The three loaders are static and need no object. LoadFromPK and Load take the same id and
    // differ only in what a missing row gives: null from the first, the default row, if there is
    // one, from the second.
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(Load).Params("id");
}

}  // namespace Vantor::Model::Orvels
