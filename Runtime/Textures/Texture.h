#pragma once
// Texture: the abstract base of every texture class (class 27). It owns what all textures share: the
// device texture ID, the sampler settings and how they are clamped and handed to the device, usage
// and colour-space values, UV scale and texel size, and the texture environments that use it. It
// also holds the global texture state: the master texture limit, the anisotropic-filtering mode and
// limits, and the operations that unload or re-upload every texture at once. Main thread only.

#include <cstdint>
#include <string>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Textures/TextureFormat.h"

class ImageReference;
namespace Tintora {
class TexEnv;
}

enum TextureDimension { kTexDim2D = 2, kTexDim3D = 3, kTexDimCube = 4 };
enum TextureFilterMode { kTexFilterNearest = 0, kTexFilterBilinear = 1, kTexFilterTrilinear = 2 };
enum TextureWrapMode { kTexWrapRepeat = 0, kTexWrapClamp = 1 };
enum AnisotropicFilteringMode { kAnisoDisable = 0, kAnisoEnable = 1, kAnisoForceEnable = 2 };

// Sampler settings (serialized as four 4-byte fields in this order).
struct GLTextureSettings {
    int32_t m_FilterMode = kTexFilterBilinear;
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    void Reset() { *this = GLTextureSettings(); }
    // Clamps filter and wrap modes into range; anisotropy and mip bias are kept.
    void CheckConsistency();
    // The anisotropy handed to the device under the global limits.
    int GetEffectiveAnisotropy() const;
    // One SetTextureParams call of the real device.
    void Apply(int textureID, int dimension, bool hasMipMap, int colorSpace) const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

namespace Morva {
class Texture : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(Texture, 27)
  public:
    typedef NamedObject Super;
    ~Texture() override;

    bool ReleaseMainThreadResources() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override;
    bool QueryFixedClassFlag() const override { return true; }

    virtual int GetDimension() const = 0;
    // Copies image `imageIndex` into destination (scaled to its size); false when not possible.
    virtual bool ExtractImage(ImageReference* destination, int imageIndex = 0) const = 0;
    virtual int GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool SupportsNonPowerOfTwo() const { return false; }
    // The device size follows the data size unless a texture kind pads it.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    int GetTextureID() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }

    // Setters compare before storing; a change re-applies the settings. Values are clamped into
    // range here, as CheckConsistency does after loading, so a script's out-of-range mode never
    // reaches the device.
    void SetFilterMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipBias(float bias);
    void SetWrapMode(int mode);
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipBias() const { return m_TextureSettings.m_MipBias; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    void SetUsageMode(int value);
    int GetUsageMode() const { return m_LightmapFormat; }
    void SetColorSpace(int value);
    int GetColorSpace() const { return m_ColorSpace; }
    // Stores the colour space without re-applying (the caller applies the settings itself).
    void SetSettingInt(int value) {
        if (m_ColorSpace != value) m_ColorSpace = value;
    }
    // The colour space handed to the device: the texture's own while the active colour space is Linear.
    int GetActiveColorSpace() const;
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

    // Texture environments that reference the texture (entry i knows its index i).
    void RegisterTexEnv(Tintora::TexEnv* env);
    void RemoveTexEnvUser(Tintora::TexEnv* env, int index);
    void ClearTexEnvUsers();
    size_t GetTexEnvUserCount() const { return m_TexEnvUsers.size(); }
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    // Global state.
    static int GetMasterTextureLimit();
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetAnisoLimitMode();
    static void SetAnisoLimit(int mode, bool force);
    static void SetAnisoLimit(int mode) { SetAnisoLimit(mode, false); }
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);

  protected:
    GLTextureSettings m_TextureSettings;
    int m_TexID = 0;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    float m_UVScaleX = 1.0f, m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f, m_TexelSizeY = 1.0f;
    DynamicArray<Tintora::TexEnv*> m_TexEnvUsers;
};
}  // namespace Morva

void SetGlobalAnisoLimits(int minAniso, int maxAniso);
void GetGlobalAnisoLimits(int& minAniso, int& maxAniso);
// True for the render-texture formats that some devices cannot filter: Depth, ARGBHalf, shadow-map
// depth, RGHalf, RHalf.
bool IsHalfOrDepthRenderTextureFormat(int renderTextureFormat);

// Hands the texture classes' lifetime entries to the class registry and installs the quality
// settings' texture seams and the preload step's upload seam.
void RegisterTextureClasses();
