#pragma once
// RenderTexture (class 84): a texture that cameras, blits and scripts draw into. Its device surfaces
// (colour, an optional resolve surface for anti-aliasing, depth) are made lazily, the first time the
// texture becomes a target or its surfaces are needed; its settings change only while none exist.
// Every awake render texture sits on one global list so that all can be released when the device
// recovers or re-creates its context. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/Texture.h"

enum RenderTextureFormat {
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
    kRTFormatCount = 21,
};

enum DepthBufferFormat { kDepthFormatNone = 0, kDepthFormat16 = 1, kDepthFormat24 = 2 };

// Flags of SetActive / SetActiveTargets.
enum RenderTextureActiveFlags {
    kRTKeepViewport = 1 << 0,
    kRTResolveAllPrevious = 1 << 1,
};

// Colour-surface and depth-surface creation flags handed to the device.
enum RenderSurfaceCreateFlags {
    kSurfaceCreateMipmap = 0x02,
    kSurfaceCreateSRGB = 0x04,
    kSurfaceCreateShadowMap = 0x08,
    kSurfaceCreateResolveHint = 0x20,
    kSurfaceCreateNeverUsed = 0x40,
    kSurfaceCreateAutoGenMips = 0x80,
};

bool IsDepthRTFormat(int format);
int GetBytesPerPixelOfRenderTextureFormat(int format);
// Scripts give depth in bits: 0 when bits <= 0, 16-bit when bits <= 16, else 24-bit.
int DepthBitsToDepthFormat(int bits);

namespace Morva {
class RenderTexture;
}

// The render-texture state the device keeps for the engine: the bound render textures, the bytes all
// render textures hold and the number of screen grabs.
struct RenderTextureDeviceState {
    Morva::RenderTexture* active[4] = {};
    int activeCount = 1;
    int64_t renderTextureBytes = 0;
    int grabCount = 0;
};
RenderTextureDeviceState& GetRenderTextureDeviceState();

// What render textures derive from the device's capability record.
struct RenderTextureCaps {
    bool enabled = true;              // the device can render to textures
    int maxSize = 128;                // maxRenderTextureSize
    bool npot = false;                // non-power-of-two render textures
    bool mipmaps = true;              // mipmapped render textures
    bool cubeMipsForbidden = false;   // cube maps cannot have mips
    bool volumeMipsForbidden = true;  // volume targets cannot have mips
    bool cubemaps = true;             // render to cube maps
    bool volumes = false;             // render to volume textures
    bool multisample = false;         // multisampled render textures
    bool sampleMultisampled = false;  // multisampled surfaces can be sampled without a resolve
    bool depthTextures = false;       // depth render textures (format 1)
    bool shadowMaps = false;          // the shadow-map format (format 3)
    bool sampleDepth = false;         // depth surfaces of colour targets can be sampled
    bool filterHalfAndDepth = true;   // half-float and depth formats can be filtered
    bool needsFlip = false;           // render targets are upside down against the back buffer
    bool formats[kRTFormatCount] = {};
};
RenderTextureCaps GetRenderTextureCaps();

// What render textures and the pool ask of the render manager; installed by it, empty until then.
struct RenderTextureRenderManagerHooks {
    // The viewport of the back buffer: the window rectangle flipped against the active target.
    bool (*getBackBufferViewport)(RectInt& out) = nullptr;
    // The current camera's pixel rectangle; false when there is no current camera.
    bool (*getCurrentCameraPixelRect)(Rectf& out) = nullptr;
};
RenderTextureRenderManagerHooks& GetRenderTextureRenderManagerHooks();

int GetRenderTextureMemorySize(int width, int height, int volumeDepth, int colorFormat, int depthFormat, int dimension,
                               bool mipmap);

namespace Morva {
class RenderTexture : public Texture {
    MORVA_DECLARE_OBJECT_CLASS(RenderTexture, 84)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Texture Super;
    ~RenderTexture() override;

    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    int GetMemorySizeBytes() const override;

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference*, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    bool Create();
    void Release();
    void DestroySurfaces();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    void DiscardContents();
    void MarkRestoreExpected();
    void GrabPixels(int x, int y, int width, int height);
    void CorrectVerticalTexelSize(bool positive);
    void SetGlobalShaderProperty(const char* propertyName);
    void UpdateTexelSize();
    void ResolveAntiAliased();

    static RenderTexture* EnsureCreated(RenderTexture* texture);
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, uint32_t flags = 0);
    static bool SetActiveTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                 RenderTexture** textures, int mipLevel, int face, uint32_t flags);
    static RenderTexture* GetActive();
    static void SetSRGBWriteForTarget(const RenderTexture* texture);
    static void ReleaseAll();
    static bool IsEnabled();
    // Render textures on the global list (awake and not yet destroyed).
    static int GetLiveCount();

    // Setters: each refuses with an error once the texture has surfaces.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int depthFormat);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipmap);
    void SetSRGBReadWrite(bool srgb);
    void SetGenerateMips(bool generate) { m_GenerateMips = generate; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    void SetCreatedFromScript(bool fromScript) { m_CreatedFromScript = fromScript ? 1 : 0; }
    void SetDepthResolveHint(bool hint) { m_DepthResolveHint = hint ? 1 : 0; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetCreatedFromScript() const { return m_CreatedFromScript != 0; }
    bool GetDepthResolveHint() const { return m_DepthResolveHint != 0; }
    bool GetDepthIsTexture() const { return m_DepthIsTexture != 0; }
    int GetDepthTextureID() const { return m_DepthTextureID; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }
    int GetRegisteredSize() const { return m_RegisteredSize; }

  private:
    bool RefuseWhenCreated(const char* message) const;
    void LinkToGlobalList();
    void UnlinkFromGlobalList();

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_DepthFormat = kDepthFormat24;
    int32_t m_ColorFormat = kRTFormatARGB32;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    int32_t m_VolumeDepth = 1;
    int32_t m_Dimension = kTexDim2D;
    uint8_t m_CreatedFromScript = 0;
    uint8_t m_DepthResolveHint = 0;
    uint8_t m_DepthIsTexture = 0;
    int m_DepthTextureID = 0;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_ResolveSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    int32_t m_RegisteredSize = 0;
    RenderTexture* m_ListPrev = nullptr;
    RenderTexture* m_ListNext = nullptr;
    bool m_Listed = false;
};
}  // namespace Morva

// Registers class 84 (with the texture base) and the device's recovery hook.
void RegisterRenderTextureClass();
// The device's reload of render textures releases them all (their surfaces died with the context).
void InstallRenderTextureReloadHook();
