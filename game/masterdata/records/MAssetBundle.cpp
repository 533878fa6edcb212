/*
 * Loads asset bundle rows and keeps them in a cache keyed by bundle name. A single lookup by name
 * tries the cache first, while lookups by a list of names or by tag query the table and then fill
 * the cache. Both cache helpers return what they were given, so a loader can end by returning
 * their result. The remaining methods derive tags, dependencies and the download address from the
 * stored columns.
 */
#include "game/masterdata/records/MAssetBundle.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/common/Config.h"
#include "game/common/Game.h"
#include "game/masterdata/records/MasterRecordTexts.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace {
using BundleTable = family::Table<MAssetBundle>;
using BundleList = System::Collections::Generic::List<MAssetBundle*>;
}  // namespace

// The entries follow the column order of SELECT_STMT and the parameter order of the constructor;
// keep the three in step when a column is added or moved.
auto MAssetBundle::Fields() {
    return std::make_tuple(family::Field{"Id", &MAssetBundle::id_},
                           family::Field{"AssetBundleName", &MAssetBundle::assetBundleName_},
                           family::Field{"Version", &MAssetBundle::version_}, family::Field{"Tag", &MAssetBundle::tag_},
                           family::Field{"Dependencies", &MAssetBundle::dependencies_},
                           family::Field{"IosFileSize", &MAssetBundle::iosFileSize_},
                           family::Field{"IosEncryptedFileSize", &MAssetBundle::iosEncryptedFileSize_},
                           family::Field{"AndroidFileSize", &MAssetBundle::androidFileSize_},
                           family::Field{"AndroidEncryptedFileSize", &MAssetBundle::androidEncryptedFileSize_},
                           family::Field{"Updated", &MAssetBundle::updated_});
}

System::Collections::Generic::List<System::String*>* MAssetBundle::get_Tags() { return texts::SplitAt(tag_, u','); }

System::Collections::Generic::List<System::String*>* MAssetBundle::get_DependenciesAssetBundles() {
    if (System::String::IsNullOrEmpty(dependencies_))
        return managed::New<System::Collections::Generic::List<System::String*>>();
    // Splitting "a & b" leaves "a " and " b"; the loop trims the pieces in place, because a name
    // with a stray space would not equal the bundle's own name.
    auto* names = texts::SplitAt(dependencies_, u'&');
    for (int32_t i = 0; i < names->Count(); ++i) names->set_Item(i, managed::StringOps::Trim(names->get_Item(i)));
    return names;
}

// Compares whole pieces exactly. With "ui,battle", "ui" matches and "bat" does not; with "ui,
// battle" the second piece keeps its space, so "battle" does not match. The column is split again
// on each call.
bool MAssetBundle::HasTag(System::String* tag) {
    auto* tags = get_Tags();
    for (int32_t i = 0; i < tags->Count(); ++i) {
        if (System::String::Equals(tags->get_Item(i), tag)) return true;
    }
    return false;
}

MAssetBundle* MAssetBundle::LoadFromPK(int32_t id) { return BundleTable::LoadFromPK("id", id); }

MasterRecordSequence* MAssetBundle::LoadAll(System::String* whereClause) { return BundleTable::LoadAll(whereClause); }

MAssetBundle* MAssetBundle::CacheMAssetBundle(MAssetBundle* record) {
    // A failed lookup passes through uncached, so asking for the same name later queries the table
    // again.
    if (record == nullptr) return nullptr;
    SetCache<MAssetBundle>(record->assetBundleName_, record, get_MaxCacheNum());
    return record;
}

// Gathers the records under their names first and hands them to the cache in one call, with the
// size limit applied there. The list must not be null; it is returned unchanged.
BundleList* MAssetBundle::CacheMAssetBundles(BundleList* records) {
    auto* data = managed::New<RecordCache>();
    for (int32_t i = 0; i < records->Count(); ++i)
        data->Add(records->get_Item(i)->assetBundleName_, records->get_Item(i));
    SetCache<MAssetBundle>(data, get_MaxCacheNum());
    return records;
}

// A miss logs a warning and costs one query. If the table has no such row either, an error is
// logged and the result is null, which callers must check.
MAssetBundle* MAssetBundle::LoadByName(System::String* name) {
    MAssetBundle* record = GetCache<MAssetBundle>()->Find<MAssetBundle>(name);
    if (record == nullptr) {
        Debug::LogWarning(texts::NotCachedWarning(name));
        record = BundleTable::LoadWhereEquals("asset_bundle_name", name);
        if (record == nullptr) Debug::LogError(texts::Join("MAssetBundle is null. bundle name is ", name));
    }
    // Must run on a cache hit too, since storing the record again is what moves it to the newest
    // position.
    return CacheMAssetBundle(record);
}

// Does not consult the cache, so names already cached are queried again, and nothing is logged
// here for a name without a row.
BundleList* MAssetBundle::LoadByNames(System::Collections::Generic::List<System::String*>* names) {
    return CacheMAssetBundles(BundleTable::LoadWhereIn("asset_bundle_name", names));
}

// For "ui" the LIKE also finds a row tagged "build", which contains those letters; HasTag then
// drops it. A "%" or "_" in the tag acts as a wildcard and merely widens the first selection.
BundleList* MAssetBundle::LoadByTag(System::String* tag) {
    auto* kept = managed::New<BundleList>();
    auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
    // Fills the single "?" of the condition below; the two counts must agree.
    parameters->Add(tag);
    // The LIKE only narrows the rows; a whole tag decides.
    managed::ForEach<MAssetBundle*>(
        BundleTable::LoadAll(std::string_view("tag LIKE '%' || ? || '%'"), parameters)->GetEnumerator(),
        [kept, tag](MAssetBundle* record) {
            if (record->HasTag(tag)) kept->Add(record);
        });
    return CacheMAssetBundles(kept);
}

// No slash is put between host and "asset_bundle/", so the host text has to end with one. Version
// 12 of "ui" ends in "/12/ui", so a new version gets a new address.
System::String* MAssetBundle::get_Url() {
    // Turns a null string into empty text, as ToUTF8 needs an object to be called on.
    auto text = [](System::String* s) { return s != nullptr ? s->ToUTF8() : std::string(); };
    return System::String::New(text(Vantor::Common::Config::get_CurrentAssetsHost()) + "asset_bundle/" +
                               text(Vantor::Common::Platform::get_Current()) + "/" + std::to_string(version_) + "/" +
                               text(assetBundleName_));
}

System::String* MAssetBundle::ToString() { return BundleTable::ToString(this); }

MORVA_BIND(MAssetBundle) {
    MORVA_GETTER(Id);
    MORVA_GETTER(AssetBundleName);
    MORVA_GETTER(Version);
    MORVA_GETTER(Url);
    MORVA_GETTER(Tag);
    MORVA_GETTER(Dependencies);
    MORVA_GETTER(IosFileSize);
    MORVA_GETTER(IosEncryptedFileSize);
    MORVA_GETTER(AndroidFileSize);
    MORVA_GETTER(AndroidEncryptedFileSize);
    MORVA_GETTER(Updated);
    MORVA_GETTER(FileSize);
    MORVA_GETTER(EncryptedFileSize);
    MORVA_GETTER(Tags);
    MORVA_GETTER(DependenciesAssetBundles);
    MORVA_METHOD(HasTag).Params("tag");
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadByName).Params("name");
    MORVA_METHOD(LoadByNames).Params("names");
    MORVA_METHOD(LoadByTag).Params("tag");
}

}  // namespace Vantor::Model::Orvels
