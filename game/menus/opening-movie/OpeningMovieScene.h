#pragma once
// The opening movie, full screen: unskippable for a new player, ended by a tap when a player replays it
// from the title; then the title. While its screen stands under the intro's curtain after the movie, it draws
// off-screen what the title's first frame draws its widgets with (TitleScene::WarmUpAhead), one pairing a frame.
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Common {}

namespace Vantor::Menus::OpeningMovie {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class OpeningMovieScene : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OpeningMovie", OpeningMovieScene, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* movieFilePath = "Movie/opening_movie.mp4";

    void Start();
    void Update();
    managed::Enumerator PlaySkippableMovie();
    managed::Enumerator WaitForMovieEnd(float waitTime);
    // The end of a pause wakes the game's sound: this screen is no scene of the scene framework, so nothing else
    // here would, and a pause that began on the intro (the resign's last frame can bring this screen up) would
    // leave the sound suspended for the rest of the game.
    void OnApplicationPause(bool pause);

  private:
    int32_t stillFrames = 0;
    bool titleWarmedUp = false;
};

}  // namespace Vantor::Menus::OpeningMovie
