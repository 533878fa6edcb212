#pragma once
// The limit-break experience a material character gives, by the rarities of base and material (table
// m_limit_break_material_exp).
#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/Dictionary.h"

namespace Vantor::Model::Orvels {

class MLimitBreakMaterialExp : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MLimitBreakMaterialExp, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, base_character_rarity, material_character_rarity, gain_exp FROM m_limit_break_material_exp";

    MLimitBreakMaterialExp(int32_t id, int32_t baseCharacterRarity, int32_t materialCharacterRarity, int32_t gainExp)
        : id_(id),
          baseCharacterRarity_(baseCharacterRarity),
          materialCharacterRarity_(materialCharacterRarity),
          gainExp_(gainExp) {}

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_BaseCharacterRarity() const { return baseCharacterRarity_; }
    void set_BaseCharacterRarity(int32_t value) { baseCharacterRarity_ = value; }
    int32_t get_MaterialCharacterRarity() const { return materialCharacterRarity_; }
    void set_MaterialCharacterRarity(int32_t value) { materialCharacterRarity_ = value; }
    int32_t get_GainExp() const { return gainExp_; }
    void set_GainExp(int32_t value) { gainExp_ = value; }

    static MLimitBreakMaterialExp* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // Material rarity -> gained experience for the base rarity; ArgumentException for a repeated material
    // rarity.
    static managed::Dictionary<int32_t, int32_t>* GainExpDict(int32_t baseRarity);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t baseCharacterRarity_;
    int32_t materialCharacterRarity_;
    int32_t gainExp_;
};

}  // namespace Vantor::Model::Orvels
