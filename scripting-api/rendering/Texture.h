#pragma once
// MorvaEngine.Texture, Texture2D and Texture3D with the texture enumerations: textures made by scripts, their
// sampler settings, pixels read and written on the CPU copy, uploads and JPEG/PNG decoding.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

// Pixel formats as scripts number them; the block-compressed ones are 10-12, 30-36 and 38-59.
enum class TextureFormat : int32_t {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    PVRTC_RGB2 = 30,
    PVRTC_2BPP_RGB = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_2BPP_RGBA = 31,
    PVRTC_RGB4 = 32,
    PVRTC_4BPP_RGB = 32,
    PVRTC_RGBA4 = 33,
    PVRTC_4BPP_RGBA = 33,
    ETC_RGB4 = 34,
    ATC_RGB4 = 35,
    ATC_RGBA8 = 36,
    ATF_RGB_DXT1 = 38,
    ATF_RGBA_JPG = 39,
    ATF_RGB_JPG = 40,
    EAC_R = 41,
    EAC_R_SIGNED = 42,
    EAC_RG = 43,
    EAC_RG_SIGNED = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_RGB_4x4 = 48,
    ASTC_RGB_5x5 = 49,
    ASTC_RGB_6x6 = 50,
    ASTC_RGB_8x8 = 51,
    ASTC_RGB_10x10 = 52,
    ASTC_RGB_12x12 = 53,
    ASTC_RGBA_4x4 = 54,
    ASTC_RGBA_5x5 = 55,
    ASTC_RGBA_6x6 = 56,
    ASTC_RGBA_8x8 = 57,
    ASTC_RGBA_10x10 = 58,
    ASTC_RGBA_12x12 = 59,
};
MORVA_ENUM("MorvaEngine", TextureFormat, Alpha8, ARGB4444, RGB24, RGBA32, ARGB32, RGB565, DXT1, DXT5, RGBA4444, BGRA32,
           PVRTC_RGB2, PVRTC_2BPP_RGB, PVRTC_RGBA2, PVRTC_2BPP_RGBA, PVRTC_RGB4, PVRTC_4BPP_RGB, PVRTC_RGBA4,
           PVRTC_4BPP_RGBA, ETC_RGB4, ATC_RGB4, ATC_RGBA8, ATF_RGB_DXT1, ATF_RGBA_JPG, ATF_RGB_JPG, EAC_R, EAC_R_SIGNED,
           EAC_RG, EAC_RG_SIGNED, ETC2_RGB, ETC2_RGBA1, ETC2_RGBA8, ASTC_RGB_4x4, ASTC_RGB_5x5, ASTC_RGB_6x6,
           ASTC_RGB_8x8, ASTC_RGB_10x10, ASTC_RGB_12x12, ASTC_RGBA_4x4, ASTC_RGBA_5x5, ASTC_RGBA_6x6, ASTC_RGBA_8x8,
           ASTC_RGBA_10x10, ASTC_RGBA_12x12)

enum class RenderTextureReadWrite : int32_t { Default = 0, Linear = 1, sRGB = 2 };
MORVA_ENUM("MorvaEngine", RenderTextureReadWrite, Default, Linear, sRGB)
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
MORVA_ENUM("MorvaEngine", FilterMode, Point, Bilinear, Trilinear)
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1 };
MORVA_ENUM("MorvaEngine", TextureWrapMode, Repeat, Clamp)
enum class ColorSpace : int32_t { Uninitialized = -1, Gamma = 0, Linear = 1 };
MORVA_ENUM("MorvaEngine", ColorSpace, Uninitialized, Gamma, Linear)

class Texture : public Object {
    MORVA_CLASS("MorvaEngine", Texture, Object)
  public:
    // The data size; the setters throw "not implemented" (a render texture overrides all four).
    virtual int32_t get_width();
    virtual void set_width(int32_t value);
    virtual int32_t get_height();
    virtual void set_height(int32_t value);
    // Each stores the value and re-applies the sampler settings only when it changed.
    void set_filterMode(FilterMode value);
    void set_anisoLevel(int32_t value);
    void set_wrapMode(TextureWrapMode value);
    Vector2 get_texelSize();

    static int32_t Internal_GetWidth(Texture* texture);
    static int32_t Internal_GetHeight(Texture* texture);

  private:
    static void Internal_GetTexelSize(Texture* texture, Vector2* output);
};

class Texture2D : public Texture {
    MORVA_CLASS("MorvaEngine", Texture2D, Texture)
  public:
    // ARGB32 with a full mip chain, sRGB.
    Texture2D(int32_t width, int32_t height) : Texture2D(managed::NoConstructorTag{}) { Ctor(width, height); }
    Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipmap)
        : Texture2D(managed::NoConstructorTag{}) {
        Ctor(width, height, format, mipmap);
    }
    Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear)
        : Texture2D(managed::NoConstructorTag{}) {
        Ctor(width, height, format, mipmap, linear);
    }
    // A wrapper the engine binds itself.
    explicit Texture2D(managed::NoConstructorTag) {}
    void Ctor(int32_t width, int32_t height);
    void Ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap);
    void Ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear);

    // The engine's built-in white and black textures (null before graphics start).
    static Texture2D* get_whiteTexture();
    static Texture2D* get_blackTexture();

    // Every pixel call below first throws MorvaException when the texture is not readable.
    void SetPixel(int32_t x, int32_t y, Color color);
    Color GetPixelBilinear(float u, float v);
    void SetPixels(managed::Array<Color>* colors) { SetPixels(colors, 0); }
    // The whole mip level (sizes never below 1).
    void SetPixels(managed::Array<Color>* colors, int32_t miplevel);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, managed::Array<Color>* colors,
                   int32_t miplevel);
    managed::Array<Color>* GetPixels() { return GetPixels(0); }
    managed::Array<Color>* GetPixels(int32_t miplevel);
    // A block of blockWidth x blockHeight colours, zeroed where the texture reports an error.
    managed::Array<Color>* GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t miplevel);
    managed::Array<Color32>* GetPixels32() { return GetPixels32(0); }
    // Null (and a logged error) for a mip level outside the chain.
    managed::Array<Color32>* GetPixels32(int32_t miplevel);
    // JPEG or PNG bytes; anything else leaves the 8x8 error picture. No readable check.
    bool LoadImage(managed::Array<uint8_t>* data);
    void Apply() { Apply(true, false); }
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);

    static void Internal_Create(Texture2D* mono, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, intptr_t nativeTex);

  private:
    static void INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color* color);
    int32_t MipWidth(int32_t miplevel);
    int32_t MipHeight(int32_t miplevel);
};

// Volume textures: power-of-two sizes up to 1024 in the uncompressed formats; scripts write whole
// levels and upload them.
class Texture3D : public Texture {
    MORVA_CLASS("MorvaEngine", Texture3D, Texture)
  public:
    Texture3D(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
        : Texture3D(managed::NoConstructorTag{}) {
        Ctor(width, height, depth, format, mipmap);
    }
    explicit Texture3D(managed::NoConstructorTag) {}
    void Ctor(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);

    void SetPixels(managed::Array<Color>* colors) { SetPixels(colors, 0); }
    // A whole level, slices one after another; a wrong level or a texture without data is logged.
    void SetPixels(managed::Array<Color>* colors, int32_t miplevel);
    void Apply() { Apply(true); }
    void Apply(bool updateMipmaps);

    static void Internal_Create(Texture3D* mono, int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                bool mipmap);
};

// Render textures for scripts: made by the constructor (surfaces come later, when first drawn into) or
// borrowed from the engine's temporary pool. Size, depth and format are set before the first use.
class RenderTexture : public Texture {
    MORVA_CLASS("MorvaEngine", RenderTexture, Texture)
  public:
    RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
        : RenderTexture(managed::NoConstructorTag{}) {
        Ctor(width, height, depth, format);
    }
    RenderTexture(int32_t width, int32_t height, int32_t depth) : RenderTexture(managed::NoConstructorTag{}) {
        Ctor(width, height, depth);
    }
    // A wrapper the engine binds itself (pool textures).
    explicit RenderTexture(managed::NoConstructorTag) {}
    void Ctor(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format);
    void Ctor(int32_t width, int32_t height, int32_t depth) {
        Ctor(width, height, depth, RenderTextureFormat::Default);
    }

    int32_t get_width() override;
    void set_width(int32_t value) override;
    int32_t get_height() override;
    void set_height(int32_t value) override;
    // Depth in bits: 0 none, up to 16 a 16-bit buffer, above that 24-bit.
    void set_depth(int32_t value);
    RenderTextureFormat get_format();
    void set_format(RenderTextureFormat value);
    // Accepted and ignored.
    void set_isPowerOfTwo(bool value);
    void DiscardContents();
    void MarkRestoreExpected();

    // Null makes the back buffer the target.
    static void set_active(RenderTexture* texture);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format,
                                       RenderTextureReadWrite readWrite, int32_t antiAliasing);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format) {
        return GetTemporary(width, height, depthBuffer, format, RenderTextureReadWrite::Default, 1);
    }
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer) {
        return GetTemporary(width, height, depthBuffer, RenderTextureFormat::Default);
    }
    static RenderTexture* GetTemporary(int32_t width, int32_t height) {
        return GetTemporary(width, height, 0, RenderTextureFormat::Default);
    }
    static void ReleaseTemporary(RenderTexture* temp);

    static int32_t Internal_GetWidth(RenderTexture* texture);
    static void Internal_SetWidth(RenderTexture* texture, int32_t width);
    static int32_t Internal_GetHeight(RenderTexture* texture);
    static void Internal_SetHeight(RenderTexture* texture, int32_t height);

  private:
    static void Internal_CreateRenderTexture(RenderTexture* rt);
    static void Internal_SetSRGBReadWrite(RenderTexture* texture, bool sRGB);
    static void INTERNAL_CALL_DiscardContents(RenderTexture* self);
    static void INTERNAL_CALL_MarkRestoreExpected(RenderTexture* self);
};

// The quality settings scripts read and set; render textures made by scripts take their sRGB mode
// from the colour space.
class QualitySettings : public Object {
    MORVA_CLASS("MorvaEngine", QualitySettings, Object)
  public:
    // The player's colour space when the device can do sRGB, else Gamma.
    static ColorSpace get_activeColorSpace();
    // The current level's sample count; a change re-checks the settings and re-applies the screen
    // resolution. No range check here.
    static void set_antiAliasing(int32_t value);
};

void RegisterTextureApiClasses();

}  // namespace MorvaEngine
