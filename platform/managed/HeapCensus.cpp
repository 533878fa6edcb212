#include "platform/managed/HeapCensus.h"

#include <dlfcn.h>
#include <gc/gc.h>
#include <gc/gc_mark.h>
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace managed {
bool IsRegisteredClass(const Class* k);
bool IsStrongGCHandlePage(const void* block);

namespace {
// The collector's kinds of block (gc_mark.h numbers them so).
constexpr int kPointerFree = 0;
constexpr int kUncollectable = 2;
constexpr int kPointerFreeUncollectable = 3;
bool IsPointerFree(int kind) { return kind == kPointerFree || kind == kPointerFreeUncollectable; }
bool IsUncollectable(int kind) { return kind == kUncollectable || kind == kPointerFreeUncollectable; }

struct ThreadStack {
    pid_t tid;
    uintptr_t base;  // the high end: stacks grow down
};
std::mutex g_threadsMutex;
std::vector<ThreadStack>& Threads() {
    static auto* threads = new std::vector<ThreadStack>;
    return *threads;
}

// The writable static data the collector scans, as it told us the last time it looked for it.
struct DataSegment {
    std::string module;
    uintptr_t start, end;
};
std::mutex g_segmentsMutex;
std::vector<DataSegment> g_segments, g_segmentsSeen;

int NoteStaticData(const char* module, void* start, size_t bytes) {
    std::lock_guard<std::mutex> lock(g_segmentsMutex);
    g_segmentsSeen.push_back({module ? module : "", uintptr_t(start), uintptr_t(start) + bytes});
    return 1;  // scan it, as the collector would
}

// The collector lists the data segments at each collection, asking the callback of each: the census keeps the list
// of the collection it makes.
void LearnStaticData() {
    static std::once_flag once;
    std::call_once(once, [] { GC_register_has_static_roots_callback(&NoteStaticData); });
    {
        std::lock_guard<std::mutex> lock(g_segmentsMutex);
        g_segmentsSeen.clear();
    }
    GC_gcollect();
    std::lock_guard<std::mutex> lock(g_segmentsMutex);
    g_segments = g_segmentsSeen;
}

std::string ThreadName(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name.empty() ? "thread " + std::to_string(tid) : name;
}

// The stack pointer of a thread waiting in the kernel (an idle pool thread); 0 when it runs. A thread the census's
// collection has just restarted runs back into its wait: it is given a few milliseconds to get there.
uintptr_t WaitingStackPointer(pid_t tid) {
    for (int tries = 0; tries < 100; ++tries) {
        std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.size() >= 3 && words[0] != "running")
            return uintptr_t(std::strtoull(words[words.size() - 2].c_str(), nullptr, 16));
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return 0;
}

// The low end of the mapping that holds the address (a running thread is read whole from its mapping's start).
uintptr_t MappingStart(uintptr_t address) {
    std::ifstream in("/proc/self/maps");
    for (std::string line; std::getline(in, line);) {
        uintptr_t lo = 0, hi = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &lo, &hi) == 2 && lo <= address && address < hi)
            return lo;
    }
    return address;
}

struct Block {
    uintptr_t base;
    uint32_t size;
    uint8_t kind;
};

// Where a chain starts.
struct Root {
    std::string text;
};

constexpr uint32_t kNone = UINT32_MAX;
constexpr uint32_t kRootBit = 0x80000000u;

struct Graph {
    std::vector<Block> blocks;  // the reachable blocks, by address
    std::vector<Root> roots;
    // The chain's previous link of each block: a block (or kRootBit | root) and the word's offset in it.
    std::vector<uint32_t> parent;
    std::vector<uint32_t> parentOffset;
    // The order in which the walk reached the blocks; those from `firstUntraced` on no known root reaches.
    std::vector<uint32_t> order;
    size_t firstUntraced = SIZE_MAX;

    uint32_t Find(uintptr_t p) const {
        auto it =
            std::upper_bound(blocks.begin(), blocks.end(), p, [](uintptr_t v, const Block& b) { return v < b.base; });
        if (it == blocks.begin()) return kNone;
        --it;
        return p < it->base + it->size ? uint32_t(it - blocks.begin()) : kNone;
    }
};

// Builds the graph under the collector's lock, with collections held off until the census is done with the blocks.
class CensusWalk {
  public:
    explicit CensusWalk(Graph& g) : g_(g) {}

    void Run() {
        GC_enumerate_reachable_objects_inner(
            [](void* obj, size_t bytes, void* self) {
                auto* walk = static_cast<CensusWalk*>(self);
                walk->g_.blocks.push_back(
                    {uintptr_t(obj), uint32_t(bytes), uint8_t(GC_get_kind_and_size(obj, nullptr))});
            },
            this);
        std::sort(g_.blocks.begin(), g_.blocks.end(), [](const Block& a, const Block& b) { return a.base < b.base; });
        g_.parent.assign(g_.blocks.size(), kNone);
        g_.parentOffset.assign(g_.blocks.size(), 0);
        low_ = uintptr_t(GC_least_plausible_heap_addr);
        high_ = uintptr_t(GC_greatest_plausible_heap_addr);

        // Roots in the order a reader would rather see them, each kind's chains followed before the next kind's
        // roots are read: handles and uncollectable blocks, statics, other static data, the attached threads' stacks,
        // the collector's own data, the registers it saved off the threads it stopped, and last what none of them
        // reaches.
        for (uint32_t i = 0; i < g_.blocks.size(); ++i) {
            const Block& b = g_.blocks[i];
            if (!IsUncollectable(b.kind)) continue;
            const bool handles = IsStrongGCHandlePage(reinterpret_cast<void*>(b.base));
            const uint32_t root =
                AddRoot(handles ? "GC handle" : "uncollectable block of " + std::to_string(b.size) + " bytes");
            if (handles) ScanRange(b.base, b.base + b.size, root);  // each handle's object is a root of its own
            if (g_.parent[i] != kNone) continue;
            g_.parent[i] = kRootBit | root;
            if (!handles) queue_.push_back(i);
        }
        std::vector<DataSegment> segments;
        {
            std::lock_guard<std::mutex> lock(g_segmentsMutex);
            segments = g_segments;
        }
        for (const DataSegment& s : segments) ScanStatics(s);
        Breadth();  // what the statics and handles hold reads through them, not through a stale copy elsewhere
        for (const DataSegment& s : segments) ScanStaticData(s);
        Breadth();
        {
            // Under the table's lock: a thread that detaches waits here before it goes, so its stack stays mapped.
            std::lock_guard<std::mutex> lock(g_threadsMutex);
            const pid_t self = pid_t(syscall(SYS_gettid));
            for (const ThreadStack& t : Threads()) {
                if (access(("/proc/self/task/" + std::to_string(t.tid)).c_str(), F_OK) != 0) continue;  // ended
                uintptr_t sp = t.tid == self ? uintptr_t(__builtin_frame_address(0)) : WaitingStackPointer(t.tid);
                std::string name = ThreadName(t.tid);
                if (sp == 0 || sp >= t.base) {
                    sp = MappingStart(t.base - 1);
                    name += ", running: its whole stack";
                }
                ScanStack(sp & ~uintptr_t(7), t.base, name);
            }
        }
        Breadth();
        // Then the collector's own tables: what they name (an object waiting for its finalizer, the finalization
        // tables themselves) reads through nothing else.
        for (const DataSegment& s : segments)
            if (!Scanned(s)) ScanData(s, "the collector's data ");
        Breadth();
        // Last, the registers of the threads the collection stopped, as it left them.
        ScanSignalFrames();
        Breadth();
        FollowUntraced();
        g_.order = std::move(queue_);
    }

  private:
    // The collector stops each other thread by a signal and scans its stack from inside the handler, so the signal
    // frame, which holds every register of the thread (the vector ones too), is read with the stack. For a thread
    // that still waits where the collection stopped it, that frame lies as it was left below its stack pointer: what
    // only a register named is found there, not among the untraced.
    void ScanSignalFrames() {
        constexpr uintptr_t kSignalFrameBytes = 8 << 10;  // the frame with AVX-512's registers, and the handler's
        std::lock_guard<std::mutex> lock(g_threadsMutex);
        const pid_t self = pid_t(syscall(SYS_gettid));
        for (const ThreadStack& t : Threads()) {
            if (t.tid == self || access(("/proc/self/task/" + std::to_string(t.tid)).c_str(), F_OK) != 0) continue;
            const uintptr_t sp = WaitingStackPointer(t.tid) & ~uintptr_t(7);
            if (sp == 0 || sp >= t.base) continue;  // a running thread's stack was read whole
            const uintptr_t low = std::max(MappingStart(t.base - 1), sp - kSignalFrameBytes);
            ScanStack(low & ~uintptr_t(7), sp, ThreadName(t.tid) + ", below its stack pointer");
        }
    }

    uint32_t AddRoot(std::string text) {
        g_.roots.push_back({std::move(text)});
        return uint32_t(g_.roots.size() - 1);
    }

    // Every word of the range that names a block not yet reached makes it a chain's start.
    void ScanRange(uintptr_t from, uintptr_t to, uint32_t root) {
        for (uintptr_t a = from; a + sizeof(void*) <= to; a += sizeof(void*)) {
            const uintptr_t word = *reinterpret_cast<const uintptr_t*>(a);
            if (word < low_ || word > high_) continue;
            const uint32_t i = g_.Find(word);
            if (i == kNone || g_.parent[i] != kNone) continue;
            g_.parent[i] = kRootBit | root;
            g_.parentOffset[i] = uint32_t(a - from);
            queue_.push_back(i);
        }
    }

    static bool Scanned(const DataSegment& s) {
        return s.module.find("libgc.so") == std::string::npos;  // not the collector's own tables
    }

    // The statics, each a root of its own.
    void ScanStatics(const DataSegment& s) {
        if (!Scanned(s)) return;
        for (StaticRootBase* r = GetStaticRoots(); r; r = r->Next()) {
            const uintptr_t at = uintptr_t(r);
            if (at < s.start || at >= s.end) continue;
            System::Object* value = r->GetObject();
            if (value == nullptr) continue;
            std::string text = "static " + Hex(at - ModuleBase(s)) + " in " + Module(s);
            ScanRange(uintptr_t(&value), uintptr_t(&value) + sizeof(value), AddRoot(std::move(text)));
        }
    }

    // What else the segment names, a word at a time.
    void ScanStaticData(const DataSegment& s) {
        if (Scanned(s)) ScanData(s, "static data ");
    }

    // Reads every word of a segment as the collector does, the address sanitizer's guards around globals included.
    [[gnu::no_sanitize_address]] void ScanData(const DataSegment& s, const char* what) {
        for (uintptr_t a = s.start & ~uintptr_t(7); a + sizeof(void*) <= s.end; a += sizeof(void*)) {
            const uintptr_t word = *reinterpret_cast<const uintptr_t*>(a);
            if (word < low_ || word > high_) continue;
            const uint32_t i = g_.Find(word);
            if (i == kNone || g_.parent[i] != kNone) continue;
            const uint32_t root = AddRoot(what + Hex(a - ModuleBase(s)) + " in " + Module(s));
            g_.parent[i] = kRootBit | root;
            queue_.push_back(i);
        }
    }

    [[gnu::no_sanitize_address]] void ScanStack(uintptr_t from, uintptr_t to, const std::string& thread) {
        for (uintptr_t a = from; a + sizeof(void*) <= to; a += sizeof(void*)) {
            const uintptr_t word = *reinterpret_cast<const uintptr_t*>(a);
            if (word < low_ || word > high_) continue;
            const uint32_t i = g_.Find(word);
            if (i == kNone || g_.parent[i] != kNone) continue;
            const uint32_t root = AddRoot("stack of " + thread + " (" + std::to_string(to - a) + " bytes deep)");
            g_.parent[i] = kRootBit | root;
            queue_.push_back(i);
        }
    }

    // What the collector keeps that no root above reaches (the objects on its free lists, a register's object, an
    // unattached thread's): chains from the heads of those groups, the blocks no other such
    // block names (any block of a group that is all cycle, when none is left).
    void FollowUntraced() {
        const size_t reached = queue_.size();
        if (reached == g_.blocks.size()) return;
        std::vector<bool> named(g_.blocks.size(), false);
        for (uint32_t i = 0; i < g_.blocks.size(); ++i) {
            const Block& b = g_.blocks[i];
            if (g_.parent[i] != kNone || IsPointerFree(b.kind)) continue;
            for (uintptr_t a = b.base; a + sizeof(void*) <= b.base + b.size; a += sizeof(void*)) {
                const uintptr_t word = *reinterpret_cast<const uintptr_t*>(a);
                if (word < low_ || word > high_) continue;
                const uint32_t j = g_.Find(word);
                if (j != kNone && j != i) named[j] = true;
            }
        }
        const uint32_t root = AddRoot("untraced");
        g_.firstUntraced = reached;
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t i = 0; i < g_.blocks.size(); ++i) {
                if (g_.parent[i] != kNone || (pass == 0 && named[i])) continue;
                g_.parent[i] = kRootBit | root;
                queue_.push_back(i);
                if (pass == 1) Breadth();
            }
            Breadth();
        }
    }

    void Breadth() {
        for (; next_ < queue_.size(); ++next_) {
            const uint32_t from = queue_[next_];
            const Block& b = g_.blocks[from];
            if (IsPointerFree(b.kind)) continue;
            for (uintptr_t a = b.base; a + sizeof(void*) <= b.base + b.size; a += sizeof(void*)) {
                const uintptr_t word = *reinterpret_cast<const uintptr_t*>(a);
                if (word < low_ || word > high_) continue;
                const uint32_t i = g_.Find(word);
                if (i == kNone || g_.parent[i] != kNone) continue;
                g_.parent[i] = from;
                g_.parentOffset[i] = uint32_t(a - b.base);
                queue_.push_back(i);
            }
        }
    }

    static std::string Hex(uintptr_t v) {
        char text[32];
        std::snprintf(text, sizeof(text), "0x%" PRIxPTR, v);
        return text;
    }
    static std::string Module(const DataSegment& s) { return s.module.empty() ? "the program" : s.module; }
    // The segment's module's load address, so an offset reads as the symbol tables give it.
    static uintptr_t ModuleBase(const DataSegment& s) {
        Dl_info info{};
        return dladdr(reinterpret_cast<void*>(s.start), &info) != 0 ? uintptr_t(info.dli_fbase) : 0;
    }

    Graph& g_;
    std::vector<uint32_t> queue_;
    size_t next_ = 0;  // the queue's first block not yet read
    uintptr_t low_ = 0, high_ = 0;
};

// The modules' loaded segments, so a native block whose first word points into one (a coroutine frame's resume
// function, a vtable) can be told by that address, which the module's symbol table names.
struct LoadedSegment {
    uintptr_t start, end, base;
    std::string module;
};
const std::vector<LoadedSegment>& LoadedSegments() {
    static const auto* segments = [] {
        auto* list = new std::vector<LoadedSegment>;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                std::string module = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "the program";
                module = module.substr(module.rfind('/') + 1);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& h = info->dlpi_phdr[i];
                    if (h.p_type != PT_LOAD) continue;
                    const uintptr_t start = info->dlpi_addr + h.p_vaddr;
                    static_cast<std::vector<LoadedSegment>*>(out)->push_back(
                        {start, start + h.p_memsz, uintptr_t(info->dlpi_addr), module});
                }
                return 0;
            },
            list);
        return list;
    }();
    return *segments;
}

// What each block is, read after the walk (the class registry has its own lock, never taken under the collector's).
class Classifier {
  public:
    const Class* Of(const Block& b) {
        if (b.size < kObjectHeaderSize) return nullptr;
        auto* k = reinterpret_cast<const Class* const*>(b.base)[1];
        if (k == nullptr) return nullptr;
        auto [it, added] = known_.try_emplace(k, false);
        if (added) it->second = IsRegisteredClass(k);
        return it->second ? k : nullptr;
    }

    std::string Name(const Block& b) {
        const Class* k = Of(b);
        if (k != nullptr) return Name(k);
        if (IsUncollectable(b.kind)) return "(uncollectable)";
        if (IsPointerFree(b.kind)) return "(plain bytes)";
        const uintptr_t first = *reinterpret_cast<const uintptr_t*>(b.base);
        for (const LoadedSegment& l : LoadedSegments()) {
            if (first < l.start || first >= l.end) continue;
            char text[160];
            std::snprintf(text, sizeof(text), "(native at %s+0x%" PRIxPTR ")", l.module.c_str(), first - l.base);
            return text;
        }
        return "(native)";
    }

    // A block's first words as the census reads them: 0, "heap" (a word inside the heap's range), a module and
    // offset (code or data of a loaded module: a function's address names what put it there), else the number.
    static std::string Words(const Block& b, uintptr_t heapLow, uintptr_t heapHigh, size_t count) {
        std::string text;
        for (size_t n = 0; n < count && (n + 1) * sizeof(uintptr_t) <= b.size; ++n) {
            const uintptr_t w = reinterpret_cast<const uintptr_t*>(b.base)[n];
            char word[160];
            if (w == 0) {
                std::snprintf(word, sizeof(word), "0");
            } else if (w >= heapLow && w <= heapHigh) {
                std::snprintf(word, sizeof(word), "heap");
            } else {
                std::snprintf(word, sizeof(word), "0x%" PRIxPTR, w);
                for (const LoadedSegment& l : LoadedSegments())
                    if (w >= l.start && w < l.end) {
                        std::snprintf(word, sizeof(word), "%s+0x%" PRIxPTR, l.module.c_str(), w - l.base);
                        break;
                    }
            }
            text += n == 0 ? "" : " ";
            text += word;
        }
        return text;
    }

    static std::string Name(const Class* k) {
        std::string name = k->GetFullName();
        if (k->IsGenericInstance()) {
            name += "<";
            for (size_t i = 0; i < k->GetGenericArguments().size(); ++i)
                name += (i ? "," : "") + Name(k->GetGenericArguments()[i]);
            name += ">";
        }
        return name;
    }

    // The field at a byte offset of an object, by its own class or a base's; else the offset.
    std::string FieldAt(const Block& b, uint32_t offset) {
        const Class* k = Of(b);
        if (k != nullptr && k->IsArray()) {
            return offset >= ArrayBase::kDataOffset ? "[]" : "+" + std::to_string(offset);
        }
        for (; k != nullptr; k = k->GetParent()) {
            for (const Field* f : k->GetFields()) {
                if (f->IsStatic() || f->GetOffset() < 0) continue;
                const Class* type = f->GetType();
                const uint32_t size = type && type->IsValueType() ? std::max<uint32_t>(type->GetValueSize(), 1) : 8;
                if (offset >= uint32_t(f->GetOffset()) && offset < uint32_t(f->GetOffset()) + size)
                    return "." + f->GetName();
            }
        }
        return "+" + std::to_string(offset);
    }

    // A short sample of what the object holds: a string's text, an array's length.
    std::string Sample(const Block& b) {
        const Class* k = Of(b);
        if (k == nullptr) return "";
        if (k == ClassOf<System::String>()) {
            const auto* s = reinterpret_cast<const System::String*>(b.base);
            if (s->Length() < 0 || size_t(s->Length()) * 2 > b.size) return "";
            std::string text = s->ToUTF8();
            if (text.size() > 60) {  // cut at a character's start, never inside one
                size_t cut = 57;
                while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
                text = text.substr(0, cut) + "...";
            }
            for (char& c : text)
                if (c == '\n' || c == '\r') c = ' ';
            return "\"" + text + "\"";
        }
        if (k->IsArray()) return "length " + std::to_string(reinterpret_cast<const ArrayBase*>(b.base)->Length());
        return "";
    }

  private:
    std::unordered_map<const Class*, bool> known_;
};

std::string MB(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f MB", double(bytes) / (1024.0 * 1024.0));
    return text;
}

// The chain of a reached block from its root, one link a hop; repeated links (a linked list's nodes) as one.
std::vector<std::string> ChainLinks(const Graph& g, Classifier& c, uint32_t i, bool withIndex) {
    std::vector<std::string> links;
    uint32_t at = i;
    std::string previous;
    int repeats = 0;
    while (at != kNone && (at & kRootBit) == 0) {
        const uint32_t up = g.parent[at];
        std::string link;
        if (up == kNone) {
            link = "untraced";
        } else if (up & kRootBit) {
            link = g.roots[up & ~kRootBit].text;
            if (!withIndex) {  // chains group by their root's kind and place, not by a stack's depth
                const size_t depth = link.find(" (");
                if (depth != std::string::npos && link.rfind("stack of ", 0) == 0) link = link.substr(0, depth);
            }
        } else {
            link = c.Name(g.blocks[up]) + c.FieldAt(g.blocks[up], g.parentOffset[at]);
        }
        if (link == previous) {
            ++repeats;
        } else {
            if (repeats > 0) links.back() += " (x" + std::to_string(repeats + 1) + ")";
            links.push_back(link);
            previous = link;
            repeats = 0;
        }
        at = up;
        if (links.size() > 64) {
            links.push_back("...");
            break;
        }
    }
    if (repeats > 0) links.back() += " (x" + std::to_string(repeats + 1) + ")";
    std::reverse(links.begin(), links.end());
    links.push_back(c.Name(g.blocks[i]));
    return links;
}

std::string Join(const std::vector<std::string>& links, size_t count) {
    std::string text;
    for (size_t n = 0; n < links.size() && n < count; ++n) text += (n == 0 ? "" : " -> ") + links[n];
    return text;
}

std::string Chain(const Graph& g, Classifier& c, uint32_t i, bool withIndex) {
    return Join(ChainLinks(g, c, i, withIndex), SIZE_MAX);
}

void BuildGraph(Graph& g) {
    LearnStaticData();  // collects
    // The walk reads the stack from its own frame up: the collection's frames lay below this one, and a word its
    // marking left in a slot the walk's frames do not write would read as a root.
    ZeroStackBelowCaller();
    GC_disable();  // no block goes until the census has read them all
    GC_alloc_lock();
    CensusWalk(g).Run();
    GC_alloc_unlock();
}
}  // namespace

void NoteAttachedThreadStack(void* stackBase) {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    const pid_t tid = pid_t(syscall(SYS_gettid));
    for (ThreadStack& t : Threads()) {
        if (t.tid == tid) {
            t.base = uintptr_t(stackBase);
            return;
        }
    }
    Threads().push_back({tid, uintptr_t(stackBase)});
}

void ForgetAttachedThreadStack() {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    const pid_t tid = pid_t(syscall(SYS_gettid));
    auto& threads = Threads();
    threads.erase(std::remove_if(threads.begin(), threads.end(), [tid](const ThreadStack& t) { return t.tid == tid; }),
                  threads.end());
}

std::string TakeHeapCensus(const HeapCensusOptions& options) {
    Graph g;
    BuildGraph(g);
    Classifier c;
    struct Row {
        size_t count = 0, bytes = 0;
    };
    std::map<std::string, Row> byClass;
    Row all, untraced;
    std::map<std::string, Row> untracedHeads, untracedClasses;
    std::map<std::string, std::string> headWords;  // the first head of each class: its size and first words
    const uintptr_t heapLow = uintptr_t(GC_least_plausible_heap_addr),
                    heapHigh = uintptr_t(GC_greatest_plausible_heap_addr);
    for (uint32_t i = 0; i < g.blocks.size(); ++i) {
        const Block& b = g.blocks[i];
        Row& r = byClass[c.Name(b)];
        ++r.count;
        r.bytes += b.size;
        ++all.count;
        all.bytes += b.size;
    }
    for (size_t n = g.firstUntraced; n < g.order.size(); ++n) {
        const uint32_t i = g.order[n];
        ++untraced.count;
        untraced.bytes += g.blocks[i].size;
        Row& held = untracedClasses[c.Name(g.blocks[i])];
        ++held.count;
        held.bytes += g.blocks[i].size;
        if ((g.parent[i] & kRootBit) == 0) continue;
        const std::string head = c.Name(g.blocks[i]);
        if (!headWords.count(head))
            headWords[head] =
                std::to_string(g.blocks[i].size) + " bytes: " + Classifier::Words(g.blocks[i], heapLow, heapHigh, 6);
        Row& r = untracedHeads[head];
        ++r.count;
        r.bytes += g.blocks[i].size;
    }

    std::ostringstream out;
    out << "heap census: " << all.count << " blocks, " << MB(all.bytes) << " reachable; " << untraced.count
        << " blocks, " << MB(untraced.bytes) << " untraced\n";
    std::vector<std::pair<std::string, Row>> rows(byClass.begin(), byClass.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    for (size_t i = 0; i < rows.size() && i < options.classRows; ++i)
        out << "  class " << rows[i].second.count << " " << MB(rows[i].second.bytes) << " " << rows[i].first << "\n";
    std::vector<std::pair<std::string, Row>> heads(untracedHeads.begin(), untracedHeads.end());
    std::sort(heads.begin(), heads.end(), [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    for (size_t i = 0; i < heads.size() && i < options.classRows; ++i)
        out << "  untraced head " << heads[i].second.count << " " << MB(heads[i].second.bytes) << " " << heads[i].first
            << " (the first " << headWords[heads[i].first] << ")\n";
    // What the untraced groups hold, by class.
    std::vector<std::pair<std::string, Row>> held(untracedClasses.begin(), untracedClasses.end());
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    for (size_t i = 0; i < held.size() && i < 8; ++i)
        out << "  untraced class " << held[i].second.count << " " << MB(held[i].second.bytes) << " " << held[i].first
            << "\n";

    if (options.holderDepth > 0) {
        // Every block by the first links of its chain: how much each root, and what it holds first, keeps.
        std::unordered_map<std::string, Row> held;
        for (uint32_t i = 0; i < g.blocks.size(); ++i) {
            Row& r = held[Join(ChainLinks(g, c, i, false), options.holderDepth)];
            ++r.count;
            r.bytes += g.blocks[i].size;
        }
        std::vector<std::pair<std::string, Row>> list(held.begin(), held.end());
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
        for (size_t i = 0; i < list.size() && i < options.holderRows; ++i)
            out << "  held " << list[i].second.count << " " << MB(list[i].second.bytes) << " " << list[i].first << "\n";
    }

    if (options.duplicateTextRows > 0) {
        struct Copies {
            size_t count = 0, bytes = 0;
            uint32_t first = 0;
        };
        std::unordered_map<std::u16string_view, Copies> texts;
        for (uint32_t i = 0; i < g.blocks.size(); ++i) {
            if (c.Of(g.blocks[i]) != ClassOf<System::String>()) continue;
            const auto* s = reinterpret_cast<const System::String*>(g.blocks[i].base);
            if (s->Length() < 0 || size_t(s->Length()) * 2 > g.blocks[i].size) continue;
            Copies& copies = texts[s->View()];
            if (copies.count++ == 0) copies.first = i;
            copies.bytes += g.blocks[i].size;
        }
        std::vector<Copies> list;
        Row beyond;
        // The copies beyond the first by the first links of their chains: where sharing them would take memory back.
        std::unordered_map<std::string, Row> holders;
        std::unordered_map<std::string, uint32_t> holderSample;
        for (uint32_t i = 0; i < g.blocks.size(); ++i) {
            if (c.Of(g.blocks[i]) != ClassOf<System::String>()) continue;
            const auto* s = reinterpret_cast<const System::String*>(g.blocks[i].base);
            if (s->Length() < 0 || size_t(s->Length()) * 2 > g.blocks[i].size) continue;
            const auto found = texts.find(s->View());
            if (found == texts.end() || found->second.count < 2 || found->second.first == i) continue;
            const std::string holder = Join(ChainLinks(g, c, i, false), 4);
            holderSample.emplace(holder, i);
            Row& r = holders[holder];
            ++r.count;
            r.bytes += g.blocks[i].size;
        }
        for (const auto& [text, copies] : texts) {
            if (copies.count < 2) continue;
            list.push_back(copies);
            beyond.count += copies.count - 1;
            beyond.bytes += copies.bytes - copies.bytes / copies.count;
        }
        std::sort(list.begin(), list.end(), [](const Copies& a, const Copies& b) {
            return a.bytes - a.bytes / a.count > b.bytes - b.bytes / b.count;
        });
        out << "  texts held more than once: " << list.size() << " texts, " << beyond.count
            << " copies beyond the first, " << MB(beyond.bytes) << "\n";
        std::vector<std::pair<std::string, Row>> byHolder(holders.begin(), holders.end());
        std::sort(byHolder.begin(), byHolder.end(),
                  [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
        for (size_t i = 0; i < byHolder.size() && i < options.duplicateTextRows; ++i)
            out << "    copies " << byHolder[i].second.count << " " << MB(byHolder[i].second.bytes) << " "
                << byHolder[i].first << " e.g. " << c.Sample(g.blocks[holderSample[byHolder[i].first]]) << " by "
                << Chain(g, c, holderSample[byHolder[i].first], false) << "\n";
        for (size_t i = 0; i < list.size() && i < options.duplicateTextRows; ++i)
            out << "    " << list[i].count << " " << MB(list[i].bytes) << " " << c.Sample(g.blocks[list[i].first])
                << " first by " << Chain(g, c, list[i].first, false) << "\n";
    }

    for (const std::string& traced : options.traced) {
        struct Group {
            Row row;
            std::string sample;
        };
        std::unordered_map<std::string, Group> groups;
        for (uint32_t i = 0; i < g.blocks.size(); ++i) {
            const Class* k = c.Of(g.blocks[i]);
            if (k == nullptr || Classifier::Name(k) != traced) continue;
            Group& group = groups[Chain(g, c, i, false)];
            ++group.row.count;
            group.row.bytes += g.blocks[i].size;
            if (group.sample.empty()) group.sample = c.Sample(g.blocks[i]);
        }
        std::vector<std::pair<std::string, Group>> list(groups.begin(), groups.end());
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return a.second.row.bytes > b.second.row.bytes; });
        out << "  holders of " << traced << ": " << list.size() << " chains\n";
        for (size_t i = 0; i < list.size() && i < options.holderRows; ++i)
            out << "    " << list[i].second.row.count << " " << MB(list[i].second.row.bytes) << " " << list[i].first
                << (list[i].second.sample.empty() ? "" : " e.g. " + list[i].second.sample) << "\n";
    }
    GC_enable();
    return out.str();
}

std::string DescribeHolderChain(const void* object) {
    Graph g;
    BuildGraph(g);
    Classifier c;
    const uint32_t i = g.Find(uintptr_t(object));
    std::string text = i == kNone ? std::string() : Chain(g, c, i, true);
    GC_enable();
    return text;
}
}  // namespace managed
