#pragma once
// Object: the base of every engine object. An object is known by its instance ID; the process-wide
// instance-ID map finds the live object for an ID. Objects are made only through the class
// registry (CreateObjectOfClass) and deleted through the functions at the end of this header.
//
// See Runtime/Core/Objects/README.md for how to declare, register and serialize a class.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Objects/ScriptingObjectHooks.h"

class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;
struct EventEntry;
namespace Morva {
class Object;
}

typedef void (*ObjectEventCallback)(void* userData, Morva::Object* sender, int32_t eventKind);

// Values of the managed enumeration HideFlags.
enum HideFlags {
    kHideFlagsNone = 0,
    kHideInHierarchy = 1,
    kHideInInspector = 2,
    kDontSave = 4,
    kNotEditable = 8,
    kHideAndDontSave = 13,
};

// Creation modes handed to factories.
enum ObjectCreationMode { kCreateObjectDefault = 0, kCreateObjectFromNonMainThread = 1 };

// The event kind sent when an object is being destroyed.
constexpr int32_t kObjectWillBeDestroyedEvent = 2;

// Declares the class-identity members of an engine class. Use inside the class body; implement
// with MORVA_IMPLEMENT_OBJECT_CLASS in the .cpp.
#define MORVA_DECLARE_OBJECT_CLASS(ClassName, ID)         \
  public:                                                 \
    static constexpr int kClassID = ID;                   \
    static constexpr const char* kClassName = #ClassName; \
    int GetClassID() const override { return ID; }        \
    static void RegisterClass();                          \
    ClassName(MemoryLabel label, int creationMode);       \
                                                          \
  private:

// RegisterClass of a concrete class: registers its base first, then itself with its factory.
#define MORVA_IMPLEMENT_OBJECT_CLASS(ClassName) \
    void ClassName::RegisterClass() { RegisterClassFromTable(kClassID, sizeof(ClassName), &ProduceObject<ClassName>); }

// RegisterClass of an abstract class: its factory gives null.
#define MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(ClassName) \
    void ClassName::RegisterClass() { RegisterClassFromTable(kClassID, sizeof(ClassName), nullptr); }

namespace Morva {
class Object {
  public:
    static constexpr int kClassID = 0;
    static constexpr const char* kClassName = "Object";
    static void RegisterClass();

    Object(MemoryLabel label, int creationMode);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Virtual operations, in the engine's slot order.
    virtual ~Object();
    virtual bool ReleaseMainThreadResources() { return false; }
    virtual void AwakeAfterLoad(int awakeMode) { (void)awakeMode; }
    virtual void AwakeAfterLoadThreaded() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ResetInContext() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) { (void)name; }
    virtual bool QueryFixedClassFlag() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual int GetMemorySizeBytes() const { return 0; }
    virtual int GetClassID() const { return kClassID; }
    virtual bool QueryScriptFlag() const { return false; }
    virtual void TransferBinaryWrite(BinaryWriteTransfer& transfer);
    virtual void TransferBinaryRead(BinaryReadTransfer& transfer);
    virtual void TransferPPtrRemap(PPtrRemapTransfer& transfer);
    virtual void TransferTypeTree(TypeTreeTransfer& transfer);

    // The part of every class's transfer that belongs to Object: empty in every kind.
    template <class TransferFunction>
    void Transfer(TransferFunction&) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Flags & kLabelMask); }
    int GetCachedClassID() const { return static_cast<int>(m_Flags >> kClassIDShift); }
    const char* GetClassName() const { return ClassNameForID(GetCachedClassID()); }
    int GetHideFlags() const { return static_cast<int>((m_Flags >> kHideFlagsShift) & 0xF); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    // Only the persistent manager sets and clears this.
    void SetIsPersistent(bool persistent);
    uint32_t GetFlagsWord() const { return m_Flags; }

    // True when this object's class is T or derives from it (one matrix bit; no virtual call).
    template <class T>
    bool IsDerivedFrom() const {
        return ::IsDerivedFrom(GetCachedClassID(), T::kClassID);
    }

    // Managed wrapper binding.
    void SetCachedScriptingObject(ScriptingObjectPtr object);
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    uint32_t GetScriptingGCHandle() const { return m_ScriptingGCHandle; }

    // Event callbacks (kind 2 = the object is being destroyed), newest first.
    void AddEventCallback(ObjectEventCallback callback, void* userData);
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    void InvokeEventCallbacks(int32_t eventKind);

    // Instance IDs. AssignNewInstanceID takes the object lock.
    Object* AssignNewInstanceID();
    // Sets a given ID and the cached class ID without entering the map (the caller publishes).
    void SetInstanceIDNotRegistered(int32_t instanceID);
    // Sends the kind-2 events, leaves the map and clears the ID; the caller holds the object lock.
    void ReleaseInstanceID();
    // Writes the cached class ID from GetClassID().
    void UpdateCachedClassID();

    // Bit 14 of the flags word is left to other subsystems (the animation system marks animated
    // transforms with it).
    static constexpr uint32_t kFreeFlagBit14 = 1u << 14;
    void SetFreeFlagBit14(bool value) { m_Flags = value ? (m_Flags | kFreeFlagBit14) : (m_Flags & ~kFreeFlagBit14); }
    bool GetFreeFlagBit14() const { return (m_Flags & kFreeFlagBit14) != 0; }

    static constexpr uint32_t kLabelMask = 0x1FFF;
    static constexpr int kHideFlagsShift = 15;
    static constexpr uint32_t kPersistentBit = 1u << 19;
    static constexpr int kClassIDShift = 20;

  private:
    int32_t m_InstanceID;
    uint32_t m_Flags;
    EventEntry* m_EventIndex;
    uint32_t m_ScriptingGCHandle;
    ScriptingObjectPtr m_CachedScriptingObject;
};
}  // namespace Morva

// EditorExtension: the trivial class between Object and the asset and scene classes.
class EditorExtension : public Morva::Object {
    MORVA_DECLARE_OBJECT_CLASS(EditorExtension, 18)
  public:
    ~EditorExtension() override;
};

// Checked downcast through the derived-class matrix; null when the object is not a T.
template <class T>
inline T* dynamic_object_cast(Morva::Object* object) {
    return (object != nullptr && object->IsDerivedFrom<T>()) ? static_cast<T*>(object) : nullptr;
}

// --- The object registries -----------------------------------------------------------------------

// Creates the class registry's tables and the instance-ID map / destroys them (map first).
void InitializeObjectRegistries();
void CleanupObjectRegistries();
// Registers Object, EditorExtension and the manager base classes with the lifetime table.
void RegisterObjectModelClasses();
// Enters InitializeObjectRegistries / CleanupObjectRegistries (order 0) in the start-up table;
// the player's start-up calls it before ExecuteInitializations.
void RegisterObjectModelStartupCallbacks();

// The object lock (recursive): guards the map's writes, the run-time ID counter and deletion.
void LockObjectCreation();
void UnlockObjectCreation();
struct ObjectCreationLock {
    ObjectCreationLock() { LockObjectCreation(); }
    ~ObjectCreationLock() { UnlockObjectCreation(); }
};

// Instance-ID map.
void RegisterObjectInIDMap(Morva::Object* object);        // caller holds the lock
void RegisterObjectInIDMapLocked(Morva::Object* object);  // takes the lock
void RegisterObjectWithClassID(Morva::Object* object);    // caller holds the lock
void ReserveLowRuntimeInstanceIDs();
int32_t PeekNextRuntimeInstanceID();  // the ID the next run-time object will get
Morva::Object* FindObjectFromInstanceIDUnlocked(int32_t instanceID);
Morva::Object* FindObjectFromInstanceID(int32_t instanceID);
// Instance IDs released since the process started: unchanged across a call, no object went in it.
uint64_t GetReleasedInstanceIDCount();
Morva::Object* LoadPersistentObject(int32_t instanceID);
Morva::Object* ResolveInstanceReferenceThreaded(int32_t instanceID);
bool IsObjectAvailable(int32_t instanceID);
void ClearLoadedInstanceIDs(int32_t* instanceIDs, int count);
int FindInstanceIDsOfClass(int classID, std::vector<int32_t>* out, bool sorted);
int FindObjectsOfClass(int classID, std::vector<Morva::Object*>* out, bool sorted);
size_t GetLiveObjectCount();

// Creation and deletion.
Morva::Object* CreateObjectOfClass(int classID, int32_t instanceID, MemoryLabel label, int creationMode);
template <class T>
inline T* CreateObject(MemoryLabel label = MemoryLabel::BaseObject) {
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, label, kCreateObjectDefault));
}
void DeleteObjectInternal(Morva::Object* object);
void LockedDeleteObject(Morva::Object* object);
void DestroySingleObject(Morva::Object* object);
void DestroyObjectByInstanceID(int32_t instanceID);
struct ObjectList {
    size_t capacity;
    size_t count;
    Morva::Object** objects;  // allocated under GarbageCollector; freed by DeleteObjectList
};
void DeleteObjectList(ObjectList& list);
void DestroyObjectsByInstanceID(const int32_t* instanceIDs, int count);

// Declares a class's transfer description and its four transfer slots; implement them with
// MORVA_IMPLEMENT_OBJECT_SERIALIZE (Runtime/Serialization/TransferFunctions.h) in the .cpp.
#define MORVA_DECLARE_OBJECT_SERIALIZE()                              \
  public:                                                             \
    template <class TransferFunction>                                 \
    void Transfer(TransferFunction& transfer);                        \
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override; \
    void TransferBinaryRead(BinaryReadTransfer& transfer) override;   \
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override;     \
    void TransferTypeTree(TypeTreeTransfer& transfer) override;       \
                                                                      \
  private:
