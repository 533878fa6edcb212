#include "Runtime/Camera/BuiltinTextures.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

namespace {

// Holds plain pointers and deletes nothing. The two volume textures stay null on a device without
// volume support, so their users must test for that.
struct BuiltinTextureSet {
    Morva::Texture2D* white = nullptr;
    Morva::Texture2D* black = nullptr;
    Morva::Texture2D* red = nullptr;
    Morva::Texture2D* gray = nullptr;
    Morva::Texture2D* grayRamp = nullptr;
    Morva::Texture2D* bump = nullptr;
    Morva::Texture2D* randomRotation = nullptr;
    Morva::Texture2D* default2D = nullptr;
    Morva::Texture2D* haloFalloff = nullptr;
    Morva::Texture2D* attenuation = nullptr;
    Morva::Texture3D* ditherMask = nullptr;
    Morva::Texture3D* default3D = nullptr;
    Morva::Cubemap* defaultCube = nullptr;
};
constexpr int kBuiltinTexDimAny = 5;
BuiltinTextureSet s_BuiltinTextures;
// Set before the first texture is made and not cleared again, so the work runs at most once. A
// call without a device leaves it unset, and a later call can still do the work.
bool s_BuiltinTexturesMade = false;

// A hidden, unsaved texture without mip maps whose bytes the filler writes.
template <class Fill>
Morva::Texture2D* MakeBuiltinTexture(const char* name, int width, int height, TextureFormat format, Fill fill) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName(name);
    // A failed set-up returns the texture without filled pixels instead of null. The filler must
    // not run then: it gets a bare pointer and writes the full size its format implies, without a
    // check.
    if (!texture->InitTexture(width, height, format, 0, 1)) return texture;
    fill(texture->GetRawImageData());
    texture->UpdateImageData();
    return texture;
}

Morva::Texture2D* MakeSolidRGBA(const char* name, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int size = 4) {
    return MakeBuiltinTexture(name, size, size, kTexFormatRGBA32, [=](uint8_t* data) {
        for (int i = 0; i < size * size; ++i) {
            data[i * 4 + 0] = r;
            data[i * 4 + 1] = g;
            data[i * 4 + 2] = b;
            data[i * 4 + 3] = a;
        }
    });
}

// A missing sheet or texture is skipped. The sheet is keyed by the index that FastPropertyName
// gives for the name.
void BindBuiltinTextureName(Tintora::PropertySheet* global, const char* name, Morva::Texture2D* texture) {
    if (global != nullptr && texture != nullptr) global->SetTexture(FastPropertyName(name).index, texture);
}

// A hidden, unsaved volume texture of one byte per texel (or of grey RGBA32 texels), uploaded.
template <class Fill>
Morva::Texture3D* MakeBuiltinVolume(const char* name, int width, int height, int depth, TextureFormat format,
                                    Fill fill) {
    Morva::Texture3D* texture = CreateObject<Morva::Texture3D>();
    texture->Reset();
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName(name);
    if (!texture->InitTexture(width, height, depth, format, false)) return texture;
    fill(texture->GetRawImageData());
    texture->UpdateImageData(false);
    return texture;
}

Morva::Cubemap* MakeBuiltinDefaultCube() {
    Morva::Cubemap* texture = CreateObject<Morva::Cubemap>();
    texture->Reset();
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName("DefaultCube");
    // RGBA32 like the other built-in textures: every device takes it as it is, with no conversion.
    if (!texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 6)) return texture;
    // One memset covers the six faces, hence the factor.
    std::memset(texture->GetRawImageData(), 128, size_t(texture->GetCompleteImageSize()) * 6);
    texture->UpdateImageData();
    return texture;
}

// Slice s (0..7) of the dither mask sets texel j where its order P[j] is below s; slice 15 - s is the
// inverse, so the 16 slices fade from empty to full and back to empty in the other phase.
void FillDitherMask(uint8_t* data) {
    // Slice 0 sets no texel, as no order is below 0, and slice 15 is therefore full. Entries of 9
    // lie above the largest s, 7, so those texels are set in the inverse slices alone.
    static const uint8_t kDitherOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int s = 0; s < 8; ++s)
        for (int j = 0; j < 16; ++j) {
            const uint8_t v = kDitherOrder[j] < s ? 255 : 0;
            data[s * 16 + j] = v;
            data[(15 - s) * 16 + j] = uint8_t(255 - v);
        }
}

// Maps -1..1 to 0..255 with rounding: -1 gives 0, 0 gives 128 and 1 gives 255. Without the last
// 0.5 the cast would cut 127.5 down to 127.
uint8_t RotationByte(float v) { return uint8_t(int((v * 0.5f + 0.5f) * 255.0f + 0.5f)); }

}  // namespace

void FillRandomRotationPixels(unsigned char* rgba) {
    // A xorshift generator whose state is local and starts from fixed values, so repeated calls
    // write the same pixels.
    uint32_t x = 0, y = 1, z = 0x6c078966u, w = 0x714acb3fu;
    for (int i = 0; i < 16 * 16; ++i) {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // The low 23 bits times about 2 to the power -23 give a fraction from 0 to about 1, which
        // becomes an angle within one full turn.
        const float angle = float(w & 0x7FFFFFu) * 1.192093e-7f * 2.0f * 3.14159265358979323846f;
        const float c = std::cos(angle), s = std::sin(angle);
        // The four bytes are a 2 x 2 rotation matrix, row by row: c, -s, s, c. Angle 0 gives 255,
        // 128, 128, 255.
        rgba[i * 4 + 0] = RotationByte(c);
        rgba[i * 4 + 1] = RotationByte(-s);
        rgba[i * 4 + 2] = RotationByte(s);
        rgba[i * 4 + 3] = RotationByte(c);
    }
}

void InitBuiltinTextures() {
    if (s_BuiltinTexturesMade || !IsGfxDevice()) return;
    s_BuiltinTexturesMade = true;
    Tintora::StaticInitialize();
    BuiltinTextureSet& set = s_BuiltinTextures;
    set.white = MakeSolidRGBA("White", 255, 255, 255, 255);
    set.black = MakeSolidRGBA("Black", 0, 0, 0, 0);
    set.red = MakeSolidRGBA("Red", 255, 0, 0, 0);
    set.gray = MakeSolidRGBA("Gray", 127, 127, 127, 127);
    set.bump = MakeSolidRGBA("Bump", 127, 127, 255, 127);
    set.default2D = MakeSolidRGBA("Default", 128, 128, 128, 128, 16);
    // Texel x holds the value x in its four bytes, alpha included, and both rows are alike.
    set.grayRamp = MakeBuiltinTexture("GrayscaleRamp", 256, 2, kTexFormatRGBA32, [](uint8_t* data) {
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 256; ++x) std::memset(data + (row * 256 + x) * 4, x, 4);
    });
    set.randomRotation = MakeBuiltinTexture("RandomRotation", 16, 16, kTexFormatRGBA32, &FillRandomRotationPixels);
    set.haloFalloff = MakeBuiltinTexture("HaloFalloff", 64, 64, kTexFormatAlpha8, [](uint8_t* data) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The falloff is 1 minus the squared distance from texel (32, 32), in units of 32
                // texels. At (48, 32) the squared distance is 0.25, which gives 191; at (0, 32) it
                // is 1, which gives 0.
                const float dx = (float(x) - 32.0f) / 32.0f, dy = (float(y) - 32.0f) / 32.0f;
                const float d2 = dx * dx + dy * dy;
                data[y * 64 + x] = d2 < 1.0f ? uint8_t(int((1.0f - d2) * 255.0f + 0.5f)) : 0;
            }
    });
    // 16-bit texels where the device takes that single-channel format.
    if (GetGraphicsCaps().supportsTextureFormat[kTexFormatR16]) {
        set.attenuation = MakeBuiltinTexture("Attenuation", 1024, 1, kTexFormatR16, [](uint8_t* data) {
            for (int x = 0; x < 1024; ++x) {
                const uint16_t v = uint16_t(int(LightAttenuationCurve(float(x) / 1024.0f) * 65535.0f));
                std::memcpy(data + x * 2, &v, 2);
            }
        });
    } else {
        set.attenuation = MakeBuiltinTexture("Attenuation", 1024, 1, kTexFormatAlpha8, [](uint8_t* data) {
            for (int x = 0; x < 1024; ++x) data[x] = uint8_t(int(LightAttenuationCurve(float(x) / 1024.0f) * 255.0f));
        });
    }
    // The same answer guards the creation here and the use below, where default3D would otherwise
    // be dereferenced while null.
    const bool volumes = GetGraphicsCaps().has3DTexture;
    if (volumes) {
        set.ditherMask = MakeBuiltinVolume("DitherMaskLOD", 4, 4, 16, kTexFormatAlpha8, &FillDitherMask);
        set.default3D =
            MakeBuiltinVolume("Default3D", 1, 1, 1, kTexFormatRGBA32, [](uint8_t* data) { std::memset(data, 128, 4); });
    }
    set.defaultCube = MakeBuiltinDefaultCube();
    Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    BindBuiltinTextureName(global, "white", set.white);
    // The lightmap names share the black texture until something else is set under them.
    for (const char* name : {"black", "lightmap", "morva_Lightmap", "morva_LightmapInd", "morva_LightmapThird"})
        BindBuiltinTextureName(global, name, set.black);
    BindBuiltinTextureName(global, "red", set.red);
    BindBuiltinTextureName(global, "gray", set.gray);
    BindBuiltinTextureName(global, "grey", set.gray);
    BindBuiltinTextureName(global, "grayscaleRamp", set.grayRamp);
    BindBuiltinTextureName(global, "greyscaleRamp", set.grayRamp);
    BindBuiltinTextureName(global, "bump", set.bump);
    BindBuiltinTextureName(global, "morva_RandomRotation16", set.randomRotation);
    // 2D and "any" properties without a texture show the 2D default.
    SetBuiltinDefaultTexture(kTexDim2D, set.default2D->GetTextureID());
    SetBuiltinDefaultTexture(kBuiltinTexDimAny, set.default2D->GetTextureID());
    SetBuiltinDefaultTexture(kTexDimCube, set.defaultCube->GetTextureID());
    if (volumes) {
        if (global != nullptr) global->SetTexture(FastPropertyName("_DitherMaskLOD").index, set.ditherMask);
        SetBuiltinDefaultTexture(kTexDim3D, set.default3D->GetTextureID());
    }
}

Morva::Texture2D* GetWhiteTexture() { return s_BuiltinTextures.white; }
Morva::Texture2D* GetBlackTexture() { return s_BuiltinTextures.black; }
Morva::Texture2D* GetHaloFalloffTexture() { return s_BuiltinTextures.haloFalloff; }
Morva::Texture2D* GetAttenuationTexture() { return s_BuiltinTextures.attenuation; }
Morva::Texture2D* GetBuiltinDefault2DTexture() { return s_BuiltinTextures.default2D; }
Morva::Texture3D* GetBuiltinDefault3DTexture() { return s_BuiltinTextures.default3D; }
Morva::Cubemap* GetBuiltinDefaultCubeTexture() { return s_BuiltinTextures.defaultCube; }
Morva::Texture3D* GetDitherMaskTexture() { return s_BuiltinTextures.ditherMask; }
