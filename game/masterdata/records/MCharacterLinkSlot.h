/*
 * Holds one row as four integers that the constructor stores unchanged; the static loaders supply
 * the rows, and setters alter only the object in memory.
 */
#pragma once
// Per rarity, the character-link slots and how many are open from the start (table m_character_link_slot).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MCharacterLinkSlot : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacterLinkSlot, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, rarity, slot_quantity, init_unlock_slot_quantity FROM m_character_link_slot";

    // Parameters follow the column order of SELECT_STMT, and all four share one type, so swapped
    // arguments would still compile.
    MCharacterLinkSlot(int32_t id, int32_t rarity, int32_t slotQuantity, int32_t initUnlockSlotQuantity)
        : id_(id), rarity_(rarity), slotQuantity_(slotQuantity), initUnlockSlotQuantity_(initUnlockSlotQuantity) {}

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_Rarity() const { return rarity_; }
    void set_Rarity(int32_t value) { rarity_ = value; }
    int32_t get_SlotQuantity() const { return slotQuantity_; }
    void set_SlotQuantity(int32_t value) { slotQuantity_ = value; }
    // Counts slots out of get_SlotQuantity: with a quantity of 4 and 2 here, two slots start open
    // and two remain to be opened.
    int32_t get_InitUnlockSlotQuantity() const { return initUnlockSlotQuantity_; }
    void set_InitUnlockSlotQuantity(int32_t value) { initUnlockSlotQuantity_ = value; }

    static MCharacterLinkSlot* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t rarity_;
    int32_t slotQuantity_;
    int32_t initUnlockSlotQuantity_;
};

}  // namespace Vantor::Model::Orvels
