#pragma once
// The vocabulary of what the server hands out (presents, mission rewards, login bonuses, prizes):
// the content type and its wire names, a reward's display text, and the record of one content the
// player has just received.
#include <cstdint>

#include "game/model/ObtainableThings.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

namespace Vantor::Model {

enum class RewardContentType : int32_t {
    None = -1,
    Character = 0,
    DropCharacter = 1,
    Item = 2,
    Coin = 3,
    FriendPoint = 4,
    CommonGold = 5,
    AP = 6,
    BP = 7,
};
MORVA_ENUM("Vantor.Model", RewardContentType, None, Character, DropCharacter, Item, Coin, FriendPoint, CommonGold, AP,
           BP)

class RewardContentTypeUtility : public System::Object {
    MORVA_CLASS("Vantor.Model", RewardContentTypeUtility, System::Object)
  public:
    // Exact, case-sensitive wire names; an absent or unknown name is None.
    static RewardContentType ToEnum(System::String* contentType);
    // "1,234,567" then the name for coins and friend points, else the name, "x" and the amount. A
    // character id without a row throws; an item id without one leaves the name empty.
    static System::String* GetDisplayText(RewardContentType contentType, int32_t id, int32_t amount);
    static System::String* GetDisplayText(System::String* contentType, int32_t id, int32_t amount);
};

class ReceiveItemModel : public System::Object, public ObtainableThingsSize {
    MORVA_CLASS("Vantor.Model", ReceiveItemModel, System::Object)
  public:
    using NameTable = System::Collections::Generic::Dictionary<System::String*, int32_t>;

    ReceiveItemModel();

    int32_t get_ContentId() const { return contentId_; }
    void set_ContentId(int32_t value) { contentId_ = value; }
    RewardContentType get_ContentType() const { return contentType_; }
    void set_ContentType(RewardContentType value) { contentType_ = value; }
    int32_t get_Amount() const { return amount_; }
    void set_Amount(int32_t value) { amount_ = value; }
    System::String* get_ContentNameKey() const { return contentNameKey_; }
    void set_ContentNameKey(System::String* value) { contentNameKey_ = value; }
    bool get_IsEmpty() const { return amount_ <= 0; }

    System::String* get_BackgroundSpriteName() const override;
    ObtainableThingsKind get_ObtainableThingsKind() const override {
        return contentType_ == RewardContentType::Character ? ObtainableThingsKind::Character
                                                            : ObtainableThingsKind::Item;
    }
    int32_t get_Rarity() const override { return rarity_; }
    void set_Rarity(int32_t value) { rarity_ = value; }
    System::String* get_ResourceId() const override { return resourceId_; }
    void set_ResourceId(System::String* value) { resourceId_ = value; }

    // The rule both received-content builders share: the type from "content_type", the amount from
    // their own key, the id from "content_id"; a type not in their table leaves the record at its
    // defaults. logType writes the present builder's debug line. A character or item id without a row is
    // a FormatException (the answer cannot be completed).
    static ReceiveItemModel* CreateFromReceivedContent(Common::Api::JsonReader* reader, System::String* amountKey,
                                                       NameTable* names, bool logType);

  private:
    int32_t contentId_ = 0;
    RewardContentType contentType_ = RewardContentType::Character;
    int32_t amount_ = 0;
    System::String* resourceId_;
    System::String* contentNameKey_;
    int32_t rarity_ = 0;
    // The background-name patterns the record starts with.
    System::String* characterBackgroundFormat_;
    System::String* itemBackgroundFormat_;
    System::String* goldBackground_;
    System::String* coinBackground_;
    System::String* itemBackground_;
};

}  // namespace Vantor::Model
