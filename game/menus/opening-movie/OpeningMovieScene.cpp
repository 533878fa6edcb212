/*
 * Plays the opening movie and then moves on to the title. Start picks one of two ways, with input
 * able to cancel the movie or without, and both end in WaitForMovieEnd, which asks the scene
 * manager for the title after a short delay. Independently of that, Update waits for the screen to
 * stand still and then warms up the title's drawing step by step until nothing is left.
 */
#include "game/menus/opening-movie/OpeningMovieScene.h"

#include "framework/accounts/AccountValues.h"
#include "framework/core/logging/Logger.h"
#include "game/common/BaseSceneInitializer.h"
#include "game/common/SceneManager.h"
#include "game/common/SoundManager.h"
#include "game/menus/title/TitleScene.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/input/TouchScreenKeyboard.h"

namespace Vantor::Menus::OpeningMovie {
namespace {
using MorvaEngine::FullScreenMovieControlMode;
using MorvaEngine::FullScreenMovieScalingMode;

// Frames the screen stands still under the intro's curtain, the movie over, before it draws a pairing the title
// will need: the first shows the screen as the movie leaves it.
constexpr int32_t kStillFramesBeforeWarmUps = 1;

Pinwale::ILogger* MovieLogger() { return Pinwale::Logger::Get("Vantor.Menus.OpeningMovie.OpeningMovieScene"); }

void Play(FullScreenMovieControlMode mode) {
    MorvaEngine::Handheld::PlayFullScreenMovie(MORVA_LITERAL(OpeningMovieScene::movieFilePath),
                                               MorvaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f}, mode,
                                               FullScreenMovieScalingMode::AspectFit);
}
}  // namespace

void OpeningMovieScene::Start() {
    MovieLogger()->Debug(MORVA_LITERAL("OpeningMovieScene"));
    // With a stored key the movie can be cancelled by input and the wait after it is 0.1 s;
    // without one it plays with no controls and the wait is 1 s.
    if (Pinwale::Accounts::CommonKey::Exists(System::String::Empty())) {
        StartCoroutine(MORVA_LITERAL("PlaySkippableMovie"));
        return;
    }
    MovieLogger()->Debug(MORVA_LITERAL("play movie"));
    Play(FullScreenMovieControlMode::Hidden);
    StartCoroutine(MORVA_LITERAL("WaitForMovieEnd"), managed::Box(1.0f));
}

void OpeningMovieScene::Update() {
    if (titleWarmedUp) return;
    // Any movement sets the count back to 0. The first still frame makes it 1, which is not above
    // the limit, so warming up begins on the second. It repeats each still frame until WarmUpAhead
    // returns 0.
    stillFrames = Common::ScreenStandsStill(true) ? stillFrames + 1 : 0;
    if (stillFrames > kStillFramesBeforeWarmUps) titleWarmedUp = Menus::Title::TitleScene::WarmUpAhead() == 0;
}

managed::Enumerator OpeningMovieScene::PlaySkippableMovie() {
    Play(FullScreenMovieControlMode::CancelOnInput);
    // Lets a frame pass after the movie call before the closing wait is started.
    co_yield nullptr;
    // The coroutine ends here: it need not stop itself by name first.
    StartCoroutine(MORVA_LITERAL("WaitForMovieEnd"), managed::Box(0.1f));
}

managed::Enumerator OpeningMovieScene::WaitForMovieEnd(float waitTime) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(waitTime);
    MovieLogger()->Debug(MORVA_LITERAL("movie end"));
    Common::SceneManager::get_Instance()->NextScene(Common::Scenes::Title, nullptr, nullptr, false);
}

void OpeningMovieScene::OnApplicationPause(bool pause) {
    if (!pause) Common::SoundManager::get_Instance()->ResumeBGM();
}

// The two coroutines are started by name, so the names bound here must match the strings given to
// StartCoroutine.
MORVA_BIND(OpeningMovieScene) {
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnApplicationPause, managed::MethodAttr::Private).Params("pause");
    MORVA_METHOD(PlaySkippableMovie);
    MORVA_METHOD(WaitForMovieEnd).Params("waitTime");
}

}  // namespace Vantor::Menus::OpeningMovie
