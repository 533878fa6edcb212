/*
 * Collects objects and raw records, then lays them out as one serialized file in memory or on
 * disk. The Add methods assign path IDs and fill the item list and the instance-ID map that Write
 * reads later. Write first serializes object bodies with a temporary manager installed, whose
 * lookups come back to TranslateReference and may extend the external file list. Only then does it
 * place the bodies, build the metadata and fill in the header. Objects that refer to each other
 * must therefore all be added before Write, or their references cannot resolve to this file.
 */
#include "Runtime/Serialization/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

constexpr size_t kObjectAlignment = 16;
constexpr size_t kMemoryStreamBlockSize = 102400;

// Rounds up to the next multiple of 16 and leaves exact multiples alone: 20 becomes 32, 32 stays
// 32.
size_t Align16(size_t value) { return (value + kObjectAlignment - 1) / kObjectAlignment * kObjectAlignment; }

// Grows a byte buffer in the chosen byte order. Its current size doubles as the offset of the next
// field, which Write uses to record where each object record begins.
class MetadataWriter {
  public:
    explicit MetadataWriter(bool bigEndian) : m_BigEndian(bigEndian) {}
    void U32(uint32_t value) { Put(value, 4); }
    void U16(uint16_t value) { Put(value, 2); }
    void String(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        // The terminating zero is the only mark of the string's end, as no length is stored.
        bytes.push_back(0);
    }
    std::vector<uint8_t> bytes;

  private:
    // Emits the low size bytes of value. For 0x01020304 and size 4, big-endian shifts run 24, 16,
    // 8, 0 and give 01 02 03 04; little-endian gives 04 03 02 01.
    void Put(uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            int shift = m_BigEndian ? (size - 1 - i) * 8 : i * 8;
            bytes.push_back(uint8_t(value >> shift));
        }
    }
    bool m_BigEndian;
};

// Overwrites four bytes in place, so out must already reach position + 4.
void PutBigEndian32(std::vector<uint8_t>& out, size_t position, uint32_t value) {
    out[position] = uint8_t(value >> 24);
    out[position + 1] = uint8_t(value >> 16);
    out[position + 2] = uint8_t(value >> 8);
    out[position + 3] = uint8_t(value);
}

// Stands in for the persistent manager while object bodies are written: references are translated
// against the file being written; everything else goes to the manager that was installed.
class WriterReferenceTranslation : public IPersistentManager {
  public:
    // The installed manager is captured in the initializer list, before the body replaces it; the
    // destructor puts that same pointer back.
    explicit WriterReferenceTranslation(SerializedFileWriter& writer)
        : m_Writer(writer), m_Previous(GetPersistentManagerInterface()) {
        SetPersistentManagerInterface(this);
    }
    ~WriterReferenceTranslation() override { SetPersistentManagerInterface(m_Previous); }

    Morva::Object* ReadObject(int32_t id) override { return m_Previous ? m_Previous->ReadObject(id) : nullptr; }
    Morva::Object* ReadObjectThreaded(int32_t id) override {
        return m_Previous ? m_Previous->ReadObjectThreaded(id) : nullptr;
    }
    bool IsInstanceIDLoadable(int32_t id) override { return m_Previous && m_Previous->IsInstanceIDLoadable(id); }
    void MakeObjectUnpersistent(int32_t id, int mode) override {
        if (m_Previous) m_Previous->MakeObjectUnpersistent(id, mode);
    }
    // Only the direction from instance ID to file is translated here; the reverse lookup yields 0
    // for any pair.
    int32_t FileIDAndPathIDToInstanceID(int32_t, int32_t) override { return 0; }
    // A reference that cannot be translated is written as (0, 0), the same as a null one, and does
    // not make the write fail.
    FileIdentifierPair InstanceIDToFileIDAndPathID(int32_t instanceID) override {
        FileIdentifierPair pair{0, 0};
        if (!m_Writer.TranslateReference(instanceID, pair.fileID, pair.pathID)) pair = FileIdentifierPair{0, 0};
        return pair;
    }
    void Lock() override {
        if (m_Previous) m_Previous->Lock();
    }
    void Unlock() override {
        if (m_Previous) m_Previous->Unlock();
    }
    bool CollectObjectsInFile(const char* name, std::vector<ManagerInFile>& out) override {
        return m_Previous && m_Previous->CollectObjectsInFile(name, out);
    }
    void ReserveInstanceIDsBelow(int32_t value) override {
        if (m_Previous) m_Previous->ReserveInstanceIDsBelow(value);
    }

  private:
    SerializedFileWriter& m_Writer;
    IPersistentManager* m_Previous;
};

}  // namespace

int32_t SerializedFileWriter::AddObject(Morva::Object& object, int32_t pathID) {
    // Zero asks for an automatic ID, so it can never be an explicit path ID.
    if (pathID == 0) pathID = m_NextPathID;
    if (!m_UsedPathIDs.insert(pathID).second) return 0;
    m_Items.push_back(Item{&object, pathID, object.GetClassID(), {}});
    // If the same object is added twice under different path IDs, both records are written, but
    // references to it go to the later one.
    m_LocalPathIDs[object.GetInstanceID()] = pathID;
    // Keeps automatic IDs above explicit ones: after an explicit 10 the next automatic ID is 11,
    // while a negative ID changes nothing. The INT32_MAX check prevents signed overflow in the
    // addition.
    if (pathID >= m_NextPathID && pathID < INT32_MAX) m_NextPathID = pathID + 1;
    return pathID;
}

int32_t SerializedFileWriter::AddRawObject(int classID, const std::vector<uint8_t>& bytes, int32_t pathID) {
    if (pathID == 0) pathID = m_NextPathID;
    if (!m_UsedPathIDs.insert(pathID).second) return 0;
    // The null object tells Write to keep these bytes as given. No instance ID is recorded, so
    // references from other objects do not resolve to this record through the local map.
    m_Items.push_back(Item{nullptr, pathID, classID, bytes});
    if (pathID >= m_NextPathID && pathID < INT32_MAX) m_NextPathID = pathID + 1;
    return pathID;
}

int32_t SerializedFileWriter::AddExternalFile(const std::string& pathName) {
    // File IDs are list positions plus one, because 0 means the file being written. The list only
    // grows, so an ID handed out earlier stays valid.
    for (size_t i = 0; i < m_ExternalFiles.size(); ++i)
        if (m_ExternalFiles[i] == pathName) return int32_t(i + 1);
    m_ExternalFiles.push_back(pathName);
    return int32_t(m_ExternalFiles.size());
}

// Only records the mapping; the path joins the external list when a reference to the object is
// first translated. A second call for the same instance replaces the first.
void SerializedFileWriter::MapExternalObject(int32_t instanceID, const std::string& pathName, int32_t pathID) {
    m_ExternalObjects[instanceID] = ExternalObject{pathName, pathID};
}

int32_t SerializedFileWriter::PathIDOf(int32_t instanceID) const {
    auto it = m_LocalPathIDs.find(instanceID);
    return it != m_LocalPathIDs.end() ? it->second : 0;
}

// Tries the objects of this file first, then explicit mappings, then the persistent manager, so a
// local copy wins over an external one. On false the outputs are left unset.
bool SerializedFileWriter::TranslateReference(int32_t instanceID, int32_t& fileID, int32_t& pathID) {
    if (instanceID == 0) return false;
    auto local = m_LocalPathIDs.find(instanceID);
    if (local != m_LocalPathIDs.end()) {
        fileID = 0;
        pathID = local->second;
        return true;
    }
    auto external = m_ExternalObjects.find(instanceID);
    if (external != m_ExternalObjects.end()) {
        fileID = AddExternalFile(external->second.pathName);
        pathID = external->second.pathID;
        return true;
    }
    if (PersistentManager* manager = GetPersistentManager()) {
        ObjectFileIdentity identity;
        if (manager->InstanceIDToFileIdentity(instanceID, identity)) {
            manager->Lock();
            // The path is copied into a local string while the lock is held, so it can be used
            // after Unlock.
            std::string path = manager->PathOfFileIndex(identity.serializedFileIndex);
            manager->Unlock();
            if (!path.empty()) {
                fileID = AddExternalFile(path);
                pathID = identity.pathID;
                return true;
            }
        }
    }
    return false;
}

bool SerializedFileWriter::Write(std::vector<uint8_t>& out, const SerializedFileWriteOptions& options,
                                 SerializedFileLayout* layout) {
    const uint32_t format = options.formatVersion;
    if (format == 1 || format > 9) return false;

    // Object bodies first: writing them may add external references.
    {
        // The inner scope restores the previous manager as soon as the bodies are done, also on
        // the early return. A failed body leaves out and layout untouched.
        WriterReferenceTranslation translation(*this);
        for (Item& item : m_Items)
            if (item.object != nullptr && !WriteObjectToVector(*item.object, item.bytes, kReadWriteFromSerializedFile))
                return false;
    }
    std::vector<const Item*> order;
    for (const Item& item : m_Items) order.push_back(&item);
    if (!options.keepObjectOrder)
        std::stable_sort(order.begin(), order.end(),
                         [](const Item* a, const Item* b) { return a->pathID < b->pathID; });

    // Object positions relative to the start of the object data.
    std::vector<size_t> relative;
    size_t dataSize = 0;
    // Each start is aligned, but the end of the last object is not padded. Sizes 5, 20 and 3 give
    // starts 0, 16 and 48 and a dataSize of 51.
    for (const Item* item : order) {
        dataSize = Align16(dataSize);
        relative.push_back(dataSize);
        dataSize += item->bytes.size();
    }

    const bool longIDs = format >= 7 && options.longPathIDs;
    MetadataWriter meta(options.endianness != 0);
    if (format >= 7) meta.String(options.versionText);
    if (format >= 8) meta.U32(options.targetPlatform);
    meta.U32(uint32_t(options.typeTreeField));
    if (format >= 7) meta.U32(longIDs ? 1 : 0);
    meta.U32(uint32_t(order.size()));
    std::vector<size_t> recordOffsetsInMeta;
    // Before format 9 the objects follow the header at the first 16-byte boundary, and their starts
    // are absolute.
    const size_t oldFormatDataStart = Align16(kSerializedFileHeaderSize);
    for (size_t i = 0; i < order.size(); ++i) {
        recordOffsetsInMeta.push_back(meta.bytes.size());
        uint32_t pathID = uint32_t(order[i]->pathID);
        if (longIDs) {
            // Without an override the high word extends the sign: path ID -2 becomes 0xFFFFFFFF
            // and 0xFFFFFFFE. The order of the two words follows the endianness, so that together
            // they form one 64-bit number.
            uint32_t high =
                options.longPathIDHighWord != 0 ? options.longPathIDHighWord : (order[i]->pathID < 0 ? 0xFFFFFFFFu : 0);
            if (options.endianness != 0) {
                meta.U32(high);
                meta.U32(pathID);
            } else {
                meta.U32(pathID);
                meta.U32(high);
            }
        } else {
            meta.U32(pathID);
        }
        // The 20-byte header rounds up to 32, so an object at relative offset 16 is stored as 48
        // before format 9 and as 16 from format 9, where the header carries the data offset.
        size_t start = format >= 9 ? relative[i] : oldFormatDataStart + relative[i];
        meta.U32(uint32_t(start));
        meta.U32(uint32_t(order[i]->bytes.size()));
        // The class ID fills both the 32-bit type field and the 16-bit class field; the last field
        // is the destroyed flag. A record takes 20 bytes, or 24 with long path IDs.
        meta.U32(uint32_t(order[i]->classID));
        meta.U16(uint16_t(order[i]->classID));
        meta.U16(0);
    }
    // The list is complete only because the bodies were written earlier; its order must match the
    // file IDs already stored in them.
    meta.U32(uint32_t(m_ExternalFiles.size()));
    for (const std::string& path : m_ExternalFiles) {
        if (format >= 6) meta.String("");
        if (format >= 5) {
            for (int w = 0; w < 4; ++w) meta.U32(0);
            meta.U32(0);
        }
        meta.String(path);
    }
    if (format >= 5) meta.String(options.trailingText);

    SerializedFileLayout local;
    out.clear();
    out.resize(kSerializedFileHeaderSize, 0);
    size_t dataStart;
    uint32_t metadataSize;
    if (format >= 9) {
        metadataSize = uint32_t(meta.bytes.size());
        local.metadataOffset = out.size();
        out.insert(out.end(), meta.bytes.begin(), meta.bytes.end());
        // Format 9 puts the metadata between header and objects. With 70 bytes of metadata it ends
        // at 90, and the data starts at 96.
        dataStart = Align16(out.size());
        out.resize(dataStart + dataSize, 0);
        for (size_t i = 0; i < order.size(); ++i)
            if (!order[i]->bytes.empty())
                std::memcpy(out.data() + dataStart + relative[i], order[i]->bytes.data(), order[i]->bytes.size());
        local.dataOffset = dataStart;
        out[16] = options.endianness;
    } else {
        dataStart = oldFormatDataStart;
        out.resize(dataStart + dataSize, 0);
        for (size_t i = 0; i < order.size(); ++i)
            if (!order[i]->bytes.empty())
                std::memcpy(out.data() + dataStart + relative[i], order[i]->bytes.data(), order[i]->bytes.size());
        // Older formats put the metadata after the objects, led by the endianness byte, which the
        // size includes. File size minus metadata size therefore gives the position of that byte.
        metadataSize = uint32_t(meta.bytes.size() + 1);
        out.push_back(options.endianness);
        local.metadataOffset = out.size();
        out.insert(out.end(), meta.bytes.begin(), meta.bytes.end());
        local.dataOffset = 0;
    }
    // The header is filled last, when the sizes are known, and is big-endian whatever the
    // endianness option says.
    PutBigEndian32(out, 0, metadataSize);
    PutBigEndian32(out, 4, uint32_t(out.size()));
    PutBigEndian32(out, 8, format);
    PutBigEndian32(out, 12, format >= 9 ? uint32_t(dataStart) : 0);
    local.metadataSize = metadataSize;
    local.fileSize = out.size();
    // Object offsets are absolute in every format, even where local.dataOffset is 0.
    for (size_t i = 0; i < order.size(); ++i) {
        local.recordOffsets.push_back(local.metadataOffset + recordOffsetsInMeta[i]);
        local.objectOffsets.push_back(dataStart + relative[i]);
    }
    if (layout != nullptr) *layout = std::move(local);
    return true;
}

bool SerializedFileWriter::WriteToFile(const std::string& path, const SerializedFileWriteOptions& options) {
    std::vector<uint8_t> bytes;
    if (!Write(bytes, options)) return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}

// The returned pointers point into storage, which must stay alive and unresized while they are
// used. 102401 bytes give two blocks, the second with one byte of data and zeros after it; empty
// input still gives one zeroed block.
std::vector<uint8_t*> MakeMemoryStreamBlocks(std::vector<std::vector<uint8_t>>& storage,
                                             const std::vector<uint8_t>& bytes) {
    size_t count = bytes.empty() ? 1 : (bytes.size() + kMemoryStreamBlockSize - 1) / kMemoryStreamBlockSize;
    storage.assign(count, std::vector<uint8_t>(kMemoryStreamBlockSize, 0));
    std::vector<uint8_t*> blocks(count);
    for (size_t i = 0; i < count; ++i) {
        size_t offset = i * kMemoryStreamBlockSize;
        // The inner min keeps the unsigned subtraction from wrapping when offset lies past the
        // end.
        size_t size = std::min(kMemoryStreamBlockSize, bytes.size() - std::min(bytes.size(), offset));
        if (size > 0) std::memcpy(storage[i].data(), bytes.data() + offset, size);
        blocks[i] = storage[i].data();
    }
    return blocks;
}
