/*
 * Carries the shell's calls into the engine and the engine's calls back out. Start-up runs in
 * stages, first without graphics, then with the device, and a stage that fails ends the process.
 * Boot and frame code reach the engine through one shared table of function pointers, so replacing
 * an entry redirects its callers. A frame polls input, prepares rendering, steps the player and
 * tears rendering down, with the pause state deciding how much of that happens. Installation fills
 * the callbacks the engine uses for presenting, preferences and screen changes.
 */
#include "Classes/MorvaEngineEntry.h"

#include <cstdio>

#include "Classes/HardwareStats.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/Screenshot.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/GameCenter.h"
#include "platform/ios/NotificationStore.h"
#include "platform/ios/PlayerPrefs.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/Views.h"
#include "platform/ios/WWW.h"

namespace {
// A start-up failure: the message after three blanks, then the process ends with status 1.
bool FailMorvaStartup(const char* message) {
    PrintToConsole("   %s\n", message);
    ios::ExitProcess(1);
    return false;
}

// Off until set. StartMotionSensors reads it when it runs, so a later change alone neither starts
// nor stops updates.
bool s_MorvaGyroscopeEnabled = false;
uint64_t s_MorvaRunFrames = 0;
ScriptingRegistrations s_MorvaScriptingRegistrations{};

bool DefaultInitializeGfxDevice(int renderingAPI) { return InitializeGfxDevice(renderingAPI, ios::PhysicalMemoryMB()); }

// The orientation settings of the player settings reach the screen manager.
void ApplyOrientationSettings() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr) return;
    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    // One bit for each allowed orientation; portrait with landscape left, for example, gives 1 | 4
    // = 5.
    int32_t mask = 0;
    if (settings->allowedAutorotateToPortrait) mask |= 1;
    if (settings->allowedAutorotateToPortraitUpsideDown) mask |= 2;
    if (settings->allowedAutorotateToLandscapeRight) mask |= 8;
    if (settings->allowedAutorotateToLandscapeLeft) mask |= 4;
    screen.SetAutorotationMask(mask);
    // The setting is an index here, not the requested value: 2 asks for 4 and 3 asks for 3.
    // Outside 0 to 4 nothing is requested, though the mask has been set by then.
    static const int32_t kRequested[] = {1, 2, 4, 3, 5};
    if (settings->defaultScreenOrientation >= 0 && settings->defaultScreenOrientation <= 4)
        screen.RequestOrientation(kRequested[settings->defaultScreenOrientation]);
}
}  // namespace

void SetMorvaGyroscopeEnabled(bool enabled) { s_MorvaGyroscopeEnabled = enabled; }
bool IsMorvaGyroscopeEnabled() { return s_MorvaGyroscopeEnabled; }

// --- Start-up and shutdown -------------------------------------------------------------------------

bool MorvaBootRuntime(int argc, char** argv) {
    PlayerInitRuntime();
    SetupArgv(argc, argv);
    return true;
}

// Must come before InitializeScriptingRuntime, which hands over whatever is stored here; until
// then that is a zeroed record.
void SetMorvaScriptingRegistrations(const ScriptingRegistrations& registrations) {
    s_MorvaScriptingRegistrations = registrations;
}

bool InitializeScriptingRuntime() { return StartScriptingRuntime(s_MorvaScriptingRegistrations); }

// Sets the managed assembly folder, Data/Managed under the application path, before the engine
// starts without graphics. The orientation settings come last, and are skipped when there are no
// player settings.
bool MorvaBootEngineNoGfx(const std::string& applicationPath) {
    const std::string dataFolder = AppendPathComponent(applicationPath, "Data");
    const std::string assemblies = AppendPathComponent(dataFolder, "Managed");
    if (!SetScriptingDataPaths(assemblies.c_str(), assemblies.c_str()))
        return FailMorvaStartup("Kravix intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, applicationPath))
        return FailMorvaStartup("engine intialization failed");
    ApplyOrientationSettings();
    return true;
}

// The device is made through the table, so a replaced initializeGfxDevice is the one used. The
// shell is told of the device before the engine's graphics start, and the sensors and input state
// start only when both steps have succeeded.
bool MorvaBootEngineGfx() {
    if (!GetMorvaEngineEntryPoints().initializeGfxDevice(MorvaSelectedRenderingAPI()))
        return FailMorvaStartup("gfx device intialization failed");
    MorvaNotifyGfxInited();
    if (!PlayerInitEngineGraphics()) return FailMorvaStartup("gfx intialization failed");
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    CallMorvaShellHook(hooks.startMotionSensors);
    CallMorvaShellHook(hooks.initInputState);
    return true;
}

void MorvaLoadFirstLevel() { PlayerStartFirstLevel(); }

// The resolution seam is emptied before the screen manager is released, since
// ReapplyScreenResolution would otherwise still reach for the manager. The player is shut down
// before the graphics device is destroyed.
void MorvaShutdown() {
    PlayerShutdown(true, true);
    GetQualityEffectSeams().reapplyScreenResolution = nullptr;
    ios::ReleaseScreenManager();
    DestroyGfxDevice();
    PlayerCleanupAtExit();
}

void MorvaSetFocus(bool focused) { SetPlayerFocus(focused); }

void MorvaSetPause(bool paused) {
    // 2 is the state MorvaIsPaused tests for, and 0 is running.
    SetPlayerPause(paused ? 2 : 0);
    PlayerPrefs::Sync();
}

// Narrower than the tests in MorvaAdvancePlayerLoop and MorvaPollInput, which stop at any state
// other than 0: a state of 1 would halt both and still give false here.
bool MorvaIsPaused() { return GetPlayerPause() == 2; }

void MorvaStepPlayerLoop() { PlayerLoop(); }

void MorvaAdvancePlayerLoop() {
    if (GetPlayerPause() != 0) return;
    MorvaEngineEntryPoints& engine = GetMorvaEngineEntryPoints();
    engine.stepPlayerLoop();
    // Application.Quit asked for the end: the engine shuts down and the process ends with status 0.
    InputManager* input = GetInputManagerPtr();
    // Checked after the step, so that a quit requested during it takes effect in the same frame. A
    // forced frame goes straight to stepPlayerLoop and doesn't come through here.
    if (input != nullptr && input->IsQuitRequested()) {
        engine.shutdown();
        ios::ExitProcess(0);
    }
}

void MorvaOnLocalNotification(const ios::PlistValue& notification) { ios::AddLocalNotification(notification); }
void MorvaOnRemoteNotification(const ios::PlistValue& payload) { ios::AddRemoteNotification(payload); }
void MorvaOnRemoteNotificationToken(const std::vector<uint8_t>& token) { ios::SetDeviceToken(token); }
void MorvaOnRemoteNotificationError(const ios::ErrorRecord& error) { ios::SetRemoteNotificationError(error); }

MorvaEngineEntryPoints MorvaDefaultEngineEntryPoints() {
    // A member added to the table needs a line below, or it stays null from this zeroing.
    MorvaEngineEntryPoints entry{};
    entry.bootEngineNoGfx = &MorvaBootEngineNoGfx;
    entry.bootEngineGfx = &MorvaBootEngineGfx;
    entry.loadFirstLevel = &MorvaLoadFirstLevel;
    entry.shutdown = &MorvaShutdown;
    entry.setFocus = &MorvaSetFocus;
    entry.setPause = &MorvaSetPause;
    entry.isPaused = &MorvaIsPaused;
    entry.stepPlayerLoop = &MorvaStepPlayerLoop;
    entry.advancePlayerLoop = &MorvaAdvancePlayerLoop;
    entry.initializeGfxDevice = &DefaultInitializeGfxDevice;
    entry.onLocalNotification = &MorvaOnLocalNotification;
    entry.onRemoteNotification = &MorvaOnRemoteNotification;
    entry.onRemoteNotificationToken = &MorvaOnRemoteNotificationToken;
    entry.onRemoteNotificationError = &MorvaOnRemoteNotificationError;
    return entry;
}

MorvaEngineEntryPoints& GetMorvaEngineEntryPoints() {
    static MorvaEngineEntryPoints s_Entry = MorvaDefaultEngineEntryPoints();
    return s_Entry;
}

// --- Frames ----------------------------------------------------------------------------------------

void MorvaRunFrame(bool forced) {
    // Counts frames that a pause cuts short too: an unforced one still runs the prepare and
    // teardown hooks, but advancePlayerLoop returns without a step.
    ++s_MorvaRunFrames;
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    MorvaPollInput();
    CallMorvaShellHook(hooks.prepareFrameRendering);
    if (forced)
        GetMorvaEngineEntryPoints().stepPlayerLoop();
    else
        GetMorvaEngineEntryPoints().advancePlayerLoop();
    CallMorvaShellHook(hooks.teardownRendering);
}

uint64_t MorvaRunFrameCount() { return s_MorvaRunFrames; }

void MorvaPollInput() {
    // A forced frame while paused therefore steps the player without new sensor or touch readings.
    if (GetPlayerPause() != 0) return;
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    CallMorvaShellHook(hooks.readMotionSensors);
    CallMorvaShellHook(hooks.advanceTouchFrame);
}

void PresentFrameViaAppController() {
    // Zeroed first, so the four counters read 0 without a graphics device. The record is a local,
    // so a receiver of the pointer must not keep it after the call.
    MorvaFrameStats stats{};
    stats.timing = GetFrameTimingRecord();
    if (IsGfxDevice()) {
        const GfxDeviceStats& device = GetGfxDevice().GetFrameStats();
        stats.drawCalls = device.draw.calls;
        stats.batches = device.batch.batches;
        stats.triangles = device.draw.tris;
        stats.vertices = device.draw.verts;
    }
    MorvaNotifyPresent(&stats);
}

// --- Seams -----------------------------------------------------------------------------------------

namespace {
int MorvaPlayerPrefsGetInt(const char* key, int fallback) { return PlayerPrefs::GetInt(key ? key : "", fallback); }
void MorvaPlayerPrefsSync() { PlayerPrefs::Sync(); }
// A new anti-aliasing level takes effect when the back buffer is made again: the screen manager is asked
// for the resolution it already has.
void ReapplyScreenResolution() {
    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    screen.RequestResolution(screen.GetWidth(), screen.GetHeight(), screen.GetIsFullscreen() ? 1 : 0,
                             screen.GetCurrentResolution().refreshRate);
}
ios::ViewController* RootViewControllerForScreens() {
    return static_cast<ios::ViewController*>(GetRootViewController());
}
}  // namespace

void InstallMorvaShellSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    seams.deviceGeneration = &ios::DeviceGeneration;
    seams.presentFrame = &PresentFrameViaAppController;
    seams.targetFrameRateChanged = &MorvaNotifyFramerateChange;
    seams.playerPrefsGetInt = &MorvaPlayerPrefsGetInt;
    seams.playerPrefsSync = &MorvaPlayerPrefsSync;
    seams.deliverPluginMessages = &DeliverPluginMessages;
    seams.shutdownInputState = &ios::ShutdownInputState;
    InstallWebRequestSeams();
    InstallScreenshotSeams();
    InstallHardwareStatsSeams();
    // The manager is created before its seams and before the resolution callback, which looks it
    // up when called.
    ios::CreateScreenManager();
    ios::InstallScreenManagerSeams();
    GetQualityEffectSeams().reapplyScreenResolution = &ReapplyScreenResolution;
    ios::SetGameCenterScreenPresenter(&RootViewControllerForScreens);
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    // MorvaBootEngineGfx and MorvaPollInput call these two, so installation has to come before
    // start-up for them to take part.
    hooks.initInputState = &ios::InitInputState;
    hooks.advanceTouchFrame = &ios::AdvanceTouchFrame;
}
