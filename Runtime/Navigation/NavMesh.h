#pragma once
// NavMesh: the baked navigation mesh of a level, stored as one mesh set plus the terrains whose
// heightmaps refine walking heights. Loading builds the tile store, its query and, when tile 0
// carries a height mesh or terrains are listed, the height hook every navigation query consults.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "Runtime/Serialization/SerializeTraits.h"

struct HeightmapData {
    Vector3f position;
    PPtr<Morva::Object> terrainData;
    MORVA_DECLARE_SERIALIZE(HeightmapData)
};

// Height of a terrain asset at a position, with origin as the terrain's corner; the terrain module
// installs it. Called from crowd jobs: it must not write or build state lazily.
typedef bool (*NavMeshTerrainHeightFunction)(Morva::Object* terrainData, const Vector3f& origin,
                                             const Vector3f& position, float* height);
void SetNavMeshTerrainHeightFunction(NavMeshTerrainHeightFunction function);

class HeightMeshQuery : public MorvaNav::NavHeightQuery {
  public:
    HeightMeshQuery(const std::vector<HeightmapData>* heightmaps, float verticalOffset)
        : m_Heightmaps(heightmaps), m_VerticalOffset(verticalOffset) {}
    ~HeightMeshQuery() override;
    MorvaNav::Status GetHeight(const MorvaNav::MeshTile* tile, const MorvaNav::Poly* poly, const float* pos,
                               float* height) const override;
    float GetVerticalOffset() const { return m_VerticalOffset; }

  private:
    const std::vector<HeightmapData>* m_Heightmaps;
    float m_VerticalOffset;
};

class NavMesh : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(NavMesh, 194)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~NavMesh() override;
    void AwakeAfterLoad(int awakeMode) override;

    void Create();
    void Cleanup();

    MorvaNav::NavMeshStore* GetNavMeshStore() const { return m_Mesh; }
    MorvaNav::NavMeshQuery* GetQuery() const { return m_Query; }
    const HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightQuery; }
    const std::vector<uint8_t>& GetMeshData() const { return m_MeshData; }
    void SetMeshData(const std::vector<uint8_t>& data) { m_MeshData = data; }
    std::vector<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

  private:
    std::vector<uint8_t> m_MeshData;
    std::vector<HeightmapData> m_Heightmaps;
    MorvaNav::NavMeshStore* m_Mesh = nullptr;
    MorvaNav::NavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};
