#pragma once
// A battle order (tactics) a team can choose (table m_team_battle_order); the id is the tactics number.
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/team-battle/TeamBattleTypes.h"

namespace Vantor::Model::Orvels {

class MTeamBattleOrder : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MTeamBattleOrder, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, icon, name, description, bonus_type, bonus_param, memo FROM m_team_battle_order";

    MTeamBattleOrder(int32_t id, System::String* icon, System::String* name, System::String* description,
                     System::String* bonusType, int32_t bonusParam, System::String* memo)
        : id_(id),
          icon_(icon),
          name_(name),
          description_(description),
          bonusType_(bonusType),
          bonusParam_(bonusParam),
          memo_(memo) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Icon() const { return icon_; }
    System::String* get_Name() const { return name_; }
    System::String* get_Description() const { return description_; }
    System::String* get_BonusType() const { return bonusType_; }
    int32_t get_BonusParam() const { return bonusParam_; }
    System::String* get_Memo() const { return memo_; }
    // The id read as the tactics it describes; ids outside 1 to 3 pass through unchanged.
    Menus::TeamBattle::BattleTactics get_Tactics() const { return static_cast<Menus::TeamBattle::BattleTactics>(id_); }

    static MTeamBattleOrder* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;
    // The dictionary key of the short description: Description followed by "_short".
    System::String* get_DescriptionShort();

    static auto Fields();

  private:
    int32_t id_;
    System::String* icon_;
    System::String* name_;
    System::String* description_;
    System::String* bonusType_;
    int32_t bonusParam_;
    System::String* memo_;
};

}  // namespace Vantor::Model::Orvels
