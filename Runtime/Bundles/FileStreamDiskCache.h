#pragma once
// Decoders that write a cached download's contained files straight into a private download
// folder of the bundle cache, and move that folder into place when the stream completes.

#include <string>

#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Core/Utilities/File.h"

// The download folder, its held "__lock" file and the contained file being written.
class BundleCacheDownload {
  public:
    BundleCacheDownload(const std::string& cacheKey, int cacheVersion);
    // Without a commit the download folder is deleted with everything in it.
    ~BundleCacheDownload();

    bool IsValid() const { return !m_DownloadFolder.empty() && m_LockDescriptor >= 0; }
    // Writes the overlap of the decoded piece at position with each entry; false with the text
    // in *failure when a file cannot be written.
    bool WritePiece(const std::vector<StreamFileEntry>& entries, uint64_t position, const uint8_t* data, size_t length,
                    std::string* failure);
    // Moves the folder into place; the older copy is replaced only once the new one is there.
    bool Commit(const std::vector<StreamFileEntry>& entries, std::string* failure);
    bool SpaceAvailable(uint64_t bytes);

  private:
    void CloseOutput();

    std::string m_CacheKey;
    int m_CacheVersion;
    std::string m_DownloadFolder;
    int m_LockDescriptor = -1;
    File m_OutputFile;
    std::string m_OpenFileName;
    int64_t m_BytesWritten = 0;
};

class CompressedFileStreamDiskCache : public CompressedFileStream {
  public:
    CompressedFileStreamDiskCache(const std::string& cacheKey, int cacheVersion);
    ~CompressedFileStreamDiskCache() override;

    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Finish() override;
    void Abort() override;
    int GetStorageKind() const override { return kStreamCompressedDiskCache; }

  protected:
    void WriteDecompressed(size_t count) override;

  private:
    BundleCacheDownload m_Download;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream {
  public:
    UncompressedFileStreamDiskCache(const std::string& cacheKey, int cacheVersion);
    ~UncompressedFileStreamDiskCache() override;

    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Finish() override;
    void Abort() override {}
    void Feed(const uint8_t* data, size_t length) override;
    int GetStorageKind() const override { return kStreamUncompressedDiskCache; }

  private:
    BundleCacheDownload m_Download;
    bool m_SpaceReserved = false;
};
