#pragma once
// Pre-download lists from the master data: the bundles and raw images of a tag, of image paths or of bundle
// names, each as an item the pre-downloader fetches into the resource cache; and the pre-downloader itself,
// made once the bridge's hooks are installed.

#include <cstdint>

#include "game/resources/download/PreDownloader.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace Vantor::Model::Orvels {
class MAssetBundle;
class MRawImage;
}  // namespace Vantor::Model::Orvels

namespace Pellings::PluginVantor {

// One asset bundle of the master data: its version, address, name in the cache and enciphered size.
class AssetBundlePreDownloadAsset : public System::Object, public IPreDownloadAsset {
    MORVA_CLASS("Pellings.PluginVantor", AssetBundlePreDownloadAsset, System::Object)
  public:
    explicit AssetBundlePreDownloadAsset(Vantor::Model::Orvels::MAssetBundle* record) : bundle(record) {}
    int32_t ProvideVersion() override;
    System::String* ProvideUrl() override;
    System::String* ProvidePath() override;
    int64_t ProvideSize() override;

    Vantor::Model::Orvels::MAssetBundle* bundle = nullptr;
};

// One raw image of the master data, the same way.
class RawImagePreDownloadAsset : public System::Object, public IPreDownloadAsset {
    MORVA_CLASS("Pellings.PluginVantor", RawImagePreDownloadAsset, System::Object)
  public:
    explicit RawImagePreDownloadAsset(Vantor::Model::Orvels::MRawImage* record) : rawImage(record) {}
    int32_t ProvideVersion() override;
    System::String* ProvideUrl() override;
    System::String* ProvidePath() override;
    int64_t ProvideSize() override;

    Vantor::Model::Orvels::MRawImage* rawImage = nullptr;
};

}  // namespace Pellings::PluginVantor

namespace Vantor::Common {

class Downloader : public System::Object {
    MORVA_CLASS("Vantor.Common", Downloader, System::Object)
  public:
    using AssetList = System::Collections::Generic::List<Pellings::PluginVantor::IPreDownloadAsset*>;
    using StringList = System::Collections::Generic::List<System::String*>;

    // Installs the bridge's hooks, then the manager's pre-downloader (null without a manager).
    static Pellings::PluginVantor::PreDownloader* Create();
    // The tag's records of a version above 0.
    static AssetList* CreateAssetBundleRequestsByTag(System::String* tag);
    static AssetList* CreateRawImageRequestsByTag(System::String* tag);
    // ".pb" appended to a path without it; every record found.
    static AssetList* CreateRawImageRequests(StringList* rawImagePaths);
    // The bundles named by the paths; every record found.
    static AssetList* CreateTextureRequests(StringList* texturePaths);
    // The bundles that hold the assets of type T (each once, in the order found), then every bundle their
    // dependencies name, repeats kept.
    template <class T>
    static AssetList* CreateAssetBundleRequests(StringList* assetPaths) {
        return CreateAssetBundleRequestsOfType(assetPaths, managed::TypeOf<T>());
    }
    static AssetList* CreateAssetBundleRequestsOfType(StringList* assetPaths, System::Type* type);
};

}  // namespace Vantor::Common
