/*
 * Defines a small record of an id and two texts that, unlike the other records with visible
 * setters missing, can be changed after loading.
 */
#pragma once
// Named favourite-character entries (table m_favorite_character).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MFavoriteCharacter : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MFavoriteCharacter, BaseMasterData)

  public:
    // Same column order as the constructor's parameters; memo and name are both texts, so swapping
    // them would still compile.
    static constexpr const char* SELECT_STMT = "SELECT id, memo, name FROM m_favorite_character";

    MFavoriteCharacter(int32_t id, System::String* memo, System::String* name) : id_(id), memo_(memo), name_(name) {}

    int32_t get_Id() const { return id_; }
    // Changes this object only; nothing in the class writes a value back to the table.
    void set_Id(int32_t value) { id_ = value; }
    System::String* get_Memo() const { return memo_; }
    void set_Memo(System::String* value) { memo_ = value; }
    System::String* get_Name() const { return name_; }
    void set_Name(System::String* value) { name_ = value; }

    static MFavoriteCharacter* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    System::String* name_;
};

}  // namespace Vantor::Model::Orvels
