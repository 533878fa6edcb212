/*
 * Turns stored mesh bytes into a live tile store with its query, and works out walking heights
 * from detail triangles and terrain heightmaps. Loading leads to Create, which tears down the old
 * objects before building new ones and falls back to Cleanup when a step fails. The height query
 * is attached to the navigation query and reads the mesh's own heightmap list through a pointer,
 * so the three runtime objects live and die together.
 */
#include "Runtime/Navigation/NavMesh.h"

#include <cmath>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/Pathing/NavMath.h"
#include "Runtime/Serialization/TransferFunctions.h"

using namespace MorvaNav;

namespace {
// While this is null, GetHeight ignores the terrains and uses detail triangles alone.
NavMeshTerrainHeightFunction s_NavMeshTerrainHeight = nullptr;
}

void SetNavMeshTerrainHeightFunction(NavMeshTerrainHeightFunction function) { s_NavMeshTerrainHeight = function; }

template <class TransferFunction>
void HeightmapData::Transfer(TransferFunction& transfer) {
    transfer.Transfer(position, "position", 0x200000);
    transfer.Transfer(terrainData, "terrainData");
}

HeightMeshQuery::~HeightMeshQuery() = default;

Status HeightMeshQuery::GetHeight(const MeshTile* tile, const Poly* poly, const float* pos, float* height) const {
    // Candidates are compared with a raised sample, which favours the surface just above over one
    // below. With pos y 10 and offset 0.42 the sample is 10.42, so a height of 10.3 (0.12 away)
    // beats 9.9 (0.52 away).
    const float s[3] = {pos[0], pos[1] + m_VerticalOffset, pos[2]};
    bool haveMesh = false, haveTerrain = false;
    float meshHeight = 0, terrainHeight = 0;
    // The polygon's index is its distance from the start of the tile's array. An index outside
    // polyCount skips the detail triangles.
    const uint32_t ip = static_cast<uint32_t>(poly - tile->polys);
    if (ip < static_cast<uint32_t>(tile->header->polyCount)) {
        const int n = GetDetailTriCount(tile, ip);
        for (int t = 0; t < n; ++t) {
            const float* v[3];
            float h;
            if (!GetDetailTriVerts(tile, ip, t, v) || !ClosestHeightPointTriangle(s, v[0], v[1], v[2], h)) continue;
            // The first hit is taken as it is; later ones must be strictly closer to the sample.
            if (!haveMesh || std::fabs(h - s[1]) < std::fabs(meshHeight - s[1])) {
                meshHeight = h;
                haveMesh = true;
            }
        }
    }
    if (s_NavMeshTerrainHeight != nullptr && m_Heightmaps != nullptr) {
        const Vector3f sample(s[0], s[1], s[2]);
        for (const HeightmapData& heightmap : *m_Heightmaps) {
            // Crowd jobs call this too: the reference is resolved the thread-safe way.
            Morva::Object* terrain = ResolveInstanceReferenceThreaded(heightmap.terrainData.GetInstanceID());
            float h;
            if (terrain == nullptr || !s_NavMeshTerrainHeight(terrain, heightmap.position, sample, &h)) continue;
            if (!haveTerrain || std::fabs(h - s[1]) < std::fabs(terrainHeight - s[1])) {
                terrainHeight = h;
                haveTerrain = true;
            }
        }
    }
    // With both sources present the closer one wins, and a tie goes to the terrain.
    if (haveMesh && haveTerrain) {
        *height = std::fabs(meshHeight - s[1]) < std::fabs(terrainHeight - s[1]) ? meshHeight : terrainHeight;
        return kStatusSuccess;
    }
    if (haveMesh || haveTerrain) {
        *height = haveMesh ? meshHeight : terrainHeight;
        return kStatusSuccess;
    }
    *height = pos[1];
    // The output still holds the input height, so it is set even on failure.
    return kStatusFailure;
}

MORVA_IMPLEMENT_OBJECT_CLASS(NavMesh)

NavMesh::NavMesh(MemoryLabel label, int creationMode) : NamedObject(label, creationMode) {}

NavMesh::~NavMesh() { Cleanup(); }

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

void NavMesh::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    Create();
}

void NavMesh::Create() {
    Cleanup();
    // An empty mesh is not an error: the object just stays without store and query.
    if (m_MeshData.empty()) return;
    m_Mesh = new NavMeshStore();
    if (StatusFailed(m_Mesh->InitFromSet(m_MeshData.data(), m_MeshData.size()))) {
        ErrorStringObject("Creating NavMesh failed", GetInstanceID());
        Cleanup();
        return;
    }
    if (m_Mesh->GetTileCountAdded() == 0) {
        Cleanup();
        return;
    }
    m_Query = new NavMeshQuery();
    if (StatusFailed(m_Query->Init(m_Mesh, 2048))) {
        ErrorStringObject("Creating NavMesh failed", GetInstanceID());
        Cleanup();
        return;
    }
    // From here on a missing first tile only means no height query; store and query are kept.
    if (m_Mesh->GetMaxTiles() == 0) return;
    const MeshTile* tile0 = m_Mesh->GetTile(0);
    if (tile0->header == nullptr) return;
    if ((tile0->header->flags & kTileHasHeightMesh) || !m_Heightmaps.empty()) {
        // The list is passed by address, so later edits to its entries are seen without another
        // Create.
        m_HeightQuery = new HeightMeshQuery(&m_Heightmaps, tile0->header->walkableClimb * 1.05f);
        m_Query->SetHeightQuery(m_HeightQuery);
    }
}

void NavMesh::Cleanup() {
    // The manager is told while the store still exists, before anything is deleted.
    if (m_Mesh != nullptr) {
        if (NavMeshManager* manager = GetNavMeshManagerPtr()) manager->OnMeshDestroyed(m_Mesh);
    }
    // The query goes first because it holds pointers to both the height query and the store.
    delete m_Query;
    m_Query = nullptr;
    delete m_HeightQuery;
    m_HeightQuery = nullptr;
    delete m_Mesh;
    m_Mesh = nullptr;
}
