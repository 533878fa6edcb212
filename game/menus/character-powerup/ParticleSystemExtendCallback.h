#pragma once
// Rides on an effect prefab: reports when its particle system has stopped playing, reports its own destruction,
// and destroys its object after a delay (effects remove themselves by that).
#include "framework/core/lang/Callables.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class ParticleSystem;
}

class ParticleSystemExtendCallback : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", ParticleSystemExtendCallback, MorvaEngine::MonoBehaviour)
  public:
    using Callback = Pinwale::Action<ParticleSystemExtendCallback*>;

    managed::Ref<MorvaEngine::ParticleSystem> Particle;
    managed::Ptr<Callback> OnAnimationFinishedCallback;
    managed::Ptr<Callback> OnDestroyCallback;

    void ForceDestroy(float delay);
    managed::Enumerator DelayDestroy(float delay);
    void Update();
    void OnDestroy();

  private:
    bool startedFlg = false;
};
