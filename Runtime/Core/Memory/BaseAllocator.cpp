/*
 * Supplies do-nothing defaults for BaseAllocator's optional operations, a LowLevelAllocator on top
 * of malloc, and the size word written in front of a block. LowLevelAllocator hands out pointers
 * 16 bytes into the malloc block, so they must go back through its own Realloc and Free.
 */
#include "Runtime/Core/Memory/BaseAllocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
// Atomic, so allocators constructed on different threads still get different numbers.
std::atomic<int> g_NextAllocatorNumber{17};
}

BaseAllocator::BaseAllocator(const char* name) : m_Name(name), m_Number(g_NextAllocatorNumber.fetch_add(1)) {}

// Null here means nothing was moved or freed; the caller still owns the old block.
void* BaseAllocator::Reallocate(void*, size_t, size_t) { return nullptr; }
bool BaseAllocator::DeallocateIfOwned(void* ptr) {
    if (!OwnsPointer(ptr)) return false;
    Deallocate(ptr);
    return true;
}
void BaseAllocator::CountFreeBlocks(uint32_t*, int) {}
void BaseAllocator::CountUsedBlocks(uint32_t*, int) {}
uint64_t BaseAllocator::GetBlockSize(const void*) const { return 0; }
void* BaseAllocator::GetBlockAddress(const void*) const { return nullptr; }
void BaseAllocator::AttachThread(BaseAllocator*) {}
void BaseAllocator::FrameTick(bool) {}

void* LowLevelAllocator::Malloc(size_t size) {
    // Keeps size + 16 from wrapping round to a tiny request.
    if (size > SIZE_MAX - 16) return nullptr;
    char* raw = static_cast<char*>(std::malloc(size + 16));
    if (raw == nullptr) return nullptr;
    const uint32_t size32 = static_cast<uint32_t>(size);
    // The size takes 4 bytes of a 16-byte header; the full 16 keep malloc's alignment for the
    // caller.
    std::memcpy(raw, &size32, 4);
    return raw + 16;
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size) {
    if (ptr == nullptr) return Malloc(size);
    if (size > SIZE_MAX - 16) return nullptr;
    char* raw = static_cast<char*>(std::realloc(static_cast<char*>(ptr) - 16, size + 16));
    // When realloc fails the old block stays valid, so ptr still belongs to the caller.
    if (raw == nullptr) return nullptr;
    const uint32_t size32 = static_cast<uint32_t>(size);
    std::memcpy(raw, &size32, 4);
    return raw + 16;
}

void LowLevelAllocator::Free(void* ptr) {
    if (ptr != nullptr) std::free(static_cast<char*>(ptr) - 16);
}

void* LowLevelAllocator::AllocateZeroedTable(size_t count, size_t elementSize) {
    if (elementSize != 0 && count > (SIZE_MAX - 16) / elementSize) return nullptr;
    void* p = Malloc(count * elementSize);
    if (p != nullptr) std::memset(p, 0, count * elementSize);
    return p;
}

namespace SizeWord {
void* Place(void* raw, size_t size, size_t alignment) {
    const size_t gap = GapFor(raw, alignment);
    char* block = static_cast<char*>(raw) + 4 + gap;
    // Bit 0 tells whether a gap precedes the word: size 100 is stored as 200 without one and 201
    // with one. The gap's length goes in the 4 bytes before the word, so a non-zero gap must be at
    // least 4.
    const uint32_t word = static_cast<uint32_t>(size * 2) | (gap != 0 ? 1u : 0u);
    std::memcpy(block - 4, &word, 4);
    if (gap != 0) {
        const uint32_t gap32 = static_cast<uint32_t>(gap);
        std::memcpy(block - 8, &gap32, 4);
    }
    return block;
}
}  // namespace SizeWord
