#pragma once
// Downloads a list of asset bundles into the resource cache ahead of use, a few transfers at a time, with one
// progress report (speed, bytes done, bytes in all, failed bundles) for a download screen. Every bundle's
// address, version and size are resolved on the main thread when the downloader is made, so transfer threads
// never ask the master records, whose cache has no lock. A transfer writes a part file claimed for it, which becomes
// the file and enters the cache index only when it ended well with the expected size; any other is thrown away
// and leaves an earlier copy of the bundle as it was.
//
// Locks: the sample monitor before rwl, never the other way. Progress is raised on transfer threads while a
// lock is held: the callback must not call back into the downloader.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/Collections.h"

namespace System {
class Exception;
class String;
namespace Threading {
class ReaderWriterLockSlim;
}
namespace Net {
class DownloadProgressChangedEventArgs;
}
namespace ComponentModel {
class AsyncCompletedEventArgs;
}
}  // namespace System
namespace Pellings {
class ResourceManagerImpl;
}

namespace Pellings::PluginAssetBundle {

enum class DownloadStatus : int32_t { Pending = 0, Started = 1, Finished = 2 };
MORVA_ENUM("Pellings.PluginAssetBundle", DownloadStatus, Pending, Started, Finished)

// The user token of one transfer.
class DownloadInfo : public System::Object {
    MORVA_CLASS("Pellings.PluginAssetBundle", DownloadInfo, System::Object)
  public:
    std::atomic<int64_t> downloaded{0};
    std::atomic<int64_t> counted{0};  // the part of it counted in the bytes done
    System::String* name = nullptr;
    int32_t version = 0;
    System::String* partPath = nullptr;  // the part file claimed for the transfer
};

// What the main thread resolved for one bundle.
class DownloadTarget : public System::Object {
    MORVA_CLASS_NAMED("Pellings.PluginAssetBundle", DownloadTarget, "WebClientDownloader/DownloadTarget",
                      System::Object)
  public:
    System::String* url = nullptr;
    bool hasVersion = false;
    int32_t version = 0;
};

// (speed in bytes a second, bytes done, bytes in all, failed bundles)
using DownloadProgressCallback = Pinwale::Action<int64_t, int64_t, int64_t, int32_t>;

class WebClientDownloader : public System::Object {
    MORVA_CLASS("Pellings.PluginAssetBundle", WebClientDownloader, System::Object)
  public:
    using NameList = System::Collections::Generic::List<System::String*>;

    // A repeated name raises ArgumentException; a bundle without a size raises MorvaException "No size for
    // {0}" (when a size hook is installed).
    WebClientDownloader(ResourceManagerImpl* owner, NameList* names);

    // The first transfers, at most MaxTransfers; each completion starts one more while the manager is ready.
    // A bundle that cannot start (no version, no address) is counted as failed and its error raised here.
    void DownloadBundles();

    DownloadProgressCallback* OnProgressChange = nullptr;
    void add_OnProgressChange(DownloadProgressCallback* callback);

    int64_t get_TotalCurrentBytes() const { return totalCurrentBytes.load(std::memory_order_acquire); }
    int64_t get_TotalFinalBytes() const { return totalFinalBytes; }
    int32_t get_FailedBundles() const { return failedBundles.load(std::memory_order_acquire); }
    DownloadStatus StatusOf(System::String* name);

    // Bytes a second over the window: 0 with fewer than two samples or less than a whole second between the
    // oldest and the newest. Called with the sample monitor held.
    int64_t CalculateDownloadSpeed();
    // Adds received bytes to DLTotalCurrentBytes and samples them when a whole second passed since the newest
    // sample (the oldest dropped from a full window); the speed, 0 for the first sample. Takes the monitor.
    int64_t AddSpeedSample(int64_t delta);

    NameList* bundles = nullptr;
    System::Collections::Generic::Dictionary<System::String*, int64_t>* bundleSizes = nullptr;
    System::Collections::Generic::Dictionary<System::String*, DownloadStatus>* statuses = nullptr;
    System::Collections::Generic::Dictionary<System::String*, DownloadTarget*>* targets = nullptr;
    ResourceManagerImpl* rmi = nullptr;
    System::Threading::ReaderWriterLockSlim* rwl = nullptr;
    int64_t totalFinalBytes = 0;
    std::atomic<int64_t> totalCurrentBytes{0};
    std::atomic<int32_t> failedBundles{0};

    // The speed window (local time in ticks, DLTotalCurrentBytes), oldest first, under sampleMutex.
    std::mutex sampleMutex;
    std::deque<std::pair<int64_t, int64_t>> speedSamples;
    int64_t DLTotalCurrentBytes = 0;

  private:
    int64_t CalculateDownloadRequestSize();
    // Main thread or a transfer thread (from a completion); raises for a bundle without version or address.
    void StartDownload(System::String* name);
    // A bundle that could not start: failed, its expected bytes counted as done.
    void FailUnstarted(System::String* name);
    void RaiseProgress(int64_t speed);
    void DownloadProgressChanged(System::Object* sender, System::Net::DownloadProgressChangedEventArgs* e);
    void DownloadFileCompleted(System::Object* sender, System::ComponentModel::AsyncCompletedEventArgs* e);
    int64_t SizeOf(System::String* name);
    int64_t SampleLocked(int64_t delta);
};

}  // namespace Pellings::PluginAssetBundle
