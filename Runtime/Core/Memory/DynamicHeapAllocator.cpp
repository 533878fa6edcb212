/*
 * Serves blocks out of large tlsf pools and falls back to single blocks from LLAlloc when the
 * pools cannot or should not take a request. Each pool is in one of two circular lists, small or
 * normal, which are searched when allocating, and in m_PoolIndex, sorted by address, which leads
 * from a pointer back to its pool. Blocks outside the pools are found through the m_LargeBlocks
 * list. The methods ending in Locked, and the pool and index helpers, expect the caller to hold
 * m_Lock where the heap needs it; the lock is recursive because public methods call each other.
 */
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"

#include <cstring>

#include "Runtime/Core/Memory/tlsf.h"

// Bookkeeping for one pool, allocated apart from the memory it describes. It is linked into a list
// and entered in the index at the same time, so both must let go of it before it is freed.
template <class LLAlloc>
struct DynamicHeapAllocator<LLAlloc>::PoolRecord {
    PoolRecord* next;
    PoolRecord* prev;
    tlsf_pool tlsf;
    char* memory;
    uint32_t size;
    uint32_t liveBlocks;
    // Sum of the requested sizes, without size words, gaps or rounding.
    uint32_t bytes;
    // Set at creation and kept: ReleasePool uses it to pick the list head the record must be
    // unlinked from.
    bool small;
};

// Describes a block that has its own LLAlloc storage. The block address is what callers hand back
// and is used for lookup; the raw address is what LLAlloc must be given to free it.
template <class LLAlloc>
struct DynamicHeapAllocator<LLAlloc>::LargeRecord {
    LargeRecord* next;
    void* raw;
    void* block;
    size_t size;
};

namespace {
// Takes the lock only when asked to. The stored pointer is null otherwise, so the destructor
// unlocks exactly when the constructor locked.
class MaybeLock {
  public:
    MaybeLock(MemoryPlatform::HeapRecursiveLock& lock, bool take) : m_Lock(take ? &lock : nullptr) {
        if (m_Lock) m_Lock->Lock();
    }
    ~MaybeLock() {
        if (m_Lock) m_Lock->Unlock();
    }
    MaybeLock(const MaybeLock&) = delete;
    MaybeLock& operator=(const MaybeLock&) = delete;

  private:
    MemoryPlatform::HeapRecursiveLock* m_Lock;
};

// The list is circular, so head->prev is the tail and a single record points to itself. Pushing C
// onto A, B gives C, A, B.
template <class P>
void ListPushFront(P*& head, P* p) {
    if (head == nullptr) {
        p->next = p->prev = p;
    } else {
        p->next = head;
        p->prev = head->prev;
        // The old tail is reached through head->prev, so this has to run before the next line
        // overwrites it.
        head->prev->next = p;
        head->prev = p;
    }
    head = p;
}

template <class P>
void ListUnlink(P*& head, P* p) {
    if (p->next == p) {
        head = nullptr;
    } else {
        p->prev->next = p->next;
        p->next->prev = p->prev;
        // Removing the head makes its successor the new head, so the rest of the list stays
        // reachable.
        if (head == p) head = p->next;
    }
    p->next = p->prev = nullptr;
}
}  // namespace

template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(uint32_t poolSize, size_t smallPoolThreshold, bool threadSafe,
                                                    const char* name)
    : BaseAllocator(name), m_SmallPoolThreshold(smallPoolThreshold), m_ThreadSafe(threadSafe), m_PoolSize(poolSize) {}

// The index holds small and normal pools alike, so one pass frees them all, together with any
// blocks still inside.
template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator() {
    MemoryPlatform::HeapRecursiveLock::Scoped lock(m_Lock);
    for (int i = 0; i < m_PoolCount; ++i) {
        LLAlloc::Free(m_PoolIndex[i]->memory);
        LLAlloc::Free(m_PoolIndex[i]);
    }
    LLAlloc::Free(m_PoolIndex);
    // Large blocks are left alone: their records are what a late free would need.
}

// Adds room for the size word and the widest gap, then rounds up in steps of 1/32 of the power of
// two below. 1000 bytes at alignment 16 give 1019; the power is 512, the step 16 and the result
// 1024.
template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::SearchSize(size_t size, size_t alignment) {
    size_t c = size + (alignment - 1) + 4;
    // Below 32 the shift by log2 - 5 would be negative, so small sizes stay unrounded.
    if (c > 32) {
        const int log2 = 63 - __builtin_clzll(static_cast<unsigned long long>(c));
        const size_t granule = size_t(1) << (log2 - 5);
        c = (c + granule - 1) & ~(granule - 1);
    }
    return c;
}

// Binary search over pools that are sorted and do not overlap, each covering memory up to but not
// including memory + size. Raw and block addresses both work, since both lie inside the pool. With
// no pools hi starts at -1 and the result is null.
template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolRecord* DynamicHeapAllocator<LLAlloc>::FindPool(const void* raw) const {
    const char* p = static_cast<const char*>(raw);
    int lo = 0, hi = m_PoolCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        PoolRecord* pool = m_PoolIndex[mid];
        if (p < pool->memory) {
            hi = mid - 1;
        } else if (p >= pool->memory + pool->size) {
            lo = mid + 1;
        } else {
            return pool;
        }
    }
    return nullptr;
}

// Inserts by address, the order FindPool relies on. The array starts at 16 entries and doubles;
// when it cannot grow, it is left as it was and the pool is not entered.
template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::AddToIndex(PoolRecord* pool) {
    if (m_PoolCount == m_PoolIndexCapacity) {
        const int capacity = m_PoolIndexCapacity == 0 ? 16 : m_PoolIndexCapacity * 2;
        auto* index = static_cast<PoolRecord**>(LLAlloc::Malloc(sizeof(PoolRecord*) * capacity));
        if (index == nullptr) return false;
        if (m_PoolIndex != nullptr) {
            std::memcpy(index, m_PoolIndex, sizeof(PoolRecord*) * m_PoolCount);
            LLAlloc::Free(m_PoolIndex);
        }
        m_PoolIndex = index;
        m_PoolIndexCapacity = capacity;
    }
    int at = 0;
    while (at < m_PoolCount && m_PoolIndex[at]->memory < pool->memory) ++at;
    std::memmove(m_PoolIndex + at + 1, m_PoolIndex + at, sizeof(PoolRecord*) * (m_PoolCount - at));
    m_PoolIndex[at] = pool;
    ++m_PoolCount;
    return true;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::RemoveFromIndex(PoolRecord* pool) {
    for (int i = 0; i < m_PoolCount; ++i) {
        if (m_PoolIndex[i] == pool) {
            // Closes the hole by shifting, not by swapping in the last entry, which would break
            // the address order.
            std::memmove(m_PoolIndex + i, m_PoolIndex + i + 1, sizeof(PoolRecord*) * (m_PoolCount - i - 1));
            --m_PoolCount;
            return;
        }
    }
}

template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolRecord* DynamicHeapAllocator<LLAlloc>::CreatePool(size_t minimum,
                                                                                              bool small) {
    size_t size = m_PoolSize;
    char* memory = static_cast<char*>(LLAlloc::Malloc(size));
    // When memory is short, smaller pools are tried as long as they stay above the minimum. With a
    // 1 MiB pool size and a minimum of 200 KiB the attempts are 1 MiB, 512 KiB and 256 KiB; 128
    // KiB would be too small.
    while (memory == nullptr && size / 2 > minimum && size / 2 >= kTlsfMinimumPoolSize) {
        size /= 2;
        memory = static_cast<char*>(LLAlloc::Malloc(size));
    }
    if (memory == nullptr) return nullptr;
    auto* pool = static_cast<PoolRecord*>(LLAlloc::Malloc(sizeof(PoolRecord)));
    tlsf_pool tlsf = pool != nullptr ? tlsf_create(memory, size) : nullptr;
    if (tlsf != nullptr) {
        // The record is filled in before AddToIndex, which sorts by its memory address.
        pool->tlsf = tlsf;
        pool->memory = memory;
        pool->size = static_cast<uint32_t>(size);
        pool->liveBlocks = 0;
        pool->bytes = 0;
        pool->small = small;
    }
    // A missing record, a failed tlsf_create and a full index that cannot grow all end here,
    // before the pool is counted or listed, so freeing the two blocks undoes everything.
    if (tlsf == nullptr || !AddToIndex(pool)) {
        LLAlloc::Free(pool);
        LLAlloc::Free(memory);
        return nullptr;
    }
    m_ReservedBytes += size;
    ListPushFront(small ? m_SmallPools : m_Pools, pool);
    return pool;
}

// Takes the pool out of the spare mark, its list and the index before freeing it, so that none of
// them keeps a pointer to a dead record.
template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::ReleasePool(PoolRecord* pool) {
    if (pool == m_SparePool) m_SparePool = nullptr;
    ListUnlink(pool->small ? m_SmallPools : m_Pools, pool);
    RemoveFromIndex(pool);
    m_ReservedBytes -= pool->size;
    LLAlloc::Free(pool->memory);
    LLAlloc::Free(pool);
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateFromPools(size_t searchSize, size_t size, bool small,
                                                       PoolRecord** served) {
    // A reference to the member itself, so the list helpers below update the heap's own head.
    PoolRecord*& head = small ? m_SmallPools : m_Pools;
    if (head != nullptr) {
        if (void* raw = tlsf_allocate(head->tlsf, searchSize)) {
            *served = head;
            return raw;
        }
    }
    // Requests of a quarter of the pool size or more get one try in the head pool and then go to
    // the large path. With 1 MiB pools a 256 KiB request stops here, while a 255 KiB one searches
    // on and may create a pool.
    if (size >= m_PoolSize / 4) return nullptr;
    if (head != nullptr) {
        for (PoolRecord* pool = head->next; pool != head; pool = pool->next) {
            if (void* raw = tlsf_allocate(pool->tlsf, searchSize)) {
                // The pool that had room becomes the head, so the next request tries it first.
                // Changing the list inside the loop is fine because the method returns at once.
                ListUnlink(head, pool);
                ListPushFront(head, pool);
                *served = pool;
                return raw;
            }
        }
    }
    if (2 * size >= m_PoolSize) return nullptr;
    // Twice the size is the lower limit for a pool that has to be shrunk when memory is short.
    PoolRecord* pool = CreatePool(2 * size, small);
    if (pool == nullptr) return nullptr;
    void* raw = tlsf_allocate(pool->tlsf, searchSize);
    // The limit does not include the alignment, so searchSize may still not fit. The new pool is
    // then given back and the caller takes the large path.
    if (raw == nullptr) {
        ReleasePool(pool);
        return nullptr;
    }
    *served = pool;
    return raw;
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateLocked(size_t size, size_t alignment) {
    // A size above 0x7fffffff is refused, because twice the size has to fit in the 32-bit size
    // word.
    if (SizeWord::RawSize(size, alignment) == 0) return nullptr;
    const size_t search = SearchSize(size, alignment);
    // Decided on the rounded size, so a small request with a large alignment can count as normal.
    const bool small = search < m_SmallPoolThreshold;
    PoolRecord* pool = nullptr;
    void* raw = AllocateFromPools(search, size, small, &pool);
    void* block;
    if (raw != nullptr) {
        // The spare pool is in use again and loses its mark; otherwise the next pool to become
        // empty would be released although no empty one is kept.
        if (pool == m_SparePool) m_SparePool = nullptr;
        ++pool->liveBlocks;
        pool->bytes += static_cast<uint32_t>(size);
        block = SizeWord::Place(raw, size, alignment);
    } else {
        // The record is obtained before the block, so no large block is handed out that a later
        // free could not find.
        auto* record = static_cast<LargeRecord*>(LLAlloc::Malloc(sizeof(LargeRecord)));
        raw = record != nullptr ? LLAlloc::Malloc(search) : nullptr;
        if (raw == nullptr) {
            LLAlloc::Free(record);
            MemoryPlatform::PrintToConsole(
                "DynamicHeapAllocator out of memory - Could not get memory for large allocation");
            return nullptr;
        }
        block = SizeWord::Place(raw, size, alignment);
        record->raw = raw;
        record->block = block;
        record->size = size;
        record->next = m_LargeBlocks;
        m_LargeBlocks = record;
        m_ReservedBytes += size;
    }
    // The same fixed overhead is booked whatever the alignment, so freeing can subtract it without
    // knowing the alignment.
    RegisterAllocation(size, SizeWord::kOverhead);
    return block;
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, size_t alignment) {
    MaybeLock lock(m_Lock, m_ThreadSafe);
    return AllocateLocked(size, alignment);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DeallocateLocked(void* ptr) {
    // Ownership is settled from the pointer alone before its size word is read: a foreign pointer
    // is neither read nor counted.
    if (PoolRecord* pool = FindPool(ptr)) {
        // Size and raw start are read before tlsf_release, after which the pool may reuse these
        // bytes. A 100-byte block with a gap has the word 201: shifted right it gives 100, and the
        // low bit says that a gap length precedes it.
        const size_t size = SizeWord::Size(ptr);
        char* raw = SizeWord::RawStart(ptr);
        RegisterDeallocation(size, SizeWord::kOverhead);
        --pool->liveBlocks;
        pool->bytes -= static_cast<uint32_t>(size);
        tlsf_release(pool->tlsf, raw);
        if (pool->liveBlocks == 0) {
            // One empty pool is kept, so a heap that keeps emptying and refilling a pool does not
            // map and unmap a whole pool for each block; any further empty pool goes at once.
            if (m_SparePool == nullptr) {
                // When two pools run empty one after the other, the first stays as the spare and
                // the second is released.
                m_SparePool = pool;
            } else if (m_SparePool != pool) {
                ReleasePool(pool);
            }
        }
        return;
    }
    // link is the address of the pointer that leads to the record, either the list head or a next
    // field, so the first record is unlinked like any other.
    for (LargeRecord** link = &m_LargeBlocks; *link != nullptr; link = &(*link)->next) {
        LargeRecord* record = *link;
        if (record->block == ptr) {
            RegisterDeallocation(record->size, SizeWord::kOverhead);
            m_ReservedBytes -= record->size;
            *link = record->next;
            LLAlloc::Free(record->raw);
            LLAlloc::Free(record);
            return;
        }
    }
    // Not ours: the counters are left untouched.
    MemoryPlatform::ReportError("Could not find reallocpointer in LargeAllocationlist", 307);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Deallocate(void* ptr) {
    if (ptr == nullptr) return;
    MaybeLock lock(m_Lock, m_ThreadSafe);
    DeallocateLocked(ptr);
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t alignment) {
    if (ptr == nullptr) return Allocate(size, alignment);
    if (SizeWord::RawSize(size, alignment) == 0) return nullptr;
    // Held until the end, so no other thread that takes the lock sees the block half moved.
    // OwnsPointer below may take it a second time.
    MaybeLock lock(m_Lock, m_ThreadSafe);
    PoolRecord* pool = FindPool(ptr);
    if (pool == nullptr && !OwnsPointer(ptr)) return nullptr;  // not ours: nothing is read or moved
    const size_t oldSize = SizeWord::Size(ptr);
    const size_t oldGap = SizeWord::Gap(ptr);
    char* raw = SizeWord::RawStart(ptr);
    if (pool != nullptr) {
        // Asks for the exact raw size, without the rounding of SearchSize. Only pool blocks can be
        // resized this way; large ones are always moved.
        char* resized = static_cast<char*>(tlsf_resize(pool->tlsf, raw, size + (alignment - 1) + 4));
        // A resize that moved the block within the pool released the old one; the pool keeps its count.
        if (resized != nullptr) {
            const size_t newGap = SizeWord::GapFor(resized, alignment);
            // The data kept its offset from the raw start, but a new address or alignment can need
            // another gap. It is shifted before Place writes the new size word in front of it.
            if (newGap != oldGap) {
                std::memmove(resized + 4 + newGap, resized + 4 + oldGap, oldSize < size ? oldSize : size);
            }
            // The old size is taken off before the new one is added, so growing from 100 to 120
            // bytes does not record a false peak with 220 bytes for this block.
            RegisterDeallocation(oldSize, SizeWord::kOverhead);
            pool->bytes -= static_cast<uint32_t>(oldSize);
            pool->bytes += static_cast<uint32_t>(size);
            RegisterAllocation(size, SizeWord::kOverhead);
            return SizeWord::Place(resized, size, alignment);
        }
    }
    // Move the block: a failure keeps the old one.
    void* moved = AllocateLocked(size, alignment);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, ptr, oldSize < size ? oldSize : size);
    // Freed only after the copy. Both blocks are booked for a moment, so here the peak does
    // include old and new size together.
    DeallocateLocked(ptr);
    return moved;
}

// The pools are searched first, by binary search; the large list is walked only when they do not
// contain the pointer. Off the main thread the lock is taken even when the heap was built without
// thread safety.
template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::OwnsPointer(const void* ptr) {
    if (ptr == nullptr) return false;
    MaybeLock lock(m_Lock, m_ThreadSafe || !MemoryPlatform::IsMainThread());
    if (FindPool(ptr) != nullptr) return true;
    for (LargeRecord* record = m_LargeBlocks; record != nullptr; record = record->next) {
        if (record->block == ptr) return true;
    }
    return false;
}

// Lookup and free happen under one lock, so the answer cannot go stale in between. A foreign
// pointer just gives false, without the error Deallocate reports.
template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::DeallocateIfOwned(void* ptr) {
    if (ptr == nullptr) return false;
    MaybeLock lock(m_Lock, m_ThreadSafe || !MemoryPlatform::IsMainThread());
    bool owned = FindPool(ptr) != nullptr;
    for (LargeRecord* record = m_LargeBlocks; !owned && record != nullptr; record = record->next) {
        owned = record->block == ptr;
    }
    if (owned) DeallocateLocked(ptr);
    return owned;
}

template <class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetLargeBlockCount() const {
    int count = 0;
    for (LargeRecord* record = m_LargeBlocks; record != nullptr; record = record->next) ++count;
    return count;
}

// Adds up the tlsf_verify results; CheckIntegrity treats 0 as intact. Large blocks are not
// covered, and the lock is taken whatever m_ThreadSafe says.
template <class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::VerifyPools() {
    MemoryPlatform::HeapRecursiveLock::Scoped lock(m_Lock);
    int status = 0;
    for (int i = 0; i < m_PoolCount; ++i) status += tlsf_verify(m_PoolIndex[i]->tlsf);
    return status;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::CheckIntegrity() {
    MemoryPlatform::HeapRecursiveLock::Scoped lock(m_Lock);
    bool intact = true;
    for (int i = 0; i < m_PoolCount; ++i) {
        // A damaged pool does not end the loop, so the remaining pools are still checked.
        if (tlsf_verify(m_PoolIndex[i]->tlsf) != 0) intact = false;
        // The callback ignores its arguments: this only visits the blocks of the pool and does not
        // change the result.
        tlsf_walk(
            m_PoolIndex[i]->tlsf, [](void*, size_t, int, void*) {}, nullptr);
    }
    return intact;
}

namespace {
// Passed through the untyped user pointer of tlsf_walk; used selects whether occupied or free
// blocks are counted.
struct BucketCounter {
    uint32_t* counts;
    int bucketCount;
    bool used;
};
void CountWalker(void*, size_t size, int used, void* user) {
    auto* counter = static_cast<BucketCounter*>(user);
    if ((used != 0) != counter->used) return;
    // The bucket is the rounded-down log2 of the size: 100 bytes go to bucket 6. Size 0 is handled
    // apart because the builtin is undefined for it, and sizes past the last bucket are counted in
    // the last one.
    int bucket = size ? 63 - __builtin_clzll(static_cast<unsigned long long>(size)) : 0;
    if (bucket > counter->bucketCount - 1) bucket = counter->bucketCount - 1;
    ++counter->counts[bucket];
}
}  // namespace

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountBlocks(uint32_t* counts, int bucketCount, bool used) {
    if (counts == nullptr || bucketCount <= 0) return;
    MemoryPlatform::HeapRecursiveLock::Scoped lock(m_Lock);
    // Cleared once before the loop, so the counts add up over all pools. Large blocks are not in
    // any pool and do not appear.
    std::memset(counts, 0, sizeof(uint32_t) * bucketCount);
    BucketCounter counter{counts, bucketCount, used};
    for (int i = 0; i < m_PoolCount; ++i) tlsf_walk(m_PoolIndex[i]->tlsf, CountWalker, &counter);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountFreeBlocks(uint32_t* counts, int bucketCount) {
    CountBlocks(counts, bucketCount, false);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountUsedBlocks(uint32_t* counts, int bucketCount) {
    CountBlocks(counts, bucketCount, true);
}

// The member bodies are defined in this file, so other files depend on this instantiation to link.
template class DynamicHeapAllocator<LowLevelAllocator>;
