#pragma once
// Item stacks the player owns, the item-box answer, and an entry of the battle menu's list.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MItem;
}

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model {

class CharacterModel;
class SoulPieceItem;

class BaseItemModel : public System::Object {
    MORVA_CLASS("Vantor.Model", BaseItemModel, System::Object)
  public:
    BaseItemModel() = default;
    explicit BaseItemModel(BaseItemModel* source);

    int32_t get_PlayerId() const { return playerId_; }
    void set_PlayerId(int32_t value) { playerId_ = value; }
    int32_t get_MItemId() const { return mItemId_; }
    void set_MItemId(int32_t value) { mItemId_ = value; }
    int32_t get_Amount() const { return amount_; }
    void set_Amount(int32_t value) { amount_ = value; }

    // "m_item_id", "player_id" and "amount", each 0 when absent.
    static BaseItemModel* CreateFromJson(Common::Api::JsonReader* reader);
    void BaseSetFromJson(Common::Api::JsonReader* reader);

  private:
    int32_t playerId_ = 0;
    int32_t mItemId_ = 0;
    int32_t amount_ = 0;
};

class ItemModel : public BaseItemModel {
    MORVA_CLASS("Vantor.Model", ItemModel, BaseItemModel)
  public:
    ItemModel() = default;
    explicit ItemModel(BaseItemModel* source) : BaseItemModel(source) {}

    // Loaded on first use; a missing row is looked up again next time.
    Orvels::MItem* get_Master();
    // The three values, without the loaded row.
    ItemModel* Clone();
    // Items are read as BaseItemModel; this form gives no record.
    static ItemModel* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    Orvels::MItem* master_ = nullptr;
};

class ItemListResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", ItemListResponse, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using SoulPieceList = System::Collections::Generic::List<SoulPieceItem*>;

    CharacterList* get_Characters() const { return characters_; }
    SoulPieceList* get_Soulpieces() const { return soulpieces_; }
    // "characters" and "soulpieces" in list order; an absent list is empty.
    static ItemListResponse* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    CharacterList* characters_ = nullptr;
    SoulPieceList* soulpieces_ = nullptr;
};

}  // namespace Vantor::Model

// One card of the battle menu's list; the menu fills it, it has no JSON form.
enum class BattleItemModelBattleType : int32_t { Mugen = 0, Team = 1, Pvp = 2 };
MORVA_ENUM_NAMED("", BattleItemModelBattleType, "BattleItemModel/BattleType", Mugen, Team, Pvp)

class BattleItemModel : public System::Object {
    MORVA_CLASS("", BattleItemModel, System::Object)
  public:
    using BattleType = BattleItemModelBattleType;

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    BattleType get_Type() const { return type_; }
    void set_Type(BattleType value) { type_ = value; }
    System::String* get_Name() const { return name_; }
    void set_Name(System::String* value) { name_ = value; }
    int32_t get_Ranking() const { return ranking_; }
    void set_Ranking(int32_t value) { ranking_ = value; }
    int32_t get_TicketNum() const { return ticketNum_; }
    void set_TicketNum(int32_t value) { ticketNum_ = value; }
    int32_t get_MaxTicketNum() const { return maxTicketNum_; }
    void set_MaxTicketNum(int32_t value) { maxTicketNum_ = value; }
    System::String* get_ImageUrl() const { return imageUrl_; }
    void set_ImageUrl(System::String* value) { imageUrl_ = value; }

  private:
    int32_t id_ = 0;
    BattleType type_ = BattleType::Mugen;
    System::String* name_ = nullptr;
    int32_t ranking_ = 0;
    int32_t ticketNum_ = 0;
    int32_t maxTicketNum_ = 0;
    System::String* imageUrl_ = nullptr;
};
