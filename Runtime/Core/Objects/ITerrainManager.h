#pragma once
// The terrain module's service, reached through GetITerrainManager (null while the terrain module is
// absent): the enabled terrains and the active one, the per-camera terrain work that camera culling
// runs, the tree renderers it hands to the cull, and height-field questions of colliders and
// navigation. Callers never see the terrain classes themselves.

#include <cstdint>
#include <list>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/STLAllocator.h"

class Heightmap;
class TerrainInstance;
struct AABB;
struct SceneNode;
namespace Morva {
class Object;
}

// Enabled terrains in the order they were enabled (nodes under the "Renderer" label).
typedef std::list<TerrainInstance*, StlAllocator<TerrainInstance*, MemoryLabel::Renderer>> TerrainInstanceList;

class ITerrainManager {
  public:
    virtual ~ITerrainManager() = default;

    virtual void* GetNxHeightField(Heightmap& heightmap) = 0;
    virtual int GetMaterialIndex(Heightmap& heightmap) = 0;
    virtual Vector3f GetHeightmapSize(Heightmap& heightmap) = 0;
    // False outside the terrain or when the object is not a terrain asset (outHeight untouched).
    virtual bool GetInterpolatedHeight(Morva::Object* terrainData, const Vector3f& terrainPosition,
                                       const Vector3f& worldPosition, float& outHeight) = 0;
    // The terrain work of the camera being culled (the render manager's current camera).
    virtual void CullAllTerrains(uint32_t cullingMask) = 0;
    virtual void SetLightmapIndexOnAllTerrains(int lightmapIndex) = 0;
    virtual void AddTerrainAndSetActive(TerrainInstance* terrain) = 0;
    virtual void RemoveTerrain(TerrainInstance* terrain) = 0;
    virtual TerrainInstance* GetActiveTerrain() = 0;
    virtual const TerrainInstanceList& GetActiveTerrains() = 0;
    virtual void UnloadTerrainsFromGfxDevice() = 0;
    virtual void ReloadTerrainsToGfxDevice() = 0;
    // Appends the mesh-tree renderers the current camera draws, with their world bounds.
    virtual void CollectTreeRenderers(std::vector<AABB>& bounds, std::vector<SceneNode>& renderers) = 0;
};
