#pragma once
// Touch input: the views' touch callbacks update a live table of 128 finger slots; once a frame the
// table is aged and copied to a snapshot that the engine's touch queries read, and the touches drive
// the simulated mouse (buttons Mouse0-2, the mouse position and delta, and mouse events for the
// immediate-mode GUI). Main thread only.

#include <cstdint>
#include <vector>

namespace ios {

class View;
class Touch;

// The public record, in the field order of the managed touch record.
struct TouchRecord {
    int32_t fingerId = 0;
    float position[2] = {0, 0};       // engine pixels, origin bottom left
    float rawPosition[2] = {0, 0};    // in the view, in points, unconverted
    float positionDelta[2] = {0, 0};  // since the slot's first update of the frame
    float timeDelta = 0;
    int32_t tapCount = 0;
    int32_t phase = 0;  // Began 0, Moved 1, Stationary 2, Ended 3, Canceled 4
};

constexpr int kMaxTouches = 128;
enum TouchPhase : int32_t {
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4
};

// The views' callbacks: the callback's touches and the event's every touch.
void UpdateTouches(const std::vector<Touch*>& touches, const std::vector<Touch*>& allTouches);
// Once a frame: ages the live table, takes the snapshot, advances the input frame number, runs the
// mouse simulation and polls the game controllers.
void AdvanceTouchFrame();
uint32_t GetInputFrameNumber();

// The touches updated in the frame just closed (those that finished in it included).
int GetTouchCount();
// The index-th of them; false (out untouched) when there is none.
bool GetTouch(int index, TouchRecord& out);
// Snapshot touches that have not finished.
int GetActiveTouchCount();

// Mode 0: the view's touches are ignored; mode 1: they are measured in the main view's coordinates;
// anything else: in the view's own.
void SetViewTouchProcessing(const View* view, int mode);
void DropViewTouchProcessing(const View* view);
// The game view, whose coordinates the main-view set uses (set when the game view is made).
void SetMainTouchView(const View* view);

void ResetTouches();
// Start of graphics: frame number 1, an empty table and an empty acceleration queue. Shutdown: an
// empty table and queue and the device's orientation notifications stopped.
void InitInputState();
void ShutdownInputState();

// Tests and tools: replaces the snapshot with these records as the touches of the frame just closed
// (at most kMaxTouches).
void SetFrameTouches(const TouchRecord* touches, int count);
void ClearFrameTouches();

}  // namespace ios
