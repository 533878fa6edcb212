#include "Runtime/Core/Memory/MemoryPool.h"

#include <cstdio>

#include "Runtime/Core/Memory/MemoryPlatform.h"
#include "Runtime/Core/Utilities/CommandLine.h"

MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < 8 ? 8 : blockSize),
      m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize / (blockSize < 8 ? 8 : blockSize)),
      m_Bubbles(label),
      m_Label(label) {
    // A bubble smaller than one block still yields that one block.
    if (m_BlocksPerBubble < 1) {
        m_BlocksPerBubble = 1;
        m_BubbleSize = m_BlockSize;
    }
}

MemoryPool::~MemoryPool() { DeallocateAll(); }

void MemoryPool::AllocNewBubble() {
    char* bubble = static_cast<char*>(
        AllocateLabeled(static_cast<size_t>(m_BubbleSize), 16, m_Label, kAllocateOptionNone, "", 102));
    if (bubble == nullptr || m_Bubbles.push_back(bubble) == nullptr) {
        if (bubble != nullptr) FreeWithLabel(bubble, m_Label);
        MemoryPlatform::ReportError("out of memory!", 125);
        return;
    }
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i) {
        *reinterpret_cast<void**>(bubble + static_cast<size_t>(i) * m_BlockSize) =
            bubble + static_cast<size_t>(i + 1) * m_BlockSize;
    }
    *reinterpret_cast<void**>(bubble + static_cast<size_t>(m_BlocksPerBubble - 1) * m_BlockSize) = m_FreeList;
    m_FreeList = bubble;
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
    m_FreeList = *static_cast<void**>(block);
    return block;
}

void MemoryPool::Deallocate(void* block) {
    if (block == nullptr) return;
    *static_cast<void**>(block) = m_FreeList;
    m_FreeList = block;
}

void MemoryPool::DeallocateAll() {
    for (void* bubble : m_Bubbles) FreeWithLabel(bubble, m_Label);
    m_Bubbles.clear();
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

void RegisterMemoryPool(MemoryPool* pool) {
    InitializeMemoryPoolRegistry();
    if (g_PoolRegistry != nullptr) g_PoolRegistry->push_back(pool);
}
