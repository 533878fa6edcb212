#include "platform/managed/SharedStrings.h"

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <cstdint>
#include <cstdlib>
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
    uint32_t length;  // 0: never used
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

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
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
    std::string_view text;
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
        if (e.hash != l.hash || e.length != l.text.size()) continue;
        const char16_t* chars = s->Chars();
        size_t k = 0;
        while (k < l.text.size() && chars[k] == static_cast<unsigned char>(l.text[k])) ++k;
        if (k == l.text.size()) return const_cast<System::String*>(s);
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
    if (utf8.empty() || utf8.size() > kSharedStringMaxBytes || !IsAscii(utf8)) return System::String::New(utf8);
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.entries == nullptr) {
        t.chained = GC_get_on_collection_event();
        GC_set_on_collection_event(&OnCollectionEvent);
    }
    if (t.entries == nullptr || (t.used + 1) * 2 > t.capacity) Rebuild(t);
    Lookup l{&t, utf8, HashOf(utf8), SIZE_MAX};
    if (System::String* found = Find(l)) return found;
    // The free slot stays free while the string is made: a collection only clears entries. The string word is set
    // last: a collection that stops this thread before it finds nothing to clear there.
    System::String* made = System::String::New(utf8);
    Entry& e = t.entries[l.freeSlot];
    if (e.length == 0) ++t.used;
    e.hash = l.hash;
    e.length = static_cast<uint32_t>(utf8.size());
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
