/*
 * Registers the UI control classes, with their enums and event types, through a single ordered
 * class list that RegisterUiControlClasses hands the image to.
 */
#include "scripting-api/ui/controls/UiControls.h"

#include "platform/managed/Binding.h"
#include "scripting-api/ui/controls/Button.h"
#include "scripting-api/ui/controls/InputField.h"
#include "scripting-api/ui/controls/ScrollRect.h"
#include "scripting-api/ui/controls/Scrollbar.h"
#include "scripting-api/ui/controls/Selectable.h"
#include "scripting-api/ui/controls/Slider.h"
#include "scripting-api/ui/controls/Toggle.h"

namespace MorvaEngine::UI {

namespace {
// Bases before the classes that derive from them.
using UiControlClasses =
    managed::ClassList<ColorBlock, SpriteState, AnimationTriggers, NavigationMode, Navigation, SelectableTransition,
                       SelectionState, Selectable, ButtonClickedEvent, Button, ToggleTransition, ToggleEvent, Toggle,
                       ToggleGroup, ScrollbarDirection, ScrollbarAxis, ScrollEvent, Scrollbar, SliderDirection,
                       SliderAxis, SliderEvent, Slider, ScrollRectMovementType, ScrollRectEvent, ScrollRect,
                       InputFieldContentType, InputFieldInputType, InputFieldCharacterValidation, InputFieldLineType,
                       InputFieldEditState, InputFieldSubmitEvent, InputFieldOnChangeEvent, InputFieldOnValidateInput,
                       InputField>;
}  // namespace

// A control class that is not in the list is not registered by this call. A new entry goes after
// its base: Toggle, for example, stands after Selectable, and its ToggleTransition and ToggleEvent
// types stand just ahead of it.
void RegisterUiControlClasses(managed::Image* image) { UiControlClasses::Register(image); }

}  // namespace MorvaEngine::UI
