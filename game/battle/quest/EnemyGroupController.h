#pragma once
// One enemy group of a map block: it wakes its members once the controlled character comes near, shows
// them with their appearance effect, and reports each kill and the last one.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Transform;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Games::QuestBattle::Characters {
class Enemy;
}

namespace Vantor::Games::QuestBattle {

class EnemyGroupController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", EnemyGroupController, MorvaEngine::MonoBehaviour)
  public:
    using Enemy = Characters::Enemy;
    using EnemyList = System::Collections::Generic::List<Enemy*>;

    static constexpr float WakeDistance = 10.0f;

    EnemyGroupController();
    // Wakes the members once, the first frame the controlled character is nearer than 10; none between a
    // death and the next character, so the group keeps waiting then.
    void Update();
    void DisplayGroup(bool isPlayVoice);
    void EnemyHasBeenKilled(Enemy* enemy);

    Pinwale::Action<EnemyGroupController*>* OnTargetFound = nullptr;
    Pinwale::Action<Enemy*>* OnEnemyKilled = nullptr;
    System::Action* OnGroupKilled = nullptr;
    managed::Ptr<EnemyList> Enemies;
    managed::Ref<MorvaEngine::Transform> Target;
    bool HasFoundTarget = false;
    MorvaEngine::Vector3 Position{};
    int32_t ID = 0;
};

}  // namespace Vantor::Games::QuestBattle
