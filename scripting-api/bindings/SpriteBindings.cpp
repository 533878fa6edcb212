// Sprite and Sprites.DataUtility: reads of the sprite behind the wrapper (NullReferenceException for
// a null or destroyed sprite, also for every DataUtility argument).
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {
namespace {

// Both rectangles store a corner and a size, so width and height carry over unchanged and are not
// turned into a far corner.
MorvaEngine::Rect ManagedRectOf(const Rectf& r) { return MorvaEngine::Rect{r.x, r.y, r.width, r.height}; }
// Used for border, padding and UV values alike; the component order is kept, and what each
// component means depends on the caller.
MorvaEngine::Vector4 ManagedVector4Of(const Vector4f& v) { return MorvaEngine::Vector4{v.x, v.y, v.z, v.w}; }

// The render data of a sprite whose texture rectangle describes it.
const SpriteRenderData& RectanglePackedData(MorvaEngine::Sprite* self, const char* member) {
    // The receiver check comes first, so a dead sprite raises before its packing is looked at. The
    // reference belongs to the sprite, and both callers copy the field they need at once.
    const SpriteRenderData& data = ScriptingObjectToSpriteOrThrow(self).GetRenderData();
    // A tightly packed sprite has no rectangle that describes it, so the call raises instead of
    // returning misleading numbers. The member name completes the message: "TextureRect" gives
    // "Sprite is not rectangle-packed. TextureRect is invalid."
    if (data.IsPackedTightly()) RaiseMorvaException("Sprite is not rectangle-packed. %s is invalid.", member);
    return data;
}

// Does not go through the packing check, so it also answers for tightly packed sprites, unlike the
// textureRect getter.
MorvaEngine::Rect Sprite_get_rect(MorvaEngine::Sprite* self) {
    return ManagedRectOf(ScriptingObjectToSpriteOrThrow(self).GetRect());
}
float Sprite_get_pixelsPerUnit(MorvaEngine::Sprite* self) {
    // The managed and native names differ, but the value is passed through without being inverted.
    return ScriptingObjectToSpriteOrThrow(self).GetPixelsToUnits();
}
MorvaEngine::Texture2D* Sprite_get_texture(MorvaEngine::Sprite* self) {
    // Only the sprite has to be alive. Its texture is held as a reference and resolved on demand,
    // so a texture that cannot be resolved gives null and no exception.
    const int32_t id = ScriptingObjectToSpriteOrThrow(self).GetRenderData().texture.GetInstanceID();
    Morva::Texture2D* texture = ResolveInstanceReference<Morva::Texture2D>(id);
    return texture != nullptr ? static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(texture)) : nullptr;
}
MorvaEngine::Rect Sprite_get_textureRect(MorvaEngine::Sprite* self) {
    // The string is the name shown in the exception message and plays no part in choosing the
    // field.
    return ManagedRectOf(RectanglePackedData(self, "TextureRect").textureRect);
}
void Sprite_Internal_GetTextureRectOffset(MorvaEngine::Sprite* self, MorvaEngine::Vector2* output) {
    // The offset is copied to a local before the output is written, so a packing error raises with
    // the caller's storage untouched.
    const Vector2f offset = RectanglePackedData(self, "TextureRectOffset").textureRectOffset;
    *output = MorvaEngine::Vector2{offset.x, offset.y};
}
MorvaEngine::Vector4 Sprite_get_border(MorvaEngine::Sprite* self) {
    return ManagedVector4Of(ScriptingObjectToSpriteOrThrow(self).GetBorder());
}

// The DataUtility calls take the sprite as an ordinary argument and not as a receiver, but use the
// same check, so null raises here as well.
MorvaEngine::Vector4 DataUtility_GetInnerUV(MorvaEngine::Sprite* sprite) {
    return ManagedVector4Of(ScriptingObjectToSpriteOrThrow(sprite).GetInnerUV());
}
MorvaEngine::Vector4 DataUtility_GetOuterUV(MorvaEngine::Sprite* sprite) {
    return ManagedVector4Of(ScriptingObjectToSpriteOrThrow(sprite).GetOuterUV());
}
MorvaEngine::Vector4 DataUtility_GetPadding(MorvaEngine::Sprite* sprite) {
    return ManagedVector4Of(ScriptingObjectToSpriteOrThrow(sprite).GetPadding());
}
void DataUtility_Internal_GetMinSize(MorvaEngine::Sprite* sprite, MorvaEngine::Vector2* output) {
    // The size is returned through the output pointer, which is written only once the sprite check
    // has passed.
    const Vector2f size = ScriptingObjectToSpriteOrThrow(sprite).GetMinSize();
    *output = MorvaEngine::Vector2{size.x, size.y};
}

}  // namespace

// Every call is bound by an explicit line, so a new getter above needs its own entry here.
void RegisterSpriteBindings() {
    RegisterICall<ICall::Sprite_get_rect>(&Sprite_get_rect);
    RegisterICall<ICall::Sprite_get_pixelsPerUnit>(&Sprite_get_pixelsPerUnit);
    RegisterICall<ICall::Sprite_get_texture>(&Sprite_get_texture);
    RegisterICall<ICall::Sprite_get_textureRect>(&Sprite_get_textureRect);
    RegisterICall<ICall::Sprite_Internal_GetTextureRectOffset>(&Sprite_Internal_GetTextureRectOffset);
    RegisterICall<ICall::Sprite_get_border>(&Sprite_get_border);
    RegisterICall<ICall::DataUtility_GetInnerUV>(&DataUtility_GetInnerUV);
    RegisterICall<ICall::DataUtility_GetOuterUV>(&DataUtility_GetOuterUV);
    RegisterICall<ICall::DataUtility_GetPadding>(&DataUtility_GetPadding);
    RegisterICall<ICall::DataUtility_Internal_GetMinSize>(&DataUtility_Internal_GetMinSize);
}

}  // namespace MorvaEngine
