#pragma once
// A shared character's projectile: the fired effect with a trigger box that flies straight ahead, hits
// the map objects it touches by the attack's impact type (flying on, stopping with a splash, or shaving
// through with a short slow pause) and ends after the attack's life time; a laser stretches its beam from
// the firing point to the head.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class BoxCollider;
class Collider;
class Renderer;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
class ILogger;
}
namespace Vantor::Games::Common::Character::Attack {
class AttackAction;
class AttackBehaviourProjectileInfo;
}  // namespace Vantor::Games::Common::Character::Attack

namespace Vantor::Games::Common::Character {

class Character;

class ProjectileBullet : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.Common.Character", ProjectileBullet, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float ShaveHitDelayTime = 0.1f;
    static constexpr float ShaveHitSpeedRate = 0.4f;

    ProjectileBullet();

    // False, with the owner's error line, without an attack action or for a behaviour that is no projectile.
    bool Setup(Character* bulletOwner, bool laser);
    void Update();
    void FixedUpdate();
    void OnTriggerEnter(MorvaEngine::Collider* other);
    void UpdateLaser();

    managed::Ptr<Character> owner;
    MorvaEngine::Vector3 startPosition{};
    bool isLaser = false;
    managed::Ref<MorvaEngine::Transform> laserBoneRoot;
    managed::Ref<MorvaEngine::Transform> laserBoneHead;
    float laserProgress = 0;
    managed::Ref<MorvaEngine::Renderer> laserRenderer;
    float shaveDelayTime = 0;
    managed::Ref<MorvaEngine::BoxCollider> boxCollider;
    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<Attack::AttackAction> OwnerAttackAction;
    managed::Ptr<Attack::AttackBehaviourProjectileInfo> BehaviourInfo;
};

}  // namespace Vantor::Games::Common::Character
