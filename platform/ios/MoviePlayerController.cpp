/*
 * Keeps the state of a scripted movie player, its view controller and the application's status
 * bar. Appearing on screen starts playback, and the scripted events reach the movie context only
 * through NotificationCenter, with the player as the object.
 */
#include "platform/ios/MoviePlayerController.h"

#include "platform/ios/Application.h"

namespace ios {

const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
const char* const kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

namespace {
struct MovieStatusBarState {
    bool hidden = false;
    bool animated = false;
} s_MovieStatusBar;
}  // namespace

void MoviePlayerController::SetBackgroundColor(const float rgba[4]) {
    for (int i = 0; i < 4; ++i) m_Background[i] = rgba[i];
}

void MoviePlayerController::ScriptEndOfPlayback() {
    m_State = PlaybackState::Stopped;
    // The state is set before posting because an observer may delete this player while handling
    // the event; no member may be touched after this line.
    NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
}

void MoviePlayerController::ScriptExitFullScreen() {
    NotificationCenter::Default().Post(kMoviePlayerDidExitFullscreenNotification, this);
}

MoviePlayerViewController::MoviePlayerViewController(MovieURL url)
    : m_Player(new MoviePlayerController(std::move(url))), m_OwnView(new View()) {
    SetView(m_OwnView);
}

MoviePlayerViewController::~MoviePlayerViewController() {
    delete m_OwnView;
    delete m_Player;
}

void MoviePlayerViewController::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    m_Player->Play();
    // Counts appearances, not Play() calls: a resume after an audio route change leaves
    // PlayCount() as it was.
    ++m_Player->m_Plays;
}

// Replaces both fields, so the animated flag describes the latest call even when hidden did not
// change.
void SetApplicationStatusBarHidden(bool hidden, bool animated) { s_MovieStatusBar = {hidden, animated}; }
bool IsApplicationStatusBarHidden() { return s_MovieStatusBar.hidden; }
bool LastStatusBarChangeAnimated() { return s_MovieStatusBar.animated; }
void ResetApplicationStatusBar() { s_MovieStatusBar = MovieStatusBarState(); }

}  // namespace ios
