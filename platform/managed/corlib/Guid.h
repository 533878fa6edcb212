#pragma once
// The class library's GUID: 16 bytes laid out as the managed type keeps them (a 32-bit, two
// 16-bit little-endian fields, then eight bytes).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace managed::corlib {

struct Guid {
    std::array<uint8_t, 16> bytes{};

    static Guid Empty() { return Guid{}; }
    // A random (version 4) GUID from the system's random source.
    static Guid NewGuid();
    static Guid FromBytes(const uint8_t (&b)[16]);

    // Formats "N" (32 digits), "D" (8-4-4-4-12, the default), "B" ({D}), "P" ((D)), in lower
    // case; other formats raise FormatError.
    std::u16string ToString(std::u16string_view format = u"D") const;
    std::string ToAscii(char format = 'D') const;

    // Reads the N, D, B and P forms (either case, surrounding white space allowed); raises FormatError.
    static Guid Parse(std::u16string_view text);
    static bool TryParse(std::u16string_view text, Guid& out);

    // The managed hash: the first field, XOR the second and third, XOR bytes 10 and 15.
    int32_t GetHashCode() const;
    bool IsEmpty() const { return bytes == std::array<uint8_t, 16>{}; }

    bool operator==(const Guid& o) const { return bytes == o.bytes; }
    bool operator!=(const Guid& o) const { return bytes != o.bytes; }
};

}  // namespace managed::corlib
