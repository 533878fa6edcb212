/*
 * Keeps the list of active terrains and drives their culling and submission for the current
 * camera. CullAllTerrains refreshes each visible terrain and selects its detail levels, then links
 * neighbours, balances them, and finally submits height map, details and trees; these are separate
 * loops because each stage needs the previous one finished for all terrains. m_CulledTerrains
 * carries the selection from one loop to the next. Height queries, including those from the
 * navigation mesh, end in GetInterpolatedHeight, and the install functions connect and disconnect
 * the manager and that height callback.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <cfloat>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

using Morva::Camera;

namespace {
// Distances at or below this draw nothing (the stored float widened to double is compared).
constexpr double kTerrainMinimumDrawDistance = 0.001;

// The comparison is made in double: a treeDistance of 0.001f widens to about 0.00100000005, which
// is above the limit, so trees are still drawn at that setting.
bool TerrainDrawsTrees(const TerrainInstance& terrain) {
    return (terrain.editorRenderFlags & kRenderTrees) != 0 && terrain.drawTreesAndFoliage &&
           double(terrain.treeDistance) > kTerrainMinimumDrawDistance;
}

// drawTreesAndFoliage switches off details as well as trees, whatever the render flags say.
bool TerrainDrawsDetails(const TerrainInstance& terrain) {
    return (terrain.editorRenderFlags & kRenderDetails) != 0 && terrain.drawTreesAndFoliage &&
           double(terrain.detailObjectDistance) > kTerrainMinimumDrawDistance;
}

}  // namespace

void* TerrainManager::GetNxHeightField(Heightmap& heightmap) { return heightmap.GetNxHeightField(); }

int TerrainManager::GetMaterialIndex(Heightmap& heightmap) { return heightmap.GetMaterialIndex(); }

Vector3f TerrainManager::GetHeightmapSize(Heightmap& heightmap) { return heightmap.GetSize(); }

// Returns false and leaves outHeight untouched when the object is not terrain data or the position
// lies outside the terrain. Both edges, 0 and 1, count as inside.
bool TerrainManager::GetInterpolatedHeight(Morva::Object* object, const Vector3f& terrainPosition,
                                           const Vector3f& worldPosition, float& outHeight) {
    TerrainData* data = dynamic_object_cast<TerrainData>(object);
    if (data == nullptr) return false;
    const Heightmap& heightmap = data->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float fx = (worldPosition.x - terrainPosition.x) * (1.0f / size.x);
    // With the terrain at x = 100 and a size of 500, a world x of 700 gives 1.2 and stops here.
    // NaN passes this test and is caught by the next one.
    if (fx > 1) return false;
    const float fz = (worldPosition.z - terrainPosition.z) * (1.0f / size.z);
    // Written as "not inside" so that NaN answers false too.
    if (!(fx >= 0 && fz <= 1 && fz >= 0)) return false;
    // Adds the terrain's y, so the result is a world height.
    outHeight = terrainPosition.y + heightmap.GetInterpolatedHeight(fx, fz);
    return true;
}

void TerrainManager::CullAllTerrains(uint32_t cullingMask) {
    // The previous camera has rendered: what was dropped meanwhile can go.
    ReleaseRetiredTerrainRenderers();
    Camera* camera = GetTerrainCurrentCamera();
    // Cleared before the camera test, so that a pass without a camera does not leave the previous
    // selection behind.
    m_CulledTerrains.clear();
    if (camera == nullptr) return;
    for (TerrainInstance* terrain : m_ActiveTerrains) {
        const int layer = terrain->GetLayer();
        if ((cullingMask & (1u << (layer & 31))) == 0) continue;
        // Added before the renderers are known, so the loops below must each cope with a terrain
        // that has none for this camera.
        m_CulledTerrains.push_back(terrain);
        const Vector3f position = terrain->GetPosition();
        // Renderers are given the position when they are built, so a moved terrain needs new ones
        // for every camera.
        if (position != terrain->GetCachedPosition()) {
            terrain->SetCachedPosition(position);
            terrain->Flush();
        }
        // Expiring first spares reload work on sets about to be dropped. The pending changes are
        // applied before the lookup, because an entry built there already reads the current data.
        terrain->ExpireRenderers();
        terrain->ApplyDelayedChanges();
        TerrainInstance::Renderers* renderers = terrain->GetRenderersForCurrentCamera();
        if (renderers == nullptr) continue;
        // Needs no null test, since GetRenderersForCurrentCamera returns null when there is no
        // terrain data.
        TerrainData* data = terrain->GetTerrainData();
        data->GetSplatDatabase().RecalculateBasemapIfDirty();
        if (terrain->editorRenderFlags & kRenderHeightmap) {
            // With the height map as the sole flag (1) the basemap distance is unlimited; with all
            // flags (7) the terrain's own setting applies.
            const float distance = terrain->editorRenderFlags == kRenderHeightmap ? FLT_MAX : terrain->basemapDistance;
            renderers->terrain->SelectLODs(*camera, terrain->heightmapMaximumLOD, terrain->heightmapPixelError,
                                           distance);
        }
    }

    // Every terrain has chosen its levels before any is balanced against its neighbours.
    for (TerrainInstance* terrain : m_CulledTerrains) {
        if ((terrain->editorRenderFlags & kRenderHeightmap) == 0) continue;
        TerrainRenderer* renderer = terrain->GetExistingTerrainRendererForCurrentCamera();
        if (renderer == nullptr) continue;
        // A missing neighbour and a neighbour without a renderer for this camera both become null.
        auto neighbour = [](TerrainInstance* other) {
            return other != nullptr ? other->GetExistingTerrainRendererForCurrentCamera() : nullptr;
        };
        renderer->SetNeighbors(neighbour(terrain->GetLeftNeighbor()), neighbour(terrain->GetTopNeighbor()),
                               neighbour(terrain->GetRightNeighbor()), neighbour(terrain->GetBottomNeighbor()));
    }
    // Runs as its own loop so that the neighbour links of the whole selection are set before the
    // first renderer balances against them.
    for (TerrainInstance* terrain : m_CulledTerrains) {
        if ((terrain->editorRenderFlags & kRenderHeightmap) == 0) continue;
        if (TerrainRenderer* renderer = terrain->GetExistingTerrainRendererForCurrentCamera())
            renderer->BalanceNeighbors();
    }

    // All are balanced before any is submitted.
    for (TerrainInstance* terrain : m_CulledTerrains) {
        // Looked up again because the pointers from the first loop were not kept; this also renews
        // the frame stamp.
        TerrainInstance::Renderers* renderers = terrain->GetRenderersForCurrentCamera();
        if (renderers == nullptr) continue;
        const int layer = terrain->GetLayer();
        const std::vector<Morva::Light*> lights = GetLightManager().GetLightsOfTypeInLayer(1, layer);
        if (terrain->editorRenderFlags & kRenderHeightmap)
            renderers->terrain->Render(camera, layer, terrain->castShadows, terrain->GetMaterialTemplate());
        if (TerrainDrawsDetails(*terrain))
            renderers->details->Render(*camera, layer, terrain->collectDetailPatches, terrain->detailObjectDistance,
                                       terrain->GetDetailObjectDensity());
        if (TerrainDrawsTrees(*terrain))
            renderers->trees->Render(*camera, lights, terrain->treeMaximumFullLODCount, layer,
                                     terrain->treeBillboardDistance, terrain->treeDistance,
                                     terrain->treeCrossFadeLength);
    }
}

// Reaches active terrains only; a disabled terrain keeps the index it has.
void TerrainManager::SetLightmapIndexOnAllTerrains(int lightmapIndex) {
    for (TerrainInstance* terrain : m_ActiveTerrains) terrain->SetLightmapIndex(lightmapIndex);
}

void TerrainManager::AddTerrainAndSetActive(TerrainInstance* terrain) {
    // Adding a terrain twice leaves one entry in the list but still makes it the active one.
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

void TerrainManager::RemoveTerrain(TerrainInstance* terrain) {
    m_ActiveTerrains.remove(terrain);
    // A terrain destroyed between a cull and the next must not linger in the culled list either.
    m_CulledTerrains.remove(terrain);
    // No other terrain is promoted: the active terrain stays null until the next
    // AddTerrainAndSetActive.
    if (m_ActiveTerrain == terrain) m_ActiveTerrain = nullptr;
}

void TerrainManager::UnloadTerrainsFromGfxDevice() {
    for (TerrainInstance* terrain : m_ActiveTerrains) {
        // Copies the entries, not the renderers they point to, which still belong to the terrain.
        const TerrainInstance::RendererList entries = terrain->GetRendererEntries();
        for (const TerrainInstance::Renderers& entry : entries) entry.terrain->UnloadFromGfxDevice();
    }
}

void TerrainManager::ReloadTerrainsToGfxDevice() {
    // Patch vertex buffers are made again on first draw: nothing to reload.
}

void TerrainManager::CollectTreeRenderers(std::vector<AABB>& bounds, std::vector<SceneNode>& renderers) {
    for (TerrainInstance* terrain : m_ActiveTerrains) {
        if (!TerrainDrawsTrees(*terrain)) continue;
        // Works for the current camera and may build its renderers. Without a camera that sees the
        // layer, the terrain adds nothing.
        if (TerrainInstance::Renderers* entry = terrain->GetRenderersForCurrentCamera())
            entry->trees->CollectTreeRenderers(renderers, bounds);
    }
}

// Adapts the manager's reference parameter to the plain function pointer that the navigation mesh
// takes; a missing manager or a null height answers false.
bool NavMeshTerrainHeight(Morva::Object* terrainData, const Vector3f& origin, const Vector3f& position, float* height) {
    ITerrainManager* manager = GetITerrainManager();
    return manager != nullptr && height != nullptr &&
           manager->GetInterpolatedHeight(terrainData, origin, position, *height);
}

void InstallTerrainManager() {
    // A second call changes nothing, so the existing manager keeps its terrain list.
    if (GetITerrainManager() != nullptr) return;
    SetTerrainManager(MORVA_NEW(TerrainManager, MemoryLabel::Terrain)());
    SetNavMeshTerrainHeightFunction(&NavMeshTerrainHeight);
}

void UninstallTerrainManager() {
    ITerrainManager* manager = GetITerrainManager();
    // The callback and the global pointer are cleared before the delete, so lookups made during or
    // after it find no manager instead of a destroyed one.
    SetNavMeshTerrainHeightFunction(nullptr);
    SetTerrainManager(nullptr);
    if (manager != nullptr) MORVA_DELETE(manager, MemoryLabel::Terrain);
    // No further culling pass of this manager will empty the retired list, so it is emptied here.
    ReleaseRetiredTerrainRenderers();
}
