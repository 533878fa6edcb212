/*
 * Ties the defeat-comment record to the shared table template, which does the work behind both
 * loaders and ToString. Fields names each member for generic code, and the binding at the end
 * lists what is exposed to managed code.
 */
#include "game/masterdata/records/MTeamBattleLoseComment.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using TeamBattleLoseCommentTable = family::Table<MTeamBattleLoseComment>;
}  // namespace

// The entries follow the column order of SELECT_STMT, and each label matches the getter name
// without its get_ prefix. Keep label and member pointer together: loseReason_ and reasonParam_
// have the same type, so a mix-up would still compile.
auto MTeamBattleLoseComment::Fields() {
    return std::make_tuple(family::Field{"Id", &MTeamBattleLoseComment::id_},
                           family::Field{"LoseReason", &MTeamBattleLoseComment::loseReason_},
                           family::Field{"ReasonParam", &MTeamBattleLoseComment::reasonParam_},
                           family::Field{"CharacterTheaterId", &MTeamBattleLoseComment::characterTheaterId_},
                           family::Field{"Memo", &MTeamBattleLoseComment::memo_});
}

MTeamBattleLoseComment* MTeamBattleLoseComment::LoadFromPK(int32_t id) {
    return TeamBattleLoseCommentTable::LoadFromPK("id", id);
}

MasterRecordSequence* MTeamBattleLoseComment::LoadAll(System::String* whereClause) {
    return TeamBattleLoseCommentTable::LoadAll(whereClause);
}

System::String* MTeamBattleLoseComment::ToString() { return TeamBattleLoseCommentTable::ToString(this); }

// Fields and ToString are not listed here, so a new column needs its own getter line as well as
// its Fields entry.
MORVA_BIND(MTeamBattleLoseComment) {
    MORVA_GETTER(Id);
    MORVA_GETTER(LoseReason);
    MORVA_GETTER(ReasonParam);
    MORVA_GETTER(CharacterTheaterId);
    MORVA_GETTER(Memo);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
