#pragma once
// Per-thread temporary memory (MemoryLabel::TempAlloc): one contiguous block per thread, carved in
// order and given back in reverse order. What does not fit goes to the TempOverflow heap.

#include <atomic>

#include "Runtime/Core/Memory/BaseAllocator.h"

class StackAllocator final : public BaseAllocator {
  public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    // Null when no memory can be had; the old entry then stays as it was.
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool OwnsPointer(const void* ptr) override;
    uint64_t GetBlockSize(const void* ptr) const override;
    // Grows the block after a burst that overflowed, once the stack is empty again.
    void FrameTick(bool cleanup) override;

    // Meant for an empty stack (live entries would not follow the block).
    void SetBlockSize(size_t size);

    // The common paths, inline for the memory manager: an entry of 16-byte alignment that fits in
    // the block (null otherwise, nothing changed), and the free of the top entry (false otherwise).
    void* AllocateInBlock(size_t size) {
        if (m_Block == nullptr || size > 0x7fffffff) return nullptr;
        // Entries are 16-byte aligned, so the rounded end of the top entry is the next start.
        char* start = m_Top != nullptr ? m_Top + (((EntryWord(m_Top) >> 1) + 15) & ~size_t(15)) : m_Block;
        const size_t need = (size + 16 + 15) & ~size_t(15);
        if (static_cast<size_t>(m_Block + m_BlockSize - start) < need) return nullptr;
        char* entry = start + 16;
        *reinterpret_cast<char**>(start) = m_Top;
        *reinterpret_cast<uint32_t*>(start + 8) = static_cast<uint32_t>(size * 2);
        m_Top = entry;
        RegisterAllocation(size, 16);
        return entry;
    }
    bool FreeTop(void* ptr) {
        if (ptr != m_Top || ptr == nullptr) return false;
        RegisterDeallocation(EntryWord(m_Top) >> 1, 16);
        m_Top = EntryPrevious(m_Top);
        while (m_Top != nullptr && (EntryWord(m_Top) & 1) != 0) m_Top = EntryPrevious(m_Top);
        return true;
    }

    bool InBlock(const void* ptr) const {
        const char* p = static_cast<const char*>(ptr);
        return p >= m_Block && p < m_Block + m_BlockSize;
    }
    bool IsEmpty() const { return m_Top == nullptr; }
    void* GetTop() const { return m_Top; }
    size_t GetStackBlockSize() const { return m_BlockSize; }
    int64_t GetOverflowBytes() const { return m_OverflowBytes; }
    int64_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }

  private:
    char* TopEnd() const;
    static uint32_t EntryWord(const char* entry) { return *reinterpret_cast<const uint32_t*>(entry - 8); }
    static char* EntryPrevious(const char* entry) { return *reinterpret_cast<char* const*>(entry - 16); }

    char* m_Block;
    size_t m_BlockSize;
    char* m_Top = nullptr;
    int64_t m_OverflowBytes = 0;
    int64_t m_PeakOverflowBytes = 0;
};

// "ALLOC_TEMP_THREAD": forwards each request to the calling thread's StackAllocator.
template <class T>
class TLSAllocator : public BaseAllocator {
  public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    // The manager's TempAlloc free: false (and nothing done) when the calling thread's stack does
    // not hold the pointer.
    bool TryDeallocate(void* ptr);
    bool OwnsPointer(const void* ptr) override;
    bool IsUsableOnThisThread() const override;
    uint64_t GetAllocatedBytes() const override;
    uint64_t GetAllocatedBytesWithOverhead() const override;
    uint64_t GetReservedBytes() const override;
    uint64_t GetBlockSize(const void* ptr) const override;
    // Makes the stack the calling thread's (the stack was allocated under MemoryLabel::Manager).
    void AttachThread(BaseAllocator* allocator) override;
    // Destroys the calling thread's stack and frees it under MemoryLabel::Manager.
    void DetachThread() override;

    static T* GetCurrentStack();

  private:
    bool HoldsPointer(T* stack, const void* ptr) const;
    std::atomic<T*> m_Registry[kMaxThreads];
};

extern template class TLSAllocator<StackAllocator>;

// The calling thread's stack (null when the thread is not attached). Plain thread storage with no
// initialiser, so reading it is a single load.
extern __thread StackAllocator* g_ThreadTempStack;
