/*
 * Holds the items in one map by path and in further maps by class and reported type, by GUID and
 * by category, so that each kind of lookup reads an index instead of searching. Register fills the
 * maps for Add, and Remove empties them again before it releases the item. Pool instances, their
 * bucket and the bucket's definition depend on one another, so Remove calls itself to take down a
 * pool that has lost its last instance. None of this takes a lock.
 */
#include "game/resources/core/Database.h"

#include <string>

#include "game/resources/core/Pools.h"
#include "game/resources/core/Unique.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace Pellings {
namespace {
[[noreturn]] void ThrowDatabaseError(const std::string& message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}

std::string Hyphenated(const Guid& guid) { return guid.ToAscii('D'); }

// The path of a pooled instance up to its first "!".
System::String* PrefabPathOf(System::String* instancePath) {
    std::u16string_view view = instancePath->View();
    // A path such as "ui/button!3" gives "ui/button"; one without "!" comes back as the same
    // string object.
    const size_t cut = view.find(u'!');
    return cut == std::u16string_view::npos ? instancePath : System::String::NewUtf16(view.substr(0, cut));
}
}  // namespace

Database::Database() {
    mapData = managed::New<ItemMap>();
    mapDataByCategory = managed::New<CategoryMap>();
    mapDataByGuid = managed::New<GuidMap>(managed::New<GuidComparer>());
    mapDataByType = managed::New<TypeMap>();
}

void Database::Add(IItem* item) {
    System::String* path = item->get_Path();
    // Stops before any index is touched, so a second item under a held path is neither registered
    // nor released here.
    if (mapData->ContainsKey(path)) return;
    Register(ItemObject(item), item, path);
}

void Database::Add(ItemList* items) {
    for (int32_t i = 0; i < items->Count(); ++i) Add((*items)[i]);
}

// The path must not be in mapData yet, which Add checks. An item without a given interface is
// simply left out of that index.
void Database::Register(System::Object* object, IItem* item, System::String* path) {
    mapData->Add(path, object);
    TypeIndexFor(managed::GetType(object))->set_Item(path, object);
    if (IUniqueID* unique = managed::InterfaceCast<IUniqueID>(object)) {
        const Guid guid = unique->get_UniqueID();
        if (guid.IsEmpty()) ThrowDatabaseError("Database.AddUniqueID target doesn't have a Guid");
        if (mapDataByGuid->ContainsKey(guid)) ThrowDatabaseError("Resource already present. Guid=" + Hyphenated(guid));
        mapDataByGuid->Add(guid, object);
    }
    if (ITyped* typed = managed::InterfaceCast<ITyped>(object)) {
        // The reported type may equal the runtime class indexed above. set_Item then writes the
        // same entry again, where Add would raise a duplicate-key error.
        TypeIndexFor(typed->get_Type())->set_Item(path, object);
    }
    if (ICategorizable* categorized = managed::InterfaceCast<ICategorizable>(object)) {
        const CategoryEnum category = categorized->get_Category();
        // Items of the Default category get no index entry, and Remove makes the same exception.
        if (category != CategoryEnum::Default) {
            ItemMap* index = nullptr;
            if (!mapDataByCategory->TryGetValue(category, &index)) {
                index = managed::New<ItemMap>();
                mapDataByCategory->Add(category, index);
            }
            index->set_Item(path, object);
        }
    }
    (void)item;
}

bool Database::Contains(System::String* path) { return mapData->ContainsKey(path); }

bool Database::Contains(Guid guid) { return mapDataByGuid->ContainsKey(guid); }

IItem* Database::Get(System::String* path) {
    System::Object* object = nullptr;
    return mapData->TryGetValue(path, &object) ? managed::InterfaceCast<IItem>(object) : nullptr;
}

IUniqueID* Database::Get(Guid guid) {
    System::Object* object = nullptr;
    if (!mapDataByGuid->TryGetValue(guid, &object)) return nullptr;
    // The GUID map accepts whatever implements IUniqueID, so the data requirement has to be tested
    // on lookup.
    if (managed::InterfaceCast<IData>(object) == nullptr) ThrowDatabaseError("IDatabaseItem is not IData");
    return managed::InterfaceCast<IUniqueID>(object);
}

System::Object* Database::GetByGuidOrThrow(Guid guid) {
    System::Object* object = nullptr;
    if (!mapDataByGuid->TryGetValue(guid, &object))
        ThrowDatabaseError("Database doesn't contains guid=" + Hyphenated(guid));
    return object;
}

// Looks up without creating, so a query for an unknown type leaves no empty map behind. A null
// type gives null.
Database::ItemMap* Database::TypeIndex(System::Type* type) {
    ItemMap* index = nullptr;
    return type != nullptr && mapDataByType->TryGetValue(type, &index) ? index : nullptr;
}

Database::ItemMap* Database::TypeIndexFor(System::Type* type) {
    ItemMap* index = nullptr;
    if (!mapDataByType->TryGetValue(type, &index)) {
        index = managed::New<ItemMap>();
        mapDataByType->Add(type, index);
    }
    return index;
}

// Only the exact type counts: an item is found under its own class or the type it reports, not
// under a base class of either.
System::Object* Database::GetOfType(System::Type* type, System::String* path) {
    ItemMap* index = TypeIndex(type);
    System::Object* object = nullptr;
    return index != nullptr && index->TryGetValue(path, &object) ? object : nullptr;
}

bool Database::ContainsOfType(System::Type* type, System::String* path) {
    ItemMap* index = TypeIndex(type);
    return index != nullptr && index->ContainsKey(path);
}

void Database::Remove(IItem* item) {
    System::Object* object = ItemObject(item);
    System::String* path = item->get_Path();
    if (path != nullptr) {
        mapData->Remove(path);
        if (ItemMap* own = TypeIndex(managed::GetType(object))) own->Remove(path);
    }
    if (auto* unique = managed::As<ResourceUnique*>(object)) {
        if (ItemMap* requested = TypeIndex(unique->get_Type()); requested != nullptr && path != nullptr)
            requested->Remove(path);
    }
    if (IUniqueID* identified = managed::InterfaceCast<IUniqueID>(object)) {
        const Guid guid = identified->get_UniqueID();
        // An empty GUID has no entry to take out, since Register raises an error for one.
        if (!guid.IsEmpty()) mapDataByGuid->Remove(guid);
    }
    if (ICategorizable* categorized = managed::InterfaceCast<ICategorizable>(object)) {
        const CategoryEnum category = categorized->get_Category();
        ItemMap* index = nullptr;
        if (category != CategoryEnum::Default && path != nullptr && mapDataByCategory->TryGetValue(category, &index))
            index->Remove(path);
    }
    if (auto* instance = managed::As<ResourcePoolManaged*>(object)) {
        if (PoolBucket* bucket = path != nullptr ? FindBucketOf(this, instance) : nullptr) {
            const Guid guid = instance->get_UniqueID();
            // An instance sits in one of two sets; used is tried only when available did not hold
            // it.
            if (!bucket->available->Remove(guid)) bucket->used->Remove(guid);
            // With 1 available and 0 used, removing that one leaves 0 and 0, so the definition
            // goes as well. Its own Remove call then reaches the step below and removes the
            // bucket.
            if (bucket->available->Count() == 0 && bucket->used->Count() == 0 && bucket->definition != nullptr)
                Remove(bucket->definition);
        }
    }
    if (auto* definition = managed::As<ObjectDefinition*>(object)) {
        System::String* bucketPath = definition->path != nullptr
                                         ? System::String::Concat(Constants::prefixPoolBucket(), definition->path)
                                         : nullptr;
        PoolBucket* bucket = bucketPath != nullptr ? Get<PoolBucket>(bucketPath) : nullptr;
        // The identity test spares a bucket that stands under this path but belongs to another
        // definition.
        if (bucket != nullptr && bucket->definition == definition) Remove(bucket);
    }
    // Release comes last because the steps above still read the item's path, type, GUID and
    // category.
    if (IReleasable* releasable = managed::InterfaceCast<IReleasable>(object)) releasable->Release();
}

void Database::Release() {
    // Calls Release on the items directly, because Remove would take entries out of the map being
    // walked. Items without IData are just dropped.
    for (auto& entry : *mapData) {
        if (managed::InterfaceCast<IData>(entry.value) != nullptr) {
            if (IReleasable* releasable = managed::InterfaceCast<IReleasable>(entry.value)) releasable->Release();
        }
    }
    mapData->Clear();
    mapDataByCategory->Clear();
    mapDataByGuid->Clear();
    mapDataByType->Clear();
}

// An instance path "a/b!2" leads to the bucket stored under the bucket prefix followed by "a/b".
// The result is null when there is no such bucket.
PoolBucket* FindBucketOf(Database* db, ResourcePoolManaged* record) {
    return db->Get<PoolBucket>(System::String::Concat(Constants::prefixPoolBucket(), PrefabPathOf(record->path)));
}

MORVA_BIND(Database) {
    MORVA_FIELD(mapData);
    MORVA_FIELD(mapDataByCategory);
    MORVA_FIELD(mapDataByGuid);
    MORVA_FIELD(mapDataByType);
    MORVA_OVERLOAD(Add, (void(IItem*))).Params("item");
    MORVA_OVERLOAD(Add, (void(ItemList*))).Params("items");
    MORVA_OVERLOAD_OWN(Contains, (bool(System::String*))).Params("path");
    MORVA_OVERLOAD(Remove, (void(IItem*))).Params("item");
    MORVA_METHOD(Release);
}

}  // namespace Pellings
