// Texture, Texture2D, Texture3D and RenderTexture: the native texture behind the wrapper (NullReferenceException
// when gone); Texture2D pixel calls refuse unreadable textures with a MorvaException and leave the
// other errors to the texture, which logs them. Render textures go to the pool and the active target
// through the native render texture's own functions.
#include "scripting-api/bindings/TextureBindings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "platform/managed/Array.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/rendering/Texture.h"

// Creates a texture and wakes it in the mode the caller chooses, without InitTexture and without
// binding a managed wrapper. Size, format and pixels are therefore still the caller's to set up.
// It stands outside the namespaces below, so other files can link to it.
Morva::Texture2D* CreateTexture2DFromCode(int awakeMode, MemoryLabel label) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>(label);
    texture->Reset();
    texture->AwakeAfterLoad(awakeMode);
    return texture;
}

namespace MorvaEngine {
namespace {

// The pixel calls cast the storage of managed colour arrays straight to the native colour type,
// with no conversion per element. A size difference would shift each colour after the first; the
// order of the channels has to match as well, which this does not test.
static_assert(sizeof(MorvaEngine::Color) == sizeof(ColorRGBAf), "managed colours are four floats");
static_assert(sizeof(MorvaEngine::Color32) == sizeof(ColorRGBA32), "managed 32-bit colours are four bytes");

// Handed to AwakeAfterLoad by all three creation bodies: Texture2D, Texture3D and RenderTexture.
constexpr int32_t kTextureAwakeFromCode = 4;

// Looks the object up as the base texture type, so the size, filter, anisotropy, wrap and texel
// size calls are not tied to one kind of texture.
Morva::Texture& NativeTextureOf(MorvaEngine::Texture* texture) { return ScriptingObjectToTextureOrThrow(texture); }

// The texture behind the wrapper, which scripts may read and write.
Morva::Texture2D& ReadableTexture2D(MorvaEngine::Texture2D* self) {
    // Two refusals in order: a wrapper without a native texture raises first, then an unreadable
    // texture raises with its name. The return is reached only by a readable texture, so callers
    // need no test of their own.
    Morva::Texture2D& texture = ScriptingObjectToTexture2DOrThrow(self);
    if (!texture.IsReadable())
        RaiseMorvaException(
            "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the "
            "texture readable in the Texture Import Settings.",
            texture.GetName());
    return texture;
}

int32_t Texture_Internal_GetWidth(MorvaEngine::Texture* texture) { return NativeTextureOf(texture).GetDataWidth(); }
int32_t Texture_Internal_GetHeight(MorvaEngine::Texture* texture) { return NativeTextureOf(texture).GetDataHeight(); }
void Texture_set_filterMode(MorvaEngine::Texture* self, int32_t value) { NativeTextureOf(self).SetFilterMode(value); }
void Texture_set_anisoLevel(MorvaEngine::Texture* self, int32_t value) { NativeTextureOf(self).SetAnisoLevel(value); }
void Texture_set_wrapMode(MorvaEngine::Texture* self, int32_t value) { NativeTextureOf(self).SetWrapMode(value); }
void Texture_Internal_GetTexelSize(MorvaEngine::Texture* texture, MorvaEngine::Vector2* output) {
    Morva::Texture& native = NativeTextureOf(texture);
    *output = MorvaEngine::Vector2{native.GetTexelSizeX(), native.GetTexelSizeY()};
}

// Gives an existing managed wrapper its native texture. The steps depend on their order: the size
// and format are settled first, then the colour space, then the wrapper is bound, and the texture
// is woken last, when it is fully set up.
void Texture2D_Internal_Create(MorvaEngine::Texture2D* mono, int32_t width, int32_t height, int32_t format,
                               int32_t mipmap, int32_t linear, intptr_t nativeTex) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
    texture->Reset();
    // Textures over a device texture made elsewhere are not supported: such a request is refused
    // like any other invalid parameter instead of ignoring the handle.
    const bool created = nativeTex == 0 && texture->InitTexture(width, height, static_cast<::TextureFormat>(format),
                                                                mipmap != 0 ? kTexInitMipmaps : 0, 1);
    // Reached with false in two ways: a nonzero nativeTex, where && skips InitTexture altogether,
    // or an InitTexture that refused its arguments. The object must be destroyed before raising,
    // because the exception leaves this function and no wrapper refers to the texture yet.
    if (!created) {
        DestroySingleObject(texture);
        RaiseMorvaException("Failed to create texture because of invalid parameters.");
    }
    // The flag is inverted on the way: linear 1 stores colour space 0, and linear 0 stores 1.
    texture->SetColorSpace(linear != 0 ? 0 : 1);
    // Bound only after creation has succeeded, so a refused request never leaves the wrapper
    // pointing at a destroyed texture.
    BindScriptingWrapper(mono, texture);
    texture->AwakeAfterLoad(kTextureAwakeFromCode);
}

// The built-in textures exist once graphics have started; before that scripts get null.
MorvaEngine::Texture2D* Texture2D_get_whiteTexture() {
    return static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(GetWhiteTexture()));
}
MorvaEngine::Texture2D* Texture2D_get_blackTexture() {
    return static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(GetBlackTexture()));
}

void Texture2D_INTERNAL_CALL_SetPixel(MorvaEngine::Texture2D* self, int32_t x, int32_t y, MorvaEngine::Color* color) {
    // The readability check comes before the colour is read, and coordinates go to the texture as
    // given.
    ReadableTexture2D(self).SetPixel(0, x, y, ColorRGBAf(color->r, color->g, color->b, color->a));
}

MorvaEngine::Color Texture2D_GetPixelBilinear(MorvaEngine::Texture2D* self, float u, float v) {
    const ColorRGBAf c = ReadableTexture2D(self).GetPixelBilinear(0, u, v);
    return MorvaEngine::Color{c.r, c.g, c.b, c.a};
}

void Texture2D_SetPixels(MorvaEngine::Texture2D* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         managed::ArrayBase* colors, int32_t miplevel) {
    Morva::Texture2D& texture = ReadableTexture2D(self);
    // A missing array becomes count 0 with a null pointer. The array's real length travels beside
    // the block size, so the texture can compare the two before it reads the colours.
    const int32_t count = colors != nullptr ? colors->Length() : 0;
    const auto* data = colors != nullptr ? static_cast<const ColorRGBAf*>(colors->Data()) : nullptr;
    texture.SetPixels(x, y, blockWidth, blockHeight, count, data, miplevel, 0);
}

// Returns a new array of blockWidth * blockHeight colours, filled by the texture itself. Unlike
// Texture2D_GetPixels32, a request it cannot serve gives an array and not null, so scripts have to
// look at its length.
managed::ArrayBase* Texture2D_GetPixels(MorvaEngine::Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                        int32_t blockHeight, int32_t miplevel) {
    Morva::Texture2D& texture = ReadableTexture2D(self);
    // Multiplied in 64 bits because the sides come from scripts: 65536 by 65536 is 4294967296,
    // which would not fit in int32_t. The signs are tested on each side separately below, as -1 by
    // -1 has the harmless-looking product 1.
    const int64_t count = int64_t(blockWidth) * int64_t(blockHeight);
    // A block wider or taller than the whole texture can never be read: the texture reports why
    // (a negative size, or a block outside the level) before it would write anything, and the caller
    // gets an empty array instead of an allocation sized by the caller's numbers. Smaller blocks
    // that leave the level come back zeroed, as the texture's error leaves them.
    if (blockWidth < 0 || blockHeight < 0 || blockWidth > texture.GetDataWidth() ||
        blockHeight > texture.GetDataHeight() || count > INT32_MAX) {
        texture.GetPixels(x, y, blockWidth, blockHeight, miplevel, nullptr, 0);
        return managed::Array<MorvaEngine::Color>::New(0);
    }
    // The narrowing cast loses nothing, as counts above INT32_MAX were turned away above. The
    // sides were compared with the full-size texture, not with the level: on a 256 by 256 texture
    // a 200 by 200 block at level 1 (128 by 128) still gets its 40000 elements here, and the
    // refusal comes from the texture. A block with a zero side gives an empty array by this same
    // path.
    auto* result = managed::Array<MorvaEngine::Color>::New(int32_t(count));
    // The texture writes directly into the managed array's storage, so no second copy is made.
    texture.GetPixels(x, y, blockWidth, blockHeight, miplevel, static_cast<ColorRGBAf*>(result->Data()), 0);
    return result;
}

// Reads one whole mip level as 32-bit colours. A level the texture does not have is logged, not
// raised, and gives null.
managed::ArrayBase* Texture2D_GetPixels32(MorvaEngine::Texture2D* self, int32_t miplevel) {
    Morva::Texture2D& texture = ReadableTexture2D(self);
    const int mipCount = texture.CountMipmaps();
    // Valid levels run from 0 to mipCount - 1. The test has to stand before the shifts below,
    // since shifting by a negative amount, or by the full width of the integer or more, is
    // undefined in C++.
    if (miplevel < 0 || miplevel >= mipCount) {
        ErrorString(FormatString("GetPixels32 failed: invalid miplevel, must be between 0 and %d", mipCount));
        return nullptr;
    }
    // Each level halves both sides, and neither drops below 1: a 256 by 4 texture at level 4 gives
    // 16 by 1, because 4 >> 4 is 0 and is raised to 1, so the array has 16 elements.
    const int32_t width = std::max(texture.GetDataWidth() >> miplevel, 1);
    const int32_t height = std::max(texture.GetDataHeight() >> miplevel, 1);
    auto* result = managed::Array<MorvaEngine::Color32>::New(width * height);
    texture.GetPixels32(miplevel, static_cast<ColorRGBA32*>(result->Data()));
    return result;
}

// Decodes an image held in a byte array into the existing texture and returns 1 or 0 for success.
// It uses the plain lookup and not ReadableTexture2D, so an unreadable texture is not refused at
// this point.
int32_t Texture2D_LoadImage(MorvaEngine::Texture2D* self, managed::ArrayBase* data) {
    Morva::Texture2D& texture = ScriptingObjectToTexture2DOrThrow(self);
    // A missing array is passed on as a null pointer with size 0, and the result of the call then
    // depends on the loader.
    const auto* bytes = data != nullptr ? static_cast<const uint8_t*>(data->Data()) : nullptr;
    const size_t size = data != nullptr ? size_t(data->Length()) : 0;
    // Taken before the load, so the choice follows the format the texture has now: a texture in a
    // DXT format asks the loader to compress the new image, any other format does not.
    const ::TextureFormat format = texture.GetTextureFormat();
    const bool compress = IsAnyDXTFormat(format);
    return LoadMemoryBufferIntoTexture(texture, bytes, size, compress, false) ? 1 : 0;
}

void Texture2D_Apply(MorvaEngine::Texture2D* self, int32_t updateMipmaps, int32_t makeNoLongerReadable) {
    // Apply is also subject to the readability check, so calling it on an unreadable texture
    // raises instead of doing nothing.
    ReadableTexture2D(self).Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

// Volume textures: the native texture checks sizes, format, level and array length and logs what it
// refuses; a refused creation also raises.
void Texture3D_Internal_Create(MorvaEngine::Texture3D* mono, int32_t width, int32_t height, int32_t depth,
                               int32_t format, int32_t mipmap) {
    // Unlike the Texture2D body, there is nothing to destroy on failure: a refusal arrives as a
    // null pointer. The raise leaves the function, so the wrapper is bound and the texture woken
    // only when one exists.
    Morva::Texture3D* texture =
        CreateTexture3DForScripts(width, height, depth, static_cast<::TextureFormat>(format), mipmap != 0);
    if (texture == nullptr) RaiseMorvaException("Failed to create texture because of invalid parameters.");
    BindScriptingWrapper(mono, texture);
    texture->AwakeAfterLoad(kTextureAwakeFromCode);
}

// Takes no block position or size, in contrast to Texture2D_SetPixels: the colours are meant for
// the entire level. The lookup checks only for a native texture, and no readability test is made
// here.
void Texture3D_SetPixels(MorvaEngine::Texture3D* self, managed::ArrayBase* colors, int32_t miplevel) {
    Morva::Texture3D& texture = ScriptingObjectToTexture3DOrThrow(self);
    const int32_t count = colors != nullptr ? colors->Length() : 0;
    const auto* data = colors != nullptr ? static_cast<const ColorRGBAf*>(colors->Data()) : nullptr;
    texture.SetPixels(count, data, miplevel);
}

void Texture3D_Apply(MorvaEngine::Texture3D* self, int32_t updateMipmaps) {
    // Scripts choose only whether the mip levels are updated; there is no option to give up
    // readability as in Texture2D_Apply.
    ScriptingObjectToTexture3DOrThrow(self).UpdateImageData(updateMipmaps != 0);
}

// Render textures: the bodies hand everything to the native texture and the pool, whose setters refuse
// (with their own errors) once the texture has surfaces.
Morva::RenderTexture& NativeRenderTextureOf(MorvaEngine::RenderTexture* texture) {
    // The throwing lookup, used by the property, discard and restore calls. Releasing a temporary
    // and setting the active target use RenderTextureFromScriptingWrapper instead.
    return ScriptingObjectToRenderTextureOrThrow(texture);
}

// Creates the native object without size or format. Scripts supply those afterwards through the
// setters below, which have to run before the texture gets its surfaces.
void RenderTexture_Internal_CreateRenderTexture(MorvaEngine::RenderTexture* rt) {
    Morva::RenderTexture* texture = CreateObject<Morva::RenderTexture>(MemoryLabel::Texture);
    // Set before Reset and AwakeAfterLoad, so the mark is already in place when both run.
    texture->SetCreatedFromScript(true);
    texture->Reset();
    BindScriptingWrapper(rt, texture);
    texture->AwakeAfterLoad(kTextureAwakeFromCode);
}
void RenderTexture_Internal_SetSRGBReadWrite(MorvaEngine::RenderTexture* self, int32_t sRGB) {
    NativeRenderTextureOf(self).SetSRGBReadWrite(sRGB != 0);
}
MorvaEngine::RenderTexture* RenderTexture_GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                                       int32_t format, int32_t readWrite, int32_t antiAliasing) {
    // The depth arrives as a number of bits and is converted to the native depth format, as in
    // RenderTexture_set_depth. The flag marks the buffer as requested by a script.
    Morva::RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(
        width, height, DepthBitsToDepthFormat(depthBuffer), format, kRBCreatedFromScript, readWrite, antiAliasing);
    // The texture comes from the pool, so scripts hand it back with RenderTexture_leaseTemporary
    // when finished. If the pool supplies none, the result is null and nothing is raised.
    return texture != nullptr ? static_cast<MorvaEngine::RenderTexture*>(GetScriptingWrapper(texture)) : nullptr;
}
void RenderTexture_ReleaseTemporary(MorvaEngine::RenderTexture* temp) {
    // Returns the texture to the pool that RenderTexture_GetTemporary took it from; this body
    // destroys nothing itself.
    GetRenderBufferManager().ReleaseTempBuffer(RenderTextureFromScriptingWrapper(temp));
}
int32_t RenderTexture_Internal_GetWidth(MorvaEngine::RenderTexture* self) {
    return NativeRenderTextureOf(self).GetWidth();
}
void RenderTexture_Internal_SetWidth(MorvaEngine::RenderTexture* self, int32_t width) {
    NativeRenderTextureOf(self).SetWidth(width);
}
int32_t RenderTexture_Internal_GetHeight(MorvaEngine::RenderTexture* self) {
    return NativeRenderTextureOf(self).GetHeight();
}
void RenderTexture_Internal_SetHeight(MorvaEngine::RenderTexture* self, int32_t height) {
    NativeRenderTextureOf(self).SetHeight(height);
}
void RenderTexture_set_depth(MorvaEngine::RenderTexture* self, int32_t bits) {
    // Scripts count depth in bits while the native texture stores a format, so the value must be
    // converted and never passed through directly.
    NativeRenderTextureOf(self).SetDepthFormat(DepthBitsToDepthFormat(bits));
}
int32_t RenderTexture_get_format(MorvaEngine::RenderTexture* self) {
    return NativeRenderTextureOf(self).GetColorFormat();
}
void RenderTexture_set_format(MorvaEngine::RenderTexture* self, int32_t format) {
    NativeRenderTextureOf(self).SetColorFormat(format);
}
// The size decides power-of-two handling; the flag scripts set has no effect.
void RenderTexture_set_isPowerOfTwo(MorvaEngine::RenderTexture* self, int32_t) { NativeRenderTextureOf(self); }
void RenderTexture_INTERNAL_CALL_DiscardContents(MorvaEngine::RenderTexture* self) {
    NativeRenderTextureOf(self).DiscardContents();
}
void RenderTexture_INTERNAL_CALL_MarkRestoreExpected(MorvaEngine::RenderTexture* self) {
    NativeRenderTextureOf(self).MarkRestoreExpected();
}
void RenderTexture_set_active(MorvaEngine::RenderTexture* texture) {
    // The lookup result goes on as it is, with no null test here, so both calls below see the same
    // target.
    Morva::RenderTexture* target = RenderTextureFromScriptingWrapper(texture);
    Morva::RenderTexture::SetActive(target, 0, -1, 0);
    // Follows SetActive with the same target, so that the sRGB write state matches the texture
    // that has just become active.
    Morva::RenderTexture::SetSRGBWriteForTarget(target);
}

// Reads the effective colour space from the player settings and falls back to 0 while no settings
// object exists, so scripts can ask at any time without an exception.
int32_t QualitySettings_get_activeColorSpace() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetEffectiveColorSpace() : 0;
}

}  // namespace

// Connects each script-side key to its body. The bodies are hidden in the unnamed namespace, so
// one that is added without a line here cannot be called from scripts. The colour space query of
// QualitySettings is registered here too, because its body lives in this file.
void RegisterTextureBindings() {
    RegisterICall<ICall::Texture_Internal_GetWidth>(&Texture_Internal_GetWidth);
    RegisterICall<ICall::Texture_Internal_GetHeight>(&Texture_Internal_GetHeight);
    RegisterICall<ICall::Texture_set_filterMode>(&Texture_set_filterMode);
    RegisterICall<ICall::Texture_set_anisoLevel>(&Texture_set_anisoLevel);
    RegisterICall<ICall::Texture_set_wrapMode>(&Texture_set_wrapMode);
    RegisterICall<ICall::Texture_Internal_GetTexelSize>(&Texture_Internal_GetTexelSize);
    RegisterICall<ICall::Texture2D_Internal_Create>(&Texture2D_Internal_Create);
    RegisterICall<ICall::Texture2D_get_whiteTexture>(&Texture2D_get_whiteTexture);
    RegisterICall<ICall::Texture2D_get_blackTexture>(&Texture2D_get_blackTexture);
    RegisterICall<ICall::Texture2D_INTERNAL_CALL_SetPixel>(&Texture2D_INTERNAL_CALL_SetPixel);
    RegisterICall<ICall::Texture2D_GetPixelBilinear>(&Texture2D_GetPixelBilinear);
    RegisterICall<ICall::Texture2D_SetPixels>(&Texture2D_SetPixels);
    RegisterICall<ICall::Texture2D_GetPixels>(&Texture2D_GetPixels);
    RegisterICall<ICall::Texture2D_GetPixels32>(&Texture2D_GetPixels32);
    RegisterICall<ICall::Texture2D_LoadImage>(&Texture2D_LoadImage);
    RegisterICall<ICall::Texture2D_Apply>(&Texture2D_Apply);
    RegisterICall<ICall::Texture3D_Internal_Create>(&Texture3D_Internal_Create);
    RegisterICall<ICall::Texture3D_SetPixels>(&Texture3D_SetPixels);
    RegisterICall<ICall::Texture3D_Apply>(&Texture3D_Apply);
    RegisterICall<ICall::RenderTexture_Internal_CreateRenderTexture>(&RenderTexture_Internal_CreateRenderTexture);
    RegisterICall<ICall::RenderTexture_Internal_SetSRGBReadWrite>(&RenderTexture_Internal_SetSRGBReadWrite);
    RegisterICall<ICall::RenderTexture_GetTemporary>(&RenderTexture_GetTemporary);
    RegisterICall<ICall::RenderTexture_ReleaseTemporary>(&RenderTexture_ReleaseTemporary);
    RegisterICall<ICall::RenderTexture_Internal_GetWidth>(&RenderTexture_Internal_GetWidth);
    RegisterICall<ICall::RenderTexture_Internal_SetWidth>(&RenderTexture_Internal_SetWidth);
    RegisterICall<ICall::RenderTexture_Internal_GetHeight>(&RenderTexture_Internal_GetHeight);
    RegisterICall<ICall::RenderTexture_Internal_SetHeight>(&RenderTexture_Internal_SetHeight);
    RegisterICall<ICall::RenderTexture_set_depth>(&RenderTexture_set_depth);
    RegisterICall<ICall::RenderTexture_get_format>(&RenderTexture_get_format);
    RegisterICall<ICall::RenderTexture_set_format>(&RenderTexture_set_format);
    RegisterICall<ICall::RenderTexture_set_isPowerOfTwo>(&RenderTexture_set_isPowerOfTwo);
    RegisterICall<ICall::RenderTexture_INTERNAL_CALL_DiscardContents>(&RenderTexture_INTERNAL_CALL_DiscardContents);
    RegisterICall<ICall::RenderTexture_INTERNAL_CALL_MarkRestoreExpected>(
        &RenderTexture_INTERNAL_CALL_MarkRestoreExpected);
    RegisterICall<ICall::RenderTexture_set_active>(&RenderTexture_set_active);
    RegisterICall<ICall::QualitySettings_get_activeColorSpace>(&QualitySettings_get_activeColorSpace);
}

}  // namespace MorvaEngine
