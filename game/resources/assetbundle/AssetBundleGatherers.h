#pragma once
// Gatherers of asset paths "bundle|asset": the synchronous one loads from a bundle the database
// already holds; the asynchronous one requests the bundle when needed, waits for it and loads in the
// background, counting the loads per bundle so that the last one shortens the bundle's lifetime.

#include <cstdint>

#include "game/resources/core/Gatherers.h"
#include "platform/managed/Dictionary.h"

namespace Pinwale {
class ILogger;
}

namespace Pellings::PluginAssetBundle {

class GathererAssetBundleAsync : public GathererASync {
    MORVA_CLASS("Pellings.PluginAssetBundle", GathererAssetBundleAsync, GathererASync)
  public:
    GathererAssetBundleAsync();

    System::Collections::IEnumerator* Acquire(AsyncItemList* items, JobPreprocessStatusEnum status) override;
    // Exactly one "|"; the type is not tested.
    bool CanProcessPath(System::String* path, System::Type* type) override;
    IGatherer* Clone() override;
    // One group per bundle, in order of first appearance.
    PathGroups* PreprocessPaths(PathList* paths, System::Type* type) override;
    void OnAssetBundleDownloaded(System::Type* type, System::String* path);

    // Started loads per bundle that have not ended, shared by every instance.
    static System::Collections::Generic::Dictionary<System::String*, uint32_t>* get_usageCount();

    bool waitingForBundleDL = false;
    Pinwale::ILogger* logger = nullptr;

  private:
    static managed::Enumerator AcquireRoutine(GathererAssetBundleAsync* self, AsyncItemList* items,
                                              JobPreprocessStatusEnum status);
};

class GathererAssetBundleSync : public GathererSync, public ICanAccessDB {
    MORVA_CLASS("Pellings.PluginAssetBundle", GathererAssetBundleSync, GathererSync)
  public:
    GathererAssetBundleSync();

    void Acquire(PathList* paths, System::Type* type) override;
    // Two parts at "|" and the database holds the first as a bundle entry.
    bool CanProcessPath(System::String* path, System::Type* type) override;
    IGatherer* Clone() override;
    PathGroups* PreprocessPaths(PathList* paths, System::Type* type) override;
    void set_Database(Database* value) override { db = value; }

    Database* db = nullptr;
    Pinwale::ILogger* logger = nullptr;
};

}  // namespace Pellings::PluginAssetBundle
