#pragma once
// Full-screen movies: the engine's start request becomes a movie context that pauses the engine,
// presents a movie-player controller over the root controller and tears it down when playback ends,
// the player leaves full screen, the user taps (cancel-on-input mode) or the application resigns; the
// engine runs again once the controller has disappeared while the application is active (else at its
// return). One movie at a time. Main thread only.

#include <cstdint>
#include <string>

#include "platform/ios/MoviePlayerController.h"

namespace ios {

// What the application shell lends the movies: its root controller (empty: the key window's) and
// the rotation methods its own view controllers answer with. initializeControllerClass runs once,
// before the first movie controller is made, so the shell can fill the other slots.
struct MovieShellServices {
    ViewController* (*rootViewController)() = nullptr;
    void (*initializeControllerClass)() = nullptr;
    int32_t (*supportedInterfaceOrientations)() = nullptr;
    bool (*shouldAutorotate)() = nullptr;
    bool (*prefersStatusBarHidden)() = nullptr;
    void (*willRotateTo)(int32_t interfaceOrientation) = nullptr;  // the main view hears the new orientation
    void (*didRotate)() = nullptr;                                 // the root view is laid out, then the main view
};
MovieShellServices& GetMovieShellServices();

class MoviePlayerContext;

// The movie's controller: answers rotation as the shell's controllers do and resumes the engine when it
// has disappeared.
class MorvaVideoViewController : public MoviePlayerViewController {
  public:
    static void Initialize();  // once
    explicit MorvaVideoViewController(MovieURL url) : MoviePlayerViewController(std::move(url)) {}
    int32_t SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override;
    bool PrefersStatusBarHidden() const override;
    void WillRotateToInterfaceOrientation(int32_t orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int32_t fromOrientation) override;
    void ViewDidDisappear(bool animated) override;
};

// A clear view over the whole window while a cancel-on-input movie plays: a touch that ends on it
// stops the movie.
class CancelMovieView : public View {
  public:
    CancelMovieView(const Rect& frame, MoviePlayerContext* context, float startTime)
        : View(frame), moviePlayerContext(context), movieStartTime(startTime) {}
    void TouchesEnded(const std::vector<Touch*>& touches, const Event& event) override;
    MoviePlayerContext* moviePlayerContext;
    float movieStartTime;  // seconds since start-up
};

class MoviePlayerContext {
  public:
    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    // Marks a movie playing, pauses the engine (2, paused by the system) and starts the movie on the next
    // turn of the main run loop.
    MoviePlayerContext(const MovieURL& url, const float backgroundColor[4], int32_t controlStyle, int32_t scalingMode,
                       bool cancelOnTouch);
    ~MoviePlayerContext();  // finishes a movie still presented
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    void actuallyStartTheMovie(const MovieURL& url);
    void moviePlayBackDidFinish();
    void audioRouteChanged();
    void moviePreloadDidFinish() {}
    void stop() { finish(); }
    void finish();

    MoviePlayerController* moviePlayer() const { return m_MoviePlayer; }
    MorvaVideoViewController* movieController() const { return m_MovieController; }
    View* auxView() const { return m_AuxView; }
    int32_t movieControlMode() const { return m_MovieControlMode; }
    const float* backgroundColor() const { return m_BackgroundColor; }
    int32_t scalingMode() const { return m_ScalingMode; }
    bool cancelOnTouch() const { return m_CancelOnTouch; }

  private:
    MoviePlayerController* m_MoviePlayer = nullptr;
    MorvaVideoViewController* m_MovieController = nullptr;
    View* m_AuxView = nullptr;
    int32_t m_MovieControlMode = 0;
    float m_BackgroundColor[4] = {0, 0, 0, 1};
    int32_t m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
    int m_Observers[3] = {0, 0, 0};
};

// The engine's entry: true always. Nothing starts while a movie plays or for an empty path. A path with
// "://" is a URL used as it is; any other path is a file of the application bundle ("/"-paths too,
// relative ones under "Data/Raw/"). Control modes: Full 0, Minimal 1, CancelOnInput 2, Hidden 3, shown
// with the control styles 2, 1, 0, 0; scaling modes None 0 .. Fill 3 pass as they are. Starting hides
// the on-screen keyboard.
bool MorvaStartFullScreenMovie(const std::string& path, const uint8_t color[4], int32_t controlMode,
                               int32_t scalingMode);
// Stops the current movie, if any (the application resigns active).
void MorvaStopFullScreenMovie();

// The URL a start request plays: a network URL's text, or the file path inside the bundle.
MovieURL MovieURLForPath(const std::string& path);

// Tests and tools.
struct MovieRequest {
    std::string path;  // the URL's text, or the file's path
    bool isURL = false;
    uint8_t color[4] = {0, 0, 0, 255};  // background, r g b a
    int32_t controlMode = 0;
    int32_t scalingMode = 0;
};
bool IsMoviePlaying();
// The last movie started (also after it ended); a default record before the first.
MovieRequest GetLastMovieRequest();
// The current movie reached its end (scripted on its player).
void FinishMovie();
// A touch that ends on the screen while a movie plays: only the cancel view of cancel-on-input mode
// hears it.
void TouchDuringMovie();
// Finishes any movie and forgets the last request.
void ResetMoviePlayer();

}  // namespace ios
