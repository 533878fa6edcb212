// The loading thread's half of the persistent manager: objects read there are created unregistered,
// parked in the activation queue and published on the main thread.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace {
// Objects read on the loading thread are awakened with this mode when published.
constexpr int kAwakeFromLoadThreaded = 3;
// The loading thread polls the queue while the main thread integrates.
constexpr double kIntegrationPollSeconds = 0.001;

// Objects the loading thread is reading right now, by instance ID: each points at the read's output,
// which holds the object from its creation on, before its fields are read. A reference back to an
// object still being read (scripts that refer to each other, resolved while they are read) finds it
// here; its queue entry only gets the object once the read is done.
thread_local std::unordered_map<int32_t, Morva::Object**> t_beingRead;

// Registers the read of one object for its duration (nested reads stack; each removes its own entry).
class BeingRead {
  public:
    // If the ID is already registered, emplace keeps the outer read's pointer and m_Added stays
    // false, so the inner guard's destructor leaves the outer entry in place.
    BeingRead(int32_t instanceID, Morva::Object** output) : m_ID(instanceID) {
        m_Added = t_beingRead.emplace(instanceID, output).second;
    }
    ~BeingRead() {
        if (m_Added) t_beingRead.erase(m_ID);
    }
    BeingRead(const BeingRead&) = delete;
    BeingRead& operator=(const BeingRead&) = delete;

  private:
    int32_t m_ID;
    bool m_Added = false;
};

// Null has two meanings: the ID is not being read on this thread, or its read has not created the
// object yet. The stored pointer is followed at lookup time, so the object is found as soon as
// ReadObject writes its output.
Morva::Object* ObjectBeingRead(int32_t instanceID) {
    auto it = t_beingRead.find(instanceID);
    return it == t_beingRead.end() ? nullptr : *it->second;
}
}  // namespace

void LoadProgressCounter::ItemProcessed() {
    // Clamped so that extra items cannot push the result past scale. With total 4 and scale 0.5,
    // the third item writes 3 * 0.5 / 4 = 0.375; a total of 0 writes 1.0 and avoids the division.
    processed = std::min(processed + 1.0f, total);
    if (output != nullptr) *output = total == 0.0f ? 1.0f : processed * scale / total;
}

// --- Queue operations (integration mutex held by the caller) ----------------------------------------

PersistentManager::ActivationQueue::iterator PersistentManager::AddQueueEntry(int32_t instanceID) {
    // Appending keeps the order in which reads began, and IntegrateThreadedObjects publishes in
    // that order. A neighbour's entry lands behind the object that pulled it in.
    m_ActivationQueue.push_back(ActivationEntry{instanceID, nullptr, false});
    auto entry = std::prev(m_ActivationQueue.end());
    m_QueueIndex[instanceID] = entry;
    return entry;
}

void PersistentManager::RemoveQueueEntry(ActivationQueue::iterator entry) {
    // A later entry of the same ID may own the index; leave it alone then.
    auto indexed = m_QueueIndex.find(entry->instanceID);
    if (indexed != m_QueueIndex.end() && indexed->second == entry) m_QueueIndex.erase(indexed);
    m_ActivationQueue.erase(entry);
}

// Entered with the integration mutex locked and left with it unlocked on both paths. The entry
// must be a copy, since callers have already erased the list node. A null object is a failed read
// with nothing to publish.
void PersistentManager::ActivateEntry(const ActivationEntry& entry) {
    if (entry.object == nullptr) {
        m_IntegrationMutex.Unlock();
        return;
    }
    // Registered under the same lock hold that took the entry off the queue, so
    // ClearQueuedAndLiveIDs finds the object either queued or registered, with no gap between.
    RegisterObjectInIDMapLocked(entry.object);
    m_IntegrationMutex.Unlock();
    // Awake code may load further objects, so it runs without the integration mutex.
    entry.object->CheckConsistency();
    entry.object->AwakeAfterLoad(kAwakeFromLoadThreaded);
}

// Also null while the entry is still being read, because its object is stored on completion; the
// reading thread asks ObjectBeingRead first.
Morva::Object* PersistentManager::FindQueuedObject(int32_t instanceID) {
    Mutex::AutoLock integration(m_IntegrationMutex);
    auto it = m_QueueIndex.find(instanceID);
    return it == m_QueueIndex.end() ? nullptr : it->second->object;
}

bool PersistentManager::IsQueuedOrBeingLoaded(int32_t instanceID) {
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_QueueIndex.count(instanceID) != 0 || m_BeingLoaded.count(instanceID) != 0;
}

bool PersistentManager::HasObjectsToIntegrate() {
    Mutex::AutoLock integration(m_IntegrationMutex);
    return !m_ActivationQueue.empty();
}

bool PersistentManager::IsIntegrationAllowed() {
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_IntegrationAllowed;
}

// Zeroes in place the IDs that need no read. The queue is checked before the live objects: in the
// reverse order, an object published by ActivateEntry between the two checks would be missed by
// both.
void PersistentManager::ClearQueuedAndLiveIDs(int32_t* instanceIDs, int count) {
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
            if (m_QueueIndex.count(instanceIDs[i]) != 0) instanceIDs[i] = 0;
    }
    ObjectCreationLock objects;
    for (int i = 0; i < count; ++i)
        if (instanceIDs[i] != 0 && FindObjectFromInstanceIDUnlocked(instanceIDs[i]) != nullptr) instanceIDs[i] = 0;
}

// --- Loading thread ---------------------------------------------------------------------------------

Morva::Object* PersistentManager::ReadQueuedEntry(SerializedFile& file, int32_t pathID, int32_t instanceID,
                                                  bool persistent, LoadProgressCounter* progress) {
    ActivationQueue::iterator entry;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        entry = AddQueueEntry(instanceID);
    }
    Morva::Object* object = nullptr;
    {
        BeingRead reading(instanceID, &object);
        file.ReadObject(pathID, instanceID, kCreateObjectFromNonMainThread, persistent, &object);
    }
    if (progress != nullptr) progress->ItemProcessed();
    // Threaded awake work runs before completed is set, since the main thread may integrate the
    // entry as soon as it sees the flag.
    if (object != nullptr) object->AwakeAfterLoadThreaded();
    Mutex::AutoLock integration(m_IntegrationMutex);
    // List iterators stay valid; the main thread removes only completed entries.
    entry->object = object;
    // Set for a null object too; otherwise a failed read would stall the entries queued behind it.
    entry->completed = true;
    return object;
}

Morva::Object* PersistentManager::ReadObjectThreaded(int32_t instanceID) {
    Mutex::AutoLock lock(m_MainMutex);
    // The order matters: an object still being read has a queue entry whose object is null, so
    // this lookup is what ends a cycle such as A referring to B and B back to A.
    if (Morva::Object* reading = ObjectBeingRead(instanceID)) return reading;
    if (Morva::Object* queued = FindQueuedObject(instanceID)) return queued;
    ObjectFileIdentity identity;
    if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, identity) || identity.serializedFileIndex == -1)
        return nullptr;
    SerializedFile* file = OpenStreamOfFileIndex(identity.serializedFileIndex);
    if (file == nullptr) return nullptr;
    // IDs inside the preassigned range belong to the scene file being loaded, so a neighbour
    // pulled in from it is created non-persistent, matching the !sceneOption that
    // LoadWholeFileThreaded passes.
    bool persistent = !(m_Remapper.GetRangeFile() != -1 && instanceID >= m_Remapper.GetRangeStart() &&
                        instanceID <= m_Remapper.GetRangeEnd());
    PushActiveFile(identity.serializedFileIndex);
    ActivationQueue::iterator entry;
    {
        // Visible to lookups at once: reading its neighbours must find it, not read it again.
        Mutex::AutoLock integration(m_IntegrationMutex);
        entry = AddQueueEntry(instanceID);
        // Outlives the queue entry, so the batch loops skip this ID even after the main thread has
        // published the object. In a batch of A and B where reading A pulls in B, the loop finds B
        // here and does not read it twice.
        m_BeingLoaded.insert(instanceID);
    }
    Morva::Object* object = nullptr;
    {
        BeingRead reading(instanceID, &object);
        file->ReadObject(identity.pathID, instanceID, kCreateObjectFromNonMainThread, persistent, &object);
    }
    PopActiveFile();
    if (object != nullptr) object->AwakeAfterLoadThreaded();
    Mutex::AutoLock integration(m_IntegrationMutex);
    entry->object = object;
    entry->completed = true;
    return object;
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgressCounter* progress) {
    if (count <= 0) return;
    Mutex::AutoLock lock(m_MainMutex);
    std::vector<int32_t> ids(instanceIDs, instanceIDs + count);
    ClearQueuedAndLiveIDs(ids.data(), count);
    for (int32_t instanceID : ids) {
        SerializedFile* file = nullptr;
        ObjectFileIdentity identity;
        bool skip = instanceID == 0;
        if (!skip) {
            Mutex::AutoLock integration(m_IntegrationMutex);
            skip = m_BeingLoaded.count(instanceID) != 0;
        }
        if (!skip && m_Remapper.InstanceIDToFileAndPathID(instanceID, identity) && identity.serializedFileIndex != -1)
            file = OpenStreamOfFileIndex(identity.serializedFileIndex);
        if (skip || file == nullptr) {
            if (progress != nullptr) progress->ItemProcessed();
            continue;
        }
        PushActiveFile(identity.serializedFileIndex);
        ReadQueuedEntry(*file, identity.pathID, instanceID, true, progress);
        PopActiveFile();
    }
    Mutex::AutoLock integration(m_IntegrationMutex);
    // The set serves one batch; a leftover ID would make a later batch skip an object that may
    // have been unloaded since.
    m_BeingLoaded.clear();
}

// Returns true on failure and false on success. The failures come before the file is pushed as
// active and before a range is set, so neither has to be undone.
bool PersistentManager::LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDsOut,
                                              int count, bool sceneOption, LoadProgressCounter* progress) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(path, true);
    if (fileIndex == -1) return true;
    SerializedFile* file = OpenStreamOfFileIndex(fileIndex);
    if (file == nullptr) return true;

    std::vector<int32_t> ids;
    std::vector<int32_t> allPathIDs;
    if (count == -1 || pathIDs == nullptr) {
        file->CollectCreatablePathIDs(allPathIDs);
        pathIDs = allPathIDs.data();
        count = int(allPathIDs.size());
        if (progress != nullptr) progress->total += float(count);
    }
    ids.assign(size_t(count), 0);

    if (sceneOption) {
        int32_t largest = 0;
        for (int i = 0; i < count; ++i) largest = std::max(largest, pathIDs[i]);
        // Scene objects get a fresh block of IDs above the highest one in use. With a highest ID
        // of 100 and path IDs up to 5, start is 102, end is 112 and path ID 3 becomes 108. The
        // 64-bit sums keep the range check below from overflowing.
        int64_t start = int64_t(m_Remapper.GetHighestInstanceID()) + 2;
        int64_t end = start + 2 * int64_t(largest);
        if (end > INT32_MAX) {
            ReportLogMessage("Scene file path IDs exceed the instance-ID range", __LINE__, kLogModeError);
            return true;
        }
        // Set before any object is read, so references between the scene's objects resolve to the
        // same IDs through the remapper; raising the highest ID keeps other new mappings out of
        // the block.
        m_Remapper.SetPreallocatedRange(fileIndex, int32_t(start), int32_t(end));
        m_Remapper.SetHighestInstanceID(int32_t(end));
        for (int i = 0; i < count; ++i) ids[size_t(i)] = pathIDs[i] < 0 ? 0 : int32_t(start + 2 * int64_t(pathIDs[i]));
    } else {
        for (int i = 0; i < count; ++i)
            ids[size_t(i)] = m_Remapper.InstanceIDForFileAndPathID(ObjectFileIdentity{fileIndex, pathIDs[i]});
        ClearQueuedAndLiveIDs(ids.data(), count);
    }

    PushActiveFile(fileIndex);
    for (int i = 0; i < count; ++i) {
        int32_t instanceID = ids[size_t(i)];
        bool skip = instanceID == 0;
        if (!skip) {
            Mutex::AutoLock integration(m_IntegrationMutex);
            skip = m_BeingLoaded.count(instanceID) != 0;
        }
        if (skip) {
            if (progress != nullptr) progress->ItemProcessed();
            continue;
        }
        ReadQueuedEntry(*file, pathIDs[i], instanceID, !sceneOption, progress);
    }
    PopActiveFile();
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_BeingLoaded.clear();
    }
    // Items that were already queued or alive, or had no valid ID, are reported as 0.
    if (instanceIDsOut != nullptr) std::copy(ids.begin(), ids.end(), instanceIDsOut);
    if (sceneOption) m_Remapper.ClearPreallocatedRange();
    return false;
}

// Blocks the loading thread until another thread has emptied the queue; on the main thread it
// would wait for itself. When IntegrateThreadedObjects drains the queue, the last object is
// registered by then, but its AwakeAfterLoad may still be running.
void PersistentManager::WaitForIntegration() {
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_IntegrationAllowed = true;
    }
    while (HasObjectsToIntegrate()) Thread::Sleep(kIntegrationPollSeconds);
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_IntegrationAllowed = false;
}

void PersistentManager::MoveQueueToAwakeQueue(AwakeAfterLoadQueue& queue) {
    Mutex::AutoLock integration(m_IntegrationMutex);
    queue.Reserve(m_ActivationQueue.size());
    for (ActivationEntry& entry : m_ActivationQueue)
        if (entry.object != nullptr) queue.Add(*entry.object);
    m_ActivationQueue.clear();
    m_QueueIndex.clear();
}

// --- Main thread ------------------------------------------------------------------------------------

void PersistentManager::IntegrateThreadedObjects(float budgetSeconds) {
    // TryLock keeps the main thread from waiting for the loading thread; a busy mutex just
    // postpones the work to a later call.
    if (!m_IntegrationMutex.TryLock()) return;
    if (m_ActivationQueue.empty() || !m_IntegrationAllowed) {
        m_IntegrationMutex.Unlock();
        return;
    }
    double start = GetTimeSinceStartup();
    for (;;) {
        // Copied because RemoveQueueEntry destroys the node. Entries leave strictly from the front
        // here, so an unfinished one ends the call and those behind it wait.
        ActivationEntry front = m_ActivationQueue.front();
        if (!front.completed) {
            ReportLogMessage("Stalling Integration because ThreadAwake for object is not completed", __LINE__,
                             kLogModeError);
            m_IntegrationMutex.Unlock();
            return;
        }
        RemoveQueueEntry(m_ActivationQueue.begin());
        ActivateEntry(front);  // releases the integration mutex
        if (!m_IntegrationMutex.TryLock()) return;
        // Everything is checked again because the mutex was free during the awake. The budget is
        // tested after each object, so even a budget of 0 lets one completed object through.
        if (!m_IntegrationAllowed || m_ActivationQueue.empty() || GetTimeSinceStartup() - start > budgetSeconds) {
            m_IntegrationMutex.Unlock();
            return;
        }
    }
}

void PersistentManager::IntegrateAllThreadedObjects() {
    AwakeAfterLoadQueue queue(MemoryLabel::TempAlloc);
    MoveQueueToAwakeQueue(queue);
    // Repairs look at neighbours: every object is published before the first one is checked.
    queue.RegisterAllInstanceIDs();
    for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
        for (const AwakeAfterLoadQueue::Item& item : queue.GetBucket(bucket)) item.object->CheckConsistency();
    AwakeQueue(queue);
}

void PersistentManager::AwakeQueue(AwakeAfterLoadQueue& queue) { queue.AwakeAllSortedByID(kAwakeFromLoadThreaded); }

// Locks by hand rather than with AutoLock, since ActivateEntry releases the mutex. An unfinished
// entry stays queued and yields null; a failed read also yields null, but its entry is removed.
Morva::Object* PersistentManager::TakeCompletedEntry(int32_t instanceID) {
    m_IntegrationMutex.Lock();
    auto indexed = m_QueueIndex.find(instanceID);
    if (indexed == m_QueueIndex.end()) {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    if (!indexed->second->completed) {
        ReportLogMessage("Internal thread activation error. Activating object that has not been fully thread loaded.",
                         __LINE__, kLogModeError);
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    ActivationEntry entry = *indexed->second;
    RemoveQueueEntry(indexed->second);
    ActivateEntry(entry);
    return entry.object;
}
