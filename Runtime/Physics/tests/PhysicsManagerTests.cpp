// The physics manager: settings bytes, the layer matrix, the level-unload reset, the fixed step's
// write-back order, interpolation and extrapolation, and the module interface.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/physics/PhysicsKit.h"

using physicstest::PhysicsWorld;

namespace {

// Values are packed back to back in host byte order with no padding of their own, so a composer
// has to add alignment bytes itself.
struct SettingsBytes {
    std::vector<uint8_t> bytes;
    template <class T>
    void Put(T value) {
        // The deduced type decides how many bytes are appended. A caller passing a plain literal
        // therefore picks the stored width by its type, which is why the zero references below are
        // cast to int32_t.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
};

// The manager's stored form: gravity, material reference, five kit values, iterations, the flag, the
// alignment, then the counted matrix (count words may be fewer than stored).
std::vector<uint8_t> ComposeSettings(int32_t iterations, int32_t matrixCount, const std::vector<uint32_t>& words,
                                     float bounce = 2.5f) {
    // The matrix count is written as given and never compared with the number of words, which lets
    // a test announce more entries than follow. With 32 words the result is 52 bytes of header and
    // count plus 128 bytes of matrix, 180 in total.
    SettingsBytes s;
    s.Put(0.0f);
    s.Put(-20.0f);
    s.Put(0.0f);
    s.Put(int32_t(0));
    s.Put(int32_t(0));
    // These five follow a fixed order: bounce threshold, linear and angular sleep velocity,
    // maximum angular velocity, skin width. They are the plain stored values; the kit holds the
    // first one negated and the two sleep velocities squared.
    s.Put(bounce);
    s.Put(0.25f);
    s.Put(0.5f);
    s.Put(9.0f);
    s.Put(0.03125f);
    s.Put(iterations);
    s.bytes.push_back(0);  // raycasts hit triggers: false
    // The flag is one byte at offset 44, so three zero bytes bring the count to offset 48, a
    // multiple of four.
    s.bytes.resize(s.bytes.size() + 3, 0);
    s.Put(matrixCount);
    for (uint32_t word : words) s.Put(word);
    return s.bytes;
}

}  // namespace

// Each value differs from its neighbours, so two swapped fields would show. The numbers are exact
// binary fractions, which lets both the float checks and the byte comparison demand equality even
// though some values are squared on the way in and restored on the way out.
TEST_F(PhysicsWorld, SettingsReadFromTheirBytesAndWriteBackTheSame) {
    std::vector<uint32_t> matrix(32, 0xffffffffu);
    matrix[3] = 0xfffffff7u;  // layer 3 does not collide with itself
    std::vector<uint8_t> bytes = ComposeSettings(12, 32, matrix);
    ASSERT_TRUE(ReadObjectFromVector(*m_Manager, bytes, 0));
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    EXPECT_EQ(m_Manager->GetGravity().y, -20.0f);
    EXPECT_FALSE(m_Manager->GetRaycastsHitTriggers());
    EXPECT_EQ(m_Manager->GetSolverIterationCount(), 12);
    EXPECT_EQ(sdk->getParameter(NX_BOUNCE_THRESHOLD), -2.5f) << "the kit holds the negated threshold";
    // The stored 0.25 arrives squared, 0.25 * 0.25 = 0.0625, and the angular 0.5 becomes 0.25 on
    // the next line.
    EXPECT_EQ(sdk->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.0625f);
    EXPECT_EQ(sdk->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 0.25f);
    EXPECT_EQ(sdk->getParameter(NX_MAX_ANGULAR_VELOCITY), 9.0f);
    EXPECT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.03125f);
    std::vector<uint8_t> written;
    ASSERT_TRUE(WriteObjectToVector(*m_Manager, written, 0));
    // Comparing whole vectors also covers the padding bytes, the matrix count and the total
    // length, not just the field values.
    EXPECT_EQ(written, bytes);
    // Reading fills the manager's matrix, but the scene's group flags change only with this awake,
    // so the flag checks have to come after it.
    m_Manager->AwakeAfterLoad(0);
    EXPECT_FALSE(Scene().getGroupCollisionFlag(3, 3));
    EXPECT_TRUE(Scene().getGroupCollisionFlag(3, 4));
    const std::set<const char*, NameConversionLess>* old =
        FindAllowedNameConversions("PhysicsManager", "m_BounceThreshold");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->count("m_BounceTreshold"), 1u) << "the old field name reads as the new one";
}

// The accepted range is 1 to 100 with both ends included. Stored values outside it move to the
// nearer end, so 300 reads as 100 and -5 as 1, while 7 passes unchanged.
TEST_F(PhysicsWorld, SolverIterationsAreClampedWhenRead) {
    struct Case {
        int32_t stored;
        int expected;
    } cases[] = {{0, 1}, {300, 100}, {-5, 1}, {100, 100}, {7, 7}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ComposeSettings(c.stored, 32, std::vector<uint32_t>(32, 0xffffffffu));
        ASSERT_TRUE(ReadObjectFromVector(*m_Manager, bytes, 0));
        EXPECT_EQ(m_Manager->GetSolverIterationCount(), c.expected) << c.stored;
    }
}

// For a pair of layers the entry of the lower layer decides, at the bit of the higher one. The
// kit's flag is symmetric, so that one bit answers for both orders of the pair.
TEST_F(PhysicsWorld, LayerMatrixReadsOnlyTheUpperTriangleAndShortMatricesCollide) {
    std::vector<uint32_t> matrix(32, 0xffffffffu);
    matrix[2] = 0xffffffffu;  // entry 2 has bit 9 set
    matrix[9] = ~(1u << 2);   // entry 9 has bit 2 clear: ignored
    matrix[4] = ~(1u << 7);   // entry 4 clears 7: 4 and 7 never meet
    // The setter applies the matrix to the scene at once; no awake is needed here, unlike after a
    // read.
    m_Manager->SetLayerCollisionMatrix(matrix);
    EXPECT_TRUE(Scene().getGroupCollisionFlag(2, 9));
    EXPECT_TRUE(Scene().getGroupCollisionFlag(9, 2));
    // Asked as (7, 4), the answer still comes from entry 4, bit 7.
    EXPECT_FALSE(Scene().getGroupCollisionFlag(7, 4));

    // A stored matrix of two entries: the missing 30 layers collide with everything.
    std::vector<uint8_t> bytes = ComposeSettings(6, 2, {0u, 0u});
    ASSERT_TRUE(ReadObjectFromVector(*m_Manager, bytes, 0));
    // The stored matrix keeps its two entries. The missing ones are treated as colliding when the
    // matrix is applied and are not added to the stored data.
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix().size(), 2u);
    m_Manager->AwakeAfterLoad(0);
    // Entry 0 is zero, so layer 0 meets no layer at all, and entry 1 does the same for layer 1 and
    // the layers above it.
    EXPECT_FALSE(Scene().getGroupCollisionFlag(0, 5));
    EXPECT_FALSE(Scene().getGroupCollisionFlag(1, 31));
    // This pair was switched off by the first matrix of the test, so a true flag also shows that
    // awaking rewrites flags for layers the short matrix does not mention.
    EXPECT_TRUE(Scene().getGroupCollisionFlag(4, 7));
    EXPECT_TRUE(Scene().getGroupCollisionFlag(31, 31));

    // A count larger than the bytes left is refused; nothing beyond the buffer is read.
    std::vector<uint8_t> hostile = ComposeSettings(6, 1000000, {0u, 0u});
    // The result of the read is left unchecked; what counts is the matrix, which ends up empty
    // instead of holding the two words that were present.
    ReadObjectFromVector(*m_Manager, hostile, 0);
    EXPECT_TRUE(m_Manager->GetLayerCollisionMatrix().empty());
    m_Manager->AwakeAfterLoad(0);
    // An empty matrix makes the layers collide. The same pair was off a moment ago, so the flag
    // really has been rewritten.
    EXPECT_TRUE(Scene().getGroupCollisionFlag(0, 5));
}

// Reset treats the settings differently: existing matrix entries survive and missing ones are
// filled with all bits set, while the iteration count and the skin width return to their defaults.
TEST_F(PhysicsWorld, ResetGrowsTheMatrixAndKeepsItsBits) {
    // A single entry with bits 0 and 2 set, so after the reset it can be told from the 31 filled
    // ones.
    m_Manager->SetLayerCollisionMatrix({0x5u});
    m_Manager->SetSolverIterationCount(40);
    m_Manager->Reset();
    ASSERT_EQ(m_Manager->GetLayerCollisionMatrix().size(), 32u);
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[0], 0x5u);
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrix()[31], 0xffffffffu);
    EXPECT_EQ(m_Manager->GetSolverIterationCount(), 6);
    EXPECT_EQ(GetPhysicsSDK()->getParameter(NX_SKIN_WIDTH), 0.01f);
}

// Kit materials belong to a scene, so a rebuild has to create them again in the new one. The
// material object outlives the old scene and must end up pointing at a kit material of the new
// scene.
TEST_F(PhysicsWorld, LevelUnloadResetRebuildsOnlyAnEmptyScene) {
    Morva::PhysicMaterial* material = CreateObject<Morva::PhysicMaterial>();
    material->bounciness = 0.75f;
    material->AwakeAfterLoad(0);
    int index = material->GetMaterialIndex();
    // An index above 2 keeps this material apart from the built-in one at index 2, whose friction
    // flag is checked at the end.
    ASSERT_GT(index, 2);
    Morva::GameObject* wall = MakeObject("wall");
    Add<Morva::BoxCollider>(wall);
    NxScene* before = GetPhysicsScene();
    PhysicsManager::RecreateSceneIfEmpty();
    EXPECT_EQ(GetPhysicsScene(), before) << "a scene with an actor is kept";
    // The wall's actor has to leave the scene first, or the next call would keep the scene as the
    // one above did.
    DestroyObjectImmediate(wall, true);
    m_Objects.clear();
    PhysicsManager::RecreateSceneIfEmpty();
    NxScene* after = GetPhysicsScene();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getNbActors(), 0u);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(&material->GetKitMaterial()->getScene(), after);
    EXPECT_EQ(material->GetKitMaterial()->getRestitution(), 0.75f) << "the saved description comes back";
    // The material at index 2 must come back with its friction still disabled, so the rebuild
    // restores more than the materials owned by objects.
    EXPECT_EQ(after->getMaterialFromIndex(2)->getFlags() & NX_MF_DISABLE_FRICTION, uint32_t(NX_MF_DISABLE_FRICTION));
    // The material was not made through MakeObject, so TearDown does not know it and it has to be
    // destroyed here.
    DestroySingleObject(material);
}

// Writing a parent's pose drags its children along. The child's own write must come later to put
// it back at the pose the kit computed; in the opposite order the parent's move would shift the
// child a second time.
TEST_F(PhysicsWorld, WriteBackGoesParentsFirstAndDeepHierarchiesShareTheLastList) {
    Morva::GameObject* parent = MakeObject("parent", Vector3f(0, 10, 0));
    Morva::Rigidbody* parentBody = Add<Morva::Rigidbody>(parent);
    Morva::GameObject* child = MakeObject("child", Vector3f(0, 12, 0), parent);
    Morva::Rigidbody* childBody = Add<Morva::Rigidbody>(child);
    EXPECT_EQ(parentBody->GetDepthLink().depth, 0);
    EXPECT_EQ(childBody->GetDepthLink().depth, 1);
    Step(10);
    // Both fall freely; the child keeps the world pose the kit computed although its parent moved.
    EXPECT_NEAR(child->GetTransform()->GetPosition().y, childBody->GetPosition().y, 1e-4f);
    EXPECT_NEAR(parent->GetTransform()->GetPosition().y, parentBody->GetPosition().y, 1e-4f);
    EXPECT_LT(parentBody->GetPosition().y, 10.0f);

    Morva::GameObject* node = MakeObject("root");
    // Seventy links under the root carry no bodies of their own, so the depth counts transform
    // parents and not just parents with a rigidbody.
    for (int i = 0; i < 70; ++i) node = MakeObject("link", Vector3f(0, 0, 0), node);
    Morva::Rigidbody* deep = Add<Morva::Rigidbody>(node);
    // Adding the body may already have logged the message. Clearing here leaves the explicit awake
    // as the sole source of the counted line.
    physicstest::CapturedLogs().clear();
    deep->AwakeAfterLoad(0);
    EXPECT_EQ(CountLogs("Too deep hierarchy to perform rigidbody ordering"), 1) << "once per awake";
    // Depths beyond the lists are cut to the last index, so very deep bodies share one list and
    // are no longer ordered among themselves.
    EXPECT_EQ(deep->GetDepthLink().depth, PhysicsManager::kDepthListCount - 1);
}

TEST_F(PhysicsWorld, InterpolationAndExtrapolationUnderTheSteppedClock) {
    // Without gravity both bodies move at a steady 1 unit per second, 0.02 per fixed step, which
    // makes the expected poses simple sums.
    m_Manager->SetGravity(Vector3f(0, 0, 0));
    Morva::GameObject* a = MakeObject("interpolated");
    Morva::Rigidbody* interpolated = Add<Morva::Rigidbody>(a);
    interpolated->SetInterpolation(1);
    Morva::GameObject* b = MakeObject("extrapolated", Vector3f(5, 0, 0));
    Morva::Rigidbody* extrapolated = Add<Morva::Rigidbody>(b);
    extrapolated->SetInterpolation(2);
    interpolated->SetVelocity(Vector3f(1, 0, 0));
    extrapolated->SetVelocity(Vector3f(1, 0, 0));
    // Two steps give interpolation two simulated poses to blend, at about x = 0.02 and x = 0.04.
    Step(2);
    float stepped = interpolated->GetPosition().x;
    // Half a fixed step later, without a fixed step: interpolation sits halfway between the last two
    // simulated poses, extrapolation runs ahead of the simulated one.
    AdvanceFrame(0.01);
    m_Manager->InterpolateRigidbodies();
    // Halfway between 0.02 and 0.04 is 0.03, which is the latest pose minus 0.01. The extrapolated
    // body is at about 5.04 and shows 5.05.
    EXPECT_NEAR(a->GetTransform()->GetPosition().x, stepped - 0.01f, 1e-3f);
    EXPECT_NEAR(b->GetTransform()->GetPosition().x, extrapolated->GetPosition().x + 0.01f, 1e-3f);
    // Extrapolation with no angular velocity keeps the orientation exactly.
    Quaternionf q = b->GetTransform()->GetRotation();
    EXPECT_EQ(q.w, 1.0f);

    // A script placing the body suspends its interpolation until the next fixed step.
    a->GetTransform()->SetPosition(Vector3f(0, 3, 0));
    ASSERT_NE(interpolated->GetInterpolationNode(), nullptr);
    EXPECT_EQ(interpolated->GetInterpolationNode()->suspended, 1);
    // Together with the earlier 0.01 this makes 0.015 seconds, still short of a 0.02 step, so no
    // fixed step lifts the suspension early.
    AdvanceFrame(0.005);
    m_Manager->InterpolateRigidbodies();
    // Without the suspension this call would overwrite the placed height with one blended from the
    // simulated poses.
    EXPECT_EQ(a->GetTransform()->GetPosition().y, 3.0f);
    Step(1);
    EXPECT_EQ(interpolated->GetInterpolationNode()->suspended, 0);
}

TEST_F(PhysicsWorld, SleepingBodiesAreNotWrittenBack) {
    Morva::GameObject* body = MakeObject("sleeper", Vector3f(0, 5, 0));
    Morva::Rigidbody* rigidbody = Add<Morva::Rigidbody>(body);
    // The body has to be put to sleep before stepping; awake, it would fall under the default
    // gravity and the exact height check would fail.
    rigidbody->GetActor()->putToSleep();
    Step(5);
    EXPECT_EQ(body->GetTransform()->GetPosition().y, 5.0f);
    EXPECT_TRUE(rigidbody->IsSleeping());
}

TEST_F(PhysicsWorld, ModuleInterfaceAnswersGravityAndHandsClothVerticesOnlyToSkinnedCloth) {
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    m_Manager->SetGravity(Vector3f(0, -3, 0));
    EXPECT_EQ(physics->GetGravity().y, -3.0f);
    physics->DeleteNxStream(nullptr);
    EXPECT_EQ(CountLogs("Physics module"), 0) << "a null stream is ignored";
    EXPECT_EQ(physics->CreateNxMeshFromNxStream(true, nullptr), nullptr);
    EXPECT_EQ(physics->CreateHeightField(nullptr), nullptr);
    // Null input to the two create calls yields null and, as with the delete above, no message
    // from the module.
    EXPECT_EQ(CountLogs("Physics module"), 0);
    Morva::GameObject* body = MakeObject("body");
    Morva::Rigidbody* rigidbody = Add<Morva::Rigidbody>(body);
    // Skinned vertices go to a skinned cloth only; nothing else is touched or read.
    const float vertex[3] = {1, 2, 3};
    physics->SetSkinnedClothVertices(nullptr, vertex, nullptr, nullptr, 12);
    // Neither null nor a rigidbody is a skinned cloth, so both calls return without a log line,
    // although the remaining pointers are null and the last argument is nonzero.
    physics->SetSkinnedClothVertices(rigidbody, vertex, nullptr, nullptr, 12);
    EXPECT_TRUE(physicstest::CapturedLogs().empty());
    rigidbody->SetVelocity(Vector3f(1, 2, 3));
    EXPECT_NEAR(physics->GetRigidbodyVelocity(rigidbody).y, 2.0f, 1e-5f);
    // The record holds position, rotation with w last, velocity and angular velocity. {0, 0, 0, 1}
    // is therefore the identity rotation.
    RigidbodyStateRecord state{{4, 5, 6}, {0, 0, 0, 1}, {1, 0, 0}, {0, 0, 0}};
    physics->SetRigidbodyState(rigidbody, &state);
    // Starting from zeros ensures that the 5 and the 1 checked below were written by the read
    // call.
    RigidbodyStateRecord read{};
    physics->GetRigidbodyState(rigidbody, &read);
    EXPECT_EQ(read.position[1], 5.0f);
    EXPECT_EQ(read.velocity[0], 1.0f);
    EXPECT_EQ(GetPlayerLoopCallbacks().PhysicsFixedUpdate != nullptr, true);
}

TEST_F(PhysicsWorld, ClothScenesAreMadeOnDemandAndReleasedWhenEmpty) {
    unsigned processors = std::thread::hardware_concurrency();
    // Four scenes per processor, at most 32: two processors give 8, eight or more give 32.
    // hardware_concurrency may return 0 when the count is unknown, and that falls into the single
    // scene case along with 1.
    int expected = processors >= 2 ? int(std::min(processors * 4u, 32u)) : 1;
    EXPECT_EQ(GetClothScenePoolSize(), expected);
    // The count is taken before the first request, so the checks depend on the difference and not
    // on how many scenes already exist.
    uint32_t scenes = GetPhysicsSDK()->getNbScenes();
    NxScene* cloth = ChooseClothScene();
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(ChooseClothScene(), cloth) << "a scene without cloth is handed out again";
    // Two requests added one scene: the pool size is a number of slots, and a slot gets its scene
    // when it is needed.
    EXPECT_EQ(GetPhysicsSDK()->getNbScenes(), scenes + 1);
    m_Manager->BeginClothSimulation();
    m_Manager->EndClothSimulation();
    EXPECT_EQ(GetPhysicsSDK()->getNbScenes(), scenes) << "the first cloth step releases an empty scene";
    // The smoothed time moves on even though the step had no cloth to simulate.
    EXPECT_GT(m_Manager->GetSmoothedClothTime(), 0.0f);
}

TEST_F(PhysicsWorld, ColliderTransformMessagesCanBeSwitchedOff) {
    Morva::GameObject* go = MakeObject("static box");
    Morva::BoxCollider* box = Add<Morva::BoxCollider>(go);
    m_Manager->SetColliderTransformMessagesEnabled(false);
    go->GetTransform()->SetPosition(Vector3f(7, 0, 0));
    // The transform is at 7 while the shape stays where it was created, so the two can disagree as
    // long as messages are off.
    EXPECT_EQ(box->GetShape()->getGlobalPose().t.x, 0.0f) << "no message while switched off";
    m_Manager->SetColliderTransformMessagesEnabled(true);
    go->GetTransform()->SetPosition(Vector3f(8, 0, 0));
    // The shape takes the transform's full pose, not the distance moved, so it lands on 8 although
    // the move to 7 never reached it.
    EXPECT_EQ(box->GetShape()->getGlobalPose().t.x, 8.0f);
}

TEST_F(PhysicsWorld, ManagerIsAwakenedAgainAfterALevelLoad) {
    ASSERT_NE(GetLevelLoadingHooks().reawakePhysics, nullptr);
    // This puts the pair (6, 6) into a known colliding state, so the later change can only come
    // from the hook.
    m_Manager->SetLayerCollisionMatrix(std::vector<uint32_t>(32, 0xffffffffu));
    std::vector<uint32_t> matrix(32, 0xffffffffu);
    matrix[6] = ~(1u << 6);
    // Stored without applying, as a level's data would leave it; the hook applies it.
    ReadObjectFromVector(*m_Manager, ComposeSettings(6, 32, matrix), 0);
    // Still true after the read, which confirms that reading alone does not touch the scene.
    EXPECT_TRUE(Scene().getGroupCollisionFlag(6, 6));
    GetLevelLoadingHooks().reawakePhysics();
    EXPECT_FALSE(Scene().getGroupCollisionFlag(6, 6));
    NxVec3 gravity;
    // Gravity is read from the scene and not from the manager, because the manager already held
    // the new value before the hook ran.
    GetPhysicsScene()->getGravity(gravity);
    EXPECT_EQ(gravity.y, -20.0f);
}
