#pragma once
// The carving registry: the carving obstacles, and every frame the tiles their moves touched are
// restored from the baked data and carved again.

#include <vector>

#include "Runtime/Core/Math/Vector3f.h"

class NavMeshObstacle;

class NavMeshCarving {
  public:
    struct Entry {
        float matrix[16];
        Vector3f extents;
        Vector3f boundsMin, boundsMax;
        NavMeshObstacle* obstacle;
    };
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    // True when at least one tile was restored.
    bool Update();
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    int GetRestoredTileCount() const { return m_RestoredTiles; }

  private:
    struct Box {
        Vector3f min, max;
    };
    std::vector<Entry> m_Entries;
    std::vector<Box> m_Dirty;
    int m_RestoredTiles = 0;
};
