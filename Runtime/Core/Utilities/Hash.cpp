/*
 * Computes a 32-bit and a 64-bit hash of a byte range without allocating or keeping state. Both
 * consume whole blocks first, then the leftover bytes, then scramble the result so that late input
 * reaches all bits. Equal bytes, length and seed give equal results, so changing any constant or
 * step changes every stored hash.
 */
#include "Runtime/Core/Utilities/Hash.h"

#include <cstring>

namespace {

// Scrambles k in place as well as folding it into h, so the caller's k is used up.
inline void Mix2A(uint32_t& h, uint32_t& k) {
    const uint32_t m = 0x5bd1e995;
    k *= m;
    k ^= k >> 24;
    k *= m;
    h *= m;
    h ^= k;
}

}  // namespace

uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed) {
    const unsigned char* data = static_cast<const unsigned char*>(key);
    uint32_t l = static_cast<uint32_t>(length);
    uint32_t h = seed;
    size_t remaining = length;
    while (remaining >= 4) {
        uint32_t k;
        // memcpy reads the block at any alignment; the bytes are taken in the machine's own order.
        memcpy(&k, data, 4);
        Mix2A(h, k);
        data += 4;
        remaining -= 4;
    }
    // Seven bytes make one block and leave three: data[4], data[5] and data[6] land in bits 0, 8
    // and 16. With no bytes left, t is 0, yet mixing it still multiplies h.
    uint32_t t = 0;
    switch (remaining) {
        case 3:
            t ^= static_cast<uint32_t>(data[2]) << 16;
            [[fallthrough]];
        case 2:
            t ^= static_cast<uint32_t>(data[1]) << 8;
            [[fallthrough]];
        case 1:
            t ^= data[0];
    }
    Mix2A(h, t);
    Mix2A(h, l);
    h ^= h >> 13;
    h *= 0x5bd1e995;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed) {
    const uint64_t m = 0xc6a4a7935bd1e995ULL;
    const int r = 47;
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * m);
    const unsigned char* data = static_cast<const unsigned char*>(key);
    // Rounds down to whole blocks: 20 bytes give an end at 16, and the switch takes the other 4.
    const unsigned char* end = data + (length / 8) * 8;
    while (data != end) {
        uint64_t k;
        memcpy(&k, data, 8);
        data += 8;
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    switch (length & 7) {
        case 7:
            h ^= static_cast<uint64_t>(data[6]) << 48;
            [[fallthrough]];
        case 6:
            h ^= static_cast<uint64_t>(data[5]) << 40;
            [[fallthrough]];
        case 5:
            h ^= static_cast<uint64_t>(data[4]) << 32;
            [[fallthrough]];
        case 4:
            h ^= static_cast<uint64_t>(data[3]) << 24;
            [[fallthrough]];
        case 3:
            h ^= static_cast<uint64_t>(data[2]) << 16;
            [[fallthrough]];
        case 2:
            h ^= static_cast<uint64_t>(data[1]) << 8;
            [[fallthrough]];
        case 1:
            h ^= static_cast<uint64_t>(data[0]);
            // Runs only when there is a tail, since every case falls through to here.
            h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
