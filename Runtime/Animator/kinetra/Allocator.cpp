#include "Runtime/Animator/kinetra/Allocator.h"

#include "Runtime/Core/Memory/MemoryManager.h"

namespace kinetra {
namespace memory {

namespace {
constexpr size_t kChainedBlockAlignment = 16;
constexpr size_t kChainedBlockSlack = 15;

inline uintptr_t RoundUpAddress(uintptr_t value, size_t alignment) {
    // Alignments are powers of two in practice: a mask instead of a division on the bump path.
    if ((alignment & (alignment - 1)) == 0) return (value + alignment - 1) & ~uintptr_t(alignment - 1);
    return (value + alignment - 1) / alignment * alignment;
}
}  // namespace

KinetraAllocator::KinetraAllocator(int32_t label) : m_Label(label) {}

void* KinetraAllocator::Allocate(size_t size, size_t alignment) {
    return AllocateLabeled(size, alignment == 0 ? 1 : alignment, static_cast<MemoryLabel>(m_Label), kAllocateOptionNone,
                           __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* address) {
    if (address != nullptr) FreeWithLabel(address, static_cast<MemoryLabel>(m_Label));
}

ChainedAllocator::ChainedAllocator(size_t blockSize)
    : m_Head(nullptr), m_Tail(nullptr), m_Current(nullptr), m_BlockSize(blockSize) {}

ChainedAllocator::~ChainedAllocator() { Reset(); }

void* ChainedAllocator::AllocateBlockMemory(size_t bytes) {
    return AllocateLabeled(bytes, kChainedBlockAlignment, MemoryLabel::Animation, kAllocateOptionNone, __FILE__,
                           __LINE__);
}

void ChainedAllocator::FreeBlockMemory(void* memory) { FreeWithLabel(memory, MemoryLabel::Animation); }

ChainedAllocator::Block* ChainedAllocator::NewBlock(size_t capacity) {
    // A capacity near the top of the address range would wrap the block's total size.
    if (capacity > SIZE_MAX - sizeof(Block) - kChainedBlockSlack) return nullptr;
    void* memory = AllocateBlockMemory(sizeof(Block) + kChainedBlockSlack + capacity);
    if (memory == nullptr) return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->dataStart =
        reinterpret_cast<uint8_t*>(RoundUpAddress(reinterpret_cast<uintptr_t>(block + 1), kChainedBlockAlignment));
    block->capacity = capacity;
    return block;
}

void ChainedAllocator::EnsureFirstBlock() {
    if (m_Head != nullptr) return;
    Block* block = NewBlock(m_BlockSize);
    if (block == nullptr) return;
    m_Head = m_Tail = block;
    m_Current = block->dataStart;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment) {
    if (alignment == 0) alignment = 1;
    EnsureFirstBlock();
    // A failed first block leaves the chain empty: nothing to bump.
    if (m_Tail == nullptr) return nullptr;
    uintptr_t current = reinterpret_cast<uintptr_t>(m_Current);
    uintptr_t end = reinterpret_cast<uintptr_t>(m_Tail->dataStart) + m_Tail->capacity;
    // Room is tested with the padding this request actually needs, so that a block reserved for
    // n bytes serves n bytes of 16-aligned requests as Reserve promises.
    uintptr_t aligned = RoundUpAddress(current, alignment);
    bool fits = aligned >= current && aligned <= end && size <= end - aligned;
    if (!fits) {
        // Data starts are 16-aligned, so a larger alignment needs its padding inside the block.
        size_t capacity = size > m_BlockSize ? size : m_BlockSize;
        if (alignment > kChainedBlockAlignment && capacity - size < alignment - kChainedBlockAlignment) {
            if (size > SIZE_MAX - alignment) return nullptr;
            capacity = size + alignment - kChainedBlockAlignment;
        }
        Block* block = NewBlock(capacity);
        if (block == nullptr) return nullptr;
        m_Tail->next = block;
        m_Tail = block;
        m_Current = block->dataStart;
        current = reinterpret_cast<uintptr_t>(m_Current);
    }
    uintptr_t result = RoundUpAddress(current, alignment);
    m_Current = reinterpret_cast<uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}

void* ChainedAllocator::Reserve(size_t size) {
    if (size == 0) return this;
    Block* block = NewBlock(m_Head == nullptr ? size : (size > m_BlockSize ? size : m_BlockSize));
    if (block == nullptr) return nullptr;
    if (m_Head == nullptr) {
        m_Head = block;
    } else {
        m_Tail->next = block;
    }
    m_Tail = block;
    m_Current = block->dataStart;
    return block->dataStart;
}

void ChainedAllocator::Reset() {
    Block* block = m_Head;
    while (block != nullptr) {
        Block* next = block->next;
        FreeBlockMemory(block);
        block = next;
    }
    m_Head = m_Tail = nullptr;
    m_Current = nullptr;
}

size_t ChainedAllocator::GetBlockCount() const {
    size_t count = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next) ++count;
    return count;
}

size_t ChainedAllocator::GetReservedBytes() const {
    size_t bytes = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next) bytes += block->capacity;
    return bytes;
}

}  // namespace memory
}  // namespace kinetra
