#pragma once
// The enumerations nested in the rect, widget and draw-call classes, apart from those classes so the
// math and utility headers name them without including the components.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

// UIRect/AnchorUpdate: when the anchors are applied again.
enum class UIRectAnchorUpdate : int32_t { OnEnable = 0, OnUpdate = 1, OnStart = 2 };
MORVA_ENUM_NAMED("", UIRectAnchorUpdate, "UIRect/AnchorUpdate", OnEnable, OnUpdate, OnStart)

// UIWidget/Pivot: the point of the rectangle at the transform's origin.
enum class UIWidgetPivot : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};
MORVA_ENUM_NAMED("", UIWidgetPivot, "UIWidget/Pivot", TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom,
                 BottomRight)

// UIWidget/AspectRatioSource: which dimension drives the other.
enum class UIWidgetAspectRatioSource : int32_t { Free = 0, BasedOnWidth = 1, BasedOnHeight = 2 };
MORVA_ENUM_NAMED("", UIWidgetAspectRatioSource, "UIWidget/AspectRatioSource", Free, BasedOnWidth, BasedOnHeight)

// UIDrawCall/Clipping: a panel's clipping mode (2 is unused).
enum class UIDrawCallClipping : int32_t { None = 0, TextureMask = 1, SoftClip = 3, ConstrainButDontClip = 4 };
MORVA_ENUM_NAMED("", UIDrawCallClipping, "UIDrawCall/Clipping", None, TextureMask, SoftClip, ConstrainButDontClip)
