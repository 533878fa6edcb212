/*
 * Declares the records that the shop works with, in three groups. The offer classes are plain
 * holders, filled through their setters with no checks. The billing product copies a store row on
 * construction, reached either by row id or through a list of enabled rows. The response classes
 * are made by static CreateFromJson methods that read the answer by the key constants beside them.
 * The purchase announcement stands apart: it takes its values directly and derives its unit text
 * from the type on request.
 */
#pragma once
// The shop's records: the offers the shop screens list (gacha draws, ticket draws, banners), the store
// products that sell gold, what a finished purchase announces, and the answers of the shop's purchases.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Texture;
}
namespace Vantor::Model::Orvels {
class MAppleProduct;
class MGoogleProduct;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Model {

// Forward declarations are enough here, since the header holds these types only by pointer; code
// that looks inside them needs their own headers.
class CharacterModel;
class PlayerModel;
class UsedTimeBuffItemModel;

// These numbers differ from those of RewardContentType: gold is 1 here and 5 there, although coin
// is 3 in both. Convert by name and never by a cast.
enum class ShopItemModelItemType : int32_t {
    Item = 0,
    Gold = 1,
    Gacha = 2,
    Coin = 3,
    Ap = 4,
    MaxCharas = 5,
    MaxTeams = 6
};
// The registered name is nested, "ShopItemModel/ItemType", while the C++ enum stands at namespace
// level; the aliases inside ShopItemModel give C++ code the nested spelling too.
MORVA_ENUM_NAMED("Vantor.Model", ShopItemModelItemType, "ShopItemModel/ItemType", Item, Gold, Gacha, Coin, Ap,
                 MaxCharas, MaxTeams)
enum class ShopItemModelGachaContentType : int32_t { CharacterGacha = 0 };
MORVA_ENUM_NAMED("Vantor.Model", ShopItemModelGachaContentType, "ShopItemModel/GachaContentType", CharacterGacha)

class ShopItemModel : public System::Object {
    // A fresh offer has type Item, price 0 and null strings and image, so whoever creates one has
    // to set what the screen will read.
    MORVA_CLASS("Vantor.Model", ShopItemModel, System::Object)
  public:
    using ItemType = ShopItemModelItemType;
    using GachaContentType = ShopItemModelGachaContentType;

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    System::String* get_Name() const { return name_; }
    void set_Name(System::String* value) { name_ = value; }
    System::String* get_Description() const { return description_; }
    void set_Description(System::String* value) { description_ = value; }
    int32_t get_Price() const { return price_; }
    void set_Price(int32_t value) { price_ = value; }
    ItemType get_ContentType() const { return contentType_; }
    void set_ContentType(ItemType value) { contentType_ = value; }
    // Kept as text, not as the GachaContentType enum; nothing in this class converts between the
    // two.
    System::String* get_DrawGachaContentType() const { return drawGachaContentType_; }
    void set_DrawGachaContentType(System::String* value) { drawGachaContentType_ = value; }
    // The class only keeps the pointer: it neither loads nor destroys the texture.
    MorvaEngine::Texture* get_Image() const { return image_; }
    void set_Image(MorvaEngine::Texture* value) { image_ = value; }
    // Holds no value until set, which keeps "no news" apart from a news id of 0.
    managed::Nullable<int32_t> get_NewsId() const { return newsId_; }
    void set_NewsId(managed::Nullable<int32_t> value) { newsId_ = value; }

  private:
    int32_t id_ = 0;
    System::String* name_ = nullptr;
    System::String* description_ = nullptr;
    int32_t price_ = 0;
    ItemType contentType_ = ItemType::Item;
    System::String* drawGachaContentType_ = nullptr;
    MorvaEngine::Texture* image_ = nullptr;
    managed::Nullable<int32_t> newsId_;
};

class ShopTicketItemModel : public ShopItemModel {
    // Being a ShopItemModel, a ticket can stand wherever an offer is expected, and the base
    // properties still have to be filled in as well.
    MORVA_CLASS("Vantor.Model", ShopTicketItemModel, ShopItemModel)
  public:
    // Separate from the inherited Id: setting one leaves the other untouched.
    int32_t get_itemId() const { return itemId_; }
    void set_itemId(int32_t value) { itemId_ = value; }
    int32_t get_TicketAmount() const { return ticketAmount_; }
    void set_TicketAmount(int32_t value) { ticketAmount_ = value; }
    // The two rarity bounds are stored independently, with no check that the minimum is at or
    // below the maximum; the code that sets them has to keep that order.
    int32_t get_RareMin() const { return rareMin_; }
    void set_RareMin(int32_t value) { rareMin_ = value; }
    int32_t get_RareMax() const { return rareMax_; }
    void set_RareMax(int32_t value) { rareMax_ = value; }
    int32_t get_Order() const { return order_; }
    void set_Order(int32_t value) { order_ = value; }

  private:
    int32_t itemId_ = 0;
    int32_t ticketAmount_ = 0;
    int32_t rareMin_ = 0;
    int32_t rareMax_ = 0;
    int32_t order_ = 0;
};

class ShopBannerModel : public System::Object {
    // Content id and gacha id are separate values, both 0 until set, and nothing here derives one
    // from the other.
    MORVA_CLASS("Vantor.Model", ShopBannerModel, System::Object)
  public:
    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_LayoutOrder() const { return layoutOrder_; }
    void set_LayoutOrder(int32_t value) { layoutOrder_ = value; }
    System::String* get_MainImgPath() const { return mainImgPath_; }
    void set_MainImgPath(System::String* value) { mainImgPath_ = value; }
    System::String* get_DecorationPath() const { return decorationPath_; }
    void set_DecorationPath(System::String* value) { decorationPath_ = value; }
    int32_t get_ContentId() const { return contentId_; }
    void set_ContentId(int32_t value) { contentId_ = value; }
    int32_t get_MGachaId() const { return mGachaId_; }
    void set_MGachaId(int32_t value) { mGachaId_ = value; }
    // Null until set, so a reader has to allow for a banner without a character.
    CharacterModel* get_Character() const { return character_; }
    void set_Character(CharacterModel* value) { character_ = value; }

  private:
    int32_t id_ = 0;
    int32_t layoutOrder_ = 0;
    System::String* mainImgPath_ = nullptr;
    System::String* decorationPath_ = nullptr;
    int32_t contentId_ = 0;
    int32_t mGachaId_ = 0;
    CharacterModel* character_ = nullptr;
};

// One store product that sells gold. A row without a price or a content quantity makes no product
// (InvalidOperationException); the lists leave such rows out.
class BillingProductModel : public System::Object {
    MORVA_CLASS("Vantor.Model", BillingProductModel, System::Object)
  public:
    using ProductList = System::Collections::Generic::List<BillingProductModel*>;
    // Shared by the lists of both stores, so a change here affects the two queries together.
    static constexpr const char* WHERE_CLAUSE = "is_enable != 0";

    // The constructors only forward to Ctor, the method that is bound as ".ctor", so creation from
    // C++ and from managed code runs the same copy.
    explicit BillingProductModel(Orvels::MGoogleProduct* row) { Ctor(row); }
    explicit BillingProductModel(Orvels::MAppleProduct* row) { Ctor(row); }
    void Ctor(Orvels::MGoogleProduct* row);
    void Ctor(Orvels::MAppleProduct* row);

    // Null when the table has no row with that id.
    static BillingProductModel* CreateGoogleProductById(int32_t id);
    // Loads by the table's row id, the value kept in id, and not by the store's product_id.
    static BillingProductModel* CreateAppleProductById(int32_t id);
    // The enabled rows in the table's order.
    static ProductList* CreateGoogleProductGoldList();
    static ProductList* CreateAppleProductGoldList();

    // The defaults below also cover what a row leaves out: product_id stays null, and the tiers
    // stay 0.
    int32_t id = 0;
    System::String* product_id = nullptr;
    // Both dates are copied as the row's text. Nothing here parses them or compares them with the
    // clock, so a listed product may lie outside its period.
    System::String* start_date = nullptr;
    System::String* end_date = nullptr;
    int32_t is_enable = 0;  // the query chooses the enabled rows; never copied
    System::String* name = nullptr;
    System::String* description = nullptr;
    // Always taken from the row, since construction raises when the price is absent; a 0 therefore
    // means that the row itself says 0.
    int32_t price = 0;
    int32_t content_quantity = 0;  // the product's own quantity plus the common one
    // Already contained in content_quantity; kept apart so that the product's own share can be
    // worked out, such as 120 - 20 = 100.
    int32_t common_content_quantity = 0;
    // Filled only from Apple rows; on a Google product both tiers remain 0.
    int32_t price_tier = 0;
    int32_t alternate_tier = 0;
};

class ContentPurchasedInfo : public System::Object {
    MORVA_CLASS("Vantor.Model", ContentPurchasedInfo, System::Object)
  public:
    ContentPurchasedInfo(ShopItemModelItemType type, System::String* name, int32_t amount) { Ctor(type, name, amount); }
    // Sets all three fields, so a second call replaces the previous contents completely.
    void Ctor(ShopItemModelItemType type, System::String* name, int32_t amount) {
        type_ = type;
        contentName_ = name;
        amount_ = amount;
    }

    ShopItemModelItemType get_type() const { return type_; }
    // GetUnit reads the type at each call, so changing it here also changes the unit returned
    // afterwards.
    void set_type(ShopItemModelItemType value) { type_ = value; }
    System::String* get_ContentName() const { return contentName_; }
    void set_ContentName(System::String* value) { contentName_ = value; }
    int32_t get_Amount() const { return amount_; }
    void set_Amount(int32_t value) { amount_ = value; }

    // The coin unit for coins, the item unit for everything else (gold included).
    System::String* GetUnit();

  private:
    ShopItemModelItemType type_ = ShopItemModelItemType::Item;
    System::String* contentName_ = nullptr;
    int32_t amount_ = 0;
};

class GooglePlayPrePurchaseResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", GooglePlayPrePurchaseResponse, System::Object)
  public:
    // The outer key names the object and the inner one the text within it: the payload is read
    // from process_response, then developer_payload.
    static constexpr const char* ProcessResult = "process_response";
    static constexpr const char* PayloadKey = "developer_payload";

    // FormatException without "process_response"; an absent payload reads as empty.
    static GooglePlayPrePurchaseResponse* CreateFromJson(Common::Api::JsonReader* json);

    System::String* get_Payload() const { return payload_; }

  private:
    // Null only on an object made without CreateFromJson, which replaces an absent payload with an
    // empty string.
    System::String* payload_ = nullptr;
};

class PurchaseMaxCharacterResponse : public System::Object {
    // Carries the new limit together with the player read from the same answer.
    MORVA_CLASS("Vantor.Model", PurchaseMaxCharacterResponse, System::Object)
  public:
    static constexpr const char* MaxCharacterKey = "max_character";
    static constexpr const char* PlayerKey = "player";

    // The player is required (FormatException without it); the limit defaults to 0.
    static PurchaseMaxCharacterResponse* CreateFromJson(Common::Api::JsonReader* json);

    // A 0 can mean that the answer had no "max_character", because that is the default used on
    // reading.
    int32_t get_MaxCharacter() const { return maxCharacter_; }
    void set_MaxCharacter(int32_t value) { maxCharacter_ = value; }
    PlayerModel* get_Player() const { return player_; }
    void set_Player(PlayerModel* value) { player_ = value; }

  private:
    int32_t maxCharacter_ = 0;
    PlayerModel* player_ = nullptr;
};

class PurchaseExpUpResponseItem : public System::Object {
    MORVA_CLASS("Vantor.Model", PurchaseExpUpResponseItem, System::Object)
  public:
    static constexpr const char* PlayerKey = "player";

    // The player is required; the running buff is read from the answer object itself.
    static PurchaseExpUpResponseItem* CreateFromJson(Common::Api::JsonReader* json);

    PlayerModel* get_Player() const { return player_; }
    void set_Player(PlayerModel* value) { player_ = value; }
    // CreateFromJson always assigns a new object here, so a non-null pointer alone does not show
    // that the answer contained a buff.
    UsedTimeBuffItemModel* get_TimeBuffItem() const { return timeBuffItem_; }
    void set_TimeBuffItem(UsedTimeBuffItemModel* value) { timeBuffItem_ = value; }

  private:
    PlayerModel* player_ = nullptr;
    UsedTimeBuffItemModel* timeBuffItem_ = nullptr;
};

}  // namespace Vantor::Model
