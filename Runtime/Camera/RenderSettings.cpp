/*
 * Turns a level's fog, ambient and default light textures into global shader values and device
 * state. Fog is held twice, in the fields and in the shader vectors, so each fog setter stores its
 * value and then has ApplyFog push the whole set again. Ambient is not pushed on change: it
 * reaches the device when SetupAmbient is called. Awakening a loaded object binds the light and
 * halo textures, applies fog and may refresh the lights. The class callbacks create the light
 * manager before the built-in textures and destroy it at cleanup.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LensEffects.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/runtime/PassState.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// The built-in spot cookie, looked up once and then kept by instance ID.
int32_t s_DefaultSpotCookieID = 0;
// Kept apart from the ID, since ID 0 alone could mean either "not looked up yet" or "looked up and
// not found".
bool s_DefaultSpotCookieLookedUp = false;

// Does nothing without a device or when the name is not a built-in vector, so settings can be
// changed before graphics exist.
void FogSetVector(const char* name, float x, float y, float z, float w) {
    int index = -1;
    if (IsGfxDevice() && BuiltinShaderParams::FindVector(name, &index) && index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, x, y, z, w);
}

// A null texture leaves the earlier binding in place instead of clearing it.
void BindGlobalTexture(const char* name, Morva::Texture* texture) {
    Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    if (global != nullptr && texture != nullptr) global->SetTexture(FastPropertyName(name).index, texture);
}

}  // namespace

// A channel of 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Negative input takes the first,
// straight-line branch, so pow never gets a negative base. From 1 upwards the offset is dropped: 1
// stays 1 and 2 becomes about 5.28.
float LightingGammaToLinear(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    if (c < 1.0f) return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

ColorRGBAf LightingColorInActiveSpace(const ColorRGBAf& color) {
    if (GetActiveColorSpace() != 1) return color;
    return ColorRGBAf(LightingGammaToLinear(color.r), LightingGammaToLinear(color.g), LightingGammaToLinear(color.b),
                      color.a);
}

MORVA_IMPLEMENT_OBJECT_CLASS(RenderSettings)

RenderSettings::RenderSettings(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    // The two colours have no initialiser in the class, so they get their defaults here; keep them
    // equal to those in Reset.
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
}

RenderSettings::~RenderSettings() = default;

// Sets the fields without calling ApplyFog, so these fog defaults reach the shaders at the next
// ApplyFog.
void RenderSettings::Reset() {
    Super::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogModeExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_SkyboxMaterial = PPtr<Morva::Material>();
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = PPtr<Morva::Texture2D>();
    m_SpotCookie = PPtr<Morva::Texture2D>();
}

// Limits density and halo strength to 0..1, so a density of 1.5 becomes 1. The setters store what
// they are given.
void RenderSettings::CheckConsistency() {
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // Remapping concerns object references alone, so this branch visits the three references and
    // skips the plain values. A new PPtr field has to be added both here and in the full list
    // below.
    if constexpr (TransferFunction::kIsRemapping) {
        transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 0x800);
        transfer.Transfer(m_HaloTexture, "m_HaloTexture");
        transfer.Transfer(m_SpotCookie, "m_SpotCookie");
        return;
    }
    transfer.Transfer(m_Fog, "m_Fog", 0x800);
    // Pads after the one-byte bool so that the colour starts aligned; dropping it would shift
    // every later field in a binary stream.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 0x800);
    transfer.Transfer(m_FogMode, "m_FogMode", 0x800);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 0x800);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 0x800);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 0x800);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", 0x800);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 0x800);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

void RenderSettings::InitializeClass() {
    // Lets data saved under the name "m_Ambient" load into m_AmbientLight.
    RegisterAllowNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight");
    CreateLightManager();
    InitLightmapKeywords();
}

void RenderSettings::PostInitializeClass() { InitBuiltinTextures(); }

void RenderSettings::CleanupClass() { DestroyLightManager(); }

void RenderSettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    BindGlobalTexture("_LightTextureB0", GetAttenuationTexture());
    ApplyFog();
    Morva::Texture2D* halo = m_HaloTexture.Get();
    // The level's own halo texture wins when it resolves; otherwise the built-in falloff is bound.
    BindGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetHaloFalloffTexture());
    if (IsGfxDevice()) GetGfxDevice().DisableLights(0);
    // When bit 0 of awakeMode is clear, the lights that already exist update their halo and flare
    // against these settings. Each ID is resolved again, and one that yields no light is passed
    // over.
    if ((awakeMode & 1) == 0) {
        std::vector<int32_t> ids;
        FindInstanceIDsOfClass(Morva::Light::kClassID, &ids, false);
        for (int32_t id : ids)
            if (Morva::Light* light = PPtr<Morva::Light>(id).Get()) {
                light->UpdateHalo();
                light->UpdateFlare();
            }
    }
}

void RenderSettings::SetupAmbient() const {
    if (!IsGfxDevice()) return;
    // Conversion comes before the halving because the curve is not linear: 0.2 in a linear project
    // becomes about 0.033 and then 0.0166, while halving first would give about 0.010.
    const ColorRGBAf c = LightingColorInActiveSpace(m_AmbientLight);
    const float ambient[4] = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    GetGfxDevice().SetAmbient(ambient);
}

ColorRGBAf RenderSettings::GetAmbientLightInActiveColorSpace() const {
    return LightingColorInActiveSpace(m_AmbientLight);
}

void RenderSettings::ApplyFog() const {
    // Switching fog off overrides the mode without touching m_FogMode, so switching it on again
    // restores the chosen mode.
    const int mode = m_Fog ? m_FogMode : kFogModeOff;
    Tintora::SetGlobalFogMode(mode);
    const bool off = mode == kFogModeOff;
    // With fog off, the distances go far out and the density to zero, so a shader that still reads
    // these vectors gets no fog at ordinary distances.
    const float start = off ? 10000.0f : m_LinearFogStart;
    const float end = off ? 20000.0f : m_LinearFogEnd;
    const float density = off ? 0.0f : m_FogDensity;
    FogSetVector("morva_FogStart", start, start, start, start);
    FogSetVector("morva_FogEnd", end, end, end, end);
    FogSetVector("morva_FogDensity", density, density, density, density);
    const ColorRGBAf color = LightingColorInActiveSpace(m_FogColor);
    FogSetVector("morva_FogColor", color.r, color.g, color.b, color.a);
}

// With density 0.01 and distance 100 the product is 1, so the result is 1 - exp(-1), about 0.63;
// at distance 0 it is 0.
float RenderSettings::CalcFogFactor(float distance) const {
    if (!m_Fog) return 0.0f;
    return 1.0f - std::exp(-(m_FogDensity * m_FogDensity * distance * distance));
}

void RenderSettings::SetUseFog(bool fog) {
    m_Fog = fog;
    ApplyFog();
}
void RenderSettings::SetFogColor(const ColorRGBAf& color) {
    m_FogColor = color;
    ApplyFog();
}
void RenderSettings::SetFogMode(int mode) {
    m_FogMode = mode;
    ApplyFog();
}
void RenderSettings::SetFogDensity(float density) {
    m_FogDensity = density;
    ApplyFog();
}
void RenderSettings::SetFogStartDistance(float distance) {
    m_LinearFogStart = distance;
    ApplyFog();
}
void RenderSettings::SetFogEndDistance(float distance) {
    m_LinearFogEnd = distance;
    ApplyFog();
}

Morva::Material* RenderSettings::GetSkyboxMaterial() const { return m_SkyboxMaterial.Get(); }
void RenderSettings::SetSkyboxMaterial(Morva::Material* material) { m_SkyboxMaterial = material; }

Morva::Texture2D* RenderSettings::GetDefaultSpotCookie() const {
    // The level's cookie is tried on each call, so assigning one later takes effect even after the
    // built-in one has been looked up.
    if (Morva::Texture2D* cookie = m_SpotCookie.Get()) return cookie;
    if (!s_DefaultSpotCookieLookedUp) {
        s_DefaultSpotCookieLookedUp = true;
        Morva::Object* object = GetBuiltinResourceManager().GetResource(Morva::Texture2D::kClassID, "Soft.psd");
        s_DefaultSpotCookieID = object != nullptr ? object->GetInstanceID() : 0;
    }
    // Resolving the ID at each call, instead of keeping a pointer, avoids returning a texture that
    // has since been destroyed.
    return s_DefaultSpotCookieID != 0 ? PPtr<Morva::Texture2D>(s_DefaultSpotCookieID).Get() : nullptr;
}

RenderSettings* GetRenderSettingsPtr() { return dynamic_object_cast<RenderSettings>(GlobalManagerAt(kRenderSettings)); }

void RegisterLightingClasses() {
    static bool s_Registered = false;
    // Repeated calls return here, so the class callbacks are added once.
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(RenderSettings::kClassID, &RenderSettings::RegisterClass,
                               &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                               &RenderSettings::CleanupClass);
    AddClassLifecycleCallbacks(Skybox::kClassID, &Skybox::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(LightmapSettings::kClassID, &LightmapSettings::RegisterClass, nullptr, nullptr, nullptr);
    RegisterLightClasses();
    RegisterLensEffectClasses();
    // Additive level loads merge their lightmaps into the current settings.
    GetLevelLoadingHooks().mergeLightmapSettings = &MergeLightmapSettings;
}
