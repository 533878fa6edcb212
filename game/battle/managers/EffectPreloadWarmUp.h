#pragma once
// The effects a battle's preload spawns in front of the main camera, their GL driver code built on the driver's warm-up
// thread before the camera first draws them. The preload shows each effect to the camera for two frames so that its
// first draws fall under the loading screen; but a first draw of a material the driver has no code for built that code
// on the main thread there, tens of milliseconds of one frame (a drop's chest). While the thread builds it the camera
// is held and each effect keeps its two frames, so the camera still draws every effect twice, once its code is built.
#include <cstdint>

#include "platform/managed/Ref.h"

namespace MorvaEngine {
class GameObject;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Games::Common {
class WarmUpCameraHold;
}

namespace Vantor::Managers {

class EffectPreloadWarmUp {
  public:
    EffectPreloadWarmUp();

    // An effect spawned for the camera since the last step.
    void Add(MorvaEngine::GameObject* effect);
    // Hands the stand-ins of the effects added since the last step to the thread (materials drawn so before are left
    // out); the main camera is held while they are not made.
    void Start();
    // True while the thread has not made them: a frame to wait, in which each effect keeps both its frames. Once they
    // are made the camera draws again and the step's effects are forgotten.
    bool Waiting();

  private:
    managed::Ref<System::Collections::Generic::List<MorvaEngine::GameObject*>> m_Effects;
    managed::Ref<Games::Common::WarmUpCameraHold> m_Hold;
    int64_t m_Mark = 0;
};

}  // namespace Vantor::Managers
