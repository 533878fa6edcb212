/*
 * Connects the favourite-character record to the shared table code: both loaders and the text form
 * hand their work to family::Table, and the binding block publishes the properties and loaders by
 * name. Nothing is cached in this file.
 */
#include "game/masterdata/records/MFavoriteCharacter.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

auto MFavoriteCharacter::Fields() {
    return std::make_tuple(family::Field{"Id", &MFavoriteCharacter::id_},
                           family::Field{"Memo", &MFavoriteCharacter::memo_},
                           family::Field{"Name", &MFavoriteCharacter::name_});
}

MFavoriteCharacter* MFavoriteCharacter::LoadFromPK(int32_t id) {
    return family::Table<MFavoriteCharacter>::LoadFromPK("id", id);
}

MasterRecordSequence* MFavoriteCharacter::LoadAll(System::String* whereClause) {
    return family::Table<MFavoriteCharacter>::LoadAll(whereClause);
}

System::String* MFavoriteCharacter::ToString() { return family::Table<MFavoriteCharacter>::ToString(this); }

MORVA_BIND(MFavoriteCharacter) {
    // MORVA_PROPERTY rather than the MORVA_GETTER of the read-only records, since each value here
    // has a setter beside its getter.
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Memo);
    MORVA_PROPERTY(Name);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
