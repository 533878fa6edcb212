#pragma once
// The allocators of the animation runtime. Constants, runtime records and bindings never call the
// memory manager directly: their owner hands them an allocator, so that it decides where the
// memory comes from.

#include <cstddef>
#include <cstdint>
#include <new>

namespace kinetra {
namespace memory {

class Allocator {
  public:
    virtual ~Allocator() = default;
    // The address of size bytes with the alignment, or null when the memory is not available.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Gives back one allocation; null is allowed.
    virtual void Deallocate(void* address) = 0;

    // Typed helpers over Allocate: default-constructed records (null on failure).
    template <class T>
    T* Construct() {
        void* memory = Allocate(sizeof(T), alignof(T));
        return memory != nullptr ? new (memory) T() : nullptr;
    }
    template <class T>
    T* ConstructArray(size_t count) {
        if (count == 0) return nullptr;
        if (count > SIZE_MAX / sizeof(T)) return nullptr;
        void* memory = Allocate(count * sizeof(T), alignof(T));
        if (memory == nullptr) return nullptr;
        T* elements = static_cast<T*>(memory);
        for (size_t i = 0; i < count; ++i) new (elements + i) T();
        return elements;
    }
};

// Single allocations of the engine memory manager under a fixed label; records are freed one by one.
class KinetraAllocator : public Allocator {
  public:
    // The label value of the engine's MemoryLabel (the Animator uses the Animation label).
    explicit KinetraAllocator(int32_t label);
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* address) override;
    int32_t GetLabel() const { return m_Label; }

  private:
    int32_t m_Label;
};

// A bump allocator over a chain of blocks, released as a whole: it holds the constant blobs of the
// assets (their owners give it a block size of 4096 bytes).
class ChainedAllocator : public Allocator {
  public:
    struct Block {
        Block* next;
        uint8_t* dataStart;  // the first multiple of 16 at or after the header's end
        size_t capacity;     // bytes available from dataStart
    };

    explicit ChainedAllocator(size_t blockSize);
    ~ChainedAllocator() override;
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    // Does nothing: memory returns only with Reset.
    void Deallocate(void*) override {}
    // Starts a new block that holds size bytes, so that the next allocations of up to size bytes
    // in total come from one contiguous block. Null when no block is available; size 0 does nothing
    // and gives the allocator itself.
    void* Reserve(size_t size);
    // Frees every block and empties the chain; the block size stays.
    void Reset();

    size_t GetBlockSize() const { return m_BlockSize; }
    const Block* GetHead() const { return m_Head; }
    const Block* GetTail() const { return m_Tail; }
    size_t GetBlockCount() const;
    // Bytes of all blocks' capacities.
    size_t GetReservedBytes() const;

  protected:
    // Block memory: one engine allocation (alignment 16, Animation label). Tests replace it to make
    // a block fail.
    virtual void* AllocateBlockMemory(size_t bytes);
    virtual void FreeBlockMemory(void* memory);

  private:
    Block* NewBlock(size_t capacity);
    void EnsureFirstBlock();

    Block* m_Head;
    Block* m_Tail;
    uint8_t* m_Current;
    size_t m_BlockSize;
};

}  // namespace memory
}  // namespace kinetra
