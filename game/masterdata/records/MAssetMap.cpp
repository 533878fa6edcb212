/*
 * Resolves an asset name to its map row, and from there to the bundle that contains the asset.
 * Rows are cached by asset name, and the bundle is then looked up by name through MAssetBundle,
 * which has a cache of its own. Looking up one name tries the cache first; looking up a list goes
 * to the table and refreshes the cache.
 */
#include "game/masterdata/records/MAssetMap.h"

#include "framework/core/logging/DebugFacade.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MasterRecordTexts.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using AssetMapTable = family::Table<MAssetMap>;
using AssetMapList = System::Collections::Generic::List<MAssetMap*>;
}  // namespace

auto MAssetMap::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MAssetMap::id_}, family::Field{"AssetBundleName", &MAssetMap::assetBundleName_},
        family::Field{"AssetName", &MAssetMap::assetName_}, family::Field{"I18N", &MAssetMap::i18n_});
}

// The bundle is not kept in this record: each call repeats the lookup, may run a query, and gives
// null when no bundle has that name.
MAssetBundle* MAssetMap::get_AssetBundle() { return MAssetBundle::LoadByName(assetBundleName_); }

// The cache helpers below resolve to this function, so the limit for asset maps can be changed
// here without touching other record types.
int32_t MAssetMap::get_MaxCacheNum() { return BaseMasterData::get_MaxCacheNum(); }

MAssetMap* MAssetMap::LoadFromPK(int32_t id) { return AssetMapTable::LoadFromPK("id", id); }

MasterRecordSequence* MAssetMap::LoadAll(System::String* whereClause) { return AssetMapTable::LoadAll(whereClause); }

MAssetMap* MAssetMap::CacheMAssetMap(MAssetMap* record) {
    // Null is returned without being cached, so an unknown asset is queried again next time.
    if (record == nullptr) return nullptr;
    SetCache<MAssetMap>(record->assetName_, record, get_MaxCacheNum());
    return record;
}

AssetMapList* MAssetMap::CacheMAssetMaps(AssetMapList* records) {
    auto* data = managed::New<RecordCache>();
    for (int32_t i = 0; i < records->Count(); ++i) data->Add(records->get_Item(i)->assetName_, records->get_Item(i));
    SetCache<MAssetMap>(data, get_MaxCacheNum());
    return records;
}

// An asset without a row yields null after the warning alone; no error is logged, unlike in
// MAssetBundle::LoadByName.
MAssetMap* MAssetMap::LoadByName(System::String* assetName) {
    MAssetMap* record = GetCache<MAssetMap>()->Find<MAssetMap>(assetName);
    if (record == nullptr) {
        Debug::LogWarning(texts::NotCachedWarning(assetName));
        record = AssetMapTable::LoadWhereEquals("asset_name", assetName);
    }
    // Also reached on a hit, to renew the record's place in the cache.
    return CacheMAssetMap(record);
}

AssetMapList* MAssetMap::LoadByNames(System::Collections::Generic::List<System::String*>* assetNames) {
    return CacheMAssetMaps(AssetMapTable::LoadWhereIn("asset_name", assetNames));
}

System::String* MAssetMap::ToString() { return AssetMapTable::ToString(this); }

MORVA_BIND(MAssetMap) {
    MORVA_GETTER(Id);
    MORVA_GETTER(AssetBundleName);
    MORVA_GETTER(AssetName);
    MORVA_GETTER(AssetBundle);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadByName).Params("assetName");
    MORVA_METHOD(LoadByNames).Params("assetNames");
}

}  // namespace Vantor::Model::Orvels
