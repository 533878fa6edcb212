/*
 * Declares a record of five columns that is set through its constructor and read through plain
 * getters. The static loaders return one record by id or a sequence chosen by a where clause.
 */
#pragma once
// Advice after a team-battle defeat (table m_team_battle_lose_comment): the character theater the result screen
// plays.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MTeamBattleLoseComment : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MTeamBattleLoseComment, BaseMasterData)

  public:
    // The column order equals the constructor's parameter order. Move a column only together with
    // its parameter, since lose_reason and reason_param are both strings and a swap would go
    // unnoticed.
    static constexpr const char* SELECT_STMT =
        "SELECT id, lose_reason, reason_param, character_theater_id, memo FROM m_team_battle_lose_comment";

    MTeamBattleLoseComment(int32_t id, System::String* loseReason, System::String* reasonParam,
                           int32_t characterTheaterId, System::String* memo)
        : id_(id),
          loseReason_(loseReason),
          reasonParam_(reasonParam),
          characterTheaterId_(characterTheaterId),
          memo_(memo) {}

    int32_t get_Id() const { return id_; }
    System::String* get_LoseReason() const { return loseReason_; }
    System::String* get_ReasonParam() const { return reasonParam_; }
    int32_t get_CharacterTheaterId() const { return characterTheaterId_; }
    System::String* get_Memo() const { return memo_; }

    static MTeamBattleLoseComment* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // Callable only after its definition has been seen, because the return type is deduced from
    // the body.
    static auto Fields();

  private:
    int32_t id_;
    System::String* loseReason_;
    System::String* reasonParam_;
    // Just the number of the theater; this class does not load the theater itself.
    int32_t characterTheaterId_;
    System::String* memo_;
};

}  // namespace Vantor::Model::Orvels
