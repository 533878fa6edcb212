/*
 * Runs the application's main thread: a frame clock, a run loop, the application's life-cycle
 * states and the services around them. UIApplicationMain creates the registered delegate, launches
 * and activates the application, then turns the loop until something stops it. Each turn runs
 * queued work and due timers, and only an idle turn waits for the clock's next refresh and fires
 * display links. Life-cycle methods change the state before they call the delegate. Notifications
 * and main-queue blocks are guarded by mutexes; the loop's other lists and the application state
 * are not, so they belong to the main thread.
 */
#include "platform/ios/Application.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/ios/MainGLContext.h"
#include "platform/ios/SystemServices.h"

namespace ios {

// --- Frame clock -----------------------------------------------------------------------------------

namespace {
uint64_t ReadMonotonicNanosecondsForFrameClock() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}
}  // namespace

void FrameClock::SetReal() {
    m_Stepped = false;
    m_Period = 1.0 / 60.0;
    // Time is counted from this origin, so Now() starts again near zero.
    m_OriginNanoseconds = ReadMonotonicNanosecondsForFrameClock();
    m_LastRefresh = 0;
}

void FrameClock::SetStepped(double refreshPeriod) {
    m_Stepped = true;
    // A period of zero or less falls back to 60 refreshes a second, which keeps the step positive.
    m_Period = refreshPeriod > 0 ? refreshPeriod : 1.0 / 60.0;
    m_StepCount = 0;
    m_LastStepNanoseconds = 0;
}

double FrameClock::Now() const {
    // Stepped time moves only when a refresh is waited for: 90 steps of 1/60 make 1.5 seconds,
    // however long they really took.
    if (m_Stepped) return double(m_StepCount) * m_Period;
    // An origin of 0 marks a clock not started yet; it stands at zero until SetReal or the first
    // wait.
    if (m_OriginNanoseconds == 0) return 0;
    return double(ReadMonotonicNanosecondsForFrameClock() - m_OriginNanoseconds) * 1e-9;
}

uint64_t FrameClock::Refreshes() const {
    if (m_Stepped) return m_StepCount;
    // Counts whole periods since the origin: 0.04 s at 1/60 is 2.4 periods, so refresh 2.
    return uint64_t(std::floor(Now() / m_Period));
}

// Returns the number of the refresh the next frame belongs to. Stepped mode adds one per call and
// sleeps only through m_StepWait; real mode sleeps until the refresh is due on the monotonic
// clock.
uint64_t FrameClock::WaitForNextRefresh() {
    if (m_Stepped) {
        if (m_StepWait != nullptr) {
            const uint64_t now = ReadMonotonicNanosecondsForFrameClock();
            // What remains of one period since the previous step: 10 ms into a period of 16.67 ms
            // leaves 6.67 ms. The first step has no predecessor and does not wait.
            const double left = m_Period - double(now - m_LastStepNanoseconds) * 1e-9;
            if (m_LastStepNanoseconds != 0 && left > 0) m_StepWait(std::min(left, m_Period));
            // Read again after the wait, so the next period is measured from the end of this one.
            m_LastStepNanoseconds = ReadMonotonicNanosecondsForFrameClock();
        }
        return ++m_StepCount;
    }
    if (m_OriginNanoseconds == 0) SetReal();
    const uint64_t passed = Refreshes();
    auto sleepUntil = [this](uint64_t refresh) {
        // Reckoned from the origin and not from the last wake-up, so late wake-ups do not add up.
        // At 60 refreshes a second, refresh 60 is due one second after the origin.
        const uint64_t due = m_OriginNanoseconds + uint64_t(double(refresh) * m_Period * 1e9);
        timespec at{time_t(due / 1000000000ull), long(due % 1000000000ull)};
        // A signal can end the sleep early with a non-zero result. The deadline is absolute, so
        // sleeping again aims at the same moment, and a deadline already past returns at once.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
    };
    if (m_RefreshWaited) {
        // The flag stands for one present's wait and is used up here, so the following call sleeps
        // normally unless it is set again.
        m_RefreshWaited = false;
        // The frame after the present's wait starts once the refresh it drew for has come. Where that wait was not
        // the display's refresh (a swap slowed by its copy, without vertical sync) the refresh may not have come yet:
        // counting one more for each such present would run ahead of the refreshes, and the next wait that sleeps
        // would sleep until that far one (seconds, in a window swapping faster than the refresh).
        if (passed < m_LastRefresh) sleepUntil(m_LastRefresh);
        // With 8 refreshes passed and 10 the last one returned, the sleep above lasts until
        // refresh 10 and the result is 11. The maximum keeps the numbers rising.
        m_LastRefresh = std::max(passed, m_LastRefresh) + 1;
        return m_LastRefresh;
    }
    const uint64_t next = std::max(passed, m_LastRefresh) + 1;
    // A frame that missed its refresh may start at once: with 7 passed and 5 the last, this
    // returns 7, where the normal path would sleep until 8. The first wait, with m_LastRefresh at
    // 0, takes the normal path.
    if (m_LateFramesAtOnce && m_LastRefresh > 0 && passed > m_LastRefresh) {
        m_LastRefresh = passed;
        return passed;
    }
    sleepUntil(next);
    m_LastRefresh = next;
    return next;
}

FrameClock& GetFrameClock() {
    // Allocated once and never deleted, so the clock can still be used while static objects are
    // destroyed at exit. The other shared objects made with new in a static follow the same
    // pattern.
    static FrameClock* s_Clock = new FrameClock();
    return *s_Clock;
}
// Adding 0.5 rounds to the nearest nanosecond instead of cutting off: one step of 1/60 gives
// 16666667.
uint64_t FrameClockNanoseconds() { return uint64_t(GetFrameClock().Now() * 1e9 + 0.5); }
double FrameClockSeconds(void*) { return GetFrameClock().Now(); }

// --- Run loop --------------------------------------------------------------------------------------

namespace {
// Blocks other threads queue for the main queue.
struct MainQueueBlocks {
    // Guards blocks, which DispatchMainAsync may fill from other threads while the loop empties
    // it.
    std::mutex mutex;
    std::vector<std::function<void()>> blocks;
};
MainQueueBlocks& GetMainQueueBlocks() {
    static MainQueueBlocks* s_Blocks = new MainQueueBlocks();
    return *s_Blocks;
}
}  // namespace

// m_NextTurn has no lock, so this is for the loop's own thread; other threads go through
// DispatchMainAsync.
void RunLoop::PerformNextTurn(std::function<void()> call) { m_NextTurn.push_back(std::move(call)); }

void RunLoop::DispatchMainAsync(std::function<void()> block) {
    MainQueueBlocks& queue = GetMainQueueBlocks();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.blocks.push_back(std::move(block));
}

void RunLoop::AddTimer(double interval, bool repeats, std::function<void()> call) {
    // Due times are on the frame clock, so in stepped mode timers advance with the refreshes and
    // not with real time.
    m_Timers.push_back(Timer{GetFrameClock().Now() + interval, interval, repeats, std::move(call)});
}

DisplayLink* RunLoop::AddDisplayLink(std::function<void()> target) {
    auto link = std::make_unique<DisplayLink>();
    link->m_Target = std::move(target);
    // Starting from the current refresh makes the first call come a full interval after the link
    // is added.
    link->m_LastRefresh = GetFrameClock().Refreshes();
    m_Links.push_back(std::move(link));
    // The loop owns the link and Reset destroys it. The pointer stays valid when the vector grows,
    // because the vector holds pointers and not the links themselves.
    return m_Links.back().get();
}

// Timers and display links do not count as pending work; only queued calls and blocks keep the
// loop from waiting for a refresh.
bool RunLoop::HasPendingWork() const {
    if (!m_NextTurn.empty()) return true;
    MainQueueBlocks& queue = GetMainQueueBlocks();
    std::lock_guard<std::mutex> lock(queue.mutex);
    return !queue.blocks.empty();
}

// Runs one turn in a fixed order: next-turn calls, main-queue blocks, due timers, then, if none of
// these did anything, a refresh and the display links. The result is false only once the loop has
// been stopped, which is checked after each callback so that nothing more runs after a stop.
bool RunLoop::RunOnce() {
    if (m_Stopped) return false;
    bool worked = false;
    // Calls queued while these run wait for the next turn.
    std::vector<std::function<void()>> calls;
    calls.swap(m_NextTurn);
    for (auto& call : calls) {
        call();
        worked = true;
        if (m_Stopped) return false;
    }
    std::vector<std::function<void()>> blocks;
    {
        MainQueueBlocks& queue = GetMainQueueBlocks();
        std::lock_guard<std::mutex> lock(queue.mutex);
        // The blocks are taken out under the lock and run after it is released; a block that
        // dispatches another would otherwise deadlock on the mutex.
        blocks.swap(queue.blocks);
    }
    for (auto& block : blocks) {
        block();
        worked = true;
        if (m_Stopped) return false;
    }
    // Read once, so all timers of this turn are judged against the same moment.
    const double now = GetFrameClock().Now();
    for (size_t i = 0; i < m_Timers.size(); ++i) {
        if (m_Timers[i].due > now) continue;
        // Copied because the call may add timers, which can move the vector's storage, and because
        // a one-shot entry is erased before it runs.
        std::function<void()> call = m_Timers[i].call;
        if (m_Timers[i].repeats && m_Timers[i].interval > 0) {
            // Skips missed periods instead of replaying each one. With due 1.0, interval 0.5 and
            // now 2.2, two periods are added and due becomes 2.0; that is still past, so the timer
            // fires once more next turn and moves to 2.5.
            m_Timers[i].due +=
                m_Timers[i].interval * std::max(1.0, std::floor((now - m_Timers[i].due) / m_Timers[i].interval));
        } else {
            // One-shot timers end here, as do repeating ones without a positive interval. Stepping
            // the index back makes the loop visit the entry that moved into this place; at index 0
            // it wraps and the increment brings it back to 0.
            m_Timers.erase(m_Timers.begin() + long(i));
            --i;
        }
        call();
        worked = true;
        if (m_Stopped) return false;
    }
    // After any work the next turn starts without waiting, so queued work is drained before a
    // frame is spent. Display links therefore fire only on a turn that found nothing else to do.
    if (worked || HasPendingWork()) return true;

    const uint64_t refresh = GetFrameClock().WaitForNextRefresh();
    // Runs before the display links on each refresh, so what it changes is visible to them in the
    // same frame.
    if (m_RefreshHook) {
        m_RefreshHook();
        if (m_Stopped) return false;
    }
    for (size_t i = 0; i < m_Links.size(); ++i) {
        DisplayLink& link = *m_Links[i];
        // A link with interval 2 that fired at refresh 10 fires next at 12. A paused link keeps
        // its old count, so it can fire on the first refresh after it resumes.
        if (link.m_Paused || refresh - link.m_LastRefresh < uint64_t(link.m_Interval)) continue;
        link.m_LastRefresh = refresh;
        ++link.m_Fires;
        link.m_Target();
        if (m_Stopped) return false;
    }
    return true;
}

void RunLoop::Run() {
    while (RunOnce()) {
    }
}

// Also clears a stop, so the loop can run again. The frame clock is left as it is.
void RunLoop::Reset() {
    m_NextTurn.clear();
    m_Timers.clear();
    m_Links.clear();
    m_RefreshHook = nullptr;
    m_Stopped = false;
    MainQueueBlocks& queue = GetMainQueueBlocks();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.blocks.clear();
}

RunLoop& GetMainRunLoop() {
    static RunLoop* s_Loop = new RunLoop();
    return *s_Loop;
}

// --- Application -----------------------------------------------------------------------------------

const char* const kLaunchOptionsLocalNotificationKey = "UIApplicationLaunchOptionsLocalNotificationKey";
const char* const kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

Application& Application::Shared() {
    static Application* s_Application = new Application();
    return *s_Application;
}

void Application::Launch() {
    if (m_State != State::NotLaunched) return;
    // Changed before the delegate is called, so a nested Launch does nothing.
    m_State = State::Inactive;
    if (m_Delegate) m_Delegate->DidFinishLaunchingWithOptions(*this, m_LaunchOptions);
}

// Coming from the background passes through Inactive, so the delegate hears WillEnterForeground
// and then DidBecomeActive.
void Application::BecomeActive() {
    if (m_State == State::Background) {
        m_State = State::Inactive;
        if (m_Delegate) m_Delegate->WillEnterForeground(*this);
    }
    // Checked after that callback, which may have changed the state. It also turns away an
    // application that is not launched, already active or terminated.
    if (m_State != State::Inactive) return;
    m_State = State::Active;
    if (m_Delegate) m_Delegate->DidBecomeActive(*this);
}

void Application::ResignActive() {
    if (m_State != State::Active) return;
    m_State = State::Inactive;
    if (m_Delegate) m_Delegate->WillResignActive(*this);
}

void Application::EnterBackground() {
    // An active application must resign first; for other states this call does nothing.
    ResignActive();
    if (m_State != State::Inactive) return;
    m_State = State::Background;
    if (m_Delegate) m_Delegate->DidEnterBackground(*this);
}

void Application::EnterForeground() {
    if (m_State != State::Background) return;
    BecomeActive();
}

void Application::Terminate() {
    if (m_State == State::Terminated || m_State == State::NotLaunched) return;
    // The delegate hears the usual steps down to the background before WillTerminate, as far as
    // the current state still requires them.
    EnterBackground();
    m_State = State::Terminated;
    if (m_Delegate) m_Delegate->WillTerminate(*this);
    GetMainRunLoop().Stop();
}

void Application::ReceiveMemoryWarning() {
    if (m_Delegate) m_Delegate->DidReceiveMemoryWarning(*this);
}
void Application::ReceiveLocalNotification(const PlistValue& notification) {
    if (m_Delegate) m_Delegate->DidReceiveLocalNotification(*this, notification);
}
void Application::ReceiveRemoteNotification(const PlistValue& payload) {
    if (m_Delegate) m_Delegate->DidReceiveRemoteNotification(*this, payload);
}
int32_t Application::ReceiveRemoteNotificationWithFetch(const PlistValue& payload) {
    // Stays -1 when there is no delegate or it does not call the handler. The handler writes to
    // this local variable, so it must be called before the delegate's method returns.
    int32_t result = -1;
    if (m_Delegate)
        m_Delegate->DidReceiveRemoteNotificationWithFetchCompletion(*this, payload,
                                                                    [&result](int32_t value) { result = value; });
    return result;
}
void Application::RegisterForRemoteNotifications(const std::vector<uint8_t>& token) {
    if (m_Delegate) m_Delegate->DidRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}
void Application::FailToRegisterForRemoteNotifications(const ErrorRecord& error) {
    if (m_Delegate) m_Delegate->DidFailToRegisterForRemoteNotificationsWithError(*this, error);
}
bool Application::OpenURL(const std::string& url, const std::string* sourceApplication, const PlistValue& annotation) {
    return m_Delegate && m_Delegate->OpenURL(*this, url, sourceApplication, annotation);
}

void Application::ScriptEvent(void (Application::*event)()) {
    // The event runs from the loop's next turn and not inside the caller, so it arrives as a
    // system event would.
    GetMainRunLoop().PerformNextTurn([this, event] { (this->*event)(); });
}

// The delegate is dropped first and hears nothing of the change of state.
void Application::ResetForTests() {
    m_Delegate = nullptr;
    m_State = State::NotLaunched;
    m_Orientation = false;
    m_LaunchOptions = PlistValue();
}

namespace {
// Made on first use, so classes can be registered from static initialisers in any order.
std::map<std::string, DelegateFactory>& DelegateClasses() {
    static auto* s_Classes = new std::map<std::string, DelegateFactory>();
    return *s_Classes;
}
}  // namespace

void RegisterDelegateClass(const std::string& className, DelegateFactory factory) {
    // Registering a name again replaces its factory.
    DelegateClasses()[className] = factory;
}
bool IsDelegateClassRegistered(const std::string& className) { return DelegateClasses().count(className) != 0; }

int UIApplicationMain(int, char**, const char*, const char* delegateClassName) {
    const std::string name = delegateClassName ? delegateClassName : "";
    auto found = DelegateClasses().find(name);
    if (found == DelegateClasses().end() || found->second == nullptr) {
        std::fprintf(stderr, "UIApplicationMain: there is no application delegate class named \"%s\"\n", name.c_str());
        return 1;
    }
    std::unique_ptr<ApplicationDelegate> delegate(found->second());
    Application& application = Application::Shared();
    // The application receives a bare pointer while this function keeps ownership.
    application.SetDelegate(delegate.get());
    application.Launch();
    application.BecomeActive();
    GetMainRunLoop().Run();
    // Detached before it is destroyed, so the application is not left pointing at a dead delegate.
    application.SetDelegate(nullptr);
    delegate.reset();
    return 0;
}

// --- Notification centre ---------------------------------------------------------------------------

NotificationCenter& NotificationCenter::Default() {
    static NotificationCenter* s_Center = new NotificationCenter();
    return *s_Center;
}

int NotificationCenter::AddObserver(const std::string& name, Observer observer) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Tokens come from a counter that Reset does not restart, so an old token cannot remove an
    // observer added later.
    m_Observers.push_back(Entry{m_NextToken, name, std::move(observer)});
    return m_NextToken++;
}

void NotificationCenter::RemoveObserver(int token) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (size_t i = 0; i < m_Observers.size(); ++i)
        if (m_Observers[i].token == token) {
            m_Observers.erase(m_Observers.begin() + long(i));
            return;
        }
}

void NotificationCenter::Post(const std::string& name, const void* object, const PlistValue& userInfo) {
    NotificationRecord record{name, object, userInfo};
    // Observers may add or remove observers, or post, while they run: deliver over a snapshot,
    // outside the lock.
    std::vector<Entry> observers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Posted.size() < kPostedKept) {
            m_Posted.push_back(record);
        } else {
            // When the log is full the newest record overwrites the oldest, and the index moves on
            // to the next oldest, wrapping at the end.
            m_Posted[m_PostedOldest] = record;
            m_PostedOldest = (m_PostedOldest + 1) % kPostedKept;
        }
        // An observer removed while this post is being delivered can still be called for it, since
        // it is in the copy.
        observers = m_Observers;
    }
    // Observers registered with an empty name hear every notification.
    for (const Entry& entry : observers)
        if (entry.name.empty() || entry.name == name) entry.observer(record);
}

std::vector<NotificationRecord> NotificationCenter::TakePosted() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<NotificationRecord> posted;
    posted.swap(m_Posted);
    // Puts the ring back in posting order: slots holding 5, 6, 3, 4 with the oldest at index 2
    // become 3, 4, 5, 6. Before the ring fills the index is 0 and nothing moves.
    std::rotate(posted.begin(), posted.begin() + long(m_PostedOldest), posted.end());
    m_PostedOldest = 0;
    return posted;
}

void NotificationCenter::Reset() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Observers.clear();
    m_Posted.clear();
    m_PostedOldest = 0;
}

// --- Assertions and exit ---------------------------------------------------------------------------

namespace {
std::vector<std::string>& AssertionFailures() {
    static auto* s_Failures = new std::vector<std::string>();
    return *s_Failures;
}
ExitHook s_ExitHook = nullptr;
}  // namespace

void RecordAssertionFailure(const char* sourceFile, const char* text) {
    std::string line = std::string(sourceFile ? sourceFile : "") + ": " + (text ? text : "");
    std::fprintf(stderr, "*** Assertion failure in %s\n", line.c_str());
    AssertionFailures().push_back(line);
}

std::vector<std::string> TakeAssertionFailures() {
    std::vector<std::string> failures;
    failures.swap(AssertionFailures());
    return failures;
}

void SetExitHook(ExitHook hook) { s_ExitHook = hook; }

void ExitProcess(int status) {
    // _Exit does not flush standard streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    if (s_ExitHook) {
        s_ExitHook(status);
        // With a hook installed the process lives on and control goes back to the caller.
        return;
    }
    // As the system ends a process: at once, without the libraries' clean-up at exit, which would race the
    // worker threads still running (a network transfer's TLS torn down under it aborted one run in several).
    std::_Exit(status);
}

void NSLogText(const char* text) {
    const std::string line = text ? text : "";
    std::fputs(line.c_str(), stderr);
    // A line break is added only when the text lacks one, so a null or empty text prints an empty
    // line.
    if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
}

// --- Main bundle and sandbox -----------------------------------------------------------------------

namespace {
struct MainBundleState {
    // True once info has been settled, whether by reading the file, by a failed read or by
    // SetMainBundleInfoDictionary.
    bool loaded = false;
    PlistValue info;
    std::string home;
};
MainBundleState& GetMainBundleState() {
    static MainBundleState* s_State = new MainBundleState();
    return *s_State;
}
}  // namespace

const PlistValue& MainBundleInfoDictionary() {
    MainBundleState& state = GetMainBundleState();
    if (!state.loaded) {
        // Set before the read, so a missing file is tried and reported once and not on each
        // lookup.
        state.loaded = true;
        const std::string path = BundleFolder() + "/Info.plist";
        std::string error;
        if (!ReadPlistFile(path, state.info, &error) || !state.info.IsDictionary()) {
            std::fprintf(stderr, "The bundle's Info.plist (%s) was not read: %s\n", path.c_str(),
                         error.empty() ? "it holds no dictionary" : error.c_str());
            // A failed read leaves an empty dictionary, so callers can look up keys without
            // checking for failure.
            state.info = PlistValue::MakeDictionary();
        }
    }
    return state.info;
}

void SetMainBundleInfoDictionary(PlistValue info) {
    MainBundleState& state = GetMainBundleState();
    state.info = std::move(info);
    state.loaded = true;
}

// Only clears the flag: the old values stay until the next MainBundleInfoDictionary call reads the
// file again.
void ReloadMainBundleInfoDictionary() { GetMainBundleState().loaded = false; }

std::string HomeDirectory() {
    const std::string& home = GetMainBundleState().home;
    // A folder set by SetHomeDirectory comes first, then the two environment variables, then
    // "/tmp". Empty values are passed over at each step.
    if (!home.empty()) return home;
    if (const char* env = std::getenv("MORVA_HOME"); env && env[0]) return env;
    if (const char* env = std::getenv("HOME"); env && env[0]) return env;
    return "/tmp";
}

void SetHomeDirectory(const std::string& home) { GetMainBundleState().home = home; }

// --- Frameworks ------------------------------------------------------------------------------------

namespace {
struct FrameworkSwitches {
    bool metal = false;
    bool gameController = true;
    bool gameKit = true;
    bool gles3 = true;
    bool metalDevice = true;
    // Separate from metal: that one says the framework can be loaded, this one that it has been.
    bool metalLoaded = false;
    GLESProbeMode probe = GLESProbeMode::Real;
    int switchContextApi = 0;
};
FrameworkSwitches& Switches() {
    static FrameworkSwitches s_Switches;
    return s_Switches;
}
}  // namespace

void SetFrameworkAvailable(Framework framework, bool available) {
    FrameworkSwitches& s = Switches();
    switch (framework) {
        case Framework::Metal:
            s.metal = available;
            break;
        case Framework::GameController:
            s.gameController = available;
            break;
        case Framework::GameKit:
            s.gameKit = available;
            break;
        case Framework::OpenGLES3:
            s.gles3 = available;
            break;
    }
}

bool IsFrameworkAvailable(Framework framework) {
    const FrameworkSwitches& s = Switches();
    switch (framework) {
        case Framework::Metal:
            return s.metal;
        case Framework::GameController:
            return s.gameController;
        case Framework::GameKit:
            return s.gameKit;
        case Framework::OpenGLES3:
            return s.gles3;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

void SetGLESProbeMode(GLESProbeMode mode) { Switches().probe = mode; }
GLESProbeMode GetGLESProbeMode() { return Switches().probe; }

bool CreateEAGLContext(int api) {
    FrameworkSwitches& s = Switches();
    if (api != 2 && api != 3) return false;
    // In this mode the switches alone decide and no real context is made; the chosen API is only
    // noted.
    if (s.probe == GLESProbeMode::Switch) {
        if (api == 3 && !s.gles3) return false;
        s.switchContextApi = api;
        return true;
    }
    // The switch applies to the real probe too, so OpenGL ES 3 can be refused on a machine that
    // has it.
    if (api == 3 && !s.gles3) return false;
    // The probe's context is the main display's; its buffers are remade at the screen's size later.
    std::string error;
    if (StartMainGLContext(api, 16, 16, &error)) return true;
    // OpenGL ES 2.0 is the last API the shell tries: say why there is no device at all.
    if (api == 2) std::fprintf(stderr, "No OpenGL ES context could be made on this machine: %s\n", error.c_str());
    return false;
}

bool LoadMetalFrameworkBundle() {
    FrameworkSwitches& s = Switches();
    // Availability is sampled at load time; switching Metal off later leaves a loaded bundle
    // loaded until it is unloaded or loaded again.
    s.metalLoaded = s.metal;
    return s.metalLoaded;
}
void UnloadMetalFrameworkBundle() { Switches().metalLoaded = false; }
bool CreateMetalSystemDefaultDevice() {
    const FrameworkSwitches& s = Switches();
    // A device needs the bundle loaded first, so calling this before LoadMetalFrameworkBundle
    // gives false.
    return s.metalLoaded && s.metalDevice;
}
void SetMetalDeviceAvailable(bool available) { Switches().metalDevice = available; }

}  // namespace ios
