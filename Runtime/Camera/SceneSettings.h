#pragma once
// SceneSettings (class 29): the per-level manager that keeps the level's precomputed occlusion data
// with the renderers and portals its objects and gates name. The data goes to the occlusion kit when
// one is installed; without one its bytes are kept as read (so a level written back loses nothing) and
// the level is culled by the frustum alone.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace Morva {
class Renderer;
}
struct OcclusionData;

// The occlusion portal component is not part of this engine; references to it keep its class name.
struct OcclusionPortalReferenceName {
    static constexpr const char* kClassName = "OcclusionPortal";
};

class SceneSettings : public LevelGameManager {
    MORVA_DECLARE_OBJECT_CLASS(SceneSettings, 29)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef LevelGameManager Super;
    ~SceneSettings() override;
    void AwakeAfterLoad(int awakeMode) override;

    // The kit's data object (null without data or without a kit) and the second word, always null.
    OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    const void* GetOcclusionDataSecondWord() const { return nullptr; }
    // The stored bytes when no kit took them.
    const std::vector<uint8_t>& GetKeptOcclusionBytes() const { return m_KeptBytes; }
    bool HasOcclusionBytes() const { return m_OcclusionData != nullptr || !m_KeptBytes.empty(); }

    std::vector<PPtr<Morva::Renderer>>& GetPVSObjectsArray() { return m_PVSObjectsArray; }
    std::vector<PPtr<OcclusionPortalReferenceName>>& GetPVSPortalsArray() { return m_PVSPortalsArray; }

    // Replaces the data with the kit's reading of the bytes (tests, and the binary read).
    void SetOcclusionBytes(const std::vector<uint8_t>& bytes);

  private:
    void FreeOcclusionData();

    OcclusionData* m_OcclusionData = nullptr;
    std::vector<uint8_t> m_KeptBytes;
    std::vector<PPtr<Morva::Renderer>> m_PVSObjectsArray;
    std::vector<PPtr<OcclusionPortalReferenceName>> m_PVSPortalsArray;
};

SceneSettings* GetSceneSettingsPtr();

// Registers SceneSettings and the culling holders' start-up and shutdown (level of detail, intermediate
// renderer pools).
void RegisterCullingDataClasses();
