/*
 * Keeps live emitters in a circular list and once per frame moves each one's particles through
 * three steps: timed emission, the animator step, then the collider step. All three work on the
 * same particle array, and UpdateEmitter fills m_Info first because the animator step and the
 * autodestruct test read it. The collider step must follow the animator step, since it casts a ray
 * back along the move just made. Random draws come from two generators shared by all emitters, so
 * results depend on the order of the list.
 */
#include "Runtime/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Time/TimeManager.h"

namespace Morva {

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(ParticleEmitter)

namespace {
constexpr int kLegacyParticleRendererClassID = 26;
constexpr uint32_t kEmitterRandomSeed = 5;
constexpr uint32_t kAnimatorRandomSeed = 2;

// Shared by all emitters; TimedEmit draws one number per call, so adding an emitter shifts the
// numbers the later ones get.
Rand& LegacyEmitterRandom() {
    static Rand random(kEmitterRandomSeed);
    return random;
}
// A separate sequence for the random force. ReseedEmitterRandom leaves it running.
Rand& LegacyAnimatorRandom() {
    static Rand random(kAnimatorRandomSeed);
    return random;
}
// The sentinel of the circular emitter list.
struct LegacyEmitterListHead {
    // Null when the list is empty. Otherwise first->m_Prev is the last emitter, so appending needs
    // no walk.
    ParticleEmitter* first = nullptr;
};
LegacyEmitterListHead& LegacyEmitterList() {
    static LegacyEmitterListHead head;
    return head;
}

// c0 + ((c1 - c0) * f >> 8) on each channel.
ColorRGBA32 LegacyColorLerp(ColorRGBA32 a, ColorRGBA32 b, int f) {
    // With f = 255 a rise from 0 to 255 stops at 254, as 65025 >> 8 is 254; f = 0 gives the first
    // colour exactly.
    auto ch = [f](int x, int y) { return uint8_t(x + (((y - x) * f) >> 8)); };
    return ColorRGBA32(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a));
}

// A null receiver is skipped, but a null argument is still sent, as pointer 0.
void SendLegacyCollision(GameObject* receiver, GameObject* argument) {
    if (receiver == nullptr) return;
    MessageData data;
    data.type = GameObject::kClassID;
    data.data.pointer = reinterpret_cast<intptr_t>(argument);
    receiver->SendMessageToComponents(kOnParticleCollision, data);
}
}  // namespace

ParticleEmitter::ParticleEmitter(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

// Unlinks first, or the neighbours and the list head would keep pointers to freed memory.
ParticleEmitter::~ParticleEmitter() { RemoveFromEmitterList(); }

void ParticleEmitter::ReseedEmitterRandom() { LegacyEmitterRandom().SetSeed(kEmitterRandomSeed); }

// A non-null m_Next marks membership, so adding twice does nothing.
void ParticleEmitter::AddToEmitterList() {
    if (m_Next != nullptr) return;
    LegacyEmitterListHead& list = LegacyEmitterList();
    if (list.first == nullptr) {
        // A lone emitter links to itself, which keeps m_Next non-null for every member.
        list.first = m_Next = m_Prev = this;
        return;
    }
    // Appended at the end (before the first).
    ParticleEmitter* last = list.first->m_Prev;
    last->m_Next = this;
    m_Prev = last;
    m_Next = list.first;
    list.first->m_Prev = this;
}

void ParticleEmitter::RemoveFromEmitterList() {
    if (m_Next == nullptr) return;
    LegacyEmitterListHead& list = LegacyEmitterList();
    if (m_Next == this) {
        list.first = nullptr;
    } else {
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        if (list.first == this) list.first = m_Next;
    }
    // Cleared so that IsInEmitterList turns false and the emitter can be added again.
    m_Next = m_Prev = nullptr;
}

// Without a time manager dt is 0 and the frame is skipped. Each ID is resolved again right before
// its update, so an emitter destroyed by an earlier one is passed over.
void ParticleEmitter::UpdateAllEmitters() {
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (dt < 1e-4f) return;
    LegacyEmitterListHead& list = LegacyEmitterList();
    // Collected first: an emitter's update may destroy its own game object (autodestruct).
    std::vector<int32_t> ids;
    if (ParticleEmitter* e = list.first) {
        do {
            ids.push_back(e->GetInstanceID());
            e = e->m_Next;
        } while (e != list.first);
    }
    for (int32_t id : ids)
        if (ParticleEmitter* emitter = dynamic_object_cast<ParticleEmitter>(FindObjectFromInstanceID(id)))
            emitter->UpdateEmitter(dt);
}

// State 2 means particles have been seen, so an empty array is enough for the callers. In state 1
// the emitter must have emitted at some time and be switched off now.
bool ParticleEmitter::AutodestructDue() const {
    if (animator == nullptr || animator->autodestruct == 0) return false;
    return animator->autodestruct == 2 || (m_Info.hadEverEmitted && !m_Info.isEmitting);
}

void ParticleEmitter::UpdateEmitter(float dt) {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy() || !m_Enabled) return;
    m_Info.maxParticleSize = m_Info.maxEmitterParticleSize = m_MaxSize;
    m_Info.maxEnergy = std::clamp(m_MaxEnergy, 0.0f, 1e20f);
    m_Info.useWorldSpace = m_UseWorldSpace;
    // Sticky: once set it stays set, which lets AutodestructDue tell a finished emitter from one
    // that never started.
    m_Info.hadEverEmitted |= m_Emit;
    m_Info.isEmitting = m_Emit;
    // A dying one-shot effect does not fire again.
    const bool dying = animator != nullptr && m_OneShot && m_Particles.empty() && AutodestructDue();
    // Example: a one-shot burst dies out in one frame's animator step. On the next frame the array
    // is empty and would be refilled here, before AnimatorStep could see it empty and destroy the
    // object.
    if (m_Emit && !dying) TimedEmit(dt);
    if (animator != nullptr) AnimatorStep(*animator, dt);
    if (collider != nullptr) ColliderStep(*collider, dt);
    if (Renderer* renderer = dynamic_object_cast<Renderer>(go->FindComponentOfClass(kLegacyParticleRendererClassID)))
        renderer->SetNeedsPerFrameUpdate(true);
}

// Works out the particle limit and this frame's count, then hands over to Emit. The position is
// tracked even when nothing is emitted, so the movement Emit measures spans a single call.
void ParticleEmitter::TimedEmit(float dt) {
    int capacity;
    if (m_OneShot) {
        capacity = m_MaxEmission > float(kMaxParticles) ? int(kMaxParticles + 0.5f) : int(m_MaxEmission + 0.5f);
    } else {
        // The limit is the number alive at full rate and longest life. With the defaults, 50 * 5 =
        // 250, and the added fraction rounds to 251 in single precision.
        const float product = m_MaxEmission * m_MaxEnergy;
        capacity = product > float(kMaxParticles) ? kMaxParticles + 1 : int(product + 0.99999994f);
    }
    capacity = std::max(capacity, 0);
    // Reserving up front spares the array from reallocating while it grows towards the limit.
    if (m_Particles.capacity() < size_t(capacity)) m_Particles.reserve(size_t(capacity));
    // Drawn even if a one-shot emitter then emits nothing, so the shared sequence advances by one
    // either way. r = 0 gives the maximum rate and r = 1 the minimum.
    const float r = LegacyEmitterRandom().GetFloat();
    const float rate = m_MinEmission * r + m_MaxEmission * (1.0f - r);
    float m = std::min(float(capacity), rate);
    int count;
    if (m_OneShot) {
        count = m_Particles.empty() ? int(m + 0.5f) : 0;
    } else {
        // The fraction is carried over: 50 per second at dt 0.016 gives 0.8, so none are emitted;
        // the next frame reaches 1.6, emits one and keeps 0.6.
        m = m * dt + m_EmissionAccumulator;
        count = int(m);
        m_EmissionAccumulator = m - float(count);
    }
    // Can go negative when the limit was lowered below the live count; the test for count >= 1
    // then skips emission. Particles that find no room are dropped, not owed to a later frame.
    count = std::min(count, capacity - int(m_Particles.size()));
    if (m_UseWorldSpace) {
        m_PreviousPosition = m_CurrentPosition;
        GameObject* go = GetGameObjectPtr();
        Transform* transform = go != nullptr ? go->GetTransform() : nullptr;
        if (transform != nullptr) m_CurrentPosition = transform->GetPosition();
    } else {
        // In local space the particles move with the emitter, so it has no movement of its own to
        // pass on.
        m_PreviousPosition = m_CurrentPosition = Vector3f::zero;
    }
    if (count >= 1) Emit(count, dt > 1e-5f ? 1.0f / dt : 1.0f);
}

void ParticleEmitter::ResetEmitterPosition() {
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransform() : nullptr;
    if (m_UseWorldSpace && transform != nullptr)
        m_CurrentPosition = m_PreviousPosition = transform->GetPosition();
    else
        m_CurrentPosition = m_PreviousPosition = Vector3f::zero;
}

// Appends up to count particles, cut off at kMaxParticles, and lets the concrete emitter fill the
// new ones. inverseTimeStep turns the movement since the previous position into a velocity.
void ParticleEmitter::Emit(int count, float inverseTimeStep) {
    if (m_FirstEmission) {
        // The stored position may be far from the real one before the first emission. Making both
        // positions equal and the factor zero keeps that jump out of the particles' velocity.
        ResetEmitterPosition();
        m_FirstEmission = false;
        inverseTimeStep = 0.0f;
    }
    const int live = int(m_Particles.size());
    const int total = std::min(live + std::max(count, 0), int(kMaxParticles));
    if (total <= live) return;
    // New records start zeroed; the existing ones in [0, live) are kept, and SetupParticles is
    // told to start at live.
    m_Particles.resize(size_t(total), LegacyParticle{});
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransform() : nullptr;
    Matrix3x3f rotation;
    Vector3f offset;
    if (m_UseWorldSpace && transform != nullptr) {
        m_CurrentPosition = transform->GetPosition();
        QuaternionToMatrix(transform->GetRotation(), rotation);
        // Example: a move of 0.1 in 0.02 s is 5 units per second, and at the default scale of 0.05
        // the particles inherit 0.25 of it.
        offset = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                 (m_CurrentPosition - m_PreviousPosition) * inverseTimeStep * m_EmitterVelocityScale;
    } else {
        offset = m_LocalVelocity +
                 (transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
    }
    SetupParticles(m_Particles, offset, rotation, live);
}

// Ages, colours and moves each particle and rebuilds the bounds in the simulation space. Dead
// particles are removed by moving the last one into their slot, so the order changes.
void ParticleEmitter::AnimatorStep(LegacyParticleAnimator& a, float dt) {
    GameObject* go = GetGameObjectPtr();
    if (m_Particles.empty()) {
        a.frameCounter = 0;
        if (AutodestructDue() && go != nullptr) DestroyObjectDelayed(go, -100.0f);
        return;
    }
    // Promoted as soon as particles exist, even if the simulation is stopped; from then on an
    // empty array triggers destruction.
    if (a.autodestruct == 1) a.autodestruct = 2;
    if (a.stopSimulation) return;
    Transform* transform = go != nullptr ? go->GetTransform() : nullptr;
    const float inf = INFINITY;
    // Inverted infinite bounds let the first survivor set both ends. They stay inverted if no
    // particle survives this step.
    m_Info.minBounds = Vector3f(inf, inf, inf);
    m_Info.maxBounds = Vector3f(-inf, -inf, -inf);
    Vector3f omega;
    if (m_UseWorldSpace)
        omega = a.worldRotationAxis +
                (transform != nullptr ? transform->TransformDirection(a.localRotationAxis) : a.localRotationAxis);
    else
        omega =
            (transform != nullptr ? transform->InverseTransformDirection(a.worldRotationAxis) : a.worldRotationAxis) +
            a.localRotationAxis;
    // damping is the share of velocity kept per second and sizeGrow the growth per second. The
    // power makes the result independent of frame rate: 0.5 over fifty steps of 0.02 s still
    // leaves half.
    const float damping = std::pow(a.damping, dt);
    const float growth = std::pow(a.sizeGrow + 1.0f, dt);
    Rand& random = LegacyAnimatorRandom();
    for (size_t i = 0; i < m_Particles.size();) {
        LegacyParticle& p = m_Particles[i];
        p.m_Energy -= dt;
        if (p.m_Energy <= 0.0f) {
            // i is not advanced, because the particle moved in has not been aged yet.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        if (a.doesAnimateColor) {
            float x = p.m_StartEnergy > 0.0f ? p.m_Energy * 4.0f / p.m_StartEnergy : 0.0f;
            // At birth x would be 4, and k = 4 would index colorAnimation[-1]. Example: energy
            // 3.125 of 5 gives x = 2.5, k = 2, f = 128, halfway between entries 2 and 1.
            x = std::min(x, 4.0f - 1e-5f);
            const int k = int(x);
            const int f = int((x - float(k)) * 255.0f + 0.5f);
            p.m_Color = LegacyColorLerp(a.colorAnimation[4 - k], a.colorAnimation[3 - k], f);
        }
        // Separate declarations fix the order of the draws; as constructor arguments they could be
        // evaluated in any order.
        const float u1 = random.GetFloat(), u2 = random.GetFloat(), u3 = random.GetFloat();
        Vector3f v = p.m_Velocity * damping + a.force * dt +
                     Vector3f(a.randomForce.x * dt * (1.0f - 2.0f * u1), a.randomForce.y * dt * (1.0f - 2.0f * u2),
                              a.randomForce.z * dt * (1.0f - 2.0f * u3));
        // The rotation acts on the velocity already damped and pushed, and the position then moves
        // by the new velocity.
        v += Cross(omega * dt, v);
        p.m_Velocity = v;
        p.m_Position += v * dt;
        p.m_Size *= growth;
        m_Info.minBounds = Min(m_Info.minBounds, p.m_Position);
        m_Info.maxBounds = Max(m_Info.maxBounds, p.m_Position);
        p.m_Rotation += p.m_AngularVelocity * dt;
        ++i;
    }
    // An upper bound for a particle that lives longest: size 1 with sizeGrow 1 and energy 5 may
    // reach 2^5 = 32. Shrinking particles are largest at birth.
    m_Info.maxEmitterParticleSize = a.sizeGrow >= 0.0f
                                        ? m_Info.maxParticleSize * std::pow(a.sizeGrow + 1.0f, m_Info.maxEnergy)
                                        : m_Info.maxParticleSize;
}

// Bounces particles off the scene. Rays are cast in world space, so local particles are converted
// there and back with matrices without scale, which keeps lengths comparable.
void ParticleEmitter::ColliderStep(const LegacyWorldParticleCollider& c, float dt) {
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr) return;
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->GetTransform() : nullptr;
    Matrix4x4f toWorld;
    Matrix4x4f toLocal;
    const bool local = !m_UseWorldSpace && transform != nullptr;
    if (local) {
        toWorld = transform->GetLocalToWorldMatrixNoScale();
        toLocal = transform->GetWorldToLocalMatrixNoScale();
    }
    const int32_t selfID = go != nullptr ? go->GetInstanceID() : 0;
    for (size_t i = 0; i < m_Particles.size();) {
        LegacyParticle& p = m_Particles[i];
        Vector3f position = local ? toWorld.MultiplyPoint3(p.m_Position) : p.m_Position;
        Vector3f velocity = local ? toWorld.MultiplyVector3(p.m_Velocity) : p.m_Velocity;
        const Vector3f step = velocity * dt;
        const float length = Magnitude(step);
        RaycastServiceHit hit{};
        // The ray starts where the particle stood before this frame's move and reaches half its
        // size past the present position. Size 0.2 at speed 10 and dt 0.02 gives 0.2 + 0.1 = 0.3.
        // Very short steps are left out, as they give no direction.
        if (length < 1e-5f ||
            !raycast->Intersect(position - step, step / length, c.collidesWith, hit, p.m_Size * 0.5f + length)) {
            ++i;
            continue;
        }
        const Vector3f normal(hit.normal[0], hit.normal[1], hit.normal[2]);
        const Vector3f b = velocity * c.bounceFactor;
        // Reflects the scaled velocity: (1, -2, 0) on normal (0, 1, 0) with bounce 0.5 becomes
        // (0.5, 1, 0).
        velocity = b - normal * (2.0f * Dot(b, normal));
        // Slightly more than half the size, so the particle ends just clear of the surface.
        position = Vector3f(hit.point[0], hit.point[1], hit.point[2]) + normal * (p.m_Size * 0.51f);
        p.m_Position = local ? toLocal.MultiplyPoint3(position) : position;
        p.m_Velocity = local ? toLocal.MultiplyVector3(velocity) : velocity;
        if (c.sendCollisionMessage) {
            // Both objects are looked up again after each delivery: a script may destroy them.
            Component* hitCollider = dynamic_object_cast<Component>(FindObjectFromInstanceID(hit.colliderInstanceID));
            GameObject* other = hitCollider != nullptr ? hitCollider->GetGameObjectPtr() : nullptr;
            SendLegacyCollision(dynamic_object_cast<GameObject>(FindObjectFromInstanceID(selfID)), other);
            hitCollider = dynamic_object_cast<Component>(FindObjectFromInstanceID(hit.colliderInstanceID));
            other = hitCollider != nullptr ? hitCollider->GetGameObjectPtr() : nullptr;
            SendLegacyCollision(other, dynamic_object_cast<GameObject>(FindObjectFromInstanceID(selfID)));
            if (FindObjectFromInstanceID(GetInstanceID()) != this || i >= m_Particles.size()) return;
        }
        // Looked up by index again, since a script run by the messages may have changed the array
        // and left p dangling.
        LegacyParticle& q = m_Particles[i];
        q.m_Energy -= c.collisionEnergyLoss;
        // The speed is the one after the bounce. A minKillVelocity of 0 kills none by speed, as
        // the comparison is strict.
        if (q.m_Energy <= 0.0f || SqrMagnitude(q.m_Velocity) < c.minKillVelocity * c.minKillVelocity) {
            m_Particles.erase(m_Particles.begin() + std::ptrdiff_t(i));  // keeps the others' order
            continue;
        }
        ++i;
    }
}

namespace {
// Restarting the generator after each level load gives emitters the same sequence each time.
void RegisterEmitterLevelCallback() {
    GetGlobalCallbacks()[kAfterLevelLoaded].Register(&ParticleEmitter::ReseedEmitterRandom);
}
// Must name the same function as the registration for the two to match.
void CleanupEmitterLevelCallback() {
    GetGlobalCallbacks()[kAfterLevelLoaded].Unregister(&ParticleEmitter::ReseedEmitterRandom);
}
}  // namespace

void RegisterParticleEmitterClass() {
    AddClassLifecycleCallbacks(ParticleEmitter::kClassID, &ParticleEmitter::RegisterClass,
                               &RegisterEmitterLevelCallback, nullptr, &CleanupEmitterLevelCallback);
}

}  // namespace Morva
