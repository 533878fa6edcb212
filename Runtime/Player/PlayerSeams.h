#pragma once
// The one place where the player meets services that later subsystems fill: the application shell
// (present, frame rate, preferences, screen), the graphics capabilities, and the per-frame passes of
// rendering, particles, GUI and level loading.
//
// Which mechanism a module uses:
// - A per-frame step the loop already names in PlayerLoopCallbacks (physics, animation, canvas,
//   navigation, cloth): install it there (Runtime/Player/Player.h).
// - An optional module the core and other modules query (physics, raycasts, terrain, audio,
//   animation): its interface slot in Runtime/Core/Objects/ModuleInterfaces.h, set when its class is
//   initialised.
// - A service one owner provides (the shell, the preload queue): the plain pointers below. An empty
//   pointer does nothing (a query answers its documented default); the owner installs it when it
//   starts and never clears it.
// - A step several modules share: the PlayerSeamList members below. Each module installs its own
//   named step; the loop runs the steps in their fixed order whatever the order of installation.
// Work whose module does not exist yet is listed in Runtime/Core/Utilities/PendingHooks.h.

#include <array>
#include <cstddef>
#include <cstdint>

struct LoadProgressCounter;

// Steps of the shared seams, in the order the loop runs them.
enum class FinishParticlesStep : uint8_t {
    kWaitForParticleJobs,  // the particle systems' update jobs complete
    kUpdateRenderers,      // the per-frame renderer updates drain
    kCount
};
enum class ReleaseUnusedStep : uint8_t {
    kNotifyInvisibleRenderers,         // renderers that left every camera hear about it
    kReleaseUnusedRenderTextures,      // temporary render textures unused for 15 frames
    kReleaseUnusedTextMeshGenerators,  // cached text-mesh generators unused for more than 5 frames
    kCount
};
enum class FrameEndCleanupStep : uint8_t {
    kAdvanceGlyphFrameCounter,  // dynamic fonts date glyph use by this counter
    kUnloadShadersWithFailedPrograms,
    kRunFinalizerHandoffs,  // what managed finalizers handed to the main thread (GPU buffers, requests)
    kCount
};
enum class CleanupFrameCachesStep : uint8_t {
    kClearTextMeshGeneratorCache,
    kReleaseRenderTexturePool,  // the temporary render-texture pool frees all its textures
    kClearShaderPropertyCache,  // the interned shader property names
    kCount
};

// The caches a level load empties once its objects are awake (the device's state is reset after them), and what it
// draws off-screen before the pool lets its targets go.
enum class AfterLevelLoadedStep : uint8_t {
    kClearTextMeshGeneratorCache,
    kDrawSystemViewsOffScreen,     // the shell's views drawn once, so that the driver builds their code in a load
    kReleaseUnusedRenderTextures,  // every free temporary render texture, whatever its age
    kCount
};

const char* GetPlayerSeamStepName(FinishParticlesStep step);
const char* GetPlayerSeamStepName(ReleaseUnusedStep step);
const char* GetPlayerSeamStepName(FrameEndCleanupStep step);
const char* GetPlayerSeamStepName(CleanupFrameCachesStep step);
const char* GetPlayerSeamStepName(AfterLevelLoadedStep step);

// A seam several modules fill: one function per named step, run in the steps' order.
template <class Step>
class PlayerSeamList {
  public:
    typedef void (*Function)();
    static constexpr size_t kStepCount = static_cast<size_t>(Step::kCount);

    // Installs (or, with null, removes) the function of one step; other steps are untouched.
    void Install(Step step, Function function) {
        if (static_cast<size_t>(step) < kStepCount) m_Functions[static_cast<size_t>(step)] = function;
    }
    Function Get(Step step) const {
        return static_cast<size_t>(step) < kStepCount ? m_Functions[static_cast<size_t>(step)] : nullptr;
    }
    bool IsEmpty() const {
        for (Function function : m_Functions)
            if (function != nullptr) return false;
        return true;
    }
    // Runs the installed steps in order; empty steps are skipped.
    void operator()() const {
        for (Function function : m_Functions)
            if (function != nullptr) function();
    }

  private:
    std::array<Function, kStepCount> m_Functions{};
};

struct PlayerSeams {
    // Application shell.
    void (*presentFrame)() = nullptr;  // the shell shows the back buffer
    // The main display's GL start-up (the argument is unused): initialises rendering, makes the main
    // context current and records the screen size; false without a main display. Called before the
    // device is made.
    bool (*startGraphics)(int unused) = nullptr;
    // Thread ownership of the main GL context (the devices' AcquireThreadOwnership and release).
    void (*acquireGraphicsContext)() = nullptr;
    void (*releaseGraphicsContext)() = nullptr;
    // The invalid-state query: true when the device may draw; reload asks for resources to be remade.
    // Empty: true, no reload.
    bool (*queryGraphicsInvalidState)(bool* reload) = nullptr;
    void (*targetFrameRateChanged)(int framesPerSecond) = nullptr;
    int (*playerPrefsGetInt)(const char* key, int fallback) = nullptr;  // empty: fallback
    void (*setCursorInsideWindow)(bool inside) = nullptr;
    void (*setPausedFlagAndResume)(bool paused) = nullptr;
    bool (*applyPendingResolution)() = nullptr;  // true when a change was applied
    void (*deliverPendingApplicationEvents)() = nullptr;
    void (*deliverPluginMessages)() = nullptr;
    void (*deliverGameCenterCallback)() = nullptr;
    void (*playerPrefsSync)() = nullptr;
    void (*shutdownInputState)() = nullptr;       // at player shutdown: touches dropped, sensors stopped
    void (*waitForScreenshotWriter)() = nullptr;  // at player shutdown: the last screenshot is stored
    // The hardware statistics report, given the player state's request slot: sent after the capability
    // check passed, released at player shutdown. Empty: nothing is sent.
    void (*sendHardwareStats)(void** requestSlot) = nullptr;
    void (*releaseHardwareStatsRequest)(void** requestSlot) = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;

    // Graphics capabilities.
    bool (*supportsLinearColorSpace)() = nullptr;  // empty: false
    // Null: supported. Otherwise the reason the GPU cannot run the player.
    const char* (*checkGraphicsCapabilities)() = nullptr;

    // Per-frame work of modules the loop calls by name.
    void (*updateWebRequests)() = nullptr;  // the shell's transfers deliver their callbacks
    void (*updateWebStreams)() = nullptr;
    // Invisible-renderer notifications, render textures unused for 15 frames, text-mesh generators.
    PlayerSeamList<ReleaseUnusedStep> releaseUnusedFrameResources;
    // The managed mouse-event dispatch (called only when the build settings ask for mouse events).
    void (*sendMouseEvents)() = nullptr;
    void (*updateParticleEmitters)() = nullptr;
    void (*clearIntermediateRenderers)() = nullptr;

    // Rendering.
    void (*renderCameras)() = nullptr;  // offscreen cameras, then the others
    void (*guiRepaint)() = nullptr;
    // After the GUI: what the system shows over the game view (the keyboard's edit view, web pages).
    void (*drawSystemViews)() = nullptr;
    void (*guiDispatchInputEvents)() = nullptr;
    void (*particlesBeginUpdate)() = nullptr;
    void (*particlesEndUpdate)() = nullptr;
    PlayerSeamList<FinishParticlesStep> finishParticlesAndUpdateRenderers;
    void (*updateSkinnedMeshes)() = nullptr;
    // After the frame's input is cleared: the glyph frame counter, shaders with failed programs.
    PlayerSeamList<FrameEndCleanupStep> frameEndCleanup;
    // Text-mesh generators, temporary render textures and the interned property cache, when every
    // object is cleaned up.
    PlayerSeamList<CleanupFrameCachesStep> cleanupFrameCaches;

    // Loading (preload queue and level loading).
    void (*updatePreloading)() = nullptr;
    // Loads level 0 from "mainData" with "sharedassets0.assets" and waits for it; false on failure.
    bool (*loadFirstLevel)() = nullptr;
    void (*stopPreloadManager)() = nullptr;
    void (*destroyPreloadManager)() = nullptr;
    // Textures read on the loading thread reach the device; run before each integration step.
    void (*uploadPendingTextures)() = nullptr;
    // The textures module's video textures, reached through the audio module's video-texture
    // operations: the per-frame update, the pause, and the stop-and-reload of the clean-up. Empty:
    // nothing (no video textures exist without the textures module).
    void (*updateAllVideoTextures)() = nullptr;
    void (*pauseAllVideoTextures)() = nullptr;
    void (*reloadAllVideoTextures)() = nullptr;
    // The procedural-material generation system, which the player never creates: each entry does
    // nothing (or answers false) while none exists. The pump (flush drops the jobs not yet taken),
    // whether work of the current load batch is left, the batch counter's increase at the start of a
    // level operation, and the wait for the batch with the operation's progress.
    void (*updateProceduralQueue)(bool flush) = nullptr;
    bool (*proceduralBatchBusy)() = nullptr;
    void (*beginProceduralBatch)() = nullptr;
    void (*waitForProceduralBatch)(LoadProgressCounter* progress) = nullptr;
    // The shell's device generation code; empty: 0 (unknown). Single-processor generations make the
    // preload queue yield to its thread.
    int (*deviceGeneration)() = nullptr;
};

PlayerSeams& GetPlayerSeams();
