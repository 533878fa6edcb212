/*
 * Exercises the general-purpose heaps, the pointer table behind ownership queries and the
 * recursive heap lock. Most cases allocate, resize and free a few blocks, then compare the heap's
 * counters and ownership answers with exact numbers. Others stress pool bookkeeping with many
 * differing sizes or several threads and let VerifyPools look for damage. Blocks are filled with
 * known bytes, so a lost copy or memory handed out twice shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/DefaultAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryPlatform.h"
#include "Runtime/Core/Memory/PointerBitTable.h"
#include "Runtime/Core/Memory/tests/MemoryTestSupport.h"

namespace {

using DefaultHeap = MorvaDefaultAllocator<LowLevelAllocator>;
using DynamicHeap = DynamicHeapAllocator<LowLevelAllocator>;

TEST(DefaultHeap, CountersFollowOneBlock) {
    DefaultHeap heap("ALLOC_TEST");
    // Taken before the first allocation, so that whatever the empty heap already reports cancels
    // out of the later difference.
    const uint64_t overheadBefore = heap.GetOverheadBytes();
    void* p = heap.Allocate(1, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(heap.GetBlockSize(p), 1u);
    EXPECT_EQ(heap.GetAllocatedBytes(), 1u);
    // The 1 byte asked for plus the 19 bytes of overhead for the block.
    EXPECT_EQ(heap.GetReservedBytes(), 20u);
    EXPECT_EQ(heap.GetLiveBlockCount(), 1u);
    // 19 per block, plus the bit tables the first block needed.
    EXPECT_GE(heap.GetOverheadBytes() - overheadBefore, 19u);
    EXPECT_TRUE(heap.OwnsPointer(p));
    heap.Deallocate(p);
    EXPECT_FALSE(heap.OwnsPointer(p));
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0u);
    // The peak is kept after the block is gone, unlike the other counters.
    EXPECT_EQ(heap.GetPeakAllocatedBytes(), 1u);
}

TEST(DefaultHeap, AlignmentsAndOwnership) {
    DefaultHeap heap("ALLOC_TEST");
    // Stays empty throughout, so it shows that ownership is answered per heap and not for the
    // process as a whole.
    DefaultHeap other("ALLOC_OTHER");
    for (size_t align : {16u, 32u, 64u, 256u, 4096u}) {
        void* p = heap.Allocate(40, align);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align;
        EXPECT_TRUE(heap.OwnsPointer(p));
        EXPECT_FALSE(other.OwnsPointer(p));
        // Offset 16 is suitably aligned for a block and still inside the 40 bytes, so alignment
        // alone cannot rule it out.
        EXPECT_FALSE(heap.OwnsPointer(static_cast<char*>(p) + 16));  // inside the block
        heap.Deallocate(p);
    }
    EXPECT_EQ(heap.GetLiveBlockCount(), 0u);
}

TEST(DefaultHeap, ReallocateKeepsContents) {
    DefaultHeap heap("ALLOC_TEST");
    for (size_t align : {16u, 64u}) {
        auto* p = static_cast<unsigned char*>(heap.Allocate(100, align));
        for (int i = 0; i < 100; ++i) p[i] = static_cast<unsigned char>(i);
        // Shrinking to 50 first means that only those 50 bytes are guaranteed to survive the
        // growth that follows, which is why the later loop stops there.
        p = static_cast<unsigned char*>(heap.Reallocate(p, 50, align));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(p[i], i);
        p = static_cast<unsigned char*>(heap.Reallocate(p, 10000, align));
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(p[i], i);
        // The total follows the latest size alone: 10000, with nothing left over from the earlier
        // 100 or 50.
        EXPECT_EQ(heap.GetAllocatedBytes(), 10000u);
        EXPECT_TRUE(heap.OwnsPointer(p));
        heap.Deallocate(p);
    }
}

TEST(DefaultHeap, FailedReallocationKeepsTheOldBlockOwned) {
    DefaultHeap heap("ALLOC_TEST");
    auto* p = static_cast<char*>(heap.Allocate(64, 16));
    std::memset(p, 7, 64);
    // 1 << 31 is 2147483648, one more than 31 bits can hold.
    EXPECT_EQ(heap.Allocate(size_t(1) << 31, 16), nullptr);  // beyond the size word
    EXPECT_EQ(heap.Reallocate(p, size_t(1) << 31, 16), nullptr);
    EXPECT_TRUE(heap.OwnsPointer(p));
    EXPECT_EQ(heap.GetAllocatedBytes(), 64u);
    // The last byte of the old block; together with the count of 64 it shows that the failed call
    // neither released nor resized anything.
    EXPECT_EQ(p[63], 7);
    heap.Deallocate(p);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0u);
}

TEST(PointerBitTableTest, AnyNumberOfAddressWindows) {
    PointerBitTable table;
    // Synthetic addresses in 40 different 4 GiB windows; the table never dereferences them.
    std::vector<const void*> pointers;
    // Two addresses per window, 80 in total. 0xfffffff0 is the last 16-byte step of a window, so
    // an error at the boundary would reach into the next one.
    for (uint64_t w = 1; w <= 40; ++w) {
        pointers.push_back(reinterpret_cast<const void*>((w << 32) | 0x12345670u));
        pointers.push_back(reinterpret_cast<const void*>((w << 32) | 0xfffffff0u));
    }
    for (const void* p : pointers) ASSERT_TRUE(table.Set(p));
    for (const void* p : pointers) {
        EXPECT_TRUE(table.Test(p));
        // The neighbour one 16-byte step below was not set, so neighbouring addresses must not
        // share a bit.
        EXPECT_FALSE(table.Test(static_cast<const char*>(p) - 16));
    }
    // Window 41 was not touched by the loop; asking about it must simply give false.
    EXPECT_FALSE(table.Test(reinterpret_cast<const void*>((uint64_t(41) << 32) | 0x12345670u)));
    for (const void* p : pointers) table.Clear(p);
    for (const void* p : pointers) EXPECT_FALSE(table.Test(p));
}

TEST(NewDeleteHeap, OwnershipThroughItsTag) {
    IphoneNewLabelAllocator heap("IOS new_delete");
    void* p = heap.Allocate(100, 16);
    void* wide = heap.Allocate(100, 128);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 128, 0u);
    EXPECT_TRUE(heap.OwnsPointer(p));
    EXPECT_TRUE(heap.OwnsPointer(wide));
    EXPECT_FALSE(heap.OwnsPointer(nullptr));
    // Inside the 100-byte block but not its start, so it must not count as owned.
    EXPECT_FALSE(heap.OwnsPointer(static_cast<char*>(p) + 32));
    EXPECT_EQ(heap.GetBlockSize(p), 100u);
    // A block of the C library is not ours, whether or not it starts a page.
    void* foreign = std::malloc(100);
    EXPECT_FALSE(heap.OwnsPointer(foreign));
    std::free(foreign);
    void* pageStart = nullptr;
    // Page-aligned foreign memory is tried as well, because an address at the start of a page has
    // nothing of its own block before it on that page.
    ASSERT_EQ(posix_memalign(&pageStart, 4096, 8192), 0);
    EXPECT_FALSE(heap.OwnsPointer(pageStart));
    std::free(pageStart);
    // Our own page-aligned blocks are known exactly.
    void* page = heap.Allocate(100, 4096);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % 4096, 0u);
    EXPECT_TRUE(heap.OwnsPointer(page));
    heap.Deallocate(page);
    EXPECT_FALSE(heap.OwnsPointer(page));
    std::memset(p, 3, 100);
    // Both blocks outgrow their size here, one with the ordinary alignment and one with 128. Byte
    // 99, checked below, is the last one the old block held.
    p = heap.Reallocate(p, 5000, 16);
    wide = heap.Reallocate(wide, 5000, 128);
    EXPECT_EQ(static_cast<char*>(p)[99], 3);
    EXPECT_EQ(heap.GetBlockSize(wide), 5000u);
    EXPECT_TRUE(heap.OwnsPointer(p));
    heap.Deallocate(p);
    heap.Deallocate(wide);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);  // keeps no counters
}

TEST(DynamicHeap, SearchSize) {
    // The size searched for exceeds the request by an amount that varies: 24 for 1000 bytes, 19
    // for 1 byte and 20 for 100 bytes.
    EXPECT_EQ(DynamicHeap::SearchSize(1000, 16), 1024u);
    EXPECT_EQ(DynamicHeap::SearchSize(1, 16), 20u);
    EXPECT_EQ(DynamicHeap::SearchSize(100, 16), 120u);
}

TEST(DynamicHeap, PoolsComeAndGo) {
    DynamicHeap heap(1 << 20, 0, true, "ALLOC_FALLBACK_TEST");
    void* a = heap.Allocate(100, 16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    // The first request makes the heap reserve a whole 1 MiB pool, and the second one below must
    // fit into it.
    EXPECT_EQ(heap.GetReservedBytes(), 1u << 20);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    void* b = heap.Allocate(200, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_TRUE(heap.OwnsPointer(a));
    EXPECT_EQ(heap.GetBlockSize(b), 200u);

    uint32_t counts[32];
    heap.CountUsedBlocks(counts, 32);
    // Summing three neighbouring entries leaves open which of them each of the two blocks falls
    // into.
    EXPECT_EQ(counts[6] + counts[7] + counts[8], 2u);
    heap.Deallocate(b);
    heap.CountFreeBlocks(counts, 32);
    // The remainder is a little under 1 << 20 bytes and well above 1 << 19.
    EXPECT_EQ(counts[19], 1u);  // the rest of the 1 MiB pool

    heap.Deallocate(a);
    EXPECT_EQ(heap.GetPoolCount(), 1);  // one empty pool is kept for the next request
    EXPECT_EQ(heap.GetReservedBytes(), 1u << 20);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    // The spare pool has to serve this request, so the pool count stays at 1.
    void* again = heap.Allocate(100, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    heap.Deallocate(again);
}

TEST(DynamicHeap, EmptyPoolsBeyondTheSpareAreReleasedAtOnce) {
    DynamicHeap heap(64 * 1024, 0, true, "ALLOC_FALLBACK_TEST");
    std::vector<void*> blocks;
    while (heap.GetPoolCount() < 3) blocks.push_back(heap.Allocate(8000, 16));
    for (void* p : blocks) heap.Deallocate(p);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedBytes(), 64u * 1024u);
}

TEST(DynamicHeap, LargeBlocksBypassThePools) {
    DynamicHeap heap(1 << 20, 0, true, "ALLOC_FALLBACK_TEST");
    // The block would fit into a 1 MiB pool but is still reserved separately, at exactly its own
    // size.
    void* big = heap.Allocate(300000, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeBlockCount(), 1);
    EXPECT_EQ(heap.GetReservedBytes(), 300000u);
    EXPECT_TRUE(heap.OwnsPointer(big));
    EXPECT_FALSE(heap.OwnsPointer(static_cast<char*>(big) + 16));
    heap.Deallocate(big);
    EXPECT_EQ(heap.GetLargeBlockCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeap, ReallocateWithinAndAcrossPools) {
    DynamicHeap heap(1 << 20, 0, true, "ALLOC_FALLBACK_TEST");
    auto* p = static_cast<unsigned char*>(heap.Allocate(100, 16));
    for (int i = 0; i < 100; ++i) p[i] = static_cast<unsigned char>(i);
    p = static_cast<unsigned char*>(heap.Reallocate(p, 5000, 32));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], i);
    p = static_cast<unsigned char*>(heap.Reallocate(p, 400000, 16));  // grows into the pool's free tail
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], i);
    // 2000000 bytes exceed the 1048576 of a whole pool, so growing in place is impossible and the
    // contents have to be copied.
    p = static_cast<unsigned char*>(heap.Reallocate(p, 2000000, 16));  // too large for the pool: moves out
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], i);
    EXPECT_EQ(heap.GetLargeBlockCount(), 1);
    EXPECT_EQ(heap.GetReservedBytes(), 2000000u + (1u << 20));  // the large block and the spare pool
    // A failed move keeps the old block.
    EXPECT_EQ(heap.Reallocate(p, size_t(1) << 31, 16), nullptr);
    EXPECT_TRUE(heap.OwnsPointer(p));
    EXPECT_EQ(p[99], 99);
    heap.Deallocate(p);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0u);
}

TEST(DynamicHeap, ForeignPointerIsReportedAndNotCounted) {
    DynamicHeap heap(1 << 20, 0, true, "ALLOC_FALLBACK_TEST");
    void* mine = heap.Allocate(64, 16);
    void* foreign = std::malloc(64);
    ReportRecorder recorder;
    heap.Deallocate(foreign);
    // Two calls receive the foreign pointer, but a single report is expected, and its text is the
    // one for reallocation.
    EXPECT_EQ(heap.Reallocate(foreign, 128, 16), nullptr);
    EXPECT_EQ(recorder.Count(1), 1);
    EXPECT_EQ(recorder.Reports()[0].message, "Could not find reallocpointer in LargeAllocationlist");
    // Only the block called mine may be counted: 64 bytes, one block.
    EXPECT_EQ(heap.GetAllocatedBytes(), 64u);
    EXPECT_EQ(heap.GetLiveBlockCount(), 1u);
    // The heap must have left the pointer alone, or this would free it a second time.
    std::free(foreign);
    heap.Deallocate(mine);
}

TEST(DynamicHeap, ManyBlocksAcrossPoolsStayConsistent) {
    DynamicHeap heap(64 * 1024, 0, true, "ALLOC_FALLBACK_TEST");
    std::vector<void*> blocks;
    // Sizes run from 16 up to at most 3015 bytes and do not repeat within the 2000 steps; i = 1
    // gives 53 and i = 82 gives 50.
    for (int i = 0; i < 2000; ++i) blocks.push_back(heap.Allocate(16 + (i * 37) % 3000, 16));
    EXPECT_GT(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.VerifyPools(), 0);
    // Freeing alternate blocks leaves holes between live neighbours. Freeing the rest afterwards
    // has to join those holes until whole pools are empty.
    for (size_t i = 0; i < blocks.size(); i += 2) heap.Deallocate(blocks[i]);
    EXPECT_EQ(heap.VerifyPools(), 0);
    for (size_t i = 1; i < blocks.size(); i += 2) {
        EXPECT_TRUE(heap.OwnsPointer(blocks[i]));
        heap.Deallocate(blocks[i]);
    }
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedBytes(), 64u * 1024u);
}

TEST(HeapRecursiveLock, TheHolderTakesItAgainAndOthersWait) {
    MemoryPlatform::HeapRecursiveLock lock;
    int shared = 0;
    lock.Lock();
    lock.Lock();  // a report made under the lock re-enters the heap
    std::thread other([&] {
        MemoryPlatform::HeapRecursiveLock::Scoped scoped(lock);
        shared += 10;
    });
    // Gives the other thread time to reach the lock. If it is slower than this the test still
    // passes, but proves less.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    shared = 1;  // the other thread still waits: it got nothing while one level is held
    lock.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One Unlock has undone one of two levels, so the lock is still held. Had the thread entered
    // now, the value would be 11 already.
    EXPECT_EQ(shared, 1);
    lock.Unlock();
    other.join();
    // 1 + 10. Had the thread entered before the assignment above, its 10 would have been
    // overwritten and the result would be 1.
    EXPECT_EQ(shared, 11);
}

TEST(DynamicHeap, ThreadsAllocatingAndFreeingTogetherKeepThePoolsConsistent) {
    DynamicHeap heap(64 * 1024, 0, true, "ALLOC_FALLBACK_TEST");
    std::vector<std::thread> threads;
    // Atomic because the workers increment it concurrently; assertions wait until they have been
    // joined.
    std::atomic<int> damaged{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&heap, &damaged, t] {
            std::vector<unsigned char*> blocks;
            for (int i = 0; i < 3000; ++i) {
                // Between 16 and 715 bytes; thread 0 at i = 20 gets 16 + 740 % 700 = 56. The t *
                // 11 term shifts the sequence of sizes for each thread.
                const size_t size = 16 + size_t(i * 37 + t * 11) % 700;
                auto* block = static_cast<unsigned char*>(heap.Allocate(size, 16));
                // Fills the block with the thread's own mark, 1 to 4, which the later checks
                // compare with its first byte.
                std::memset(block, t + 1, size);
                blocks.push_back(block);
                // Each third step frees the middle block of the list, so frees do not follow
                // allocation order. Of 3000 blocks, 1000 go this way and 2000 remain for the final
                // loop.
                if (i % 3 == 2) {
                    unsigned char* old = blocks[blocks.size() / 2];
                    if (old[0] != t + 1) ++damaged;  // another thread was handed the same block
                    heap.Deallocate(old);
                    blocks.erase(blocks.begin() + std::ptrdiff_t(blocks.size() / 2));
                }
            }
            for (unsigned char* block : blocks) {
                if (block[0] != t + 1) ++damaged;
                heap.Deallocate(block);
            }
        });
    }
    // The checks below inspect the heap as a whole, so the workers must have finished first.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(heap.VerifyPools(), 0);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0u);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
}

}  // namespace
