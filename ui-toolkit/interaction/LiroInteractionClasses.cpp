/*
 * Collects the interaction types in one compile-time list and registers them with a managed image
 * through a single call. The headers above supply the types that the list names. The order of the
 * list is the order of registration, so a new entry's position matters as well as its presence.
 */
#include "ui-toolkit/interaction/LiroInteractionClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/interaction/ActiveAnimation.h"
#include "ui-toolkit/interaction/LanguageSelection.h"
#include "ui-toolkit/interaction/TypewriterEffect.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIButtonReactions.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIDragDrop.h"
#include "ui-toolkit/interaction/UIDragObject.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIKeyNavigation.h"
#include "ui-toolkit/interaction/UIPlayAnimation.h"
#include "ui-toolkit/interaction/UIPlaySound.h"
#include "ui-toolkit/interaction/UIPlayTween.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"
#include "ui-toolkit/interaction/UIWrapContent.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroInteractionClassesList = managed::ClassList<
    UIWidgetContainer, UIButtonColorState, UIButtonColor, UIButton, UIImageButton, UIProgressBarFillDirection,
    UIProgressBarOnDragFinished, UISliderDirection, UIScrollBarDirection, UIProgressBar, UISlider, UIScrollBar,
    UIScrollViewMovement, UIScrollViewDragEffect, UIScrollViewShowCondition, UIScrollViewOnDragNotification,
    UIScrollView, UIDragScrollView, LiroTransformComparison, UIGridArrangement, UIGridSorting, UIGridOnReposition,
    UIGrid, UITableDirection, UITableSorting, UITableOnReposition, UITable, UIWrapContentOnInitializeItem,
    UIWrapContent, UICenterOnChildOnCenterCallback, UICenterOnChild, UICenterOnClick, UIButtonOffset, UIButtonRotation,
    UIButtonScale, UIButtonActivate, UIButtonMessageTrigger, UIButtonMessage, UIEventTrigger, UIForwardEvents,
    UIDragDropItemRestriction, UIDragDropItem, UIDragDropContainer, UIDragDropRoot, UIDragObjectDragEffect,
    UIDragObject, UIDragResize, UIDraggableCamera, UIDragCamera, UIKeyNavigationConstraint, UIKeyNavigation,
    UIButtonKeys, UIKeyBindingAction, UIKeyBindingModifier, UIKeyBinding, UIInputInputType, UIInputValidation,
    UIInputKeyboardType, UIInputOnReturnKey, UIInputOnValidate, UIInput, UIInputOnGUI, UIToggleValidate, UIToggle,
    UIToggledComponents, UIToggledObjects, UISavedOption, UIPlaySoundTrigger, UIPlaySound, UISoundVolume,
    AnimationOrTween::Trigger, AnimationOrTween::EnableCondition, AnimationOrTween::DisableCondition, ActiveAnimation,
    UIPlayTween, UIPlayAnimation, TypewriterEffectFadeEntry, TypewriterEffect, UIPopupListPosition, UIPopupListOpenOn,
    UIPopupListLegacyEvent, UIPopupList, LanguageSelection>;
// Stops the build when the list and the header's count differ: an 84th entry with kClassCount
// still at 83 does not compile. Enumerations and nested types count too, not just components; the
// three AnimationOrTween enumerations and ActiveAnimation take four places between them.
static_assert(LiroInteractionClassesList::kCount == LiroInteractionClasses::kClassCount,
              "LiroInteractionClasses.h counts the folder's list");
}  // namespace

// The list type stays private to this file, so callers need only the small header and are spared
// the component headers. A type added to the list is registered here without further changes.
void LiroInteractionClasses::Register(managed::Image* image) { LiroInteractionClassesList::Register(image); }
