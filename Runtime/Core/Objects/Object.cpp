/*
 * Gives engine objects their instance IDs, keeps the process-wide map from ID to live object, and
 * creates, finds and deletes objects. Until InitializeObjectRegistries has built the map,
 * registration does nothing and lookups give null. Creation goes from class record to factory,
 * then the ID and cached class ID are set, and only then does the object enter the map. Deletion
 * sends the destroy events, removes the map entry, runs the destructor and frees the memory. One
 * lock guards map changes and the run-time ID counter.
 */
#include "Runtime/Core/Objects/Object.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <sparsehash/dense_hash_map>

#include "Runtime/Core/Managers/EventManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ReleasedInstanceIDs.h"
#include "Runtime/Core/SceneGraph/ComponentListVersion.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/PersistentManagerInterface.h"

namespace {

// Every bit of an ID goes through Robert Jenkins' 32-bit integer hash. Keeping runs of consecutive IDs in
// adjacent buckets (for a hierarchy made or destroyed together) packed those buckets solid, and the
// table's quadratic probe from any ID whose bucket was taken walked through the packed neighbours: in a
// quest battle a found ID took 4.3 probes on average. Spread, it takes 1.25.
struct InstanceIDHash {
    // Each step is reversible on 32-bit unsigned values, so different IDs never share a hash; they
    // collide only once the table reduces it to a bucket index. ID -12 enters as 0xFFFFFFF4.
    static uint32_t Mix(uint32_t a) {
        a = (a + 0x7ed55d16) + (a << 12);
        a = (a ^ 0xc761c23c) ^ (a >> 19);
        a = (a + 0x165667b1) + (a << 5);
        a = (a + 0xd3a2646c) ^ (a << 9);
        a = (a + 0xfd7046c5) + (a << 3);
        a = (a ^ 0xb55a4f09) ^ (a >> 16);
        return a;
    }
    size_t operator()(int32_t key) const { return Mix(static_cast<uint32_t>(key)); }
};

// The bucket array lives under the STL label.
template <class T>
struct STLLabelAllocator {
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    template <class U>
    struct rebind {
        typedef STLLabelAllocator<U> other;
    };
    STLLabelAllocator() = default;
    template <class U>
    STLLabelAllocator(const STLLabelAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(ObjectAllocate(n * sizeof(T), alignof(T), MemoryLabel::STL)); }
    void deallocate(T* p, size_t) { ObjectFree(p, MemoryLabel::STL); }
    size_t max_size() const { return size_t(-1) / sizeof(T); }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        new (p) U(std::forward<Args>(args)...);
    }
    template <class U>
    void destroy(U* p) {
        p->~U();
    }
    bool operator==(const STLLabelAllocator&) const { return true; }
    bool operator!=(const STLLabelAllocator&) const { return false; }
};

typedef google::dense_hash_map<int32_t, Morva::Object*, InstanceIDHash, std::equal_to<int32_t>,
                               STLLabelAllocator<std::pair<const int32_t, Morva::Object*>>>
    InstanceIDMap;

constexpr size_t kInitialIDMapCapacity = 131072;

InstanceIDMap* s_IDToPointer = nullptr;
// Lowered by 2 before use, so the first run-time ID is -12, then -14. Run-time IDs are thus
// negative and even, and stay clear of 0 (no object) and of -1 and -2, the map's marker keys.
int32_t s_NextRuntimeInstanceID = -10;
// Built on first use and never destroyed, so objects can be deleted during exit.
Mutex& ObjectLock() {
    static Mutex* lock = new Mutex();
    return *lock;
}

ScriptingObjectHooks s_ScriptingHooks = {};

}  // namespace

void SetScriptingObjectHooks(const ScriptingObjectHooks& hooks) { s_ScriptingHooks = hooks; }
const ScriptingObjectHooks& GetScriptingObjectHooks() { return s_ScriptingHooks; }

// --- Object ----------------------------------------------------------------------------------------

Morva::Object::Object(MemoryLabel label, int creationMode)
    : m_InstanceID(0),
      m_Flags(static_cast<uint32_t>(label) & kLabelMask),
      m_EventIndex(nullptr),
      m_ScriptingGCHandle(0),
      m_CachedScriptingObject(nullptr) {
    (void)creationMode;
}

Morva::Object::~Object() { SetCachedScriptingObject(nullptr); }

void Morva::Object::RegisterClass() { AddClassToRegistry(0, -1, "Object", sizeof(Morva::Object), nullptr, true); }

// Keeps only the low four bits, in bits 15 to 18 of the flags word: kHideAndDontSave (13) is
// stored as 0x68000. The old value is cleared first, since OR alone could not turn a flag off.
void Morva::Object::SetHideFlags(int flags) {
    m_Flags = (m_Flags & ~(0xFu << kHideFlagsShift)) | ((static_cast<uint32_t>(flags) & 0xFu) << kHideFlagsShift);
}

void Morva::Object::TransferBinaryWrite(BinaryWriteTransfer&) {}
void Morva::Object::TransferBinaryRead(BinaryReadTransfer&) {}
void Morva::Object::TransferPPtrRemap(PPtrRemapTransfer&) {}
void Morva::Object::TransferTypeTree(TypeTreeTransfer&) {}

void Morva::Object::SetIsPersistent(bool persistent) {
    m_Flags = persistent ? (m_Flags | kPersistentBit) : (m_Flags & ~kPersistentBit);
}

// Stores the class ID in the top 12 bits and keeps the 20 bits below; class 114 becomes
// 0x07200000. The constructor can't do this, because a virtual call there still gives Object's own
// ID 0, so it runs when an ID is given or the object is registered.
void Morva::Object::UpdateCachedClassID() {
    uint32_t classID = static_cast<uint32_t>(GetClassID()) & 0xFFFu;
    m_Flags = (m_Flags & ((1u << kClassIDShift) - 1)) | (classID << kClassIDShift);
}

void Morva::Object::SetCachedScriptingObject(ScriptingObjectPtr object) {
    // A component query's answer holds wrappers: binding or releasing one changes what it would be.
    if (object != m_CachedScriptingObject) NoteComponentListChange();
    if (object != nullptr) {
        if (s_ScriptingHooks.newStrongGCHandle == nullptr) {
            ReportLogMessage("Can't bind a managed wrapper: the scripting runtime is not running", __LINE__,
                             kLogModeError, m_InstanceID);
            return;
        }
        // The null branch releases the old wrapper first; otherwise its strong handle would leak
        // and it would go on pointing at this object.
        if (m_CachedScriptingObject != nullptr) SetCachedScriptingObject(nullptr);
        m_ScriptingGCHandle = s_ScriptingHooks.newStrongGCHandle(object);
        m_CachedScriptingObject = object;
        return;
    }
    if (m_CachedScriptingObject == nullptr) return;
    // The wrapper's native pointer is cleared while the strong handle still keeps the wrapper
    // alive; once the handle is freed it may be collected.
    if (s_ScriptingHooks.setWrapperCachedPtr != nullptr)
        s_ScriptingHooks.setWrapperCachedPtr(m_CachedScriptingObject, nullptr);
    if (s_ScriptingHooks.freeGCHandle != nullptr) s_ScriptingHooks.freeGCHandle(m_ScriptingGCHandle);
    m_ScriptingGCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

void Morva::Object::AddEventCallback(ObjectEventCallback callback, void* userData) {
    // The manager returns the entry that now heads this object's callbacks, so it must be stored
    // back. Null means there are none, and ReleaseInstanceID then sends no event.
    m_EventIndex = GetEventManager().AddEvent(callback, userData, m_EventIndex);
}

void Morva::Object::RemoveEventCallback(ObjectEventCallback callback, void* userData) {
    m_EventIndex = GetEventManager().RemoveEvent(m_EventIndex, callback, userData);
}

bool Morva::Object::HasEventCallback(ObjectEventCallback callback, void* userData) const {
    return GetEventManager().HasEvent(m_EventIndex, callback, userData);
}

void Morva::Object::InvokeEventCallbacks(int32_t eventKind) {
    GetEventManager().InvokeEvents(m_EventIndex, this, eventKind);
}

Morva::Object* Morva::Object::AssignNewInstanceID() {
    // Held over both the counter and the map insert, so two threads can't draw the same ID.
    ObjectCreationLock lock;
    s_NextRuntimeInstanceID -= 2;
    m_InstanceID = s_NextRuntimeInstanceID;
    UpdateCachedClassID();
    RegisterObjectInIDMap(this);
    return this;
}

void Morva::Object::SetInstanceIDNotRegistered(int32_t instanceID) {
    m_InstanceID = instanceID;
    UpdateCachedClassID();
}

std::atomic<uint64_t> g_ReleasedInstanceIDs{0};
uint64_t GetReleasedInstanceIDCount() { return ReadReleasedInstanceIDCount(); }

void Morva::Object::ReleaseInstanceID() {
    g_ReleasedInstanceIDs.fetch_add(1, std::memory_order_relaxed);
    // Callbacks run while the object still has its ID and map entry, so they can still identify it
    // and look it up.
    if (m_EventIndex != nullptr) {
        EventManager& events = GetEventManager();
        events.InvokeEvents(m_EventIndex, this, kObjectWillBeDestroyedEvent);
        events.ClearEvents(m_EventIndex);
        m_EventIndex = nullptr;
    }
    if (s_IDToPointer != nullptr && m_InstanceID != 0) {
        // Another object may own the entry, since RegisterObjectInIDMap keeps the first of two
        // objects with the same ID. Erasing by key alone would make that one unfindable.
        auto it = s_IDToPointer->find(m_InstanceID);
        // Only this object's own entry is erased.
        if (it != s_IDToPointer->end() && it->second == this) s_IDToPointer->erase(it);
    }
    m_InstanceID = 0;
}

// --- EditorExtension -------------------------------------------------------------------------------

EditorExtension::EditorExtension(MemoryLabel label, int creationMode) : Morva::Object(label, creationMode) {}
EditorExtension::~EditorExtension() = default;
MORVA_IMPLEMENT_OBJECT_CLASS(EditorExtension)

// --- Registries ------------------------------------------------------------------------------------

void InitializeObjectRegistries() {
    CreateClassRegistryTables();
    InitializeEventManager();
    if (s_IDToPointer == nullptr) {
        void* memory = ObjectAllocate(sizeof(InstanceIDMap), alignof(InstanceIDMap), MemoryLabel::BaseObject);
        s_IDToPointer = new (memory) InstanceIDMap(kInitialIDMapCapacity);
        // dense_hash_map needs its empty key before the first insert and its deleted key before
        // the first erase. Both are reserved: no object may have ID -1 or -2.
        s_IDToPointer->set_empty_key(-1);
        s_IDToPointer->set_deleted_key(-2);
        // Shrunk only once nearly empty: at the default fifth, a scene that destroys and makes thousands
        // of objects a frame made the table halve and grow again, copying every entry each time; never
        // shrunk, every search by class (which walks the buckets) cost the process's peak from then on.
        s_IDToPointer->min_load_factor(1.0f / 32);
    }
}

void CleanupObjectRegistries() {
    if (s_IDToPointer != nullptr) {
        // Placement new built the map, so its destructor is called by hand. With the pointer null,
        // later lookups find nothing and ReleaseInstanceID skips the map.
        s_IDToPointer->~InstanceIDMap();
        ObjectFree(s_IDToPointer, MemoryLabel::BaseObject);
        s_IDToPointer = nullptr;
    }
    DestroyClassRegistryTables();
    CleanupEventManager();
}

void RegisterObjectModelStartupCallbacks() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterInitializeAndCleanupCallbacks(&InitializeObjectRegistries, &CleanupObjectRegistries, 0);
}

void LockObjectCreation() { ObjectLock().Lock(); }
void UnlockObjectCreation() { ObjectLock().Unlock(); }

void RegisterObjectInIDMap(Morva::Object* object) {
    if (s_IDToPointer == nullptr || object == nullptr || object->GetInstanceID() == 0) return;
    s_IDToPointer->insert(std::make_pair(object->GetInstanceID(), object));  // an existing entry stays
}

void RegisterObjectInIDMapLocked(Morva::Object* object) {
    ObjectCreationLock lock;
    RegisterObjectInIDMap(object);
}

// The class ID is cached before the object is entered, because searches by class judge an entry by
// that value alone.
void RegisterObjectWithClassID(Morva::Object* object) {
    if (object == nullptr) return;
    object->UpdateCachedClassID();
    RegisterObjectInIDMap(object);
}

// Only ever lowers the counter. From -10 the next ID becomes -10002; a counter already at -12000
// is left alone, so no ID is handed out twice.
void ReserveLowRuntimeInstanceIDs() {
    if (s_NextRuntimeInstanceID > -10000) s_NextRuntimeInstanceID = -10000;
}

int32_t PeekNextRuntimeInstanceID() { return s_NextRuntimeInstanceID - 2; }

// Takes no lock: call it on the main thread or with the object lock held, since an insert on
// another thread could move the buckets during the search.
Morva::Object* FindObjectFromInstanceIDUnlocked(int32_t instanceID) {
    if (s_IDToPointer == nullptr || instanceID == 0) return nullptr;
    auto it = s_IDToPointer->find(instanceID);
    return it == s_IDToPointer->end() ? nullptr : it->second;
}

Morva::Object* FindObjectFromInstanceID(int32_t instanceID) {
    ObjectCreationLock lock;
    return FindObjectFromInstanceIDUnlocked(instanceID);
}

// Run-time IDs are negative, so one whose object is gone gives null here without asking the
// manager.
Morva::Object* LoadPersistentObject(int32_t instanceID) {
    if (instanceID <= 0) return nullptr;
    IPersistentManager* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->ReadObject(instanceID) : nullptr;
}

// Looks in memory first, then loads. Off the main thread the search takes the object lock but
// releases it before ReadObjectThreaded, so the lock is not held by this function during the load.
Morva::Object* ResolveInstanceReferenceThreaded(int32_t instanceID) {
    if (instanceID == 0) return nullptr;
    if (Thread::CurrentThreadIsMainThread()) {
        Morva::Object* object = FindObjectFromInstanceIDUnlocked(instanceID);
        return object != nullptr ? object : LoadPersistentObject(instanceID);
    }
    Morva::Object* object = FindObjectFromInstanceID(instanceID);
    if (object != nullptr) return object;
    IPersistentManager* manager = GetPersistentManagerInterface();
    return manager != nullptr && instanceID > 0 ? manager->ReadObjectThreaded(instanceID) : nullptr;
}

bool IsObjectAvailable(int32_t instanceID) {
    if (FindObjectFromInstanceIDUnlocked(instanceID) != nullptr) return true;
    IPersistentManager* manager = GetPersistentManagerInterface();
    return manager != nullptr && manager->IsInstanceIDLoadable(instanceID);
}

// Zeroes the IDs of live objects in place, so positions still match: {5, 0, 8} with only 5 live
// becomes {0, 0, 8}.
void ClearLoadedInstanceIDs(int32_t* instanceIDs, int count) {
    for (int i = 0; i < count; ++i)
        if (FindObjectFromInstanceIDUnlocked(instanceIDs[i]) != nullptr) instanceIDs[i] = 0;
}

// Walks the whole table, so the cost follows its bucket count, not the matches. Derived classes
// match too, and a null out just counts. Results are appended, but sorting covers the entire
// vector, earlier contents included.
int FindInstanceIDsOfClass(int classID, std::vector<int32_t>* out, bool sorted) {
    if (s_IDToPointer == nullptr) return 0;
    int count = 0;
    for (auto& entry : *s_IDToPointer) {
        Morva::Object* object = entry.second;
        if (object == nullptr || !IsDerivedFrom(object->GetCachedClassID(), classID)) continue;
        if (out != nullptr) out->push_back(entry.first);
        ++count;
    }
    if (out != nullptr && sorted && count > 0) std::sort(out->begin(), out->end());
    return count;
}

// Unsorted results come in hash order. Sorted ones go from the lowest ID up, so newer run-time
// objects come first: -14 before -12.
int FindObjectsOfClass(int classID, std::vector<Morva::Object*>* out, bool sorted) {
    if (s_IDToPointer == nullptr) return 0;
    int count = 0;
    for (auto& entry : *s_IDToPointer) {
        Morva::Object* object = entry.second;
        if (object == nullptr || !IsDerivedFrom(object->GetCachedClassID(), classID)) continue;
        if (out != nullptr) out->push_back(object);
        ++count;
    }
    if (out != nullptr && sorted && count > 0)
        std::sort(out->begin(), out->end(),
                  [](Morva::Object* a, Morva::Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return count;
}

size_t GetLiveObjectCount() { return s_IDToPointer != nullptr ? s_IDToPointer->size() : 0; }

// --- Creation and deletion -------------------------------------------------------------------------

Morva::Object* CreateObjectOfClass(int classID, int32_t instanceID, MemoryLabel label, int creationMode) {
    RTTI* record = FindClassRecord(classID);
    if (record == nullptr || record->factory == nullptr) return nullptr;
    Morva::Object* object = record->factory(label, creationMode);
    if (object == nullptr) {
        if (IsPlaceholderClass(classID))
            ReportLogFormat(kLogModeError, "The class '%s' (%d) is not built into this engine", record->className,
                            classID);
        return nullptr;
    }
    // A given ID is registered here only in default mode; otherwise the caller must register the
    // object. With ID 0 the mode makes no difference here: the object gets a run-time ID and is
    // registered at once.
    if (instanceID != 0) {
        object->SetInstanceIDNotRegistered(instanceID);
        if (creationMode == kCreateObjectDefault) RegisterObjectInIDMapLocked(object);
        return object;
    }
    return object->AssignNewInstanceID();
}

// The caller holds the object lock. The label is read first because it lives in the object's own
// flags, which are gone after the destructor. ReleaseInstanceID comes before the destructor so
// that destroy callbacks still get a whole object.
void DeleteObjectInternal(Morva::Object* object) {
    if (object == nullptr) return;
    MemoryLabel label = object->GetMemoryLabel();
    object->ReleaseInstanceID();
    object->~Object();
    ObjectFree(object, label);
}

void LockedDeleteObject(Morva::Object* object) {
    if (object == nullptr) return;
    ObjectCreationLock lock;
    DeleteObjectInternal(object);
}

void DestroySingleObject(Morva::Object* object) {
    if (object == nullptr) return;
    if (object->IsPersistent()) {
        if (IPersistentManager* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    ObjectCreationLock lock;
    DeleteObjectInternal(object);
}

// The search follows the manager call and shares one lock with the deletion, so an object deleted
// in the meantime is simply not found.
void DestroyObjectByInstanceID(int32_t instanceID) {
    if (IPersistentManager* manager = GetPersistentManagerInterface()) manager->MakeObjectUnpersistent(instanceID, 0);
    ObjectCreationLock lock;
    if (Morva::Object* object = FindObjectFromInstanceIDUnlocked(instanceID)) DeleteObjectInternal(object);
}

// The pointers are used as they stand, so an object may appear only once and no earlier destructor
// may delete a later entry. Null entries are skipped, and the list ends up empty.
void DeleteObjectList(ObjectList& list) {
    {
        ObjectCreationLock lock;
        for (size_t i = 0; i < list.count; ++i) DeleteObjectInternal(list.objects[i]);
    }
    ObjectFree(list.objects, MemoryLabel::GarbageCollector);
    list.objects = nullptr;
    list.count = 0;
    list.capacity = 0;
}

void DestroyObjectsByInstanceID(const int32_t* instanceIDs, int count) {
    // Each ID is looked up right before its deletion, so a repeated ID, or an object that an
    // earlier destructor already deleted, is skipped instead of being freed twice.
    ObjectCreationLock lock;
    for (int i = 0; i < count; ++i) DeleteObjectInternal(FindObjectFromInstanceIDUnlocked(instanceIDs[i]));
}
