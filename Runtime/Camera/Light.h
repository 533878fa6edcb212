#pragma once
// Light (class 108): a light source. It keeps the serialized description (type, colour, intensity,
// range, spot angle, cookie, shadows, halo, flare, render mode, culling mask, lightmapping mode) and a
// block of derived values every lighting path reads (final colour, world-to-light matrix, spot
// cotangent, attenuation texture, keyword, the cached fixed-function record), so that setting a light
// up for one pass is a handful of copies. While enabled and active it sits in the light manager's list.

#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Serialization/SerializeTraits.h"

namespace Morva {
class Texture;
}

// The flare asset class is not part of this engine; references to it keep its class name.
struct FlareReferenceName {
    static constexpr const char* kClassName = "Flare";
};

enum LightType { kLightSpot = 0, kLightDirectional = 1, kLightPoint = 2, kLightArea = 3 };
enum LightRenderMode { kLightRenderAuto = 0, kLightRenderImportant = 1, kLightRenderNotImportant = 2 };
enum LightmappingMode { kLightmappingRealtimeOnly = 0, kLightmappingAuto = 1, kLightmappingBakedOnly = 2 };
enum LightShadowType { kLightShadowsNone = 0, kLightShadowsHard = 1, kLightShadowsSoft = 2 };
// Bits 0-4 of the global keyword set, in the keyword table's order.
enum LightKeyword {
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5,
};
enum LightMatrixKind {
    kLightMatrixSpot = 0,
    kLightMatrixPoint = 1,
    kLightMatrixDirectionalCookie = 2,
    kLightMatrixNone = 3,  // directional without cookie
};

// The shadow block the shadow passes read.
struct ShadowSettings {
    int32_t m_Type = kLightShadowsNone;
    int32_t m_Resolution = -1;  // -1: the quality level's resolution
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    void Reset() { *this = ShadowSettings(); }
    MORVA_DECLARE_SERIALIZE(ShadowSettings)
};

// Attenuation helpers shared by light culling, the importance sort and the attenuation ramp.
float LightQuadraticAttenuation(float range);                      // 25 / range²
float LightImportanceAttenuation(float range, float sqrDistance);  // 1 / (1 + 25 d² / range²)
float LightAttenuationCurve(float normalizedSqrDistance);          // the ramp's texel value

// Where a light's halo and lens flare go. The halo and flare managers install these with the lighting
// classes; without them a light shows no halo or flare.
struct LightHaloFlareServices {
    int (*addHalo)() = nullptr;  // 0: none now
    void (*updateHalo)(int handle, const Vector3f& position, ColorRGBA32 color, float radius,
                       uint32_t layers) = nullptr;
    void (*deleteHalo)(int handle) = nullptr;
    // The flare asset is passed by instance ID; its class is the flare manager's.
    int (*addFlare)() = nullptr;
    void (*updateFlare)(int handle, int32_t flareID, const Vector3f& position, bool infinite, const ColorRGBAf& color,
                        uint32_t layers, uint32_t ignoredLayers, float brightness, float fadeSpeed) = nullptr;
    void (*deleteFlare)(int handle) = nullptr;
    // True when the flare reference names a flare asset.
    bool (*isFlare)(int32_t flareID) = nullptr;
};
void SetLightHaloFlareServices(const LightHaloFlareServices* services);
const LightHaloFlareServices* GetLightHaloFlareServices();

namespace Morva {
class Light : public Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Light, 108)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Behaviour Super;
    ~Light() override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    uint32_t GetSupportedMessages() override;
    // Registers the "OnTransformChanged" handler.
    static void InitializeClass();

    // --- Serialized settings ---
    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Stores the colour, clears the fixed-function cache and recomputes the derived data.
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size);
    PPtr<Texture> GetCookie() const { return m_Cookie; }
    void SetCookie(PPtr<Texture> cookie);
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool draw);
    PPtr<FlareReferenceName> GetFlare() const { return m_Flare; }
    void SetFlare(PPtr<FlareReferenceName> flare);
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    int GetLightmappingMode() const { return m_Lightmapping; }
    void SetLightmappingMode(int mode) { m_Lightmapping = mode; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool value) { m_ActuallyLightmapped = value; }
    // What the light counts as for lightmapping: 2 for an area light, the mode once it was baked, else 0.
    int GetLightmappingForRender() const;

    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    ShadowSettings& GetShadowSettingsForEdit() { return m_Shadows; }
    int GetShadowType() const { return m_Shadows.m_Type; }
    // Stores the type only; nothing derived changes.
    void SetShadowType(int type) { m_Shadows.m_Type = type; }
    // The stored resolution, or the quality level's when it is -1.
    int GetShadowResolution() const;
    float GetShadowStrength() const { return m_Shadows.m_Strength; }

    // --- Derived data ---
    bool IsValidToRender() const;
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The inverse of the world-to-light matrix (position and rotation).
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    // World direction of local (0, 0, 1) and of local (0, 0, -1) (towards a directional light).
    Vector3f GetForwardDirection() const;
    Vector3f GetDirectionTowardsLight() const;
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int32_t GetAttenuationTextureID() const { return m_AttenuationTexture; }
    int GetLightMatrixKind() const { return m_MatrixKind; }
    int GetLightKeyword() const { return m_KeywordIndex; }
    bool HasCookie() const;
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    bool IsFixedFunctionCacheValid() const { return m_FFCacheValid; }
    // The cached fixed-function record (built when invalid).
    const VertexLightData& GetFixedFunctionRecord();

    // Recomputes the derived block (after loading, SetColor and transform changes).
    void Precalc();
    // Re-reads the world-to-light matrix and position from the transform.
    void RefreshTransform();
    void TransformChanged();
    void UpdateHalo();
    void UpdateFlare();

    // --- Set-up for drawing ---
    // The fixed-function record with its colour times fade, to the device's light `index`.
    void SetupVertexLight(int index, float fade);
    // The light matrix of the light's kind; nothing for a directional light without cookie.
    void SetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    // Clears keyword bits 0-4 and sets the light's own.
    void SetLightKeyword() const;
    // "_LightColor0" = final colour × fade; "_LightTexture0" = the attenuation texture when it resolves.
    void SetColorAndCookie(float fade) const;
    // The whole set-up of one lit pass: position, light matrix, keyword, colour and cookie.
    void SetupForPass(float fade) const;

    // The light manager's list link.
    ListNode& GetManagerNode() { return m_ManagerNode; }

  private:
    void BuildFixedFunctionRecord();
    bool IsActiveAndEnabledForEffects() const;

    int32_t m_Type = kLightPoint;
    ColorRGBAf m_Color;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<FlareReferenceName> m_Flare;
    int32_t m_RenderMode = kLightRenderAuto;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_Lightmapping = kLightmappingAuto;

    Matrix4x4f m_WorldToLocalMatrix;
    Vector3f m_WorldPosition;
    ColorRGBAf m_FinalColor;
    float m_CotanHalfSpotAngle = 0.0f;
    float m_InvCosHalfSpotAngle = 0.0f;
    int32_t m_AttenuationTexture = 0;  // instance ID
    int32_t m_MatrixKind = kLightMatrixPoint;
    int32_t m_KeywordIndex = kLightKeywordPoint;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    VertexLightData m_FFRecord = {};
    bool m_FFCacheValid = false;
    ListNode m_ManagerNode;
};
}  // namespace Morva

// Registers Light (class 108) and its handlers.
void RegisterLightClasses();
