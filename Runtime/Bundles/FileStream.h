#pragma once
// Decoders of a bundle stream's payload. The stream's worker thread feeds them consecutive
// payload pieces; the main thread asks for progress and re-reads the directory meanwhile.
// Memory decoders keep decoded bytes in fixed 102400-byte blocks so files are read in place.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"

enum StreamStorageKind {
    kStreamCompressedMemory = 0,
    kStreamCompressedDiskCache = 1,
    kStreamUncompressedMemory = 2,
    kStreamUncompressedDiskCache = 3,
};

inline bool IsDiskCacheStorage(int kind) {
    return kind == kStreamCompressedDiskCache || kind == kStreamUncompressedDiskCache;
}

constexpr size_t kStreamBlockSize = 102400;
constexpr size_t kLzmaWindowSize = 262144;
// Decoded data beyond this is refused before anything is allocated for it.
constexpr uint64_t kMaxStreamDecodedSize = uint64_t(1) << 30;

struct StreamFileEntry {
    std::string name;
    uint64_t endOffset = 0;
    uint8_t** blocks = nullptr;  // the decoder's block table; null for disk-cache decoders
    uint64_t startOffset = 0;
};

// True for a contained-file name that may become a file in a cache folder: no separators, no
// "." or "..", no control characters and none of the cache's own file names.
bool IsValidStreamFileName(const std::string& name);

class StreamBlockTable;

class FileStream {
  public:
    FileStream();
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    virtual void AddFile(const std::string& name, uint64_t start, uint64_t end) = 0;
    virtual void Finish() = 0;
    virtual void Abort() = 0;
    virtual void Feed(const uint8_t* data, size_t length) = 0;
    virtual int GetStorageKind() const = 0;
    virtual uint64_t GetExpectedSize() const = 0;
    virtual uint64_t GetProcessedSize() const = 0;
    // Directory re-read from decoded data held in memory (memory decoders only).
    virtual bool ReadDirectoryFromFirstBlock(bool forgetError) {
        (void)forgetError;
        return true;
    }

    // Reads the directory from a decoded byte range and adds its entries. On failure the text
    // goes to *failure (entries read before stay).
    bool ReadDirectory(const uint8_t* data, size_t length, std::string* failure);
    // Verifies the expected CRC over the in-memory files; false with the text in the error.
    bool CheckCrc();

    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    // Written and read on the worker thread; others read it once the worker has ended.
    const std::string& GetError() const { return m_Error; }
    bool HasError() const { return !m_Error.empty(); }

    // Entries are stable once the worker has ended; before that, read them under the lock.
    const std::vector<StreamFileEntry>& GetEntries() const { return m_Entries; }
    Mutex& GetEntriesMutex() { return m_Mutex; }

  protected:
    void SetError(const std::string& text) {
        if (m_Error.empty()) m_Error = text;
    }
    // The memory decoders' AddFile and ReadDirectoryFromFirstBlock over their block table.
    void AddFileInBlocks(const StreamBlockTable& blocks, const std::string& name, uint64_t start, uint64_t end);
    bool ReadDirectoryFromFirstBlockOf(const StreamBlockTable& blocks, bool forgetError);

    std::vector<StreamFileEntry> m_Entries;
    Mutex m_Mutex;
    std::string m_Error;
    uint32_t m_ExpectedCrc = 0;
};

// Fixed 102400-byte blocks, allocated as the write position reaches them.
class StreamBlockTable {
  public:
    StreamBlockTable() = default;
    ~StreamBlockTable() { Free(); }
    StreamBlockTable(const StreamBlockTable&) = delete;
    StreamBlockTable& operator=(const StreamBlockTable&) = delete;

    // Worker thread: the table of size / 102400 + 1 entries.
    bool Allocate(uint64_t size);
    // Worker thread: copies bytes to [position, position + length); false when a block is missing.
    bool Write(uint64_t position, const uint8_t* data, size_t length);
    void Free();
    // Published with release after allocation: readers on other threads see null or a full table.
    uint8_t** GetTable() const { return m_Table.load(std::memory_order_acquire); }
    size_t GetBlockCount() const { return m_BlockCount; }

  private:
    std::atomic<uint8_t**> m_Table{nullptr};
    size_t m_BlockCount = 0;
};

// Process-wide LZMA allocator: one cached 8 MiB dictionary block reused across streams.
// Frees the cached block when no stream uses it (clean-up at exit).
void FreeSharedLzmaBlock();

class CompressedFileStream : public FileStream {
  public:
    CompressedFileStream();
    ~CompressedFileStream() override;

    void Finish() override { ReleaseDecoder(); }
    void Abort() override { ReleaseDecoder(); }
    void Feed(const uint8_t* data, size_t length) override;
    uint64_t GetExpectedSize() const override { return m_UncompressedSize; }
    uint64_t GetProcessedSize() const override { return m_Produced.load(std::memory_order_acquire); }

    bool IsDecoderReady() const { return m_DecoderReady; }

  protected:
    // Hands on count decoded bytes in m_Window; GetProcessedSize is still the old write position.
    virtual void WriteDecompressed(size_t count) = 0;
    void ReleaseDecoder();

    uint8_t* m_Window = nullptr;
    uint64_t m_UncompressedSize = 0;

  private:
    bool ReadLzmaHeader(const uint8_t* data, size_t length, size_t* consumed);
    void Decode(const uint8_t* input, size_t length);

    bool m_DecoderReady = false;
    void* m_LzmaState = nullptr;  // CLzmaDec, kept out of the header
    std::atomic<uint64_t> m_Produced{0};
};

class CompressedFileStreamMemory : public CompressedFileStream {
  public:
    CompressedFileStreamMemory() = default;
    ~CompressedFileStreamMemory() override = default;

    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Finish() override;
    int GetStorageKind() const override { return kStreamCompressedMemory; }
    bool ReadDirectoryFromFirstBlock(bool forgetError) override;
    uint8_t** GetBlocks() const { return m_Blocks.GetTable(); }

  protected:
    void WriteDecompressed(size_t count) override;

  private:
    StreamBlockTable m_Blocks;
};

class UncompressedFileStream : public FileStream {
  public:
    UncompressedFileStream() = default;
    ~UncompressedFileStream() override = default;

    void SetExpectedSize(uint64_t size) { m_ExpectedSize = size; }
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Finish() override;
    void Abort() override {}
    void Feed(const uint8_t* data, size_t length) override;
    int GetStorageKind() const override { return kStreamUncompressedMemory; }
    uint64_t GetExpectedSize() const override { return m_ExpectedSize; }
    uint64_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }
    bool ReadDirectoryFromFirstBlock(bool forgetError) override;
    uint8_t** GetBlocks() const { return m_Blocks.GetTable(); }

  protected:
    uint64_t m_ExpectedSize = 0;
    std::atomic<uint64_t> m_Processed{0};

  private:
    StreamBlockTable m_Blocks;
};
