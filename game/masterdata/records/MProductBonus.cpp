/*
 * Gives the bonus record its lookups, its text form and its managed binding, with loading and
 * printing passed to the shared table template.
 */
#include "game/masterdata/records/MProductBonus.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// Seven entries in the order of SELECT_STMT, where the two dates come right after the id.
auto MProductBonus::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MProductBonus::id_}, family::Field{"StartDate", &MProductBonus::startDate_},
        family::Field{"EndDate", &MProductBonus::endDate_}, family::Field{"ContentType", &MProductBonus::contentType_},
        family::Field{"ContentId", &MProductBonus::contentId_},
        family::Field{"ContentQuantity", &MProductBonus::contentQuantity_},
        family::Field{"Description", &MProductBonus::description_});
}

// MProduct::GetTotalQuantity calls this with the product's bonus id and treats a null result as no
// bonus.
MProductBonus* MProductBonus::LoadFromPK(int32_t id) { return family::Table<MProductBonus>::LoadFromPK("id", id); }

MasterRecordSequence* MProductBonus::LoadAll(System::String* whereClause) {
    return family::Table<MProductBonus>::LoadAll(whereClause);
}

System::String* MProductBonus::ToString() { return family::Table<MProductBonus>::ToString(this); }

// ContentId and ContentQuantity are not listed, as both getters return optional ints.
MORVA_BIND(MProductBonus) {
    MORVA_GETTER(Id);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(ContentType);
    MORVA_GETTER(Description);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
