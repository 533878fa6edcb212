/*
 * Turns touch callbacks into per-frame touch records and a simulated mouse. UpdateTouches writes
 * callbacks into a table of live slots; AdvanceTouchFrame closes the frame by ageing the slots,
 * copying them to a snapshot, raising the frame number and deriving mouse state and GUI events.
 * Touch queries read the snapshot, so a later callback doesn't change their answers before the
 * next advance. Frame numbers tie the two tables together: a snapshot entry is current when its
 * lastFrame is frame - 1. InitInputState has to run before the first callback, because it numbers
 * the slots.
 */
#include "platform/ios/TouchInput.h"

#include <algorithm>
#include <cfloat>
#include <set>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SensorInput.h"
#include "platform/ios/Views.h"

namespace ios {
namespace {

struct TouchSlot {
    TouchRecord record;
    const Touch* touch = nullptr;  // null: the slot is free
    // The frame that last updated or aged the slot. 0 lies below the first frame number, so it
    // marks a slot not yet updated.
    uint32_t lastFrame = 0;
    float timestamp = 0;
    int32_t pendingPhase = 0;  // an end that arrived in the frame of the Began; 0 none
};

bool IsFinishedPhase(int32_t phase) { return phase == kTouchEnded || phase == kTouchCanceled; }

struct TouchModuleState {
    TouchSlot live[kMaxTouches];
    // One past the highest slot in use, not the number of touches: free slots may lie below it.
    int liveCount = 0;
    TouchSlot snapshot[kMaxTouches];
    int snapshotCount = 0;
    // The frame still open for callbacks; frame - 1 is the one the snapshot shows.
    uint32_t frame = 1;
    std::set<const View*> ignoredViews;
    std::set<const View*> mainViewViews;
    const View* mainView = nullptr;
    int previousActiveCount = 0;
    float previousAverage[2] = {0, 0};
    bool previousDown[2] = {false, false};
};
TouchModuleState s_TouchState;

// The snapshot marks touches set by SetFrameTouches with this stand-in touch.
const Touch* const kSnapshotTouchMarker = reinterpret_cast<const Touch*>(&s_TouchState);

// Drops free slots from the end only, since a finger keeps its slot for life. With slot 0 in use
// and slots 1 and 2 free, a count of 3 becomes 1.
void ShrinkLiveCount() {
    int count = s_TouchState.liveCount;
    while (count > 0 && s_TouchState.live[count - 1].touch == nullptr) --count;
    s_TouchState.liveCount = count;
}

// Finds the slot that still follows this touch. A slot whose end has arrived, shown or pending,
// doesn't match, so a touch object that begins again in the same frame gets a new slot and the
// finished record survives.
TouchSlot* FindSlot(const Touch* touch, uint32_t frame) {
    for (int i = 0; i < s_TouchState.liveCount; ++i) {
        TouchSlot& slot = s_TouchState.live[i];
        if (slot.touch != touch || IsFinishedPhase(slot.pendingPhase)) continue;
        if (slot.lastFrame == frame && IsFinishedPhase(slot.record.phase)) continue;
        return &slot;
    }
    return nullptr;
}

// Takes the lowest free index, so finger ids are reused from 0 up. The slot stays free until the
// caller sets its touch.
TouchSlot* TakeFreeSlot() {
    for (int i = 0; i < kMaxTouches; ++i) {
        TouchSlot& slot = s_TouchState.live[i];
        if (slot.touch != nullptr) continue;
        s_TouchState.liveCount = std::max(s_TouchState.liveCount, i + 1);
        return &slot;
    }
    return nullptr;
}

// Engine pixels from view points: y grows upwards, the view's bounds span the screen's pixels.
void ConvertToScreen(const Point& p, const View* reference, float out[2]) {
    const ScreenManager& screen = GetScreenManager();
    const float W = float(screen.GetWidth()), H = float(screen.GetHeight());
    const Size bounds = reference ? reference->Bounds().size : Size();
    // With 400 x 800 point bounds on an 800 x 1600 pixel screen, the point (100, 200) becomes x =
    // 800 * 100 / 400 = 200 and y = 1600 * (1 - 200 / 800) = 1200. A zero extent gives the left or
    // top edge instead of a division by zero.
    out[0] = bounds.width != 0 ? W * p.x / bounds.width : 0;
    out[1] = bounds.height != 0 ? H * (1 - p.y / bounds.height) : H;
}

// Merges one callback into the slot. The first update of a frame restarts the deltas and takes
// over the phase; later ones in that frame add to the deltas and change the phase only where no
// Began would be hidden.
void UpdateSlot(TouchSlot& slot, const Touch& touch, uint32_t frame) {
    const int32_t phase = touch.phase;
    bool reset = false;
    if (phase == kTouchBegan) {
        // Taking the touch's own time as the start makes the time delta of a Began 0.
        slot.timestamp = touch.timestamp > 0 ? float(touch.timestamp) : 0;
        reset = true;
    } else if (slot.lastFrame < frame) {
        reset = true;
    } else if (IsFinishedPhase(phase)) {
        // The Began stays visible this frame; the end shows in the next.
        if (slot.record.phase == kTouchBegan)
            slot.pendingPhase = phase;
        else
            slot.record.phase = phase;
    } else if (phase == kTouchMoved && slot.record.phase == kTouchStationary) {
        // A Began followed by a move in the same frame stays Began; only Stationary is raised to
        // Moved.
        slot.record.phase = kTouchMoved;
    }
    if (reset) {
        slot.record.positionDelta[0] = slot.record.positionDelta[1] = 0;
        slot.record.timeDelta = 0;
        slot.record.tapCount = 0;
        slot.record.phase = phase;
        slot.pendingPhase = 0;
    }

    const bool inMainView = s_TouchState.mainViewViews.count(touch.view) != 0;
    // Until a main view is set, views measured in its coordinates fall back to their own.
    const View* reference = inMainView && s_TouchState.mainView ? s_TouchState.mainView : touch.view;
    const Point location = touch.LocationInView(reference);
    const Point previous = touch.PreviousLocationInView(reference);
    float now[2], before[2];
    ConvertToScreen(location, reference, now);
    ConvertToScreen(previous, reference, before);
    slot.record.position[0] = now[0];
    slot.record.position[1] = now[1];
    slot.record.rawPosition[0] = location.x;
    slot.record.rawPosition[1] = location.y;
    // Sums the steps of the frame's callbacks: moves of 3 and then 4 pixels give a delta of 7.
    slot.record.positionDelta[0] += now[0] - before[0];
    slot.record.positionDelta[1] += now[1] - before[1];

    slot.record.tapCount = touch.tapCount;
    const float stamp = float(touch.timestamp);
    slot.record.timeDelta += std::max(0.0f, stamp - slot.timestamp);
    slot.record.timeDelta = std::max(0.0f, slot.record.timeDelta);
    slot.lastFrame = frame;
    slot.timestamp = std::max(0.0f, stamp);
}

// Counts only entries that GetTouchCount counts, so index is a rank and not a slot number: with
// touches in slots 0 and 2, index 1 gives slot 2.
const TouchSlot* SnapshotTouchAt(int index) {
    const uint32_t closed = s_TouchState.frame - 1;
    int seen = 0;
    for (int i = 0; i < s_TouchState.snapshotCount; ++i) {
        const TouchSlot& slot = s_TouchState.snapshot[i];
        if (slot.touch == nullptr || slot.lastFrame != closed) continue;
        if (seen++ == index) return &slot;
    }
    return nullptr;
}

InputEvent MouseEventFromTouches(int32_t type, int32_t button) {
    InputEvent event;
    event.type = type;
    event.button = button;
    InputManager* input = GetInputManagerPtr();
    const float H = float(GetScreenManager().GetHeight());
    if (input != nullptr) {
        // The input manager's y grows upwards and the event's downwards: on a 1600 pixel high
        // screen, y 1200 becomes 400.
        event.mousePosition = Vector2f(input->GetMousePosition()[0], H - input->GetMousePosition()[1]);
        event.delta = Vector2f(input->GetMouseDelta()[0], input->GetMouseDelta()[1]);
    }
    event.pressure = 1.0f;
    // The highest tap count among the touches looked at, and at least 1 when none reports more.
    int32_t clicks = 1;
    const int active = GetActiveTouchCount();
    for (int i = 0; i < active; ++i) {
        TouchRecord record;
        if (GetTouch(i, record)) clicks = std::max(clicks, record.tapCount);
    }
    event.clickCount = clicks;
    return event;
}

void PostMouseEvent(const InputEvent& event) {
    if (InputEventQueue* queue = GetInputEventQueuePtr()) queue->Post(event);
}

// Reads the snapshot through the public queries, so it has to run after the frame number is
// raised. The number of unfinished touches decides the buttons: two fingers hold Mouse0 and
// Mouse1. The mean position of the frame's touches is the pointer.
void SimulateMouse() {
    TouchModuleState& state = s_TouchState;
    InputManager* input = GetInputManagerPtr();
    const int active = GetActiveTouchCount();
    bool down[3];
    for (int i = 0; i < 3; ++i) {
        // A key is released only if touches held it in the previous frame, so keys that touches
        // did not press are left alone.
        down[i] = i < active;
        if (input == nullptr) continue;
        if (i < active)
            input->SetKeyState(kMouseButton0KeyCode + i, true);
        else if (i < state.previousActiveCount)
            input->SetKeyState(kMouseButton0KeyCode + i, false);
    }
    state.previousActiveCount = active;

    // Includes touches that ended in this frame, so the pointer still gets a position when the
    // last finger lifts.
    const int count = GetTouchCount();
    float delta[2] = {0, 0};
    if (count > 0) {
        float average[2] = {0, 0};
        for (int i = 0; i < count; ++i) {
            TouchRecord record;
            GetTouch(i, record);
            average[0] += record.position[0];
            average[1] += record.position[1];
        }
        average[0] /= float(count);
        average[1] /= float(count);
        delta[0] = average[0] - state.previousAverage[0];
        delta[1] = average[1] - state.previousAverage[1];
        if (input != nullptr) {
            input->SetMousePosition(average[0], average[1]);
            input->SetMouseDelta(delta[0], delta[1]);
            input->SetMouseScrollDelta(0, 0);
        }
        state.previousAverage[0] = average[0];
        state.previousAverage[1] = average[1];
    } else if (input != nullptr) {
        // Without touches the input manager's own delta decides whether a move event is posted.
        delta[0] = input->GetMouseDelta()[0];
        delta[1] = input->GetMouseDelta()[1];
    }

    const float* scroll = input ? input->GetMouseScrollDelta() : nullptr;
    const float length2 =
        delta[0] * delta[0] + delta[1] * delta[1] + (scroll ? scroll[0] * scroll[0] + scroll[1] * scroll[1] : 0.0f);
    // The limit is on the squared length, so movement up to 0.001 pixels posts nothing.
    if (length2 > 1e-6f) {
        int32_t type = InputEvent::kMouseMove, button = 0;
        // A drag needs the button down in this frame and the one before, so the frame of a press
        // posts a plain move. Button 1 wins when both are held.
        if (down[1] && state.previousDown[1]) {
            type = InputEvent::kMouseDrag, button = 1;
        } else if (down[0] && state.previousDown[0]) {
            type = InputEvent::kMouseDrag;
        }
        PostMouseEvent(MouseEventFromTouches(type, button));
    }

    // Presses and releases follow the move event, so the GUI has the new pointer position before
    // the button changes. Only the first two buttons make events; the third touch sets just its
    // key state.
    for (int button = 0; button < 2; ++button) {
        if (down[button] == state.previousDown[button]) continue;
        PostMouseEvent(MouseEventFromTouches(down[button] ? InputEvent::kMouseDown : InputEvent::kMouseUp, button));
        if (!down[button]) {
            // Moves the GUI's idea of the pointer off every control, so nothing stays hot.
            InputEvent away;
            away.type = InputEvent::kMouseUp;
            away.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
            away.button = 0;
            away.pressure = 0;
            away.clickCount = 0;
            PostMouseEvent(away);
        }
        state.previousDown[button] = down[button];
    }
}

}  // namespace

// Applies one callback. Slots that finished in an earlier frame are freed first, which makes room
// for new fingers before the callback's touches are matched.
void UpdateTouches(const std::vector<Touch*>& touches, const std::vector<Touch*>& allTouches) {
    TouchModuleState& state = s_TouchState;
    const uint32_t frame = state.frame;
    for (int i = 0; i < state.liveCount; ++i) {
        TouchSlot& slot = state.live[i];
        // An ended touch keeps its slot to the close of its frame, so the snapshot can still show
        // the end.
        if (slot.lastFrame < frame && slot.touch != nullptr && IsFinishedPhase(slot.record.phase)) slot.touch = nullptr;
    }
    ShrinkLiveCount();

    for (const Touch* touch : touches) {
        if (touch == nullptr || state.ignoredViews.count(touch->view) != 0) continue;
        TouchSlot* slot = FindSlot(touch, frame);
        if (slot == nullptr) {
            slot = TakeFreeSlot();
            if (slot == nullptr) continue;  // all 128 fingers are tracked: dropped
            slot->touch = touch;
            // Forces UpdateSlot to reset what the slot's previous touch left behind. The finger id
            // is kept, as it belongs to the slot.
            slot->lastFrame = 0;
        }
        UpdateSlot(*slot, *touch, frame);
    }

    for (int i = 0; i < state.liveCount; ++i) {
        TouchSlot& slot = state.live[i];
        // Slots with a pending end are left out: their touch is over and may rightly be missing
        // from the event's list.
        if (slot.touch == nullptr || IsFinishedPhase(slot.record.phase) || IsFinishedPhase(slot.pendingPhase)) continue;
        if (std::find(allTouches.begin(), allTouches.end(), slot.touch) != allTouches.end()) continue;
        slot.record.phase = kTouchCanceled;
        ReportLogMessage("Stale touch detected!", __LINE__, kLogModeError);
    }
}

// The steps depend on their order: pending ends come before the stationary pass, both before the
// copy, and the mouse after the new frame number.
void AdvanceTouchFrame() {
    TouchModuleState& state = s_TouchState;
    const uint32_t frame = state.frame;
    for (int i = 0; i < state.liveCount; ++i) {
        TouchSlot& slot = state.live[i];
        // Touches updated in this frame wait. For a tap that begins and ends in frame 5, the
        // snapshot of 5 shows Began, that of 6 shows Ended, and the slot is freed by the first
        // callback from frame 7 on.
        if (slot.lastFrame >= frame || slot.touch == nullptr || IsFinishedPhase(slot.record.phase) ||
            !IsFinishedPhase(slot.pendingPhase))
            continue;
        slot.record.phase = slot.pendingPhase;
        slot.pendingPhase = 0;
        slot.record.positionDelta[0] = slot.record.positionDelta[1] = 0;
        slot.lastFrame = frame;
    }
    for (int i = 0; i < state.liveCount; ++i) {
        TouchSlot& slot = state.live[i];
        if (slot.lastFrame >= frame || slot.touch == nullptr || IsFinishedPhase(slot.record.phase)) continue;
        // An unfinished touch with no callback in this frame is resting. Stamping it with the
        // frame keeps it among the current touches.
        slot.record.phase = kTouchStationary;
        slot.record.positionDelta[0] = slot.record.positionDelta[1] = 0;
        slot.lastFrame = frame;
    }
    // Free slots below the count are copied too; readers skip them by their null touch.
    state.snapshotCount = state.liveCount;
    std::copy(state.live, state.live + state.liveCount, state.snapshot);
    {
        // Accelerometer readings file themselves by this number on their own thread.
        std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
        state.frame = frame + 1;
    }
    SimulateMouse();
    RunGameControllerPoll();
}

uint32_t GetInputFrameNumber() { return s_TouchState.frame; }

int GetTouchCount() {
    const uint32_t closed = s_TouchState.frame - 1;
    int count = 0;
    for (int i = 0; i < s_TouchState.snapshotCount; ++i) {
        const TouchSlot& slot = s_TouchState.snapshot[i];
        if (slot.touch != nullptr && slot.lastFrame == closed) ++count;
    }
    return count;
}

// Fingers may come and go between frames, so an index holds for one snapshot; fingerId is what
// identifies a finger across frames.
bool GetTouch(int index, TouchRecord& out) {
    if (index < 0) return false;
    const TouchSlot* slot = SnapshotTouchAt(index);
    if (slot == nullptr) return false;
    out = slot->record;
    return true;
}

int GetActiveTouchCount() {
    int count = 0;
    for (int i = 0; i < s_TouchState.snapshotCount; ++i) {
        const TouchSlot& slot = s_TouchState.snapshot[i];
        if (slot.touch != nullptr && !IsFinishedPhase(slot.record.phase)) ++count;
    }
    return count;
}

void SetViewTouchProcessing(const View* view, int mode) {
    // Removing the view first keeps it in at most one of the two sets.
    DropViewTouchProcessing(view);
    if (mode == 0) s_TouchState.ignoredViews.insert(view);
    if (mode == 1) s_TouchState.mainViewViews.insert(view);
}

// The sets hold bare addresses. A view that is destroyed has to be dropped, or a new view at the
// same address would inherit its mode.
void DropViewTouchProcessing(const View* view) {
    s_TouchState.ignoredViews.erase(view);
    s_TouchState.mainViewViews.erase(view);
}

// The pointer is not owned and is used on later touches, so it must stay valid until it is
// replaced or set to null.
void SetMainTouchView(const View* view) { s_TouchState.mainView = view; }

void ResetTouches() {
    s_TouchState.liveCount = 0;
    s_TouchState.snapshotCount = 0;
    for (int i = 0; i < kMaxTouches; ++i) {
        TouchSlot& slot = s_TouchState.live[i];
        slot = TouchSlot();
        // The one place that assigns finger ids: the slot's index. Without it every finger would
        // report 0.
        slot.record.fingerId = i;
        slot.record.phase = kTouchCanceled;
    }
}

void InitInputState() {
    {
        // Takes the same lock as AdvanceTouchFrame, because the sensor thread reads the number.
        std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
        s_TouchState.frame = 1;
    }
    ResetTouches();
    ClearAccelerationEvents();
}

void ShutdownInputState() {
    ResetTouches();
    ClearAccelerationEvents();
    if (GeneratesDeviceOrientationNotifications()) EndGeneratingDeviceOrientationNotifications();
}

// Writes only the snapshot, so the next AdvanceTouchFrame overwrites the records. A null array or
// a negative count leaves no touches.
void SetFrameTouches(const TouchRecord* touches, int count) {
    if (touches == nullptr || count < 0) count = 0;
    if (count > kMaxTouches) count = kMaxTouches;
    const uint32_t closed = s_TouchState.frame - 1;
    for (int i = 0; i < count; ++i) {
        TouchSlot& slot = s_TouchState.snapshot[i];
        slot = TouchSlot();
        slot.record = touches[i];
        slot.touch = kSnapshotTouchMarker;
        // Stamped with the closed frame, since GetTouchCount and GetTouch skip other entries.
        slot.lastFrame = closed;
    }
    s_TouchState.snapshotCount = count;
}

// Live slots are untouched, so fingers still down reappear with the next AdvanceTouchFrame.
void ClearFrameTouches() { s_TouchState.snapshotCount = 0; }

}  // namespace ios
