#pragma once
// The published MurmurHash2A and MurmurHash64A (little-endian reads).

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed);
