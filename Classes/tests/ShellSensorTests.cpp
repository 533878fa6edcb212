// The shell's sensors: the motion manager's start and stop, accelerometer readings from the motion
// queue's thread in the content orientation, the per-frame gyroscope and device-motion read, game
// controllers as joystick axes and keys, and the location and heading delegate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaSensors.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/GameControllers.h"
#include "platform/ios/LocationManager.h"
#include "platform/ios/MotionManager.h"
#include "platform/ios/SensorInput.h"
#include "platform/ios/TouchInput.h"

namespace ShellSensorSuite {

// Stands in for the orientation of the content on screen. The hook installed in SetUp reads it at
// call time, so a test changes the orientation by assigning here. SetUp puts it back to 1, because
// the variable outlives a single test.
int s_ShellSensorOrientation = 1;
int ShellSensorTestOrientation(void*) { return s_ShellSensorOrientation; }

// Gives a test its own input manager and player settings in the global manager slots, and puts the
// process-wide sensor, controller and hook state into a known condition. The state belongs to the
// process rather than to the fixture, so whatever a test switches has to be undone in TearDown or
// at the start of SetUp.
class ShellSensorTest : public testsupport::ShellWorldTest {
  protected:
    void SetUp() override {
        // Copied before the orientation and sensor hooks are written below, so that TearDown can
        // put back the whole table with one assignment.
        savedHooks_ = GetMorvaShellHooks();
        // The class factory comes before the first CreateObject for the input manager and is
        // released after that object is destroyed.
        factory_ = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>());
        input_ = CreateObject<InputManager>();
        // The previous occupant of the slot is only remembered, not owned. It goes back into the
        // slot in TearDown and is not destroyed here.
        previousInput_ = GlobalManagerAt(kInputManager);
        SetGlobalManagerAt(kInputManager, input_);
        previousSettings_ = GlobalManagerAt(kPlayerSettings);
        settings_ = CreateObject<PlayerSettings>();
        SetGlobalManagerAt(kPlayerSettings, settings_);
        ResetMorvaSensorsForTests();
        ios::ResetAccelerationState();
        ios::ResetSensorValues();
        ios::DisconnectAllGameControllers();
        s_ShellSensorOrientation = 1;
        GetMorvaShellHooks().contentOrientation = &ShellSensorTestOrientation;
        InstallMorvaSensorHooks();
        ios::InitInputState();
    }
    // Undoes SetUp roughly in reverse. The sensors stop first, while the hooks and the managers
    // they may reach are still in place, and a slot gets its previous occupant back before the
    // object this fixture put there is destroyed, so the slot does not point at a dead object.
    void TearDown() override {
        ResetMorvaSensorsForTests();
        ios::SetGameControllerPoll(nullptr);
        ios::DisconnectAllGameControllers();
        // Availability of the framework and of its controller list is switched off by one of the
        // tests. Both are shared by the process, so they are turned on again here even if that
        // test ended early.
        ios::SetFrameworkAvailable(ios::Framework::GameController, true);
        ios::SetGameControllerListOffered(true);
        ios::SetMotionHardware(ios::MotionHardware());
        SetMorvaGyroscopeEnabled(false);
        ios::ResetAccelerationState();
        ios::ResetSensorValues();
        ios::InitInputState();
        GetMorvaShellHooks() = savedHooks_;
        SetGlobalManagerAt(kPlayerSettings, previousSettings_);
        DestroySingleObject(settings_);
        SetGlobalManagerAt(kInputManager, previousInput_);
        DestroySingleObject(input_);
        factory_.reset();
    }
    // Readings reach the engine on the motion queue's thread; wait for them.
    static void Inject(double x, double y, double z, double timestamp) {
        // A fatal assertion leaves only this helper, not the test that called it. The caller then
        // carries on and fails at its own event count.
        ASSERT_NE(GetMorvaMotionManager(), nullptr);
        ASSERT_TRUE(GetMorvaMotionManager()->InjectAccelerometerReading(x, y, z, timestamp));
        GetMorvaMotionQueue()->WaitUntilAllOperationsAreFinished();
    }
    // An unknown key name gives code 0. Checking for that matters most to the tests that expect a
    // key to be up: a misspelt name would otherwise satisfy them without looking at the right key.
    bool Key(const std::string& name) const {
        const int code = KeyCodeFromName(name);
        EXPECT_NE(code, 0) << name;
        return input_->GetKey(code);
    }
    // Does not check the name itself. The callers here have passed the same name through Key
    // first, which does.
    bool KeyUp(const std::string& name) const { return input_->GetKeyUp(KeyCodeFromName(name)); }

    MorvaShellHooks savedHooks_;
    std::unique_ptr<ScopedClassFactory> factory_;
    // Raw pointers to objects made in SetUp. The fixture owns them and destroys them by hand in
    // TearDown, after taking them out of the manager slots.
    InputManager* input_ = nullptr;
    PlayerSettings* settings_ = nullptr;
    Morva::Object* previousInput_ = nullptr;
    Morva::Object* previousSettings_ = nullptr;
};

// --- Motion sensors ----------------------------------------------------------------------------------

TEST_F(ShellSensorTest, TheAccelerometerRunsAtThePlayerSettingsFrequencyAndZeroStartsNothing) {
    struct Case {
        int frequency;
        bool settings;
        bool active;
        // Compared only in the rows where the accelerometer is active, so the zeros in the
        // inactive rows are placeholders.
        double interval;
    };
    // A frequency f gives an interval of 1 / f seconds: 30 gives 1/30. Zero and negative values
    // leave the accelerometer off, although the manager is still made. The last row keeps the
    // frequency at 0 while the settings slot is empty. Had the object been read, the accelerometer
    // would stay off, so an interval of 1/60 shows that the fallback was used.
    const Case cases[] = {{60, true, true, 1.0 / 60},
                          {30, true, true, 1.0 / 30},
                          {0, true, false, 0},
                          {-5, true, false, 0},
                          {0, false, true, 1.0 / 60}};  // no settings: 60
    for (const Case& c : cases) {
        settings_->accelerometerFrequency = c.frequency;
        SetGlobalManagerAt(kPlayerSettings, c.settings ? settings_ : nullptr);
        StartMotionSensors();
        ios::MotionManager* manager = GetMorvaMotionManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->IsAccelerometerActive(), c.active) << c.frequency;
        if (c.active) {
            EXPECT_DOUBLE_EQ(manager->AccelerometerUpdateInterval(), c.interval) << c.frequency;
        }
        EXPECT_FALSE(manager->IsGyroActive()) << "the gyroscope switch is off";
        EXPECT_FALSE(manager->IsDeviceMotionActive());
        // Stopping drops both the manager and its queue, so the next row starts from nothing and
        // its interval cannot be left over from the row before.
        StopMotionSensors();
        EXPECT_EQ(GetMorvaMotionManager(), nullptr);
        EXPECT_EQ(GetMorvaMotionQueue(), nullptr);
    }
    // The last row left the slot empty. The settings must be back before the frequency assigned
    // below can have an effect.
    SetGlobalManagerAt(kPlayerSettings, settings_);

    // A second start keeps the manager it made and leaves its accelerometer as it was.
    settings_->accelerometerFrequency = 60;
    // The first flag is the accelerometer. With it false, the start still creates a manager but
    // has no accelerometer to run.
    ios::SetMotionHardware(ios::MotionHardware{false, true, true});
    StartMotionSensors();
    ios::MotionManager* first = GetMorvaMotionManager();
    EXPECT_FALSE(first->IsAccelerometerActive()) << "no accelerometer on this device";
    // The hardware now has an accelerometer and the frequency is 60, so a start that went through
    // the whole setup again would switch it on. It stays inactive, and the live count of 1 shows
    // that no second manager was made beside the first.
    ios::SetMotionHardware(ios::MotionHardware());
    StartMotionSensors();
    EXPECT_EQ(GetMorvaMotionManager(), first);
    EXPECT_FALSE(first->IsAccelerometerActive());
    EXPECT_EQ(ios::MotionManager::LiveCount(), 1);
}

// Puts the same two device readings through the four orientations. Orientation 1 leaves the x of 1
// where it is and 2 negates it. Orientations 3 and 4 move it into y, as +1 and as -1. The z of
// -0.5 is the same in every row.
TEST_F(ShellSensorTest, ReadingsArriveOnTheQueueThreadTurnedToTheContentOrientation) {
    struct Case {
        int orientation;
        float x, y;
    };
    // A device acceleration of (1, 0, -0.5).
    const Case cases[] = {{1, 1, 0}, {2, -1, 0}, {3, 0, 1}, {4, 0, -1}};
    for (const Case& c : cases) {
        s_ShellSensorOrientation = c.orientation;
        // Stopping the sensors does not empty the event list, so without this reset the events of
        // the previous row would be counted with the two expected here. The first delta time of 0
        // also depends on having no earlier reading.
        ios::ResetAccelerationState();
        StartMotionSensors();
        Inject(1, 0, -0.5, 20.0);
        Inject(1, 0, -0.5, 20.05);
        const std::vector<ios::AccelerationEvent> events = ios::GetAccelerationEvents();
        ASSERT_EQ(events.size(), 2u) << c.orientation;
        EXPECT_FLOAT_EQ(events[0].x, c.x) << c.orientation;
        EXPECT_FLOAT_EQ(events[0].y, c.y) << c.orientation;
        EXPECT_FLOAT_EQ(events[0].z, -0.5f);
        EXPECT_FLOAT_EQ(events[0].deltaTime, 0) << "the first reading";
        // The delta is the difference of the timestamps, 20.05 - 20.0, carried from double to
        // float, hence a tolerance instead of an exact comparison.
        EXPECT_NEAR(events[1].deltaTime, 0.05f, 1e-6f);
        StopMotionSensors();
    }
}

TEST_F(ShellSensorTest, AnInputFrameBetweenReadingsEmptiesTheQueueAndStopDeliversWhatWasQueued) {
    StartMotionSensors();
    Inject(0, 0, -1, 1.0);
    Inject(0, 0, -1, 1.1);
    // Starting an input frame empties the list, so the two readings above are gone and only the
    // one injected next is counted.
    ios::AdvanceTouchFrame();
    Inject(0.5, 0, -1, 1.2);
    EXPECT_EQ(ios::GetAccelerationEventCount(), 1u);

    // Readings still on the queue when the controller goes reach the engine before the thread ends.
    for (int i = 0; i < 20; ++i) GetMorvaMotionManager()->InjectAccelerometerReading(0, 0.25, -1, 1.3 + i * 0.01);
    // Stopping must wait for the queue, not discard it: the 1 reading already delivered plus the
    // 20 still queued make 21. The loop above deliberately does not wait after its injections,
    // unlike Inject.
    StopMotionSensors();
    EXPECT_EQ(ios::GetAccelerationEventCount(), 21u);
    float current[3];
    ios::GetCurrentAcceleration(current);
    // The current acceleration is the last reading delivered, and 0.25 was the y of the 20 late
    // ones. In orientation 1 it arrives unturned.
    EXPECT_FLOAT_EQ(current[1], 0.25f);
}

TEST_F(ShellSensorTest, TheFrameReadTurnsGyroscopeAndDeviceMotionAndZeroesWhatIsMissing) {
    ios::DeviceMotion motion;
    // The identity quaternion, with w as the last component. Whatever differs from it after the
    // read comes from the turn to the content orientation.
    motion.attitude[0] = 0, motion.attitude[1] = 0, motion.attitude[2] = 0, motion.attitude[3] = 1;
    motion.rotationRate = {0.5, 0.25, 2};
    motion.userAcceleration = {0.1, 0.2, 0.3};
    motion.gravity = {0, -1, 0};

    // The switch is off, as the program entry leaves it: the samples are there but never read.
    s_ShellSensorOrientation = 4;
    StartMotionSensors();
    GetMorvaMotionManager()->SetGyroData(ios::GyroData{{1, 2, 3}, 0});
    GetMorvaMotionManager()->SetDeviceMotion(motion);
    ReadMotionSensors();
    const ios::MotionSensorValues& off = ios::GetMotionSensorValues();
    EXPECT_FLOAT_EQ(off.rotationRate[0], 0);
    EXPECT_FLOAT_EQ(off.gravity[1], 0);
    // An attitude with z and w both at -sqrt(1/2) is a quarter turn about z, as a quaternion and
    // its negative describe the same rotation. The turn is applied even though no device motion is
    // read, so orientation 4 shows here while the rates and gravity are zero.
    EXPECT_FLOAT_EQ(off.attitude[2], -0.70710677f) << "the identity attitude, turned";
    EXPECT_FLOAT_EQ(off.attitude[3], -0.70710677f);
    StopMotionSensors();

    // Switched on, in landscape right: (x, y) becomes (y, -x), z stays.
    SetMorvaGyroscopeEnabled(true);
    StartMotionSensors();
    EXPECT_TRUE(GetMorvaMotionManager()->IsGyroActive());
    EXPECT_DOUBLE_EQ(GetMorvaMotionManager()->GyroUpdateInterval(), 0);
    GetMorvaMotionManager()->SetGyroData(ios::GyroData{{1, 2, 3}, 0});
    GetMorvaMotionManager()->SetDeviceMotion(motion);
    ReadMotionSensors();
    const ios::MotionSensorValues& on = ios::GetMotionSensorValues();
    // Worked through for the four vectors: the raw rate (1, 2) becomes (2, -1), the unbiased rate
    // (0.5, 0.25) becomes (0.25, -0.5), the user acceleration (0.1, 0.2) becomes (0.2, -0.1) and
    // gravity (0, -1) becomes (-1, 0).
    EXPECT_FLOAT_EQ(on.rotationRate[0], 2);
    EXPECT_FLOAT_EQ(on.rotationRate[1], -1);
    EXPECT_FLOAT_EQ(on.rotationRate[2], 3);
    EXPECT_FLOAT_EQ(on.unbiasedRotationRate[0], 0.25f);
    EXPECT_FLOAT_EQ(on.unbiasedRotationRate[1], -0.5f);
    EXPECT_FLOAT_EQ(on.userAcceleration[0], 0.2f);
    EXPECT_FLOAT_EQ(on.userAcceleration[1], -0.1f);
    EXPECT_FLOAT_EQ(on.gravity[0], -1);
    EXPECT_FLOAT_EQ(on.gravity[1], 0);
    StopMotionSensors();

    // Without a motion manager everything is zero and the attitude the identity.
    ReadMotionSensors();
    const ios::MotionSensorValues& none = ios::GetMotionSensorValues();
    EXPECT_FLOAT_EQ(none.rotationRate[0], 0);
    EXPECT_FLOAT_EQ(none.attitude[2], -0.70710677f);
}

TEST_F(ShellSensorTest, TheFramesPollStepReadsTheSensorsThenPollsTheControllers) {
    // The controllers are polled as the last step of the touch frame, so the poll step reaches
    // them only through this hook.
    GetMorvaShellHooks().advanceTouchFrame = &ios::AdvanceTouchFrame;
    LoadGameControllerFramework();
    ios::ConnectGameController(ios::GameController::Profile::Gamepad).gamepad()->buttonB.Set(true);
    SetMorvaGyroscopeEnabled(true);
    StartMotionSensors();
    GetMorvaMotionManager()->SetGyroData(ios::GyroData{{1, 2, 3}, 0});
    MorvaPollInput();
    // The orientation is 1 here, so the x rate of 1 arrives unturned. Button B is number 13 in the
    // numbering of the next test.
    EXPECT_FLOAT_EQ(ios::GetMotionSensorValues().rotationRate[0], 1);
    EXPECT_TRUE(Key("joystick 1 button 13"));
}

// --- Game controllers -------------------------------------------------------------------------------

TEST_F(ShellSensorTest, AnExtendedControllersSticksAndButtonsBecomeJoystickAxesAndKeys) {
    LoadGameControllerFramework();
    ASSERT_NE(GetMorvaGameControllerClass(), nullptr);
    ios::GameController& pad = ios::ConnectGameController(ios::GameController::Profile::ExtendedGamepad);
    ios::ControllerExtendedGamepad& e = *pad.extendedGamepad();
    // Values without symmetry, so that a swapped stick, a swapped axis or a wrong sign would each
    // show in the four axis checks at the end.
    e.leftThumbstick.Move(0.5f, 0.25f);
    e.rightThumbstick.Move(-0.75f, -1);

    struct Case {
        ios::ControllerButton* button;
        int number;
    };
    // The numbers do not follow the letters: A is 14, B 13, Y 12 and X 15. Game projects refer to
    // the buttons by these numbers, so the table is the contract of the mapping.
    const Case cases[] = {{&e.dpad.up, 4},      {&e.dpad.right, 5},    {&e.dpad.down, 6},    {&e.dpad.left, 7},
                          {&e.buttonA, 14},     {&e.buttonB, 13},      {&e.buttonY, 12},     {&e.buttonX, 15},
                          {&e.leftShoulder, 8}, {&e.rightShoulder, 9}, {&e.leftTrigger, 10}, {&e.rightTrigger, 11}};
    for (const Case& c : cases) {
        c.button->Set(true);
        ios::AdvanceTouchFrame();  // the touch frame's last step polls the controllers
        const std::string name = "joystick 1 button " + std::to_string(c.number);
        EXPECT_TRUE(Key(name)) << name;
        // A press is also visible under the name without a joystick number.
        EXPECT_TRUE(Key("joystick button " + std::to_string(c.number))) << name;
        // Ends the frame of the press, so that the release below is a frame of its own and its
        // key-up edge can be told from what came before.
        input_->ClearFrameInput();  // the player loop's end of frame
        c.button->Set(false);
        ios::AdvanceTouchFrame();
        EXPECT_FALSE(Key(name)) << name;
        EXPECT_TRUE(KeyUp(name)) << name;
        input_->ClearFrameInput();
    }
    // The horizontal axes keep their sign and the vertical ones are flipped: the left stick's y of
    // 0.25 becomes -0.25 and the right stick's y of -1 becomes 1.
    EXPECT_FLOAT_EQ(input_->GetJoystickAxis(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(input_->GetJoystickAxis(1, 1), -0.25f);
    EXPECT_FLOAT_EQ(input_->GetJoystickAxis(1, 2), -0.75f);
    EXPECT_FLOAT_EQ(input_->GetJoystickAxis(1, 3), 1);
}

TEST_F(ShellSensorTest, APlainControllerGivesTheDpadAsAxesAndASecondControllerIsJoystickTwo) {
    LoadGameControllerFramework();
    // Connected first and left untouched, so it is joystick 1, whose axis and button are expected
    // to stay at rest while the second controller moves.
    ios::ConnectGameController(ios::GameController::Profile::ExtendedGamepad);
    ios::GameController& plain = ios::ConnectGameController(ios::GameController::Profile::Gamepad);
    ASSERT_EQ(plain.extendedGamepad(), nullptr);
    ios::ControllerGamepad& g = *plain.gamepad();
    // One move feeds two outputs. As axes it gives -1 for x and, flipped, -1 for the y of 1. As
    // keys it holds up, which is 4, and left, which is 7.
    g.dpad.Move(-1, 1);
    g.buttonX.Set(true);
    g.rightShoulder.Set(true);
    PollGameControllers();
    EXPECT_FLOAT_EQ(input_->GetJoystickAxis(2, 0), -1);
    EXPECT_FLOAT_EQ(input_->GetJoystickAxis(2, 1), -1);
    EXPECT_FLOAT_EQ(input_->GetJoystickAxis(1, 0), 0);
    EXPECT_TRUE(Key("joystick 2 button 4"));   // up
    EXPECT_TRUE(Key("joystick 2 button 7"));   // left
    EXPECT_FALSE(Key("joystick 2 button 5"));  // right
    EXPECT_TRUE(Key("joystick 2 button 15"));  // X
    EXPECT_TRUE(Key("joystick 2 button 9"));   // right shoulder
    EXPECT_FALSE(Key("joystick 1 button 15"));
}

// The pause button has no held state to read. A press calls a handler, which the first poll
// installs, and the next poll turns the noted press into a button that is down for one frame.
TEST_F(ShellSensorTest, OnePauseButtonPressHoldsButtonZeroForExactlyOneFrame) {
    LoadGameControllerFramework();
    // This reference is still used after the second controller is connected, so connecting must
    // not move the controllers already in the list.
    ios::GameController& first = ios::ConnectGameController(ios::GameController::Profile::ExtendedGamepad);
    ios::GameController& second = ios::ConnectGameController(ios::GameController::Profile::Gamepad);
    EXPECT_FALSE(ios::PressControllerPauseButton(first)) << "no handler before the first poll";
    PollGameControllers();
    ASSERT_TRUE(ios::PressControllerPauseButton(second));

    // Frame 0 has button 0 down with its key-down edge, frame 1 has it up with its key-up edge,
    // and frame 2 shows that nothing comes back.
    const bool expectedDown[] = {true, false, false};
    for (int frame = 0; frame < 3; ++frame) {
        PollGameControllers();
        EXPECT_EQ(Key("joystick 2 button 0"), expectedDown[frame]) << "frame " << frame;
        EXPECT_FALSE(Key("joystick 1 button 0")) << "frame " << frame;
        if (frame == 0) {
            EXPECT_TRUE(input_->GetKeyDown(KeyCodeFromName("joystick 2 button 0")));
        }
        if (frame == 1) {
            EXPECT_TRUE(KeyUp("joystick 2 button 0"));
        }
        input_->ClearFrameInput();
    }

    // Two presses between polls cancel out, as the handler toggles.
    ios::PressControllerPauseButton(first);
    ios::PressControllerPauseButton(first);
    PollGameControllers();
    EXPECT_FALSE(Key("joystick 1 button 0"));
}

TEST_F(ShellSensorTest, WithoutTheFrameworkOrItsControllerListPollingDoesNothing) {
    // Variant 0 takes the framework away and keeps the list. Variant 1 has the framework but no
    // controller list. In both the class must stay null.
    for (int variant = 0; variant < 2; ++variant) {
        // The load is attempted once per reset, so without this the second variant would see the
        // result of the first instead of trying for itself.
        ResetMorvaSensorsForTests();
        ios::SetFrameworkAvailable(ios::Framework::GameController, variant != 0);
        ios::SetGameControllerListOffered(variant == 0);
        LoadGameControllerFramework();
        EXPECT_EQ(GetMorvaGameControllerClass(), nullptr) << variant;
        ios::GameController& pad = ios::ConnectGameController(ios::GameController::Profile::ExtendedGamepad);
        // With polling at work, this would give button 14 and an axis 0 of 1. The missing pause
        // handler below shows that the poll did not get as far as setting up the controller.
        pad.extendedGamepad()->buttonA.Set(true);
        pad.extendedGamepad()->leftThumbstick.Move(1, 0);
        ios::AdvanceTouchFrame();
        EXPECT_FALSE(Key("joystick 1 button 14")) << variant;
        EXPECT_FLOAT_EQ(input_->GetJoystickAxis(1, 0), 0) << variant;
        EXPECT_FALSE(pad.controllerPausedHandler()) << variant;

        // The load is tried once: the framework turning up later changes nothing.
        ios::SetFrameworkAvailable(ios::Framework::GameController, true);
        ios::SetGameControllerListOffered(true);
        LoadGameControllerFramework();
        EXPECT_EQ(GetMorvaGameControllerClass(), nullptr) << variant;
        ios::DisconnectAllGameControllers();
    }
}

TEST_F(ShellSensorTest, TheHooksReachTheSensorsThroughTheShellsCallers) {
    // Refers to the live table that SetUp filled through InstallMorvaSensorHooks, so the
    // comparisons are with the installed functions themselves.
    const MorvaShellHooks& hooks = GetMorvaShellHooks();
    EXPECT_EQ(hooks.loadGameControllerFramework, &LoadGameControllerFramework);
    EXPECT_EQ(hooks.startMotionSensors, &StartMotionSensors);
    EXPECT_EQ(hooks.stopMotionSensors, &StopMotionSensors);
    EXPECT_EQ(hooks.readMotionSensors, &ReadMotionSensors);
    GetMorvaShellHooks().releaseViewHierarchy = nullptr;
    StartMotionSensors();
    {
        MorvaAppController controller;  // its end stops the sensors
    }
    EXPECT_EQ(GetMorvaMotionManager(), nullptr);
    EXPECT_EQ(GetMorvaMotionQueue(), nullptr);
}

// --- Location and heading -----------------------------------------------------------------------------

TEST_F(ShellSensorTest, TheLocationDelegateStoresFixesAndHeadingsInTheContentOrientation) {
    // A reference to the live record, not a copy. The later checks rely on it showing the new
    // status after a delivery.
    const LocationServiceState& status = GetLocationServiceState();
    EXPECT_EQ(status.locationStatus, kLocationServiceStopped);
    EXPECT_EQ(status.headingStatus, kLocationServiceStopped);
    EXPECT_FLOAT_EQ(status.desiredAccuracy, 1000);
    EXPECT_FLOAT_EQ(status.distanceFilter, 500);

    // Declared before the manager that holds its address, so it is destroyed after it.
    LocationServiceDelegate delegate;
    ios::LocationManager manager;
    manager.SetDelegate(&delegate);
    EXPECT_FALSE(manager.AskHeadingCalibration());
    manager.StartUpdatingLocation();
    manager.StartUpdatingHeading();

    ios::LocationFix fix;
    fix.latitude = 35.6895, fix.longitude = 139.6917, fix.altitude = 40;
    fix.horizontalAccuracy = 65, fix.verticalAccuracy = 10, fix.timestamp = 1797500000.5;
    ASSERT_TRUE(manager.DeliverLocation(fix));
    EXPECT_EQ(status.locationStatus, kLocationServiceRunning);
    const ios::LastLocationValues& location = ios::GetLastLocation();
    // The timestamp has to stay a double. Near 1.8e9 neighbouring floats are 128 apart, so the
    // half second would be lost, while latitude and longitude are stored as floats.
    EXPECT_DOUBLE_EQ(location.timestamp, 1797500000.5);
    EXPECT_FLOAT_EQ(location.latitude, 35.6895f);
    EXPECT_FLOAT_EQ(location.longitude, 139.6917f);
    EXPECT_FLOAT_EQ(location.altitude, 40);
    EXPECT_FLOAT_EQ(location.horizontalAccuracy, 65);
    EXPECT_FLOAT_EQ(location.verticalAccuracy, 10);

    s_ShellSensorOrientation = 4;
    ios::HeadingFix heading;
    heading.magneticHeading = 10, heading.trueHeading = 17;
    heading.x = 1, heading.y = 2, heading.z = 3, heading.timestamp = 1797500001.0;
    ASSERT_TRUE(manager.DeliverHeading(heading));
    EXPECT_EQ(status.headingStatus, kLocationServiceRunning);
    const ios::LastHeadingValues& stored = ios::GetLastHeading();
    // In orientation 4 both headings gain 270 degrees: 10 becomes 280 and 17 becomes 287. The raw
    // vector turns as the motion vectors do, from (1, 2) to (2, -1), with z unchanged.
    EXPECT_FLOAT_EQ(stored.magneticHeading, 280);
    EXPECT_FLOAT_EQ(stored.trueHeading, 287);
    EXPECT_FLOAT_EQ(stored.raw[0], 2);
    EXPECT_FLOAT_EQ(stored.raw[1], -1);
    EXPECT_FLOAT_EQ(stored.raw[2], 3);
    EXPECT_DOUBLE_EQ(stored.timestamp, 1797500001.0);

    // One failure marks both services as failed, although it does not say which of them it
    // concerns.
    ASSERT_TRUE(manager.DeliverFailure(ios::ErrorRecord{"kCLErrorDomain", 1, "denied"}));
    EXPECT_EQ(status.locationStatus, kLocationServiceFailed);
    EXPECT_EQ(status.headingStatus, kLocationServiceFailed);
}

// The engine entry points store one reading each and leave the others as they were; the queue
// entry derives the delta time from the readings' timestamps.
TEST_F(ShellSensorTest, TheSensorEntryPointsStoreOneReadingEachAndQueueAccelerations) {
    MorvaSetGravity(0, -1, 0);
    MorvaSetGyroRotationRate(1, 2, 3);
    MorvaSetGyroRotationRateUnbiased(4, 5, 6);
    MorvaSetUserAcceleration(7, 8, 9);
    MorvaSetAttitude(0.5f, 0.5f, 0.5f, 0.5f);
    const ios::MotionSensorValues& v = ios::GetMotionSensorValues();
    // The rows follow the order of the stored pointers below, not the order of the calls, so
    // gravity is fourth. The values differ from row to row, which exposes an entry point writing
    // into another one's place. The first four rows have three components, and their fourth column
    // is not read.
    const float expected[5][4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, -1, 0}, {0.5f, 0.5f, 0.5f, 0.5f}};
    const float* stored[5] = {v.rotationRate, v.unbiasedRotationRate, v.userAcceleration, v.gravity, v.attitude};
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < (row == 4 ? 4 : 3); ++i) EXPECT_EQ(stored[row][i], expected[row][i]) << row << "," << i;

    ios::LastLocationValues location;
    location.latitude = 48.5f, location.timestamp = 100;
    MorvaSetLastLocation(location);
    EXPECT_EQ(ios::GetLastLocation().latitude, 48.5f);
    ios::LastHeadingValues heading;
    heading.trueHeading = 280;
    MorvaSetLastHeading(heading);
    EXPECT_EQ(ios::GetLastHeading().trueHeading, 280);

    // The first reading has nothing before it and gets a delta of 0. The second gets 10.25 - 10.0
    // = 0.25, which a float holds exactly, so equality can be used.
    MorvaQueueAcceleration(0, 1, 0, 10.0);
    MorvaQueueAcceleration(0, 0, 1, 10.25);
    const std::vector<ios::AccelerationEvent> events = ios::GetAccelerationEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].deltaTime, 0.0f);
    EXPECT_EQ(events[1].deltaTime, 0.25f);
    EXPECT_EQ(events[1].z, 1.0f);
}

}  // namespace ShellSensorSuite
