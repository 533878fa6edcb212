// The interactive cloth: a sheet held by a collider settles under gravity, collides with spheres,
// capsules and boxes, follows the external and random acceleration, clamps its parameters, pauses and
// resumes, re-creates itself for tearing and density, keeps or drops the render remap for seams,
// merges torn vertices for drawing, and refuses meshes it cannot simulate.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/physics/PhysicsKit.h"

namespace physicstest {
namespace {

class ClothTest : public PhysicsWorld {
  protected:
    void TearDown() override {
        PhysicsWorld::TearDown();
        for (int32_t id : m_Meshes)
            if (Morva::Object* mesh = FindObjectFromInstanceID(id)) DestroyObjectImmediate(mesh, true);
        m_Meshes.clear();
    }
    Morva::Mesh* NewMesh() {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        m_Meshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    // An n x n grid of the given size in the x-z plane, centred on the origin, normals up, UVs over
    // the sheet. With seams, the middle column is doubled with a UV jump (same positions).
    Morva::Mesh* GridMesh(int n, float size, bool normals = true, bool seam = false, bool uv = true) {
        std::vector<Vector3f> positions, up;
        std::vector<Vector2f> uvs;
        std::vector<uint32_t> triangles;
        const int columns = seam ? n + 1 : n;
        const int half = n / 2;
        auto columnX = [&](int c) { return seam && c > half ? c - 1 : c; };
        for (int row = 0; row < n; ++row) {
            for (int c = 0; c < columns; ++c) {
                const int x = columnX(c);
                positions.emplace_back(size * (float(x) / float(n - 1) - 0.5f), 0.0f,
                                       size * (float(row) / float(n - 1) - 0.5f));
                up.emplace_back(0.0f, 1.0f, 0.0f);
                uvs.emplace_back(float(c) / float(columns - 1), float(row) / float(n - 1));
            }
        }
        for (int row = 0; row + 1 < n; ++row) {
            for (int c = 0; c + 1 < columns; ++c) {
                if (seam && c == half) continue;  // the seam's two columns lie on one line
                const uint32_t a = uint32_t(row * columns + c), b = a + 1, d = a + uint32_t(columns), e = d + 1;
                triangles.insert(triangles.end(), {a, d, b, b, d, e});
            }
        }
        Morva::Mesh* mesh = NewMesh();
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        if (normals) mesh->SetNormals(up.data(), uint32_t(up.size()));
        if (uv) mesh->SetUV(0, uvs.data(), uint32_t(uvs.size()));
        mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
        return mesh;
    }
    Morva::InteractiveCloth* MakeCloth(Morva::Mesh* mesh, const Vector3f& position = Vector3f(0, 0, 0)) {
        Morva::GameObject* go = MakeObject("cloth", position);
        Morva::InteractiveCloth* cloth = Add<Morva::InteractiveCloth>(go);
        cloth->SetMesh(PPtr<Morva::Mesh>(mesh));
        return cloth;
    }
    // One fixed step as the player runs it: the behaviour's fixed update, then the physics step.
    void ClothStep(Morva::Cloth* cloth, int count) {
        for (int i = 0; i < count; ++i) {
            cloth->FixedUpdate();
            Step(1);
        }
    }
    std::vector<Vector3f> Particles(Morva::Cloth* cloth) {
        NxCloth* kit = cloth->GetKitCloth();
        std::vector<Vector3f> out(kit->getNumberOfParticles());
        kit->getPositions(out.data());
        return out;
    }
    std::vector<int32_t> m_Meshes;
};

TEST_F(ClothTest, SheetHeldByABoxColliderHangsUnderGravityAndSettles) {
    Morva::Mesh* mesh = GridMesh(9, 2.0f);
    // A thin static box around the sheet's edge at z = -1 holds that row.
    Morva::GameObject* bar = MakeObject("bar", Vector3f(0, 0, -1));
    Morva::BoxCollider* box = Add<Morva::BoxCollider>(bar);
    box->SetSize(Vector3f(3, 0.1f, 0.1f));
    Morva::InteractiveCloth* cloth = MakeCloth(mesh);
    cloth->SetDamping(0.5f);
    cloth->GetAttachedColliders().push_back(ClothAttachment{PPtr<Morva::Collider>(box), false, false});
    cloth->Create();
    NxCloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getNbAttachedParticles(), 9u) << "the edge row lies inside the bar";
    const std::vector<Vector3f> start = Particles(cloth);

    ClothStep(cloth, 500);
    const std::vector<Vector3f> end = Particles(cloth);
    float lowest = 0;
    for (size_t i = 0; i < end.size(); ++i) {
        if (start[i].z < -0.99f) {
            EXPECT_EQ(end[i].x, start[i].x);
            EXPECT_EQ(end[i].y, start[i].y);
            EXPECT_EQ(end[i].z, start[i].z);
        }
        lowest = std::min(lowest, end[i].y);
    }
    // The far edge hangs about a sheet's length below the bar, straight under it.
    EXPECT_NEAR(lowest, -2.0f, 0.25f);
    for (size_t i = 0; i < end.size(); ++i) {
        if (start[i].z > 0.99f) {
            EXPECT_NEAR(end[i].z, -1.0f, 0.2f);
        }
    }
    // Settled: a further second moves nothing by more than a millimetre, or the cloth sleeps.
    ClothStep(cloth, 50);
    const std::vector<Vector3f> later = Particles(cloth);
    for (size_t i = 0; i < end.size(); ++i) EXPECT_LT(Magnitude(later[i] - end[i]), 1e-3f);
    // The render arrays follow the simulation (same layout: no seams).
    cloth->ProcessMeshForRenderer();
    EXPECT_FALSE(cloth->HasRenderRemap());
    EXPECT_EQ(cloth->GetRenderVertexCount(), 81u);
    EXPECT_NEAR(cloth->GetRenderPositions()[80].y, later[80].y, 1e-6f);
}

TEST_F(ClothTest, FallingSheetStaysOutsideSpheresCapsulesAndBoxes) {
    struct Case {
        const char* shape;
    } cases[] = {{"sphere"}, {"capsule"}, {"box"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Morva::GameObject* obstacle = MakeObject(c.shape, Vector3f(0, 0, 0));
        Morva::Collider* collider = nullptr;
        if (std::string(c.shape) == "sphere") {
            auto* sphere = Add<Morva::SphereCollider>(obstacle);
            sphere->SetRadius(0.5f);
            collider = sphere;
        } else if (std::string(c.shape) == "capsule") {
            auto* capsule = Add<Morva::CapsuleCollider>(obstacle);
            capsule->SetRadius(0.3f);
            capsule->SetHeight(2.0f);
            capsule->SetDirection(0);  // lying along x
            collider = capsule;
        } else {
            auto* cube = Add<Morva::BoxCollider>(obstacle);
            cube->SetSize(Vector3f(0.8f, 0.8f, 0.8f));
            collider = cube;
        }
        Morva::InteractiveCloth* cloth = MakeCloth(GridMesh(11, 3.0f), Vector3f(0, 1, 0));
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        const float thickness = cloth->GetThickness();
        ClothStep(cloth, 150);
        NxShape* shape = collider->GetShape();
        int draped = 0;
        for (const Vector3f& p : Particles(cloth)) {
            // The distance from the shape's surface, measured in its own frame.
            float outside = 0;
            if (shape->getType() == NX_SHAPE_SPHERE) {
                outside = Magnitude(p) - 0.5f;
            } else if (shape->getType() == NX_SHAPE_CAPSULE) {
                const float x = std::max(-0.7f, std::min(0.7f, p.x));
                outside = Magnitude(p - Vector3f(x, 0, 0)) - 0.3f;
            } else {
                // Outside a face, an edge or a corner: the distance to the nearest point of the box.
                const Vector3f beyond(std::max(std::fabs(p.x) - 0.4f, 0.0f), std::max(std::fabs(p.y) - 0.4f, 0.0f),
                                      std::max(std::fabs(p.z) - 0.4f, 0.0f));
                outside = Magnitude(beyond);
                if (outside == 0) outside = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}) - 0.4f;
            }
            EXPECT_GT(outside, thickness * 0.9f) << p.x << " " << p.y << " " << p.z;
            if (p.y < -0.2f) ++draped;
        }
        EXPECT_GT(draped, 10) << "the sheet's sides fell past the obstacle";
        DestroyObjectImmediate(cloth->GetGameObjectPtr(), true);
        DestroyObjectImmediate(obstacle, true);
    }
}

TEST_F(ClothTest, ExternalAndRandomAccelerationReachTheKitEveryStep) {
    Morva::InteractiveCloth* cloth = MakeCloth(GridMesh(3, 1.0f));
    NxCloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    cloth->SetUseGravity(false);
    EXPECT_EQ(kit->getFlags() & NX_CLF_GRAVITY, 0u);

    // Without a random part the acceleration is the external one, yet the generator still moves.
    cloth->SetExternalAcceleration(Vector3f(2, 0, 0));
    GetGlobalCallbacks()[kAfterLevelLoaded].Invoke();
    cloth->FixedUpdate();
    EXPECT_EQ(kit->getExternalAcceleration().x, 2.0f);
    EXPECT_EQ(kit->getExternalAcceleration().y, 0.0f);
    ClothRandom expected;
    expected.Seed(1);
    for (int i = 0; i < 3; ++i) expected.Next();
    EXPECT_EQ(GetClothRandom().w, expected.w);

    // The first draws after seed 1, and the same again after a level load.
    cloth->SetRandomAcceleration(Vector3f(1, 10, 100));
    GetGlobalCallbacks()[kAfterLevelLoaded].Invoke();
    ClothRandom reference;
    reference.Seed(1);
    EXPECT_EQ(reference.x, 1u) << "seed 1's state words";
    EXPECT_EQ(reference.y, 0x6C078966u);
    EXPECT_EQ(reference.z, 0x714ACB3Fu);
    EXPECT_EQ(reference.w, 0xDBFFE6DCu);
    const float amplitudes[3] = {1, 10, 100};
    float first[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float t = float(reference.Next() & 0x7FFFFFu) * 1.1920930e-07f;
        first[axis] = amplitudes[axis] * (1 - 2 * t);
    }
    for (int round = 0; round < 2; ++round) {
        GetGlobalCallbacks()[kAfterLevelLoaded].Invoke();
        cloth->FixedUpdate();
        const NxVec3 a = kit->getExternalAcceleration();
        EXPECT_EQ(a.x, 2.0f + first[0]);
        EXPECT_EQ(a.y, first[1]);
        EXPECT_EQ(a.z, first[2]);
        EXPECT_LE(std::fabs(a.z), 100.0f);
    }

    // A constant push moves the whole sheet along it.
    cloth->SetRandomAcceleration(Vector3f(0, 0, 0));
    const std::vector<Vector3f> before = Particles(cloth);
    const uint64_t firstStep = Scene().getStepCount();
    ClothStep(cloth, 50);
    const float n = float(Scene().getStepCount() - firstStep);
    EXPECT_GE(n, 50.0f);
    const std::vector<Vector3f> after = Particles(cloth);
    for (size_t i = 0; i < before.size(); ++i) {
        // Each step adds a dt^2 to the step's displacement: n (n + 1) / 2 of them after n steps.
        EXPECT_NEAR(after[i].x - before[i].x, 2.0f * 0.02f * 0.02f * n * (n + 1) / 2, 1e-3f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-5f);
    }
}

TEST_F(ClothTest, SettersClampWithTheirMessages) {
    Morva::InteractiveCloth* cloth = MakeCloth(GridMesh(3, 1.0f));
    struct Case {
        void (Morva::InteractiveCloth::*set)(float);
        float (Morva::InteractiveCloth::*get)() const;
        float value, stored;
        const char* message;  // null: accepted silently
    } cases[] = {
        {&Morva::Cloth::SetBendingStiffness, &Morva::Cloth::GetBendingStiffness, -0.5f, 0,
         "value must be greater than or equal to 0"},
        {&Morva::Cloth::SetBendingStiffness, &Morva::Cloth::GetBendingStiffness, 1.5f, 1,
         "value must be smaller than or equal to 1"},
        {&Morva::Cloth::SetStretchingStiffness, &Morva::Cloth::GetStretchingStiffness, 0, 0,
         "value must be greater than 0"},
        {&Morva::Cloth::SetStretchingStiffness, &Morva::Cloth::GetStretchingStiffness, 2, 1,
         "value must be smaller than or equal to 1"},
        {&Morva::Cloth::SetDamping, &Morva::Cloth::GetDamping, 0.25f, 0.25f, nullptr},
        {&Morva::Cloth::SetThickness, &Morva::Cloth::GetThickness, -1, 0, "value must be greater than 0"},
        {&Morva::Cloth::SetThickness, &Morva::Cloth::GetThickness, 50, 50, nullptr},
        {&Morva::InteractiveCloth::SetFriction, &Morva::InteractiveCloth::GetFriction, 3, 1,
         "value must be smaller than or equal to 1"},
        {&Morva::InteractiveCloth::SetAttachmentResponse, &Morva::InteractiveCloth::GetAttachmentResponse, -1, 0,
         "value must be greater than or equal to 0"},
        {&Morva::InteractiveCloth::SetPressure, &Morva::InteractiveCloth::GetPressure, -2, 0,
         "value must be greater than or equal to 0"},
        {&Morva::InteractiveCloth::SetPressure, &Morva::InteractiveCloth::GetPressure, 7, 7, nullptr},
        {&Morva::InteractiveCloth::SetCollisionResponse, &Morva::InteractiveCloth::GetCollisionResponse, -1, 0,
         "value must be greater than or equal to 0"},
        {&Morva::InteractiveCloth::SetAttachmentTearFactor, &Morva::InteractiveCloth::GetAttachmentTearFactor, -1, 0,
         "value must be greater than or equal to 0"},
        {&Morva::InteractiveCloth::SetDensity, &Morva::InteractiveCloth::GetDensity, 0, 0,
         "value must be greater than 0"},
    };
    for (const Case& c : cases) {
        CapturedLogs().clear();
        (cloth->*c.set)(c.value);
        EXPECT_EQ((cloth->*c.get)(), c.stored) << c.value;
        if (c.message != nullptr)
            EXPECT_EQ(CountLogs(c.message), 1) << c.message;
        else
            EXPECT_TRUE(CapturedLogs().empty());
    }
    // The kit refused density 0: the cloth is gone, its cooked mesh released with it.
    EXPECT_EQ(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(GetPhysicsSDK()->getNbClothMeshes(), 0u);
    cloth->SetDensity(2);
    EXPECT_EQ(cloth->GetKitCloth(), nullptr) << "a setter does not create a cloth";
    cloth->Create();
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetKitCloth()->getDensity(), 2.0f);
    EXPECT_EQ(cloth->GetKitCloth()->getThickness(), 50.0f);
    EXPECT_EQ(cloth->GetKitCloth()->getFlags() & NX_CLF_PRESSURE, uint32_t(NX_CLF_PRESSURE));
}

TEST_F(ClothTest, KitFlagsFollowTheFieldsAndTearingRecreatesTheCloth) {
    Morva::InteractiveCloth* cloth = MakeCloth(GridMesh(4, 1.0f));
    NxCloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getFlags(), uint32_t(NX_CLF_GRAVITY)) << "bending, damping, pressure and tearing off";
    EXPECT_EQ(kit->getThickness(), 0.2f);
    EXPECT_EQ(kit->getAttachmentTearFactor(), 1.5f);
    EXPECT_EQ(cloth->GetKitVertexCount(), 16u);
    struct FlagCase {
        void (Morva::InteractiveCloth::*set)(float);
        float on;
        uint32_t flag;
    } flags[] = {
        {&Morva::Cloth::SetBendingStiffness, 0.5f, NX_CLF_BENDING},
        {&Morva::Cloth::SetDamping, 0.3f, NX_CLF_DAMPING},
        {&Morva::InteractiveCloth::SetPressure, 2.0f, NX_CLF_PRESSURE},
        {&Morva::InteractiveCloth::SetCollisionResponse, 0.4f, NX_CLF_COLLISION_TWOWAY},
    };
    for (const FlagCase& c : flags) {
        (cloth->*c.set)(c.on);
        EXPECT_EQ(kit->getFlags() & c.flag, c.flag);
        (cloth->*c.set)(0);
        EXPECT_EQ(kit->getFlags() & c.flag, 0u);
    }
    cloth->SetSelfCollision(true);
    EXPECT_EQ(kit->getFlags() & NX_CLF_SELFCOLLISION, uint32_t(NX_CLF_SELFCOLLISION));

    // Tear factor 0: single-size buffers. 0.5 on a live cloth re-creates it tearable, with 1.5.
    cloth->SetTearFactor(0.5f);
    kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_NE(kit->getFlags() & NX_CLF_TEARABLE, 0u);
    EXPECT_EQ(kit->getTearFactor(), 1.5f);
    EXPECT_TRUE(kit->getClothMesh()->isTearable());
    EXPECT_EQ(kit->getFlags() & NX_CLF_SELFCOLLISION, uint32_t(NX_CLF_SELFCOLLISION)) << "fields carried over";
    cloth->SetTearFactor(1.0f);
    EXPECT_EQ(cloth->GetKitCloth()->getTearFactor(), 2.0f);
    cloth->SetTearFactor(0);
    EXPECT_EQ(cloth->GetKitCloth()->getFlags() & NX_CLF_TEARABLE, 0u);
    EXPECT_EQ(GetPhysicsSDK()->getNbClothMeshes(), 1u) << "each re-creation released the old cooked mesh";
}

TEST_F(ClothTest, DisablingPausesAndRendererRequestsKeepItPaused) {
    Morva::InteractiveCloth* cloth = MakeCloth(GridMesh(3, 1.0f));
    NxCloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    cloth->SetEnabled(false);
    EXPECT_TRUE(kit->isSleeping());
    EXPECT_TRUE(cloth->IsPausedBySleep());
    EXPECT_EQ(kit->getFlags() & (NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION), 6u);
    const std::vector<Vector3f> before = Particles(cloth);
    Step(10);
    EXPECT_EQ(Particles(cloth)[4].y, before[4].y) << "a paused cloth does not fall";

    cloth->SetPauseRequest(true);  // the renderer does not see it either
    cloth->SetEnabled(true);
    EXPECT_TRUE(kit->isSleeping()) << "the renderer's request still holds";
    cloth->SetPauseRequest(false);
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_FALSE(cloth->IsPausedBySleep());
    EXPECT_EQ(kit->getFlags() & (NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION), 0u);
    ClothStep(cloth, 10);
    EXPECT_LT(Particles(cloth)[4].y, before[4].y - 0.01f);

    // A second disable/enable pair ends awake again (the count does not drift).
    cloth->SetEnabled(false);
    cloth->SetEnabled(true);
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_EQ(cloth->GetPauseCount(), 0);
}

TEST_F(ClothTest, SeamsKeepTheRenderRemapAndSharedAttributesDropIt) {
    Morva::InteractiveCloth* plain = MakeCloth(GridMesh(5, 1.0f));
    ASSERT_NE(plain->GetKitCloth(), nullptr);
    EXPECT_FALSE(plain->HasRenderRemap());
    EXPECT_EQ(plain->GetUV().size(), 25u);

    Morva::Mesh* seamed = GridMesh(5, 1.0f, true, true);
    ASSERT_EQ(seamed->GetVertexCount(), 30u);
    Morva::InteractiveCloth* cloth = MakeCloth(seamed);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_TRUE(cloth->HasRenderRemap());
    EXPECT_EQ(cloth->GetWeldedVertexCount(), 25u);
    EXPECT_EQ(cloth->GetKitCloth()->getNumberOfParticles(), 25u);
    EXPECT_EQ(cloth->GetRenderVertexCount(), 30u);
    EXPECT_EQ(cloth->GetUV().size(), 30u) << "one UV per mesh vertex";
    ClothStep(cloth, 20);
    cloth->ProcessMeshForRenderer();
    // Both sides of the seam draw the same simulated particle.
    const Vector3f* render = cloth->GetRenderPositions();
    EXPECT_EQ(render[2].y, render[3].y);
    EXPECT_LT(render[2].y, -0.05f);
    for (uint32_t i = 0; i < cloth->GetRenderIndexCount(); ++i)
        EXPECT_LT(cloth->GetRenderIndices()[i], cloth->GetRenderVertexCount());
}

TEST_F(ClothTest, TornVerticesJoinTheRenderArraysWithTheirParentsAttributes) {
    for (bool seam : {false, true}) {
        SCOPED_TRACE(seam ? "with a render remap" : "welded layout");
        Morva::GameObject* anchor = MakeObject("anchor", Vector3f(0, 0, -1));
        Morva::Rigidbody* body = Add<Morva::Rigidbody>(anchor);
        body->SetIsKinematic(true);
        Morva::BoxCollider* bar = Add<Morva::BoxCollider>(anchor);
        bar->SetSize(Vector3f(3, 0.1f, 0.1f));
        Morva::Mesh* mesh = GridMesh(5, 2.0f, true, seam);
        Morva::GameObject* go = MakeObject("cloth");
        Morva::InteractiveCloth* cloth = Add<Morva::InteractiveCloth>(go);
        cloth->SetTearFactor(0.2f);
        cloth->GetAttachedColliders().push_back(ClothAttachment{PPtr<Morva::Collider>(bar), false, false});
        cloth->SetMesh(PPtr<Morva::Mesh>(mesh));
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        const uint32_t welded = cloth->GetWeldedVertexCount();
        const uint32_t renderBefore = cloth->GetRenderVertexCount();
        // A hard pull: the bar jumps away, the sheet's far edge is heavy with a push the other way.
        cloth->SetExternalAcceleration(Vector3f(0, 0, 400));
        anchor->GetTransform()->SetPosition(Vector3f(0, 0, -3));
        ClothStep(cloth, 5);
        cloth->ProcessMeshForRenderer();
        EXPECT_TRUE(cloth->IsTorn());
        EXPECT_GT(cloth->GetWeldedVertexCount(), welded);
        const uint32_t grown = cloth->GetWeldedVertexCount() - welded;
        EXPECT_EQ(cloth->GetRenderVertexCount(), renderBefore + grown);
        EXPECT_EQ(cloth->GetUV().size(), cloth->GetRenderVertexCount()) << "a UV per drawn vertex";
        EXPECT_EQ(cloth->GetKitCloth()->getFlags() & NX_CLF_PRESSURE, 0u);
        for (uint32_t i = 0; i < cloth->GetRenderIndexCount(); ++i)
            ASSERT_LT(cloth->GetRenderIndices()[i], cloth->GetRenderVertexCount());
        EXPECT_GT(cloth->GetRenderIndexCount(), 0u);
        DestroyObjectImmediate(go, true);
        DestroyObjectImmediate(anchor, true);
    }
}

TEST_F(ClothTest, MeshesItCannotSimulateMakeNoCloth) {
    // No normals: a warning, and a cloth with zero normals until its first step.
    Morva::InteractiveCloth* flat = MakeCloth(GridMesh(3, 1.0f, false));
    EXPECT_EQ(CountLogs("Cloth simulation requires normals!"), 1);
    EXPECT_NE(flat->GetKitCloth(), nullptr);

    // An index past the vertices (a damaged file) is refused before any welding or cooking.
    Morva::Mesh* damaged = GridMesh(3, 1.0f);
    std::vector<uint8_t>& bytes = damaged->GetIndexBuffer();
    ASSERT_GE(bytes.size(), 2u);
    bytes[0] = 0xff, bytes[1] = 0x7f;
    CapturedLogs().clear();
    Morva::InteractiveCloth* broken = MakeCloth(damaged);
    EXPECT_EQ(broken->GetKitCloth(), nullptr);
    EXPECT_EQ(CountLogs("an index lies outside the mesh's vertices"), 1);

    // No mesh, or a mesh without triangles: no cloth and no cooking attempt.
    Morva::InteractiveCloth* empty = MakeCloth(nullptr);
    EXPECT_EQ(empty->GetKitCloth(), nullptr);
    Morva::Mesh* points = NewMesh();
    const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    points->SetVertices(p, 3);
    EXPECT_EQ(MakeCloth(points)->GetKitCloth(), nullptr);
    EXPECT_EQ(CountLogs("Failed cooking cloth"), 0);
}

TEST_F(ClothTest, SkinnedClothHoldsItsParticlesNearTheSkinnedPoseAndWritesThemBack) {
    Morva::GameObject* go = MakeObject("skinned");
    Morva::SkinnedCloth* cloth = Add<Morva::SkinnedCloth>(go);
    Morva::SkinnedMeshRenderer* renderer = go->QueryComponent<Morva::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr) << "the skinned cloth brings its renderer";
    EXPECT_EQ(cloth->GetKitCloth(), nullptr) << "no mesh, no cloth";
    // A seam: two mesh vertices share each position of the middle column.
    Morva::Mesh* mesh = GridMesh(3, 1.0f, true, true);
    renderer->SetSharedMesh(PPtr<Morva::Mesh>(mesh));
    cloth->Create();
    NxCloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(Scene().getNbCloths(), 0u) << "skinned cloth lives in a cloth scene";
    EXPECT_NE(kit->getFlags() & NX_CLF_DISABLE_COLLISION, 0u);
    EXPECT_EQ(renderer->GetAttachedCloth(), static_cast<Morva::Object*>(cloth));
    ASSERT_EQ(cloth->GetVertexToParticle().size(), 12u);
    EXPECT_EQ(kit->getNumberOfParticles(), 9u);
    EXPECT_EQ(cloth->GetCoefficients().size(), 9u);
    EXPECT_EQ(cloth->GetCoefficients()[0].maxDistance, 0.05f);

    // Enabling fades the allowed distances in over 0.1 s.
    cloth->SetEnabled(false);
    EXPECT_EQ(renderer->GetAttachedCloth(), nullptr);
    cloth->SetEnabled(true);
    EXPECT_EQ(renderer->GetAttachedCloth(), static_cast<Morva::Object*>(cloth));
    AdvanceFrame(0.02);
    const float delta = m_Time->GetDeltaTime();
    ASSERT_GT(delta, 0.0f);
    ClothRandom expected = GetClothRandom();
    cloth->LateUpdate();
    EXPECT_NEAR(cloth->GetCurrentWeight(), delta / 0.1f, 1e-5f);
    for (int i = 0; i < 3; ++i) expected.Next();
    EXPECT_EQ(GetClothRandom().w, expected.w) << "three draws per update, with or without a random part";
    EXPECT_EQ(kit->getExternalAcceleration().y, 0.0f) << "a still root adds nothing";
    for (int i = 0; i < 10; ++i) cloth->LateUpdate();
    EXPECT_EQ(cloth->GetCurrentWeight(), 1.0f);

    // The skinning pass hands over positions and normals (stride 24); the cloth step moves the
    // particles under gravity but no further than 0.05 from the pose, and writes them back.
    std::vector<float> skinned;
    std::vector<Vector3f> pose(12);
    mesh->ExtractVertexArray(pose.data());
    for (const Vector3f& p : pose) skinned.insert(skinned.end(), {p.x, p.y, p.z, 0, 1, 0});
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    physics->SetSkinnedClothVertices(cloth, skinned.data(), skinned.data() + 3, nullptr, 24);
    for (int frame = 0; frame < 30; ++frame) {
        AdvanceFrame(0.02);
        m_Manager->BeginClothSimulation();
        m_Manager->EndClothSimulation();
        // The next skinning pass writes the pose again before handing it over.
        for (uint32_t i = 0; i < 12; ++i)
            for (int c = 0; c < 3; ++c) skinned[i * 6 + c] = (&pose[i].x)[c];
        physics->SetSkinnedClothVertices(cloth, skinned.data(), skinned.data() + 3, nullptr, 24);
    }
    AdvanceFrame(0.02);
    m_Manager->BeginClothSimulation();
    m_Manager->EndClothSimulation();
    for (uint32_t i = 0; i < 12; ++i) {
        const Vector3f out(skinned[i * 6], skinned[i * 6 + 1], skinned[i * 6 + 2]);
        EXPECT_LE(Magnitude(out - pose[i]), 0.05f + 1e-4f) << i;
        EXPECT_LT(out.y, -0.01f) << "gravity pulled it down to its limit";
    }
    // The two vertices of the seam draw the same particle.
    const std::vector<uint16_t>& map = cloth->GetVertexToParticle();
    for (uint32_t i = 0; i < 12; ++i)
        for (uint32_t j = i + 1; j < 12; ++j)
            if (map[i] == map[j]) {
                EXPECT_EQ(skinned[i * 6 + 1], skinned[j * 6 + 1]);
                EXPECT_EQ(skinned[i * 6 + 0], skinned[j * 6 + 0]);
            }

    // A mesh with another vertex count re-creates the cloth at the next hand-over.
    Morva::Mesh* bigger = GridMesh(4, 1.0f);
    renderer->SetSharedMesh(PPtr<Morva::Mesh>(bigger));
    std::vector<float> sixteen(16 * 6, 0.0f);
    physics->SetSkinnedClothVertices(cloth, sixteen.data(), nullptr, nullptr, 24);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetVertexToParticle().size(), 16u);
    EXPECT_EQ(cloth->GetKitCloth()->getNumberOfParticles(), 16u);

    // Fading out to 0 disables the component, which lets go of the renderer.
    cloth->SetTargetWeight(0, 0);
    cloth->LateUpdate();
    EXPECT_FALSE(cloth->GetEnabled());
    EXPECT_EQ(renderer->GetAttachedCloth(), nullptr);
}

TEST_F(ClothTest, ClothRendererDrawsTheWorldSpaceVerticesAndPausesAnUnseenCloth) {
    Morva::GameObject* go = MakeObject("curtain", Vector3f(0, 2, 0));
    go->GetTransform()->SetLocalScale(Vector3f(3, 3, 3));
    Morva::ClothRenderer* renderer = Add<Morva::ClothRenderer>(go);
    Morva::InteractiveCloth* cloth = go->QueryComponent<Morva::InteractiveCloth>();
    ASSERT_NE(cloth, nullptr) << "the renderer brings its cloth";
    ASSERT_NE(renderer->GetVBO(), nullptr);
    cloth->SetMesh(PPtr<Morva::Mesh>(GridMesh(3, 1.0f, true, false, false)));
    ASSERT_NE(cloth->GetKitCloth(), nullptr);

    // Without UVs: position, normal and colour only, the colours white; the indices are the cloth's.
    ChannelAssigns channels;
    channels.Bind(kVertexChannelPosition, 0);
    channels.Bind(kVertexChannelNormal, 2);
    channels.Bind(kVertexChannelUV, 3);
    renderer->Render(0, channels);
    NullVBO& vbo = *static_cast<NullVBO*>(renderer->GetVBO());
    EXPECT_EQ(vbo.GetDrawCount(), 1);
    EXPECT_EQ(renderer->GetChannelMask(), uint32_t(kVertexChannelMaskPosition | kVertexChannelMaskNormal));
    EXPECT_EQ(vbo.GetUploadedChannelMask(), renderer->GetChannelMask());
    EXPECT_EQ(vbo.GetIndices().size(), 24u);
    ASSERT_EQ(cloth->GetColors().size(), 9u);
    EXPECT_EQ(cloth->GetColors()[4].GetUInt32(), 0xFFFFFFFFu);
    // Nothing new: the buffer is drawn again without a refill; new simulation data refill it.
    const int uploads = vbo.GetVertexUploads();
    renderer->Render(0, channels);
    EXPECT_EQ(vbo.GetVertexUploads(), uploads);
    ClothStep(cloth, 10);
    renderer->Render(0, channels);
    EXPECT_EQ(vbo.GetVertexUploads(), uploads + 1);
    EXPECT_EQ(cloth->GetKitVertexCount(), 0u) << "the renderer consumed the written count";

    // Identity world matrix; world bounds around the world-space vertices; the local bounds follow
    // the object's position but not its scale.
    renderer->UpdateClothBounds();
    renderer->UpdateTransformInfo();
    const TransformInfo& info = renderer->GetTransformInfoRaw();
    EXPECT_EQ(info.worldMatrix.Get(0, 0), 1.0f);
    EXPECT_EQ(info.worldMatrix.Get(1, 3), 0.0f);
    EXPECT_NEAR(info.worldAABB.GetExtent().x, 1.5f, 1e-4f) << "the sheet is 3 wide in the world";
    EXPECT_LT(info.worldAABB.GetCenter().y, 2.0f) << "it fell";
    EXPECT_NEAR(info.localAABB.GetExtent().x, 1.5f, 1e-4f);
    EXPECT_NEAR(info.localAABB.GetCenter().y, info.worldAABB.GetCenter().y - 2.0f, 1e-4f);

    // Unseen, the cloth sleeps; seen again it wakes, unless the component is disabled as well.
    renderer->RendererBecameInvisible();
    EXPECT_TRUE(renderer->IsPausedByVisibility());
    EXPECT_TRUE(cloth->GetKitCloth()->isSleeping());
    cloth->SetEnabled(false);
    renderer->RendererBecameVisible();
    EXPECT_FALSE(renderer->IsPausedByVisibility());
    EXPECT_TRUE(cloth->GetKitCloth()->isSleeping()) << "the disabled component still holds it";
    cloth->SetEnabled(true);
    EXPECT_FALSE(cloth->GetKitCloth()->isSleeping());
    // Without pausing when unseen, visibility leaves the cloth alone.
    renderer->SetPauseWhenNotVisible(false);
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(cloth->GetKitCloth()->isSleeping());
    EXPECT_EQ(cloth->GetPauseCount(), 0);
}

TEST_F(ClothTest, StoredFieldsReadBackAndAttachmentsTakeTenBytesEach) {
    Morva::GameObject* poleObject = MakeObject("pole");
    Morva::SphereCollider* pole = Add<Morva::SphereCollider>(poleObject);
    Morva::InteractiveCloth* cloth = MakeCloth(nullptr);
    cloth->SetDamping(0.25f);
    cloth->SetFriction(0.75f);
    cloth->SetTearFactor(2);
    cloth->SetRandomAcceleration(Vector3f(1, 2, 3));
    std::vector<uint8_t> bare;
    ASSERT_TRUE(WriteObjectToVector(*cloth, bare, 0));
    cloth->GetAttachedColliders().push_back(ClothAttachment{PPtr<Morva::Collider>(pole), true, false});
    cloth->GetAttachedColliders().push_back(ClothAttachment{PPtr<Morva::Collider>(), false, true});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*cloth, bytes, 0));
    EXPECT_EQ(bytes.size(), bare.size() + 20);

    Morva::InteractiveCloth* copy = MakeCloth(nullptr);
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetDamping(), 0.25f);
    EXPECT_EQ(copy->GetFriction(), 0.75f);
    EXPECT_EQ(copy->GetTearFactor(), 2.0f);
    EXPECT_EQ(copy->GetRandomAcceleration().z, 3.0f);
    ASSERT_EQ(copy->GetAttachedColliders().size(), 2u);
    EXPECT_EQ(copy->GetAttachedColliders()[0].m_Collider.GetInstanceID(), pole->GetInstanceID());
    EXPECT_TRUE(copy->GetAttachedColliders()[0].m_TwoWayInteraction);
    EXPECT_TRUE(copy->GetAttachedColliders()[1].m_Tearable);
    // A stored count beyond the data is refused, not allocated.
    std::vector<uint8_t> lying = bytes;
    const size_t count = bare.size() - 4;
    lying[count] = 0xff, lying[count + 1] = 0xff, lying[count + 2] = 0xff, lying[count + 3] = 0x0f;
    EXPECT_FALSE(ReadObjectFromVector(*copy, lying, 0));

    // The skinned cloth's coefficients: count and elements; new entries take the defaults.
    Morva::GameObject* skinned = MakeObject("skinned");
    Morva::SkinnedCloth* source = Add<Morva::SkinnedCloth>(skinned);
    source->GetCoefficients().assign(3, ClothConstrainCoefficients{0.5f, 0.1f, 0.2f, 0.3f});
    std::vector<uint8_t> stored;
    ASSERT_TRUE(WriteObjectToVector(*source, stored, 0));
    source->GetCoefficients().clear();
    ASSERT_TRUE(ReadObjectFromVector(*source, stored, 0));
    ASSERT_EQ(source->GetCoefficients().size(), 3u);
    EXPECT_EQ(source->GetCoefficients()[2].collisionSphereDistance, 0.3f);
    EXPECT_EQ(source->GetWorldVelocityScale(), 0.5f);
}

// Destroying a skinned cloth's game object deletes its renderer first; the cloth's own clean-up once
// looked that renderer up among the deleted components (the sanitizer builds report the read).
TEST_F(ClothTest, DestroyingASkinnedClothsObjectLooksUpNoDeletedComponent) {
    for (bool created : {false, true}) {
        SCOPED_TRACE(created);
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("skinned");
        Morva::SkinnedCloth* cloth = Add<Morva::SkinnedCloth>(go);
        Morva::SkinnedMeshRenderer* renderer = go->QueryComponent<Morva::SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        if (created) {
            renderer->SetSharedMesh(PPtr<Morva::Mesh>(GridMesh(3, 1.0f)));
            cloth->Create();
            ASSERT_NE(cloth->GetKitCloth(), nullptr);
            EXPECT_EQ(renderer->GetAttachedCloth(), static_cast<Morva::Object*>(cloth));
        }
        const int32_t clothID = cloth->GetInstanceID(), rendererID = renderer->GetInstanceID();
        DestroyObjectImmediate(go, true);
        EXPECT_EQ(FindObjectFromInstanceID(clothID), nullptr);
        EXPECT_EQ(FindObjectFromInstanceID(rendererID), nullptr);
    }
    // Removed on its own, the cloth still lets go of the renderer it stays beside.
    Morva::GameObject* go = MakeObject("kept");
    Morva::SkinnedCloth* cloth = Add<Morva::SkinnedCloth>(go);
    Morva::SkinnedMeshRenderer* renderer = go->QueryComponent<Morva::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(PPtr<Morva::Mesh>(GridMesh(3, 1.0f)));
    cloth->Create();
    ASSERT_EQ(renderer->GetAttachedCloth(), static_cast<Morva::Object*>(cloth));
    DestroyObjectImmediate(cloth, true);
    EXPECT_EQ(renderer->GetAttachedCloth(), nullptr);
}

TEST_F(ClothTest, AClothStoredDisabledRunsOnceEnabledAndAFrameWithoutTimeAddsNoRootMotion) {
    // Stored disabled: it awakes paused and simulates once enabled (the pause count does not go
    // below zero and hold it for ever).
    Morva::InteractiveCloth* stored = MakeCloth(GridMesh(3, 1.0f));
    stored->SetEnabled(false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*stored, bytes, 0));
    Morva::InteractiveCloth* loaded = MakeCloth(GridMesh(3, 1.0f));
    ASSERT_TRUE(ReadObjectFromVector(*loaded, bytes, 0));
    loaded->SetMesh(PPtr<Morva::Mesh>(GridMesh(3, 1.0f)));
    loaded->AwakeAfterLoad(0);
    ASSERT_NE(loaded->GetKitCloth(), nullptr);
    EXPECT_FALSE(loaded->GetEnabled());
    EXPECT_TRUE(loaded->GetKitCloth()->isSleeping());
    loaded->SetEnabled(true);
    EXPECT_FALSE(loaded->GetKitCloth()->isSleeping());
    EXPECT_EQ(loaded->GetPauseCount(), 0);

    // A skinned cloth whose root moved during a frame without time (time scale 0) adds nothing: no
    // division by a zero frame time.
    Morva::GameObject* go = MakeObject("skinned");
    Morva::SkinnedCloth* cloth = Add<Morva::SkinnedCloth>(go);
    go->QueryComponent<Morva::SkinnedMeshRenderer>()->SetSharedMesh(PPtr<Morva::Mesh>(GridMesh(3, 1.0f)));
    cloth->Create();
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    m_Time->SetTimeScale(0);
    AdvanceFrame(0.02);
    ASSERT_EQ(m_Time->GetDeltaTime(), 0.0f);
    go->GetTransform()->SetPosition(Vector3f(5, 0, 0));
    cloth->SetExternalAcceleration(Vector3f(0, 1, 0));
    cloth->LateUpdate();
    const NxVec3 a = cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_EQ(a.y, 1.0f);
    // The next frame with time sees the move: the reversed velocity pushes against it.
    m_Time->SetTimeScale(1);
    AdvanceFrame(0.02);
    cloth->LateUpdate();
    EXPECT_LT(cloth->GetKitCloth()->getExternalAcceleration().x, 0.0f);
}

}  // namespace
}  // namespace physicstest
