/*
 * Connects the word record to the shared table template for lookups and text output, and lists
 * what managed code may call.
 */
#include "game/masterdata/records/MNgWord.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// Same order as SELECT_STMT and the constructor: id, lang, word.
auto MNgWord::Fields() {
    return std::make_tuple(family::Field{"Id", &MNgWord::id_}, family::Field{"Lang", &MNgWord::lang_},
                           family::Field{"Word", &MNgWord::word_});
}

MNgWord* MNgWord::LoadFromPK(int32_t id) { return family::Table<MNgWord>::LoadFromPK("id", id); }

MasterRecordSequence* MNgWord::LoadAll(System::String* whereClause) {
    return family::Table<MNgWord>::LoadAll(whereClause);
}

System::String* MNgWord::ToString() { return family::Table<MNgWord>::ToString(this); }

// This record has no optional column, so its three getters are all listed.
MORVA_BIND(MNgWord) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Lang);
    MORVA_GETTER(Word);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
