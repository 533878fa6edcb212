/*
 * Runs one full-screen movie at a time, from the engine's request to teardown. A request builds a
 * context, which pauses the engine at once but creates and presents its controller on the next run
 * loop turn. Notifications, a touch on the cancel view or a stop request then all lead to
 * finish(), which takes everything down. Module state holds the current context and also keeps
 * finished objects alive until the next start or a reset, because they may still be on the call
 * stack.
 */
#include "platform/ios/MoviePlayer.h"

#include <memory>

#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Player/Player.h"
#include "platform/ios/Application.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/PlayerPrefs.h"
#include "platform/ios/SystemServices.h"

namespace ios {
namespace {
// Both constants are 2 but unrelated: this one is compared with the engine's control mode, the
// next is passed to SetPlayerPause.
constexpr int32_t kMovieCancelOnInput = 2;
constexpr int32_t kMoviePausedBySystem = 2;

struct MovieModuleState {
    // Kept apart from current: during finish() current is already null while playing is still
    // true, so a start requested in the middle of teardown is ignored.
    bool playing = false;
    // Borrowed pointer; the owning one is below and stays set after the movie has finished.
    MoviePlayerContext* current = nullptr;
    // The context of the last start and a cancel view taken down from inside its own touch handler:
    // both outlive the call that finished them and go with the next start.
    std::unique_ptr<MoviePlayerContext> owned;
    std::unique_ptr<View> retiredAuxView;
    bool controllerClassInitialized = false;
    uint64_t starts = 0;  // tells a start queued for a context from one queued for a later context
    MovieRequest last;
} s_Movies;

MovieShellServices s_MovieShell;

// Asks the shell's hook first, then falls back to the key window when the hook is unset or returns
// null. The result can be null, and callers have to check it.
ViewController* MovieRootController() {
    if (s_MovieShell.rootViewController != nullptr)
        if (ViewController* root = s_MovieShell.rootViewController()) return root;
    Window* window = Window::KeyWindow();
    return window != nullptr ? window->RootViewController() : nullptr;
}

// The player's control style for an engine control mode: Full shows full-screen controls, Minimal the
// embedded ones, the other two none.
int32_t MovieControlStyle(int32_t controlMode) {
    switch (controlMode) {
        case 0:
            return 2;
        case 1:
            return 1;
        default:
            return 0;
    }
}
}  // namespace

MovieShellServices& GetMovieShellServices() { return s_MovieShell; }

// --- The movie controller ----------------------------------------------------------------------------

void MorvaVideoViewController::Initialize() {
    // The flag is set before the hook runs, so a nested call returns at once. ResetMoviePlayer
    // leaves it set, hence the hook runs at most once per process, and one installed after the
    // first movie is not called.
    if (s_Movies.controllerClassInitialized) return;
    s_Movies.controllerClassInitialized = true;
    if (s_MovieShell.initializeControllerClass != nullptr) s_MovieShell.initializeControllerClass();
}

// An unset shell slot falls back to the base controller's answer, here and in the next two
// methods.
int32_t MorvaVideoViewController::SupportedInterfaceOrientations() const {
    return s_MovieShell.supportedInterfaceOrientations ? s_MovieShell.supportedInterfaceOrientations()
                                                       : ViewController::SupportedInterfaceOrientations();
}
bool MorvaVideoViewController::ShouldAutorotate() const {
    return s_MovieShell.shouldAutorotate ? s_MovieShell.shouldAutorotate() : ViewController::ShouldAutorotate();
}
bool MorvaVideoViewController::PrefersStatusBarHidden() const {
    return s_MovieShell.prefersStatusBarHidden ? s_MovieShell.prefersStatusBarHidden()
                                               : ViewController::PrefersStatusBarHidden();
}

void MorvaVideoViewController::WillRotateToInterfaceOrientation(int32_t orientation, double) {
    if (s_MovieShell.willRotateTo != nullptr) s_MovieShell.willRotateTo(orientation);
}

void MorvaVideoViewController::DidRotateFromInterfaceOrientation(int32_t) {
    if (s_MovieShell.didRotate != nullptr) s_MovieShell.didRotate();
}

void MorvaVideoViewController::ViewDidDisappear(bool animated) {
    MoviePlayerViewController::ViewDidDisappear(animated);
    // The engine runs again only once the movie is off the screen, and only in an active application: a movie
    // taken down while the application resigns leaves the engine paused, and the return resumes it.
    const Application::State state = Application::Shared().GetState();
    if (state != Application::State::Inactive && state != Application::State::Background) SetPlayerPause(0);
    PlayerPrefs::Sync();
}

// --- The cancel view ---------------------------------------------------------------------------------

void CancelMovieView::TouchesEnded(const std::vector<Touch*>&, const Event&) {
    RemoveFromSuperview();
    // stop() moves this view into retiredAuxView instead of deleting it, so the object is still
    // valid when control returns here.
    if (moviePlayerContext != nullptr) moviePlayerContext->stop();
}

// --- The context -------------------------------------------------------------------------------------

bool MoviePlayerContext::isPlaying() { return s_Movies.playing; }
MoviePlayerContext* MoviePlayerContext::currentPlayingContext() { return s_Movies.current; }

MoviePlayerContext::MoviePlayerContext(const MovieURL& url, const float backgroundColor[4], int32_t controlStyle,
                                       int32_t scalingMode, bool cancelOnTouch)
    : m_MovieControlMode(controlStyle), m_ScalingMode(scalingMode), m_CancelOnTouch(cancelOnTouch) {
    // Set right away, not on the later turn, so a second request in the same turn already sees a
    // movie playing.
    s_Movies.playing = true;
    s_Movies.current = this;
    SetPlayerPause(kMoviePausedBySystem);
    for (int i = 0; i < 4; ++i) m_BackgroundColor[i] = backgroundColor[i];
    // A context finished (or reset) before the next turn starts nothing.
    const uint64_t start = ++s_Movies.starts;
    // The closure may outlive the context, so it compares before it touches any member. The
    // pointer test alone would not do, since a later context can be allocated at the same address;
    // the start number tells them apart.
    GetMainRunLoop().PerformNextTurn([this, url, start] {
        if (s_Movies.starts == start && s_Movies.current == this) actuallyStartTheMovie(url);
    });
}

MoviePlayerContext::~MoviePlayerContext() {
    if (m_MovieController != nullptr) finish();
    // After finish() current is already null. This branch serves a context destroyed before its
    // queued turn, which has no controller yet but still counts as playing.
    if (s_Movies.current == this) {
        s_Movies.current = nullptr;
        s_Movies.playing = false;
    }
}

// Runs on the turn after construction. The class hook comes first so that the shell's slots are
// filled before a controller can be asked about them. Playback is not started here: the player
// starts when its controller has appeared.
void MoviePlayerContext::actuallyStartTheMovie(const MovieURL& url) {
    MorvaVideoViewController::Initialize();
    m_MovieController = new MorvaVideoViewController(url);
    m_MoviePlayer = m_MovieController->MoviePlayer();
    m_MoviePlayer->SetBackgroundColor(m_BackgroundColor);
    m_MoviePlayer->SetControlStyle(m_MovieControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);

    NotificationCenter& center = NotificationCenter::Default();
    // Captured as a bare address for identity only. The handlers compare it with m_MoviePlayer,
    // which finish() clears, so a notification arriving after teardown is ignored without reading
    // the freed player.
    const void* player = m_MoviePlayer;
    auto finished = [this, player](const NotificationRecord& record) {
        if (record.object == player && m_MoviePlayer == player) moviePlayBackDidFinish();
    };
    // The end of playback and leaving full screen share one handler. Whichever comes first tears
    // the movie down, and the other then finds m_MoviePlayer null.
    m_Observers[0] = center.AddObserver(kMoviePlayerPlaybackDidFinishNotification, finished);
    m_Observers[1] = center.AddObserver(kMoviePlayerDidExitFullscreenNotification, finished);
    m_Observers[2] =
        center.AddObserver(kAudioSessionRouteChangeNotification, [this, player](const NotificationRecord&) {
            if (m_MoviePlayer == player) audioRouteChanged();
        });

    if (ViewController* root = MovieRootController()) root->PresentViewController(m_MovieController, true);

    if (m_CancelOnTouch) {
        Window* window = Window::KeyWindow();
        // Without a key window the view is still made, with a default frame and no superview;
        // finish() disposes of it in the same way.
        auto* cancel = new CancelMovieView(window != nullptr ? window->Bounds() : Rect(), this,
                                           static_cast<float>(TimeSinceStartup()));
        if (window != nullptr) window->AddSubview(cancel);
        m_AuxView = cancel;
    }
}

void MoviePlayerContext::moviePlayBackDidFinish() {
    // Teardown comes first, then the status bar returns to the Info.plist setting without
    // animation. A plain stop() skips this second step.
    finish();
    const PlistValue& hidden = MainBundleInfoDictionary().Get("UIStatusBarHidden");
    SetApplicationStatusBarHidden(hidden.AsBool(), false);
}

void MoviePlayerContext::audioRouteChanged() {
    // Sets the player playing whatever its state was, so a route change does not leave the movie
    // paused.
    if (m_MoviePlayer != nullptr) m_MoviePlayer->Play();
}

// Can be called again without effect on a context already torn down, since each part is guarded by
// a pointer that is cleared as it goes. It does not delete the context itself, which stays with
// s_Movies.owned.
void MoviePlayerContext::finish() {
    // Cleared first, so a stop request made during the teardown below finds no current context.
    if (s_Movies.current == this) s_Movies.current = nullptr;
    if (m_AuxView != nullptr) {
        // The cancel view may be the caller: it is freed with the next start, not here.
        m_AuxView->RemoveFromSuperview();
        s_Movies.retiredAuxView.reset(m_AuxView);
        m_AuxView = nullptr;
    }
    if (m_MoviePlayer != nullptr) {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        // Token 0 means not registered. The observers capture this context, so they must be gone
        // before it is destroyed.
        for (int& token : m_Observers) {
            if (token != 0) NotificationCenter::Default().RemoveObserver(token);
            token = 0;
        }
        // Only the pointer is dropped; the player belongs to the controller and is deleted with it
        // below.
        m_MoviePlayer = nullptr;
    }
    if (m_MovieController != nullptr) {
        MorvaVideoViewController* controller = m_MovieController;
        // Cleared before the dismissal, so that a nested finish() cannot delete the controller a
        // second time.
        m_MovieController = nullptr;
        if (controller->PresentingViewController() != nullptr) controller->DismissViewController(true);
        delete controller;
    }
    // Last on purpose: from here on a new movie may start.
    s_Movies.playing = false;
}

// --- The engine's entry ------------------------------------------------------------------------------

MovieURL MovieURLForPath(const std::string& path) {
    if (path.find("://") != std::string::npos) return MovieURL{path, false};
    // "intro.mp4" becomes "Data/Raw/intro.mp4" under the bundle, while "/Movies/a.mp4" becomes
    // "Movies/a.mp4" there, without the Data/Raw folder.
    std::string file = path[0] == '/' ? path : "Data/Raw/" + path;
    // Appended as a path component: an absolute path lies inside the bundle too.
    const size_t first = file.find_first_not_of('/');
    file.erase(0, first == std::string::npos ? file.size() : first);
    std::string bundle = GetBundlePath();
    while (!bundle.empty() && bundle.back() == '/') bundle.pop_back();
    return MovieURL{bundle + "/" + file, true};
}

bool MorvaStartFullScreenMovie(const std::string& path, const uint8_t color[4], int32_t controlMode,
                               int32_t scalingMode) {
    if (MoviePlayerContext::isPlaying() || path.empty()) return true;
    const MovieURL url = MovieURLForPath(path);
    MorvaKeyboardHide();

    MovieRequest request;
    // Records the resolved location, not the caller's text, and does so before the context exists,
    // so the request is known even if the movie is stopped before its first turn.
    request.path = url.text;
    request.isURL = !url.isFile;
    for (int i = 0; i < 4; ++i) request.color[i] = color[i];
    request.controlMode = controlMode;
    request.scalingMode = scalingMode;
    s_Movies.last = request;

    // Bytes 0..255 map to 0..1, for example 51 to 0.2.
    const float background[4] = {color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f};
    // The retired view points at the old context, so it goes first. The old context is destroyed
    // before the new one is built, so its destructor cannot clear the new one's state.
    s_Movies.retiredAuxView.reset();
    s_Movies.owned.reset();
    s_Movies.owned = std::make_unique<MoviePlayerContext>(url, background, MovieControlStyle(controlMode), scalingMode,
                                                          controlMode == kMovieCancelOnInput);
    return true;
}

void MorvaStopFullScreenMovie() {
    if (MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext()) context->stop();
}

// --- Tests -------------------------------------------------------------------------------------------

bool IsMoviePlaying() { return MoviePlayerContext::isPlaying(); }
MovieRequest GetLastMovieRequest() { return s_Movies.last; }

void FinishMovie() {
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    // The player is null until the queued start has run, so a call in the same turn as the request
    // does nothing.
    if (context != nullptr && context->moviePlayer() != nullptr) context->moviePlayer()->ScriptEndOfPlayback();
}

void TouchDuringMovie() {
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    // Null outside cancel-on-input mode, and also before the queued start has run.
    View* target = context != nullptr ? context->auxView() : nullptr;
    if (target == nullptr) return;
    Touch touch;
    touch.phase = 3;
    touch.view = target;
    Event event;
    event.allTouches.push_back(&touch);
    InjectTouches(event.allTouches, event);
}

void ResetMoviePlayer() {
    if (MoviePlayerContext* context = s_Movies.current) {
        context->finish();
    }
    // The start counter is not reset, so a start queued before this call cannot match a context
    // made afterwards.
    s_Movies.owned.reset();
    s_Movies.retiredAuxView.reset();
    s_Movies.current = nullptr;
    s_Movies.playing = false;
    s_Movies.last = MovieRequest();
}

}  // namespace ios
