/*
 * Steers a walker along a computed path towards Target. Path requests go out through the seeker
 * and come back by callback into TakePath, which loads the shared richPath. From then on
 * StepAlongPath picks the corner to head for and builds up velocity. MoveToTarget turns that into
 * a displacement and a rotation, while OrientationAI reduces it to a smoothed angle. Following
 * starts only after a first good path to Target has set ready.
 */
#include "game/battle/quest/characters/AstarAI.h"

#include <cmath>

#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/characters/Playable.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::QuestBattle::Characters {

namespace {
using MorvaEngine::Vector3;

// Drops the height, so slopes and steps affect neither steering nor the distance to a corner.
Vector3 Flat(Vector3 v) { return Vector3{v.x, 0, v.z}; }
constexpr float kRad2Deg = 57.29578f;
}  // namespace

void AstarAI::Awake() {
    seeker = GetComponent<Pathfinding::Seeker>();
    if (!buffer) buffer = managed::New<Vector3List>();
    const Vector3 from = get_transform()->get_position();
    // A first request to a point five units ahead, answered by OnPathPreComplete. It prepares
    // richPath and the corner buffer but does not set ready, so the walker does not set off along
    // it.
    seeker->StartPath(from, from + Vector3::get_forward() * 5.0f,
                      managed::NewDelegate<Pathfinding::OnPathDelegate>(this, &AstarAI::OnPathPreComplete));
}

void AstarAI::FindPathToTarget() {
    if (!Target) return;
    seeker->StartPath(get_transform()->get_position(), Target->get_position(),
                      managed::NewDelegate<Pathfinding::OnPathDelegate>(this, &AstarAI::OnPathComplete));
}

void AstarAI::TakePath(Pathfinding::Path* path, bool preComplete) {
    // Claim and Release bracket the use so that the path is not recycled while Initialize reads
    // it. Every way through this method has to reach the Release.
    path->Claim(this);
    if (!path->error) {
        if (!richPath) richPath = managed::New<Pathfinding::RichPath>();
        richPath->Initialize(seeker.Get(), path, true, false);
        if (preComplete) {
            if (auto* funnel = managed::As<Pathfinding::RichFunnel*>(richPath->GetCurrentPart())) UpdateTarget(funnel);
        } else {
            // Not cleared on later requests, so the walker keeps following the old path while a
            // new one is being computed.
            ready = true;
        }
    }
    // A failed path is let go; following goes on along the previous one.
    path->Release(this);
}

void AstarAI::OnPathPreComplete(Pathfinding::Path* path) { TakePath(path, true); }
void AstarAI::OnPathComplete(Pathfinding::Path* path) { TakePath(path, false); }

// Refills the buffer with the next corners and returns the position the funnel reports for the
// walker. Two corners are enough for the caller: the one to head for, and the one to take if that
// was overshot.
Vector3 AstarAI::UpdateTarget(Pathfinding::RichFunnel* funnel) {
    if (!buffer) buffer = managed::New<Vector3List>();
    buffer->Clear();
    bool requiresRepath = false;
    const Vector3 position =
        funnel->Update(get_transform()->get_position(), buffer.Get(), 2, lastCorner, requiresRepath);
    // Only asks for a new path; the corners just fetched are still used for this step.
    if (requiresRepath) FindPathToTarget();
    return position;
}

void AstarAI::NextPart() {
    richPath->NextPart();
    // The flag described the part just left and would otherwise mark the new one as nearly
    // finished.
    lastCorner = false;
}

// Returns false when there is nothing to follow, with velocity and both outputs untouched, so
// callers must not use the outputs then.
bool AstarAI::StepAlongPath(float dt, Vector3* corner, bool* finalApproach) {
    if (!Target || !IsActive || MorvaEngine::Time::get_timeScale() == 0 || !ready || !richPath) return false;
    auto* funnel = managed::As<Pathfinding::RichFunnel*>(richPath->GetCurrentPart());
    // A part that is not a funnel has no corners to steer by.
    if (funnel == nullptr) return false;
    const Vector3 p = UpdateTarget(funnel);
    if (buffer->Count() == 0) return false;
    const Vector3 first = (*buffer)[0];
    Vector3 steered = first;
    bool skipped = false;
    // A corner left behind (the walker overshot it) is skipped when another one follows.
    if (Vector3::Dot(Flat(first - p), currentTargetDirection) < 0 && buffer->Count() > 1) {
        // With the held direction (0, 0, 1) and the corner now at (0, 0, -0.1) from the walker,
        // the product is -0.1, so the second corner is taken.
        steered = (*buffer)[1];
        skipped = true;
    }
    // The direction is renewed only when the corner changes. Computed afresh on every step it
    // would always point at the corner, and the overshoot test above could never turn negative.
    if (!(steered.x == lastTargetPoint.x && steered.y == lastTargetPoint.y && steered.z == lastTargetPoint.z)) {
        currentTargetDirection = Flat(steered - p).get_normalized();
        lastTargetPoint = steered;
    }
    const Vector3 v = Flat(steered - p);
    const float d = Flat(first - p).get_magnitude();
    *finalApproach = false;
    // Counts the corners still ahead: two in the buffer with the first skipped leave one, which is
    // the final approach.
    if (lastCorner && buffer->Count() - (skipped ? 1 : 0) == 1) {
        // Moves the path on for the next call; this step still finishes with the corner already
        // chosen.
        if (d < endReachedDistance) NextPart();
        *finalApproach = true;
    }
    if (v.get_magnitude() > 0) velocity = velocity + v.get_normalized() * (Acceleration * dt);
    *corner = v;
    return true;
}

void AstarAI::MoveToTarget() {
    const float dt = MorvaEngine::Time::get_deltaTime();
    Vector3 v{};
    bool finalApproach = false;
    if (!StepAlongPath(dt, &v, &finalApproach)) return;
    const Vector3 forward = get_transform()->get_forward();
    const Vector3 toCorner = v.get_normalized();
    // Facing away from the corner, the walker slows to a fifth of its top speed while it turns.
    const float limit = Speed * std::max(Vector3::Dot(toCorner, forward), 0.2f);
    // Velocity grows by Acceleration on each step, and this cap is what holds it to the allowed
    // speed.
    const float s = std::min(velocity.get_magnitude(), limit);
    // Halfway between facing and travel, which rounds off turns. The blend of two unit vectors is
    // shorter than 1 when they differ: at right angles a speed of 4 comes out as about 2.8.
    velocity = Flat(Vector3::Lerp(forward, velocity.get_normalized(), 0.5f) * s);
    // The held direction does not swing about as the walker closes in on the last corner, unlike
    // the velocity.
    RotateTowards(finalApproach ? currentTargetDirection : velocity);
    // A displacement for this frame, not a speed: 3 units a second at 0.02 seconds give 0.06.
    // Nothing is moved here.
    MovingDirection = velocity * dt;
}

void AstarAI::RotateTowards(Vector3 direction) {
    // The controlled character is none between a death and the next one: turning then goes on as usual.
    Managers::PlayablesManager* party = Managers::PlayablesManager::get_Instance();
    Playable* controlled = party != nullptr ? party->get_Playable() : nullptr;
    if (managed::IsAlive(controlled) && controlled->IsAttackActionState) return;
    // Without this, atan2(0, 0) would give 0 and turn a standing walker towards angle 0.
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) return;
    MorvaEngine::Transform* t = get_transform();
    Vector3 euler = t->get_eulerAngles();
    const float target = std::atan2(direction.x, direction.z) * kRad2Deg;
    // The signed shortest way round: from 350 to 10 degrees is +20, not -340.
    const float delta = MorvaEngine::Mathf::DeltaAngle(euler.y, target);
    const float maxStep = RotationSpeed * MorvaEngine::Time::get_deltaTime();
    // Limits the turn to RotationSpeed degrees a second, which must not be negative because clamp
    // needs its lower bound first.
    euler.y += std::clamp(delta, -maxStep, maxStep);
    t->set_eulerAngles(euler);
}

void OrientationAI::Update() {
    refreshCount += MorvaEngine::Time::get_deltaTime();
    if (refreshCount >= PathRefreshRate) {
        // Starts again from 0 and drops the excess: at a rate of 0.5 with steps of 0.3 seconds, a
        // request goes out every 0.6.
        refreshCount = 0;
        FindPathToTarget();
    }
    CalculatePath();
}

void OrientationAI::CalculatePath() {
    const float dt = MorvaEngine::Time::get_deltaTime();
    Vector3 v{};
    bool finalApproach = false;
    if (!StepAlongPath(dt, &v, &finalApproach)) return;
    // Only the heading matters here, so the length is reset to 1 each time and Acceleration
    // decides how quickly a new direction outweighs the old.
    velocity = Flat(velocity).get_normalized();
    Direction = velocity * dt;
    // Both parts are negated, so the angle points against the heading: travel along +x gives -90.
    angleTarget = std::atan2(-Direction.x, -Direction.z) * kRad2Deg;
    const float difference = angleTarget - DirectionAngle;
    // Picks the shorter way round. With DirectionAngle at 170 and a target of -170 the difference
    // is -340, so the target becomes 190 and 20 degrees remain.
    if (difference < -180) angleTarget += 360;
    if (difference > 180) angleTarget -= 360;
    // Covers a share of the remaining angle, so the turn eases out: 40 degrees left at 0.02
    // seconds and a SmoothSpeed of 5 give 4. MaxRotationSpeed caps the step per call and is not
    // scaled by time.
    const float step =
        std::clamp((angleTarget - DirectionAngle) * dt * SmoothSpeed, -MaxRotationSpeed, MaxRotationSpeed);
    smoothAngle += step;
    // smoothAngle holds the running total, so a value written to DirectionAngle alone is replaced
    // on the next step.
    DirectionAngle = smoothAngle;
}

// The direction runs from b to a: a at (1, 0, 0) and b at the origin give 90, and swapping them
// gives -90.
float OrientationAI::GetYRotFromVec(Vector3 a, Vector3 b) { return std::atan2(a.x - b.x, a.z - b.z) * kRad2Deg; }

// The names in Params are set independently of the C++ ones: the funnel argument of UpdateTarget
// is listed as fn.
MORVA_BIND(AstarAI) {
    MORVA_METHOD(Awake, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(Start, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(UpdateTarget, managed::MethodAttr::Public | managed::MethodAttr::Virtual).Params("fn");
    MORVA_METHOD(FindPathToTarget);
    MORVA_METHOD(OnPathPreComplete).Params("p");
    MORVA_METHOD(OnPathComplete).Params("p");
    MORVA_METHOD(MoveToTarget);
    MORVA_METHOD(NextPart);
    MORVA_METHOD(RotateTowards).Params("direction");
    MORVA_FIELD(MovingDirection);
    MORVA_FIELD(IsActive);
    MORVA_FIELD(Target);
    MORVA_FIELD(TargetOffset);
    MORVA_FIELD(Speed);
    MORVA_FIELD(Acceleration);
    MORVA_FIELD(RotationSpeed);
    MORVA_FIELD(endReachedDistance);
    MORVA_FIELD(velocity, managed::FieldAttr::Private);
    MORVA_FIELD(richPath, managed::FieldAttr::Private);
    MORVA_FIELD(seeker, managed::FieldAttr::Private);
    MORVA_FIELD(lastTargetPoint, managed::FieldAttr::Private);
    MORVA_FIELD(currentTargetDirection, managed::FieldAttr::Private);
    MORVA_FIELD(lastCorner, managed::FieldAttr::Private);
    MORVA_FIELD(ready, managed::FieldAttr::Private);
    MORVA_FIELD(buffer, managed::FieldAttr::Private);
}
MORVA_BIND(PlayableAI) { MORVA_METHOD(Update); }
MORVA_BIND(EnemyAI) { MORVA_METHOD(Update); }
MORVA_BIND(OrientationAI) {
    MORVA_METHOD(Update);
    MORVA_METHOD(CalculatePath);
    MORVA_METHOD(GetYRotFromVec).Params("a, b");
    MORVA_METHOD(LinearMovement);
    MORVA_FIELD(Direction);
    MORVA_FIELD(DirectionAngle);
    MORVA_FIELD(angleTarget, managed::FieldAttr::Private);
    MORVA_FIELD(smoothAngle, managed::FieldAttr::Private);
    MORVA_FIELD(refreshCount, managed::FieldAttr::Private);
}

}  // namespace Vantor::Games::QuestBattle::Characters
