#pragma once
// The general heaps over the C library.

#include <cstdint>
#include <cstdlib>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryPlatform.h"
#include "Runtime/Core/Memory/PointerBitTable.h"

// "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER": blocks from the C library with a
// size word, and a bit table of the block starts so ownership is answered exactly.
template <class LLAlloc>
class MorvaDefaultAllocator : public BaseAllocator {
  public:
    explicit MorvaDefaultAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool OwnsPointer(const void* ptr) override;
    bool DeallocateIfOwned(void* ptr) override;
    uint64_t GetBlockSize(const void* ptr) const override { return SizeWord::Size(ptr); }
    void* GetBlockAddress(const void* ptr) const override { return const_cast<void*>(ptr); }

  private:
    // Places the block in fresh storage and books it; frees the storage when it cannot be booked.
    void* PlaceAndBook(void* storage, size_t size, size_t alignment);
    bool AddToBooks(void* block, size_t size);
    void RemoveFromBooks(void* block, size_t size);

    PointerBitTable m_Table;
    // Locked sections only touch the books and the C library, never a heap: no recursion needed.
    MemoryPlatform::HeapLock m_Lock;
};

extern template class MorvaDefaultAllocator<LowLevelAllocator>;

// "IOS new_delete": the heap behind the global new and delete, straight over the C library with no
// counters. Each block carries a 16-byte tag in front of it (its own address scrambled, and its
// size) so that ownership is answered without asking the C library about foreign pointers. The tag
// of a pointer is only read when it lies on the pointer's own page (mapped, since the pointer is);
// blocks that start a page are kept in a small exact set instead.
class IphoneNewLabelAllocator final : public BaseAllocator {
  public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, size_t alignment) override {
        if (alignment <= 16 && size <= kMaxSize) {
            char* raw = static_cast<char*>(std::malloc(size + 16));
            if (raw == nullptr) return nullptr;
            WriteTag(raw + 16, size, 16);
            if (IsPageStart(raw + 16) && !AddPageStart(reinterpret_cast<uintptr_t>(raw + 16))) {
                std::free(raw);
                return nullptr;
            }
            return raw + 16;
        }
        return AllocateAligned(size, alignment);
    }
    // Always a new block and a copy, so a block never moves without its page-start record.
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override {
        if (ptr == nullptr) return;
        if (IsPageStart(ptr)) RemovePageStart(reinterpret_cast<uintptr_t>(ptr));
        const size_t header = HeaderOf(ptr);
        TagOf(ptr)->check = 0;
        std::free(static_cast<char*>(ptr) - header);
    }
    bool OwnsPointer(const void* ptr) override;
    bool DeallocateIfOwned(void* ptr) override {
        if (!OwnsPointer(ptr)) return false;
        Deallocate(ptr);
        return true;
    }
    uint64_t GetBlockSize(const void* ptr) const override { return TagOf(ptr)->sizeAndShift >> 8; }

  private:
    static constexpr uint64_t kTagKey = 0x6e65772b64656c21ull;
    static constexpr size_t kMaxSize = (SIZE_MAX >> 8) - 4096;

    // [scrambled address][size << 8 | log2 of the header length], just before the block.
    struct Tag {
        uint64_t check;
        uint64_t sizeAndShift;
    };
    static uint64_t CheckFor(const void* block) { return reinterpret_cast<uintptr_t>(block) ^ kTagKey; }
    static Tag* TagOf(const void* block) {
        return reinterpret_cast<Tag*>(const_cast<char*>(static_cast<const char*>(block)) - 16);
    }
    static void WriteTag(void* block, size_t size, size_t header) {
        Tag* tag = TagOf(block);
        tag->check = CheckFor(block);
        tag->sizeAndShift = (static_cast<uint64_t>(size) << 8) | static_cast<uint64_t>(__builtin_ctzll(header));
    }
    static size_t HeaderOf(const void* block) { return size_t(1) << (TagOf(block)->sizeAndShift & 0xff); }
    static bool IsPageStart(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 4095) == 0; }
    void* AllocateAligned(size_t size, size_t alignment);
    bool AddPageStart(uintptr_t key);
    void RemovePageStart(uintptr_t key);
    bool HasPageStart(uintptr_t key);

    // Sorted addresses of live blocks that start a page.
    MemoryPlatform::HeapLock m_PageStartLock;
    uintptr_t* m_PageStarts = nullptr;
    size_t m_PageStartCount = 0;
    size_t m_PageStartCapacity = 0;
};
