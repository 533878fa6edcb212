#include "game/effects/samples/Health.h"

#include "game/effects/samples/Signals.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleEmitter.h"

namespace Vantor {

using MorvaEngine::Vector3;

Health::Health() : damageSignals(managed::New<SignalSender>()), dieSignals(managed::New<SignalSender>()) {}

void Health::Awake() {
    // Enabled only while regenerating.
    set_enabled(false);
    if (damagePrefab) {
        if (!damageEffectTransform) damageEffectTransform = get_transform();
        managed::Ref<MorvaEngine::GameObject> effect =
            Spawner::Spawn(damagePrefab.Get(), Vector3::get_zero(), MorvaEngine::Quaternion::get_identity());
        effect->get_transform()->set_parent(damageEffectTransform.Get());
        effect->get_transform()->set_localPosition(Vector3::get_zero());
        damageEffect = effect->GetComponent<MorvaEngine::ParticleEmitter>();
        // Without a collider the heuristics keep their defaults.
        if (managed::Ref<MorvaEngine::Collider> collider = get_collider()) {
            Vector3 extents = collider->get_bounds().get_extents();
            colliderRadiusHeuristic = MorvaEngine::Vector2{extents.x, extents.z}.get_magnitude() * 0.5f;
            damageEffectCenterYOffset = extents.y;
        }
    }
    if (scorchMarkPrefab) {
        scorchMark = managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(
            scorchMarkPrefab.Get(), Vector3::get_zero(), MorvaEngine::Quaternion::get_identity()));
        if (scorchMark) scorchMark->SetActive(false);
    }
}

void Health::OnEnable() { StartCoroutine(Regenerate()); }

managed::Enumerator Health::Regenerate() {
    if (regenerateSpeed <= 0.0f) co_return;
    while (get_enabled()) {
        if (MorvaEngine::Time::get_time() > lastDamageTime + 3.0f) {
            health += regenerateSpeed;
            co_yield nullptr;
            if (health >= maxHealth) {
                health = maxHealth;
                set_enabled(false);
            }
        }
        co_yield managed::New<MorvaEngine::WaitForSeconds>(1.0f);
    }
}

void Health::OnDamage(float amount, Vector3 fromDirection) {
    if (invincible || dead || amount <= 0.0f) return;
    health -= amount;
    damageSignals->SendSignals(this);
    lastDamageTime = MorvaEngine::Time::get_time();
    if (regenerateSpeed > 0.0f) set_enabled(true);

    if (damageEffect) {
        MorvaEngine::Transform* effect = damageEffect->get_transform();
        effect->set_rotation(MorvaEngine::Quaternion::LookRotation(fromDirection, Vector3::get_up()));
        if (!damageEffectCentered) {
            Vector3 side = fromDirection;
            side.y = 0;
            effect->set_position(get_transform()->get_position() + Vector3::get_up() * damageEffectCenterYOffset +
                                 side * colliderRadiusHeuristic);
        }
        damageEffect->Emit();
    }

    if (health <= 0.0f) {
        health = 0;
        dead = true;
        dieSignals->SendSignals(this);
        set_enabled(false);
        if (scorchMark) {
            scorchMark->SetActive(true);
            MorvaEngine::Transform* mark = scorchMark->get_transform();
            Vector3 below = get_transform()->get_position() - Vector3::get_up() * 100.0f;
            Vector3 ground = below;
            if (managed::Ref<MorvaEngine::Collider> collider = get_collider())
                ground = collider->ClosestPointOnBounds(below);
            mark->set_position(ground + Vector3::get_up() * 0.1f);
            Vector3 euler = mark->get_eulerAngles();
            euler.y = MorvaEngine::Random::Range(0.0f, 90.0f);
            mark->set_eulerAngles(euler);
        }
    }
}

void HealthFlash::Start() { oneOverMaxHealth = 1.0f / playerHealth->maxHealth; }

void HealthFlash::Update() {
    float ratio = playerHealth->health * oneOverMaxHealth;
    healthMaterial->SetFloat(MORVA_LITERAL("_SelfIllumination"), ratio * 2.0f * healthBlink);
    // Used in the next frame.
    healthBlink = ratio < 0.45f ? MorvaEngine::Mathf::PingPong(MorvaEngine::Time::get_time() * 6.0f, 2.0f) : 1.0f;
}

void SpawnAtCheckpoint::OnSignal() {
    MorvaEngine::Transform* own = get_transform();
    own->set_position(checkpoint->get_position());
    own->set_rotation(checkpoint->get_rotation());
    ResetHealthOnAll();
}

void SpawnAtCheckpoint::ResetHealthOnAll() {
    managed::Array<Health*>* all = MorvaEngine::Object::FindObjectsOfType<Health>();
    if (all == nullptr) return;
    for (Health* health : *all) {
        health->dead = false;
        health->health = health->maxHealth;
    }
}

MORVA_BIND(Health) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(maxHealth);
    MORVA_FIELD(health);
    MORVA_FIELD(regenerateSpeed);
    MORVA_FIELD(invincible);
    MORVA_FIELD(dead);
    MORVA_FIELD(damagePrefab);
    MORVA_FIELD(damageEffectTransform);
    MORVA_FIELD(damageEffectMultiplier);
    MORVA_FIELD(damageEffectCentered);
    MORVA_FIELD(scorchMarkPrefab);
    MORVA_FIELD(damageSignals);
    MORVA_FIELD(dieSignals);
    MORVA_FIELD(scorchMark, kHidden);
    MORVA_FIELD(lastDamageTime, kHidden);
    MORVA_FIELD(damageEffect, kHidden);
    MORVA_FIELD(damageEffectCenterYOffset, kHidden);
    MORVA_FIELD(colliderRadiusHeuristic, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDamage);
    MORVA_METHOD(Regenerate);
}

MORVA_BIND(HealthFlash) {
    using namespace managed;
    MORVA_FIELD(playerHealth);
    MORVA_FIELD(healthMaterial);
    MORVA_FIELD(healthBlink, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(oneOverMaxHealth, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

MORVA_BIND(SpawnAtCheckpoint) {
    MORVA_FIELD(checkpoint);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnSignal);
    MORVA_METHOD(ResetHealthOnAll);
}

}  // namespace Vantor
