#pragma once
// QualitySettings: the list of graphics quality levels and the level in use (global manager slot 11).
// Rendering subsystems read the current level's fields directly.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Serialization/SerializeTraits.h"

struct QualitySetting {
    std::string name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int32_t vSyncCount = 0;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
    MORVA_DECLARE_SERIALIZE(QualitySetting)
};

// Where the quality level's global effects go; the texture and LOD subsystems install them.
struct QualityEffectSeams {
    void (*setAnisoLimit)(int mode) = nullptr;
    void (*setMasterTextureLimit)(int limit, bool reloadTextures) = nullptr;
    // Null when no level-of-detail holder exists.
    void (*setLODBias)(float bias) = nullptr;
    void (*setMaximumLODLevel)(int level) = nullptr;
    // Re-creates the back buffer with the screen's current or pending size.
    void (*reapplyScreenResolution)() = nullptr;
};
QualityEffectSeams& GetQualityEffectSeams();

namespace Morva {
class QualitySettings : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(QualitySettings, 47)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~QualitySettings() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    void ApplySettings();
    void SetCurrentAntiAliasing(int samples);

    const QualitySetting& GetCurrent() const { return m_QualitySettings[size_t(m_CurrentQuality)]; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    std::vector<QualitySetting>& GetLevels() { return m_QualitySettings; }
    void SetCurrentIndexUnchecked(int index) { m_CurrentQuality = index; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

    static QualitySetting DefaultLevel(int index);
    static constexpr int kDefaultLevelCount = 6;

  private:
    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel;
    int32_t m_CurrentQuality;
};
}  // namespace Morva

Morva::QualitySettings& GetQualitySettings();
Morva::QualitySettings* GetQualitySettingsPtr();
float GetShadowDistance();
// The back buffer's sample count: the current level's anti-aliasing clamped to 0..4, or the
// caller's default (clamped the same way) when no quality settings exist.
int GetBackBufferSampleCount(int fallback);
