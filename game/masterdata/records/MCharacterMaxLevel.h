/*
 * Stores one row's numbers and note as given and exposes them through plain getters and setters;
 * the static loaders bring rows in by id or by where clause.
 */
#pragma once
// The maximum level of a character by rarity and limit-break level (table m_character_max_level).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MCharacterMaxLevel : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacterMaxLevel, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, rarity, limit_break_level, max_level, memo FROM m_character_max_level";

    MCharacterMaxLevel(int32_t id, int32_t rarity, int32_t limitBreakLevel, int32_t maxLevel, System::String* memo)
        : id_(id), rarity_(rarity), limitBreakLevel_(limitBreakLevel), maxLevel_(maxLevel), memo_(memo) {}

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_Rarity() const { return rarity_; }
    void set_Rarity(int32_t value) { rarity_ = value; }
    // Read together with get_Rarity: two rows of the same rarity can differ in this level and so
    // carry different maximums.
    int32_t get_LimitBreakLevel() const { return limitBreakLevel_; }
    void set_LimitBreakLevel(int32_t value) { limitBreakLevel_ = value; }
    int32_t get_MaxLevel() const { return maxLevel_; }
    void set_MaxLevel(int32_t value) { maxLevel_ = value; }
    System::String* get_Memo() const { return memo_; }
    void set_Memo(System::String* value) { memo_ = value; }

    static MCharacterMaxLevel* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // The deduced return type keeps calls to the source that defines it.
    static auto Fields();

  private:
    int32_t id_;
    int32_t rarity_;
    int32_t limitBreakLevel_;
    int32_t maxLevel_;
    // Held as the pointer it was given, without a copy.
    System::String* memo_;
};

}  // namespace Vantor::Model::Orvels
