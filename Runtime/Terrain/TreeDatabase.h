#pragma once
// The tree lists of a terrain asset: prototypes (prefabs) and placed instances. Stored inside the
// detail database's record.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"

class TerrainData;
namespace Morva {
class GameObject;
}

struct TreeInstance {
    Vector3f position;  // normalized terrain coordinates
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    ColorRGBA32 color;          // stored as one packed word
    ColorRGBA32 lightmapColor;  // stored as one packed word
    int32_t index = 0;          // tree prototype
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
    explicit TreeDatabase(TerrainData* owner) : m_Owner(owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    TerrainData* GetOwner() const { return m_Owner; }

  private:
    TerrainData* m_Owner;
    std::vector<TreeInstance> m_Instances;
    std::vector<TreePrototype> m_TreePrototypes;
};
