/*
 * Forwards loading and printing of level rows to family::Table and keeps one shared sequence over
 * the whole table, which get_Levels creates on first use and then hands to every caller.
 */
#include "game/masterdata/records/MCharacterLevelTable.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"

namespace Vantor::Model::Orvels {

// Entries follow the column order of SELECT_STMT.
auto MCharacterLevelTable::Fields() {
    return std::make_tuple(family::Field{"Id", &MCharacterLevelTable::id_},
                           family::Field{"Level", &MCharacterLevelTable::level_},
                           family::Field{"TotalExp", &MCharacterLevelTable::totalExp_});
}

MCharacterLevelTable* MCharacterLevelTable::LoadFromPK(int32_t id) {
    return family::Table<MCharacterLevelTable>::LoadFromPK("id", id);
}

MasterRecordSequence* MCharacterLevelTable::LoadAll(System::String* whereClause) {
    return family::Table<MCharacterLevelTable>::LoadAll(whereClause);
}

namespace leveltable {
managed::StaticRoot<MasterRecordSequence> s_levels{managed::StaticImage::Game};
}  // namespace leveltable

MasterRecordSequence* MCharacterLevelTable::get_Levels() {
    // The null test leaves LoadAll to the first call; later calls return the object already held
    // in s_levels.
    if (leveltable::s_levels.Get() == nullptr) leveltable::s_levels = LoadAll(System::String::Empty());
    return leveltable::s_levels.Get();
}

System::String* MCharacterLevelTable::ToString() { return family::Table<MCharacterLevelTable>::ToString(this); }

MORVA_BIND(MCharacterLevelTable) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(TotalExp);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    // Bound as a getter alone, since the class declares no setter for Levels.
    MORVA_GETTER(Levels);
}

}  // namespace Vantor::Model::Orvels
