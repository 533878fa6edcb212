/*
 * Merges equal positions with a chained hash table: a bucket holds the latest kept vertex of its
 * chain, and next leads to the earlier ones. Kept positions slide to the front of the array, remap
 * records where each old vertex went, and the index list is rewritten last. The array version
 * wraps the pointer version and then shrinks the positions.
 */
#include "Runtime/Core/Utilities/VertexWeld.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {
uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

uint32_t PositionBucket(const Vector3f& p, uint32_t mask) {
    uint32_t h = (FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z)) & 0x7FFFFFFFu;
    return (h ^ (h >> 12) ^ (h >> 22)) & mask;
}
}  // namespace

bool WeldVertices(Vector3f* positions, size_t& positionCount, uint16_t* indices, size_t indexCount, int* remap) {
    const size_t count = positionCount;
    // Index lists come from mesh data: one pointing past the positions would index past remap.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= count) {
            ErrorString("WeldVertices: index out of range of the vertex positions");
            return false;
        }
    }
    // The bucket count is a power of two at or above count, so n - 1 works as a bit mask: 5
    // positions give 8 buckets and mask 7.
    size_t n = 1;
    while (n < count) n <<= 1;
    int* buckets = static_cast<int*>(MORVA_MALLOC(MemoryLabel::TempAlloc, n * sizeof(int)));
    int* next = static_cast<int*>(MORVA_MALLOC(MemoryLabel::TempAlloc, (count == 0 ? 1 : count) * sizeof(int)));
    if (buckets == nullptr || next == nullptr) {
        MORVA_FREE(MemoryLabel::TempAlloc, next);
        MORVA_FREE(MemoryLabel::TempAlloc, buckets);
        return false;
    }
    for (size_t b = 0; b < n; ++b) buckets[b] = -1;
    const uint32_t mask = uint32_t(n - 1);
    size_t kept = 0;
    bool foundDuplicate = false;
    for (size_t i = 0; i < count; ++i) {
        const Vector3f p = positions[i];
        const uint32_t bucket = PositionBucket(p, mask);
        int match = -1;
        for (int k = buckets[bucket]; k != -1; k = next[k]) {
            const Vector3f& q = positions[k];
            // A NaN coordinate equals nothing, itself included, so such a vertex is kept.
            if (q.x == p.x && q.y == p.y && q.z == p.z) {
                match = k;
                break;
            }
        }
        if (match != -1) {
            remap[i] = match;
            foundDuplicate = true;
            continue;
        }
        // kept is at most i, so no position still to be read is overwritten. Positions P, Q, P, R
        // give remap 0, 1, 0, 2 and kept 3.
        positions[kept] = p;
        remap[i] = int(kept);
        next[kept] = buckets[bucket];
        buckets[bucket] = int(kept);
        ++kept;
    }
    MORVA_FREE(MemoryLabel::TempAlloc, next);
    MORVA_FREE(MemoryLabel::TempAlloc, buckets);
    // Without a duplicate, kept followed i throughout: the positions were written onto themselves
    // and remap is the identity.
    if (!foundDuplicate) return false;
    positionCount = kept;
    // A new index is at most the old one, so the cast to 16 bits loses nothing.
    for (size_t i = 0; i < indexCount; ++i) indices[i] = uint16_t(remap[indices[i]]);
    return true;
}

bool WeldVertices(DynamicArray<Vector3f>& positions, DynamicArray<uint16_t>& indices16, DynamicArray<int>& remap) {
    if (!remap.resize(positions.size())) return false;
    size_t count = positions.size();
    if (!WeldVertices(positions.data(), count, indices16.data(), indices16.size(), remap.data())) return false;
    positions.resize(count);
    return true;
}
