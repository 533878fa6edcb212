/*
 * Reads named constants either straight from the table by primary key or through a class-wide
 * cache keyed by id. The cache fills itself on the first lookup that finds it empty, so callers
 * need no loading step. Cache forces a fresh read, which is needed once the table's content has
 * changed.
 */
#include "game/masterdata/store/MConstant.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

auto MConstant::Fields() {
    return std::make_tuple(family::Field{"Id", &MConstant::id_}, family::Field{"Value", &MConstant::value_},
                           family::Field{"Description", &MConstant::description_});
}

using ConstantTable = family::Table<MConstant>;

MConstant* MConstant::LoadFromPK(System::String* id) { return ConstantTable::LoadFromPKBound("id", id); }

MasterRecordSequence* MConstant::LoadAll(System::String* whereClause) { return ConstantTable::LoadAll(whereClause); }

RecordCache* MConstant::CacheAll() {
    return ConstantTable::CacheAll([](MConstant* record) { return record->id_; }, 0);
}

RecordCache* MConstant::Cache() {
    // Emptied first so that a constant gone from the table can't linger. If the refill then fails,
    // the next LoadById finds the cache empty and tries again.
    GetCache<MConstant>()->Clear();
    return CacheAll();
}

MConstant* MConstant::LoadById(System::String* id) {
    RecordCache* cache = GetCache<MConstant>();
    // A table whose key repeats or is NULL caches nothing (said once by CacheAll): every constant then reads as
    // missing, as without a database, rather than failing each screen that reads one.
    if (cache->get_Count() == 0) {
        System::Exception* refused = managed::CatchManaged([&cache] { cache = CacheAll(); });
        if (refused != nullptr) {
            // Just the refusal of a broken key is turned into null; other failures go on to the
            // caller.
            if (!IsBrokenKeyRefusal(refused)) managed::Throw(refused);
            return nullptr;
        }
    }
    return id != nullptr ? cache->Find<MConstant>(id) : nullptr;
}

MConstant* MConstant::LoadById(const char* id) { return LoadById(System::String::New(id)); }

System::String* MConstant::ToString() { return ConstantTable::ToString(this); }

MORVA_BIND(MConstant) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Value);
    MORVA_GETTER(Description);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_OVERLOAD(LoadById, (MConstant * (System::String*))).Params("id");
    MORVA_METHOD(Cache);
}

}  // namespace Vantor::Model::Orvels
