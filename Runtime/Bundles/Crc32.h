#pragma once
// The standard reflected CRC-32 (the IEEE 802.3 one), computed with the engine's own table so
// bundle checks do not depend on zlib.

#include <cstddef>
#include <cstdint>

inline uint32_t Crc32Begin() { return 0xFFFFFFFFu; }
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length);
inline uint32_t Crc32End(uint32_t crc) { return crc ^ 0xFFFFFFFFu; }
// Whole-buffer form of the three calls.
uint32_t Crc32(const void* bytes, size_t length);
