#pragma once
// The total experience at which a character reaches each level (table m_character_level_table).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MCharacterLevelTable : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacterLevelTable, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT = "SELECT id, level, total_exp FROM m_character_level_table";

    MCharacterLevelTable(int32_t id, int32_t level, int32_t totalExp) : id_(id), level_(level), totalExp_(totalExp) {}

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_Level() const { return level_; }
    void set_Level(int32_t value) { level_ = value; }
    int32_t get_TotalExp() const { return totalExp_; }
    void set_TotalExp(int32_t value) { totalExp_ = value; }

    static MCharacterLevelTable* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // Every row, as one lazy sequence held for the run: each enumeration reads the table again.
    static MasterRecordSequence* get_Levels();
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t level_;
    int32_t totalExp_;
};

}  // namespace Vantor::Model::Orvels
