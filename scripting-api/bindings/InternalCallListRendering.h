/*
 * Lists the script calls for textures, render textures, shaders, materials and sprites in three
 * X-macros, which an including file can expand one by one or together with the same X. Rows carry
 * an identifier, the managed signature, a status token and the native function type. The families
 * meet in the values they exchange: Shader_PropertyToID gives the integer that typed material rows
 * take, Material_SetTexture accepts a texture, and Sprite_get_texture hands back a Texture2D. The
 * colour space row sits with the textures because render textures made by scripts follow it.
 */
#pragma once
// Internal calls of the rendering family: Texture, Texture2D, Texture3D, RenderTexture and the colour space of
// QualitySettings (TextureBindings.cpp), Shader and
// Material (MaterialBindings.cpp), Sprite and Sprites.DataUtility (SpriteBindings.cpp). Included by
// InternalCallList.h.

#include <cstdint>

namespace System {
// Names cross as a managed String object. The four texture offset and scale rows take the property
// name this way, while rows such as Material_SetFloat and Material_GetTexture take an int32_t ID.
// A caller that holds just the ID therefore can't use it for an offset or a scale.
class String;
}
namespace managed {
// One base class stands for arrays of differing elements: Texture2D_LoadImage takes Byte[] and
// Texture2D_SetPixels takes Color[], yet both see ArrayBase*. For results such as
// Texture2D_GetPixels32 even the text doesn't give the element type, because signatures here leave
// out the return type. The native function and the script side have to agree on it by themselves.
class ArrayBase;
}
namespace MorvaEngine {
// Color is returned by value from Texture2D_GetPixelBilinear and Material_GetColor, but crosses by
// pointer in the SetPixel and SetColor rows, whose signatures have Color&. Whether a returned
// struct travels in registers or through a hidden pointer depends on the platform's calling
// convention, so a call through a function pointer has to use the row's exact type.
struct Color;
// Sprite_get_rect and Sprite_get_textureRect share the type Rect(Sprite*), so binding one in place
// of the other would compile. Files that define or call them need the full struct, since it is
// returned by value.
struct Rect;
// Four sprite rows return this struct with the same type, Vector4(Sprite*): border, inner UV,
// outer UV and padding. The compiler can't tell these meanings apart, so identifier and signature
// text have to be kept paired with care.
struct Vector4;
class Sprite;
// SetMatrix receives the matrix as a pointer because its signature has Matrix4x4&. A by-reference
// argument may point to a local of the calling script, so native code that needs the matrix after
// the call has to copy the value, not keep the pointer.
struct Matrix4x4;
// Vector2& is an output in rows such as Texture_Internal_GetTexelSize and an input in
// Material_INTERNAL_CALL_SetTextureOffset. The four offset and scale rows all have the type
// void(Material*, String*, Vector2*), so a getter bound where a setter belongs would compile and
// write into the caller's value.
struct Vector2;
// Material_Internal_CreateWithMaterial and Material_CopyPropertiesFromMaterial have the same type,
// void(Material*, Material*). The material being made or changed comes first and the source
// second; reversing the arguments still compiles, but would alter the source.
class Material;
// Shader_Find and Shader_PropertyToID are static, so their first native parameter is the String*
// and there is no receiver. Shader_get_isSupported looks as if it takes nothing, with empty
// parentheses in the text, but its type has the Shader* receiver.
class Shader;
// FilterMode and TextureWrapMode are enums on the script side and int32_t here. Together with the
// anisotropy level, that gives three setters of the type void(Texture*, int32_t), so the compiler
// accepts a wrap mode where a filter mode is meant.
class Texture;
// Texture2D_Internal_Create gets an existing managed object and returns void. Its seven managed
// arguments map one to one: the Texture2D becomes a pointer; two Int32, the TextureFormat and two
// Booleans become five int32_t; and the IntPtr becomes intptr_t, which is wide enough for a native
// pointer.
class Texture2D;
// The calls look like those of Texture2D but differ in shape. Texture3D_SetPixels takes the array
// and one integer, where the 2D row has four more integers ahead of the array, and Texture3D_Apply
// takes one Boolean where the 2D row takes two. One native function can't serve both classes.
class Texture3D;
// A texture from GetTemporary goes back to the pool through ReleaseTemporary, whereas
// Internal_CreateRenderTexture works on an object the script already holds. GetTemporary is static
// and takes six int32_t in a row: three integers, the format, the read-write mode and one more
// integer. Since all six have the same type, swapped arguments would compile, and the signature
// text is the guide to their order.
class RenderTexture;
}  // namespace MorvaEngine

// The type column can't be written straight before a name, since int32_t(Texture*) name; isn't a
// valid declaration. X has to go through an alias or a template argument, for example using F =
// int32_t(Texture*); F name; and such an alias can declare a function but not define one.
// Texture2D*() is likewise a function type, with no parameters, used for static getters such as
// get_whiteTexture. Signatures spell out full managed type names, separated by commas without
// spaces; keep this form, because a plain string comparison would take any other spelling for a
// different method.
#define MORVA_INTERNAL_CALLS_TEXTURE(X)                                                                                \
    /* Texture: data size, sampler settings, texel size. */                                                            \
    X(Texture_Internal_GetWidth, "MorvaEngine.Texture::Internal_GetWidth(MorvaEngine.Texture)", Bound,                 \
      int32_t(MorvaEngine::Texture*))                                                                                  \
    X(Texture_Internal_GetHeight, "MorvaEngine.Texture::Internal_GetHeight(MorvaEngine.Texture)", Bound,               \
      int32_t(MorvaEngine::Texture*))                                                                                  \
    X(Texture_set_filterMode, "MorvaEngine.Texture::set_filterMode(MorvaEngine.FilterMode)", Bound,                    \
      void(MorvaEngine::Texture*, int32_t))                                                                            \
    X(Texture_set_anisoLevel, "MorvaEngine.Texture::set_anisoLevel(System.Int32)", Bound,                              \
      void(MorvaEngine::Texture*, int32_t))                                                                            \
    X(Texture_set_wrapMode, "MorvaEngine.Texture::set_wrapMode(MorvaEngine.TextureWrapMode)", Bound,                   \
      void(MorvaEngine::Texture*, int32_t))                                                                            \
    X(Texture_Internal_GetTexelSize,                                                                                   \
      "MorvaEngine.Texture::Internal_GetTexelSize(MorvaEngine.Texture,MorvaEngine.Vector2&)", Bound,                   \
      void(MorvaEngine::Texture*, MorvaEngine::Vector2*))                                                              \
    /* Texture2D: creation, pixels on the CPU copy, decoding and upload. */                                            \
    X(Texture2D_Internal_Create,                                                                                       \
      "MorvaEngine.Texture2D::Internal_Create(MorvaEngine.Texture2D,System.Int32,System.Int32,"                        \
      "MorvaEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)",                                        \
      Bound, void(MorvaEngine::Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t, intptr_t))                     \
    X(Texture2D_get_whiteTexture, "MorvaEngine.Texture2D::get_whiteTexture()", Bound, MorvaEngine::Texture2D*())       \
    X(Texture2D_get_blackTexture, "MorvaEngine.Texture2D::get_blackTexture()", Bound, MorvaEngine::Texture2D*())       \
    X(Texture2D_INTERNAL_CALL_SetPixel,                                                                                \
      "MorvaEngine.Texture2D::INTERNAL_CALL_SetPixel(MorvaEngine.Texture2D,System.Int32,System.Int32,"                 \
      "MorvaEngine.Color&)",                                                                                           \
      Bound, void(MorvaEngine::Texture2D*, int32_t, int32_t, MorvaEngine::Color*))                                     \
    X(Texture2D_GetPixelBilinear, "MorvaEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)", Bound,       \
      MorvaEngine::Color(MorvaEngine::Texture2D*, float, float))                                                       \
    X(Texture2D_SetPixels,                                                                                             \
      "MorvaEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,MorvaEngine.Color[],"      \
      "System.Int32)",                                                                                                 \
      Bound, void(MorvaEngine::Texture2D*, int32_t, int32_t, int32_t, int32_t, managed::ArrayBase*, int32_t))          \
    X(Texture2D_GetPixels,                                                                                             \
      "MorvaEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,System.Int32,System.Int32)", Bound,     \
      managed::ArrayBase*(MorvaEngine::Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t))                       \
    X(Texture2D_GetPixels32, "MorvaEngine.Texture2D::GetPixels32(System.Int32)", Bound,                                \
      managed::ArrayBase*(MorvaEngine::Texture2D*, int32_t))                                                           \
    X(Texture2D_LoadImage, "MorvaEngine.Texture2D::LoadImage(System.Byte[])", Bound,                                   \
      int32_t(MorvaEngine::Texture2D*, managed::ArrayBase*))                                                           \
    X(Texture2D_Apply, "MorvaEngine.Texture2D::Apply(System.Boolean,System.Boolean)", Bound,                           \
      void(MorvaEngine::Texture2D*, int32_t, int32_t))                                                                 \
    /* Texture3D: creation, whole-level pixels, upload. */                                                             \
    X(Texture3D_Internal_Create,                                                                                       \
      "MorvaEngine.Texture3D::Internal_Create(MorvaEngine.Texture3D,System.Int32,System.Int32,System.Int32,"           \
      "MorvaEngine.TextureFormat,System.Boolean)",                                                                     \
      Bound, void(MorvaEngine::Texture3D*, int32_t, int32_t, int32_t, int32_t, int32_t))                               \
    X(Texture3D_SetPixels, "MorvaEngine.Texture3D::SetPixels(MorvaEngine.Color[],System.Int32)", Bound,                \
      void(MorvaEngine::Texture3D*, managed::ArrayBase*, int32_t))                                                     \
    X(Texture3D_Apply, "MorvaEngine.Texture3D::Apply(System.Boolean)", Bound, void(MorvaEngine::Texture3D*, int32_t))  \
    /* RenderTexture: creation, settings before the surfaces exist, the temporary pool, the target. */                 \
    X(RenderTexture_Internal_CreateRenderTexture,                                                                      \
      "MorvaEngine.RenderTexture::Internal_CreateRenderTexture(MorvaEngine.RenderTexture)", Bound,                     \
      void(MorvaEngine::RenderTexture*))                                                                               \
    X(RenderTexture_Internal_SetSRGBReadWrite,                                                                         \
      "MorvaEngine.RenderTexture::Internal_SetSRGBReadWrite(MorvaEngine.RenderTexture,System.Boolean)", Bound,         \
      void(MorvaEngine::RenderTexture*, int32_t))                                                                      \
    X(RenderTexture_GetTemporary,                                                                                      \
      "MorvaEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32,"                                \
      "MorvaEngine.RenderTextureFormat,MorvaEngine.RenderTextureReadWrite,System.Int32)",                              \
      Bound, MorvaEngine::RenderTexture*(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t))                        \
    X(RenderTexture_ReleaseTemporary, "MorvaEngine.RenderTexture::ReleaseTemporary(MorvaEngine.RenderTexture)", Bound, \
      void(MorvaEngine::RenderTexture*))                                                                               \
    X(RenderTexture_Internal_GetWidth, "MorvaEngine.RenderTexture::Internal_GetWidth(MorvaEngine.RenderTexture)",      \
      Bound, int32_t(MorvaEngine::RenderTexture*))                                                                     \
    X(RenderTexture_Internal_SetWidth,                                                                                 \
      "MorvaEngine.RenderTexture::Internal_SetWidth(MorvaEngine.RenderTexture,System.Int32)", Bound,                   \
      void(MorvaEngine::RenderTexture*, int32_t))                                                                      \
    X(RenderTexture_Internal_GetHeight, "MorvaEngine.RenderTexture::Internal_GetHeight(MorvaEngine.RenderTexture)",    \
      Bound, int32_t(MorvaEngine::RenderTexture*))                                                                     \
    X(RenderTexture_Internal_SetHeight,                                                                                \
      "MorvaEngine.RenderTexture::Internal_SetHeight(MorvaEngine.RenderTexture,System.Int32)", Bound,                  \
      void(MorvaEngine::RenderTexture*, int32_t))                                                                      \
    X(RenderTexture_set_depth, "MorvaEngine.RenderTexture::set_depth(System.Int32)", Bound,                            \
      void(MorvaEngine::RenderTexture*, int32_t))                                                                      \
    X(RenderTexture_get_format, "MorvaEngine.RenderTexture::get_format()", Bound,                                      \
      int32_t(MorvaEngine::RenderTexture*))                                                                            \
    X(RenderTexture_set_format, "MorvaEngine.RenderTexture::set_format(MorvaEngine.RenderTextureFormat)", Bound,       \
      void(MorvaEngine::RenderTexture*, int32_t))                                                                      \
    X(RenderTexture_set_isPowerOfTwo, "MorvaEngine.RenderTexture::set_isPowerOfTwo(System.Boolean)", Bound,            \
      void(MorvaEngine::RenderTexture*, int32_t))                                                                      \
    X(RenderTexture_INTERNAL_CALL_DiscardContents,                                                                     \
      "MorvaEngine.RenderTexture::INTERNAL_CALL_DiscardContents(MorvaEngine.RenderTexture)", Bound,                    \
      void(MorvaEngine::RenderTexture*))                                                                               \
    X(RenderTexture_INTERNAL_CALL_MarkRestoreExpected,                                                                 \
      "MorvaEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected(MorvaEngine.RenderTexture)", Bound,                \
      void(MorvaEngine::RenderTexture*))                                                                               \
    X(RenderTexture_set_active, "MorvaEngine.RenderTexture::set_active(MorvaEngine.RenderTexture)", Bound,             \
      void(MorvaEngine::RenderTexture*))                                                                               \
    /* QualitySettings: the colour space render textures made by scripts follow. */                                    \
    X(QualitySettings_get_activeColorSpace, "MorvaEngine.QualitySettings::get_activeColorSpace()", Bound, int32_t())

// Typed properties are reached in two steps: Shader_PropertyToID turns a name into an int32_t, and
// that number is then the second argument of Material_HasProperty, Material_SetFloat and the other
// rows that take an ID. SetPass takes an int32_t too, but there it is a pass, so the type won't
// reveal a mix-up. SetPass also returns an int32_t that its text, SetPass(System.Int32), doesn't
// mention. Changing a return type thus leaves the signature as it was, and the type column is the
// one place in the row that records it.
#define MORVA_INTERNAL_CALLS_MATERIAL(X)                                                                              \
    /* Shader: lookup by name, support, property IDs. */                                                              \
    X(Shader_Find, "MorvaEngine.Shader::Find(System.String)", Bound, MorvaEngine::Shader*(System::String*))           \
    X(Shader_get_isSupported, "MorvaEngine.Shader::get_isSupported()", Bound, int32_t(MorvaEngine::Shader*))          \
    X(Shader_PropertyToID, "MorvaEngine.Shader::PropertyToID(System.String)", Bound, int32_t(System::String*))        \
    /* Material: creation, shader, typed properties, keywords, passes and queue. */                                   \
    X(Material_Internal_CreateWithShader,                                                                             \
      "MorvaEngine.Material::Internal_CreateWithShader(MorvaEngine.Material,MorvaEngine.Shader)", Bound,              \
      void(MorvaEngine::Material*, MorvaEngine::Shader*))                                                             \
    X(Material_Internal_CreateWithMaterial,                                                                           \
      "MorvaEngine.Material::Internal_CreateWithMaterial(MorvaEngine.Material,MorvaEngine.Material)", Bound,          \
      void(MorvaEngine::Material*, MorvaEngine::Material*))                                                           \
    X(Material_get_shader, "MorvaEngine.Material::get_shader()", Bound, MorvaEngine::Shader*(MorvaEngine::Material*)) \
    X(Material_set_shader, "MorvaEngine.Material::set_shader(MorvaEngine.Shader)", Bound,                             \
      void(MorvaEngine::Material*, MorvaEngine::Shader*))                                                             \
    X(Material_INTERNAL_CALL_SetColor,                                                                                \
      "MorvaEngine.Material::INTERNAL_CALL_SetColor(MorvaEngine.Material,System.Int32,MorvaEngine.Color&)", Bound,    \
      void(MorvaEngine::Material*, int32_t, MorvaEngine::Color*))                                                     \
    X(Material_GetColor, "MorvaEngine.Material::GetColor(System.Int32)", Bound,                                       \
      MorvaEngine::Color(MorvaEngine::Material*, int32_t))                                                            \
    X(Material_SetTexture, "MorvaEngine.Material::SetTexture(System.Int32,MorvaEngine.Texture)", Bound,               \
      void(MorvaEngine::Material*, int32_t, MorvaEngine::Texture*))                                                   \
    X(Material_GetTexture, "MorvaEngine.Material::GetTexture(System.Int32)", Bound,                                   \
      MorvaEngine::Texture*(MorvaEngine::Material*, int32_t))                                                         \
    X(Material_Internal_GetTextureOffset,                                                                             \
      "MorvaEngine.Material::Internal_GetTextureOffset(MorvaEngine.Material,System.String,MorvaEngine.Vector2&)",     \
      Bound, void(MorvaEngine::Material*, System::String*, MorvaEngine::Vector2*))                                    \
    X(Material_Internal_GetTextureScale,                                                                              \
      "MorvaEngine.Material::Internal_GetTextureScale(MorvaEngine.Material,System.String,MorvaEngine.Vector2&)",      \
      Bound, void(MorvaEngine::Material*, System::String*, MorvaEngine::Vector2*))                                    \
    X(Material_INTERNAL_CALL_SetTextureOffset,                                                                        \
      "MorvaEngine.Material::INTERNAL_CALL_SetTextureOffset(MorvaEngine.Material,System.String,"                      \
      "MorvaEngine.Vector2&)",                                                                                        \
      Bound, void(MorvaEngine::Material*, System::String*, MorvaEngine::Vector2*))                                    \
    X(Material_INTERNAL_CALL_SetTextureScale,                                                                         \
      "MorvaEngine.Material::INTERNAL_CALL_SetTextureScale(MorvaEngine.Material,System.String,MorvaEngine.Vector2&)", \
      Bound, void(MorvaEngine::Material*, System::String*, MorvaEngine::Vector2*))                                    \
    X(Material_INTERNAL_CALL_SetMatrix,                                                                               \
      "MorvaEngine.Material::INTERNAL_CALL_SetMatrix(MorvaEngine.Material,System.Int32,MorvaEngine.Matrix4x4&)",      \
      Bound, void(MorvaEngine::Material*, int32_t, MorvaEngine::Matrix4x4*))                                          \
    X(Material_SetFloat, "MorvaEngine.Material::SetFloat(System.Int32,System.Single)", Bound,                         \
      void(MorvaEngine::Material*, int32_t, float))                                                                   \
    X(Material_HasProperty, "MorvaEngine.Material::HasProperty(System.Int32)", Bound,                                 \
      int32_t(MorvaEngine::Material*, int32_t))                                                                       \
    X(Material_get_passCount, "MorvaEngine.Material::get_passCount()", Bound, int32_t(MorvaEngine::Material*))        \
    X(Material_SetPass, "MorvaEngine.Material::SetPass(System.Int32)", Bound,                                         \
      int32_t(MorvaEngine::Material*, int32_t))                                                                       \
    X(Material_get_renderQueue, "MorvaEngine.Material::get_renderQueue()", Bound, int32_t(MorvaEngine::Material*))    \
    X(Material_set_renderQueue, "MorvaEngine.Material::set_renderQueue(System.Int32)", Bound,                         \
      void(MorvaEngine::Material*, int32_t))                                                                          \
    X(Material_CopyPropertiesFromMaterial, "MorvaEngine.Material::CopyPropertiesFromMaterial(MorvaEngine.Material)",  \
      Bound, void(MorvaEngine::Material*, MorvaEngine::Material*))                                                    \
    X(Material_EnableKeyword, "MorvaEngine.Material::EnableKeyword(System.String)", Bound,                            \
      void(MorvaEngine::Material*, System::String*))                                                                  \
    X(Material_get_shaderKeywords, "MorvaEngine.Material::get_shaderKeywords()", Bound,                               \
      managed::ArrayBase*(MorvaEngine::Material*))

// Sprite getters are instance methods with empty parentheses in the text, while the DataUtility
// rows are static and name the sprite; get_border() and GetPadding(MorvaEngine.Sprite) still both
// become Vector4(Sprite*). Identifiers use the short class name, so
// MorvaEngine.Sprites.DataUtility::GetInnerUV is DataUtility_GetInnerUV, and a class of the same
// short name in another namespace could clash with it. Results come back in two ways: Rect,
// Vector4, float and the texture pointer are returned, whereas the texture rectangle offset and
// the minimum size are written through a Vector2* that the caller supplies.
#define MORVA_INTERNAL_CALLS_SPRITE(X)                                                                                 \
    /* Sprite: rectangles, border and texture of the sprite's render data. */                                          \
    X(Sprite_get_rect, "MorvaEngine.Sprite::get_rect()", Bound, MorvaEngine::Rect(MorvaEngine::Sprite*))               \
    X(Sprite_get_pixelsPerUnit, "MorvaEngine.Sprite::get_pixelsPerUnit()", Bound, float(MorvaEngine::Sprite*))         \
    X(Sprite_get_texture, "MorvaEngine.Sprite::get_texture()", Bound, MorvaEngine::Texture2D*(MorvaEngine::Sprite*))   \
    X(Sprite_get_textureRect, "MorvaEngine.Sprite::get_textureRect()", Bound, MorvaEngine::Rect(MorvaEngine::Sprite*)) \
    X(Sprite_Internal_GetTextureRectOffset,                                                                            \
      "MorvaEngine.Sprite::Internal_GetTextureRectOffset(MorvaEngine.Sprite,MorvaEngine.Vector2&)", Bound,             \
      void(MorvaEngine::Sprite*, MorvaEngine::Vector2*))                                                               \
    X(Sprite_get_border, "MorvaEngine.Sprite::get_border()", Bound, MorvaEngine::Vector4(MorvaEngine::Sprite*))        \
    /* Sprites.DataUtility: what the canvas UI reads of a sprite. */                                                   \
    X(DataUtility_GetInnerUV, "MorvaEngine.Sprites.DataUtility::GetInnerUV(MorvaEngine.Sprite)", Bound,                \
      MorvaEngine::Vector4(MorvaEngine::Sprite*))                                                                      \
    X(DataUtility_GetOuterUV, "MorvaEngine.Sprites.DataUtility::GetOuterUV(MorvaEngine.Sprite)", Bound,                \
      MorvaEngine::Vector4(MorvaEngine::Sprite*))                                                                      \
    X(DataUtility_GetPadding, "MorvaEngine.Sprites.DataUtility::GetPadding(MorvaEngine.Sprite)", Bound,                \
      MorvaEngine::Vector4(MorvaEngine::Sprite*))                                                                      \
    X(DataUtility_Internal_GetMinSize,                                                                                 \
      "MorvaEngine.Sprites.DataUtility::Internal_GetMinSize(MorvaEngine.Sprite,MorvaEngine.Vector2&)", Bound,          \
      void(MorvaEngine::Sprite*, MorvaEngine::Vector2*))
