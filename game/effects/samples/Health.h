#pragma once
// Hit points of the sample characters and props: damage with a directional particle burst, damage and
// death signals, a scorch mark on death and regeneration after a quiet spell; the low-health flash of a
// material; and the respawn receiver that restores every Health of the scene.

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Material;
class ParticleEmitter;
class Transform;
}  // namespace MorvaEngine

namespace Vantor {

class SignalSender;

class Health : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", Health, MorvaEngine::MonoBehaviour)
  public:
    Health();

    float maxHealth = 100;
    float health = 100;
    float regenerateSpeed = 0;  // per step, about once a second; 0 is off
    bool invincible = false;
    bool dead = false;
    managed::Ref<MorvaEngine::GameObject> damagePrefab;
    managed::Ref<MorvaEngine::Transform> damageEffectTransform;
    float damageEffectMultiplier = 1;  // kept for the scene
    bool damageEffectCentered = true;
    managed::Ref<MorvaEngine::GameObject> scorchMarkPrefab;
    SignalSender* damageSignals = nullptr;
    SignalSender* dieSignals = nullptr;

    // Not serialized.
    managed::Ref<MorvaEngine::GameObject> scorchMark;
    float lastDamageTime = 0;
    managed::Ref<MorvaEngine::ParticleEmitter> damageEffect;
    float damageEffectCenterYOffset = 0;
    float colliderRadiusHeuristic = 1;

    void Main() {}
    void Awake();
    void OnEnable();
    // fromDirection points from the target back toward the attacker.
    void OnDamage(float amount, MorvaEngine::Vector3 fromDirection);
    managed::Enumerator Regenerate();
};

// Drives "_SelfIllumination" of a material from the player's health; below 45 % it pulses.
class HealthFlash : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", HealthFlash, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<Health> playerHealth;
    managed::Ref<MorvaEngine::Material> healthMaterial;
    float healthBlink = 1;         // not serialized
    float oneOverMaxHealth = 0.5;  // not serialized

    void Main() {}
    void Start();
    void Update();
};

class SpawnAtCheckpoint : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpawnAtCheckpoint, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::Transform> checkpoint;

    void Main() {}
    void OnSignal();
    // Every Health of the scene alive and full; scorch marks stay and components stay disabled.
    static void ResetHealthOnAll();
};

}  // namespace Vantor
