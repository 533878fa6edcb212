#pragma once
// The tree lists of a terrain asset: prototypes (prefabs) and placed instances, stored inside the
// detail database's record, and the run-time prototypes derived from the prefabs at load: the mesh,
// copies of the prefab's materials for the tree shaders, billboard materials and the size figures
// that culling and billboards use. Instances are validated, added, removed and re-seated here.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"

class TerrainData;
namespace Morva {
class GameObject;
class Material;
}  // namespace Morva

struct TreeInstance {
    Vector3f position;  // normalized terrain coordinates
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    ColorRGBA32 color;          // stored as one packed word
    ColorRGBA32 lightmapColor;  // stored as one packed word
    int32_t index = 0;          // tree prototype
    // Squared horizontal distance to the camera, written by the last tree culling; not stored.
    float temporaryDistance = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct TreePrototype {
    PPtr<Morva::GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class TreeDatabase {
  public:
    // What a tree prototype's prefab gives at run time. Owns its material copies (hidden, never saved).
    class Prototype {
      public:
        Prototype() = default;
        ~Prototype();
        Prototype(Prototype&& other) noexcept = default;
        Prototype& operator=(Prototype&&) = delete;
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;

        void Set(PPtr<Morva::GameObject> source, TerrainData& terrainData, float bendFactor);
        // False when the material's shader has no billboard shader (the slot still draws as a mesh).
        bool SetMaterial(int index, Morva::Material* material);
        void DestroyMaterials();

        int32_t prefab = 0;
        int32_t mesh = 0;
        // Per material slot of the prefab's renderer.
        std::vector<float> inverseAlphaCutoff;
        std::vector<PPtr<Morva::Material>> materials;
        std::vector<ColorRGBAf> originalMaterialColors;
        std::vector<PPtr<Morva::Material>> imposterMaterials;
        float treeHeight = 1.0f;
        float treeVisibleHeight = 1.0f;
        float treeWidth = 1.0f;
        float treeAspectRatio = 1.0f;
        AABB bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        float bendFactor = 0.0f;
    };

    explicit TreeDatabase(TerrainData* owner) : m_Owner(owner) {}
    ~TreeDatabase();
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    std::vector<Prototype>& GetRuntimePrototypes() { return m_Prototypes; }
    const std::vector<Prototype>& GetRuntimePrototypes() const { return m_Prototypes; }
    TerrainData* GetOwner() const { return m_Owner; }

    // Rebuilds every run-time prototype from its prefab, then tells the users to flush everything.
    void RefreshPrototypes();
    // Clamps positions to 0..1 and drops instances naming no prototype (one error per bad index).
    void ValidateTrees();
    // Seats every instance on the height map after the map changed.
    void RecalculateTreePositions();
    bool AddTree(const TreeInstance& tree);
    // Removes the instances within radius of centre (normalized x, z) that use prototypeIndex (-1: any);
    // the number removed.
    int RemoveTrees(const Vector2f& centre, int prototypeIndex, float radius);

  private:
    float SeatedHeight(const TreeInstance& tree) const;

    TerrainData* m_Owner;
    std::vector<TreeInstance> m_Instances;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<Prototype> m_Prototypes;
};
