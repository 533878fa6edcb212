/*
 * Pairs a power value with an image path in a small record that has getters but no setters.
 */
#pragma once
// The image that stands for a team's combat power from a lowest power on (table m_team_combat_power_image).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MTeamCombatPowerImage : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MTeamCombatPowerImage, BaseMasterData)

  public:
    // Same order as the constructor's parameters; id and power are both integers, so a swap on one
    // side alone would still compile.
    static constexpr const char* SELECT_STMT = "SELECT id, power, image_path FROM m_team_combat_power_image";

    MTeamCombatPowerImage(int32_t id, int32_t power, System::String* imagePath)
        : id_(id), power_(power), imagePath_(imagePath) {}

    int32_t get_Id() const { return id_; }
    int32_t get_Power() const { return power_; }
    System::String* get_ImagePath() const { return imagePath_; }

    static MTeamCombatPowerImage* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    // One bound only: the row stores no upper limit, so where its range ends depends on the other
    // rows.
    int32_t power_;
    System::String* imagePath_;
};

}  // namespace Vantor::Model::Orvels
