/*
 * Maps login bonus rows, each holding a needed login count and five content slots, onto
 * MBeginnerLoginBonus objects. Loading and text output go through family::Table, which works on
 * the type's field list, and nothing is cached in this code.
 */
#include "game/masterdata/records/MBeginnerLoginBonus.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using BeginnerLoginBonusTable = family::Table<MBeginnerLoginBonus>;
}  // namespace

// Each slot is a run of type, id and amount, numbered 1 to 5. The number comes before the suffix
// in Content1Type but last in Amount1, so take care when copying a slot. The deduced return type
// requires this definition to come before its uses.
auto MBeginnerLoginBonus::Fields() {
    return std::make_tuple(family::Field{"Id", &MBeginnerLoginBonus::id_},
                           family::Field{"NeedLoginCount", &MBeginnerLoginBonus::needLoginCount_},
                           family::Field{"Content1Type", &MBeginnerLoginBonus::content1Type_},
                           family::Field{"Content1Id", &MBeginnerLoginBonus::content1Id_},
                           family::Field{"Amount1", &MBeginnerLoginBonus::amount1_},
                           family::Field{"Content2Type", &MBeginnerLoginBonus::content2Type_},
                           family::Field{"Content2Id", &MBeginnerLoginBonus::content2Id_},
                           family::Field{"Amount2", &MBeginnerLoginBonus::amount2_},
                           family::Field{"Content3Type", &MBeginnerLoginBonus::content3Type_},
                           family::Field{"Content3Id", &MBeginnerLoginBonus::content3Id_},
                           family::Field{"Amount3", &MBeginnerLoginBonus::amount3_},
                           family::Field{"Content4Type", &MBeginnerLoginBonus::content4Type_},
                           family::Field{"Content4Id", &MBeginnerLoginBonus::content4Id_},
                           family::Field{"Amount4", &MBeginnerLoginBonus::amount4_},
                           family::Field{"Content5Type", &MBeginnerLoginBonus::content5Type_},
                           family::Field{"Content5Id", &MBeginnerLoginBonus::content5Id_},
                           family::Field{"Amount5", &MBeginnerLoginBonus::amount5_});
}

// The key is given as the database column "id", not as the record name "Id" used in Fields.
MBeginnerLoginBonus* MBeginnerLoginBonus::LoadFromPK(int32_t id) {
    return BeginnerLoginBonusTable::LoadFromPK("id", id);
}

// The condition is handed on unchanged, so it has to be written with database column names.
MasterRecordSequence* MBeginnerLoginBonus::LoadAll(System::String* whereClause) {
    return BeginnerLoginBonusTable::LoadAll(whereClause);
}

System::String* MBeginnerLoginBonus::ToString() { return BeginnerLoginBonusTable::ToString(this); }

// Slot 1 is registered with type, id and amount, slots 2 to 5 with their type alone. Content2Id
// and Amount2, for example, are part of Fields but have no getter in this list.
MORVA_BIND(MBeginnerLoginBonus) {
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
