/*
 * Accelerometer readings are stored per input frame behind one mutex, next to unlocked copies of
 * the motion, location and heading values. A queued reading first drops those of an earlier frame,
 * then is appended and becomes the current acceleration. The rotation helpers keep no state: they
 * turn a caller's vector, quaternion or heading by the content orientation, and return portrait
 * and unknown orientations unturned.
 */
#include "platform/ios/SensorInput.h"

#include <cmath>

#include "platform/ios/TouchInput.h"

namespace ios {
namespace {

struct AccelerationQueueState {
    std::vector<AccelerationEvent> events;
    float current[3] = {0, 0, 0};
    double previousTimestamp = -1.0;
    uint32_t frame = 0;  // the input frame of the last reading
};

// Both guarded by GetInputMutex().
AccelerationQueueState& AccelerationQueue() {
    static AccelerationQueueState s_State;
    return s_State;
}

// The caller holds the input mutex. The previous timestamp and frame stay, so the next delta time
// still spans the clear.
void ClearAccelerationLocked(AccelerationQueueState& state) {
    state.events.clear();
    state.current[0] = state.current[1] = state.current[2] = 0;
}

struct SensorValueState {
    MotionSensorValues motion;
    LastLocationValues location;
    LastHeadingValues heading;
    void (*controllerPoll)() = nullptr;
};
SensorValueState s_SensorValues;

}  // namespace

std::recursive_mutex& GetInputMutex() {
    // Built on the first call; the language makes that initialisation thread-safe, whichever
    // thread comes first.
    static std::recursive_mutex s_InputMutex;
    return s_InputMutex;
}

void QueueAccelerationEvent(float x, float y, float z, double timestamp) {
    std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
    AccelerationQueueState& state = AccelerationQueue();
    const uint32_t frame = GetInputFrameNumber();
    if (state.frame != frame) ClearAccelerationEvents();
    // The start value of -1 marks no previous reading and gives 0. Readings at 10.00 and 10.02
    // give 0.02, even when a new frame cleared the queue in between. The subtraction is done in
    // double because a large timestamp would lose its fraction as a float.
    const float deltaTime = state.previousTimestamp > 0 ? float(timestamp - state.previousTimestamp) : 0.0f;
    state.events.push_back(AccelerationEvent{x, y, z, deltaTime});
    state.current[0] = x;
    state.current[1] = y;
    state.current[2] = z;
    state.previousTimestamp = timestamp;
    state.frame = frame;
}

void ClearAccelerationEvents() {
    std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
    ClearAccelerationLocked(AccelerationQueue());
}

std::vector<AccelerationEvent> GetAccelerationEvents() {
    std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
    return AccelerationQueue().events;
}

size_t GetAccelerationEventCount() {
    std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
    return AccelerationQueue().events.size();
}

// One lock covers the three components, so they come from the same reading, or are all zero after
// a clear.
void GetCurrentAcceleration(float out[3]) {
    std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
    const AccelerationQueueState& state = AccelerationQueue();
    out[0] = state.current[0];
    out[1] = state.current[1];
    out[2] = state.current[2];
}

void ResetAccelerationState() {
    std::lock_guard<std::recursive_mutex> lock(GetInputMutex());
    AccelerationQueueState& state = AccelerationQueue();
    ClearAccelerationLocked(state);
    state.previousTimestamp = -1.0;
    state.frame = 0;
}

// The getters return references to the stored values, so a later set or reset shows through a
// reference still held.
const MotionSensorValues& GetMotionSensorValues() { return s_SensorValues.motion; }
void SetMotionSensorValues(const MotionSensorValues& values) { s_SensorValues.motion = values; }
const LastLocationValues& GetLastLocation() { return s_SensorValues.location; }
void SetLastLocation(const LastLocationValues& location) { s_SensorValues.location = location; }
const LastHeadingValues& GetLastHeading() { return s_SensorValues.heading; }
void SetLastHeading(const LastHeadingValues& heading) { s_SensorValues.heading = heading; }

// The installed controller poll is kept.
void ResetSensorValues() {
    s_SensorValues.motion = MotionSensorValues();
    s_SensorValues.location = LastLocationValues();
    s_SensorValues.heading = LastHeadingValues();
}

void RotateSensorVector(int orientation, float& x, float& y) {
    // Both inputs are copied because x is overwritten before y is computed from it. With
    // orientation 3, (1, 0) becomes (0, 1); with 4 it becomes (0, -1).
    const float inX = x, inY = y;
    switch (orientation) {
        case 2:  // portrait upside down
            x = -inX, y = -inY;
            break;
        case 3:  // landscape left
            x = -inY, y = inX;
            break;
        case 4:  // landscape right
            x = inY, y = -inX;
            break;
        default:
            break;
    }
}

void RotateAttitude(int orientation, float attitude[4]) {
    constexpr float kHalfRoot2 = 0.70710677f;
    // A quaternion about z in x, y, z, w order: a half turn for 2 and opposite quarter turns for 3
    // and 4.
    float r[4];
    switch (orientation) {
        case 2:
            r[0] = 0, r[1] = 0, r[2] = 1, r[3] = 0;
            break;
        case 3:
            r[0] = 0, r[1] = 0, r[2] = kHalfRoot2, r[3] = -kHalfRoot2;
            break;
        case 4:
            r[0] = 0, r[1] = 0, r[2] = -kHalfRoot2, r[3] = -kHalfRoot2;
            break;
        default:
            return;
    }
    // Each result needs all four old components, so they are copied first. The product is not
    // commutative: the attitude stays on the left. An identity attitude comes out as r itself.
    const float ax = attitude[0], ay = attitude[1], az = attitude[2], aw = attitude[3];
    attitude[0] = aw * r[0] + ax * r[3] + ay * r[2] - az * r[1];
    attitude[1] = aw * r[1] - ax * r[2] + ay * r[3] + az * r[0];
    attitude[2] = aw * r[2] + ax * r[1] - ay * r[0] + az * r[3];
    attitude[3] = aw * r[3] - ax * r[0] - ay * r[1] - az * r[2];
}

float HeadingForOrientation(int orientation, float heading) {
    float offset = 0;
    switch (orientation) {
        case 2:
            offset = -180;
            break;
        case 3:
            offset = -270;
            break;
        case 4:
            offset = -90;
            break;
        default:
            break;
    }
    // fmod keeps the sign of its first operand, so 360 is added to keep the sum positive for
    // headings from 0 up. Heading 10 gives 100 in orientation 3 (370 - 270) and 280 in orientation
    // 4 (370 - 90); 360 in portrait wraps to 0.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

void SetGameControllerPoll(void (*poll)()) { s_SensorValues.controllerPoll = poll; }

void RunGameControllerPoll() {
    if (s_SensorValues.controllerPoll != nullptr) s_SensorValues.controllerPoll();
}

}  // namespace ios
