#pragma once
// PersistentManager: the one owner of the player's serialized files. It gives every file path a
// file index, opens a file when something of it is first needed, maps persistent objects between
// (file index, path ID) and instance IDs, translates references inside object data, and loads
// objects on demand. PathNamePersistentManager is the player's concrete manager (files by path).
//
// Lock order: the main mutex, then the integration or loaded-path mutex, then the object mutex.

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Serialization/PersistentManagerInterface.h"
#include "Runtime/Serialization/Remapper.h"
#include "Runtime/Serialization/SerializedFile.h"

class AwakeAfterLoadQueue;
namespace Morva {
class Object;
}

// Counts the items of a batch load into an optional progress output (scaled, never above scale).
struct LoadProgressCounter {
    float* output = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float processed = 0.0f;
    void ItemProcessed();
};

// True for the built-in resource files (compared ASCII case-insensitively).
bool IsBuiltinResourcesPath(const std::string& path);
// External-reference paths come from file content: only relative names without "..", and the
// known built-in names, may name a file.
bool IsAcceptableExternalPath(const std::string& path);

class PersistentManager : public IPersistentManager {
  public:
    static constexpr size_t kCacheBlockSize = 7168;

    PersistentManager(int unused, int cacheBlockCount);
    ~PersistentManager() override;

    // The path table; the caller holds the main mutex.
    virtual int FindOrAddFileReference(const ExternalReference& reference, bool create) = 0;
    virtual int FindOrAddPath(const std::string& path, bool create) = 0;
    virtual std::string PathOfFileIndex(int fileIndex) const = 0;
    virtual ExternalReference FileReferenceOfFileIndex(int fileIndex) const = 0;

    void Lock() override { m_MainMutex.Lock(); }
    void Unlock() override { m_MainMutex.Unlock(); }

    // Paths and files.
    void SetPathRedirect(const std::string& path, const std::string& diskPath);
    std::string ResolveDiskPath(const std::string& path) const;
    // Caller holds the main mutex. Null when the file cannot be opened (retried on the next call).
    SerializedFile* OpenStreamOfFileIndex(int fileIndex);
    SerializedFile* SerializedFileOfPath(const std::string& path);
    bool IsStreamOpen(const std::string& path);
    bool IsStreamLoaded(const std::string& path) { return IsStreamOpen(path); }
    // A path whose file is already open keeps that file: the call reports and fails.
    bool LoadStreamFromDiskPath(const std::string& path, const std::string& diskPath);
    bool LoadStreamFromFile(const std::string& path, const std::string& diskPath) {
        return LoadStreamFromDiskPath(path, diskPath);
    }
    // The blocks (102400 bytes each) stay the caller's and must outlive the file.
    bool LoadStreamFromMemory(const std::string& path, uint8_t** blocks, uint32_t startOffset, size_t totalLength);
    bool IsLoadedStreamPath(const std::string& path);
    void UnloadStream(const std::string& path);
    void UnloadUnusedStreams();

    // Object identities.
    int32_t InstanceIDForPathAndPathID(const std::string& path, int32_t pathID);
    int ClassIDForPathAndPathID(const std::string& path, int32_t pathID);
    bool ForgetPathIDsOfPath(const std::string& path);
    void CollectLoadedInstanceIDsOfPath(const std::string& path, std::set<int32_t>& out);
    bool IsObjectAvailable(int32_t instanceID);
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override;
    void RaiseInstanceIDBases();
    bool InstanceIDToFileIdentity(int32_t instanceID, ObjectFileIdentity& out);
    InstanceIDRemapper& GetRemapper() { return m_Remapper; }

    // References inside object data, relative to the active file (no lock: the caller reads or
    // writes under the main mutex).
    int32_t LocalReferenceToInstanceID(int32_t fileID, int32_t pathID);
    int32_t LocalReferenceToInstanceID(int fileIndex, int32_t fileID, int32_t pathID);
    FileIdentifierPair InstanceIDToLocalReference(int32_t instanceID);
    void PushActiveFile(int fileIndex) { m_ActiveFiles.push_back(fileIndex); }
    void PopActiveFile() { m_ActiveFiles.pop_back(); }

    // Loading on the main thread.
    Morva::Object* LoadObject(int32_t instanceID);
    bool ReloadFromDisk(Morva::Object* object);
    // Registers and awakens (in class order) every object read on another thread; only while no
    // load runs on the loading thread.
    void IntegrateAllThreadedObjects();

    // Loading thread. Objects are read unregistered into the activation queue; the main thread
    // publishes them (time-sliced, all at once, or through an awake-after-load queue).
    void LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgressCounter* progress);
    // True on failure (path not registrable, file not openable). pathIDs null with count -1: every
    // creatable object of the file. With sceneOption the instance IDs follow arithmetically from
    // the path IDs and get no remapper entries.
    bool LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDsOut, int count,
                               bool sceneOption, LoadProgressCounter* progress);
    // Allows integration and waits until the main thread has emptied the activation queue.
    void WaitForIntegration();
    // Hands every queued object to the awake queue (entries without an object are dropped).
    void MoveQueueToAwakeQueue(AwakeAfterLoadQueue& queue);

    // Main thread.
    // Activates queued objects until the budget has passed (at least one per call); never waits.
    void IntegrateThreadedObjects(float budgetSeconds);
    static void AwakeQueue(AwakeAfterLoadQueue& queue);
    Morva::Object* TakeCompletedEntry(int32_t instanceID);
    Morva::Object* FindQueuedObject(int32_t instanceID);
    bool IsQueuedOrBeingLoaded(int32_t instanceID);
    bool HasObjectsToIntegrate();
    bool IsIntegrationAllowed();
    // Sets to 0 every ID that is queued or alive, so a batch does not read it again.
    void ClearQueuedAndLiveIDs(int32_t* instanceIDs, int count);

    // IPersistentManager.
    Morva::Object* ReadObject(int32_t instanceID) override { return LoadObject(instanceID); }
    Morva::Object* ReadObjectThreaded(int32_t instanceID) override;
    bool IsInstanceIDLoadable(int32_t instanceID) override { return IsObjectAvailable(instanceID); }
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override {
        return LocalReferenceToInstanceID(fileID, pathID);
    }
    FileIdentifierPair InstanceIDToFileIDAndPathID(int32_t instanceID) override {
        return InstanceIDToLocalReference(instanceID);
    }
    bool CollectObjectsInFile(const char* fileName, std::vector<ManagerInFile>& out) override;
    void ReserveInstanceIDsBelow(int32_t value) override;
    void AdoptObjectIntoFileOf(int32_t ownerInstanceID, int32_t addedInstanceID) override;

  protected:
    // A new file index's empty slot and tables.
    void AddFileSlot();

  private:
    void RegisterFileReferences(int fileIndex);
    void CloseFile(int fileIndex);
    // Logs why the reader refused a file, once per path until the path opens again (a file that
    // is asked for every frame must not flood the log). Caller holds the main mutex.
    void ReportRefusedFile(const std::string& path, const SerializedFile& file);
    void DestroyInFile(int32_t instanceID);
    struct ActivationEntry {
        int32_t instanceID;
        Morva::Object* object;
        bool completed;
    };
    typedef std::list<ActivationEntry> ActivationQueue;
    // Caller holds the integration mutex.
    ActivationQueue::iterator AddQueueEntry(int32_t instanceID);
    void RemoveQueueEntry(ActivationQueue::iterator entry);
    // Releases the integration mutex (held on entry) before the awake call.
    void ActivateEntry(const ActivationEntry& entry);
    // The common core of the loading-thread readers; caller holds the main mutex, the file is open
    // and its index active.
    Morva::Object* ReadQueuedEntry(SerializedFile& file, int32_t pathID, int32_t instanceID, bool persistent,
                                   LoadProgressCounter* progress);

    std::vector<SerializedFile*> m_Files;
    std::vector<std::map<int32_t, int32_t>> m_LocalToGlobal;
    std::vector<std::map<int32_t, int32_t>> m_GlobalToLocal;
    InstanceIDRemapper m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_Redirects;
    int m_CacheBlockCount;
    std::deque<int32_t> m_ActiveFiles;
    std::set<std::string> m_LoadedPaths;
    std::set<std::string> m_ReportedRefusals;
    // Per file index: run-time objects that repairs added to the file's objects.
    std::map<int32_t, std::set<int32_t>> m_AdoptedObjects;
    Mutex m_MainMutex;
    Mutex m_IntegrationMutex;
    Mutex m_LoadedPathMutex;
    // Objects read on another thread, waiting for the main thread (all under the integration mutex).
    ActivationQueue m_ActivationQueue;
    std::map<int32_t, ActivationQueue::iterator> m_QueueIndex;
    std::set<int32_t> m_BeingLoaded;
    bool m_IntegrationAllowed = false;
};

class PathNamePersistentManager : public PersistentManager {
  public:
    PathNamePersistentManager(int unused, int cacheBlockCount) : PersistentManager(unused, cacheBlockCount) {}

    int FindOrAddFileReference(const ExternalReference& reference, bool create) override;
    int FindOrAddPath(const std::string& path, bool create) override;
    std::string PathOfFileIndex(int fileIndex) const override;
    ExternalReference FileReferenceOfFileIndex(int fileIndex) const override;

  private:
    std::map<std::string, int> m_PathToIndex;  // keys in ASCII lower case
    std::vector<std::string> m_Paths;          // as first registered
};

// The global instance (null before start-up and after shutdown).
PersistentManager* GetPersistentManager();
void CreatePathNamePersistentManager(int cacheBlockCount = 2);
void DestroyPersistentManager();
