#pragma once
// One attack of a playable character's attack group (table m_character_attack): damage rate, knock-back,
// heal and buff values and the id of its hit area. The battle loads a character's attacks and their hit
// areas with one query each and attaches the areas through the Collision setter; other readers let the
// getter load an attack's area on first use.
#include "game/masterdata/store/MasterRecord.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class AttackBehaviorModel;
}
namespace Vantor::Games::Common::Character::Attack {
enum class AttackBehaviourType : int32_t;
}

namespace Vantor::Model::Orvels {

class MAttackCollision;

class MCharacterAttack : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacterAttack, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, group_id, atk_number, weapon_attribute, m_attack_collision_id, atk_magnification, "
        "do_down, can_chase, weight, heal_type, heal_value, buff_atk_value, buff_def_value, buff_crt_value, "
        "buff_effect_time FROM m_character_attack";

    MCharacterAttack(int32_t id, System::String* memo, int32_t groupId, int32_t atkNumber, int32_t weaponAttribute,
                     int32_t mAttackCollisionId, int32_t atkMagnification, int32_t doDown, int32_t canChase,
                     int32_t weight, int32_t healType, int32_t healValue, int32_t buffAtkValue, int32_t buffDefValue,
                     int32_t buffCrtValue, int32_t buffEffectTime)
        : id_(id),
          memo_(memo),
          groupId_(groupId),
          atkNumber_(atkNumber),
          weaponAttribute_(weaponAttribute),
          mAttackCollisionId_(mAttackCollisionId),
          atkMagnification_(atkMagnification),
          doDown_(doDown),
          canChase_(canChase),
          weight_(weight),
          healType_(healType),
          healValue_(healValue),
          buffAtkValue_(buffAtkValue),
          buffDefValue_(buffDefValue),
          buffCrtValue_(buffCrtValue),
          buffEffectTime_(buffEffectTime) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    int32_t get_GroupId() const { return groupId_; }
    int32_t get_AtkNumber() const { return atkNumber_; }
    int32_t get_WeaponAttribute() const { return weaponAttribute_; }
    // 0: the attack has no hit area.
    int32_t get_MAttackCollisionId() const { return mAttackCollisionId_; }
    int32_t get_AtkMagnification() const { return atkMagnification_; }
    int32_t get_DoDown() const { return doDown_; }
    int32_t get_CanChase() const { return canChase_; }
    int32_t get_Weight() const { return weight_; }
    int32_t get_HealType() const { return healType_; }
    int32_t get_HealValue() const { return healValue_; }
    int32_t get_BuffAtkValue() const { return buffAtkValue_; }
    int32_t get_BuffDefValue() const { return buffDefValue_; }
    int32_t get_BuffCrtValue() const { return buffCrtValue_; }
    int32_t get_BuffEffectTime() const { return buffEffectTime_; }

    // The attached hit area, loaded on first read; a missing row leaves it empty, so the next read asks
    // again.
    MAttackCollision* get_Collision();
    // Attaches a hit area (or none) as given, with no query.
    void set_Collision(MAttackCollision* value) { collision_ = value; }
    // A new behaviour model on every call (hundredths and percents as the battle reads them).
    AttackBehaviorModel* get_Behavior() const;
    // Heal over buff over the hit area's range (a range other than melee or projectile reads as a heal).
    Vantor::Games::Common::Character::Attack::AttackBehaviourType get_BehaviourType();

    static MCharacterAttack* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The group's attacks that have a hit area, in database order.
    static System::Collections::Generic::List<MCharacterAttack*>* LoadFromGroupId(int32_t groupId);
    // The same for several groups in one query (a repeated group id gives its rows once).
    static System::Collections::Generic::List<MCharacterAttack*>* LoadFromGroupIds(
        System::Collections::Generic::List<int32_t>* groupIds);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    int32_t groupId_;
    int32_t atkNumber_;
    int32_t weaponAttribute_;
    int32_t mAttackCollisionId_;
    int32_t atkMagnification_;
    int32_t doDown_;
    int32_t canChase_;
    int32_t weight_;
    int32_t healType_;
    int32_t healValue_;
    int32_t buffAtkValue_;
    int32_t buffDefValue_;
    int32_t buffCrtValue_;
    int32_t buffEffectTime_;
    MAttackCollision* collision_ = nullptr;
};

}  // namespace Vantor::Model::Orvels
