#pragma once
// The player: start-up from a data folder, the per-frame loop, application-state notifications and
// shutdown. Main thread only. The application shell (or the headless player) drives it:
//
//   PlayerInitRuntime();                          // once per process
//   PlayerInitEngineNoGraphics(dataFolder, appFolder);
//   PlayerInitEngineGraphics();                   // a graphics device exists (GetGfxDevice)
//   PlayerStartFirstLevel();
//   while (...) PlayerLoop();                     // while the pause state is 0
//   PlayerShutdown(true, true); PlayerCleanupAtExit();

#include <cstdint>
#include <string>

struct PlayerState {
    // 0 running, 1 paused, 2 paused by the system (background or quitting).
    int32_t pauseState = 0;
    bool focusGateComputed = false;
    bool focusGate = false;
    void* hardwareStatisticsRequest = nullptr;
    bool runtimeInitialized = false;
    bool engineGraphicsInitialized = false;
    // The loop's flags.
    bool inLoop = false;
    bool frameBegun = false;
};
PlayerState& GetPlayerState();

// Monotonic-clock ticks (nanoseconds here) accumulated by the loop; reset at every present.
struct FrameTimingRecord {
    uint64_t fixedBehaviourTicks;
    uint64_t physicsTicks;
    uint64_t behaviourTicks;
    uint64_t delayedCallTicks;
    uint64_t skinningTicks;
    uint64_t animationTicks;
    uint64_t renderTicks;
    int32_t fixedStepCount;
};
const FrameTimingRecord& GetFrameTimingRecord();

// Optional modules write their entries once, when they are created; an empty entry is skipped.
typedef void (*PlayerLoopFunction)();
struct PlayerLoopCallbacks {
    PlayerLoopFunction AnimatorFixedUpdateSecondPass;
    PlayerLoopFunction AnimatorUpdateSecondPass;
    PlayerLoopFunction AnimatorUpdateFirstPass;
    PlayerLoopFunction AnimatorFixedUpdateFirstPass;
    PlayerLoopFunction PhysicsFixedUpdate;
    PlayerLoopFunction PhysicsInterpolate;
    PlayerLoopFunction PhysicsZeroTimeStep;
    PlayerLoopFunction ClothUpdate;
    PlayerLoopFunction PhysicsResetInterpolatedPoses;
    PlayerLoopFunction Physics2DInterpolate;
    PlayerLoopFunction Physics2DFixedUpdate;
    PlayerLoopFunction NavMeshUpdate;
    PlayerLoopFunction AnimationUpdate;
    PlayerLoopFunction CanvasUpdateWorldSpace;
    PlayerLoopFunction CanvasUpdateCameraSpace;
    PlayerLoopFunction CanvasRenderOverlays;
    PlayerLoopFunction CanvasFitToScreen;
    PlayerLoopFunction CanvasFollowCameras;
    PlayerLoopFunction CanvasSendWillRender;
};
PlayerLoopCallbacks& GetPlayerLoopCallbacks();

// Start-up.
void PlayerInitRuntime();
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool PlayerInitEngineGraphics();
void PlayerStartFirstLevel();
bool InitializeEngine();
bool InitializeEngineGraphics();
void RedirectDefaultResourcePaths(const std::string& applicationFolder);
// 8: the platform number the managed Application.platform answers.
int GetRuntimePlatform();
// Registers every class the player builds (before InitializeClassRegistry).
void RegisterPlayerClasses();
// The engine's class registration at start-up: RegisterPlayerClasses unless the program installs
// the full list (the scripting bindings' RegisterAllEngineClasses) before PlayerInitEngineNoGraphics.
void SetEngineClassRegistration(void (*registerClasses)());

// One frame. True when it ran (or a recursive call was refused); false when skipped for a lost device.
bool PlayerLoop();
void RenderPlayerFrame(bool present);
void PlayerPresentFrame();
int GetTargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
void UpdatePointerInsideScreen();

// Application state.
void SetPlayerPause(int state);
int GetPlayerPause();
void SetPlayerFocus(bool focused);
void SetRunInBackground(bool value);
// False when a script cancelled the quit.
bool NotifyPlayerQuit(bool force);

// Shutdown.
bool PlayerShutdown(bool cleanupEngine, bool force);
void CleanupEngine();
void CleanupAllObjects(bool keepDontSave);
void PlayerCleanupAtExit();
