#pragma once
// TerrainData: the terrain asset. It owns the splat, tree and detail databases and the height map,
// keeps the game objects that use it and tells them about changes with "OnTerrainChanged".

#include <cstdint>
#include <set>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace Morva {
class GameObject;
}

// The flags "OnTerrainChanged" carries.
enum TerrainChangedFlags {
    kTerrainNoChange = 0,
    kTerrainHeightmap = 1,
    kTerrainTreeInstances = 2,
    kTerrainDelayedHeightmapUpdate = 4,
    kTerrainFlushEverythingImmediately = 8,
    kTerrainRemoveDirtyDetailsImmediately = 16,
    kTerrainWillBeDestroyed = 256,
};

class TerrainData : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(TerrainData, 156)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~TerrainData() override;
    TerrainData(const TerrainData&) = delete;
    TerrainData& operator=(const TerrainData&) = delete;

    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    void CheckConsistency() override;

    void UpdateUsers(int flags);
    void AddUser(Morva::GameObject* gameObject);
    void RemoveUser(Morva::GameObject* gameObject);
    bool HasUser(Morva::GameObject* gameObject) const;
    const std::set<int32_t>& GetUsers() const { return m_Users; }

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

  private:
    // Member order is construction order (the detail database serializes the tree lists).
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int32_t> m_Users;
};

void RegisterTerrainClasses();
