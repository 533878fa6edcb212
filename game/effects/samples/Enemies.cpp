#include "game/effects/samples/Enemies.h"

#include "game/effects/samples/Health.h"
#include "game/effects/samples/Movement.h"
#include "game/effects/samples/Props.h"
#include "game/effects/samples/Signals.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor {

using MorvaEngine::Mathf;
using MorvaEngine::Time;
using MorvaEngine::Vector3;

namespace {
MorvaEngine::Transform* FindPlayerTransform() {
    managed::Ref<MorvaEngine::GameObject> player = MorvaEngine::GameObject::FindWithTag(MORVA_LITERAL("Player"));
    return player ? player->get_transform() : nullptr;
}

bool IsPlayer(MorvaEngine::Collider* other) {
    return managed::IsAlive(other) && managed::ToUTF8(other->get_tag()) == "Player";
}
}  // namespace

void AI::Awake() {
    character = get_transform();
    player = FindPlayerTransform();
}

void AI::OnEnable() {
    // Every awakening starts in the lost-track state.
    behaviourOnLostTrack->set_enabled(true);
    behaviourOnSpotted->set_enabled(false);
}

void AI::OnTriggerEnter(MorvaEngine::Collider* other) {
    if (managed::IsAlive(other) && player == other->get_transform() && CanSeePlayer()) OnSpotted();
}

void AI::OnEnterInterestArea() { insideInterestArea = true; }

void AI::OnExitInterestArea() {
    insideInterestArea = false;
    OnLostTrack();
}

void AI::OnSpotted() {
    if (!insideInterestArea) return;
    if (behaviourOnSpotted->get_enabled()) return;
    behaviourOnSpotted->set_enabled(true);
    behaviourOnLostTrack->set_enabled(false);
    managed::Ref<MorvaEngine::AudioSource> source = get_audio();
    if (source && soundOnSpotted) {
        source->set_clip(soundOnSpotted.Get());
        source->Play();
    }
}

void AI::OnLostTrack() {
    if (behaviourOnLostTrack->get_enabled()) return;
    behaviourOnLostTrack->set_enabled(true);
    behaviourOnSpotted->set_enabled(false);
}

bool AI::CanSeePlayer() {
    if (!player) return false;
    const Vector3 toPlayer = player->get_position() - character->get_position();
    MorvaEngine::RaycastHit hit{};
    MorvaEngine::Physics::Raycast(character->get_position(), toPlayer, &hit, toPlayer.get_magnitude());
    managed::Ref<MorvaEngine::Collider> seen = hit.get_collider();
    return seen && player == seen->get_transform();
}

void PatrolPoint::Awake() { position = get_transform()->get_position(); }

void DisableOutsideRadius::Awake() {
    target = get_transform()->get_parent()->get_gameObject();
    sphereCollider = GetComponent<MorvaEngine::SphereCollider>();
    activeRadius = sphereCollider->get_radius();
    Disable();
}

void DisableOutsideRadius::Disable() {
    MorvaEngine::Transform* own = get_transform();
    MorvaEngine::Transform* enemy = target->get_transform();
    // Already asleep (the enemy is this object's child): parenting this object under its own child would fail.
    if (enemy->get_parent() == own) return;
    own->set_parent(enemy->get_parent());
    enemy->set_parent(own);
    target->SetActive(false);
    sphereCollider->set_radius(activeRadius);
}

void DisableOutsideRadius::Enable() {
    MorvaEngine::Transform* own = get_transform();
    MorvaEngine::Transform* enemy = target->get_transform();
    enemy->set_parent(own->get_parent());
    target->SetActive(true);
    own->set_parent(enemy);
    // Larger while awake, so the player has to go further out to put it back to sleep.
    sphereCollider->set_radius(activeRadius * 1.1f);
}

void DisableOutsideRadius::OnTriggerEnter(MorvaEngine::Collider* other) {
    if (IsPlayer(other) && target->get_transform()->get_parent() == get_transform()) Enable();
}

void DisableOutsideRadius::OnTriggerExit(MorvaEngine::Collider* other) {
    if (IsPlayer(other)) Disable();
}

SpiderAttackMoveController::SpiderAttackMoveController()
    : blinkComponents(managed::Array<SelfIlluminationBlink*>::New(0)) {}

void SpiderAttackMoveController::Awake() {
    character = motor->get_transform();
    player = FindPlayerTransform();
    managed::Ref<MorvaEngine::Transform> parent = get_transform()->get_parent();
    ai = parent->GetComponentInChildren<AI>();
    if (blinkComponents == nullptr || blinkComponents->Length() == 0)
        blinkComponents = parent->GetComponentsInChildren<SelfIlluminationBlink>();
}

void SpiderAttackMoveController::OnEnable() {
    inRange = false;
    const float now = Time::get_time();
    nextRaycastTime = now;
    lastRaycastSuccessfulTime = now;
    noticeTime = now;
    animationBehaviour->set_enabled(true);
    if (blinkPlane) blinkPlane->get_renderer()->set_enabled(false);
}

void SpiderAttackMoveController::OnDisable() {
    if (!proximityRenderer)
        MorvaEngine::Debug::LogError(MORVA_LITERAL("proximityRenderer is null"), this);
    else if (!managed::IsAlive(proximityRenderer->get_material()))
        MorvaEngine::Debug::LogError(MORVA_LITERAL("proximityRenderer.material is null"), this);
    else
        proximityRenderer->get_material()->set_color(MorvaEngine::Color::get_white());
    if (blinkPlane) blinkPlane->get_renderer()->set_enabled(false);
}

void SpiderAttackMoveController::Update() {
    const float now = Time::get_time();
    // Noticing the player takes a moment of standing still.
    if (now < noticeTime + 0.7f) {
        motor->movementDirection = Vector3::get_zero();
        return;
    }

    Vector3 direction = player->get_position() - character->get_position();
    direction.y = 0;
    const float distance = direction.get_magnitude();
    direction = direction / distance;

    // Chase until closer than the minimum, stand until farther than the maximum.
    if (inRange && distance > targetDistanceMax) inRange = false;
    if (!inRange && distance < targetDistanceMin) inRange = true;
    motor->movementDirection = inRange ? Vector3::get_zero() : direction;

    const float step = Time::get_deltaTime() / proximityBuildupTime;
    if ((distance < proximityDistance && now < lastRaycastSuccessfulTime + 1) || proximityLevel > proximityOfNoReturn)
        proximityLevel += step;
    else
        proximityLevel -= step;
    proximityLevel = Mathf::Clamp01(proximityLevel);
    if (proximityLevel == 1) Explode();

    if (now > nextRaycastTime) {
        nextRaycastTime = now + 1;
        if (ai->CanSeePlayer())
            lastRaycastSuccessfulTime = now;
        else if (now > lastRaycastSuccessfulTime + 2)
            ai->OnLostTrack();
    }

    // From 2 blinks a second at level 0 to 15 at level 1, each a 40 ms red flash.
    const float interval = 1.0f / Mathf::Lerp(2, 15, proximityLevel);
    if (now > lastBlinkTime + interval) {
        lastBlinkTime = now;
        proximityRenderer->get_material()->set_color(MorvaEngine::Color::get_red());
        if (audioSource->get_enabled()) audioSource->Play();
        if (blinkComponents != nullptr)
            for (SelfIlluminationBlink* blink : *blinkComponents)
                if (managed::IsAlive(blink)) blink->Blink();
        if (blinkPlane) {
            MorvaEngine::Renderer* plane = blinkPlane->get_renderer();
            plane->set_enabled(!plane->get_enabled());
        }
    }
    if (now > lastBlinkTime + 0.04f) proximityRenderer->get_material()->set_color(MorvaEngine::Color::get_white());
}

void SpiderAttackMoveController::Explode() {
    const Vector3 at = character->get_position();
    const float fraction = 1 - Vector3::Distance(player->get_position(), at) / damageRadius;
    if (managed::Ref<Health> health = player->GetComponent<Health>())
        health->OnDamage(damageAmount * fraction, at - player->get_position());
    // A player without a rigid body takes the damage without the push.
    if (managed::Ref<MorvaEngine::Rigidbody> body = player->get_rigidbody())
        body->AddExplosionForce(10, at, damageRadius, 0, MorvaEngine::ForceMode::Impulse);
    Spawner::Spawn(intentionalExplosion.Get(), get_transform()->get_position(),
                   MorvaEngine::Quaternion::get_identity());
    Spawner::Destroy(character->get_gameObject());
}

void SpiderReturnMoveController::Awake() {
    character = motor->get_transform();
    ai = get_transform()->get_parent()->GetComponentInChildren<AI>();
    spawnPos = character->get_position();
}

void SpiderReturnMoveController::Update() {
    Vector3 home = spawnPos - character->get_position();
    home.y = 0;
    if (home.get_sqrMagnitude() > 1) home.Normalize();
    motor->movementDirection = home;
    if (home.get_sqrMagnitude() >= 0.01f) return;
    // Home: settle exactly there and go to sleep.
    character->set_position(Vector3{spawnPos.x, character->get_position().y, spawnPos.z});
    MorvaEngine::Rigidbody* body = motor->get_rigidbody();
    body->set_velocity(Vector3::get_zero());
    body->set_angularVelocity(Vector3::get_zero());
    motor->movementDirection = Vector3::get_zero();
    set_enabled(false);
    animationBehaviour->set_enabled(false);
}

MORVA_BIND(AI) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(behaviourOnSpotted);
    MORVA_FIELD(soundOnSpotted);
    MORVA_FIELD(behaviourOnLostTrack);
    MORVA_FIELD(character, kHidden);
    MORVA_FIELD(player, kHidden);
    MORVA_FIELD(insideInterestArea, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnTriggerEnter);
    MORVA_METHOD(OnEnterInterestArea);
    MORVA_METHOD(OnExitInterestArea);
    MORVA_METHOD(OnSpotted);
    MORVA_METHOD(OnLostTrack);
    MORVA_METHOD(CanSeePlayer);
}

MORVA_BIND(PatrolPoint) {
    MORVA_FIELD(position);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
}

MORVA_BIND(DisableOutsideRadius) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(target, kHidden);
    MORVA_FIELD(sphereCollider, kHidden);
    MORVA_FIELD(activeRadius, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnTriggerEnter);
    MORVA_METHOD(OnTriggerExit);
    MORVA_METHOD(Disable);
    MORVA_METHOD(Enable);
}

MORVA_BIND(SpiderAttackMoveController) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(motor);
    MORVA_FIELD(targetDistanceMin);
    MORVA_FIELD(targetDistanceMax);
    MORVA_FIELD(proximityDistance);
    MORVA_FIELD(damageRadius);
    MORVA_FIELD(proximityBuildupTime);
    MORVA_FIELD(proximityOfNoReturn);
    MORVA_FIELD(damageAmount);
    MORVA_FIELD(proximityRenderer);
    MORVA_FIELD(audioSource);
    MORVA_FIELD(blinkComponents);
    MORVA_FIELD(blinkPlane);
    MORVA_FIELD(intentionalExplosion);
    MORVA_FIELD(animationBehaviour);
    MORVA_FIELD(ai, kHidden);
    MORVA_FIELD(character, kHidden);
    MORVA_FIELD(player, kHidden);
    MORVA_FIELD(inRange, kHidden);
    MORVA_FIELD(nextRaycastTime, kHidden);
    MORVA_FIELD(lastRaycastSuccessfulTime, kHidden);
    MORVA_FIELD(proximityLevel, kHidden);
    MORVA_FIELD(lastBlinkTime, kHidden);
    MORVA_FIELD(noticeTime, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(Update);
    MORVA_METHOD(Explode);
}

MORVA_BIND(SpiderReturnMoveController) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(motor);
    MORVA_FIELD(animationBehaviour);
    MORVA_FIELD(ai, kHidden);
    MORVA_FIELD(character, kHidden);
    MORVA_FIELD(spawnPos, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Vantor
