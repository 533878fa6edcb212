#pragma once
// The enumerations nested in the image widgets and the atlas, apart from those classes so headers that
// only name a mode need not include the widgets.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

// UIBasicSprite/Type: how the image fills the widget's rectangle.
enum class UIBasicSpriteType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3, Advanced = 4 };
MORVA_ENUM_NAMED("", UIBasicSpriteType, "UIBasicSprite/Type", Simple, Sliced, Tiled, Filled, Advanced)

// UIBasicSprite/FillDirection: the direction of the Filled mode.
enum class UIBasicSpriteFillDirection : int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};
MORVA_ENUM_NAMED("", UIBasicSpriteFillDirection, "UIBasicSprite/FillDirection", Horizontal, Vertical, Radial90,
                 Radial180, Radial360)

// UIBasicSprite/AdvancedType: one region's mode in the Advanced mode.
enum class UIBasicSpriteAdvancedType : int32_t { Invisible = 0, Sliced = 1, Tiled = 2 };
MORVA_ENUM_NAMED("", UIBasicSpriteAdvancedType, "UIBasicSprite/AdvancedType", Invisible, Sliced, Tiled)

// UIBasicSprite/Flip: mirroring of the texture coordinates.
enum class UIBasicSpriteFlip : int32_t { Nothing = 0, Horizontally = 1, Vertically = 2, Both = 3 };
MORVA_ENUM_NAMED("", UIBasicSpriteFlip, "UIBasicSprite/Flip", Nothing, Horizontally, Vertically, Both)

// UIAtlas/Coordinates: the unit of the legacy sprites' rectangles.
enum class UIAtlasCoordinates : int32_t { Pixels = 0, TexCoords = 1 };
MORVA_ENUM_NAMED("", UIAtlasCoordinates, "UIAtlas/Coordinates", Pixels, TexCoords)
