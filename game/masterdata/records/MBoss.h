#pragma once
// A boss of a quest stage (table m_boss): name, model, body size, statistics at levels 1 and 100, rewards
// and, for a boss played by a playable character's model, that character. The stage gives each loaded
// boss its level and element; every load makes new objects, so two loads keep theirs apart.
#include <cstdint>

#include "game/masterdata/store/MasterRecord.h"
#include "game/model/CharacterElementType.h"

namespace Vantor::Model::Orvels {

class MBoss : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MBoss, BaseMasterData)
  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, name, resource_3d_id, variation, m_character_id_base, behavior_type, collision_size, "
        "model_height, init_hp, init_atk, init_def, init_crt, max_hp, max_atk, max_def, max_crt, exp, coin "
        "FROM m_boss";

    MBoss(int32_t id, System::String* name, System::String* resource3DId, System::String* variation,
          int32_t mCharacterIdBase, int32_t behaviorType, double collisionSize, double modelHeight, int32_t initHp,
          int32_t initAtk, int32_t initDef, int32_t initCrt, int32_t maxHp, int32_t maxAtk, int32_t maxDef,
          int32_t maxCrt, int32_t exp, int32_t coin);

    int32_t get_Id() const { return id_; }
    System::String* get_Name() const { return name_; }
    System::String* get_Resource3DId() const { return resource3DId_; }
    System::String* get_Variation() const { return variation_; }
    int32_t get_MCharacterIdBase() const { return mCharacterIdBase_; }
    int32_t get_BehaviorType() const { return behaviorType_; }
    double get_CollisionSize() const { return collisionSize_; }
    double get_ModelHeight() const { return modelHeight_; }
    int32_t get_InitHp() const { return initHp_; }
    int32_t get_InitAtk() const { return initAtk_; }
    int32_t get_InitDef() const { return initDef_; }
    int32_t get_InitCrt() const { return initCrt_; }
    int32_t get_MaxHp() const { return maxHp_; }
    int32_t get_MaxAtk() const { return maxAtk_; }
    int32_t get_MaxDef() const { return maxDef_; }
    int32_t get_MaxCrt() const { return maxCrt_; }
    int32_t get_Exp() const { return exp_; }
    int32_t get_Coin() const { return coin_; }

    static MBoss* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // 1 until the stage sets it.
    int32_t get_Level() const { return level_; }
    void UpdateLevel(int32_t level) { level_ = level; }
    // A boss that uses a playable character's attack groups.
    bool get_IsPlayableCharacter() const { return mCharacterIdBase_ != 0; }

    // Set by the quest block the boss stands in.
    Vantor::Common::CharacterElementType CharacterElementType = Vantor::Common::CharacterElementType::None;

    static auto Fields();

  private:
    int32_t id_;
    System::String* name_;
    System::String* resource3DId_;
    System::String* variation_;
    int32_t mCharacterIdBase_;
    int32_t behaviorType_;
    double collisionSize_;
    double modelHeight_;
    int32_t initHp_;
    int32_t initAtk_;
    int32_t initDef_;
    int32_t initCrt_;
    int32_t maxHp_;
    int32_t maxAtk_;
    int32_t maxDef_;
    int32_t maxCrt_;
    int32_t exp_;
    int32_t coin_;
    int32_t level_ = 1;
};

}  // namespace Vantor::Model::Orvels
