#include "scripting-api/ui/UiLibrary.h"

#include "platform/managed/Binding.h"
#include "scripting-api/ui/controls/UiControls.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/core/GraphicRaycaster.h"
#include "scripting-api/ui/core/Image.h"
#include "scripting-api/ui/core/Masking.h"
#include "scripting-api/ui/core/Text.h"
#include "scripting-api/ui/core/VertexEffects.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/eventsystems/EventTrigger.h"
#include "scripting-api/ui/eventsystems/InputModules.h"
#include "scripting-api/ui/eventsystems/PhysicsRaycasters.h"
#include "scripting-api/ui/layout/LayoutGroups.h"
#include "scripting-api/ui/layout/LayoutRebuilder.h"
#include "scripting-api/ui/layout/SizeFitters.h"

namespace MorvaEngine::UI {

namespace {
namespace es = MorvaEngine::EventSystems;
// Bases before the classes that derive from them.
using UiEventSystemClasses =
    managed::ClassList<es::UIBehaviour, es::MoveDirection, es::AxisEventData, es::RaycastResult, es::PointerEventData,
                       es::IPointerEnterHandler, es::IPointerExitHandler, es::IPointerDownHandler,
                       es::IPointerUpHandler, es::IPointerClickHandler, es::IInitializePotentialDragHandler,
                       es::IBeginDragHandler, es::IDragHandler, es::IEndDragHandler, es::IDropHandler,
                       es::IScrollHandler, es::IUpdateSelectedHandler, es::ISelectHandler, es::IDeselectHandler,
                       es::IMoveHandler, es::ISubmitHandler, es::ICancelHandler, es::BaseRaycaster, es::EventSystem,
                       es::BaseInputModule, es::MouseButtonEventData, es::ButtonState, es::MouseState,
                       es::PointerInputModule, es::StandaloneInputModule, es::TouchInputModule, es::EventTriggerType,
                       es::TriggerEvent, es::EventTriggerEntry, es::EventTrigger>;
using UiCoreClasses =
    managed::ClassList<CanvasUpdate, ICanvasElement, CanvasUpdateRegistry, IVertexModifier, IMaterialModifier,
                       IGraphicEnabledDisabled, CoroutineTween::ColorTweenMode, CoroutineTween::ColorTweenCallback,
                       CoroutineTween::ColorTween, Graphic, GraphicRegistry, BaseVertexEffect, Shadow, Outline,
                       PositionAsUV1, GraphicRaycaster>;
using UiGraphicClasses = managed::ClassList<IMask, IMaskable, StencilMaterialEntry, StencilMaterial, MaskableGraphic,
                                            Mask, ImageType, FillMethod, OriginHorizontal, OriginVertical, Origin90,
                                            Origin180, Origin360, Image, RawImage, FontData, FontUpdateTracker, Text>;
using UiLayoutClasses =
    managed::ClassList<ILayoutElement, ILayoutController, ILayoutGroup, ILayoutSelfController, ILayoutIgnorer,
                       LayoutRebuilder, LayoutUtility, LayoutElement, LayoutGroup, HorizontalOrVerticalLayoutGroup,
                       HorizontalLayoutGroup, VerticalLayoutGroup, GridCorner, GridAxis, GridConstraint,
                       GridLayoutGroup, ContentFitMode, ContentSizeFitter, AspectMode, AspectRatioFitter,
                       CanvasScaleMode, ScreenMatchMode, PhysicalUnit, CanvasScaler>;
}  // namespace

void RegisterUiLibraryClasses() {
    managed::ClassLists<UiEventSystemClasses, UiCoreClasses, UiLayoutClasses, UiGraphicClasses>::Register(
        managed::GetEngineImage());
    EventSystems::RegisterPhysicsRaycasterClasses(managed::GetEngineImage());
    RegisterUiControlClasses(managed::GetEngineImage());
}

}  // namespace MorvaEngine::UI
