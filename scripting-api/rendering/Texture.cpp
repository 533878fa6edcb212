/*
 * Gives scripts their textures: creation, sampler settings, pixel access, uploads and render
 * targets, all carried out by engine internal calls. Constructors work on a wrapper that already
 * exists and ask the engine to create the native texture for it. Size getters and setters are
 * virtual, so code in the base or in Texture2D reaches a subclass's version. The pixel overloads
 * without a block work out the mip level's size and go through the block overloads. Enums and
 * bools cross as integers, and the bind blocks publish the overloads, including those defined
 * inline in the header.
 */
#include "scripting-api/rendering/Texture.h"

#include <algorithm>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

int32_t Texture::get_width() { return Internal_GetWidth(this); }
// Texture2D and Texture3D do not override this, so setting a width on either ends in this
// exception; RenderTexture has its own version.
void Texture::set_width(int32_t) { managed::ThrowNew<System::Exception>("not implemented"); }
int32_t Texture::get_height() { return Internal_GetHeight(this); }
void Texture::set_height(int32_t) { managed::ThrowNew<System::Exception>("not implemented"); }
void Texture::set_filterMode(FilterMode value) {
    ICallCell<ICall::Texture_set_filterMode>::Invoke(this, static_cast<int32_t>(value));
}
void Texture::set_anisoLevel(int32_t value) { ICallCell<ICall::Texture_set_anisoLevel>::Invoke(this, value); }
void Texture::set_wrapMode(TextureWrapMode value) {
    ICallCell<ICall::Texture_set_wrapMode>::Invoke(this, static_cast<int32_t>(value));
}
// The engine writes the result through a pointer, so a zeroed local receives it and is returned by
// value.
Vector2 Texture::get_texelSize() {
    Vector2 size{};
    Internal_GetTexelSize(this, &size);
    return size;
}
int32_t Texture::Internal_GetWidth(Texture* texture) {
    return ICallCell<ICall::Texture_Internal_GetWidth>::Invoke(texture);
}
int32_t Texture::Internal_GetHeight(Texture* texture) {
    return ICallCell<ICall::Texture_Internal_GetHeight>::Invoke(texture);
}
void Texture::Internal_GetTexelSize(Texture* texture, Vector2* output) {
    ICallCell<ICall::Texture_Internal_GetTexelSize>::Invoke(texture, output);
}

// The three constructors differ only in which settings they fix before Internal_Create. This one
// picks ARGB32, mipmaps on and linear off; each passes 0 as the native texture.
void Texture2D::Ctor(int32_t width, int32_t height) {
    Internal_Create(this, width, height, TextureFormat::ARGB32, true, false, 0);
}
void Texture2D::Ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap) {
    Internal_Create(this, width, height, format, mipmap, false, 0);
}
// The one overload that lets the caller choose linear; the shorter ones pass false.
void Texture2D::Ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear) {
    Internal_Create(this, width, height, format, mipmap, linear, 0);
}
// The wrapper in mono must already exist: the C++ constructors first delegate to the
// NoConstructorTag one, then call Ctor, which leads here.
void Texture2D::Internal_Create(Texture2D* mono, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, intptr_t nativeTex) {
    ICallCell<ICall::Texture2D_Internal_Create>::Invoke(mono, width, height, static_cast<int32_t>(format),
                                                        mipmap ? 1 : 0, linear ? 1 : 0, nativeTex);
}

Texture2D* Texture2D::get_whiteTexture() { return ICallCell<ICall::Texture2D_get_whiteTexture>::Invoke(); }
Texture2D* Texture2D::get_blackTexture() { return ICallCell<ICall::Texture2D_get_blackTexture>::Invoke(); }

// The shifts use the level's low five bits, through the virtual size getters.
int32_t Texture2D::MipWidth(int32_t miplevel) { return std::max(get_width() >> (miplevel & 31), 1); }
// A height of 256 gives 32 at level 3. At level 10 the shift gives 0, which the lower bound turns
// into 1. The mask keeps the shift count within 0 to 31, as C++ requires for a 32-bit value: level
// 33 shifts by 1 and gives 128, level -1 shifts by 31 and gives 1.
int32_t Texture2D::MipHeight(int32_t miplevel) { return std::max(get_height() >> (miplevel & 31), 1); }

// The colour goes to the engine by address. It points at this call's own by-value parameter, so it
// is valid only until the method returns.
void Texture2D::SetPixel(int32_t x, int32_t y, Color color) { INTERNAL_CALL_SetPixel(this, x, y, &color); }
void Texture2D::INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color* color) {
    ICallCell<ICall::Texture2D_INTERNAL_CALL_SetPixel>::Invoke(self, x, y, color);
}
Color Texture2D::GetPixelBilinear(float u, float v) {
    return ICallCell<ICall::Texture2D_GetPixelBilinear>::Invoke(this, u, v);
}
void Texture2D::SetPixels(managed::Array<Color>* colors, int32_t miplevel) {
    // A 64x16 texture at level 2 becomes a 16x4 block at the origin, 64 colours. The level is
    // passed on unmasked; only the size calculation masks it.
    SetPixels(0, 0, MipWidth(miplevel), MipHeight(miplevel), colors, miplevel);
}
void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, managed::Array<Color>* colors,
                          int32_t miplevel) {
    ICallCell<ICall::Texture2D_SetPixels>::Invoke(this, x, y, blockWidth, blockHeight, colors, miplevel);
}
managed::Array<Color>* Texture2D::GetPixels(int32_t miplevel) {
    // Same block as the whole-level SetPixels, so an array read at one level has the layout that
    // call expects for the same level.
    return GetPixels(0, 0, MipWidth(miplevel), MipHeight(miplevel), miplevel);
}
managed::Array<Color>* Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                            int32_t miplevel) {
    // The static_cast makes no runtime check, so the internal call has to return an array whose
    // elements are Color.
    return static_cast<managed::Array<Color>*>(
        ICallCell<ICall::Texture2D_GetPixels>::Invoke(this, x, y, blockWidth, blockHeight, miplevel));
}
managed::Array<Color32>* Texture2D::GetPixels32(int32_t miplevel) {
    // Unlike GetPixels, no size is worked out here; the engine gets only the level. A null result
    // passes through the cast as null, so callers must test for it.
    return static_cast<managed::Array<Color32>*>(ICallCell<ICall::Texture2D_GetPixels32>::Invoke(this, miplevel));
}
bool Texture2D::LoadImage(managed::Array<uint8_t>* data) {
    // The engine answers with an integer; any nonzero value counts as success.
    return ICallCell<ICall::Texture2D_LoadImage>::Invoke(this, data) != 0;
}
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    // Both flags become plain integers, so swapping them would still compile; mipmap updating
    // comes first.
    ICallCell<ICall::Texture2D_Apply>::Invoke(this, updateMipmaps ? 1 : 0, makeNoLongerReadable ? 1 : 0);
}

// There is no linear flag or native texture argument here, unlike Texture2D's creation call.
void Texture3D::Ctor(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap) {
    Internal_Create(this, width, height, depth, format, mipmap);
}
void Texture3D::Internal_Create(Texture3D* mono, int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                bool mipmap) {
    ICallCell<ICall::Texture3D_Internal_Create>::Invoke(mono, width, height, depth, static_cast<int32_t>(format),
                                                        mipmap ? 1 : 0);
}
void Texture3D::SetPixels(managed::Array<Color>* colors, int32_t miplevel) {
    // Takes just the level, with no block form, so the mip size arithmetic of Texture2D has no
    // counterpart here.
    ICallCell<ICall::Texture3D_SetPixels>::Invoke(this, colors, miplevel);
}
void Texture3D::Apply(bool updateMipmaps) { ICallCell<ICall::Texture3D_Apply>::Invoke(this, updateMipmaps ? 1 : 0); }

void RenderTexture::Ctor(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format) {
    // Must run first: the setters below act on the native render texture that this call creates
    // for the wrapper.
    Internal_CreateRenderTexture(this);
    // Resolves to the RenderTexture override; the base version would throw "not implemented" and
    // abort construction.
    set_width(width);
    set_height(height);
    set_depth(depth);
    set_format(format);
    // Reads the colour space once, at construction. Linear turns sRGB conversion on; Gamma and
    // Uninitialized both leave it off.
    Internal_SetSRGBReadWrite(this, QualitySettings::get_activeColorSpace() == ColorSpace::Linear);
}
// The Internal_GetWidth named here is RenderTexture's own static, which hides the one in Texture
// and uses a different internal call.
int32_t RenderTexture::get_width() { return Internal_GetWidth(this); }
void RenderTexture::set_width(int32_t value) { Internal_SetWidth(this, value); }
int32_t RenderTexture::get_height() { return Internal_GetHeight(this); }
void RenderTexture::set_height(int32_t value) { Internal_SetHeight(this, value); }
// Not virtual and without an Internal_ helper, since Texture has no depth setter to override.
void RenderTexture::set_depth(int32_t value) { ICallCell<ICall::RenderTexture_set_depth>::Invoke(this, value); }
RenderTextureFormat RenderTexture::get_format() {
    return static_cast<RenderTextureFormat>(ICallCell<ICall::RenderTexture_get_format>::Invoke(this));
}
void RenderTexture::set_format(RenderTextureFormat value) {
    ICallCell<ICall::RenderTexture_set_format>::Invoke(this, static_cast<int32_t>(value));
}
void RenderTexture::set_isPowerOfTwo(bool value) {
    ICallCell<ICall::RenderTexture_set_isPowerOfTwo>::Invoke(this, value ? 1 : 0);
}
void RenderTexture::DiscardContents() { INTERNAL_CALL_DiscardContents(this); }
void RenderTexture::MarkRestoreExpected() { INTERNAL_CALL_MarkRestoreExpected(this); }
// Static, so the target is a global choice and not a property of one texture; null is passed on as
// it is.
void RenderTexture::set_active(RenderTexture* texture) { ICallCell<ICall::RenderTexture_set_active>::Invoke(texture); }
// The shorter overloads in the header end here. GetTemporary(640, 480) arrives as depth 0, Default
// format, Default read-write mode and 1 sample. The texture is borrowed from the engine's pool, so
// hand it back through ReleaseTemporary when done.
RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                           RenderTextureFormat format, RenderTextureReadWrite readWrite,
                                           int32_t antiAliasing) {
    return ICallCell<ICall::RenderTexture_GetTemporary>::Invoke(
        width, height, depthBuffer, static_cast<int32_t>(format), static_cast<int32_t>(readWrite), antiAliasing);
}
void RenderTexture::ReleaseTemporary(RenderTexture* temp) {
    ICallCell<ICall::RenderTexture_ReleaseTemporary>::Invoke(temp);
}
int32_t RenderTexture::Internal_GetWidth(RenderTexture* texture) {
    return ICallCell<ICall::RenderTexture_Internal_GetWidth>::Invoke(texture);
}
// The static form takes the texture explicitly, and the virtual setter goes through it. It is
// registered as public, so scripts can also call it directly.
void RenderTexture::Internal_SetWidth(RenderTexture* texture, int32_t width) {
    ICallCell<ICall::RenderTexture_Internal_SetWidth>::Invoke(texture, width);
}
int32_t RenderTexture::Internal_GetHeight(RenderTexture* texture) {
    return ICallCell<ICall::RenderTexture_Internal_GetHeight>::Invoke(texture);
}
void RenderTexture::Internal_SetHeight(RenderTexture* texture, int32_t height) {
    ICallCell<ICall::RenderTexture_Internal_SetHeight>::Invoke(texture, height);
}
void RenderTexture::Internal_CreateRenderTexture(RenderTexture* rt) {
    ICallCell<ICall::RenderTexture_Internal_CreateRenderTexture>::Invoke(rt);
}
// Called from the constructor, after size, depth and format are set.
void RenderTexture::Internal_SetSRGBReadWrite(RenderTexture* texture, bool sRGB) {
    ICallCell<ICall::RenderTexture_Internal_SetSRGBReadWrite>::Invoke(texture, sRGB ? 1 : 0);
}
void RenderTexture::INTERNAL_CALL_DiscardContents(RenderTexture* self) {
    ICallCell<ICall::RenderTexture_INTERNAL_CALL_DiscardContents>::Invoke(self);
}
void RenderTexture::INTERNAL_CALL_MarkRestoreExpected(RenderTexture* self) {
    ICallCell<ICall::RenderTexture_INTERNAL_CALL_MarkRestoreExpected>::Invoke(self);
}

ColorSpace QualitySettings::get_activeColorSpace() {
    // The cast keeps the engine's number unchanged, including -1 for Uninitialized.
    return static_cast<ColorSpace>(ICallCell<ICall::QualitySettings_get_activeColorSpace>::Invoke());
}
void QualitySettings::set_antiAliasing(int32_t value) {
    ICallCell<ICall::QualitySettings_set_antiAliasing>::Invoke(value);
}

MORVA_BIND(Texture) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    // Virtual slots in this order: width get/set, height get/set.
    MORVA_PROPERTY(width, kVirtual);
    // Must stay virtual so that a call through a Texture reference reaches RenderTexture's size
    // accessors.
    MORVA_PROPERTY(height, kVirtual);
    MORVA_METHOD(set_filterMode, kSetter);
    MORVA_METHOD(set_anisoLevel, kSetter);
    MORVA_METHOD(set_wrapMode, kSetter);
    MORVA_GETTER(texelSize);
    MORVA_METHOD(Internal_GetWidth, kStatic);
    MORVA_METHOD(Internal_GetHeight, kStatic);
    // Private, unlike the two size helpers above, so scripts get the value through the texelSize
    // getter.
    MORVA_METHOD(Internal_GetTexelSize, MethodAttr::Private | MethodAttr::Static);
}

MORVA_BIND(Texture2D) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // ".ctor" is the runtime's reserved constructor name. The C++ methods are called Ctor, and the
    // signature given here picks which overload each entry stands for.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t)), kCtor);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t, TextureFormat, bool)), kCtor);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t, TextureFormat, bool, bool)), kCtor);
    MORVA_METHOD(Internal_Create, kStatic);
    MORVA_GETTER(whiteTexture, kStatic);
    MORVA_GETTER(blackTexture, kStatic);
    MORVA_METHOD(SetPixel);
    MORVA_METHOD(INTERNAL_CALL_SetPixel, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(GetPixelBilinear);
    // Each overload needs its own entry, because C++ forwarding in the header is invisible to the
    // runtime. The entry without a level leads to level 0.
    MORVA_OVERLOAD(SetPixels, (void(Array<Color>*)));
    MORVA_OVERLOAD(SetPixels, (void(Array<Color>*, int32_t)));
    MORVA_OVERLOAD(SetPixels, (void(int32_t, int32_t, int32_t, int32_t, Array<Color>*, int32_t)));
    MORVA_OVERLOAD(GetPixels, (Array<Color> * ()));
    MORVA_OVERLOAD(GetPixels, (Array<Color> * (int32_t)));
    MORVA_OVERLOAD(GetPixels, (Array<Color> * (int32_t, int32_t, int32_t, int32_t, int32_t)));
    MORVA_OVERLOAD(GetPixels32, (Array<Color32> * ()));
    MORVA_OVERLOAD(GetPixels32, (Array<Color32> * (int32_t)));
    MORVA_METHOD(LoadImage);
    // The form without arguments forwards to (true, false): update mipmaps and keep the texture
    // readable.
    MORVA_OVERLOAD(Apply, (void()));
    MORVA_OVERLOAD(Apply, (void(bool, bool)));
}

MORVA_BIND(Texture3D) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    // Only one constructor exists for volume textures, so format and mipmap must always be given.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t, int32_t, TextureFormat, bool)), kCtor);
    MORVA_METHOD(Internal_Create, MethodAttr::Public | MethodAttr::Static);
    MORVA_OVERLOAD(SetPixels, (void(Array<Color>*)));
    MORVA_OVERLOAD(SetPixels, (void(Array<Color>*, int32_t)));
    MORVA_OVERLOAD(Apply, (void()));
    MORVA_OVERLOAD(Apply, (void(bool)));
}

MORVA_BIND(RenderTexture) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t, int32_t, RenderTextureFormat)), kCtor);
    // This shorter constructor is defined inline in the header and supplies
    // RenderTextureFormat::Default.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t, int32_t)), kCtor);
    // Overrides of the texture's four size slots.
    MORVA_PROPERTY(width, kVirtual);
    // The flags match those in Texture's binding, so these entries stay virtual like the accessors
    // they replace.
    MORVA_PROPERTY(height, kVirtual);
    MORVA_METHOD(set_depth, kSetter);
    MORVA_PROPERTY(format);
    MORVA_METHOD(set_isPowerOfTwo, kSetter);
    MORVA_METHOD(DiscardContents);
    MORVA_METHOD(MarkRestoreExpected);
    // Combines static with SpecialName because it is the setter of a static property.
    MORVA_METHOD(set_active, kStatic | MethodAttr::SpecialName);
    MORVA_OVERLOAD(GetTemporary,
                   (RenderTexture * (int32_t, int32_t, int32_t, RenderTextureFormat, RenderTextureReadWrite, int32_t)),
                   kStatic);
    MORVA_OVERLOAD(GetTemporary, (RenderTexture * (int32_t, int32_t, int32_t, RenderTextureFormat)), kStatic);
    MORVA_OVERLOAD(GetTemporary, (RenderTexture * (int32_t, int32_t, int32_t)), kStatic);
    MORVA_OVERLOAD(GetTemporary, (RenderTexture * (int32_t, int32_t)), kStatic);
    MORVA_METHOD(ReleaseTemporary, kStatic);
    MORVA_METHOD(Internal_GetWidth, kStatic);
    MORVA_METHOD(Internal_SetWidth, kStatic);
    MORVA_METHOD(Internal_GetHeight, kStatic);
    MORVA_METHOD(Internal_SetHeight, kStatic);
    // The creation and sRGB helpers are private: they are steps of the constructor, not calls for
    // scripts to make on their own.
    MORVA_METHOD(Internal_CreateRenderTexture, kPrivateStatic);
    MORVA_METHOD(Internal_SetSRGBReadWrite, kPrivateStatic);
    MORVA_METHOD(INTERNAL_CALL_DiscardContents, kPrivateStatic);
    MORVA_METHOD(INTERNAL_CALL_MarkRestoreExpected, kPrivateStatic);
}

MORVA_BIND(QualitySettings) {
    using namespace managed;
    // Both members are static, so scripts use the class without an instance.
    MORVA_GETTER(activeColorSpace, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(set_antiAliasing, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
}

void RegisterTextureApiClasses() {
    // Registers the enumerations along with the classes whose signatures use them; Texture stands
    // ahead of the three classes derived from it.
    managed::ClassList<TextureFormat, RenderTextureReadWrite, FilterMode, TextureWrapMode, ColorSpace, Texture,
                       Texture2D, Texture3D, RenderTexture, QualitySettings>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
