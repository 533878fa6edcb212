/*
 * Turns master-data records into download items and hands out the pre-downloader that works with
 * them. Two small adapters give bundle and raw-image records one common interface, and the request
 * builders look records up by tag, name or path and wrap each in its adapter. Lookups by tag drop
 * records whose version is not above 0, while lookups by name or path keep every record found. The
 * builders return a list even when nothing matches, so an empty list, not null, means there is
 * nothing to fetch.
 */
#include "game/resources/bridge/Downloader.h"

#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Pellings::PluginVantor {

// The adapter copies nothing: each getter reads the record when it is called, so the record must
// not be null. BundleRequests filters nulls out before wrapping.
int32_t AssetBundlePreDownloadAsset::ProvideVersion() { return bundle->get_Version(); }
System::String* AssetBundlePreDownloadAsset::ProvideUrl() { return bundle->get_Url(); }
System::String* AssetBundlePreDownloadAsset::ProvidePath() { return bundle->get_AssetBundleName(); }
// The size of the enciphered file, not the plain size from get_FileSize that the bridge uses when
// it deciphers a bundle.
int64_t AssetBundlePreDownloadAsset::ProvideSize() { return bundle->get_EncryptedFileSize(); }

int32_t RawImagePreDownloadAsset::ProvideVersion() { return rawImage->get_Version(); }
System::String* RawImagePreDownloadAsset::ProvideUrl() { return rawImage->get_Url(); }
// A raw image goes by its path, where a bundle goes by its bundle name.
System::String* RawImagePreDownloadAsset::ProvidePath() { return rawImage->get_Path(); }
int64_t RawImagePreDownloadAsset::ProvideSize() { return rawImage->get_EncryptedFileSize(); }

MORVA_BIND(AssetBundlePreDownloadAsset) {
    b.Interface<IPreDownloadAsset>();
    MORVA_FIELD(bundle);
    MORVA_METHOD(ProvideVersion);
    MORVA_METHOD(ProvideUrl);
    MORVA_METHOD(ProvidePath);
    MORVA_METHOD(ProvideSize);
}

MORVA_BIND(RawImagePreDownloadAsset) {
    b.Interface<IPreDownloadAsset>();
    MORVA_FIELD(rawImage);
    MORVA_METHOD(ProvideVersion);
    MORVA_METHOD(ProvideUrl);
    MORVA_METHOD(ProvidePath);
    MORVA_METHOD(ProvideSize);
}

}  // namespace Pellings::PluginVantor

namespace Vantor::Common {
namespace {
using Model::Orvels::MAssetBundle;
using Model::Orvels::MRawImage;
using Pellings::PluginVantor::AssetBundlePreDownloadAsset;
using Pellings::PluginVantor::RawImagePreDownloadAsset;

// With versioned set, records at version 0 or below are skipped: versions 3, 0 and -1 leave only
// the first. A null record list gives an empty result, and null entries are passed over in either
// mode.
Downloader::AssetList* BundleRequests(System::Collections::Generic::List<MAssetBundle*>* records, bool versioned) {
    auto* list = managed::New<Downloader::AssetList>();
    for (int32_t i = 0; records != nullptr && i < records->Count(); ++i) {
        MAssetBundle* record = (*records)[i];
        if (record == nullptr || (versioned && record->get_Version() <= 0)) continue;
        list->Add(managed::New<AssetBundlePreDownloadAsset>(record));
    }
    return list;
}

Downloader::AssetList* ImageRequests(System::Collections::Generic::List<MRawImage*>* records, bool versioned) {
    auto* list = managed::New<Downloader::AssetList>();
    for (int32_t i = 0; records != nullptr && i < records->Count(); ++i) {
        MRawImage* record = (*records)[i];
        if (record == nullptr || (versioned && record->get_Version() <= 0)) continue;
        list->Add(managed::New<RawImagePreDownloadAsset>(record));
    }
    return list;
}
}  // namespace

// Activate runs first because it also makes sure the resource manager exists; on later calls it
// returns at its flag.
Pellings::PluginVantor::PreDownloader* Downloader::Create() {
    ResourceManagerBridge::Activate();
    return Pellings::ResourceManager::CreatePreDownloader();
}

Downloader::AssetList* Downloader::CreateAssetBundleRequestsByTag(System::String* tag) {
    return BundleRequests(MAssetBundle::LoadByTag(tag), true);
}

Downloader::AssetList* Downloader::CreateRawImageRequestsByTag(System::String* tag) {
    return ImageRequests(MRawImage::LoadByTag(tag), true);
}

Downloader::AssetList* Downloader::CreateRawImageRequests(StringList* rawImagePaths) {
    auto* paths = managed::New<StringList>();
    for (int32_t i = 0; rawImagePaths != nullptr && i < rawImagePaths->Count(); ++i) {
        System::String* path = (*rawImagePaths)[i];
        if (path == nullptr) continue;
        // The test is case-sensitive: "icons/a" becomes "icons/a.pb", "icons/a.pb" stays as it is,
        // and "icons/a.PB" becomes "icons/a.PB.pb".
        paths->Add(path->View().ends_with(u".pb") ? path : System::String::Concat(path, MORVA_LITERAL(".pb")));
    }
    return ImageRequests(MRawImage::LoadByPaths(paths), false);
}

Downloader::AssetList* Downloader::CreateTextureRequests(StringList* texturePaths) {
    return BundleRequests(
        MAssetBundle::LoadByNames(texturePaths != nullptr ? texturePaths : managed::New<StringList>()), false);
}

// Goes from asset paths to typed resource paths, to the bundles that hold them, to the bundles
// those depend on. Only one level of dependencies is read here; the dependencies of a dependency
// are not followed.
Downloader::AssetList* Downloader::CreateAssetBundleRequestsOfType(StringList* assetPaths, System::Type* type) {
    auto* resourcesPaths = managed::New<StringList>();
    for (int32_t i = 0; assetPaths != nullptr && i < assetPaths->Count(); ++i)
        resourcesPaths->Add(ResourceManagerBridge::ResolveAssetPathByType(type, (*assetPaths)[i]));
    auto* bundleNames = managed::New<StringList>();
    auto* maps = Model::Orvels::MAssetMap::LoadByNames(resourcesPaths);
    // Several assets can share a bundle, so a name is added only once: maps naming A, B, A give A,
    // B. The linear search keeps the order of first appearance.
    for (int32_t i = 0; maps != nullptr && i < maps->Count(); ++i) {
        System::String* name = (*maps)[i]->get_AssetBundleName();
        bool seen = false;
        for (int32_t j = 0; j < bundleNames->Count() && !seen; ++j)
            seen = System::String::Equals((*bundleNames)[j], name);
        if (!seen) bundleNames->Add(name);
    }
    auto* bundles = MAssetBundle::LoadByNames(bundleNames);
    auto* dependencyNames = managed::New<StringList>();
    for (int32_t i = 0; bundles != nullptr && i < bundles->Count(); ++i)
        dependencyNames->AddRange((*bundles)[i]->get_DependenciesAssetBundles());
    // Requested bundles go in front of their dependencies. A bundle that is both requested and a
    // dependency can appear in both parts, as nothing compares the two lists.
    AssetList* list = BundleRequests(bundles, false);
    AssetList* dependencies = BundleRequests(MAssetBundle::LoadByNames(dependencyNames), false);
    for (int32_t i = 0; i < dependencies->Count(); ++i) list->Add((*dependencies)[i]);
    return list;
}

MORVA_BIND(Downloader) {
    using namespace managed;
    // The flags are passed explicitly because these methods are static. The template
    // CreateAssetBundleRequests is not bound; its non-template form, which takes the type as an
    // argument, is.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Create, kStatic);
    MORVA_METHOD(CreateAssetBundleRequestsByTag, kStatic).Params("tag");
    MORVA_METHOD(CreateRawImageRequestsByTag, kStatic).Params("tag");
    MORVA_METHOD(CreateRawImageRequests, kStatic).Params("rawImagePaths");
    MORVA_METHOD(CreateTextureRequests, kStatic).Params("texturePaths");
    MORVA_METHOD(CreateAssetBundleRequestsOfType, kStatic).Params("assetPaths, type");
}

}  // namespace Vantor::Common
