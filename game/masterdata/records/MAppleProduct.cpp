/*
 * Maps store product rows onto MAppleProduct objects and adds two derived values, the total
 * quantity and its unit text. Fields pairs record names with members, and the loaders and ToString
 * pass their work to family::Table for this type. The binding at the end registers the getters and
 * methods under their managed names.
 */
#include "game/masterdata/records/MAppleProduct.h"

#include "game/common/I18n.h"
#include "game/masterdata/records/StoreRecordSupport.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// The return type is deduced, so this definition has to stand before any code in this file that
// uses the tuple.
auto MAppleProduct::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MAppleProduct::id_}, family::Field{"ProductId", &MAppleProduct::productId_},
        family::Field{"StartDate", &MAppleProduct::startDate_}, family::Field{"EndDate", &MAppleProduct::endDate_},
        family::Field{"IsEnable", &MAppleProduct::isEnable_}, family::Field{"Name", &MAppleProduct::name_},
        family::Field{"Description", &MAppleProduct::description_}, family::Field{"Price", &MAppleProduct::price_},
        family::Field{"PriceSgd", &MAppleProduct::priceSgd_}, family::Field{"PriceTier", &MAppleProduct::priceTier_},
        family::Field{"AlternateTier", &MAppleProduct::alternateTier_},
        family::Field{"ContentQuantity", &MAppleProduct::contentQuantity_},
        family::Field{"CommonContentQuantity", &MAppleProduct::commonContentQuantity_});
}

MAppleProduct* MAppleProduct::LoadFromPK(int32_t id) { return family::Table<MAppleProduct>::LoadFromPK("id", id); }

MasterRecordSequence* MAppleProduct::LoadAll(System::String* whereClause) {
    return family::Table<MAppleProduct>::LoadAll(whereClause);
}

// ContentQuantity is fetched through Required, while an absent CommonContentQuantity counts as 0:
// 100 and 20 give 120, 100 and no common amount give 100.
int32_t MAppleProduct::GetTotalQuantity() const {
    return storeproducts::Required(contentQuantity_, "ContentQuantity") +
           (commonContentQuantity_.hasValue ? commonContentQuantity_.value : 0);
}

// Reads nothing from the record, so the unit text is the same for all products.
System::String* MAppleProduct::GetUnit() { return I18n::GetMessage(MORVA_LITERAL("common_unit_item"), nullptr); }

System::String* MAppleProduct::ToString() { return family::Table<MAppleProduct>::ToString(this); }

// Price, tier, enable flag and the two quantities are in Fields but get no getter here; the
// quantities are reachable as a sum through GetTotalQuantity.
MORVA_BIND(MAppleProduct) {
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
