#include "game/masterdata/records/MItem.h"

#include <set>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/masterdata/records/MasterRecordTexts.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace items {
using ItemTable = family::Table<MItem>;
System::String* KeyOf(int32_t id) { return System::String::New(std::to_string(id)); }
}  // namespace items

auto MItem::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MItem::id_}, family::Field{"Name", &MItem::name_},
        family::Field{"Resource2DId", &MItem::resource2DId_}, family::Field{"Description", &MItem::description_},
        family::Field{"EffectId", &MItem::effectId_}, family::Field{"EffectQuantity", &MItem::effectQuantity_},
        family::Field{"SellPrice", &MItem::sellPrice_});
}

MItem* MItem::LoadFromPK(int32_t id) { return items::ItemTable::LoadFromPK("id", id); }

MasterRecordSequence* MItem::LoadAll(System::String* whereClause) { return items::ItemTable::LoadAll(whereClause); }

MasterRecordSequence* MItem::GetTimeBuffItemModels() {
    return items::ItemTable::LoadAll(std::string_view("effect_id == \"EXP_UP\""));
}

MasterRecordSequence* MItem::GetSoulPieceItemModels() {
    return items::ItemTable::LoadAll(std::string_view("effect_id == \"SOUL_PIECE\""));
}

MItem* MItem::LoadFromCacheOrMaster(int32_t id) {
    System::String* key = items::KeyOf(id);
    if (MItem* cached = GetCache<MItem>()->Find<MItem>(key)) return CacheMItem(cached);
    Debug::LogWarning(System::String::Concat(
        texts::Join("キャッシュされてないデータをDBから取得しています MItem [", key), MORVA_LITERAL("]")));
    return CacheMItem(LoadFromPK(id));
}

MItem::ItemList* MItem::LoadByIds(System::Collections::Generic::List<int32_t>* ids) {
    std::set<int32_t> seen;
    std::string joined;
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        if (!seen.insert(ids->get_Item(i)).second) continue;
        joined += (joined.empty() ? "\"" : ",\"") + std::to_string(ids->get_Item(i)) + "\"";
    }
    return CacheMItems(items::ItemTable::ToList(items::ItemTable::LoadAll(std::string_view("id IN (" + joined + ")"))));
}

MItem::ItemList* MItem::LoadUncachedByIds(System::Collections::Generic::List<int32_t>* ids) {
    auto* keys = managed::New<items::ItemTable::StringList>();
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) keys->Add(items::KeyOf(ids->get_Item(i)));
    return items::ItemTable::LoadWhereIn("id", keys);
}

MItem::ItemList* MItem::CacheMItems(ItemList* items) {
    auto* data = managed::New<RecordCache>();
    for (int32_t i = 0; i < items->Count(); ++i) data->Put(items::KeyOf(items->get_Item(i)->id_), items->get_Item(i));
    SetCache<MItem>(data, get_MaxCacheNum());
    return items;
}

MItem* MItem::CacheMItem(MItem* item) {
    if (item != nullptr) SetCache<MItem>(items::KeyOf(item->id_), item, get_MaxCacheNum());
    return item;
}

System::String* MItem::ToString() { return items::ItemTable::ToString(this); }

System::String* MItem::get_BackgroundSpriteName() const { return MORVA_LITERAL("it_empty"); }

System::String* MItem::get_ResourceId() const { return resource2DId_ ? resource2DId_ : System::String::Empty(); }

MORVA_BIND(MItem) {
    b.Interface<IObtainableThings>();
    MORVA_GETTER(Id);
    MORVA_GETTER(Name);
    MORVA_GETTER(Resource2DId);
    MORVA_GETTER(Description);
    MORVA_GETTER(EffectId);
    MORVA_GETTER(EffectQuantity);
    MORVA_GETTER(SellPrice);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetTimeBuffItemModels);
    MORVA_METHOD(GetSoulPieceItemModels);
    MORVA_METHOD(LoadFromCacheOrMaster).Params("id");
    MORVA_METHOD(LoadById).Params("id");
    MORVA_METHOD(LoadByIds).Params("ids");
    MORVA_METHOD(CacheMItems).Params("items");
    MORVA_METHOD(CacheMItem).Params("item");
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(Rarity);
    MORVA_GETTER(ResourceId);
    MORVA_PROPERTY(Size);
}

}  // namespace Vantor::Model::Orvels
