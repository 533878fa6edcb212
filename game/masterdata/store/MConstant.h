#pragma once
// The named tuning constants (table m_constant), read by key from the class-wide cache.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MConstant : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MConstant, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT = "SELECT id, value, description FROM m_constant";

    MConstant(System::String* id, System::String* value, System::String* description)
        : id_(id), value_(value), description_(description) {}

    System::String* get_Id() const { return id_; }
    System::String* get_Value() const { return value_; }
    System::String* get_Description() const { return description_; }

    // The key is bound, never written into the query.
    static MConstant* LoadFromPK(System::String* id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // From the cache, which is filled from the whole table while it is empty; null for an unknown name.
    static MConstant* LoadById(System::String* id);
    static MConstant* LoadById(const char* id);
    // Empties the cache and reads the table again.
    static RecordCache* Cache();
    System::String* ToString() override;

    static auto Fields();

  private:
    static RecordCache* CacheAll();

    System::String* id_;
    System::String* value_;
    System::String* description_;
};

}  // namespace Vantor::Model::Orvels
