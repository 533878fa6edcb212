#pragma once
// A projectile: flies straight along its facing, hits characters and map boxes through a trigger box and
// ends after its lifetime (or at a Stop hit); drawn as a thinning beam from the muzzle when it is a laser.
#include <cstdint>

#include "game/battle/quest/Attack.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class BoxCollider;
class Collider;
class GameObject;
class Renderer;
class Transform;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle::Battle {

class BulletControl : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", BulletControl, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    static constexpr float shaveHitDelay = 0.1f;
    static constexpr float shaveHitSpeedRate = 0.4f;
    static constexpr const char* DebugViewPrefabPath = "Common/DebugPrefab/BulletCollisionDebugView";

    void SetUp(Attack attack, bool isLaser);
    void Start() {}
    void Update() { LaserViewUpdate(); }
    void FixedUpdate();
    void OnTriggerEnter(MorvaEngine::Collider* other);
    // An enemy's shot never breaks boxes; a Stop shot ends at the box it broke.
    void HitToMapBox(MorvaEngine::GameObject* box);
    void LaserViewUpdate();

    Battle::Attack attack{};
    Vector3 shootRootPos{};
    bool isLaser = false;
    managed::Ref<MorvaEngine::Transform> laserBornRoot;
    managed::Ref<MorvaEngine::Transform> laserBornHead;
    float progress = 0;
    managed::Ref<MorvaEngine::Renderer> laserRenderer;
    float shaveDelayTime = 0;
    managed::Ref<MorvaEngine::BoxCollider> boxCollider;
};

// A minimal beam that only moves its end point; it neither draws nor hits.
class Laser : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", Laser, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Update();
    void OnCollisionEnter() {}

    float Speed = 2.0f;
    float Width = 0.2f;
    float Height = 0.2f;
    float Length = 1.0f;
    MorvaEngine::Vector3 startPoint{};
    MorvaEngine::Vector3 endPoint{};
    MorvaEngine::Vector3 offset{};
};

}  // namespace Vantor::Games::QuestBattle::Battle
