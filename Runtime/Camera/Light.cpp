/*
 * Turns a light's stored settings and transform into the derived values that lit passes read, and
 * keeps its halo and flare entries in step with them. Setters such as SetColor store a value and
 * call Precalc, which picks texture, matrix kind and keyword, computes the final colour and ends
 * by refreshing halo and flare. Position and direction come from copies made by RefreshTransform,
 * so that has to run before anything that uses them. For drawing, SetupForPass writes the derived
 * block to the built-in parameters, global keywords and global property sheet, while
 * SetupVertexLight sends a fixed-function record that is rebuilt only after its cache was
 * invalidated.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"

using Morva::GameObject;

namespace {

// Only the pointer is kept, so the table it points to must outlive its use by the lights.
const LightHaloFlareServices* s_LightHaloFlareServices = nullptr;
constexpr int kLightCubemapClassID = 89;

// The cast is unchecked; it holds because InitializeClass registers this handler under Light's own
// class ID.
void LightTransformChangedHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::Light*>(receiver)->TransformChanged();
}

// Indices of the built-in parameters a light writes, found once.
struct LightBuiltinIndices {
    // An index still at -1 is skipped by LightSetVector and by the matrix test in SetupForPass.
    int worldSpaceLightPos0 = -1;
    int lightColor0 = -1;
    int lightMatrix0 = -1;
    int lightTexture0 = -1;  // property ID
    bool ready = false;
};
LightBuiltinIndices& LightParams() {
    static LightBuiltinIndices s_Indices;
    if (!s_Indices.ready) {
        // Set before the lookups, so they run once whatever they find; a missing name is not
        // searched for again at each pass.
        s_Indices.ready = true;
        BuiltinShaderParams::FindVector("_WorldSpaceLightPos0", &s_Indices.worldSpaceLightPos0);
        BuiltinShaderParams::FindVector("_LightColor0", &s_Indices.lightColor0);
        BuiltinShaderParams::FindMatrix("_LightMatrix0", &s_Indices.lightMatrix0);
        s_Indices.lightTexture0 = FastPropertyName("_LightTexture0").index;
    }
    return s_Indices;
}

void LightSetVector(int index, float x, float y, float z, float w) {
    if (index >= 0 && IsGfxDevice()) GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, x, y, z, w);
}

uint8_t LightPackChannel(float value) {
    const float clamped = std::min(std::max(value, 0.0f), 1.0f);
    return uint8_t(int(clamped * 255.0f + 0.5f));
}

}  // namespace

void SetLightHaloFlareServices(const LightHaloFlareServices* services) { s_LightHaloFlareServices = services; }
const LightHaloFlareServices* GetLightHaloFlareServices() { return s_LightHaloFlareServices; }

// At a distance equal to the range, this times the squared distance is 25, so the unmodified
// falloff there is 1/26 for any range. Range 10 gives 0.25.
float LightQuadraticAttenuation(float range) { return 25.0f / (range * range); }

// Takes the squared distance, which saves callers a square root. Range 10 at distance 5 gives 1 /
// (1 + 0.25 * 25), about 0.138.
float LightImportanceAttenuation(float range, float sqrDistance) {
    return 1.0f / (1.0f + LightQuadraticAttenuation(range) * sqrDistance);
}

float LightAttenuationCurve(float x) {
    if (x > 1.0f) return 0.0f;
    float value = 1.0f / (1.0f + 25.0f * x);
    if (x >= 0.64000005f) value *= 1.0f - (x - 0.64000005f) / 0.35999995f;
    return value;
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Light)

Morva::Light::Light(MemoryLabel label, int creationMode) : Super(label, creationMode), m_ManagerNode(this) {
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_FinalColor = ColorRGBAf(1, 1, 1, 1);
}

Morva::Light::~Light() {
    // The list link is a member of this object, so it has to leave the list before the memory
    // goes. The unconditional unlink below covers the case where there is no manager to do it.
    if (LightManager* manager = GetLightManagerPtr(); manager != nullptr && m_ManagerNode.IsInList())
        manager->RemoveLight(this);
    m_ManagerNode.RemoveFromList();
}

void Morva::Light::Reset() {
    Super::Reset();
    m_Type = kLightPoint;
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows.Reset();
    m_Cookie = PPtr<Morva::Texture>();
    m_DrawHalo = false;
    m_ActuallyLightmapped = false;
    m_Flare = PPtr<FlareReferenceName>();
    m_RenderMode = kLightRenderAuto;
    m_CullingMask = 0xFFFFFFFFu;
    m_Lightmapping = kLightmappingAuto;
    // Reset itself does not recompute the derived values; they follow at the next Precalc.
    m_FFCacheValid = false;
}

void Morva::Light::CheckConsistency() {
    Super::CheckConsistency();
    if (Morva::Texture* cookie = m_Cookie.Get()) {
        const bool isCube = cookie->GetClassID() == kLightCubemapClassID;
        // One comparison catches both mismatches: a point light whose cookie is not a cubemap, and
        // any other type whose cookie is one. A reference that does not resolve never gets here
        // and is kept.
        if ((m_Type == kLightPoint) != isCube) {
            m_Cookie = PPtr<Morva::Texture>();
        } else if (m_Type == kLightSpot && cookie->GetDataHeight() != cookie->GetDataWidth()) {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = PPtr<Morva::Texture>();
        }
    }
    m_Range = std::max(m_Range, 0.0f);
    // Keeps the half angle between 0.5 and 89.5 degrees, where the sine and cosine that Precalc
    // divides by are both above zero.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

template <class TransferFunction>
void Morva::Light::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // A remapping pass visits just the two object references. A new reference field has to be
    // added both here and in the full list below.
    if constexpr (TransferFunction::kIsRemapping) {
        transfer.Transfer(m_Cookie, "m_Cookie");
        transfer.Transfer(m_Flare, "m_Flare");
        return;
    }
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 0x800);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 0x800);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800000);
    // The two bools before this can leave the stream unaligned for the flare reference.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    BitFieldView mask{m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Light)

template <class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

void Morva::Light::InitializeClass() {
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &LightTransformChangedHandler,
                                       kMessageIntParameter);
}

uint32_t Morva::Light::GetSupportedMessages() { return Morva::kSupportsTransformChanged; }

// --- Settings -----------------------------------------------------------------------------------------

void Morva::Light::SetType(int type) {
    m_Type = type;
    // The fixed-function record contains the type, so it must be rebuilt; the same holds for
    // colour, intensity, range and spot angle in the setters below.
    m_FFCacheValid = false;
    Precalc();
}

void Morva::Light::SetColor(const ColorRGBAf& color) {
    m_Color = color;
    m_FFCacheValid = false;
    Precalc();
}

void Morva::Light::SetIntensity(float intensity) {
    m_Intensity = intensity;
    m_FFCacheValid = false;
    Precalc();
}

void Morva::Light::SetRange(float range) {
    m_Range = range;
    m_FFCacheValid = false;
    Precalc();
}

void Morva::Light::SetSpotAngle(float angle) {
    m_SpotAngle = angle;
    m_FFCacheValid = false;
    Precalc();
}

void Morva::Light::SetCookieSize(float size) {
    m_CookieSize = size;
    // The fixed-function record holds no cookie data, so its cache stays valid here and in
    // SetCookie.
    Precalc();
}

void Morva::Light::SetCookie(PPtr<Morva::Texture> cookie) {
    m_Cookie = cookie;
    Precalc();
}

void Morva::Light::SetDrawHalo(bool draw) {
    m_DrawHalo = draw;
    // No other derived value depends on this flag, so a full Precalc is not needed.
    UpdateHalo();
}

void Morva::Light::SetFlare(PPtr<FlareReferenceName> flare) {
    m_Flare = flare;
    UpdateFlare();
}

int Morva::Light::GetLightmappingForRender() const {
    if (m_Type == kLightArea) return kLightmappingBakedOnly;
    return m_ActuallyLightmapped ? m_Lightmapping : kLightmappingRealtimeOnly;
}

int Morva::Light::GetShadowResolution() const {
    if (m_Shadows.m_Resolution != -1) return m_Shadows.m_Resolution;
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

// The range limits keep the 1 / range in SetLightMatrix finite. Directional and area lights do not
// use the range there and pass unconditionally.
bool Morva::Light::IsValidToRender() const {
    switch (m_Type) {
        case kLightSpot:
            return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
        case kLightPoint:
            return m_Range >= 1e-8f;
        default:
            return true;
    }
}

// Tests whether the reference resolves, not whether its ID is non-zero, so a cookie that cannot be
// found makes Precalc take the no-cookie path.
bool Morva::Light::HasCookie() const { return m_Cookie.Get() != nullptr; }

Vector3f Morva::Light::GetForwardDirection() const {
    // Row 2 of the rotation part of the world-to-light matrix is the world image of local +Z.
    const Matrix4x4f& w = m_WorldToLocalMatrix;
    return Vector3f(w.Get(2, 0), w.Get(2, 1), w.Get(2, 2));
}

Matrix4x4f Morva::Light::GetLocalToWorldMatrixNoScale() const {
    Matrix4x4f out;
    // The inverse of a pure rotation is its transpose, so swapping the indices is enough. This
    // holds only because the stored matrix carries no scale.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.Get(i, j) = m_WorldToLocalMatrix.Get(j, i);
    out.SetPosition(m_WorldPosition);
    return out;
}

Vector3f Morva::Light::GetDirectionTowardsLight() const {
    const Vector3f f = GetForwardDirection();
    return Vector3f(-f.x, -f.y, -f.z);
}

// --- Derived data -------------------------------------------------------------------------------------

void Morva::Light::RefreshTransform() {
    GameObject* gameObject = GetGameObjectPtr();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // Without a transform the previous matrix and position stay in place.
    if (transform == nullptr) return;
    m_WorldToLocalMatrix = transform->GetWorldToLocalMatrixNoScale();
    m_WorldPosition = transform->GetPosition();
}

void Morva::Light::Precalc() {
    const bool cookie = HasCookie();
    switch (m_Type) {
        case kLightSpot: {
            int32_t id = m_Cookie.GetInstanceID();
            // A spot light without its own cookie uses the default one from the render settings.
            // If that is missing too, the ID is 0 and SetColorAndCookie binds no texture.
            if (!cookie) {
                const RenderSettings* settings = GetRenderSettingsPtr();
                const Morva::Texture2D* fallback = settings != nullptr ? settings->GetDefaultSpotCookie() : nullptr;
                id = fallback != nullptr ? fallback->GetInstanceID() : 0;
            }
            m_AttenuationTexture = id;
            m_MatrixKind = kLightMatrixSpot;
            m_KeywordIndex = kLightKeywordSpot;
            break;
        }
        case kLightDirectional:
            m_AttenuationTexture = cookie ? m_Cookie.GetInstanceID() : 0;
            // Without a cookie there is nothing to project, and kLightMatrixNone makes
            // SetupForPass leave the light matrix alone.
            m_MatrixKind = cookie ? kLightMatrixDirectionalCookie : kLightMatrixNone;
            m_KeywordIndex = cookie ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
            break;
        case kLightPoint: {
            const Morva::Texture2D* ramp = GetAttenuationTexture();
            // The cookie takes the place of the attenuation ramp in the same texture slot, and the
            // keyword below tells the shader which of the two it gets.
            m_AttenuationTexture = cookie ? m_Cookie.GetInstanceID() : (ramp != nullptr ? ramp->GetInstanceID() : 0);
            m_MatrixKind = kLightMatrixPoint;
            m_KeywordIndex = cookie ? kLightKeywordPointCookie : kLightKeywordPoint;
            break;
        }
        // Area lights and unknown types keep the texture, matrix kind and keyword they had.
        default:
            break;
    }
    // The intensity is applied after the colour space conversion, so doubling it doubles each
    // channel of the final colour, alpha included.
    m_FinalColor = LightingColorInActiveSpace(m_Color);
    m_FinalColor.r *= m_Intensity;
    m_FinalColor.g *= m_Intensity;
    m_FinalColor.b *= m_Intensity;
    m_FinalColor.a *= m_Intensity;
    // Half the full cone angle in radians. For 30 degrees this is 15 degrees or about 0.262,
    // giving a cotangent of about 3.73 and an inverse cosine of about 1.035.
    const float halfAngle = m_SpotAngle * 0.5f * 2.0f * 3.14159265358979323846f / 360.0f;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(halfAngle);
    // These two come last because UpdateFlare passes on the final colour computed above.
    UpdateHalo();
    UpdateFlare();
}

void Morva::Light::TransformChanged() {
    // A light outside the list skips this work, as AddToManager reads the transform again when the
    // light comes back. The record cache is dropped either way, since it holds position and
    // direction.
    if (m_ManagerNode.IsInList()) {
        RefreshTransform();
        Precalc();
    }
    m_FFCacheValid = false;
}

// True also guarantees a game object, which UpdateHalo and UpdateFlare rely on when they ask for
// its layer without a null test.
bool Morva::Light::IsActiveAndEnabledForEffects() const {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Enabled != 0;
}

void Morva::Light::UpdateHalo() {
    const bool wanted = m_DrawHalo && IsActiveAndEnabledForEffects();
    const LightHaloFlareServices* services = s_LightHaloFlareServices;
    const bool haveHalos = services != nullptr && services->addHalo != nullptr && services->updateHalo != nullptr &&
                           services->deleteHalo != nullptr;
    // Handle 0 means no halo. Clearing it after the delete makes repeated calls harmless and lets
    // a later call add a new halo.
    if (!wanted) {
        if (m_HaloHandle != 0 && haveHalos) services->deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
        return;
    }
    // The services come with the lighting classes; without them there is nowhere to draw a halo.
    if (!haveHalos) return;
    if (m_HaloHandle == 0) m_HaloHandle = services->addHalo();
    // No halo could be added now; the handle stays 0, so the next call tries again.
    if (m_HaloHandle == 0) return;
    const RenderSettings* settings = GetRenderSettingsPtr();
    const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
    // Starts from the stored colour, not the final one, so no colour space conversion enters. With
    // strength 0.5, intensity 1 and alpha 1, a red of 1 packs to 128, and a range of 10 gives a
    // radius of 5.
    const float scale = strength * m_Intensity * m_Color.a;
    const ColorRGBA32 color(LightPackChannel(m_Color.r * scale), LightPackChannel(m_Color.g * scale),
                            LightPackChannel(m_Color.b * scale), LightPackChannel(m_Color.a * scale));
    GameObject* gameObject = GetGameObjectPtr();
    services->updateHalo(m_HaloHandle, m_WorldPosition, color, strength * m_Range, 1u << gameObject->GetLayer());
}

void Morva::Light::UpdateFlare() {
    const LightHaloFlareServices* services = s_LightHaloFlareServices;
    const bool haveFlares = services != nullptr && services->addFlare != nullptr && services->updateFlare != nullptr &&
                            services->deleteFlare != nullptr && services->isFlare != nullptr;
    const int32_t flareID = m_Flare.GetInstanceID();
    if (!haveFlares) {
        // Without a flare manager no reference resolves to a flare.
        m_FlareHandle = -1;
        return;
    }
    // The flare handle's empty value is -1, unlike the halo's 0. The ID is tested first, so
    // isFlare is never asked about 0.
    const bool wanted = flareID != 0 && services->isFlare(flareID) && IsActiveAndEnabledForEffects();
    if (!wanted) {
        if (m_FlareHandle != -1) services->deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
        return;
    }
    const bool infinite = m_Type == kLightDirectional;
    // A directional light has no place in the world, so the position argument carries its forward
    // direction and the infinite flag says which of the two it is.
    const Vector3f position = infinite ? GetForwardDirection() : m_WorldPosition;
    if (m_FlareHandle == -1) m_FlareHandle = services->addFlare();
    const RenderSettings* settings = GetRenderSettingsPtr();
    const float brightness = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
    const float fadeSpeed = settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f;
    GameObject* gameObject = GetGameObjectPtr();
    // The layer goes over as a single bit, so layer 5 becomes 32. The colour already includes the
    // intensity, while the flare strength travels separately as brightness.
    services->updateFlare(m_FlareHandle, flareID, position, infinite, m_FinalColor, 1u << gameObject->GetLayer(), 6u,
                          brightness, fadeSpeed);
}

// --- Lifecycle ----------------------------------------------------------------------------------------

void Morva::Light::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 1) == 0 && IsActiveAndEnabledForEffects()) {
        // Has to precede the two updates, which take the position and direction from the stored
        // copy. With bit 0 of awakeMode set the copy is not refreshed here.
        RefreshTransform();
        UpdateHalo();
        UpdateFlare();
    }
    m_FFCacheValid = false;
    // Runs for inactive lights too. It also sends halo and flare again, this time with a final
    // colour computed from the loaded settings.
    Precalc();
}

void Morva::Light::AddToManager() {
    // Transform changes were not taken up while the light was out of the list, so the copy may be
    // stale until this call.
    RefreshTransform();
    if (LightManager* manager = GetLightManagerPtr()) manager->AddLight(this);
    UpdateHalo();
    UpdateFlare();
}

void Morva::Light::RemoveFromManager() {
    if (LightManager* manager = GetLightManagerPtr()) manager->RemoveLight(this);
    m_ManagerNode.RemoveFromList();
    const LightHaloFlareServices* services = s_LightHaloFlareServices;
    // Deletes directly instead of going through UpdateHalo, whose result depends on the enabled
    // and active state; removal must drop halo and flare whatever that state is.
    if (m_HaloHandle != 0 && services != nullptr && services->deleteHalo != nullptr) services->deleteHalo(m_HaloHandle);
    m_HaloHandle = 0;
    if (m_FlareHandle != -1 && services != nullptr && services->deleteFlare != nullptr)
        services->deleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

// --- Fixed-function record ----------------------------------------------------------------------------

void Morva::Light::BuildFixedFunctionRecord() {
    VertexLightData& r = m_FFRecord;
    // Clears the whole record first, so nothing written for a previous type survives in fields the
    // current type leaves out.
    r = VertexLightData{};
    r.color[0] = m_FinalColor.r;
    r.color[1] = m_FinalColor.g;
    r.color[2] = m_FinalColor.b;
    r.color[3] = m_FinalColor.a;
    r.range = m_Range;
    r.type = m_Type;
    const Vector3f forward = GetForwardDirection();
    switch (m_Type) {
        case kLightSpot:
        case kLightPoint: {
            r.position[0] = m_WorldPosition.x;
            r.position[1] = m_WorldPosition.y;
            r.position[2] = m_WorldPosition.z;
            r.quadAtten = LightQuadraticAttenuation(m_Range);
            if (m_Type == kLightSpot) {
                r.spotDirection[0] = forward.x;
                r.spotDirection[1] = forward.y;
                r.spotDirection[2] = forward.z;
                r.spotAngle = m_SpotAngle;
            } else {
                // Only spot lights store a real direction and angle; point and directional lights
                // share this fixed direction and the angle -1.
                r.spotDirection[0] = 1.0f;
                r.spotAngle = -1.0f;
            }
            break;
        }
        case kLightDirectional:
            // The position fields hold the forward direction, away from the light, whereas
            // SetupForPass writes the direction towards it.
            r.position[0] = forward.x;
            r.position[1] = forward.y;
            r.position[2] = forward.z;
            r.spotDirection[0] = 1.0f;
            r.quadAtten = 0.0f;
            r.spotAngle = -1.0f;
            break;
        case kLightArea:
            break;
        default:
            ErrorStringObject("Unsupported light type", GetInstanceID());
            break;
    }
    // Set for unsupported types as well, so their error is reported once per rebuild and not at
    // each read.
    m_FFCacheValid = true;
}

const VertexLightData& Morva::Light::GetFixedFunctionRecord() {
    if (!m_FFCacheValid) BuildFixedFunctionRecord();
    return m_FFRecord;
}

// --- Set-up for drawing -------------------------------------------------------------------------------

void Morva::Light::SetupVertexLight(int index, float fade) {
    // Works on a copy, so one caller's fade never reaches the cached record. Alpha is left
    // unfaded.
    VertexLightData record = GetFixedFunctionRecord();
    record.color[0] = m_FinalColor.r * fade;
    record.color[1] = m_FinalColor.g * fade;
    record.color[2] = m_FinalColor.b * fade;
    if (IsGfxDevice()) GetGfxDevice().SetLight(index, record);
}

void Morva::Light::SetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const {
    switch (m_MatrixKind) {
        case kLightMatrixSpot: {
            const float inv = 1.0f / m_Range;
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inv, inv, inv));
            Matrix4x4f projection;
            // Makes w equal to 2 * z * tan(half angle), provided the other entries are identity
            // from the default constructor. At 90 degrees the cotangent is 1, so a point on the
            // cone's edge with x = z gets x / w = 0.5, and the axis gets 0. The range cancels in
            // that division but stays in z, which becomes the depth as a fraction of the range.
            projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
            projection.Get(3, 3) = 0.0f;
            out = projection * scale * worldToLight;
            break;
        }
        case kLightMatrixPoint: {
            const float inv = 1.0f / m_Range;
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inv, inv, inv));
            // A point at exactly the range from the light ends up at length 1, so the squared
            // length of the result is the input LightAttenuationCurve expects.
            out = scale * worldToLight;
            break;
        }
        case kLightMatrixDirectionalCookie: {
            const float inv = 1.0f / m_CookieSize;
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inv, inv, 0.0f));
            Matrix4x4f translate;
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            // Applied right to left: into light space, divided by the cookie size, then moved by a
            // half. With size 10, x from -5 to 5 becomes -0.5 to 0.5 and then 0 to 1. The zero z
            // scale drops the depth, as the cookie looks the same all along the light's direction.
            out = translate * scale * worldToLight;
            break;
        }
        default:
            break;
    }
}

void Morva::Light::SetLightKeyword() const {
    ShaderKeywordSet& keywords = GetGlobalKeywords();
    // The mask covers the five LightKeyword bits. Without clearing them, the keyword of the light
    // set up before would stay on beside this one; other global keywords are kept.
    keywords &= ~ShaderKeywordSet(0x1F);
    EnableKeyword(keywords, m_KeywordIndex);
}

void Morva::Light::SetColorAndCookie(float fade) const {
    const LightBuiltinIndices& params = LightParams();
    LightSetVector(params.lightColor0, m_FinalColor.r * fade, m_FinalColor.g * fade, m_FinalColor.b * fade,
                   m_FinalColor.a * fade);
    // The colour is already written at this point, so a light without a texture still gets it; the
    // global sheet simply keeps its previous texture.
    if (m_AttenuationTexture == 0) return;
    Morva::Texture* texture = PPtr<Morva::Texture>(m_AttenuationTexture).Get();
    if (texture == nullptr) return;
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetTexture(params.lightTexture0, texture);
}

void Morva::Light::SetupForPass(float fade) const {
    const LightBuiltinIndices& params = LightParams();
    // The w component separates the two cases: 0 for a direction, 1 for a position. With it, xyz -
    // p * w gives the vector from a point p to the light for either kind.
    if (m_Type == kLightDirectional) {
        const Vector3f d = GetDirectionTowardsLight();
        LightSetVector(params.worldSpaceLightPos0, d.x, d.y, d.z, 0.0f);
    } else {
        LightSetVector(params.worldSpaceLightPos0, m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f);
    }
    // The matrix is written straight into the device's built-in values through the returned
    // reference, so the index and the device must be checked first.
    if (m_MatrixKind != kLightMatrixNone && params.lightMatrix0 >= 0 && IsGfxDevice())
        SetLightMatrix(m_WorldToLocalMatrix,
                       GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(params.lightMatrix0));
    SetLightKeyword();
    SetColorAndCookie(fade);
}

void RegisterLightClasses() {
    static bool s_Registered = false;
    // Repeated calls return here, so the class callbacks are added once.
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(Morva::Light::kClassID, &Morva::Light::RegisterClass, &Morva::Light::InitializeClass,
                               nullptr, nullptr);
}
