/*
 * Describes one bonus row with a victory type, a count of victories and the points to add, fixed
 * at construction and read through getters. Rows come from the static loaders, by id or by a where
 * clause.
 */
#pragma once
// Bonus points for wins in a row (table m_team_battle_victories_point).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MTeamBattleVictoriesPoint : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MTeamBattleVictoriesPoint, BaseMasterData)

  public:
    // Column order and constructor order agree. The integers victory_count and add_point stand
    // side by side, so reorder them in both places or not at all.
    static constexpr const char* SELECT_STMT =
        "SELECT id, victory_type, victory_count, add_point, memo FROM m_team_battle_victories_point";

    MTeamBattleVictoriesPoint(int32_t id, System::String* victoryType, int32_t victoryCount, int32_t addPoint,
                              System::String* memo)
        : id_(id), victoryType_(victoryType), victoryCount_(victoryCount), addPoint_(addPoint), memo_(memo) {}

    int32_t get_Id() const { return id_; }
    System::String* get_VictoryType() const { return victoryType_; }
    int32_t get_VictoryCount() const { return victoryCount_; }
    int32_t get_AddPoint() const { return addPoint_; }
    System::String* get_Memo() const { return memo_; }

    static MTeamBattleVictoriesPoint* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    // The type is kept as plain text; this class neither checks it nor maps it to an enum.
    System::String* victoryType_;
    int32_t victoryCount_;
    int32_t addPoint_;
    System::String* memo_;
};

}  // namespace Vantor::Model::Orvels
