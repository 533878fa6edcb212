/*
 * Serves temporary memory from one contiguous block per stack, last in, first out, and falls back
 * to the TempOverflow heap for requests the block cannot take. An entry's header links to the
 * previous top, so freeing the top can step back over entries freed earlier out of order. Overflow
 * counters track what went to the heap, and FrameTick uses their peak to enlarge the block once
 * nothing is live. TLSAllocator finds the calling thread's stack through g_ThreadTempStack, which
 * AttachThread must set before requests can succeed, and keeps a registry of stacks for summing
 * totals across threads.
 */
#include "Runtime/Core/Memory/StackAllocator.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPlatform.h"

namespace {
constexpr size_t kHeaderSize = 16;

// Entry header, just before the entry: the previous top and twice the size (+1 when freed out of order).
struct EntryHeader {
    // The inline EntryPrevious and EntryWord read these fields 16 and 8 bytes before the entry, so
    // the layout has to change in both places together.
    char* previous;
    // A live 100-byte entry stores 200; once freed out of order it stores 201.
    uint32_t sizeWord;
    uint32_t unused;
};

inline EntryHeader* HeaderOf(const void* entry) {
    return reinterpret_cast<EntryHeader*>(const_cast<char*>(static_cast<const char*>(entry)) - kHeaderSize);
}
inline size_t EntrySize(const void* entry) { return HeaderOf(entry)->sizeWord >> 1; }
inline bool IsFreed(const void* entry) { return (HeaderOf(entry)->sizeWord & 1) != 0; }

inline uintptr_t AlignUp(uintptr_t x, size_t a) { return (x + a - 1) & ~(uintptr_t(a) - 1); }
// Space kept between an aligned start and the entry, so that the entry is aligned too: 16 for
// alignment 16, 64 for alignment 64. The header fills just the last 16 bytes of it.
inline size_t HeaderSpace(size_t alignment) { return alignment <= 16 ? 16 : (alignment - 1 + 16) & ~(alignment - 1); }

BaseAllocator* OverflowHeap() { return GetMemoryManager().GetAllocatorForLabel(MemoryLabel::TempOverflow); }
}  // namespace

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))), m_BlockSize(blockSize) {
    if (m_Block == nullptr) m_BlockSize = 0;  // every request then overflows
    m_ReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator() { LowLevelAllocator::Free(m_Block); }

// The end is not rounded, so callers align it to what the next entry needs.
char* StackAllocator::TopEnd() const { return m_Top != nullptr ? m_Top + EntrySize(m_Top) : m_Block; }

void* StackAllocator::Allocate(size_t size, size_t alignment) {
    if (alignment < 16) alignment = 16;
    const size_t header = HeaderSpace(alignment);
    if (size <= SizeWord::kMaxSize && m_Block != nullptr) {
        const uintptr_t start = AlignUp(reinterpret_cast<uintptr_t>(TopEnd()), alignment);
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_Block + m_BlockSize);
        // For size 40 and alignment 64 this asks for 128 bytes: the entry lies 64 past the start
        // and its header 48 past it. Testing start < end first keeps the unsigned difference from
        // wrapping when rounding passes the end of the block.
        if (start < end && end - start >= AlignUp(size + header, alignment)) {
            char* entry = reinterpret_cast<char*>(start) + header;
            EntryHeader* h = HeaderOf(entry);
            h->previous = m_Top;
            h->sizeWord = static_cast<uint32_t>(size * 2);
            m_Top = entry;
            RegisterAllocation(size, kHeaderSize);
            return entry;
        }
    }
    BaseAllocator* heap = OverflowHeap();
    if (heap == nullptr) return nullptr;
    void* block = heap->Allocate(size, MemoryManager::AdjustAlignment(alignment));
    if (block == nullptr) return nullptr;
    // Counted by the heap's own block size, because that is the figure Deallocate can ask for
    // again when it subtracts.
    m_OverflowBytes += static_cast<int64_t>(heap->GetBlockSize(block));
    if (m_OverflowBytes > m_PeakOverflowBytes) m_PeakOverflowBytes = m_OverflowBytes;
    return block;
}

void StackAllocator::Deallocate(void* ptr) {
    if (ptr == nullptr) return;
    if (ptr == m_Top) {
        RegisterDeallocation(EntrySize(ptr), kHeaderSize);
        // Entries marked earlier have already left the counters, so they are simply stepped over.
        // With A, B and C live, freeing B marks it, and freeing C then brings the top back to A.
        m_Top = HeaderOf(ptr)->previous;
        while (m_Top != nullptr && IsFreed(m_Top)) m_Top = HeaderOf(m_Top)->previous;
        return;
    }
    if (InBlock(ptr)) {
        if (IsFreed(ptr)) return;  // a second free of the same entry changes nothing
        RegisterDeallocation(EntrySize(ptr), kHeaderSize);
        HeaderOf(ptr)->sizeWord |= 1;
        return;
    }
    BaseAllocator* heap = OverflowHeap();
    if (heap == nullptr) return;
    // A heap block that never overflowed from here (freed under TempAlloc by mistake) must not
    // drive the count below zero, or the stack would never grow again.
    const int64_t size = static_cast<int64_t>(heap->GetBlockSize(ptr));
    m_OverflowBytes = m_OverflowBytes > size ? m_OverflowBytes - size : 0;
    heap->Deallocate(ptr);
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t alignment) {
    if (ptr == nullptr) return Allocate(size, alignment);
    if (alignment < 16) alignment = 16;
    if (!InBlock(ptr)) {
        BaseAllocator* heap = OverflowHeap();
        if (heap == nullptr) return nullptr;
        // Measured before the call, since a successful reallocation may release the old block.
        const int64_t oldSize = static_cast<int64_t>(heap->GetBlockSize(ptr));
        void* block = heap->Reallocate(ptr, size, MemoryManager::AdjustAlignment(alignment));
        if (block != nullptr) {
            m_OverflowBytes += static_cast<int64_t>(heap->GetBlockSize(block)) - oldSize;
            if (m_OverflowBytes > m_PeakOverflowBytes) m_PeakOverflowBytes = m_OverflowBytes;
        }
        return block;
    }
    const size_t oldSize = EntrySize(ptr);
    const uintptr_t used =
        AlignUp(reinterpret_cast<uintptr_t>(TopEnd()), alignment) - reinterpret_cast<uintptr_t>(m_Block);
    const size_t freeTail = used < m_BlockSize ? m_BlockSize - used : 0;
    const bool aligned = (reinterpret_cast<uintptr_t>(ptr) & (alignment - 1)) == 0;
    // In place works for the top entry, or for shrinking a buried one, whose spare bytes stay
    // unused until the entries above it are gone. With a 1024-byte block and a 100-byte top entry
    // at offset 16, the tail starts at 128 and is 896 long, so sizes up to 995 stay put.
    if ((ptr == m_Top || size <= oldSize) && aligned && oldSize + freeTail > size && size <= SizeWord::kMaxSize) {
        EntryHeader* h = HeaderOf(ptr);
        // The low bit is carried over so that resizing does not alter the freed mark.
        h->sizeWord = static_cast<uint32_t>(size * 2) | (h->sizeWord & 1);
        m_AllocatedBytes += size;
        m_AllocatedBytes -= oldSize;
        if (m_AllocatedBytes > m_PeakAllocatedBytes) m_PeakAllocatedBytes = m_AllocatedBytes;
        return ptr;
    }
    void* block = Allocate(size, alignment);
    if (block == nullptr) return nullptr;
    std::memcpy(block, ptr, oldSize < size ? oldSize : size);
    // If the new entry went on top of the old one, this only marks the old one, and its space
    // returns when the new entry is freed. If the new block overflowed to the heap, an old top
    // entry is popped right here.
    Deallocate(ptr);
    return block;
}

bool StackAllocator::OwnsPointer(const void* ptr) {
    if (ptr == nullptr) return false;
    // A zero-sized top entry can start exactly at the end of the block, where InBlock says no, so
    // the top is compared first.
    if (ptr == m_Top) return true;
    if (m_Top != nullptr && InBlock(ptr)) return true;
    BaseAllocator* heap = OverflowHeap();
    return heap != nullptr && heap->OwnsPointer(ptr);
}

uint64_t StackAllocator::GetBlockSize(const void* ptr) const {
    // The size comes from the header before the pointer, so inside the block it must be the exact
    // start of an entry.
    if (InBlock(ptr)) return EntrySize(ptr);
    BaseAllocator* heap = OverflowHeap();
    return heap != nullptr ? heap->GetBlockSize(ptr) : 0;
}

void StackAllocator::FrameTick(bool) {
    // Replacing the block is possible only while no entry points into it, and the peak is final
    // only once the overflow has been returned.
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_PeakOverflowBytes <= 0) return;
    const size_t target = m_BlockSize + static_cast<size_t>(m_PeakOverflowBytes);
    // Doubles up to 2 MiB, then adds 1 MiB at a time. A 262144-byte block with a peak of 100000
    // needs 362144 and gets 524288; a target of 3000000 gets 3145728.
    size_t c = 1;
    while (c < target) c = c <= 1048576 ? c * 2 : c + 1048576;
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(c));
    if (block == nullptr) return;  // keep the old block
    // Nothing is copied because the stack is empty. The peak is cleared below only after success,
    // so a failed attempt is repeated on a later tick.
    LowLevelAllocator::Free(m_Block);
    m_Block = block;
    m_BlockSize = c;
    m_ReservedBytes = c;
    m_OverflowBytes = 0;
    m_PeakOverflowBytes = 0;
}

void StackAllocator::SetBlockSize(size_t size) {
    // The block may move, while m_Top and the links in the headers are absolute addresses.
    char* block = static_cast<char*>(LowLevelAllocator::Realloc(m_Block, size));
    if (block == nullptr) return;  // keep the old block
    m_Block = block;
    m_BlockSize = size;
    m_ReservedBytes = size;
}

__thread StackAllocator* g_ThreadTempStack = nullptr;

namespace {
// The thread pointer above is shared by whatever instances exist, so two of them would hand out
// the same stacks.
std::atomic<int> g_TLSAllocatorInstances{0};
}  // namespace

template <class T>
TLSAllocator<T>::TLSAllocator(const char* name) : BaseAllocator(name) {
    for (auto& slot : m_Registry) slot.store(nullptr, std::memory_order_relaxed);
    // fetch_add returns the count before this instance, which is 0 for the first. A further
    // instance is reported but still constructed.
    if (g_TLSAllocatorInstances.fetch_add(1) != 0) {
        MemoryPlatform::ReportError("Only one instance of the TLS allocator is allowed because of TLS implementation",
                                    18);
    }
}

template <class T>
TLSAllocator<T>::~TLSAllocator() {
    g_TLSAllocatorInstances.fetch_sub(1);
}

template <class T>
T* TLSAllocator<T>::GetCurrentStack() {
    return g_ThreadTempStack;
}

// Same test as StackAllocator::OwnsPointer. The last step asks the whole overflow heap, so it does
// not tell which thread's stack a heap block overflowed from.
template <class T>
bool TLSAllocator<T>::HoldsPointer(T* stack, const void* ptr) const {
    if (ptr == nullptr) return false;
    if (ptr == stack->GetTop()) return true;
    if (!stack->IsEmpty() && stack->InBlock(ptr)) return true;
    BaseAllocator* heap = OverflowHeap();
    return heap != nullptr && heap->OwnsPointer(ptr);
}

template <class T>
void* TLSAllocator<T>::Allocate(size_t size, size_t alignment) {
    T* stack = g_ThreadTempStack;
    return stack != nullptr ? stack->Allocate(size, alignment) : nullptr;
}

// A null pointer passes through and becomes a plain allocation; a pointer the stack does not hold
// yields null and is left alone.
template <class T>
void* TLSAllocator<T>::Reallocate(void* ptr, size_t size, size_t alignment) {
    T* stack = g_ThreadTempStack;
    if (stack == nullptr) return nullptr;
    if (ptr != nullptr && !HoldsPointer(stack, ptr)) return nullptr;
    return stack->Reallocate(ptr, size, alignment);
}

template <class T>
void TLSAllocator<T>::Deallocate(void* ptr) {
    if (T* stack = g_ThreadTempStack) stack->Deallocate(ptr);
}

template <class T>
bool TLSAllocator<T>::TryDeallocate(void* ptr) {
    T* stack = g_ThreadTempStack;
    if (stack == nullptr || !HoldsPointer(stack, ptr)) return false;
    stack->Deallocate(ptr);
    return true;
}

template <class T>
bool TLSAllocator<T>::OwnsPointer(const void* ptr) {
    T* stack = g_ThreadTempStack;
    return stack != nullptr && stack->OwnsPointer(ptr);
}

template <class T>
bool TLSAllocator<T>::IsUsableOnThisThread() const {
    return g_ThreadTempStack != nullptr;
}

// The acquire load pairs with the exchange in AttachThread, so the stack is seen fully
// constructed. Stacks are read one after another, so the sum is no single moment's snapshot.
template <class T>
uint64_t TLSAllocator<T>::GetAllocatedBytes() const {
    uint64_t sum = 0;
    for (const auto& slot : m_Registry) {
        if (T* stack = slot.load(std::memory_order_acquire)) sum += stack->GetAllocatedBytes();
    }
    return sum;
}

template <class T>
uint64_t TLSAllocator<T>::GetAllocatedBytesWithOverhead() const {
    uint64_t sum = 0;
    for (const auto& slot : m_Registry) {
        if (T* stack = slot.load(std::memory_order_acquire)) sum += stack->GetAllocatedBytesWithOverhead();
    }
    return sum;
}

template <class T>
uint64_t TLSAllocator<T>::GetReservedBytes() const {
    uint64_t sum = 0;
    for (const auto& slot : m_Registry) {
        if (T* stack = slot.load(std::memory_order_acquire)) sum += stack->GetReservedBytes();
    }
    return sum;
}

template <class T>
uint64_t TLSAllocator<T>::GetBlockSize(const void* ptr) const {
    T* stack = g_ThreadTempStack;
    return stack != nullptr ? stack->GetBlockSize(ptr) : 0;
}

template <class T>
void TLSAllocator<T>::AttachThread(BaseAllocator* allocator) {
    T* stack = static_cast<T*>(allocator);
    g_ThreadTempStack = stack;
    // Two threads may attach at once: a slot is claimed only by the one whose exchange succeeds.
    for (auto& slot : m_Registry) {
        T* expected = nullptr;
        if (slot.compare_exchange_strong(expected, stack, std::memory_order_acq_rel)) return;
    }
    // All slots taken: the stack still works but is left out of the sums.
}

template <class T>
void TLSAllocator<T>::DetachThread() {
    T* stack = g_ThreadTempStack;
    if (stack == nullptr) return;
    // Cleared first, so that requests made on this thread during the teardown no longer reach the
    // stack.
    g_ThreadTempStack = nullptr;
    for (auto& slot : m_Registry) {
        // Set afresh for each slot, because a failed exchange overwrites it with the value found
        // there.
        T* expected = stack;
        if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) break;
    }
    stack->~T();
    FreeWithLabel(stack, MemoryLabel::Manager);
}

// The member definitions are in this source, so another stack type would need its own
// instantiation here.
template class TLSAllocator<StackAllocator>;
