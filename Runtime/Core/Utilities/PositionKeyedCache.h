#pragma once

// Cache keyed by a quantised position and the dominant axis of a direction (particle collision
// keeps its last hit per cell and direction here). Single-threaded; the owner serialises access.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"

class PositionCache {
  public:
    // The cached data: a 16-byte record opaque to the cache and two integers.
    struct Entry {
        uint32_t record[4];
        int32_t value1;
        int32_t value2;
    };

    PositionCache();
    ~PositionCache();
    PositionCache(const PositionCache&) = delete;
    PositionCache& operator=(const PositionCache&) = delete;

    // Inserts the entry, or overwrites the record and values of the one already under the key.
    bool Store(const Vector3f& position, const Vector3f& direction, const void* record16, int value1, int value2,
               float cellSize);
    // Copies the entry out when the key is present.
    bool Find(const Vector3f& position, const Vector3f& direction, void* record16, int& value1, int& value2,
              float cellSize) const;
    void Clear();
    size_t GetCount() const;

    // Hash of the cell XOR the direction code. A key that would equal one of the map's marker keys
    // (cell (0, 0, 0) towards +x hashes to the deleted-slot marker) has its top bit flipped, which
    // keeps it apart from the same cell's other directions.
    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    static int DirectionCode(const Vector3f& direction);
    static uint64_t EmptyKey();
    static uint64_t DeletedKey();

  private:
    struct Map;
    Map* m_Map;
};
