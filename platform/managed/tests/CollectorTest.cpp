// What the collector keeps and frees: handles, statics, containers, delegate captures and
// coroutine frames survive collections (run these with MORVA_GC_STRESS set too); weak handles
// clear; finalizers run on the finalizer thread; the reachability walk finds what is reachable.
#include <gc/gc_allocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <coroutine>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/Intern.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Liveness.h"
#include "platform/managed/ObjectArena.h"
#include "platform/managed/ObjectBlock.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/WeakReference.h"
#include "platform/managed/tests/TestClasses.h"

using namespace managed;
using Tests::Node;

namespace {
// Builds a chain of nodes and leaves no pointer to it in this frame.
__attribute__((noinline)) Node* MakeChain(int n) {
    Node* head = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        Node* node = New<Node>(i);
        node->name = System::String::New("node " + std::to_string(i));
        node->next = head;
        head = node;
    }
    return head;
}

// Churns the heap so a collection (and, in stress mode, many) happen.
__attribute__((noinline)) void Churn(int n) {
    for (int i = 0; i < n; ++i) New<Node>(i);
    Collect();
}

int ChainLength(Node* head, bool checkNames) {
    int n = 0;
    for (Node* p = head; p; p = p->next, ++n) {
        if (p->value != n) return -1;
        if (checkNames && p->name->ToUTF8() != "node " + std::to_string(n)) return -1;
    }
    return n;
}

__attribute__((noinline)) uint32_t WeakToGarbage() { return NewWeakGCHandle(MakeChain(1)); }
}  // namespace

// Named fixtures (not file-local): test classes derive from them in unity batches too.
class Collector : public testing::Test {
  protected:
    void SetUp() override { Tests::RegisterTestClasses(); }
};

// The survival cases run in the stress mode even when the environment does not ask for it.
class StressedCollector : public Collector {
  protected:
    void SetUp() override {
        Collector::SetUp();
        saved_ = GetGCStressEvery();
        if (saved_ == 0 || saved_ > 5) SetGCStressEvery(5);
    }
    void TearDown() override { SetGCStressEvery(saved_); }
    uint32_t saved_ = 0;
};

TEST_F(StressedCollector, StrongHandleStaticRootAndContainersKeepObjectsAlive) {
    uint32_t strong = NewGCHandle(MakeChain(50));
    Tests::s_root = MakeChain(40);
    auto* list = New<List<Node*>>();
    Handle<List<Node*>> listHandle(list);
    for (int i = 0; i < 30; ++i) list->Add(MakeChain(3));
    Handle<Dictionary<System::String*, Node*>> map(New<Dictionary<System::String*, Node*>>());
    for (int i = 0; i < 30; ++i) map->Add(System::String::New("k" + std::to_string(i)), MakeChain(2));
    Handle<managed::Array<Node*>> array(managed::Array<Node*>::New(10));
    for (int i = 0; i < 10; ++i) (*array.Get())[i] = MakeChain(4);
    list = nullptr;
    managed::ZeroStackBelowCaller();
    Churn(2000);

    EXPECT_EQ(ChainLength(static_cast<Node*>(GetGCHandleTarget(strong)), true), 50);
    EXPECT_EQ(ChainLength(Tests::s_root.Get(), true), 40);
    ASSERT_EQ(listHandle->Count(), 30);
    for (Node* n : *listHandle.Get()) EXPECT_EQ(ChainLength(n, true), 3);
    int seen = 0;
    for (auto& e : *map.Get()) {
        EXPECT_EQ(e.key->ToUTF8(), "k" + std::to_string(seen++));
        EXPECT_EQ(ChainLength(e.value, true), 2);
    }
    EXPECT_EQ(seen, 30);
    for (Node* n : *array.Get()) EXPECT_EQ(ChainLength(n, true), 4);
    FreeGCHandle(strong);
    EXPECT_EQ(GetGCHandleTarget(strong), nullptr);
}

namespace {
// A block of named nodes, of which only the last is handed back.
__attribute__((noinline)) Node* LastOfABlock(size_t n) {
    ObjectBlock<Node> block(n);
    Node* previous = nullptr;
    for (size_t i = 0; i < n; ++i) {
        Node* node = block.Make(static_cast<int32_t>(i));
        node->name = System::String::New("node " + std::to_string(i));
        if (previous != nullptr) previous->next = node;
        previous = node;
    }
    return previous;
}
}  // namespace

TEST_F(StressedCollector, ObjectsOfOneBlockLiveWhileAnyOfThemIsReferenced) {
    // Only the block's last object is held (a pointer inside the block), by a handle: the others, and what they
    // hold, outlive collections too; each is a whole object of its class with an identity of its own.
    const size_t n = 600;
    Handle<Node> last(LastOfABlock(n));
    managed::ZeroStackBelowCaller();
    Churn(3000);
    Node* first = last.Get() - (n - 1);
    EXPECT_EQ(ChainLength(first, true), static_cast<int>(n));
    EXPECT_EQ(first->GetClass(), ClassOf<Node>());
    EXPECT_EQ(first->next, first + 1);
    EXPECT_NE(first->GetHashCode(), first[1].GetHashCode());
    ObjectBlock<Node> none(0);  // an empty block allocates nothing
}

namespace {
using NodeMap = Dictionary<System::String*, Node*>;
// Objects of an arena, of several classes and sizes (nodes, dictionaries on arena storage, arrays), listed in a
// list made there too, which alone is handed back: over 200 KB, so several blocks and pieces made alone.
__attribute__((noinline)) List<System::Object*>* AnArenasObjects(int n) {
    ObjectArena arena;
    auto* all = arena.Make<List<System::Object*>>();
    Class* nodeArray = ClassOf<managed::Array<Node*>>();
    Node* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        Node* node = arena.Make<Node>(i);
        node->name = System::String::New("node " + std::to_string(i));
        if (previous != nullptr) previous->next = node;
        previous = node;
        all->Add(node);
        if (i % 10 == 0) {
            auto* map = arena.Make<NodeMap>(3, arena.Take(NodeMap::StorageBytes(3)));
            map->Add(node->name, node);
            all->Add(map);
        }
        if (i % 500 == 0) {
            // 1,500 elements: a piece made on its own.
            auto* items = static_cast<managed::Array<Node*>*>(
                NewArrayOfClassAt(arena.Take(ArrayBytes(nodeArray, 1500)), nodeArray, 1500));
            items->Get()[1499] = node;
            all->Add(items);
        }
    }
    return all;
}
}  // namespace

TEST_F(StressedCollector, ObjectsOfAnArenaLiveWhileAnyOfThemIsReferenced) {
    const int n = 3000;
    Handle<List<System::Object*>> all(AnArenasObjects(n));
    managed::ZeroStackBelowCaller();
    Churn(3000);
    ASSERT_EQ(all->Count(), n + n / 10 + n / 500);
    std::vector<uintptr_t> places;
    int nodes = 0, maps = 0, arrays = 0;
    for (System::Object* o : *all.Get()) {
        places.push_back(reinterpret_cast<uintptr_t>(o));
        EXPECT_EQ(places.back() % 16, 0u);
        if (o->GetClass() == ClassOf<Node>()) {
            auto* node = static_cast<Node*>(o);
            EXPECT_EQ(node->value, nodes);
            EXPECT_EQ(node->name->ToUTF8(), "node " + std::to_string(nodes));
            ++nodes;
        } else if (o->GetClass() == ClassOf<NodeMap>()) {
            auto* map = static_cast<NodeMap*>(o);
            ASSERT_EQ(map->Count(), 1);
            const std::string key = "node " + std::to_string(maps * 10);
            EXPECT_EQ(map->get_Item(System::String::New(key))->value, maps * 10);
            // Grown past the arena's storage, it keeps its entries in their order.
            if (maps == 7) {
                for (int k = 0; k < 20; ++k) map->Add(System::String::New("more " + std::to_string(k)), nullptr);
                int at = 0;
                for (auto& e : *map) EXPECT_EQ(e.key->ToUTF8(), at++ == 0 ? key : "more " + std::to_string(at - 2));
                EXPECT_EQ(map->Count(), 21);
            }
            ++maps;
        } else {
            ASSERT_EQ(o->GetClass(), ClassOf<managed::Array<Node*>>());
            auto* items = static_cast<managed::Array<Node*>*>(o);
            ASSERT_EQ(items->Length(), 1500);
            EXPECT_EQ(items->Get()[0], nullptr);
            EXPECT_EQ(items->Get()[1499]->value, arrays * 500);
            ++arrays;
        }
    }
    EXPECT_EQ(nodes, n);
    EXPECT_EQ(maps, n / 10);
    EXPECT_EQ(arrays, n / 500);
    // Each a whole object of its own: no two share a place or an identity.
    std::sort(places.begin(), places.end());
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end());
    EXPECT_NE((*all.Get())[0]->GetHashCode(), (*all.Get())[1]->GetHashCode());
}

TEST_F(StressedCollector, DelegateCapturesAndCoroutineFramesSurvive) {
    Handle<Tests::Callback> callback(
        NewDelegate<Tests::Callback>([chain = MakeChain(20)](int32_t k) { return ChainLength(chain, true) + k; }));
    auto* d = New<Tests::Derived>();
    Handle<Tests::Derived> owner(d);
    Handle<System::Collections::IEnumerator> steps(d->Count(5));
    auto walker = [](Node* chain) -> Enumerator {
        System::String* label = System::String::New("frame local");
        for (Node* p = chain; p; p = p->next) co_yield p->name;
        co_yield label;
    };
    Handle<System::Collections::IEnumerator> walk(walker(MakeChain(6)));
    d = nullptr;
    managed::ZeroStackBelowCaller();
    Churn(2000);

    EXPECT_EQ(callback->Invoke(1), 21);
    int count = 0;
    while (steps->MoveNext()) {
        EXPECT_EQ(Unbox<int32_t>(steps->get_Current()), count++);
        Churn(50);
    }
    EXPECT_EQ(count, 5);
    std::vector<std::string> texts;
    while (walk->MoveNext()) {
        texts.push_back(ToUTF8(static_cast<System::String*>(walk->get_Current())));
        Churn(50);
    }
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[5], "node 5");
    EXPECT_EQ(texts[6], "frame local");
}

TEST_F(StressedCollector, GcAllocatorContainersKeepTheirElementsAlive) {
    std::vector<Node*, managed::GcAllocator<Node*>> nodes;
    for (int i = 0; i < 50; ++i) nodes.push_back(MakeChain(3));
    managed::ZeroStackBelowCaller();
    Churn(2000);
    for (Node* n : nodes) EXPECT_EQ(ChainLength(n, true), 3);
}

namespace {
// The weak handle to a node made, and dropped, on a thread of its own.
uint32_t WeakToGarbageOnAThread() {
    uint32_t handle = 0;
    std::thread([&handle] {
        ThreadAttachScope attach;
        handle = WeakToGarbage();
    }).join();
    return handle;
}

// Whether the weak handle's target is gone, asked on a thread of its own: while the target lives, its address reaches
// only that thread's stack and registers, which end with it, never this thread's, where the conservative stack scan
// would find a stale copy and keep the target (where such copies land depends on the compiler's layout of frames).
bool WeakTargetGone(uint32_t handle) {
    bool gone = false;
    std::thread([handle, &gone] {
        ThreadAttachScope attach;
        gone = GetGCHandleTarget(handle) == nullptr;
    }).join();
    return gone;
}
}  // namespace

namespace {
Enumerator ReadsItsBytes(Array<uint8_t>* bytes) {
    co_yield nullptr;
    co_yield Box(bytes->Length());
}

// A coroutine over a new array, stepped to its end or stopped after its first step. The weak handle follows the
// array; the strong one keeps the iterator, as a caller still holding it would.
__attribute__((noinline)) void StepACoroutineOverBytes(bool toTheEnd, uint32_t& weakBytes, uint32_t& iterator) {
    auto* bytes = Array<uint8_t>::New(2000);  // small: the collector may keep the newest large block itself
    weakBytes = NewWeakGCHandle(bytes);
    Iterator* it = ReadsItsBytes(bytes).Get();
    iterator = NewGCHandle(it);
    if (toTheEnd) {
        while (it->MoveNext()) {
        }
    } else {
        it->MoveNext();
        it->Dispose();
    }
}

// On a thread of its own, which ends, and whose stack is zeroed below its first frame before it does: the next
// thread may be given the same stack, and its frames' unwritten slots, which the collector scans, would otherwise
// still hold what the coroutine's steps left there.
std::pair<uint32_t, uint32_t> RunACoroutineOverBytes(bool toTheEnd) {
    uint32_t weakBytes = 0, iterator = 0;
    std::thread([&] {
        ThreadAttachScope attach;
        StepACoroutineOverBytes(toTheEnd, weakBytes, iterator);
        ZeroStackBelowCaller();
    }).join();
    return {weakBytes, iterator};
}
}  // namespace

// A coroutine's frame holds its parameters and what its locals last named: once it has ended, or was stopped, none
// of that stays reachable through the iterator, which a caller may hold for long after.
TEST_F(Collector, AnEndedOrStoppedCoroutineLetsGoOfItsFrame) {
    // This thread waits for the cases, and a collection stops it by a signal whose frame, with the registers it saves,
    // lies below its stack pointer over words earlier tests left there (and holds what the wide copies left in the
    // vector registers): the heap census found the case's bytes held from there, in about one suite run in thirty
    // under the sanitizers beside other runs, an earlier object's word naming the slot the bytes were later given.
    ZeroStackBelowCaller();
    ClearVectorRegisters();
    for (bool toTheEnd : {true, false}) {
        // Each case runs on a thread of its own, which ends with it, like the target's checks: this thread's stack
        // outlives the cases, and once the collecting thread did all the marking itself its conservative scan found
        // stale copies there that held the stopped case's bytes (where such copies land depends on the frames'
        // layout, not on what the coroutine keeps).
        std::thread([toTheEnd] {
            ThreadAttachScope attach;
            auto [weakBytes, iterator] = RunACoroutineOverBytes(toTheEnd);
            bool gone = WeakTargetGone(weakBytes);
            for (int i = 0; i < 5 && !gone; ++i) {
                Churn(100);
                gone = WeakTargetGone(weakBytes);
            }
            EXPECT_TRUE(gone) << toTheEnd;
            auto* it = static_cast<Iterator*>(GetGCHandleTarget(iterator));
            EXPECT_TRUE(it->IsFinished()) << toTheEnd;
            EXPECT_FALSE(it->MoveNext()) << toTheEnd;
            // The last value it yielded stays its Current.
            if (toTheEnd) {
                EXPECT_EQ(Unbox<int32_t>(it->get_Current()), 2000);
            } else {
                EXPECT_EQ(it->get_Current(), nullptr);
            }
            FreeGCHandle(weakBytes);
            FreeGCHandle(iterator);
        }).join();
    }
}

namespace {
// A word in this program's data, which the collector reads as a root: as a stale copy of a frame's address would be
// read, left on a stack or in a register's saved slot.
volatile uintptr_t s_staleWord = 0;

// Resumes the coroutine at once, having noted its frame's address.
struct NoteFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const noexcept {
        s_staleWord = reinterpret_cast<uintptr_t>(h.address());
        return false;
    }
    void await_resume() const noexcept {}
};

Enumerator NotesItsFrameAndReadsItsBytes(Array<uint8_t>* bytes) {
    co_await NoteFrame{};
    co_yield Box(bytes->Length());
}

__attribute__((noinline)) void StepToTheEndOverBytes(uint32_t& weakBytes) {
    auto* bytes = Array<uint8_t>::New(2000);
    weakBytes = NewWeakGCHandle(bytes);
    Iterator* it = NotesItsFrameAndReadsItsBytes(bytes).Get();
    while (it->MoveNext()) {
    }
}
}  // namespace

// A word still naming an ended coroutine's frame keeps the frame, which the collector frees only once nothing names
// it; what the frame named (its parameters, its locals) goes all the same.
TEST_F(Collector, AStaleWordNamingAnEndedCoroutinesFrameKeepsNothingItNamed) {
    uint32_t weakBytes = 0;
    std::thread([&weakBytes] {
        ThreadAttachScope attach;
        std::thread([&weakBytes] {
            ThreadAttachScope attach;
            StepToTheEndOverBytes(weakBytes);
            ZeroStackBelowCaller();
        }).join();
        ASSERT_NE(s_staleWord, 0u);
        bool gone = WeakTargetGone(weakBytes);
        for (int i = 0; i < 5 && !gone; ++i) {
            Churn(100);
            gone = WeakTargetGone(weakBytes);
        }
        EXPECT_TRUE(gone);
        FreeGCHandle(weakBytes);
    }).join();
    s_staleWord = 0;
}

TEST_F(Collector, WeakHandleClearsAfterCollection) {
    Node* kept = MakeChain(1);
    uint32_t weakKept = NewWeakGCHandle(kept);
    uint32_t weakGone = WeakToGarbageOnAThread();
    bool gone = WeakTargetGone(weakGone);
    for (int i = 0; i < 5 && !gone; ++i) {
        Churn(100);
        gone = WeakTargetGone(weakGone);
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(GetGCHandleTarget(weakGone), nullptr);
    EXPECT_EQ(GetGCHandleTarget(weakKept), kept);
    EXPECT_TRUE(IsWeakGCHandle(weakKept));
    FreeGCHandle(weakKept);
    FreeGCHandle(weakGone);
    EXPECT_EQ(kept->value, 0);
}

namespace {
// As a click's handling leaves the button it went to in its frames: 16 KB of stack, each word naming a chain that
// nothing else holds, then gone with the call.
__attribute__((noinline)) uint32_t LeaveWordsBelow() {
    volatile uintptr_t frame[2048];
    const auto word = reinterpret_cast<uintptr_t>(MakeChain(3));
    for (volatile uintptr_t& slot : frame) slot = word;
    return NewWeakGCHandle(reinterpret_cast<Node*>(frame[0]));
}
}  // namespace

// What an earlier call left below the caller's frame reads to the scan as references until it is zeroed; zeroed, the
// next collection takes what only those words named.
TEST_F(Collector, ZeroingTheStackBelowDropsWhatEarlierCallsLeftThere) {
    const uint32_t weak = LeaveWordsBelow();
    ZeroStackBelowCaller();
    Collect();
#if !defined(MORVA_ADDRESS_SANITIZER)
    // Under the address sanitizer a copy can lie beyond the zeroed stack, its frames being larger.
    EXPECT_EQ(GetGCHandleTarget(weak), nullptr);
#endif
    FreeGCHandle(weak);
}

namespace {
// As a collection's own sweep leaves a block's address in its frames just before it marks: the top of 16 KB of stack
// left clear (where the collection's first frames will lie, over words they write), the `gapWords` below it, then
// every word below naming a chain that nothing else holds, gone with the call.
__attribute__((noinline)) uint32_t LeaveWordsDeepBelow(size_t gapWords) {
    volatile uintptr_t frame[2048];
    const auto word = reinterpret_cast<uintptr_t>(MakeChain(3));
    for (size_t i = 0; i < 2048; ++i) frame[i] = i + gapWords < 2048 ? word : 0;
    return NewWeakGCHandle(reinterpret_cast<Node*>(frame[0]));
}
}  // namespace

// A collection called with such words below its caller's frame: the collector's marking frames (the context record it
// saves registers in, part of which the saving call does not write) would read them as roots; the stack below is
// cleared as marking starts, so the chain goes.
TEST_F(Collector, ACollectionsOwnFramesReadNothingLeftBelowThem) {
    for (size_t gapWords : {size_t(64), size_t(96), size_t(128)}) {
        const uint32_t weak = LeaveWordsDeepBelow(gapWords);
        Collect();
#if !defined(MORVA_ADDRESS_SANITIZER)
        EXPECT_EQ(GetGCHandleTarget(weak), nullptr) << gapWords << " words left clear";
#endif
        FreeGCHandle(weak);
    }
}

namespace {
// Made in a frame of its own, so no stale copy of the target's address stays in the test's frame
// for the conservative stack scan to find (unoptimised code spills call results there).
__attribute__((noinline)) void TargetGarbage(System::WeakReference* ref) { ref->set_Target(MakeChain(1)); }
}  // namespace

namespace {
constexpr int32_t kLiveTestArrays = 8;
constexpr int32_t kLiveTestBytes = 512 << 10;  // each
// Made in frames of their own, so no stale copy of the arrays' addresses stays in the test's frame; `strong` keeps
// them (when given), `weak` follows them.
__attribute__((noinline)) void MakeArrays(std::vector<uint32_t>* strong, std::vector<uint32_t>& weak) {
    for (int32_t i = 0; i < kLiveTestArrays; ++i) {
        Array<uint8_t>* bytes = Array<uint8_t>::New(kLiveTestBytes);
        if (strong != nullptr) strong->push_back(NewGCHandle(bytes));
        weak.push_back(NewWeakGCHandle(bytes));
    }
}
int Reachable(const std::vector<uint32_t>& weak) {
    int n = 0;
    for (uint32_t handle : weak) n += GetGCHandleTarget(handle) != nullptr ? 1 : 0;
    return n;
}
}  // namespace

// What lives, not what the heap holds: kept arrays count whole, garbage made since the last collection nothing (the
// stack scan is conservative, so a stale word may keep some: those count, as the collector keeps them), and the kept
// arrays once let go nothing more.
TEST_F(Collector, LiveBytesAreWhatACollectionLeftReachable) {
    const size_t before = CollectLiveBytes();
    std::vector<uint32_t> strong, kept, dropped;
    MakeArrays(&strong, kept);
    MakeArrays(nullptr, dropped);
    auto expectCounts = [&](size_t live, int arrays) {
        EXPECT_GE(live + kLiveTestBytes / 2, before + size_t(arrays) * kLiveTestBytes);
        EXPECT_LT(live, before + size_t(arrays) * kLiveTestBytes + kLiveTestBytes / 2);
    };
    const size_t held = CollectLiveBytes();
    EXPECT_EQ(Reachable(kept), kLiveTestArrays);
    EXPECT_LE(Reachable(dropped), kLiveTestArrays / 2);
    expectCounts(held, Reachable(kept) + Reachable(dropped));
    for (uint32_t handle : strong) FreeGCHandle(handle);
    managed::ZeroStackBelowCaller();
    const size_t after = CollectLiveBytes();
    EXPECT_LE(Reachable(kept), kLiveTestArrays / 2);
    expectCounts(after, Reachable(kept) + Reachable(dropped));
    for (uint32_t handle : kept) FreeGCHandle(handle);
    for (uint32_t handle : dropped) FreeGCHandle(handle);
}

namespace {
// Uncollectable memory keeps what it names reachable and is no allocation list.
struct KeptBlocks {
    explicit KeptBlocks(size_t count)
        : slots(static_cast<void**>(GC_MALLOC_UNCOLLECTABLE(count * sizeof(void*)))), capacity(count) {}
    ~KeptBlocks() { GC_FREE(slots); }
    void Keep(void* block) {
        ASSERT_LT(count, capacity);
        slots[count++] = block;
        bytes += GC_size(block);
    }
    void** slots;
    size_t capacity, count = 0, bytes = 0;
};
}  // namespace

// The main thread's small objects come from lists the runtime refills a block at a time, its pointer-free ones from
// stocks it fills so; the objects waiting there are free memory, though the collector sees them as reachable. Each
// step keeps a few objects of every listed size, so the lists of the larger sizes run dry and are refilled at some
// steps and not at others: the count grows by what the step keeps either way (a refill's rest of a block would read
// as up to 4 KB more). The stack is cleared before each count (a stale word naming a free object would keep the rest
// of its free list); another thread's allocations may still add a kilobyte or so once in the steps.
TEST_F(Collector, LiveBytesLeaveOutTheObjectsWaitingInTheMainThreadsLists) {
    constexpr size_t kSteps = 12, kPerSizeAndStep = 4, kListedSizes = 24, kNoise = 2048;
    for (bool pointerFree : {false, true}) {
        KeptBlocks kept(kSteps * kPerSizeAndStep * kListedSizes);
        managed::ZeroStackBelowCaller();
        size_t last = CollectLiveBytes();
        for (size_t step = 0; step < kSteps; ++step) {
            const size_t keptBefore = kept.bytes;
            for (size_t granules = 1; granules <= kListedSizes; ++granules)
                for (size_t i = 0; i < kPerSizeAndStep; ++i)
                    kept.Keep(AllocObjectMemory(granules * 16 - 1, pointerFree));
            managed::ZeroStackBelowCaller();
            const size_t now = CollectLiveBytes(), grown = kept.bytes - keptBefore;
            EXPECT_GE(now + kNoise, last + grown) << (pointerFree ? "pointer-free" : "scanned") << ", step " << step;
            EXPECT_LE(now, last + grown + kNoise) << (pointerFree ? "pointer-free" : "scanned") << ", step " << step;
            last = now;
        }
    }
}

// Another attached thread's small objects come from the collector's shared lists: the collector marks the objects
// waiting in its lists for a thread at each collection, and a block's rest of free objects there (up to 4 KB of each
// size and kind) would count as live while the thread lives. The worker makes and drops many objects of every listed
// size of both kinds, then waits attached while the main thread counts.
TEST_F(Collector, LiveBytesLeaveOutWhatAnotherThreadAllocatedAndDropped) {
    constexpr size_t kPerSize = 600, kListedSizes = 24, kNoise = 8192;
    managed::ZeroStackBelowCaller();
    const size_t before = CollectLiveBytes();
    std::mutex mutex;
    std::condition_variable changed;
    bool made = false, counted = false;
    std::thread worker([&] {
        ThreadAttachScope attach;
        for (bool pointerFree : {false, true})
            for (size_t granules = 1; granules <= kListedSizes; ++granules)
                for (size_t i = 0; i < kPerSize; ++i) AllocObjectMemory(granules * 16 - 1, pointerFree);
        managed::ZeroStackBelowCaller();
        std::unique_lock<std::mutex> lock(mutex);
        made = true;
        changed.notify_all();
        changed.wait(lock, [&] { return counted; });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return made; });
    }
    managed::ZeroStackBelowCaller();
    const size_t during = CollectLiveBytes();
    {
        std::lock_guard<std::mutex> lock(mutex);
        counted = true;
        changed.notify_all();
    }
    worker.join();
    EXPECT_LE(during, before + kNoise) << "the worker's dropped objects counted as live";
}

// A container's storage on the collector's heap comes from the runtime's lists, not the collector's own lists for the
// thread: those hold up to a block of free objects of each size, which the collector marks at each collection (a block
// address the marking read there kept that block's first object, and all it named). Containers of every small size
// are filled and dropped; the live count does not grow by the lists' rest.
TEST_F(Collector, ContainerStorageLeavesNoFreeObjectsCountedLive) {
    constexpr size_t kRounds = 40, kNoise = 4096;
    managed::ZeroStackBelowCaller();
    const size_t before = CollectLiveBytes();
    [&]() __attribute__((noinline)) {
        for (size_t round = 0; round < kRounds; ++round)
            for (size_t n = 1; n < 48; ++n) {
                std::vector<System::Object*, managed::GcAllocator<System::Object*>> values;
                values.reserve(n);
                for (size_t i = 0; i < n; ++i) values.push_back(nullptr);
            }
    }
    ();
    managed::ZeroStackBelowCaller();
    EXPECT_LE(CollectLiveBytes(), before + kNoise);
}

// A stock of pointer-free objects waits in memory the collector reads but whose objects it never scans: each one
// stays allocated through any number of collections, and none is handed out twice. Objects of every listed size are
// made between collections (the stocks run dry and are filled again), each filled with a pattern of its own and
// kept; after the last collection every object holds its pattern and no two share an address.
TEST_F(Collector, PointerFreeObjectsFromTheStocksAreNeverHandedOutTwice) {
    constexpr size_t kRounds = 6, kPerSize = 300, kListedSizes = 24;
    KeptBlocks kept(kRounds * kPerSize * kListedSizes);
    std::vector<std::pair<unsigned char*, size_t>> made;
    for (size_t round = 0; round < kRounds; ++round) {
        for (size_t granules = 1; granules <= kListedSizes; ++granules) {
            for (size_t i = 0; i < kPerSize; ++i) {
                const size_t bytes = granules * 16 - 1;
                auto* p = static_cast<unsigned char*>(AllocObjectMemory(bytes, true));
                ASSERT_NE(p, nullptr);
                for (size_t b = 0; b < bytes; ++b) ASSERT_EQ(p[b], 0) << "a pointer-free object comes cleared";
                std::memset(p, int((made.size() * 7 + 1) & 0xFF), bytes);
                kept.Keep(p);
                made.push_back({p, bytes});
            }
        }
        GC_gcollect();
    }
    for (size_t n = 0; n < made.size(); ++n) {
        const unsigned char want = static_cast<unsigned char>((n * 7 + 1) & 0xFF);
        for (size_t b = 0; b < made[n].second; ++b) ASSERT_EQ(made[n].first[b], want) << "object " << n;
    }
    std::vector<unsigned char*> addresses;
    for (const auto& m : made) addresses.push_back(m.first);
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end()) << "an object handed out twice";
}

// A peak of handles grows the handle table by pages of the collector's own memory; once the peak's handles are
// freed the table gives those pages back (but one), so the next peak makes them anew, and the handles made before
// and after it still name their objects, for strong and weak handles alike. A first peak comes before the
// measures: the collector's own table of weak links grows for it and keeps its size.
TEST_F(Collector, AHandleTableGivesBackThePagesOfAPeakOnceItsHandlesAreFreed) {
    constexpr size_t kPage = 1024 * sizeof(void*);  // the slots of 1,024 handles
    // 56 KB of handles' slots, a page of them the table keeps: the peak's rise is checked for 40 KB of the 54 or so
    // given back, since the live bytes the collection counts around it move by about a kilobyte from run to run (the
    // other tests' objects that a stale stack word or a thread's free list still held at the base's collection).
    constexpr int32_t kPeak = 7 * 1024;
    for (bool weak : {false, true}) {
        auto make = [weak](System::Object* o) { return weak ? NewWeakGCHandle(o) : NewGCHandle(o); };
        Node* target = MakeChain(1);
        const uint32_t before = make(target);
        std::vector<uint32_t> peak;
        auto rise = [&] {
            for (int32_t i = 0; i < kPeak; ++i) peak.push_back(make(target));
        };
        auto fall = [&] {
            for (uint32_t handle : peak) FreeGCHandle(handle);
            peak.clear();
        };
        rise();
        fall();
        const size_t base = CollectLiveBytes();
        rise();
        const size_t high = CollectLiveBytes();
        EXPECT_GE(high, base + 5 * kPage) << (weak ? "weak" : "strong");
        fall();
        const size_t after = CollectLiveBytes();
        EXPECT_LE(after, base + 2 * kPage) << (weak ? "weak" : "strong");
        const uint32_t later = make(target);
        EXPECT_EQ(GetGCHandleTarget(before), target);
        EXPECT_EQ(GetGCHandleTarget(later), target);
        EXPECT_EQ(IsWeakGCHandle(later), weak);
        FreeGCHandle(before);
        FreeGCHandle(later);
    }
}

// A peak's survivors scattered over its pages keep every page below the highest of them, which the table gives back
// only from its top; a trim gives back each page whose handles are all freed, wherever it lies. The survivors still
// name their objects, and the handles made afterwards fill the lowest free slots first, making the pages given back
// again: every one names its object and no two are the same, for strong and weak handles alike.
TEST_F(Collector, ATrimGivesBackTheEmptyPagesBetweenAPeaksSurvivors) {
    constexpr uint32_t kPages = 40, kEvery = 8;  // a survivor in every eighth page of the peak's
    constexpr size_t kPageBytes = kGCHandlePageSlots * sizeof(void*);
    for (bool weak : {false, true}) {
        auto make = [weak](System::Object* o) { return weak ? NewWeakGCHandle(o) : NewGCHandle(o); };
        Node* target = MakeChain(1);
        Node* later = MakeChain(1);
        std::vector<uint32_t> peak, kept;
        auto rise = [&] {
            for (uint32_t i = 0; i < kPages * kGCHandlePageSlots; ++i) peak.push_back(make(target));
        };
        rise();  // the collector's own tables grow for the first peak and keep their size
        for (uint32_t handle : peak) FreeGCHandle(handle);
        peak.clear();
        TrimGCHandleTables();
        rise();
        const uint32_t highest = *std::max_element(peak.begin(), peak.end());
        for (size_t i = 0; i < peak.size(); ++i) {
            if (i % (kEvery * kGCHandlePageSlots) == 0)
                kept.push_back(peak[i]);
            else
                FreeGCHandle(peak[i]);
        }
        const size_t untrimmed = CollectLiveBytes();
        const size_t released = TrimGCHandleTables();
        const size_t trimmed = CollectLiveBytes();
        // Of the 33 pages up to the highest survivor, 5 hold one and one more is kept above it by the table; the
        // trim gives back the 27 others and any empty page another test's handles left.
        EXPECT_GE(released, 27u) << (weak ? "weak" : "strong");
        EXPECT_GE(untrimmed, trimmed + 26 * kPageBytes) << (weak ? "weak" : "strong");
        for (uint32_t handle : kept) EXPECT_EQ(GetGCHandleTarget(handle), target);
        std::vector<uint32_t> made;
        for (uint32_t i = 0; i < kPages * kGCHandlePageSlots; ++i) made.push_back(make(later));
        for (uint32_t handle : made) {
            ASSERT_EQ(GetGCHandleTarget(handle), later);
            EXPECT_EQ(IsWeakGCHandle(handle), weak);
        }
        std::vector<uint32_t> all = made;
        all.insert(all.end(), kept.begin(), kept.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a handle handed out twice";
        // The pages given back are made again before the table grows: the new handles take the slots the peak left
        // (a handle's number is twice its slot's, and the survivors hold five of them).
        EXPECT_LE(*std::max_element(made.begin(), made.end()), highest + 2 * kPages) << (weak ? "weak" : "strong");
        for (uint32_t handle : kept) EXPECT_EQ(GetGCHandleTarget(handle), target);
        for (uint32_t handle : all) FreeGCHandle(handle);
        TrimGCHandleTables();
    }
}

// Interned strings live for the process, and one first interned during a peak of handles does not keep the peak's
// pages: once the peak's handles are freed the table gives them back as if nothing had been interned, and each
// interned string is still the one string of its text after collections.
TEST_F(Collector, AStringInternedDuringAPeakOfHandlesKeepsNoneOfItsPages) {
    constexpr size_t kPage = 1024 * sizeof(void*);  // the slots of 1,024 handles
    constexpr int32_t kPeak = 6 * 1024;
    static int32_t s_run = 0;  // texts no earlier run of the suite interned
    Node* target = MakeChain(1);
    std::vector<uint32_t> peak;
    auto rise = [&] {
        for (int32_t i = 0; i < kPeak; ++i) peak.push_back(NewGCHandle(target));
    };
    auto fall = [&] {
        for (uint32_t handle : peak) FreeGCHandle(handle);
        peak.clear();
    };
    rise();
    fall();
    const size_t base = CollectLiveBytes();
    rise();
    std::vector<std::string> texts;
    std::vector<System::String*> interned;
    for (int32_t i = 0; i < 3; ++i) {
        texts.push_back("interned during the peak " + std::to_string(++s_run));
        interned.push_back(System::String::Intern(texts.back()));
    }
    fall();
    const size_t after = CollectLiveBytes();
    // The strings themselves and at most a block of the interned table's own.
    EXPECT_LE(after, base + 2 * kPage);
    Collect();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(System::String::Intern(texts[i]), interned[i]);
        EXPECT_EQ(FindInterned(texts[i]), interned[i]);
        EXPECT_EQ(interned[i]->ToUTF8(), texts[i]);
    }
}

TEST_F(Collector, WeakReferenceFollowsItsTargetUntilCollected) {
    Node* kept = MakeChain(1);
    auto* strongRef = New<System::WeakReference>(kept);
    Handle<System::WeakReference> holder(strongRef);
    Handle<System::WeakReference> gone(New<System::WeakReference>());
    TargetGarbage(gone.Get());
    strongRef = nullptr;
    managed::ZeroStackBelowCaller();
    for (int i = 0; i < 5 && gone->get_IsAlive(); ++i) Churn(100);
#if !defined(MORVA_ADDRESS_SANITIZER)
    // Under the address sanitizer's larger frames a stale copy can lie beyond the scrubbed stack.
    EXPECT_FALSE(gone->get_IsAlive());
#endif
    EXPECT_EQ(holder->get_Target(), kept);
    System::Exception* ex = nullptr;
    System::Object* alive = nullptr;
    ASSERT_TRUE(GetMemberByName(holder.Get(), "IsAlive", &alive, &ex));
    EXPECT_TRUE(Unbox<bool>(alive));
}

TEST_F(Collector, ResetStaticsClearsOnlyThatImage) {
    static StaticRoot<Node> gameRoot{StaticImage::Game};
    Tests::s_root = MakeChain(1);
    gameRoot = MakeChain(1);
    ResetStatics(StaticImage::Game);
    EXPECT_EQ(gameRoot.Get(), nullptr);
    EXPECT_NE(Tests::s_root.Get(), nullptr);
}

namespace {
__attribute__((noinline)) void MakeFinalizable(int n) {
    for (int i = 0; i < n; ++i) New<Tests::Finalizable>();
}
}  // namespace

TEST_F(Collector, FinalizersRunOnTheFinalizerThreadAndHandReleasesToTheMainThread) {
    Tests::Finalizable::finalized = 0;
    Tests::Finalizable::finalizedOnFinalizerThread = 0;
    Tests::Finalizable::released = 0;
    RunMainThreadQueue();
    MakeFinalizable(100);
    managed::ZeroStackBelowCaller();
    for (int i = 0; i < 10 && Tests::Finalizable::finalized < 50; ++i) RunPendingFinalizers();
    RunPendingFinalizers();  // nothing allocates from here on, so no pass starts behind our back
    int finalized = Tests::Finalizable::finalized;
    EXPECT_GE(finalized, 50);
    EXPECT_EQ(Tests::Finalizable::finalizedOnFinalizerThread.load(), finalized);
    EXPECT_EQ(Tests::Finalizable::released.load(), 0) << "released before the main thread ran its queue";
    EXPECT_EQ(RunMainThreadQueue(), finalized);
    EXPECT_EQ(Tests::Finalizable::released.load(), finalized);
}

TEST_F(Collector, AttachedThreadAllocatesAndSharesThroughAHandle) {
    uint32_t handle = 0;
    std::thread worker([&] {
        ThreadAttachScope attach;
        EXPECT_TRUE(IsThreadAttached());
        EXPECT_FALSE(IsMainThread());
        Node* chain = MakeChain(30);
        Churn(500);
        handle = NewGCHandle(chain);
    });
    worker.join();
    EXPECT_TRUE(IsMainThread());
    Churn(500);
    EXPECT_EQ(ChainLength(static_cast<Node*>(GetGCHandleTarget(handle)), true), 30);
    FreeGCHandle(handle);
}

// The work counters suites compare across input sizes: each thread's own allocations, both allocation paths (a
// small object from the thread's lists, a large pointer-free array), with the bytes asked for.
TEST_F(Collector, AllocationCountersCountTheCallingThreadsAllocationsAndTheirBytes) {
    const uint64_t count = GetAllocationCount(), bytes = GetAllocatedBytes();
    for (int i = 0; i < 100; ++i) New<Node>(i);
    EXPECT_EQ(GetAllocationCount(), count + 100);
    EXPECT_GE(GetAllocatedBytes(), bytes + 100 * sizeof(Node));
    const uint64_t bytesBefore = GetAllocatedBytes();
    Array<uint8_t>::New(1 << 20);
    EXPECT_EQ(GetAllocationCount(), count + 101);
    EXPECT_GE(GetAllocatedBytes(), bytesBefore + (1 << 20));
    EXPECT_LT(GetAllocatedBytes(), bytesBefore + (1 << 20) + 4096);
    const uint64_t beforeOther = GetAllocatedBytes();
    std::thread worker([] {
        ThreadAttachScope attach;
        Array<uint8_t>::New(1 << 20);
        EXPECT_GE(GetAllocatedBytes(), uint64_t(1) << 20);
    });
    worker.join();
    EXPECT_EQ(GetAllocatedBytes(), beforeOther);
    EXPECT_EQ(GetAllocationCount(), count + 101);
}

TEST_F(Collector, ThreadsAllocateAndTradeHandlesConcurrently) {
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&bad, t] {
            ThreadAttachScope attach;
            std::vector<uint32_t> handles;
            for (int i = 0; i < 300; ++i) {
                handles.push_back(i % 3 ? NewGCHandle(MakeChain(3)) : NewWeakGCHandle(MakeChain(1)));
                if (i % 7 == 0) Collect();
                if (i % 5 == 0 && !handles.empty()) {
                    FreeGCHandle(handles.front());
                    handles.erase(handles.begin());
                }
            }
            for (uint32_t h : handles) {
                if (!IsWeakGCHandle(h) && ChainLength(static_cast<Node*>(GetGCHandleTarget(h)), true) != 3) ++bad;
                FreeGCHandle(h);
            }
            (void)t;
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST_F(Collector, LivenessWalkReportsReachableObjectsOfTheClass) {
    Node* chain = MakeChain(25);
    auto* d = New<Tests::Derived>();
    d->ref = chain;
    Tests::s_root = MakeChain(5);
    struct Seen {
        std::vector<System::Object*> objects;
        int batches = 0;
    } seen;
    auto record = [](System::Object** objects, int count, void* user) {
        auto* s = static_cast<Seen*>(user);
        s->objects.insert(s->objects.end(), objects, objects + count);
        ++s->batches;
    };
    LivenessState* state = BeginLiveness(ClassOf<Node>(), 8, record, &seen);
    LivenessFromRoot(d, state);
    EndLiveness(state);
    EXPECT_EQ(seen.objects.size(), 25u);
    EXPECT_GE(seen.batches, 4);
    for (System::Object* o : seen.objects) EXPECT_EQ(o->GetClass(), ClassOf<Node>());

    Seen fromStatics;
    state = BeginLiveness(ClassOf<Node>(), 100, record, &fromStatics);
    LivenessFromStatics(state);
    EndLiveness(state);
    bool found = false;
    for (System::Object* o : fromStatics.objects) found |= (o == Tests::s_root.Get());
    EXPECT_TRUE(found);
    EXPECT_GE(fromStatics.objects.size(), 5u);
}

// Nodes scattered over tens of megabytes of arrays, half of them reachable: the walk reports exactly
// the reachable ones, whichever part of the heap they or their holders lie in and however many
// parts it has been through.
TEST_F(Collector, LivenessWalkReportsExactlyWhatIsReachableAcrossTheHeap) {
    constexpr int kArrays = 40;
    constexpr int32_t kSlots = 131200;  // just over a megabyte of references each
    constexpr int kNodes = 4000;
    auto* reachable = Array<Array<Node*>*>::New(kArrays / 2);
    auto* unreachable = Array<Array<Node*>*>::New(kArrays / 2);
    Handle<Array<Array<Node*>*>> keepUnreachable(unreachable);
    for (int i = 0; i < kArrays; ++i) (*(i % 2 ? unreachable : reachable))[i / 2] = Array<Node*>::New(kSlots);
    std::vector<System::Object*, gc_allocator<System::Object*>> expected;
    for (int n = 0; n < kNodes; ++n) {
        Node* node = New<Node>(n);
        const int array = n % kArrays;
        // Far into the array, so the reference lies megabytes from the array's start.
        (*(*(array % 2 ? unreachable : reachable))[array / 2])[(n * 7919) % kSlots] = node;
        if (array % 2 == 0) expected.push_back(node);
    }
    std::vector<System::Object*, gc_allocator<System::Object*>> seen;
    auto record = [](System::Object** objects, int count, void* user) {
        auto* s = static_cast<std::vector<System::Object*, gc_allocator<System::Object*>>*>(user);
        s->insert(s->end(), objects, objects + count);
    };
    LivenessState* state = BeginLiveness(ClassOf<Node>(), 64, record, &seen);
    LivenessFromRoot(reachable, state);
    LivenessFromRoot(reachable, state);  // a second walk from the same root reports nothing again
    EndLiveness(state);
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_TRUE(seen == expected);
}

// Whoever drives the walk traces what each walk reached before it starts the next one, so a walk
// reports everything before it returns, however large the batch.
TEST_F(Collector, EachLivenessWalkReportsBeforeItReturns) {
    Node* chain = MakeChain(5);
    Tests::s_root = MakeChain(3);
    std::vector<System::Object*> seen;
    auto record = [](System::Object** objects, int count, void* user) {
        auto* s = static_cast<std::vector<System::Object*>*>(user);
        s->insert(s->end(), objects, objects + count);
    };
    LivenessState* state = BeginLiveness(ClassOf<Node>(), 1000, record, &seen);
    LivenessFromRoot(chain, state);
    EXPECT_EQ(seen.size(), 5u) << "from a root";
    seen.clear();
    LivenessFromStatics(state);
    EXPECT_NE(std::find(seen.begin(), seen.end(), Tests::s_root.Get()), seen.end()) << "from the statics";
    seen.clear();
    EndLiveness(state);
    EXPECT_TRUE(seen.empty()) << "nothing was left for the end";
}
