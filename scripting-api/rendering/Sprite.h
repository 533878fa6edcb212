#pragma once
// MorvaEngine.Sprite and MorvaEngine.Sprites.DataUtility: a sprite's rectangles, border and texture,
// and the uv rectangles, padding and minimum size the canvas UI reads for nine-slicing.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class Texture2D;

class Sprite : public Object {
    MORVA_CLASS("MorvaEngine", Sprite, Object)
  public:
    Rect get_rect();
    float get_pixelsPerUnit();
    // Null when the sprite has no texture.
    Texture2D* get_texture();
    // Both raise MorvaException for a packed sprite that is not rectangle-packed.
    Rect get_textureRect();
    Vector2 get_textureRectOffset();
    // Left, bottom, right, top.
    Vector4 get_border();

  private:
    static void Internal_GetTextureRectOffset(Sprite* sprite, Vector2* output);
};

namespace Sprites {

class DataUtility : public System::Object {
    MORVA_CLASS("MorvaEngine.Sprites", DataUtility, System::Object)
  public:
    // (0, 0, 1, 1) for a sprite without a texture.
    static Vector4 GetInnerUV(Sprite* sprite);
    static Vector4 GetOuterUV(Sprite* sprite);
    static Vector4 GetPadding(Sprite* sprite);
    // (border left + right, border bottom + top).
    static Vector2 GetMinSize(Sprite* sprite);

  private:
    static void Internal_GetMinSize(Sprite* sprite, Vector2* output);
};

}  // namespace Sprites

void RegisterSpriteApiClasses();

}  // namespace MorvaEngine
