/*
 * Implements two heaps over the C library that differ in how they recognise their own blocks.
 * MorvaDefaultAllocator puts a size word in front of each block and sets a bit for its start in
 * m_Table; bit and counters change together under m_Lock, while the calls for block memory run
 * outside it. IphoneNewLabelAllocator relies on the tag in front of a block and, for blocks that
 * start a page, on a sorted address array with its own lock. In both, a block's ownership record
 * goes before its memory does, so a reused address is not mistaken for the old block.
 */
#include "Runtime/Core/Memory/DefaultAllocator.h"

#include <cstdlib>
#include <cstring>

#if defined(MORVA_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

// Runs with m_Lock held by the caller. The bit is set first: when the table cannot take it,
// nothing has been counted yet and there is nothing to undo.
template <class LLAlloc>
bool MorvaDefaultAllocator<LLAlloc>::AddToBooks(void* block, size_t size) {
    const size_t tableBefore = m_Table.GetTableBytes();
    if (!m_Table.Set(block)) return false;
    RegisterAllocation(size, SizeWord::kOverhead);
    // Setting a bit can make the table itself larger; the bytes it gained are charged to the
    // overhead.
    m_OverheadBytes += m_Table.GetTableBytes() - tableBefore;
    m_ReservedBytes += size + SizeWord::kOverhead;
    return true;
}

// The reverse of AddToBooks, also under the caller's lock. The size must be the one that was
// booked, or the totals drift.
template <class LLAlloc>
void MorvaDefaultAllocator<LLAlloc>::RemoveFromBooks(void* block, size_t size) {
    const size_t tableBefore = m_Table.GetTableBytes();
    m_Table.Clear(block);
    RegisterDeallocation(size, SizeWord::kOverhead);
    m_OverheadBytes -= tableBefore - m_Table.GetTableBytes();
    m_ReservedBytes -= size + SizeWord::kOverhead;
}

template <class LLAlloc>
void* MorvaDefaultAllocator<LLAlloc>::PlaceAndBook(void* storage, size_t size, size_t alignment) {
    // Needs no lock, since no other thread knows the fresh storage. The size word is written
    // before the bit is set, so whoever finds the bit can read a valid size.
    void* block = SizeWord::Place(storage, size, alignment);
    bool booked;
    {
        MemoryPlatform::HeapScopedLock lock(m_Lock);
        booked = AddToBooks(block, size);
    }
    if (!booked) {
        LLAlloc::Free(storage);
        return nullptr;
    }
    return block;
}

template <class LLAlloc>
void* MorvaDefaultAllocator<LLAlloc>::Allocate(size_t size, size_t alignment) {
    // 100 bytes at alignment 16 need 100 + 15 + 4 = 119 raw bytes, enough for the size word and
    // the widest gap. A size of 0 still gets 19 bytes and a block of its own.
    const size_t raw = SizeWord::RawSize(size, alignment);
    if (raw == 0) return nullptr;
    void* storage = LLAlloc::Malloc(raw);
    if (storage == nullptr) return nullptr;
    return PlaceAndBook(storage, size, alignment);
}

template <class LLAlloc>
bool MorvaDefaultAllocator<LLAlloc>::DeallocateIfOwned(void* ptr) {
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0) return false;
    {
        MemoryPlatform::HeapScopedLock lock(m_Lock);
        // The bit is tested before the size word is read: the bytes in front of a foreign pointer
        // need not be a size word.
        if (!m_Table.Test(ptr)) return false;
        RemoveFromBooks(ptr, SizeWord::Size(ptr));
    }
    // Freed only after the bit is cleared: once the C library has the memory, another thread may
    // get the same address and set its bit, which a late clear would wipe.
    LLAlloc::Free(SizeWord::RawStart(ptr));
    return true;
}

template <class LLAlloc>
void MorvaDefaultAllocator<LLAlloc>::Deallocate(void* ptr) {
    // A block that is not ours must not touch the counters or reach the C library.
    if (ptr != nullptr && !DeallocateIfOwned(ptr)) {
        MemoryPlatform::ReportError("Deallocating a pointer this heap does not own", __LINE__);
    }
}

template <class LLAlloc>
void* MorvaDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t alignment) {
    if (ptr == nullptr) return Allocate(size, alignment);
    const size_t raw = SizeWord::RawSize(size, alignment);
    if (raw == 0) return nullptr;
    if ((reinterpret_cast<uintptr_t>(ptr) & 15) != 0) return nullptr;
    size_t oldSize, oldGap;
    {
        MemoryPlatform::HeapScopedLock lock(m_Lock);
        if (!m_Table.Test(ptr)) return nullptr;  // not ours: nothing is read or moved
        oldSize = SizeWord::Size(ptr);
        oldGap = SizeWord::Gap(ptr);
        // Off the books before Realloc can release the old address, as in DeallocateIfOwned. Size
        // and gap are saved because the old block may not be read after a successful Realloc.
        RemoveFromBooks(ptr, oldSize);
    }
    char* storage = static_cast<char*>(LLAlloc::Realloc(SizeWord::RawStart(ptr), raw));
    if (storage == nullptr) {
        // The old block is still valid: it goes back on the books so it can be freed later.
        MemoryPlatform::HeapScopedLock lock(m_Lock);
        AddToBooks(ptr, oldSize);
        return nullptr;
    }
    const size_t newGap = SizeWord::GapFor(storage, alignment);
    // Realloc keeps the data at its old offset, but the new address may need another gap. At
    // alignment 16, a raw address ending in hex 0 has gap 12 and data at offset 16; one ending in
    // 8 has gap 4 and data at offset 8. The shift comes before the new size word is written, which
    // could overwrite data not yet moved.
    if (newGap != oldGap) std::memmove(storage + 4 + newGap, storage + 4 + oldGap, oldSize < size ? oldSize : size);
    return PlaceAndBook(storage, size, alignment);
}

template <class LLAlloc>
bool MorvaDefaultAllocator<LLAlloc>::OwnsPointer(const void* ptr) {
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0) return false;
    MemoryPlatform::HeapScopedLock lock(m_Lock);
    return m_Table.Test(ptr);
}

// The header declares this instantiation extern, so other files link against the one emitted here.
template class MorvaDefaultAllocator<LowLevelAllocator>;

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() { LowLevelAllocator::Free(m_PageStarts); }

// The header is as long as the alignment, so the block behind it stays aligned. For alignment 64
// the tag stores log2 = 6, and HeaderOf turns it back into 64 to find the start to free.
void* IphoneNewLabelAllocator::AllocateAligned(size_t size, size_t alignment) {
    const size_t header = alignment > 16 ? alignment : 16;
    if (size > kMaxSize) return nullptr;
    void* raw = nullptr;
    if (posix_memalign(&raw, alignment, size + header) != 0) return nullptr;
    void* block = static_cast<char*>(raw) + header;
    WriteTag(block, size, header);
    // OwnsPointer would deny a page-start block missing from the set, so a failed insert fails the
    // whole allocation.
    if (IsPageStart(block) && !AddPageStart(reinterpret_cast<uintptr_t>(block))) {
        std::free(raw);
        return nullptr;
    }
    return block;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t alignment) {
    if (ptr == nullptr) return Allocate(size, alignment);
    void* block = Allocate(size, alignment);
    if (block == nullptr) return nullptr;
    // The old size comes from the tag, so it is read before Deallocate. When the new block cannot
    // be had, the old one is left untouched.
    const size_t oldSize = GetBlockSize(ptr);
    std::memcpy(block, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return block;
}

bool IphoneNewLabelAllocator::OwnsPointer(const void* ptr) {
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0) return false;
    // The bytes before a page-aligned pointer may be unmapped: ask the exact set instead.
    if (IsPageStart(ptr)) return HasPageStart(reinterpret_cast<uintptr_t>(ptr));
#if defined(MORVA_SANITIZE)
    // A foreign block's front is poisoned under the address sanitizer: it is not ours.
    if (__asan_region_is_poisoned(const_cast<char*>(static_cast<const char*>(ptr)) - 16, 16) != nullptr) return false;
#endif
    // The check value depends on the address, so a tag copied elsewhere does not match, and
    // Deallocate zeroes it. A 16-byte aligned pointer past the page start has its whole tag on the
    // same page: at page offset 16 the tag is at offset 0.
    return TagOf(ptr)->check == CheckFor(ptr);
}

namespace {
// First index whose address is not below key.
size_t LowerBound(const uintptr_t* a, size_t n, uintptr_t key) {
    // For {0x1000, 0x3000}, key 0x2000 gives 1 and key 0x4000 gives 2, the count, so callers check
    // the index before reading. With n = 0 the array is not touched and may be null.
    size_t lo = 0, hi = n;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (a[mid] < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}
}  // namespace

bool IphoneNewLabelAllocator::AddPageStart(uintptr_t key) {
    MemoryPlatform::HeapScopedLock lock(m_PageStartLock);
    if (m_PageStartCount == m_PageStartCapacity) {
        const size_t capacity = m_PageStartCapacity == 0 ? 64 : m_PageStartCapacity * 2;
        // Taken from the low-level layer because this heap serves the global new, which could lead
        // back here with the lock held. The old array is replaced only once the copy is complete.
        auto* grown = static_cast<uintptr_t*>(LowLevelAllocator::Malloc(capacity * sizeof(uintptr_t)));
        if (grown == nullptr) return false;
        if (m_PageStarts != nullptr) std::memcpy(grown, m_PageStarts, m_PageStartCount * sizeof(uintptr_t));
        LowLevelAllocator::Free(m_PageStarts);
        m_PageStarts = grown;
        m_PageStartCapacity = capacity;
    }
    const size_t at = LowerBound(m_PageStarts, m_PageStartCount, key);
    // Opens a slot at the insertion point, which keeps the order LowerBound depends on.
    std::memmove(m_PageStarts + at + 1, m_PageStarts + at, (m_PageStartCount - at) * sizeof(uintptr_t));
    m_PageStarts[at] = key;
    ++m_PageStartCount;
    return true;
}

// Deallocate calls this before freeing the block, so it cannot remove the record of a new block at
// the same address. An unknown key is ignored.
void IphoneNewLabelAllocator::RemovePageStart(uintptr_t key) {
    MemoryPlatform::HeapScopedLock lock(m_PageStartLock);
    const size_t at = LowerBound(m_PageStarts, m_PageStartCount, key);
    if (at == m_PageStartCount || m_PageStarts[at] != key) return;
    std::memmove(m_PageStarts + at, m_PageStarts + at + 1, (m_PageStartCount - at - 1) * sizeof(uintptr_t));
    --m_PageStartCount;
}

bool IphoneNewLabelAllocator::HasPageStart(uintptr_t key) {
    MemoryPlatform::HeapScopedLock lock(m_PageStartLock);
    const size_t at = LowerBound(m_PageStarts, m_PageStartCount, key);
    return at < m_PageStartCount && m_PageStarts[at] == key;
}
