// The legacy emitter's shared code with an emitter made in code: the frame driver, timed and
// one-shot emission, the particle limit, the animator step and the world collider step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Player/PlayerModules.h"

using namespace Morva;

namespace particletest {

// Every new particle starts at the emitter with the velocity offset, the full energy and size 1.
class TestParticleEmitter : public ParticleEmitter {
  public:
    static constexpr int kClassID = 97;  // free in the class table and above the base (registered first)
    static constexpr const char* kClassName = "TestParticleEmitter";
    TestParticleEmitter(MemoryLabel label, int mode) : ParticleEmitter(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, ParticleEmitter::kClassID, kClassName, sizeof(TestParticleEmitter),
                           &ProduceObject<TestParticleEmitter>, false);
    }
    // Counts the calls of SetupParticles, so a test can tell an emission that made particles from
    // one that was skipped.
    int setups = 0;

  protected:
    // Touches only the particles from firstIndex on: the ones before it are already alive and must
    // keep their state. The position is not written here, so it stays as the caller made it.
    void SetupParticles(std::vector<LegacyParticle>& particles, const Vector3f& velocityOffset, const Matrix3x3f&,
                        int firstIndex) override {
        ++setups;
        for (size_t i = size_t(firstIndex); i < particles.size(); ++i) {
            particles[i].m_Velocity = velocityOffset;
            // Both energies start equal, which makes a particle's age the part of m_StartEnergy
            // already used up. The animator test relies on this when it lowers only m_Energy.
            particles[i].m_Energy = particles[i].m_StartEnergy = m_MaxEnergy;
            particles[i].m_Size = 1.0f;
        }
    }
};

// A mesh emitter (the class a mesh filter hands its mesh to); it sets particles up like the test emitter.
class TestMeshParticleEmitter : public TestParticleEmitter {
  public:
    // Deriving from TestParticleEmitter lets MakeEmitter cast either class to the same pointer
    // type; only the class ID differs, and the mesh filter test turns on that difference.
    static constexpr int kClassID = ParticleEmitter::kMeshParticleEmitterClassID;
    static constexpr const char* kClassName = "MeshParticleEmitter";
    TestMeshParticleEmitter(MemoryLabel label, int mode) : TestParticleEmitter(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        ParticleEmitter::RegisterClass();  // classes register in ID order, and the base's is higher
        AddClassToRegistry(kClassID, ParticleEmitter::kClassID, kClassName, sizeof(TestMeshParticleEmitter),
                           &ProduceObject<TestMeshParticleEmitter>, false);
    }
};

// Defined in ParticleFramePhaseTests.cpp, which keeps its listener class to itself and shows the
// other tests only free functions.
void RegisterParticleFramePhaseTestClasses();
void RegisterParticleRendererTestClasses();

// Gathers the class registrations of the particle tests in one place. The RegisterClass functions
// are handed over as pointers and not called here, so a new test class needs its own line in this
// function or in one of the functions it calls.
void RegisterParticleTestClasses() {
    RegisterParticleClasses();
    RegisterParticleFramePhaseTestClasses();
    RegisterParticleRendererTestClasses();
    AddClassLifecycleCallbacks(TestParticleEmitter::kClassID, &TestParticleEmitter::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(TestMeshParticleEmitter::kClassID, &TestMeshParticleEmitter::RegisterClass, nullptr,
                               nullptr, nullptr);
    RegisterRendererClasses();
}

namespace {

// A wall at x = 1 facing -x; its hits name colliderID as the collider.
class WallRaycast final : public IRaycast {
  public:
    // Stays 0, which names no object, in the tests that do not look at collision messages.
    int32_t colliderID = 0;
    size_t BatchIntersect(const RaycastSegment*, size_t, RaycastBatchHit*, uint32_t, bool) override { return 0; }
    // The distance is measured in lengths of direction, so it is a true distance only for a unit
    // vector. From x = 0.9 along (1, 0, 0) it is (1 - 0.9) / 1 = 0.1, and the hit point lands on x
    // = 1.
    bool Intersect(const Vector3f& origin, const Vector3f& direction, uint32_t, RaycastServiceHit& hit,
                   float maxDistance) override {
        // Rays that run away from the wall or along it miss; this also keeps the division below
        // from dividing by zero.
        if (direction.x <= 0.0f) return false;
        const float distance = (1.0f - origin.x) / direction.x;
        // A negative distance means that the ray starts behind the wall.
        if (distance < 0.0f || distance > maxDistance) return false;
        const Vector3f point = origin + direction * distance;
        hit.point[0] = point.x, hit.point[1] = point.y, hit.point[2] = point.z;
        hit.normal[0] = -1.0f, hit.normal[1] = 0.0f, hit.normal[2] = 0.0f;
        hit.colliderInstanceID = hit.bodyInstanceID = colliderID;
        return true;
    }
};

class LegacyEmitterTest : public ParticleWorldTest {
  protected:
    // Adds a delayed call manager to the test world, because the autodestruct test sees the game
    // object go only after running the delayed calls.
    void SetUp() override {
        ParticleWorldTest::SetUp();
        m_Calls = CreateObject<DelayedCallManager>();
        SetGlobalManagerAt(kDelayedCallManager, m_Calls);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: pending calls are dropped first, then the global slot is
        // emptied before the manager is destroyed, so the slot does not point at a dead object
        // while the base class tears down the rest.
        m_Calls->ClearAll();
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        DestroySingleObject(m_Calls);
        ParticleWorldTest::TearDown();
    }
    DelayedCallManager* m_Calls = nullptr;

    // Makes a game object with one emitter and puts the emitter into the list that
    // UpdateAllEmitters works on. classID must name TestParticleEmitter or a class derived from it
    // because of the static_cast. Each test takes its surviving emitters off the list again before
    // it ends.
    TestParticleEmitter* MakeEmitter(int classID = TestParticleEmitter::kClassID) {
        GameObject* go = CreateGameObjectWithTransform("Emitter");
        m_Objects.push_back(go->GetInstanceID());
        std::string error;
        auto* emitter =
            static_cast<TestParticleEmitter*>(AddComponentByClassID(*go, classID, nullptr, nullptr, &error));
        EXPECT_NE(emitter, nullptr) << error;
        emitter->AddToEmitterList();
        return emitter;
    }
    // Adds a second component to the emitter's game object; T must have a kClassID, and the class
    // must be registered.
    template <class T>
    T* Add(TestParticleEmitter* emitter) {
        std::string error;
        T* component =
            static_cast<T*>(AddComponentByClassID(*emitter->GetGameObjectPtr(), T::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }
};

// Gives the same mesh to two filters, one beside a mesh emitter and one beside a plain test
// emitter, so that the class ID is the only thing that can explain the different results.
TEST_F(LegacyEmitterTest, TheMeshFilterHandsItsMeshToAMeshEmitterBesideIt) {
    Morva::Mesh* mesh = CreateMeshFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    m_Objects.push_back(mesh->GetInstanceID());
    TestParticleEmitter* meshEmitter = MakeEmitter(TestMeshParticleEmitter::kClassID);
    TestParticleEmitter* plain = MakeEmitter();
    Morva::MeshFilter* beside = Add<Morva::MeshFilter>(meshEmitter);
    Morva::MeshFilter* besidePlain = Add<Morva::MeshFilter>(plain);
    beside->SetMesh(mesh);
    besidePlain->SetMesh(mesh);
    EXPECT_EQ(meshEmitter->GetEmitterMesh(), PPtr<Morva::Mesh>(mesh));
    EXPECT_EQ(plain->GetEmitterMesh().GetInstanceID(), 0);  // only a mesh emitter takes it
    // A copy made for the filter is handed over too, and clearing the filter clears the emitter.
    Morva::Mesh* copy = beside->GetInstantiatedMesh();
    m_Objects.push_back(copy->GetInstanceID());
    EXPECT_EQ(meshEmitter->GetEmitterMesh(), PPtr<Morva::Mesh>(copy));
    beside->SetMesh(nullptr);
    EXPECT_EQ(meshEmitter->GetEmitterMesh().GetInstanceID(), 0);
    meshEmitter->RemoveFromEmitterList();
    plain->RemoveFromEmitterList();
}

// Covers both ways to emit. For a one-shot emitter the emission value is the size of a burst, here
// 30 at once; for a timed one it is a rate per second.
TEST_F(LegacyEmitterTest, FrameDriverTimedAndOneShotEmission) {
    TestParticleEmitter* e = MakeEmitter();
    // Equal minimum and maximum take the randomness out of the emission, so the counts below can
    // be exact.
    e->m_MinEmission = e->m_MaxEmission = 30.0f;
    e->m_MaxEnergy = 1.0f;
    e->m_OneShot = true;
    AdvanceClock(5e-5f);
    ParticleEmitter::UpdateAllEmitters();
    EXPECT_EQ(e->GetParticles().size(), 0u);  // frames below 1e-4 s update nothing
    AdvanceClock(0.1f);
    ParticleEmitter::UpdateAllEmitters();
    EXPECT_EQ(e->GetParticles().size(), 30u);
    AdvanceClock(0.1f);
    // The burst is about 0.1 s old with an energy of 1 s, so its particles are still alive and
    // hold back the next burst.
    ParticleEmitter::UpdateAllEmitters();
    EXPECT_EQ(e->GetParticles().size(), 30u);  // none while any is alive
    EXPECT_EQ(e->setups, 1);

    TestParticleEmitter* timed = MakeEmitter();
    timed->m_MinEmission = timed->m_MaxEmission = 10.0f;
    timed->m_MaxEnergy = 100.0f;
    // 40 steps of 0.025 s make 1 s, and at 10 a second that gives 10 particles; an energy of 100 s
    // keeps them all alive. The tolerance of 1 allows for a fraction still waiting to be emitted.
    // The one-shot emitter is still listed and updated too, which is why its counts are checked
    // before this loop.
    for (int i = 0; i < 40; ++i) {
        AdvanceClock(0.025f);
        ParticleEmitter::UpdateAllEmitters();
    }
    EXPECT_NEAR(double(timed->GetParticles().size()), 10.0, 1.0);
    timed->RemoveFromEmitterList();
    e->RemoveFromEmitterList();
    EXPECT_FALSE(e->IsInEmitterList());
}

// Asks for more particles than the limit in one call, then for five more when the emitter is full.
// The first request is cut down and not refused; the second must not even reach SetupParticles.
TEST_F(LegacyEmitterTest, EmissionIsCutAtTheParticleLimit) {
    TestParticleEmitter* e = MakeEmitter();
    e->Emit(20000, 0.0f);
    EXPECT_EQ(e->GetParticles().size(), size_t(ParticleEmitter::kMaxParticles));
    const int setups = e->setups;
    e->Emit(5, 0.0f);
    EXPECT_EQ(e->GetParticles().size(), size_t(ParticleEmitter::kMaxParticles));
    EXPECT_EQ(e->setups, setups);  // nothing to set up at the limit
    e->RemoveFromEmitterList();
}

// Steps three particles once by 0.5 s: one reaches half its energy, one dies and one is left as
// emitted.
TEST_F(LegacyEmitterTest, AnimatorColourForcesAndDeaths) {
    TestParticleEmitter* e = MakeEmitter();
    e->m_MaxEnergy = 2.0f;
    e->Emit(3, 0.0f);
    LegacyParticleAnimator animator;
    // The five colours have red 0, 50, 100, 150 and 200, so the red value alone tells which colour
    // was picked.
    for (int i = 0; i < 5; ++i) animator.colorAnimation[i] = ColorRGBA32(uint8_t(i * 50), 0, 0, 255);
    animator.force = Vector3f(0, -10, 0);
    auto& particles = e->GetParticles();
    particles[0].m_Energy = 1.5f;   // 1.0 after a 0.5 s step: half its start energy of 2
    particles[1].m_Energy = 0.25f;  // dies in the step
    e->AnimatorStep(animator, 0.5f);
    // The reference is to the emitter's vector itself, so it shows the removal. The particle at
    // index 0 must still be the one set to 1.5 for the checks that follow.
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_EQ(particles[0].m_Color.r, 100);  // colour 2 exactly
    EXPECT_FLOAT_EQ(particles[0].m_Velocity.y, -5.0f);
    // The force changes the velocity before the move: -10 * 0.5 = -5, then -5 * 0.5 = -2.5. Moving
    // first would leave the particle at 0.
    EXPECT_FLOAT_EQ(particles[0].m_Position.y, -2.5f);
    EXPECT_EQ(e->GetParticleInfo().minBounds.y, -2.5f);
    e->RemoveFromEmitterList();
}

// Runs each case for up to six frames of 0.05 s and looks the game object up by instance ID, since
// a pointer to it could not be used once it has been destroyed.
TEST_F(LegacyEmitterTest, AutodestructDestroysTheGameObjectOnceNothingIsLeftToEmit) {
    const struct {
        const char* name;
        int autodestruct;
        bool oneShot;
        float rate;
        bool stopAfterFirstFrame;
        bool destroyed;
    } cases[] = {
        {"off", 0, true, 3, false, false},
        {"a one-shot burst that died", 1, true, 3, false, true},
        {"still emitting, no particle yet", 1, false, 0, false, false},
        {"stopped emitting before any particle", 1, false, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestParticleEmitter* e = MakeEmitter();
        const int32_t id = e->GetGameObjectPtr()->GetInstanceID();
        LegacyParticleAnimator animator;
        animator.autodestruct = c.autodestruct;
        // The emitter keeps the address of a local of this loop pass, so a surviving emitter has
        // to leave the list before the pass ends.
        e->animator = &animator;
        e->m_OneShot = c.oneShot;
        e->m_MinEmission = e->m_MaxEmission = c.rate;
        e->m_MaxEnergy = 0.1f;  // particles live two frames of 0.05 s
        size_t most = 0;
        for (int frame = 0; frame < 6; ++frame) {
            AdvanceClock(0.05f);
            ParticleEmitter::UpdateAllEmitters();
            // Runs the delayed calls whatever their mode, as all mask bits are set; the
            // destruction has to happen here to be seen by the lookup below.
            m_Calls->Update(~0);
            if (frame == 0 && c.stopAfterFirstFrame) e->m_Emit = false;
            // From here on e would dangle if its game object is gone, so the loop ends before e is
            // read again.
            if (FindObjectFromInstanceID(id) == nullptr) break;
            most = std::max(most, e->GetParticles().size());
        }
        EXPECT_EQ(FindObjectFromInstanceID(id) == nullptr, c.destroyed);
        if (c.autodestruct == 1 && c.oneShot) {
            EXPECT_EQ(most, 3u);  // the burst, which never fired again once dying
        }
        if (FindObjectFromInstanceID(id) != nullptr) e->RemoveFromEmitterList();
    }
}

// Sends one particle into the wall twice, first with messages off and then on. The bounce must be
// the same both times; only the log differs.
TEST_F(LegacyEmitterTest, CollisionMessagesGoBothWaysWhenAsked) {
    WallRaycast wall;
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&wall);
    TestParticleEmitter* e = MakeEmitter();
    e->GetGameObjectPtr()->SetName("Sparks");
    AddCollisionListener(*e->GetGameObjectPtr());
    GameObject* wallObject = CreateGameObjectWithTransform("Wall");
    m_Objects.push_back(wallObject->GetInstanceID());
    // The hit names a component of the wall object and not the game object, yet the log shows that
    // the message goes between the two game objects.
    wall.colliderID = AddCollisionListener(*wallObject)->GetInstanceID();
    for (bool send : {false, true}) {
        SCOPED_TRACE(send);
        e->GetParticles().clear();
        e->Emit(1, 0.0f);
        // The particle is 0.1 from the wall and covers 10 * 0.02 = 0.2 in the step, so it must
        // hit.
        e->GetParticles()[0].m_Position = Vector3f(0.9f, 0, 0);
        e->GetParticles()[0].m_Velocity = Vector3f(10, 0, 0);
        LegacyWorldParticleCollider collider;
        collider.sendCollisionMessage = send;
        // The log is shared by all listeners and outlives a test, so it is emptied right before
        // the step that is checked.
        CollisionListenerLog().clear();
        e->ColliderStep(collider, 0.02f);
        EXPECT_EQ(CollisionListenerLog(),
                  send ? (std::vector<std::string>{"Sparks<-Wall", "Wall<-Sparks"}) : std::vector<std::string>{});
        EXPECT_FLOAT_EQ(e->GetParticles()[0].m_Velocity.x, -5.0f);
    }
    // The wall is a local of this test; the previous raycast has to be back in place before it
    // goes out of scope.
    SetIRaycast(previous);
    e->RemoveFromEmitterList();
}

TEST_F(LegacyEmitterTest, LocalSpaceParticlesCollideInTheWorldAndStayLocal) {
    WallRaycast wall;
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&wall);
    TestParticleEmitter* e = MakeEmitter();
    e->m_UseWorldSpace = false;
    // The emitter at x 0.5 turned a quarter about y: its local +z is the world's +x.
    Transform* transform = e->GetGameObjectPtr()->GetTransform();
    transform->SetPosition(Vector3f(0.5f, 0, 0));
    transform->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f));
    e->Emit(1, 0.0f);
    LegacyParticle& p = e->GetParticles()[0];
    p.m_Position = Vector3f(0, 0, 0.4f);  // world (0.9, 0, 0)
    p.m_Velocity = Vector3f(0, 0, 10);    // world (10, 0, 0): into the wall
    LegacyWorldParticleCollider collider;
    e->ColliderStep(collider, 0.02f);
    // Bounced in the world (half speed back, 0.51 sizes off the wall) and brought back into local space.
    EXPECT_NEAR(p.m_Velocity.z, -5.0f, 1e-4f);
    EXPECT_NEAR(p.m_Velocity.x, 0.0f, 1e-4f);
    // In the world the particle ends at x = 1 - 0.51 = 0.49. Seen from the emitter at 0.5 that is
    // -0.01 along local z.
    EXPECT_NEAR(p.m_Position.z, 1.0f - 0.51f - 0.5f, 1e-4f);
    EXPECT_NEAR(p.m_Position.x, 0.0f, 1e-4f);
    SetIRaycast(previous);
    e->RemoveFromEmitterList();
}

// Pairs a particle that hits the wall with one far away that does not, first for the bounce and
// then for the kill speed.
TEST_F(LegacyEmitterTest, ColliderBouncesOffTheWall) {
    WallRaycast wall;
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&wall);
    TestParticleEmitter* e = MakeEmitter();
    e->Emit(2, 0.0f);
    auto& particles = e->GetParticles();
    particles[0].m_Position = Vector3f(0.9f, 0, 0);
    particles[0].m_Velocity = Vector3f(10, 0, 0);
    particles[1].m_Position = Vector3f(-5, 0, 0);
    particles[1].m_Velocity = Vector3f(1, 0, 0);
    LegacyWorldParticleCollider collider;
    collider.bounceFactor = 0.5f;
    e->ColliderStep(collider, 0.02f);
    EXPECT_FLOAT_EQ(particles[0].m_Velocity.x, -5.0f);  // head on: half the speed, reversed
    EXPECT_NEAR(particles[0].m_Position.x, 1.0f - 0.51f, 1e-5f);
    EXPECT_FLOAT_EQ(particles[1].m_Velocity.x, 1.0f);  // no hit
    // The bounced particle leaves at speed 5, below 100, and is removed. The other one is slower
    // still at speed 1 but survives, because the limit is applied only after a hit; it then moves
    // up to index 0.
    collider.minKillVelocity = 100.0f;
    particles[0].m_Velocity = Vector3f(10, 0, 0);
    particles[0].m_Position = Vector3f(0.9f, 0, 0);
    e->ColliderStep(collider, 0.02f);
    EXPECT_EQ(particles.size(), 1u);  // too slow after the hit
    EXPECT_FLOAT_EQ(particles[0].m_Velocity.x, 1.0f);
    SetIRaycast(previous);
    e->RemoveFromEmitterList();
}

}  // namespace
}  // namespace particletest
