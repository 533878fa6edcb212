// Start-up, threads, collections, finalizers and the runtime's log output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace System {
class Object;
}

namespace managed {
struct RuntimeOptions {
    // Collect on every Nth managed allocation; 0 reads MORVA_GC_STRESS (unset or 0: off).
    uint32_t gcStressEvery = 0;
    // Root domain name, kept for the bridge ("Kravix Root Domain").
    const char* domainName = "Morva Root Domain";
};

// Starts the collector, registers the calling thread as the main thread, creates the images,
// registers the core library (and every class-library module) and starts the "GC Finalizer"
// thread. Idempotent: later calls return true at once.
bool Initialize(const RuntimeOptions& options = {});
bool IsInitialized();
const char* GetDomainName();

// Threads. A thread that touches managed objects is attached; attaching twice is harmless.
struct ThreadRecord;
ThreadRecord* AttachThread();
void DetachThread(ThreadRecord* record);
bool IsThreadAttached();
bool IsMainThread();
// Attaches for the scope when the thread was not attached already.
class ThreadAttachScope {
  public:
    ThreadAttachScope();
    ~ThreadAttachScope();
    ThreadAttachScope(const ThreadAttachScope&) = delete;
    ThreadAttachScope& operator=(const ThreadAttachScope&) = delete;

  private:
    ThreadRecord* record_;
};

// A full collection.
void Collect();
// Zeroes the 16 KB of stack below the caller's frame. The collector scans a stack word by word, and the calls a
// frame made left their words below it, which the next calls' frames need not write over: what they last named
// would stay reachable. For a collection that follows work whose objects should go, and for a thread about to wait.
void ClearStackBelowCaller();
// Zeroes the vector registers. The collector stops another thread by a signal, whose frame holds every register of
// the thread, and scans that frame with the rest of the stack: what the thread's last copies moved through them would
// stay reachable while it waits (the C library's wide copies keep the upper sixteen registers of an AVX-512 machine to
// themselves, so nothing else writes over them). For a thread about to wait.
void ClearVectorRegisters();
// Zeroes the 64 KB of stack below the caller's frame. The collector's scan of a stack is conservative: a word an
// earlier call left there (an object it worked on, since dropped) reads as a reference wherever a later frame lies over
// it without writing that slot, and keeps all the object names. For a caller about to make the calls whose frames a
// collection then reads (a test's, a measurement's). The zeroes are really written: a plain clear of a local array
// that is never read again is a dead store a compiler drops, and the call with it.
void ZeroStackBelowCaller();
// Zeroes the whole of an object on the collector's heap that nothing will use again but that the collector frees only
// later (a destroyed coroutine frame): a stale word naming it, which the conservative scan reads as a reference, then
// keeps the object alone, not all it named.
void ClearDeadObjectMemory(void* p);
// The collected heap's bytes in use (its size less its free bytes): what the managed objects, live or not yet
// collected, take.
size_t GetHeapBytesInUse();
// A full collection, then the bytes of the objects it left reachable: what lives, without the free room of the
// blocks that hold it, nor the free objects waiting in the calling thread's own allocation lists and stocks (its
// small objects, scanned and pointer-free). The collector's lists of other threads (and of the caller's larger
// objects) count: their objects are marked like live ones and the collector's interface does not tell them apart.
size_t CollectLiveBytes();
// Collects, lets the finalizer thread run everything pending and waits until it has.
void RunPendingFinalizers();
// The leak checker of the address-sanitizer build does not look into the collector's heap, so the C++ members of
// live managed objects (a std::string, a std::vector) read to it as leaked. This collects, runs pending finalizers
// (the C++ members of dead objects are destroyed) and shows the checker the pages of every reachable object as
// roots, so what it then reports is memory nothing owns. Nothing in other builds.
void ExposeHeapToLeakChecker();
// True on the "GC Finalizer" thread.
bool IsFinalizerThread();
uint32_t GetGCStressEvery();
void SetGCStressEvery(uint32_t every);  // tests
uint64_t GetAllocationCount();          // managed allocations made by the calling thread
uint64_t GetAllocatedBytes();           // and the bytes they asked for

// Work a finalizer hands to the main thread (what it releases that the main thread also uses).
// Thread-safe; the main thread runs the queue with RunMainThreadQueue (the player loop, tests).
void PostToMainThread(void (*fn)(void* data), void* data);
int RunMainThreadQueue();

// The runtime's log output; the bridge routes it into the engine's log reporter.
enum class LogLevel { Info, Warning, Error };
using LogHandler = void (*)(LogLevel level, const char* text);
void SetLogHandler(LogHandler handler);  // null restores the default (stderr)
void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
}  // namespace managed
