#pragma once
// Labelled allocation: the entry points every native allocation goes through.
//
//   MORVA_MALLOC(label, size)                         16-byte aligned block; null (reported) on failure
//   MORVA_MALLOC_ALIGNED(label, size, align)          alignment raised to a multiple of 16
//   MORVA_MALLOC_NULL(label, size)                    may fail quietly: null without the out-of-memory report
//   MORVA_CALLOC(label, count, size)                  zero-filled block of count * size bytes
//   MORVA_REALLOC(label, ptr, size)                   null ptr allocates; on failure null and ptr stays valid
//   MORVA_REALLOC_ALIGNED(label, ptr, size, align)
//   MORVA_FREE(label, ptr)                            null is ignored
//   MORVA_NEW(T, label)(args...)                      constructs a T in a labelled block
//   MORVA_DELETE(ptr, label)                          destroys and frees what MORVA_NEW made (null ignored)
//
// A block may be freed or reallocated under any label: when the label's heap does not own the
// pointer, the manager finds the heap that does. MemoryLabel::TempAlloc blocks come from the
// calling thread's stack and must be freed on that thread, preferably in reverse order.
//
// Threads: every engine thread calls GetMemoryManager().AttachThread(0) as it starts (the main
// thread first, which switches label routing on) and DetachThread() as it ends. A thread that never
// attaches still allocates normally; its TempAlloc requests are served under Default.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "Runtime/Core/Memory/MemoryLabels.h"

class BaseAllocator;
class StackAllocator;
template <class T>
class TLSAllocator;
template <class T>
class DynamicHeapAllocator;
class LowLevelAllocator;
class IphoneNewLabelAllocator;

enum AllocateOptions : int {
    kAllocateOptionNone = 0,
    // The request may fail: a failure returns null without the out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

constexpr size_t kDefaultMemoryAlignment = 16;

void* AllocateLabeled(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void* AllocateZeroedLabeled(size_t count, size_t elementSize, size_t alignment, MemoryLabel label, int options,
                            const char* file, int line);
void* ReallocateLabeled(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                        int line);
void FreeWithLabel(void* ptr, MemoryLabel label);
void DeallocateWithLabel(void* ptr, MemoryLabel label);
// The labelled form of object creation; the flag is kept for call-site compatibility and ignored.
void* LabeledNew(size_t size, MemoryLabel label, bool ignored, size_t alignment, const char* file, int line);

template <typename T>
inline void DeleteLabeled(T* ptr, MemoryLabel label) {
    if (ptr != nullptr) {
        ptr->~T();
        FreeWithLabel(ptr, label);
    }
}

#define MORVA_MALLOC(label, size) \
    AllocateLabeled((size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, "", __LINE__)
#define MORVA_MALLOC_ALIGNED(label, size, align) \
    AllocateLabeled((size), (align), (label), kAllocateOptionNone, "", __LINE__)
#define MORVA_MALLOC_NULL(label, size) \
    AllocateLabeled((size), kDefaultMemoryAlignment, (label), kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__)
#define MORVA_CALLOC(label, count, size) \
    AllocateZeroedLabeled((count), (size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, "", __LINE__)
#define MORVA_REALLOC(label, ptr, size) \
    ReallocateLabeled((ptr), (size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, "", __LINE__)
#define MORVA_REALLOC_ALIGNED(label, ptr, size, align) \
    ReallocateLabeled((ptr), (size), (align), (label), kAllocateOptionNone, "", __LINE__)
#define MORVA_FREE(label, ptr) FreeWithLabel((ptr), (label))
#define MORVA_NEW(T, label) \
    new (LabeledNew(sizeof(T), (label), true, alignof(T) > 16 ? alignof(T) : 16, "", __LINE__)) T
#define MORVA_DELETE(ptr, label) DeleteLabeled((ptr), (label))

// The process-wide router from labels to heaps.
class MemoryManager {
  public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadTempBlockSize = 512 * 1024;
    static constexpr size_t kThreadTempBlockSize = 64 * 1024;
    static constexpr size_t kLoadingThreadTempBlockSize = 256 * 1024;

    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                     int line);
    void Deallocate(void* ptr, MemoryLabel label);

    // The heap serving the label (null for Count and beyond).
    BaseAllocator* GetAllocatorForLabel(MemoryLabel label) const;
    // Owner search: the heap that owns the block, or null.
    BaseAllocator* GetAllocatorContainingPointer(const void* ptr);
    void DeallocateAnywhere(void* ptr);

    // Lifecycle. The main thread's AttachThread creates the built-in heaps and switches routing on;
    // its DetachThread switches routing off again. stackBlockSize 0 picks the default stack size
    // (512 KiB on the main thread, 64 KiB elsewhere).
    void CreateBuiltinAllocators();
    void AttachThread(size_t stackBlockSize);
    void DetachThread();
    // Resizes the calling thread's TempAlloc stack (the loading thread asks for 256 KiB).
    void SetThreadTempBlockSize(size_t size);
    void FrameTick(bool cleanup);

    uint64_t GetTotalAllocatedMemory();
    uint64_t GetTotalReservedMemory();

    // Appends the overview text (one line per listed heap) at text[length], never past capacity - 1;
    // returns the new length. The text stays NUL-terminated.
    size_t AppendMemoryOverview(char* text, size_t capacity, size_t length);

    // Hooks around unloading unused assets; nothing to do with these heaps.
    void BeforeUnloadUnusedAssets() {}
    void AfterUnloadUnusedAssets() {}

    bool IsActive() const { return m_RoutingActive; }
    // In the sanitizer build every labelled block comes from the C library at its exact size, so the
    // address sanitizer reports an overflow inside an engine object where it happens (a heap would
    // hide it among its own blocks). Blocks the heaps gave out earlier still go back to them. The
    // switch exists for tests of the routing itself; other builds always route.
    void SetPassThroughToSystem(bool passThrough) { m_PassThrough.store(passThrough, std::memory_order_relaxed); }
    bool IsPassingThroughToSystem() const { return m_PassThrough.load(std::memory_order_relaxed); }
    int GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetAllocator(int index) const;
    BaseAllocator* GetFallbackAllocator() const;
    TLSAllocator<StackAllocator>* GetTempAllocator() const { return m_TempAllocator; }

    static size_t AdjustAlignment(size_t alignment) { return ((alignment - 1) | 15) + 1; }
    // Adds a heap to the list that owner searches and totals walk (false when the list is full).
    bool AddAllocator(BaseAllocator* allocator);

  private:
    // The routing steps behind the thread-stack fast path, kept out of line so it stays short.
    __attribute__((noinline)) void* AllocateRouted(size_t size, size_t alignment, MemoryLabel label, int options,
                                                   const char* file, int line);
    __attribute__((noinline)) void DeallocateRouted(void* ptr, MemoryLabel label);

    void* AllocateFromSystem(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void* ReallocateFromSystem(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options,
                               const char* file, int line);

#if defined(MORVA_SANITIZE)
    std::atomic<bool> m_PassThrough{true};
#else
    std::atomic<bool> m_PassThrough{false};
#endif
    int m_AllocatorCount = 0;
    bool m_BuiltinsCreated = false;
    bool m_RoutingActive = false;
    TLSAllocator<StackAllocator>* m_TempAllocator = nullptr;
    BaseAllocator* m_Fallback = nullptr;
    IphoneNewLabelAllocator* m_NewDelete = nullptr;  // the global new/delete heap, called directly
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    BaseAllocator* m_LabelAllocators[kMemoryLabelCount] = {};
};

// The manager, built on first use (safe during static construction).
MemoryManager& GetMemoryManager();

// The out-of-memory report: console text and an error through the log reporter. The failing call
// then returns null to its caller.
void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);

// Memory the engine does not take from its heaps but keeps on record (graphics buffers, textures).
// Keys are addresses or tagged names. A second registration of a key is logged and ignored.
void RegisterExternalAllocation(uintptr_t key, uint64_t size, uintptr_t owner, const char* file, int line);
void UnregisterExternalAllocation(uintptr_t key, const char* file, int line);
// Size on record for the key, or -1.
int64_t GetExternalAllocationSize(uintptr_t key);
