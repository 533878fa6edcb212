#pragma once
// Relays the animation events of a separately animated model to the character object that handles them.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class AnimationEvent;
class GameObject;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle {

class AnimationEventReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", AnimationEventReceiver, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void SetSendTarget(MorvaEngine::GameObject* target) { sendTarget = target; }

    void OnStartedHitJudge(MorvaEngine::AnimationEvent* e);
    void OnFinishedHitJudge(MorvaEngine::AnimationEvent* e);
    void OnFinishedInput(MorvaEngine::AnimationEvent* e);
    void OnShootingTime(MorvaEngine::AnimationEvent* e);
    void OnEffect(MorvaEngine::AnimationEvent* e);

    managed::Ref<MorvaEngine::GameObject> sendTarget;

  private:
    void Relay(const char* functionName, MorvaEngine::AnimationEvent* e);
};

}  // namespace Vantor::Games::QuestBattle
