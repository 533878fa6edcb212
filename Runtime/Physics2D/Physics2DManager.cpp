#include "Runtime/Physics2D/Physics2DManager.h"

#include <box2d/box2d.h>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Time/TimeManager.h"

namespace {

constexpr int kCollider2DClassIDForMessages = 53;

class ContactFilter2D final : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return Physics2DShouldCollide(a, b); }
};

struct Physics2DModuleRecord {
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* ground = nullptr;
    ContactFilter2D filter;
};
Physics2DModuleRecord s_Physics2D;

void CreatePhysics2DWorld(const b2Vec2& gravity) {
    s_Physics2D.world = new b2World(gravity);
    s_Physics2D.world->SetContactFilter(&s_Physics2D.filter);
    b2BodyDef ground;
    s_Physics2D.ground = s_Physics2D.world->CreateBody(&ground);
}

void DestroyPhysics2DWorld() {
    if (s_Physics2D.world == nullptr) return;
    s_Physics2D.world->DestroyBody(s_Physics2D.ground);
    delete s_Physics2D.world;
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
Behaviour* Physics2DFixtureCollider(b2Fixture* fixture) {
    Object* object = reinterpret_cast<Object*>(fixture->GetUserData().pointer);
    return dynamic_object_cast<Behaviour>(object);
}

}  // namespace

Physics2DManager* GetPhysics2DManager() { return s_Physics2D.manager; }
b2World* GetPhysics2DWorld() { return s_Physics2D.world; }
b2Body* GetGroundBody() { return s_Physics2D.ground; }

bool Physics2DShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->GetBody()->GetType() != b2_dynamicBody && b->GetBody()->GetType() != b2_dynamicBody && !a->IsSensor() &&
        !b->IsSensor())
        return false;
    Behaviour* ca = Physics2DFixtureCollider(a);
    Behaviour* cb = Physics2DFixtureCollider(b);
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

Physics2DManager::Physics2DManager() { FindAllDerivedClasses(kCollider2DClassIDForMessages, m_ColliderClasses, true); }
Physics2DManager::~Physics2DManager() = default;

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

// The rigid bodies' write-back and the contact dispatch join with Rigidbody2D and the 2D contacts;
// until then the step advances the world and its static and script-made bodies.
void Physics2DManager::FixedUpdate() {
    if (s_Physics2D.world == nullptr) return;
    TimeManager* time = GetTimeManagerPtr();
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    int velocity = settings != nullptr ? settings->m_VelocityIterations : 8;
    int position = settings != nullptr ? settings->m_PositionIterations : 3;
    s_Physics2D.world->Step(step, velocity, position);
    ++m_StepCount;
}

// Nothing to interpolate while no Rigidbody2D exists.
void Physics2DManager::Interpolate() {}

void InitializePhysics2D() {
    if (s_Physics2D.manager != nullptr) return;
    s_Physics2D.manager = new Physics2DManager();
    SetPhysics2DManager(s_Physics2D.manager);
    CreatePhysics2DWorld(b2Vec2(0, -9.81f));
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.Physics2DFixedUpdate = &Physics2DFixedUpdateEntry;
    callbacks.Physics2DInterpolate = &Physics2DInterpolateEntry;
}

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
    if (world->GetBodyCount() > 1 || world->GetJointCount() != 0) return;
    if (s_Physics2D.ground->GetFixtureList() != nullptr || s_Physics2D.ground->GetJointList() != nullptr) return;
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    b2Vec2 gravity = settings != nullptr ? b2Vec2(settings->m_Gravity[0], settings->m_Gravity[1]) : b2Vec2(0, -9.81f);
    DestroyPhysics2DWorld();
    CreatePhysics2DWorld(gravity);
}
