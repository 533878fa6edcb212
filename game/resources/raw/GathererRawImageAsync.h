#pragma once
// The gatherer of raw images (".png", ".jpg" and enciphered ".pb" files outside bundles): the
// current version comes from the cache folder or is downloaded into it, then the file loads through
// the engine's web request for local files, a ".pb" image through the texture hook.

#include <atomic>
#include <cstdint>

#include "game/resources/core/Gatherers.h"

namespace Pinwale {
class ILogger;
}
namespace System::ComponentModel {
class AsyncCompletedEventArgs;
}

namespace Pellings {
class ResourceManagerImpl;
}

namespace Pellings::PluginRaw {

class GathererRawImageAsync : public GathererASync {
    MORVA_CLASS("Pellings.PluginRaw", GathererRawImageAsync, GathererASync)
  public:
    // Written by the transfer thread (error first, then Downloading cleared with release ordering),
    // read by the coroutine once it sees Downloading cleared.
    class DownloadState : public System::Object {
        MORVA_CLASS_NAMED("Pellings.PluginRaw", DownloadState, "GathererRawImageAsync/DownloadState", System::Object)
      public:
        bool get_Downloading() const { return downloading.load(std::memory_order_acquire); }
        void set_Downloading(bool value) { downloading.store(value, std::memory_order_release); }
        bool get_HasError() const;

        std::atomic<bool> downloading{true};
        System::String* ErrorMessage = nullptr;  // empty: no error
        System::String* localPath = nullptr;     // the file the download becomes
        System::String* partPath = nullptr;      // the part file claimed for it
    };

    explicit GathererRawImageAsync(ResourceManagerImpl* rmi);
    explicit GathererRawImageAsync(managed::NoConstructorTag) {}

    System::Collections::IEnumerator* Acquire(AsyncItemList* items, JobPreprocessStatusEnum status) override;
    // Texture2D and a path ending in one of the supported extensions.
    bool CanProcessPath(System::String* path, System::Type* type) override;
    IGatherer* Clone() override;
    PathGroups* PreprocessPaths(PathList* paths, System::Type* type) override;

    static managed::Enumerator ProcessWebClientToLocal(GathererRawImageAsync* self, System::String* imageName,
                                                       int32_t version, DownloadState* state);
    static managed::Enumerator ProcessLocalAsWWW(GathererRawImageAsync* self, AsyncItem* item, System::String* localUri,
                                                 int32_t version);
    static void WebClientDownloadFileCompleted(System::Object* sender,
                                               System::ComponentModel::AsyncCompletedEventArgs* e);

    ResourceManagerImpl* rmi = nullptr;
    Pinwale::ILogger* logger = nullptr;

  private:
    static managed::Enumerator AcquireRoutine(GathererRawImageAsync* self, AsyncItemList* items);
};

}  // namespace Pellings::PluginRaw
