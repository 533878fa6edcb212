/*
 * Declares what the parts of UI input pass to one another. An input module fills a
 * PointerEventData or AxisEventData, has EventSystem::RaycastAll collect the hits under the
 * pointer, and lets ExecuteEvents hand the data to a component through one of the single-method
 * handler interfaces. The data objects are reused from frame to frame and carry hover, press and
 * drag state, so a handler receives the live object and not a snapshot. EventSystem holds the
 * selection that navigation events go to.
 */
#pragma once
// MorvaEngine.EventSystems: the component base of the canvas UI (UIBehaviour), the event data
// handed to handlers, the handler interfaces, raycast results and raycasters, and the EventSystem
// component that ticks its input modules, keeps the selection and raycasts pointers.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/ui/EventSystemHandler.h"
#include "scripting-api/ui/ExecuteEvents.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace MorvaEngine::EventSystems {

class BaseRaycaster;
class BaseInputModule;
class PointerEventData;
class AxisEventData;

// The base of every canvas UI component: lifecycle and notification hooks the engine sends by name.
class UIBehaviour : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("MorvaEngine.EventSystems", UIBehaviour, MorvaEngine::MonoBehaviour)
  public:
    // The empty bodies let an override call its base without a check, as BaseInputModule::OnEnable
    // and OnDisable do.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Own enabled flag, then isActiveAndEnabled, then active in the hierarchy.
    virtual bool IsActive();
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}
    // The native object was destroyed.
    bool IsDestroyed();
};

// None is 4, not 0, so a zero-filled value reads as Left; AxisEventData therefore starts its
// direction at None explicitly.
enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
MORVA_ENUM("MorvaEngine.EventSystems", MoveDirection, Left, Up, Right, Down, None)

class AxisEventData : public BaseEventData {
    MORVA_CLASS("MorvaEngine.EventSystems", AxisEventData, BaseEventData)
  public:
    AxisEventData() = default;
    explicit AxisEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}
    Vector2 get_moveVector() const { return moveVector; }
    void set_moveVector(Vector2 value) { moveVector = value; }
    MoveDirection get_moveDir() const { return moveDir; }
    void set_moveDir(MoveDirection value) { moveDir = value; }

    // GetAxisEventData writes both fields together and derives moveDir from the vector. With a
    // dead zone of 0.6, the vector (0.3, 0) is stored as it is while moveDir becomes None.
    Vector2 moveVector{0, 0};
    MoveDirection moveDir = MoveDirection::None;
};

// One hit of a raycaster; ordered by EventSystem's comparer.
struct RaycastResult {
    MORVA_VALUE_TYPE("MorvaEngine.EventSystems", RaycastResult)
  public:
    // Null marks an entry without a hit: FindFirstRaycast skips such entries, and returns a zeroed
    // result if nothing else is left.
    MorvaEngine::GameObject* m_GameObject;
    BaseRaycaster* module;
    float distance;
    float index;
    int32_t depth;
    int32_t sortingLayer;
    int32_t sortingOrder;
    Vector3 worldPosition;
    Vector3 worldNormal;

    MorvaEngine::GameObject* get_gameObject() const { return m_GameObject; }
    void set_gameObject(MorvaEngine::GameObject* value) { m_GameObject = value; }
    bool get_isValid() const;
    void Clear();
    System::String* ToString();
};

// State of one pointer, either a finger or one mouse button. PointerInputModule keeps it in a
// table and updates it in place, since clicks and drags are recognised by comparing this frame
// with what earlier frames left here.
class PointerEventData : public BaseEventData {
    MORVA_CLASS("MorvaEngine.EventSystems", PointerEventData, BaseEventData)
  public:
    enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };
    // Describes a change within one frame, not whether the button is down: a button that is simply
    // held reports NotChanged.
    enum class FramePressState : int32_t { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

    PointerEventData() = default;
    explicit PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

    MorvaEngine::GameObject* get_pointerPress() const { return m_PointerPress; }
    // A changed press moves the old one into lastPress; the same object changes nothing.
    void set_pointerPress(MorvaEngine::GameObject* value);
    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.0f; }
    MorvaEngine::Camera* get_enterEventCamera();
    MorvaEngine::Camera* get_pressEventCamera();
    System::String* ToString() override;

    // The object that took the pointer-down or, if none did, the click handler at or above the
    // hit. Null again after the release.
    MorvaEngine::GameObject* m_PointerPress = nullptr;
    // The ancestors of this object count as entered too, so change it through
    // HandlePointerExitAndEnter, which sends the matching events.
    MorvaEngine::GameObject* pointerEnter = nullptr;
    MorvaEngine::GameObject* lastPress = nullptr;
    // What the raycast hit at press time, even if that object handles nothing; m_PointerPress may
    // be one of its ancestors.
    MorvaEngine::GameObject* rawPointerPress = nullptr;
    // Only a candidate found at press time; the drag has begun once dragging is true.
    MorvaEngine::GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast{};
    RaycastResult pointerPressRaycast{};
    // Set by a press, cleared by the release or when a drag takes over from a different pressed
    // object, so that such a drag does not end in a click.
    bool eligibleForClick = false;
    // Key of this object in the pointer table. RemovePointerData looks the entry up by it, so it
    // must not change while the object is stored.
    int32_t pointerId = -1;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    // Unscaled time of the last press, not of the release.
    float clickTime = 0.0f;
    int32_t clickCount = 0;
    Vector2 scrollDelta{0, 0};
    // Each press sets this back to true before OnInitializePotentialDrag is sent, so a component
    // that wants drags to begin at once can clear it in that handler.
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;
};

// The handler interfaces: one operation each, dispatched by ExecuteEvents.
#define MORVA_UI_HANDLER(Interface, Operation, Data)           \
    class Interface : public IEventSystemHandler {             \
        MORVA_INTERFACE("MorvaEngine.EventSystems", Interface) \
      public:                                                  \
        virtual void Operation(Data* eventData) = 0;           \
                                                               \
      protected:                                               \
        ~Interface() = default;                                \
    };
// A component opts in to an event by deriving from its interface, since targets are searched for
// by interface type. The protected destructor keeps anyone from deleting a component through such
// a pointer.
MORVA_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
MORVA_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
MORVA_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
MORVA_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
MORVA_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
MORVA_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
MORVA_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
MORVA_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
MORVA_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
MORVA_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
MORVA_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
MORVA_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
MORVA_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
MORVA_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
MORVA_UI_HANDLER(IMoveHandler, OnMove, AxisEventData)
MORVA_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
MORVA_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)
#undef MORVA_UI_HANDLER

class BaseRaycaster : public UIBehaviour {
    MORVA_CLASS("MorvaEngine.EventSystems", BaseRaycaster, UIBehaviour)
  public:
    virtual void Raycast(PointerEventData* eventData, managed::List<RaycastResult>* resultAppendList) = 0;
    virtual MorvaEngine::Camera* get_eventCamera() = 0;
    virtual int32_t get_priority() { return 0; }
    // The smallest int32_t, so the default can never compare above an override's value, whereas
    // the 0 of get_priority can.
    virtual int32_t get_sortOrderPriority() { return INT32_MIN; }
    virtual int32_t get_renderOrderPriority() { return INT32_MIN; }
    void OnEnable() override;
    void OnDisable() override;
};

class RaycasterManager {
  public:
    static void AddRaycaster(BaseRaycaster* baseRaycaster);
    static void RemoveRaycasters(BaseRaycaster* baseRaycaster);
    static managed::List<BaseRaycaster*>* GetRaycasters();
};

// Input modules find this component on their own GameObject and call UpdateModules when they are
// enabled or disabled.
class EventSystem : public UIBehaviour {
    MORVA_CLASS("MorvaEngine.EventSystems", EventSystem, UIBehaviour)
  public:
    static EventSystem* get_current();
    static void set_current(EventSystem* value);

    bool get_sendNavigationEvents() const { return m_sendNavigationEvents; }
    void set_sendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
    int32_t get_pixelDragThreshold() const { return m_DragThreshold; }
    void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    BaseInputModule* get_currentInputModule() { return m_CurrentInputModule; }
    MorvaEngine::GameObject* get_firstSelectedGameObject() { return m_FirstSelected; }
    void set_firstSelectedGameObject(MorvaEngine::GameObject* value) { m_FirstSelected = value; }
    MorvaEngine::GameObject* get_currentSelectedGameObject() { return m_CurrentSelected; }
    MorvaEngine::GameObject* get_lastSelectedGameObject() { return nullptr; }
    bool get_alreadySelecting() const { return m_SelectionGuard; }

    void UpdateModules();
    // A null object clears the selection, as ClearSelection and DeselectIfSelectionChanged do.
    void SetSelectedGameObject(MorvaEngine::GameObject* selected, BaseEventData* pointer);
    void SetSelectedGameObject(MorvaEngine::GameObject* selected) {
        SetSelectedGameObject(selected, get_baseEventDataCache());
    }
    // The caller provides the list and empties it afterwards; PointerInputModule reuses one list
    // for all its pointers.
    void RaycastAll(PointerEventData* eventData, managed::List<RaycastResult>* raycastResults);
    bool IsPointerOverGameObject() { return IsPointerOverGameObject(-1); }
    bool IsPointerOverGameObject(int32_t pointerId);
    // The order decides who gets the events, because FindFirstRaycast takes the first hit that has
    // an object.
    static int32_t RaycastComparer(RaycastResult lhs, RaycastResult rhs);

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update();
    System::String* ToString() override;

    // Made on first use (the module class is declared in InputModules.h).
    managed::List<BaseInputModule*>* m_SystemInputModules = nullptr;
    BaseInputModule* m_CurrentInputModule = nullptr;
    // Fallback that StandaloneInputModule::ActivateModule selects when no live object is selected.
    MorvaEngine::GameObject* m_FirstSelected = nullptr;
    // Gates move, submit and cancel in StandaloneInputModule; update-selected events and the mouse
    // are handled either way.
    bool m_sendNavigationEvents = true;
    // In pixels, compared as squares in ProcessDrag: an offset of (3, 4) gives 25 >= 25 and starts
    // a drag, (3, 3) gives 18 and does not.
    int32_t m_DragThreshold = 5;
    MorvaEngine::GameObject* m_CurrentSelected = nullptr;
    bool m_SelectionGuard = false;
    BaseEventData* m_DummyData = nullptr;

  private:
    managed::List<BaseInputModule*>* SystemInputModules();
    BaseEventData* get_baseEventDataCache();
    void ChangeEventModule(BaseInputModule* module);
};

void RegisterEventSystemClasses();

}  // namespace MorvaEngine::EventSystems
