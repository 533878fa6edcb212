#pragma once
// SerializedFile: the reader of one serialized file (header, metadata with the object table and the
// external references, then the object bytes). Owned and driven by the persistent manager, which
// holds its main mutex around every call.
//
// Every size and offset from the file is checked in 64-bit arithmetic: a record or field outside
// the file makes the whole file corrupted, and nothing of it is used.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Morva {
class Object;
}
class CacheReaderBase;
class ResourceImage;

struct ObjectEntry {
    int32_t pathID;
    uint32_t byteStart;  // relative to the start of the serialized file (data offset added)
    uint32_t byteSize;
    uint32_t typeID;
    int16_t classID;
    uint16_t destroyed;
};

struct ExternalReference {
    std::string pathName;
    uint32_t guid[4] = {0, 0, 0, 0};
    int32_t type = 0;
};

// The three optional companion images of a file: "resG", "res", "resS" (the last streamed).
struct ResourceImageGroup {
    static constexpr int kCount = 3;
    ResourceImage* images[kCount] = {nullptr, nullptr, nullptr};
};

// The engine version this player reads.
constexpr const char* kSerializedFileEngineVersion = "4.6.5p4";
constexpr uint32_t kSerializedFileTargetPlatform = 9;
constexpr uint32_t kSerializedFileHeaderSize = 20;
constexpr uint32_t kSerializedFileMaxFormat = 9;
// The refusal reason of a file whose object table or references are damaged.
constexpr const char* kSerializedFileCorruptedReason = "it is corrupted";

class SerializedFile {
  public:
    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Opens the file at path through a block cache; takes ownership of the resource images.
    bool InitializeRead(const std::string& path, const ResourceImageGroup& images, size_t cacheBlockSize,
                        size_t cacheBlockCount, uint32_t options, uint32_t startOffset);
    // Opens a file held in an array of 102400-byte memory blocks (not owned; they outlive the file).
    bool InitializeMemoryBlocks(uint8_t** blocks, size_t totalLength, uint32_t startOffset, uint32_t options);

    // Reads the object of pathID into *object, creating it when *object is null. Creation mode 1
    // leaves a new object unregistered (loading thread).
    void ReadObject(int32_t pathID, int32_t instanceID, int creationMode, bool persistent, Morva::Object** object);

    bool IsAvailable(int32_t pathID) const;
    int GetClassID(int32_t pathID) const;
    // Path IDs of every live entry whose class can be created, in table order.
    void CollectCreatablePathIDs(std::vector<int32_t>& out) const;
    // True when the entry existed; otherwise a destroyed entry is inserted and false returned.
    bool MarkDestroyed(int32_t pathID);
    void AddExternalReference(const ExternalReference& reference);

    size_t GetExternalCount() const { return m_Externals.size(); }
    // k counted from 0 (file ID k + 1).
    const ExternalReference& GetExternal(size_t k) const { return m_Externals[k]; }
    const std::vector<ObjectEntry>& GetObjects() const { return m_Objects; }
    const ObjectEntry* FindEntry(int32_t pathID) const;

    bool IsBigEndian() const { return m_BigEndian != 0; }
    bool IsMemoryStream() const { return m_MemoryStream != 0; }
    bool IsExternalStream() const { return m_ExternalStream != 0; }
    void SetExternalStream(bool value) { m_ExternalStream = value ? 1 : 0; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetFormatVersion() const { return m_FormatVersion; }
    const std::string& GetVersionText() const { return m_VersionText; }
    uint32_t GetStartOffset() const { return m_StartOffset; }
    CacheReaderBase* GetCacheReader() const { return m_Cache; }
    const ResourceImageGroup& GetResourceImages() const { return m_Images; }
    const char* GetPathName() const;
    // Why InitializeRead / InitializeMemoryBlocks refused the file ("" when it was read, or when
    // the refusal was already reported with its own message). The opener reports it with the path.
    const std::string& GetReadError() const { return m_ReadError; }

  private:
    bool Refuse(const char* reason);
    bool ReadHeader();
    bool ReadMetadata(uint32_t formatVersion, uint64_t dataOffset, const uint8_t* buffer, size_t length,
                      uint64_t endOfObjectData, bool& reported);

    uint32_t m_StartOffset;
    std::vector<ObjectEntry> m_Objects;
    // Whole files are mostly read in path-ID order: the entry after the last one found is tried first.
    mutable size_t m_LastFound = 0;
    uint8_t m_BigEndian;
    uint8_t m_MemoryStream;
    uint8_t m_ExternalStream;
    uint32_t m_Options;
    int32_t m_TargetPlatform;
    uint32_t m_FormatVersion;
    std::string m_VersionText;
    std::string m_ReadError;
    // A deque: entries never move while the list grows.
    std::deque<ExternalReference> m_Externals;
    CacheReaderBase* m_Cache;
    ResourceImageGroup m_Images;
};
