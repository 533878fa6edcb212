// Event delivery, the pointer state machine and tooltips, and the three input sources that feed it:
// touches, the mouse, and the keyboard and controller.

#include <cstdint>

#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/RealTime.h"

using MorvaEngine::KeyCode;

namespace {
using IVector2 = MorvaEngine::Vector2;
using IVector3 = MorvaEngine::Vector3;

// Turns touches, mouse buttons and submit keys into press, drag, click, hover, select and tooltip
// events. Each source fills a MouseOrTouch record with its position, movement and the object under
// it, makes it currentTouch and calls ProcessTouch with a pressed and an unpressed flag. The
// press, move and release steps keep their progress in that record from frame to frame. An event
// goes to its callback, when one is set, and then through Notify as a message to the object.
// currentScheme and currentTouch have to be set before ProcessTouch, because the thresholds and
// the steps read them.
constexpr float kDoubleClickWindow = 0.35f;
// Compared with a squared length, so it stands for a movement of about 0.03 units.
constexpr float kMouseMoveEpsilon = 0.001f;
constexpr float kStillMouseRaycastDelay = 0.02f;
constexpr float kAxisThreshold = 0.75f;
// The shortest time between two steps of a held axis, which gives at most four steps a second.
constexpr float kAxisRepeatDelay = 0.25f;

// Squared lengths are compared with squared thresholds throughout, which saves the square root.
float SqrMagnitude(IVector2 v) { return v.x * v.x + v.y * v.y; }
// Relies on consecutive key codes for the mouse buttons: button 2 gives the code two after Mouse0.
KeyCode MouseKey(int32_t button) { return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button); }
}  // namespace

// --- Delivery ---

void UICamera::Notify(GameObject* go, System::String* funcName, System::Object* obj) {
    // An event raised by a receiver while another is being delivered is dropped.
    if (mNotifying) return;
    mNotifying = true;
    // Both sends sit inside this check, so an inactive target also keeps the event from the
    // generic handler.
    if (LiroTools::GetActive(go)) {
        go->SendMessage(funcName, obj, MorvaEngine::SendMessageOptions::DontRequireReceiver);
        // The generic handler gets a copy of every delivered event, except when it is the target
        // itself, which would otherwise receive the event twice.
        GameObject* generic = mGenericHandler.Get();
        if (managed::IsAlive(generic) && !Same(generic, go))
            generic->SendMessage(funcName, obj, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    }
    mNotifying = false;
}

// Does nothing while no tooltip is up, so the press, drag, release and hover steps can call it
// freely.
void UICamera::HideTooltip() {
    if (mTooltip) ShowTooltip(false);
}

// The receiver is whatever mTooltip holds on entry. It is cleared only after the hide event has
// gone out.
void UICamera::ShowTooltip(bool val) {
    // Zero means that no tooltip is waiting; ProcessMouse tests for it before it restarts the
    // delay.
    mTooltipTime = 0.0f;
    GameObject* target = mTooltip.Get();
    if (onTooltip.Get() != nullptr) onTooltip->Invoke(target, val);
    Notify(target, MORVA_LITERAL("OnTooltip"), managed::Box(val));
    if (!val) mTooltip = nullptr;
}

// Returns the distances already squared, ready to compare with SqrMagnitude. A click threshold of
// 10 becomes 100, and a movement of (6, 8) also gives 100, which does not exceed it, so the click
// survives.
UICamera::TouchThresholds UICamera::Thresholds() {
    const bool isMouse = currentScheme == ControlScheme::Mouse;
    // The event handler's settings.
    UICamera* handler = get_eventHandler();
    const UICamera* settings = handler != nullptr ? handler : this;
    float drag = isMouse ? settings->mouseDragThreshold : settings->touchDragThreshold;
    float click = isMouse ? settings->mouseClickThreshold : settings->touchClickThreshold;
    return TouchThresholds{isMouse, drag * drag, click * click};
}

// Needs currentTouch, and raises a null reference without it. A call with pressed set skips the
// move step, so a drag can start at the earliest on the next call.
void UICamera::ProcessTouch(bool pressed, bool unpressed) {
    MouseOrTouch* touch = currentTouch.Get();
    if (touch == nullptr) managed::ThrowNullReference();
    // Taken before the press step, which may switch currentScheme to Touch. A release in the same
    // call therefore still uses the distances and the mouse flag of the scheme it came in with.
    TouchThresholds t = Thresholds();
    if (pressed)
        ProcessPress(touch);
    else
        ProcessMove(touch, t);
    // After the press or move of the same call: a press and release in one frame give both.
    if (unpressed) ProcessRelease(touch, t);
}

// Starts a new gesture on touch->current: the old object is let go, the drag and click state is
// reset, and only then does the new object hear of its press.
void UICamera::ProcessPress(MouseOrTouch* touch) {
    HideTooltip();
    touch->pressStarted = true;
    // A press that was never released lets go of its object first.
    if (onPress.Get() != nullptr && touch->pressed) onPress->Invoke(touch->pressed.Get(), false);
    Notify(touch->pressed.Get(), MORVA_LITERAL("OnPress"), managed::Box(false));
    touch->pressed = touch->current;
    // pressed and dragged stay fixed for the gesture while current follows the pointer; comparing
    // them tells the release step whether to click or to drop.
    touch->dragged = touch->current;
    // Reset before the press event, so a value that a receiver writes during that event is kept.
    touch->clickNotification = ClickNotification::BasedOnDelta;
    touch->totalDelta = Vector2{0.0f, 0.0f};
    touch->dragStarted = false;
    if (onPress.Get() != nullptr && touch->pressed) onPress->Invoke(touch->pressed.Get(), true);
    Notify(touch->pressed.Get(), MORVA_LITERAL("OnPress"), managed::Box(true));
    if (!(touch->pressed == mCurrentSelection.Get())) {
        HideTooltip();
        // Has to precede the selection, because set_selectedObject hands currentScheme on and
        // ChangeSelection puts it back later.
        currentScheme = ControlScheme::Touch;
        // This selection takes effect at the end of the frame; a release that counts as a click
        // sets it directly.
        set_selectedObject(touch->pressed.Get());
    }
}

void UICamera::ProcessMove(MouseOrTouch* touch, const TouchThresholds& t) {
    if (!touch->pressed) return;
    // A pointer held still over the same object sends no OnDrag. An object that changes under a
    // still pointer does pass, so its drag events are sent.
    if (SqrMagnitude(touch->delta) == 0.0f && touch->current == touch->last.Get()) return;
    // Sums up to the net displacement since the press, not the length of the path: 5 to the right
    // and 5 back give zero.
    touch->totalDelta.x += touch->delta.x;
    touch->totalDelta.y += touch->delta.y;
    float mag = SqrMagnitude(touch->totalDelta);
    bool justStarted = false;
    if (!touch->dragStarted && !(touch->last == touch->current.Get())) {
        // Onto another object before the drag threshold: the drag starts at once.
        touch->dragStarted = true;
        touch->delta = touch->totalDelta;
        isDragging = true;
        if (onDragStart.Get() != nullptr) onDragStart->Invoke(touch->dragged.Get());
        Notify(touch->dragged.Get(), MORVA_LITERAL("OnDragStart"), nullptr);
        // The object being left gets its OnDragOver here, so that the OnDragOut sent to it further
        // down has a partner. The full order is start, over the old, out of the old, over the new,
        // drag.
        if (onDragOver.Get() != nullptr) onDragOver->Invoke(touch->last.Get(), touch->dragged.Get());
        Notify(touch->last.Get(), MORVA_LITERAL("OnDragOver"), touch->dragged.Get());
        isDragging = false;
    } else if (!touch->dragStarted && t.drag2 < mag) {
        // With a drag threshold of 4, moves of 3 and then 2 along one axis give 25 against 16, so
        // the drag starts on the second move with a delta of 5.
        touch->dragStarted = true;
        touch->delta = touch->totalDelta;
        // Set only here, because the branch above has already sent OnDragStart itself.
        justStarted = true;
    }
    if (!touch->dragStarted) return;
    HideTooltip();
    isDragging = true;
    if (justStarted) {
        if (onDragStart.Get() != nullptr) onDragStart->Invoke(touch->dragged.Get());
        Notify(touch->dragged.Get(), MORVA_LITERAL("OnDragStart"), nullptr);
        if (onDragOver.Get() != nullptr) onDragOver->Invoke(touch->current.Get(), touch->dragged.Get());
        Notify(touch->current.Get(), MORVA_LITERAL("OnDragOver"), touch->dragged.Get());
    } else if (!(touch->last == touch->current.Get())) {
        if (onDragOut.Get() != nullptr) onDragOut->Invoke(touch->last.Get(), touch->dragged.Get());
        Notify(touch->last.Get(), MORVA_LITERAL("OnDragOut"), touch->dragged.Get());
        if (onDragOver.Get() != nullptr) onDragOver->Invoke(touch->current.Get(), touch->dragged.Get());
        Notify(touch->current.Get(), MORVA_LITERAL("OnDragOver"), touch->dragged.Get());
    }
    // On the first drag frame the delta carries the whole movement since the press.
    if (onDrag.Get() != nullptr) onDrag->Invoke(touch->dragged.Get(), touch->delta);
    Notify(touch->dragged.Get(), MORVA_LITERAL("OnDrag"), managed::Box(touch->delta));
    // Keeps the out and over events from repeating next time, and leaves in last the object that
    // the release step must send the closing OnDragOut to.
    touch->last = touch->current;
    isDragging = false;
    // Reached only once a drag has started. None then lasts until the next press, so dragging
    // beyond the click distance and returning to the start gives no click.
    if (touch->clickNotification == ClickNotification::BasedOnDelta && t.click2 < mag)
        touch->clickNotification = ClickNotification::None;
}

// Ends the gesture in a fixed order: the drag is closed, the press is released, and then comes
// either selection with a possible click or a drop.
void UICamera::ProcessRelease(MouseOrTouch* touch, const TouchThresholds& t) {
    touch->pressStarted = false;
    HideTooltip();
    if (touch->pressed) {
        if (touch->dragStarted) {
            if (onDragOut.Get() != nullptr) onDragOut->Invoke(touch->last.Get(), touch->dragged.Get());
            Notify(touch->last.Get(), MORVA_LITERAL("OnDragOut"), touch->dragged.Get());
            if (onDragEnd.Get() != nullptr) onDragEnd->Invoke(touch->dragged.Get());
            Notify(touch->dragged.Get(), MORVA_LITERAL("OnDragEnd"), nullptr);
        }
        // Goes to the object that took the press, wherever the pointer is now, so each press is
        // matched by a release.
        if (onPress.Get() != nullptr) onPress->Invoke(touch->pressed.Get(), false);
        Notify(touch->pressed.Get(), MORVA_LITERAL("OnPress"), managed::Box(false));
        // The mouse now rests over the object it was released on.
        if (t.mouse) {
            if (onHover.Get() != nullptr) onHover->Invoke(touch->current.Get(), true);
            Notify(touch->current.Get(), MORVA_LITERAL("OnHover"), managed::Box(true));
        }
        mHover = touch->current.Get();
        float mag = SqrMagnitude(touch->totalDelta);
        // Slipping just off an object within the drag distance still selects it, but does not
        // click it, since the click also needs pressed to equal current. The controller has no
        // such tolerance and must end on the same object.
        if (touch->dragged == touch->current.Get() ||
            (currentScheme != ControlScheme::Controller && touch->clickNotification != ClickNotification::None &&
             mag < t.drag2)) {
            // Released over the pressed object (or hardly moved): select it now and click.
            mNextSelection = nullptr;
            if (!(touch->pressed == mCurrentSelection.Get())) {
                // Written directly, because set_selectedObject waits for the end of the frame and
                // OnClick below would still find the old selection.
                mCurrentSelection = touch->pressed.Get();
                if (onSelect.Get() != nullptr) onSelect->Invoke(touch->pressed.Get(), true);
                Notify(touch->pressed.Get(), MORVA_LITERAL("OnSelect"), managed::Box(true));
            }
            if (touch->clickNotification != ClickNotification::None && touch->pressed == touch->current.Get()) {
                float now = RealTime::get_time();
                if (onClick.Get() != nullptr) onClick->Invoke(touch->pressed.Get());
                Notify(touch->pressed.Get(), MORVA_LITERAL("OnClick"), nullptr);
                // Clicks at 10.0 and 10.3 make a double click, as 10.35 lies after 10.3. OnClick
                // has already been sent for the second one. A third at 10.6 doubles again, because
                // every click renews clickTime.
                if (touch->clickTime + kDoubleClickWindow > now) {
                    if (onDoubleClick.Get() != nullptr) onDoubleClick->Invoke(touch->pressed.Get());
                    Notify(touch->pressed.Get(), MORVA_LITERAL("OnDoubleClick"), nullptr);
                }
                touch->clickTime = now;
            }
        } else if (touch->dragStarted) {
            // The object under the pointer receives the drop, with the dragged object as the
            // argument.
            if (onDrop.Get() != nullptr) onDrop->Invoke(touch->current.Get(), touch->dragged.Get());
            Notify(touch->current.Get(), MORVA_LITERAL("OnDrop"), touch->dragged.Get());
        }
    }
    // Runs even when nothing was pressed. With pressed empty, ProcessMove returns at once until
    // the next press.
    touch->dragStarted = false;
    touch->pressed = nullptr;
    touch->dragged = nullptr;
}

// --- Touches ---

void UICamera::ProcessTouches() {
    currentScheme = ControlScheme::Touch;
    int32_t count = MorvaEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        MorvaEngine::Touch input = MorvaEngine::Input::GetTouch(i);
        // Without multi-touch the finger uses the fixed id 1, and the loop stops after the first
        // touch.
        currentTouchID = allowMultiTouch ? input.get_fingerId() : 1;
        MouseOrTouch* touch = GetTouch(currentTouchID);
        currentTouch = touch;
        MorvaEngine::TouchPhase phase = input.get_phase();
        // A set touchBegan counts as a press as well, so a touch can start without its Began phase
        // being seen here.
        bool pressed = phase == MorvaEngine::TouchPhase::Began || touch->touchBegan;
        bool unpressed = phase == MorvaEngine::TouchPhase::Canceled || phase == MorvaEngine::TouchPhase::Ended;
        touch->touchBegan = false;
        IVector2 position = input.get_position();
        // A press has no earlier position to measure from, so its delta is zero. Otherwise pos
        // still holds the previous position, which is why it is overwritten only afterwards.
        touch->delta = pressed ? IVector2{0.0f, 0.0f} : IVector2{position.x - touch->pos.x, position.y - touch->pos.y};
        touch->pos = position;
        // A failed raycast leaves hoveredObject at its old value, so it must be replaced here:
        // first by fallThrough, then by the generic handler if that is not alive.
        if (!Raycast(IVector3{touch->pos.x, touch->pos.y, 0.0f})) hoveredObject = fallThrough.Get();
        if (!managed::IsAlive(hoveredObject.Get())) hoveredObject = mGenericHandler.Get();
        // The previous object has to be saved before current changes, since ProcessMove compares
        // the two to find out that the pointer crossed onto another object.
        touch->last = touch->current;
        touch->current = hoveredObject.Get();
        lastTouchPosition = touch->pos;
        if (pressed)
            touch->pressedCam = currentCamera.Get();
        else if (touch->pressed)
            currentCamera = touch->pressedCam.Get();
        // The platform's multi-tap count makes this release a double click.
        if (input.get_tapCount() > 1) touch->clickTime = RealTime::get_time();
        // While the finger holds an object, currentCamera is by now the camera of the press, even
        // if the raycast has moved on to another one.
        ProcessTouch(pressed, unpressed);
        // Only after ProcessTouch, which still needs the record for the release.
        if (unpressed) RemoveTouch(currentTouchID);
        touch->last = nullptr;
        currentTouch = nullptr;
        if (!allowMultiTouch) break;
    }
    // A lifting finger is still reported in the frame it lifts, so the mouse comes back only from the
    // second frame without touches.
    if (count > 0) {
        mUsingTouchEvents = true;
    } else if (mUsingTouchEvents) {
        mUsingTouchEvents = false;
    } else if (useMouse) {
        ProcessMouse();
    }
}

// --- Mouse ---

void UICamera::ProcessMouse() {
    // There is one record per button, so each can press and drag on its own, but all three share
    // the position and the hovered object. The first also stands for the pointer itself.
    managed::Array<MouseOrTouch*>* mice = Mice();
    MouseOrTouch* first = mice->Get()[0];
    IVector3 mouse = MorvaEngine::Input::get_mousePosition();
    lastTouchPosition = IVector2{mouse.x, mouse.y};
    first->delta = IVector2{mouse.x - first->pos.x, mouse.y - first->pos.y};
    first->pos = lastTouchPosition;
    bool posChanged = SqrMagnitude(first->delta) > kMouseMoveEpsilon;
    for (int32_t i = 1; i < 3; ++i) {
        mice->Get()[i]->pos = first->pos;
        mice->Get()[i]->delta = first->delta;
    }

    // isPressed means that a button is down, justPressed that it went down in this frame. Hover
    // changes wait while a button is held.
    bool isPressed = false;
    bool justPressed = false;
    for (int32_t i = 0; i < 3; ++i) {
        if (MorvaEngine::Input::GetMouseButtonDown(i)) {
            currentScheme = ControlScheme::Mouse;
            justPressed = true;
            isPressed = true;
        } else if (MorvaEngine::Input::GetMouseButton(i)) {
            currentScheme = ControlScheme::Mouse;
            isPressed = true;
        }
    }

    float now = RealTime::get_time();
    // A still mouse is checked again after 0.02 seconds, so that objects moving under it are
    // noticed. After a raycast at 1.00 a frame at 1.016 is skipped and one at 1.033 casts again.
    if (isPressed || posChanged || mNextRaycast < now) {
        mNextRaycast = now + kStillMouseRaycastDelay;
        if (!Raycast(mouse)) hoveredObject = fallThrough.Get();
        if (!managed::IsAlive(hoveredObject.Get())) hoveredObject = mGenericHandler.Get();
        for (int32_t i = 0; i < 3; ++i) mice->Get()[i]->current = hoveredObject.Get();
    }

    // Worked out before the buttons run, because ProcessMove may overwrite first->last and the
    // hover step at the end still needs the answer.
    bool highlightChanged = !(first->last == first->current.Get());
    if (highlightChanged) currentScheme = ControlScheme::Mouse;

    if (isPressed) {
        mTooltipTime = 0.0f;
    } else if (posChanged && (!stickyTooltip || highlightChanged)) {
        // Moving pushes a waiting tooltip back by the full delay; with none waiting, it hides the
        // one on show. A sticky tooltip reacts only when the hovered object changes.
        if (mTooltipTime != 0.0f)
            mTooltipTime = RealTime::get_time() + tooltipDelay;
        else if (mTooltip)
            ShowTooltip(false);
    }

    if (posChanged && onMouseMove.Get() != nullptr) {
        currentTouch = first;
        onMouseMove->Invoke(first->delta);
        currentTouch = nullptr;
    }

    // The old object loses hover before the buttons are processed, and the new one gains it after
    // them. During a held drag the old object keeps it.
    if ((justPressed || !isPressed) && highlightChanged && managed::IsAlive(mHover.Get())) {
        currentScheme = ControlScheme::Mouse;
        currentTouch = first;
        HideTooltip();
        if (onHover.Get() != nullptr) onHover->Invoke(mHover.Get(), false);
        Notify(mHover.Get(), MORVA_LITERAL("OnHover"), managed::Box(false));
        mHover = nullptr;
    }

    for (int32_t i = 0; i < 3; ++i) {
        bool pressed = MorvaEngine::Input::GetMouseButtonDown(i);
        bool unpressed = MorvaEngine::Input::GetMouseButtonUp(i);
        if (pressed || unpressed) currentScheme = ControlScheme::Mouse;
        MouseOrTouch* button = mice->Get()[i];
        currentTouch = button;
        // Buttons 0, 1 and 2 get the ids -1, -2 and -3, apart from the controller's -100.
        currentTouchID = -1 - i;
        currentKey = MouseKey(i);
        if (pressed)
            button->pressedCam = currentCamera.Get();
        else if (button->pressed)
            currentCamera = button->pressedCam.Get();
        // Called for idle buttons too; with nothing pressed the move step returns at once.
        ProcessTouch(pressed, unpressed);
        currentKey = KeyCode::None;
    }

    if (!isPressed && highlightChanged) {
        currentScheme = ControlScheme::Mouse;
        mTooltipTime = RealTime::get_time() + tooltipDelay;
        mHover = first->current.Get();
        currentTouch = first;
        if (onHover.Get() != nullptr) onHover->Invoke(mHover.Get(), true);
        Notify(mHover.Get(), MORVA_LITERAL("OnHover"), managed::Box(true));
    }
    currentTouch = nullptr;
    // The baseline for highlightChanged in the next frame, so it must stay behind the hover
    // events.
    first->last = first->current;
    for (int32_t i = 1; i < 3; ++i) mice->Get()[i]->last = first->last;
}

// --- Keyboard and controller ---

void UICamera::ProcessOthers() {
    currentTouchID = -100;
    MouseOrTouch* pad = Controller();
    currentTouch = pad;

    bool submitKeyDown = false;
    bool submitKeyUp = false;
    // Both submit keys are read before ProcessTouch runs once for them. If several apply, the last
    // one tested stays in currentKey.
    if (submitKey0 != KeyCode::None && KeyState(GetKeyDown, submitKey0)) {
        currentKey = submitKey0;
        submitKeyDown = true;
    }
    if (submitKey1 != KeyCode::None && KeyState(GetKeyDown, submitKey1)) {
        currentKey = submitKey1;
        submitKeyDown = true;
    }
    if (submitKey0 != KeyCode::None && KeyState(GetKeyUp, submitKey0)) {
        currentKey = submitKey0;
        submitKeyUp = true;
    }
    if (submitKey1 != KeyCode::None && KeyState(GetKeyUp, submitKey1)) {
        currentKey = submitKey1;
        submitKeyUp = true;
    }
    if (submitKeyDown || submitKeyUp) {
        currentScheme = ControlScheme::Controller;
        pad->last = pad->current;
        // The controller has no pointer, so the selection stands in for the hovered object, and
        // pressing and releasing submit on it clicks it.
        pad->current = mCurrentSelection.Get();
        ProcessTouch(submitKeyDown, submitKeyUp);
        pad->last = nullptr;
    }

    // Keys and axes are added up and only the sign is used: up on both gives 2 and sends one
    // UpArrow, while up on one and down on the other cancel out.
    int32_t vertical = 0;
    int32_t horizontal = 0;
    if (useKeyboard) {
        // Letters typed into a text field do not navigate.
        if (inputHasFocus) {
            vertical += GetDirection(KeyCode::UpArrow, KeyCode::DownArrow);
            horizontal += GetDirection(KeyCode::RightArrow, KeyCode::LeftArrow);
        } else {
            vertical += GetDirection(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
            horizontal += GetDirection(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
        }
    }
    if (useController) {
        if (verticalAxisName != nullptr && verticalAxisName->Length() > 0) vertical += GetDirection(verticalAxisName);
        if (horizontalAxisName != nullptr && horizontalAxisName->Length() > 0)
            horizontal += GetDirection(horizontalAxisName);
    }

    // Reads the selection anew on each call, so a key sent later in the frame follows a selection
    // that an earlier one changed.
    auto sendKey = [](KeyCode key) {
        GameObject* selection = mCurrentSelection.Get();
        if (onKey.Get() != nullptr) onKey->Invoke(selection, key);
        Notify(selection, MORVA_LITERAL("OnKey"), managed::Box(key));
    };
    if (vertical != 0) {
        currentScheme = ControlScheme::Controller;
        sendKey(vertical > 0 ? KeyCode::UpArrow : KeyCode::DownArrow);
    }
    if (horizontal != 0) {
        currentScheme = ControlScheme::Controller;
        sendKey(horizontal > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow);
    }
    if (useKeyboard && KeyState(GetKeyDown, KeyCode::Tab)) {
        currentKey = KeyCode::Tab;
        currentScheme = ControlScheme::Controller;
        sendKey(KeyCode::Tab);
    }
    // Either cancel key reads as Escape to the selection.
    if (cancelKey0 != KeyCode::None && KeyState(GetKeyDown, cancelKey0)) {
        // currentKey keeps the real key while the message carries Escape. Both cancel keys in one
        // frame send Escape twice.
        currentKey = cancelKey0;
        currentScheme = ControlScheme::Controller;
        sendKey(KeyCode::Escape);
    }
    if (cancelKey1 != KeyCode::None && KeyState(GetKeyDown, cancelKey1)) {
        currentKey = cancelKey1;
        currentScheme = ControlScheme::Controller;
        sendKey(KeyCode::Escape);
    }
    currentTouch = nullptr;
    currentKey = KeyCode::None;
}

// Reacts only in the frame the key goes down, so holding it does not repeat. If both go down
// together, up wins.
int32_t UICamera::GetDirection(KeyCode up, KeyCode down) {
    if (KeyState(GetKeyDown, up)) return 1;
    if (KeyState(GetKeyDown, down)) return -1;
    return 0;
}

// Two keys for the same direction still count as a single step.
int32_t UICamera::GetDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1) {
    if (KeyState(GetKeyDown, up0) || KeyState(GetKeyDown, up1)) return 1;
    if (KeyState(GetKeyDown, down0) || KeyState(GetKeyDown, down1)) return -1;
    return 0;
}

// Turns an axis into steps. A stick held at 0.8 gives 1 at time 10.0 and then 0 until 10.25 has
// passed. mNextEvent serves both axes, so a step on one also holds back the other.
int32_t UICamera::GetDirection(System::String* axis) {
    float time = RealTime::get_time();
    if (mNextEvent < time && axis != nullptr && axis->Length() > 0) {
        float val = managed::Ptr<GetAxisFunc>(GetAxis.Get())->Invoke(axis);
        if (val > kAxisThreshold) {
            mNextEvent = time + kAxisRepeatDelay;
            return 1;
        }
        if (val < -kAxisThreshold) {
            mNextEvent = time + kAxisRepeatDelay;
            return -1;
        }
    }
    return 0;
}
