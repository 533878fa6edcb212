#include "tools/sample-behaviours/StartupPlay.h"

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

void MovieWatcher::Update() {
    if (!ios::IsMoviePlaying()) {
        playing_ = 0;
        return;
    }
    if (playing_++ == 0) {
        const ios::MovieRequest movie = ios::GetLastMovieRequest();
        MorvaEngine::Debug::Log(System::String::New("Movie: playing " + movie.path + " (control mode " +
                                                    std::to_string(movie.controlMode) + ")"));
    }
    if (playing_ < playFrames) return;
    MorvaEngine::Debug::Log(MORVA_LITERAL("Movie: ended"));
    // The movie's end comes from its player between frames, never from inside one.
    ios::GetMainRunLoop().PerformNextTurn([] { ios::FinishMovie(); });
    playing_ = 0;
}

MORVA_BIND(ShellReturn) { MORVA_METHOD(Update); }

MORVA_BIND(MovieWatcher) {
    MORVA_FIELD(playFrames);
    MORVA_METHOD(Update);
}

}  // namespace Sample
