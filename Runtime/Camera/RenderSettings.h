#pragma once
// RenderSettings (class 104): the per-level manager of fog, ambient light, the sky-box material, halo
// and flare strengths and the textures lights use by default (halo falloff, spot cookie). It turns fog
// into the shader vectors and the current fog mode and hands the fixed-function ambient to the device;
// its class lifetime holds the light manager's.

#include <cstdint>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace Morva {
class Texture2D;
}
namespace Morva {
class Material;
}

enum FogMode { kFogModeOff = 0, kFogModeLinear = 1, kFogModeExp = 2, kFogModeExp2 = 3 };

class RenderSettings : public LevelGameManager {
    MORVA_DECLARE_OBJECT_CLASS(RenderSettings, 104)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef LevelGameManager Super;
    ~RenderSettings() override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;

    // Class callbacks: the name conversion and the light manager; the built-in textures after.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    // The device's fixed-function ambient: the ambient colour × 0.5 (r, g, b linear in a linear project).
    void SetupAmbient() const;
    // The current fog mode and the fog vectors from the settings.
    void ApplyFog() const;
    // 1 - exp(-(density × distance)²) while fog is on (whatever the mode), else 0.
    float CalcFogFactor(float distance) const;

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetFogStartDistance() const { return m_LinearFogStart; }
    void SetFogStartDistance(float distance);
    float GetFogEndDistance() const { return m_LinearFogEnd; }
    void SetFogEndDistance(float distance);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    // The ambient colour, r, g, b converted to linear space when the project renders linear.
    ColorRGBAf GetAmbientLightInActiveColorSpace() const;
    PPtr<Morva::Material> GetSkyboxMaterialReference() const { return m_SkyboxMaterial; }
    Morva::Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Morva::Material* material);
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; }
    PPtr<Morva::Texture2D> GetHaloTexture() const { return m_HaloTexture; }
    void SetHaloTexture(PPtr<Morva::Texture2D> texture) { m_HaloTexture = texture; }
    PPtr<Morva::Texture2D> GetSpotCookie() const { return m_SpotCookie; }
    void SetSpotCookie(PPtr<Morva::Texture2D> texture) { m_SpotCookie = texture; }
    // The spot cookie when it resolves, else the built-in "Soft.psd" (looked up once), else null.
    Morva::Texture2D* GetDefaultSpotCookie() const;

  private:
    bool m_Fog = false;
    ColorRGBAf m_FogColor;
    int32_t m_FogMode = kFogModeExp2;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientLight;
    PPtr<Morva::Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    PPtr<Morva::Texture2D> m_HaloTexture;
    PPtr<Morva::Texture2D> m_SpotCookie;
};

// The level's render settings (manager slot 18), or null.
RenderSettings* GetRenderSettingsPtr();

// Registers RenderSettings (104), Skybox (45), LightmapSettings (157) and Light (108).
void RegisterLightingClasses();

// Gamma to linear of one channel (c <= 0.04045: c / 12.92; below 1: ((c + 0.055) / 1.055)^2.4; else c^2.4).
float LightingGammaToLinear(float value);
// r, g, b converted when the project renders linear; alpha as given.
ColorRGBAf LightingColorInActiveSpace(const ColorRGBAf& color);
