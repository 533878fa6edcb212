// The class-wide frame phases: collision messages delivered after the walk over the active list, and
// culling of invisible procedural systems through the renderer's services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"

using namespace Morva;

namespace particletest {

// Records the collision messages its game object receives; may destroy a game object on the first.
class CollisionListener : public Component {
  public:
    static constexpr int kClassID = 99;  // free in the class table
    static constexpr const char* kClassName = "ParticleCollisionListener";
    CollisionListener(MemoryLabel label, int mode) : Component(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, Component::kClassID, kClassName, sizeof(CollisionListener),
                           &ProduceObject<CollisionListener>, false);
    }
    // Passed as the class's initialize callback below. It ties the particle collision message to
    // OnCollision, with a GameObject as the message's data.
    static void InitializeClass() {
        GameObject::RegisterMessageHandler(kClassID, kOnParticleCollision, &OnCollision, GameObject::kClassID);
    }
    // One log for all listeners, kept in a function static; it carries over between tests, so a
    // test clears it before the step it checks.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Instance ID of the object to destroy on the next message; 0 means none.
    int32_t destroyOnMessage = 0;

  private:
    // The handler is static and gets its listener as the receiver. It logs "receiver<-other" by
    // name, for example "Sparks<-Wall" when Sparks is told that it hit Wall.
    static void OnCollision(Morva::Object* receiver, int, MessageData& data) {
        auto* self = static_cast<CollisionListener*>(receiver);
        auto* other = reinterpret_cast<GameObject*>(data.data.pointer);
        // The names are read before anything is destroyed, since the other object may be the very
        // one to go.
        Log().push_back(std::string(self->GetGameObjectPtr()->GetName()) + "<-" + other->GetName());
        if (self->destroyOnMessage != 0) {
            // The ID is copied and cleared first, so the destruction happens once and the listener
            // is not touched after it.
            const int32_t id = self->destroyOnMessage;
            self->destroyOnMessage = 0;
            DestroyObjectImmediate(FindObjectFromInstanceID(id), true);
        }
    }
};

// Gives other test files a listener as a plain Component, as the class itself is visible only in
// this file.
Component* AddCollisionListener(GameObject& gameObject) {
    std::string error;
    Component* listener = AddComponentByClassID(gameObject, CollisionListener::kClassID, nullptr, nullptr, &error);
    EXPECT_NE(listener, nullptr) << error;
    return listener;
}

std::vector<std::string>& CollisionListenerLog() { return CollisionListener::Log(); }

void RegisterParticleFramePhaseTestClasses() {
    RegisterMeshClasses();  // the shape module's mesh
    AddClassLifecycleCallbacks(CollisionListener::kClassID, &CollisionListener::RegisterClass,
                               &CollisionListener::InitializeClass, nullptr, nullptr);
}

namespace {

class ParticleFramePhaseTest : public ParticleWorldTest {
  protected:
    // Like AddCollisionListener, but returns the listener's own type, so that a test can set
    // destroyOnMessage.
    CollisionListener* Listen(GameObject* go) {
        std::string error;
        auto* listener = static_cast<CollisionListener*>(
            AddComponentByClassID(*go, CollisionListener::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(listener, nullptr) << error;
        return listener;
    }
    GameObject* MakeObject(const char* name) {
        GameObject* go = CreateGameObjectWithTransform(name);
        m_Objects.push_back(go->GetInstanceID());
        return go;
    }
};

// Pushes events by hand and lets EndUpdateAll deliver them. Each hit object gets one pair of
// messages, the system's first, however many events name it: three events on two objects give four
// messages.
TEST_F(ParticleFramePhaseTest, CollisionMessagesComeInPairsPerHitObjectAfterTheWalk) {
    ParticleSystem* ps = MakeSystem("Sparks");
    Listen(ps->GetGameObjectPtr());
    GameObject* wall = MakeObject("Wall");
    CollisionListener* wallListener = Listen(wall);
    GameObject* floor = MakeObject("Floor");
    CollisionListener* floorListener = Listen(floor);
    ps->GetCollisionModule().collisionMessages = true;
    ps->Play();
    auto push = [ps](int32_t id) {
        ParticleCollisionEvent e{};
        e.colliderInstanceID = e.bodyInstanceID = id;
        ps->GetParticles().PushCollisionEvent(e);
    };
    const int32_t wallID = wallListener->GetInstanceID(), floorID = floorListener->GetInstanceID();
    // The instance IDs are handed out at run time, so wall and floor are put in ascending order
    // here; the expected log then holds whichever of them got the lower ID.
    const int32_t first = std::min(wallID, floorID), second = std::max(wallID, floorID);
    push(first);
    push(first);
    push(second);
    push(424242);  // not a loaded object: skipped
    CollisionListener::Log().clear();
    ParticleSystem::EndUpdateAll();
    const std::string a = first == wallID ? "Wall" : "Floor", b = first == wallID ? "Floor" : "Wall";
    EXPECT_EQ(CollisionListener::Log(),
              (std::vector<std::string>{"Sparks<-" + a, a + "<-Sparks", "Sparks<-" + b, b + "<-Sparks"}));

    // A script that destroys the hit object in the first message: the second is skipped, nothing breaks.
    CollisionListener* self =
        static_cast<CollisionListener*>(ps->GetGameObjectPtr()->FindComponentOfClass(CollisionListener::kClassID));
    // The wall dies while the system handles its message, so the wall's own half of the pair has
    // no receiver left and only one line is logged.
    self->destroyOnMessage = wall->GetInstanceID();
    push(wallID);
    CollisionListener::Log().clear();
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(CollisionListener::Log(), (std::vector<std::string>{"Sparks<-Wall"}));
}

// The render services are plain function pointers and cannot capture a test's locals, so the mode
// sits at namespace scope and has to be put back to 0.
int s_RendererMode = 0;
bool ParticleTestInScene(ParticleSystem&) { return true; }
int ParticleTestRenderMode(ParticleSystem&) { return s_RendererMode; }

// Compares a system that is culled for 2 s with a twin of the same seed that keeps running.
// Culling drops the particles and takes the system off the active list; becoming visible must
// bring back about as many as the twin has.
TEST_F(ParticleFramePhaseTest, CulledSystemCatchesUpWhenVisibleAgain) {
    ParticleRendererServices& services = GetParticleRendererServices();
    const ParticleRendererServices saved = services;
    services.isInRendererScene = &ParticleTestInScene;
    services.getRenderMode = &ParticleTestRenderMode;
    auto make = [this](const char* name) {
        ParticleSystem* ps = MakeSystem(name);
        ps->GetSettings().randomSeed = 5;
        ps->GetSettings().lengthInSec = 1.0f;
        ps->GetInitialModule().startLifetime.SetScalar(1.0f);
        ps->GetEmissionModule().data.rate.SetScalar(40.0f);
        ps->GetShapeModule().enabled = false;
        ps->AwakeAfterLoad(0);
        ps->Play();
        return ps;
    };
    ParticleSystem* culled = make("Culled");
    ParticleSystem* reference = make("Reference");
    // 32 steps of 1/32 s are exactly 1 s, with no rounding in the sum. At 40 a second and a
    // lifetime of 1 s, both systems now hold about 40 particles.
    for (int i = 0; i < 32; ++i) Frame(1.0f / 32.0f);
    culled->OnRendererBecameInvisible();
    EXPECT_TRUE(culled->GetRunState().culled);
    EXPECT_EQ(culled->GetParticleCount(), 0);
    EXPECT_EQ(culled->GetActiveIndex(), -1);
    for (int i = 0; i < 64; ++i) Frame(1.0f / 32.0f);  // 2 s unseen
    culled->OnRendererBecameVisible();
    EXPECT_FALSE(culled->GetRunState().culled);
    EXPECT_TRUE(culled->IsPlaying());
    EXPECT_GE(culled->GetActiveIndex(), 0);
    EXPECT_NEAR(culled->GetParticleCount(), reference->GetParticleCount(), 2);

    // Stretched billboards are never reconstructed, so never culled.
    s_RendererMode = 1;
    culled->OnRendererBecameInvisible();
    EXPECT_FALSE(culled->GetRunState().culled);
    s_RendererMode = 0;
    // services refers to the global table, so this assignment restores the functions for later
    // tests.
    services = saved;
}

// Checks that the particle code has filled in the hooks that the player loop and level loading
// call. The last one is an ASSERT because the test goes on to call it.
TEST_F(ParticleFramePhaseTest, ThePlayerLoopAndLevelLoadingReachTheParticles) {
    PlayerSeams& seams = GetPlayerSeams();
    EXPECT_NE(seams.particlesBeginUpdate, nullptr);
    EXPECT_NE(seams.particlesEndUpdate, nullptr);
    EXPECT_NE(seams.updateParticleEmitters, nullptr);
    EXPECT_NE(seams.finishParticlesAndUpdateRenderers.Get(FinishParticlesStep::kWaitForParticleJobs), nullptr);
    ASSERT_NE(GetLevelLoadingHooks().updateParticles, nullptr);
    // After a level load the systems take one update at once.
    ParticleSystem* ps = MakeSystem("Loaded");
    ps->GetEmissionModule().data.rate.SetScalar(100.0f);
    ps->Play();
    // 100 a second for 0.1 s gives about 10 particles from the single update.
    AdvanceClock(0.1f);
    GetLevelLoadingHooks().updateParticles();
    EXPECT_NEAR(ps->GetParticleCount(), 10, 1);
}

}  // namespace
}  // namespace particletest
