#pragma once
// TerrainManager: the terrain module's ITerrainManager, installed when the TerrainData class is
// initialised. It keeps the enabled terrains, runs each camera's terrain work in a fixed order
// (levels for every terrain, then neighbour links, then balancing, then submission), gathers the
// tree renderers for the cull and answers height queries of colliders and navigation.

#include "Runtime/Core/Objects/ITerrainManager.h"

class TerrainManager final : public ITerrainManager {
  public:
    TerrainManager() = default;
    ~TerrainManager() override = default;
    TerrainManager(const TerrainManager&) = delete;
    TerrainManager& operator=(const TerrainManager&) = delete;

    void* GetNxHeightField(Heightmap& heightmap) override;
    int GetMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetHeightmapSize(Heightmap& heightmap) override;
    bool GetInterpolatedHeight(Morva::Object* terrainData, const Vector3f& terrainPosition,
                               const Vector3f& worldPosition, float& outHeight) override;
    void CullAllTerrains(uint32_t cullingMask) override;
    void SetLightmapIndexOnAllTerrains(int lightmapIndex) override;
    void AddTerrainAndSetActive(TerrainInstance* terrain) override;
    void RemoveTerrain(TerrainInstance* terrain) override;
    TerrainInstance* GetActiveTerrain() override { return m_ActiveTerrain; }
    const TerrainInstanceList& GetActiveTerrains() override { return m_ActiveTerrains; }
    void UnloadTerrainsFromGfxDevice() override;
    void ReloadTerrainsToGfxDevice() override;
    void CollectTreeRenderers(std::vector<AABB>& bounds, std::vector<SceneNode>& renderers) override;

    const TerrainInstanceList& GetCulledTerrains() const { return m_CulledTerrains; }

  private:
    TerrainInstanceList m_ActiveTerrains;
    TerrainInstanceList m_CulledTerrains;
    TerrainInstance* m_ActiveTerrain = nullptr;
};

// Creates the manager and puts it in the engine's slot, and the terrain height function into
// navigation (the TerrainData class's initialisation); the clean-up destroys it and clears both.
void InstallTerrainManager();
void UninstallTerrainManager();
// The navigation height hook: height of a terrain asset at a world position, its corner at origin.
bool NavMeshTerrainHeight(Morva::Object* terrainData, const Vector3f& origin, const Vector3f& position, float* height);
