/*
 * Supplies the link-slot record's field list, loaders, text form and binding, each a thin step
 * onto the shared family::Table or the binding macros, with no logic of its own.
 */
#include "game/masterdata/records/MCharacterLinkSlot.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// Entries keep the order of SELECT_STMT and of the constructor: id, rarity, slot quantity,
// initially unlocked quantity.
auto MCharacterLinkSlot::Fields() {
    return std::make_tuple(family::Field{"Id", &MCharacterLinkSlot::id_},
                           family::Field{"Rarity", &MCharacterLinkSlot::rarity_},
                           family::Field{"SlotQuantity", &MCharacterLinkSlot::slotQuantity_},
                           family::Field{"InitUnlockSlotQuantity", &MCharacterLinkSlot::initUnlockSlotQuantity_});
}

// Looks up by the row's id column, which is not the rarity.
MCharacterLinkSlot* MCharacterLinkSlot::LoadFromPK(int32_t id) {
    return family::Table<MCharacterLinkSlot>::LoadFromPK("id", id);
}

MasterRecordSequence* MCharacterLinkSlot::LoadAll(System::String* whereClause) {
    return family::Table<MCharacterLinkSlot>::LoadAll(whereClause);
}

System::String* MCharacterLinkSlot::ToString() { return family::Table<MCharacterLinkSlot>::ToString(this); }

MORVA_BIND(MCharacterLinkSlot) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Rarity);
    MORVA_PROPERTY(SlotQuantity);
    MORVA_PROPERTY(InitUnlockSlotQuantity);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
