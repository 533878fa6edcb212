#pragma once
// Movie-player controllers, headless: a player keeps its content URL, control style, scaling mode,
// background colour and playback state, and posts the finish and leave-full-screen notifications when
// a test scripts them; the view controller around it is presented modally like any other. Nothing is
// decoded. Main thread only.

#include <string>

#include "platform/ios/Views.h"

namespace ios {

extern const char* const kMoviePlayerPlaybackDidFinishNotification;
extern const char* const kMoviePlayerDidExitFullscreenNotification;
extern const char* const kAudioSessionRouteChangeNotification;

// A content URL: the text of a network URL, or the path of a file URL.
struct MovieURL {
    std::string text;
    bool isFile = false;
};

class MoviePlayerController {
  public:
    enum class PlaybackState { Stopped, Playing, Paused };

    explicit MoviePlayerController(MovieURL url) : m_URL(std::move(url)) {}
    const MovieURL& ContentURL() const { return m_URL; }
    int32_t ControlStyle() const { return m_ControlStyle; }
    void SetControlStyle(int32_t style) { m_ControlStyle = style; }
    int32_t ScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(int32_t mode) { m_ScalingMode = mode; }
    // The background view's colour, r g b a in 0..1.
    const float* BackgroundColor() const { return m_Background; }
    void SetBackgroundColor(const float rgba[4]);

    void Play() { m_State = PlaybackState::Playing; }
    void Pause() { m_State = PlaybackState::Paused; }
    void Stop() { m_State = PlaybackState::Stopped; }
    PlaybackState State() const { return m_State; }
    int PlayCount() const { return m_Plays; }

    // Scripted: playback reached its end / the user left full screen. Both post their notification
    // with this player as the object.
    void ScriptEndOfPlayback();
    void ScriptExitFullScreen();

  private:
    friend class MoviePlayerViewController;
    MovieURL m_URL;
    int32_t m_ControlStyle = 2;
    int32_t m_ScalingMode = 1;
    float m_Background[4] = {0, 0, 0, 1};
    PlaybackState m_State = PlaybackState::Stopped;
    int m_Plays = 0;
};

// The movie-player view controller: owns its player and a view that covers the window when presented;
// the movie plays once the controller has appeared.
class MoviePlayerViewController : public ViewController {
  public:
    explicit MoviePlayerViewController(MovieURL url);
    ~MoviePlayerViewController() override;
    MoviePlayerController* MoviePlayer() const { return m_Player; }
    void ViewDidAppear(bool animated) override;

  private:
    MoviePlayerController* m_Player;
    View* m_OwnView;
};

// The application's status bar (setStatusBarHidden:withAnimation:): hidden, and whether the last change
// animated.
void SetApplicationStatusBarHidden(bool hidden, bool animated);
bool IsApplicationStatusBarHidden();
bool LastStatusBarChangeAnimated();
void ResetApplicationStatusBar();

}  // namespace ios
