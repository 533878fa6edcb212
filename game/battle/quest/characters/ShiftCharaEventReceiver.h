#pragma once
// Sits on a player character's separate EX model: the model's clip events reach the character's handlers
// of the same names (a derived character's overrides included).
#include "framework/core/lang/Callables.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class AnimationEvent;
class GameObject;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle::Characters {
class CharaBase;

class ShiftCharaEventReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", ShiftCharaEventReceiver, MorvaEngine::MonoBehaviour)
  public:
    using EventHandler = Pinwale::Action<MorvaEngine::AnimationEvent*>;

    void Initialize(CharaBase* character);

    void OnEffect(MorvaEngine::AnimationEvent* e) { Call(onEffect, e); }
    void OnStartedInput(MorvaEngine::AnimationEvent* e) { Call(onStartedInput, e); }
    void OnFinishedInput(MorvaEngine::AnimationEvent* e) { Call(onFinishedInput, e); }
    void OnStartedHitJudge(MorvaEngine::AnimationEvent* e) { Call(onStartedHitJudge, e); }
    void OnFinishedHitJudge(MorvaEngine::AnimationEvent* e) { Call(onFinishedHitJudge, e); }
    void OnChangedFace(MorvaEngine::AnimationEvent* e) { Call(onChangedFace, e); }
    void OnSound(MorvaEngine::AnimationEvent* e) { Call(onSound, e); }
    void OnExPreActionFinished(MorvaEngine::AnimationEvent* e) { Call(onExPreActionFinished, e); }
    void OnExFinished();

    managed::Ref<MorvaEngine::GameObject> parent;
    EventHandler* onEffect = nullptr;
    EventHandler* onStartedInput = nullptr;
    EventHandler* onFinishedInput = nullptr;
    EventHandler* onStartedHitJudge = nullptr;
    EventHandler* onFinishedHitJudge = nullptr;
    EventHandler* onChangedFace = nullptr;
    EventHandler* onSound = nullptr;
    EventHandler* onExPreActionFinished = nullptr;
    System::Action* onExFinished = nullptr;

  private:
    // An event before Initialize is a null reference, as an unbound callback is.
    static void Call(EventHandler* handler, MorvaEngine::AnimationEvent* e);
};

}  // namespace Vantor::Games::QuestBattle::Characters
