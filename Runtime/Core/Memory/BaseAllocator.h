#pragma once
// The common interface of every engine heap. Heaps never see labels: the memory manager routes
// labelled requests to them (MemoryManager.h).

#include <cstddef>
#include <cstdint>

class BaseAllocator {
  public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Null when the block cannot be resized; the old block then stays valid and owned.
    virtual void* Reallocate(void* ptr, size_t size, size_t alignment);
    virtual void Deallocate(void* ptr) = 0;
    virtual bool OwnsPointer(const void* ptr) = 0;
    // Frees the block when it is this heap's and says whether it was: one step for heaps that can
    // answer and free under a single lock.
    virtual bool DeallocateIfOwned(void* ptr);
    virtual bool IsUsableOnThisThread() const { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool SelfCheck() { return true; }
    virtual uint64_t GetAllocatedBytes() const { return m_AllocatedBytes; }
    virtual uint64_t GetAllocatedBytesWithOverhead() const { return m_AllocatedBytes + m_OverheadBytes; }
    virtual uint64_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual uint64_t GetPeakAllocatedBytes() const { return m_PeakAllocatedBytes; }
    virtual void CountFreeBlocks(uint32_t* counts, int bucketCount);
    virtual void CountUsedBlocks(uint32_t* counts, int bucketCount);
    virtual uint64_t GetBlockSize(const void* ptr) const;
    virtual void* GetBlockAddress(const void* ptr) const;
    virtual const char* GetName() const { return m_Name; }
    virtual void AttachThread(BaseAllocator* allocator);
    virtual void DetachThread() {}
    virtual void FrameTick(bool cleanup);

    int GetAllocatorNumber() const { return m_Number; }
    uint32_t GetLiveBlockCount() const { return m_LiveBlocks; }
    uint64_t GetOverheadBytes() const { return m_OverheadBytes; }

  protected:
    void RegisterAllocation(size_t size, size_t overhead) {
        m_AllocatedBytes += size;
        m_OverheadBytes += overhead;
        if (m_AllocatedBytes > m_PeakAllocatedBytes) m_PeakAllocatedBytes = m_AllocatedBytes;
        ++m_LiveBlocks;
    }
    void RegisterDeallocation(size_t size, size_t overhead) {
        m_AllocatedBytes -= size;
        m_OverheadBytes -= overhead;
        --m_LiveBlocks;
    }

    const char* m_Name;
    int m_Number;
    uint64_t m_AllocatedBytes = 0;
    uint64_t m_ReservedBytes = 0;
    uint64_t m_OverheadBytes = 0;
    uint64_t m_PeakAllocatedBytes = 0;
    uint32_t m_LiveBlocks = 0;
};

// Thin layer over the C library: each block carries a 16-byte header whose first word is its size.
class LowLevelAllocator {
  public:
    static void* Malloc(size_t size);
    static void* Realloc(void* ptr, size_t size);
    static void Free(void* ptr);
    static void* AllocateZeroedTable(size_t count, size_t elementSize);
};

// The size word in front of every block of the default and dynamic heaps: twice the requested size,
// plus 1 when an alignment gap precedes it; the gap length is then the word before.
namespace SizeWord {
constexpr size_t kOverhead = 19;
constexpr size_t kMaxSize = 0x7fffffff;

// Raw bytes needed for size bytes at the alignment; 0 when the size cannot be represented.
inline size_t RawSize(size_t size, size_t alignment) {
    if (size > kMaxSize) return 0;
    return size + alignment - 1 + 4;
}
void* Place(void* raw, size_t size, size_t alignment);
inline uint32_t Word(const void* block) {
    uint32_t w;
    __builtin_memcpy(&w, static_cast<const char*>(block) - 4, 4);
    return w;
}
inline size_t Size(const void* block) { return Word(block) >> 1; }
inline size_t Gap(const void* block) {
    if ((Word(block) & 1) == 0) return 0;
    uint32_t gap;
    __builtin_memcpy(&gap, static_cast<const char*>(block) - 8, 4);
    return gap;
}
inline char* RawStart(const void* block) { return const_cast<char*>(static_cast<const char*>(block)) - 4 - Gap(block); }
inline size_t GapFor(const void* raw, size_t alignment) {
    const uintptr_t r = reinterpret_cast<uintptr_t>(raw);
    return (alignment - 1) - ((r + 3) % alignment);
}
}  // namespace SizeWord
