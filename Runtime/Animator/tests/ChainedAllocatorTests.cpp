#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace {

using kinetra::memory::ChainedAllocator;

// Blocks from the engine heap, or none at all when told to fail.
class FailingBlocksAllocator : public ChainedAllocator {
  public:
    explicit FailingBlocksAllocator(size_t blockSize) : ChainedAllocator(blockSize) {}
    bool failBlocks = false;
    int blockRequests = 0;

  protected:
    void* AllocateBlockMemory(size_t bytes) override {
        ++blockRequests;
        return failBlocks ? nullptr : ChainedAllocator::AllocateBlockMemory(bytes);
    }
};

TEST(ChainedAllocatorTest, AlignedRequestsFromAFreshBlockStartAtItsDataStart) {
    ChainedAllocator allocator(4096);
    void* first = allocator.Allocate(16, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, allocator.GetHead()->dataStart);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(allocator.GetHead()->capacity, 4096u);
    // Bumps: the next request follows, aligned as asked.
    uint8_t* second = static_cast<uint8_t*>(allocator.Allocate(3, 1));
    EXPECT_EQ(second, static_cast<uint8_t*>(first) + 16);
    void* third = allocator.Allocate(8, 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(third), reinterpret_cast<uintptr_t>(first) + 24);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
}

TEST(ChainedAllocatorTest, OversizedRequestGetsABlockOfExactlyItsSizeAndTheNextSmallOneANewBlock) {
    ChainedAllocator allocator(256);
    ASSERT_NE(allocator.Allocate(8, 4), nullptr);
    void* big = allocator.Allocate(1000, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetTail()->capacity, 1000u);
    EXPECT_EQ(big, allocator.GetTail()->dataStart);
    void* small = allocator.Allocate(4, 4);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 3u);
    EXPECT_EQ(allocator.GetTail()->capacity, 256u);
    // A wide alignment beyond the blocks' own 16 still fits inside the block it gets.
    uint8_t* wide = static_cast<uint8_t*>(allocator.Allocate(300, 64));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    EXPECT_LE(wide + 300, allocator.GetTail()->dataStart + allocator.GetTail()->capacity);
}

TEST(ChainedAllocatorTest, ReserveOnAnEmptyChainMakesABlockOfExactlyTheSizeAndResetStartsOver) {
    ChainedAllocator allocator(4096);
    EXPECT_EQ(allocator.Reserve(0), &allocator);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    ASSERT_NE(allocator.Reserve(100), nullptr);
    EXPECT_EQ(allocator.GetHead()->capacity, 100u);
    void* inReserved = allocator.Allocate(96, 16);
    EXPECT_EQ(inReserved, allocator.GetHead()->dataStart);
    // A later reserve links a block of at least the block size and abandons the old tail's room.
    allocator.Reserve(10);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetTail()->capacity, 4096u);

    allocator.Reset();
    EXPECT_EQ(allocator.GetHead(), nullptr);
    EXPECT_EQ(allocator.GetTail(), nullptr);
    EXPECT_EQ(allocator.GetBlockSize(), 4096u);
    ASSERT_NE(allocator.Allocate(4, 4), nullptr);
    EXPECT_EQ(allocator.GetHead()->capacity, 4096u);
}

TEST(ChainedAllocatorTest, FailedBlocksGiveNullAndLeaveTheChainAsItWas) {
    FailingBlocksAllocator allocator(128);
    allocator.failBlocks = true;
    // A failed first block: null, nothing dereferenced, the chain stays empty.
    EXPECT_EQ(allocator.Allocate(16, 16), nullptr);
    EXPECT_EQ(allocator.GetHead(), nullptr);
    EXPECT_EQ(allocator.Reserve(64), nullptr);

    allocator.failBlocks = false;
    void* first = allocator.Allocate(100, 4);
    ASSERT_NE(first, nullptr);
    allocator.failBlocks = true;
    EXPECT_EQ(allocator.Allocate(64, 4), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    // A smaller request still fits the current block.
    EXPECT_EQ(allocator.Allocate(8, 4), static_cast<uint8_t*>(first) + 100);
    // Sizes near the top of the address range never wrap into a small block.
    allocator.failBlocks = false;
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
}

TEST(KinetraAllocatorTest, AllocatesUnderItsLabelWithTheAlignment) {
    kinetra::memory::KinetraAllocator allocator{int32_t(MemoryLabel::Animation)};
    void* p = allocator.Allocate(40, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    allocator.Deallocate(p);
    allocator.Deallocate(nullptr);
}

}  // namespace
