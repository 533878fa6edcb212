/*
 * Loads team-battle leagues through the shared family::Table template, binds them by name, and
 * works out a league's position when the leagues are sorted from the highest rank down.
 */
#include "game/masterdata/records/MTeamBattleLeague.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using TeamBattleLeagueTable = family::Table<MTeamBattleLeague>;
}  // namespace

// Has to stay above any code that calls it, because the return type is deduced from the body.
auto MTeamBattleLeague::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MTeamBattleLeague::id_}, family::Field{"Rank", &MTeamBattleLeague::rank_},
        family::Field{"Name", &MTeamBattleLeague::name_}, family::Field{"ImagePath1", &MTeamBattleLeague::imagePath1_},
        family::Field{"ImagePath2", &MTeamBattleLeague::imagePath2_},
        family::Field{"UpgradeRate", &MTeamBattleLeague::upgradeRate_},
        family::Field{"DowngradeRate", &MTeamBattleLeague::downgradeRate_},
        family::Field{"StartDate", &MTeamBattleLeague::startDate_},
        family::Field{"EndDate", &MTeamBattleLeague::endDate_}, family::Field{"Memo", &MTeamBattleLeague::memo_});
}

MTeamBattleLeague* MTeamBattleLeague::LoadFromPK(int32_t id) { return TeamBattleLeagueTable::LoadFromPK("id", id); }

MasterRecordSequence* MTeamBattleLeague::LoadAll(System::String* whereClause) {
    return TeamBattleLeagueTable::LoadAll(whereClause);
}

System::String* MTeamBattleLeague::ToString() { return TeamBattleLeagueTable::ToString(this); }

// Returns a zero-based position and not a difference between ranks. With rows ranked 5, 4 and 2,
// rank 5 gives 0 and rank 2 gives 2.
int32_t MTeamBattleLeague::GetRankOffset(int32_t rank) {
    // The text is taken as a condition, so the always-true 1 = 1 fills that place and lets the
    // ORDER BY follow. The descending order is what gives the index its meaning.
    auto* leagues =
        TeamBattleLeagueTable::ToList(TeamBattleLeagueTable::LoadAll(std::string_view(" 1 = 1 ORDER BY rank DESC")));
    // The first match wins. Rows count one by one even when they share a rank: with 5, 5 and 3,
    // rank 3 gives 2.
    for (int32_t i = 0; i < leagues->Count(); ++i)
        if (leagues->get_Item(i)->rank_ == rank) return i;
    // No league has this rank, or the table is empty; callers must test for -1 before using the
    // result as an index.
    return -1;
}

MORVA_BIND(MTeamBattleLeague) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Rank);
    MORVA_GETTER(Name);
    MORVA_GETTER(ImagePath1);
    MORVA_GETTER(ImagePath2);
    MORVA_GETTER(UpgradeRate);
    MORVA_GETTER(DowngradeRate);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(Memo);
    MORVA_METHOD(GetRankOffset).Params("rank");
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
