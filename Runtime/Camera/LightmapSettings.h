#pragma once
// LightmapSettings (class 157): a level's baked lightmaps, the lightmaps mode, the dual-lightmaps switch
// of the forward path and the level's light-probe set; and the per-pass lightmap set-up the render paths
// share (keywords, lightmap textures, tiling and offset), the device world-matrix set-up, the quality
// level's soft-vegetation switch and the pass filter by requirement flags.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/SerializeTraits.h"

namespace Morva {
class Texture2D;
}
class LightProbes;
class AwakeAfterLoadQueue;
namespace Morva {
class Material;
}

// The light-probe asset class is not registered in this engine; references keep its class name.
struct LightProbesReferenceName {
    static constexpr const char* kClassName = "LightProbes";
};

struct LightmapData {
    PPtr<Morva::Texture2D> m_Lightmap;
    PPtr<Morva::Texture2D> m_IndirectLightmap;
    MORVA_DECLARE_SERIALIZE(LightmapData)
};

enum LightmapsMode { kLightmapsSingle = 0, kLightmapsDual = 1, kLightmapsDirectional = 2 };

// The lightmap count past which appends stop: index bytes 254 and 255 mean no lightmap.
constexpr int kMaxLightmaps = 254;

class LightmapSettings : public LevelGameManager {
    MORVA_DECLARE_OBJECT_CLASS(LightmapSettings, 157)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef LevelGameManager Super;
    ~LightmapSettings() override;
    void AwakeAfterLoad(int awakeMode) override;

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    // Appends an additively loaded level's lightmaps, up to the limit (logs what it leaves out).
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetBakedColorSpace(int space) { m_BakedColorSpace = space; }
    bool GetUseDualLightmapsInForwardSwitch() const { return m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    // Mode dual with the switch set.
    bool GetUseDualLightmapsInForward() const;
    PPtr<LightProbesReferenceName> GetLightProbesReference() const { return m_LightProbes; }
    // The level's probe set: the asset class is not registered, so only a set installed from code.
    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes) { m_RuntimeLightProbes = probes; }

    // Device texture IDs of lightmap i (0 where the reference does not resolve).
    int GetLightmapTextureCount() const { return int(m_TextureIDs.size()); }
    int32_t GetLightmapTextureID(int index) const { return m_TextureIDs[size_t(index)].lightmap; }
    int32_t GetIndirectLightmapTextureID(int index) const { return m_TextureIDs[size_t(index)].indirect; }
    void RebuildTextureTable();

    struct TextureEntry {
        int32_t lightmap = 0;  // device texture IDs, 0 where the reference does not resolve
        int32_t indirect = 0;
        int32_t lightmapInstance = 0;  // the textures, resolved again when bound
        int32_t indirectInstance = 0;
    };
    const TextureEntry& GetTextureEntry(int index) const { return m_TextureIDs[size_t(index)]; }

  private:
    PPtr<LightProbesReferenceName> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode = kLightmapsDual;
    int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
    std::vector<TextureEntry> m_TextureIDs;
    LightProbes* m_RuntimeLightProbes = nullptr;
};

LightmapSettings* GetLightmapSettingsPtr();

// Keyword indices of "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON".
void InitLightmapKeywords();
// Selects the lightmap keywords and binds the object's lightmap textures, tiling and offset; false
// (keywords off, nothing bound) when the index names no loaded lightmap.
bool SetupLightmaps(const LightmapSettings& settings, int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix);
// (The device world-matrix set-up, SetDeviceWorldMatrixAndType, lives with the batch renderer.)
bool GetSoftVegetation();
// Whether a pass of the material's active sub-shader may draw under its requirement flags.
bool CheckShouldRenderPass(int passIndex, Morva::Material& material);
bool CheckShouldRenderPassFlags(uint32_t requirementFlags, bool softVegetation);

// The level-loading step of additive loads: the loaded level's lightmap settings are appended to the
// current ones (then destroyed), so the current manager stays in its slot.
void MergeLightmapSettings(AwakeAfterLoadQueue& queue);
