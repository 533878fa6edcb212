#include "tools/sample-behaviours/StartupPlay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace Sample {

void ShellReturn::Update() {
    const std::vector<std::string> opened = ios::TakeOpenedURLs();
    if (opened.empty()) return;
    for (const std::string& url : opened)
        MorvaEngine::Debug::Log(System::String::New("Shell: the browser opened " + url));
    // An inactive application draws no frames: its return is scripted with its leave.
    ios::Application::Shared().ScriptEvent(&ios::Application::ResignActive);
    ios::Application::Shared().ScriptEvent(&ios::Application::BecomeActive);
    MorvaEngine::Debug::Log(MORVA_LITERAL("Shell: the player leaves the game and comes back"));
}

namespace {
// One turn of the main run loop while the engine is paused under a movie; the movie ends after `left` turns.
void WatchMovie(int32_t left, bool seen) {
    if (!ios::IsMoviePlaying()) {
        // Not started yet (it starts on the next turn), or ended by someone else.
        if (seen) return;
        if (left > 0) ios::GetMainRunLoop().PerformNextTurn([left] { WatchMovie(left - 1, false); });
        return;
    }
    if (!seen) {
        const ios::MovieRequest movie = ios::GetLastMovieRequest();
        std::printf("Movie: playing %s (control mode %d)\n", movie.path.c_str(), int(movie.controlMode));
    }
    if (left > 0) {
        ios::GetMainRunLoop().PerformNextTurn([left] { WatchMovie(left - 1, true); });
        return;
    }
    std::puts("Movie: ended");
    ios::FinishMovie();
}
}  // namespace

void MovieWatcher::Start() {
    // The engine is paused while a full-screen movie plays: the watch runs on the run loop, outside frames.
    const int32_t frames = playFrames;
    ios::GetMainRunLoop().PerformNextTurn([frames] { WatchMovie(frames, false); });
}

MORVA_BIND(ShellReturn) { MORVA_METHOD(Update); }

MORVA_BIND(MovieWatcher) {
    MORVA_FIELD(playFrames);
    MORVA_METHOD(Start);
}

}  // namespace Sample
