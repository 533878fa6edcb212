/*
 * Registers the widget family's classes with a managed image from one compile-time list, which
 * fixes both their order and their number. Register walks the list, and the header's count is
 * compared with it while compiling.
 */
#include "ui-toolkit/core/widgets/LiroWidgetClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/widgets/SpriteEnums.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UIBasicSprite.h"
#include "ui-toolkit/core/widgets/UIGeometry.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIRect.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroWidgetClassesList =
    managed::ClassList<UIRectAnchorUpdate, UIWidgetPivot, UIWidgetAspectRatioSource, UIRectAnchorPoint, UIRect,
                       UIWidgetOnDimensionsChanged, UIWidgetOnPostFillCallback, UIWidgetHitCheck, UIGeometry, UIWidget,
                       UISnapshotPoint, UIBasicSpriteType, UIBasicSpriteFillDirection, UIBasicSpriteAdvancedType,
                       UIBasicSpriteFlip, UIAtlasCoordinates, UISpriteData, UIAtlasSprite, UIAtlas, UIBasicSprite,
                       UISprite, UISpriteAnimation, UITexture, UI2DSprite, UI2DSpriteAnimation, UILabelEffect,
                       UILabelOverflow, UILabelCrispness, UILabel>;
// The list has 29 entries, so adding a thirtieth without raising kClassCount stops the build here.
static_assert(LiroWidgetClassesList::kCount == LiroWidgetClasses::kClassCount,
              "LiroWidgetClasses.h counts the folder's list");
}  // namespace

// Callers need just the small header: the widget headers and the list type stay inside this
// source.
void LiroWidgetClasses::Register(managed::Image* image) { LiroWidgetClassesList::Register(image); }
