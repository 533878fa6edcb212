#pragma once
// A heap made of large TLSF pools plus single large blocks from the C library. It needs no other
// allocator, so it serves as the fallback heap before and after the built-in heaps exist.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryPlatform.h"

template <class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator {
  public:
    DynamicHeapAllocator(uint32_t poolSize, size_t smallPoolThreshold, bool threadSafe, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    // On failure null is returned and the old block stays valid and owned.
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool OwnsPointer(const void* ptr) override;
    bool DeallocateIfOwned(void* ptr) override;
    bool CheckIntegrity() override;
    void CountFreeBlocks(uint32_t* counts, int bucketCount) override;
    void CountUsedBlocks(uint32_t* counts, int bucketCount) override;
    uint64_t GetBlockSize(const void* ptr) const override { return SizeWord::Size(ptr); }
    void* GetBlockAddress(const void* ptr) const override { return const_cast<void*>(ptr); }

    // Search size of a request: raw size raised to the granularity of the TLSF list serving it.
    static size_t SearchSize(size_t size, size_t alignment);
    int GetPoolCount() const { return m_PoolCount; }
    int GetLargeBlockCount() const;
    // Runs the TLSF verifier over every pool; 0 when all are consistent.
    int VerifyPools();

    struct PoolRecord;
    struct LargeRecord;

  private:
    PoolRecord* FindPool(const void* raw) const;
    PoolRecord* CreatePool(size_t minimum, bool small);
    void ReleasePool(PoolRecord* pool);
    bool AddToIndex(PoolRecord* pool);
    void RemoveFromIndex(PoolRecord* pool);
    void* AllocateFromPools(size_t searchSize, size_t size, bool small, PoolRecord** served);
    void* AllocateLocked(size_t size, size_t alignment);
    void DeallocateLocked(void* ptr);
    void CountBlocks(uint32_t* counts, int bucketCount, bool used);

    size_t m_SmallPoolThreshold;
    PoolRecord* m_SmallPools = nullptr;  // circular lists; the head is the front pool
    PoolRecord* m_Pools = nullptr;
    MemoryPlatform::HeapRecursiveLock m_Lock;
    bool m_ThreadSafe;
    uint32_t m_PoolSize;
    LargeRecord* m_LargeBlocks = nullptr;
    PoolRecord* m_SparePool = nullptr;  // an empty pool kept for the next request
    // Pools sorted by address, so finding the pool of a block is a binary search.
    PoolRecord** m_PoolIndex = nullptr;
    int m_PoolCount = 0;
    int m_PoolIndexCapacity = 0;
};

extern template class DynamicHeapAllocator<LowLevelAllocator>;
