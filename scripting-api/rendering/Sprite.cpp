/*
 * Exposes sprite geometry to scripts by forwarding each call to an engine internal call, with no
 * caching or computing here. Most results come back directly by value; the two Vector2 results are
 * instead written by the engine through a pointer to a local, which the public method then
 * returns. Sprite passes itself as the subject, while the static DataUtility methods take the
 * sprite as an argument.
 */
#include "scripting-api/rendering/Sprite.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

Rect Sprite::get_rect() { return ICallCell<ICall::Sprite_get_rect>::Invoke(this); }
float Sprite::get_pixelsPerUnit() { return ICallCell<ICall::Sprite_get_pixelsPerUnit>::Invoke(this); }
Texture2D* Sprite::get_texture() { return ICallCell<ICall::Sprite_get_texture>::Invoke(this); }
Rect Sprite::get_textureRect() { return ICallCell<ICall::Sprite_get_textureRect>::Invoke(this); }
Vector2 Sprite::get_textureRectOffset() {
    // Starts zeroed, so the result is defined even if the call below writes nothing.
    Vector2 offset{};
    Internal_GetTextureRectOffset(this, &offset);
    return offset;
}
// Static, with the sprite passed explicitly; output must point to storage that lives until the
// call returns.
void Sprite::Internal_GetTextureRectOffset(Sprite* sprite, Vector2* output) {
    ICallCell<ICall::Sprite_Internal_GetTextureRectOffset>::Invoke(sprite, output);
}
Vector4 Sprite::get_border() { return ICallCell<ICall::Sprite_get_border>::Invoke(this); }

namespace Sprites {
Vector4 DataUtility::GetInnerUV(Sprite* sprite) { return ICallCell<ICall::DataUtility_GetInnerUV>::Invoke(sprite); }
Vector4 DataUtility::GetOuterUV(Sprite* sprite) { return ICallCell<ICall::DataUtility_GetOuterUV>::Invoke(sprite); }
Vector4 DataUtility::GetPadding(Sprite* sprite) { return ICallCell<ICall::DataUtility_GetPadding>::Invoke(sprite); }
// With a border of left 4, bottom 6, right 8 and top 10, the engine writes (12, 16) into the
// local.
Vector2 DataUtility::GetMinSize(Sprite* sprite) {
    Vector2 size{};
    Internal_GetMinSize(sprite, &size);
    return size;
}
void DataUtility::Internal_GetMinSize(Sprite* sprite, Vector2* output) {
    ICallCell<ICall::DataUtility_Internal_GetMinSize>::Invoke(sprite, output);
}
}  // namespace Sprites

MORVA_BIND(Sprite) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_GETTER(rect);
    MORVA_GETTER(pixelsPerUnit);
    MORVA_GETTER(texture);
    MORVA_GETTER(textureRect);
    MORVA_GETTER(textureRectOffset);
    // The pointer-taking helper is registered too, but as private, so scripts use the getter
    // above.
    MORVA_METHOD(Internal_GetTextureRectOffset, MethodAttr::Private | MethodAttr::Static);
    MORVA_GETTER(border);
}

namespace Sprites {
MORVA_BIND(DataUtility) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Sealed together with abstract is how the runtime's metadata marks a static class: it can be
    // neither instantiated nor derived from.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed | TypeAttr::Abstract);
    MORVA_METHOD(GetInnerUV, kStatic);
    MORVA_METHOD(GetOuterUV, kStatic);
    MORVA_METHOD(GetPadding, kStatic);
    MORVA_METHOD(GetMinSize, kStatic);
    MORVA_METHOD(Internal_GetMinSize, MethodAttr::Private | MethodAttr::Static);
}
}  // namespace Sprites

void RegisterSpriteApiClasses() {
    managed::ClassList<Sprite, Sprites::DataUtility>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
