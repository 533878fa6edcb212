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

namespace System {
class WeakReference;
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
    // The player whose end it listens to, followed weakly: a finished theater's player goes with its screen's level
    // or earlier, and with it the whole theater (its panels, views and resources), which a strong reference kept
    // until the finger's own level went.
    managed::Ptr<System::WeakReference> watched_;
};

// The stand-ins' classes, registered with the sample scripts.
void RegisterSceneStandInClasses();
size_t SceneStandInClassCount();

}  // namespace Sample
