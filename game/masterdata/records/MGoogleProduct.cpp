/*
 * Loads store product records through family::Table and works out what the shop displays for them:
 * the total quantity and its unit word. The quantity comes from the record, the unit from the
 * game's message texts, so the two are fetched separately.
 */
#include "game/masterdata/records/MGoogleProduct.h"

#include "game/common/I18n.h"
#include "game/masterdata/records/StoreRecordSupport.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

auto MGoogleProduct::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MGoogleProduct::id_}, family::Field{"ProductId", &MGoogleProduct::productId_},
        family::Field{"StartDate", &MGoogleProduct::startDate_}, family::Field{"EndDate", &MGoogleProduct::endDate_},
        family::Field{"IsEnable", &MGoogleProduct::isEnable_}, family::Field{"Name", &MGoogleProduct::name_},
        family::Field{"Description", &MGoogleProduct::description_}, family::Field{"Price", &MGoogleProduct::price_},
        family::Field{"PriceSgd", &MGoogleProduct::priceSgd_},
        family::Field{"ContentQuantity", &MGoogleProduct::contentQuantity_},
        family::Field{"CommonContentQuantity", &MGoogleProduct::commonContentQuantity_});
}

MGoogleProduct* MGoogleProduct::LoadFromPK(int32_t id) { return family::Table<MGoogleProduct>::LoadFromPK("id", id); }

MasterRecordSequence* MGoogleProduct::LoadAll(System::String* whereClause) {
    return family::Table<MGoogleProduct>::LoadAll(whereClause);
}

int32_t MGoogleProduct::GetTotalQuantity() const {
    // Only the first part is mandatory. A content quantity of 100 with a common quantity of 20
    // gives 120, and without a common quantity 100 + 0 gives 100.
    return storeproducts::Required(contentQuantity_, "ContentQuantity") +
           (commonContentQuantity_.hasValue ? commonContentQuantity_.value : 0);
}

// Looked up by key at each call, so the word comes from the message texts and is the same for all
// products.
System::String* MGoogleProduct::GetUnit() { return I18n::GetMessage(MORVA_LITERAL("common_unit_item"), nullptr); }

System::String* MGoogleProduct::ToString() { return family::Table<MGoogleProduct>::ToString(this); }

// The nullable columns are not published; bound callers get the quantity through GetTotalQuantity
// instead.
MORVA_BIND(MGoogleProduct) {
    MORVA_GETTER(Id);
    MORVA_GETTER(ProductId);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_GETTER(Name);
    MORVA_GETTER(Description);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetTotalQuantity);
    MORVA_METHOD(GetUnit);
}

}  // namespace Vantor::Model::Orvels
