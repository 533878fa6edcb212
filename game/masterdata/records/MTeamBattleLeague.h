/*
 * Holds one league row as a record that is filled once and then only read. The constructor takes
 * one value for each selected column and stores it as it comes, and the getters hand the members
 * back unchanged. Two static loaders fetch records, one by id and one by a where clause, and a
 * separate lookup turns a rank into a position among the leagues.
 */
#pragma once
// A team-battle league (table m_team_battle_league): its rank, name, emblems and promotion and demotion zones.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MTeamBattleLeague : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MTeamBattleLeague, BaseMasterData)

  public:
    // The columns stand in the same order as the constructor's parameters, so a new column needs
    // the same place in both. Neighbours such as upgrade_rate and downgrade_rate share a type, and
    // the compiler would not notice a swap.
    static constexpr const char* SELECT_STMT =
        "SELECT id, rank, name, image_path1, image_path2, upgrade_rate, downgrade_rate, start_date, end_date, memo "
        "FROM m_team_battle_league";

    MTeamBattleLeague(int32_t id, int32_t rank, System::String* name, System::String* imagePath1,
                      System::String* imagePath2, int32_t upgradeRate, int32_t downgradeRate, System::String* startDate,
                      System::String* endDate, System::String* memo)
        : id_(id),
          rank_(rank),
          name_(name),
          imagePath1_(imagePath1),
          imagePath2_(imagePath2),
          upgradeRate_(upgradeRate),
          downgradeRate_(downgradeRate),
          startDate_(startDate),
          endDate_(endDate),
          memo_(memo) {}

    int32_t get_Id() const { return id_; }
    int32_t get_Rank() const { return rank_; }
    System::String* get_Name() const { return name_; }
    System::String* get_ImagePath1() const { return imagePath1_; }
    System::String* get_ImagePath2() const { return imagePath2_; }
    int32_t get_UpgradeRate() const { return upgradeRate_; }
    int32_t get_DowngradeRate() const { return downgradeRate_; }
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    System::String* get_Memo() const { return memo_; }

    static MTeamBattleLeague* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;
    // The place of the first league of that rank among all leagues by rank, highest first; -1 when none has it.
    static int32_t GetRankOffset(int32_t rank);

    // The return type is deduced, so a caller must have seen the definition first; this
    // declaration alone is not enough.
    static auto Fields();

  private:
    int32_t id_;
    int32_t rank_;
    System::String* name_;
    System::String* imagePath1_;
    System::String* imagePath2_;
    int32_t upgradeRate_;
    int32_t downgradeRate_;
    // Both dates stay text here; nothing in this class parses or compares them.
    System::String* startDate_;
    System::String* endDate_;
    System::String* memo_;
};

}  // namespace Vantor::Model::Orvels
