/*
 * Carries the application from process start to a running engine and then passes platform events
 * on to it. MorvaMain installs the shell's parts, starts the scripting runtime and enters
 * UIApplicationMain. Launch then boots the engine without graphics and builds the views, and the
 * first activation queues startMorva, which boots graphics and loads the first level. The flags in
 * s_ShellState steer activation, resignation and the return from the background, which act
 * differently before and after that start. Other shell parts are reached through a record of
 * hooks, the engine through its table of entry points.
 */
#include "Classes/MorvaAppController.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Classes/CVTextureCache.h"
#include "Classes/CameraCapture.h"
#include "Classes/DisplayManager.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaKeyboard.h"
#include "Classes/MorvaMovies.h"
#include "Classes/MorvaSensors.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/SeamLedger.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/ios/NotificationStore.h"
#include "platform/ios/SystemServices.h"

// UIApplicationMain finds the delegate by this name, so it must equal a name registered in
// MorvaMain; with a different spelling there is no delegate class to create.
const char* AppControllerClassName = "MorvaAppController";

bool _ios30orNewer = true, _ios40orNewer = true, _ios50orNewer = true, _ios60orNewer = false, _ios70orNewer = false,
     _ios80orNewer = false, _ios81orNewer = false, _ios82orNewer = false;

const char* const kAppControllerSourcePath = "Classes/MorvaAppController";
const char* const kAppControllerRenderingSourcePath = "Classes/MorvaAppController+Rendering";

namespace {
// startScheduled covers the gap between the first activation and the end of startMorva, when
// engineStarted is still false; without it a second activation in that gap would queue another
// start. Neither flag is cleared in normal running, only by ResetMorvaShellStateForTests. inactive
// is true from a resignation until the next activation.
struct MorvaShellState {
    bool engineStarted = false;
    bool inactive = false;
    bool startScheduled = false;
    bool presentSuppressed = false;
};
MorvaShellState s_ShellState;

const char* const kDidRegisterForRemoteNotifications = "kMorvaDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kDidFailToRegisterForRemoteNotifications = "kMorvaDidFailToRegisterForRemoteNotificationsWithError";
const char* const kDidReceiveRemoteNotification = "kMorvaDidReceiveRemoteNotification";
const char* const kDidReceiveLocalNotification = "kMorvaDidReceiveLocalNotification";
const char* const kOnOpenURL = "kMorvaOnOpenURL";

// Entries are called through this without a null test, so the table has to be filled before the
// application delegate gets its first callback.
MorvaEngineEntryPoints& Engine() { return GetMorvaEngineEntryPoints(); }

// NSLog of a console message (standard output is neither a file nor a terminal); the normal output
// continues.
int MorvaConsoleToSystemLog(int, const char* format, va_list args) {
    // Longer messages are cut to 4095 characters plus the terminator. Trailing newlines are then
    // dropped, since the system log ends each entry itself: text ending in two newlines loses
    // both, while newlines inside it stay.
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string text = buffer;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    ios::NSLogText(text.c_str());
    return 1;
}

// The system log writes to standard error here: when that is the stream standard output already
// writes to (output and errors piped together), the copy would print every console line twice.
bool MorvaSystemLogIsStandardOutput() {
    struct stat out {};
    struct stat err {};
    // Two descriptors refer to the same file when device and inode both agree; an inode number is
    // unique only within one device. If either fstat fails the answer is false, so the copy to the
    // system log is not held back.
    return fstat(fileno(stdout), &out) == 0 && fstat(fileno(stderr), &err) == 0 && out.st_dev == err.st_dev &&
           out.st_ino == err.st_ino;
}
}  // namespace

MorvaShellHooks& GetMorvaShellHooks() {
    static MorvaShellHooks s_Hooks;
    return s_Hooks;
}

// A hook added to the record without its line here does not compile.
static_assert(sizeof(MorvaShellHooks) == 28 * sizeof(void*));

std::vector<SeamEntry> ListMorvaSeams() {
    // The player's seams come first, then one line for each of the 28 hook pointers. The second
    // value only tells whether the pointer is set at the moment of the call, so a list taken
    // before the installers in MorvaMain have run can show a hook as missing that arrives later.
    std::vector<SeamEntry> out = ListPlayerSeams();
    const MorvaShellHooks& hooks = GetMorvaShellHooks();
    out.push_back({"shell.initializeRenderingViewForAPI", hooks.initializeRenderingViewForAPI != nullptr});
    out.push_back({"shell.createViewHierarchy", hooks.createViewHierarchy != nullptr});
    out.push_back({"shell.releaseViewHierarchy", hooks.releaseViewHierarchy != nullptr});
    out.push_back({"shell.showGameUI", hooks.showGameUI != nullptr});
    out.push_back({"shell.updateOrientationFromSplash", hooks.updateOrientationFromSplash != nullptr});
    out.push_back({"shell.checkOrientationRequest", hooks.checkOrientationRequest != nullptr});
    out.push_back({"shell.recreateSurfaceIfNeeded", hooks.recreateSurfaceIfNeeded != nullptr});
    out.push_back({"shell.recreateSurface", hooks.recreateSurface != nullptr});
    out.push_back({"shell.contentOrientation", hooks.contentOrientation != nullptr});
    out.push_back({"shell.initializeDisplayManager", hooks.initializeDisplayManager != nullptr});
    out.push_back({"shell.updateDisplayListInMorva", hooks.updateDisplayListInMorva != nullptr});
    out.push_back({"shell.prepareFrameRendering", hooks.prepareFrameRendering != nullptr});
    out.push_back({"shell.teardownRendering", hooks.teardownRendering != nullptr});
    out.push_back({"shell.presentDisplays", hooks.presentDisplays != nullptr});
    out.push_back({"shell.initRenderingForAPI", hooks.initRenderingForAPI != nullptr});
    out.push_back({"shell.mainDisplaySurface", hooks.mainDisplaySurface != nullptr});
    out.push_back({"shell.recreateMainDisplaySurface", hooks.recreateMainDisplaySurface != nullptr});
    out.push_back({"shell.allowScreenshot", hooks.allowScreenshot != nullptr});
    out.push_back({"shell.initializeKeyboard", hooks.initializeKeyboard != nullptr});
    out.push_back({"shell.keyboardStartReorientation", hooks.keyboardStartReorientation != nullptr});
    out.push_back({"shell.keyboardFinishReorientation", hooks.keyboardFinishReorientation != nullptr});
    out.push_back({"shell.stopPlayingMovie", hooks.stopPlayingMovie != nullptr});
    out.push_back({"shell.loadGameControllerFramework", hooks.loadGameControllerFramework != nullptr});
    out.push_back({"shell.startMotionSensors", hooks.startMotionSensors != nullptr});
    out.push_back({"shell.stopMotionSensors", hooks.stopMotionSensors != nullptr});
    out.push_back({"shell.initInputState", hooks.initInputState != nullptr});
    out.push_back({"shell.readMotionSensors", hooks.readMotionSensors != nullptr});
    out.push_back({"shell.advanceTouchFrame", hooks.advanceTouchFrame != nullptr});
    return out;
}

bool IsMorvaEngineStarted() { return s_ShellState.engineStarted; }
void SetMorvaEngineStarted() { s_ShellState.engineStarted = true; }
bool IsMorvaShellInactive() { return s_ShellState.inactive; }
bool IsMorvaStartScheduled() { return s_ShellState.startScheduled; }
void SetMorvaPresentSuppressed(bool suppressed) { s_ShellState.presentSuppressed = suppressed; }
bool IsMorvaPresentSuppressed() { return s_ShellState.presentSuppressed; }
void ResetMorvaShellStateForTests() { s_ShellState = MorvaShellState(); }

void SetSystemVersionFlags() {
    const char* version = ios::SystemVersion().c_str();
    _ios30orNewer = _ios40orNewer = _ios50orNewer = true;
    _ios60orNewer = ios::CompareVersionTexts(version, "6.0") >= 0;
    _ios70orNewer = ios::CompareVersionTexts(version, "7.0") >= 0;
    _ios80orNewer = ios::CompareVersionTexts(version, "8.0") >= 0;
    _ios81orNewer = ios::CompareVersionTexts(version, "8.1") >= 0;
    _ios82orNewer = ios::CompareVersionTexts(version, "8.2") >= 0;
}

MorvaAppController* GetAppController() {
    // Null when no delegate is set or it is of an unrelated class, so callers test the result; a
    // subclass of MorvaAppController passes the cast.
    return dynamic_cast<MorvaAppController*>(ios::Application::Shared().GetDelegate());
}

MorvaAppController::MorvaAppController() = default;

MorvaAppController::~MorvaAppController() {
    CallMorvaShellHook(GetMorvaShellHooks().stopMotionSensors);
    CallMorvaShellHook(GetMorvaShellHooks().releaseViewHierarchy, *this);
}

// --- Launch and life cycle -------------------------------------------------------------------------

bool MorvaAppController::DidFinishLaunchingWithOptions(ios::Application& application, const ios::PlistValue& options) {
    std::puts("-> applicationDidFinishLaunching()");
    // A launch through a notification hands it to the engine once, without a posted notification.
    if (options.Has(ios::kLaunchOptionsLocalNotificationKey))
        Engine().onLocalNotification(options.Get(ios::kLaunchOptionsLocalNotificationKey));
    // This call, like the one for a local notification, comes before bootEngineNoGfx, so the entry
    // must be able to take a notification while the engine has not booted.
    if (options.Has(ios::kLaunchOptionsRemoteNotificationKey))
        Engine().onRemoteNotification(options.Get(ios::kLaunchOptionsRemoteNotificationKey));
    if (!application.GeneratesDeviceOrientationNotifications())
        application.BeginGeneratingDeviceOrientationNotifications();

    // The deployment's own certificate authority, if it names one, before any request can start.
    ios::ApplyDeploymentSettings();
    Engine().bootEngineNoGfx(ios::BundleFolder());

    // Video frames reach the GPU through the texture cache from here on.
    SetCanUseCVTextureCache(true);
    // Camera textures reach the device cameras through the capture controller.
    InstallMorvaCameraCapture();
    // The choice comes first because the view set-up hook below is given renderingAPI().
    selectRenderingAPI();
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    CallMorvaShellHook(hooks.initializeRenderingViewForAPI, renderingAPI());
    if (hooks.initializeDisplayManager) hooks.initializeDisplayManager(*this, &m_MainDisplay, &m_Window);
    CallMorvaShellHook(hooks.initializeKeyboard);
    CallMorvaShellHook(hooks.createViewHierarchy, *this);
    preStartMorva();
    return true;
}

void MorvaAppController::DidBecomeActive(ios::Application& application) {
    std::puts("-> applicationDidBecomeActive()");
    // Before the start has finished, an activation queues it at most once; one that arrives while
    // the start is still queued takes neither branch and only clears inactive. Afterwards the
    // pause is lifted only if a resignation came first, so an activation without one does not undo
    // a pause set elsewhere, such as by an advertisement.
    if (s_ShellState.engineStarted) {
        // A full-screen movie that started meanwhile (the resign's last frame can start one) holds the engine
        // until it is off the screen.
        if (s_ShellState.inactive && !ios::MoviePlayerContext::isPlaying()) Engine().setPause(false);
        Engine().setFocus(true);
    } else if (!s_ShellState.startScheduled) {
        // The long graphics start-up runs on the next turn, after this callback returned.
        s_ShellState.startScheduled = true;
        ios::Application* app = &application;
        // Both captured pointers are used one turn later, so the delegate and the application must
        // still exist then.
        ios::GetMainRunLoop().PerformNextTurn([this, app] { startMorva(*app); });
    }
    // Cleared last because the resume test above still needs the old value.
    s_ShellState.inactive = false;
}

void MorvaAppController::WillResignActive(ios::Application&) {
    std::puts("-> applicationWillResignActive()");
    if (s_ShellState.engineStarted) {
        // The engine loses focus and is paused before the movie is stopped. The repaint comes
        // last, with the pause already in force, so it needs the call that draws regardless of it.
        Engine().setFocus(false);
        Engine().setPause(true);
        CallMorvaShellHook(GetMorvaShellHooks().stopPlayingMovie);
        MorvaRepaintIgnoringPause();
    }
    s_ShellState.inactive = true;
}

void MorvaAppController::DidEnterBackground(ios::Application&) { std::puts("-> applicationDidEnterBackground()"); }

void MorvaAppController::WillEnterForeground(ios::Application&) {
    std::puts("-> applicationWillEnterForeground()");
    // The platform sends this before DidBecomeActive, so the surface is dealt with while the
    // engine is still paused from the resignation, ahead of the frames that need it.
    if (s_ShellState.engineStarted) CallMorvaShellHook(GetMorvaShellHooks().recreateSurfaceIfNeeded, *this);
}

void MorvaAppController::DidReceiveMemoryWarning(ios::Application&) {
    std::puts("WARNING -> applicationDidReceiveMemoryWarning()");
}

void MorvaAppController::WillTerminate(ios::Application&) {
    std::puts("-> applicationWillTerminate()");
    Engine().shutdown();
}

int32_t MorvaAppController::SupportedInterfaceOrientationsForWindow(ios::Application&) { return 30; }

void MorvaAppController::startMorva(ios::Application&) {
    // A second run would boot graphics and load the first level again, so it is recorded as an
    // assertion failure and dropped.
    if (s_ShellState.engineStarted) {
        ios::RecordAssertionFailure(kAppControllerSourcePath,
                                    "[MorvaAppController startMorva:] called after Morva has been initialized");
        return;
    }
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    Engine().bootEngineGfx();
    CallMorvaShellHook(hooks.updateDisplayListInMorva);
    CallMorvaShellHook(hooks.updateOrientationFromSplash, *this);
    Engine().loadFirstLevel();
    // Comes after loadFirstLevel, so the game view is not brought up before there is a level to
    // draw.
    CallMorvaShellHook(hooks.showGameUI, *this);
    // Set before the display link exists, so a frame callback cannot find the engine marked as not
    // started. From here on the life cycle callbacks address the engine.
    s_ShellState.engineStarted = true;
    createDisplayLink();
    Engine().setFocus(true);
}

// --- Notifications and URLs ------------------------------------------------------------------------

void MorvaAppController::DidReceiveLocalNotification(ios::Application&, const ios::PlistValue& notification) {
    // The notification is posted before the engine is told; remote notifications, the device token
    // and a registration failure keep the same order. The launch path skips the post and calls the
    // engine alone.
    ios::NotificationCenter::Default().Post(kDidReceiveLocalNotification, this, notification);
    Engine().onLocalNotification(notification);
}

void MorvaAppController::DidReceiveRemoteNotification(ios::Application&, const ios::PlistValue& payload) {
    ios::NotificationCenter::Default().Post(kDidReceiveRemoteNotification, this, payload);
    Engine().onRemoteNotification(payload);
}

void MorvaAppController::DidRegisterForRemoteNotificationsWithDeviceToken(ios::Application&,
                                                                          const std::vector<uint8_t>& token) {
    ios::NotificationCenter::Default().Post(kDidRegisterForRemoteNotifications, this, ios::PlistValue::Data(token));
    Engine().onRemoteNotificationToken(token);
}

void MorvaAppController::DidFailToRegisterForRemoteNotificationsWithError(ios::Application&,
                                                                          const ios::ErrorRecord& error) {
    ios::PlistValue userInfo = ios::PlistValue::MakeDictionary();
    userInfo.Set("domain", ios::PlistValue::String(error.domain));
    userInfo.Set("code", ios::PlistValue::Integer(error.code));
    // An empty description is left out, so observers must check for the key, while domain and code
    // are always set. The engine gets the whole error record instead.
    if (!error.localizedDescription.empty())
        userInfo.Set("localizedDescription", ios::PlistValue::String(error.localizedDescription));
    ios::NotificationCenter::Default().Post(kDidFailToRegisterForRemoteNotifications, this, userInfo);
    Engine().onRemoteNotificationError(error);
}

bool MorvaAppController::OpenURL(ios::Application&, const std::string& url, const std::string* sourceApplication,
                                 const ios::PlistValue& annotation) {
    // Parts that are missing stay out of the dictionary; the engine is not told.
    ios::PlistValue userInfo = ios::PlistValue::MakeDictionary();
    userInfo.Set("url", ios::PlistValue::String(url));
    if (sourceApplication != nullptr) userInfo.Set("sourceApplication", ios::PlistValue::String(*sourceApplication));
    if (!annotation.IsNull()) userInfo.Set("annotation", annotation);
    ios::NotificationCenter::Default().Post(kOnOpenURL, this, userInfo);
    // The URL is reported as handled whether or not anything observes the notification.
    return true;
}

// --- Paused ----------------------------------------------------------------------------------------

bool MorvaAppController::paused() const { return Engine().isPaused(); }
void MorvaAppController::setPaused(bool paused) { Engine().setPause(paused); }

// --- For the other shell parts ---------------------------------------------------------------------

void* GetRootViewController() {
    MorvaAppController* controller = GetAppController();
    return controller ? controller->rootViewController() : nullptr;
}

void* GetAppControllerView() {
    MorvaAppController* controller = GetAppController();
    return controller ? controller->morvaView() : nullptr;
}

int MorvaCurrentOrientation() {
    // Without a hook the answer is 1. With one, the view passed on is null when there is no
    // controller, so the hook must cope with that.
    if (int (*orientation)(void*) = GetMorvaShellHooks().contentOrientation) return orientation(GetAppControllerView());
    return 1;
}

void* CallRenderPlugin(const char* selector) {
    MorvaAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller ? controller->renderDelegate() : nullptr;
    // Null can mean that there is no controller, no delegate or no such selector, but also that
    // the selector ran and returned null; callers cannot tell these apart.
    if (delegate == nullptr || selector == nullptr || !delegate->RespondsToSelector(selector)) return nullptr;
    return delegate->PerformSelector(selector, nullptr);
}

void CallRenderPluginWithArgument(const char* selector, void* argument) {
    MorvaAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller ? controller->renderDelegate() : nullptr;
    if (delegate != nullptr && selector != nullptr && delegate->RespondsToSelector(selector))
        delegate->PerformSelector(selector, argument);
}

void PostViewControllerNotification(const char* name) {
    ios::NotificationCenter::Default().Post(name ? name : "", GetRootViewController());
}

// --- Program entry ---------------------------------------------------------------------------------

void MorvaStartupTrampoline() {
    ios::InstallUncaughtExceptionLogger();
    SetSystemVersionFlags();
    // The test below relies on a pipe having no position, which makes ftell fail; a terminal can
    // fail too and is ruled out by isatty. Output redirected to a file has a position of zero or
    // more, so no copy is made there.
    std::fputs("\n", stdout);
    // Output to a pipe reaches no console: copy console messages to the system log too.
    if (std::ftell(stdout) < 0 && !isatty(fileno(stdout)) && !MorvaSystemLogIsStandardOutput())
        SetConsoleFilterCallback(&MorvaConsoleToSystemLog);
    // The final 1 replaces a value inherited from the environment. This must come before the
    // runtime is booted, or code that reads the variable at start-up would see the old folder.
    setenv("XDG_CONFIG_HOME", (ios::HomeDirectory() + "/Documents").c_str(), 1);
    CallMorvaShellHook(GetMorvaShellHooks().loadGameControllerFramework);
}

namespace {
// The address the start-up log line prints (its value carries no meaning).
const int kMorvaRegisteredModules = 0;
}  // namespace

int MorvaMain(int argc, char** argv) {
    if (!ios::IsDelegateClassRegistered("MorvaAppController"))
        ios::RegisterDelegateClass("MorvaAppController",
                                   [] { return static_cast<ios::ApplicationDelegate*>(new MorvaAppController()); });
    // The trampoline already loads the controller framework through the sensor hooks.
    InstallMorvaSensorHooks();
    MorvaStartupTrampoline();
    MorvaBootRuntime(argc, argv);
    // The installers run before UIApplicationMain because the launch callback calls through the
    // hook record; a hook set later would miss its set-up call.
    InstallMorvaShellSeams();
    InstallMorvaViewHandling();
    InstallMorvaDisplayManager();
    InstallMorvaKeyboardHooks();
    InstallMorvaMovieHooks();
    // A failure ends the program with 1 before UIApplicationMain is entered, so no delegate
    // callback ever runs without a scripting runtime.
    if (!InitializeScriptingRuntime()) {
        std::fprintf(stderr, "The scripting runtime did not start\n");
        return 1;
    }
    char line[64];
    std::snprintf(line, sizeof line, "-> registered mono modules %p\n",
                  static_cast<const void*>(&kMorvaRegisteredModules));
    ios::NSLogText(line);
    // The build's feature set: no gyroscope or device-motion updates.
    DisableGyroscope();
    // Writing to a closed pipe or connection then fails with EPIPE instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    // An unknown delegate class is the one way the application cannot start.
    return ios::UIApplicationMain(argc, argv, nullptr, AppControllerClassName);
}
