/*
 * Feeds accelerometer, gyroscope, game controller and location readings into the engine's input.
 * One static state record holds the motion objects, the controller class, the pause flags and the
 * location status. Accelerometer readings arrive on a queue's own thread and are forwarded at
 * once, while gyroscope, attitude and controller values are polled. Sensor vectors are turned to
 * the content's orientation before they are stored; the main thread publishes that orientation in
 * an atomic for the accelerometer handler. StartMotionSensors makes the motion objects and
 * StopMotionSensors destroys them.
 */
#include "Classes/MorvaSensors.h"

#include <atomic>
#include <cstdio>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/GameControllers.h"
#include "platform/ios/MotionManager.h"
#include "platform/ios/SensorInput.h"

namespace {

// Only the first four controllers have a flag; a fifth is still polled, but its pause button reads
// as released.
constexpr int kMorvaControllerPauseFlags = 4;

struct MorvaSensorState {
    ios::MotionManager* motionManager = nullptr;
    ios::OperationQueue* motionQueue = nullptr;
    float gyroUpdateInterval = 0;  // never set: the gyroscope stays off
    uint8_t pauseFlags[kMorvaControllerPauseFlags] = {0, 0, 0, 0};
    const ios::GameControllerClass* controllerClass = nullptr;
    bool controllerLoadTried = false;
    LocationServiceState location;
};
MorvaSensorState s_MorvaSensors;

// The content orientation the accelerometer's thread rotates by: the view belongs to the main
// thread, so the main thread publishes its orientation at start and once a frame.
std::atomic<int> s_MorvaSensorOrientation{1};

int PublishSensorOrientation() {
    const int orientation = MorvaCurrentOrientation();
    // Relaxed order is enough, because the orientation is a single value and no other data is
    // published with it.
    s_MorvaSensorOrientation.store(orientation, std::memory_order_relaxed);
    return orientation;
}

void RotateSensorTriple(int orientation, const ios::MotionVector& in, float out[3]) {
    float x = float(in.x), y = float(in.y);
    ios::RotateSensorVector(orientation, x, y);
    out[0] = x, out[1] = y, out[2] = float(in.z);
}

void TogglePauseFlagOf(ios::GameController& controller) {
    const ios::GameControllerClass* controllerClass = s_MorvaSensors.controllerClass;
    if (controllerClass == nullptr) return;
    const std::vector<ios::GameController*>& list = controllerClass->controllers();
    // The controller is matched by address, and its place in the list picks the flag, the same
    // index PollGameControllers reads.
    for (size_t i = 0; i < list.size() && i < size_t(kMorvaControllerPauseFlags); ++i) {
        if (list[i] != &controller) continue;
        s_MorvaSensors.pauseFlags[i] = s_MorvaSensors.pauseFlags[i] ? 0 : 1;
        return;
    }
}

// The buttons both profiles have: the pad's directions (4-7), shoulders (8, 9) and face buttons (12-15).
template <class Gamepad>
void SetSharedGamepadButtons(int joystick, const Gamepad& pad) {
    // Up, right, down and left take 4 to 7, clockwise from the top.
    SetJoystickButton(joystick, 4, pad.dpad.up.pressed);
    SetJoystickButton(joystick, 5, pad.dpad.right.pressed);
    SetJoystickButton(joystick, 6, pad.dpad.down.pressed);
    SetJoystickButton(joystick, 7, pad.dpad.left.pressed);
    // The face buttons run clockwise in the same way: Y at the top is 12, B 13, A 14 and X 15.
    SetJoystickButton(joystick, 14, pad.buttonA.pressed);
    SetJoystickButton(joystick, 13, pad.buttonB.pressed);
    SetJoystickButton(joystick, 12, pad.buttonY.pressed);
    SetJoystickButton(joystick, 15, pad.buttonX.pressed);
    SetJoystickButton(joystick, 8, pad.leftShoulder.pressed);
    SetJoystickButton(joystick, 9, pad.rightShoulder.pressed);
}

void PollExtendedGamepad(InputManager& input, int joystick, const ios::ControllerExtendedGamepad& pad) {
    input.SetJoystickAxis(joystick, 0, pad.leftThumbstick.xAxis);
    // The y axes change sign: a stick pushed fully up reads 1 and is stored as -1.
    input.SetJoystickAxis(joystick, 1, -pad.leftThumbstick.yAxis);
    input.SetJoystickAxis(joystick, 2, pad.rightThumbstick.xAxis);
    input.SetJoystickAxis(joystick, 3, -pad.rightThumbstick.yAxis);
    SetSharedGamepadButtons(joystick, pad);
    SetJoystickButton(joystick, 10, pad.leftTrigger.pressed);
    SetJoystickButton(joystick, 11, pad.rightTrigger.pressed);
}

void PollPlainGamepad(InputManager& input, int joystick, const ios::ControllerGamepad& pad) {
    // The pad stands in for a stick here and is reported as buttons 4 to 7 too. Axes 2 and 3 and
    // buttons 10 and 11 aren't written for this profile.
    input.SetJoystickAxis(joystick, 0, pad.dpad.xAxis);
    input.SetJoystickAxis(joystick, 1, -pad.dpad.yAxis);
    SetSharedGamepadButtons(joystick, pad);
}

void SetJoystickKeyByName(InputManager& input, const char* name, bool pressed) {
    const int code = KeyCodeFromName(name);
    if (code != 0) input.SetKeyState(code, pressed);
}

}  // namespace

// --- Motion --------------------------------------------------------------------------------------------

void StartMotionSensors() {
    MorvaSensorState& state = s_MorvaSensors;
    if (state.motionQueue == nullptr) state.motionQueue = new ios::OperationQueue();
    // Remembered because a repeated call keeps the existing manager: it starts the gyroscope
    // updates again if enabled, but leaves the accelerometer alone.
    const bool createdNow = state.motionManager == nullptr;
    if (createdNow) state.motionManager = new ios::MotionManager();
    ios::MotionManager& manager = *state.motionManager;
    // Done before the accelerometer starts, since its handler may read the orientation from the
    // other thread straight away.
    PublishSensorOrientation();

    if (IsMorvaGyroscopeEnabled()) {
        if (manager.IsGyroAvailable()) {
            manager.StartGyroUpdates();
            manager.SetGyroUpdateInterval(state.gyroUpdateInterval);
        }
        if (manager.IsDeviceMotionAvailable()) {
            manager.StartDeviceMotionUpdates();
            manager.SetDeviceMotionUpdateInterval(state.gyroUpdateInterval);
        }
    }

    if (!createdNow || !manager.IsAccelerometerAvailable()) return;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const int frequency = settings != nullptr ? settings->accelerometerFrequency : 60;
    // 0 or less leaves the accelerometer off and keeps the division below from dividing by zero; a
    // frequency of 60 gives an interval of 1/60 second.
    if (frequency <= 0) return;
    manager.StartAccelerometerUpdatesToQueue(state.motionQueue, &OnAccelerometerReading);
    manager.SetAccelerometerUpdateInterval(1.0 / frequency);
}

void StopMotionSensors() {
    MorvaSensorState& state = s_MorvaSensors;
    // The manager stops and goes first, so it queues no new readings while the queue is being
    // deleted. Both pointers end up null, which lets StartMotionSensors build everything again.
    if (state.motionManager != nullptr) {
        state.motionManager->StopGyroUpdates();
        state.motionManager->StopDeviceMotionUpdates();
        state.motionManager->StopAccelerometerUpdates();
        delete state.motionManager;
        state.motionManager = nullptr;
    }
    // Readings already on the queue still reach the acceleration queue before its thread ends.
    delete state.motionQueue;
    state.motionQueue = nullptr;
}

void OnAccelerometerReading(const ios::AccelerometerData* data, const ios::ErrorRecord* /*error*/) {
    // Runs on the motion queue's thread, so it uses the published orientation and doesn't ask the
    // view. A call without data is dropped.
    if (data == nullptr) return;
    float x = float(data->acceleration.x), y = float(data->acceleration.y);
    ios::RotateSensorVector(s_MorvaSensorOrientation.load(std::memory_order_relaxed), x, y);
    MorvaQueueAcceleration(x, y, float(data->acceleration.z), data->timestamp);
}

void ReadMotionSensors() {
    ios::MotionVector rotationRate, unbiased, userAcceleration, gravity;
    // The identity quaternion, used when there is no device-motion reading.
    double attitude[4] = {0, 0, 0, 1};
    if (const ios::MotionManager* manager = s_MorvaSensors.motionManager) {
        if (const ios::GyroData* gyro = manager->gyroData()) rotationRate = gyro->rotationRate;
        if (const ios::DeviceMotion* motion = manager->deviceMotion()) {
            for (int i = 0; i < 4; ++i) attitude[i] = motion->attitude[i];
            unbiased = motion->rotationRate;
            userAcceleration = motion->userAcceleration;
            gravity = motion->gravity;
        }
    }
    // One orientation serves the whole set, so the values of a frame agree, and the accelerometer
    // handler gets it as well.
    const int orientation = PublishSensorOrientation();
    ios::MotionSensorValues values;
    RotateSensorTriple(orientation, rotationRate, values.rotationRate);
    RotateSensorTriple(orientation, unbiased, values.unbiasedRotationRate);
    RotateSensorTriple(orientation, userAcceleration, values.userAcceleration);
    RotateSensorTriple(orientation, gravity, values.gravity);
    for (int i = 0; i < 4; ++i) values.attitude[i] = float(attitude[i]);
    ios::RotateAttitude(orientation, values.attitude);
    // Stored through the shell's engine entry points, one reading each.
    const float* r = values.rotationRate;
    MorvaSetGyroRotationRate(r[0], r[1], r[2]);
    r = values.unbiasedRotationRate;
    MorvaSetGyroRotationRateUnbiased(r[0], r[1], r[2]);
    r = values.userAcceleration;
    MorvaSetUserAcceleration(r[0], r[1], r[2]);
    r = values.gravity;
    MorvaSetGravity(r[0], r[1], r[2]);
    r = values.attitude;
    MorvaSetAttitude(r[0], r[1], r[2], r[3]);
}

// Clears the setting only; updates already running go on until StopMotionSensors, and the next
// start skips them.
void DisableGyroscope() { SetMorvaGyroscopeEnabled(false); }

// --- Game controllers ------------------------------------------------------------------------------------

void LoadGameControllerFramework() {
    MorvaSensorState& state = s_MorvaSensors;
    if (state.controllerLoadTried) return;
    // Set before the attempt, so a failed load isn't tried again.
    state.controllerLoadTried = true;
    const ios::GameControllerClass* controllerClass =
        ios::LoadFrameworkClass("/System/Library/Frameworks/GameController.framework", "GCController");
    // A class without the controllers selector is not kept, so a null check is all the later code
    // needs.
    if (controllerClass != nullptr && controllerClass->RespondsToSelector("controllers"))
        state.controllerClass = controllerClass;
}

void PollGameControllers() {
    const ios::GameControllerClass* controllerClass = s_MorvaSensors.controllerClass;
    if (controllerClass == nullptr) return;
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr) return;
    // A copy: a controller may connect or go while the keys are set.
    const std::vector<ios::GameController*> controllers = controllerClass->controllers();
    for (size_t i = 0; i < controllers.size(); ++i) {
        ios::GameController& controller = *controllers[i];
        // Joysticks count from 1 and flags from 0: controllers[0] is joystick 1 with
        // pauseFlags[0].
        const int joystick = int(i) + 1;
        if (!controller.controllerPausedHandler())
            controller.setControllerPausedHandler([](ios::GameController& c) { TogglePauseFlagOf(c); });
        // The extended profile wins when both exist; with neither, only the pause button below is
        // updated.
        if (const ios::ControllerExtendedGamepad* extended = controller.extendedGamepad())
            PollExtendedGamepad(*input, joystick, *extended);
        else if (const ios::ControllerGamepad* plain = controller.gamepad())
            PollPlainGamepad(*input, joystick, *plain);
        bool paused = false;
        if (i < size_t(kMorvaControllerPauseFlags)) {
            paused = s_MorvaSensors.pauseFlags[i] != 0;
            // Clearing after the read makes a pause last one poll: pressed in this one and
            // released in the next, unless the flag is flipped again.
            s_MorvaSensors.pauseFlags[i] = 0;
        }
        SetJoystickButton(joystick, 0, paused);
    }
}

void SetJoystickButton(int joystick, int button, bool pressed) {
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr) return;
    char name[64];
    // Each button has two names: joystick 2, button 14 sets "joystick 2 button 14" and "joystick
    // button 14". Even two 11-character numbers give 39 characters, which fits the buffer.
    std::snprintf(name, sizeof name, "joystick %d button %d", joystick, button);
    SetJoystickKeyByName(*input, name, pressed);
    std::snprintf(name, sizeof name, "joystick button %d", button);
    SetJoystickKeyByName(*input, name, pressed);
}

// --- Location and heading -------------------------------------------------------------------------------

LocationServiceState& GetLocationServiceState() { return s_MorvaSensors.location; }

void LocationServiceDelegate::DidUpdateToLocation(ios::LocationManager& /*manager*/, const ios::LocationFix& location,
                                                  const ios::LocationFix* /*previous*/) {
    s_MorvaSensors.location.locationStatus = kLocationServiceRunning;
    ios::LastLocationValues values;
    values.timestamp = location.timestamp;
    values.latitude = float(location.latitude);
    values.longitude = float(location.longitude);
    values.altitude = float(location.altitude);
    values.horizontalAccuracy = float(location.horizontalAccuracy);
    values.verticalAccuracy = float(location.verticalAccuracy);
    MorvaSetLastLocation(values);
}

void LocationServiceDelegate::DidUpdateHeading(ios::LocationManager& /*manager*/, const ios::HeadingFix& heading) {
    s_MorvaSensors.location.headingStatus = kLocationServiceRunning;
    const int orientation = MorvaCurrentOrientation();
    ios::LastHeadingValues values;
    float x = float(heading.x), y = float(heading.y);
    ios::RotateSensorVector(orientation, x, y);
    values.raw[0] = x, values.raw[1] = y, values.raw[2] = float(heading.z);
    // The angles need their own correction, as turning x and y affects only the raw vector.
    values.magneticHeading = ios::HeadingForOrientation(orientation, float(heading.magneticHeading));
    values.trueHeading = ios::HeadingForOrientation(orientation, float(heading.trueHeading));
    values.timestamp = heading.timestamp;
    MorvaSetLastHeading(values);
}

// Keeps the system's compass calibration panel from being shown.
bool LocationServiceDelegate::ShouldDisplayHeadingCalibration(ios::LocationManager& /*manager*/) { return false; }

void LocationServiceDelegate::DidFailWithError(ios::LocationManager& /*manager*/, const ios::ErrorRecord& /*error*/) {
    // The error isn't examined: one failure marks both services, until an update of either sets
    // that one back to running.
    s_MorvaSensors.location.locationStatus = kLocationServiceFailed;
    s_MorvaSensors.location.headingStatus = kLocationServiceFailed;
}

// --- Installation ---------------------------------------------------------------------------------------

void InstallMorvaSensorHooks() {
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    hooks.loadGameControllerFramework = &LoadGameControllerFramework;
    hooks.startMotionSensors = &StartMotionSensors;
    hooks.stopMotionSensors = &StopMotionSensors;
    hooks.readMotionSensors = &ReadMotionSensors;
    ios::SetGameControllerPoll(&PollGameControllers);
}

// Null before the first start and after a stop. The state keeps ownership, so the pointer is not
// to be held across StopMotionSensors.
ios::MotionManager* GetMorvaMotionManager() { return s_MorvaSensors.motionManager; }
ios::OperationQueue* GetMorvaMotionQueue() { return s_MorvaSensors.motionQueue; }
const ios::GameControllerClass* GetMorvaGameControllerClass() { return s_MorvaSensors.controllerClass; }

void ResetMorvaSensorsForTests() {
    // Has to come first: overwriting the state would lose the owning pointers. The fresh state
    // also allows another framework load; the gyroscope setting lives elsewhere and is kept.
    StopMotionSensors();
    s_MorvaSensors = MorvaSensorState();
    s_MorvaSensorOrientation.store(1, std::memory_order_relaxed);
}
