/*
 * Turns polled mouse, touch and axis input into UI events. Each frame a module refreshes its
 * pointers' position, delta and raycast, then runs ProcessPressCore, ProcessMove and ProcessDrag,
 * which compare the new values with the stored state and send events through ExecuteEvents. The
 * press step must come before the drag step, which reads the pressPosition and pointerDrag it
 * sets. Pointer data lives in m_PointerData from frame to frame until RemovePointerData or
 * ClearSelection drops it. The standalone module also sends navigation events to the selected
 * object, and the touch module can treat the left mouse button as a finger.
 */
#include "scripting-api/ui/eventsystems/InputModules.h"

#include <cmath>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/UiEquality.h"

namespace MorvaEngine::EventSystems {
using MorvaEngine::UI::detail::Live;
using MorvaEngine::UI::detail::SameObject;
using FramePressState = PointerEventData::FramePressState;
using InputButton = PointerEventData::InputButton;

namespace {
// Axis values are floats, so a tiny remainder near 0 should not count as movement.
bool ModuleApproximatelyZero(float value) { return Mathf::Approximately(value, 0.0f); }
// Squared length, to be compared with a squared threshold, which saves the square root.
float ModuleSqrMagnitude(Vector2 v) { return v.x * v.x + v.y * v.y; }
Vector2 ModuleMousePosition() {
    Vector3 p = Input::get_mousePosition();
    return Vector2{p.x, p.y};
}
// Gives an empty string for a null object or null text, so the ToString methods can append the
// result unchecked.
std::string ModuleText(System::Object* o) {
    if (o == nullptr) return "";
    System::String* s = o->ToString();
    return s ? s->ToUTF8() : "";
}
}  // namespace

// --- BaseInputModule -----------------------------------------------------------------------------

void BaseInputModule::OnEnable() {
    UIBehaviour::OnEnable();
    // GetComponent looks only on this GameObject, so the event system has to sit beside the
    // module. OnDisable relies on the reference stored here.
    m_EventSystem = get_gameObject()->GetComponent<EventSystem>();
    m_EventSystem->UpdateModules();  // a module without an event system fails here, as it requires one
}

void BaseInputModule::OnDisable() {
    // Tells the event system that the set of active modules is changing, before the base class
    // finishes disabling.
    m_EventSystem->UpdateModules();
    UIBehaviour::OnDisable();
}

// Expects the hits in the order RaycastAll leaves them, best first. Without a usable hit the
// result is zeroed, and its null object tells the later steps that nothing is under the pointer.
RaycastResult BaseInputModule::FindFirstRaycast(managed::List<RaycastResult>* candidates) {
    for (int32_t i = 0; i < candidates->Count(); ++i) {
        if ((*candidates)[i].m_GameObject == nullptr) continue;
        return (*candidates)[i];
    }
    return RaycastResult{};
}

// The larger axis decides, and a tie goes to the vertical one. With a dead zone of 0.6, (0.5, 0.3)
// gives 0.34 < 0.36 and so None, while (0.5, -0.5) gives 0.5, passes, and ends as Down. The dead
// zone must be above 0 for (0, 0) to yield None.
MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// Walks up from g1 and checks each ancestor against the whole chain of g2, so the first match is
// the deepest shared object, which may be g1 or g2 itself. Returns null if either object is not
// live or they share no ancestor.
MorvaEngine::GameObject* BaseInputModule::FindCommonRoot(MorvaEngine::GameObject* g1, MorvaEngine::GameObject* g2) {
    if (!Live(g1) || !Live(g2)) return nullptr;
    for (MorvaEngine::Transform* t1 = g1->get_transform(); Live(t1); t1 = t1->get_parent()) {
        for (MorvaEngine::Transform* t2 = g2->get_transform(); Live(t2); t2 = t2->get_parent()) {
            if (t1 == t2) return t1->get_gameObject();
        }
    }
    return nullptr;
}

// Sends exits upward from the old target and enters upward from the new one, both stopping below
// the common root, because shared ancestors stay entered. Moving from Panel/A/Icon to Panel/B
// exits Icon and A, enters B, and sends Panel nothing.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* currentPointerData,
                                                MorvaEngine::GameObject* newEnterTarget) {
    if (SameObject(currentPointerData->pointerEnter, newEnterTarget)) return;
    MorvaEngine::GameObject* commonRoot = FindCommonRoot(currentPointerData->pointerEnter, newEnterTarget);
    if (Live(currentPointerData->pointerEnter)) {
        for (MorvaEngine::Transform* t = currentPointerData->pointerEnter->get_transform(); Live(t);
             t = t->get_parent()) {
            // Without a common root, for example when the pointer moves to empty space, the exits
            // go all the way to the top of the hierarchy.
            if (Live(commonRoot) && commonRoot->get_transform() == t) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->get_gameObject(), currentPointerData,
                                                        ExecuteEvents::get_pointerExitHandler());
        }
    }
    if (Live(newEnterTarget)) {
        for (MorvaEngine::Transform* t = newEnterTarget->get_transform(); Live(t); t = t->get_parent()) {
            // When the pointer moves from a child to its parent, the parent is itself the common
            // root. The loop then stops at once, as the parent already counted as entered.
            if (SameObject(t->get_gameObject(), commonRoot)) break;
            ExecuteEvents::Execute<IPointerEnterHandler>(t->get_gameObject(), currentPointerData,
                                                         ExecuteEvents::get_pointerEnterHandler());
        }
    }
    // Stored last, so the exit and enter handlers called above still see the previous target in
    // pointerEnter.
    currentPointerData->pointerEnter = newEnterTarget;
}

AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    // One object serves every move event of this module, so a handler must not hold on to it after
    // the event.
    if (m_AxisEventData == nullptr) m_AxisEventData = managed::New<AxisEventData>(get_eventSystem());
    // Needed because the caller reads get_used from this same object afterwards, and a mark left
    // by an earlier event would be taken for an answer to this one.
    m_AxisEventData->Reset();
    m_AxisEventData->moveVector = Vector2{x, y};
    m_AxisEventData->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return m_AxisEventData;
}

// Shared in the same way as the axis data: another call resets the object that an earlier caller
// may still hold, so fetch it just before the event it is for.
BaseEventData* BaseInputModule::GetBaseEventData() {
    if (m_BaseEventData == nullptr) m_BaseEventData = managed::New<BaseEventData>(get_eventSystem());
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

bool BaseInputModule::ShouldActivateModule() { return get_enabled() && get_gameObject()->get_activeInHierarchy(); }

// --- mouse state ---------------------------------------------------------------------------------

bool MouseState::AnyPressesThisFrame() {
    // Looks at all tracked buttons, so a right or middle press counts as well.
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i) {
        if ((*m_TrackedButtons)[i]->m_EventData->PressedThisFrame()) return true;
    }
    return false;
}
bool MouseState::AnyReleasesThisFrame() {
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i) {
        if ((*m_TrackedButtons)[i]->m_EventData->ReleasedThisFrame()) return true;
    }
    return false;
}
// Adds a missing button on first request, so the result is never null and the two queries above
// cover it from then on.
ButtonState* MouseState::GetButtonState(InputButton button) {
    for (int32_t i = 0; i < m_TrackedButtons->Count(); ++i) {
        if ((*m_TrackedButtons)[i]->m_Button == button) return (*m_TrackedButtons)[i];
    }
    auto* state = managed::New<ButtonState>();
    state->m_Button = button;
    state->m_EventData = managed::New<MouseButtonEventData>();
    m_TrackedButtons->Add(state);
    return state;
}
// Stores the pointer itself, not a copy: the button state and the pointer table refer to the same
// data object.
void MouseState::SetButtonState(InputButton button, FramePressState stateForMouseButton, PointerEventData* data) {
    ButtonState* toModify = GetButtonState(button);
    toModify->m_EventData->buttonState = stateForMouseButton;
    toModify->m_EventData->buttonData = data;
}

// --- PointerInputModule --------------------------------------------------------------------------

bool PointerInputModule::GetPointerData(int32_t id, PointerEventData** data, bool create) {
    PointerEventData* found = nullptr;
    // True is returned only for a newly made entry. A known ID and an unknown one with create off
    // both return false; the caller tells them apart by the null data in the second case.
    if (m_PointerData->TryGetValue(id, &found) || !create) {
        *data = found;
        return false;
    }
    *data = managed::New<PointerEventData>(get_eventSystem());
    (*data)->pointerId = id;
    m_PointerData->Add(id, *data);
    return true;
}

// The next use of this ID creates fresh data and reports it as created.
void PointerInputModule::RemovePointerData(PointerEventData* data) { m_PointerData->Remove(data->pointerId); }

PointerEventData* PointerInputModule::GetTouchPointerEventData(Touch input, bool* pressed, bool* released) {
    PointerEventData* pointerData = nullptr;
    // A finger seen for the first time counts as pressed even if its Began phase was missed, for
    // instance when the module became active during the touch.
    bool created = GetPointerData(input.get_fingerId(), &pointerData, true);
    pointerData->Reset();
    *pressed = created || input.get_phase() == TouchPhase::Began;
    *released = input.get_phase() == TouchPhase::Canceled || input.get_phase() == TouchPhase::Ended;
    if (created) pointerData->position = input.get_position();
    // The frame of a press has no movement, as any stored position belongs to an earlier contact.
    if (*pressed) {
        pointerData->delta = Vector2{0, 0};
    } else {
        // Has to be computed before position is overwritten below: from (100, 50) to (104, 53) the
        // delta is (4, 3).
        pointerData->delta =
            Vector2{input.get_position().x - pointerData->position.x, input.get_position().y - pointerData->position.y};
    }
    pointerData->position = input.get_position();
    // A touch acts as the left button, so handlers that check the button treat a tap like a left
    // click.
    pointerData->button = InputButton::Left;
    get_eventSystem()->RaycastAll(pointerData, m_RaycastResultCache);
    pointerData->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
    // The list is shared by all pointers of the module. It is emptied once the first hit has been
    // copied out, so the next pointer does not inherit these hits.
    m_RaycastResultCache->Clear();
    return pointerData;
}

// Copies where the pointer is and what it is over, but no press, click or drag state. Each mouse
// button keeps its own, so a right-button drag does not disturb a left press.
void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to) {
    to->position = from->position;
    to->delta = from->delta;
    to->scrollDelta = from->scrollDelta;
    to->pointerCurrentRaycast = from->pointerCurrentRaycast;
    to->pointerEnter = from->pointerEnter;
}

FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId) {
    bool pressed = Input::GetMouseButtonDown(buttonId);
    bool released = Input::GetMouseButtonUp(buttonId);
    // Both can be true when a button goes down and up within one frame. This test must come first,
    // or the release would be lost and the press would stay open.
    if (pressed && released) return FramePressState::PressedAndReleased;
    if (pressed) return FramePressState::Pressed;
    if (released) return FramePressState::Released;
    return FramePressState::NotChanged;
}

// The left pointer does the work of tracking and raycasting, and the other two buttons take
// copies, so the mouse costs one raycast per call. The returned object is shared and is
// overwritten by the next call.
MouseState* PointerInputModule::GetMousePointerEventData() {
    PointerEventData* leftData = nullptr;
    bool created = GetPointerData(kMouseLeftId, &leftData, true);
    leftData->Reset();
    Vector2 mouse = ModuleMousePosition();
    // A new pointer starts at the mouse itself. Otherwise its first delta would be a jump from (0,
    // 0) to the mouse position.
    if (created) leftData->position = mouse;
    leftData->delta = Vector2{mouse.x - leftData->position.x, mouse.y - leftData->position.y};
    leftData->position = mouse;
    Vector3 scroll = Input::get_mouseScrollDelta();
    leftData->scrollDelta = Vector2{scroll.x, scroll.y};
    leftData->button = InputButton::Left;
    get_eventSystem()->RaycastAll(leftData, m_RaycastResultCache);
    leftData->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
    m_RaycastResultCache->Clear();

    PointerEventData* rightData = nullptr;
    GetPointerData(kMouseRightId, &rightData, true);
    CopyFromTo(leftData, rightData);
    rightData->button = InputButton::Right;
    PointerEventData* middleData = nullptr;
    GetPointerData(kMouseMiddleId, &middleData, true);
    CopyFromTo(leftData, middleData);
    middleData->button = InputButton::Middle;

    m_MouseState->SetButtonState(InputButton::Left, StateForMouseButton(0), leftData);
    m_MouseState->SetButtonState(InputButton::Right, StateForMouseButton(1), rightData);
    m_MouseState->SetButtonState(InputButton::Middle, StateForMouseButton(2), middleData);
    return m_MouseState;
}

// Never creates a pointer; an ID that is not in the table gives null, which callers have to check.
PointerEventData* PointerInputModule::GetLastPointerEventData(int32_t id) {
    PointerEventData* data = nullptr;
    GetPointerData(id, &data, false);
    return data;
}

void PointerInputModule::ProcessMove(PointerEventData* pointerEvent) {
    // If nothing was hit the target is null, which sends exits to everything the pointer was over.
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->pointerCurrentRaycast.m_GameObject);
}

void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent) {
    // A pointer that stands still sends nothing, not even OnDrag for a drag that is already
    // running.
    if (!pointerEvent->IsPointerMoving()) return;
    if (Live(pointerEvent->pointerDrag) && !pointerEvent->dragging) {
        bool shouldStart = true;
        if (pointerEvent->useDragThreshold) {
            float threshold = static_cast<float>(get_eventSystem()->get_pixelDragThreshold());
            // Measured from the press position and not from the frame's delta, so slow movement
            // adds up. With a threshold of 10, a press at (100, 100) starts to drag at (106, 108),
            // where 36 + 64 = 100 reaches 10 squared.
            Vector2 d{pointerEvent->pressPosition.x - pointerEvent->position.x,
                      pointerEvent->pressPosition.y - pointerEvent->position.y};
            shouldStart = ModuleSqrMagnitude(d) >= threshold * threshold;
        }
        if (shouldStart) {
            // The flag is set only after this call, so dragging is still false inside OnBeginDrag.
            ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent->pointerDrag, pointerEvent,
                                                      ExecuteEvents::get_beginDragHandler());
            pointerEvent->dragging = true;
        }
    }
    // The target is tested again because the OnBeginDrag handler may have destroyed it. When it is
    // still live, the frame that begins the drag also sends the first OnDrag.
    if (pointerEvent->dragging && Live(pointerEvent->pointerDrag)) {
        // The drag belongs to another object than the press, such as a scrolling list around a
        // button. The pressed object gets its pointer-up now, and clearing eligibleForClick keeps
        // the later release from clicking it.
        if (!SameObject(pointerEvent->m_PointerPress, pointerEvent->pointerDrag)) {
            ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->m_PointerPress, pointerEvent,
                                                      ExecuteEvents::get_pointerUpHandler());
            pointerEvent->eligibleForClick = false;
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute<IDragHandler>(pointerEvent->pointerDrag, pointerEvent, ExecuteEvents::get_dragHandler());
    }
}

// Answers from the hover state stored when the pointer was last processed, without a new raycast.
bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId) {
    PointerEventData* lastPointer = GetLastPointerEventData(pointerId);
    return lastPointer != nullptr && Live(lastPointer->pointerEnter);
}

void PointerInputModule::ClearSelection() {
    BaseEventData* baseEventData = GetBaseEventData();
    managed::List<PointerEventData*>* pointers = m_PointerData->get_Values();
    // Must run before the table is cleared, since the hovered object of each pointer is known only
    // there. Exits are the only events sent for these pointers.
    for (int32_t i = 0; i < pointers->Count(); ++i) HandlePointerExitAndEnter((*pointers)[i], nullptr);
    m_PointerData->Clear();
    get_eventSystem()->SetSelectedGameObject(nullptr, baseEventData);
}

void PointerInputModule::DeselectIfSelectionChanged(MorvaEngine::GameObject* currentOverGo,
                                                    BaseEventData* pointerEvent) {
    // Compares handlers, not the hit object itself: pressing a label inside the selected field
    // finds that same field and keeps it selected, while pressing empty space or another
    // selectable clears the selection. Selecting the new object is not done here.
    MorvaEngine::GameObject* selectHandlerGO = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (!SameObject(selectHandlerGO, get_eventSystem()->get_currentSelectedGameObject())) {
        get_eventSystem()->SetSelectedGameObject(nullptr, pointerEvent);
    }
}

// Common to mouse and touch. Press and release are two separate blocks, so when both flags are set
// in one frame the press runs first and a complete click is still sent.
void PointerInputModule::ProcessPressCore(PointerEventData* pointerEvent, bool pressed, bool released, bool touch) {
    MorvaEngine::GameObject* currentOverGo = pointerEvent->pointerCurrentRaycast.m_GameObject;
    if (pressed) {
        pointerEvent->eligibleForClick = true;
        pointerEvent->delta = Vector2{0, 0};
        pointerEvent->dragging = false;
        pointerEvent->useDragThreshold = true;
        pointerEvent->pressPosition = pointerEvent->position;
        pointerEvent->pointerPressRaycast = pointerEvent->pointerCurrentRaycast;
        // Comes before the pointer-down event, so that an object which selects itself in
        // OnPointerDown is not deselected again right away.
        DeselectIfSelectionChanged(currentOverGo, pointerEvent);
        // A finger does not hover before contact, so its enter events are sent here, ahead of the
        // pointer-down. For the mouse ProcessMove takes care of them.
        if (touch && !SameObject(pointerEvent->pointerEnter, currentOverGo)) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
            pointerEvent->pointerEnter = currentOverGo;
        }
        MorvaEngine::GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, pointerEvent, ExecuteEvents::get_pointerDownHandler());
        // If nobody handled the pointer-down, the click handler takes the press, so a component
        // that implements only OnPointerClick can still be clicked.
        if (!Live(newPressed)) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // Unscaled time keeps double clicks working alike when the game runs slower or is paused
        // through the time scale.
        float time = Time::get_unscaledTime();
        // Has to be compared before set_pointerPress below, which replaces lastPress.
        if (SameObject(newPressed, pointerEvent->lastPress)) {
            float diffTime = time - pointerEvent->clickTime;
            // Measured from press to press. Presses on one object at 10.0 and 10.2 raise the count
            // to 2; a third at 10.6 comes 0.4 later and starts again at 1.
            pointerEvent->clickCount = diffTime < 0.3f ? pointerEvent->clickCount + 1 : 1;
        } else {
            pointerEvent->clickCount = 1;
        }
        pointerEvent->set_pointerPress(newPressed);
        pointerEvent->rawPointerPress = currentOverGo;
        pointerEvent->clickTime = time;
        // The drag target is fixed at press time; where the pointer goes later does not change it.
        pointerEvent->pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (Live(pointerEvent->pointerDrag)) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(pointerEvent->pointerDrag, pointerEvent,
                                                                    ExecuteEvents::get_initializePotentialDrag());
        }
    }
    if (released) {
        // Goes to the object that took the press, wherever the pointer is now.
        ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->m_PointerPress, pointerEvent,
                                                  ExecuteEvents::get_pointerUpHandler());
        MorvaEngine::GameObject* pointerUpHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // A click needs the release to resolve to the same object that took the press. If it does
        // not and there is a drag target, the object under the pointer gets a drop instead, so one
        // release never sends both.
        if (SameObject(pointerEvent->m_PointerPress, pointerUpHandler) && pointerEvent->eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(pointerEvent->m_PointerPress, pointerEvent,
                                                         ExecuteEvents::get_pointerClickHandler());
        } else if (Live(pointerEvent->pointerDrag)) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, pointerEvent,
                                                          ExecuteEvents::get_dropHandler());
        }
        pointerEvent->eligibleForClick = false;
        pointerEvent->set_pointerPress(nullptr);
        pointerEvent->rawPointerPress = nullptr;
        // End-drag follows the drop, and the drag fields are cleared only afterwards, so OnDrop
        // and OnEndDrag can both read which object was dragged.
        if (Live(pointerEvent->pointerDrag) && pointerEvent->dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(pointerEvent->pointerDrag, pointerEvent,
                                                    ExecuteEvents::get_endDragHandler());
        }
        pointerEvent->dragging = false;
        pointerEvent->pointerDrag = nullptr;
        if (touch) {
            // A lifted finger is over nothing, so the exit is sent here; ProcessTouchEvents does
            // not call ProcessMove for a released touch.
            ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(pointerEvent->pointerEnter, pointerEvent,
                                                                 ExecuteEvents::get_pointerExitHandler());
            pointerEvent->pointerEnter = nullptr;
        } else if (!SameObject(currentOverGo, pointerEvent->pointerEnter)) {
            // Going through null in two steps leaves no common root, so every ancestor gets an
            // exit and then an enter, including those the two targets share.
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
    }
}

System::String* PointerInputModule::ToString() {
    std::string s = "<b>Pointer Input Module of type: </b>" + GetClass()->GetFullName() + "\n";
    managed::List<int32_t>* keys = m_PointerData->get_Keys();
    for (int32_t i = 0; i < keys->Count(); ++i) {
        PointerEventData* value = (*m_PointerData)[(*keys)[i]];
        if (value == nullptr) continue;
        s += "<B>Pointer:</b> " + std::to_string((*keys)[i]) + "\n" + ModuleText(value) + "\n";
    }
    return System::String::New(s);
}

// --- StandaloneInputModule -----------------------------------------------------------------------

void StandaloneInputModule::UpdateModule() {
    // The old position must be saved before the new one is read, or the movement test in
    // ShouldActivateModule would always see zero.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = ModuleMousePosition();
}

bool StandaloneInputModule::IsModuleSupported() { return m_AllowActivationOnMobileDevice || Input::get_mousePresent(); }

bool StandaloneInputModule::ShouldActivateModule() {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    bool shouldActivate = Input::GetButtonDown(m_SubmitButton);
    shouldActivate |= Input::GetButtonDown(m_CancelButton);
    shouldActivate |= !ModuleApproximatelyZero(Input::GetAxisRaw(m_HorizontalAxis));
    shouldActivate |= !ModuleApproximatelyZero(Input::GetAxisRaw(m_VerticalAxis));
    // Movement between the last two UpdateModule calls, so the test is only meaningful while that
    // method runs every frame.
    Vector2 moved{m_MousePosition.x - m_LastMousePosition.x, m_MousePosition.y - m_LastMousePosition.y};
    shouldActivate |= ModuleSqrMagnitude(moved) > 0.0f;
    shouldActivate |= Input::GetMouseButtonDown(0);
    return shouldActivate;
}

void StandaloneInputModule::ActivateModule() {
    BaseInputModule::ActivateModule();
    // Both positions are made equal, so the distance the mouse covered while the module was
    // inactive is not taken for movement.
    m_MousePosition = ModuleMousePosition();
    m_LastMousePosition = m_MousePosition;
    MorvaEngine::GameObject* toSelect = get_eventSystem()->get_currentSelectedGameObject();
    if (!Live(toSelect)) toSelect = get_eventSystem()->get_firstSelectedGameObject();
    get_eventSystem()->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule() {
    BaseInputModule::DeactivateModule();
    // Sends the pending exits and drops pointers and selection, so nothing stays highlighted when
    // another module takes over.
    ClearSelection();
}

void StandaloneInputModule::Process() {
    // A selected object that uses the update event, such as a text field taking keys, blocks move
    // and submit for this frame; a used move blocks submit in turn. Mouse handling runs in any
    // case.
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (get_eventSystem()->get_sendNavigationEvents()) {
        if (!usedEvent) usedEvent |= SendMoveEventToSelectedObject();
        if (!usedEvent) SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    MorvaEngine::GameObject* selected = get_eventSystem()->get_currentSelectedGameObject();
    if (!Live(selected)) return false;
    BaseEventData* data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton)) {
        ExecuteEvents::Execute<ISubmitHandler>(selected, data, ExecuteEvents::get_submitHandler());
    }
    if (Input::GetButtonDown(m_CancelButton)) {
        // The selection is read again because the submit handler may have changed it. Both events
        // share one data object, so the returned flag is true if either was used.
        ExecuteEvents::Execute<ICancelHandler>(get_eventSystem()->get_currentSelectedGameObject(), data,
                                               ExecuteEvents::get_cancelHandler());
    }
    return data->get_used();
}

bool StandaloneInputModule::AllowMoveEventProcessing(float time) {
    // A fresh press of an axis button passes at once, while a held axis has to wait for
    // m_NextAction, which gives key repeat.
    bool allow = Input::GetButtonDown(m_HorizontalAxis);
    allow |= Input::GetButtonDown(m_VerticalAxis);
    allow |= time > m_NextAction;
    return allow;
}

Vector2 StandaloneInputModule::GetRawMoveVector() {
    Vector2 move{Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis)};
    // In the frame an axis button goes down, any nonzero value snaps to full strength: 0.2 becomes
    // 1 and clears the dead zone of 0.6. An axis at 0 stays 0.
    if (Input::GetButtonDown(m_HorizontalAxis)) {
        if (move.x < 0) move.x = -1.0f;
        if (move.x > 0) move.x = 1.0f;
    }
    if (Input::GetButtonDown(m_VerticalAxis)) {
        if (move.y < 0) move.y = -1.0f;
        if (move.y > 0) move.y = 1.0f;
    }
    return move;
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    float time = Time::get_unscaledTime();
    if (!AllowMoveEventProcessing(time)) return false;
    Vector2 movement = GetRawMoveVector();
    AxisEventData* axisEventData = GetAxisEventData(movement.x, movement.y, 0.6f);
    // Tests the raw vector and not moveDir. An axis at (0.5, 0) is inside the dead zone, yet the
    // event is sent with MoveDirection::None, which handlers must expect.
    if (!ModuleApproximatelyZero(axisEventData->moveVector.x) ||
        !ModuleApproximatelyZero(axisEventData->moveVector.y)) {
        ExecuteEvents::Execute<IMoveHandler>(get_eventSystem()->get_currentSelectedGameObject(), axisEventData,
                                             ExecuteEvents::get_moveHandler());
    }
    // At 10 actions per second, a move at time 5.0 allows the next repeat after 5.1. The delay
    // starts even when the axes were zero and no event was sent. A rate of 0 yields infinity, so a
    // held axis would never repeat.
    m_NextAction = time + 1.0f / m_InputActionsPerSecond;
    return axisEventData->get_used();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    MorvaEngine::GameObject* selected = get_eventSystem()->get_currentSelectedGameObject();
    // With nothing selected no event is used, so Process goes on to the navigation steps.
    if (!Live(selected)) return false;
    BaseEventData* data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, ExecuteEvents::get_updateSelectedHandler());
    return data->get_used();
}

void StandaloneInputModule::ProcessMousePress(MouseButtonEventData* data) {
    ProcessPressCore(data->buttonData, data->PressedThisFrame(), data->ReleasedThisFrame(), false);
}

void StandaloneInputModule::ProcessMouseEvent() {
    MouseState* mouseData = GetMousePointerEventData();
    bool pressed = mouseData->AnyPressesThisFrame();
    bool released = mouseData->AnyReleasesThisFrame();
    MouseButtonEventData* leftButtonData = mouseData->GetButtonState(InputButton::Left)->m_EventData;
    PointerEventData* left = leftButtonData->buttonData;
    // Skips the whole event pass on idle frames. Checking the left pointer is enough for movement
    // and scrolling, since the others are copies of it.
    if (!pressed && !released && !left->IsPointerMoving() && !left->IsScrolling()) return;
    ProcessMousePress(leftButtonData);
    ProcessMove(left);
    ProcessDrag(left);
    MouseButtonEventData* right = mouseData->GetButtonState(InputButton::Right)->m_EventData;
    ProcessMousePress(right);
    // ProcessMove is not called for the right and middle buttons: they are the same mouse, and its
    // hover changes were already sent through the left pointer.
    ProcessDrag(right->buttonData);
    MouseButtonEventData* middle = mouseData->GetButtonState(InputButton::Middle)->m_EventData;
    ProcessMousePress(middle);
    ProcessDrag(middle->buttonData);
    // The wheel belongs to no button, so the left pointer's data carries it. The event goes to the
    // nearest scroll handler at or above the hit object.
    if (!ModuleApproximatelyZero(ModuleSqrMagnitude(left->scrollDelta))) {
        MorvaEngine::GameObject* scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left->pointerCurrentRaycast.m_GameObject);
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scrollHandler, left, ExecuteEvents::get_scrollHandler());
    }
}

// --- TouchInputModule ----------------------------------------------------------------------------

void TouchInputModule::UpdateModule() {
    // The mouse is tracked here as well, because faked input uses its movement to decide on
    // activation.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = ModuleMousePosition();
}

bool TouchInputModule::IsModuleSupported() { return m_AllowActivationOnStandalone || Input::get_touchSupported(); }

bool TouchInputModule::ShouldActivateModule() {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    // With faked input there are no touches to poll, so a left press or any mouse movement asks
    // for activation instead.
    if (UseFakeInput()) {
        bool wantsEnable = Input::GetMouseButtonDown(0);
        Vector2 moved{m_MousePosition.x - m_LastMousePosition.x, m_MousePosition.y - m_LastMousePosition.y};
        wantsEnable |= ModuleSqrMagnitude(moved) > 0.0f;
        return wantsEnable;
    }
    for (int32_t i = 0; i < Input::get_touchCount(); ++i) {
        TouchPhase phase = Input::GetTouch(i).get_phase();
        // Ended and Canceled are left out, so a finger that is just being lifted does not activate
        // the module.
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary) return true;
    }
    return false;
}

void TouchInputModule::Process() {
    if (UseFakeInput()) {
        FakeTouches();
    } else {
        ProcessTouchEvents();
    }
}

void TouchInputModule::FakeTouches() {
    MouseButtonEventData* pointerData = GetMousePointerEventData()->GetButtonState(InputButton::Left)->m_EventData;
    // The mouse moves before the button goes down, but a finger has no movement in the frame it
    // lands.
    if (pointerData->PressedThisFrame()) pointerData->buttonData->delta = Vector2{0, 0};
    ProcessTouchPress(pointerData->buttonData, pointerData->PressedThisFrame(), pointerData->ReleasedThisFrame());
    // Enter, exit and drag are handled only while the button is held, since a finger that does not
    // touch the screen has no position.
    if (Input::GetMouseButton(0)) {
        ProcessMove(pointerData->buttonData);
        ProcessDrag(pointerData->buttonData);
    }
}

void TouchInputModule::ProcessTouchEvents() {
    for (int32_t i = 0; i < Input::get_touchCount(); ++i) {
        Touch input = Input::GetTouch(i);
        bool released = false;
        bool pressed = false;
        PointerEventData* pointer = GetTouchPointerEventData(input, &pressed, &released);
        ProcessTouchPress(pointer, pressed, released);
        if (!released) {
            ProcessMove(pointer);
            ProcessDrag(pointer);
        } else {
            // Finger IDs can be reused, and the next touch has to begin as a new pointer.
            // lastPress and clickCount go with the data, so a following tap starts a new count.
            RemovePointerData(pointer);
        }
    }
}

void TouchInputModule::DeactivateModule() {
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

System::String* TouchInputModule::ToString() {
    std::string s = UseFakeInput() ? "Input: Faked\n" : "Input: Touch\n";
    if (UseFakeInput()) {
        // Looks the pointer up without creating it, so asking for the text does not change the
        // module's state.
        PointerEventData* pointerData = GetLastPointerEventData(kMouseLeftId);
        if (pointerData != nullptr) s += ModuleText(pointerData) + "\n";
    } else {
        managed::List<int32_t>* keys = m_PointerData->get_Keys();
        for (int32_t i = 0; i < keys->Count(); ++i) {
            s += "[" + std::to_string((*keys)[i]) + ", " + ModuleText((*m_PointerData)[(*keys)[i]]) + "]\n";
        }
    }
    return System::String::New(s);
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(BaseInputModule) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    // Family corresponds to protected: derived modules may use the raycast list, while the cached
    // event data below stays private to this class.
    MORVA_FIELD(m_RaycastResultCache, FieldAttr::Family);
    MORVA_FIELD(m_AxisEventData, FieldAttr::Private);
    MORVA_FIELD(m_EventSystem, FieldAttr::Private);
    MORVA_FIELD(m_BaseEventData, FieldAttr::Private);
    // Process has no body in this class, which is why the class itself is registered as abstract;
    // each concrete module supplies it.
    MORVA_METHOD(Process, kVirtual | MethodAttr::Abstract);
    MORVA_METHOD(GetAxisEventData, kVirtual);
    MORVA_METHOD(GetBaseEventData, kVirtual);
    MORVA_METHOD(IsPointerOverGameObject, kVirtual);
    MORVA_METHOD(ShouldActivateModule, kVirtual);
    MORVA_METHOD(DeactivateModule, kVirtual);
    MORVA_METHOD(ActivateModule, kVirtual);
    MORVA_METHOD(UpdateModule, kVirtual);
    MORVA_METHOD(IsModuleSupported, kVirtual);
    MORVA_GETTER(eventSystem);
    MORVA_METHOD(FindFirstRaycast);
    // Overloads share one name, so each is registered with its full signature to tell the compiler
    // which is meant.
    MORVA_OVERLOAD(DetermineMoveDirection, (MoveDirection(float, float)));
    MORVA_OVERLOAD(DetermineMoveDirection, (MoveDirection(float, float, float)));
    MORVA_METHOD(FindCommonRoot);
    MORVA_METHOD(HandlePointerExitAndEnter);
}

MORVA_BIND(MouseButtonEventData) {
    MORVA_FIELD(buttonData);
    MORVA_METHOD(PressedThisFrame);
    MORVA_METHOD(ReleasedThisFrame);
}

MORVA_BIND(ButtonState) {
    using namespace managed;
    MORVA_FIELD(m_EventData, FieldAttr::Private);
    MORVA_PROPERTY(eventData);
}

MORVA_BIND(MouseState) {
    using namespace managed;
    MORVA_FIELD(m_TrackedButtons, FieldAttr::Private);
    MORVA_METHOD(AnyPressesThisFrame);
    MORVA_METHOD(AnyReleasesThisFrame);
}

MORVA_BIND(PointerInputModule) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    MORVA_METHOD(GetMousePointerEventData, kVirtual);
    MORVA_METHOD(ProcessMove, kVirtual);
    MORVA_METHOD(ProcessDrag, kVirtual);
    MORVA_METHOD(RemovePointerData);
    MORVA_METHOD(CopyFromTo);
    MORVA_METHOD(GetLastPointerEventData);
    MORVA_METHOD(ClearSelection);
    MORVA_METHOD(DeselectIfSelectionChanged);
    MORVA_METHOD(ToString, kVirtual);
}

MORVA_BIND(StandaloneInputModule) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("Event/Standalone Input Module");
    // Runtime state, bound without SerializeField, unlike the settings that follow.
    MORVA_FIELD(m_NextAction, FieldAttr::Private);
    MORVA_FIELD(m_LastMousePosition, FieldAttr::Private);
    MORVA_FIELD(m_MousePosition, FieldAttr::Private);
    // SerializeField stores these settings with the component although they are private; scripts
    // reach them through the properties below.
    MORVA_FIELD(m_HorizontalAxis, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_VerticalAxis, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_SubmitButton, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CancelButton, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_InputActionsPerSecond, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_AllowActivationOnMobileDevice, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_PROPERTY(horizontalAxis);
    MORVA_PROPERTY(verticalAxis);
    MORVA_PROPERTY(submitButton);
    MORVA_PROPERTY(cancelButton);
    MORVA_PROPERTY(inputActionsPerSecond);
    MORVA_PROPERTY(allowActivationOnMobileDevice);
}

MORVA_BIND(TouchInputModule) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("Event/Touch Input Module");
    MORVA_FIELD(m_LastMousePosition, FieldAttr::Private);
    MORVA_FIELD(m_MousePosition, FieldAttr::Private);
    // The only setting stored for this module; the two mouse positions above are runtime state.
    MORVA_FIELD(m_AllowActivationOnStandalone, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_PROPERTY(allowActivationOnStandalone);
}

}  // namespace MorvaEngine::EventSystems
