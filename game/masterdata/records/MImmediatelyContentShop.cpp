/*
 * Loads the shop's buff items and translates between the texts stored in their rows and the enums
 * used in code. Two constant tables hold the text keys: the getters search them from text to enum
 * and throw if nothing matches, while ConvertContentToStr searches the content table the other
 * way. LoadByContent uses that reverse search to build an SQL condition, so both directions depend
 * on the same keys.
 */
#include "game/masterdata/records/MImmediatelyContentShop.h"

#include <string>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Model::Orvels {

// The order is that of the columns in SELECT_STMT and of the constructor's parameters. Payment and
// content appear as their raw texts, so listing the fields never runs a conversion that could
// throw.
auto MImmediatelyContentShop::Fields() {
    return std::make_tuple(family::Field{"Id", &MImmediatelyContentShop::id_},
                           family::Field{"Name", &MImmediatelyContentShop::name_},
                           family::Field{"Resource2DId", &MImmediatelyContentShop::resource2DId_},
                           family::Field{"Description", &MImmediatelyContentShop::description_},
                           family::Field{"PaymentMethod", &MImmediatelyContentShop::paymentMethod_},
                           family::Field{"Price", &MImmediatelyContentShop::price_},
                           family::Field{"ContentType", &MImmediatelyContentShop::contentType_},
                           family::Field{"ContentParameter", &MImmediatelyContentShop::contentParameter_});
}

MImmediatelyContentShop* MImmediatelyContentShop::LoadFromPK(int32_t id) {
    return family::Table<MImmediatelyContentShop>::LoadFromPK("id", id);
}

MasterRecordSequence* MImmediatelyContentShop::LoadAll(System::String* whereClause) {
    return family::Table<MImmediatelyContentShop>::LoadAll(whereClause);
}

namespace contentshop {
// The conversion tables in their order.
struct PaymentEntry {
    const char* key;
    MImmediatelyContentShop::Payments value;
};
// Keys are compared exactly, including case: "coin" matches, "Coin" doesn't. A new payment method
// needs an enum value and an entry here, or get_Payment throws for its rows.
constexpr PaymentEntry kPaymentConvertTable[] = {{"coin", MImmediatelyContentShop::Payments::Coin},
                                                 {"friend_point", MImmediatelyContentShop::Payments::FriendPoint}};
struct ContentEntry {
    const char* key;
    MImmediatelyContentShop::Contents value;
};
using C = MImmediatelyContentShop::Contents;
// Used in both directions, so each key and each value should occur once; the first match wins. An
// enum value without an entry turns into "unknown" in ConvertContentToStr.
constexpr ContentEntry kContentConvertTable[] = {{"atk_up", C::AtkUp},
                                                 {"def_up", C::DefUp},
                                                 {"crt_up", C::CrtUp},
                                                 {"hp_up", C::HpUp},
                                                 {"sp_up", C::SpUp},
                                                 {"exp_up", C::ExpUp},
                                                 {"team_battle_point_up", C::TeamBattlePointUp}};

// A null text is shown as nothing between the prefix and the table name. For the payment text
// "gem" in row 7 the message is "Invalid payment: gem m_immediately_content_shop:7".
[[noreturn]] void ThrowInvalid(const char* what, System::String* text, int32_t id) {
    const std::string message = std::string(what) + (text != nullptr ? text->ToUTF8() : std::string()) +
                                " m_immediately_content_shop:" + std::to_string(id);
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}
}  // namespace contentshop

// Converts anew on each call. A null text matches no entry because of the check inside the loop,
// and so ends in the exception like an unknown one. No return follows the last call, since
// ThrowInvalid is marked [[noreturn]].
MImmediatelyContentShop::Payments MImmediatelyContentShop::get_Payment() const {
    const std::string text = paymentMethod_ != nullptr ? paymentMethod_->ToUTF8() : std::string();
    for (const auto& entry : contentshop::kPaymentConvertTable)
        if (paymentMethod_ != nullptr && text == entry.key) return entry.value;
    contentshop::ThrowInvalid("Invalid payment: ", paymentMethod_, id_);
}

MImmediatelyContentShop::Contents MImmediatelyContentShop::get_Content() const {
    const std::string text = contentType_ != nullptr ? contentType_->ToUTF8() : std::string();
    for (const auto& entry : contentshop::kContentConvertTable)
        if (contentType_ != nullptr && text == entry.key) return entry.value;
    contentshop::ThrowInvalid("Invalid content: ", contentType_, id_);
}

System::String* MImmediatelyContentShop::ConvertContentToStr(Contents content) {
    for (const auto& entry : contentshop::kContentConvertTable)
        if (entry.value == content) return System::String::New(entry.key);
    return MORVA_LITERAL("unknown");
}

// Copies the array into a list and hands over to the other overload; a null array becomes an empty
// list.
MImmediatelyContentShop::ShopList* MImmediatelyContentShop::LoadByContent(managed::Array<Contents>* contents) {
    auto* list = managed::New<ContentList>();
    if (contents != nullptr)
        for (Contents content : *contents) list->Add(content);
    return LoadByContent(list);
}

MImmediatelyContentShop::ShopList* MImmediatelyContentShop::LoadByContent(ContentList* contents) {
    // The keys are the table's own texts (or "unknown"), never outside text.
    std::string joined;
    // The comma goes before every entry but the first, so AtkUp and HpUp give 'atk_up','hp_up'. A
    // null list is read like an empty one. A repeated content only repeats its key, which doesn't
    // make IN return a row twice.
    for (int32_t i = 0; contents != nullptr && i < contents->Count(); ++i)
        joined += (i ? ",'" : "'") + ConvertContentToStr(contents->get_Item(i))->ToUTF8() + "'";
    // The string_view refers to a temporary string, which lives until this whole statement has
    // finished.
    return family::Table<MImmediatelyContentShop>::ToList(
        family::Table<MImmediatelyContentShop>::LoadAll(std::string_view("content_type IN (" + joined + ")")));
}

System::String* MImmediatelyContentShop::ToString() { return family::Table<MImmediatelyContentShop>::ToString(this); }

MORVA_BIND(MImmediatelyContentShop) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Name);
    MORVA_GETTER(Resource2DId);
    MORVA_GETTER(Description);
    MORVA_GETTER(PaymentMethod);
    MORVA_GETTER(Price);
    MORVA_GETTER(ContentType);
    MORVA_GETTER(ContentParameter);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    // Unlike the getters above, Payment and Content convert a text and can throw when read.
    MORVA_GETTER(Payment);
    MORVA_GETTER(Content);
    // The name is overloaded, so each binding spells out the signature it means.
    MORVA_OVERLOAD(LoadByContent, (ShopList * (managed::Array<Contents>*))).Params("contents");
    MORVA_OVERLOAD(LoadByContent, (ShopList * (ContentList*))).Params("contents");
    MORVA_METHOD(ConvertContentToStr).Params("content");
}

}  // namespace Vantor::Model::Orvels
