#pragma once
// Sample enemies: the AI that switches between an attack and a return behaviour when its sight trigger
// spots the player (found by the tag "Player"), the sleep of enemies far from the player, and the
// spider's two controllers: chase, build up proximity, blink ever faster and explode; or walk home and
// go to sleep.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class Renderer;
class SphereCollider;
class Transform;
}  // namespace MorvaEngine

namespace Vantor {

class GlowPlane;
class MovementMotor;
class SelfIlluminationBlink;

class AI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", AI, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::MonoBehaviour> behaviourOnSpotted;
    managed::Ref<MorvaEngine::AudioClip> soundOnSpotted;
    managed::Ref<MorvaEngine::MonoBehaviour> behaviourOnLostTrack;
    // Not serialized.
    managed::Ref<MorvaEngine::Transform> character;
    managed::Ref<MorvaEngine::Transform> player;
    bool insideInterestArea = true;

    void Main() {}
    void Awake();
    void OnEnable();
    void OnTriggerEnter(MorvaEngine::Collider* other);
    void OnEnterInterestArea();
    void OnExitInterestArea();
    void OnSpotted();
    void OnLostTrack();
    // The line from the character to the player reaches the player's collider first.
    bool CanSeePlayer();
};

class PatrolPoint : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PatrolPoint, MorvaEngine::MonoBehaviour)
  public:
    MorvaEngine::Vector3 position{0, 0, 0};

    void Main() {}
    void Awake();
};

// Asleep, the enemy's tree is an inactive child of this object; awake, this object is a child of the
// enemy again and its trigger is 10 % larger.
class DisableOutsideRadius : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", DisableOutsideRadius, MorvaEngine::MonoBehaviour)
  public:
    // Not serialized.
    managed::Ref<MorvaEngine::GameObject> target;
    managed::Ref<MorvaEngine::SphereCollider> sphereCollider;
    float activeRadius = 0;

    void Main() {}
    void Awake();
    void OnTriggerEnter(MorvaEngine::Collider* other);
    void OnTriggerExit(MorvaEngine::Collider* other);
    void Disable();
    void Enable();
};

class SpiderAttackMoveController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpiderAttackMoveController, MorvaEngine::MonoBehaviour)
  public:
    SpiderAttackMoveController();

    managed::Ref<MovementMotor> motor;
    float targetDistanceMin = 2;
    float targetDistanceMax = 3;
    float proximityDistance = 4;
    float damageRadius = 5;
    float proximityBuildupTime = 2;
    float proximityOfNoReturn = 0.6f;
    float damageAmount = 30;
    managed::Ref<MorvaEngine::Renderer> proximityRenderer;
    managed::Ref<MorvaEngine::AudioSource> audioSource;
    managed::Array<SelfIlluminationBlink*>* blinkComponents = nullptr;
    managed::Ref<GlowPlane> blinkPlane;
    managed::Ref<MorvaEngine::GameObject> intentionalExplosion;
    managed::Ref<MorvaEngine::MonoBehaviour> animationBehaviour;
    // Not serialized.
    managed::Ref<AI> ai;
    managed::Ref<MorvaEngine::Transform> character;
    managed::Ref<MorvaEngine::Transform> player;
    bool inRange = false;
    float nextRaycastTime = 0;
    float lastRaycastSuccessfulTime = 0;
    float proximityLevel = 0;
    float lastBlinkTime = 0;
    float noticeTime = 0;

    void Main() {}
    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();
    // Damage by distance and a push to the player, the explosion effect, and the spider removed.
    void Explode();
};

class SpiderReturnMoveController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpiderReturnMoveController, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MovementMotor> motor;
    managed::Ref<MorvaEngine::MonoBehaviour> animationBehaviour;
    // Not serialized.
    managed::Ref<AI> ai;
    managed::Ref<MorvaEngine::Transform> character;
    MorvaEngine::Vector3 spawnPos{0, 0, 0};

    void Main() {}
    void Awake();
    void Update();
};

}  // namespace Vantor
