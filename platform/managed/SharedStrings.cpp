#include "platform/managed/SharedStrings.h"

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/managed/String.h"

namespace managed {
namespace {
// An open-addressed table in memory the collector neither owns nor scans, so it keeps no string alive. At the end
// of each collection's marking, with the world stopped, every entry whose string the marking did not reach is
// cleared: between collections each entry names a live string. A cleared entry keeps its length and is skipped by
// lookups and taken again by an insert. Lookups and inserts run under the table's mutex and only read or set an
// entry's string word: a collection that stops the caller meanwhile finds a string it has just read in its registers
// or stack, so never clears it, and one it clears first reads as gone. A rebuild, which swaps the whole table, runs
// under the collector's lock, so no collection meets it half done.
struct Entry {
    const System::String* string;
    uint32_t hash;
    uint32_t length;  // in UTF-16 units; 0: never used
};

struct Table {
    std::mutex mutex;  // one caller at a time between its lookup and its insert
    Entry* entries = nullptr;
    size_t capacity = 0;  // a power of two
    size_t used = 0;      // slots with a length, cleared ones included
    GC_on_collection_event_proc chained = nullptr;
};

Table& TheTable() {
    static Table* table = new Table;  // never destroyed: the collector's notifier reads it to the end
    return *table;
}

constexpr size_t kFirstCapacity = 1024;

uint32_t HashOf(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Well-formed UTF-8 as UTF-16 units (at most one a byte); false for anything else: an overlong form, a surrogate, a
// value beyond U+10FFFF, a cut sequence.
bool DecodeStrict(std::string_view text, char16_t* units, uint32_t& count) {
    count = 0;
    const auto* u = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint8_t c = u[i];
        if (c < 0x80) {
            units[count++] = c;
            ++i;
            continue;
        }
        size_t length;
        uint8_t low = 0x80, high = 0xBF;  // the range of the first continuation byte
        uint32_t value;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0F;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > n || u[i + 1] < low || u[i + 1] > high) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((u[i + k] & 0xC0) != 0x80) return false;
            value = (value << 6) | (u[i + k] & 0x3F);
        }
        if (value >= 0x10000) {
            value -= 0x10000;
            units[count++] = static_cast<char16_t>(0xD800 + (value >> 10));
            units[count++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            units[count++] = static_cast<char16_t>(value);
        }
        i += length;
    }
    return true;
}

void GC_CALLBACK OnCollectionEvent(GC_EventType event) {
    Table& t = TheTable();
    if (event == GC_EVENT_MARK_END) {
        // Strings are pointer-free blocks of their own: the object is its block's start, where its mark bit is.
        for (size_t i = 0; i < t.capacity; ++i) {
            Entry& e = t.entries[i];
            if (e.string != nullptr && !GC_is_marked(e.string)) e.string = nullptr;
        }
    }
    if (t.chained != nullptr) t.chained(event);
}

struct Lookup {
    Table* table;
    const char16_t* units;
    uint32_t count;
    uint32_t hash;
    size_t freeSlot;
};

const System::String* LoadString(const Entry& e) { return __atomic_load_n(&e.string, __ATOMIC_RELAXED); }

// The string of the text, else null with the slot an insert takes.
System::String* Find(Lookup& l) {
    const size_t mask = l.table->capacity - 1;
    l.freeSlot = SIZE_MAX;
    for (size_t i = l.hash & mask;; i = (i + 1) & mask) {
        const Entry& e = l.table->entries[i];
        if (e.length == 0) {
            if (l.freeSlot == SIZE_MAX) l.freeSlot = i;
            return nullptr;
        }
        const System::String* s = LoadString(e);
        if (s == nullptr) {
            if (l.freeSlot == SIZE_MAX) l.freeSlot = i;
            continue;
        }
        if (e.hash != l.hash || e.length != l.count) continue;
        if (std::memcmp(s->Chars(), l.units, sizeof(char16_t) * l.count) == 0) return const_cast<System::String*>(s);
    }
}

void* CountLiveLocked(void* data) {
    const Table& t = *static_cast<const Table*>(data);
    size_t live = 0;
    for (size_t i = 0; i < t.capacity; ++i) live += t.entries[i].string != nullptr;
    return reinterpret_cast<void*>(live);
}

struct Move {
    Table* table;
    Entry* fresh;
    size_t capacity;
    Entry* old;
};

void* MoveLocked(void* data) {
    Move& m = *static_cast<Move*>(data);
    Table& t = *m.table;
    size_t used = 0;
    for (size_t i = 0; i < t.capacity; ++i) {
        const Entry& e = t.entries[i];
        if (e.string == nullptr) continue;
        size_t j = e.hash & (m.capacity - 1);
        while (m.fresh[j].length != 0) j = (j + 1) & (m.capacity - 1);
        m.fresh[j] = e;
        ++used;
    }
    m.old = t.entries;
    t.entries = m.fresh;
    t.capacity = m.capacity;
    t.used = used;
    return nullptr;
}

size_t LiveOf(Table& t) {
    if (t.entries == nullptr) return 0;
    return reinterpret_cast<size_t>(GC_call_with_alloc_lock(&CountLiveLocked, &t));
}

// Under the table's mutex: the live entries moved into a table sized for them, the cleared ones dropped. The
// memory is taken and given back outside the collector's lock.
void Rebuild(Table& t) {
    size_t capacity = kFirstCapacity;
    while (capacity < (LiveOf(t) + 1) * 4) capacity *= 2;
    auto* fresh = static_cast<Entry*>(std::calloc(capacity, sizeof(Entry)));
    if (fresh == nullptr) std::abort();
    Move m{&t, fresh, capacity, nullptr};
    GC_call_with_alloc_lock(&MoveLocked, &m);
    std::free(m.old);
}
}  // namespace

System::String* SharedString(std::string_view utf8) {
    char16_t units[kSharedStringMaxBytes];
    uint32_t count = 0;
    if (utf8.empty() || utf8.size() > kSharedStringMaxBytes || !DecodeStrict(utf8, units, count))
        return System::String::New(utf8);
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.entries == nullptr) {
        t.chained = GC_get_on_collection_event();
        GC_set_on_collection_event(&OnCollectionEvent);
    }
    if (t.entries == nullptr || (t.used + 1) * 2 > t.capacity) Rebuild(t);
    Lookup l{&t, units, count, HashOf(utf8), SIZE_MAX};
    if (System::String* found = Find(l)) return found;
    // The free slot stays free while the string is made: a collection only clears entries. The string word is set
    // last: a collection that stops this thread before it finds nothing to clear there.
    System::String* made = System::String::NewUtf16(units, static_cast<int32_t>(count));
    Entry& e = t.entries[l.freeSlot];
    if (e.length == 0) ++t.used;
    e.hash = l.hash;
    e.length = count;
    __atomic_store_n(&e.string, made, __ATOMIC_RELEASE);
    return made;
}

size_t SharedStringsLive() {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return LiveOf(t);
}

size_t SharedStringsCapacity() {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.capacity;
}
}  // namespace managed
