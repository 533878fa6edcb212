#pragma once
// TerrainCollider: a terrain's physics. One height-field shape made from the kit height field its
// terrain data's height map shares with every other collider on that data, and on request one static
// capsule actor per tree whose prefab carries a capsule collider. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Physics/Collider.h"
#include "Runtime/Terrain/Heightmap.h"

class TerrainData;
class NxShape;

namespace Morva {
class TerrainCollider : public Collider {
    MORVA_DECLARE_OBJECT_CLASS(TerrainCollider, 154)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Collider Super;
    ~TerrainCollider() override;

    bool SupportsMaterial() const override { return false; }
    void Create(Rigidbody* ignore) override;
    // The transform's scale never reaches the height field.
    void ScaleChanged() override {}
    void Cleanup() override;
    void TransformChanged(uint32_t mask) override;
    // A terrain is never rotated or scaled by its transform: identity rotation at the world position.
    void FetchPoseFromTransform() override;

    // A different reference is stored and the shapes are rebuilt at once.
    void SetTerrainData(PPtr<TerrainData> terrainData);
    TerrainData* GetTerrainData() const;
    int GetTerrainDataInstanceID() const { return m_TerrainData.GetInstanceID(); }
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    // One static capsule actor per tree instance whose prototype prefab has a capsule collider.
    void CreateTreeColliders();
    const std::vector<NxShape*>& GetTreeShapes() const { return m_TreeShapes; }
    // This collider's node in its height map's collider list.
    const Heightmap::ColliderNode& GetListNode() const { return m_Node; }

    // The "OnTerrainChanged" handler.
    static void InitializeClass();

  private:
    struct TerrainColliderNode : Heightmap::ColliderNode {
        TerrainCollider* owner = nullptr;
    };
    void ReleaseTreeActors();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders;
    TerrainColliderNode m_Node;
    std::vector<NxShape*> m_TreeShapes;
};
}  // namespace Morva

// Registers the collider base when not yet known, then the terrain collider.
void RegisterTerrainColliderClass();
