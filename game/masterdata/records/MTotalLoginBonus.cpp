/*
 * Provides loading, printing and managed binding for the total-login bonus record through the
 * shared table template. A row joins a needed login count with five numbered contents, each made
 * of a type, an id and an amount. Nothing here grants a bonus or compares login counts.
 */
#include "game/masterdata/records/MTotalLoginBonus.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using TotalLoginBonusTable = family::Table<MTotalLoginBonus>;
}  // namespace

// Seventeen entries: the id, the login count and five groups of three. Within a group the order is
// type, id, amount, and the digit in the label must match the digit in the member, because the
// groups have alike members and a wrong digit is easy to overlook.
auto MTotalLoginBonus::Fields() {
    return std::make_tuple(family::Field{"Id", &MTotalLoginBonus::id_},
                           family::Field{"NeedLoginCount", &MTotalLoginBonus::needLoginCount_},
                           family::Field{"Content1Type", &MTotalLoginBonus::content1Type_},
                           family::Field{"Content1Id", &MTotalLoginBonus::content1Id_},
                           family::Field{"Amount1", &MTotalLoginBonus::amount1_},
                           family::Field{"Content2Type", &MTotalLoginBonus::content2Type_},
                           family::Field{"Content2Id", &MTotalLoginBonus::content2Id_},
                           family::Field{"Amount2", &MTotalLoginBonus::amount2_},
                           family::Field{"Content3Type", &MTotalLoginBonus::content3Type_},
                           family::Field{"Content3Id", &MTotalLoginBonus::content3Id_},
                           family::Field{"Amount3", &MTotalLoginBonus::amount3_},
                           family::Field{"Content4Type", &MTotalLoginBonus::content4Type_},
                           family::Field{"Content4Id", &MTotalLoginBonus::content4Id_},
                           family::Field{"Amount4", &MTotalLoginBonus::amount4_},
                           family::Field{"Content5Type", &MTotalLoginBonus::content5Type_},
                           family::Field{"Content5Id", &MTotalLoginBonus::content5Id_},
                           family::Field{"Amount5", &MTotalLoginBonus::amount5_});
}

MTotalLoginBonus* MTotalLoginBonus::LoadFromPK(int32_t id) { return TotalLoginBonusTable::LoadFromPK("id", id); }

MasterRecordSequence* MTotalLoginBonus::LoadAll(System::String* whereClause) {
    return TotalLoginBonusTable::LoadAll(whereClause);
}

System::String* MTotalLoginBonus::ToString() { return TotalLoginBonusTable::ToString(this); }

// Only the first content has its id and amount bound. For contents two to five the type alone is
// exposed, so managed code cannot get their ids and amounts through these getters, though Fields
// lists them.
MORVA_BIND(MTotalLoginBonus) {
    MORVA_GETTER(Id);
    MORVA_GETTER(NeedLoginCount);
    MORVA_GETTER(Content1Type);
    MORVA_GETTER(Content1Id);
    MORVA_GETTER(Amount1);
    MORVA_GETTER(Content2Type);
    MORVA_GETTER(Content3Type);
    MORVA_GETTER(Content4Type);
    MORVA_GETTER(Content5Type);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
