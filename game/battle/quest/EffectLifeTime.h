#pragma once
// Hands a pooled effect back to the resource manager's pool after a number of frames or seconds; whoever
// emits the effect sets one of them.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Games::QuestBattle {

class EffectLifeTime : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", EffectLifeTime, MorvaEngine::MonoBehaviour)
  public:
    void Update();
    void Unspawn();

    int32_t lifeFrame = 0;
    float lifeTime = 0;
};

}  // namespace Vantor::Games::QuestBattle
