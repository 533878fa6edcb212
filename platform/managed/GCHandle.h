// GC handles: 32-bit numbers that keep an object alive (strong) or follow it until it is
// collected (weak). 0 is no handle. Native records keep managed objects only this way.
#pragma once

#include <cstdint>

#include "platform/managed/Object.h"

namespace managed {
uint32_t NewGCHandle(System::Object* obj);      // strong; the collector never moves objects, so it also pins
uint32_t NewWeakGCHandle(System::Object* obj);  // cleared once obj is unreachable, before its finalizer runs
void FreeGCHandle(uint32_t handle);
System::Object* GetGCHandleTarget(uint32_t handle);  // null for 0, a freed handle or a cleared weak one
bool IsWeakGCHandle(uint32_t handle);
size_t GetLiveGCHandleCount();
// The handles of a table's page (its slots are the collector's memory, 8 bytes each).
inline constexpr uint32_t kGCHandlePageSlots = 256;
// Gives back every page of the handle tables whose handles are all freed, wherever it lies, and returns how many:
// a peak's survivors keep only their own pages. For a quiet moment (after a level load): it walks the tables.
size_t TrimGCHandleTables();

// A strong handle owned by a native object (move-only).
template <class T = System::Object>
class Handle {
  public:
    Handle() = default;
    explicit Handle(T* obj) : handle_(obj ? NewGCHandle(obj) : 0) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& o) noexcept : handle_(o.handle_) { o.handle_ = 0; }
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = 0;
        }
        return *this;
    }
    ~Handle() { Reset(); }
    void Reset(T* obj = nullptr) {
        if (handle_) FreeGCHandle(handle_);
        handle_ = obj ? NewGCHandle(obj) : 0;
    }
    T* Get() const { return static_cast<T*>(GetGCHandleTarget(handle_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return handle_ != 0; }
    uint32_t Value() const { return handle_; }

  private:
    uint32_t handle_ = 0;
};

// A weak handle owned by a native object (move-only).
template <class T = System::Object>
class WeakHandle {
  public:
    WeakHandle() = default;
    explicit WeakHandle(T* obj) : handle_(obj ? NewWeakGCHandle(obj) : 0) {}
    WeakHandle(const WeakHandle&) = delete;
    WeakHandle& operator=(const WeakHandle&) = delete;
    WeakHandle(WeakHandle&& o) noexcept : handle_(o.handle_) { o.handle_ = 0; }
    ~WeakHandle() {
        if (handle_) FreeGCHandle(handle_);
    }
    T* Get() const { return static_cast<T*>(GetGCHandleTarget(handle_)); }

  private:
    uint32_t handle_ = 0;
};
}  // namespace managed
