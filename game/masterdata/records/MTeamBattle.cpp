/*
 * Maps the team-battle rules table to MTeamBattle objects through the shared family::Table
 * template. Fields pairs a name with a pointer to each data member, while the load methods and
 * ToString forward to the table alias without logic of their own. The binding block at the end
 * registers getters and load methods by name. No state is kept here between calls.
 */
#include "game/masterdata/records/MTeamBattle.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using TeamBattleTable = family::Table<MTeamBattle>;
}  // namespace

// The return type comes from the tuple built below, so this definition has to precede any code
// that calls Fields.
auto MTeamBattle::Fields() {
    // The 27 entries run in the order of the columns in SELECT_STMT: the 9th is BattleEndHour for
    // battle_end_hour, the 22nd SuccessiveDefeatsContent2Id for successive_defeats_content2_id.
    // Each member pointer carries its member's type, so plain integers, strings and nullable
    // integers can stand in one tuple. A new column needs its entry at the matching position.
    return std::make_tuple(
        family::Field{"Id", &MTeamBattle::id_},
        family::Field{"DailyFreeBattleCount", &MTeamBattle::dailyFreeBattleCount_},
        family::Field{"AdditionalBattleGold", &MTeamBattle::additionalBattleGold_},
        family::Field{"AdditionalBattleCount", &MTeamBattle::additionalBattleCount_},
        family::Field{"RematchingCoin", &MTeamBattle::rematchingCoin_},
        family::Field{"MatchingFixingCount", &MTeamBattle::matchingFixingCount_},
        family::Field{"MatchingUpNum", &MTeamBattle::matchingUpNum_},
        family::Field{"MatchingDownNum", &MTeamBattle::matchingDownNum_},
        family::Field{"BattleEndHour", &MTeamBattle::battleEndHour_},
        family::Field{"BattleStartHour", &MTeamBattle::battleStartHour_},
        family::Field{"RankingEndHour", &MTeamBattle::rankingEndHour_},
        family::Field{"BattleWinPoint", &MTeamBattle::battleWinPoint_},
        family::Field{"BattleLosePoint", &MTeamBattle::battleLosePoint_},
        family::Field{"PointUpProb", &MTeamBattle::pointUpProb_},
        family::Field{"PointUpRate", &MTeamBattle::pointUpRate_},
        family::Field{"SuccessiveDefeatsCount", &MTeamBattle::successiveDefeatsCount_},
        family::Field{"SuccessiveDefeatsPresentDescription", &MTeamBattle::successiveDefeatsPresentDescription_},
        family::Field{"SuccessiveDefeatsContent1Type", &MTeamBattle::successiveDefeatsContent1Type_},
        family::Field{"SuccessiveDefeatsContent1Id", &MTeamBattle::successiveDefeatsContent1Id_},
        family::Field{"SuccessiveDefeatsContent1Amount", &MTeamBattle::successiveDefeatsContent1Amount_},
        family::Field{"SuccessiveDefeatsContent2Type", &MTeamBattle::successiveDefeatsContent2Type_},
        family::Field{"SuccessiveDefeatsContent2Id", &MTeamBattle::successiveDefeatsContent2Id_},
        family::Field{"SuccessiveDefeatsContent2Amount", &MTeamBattle::successiveDefeatsContent2Amount_},
        family::Field{"SuccessiveDefeatsContent3Type", &MTeamBattle::successiveDefeatsContent3Type_},
        family::Field{"SuccessiveDefeatsContent3Id", &MTeamBattle::successiveDefeatsContent3Id_},
        family::Field{"SuccessiveDefeatsContent3Amount", &MTeamBattle::successiveDefeatsContent3Amount_},
        family::Field{"Memo", &MTeamBattle::memo_});
}

// The key is given as the SQL column name, in lower case, and not as the "Id" that Fields uses;
// renaming the column means changing this string and SELECT_STMT together.
MTeamBattle* MTeamBattle::LoadFromPK(int32_t id) { return TeamBattleTable::LoadFromPK("id", id); }

// The clause is passed on as it came, with no check or change here, so its column names must be
// the table's and not the names listed in Fields.
MasterRecordSequence* MTeamBattle::LoadAll(System::String* whereClause) {
    return TeamBattleTable::LoadAll(whereClause);
}

System::String* MTeamBattle::ToString() { return TeamBattleTable::ToString(this); }

// These names are written separately from those in Fields, so renaming a member means editing both
// lists.
MORVA_BIND(MTeamBattle) {
    MORVA_GETTER(Id);
    MORVA_GETTER(DailyFreeBattleCount);
    MORVA_GETTER(AdditionalBattleGold);
    MORVA_GETTER(AdditionalBattleCount);
    MORVA_GETTER(RematchingCoin);
    MORVA_GETTER(MatchingFixingCount);
    MORVA_GETTER(MatchingUpNum);
    MORVA_GETTER(MatchingDownNum);
    MORVA_GETTER(BattleEndHour);
    MORVA_GETTER(BattleStartHour);
    MORVA_GETTER(RankingEndHour);
    MORVA_GETTER(BattleWinPoint);
    MORVA_GETTER(BattleLosePoint);
    MORVA_GETTER(PointUpProb);
    MORVA_GETTER(PointUpRate);
    MORVA_GETTER(SuccessiveDefeatsCount);
    MORVA_GETTER(SuccessiveDefeatsPresentDescription);
    MORVA_GETTER(SuccessiveDefeatsContent1Type);
    MORVA_GETTER(SuccessiveDefeatsContent1Id);
    MORVA_GETTER(SuccessiveDefeatsContent1Amount);
    MORVA_GETTER(SuccessiveDefeatsContent2Type);
    MORVA_GETTER(SuccessiveDefeatsContent3Type);
    MORVA_GETTER(Memo);
    // The string repeats the parameter name of the C++ declaration.
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
