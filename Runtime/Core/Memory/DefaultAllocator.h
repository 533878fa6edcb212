#pragma once
// The general heaps over the C library.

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
    bool AddToBooks(void* block, size_t size);
    void RemoveFromBooks(void* block, size_t size);

    PointerBitTable m_Table;
    // Locked sections only touch the books and the C library, never a heap: no recursion needed.
    MemoryPlatform::HeapLock m_Lock;
};

extern template class MorvaDefaultAllocator<LowLevelAllocator>;

// "IOS new_delete": the heap behind the global new and delete, straight over the C library with no
// counters. Each block carries a 16-byte tag in front of it (its own address scrambled, and its
// size) so that ownership can be answered without asking the C library about foreign pointers.
class IphoneNewLabelAllocator : public BaseAllocator {
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool OwnsPointer(const void* ptr) override;
    uint64_t GetBlockSize(const void* ptr) const override;
};
