/*
 * Exercises the memory manager through the MORVA allocation macros and checks which heap ends up
 * holding a block, how the byte and block counters move, and what is reported when a request
 * fails. The routing tests share one process-wide manager, so they compare counters with a
 * baseline read at their start and hand back the blocks they take. Their fixture attaches the main
 * thread first and turns pass-through off around each test. The sanitizer tests stand outside that
 * fixture because they need pass-through on. Two blocks taken during static construction carry
 * state from before start-up into a later test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/tests/MemoryTestSupport.h"

namespace {

// Taken during static construction, before any thread attached: the fallback heap serves it.
void* g_EarlyBlock = MORVA_MALLOC(MemoryLabel::Texture, 100);
#if defined(MORVA_REPLACE_GLOBAL_NEW) && !defined(MORVA_SANITIZE)
// Makes two allocations through the replaced operator new: the vector object and its storage for
// 1000 ints.
std::vector<int>* g_EarlyVector = new std::vector<int>(1000, 7);
#endif

constexpr size_t kTooLarge = size_t(3) << 30;  // beyond every heap's size word

// Asks by address, not by label, so it tells where a block really lives. An address without an
// owner gives "none", which keeps the comparison printable when an expectation fails.
std::string OwnerName(const void* p) {
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPointer(p);
    return owner != nullptr ? owner->GetName() : "none";
}

// Searches only the manager's indexed list. The fallback heap and the per-thread temp allocator
// are not in that list, so their names give nullptr here.
BaseAllocator* HeapNamed(const char* name) {
    MemoryManager& m = GetMemoryManager();
    for (int i = 0; i < m.GetAllocatorCount(); ++i) {
        if (std::strcmp(m.GetAllocator(i)->GetName(), name) == 0) return m.GetAllocator(i);
    }
    return nullptr;
}

class MemoryRouting : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, so the main thread already has its temp stack when
    // a test asks for it.
    static void SetUpTestSuite() { EnsureMainThreadAttached(); }
    // These tests look at the heaps themselves: the sanitizer build's pass-through is off for them.
    void SetUp() override {
        // The old setting has to be read before it is overwritten, since TearDown puts back
        // exactly this value.
        m_PassedThrough = GetMemoryManager().IsPassingThroughToSystem();
        GetMemoryManager().SetPassThroughToSystem(false);
    }
    // Runs even when an ASSERT ends the test early, so the setting cannot leak into tests that
    // expect pass-through to be on.
    void TearDown() override { GetMemoryManager().SetPassThroughToSystem(m_PassedThrough); }
    bool m_PassedThrough = false;
};

TEST(MemoryLabels, NamesFollowNumbers) {
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel::Default), "Default");
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel::TempOverflow), "TempOverflow");
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel::TempAlloc), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel::WinRTTLS), "WinRTTLS");
    // Count is one past the last label and -1 is just below the first: both ends of the range must
    // answer with null instead of reading outside the names.
    EXPECT_EQ(GetMemoryLabelName(MemoryLabel::Count), nullptr);
    EXPECT_EQ(GetMemoryLabelName(static_cast<MemoryLabel>(-1)), nullptr);
    // Pins the number of labels, so adding or removing one means changing this value too.
    EXPECT_EQ(kMemoryLabelCount, 87);
}

TEST(MemoryAlignment, RaisedToMultiplesOf16) {
    // Each pair is the requested alignment and the expected one: 4 becomes 16, while 32 and 4096
    // are already multiples of 16 and stay as they are.
    const size_t cases[][2] = {{1, 16}, {4, 16}, {8, 16}, {16, 16}, {32, 32}, {64, 64}, {4096, 4096}};
    for (const auto& c : cases) EXPECT_EQ(MemoryManager::AdjustAlignment(c[0]), c[1]) << c[0];
}

// Checks each label twice: the heap its slot names, and the heap that owns a block really
// allocated under it. The two could differ if an allocation fell through to another heap.
TEST_F(MemoryRouting, LabelsReachTheirHeaps) {
    struct Case {
        MemoryLabel label;
        const char* heap;
    };
    const Case cases[] = {
        {MemoryLabel::Default, "ALLOC_DEFAULT"},         {MemoryLabel::Permanent, "ALLOC_DEFAULT"},
        {MemoryLabel::NewDelete, "IOS new_delete"},      {MemoryLabel::Manager, "ALLOC_DEFAULT"},
        {MemoryLabel::DynamicGeometry, "ALLOC_GFX"},     {MemoryLabel::VertexData, "ALLOC_GFX"},
        {MemoryLabel::ImmediateGeometry, "ALLOC_GFX"},   {MemoryLabel::Geometry, "ALLOC_GFX"},
        {MemoryLabel::BatchedGeometry, "ALLOC_GFX"},     {MemoryLabel::Texture, "ALLOC_GFX"},
        {MemoryLabel::Shader, "ALLOC_DEFAULT"},          {MemoryLabel::BaseObject, "ALLOC_GAMEOBJECT"},
        {MemoryLabel::TempOverflow, "ALLOC_DEFAULT"},    {MemoryLabel::Profiler, "ALLOC_PROFILER"},
        {MemoryLabel::MemoryProfiler, "ALLOC_PROFILER"}, {MemoryLabel::MemoryProfilerString, "ALLOC_PROFILER"},
        {MemoryLabel::StaticString, "ALLOC_FALLBACK"},   {MemoryLabel::PoolAlloc, "ALLOC_DEFAULT"},
        {MemoryLabel::TempAlloc, "ALLOC_TEMP_THREAD"},   {MemoryLabel::WinRTTLS, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases) {
        BaseAllocator* slot = GetMemoryManager().GetAllocatorForLabel(c.label);
        ASSERT_NE(slot, nullptr);
        EXPECT_STREQ(slot->GetName(), c.heap) << GetMemoryLabelName(c.label);
        void* p = MORVA_MALLOC(c.label, 48);
        ASSERT_NE(p, nullptr);
        // TempAlloc passes here because the main thread is attached; on a thread without a stack
        // the same request lands in the Default heap.
        EXPECT_EQ(OwnerName(p), c.heap) << GetMemoryLabelName(c.label);
        MORVA_FREE(c.label, p);
    }
    EXPECT_EQ(GetMemoryManager().GetAllocatorForLabel(MemoryLabel::Count), nullptr);
    // An ASSERT, because the loop below indexes exactly five entries. The order of the names is
    // part of the check.
    ASSERT_EQ(GetMemoryManager().GetAllocatorCount(), 5);
    const char* listed[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(GetMemoryManager().GetAllocator(i)->GetName(), listed[i]);
}

// The label given to a free need not match the one used to allocate: the block must go back to the
// heap that owns its address, and that heap's counters must drop.
TEST_F(MemoryRouting, FreeUnderAnotherLabelFindsTheOwner) {
    struct Case {
        MemoryLabel allocatedAs;
        MemoryLabel freedAs;
    };
    const Case cases[] = {
        {MemoryLabel::BaseObject, MemoryLabel::Default},   {MemoryLabel::Default, MemoryLabel::BaseObject},
        {MemoryLabel::Texture, MemoryLabel::NewDelete},    {MemoryLabel::NewDelete, MemoryLabel::Texture},
        {MemoryLabel::StaticString, MemoryLabel::Default}, {MemoryLabel::Profiler, MemoryLabel::StaticString},
        {MemoryLabel::TempAlloc, MemoryLabel::Default},    {MemoryLabel::Default, MemoryLabel::TempAlloc},
        {MemoryLabel::TempAlloc, MemoryLabel::Texture},
    };
    for (const Case& c : cases) {
        void* p = MORVA_MALLOC(c.allocatedAs, 64);
        BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPointer(p);
        ASSERT_NE(owner, nullptr);
        // Read while the block is still live, so the value includes its 64 bytes.
        const uint64_t before = owner->GetAllocatedBytes();
        // With a live 64-byte block, a heap that counts cannot show zero. Zero therefore means no
        // counters, and the subtraction below would wrap around.
        const bool counts = owner->GetAllocatedBytes() != 0;  // the new/delete heap keeps no counters
        MORVA_FREE(c.freedAs, p);
        if (counts) {
            // The drop is the requested size alone; bookkeeping bytes are not part of the
            // allocated figure.
            EXPECT_EQ(owner->GetAllocatedBytes(), before - 64)
                << GetMemoryLabelName(c.allocatedAs) << " freed as " << GetMemoryLabelName(c.freedAs);
        }
        // Pool heaps answer by address range, so only exact owners can be asked after the free.
        if (owner != GetMemoryManager().GetFallbackAllocator()) {
            EXPECT_FALSE(owner->OwnsPointer(p));
        }
    }
}

TEST_F(MemoryRouting, BlockFromBeforeStartUpReturnsToTheFallbackHeap) {
#if defined(MORVA_SANITIZE)
    GTEST_SKIP() << "the sanitizer build takes blocks from the C library from the start";
#endif
    // The block exists once a process: a repeated run (--gtest_repeat) has handed it back already.
    static bool ran = false;
    // exchange returns the previous value: false on the first run, which goes on, and true on each
    // later one, which skips before touching the global pointers.
    if (std::exchange(ran, true)) GTEST_SKIP() << "the early block went back at this process's first run";
    BaseAllocator* fallback = GetMemoryManager().GetFallbackAllocator();
    ASSERT_NE(g_EarlyBlock, nullptr);
    EXPECT_TRUE(fallback->OwnsPointer(g_EarlyBlock));
    const uint64_t before = fallback->GetAllocatedBytes();
    // Allocated as Texture and freed as BaseObject, so this also shows that the fallback heap is
    // found by address.
    MORVA_FREE(MemoryLabel::BaseObject, g_EarlyBlock);
    // Has to be checked before the vector is deleted, because that delete lowers the same counter
    // further.
    EXPECT_EQ(fallback->GetAllocatedBytes(), before - 100);
    g_EarlyBlock = nullptr;
#if defined(MORVA_REPLACE_GLOBAL_NEW) && !defined(MORVA_SANITIZE)
    // Looks at the element storage, which is a separate allocation from the vector object.
    EXPECT_TRUE(fallback->OwnsPointer(g_EarlyVector->data()));
    EXPECT_EQ((*g_EarlyVector)[999], 7);
    delete g_EarlyVector;
    g_EarlyVector = nullptr;
#endif
}

TEST_F(MemoryRouting, CountersFollowKnownAllocations) {
    BaseAllocator* gfx = HeapNamed("ALLOC_GFX");
    ASSERT_NE(gfx, nullptr);
    // Baselines instead of zeros: the heap may already hold blocks when this test starts.
    const uint64_t allocated = gfx->GetAllocatedBytes();
    const uint64_t reserved = gfx->GetReservedBytes();
    const uint32_t live = gfx->GetLiveBlockCount();
    const uint64_t total = GetMemoryManager().GetTotalAllocatedMemory();
    void* a = MORVA_MALLOC(MemoryLabel::Texture, 1000);
    // Uses another label that shares the graphics heap, so both blocks show up in one set of
    // counters.
    void* b = MORVA_MALLOC_ALIGNED(MemoryLabel::VertexData, 24, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    // 1000 + 24 = 1024: the 64-byte alignment of the second block adds nothing to the allocated
    // figure.
    EXPECT_EQ(gfx->GetAllocatedBytes(), allocated + 1024);
    // Reserved memory grows by 1062 bytes: the 1024 requested plus 19 for each of the two blocks.
    EXPECT_EQ(gfx->GetReservedBytes(), reserved + 1024 + 2 * 19);
    EXPECT_EQ(gfx->GetLiveBlockCount(), live + 2);
    // Only a lower bound, since earlier work in the process may have pushed the peak higher.
    EXPECT_GE(gfx->GetPeakAllocatedBytes(), allocated + 1024);
    EXPECT_EQ(GetMemoryManager().GetTotalAllocatedMemory(), total + 1024);
    MORVA_FREE(MemoryLabel::Texture, a);
    // Freed under Default on purpose; the graphics heap's counters must still return to their
    // baselines.
    MORVA_FREE(MemoryLabel::Default, b);
    EXPECT_EQ(gfx->GetAllocatedBytes(), allocated);
    EXPECT_EQ(gfx->GetReservedBytes(), reserved);
    EXPECT_EQ(gfx->GetLiveBlockCount(), live);
}

TEST_F(MemoryRouting, NullAndEmptyRequests) {
    // Freeing null must do nothing under every label, including those whose heap keeps no
    // counters.
    for (int label = 0; label < kMemoryLabelCount; ++label) MORVA_FREE(static_cast<MemoryLabel>(label), nullptr);
    // Reallocating null acts as a plain allocation under the given label.
    void* p = MORVA_REALLOC(MemoryLabel::Physics, nullptr, 40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(OwnerName(p), "ALLOC_DEFAULT");
    MORVA_FREE(MemoryLabel::Physics, p);
    // Ten elements of ten bytes give a block of 100 bytes, and each of them must be zero.
    auto* zeroed = static_cast<unsigned char*>(MORVA_CALLOC(MemoryLabel::Physics, 10, 10));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(zeroed[i], 0);
    MORVA_FREE(MemoryLabel::Physics, zeroed);
}

TEST_F(MemoryRouting, OutOfMemoryIsReportedOnce) {
    ReportRecorder recorder;
    // The _NULL form lets the caller handle failure: it returns nullptr and leaves no report,
    // while the plain form below returns nullptr and reports.
    EXPECT_EQ(MORVA_MALLOC_NULL(MemoryLabel::Texture, kTooLarge), nullptr);
    EXPECT_EQ(recorder.Reports().size(), 0u);

    EXPECT_EQ(MORVA_MALLOC(MemoryLabel::Texture, kTooLarge), nullptr);
    // An ASSERT, because the next line takes the first report and it must exist.
    ASSERT_EQ(recorder.Count(0x8011), 1);
    const RecordedReport& r = recorder.Reports()[0];
    EXPECT_EQ(r.line, 920);
    // rfind with start position 0 can match only at the very beginning, so this tests that the
    // message starts with the text.
    EXPECT_EQ(r.message.rfind("Could not allocate memory: System out of memory!\n", 0), 0u);
    // The size reads 3221225472B, and a request without an explicit alignment is reported with 16.
    EXPECT_NE(r.message.find("Trying to allocate: " + std::to_string(kTooLarge) +
                             "B with 16 alignment. MemoryLabel: Texture\n"),
              std::string::npos);
    EXPECT_NE(r.message.find("Allocation happend at: Line:"), std::string::npos);
    EXPECT_NE(r.message.find("Memory overview\n\n"), std::string::npos);
    size_t lines = 0;
    // Counts the overview lines by their opening bracket. Each search resumes one character after
    // the last hit, so no line is counted twice.
    for (size_t at = r.message.find("\n[ "); at != std::string::npos; at = r.message.find("\n[ ", at + 1)) ++lines;
    // One line for each of the five heaps in the manager's list.
    EXPECT_EQ(lines, 5u);
    EXPECT_NE(r.message.find("[ ALLOC_GFX ] used: "), std::string::npos);

    // TempAlloc falls through the stack, its overflow heap and Default: still a single report.
    EXPECT_EQ(MORVA_MALLOC(MemoryLabel::TempAlloc, kTooLarge), nullptr);
    // The count runs on from the first failure, so 2 means this call added exactly one report.
    EXPECT_EQ(recorder.Count(0x8011), 2);
    // The message names Default, the last label tried, and not the TempAlloc the caller asked for.
    EXPECT_NE(recorder.Reports()[1].message.find("MemoryLabel: Default\n"), std::string::npos);
}

// A reallocation that returns nullptr leaves the caller owning the old block, contents and all,
// whether or not the label would have moved it to another heap.
TEST_F(MemoryRouting, FailedReallocationKeepsTheOldBlock) {
    ReportRecorder recorder;
    // Same heap: resized in place or not at all.
    auto* same = static_cast<char*>(MORVA_MALLOC(MemoryLabel::Default, 64));
    std::memset(same, 5, 64);
    EXPECT_EQ(MORVA_REALLOC(MemoryLabel::Default, same, kTooLarge), nullptr);
    EXPECT_EQ(OwnerName(same), "ALLOC_DEFAULT");
    // The last byte of the 64 is checked, so the old block must still be whole.
    EXPECT_EQ(same[63], 5);
    // Across heaps: the move fails before the old block is touched.
    auto* moving = static_cast<char*>(MORVA_MALLOC(MemoryLabel::Texture, 64));
    std::memset(moving, 6, 64);
    EXPECT_EQ(MORVA_REALLOC(MemoryLabel::Default, moving, kTooLarge), nullptr);
    EXPECT_EQ(OwnerName(moving), "ALLOC_GFX");
    EXPECT_EQ(moving[63], 6);
    // One report for each of the two failed reallocations.
    EXPECT_EQ(recorder.Count(0x8011), 2);
    // Both old blocks are still live and have to be freed by the caller.
    MORVA_FREE(MemoryLabel::Default, same);
    MORVA_FREE(MemoryLabel::Default, moving);
}

TEST_F(MemoryRouting, ReallocationMovesBetweenHeaps) {
    auto* p = static_cast<unsigned char*>(MORVA_MALLOC(MemoryLabel::BaseObject, 100));
    // Each byte holds its own index, so a shifted or partial copy shows up.
    for (int i = 0; i < 100; ++i) p[i] = static_cast<unsigned char>(i);
    p = static_cast<unsigned char*>(MORVA_REALLOC(MemoryLabel::Texture, p, 300));
    EXPECT_EQ(OwnerName(p), "ALLOC_GFX");
    // Only the first 100 bytes carry over from the old block; the other 200 have no defined
    // content.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], i);

    // A TempAlloc block reallocated under Default moves off the stack and releases its entry.
    StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentStack();
    ASSERT_NE(stack, nullptr);
    // The stack must start empty, or finding it empty after the move would not prove that this
    // entry was released.
    ASSERT_TRUE(stack->IsEmpty());
    auto* temp = static_cast<unsigned char*>(MORVA_MALLOC(MemoryLabel::TempAlloc, 200));
    EXPECT_TRUE(stack->InBlock(temp));
    std::memcpy(temp, p, 100);
    // Shrinks from 200 to 50 bytes while changing heaps, so only the first 50 bytes may be copied.
    auto* moved = static_cast<unsigned char*>(MORVA_REALLOC(MemoryLabel::Default, temp, 50));
    EXPECT_EQ(OwnerName(moved), "ALLOC_DEFAULT");
    for (int i = 0; i < 50; ++i) ASSERT_EQ(moved[i], i);
    EXPECT_TRUE(stack->IsEmpty());
    MORVA_FREE(MemoryLabel::Default, moved);
    MORVA_FREE(MemoryLabel::Texture, p);
}

TEST_F(MemoryRouting, UnknownPointerLeavesTheCountersAlone) {
    BaseAllocator* heap = HeapNamed("ALLOC_DEFAULT");
    void* foreign = std::malloc(64);  // the C library's own block
    const uint64_t allocated = heap->GetAllocatedBytes();
    const uint32_t live = heap->GetLiveBlockCount();
    // No heap claims the address, which is what keeps the free below away from the counters.
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPointer(foreign), nullptr);
    MORVA_FREE(MemoryLabel::Default, foreign);  // handed back to the C library
    EXPECT_EQ(heap->GetAllocatedBytes(), allocated);
    EXPECT_EQ(heap->GetLiveBlockCount(), live);
}

TEST_F(MemoryRouting, ThreadsWithAndWithoutStacks) {
    BaseAllocator* heap = HeapNamed("ALLOC_DEFAULT");
    // A thread that never attached: TempAlloc is served under Default and freed from there.
    std::thread plain([heap] {
        void* p = MORVA_MALLOC(MemoryLabel::TempAlloc, 128);
        // Inside a thread's lambda an ASSERT only leaves the lambda; the test itself goes on to
        // the join.
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(heap->OwnsPointer(p));
        MORVA_FREE(MemoryLabel::TempAlloc, p);
        EXPECT_FALSE(heap->OwnsPointer(p));
    });
    // Joined before the next baseline is read, so this thread cannot disturb it.
    plain.join();

    auto* temp = GetMemoryManager().GetTempAllocator();
    const uint64_t reserved = temp->GetReservedBytes();
    std::thread attached([temp, reserved] {
        // Zero asks for the default block size, which the next check expects to be
        // kThreadTempBlockSize.
        GetMemoryManager().AttachThread(0);
        EXPECT_EQ(temp->GetReservedBytes(), reserved + MemoryManager::kThreadTempBlockSize);
        StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentStack();
        ASSERT_NE(stack, nullptr);
        void* p = MORVA_MALLOC(MemoryLabel::TempAlloc, 128);
        EXPECT_TRUE(stack->InBlock(p));
        MORVA_FREE(MemoryLabel::TempAlloc, p);
        // Resized once the thread's only temp block has been freed. The stack object stays the
        // same, so the pointer taken earlier is still good until the thread detaches.
        GetMemoryManager().SetThreadTempBlockSize(MemoryManager::kLoadingThreadTempBlockSize);
        EXPECT_EQ(stack->GetStackBlockSize(), MemoryManager::kLoadingThreadTempBlockSize);
        GetMemoryManager().DetachThread();
        EXPECT_EQ(TLSAllocator<StackAllocator>::GetCurrentStack(), nullptr);
    });
    attached.join();
    // The enlarged block must be given back as well, not just the size reserved at attach.
    EXPECT_EQ(temp->GetReservedBytes(), reserved);
    // The other thread's resize and detach must not have touched the main thread's stack.
    EXPECT_EQ(TLSAllocator<StackAllocator>::GetCurrentStack()->GetStackBlockSize(),
              MemoryManager::kMainThreadTempBlockSize);
}

// Keeps sixteen attached threads alive together. If two of them took the same registry slot, the
// reserved total would fall short of 16 * 4096 = 65536 bytes.
TEST_F(MemoryRouting, RegistryOfThreadStacksUnderContention) {
    auto* temp = GetMemoryManager().GetTempAllocator();
    const uint64_t reserved = temp->GetReservedBytes();
    std::vector<std::thread> threads;
    std::atomic<int> attached{0};
    std::atomic<bool> release{false};
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&] {
            GetMemoryManager().AttachThread(4096);
            // Counted only after the attach has finished, so a count of 16 means that all the
            // stacks are registered.
            ++attached;
            while (!release.load()) std::this_thread::yield();
            GetMemoryManager().DetachThread();
        });
    }
    while (attached.load() < 16) std::this_thread::yield();
    // Every stack took its own registry slot.
    EXPECT_EQ(temp->GetReservedBytes(), reserved + 16 * 4096);
    // Set only after the total has been read; released sooner, threads could detach and lower it.
    release = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(temp->GetReservedBytes(), reserved);
}

#if defined(MORVA_REPLACE_GLOBAL_NEW) && !defined(MORVA_SANITIZE)
TEST_F(MemoryRouting, GlobalNewAndDelete) {
    // volatile hides the size from the compiler, so the request is really made at run time.
    volatile size_t zero = 0;
    auto* empty = static_cast<char*>(::operator new(zero));
    std::memset(empty, 1, 4);
    EXPECT_EQ(OwnerName(empty), "IOS new_delete");
    ::operator delete(empty);
    ::operator delete(nullptr);

    ReportRecorder recorder;
    // Half the address range can never be satisfied; volatile again keeps the compiler from
    // judging the size beforehand.
    volatile size_t huge = SIZE_MAX / 2;
    EXPECT_THROW(
        {
            void* never = ::operator new(huge);
            ::operator delete(never);
        },
        std::bad_alloc);
    // The throwing form leaves one report as well as raising bad_alloc. The nothrow form below
    // must return nullptr.
    EXPECT_EQ(recorder.Count(0x8011), 1);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);

    // Memory from the aligned form of new has to go back through the aligned form of delete, with
    // the same alignment.
    auto* wide = static_cast<char*>(::operator new(100, std::align_val_t(128)));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 128, 0u);
    ::operator delete(wide, std::align_val_t(128));

    // A new'd block freed under an engine label, and the reverse.
    int* fromNew = new int(3);
    // MORVA_FREE gives back memory only. That is enough for an int, which has no destructor to
    // run.
    MORVA_FREE(MemoryLabel::Default, fromNew);
    int* fromLabel = static_cast<int*>(MORVA_MALLOC(MemoryLabel::BaseObject, sizeof(int)));
    delete fromLabel;
    // Compares the address alone; the freed memory is not read.
    EXPECT_EQ(HeapNamed("ALLOC_GAMEOBJECT")->OwnsPointer(fromLabel), false);
}
#endif

TEST_F(MemoryRouting, ExternalAllocationsKeepTheFirstRecord) {
    ReportRecorder recorder;
    // The key is only a number, with no memory behind it: 0x5 in the top four bits and 1234 in the
    // low ones. It needs a 64-bit uintptr_t.
    const uintptr_t key = (uintptr_t(0x5) << 60) | 1234;  // a tagged graphics name
    RegisterExternalAllocation(key, 4096, 0, "first.cpp", 10);
    // The second registration of a live key is reported and otherwise ignored, so the size read
    // back below is 4096 and not 8192.
    RegisterExternalAllocation(key, 8192, 0, "second.cpp", 20);
    EXPECT_EQ(recorder.Count(1), 1);
    EXPECT_NE(recorder.Reports()[0].message.find("already registered @ first.cpp:l10 size 4096; now calling from "
                                                 "second.cpp:l20 size 8192?"),
              std::string::npos);
    EXPECT_EQ(GetExternalAllocationSize(key), 4096);
    UnregisterExternalAllocation(key, "", 0);
    // -1 stands for "no record", which keeps it apart from any real size.
    EXPECT_EQ(GetExternalAllocationSize(key), -1);
    // Removing a key that was never registered, or zero, passes silently: the report count stays
    // at the 1 left by the duplicate.
    UnregisterExternalAllocation(key + 1, "", 0);
    UnregisterExternalAllocation(0, "", 0);
    EXPECT_EQ(recorder.Count(1), 1);
}

TEST_F(MemoryRouting, AfterTheMainThreadDetachesTheFallbackHeapServes) {
    // Detaching ends routing for good, so it runs in a child process.
    void* gfxBlock = MORVA_MALLOC(MemoryLabel::Texture, 64);
    // The child ends with a different exit code for each failed check, so the code in the failure
    // text tells which one it was. _Exit skips static destructors, which would otherwise run after
    // the manager has let go of its heaps.
    EXPECT_EXIT(
        {
            MemoryManager& m = GetMemoryManager();
            m.FrameTick(true);
            m.DetachThread();
            if (m.IsActive() || m.GetAllocatorCount() != 0) std::_Exit(1);
            if (std::strcmp(m.GetAllocatorForLabel(MemoryLabel::Texture)->GetName(), "ALLOC_FALLBACK") != 0) {
                std::_Exit(2);
            }
            void* p = MORVA_MALLOC(MemoryLabel::TempAlloc, 64);
            if (!m.GetFallbackAllocator()->OwnsPointer(p)) std::_Exit(3);
            MORVA_FREE(MemoryLabel::Texture, p);
            MORVA_FREE(MemoryLabel::Texture, gfxBlock);  // its heap is gone: left alone
            m.AttachThread(0);                           // the built-in set is never made twice
            if (m.IsActive()) std::_Exit(4);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The parent never detached, so its graphics heap is intact and takes the block back.
    MORVA_FREE(MemoryLabel::Texture, gfxBlock);
}

}  // namespace

#if defined(MORVA_ADDRESS_SANITIZER)
namespace {

// Five 4-byte fields make 20 bytes. values[4] would land on count, still inside the object, so the
// test writes values[5], at byte 20, the first one past the end.
struct SanitizedRecord {
    int32_t values[4];
    int32_t count;
};

// The sanitizer build hands labelled blocks to the C library at their exact size: writing one
// element past an engine block, or past the end of an object made in one, is reported at the write,
// whatever heap the label would otherwise use.
TEST(SanitizedHeaps, AnOverflowInsideAnEngineBlockIsReportedWhereItHappens) {
    // Forked death tests: re-running the whole suite per statement would cost minutes here.
    GTEST_FLAG_SET(death_test_style, "fast");
    EnsureMainThreadAttached();
    // Stops here if pass-through is off: the blocks would then come from the engine's heaps, and
    // the deaths expected below depend on the C library's blocks.
    ASSERT_TRUE(GetMemoryManager().IsPassingThroughToSystem());
    // One label per kind of engine heap: the object heap, the thread stack, the new/delete heap and
    // the fallback heap behind static strings.
    for (MemoryLabel label :
         {MemoryLabel::BaseObject, MemoryLabel::TempAlloc, MemoryLabel::NewDelete, MemoryLabel::StaticString}) {
        // Adds the label's name to any failure in this round of the loop.
        SCOPED_TRACE(GetMemoryLabelName(label));
        // Bytes 0 to 23 are valid, so block[24] is the first one outside. volatile keeps the
        // compiler from dropping a store that nothing reads. The child process dies, so the loop
        // can go on to the next label.
        EXPECT_DEATH(
            {
                volatile char* block = static_cast<char*>(MORVA_MALLOC(label, 24));
                block[24] = 1;
            },
            "heap-buffer-overflow");
    }
    EXPECT_DEATH(
        {
            SanitizedRecord* record = MORVA_NEW(SanitizedRecord, MemoryLabel::BaseObject)();
            volatile int32_t* values = record->values;
            values[5] = 1;  // past count, the object's last field
        },
        "heap-buffer-overflow");
    // Freed engine blocks are seen too.
    EXPECT_DEATH(
        {
            volatile char* block = static_cast<char*>(MORVA_MALLOC(MemoryLabel::BaseObject, 64));
            MORVA_FREE(MemoryLabel::BaseObject, const_cast<char*>(block));
            block[0] = 1;
        },
        "heap-use-after-free");
    // A reallocated block keeps its exact new size.
    EXPECT_DEATH(
        {
            void* first = MORVA_MALLOC_ALIGNED(MemoryLabel::Default, 16, 64);
            volatile char* grown = static_cast<char*>(MORVA_REALLOC_ALIGNED(MemoryLabel::Default, first, 40, 64));
            grown[40] = 1;
        },
        "heap-buffer-overflow");
}

}  // namespace
#endif
