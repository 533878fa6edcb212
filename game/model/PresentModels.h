#pragma once
// The present box: one present the server holds for the player, the list grouped by tab, and what
// a receive answers (the player, characters and items after it, and the contents received).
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
template <class T>
class List;
}  // namespace System::Collections::Generic

namespace Vantor::Model {
namespace Orvels {
class MCharacter;
class MItem;
}  // namespace Orvels

class PlayerModel;
class CharacterModel;
class BaseItemModel;
class ReceiveItemModel;

class Present : public System::Object, public ObtainableThingsSize {
    MORVA_CLASS("Vantor.Model", Present, System::Object)
  public:
    using Params = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    Present();

    int64_t get_Id() const { return id_; }
    void set_Id(int64_t value) { id_ = value; }
    int32_t get_PlayerId() const { return playerId_; }
    void set_PlayerId(int32_t value) { playerId_ = value; }
    System::String* get_Description() const { return description_; }
    void set_Description(System::String* value) { description_ = value; }
    Params* get_DescriptionParams() const { return descriptionParams_; }
    void set_DescriptionParams(Params* value) { descriptionParams_ = value; }
    System::String* get_ContentType() const { return contentType_; }
    void set_ContentType(System::String* value) {
        contentType_ = value;
        ForgetMasterRow();
    }
    int32_t get_ContentId() const { return contentId_; }
    void set_ContentId(int32_t value) {
        contentId_ = value;
        ForgetMasterRow();
    }
    int32_t get_Amount() const { return amount_; }
    void set_Amount(int32_t value) { amount_ = value; }
    System::String* get_Created() const { return created_; }
    void set_Created(System::String* value) { created_ = value; }
    System::String* get_Expiration() const { return expiration_; }
    void set_Expiration(System::String* value) { expiration_ = value; }

    System::String* get_BackgroundSpriteName() const override;
    ObtainableThingsKind get_ObtainableThingsKind() const override;
    int32_t get_Rarity() const override;
    // A character or item id without its master row throws.
    System::String* get_ResourceId() const override;

    // The content's master row, read on first use and kept with the present (a missing row too, as null):
    // the character's for a character present, the item's for the other kinds that are no currency; null
    // for the rest.
    Orvels::MCharacter* get_MasterCharacter() const;
    Orvels::MItem* get_MasterItem() const;
    // Reads the master rows of every present of the list that has not read its own: one query for the
    // characters and one for the items, their ids bound as parameters.
    static void LoadMasters(System::Collections::Generic::List<Present*>* presents);

  private:
    enum class MasterKind : int8_t { None, Character, Item };
    MasterKind KindOfMaster() const;
    void ReadMasterRow() const;
    void ForgetMasterRow() { masterRead_ = false; }

    int64_t id_ = 0;
    int32_t playerId_ = 0;
    System::String* description_ = nullptr;
    Params* descriptionParams_ = nullptr;
    System::String* contentType_ = nullptr;
    int32_t contentId_ = 0;
    int32_t amount_ = 0;
    System::String* created_ = nullptr;
    System::String* expiration_ = nullptr;
    mutable Orvels::MCharacter* masterCharacter_ = nullptr;
    mutable Orvels::MItem* masterItem_ = nullptr;
    mutable bool masterRead_ = false;
};

class PresentGetListResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PresentGetListResponse, System::Object)
  public:
    using PresentList = System::Collections::Generic::List<Present*>;
    using PresentTable = System::Collections::Generic::Dictionary<System::String*, PresentList*>;

    PresentTable* get_PresentDict() const { return presentDict_; }
    void set_PresentDict(PresentTable* value) { presentDict_ = value; }

  private:
    PresentTable* presentDict_ = nullptr;
};

class PresentReceiveBulkResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PresentReceiveBulkResponse, System::Object)
  public:
    using IdList = System::Collections::Generic::List<int32_t>;
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using ItemList = System::Collections::Generic::List<BaseItemModel*>;
    using ReceiveList = System::Collections::Generic::List<ReceiveItemModel*>;

    static constexpr const char* ContentNameKeyCoin = "common_unit_coin";
    static constexpr const char* ContentNameKeyAp = "common_soulticket";
    static constexpr const char* ContentNameKeyGold = "common_gold";
    static constexpr const char* ContentNamekeyFreindPoint = "common_friendpoint";

    IdList* ReceivedIds = nullptr;
    PlayerModel* Player = nullptr;

    CharacterList* get_Characters() const { return characters_; }
    void set_Characters(CharacterList* value) { characters_ = value; }
    ItemList* get_Items() const { return items_; }
    void set_Items(ItemList* value) { items_ = value; }
    ReceiveList* get_RecieveItems() const { return recieveItems_; }
    void set_RecieveItems(ReceiveList* value) { recieveItems_ = value; }
    bool get_IsOverflow() const { return isOverflow_; }
    void set_IsOverflow(bool value) { isOverflow_ = value; }

    // One element of "receive_contents": one received content (the present names, no "bp").
    static ReceiveItemModel* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    CharacterList* characters_ = nullptr;
    ItemList* items_ = nullptr;
    ReceiveList* recieveItems_ = nullptr;
    bool isOverflow_ = false;
};

class PresentReceiveResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PresentReceiveResponse, System::Object)
  public:
    using CharacterList = PresentReceiveBulkResponse::CharacterList;
    using ItemList = PresentReceiveBulkResponse::ItemList;

    int32_t ReceivedId = -1;
    PlayerModel* Player = nullptr;

    CharacterList* get_Characters() const { return characters_; }
    void set_Characters(CharacterList* value) { characters_ = value; }
    ItemList* get_Items() const { return items_; }
    void set_Items(ItemList* value) { items_ = value; }

  private:
    CharacterList* characters_ = nullptr;
    ItemList* items_ = nullptr;
};

}  // namespace Vantor::Model
