#include "platform/managed/GCHandle.h"

#include <gc/gc.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/managed/Runtime.h"

namespace managed {
namespace {
// Handles index fixed-size pages, so a slot never moves (weak slots are registered with the
// collector by address). Strong pages are scanned roots; weak pages are pointer-free, so
// their slots do not keep anything alive.
constexpr uint32_t kPageBits = 10;
constexpr uint32_t kPageSize = 1u << kPageBits;
constexpr uint32_t kMaxPages = 1u << 16;

struct Table {
    std::mutex mutex;
    std::atomic<void**> pages[kMaxPages] = {};
    uint32_t next = 0;
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table g_strong, g_weak;

Table& TableOf(uint32_t handle) { return (handle & 1) ? g_weak : g_strong; }

void** SlotOf(Table& t, uint32_t index) {
    void** page = t.pages[index >> kPageBits].load(std::memory_order_acquire);
    return page ? page + (index & (kPageSize - 1)) : nullptr;
}

uint32_t Allocate(Table& t, bool weak, System::Object* obj) {
    std::lock_guard<std::mutex> lock(t.mutex);
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = t.next++;
        if ((index >> kPageBits) >= kMaxPages) {
            Log(LogLevel::Error, "GC handle table full");
            return 0;
        }
        if (!t.pages[index >> kPageBits].load()) {
            size_t bytes = kPageSize * sizeof(void*);
            void* page = weak ? GC_MALLOC_ATOMIC_UNCOLLECTABLE(bytes) : GC_MALLOC_UNCOLLECTABLE(bytes);
            std::memset(page, 0, bytes);
            t.pages[index >> kPageBits].store(static_cast<void**>(page), std::memory_order_release);
        }
    }
    void** slot = SlotOf(t, index);
    *slot = obj;
    if (weak && obj) GC_general_register_disappearing_link(slot, obj);
    ++t.live;
    return ((index + 1) << 1) | (weak ? 1u : 0u);
}

void* ReadWeak(void* slot) { return *static_cast<void**>(slot); }
}  // namespace

uint32_t NewGCHandle(System::Object* obj) { return Allocate(g_strong, false, obj); }
uint32_t NewWeakGCHandle(System::Object* obj) { return Allocate(g_weak, true, obj); }
bool IsWeakGCHandle(uint32_t handle) { return (handle & 1) != 0; }

void FreeGCHandle(uint32_t handle) {
    if (handle == 0) return;
    Table& t = TableOf(handle);
    uint32_t index = (handle >> 1) - 1;
    std::lock_guard<std::mutex> lock(t.mutex);
    void** slot = SlotOf(t, index);
    if (slot == nullptr) return;
    if (&t == &g_weak) GC_unregister_disappearing_link(slot);
    *slot = nullptr;
    t.free.push_back(index);
    --t.live;
}

System::Object* GetGCHandleTarget(uint32_t handle) {
    if (handle == 0) return nullptr;
    Table& t = TableOf(handle);
    void** slot = SlotOf(t, (handle >> 1) - 1);
    if (slot == nullptr) return nullptr;
    if (&t == &g_weak) {
        // Read under the collector's lock so a concurrent clear cannot hand out a dying object.
        return static_cast<System::Object*>(GC_call_with_alloc_lock(&ReadWeak, slot));
    }
    return static_cast<System::Object*>(*slot);
}

size_t GetLiveGCHandleCount() {
    std::scoped_lock lock(g_strong.mutex, g_weak.mutex);
    return g_strong.live + g_weak.live;
}
}  // namespace managed

namespace managed {
// For the heap census, which asks under the collector's lock: no table lock here (a handle's allocation takes its
// table's lock, then the collector's). Pages are made in order and never freed, so the first empty one ends them.
bool IsStrongGCHandlePage(const void* block) {
    for (const auto& page : g_strong.pages) {
        void** p = page.load(std::memory_order_acquire);
        if (p == nullptr) return false;
        if (p == block) return true;
    }
    return false;
}
}  // namespace managed
