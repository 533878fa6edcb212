#include "game/masterdata/records/MItemSoulPieceCategory.h"

#include <string>

#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace categories {
using CategoryTable = family::Table<MItemSoulPieceCategory>;
System::String* KeyOf(int32_t id) { return System::String::New(std::to_string(id)); }

// The size named by the text without regard to letter case.
SoulPieceThumbnailSize SizeNamed(System::String* text) {
    const std::string name = text != nullptr ? text->ToUTF8() : std::string();
    std::string lower;
    for (char c : name) lower.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    if (lower == "small") return SoulPieceThumbnailSize::Small;
    if (lower == "middle") return SoulPieceThumbnailSize::Middle;
    if (lower == "large") return SoulPieceThumbnailSize::Large;
    managed::ThrowNew<System::ArgumentException>("Requested value '%s' was not found.", name.c_str());
}
}  // namespace categories
using CategoryList = MItemSoulPieceCategory::CategoryList;

auto MItemSoulPieceCategory::Fields() {
    using C = MItemSoulPieceCategory;
    return std::make_tuple(family::Field{"Id", &C::id_}, family::Field{"MItemId", &C::mItemId_},
                           family::Field{"Type", &C::type_}, family::Field{"Size", &C::size_});
}

System::String* MItemSoulPieceCategory::get_ResourceNameKey() const {
    MItem* item = MItem::LoadFromCacheOrMaster(mItemId_);
    return item != nullptr && item->get_Name() != nullptr ? item->get_Name() : System::String::Empty();
}

System::String* MItemSoulPieceCategory::get_BackgroundSpriteName() const { return System::String::Empty(); }

System::String* MItemSoulPieceCategory::get_ResourceId() const {
    MItem* item = MItem::LoadFromCacheOrMaster(mItemId_);
    return item != nullptr ? item->get_ResourceId() : System::String::Empty();
}

MItemSoulPieceCategory* MItemSoulPieceCategory::LoadFromPK(int32_t id) {
    return categories::CategoryTable::LoadFromPK("id", id);
}

MasterRecordSequence* MItemSoulPieceCategory::LoadAll(System::String* whereClause) {
    return categories::CategoryTable::LoadAll(whereClause);
}

RecordCache* MItemSoulPieceCategory::GetCache() {
    RecordCache* cache = BaseMasterData::GetCache<MItemSoulPieceCategory>();
    if (cache->get_Count() == 0) {
        CacheAll();
        cache = BaseMasterData::GetCache<MItemSoulPieceCategory>();
    }
    return cache;
}

MasterRecordSequence* MItemSoulPieceCategory::LoadAll(std::string_view whereClause,
                                                      System::Collections::Generic::List<System::String*>* parameters) {
    return categories::CategoryTable::LoadAll(whereClause, parameters);
}

CategoryList* MItemSoulPieceCategory::CacheAll() {
    return CacheMItemSoulPieceCategories(
        categories::CategoryTable::ToList(categories::CategoryTable::LoadAll(std::string_view())));
}

CategoryList* MItemSoulPieceCategory::CacheMItemSoulPieceCategories(CategoryList* list) {
    auto* data = managed::New<RecordCache>();
    for (int32_t i = 0; i < list->Count(); ++i) data->Add(categories::KeyOf(list->get_Item(i)->id_), list->get_Item(i));
    SetCache<MItemSoulPieceCategory>(data, get_MaxCacheNum());
    return list;
}

managed::Dictionary<int32_t, MItemSoulPieceCategory*>* MItemSoulPieceCategory::FindMItemId(MSoulPiece* soulPiece) {
    auto* found = managed::New<managed::Dictionary<int32_t, MItemSoulPieceCategory*>>();
    // Groups by the size text in order of first appearance, each keyed by its size; a second text that
    // names the same size is a repeated key.
    std::vector<std::u16string> texts;
    System::String* type = soulPiece != nullptr ? soulPiece->get_ConsumePieceType() : nullptr;
    managed::ForEach<MItemSoulPieceCategory*>(
        categories::CategoryTable::LoadAll(std::string_view())->GetEnumerator(), [&](MItemSoulPieceCategory* row) {
            if (!System::String::Equals(row->type_, type)) return;
            const std::u16string text(row->size_ != nullptr ? row->size_->View() : std::u16string_view());
            for (const std::u16string& seen : texts)
                if (seen == text) return;
            texts.push_back(text);
            found->Add(int32_t(categories::SizeNamed(row->size_)), row);
        });
    return found;
}

CategoryList* MItemSoulPieceCategory::LoadByIds(IntList* ids) {
    RecordCache* cache = GetCache();
    auto* list = managed::New<CategoryList>();
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        System::String* key = categories::KeyOf(ids->get_Item(i));
        auto* category = cache->Find<MItemSoulPieceCategory>(key);
        if (category == nullptr) {
            managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>(
                "The given key '%s' was not present in the dictionary.", key->ToUTF8().c_str());
        }
        list->Add(category);
    }
    return list;
}

managed::Dictionary<System::String*, MItemSoulPieceCategory*>* MItemSoulPieceCategory::GetCacheKeyMItemiId() {
    auto* map = managed::New<managed::Dictionary<System::String*, MItemSoulPieceCategory*>>();
    GetCache()->ForEach([map](System::String*, BaseMasterData* record) {
        auto* category = static_cast<MItemSoulPieceCategory*>(record);
        map->Add(categories::KeyOf(category->mItemId_), category);
    });
    return map;
}

CategoryList* MItemSoulPieceCategory::LoadFromMItemIds(IntList* itemIds) {
    auto* map = GetCacheKeyMItemiId();
    auto* list = managed::New<CategoryList>();
    for (int32_t i = 0; itemIds != nullptr && i < itemIds->Count(); ++i) {
        MItemSoulPieceCategory* category = nullptr;
        if (map->TryGetValue(categories::KeyOf(itemIds->get_Item(i)), &category)) list->Add(category);
    }
    return list;
}

MItemSoulPieceCategory* MItemSoulPieceCategory::LoadFromMItemId(int32_t itemId) {
    MItemSoulPieceCategory* category = nullptr;
    return GetCacheKeyMItemiId()->TryGetValue(categories::KeyOf(itemId), &category) ? category : nullptr;
}

MItemSoulPieceCategory* MItemSoulPieceCategory::LoadFromTypeAndSize(System::String* type, System::String* size) {
    MItemSoulPieceCategory* found = nullptr;
    GetCache()->ForEach([&](System::String*, BaseMasterData* record) {
        auto* category = static_cast<MItemSoulPieceCategory*>(record);
        if (found == nullptr && System::String::Equals(category->type_, type) &&
            System::String::Equals(category->size_, size))
            found = category;
    });
    return found;
}

System::String* MItemSoulPieceCategory::ToString() { return categories::CategoryTable::ToString(this); }

MORVA_BIND(MItemSoulPieceCategory) {
    b.Interface<IObtainableThings>();
    MORVA_GETTER(Id);
    MORVA_GETTER(MItemId);
    MORVA_GETTER(Type);
    MORVA_GETTER(Size);
    MORVA_GETTER(ResourceNameKey);
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(Rarity);
    MORVA_GETTER(ResourceId);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_OVERLOAD(LoadAll, (MasterRecordSequence * (System::String*))).Params("whereClause");
    MORVA_METHOD(CacheAll);
    MORVA_METHOD(CacheMItemSoulPieceCategories).Params("categories");
    MORVA_METHOD(FindMItemId).Params("soulPiece");
    MORVA_METHOD(LoadByIds).Params("ids");
    MORVA_METHOD(LoadFromMItemIds).Params("itemIds");
    MORVA_METHOD(LoadFromMItemId).Params("itemId");
    MORVA_METHOD(LoadFromTypeAndSize).Params("type, size");
}

}  // namespace Vantor::Model::Orvels
