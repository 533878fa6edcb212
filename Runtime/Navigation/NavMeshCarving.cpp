/*
 * Keeps the navigation mesh cut around moving obstacles. Add and Remove maintain the entry list,
 * and each obstacle stores its own index into it. Update gathers the boxes that obstacles left or
 * entered, restores the tiles they touch from the mesh's stored data and carves those tiles again
 * with the entries that overlap them. Boxes left behind wait in m_Dirty until an Update that finds
 * a mesh store consumes them.
 */
#include "Runtime/Navigation/NavMeshCarving.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshCarve.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"

using namespace MorvaNav;

namespace {
bool CarvingBoxesOverlap(const Vector3f& amin, const Vector3f& amax, const float* bmin, const float* bmax) {
    // Boxes that only touch count as overlapping, since each comparison is strict.
    return !(amin.x > bmax[0] || amax.x < bmin[0] || amin.y > bmax[1] || amax.y < bmin[1] || amin.z > bmax[2] ||
             amax.z < bmin[2]);
}
}  // namespace

void NavMeshCarving::Add(NavMeshObstacle& obstacle) {
    Entry entry{};
    // No bounds yet: the shape is computed at the next update.
    entry.boundsMin = Vector3f(1, 1, 1);
    entry.boundsMax = Vector3f(-1, -1, -1);
    entry.obstacle = &obstacle;
    obstacle.SetCarvingIndex(static_cast<int>(m_Entries.size()));
    m_Entries.push_back(entry);
}

void NavMeshCarving::Remove(NavMeshObstacle& obstacle) {
    const int index = obstacle.GetCarvingIndex();
    if (index < 0 || index >= static_cast<int>(m_Entries.size()) || m_Entries[index].obstacle != &obstacle) return;
    // The hole outlives the entry, so its last box is queued and the next Update restores the
    // tiles there.
    m_Dirty.push_back(Box{m_Entries[index].boundsMin, m_Entries[index].boundsMax});
    m_Entries[index] = m_Entries.back();
    m_Entries[index].obstacle->SetCarvingIndex(index);
    m_Entries.pop_back();
    // This has to come last: when the removed obstacle is itself the last entry, the swap has just
    // written index back into it.
    obstacle.SetCarvingIndex(-1);
}

bool NavMeshCarving::Update() {
    m_RestoredTiles = 0;
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    NavMesh* navMesh = settings != nullptr ? settings->GetNavMesh() : nullptr;
    NavMeshStore* store = navMesh != nullptr ? navMesh->GetNavMeshStore() : nullptr;
    if (store == nullptr) return false;
    std::vector<int> moved;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = m_Entries[i];
        if (!e.obstacle->NeedsNewCarveShape()) continue;
        // The old box is saved before ComputeCarveShape overwrites it, or the tiles the obstacle
        // left would keep their holes.
        m_Dirty.push_back(Box{e.boundsMin, e.boundsMax});
        e.obstacle->ComputeCarveShape(e.matrix, e.extents, e.boundsMin, e.boundsMax);
        moved.push_back(static_cast<int>(i));
    }
    if (moved.empty() && m_Dirty.empty()) return false;
    const std::vector<uint8_t>& blob = navMesh->GetMeshData();
    for (int slot = 0; slot < store->GetMaxTiles(); ++slot) {
        const MeshTile* tile = store->GetTile(slot);
        if (tile->header == nullptr) continue;
        const TileHeader* h = tile->header;
        const float r = h->walkableRadius;
        // With a walkable radius of 0.5, a tile spanning x 0 to 10 reacts to obstacles between
        // -0.5 and 10.5.
        const float bmin[3] = {h->bmin[0] - r, h->bmin[1], h->bmin[2] - r};
        const float bmax[3] = {h->bmax[0] + r, h->bmax[1] + r, h->bmax[2] + r};
        bool hit = false;
        for (int i : moved)
            hit = hit || CarvingBoxesOverlap(m_Entries[i].boundsMin, m_Entries[i].boundsMax, bmin, bmax);
        for (const Box& box : m_Dirty) hit = hit || CarvingBoxesOverlap(box.min, box.max, bmin, bmax);
        if (!hit) continue;
        // Restoring a tile removes its holes, so obstacles that did not move have to be collected
        // and carved again too.
        std::vector<const Entry*> collected;
        for (const Entry& e : m_Entries) {
            if (CarvingBoxesOverlap(e.boundsMin, e.boundsMax, bmin, bmax)) collected.push_back(&e);
        }
        // Sorting keeps the carving order from depending on the entry order, which Remove changes
        // by swapping. At equal positions the larger obstacle goes first.
        std::stable_sort(collected.begin(), collected.end(), [](const Entry* a, const Entry* b) {
            if (a->matrix[12] != b->matrix[12]) return a->matrix[12] < b->matrix[12];
            if (a->matrix[14] != b->matrix[14]) return a->matrix[14] < b->matrix[14];
            if (a->matrix[13] != b->matrix[13]) return a->matrix[13] < b->matrix[13];
            return SqrMagnitude(a->extents) > SqrMagnitude(b->extents);
        });
        // Carving cuts what the tile currently holds, so it has to start from the uncarved data.
        store->RestoreTile(blob.data(), blob.size(), slot);
        ++m_RestoredTiles;
        if (collected.empty()) continue;
        std::vector<float> matrices;
        std::vector<Vector3f> extents, mins, maxs;
        for (const Entry* e : collected) {
            matrices.insert(matrices.end(), e->matrix, e->matrix + 16);
            extents.push_back(e->extents);
            mins.push_back(e->boundsMin);
            maxs.push_back(e->boundsMax);
        }
        CarveNavMeshTile(store->GetTile(slot), *store, static_cast<int>(collected.size()), matrices.data(),
                         extents.data(), mins.data(), maxs.data());
    }
    m_Dirty.clear();
    return m_RestoredTiles > 0;
}
