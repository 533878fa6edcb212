/*
 * Makes and caches the index data for a 17 x 17 vertex patch whose edges may border coarser
 * patches. GetPatchIndexStrip picks a cache slot from the mask; on the first request
 * BuildPatchTriangles writes a triangle list and Stripify turns it into one strip. The list joins
 * border pieces, corner fans and plain interior quads, which cover the patch without overlap and
 * share one winding. The returned pointer stays usable until CleanupPatchIndexStrips empties the
 * cache.
 */
#include "Runtime/Terrain/TerrainPatchStrips.h"

#include <vector>

#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Meshes/TriangleStripUtility.h"

namespace {
// built records that a build was tried, not that it worked; built with empty indices means the
// strip builder failed for this mask.
struct PatchStripEntry {
    bool built = false;
    std::vector<uint16_t> indices;
};
PatchStripEntry s_PatchStrips[16];

inline uint32_t PatchVertex(int x, int z) { return uint32_t(17 * x + z); }

// Orientation of the interior quads' triangles in the x-z plane: (0,0) (0,1) (1,1) turns clockwise.
inline int PatchTurn(int ax, int az, int bx, int bz, int cx, int cz) {
    // Twice the signed area: (0,0), (0,1), (1,1) gives 0 * 1 - 1 * 1 = -1, so the wanted winding
    // is negative and AddOriented swaps two vertices when the result is positive.
    return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
}

struct PatchTriangleWriter {
    uint32_t* out;
    int count = 0;
    void Add(int ax, int az, int bx, int bz, int cx, int cz) {
        out[count++] = PatchVertex(ax, az);
        out[count++] = PatchVertex(bx, bz);
        out[count++] = PatchVertex(cx, cz);
    }
    // Same orientation as the interior whatever order the fan produced.
    void AddOriented(int ax, int az, int bx, int bz, int cx, int cz) {
        if (PatchTurn(ax, az, bx, bz, cx, cz) > 0)
            Add(ax, az, cx, cz, bx, bz);
        else
            Add(ax, az, bx, bz, cx, cz);
    }
};

// The corner block around centre (cx, cz): a fan over the outer vertices of the quads that touch a
// stitched edge, leaving out the middle vertex of each stitched block edge.
void AddPatchCorner(PatchTriangleWriter& w, int cx, int cz, bool stitchedX, int edgeX, bool stitchedZ, int edgeZ) {
    // The eight vertices around the centre in cyclic order, so that neighbouring entries form the
    // outer edges of the four quads.
    const int ring[8][2] = {{cx - 1, cz - 1}, {cx, cz - 1}, {cx + 1, cz - 1}, {cx + 1, cz},
                            {cx + 1, cz + 1}, {cx, cz + 1}, {cx - 1, cz + 1}, {cx - 1, cz}};
    // Segment i (ring[i] to ring[i+1]) lies in the quad on the side of its midpoint.
    auto segmentInRegion = [&](int i) {
        const int* a = ring[i];
        const int* b = ring[(i + 1) % 8];
        const float mx = (a[0] + b[0] + cx) / 3.0f, mz = (a[1] + b[1] + cz) / 3.0f;
        // The centroid of segment and centre always falls inside one quad. For centre (1,15) and
        // segment (0,14) to (1,14), mx is 2/3 and mz 14.33, which gives quad (0,14).
        const int qx = mx < cx ? cx - 1 : cx, qz = mz < cz ? cz - 1 : cz;
        const bool touchesX = stitchedX && (qx == edgeX || qx + 1 == edgeX);
        const bool touchesZ = stitchedZ && (qz == edgeZ || qz + 1 == edgeZ);
        return touchesX || touchesZ;
    };
    auto omitted = [&](const int* v) {
        return (stitchedX && v[0] == edgeX && v[1] == cz) || (stitchedZ && v[1] == edgeZ && v[0] == cx);
    };
    // Finds where the run of covered segments begins: a covered one whose predecessor is not. With
    // only the left edge stitched at centre (1,15), segments 5, 6, 7 and 0 are covered and start
    // is 5.
    int start = -1;
    for (int i = 0; i < 8; ++i)
        if (segmentInRegion(i) && !segmentInRegion((i + 7) % 8)) start = i;
    if (start < 0) return;
    std::vector<const int*> chain;
    chain.push_back(ring[start]);
    // The run may wrap past ring[7], hence the modulo. In the same example the chain is (1,16),
    // (0,16), (0,15), (0,14), (1,14); dropping (0,15) leaves three triangles.
    for (int i = start; segmentInRegion(i % 8) && int(chain.size()) <= 8; ++i) chain.push_back(ring[(i + 1) % 8]);
    std::vector<const int*> kept;
    for (const int* v : chain)
        if (!omitted(v)) kept.push_back(v);
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        w.AddOriented(cx, cz, kept[i][0], kept[i][1], kept[i + 1][0], kept[i + 1][1]);
}
}  // namespace

void BuildPatchTriangles(int edgeMask, uint32_t* out, int& count) {
    // From here a true flag means the edge is stitched, the inverse of the mask bit.
    const int mask = edgeMask & 15;
    PatchTriangleWriter w{out};
    const bool left = !(mask & kPatchEdgeLeft), right = !(mask & kPatchEdgeRight);
    const bool top = !(mask & kPatchEdgeTop), bottom = !(mask & kPatchEdgeBottom);
    // Each step fills two border quads with three triangles and skips the odd border vertex. For k
    // = 2 on the left, the long edge runs from (0,2) to (0,4) past (0,3). The range stops at 14
    // because the corner blocks cover 0 to 2 and 14 to 16.
    for (int k = 2; k <= 12; k += 2) {
        if (left) {
            w.Add(1, k, 0, k, 1, k + 1);
            w.Add(0, k, 0, k + 2, 1, k + 1);
            w.Add(0, k + 2, 1, k + 2, 1, k + 1);
        }
    }
    for (int k = 2; k <= 12; k += 2) {
        if (right) {
            w.Add(15, k, 15, k + 1, 16, k);
            w.Add(16, k, 15, k + 1, 16, k + 2);
            w.Add(16, k + 2, 15, k + 1, 15, k + 2);
        }
    }
    for (int k = 2; k <= 12; k += 2) {
        if (top) {
            w.Add(k, 16, k + 1, 15, k, 15);
            w.Add(k + 1, 15, k, 16, k + 2, 16);
            w.Add(k + 2, 16, k + 2, 15, k + 1, 15);
        }
    }
    for (int k = 2; k <= 12; k += 2) {
        if (bottom) {
            w.Add(k, 0, k, 1, k + 1, 1);
            w.Add(k + 1, 1, k + 2, 0, k, 0);
            w.Add(k + 2, 0, k + 1, 1, k + 2, 1);
        }
    }
    // A corner block is needed as soon as one of its two edges is stitched, since the border loops
    // leave out its quads on that edge.
    if (left || top) AddPatchCorner(w, 1, 15, left, 0, top, 16);
    if (right || top) AddPatchCorner(w, 15, 15, right, 16, top, 16);
    if (left || bottom) AddPatchCorner(w, 1, 1, left, 0, bottom, 0);
    if (right || bottom) AddPatchCorner(w, 15, 1, right, 16, bottom, 0);
    // Pulls the plain grid in by one quad on stitched sides, so it meets the border pieces without
    // covering them twice.
    const int x0 = left ? 1 : 0, x1 = right ? 15 : 16, z0 = bottom ? 1 : 0, z1 = top ? 15 : 16;
    for (int z = z0; z < z1; ++z) {
        for (int x = x0; x < x1; ++x) {
            w.Add(x, z, x, z + 1, x + 1, z + 1);
            w.Add(x, z, x + 1, z + 1, x + 1, z);
        }
    }
    count = w.count;
}

const uint16_t* GetPatchIndexStrip(int edgeMask, int& count) {
    PatchStripEntry& entry = s_PatchStrips[edgeMask & 15];
    if (!entry.built) {
        // Set before the attempt, so a mask that cannot be stripped is not tried again on later
        // calls.
        entry.built = true;
        // Room for the largest case, no stitched edge: 16 * 16 quads * 6 indices = 1536. Stitching
        // only lowers the count.
        std::vector<uint32_t> triangles(1536);
        int triangleIndices = 0;
        BuildPatchTriangles(edgeMask, triangles.data(), triangleIndices);
        DynamicArray<uint32_t> strip(MemoryLabel::VertexData);
        if (Stripify(triangles.data(), triangleIndices, strip)) {
            entry.indices.resize(strip.size());
            // The narrowing loses nothing, because the highest vertex index is 17 * 16 + 16 = 288.
            for (size_t i = 0; i < strip.size(); ++i) entry.indices[i] = uint16_t(strip[i]);
        }
    }
    count = int(entry.indices.size());
    return entry.indices.empty() ? nullptr : entry.indices.data();
}

void CleanupPatchIndexStrips() {
    for (PatchStripEntry& entry : s_PatchStrips) {
        entry.built = false;
        // Swapping with an empty vector gives the memory back, which clear() need not do. Pointers
        // handed out earlier end here.
        std::vector<uint16_t>().swap(entry.indices);
    }
}
