#pragma once
// The one place where the player meets services that later subsystems fill: the application shell
// (present, frame rate, preferences, screen), the graphics capabilities, and the per-frame passes of
// rendering, particles, GUI and level loading. Each seam is a function pointer that starts empty;
// an empty seam does nothing (a query answers its documented default). The subsystem that owns the
// service installs its function when it starts and never clears it.

#include <cstdint>

struct PlayerSeams {
    // Application shell.
    void (*presentFrame)() = nullptr;  // the shell shows the back buffer
    void (*targetFrameRateChanged)(int framesPerSecond) = nullptr;
    int (*playerPrefsGetInt)(const char* key, int fallback) = nullptr;  // empty: fallback
    void (*setCursorInsideWindow)(bool inside) = nullptr;
    void (*setPausedFlagAndResume)(bool paused) = nullptr;
    bool (*applyPendingResolution)() = nullptr;  // true when a change was applied
    void (*deliverPendingApplicationEvents)() = nullptr;
    void (*deliverPluginMessages)() = nullptr;
    void (*deliverGameCenterCallback)() = nullptr;
    void (*playerPrefsSync)() = nullptr;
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
    void (*releaseUnusedFrameResources)() = nullptr;
    // The managed mouse-event dispatch (called only when the build settings ask for mouse events).
    void (*sendMouseEvents)() = nullptr;
    void (*updateParticleEmitters)() = nullptr;
    void (*clearIntermediateRenderers)() = nullptr;

    // Rendering.
    void (*renderCameras)() = nullptr;  // offscreen cameras, then the others
    void (*guiRepaint)() = nullptr;
    void (*guiDispatchInputEvents)() = nullptr;
    void (*particlesBeginUpdate)() = nullptr;
    void (*particlesEndUpdate)() = nullptr;
    void (*finishParticlesAndUpdateRenderers)() = nullptr;
    void (*updateSkinnedMeshes)() = nullptr;
    void (*frameEndCleanup)() = nullptr;
    // Text-mesh generators, temporary render textures and the interned property cache, at clean-up.
    void (*cleanupFrameCaches)() = nullptr;  // text meshes, shaders, glyph frame counter

    // Loading (preload queue and level loading).
    void (*updatePreloading)() = nullptr;
    // Loads level 0 from "mainData" with "sharedassets0.assets" and waits for it; false on failure.
    bool (*loadFirstLevel)() = nullptr;
    void (*stopPreloadManager)() = nullptr;
    void (*destroyPreloadManager)() = nullptr;
    void (*loadBuiltinResourceFile)() = nullptr;
};

PlayerSeams& GetPlayerSeams();
