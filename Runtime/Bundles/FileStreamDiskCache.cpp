#include "Runtime/Bundles/FileStreamDiskCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

const char kCantReadDirectory[] = "Invalid Morva Web File (Can't read Directory).";

std::string JoinPath(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

}  // namespace

// ---- download folder ---------------------------------------------------------------------

BundleCacheDownload::BundleCacheDownload(const std::string& cacheKey, int cacheVersion)
    : m_CacheKey(cacheKey), m_CacheVersion(cacheVersion) {
    GetBundleCacheRegistry();
    m_DownloadFolder = CreateTempDownloadFolder();
    if (m_DownloadFolder.empty()) return;
    // Held locked until the commit, so no start-up cleaning removes a download in progress.
    m_LockDescriptor =
        open(JoinPath(m_DownloadFolder, "__lock").c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (m_LockDescriptor >= 0 && flock(m_LockDescriptor, LOCK_EX | LOCK_NB) != 0) {
        close(m_LockDescriptor);
        m_LockDescriptor = -1;
    }
}

BundleCacheDownload::~BundleCacheDownload() {
    CloseOutput();
    if (m_LockDescriptor >= 0) close(m_LockDescriptor);
    if (!m_DownloadFolder.empty() && DirectoryExists(m_DownloadFolder)) DeleteFileOrDirectory(m_DownloadFolder);
}

void BundleCacheDownload::CloseOutput() {
    if (m_OutputFile.IsOpen()) m_OutputFile.Close();
    m_OpenFileName.clear();
}

bool BundleCacheDownload::SpaceAvailable(uint64_t bytes) {
    BundleCacheFolder* folder = GetBundleCacheRegistry().GetFolder();
    if (folder->GetMaximumBytes() - folder->GetUsedBytes() >= int64_t(bytes)) return true;
    return folder->MakeRoom(int64_t(bytes));
}

bool BundleCacheDownload::WritePiece(const std::vector<StreamFileEntry>& entries, uint64_t position,
                                     const uint8_t* data, size_t length, std::string* failure) {
    bool ok = true;
    // Ranges are ascending and disjoint (checked with the directory), so at most one repeat
    // is ever needed; the bound only guards against a broken invariant.
    for (int pass = 0; pass < 2; ++pass) {
        bool repeat = false;
        for (const StreamFileEntry& entry : entries) {
            if (!(position + length >= entry.startOffset && position < entry.endOffset) &&
                !(entry.startOffset == entry.endOffset && entry.startOffset == position + length))
                continue;
            if (entry.name != m_OpenFileName) {
                if (!m_OpenFileName.empty()) {
                    repeat = true;
                    continue;
                }
                if (!m_OutputFile.Open(JoinPath(m_DownloadFolder, entry.name), FileModeWrite, kFileFlagSilent)) {
                    *failure = "Couldn't write to cache file!";
                    ok = false;
                    continue;
                }
                m_OpenFileName = entry.name;
            }
            const uint64_t fileSize = entry.endOffset - entry.startOffset;
            const uint64_t offsetInFile = position > entry.startOffset ? position - entry.startOffset : 0;
            const uint64_t offsetInPiece = entry.startOffset > position ? entry.startOffset - position : 0;
            const uint64_t count = std::min<uint64_t>(length - offsetInPiece, fileSize - offsetInFile);
            if (count > 0 && !m_OutputFile.WriteAt(int64_t(offsetInFile), data + offsetInPiece, size_t(count))) {
                *failure = "Couldn't write to cache file!";
                ok = false;
            }
            m_BytesWritten += int64_t(count);
            if (offsetInFile + count == fileSize) CloseOutput();
        }
        if (!repeat) break;
    }
    return ok;
}

bool BundleCacheDownload::Commit(const std::vector<StreamFileEntry>& entries, std::string* failure) {
    CloseOutput();
    BundleCacheFolder* cache = GetBundleCacheRegistry().GetFolder();
    if (cache->GetPath("", true).empty()) {
        *failure = "Couldn't move cache data into place.";
        return false;
    }
    std::vector<std::string> names;
    for (const StreamFileEntry& entry : entries) names.push_back(entry.name);
    const size_t infoBytes = WriteBundleInfoNow(m_DownloadFolder, names);
    if (infoBytes == 0) {
        *failure = "Couldn't write cache header file.";
        return false;
    }
    m_BytesWritten += int64_t(infoBytes);

    const std::string destination = cache->GetPath(MakeBundleCacheFolderName(m_CacheKey, m_CacheVersion), false);
    // The good copy is set aside, not deleted, until the new one is in place.
    std::string setAside;
    if (DirectoryExists(destination)) {
        setAside = m_DownloadFolder + "-replaced";
        if (!MoveFileOrDirectory(destination, setAside)) {
            *failure = "Couldn't remove existing cached file.";
            return false;
        }
    }
    if (m_LockDescriptor >= 0) {
        close(m_LockDescriptor);
        m_LockDescriptor = -1;
    }
    DeleteFileOrDirectory(JoinPath(m_DownloadFolder, "__lock"));
    if (!MoveFileOrDirectory(m_DownloadFolder, destination)) {
        if (!setAside.empty()) MoveFileOrDirectory(setAside, destination);
        *failure = "Couldn't move cache data into place.";
        return false;
    }
    if (!setAside.empty()) DeleteFileOrDirectory(setAside);
    m_DownloadFolder.clear();
    for (const std::string& name : names) ExcludeFileFromBackup(JoinPath(destination, name));
    PrintToConsole("%s cached to %s\n", StripUrlQuery(m_CacheKey).c_str(), destination.c_str());
    cache->ForgetBundleFolder(destination);
    cache->AddBundleFolder(destination, uint64_t(m_BytesWritten));
    return true;
}

// ---- compressed --------------------------------------------------------------------------

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& cacheKey, int cacheVersion)
    : m_Download(cacheKey, cacheVersion) {}

CompressedFileStreamDiskCache::~CompressedFileStreamDiskCache() = default;

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end) {
    StreamFileEntry entry;
    entry.name = name;
    entry.startOffset = start;
    entry.endOffset = end;
    m_Entries.push_back(std::move(entry));
}

void CompressedFileStreamDiskCache::WriteDecompressed(size_t count) {
    const uint64_t position = GetProcessedSize();
    if (position == 0) {
        if (!m_Download.IsValid()) {
            SetError("Couldn't write to cache file!");
            return;
        }
        if (!m_Download.SpaceAvailable(GetExpectedSize())) {
            SetError("Not enough space in cache to write file.");
            return;
        }
        std::string failure;
        if (!ReadDirectory(m_Window, count, &failure)) {
            SetError(failure.empty() ? kCantReadDirectory : failure);
            return;
        }
    }
    if (position + count > m_UncompressedSize) count = size_t(m_UncompressedSize - position);
    std::string failure;
    if (!m_Download.WritePiece(m_Entries, position, m_Window, count, &failure)) SetError(failure);
}

void CompressedFileStreamDiskCache::Finish() {
    if (HasError()) return;
    std::string failure;
    if (!m_Download.Commit(m_Entries, &failure)) SetError(failure);
    ReleaseDecoder();
}

// An interrupted download leaves any older cached copy of the pair in place.
void CompressedFileStreamDiskCache::Abort() { ReleaseDecoder(); }

// ---- uncompressed ------------------------------------------------------------------------

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& cacheKey, int cacheVersion)
    : m_Download(cacheKey, cacheVersion) {}

UncompressedFileStreamDiskCache::~UncompressedFileStreamDiskCache() = default;

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end) {
    StreamFileEntry entry;
    entry.name = name;
    entry.startOffset = start;
    entry.endOffset = end;
    m_Entries.push_back(std::move(entry));
}

void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t length) {
    if (HasError()) return;
    while (length > 0) {
        const size_t part = std::min(length, kLzmaWindowSize);
        const uint64_t position = m_Processed.load(std::memory_order_relaxed);
        if (position + part > m_ExpectedSize) {
            m_Processed.store(position + part, std::memory_order_release);
            ErrorString(
                FormatString("Processing more than expected, %d < %d", int(position + part), int(m_ExpectedSize)));
            return;
        }
        if (!m_SpaceReserved) {
            if (!m_Download.IsValid()) {
                SetError("Couldn't write to cache file!");
                return;
            }
            std::string failure;
            if (!ReadDirectory(data, part, &failure)) {
                SetError(failure.empty() ? kCantReadDirectory : failure);
                return;
            }
            if (!m_Download.SpaceAvailable(m_ExpectedSize)) {
                SetError("Not enough space in cache to write file.");
                return;
            }
            m_SpaceReserved = true;
        }
        std::string failure;
        if (!m_Download.WritePiece(m_Entries, position, data, part, &failure)) SetError(failure);
        m_Processed.store(position + part, std::memory_order_release);
        if (HasError()) return;
        data += part;
        length -= part;
    }
}

void UncompressedFileStreamDiskCache::Finish() {
    if (HasError()) return;
    std::string failure;
    if (!m_Download.Commit(m_Entries, &failure)) SetError(failure);
}
