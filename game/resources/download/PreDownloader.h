#pragma once
// Pellings.PluginVantor.PreDownloader: the batch downloader for the resource manager's cache. A
// file whose cached version already matches is left out; each finished file enters the cache
// index with its version. The items come as IPreDownloadAsset (an asset bundle or a raw image of
// the master data).

#include <cstdint>

#include "game/resources/download/WebClientExt.h"
#include "platform/managed/ManagedClass.h"

namespace Pellings {
class ResourceManagerImpl;
}

namespace Pellings::PluginVantor {

class IPreDownloadAsset {
    MORVA_INTERFACE("Pellings.PluginVantor", IPreDownloadAsset)
  public:
    virtual int32_t ProvideVersion() = 0;
    virtual System::String* ProvideUrl() = 0;
    // The file's name inside the cache, also its key in the cache index.
    virtual System::String* ProvidePath() = 0;
    virtual int64_t ProvideSize() = 0;

  protected:
    ~IPreDownloadAsset() = default;
};

class PreDownloadItem : public WebClientExt::FileDownloadItem {
    MORVA_CLASS_NAMED("Pellings.PluginVantor", PreDownloadItem, "PreDownloader/PreDownloadItem",
                      WebClientExt::FileDownloadItem)
  public:
    // Url, the cache path (the cache folder joined with the asset's path), size, version and path.
    explicit PreDownloadItem(IPreDownloadAsset* asset);
    explicit PreDownloadItem(managed::NoConstructorTag tag) : FileDownloadItem(tag) {}

    int32_t Version = 0;
    System::String* Path = nullptr;
};

class PreDownloader : public WebClientExt::FileDownloader {
    MORVA_CLASS("Pellings.PluginVantor", PreDownloader, WebClientExt::FileDownloader)
  public:
    explicit PreDownloader(ResourceManagerImpl* owner) : rmi(owner) {}

    void AddPreDownload(System::Collections::Generic::List<IPreDownloadAsset*>* assets);
    // False when the index holds the path at the item's version, or the path may not name a file of
    // the cache; true otherwise.
    bool ValidateItem(WebClientExt::FileDownloadItem* item) override;
    // The finished file enters the cache index at its version.
    void OnCompletedDownload(WebClientExt::FileDownloadItem* item) override;

    ResourceManagerImpl* rmi = nullptr;
};

// The facade's pre-downloader, bound to the manager.
class ResourceManagerExtVantor : public System::Object {
    MORVA_CLASS("Pellings.PluginVantor", ResourceManagerExtVantor, System::Object)
  public:
    static PreDownloader* CreatePreDownloader(ResourceManagerImpl* rmi);
};

}  // namespace Pellings::PluginVantor

template <>
struct managed::ClassResolver<Pellings::PluginVantor::IPreDownloadAsset*> {
    static Class* Get() { return ClassOf<Pellings::PluginVantor::IPreDownloadAsset>(); }
};
