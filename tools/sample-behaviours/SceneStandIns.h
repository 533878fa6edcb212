#pragma once
// Stand-in scripts of the game sample. Sample.MasterDataFirst keeps a behaviour that reads the master database asleep
// until the database is on the device: a level started on its own, with no title before it, fetches it from the server
// first.

#include <cstdint>
#include <string>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}

namespace Sample {

class MasterDataFirst : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", MasterDataFirst, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::MonoBehaviour> waiting;  // serialized: disabled in the level, enabled here

    void Start();
};

// Sample.TheaterTapper stands in for the player's finger on the theaters (the developers' theater level, the home
// page's): while a theater plays it taps the screen every `interval` frames once the talk window waits (or a text-less
// row shows its ring), logging each page it taps away and the play's end.
class TheaterTapper : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", TheaterTapper, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // serialized
    void Update();

  private:
    int32_t waited_ = 0;
    managed::Ref<Vantor::Menus::CharacterTheater::CharacterTheaterController> watched_;  // the play it listens to
};

// The stand-ins' classes, registered with the sample scripts.
void RegisterSceneStandInClasses();
size_t SceneStandInClassCount();

}  // namespace Sample
