/*
 * Carries one row of league rules from the database to its readers. The SELECT text, the
 * constructor and the data members list the same 27 values in the same order, and that shared
 * order is what ties a column to its member. After construction the values are only read, through
 * const getters that return them unscaled and unchecked. The second and third present slots use
 * nullable numbers, so a reader has to handle their absence.
 */
#pragma once
// The rules of team-battle leagues (table m_team_battle): the weekly schedule, the daily allowance, prices and the
// present for defeats in a row. The league screens take the first row.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MTeamBattle : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MTeamBattle, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    // The pieces are adjacent string literals that the compiler joins into one, so each needs its
    // closing comma and space to keep the column names apart. The text ends at the table name,
    // with no condition or order of its own.
    static constexpr const char* SELECT_STMT =
        "SELECT id, daily_free_battle_count, additional_battle_gold, additional_battle_count, rematching_coin, "
        "matching_fixing_count, matching_up_num, matching_down_num, battle_end_hour, battle_start_hour, "
        "ranking_end_hour, battle_win_point, battle_lose_point, point_up_prob, point_up_rate, "
        "successive_defeats_count, successive_defeats_present_description, successive_defeats_content1_type, "
        "successive_defeats_content1_id, successive_defeats_content1_amount, successive_defeats_content2_type, "
        "successive_defeats_content2_id, successive_defeats_content2_amount, successive_defeats_content3_type, "
        "successive_defeats_content3_id, successive_defeats_content3_amount, memo FROM m_team_battle";

    // The first sixteen parameters are all int32_t, so the compiler cannot catch two of them
    // swapped. Take care with the hours: the battle's end comes before its start, as in the SELECT
    // text. The initialisers follow the order in which the members are declared, which is the
    // order C++ runs them in whatever the list says.
    MTeamBattle(int32_t id, int32_t dailyFreeBattleCount, int32_t additionalBattleGold, int32_t additionalBattleCount,
                int32_t rematchingCoin, int32_t matchingFixingCount, int32_t matchingUpNum, int32_t matchingDownNum,
                int32_t battleEndHour, int32_t battleStartHour, int32_t rankingEndHour, int32_t battleWinPoint,
                int32_t battleLosePoint, int32_t pointUpProb, int32_t pointUpRate, int32_t successiveDefeatsCount,
                System::String* successiveDefeatsPresentDescription, System::String* successiveDefeatsContent1Type,
                int32_t successiveDefeatsContent1Id, int32_t successiveDefeatsContent1Amount,
                System::String* successiveDefeatsContent2Type, Nullable successiveDefeatsContent2Id,
                Nullable successiveDefeatsContent2Amount, System::String* successiveDefeatsContent3Type,
                Nullable successiveDefeatsContent3Id, Nullable successiveDefeatsContent3Amount, System::String* memo)
        : id_(id),
          dailyFreeBattleCount_(dailyFreeBattleCount),
          additionalBattleGold_(additionalBattleGold),
          additionalBattleCount_(additionalBattleCount),
          rematchingCoin_(rematchingCoin),
          matchingFixingCount_(matchingFixingCount),
          matchingUpNum_(matchingUpNum),
          matchingDownNum_(matchingDownNum),
          battleEndHour_(battleEndHour),
          battleStartHour_(battleStartHour),
          rankingEndHour_(rankingEndHour),
          battleWinPoint_(battleWinPoint),
          battleLosePoint_(battleLosePoint),
          pointUpProb_(pointUpProb),
          pointUpRate_(pointUpRate),
          successiveDefeatsCount_(successiveDefeatsCount),
          successiveDefeatsPresentDescription_(successiveDefeatsPresentDescription),
          successiveDefeatsContent1Type_(successiveDefeatsContent1Type),
          successiveDefeatsContent1Id_(successiveDefeatsContent1Id),
          successiveDefeatsContent1Amount_(successiveDefeatsContent1Amount),
          successiveDefeatsContent2Type_(successiveDefeatsContent2Type),
          successiveDefeatsContent2Id_(successiveDefeatsContent2Id),
          successiveDefeatsContent2Amount_(successiveDefeatsContent2Amount),
          successiveDefeatsContent3Type_(successiveDefeatsContent3Type),
          successiveDefeatsContent3Id_(successiveDefeatsContent3Id),
          successiveDefeatsContent3Amount_(successiveDefeatsContent3Amount),
          memo_(memo) {}

    int32_t get_Id() const { return id_; }
    int32_t get_DailyFreeBattleCount() const { return dailyFreeBattleCount_; }
    int32_t get_AdditionalBattleGold() const { return additionalBattleGold_; }
    int32_t get_AdditionalBattleCount() const { return additionalBattleCount_; }
    int32_t get_RematchingCoin() const { return rematchingCoin_; }
    int32_t get_MatchingFixingCount() const { return matchingFixingCount_; }
    int32_t get_MatchingUpNum() const { return matchingUpNum_; }
    int32_t get_MatchingDownNum() const { return matchingDownNum_; }
    // Declared ahead of the start hour to match the column order; it does not mean that the end is
    // the smaller number.
    int32_t get_BattleEndHour() const { return battleEndHour_; }
    int32_t get_BattleStartHour() const { return battleStartHour_; }
    int32_t get_RankingEndHour() const { return rankingEndHour_; }
    int32_t get_BattleWinPoint() const { return battleWinPoint_; }
    int32_t get_BattleLosePoint() const { return battleLosePoint_; }
    // The raw integer of the column. No scale is applied here, so whoever uses it must know the
    // unit the table is written in; the same holds for the rate below.
    int32_t get_PointUpProb() const { return pointUpProb_; }
    int32_t get_PointUpRate() const { return pointUpRate_; }
    int32_t get_SuccessiveDefeatsCount() const { return successiveDefeatsCount_; }
    // Hands out the stored pointer, not a copy of the text.
    System::String* get_SuccessiveDefeatsPresentDescription() const { return successiveDefeatsPresentDescription_; }
    System::String* get_SuccessiveDefeatsContent1Type() const { return successiveDefeatsContent1Type_; }
    // A plain integer, unlike its counterparts in slots 2 and 3: the first present slot has to
    // hold a number in every row.
    int32_t get_SuccessiveDefeatsContent1Id() const { return successiveDefeatsContent1Id_; }
    int32_t get_SuccessiveDefeatsContent1Amount() const { return successiveDefeatsContent1Amount_; }
    System::String* get_SuccessiveDefeatsContent2Type() const { return successiveDefeatsContent2Type_; }
    // Check that a value is present before using it. An absent id is distinct from an id of 0, a
    // difference that a plain int32_t could not express.
    Nullable get_SuccessiveDefeatsContent2Id() const { return successiveDefeatsContent2Id_; }
    // Nullable on its own account: the type does not tie its presence to that of the id, so test
    // each one separately.
    Nullable get_SuccessiveDefeatsContent2Amount() const { return successiveDefeatsContent2Amount_; }
    System::String* get_SuccessiveDefeatsContent3Type() const { return successiveDefeatsContent3Type_; }
    // Follows the same rule as slot 2, and is independent of it: nothing here requires slot 2 to
    // be filled before slot 3.
    Nullable get_SuccessiveDefeatsContent3Id() const { return successiveDefeatsContent3Id_; }
    Nullable get_SuccessiveDefeatsContent3Amount() const { return successiveDefeatsContent3Amount_; }
    System::String* get_Memo() const { return memo_; }

    static MTeamBattle* LoadFromPK(int32_t id);
    // The return type does not name the record class, so a caller has to state MTeamBattle itself
    // when it walks the rows.
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // Only declared here, with a deduced return type, so code that includes this header can't call
    // it without also seeing the definition in the .cpp file.
    static auto Fields();

  private:
    // From here down, keep the members in the order of the constructor's initialiser list; moving
    // one alone makes the two disagree.
    int32_t id_;
    int32_t dailyFreeBattleCount_;
    int32_t additionalBattleGold_;
    int32_t additionalBattleCount_;
    int32_t rematchingCoin_;
    int32_t matchingFixingCount_;
    int32_t matchingUpNum_;
    int32_t matchingDownNum_;
    int32_t battleEndHour_;
    int32_t battleStartHour_;
    int32_t rankingEndHour_;
    int32_t battleWinPoint_;
    int32_t battleLosePoint_;
    int32_t pointUpProb_;
    int32_t pointUpRate_;
    int32_t successiveDefeatsCount_;
    System::String* successiveDefeatsPresentDescription_;
    System::String* successiveDefeatsContent1Type_;
    int32_t successiveDefeatsContent1Id_;
    int32_t successiveDefeatsContent1Amount_;
    System::String* successiveDefeatsContent2Type_;
    // Nullable, as are the amount below and both numbers of slot 3, so that a row may leave these
    // columns empty.
    Nullable successiveDefeatsContent2Id_;
    Nullable successiveDefeatsContent2Amount_;
    System::String* successiveDefeatsContent3Type_;
    Nullable successiveDefeatsContent3Id_;
    Nullable successiveDefeatsContent3Amount_;
    System::String* memo_;
};

}  // namespace Vantor::Model::Orvels
