#pragma once
// UISpriteData: one named image of an atlas: its rectangle in the atlas texture (pixels, y counted down
// from the top row), the border that sliced drawing keeps unscaled, and the padding that belongs to
// the sprite's size without being stored in the texture. UIAtlasSprite is the older record that an
// atlas upgrades into these.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Shapes.h"

class UISpriteData : public System::Object {
    MORVA_CLASS("", UISpriteData, System::Object)
  public:
    bool get_hasBorder() const { return (borderLeft | borderRight | borderTop | borderBottom) != 0; }
    bool get_hasPadding() const { return (paddingLeft | paddingRight | paddingTop | paddingBottom) != 0; }
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetPadding(int32_t left, int32_t bottom, int32_t right, int32_t top);
    void SetBorder(int32_t left, int32_t bottom, int32_t right, int32_t top);
    // Name, rectangle, border and padding.
    void CopyFrom(UISpriteData* sd);
    void CopyBorderFrom(UISpriteData* sd);

    System::String* name = MORVA_LITERAL("Sprite");
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t borderLeft = 0;
    int32_t borderRight = 0;
    int32_t borderTop = 0;
    int32_t borderBottom = 0;
    int32_t paddingLeft = 0;
    int32_t paddingRight = 0;
    int32_t paddingTop = 0;
    int32_t paddingBottom = 0;
};

// UIAtlas/Sprite: the legacy record. Rectangles in pixels or texture coordinates as the atlas says, y
// counted down (yMin is the top edge); paddings are fractions of the outer rectangle.
class UIAtlasSprite : public System::Object {
    MORVA_CLASS_NAMED("", UIAtlasSprite, "UIAtlas/Sprite", System::Object)
  public:
    bool get_hasPadding() const {
        return paddingLeft != 0.0f || paddingRight != 0.0f || paddingTop != 0.0f || paddingBottom != 0.0f;
    }

    System::String* name = MORVA_LITERAL("Morva Bug");
    MorvaEngine::Rect outer{0.0f, 0.0f, 1.0f, 1.0f};
    MorvaEngine::Rect inner{0.0f, 0.0f, 1.0f, 1.0f};
    bool rotated = false;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
};
