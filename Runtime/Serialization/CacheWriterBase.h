#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CacheWriterBase {
  public:
    virtual ~CacheWriterBase() = default;
    // Fixes the written size.
    virtual bool CompleteWriting(size_t size) = 0;
    virtual int GetUnusedQuery() { return 0; }
    virtual void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual uint8_t* GetAddressOfMemory();
};

// Fills a byte buffer (not owned) in 256-byte blocks; locking block i makes it 256 (i + 1) long.
class MemoryCacheWriter : public CacheWriterBase {
  public:
    static constexpr size_t kBlockSize = 256;
    explicit MemoryCacheWriter(std::vector<uint8_t>& buffer) : m_Buffer(buffer), m_LockCount(0) {}
    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Buffer.size(); }

  private:
    std::vector<uint8_t>& m_Buffer;
    int m_LockCount;
};

// A list of 256-byte memory blocks (object cloning); the blocks are owned and freed with the writer.
class BlockMemoryCacheWriter : public CacheWriterBase {
  public:
    static constexpr size_t kBlockSize = 256;
    BlockMemoryCacheWriter() : m_Size(0) {}
    ~BlockMemoryCacheWriter() override;
    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Size; }
    // The block table, for a MemoryCacherReadBlocks over the written data.
    uint8_t** GetBlocks() { return m_Blocks.empty() ? nullptr : m_Blocks.data(); }

  private:
    std::vector<uint8_t*> m_Blocks;
    size_t m_Size;
};
