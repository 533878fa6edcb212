#include "Runtime/Bundles/Crc32.h"

namespace {

struct Crc32Table {
    uint32_t entries[256];
    Crc32Table() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[i] = value;
        }
    }
};

// Built on first use and kept for the life of the process.
const uint32_t* BuildCrc32Table() {
    static const Crc32Table table;
    return table.entries;
}

}  // namespace

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length) {
    const uint32_t* table = BuildCrc32Table();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t Crc32(const void* bytes, size_t length) { return Crc32End(Crc32Update(Crc32Begin(), bytes, length)); }
