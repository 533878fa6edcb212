#pragma once
// Pellings.Database: everything the resource manager owns, under its path, and indexed again by
// runtime class and requested type, by GUID and by category. Removing an item is how it is freed:
// it leaves every index, pools stay consistent, and the item releases what it holds.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace Pellings {

// GUID keys: equal when their 16 bytes are, hashed with the GUID's own hash.
class GuidComparer final : public System::Object, public System::Collections::Generic::IEqualityComparer<Guid> {
    MORVA_MEMBERLESS_CLASS("Pellings", GuidComparer, System::Object)
  public:
    using System::Object::Equals;
    using System::Object::GetHashCode;
    bool Equals(const Guid& x, const Guid& y) override { return x == y; }
    int32_t GetHashCode(const Guid& guid) override { return guid.GetHashCode(); }
};

class Database : public System::Object {
    MORVA_CLASS("Pellings", Database, System::Object)
  public:
    // Path to item; the items themselves are the managed objects behind the interfaces.
    using ItemMap = System::Collections::Generic::Dictionary<System::String*, System::Object*>;
    using CategoryMap = System::Collections::Generic::Dictionary<CategoryEnum, ItemMap*>;
    using GuidMap = System::Collections::Generic::Dictionary<Guid, System::Object*>;
    using TypeMap = System::Collections::Generic::Dictionary<System::Type*, ItemMap*>;

    Database();

    // A path already held keeps its first item (nothing raised).
    void Add(IItem* item);
    void Add(ItemList* items);
    bool Contains(System::String* path);
    bool Contains(Guid guid);
    template <class T>
    bool Contains(System::String* path) {
        return ContainsOfType(managed::TypeOf<T>(), path);
    }
    IItem* Get(System::String* path);
    // Null when unknown; MorvaException when the item found carries no data.
    IUniqueID* Get(Guid guid);
    // Every item of T's index in its order, or null when T has none.
    template <class T>
    System::Collections::Generic::List<T*>* Get() {
        ItemMap* index = TypeIndex(managed::TypeOf<T>());
        if (index == nullptr) return nullptr;
        auto* result = managed::New<System::Collections::Generic::List<T*>>(index->Count());
        for (auto& entry : *index) result->Add(managed::Cast<T*>(entry.value));
        return result;
    }
    // The item under the path in T's index (cast with a type test), null when not there.
    template <class T>
    T* Get(System::String* path) {
        return managed::Cast<T*>(GetOfType(managed::TypeOf<T>(), path));
    }
    // MorvaException "Database doesn't contains guid={0}" when the GUID is not held.
    template <class T>
    T* Get(Guid guid) {
        return managed::Cast<T*>(GetByGuidOrThrow(guid));
    }
    // Live views: they change with the database.
    ItemMap* GetAll() { return mapData; }
    // KeyNotFoundException when the category never had an item.
    ItemMap* GetAllCategory(CategoryEnum category) { return mapDataByCategory->get_Item(category); }
    void Remove(IItem* item);
    // Releases every item that carries data, then empties every map.
    void Release();

    System::Object* GetOfType(System::Type* type, System::String* path);
    bool ContainsOfType(System::Type* type, System::String* path);
    ItemMap* TypeIndex(System::Type* type);

    ItemMap* mapData = nullptr;
    CategoryMap* mapDataByCategory = nullptr;
    GuidMap* mapDataByGuid = nullptr;
    TypeMap* mapDataByType = nullptr;

  private:
    System::Object* GetByGuidOrThrow(Guid guid);
    void Register(System::Object* object, IItem* item, System::String* path);
    ItemMap* TypeIndexFor(System::Type* type);
};

}  // namespace Pellings
