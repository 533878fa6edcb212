#pragma once
// The engine's sensor state on the phone. The accelerometer's readings arrive on the motion
// manager's queue thread and wait in the acceleration queue until the input frame ends; the queue
// and the current acceleration are guarded by the input mutex, which is recursive because queueing
// may clear the queue while holding it. The gyroscope, device-motion, location and heading values
// are stored by the shell on the main thread and read there.
//
// The content orientation (the engine's ScreenOrientation numbers) turns a sensor's axes into the
// game's: the rotation helpers below are shared by the shell's sensor and compass code.

#include <cstddef>
#include <mutex>
#include <vector>

namespace ios {

// --- Acceleration queue (any thread) ----------------------------------------------------------------

struct AccelerationEvent {
    float x = 0, y = 0, z = 0;  // units of gravity
    float deltaTime = 0;        // seconds since the previous reading; 0 for the first
};

// Also guards the input frame number (TouchInput.h), so a reading is filed in one frame or the next.
std::recursive_mutex& GetInputMutex();

// A reading of a new input frame first clears what the previous frame left; the timestamp is the
// reading's (seconds, any origin) and gives the delta time to the previous reading.
void QueueAccelerationEvent(float x, float y, float z, double timestamp);
// Empties the queue and sets the current acceleration to zero; the previous timestamp stays.
void ClearAccelerationEvents();
std::vector<AccelerationEvent> GetAccelerationEvents();  // a copy taken under the lock
size_t GetAccelerationEventCount();
void GetCurrentAcceleration(float out[3]);
// Clears the queue and forgets the previous reading (tests).
void ResetAccelerationState();

// --- Motion values (main thread) ---------------------------------------------------------------------

struct MotionSensorValues {
    float rotationRate[3] = {0, 0, 0};          // gyroscope
    float unbiasedRotationRate[3] = {0, 0, 0};  // device motion's
    float userAcceleration[3] = {0, 0, 0};
    float gravity[3] = {0, 0, 0};
    float attitude[4] = {0, 0, 0, 1};  // x, y, z, w
};
const MotionSensorValues& GetMotionSensorValues();
void SetMotionSensorValues(const MotionSensorValues& values);

struct LastLocationValues {
    double timestamp = 0;  // seconds since 1970
    float latitude = 0, longitude = 0, altitude = 0;
    float horizontalAccuracy = 0, verticalAccuracy = 0;
};
struct LastHeadingValues {
    float magneticHeading = 0, trueHeading = 0;  // degrees
    float raw[3] = {0, 0, 0};                    // magnetometer
    double timestamp = 0;                        // seconds since 1970
};
const LastLocationValues& GetLastLocation();
void SetLastLocation(const LastLocationValues& location);
const LastHeadingValues& GetLastHeading();
void SetLastHeading(const LastHeadingValues& heading);
void ResetSensorValues();  // motion, location and heading back to their start values

// --- Orientation -------------------------------------------------------------------------------------

// (x, y) of a device vector in the content orientation's axes; z never changes.
void RotateSensorVector(int orientation, float& x, float& y);
// attitude := attitude x the orientation's rotation (Hamilton product); portrait leaves it alone.
void RotateAttitude(int orientation, float attitude[4]);
// A compass heading (degrees, 0 to 360) measured from the content's top instead of the device's.
float HeadingForOrientation(int orientation, float heading);

// --- Game controllers --------------------------------------------------------------------------------

// The last step of AdvanceTouchFrame: the shell's controller poll. None installed: nothing to poll.
void SetGameControllerPoll(void (*poll)());
void RunGameControllerPoll();

}  // namespace ios
