#pragma once
// Where the controller hands work to the shell's view, display, splash, keyboard, movie, sensor and
// input layers. Each hook is empty until its layer installs it; an empty hook does nothing. The views
// (InstallMorvaViewHandling), touch input (InstallMorvaShellSeams), the sensors
// (InstallMorvaSensorHooks), the keyboard (InstallMorvaKeyboardHooks), the display manager
// (InstallMorvaDisplayManager) and the movies (InstallMorvaMovieHooks) install theirs.

#include <vector>

class MorvaAppController;
struct MorvaSurfaceParams;

struct MorvaShellHooks {
    // Views and orientation.
    void (*initializeRenderingViewForAPI)(int api) = nullptr;  // the views' layer class matches the API
    void (*createViewHierarchy)(MorvaAppController& controller) = nullptr;
    void (*releaseViewHierarchy)(MorvaAppController& controller) = nullptr;
    // Removes the splash screen, installs the game view and renders a first frame; the controller marks
    // the engine started after it.
    void (*showGameUI)(MorvaAppController& controller) = nullptr;
    void (*updateOrientationFromSplash)(MorvaAppController& controller) = nullptr;
    void (*checkOrientationRequest)(MorvaAppController& controller) = nullptr;
    void (*recreateSurfaceIfNeeded)(MorvaAppController& controller) = nullptr;
    void (*recreateSurface)(MorvaAppController& controller) = nullptr;
    int (*contentOrientation)(void* morvaView) = nullptr;  // empty: portrait (1)

    // Displays.
    // Creates the display manager and the main display's view; answers the main display and window.
    void (*initializeDisplayManager)(MorvaAppController& controller, void** mainDisplay, void** window) = nullptr;
    void (*updateDisplayListInMorva)() = nullptr;
    void (*prepareFrameRendering)() = nullptr;
    void (*teardownRendering)() = nullptr;
    void (*presentDisplays)() = nullptr;  // present of every display
    void (*initRenderingForAPI)(int api) = nullptr;
    void* (*mainDisplaySurface)() = nullptr;
    // Rebuilds the main display's surface with the parameters (the display manager's recreateSurface:,
    // then the back buffers handed to the device).
    void (*recreateMainDisplaySurface)(const MorvaSurfaceParams& params) =
        nullptr;  // the main display's surface record (the render delegate hears it)
    void (*allowScreenshot)() = nullptr;

    // Keyboard and movies.
    void (*initializeKeyboard)() = nullptr;
    // The keyboard follows the interface around a rotation.
    void (*keyboardStartReorientation)() = nullptr;
    void (*keyboardFinishReorientation)() = nullptr;
    void (*stopPlayingMovie)() = nullptr;

    // Sensors and input.
    void (*loadGameControllerFramework)() = nullptr;
    void (*startMotionSensors)() = nullptr;
    void (*stopMotionSensors)() = nullptr;
    void (*initInputState)() = nullptr;
    void (*readMotionSensors)() = nullptr;
    void (*advanceTouchFrame)() = nullptr;
};

MorvaShellHooks& GetMorvaShellHooks();
// The player's seams (Runtime/Player/SeamLedger.h) followed by these hooks ("shell.NAME"), each with whether it is
// filled.
struct SeamEntry;
std::vector<SeamEntry> ListMorvaSeams();

template <class... Args, class... Values>
inline void CallMorvaShellHook(void (*hook)(Args...), Values&&... values) {
    if (hook != nullptr) hook(static_cast<Values&&>(values)...);
}
