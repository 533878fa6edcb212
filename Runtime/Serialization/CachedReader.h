#pragma once
// CachedReader / CachedWriter: the binary transfers read and write through these, one cache block
// at a time. Every value read is a bounds test against the block end and a copy; the slow path
// changes blocks, guards the object's byte range and reports a corrupted file once per reader.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"

// A companion file of a serialized file, holding large data.
class ResourceImage {
  public:
    ResourceImage(const char* path, bool streamed);
    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

  private:
    std::vector<uint8_t> m_Data;
    size_t m_Size;
    std::string m_Path;
};

struct StreamedResourceInfo {
    uint32_t offset;
    uint32_t count;
    const char* path;
};

class CachedReader {
  public:
    static constexpr int kResourceImageCount = 3;

    CachedReader();
    ~CachedReader();
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // Reads the range [position, position + size) of the cache's data.
    void InitRead(CacheReaderBase& cache, size_t position, size_t size);
    // Ends reading, releases the block and returns the absolute position reached.
    size_t End();

    template <class T>
    inline void Read(T& data) {
        // Compared as a count: before the first block both pointers are null, and null plus an offset
        // is undefined.
        if (size_t(m_CacheEnd - m_CachePosition) >= sizeof(T)) {
            std::memcpy(&data, m_CachePosition, sizeof(T));
            m_CachePosition += sizeof(T);
        } else {
            ReadAcrossBlocks(&data, sizeof(T));
        }
    }
    inline void ReadByte(uint8_t& data) { Read(data); }
    // The next size bytes when the current block holds them all (the reader does not move), else null.
    inline const uint8_t* PeekContiguous(size_t size) const {
        return size_t(m_CacheEnd - m_CachePosition) >= size ? m_CachePosition : nullptr;
    }
    // Any length.
    void Read(void* destination, size_t size);
    // At most one block.
    void ReadAcrossBlocks(void* destination, size_t size);
    void Skip(size_t size);
    inline void Align() {
        size_t pad = (4 - size_t(m_CachePosition - m_CacheStart) % 4) % 4;
        if (size_t(m_CacheEnd - m_CachePosition) >= pad)
            m_CachePosition += pad;
        else
            Skip(pad);
    }

    size_t GetAbsolutePosition() const;
    // Bytes between the position and the end of the range; 0 once the reader found the data corrupted.
    size_t GetBytesLeft() const;
    // Checks [position, position + size) against the file and the range; reports the first
    // violation and sets the out-of-bounds flag. Nothing happens once the flag is set.
    void OutOfBoundsCheck(size_t position, size_t size);
    bool IsOutOfBounds() const { return m_OutOfBoundsRead; }
    // Marks the data corrupted from a count that cannot fit in the bytes left (reported once).
    void ReportCorruptedCount(size_t claimedBytes);

    // Resource images.
    void SetResourceImages(ResourceImage* images[kResourceImageCount]);
    void SetActiveResourceImage(int index);
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    const uint8_t* FetchResourceImageData(size_t offset, size_t size);
    StreamedResourceInfo GetStreamedResourceInfo(uint32_t offset, uint32_t count);

    CacheReaderBase* GetCacher() const { return m_Cacher; }

  private:
    void LockBlock(size_t block);
    void UnlockBlock();
    void LoadBlock(size_t position);
    void MarkOutOfBounds();

    uint8_t* m_CachePosition;
    uint8_t* m_CacheStart;
    uint8_t* m_CacheEnd;
    CacheReaderBase* m_Cacher;
    int64_t m_Block;
    size_t m_CacheSize;
    size_t m_MinimumPosition;
    size_t m_MaximumPosition;
    size_t m_DataEnd;  // the smaller of the range end and the data's length
    bool m_OutOfBoundsRead;
    ResourceImage* m_ActiveResourceImage;
    ResourceImage* m_ResourceImages[kResourceImageCount];
};

class CachedWriter {
  public:
    CachedWriter();
    void InitWrite(CacheWriterBase& cache);

    template <class T>
    inline void Write(const T& data) {
        // Strict: a write that would end exactly at the block end takes the slow path, which
        // locks the next block first.
        if (m_CachePosition + sizeof(T) < m_CacheEnd) {
            std::memcpy(m_CachePosition, &data, sizeof(T));
            m_CachePosition += sizeof(T);
        } else {
            WriteAcrossBlocks(&data, sizeof(T));
        }
    }
    inline void WriteByte(uint8_t data) { Write(data); }
    void Write(const void* source, size_t size);
    void WriteAcrossBlocks(const void* source, size_t size);
    inline void Align() {
        size_t pad = (4 - size_t(m_CachePosition - m_CacheStart) % 4) % 4;
        if (pad == 0) return;
        if (m_CachePosition + pad < m_CacheEnd) {
            std::memset(m_CachePosition, 0, pad);
            m_CachePosition += pad;
        } else {
            for (size_t i = 0; i < pad; ++i) WriteByte(0);
        }
    }
    size_t GetPosition() const;
    bool CompleteWriting();
    CacheWriterBase* GetCacheBase() const { return m_Cacher; }

  private:
    uint8_t* m_CachePosition;
    uint8_t* m_CacheStart;
    uint8_t* m_CacheEnd;
    size_t m_Block;
    CacheWriterBase* m_Cacher;
};

// Appends the bytes from the cursor up to the first zero byte (or the end); moves the cursor past it.
bool ReadNullTerminatedString(std::string& out, const char*& cursor, const char* end);
