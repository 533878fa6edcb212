#pragma once
// The limit-break experience each limit-break level takes, by rarity (table m_limit_break_exp).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MLimitBreakExp : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MLimitBreakExp, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT = "SELECT id, character_rarity, necessary_exp FROM m_limit_break_exp";

    MLimitBreakExp(int32_t id, int32_t characterRarity, int32_t necessaryExp)
        : id_(id), characterRarity_(characterRarity), necessaryExp_(necessaryExp) {}

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_CharacterRarity() const { return characterRarity_; }
    void set_CharacterRarity(int32_t value) { characterRarity_ = value; }
    int32_t get_NecessaryExp() const { return necessaryExp_; }
    void set_NecessaryExp(int32_t value) { necessaryExp_ = value; }

    static MLimitBreakExp* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The NecessaryExp of the rarity's first row; InvalidOperationException when it has none.
    static int32_t GetNecessaryExp(int32_t rarity);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t characterRarity_;
    int32_t necessaryExp_;
};

}  // namespace Vantor::Model::Orvels
