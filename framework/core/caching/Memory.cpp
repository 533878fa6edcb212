/*
 * Implements the plain and the locked key-value store over the same map helpers, so both answer
 * alike. The helpers look up, check the type and report a mismatch through a flag instead of
 * raising. Memory calls them directly, while ConcurrentMemory wraps them in a read or write lock
 * and raises only after leaving it. IsReadableAs alone decides whether a stored value may be
 * handed out as the requested class.
 */
#include "framework/core/caching/Memory.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/Threading.h"

namespace Pinwale {
namespace {
MemoryMap* NewMap() { return managed::New<MemoryMap>(); }

// The lookups shared by both stores, on the map directly (the concurrent store holds its lock).
bool LookUp(MemoryMap* dict, System::String* key, System::Object** value) {
    *value = nullptr;
    return dict->TryGetValue(key, value);
}

// Decides what Get answers without raising, so the lock can be released first.
System::Object* ReadForGet(MemoryMap* dict, System::String* key, managed::Class* type, bool* mismatch) {
    // A stored null leaves here as null without a type check, so even a value type request gets
    // the caller's default and no exception.
    System::Object* value = nullptr;
    *mismatch = false;
    if (!LookUp(dict, key, &value) || !value) return nullptr;
    if (!IsReadableAs(value, type)) {
        *mismatch = true;
        // The mismatching value is still returned, because the caller needs its class for the
        // exception.
        return value;
    }
    return value;
}

// Unlike ReadForGet, a stored null is checked too: asked for as a string it gives true with a null
// value, asked for as an integer it gives false.
bool ReadForTryGet(MemoryMap* dict, System::String* key, managed::Class* type, System::Object** value) {
    System::Object* stored = nullptr;
    *value = nullptr;
    if (!LookUp(dict, key, &stored)) return false;
    if (!IsReadableAs(stored, type)) return false;
    *value = stored;
    return true;
}

// Removing first lets Add see a free key each time, so storing over an existing key replaces its
// value.
void Store(MemoryMap* dict, System::String* key, System::Object* value) {
    dict->Remove(key);
    dict->Add(key, value);
}
}  // namespace

// The caller casts or unboxes without another check, so this must hold exactly. A boxed int32 is
// not readable as int64, since no numeric conversion takes place, whereas an object is readable as
// its own class, a base class or an interface it has.
bool IsReadableAs(System::Object* value, managed::Class* type) {
    if (!value) return !type->IsValueType();
    managed::Class* klass = managed::GetObjectClass(value);
    if (type->IsValueType()) return klass == type;
    return klass->IsSubclassOf(type);
}

Memory::Memory() : dict_(NewMap()) {}
Memory::Memory(MemoryMap* dict) : dict_(dict) {}

bool Memory::Contains(System::String* key) {
    System::Object* value = nullptr;
    // A key stored with null gives false here and true from ContainsKey.
    return LookUp(dict_, key, &value) && value;
}
bool Memory::ContainsKey(System::String* key) { return dict_->ContainsKey(key); }
void Memory::Remove(System::String* key) { dict_->Remove(key); }
void Memory::RemoveAll() { dict_->Clear(); }
System::Object* Memory::GetObject(System::String* key, managed::Class* type) {
    bool mismatch = false;
    System::Object* value = ReadForGet(dict_, key, type, &mismatch);
    if (mismatch) managed::ThrowInvalidCast(managed::GetObjectClass(value), type);
    return value;
}
bool Memory::TryGetObject(System::String* key, managed::Class* type, System::Object** value) {
    return ReadForTryGet(dict_, key, type, value);
}
void Memory::SetObject(System::String* key, System::Object* value) { Store(dict_, key, value); }

ConcurrentMemory::ConcurrentMemory() : ConcurrentMemory(NewMap()) {}
// The map is adopted, not copied. The lock covers only access through this object, so whoever
// passed the map in must not go on using it from other threads.
ConcurrentMemory::ConcurrentMemory(MemoryMap* dict)
    : dict_(dict), slim_(managed::New<System::Threading::ReaderWriterLockSlim>()) {}

bool ConcurrentMemory::Contains(System::String* key) {
    slim_->EnterReadLock();
    System::Object* value = nullptr;
    // Reduced to a bool under the lock; the value itself is not needed afterwards.
    bool present = LookUp(dict_, key, &value) && value;
    slim_->ExitReadLock();
    return present;
}
bool ConcurrentMemory::ContainsKey(System::String* key) {
    slim_->EnterReadLock();
    bool present = dict_->ContainsKey(key);
    slim_->ExitReadLock();
    return present;
}
void ConcurrentMemory::Remove(System::String* key) {
    slim_->EnterWriteLock();
    dict_->Remove(key);
    slim_->ExitWriteLock();
}
void ConcurrentMemory::RemoveAll() {
    slim_->EnterWriteLock();
    dict_->Clear();
    slim_->ExitWriteLock();
}
System::Object* ConcurrentMemory::GetObject(System::String* key, managed::Class* type) {
    bool mismatch = false;
    slim_->EnterReadLock();
    System::Object* value = ReadForGet(dict_, key, type, &mismatch);
    slim_->ExitReadLock();
    // Raised after ExitReadLock, because an exception thrown above it would skip the exit and
    // leave later writers waiting. The value is held by a local, so its class can be read without
    // the lock.
    if (mismatch) managed::ThrowInvalidCast(managed::GetObjectClass(value), type);
    return value;
}
bool ConcurrentMemory::TryGetObject(System::String* key, managed::Class* type, System::Object** value) {
    slim_->EnterReadLock();
    bool ok = ReadForTryGet(dict_, key, type, value);
    slim_->ExitReadLock();
    return ok;
}
void ConcurrentMemory::SetObject(System::String* key, System::Object* value) {
    slim_->EnterWriteLock();
    // Remove and Add happen under one write lock, so no reader sees the key missing while its
    // value is being replaced.
    Store(dict_, key, value);
    slim_->ExitWriteLock();
}

MORVA_BIND(IMemory) {
    MORVA_METHOD(Contains);
    MORVA_METHOD(ContainsKey);
    MORVA_METHOD(Remove);
    MORVA_METHOD(RemoveAll);
}

MORVA_BIND(Memory) {
    using namespace managed;
    b.Interface<IMemory>();
    MORVA_METHOD(Contains, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(ContainsKey, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Remove, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(RemoveAll, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(ConcurrentMemory) {
    using namespace managed;
    b.Interface<IMemory>();
    MORVA_METHOD(Contains, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(ContainsKey, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Remove, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(RemoveAll, MethodAttr::Public | MethodAttr::Virtual);
}

}  // namespace Pinwale
