/*
 * Makes managed strings from UTF-8 or UTF-16, converts them back, compares and hashes them, and
 * keeps the table of interned ones. Every string made here comes from Allocate, which sets the
 * length and leaves the code units for its caller to fill before handing the string on. New widens
 * ASCII directly and sends other text through Utf8ToUtf16 and NewUtf16. Intern and FindInterned
 * share one table under one mutex, while the empty string sits in a static root of its own.
 */
#include "platform/managed/String.h"

#include <gc/gc.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Intern.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"

namespace managed {
std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    // Enough for the whole result: a sequence of one to three bytes gives one unit, one of four
    // bytes gives two, and a bad run of at least one byte gives one.
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        uint32_t min;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            out.push_back(u'\uFFFD');  // stray continuation or invalid lead byte
            ++i;
            continue;
        }
        int k = 1;
        for (; k <= extra && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
        // k counts the lead byte and the continuation bytes taken, so the skip drops nothing
        // unread: E2 82 41 stops at k = 2, gives one U+FFFD and reads 41 as 'A' next. The overlong
        // E0 80 80 is read whole, but its cp of 0 is below the min of 0x800: one U+FFFD for all
        // three bytes.
        if (k <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');  // truncated, overlong or out of range: one replacement per bad run
            i += static_cast<size_t>(k);
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void AppendUtf16AsUtf8(std::string& out, const char16_t* s, size_t n) {
    // The leading ASCII run (most texts are ASCII whole: names, keys, messages) is written into room
    // made once; the rest, from the first wider unit, a unit at a time.
    const size_t start = out.size();
    out.resize(start + n);
    char* d = out.data() + start;
    size_t ascii = 0;
    while (ascii < n && s[ascii] < 0x80) {
        d[ascii] = static_cast<char>(s[ascii]);
        ++ascii;
    }
    out.resize(start + ascii);
    for (size_t i = ascii; i < n; ++i) {
        uint32_t c = s[i];
        // Only a high surrogate followed at once by a low one is joined: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and the extra ++i steps over the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {  // unpaired surrogates land here too, encoded directly
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

std::string ToUTF8(const System::String* s) { return s ? s->ToUTF8() : std::string(); }
}  // namespace managed

namespace System {
String* String::Allocate(int32_t length) {
    if (length < 0) managed::ThrowNew<ArgumentOutOfRangeException>("length");
    managed::Class* k = managed::ClassOf<String>();
    if (!k) managed::FatalUnregisteredClass("System.String");
    // Room for one unit more than the length: three units take 20 + 2 * 4 = 28 bytes. The length
    // is widened before the + 1, so the largest int32_t does not overflow there.
    size_t bytes = kCharsOffset + sizeof(char16_t) * (static_cast<size_t>(length) + 1);
    void* mem = managed::AllocObjectMemory(bytes, true);
    String* s;
    {
        managed::detail::ConstructingScope scope(k);
        s = ::new (mem) String();
    }
    s->length_ = length;
    return s;
}

String* String::NewUtf16(const char16_t* chars, int32_t length) {
    String* s = Allocate(length);
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (length > 0) std::memcpy(s->MutableChars(), chars, sizeof(char16_t) * static_cast<size_t>(length));
    return s;
}

String* String::New(std::string_view utf8) {
    if (utf8.empty()) return Empty();
    size_t n = utf8.size();
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
    if (i == n && n <= INT32_MAX) {  // plain ASCII: widen in place, no temporary
        String* s = Allocate(static_cast<int32_t>(n));
        char16_t* out = s->MutableChars();
        for (size_t k = 0; k < n; ++k) out[k] = static_cast<char16_t>(utf8[k]);
        return s;
    }
    // The number of units is known only after decoding, so the text is decoded into native memory
    // first, then copied into a string of the exact size.
    std::u16string u = managed::Utf8ToUtf16(utf8);
    return NewUtf16(u.data(), static_cast<int32_t>(u.size()));
}

String* String::New(const char* utf8) { return utf8 ? New(std::string_view(utf8)) : Empty(); }

namespace {
// ResetStatics for the Corlib image sets this to null; the next call of Empty then makes another.
managed::StaticRoot<String> s_empty{managed::StaticImage::Corlib};
}

String* String::Empty() {
    String* e = s_empty.Get();
    if (e == nullptr) {
        e = Allocate(0);
        s_empty = e;
    }
    return e;
}

namespace {
// Interned strings live for the process. They are held in uncollectable blocks of pointers, which the collector scans
// as roots, and the table maps each text to its slot, so the table itself is plain native memory; looked up by any
// text without making a key string. Not behind GC handles: a string first interned while many handles were live
// (a screen of a few thousand widgets) took a slot high in the handle table and kept that page from ever being given
// back.
struct InternTable {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static constexpr uint32_t kBlockSlots = 256;
    std::mutex mutex;
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> slots;
    std::vector<String**> blocks;
    uint32_t count = 0;

    String*& Slot(uint32_t index) { return blocks[index / kBlockSlots][index % kBlockSlots]; }
};
InternTable& Interned() {
    static InternTable* table = new InternTable;
    return *table;
}
}  // namespace

String* String::Intern(std::string_view utf8) {
    InternTable& table = Interned();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.slots.find(utf8);
    if (it != table.slots.end()) return table.Slot(it->second);
    String* s = New(utf8);
    // A block is added whenever the count reaches a multiple of 256, starting at 0, so index 300
    // is entry 44 of block 1. Existing blocks never move or grow, which keeps the indexes stored
    // in the map good.
    if (table.count % InternTable::kBlockSlots == 0) {
        void* block = GC_MALLOC_UNCOLLECTABLE(sizeof(String*) * InternTable::kBlockSlots);
        if (block == nullptr) {
            managed::Log(managed::LogLevel::Error, "out of managed memory (the interned strings' table)");
            std::abort();
        }
        std::memset(block, 0, sizeof(String*) * InternTable::kBlockSlots);
        table.blocks.push_back(static_cast<String**>(block));
    }
    const uint32_t index = table.count++;
    table.Slot(index) = s;
    table.slots.emplace(std::string(utf8), index);
    return s;
}

char16_t String::operator[](int32_t i) const {
    // One unsigned comparison covers both ends: -1 becomes 4294967295, which is beyond any length.
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(length_)) {
        managed::ThrowNew<IndexOutOfRangeException>("Index was outside the bounds of the array.");
    }
    return Chars()[i];
}

std::string String::ToUTF8() const {
    std::string out;
    managed::AppendUtf16AsUtf8(out, Chars(), static_cast<size_t>(length_));
    return out;
}

// Compares encoded bytes instead of decoding the text, which would turn bad bytes into U+FFFD: a
// stray FF byte does not equal a string that holds U+FFFD.
bool String::EqualsUtf8(std::string_view text) const { return ToUTF8() == text; }

bool String::Equals(const String* a, const String* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->View() == b->View();
}

bool String::Equals(Object* other) {
    if (other == this) return true;
    if (other == nullptr || other->GetClass() != GetClass()) return false;
    return Equals(this, static_cast<String*>(other));
}

int32_t String::GetHashCode() {
    // The same steps as HashOf in SharedStrings.cpp, but over UTF-16 units, not UTF-8 bytes: the
    // two agree on ASCII text and can differ on other text, so neither hash can stand in for the
    // other.
    uint32_t h = 2166136261u;
    for (char16_t c : View()) h = (h ^ c) * 16777619u;
    return static_cast<int32_t>(h);
}

String* String::Concat(String* a, String* b) {
    // With one side null or empty the other is returned itself, not a copy, which is sound because
    // strings are immutable. Two nulls give the empty string, never null.
    if (IsNullOrEmpty(a)) return b ? b : Empty();
    if (IsNullOrEmpty(b)) return a;
    String* s = Allocate(a->length_ + b->length_);
    std::memcpy(s->MutableChars(), a->Chars(), sizeof(char16_t) * static_cast<size_t>(a->length_));
    std::memcpy(s->MutableChars() + a->length_, b->Chars(), sizeof(char16_t) * static_cast<size_t>(b->length_));
    return s;
}
}  // namespace System

namespace managed {
System::String* FindInterned(std::string_view utf8) {
    // Only looks: a text that was never interned gives null and is not added.
    System::InternTable& table = System::Interned();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.slots.find(utf8);
    return it != table.slots.end() ? table.Slot(it->second) : nullptr;
}
}  // namespace managed
