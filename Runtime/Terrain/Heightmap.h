#pragma once
// Heightmap: the 16-bit height samples of a terrain asset, the per-patch level-of-detail errors and
// height bounds its quad tree reads, the patch geometry it draws and the physics height field its
// colliders share. Sample (x, y) is at index y + x * height; a sample v stands for v / 32766.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"

class TerrainData;
class TerrainRenderer;
class VBO;
namespace Morva {
class PhysicMaterial;
}
struct TerrainPatchDrawInfo;
namespace Morva {
class Object;
}

// Normalized height of the largest stored sample.
inline constexpr float kHeightmapSampleScale = 32766.0f;

class Heightmap {
  public:
    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The stored form's own rules (grid size from the level count, one error and two bounds per
    // patch); false with the reason when the data breaks them.
    bool CheckConsistency(const char** reason) const;
    // Empties every array (a refused load leaves no half-read heights behind).
    void Clear();

    // Replaces the samples and the grid: levels steps above the finest 17 x 17 patches; every
    // patch is marked for recomputation.
    void SetResolutionAndHeights(int levels, const Vector3f& scale, const std::vector<int16_t>& heights);

    float GetHeight(int x, int y) const;
    float GetHeightRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const;
    Vector3f GetNormal(int x, int y) const;
    Vector3f GetNormalRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const;
    float GetInterpolatedHeight(float fx, float fy) const;
    Vector3f GetInterpolatedNormal(float fx, float fy) const;
    // out[k * width + i] = sample (xBase + i, yBase + k) / 32766; the index clamps to the last sample.
    void GetHeights(int xBase, int yBase, int width, int height, float* out) const;
    Vector3f GetSize() const;

    int GetPatchIndex(int x, int y, int level) const;
    int GetPatchCount() const;  // patches of every level together
    float GetMaximumHeightError(int x, int y, int level) const;
    AABB GetPatchBounds(int x, int y, int level) const;
    // Recomputes every patch marked with +infinity, finest level first; outIndices lists them.
    void RecomputeInvalidPatches(std::vector<int>& outIndices);

    int GetMaterialIndex() const;
    void* GetNxHeightField();
    void UpdateHeightFieldAndColliders();
    void ReleaseNxHeightField();
    // The physics samples of the whole map, in the map's own order (for the kit's height field).
    void BuildPhysicsSamples(std::vector<uint32_t>& out) const;

    void UpdatePatchMesh(VBO& vbo, TerrainPatchDrawInfo& drawInfo, int x, int y, int level,
                         const TerrainRenderer* renderer) const;
    void UpdatePatchIndices(VBO& vbo, TerrainPatchDrawInfo& drawInfo, int edgeMask) const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    TerrainData* GetOwner() const { return m_Owner; }
    const std::vector<int16_t>& GetRawHeights() const { return m_Heights; }
    PPtr<Morva::PhysicMaterial>& GetDefaultPhysicMaterial() { return m_DefaultPhysicMaterial; }

    // The collider list hook the terrain collider registers with (called when its shape changes).
    // release drops the user's shapes: a field still used by a shape cannot be released.
    struct ColliderNode {
        ColliderNode* previous = this;
        ColliderNode* next = this;
        void (*recreate)(ColliderNode* node) = nullptr;
        void (*release)(ColliderNode* node) = nullptr;
    };
    void LinkCollider(ColliderNode& node);
    // Links the node as the list's first (the last collider created comes first).
    void LinkColliderFirst(ColliderNode& node);
    static void UnlinkCollider(ColliderNode& node);
    // The list's head: its next is the first node; the walk ends back at the head.
    const ColliderNode& GetColliderList() const { return m_Colliders; }

  private:
    float ComputeMaximumHeightError(int x, int y, int level) const;
    void ComputeMinMaxPatchHeights(int x, int y, int level);
    void GetPatchHeights(int x, int y, int level, float* out) const;
    int16_t Sample(int x, int y) const { return m_Heights[size_t(y) + size_t(x) * size_t(m_Height)]; }

    TerrainData* m_Owner;
    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    PPtr<Morva::PhysicMaterial> m_DefaultPhysicMaterial;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    Vector3f m_Scale{1.0f, 1.0f, 1.0f};

    ColliderNode m_Colliders;
    void* m_NxHeightField = nullptr;
};

// What a patch's geometry updates write for its draw: counts, primitive code and local bounds.
struct TerrainPatchDrawInfo {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int primitive = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB bounds;
};
