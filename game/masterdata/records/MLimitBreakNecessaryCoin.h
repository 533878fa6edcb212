#pragma once
// The coins feeding one material costs, by the base character's rarity and limit-break level (table
// m_limit_break_necessary_coin).
#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/Dictionary.h"

namespace Vantor::Model::Orvels {

class MLimitBreakNecessaryCoin : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MLimitBreakNecessaryCoin, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, base_character_rarity, base_character_limit_break_level, necessary_coin FROM "
        "m_limit_break_necessary_coin";

    MLimitBreakNecessaryCoin(int32_t id, int32_t baseCharacterRarity, int32_t baseCharacterLimitBreakLevel,
                             int32_t necessaryCoin)
        : id_(id),
          baseCharacterRarity_(baseCharacterRarity),
          baseCharacterLimitBreakLevel_(baseCharacterLimitBreakLevel),
          necessaryCoin_(necessaryCoin) {}

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_BaseCharacterRarity() const { return baseCharacterRarity_; }
    void set_BaseCharacterRarity(int32_t value) { baseCharacterRarity_ = value; }
    int32_t get_BaseCharacterLimitBreakLevel() const { return baseCharacterLimitBreakLevel_; }
    void set_BaseCharacterLimitBreakLevel(int32_t value) { baseCharacterLimitBreakLevel_ = value; }
    int32_t get_NecessaryCoin() const { return necessaryCoin_; }
    void set_NecessaryCoin(int32_t value) { necessaryCoin_ = value; }

    static MLimitBreakNecessaryCoin* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // Limit-break level -> coins for the base rarity; ArgumentException for a repeated level.
    static managed::Dictionary<int32_t, int32_t>* NecessaryCoinDict(int32_t baseRarity);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t baseCharacterRarity_;
    int32_t baseCharacterLimitBreakLevel_;
    int32_t necessaryCoin_;
};

}  // namespace Vantor::Model::Orvels
