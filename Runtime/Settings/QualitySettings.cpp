#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
constexpr uint32_t kQualityFieldFlags = kSerializedScriptFieldMask;
}  // namespace

QualityEffectSeams& GetQualityEffectSeams() {
    static QualityEffectSeams s_Seams;
    return s_Seams;
}

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kQualityFieldFlags);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kQualityFieldFlags);
    transfer.Transfer(shadows, "shadows", kQualityFieldFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kQualityFieldFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kQualityFieldFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kQualityFieldFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualityFieldFlags);
    transfer.Transfer(blendWeights, "blendWeights", kQualityFieldFlags);
    transfer.Transfer(textureQuality, "textureQuality", kQualityFieldFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kQualityFieldFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kQualityFieldFlags);
    transfer.Transfer(softParticles, "softParticles", kQualityFieldFlags);
    transfer.Transfer(softVegetation, "softVegetation", kQualityFieldFlags | kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kQualityFieldFlags);
    transfer.Transfer(lodBias, "lodBias", kQualityFieldFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kQualityFieldFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kQualityFieldFlags);
    transfer.Align();
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::QualitySettings)

Morva::QualitySettings::QualitySettings(MemoryLabel label, int creationMode)
    : Super(label, creationMode), m_StrippedMaximumLODLevel(0), m_CurrentQuality(0) {}

Morva::QualitySettings::~QualitySettings() = default;

template <class TransferFunction>
void Morva::QualitySettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualityFieldFlags);
    // Reading resizes to exactly the stored count; new records start at the record defaults.
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kQualityFieldFlags);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::QualitySettings)

QualitySetting Morva::QualitySettings::DefaultLevel(int index) {
    struct Row {
        const char* name;
        int pixelLights, shadows, shadowResolution, shadowProjection, shadowCascades;
        float shadowDistance;
        int blendWeights, textureQuality, aniso, aa;
        bool softParticles, softVegetation;
        int vSync;
        float lodBias;
        int maxLOD, raycastBudget;
    };
    static const Row kRows[kDefaultLevelCount] = {
        {"Fastest", 0, 0, 0, 1, 1, 15, 1, 1, 0, 0, false, false, 0, 0.3f, 0, 4},
        {"Fast", 0, 0, 0, 1, 1, 20, 2, 0, 0, 0, false, false, 0, 0.4f, 0, 16},
        {"Simple", 1, 1, 0, 1, 1, 20, 2, 0, 1, 0, false, false, 0, 0.7f, 0, 64},
        {"Good", 2, 2, 1, 1, 2, 40, 2, 0, 1, 0, false, true, 1, 1.0f, 0, 256},
        {"Beautiful", 3, 2, 2, 1, 2, 70, 4, 0, 2, 2, true, true, 1, 1.5f, 0, 1024},
        {"Fantastic", 4, 2, 2, 1, 4, 150, 4, 0, 2, 2, true, true, 1, 2.0f, 0, 4096},
    };
    const Row& r = kRows[std::clamp(index, 0, kDefaultLevelCount - 1)];
    QualitySetting s;
    s.name = r.name;
    s.pixelLightCount = r.pixelLights;
    s.shadows = r.shadows;
    s.shadowResolution = r.shadowResolution;
    s.shadowProjection = r.shadowProjection;
    s.shadowCascades = r.shadowCascades;
    s.shadowDistance = r.shadowDistance;
    s.blendWeights = r.blendWeights;
    s.textureQuality = r.textureQuality;
    s.anisotropicTextures = r.aniso;
    s.antiAliasing = r.aa;
    s.softParticles = r.softParticles;
    s.softVegetation = r.softVegetation;
    s.vSyncCount = r.vSync;
    s.lodBias = r.lodBias;
    s.maximumLODLevel = r.maxLOD;
    s.particleRaycastBudget = r.raycastBudget;
    return s;
}

void Morva::QualitySettings::Reset() {
    Super::Reset();
    m_QualitySettings.clear();
    for (int i = 0; i < kDefaultLevelCount; ++i) m_QualitySettings.push_back(DefaultLevel(i));
    m_CurrentQuality = 3;
}

void Morva::QualitySettings::CheckConsistency() {
    Super::CheckConsistency();
    if (m_QualitySettings.empty()) m_QualitySettings.push_back(DefaultLevel(3));
    for (QualitySetting& q : m_QualitySettings) {
        q.pixelLightCount = std::max(q.pixelLightCount, 0);
        q.shadows = std::clamp(q.shadows, 0, 2);
        q.shadowResolution = std::clamp(q.shadowResolution, 0, 3);
        q.shadowProjection = std::clamp(q.shadowProjection, 0, 1);
        q.shadowCascades = std::clamp(q.shadowCascades, 1, 4);
        if (q.shadowCascades == 3) q.shadowCascades = 2;
        if (q.antiAliasing <= 1)
            q.antiAliasing = 0;
        else if (q.antiAliasing <= 3)
            q.antiAliasing = 2;
        else if (q.antiAliasing <= 7)
            q.antiAliasing = 4;
        else
            q.antiAliasing = 8;
        if (q.shadowDistance < 0) q.shadowDistance = 0;
        q.blendWeights = std::clamp(q.blendWeights, 1, 4);
        if (q.blendWeights == 3) q.blendWeights = 2;
        q.textureQuality = std::clamp(q.textureQuality, 0, 10);
        q.anisotropicTextures = std::clamp(q.anisotropicTextures, 0, 3);
        q.vSyncCount = std::clamp(q.vSyncCount, 0, 2);
        if (!(q.lodBias > 0)) q.lodBias = 0;  // NaN too
        q.maximumLODLevel = std::clamp(q.maximumLODLevel, 0, 7);
    }
    int last = int(m_QualitySettings.size()) - 1;
    if (m_CurrentQuality > last) m_CurrentQuality = last;
    if (m_CurrentQuality < 0) m_CurrentQuality = 0;
}

void Morva::QualitySettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // A level is needed below; an empty list gets the default one first.
    if (m_QualitySettings.empty()) m_QualitySettings.push_back(DefaultLevel(3));
    int (*prefs)(const char*, int) = GetPlayerSeams().playerPrefsGetInt;
    int q = prefs != nullptr ? prefs("MorvaGraphicsQuality", m_CurrentQuality) : m_CurrentQuality;
    m_CurrentQuality = std::clamp(q, 0, int(m_QualitySettings.size()) - 1);
    ApplySettings();
}

void Morva::QualitySettings::ApplySettings() {
    if (m_QualitySettings.empty()) m_QualitySettings.push_back(DefaultLevel(3));
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, int(m_QualitySettings.size()) - 1);
    const QualitySetting& level = GetCurrent();
    const QualityEffectSeams& seams = GetQualityEffectSeams();
    if (seams.setAnisoLimit) seams.setAnisoLimit(level.anisotropicTextures);
    if (seams.setMasterTextureLimit) seams.setMasterTextureLimit(level.textureQuality, true);
    if (seams.setLODBias) seams.setLODBias(level.lodBias);
    if (seams.setMaximumLODLevel) seams.setMaximumLODLevel(std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel));
}

void Morva::QualitySettings::SetCurrentAntiAliasing(int samples) {
    QualitySetting& level = m_QualitySettings[size_t(m_CurrentQuality)];
    if (level.antiAliasing == samples) return;
    level.antiAliasing = samples;
    CheckConsistency();
    if (GetQualityEffectSeams().reapplyScreenResolution) GetQualityEffectSeams().reapplyScreenResolution();
}

Morva::QualitySettings* GetQualitySettingsPtr() {
    return static_cast<Morva::QualitySettings*>(GlobalManagerAt(kQualitySettings));
}
Morva::QualitySettings& GetQualitySettings() { return *GetQualitySettingsPtr(); }

float GetShadowDistance() { return GetQualitySettings().GetCurrent().shadowDistance; }

int GetBackBufferSampleCount(int fallback) {
    Morva::QualitySettings* settings = GetQualitySettingsPtr();
    int samples = settings != nullptr ? settings->GetCurrent().antiAliasing : fallback;
    return std::clamp(samples, 0, 4);
}
