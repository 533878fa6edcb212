// The kit's cloth: cooked cloth meshes and the streams it refuses, descriptions it refuses, a pinned
// sheet hanging under gravity, sleep and wake-up, attachments that go with their shape, and tearing
// within the mesh-data buffers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/PhysicsKit.h"
#include "testsupport/PhysicsKitDoubles.h"

namespace {

struct ClothKitStream : NxUserOutputStream {
    void reportError(NxErrorCode, const char* message, const char*, int) override { messages.push_back(message); }
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { return NX_AR_CONTINUE; }
    void print(const char*) override {}
    std::vector<std::string> messages;
};

// Bytes in memory; reads never pass the end.
class KitClothFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream, NxPhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        scene = sdk->createScene(NxSceneDesc());
        scene->setGravity(NxVec3{0, -9.81f, 0});
        scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    }
    void TearDown() override {
        while (scene->getNbCloths() != 0) scene->releaseCloth(*scene->getCloths()[0]);
        for (NxClothMesh* mesh : meshes) sdk->releaseClothMesh(*mesh);
        sdk->release();
    }
    // An n x n sheet in the x-z plane with spacing 0.1, its first row at z = 0.
    void Sheet(int n, std::vector<float>& points, std::vector<uint16_t>& triangles) {
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) points.insert(points.end(), {x * 0.1f, 0.0f, z * 0.1f});
        for (int z = 0; z + 1 < n; ++z)
            for (int x = 0; x + 1 < n; ++x) {
                const uint16_t a = uint16_t(z * n + x), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }
    KitMemoryBytes Cook(const std::vector<float>& points, const std::vector<uint16_t>& triangles, bool tearable) {
        NxClothMeshDesc desc;
        desc.numVertices = uint32_t(points.size() / 3);
        desc.numTriangles = uint32_t(triangles.size() / 3);
        desc.triangleStrideBytes = 6;
        desc.points = points.data();
        desc.triangles = triangles.data();
        desc.flags = NX_MF_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0u);
        KitMemoryBytes out;
        EXPECT_TRUE(NxCookClothMesh(desc, out));
        return out;
    }
    NxClothMesh* Mesh(int n, bool tearable = false) {
        std::vector<float> points;
        std::vector<uint16_t> triangles;
        Sheet(n, points, triangles);
        KitMemoryBytes cooked = Cook(points, triangles, tearable);
        NxClothMesh* mesh = sdk->createClothMesh(cooked);
        if (mesh != nullptr) meshes.push_back(mesh);
        return mesh;
    }
    // A description whose mesh data hold capacity x the mesh's vertices.
    NxClothDesc Describe(NxClothMesh* mesh, uint32_t capacity = 1) {
        const uint32_t vertices = mesh->getNbVertices() * capacity;
        positions.assign(size_t(vertices) * 3, 0.0f);
        normals.assign(size_t(vertices) * 3, 0.0f);
        indices.assign(size_t(mesh->getNbTriangles()) * 3, 0);
        parents.assign(vertices, 0);
        NxClothDesc desc;
        desc.clothMesh = mesh;
        NxMeshData& m = desc.meshData;
        m.verticesPosBegin = positions.data();
        m.verticesNormalBegin = normals.data();
        m.verticesPosByteStride = m.verticesNormalByteStride = 12;
        m.maxVertices = vertices;
        m.numVerticesPtr = &vertexCount;
        m.indicesBegin = indices.data();
        m.indicesByteStride = 2;
        m.maxIndices = uint32_t(indices.size());
        m.numIndicesPtr = &indexCount;
        m.parentIndicesBegin = parents.data();
        m.parentIndicesByteStride = 2;
        m.maxParentIndices = vertices;
        m.numParentIndicesPtr = &parentCount;
        m.flags = NX_MDF_16_BIT_INDICES;
        return desc;
    }
    void Step(int count) {
        for (int i = 0; i < count; ++i) {
            scene->simulate(0.02f);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    KitAlignedAllocator allocator;
    ClothKitStream stream;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
    std::vector<NxClothMesh*> meshes;
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices, parents;
    uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
};

TEST_F(KitClothFixture, CookedClothMeshesReadBackWholeAndDamagedStreamsAreRefused) {
    std::vector<float> points;
    std::vector<uint16_t> triangles;
    Sheet(3, points, triangles);
    const KitMemoryBytes cooked = Cook(points, triangles, true);
    KitMemoryBytes whole = cooked;
    NxClothMesh* mesh = sdk->createClothMesh(whole);
    ASSERT_NE(mesh, nullptr);
    meshes.push_back(mesh);
    EXPECT_EQ(mesh->getNbVertices(), 9u);
    EXPECT_EQ(mesh->getNbTriangles(), 8u);
    EXPECT_TRUE(mesh->isTearable());
    // Every shorter stream is refused; so are a changed kind and an index past the vertices.
    for (size_t length = 0; length < cooked.bytes.size(); ++length) {
        KitMemoryBytes cut;
        cut.bytes.assign(cooked.bytes.begin(), cooked.bytes.begin() + long(length));
        EXPECT_EQ(sdk->createClothMesh(cut), nullptr) << length;
    }
    KitMemoryBytes foreign = cooked;
    foreign.bytes[8] = 1;  // the kind word: a triangle mesh
    EXPECT_EQ(sdk->createClothMesh(foreign), nullptr);
    KitMemoryBytes badIndex = cooked;
    const size_t firstIndex = 24 + 9 * 12;
    badIndex.bytes[firstIndex] = 0x40;  // index 64 of 9 vertices
    EXPECT_EQ(sdk->createClothMesh(badIndex), nullptr);
    KitMemoryBytes huge = cooked;
    huge.bytes[12] = 0xff, huge.bytes[13] = 0xff, huge.bytes[14] = 0x0f;  // a million vertices claimed
    EXPECT_EQ(sdk->createClothMesh(huge), nullptr);
    EXPECT_EQ(sdk->getNbClothMeshes(), 1u);

    // The cooker refuses an index past the vertices and non-finite points.
    triangles[4] = 9;
    NxClothMeshDesc desc;
    desc.numVertices = 9;
    desc.numTriangles = uint32_t(triangles.size() / 3);
    desc.triangleStrideBytes = 6;
    desc.points = points.data();
    desc.triangles = triangles.data();
    desc.flags = NX_MF_16_BIT_INDICES;
    KitMemoryBytes out;
    EXPECT_FALSE(NxCookClothMesh(desc, out));
    triangles[4] = 1;
    points[0] = NAN;
    EXPECT_FALSE(NxCookClothMesh(desc, out));

    // A mesh in use cannot be released.
    NxClothDesc clothDesc = Describe(mesh);
    NxCloth* cloth = scene->createCloth(clothDesc);
    ASSERT_NE(cloth, nullptr);
    sdk->releaseClothMesh(*mesh);
    EXPECT_EQ(sdk->getNbClothMeshes(), 1u);
    EXPECT_EQ(stream.messages.back(), "NxPhysicsSDK::releaseClothMesh: a cloth still uses the mesh");
}

// A cooked cloth mesh with finite but huge coordinates once reached Bullet's soft-body contacts,
// whose distance field indexes voxels with 32-bit integers, and crashed there.
TEST_F(KitClothFixture, CoordinatesBeyondAMillionAreNeitherCookedNorRead) {
    std::vector<float> points;
    std::vector<uint16_t> triangles;
    Sheet(2, points, triangles);
    const KitMemoryBytes cooked = Cook(points, triangles, false);
    struct Case {
        float value;
        bool accepted;
    } cases[] = {{1e6f, true}, {-1e6f, true}, {1.0000001e6f, false}, {-1e17f, false}, {1e17f, false}, {3.4e38f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<float> far = points;
        far[4] = c.value;  // the second vertex's y
        NxClothMeshDesc desc;
        desc.numVertices = uint32_t(far.size() / 3);
        desc.numTriangles = uint32_t(triangles.size() / 3);
        desc.triangleStrideBytes = 6;
        desc.points = far.data();
        desc.triangles = triangles.data();
        desc.flags = NX_MF_16_BIT_INDICES;
        KitMemoryBytes out;
        EXPECT_EQ(NxCookClothMesh(desc, out), c.accepted);
        // The same place written into a stream the cooker made.
        KitMemoryBytes stored = cooked;
        std::memcpy(stored.bytes.data() + 24 + 4 * 4, &c.value, 4);
        const size_t messages = stream.messages.size();
        NxClothMesh* mesh = sdk->createClothMesh(stored);
        EXPECT_EQ(mesh != nullptr, c.accepted);
        if (mesh != nullptr) {
            meshes.push_back(mesh);
        } else {
            ASSERT_EQ(stream.messages.size(), messages + 1);
            EXPECT_EQ(stream.messages.back(), "NxPhysicsSDK::createClothMesh: the stream holds no cooked cloth mesh");
        }
    }
}

// A place far from a shape's centre overflows its distance field as well, wherever the sheet got
// there (a pose, a push, a long fall): such a shape is not met, and the sheet falls through it.
TEST_F(KitClothFixture, ParticlesOutOfAShapesReachPassThroughIt) {
    NxShapeDesc box(NX_SHAPE_BOX);
    box.dimensions = NxVec3{1e9f, 0.5f, 1e9f};
    NxActorDesc floor;
    floor.shapes.push_back(&box);
    floor.globalPose.t = NxVec3{0, -2, 0};
    ASSERT_NE(scene->createActor(floor), nullptr);
    NxClothDesc desc = Describe(Mesh(4));
    desc.thickness = 0.05f;
    desc.globalPose.t = NxVec3{5e8f, -1.4f, 0};
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    Step(10);
    std::vector<float> particles(size_t(cloth->getNumberOfParticles()) * 3);
    cloth->getPositions(particles.data());
    EXPECT_LT(particles[1], -1.5f);  // below the box's top
}

TEST_F(KitClothFixture, DescriptionsOutOfRangeOrWithSmallBuffersAreRefused) {
    NxClothMesh* mesh = Mesh(4);
    ASSERT_NE(mesh, nullptr);
    struct Case {
        const char* what;
        void (*spoil)(NxClothDesc&);
    } cases[] = {
        {"no mesh", [](NxClothDesc& d) { d.clothMesh = nullptr; }},
        {"zero density", [](NxClothDesc& d) { d.density = 0; }},
        {"zero thickness", [](NxClothDesc& d) { d.thickness = 0; }},
        {"stretching 0", [](NxClothDesc& d) { d.stretchingStiffness = 0; }},
        {"bending above 1", [](NxClothDesc& d) { d.bendingStiffness = 1.5f; }},
        {"tear factor below 1", [](NxClothDesc& d) { d.tearFactor = 0.5f; }},
        {"NaN damping", [](NxClothDesc& d) { d.dampingCoefficient = NAN; }},
        {"no solver iterations", [](NxClothDesc& d) { d.solverIterations = 0; }},
        {"group 32", [](NxClothDesc& d) { d.collisionGroup = 32; }},
        {"too few vertices", [](NxClothDesc& d) { d.meshData.maxVertices = 15; }},
        {"too few indices", [](NxClothDesc& d) { d.meshData.maxIndices = 3; }},
        {"32-bit indices", [](NxClothDesc& d) { d.meshData.flags = 0; }},
        {"infinite acceleration", [](NxClothDesc& d) { d.externalAcceleration.y = INFINITY; }},
    };
    for (const Case& c : cases) {
        NxClothDesc desc = Describe(mesh);
        ASSERT_TRUE(desc.isValid());
        c.spoil(desc);
        EXPECT_FALSE(desc.isValid()) << c.what;
        EXPECT_EQ(scene->createCloth(desc), nullptr) << c.what;
    }
    EXPECT_EQ(scene->getNbCloths(), 0u);
    EXPECT_EQ(mesh->getReferenceCount(), 0u);
}

TEST_F(KitClothFixture, PinnedSheetHangsSleepsAndWakes) {
    NxClothMesh* mesh = Mesh(6);
    NxClothDesc desc = Describe(mesh);
    desc.flags |= NX_CLF_DAMPING;
    desc.dampingCoefficient = 0.9f;
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(vertexCount, 36u) << "the mesh data are written at creation";
    EXPECT_EQ(indexCount, 150u);
    for (uint32_t x = 0; x < 6; ++x) cloth->attachVertexToGlobalPosition(x, NxVec3{x * 0.1f, 0, 0});
    cloth->attachVertexToGlobalPosition(99, NxVec3{0, 0, 0});
    EXPECT_EQ(stream.messages.back(), "NxCloth::attachVertexToGlobalPosition: bad vertex or position");
    EXPECT_EQ(cloth->getNbAttachedParticles(), 6u);
    int steps = 0;
    while (!cloth->isSleeping() && steps < 2000) {
        Step(1);
        ++steps;
    }
    EXPECT_TRUE(cloth->isSleeping()) << "a settled sheet sleeps";
    // It hangs straight down from the pinned row, about its length below it, pinned row unmoved.
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(positions[size_t(x) * 3 + 1], 0.0f);
        EXPECT_NEAR(positions[(30 + size_t(x)) * 3 + 1], -0.5f, 0.05f);
        EXPECT_NEAR(positions[(30 + size_t(x)) * 3 + 2], 0.0f, 0.05f);
    }
    const float before = positions[35 * 3];
    Step(5);
    EXPECT_EQ(positions[35 * 3], before) << "asleep, nothing moves";
    cloth->setExternalAcceleration(NxVec3{5, 0, 0});
    cloth->wakeUp();
    Step(5);
    EXPECT_GT(positions[35 * 3], before + 0.01f);
    cloth->setExternalAcceleration(NxVec3{NAN, 0, 0});
    EXPECT_EQ(cloth->getExternalAcceleration().x, 5.0f) << "a non-finite acceleration is refused";
}

TEST_F(KitClothFixture, AttachmentsGoWithTheirShapeAndTearingStaysInTheBuffers) {
    NxShapeDesc box(NX_SHAPE_BOX);
    box.dimensions = NxVec3{1, 0.05f, 0.05f};
    NxActorDesc holder;
    holder.shapes.push_back(&box);
    NxActor* bar = scene->createActor(holder);
    ASSERT_NE(bar, nullptr);
    NxClothMesh* mesh = Mesh(4, true);
    NxClothDesc desc = Describe(mesh, 2);
    desc.flags |= NX_CLF_TEARABLE;
    desc.tearFactor = 1.2f;
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->attachToShape(bar->getShapes()[0], NX_CLOTH_ATTACHMENT_TWOWAY), 4u) << "the row inside the bar";
    // A hard pull away from the bar tears the sheet; new vertices name their parents and every
    // index stays within the vertices written.
    cloth->setExternalAcceleration(NxVec3{0, 0, 3000});
    Step(3);
    EXPECT_GT(vertexCount, 16u);
    EXPECT_LE(vertexCount, 32u);
    EXPECT_EQ(parentCount, vertexCount);
    for (uint32_t v = 16; v < vertexCount; ++v) EXPECT_LT(parents[v], 16u);
    for (uint32_t i = 0; i < indexCount; ++i) EXPECT_LT(indices[i], vertexCount);
    // Releasing the bar frees its particles.
    scene->releaseActor(*bar);
    EXPECT_EQ(cloth->getNbAttachedParticles(), 0u);
    Step(2);
}

TEST_F(KitClothFixture, SheetRestsOnABodyAndPushesItOnlyWhenTwoWay) {
    // No scene gravity: the body floats; the cloth falls by its own acceleration onto the sphere.
    scene->setGravity(NxVec3{0, 0, 0});
    NxClothMesh* mesh = Mesh(8);
    struct Case {
        const char* what;
        uint32_t flags;
        bool pushed;
    } cases[] = {{"one-way", 0, false}, {"two-way", NX_CLF_COLLISION_TWOWAY, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NxShapeDesc sphere(NX_SHAPE_SPHERE);
        sphere.radius = 0.3f;
        NxBodyDesc body;
        body.mass = 0.05f;
        body.flags |= NX_BF_DISABLE_GRAVITY;
        NxActorDesc ball;
        ball.body = &body;
        ball.shapes.push_back(&sphere);
        NxActor* actor = scene->createActor(ball);
        ASSERT_NE(actor, nullptr);
        NxClothDesc desc = Describe(mesh);
        desc.flags = c.flags;  // no gravity: the external acceleration alone
        desc.externalAcceleration = NxVec3{0, -10, 0};
        desc.thickness = 0.05f;
        desc.density = 10;
        desc.globalPose.t = NxVec3{-0.35f, 0.45f, -0.35f};
        NxCloth* cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        Step(25);
        std::vector<float> particles(size_t(cloth->getNumberOfParticles()) * 3);
        cloth->getPositions(particles.data());
        const NxVec3 centre = actor->getGlobalPosition();
        for (size_t i = 0; i < particles.size(); i += 3) {
            const float dx = particles[i] - centre.x, dy = particles[i + 1] - centre.y,
                        dz = particles[i + 2] - centre.z;
            EXPECT_GT(std::sqrt(dx * dx + dy * dy + dz * dz), 0.3f + 0.05f * 0.8f) << "particle " << i / 3;
        }
        // The middle of the sheet lies on top of the ball, a thickness above it.
        const float middle = particles[(3 * 8 + 3) * 3 + 1] - centre.y;
        EXPECT_GT(middle, 0.3f);
        EXPECT_LT(middle, 0.45f) << "the sheet fell onto the ball";
        if (c.pushed)
            EXPECT_LT(centre.y, -0.01f) << "the sheet pushed the ball down";
        else
            EXPECT_EQ(centre.y, 0.0f) << "the ball stays where it was";
        scene->releaseCloth(*cloth);
        scene->releaseActor(*actor);
    }
}

TEST_F(KitClothFixture, TwoWayHoldOnADynamicBodyPullsItDown) {
    NxClothMesh* mesh = Mesh(4);
    struct Case {
        const char* what;
        uint32_t flags;
        bool pulled;
    } cases[] = {{"one-way", 0, false}, {"two-way", NX_CLOTH_ATTACHMENT_TWOWAY, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A light floating bar holding the sheet's first row.
        NxShapeDesc box(NX_SHAPE_BOX);
        box.dimensions = NxVec3{1, 0.05f, 0.05f};
        NxBodyDesc body;
        body.mass = 0.05f;
        body.flags |= NX_BF_DISABLE_GRAVITY;
        NxActorDesc holder;
        holder.body = &body;
        holder.shapes.push_back(&box);
        NxActor* bar = scene->createActor(holder);
        ASSERT_NE(bar, nullptr);
        NxClothDesc desc = Describe(mesh);
        desc.density = 10;
        NxCloth* cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        ASSERT_EQ(cloth->attachToShape(bar->getShapes()[0], c.flags), 4u);
        Step(30);
        const float barY = bar->getGlobalPosition().y;
        std::vector<float> particles(size_t(cloth->getNumberOfParticles()) * 3);
        cloth->getPositions(particles.data());
        if (c.pulled) {
            EXPECT_LT(barY, -0.05f) << "the hanging sheet pulled the bar down";
        } else {
            EXPECT_EQ(barY, 0.0f) << "a one-way hold leaves the bar alone";
        }
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(particles[i * 3 + 1], barY, 0.02f) << "held row " << i;
        EXPECT_LT(particles[15 * 3 + 1], barY - 0.1f) << "the free corner hangs below";
        scene->releaseCloth(*cloth);
        scene->releaseActor(*bar);
    }
}

TEST_F(KitClothFixture, VelocitiesSetFromOutsideMoveTheSheetAndNonFiniteOnesAreSkipped) {
    scene->setGravity(NxVec3{0, 0, 0});
    NxClothMesh* mesh = Mesh(3);
    NxClothDesc desc = Describe(mesh);
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    // Every particle at 1 along x, but particle 4 given NaN: it keeps its own (zero) velocity and the
    // links carry it along; nothing turns non-finite.
    std::vector<float> velocities(9 * 3, 0.0f);
    for (size_t i = 0; i < 9; ++i) velocities[i * 3] = 1.0f;
    velocities[4 * 3 + 1] = NAN;
    cloth->setVelocities(velocities.data());
    Step(10);
    std::vector<float> particles(9 * 3);
    cloth->getPositions(particles.data());
    for (float v : particles) ASSERT_TRUE(std::isfinite(v));
    // 0.2 s at 1 unit/s, the momentum shared with the still centre (a quarter of the mass): every
    // particle, the centre too, moved about 0.15 along x.
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(particles[i * 3] - 0.1f * float(i % 3), 0.15f, 0.03f) << i;
}

}  // namespace
