/*
 * Builds the shop's records from two sources: billing products from the store tables of the master
 * data, and purchase responses from the server's JSON. Both stores' rows pass through one shared
 * copy step, and both gold lists through one template that drops unsellable rows before a product
 * is constructed. The response builders insist on their key objects through RequiredJsonReader, so
 * an incomplete answer raises instead of giving a half-filled response. The bind blocks then
 * expose the records to managed code.
 */
#include "game/model/ShopModels.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MAppleProduct.h"
#include "game/masterdata/records/MGoogleProduct.h"
#include "game/masterdata/records/StoreRecordSupport.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
using Orvels::storeproducts::Required;

// The fields both stores share, in the order the product is built; price and content quantity must be
// there, so a broken row makes no product.
template <class Row>
void CopyStoreRow(BillingProductModel* product, Row* row) {
    product->id = row->get_Id();
    product->name = row->get_Name();
    // Required raises when the value is absent, which abandons the construction of the product.
    product->price = Required(row->get_Price(), "price");
    if (row->get_ProductId() != nullptr) product->product_id = row->get_ProductId();
    // An absent common quantity counts as 0. It is read first because it goes into the total: an
    // own quantity of 100 with a common one of 20 stores 120 as content_quantity and 20 as
    // common_content_quantity, so adding the two fields again would count the common part twice.
    const int32_t common = row->get_CommonContentQuantity().GetValueOrDefault();
    product->content_quantity = Required(row->get_ContentQuantity(), "content_quantity") + common;
    product->common_content_quantity = common;
    product->description = row->get_Description();
    product->start_date = row->get_StartDate();
    product->end_date = row->get_EndDate();
}

// A row the list cannot sell is left out, with a line naming it, rather than losing the whole list.
template <class Row>
BillingProductModel::ProductList* GoldList(Orvels::MasterRecordSequence* rows) {
    auto* list = managed::New<BillingProductModel::ProductList>();
    managed::ForEach<Row*>(rows->GetEnumerator(), [list](Row* row) {
        // Tests the same two fields that CopyStoreRow requires; without this, the constructor
        // below would raise and end the whole walk. If a further field becomes required there, it
        // has to be tested here as well.
        if (!row->get_Price().hasValue || !row->get_ContentQuantity().hasValue) {
            MorvaEngine::Debug::LogWarning(System::String::New("store product " + std::to_string(row->get_Id()) +
                                                               " has no price or content quantity; not listed"));
            // True in both branches lets the walk go on to the next row.
            return true;
        }
        list->Add(managed::New<BillingProductModel>(row));
        return true;
    });
    return list;
}
}  // namespace

void BillingProductModel::Ctor(Orvels::MGoogleProduct* row) { CopyStoreRow(this, row); }

// The tiers exist only on this store's rows and are optional: an absent one leaves the field at 0,
// so 0 does not tell whether the row had a tier.
void BillingProductModel::Ctor(Orvels::MAppleProduct* row) {
    CopyStoreRow(this, row);
    if (row->get_PriceTier().hasValue) price_tier = row->get_PriceTier().value;
    if (row->get_AlternateTier().hasValue) alternate_tier = row->get_AlternateTier().value;
}

// Null means that the row is absent. A row that is found but has no price or content quantity
// raises from the constructor, unlike in the lists, which skip it. No is_enable condition is
// applied on this path.
BillingProductModel* BillingProductModel::CreateGoogleProductById(int32_t productRowId) {
    Orvels::MGoogleProduct* row = Orvels::MGoogleProduct::LoadFromPK(productRowId);
    return row != nullptr ? managed::New<BillingProductModel>(row) : nullptr;
}

BillingProductModel* BillingProductModel::CreateAppleProductById(int32_t productRowId) {
    Orvels::MAppleProduct* row = Orvels::MAppleProduct::LoadFromPK(productRowId);
    return row != nullptr ? managed::New<BillingProductModel>(row) : nullptr;
}

BillingProductModel::ProductList* BillingProductModel::CreateGoogleProductGoldList() {
    // The clause lets the query pick the enabled rows, so GoldList tests only price and quantity.
    return GoldList<Orvels::MGoogleProduct>(Orvels::MGoogleProduct::LoadAll(MORVA_LITERAL(WHERE_CLAUSE)));
}

BillingProductModel::ProductList* BillingProductModel::CreateAppleProductGoldList() {
    return GoldList<Orvels::MAppleProduct>(Orvels::MAppleProduct::LoadAll(MORVA_LITERAL(WHERE_CLAUSE)));
}

System::String* ContentPurchasedInfo::GetUnit() {
    return I18n::GetMessage(
        type_ == ShopItemModelItemType::Coin ? MORVA_LITERAL("common_unit_coin") : MORVA_LITERAL("common_unit_item"),
        nullptr);
}

GooglePlayPrePurchaseResponse* GooglePlayPrePurchaseResponse::CreateFromJson(JsonReader* json) {
    // Required before the response is allocated; the payload is then read from inside this member
    // and not from the top of the answer.
    JsonReader* process = RequiredJsonReader(json, ProcessResult);
    auto* response = managed::New<GooglePlayPrePurchaseResponse>();
    response->payload_ = process->GetValue<System::String*>(MORVA_LITERAL(PayloadKey), System::String::Empty());
    return response;
}

PurchaseMaxCharacterResponse* PurchaseMaxCharacterResponse::CreateFromJson(JsonReader* json) {
    auto* response = managed::New<PurchaseMaxCharacterResponse>();
    // The limit stands beside "player" at the top of the answer, not inside it.
    response->maxCharacter_ = json->GetValue<int32_t>(MORVA_LITERAL(MaxCharacterKey), 0);
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, PlayerKey));
    return response;
}

PurchaseExpUpResponseItem* PurchaseExpUpResponseItem::CreateFromJson(JsonReader* json) {
    auto* response = managed::New<PurchaseExpUpResponseItem>();
    // The player comes first, so an answer without one raises before the buff is constructed.
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, PlayerKey));
    response->timeBuffItem_ = managed::New<UsedTimeBuffItemModel>(json);
    return response;
}

// The optional news id has no managed form here; the screens set it from C++.
MORVA_BIND(ShopItemModel) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(Description);
    MORVA_PROPERTY(Price);
    MORVA_PROPERTY(ContentType);
    MORVA_PROPERTY(DrawGachaContentType);
    MORVA_PROPERTY(Image);
}

// Only the ticket's own properties are listed; the inherited ones are bound with ShopItemModel.
MORVA_BIND(ShopTicketItemModel) {
    MORVA_PROPERTY(itemId);
    MORVA_PROPERTY(TicketAmount);
    MORVA_PROPERTY(RareMin);
    MORVA_PROPERTY(RareMax);
    MORVA_PROPERTY(Order);
}

MORVA_BIND(ShopBannerModel) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(LayoutOrder);
    MORVA_PROPERTY(MainImgPath);
    MORVA_PROPERTY(DecorationPath);
    MORVA_PROPERTY(ContentId);
    MORVA_PROPERTY(MGachaId);
    MORVA_PROPERTY(Character);
}

MORVA_BIND(BillingProductModel) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Both constructors are bound under the one name ".ctor", so the row type in the signature
    // tells them apart.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(Orvels::MGoogleProduct*)), kConstructorFlags).Params("row");
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(Orvels::MAppleProduct*)), kConstructorFlags).Params("row");
    MORVA_METHOD(CreateGoogleProductById, kStatic).Params("id");
    MORVA_METHOD(CreateAppleProductById, kStatic).Params("id");
    MORVA_METHOD(CreateGoogleProductGoldList, kStatic);
    MORVA_METHOD(CreateAppleProductGoldList, kStatic);
    // Bound as plain fields under their C++ names, so renaming a member also changes the name that
    // managed code sees.
    MORVA_FIELD(id);
    MORVA_FIELD(product_id);
    MORVA_FIELD(start_date);
    MORVA_FIELD(end_date);
    // Reads 0 on a product built from a row, even though the lists hold enabled rows only.
    MORVA_FIELD(is_enable);
    MORVA_FIELD(name);
    MORVA_FIELD(description);
    MORVA_FIELD(price);
    MORVA_FIELD(content_quantity);
    MORVA_FIELD(common_content_quantity);
    MORVA_FIELD(price_tier);
    MORVA_FIELD(alternate_tier);
}

MORVA_BIND(ContentPurchasedInfo) {
    MORVA_CTOR().Params("type, name, amount");
    MORVA_PROPERTY(type);
    MORVA_PROPERTY(ContentName);
    MORVA_PROPERTY(Amount);
    MORVA_METHOD(GetUnit);
}

MORVA_BIND(GooglePlayPrePurchaseResponse) {
    MORVA_METHOD(CreateFromJson).Params("json");
    // Getter only: the payload has no setter and is filled in by CreateFromJson.
    MORVA_GETTER(Payload);
}

MORVA_BIND(PurchaseMaxCharacterResponse) {
    MORVA_METHOD(CreateFromJson).Params("json");
    MORVA_PROPERTY(MaxCharacter);
    MORVA_PROPERTY(Player);
}

MORVA_BIND(PurchaseExpUpResponseItem) {
    MORVA_METHOD(CreateFromJson).Params("json");
    MORVA_PROPERTY(Player);
    MORVA_PROPERTY(TimeBuffItem);
}

}  // namespace Vantor::Model
