#pragma once
// The touches of the current frame as the engine's queries read them: a snapshot of the tracked
// fingers, taken once per frame by the shell (or set by a test). The slot tracking that builds the
// snapshot from the views' touch callbacks belongs to the shell's touch module; this layer keeps the
// snapshot and answers the queries. Main thread only.

#include <cstdint>

namespace ios {

// One finger, in the field order of the managed touch record.
struct TouchRecord {
    int32_t fingerId = 0;
    float position[2] = {0, 0};       // engine pixels, origin bottom left
    float rawPosition[2] = {0, 0};    // as the device reported it
    float positionDelta[2] = {0, 0};  // since the previous frame
    float timeDelta = 0;
    int32_t tapCount = 0;
    int32_t phase = 0;  // Began 0, Moved 1, Stationary 2, Ended 3, Canceled 4
};

constexpr int kMaxTouches = 128;

// Replaces the frame's snapshot; touches past kMaxTouches are dropped.
void SetFrameTouches(const TouchRecord* touches, int count);
void ClearFrameTouches();
// The touches active in this frame (finished ones included in the frame they finished).
int GetTouchCount();
// False (out untouched) when index is not below GetTouchCount().
bool GetTouch(int index, TouchRecord& out);

}  // namespace ios
