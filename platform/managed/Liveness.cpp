#include "platform/managed/Liveness.h"

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/managed/GCHandle.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/StaticRoot.h"

namespace managed {
bool IsRegisteredClass(const Class* k);

// The walk's own sets; named, since the walk's state (declared in the header) holds them.
namespace liveness {
constexpr int kPointerFreeKind = 0;  // the collector's kind of atomic (unscanned) blocks

// Fibonacci hashing of an address's bits from `shift` up.
inline size_t HashBits(uintptr_t value, int bits) { return size_t((value * 0x9E3779B97F4A7C15ull) >> (64 - bits)); }

// The blocks a walk has reached: a bit for each 16-byte granule (the collector's smallest block and
// alignment), in bitmaps of 1 MiB of address space found by their address's top bits. The walk goes
// through blocks roughly in the order they were allocated, so their bits lie side by side; a set hashed
// by block address missed the cache on nearly every block, and a set of nodes allocated one per block.
class BlockSet {
  public:
    BlockSet() = default;
    BlockSet(const BlockSet&) = delete;
    BlockSet& operator=(const BlockSet&) = delete;
    ~BlockSet() {
        for (const Chunk& c : m_Chunks) std::free(c.bits);
    }

    // True when the block was not there yet.
    bool Insert(const void* block) {
        const uintptr_t address = uintptr_t(block);
        const uintptr_t id = address >> kChunkShift;
        uint64_t* bits = id == m_LastId && m_LastBits != nullptr ? m_LastBits : FindChunk(id);
        const size_t granule = (address >> kGranuleShift) & (kGranulesPerChunk - 1);
        const uint64_t bit = uint64_t(1) << (granule & 63);
        uint64_t& word = bits[granule >> 6];
        if ((word & bit) != 0) return false;
        word |= bit;
        return true;
    }

  private:
    static constexpr int kGranuleShift = 4;
    static constexpr int kChunkShift = 20;
    static constexpr size_t kGranulesPerChunk = size_t(1) << (kChunkShift - kGranuleShift);
    struct Chunk {
        uintptr_t id = 0;
        uint64_t* bits = nullptr;
    };

    uint64_t* FindChunk(uintptr_t id) {
        if (m_Count * 2 >= m_Chunks.size()) Grow();
        const size_t mask = m_Chunks.size() - 1;
        size_t i = HashBits(id, m_Bits);
        while (m_Chunks[i].bits != nullptr && m_Chunks[i].id != id) i = (i + 1) & mask;
        if (m_Chunks[i].bits == nullptr) {
            auto* bits = static_cast<uint64_t*>(std::calloc(kGranulesPerChunk / 64, sizeof(uint64_t)));
            if (bits == nullptr) throw std::bad_alloc();
            m_Chunks[i] = Chunk{id, bits};
            ++m_Count;
        }
        m_LastId = id;
        m_LastBits = m_Chunks[i].bits;
        return m_LastBits;
    }

    void Grow() {
        std::vector<Chunk> old;
        old.swap(m_Chunks);
        m_Bits = old.empty() ? 6 : m_Bits + 1;
        m_Chunks.assign(size_t(1) << m_Bits, Chunk{});
        const size_t mask = m_Chunks.size() - 1;
        for (const Chunk& c : old) {
            if (c.bits == nullptr) continue;
            size_t i = HashBits(c.id, m_Bits);
            while (m_Chunks[i].bits != nullptr) i = (i + 1) & mask;
            m_Chunks[i] = c;
        }
    }

    std::vector<Chunk> m_Chunks;
    size_t m_Count = 0;
    int m_Bits = 0;
    uintptr_t m_LastId = 0;
    uint64_t* m_LastBits = nullptr;
};

// What a block's second word says: not a managed class, a class outside the filter, or one inside it.
enum class BlockClass : uint8_t { None, Other, Reported };

// A direct-mapped cache of the answers: the registry's lookup takes its lock, and every block asks.
class ClassCache {
  public:
    BlockClass Find(const Class* filter, const Class* k) {
        Entry& e = m_Entries[HashBits(uintptr_t(k) >> 4, kBits)];
        if (e.key == k && e.valid) return e.answer;
        e.key = k;
        e.valid = true;
        if (!IsRegisteredClass(k))
            e.answer = BlockClass::None;
        else
            e.answer = filter == nullptr || k->IsSubclassOf(filter) ? BlockClass::Reported : BlockClass::Other;
        return e.answer;
    }

  private:
    static constexpr int kBits = 10;
    struct Entry {
        const Class* key = nullptr;
        bool valid = false;
        BlockClass answer = BlockClass::None;
    };
    Entry m_Entries[size_t(1) << kBits];
};
}  // namespace liveness

struct LivenessState {
    Class* filter;
    size_t capacity;
    LivenessCallback callback;
    void* userData;
    liveness::BlockSet visited;
    liveness::ClassCache classes;
    std::vector<void*> stack;
    std::vector<System::Object*> batch;
};

namespace {
using liveness::BlockClass;
using liveness::kPointerFreeKind;

// A collector block is a managed object when its second word is a registered class.
BlockClass ClassOfBlock(LivenessState* s, void* block, size_t size) {
    if (size < kObjectHeaderSize) return BlockClass::None;
    auto* k = static_cast<Class*>(static_cast<void**>(block)[1]);
    if (k == nullptr) return BlockClass::None;
    return s->classes.Find(s->filter, k);
}

void Flush(LivenessState* s) {
    if (!s->batch.empty()) {
        s->callback(s->batch.data(), static_cast<int>(s->batch.size()), s->userData);
        s->batch.clear();
    }
}

inline void Push(LivenessState* s, const void* p, uintptr_t low, uintptr_t high) {
    // Most words are not addresses in the heap at all; those need no look-up of their block.
    if (uintptr_t(p) < low || uintptr_t(p) > high) return;
    void* base = GC_base(const_cast<void*>(p));
    if (base != nullptr && s->visited.Insert(base)) s->stack.push_back(base);
}

void Walk(LivenessState* s) {
    while (!s->stack.empty()) {
        void* block = s->stack.back();
        s->stack.pop_back();
        size_t size = 0;
        int kind = GC_get_kind_and_size(block, &size);
        if (ClassOfBlock(s, block, size) == BlockClass::Reported) {
            s->batch.push_back(static_cast<System::Object*>(block));
            if (s->batch.size() >= s->capacity) Flush(s);
        }
        if (kind == kPointerFreeKind) continue;
        // Read each time: the heap may grow while a report runs.
        const uintptr_t low = uintptr_t(GC_least_plausible_heap_addr);
        const uintptr_t high = uintptr_t(GC_greatest_plausible_heap_addr);
        auto* words = static_cast<void**>(block);
        for (size_t i = 0; i < size / sizeof(void*); ++i) Push(s, words[i], low, high);
    }
}

void PushRoot(LivenessState* s, const void* p) {
    Push(s, p, uintptr_t(GC_least_plausible_heap_addr), uintptr_t(GC_greatest_plausible_heap_addr));
}
}  // namespace

LivenessState* BeginLiveness(Class* filter, size_t capacity, LivenessCallback callback, void* userData) {
    auto* s = new LivenessState{filter, capacity ? capacity : 64, callback, userData, {}, {}, {}, {}};
    return s;
}

// Each walk reports what it reached before it returns: the caller goes on to trace what those
// objects reference, so a report held back to the end would come too late for that.
void LivenessFromRoot(System::Object* root, LivenessState* s) {
    if (root == nullptr || s == nullptr) return;
    PushRoot(s, root);
    Walk(s);
    Flush(s);
}

void LivenessFromStatics(LivenessState* s) {
    if (s == nullptr) return;
    for (StaticRootBase* r = GetStaticRoots(); r; r = r->Next()) {
        if (System::Object* o = r->GetObject()) PushRoot(s, o);
    }
    Walk(s);
    Flush(s);
}

void EndLiveness(LivenessState* s) {
    if (s == nullptr) return;
    Flush(s);
    delete s;
}
}  // namespace managed
