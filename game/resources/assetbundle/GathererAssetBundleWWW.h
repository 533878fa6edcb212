#pragma once
// The bundle gatherer of "[AB]" + bundle paths: the right version comes from the engine's bundle cache
// or from a file indexed in the resource cache folder, downloaded when neither holds it. Plain bundles
// load through the engine's versioned cache (the downloaded file then leaves the index); ".byte"
// bundles stay indexed, are deciphered by the decrypt hook and built from memory on every load.

#include <atomic>
#include <cstdint>

#include "game/resources/core/Gatherers.h"

namespace Pinwale {
class ILogger;
}
namespace System {
namespace ComponentModel {
class AsyncCompletedEventArgs;
}
}  // namespace System

namespace Pellings {
class ResourceManagerImpl;
}

namespace Pellings::PluginAssetBundle {

class GathererAssetBundleWWW : public GathererASync {
    MORVA_CLASS("Pellings.PluginAssetBundle", GathererAssetBundleWWW, GathererASync)
  public:
    // Shared by a download coroutine and the transfer thread: the error is stored before Downloading
    // is cleared (release), and read after it is seen cleared (acquire).
    class DownloadState : public System::Object {
        MORVA_CLASS_NAMED("Pellings.PluginAssetBundle", DownloadState, "GathererAssetBundleWWW/DownloadState",
                          System::Object)
      public:
        bool get_Downloading() const { return downloading.load(std::memory_order_acquire); }
        void set_Downloading(bool value) { downloading.store(value, std::memory_order_release); }
        bool get_HasError() const;

        std::atomic<bool> downloading{true};
        System::String* ErrorMessage = nullptr;  // empty: no error
        System::String* localPath = nullptr;     // the file the download becomes
        System::String* partPath = nullptr;      // the part file claimed for it
        int64_t expectedSize = -1;               // the bundle's download size, -1 when unknown
    };

    explicit GathererAssetBundleWWW(ResourceManagerImpl* rmi);
    explicit GathererAssetBundleWWW(managed::NoConstructorTag) {}

    System::Collections::IEnumerator* Acquire(AsyncItemList* items, JobPreprocessStatusEnum status) override;
    // Starts with "[AB]"; the type is not tested.
    bool CanProcessPath(System::String* path, System::Type* type) override;
    IGatherer* Clone() override;
    PathGroups* PreprocessPaths(PathList* paths, System::Type* type) override;

    ResourceManagerImpl* rmi = nullptr;
    Pinwale::ILogger* logger = nullptr;

    static managed::Enumerator ProcessWebClientToLocal(GathererAssetBundleWWW* self, System::String* bundleName,
                                                       int32_t version, DownloadState* state);
    static managed::Enumerator ProcessLocalAsWWW(GathererAssetBundleWWW* self, AsyncItem* item,
                                                 System::String* localUri, int32_t version);
    static void WebClientDownloadFileCompleted(System::Object* sender,
                                               System::ComponentModel::AsyncCompletedEventArgs* e);

  private:
    static managed::Enumerator AcquireRoutine(GathererAssetBundleWWW* self, AsyncItemList* items);
};

}  // namespace Pellings::PluginAssetBundle
