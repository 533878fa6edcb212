#pragma once
// NavMeshLayers (global manager slot 15): the names and traversal costs of the 32 navigation layers.

#include <cstdint>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Serialization/SerializeTraits.h"

struct NavMeshLayerData {
    std::string name;
    float cost = 1.0f;
    int32_t editType = 3;  // bit 0: name editable, bit 1: cost editable
    MORVA_DECLARE_SERIALIZE(NavMeshLayerData)
};

class NavMeshLayers : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(NavMeshLayers, 126)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    enum { kLayerCount = 32, kNotWalkable = 1 };
    ~NavMeshLayers() override;
    void Reset() override;

    // 0 with "Index out of bounds" for 32 and above.
    float GetLayerCost(uint32_t index) const;
    void SetLayerCost(uint32_t index, float cost);
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }

  private:
    NavMeshLayerData m_Layers[kLayerCount];
};

NavMeshLayers* GetNavMeshLayersPtr();
