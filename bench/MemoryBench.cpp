// Engine heaps against malloc/free on three patterns: allocate/free pairs of 16-256 bytes, batches
// of 1000 allocations freed together, and 4 KiB pairs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Memory/StackAllocator.h"

namespace {

// Made by the first Attach and kept for later runs. DirectStack uses it unchecked, so a benchmark
// that takes an allocator type has to call Attach before its loop.
StackAllocator* g_Stack = nullptr;

// Both steps are guarded, so calling this at the start of each run repeats no setup.
void Attach() {
    if (!GetMemoryManager().IsActive()) GetMemoryManager().AttachThread(0);
    if (g_Stack == nullptr) g_Stack = new StackAllocator(65536, "ALLOC_TEMP_STRINGS");
}

// Varies the size without a random generator: i = 0 gives 16, i = 6 gives 238, and i = 7 wraps to
// 34. As 37 and 241 share no factor, 241 consecutive indices visit each size from 16 to 256 once.
inline size_t SmallSize(size_t i) { return 16 + (i * 37) % 241; }

// The allocator types share this static Alloc/Free shape and are passed as template arguments, so
// no virtual call adds to the timing.
struct Malloc {
    static void* Alloc(size_t n) { return std::malloc(n); }
    static void Free(void* p) { std::free(p); }
};
// The loop alone: what every pattern costs without an allocator.
struct NoAllocator {
    static char s_Block[4096];
    static void* Alloc(size_t) { return s_Block; }
    // Marks the pointer as used, so the compiler can't drop the otherwise empty loop.
    static void Free(void* p) { benchmark::DoNotOptimize(p); }
};
char NoAllocator::s_Block[4096];
template <MemoryLabel L>
struct Labeled {
    // The label is a template parameter, so a block is released under the label it was allocated
    // with.
    static void* Alloc(size_t n) { return MORVA_MALLOC(L, n); }
    static void Free(void* p) { MORVA_FREE(L, p); }
};
struct GlobalNew {
    static void* Alloc(size_t n) { return ::operator new(n); }
    static void Free(void* p) { ::operator delete(p); }
};
// The heap is built on the first call, which is the first allocation inside a timed loop, and is
// then shared by the DynamicHeap benchmarks.
DynamicHeapAllocator<LowLevelAllocator>& Fallback() {
    static DynamicHeapAllocator<LowLevelAllocator> heap(1 << 20, 0, true, "ALLOC_BENCH");
    return heap;
}
struct DynamicHeap {
    static void* Alloc(size_t n) { return Fallback().Allocate(n, 16); }
    static void Free(void* p) { Fallback().Deallocate(p); }
};

// A stack used directly, as the shader text parser does with its private one.
struct DirectStack {
    static void* Alloc(size_t n) { return g_Stack->Allocate(n, 16); }
    static void Free(void* p) { g_Stack->Deallocate(p); }
};

// At most one block is live at a time, while the size changes with each iteration.
template <class A>
void Pairs(benchmark::State& state) {
    Attach();
    size_t i = 0;
    for (auto _ : state) {
        void* p = A::Alloc(SmallSize(i++));
        benchmark::DoNotOptimize(p);
        A::Free(p);
    }
}

// Frees the oldest block first, the opposite of stack order. Temp and DirectStack are registered
// for the other patterns but not for this one.
template <class A>
void Batch(benchmark::State& state) {
    Attach();
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (size_t i = 0; i < 1000; ++i) blocks[i] = A::Alloc(SmallSize(i));
        benchmark::DoNotOptimize(blocks.data());
        for (size_t i = 0; i < 1000; ++i) A::Free(blocks[i]);
    }
    // One iteration counts as 1000 items, so the item rate is per allocate/free pair while the
    // reported time is per batch.
    state.SetItemsProcessed(state.iterations() * 1000);
}

template <class A>
void Page(benchmark::State& state) {
    Attach();
    for (auto _ : state) {
        void* p = A::Alloc(4096);
        benchmark::DoNotOptimize(p);
        A::Free(p);
    }
}

// Fixed 64-byte blocks: the pool against malloc of the same size, in batches of 1000.
void PoolBatch(benchmark::State& state) {
    Attach();
    // Constructed before the loop, so setting up the pool isn't timed.
    MemoryPool pool(true, "bench", 64, 65536);
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (size_t i = 0; i < 1000; ++i) blocks[i] = pool.Allocate();
        benchmark::DoNotOptimize(blocks.data());
        for (size_t i = 0; i < 1000; ++i) pool.Deallocate(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Keeps the block size, count and free order of PoolBatch so the two compare directly. It needs no
// Attach because it touches no engine heap.
void MallocFixedBatch(benchmark::State& state) {
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (size_t i = 0; i < 1000; ++i) blocks[i] = std::malloc(64);
        benchmark::DoNotOptimize(blocks.data());
        for (size_t i = 0; i < 1000; ++i) std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Scoped temporaries: the thread stack frees in reverse order.
template <class A>
void ScopedBatch(benchmark::State& state) {
    Attach();
    std::vector<void*> blocks(100);
    for (auto _ : state) {
        for (size_t i = 0; i < 100; ++i) blocks[i] = A::Alloc(SmallSize(i));
        benchmark::DoNotOptimize(blocks.data());
        // The test runs before the decrement, so i goes from 99 down to 0. A plain i >= 0 test
        // would never end with an unsigned index.
        for (size_t i = 100; i-- > 0;) A::Free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

using Default = Labeled<MemoryLabel::Default>;
using Temp = Labeled<MemoryLabel::TempAlloc>;

// The NoAllocator rows show the cost of the loop itself; read the other rows of the same pattern
// against them.
BENCHMARK(Pairs<NoAllocator>);
BENCHMARK(Pairs<Malloc>);
BENCHMARK(Pairs<Default>);
BENCHMARK(Pairs<GlobalNew>);
BENCHMARK(Pairs<DynamicHeap>);
BENCHMARK(Pairs<Temp>);
BENCHMARK(Pairs<DirectStack>);
BENCHMARK(Batch<Malloc>);
BENCHMARK(Batch<Default>);
BENCHMARK(Batch<GlobalNew>);
BENCHMARK(Batch<DynamicHeap>);
BENCHMARK(Page<Malloc>);
BENCHMARK(Page<Default>);
BENCHMARK(Page<GlobalNew>);
BENCHMARK(Page<DynamicHeap>);
BENCHMARK(Page<Temp>);
BENCHMARK(ScopedBatch<NoAllocator>);
BENCHMARK(ScopedBatch<Malloc>);
BENCHMARK(ScopedBatch<Temp>);
BENCHMARK(ScopedBatch<DirectStack>);
BENCHMARK(MallocFixedBatch);
BENCHMARK(PoolBatch);

}  // namespace
