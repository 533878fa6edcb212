#pragma once
// The items a player can hold (table m_item): experience orbs, time-buff items, soul pieces and the rest.
// Its cache is filled a record or a batch at a time (never the whole table), keyed by the decimal id.
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/ObtainableThings.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model::Orvels {

class MItem : public BaseMasterData, public ObtainableThingsSize {
    MORVA_CLASS("Vantor.Model.Orvels", MItem, BaseMasterData)

  public:
    using ItemList = System::Collections::Generic::List<MItem*>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, name, resource_2d_id, description, effect_id, effect_quantity, sell_price FROM m_item";

    MItem(int32_t id, System::String* name, System::String* resource2DId, System::String* description,
          System::String* effectId, System::String* effectQuantity, int32_t sellPrice)
        : id_(id),
          name_(name),
          resource2DId_(resource2DId),
          description_(description),
          effectId_(effectId),
          effectQuantity_(effectQuantity),
          sellPrice_(sellPrice) {}

    int32_t get_Id() const { return id_; }
    // A message key.
    System::String* get_Name() const { return name_; }
    System::String* get_Resource2DId() const { return resource2DId_; }
    System::String* get_Description() const { return description_; }
    // "EXP_UP" for time-buff items, "SOUL_PIECE" for soul pieces.
    System::String* get_EffectId() const { return effectId_; }
    System::String* get_EffectQuantity() const { return effectQuantity_; }
    int32_t get_SellPrice() const { return sellPrice_; }

    static MItem* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    static MasterRecordSequence* GetTimeBuffItemModels();
    static MasterRecordSequence* GetSoulPieceItemModels();
    // From the cache (re-cached as the newest) or else from the table; null without a row.
    static MItem* LoadFromCacheOrMaster(int32_t id);
    static MItem* LoadById(int32_t id) { return LoadFromCacheOrMaster(id); }
    // The rows of the ids in one query (each id once), in database order, cached.
    static ItemList* LoadByIds(System::Collections::Generic::List<int32_t>* ids);
    // The same with the ids bound as parameters, and nothing cached.
    static ItemList* LoadUncachedByIds(System::Collections::Generic::List<int32_t>* ids);
    static ItemList* CacheMItems(ItemList* items);
    static MItem* CacheMItem(MItem* item);
    System::String* ToString() override;

    // Shown as an obtainable thing: the empty item frame, rarity 1, the 2D id as written.
    System::String* get_BackgroundSpriteName() const override;
    ObtainableThingsKind get_ObtainableThingsKind() const override { return ObtainableThingsKind::Item; }
    int32_t get_Rarity() const override { return 1; }
    System::String* get_ResourceId() const override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* name_;
    System::String* resource2DId_;
    System::String* description_;
    System::String* effectId_;
    System::String* effectQuantity_;
    int32_t sellPrice_;
};

}  // namespace Vantor::Model::Orvels
