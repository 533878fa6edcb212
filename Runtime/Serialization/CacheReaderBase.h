#pragma once
// Block caches that the cached reader and writer look at one block at a time: over a file, over an
// array of memory blocks, and over a growable byte buffer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CacheReaderBase {
  public:
    virtual ~CacheReaderBase() = default;
    // Copies bytes straight into the destination; the base copies block by block.
    virtual void DirectRead(void* destination, size_t position, size_t size);
    // Makes block `block` available until unlocked; start and end are null when there is no such block.
    virtual void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // Reports and gives null unless the whole data is contiguous in memory.
    virtual const uint8_t* GetAddressOfMemory();
};

// A file, read in whole blocks, with at most maxBlocks unlocked blocks kept in memory.
class FileCacherRead : public CacheReaderBase {
  public:
    FileCacherRead(const char* path, size_t blockSize, size_t maxBlocks);
    ~FileCacherRead() override;
    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return m_Path.c_str(); }
    size_t GetFileLength() const override { return m_FileLength; }

    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(size_t block) const { return m_Blocks.count(block) != 0; }

  private:
    struct Block {
        uint8_t* data;
        int lockCount;
        uint64_t stamp;
    };
    void DropOldestUnlockedBlock();

    std::map<size_t, Block> m_Blocks;
    size_t m_BlockSize;
    size_t m_MaxBlocks;
    size_t m_FileLength;
    uint64_t m_UseCounter;
    std::string m_Path;
    int m_File;
};

// An array of memory blocks of one size (not owned).
class MemoryCacherReadBlocks : public CacheReaderBase {
  public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t blockSize);
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    const uint8_t* GetAddressOfMemory() override { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }

  private:
    uint8_t** m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};

// A byte buffer (not owned), in 256-byte blocks.
class MemoryCacheReader : public CacheReaderBase {
  public:
    static constexpr size_t kBlockSize = 256;
    explicit MemoryCacheReader(const std::vector<uint8_t>& buffer);
    MemoryCacheReader(const uint8_t* data, size_t size);
    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Size; }
    const uint8_t* GetAddressOfMemory() override { return m_Data; }

  private:
    const uint8_t* m_Data;
    size_t m_Size;
    int m_LockCount;
};
