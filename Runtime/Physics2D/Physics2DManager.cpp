/*
 * Keeps one Box2D world, its ground body and the manager in a file-wide record, and carries
 * simulated poses over to scene transforms. InitializePhysics2D fills the record and hooks two
 * entry functions into the player loop; ShutdownPhysics2D undoes this. Each fixed step saves old
 * poses, steps the world, writes awake bodies back to their transforms in depth order and then
 * reports contacts. Between steps, Interpolate places the transforms of interpolating bodies at a
 * blended or extrapolated pose without touching the Box2D bodies. Bodies join and leave through
 * AddRigidbody and RemoveRigidbody, which mark the lists as changed so that the next fixed step
 * rebuilds the interpolation list.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Time/TimeManager.h"

namespace {

constexpr int kCollider2DClassIDForMessages = 53;

// Takes the place of Box2D's default filter, so the category, mask and group bits of fixtures play
// no part in which pairs collide.
class ContactFilter2D final : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return Physics2DShouldCollide(a, b); }
};

// The world keeps raw pointers to the listener and the filter, so both live here by value and
// outlast every world that is created and destroyed.
struct Physics2DModuleRecord {
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* ground = nullptr;
    CollisionListener2D listener;
    ContactFilter2D filter;
};
Physics2DModuleRecord s_Physics2D;

// Overwrites the stored world and ground pointers, so any earlier world must have been destroyed
// first. The default body definition makes the ground a static body at the origin.
void CreatePhysics2DWorld(const b2Vec2& gravity) {
    s_Physics2D.world = new b2World(gravity);
    s_Physics2D.world->SetContactListener(&s_Physics2D.listener);
    s_Physics2D.world->SetContactFilter(&s_Physics2D.filter);
    b2BodyDef ground;
    s_Physics2D.ground = s_Physics2D.world->CreateBody(&ground);
}

// The listener is cleared after the bodies are gone, because destroying a body with touching
// contacts can still call its EndContact. Does nothing when there is no world.
void DestroyPhysics2DWorld() {
    if (s_Physics2D.world == nullptr) return;
    s_Physics2D.world->DestroyBody(s_Physics2D.ground);
    delete s_Physics2D.world;
    s_Physics2D.listener.Clear();
    s_Physics2D.world = nullptr;
    s_Physics2D.ground = nullptr;
}

void Physics2DFixedUpdateEntry() {
    if (s_Physics2D.manager != nullptr) s_Physics2D.manager->FixedUpdate();
}
void Physics2DInterpolateEntry() {
    if (s_Physics2D.manager != nullptr) s_Physics2D.manager->Interpolate();
}

// A fixture's collider (a behaviour), or null when the fixture carries none.
Morva::Behaviour* Physics2DFixtureCollider(b2Fixture* fixture) {
    // The stored integer is turned straight back into an Object pointer with no adjustment, so
    // user data must have been written from an Object pointer, not from one to another base.
    Morva::Object* object = reinterpret_cast<Morva::Object*>(fixture->GetUserData().pointer);
    return dynamic_object_cast<Morva::Behaviour>(object);
}

using Body2DNode = Morva::Rigidbody2D::ListNode;

// Nulling both pointers marks the node as free, so it can be appended again later.
void Physics2DUnlink(Body2DNode& node) {
    if (!node.IsLinked()) return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.prev = node.next = nullptr;
}

// Inserts before the list head, which is the end of the ring: a ring of head, A becomes head, A,
// B. The node must be unlinked beforehand, since its old neighbours are not patched here.
void Physics2DAppend(Body2DNode& list, Body2DNode& node) {
    node.prev = list.prev;
    node.next = &list;
    list.prev->next = &node;
    list.prev = &node;
}

// An empty list is a head that points at itself; the loops in this code stop when they come back
// to the head.
void Physics2DInitList(Body2DNode& list) { list.prev = list.next = &list; }

// Angle in radians about the z axis. A quarter turn gives roughly (0, 0, 0.707, 0.707).
Quaternionf Physics2DRotationZ(float angle) {
    return Quaternionf(0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

}  // namespace

CollisionListener2D* GetCollisionListener2D() { return &s_Physics2D.listener; }

Physics2DManager* GetPhysics2DManager() { return s_Physics2D.manager; }
// Null before initialization and after shutdown. RecreateWorldIfEmpty replaces both the world and
// the ground, so pointers from here must not be kept across it.
b2World* GetPhysics2DWorld() { return s_Physics2D.world; }
b2Body* GetGroundBody() { return s_Physics2D.ground; }

// Tests run from cheap to costly: body types, then enabled colliders, then the layer matrix. A
// fixture without a collider passes the last two, and missing settings mean that no layer pair is
// ignored.
bool Physics2DShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->GetBody()->GetType() != b2_dynamicBody && b->GetBody()->GetType() != b2_dynamicBody && !a->IsSensor() &&
        !b->IsSensor())
        return false;
    Morva::Behaviour* ca = Physics2DFixtureCollider(a);
    Morva::Behaviour* cb = Physics2DFixtureCollider(b);
    if ((ca != nullptr && !ca->GetEnabled()) || (cb != nullptr && !cb->GetEnabled())) return false;
    if (ca != nullptr && cb != nullptr) {
        Morva::GameObject* ga = ca->GetGameObjectPtr();
        Morva::GameObject* gb = cb->GetGameObjectPtr();
        Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (ga != nullptr && gb != nullptr && settings != nullptr &&
            settings->GetIgnoreLayerCollision(int(ga->GetLayer()), int(gb->GetLayer())))
            return false;
    }
    return true;
}

Physics2DManager::Physics2DManager() {
    FindAllDerivedClasses(kCollider2DClassIDForMessages, m_ColliderClasses, true);
    for (Body2DNode& list : m_DepthLists) Physics2DInitList(list);
    Physics2DInitList(m_InterpolationList);
}

// The nodes live inside the bodies, which may outlive the manager. Popping each head's first node
// until the ring is empty leaves no body pointing into freed list heads.
Physics2DManager::~Physics2DManager() {
    for (Body2DNode& list : m_DepthLists)
        while (list.next != &list) Physics2DUnlink(*list.next);
    while (m_InterpolationList.next != &m_InterpolationList) Physics2DUnlink(*m_InterpolationList.next);
}

// Unlinking first lets the same body be added again to refile it at a new depth. Depths are capped
// at the last list: a transform with 70 ancestors lands in list 63, where order is simply the
// order of adding. A body without a game object goes to list 0.
void Physics2DManager::AddRigidbody(Morva::Rigidbody2D& body) {
    Physics2DUnlink(body.m_DepthNode);
    int depth = 0;
    if (Morva::GameObject* gameObject = body.GetGameObjectPtr())
        depth = std::min(gameObject->GetTransform()->CountAncestors(), kDepthListCount - 1);
    Physics2DAppend(m_DepthLists[depth], body.m_DepthNode);
    m_ListsChanged = true;
}

// Both nodes are unlinked at once rather than at the next rebuild, so an Interpolate call before
// the next step cannot reach a removed body.
void Physics2DManager::RemoveRigidbody(Morva::Rigidbody2D& body) {
    Physics2DUnlink(body.m_DepthNode);
    Physics2DUnlink(body.m_InterpolationNode);
    m_ListsChanged = true;
}

size_t Physics2DManager::GetInterpolatedBodyCount() const {
    size_t count = 0;
    for (const Body2DNode* n = m_InterpolationList.next; n != &m_InterpolationList; n = n->next) ++count;
    return count;
}

// Enabling turns the message back on only for classes that really have a handler. A negative
// message ID leaves the handler table alone, and only the flag changes.
void Physics2DManager::SetTransformMessagesEnabled(bool enabled) {
    MessageHandlers& handlers = GetMessageHandlers();
    int message = kTransformChanged.messageID;
    if (message >= 0) {
        for (int32_t classID : m_ColliderClasses) {
            const ClassMessageHandlers* record = handlers.GetClassHandlers(classID);
            bool has = record != nullptr && record->HasHandler(kTransformChanged);
            handlers.SetMessageSupported(classID, message, enabled && has);
        }
    }
    m_TransformMessagesEnabled = enabled;
}

void Physics2DManager::FixedUpdate() {
    if (s_Physics2D.world == nullptr) return;
    TimeManager* time = GetTimeManagerPtr();
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    int velocity = settings != nullptr ? settings->m_VelocityIterations : 8;
    int position = settings != nullptr ? settings->m_PositionIterations : 3;
    // Poses must be saved before the step, as the start point for blending. Clearing the flag for
    // a body that no longer interpolates makes Interpolate skip it.
    for (Body2DNode* n = m_InterpolationList.next; n != &m_InterpolationList; n = n->next) {
        Morva::Rigidbody2D* body = n->owner;
        if (!body->IsBodyActive()) continue;
        if (body->GetInterpolate() != 0)
            body->SavePreviousPose();
        else
            body->m_HasPreviousPose = false;
    }
    s_Physics2D.world->Step(step, velocity, position);
    ++m_StepCount;

    // The moves below come from the simulation itself, so collider classes get no transform
    // message for them.
    SetTransformMessagesEnabled(false);
    // Emptied here and refilled by the depth loop below, so the interpolation list also runs from
    // shallow to deep transforms.
    if (m_ListsChanged)
        while (m_InterpolationList.next != &m_InterpolationList) Physics2DUnlink(*m_InterpolationList.next);
    for (Body2DNode& list : m_DepthLists) {
        for (Body2DNode* n = list.next; n != &list; n = n->next) {
            Morva::Rigidbody2D* body = n->owner;
            if (!body->IsBodyActive()) continue;
            body->RestoreAngularState();
            // Done before the sleep test, so a body that is asleep during the rebuild is still in
            // the list when it wakes.
            if (m_ListsChanged && body->GetInterpolate() != 0)
                Physics2DAppend(m_InterpolationList, body->m_InterpolationNode);
            if (body->IsSleeping()) continue;
            b2Body* b = body->GetBody();
            b2Vec2 p = b->GetPosition();
            float angle = b->GetAngle();
            // A non-finite pose would spread to the transform and its children, so the body is
            // reset and its pose read again.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
                body->ResetBodyToOrigin();
                p = b->GetPosition();
                angle = b->GetAngle();
            }
            Morva::GameObject* gameObject = body->GetGameObjectPtr();
            if (gameObject == nullptr) continue;
            Morva::Transform* transform = gameObject->GetTransform();
            Vector3f worldPosition;
            Quaternionf worldRotation;
            transform->GetPositionAndRotation(worldPosition, worldRotation);
            // Extracts the present rotation about z. Turning by the difference on the left keeps
            // any tilt about x and y: with phi at 30 degrees and the body at 50, the transform
            // turns by 20 more. The z position is kept too.
            float phi = 2.0f * std::atan2(worldRotation.z, worldRotation.w);
            Vector3f newPosition(p.x, p.y, worldPosition.z);
            Quaternionf newRotation = Physics2DRotationZ(angle - phi) * worldRotation;
            body->m_WritingTransform = true;
            transform->SetPositionAndRotation(newPosition, newRotation);
            // Current holds the simulated pose and Written the last pose put on the transform.
            // They agree here, but Interpolate changes only Written.
            body->m_CurrentPosition = body->m_WrittenPosition = newPosition;
            body->m_CurrentRotation = body->m_WrittenRotation = newRotation;
            body->m_WritingTransform = false;
        }
    }
    m_ListsChanged = false;
    SetTransformMessagesEnabled(true);

    // Contacts are reported after the write-back, so handlers see the new transforms. Immediate
    // destruction is blocked meanwhile, and the caller's earlier setting is put back afterwards.
    bool wasDisabled = IsImmediateDestructionDisabled();
    SetDisableImmediateDestruction(true);
    s_Physics2D.listener.ReportContacts();
    SetDisableImmediateDestruction(wasDisabled);
}

void Physics2DManager::Interpolate() {
    if (m_InterpolationList.next == &m_InterpolationList) return;
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr) return;
    SetTransformMessagesEnabled(false);
    MessageHandlers& handlers = GetMessageHandlers();
    int message = kTransformChanged.messageID;
    const ClassMessageHandlers* bodyHandlers = handlers.GetClassHandlers(Morva::Rigidbody2D::kClassID);
    bool bodyHas = bodyHandlers != nullptr && bodyHandlers->HasHandler(kTransformChanged);
    // The rigid body class is switched separately, because the call above covers only the gathered
    // collider classes.
    if (message >= 0) handlers.SetMessageSupported(Morva::Rigidbody2D::kClassID, message, false);
    // Time since the last fixed step. With a step of 0.02, fixed time 1.00 and frame time 1.015,
    // delta is 0.015 and t is 0.75. Only t is clamped to 0..1; extrapolation uses delta itself.
    float delta = float(time->GetFrameClock().time) - float(time->GetFixedClock().time);
    float span = time->GetFixedDeltaTime();
    float t = span > 0 ? delta / span : 1.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    for (Body2DNode* n = m_InterpolationList.next; n != &m_InterpolationList; n = n->next) {
        Morva::Rigidbody2D* body = n->owner;
        if (!body->IsBodyActive() || body->GetInterpolate() == 0 || !body->m_HasPreviousPose || body->IsSleeping())
            continue;
        Vector3f position;
        Quaternionf rotation;
        // Mode 2 extrapolates from the current pose by velocity; other nonzero modes blend the
        // previous pose towards the current one, and so trail the simulation by up to one step.
        if (body->GetInterpolate() == 2) {
            Vector2f v = body->GetVelocity();
            position = body->m_CurrentPosition + Vector3f(v.x * delta, v.y * delta, 0);
            float omega = body->GetAngularVelocity();
            rotation = body->m_CurrentRotation;
            if (std::fabs(omega) >= 1e-6f) {
                // Angular velocity is in degrees per second: 90 over 0.015 seconds is 1.35
                // degrees, about 0.0236 radians.
                float theta = omega * 3.14159265358979f / 180.0f * delta;
                Quaternionf r = Physics2DRotationZ(theta);
                rotation = r * body->m_CurrentRotation;
            }
        } else {
            position = body->m_PreviousPosition + (body->m_CurrentPosition - body->m_PreviousPosition) * t;
            rotation = Slerp(body->m_PreviousRotation, body->m_CurrentRotation, t);
        }
        Morva::GameObject* gameObject = body->GetGameObjectPtr();
        if (gameObject == nullptr) continue;
        body->m_WritingTransform = true;
        gameObject->GetTransform()->SetPositionAndRotation(position, rotation);
        body->m_WrittenPosition = position;
        body->m_WrittenRotation = rotation;
        body->m_WritingTransform = false;
    }
    if (message >= 0) handlers.SetMessageSupported(Morva::Rigidbody2D::kClassID, message, bodyHas);
    SetTransformMessagesEnabled(true);
}

// A second call does nothing. The loop callbacks are installed last, when the manager and world
// they use exist.
void InitializePhysics2D() {
    if (s_Physics2D.manager != nullptr) return;
    s_Physics2D.manager = new Physics2DManager();
    SetPhysics2DManager(s_Physics2D.manager);
    CreatePhysics2DWorld(b2Vec2(0, -9.81f));
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.Physics2DFixedUpdate = &Physics2DFixedUpdateEntry;
    callbacks.Physics2DInterpolate = &Physics2DInterpolateEntry;
}

// Callbacks go first so that the player loop can no longer enter the manager while it is torn
// down.
void ShutdownPhysics2D() {
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.Physics2DFixedUpdate = nullptr;
    callbacks.Physics2DInterpolate = nullptr;
    DestroyPhysics2DWorld();
    SetPhysics2DManager(nullptr);
    delete s_Physics2D.manager;
    s_Physics2D.manager = nullptr;
}

void RecreateWorldIfEmpty() {
    b2World* world = s_Physics2D.world;
    if (world == nullptr) return;
    // The ground itself counts as one body, so a count above 1 means that a rigid body is left.
    if (world->GetBodyCount() > 1 || world->GetJointCount() != 0) return;
    // Colliders without a rigid body hang on the ground, so its fixtures also make the world
    // non-empty.
    if (s_Physics2D.ground->GetFixtureList() != nullptr || s_Physics2D.ground->GetJointList() != nullptr) return;
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    b2Vec2 gravity = settings != nullptr ? b2Vec2(settings->m_Gravity[0], settings->m_Gravity[1]) : b2Vec2(0, -9.81f);
    DestroyPhysics2DWorld();
    CreatePhysics2DWorld(gravity);
}
