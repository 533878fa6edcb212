/*
 * Supplies the win-streak bonus record with its loaders, its text form and its managed binding,
 * all by way of the shared table template. The record does no arithmetic: matching a streak to a
 * row and adding the points is left to the callers.
 */
#include "game/masterdata/records/MTeamBattleVictoriesPoint.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using TeamBattleVictoriesPointTable = family::Table<MTeamBattleVictoriesPoint>;
}  // namespace

// Labels and member pointers run in the column order of SELECT_STMT. VictoryCount and AddPoint are
// both integers, so crossing their members would compile and quietly exchange the two values.
auto MTeamBattleVictoriesPoint::Fields() {
    return std::make_tuple(family::Field{"Id", &MTeamBattleVictoriesPoint::id_},
                           family::Field{"VictoryType", &MTeamBattleVictoriesPoint::victoryType_},
                           family::Field{"VictoryCount", &MTeamBattleVictoriesPoint::victoryCount_},
                           family::Field{"AddPoint", &MTeamBattleVictoriesPoint::addPoint_},
                           family::Field{"Memo", &MTeamBattleVictoriesPoint::memo_});
}

MTeamBattleVictoriesPoint* MTeamBattleVictoriesPoint::LoadFromPK(int32_t id) {
    return TeamBattleVictoriesPointTable::LoadFromPK("id", id);
}

MasterRecordSequence* MTeamBattleVictoriesPoint::LoadAll(System::String* whereClause) {
    return TeamBattleVictoriesPointTable::LoadAll(whereClause);
}

System::String* MTeamBattleVictoriesPoint::ToString() { return TeamBattleVictoriesPointTable::ToString(this); }

// Each entry of Fields has its getter here; keep the two lists in step when a column is added.
MORVA_BIND(MTeamBattleVictoriesPoint) {
    MORVA_GETTER(Id);
    MORVA_GETTER(VictoryType);
    MORVA_GETTER(VictoryCount);
    MORVA_GETTER(AddPoint);
    MORVA_GETTER(Memo);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
