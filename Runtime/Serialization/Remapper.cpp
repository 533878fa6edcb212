/*
 * Maps (file index, path ID) pairs to instance IDs and back. Ordinary objects take the next free
 * ID on their first lookup, and m_Forward and m_Reverse must hold the same pairs, so additions and
 * removals touch both. Objects of the file with a preallocated range bypass the maps: their IDs
 * are computed in both directions while the range is set. The forward map is sorted by file first,
 * which lets one file's mappings be handled as a single span.
 */
#include "Runtime/Serialization/Remapper.h"

#include <climits>

#include "Runtime/Core/Objects/Object.h"

void InstanceIDRemapper::SetPreallocatedRange(int32_t fileIndex, int32_t rangeStart, int32_t rangeEnd) {
    m_RangeFile = fileIndex;
    m_RangeStart = rangeStart;
    m_RangeEnd = rangeEnd;
}

int32_t InstanceIDRemapper::InstanceIDForFileAndPathID(const ObjectFileIdentity& identity) {
    if (identity.serializedFileIndex == -1) return 0;
    if (m_RangeFile != -1 && identity.serializedFileIndex == m_RangeFile) {
        // Path IDs of a scene file come from its content: they must land inside the range.
        int64_t id = int64_t(m_RangeStart) + 2 * int64_t(identity.pathID);
        if (identity.pathID < 0 || id > int64_t(m_RangeEnd)) return 0;
        return int32_t(id);
    }
    // Finds or adds in one step, with 0 as a placeholder until a real ID is assigned. When the IDs
    // run out the placeholder is erased again, so no pair stays mapped to 0.
    auto inserted = m_Forward.emplace(identity, 0);
    if (!inserted.second) return inserted.first->second;
    if (m_HighestInstanceID > INT32_MAX - 2) {
        m_Forward.erase(inserted.first);
        return 0;
    }
    m_HighestInstanceID += 2;
    inserted.first->second = m_HighestInstanceID;
    m_Reverse.emplace(m_HighestInstanceID, identity);
    return m_HighestInstanceID;
}

bool InstanceIDRemapper::InstanceIDToFileAndPathID(int32_t instanceID, ObjectFileIdentity& out) const {
    if (m_RangeFile != -1 && instanceID >= m_RangeStart && instanceID <= m_RangeEnd) {
        out.serializedFileIndex = m_RangeFile;
        // Inverse of start + 2 * path ID: with a start of 102, ID 108 gives (108 - 102) / 2 = 3.
        out.pathID = (instanceID - m_RangeStart) / 2;
        return true;
    }
    auto it = m_Reverse.find(instanceID);
    if (it == m_Reverse.end()) {
        out = ObjectFileIdentity();
        return false;
    }
    out = it->second;
    return true;
}

void InstanceIDRemapper::RemoveInstanceID(int32_t instanceID) {
    auto it = m_Reverse.find(instanceID);
    if (it == m_Reverse.end()) return;
    m_Forward.erase(it->second);
    m_Reverse.erase(it);
}

void InstanceIDRemapper::RemoveFile(int32_t fileIndex, std::vector<int32_t>& removedInstanceIDs) {
    // INT32_MIN and INT32_MAX as path IDs bracket all of the file's keys, negative path IDs
    // included.
    auto first = m_Forward.lower_bound(ObjectFileIdentity{fileIndex, INT32_MIN});
    auto last = m_Forward.upper_bound(ObjectFileIdentity{fileIndex, INT32_MAX});
    for (auto it = first; it != last; ++it) {
        m_Reverse.erase(it->second);
        removedInstanceIDs.push_back(it->second);
    }
    m_Forward.erase(first, last);
}

void InstanceIDRemapper::CollectLoadedInstanceIDs(int32_t fileIndex, std::set<int32_t>& out) const {
    auto first = m_Forward.lower_bound(ObjectFileIdentity{fileIndex, INT32_MIN});
    auto last = m_Forward.upper_bound(ObjectFileIdentity{fileIndex, INT32_MAX});
    for (auto it = first; it != last; ++it)
        if (FindObjectFromInstanceID(it->second) != nullptr) out.insert(it->second);
}

void InstanceIDRemapper::CollectInstanceIDs(int32_t fileIndex, std::vector<int32_t>& out) const {
    auto first = m_Forward.lower_bound(ObjectFileIdentity{fileIndex, INT32_MIN});
    auto last = m_Forward.upper_bound(ObjectFileIdentity{fileIndex, INT32_MAX});
    for (auto it = first; it != last; ++it) out.push_back(it->second);
}
