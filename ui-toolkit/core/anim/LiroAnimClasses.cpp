/*
 * Adds the animation classes, together with the enums and callback types they use, to a managed
 * image from one ordered list. The list's length is checked at compile time against the count in
 * the header, and Register passes the image on to the list.
 */
#include "ui-toolkit/core/anim/LiroAnimClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/PropertyBinding.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenColor.h"
#include "ui-toolkit/core/anim/TweenFOV.h"
#include "ui-toolkit/core/anim/TweenHeight.h"
#include "ui-toolkit/core/anim/TweenOrthoSize.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenRotation.h"
#include "ui-toolkit/core/anim/TweenScale.h"
#include "ui-toolkit/core/anim/TweenTransform.h"
#include "ui-toolkit/core/anim/TweenVolume.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroAnimClassesList =
    managed::ClassList<SpringPositionOnFinished, SpringPanelOnFinished, SpringPosition, SpringPanel, AnimatedAlpha,
                       AnimatedColor, AnimatedWidget, EventDelegateCallback, EventDelegateParameter, EventDelegate,
                       PropertyReference, PropertyBindingDirection, PropertyBindingUpdateCondition, PropertyBinding,
                       AnimationOrTween::Direction, UITweenerMethod, UITweenerStyle, UITweener, TweenAlpha, TweenColor,
                       TweenFOV, TweenHeight, TweenOrthoSize, TweenPosition, TweenRotation, TweenScale, TweenTransform,
                       TweenVolume, TweenWidth>;
// Adding or removing a class in the list without changing kClassCount stops the build here.
static_assert(LiroAnimClassesList::kCount == LiroAnimClasses::kClassCount,
              "LiroAnimClasses.h counts the folder's list");
}  // namespace

// Keeps no record of earlier calls; the flag that makes registration happen once is in
// RegisterToolkitClasses.
void LiroAnimClasses::Register(managed::Image* image) { LiroAnimClassesList::Register(image); }
