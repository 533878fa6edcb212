/*
 * Ties the level-cap record to family::Table for loading and printing and lists its members for
 * the binding; each function is a single forwarding step.
 */
#include "game/masterdata/records/MCharacterMaxLevel.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// The memo comes last here, in SELECT_STMT and in the constructor, so the three lists run in the
// same order.
auto MCharacterMaxLevel::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MCharacterMaxLevel::id_}, family::Field{"Rarity", &MCharacterMaxLevel::rarity_},
        family::Field{"LimitBreakLevel", &MCharacterMaxLevel::limitBreakLevel_},
        family::Field{"MaxLevel", &MCharacterMaxLevel::maxLevel_}, family::Field{"Memo", &MCharacterMaxLevel::memo_});
}

// The key is the row id; a rarity and limit-break level can be matched through LoadAll's clause.
MCharacterMaxLevel* MCharacterMaxLevel::LoadFromPK(int32_t id) {
    return family::Table<MCharacterMaxLevel>::LoadFromPK("id", id);
}

MasterRecordSequence* MCharacterMaxLevel::LoadAll(System::String* whereClause) {
    return family::Table<MCharacterMaxLevel>::LoadAll(whereClause);
}

System::String* MCharacterMaxLevel::ToString() { return family::Table<MCharacterMaxLevel>::ToString(this); }

MORVA_BIND(MCharacterMaxLevel) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Rarity);
    MORVA_PROPERTY(LimitBreakLevel);
    MORVA_PROPERTY(MaxLevel);
    MORVA_PROPERTY(Memo);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
