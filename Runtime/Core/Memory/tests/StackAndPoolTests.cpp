/*
 * Checks the stack allocator, the fixed-size block pool and the growing array through their public
 * calls, comparing addresses, byte counts and capacities with exact numbers. Each stack test gets
 * a fresh 65536 byte stack, but the thread's own stack and the overflow heap outlive a test, so
 * blocks taken there have to go back. The pool tests follow blocks through bubbles and expect a
 * wider stride when the address sanitizer adds guard zones. The array tests count live elements
 * and check who owns the storage.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/tests/MemoryTestSupport.h"

#if defined(MORVA_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

class Stack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureMainThreadAttached(); }
    StackAllocator m_Stack{65536, "ALLOC_TEMP_THREAD"};
};

TEST_F(Stack, EntriesLeaveInReverseOrder) {
    void* a = m_Stack.Allocate(100, 16);
    void* b = m_Stack.Allocate(100, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_GT(b, a);
    m_Stack.Deallocate(a);  // out of order: only marked
    EXPECT_EQ(m_Stack.GetTop(), b);
    // Marking a leaves b as the top, but a's bytes leave the count at once: 200 - 100 = 100.
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 100u);
    EXPECT_TRUE(m_Stack.OwnsPointer(a));
    m_Stack.Deallocate(b);  // pops b and the marked a
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 0u);
    EXPECT_EQ(m_Stack.Allocate(10, 16), a);  // the block start is reused
}

TEST_F(Stack, WideAlignmentGetsAWideHeader) {
    void* first = m_Stack.Allocate(8, 16);
    auto* wide = static_cast<char*>(m_Stack.Allocate(8, 64));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    // The header space before it is 64 bytes: the previous entry ends at or before wide - 64.
    EXPECT_LE(static_cast<char*>(first) + 8, wide - 64);
    EXPECT_EQ(m_Stack.GetBlockSize(wide), 8u);
    m_Stack.Deallocate(wide);
    m_Stack.Deallocate(first);
}

TEST_F(Stack, OverflowGoesToTheOverflowHeapAndBack) {
    BaseAllocator* overflow = GetMemoryManager().GetAllocatorForLabel(MemoryLabel::TempOverflow);
    // The overflow heap is shared, so the test compares with its count at this moment and not with
    // zero.
    const uint64_t before = overflow->GetAllocatedBytes();
    void* big = m_Stack.Allocate(100000, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(m_Stack.InBlock(big));
    EXPECT_TRUE(m_Stack.OwnsPointer(big));
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 100000);
    EXPECT_EQ(overflow->GetAllocatedBytes(), before + 100000);
    m_Stack.Deallocate(big);
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 0);
    EXPECT_EQ(overflow->GetAllocatedBytes(), before);
}

TEST_F(Stack, GrowsAfterABurstThatOverflowed) {
    // 60000 + 10000 bytes exceed the 65536 byte block, so b overflows and sets the peak. The first
    // tick must change nothing because a still points into the block. Once the stack is empty the
    // block is expected to double, and the peak starts again from 0.
    void* a = m_Stack.Allocate(60000, 16);
    void* b = m_Stack.Allocate(10000, 16);  // does not fit
    EXPECT_EQ(m_Stack.GetPeakOverflowBytes(), 10000);
    m_Stack.FrameTick(false);  // not empty yet: nothing
    EXPECT_EQ(m_Stack.GetStackBlockSize(), 65536u);
    m_Stack.Deallocate(b);
    m_Stack.Deallocate(a);
    m_Stack.FrameTick(false);
    EXPECT_EQ(m_Stack.GetStackBlockSize(), 131072u);
    EXPECT_EQ(m_Stack.GetReservedBytes(), 131072u);
    EXPECT_EQ(m_Stack.GetPeakOverflowBytes(), 0);
}

TEST_F(Stack, ReallocateInPlaceOrByMoving) {
    auto* a = static_cast<char*>(m_Stack.Allocate(100, 16));
    std::memset(a, 1, 100);
    EXPECT_EQ(m_Stack.Reallocate(a, 1000, 16), a);  // the top grows in place
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 1000u);
    void* b = m_Stack.Allocate(50, 16);
    // b now sits above a, so a cannot grow without overwriting it. The test never frees the old a
    // itself: the empty stack at the end shows that Reallocate gave it up.
    auto* moved = static_cast<char*>(m_Stack.Reallocate(a, 2000, 16));  // not the top: moves
    EXPECT_NE(moved, a);
    EXPECT_EQ(moved[99], 1);
    EXPECT_EQ(m_Stack.Reallocate(moved, 10, 16), moved);  // shrinking stays
    m_Stack.Deallocate(moved);
    m_Stack.Deallocate(b);
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 0u);
}

TEST_F(Stack, TryDeallocateRefusesForeignBlocks) {
    auto* temp = GetMemoryManager().GetTempAllocator();
    // This is the calling thread's stack, not m_Stack, so the temp allocator must answer false and
    // leave its byte count alone. The entry then goes back to the stack it came from.
    StackAllocator* own = TLSAllocator<StackAllocator>::GetCurrentStack();
    ASSERT_NE(own, nullptr);
    void* entry = m_Stack.Allocate(32, 16);  // another stack's block
    const uint64_t allocated = own->GetAllocatedBytes();
    EXPECT_FALSE(temp->TryDeallocate(entry));
    EXPECT_EQ(own->GetAllocatedBytes(), allocated);
    m_Stack.Deallocate(entry);
}

TEST(TempString, UsesTheThreadStack) {
#if defined(MORVA_SANITIZE)
    GTEST_SKIP() << "the sanitizer build takes temporary blocks from the C library";
#endif
    EnsureMainThreadAttached();
    StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentStack();
    ASSERT_NE(stack, nullptr);
    {
        // The inner scope ends the string's life before the last check, so its block must be back
        // by then. That check also relies on nothing else holding a temporary block on this
        // thread.
        TempString text("a text long enough to need its own storage");
        EXPECT_TRUE(stack->InBlock(text.data()));
    }
    EXPECT_TRUE(stack->IsEmpty());
}

TEST(MemoryPoolTest, BlocksComeFromBubblesInAddressOrder) {
    MemoryPool pool(true, "EventManager", 24, 4096);
#if defined(MORVA_ADDRESS_SANITIZER)
    const int stride = 24 + 16;  // each block followed by its guard zone
#else
    const int stride = 24;
#endif
    EXPECT_EQ(pool.GetBlockStride(), stride);
    // Only whole blocks count: 4096 / 24 gives 170 with 16 bytes left over, and 4096 / 40 gives
    // 102 with guard zones.
    const int perBubble = 4096 / stride;
    auto* first = static_cast<char*>(pool.Allocate());
    auto* second = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(pool.GetBlocksPerBubble(), perBubble);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    EXPECT_EQ(second, first + stride);
    pool.Deallocate(second);
    EXPECT_EQ(pool.Allocate(), second);  // last freed, first reused
    // Two blocks are live here, so starting at 2 fills the first bubble exactly and the next
    // Allocate needs a second one.
    for (int i = 2; i < perBubble; ++i) pool.Allocate();
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    pool.Allocate();
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
    pool.DeallocateAll();
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
}

// Pooled blocks once sat side by side with nothing between them, so an overrun from one pooled object
// into the next (event entries, render buffers, terrain nodes) went unseen by the sanitizer.
TEST(MemoryPoolTest, SanitizerSeesOverrunsAndReturnedBlocks) {
#if !defined(MORVA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "only the sanitizer builds poison pooled blocks";
#else
    MemoryPool pool(true, "mempoolalloc", 24, 4096);
    auto* whole = static_cast<char*>(pool.Allocate());
    // Only 10 of the 24 bytes are asked for, so bytes 10 to 23 must count as out of bounds
    // although they lie inside the block.
    auto* part = static_cast<char*>(pool.Allocate(10));
    auto* next = static_cast<char*>(pool.Allocate());
    struct Case {
        const char* what;
        const char* at;
        bool poisoned;
    } cases[] = {{"a whole block's first byte", whole, false},  {"a whole block's last byte", whole + 23, false},
                 {"just past a whole block", whole + 24, true}, {"the last byte asked for", part + 9, false},
                 {"past what was asked for", part + 10, true},  {"the guard before the next block", next - 1, true}};
    for (const Case& c : cases) EXPECT_EQ(__asan_address_is_poisoned(c.at) != 0, c.poisoned) << c.what;
    pool.Deallocate(part);
    EXPECT_TRUE(__asan_address_is_poisoned(part)) << "a returned block";
    EXPECT_EQ(pool.Allocate(), part);
    // Allocate without a size hands out all 24 bytes, so byte 23, poisoned while the block held
    // 10, must be open again.
    EXPECT_FALSE(__asan_address_is_poisoned(part + 23)) << "handed out again";
    pool.DeallocateAll();
#endif
}

TEST(MemoryPoolTest, SmallBlocksAndOversizedRequests) {
    MemoryPool tiny(true, "mempoolalloc", 4, 32768);
    EXPECT_EQ(tiny.GetBlockSize(), 8);
    ReportRecorder recorder;
    MemoryPool pool(true, "QuadTreeNodeRenderer", 304, 65536);
    EXPECT_EQ(pool.Allocate(305), nullptr);
    // Stops the test if nothing was reported, since the next lines index the first report.
    ASSERT_EQ(recorder.Count(1), 1);
    EXPECT_EQ(recorder.Reports()[0].message, "requested larger amount than block size! requested: 305, blocksize: 304");
    EXPECT_EQ(recorder.Reports()[0].line, 144);
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
}

TEST(MemoryPoolTest, RegistryDestroysRegisteredPools) {
    InitializeMemoryPoolRegistry();
    RegisterMemoryPool(MORVA_NEW(MemoryPool, MemoryLabel::PoolAlloc)(true, "mempoolalloc", 32, 32768));
    CleanupMemoryPoolRegistry();
    CleanupMemoryPoolRegistry();  // a second clean-up finds nothing
}

// Counts live objects: each constructor adds one, the destructor takes one away, and move
// assignment leaves the count alone because no object comes or goes. There is no default
// constructor, so resize is given a fill value.
struct Tracked {
    static int alive;
    std::string text;
    explicit Tracked(std::string t) : text(std::move(t)) { ++alive; }
    Tracked(const Tracked& o) : text(o.text) { ++alive; }
    Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { ++alive; }
    Tracked& operator=(Tracked&& o) noexcept {
        text = std::move(o.text);
        return *this;
    }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

TEST(DynamicArrayTest, GrowthDoublesFromOne) {
    DynamicArray<int> a(MemoryLabel::Physics);
    const size_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        a.push_back(i);
        EXPECT_EQ(a.capacity(), expected[i]) << i;
    }
    EXPECT_EQ(a.size(), 9u);
    EXPECT_EQ(a[8], 8);
    EXPECT_EQ(a.label(), MemoryLabel::Physics);
    EXPECT_TRUE(a.reserve(100));
    EXPECT_EQ(a.capacity(), 100u);
    EXPECT_EQ(a[5], 5);
    // Unlike std::vector, clear gives up the storage as well, so the capacity is 0 and the pointer
    // null afterwards.
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(a.data(), nullptr);
}

TEST(DynamicArrayTest, StorageItDoesNotOwnIsCopiedBeforeGrowing) {
    int image[4] = {1, 2, 3, 4};
    DynamicArray<int> a;
    a.assign_external(image, 4);
    EXPECT_FALSE(a.owns_data());
    EXPECT_EQ(a.capacity(), 4u);
    EXPECT_TRUE(a.reserve(6));
    EXPECT_TRUE(a.owns_data());
    EXPECT_NE(a.data(), image);
    EXPECT_EQ(a.capacity(), 6u);
    a[0] = 10;
    EXPECT_EQ(image[0], 1);  // the resource image is untouched
    EXPECT_EQ(a[3], 4);

    DynamicArray<int> b;
    b.assign_external(image, 4);
    b.clear();  // never frees what it does not own
    EXPECT_EQ(image[3], 4);
}

TEST(DynamicArrayTest, ElementsAreConstructedAndDestroyed) {
    {
        DynamicArray<Tracked> a;
        for (int i = 0; i < 20; ++i) a.emplace_back(std::to_string(i));
        DynamicArray<Tracked> copy(a);
        EXPECT_EQ(Tracked::alive, 40);
        EXPECT_EQ(copy[19].text, "19");
        a.erase(a.begin());
        EXPECT_EQ(a.front().text, "1");
        EXPECT_TRUE(a.resize(5, Tracked("unused")));
        // Five elements in a plus twenty in copy; the temporary fill value is already destroyed.
        EXPECT_EQ(Tracked::alive, 25);
        DynamicArray<Tracked> moved(std::move(copy));
        EXPECT_EQ(moved.size(), 20u);
        EXPECT_EQ(copy.size(), 0u);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
