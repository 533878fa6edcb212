#pragma once
// The headless application object: UIApplicationMain building the delegate from a class-name table,
// the main run loop (next-turn calls, main-queue blocks, timers, display links), a frame clock that
// fires the display links (real 60 Hz refreshes or stepped by tests and the sample run), scripted
// life-cycle and notification events delivered in the platform's order, a notification centre, an
// assertion recorder and the process-exit hook. Everything runs on the main thread except
// DispatchMainAsync, which any thread may call.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ios/PlistValue.h"

namespace ios {

// --- Frame clock -----------------------------------------------------------------------------------

// The display's refresh clock. Real: CLOCK_MONOTONIC, refreshes every 1/60 s, waiting sleeps until the
// next one. Stepped: time moves only when the run loop steps it, one refresh period at a time.
class FrameClock {
  public:
    void SetReal();
    void SetStepped(double refreshPeriod);
    bool IsStepped() const { return m_Stepped; }
    double RefreshPeriod() const { return m_Period; }
    double Now() const;          // seconds since the clock was set
    uint64_t Refreshes() const;  // refreshes so far
    // Moves to the next refresh (stepped) or sleeps until it (real); returns its number.
    uint64_t WaitForNextRefresh();
    // Real: the window's present has just waited for the display's refresh (vertical sync), so the next
    // wait does not sleep again; a display without one leaves the pacing to this clock.
    void NoteRefreshWaitedByPresent() { m_RefreshWaited = true; }
    // Real: a frame that ended after the next refresh was due missed it; with this set, the wait after it returns at
    // once with the refresh it missed, so the next frame starts then instead of idling until the refresh after (a
    // window that shows each frame as soon as it is drawn; a display's vertical sync would wait).
    void SetLateFramesStartAtOnce(bool atOnce) { m_LateFramesAtOnce = atOnce; }
    // Stepped: called before each step with the real time left until one refresh period has passed since the last
    // step, when some is left. The wait returns at once unless the frame would only wait on work off the main thread
    // (a level or bundle read by the loading thread), which it then waits for, at most that long: a stepped run
    // spins no frames through such work, and its frames follow the time the work takes, as a display's would.
    using StepWait = void (*)(double seconds);
    void SetStepWait(StepWait wait) { m_StepWait = wait; }

  private:
    bool m_Stepped = false;
    double m_Period = 1.0 / 60.0;
    uint64_t m_StepCount = 0;
    uint64_t m_OriginNanoseconds = 0;
    uint64_t m_LastRefresh = 0;
    bool m_RefreshWaited = false;
    bool m_LateFramesAtOnce = false;
    StepWait m_StepWait = nullptr;
    uint64_t m_LastStepNanoseconds = 0;
};
FrameClock& GetFrameClock();
// Nanoseconds of the frame clock (for the engine's monotonic clock and the time manager).
uint64_t FrameClockNanoseconds();
double FrameClockSeconds(void* unused);

// --- Run loop and display links --------------------------------------------------------------------

class DisplayLink {
  public:
    // Fires every frameInterval refreshes (at least 1) while not paused.
    void SetFrameInterval(int32_t interval) { m_Interval = interval < 1 ? 1 : interval; }
    int32_t GetFrameInterval() const { return m_Interval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    uint64_t FireCount() const { return m_Fires; }

  private:
    friend class RunLoop;
    std::function<void()> m_Target;
    int32_t m_Interval = 1;
    bool m_Paused = false;
    uint64_t m_LastRefresh = 0;
    uint64_t m_Fires = 0;
};

class RunLoop {
  public:
    // performSelector:withObject:afterDelay: with 0: runs on the next turn.
    void PerformNextTurn(std::function<void()> call);
    // dispatch_async on the main queue; any thread.
    void DispatchMainAsync(std::function<void()> block);
    // A timer on the frame clock; repeating timers fire every interval seconds.
    void AddTimer(double interval, bool repeats, std::function<void()> call);
    // displayLinkWithTarget:selector: then addToRunLoop: in the common modes. The run loop owns it.
    DisplayLink* AddDisplayLink(std::function<void()> target);

    // One turn: next-turn calls queued before it, main-queue blocks, due timers; when no work was
    // waiting, the clock moves to the next refresh and the display links that are due fire. False once
    // stopped.
    bool RunOnce();
    void Run();  // until Stop
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    bool HasPendingWork() const;
    void Reset();  // tests: drops every call, block, timer and link
    // Runs after each wait for a refresh, before the display links fire: a window reads its events
    // there, so a frame sees the input that arrived before it. Null: none.
    void SetRefreshHook(std::function<void()> hook) { m_RefreshHook = std::move(hook); }

  private:
    struct Timer {
        double due;
        double interval;
        bool repeats;
        std::function<void()> call;
    };
    std::vector<std::function<void()>> m_NextTurn;
    std::vector<Timer> m_Timers;
    std::vector<std::unique_ptr<DisplayLink>> m_Links;
    std::function<void()> m_RefreshHook;
    bool m_Stopped = false;
};
RunLoop& GetMainRunLoop();

// --- Application and delegate ----------------------------------------------------------------------

struct ErrorRecord {
    std::string domain;
    int64_t code = 0;
    std::string localizedDescription;  // empty: none
};

class Application;

// The application delegate; the defaults do nothing.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    virtual bool DidFinishLaunchingWithOptions(Application&, const PlistValue& /*options*/) { return true; }
    virtual void DidBecomeActive(Application&) {}
    virtual void WillResignActive(Application&) {}
    virtual void DidEnterBackground(Application&) {}
    virtual void WillEnterForeground(Application&) {}
    virtual void DidReceiveMemoryWarning(Application&) {}
    virtual void WillTerminate(Application&) {}
    virtual int32_t SupportedInterfaceOrientationsForWindow(Application&) { return 30; }
    virtual void DidReceiveLocalNotification(Application&, const PlistValue& /*notification*/) {}
    virtual void DidReceiveRemoteNotification(Application&, const PlistValue& /*payload*/) {}
    // The variant with a completion handler (a background fetch may follow): a delegate without its own
    // hears the plain variant, and the fetch ends with no new data (1).
    virtual void DidReceiveRemoteNotificationWithFetchCompletion(
        Application& application, const PlistValue& payload, const std::function<void(int32_t result)>& completion) {
        DidReceiveRemoteNotification(application, payload);
        completion(1);
    }
    virtual void DidRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::vector<uint8_t>&) {}
    virtual void DidFailToRegisterForRemoteNotificationsWithError(Application&, const ErrorRecord&) {}
    virtual bool OpenURL(Application&, const std::string& /*url*/, const std::string* /*sourceApplication*/,
                         const PlistValue& /*annotation*/) {
        return false;
    }
};

// Launch-option keys.
extern const char* const kLaunchOptionsLocalNotificationKey;   // "UIApplicationLaunchOptionsLocalNotificationKey"
extern const char* const kLaunchOptionsRemoteNotificationKey;  // "UIApplicationLaunchOptionsRemoteNotificationKey"

class Application {
  public:
    enum class State : uint8_t { NotLaunched, Inactive, Active, Background, Terminated };

    static Application& Shared();
    ApplicationDelegate* GetDelegate() const { return m_Delegate; }
    void SetDelegate(ApplicationDelegate* delegate) { m_Delegate = delegate; }
    State GetState() const { return m_State; }
    bool GeneratesDeviceOrientationNotifications() const { return m_Orientation; }
    void BeginGeneratingDeviceOrientationNotifications() { m_Orientation = true; }
    void SetLaunchOptions(PlistValue options) { m_LaunchOptions = std::move(options); }
    const PlistValue& GetLaunchOptions() const { return m_LaunchOptions; }

    // The events, delivered now, in the platform's order: activating from the background passes
    // through the foreground, resigning comes before the background, terminating resigns and
    // backgrounds first. An event that does not apply in the current state is ignored.
    void Launch();
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();  // and becomes active
    void Terminate();        // also stops the main run loop
    void ReceiveMemoryWarning();
    void ReceiveLocalNotification(const PlistValue& notification);
    void ReceiveRemoteNotification(const PlistValue& payload);
    // A remote notification that may start a background fetch; returns the result the delegate completed
    // with (0 new data, 1 no data, 2 failed; -1 when it did not complete).
    int32_t ReceiveRemoteNotificationWithFetch(const PlistValue& payload);
    void RegisterForRemoteNotifications(const std::vector<uint8_t>& token);
    void FailToRegisterForRemoteNotifications(const ErrorRecord& error);
    bool OpenURL(const std::string& url, const std::string* sourceApplication, const PlistValue& annotation);

    // Scripted: the same events on the next turn of the main run loop.
    void ScriptEvent(void (Application::*event)());

    void ResetForTests();

  private:
    ApplicationDelegate* m_Delegate = nullptr;
    State m_State = State::NotLaunched;
    bool m_Orientation = false;
    PlistValue m_LaunchOptions;
};

// The delegate classes UIApplicationMain can build, by class name.
typedef ApplicationDelegate* (*DelegateFactory)();
void RegisterDelegateClass(const std::string& className, DelegateFactory factory);
bool IsDelegateClassRegistered(const std::string& className);
// Builds the delegate named (the principal class is not used headless), launches, activates and
// runs the main run loop until the application terminates; then deletes the delegate and returns 0.
// An unknown class name is reported and returns 1.
int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);

// --- Notification centre ---------------------------------------------------------------------------

struct NotificationRecord {
    std::string name;
    const void* object = nullptr;
    PlistValue userInfo;  // null: none
};
// Any thread may add, remove and post: observers run on the posting thread, outside the lock, over
// the observers registered when the post began (one removed meanwhile may still hear that post).
class NotificationCenter {
  public:
    typedef std::function<void(const NotificationRecord&)> Observer;
    static NotificationCenter& Default();
    // Empty name: every notification. Returns a token for RemoveObserver.
    int AddObserver(const std::string& name, Observer observer);
    void RemoveObserver(int token);
    void Post(const std::string& name, const void* object, const PlistValue& userInfo = PlistValue());
    // Tests: the notifications posted since the last call, oldest first, and clears the list. Only the
    // newest kPostedKept are kept, so a long run's posts do not pile up.
    std::vector<NotificationRecord> TakePosted();
    void Reset();
    static constexpr size_t kPostedKept = 4096;

  private:
    struct Entry {
        int token;
        std::string name;
        Observer observer;
    };
    std::mutex m_Mutex;
    std::vector<Entry> m_Observers;
    std::vector<NotificationRecord> m_Posted;  // a ring once full; m_PostedOldest is its first record
    size_t m_PostedOldest = 0;
    int m_NextToken = 1;
};

// --- Assertions and process exit ------------------------------------------------------------------

// NSAssertionHandler: a failed assertion is logged ("*** Assertion failure in <file>: <text>") and
// recorded; the caller then goes on as its documentation says.
void RecordAssertionFailure(const char* sourceFile, const char* text);
std::vector<std::string> TakeAssertionFailures();  // "<file>: <text>"

// exit(status) goes through a hook so tests can see it; the default ends the process.
typedef void (*ExitHook)(int status);
void SetExitHook(ExitHook hook);  // null: the process exit
void ExitProcess(int status);

// NSLog: the text on standard error, ending with a line break.
void NSLogText(const char* text);

// --- Main bundle and sandbox -----------------------------------------------------------------------

// The application bundle: its folder (SystemServices' BundleFolder) and its Info.plist, read on first
// use (a missing or damaged file gives an empty dictionary, logged once).
const PlistValue& MainBundleInfoDictionary();
void SetMainBundleInfoDictionary(PlistValue info);  // tests
void ReloadMainBundleInfoDictionary();              // after the bundle folder changes
// NSHomeDirectory: the sandbox home, MORVA_HOME or "$HOME".
std::string HomeDirectory();
void SetHomeDirectory(const std::string& home);  // "" returns to the default

// --- Frameworks ------------------------------------------------------------------------------------

// Frameworks loaded at run time from their bundles; Metal is absent by default, the others present.
enum class Framework : uint8_t { Metal, GameController, GameKit, OpenGLES3 };
void SetFrameworkAvailable(Framework framework, bool available);
bool IsFrameworkAvailable(Framework framework);

// The EAGL context stand-in. Real mode makes the main display's GL context at that level (a level-3
// request in a process limited to ES 2.0 fails); switch mode answers from the switches without a
// context (level 3 needs OpenGLES3 available) for runs that draw through the null device.
enum class GLESProbeMode : uint8_t { Real, Switch };
void SetGLESProbeMode(GLESProbeMode mode);
GLESProbeMode GetGLESProbeMode();
// initWithAPI: true when a context of that API (2 or 3) exists afterwards.
bool CreateEAGLContext(int api);
// The Metal framework bundle's MTLCreateSystemDefaultDevice: true when a device was made (needs the
// Metal framework present and SetMetalDeviceAvailable, default true).
bool LoadMetalFrameworkBundle();
void UnloadMetalFrameworkBundle();
bool CreateMetalSystemDefaultDevice();
void SetMetalDeviceAvailable(bool available);

}  // namespace ios
