/*
 * Finds products by key, by filter or by content type, and works out how much of its content a
 * product gives at this moment. The queries go through the shared table template. The quantity
 * joins three sources: the product's own row, the bonus row it may point to, and the app's local
 * time. Because the clock is read on each call, two calls on the same record can give different
 * results.
 */
#include "game/masterdata/records/MProduct.h"

#include <string>

#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MProductBonus.h"
#include "game/masterdata/records/StoreRecordSupport.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

auto MProduct::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MProduct::id_}, family::Field{"Name", &MProduct::name_},
        family::Field{"PaymentMethod", &MProduct::paymentMethod_}, family::Field{"Price", &MProduct::price_},
        family::Field{"ContentType", &MProduct::contentType_}, family::Field{"ContentId", &MProduct::contentId_},
        family::Field{"ContentQuantity", &MProduct::contentQuantity_},
        family::Field{"Description", &MProduct::description_},
        family::Field{"MProductBonusId", &MProduct::mProductBonusId_},
        family::Field{"StartDate", &MProduct::startDate_}, family::Field{"EndDate", &MProduct::endDate_});
}

MProduct* MProduct::LoadFromPK(int32_t id) { return family::Table<MProduct>::LoadFromPK("id", id); }

MasterRecordSequence* MProduct::LoadAll(System::String* whereClause) {
    return family::Table<MProduct>::LoadAll(whereClause);
}

// For itemId 12 the filter ends in content_id == 12. The joined std::string is a temporary that
// lives until the end of this statement, so the view passed on is valid for the length of the
// call.
MasterRecordSequence* MProduct::GetTimeItemBuffProduct(int32_t itemId) {
    return family::Table<MProduct>::LoadAll(
        std::string_view("content_type == \"item\"  and content_id == " + std::to_string(itemId)));
}

// The filter spells out the same word as ContentTypeCoin; change the two together.
MasterRecordSequence* MProduct::GetCoinProduct() {
    return family::Table<MProduct>::LoadAll(std::string_view("content_type == \"coin\""));
}

// Soul tickets are stored under the content type "ap", the value of ContentTypeAp.
MasterRecordSequence* MProduct::GetSoulticketProduct() {
    return family::Table<MProduct>::LoadAll(std::string_view("content_type == \"ap\""));
}

int32_t MProduct::GetTotalQuantity() {
    // Runs before the bonus is looked at, so the product's own quantity is needed on every path.
    const int32_t quantity = storeproducts::Required(contentQuantity_, "ContentQuantity");
    if (!mProductBonusId_.hasValue) return quantity;
    MProductBonus* bonus = MProductBonus::LoadFromPK(mProductBonusId_.value);
    // A bonus id that yields no record leaves the plain quantity.
    if (bonus == nullptr) return quantity;
    const auto now = Common::AppTime::get_LocalTimeNow();
    // A bonus whose period does not read is no bonus.
    Common::AppTime::DateTimeOffset start, end;
    // The second parse is skipped when the first fails. Both times are read further down only
    // after both parses succeeded.
    if (!Common::AppTime::TryParseRecord(bonus->get_StartDate(), start, "a product bonus's period") ||
        !Common::AppTime::TryParseRecord(bonus->get_EndDate(), end, "a product bonus's period"))
        return quantity;
    // With quantity 100, a bonus of 20 and a period from 10:00 to 12:00, the result is 100 at
    // 10:00 sharp, 120 at 11:00 and 100 again at 12:00 sharp.
    if (!(start < now)) return quantity;
    if (!(now < end)) return quantity;
    // The bonus's quantity is required only at this point, so a bonus outside its period may lack
    // one.
    return quantity + storeproducts::Required(bonus->get_ContentQuantity(), "ContentQuantity");
}

System::String* MProduct::GetUnit() const {
    // The null test comes first because ToUTF8 is called through the pointer. A product without a
    // content type gets the item unit.
    const bool coin = contentType_ != nullptr && contentType_->ToUTF8() == ContentTypeCoin;
    return I18n::GetMessage(coin ? MORVA_LITERAL("common_unit_coin") : MORVA_LITERAL("common_unit_item"), nullptr);
}

System::String* MProduct::ToString() { return family::Table<MProduct>::ToString(this); }

MORVA_BIND(MProduct) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Name);
    MORVA_GETTER(PaymentMethod);
    MORVA_GETTER(Price);
    MORVA_GETTER(ContentType);
    MORVA_GETTER(Description);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetTimeItemBuffProduct).Params("itemId");
    MORVA_METHOD(GetCoinProduct);
    MORVA_METHOD(GetSoulticketProduct);
    MORVA_METHOD(GetTotalQuantity);
    MORVA_METHOD(GetUnit);
}

}  // namespace Vantor::Model::Orvels
