#include "platform/managed/GCHandle.h"

#include <gc/gc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/managed/Runtime.h"

namespace managed {
namespace {
// Handles index fixed-size pages, so a slot never moves (weak slots are registered with the
// collector by address). Strong pages are scanned roots; weak pages are pointer-free, so
// their slots do not keep anything alive. The lowest free slot is handed out first, so the
// live handles gather in the low pages after a peak and the pages above them empty: empty
// pages at the top are given back as they empty (one is kept above the live ones, so a table
// that hovers at a page's edge does not make and free that page again and again). A peak's
// survivors scattered over its pages keep those pages below the top; TrimGCHandleTables, at a
// quiet moment (after a level load's collection), gives back every empty page, and a page given
// back below the top is made again when its first slot is the lowest one free.
constexpr uint32_t kPageBits = 8;
constexpr uint32_t kPageSize = 1u << kPageBits;
constexpr uint32_t kMaxPages = 1u << 16;
static_assert(kPageSize == kGCHandlePageSlots);

struct Table {
    std::mutex mutex;
    std::atomic<void**> pages[kMaxPages] = {};
    std::vector<uint16_t> pageLive;  // live handles of each page below `next`'s, made or given back
    uint32_t next = 0;               // slots from here up were never handed out since their page was made
    std::vector<uint32_t> free;      // a heap whose top is the lowest free slot of the pages made
    std::vector<uint32_t> absent;    // pages below the top given back by a trim, the lowest last
    size_t live = 0;
};
Table g_strong, g_weak;

Table& TableOf(uint32_t handle) { return (handle & 1) ? g_weak : g_strong; }

void** SlotOf(Table& t, uint32_t index) {
    if ((index >> kPageBits) >= kMaxPages) return nullptr;
    void** page = t.pages[index >> kPageBits].load(std::memory_order_acquire);
    return page ? page + (index & (kPageSize - 1)) : nullptr;
}

void MakePage(Table& t, uint32_t page, bool weak) {
    const size_t bytes = kPageSize * sizeof(void*);
    void* block = weak ? GC_MALLOC_ATOMIC_UNCOLLECTABLE(bytes) : GC_MALLOC_UNCOLLECTABLE(bytes);
    std::memset(block, 0, bytes);
    t.pages[page].store(static_cast<void**>(block), std::memory_order_release);
}

// Under the table's lock, after pages were given back: the free slots of the pages left, as a heap again.
void KeepFreeSlotsOfPagesMade(Table& t) {
    const uint32_t next = t.next;
    std::erase_if(t.free, [&t, next](uint32_t index) {
        return index >= next || t.pages[index >> kPageBits].load(std::memory_order_relaxed) == nullptr;
    });
    std::make_heap(t.free.begin(), t.free.end(), std::greater<uint32_t>());
    const uint32_t pages = static_cast<uint32_t>(t.pageLive.size());
    std::erase_if(t.absent, [pages](uint32_t page) { return page >= pages; });
}

// Under the table's lock, after a page emptied: gives back the empty pages at the top but the lowest of them.
void ReleaseEmptyTopPages(Table& t) {
    bool released = false;
    while (t.next > 0) {
        const uint32_t top = (t.next - 1) >> kPageBits;
        if (top == 0 || t.pageLive[top] != 0 || t.pageLive[top - 1] != 0) break;
        t.pageLive.pop_back();
        if (void** page = t.pages[top].exchange(nullptr, std::memory_order_acq_rel)) GC_FREE(page);
        t.next = top << kPageBits;
        released = true;
    }
    if (released) KeepFreeSlotsOfPagesMade(t);
}

size_t Trim(Table& t) {
    std::lock_guard<std::mutex> lock(t.mutex);
    size_t released = 0;
    for (uint32_t page = 0; page < t.pageLive.size(); ++page) {
        if (t.pageLive[page] != 0) continue;
        if (void** block = t.pages[page].exchange(nullptr, std::memory_order_acq_rel)) {
            GC_FREE(block);
            ++released;
        }
    }
    if (released == 0) return 0;
    while (!t.pageLive.empty() && t.pageLive.back() == 0) t.pageLive.pop_back();
    t.next = std::min<uint32_t>(t.next, static_cast<uint32_t>(t.pageLive.size()) << kPageBits);
    t.absent.clear();
    for (uint32_t page = static_cast<uint32_t>(t.pageLive.size()); page-- > 0;)
        if (t.pages[page].load(std::memory_order_relaxed) == nullptr) t.absent.push_back(page);
    KeepFreeSlotsOfPagesMade(t);
    return released;
}

uint32_t Allocate(Table& t, bool weak, System::Object* obj) {
    std::lock_guard<std::mutex> lock(t.mutex);
    uint32_t index;
    const uint32_t lowestFree = t.free.empty() ? UINT32_MAX : t.free.front();
    if (!t.absent.empty() && (t.absent.back() << kPageBits) < lowestFree) {
        // A page a trim gave back holds the lowest free slot: made again, its other slots free.
        const uint32_t page = t.absent.back();
        t.absent.pop_back();
        MakePage(t, page, weak);
        index = page << kPageBits;
        for (uint32_t slot = index + 1; slot < index + kPageSize; ++slot) {
            t.free.push_back(slot);
            std::push_heap(t.free.begin(), t.free.end(), std::greater<uint32_t>());
        }
    } else if (!t.free.empty()) {
        std::pop_heap(t.free.begin(), t.free.end(), std::greater<uint32_t>());
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = t.next;
        if ((index >> kPageBits) >= kMaxPages) {
            Log(LogLevel::Error, "GC handle table full");
            return 0;
        }
        ++t.next;
        if ((index >> kPageBits) == t.pageLive.size()) {
            MakePage(t, index >> kPageBits, weak);
            t.pageLive.push_back(0);
        }
    }
    void** slot = SlotOf(t, index);
    *slot = obj;
    if (weak && obj) GC_general_register_disappearing_link(slot, obj);
    ++t.pageLive[index >> kPageBits];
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
    if (slot == nullptr || index >= t.next) return;
    if (&t == &g_weak) GC_unregister_disappearing_link(slot);
    *slot = nullptr;
    t.free.push_back(index);
    std::push_heap(t.free.begin(), t.free.end(), std::greater<uint32_t>());
    --t.live;
    if (--t.pageLive[index >> kPageBits] == 0) ReleaseEmptyTopPages(t);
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

size_t TrimGCHandleTables() { return Trim(g_strong) + Trim(g_weak); }

size_t GetLiveGCHandleCount() {
    std::scoped_lock lock(g_strong.mutex, g_weak.mutex);
    return g_strong.live + g_weak.live;
}
}  // namespace managed

namespace managed {
// For the heap census, which asks under the collector's lock: no table lock here (a handle's allocation takes its
// table's lock, then the collector's). A trim leaves gaps among the pages in use, so every slot of the table is
// looked at.
bool IsStrongGCHandlePage(const void* block) {
    for (const auto& page : g_strong.pages)
        if (page.load(std::memory_order_acquire) == block) return true;
    return false;
}
}  // namespace managed
