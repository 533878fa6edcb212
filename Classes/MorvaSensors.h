#pragma once
// The shell's sensors: the motion manager and its queue, the per-frame read of the gyroscope and
// device motion, game controllers turned into joystick axes and keys, and the location and heading
// delegate. Sensor vectors are turned into the content orientation's axes before the engine stores
// them. Everything runs on the main thread except OnAccelerometerReading, which runs on the motion
// queue's thread and touches only the engine's acceleration queue.

#include "platform/ios/LocationManager.h"

namespace ios {
struct AccelerometerData;
struct ErrorRecord;
class MotionManager;
class OperationQueue;
class GameControllerClass;
}  // namespace ios

// Graphics start-up, before the input state: makes the queue and the motion manager and starts the
// accelerometer at the player settings' frequency (none at 0); the gyroscope and device motion only
// when the build's gyroscope switch is on.
void StartMotionSensors();
// The application controller goes: stops every update, releases the manager and the queue.
void StopMotionSensors();
void OnAccelerometerReading(const ios::AccelerometerData* data, const ios::ErrorRecord* error);
// Once a frame, before the touches: gyroscope and device-motion values into the engine.
void ReadMotionSensors();
// The build's feature set turns the gyroscope and device motion off.
void DisableGyroscope();

// Once, at start-up: the controller framework's class, kept when it lists controllers.
void LoadGameControllerFramework();
// Once a frame, last step of the touch frame: every connected controller's sticks and buttons.
void PollGameControllers();
// "joystick <joystick> button <button>" and "joystick button <button>" down or up.
void SetJoystickButton(int joystick, int button, bool pressed);

enum LocationServiceStatus { kLocationServiceStopped = 0, kLocationServiceRunning = 2, kLocationServiceFailed = 3 };

struct LocationServiceState {
    int locationStatus = kLocationServiceStopped;
    float desiredAccuracy = float(ios::kLocationAccuracyKilometer);
    float distanceFilter = 500;  // metres
    int headingStatus = kLocationServiceStopped;
};
LocationServiceState& GetLocationServiceState();

// Stores fixes and headings in the engine's sensor state, headings turned to the content orientation.
class LocationServiceDelegate : public ios::LocationManagerDelegate {
  public:
    void DidUpdateToLocation(ios::LocationManager& manager, const ios::LocationFix& location,
                             const ios::LocationFix* previous) override;
    void DidUpdateHeading(ios::LocationManager& manager, const ios::HeadingFix& heading) override;
    bool ShouldDisplayHeadingCalibration(ios::LocationManager& manager) override;
    void DidFailWithError(ios::LocationManager& manager, const ios::ErrorRecord& error) override;
};

// The sensor hooks of MorvaShellHooks and the touch frame's controller poll; the program entry
// installs them before its start-up trampoline loads the controller framework.
void InstallMorvaSensorHooks();

// Tests.
ios::MotionManager* GetMorvaMotionManager();
ios::OperationQueue* GetMorvaMotionQueue();
const ios::GameControllerClass* GetMorvaGameControllerClass();
void ResetMorvaSensorsForTests();  // stops the sensors, forgets the framework, pause flags and statuses
