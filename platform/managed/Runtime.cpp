#include "platform/managed/Runtime.h"

#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>
#include <pthread.h>
#if defined(MORVA_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#endif

#include <string.h>  // explicit_bzero

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/HeapCensus.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"
#include "platform/managed/ObjectBlock.h"
#include "platform/managed/String.h"

namespace managed {
namespace detail {
thread_local constinit Class* t_constructingClass = nullptr;
}

void CreateStandardImages();
void RegisterCoreClasses();
void RegisterClassLibrary();

namespace {
std::atomic<bool> g_initialized{false};
std::mutex g_initMutex;
std::atomic<uint32_t> g_stressEvery{0};
thread_local uint32_t t_stressCounter = 0;
thread_local uint64_t t_allocations = 0;  // per thread: a shared counter would cost every allocation a locked add
thread_local uint64_t t_allocatedBytes = 0;
pthread_t g_mainThread;
const char* g_domainName = "Morva Root Domain";
std::atomic<LogHandler> g_logHandler{nullptr};

// The finalizer thread: the collector only queues finalizers (finalize on demand) and tells us;
// the thread runs them. Tests wait for a pass with RunPendingFinalizers.
thread_local bool t_isFinalizerThread = false;
// Never destroyed: the finalizer thread still waits on them while the process exits.
struct FinalizerSync {
    std::mutex mutex;
    std::condition_variable wake, done;
    uint64_t requested = 0, completed = 0;
    bool started = false;
};
FinalizerSync& Fin() {
    static FinalizerSync* f = new FinalizerSync;
    return *f;
}

void FinalizerNotifier() {
    FinalizerSync& f = Fin();
    std::lock_guard<std::mutex> lock(f.mutex);
    ++f.requested;
    f.wake.notify_one();
}

// The finalizer thread's wait for a request, run outside the collector's view (GC_do_blocking): a waiting thread
// touches no managed memory, so a collection need not stop it. Stopping it took a signal and the thread's answer,
// which waited for a core to run the thread on (0.4 ms a collection while other programs held the cores). The wait
// leaves the pass's target, the requests made by then.
struct FinalizerWait {
    FinalizerSync* sync;
    uint64_t target;
};
void* WaitForFinalizerRequest(void* data) {
    auto* wait = static_cast<FinalizerWait*>(data);
    FinalizerSync& f = *wait->sync;
    std::unique_lock<std::mutex> lock(f.mutex);
    f.wake.wait(lock, [&f] { return f.requested != f.completed; });
    wait->target = f.requested;
    return nullptr;
}

void FinalizerThreadMain() {
    pthread_setname_np(pthread_self(), "GC Finalizer");
    t_isFinalizerThread = true;
    AttachThread();
    FinalizerSync& f = Fin();
    for (;;) {
        FinalizerWait wait{&f, 0};
        GC_do_blocking(&WaitForFinalizerRequest, &wait);
        while (GC_should_invoke_finalizers()) GC_invoke_finalizers();
        std::lock_guard<std::mutex> lock(f.mutex);
        f.completed = wait.target;
        f.done.notify_all();
    }
}

struct MainQueue {
    std::mutex mutex;
    std::vector<std::pair<void (*)(void*), void*>> items;
};
MainQueue& GetMainQueue() {
    static MainQueue* q = new MainQueue;
    return *q;
}

void DefaultLog(LogLevel level, const char* text) {
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "[managed %s] %s\n", tag, text);
}

void FinalizerTrampoline(void* obj, void* fn) { reinterpret_cast<void (*)(void*)>(fn)(obj); }

// The collector reads its own frames as roots, and the registers it saves for that lie in a context record whose
// floating-point area the saving call does not write: what the collection's sweep had just left on the stack there (the
// address of a block it swept, which is that block's first object) read as a root, and kept that object and all it
// named through every collection after (a closed screen's 0.1 MB at the home page's later visits). As marking starts
// (the world stopped, on the collecting thread, in the frame that goes on to mark), the stack below is cleared, so the
// marking's frames read only what they write. A few kilobytes reach past those frames on any thread's stack.
[[gnu::noinline]] void ClearStackForMarking() {
    char below[8 * 1024];
    std::memset(below, 0, sizeof(below));
    asm volatile("" : : "r"(below) : "memory");
}
void GC_CALLBACK ClearStackAsMarkingStarts(GC_EventType event) {
    if (event == GC_EVENT_MARK_START) ClearStackForMarking();
}

// The main thread's small scanned objects come from lists of cleared objects the collector hands over a
// block at a time (GC_malloc_many), one list per size in granules: taking one is a load and a store where
// the collector's own allocation call cost about fifty instructions. The heads live in uncollectable
// memory, so the collector sees the objects waiting in them as reachable and never hands them out twice.
// Only the thread that started the runtime has lists: a thread's lists would outlive it, up to a block of
// objects each. The lists reach every size the collector's own per-thread lists serve (under 25 granules): the
// collector marks the objects waiting in those at each collection and keeps a pointer-free one's old bytes, so free
// memory there counted as live (a freed screen's bytes read as the screen) and no count could leave it out.
constexpr std::size_t kGranuleBytes = 16;
constexpr std::size_t kListedGranules = 24;  // objects up to 383 bytes
thread_local void** t_smallLists = nullptr;

// The collector keeps one byte after every object (pointers just past its end); its lists are by that size.
constexpr std::size_t ListedGranules(std::size_t bytes) { return (bytes + kGranuleBytes) / kGranuleBytes; }

// The head of a list that holds one.
[[gnu::always_inline]] inline void* PopListed(void** lists, std::size_t granules) {
    void* p = lists[granules];
    lists[granules] = GC_NEXT(p);
    GC_NEXT(p) = nullptr;
    return p;
}

// The main thread's small pointer-free objects (texts, arrays of values) come from stocks the runtime fills a block
// at a time, one per size in granules, as the scanned ones come from its lists: the collector's own lists for the
// thread would hold up to a block of free objects of each size that it marks like live ones, and no count could leave
// them out. A pointer-free object is never scanned, so a list linked through such objects would keep only its head:
// the stock is an array of the objects in uncollectable memory, filled while the collector may not collect.
constexpr std::size_t kStockedObjects = 4096 / kGranuleBytes;  // a block of the smallest size
struct PointerFreeStocks {
    void* objects[kListedGranules + 1][kStockedObjects];
    uint32_t count[kListedGranules + 1];
};
thread_local PointerFreeStocks* t_pointerFreeStocks = nullptr;

void* TakeSmallPointerFree(PointerFreeStocks* stocks, std::size_t bytes) {
    const std::size_t granules = ListedGranules(bytes);
    uint32_t& count = stocks->count[granules];
    if (count == 0) {
        void** slots = stocks->objects[granules];
        GC_disable();
        void* list = nullptr;
        GC_generic_malloc_many(granules * kGranuleBytes, GC_I_PTRFREE, &list);  // the objects' whole size here
        uint32_t n = 0;
        for (void* p = list; p != nullptr; ++n) {
            void* next = GC_NEXT(p);
            if (n < kStockedObjects) {
                slots[n] = p;
            } else {
                GC_FREE(p);  // more than a block's worth: none is expected
            }
            p = next;
        }
        n = std::min<uint32_t>(n, kStockedObjects);
        std::reverse(slots, slots + n);  // handed out from the end: in the order of their addresses
        count = n;
        GC_enable();
        if (count == 0) return nullptr;
    }
    // The slot is cleared: a slot left naming an object handed out would keep it, and all it names, once dead.
    void* p = stocks->objects[granules][--count];
    stocks->objects[granules][count] = nullptr;
    return p;
}

void* TakeSmall(void** lists, std::size_t bytes) {
    const std::size_t granules = ListedGranules(bytes);
    if (lists[granules] == nullptr) {
        lists[granules] = GC_malloc_many(granules * kGranuleBytes - 1);
        if (lists[granules] == nullptr) return nullptr;
    }
    return PopListed(lists, granules);
}
}  // namespace

struct ThreadRecord {
    pthread_t thread;
    bool registeredByUs = false;
};
namespace {
thread_local ThreadRecord t_record;
}

bool Initialize(const RuntimeOptions& options) {
    if (g_initialized.load(std::memory_order_acquire)) return true;
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (g_initialized.load(std::memory_order_relaxed)) return true;
    GC_set_finalize_on_demand(1);
    GC_set_finalizer_notifier(&FinalizerNotifier);
    // The collecting thread marks alone. The collector would start a helper marker per core and share the mark stack
    // with them; on heaps of the game's size (a few MB live) waking the helpers, handing out the work and waiting for
    // the last of them to come back cost more than the marking whenever other programs held the cores: a collection
    // started inside a JSON parse kept the calling thread 1.7-15 ms in its marking, where marking alone takes it
    // 0.5-1.3 ms. GC_MARKERS in the environment still sets the number.
    GC_set_markers_count(1);
    GC_INIT();
    GC_set_on_collection_event(&ClearStackAsMarkingStarts);
    GC_allow_register_threads();
    // Start with room for a scene's worth of objects so start-up does not collect every few allocations.
    GC_expand_hp(32u << 20);
    g_mainThread = pthread_self();
    t_record.thread = g_mainThread;
    if (GC_stack_base sb; GC_get_stack_base(&sb) == GC_SUCCESS) NoteAttachedThreadStack(sb.mem_base);
    t_smallLists = static_cast<void**>(GC_MALLOC_UNCOLLECTABLE(sizeof(void*) * (kListedGranules + 1)));
    t_pointerFreeStocks = static_cast<PointerFreeStocks*>(GC_MALLOC_UNCOLLECTABLE(sizeof(PointerFreeStocks)));
    if (options.domainName) g_domainName = options.domainName;
    uint32_t every = options.gcStressEvery;
    if (every == 0) {
        if (const char* env = std::getenv("MORVA_GC_STRESS"))
            every = static_cast<uint32_t>(std::strtoul(env, nullptr, 10));
    }
    g_stressEvery = every;
    CreateStandardImages();
    RegisterCoreClasses();
    RegisterClassLibrary();
    {
        FinalizerSync& f = Fin();
        std::lock_guard<std::mutex> finLock(f.mutex);
        if (!f.started) {
            f.started = true;
            std::thread(FinalizerThreadMain).detach();
        }
    }
    g_initialized.store(true, std::memory_order_release);
    return true;
}

bool IsInitialized() { return g_initialized.load(std::memory_order_acquire); }
const char* GetDomainName() { return g_domainName; }

namespace {
// Everything but a small scanned object whose list holds one: a refill, large and pointer-free objects, threads
// without lists.
[[gnu::noinline]] void* AllocObjectMemorySlow(std::size_t bytes, bool pointerFree) {
    ++t_allocations;
    t_allocatedBytes += bytes;
    void** lists = t_smallLists;
    PointerFreeStocks* stocks = t_pointerFreeStocks;
    const bool listed = bytes < kListedGranules * kGranuleBytes;
    // Another thread's small objects come from the collector's shared lists, not its lists for the thread: it marks
    // the objects waiting in those at each collection like the main thread's, and no other thread can count them out.
    void* p = !listed                            ? (pointerFree ? GC_MALLOC_ATOMIC(bytes) : GC_MALLOC(bytes))
              : pointerFree && stocks != nullptr ? TakeSmallPointerFree(stocks, bytes)
              : !pointerFree && lists != nullptr
                  ? TakeSmall(lists, bytes)
                  : GC_malloc_kind_global(bytes, pointerFree ? GC_I_PTRFREE : GC_I_NORMAL);
    if (p == nullptr) {
        Log(LogLevel::Error, "out of managed memory (%zu bytes)", bytes);
        std::abort();
    }
    if (pointerFree) std::memset(p, 0, bytes);
    return p;
}

// The stress mode's count, then the general path.
[[gnu::noinline]] void* AllocObjectMemoryStressed(std::size_t bytes, bool pointerFree, uint32_t every) {
    if (++t_stressCounter >= every) {
        t_stressCounter = 0;
        GC_gcollect();
    }
    return AllocObjectMemorySlow(bytes, pointerFree);
}
}  // namespace

// The common case takes a list's head with no frame of its own; every other case is a tail call.
void* AllocObjectMemory(std::size_t bytes, bool pointerFree) {
    const uint32_t every = g_stressEvery.load(std::memory_order_relaxed);
    if (__builtin_expect(every != 0, 0)) return AllocObjectMemoryStressed(bytes, pointerFree, every);
    void** lists = t_smallLists;
    if (__builtin_expect(!pointerFree && lists != nullptr && bytes < kListedGranules * kGranuleBytes, 1)) {
        const std::size_t granules = ListedGranules(bytes);
        if (__builtin_expect(lists[granules] != nullptr, 1)) {
            ++t_allocations;
            t_allocatedBytes += bytes;
            return PopListed(lists, granules);
        }
    }
    return AllocObjectMemorySlow(bytes, pointerFree);
}

void* AllocScannedStorage(std::size_t bytes) {
    void** lists = t_smallLists;
    const bool listed = bytes < kListedGranules * kGranuleBytes;
    void* p = !listed            ? GC_MALLOC(bytes)
              : lists != nullptr ? TakeSmall(lists, bytes)
                                 : GC_malloc_kind_global(bytes, GC_I_NORMAL);
    if (p == nullptr) {
        Log(LogLevel::Error, "out of managed memory (%zu bytes of container storage)", bytes);
        std::abort();
    }
    return p;
}

void FreeScannedStorage(void* p) { GC_FREE(p); }

void ClearDeadObjectMemory(void* p) { std::memset(p, 0, GC_size(p)); }

void RegisterObjectFinalizer(void* obj, void (*fn)(void* obj)) {
    GC_REGISTER_FINALIZER_NO_ORDER(obj, &FinalizerTrampoline, reinterpret_cast<void*>(fn), nullptr, nullptr);
}

void FatalObjectBlockSize(std::size_t count, std::size_t size) {
    Log(LogLevel::Error, "object block too large: %zu objects of %zu bytes", count, size);
    std::abort();
}

void FatalObjectBlockFull(std::size_t count) {
    Log(LogLevel::Error, "object block of %zu objects asked for one more", count);
    std::abort();
}

void FatalUnregisteredClass(const char* what) {
    Log(LogLevel::Error, "managed class used before its registration: %s", what);
    std::abort();
}

namespace detail {
void ReportFinalizerException() {
    System::Exception* ex = CurrentExceptionToManaged();
    std::string text = ex ? ToUTF8(ex->ToString()) : std::string("unknown exception");
    Log(LogLevel::Error, "exception in a finalizer: %s", text.c_str());
}
}  // namespace detail

ThreadRecord* AttachThread() {
    if (!GC_thread_is_registered()) {
        GC_stack_base sb;
        if (GC_get_stack_base(&sb) != GC_SUCCESS) {
            Log(LogLevel::Error, "cannot attach thread: no stack base");
            return nullptr;
        }
        GC_register_my_thread(&sb);
        NoteAttachedThreadStack(sb.mem_base);
        t_record.registeredByUs = true;
    }
    t_record.thread = pthread_self();
    return &t_record;
}

void DetachThread(ThreadRecord* record) {
    if (record == nullptr || record != &t_record) return;
    if (IsMainThread() || !GC_thread_is_registered()) return;
    ForgetAttachedThreadStack();
    GC_unregister_my_thread();
    t_record.registeredByUs = false;
}

bool IsThreadAttached() { return GC_thread_is_registered() != 0; }
bool IsMainThread() { return g_initialized && pthread_equal(pthread_self(), g_mainThread); }

ThreadAttachScope::ThreadAttachScope() : record_(IsThreadAttached() ? nullptr : AttachThread()) {}
ThreadAttachScope::~ThreadAttachScope() {
    if (record_) DetachThread(record_);
}

void Collect() { GC_gcollect(); }

[[gnu::noinline]] void ClearStackBelowCaller() {
    char used[16 << 10];
    explicit_bzero(used, sizeof(used));
    asm volatile("" : : "r"(used) : "memory");
}

void ClearVectorRegisters() {
#if defined(__x86_64__)
    // The upper sixteen exist only with AVX-512 (an EVEX write of a register's low 128 bits zeroes the rest of it, and
    // is no wide operation the core slows for); vzeroall zeroes the first sixteen whole, pxor the SSE ones.
    static const int kind = __builtin_cpu_supports("avx512vl") ? 2 : __builtin_cpu_supports("avx") ? 1 : 0;
    if (kind == 2) {
        asm volatile(
            "vpxord %%xmm16, %%xmm16, %%xmm16\n\t"
            "vpxord %%xmm17, %%xmm17, %%xmm17\n\t"
            "vpxord %%xmm18, %%xmm18, %%xmm18\n\t"
            "vpxord %%xmm19, %%xmm19, %%xmm19\n\t"
            "vpxord %%xmm20, %%xmm20, %%xmm20\n\t"
            "vpxord %%xmm21, %%xmm21, %%xmm21\n\t"
            "vpxord %%xmm22, %%xmm22, %%xmm22\n\t"
            "vpxord %%xmm23, %%xmm23, %%xmm23\n\t"
            "vpxord %%xmm24, %%xmm24, %%xmm24\n\t"
            "vpxord %%xmm25, %%xmm25, %%xmm25\n\t"
            "vpxord %%xmm26, %%xmm26, %%xmm26\n\t"
            "vpxord %%xmm27, %%xmm27, %%xmm27\n\t"
            "vpxord %%xmm28, %%xmm28, %%xmm28\n\t"
            "vpxord %%xmm29, %%xmm29, %%xmm29\n\t"
            "vpxord %%xmm30, %%xmm30, %%xmm30\n\t"
            "vpxord %%xmm31, %%xmm31, %%xmm31\n\t"
            "vzeroall" ::
                : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
                  "xmm12", "xmm13", "xmm14", "xmm15");
    } else if (kind == 1) {
        asm volatile("vzeroall" ::
                         : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
                           "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
    } else {
        asm volatile(
            "pxor %%xmm0, %%xmm0\n\t"
            "pxor %%xmm1, %%xmm1\n\t"
            "pxor %%xmm2, %%xmm2\n\t"
            "pxor %%xmm3, %%xmm3\n\t"
            "pxor %%xmm4, %%xmm4\n\t"
            "pxor %%xmm5, %%xmm5\n\t"
            "pxor %%xmm6, %%xmm6\n\t"
            "pxor %%xmm7, %%xmm7\n\t"
            "pxor %%xmm8, %%xmm8\n\t"
            "pxor %%xmm9, %%xmm9\n\t"
            "pxor %%xmm10, %%xmm10\n\t"
            "pxor %%xmm11, %%xmm11\n\t"
            "pxor %%xmm12, %%xmm12\n\t"
            "pxor %%xmm13, %%xmm13\n\t"
            "pxor %%xmm14, %%xmm14\n\t"
            "pxor %%xmm15, %%xmm15" ::
                : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
                  "xmm12", "xmm13", "xmm14", "xmm15");
    }
#endif
}

[[gnu::noinline]] void ZeroStackBelowCaller() {
    char below[64 * 1024];
    std::memset(below, 0, sizeof(below));
    // The array escapes to an opaque statement that may read all memory: the stores stay, and so does the call.
    asm volatile("" : : "r"(below) : "memory");
}

size_t GetHeapBytesInUse() {
    const size_t size = GC_get_heap_size(), free = GC_get_free_bytes();
    return size > free ? size - free : 0;
}

size_t CollectLiveBytes() {
    // A collection just before this one (the finalizers' pass) laid its frames where this one's lie: what its marking
    // left there in slots this one does not write (an object it marked from a finalizable one, dead since) would read
    // as a root and count with all it names.
    ZeroStackBelowCaller();
    GC_gcollect();  // the marks the walk below reads are this collection's
    size_t bytes = 0;
    GC_alloc_lock();
    GC_enumerate_reachable_objects_inner([](void*, size_t size, void* sum) { *static_cast<size_t*>(sum) += size; },
                                         &bytes);
    GC_alloc_unlock();
    // The objects waiting in the caller's own lists read as reachable (their heads are in uncollectable memory) but
    // are free: the next allocations of their sizes take them. Only the owning thread reads its lists.
    if (void** lists = t_smallLists) {
        for (std::size_t granules = 1; granules <= kListedGranules; ++granules)
            for (void* p = lists[granules]; p != nullptr; p = GC_NEXT(p)) bytes -= std::min(bytes, GC_size(p));
    }
    if (const PointerFreeStocks* stocks = t_pointerFreeStocks) {
        for (std::size_t granules = 1; granules <= kListedGranules; ++granules)
            if (const uint32_t count = stocks->count[granules])
                bytes -= std::min(bytes, size_t(count) * GC_size(stocks->objects[granules][0]));
    }
    return bytes;
}

void RunPendingFinalizers() {
    GC_gcollect();
    if (t_isFinalizerThread) {
        while (GC_should_invoke_finalizers()) GC_invoke_finalizers();
        return;
    }
    FinalizerSync& f = Fin();
    std::unique_lock<std::mutex> lock(f.mutex);
    uint64_t target = ++f.requested;
    f.wake.notify_one();
    f.done.wait(lock, [&f, target] { return f.completed >= target; });
}

#if defined(MORVA_ADDRESS_SANITIZER)
namespace {
// The page runs shown to the leak checker by the last call, taken back by the next.
std::vector<std::pair<uintptr_t, uintptr_t>> s_exposedRuns;

void NoteReachable(void* object, size_t bytes, void* pages) {
    constexpr uintptr_t kPage = 4096;
    const uintptr_t start = reinterpret_cast<uintptr_t>(object) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(object) + bytes + kPage - 1) & ~(kPage - 1);
    static_cast<std::vector<std::pair<uintptr_t, uintptr_t>>*>(pages)->push_back({start, end});
}
}  // namespace

void ExposeHeapToLeakChecker() {
    RunPendingFinalizers();
    GC_gcollect();  // the marks the walk below reads are this collection's
    std::vector<std::pair<uintptr_t, uintptr_t>> pages;
    pages.reserve(1 << 16);
    GC_alloc_lock();
    GC_enumerate_reachable_objects_inner(&NoteReachable, &pages);
    GC_alloc_unlock();
    std::sort(pages.begin(), pages.end());
    for (const auto& [start, end] : s_exposedRuns)
        __lsan_unregister_root_region(reinterpret_cast<void*>(start), end - start);
    s_exposedRuns.clear();
    for (const auto& [start, end] : pages) {
        if (!s_exposedRuns.empty() && start <= s_exposedRuns.back().second) {
            s_exposedRuns.back().second = std::max(s_exposedRuns.back().second, end);
        } else {
            s_exposedRuns.push_back({start, end});
        }
    }
    for (const auto& [start, end] : s_exposedRuns)
        __lsan_register_root_region(reinterpret_cast<void*>(start), end - start);
}
#else
void ExposeHeapToLeakChecker() {}
#endif

bool IsFinalizerThread() { return t_isFinalizerThread; }
uint32_t GetGCStressEvery() { return g_stressEvery.load(); }
void SetGCStressEvery(uint32_t every) { g_stressEvery = every; }
uint64_t GetAllocationCount() { return t_allocations; }
uint64_t GetAllocatedBytes() { return t_allocatedBytes; }

void PostToMainThread(void (*fn)(void* data), void* data) {
    MainQueue& q = GetMainQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.items.emplace_back(fn, data);
}

int RunMainThreadQueue() {
    MainQueue& q = GetMainQueue();
    std::vector<std::pair<void (*)(void*), void*>> items;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        items.swap(q.items);
    }
    for (auto& [fn, data] : items) fn(data);
    return static_cast<int>(items.size());
}

void SetLogHandler(LogHandler handler) { g_logHandler = handler; }

void Log(LogLevel level, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    LogHandler h = g_logHandler.load();
    (h ? h : &DefaultLog)(level, buffer);
}
}  // namespace managed
