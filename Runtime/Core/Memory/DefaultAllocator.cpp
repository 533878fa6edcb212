#include "Runtime/Core/Memory/DefaultAllocator.h"

#include <cstdlib>
#include <cstring>

#if defined(MORVA_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

template <class LLAlloc>
bool MorvaDefaultAllocator<LLAlloc>::AddToBooks(void* block, size_t size) {
    const size_t tableBefore = m_Table.GetTableBytes();
    if (!m_Table.Set(block)) return false;
    RegisterAllocation(size, SizeWord::kOverhead);
    m_OverheadBytes += m_Table.GetTableBytes() - tableBefore;
    m_ReservedBytes += size + SizeWord::kOverhead;
    return true;
}

template <class LLAlloc>
void MorvaDefaultAllocator<LLAlloc>::RemoveFromBooks(void* block, size_t size) {
    const size_t tableBefore = m_Table.GetTableBytes();
    m_Table.Clear(block);
    RegisterDeallocation(size, SizeWord::kOverhead);
    m_OverheadBytes -= tableBefore - m_Table.GetTableBytes();
    m_ReservedBytes -= size + SizeWord::kOverhead;
}

template <class LLAlloc>
void* MorvaDefaultAllocator<LLAlloc>::Allocate(size_t size, size_t alignment) {
    const size_t raw = SizeWord::RawSize(size, alignment);
    if (raw == 0) return nullptr;
    void* storage = LLAlloc::Malloc(raw);
    if (storage == nullptr) return nullptr;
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
bool MorvaDefaultAllocator<LLAlloc>::DeallocateIfOwned(void* ptr) {
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0) return false;
    {
        MemoryPlatform::HeapScopedLock lock(m_Lock);
        if (!m_Table.Test(ptr)) return false;
        RemoveFromBooks(ptr, SizeWord::Size(ptr));
    }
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
    if (newGap != oldGap) std::memmove(storage + 4 + newGap, storage + 4 + oldGap, oldSize < size ? oldSize : size);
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
bool MorvaDefaultAllocator<LLAlloc>::OwnsPointer(const void* ptr) {
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0) return false;
    MemoryPlatform::HeapScopedLock lock(m_Lock);
    return m_Table.Test(ptr);
}

template class MorvaDefaultAllocator<LowLevelAllocator>;

namespace {
constexpr uint64_t kNewDeleteTagKey = 0x6e65772b64656c21ull;

// The tag: [scrambled address][size << 8 | log2 of the header length], just before the block.
struct NewDeleteTag {
    uint64_t check;
    uint64_t sizeAndShift;
};

inline uint64_t CheckFor(const void* block) { return reinterpret_cast<uintptr_t>(block) ^ kNewDeleteTagKey; }

inline NewDeleteTag* TagOf(const void* block) {
    return reinterpret_cast<NewDeleteTag*>(const_cast<char*>(static_cast<const char*>(block)) - 16);
}

inline void WriteTag(void* block, size_t size, size_t header) {
    NewDeleteTag* tag = TagOf(block);
    tag->check = CheckFor(block);
    tag->sizeAndShift = (static_cast<uint64_t>(size) << 8) | static_cast<uint64_t>(__builtin_ctzll(header));
}

inline size_t HeaderFor(size_t alignment) { return alignment > 16 ? alignment : 16; }
inline size_t HeaderOf(const void* block) { return size_t(1) << (TagOf(block)->sizeAndShift & 0xff); }

void* RawAllocate(size_t bytes, size_t alignment) {
    if (alignment <= 16) return std::malloc(bytes);
    void* p = nullptr;
    return posix_memalign(&p, alignment, bytes) == 0 ? p : nullptr;
}
}  // namespace

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment) {
    const size_t header = HeaderFor(alignment);
    if (size > (SIZE_MAX >> 8) - header) return nullptr;
    char* raw = static_cast<char*>(RawAllocate(size + header, alignment));
    if (raw == nullptr) return nullptr;
    void* block = raw + header;
    WriteTag(block, size, header);
    return block;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t alignment) {
    if (ptr == nullptr) return Allocate(size, alignment);
    const size_t header = HeaderOf(ptr);
    if (size > (SIZE_MAX >> 8) - header) return nullptr;
    if (alignment <= 16 && header == 16) {
        char* raw = static_cast<char*>(std::realloc(static_cast<char*>(ptr) - header, size + header));
        if (raw == nullptr) return nullptr;
        void* block = raw + header;
        WriteTag(block, size, header);
        return block;
    }
    void* block = Allocate(size, alignment);
    if (block == nullptr) return nullptr;
    const size_t oldSize = GetBlockSize(ptr);
    std::memcpy(block, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return block;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr) {
    if (ptr == nullptr) return;
    const size_t header = HeaderOf(ptr);
    TagOf(ptr)->check = 0;
    std::free(static_cast<char*>(ptr) - header);
}

bool IphoneNewLabelAllocator::OwnsPointer(const void* ptr) {
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0) return false;
#if defined(MORVA_SANITIZE)
    // A foreign block's front is poisoned under the address sanitizer: it is not ours.
    if (__asan_region_is_poisoned(const_cast<char*>(static_cast<const char*>(ptr)) - 16, 16) != nullptr) return false;
#endif
    return TagOf(ptr)->check == CheckFor(ptr);
}

uint64_t IphoneNewLabelAllocator::GetBlockSize(const void* ptr) const { return TagOf(ptr)->sizeAndShift >> 8; }
