// Static fields that hold managed objects. The wrapper links itself into its image's list the
// first time it is set, so the reachability walk finds it and tests can reset an image's statics.
// Declare as a namespace-scope or class static: `static managed::StaticRoot<Foo> s_instance;`.
#pragma once

#include <atomic>

#include "platform/managed/Object.h"

namespace managed {
class Image;

enum class StaticImage : uint8_t { Corlib, Engine, Game, Other };

class StaticRootBase {
  public:
    constexpr explicit StaticRootBase(StaticImage image) : image_(image) {}
    System::Object* GetObject() const { return value_; }
    StaticImage GetImage() const { return image_; }
    StaticRootBase* Next() const { return next_; }
    // The slot itself (reflection writes through it).
    System::Object** Slot() {
        if (!linked_) Link();
        return &value_;
    }
    // The volatile field's accesses, for statics that threads share without a lock: the slot is
    // linked before the value is published, so the walk never misses a published object.
    System::Object* LoadAcquire() const {
        return std::atomic_ref<System::Object*>(const_cast<System::Object*&>(value_)).load(std::memory_order_acquire);
    }
    void StoreWithFullBarrier(System::Object* v) {
        Link();  // under its lock: other threads may be here too
        std::atomic_thread_fence(std::memory_order_seq_cst);
        std::atomic_ref<System::Object*>(value_).store(v, std::memory_order_seq_cst);
    }
    System::Object* CompareExchangeObject(System::Object* v, System::Object* comparand) {
        Link();
        std::atomic_ref<System::Object*>(value_).compare_exchange_strong(comparand, v, std::memory_order_seq_cst);
        return comparand;
    }

  protected:
    void Store(System::Object* v) {
        value_ = v;
        if (!linked_) Link();
    }
    System::Object* value_ = nullptr;  // in the data segment, which the collector scans

  private:
    void Link();
    friend void ResetStatics(StaticImage);
    friend size_t ReleaseStaticsOfDestroyedEngineObjects();
    StaticImage image_;
    bool linked_ = false;
    StaticRootBase* next_ = nullptr;
};

template <class T>
class StaticRoot : public StaticRootBase {
  public:
    constexpr explicit StaticRoot(StaticImage image = StaticImage::Game) : StaticRootBase(image) {}
    T* Get() const { return static_cast<T*>(value_); }
    void Set(T* v) { Store(v); }
    StaticRoot& operator=(T* v) {
        Store(v);
        return *this;
    }
    // A volatile read, a write after a full barrier, and Interlocked.CompareExchange (what was there).
    T* VolatileRead() const { return static_cast<T*>(LoadAcquire()); }
    void VolatileWrite(T* v) { StoreWithFullBarrier(v); }
    T* CompareExchange(T* v, T* comparand) { return static_cast<T*>(CompareExchangeObject(v, comparand)); }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }
};

// Every static root that was ever set (in linking order, newest first).
StaticRootBase* GetStaticRoots();
// Sets every static root of the image to null (tests, between cases).
void ResetStatics(StaticImage image);
// Sets to null every static root whose value is an engine object's wrapper whose engine object is gone (a
// component that stored itself in a static on waking, its level since unloaded), so what it referenced can be
// collected; such a static already compares equal to null. Returns how many it cleared.
size_t ReleaseStaticsOfDestroyedEngineObjects();
}  // namespace managed
