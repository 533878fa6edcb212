#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralSystem.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/VideoTexture.h"
#include "Runtime/Textures/WebCamTexture.h"

namespace {

// Global texture state (main thread).
int gTextureMasterLimit = 0;
int gTextureAnisoMode = kAnisoEnable;
int gUserMinAniso = 1;
int gUserMaxAniso = 16;
// The forced mode's limits, as data beside the mode.
const int kTextureForcedAnisoMin = 9;
const int kTextureForcedAnisoMax = 16;
const int kProceduralTextureClassID = ProceduralTexture::kClassID;

// Live textures, resolved through the instance-ID map (loading those not in memory).
std::vector<Morva::Texture*> CollectAllTextures() {
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(Morva::Texture::kClassID, &ids, true);
    std::vector<Morva::Texture*> textures;
    textures.reserve(ids.size());
    for (int32_t id : ids) {
        Morva::Object* object = FindObjectFromInstanceID(id);
        if (object == nullptr) object = LoadPersistentObject(id);
        if (object != nullptr && object->IsDerivedFrom<Morva::Texture>())
            textures.push_back(static_cast<Morva::Texture*>(object));
    }
    return textures;
}

int ClampTextureFilterMode(int mode) { return std::clamp(mode, int(kTexFilterNearest), int(kTexFilterTrilinear)); }
int ClampTextureWrapMode(int mode) { return std::clamp(mode, int(kTexWrapRepeat), int(kTexWrapClamp)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sampler settings.

void GLTextureSettings::CheckConsistency() {
    m_FilterMode = ClampTextureFilterMode(m_FilterMode);
    m_WrapMode = ClampTextureWrapMode(m_WrapMode);
}

int GLTextureSettings::GetEffectiveAnisotropy() const {
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest) return 1;
    if (m_Aniso < gUserMinAniso) return gUserMinAniso;
    return std::min(m_Aniso, gUserMaxAniso);
}

void GLTextureSettings::Apply(int textureID, int dimension, bool hasMipMap, int colorSpace) const {
    if (!IsGfxDevice()) return;
    GetRealGfxDevice().SetTextureParams(textureID, dimension, m_FilterMode, m_WrapMode, GetEffectiveAnisotropy(),
                                        hasMipMap, colorSpace != 0);
}

template <class TransferFunction>
void GLTextureSettings::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
}

template void GLTextureSettings::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void GLTextureSettings::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void GLTextureSettings::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void GLTextureSettings::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

void SetGlobalAnisoLimits(int minAniso, int maxAniso) {
    gUserMinAniso = minAniso;
    gUserMaxAniso = maxAniso;
    if (minAniso <= 0) ErrorString("gUserMinAniso < 1");
    if (maxAniso > 16) ErrorString("gUserMaxAniso > 16");
}

void GetGlobalAnisoLimits(int& minAniso, int& maxAniso) {
    minAniso = gUserMinAniso;
    maxAniso = gUserMaxAniso;
}

bool IsHalfOrDepthRenderTextureFormat(int format) {
    return format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
}

// ---------------------------------------------------------------------------------------------
// Texture.

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Morva::Texture)

Morva::Texture::Texture(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    if (IsGfxDevice()) m_TexID = GetRealGfxDevice().CreateTextureID();
}

Morva::Texture::~Texture() { Morva::Texture::ReleaseMainThreadResources(); }

bool Morva::Texture::ReleaseMainThreadResources() {
    if (m_TexID != 0 && IsGfxDevice()) GetRealGfxDevice().FreeTextureID(m_TexID);
    m_TexID = 0;
    ClearTexEnvUsers();
    return true;
}

void Morva::Texture::Reset() {
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Morva::Texture::GetActiveColorSpace() const {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetEffectiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void Morva::Texture::ApplySettings() {
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveColorSpace());
    NotifyMipBiasChanged();
}

void Morva::Texture::SetFilterMode(int mode) {
    mode = ClampTextureFilterMode(mode);
    if (m_TextureSettings.m_FilterMode == mode) return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Morva::Texture::SetAnisoLevel(int level) {
    if (m_TextureSettings.m_Aniso == level) return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Morva::Texture::SetMipBias(float bias) {
    if (m_TextureSettings.m_MipBias == bias) return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Morva::Texture::SetWrapMode(int mode) {
    mode = ClampTextureWrapMode(mode);
    if (m_TextureSettings.m_WrapMode == mode) return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Morva::Texture::SetUsageMode(int value) {
    if (m_LightmapFormat == value) return;
    m_LightmapFormat = value;
    ApplySettings();
}

void Morva::Texture::SetColorSpace(int value) {
    if (m_ColorSpace == value) return;
    m_ColorSpace = value;
    ApplySettings();
}

// Each environment knows its index in the list, so it can leave in constant time.
void Morva::Texture::RegisterTexEnv(Tintora::TexEnv* env) {
    m_TexEnvUsers.push_back(env);
    env->SetTextureUser(this, int(m_TexEnvUsers.size() - 1));
}

void Morva::Texture::RemoveTexEnvUser(Tintora::TexEnv* env, int index) {
    if (index < 0 || size_t(index) >= m_TexEnvUsers.size() || m_TexEnvUsers[size_t(index)] != env) return;
    Tintora::TexEnv* moved = m_TexEnvUsers[m_TexEnvUsers.size() - 1];
    m_TexEnvUsers[size_t(index)] = moved;
    m_TexEnvUsers.pop_back();
    if (moved != env) moved->SetTextureUserIndex(index);
    env->ClearTextureUser();
}

void Morva::Texture::ClearTexEnvUsers() {
    for (Tintora::TexEnv* env : m_TexEnvUsers) env->ClearTextureUser();
    m_TexEnvUsers.clear();
}

void Morva::Texture::NotifyMipBiasChanged() {
    for (Tintora::TexEnv* env : m_TexEnvUsers) env->SetMipBias(GetMipBias());
}

void Morva::Texture::NotifyUVScaleChanged() {
    for (Tintora::TexEnv* env : m_TexEnvUsers) env->SetTexelScale(m_UVScaleX, m_UVScaleY);
}

// ---------------------------------------------------------------------------------------------
// Global state.

int Morva::Texture::GetMasterTextureLimit() { return gTextureMasterLimit; }

void Morva::Texture::SetMasterTextureLimit(int limit, bool reloadTextures) {
    if (limit == gTextureMasterLimit) return;
    gTextureMasterLimit = limit;
    if (!reloadTextures) return;
    for (Morva::Texture* texture : CollectAllTextures()) {
        if (texture->GetClassID() == kProceduralTextureClassID) continue;
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    // Procedural textures are regenerated by their materials.
    ProceduralMaterial::ReloadAll(true, true);
    // Sizes may have changed: sprites derive their uvs again at their next awake.
    Morva::Sprite::InvalidateAllSpriteRenderData();
}

int Morva::Texture::GetAnisoLimitMode() { return gTextureAnisoMode; }

void Morva::Texture::SetAnisoLimit(int mode, bool force) {
    if (mode == gTextureAnisoMode && !force) return;
    gTextureAnisoMode = mode;
    if (mode == kAnisoForceEnable)
        SetGlobalAnisoLimits(kTextureForcedAnisoMin, kTextureForcedAnisoMax);
    else if (mode == kAnisoDisable)
        SetGlobalAnisoLimits(1, 1);
    else
        SetGlobalAnisoLimits(1, 16);
    for (Morva::Texture* texture : CollectAllTextures()) texture->ApplySettings();
}

void Morva::Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll) {
    for (Morva::Texture* texture : CollectAllTextures()) {
        if (texture->GetClassID() == kProceduralTextureClassID) continue;
        if (unload) {
            texture->UnloadFromGfxDevice(forceUnloadAll);
            texture->ClearTexEnvUsers();
        }
        if (load) texture->UploadToGfxDevice();
    }
    ProceduralMaterial::ReloadAll(unload, load);
    Morva::Sprite::InvalidateAllSpriteRenderData();
}

namespace {
void TextureQualityAnisoSeam(int mode) { Morva::Texture::SetAnisoLimit(mode); }
void TextureQualityMasterLimitSeam(int limit, bool reload) { Morva::Texture::SetMasterTextureLimit(limit, reload); }

// After a lost context: the device has forgotten the dead names, so unloading deletes nothing; every texture is made
// again from what it kept (procedural ones by their materials).
void ReloadTexturesAfterContextLoss() {
    for (Morva::Texture* texture : CollectAllTextures()) {
        if (texture->GetClassID() == kProceduralTextureClassID) continue;
        texture->UnloadFromGfxDevice(true);
        texture->UploadToGfxDevice();
    }
    ProceduralMaterial::ReloadAll(true, true);
    Morva::Sprite::InvalidateAllSpriteRenderData();
}
}  // namespace

void RegisterTextureClasses() {
    AddClassLifecycleCallbacks(Morva::Texture::kClassID, &Morva::Texture::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Texture2D::kClassID, &Morva::Texture2D::RegisterClass,
                               &Morva::Texture2D::InitializeClass, &Morva::Texture2D::CleanupClass, nullptr);
    AddClassLifecycleCallbacks(Morva::Cubemap::kClassID, &Morva::Cubemap::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Texture3D::kClassID, &Morva::Texture3D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(WebCamTexture::kClassID, &WebCamTexture::RegisterClass, nullptr, nullptr, nullptr);
    RegisterRenderTextureClass();
    SetGraphicsResourceReloadHook(kReloadTextures, &ReloadTexturesAfterContextLoss);
    InstallRenderBufferManagerSeams();
    QualityEffectSeams& seams = GetQualityEffectSeams();
    seams.setAnisoLimit = &TextureQualityAnisoSeam;
    seams.setMasterTextureLimit = &TextureQualityMasterLimitSeam;
    // Textures read on the loading thread reach the device before each integration step.
    GetPlayerSeams().uploadPendingTextures = &Morva::Texture2D::UploadPendingTexturesFromLoadingThread;
    InstallVideoTextureSeams();
    InstallProceduralSeams();
}
