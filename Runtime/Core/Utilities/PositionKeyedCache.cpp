/*
 * Turns a position and a direction into one 64-bit key and keeps at most one entry per key in a
 * dense hash map. Storing and finding build the key in the same way, so both need the same cell
 * size to reach the same cell. Two key values are reserved as the map's markers, and key building
 * steers around them. The map compares keys alone; the entry holds neither the cell nor the
 * direction.
 */
#include "Runtime/Core/Utilities/PositionKeyedCache.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <sparsehash/dense_hash_map>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/Hash.h"

namespace {
constexpr uint64_t kKeySeed = 0xdeadbeef186726feULL;

uint64_t HashCell(const int32_t cell[3]) { return MurmurHash64A(cell, 12, kKeySeed); }

// floor(v) as a 32-bit integer; values outside the range (and NaN) become INT_MIN, as the
// hardware conversion gives, without the undefined behaviour of a plain cast.
int32_t FloorToInt32(float v) {
    float f = std::floor(v);
    // Written so that NaN fails the test too. The largest float below 2^31 is 2147483520, so
    // INT_MAX never comes out and no position falls in the empty marker's cell.
    if (!(f >= -2147483648.0f && f < 2147483648.0f)) return INT_MIN;
    return (int32_t)f;
}

}  // namespace

// Outside the anonymous namespace: the cache's map, a member type, is keyed with it.
struct PositionCacheKeyHash {
    // Folds the high half into the low bits, which the table uses to pick a bucket.
    size_t operator()(uint64_t key) const { return (size_t)(key ^ (key >> 32)); }
};

struct PositionCache::Map {
    google::dense_hash_map<uint64_t, PositionCache::Entry, PositionCacheKeyHash> map;
};

uint64_t PositionCache::EmptyKey() {
    const int32_t cell[3] = {INT_MAX, INT_MAX, INT_MAX};
    return HashCell(cell);
}

uint64_t PositionCache::DeletedKey() {
    const int32_t cell[3] = {0, 0, 0};
    return HashCell(cell);
}

PositionCache::PositionCache() : m_Map(MORVA_NEW(Map, MemoryLabel::Particles)()) {
    // dense_hash_map needs its empty key before the first insertion, and the two markers must
    // differ.
    m_Map->map.set_empty_key(EmptyKey());
    m_Map->map.set_deleted_key(DeletedKey());
}

PositionCache::~PositionCache() { MORVA_DELETE(m_Map, MemoryLabel::Particles); }

int PositionCache::DirectionCode(const Vector3f& d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // Ties go to x, then y, and a zero component counts as negative: (0, 0, 0) gives 1 and (0, -2,
    // 1) gives 3.
    if (ax >= ay && ax >= az) return d.x > 0.0f ? 0 : 1;
    if (ay >= az) return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t PositionCache::ComputeKey(const Vector3f& p, const Vector3f& d, float cellSize) {
    // The vertical cell is four times as tall.
    const int32_t cell[3] = {FloorToInt32(p.x / cellSize), FloorToInt32(p.y / (4.0f * cellSize)),
                             FloorToInt32(p.z / cellSize)};
    uint64_t key = HashCell(cell) ^ (uint64_t)DirectionCode(d);
    // The map cannot hold its marker keys.
    const uint64_t emptyKey = EmptyKey(), deletedKey = DeletedKey();
    for (uint64_t bit = 63; key == emptyKey || key == deletedKey; --bit) key ^= uint64_t(1) << bit;
    return key;
}

bool PositionCache::Store(const Vector3f& position, const Vector3f& direction, const void* record16, int value1,
                          int value2, float cellSize) {
    // operator[] creates a missing entry, and the lines below fill all its fields. The reference
    // holds only until the next insertion, which may rehash.
    Entry& entry = m_Map->map[ComputeKey(position, direction, cellSize)];
    std::memcpy(entry.record, record16, sizeof(entry.record));
    entry.value1 = value1;
    entry.value2 = value2;
    return true;
}

bool PositionCache::Find(const Vector3f& position, const Vector3f& direction, void* record16, int& value1, int& value2,
                         float cellSize) const {
    auto it = m_Map->map.find(ComputeKey(position, direction, cellSize));
    if (it == m_Map->map.end()) return false;
    std::memcpy(record16, it->second.record, sizeof(it->second.record));
    value1 = it->second.value1;
    value2 = it->second.value2;
    return true;
}

void PositionCache::Clear() { m_Map->map.clear(); }

size_t PositionCache::GetCount() const { return m_Map->map.size(); }
