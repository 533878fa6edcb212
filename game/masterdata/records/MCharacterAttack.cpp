/*
 * Loads the attacks of one or more groups and turns each row into what battle code needs. Group
 * loads build an SQL condition, run it through the shared table helper and drop rows without a hit
 * area. A loaded row then offers a behavior model with scaled figures and a behaviour type worked
 * out from healing, buff time and the range of its collision. The collision row is fetched on
 * first need and kept in the object.
 */
#include "game/masterdata/records/MCharacterAttack.h"

#include <string>

#include "game/battle/common/AttackInfos.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/model/AttackBehaviorModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace characterattack {
using AttackTable = family::Table<MCharacterAttack>;
using AttackList = System::Collections::Generic::List<MCharacterAttack*>;

// The condition's attacks that have a hit area, in database order.
AttackList* WithCollision(const std::string& condition) {
    // A new list on every call, so the caller may change it freely. It is empty, not null, when no
    // row passes.
    auto* kept = managed::New<AttackList>();
    managed::ForEach<MCharacterAttack*>(AttackTable::LoadAll(std::string_view(condition))->GetEnumerator(),
                                        [kept](MCharacterAttack* attack) {
                                            // A collision id of 0 means no hit area. Only the
                                            // group loads apply this rule; LoadFromPK and LoadAll
                                            // return such rows too.
                                            if (attack->get_MAttackCollisionId() != 0) kept->Add(attack);
                                        });
    return kept;
}
}  // namespace characterattack
using namespace characterattack;

auto MCharacterAttack::Fields() {
    using A = MCharacterAttack;
    // Pairs each column's public name with its member. The collision_ member is left out because
    // it holds a looked-up record and not a column.
    return std::make_tuple(
        family::Field{"Id", &A::id_}, family::Field{"Memo", &A::memo_}, family::Field{"GroupId", &A::groupId_},
        family::Field{"AtkNumber", &A::atkNumber_}, family::Field{"WeaponAttribute", &A::weaponAttribute_},
        family::Field{"MAttackCollisionId", &A::mAttackCollisionId_},
        family::Field{"AtkMagnification", &A::atkMagnification_}, family::Field{"DoDown", &A::doDown_},
        family::Field{"CanChase", &A::canChase_}, family::Field{"Weight", &A::weight_},
        family::Field{"HealType", &A::healType_}, family::Field{"HealValue", &A::healValue_},
        family::Field{"BuffAtkValue", &A::buffAtkValue_}, family::Field{"BuffDefValue", &A::buffDefValue_},
        family::Field{"BuffCrtValue", &A::buffCrtValue_}, family::Field{"BuffEffectTime", &A::buffEffectTime_});
}

MAttackCollision* MCharacterAttack::get_Collision() {
    // Only a found record is kept: if the lookup gives null, the next call asks again. This write
    // is why the method, and get_BehaviourType which calls it, cannot be const.
    if (collision_ == nullptr) collision_ = MAttackCollision::LoadFromPK(mAttackCollisionId_);
    return collision_;
}

AttackBehaviorModel* MCharacterAttack::get_Behavior() const {
    // Divisions in single precision, as the battle's figures were made.
    return managed::New<AttackBehaviorModel>(float(atkMagnification_) / 100.0f, doDown_, canChase_ != 0,
                                             float(weight_) / 100.0f, HealType(healType_), float(healValue_) / 100.0f,
                                             buffAtkValue_, buffDefValue_, buffCrtValue_, buffEffectTime_);
}

Vantor::Games::Common::Character::Attack::AttackBehaviourType MCharacterAttack::get_BehaviourType() {
    using Vantor::Games::Common::Character::Attack::AttackBehaviourType;
    // The order decides mixed cases: a row with both a heal type and a buff time counts as Heal.
    // Both tests come before the collision, so such rows need no lookup.
    if (healType_ != 0) return AttackBehaviourType::Heal;
    if (buffEffectTime_ > 0) return AttackBehaviourType::Buffer;
    MAttackCollision* collision = get_Collision();
    // A missing collision counts as range 0, which matches neither test below and ends in the
    // final Heal.
    const int32_t range = collision != nullptr ? collision->get_RangeType() : 0;
    if (range == 1) return AttackBehaviourType::Fighting;
    if (range == 2) return AttackBehaviourType::Projectile;
    return AttackBehaviourType::Heal;
}

MCharacterAttack* MCharacterAttack::LoadFromPK(int32_t id) { return AttackTable::LoadFromPK("id", id); }

MasterRecordSequence* MCharacterAttack::LoadAll(System::String* whereClause) {
    return AttackTable::LoadAll(whereClause);
}

AttackList* MCharacterAttack::LoadFromGroupId(int32_t groupId) {
    // The condition is passed without the word WHERE; group 12 gives "`group_id` = 12".
    return WithCollision("`group_id` = " + std::to_string(groupId));
}

AttackList* MCharacterAttack::LoadFromGroupIds(System::Collections::Generic::List<int32_t>* groupIds) {
    std::string joined;
    // Ids 3 and 7 give "group_id IN (3,7)". Rows come back in database order, not grouped by the
    // order of the ids, and a repeated id does not repeat its rows.
    for (int32_t i = 0; groupIds != nullptr && i < groupIds->Count(); ++i)
        joined += (i == 0 ? "" : ",") + std::to_string(groupIds->get_Item(i));
    return WithCollision("group_id IN (" + joined + ")");
}

System::String* MCharacterAttack::ToString() { return AttackTable::ToString(this); }

// The first sixteen getters repeat the names in Fields, so a new column needs an entry in both
// lists. Collision, Behavior and BehaviourType are derived and appear only here.
MORVA_BIND(MCharacterAttack) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(GroupId);
    MORVA_GETTER(AtkNumber);
    MORVA_GETTER(WeaponAttribute);
    MORVA_GETTER(MAttackCollisionId);
    MORVA_GETTER(AtkMagnification);
    MORVA_GETTER(DoDown);
    MORVA_GETTER(CanChase);
    MORVA_GETTER(Weight);
    MORVA_GETTER(HealType);
    MORVA_GETTER(HealValue);
    MORVA_GETTER(BuffAtkValue);
    MORVA_GETTER(BuffDefValue);
    MORVA_GETTER(BuffCrtValue);
    MORVA_GETTER(BuffEffectTime);
    MORVA_PROPERTY(Collision);
    MORVA_GETTER(Behavior);
    MORVA_GETTER(BehaviourType);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromGroupId).Params("groupId");
    MORVA_METHOD(LoadFromGroupIds).Params("groupIds");
}

}  // namespace Vantor::Model::Orvels
