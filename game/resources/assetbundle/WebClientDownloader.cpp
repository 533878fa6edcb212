#include "game/resources/assetbundle/WebClientDownloader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/network/PartFile.h"
#include "framework/network/WebClientCustomized.h"
#include "game/resources/core/CacheDownload.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebClient.h"
#include "platform/managed/threading/Threading.h"
#include "scripting-api/logging/Debug.h"

namespace Pellings::PluginAssetBundle {
namespace {
using System::Threading::ReaderWriterLockSlim;

class BulkWriteScope {
  public:
    explicit BulkWriteScope(ReaderWriterLockSlim* lock) : lock_(lock) { lock_->EnterWriteLock(); }
    ~BulkWriteScope() { lock_->ExitWriteLock(); }
    BulkWriteScope(const BulkWriteScope&) = delete;
    BulkWriteScope& operator=(const BulkWriteScope&) = delete;

  private:
    ReaderWriterLockSlim* lock_;
};

[[noreturn]] void ThrowBulkError(const std::string& message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}

std::string BulkText(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string(); }

std::string LocalFileOf(System::String* name) { return BulkText(FileSystem::get_FSPath()) + "/" + BulkText(name); }
}  // namespace

WebClientDownloader::WebClientDownloader(ResourceManagerImpl* owner, NameList* names)
    : bundles(managed::New<NameList>()),
      bundleSizes(managed::New<System::Collections::Generic::Dictionary<System::String*, int64_t>>()),
      statuses(managed::New<System::Collections::Generic::Dictionary<System::String*, DownloadStatus>>()),
      targets(managed::New<System::Collections::Generic::Dictionary<System::String*, DownloadTarget*>>()),
      rmi(owner),
      rwl(managed::New<ReaderWriterLockSlim>()) {
    if (names == nullptr) managed::ThrowArgumentNull("names");
    // Add raises ArgumentException for a repeated name, as the status map's key would.
    for (int32_t i = 0; i < names->Count(); ++i) {
        statuses->Add((*names)[i], DownloadStatus::Pending);
        bundles->Add((*names)[i]);
    }
    totalFinalBytes = CalculateDownloadRequestSize();
    // The hooks read the master records, whose cache has no lock: asked here, on the main thread, once.
    UrlFunc* urlHook = ResourceManager::get_UrlProviderFunc();
    OptionalIntProvider* versionHook = ResourceManager::get_VersionProviderFunc();
    for (int32_t i = 0; i < bundles->Count(); ++i) {
        System::String* name = (*bundles)[i];
        auto* target = managed::New<DownloadTarget>();
        if (urlHook != nullptr) target->url = urlHook->Invoke(name);
        if (versionHook != nullptr) {
            const managed::Nullable<int32_t> version = versionHook->Invoke(name);
            target->hasVersion = version.hasValue;
            target->version = version.value;
        }
        targets->Add(name, target);
    }
}

int64_t WebClientDownloader::CalculateDownloadRequestSize() {
    bundleSizes = managed::New<System::Collections::Generic::Dictionary<System::String*, int64_t>>();
    OptionalLongProvider* sizeHook = ResourceManager::get_SizeProviderFunc();
    if (sizeHook == nullptr) return 0;
    int64_t total = 0;
    for (int32_t i = 0; i < bundles->Count(); ++i) {
        System::String* name = (*bundles)[i];
        const managed::Nullable<int64_t> size = sizeHook->Invoke(name);
        if (!size.hasValue) ThrowBulkError("No size for " + BulkText(name));
        total += size.value;
        bundleSizes->set_Item(name, size.value);
    }
    return total;
}

void WebClientDownloader::add_OnProgressChange(DownloadProgressCallback* callback) {
    OnProgressChange = managed::Combine(OnProgressChange, callback);
}

DownloadStatus WebClientDownloader::StatusOf(System::String* name) {
    rwl->EnterReadLock();
    DownloadStatus status = DownloadStatus::Pending;
    statuses->TryGetValue(name, &status);
    rwl->ExitReadLock();
    return status;
}

int64_t WebClientDownloader::SizeOf(System::String* name) {
    int64_t size = -1;
    return bundleSizes->TryGetValue(name, &size) ? size : -1;
}

void WebClientDownloader::DownloadBundles() {
    int32_t started = 0;
    for (int32_t i = 0; i < bundles->Count() && started < ResourceManager::MaxTransfers; ++i) {
        System::String* name = (*bundles)[i];
        // Under the lock the completions take their next bundle in: a transfer that ended while this loop ran
        // may already have started this one.
        rwl->EnterUpgradeableReadLock();
        DownloadStatus status = DownloadStatus::Pending;
        statuses->TryGetValue(name, &status);
        System::Exception* error = nullptr;
        if (status == DownloadStatus::Pending) {
            error = managed::CatchManaged([&] { StartDownload(name); });
            // A bundle that cannot start (no version, no address) counts as failed, so that the report still
            // reaches its total; the error then reaches the caller and no further bundle starts here.
            if (error != nullptr) FailUnstarted(name);
        }
        rwl->ExitUpgradeableReadLock();
        if (error != nullptr) managed::Throw(error);
        if (status != DownloadStatus::Pending) continue;
        ++started;
    }
}

void WebClientDownloader::StartDownload(System::String* name) {
    auto* client = managed::New<Pinwale::Network::WebClientCustomized>();
    DownloadTarget* target = nullptr;
    targets->TryGetValue(name, &target);
    const std::string localPath = LocalFileOf(name);
    auto* info = managed::New<DownloadInfo>();
    info->name = name;
    if (target == nullptr || !target->hasVersion) ThrowBulkError("No version number for " + BulkText(name));
    info->version = target->version;
    // No address (no master record): the transfer cannot start.
    if (System::String::IsNullOrEmpty(target->url)) ThrowBulkError("No download address for " + BulkText(name));
    // A name from the master data that would leave the cache folder is never written.
    if (!FileSystem::IsValidItemName(name)) ThrowBulkError("Not a cache item name: " + BulkText(name));
    if (!CreateRouteDirectories(localPath)) ThrowBulkError("The cache folder could not be made for " + BulkText(name));
    client->add_DownloadFileCompleted(managed::NewDelegate<System::ComponentModel::AsyncCompletedEventHandler>(
        this, &WebClientDownloader::DownloadFileCompleted));
    client->add_DownloadProgressChanged(managed::NewDelegate<System::Net::DownloadProgressChangedEventHandler>(
        this, &WebClientDownloader::DownloadProgressChanged));
    {
        // Started before the transfer can complete on its own thread.
        BulkWriteScope writing(rwl);
        statuses->set_Item(name, DownloadStatus::Started);
    }
    const std::string part = Pinwale::Network::ClaimPartFile(localPath);
    info->partPath = System::String::New(part);
    System::Exception* error = managed::CatchManaged(
        [&] { client->DownloadFileAsync(managed::New<System::Uri>(target->url), info->partPath, info); });
    if (error != nullptr) {
        Pinwale::Network::ReleasePartFile(part);
        managed::Throw(error);
    }
}

void WebClientDownloader::FailUnstarted(System::String* name) {
    BulkWriteScope writing(rwl);
    const int64_t size = SizeOf(name);
    if (size > 0) totalCurrentBytes.fetch_add(size, std::memory_order_acq_rel);
    failedBundles.fetch_add(1, std::memory_order_acq_rel);
    statuses->set_Item(name, DownloadStatus::Finished);
    RaiseProgress(0);
}

void WebClientDownloader::RaiseProgress(int64_t speed) {
    if (OnProgressChange == nullptr) return;
    OnProgressChange->Invoke(speed, totalCurrentBytes.load(std::memory_order_acquire), totalFinalBytes,
                             failedBundles.load(std::memory_order_acquire));
}

int64_t WebClientDownloader::CalculateDownloadSpeed() {
    rwl->EnterReadLock();
    int64_t speed = 0;
    if (speedSamples.size() >= 2) {
        const auto& oldest = speedSamples.front();
        const auto& newest = speedSamples.back();
        const int64_t seconds = (newest.first - oldest.first) / managed::corlib::TimeSpan::TicksPerSecond;
        if (seconds >= 1) speed = int64_t(double(newest.second - oldest.second) / double(seconds));
    }
    rwl->ExitReadLock();
    return speed;
}

void WebClientDownloader::DownloadProgressChanged(System::Object*, System::Net::DownloadProgressChangedEventArgs* e) {
    auto* info = managed::As<DownloadInfo*>(e->get_UserState());
    if (info == nullptr) return;
    const int64_t received = e->get_BytesReceived();
    const int64_t size = SizeOf(info->name);
    std::lock_guard<std::mutex> lock(sampleMutex);
    const int64_t delta = received - info->downloaded.load(std::memory_order_acquire);
    const int64_t speed = SampleLocked(delta);
    // Every received byte counts but a sized transfer's last, which its completion adds once the file is
    // indexed: bytes done reach the total only when every bundle is usable, and a caller that waits for the
    // total loads them at once.
    const int64_t countable = size > 0 ? std::min(received, size - 1) : received;
    const int64_t before = info->counted.load(std::memory_order_acquire);
    if (countable > before) {
        totalCurrentBytes.fetch_add(countable - before, std::memory_order_acq_rel);
        info->counted.store(countable, std::memory_order_release);
    }
    info->downloaded.store(received, std::memory_order_release);
    RaiseProgress(speed);
}

int64_t WebClientDownloader::AddSpeedSample(int64_t delta) {
    std::lock_guard<std::mutex> lock(sampleMutex);
    return SampleLocked(delta);
}

int64_t WebClientDownloader::SampleLocked(int64_t delta) {
    DLTotalCurrentBytes += delta;
    const int64_t now = managed::corlib::DateTime::Now().Ticks();
    if (speedSamples.empty()) {
        speedSamples.emplace_back(now, DLTotalCurrentBytes);
        return 0;
    }
    if (now - speedSamples.back().first >= managed::corlib::TimeSpan::TicksPerSecond) {
        if (int32_t(speedSamples.size()) >= ResourceManager::MaxSpeedSamples) speedSamples.pop_front();
        speedSamples.emplace_back(now, DLTotalCurrentBytes);
    }
    return CalculateDownloadSpeed();
}

void WebClientDownloader::DownloadFileCompleted(System::Object*, System::ComponentModel::AsyncCompletedEventArgs* e) {
    auto* info = managed::As<DownloadInfo*>(e->get_UserState());
    if (info == nullptr) return;
    bool succeeded = false;
    {
        BulkWriteScope writing(rwl);
        const int64_t size = SizeOf(info->name);  // -1: no size hook, any size will do
        const int64_t downloaded = info->downloaded.load(std::memory_order_acquire);
        // A transfer of other than the expected bytes is thrown away before it replaces anything, so an earlier
        // copy of the bundle in the cache stays usable: fewer is a cut transfer, more is not the enciphered file
        // the record names (it would fail to decipher on every load, indexed as current). A known size of 0
        // keeps the lenient check.
        const bool mismatch = size > 0 && downloaded != size;
        const std::string part = BulkText(info->partPath);
        if (mismatch) {
            std::remove(part.c_str());
            Pinwale::Network::ReleasePartFile(part);
        }
        succeeded =
            !mismatch &&
            CompleteCacheDownload(LocalFileOf(info->name), part, -1, e->get_Error(), e->get_Cancelled()).empty();
        if (succeeded && managed::IsAlive(rmi) && rmi->Filesystem != nullptr)
            rmi->Filesystem->AddEntry(info->name, info->version);
        if (!succeeded) failedBundles.fetch_add(1, std::memory_order_acq_rel);
        // What was held back (the last byte of an indexed file; for a failed bundle, what never came) now counts
        // as done, so that bytes done reach bytes in total.
        const int64_t whole = size >= 0 ? size : downloaded;
        const int64_t counted = info->counted.load(std::memory_order_acquire);
        if (whole > counted) totalCurrentBytes.fetch_add(whole - counted, std::memory_order_acq_rel);
        info->counted.store(std::max(whole, counted), std::memory_order_release);
        RaiseProgress(0);
        statuses->set_Item(info->name, DownloadStatus::Finished);
    }
    // One new transfer per completion. A start that fails here (no version, no address) must not escape the
    // transfer thread: the bundle is counted as failed and the next pending one is tried.
    for (;;) {
        rwl->EnterUpgradeableReadLock();
        System::String* next = nullptr;
        for (auto& entry : *statuses) {
            if (entry.value == DownloadStatus::Pending) {
                next = entry.key;
                break;
            }
        }
        const bool ready = next != nullptr && managed::IsAlive(rmi) && rmi->get_IsReady();
        System::Exception* error = nullptr;
        if (ready) error = managed::CatchManaged([&] { StartDownload(next); });
        // Marked finished before the lock is left, so that no other completion takes the same bundle.
        if (error != nullptr) FailUnstarted(next);
        rwl->ExitUpgradeableReadLock();
        if (!ready || error == nullptr) return;
        MorvaEngine::Debug::LogError(System::String::New(BulkText(error->get_Message())));
    }
}

MORVA_BIND(DownloadInfo) {
    MORVA_FIELD(name);
    MORVA_FIELD(version);
}

MORVA_BIND(DownloadTarget) {
    MORVA_FIELD(url);
    MORVA_FIELD(hasVersion);
    MORVA_FIELD(version);
}

MORVA_BIND(WebClientDownloader) {
    using namespace managed;
    MORVA_FIELD(OnProgressChange);
    MORVA_FIELD(bundles);
    MORVA_FIELD(bundleSizes);
    MORVA_FIELD(statuses);
    MORVA_FIELD(rmi);
    MORVA_FIELD(totalFinalBytes);
    MORVA_METHOD(DownloadBundles);
    MORVA_METHOD(CalculateDownloadSpeed, MethodAttr::Private);
}

}  // namespace Pellings::PluginAssetBundle
