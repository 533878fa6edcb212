#pragma once
// Fixed-size blocks carved from larger bubbles, with a free list: taking and returning a block is
// a pointer swap. No lock: one pool must not be used from two threads at once. Bubbles are given
// back only by DeallocateAll or destruction. In the address-sanitizer builds each block is followed
// by a poisoned guard zone and only the bytes handed out are addressable, so an overrun into the
// neighbouring block or a use of a returned block is reported where it happens.

#include <cstddef>

#include "Runtime/Core/Memory/DynamicArray.h"

class MemoryPool {
  public:
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize,
               MemoryLabel label = MemoryLabel::PoolAlloc);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null (with an error) for a request larger than the block size, or when no bubble can be had.
    void* Allocate(size_t requested);
    void* Allocate() { return Allocate(m_BlockSize); }
    void Deallocate(void* block);
    // Frees every bubble at once; all blocks become invalid.
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    // Bytes from one block to the next: the block size, plus the guard zone in sanitizer builds.
    int GetBlockStride() const { return m_BlockStride; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

  private:
    void AllocNewBubble();

    int m_BlockSize;
    int m_BlockStride;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    DynamicArray<void*> m_Bubbles;
    void* m_FreeList = nullptr;
    MemoryLabel m_Label;
};

// Pools destroyed at shutdown. The registry is made by InitializeMemoryPoolRegistry and torn down
// (destroying every registered pool, allocated under PoolAlloc) by CleanupMemoryPoolRegistry; both
// are entered in the runtime's initialise/clean-up table.
void InitializeMemoryPoolRegistry();
void CleanupMemoryPoolRegistry();
// The pool object must have been allocated under MemoryLabel::PoolAlloc (MORVA_NEW).
void RegisterMemoryPool(MemoryPool* pool);
