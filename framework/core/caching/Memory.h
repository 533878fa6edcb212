#pragma once
// In-process key-value stores: string keys, untyped values (value types boxed), read back typed.
// Memory is for one thread at a time; ConcurrentMemory guards every operation with a
// reader-writer lock. A stored null reads like an absent key for Get and Contains.

#include <type_traits>

#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Threading {
class ReaderWriterLockSlim;
}
}  // namespace System

namespace Pinwale {

using MemoryMap = managed::Dictionary<System::String*, System::Object*>;

// The store interface: a mixin beside a class's managed base (every store is a managed object).
class IMemory {
    MORVA_INTERFACE("Pinwale", IMemory)
  public:
    virtual bool Contains(System::String* key) = 0;     // present and not null
    virtual bool ContainsKey(System::String* key) = 0;  // present, null included
    virtual void Remove(System::String* key) = 0;
    virtual void RemoveAll() = 0;
    // The untyped halves of the typed operations below. GetObject: null when absent or null,
    // InvalidCastException when the value is not readable as `type`.
    virtual System::Object* GetObject(System::String* key, managed::Class* type) = 0;
    virtual bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) = 0;
    virtual void SetObject(System::String* key, System::Object* value) = 0;

    template <class T>
    T Get(System::String* key, T defaultValue = T()) {
        System::Object* value = GetObject(key, managed::ClassOf<Stored<T>>());
        if (!value) return defaultValue;
        return FromObject<T>(value);
    }
    template <class T>
    bool TryGet(System::String* key, T* value) {
        System::Object* stored = nullptr;
        bool ok = TryGetObject(key, managed::ClassOf<Stored<T>>(), &stored);
        *value = ok && stored ? FromObject<T>(stored) : T();
        return ok;
    }
    template <class T>
    void Set(System::String* key, T value) {
        if constexpr (std::is_pointer_v<T>) {
            SetObject(key, ToObject(value));
        } else {
            SetObject(key, managed::Box(value));
        }
    }
    // This store as the managed object it is.
    System::Object* AsObject() { return dynamic_cast<System::Object*>(this); }

  protected:
    ~IMemory() = default;

  private:
    // Interfaces (such as IMemory itself) are mixins: they reach the object by a cross cast.
    template <class P>
    static System::Object* ToObject(P value) {
        if constexpr (std::is_convertible_v<P, System::Object*>) {
            return value;
        } else {
            return value ? dynamic_cast<System::Object*>(value) : nullptr;
        }
    }
    template <class T>
    using Stored = std::conditional_t<std::is_pointer_v<T>, std::remove_pointer_t<T>, T>;
    template <class T>
    static T FromObject(System::Object* value) {
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<System::Object, std::remove_pointer_t<T>>) {
            return static_cast<T>(value);
        } else if constexpr (std::is_pointer_v<T>) {
            return dynamic_cast<T>(value);
        } else {
            return managed::Unbox<T>(value);
        }
    }
};

// The conversion rule shared by both stores: exact class for value types, class or interface
// match for objects; null is readable as any object type and no value type.
bool IsReadableAs(System::Object* value, managed::Class* type);

class Memory : public System::Object, public IMemory {
    MORVA_CLASS("Pinwale", Memory, System::Object)
  public:
    Memory();
    explicit Memory(MemoryMap* dict);  // adopts the map, without copying

    bool Contains(System::String* key) override;
    bool ContainsKey(System::String* key) override;
    void Remove(System::String* key) override;
    void RemoveAll() override;
    System::Object* GetObject(System::String* key, managed::Class* type) override;
    bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) override;
    void SetObject(System::String* key, System::Object* value) override;

  private:
    MemoryMap* dict_ = nullptr;
};

class ConcurrentMemory : public System::Object, public IMemory {
    MORVA_CLASS("Pinwale", ConcurrentMemory, System::Object)
  public:
    ConcurrentMemory();
    explicit ConcurrentMemory(MemoryMap* dict);

    bool Contains(System::String* key) override;
    bool ContainsKey(System::String* key) override;
    void Remove(System::String* key) override;
    void RemoveAll() override;
    System::Object* GetObject(System::String* key, managed::Class* type) override;
    bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) override;
    void SetObject(System::String* key, System::Object* value) override;

  private:
    MemoryMap* dict_ = nullptr;
    System::Threading::ReaderWriterLockSlim* slim_ = nullptr;
};

}  // namespace Pinwale
