/*
 * Declares a hierarchy of input modules in which a base class holds reusable event objects, a
 * pointer layer adds records keyed by pointer id, and two sibling classes finish the job, one for
 * mouse and axes and one for touches. Process is the pure virtual step, still unimplemented in the
 * pointer layer, so the classes below it must supply it. Button state travels as nested objects: a
 * MouseState lists ButtonStates, and each of those points to a MouseButtonEventData that pairs a
 * press state with a pointer event. Pointer records and mouse state belong to the module instance,
 * so two modules never share them through these fields.
 */
#pragma once
// MorvaEngine.EventSystems input modules: components beside the EventSystem that turn the engine's
// mouse, keys, axes and touches into UI events.

#include <cstdint>

#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine::EventSystems {

class BaseInputModule : public UIBehaviour {
    MORVA_CLASS("MorvaEngine.EventSystems", BaseInputModule, UIBehaviour)
  public:
    virtual void Process() = 0;
    virtual AxisEventData* GetAxisEventData(float x, float y, float moveDeadZone);
    virtual BaseEventData* GetBaseEventData();
    // Default for modules that track no pointers: the id is ignored and the answer is false.
    // PointerInputModule overrides it.
    virtual bool IsPointerOverGameObject(int32_t) { return false; }
    virtual bool ShouldActivateModule();
    // The empty bodies here let a module override just the hooks it needs.
    virtual void DeactivateModule() {}
    virtual void ActivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() { return true; }

    EventSystem* get_eventSystem() { return m_EventSystem; }
    void OnEnable() override;
    void OnDisable() override;

    static RaycastResult FindFirstRaycast(managed::List<RaycastResult>* candidates);
    // Supplies a dead zone of 0.6 for callers that have no threshold of their own; the other
    // overload does the work.
    static MoveDirection DetermineMoveDirection(float x, float y) { return DetermineMoveDirection(x, y, 0.6f); }
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone);
    static MorvaEngine::GameObject* FindCommonRoot(MorvaEngine::GameObject* g1, MorvaEngine::GameObject* g2);
    void HandlePointerExitAndEnter(PointerEventData* currentPointerData, MorvaEngine::GameObject* newEnterTarget);

    managed::List<RaycastResult>* m_RaycastResultCache = managed::New<managed::List<RaycastResult>>();
    // Starts null, unlike the raycast list above, so code that reads the field directly must allow
    // for null until something has filled it.
    AxisEventData* m_AxisEventData = nullptr;
    EventSystem* m_EventSystem = nullptr;
    BaseEventData* m_BaseEventData = nullptr;
};

class MouseButtonEventData : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine.EventSystems", MouseButtonEventData, "PointerInputModule/MouseButtonEventData",
                      System::Object)
  public:
    // PressedAndReleased satisfies both this test and ReleasedThisFrame, so a click that starts
    // and ends within one frame is reported as a press and as a release. Testing for Pressed alone
    // would lose such quick clicks.
    bool PressedThisFrame() const {
        return buttonState == PointerEventData::FramePressState::Pressed ||
               buttonState == PointerEventData::FramePressState::PressedAndReleased;
    }
    bool ReleasedThisFrame() const {
        return buttonState == PointerEventData::FramePressState::Released ||
               buttonState == PointerEventData::FramePressState::PressedAndReleased;
    }
    // A new object already counts as pressed this frame, so assign the real state before calling
    // either query.
    PointerEventData::FramePressState buttonState = PointerEventData::FramePressState::Pressed;
    PointerEventData* buttonData = nullptr;
};

class ButtonState : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine.EventSystems", ButtonState, "PointerInputModule/ButtonState", System::Object)
  public:
    PointerEventData::InputButton get_button() const { return m_Button; }
    void set_button(PointerEventData::InputButton value) { m_Button = value; }
    MouseButtonEventData* get_eventData() { return m_EventData; }
    void set_eventData(MouseButtonEventData* value) { m_EventData = value; }

    PointerEventData::InputButton m_Button = PointerEventData::InputButton::Left;
    // Null until set_eventData is called; a new ButtonState therefore describes the left button
    // with no event attached.
    MouseButtonEventData* m_EventData = nullptr;
};

class MouseState : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine.EventSystems", MouseState, "PointerInputModule/MouseState", System::Object)
  public:
    bool AnyPressesThisFrame();
    bool AnyReleasesThisFrame();
    ButtonState* GetButtonState(PointerEventData::InputButton button);
    void SetButtonState(PointerEventData::InputButton button, PointerEventData::FramePressState stateForMouseButton,
                        PointerEventData* data);

    // A plain list does not enforce uniqueness, so code that adds an entry must first check that
    // the button is not already there.
    managed::List<ButtonState*>* m_TrackedButtons = managed::New<managed::List<ButtonState*>>();
};

class PointerInputModule : public BaseInputModule {
    MORVA_CLASS("MorvaEngine.EventSystems", PointerInputModule, BaseInputModule)
  public:
    // The mouse ids are negative and distinct, so each button can have its own entry in
    // m_PointerData without colliding with pointers numbered from zero up.
    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;

    virtual MouseState* GetMousePointerEventData();
    virtual void ProcessMove(PointerEventData* pointerEvent);
    virtual void ProcessDrag(PointerEventData* pointerEvent);
    bool IsPointerOverGameObject(int32_t pointerId) override;
    System::String* ToString() override;

    bool GetPointerData(int32_t id, PointerEventData** data, bool create);
    void RemovePointerData(PointerEventData* data);
    PointerEventData* GetTouchPointerEventData(Touch input, bool* pressed, bool* released);
    void CopyFromTo(PointerEventData* from, PointerEventData* to);
    static PointerEventData::FramePressState StateForMouseButton(int32_t buttonId);
    PointerEventData* GetLastPointerEventData(int32_t id);
    void ClearSelection();
    void DeselectIfSelectionChanged(MorvaEngine::GameObject* currentOverGo, BaseEventData* pointerEvent);

    // Press and release processing shared by the mouse and touch modules (touch handles hover on
    // press and sends the exit up the hierarchy on release).
    void ProcessPressCore(PointerEventData* pointerEvent, bool pressed, bool released, bool touch);

    // Holds one event per pointer id, and an entry lasts across frames until it is removed. A
    // press and its later release can therefore work on the same object, provided both look it up
    // under the same id.
    managed::Dictionary<int32_t, PointerEventData*>* m_PointerData =
        managed::New<managed::Dictionary<int32_t, PointerEventData*>>();
    MouseState* m_MouseState = managed::New<MouseState>();
};

class StandaloneInputModule : public PointerInputModule {
    MORVA_CLASS("MorvaEngine.EventSystems", StandaloneInputModule, PointerInputModule)
  public:
    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    void ProcessMouseEvent();
    void ProcessMousePress(MouseButtonEventData* data);

    System::String* get_horizontalAxis() { return m_HorizontalAxis; }
    // Stores the pointer without checking or copying, as the other name setters do, so null is
    // accepted here and shows up only where the name is used.
    void set_horizontalAxis(System::String* value) { m_HorizontalAxis = value; }
    System::String* get_verticalAxis() { return m_VerticalAxis; }
    void set_verticalAxis(System::String* value) { m_VerticalAxis = value; }
    System::String* get_submitButton() { return m_SubmitButton; }
    void set_submitButton(System::String* value) { m_SubmitButton = value; }
    System::String* get_cancelButton() { return m_CancelButton; }
    void set_cancelButton(System::String* value) { m_CancelButton = value; }
    float get_inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    bool get_allowActivationOnMobileDevice() const { return m_AllowActivationOnMobileDevice; }
    void set_allowActivationOnMobileDevice(bool value) { m_AllowActivationOnMobileDevice = value; }

    float m_NextAction = 0.0f;
    // Both positions start equal, so comparing them before the first update shows no mouse
    // movement.
    Vector2 m_LastMousePosition{0, 0};
    Vector2 m_MousePosition{0, 0};
    System::String* m_HorizontalAxis = System::String::New("Horizontal");
    System::String* m_VerticalAxis = System::String::New("Vertical");
    System::String* m_SubmitButton = System::String::New("Submit");
    System::String* m_CancelButton = System::String::New("Cancel");
    // This is a rate, not a delay: 10 actions per second means 1 / 10 = 0.1 seconds between
    // actions. The setter does no range check, so code dividing by it relies on callers passing a
    // positive value.
    float m_InputActionsPerSecond = 10.0f;
    bool m_AllowActivationOnMobileDevice = false;

  private:
    bool AllowMoveEventProcessing(float time);
    Vector2 GetRawMoveVector();
};

class TouchInputModule : public PointerInputModule {
    MORVA_CLASS("MorvaEngine.EventSystems", TouchInputModule, PointerInputModule)
  public:
    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void Process() override;
    // Deactivation is overridden here but activation is not, so activating this module runs the
    // empty base ActivateModule. Any setup on activation needs a new override.
    void DeactivateModule() override;
    System::String* ToString() override;

    bool get_allowActivationOnStandalone() const { return m_AllowActivationOnStandalone; }
    void set_allowActivationOnStandalone(bool value) { m_AllowActivationOnStandalone = value; }

    // Fixes the touch argument to true, which selects hover on press and exit on release in the
    // shared code. The pressed and released flags are independent, so both may be true for a tap
    // within one frame.
    void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released) {
        ProcessPressCore(pointerEvent, pressed, released, true);
    }

    // Separate from the fields of the same name in StandaloneInputModule: the classes are
    // siblings, so updating one module's positions leaves the other's unchanged.
    Vector2 m_LastMousePosition{0, 0};
    Vector2 m_MousePosition{0, 0};
    bool m_AllowActivationOnStandalone = false;

  private:
    // Asks Input on each call instead of keeping the answer, so a change in reported touch support
    // is seen at the next call.
    bool UseFakeInput() { return !Input::get_touchSupported(); }
    void FakeTouches();
    void ProcessTouchEvents();
};

}  // namespace MorvaEngine::EventSystems
