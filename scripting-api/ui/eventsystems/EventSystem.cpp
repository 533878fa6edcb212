#include "scripting-api/ui/eventsystems/EventSystem.h"

#include <cstdio>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/eventsystems/InputModules.h"

namespace MorvaEngine::EventSystems {
using MorvaEngine::UI::detail::Live;
using MorvaEngine::UI::detail::SameObject;

namespace {
managed::StaticRoot<EventSystem> s_CurrentEventSystem{managed::StaticImage::Engine};
managed::StaticRoot<managed::List<BaseRaycaster*>> s_Raycasters{managed::StaticImage::Engine};

std::string EventSystemText(System::Object* o) {
    if (o == nullptr) return "";
    System::String* s = o->ToString();
    return s ? s->ToUTF8() : "";
}
std::string FloatText(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
    return text;
}
std::string BoolText(bool b) { return b ? "True" : "False"; }
template <class V>
std::string ValueText(const V& v) {
    System::String* s = v.ToString();
    return s ? s->ToUTF8() : "";
}
}  // namespace

// --- UIBehaviour ---------------------------------------------------------------------------------

bool UIBehaviour::IsActive() {
    return get_enabled() && get_isActiveAndEnabled() && get_gameObject()->get_activeInHierarchy();
}

bool UIBehaviour::IsDestroyed() { return !Live(this); }

// --- event data ----------------------------------------------------------------------------------

BaseInputModule* BaseEventData::get_currentInputModule() { return m_EventSystem->get_currentInputModule(); }
MorvaEngine::GameObject* BaseEventData::get_selectedObject() { return m_EventSystem->get_currentSelectedGameObject(); }
void BaseEventData::set_selectedObject(MorvaEngine::GameObject* value) {
    m_EventSystem->SetSelectedGameObject(value, this);
}

void PointerEventData::set_pointerPress(MorvaEngine::GameObject* value) {
    if (SameObject(m_PointerPress, value)) return;
    lastPress = m_PointerPress;
    m_PointerPress = value;
}

MorvaEngine::Camera* PointerEventData::get_enterEventCamera() {
    return Live(pointerCurrentRaycast.module) ? pointerCurrentRaycast.module->get_eventCamera() : nullptr;
}
MorvaEngine::Camera* PointerEventData::get_pressEventCamera() {
    return Live(pointerPressRaycast.module) ? pointerPressRaycast.module->get_eventCamera() : nullptr;
}

System::String* PointerEventData::ToString() {
    std::string s;
    s += "<b>Position</b>: " + ValueText(position) + "\n";
    s += "<b>delta</b>: " + ValueText(delta) + "\n";
    s += "<b>eligibleForClick</b>: " + BoolText(eligibleForClick) + "\n";
    s += "<b>pointerEnter</b>: " + EventSystemText(pointerEnter) + "\n";
    s += "<b>pointerPress</b>: " + EventSystemText(m_PointerPress) + "\n";
    s += "<b>lastPointerPress</b>: " + EventSystemText(lastPress) + "\n";
    s += "<b>pointerDrag</b>: " + EventSystemText(pointerDrag) + "\n";
    s += "<b>Use Drag Threshold</b>: " + BoolText(useDragThreshold) + "\n";
    return System::String::New(s);
}

bool RaycastResult::get_isValid() const { return Live(module) && Live(m_GameObject); }

void RaycastResult::Clear() {
    m_GameObject = nullptr;
    module = nullptr;
    distance = 0.0f;
    index = 0.0f;
    depth = 0;
    sortingLayer = 0;
    sortingOrder = 0;
    worldPosition = Vector3{0, 0, 0};
    worldNormal = Vector3{0, 1, 0};
}

System::String* RaycastResult::ToString() {
    if (!get_isValid()) return System::String::New("");
    std::string s = "Name: " + EventSystemText(m_GameObject);
    // The camera of the module's game object names the module.
    s += "\nmodule: " + EventSystemText(module->get_camera());
    s += "\ndistance: " + FloatText(distance);
    s += "\nindex: " + FloatText(index);
    s += "\ndepth: " + std::to_string(depth);
    s += "\nworldNormal: " + ValueText(worldNormal);
    s += "\nworldPosition: " + ValueText(worldPosition);
    s += "\nmodule.sortOrderPriority: " + std::to_string(module->get_sortOrderPriority());
    s += "\nmodule.renderOrderPriority: " + std::to_string(module->get_renderOrderPriority());
    s += "\nsortingLayer: " + std::to_string(sortingLayer);
    s += "\nsortingOrder: " + std::to_string(sortingOrder);
    return System::String::New(s);
}

// --- the per-event functions ---------------------------------------------------------------------

#define MORVA_UI_EVENT_FUNCTION(Interface, getter, Operation, Convert)                                         \
    namespace {                                                                                                \
    managed::StaticRoot<ExecuteEvents::EventFunction<Interface>> s_Fn_##getter{managed::StaticImage::Engine};  \
    }                                                                                                          \
    ExecuteEvents::EventFunction<Interface>* ExecuteEvents::get_##getter() {                                   \
        if (s_Fn_##getter.Get() == nullptr) {                                                                  \
            s_Fn_##getter = managed::NewDelegate<EventFunction<Interface>>(                                    \
                [](Interface* handler, BaseEventData* eventData) { handler->Operation(Convert(eventData)); }); \
        }                                                                                                      \
        return s_Fn_##getter.Get();                                                                            \
    }
#define MORVA_UI_AS_POINTER(d) ExecuteEvents::ValidateEventData<PointerEventData>(d)
#define MORVA_UI_AS_AXIS(d) ExecuteEvents::ValidateEventData<AxisEventData>(d)
#define MORVA_UI_AS_BASE(d) (d)
MORVA_UI_EVENT_FUNCTION(IPointerEnterHandler, pointerEnterHandler, OnPointerEnter, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IPointerExitHandler, pointerExitHandler, OnPointerExit, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IPointerDownHandler, pointerDownHandler, OnPointerDown, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IPointerUpHandler, pointerUpHandler, OnPointerUp, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IPointerClickHandler, pointerClickHandler, OnPointerClick, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IInitializePotentialDragHandler, initializePotentialDrag, OnInitializePotentialDrag,
                        MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IBeginDragHandler, beginDragHandler, OnBeginDrag, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IDragHandler, dragHandler, OnDrag, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IEndDragHandler, endDragHandler, OnEndDrag, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IDropHandler, dropHandler, OnDrop, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IScrollHandler, scrollHandler, OnScroll, MORVA_UI_AS_POINTER)
MORVA_UI_EVENT_FUNCTION(IUpdateSelectedHandler, updateSelectedHandler, OnUpdateSelected, MORVA_UI_AS_BASE)
MORVA_UI_EVENT_FUNCTION(ISelectHandler, selectHandler, OnSelect, MORVA_UI_AS_BASE)
MORVA_UI_EVENT_FUNCTION(IDeselectHandler, deselectHandler, OnDeselect, MORVA_UI_AS_BASE)
MORVA_UI_EVENT_FUNCTION(IMoveHandler, moveHandler, OnMove, MORVA_UI_AS_AXIS)
MORVA_UI_EVENT_FUNCTION(ISubmitHandler, submitHandler, OnSubmit, MORVA_UI_AS_BASE)
MORVA_UI_EVENT_FUNCTION(ICancelHandler, cancelHandler, OnCancel, MORVA_UI_AS_BASE)
#undef MORVA_UI_EVENT_FUNCTION
#undef MORVA_UI_AS_POINTER
#undef MORVA_UI_AS_AXIS
#undef MORVA_UI_AS_BASE

// --- raycasters ----------------------------------------------------------------------------------

managed::List<BaseRaycaster*>* RaycasterManager::GetRaycasters() {
    if (s_Raycasters.Get() == nullptr) s_Raycasters = managed::New<managed::List<BaseRaycaster*>>();
    return s_Raycasters.Get();
}
void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster) {
    managed::List<BaseRaycaster*>* list = GetRaycasters();
    if (list->Contains(baseRaycaster)) return;
    list->Add(baseRaycaster);
}
void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster) {
    managed::List<BaseRaycaster*>* list = GetRaycasters();
    if (!list->Contains(baseRaycaster)) return;
    list->Remove(baseRaycaster);
}

void BaseRaycaster::OnEnable() { RaycasterManager::AddRaycaster(this); }
void BaseRaycaster::OnDisable() { RaycasterManager::RemoveRaycasters(this); }

// --- EventSystem ---------------------------------------------------------------------------------

EventSystem* EventSystem::get_current() { return s_CurrentEventSystem.Get(); }
void EventSystem::set_current(EventSystem* value) { s_CurrentEventSystem = value; }

managed::List<BaseInputModule*>* EventSystem::SystemInputModules() {
    if (m_SystemInputModules == nullptr) m_SystemInputModules = managed::New<managed::List<BaseInputModule*>>();
    return m_SystemInputModules;
}

void EventSystem::UpdateModules() {
    get_gameObject()->GetComponents<BaseInputModule>(SystemInputModules());
    for (int32_t i = m_SystemInputModules->Count() - 1; i >= 0; --i) {
        BaseInputModule* module = (*m_SystemInputModules)[i];
        if (!Live(module) || !module->IsActive()) m_SystemInputModules->RemoveAt(i);
    }
}

BaseEventData* EventSystem::get_baseEventDataCache() {
    if (m_DummyData == nullptr) m_DummyData = managed::New<BaseEventData>(this);
    return m_DummyData;
}

void EventSystem::SetSelectedGameObject(MorvaEngine::GameObject* selected, BaseEventData* pointer) {
    if (m_SelectionGuard) {
        std::string text = "Attempting to select " + EventSystemText(selected) + "while already selecting an object.";
        Debug::LogError(System::String::New(text));
        return;
    }
    m_SelectionGuard = true;
    if (!SameObject(selected, m_CurrentSelected)) {
        ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_deselectHandler());
        m_CurrentSelected = selected;
        ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected, pointer, ExecuteEvents::get_selectHandler());
    }
    m_SelectionGuard = false;
}

int32_t EventSystem::RaycastComparer(RaycastResult lhs, RaycastResult rhs) {
    if (!SameObject(lhs.module, rhs.module)) {
        MorvaEngine::Camera* lhsCamera = Live(lhs.module) ? lhs.module->get_eventCamera() : nullptr;
        MorvaEngine::Camera* rhsCamera = Live(rhs.module) ? rhs.module->get_eventCamera() : nullptr;
        // Hits seen through the camera drawn later come first.
        if (Live(lhsCamera) && Live(rhsCamera)) {
            const float lhsDepth = lhsCamera->get_depth();
            const float rhsDepth = rhsCamera->get_depth();
            if (lhsDepth != rhsDepth) return lhsDepth < rhsDepth ? 1 : -1;
        }
        int32_t lhsSort = lhs.module->get_sortOrderPriority();
        int32_t rhsSort = rhs.module->get_sortOrderPriority();
        if (lhsSort != rhsSort) return rhsSort < lhsSort ? -1 : 1;
        int32_t lhsRender = lhs.module->get_renderOrderPriority();
        int32_t rhsRender = rhs.module->get_renderOrderPriority();
        if (lhsRender != rhsRender) return rhsRender < lhsRender ? -1 : 1;
    }
    if (lhs.sortingLayer != rhs.sortingLayer) return rhs.sortingLayer < lhs.sortingLayer ? -1 : 1;
    if (lhs.sortingOrder != rhs.sortingOrder) return rhs.sortingOrder < lhs.sortingOrder ? -1 : 1;
    if (lhs.depth != rhs.depth) return rhs.depth < lhs.depth ? -1 : 1;
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance ? -1 : (lhs.distance > rhs.distance ? 1 : 0);
    return lhs.index < rhs.index ? -1 : (lhs.index > rhs.index ? 1 : 0);
}

void EventSystem::RaycastAll(PointerEventData* eventData, managed::List<RaycastResult>* raycastResults) {
    raycastResults->Clear();
    managed::List<BaseRaycaster*>* modules = RaycasterManager::GetRaycasters();
    for (int32_t i = 0; i < modules->Count(); ++i) {
        BaseRaycaster* module = (*modules)[i];
        if (!Live(module)) continue;
        if (module->IsActive()) module->Raycast(eventData, raycastResults);
    }
    raycastResults->Sort(&EventSystem::RaycastComparer);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) {
    if (!Live(m_CurrentInputModule)) return false;
    return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
}

void EventSystem::OnEnable() {
    UIBehaviour::OnEnable();
    if (s_CurrentEventSystem.Get() == nullptr) s_CurrentEventSystem = this;
}

void EventSystem::OnDisable() {
    if (Live(m_CurrentInputModule)) {
        m_CurrentInputModule->DeactivateModule();
        m_CurrentInputModule = nullptr;
    }
    if (s_CurrentEventSystem.Get() == this) s_CurrentEventSystem = nullptr;
    UIBehaviour::OnDisable();
}

void EventSystem::ChangeEventModule(BaseInputModule* module) {
    if (SameObject(m_CurrentInputModule, module)) return;
    if (Live(m_CurrentInputModule)) m_CurrentInputModule->DeactivateModule();
    if (Live(module)) module->ActivateModule();
    m_CurrentInputModule = module;
}

void EventSystem::Update() {
    if (s_CurrentEventSystem.Get() != this) return;
    SystemInputModules();
    for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
        BaseInputModule* module = (*m_SystemInputModules)[i];
        if (Live(module)) module->UpdateModule();
    }
    bool changedModule = false;
    for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
        BaseInputModule* module = (*m_SystemInputModules)[i];
        if (module->IsModuleSupported() && module->ShouldActivateModule()) {
            if (!SameObject(m_CurrentInputModule, module)) {
                ChangeEventModule(module);
                changedModule = true;
            }
            break;
        }
    }
    if (!Live(m_CurrentInputModule)) {
        for (int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
            BaseInputModule* module = (*m_SystemInputModules)[i];
            if (module->IsModuleSupported()) {
                ChangeEventModule(module);
                return;
            }
        }
    }
    if (!changedModule && Live(m_CurrentInputModule)) m_CurrentInputModule->Process();
}

System::String* EventSystem::ToString() {
    std::string s = "<b>Selected:</b>" + EventSystemText(m_CurrentSelected) + "\n\n\n";
    s += Live(m_CurrentInputModule) ? EventSystemText(m_CurrentInputModule) : std::string("No module");
    return System::String::New(s);
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(UIBehaviour) {
    using namespace managed;
    constexpr uint32_t kHook = MethodAttr::Private | MethodAttr::Virtual;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_METHOD(Awake, kHook);
    MORVA_METHOD(OnEnable, kHook);
    MORVA_METHOD(Start, kHook);
    MORVA_METHOD(OnDisable, kHook);
    MORVA_METHOD(OnDestroy, kHook);
    MORVA_METHOD(IsActive, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(OnRectTransformDimensionsChange, kHook);
    MORVA_METHOD(OnBeforeTransformParentChanged, kHook);
    MORVA_METHOD(OnTransformParentChanged, kHook);
    MORVA_METHOD(OnDidApplyAnimationProperties, kHook);
    MORVA_METHOD(OnCanvasGroupChanged, kHook);
    MORVA_METHOD(OnCanvasHierarchyChanged, kHook);
    MORVA_METHOD(IsDestroyed);
}

MORVA_BIND(AxisEventData) {
    MORVA_PROPERTY(moveVector);
    MORVA_PROPERTY(moveDir);
}

MORVA_BIND(RaycastResult) {
    using namespace managed;
    b.HoldsReferences();
    MORVA_FIELD(m_GameObject, FieldAttr::Private);
    MORVA_FIELD(module);
    MORVA_FIELD(distance);
    MORVA_FIELD(index);
    MORVA_FIELD(depth);
    MORVA_FIELD(sortingLayer);
    MORVA_FIELD(sortingOrder);
    MORVA_FIELD(worldPosition);
    MORVA_FIELD(worldNormal);
    MORVA_PROPERTY(gameObject);
    MORVA_GETTER(isValid);
    MORVA_METHOD(Clear);
    MORVA_METHOD(ToString);
}

MORVA_BIND(PointerEventData) {
    using namespace managed;
    MORVA_FIELD(m_PointerPress, FieldAttr::Private);
    MORVA_FIELD(pointerEnter);
    MORVA_FIELD(lastPress);
    MORVA_FIELD(rawPointerPress);
    MORVA_FIELD(pointerDrag);
    MORVA_FIELD(pointerCurrentRaycast);
    MORVA_FIELD(pointerPressRaycast);
    MORVA_FIELD(eligibleForClick);
    MORVA_FIELD(pointerId);
    MORVA_FIELD(position);
    MORVA_FIELD(delta);
    MORVA_FIELD(pressPosition);
    MORVA_FIELD(worldPosition);
    MORVA_FIELD(worldNormal);
    MORVA_FIELD(clickTime);
    MORVA_FIELD(clickCount);
    MORVA_FIELD(scrollDelta);
    MORVA_FIELD(useDragThreshold);
    MORVA_FIELD(dragging);
    MORVA_GETTER(enterEventCamera);
    MORVA_GETTER(pressEventCamera);
    MORVA_METHOD(IsPointerMoving);
    MORVA_METHOD(IsScrolling);
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
}

#define MORVA_UI_BIND_HANDLER(Interface, Operation) \
    MORVA_BIND(Interface) { MORVA_METHOD(Operation); }
MORVA_UI_BIND_HANDLER(IPointerEnterHandler, OnPointerEnter)
MORVA_UI_BIND_HANDLER(IPointerExitHandler, OnPointerExit)
MORVA_UI_BIND_HANDLER(IPointerDownHandler, OnPointerDown)
MORVA_UI_BIND_HANDLER(IPointerUpHandler, OnPointerUp)
MORVA_UI_BIND_HANDLER(IPointerClickHandler, OnPointerClick)
MORVA_UI_BIND_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
MORVA_UI_BIND_HANDLER(IBeginDragHandler, OnBeginDrag)
MORVA_UI_BIND_HANDLER(IDragHandler, OnDrag)
MORVA_UI_BIND_HANDLER(IEndDragHandler, OnEndDrag)
MORVA_UI_BIND_HANDLER(IDropHandler, OnDrop)
MORVA_UI_BIND_HANDLER(IScrollHandler, OnScroll)
MORVA_UI_BIND_HANDLER(IUpdateSelectedHandler, OnUpdateSelected)
MORVA_UI_BIND_HANDLER(ISelectHandler, OnSelect)
MORVA_UI_BIND_HANDLER(IDeselectHandler, OnDeselect)
MORVA_UI_BIND_HANDLER(IMoveHandler, OnMove)
MORVA_UI_BIND_HANDLER(ISubmitHandler, OnSubmit)
MORVA_UI_BIND_HANDLER(ICancelHandler, OnCancel)
#undef MORVA_UI_BIND_HANDLER

MORVA_BIND(BaseRaycaster) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_METHOD(Raycast, MethodAttr::Public | MethodAttr::Virtual | MethodAttr::Abstract);
    MORVA_GETTER(eventCamera, MethodAttr::Public | MethodAttr::Virtual | MethodAttr::Abstract);
    MORVA_GETTER(priority, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(sortOrderPriority, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_GETTER(renderOrderPriority, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(EventSystem) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("Event/Event System");
    MORVA_FIELD(m_SystemInputModules, FieldAttr::Private);
    MORVA_FIELD(m_CurrentInputModule, FieldAttr::Private);
    MORVA_FIELD(m_FirstSelected, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("m_Selected");
    MORVA_FIELD(m_sendNavigationEvents, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_DragThreshold, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CurrentSelected, FieldAttr::Private);
    MORVA_FIELD(m_SelectionGuard, FieldAttr::Private);
    MORVA_FIELD(m_DummyData, FieldAttr::Private);
    MORVA_PROPERTY(current);
    MORVA_PROPERTY(sendNavigationEvents);
    MORVA_PROPERTY(pixelDragThreshold);
    MORVA_GETTER(currentInputModule);
    MORVA_PROPERTY(firstSelectedGameObject);
    MORVA_GETTER(currentSelectedGameObject);
    MORVA_GETTER(lastSelectedGameObject);
    MORVA_GETTER(alreadySelecting);
    MORVA_METHOD(UpdateModules);
    MORVA_OVERLOAD(SetSelectedGameObject, (void(MorvaEngine::GameObject*, BaseEventData*)));
    MORVA_OVERLOAD(SetSelectedGameObject, (void(MorvaEngine::GameObject*)));
    MORVA_METHOD(RaycastAll);
    MORVA_OVERLOAD(IsPointerOverGameObject, (bool()));
    MORVA_OVERLOAD(IsPointerOverGameObject, (bool(int32_t)));
    MORVA_METHOD(Update, MethodAttr::Private | MethodAttr::Virtual);
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
}

}  // namespace MorvaEngine::EventSystems
