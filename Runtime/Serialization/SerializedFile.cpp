/*
 * Opens a serialized file from disk or from memory blocks, validates its header and metadata, and
 * reads single objects out of it by path ID. One of the two Initialize methods comes first; it
 * builds the cache and runs ReadHeader, which loads the metadata and fills m_Objects and
 * m_Externals through ReadMetadata. m_Objects stays strictly ascending by path ID, because
 * FindEntry and MarkDestroyed search it by bisection. ReadObject then looks up an entry, creates
 * or reuses the object, and runs its transfer over that entry's byte span.
 */
#include "Runtime/Serialization/SerializedFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

constexpr size_t kMemoryBlockSize = 102400;
constexpr uint32_t kReadOptionAlways = kSerializedFileRead;

// Header words are big-endian whatever byte order the file's flag names: bytes 00 00 01 02 give
// 258.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Bounded reads over the metadata buffer; any read past the end marks the cursor failed.
class MetadataCursor {
  public:
    MetadataCursor(const uint8_t* data, size_t length, bool swap) : m_Data(data), m_Length(length), m_Swap(swap) {}

    bool Failed() const { return m_Failed; }
    size_t Left() const { return m_Length - m_Position; }

    // Returns 0 after a failure, which is also a legal value, so callers test Failed() before they
    // rely on the result.
    uint32_t Read32() {
        uint32_t value = 0;
        if (!Take(&value, 4)) return 0;
        return m_Swap ? __builtin_bswap32(value) : value;
    }
    uint16_t Read16() {
        uint16_t value = 0;
        if (!Take(&value, 2)) return 0;
        return m_Swap ? __builtin_bswap16(value) : value;
    }
    uint64_t Read64() {
        uint64_t value = 0;
        if (!Take(&value, 8)) return 0;
        return m_Swap ? __builtin_bswap64(value) : value;
    }
    // Stops at the first NUL or at the end of the buffer; never fails.
    std::string ReadString() {
        // Empty metadata has no buffer at all: nothing to search.
        if (m_Position >= m_Length) return std::string();
        const uint8_t* begin = m_Data + m_Position;
        const void* nul = std::memchr(begin, 0, m_Length - m_Position);
        size_t count = nul != nullptr ? size_t(static_cast<const uint8_t*>(nul) - begin) : m_Length - m_Position;
        std::string text(reinterpret_cast<const char*>(begin), count);
        m_Position += count;
        if (m_Position < m_Length) ++m_Position;
        return text;
    }

  private:
    bool Take(void* out, size_t size) {
        // A failure is sticky, so a run of reads needs only one Failed() check at its end.
        // Comparing the size with what is left, instead of adding it to the position, cannot
        // overflow.
        if (m_Failed || m_Length - m_Position < size) {
            m_Failed = true;
            return false;
        }
        std::memcpy(out, m_Data + m_Position, size);
        m_Position += size;
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Length;
    size_t m_Position = 0;
    bool m_Swap;
    bool m_Failed = false;
};

bool VersionTextAccepted(const std::string& text) {
    size_t newline = text.find('\n');
    // With a newline, only the part after the first one counts and must be exactly 1: a text
    // ending in newline and 1 passes, one ending in newline and 2 does not. Without a newline, the
    // whole text must equal the engine version.
    if (newline != std::string::npos) return text.compare(newline + 1, std::string::npos, "1") == 0;
    return text == kSerializedFileEngineVersion;
}

uint32_t Map1012(uint32_t value) { return value == 1012 ? 1011 : value; }

}  // namespace

SerializedFile::SerializedFile()
    : m_StartOffset(0),
      m_BigEndian(0),
      m_MemoryStream(0),
      m_ExternalStream(0),
      m_Options(0),
      m_TargetPlatform(-2),
      m_FormatVersion(0),
      m_Cache(nullptr) {}

SerializedFile::~SerializedFile() {
    delete m_Cache;
    // The image pointers copied in InitializeRead are owned from then on, even if the header is
    // refused, so a caller must not delete them.
    for (ResourceImage*& image : m_Images.images) {
        delete image;
        image = nullptr;
    }
}

const char* SerializedFile::GetPathName() const { return m_Cache != nullptr ? m_Cache->GetPathName() : ""; }

bool SerializedFile::InitializeRead(const std::string& path, const ResourceImageGroup& images, size_t cacheBlockSize,
                                    size_t cacheBlockCount, uint32_t options, uint32_t startOffset) {
    m_StartOffset = startOffset;
    m_Cache = new FileCacherRead(path.c_str(), cacheBlockSize, cacheBlockCount);
    m_Images = images;
    m_Options = options | kReadOptionAlways;
    // Provisional: ReadHeader replaces it with the byte-order flag stored in the file.
    m_BigEndian = (options & kSwapEndianess) != 0 ? 1 : 0;
    return ReadHeader();
}

// The cache is told that blocks are kMemoryBlockSize long, so callers must split their data at
// that size.
bool SerializedFile::InitializeMemoryBlocks(uint8_t** blocks, size_t totalLength, uint32_t startOffset,
                                            uint32_t options) {
    m_MemoryStream = 1;
    m_StartOffset = startOffset;
    m_Cache = new MemoryCacherReadBlocks(blocks, totalLength, kMemoryBlockSize);
    m_Options = options | kReadOptionAlways;
    m_BigEndian = (options & kSwapEndianess) != 0 ? 1 : 0;
    return ReadHeader();
}

bool SerializedFile::Refuse(const char* reason) {
    m_ReadError = reason;
    return false;
}

bool SerializedFile::ReadHeader() {
    m_ReadError.clear();
    const uint64_t sourceLength = m_Cache->GetFileLength();
    const uint64_t start = m_StartOffset;
    // The length test comes first so that the subtraction cannot wrap below 0 for a tiny source.
    if (sourceLength < kSerializedFileHeaderSize || start > sourceLength - kSerializedFileHeaderSize)
        return Refuse("the file is too short to hold a header");

    uint8_t header[kSerializedFileHeaderSize];
    m_Cache->DirectRead(header, size_t(start), sizeof(header));
    const uint32_t metadataSize = BigEndian32(header);
    const uint64_t fileSize = BigEndian32(header + 4);
    const uint32_t formatVersion = BigEndian32(header + 8);
    const uint64_t headerDataOffset = BigEndian32(header + 12);

    if (metadataSize == 0xFFFFFFFFu) return Refuse("the sizes in its header run past the end of the file");
    if (formatVersion == 1 || formatVersion > kSerializedFileMaxFormat) {
        m_ReadError = "its format version " + std::to_string(formatVersion) + " is not supported";
        return false;
    }
    if (fileSize < kSerializedFileHeaderSize) return Refuse("the file size in its header is too small");
    if (start + fileSize > sourceLength) return Refuse("the sizes in its header run past the end of the file");

    uint8_t endianness = 0;
    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint64_t dataOffset = 0;
    uint64_t endOfObjectData = 0;
    // From format 9 on, the metadata follows the header and object offsets count from
    // headerDataOffset. Older formats put it at the end of the file, led by the byte-order flag:
    // with a file size of 1000 and a metadata size of 100, the flag is byte 900, the metadata is
    // bytes 901 to 999, and object data must end by 900, with offsets counted from the file's
    // start.
    if (formatVersion >= 9) {
        if (headerDataOffset > fileSize) return Refuse("the sizes in its header run past the end of the file");
        // The metadata must lie between the header and the end of the file.
        if (uint64_t(kSerializedFileHeaderSize) + metadataSize > fileSize)
            return Refuse("the sizes in its header run past the end of the file");
        endianness = header[16];
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        dataOffset = headerDataOffset;
        endOfObjectData = fileSize;
    } else {
        // A size of 0 is refused because the flag byte is part of the metadata and metadataSize -
        // 1 would wrap.
        if (metadataSize == 0 || metadataSize > fileSize - kSerializedFileHeaderSize)
            return Refuse("the sizes in its header run past the end of the file");
        m_Cache->DirectRead(&endianness, size_t(start + fileSize - metadataSize), 1);
        metadataStart = fileSize - metadataSize + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        endOfObjectData = fileSize - metadataSize;
    }
    // Big-endian files (another device's byte order) are not read.
    if (endianness != 0) return Refuse("it is stored in another byte order");
    m_BigEndian = endianness;
    m_FormatVersion = formatVersion;

    // The checks above bound this allocation by the length of the source.
    std::vector<uint8_t> metadata(static_cast<size_t>(metadataLength));
    if (metadataLength > 0) m_Cache->DirectRead(metadata.data(), size_t(start + metadataStart), metadata.size());
    bool reportedHere = false;
    bool ok = ReadMetadata(formatVersion, dataOffset, metadata.data(), metadata.size(), endOfObjectData, reportedHere);
    if (!ok) {
        // Refusals with a message of their own (build target, engine version) are not reported twice.
        m_ReadError = reportedHere ? "" : kSerializedFileCorruptedReason;
        m_Objects.clear();
        m_Externals.clear();
    }
    return ok;
}

// Fields depend on the format version and carry no markers, so each one present must be consumed
// in order even when its value is dropped; skipping one would shift all that follow.
bool SerializedFile::ReadMetadata(uint32_t formatVersion, uint64_t dataOffset, const uint8_t* buffer, size_t length,
                                  uint64_t endOfObjectData, bool& reported) {
    MetadataCursor cursor(buffer, length, m_BigEndian != 0);
    if (formatVersion >= 7) m_VersionText = cursor.ReadString();
    if (formatVersion >= 8) {
        uint32_t platform = cursor.Read32();
        if (cursor.Failed()) return false;
        m_TargetPlatform = int32_t(platform);
        if (platform != kSerializedFileTargetPlatform) {
            ReportLogFormat(kLogModeError,
                            "The file can not be loaded because it was created for another build target that is not "
                            "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                            "target platform that it is used by.\nFile's Build target is: %d\n",
                            int(platform));
            reported = true;
            return false;
        }
    }
    int32_t typeTreeField = int32_t(cursor.Read32());
    if (cursor.Failed()) return false;
    if (typeTreeField != 0) {
        // Type-tree data is not parsed: the object table behind it cannot be located safely.
        ReportLogMessage("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.",
                         __LINE__, kLogModeError);
        reported = true;
        return false;
    }
    int32_t longPathIDs = formatVersion >= 7 ? int32_t(cursor.Read32()) : 0;
    int32_t objectCount = int32_t(cursor.Read32());
    if (cursor.Failed() || objectCount < 0) return false;
    const size_t recordSize = (longPathIDs != 0 ? 8 : 4) + 4 + 4 + 4 + 2 + 2;
    // Dividing avoids an overflowing product, and testing before reserve keeps a damaged count
    // from asking for a huge allocation. Records take 20 bytes, or 24 with long path IDs: 150
    // bytes left allow 150 / 20 = 7 short records, so a count of 8 is refused.
    if (size_t(objectCount) > cursor.Left() / recordSize) return false;

    m_Objects.clear();
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i) {
        int64_t pathID;
        if (longPathIDs != 0)
            pathID = int64_t(cursor.Read64());
        else
            pathID = int32_t(cursor.Read32());
        uint64_t byteStart = cursor.Read32();
        uint64_t byteSize = cursor.Read32();
        uint32_t typeID = cursor.Read32();
        uint16_t classID = cursor.Read16();
        uint16_t destroyed = cursor.Read16();
        if (cursor.Failed()) return false;
        // Long path IDs are stored in 64 bits but kept in 32; one out of range is refused rather
        // than cut down to some other object's ID.
        if (pathID < INT32_MIN || pathID > INT32_MAX) return false;
        // Lookups are binary searches: the records must be strictly ascending.
        if (!m_Objects.empty() && int32_t(pathID) <= m_Objects.back().pathID) return false;
        uint64_t absoluteStart = dataOffset + byteStart;
        // The first test makes the subtraction valid. It also bounds absoluteStart by a value
        // taken from a 32-bit size, so the cast to uint32_t below loses nothing.
        if (absoluteStart > endOfObjectData || byteSize > endOfObjectData - absoluteStart) return false;
        ObjectEntry entry;
        entry.pathID = int32_t(pathID);
        entry.byteStart = uint32_t(absoluteStart);
        entry.byteSize = uint32_t(byteSize);
        entry.typeID = Map1012(typeID);
        entry.classID = int16_t(Map1012(classID));
        entry.destroyed = destroyed;
        m_Objects.push_back(entry);
    }

    // Checked after the object table because files without objects, like built-in resource files,
    // are exempt.
    if (!m_Objects.empty() && (m_Options & kBuiltinResourceFile) == 0 && !VersionTextAccepted(m_VersionText)) {
        ReportLogFormat(kLogModeError,
                        "Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                        GetPathName(), kSerializedFileEngineVersion, m_VersionText.c_str());
        reported = true;
        return false;
    }

    int32_t externalCount = int32_t(cursor.Read32());
    if (cursor.Failed() || externalCount < 0) return false;
    // Every record takes at least one byte (its path's terminator).
    if (size_t(externalCount) > cursor.Left()) return false;
    m_Externals.clear();
    m_Externals.resize(size_t(externalCount));
    for (ExternalReference& reference : m_Externals) {
        if (formatVersion >= 6) cursor.ReadString();
        if (formatVersion >= 5) {
            for (uint32_t& word : reference.guid) word = cursor.Read32();
            reference.type = int32_t(cursor.Read32());
        }
        if (cursor.Failed()) return false;
        reference.pathName = cursor.ReadString();
    }
    // Read and dropped; ReadString cannot fail, so metadata that ends here is still accepted.
    if (formatVersion >= 5) cursor.ReadString();
    return true;
}

const ObjectEntry* SerializedFile::FindEntry(int32_t pathID) const {
    // Tries the entry after the last hit first, so reading in file order skips the search. The
    // path ID is compared, so a hint made stale by MarkDestroyed costs only the search. Const, yet
    // it changes m_LastFound, so concurrent lookups need a common lock.
    size_t next = m_LastFound + 1;
    if (next < m_Objects.size() && m_Objects[next].pathID == pathID) {
        m_LastFound = next;
        return &m_Objects[next];
    }
    auto it = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                               [](const ObjectEntry& entry, int32_t id) { return entry.pathID < id; });
    if (it == m_Objects.end() || it->pathID != pathID) return nullptr;
    m_LastFound = size_t(it - m_Objects.begin());
    return &*it;
}

bool SerializedFile::IsAvailable(int32_t pathID) const {
    const ObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr && entry->destroyed == 0;
}

int SerializedFile::GetClassID(int32_t pathID) const {
    const ObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr ? entry->classID : -1;
}

void SerializedFile::CollectCreatablePathIDs(std::vector<int32_t>& out) const {
    for (const ObjectEntry& entry : m_Objects) {
        if (entry.destroyed != 0) continue;
        // Leaves out classes without a factory, so a whole-file load does not ask ReadObject for
        // objects that cannot be created.
        RTTI* record = FindClassRecord(entry.classID);
        if (record != nullptr && record->factory != nullptr) out.push_back(entry.pathID);
    }
}

bool SerializedFile::MarkDestroyed(int32_t pathID) {
    auto it = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                               [](const ObjectEntry& entry, int32_t id) { return entry.pathID < id; });
    if (it != m_Objects.end() && it->pathID == pathID) {
        it->destroyed = 1;
        return true;
    }
    // An unknown path ID gets a tombstone at its sorted position, so IsAvailable and ReadObject
    // treat it as destroyed. The insert can move entries, which invalidates pointers returned by
    // FindEntry.
    ObjectEntry entry{pathID, 0, 0, 0, 0, 1};
    m_Objects.insert(it, entry);
    return false;
}

void SerializedFile::AddExternalReference(const ExternalReference& reference) { m_Externals.push_back(reference); }

// A null input asks for a new object; otherwise the given object is read over. A missing or
// destroyed entry leaves the output as it was, so callers recognise a failed new read by its null
// output.
void SerializedFile::ReadObject(int32_t pathID, int32_t instanceID, int creationMode, bool persistent,
                                Morva::Object** object) {
    const ObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr || entry->destroyed != 0) return;

    const bool existing = *object != nullptr;
    // The new object is written to the output before its fields are read, so a lookup through
    // ObjectBeingRead can already return it while its transfer runs.
    if (!existing) {
        *object = CreateObjectOfClass(entry->classID, instanceID, MemoryLabel::BaseObject, creationMode);
        if (*object == nullptr) {
            ReportLogFormat(kLogModeError, "Could not produce class with ID %d", int(entry->classID));
            return;
        }
    }
    Morva::Object* target = *object;
    target->SetIsPersistent(persistent);

    if (m_BigEndian == 0) {
        uint32_t flags = m_Options | kReadWriteFromSerializedFile;
        if (creationMode == kCreateObjectFromNonMainThread) flags |= kLoadingOnLoadingThread;

        // A re-read into a live object must not leave it half overwritten by damaged data.
        std::vector<uint8_t> backup;
        if (existing) WriteObjectToVector(*target, backup, kIsCloningObject);

        // byteStart already includes the data offset and counts from the start of the serialized
        // file, which may itself begin at m_StartOffset inside its source.
        const size_t position = size_t(m_StartOffset) + entry->byteStart;
        CachedReader reader;
        reader.InitRead(*m_Cache, position, entry->byteSize);
        reader.SetResourceImages(m_Images.images);
        BinaryReadTransfer transfer(flags);
        transfer.SetReader(reader);
        target->TransferBinaryRead(transfer);
        const size_t end = reader.End();
        const bool corrupted = reader.IsOutOfBounds();
        const size_t consumed = end - position;

        // Running past the entry's bytes undoes the read: a live object gets its backup back, a
        // new one is deleted and the output reset to null.
        if (corrupted) {
            if (existing) {
                ReadObjectFromVector(*target, backup, kIsCloningObject);
            } else {
                LockedDeleteObject(target);
                *object = nullptr;
            }
            return;
        }
        // A different byte count within bounds is only logged and the object is kept. Reading 36
        // of 40 bytes, for example, leaves the last 4 unread without shifting other entries,
        // because each has its own start.
        if (consumed != entry->byteSize) {
            if (entry->classID == kMonoBehaviourClassID)
                ReportLogFormat(kLogModeError,
                                "A script behaviour has a different serialization layout when loading. (Read %d bytes "
                                "but expected %d bytes)\nDid you #ifdef MORVA_EDITOR a section of your serialized "
                                "properties in any of your scripts?",
                                int(consumed), int(entry->byteSize));
            else
                ReportLogFormat(kLogModeError,
                                "Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d "
                                "bytes)",
                                ClassNameForID(entry->classID), int(consumed), int(entry->byteSize));
        }
    }
    // Built-in resources are hidden and never saved.
    if ((m_Options & kBuiltinResourceFile) != 0) target->SetHideFlags(target->GetHideFlags() | 0xF);
}
