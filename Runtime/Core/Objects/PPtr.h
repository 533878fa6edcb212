#pragma once
// Object references. A PPtr<T> holds an instance ID; dereferencing it finds the live object, or
// loads it from its serialized file. A TaggedReference<T> caches the pointer after the first
// dereference. References are serialized as (m_FileID, m_PathID); see SerializeTraits.h.

#include <cstdint>
#include <string>

#include "Runtime/Core/Objects/Object.h"

// Main thread: the live object of the ID, else the object loaded from its file; null for 0, for a
// destroyed run-time object and for anything that cannot be loaded.
Morva::Object* ResolveObjectReference(int32_t instanceID);

// Resolves and checks the class: a reference whose object is not a T (a damaged file) gives null.
template <class T>
inline T* ResolveInstanceReference(int32_t instanceID) {
    return dynamic_object_cast<T>(ResolveObjectReference(instanceID));
}

// "PPtr<" + the class name + ">".
const char* ComposePPtrTypeName(const char* className, std::string& storage);

template <class T>
class PPtr {
  public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }
    // The field itself, for the transfers.
    int32_t& GetInstanceIDRef() { return m_InstanceID; }

    T* Get() const { return m_InstanceID == 0 ? nullptr : ResolveInstanceReference<T>(m_InstanceID); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    PPtr& operator=(const T* object) {
        m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
        return *this;
    }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }

    static const char* GetTypeString() {
        static std::string storage;
        return ComposePPtrTypeName(T::kClassName, storage);
    }

  private:
    int32_t m_InstanceID;
};

// A pointer-sized slot: the object's address once resolved, or, before that, the instance ID with
// bit 0 set (instance IDs are even). Owners clear their slots when the object goes away.
template <class T>
class TaggedReference {
  public:
    TaggedReference() : m_Slot(0) {}

    // A reference read from a file: ID 0 is stored as 1 and resolves to no object.
    void SetInstanceID(int32_t instanceID) { m_Slot = static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1u; }
    void SetObject(T* object) { m_Slot = reinterpret_cast<uintptr_t>(object); }
    bool IsResolved() const { return (m_Slot & 1u) == 0; }
    uintptr_t GetRawSlot() const { return m_Slot; }

    // A resolved slot is one load and a test, small enough to inline on the hierarchy's walks.
    T* Get() {
        if (__builtin_expect((m_Slot & 1u) != 0, 0)) Resolve();
        return reinterpret_cast<T*>(m_Slot);
    }
    T* operator->() { return Get(); }
    operator T*() { return Get(); }

    int32_t GetInstanceID() const {
        if ((m_Slot & 1u) != 0) return static_cast<int32_t>(static_cast<uint32_t>(m_Slot) & ~1u);
        T* object = reinterpret_cast<T*>(m_Slot);
        return object != nullptr ? object->GetInstanceID() : 0;
    }

  private:
    __attribute__((noinline)) void Resolve() {
        int32_t instanceID = static_cast<int32_t>(static_cast<uint32_t>(m_Slot) & ~1u);
        T* object = instanceID == 0 ? nullptr : ResolveInstanceReference<T>(instanceID);
        m_Slot = reinterpret_cast<uintptr_t>(object);
    }

    uintptr_t m_Slot;
};

struct FileIdentifierPair;
// Through the persistent manager, relative to the file being written or read; (0, 0) and 0 when
// there is no persistent manager or no file identity.
void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID);
int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID);

// The managed engine API's liveness test and comparison of two managed engine-object references.
bool IsNativeObjectAlive(ScriptingObjectPtr object);
bool CompareBaseObjects(ScriptingObjectPtr lhs, ScriptingObjectPtr rhs);
