#pragma once
// SerializedFileWriter: writes engine objects made in code into a serialized file the reader
// accepts (header, metadata, object table, external references; objects 16-byte aligned). Tools
// build data folders with it and tests build their fixtures; its options also write the damaged
// files that negative tests need.
//
// References between the written objects become (0, path ID); references to objects of other
// files become (file ID, path ID) of an external reference, known either from MapExternalObject or
// from the persistent manager's file identities. Writing swaps in its own reference translation
// for the duration of Write, so it must not run while another thread reads objects.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Morva {
class Object;
}

struct SerializedFileWriteOptions {
    uint32_t formatVersion = 9;  // 0 or 2 to 9
    std::string versionText = "4.6.5p4";
    uint32_t targetPlatform = 9;
    // Negative tests: a non-zero type-tree field, a high word in 8-byte path IDs, big-endian metadata,
    // records kept in the order added instead of sorted by path ID.
    int32_t typeTreeField = 0;
    bool longPathIDs = false;  // format 7 and later
    uint32_t longPathIDHighWord = 0;
    uint8_t endianness = 0;
    bool keepObjectOrder = false;
    std::string trailingText;
};

// Where things went, so that tests can damage chosen bytes.
struct SerializedFileLayout {
    size_t metadataOffset = 0;  // first byte of the metadata proper (after the endianness byte before format 9)
    size_t metadataSize = 0;    // as stored in the header
    size_t dataOffset = 0;
    size_t fileSize = 0;
    std::vector<size_t> recordOffsets;  // per object record in file order: offset of its path ID
    std::vector<size_t> objectOffsets;  // per object in file order: absolute offset of its bytes
};

class SerializedFileWriter {
  public:
    // pathID 0 takes the next free path ID (from 1). Returns the path ID; 0 when it is taken.
    int32_t AddObject(Morva::Object& object, int32_t pathID = 0);
    // An object record with given bytes (for damaged or hand-made data).
    int32_t AddRawObject(int classID, const std::vector<uint8_t>& bytes, int32_t pathID = 0);
    // Returns the file ID (from 1) of the path, adding it when new.
    int32_t AddExternalFile(const std::string& pathName);
    // References to instanceID are written as (file ID of pathName, pathID).
    void MapExternalObject(int32_t instanceID, const std::string& pathName, int32_t pathID);
    int32_t PathIDOf(int32_t instanceID) const;

    bool Write(std::vector<uint8_t>& out, const SerializedFileWriteOptions& options,
               SerializedFileLayout* layout = nullptr);
    bool WriteToFile(const std::string& path, const SerializedFileWriteOptions& options);

    // Used by the reference translation while writing.
    bool TranslateReference(int32_t instanceID, int32_t& fileID, int32_t& pathID);

  private:
    struct Item {
        Morva::Object* object;
        int32_t pathID;
        int classID;
        std::vector<uint8_t> bytes;
    };
    struct ExternalObject {
        std::string pathName;
        int32_t pathID;
    };
    std::vector<Item> m_Items;
    std::set<int32_t> m_UsedPathIDs;
    std::map<int32_t, int32_t> m_LocalPathIDs;  // instance ID -> path ID
    std::map<int32_t, ExternalObject> m_ExternalObjects;
    std::vector<std::string> m_ExternalFiles;
    int32_t m_NextPathID = 1;
};

// Splits bytes into the 102400-byte blocks of a memory-stream file (the blocks stay in storage).
std::vector<uint8_t*> MakeMemoryStreamBlocks(std::vector<std::vector<uint8_t>>& storage,
                                             const std::vector<uint8_t>& bytes);
