/*
 * Routes memory requests to a heap chosen by label and finds the owning heap again when a block is
 * freed or resized. Routing is on between the main thread's AttachThread and its DetachThread;
 * outside that span new blocks come from the fallback heap. The label on a free is only a hint: if
 * its heap does not own the pointer, the other heaps are asked. TempAlloc requests that the temp
 * heap cannot serve continue under Default. Sanitizer builds can send requests to the C library
 * instead. A separate registry, under its own lock, keeps records of external allocations.
 */
#include "Runtime/Core/Memory/MemoryManager.h"

#include <malloc.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Runtime/Core/Memory/DefaultAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryPlatform.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"

namespace {

// The manager and its built-in heaps live here, so the manager works before any heap exists and
// is never destroyed (blocks may still be freed during static destruction).
constexpr size_t kArenaSize = 16384;
// Static zero-initialised storage needs no constructor, so ArenaNew works even when another file's
// static initialiser is the first to allocate. Space taken from it is not given back.
alignas(64) unsigned char g_Arena[kArenaSize];
size_t g_ArenaUsed = 0;

template <class T, class... Args>
T* ArenaNew(Args&&... args) {
    // Rounds up to the type's alignment, a power of two: with 100 bytes used and an alignment of
    // 64, (100 + 63) & ~63 gives offset 128.
    const size_t offset = (g_ArenaUsed + alignof(T) - 1) & ~(alignof(T) - 1);
    // Running out stops the process, so a further built-in heap has to fit into kArenaSize beside
    // the existing ones.
    if (offset + sizeof(T) > kArenaSize) __builtin_trap();
    // The space is claimed before the constructor runs because MemoryManager's constructor calls
    // ArenaNew itself; claimed later, the fallback heap would be built on top of the manager.
    g_ArenaUsed = offset + sizeof(T);
    return new (g_Arena + offset) T(static_cast<Args&&>(args)...);
}

using DefaultHeap = MorvaDefaultAllocator<LowLevelAllocator>;
using FallbackHeap = DynamicHeapAllocator<LowLevelAllocator>;
using TempHeap = TLSAllocator<StackAllocator>;

std::atomic<MemoryManager*> g_MemoryManager{nullptr};

// The function-local static makes the language run the construction once, even if several threads
// arrive together. Late arrivals wait, then store the same pointer again.
MemoryManager& BuildMemoryManagerOnce() {
    static MemoryManager* manager = ArenaNew<MemoryManager>();
    // Pairs with the acquire load in GetMemoryManager: a thread that sees the pointer also sees
    // the finished manager behind it.
    g_MemoryManager.store(manager, std::memory_order_release);
    return *manager;
}

inline int LabelIndex(MemoryLabel label) { return static_cast<int>(label); }
inline bool ValidLabel(MemoryLabel label) { return LabelIndex(label) >= 0 && LabelIndex(label) < kMemoryLabelCount; }

}  // namespace

MemoryManager& GetMemoryManager() {
    MemoryManager* manager = g_MemoryManager.load(std::memory_order_acquire);
    return __builtin_expect(manager != nullptr, 1) ? *manager : BuildMemoryManagerOnce();
}

// Runs inside the guarded static of BuildMemoryManagerOnce, so nothing called from here may reach
// GetMemoryManager; that would re-enter the unfinished initialisation.
MemoryManager::MemoryManager() {
    m_Fallback = ArenaNew<FallbackHeap>(1024u * 1024u, 0, true, "ALLOC_FALLBACK");
    // With each label on the fallback heap, the table holds no null entry before the built-in
    // heaps exist.
    for (BaseAllocator*& slot : m_LabelAllocators) slot = m_Fallback;
}

// A label outside the enum gives null, which AllocateRouted treats like a failed allocation.
BaseAllocator* MemoryManager::GetAllocatorForLabel(MemoryLabel label) const {
    return ValidLabel(label) ? m_LabelAllocators[LabelIndex(label)] : nullptr;
}

BaseAllocator* MemoryManager::GetAllocator(int index) const {
    return index >= 0 && index < m_AllocatorCount ? m_Allocators[index] : nullptr;
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const { return m_Fallback; }

// Heaps are asked for ownership in the order they were added. The table has a fixed size, so
// growing the list never allocates; false means it is full and the heap was not listed.
bool MemoryManager::AddAllocator(BaseAllocator* allocator) {
    if (m_AllocatorCount >= kMaxAllocators) return false;
    m_Allocators[m_AllocatorCount++] = allocator;
    return true;
}

void* MemoryManager::Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                              int line) {
    // The adjusted value must be in place before the fast paths, since the TempAlloc one compares
    // it with 16.
    alignment = AdjustAlignment(alignment);
#if defined(MORVA_SANITIZE)
    if (IsPassingThroughToSystem()) return AllocateFromSystem(size, alignment, label, options, file, line);
#endif
    if (m_RoutingActive) {
        if (label == MemoryLabel::NewDelete) {
            // The qualified name skips virtual dispatch on this frequent path. Null is not final:
            // the request goes on to AllocateRouted, which also handles the out-of-memory report.
            if (void* p = m_NewDelete->IphoneNewLabelAllocator::Allocate(size, alignment)) return p;
        } else if (label == MemoryLabel::TempAlloc && alignment == 16) {
            // Null for a thread without a temp stack; AllocateRouted then decides between the temp
            // heap and Default.
            if (StackAllocator* stack = g_ThreadTempStack) {
                if (void* p = stack->AllocateInBlock(size)) return p;
            }
        }
    }
    return AllocateRouted(size, alignment, label, options, file, line);
}

void* MemoryManager::AllocateRouted(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                                    int line) {
    // Runs at most twice: a TempAlloc request that fails comes round once more as Default.
    for (;;) {
        // With routing off the result goes straight back, null included, whatever the options say.
        if (!m_RoutingActive) return m_Fallback->Allocate(size, alignment);
        if (label == MemoryLabel::TempAlloc) {
            if (void* p = m_TempAllocator->Allocate(size, alignment)) return p;
            // From here on the block counts as a Default one, and an out-of-memory report names
            // Default. Callers still free it as TempAlloc, which DeallocateRouted allows for.
            label = MemoryLabel::Default;
            continue;
        }
        BaseAllocator* allocator = GetAllocatorForLabel(label);
        void* p = allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
        if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0) {
            ReportOutOfMemory(size, alignment, label, line, file);
        }
        return p;
    }
}

void MemoryManager::Deallocate(void* ptr, MemoryLabel label) {
    if (ptr == nullptr) return;
#if defined(MORVA_SANITIZE)
    if (IsPassingThroughToSystem()) {
        // Blocks handed out by a heap before the switch to the C library still belong to that
        // heap, so ownership is checked before free is used.
        if (BaseAllocator* owner = GetAllocatorContainingPointer(ptr))
            owner->Deallocate(ptr);
        else
            std::free(ptr);
        return;
    }
#endif
    if (m_RoutingActive) {
        if (label == MemoryLabel::NewDelete) {
            if (m_NewDelete->IphoneNewLabelAllocator::DeallocateIfOwned(ptr)) return;
        } else if (label == MemoryLabel::TempAlloc) {
            StackAllocator* stack = g_ThreadTempStack;
            // Handles the block on top of this thread's own stack; when it declines, the pointer
            // takes the general route through the temp heap.
            if (stack != nullptr && stack->FreeTop(ptr)) return;
        }
    }
    DeallocateRouted(ptr, label);
}

void MemoryManager::DeallocateRouted(void* ptr, MemoryLabel label) {
    for (;;) {
        if (!m_RoutingActive) {
            DeallocateAnywhere(ptr);
            return;
        }
        if (label == MemoryLabel::TempAlloc) {
            // False means the temp heap did not take the block, for instance because the request
            // had overflowed into Default. The second pass therefore tries the Default heap first.
            if (m_TempAllocator->TryDeallocate(ptr)) return;
            label = MemoryLabel::Default;
            continue;
        }
        BaseAllocator* allocator = GetAllocatorForLabel(label);
        // Asking and freeing are one call on the expected heap. A wrong or unknown label only
        // costs the wider search in DeallocateAnywhere.
        if (allocator == nullptr || !allocator->DeallocateIfOwned(ptr)) DeallocateAnywhere(ptr);
        return;
    }
}

// Asks the listed heaps first, then the fallback and temp heaps, which the start-up code keeps out
// of the list. Heaps not usable on the calling thread are skipped, so null means that no heap
// could be asked that claims the pointer.
BaseAllocator* MemoryManager::GetAllocatorContainingPointer(const void* ptr) {
    if (ptr == nullptr) return nullptr;
    for (int i = 0; i < m_AllocatorCount; ++i) {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsUsableOnThisThread() && allocator->OwnsPointer(ptr)) return allocator;
    }
    if (m_Fallback->OwnsPointer(ptr)) return m_Fallback;
    if (m_TempAllocator != nullptr && m_TempAllocator->OwnsPointer(ptr)) return m_TempAllocator;
    return nullptr;
}

void MemoryManager::DeallocateAnywhere(void* ptr) {
    if (ptr == nullptr) return;
    // Before start-up and after exit nothing else is listed: one step under the heap's lock.
    if (m_AllocatorCount == 0 && m_Fallback->DeallocateIfOwned(ptr)) return;
    // With routing off, a pointer without an owner is left alone: after exit it may belong to a
    // built-in heap that is no longer listed, and handing it to free would corrupt the C heap.
    if (BaseAllocator* owner = GetAllocatorContainingPointer(ptr)) {
        owner->Deallocate(ptr);
    } else if (m_RoutingActive) {
        // Nobody owns it: it came straight from the C library.
        std::free(ptr);
    }
}

// Tries to resize inside the labelled heap first and otherwise moves the block by allocate, copy
// and free. When null is returned from the moving path, the old block is untouched and still the
// caller's.
void* MemoryManager::Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options,
                                const char* file, int line) {
    if (ptr == nullptr) return Allocate(size, alignment, label, options, file, line);
    alignment = AdjustAlignment(alignment);
#if defined(MORVA_SANITIZE)
    if (IsPassingThroughToSystem()) return ReallocateFromSystem(ptr, size, alignment, label, options, file, line);
#endif
    for (;;) {
        if (!m_RoutingActive) {
            if (m_Fallback->OwnsPointer(ptr)) return m_Fallback->Reallocate(ptr, size, alignment);
            break;  // not the fallback heap's: only a known owner can move it (below)
        }
        if (label == MemoryLabel::TempAlloc) {
            // If the temp heap cannot resize the block, the label turns to Default. That heap
            // normally does not own the pointer, so the loop ends and the code below copies the
            // block out of the temp heap.
            if (void* p = m_TempAllocator->Reallocate(ptr, size, alignment)) return p;
            label = MemoryLabel::Default;
            continue;
        }
        BaseAllocator* allocator = GetAllocatorForLabel(label);
        // Ownership is tested because the caller's label may differ from the heap that really
        // served the block, as after a TempAlloc overflow.
        if (allocator != nullptr && allocator->OwnsPointer(ptr)) {
            void* p = allocator->Reallocate(ptr, size, alignment);
            if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0) {
                ReportOutOfMemory(size, alignment, label, line, file);
            }
            return p;
        }
        break;
    }
    // The block moves between heaps. Its old size must come from its owner: a pointer nobody owns
    // cannot be measured, so it is not moved (the caller keeps it).
    BaseAllocator* owner = GetAllocatorContainingPointer(ptr);
    if (owner == nullptr) {
        MemoryPlatform::ReportError("Reallocating a pointer that no engine heap owns", __LINE__);
        return nullptr;
    }
    // Only the owner knows the old size, which bounds the copy.
    const size_t oldSize = static_cast<size_t>(owner->GetBlockSize(ptr));
    void* p = Allocate(size, alignment, label, options, file, line);
    if (p == nullptr) return nullptr;
    // Copies the smaller size: 100 bytes growing to 200 copy 100, and 100 shrinking to 40 copy 40.
    // The old block is freed only afterwards, as it is the source.
    std::memcpy(p, ptr, oldSize < size ? oldSize : size);
    owner->Deallocate(ptr);
    return p;
}

void* MemoryManager::AllocateFromSystem(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                                        int line) {
    void* p = nullptr;
    // Size 0 is raised to 1 because posix_memalign may answer a zero size with null, which would
    // look like a failure. On an error p is not reliable, hence the reset.
    if (posix_memalign(&p, alignment, size != 0 ? size : 1) != 0) p = nullptr;
    if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, alignment, label, line, file);
    return p;
}

void* MemoryManager::ReallocateFromSystem(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options,
                                          const char* file, int line) {
    // A block a heap gave out before the switch moves out of it.
    if (BaseAllocator* owner = GetAllocatorContainingPointer(ptr)) {
        void* p = AllocateFromSystem(size, alignment, label, options, file, line);
        if (p == nullptr) return nullptr;
        const size_t oldSize = static_cast<size_t>(owner->GetBlockSize(ptr));
        std::memcpy(p, ptr, oldSize < size ? oldSize : size);
        owner->Deallocate(ptr);
        return p;
    }
    // realloc keeps only the C library's default alignment, so stricter requests take the
    // allocate, copy and free path below.
    if (alignment <= kDefaultMemoryAlignment) {
        void* p = std::realloc(ptr, size != 0 ? size : 1);
        if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            ReportOutOfMemory(size, alignment, label, line, file);
        return p;
    }
    void* p = AllocateFromSystem(size, alignment, label, options, file, line);
    if (p == nullptr) return nullptr;
    // The usable size is at least what was requested, so the smaller of it and the new size covers
    // all of the caller's data that fits.
    const size_t oldSize = malloc_usable_size(ptr);
    std::memcpy(p, ptr, oldSize < size ? oldSize : size);
    std::free(ptr);
    return p;
}

// Builds the heaps in the arena and fills the label table: Default for everything, then the
// exceptions. m_BuiltinsCreated stays set after the main thread detaches, so the heaps are not
// built a second time.
void MemoryManager::CreateBuiltinAllocators() {
    if (m_BuiltinsCreated) return;
    m_TempAllocator = ArenaNew<TempHeap>("ALLOC_TEMP_THREAD");
    BaseAllocator* defaultHeap = ArenaNew<DefaultHeap>("ALLOC_DEFAULT");
    AddAllocator(defaultHeap);
    for (BaseAllocator*& slot : m_LabelAllocators) slot = defaultHeap;
    m_LabelAllocators[LabelIndex(MemoryLabel::TempAlloc)] = m_TempAllocator;
    // StaticString stays on the fallback heap, which is still reachable after the main thread has
    // detached.
    m_LabelAllocators[LabelIndex(MemoryLabel::StaticString)] = m_Fallback;

    m_NewDelete = ArenaNew<IphoneNewLabelAllocator>("IOS new_delete");
    AddAllocator(m_NewDelete);
    m_LabelAllocators[LabelIndex(MemoryLabel::NewDelete)] = m_NewDelete;

    BaseAllocator* gameObject = ArenaNew<DefaultHeap>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = ArenaNew<DefaultHeap>("ALLOC_GFX");
    BaseAllocator* profiler = ArenaNew<DefaultHeap>("ALLOC_PROFILER");
    AddAllocator(gameObject);
    AddAllocator(gfx);
    AddAllocator(profiler);
    const MemoryLabel gfxLabels[] = {MemoryLabel::DynamicGeometry,   MemoryLabel::VertexData,
                                     MemoryLabel::ImmediateGeometry, MemoryLabel::Geometry,
                                     MemoryLabel::BatchedGeometry,   MemoryLabel::Texture};
    for (MemoryLabel label : gfxLabels) m_LabelAllocators[LabelIndex(label)] = gfx;
    m_LabelAllocators[LabelIndex(MemoryLabel::BaseObject)] = gameObject;
    m_LabelAllocators[LabelIndex(MemoryLabel::Profiler)] = profiler;
    m_LabelAllocators[LabelIndex(MemoryLabel::MemoryProfiler)] = profiler;
    m_LabelAllocators[LabelIndex(MemoryLabel::MemoryProfilerString)] = profiler;

    m_BuiltinsCreated = true;
    // Set last: once it is true, Allocate and Deallocate use m_NewDelete and m_TempAllocator
    // without a null check.
    m_RoutingActive = true;
}

// The main thread has to come first, as its call creates the heaps; another thread attaching
// earlier returns without a stack. A size of 0 selects the default for the thread.
void MemoryManager::AttachThread(size_t stackBlockSize) {
    size_t defaultSize = kThreadTempBlockSize;
    if (MemoryPlatform::IsMainThread() && !m_BuiltinsCreated) {
        CreateBuiltinAllocators();
        defaultSize = kMainThreadTempBlockSize;
    }
    // Before the main thread attached and after it detached there is no stack to attach to.
    if (m_TempAllocator == nullptr || !m_RoutingActive) return;
    if (TempHeap::GetCurrentStack() != nullptr) return;  // attached already
    const size_t blockSize = stackBlockSize != 0 ? stackBlockSize : defaultSize;
    // Manager is routed to the Default heap, so the stack object itself does not depend on the
    // temp heap it is about to join.
    void* storage = Allocate(sizeof(StackAllocator), 16, MemoryLabel::Manager, kAllocateOptionNone, "", __LINE__);
    if (storage == nullptr) return;  // the thread then works without a stack (TempAlloc under Default)
    m_TempAllocator->AttachThread(new (storage) StackAllocator(blockSize, "ALLOC_TEMP_THREAD"));
}

// For a worker this ends after the heaps have dropped their per-thread state. On the main thread
// it also switches the whole manager back to the fallback heap.
void MemoryManager::DetachThread() {
    for (int i = 0; i < m_AllocatorCount; ++i) m_Allocators[i]->DetachThread();
    if (m_TempAllocator != nullptr) m_TempAllocator->DetachThread();
    if (!MemoryPlatform::IsMainThread() || !m_RoutingActive) return;
    // The built-in heaps are left constructed (their storage is the arena anyway): a thread that
    // still runs at exit may be inside one of them. Their blocks are no longer freed.
    m_TempAllocator = nullptr;
    // From here new requests go to the fallback heap, and the fast paths no longer touch the
    // built-in heaps.
    m_RoutingActive = false;
    for (int i = 0; i < m_AllocatorCount; ++i) m_Allocators[i] = nullptr;
    m_AllocatorCount = 0;
    for (BaseAllocator*& slot : m_LabelAllocators) slot = m_Fallback;
}

void MemoryManager::SetThreadTempBlockSize(size_t size) {
    StackAllocator* stack = TempHeap::GetCurrentStack();
    // The block size changes only while the stack is empty, when no live block lies in the current
    // one; otherwise the call does nothing.
    if (stack != nullptr && stack->IsEmpty()) stack->SetBlockSize(size);
}

void MemoryManager::FrameTick(bool cleanup) {
    if (m_TempAllocator != nullptr) m_TempAllocator->FrameTick(cleanup);
    for (int i = 0; i < m_AllocatorCount; ++i) m_Allocators[i]->FrameTick(cleanup);
}

// Adds the temp heap to the listed heaps. The start-up code does not list the fallback heap, so
// its blocks are not counted.
uint64_t MemoryManager::GetTotalAllocatedMemory() {
    uint64_t total = m_TempAllocator != nullptr ? m_TempAllocator->GetAllocatedBytes() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i) total += m_Allocators[i]->GetAllocatedBytes();
    return total;
}

uint64_t MemoryManager::GetTotalReservedMemory() {
    uint64_t total = m_TempAllocator != nullptr ? m_TempAllocator->GetReservedBytes() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i) total += m_Allocators[i]->GetReservedBytes();
    return total;
}

namespace {
// Appends at text[length] and returns the new length, so calls can be chained. A full buffer
// leaves text and length unchanged.
size_t AppendFormat(char* text, size_t capacity, size_t length, const char* format, ...) {
    if (length + 1 >= capacity) return length;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text + length, capacity - length, format, args);
    va_end(args);
    if (written < 0) return length;
    const size_t added = static_cast<size_t>(written);
    // vsnprintf returns the untruncated length, so it is clamped: with capacity 10, length 6 and 8
    // characters to add, 3 fit and the result is 9, the index of the terminator.
    return length + (added < capacity - length ? added : capacity - length - 1);
}
}  // namespace

// Continues a text begun by the caller, with one line for each listed heap; a full buffer cuts it
// short.
size_t MemoryManager::AppendMemoryOverview(char* text, size_t capacity, size_t length) {
    length = AppendFormat(text, capacity, length, "Memory overview\n\n");
    for (int i = 0; i < m_AllocatorCount; ++i) {
        BaseAllocator* a = m_Allocators[i];
        length =
            AppendFormat(text, capacity, length, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", a->GetName(),
                         static_cast<size_t>(a->GetAllocatedBytes()), static_cast<size_t>(a->GetPeakAllocatedBytes()),
                         static_cast<size_t>(a->GetReservedBytes()));
    }
    return length;
}

void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file) {
    // One report at a time, built in static storage: there is no memory to spare.
    static MemoryPlatform::RecursiveLock s_Lock;
    static char s_Text[30720];
    // Guards the shared static text. The lock is recursive, so a report raised on the same thread
    // while one is being built does not deadlock.
    MemoryPlatform::ScopedLock lock(s_Lock);
    const char* name = GetMemoryLabelName(label);
    size_t length = 0;
    s_Text[0] = '\0';
    length = AppendFormat(s_Text, sizeof(s_Text), length, "Could not allocate memory: System out of memory!\n");
    length =
        AppendFormat(s_Text, sizeof(s_Text), length, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n",
                     size, static_cast<int>(alignment), name != nullptr ? name : "Custom");
    length = AppendFormat(s_Text, sizeof(s_Text), length, "Allocation happend at: Line:%d in %s\n", line,
                          file != nullptr ? file : "");
    GetMemoryManager().AppendMemoryOverview(s_Text, sizeof(s_Text), length);
    MemoryPlatform::ReportFatal(s_Text, 920);
}

void* AllocateLabeled(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line) {
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* AllocateZeroedLabeled(size_t count, size_t elementSize, size_t alignment, MemoryLabel label, int options,
                            const char* file, int line) {
    // Dividing avoids the overflow that the product could hit. With a 64-bit size_t, 2^62 elements
    // of 8 bytes would wrap to 0, but the limit is 2^61 - 1, so the call is refused. The zero test
    // keeps the division valid.
    if (elementSize != 0 && count > SIZE_MAX / elementSize) {
        if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0) {
            // The true size does not fit in size_t, so the largest value stands in for it in the
            // report.
            ReportOutOfMemory(SIZE_MAX, alignment, label, line, file);
        }
        return nullptr;
    }
    void* p = GetMemoryManager().Allocate(count * elementSize, alignment, label, options, file, line);
    if (p != nullptr) std::memset(p, 0, count * elementSize);
    return p;
}

void* ReallocateLabeled(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                        int line) {
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemoryLabel label) { GetMemoryManager().Deallocate(ptr, label); }
void DeallocateWithLabel(void* ptr, MemoryLabel label) { GetMemoryManager().Deallocate(ptr, label); }

// No option is passed, so running out of memory is reported before null can come back. The bool
// has no effect.
void* LabeledNew(size_t size, MemoryLabel label, bool, size_t alignment, const char* file, int line) {
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

// External allocations on record, keyed by address or tagged name; nodes live under MemoryProfiler.
namespace {
// The file name is kept as a pointer, not copied, so the string has to outlive the record.
struct ExternalAllocation {
    uint64_t size;
    uintptr_t owner;
    const char* file;
    int line;
};
using ExternalRegistry =
    std::map<uintptr_t, ExternalAllocation, std::less<uintptr_t>,
             StlAllocator<std::pair<const uintptr_t, ExternalAllocation>, MemoryLabel::MemoryProfiler>>;

// The lock is created on first use and never destroyed, so external allocations can still be
// unregistered during static destruction.
MemoryPlatform::RecursiveLock& ExternalLock() {
    static MemoryPlatform::RecursiveLock* lock =
        new (MORVA_MALLOC(MemoryLabel::MemoryProfiler, sizeof(MemoryPlatform::RecursiveLock)))
            MemoryPlatform::RecursiveLock();
    return *lock;
}
ExternalRegistry* g_ExternalRegistry = nullptr;

// Call it with ExternalLock held: the null check and the creation are plain code, and two threads
// could otherwise build two registries.
ExternalRegistry& Registry() {
    if (g_ExternalRegistry == nullptr) {
        g_ExternalRegistry = MORVA_NEW(ExternalRegistry, MemoryLabel::MemoryProfiler)();
    }
    return *g_ExternalRegistry;
}
}  // namespace

void RegisterExternalAllocation(uintptr_t key, uint64_t size, uintptr_t owner, const char* file, int line) {
    MemoryPlatform::ScopedLock lock(ExternalLock());
    ExternalRegistry& registry = Registry();
    auto found = registry.find(key);
    // A key already on record keeps its first entry; the second registration is reported and
    // dropped.
    if (found != registry.end()) {
        char message[1024];
        std::snprintf(message, sizeof(message),
                      "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                      reinterpret_cast<void*>(key), found->second.file, found->second.line,
                      static_cast<int>(found->second.size), file, line, static_cast<int>(size));
        MemoryPlatform::ReportError(message, 1151);
        return;
    }
    // An owner of 0 means the allocation is its own owner, so the key is stored instead.
    registry.emplace(key, ExternalAllocation{size, owner != 0 ? owner : key, file != nullptr ? file : "", line});
}

void UnregisterExternalAllocation(uintptr_t key, const char*, int) {
    if (key == 0) return;
    MemoryPlatform::ScopedLock lock(ExternalLock());
    // Erasing by key does nothing when the key is not on record.
    Registry().erase(key);
}

int64_t GetExternalAllocationSize(uintptr_t key) {
    MemoryPlatform::ScopedLock lock(ExternalLock());
    ExternalRegistry& registry = Registry();
    auto found = registry.find(key);
    // -1 marks an unknown key, which keeps it distinct from an allocation registered with size 0.
    return found != registry.end() ? static_cast<int64_t>(found->second.size) : -1;
}
