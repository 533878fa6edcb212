#pragma once
// InstanceIDRemapper: the positive instance IDs of persistent objects and the (file index, path ID)
// each came from. Guarded by the persistent manager's main mutex.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

struct ObjectFileIdentity {
    int32_t serializedFileIndex = -1;
    int32_t pathID = 0;
    bool operator<(const ObjectFileIdentity& other) const {
        return serializedFileIndex != other.serializedFileIndex ? serializedFileIndex < other.serializedFileIndex
                                                                : pathID < other.pathID;
    }
    bool operator==(const ObjectFileIdentity& other) const {
        return serializedFileIndex == other.serializedFileIndex && pathID == other.pathID;
    }
};

class InstanceIDRemapper {
  public:
    // 0 for file index -1, and for a scene path ID outside the preassigned range.
    int32_t InstanceIDForFileAndPathID(const ObjectFileIdentity& identity);
    bool InstanceIDToFileAndPathID(int32_t instanceID, ObjectFileIdentity& out) const;
    void RemoveInstanceID(int32_t instanceID);
    void RemoveFile(int32_t fileIndex, std::vector<int32_t>& removedInstanceIDs);
    // Instance IDs of the file whose objects are alive in the instance-ID map.
    void CollectLoadedInstanceIDs(int32_t fileIndex, std::set<int32_t>& out) const;
    // Every mapped instance ID of the file.
    void CollectInstanceIDs(int32_t fileIndex, std::vector<int32_t>& out) const;

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(int32_t value) { m_HighestInstanceID = value; }
    // The instance-ID range of a scene file being loaded: (start + 2 * path ID) for path IDs up to
    // (end - start) / 2. ClearPreallocatedRange ends it.
    void SetPreallocatedRange(int32_t fileIndex, int32_t rangeStart, int32_t rangeEnd);
    void ClearPreallocatedRange() { SetPreallocatedRange(-1, 0, 0); }
    int32_t GetRangeStart() const { return m_RangeStart; }
    int32_t GetRangeEnd() const { return m_RangeEnd; }
    int32_t GetRangeFile() const { return m_RangeFile; }
    size_t GetMappingCount() const { return m_Forward.size(); }

  private:
    std::map<ObjectFileIdentity, int32_t> m_Forward;
    // Looked up on every load by instance ID: hashed; the forward map keeps files contiguous.
    std::unordered_map<int32_t, ObjectFileIdentity> m_Reverse;
    int32_t m_HighestInstanceID = 0;
    int32_t m_RangeStart = 0;
    int32_t m_RangeEnd = 0;
    int32_t m_RangeFile = -1;
};
