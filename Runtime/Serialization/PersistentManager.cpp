/*
 * Gives each registered path a file index and uses that index for the open file and the two
 * reference tables, so the three vectors grow in step and an index stays valid after its file
 * closes. A file opens when something first needs it; opening registers its external references,
 * which can add further indices. Object lookups go from instance ID through the remapper to (file
 * index, path ID), then to the open file. While an object is read, its file is on top of the
 * active-file stack, and file-relative references are resolved against it. The main mutex guards
 * these tables, and any second mutex is taken after it.
 */
#include "Runtime/Serialization/PersistentManager.h"

#include <algorithm>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFlags.h"

namespace {

// Set by the constructor and cleared by the destructor, so creation and destruction need no other
// bookkeeping.
PersistentManager* s_PersistentManager = nullptr;

const char* const kBuiltinResourcePaths[] = {"library/morva default resources", "library/morva_web_old",
                                             "library/morva editor resources"};
const char* const kKnownResourcePaths[] = {"Resources/morva_builtin_extra"};
// The position matters: entry k fills slot k of the ResourceImageGroup, and index 2 is the one
// opened with the extra flag set.
const char* const kResourceImageExtensions[] = {"resG", "res", "resS"};
constexpr int kAwakeFromLoad = 1;

// Orders the redirect list. It uses the same StrICmp as the equality tests there, so a binary
// search and the match check after it agree.
bool LessNoCase(const std::string& a, const std::string& b) { return StrICmp(a.c_str(), b.c_str()) < 0; }

}  // namespace

bool IsBuiltinResourcesPath(const std::string& path) {
    for (const char* builtin : kBuiltinResourcePaths)
        if (StrICmp(path.c_str(), builtin) == 0) return true;
    return false;
}

// Splits the path at slashes and refuses it if one whole segment is "..". For "a/../b" the
// segments are "a" and then "..", which fails; "a..b" is a single segment and passes. The built-in
// and known names are accepted before these checks.
bool IsAcceptableExternalPath(const std::string& path) {
    if (IsBuiltinResourcesPath(path)) return true;
    for (const char* known : kKnownResourcePaths)
        if (StrICmp(path.c_str(), known) == 0) return true;
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The bound includes size() because a trailing slash puts start exactly at the end: "a/" gives
    // start 2, an empty last segment, and the loop breaks.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

PersistentManager* GetPersistentManager() { return s_PersistentManager; }

// The result of new is not kept here because the constructor stores the instance in
// s_PersistentManager, which DestroyPersistentManager later deletes.
void CreatePathNamePersistentManager(int cacheBlockCount) { new PathNamePersistentManager(0, cacheBlockCount); }

void DestroyPersistentManager() { delete s_PersistentManager; }

PersistentManager::PersistentManager(int unused, int cacheBlockCount) : m_CacheBlockCount(cacheBlockCount) {
    (void)unused;
    s_PersistentManager = this;
    SetPersistentManagerInterface(this);
}

// Files are closed under the main mutex, which is released before the integration mutex is taken
// for the queue.
PersistentManager::~PersistentManager() {
    {
        Mutex::AutoLock lock(m_MainMutex);
        for (size_t i = 0; i < m_Files.size(); ++i) CloseFile(int(i));
    }
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        // Queued objects still belong to the queue, so they are deleted with it. An entry may have
        // no object and is then just dropped.
        for (ActivationEntry& entry : m_ActivationQueue)
            if (entry.object != nullptr) LockedDeleteObject(entry.object);
        m_ActivationQueue.clear();
        // The index holds iterators into the queue, so the two must be emptied together.
        m_QueueIndex.clear();
    }
    // If another manager has been installed since, its global pointer and interface are left in
    // place.
    if (s_PersistentManager == this) {
        s_PersistentManager = nullptr;
        if (GetPersistentManagerInterface() == this) SetPersistentManagerInterface(nullptr);
    }
}

// All three vectors must grow together, since one file index is used for each of them without a
// separate size check.
void PersistentManager::AddFileSlot() {
    m_Files.push_back(nullptr);
    m_LocalToGlobal.emplace_back();
    m_GlobalToLocal.emplace_back();
}

// Empties the slot but never removes it: erasing it would shift later indices, which the remapper
// and other files' reference tables still use. A slot that is already empty is harmless.
void PersistentManager::CloseFile(int fileIndex) {
    if (fileIndex < 0 || size_t(fileIndex) >= m_Files.size()) return;
    delete m_Files[size_t(fileIndex)];
    m_Files[size_t(fileIndex)] = nullptr;
}

// --- Paths and files --------------------------------------------------------------------------------

void PersistentManager::SetPathRedirect(const std::string& path, const std::string& diskPath) {
    Mutex::AutoLock lock(m_MainMutex);
    // Finds the first entry not less than the path, which is either the match or the place where
    // an insertion keeps the list sorted.
    auto it = std::lower_bound(m_Redirects.begin(), m_Redirects.end(), path,
                               [](const std::pair<std::string, std::string>& entry, const std::string& key) {
                                   return LessNoCase(entry.first, key);
                               });
    bool found = it != m_Redirects.end() && StrICmp(it->first.c_str(), path.c_str()) == 0;
    // An empty disk path means "remove the redirect"; if there is none, nothing happens.
    if (diskPath.empty()) {
        if (found) m_Redirects.erase(it);
        return;
    }
    if (!found) m_Redirects.insert(it, std::make_pair(path, diskPath));
}

// A redirect wins over the default location and is returned exactly as it was set; other paths go
// through MakeAbsolutePath.
std::string PersistentManager::ResolveDiskPath(const std::string& path) const {
    auto it = std::lower_bound(m_Redirects.begin(), m_Redirects.end(), path,
                               [](const std::pair<std::string, std::string>& entry, const std::string& key) {
                                   return LessNoCase(entry.first, key);
                               });
    if (it != m_Redirects.end() && StrICmp(it->first.c_str(), path.c_str()) == 0) return it->second;
    return MakeAbsolutePath(path);
}

// Returns the already open file, or opens it from its resolved disk path. A missing file gives
// null without a log entry, while one that the reader refuses is reported. The slot is empty again
// after a refusal, so the next call tries afresh.
SerializedFile* PersistentManager::OpenStreamOfFileIndex(int fileIndex) {
    if (fileIndex < 0 || size_t(fileIndex) >= m_Files.size()) return nullptr;
    if (m_Files[size_t(fileIndex)] != nullptr) return m_Files[size_t(fileIndex)];
    std::string path = PathOfFileIndex(fileIndex);
    if (path.empty()) return nullptr;
    std::string diskPath = ResolveDiskPath(path);
    if (!FileExists(diskPath)) return nullptr;
    uint32_t options = IsBuiltinResourcesPath(path) ? uint32_t(kBuiltinResourceFile) : 0u;

    ResourceImageGroup images;
    for (int k = 0; k < ResourceImageGroup::kCount; ++k) {
        // The image files sit beside the main file: for "data/level0" the loop looks for
        // "data/level0.resG", then ".res", then ".resS". Absent ones leave their slot as it was.
        std::string imagePath = diskPath + "." + kResourceImageExtensions[k];
        if (FileExists(imagePath)) images.images[k] = new ResourceImage(imagePath.c_str(), k == 2);
    }
    SerializedFile* file = new SerializedFile();
    m_Files[size_t(fileIndex)] = file;
    if (!file->InitializeRead(diskPath, images, kCacheBlockSize, size_t(m_CacheBlockCount), options, 0)) {
        // Must come before CloseFile, which deletes the file that holds the error text.
        ReportRefusedFile(path, *file);
        CloseFile(fileIndex);
        return nullptr;
    }
    // A successful open rearms the report, so a later refusal of this path is logged again.
    m_ReportedRefusals.erase(path);
    RegisterFileReferences(fileIndex);
    return file;
}

void PersistentManager::ReportRefusedFile(const std::string& path, const SerializedFile& file) {
    const std::string& reason = file.GetReadError();
    // insert().second is false when the path was already reported. An empty reason returns first
    // and so does not use up the path's one report.
    if (reason.empty() || !m_ReportedRefusals.insert(path).second) return;
    if (reason == kSerializedFileCorruptedReason)
        ReportLogFormat(kLogModeError, "Failed to read file '%s' because it is corrupted.", path.c_str());
    else
        ReportLogFormat(kLogModeError, "The file '%s' could not be read: %s.", path.c_str(), reason.c_str());
}

// Builds the two translation tables between the file's own reference numbers and global file
// indices. Local number 0 is the file itself and external entry k is k + 1, so the second entry is
// local 2. A skipped entry leaves a gap instead of renumbering those after it, because object data
// refers to them by position.
void PersistentManager::RegisterFileReferences(int fileIndex) {
    SerializedFile* file = m_Files[size_t(fileIndex)];
    // Registering a reference may add file slots: the tables are indexed afresh each time.
    for (size_t k = 0; k < file->GetExternalCount(); ++k) {
        const ExternalReference& reference = file->GetExternal(k);
        if (!IsAcceptableExternalPath(reference.pathName)) {
            // References through this entry resolve to no object.
            ReportLogFormat(kLogModeError, "The file '%s' refers to the unknown file '%s'.", file->GetPathName(),
                            reference.pathName.c_str());
            continue;
        }
        int global = FindOrAddFileReference(reference, true);
        if (global < 0) continue;
        m_GlobalToLocal[size_t(fileIndex)][global] = int32_t(k + 1);
        m_LocalToGlobal[size_t(fileIndex)][int32_t(k + 1)] = global;
    }
    // Written after the loop so that a file which lists itself as an external still translates its
    // own index to 0.
    m_GlobalToLocal[size_t(fileIndex)][fileIndex] = 0;
    m_LocalToGlobal[size_t(fileIndex)][0] = fileIndex;
}

SerializedFile* PersistentManager::SerializedFileOfPath(const std::string& path) {
    int fileIndex = FindOrAddPath(path, true);
    return fileIndex < 0 ? nullptr : OpenStreamOfFileIndex(fileIndex);
}

bool PersistentManager::IsStreamOpen(const std::string& path) {
    Mutex::AutoLock lock(m_MainMutex);
    // Asks without creating, so a mere query does not register the path.
    int fileIndex = FindOrAddPath(path, false);
    return fileIndex >= 0 && m_Files[size_t(fileIndex)] != nullptr;
}

// Opens the given disk file under the logical path, bypassing redirects. The path keeps its file
// index even when the load fails.
bool PersistentManager::LoadStreamFromDiskPath(const std::string& path, const std::string& diskPath) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(path, true);
    if (fileIndex < 0) return false;
    if (m_Files[size_t(fileIndex)] != nullptr) {
        // The open file may have objects in use: it stays.
        ReportLogMessage("Tryng to load a stream which is already loaded.", __LINE__, kLogModeError);
        return false;
    }
    if (!FileExists(diskPath)) return false;
    SerializedFile* file = new SerializedFile();
    m_Files[size_t(fileIndex)] = file;
    if (!file->InitializeRead(diskPath, ResourceImageGroup(), kCacheBlockSize, size_t(m_CacheBlockCount),
                              kSerializedFileRead, 0)) {
        ReportRefusedFile(path, *file);
        CloseFile(fileIndex);
        return false;
    }
    m_ReportedRefusals.erase(path);
    // Marks the file so that UnloadUnusedStreams keeps it: a later on-demand open would resolve
    // the logical path and might not find this disk file.
    file->SetExternalStream(true);
    RegisterFileReferences(fileIndex);
    // Taken last, with the main mutex still held, as the lock order demands.
    Mutex::AutoLock pathLock(m_LoadedPathMutex);
    m_LoadedPaths.insert(path);
    return true;
}

bool PersistentManager::LoadStreamFromMemory(const std::string& path, uint8_t** blocks, uint32_t startOffset,
                                             size_t totalLength) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(path, true);
    if (fileIndex < 0) return false;
    if (m_Files[size_t(fileIndex)] != nullptr) {
        ReportLogMessage("Tryng to load a stream which is already loaded.", __LINE__, kLogModeError);
        return false;
    }
    uint32_t options =
        IsBuiltinResourcesPath(path) ? (kBuiltinResourceFile | kSerializedFileRead) : kSerializedFileRead;
    SerializedFile* file = new SerializedFile();
    m_Files[size_t(fileIndex)] = file;
    if (!file->InitializeMemoryBlocks(blocks, totalLength, startOffset, options)) {
        ReportRefusedFile(path, *file);
        CloseFile(fileIndex);
        return false;
    }
    m_ReportedRefusals.erase(path);
    RegisterFileReferences(fileIndex);
    Mutex::AutoLock pathLock(m_LoadedPathMutex);
    m_LoadedPaths.insert(path);
    return true;
}

// Uses its own small mutex, so the question can be answered while another thread holds the main
// mutex for a long read. Only streams loaded explicitly from disk or memory count, not files
// opened on demand.
bool PersistentManager::IsLoadedStreamPath(const std::string& path) {
    Mutex::AutoLock lock(m_LoadedPathMutex);
    return m_LoadedPaths.count(path) != 0;
}

void PersistentManager::UnloadStream(const std::string& path) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(path, false);
    if (fileIndex < 0 || m_Files[size_t(fileIndex)] == nullptr) return;
    CloseFile(fileIndex);
    // The tables describe the external list of the file just closed and are rebuilt when it opens
    // again. Remapper entries stay, so instance IDs already given out keep their meaning.
    m_LocalToGlobal[size_t(fileIndex)].clear();
    m_GlobalToLocal[size_t(fileIndex)].clear();
    Mutex::AutoLock pathLock(m_LoadedPathMutex);
    m_LoadedPaths.erase(path);
}

// Closes the files that OpenStreamOfFileIndex can open again from their path. Memory and external
// streams are kept, since their source is known only to whoever loaded them.
void PersistentManager::UnloadUnusedStreams() {
    Mutex::AutoLock lock(m_MainMutex);
    int unloaded = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Files.size(); ++i) {
        SerializedFile* file = m_Files[i];
        if (file == nullptr) continue;
        if (file->IsMemoryStream() || file->IsExternalStream()) {
            ++kept;
            continue;
        }
        CloseFile(int(i));
        m_LocalToGlobal[i].clear();
        m_GlobalToLocal[i].clear();
        ++unloaded;
    }
    PrintConsoleLog(
        "Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
        unloaded, kept, 0);
}

// --- Object identities ------------------------------------------------------------------------------

int32_t PersistentManager::InstanceIDForPathAndPathID(const std::string& path, int32_t pathID) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(path, true);
    return m_Remapper.InstanceIDForFileAndPathID(ObjectFileIdentity{fileIndex, pathID});
}

// May open the file. The result is -1 both when the file cannot be opened and when it has no such
// object.
int PersistentManager::ClassIDForPathAndPathID(const std::string& path, int32_t pathID) {
    Mutex::AutoLock lock(m_MainMutex);
    SerializedFile* file = SerializedFileOfPath(path);
    if (file == nullptr || !file->IsAvailable(pathID)) return -1;
    return file->GetClassID(pathID);
}

// Drops the identities and adopted objects of the file but leaves the file itself open. True means
// the path was known, even if nothing was mapped.
bool PersistentManager::ForgetPathIDsOfPath(const std::string& path) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(path, false);
    if (fileIndex < 0) return false;
    std::vector<int32_t> removed;
    m_Remapper.RemoveFile(fileIndex, removed);
    m_AdoptedObjects.erase(fileIndex);
    return true;
}

// Adds to the set without clearing it.
void PersistentManager::CollectLoadedInstanceIDsOfPath(const std::string& path, std::set<int32_t>& out) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(path, false);
    if (fileIndex < 0) return;
    m_Remapper.CollectLoadedInstanceIDs(fileIndex, out);
    auto adopted = m_AdoptedObjects.find(fileIndex);
    if (adopted == m_AdoptedObjects.end()) return;
    // Adopted IDs are not removed when their object dies, so each one is checked for a live object
    // here.
    for (int32_t id : adopted->second)
        if (FindObjectFromInstanceID(id) != nullptr) out.insert(id);
}

// Does nothing for ID 0 or for an owner without a file. Adding the same ID twice has no further
// effect, as the IDs form a set.
void PersistentManager::AdoptObjectIntoFileOf(int32_t ownerInstanceID, int32_t addedInstanceID) {
    Mutex::AutoLock lock(m_MainMutex);
    ObjectFileIdentity identity;
    if (addedInstanceID == 0 || !m_Remapper.InstanceIDToFileAndPathID(ownerInstanceID, identity) ||
        identity.serializedFileIndex < 0)
        return;
    m_AdoptedObjects[identity.serializedFileIndex].insert(addedInstanceID);
}

bool PersistentManager::InstanceIDToFileIdentity(int32_t instanceID, ObjectFileIdentity& out) {
    Mutex::AutoLock lock(m_MainMutex);
    return m_Remapper.InstanceIDToFileAndPathID(instanceID, out);
}

// True if the object is already queued, or if its file opens, contains it, and its class can be
// instantiated. The object itself is not read, though its file may be opened.
bool PersistentManager::IsObjectAvailable(int32_t instanceID) {
    Mutex::AutoLock lock(m_MainMutex);
    {
        // Held only for the queue lookup, so the main thread's integration is not blocked while a
        // file is opened below.
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (FindQueuedObject(instanceID) != nullptr) return true;
    }
    ObjectFileIdentity identity;
    if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, identity)) return false;
    SerializedFile* file = OpenStreamOfFileIndex(identity.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(identity.pathID)) return false;
    RTTI* record = FindClassRecord(file->GetClassID(identity.pathID));
    return record != nullptr && record->factory != nullptr && !record->isAbstract;
}

// Caller holds the main mutex. Only a file that is already open is marked; a closed one is not
// opened for this.
void PersistentManager::DestroyInFile(int32_t instanceID) {
    ObjectFileIdentity identity;
    if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, identity) || identity.serializedFileIndex < 0) return;
    if (size_t(identity.serializedFileIndex) >= m_Files.size()) return;
    SerializedFile* file = m_Files[size_t(identity.serializedFileIndex)];
    if (file != nullptr) file->MarkDestroyed(identity.pathID);
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode) {
    Morva::Object* object = FindObjectFromInstanceID(instanceID);
    if (object != nullptr && !object->IsPersistent()) return;
    Mutex::AutoLock lock(m_MainMutex);
    // Must run before RemoveInstanceID, because it finds the file entry through the very mapping
    // that call removes.
    if (mode == 1) DestroyInFile(instanceID);
    m_Remapper.RemoveInstanceID(instanceID);
    if (object != nullptr) object->SetIsPersistent(false);
}

// Only ever raises the mark: with a value of 10000, a highest ID of 500 becomes 10000 and one of
// 12000 stays.
void PersistentManager::ReserveInstanceIDsBelow(int32_t value) {
    Mutex::AutoLock lock(m_MainMutex);
    if (m_Remapper.GetHighestInstanceID() < value) m_Remapper.SetHighestInstanceID(value);
}

void PersistentManager::RaiseInstanceIDBases() {
    ReserveInstanceIDsBelow(10000);
    ReserveLowRuntimeInstanceIDs();
}

// Gives every creatable object of the file an instance ID without loading it. An unusable name
// yields index -1, for which OpenStreamOfFileIndex returns null. Results are appended to the
// output.
bool PersistentManager::CollectObjectsInFile(const char* fileName, std::vector<ManagerInFile>& out) {
    Mutex::AutoLock lock(m_MainMutex);
    int fileIndex = FindOrAddPath(fileName, true);
    SerializedFile* file = OpenStreamOfFileIndex(fileIndex);
    if (file == nullptr) return false;
    std::vector<int32_t> pathIDs;
    file->CollectCreatablePathIDs(pathIDs);
    for (int32_t pathID : pathIDs) {
        int32_t instanceID = m_Remapper.InstanceIDForFileAndPathID(ObjectFileIdentity{fileIndex, pathID});
        if (instanceID != 0) out.push_back(ManagerInFile{file->GetClassID(pathID), instanceID});
    }
    return true;
}

// --- References -------------------------------------------------------------------------------------

int32_t PersistentManager::LocalReferenceToInstanceID(int32_t fileID, int32_t pathID) {
    // With no file being read or written there is nothing to be relative to, so the reference is
    // null.
    if (m_ActiveFiles.empty()) return 0;
    return LocalReferenceToInstanceID(m_ActiveFiles.back(), fileID, pathID);
}

// Path ID 0 is the null reference. Otherwise the file ID is translated through the table of the
// given file: if file 3 maps local 2 to global 7, then (2, 15) becomes path ID 15 in file 7. An
// external refused at registration has no table entry and gives 0.
int32_t PersistentManager::LocalReferenceToInstanceID(int fileIndex, int32_t fileID, int32_t pathID) {
    if (pathID == 0) return 0;
    int global = fileIndex;
    if (fileID != 0) {
        if (fileIndex < 0 || size_t(fileIndex) >= m_LocalToGlobal.size()) return 0;
        const std::map<int32_t, int32_t>& table = m_LocalToGlobal[size_t(fileIndex)];
        auto it = table.find(fileID);
        if (it == table.end()) return 0;
        global = it->second;
    }
    return m_Remapper.InstanceIDForFileAndPathID(ObjectFileIdentity{global, pathID});
}

// The reverse translation, for writing: each early return gives {0, 0}, the null reference. It can
// change the active file, since a target in a file not yet referenced gets a new external entry.
FileIdentifierPair PersistentManager::InstanceIDToLocalReference(int32_t instanceID) {
    FileIdentifierPair result{0, 0};
    ObjectFileIdentity identity;
    if (instanceID == 0 || !m_Remapper.InstanceIDToFileAndPathID(instanceID, identity)) return result;
    if (m_ActiveFiles.empty()) return result;
    int active = m_ActiveFiles.back();
    if (active < 0 || size_t(active) >= m_Files.size()) return result;
    std::map<int32_t, int32_t>& globalToLocal = m_GlobalToLocal[size_t(active)];
    auto it = globalToLocal.find(identity.serializedFileIndex);
    if (it != globalToLocal.end()) {
        result.fileID = it->second;
    } else {
        SerializedFile* file = m_Files[size_t(active)];
        if (file == nullptr) return result;
        file->AddExternalReference(FileReferenceOfFileIndex(identity.serializedFileIndex));
        // The new entry is last, so its number equals the count after adding: with two externals
        // before, it becomes 3, matching the k + 1 numbering of RegisterFileReferences.
        result.fileID = int32_t(file->GetExternalCount());
        globalToLocal[identity.serializedFileIndex] = result.fileID;
        // Both directions are recorded, so the next reference to that file reuses the entry.
        m_LocalToGlobal[size_t(active)][result.fileID] = identity.serializedFileIndex;
    }
    result.pathID = identity.pathID;
    return result;
}

// --- Loading ----------------------------------------------------------------------------------------

Morva::Object* PersistentManager::LoadObject(int32_t instanceID) {
    Mutex::AutoLock lock(m_MainMutex);
    // Asked first because objects read on another thread wait in the queue unregistered; the
    // lookup by instance ID below would miss them and the object would be read twice.
    if (Morva::Object* threaded = TakeCompletedEntry(instanceID)) return threaded;
    if (Morva::Object* live = FindObjectFromInstanceID(instanceID)) return live;
    ObjectFileIdentity identity;
    if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, identity) || identity.serializedFileIndex == -1)
        return nullptr;
    SerializedFile* file = OpenStreamOfFileIndex(identity.serializedFileIndex);
    if (file == nullptr) return nullptr;
    Morva::Object* object = nullptr;
    // The active files form a stack, so a load started while another object is being read restores
    // the outer file when it pops.
    PushActiveFile(identity.serializedFileIndex);
    file->ReadObject(identity.pathID, instanceID, kCreateObjectDefault, true, &object);
    // Popped before the object awakens, so references resolved during its awake call are not taken
    // as relative to this file.
    PopActiveFile();
    if (object != nullptr) {
        object->CheckConsistency();
        object->AwakeAfterLoad(kAwakeFromLoad);
    }
    return object;
}

// Hands the existing object to the reader under its current instance ID, then awakens it again.
// The two messages separate an object without any file identity from one whose file is absent or
// cannot be opened.
bool PersistentManager::ReloadFromDisk(Morva::Object* object) {
    Mutex::AutoLock lock(m_MainMutex);
    ObjectFileIdentity identity;
    if (object == nullptr || !m_Remapper.InstanceIDToFileAndPathID(object->GetInstanceID(), identity)) {
        ReportLogMessage("Trying to reload asset from disk that is not stored on disk", __LINE__, kLogModeError);
        return false;
    }
    SerializedFile* file =
        identity.serializedFileIndex == -1 ? nullptr : OpenStreamOfFileIndex(identity.serializedFileIndex);
    if (file == nullptr) {
        ReportLogMessage("Trying to reload asset but can't find object on disk", __LINE__, kLogModeError);
        return false;
    }
    PushActiveFile(identity.serializedFileIndex);
    file->ReadObject(identity.pathID, object->GetInstanceID(), kCreateObjectDefault, true, &object);
    PopActiveFile();
    object->AwakeAfterLoad(kAwakeFromLoad);
    return true;
}

// --- PathNamePersistentManager ----------------------------------------------------------------------

int PathNamePersistentManager::FindOrAddPath(const std::string& path, bool create) {
    std::string key = ToLower(path);
    auto it = m_PathToIndex.find(key);
    if (it != m_PathToIndex.end()) return it->second;
    if (!create || path.empty()) return -1;
    // The new index is the current path count, which matches the slot that AddFileSlot appends
    // only while each added path is paired with one such call.
    int fileIndex = int(m_Paths.size());
    m_PathToIndex.emplace(std::move(key), fileIndex);
    m_Paths.push_back(path);
    AddFileSlot();
    return fileIndex;
}

// Only the path name identifies the file; other details of the reference play no part.
int PathNamePersistentManager::FindOrAddFileReference(const ExternalReference& reference, bool create) {
    return FindOrAddPath(reference.pathName, create);
}

std::string PathNamePersistentManager::PathOfFileIndex(int fileIndex) const {
    return fileIndex >= 0 && size_t(fileIndex) < m_Paths.size() ? m_Paths[size_t(fileIndex)] : std::string();
}

ExternalReference PathNamePersistentManager::FileReferenceOfFileIndex(int fileIndex) const {
    ExternalReference reference;
    reference.pathName = PathOfFileIndex(fileIndex);
    return reference;
}
