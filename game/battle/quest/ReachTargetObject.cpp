/*
 * Carries pooled pick-ups from where they appear to a target and runs the trails, sounds and
 * effects of the trip. Update works out the target position, direction and distance first, then
 * calls the routine of the current state, which relies on those values. Waiting leads to flight,
 * arrival unspawns the object, and a last countdown sets the state back to waiting. The subclass
 * overrides add motion or effects and call the base version, which owns the timers, state changes
 * and callbacks.
 */
#include "game/battle/quest/ReachTargetObject.h"

#include <algorithm>

#include "game/battle/hud/UIController.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/WidgetUtils.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Games::QuestBattle::Battle {

namespace {
using MorvaEngine::Vector3;

namespace Widgets = ::Vantor::Common::Widgets;

// Null covers both a missing HUD and a destroyed camera, so callers need one check.
MorvaEngine::Camera* HudCamera() {
    UI::UIController* hud = UI::UIController::get_Instance();
    MorvaEngine::Camera* camera = hud != nullptr ? hud->CurrentUICamera.Get() : nullptr;
    return managed::IsAlive(camera) ? camera : nullptr;
}

// The coin's and the present box's trail: spawned under the first child when the flight starts, kept at the
// target after the arrival and returned to the pool 0.4 s later.
void StartTrail(ReachTargetObject* self, managed::Ref<MorvaEngine::GameObject>& trail, const char* path) {
    trail = Pellings::ResourceManager::Spawn(System::String::New(path), nullptr);
    // A failed spawn leaves the reference empty, and the other trail helpers then do nothing.
    if (!trail) return;
    ::Vantor::Utils::LayersUtils::SetLayerRecursively(trail.Get(), MORVA_LITERAL("Map"));
    MorvaEngine::Transform* t = self->get_transform();
    MorvaEngine::Transform* parent = t->get_childCount() > 0 ? t->GetChild(0) : t;
    trail->get_transform()->set_parent(parent);
    trail->get_transform()->set_localPosition(Vector3{0, 0, 0});
}

void KeepTrailAtTarget(ReachTargetObject* self, managed::Ref<MorvaEngine::GameObject>& trail) {
    if (trail) trail->get_transform()->set_position(self->targetPosition);
}

// Has to run before the object is unspawned, or the trail would still be its child when it goes to
// the pool.
void LeaveTrail(ReachTargetObject* self, managed::Ref<MorvaEngine::GameObject>& trail) {
    if (!trail) return;
    trail->get_transform()->set_parent(nullptr);
    trail->get_transform()->set_position(self->targetPosition);
    self->Invoke(MORVA_LITERAL("UnspawnTrailInstance"), 0.4f);
}

void DropTrail(managed::Ref<MorvaEngine::GameObject>& trail) {
    if (trail) Pellings::ResourceManager::Unspawn(trail.Get());
    // Clearing the reference keeps a second call from returning the same trail twice.
    trail = nullptr;
}
}  // namespace

void ReachTargetObject::Update() {
    if (!Target) return;
    targetPosition = Target->get_position() + Offset;
    if (TargetSpace == Space::Screen) {
        MorvaEngine::Camera* hud = HudCamera();
        MorvaEngine::Camera* main = MorvaEngine::Camera::get_main();
        // Without both cameras the frame ends here, so neither the wait timer nor the flight
        // advances.
        if (hud == nullptr || main == nullptr) return;
        if (ObjectSpace == Space::World) {
            // World object, HUD target: the HUD point becomes a screen point, and
            // DistanceFromCamera replaces its depth, because a depth measured from the HUD camera
            // does not fit the main one.
            Vector3 screen = hud->WorldToScreenPoint(targetPosition);
            screen.z = DistanceFromCamera;
            targetPosition = main->ScreenToWorldPoint(screen);
        } else {
            // The reverse case: a world target is projected through the main camera and placed in
            // the HUD camera's space.
            targetPosition = hud->ScreenToWorldPoint(main->WorldToScreenPoint(targetPosition));
        }
    }
    direction = targetPosition - get_transform()->get_position();
    distanceToTarget = direction.get_magnitude();
    switch (CurrentState) {
        case ReachTargetObjectState::Wait:
            WaitRoutine();
            break;
        case ReachTargetObjectState::ReachTarget:
            ReachTargetRoutine();
            break;
        case ReachTargetObjectState::AfterReachTarget:
            AfterReachTargetRoutine();
            break;
    }
}

void ReachTargetObject::WaitRoutine() {
    waitCount += MorvaEngine::Time::get_deltaTime();
    if (waitCount >= WaitTime) {
        // Runs before the state changes, so a state set by a callback is overwritten by
        // ReachTarget.
        WaitHasFinished();
        CurrentState = ReachTargetObjectState::ReachTarget;
    }
}

void ReachTargetObject::ReachTargetRoutine() {
    // speed is distance per frame; delta time scales only its growth. With SpeedIncrease 0.1 at 60
    // frames a second it gains about 0.0017 a frame, reaching 0.1 per frame after one second from
    // rest.
    speed = std::min(speed + MorvaEngine::Time::get_deltaTime() * SpeedIncrease, SpeedMax);
    const Vector3 step = speed < distanceToTarget ? direction.get_normalized() * speed : direction;
    MorvaEngine::Transform* t = get_transform();
    t->set_position(t->get_position() + step);
    // The distance dates from before the step. If it equals speed exactly, the step lands on the
    // target but arrival waits for the next Update.
    if (distanceToTarget < speed) {
        t->set_position(targetPosition);
        HasReachedTarget();
    }
}

void ReachTargetObject::AfterReachTargetRoutine() {
    waitCount += MorvaEngine::Time::get_deltaTime();
    if (waitCount >= LifeTimeAfterReachTarget) {
        waitCount = 0;
        CurrentState = ReachTargetObjectState::Wait;
    }
}

void ReachTargetObject::HasReachedTarget() {
    Pellings::ResourceManager::Unspawn(get_gameObject());
    CurrentState = ReachTargetObjectState::AfterReachTarget;
    // Reset for the next use: a leftover Velocity would feed into the coin's next fall, a leftover
    // speed would start the next flight fast, and waitCount still holds the finished wait although
    // the countdown after arrival uses it too.
    direction = Velocity = Vector3{};
    speed = waitCount = 0;
    if (OnReachedTarget != nullptr) OnReachedTarget->Invoke();
}

void ReachTargetObject::WaitHasFinished() {
    if (OnWaitFinished != nullptr) OnWaitFinished->Invoke();
}

// --- Coin ---

void Coin::Update() {
    ReachTargetObject::Update();
    MorvaEngine::Transform* t = get_transform();
    // One turn a second, even when the base Update returned early for want of a target.
    if (t->get_childCount() > 0) t->GetChild(0)->Rotate(Vector3::get_up(), 360.0f * MorvaEngine::Time::get_deltaTime());
}

void Coin::WaitRoutine() {
    // At 60 frames a second this takes about 0.0017 off the velocity each frame, so a coin thrown
    // up at 0.05 peaks after about 30 frames.
    Velocity = Velocity + Vector3::get_down() * (MorvaEngine::Time::get_deltaTime() * 0.1f);
    MorvaEngine::Transform* t = get_transform();
    t->set_position(t->get_position() + Velocity);
    // The check for downward motion keeps a coin thrown up from near the ground from landing at
    // once. Filling waitCount makes the base call below end the wait in this same frame.
    if (t->get_position().y <= 0.1f && Velocity.y < 0) waitCount = WaitTime;  // landed
    ReachTargetObject::WaitRoutine();
}

void Coin::WaitHasFinished() {
    StartTrail(this, trailInstance, CoinsTrailPrefabPath);
    ReachTargetObject::WaitHasFinished();
}

void Coin::AfterReachTargetRoutine() {
    KeepTrailAtTarget(this, trailInstance);
    ReachTargetObject::AfterReachTargetRoutine();
}

void Coin::HasReachedTarget() {
    LeaveTrail(this, trailInstance);
    ReachTargetObject::HasReachedTarget();
}

void Coin::UnspawnTrailInstance() { DropTrail(trailInstance); }

// --- PresentBox ---

void PresentBox::WaitHasFinished() {
    // Unlike the coin, the box has no wait motion of its own and stays put until this point.
    StartTrail(this, trailInstance, CoinsTrailPrefabPath);
    ReachTargetObject::WaitHasFinished();
}

void PresentBox::AfterReachTargetRoutine() {
    KeepTrailAtTarget(this, trailInstance);
    ReachTargetObject::AfterReachTargetRoutine();
}

void PresentBox::HasReachedTarget() {
    LeaveTrail(this, trailInstance);
    ReachTargetObject::HasReachedTarget();
}

void PresentBox::UnspawnTrailInstance() { DropTrail(trailInstance); }

// --- Soulpiece ---

const char* Soulpiece::AbsorbEffectPath(Battle::SoulpieceColor color) {
    switch (color) {
        case Battle::SoulpieceColor::Blue:
            return "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_019";
        case Battle::SoulpieceColor::Red:
            return "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_020";
        case Battle::SoulpieceColor::Purple:
            return "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_021";
        case Battle::SoulpieceColor::Green:
            return "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_022";
        case Battle::SoulpieceColor::Orange:
            return "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_023";
        default:
            return nullptr;
    }
}

void Soulpiece::WaitRoutine() {
    // Reaches the default cap of 0.01 per frame after half a second. The flight then starts from
    // this speed, as the end of the wait does not reset it.
    speed = std::min(speed + MorvaEngine::Time::get_deltaTime() * 0.02f, maxWaitSpeed);
    Velocity = Vector3::get_up() * speed;
    MorvaEngine::Transform* t = get_transform();
    t->set_position(t->get_position() + Velocity);
    ReachTargetObject::WaitRoutine();
}

void Soulpiece::WaitHasFinished() {
    Widgets::PlaySe(::Vantor::Common::SeEvent::SoulAbsorb01);
    ReachTargetObject::WaitHasFinished();
}

void Soulpiece::HasReachedTarget() {
    ReachTargetObject::HasReachedTarget();
    const char* path = AbsorbEffectPath(SoulpieceColor);
    if (path == nullptr) return;  // yellow pieces have no absorb effect
    MorvaEngine::GameObject* effect = Pellings::ResourceManager::Spawn(System::String::New(path), nullptr);
    if (effect != nullptr) {
        ::Vantor::Utils::LayersUtils::SetLayerRecursively(effect, MORVA_LITERAL("Map"));
        // Takes the target's own position, since targetPosition may have been converted to the
        // object's space. Target is tested again because the callback run by the base call may
        // have cleared it.
        if (Target) effect->get_transform()->set_position(Target->get_position() + Offset);
    }
    Widgets::PlaySe(::Vantor::Common::SeEvent::SoulAbsorb02);
}

MORVA_BIND(ReachTargetObject) {
    constexpr uint32_t kVirtual = managed::MethodAttr::Public | managed::MethodAttr::Virtual;
    MORVA_METHOD(Start, kVirtual);
    MORVA_METHOD(Update, kVirtual);
    MORVA_METHOD(WaitRoutine, kVirtual);
    MORVA_METHOD(ReachTargetRoutine, kVirtual);
    MORVA_METHOD(AfterReachTargetRoutine, kVirtual);
    MORVA_METHOD(HasReachedTarget, kVirtual);
    MORVA_METHOD(WaitHasFinished, kVirtual);
    MORVA_FIELD(OnReachedTarget);
    MORVA_FIELD(OnWaitFinished);
    MORVA_FIELD(Target);
    MORVA_FIELD(Offset);
    MORVA_FIELD(DistanceFromCamera);
    MORVA_FIELD(WaitTime);
    MORVA_FIELD(SpeedIncrease);
    MORVA_FIELD(SpeedMax);
    MORVA_FIELD(LifeTimeAfterReachTarget);
    MORVA_FIELD(Velocity);
    MORVA_FIELD(ObjectSpace);
    MORVA_FIELD(TargetSpace);
    MORVA_FIELD(CurrentState);
    MORVA_FIELD(speed, managed::FieldAttr::Private);
    MORVA_FIELD(maxWaitSpeed, managed::FieldAttr::Private);
    MORVA_FIELD(waitCount, managed::FieldAttr::Private);
}
MORVA_BIND(Coin) {
    // LeaveTrail names this method in a string, so a rename has to change both.
    MORVA_METHOD(UnspawnTrailInstance);
    MORVA_FIELD(trailInstance, managed::FieldAttr::Private);
}
MORVA_BIND(PresentBox) {
    MORVA_METHOD(UnspawnTrailInstance);
    MORVA_FIELD(trailInstance, managed::FieldAttr::Private);
}
MORVA_BIND(Soulpiece) { MORVA_FIELD(SoulpieceColor); }

}  // namespace Vantor::Games::QuestBattle::Battle
