/*
 * Serves fixed-size blocks from an intrusive free list: a free block holds the address of the next
 * free one in its own first bytes, so the list needs no memory of its own. Allocate pops the head
 * and calls AllocNewBubble when the list is empty; Deallocate pushes the block back. The sanitizer
 * helpers open and close access around those links and do nothing in other builds. A separate
 * registry holds pools that are deleted at clean-up.
 */
#include "Runtime/Core/Memory/MemoryPool.h"

#include <cstdio>

#include "Runtime/Core/Memory/MemoryPlatform.h"
#include "Runtime/Core/Utilities/CommandLine.h"

#if defined(MORVA_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {
#if defined(MORVA_ADDRESS_SANITIZER)
// Blocks start on the sanitizer's 8-byte granules and are followed by this many poisoned bytes.
constexpr int kPoolGuardBytes = 16;
// A 20-byte block rounds up to 24 and gains the 16 guard bytes, giving a stride of 40.
int PoolBlockStride(int blockSize) { return (blockSize + 7) / 8 * 8 + kPoolGuardBytes; }
void PoolPoison(void* at, size_t bytes) { __asan_poison_memory_region(at, bytes); }
void PoolUnpoison(void* at, size_t bytes) { __asan_unpoison_memory_region(at, bytes); }
#else
int PoolBlockStride(int blockSize) { return blockSize; }
void PoolPoison(void*, size_t) {}
void PoolUnpoison(void*, size_t) {}
#endif
}  // namespace

// Blocks have at least 8 bytes so that a free one can hold its link. The initialisers depend on
// the member order in the class: the stride reads the block size, and the block count reads the
// stride. Without guards, a block size of 4 and a bubble of 100 give 8-byte blocks, 12 per bubble,
// with 4 bytes left over.
MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < 8 ? 8 : blockSize),
      m_BlockStride(PoolBlockStride(m_BlockSize)),
      m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize / m_BlockStride),
      m_Bubbles(label),
      m_Label(label) {
    // A bubble smaller than one block still yields that one block.
    if (m_BlocksPerBubble < 1) {
        m_BlocksPerBubble = 1;
        m_BubbleSize = m_BlockStride;
    }
}

MemoryPool::~MemoryPool() { DeallocateAll(); }

void MemoryPool::AllocNewBubble() {
    char* bubble = static_cast<char*>(
        AllocateLabeled(static_cast<size_t>(m_BubbleSize), 16, m_Label, kAllocateOptionNone, "", 102));
    // A bubble that could not be recorded is given back at once, since DeallocateAll would never
    // find it. The free list stays empty, which Allocate turns into a null result.
    if (bubble == nullptr || m_Bubbles.push_back(bubble) == nullptr) {
        if (bubble != nullptr) FreeWithLabel(bubble, m_Label);
        MemoryPlatform::ReportError("out of memory!", 125);
        return;
    }
    // Links run in address order and the last block takes the old list head. With three 32-byte
    // blocks the offsets chain 0, 32, 64.
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i) {
        *reinterpret_cast<void**>(bubble + static_cast<size_t>(i) * m_BlockStride) =
            bubble + static_cast<size_t>(i + 1) * m_BlockStride;
    }
    *reinterpret_cast<void**>(bubble + static_cast<size_t>(m_BlocksPerBubble - 1) * m_BlockStride) = m_FreeList;
    m_FreeList = bubble;
    // Poisoning has to follow the linking, which writes into these same bytes.
    PoolPoison(bubble, static_cast<size_t>(m_BubbleSize));
}

void* MemoryPool::Allocate(size_t requested) {
    if (requested > static_cast<size_t>(m_BlockSize)) {
        char message[160];
        std::snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d",
                      static_cast<int>(requested), m_BlockSize);
        MemoryPlatform::ReportError(message, 144);
        return nullptr;
    }
    if (m_FreeList == nullptr) AllocNewBubble();
    if (m_FreeList == nullptr) return nullptr;
    void* block = m_FreeList;
    // The link lies in poisoned memory, so it is opened just long enough to read the next block.
    PoolUnpoison(block, sizeof(void*));
    m_FreeList = *static_cast<void**>(block);
    // Only the bytes asked for are addressable; the rest of the block and its guard stay poisoned.
    PoolPoison(block, sizeof(void*));
    PoolUnpoison(block, requested);
    return block;
}

// Expects a block of this pool that is not already free. The last block returned is the first
// handed out again.
void MemoryPool::Deallocate(void* block) {
    if (block == nullptr) return;
    PoolUnpoison(block, sizeof(void*));
    *static_cast<void**>(block) = m_FreeList;
    m_FreeList = block;
    PoolPoison(block, static_cast<size_t>(m_BlockStride));
}

void MemoryPool::DeallocateAll() {
    for (void* bubble : m_Bubbles) {
        // The whole bubble is opened first, because its memory goes back to a heap that may reuse
        // it.
        PoolUnpoison(bubble, static_cast<size_t>(m_BubbleSize));
        FreeWithLabel(bubble, m_Label);
    }
    m_Bubbles.clear();
    // The links pointed into the freed bubbles. After the reset the pool can be used again and
    // starts with a new bubble.
    m_FreeList = nullptr;
}

namespace {
DynamicArray<MemoryPool*>* g_PoolRegistry = nullptr;
const bool g_PoolRegistryCallbacks =
    RegisterInitializeAndCleanupCallbacks(InitializeMemoryPoolRegistry, CleanupMemoryPoolRegistry, 0);
}  // namespace

void InitializeMemoryPoolRegistry() {
    if (g_PoolRegistry == nullptr) {
        g_PoolRegistry = MORVA_NEW(DynamicArray<MemoryPool*>, MemoryLabel::PoolAlloc)(MemoryLabel::PoolAlloc);
    }
}

void CleanupMemoryPoolRegistry() {
    if (g_PoolRegistry == nullptr) return;
    for (MemoryPool* pool : *g_PoolRegistry) MORVA_DELETE(pool, MemoryLabel::PoolAlloc);
    MORVA_DELETE(g_PoolRegistry, MemoryLabel::PoolAlloc);
    g_PoolRegistry = nullptr;
}

// Creates the registry if needed, so a pool may register before the initialise callback has run.
// Register a pool once and do not delete it elsewhere, as clean-up deletes each entry.
void RegisterMemoryPool(MemoryPool* pool) {
    InitializeMemoryPoolRegistry();
    if (g_PoolRegistry != nullptr) g_PoolRegistry->push_back(pool);
}
