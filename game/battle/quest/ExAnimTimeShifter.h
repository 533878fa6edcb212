#pragma once
// Keeps an EX cut-in playing while the time scale is 0: its legacy animations and particle systems are
// advanced by real time, and its animators switched to unscaled time.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class Animation;
class ParticleSystem;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle::Characters {

class ExAnimTimeShifter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", ExAnimTimeShifter, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void Update();

    // Gathered once: parts added to the effect later are not advanced.
    managed::Ptr<managed::Array<MorvaEngine::Animation*>> animations;
    managed::Ptr<managed::Array<MorvaEngine::ParticleSystem*>> particleSystems;
    float realTimeBefore = 0;
};

}  // namespace Vantor::Games::QuestBattle::Characters
