/*
 * Keeps downloaded bundles on disk, one folder per file name and version, along with an in-memory
 * index ordered by last use. Setup opens the shared folder, starts a scan that sends each bundle
 * folder through AddBundleFolder, and then clears leftover temp folders. The index and its byte
 * total are guarded by one mutex, and MakeRoom walks the index from the oldest record when space
 * is needed. Loading a bundle stamps the current time into its "__info" and into its record, which
 * is what later expiry and eviction go by.
 */
#include "Runtime/Bundles/BundleCache.h"

#include <openssl/evp.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Runtime/Bundles/Crc32.h"
#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace {

int64_t RealClock() { return int64_t(time(nullptr)); }
// Atomic because the scan thread reads the clock in AddBundleFolder while another thread may be
// replacing it.
std::atomic<BundleCacheClock> gBundleCacheClock{&RealClock};

const char kCacheFolderName[] = "MorvaCache";
const char kSharedFolderName[] = "Shared";
const char kTempFolderName[] = "Temp";
const char kInfoFileName[] = "__info";
const char kLockFileName[] = "__lock";

// An empty side returns the other unchanged, so joining the root with "" gives the root without a
// trailing slash.
std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

std::string LastComponent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Non-empty lines of a text file; false when it cannot be read.
bool ReadInfoLines(const std::string& path, std::vector<std::string>* lines) {
    std::string text;
    if (!FileExists(path) || !ReadStringFromFile(&text, path)) return false;
    size_t start = 0;
    // When the text ends in a newline, start reaches text.size() and one more round yields an
    // empty line, which is dropped. A last line without a newline is still picked up.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines vanish, so the line indexes used by the callers count non-empty lines only.
        if (!line.empty()) lines->push_back(line);
        start = end + 1;
    }
    return true;
}

// Parses a leading number and ignores what follows, so "12ab" gives 12. Text without a number and
// values outside the range of long long fail, yet *value is written in those cases too.
bool ParseInteger(const std::string& text, long long* value) {
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so an older error would
    // otherwise look like a failed parse.
    errno = 0;
    *value = strtoll(text.c_str(), &end, 10);
    return end != text.c_str() && errno == 0;
}

// Written silently with retries, then kept out of device backups.
size_t WriteSmallFile(const std::string& path, const std::string& text) {
    File file;
    if (!file.Open(path, FileModeWrite, kFileFlagSilent | kFileFlagRetry)) return 0;
    const bool written = file.Write(text.data(), text.size());
    // Closing comes before the result check, so the file is released on both outcomes and is
    // closed before its backup flag is set.
    file.Close();
    if (!written) return 0;
    ExcludeFileFromBackup(path);
    return text.size();
}

uint64_t GetFolderSize(const std::string& path) {
    uint32_t total = 0;
    std::set<std::string> contents;
    GetFolderContents(path, &contents);
    for (const std::string& entry : contents) {
        if (DirectoryExists(entry))
            total += uint32_t(GetFolderSize(entry));
        else
            total += uint32_t(GetFileLength(entry));
    }
    return total;
}

}  // namespace

// ---- naming ------------------------------------------------------------------------------

void SetBundleCacheClock(BundleCacheClock clock) { gBundleCacheClock.store(clock != nullptr ? clock : &RealClock); }
int64_t BundleCacheNow() { return gBundleCacheClock.load()(); }

std::string StripUrlQuery(const std::string& url) {
    const size_t query = url.find('?');
    return query == std::string::npos ? url : url.substr(0, query);
}

std::string Sha1Hex(const void* data, size_t length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    // EVP_Digest hashes in a single call and returns 1 on success; a failure is passed on as an
    // empty string.
    if (EVP_Digest(data, length, digest, &digestLength, EVP_sha1(), nullptr) != 1) return std::string();
    std::string hex;
    for (unsigned int i = 0; i < digestLength; ++i) hex += FormatString("%02x", digest[i]);
    return hex;
}

// "dir/level.bin?x=1" with version 3 hashes "level.bin@3", and with version 0 just "level.bin".
// The result names folders that already exist on disk, so a change to this scheme makes them
// impossible to find.
std::string MakeBundleCacheFolderName(const std::string& url, int version) {
    std::string name = LastComponent(url);
    const size_t query = name.find('?');
    if (query != std::string::npos) name.resize(query);
    if (version != 0) name += FormatString("@%d", version);
    return Sha1Hex(name.data(), name.size());
}

// ---- paths -------------------------------------------------------------------------------

std::string GetBundleCacheRoot() {
    const std::string caches = GetUserCachesPath();
    if (caches.empty()) return std::string();
    return JoinPath(caches, kCacheFolderName);
}

// Without create the returned path need not exist, so callers test it themselves. An empty result
// means that there is no caches folder or that creation failed.
std::string GetBundleCachePath(const std::string& relativePath, bool create) {
    const std::string root = GetBundleCacheRoot();
    if (root.empty()) return std::string();
    const std::string path = JoinPath(root, relativePath);
    if (create && !DirectoryExists(path) && !CreateDirectoryRecursive(path)) return std::string();
    return path;
}

// A new GUID per call keeps simultaneous downloads apart. No "__lock" file is made here: until the
// caller holds one, CleanTempFolders treats the folder as a leftover.
std::string CreateTempDownloadFolder() {
    uint8_t guid[16];
    if (!NewGUID(guid)) return std::string();
    const std::string temp = GetBundleCachePath(kTempFolderName, true);
    if (temp.empty()) return std::string();
    const std::string folder = JoinPath(temp, GUIDToString(guid));
    if (!CreateDirectoryRecursive(folder)) return std::string();
    return folder;
}

void CleanTempFolders() {
    const std::string temp = GetBundleCachePath(kTempFolderName, false);
    if (temp.empty() || !DirectoryExists(temp)) return;
    std::set<std::string> contents;
    GetFolderContents(temp, &contents);
    for (const std::string& entry : contents) {
        // A download in progress holds its "__lock" file locked.
        if (FileExists(JoinPath(entry, kLockFileName)) && IsFileOrFolderInUse(entry)) continue;
        DeleteFileOrDirectory(entry);
    }
}

// ---- "__info" ----------------------------------------------------------------------------

bool ReadBundleInfo(const std::string& folder, int64_t* time, std::vector<std::string>* names) {
    // Counted in non-empty lines, the file holds a negative marker, the last-used time, the number
    // of names and then the names, for example "-1", "1700000000", "2", "a", "b".
    std::vector<std::string> lines;
    if (!ReadInfoLines(JoinPath(folder, kInfoFileName), &lines)) return false;
    long long value = 0;
    // The sign separates a bundle's file from the folder-level "__info", which begins with an
    // expiry date.
    if (lines.empty() || !ParseInteger(lines[0], &value) || value >= 0) return false;
    // The time is stored before the remaining checks, so it can be set even when the result is
    // false. If the line does not parse, *time keeps the caller's value.
    if (lines.size() >= 2 && time != nullptr && ParseInteger(lines[1], &value)) *time = int64_t(int32_t(value));
    if (lines.size() < 3) return false;
    // Callers that pass no vector stop here, so a bad count or a bad name goes unnoticed by them.
    if (names == nullptr) return true;
    long long count = 0;
    if (!ParseInteger(lines[2], &count) || count < 0) return false;
    // The size test comes first so that the subtraction cannot wrap. With 5 lines a count of 2
    // passes and 3 fails; a count of 0 with no line after it fails as well.
    if (lines.size() < 4 || uint64_t(count) > lines.size() - 3) return false;
    // From here on a rejected name leaves the vector partly filled, so its contents count only
    // when the result is true.
    names->clear();
    for (long long i = 0; i < count; ++i) {
        // The names become paths inside the folder: a tampered file cannot lead out of it.
        if (!IsValidStreamFileName(lines[size_t(3 + i)])) return false;
        names->push_back(lines[size_t(3 + i)]);
    }
    return true;
}

// Writes the layout that ReadBundleInfo expects, with -1 as the negative marker. Names are
// separated by newlines alone, so a name must not contain one.
size_t WriteBundleInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time) {
    std::string text = FormatString("%i\n%i\n%i\n", -1, int(int32_t(time)), int(names.size()));
    for (const std::string& name : names) text += name + "\n";
    return WriteSmallFile(JoinPath(folder, kInfoFileName), text);
}

size_t WriteBundleInfoNow(const std::string& folder, const std::vector<std::string>& names) {
    return WriteBundleInfo(folder, names, BundleCacheNow());
}

// ---- folder ------------------------------------------------------------------------------

BundleCacheFolder::BundleCacheFolder() : m_ExpiryDate(INT32_MAX), m_MaximumBytes(INT64_MAX) {
    m_ScanThread.SetName("MorvaBundleCacheScan");
}

BundleCacheFolder::~BundleCacheFolder() {
    // Raised here as a stop request: Scan tests the flag before each entry and leaves its loop.
    m_ScanFinished.store(true, std::memory_order_release);
    // The thread works through a raw pointer to this object, so it must end before the members are
    // destroyed.
    m_ScanThread.WaitForExit(true);
}

// An empty name returns the folder itself. The create flag applies to the folder only; nothing is
// made for name.
std::string BundleCacheFolder::GetPath(const std::string& name, bool create) const {
    const std::string folder = GetBundleCachePath(m_Path, create);
    if (folder.empty() || name.empty()) return folder;
    return JoinPath(folder, name);
}

void BundleCacheFolder::OpenShared(int64_t maximumBytes) {
    // Must be set first, since GetPath and both "__info" methods build their paths from it.
    m_Path = kSharedFolderName;
    if (DirectoryExists(GetPath("", false))) WriteFolderInfo(true);
    m_MaximumBytes = maximumBytes;
    // This default stands when ReadFolderInfo finds no usable file; otherwise the stored date
    // replaces it.
    m_ExpiryDate = BundleCacheNow() + m_ExpirationPeriod;
    ReadFolderInfo();
    {
        Mutex::AutoLock lock(m_Mutex);
        // The scan adds every folder afresh, so records left from before would be counted twice.
        m_Records.clear();
        m_UsedBytes = 0;
    }
    // Must be lowered before the thread starts, because Scan takes a raised flag as a request to
    // stop.
    m_ScanFinished.store(false, std::memory_order_release);
    // If no thread can be started, the scan runs on the calling thread and this method returns
    // only when it is done.
    if (!m_ScanThread.Run(&BundleCacheFolder::ScanThreadEntry, this)) Scan();
}

void BundleCacheFolder::WaitForScan() { m_ScanThread.WaitForExit(false); }

void* BundleCacheFolder::ScanThreadEntry(void* userData) {
    static_cast<BundleCacheFolder*>(userData)->Scan();
    return nullptr;
}

// The mutex is not held while folder sizes are measured, only while a record is inserted, so other
// calls can get through during a long scan.
void BundleCacheFolder::Scan() {
    std::set<std::string> contents;
    const std::string folder = GetPath("", false);
    if (!folder.empty()) GetFolderContents(folder, &contents);
    for (const std::string& entry : contents) {
        if (m_ScanFinished.load(std::memory_order_acquire) || m_ScanThread.IsQuitSignaled()) break;
        // Plain files such as the folder's own "__info" lie beside the bundle folders and are
        // skipped.
        if (DirectoryExists(entry)) AddBundleFolder(entry, GetFolderSize(entry));
    }
    // WriteFolderInfo reads the index without locking, so the lock is taken here. The flag is
    // raised last: whoever sees it finds the index filled, unless the scan was stopped early.
    Mutex::AutoLock lock(m_Mutex);
    WriteFolderInfo(false);
    m_ScanFinished.store(true, std::memory_order_release);
}

// Indexes a folder, or deletes it if it has expired. The folder must not have a record yet, or its
// size is counted twice; ForgetBundleFolder removes the old record first.
void BundleCacheFolder::AddBundleFolder(const std::string& folder, uint64_t sizeBytes) {
    int64_t time = 0;
    // A failed read may still have set the time, so it is reset. Time 0 never expires, but it
    // sorts before every real date and so comes up early for eviction.
    if (!ReadBundleInfo(folder, &time, nullptr)) time = 0;
    // With a period of 12960000 seconds and a clock at 1700000000, times before 1687040000 are
    // expired; that exact second is still kept.
    if (time > 0 && time < BundleCacheNow() - m_ExpirationPeriod) {
        DeleteFileOrDirectory(folder);
        return;
    }
    CachedBundleRecord record;
    record.folderPath = folder;
    record.sizeBytes = sizeBytes;
    record.lastUsed = time;
    const std::string last = LastComponent(folder);
    const size_t at = last.find_last_of('@');
    record.version = at == std::string::npos ? 0 : int32_t(atoi(last.c_str() + at + 1));
    Mutex::AutoLock lock(m_Mutex);
    m_UsedBytes += int64_t(sizeBytes);
    m_Records.insert(record);
}

// Subtracts the size stored in the record rather than the present size on disk, which keeps the
// total equal to the sum of the records. An unknown folder changes nothing, and the disk is not
// touched.
void BundleCacheFolder::ForgetBundleFolder(const std::string& folder) {
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Records.begin(); it != m_Records.end(); ++it) {
        if (it->folderPath != folder) continue;
        m_UsedBytes -= int64_t(it->sizeBytes);
        m_Records.erase(it);
        return;
    }
}

void BundleCacheFolder::Touch(const std::string& folder, int64_t time) {
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Records.begin(); it != m_Records.end(); ++it) {
        if (it->folderPath != folder) continue;
        // Elements of a set cannot be modified in place, and lastUsed decides their order, so the
        // record is copied, erased and inserted again. The byte total stays the same.
        CachedBundleRecord record = *it;
        m_Records.erase(it);
        record.lastUsed = time;
        m_Records.insert(record);
        return;
    }
}

// Evicts by oldest use until the requested bytes are free. With a maximum of 100, 90 used and 30
// requested, oldest records of 15 and 10 bring the use to 75 and then 65, where 35 are free and
// the loop ends.
bool BundleCacheFolder::MakeRoom(int64_t bytes) {
    Mutex::AutoLock lock(m_Mutex);
    if (m_MaximumBytes - m_UsedBytes >= bytes) return true;
    for (auto it = m_Records.begin(); it != m_Records.end();) {
        // A folder that has already vanished from disk still counts in the total, so dropping its
        // record frees its share.
        const bool gone = !DirectoryExists(it->folderPath);
        if (gone || (!IsFileOrFolderInUse(it->folderPath) && DeleteFileOrDirectory(it->folderPath))) {
            m_UsedBytes -= int64_t(it->sizeBytes);
            it = m_Records.erase(it);
            if (m_MaximumBytes - m_UsedBytes >= bytes) return true;
        } else {
            // A folder in use or one that cannot be deleted keeps its record and its bytes, and
            // the next newer one is tried.
            ++it;
        }
    }
    return m_MaximumBytes - m_UsedBytes >= bytes;
}

// Reads the index without taking the mutex: the caller must hold it, as Scan does, or run before
// the scan thread exists, as OpenShared does on a new object.
void BundleCacheFolder::WriteFolderInfo(bool renew) {
    const std::string folder = GetPath("", false);
    if (folder.empty() || !DirectoryExists(folder)) return;
    if (renew) m_ExpiryDate = BundleCacheNow() + m_ExpirationPeriod;
    // The index is sorted by lastUsed, so its first record is the least recently used one. At
    // opening the index is still empty and 0 is written; the scan writes the real value at its
    // end.
    const unsigned long long oldest = m_Records.empty() ? 0ull : (unsigned long long)m_Records.begin()->lastUsed;
    WriteSmallFile(JoinPath(folder, kInfoFileName),
                   FormatString("%llu\n%d\n%llu\n", (unsigned long long)m_ExpiryDate, 1, oldest));
}

// A failure leaves m_ExpiryDate as it was. The second line must be positive, which the 1 from
// WriteFolderInfo satisfies, while the third only has to be present.
bool BundleCacheFolder::ReadFolderInfo() {
    std::vector<std::string> lines;
    if (!ReadInfoLines(GetPath(kInfoFileName, false), &lines) || lines.size() < 3) return false;
    long long expiry = 0, marker = 0;
    if (!ParseInteger(lines[0], &expiry) || !ParseInteger(lines[1], &marker) || marker <= 0) return false;
    m_ExpiryDate = int64_t(int32_t(expiry));
    return true;
}

int64_t BundleCacheFolder::GetUsedBytes() {
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

// Returns a copy in order of last use, so the caller can walk it without holding the mutex.
std::vector<CachedBundleRecord> BundleCacheFolder::GetRecords() {
    Mutex::AutoLock lock(m_Mutex);
    return std::vector<CachedBundleRecord>(m_Records.begin(), m_Records.end());
}

// ---- registry ----------------------------------------------------------------------------

void BundleCacheRegistry::Setup() {
    // Lowered first and raised last, so a thread that sees true also sees the new folder object.
    // Ready does not mean that the scan has finished.
    m_IsReady.store(false, std::memory_order_release);
    // Destroying the old object first joins its scan thread, so two scans never work on the same
    // directory at once.
    m_Folder.reset();
    m_Folder.reset(new BundleCacheFolder());
    m_Folder->OpenShared(INT64_MAX);
    CleanTempFolders();
    m_IsReady.store(true, std::memory_order_release);
}

BundleCacheRegistry& GetBundleCacheRegistry() {
    // The language runs this initializer once even when several threads arrive together. The
    // object is never deleted, so it remains usable while other statics are destroyed at exit.
    static BundleCacheRegistry* registry = [] {
        BundleCacheRegistry* created = new BundleCacheRegistry();
        created->Setup();
        return created;
    }();
    return *registry;
}

bool IsVersionCached(const std::string& url, int version) {
    BundleCacheFolder* folder = GetBundleCacheRegistry().GetFolder();
    if (folder == nullptr) return false;  // no cache folder could be set up: nothing is cached
    const std::string path = folder->GetPath(MakeBundleCacheFolderName(url, version), false);
    if (path.empty() || !DirectoryExists(path)) return false;
    std::vector<std::string> names;
    // Asking for the names makes ReadBundleInfo check the count and each name; whether the listed
    // files exist is not tested.
    return ReadBundleInfo(path, nullptr, &names);
}

// The error pointer must be valid, whereas names and nameClash may be null. The names are handed
// out only on success.
bool LoadCachedBundleFiles(const std::string& url, int version, uint32_t crc, std::vector<std::string>* names,
                           std::string* error, bool* nameClash) {
    if (nameClash != nullptr) *nameClash = false;
    BundleCacheFolder* cache = GetBundleCacheRegistry().GetFolder();
    const std::string folder = cache->GetPath(MakeBundleCacheFolderName(url, version), false);
    if (folder.empty() || !DirectoryExists(folder)) {
        *error = "Cannot find cache folder for " + StripUrlQuery(url);
        return false;
    }
    std::vector<std::string> listed;
    if (!ReadBundleInfo(folder, nullptr, &listed)) {
        *error = "Could not read __info file.";
        return false;
    }
    const int64_t now = BundleCacheNow();
    // The file is stamped as well as the record: a scan that has yet to read this folder takes the
    // new time from the file, while Touch does nothing until a record exists.
    WriteBundleInfo(folder, listed, now);
    cache->Touch(folder, now);

    // A crc of 0 skips the check. Otherwise one running checksum spans the listed files, so their
    // order in "__info" affects the result.
    if (crc != 0) {
        uint32_t computed = Crc32Begin();
        std::vector<uint8_t> buffer(65536);
        for (const std::string& name : listed) {
            File file;
            if (!file.Open(JoinPath(folder, name), FileModeRead, kFileFlagSilent)) continue;
            for (;;) {
                const size_t got = file.Read(buffer.data(), buffer.size());
                if (got == 0) break;
                computed = Crc32Update(computed, buffer.data(), got);
            }
            file.Close();
        }
        computed = Crc32End(computed);
        if (computed != crc) {
            // Once the folder is gone, IsVersionCached answers false for this bundle.
            DeleteFileOrDirectory(folder);
            *error = FormatString(
                "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load cached AssetBundle", crc,
                computed);
            return false;
        }
    }

    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) {
        *error = "Cannot load cached AssetBundle.";
        return false;
    }
    // One lock spans the clash tests and the registrations, so another thread using it cannot add
    // a stream of the same name in between. Every return inside has to unlock first.
    manager->Lock();
    for (const std::string& name : listed) {
        // Streams are registered by bare file name, not by path, so equally named files from two
        // bundles collide.
        if (manager->IsLoadedStreamPath(name) || manager->IsStreamOpen(name)) {
            manager->Unlock();
            *error =
                "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.";
            if (nameClash != nullptr) *nameClash = true;
            return false;
        }
        if (!manager->LoadStreamFromDiskPath(name, JoinPath(folder, name))) {
            manager->Unlock();
            *error = "Cannot load cached AssetBundle.";
            return false;
        }
    }
    manager->Unlock();
    if (names != nullptr) *names = listed;
    return true;
}
