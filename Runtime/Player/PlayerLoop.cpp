/*
 * Runs one frame of the player in a fixed order: device check, input and time, zero or more fixed
 * steps, per-frame updates, rendering and present, then clean-up. PlayerLoop reaches other modules
 * through two tables, the loop callbacks kept here and the player seams, and skips their null
 * entries. Scoped timers add to one shared timing record, which PlayerPresentFrame resets.
 * RenderPlayerFrame draws the frame, and presents it itself only when asked; the loop passes false
 * so that end-of-frame delayed calls can run before the device frame ends.
 */
#include <chrono>
#include <cmath>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"  // before the behaviour headers, which need it complete
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Time/TimeManager.h"

namespace {
FrameTimingRecord s_Timing = {};
PlayerLoopCallbacks s_Callbacks = {};
int s_TargetFrameRate = -1;

// steady_clock does not go backwards, so the unsigned subtraction in ScopedTicks cannot wrap to a
// huge value.
uint64_t Ticks() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Adds the time of its scope to one field of the timing record.
struct ScopedTicks {
    // The field is held by reference and is written only when the scope ends. A timer that is
    // still open across PlayerPresentFrame would therefore add its whole span to the freshly reset
    // record.
    explicit ScopedTicks(uint64_t& field) : m_Field(field), m_Start(Ticks()) {}
    ~ScopedTicks() { m_Field += Ticks() - m_Start; }
    uint64_t& m_Field;
    uint64_t m_Start;
};

inline void Call(PlayerLoopFunction function) {
    if (function != nullptr) function();
}

// A template because seam pointers differ in type; a result, if the function has one, is dropped.
// Step lists are called directly, since they skip their own empty steps.
template <class Seam>
inline void CallSeam(Seam function) {
    if (function != nullptr) function();
}

// The mask picks which kind of delayed call runs, and the loop calls this at several points of a
// frame. The passes add up in one timing field.
void DelayedCallPass(int mask) {
    ScopedTicks ticks(s_Timing.delayedCallTicks);
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr()) manager->Update(mask);
}

// Asked anew before each use in the loop, because script or module code run in between may change
// the device's state.
bool DeviceValid() { return IsGfxDevice() && GetGfxDevice().IsValidState(); }

// Clears the in-loop flag on every way out.
struct InLoopGuard {
    InLoopGuard() { GetPlayerState().inLoop = true; }
    ~InLoopGuard() { GetPlayerState().inLoop = false; }
};
}  // namespace

const FrameTimingRecord& GetFrameTimingRecord() { return s_Timing; }
PlayerLoopCallbacks& GetPlayerLoopCallbacks() { return s_Callbacks; }

int GetTargetFrameRate() { return s_TargetFrameRate; }

// The value is stored before the shell hears of it, so a callback that reads GetTargetFrameRate
// gets the new one.
void SetTargetFrameRate(int framesPerSecond) {
    s_TargetFrameRate = framesPerSecond;
    if (void (*changed)(int) = GetPlayerSeams().targetFrameRateChanged) changed(framesPerSecond);
}

void UpdatePointerInsideScreen() {
    InputManager* input = GetInputManagerPtr();
    const PlayerSeams& seams = GetPlayerSeams();
    if (input == nullptr || seams.setCursorInsideWindow == nullptr) return;
    const float* position = input->GetMousePosition();
    // All four edges count as inside: on a 960 by 640 screen, (960, 640) is inside and (-1, 10) is
    // not.
    bool inside = position[0] >= 0 && position[0] <= float(seams.screenWidth) && position[1] >= 0 &&
                  position[1] <= float(seams.screenHeight);
    seams.setCursorInsideWindow(inside);
}

void RenderPlayerFrame(bool present) {
    if (!IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    // Repeats until the device is usable. When HandleInvalidState succeeds, the next pass begins a
    // frame again if the device is no longer inside one, then rechecks the state. When it fails,
    // nothing is drawn and frameBegun keeps its value.
    for (;;) {
        if (!device.IsInsideFrame()) device.BeginFrame();
        if (device.IsValidState()) break;
        if (!device.HandleInvalidState()) {
            EmitLogMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0, "", 0,
                           kLogModeLog, 0, 0);
            return;
        }
    }
    const PlayerSeams& seams = GetPlayerSeams();
    CallSeam(seams.renderCameras);
    Call(s_Callbacks.CanvasRenderOverlays);
    CallSeam(seams.guiRepaint);
    CallSeam(seams.drawSystemViews);
    GetPlayerState().frameBegun = true;
    if (present) {
        device.EndFrame();
        device.PresentFrame();
        GetPlayerState().frameBegun = false;
    }
}

// Also clears the flag and the timing record when there is no device, so headless runs do not
// accumulate ticks across frames.
void PlayerPresentFrame() {
    if (IsGfxDevice()) GetGfxDevice().PresentFrame();
    GetPlayerState().frameBegun = false;
    s_Timing = FrameTimingRecord();
}

bool PlayerLoop() {
    PlayerState& state = GetPlayerState();
    // Tested before the guard below is built; otherwise a refused inner call would clear the flag
    // while the outer loop is still running.
    if (state.inLoop) {
        EmitLogMessage("PlayerLoop called recursively!", 0, "", 0, kLogModeError, 0, 0);
        return true;
    }
    InLoopGuard guard;
    const PlayerSeams& seams = GetPlayerSeams();
    const PlayerLoopCallbacks& cb = s_Callbacks;

    if (IsGfxDevice() && !GetGfxDevice().IsValidState()) {
        state.frameBegun = false;
        if (!GetGfxDevice().HandleInvalidState()) {
            EmitLogMessage("Skipped frame because GfxDevice is in invalid state (device lost)", 0, "", 0, kLogModeLog,
                           0, 0);
            return false;
        }
    }

    if (seams.updateProceduralQueue != nullptr) seams.updateProceduralQueue(false);
    UpdatePointerInsideScreen();
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr) time->Update();
    CallSeam(seams.updateWebRequests);
    CallSeam(seams.updateWebStreams);
    CallSeam(seams.updatePreloading);
    seams.releaseUnusedFrameResources();
    Call(cb.CanvasFitToScreen);
    if (InputManager* input = GetInputManagerPtr()) input->UpdateAxes();
    DelayedCallPass(kRunStartupFrame);

    // Compares with a small tolerance, so a scale of 0 or 0.0000005 takes this path.
    if (time != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f) Call(cb.PhysicsZeroTimeStep);
    CallSeam(seams.deliverPendingApplicationEvents);

    bool behaviours = AreBehaviourManagersCreated();
    int steps = 0;
    // The time manager decides how many steps this frame gets, possibly none. With two steps, the
    // interpolated poses are reset once, before the first, while physics runs twice and
    // AnimationUpdate three times, counting the per-frame call below.
    while (time != nullptr && time->StepFixedTime()) {
        if (steps == 0) Call(cb.PhysicsResetInterpolatedPoses);
        if (IAudio* audio = GetIAudio()) audio->FixedUpdate();
        if (behaviours) {
            ScopedTicks ticks(s_Timing.fixedBehaviourTicks);
            GetFixedBehaviourManager().Update();
        }
        {
            ScopedTicks ticks(s_Timing.animationTicks);
            Call(cb.AnimatorFixedUpdateFirstPass);
            Call(cb.AnimationUpdate);
        }
        {
            ScopedTicks ticks(s_Timing.physicsTicks);
            Call(cb.PhysicsFixedUpdate);
            Call(cb.Physics2DFixedUpdate);
        }
        Call(cb.AnimatorFixedUpdateSecondPass);
        DelayedCallPass(kRunFixedFrameRate);
        ++steps;
    }
    s_Timing.fixedStepCount = steps;

    Call(cb.PhysicsInterpolate);
    Call(cb.Physics2DInterpolate);
    CallSeam(seams.guiDispatchInputEvents);
    if (BuildSettings* build = GetBuildSettingsPtr())
        if (build->usesOnMouseEvents) CallSeam(seams.sendMouseEvents);
    Call(cb.NavMeshUpdate);
    if (behaviours) {
        ScopedTicks ticks(s_Timing.behaviourTicks);
        GetBehaviourManager().Update();
    }
    DelayedCallPass(kRunDynamicFrameRate);
    {
        ScopedTicks ticks(s_Timing.animationTicks);
        Call(cb.AnimatorUpdateFirstPass);
        Call(cb.AnimationUpdate);
        Call(cb.AnimatorUpdateSecondPass);
    }
    CallSeam(seams.particlesBeginUpdate);
    if (behaviours) {
        ScopedTicks ticks(s_Timing.behaviourTicks);
        GetLateBehaviourManager().Update();
    }
    // Second pass with the same mask, after the late behaviours; the first ran between the
    // behaviour update and animation.
    DelayedCallPass(kRunDynamicFrameRate);
    if (IAudio* audio = GetIAudio()) audio->Update();
    CallSeam(seams.updateParticleEmitters);
    if (DeviceValid()) Call(cb.ClothUpdate);
    CallSeam(seams.particlesEndUpdate);
    seams.finishParticlesAndUpdateRenderers();
    if (DeviceValid()) {
        ScopedTicks ticks(s_Timing.skinningTicks);
        CallSeam(seams.updateSkinnedMeshes);
    }
    CallSeam(seams.deliverPluginMessages);
    if (behaviours) GetUpdateManager().Update();
    if (DeviceValid())
        if (IAudio* audio = GetIAudio()) audio->UpdateVideoTextures();
    Call(cb.CanvasFollowCameras);
    Call(cb.CanvasSendWillRender);
    Call(cb.CanvasUpdateWorldSpace);
    Call(cb.CanvasUpdateCameraSpace);

    {
        // Added after the present resets the record: a present reports the previous frame's render ticks.
        uint64_t start = Ticks();
        RenderPlayerFrame(false);
        DelayedCallPass(kEndOfFrame);
        // RenderPlayerFrame(false) left the frame open, so it is closed here, after the
        // end-of-frame calls and before the present.
        if (IsGfxDevice()) GetGfxDevice().EndFrame();
        PlayerPresentFrame();
        s_Timing.renderTicks += Ticks() - start;
    }
    CallSeam(seams.clearIntermediateRenderers);
    if (seams.applyPendingResolution != nullptr && seams.applyPendingResolution()) state.frameBegun = false;

    // Input is cleared only now, after the behaviours, GUI and end-of-frame calls that may read it
    // have run.
    if (InputManager* input = GetInputManagerPtr()) input->ClearFrameInput();
    if (InputEventQueue* queue = GetInputEventQueuePtr()) queue->Clear();
    seams.frameEndCleanup();
    GetMemoryManager().FrameTick(false);
    CallSeam(seams.deliverGameCenterCallback);
    if (IsGfxDevice()) GetGfxDevice().ResetFrameStats();
    return true;
}
