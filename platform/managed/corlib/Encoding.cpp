/*
 * Converts text between UTF-16 strings and bytes in UTF-8, UTF-16 of either byte order, and ASCII.
 * An Encoding object carries just a kind, and its methods switch on that kind and hand the work to
 * the file-local encoders and decoders. The Utf functions reach the same UTF-8 routines without an
 * Encoding object. Malformed input doesn't stop a conversion: it turns into U+FFFD, or into "?"
 * when encoding to ASCII. UTF-8 encoding takes two passes, Utf8Length to size the buffer and
 * EncodeUtf8 to fill it, so the two must agree on every input.
 */
#include "platform/managed/corlib/Encoding.h"

#include <cstring>

namespace managed::corlib {
namespace {

// Takes one UTF-16 unit and three UTF-8 bytes, so swapping it for a lone surrogate leaves the
// lengths computed below unchanged.
constexpr char16_t kReplacement = 0xFFFD;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Writes UTF-8 to `out` (which has room for Utf8Length bytes) and returns the end; unpaired
// surrogates become U+FFFD.
template <typename Byte>
Byte* EncodeUtf8(std::u16string_view s, Byte* out) {
    const size_t n = s.size();
    const char16_t* p = s.data();
    for (size_t i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            // Four ASCII units at a time while they last.
            while (i + 4 <= n) {
                uint64_t quad;
                std::memcpy(&quad, p + i, 8);
                // The mask has the bits above 0x7F set in each 16-bit lane, so one test finds a
                // non-ASCII unit among the four. It is the same for every lane, so byte order
                // doesn't matter, and memcpy avoids an alignment requirement on p.
                if (quad & 0xFF80FF80FF80FF80ull) break;
                out[0] = static_cast<Byte>(p[i]);
                out[1] = static_cast<Byte>(p[i + 1]);
                out[2] = static_cast<Byte>(p[i + 2]);
                out[3] = static_cast<Byte>(p[i + 3]);
                out += 4;
                i += 4;
            }
            // The block loop may have moved i to the end or onto a non-ASCII unit, so the bound is
            // checked and c reloaded before going on. A non-ASCII c falls through to the
            // multi-byte code below.
            if (i >= n) break;
            c = p[i];
            if (c < 0x80) {
                *out++ = static_cast<Byte>(c);
                continue;
            }
        }
        if (IsHigh(p[i]) && i + 1 < n && IsLow(p[i + 1])) {
            // Each surrogate carries ten bits. For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra ++i consumes the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        // The branches write the lead byte and any middle bytes; the last continuation byte is
        // shared by all of them. U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        if (c < 0x800) {
            *out++ = static_cast<Byte>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *out++ = static_cast<Byte>(0xE0 | (c >> 12));
            *out++ = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *out++ = static_cast<Byte>(0xF0 | (c >> 18));
            *out++ = static_cast<Byte>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = static_cast<Byte>(0x80 | (c & 0x3F));
    }
    return out;
}

// Counts exactly the bytes EncodeUtf8 writes, which does no bounds checking of its own. A change
// to how either one treats surrogates has to be made in both, or the encoder overruns the buffer
// or leaves part of it unfilled.
size_t Utf8Length(std::u16string_view s) {
    size_t len = 0;
    const size_t n = s.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t quad;
        std::memcpy(&quad, s.data() + i, 8);
        if (quad & 0xFF80FF80FF80FF80ull) break;
        len += 4;
    }
    // Finishes the tail, or everything from the first block holding a non-ASCII unit; the block
    // loop isn't entered again.
    for (; i < n; ++i) {
        char16_t c = s[i];
        if (c < 0x80) {
            len += 1;
        } else if (c < 0x800) {
            len += 2;
        } else if (IsHigh(c) && i + 1 < n && IsLow(s[i + 1])) {
            len += 4;
            ++i;
        } else {
            // Covers lone surrogates too, since U+FFFD also needs three bytes.
            len += 3;
        }
    }
    return len;
}

// Decodes UTF-8, replacing each maximal ill-formed subpart with one U+FFFD (the Unicode
// recommendation the managed decoder follows).
void DecodeUtf8(const uint8_t* p, size_t n, std::u16string& result) {
    // At most one unit per byte; written through a pointer and trimmed at the end.
    const size_t base = result.size();
    // Appends after the existing content. The pointer is taken only after this resize, which may
    // move the buffer.
    result.resize(base + n);
    char16_t* out = result.data() + base;
    size_t i = 0;
    while (i < n) {
        uint8_t b = p[i];
        if (b < 0x80) {
            // Runs of ASCII are the common case.
            size_t j = i;
            while (j + 8 <= n) {
                uint64_t octet;
                std::memcpy(&octet, p + j, 8);
                if (octet & 0x8080808080808080ull) break;
                for (int k = 0; k < 8; ++k) out[k] = p[j + k];
                out += 8;
                j += 8;
            }
            while (j < n && p[j] < 0x80) *out++ = static_cast<char16_t>(p[j++]);
            i = j;
            continue;
        }
        size_t need;
        // Range allowed for the next continuation byte. Some lead bytes narrow it for the first
        // one only; the loop then restores 80..BF.
        uint8_t lo = 0x80, hi = 0xBF;
        char32_t c;
        // C0 and C1 are left out because they could only start overlong forms of ASCII. They take
        // the final branch, as do stray continuation bytes and F5 to FF.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            c = b & 0x0F;
            // E0 and F0 raise the lower limit to refuse overlong forms. ED lowers the upper limit
            // to refuse encoded surrogates, and F4 to stay within U+10FFFF.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            c = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            *out++ = kReplacement;
            ++i;
            continue;
        }
        size_t k = 1;
        bool ok = true;
        for (; k <= need; ++k) {
            if (i + k >= n) {
                ok = false;
                break;
            }
            uint8_t t = p[i + k];
            if (t < lo || t > hi) {
                ok = false;
                break;
            }
            lo = 0x80;
            hi = 0xBF;
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok) {
            *out++ = kReplacement;
            // k counts the lead byte plus the continuation bytes accepted, so the offending byte
            // is examined again as a possible start. E2 82 41 stops at k = 2 and yields U+FFFD,
            // then "A". ED A0 80 stops at k = 1 and yields three U+FFFD in total.
            i += k;
            continue;
        }
        // Reverses the pairing sum: 0x1F600 - 0x10000 = 0xF600, whose top bits 0x3D give D83D and
        // low ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c);
        }
        i += need + 1;
    }
    // Drops the unused tail, as multi-byte sequences produce fewer units than bytes.
    result.resize(static_cast<size_t>(out - result.data()));
}

// Replaces the contents of out rather than appending.
void EncodeUtf16(std::u16string_view s, bool bigEndian, std::vector<uint8_t>& out) {
    out.resize(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t u = s[i];
        bool pairedHigh = IsHigh(u) && i + 1 < s.size() && IsLow(s[i + 1]);
        // Pairing is judged from the source on both sides, so the loop needs no skipping and
        // writes each unit at its own index. In high, high, low only the first high is replaced.
        bool pairedLow = IsLow(u) && i > 0 && IsHigh(s[i - 1]);
        if ((IsHigh(u) && !pairedHigh) || (IsLow(u) && !pairedLow)) u = kReplacement;
        // The low byte goes second for big-endian: U+20AC becomes 20 AC, or AC 20 in
        // little-endian.
        out[2 * i + (bigEndian ? 1 : 0)] = static_cast<uint8_t>(u & 0xFF);
        out[2 * i + (bigEndian ? 0 : 1)] = static_cast<uint8_t>(u >> 8);
    }
}

std::u16string DecodeUtf16(const uint8_t* p, size_t n, bool bigEndian) {
    std::u16string units(n / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        uint8_t a = p[2 * i], b = p[2 * i + 1];
        units[i] = bigEndian ? static_cast<char16_t>((a << 8) | b) : static_cast<char16_t>((b << 8) | a);
    }
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (IsHigh(u) && i + 1 < units.size() && IsLow(units[i + 1])) {
            ++i;
        } else if (IsHigh(u) || IsLow(u)) {
            units[i] = kReplacement;
        }
    }
    // A leftover odd byte can't form a unit and becomes one U+FFFD, so three bytes decode to two
    // units.
    if (n % 2) units.push_back(kReplacement);
    return units;
}

}  // namespace

// This and the next three accessors each return one shared instance, built on first use and alive
// until program exit.
const Encoding& Encoding::UTF8() {
    static const Encoding e(Kind::UTF8);
    return e;
}
const Encoding& Encoding::Unicode() {
    static const Encoding e(Kind::Unicode);
    return e;
}
const Encoding& Encoding::BigEndianUnicode() {
    static const Encoding e(Kind::BigEndianUnicode);
    return e;
}
const Encoding& Encoding::ASCII() {
    static const Encoding e(Kind::ASCII);
    return e;
}

// Matches the whole name, ignoring ASCII case but not trimming spaces, and returns null when
// nothing matches. The result points to a shared instance, so callers must not delete it.
const Encoding* Encoding::GetEncoding(std::string_view name) {
    struct Alias {
        const char* name;
        Kind kind;
    };
    // Entries must be lowercase, because only the caller's name is folded before comparison.
    static const Alias kAliases[] = {
        {"utf-8", Kind::UTF8},
        {"utf8", Kind::UTF8},
        {"unicode-1-1-utf-8", Kind::UTF8},
        {"unicode-2-0-utf-8", Kind::UTF8},
        {"x-unicode20utf8", Kind::UTF8},
        {"utf-16", Kind::Unicode},
        {"utf-16le", Kind::Unicode},
        {"unicode", Kind::Unicode},
        {"ucs-2", Kind::Unicode},
        {"iso-10646-ucs-2", Kind::Unicode},
        {"utf-16be", Kind::BigEndianUnicode},
        {"unicodefffe", Kind::BigEndianUnicode},
        {"us-ascii", Kind::ASCII},
        {"ascii", Kind::ASCII},
        {"us", Kind::ASCII},
        {"ansi_x3.4-1968", Kind::ASCII},
        {"ansi_x3.4-1986", Kind::ASCII},
        {"cp367", Kind::ASCII},
        {"csascii", Kind::ASCII},
        {"ibm367", Kind::ASCII},
        {"iso-ir-6", Kind::ASCII},
        {"iso646-us", Kind::ASCII},
        {"iso_646.irv:1991", Kind::ASCII},
    };
    auto same = [](std::string_view a, const char* b) {
        size_t n = std::char_traits<char>::length(b);
        if (a.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    for (const Alias& alias : kAliases) {
        if (!same(name, alias.name)) continue;
        switch (alias.kind) {
            case Kind::UTF8:
                return &UTF8();
            case Kind::Unicode:
                return &Unicode();
            case Kind::BigEndianUnicode:
                return &BigEndianUnicode();
            case Kind::ASCII:
                return &ASCII();
        }
    }
    return nullptr;
}

// Each name returned for the four kinds is also accepted by GetEncoding, where "utf-16BE" matches
// after case folding.
const char* Encoding::WebName() const {
    switch (kind_) {
        case Kind::UTF8:
            return "utf-8";
        case Kind::Unicode:
            return "utf-16";
        case Kind::BigEndianUnicode:
            return "utf-16BE";
        case Kind::ASCII:
            return "us-ascii";
    }
    return "";
}

// GetBytes doesn't prepend these bytes and GetString doesn't strip them: EF BB BF at the start of
// UTF-8 input decodes to U+FEFF.
std::vector<uint8_t> Encoding::GetPreamble() const {
    switch (kind_) {
        case Kind::UTF8:
            return {0xEF, 0xBB, 0xBF};
        case Kind::Unicode:
            return {0xFF, 0xFE};
        case Kind::BigEndianUnicode:
            return {0xFE, 0xFF};
        case Kind::ASCII:
            return {};
    }
    return {};
}

std::vector<uint8_t> Encoding::GetBytes(std::u16string_view s) const {
    std::vector<uint8_t> out;
    switch (kind_) {
        case Kind::UTF8:
            out.resize(Utf8Length(s));
            EncodeUtf8(s, out.data());
            break;
        case Kind::Unicode:
        case Kind::BigEndianUnicode:
            EncodeUtf16(s, kind_ == Kind::BigEndianUnicode, out);
            break;
        case Kind::ASCII:
            // An upper bound, since a surrogate pair shrinks to one byte.
            out.reserve(s.size());
            for (size_t i = 0; i < s.size(); ++i) {
                char16_t u = s[i];
                if (u < 0x80) {
                    out.push_back(static_cast<uint8_t>(u));
                    continue;
                }
                // A surrogate pair is one unknown character and so one "?".
                if (IsHigh(u) && i + 1 < s.size() && IsLow(s[i + 1])) ++i;
                out.push_back('?');
            }
            break;
    }
    return out;
}

size_t Encoding::GetByteCount(std::u16string_view s) const {
    switch (kind_) {
        case Kind::UTF8:
            return Utf8Length(s);
        case Kind::Unicode:
        case Kind::BigEndianUnicode:
            // Holds for malformed text as well, because a replaced surrogate is still one unit.
            return s.size() * 2;
        case Kind::ASCII:
            // Encodes in full and discards the result, as the count depends on pairing: "a" plus a
            // surrogate pair is three units but two bytes.
            return GetBytes(s).size();
    }
    return 0;
}

std::u16string Encoding::GetString(const uint8_t* data, size_t size) const {
    std::u16string out;
    switch (kind_) {
        case Kind::UTF8:
            DecodeUtf8(data, size, out);
            break;
        case Kind::Unicode:
        case Kind::BigEndianUnicode:
            out = DecodeUtf16(data, size, kind_ == Kind::BigEndianUnicode);
            break;
        case Kind::ASCII:
            out.resize(size);
            for (size_t i = 0; i < size; ++i) out[i] = data[i] < 0x80 ? data[i] : kReplacement;
            break;
    }
    return out;
}

namespace Utf {

// Each call stands alone: a surrogate pair split across two calls becomes two U+FFFD, so split
// text only between whole characters.
void AppendUtf8(std::string& out, std::u16string_view s) {
    const size_t base = out.size();
    out.resize(base + Utf8Length(s));
    EncodeUtf8(s, out.data() + base);
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    AppendUtf8(out, s);
    return out;
}

// Keeps what out already holds. A UTF-8 sequence cut between two calls is likewise replaced, not
// joined.
void AppendUtf16(std::u16string& out, std::string_view utf8) {
    DecodeUtf8(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), out);
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    AppendUtf16(out, utf8);
    return out;
}

}  // namespace Utf
}  // namespace managed::corlib
