#pragma once
// The bundle download cache: "MorvaCache" under the application's caches folder, with "Shared"
// (one folder per cached bundle, named by the SHA-1 of its URL's last path component and
// version, holding the contained files and an "__info" file) and "Temp" (download folders,
// each kept alive by an open "__lock" file).

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

// Seconds since 1970. Tests replace the clock to place expiry exactly.
typedef int64_t (*BundleCacheClock)();
void SetBundleCacheClock(BundleCacheClock clock);  // null restores the real clock
int64_t BundleCacheNow();

// The URL without its query string, for log lines (queries may carry tokens).
std::string StripUrlQuery(const std::string& url);
// 40 lower-case hex digits of the SHA-1 of the bytes.
std::string Sha1Hex(const void* data, size_t length);
// SHA-1 of the URL's last path component cut at "?", with "@version" when version is not 0.
std::string MakeBundleCacheFolderName(const std::string& url, int version);

// R: the caches folder joined with "MorvaCache" ("" when the platform gives no caches folder).
std::string GetBundleCacheRoot();
// R joined with the relative path; with create the folders are made and "" returned on failure.
std::string GetBundleCachePath(const std::string& relativePath, bool create);
// A new R/Temp/<uuid> folder; "" on failure.
std::string CreateTempDownloadFolder();
// Deletes every download folder that is not locked by a download in progress.
void CleanTempFolders();

// "__info" of a bundle folder. True when the file reads: line 1 negative, line 3 present and,
// when names are wanted, all listed names present.
bool ReadBundleInfo(const std::string& folder, int64_t* time, std::vector<std::string>* names);
// Bytes written, 0 on failure.
size_t WriteBundleInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time);
size_t WriteBundleInfoNow(const std::string& folder, const std::vector<std::string>& names);

struct CachedBundleRecord {
    std::string folderPath;
    uint64_t sizeBytes = 0;
    int32_t version = 0;
    int64_t lastUsed = 0;
    bool operator<(const CachedBundleRecord& other) const { return lastUsed < other.lastUsed; }
};

class BundleCacheFolder {
  public:
    static constexpr int32_t kExpirationPeriod = 12960000;  // 150 days

    BundleCacheFolder();
    // Ends the scan early and joins it.
    ~BundleCacheFolder();
    BundleCacheFolder(const BundleCacheFolder&) = delete;
    BundleCacheFolder& operator=(const BundleCacheFolder&) = delete;

    // Opens "Shared": renews its "__info", reads the expiry date and starts the scan thread.
    void OpenShared(int64_t maximumBytes);
    // Blocks until the scan thread has counted every folder (tests, shutdown).
    void WaitForScan();
    bool IsScanFinished() const { return m_ScanFinished.load(std::memory_order_acquire); }

    std::string GetPath(const std::string& name, bool create) const;
    void AddBundleFolder(const std::string& folder, uint64_t sizeBytes);
    // Drops the record of a folder that is about to be counted again (a replaced bundle).
    void ForgetBundleFolder(const std::string& folder);
    void Touch(const std::string& folder, int64_t time);
    bool MakeRoom(int64_t bytes);
    void WriteFolderInfo(bool renew);
    bool ReadFolderInfo();

    int64_t GetUsedBytes();
    int64_t GetMaximumBytes() const { return m_MaximumBytes; }
    void SetMaximumBytes(int64_t bytes) { m_MaximumBytes = bytes; }
    int64_t GetExpiryDate() const { return m_ExpiryDate; }
    std::vector<CachedBundleRecord> GetRecords();

  private:
    static void* ScanThreadEntry(void* userData);
    void Scan();

    std::string m_Path;
    int64_t m_ExpiryDate;
    int64_t m_UsedBytes = 0;
    int64_t m_MaximumBytes;
    int32_t m_ExpirationPeriod = kExpirationPeriod;
    Thread m_ScanThread;
    Mutex m_Mutex;
    std::atomic<bool> m_ScanFinished{false};
    std::multiset<CachedBundleRecord> m_Records;
};

class BundleCacheRegistry {
  public:
    BundleCacheRegistry() = default;
    // Replaces the folder object, opens "Shared", cleans download folders, then is ready.
    void Setup();
    BundleCacheFolder* GetFolder() { return m_Folder.get(); }
    bool IsReady() const { return m_IsReady.load(std::memory_order_acquire); }

  private:
    std::unique_ptr<BundleCacheFolder> m_Folder;
    std::atomic<bool> m_IsReady{false};
};

// Created and set up on first use.
BundleCacheRegistry& GetBundleCacheRegistry();

bool IsVersionCached(const std::string& url, int version);

// Registers the files of a cached bundle with the persistent manager. nameClash is set when a
// listed file is already loaded from another bundle.
bool LoadCachedBundleFiles(const std::string& url, int version, uint32_t crc, std::vector<std::string>* names,
                           std::string* error, bool* nameClash);
