#include "platform/managed/json/Json.h"

#include <gc/gc_allocator.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/managed/GcAllocator.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Intern.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/ObjectArena.h"
#include "platform/managed/SharedStrings.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace managed::json {
namespace {

// The classes the value model is made of, looked up once.
struct ModelClasses {
    Class* object = ClassOf<JsonObject>();
    Class* array = ClassOf<JsonArray>();
    Class* arrayItems = ClassOf<Array<System::Object*>>();
    Class* string = ClassOf<System::String>();
    Class* int64 = ClassOf<int64_t>();
    Class* float64 = ClassOf<double>();
    Class* boolean = ClassOf<bool>();
    Class* float32 = ClassOf<float>();
    Class* character = ClassOf<char16_t>();
    Class* int32 = ClassOf<int32_t>();
    Class* int16 = ClassOf<int16_t>();
    Class* int8 = ClassOf<int8_t>();
    Class* uint64 = ClassOf<uint64_t>();
    Class* uint32 = ClassOf<uint32_t>();
    Class* uint16 = ClassOf<uint16_t>();
    Class* uint8 = ClassOf<uint8_t>();
};
const ModelClasses& Model() {
    static const ModelClasses classes;
    return classes;
}

// Boxes shared by every parse: booleans and the small integers answers are full of. Boxes are never
// written through, so one object per value is enough. The vector's block is scanned by the collector
// and never freed.
constexpr int64_t kSmallIntMin = -128;
constexpr int64_t kSmallIntMax = 1023;
using BoxTable = std::vector<System::Object*, traceable_allocator<System::Object*>>;
const BoxTable& SharedBoxes() {
    static const BoxTable table = [] {
        BoxTable t;
        t.reserve(static_cast<size_t>(kSmallIntMax - kSmallIntMin + 3));
        for (int64_t v = kSmallIntMin; v <= kSmallIntMax; ++v) t.push_back(Box(v));
        t.push_back(Box(false));
        t.push_back(Box(true));
        return t;
    }();
    return table;
}
// The integers above those up to kSharedIntMax get their shared box when a parse first meets them:
// stats, prices and identifiers of a few thousand repeat from answer to answer. The slots are a root
// of the collector, so at most kSharedIntMax - kSmallIntMax boxes are ever kept; a box two threads
// make at once is the one that took the slot first.
constexpr int64_t kSharedIntMax = 16383;
System::Object* LazySharedBox(int64_t v) {
    using Slot = std::atomic<System::Object*>;
    constexpr size_t kSlots = static_cast<size_t>(kSharedIntMax - kSmallIntMax);
    static Slot* const slots = [] {
        auto* block = static_cast<Slot*>(GC_MALLOC_UNCOLLECTABLE(sizeof(Slot) * kSlots));
        for (size_t i = 0; i < kSlots; ++i) ::new (&block[i]) Slot(nullptr);
        return block;
    }();
    Slot& slot = slots[static_cast<size_t>(v - kSmallIntMax - 1)];
    if (System::Object* box = slot.load(std::memory_order_acquire)) return box;
    System::Object* made = Box(v);
    System::Object* held = nullptr;
    return slot.compare_exchange_strong(held, made, std::memory_order_acq_rel) ? made : held;
}
bool IsShared(int64_t v) { return v >= kSmallIntMin && v <= kSharedIntMax; }
System::Object* BoxInt64(int64_t v) {
    if (v >= kSmallIntMin && v <= kSmallIntMax) return SharedBoxes()[static_cast<size_t>(v - kSmallIntMin)];
    if (v > kSmallIntMax && v <= kSharedIntMax) return LazySharedBox(v);
    return Box(v);
}

// Short ASCII texts already made in this parse: answers repeat the same keys (and words such as
// skill types, names and time stamps) in every element of their lists, and one string object serves
// them all. Each entry also keeps the string's hash code, which the object's dictionary needs for
// every key.
class TextCache {
  public:
    static constexpr uint32_t kMaxKeyLength = 32;
    static constexpr uint32_t kMaxValueLength = 32;

    // The text's bytes in four words, zero-padded. The text lies in the parse buffer, which has
    // readable bytes before its start (kLeadingPadding), so a short tail is read as the word ending at
    // the text's end: the reader has just stored the NUL after it, and a load reaching over that
    // store would wait for it.
    struct Probe {
        uint64_t words[4];
        uint32_t length;
        uint32_t hash;
    };
    // False when the text is not ASCII.
    static bool MakeProbe(const char* s, uint32_t length, Probe& probe) {
        uint64_t high = 0;
        uint64_t h = length * 0x9E3779B97F4A7C15ull;
        for (uint32_t k = 0; k < 4; ++k) {
            uint64_t word = 0;
            const uint32_t at = k * 8;
            if (at + 8 <= length) {
                std::memcpy(&word, s + at, 8);
            } else if (at < length) {
                std::memcpy(&word, s + length - 8, 8);
                word >>= 8 * (8 - (length - at));
            }
            probe.words[k] = word;
            high |= word;
            h ^= word * kMixers[k];
        }
        probe.length = length;
        probe.hash = static_cast<uint32_t>(h ^ (h >> 32));
        return (high & 0x8080808080808080ull) == 0;
    }

    struct Hit {
        System::String* text;
        int32_t stringHash;
    };
    bool Find(const Probe& p, Hit& hit) const {
        if (!texts_) return false;
        for (uint32_t i = p.hash & kMask;; i = (i + 1) & kMask) {
            if (!texts_[i]) return false;
            if (hashes_[i] != p.hash) continue;
            const Entry& e = entries_[i];
            if (e.length == p.length && e.words[0] == p.words[0] && e.words[1] == p.words[1] &&
                e.words[2] == p.words[2] && e.words[3] == p.words[3]) {
                hit = Hit{texts_[i], e.stringHash};
                return true;
            }
        }
    }
    void Add(const Probe& p, const Hit& made) {
        if (!texts_) {
            texts_ = static_cast<System::String**>(GC_MALLOC(sizeof(System::String*) * kSlots));
            hashes_.resize(kSlots);
            entries_.resize(kSlots);
        }
        if (count_ >= kSlots / 2) return;
        uint32_t i = p.hash & kMask;
        while (texts_[i]) i = (i + 1) & kMask;
        texts_[i] = made.text;
        hashes_[i] = p.hash;
        entries_[i] = Entry{{p.words[0], p.words[1], p.words[2], p.words[3]}, p.length, made.stringHash};
        ++count_;
    }

  private:
    static constexpr uint64_t kMixers[4] = {0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0xD6E8FEB86659FD93ull,
                                            0xC2B2AE3D27D4EB4Full};
    static constexpr uint32_t kSlots = 1024;
    static constexpr uint32_t kMask = kSlots - 1;
    struct Entry {
        uint64_t words[4];
        uint32_t length;
        int32_t stringHash;
    };
    System::String** texts_ = nullptr;  // collector memory, reached from this object on the stack
    std::vector<uint32_t> hashes_;
    std::vector<Entry> entries_;
    uint32_t count_ = 0;
};

// Numbers already boxed in this parse, beyond the shared boxes: stats, prices and rates repeat from
// element to element of a list. One slot per hash of the value's bits; a slot keeps the last box made
// for its hash, so a repeat finds it while the slot holds that value. Integer and double boxes of the
// same bits are told apart by their class.
class NumberCache {
  public:
    template <class T>
    System::Object* Box(T v) {
        static_assert(sizeof(T) == sizeof(uint64_t));
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (!boxes_) boxes_ = static_cast<System::Object**>(GC_MALLOC(sizeof(System::Object*) * kSlots));
        const uint32_t slot = static_cast<uint32_t>(((bits ^ (bits >> 29)) * 0xBF58476D1CE4E5B9ull) >> 54) & kMask;
        System::Object* held = boxes_[slot];
        Class* k = ClassOf<T>();
        if (held && held->GetClass() == k && std::memcmp(UnboxAddress(held), &bits, sizeof bits) == 0) return held;
        System::Object* made = managed::Box(v);
        boxes_[slot] = made;
        return made;
    }

  private:
    static constexpr uint32_t kSlots = 1024;
    static constexpr uint32_t kMask = kSlots - 1;
    System::Object** boxes_ = nullptr;  // collector memory, reached from this object on the stack
};

bool IsAscii(const char* s, size_t length) {
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, s + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < length; ++i) {
        if (static_cast<uint8_t>(s[i]) >= 0x80) return false;
    }
    return true;
}

// The length in UTF-16 units of well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF);
// -1 for anything else. A lone surrogate escape ("\udc00") reaches here encoded, and fails too.
int64_t Utf16Length(const uint8_t* u, size_t length) {
    int64_t units = 0;
    for (size_t i = 0; i < length;) {
        const uint8_t c = u[i];
        if (c < 0x80) {
            ++units;
            ++i;
            continue;
        }
        size_t n;
        uint8_t low = 0x80, high = 0xBF;  // the range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return -1;
        }
        if (i + n > length || u[i + 1] < low || u[i + 1] > high) return -1;
        for (size_t k = 2; k < n; ++k) {
            if ((u[i + k] & 0xC0) != 0x80) return -1;
        }
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

// The hash code of ASCII as a managed string (String.GetHashCode: FNV-1a over the UTF-16 units,
// which are the bytes here).
int32_t AsciiHash(const char* s, size_t length) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<uint8_t>(s[i])) * 16777619u;
    return static_cast<int32_t>(h);
}

// ASCII as a managed string, with the string's hash code (AsciiHash).
System::String* WidenAscii(const char* s, size_t length, int32_t& stringHash) {
    System::String* out = System::String::Allocate(static_cast<int32_t>(length));
    char16_t* d = out->MutableChars();
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        d[i] = c;
        h = (h ^ c) * 16777619u;
    }
    stringHash = static_cast<int32_t>(h);
    return out;
}

// A string value or key as a managed string; null when it is not well-formed UTF-8.
System::String* DecodeUtf8(const char* s, size_t length) {
    if (IsAscii(s, length)) {
        int32_t unused = 0;
        return WidenAscii(s, length, unused);
    }
    const auto* u = reinterpret_cast<const uint8_t*>(s);
    const int64_t units = Utf16Length(u, length);
    if (units < 0) return nullptr;
    System::String* out = System::String::Allocate(static_cast<int32_t>(units));
    char16_t* d = out->MutableChars();
    for (size_t i = 0; i < length;) {
        uint8_t c = u[i];
        if (c < 0x80) {
            *d++ = c;
            i += 1;
        } else if (c < 0xE0) {
            *d++ = static_cast<char16_t>(((c & 0x1F) << 6) | (u[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            *d++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((u[i + 1] & 0x3F) << 6) | (u[i + 2] & 0x3F));
            i += 3;
        } else {
            uint32_t cp =
                ((c & 0x07u) << 18) | ((u[i + 1] & 0x3Fu) << 12) | ((u[i + 2] & 0x3Fu) << 6) | (u[i + 3] & 0x3Fu);
            cp -= 0x10000;
            *d++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            i += 4;
        }
    }
    return out;
}

// Whether a decimal token that from_chars found out of range is too large (else too small).
bool TokenOverflows(const char* s, size_t length) {
    size_t i = s[0] == '-' ? 1 : 0;
    int64_t magnitude = 0;  // the power of ten of the first significant digit, plus one
    bool seen = false, point = false;
    int64_t leadingZeros = 0;
    for (; i < length && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            point = true;
        } else if (!seen && s[i] == '0') {
            if (point) ++leadingZeros;
        } else if (!seen) {
            seen = true;
            if (point)
                magnitude = -leadingZeros;
            else
                magnitude = 1;
        } else if (!point) {
            ++magnitude;
        }
    }
    int64_t exponent = 0;
    if (i < length) {
        ++i;
        bool negative = i < length && s[i] == '-';
        if (i < length && (s[i] == '-' || s[i] == '+')) ++i;
        for (; i < length && exponent < 100000; ++i) exponent = exponent * 10 + (s[i] - '0');
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// An integer token's box from its digits' magnitude and its sign: 0 beyond 64 bits. With a cache, a value
// already boxed in this parse is that box.
System::Object* IntegerBox(uint64_t magnitude, bool negative, NumberCache* cache) {
    const uint64_t limit = negative ? (uint64_t{1} << 63) : (uint64_t{1} << 63) - 1;
    if (magnitude > limit) return BoxInt64(0);
    const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return cache && !IsShared(value) ? cache->Box(value) : BoxInt64(value);
}

// A number token: Double when it has a ".", else Int64 (0 with an exponent or beyond 64 bits). With a
// cache, a value already boxed in this parse is that box.
bool MakeNumber(const char* s, size_t length, System::Object*& out, NumberCache* cache) {
    const bool negative = s[0] == '-';
    size_t i = negative ? 1 : 0;
    uint64_t v = 0;
    bool overflow = false;
    for (; i < length; ++i) {
        const unsigned digit = static_cast<unsigned>(s[i] - '0');
        if (digit > 9) break;
        overflow |= __builtin_mul_overflow(v, 10u, &v) || __builtin_add_overflow(v, uint64_t{digit}, &v);
    }
    if (i < length && s[i] == '.') {
        double d = 0;
        auto r = std::from_chars(s, s + length, d);
        if (r.ec == std::errc::result_out_of_range) {
            if (TokenOverflows(s, length)) return false;
            d = negative ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != s + length) {
            return false;
        }
        out = cache ? cache->Box(d) : Box(d);
        return true;
    }
    out = i < length || overflow ? BoxInt64(0) : IntegerBox(v, negative, cache);  // 0 for an exponent
    return true;
}

// Builds the value model from the reader's events: finished values wait on a stack that the
// collector scans until their object or array closes.
class ValueBuilder {
  public:
    explicit ValueBuilder(size_t textLength) : cacheTexts_(textLength >= 2048) { values_.reserve(64); }

    bool Null() { return Push(nullptr); }
    bool Bool(bool b) { return Push(shared_[kSmallIntMax - kSmallIntMin + 1 + b]); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
        System::Object* v = nullptr;
        return MakeNumber(s, length, v, cacheTexts_ ? &numbers_ : nullptr) && Push(v);
    }
    // A token of digits alone (no point, no exponent) that the reader has already added up, up to 2^64 - 1.
    bool Integer(uint64_t magnitude, bool negative) {
        if (magnitude <= static_cast<uint64_t>(negative ? -kSmallIntMin : kSmallIntMax)) {
            const int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
            return Push(shared_[v - kSmallIntMin]);
        }
        return Push(IntegerBox(magnitude, negative, cacheTexts_ ? &numbers_ : nullptr));
    }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        TextCache::Hit made;
        return MakeText(s, length, TextCache::kMaxValueLength, false, made) && Push(made.text);
    }
    [[gnu::always_inline]] bool Key(const char* s, rapidjson::SizeType length, bool) {
        TextCache::Hit made;
        KeyMemo* memo = cacheTexts_ ? MemoOfThisPlace() : nullptr;
        if (memo != nullptr && memo->bytes != nullptr && memo->length == length && SameBytes(memo->bytes, s, length)) {
            made = memo->made;
        } else {
            if (!MakeText(s, length, TextCache::kMaxKeyLength, true, made)) return false;
            if (memo != nullptr) *memo = KeyMemo{s, length, made};
        }
        keyHashes_.push_back(made.stringHash);
        return Push(made.text);
    }
    bool StartObject() { return Open(); }
    bool StartArray() { return Open(); }
    bool EndObject(rapidjson::SizeType members) {
        const size_t start = frames_.back();
        frames_.pop_back();
        const auto n = static_cast<int32_t>(members);
        JsonObject* object;
        if (cacheTexts_ && n > 0) {
            // A long text's objects and lists are made together and go together: one arena, no sweep each.
            object = arena_.Make<JsonObject>(n, arena_.Take(JsonObject::StorageBytes(n)));
        } else {
            object = New<JsonObject>(n);
        }
        const size_t firstKey = keyHashes_.size() - members;
        object->SetItemsHashed(values_.data() + start, keyHashes_.data() + firstKey, static_cast<int32_t>(members));
        values_.resize(start);
        keyHashes_.resize(firstKey);
        return Push(object);
    }
    bool EndArray(rapidjson::SizeType elements) {
        const size_t start = frames_.back();
        frames_.pop_back();
        const auto n = static_cast<int32_t>(elements);
        JsonArray* array;
        if (cacheTexts_ && n > 0) {
            // The list and its items side by side, filled as the list's own Add would leave them.
            Class* itemsClass = Model().arrayItems;
            auto* items = static_cast<Array<System::Object*>*>(
                NewArrayOfClassAt(arena_.Take(ArrayBytes(itemsClass, n)), itemsClass, n));
            std::memcpy(items->Get(), values_.data() + start, sizeof(System::Object*) * static_cast<size_t>(n));
            array = arena_.Make<JsonArray>();
            array->_items = items;
            array->_size = n;
            array->_version = n;
        } else {
            array = New<JsonArray>(n);
            for (size_t i = start; i < values_.size(); ++i) array->Add(values_[i]);
        }
        values_.resize(start);
        return Push(array);
    }

    System::Object* Result() const { return values_.empty() ? nullptr : values_.back(); }

  private:
    // The key last read at one place (its depth and its number in its object): the elements of a list repeat
    // their keys in the same order, so a key is first compared, byte for byte, with the one the element before
    // had at its place, sparing the text cache's hashing and probing. The bytes stay in the parse buffer
    // (strings are decoded within their own span), and the string is one of the value model's keys.
    struct KeyMemo {
        const char* bytes;
        uint32_t length;
        TextCache::Hit made;
    };
    // Keys are short: up to 32 bytes are compared a word at a time (both texts lie in the parse buffer, with
    // readable bytes before and after them), longer ones by memcmp.
    static bool SameBytes(const char* a, const char* b, uint32_t length) {
        if (length > 32) return std::memcmp(a, b, length) == 0;
        if (length < 8) {
            if (length == 0) return true;
            uint64_t x, y;
            std::memcpy(&x, a + length - 8, 8);
            std::memcpy(&y, b + length - 8, 8);
            return ((x ^ y) >> (8 * (8 - length))) == 0;
        }
        uint64_t diff = 0;
        uint32_t at = 0;
        for (; at + 8 <= length; at += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + at, 8);
            std::memcpy(&y, b + at, 8);
            diff |= x ^ y;
        }
        if (at < length) {
            uint64_t x, y;
            std::memcpy(&x, a + length - 8, 8);
            std::memcpy(&y, b + length - 8, 8);
            diff |= x ^ y;
        }
        return diff == 0;
    }
    static constexpr size_t kMemoDepths = 8;
    static constexpr size_t kMemoPlaces = 64;
    KeyMemo* MemoOfThisPlace() {
        const size_t depth = frames_.size();                         // the object's own level, 1 for the outermost
        const size_t place = (values_.size() - frames_.back()) / 2;  // a key and a value a member so far
        if (depth > kMemoDepths || place >= kMemoPlaces) return nullptr;
        if (keyMemos_.empty()) keyMemos_.resize(kMemoDepths * kMemoPlaces, KeyMemo{nullptr, 0, {nullptr, 0}});
        return &keyMemos_[(depth - 1) * kMemoPlaces + place];
    }

    bool Push(System::Object* v) {
        values_.push_back(v);
        return true;
    }
    bool Open() {
        if (frames_.size() >= static_cast<size_t>(kMaxDepth)) return false;
        frames_.push_back(values_.size());
        return true;
    }
    // A key or string value; the same object for the same short ASCII text. False for ill-formed UTF-8.
    bool MakeText(const char* s, rapidjson::SizeType length, uint32_t cacheLimit, bool hashed, TextCache::Hit& made) {
        TextCache::Probe probe;
        if (cacheTexts_ && length <= cacheLimit && TextCache::MakeProbe(s, length, probe)) {
            if (cache_.Find(probe, made)) return true;
            // A key the code reads by a literal becomes that literal: a record's reads then find their
            // keys by identity, without comparing the texts.
            System::String* interned = hashed ? FindInterned(std::string_view(s, length)) : nullptr;
            if (interned) {
                made = TextCache::Hit{interned, AsciiHash(s, length)};
            } else if (length <= kSharedStringMaxBytes) {
                // A text the records keep is often kept already, by another answer or record.
                made = TextCache::Hit{SharedString(std::string_view(s, length)), AsciiHash(s, length)};
            } else {
                made.text = WidenAscii(s, length, made.stringHash);
            }
            cache_.Add(probe, made);
            return true;
        }
        if (length > 0 && length <= kSharedStringMaxBytes) {
            const bool ascii = IsAscii(s, length);
            // Ill-formed UTF-8 is refused below, as any text of it is.
            if (ascii || Utf16Length(reinterpret_cast<const uint8_t*>(s), length) >= 0) {
                made.text = SharedString(std::string_view(s, length));
                made.stringHash = !hashed ? 0 : ascii ? AsciiHash(s, length) : made.text->GetHashCode();
                return true;
            }
        }
        made.text = DecodeUtf8(s, length);
        if (!made.text) return false;
        made.stringHash = hashed ? made.text->GetHashCode() : 0;
        return true;
    }

    std::vector<System::Object*, managed::GcAllocator<System::Object*>> values_;
    std::vector<KeyMemo, traceable_allocator<KeyMemo>> keyMemos_;  // scanned: they hold strings
    std::vector<size_t> frames_;
    std::vector<int32_t> keyHashes_;  // of the keys on the value stack
    TextCache cache_;
    NumberCache numbers_;
    ObjectArena arena_;
    const bool cacheTexts_;  // a text long enough to repeat texts and numbers
    System::Object* const* const shared_ = SharedBoxes().data();
};

// Bytes before a text's start, so the last word of a short string inside it can be read whole; NULs
// after its end, so the reader's block scans (aligned 16-byte loads) stay inside the buffer.
constexpr size_t kLeadingPadding = 8;
constexpr size_t kTrailingPadding = 16;

// The text to parse in place (strings are decoded inside it), between its padding.
std::string PaddedCopy(std::string_view utf8) {
    std::string copy;
    copy.reserve(kLeadingPadding + utf8.size() + kTrailingPadding);
    copy.append(kLeadingPadding, ' ');
    copy.append(utf8);
    copy.append(kTrailingPadding, '\0');
    return copy;
}

// The text's grammar, handed to the builder as it goes: strings are decoded in place (an escape's
// bytes written over the text behind the read position) and numbers come as their tokens, checked
// as strictly as a double parse checks them (an integer part that reaches the double range, or an
// exponent beyond it, is invalid). UTF-8 is checked where the builder makes the strings, which also
// catches encoded lone surrogates. It recurses once a level of nesting, which the builder bounds at
// kMaxDepth. The text ends at its first NUL; the padding after it keeps the block scans inside.
class TextReader {
  public:
    TextReader(char* text, ValueBuilder& builder) : p_(text), builder_(builder) {}

    // One value and white space up to the first NUL.
    bool Parse() {
        SkipSpace();
        if (*p_ == '\0' || !Value()) return false;
        SkipSpace();
        return *p_ == '\0';
    }
    const char* Position() const { return p_; }

  private:
    static bool IsDigit(char c) { return static_cast<unsigned>(c - '0') <= 9; }
    // Answers are mostly compact: one compare finds no white space before a token.
    void SkipSpace() {
        if (static_cast<unsigned char>(*p_) > ' ') return;
        while (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t') ++p_;
    }
    bool Literal(const char* word, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            if (p_[i] != word[i]) return false;
        }
        p_ += length;
        return true;
    }

    bool Value() {
        switch (*p_) {
            case 'n':
                return Literal("null", 4) && builder_.Null();
            case 't':
                return Literal("true", 4) && builder_.Bool(true);
            case 'f':
                return Literal("false", 5) && builder_.Bool(false);
            case '"':
                return Text(false);
            case '{':
                return Object();
            case '[':
                return Array();
            default:
                return Number();
        }
    }

    // A member's or element's value: numbers, most of an answer's values, are read here without a call of
    // their own.
    [[gnu::always_inline]] bool Inner() {
        if (IsDigit(*p_) || *p_ == '-') return Number();
        return Value();
    }
    // A key from its opening quote; one without escapes is handed over here without a call of its own.
    [[gnu::always_inline]] bool Key() {
        char* const start = p_ + 1;
        const char* q = ScanPlain(start);
        if (*q != '"') return Text(true);  // an escape or a control byte: the general reader starts again
        p_ = const_cast<char*>(q) + 1;
        return builder_.Key(start, static_cast<rapidjson::SizeType>(q - start), false);
    }

    bool Object() {
        ++p_;
        if (!builder_.StartObject()) return false;
        SkipSpace();
        if (*p_ == '}') {
            ++p_;
            return builder_.EndObject(0);
        }
        for (rapidjson::SizeType members = 1;; ++members) {
            if (*p_ != '"' || !Key()) return false;
            SkipSpace();
            if (*p_ != ':') return false;
            ++p_;
            SkipSpace();
            if (!Inner()) return false;
            SkipSpace();
            if (*p_ == '}') {
                ++p_;
                return builder_.EndObject(members);
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Array() {
        ++p_;
        if (!builder_.StartArray()) return false;
        SkipSpace();
        if (*p_ == ']') {
            ++p_;
            return builder_.EndArray(0);
        }
        for (rapidjson::SizeType elements = 1;; ++elements) {
            if (!Inner()) return false;
            SkipSpace();
            if (*p_ == ']') {
                ++p_;
                return builder_.EndArray(elements);
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    // The run before the first quote, backslash or control byte.
    static const char* ScanPlain(const char* q) {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1F);
        for (;; q += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                                              _mm_cmpeq_epi8(_mm_max_epu8(x, control), control));
            if (const int mask = _mm_movemask_epi8(stop)) return q + __builtin_ctz(static_cast<unsigned>(mask));
        }
#else
        while (*q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20) ++q;
        return q;
#endif
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }
    // The four hex digits after "\u"; false for anything else.
    bool Hex4(const char*& q, uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i, ++q) {
            const int digit = Hex(*q);
            if (digit < 0) return false;
            unit = (unit << 4) | static_cast<uint32_t>(digit);
        }
        return true;
    }
    // A string from its opening quote; escapes are decoded over the text (a code point as UTF-8).
    bool Text(bool key) {
        char* const start = p_ + 1;
        const char* q = ScanPlain(start);
        char* w = start + (q - start);
        while (*q != '"') {
            if (*q != '\\') return false;  // a control byte, or the text's end
            const char e = q[1];
            q += 2;
            char decoded;
            switch (e) {
                case '"':
                    decoded = '"';
                    break;
                case '\\':
                    decoded = '\\';
                    break;
                case '/':
                    decoded = '/';
                    break;
                case 'b':
                    decoded = '\b';
                    break;
                case 'f':
                    decoded = '\f';
                    break;
                case 'n':
                    decoded = '\n';
                    break;
                case 'r':
                    decoded = '\r';
                    break;
                case 't':
                    decoded = '\t';
                    break;
                case 'u': {
                    uint32_t c = 0;
                    if (!Hex4(q, c)) return false;
                    if (c >= 0xD800 && c <= 0xDBFF) {
                        uint32_t low = 0;
                        if (q[0] != '\\' || q[1] != 'u') return false;
                        q += 2;
                        if (!Hex4(q, low) || low < 0xDC00 || low > 0xDFFF) return false;
                        c = (((c - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
                    }
                    w = PutUtf8(w, c);
                    const char* plain = ScanPlain(q);
                    std::memmove(w, q, static_cast<size_t>(plain - q));
                    w += plain - q;
                    q = plain;
                    continue;
                }
                default:
                    return false;
            }
            *w++ = decoded;
            const char* plain = ScanPlain(q);
            std::memmove(w, q, static_cast<size_t>(plain - q));
            w += plain - q;
            q = plain;
        }
        p_ = const_cast<char*>(q) + 1;
        const auto length = static_cast<rapidjson::SizeType>(w - start);
        return key ? builder_.Key(start, length, false) : builder_.String(start, length, false);
    }
    // A code point as UTF-8 (a lone surrogate too, which the builder then refuses).
    static char* PutUtf8(char* w, uint32_t c) {
        if (c < 0x80) {
            *w++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *w++ = static_cast<char>(0xC0 | (c >> 6));
            *w++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *w++ = static_cast<char>(0xE0 | (c >> 12));
            *w++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *w++ = static_cast<char>(0xF0 | (c >> 18));
            *w++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *w++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        return w;
    }

    // A number token: "-"? ("0" | [1-9][0-9]*) ("." [0-9]+)? ([eE] [+-]? [0-9]+)?. Its digits are
    // also accumulated as a double parse would, which refuses an integer part that reaches the double
    // range and a positive exponent past 308 less the fraction digits it counts.
    [[gnu::always_inline]] bool Number() {
        const char* const start = p_;
        const char* q = p_;
        const bool minus = *q == '-';
        if (minus) ++q;
        uint64_t i64 = 0;
        int significantDigits = 0;
        bool useDouble = false;
        double d = 0;
        if (*q == '0') {
            ++q;
        } else if (*q >= '1' && *q <= '9') {
            // Up to 2^63 (negative) or 2^64 - 1 as an integer, then as a double.
            const uint64_t limit = minus ? 0x0CCCCCCCCCCCCCCCull : 0x1999999999999999ull;
            const char lastDigit = minus ? '8' : '5';
            i64 = static_cast<uint64_t>(*q++ - '0');
            while (IsDigit(*q)) {
                if (i64 >= limit && (i64 != limit || *q > lastDigit)) {
                    d = static_cast<double>(i64);
                    useDouble = true;
                    break;
                }
                i64 = i64 * 10 + static_cast<uint64_t>(*q++ - '0');
                ++significantDigits;
            }
            if (useDouble) {
                while (IsDigit(*q)) {
                    if (d >= 1.7976931348623157e307) return false;  // a tenth of the largest double
                    d = d * 10 + (*q++ - '0');
                }
            }
        } else {
            return false;
        }
        int fractionExponent = 0;
        if (*q == '.') {
            ++q;
            if (!IsDigit(*q)) return false;
            if (!useDouble) {
                while (IsDigit(*q) && i64 <= 0x1FFFFFFFFFFFFFull) {
                    i64 = i64 * 10 + static_cast<uint64_t>(*q++ - '0');
                    --fractionExponent;
                    if (i64 != 0) ++significantDigits;
                }
                d = static_cast<double>(i64);
                useDouble = true;
            }
            for (; IsDigit(*q); ++q) {
                if (significantDigits < 17) {
                    d = d * 10.0 + (*q - '0');
                    --fractionExponent;
                    if (d > 0.0) ++significantDigits;
                }
            }
        }
        const bool exponentPart = *q == 'e' || *q == 'E';
        if (exponentPart) {
            ++q;
            bool negative = false;
            if (*q == '+') {
                ++q;
            } else if (*q == '-') {
                negative = true;
                ++q;
            }
            if (!IsDigit(*q)) return false;
            if (negative) {
                while (IsDigit(*q)) ++q;
            } else {
                const int maxExponent = 308 - fractionExponent;
                int exponent = 0;
                while (IsDigit(*q)) {
                    exponent = exponent * 10 + (*q++ - '0');
                    if (exponent > maxExponent) return false;
                }
            }
        }
        p_ = const_cast<char*>(q);
        // Most tokens are plain integers whose digits are added up above: the builder need not read them again.
        if (!useDouble && !exponentPart) return builder_.Integer(i64, minus);
        return builder_.RawNumber(start, static_cast<rapidjson::SizeType>(q - start), false);
    }

    char* p_;
    ValueBuilder& builder_;
};

// `text` holds `length` bytes and then kTrailingPadding NULs, with kLeadingPadding bytes before it:
// the reader stops at the first NUL, and a NUL inside the text leaves bytes unread.
bool ParseInPlace(char* text, size_t length, System::Object*& value) {
    ValueBuilder builder(length);
    TextReader reader(text, builder);
    if (!reader.Parse() || reader.Position() != text + length) {
        value = nullptr;
        return false;
    }
    value = builder.Result();
    return true;
}

// ---- writing

struct StringOutput {
    using Ch = char;
    std::string* out;
    void Put(char c) { out->push_back(c); }
    void Flush() {}
};
using JsonWriter = rapidjson::Writer<StringOutput>;

// UTF-16 as UTF-8, appended. An unpaired surrogate fails the conversion, or (with `replace`) becomes
// U+FFFD so that a written text stays valid. Answers are mostly ASCII: runs of it are copied a block
// of units at a time into room made once, and the room grows only where a unit takes more than a byte.
bool Utf16ToUtf8(std::u16string_view s, std::string& out, bool replace) {
    const char16_t* u = s.data();
    const size_t n = s.size();
    size_t at = out.size();
    out.resize(at + n);
    char* d = out.data();
    bool ok = true;
    for (size_t i = 0; i < n;) {
#if defined(__SSE2__)
        for (; i + 16 <= n; i += 16, at += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i + 8));
            const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<int16_t>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), _mm_packus_epi16(a, b));
        }
#endif
        for (; i + 8 <= n; i += 8, at += 8) {
            char16_t any = 0;
            for (size_t k = 0; k < 8; ++k) any |= u[i + k];
            if (any >= 0x80) break;
            for (size_t k = 0; k < 8; ++k) d[at + k] = static_cast<char>(u[i + k]);
        }
        if (i + 8 > n) {
            for (; i < n && u[i] < 0x80; ++i) d[at++] = static_cast<char>(u[i]);
            if (i == n) break;
        }
        if (u[i] < 0x80) {
            d[at++] = static_cast<char>(u[i++]);
            continue;
        }
        // One byte a remaining unit is there; this unit (or pair) needs up to three more.
        if (out.size() - at < (n - i) + 3) {
            out.resize(out.size() + (n - i) + 16);
            d = out.data();
        }
        uint32_t c = u[i++];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i < n && u[i] >= 0xDC00 && u[i] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (u[i] - 0xDC00);
                ++i;
            } else if (replace) {
                c = 0xFFFD;
            } else {
                ok = false;
                break;
            }
        }
        if (c < 0x800) {
            d[at++] = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            d[at++] = static_cast<char>(0xE0 | (c >> 12));
            d[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            d[at++] = static_cast<char>(0xF0 | (c >> 18));
            d[at++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            d[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        d[at++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.resize(at);
    return ok;
}

class ValueWriter {
  public:
    explicit ValueWriter(std::string& out) : output_{&out}, writer_(output_) {}

    void Value(System::Object* v, int32_t depth) {
        const ModelClasses& m = Model();
        switch (KindOf(v)) {
            case Kind::Null:
                writer_.Null();
                return;
            case Kind::Boolean:
                writer_.Bool(Unbox<bool>(v));
                return;
            case Kind::Integer: {
                char buf[24];
                auto r = std::to_chars(buf, buf + sizeof buf, IntegerValue(v));
                writer_.RawValue(buf, static_cast<size_t>(r.ptr - buf), rapidjson::kNumberType);
                return;
            }
            case Kind::Double:
                Number(Unbox<double>(v), false);
                return;
            case Kind::String:
                Text(static_cast<System::String*>(v)->View());
                return;
            case Kind::Object: {
                Enter(depth);
                writer_.StartObject();
                for (auto& entry : *static_cast<JsonObject*>(v)) {
                    Key(entry.key->View());
                    Value(entry.value, depth + 1);
                }
                writer_.EndObject();
                return;
            }
            case Kind::Array: {
                Enter(depth);
                writer_.StartArray();
                auto* array = static_cast<JsonArray*>(v);
                for (int32_t i = 0; i < array->Count(); ++i) Value((*array)[i], depth + 1);
                writer_.EndArray();
                return;
            }
            case Kind::Other:
                break;
        }
        Class* k = v->GetClass();
        if (k == m.float32) {
            Number(Unbox<float>(v), true);
        } else if (k->GetGenericDefinition() == GetListDefinition() ||
                   k->GetGenericDefinition() == GetDictionaryDefinition()) {
            // Its text would be the class name: a typed list or dictionary is built as a JsonArray or
            // JsonObject by whoever sends it.
            ThrowNew<System::ArgumentException>("Only JsonObject and JsonArray are written as JSON, not %s.",
                                                k->GetFullName().c_str());
        } else {
            Text(TextOf(v));
        }
    }

  private:
    static void Enter(int32_t depth) {
        if (depth >= kMaxDepth) {
            ThrowNew<System::ArgumentException>("The value nests deeper than %d levels (or contains itself).",
                                                static_cast<int>(kMaxDepth));
        }
    }
    static std::u16string_view TextOf(System::Object* v) {
        System::String* s = v ? corlib::ObjectToString(v, nullptr) : nullptr;
        return s ? s->View() : std::u16string_view();
    }
    void Number(double value, bool single) {
        if (!std::isfinite(value)) {
            writer_.Null();
            return;
        }
        text16_.clear();
        if (single) {
            corlib::AppendSingle(text16_, static_cast<float>(value), u"R");
        } else {
            corlib::AppendDoubleShortest(text16_, value);
        }
        // A token without a point reads back as an integer: "1E+21" would be 0, and the 17 digits of a
        // large double ("44444444444444444" for 44444444444444448) another integer. Such texts keep a
        // point; "2" for 2.0 is the integer of the same value and stays as it is.
        number_.clear();
        bool point = false, exponent = false;
        for (char16_t c : text16_) {
            if (c == u'E' && !point) number_ += ".0";
            point |= c == u'.';
            exponent |= c == u'E';
            number_.push_back(static_cast<char>(c));
        }
        if (!point && !exponent && !SpellsInteger(number_, value)) number_ += ".0";
        writer_.RawValue(number_.data(), number_.size(), rapidjson::kNumberType);
    }
    // Whether the digits are exactly the integral value.
    static bool SpellsInteger(const std::string& digits, double value) {
        int64_t i = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        return r.ec == std::errc() && value >= -9223372036854775808.0 && value < 9223372036854775808.0 &&
               value == std::trunc(value) && static_cast<int64_t>(value) == i;
    }
    void Text(std::u16string_view s) {
        utf8_.clear();
        Utf16ToUtf8(s, utf8_, true);
        writer_.String(utf8_.data(), static_cast<rapidjson::SizeType>(utf8_.size()));
    }
    void Key(std::u16string_view s) {
        utf8_.clear();
        Utf16ToUtf8(s, utf8_, true);
        writer_.Key(utf8_.data(), static_cast<rapidjson::SizeType>(utf8_.size()));
    }

    StringOutput output_;
    JsonWriter writer_;
    std::string utf8_;
    std::string number_;
    std::u16string text16_;
};

bool NumberEquals(System::Object* a, Kind ka, System::Object* b, Kind kb) {
    if (ka == Kind::Integer && kb == Kind::Integer) return IntegerValue(a) == IntegerValue(b);
    if (ka == Kind::Double && kb == Kind::Double) return Unbox<double>(a) == Unbox<double>(b);
    // An integer and a double: equal when the double is exactly that integer.
    const int64_t i = ka == Kind::Integer ? IntegerValue(a) : IntegerValue(b);
    const double d = ka == Kind::Double ? Unbox<double>(a) : Unbox<double>(b);
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == std::trunc(d) &&
           static_cast<int64_t>(d) == i;
}

}  // namespace

Kind KindOf(System::Object* value) {
    if (!value) return Kind::Null;
    const ModelClasses& m = Model();
    Class* k = value->GetClass();
    if (k == m.string) return Kind::String;
    if (k == m.int64) return Kind::Integer;
    if (k == m.object) return Kind::Object;
    if (k == m.array) return Kind::Array;
    if (k == m.float64) return Kind::Double;
    if (k == m.boolean) return Kind::Boolean;
    if (k == m.int32 || k == m.int16 || k == m.int8 || k == m.uint32 || k == m.uint16 || k == m.uint8) {
        return Kind::Integer;
    }
    if (k == m.uint64) return Unbox<uint64_t>(value) <= static_cast<uint64_t>(INT64_MAX) ? Kind::Integer : Kind::Other;
    return Kind::Other;
}

int64_t IntegerValue(System::Object* value) {
    const ModelClasses& m = Model();
    Class* k = value->GetClass();
    const void* p = UnboxAddress(value);
    if (k == m.int64) return *static_cast<const int64_t*>(p);
    if (k == m.int32) return *static_cast<const int32_t*>(p);
    if (k == m.int16) return *static_cast<const int16_t*>(p);
    if (k == m.int8) return *static_cast<const int8_t*>(p);
    if (k == m.uint64) return static_cast<int64_t>(*static_cast<const uint64_t*>(p));
    if (k == m.uint32) return *static_cast<const uint32_t*>(p);
    if (k == m.uint16) return *static_cast<const uint16_t*>(p);
    return *static_cast<const uint8_t*>(p);
}

bool TryParse(std::string_view utf8, System::Object*& value) {
    std::string copy = PaddedCopy(utf8);
    return ParseInPlace(copy.data() + kLeadingPadding, utf8.size(), value);
}

System::Object* Parse(std::string_view utf8) {
    System::Object* value = nullptr;
    TryParse(utf8, value);
    return value;
}

bool TryParse(System::String* text, System::Object*& value) {
    value = nullptr;
    if (!text) return false;
    // Room for an ASCII text and its padding at once: the padding's append would otherwise copy the whole text again.
    std::string utf8;
    utf8.reserve(kLeadingPadding + static_cast<size_t>(text->Length()) + kTrailingPadding);
    utf8.append(kLeadingPadding, ' ');
    if (!Utf16ToUtf8(text->View(), utf8, false)) return false;
    const size_t length = utf8.size() - kLeadingPadding;
    utf8.append(kTrailingPadding, '\0');
    return ParseInPlace(utf8.data() + kLeadingPadding, length, value);
}

System::Object* Parse(System::String* text) {
    System::Object* value = nullptr;
    TryParse(text, value);
    return value;
}

void Write(System::Object* value, std::string& out) {
    ValueWriter writer(out);
    writer.Value(value, 0);
}

std::string Write(System::Object* value) {
    std::string out;
    Write(value, out);
    return out;
}

System::String* WriteString(System::Object* value) {
    std::string out;
    Write(value, out);
    return DecodeUtf8(out.data(), out.size());
}

bool ValueEquals(System::Object* a, System::Object* b) {
    const Kind ka = KindOf(a), kb = KindOf(b);
    const bool numberA = ka == Kind::Integer || ka == Kind::Double;
    const bool numberB = kb == Kind::Integer || kb == Kind::Double;
    if (numberA || numberB) return numberA && numberB && NumberEquals(a, ka, b, kb);
    if (ka != kb) return false;
    switch (ka) {
        case Kind::Null:
            return true;
        case Kind::Boolean:
            return Unbox<bool>(a) == Unbox<bool>(b);
        case Kind::String:
            return System::String::Equals(static_cast<System::String*>(a), static_cast<System::String*>(b));
        case Kind::Array: {
            auto* x = static_cast<JsonArray*>(a);
            auto* y = static_cast<JsonArray*>(b);
            if (x->Count() != y->Count()) return false;
            for (int32_t i = 0; i < x->Count(); ++i) {
                if (!ValueEquals((*x)[i], (*y)[i])) return false;
            }
            return true;
        }
        case Kind::Object: {
            auto* x = static_cast<JsonObject*>(a);
            auto* y = static_cast<JsonObject*>(b);
            if (x->Count() != y->Count()) return false;
            auto i = x->begin();
            auto j = y->begin();
            for (; i != x->end(); ++i, ++j) {
                if (!System::String::Equals(i->key, j->key) || !ValueEquals(i->value, j->value)) return false;
            }
            return true;
        }
        default:
            return ObjectEquals(a, b);
    }
}

}  // namespace managed::json
