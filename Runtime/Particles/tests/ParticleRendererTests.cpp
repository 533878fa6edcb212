// The particle renderer: chunks of at most 5333 particles, runs of renderers sharing one chunk, children
// without a renderer drawn with their root, the on-screen size limit, the sort orders, the vertex
// formulas of the quad modes, texture-sheet coordinates, mesh batches within 16-bit indices, the mesh
// cache, bounds handed over by the system, the renderer a system adds for itself and the draw list's entries of
// systems with and without live particles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/tests/ParticleDrawRecorder.h"
#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"

using namespace Morva;
using particletest::ParticleChunkRecorder;
using particletest::ParticleRecordingDevice;
using particletest::ParticleWorldTest;

namespace {

// Drives the renderer against a device that records each chunk instead of drawing it, so a test
// can call Render directly and then read back counts, modes and vertices. The camera is
// orthographic and shows a view wide enough for the one-unit quads of most cases to escape the
// on-screen size limit; the size test sets up its own view.
class ParticleRendererTest : public ParticleWorldTest {
  protected:
    void SetUp() override {
        ParticleWorldTest::SetUp();
        device = new ParticleRecordingDevice();
        // The test goes on reading the recorder through the raw pointer, while the device's life
        // ends with DestroyGfxDevice in TearDown. It must therefore not be deleted here or used
        // after that call.
        SetGfxDevice(device);
        // Created only if absent and not destroyed in TearDown, so the manager can outlive a test
        // and carry its current camera into the next one.
        if (GetRenderManagerPtr() == nullptr) InitializeRenderManager();
        Morva::GameObject* go = CreateGameObject("ParticleCamera", "Transform", "Camera", nullptr);
        m_Objects.push_back(go->GetInstanceID());
        camera = go->QueryComponent<Morva::Camera>();
        camera->Reset();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(100.0f);
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override {
        // The camera is unset before the base class tears down the world. The manager stays, and
        // would otherwise be left pointing at the camera of a finished test.
        GetRenderManager().SetCurrentCamera(nullptr);
        ParticleWorldTest::TearDown();
        // The device goes last, so that objects released by the base class still find one
        // installed.
        DestroyGfxDevice();
    }
    // A system with a renderer and n particles at the given positions (the last repeated).
    ParticleSystem* MakeDrawnSystem(size_t n, const Vector3f& at = Vector3f(0, 0, -10), float size = 1.0f) {
        // Goes through AddRenderer because a system made from code may already have brought its
        // renderer; either way exactly one is there afterwards. With n = 0 the system is complete
        // but has nothing to draw.
        ParticleSystem* system = MakeSystem();
        AddRenderer(*system);
        Fill(*system, n, at, size);
        return system;
    }
    // Returns the renderer already on the object if there is one, so repeated calls add no second
    // component. The error text is shown only when adding fails.
    ParticleSystemRenderer* AddRenderer(ParticleSystem& system) {
        ParticleSystemRenderer* renderer = system.GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>();
        if (renderer != nullptr) return renderer;
        std::string error;
        renderer = static_cast<ParticleSystemRenderer*>(AddComponentByClassID(
            *system.GetGameObjectPtr(), ParticleSystemRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        return renderer;
    }
    // Writes the particle arrays directly, without emission or simulation, so the count is exact
    // and no frame has to be stepped. Particles stand still, unrotated and white, with remaining
    // lifetime equal to start lifetime, which makes their age 0.
    static void Fill(ParticleSystem& system, size_t n, const Vector3f& at, float size) {
        ParticleArrays& p = system.GetParticles();
        p.SetSize(n);
        for (size_t i = 0; i < n; ++i) {
            p.position[i] = at;
            p.velocity[i] = p.animatedVelocity[i] = Vector3f(0, 0, 0);
            p.rotation[i] = 0.0f;
            p.size[i] = size;
            p.color[i] = ColorRGBA32(255, 255, 255, 255);
            p.randomSeed[i] = uint32_t(i);
            p.lifetime[i] = 1.0f;
            p.startLifetime[i] = 1.0f;
        }
    }
    // Requires a renderer on the system: the result of the query is dereferenced unchecked. Use
    // AddRenderer where it may be missing.
    ParticleSystemRenderer& RendererOf(ParticleSystem& system) {
        return *system.GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>();
    }
    ChannelAssigns channels;
    ParticleRecordingDevice* device = nullptr;
    Morva::Camera* camera = nullptr;
};

TEST_F(ParticleRendererTest, QuadChunksHoldAtMost5333Particles) {
    ParticleSystem* system = MakeDrawnSystem(6000);
    RendererOf(*system).Render(0, channels);
    const auto& chunks = device->recorder.chunks;
    ASSERT_EQ(chunks.size(), 2u);
    // 6000 particles split into a full chunk of 5333 and the remaining 667, each particle taking
    // four vertices and no indices.
    EXPECT_EQ(chunks[0].vertices, 5333u * 4);
    EXPECT_EQ(chunks[1].vertices, 667u * 4);
    for (const auto& chunk : chunks) {
        EXPECT_EQ(chunk.mask, 47u);
        EXPECT_EQ(chunk.mode, kDrawQuads);
        EXPECT_EQ(chunk.indices, 0u);
        EXPECT_EQ(chunk.writtenVertices, chunk.vertices);
        EXPECT_TRUE(chunk.drawn);
        // The positions already include the camera's transform when they are written, so any view
        // matrix other than identity at draw time would apply it twice.
        EXPECT_TRUE(chunk.viewAtDraw.IsIdentity()) << "quads are written in view space";
    }
}

TEST_F(ParticleRendererTest, NothingDrawnWithoutParticlesCameraOrChunk) {
    ParticleSystem* empty = MakeDrawnSystem(0);
    RendererOf(*empty).Render(0, channels);
    EXPECT_TRUE(device->recorder.chunks.empty());

    ParticleSystem* system = MakeDrawnSystem(10);
    // This system has ten particles, so the missing camera is the only thing that can keep the
    // record empty.
    GetRenderManager().SetCurrentCamera(nullptr);
    RendererOf(*system).Render(0, channels);
    EXPECT_TRUE(device->recorder.chunks.empty());

    GetRenderManager().SetCurrentCamera(camera);
    // From chunk 0 on, the recorder hands out no memory. The renderer has to give up quietly,
    // without writing or drawing; -1 further down turns the refusal off again.
    device->recorder.refuseFrom = 0;
    RendererOf(*system).Render(0, channels);
    EXPECT_TRUE(device->recorder.chunks.empty());

    // A render mode outside 0..4 draws nothing.
    device->recorder.refuseFrom = -1;
    // Camera and chunks are available again at this point, so an empty record can come only from
    // the mode.
    RendererOf(*system).SetRenderMode(7);
    RendererOf(*system).Render(0, channels);
    EXPECT_TRUE(device->recorder.chunks.empty());
}

TEST_F(ParticleRendererTest, RunsOfRenderersShareChunksUpTo5333Particles) {
    struct Case {
        std::vector<size_t> counts;
        std::vector<uint32_t> chunkParticles;
    };
    // A renderer joins the open chunk only if all its particles fit. In the first case 3000 + 2000
    // = 5000 fits, but another 1000 would make 6000, so it starts a new chunk. In the third, 6000
    // can share with nobody and splits into 5333 and 667, and the 667 are not topped up with the
    // 10 that follow. In the last, the empty renderer takes no room, so 5333 still fit exactly.
    const Case cases[] = {
        {{3000, 2000, 1000}, {5000, 1000}},
        {{6000, 10}, {5333, 667, 10}},  // one entry alone draws itself in two chunks
        {{10, 6000, 10}, {10, 5333, 667, 10}},
        {{0, 5333}, {5333}},
    };
    for (const Case& c : cases) {
        device->recorder.chunks.clear();
        std::vector<BatchInstance> instances;
        for (size_t n : c.counts) {
            ParticleSystem* system = MakeDrawnSystem(n);
            BatchInstance instance;
            instance.renderer = &RendererOf(*system);
            instances.push_back(instance);
        }
        ParticleSystemRenderer::RenderMultiple(instances.data(), instances.size(), channels);
        std::vector<uint32_t> drawn;
        for (const auto& chunk : device->recorder.chunks) {
            EXPECT_TRUE(chunk.drawn);
            // Dividing by four turns vertices back into particles. It uses the written count, so a
            // chunk requested but only partly filled would show up.
            drawn.push_back(chunk.writtenVertices / 4);
        }
        EXPECT_EQ(drawn, c.chunkParticles) << c.counts.size() << " renderers";
    }
}

TEST_F(ParticleRendererTest, MeshModeRenderersAreNeverBatched) {
    ParticleSystem* a = MakeDrawnSystem(3);
    ParticleSystem* b = MakeDrawnSystem(3);
    // Both renderers are added with the same material, channels and matrix, so nothing but the
    // render mode differs between the two calls. The batcher is new each time and the chunks are
    // read after Flush, since adding alone need not draw.
    auto drawBoth = [&] {
        device->recorder.chunks.clear();
        BatchRenderer batcher;
        Matrix4x4f identity;
        batcher.Add(&RendererOf(*a), 0, &channels, identity, 0);
        batcher.Add(&RendererOf(*b), 0, &channels, identity, 0);
        batcher.Flush();
        std::vector<uint32_t> vertices;
        for (const auto& chunk : device->recorder.chunks) vertices.push_back(chunk.writtenVertices);
        return vertices;
    };
    // 24 is 2 renderers x 3 particles x 4 corners in a single chunk. Without sharing the list
    // would read 12, 12.
    EXPECT_EQ(drawBoth(), (std::vector<uint32_t>{24})) << "two billboard renderers share one chunk";
    // A mesh renderer (here without meshes, so it draws nothing) is drawn alone; so is the one left.
    RendererOf(*a).SetRenderMode(ParticleRendererSettings::kMesh);
    EXPECT_EQ(drawBoth(), (std::vector<uint32_t>{12}));
}

TEST_F(ParticleRendererTest, ChildrenWithoutRendererDrawWithTheirRootInWorldSpace) {
    ParticleSystem* root = MakeDrawnSystem(2, Vector3f(0, 0, -10));
    ParticleSystem* child = MakeSystem("Child");
    // A system added from code brings a renderer: this child goes without.
    DestroyObjectImmediate(child->GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>());
    child->GetGameObjectPtr()->GetTransform()->SetParent(root->GetGameObjectPtr()->GetTransform(), false);
    // Set after parenting, so that the child ends up 10 units along x from the root, whose
    // particles stay around x = 0.
    child->GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    Fill(*child, 3, Vector3f(0, 0, -10), 1.0f);
    ParticleSystem* drawnByItself = MakeDrawnSystem(4);
    drawnByItself->GetGameObjectPtr()->GetTransform()->SetParent(root->GetGameObjectPtr()->GetTransform(), false);

    int count = 0;
    // The count is added to the variable passed in, which must therefore start at 0. Root 2 +
    // child 3 = 5; the four particles of the other child belong to its own renderer.
    ParticleSystemRenderer::GetParticleCountRec(count, *root, true);
    EXPECT_EQ(count, 5) << "the child with its own renderer is left out";

    RendererOf(*root).Render(0, channels);
    ASSERT_EQ(device->recorder.chunks.size(), 1u);
    ASSERT_EQ(device->recorder.chunks[0].writtenVertices, 20u);
    const ParticleVertex* quads = device->recorder.Quads(0);
    // The child simulates in local space: its particles move by its transform.
    const float centerX = (quads[4 * 4].position.x + quads[4 * 4 + 2].position.x) * 0.5f;
    // The mean of two opposite corners is the quad's centre. Vertex 16 opens the fifth quad, which
    // is the child's last particle because the root's two come first. Its stored x is 0, so the 10
    // can come only from the child's transform.
    EXPECT_NEAR(centerX, 10.0f, 1e-4f);
    EXPECT_NEAR((quads[0].position.x + quads[2].position.x) * 0.5f, 0.0f, 1e-4f);
}

// The render loop gives an entry (and so a material set-up) only to a renderer with particles to draw: a burst that
// was stopped and has died, or a system never emitted, has none; live particles of its own or of a renderer-less
// child keep it listed, and each listed renderer draws.
TEST_F(ParticleRendererTest, OnlyRenderersWithLiveParticlesJoinTheDrawList) {
    // Timed so that it can be seen both alive and dead: at 50 particles per second, five frames of
    // 0.02 s leave a few alive, none older than 0.1 s. The 25 frames after Stop last 0.5 s, longer
    // than the 0.3 s lifetime, so all of them die.
    ParticleSystem* burst = MakeDrawnSystem(0);
    burst->GetSettings().lengthInSec = 1.0f;
    burst->GetInitialModule().startLifetime.SetScalar(0.3f);
    burst->GetEmissionModule().data.rate.SetScalar(50.0f);
    burst->GetShapeModule().enabled = false;
    burst->AwakeAfterLoad(0);
    ParticleSystem* never = MakeDrawnSystem(0);
    ParticleSystem* lit = MakeDrawnSystem(3);
    // Has no particles of its own. Only the two of its renderer-less child can bring it into the
    // list, which shows that the check counts the children too.
    ParticleSystem* parent = MakeDrawnSystem(0);
    ParticleSystem* child = MakeSystem("Child");
    DestroyObjectImmediate(child->GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>());
    child->GetGameObjectPtr()->GetTransform()->SetParent(parent->GetGameObjectPtr()->GetTransform(), false);
    Fill(*child, 2, Vector3f(0, 0, -10), 1.0f);

    Morva::Material* material = Morva::Material::CreateMaterialFromCode();
    // All four share one material, so a renderer missing from the list cannot be missing for want
    // of one.
    for (ParticleSystem* system : {burst, never, lit, parent}) RendererOf(*system).SetMaterialRaw(0, material);

    // Builds the draw list afresh on each call and returns the listed systems in list order. Every
    // renderer is offered as a node, without culling, so leaving one out is the list builder's
    // decision. Opaque and transparent entries are both read, so the result does not depend on
    // which list the material puts them in.
    auto listed = [&] {
        // Must live until the entries have been read: each entry reaches its renderer through a
        // pointer to a node.
        CullResults results;
        for (ParticleSystem* system : {burst, never, lit, parent}) {
            RenderNode node;
            node.renderer = &RendererOf(*system);
            node.transformInfo = RendererOf(*system).GetTransformInfo();
            results.nodes.push_back(node);
        }
        RenderLoop loop;
        BuildRenderObjectLists(loop, results);
        std::vector<ParticleSystem*> systems;
        device->recorder.chunks.clear();
        for (const RenderObjectList* list : {&loop.opaqueObjects, &loop.transparentObjects}) {
            for (const RenderObjectEntry& entry : *list) {
                auto* renderer = static_cast<ParticleSystemRenderer*>(entry.node->renderer);
                systems.push_back(renderer->GetParticleSystem());
                renderer->Render(entry.subsetIndex, channels);
            }
        }
        // Holds one to one because each entry is drawn separately and has far fewer than 5333
        // particles, so it fills exactly one chunk. An entry with nothing to draw would leave the
        // chunk count behind.
        EXPECT_EQ(device->recorder.chunks.size(), systems.size()) << "every listed renderer draws";
        return systems;
    };

    burst->Play();
    for (int i = 0; i < 5; ++i) Frame(0.02f);
    ASSERT_GT(burst->GetParticleCount(), 0);
    EXPECT_EQ(listed(), (std::vector<ParticleSystem*>{burst, lit, parent}));

    burst->Stop();
    for (int i = 0; i < 25; ++i) Frame(0.02f);
    ASSERT_EQ(burst->GetParticleCount(), 0);
    // Stop lets live particles run out, so the system counts as playing until the last has died.
    // Checking both conditions makes sure the list is examined in the final state.
    ASSERT_FALSE(burst->IsPlaying());
    EXPECT_EQ(listed(), (std::vector<ParticleSystem*>{lit, parent}));

    // Emitted again, it is listed again.
    burst->Emit(4);
    // No frame is stepped after Emit, so the list has to see the new particles at once, even
    // though the system was stopped.
    EXPECT_EQ(listed(), (std::vector<ParticleSystem*>{burst, lit, parent}));
    DestroyObjectImmediate(material);
}

TEST_F(ParticleRendererTest, SizeIsLimitedToAShareOfTheViewWidth) {
    camera->SetOrthographic(false);
    const float farWidth = camera->GetFarPlaneWorldWidth();
    // The width of a perspective view grows in proportion to distance: width = farWidth x depth /
    // far, which gives 4 at this depth. A share of 0.5 then allows 2 units, and the particle of
    // size 10 is cut down to 2.
    const float depth = 4.0f * camera->GetFar() / farWidth;  // the view is 4 units wide there
    ParticleSystem* system = MakeDrawnSystem(1, Vector3f(0, 0, -depth), 10.0f);
    RendererOf(*system).SetMaxParticleSize(0.5f);
    RendererOf(*system).Render(0, channels);
    ASSERT_EQ(device->recorder.chunks.size(), 1u);
    const ParticleVertex* q = device->recorder.Quads(0);
    EXPECT_NEAR(q[1].position.x - q[0].position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(q[0].position.y - q[3].position.y, 2.0f, 1e-3f);

    // An orthographic camera limits by the far plane's width alone.
    device->recorder.chunks.clear();
    // The view does not widen with distance now, so the particle's depth no longer matters. The
    // expected limit is read from the camera rather than written as a number, because the width
    // also depends on the aspect ratio.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2.0f);
    RendererOf(*system).SetMaxParticleSize(0.25f);
    RendererOf(*system).Render(0, channels);
    const float limit = camera->GetFarPlaneWorldWidth() * 0.25f;
    EXPECT_NEAR(device->recorder.Quads(0)[1].position.x - device->recorder.Quads(0)[0].position.x, limit, 1e-3f);
}

TEST_F(ParticleRendererTest, SortModesOrderTheParticlesLeftInDrawnOrder) {
    struct Case {
        int mode;
        std::vector<float> expectedZ;
    };
    // Particles at z -1, -5, -3 with ages 0.1, 0.5, 0.3 (age = start lifetime - remaining).
    const Case cases[] = {
        {0, {-1, -5, -3}}, {1, {-5, -3, -1}},  // farthest first
        {2, {-1, -3, -5}},                     // youngest first, the oldest ends in front
        {3, {-5, -3, -1}},                     // oldest first
        {9, {-1, -5, -3}},                     // unknown modes leave the order
    };
    for (const Case& c : cases) {
        ParticleArrays p;
        p.SetSize(3);
        const float zs[3] = {-1, -5, -3};
        for (size_t i = 0; i < 3; ++i) {
            p.position[i] = Vector3f(0, 0, zs[i]);
            p.startLifetime[i] = 1.0f;
            // Ties the lifetime to the position: z = -5 gives 1 - 0.5 = 0.5 left, an age of 0.5.
            // After sorting, the same relation shows whether both channels moved together.
            p.lifetime[i] = 1.0f - (-zs[i]) * 0.1f;
            p.size[i] = float(i);
        }
        // With an identity matrix the depth is z itself. The render data may be null, in which
        // case only the particle arrays are reordered.
        SortParticles(c.mode, Matrix4x4f(), p, nullptr);
        std::vector<float> z;
        for (size_t i = 0; i < 3; ++i) {
            z.push_back(p.position[i].z);
            // Every channel moves with its particle.
            EXPECT_NEAR(p.lifetime[i], 1.0f + p.position[i].z * 0.1f, 1e-6f);
        }
        EXPECT_EQ(z, c.expectedZ) << "mode " << c.mode;
    }
}

// Sort keys are 32-bit integers. Converting a float outside that range, or a NaN, is undefined in
// C++, so those inputs need fixed results: the nearest limit, and 0 for NaN. Fractions are cut
// towards zero, so -1.9 becomes -1 and not -2.
TEST(ParticleSortKeys, KeysTruncateAndSaturate) {
    EXPECT_EQ(ParticleSortKey(1.9f), 1);
    EXPECT_EQ(ParticleSortKey(-1.9f), -1);
    EXPECT_EQ(ParticleSortKey(1e20f), INT32_MAX);
    EXPECT_EQ(ParticleSortKey(-1e20f), INT32_MIN);
    EXPECT_EQ(ParticleSortKey(std::nanf("")), 0);
}

TEST(ParticleSortKeys, LargeSortsMoveRenderDataWithTheParticles) {
    ParticleArrays p;
    const size_t n = 1000;  // beyond the pairs kept on the stack
    p.SetSize(n);
    ParticleRenderData data;
    // The second argument asks for the sheet index array as well, which the loop below fills; the
    // fixtures that pass false leave it alone.
    data.Allocate(n, true);
    for (size_t i = 0; i < n; ++i) {
        // 7919 shares no factor with 1000, so the products modulo 1000 run through each value from
        // 0 to 999 once, in scrambled order: i = 1 gives 919, i = 2 gives 838. All depths differ
        // and there are no ties to settle.
        const float z = -float((i * 7919) % n);
        p.position[i] = Vector3f(0, 0, z);
        p.lifetime[i] = p.startLifetime[i] = 1.0f;
        // Size and sheet index are derived from the depth and serve as tags. If the sort moved a
        // particle without its render data, the pairs would no longer match.
        data.sizes[i] = z;
        data.sheetIndices[i] = z * 2.0f;
    }
    SortParticles(1, Matrix4x4f(), p, &data);
    for (size_t i = 0; i < n; ++i) {
        // Compared exactly, without a tolerance, because sorting only moves the values and does no
        // arithmetic on them.
        ASSERT_EQ(data.sizes[i], p.position[i].z);
        ASSERT_EQ(data.sheetIndices[i], p.position[i].z * 2.0f);
        if (i > 0) {
            ASSERT_LE(p.position[i - 1].z, p.position[i].z);
        }
    }
}

// --- Geometry --------------------------------------------------------------------------------------

struct GeometryFixture {
    // Fills the inputs of the geometry generator by hand, so the vertex formulas can be tested
    // without a system, camera or device. Size and colour go into the render data, where the
    // renderer would have put its evaluated values. All n particles share one place, 10 units in
    // front of the camera.
    GeometryFixture(int mode, size_t n = 1) {
        settings.renderMode = mode;
        particles.SetSize(n);
        data.Allocate(n, false);
        for (size_t i = 0; i < n; ++i) {
            particles.position[i] = Vector3f(0, 0, -10);
            particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = 0.0f;
            data.sizes[i] = 1.0f;
            data.colors[i] = ColorRGBA32(10, 20, 30, 40);
        }
    }
    // Rebuilds the constants from the settings on each call, so a test can change a setting or
    // velocity and simply generate again.
    std::vector<ParticleVertex> Generate() {
        constants.Setup(Matrix4x4f(), Matrix4x4f(), settings, 1, 1);
        // Has to follow Setup, which computes the constants. The huge value lifts the on-screen
        // size limit, so that the corners show the plain formula.
        constants.sizeConstant = 1e9f;
        std::vector<ParticleVertex> out(particles.GetSize() * 4);
        EXPECT_TRUE(GenerateParticleGeometry(out.data(), constants, particles, data, 0, particles.GetSize()));
        return out;
    }
    ParticleRendererSettings settings;
    ParticleGeometryConstants constants;
    ParticleArrays particles;
    ParticleRenderData data;
};

void ExpectVector(const Vector3f& actual, const Vector3f& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(ParticleGeometry, BillboardCornersUVsAndNormals) {
    GeometryFixture f(ParticleRendererSettings::kBillboard);
    std::vector<ParticleVertex> v = f.Generate();
    // Corners run clockwise from the top left, each half the size of 1 away from the centre along
    // x and y. The texture coordinates below follow the same order, with v = 1 at the top.
    ExpectVector(v[0].position, Vector3f(-0.5f, 0.5f, -10), "top left");
    ExpectVector(v[1].position, Vector3f(0.5f, 0.5f, -10), "top right");
    ExpectVector(v[2].position, Vector3f(0.5f, -0.5f, -10), "bottom right");
    ExpectVector(v[3].position, Vector3f(-0.5f, -0.5f, -10), "bottom left");
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].u, uv[k][0]);
        EXPECT_EQ(v[k].v, uv[k][1]);
        EXPECT_EQ(v[k].tangent[2], 0.0f);
        EXPECT_EQ(v[k].color.a, 40);
        // Normal direction 1: the normals face the camera.
        ExpectVector(v[k].normal, Vector3f(0, 0, 1), "normal");
    }
    // Normal direction 0: they point outwards from the centre, bent by 0.7071.
    f.settings.normalDirection = 0.0f;
    v = f.Generate();
    // The corner's direction from the centre, (-0.5, 0.5), brought to length 1: 0.5 / 0.7071 =
    // 0.7071. At direction 0 no part faces the camera, so z is 0.
    ExpectVector(v[0].normal, Vector3f(-0.70710677f, 0.70710677f, 0), "outward normal");
    ExpectVector(v[2].normal, Vector3f(0.70710677f, -0.70710677f, 0), "outward normal");
}

TEST(ParticleGeometry, StretchedQuadRunsFromHeadToTail) {
    GeometryFixture f(ParticleRendererSettings::kStretched);
    f.particles.velocity[0] = Vector3f(1, 0, 0);
    f.settings.lengthScale = 2.0f;
    f.settings.velocityScale = 0.0f;
    std::vector<ParticleVertex> v = f.Generate();
    // Tail = p - v (velocityScale + lengthScale x size / |v|) = p - (2, 0, 0); side = (0, -1).
    ExpectVector(v[0].position, Vector3f(0, -0.5f, -10), "head side");
    ExpectVector(v[1].position, Vector3f(-2, -0.5f, -10), "tail side");
    ExpectVector(v[2].position, Vector3f(-2, 0.5f, -10), "tail other side");
    ExpectVector(v[3].position, Vector3f(0, 0.5f, -10), "head other side");
    // u runs along the stretch, 0 at the head and 1 at the tail, so the texture follows the
    // direction of travel.
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[1].u, 1.0f);

    // The velocity scale adds length per unit of speed.
    f.particles.velocity[0] = Vector3f(2, 0, 0);
    f.settings.velocityScale = 1.5f;
    v = f.Generate();
    // At speed 2 the tail lies 2 x (1.5 + 2 x 1 / 2) = 5 units behind. The velocity scale
    // contributes 3 of these; the length scale still gives 2, as in the first case, because it is
    // divided by the speed.
    ExpectVector(v[1].position, Vector3f(-2 * (1.5f + 2.0f / 2.0f), -0.5f, -10), "scaled tail");
}

TEST(ParticleGeometry, StretchedQuadsOfZeroArea) {
    struct Case {
        Vector3f velocity;
        const char* what;
    };
    // In each case no usable direction on screen is left. A slow particle would mean dividing by a
    // speed near zero, and the last one moves straight away from the camera, so it has no sideways
    // motion to stretch along.
    const Case cases[] = {{Vector3f(0, 0, 0), "at rest"},
                          {Vector3f(0.003f, 0, 0), "below the threshold"},
                          {Vector3f(0, 0, -1), "along the line of sight"}};
    for (const Case& c : cases) {
        GeometryFixture f(ParticleRendererSettings::kStretched);
        f.particles.velocity[0] = c.velocity;
        const std::vector<ParticleVertex> v = f.Generate();
        // The cross product of the two edges leaving corner 0 has the quad's area as its length.
        // It is 0 however the quad collapses, so the test need not say where the corners end up.
        const Vector3f a = v[1].position - v[0].position, b = v[3].position - v[0].position;
        EXPECT_NEAR(Magnitude(Cross(a, b)), 0.0f, 1e-6f) << c.what;
    }
}

TEST(ParticleGeometry, HorizontalAndVerticalQuadsLieInTheirPlanes) {
    for (int mode : {ParticleRendererSettings::kHorizontalBillboard, ParticleRendererSettings::kVerticalBillboard}) {
        GeometryFixture f(mode);
        const std::vector<ParticleVertex> v = f.Generate();
        for (int k = 0; k < 4; ++k) {
            const Vector3f d = v[k].position - Vector3f(0, 0, -10);
            // Corners lie at half the size from the centre, so the edge is size x 0.7071.
            EXPECT_NEAR(Magnitude(d), 0.5f, 1e-4f);
            if (mode == ParticleRendererSettings::kHorizontalBillboard)
                EXPECT_NEAR(d.y, 0.0f, 1e-5f) << "horizontal: in the x-z plane";
            else
                EXPECT_NEAR(d.z, 0.0f, 1e-5f) << "vertical: facing the camera's forward axis";
        }
        // Neighbouring corners are a quarter turn apart at distance 0.5, so an edge is 0.5 x
        // 1.4142 = 0.7071. These quads come out smaller than a billboard of the same size, whose
        // edge is 1.
        EXPECT_NEAR(Magnitude(v[1].position - v[0].position), 0.70710677f, 1e-4f);
    }
}

TEST(ParticleGeometry, SheetIndexPicksTheTileAndTheNextFrame) {
    ParticleGeometryConstants c;
    ParticleRendererSettings settings;
    c.Setup(Matrix4x4f(), Matrix4x4f(), settings, 4, 2);
    struct Case {
        float index;
        float uL, uR, vB, vT, nextUL, nextVB, blend;
    };
    // The sheet has 4 x 2 = 8 frames, and index x 8 gives the frame, with row 0 at the top. 0.0625
    // x 8 = 0.5 is frame 0 blended halfway into frame 1. 0.875 x 8 = 7 is column 3 of row 1; its
    // next frame, 8, would be column 0 of row 2, whose lower edge is v = -0.5. The next frame does
    // not wrap to the start, but its blend is 0 there.
    const Case cases[] = {
        {0.5f, 0.0f, 0.25f, 0.0f, 0.5f, 0.25f, 0.0f, 0.0f},     // frame 4: column 0 of row 1
        {0.0f, 0.0f, 0.25f, 0.5f, 1.0f, 0.25f, 0.5f, 0.0f},     // frame 0: top row
        {0.0625f, 0.0f, 0.25f, 0.5f, 1.0f, 0.25f, 0.5f, 0.5f},  // halfway to frame 1
        {0.875f, 0.75f, 1.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f},   // last frame: the next lies below the sheet
    };
    for (const Case& k : cases) {
        const ParticleSheetUV uv = ComputeParticleSheetUV(c, k.index);
        EXPECT_FLOAT_EQ(uv.uL, k.uL) << k.index;
        EXPECT_FLOAT_EQ(uv.uR, k.uR) << k.index;
        EXPECT_FLOAT_EQ(uv.vB, k.vB) << k.index;
        EXPECT_FLOAT_EQ(uv.vT, k.vT) << k.index;
        EXPECT_FLOAT_EQ(uv.nextUL, k.nextUL) << k.index;
        EXPECT_FLOAT_EQ(uv.nextVB, k.nextVB) << k.index;
        EXPECT_FLOAT_EQ(uv.blend, k.blend) << k.index;
    }
}

// --- Mesh particles ----------------------------------------------------------------------------------

class RecordingMeshSink final : public ParticleMeshSink {
  public:
    // Hands out zeroed buffers that stay valid until the next call replaces them, and does not
    // refuse. 52 bytes per vertex is the stride with normals and tangents, the largest of those
    // tested below, so layouts of 24 or 36 bytes fit too.
    bool GetChunk(uint32_t mask, uint32_t vertices, uint32_t indices, void** outVertices,
                  uint16_t** outIndices) override {
        masks.push_back(mask);
        vertexBytes.assign(size_t(vertices) * 52, 0);
        indexValues.assign(indices, 0);
        *outVertices = vertexBytes.data();
        *outIndices = indexValues.data();
        return true;
    }
    // Records the counts actually drawn, which may be lower than those requested. The indices are
    // copied because the next GetChunk overwrites the buffer.
    void DrawChunk(uint32_t vertices, uint32_t indices) override {
        batches.push_back({vertices, indices});
        lastIndices = indexValues;
    }
    std::vector<uint32_t> masks;
    std::vector<std::pair<uint32_t, uint32_t>> batches;
    std::vector<uint8_t> vertexBytes;
    std::vector<uint16_t> indexValues, lastIndices;
};

struct MeshRecordFixture {
    // The record points into this object's own vectors and members, so a copy of the fixture would
    // still refer to the original; keep it in place while the record is in use. Vertices lie along
    // x at 0, 1, 2 and so on, which makes each one recognisable after a transform.
    MeshRecordFixture(uint32_t vertexCount, uint32_t indexCount) : positions(vertexCount), indices(indexCount) {
        for (uint32_t i = 0; i < vertexCount; ++i) positions[i] = Vector3f(float(i), 0, 0);
        // The remainder keeps each index within the mesh: with 4 vertices they run 0, 1, 2, 3, 0
        // and so on.
        for (uint32_t i = 0; i < indexCount; ++i) indices[i] = uint16_t(i % vertexCount);
        record.vertexCount = vertexCount;
        record.position = StrideIterator<Vector3f>(positions.data(), sizeof(Vector3f));
        // A stride of 0 never advances, so this one normal serves all vertices. The tangent,
        // colour and texture coordinates below do the same.
        record.normal = StrideIterator<Vector3f>(&normal, 0);
        record.tangent = StrideIterator<Vector4f>(&tangent, 0);
        record.color = StrideIterator<ColorRGBA32>(&color, 0);
        record.uv = StrideIterator<Vector2f>(&uv, 0);
        record.indices = indices.data();
        record.indexCount = indexCount;
    }
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    Vector3f normal{0, 0, 1};
    Vector4f tangent{1, 0, 0, -1};
    ColorRGBA32 color{255, 255, 255, 255};
    Vector2f uv{0.25f, 0.75f};
    ParticleMeshRecord record;
};

TEST(ParticleMeshes, BatchesStayWithin16BitIndicesAndSkipOversizedMeshes) {
    struct Case {
        uint32_t vertices, indices;
        size_t particles;
        std::vector<std::pair<uint32_t, uint32_t>> batches;
    };
    // Vertices are capped strictly: two copies make 60000, and a third would make 90000. Indices
    // are not held to one simple cap: a batch of several copies may reach 36000, while a single
    // mesh of 33000 is already refused. A change to the batching must keep both results. A skipped
    // mesh leaves no batch at all.
    const Case cases[] = {
        {30000, 30, 3, {{60000, 60}, {30000, 30}}},  // the third would pass 65536 vertices
        {4, 12000, 4, {{12, 36000}, {4, 12000}}},    // 36000 indices before the fourth particle
        {70000, 3, 2, {}},                           // never fits one batch: skipped
        {4, 33000, 2, {}},                           // too many indices for a batch of its own
    };
    for (const Case& c : cases) {
        MeshRecordFixture mesh(c.vertices, c.indices);
        ParticleArrays p;
        p.SetSize(c.particles);
        ParticleRenderData data;
        data.Allocate(c.particles, false);
        for (size_t i = 0; i < c.particles; ++i) {
            p.position[i] = Vector3f(0, 0, 0);
            p.rotation[i] = 0.0f;
            data.sizes[i] = 1.0f;
            data.colors[i] = ColorRGBA32(255, 255, 255, 255);
        }
        RecordingMeshSink sink;
        GenerateMeshParticles(sink, &mesh.record, 1, 0, p, data);
        EXPECT_EQ(sink.batches, c.batches) << c.vertices << " vertices, " << c.indices << " indices";
    }
}

TEST(ParticleMeshes, VerticesAreScaledRotatedTintedAndIndicesRebased) {
    MeshRecordFixture mesh(3, 3);
    ParticleArrays p;
    p.SetSize(2);
    // Turns on the channel written in the loop below, so it has to come first.
    p.SetUsesAxisOfRotation();
    ParticleRenderData data;
    data.Allocate(2, false);
    for (size_t i = 0; i < 2; ++i) {
        p.position[i] = Vector3f(0, 10, 0);
        p.rotation[i] = 3.14159265f * 0.5f;
        p.axisOfRotation[i] = Vector3f(0, 0, 0);  // a zero axis turns about y
        data.sizes[i] = 2.0f;
        data.colors[i] = ColorRGBA32(128, 255, 0, 255);
    }
    RecordingMeshSink sink;
    // The result is 1 here, where both copies of the three-vertex mesh fit one batch. The mask 34
    // asks for normals and tangents, which gives the 52-byte vertex read back below.
    ASSERT_EQ(GenerateMeshParticles(sink, &mesh.record, 1, 34, p, data), 1);
    EXPECT_EQ(sink.masks[0], 47u);
    // Mirrors the generated vertex with all its channels: 12 + 12 + 4 + 8 + 16 = 52 bytes. The
    // assertion below fails the build if padding ever shifts a field, as the buffer is read
    // through this type.
    struct Vertex52 {
        Vector3f position, normal;
        ColorRGBA32 color;
        Vector2f uv;
        float tangent[4];
    };
    static_assert(sizeof(Vertex52) == 52);
    const Vertex52* v = reinterpret_cast<const Vertex52*>(sink.vertexBytes.data());
    // Vertex 1 at (1, 0, 0), scaled by 2 and turned 90 degrees about y: (0, 0, -2) from the particle.
    ExpectVector(v[1].position, Vector3f(0, 10, -2), "turned about y");
    ExpectVector(v[1].normal, Vector3f(1, 0, 0), "normal turned, not scaled");
    EXPECT_EQ(v[1].color.r, 128);  // ((255 + 1) x 128) >> 8
    // Adding 1 to the mesh colour makes white neutral: (256 x 255) >> 8 = 255. Without it the
    // result would be 254, darkening each tinted particle slightly.
    EXPECT_EQ(v[1].color.g, 255);
    EXPECT_EQ(v[1].color.b, 0);
    EXPECT_EQ(v[1].uv.x, 0.25f);
    // The fourth component is the sign of the tangent frame, not a direction, so rotation and size
    // must leave it as the mesh has it.
    EXPECT_EQ(v[1].tangent[3], -1.0f);
    // The second copy repeats 0, 1, 2 raised by the 3 vertices of the first.
    EXPECT_EQ(sink.lastIndices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(ParticleMeshes, NormalTangentMaskAndMeshChoice) {
    // Only the bits for normals (0x2) and tangents (0x20) count, and others such as 0x1 and 0x10
    // are dropped. 0x21 becomes 0x22 = 34.
    EXPECT_EQ(ComputeParticleNormalTangentMask(0x1), 0);
    EXPECT_EQ(ComputeParticleNormalTangentMask(0x3), 2);
    EXPECT_EQ(ComputeParticleNormalTangentMask(0x23), 34);
    EXPECT_EQ(ComputeParticleNormalTangentMask(0x21), 34);
    // A tangent alone brings the normals.
    EXPECT_EQ(ComputeParticleNormalTangentMask(0x21), 34);
    EXPECT_EQ(ComputeParticleNormalTangentMask(0x10), 0);
    // Position, colour and texture coordinates take 12 + 4 + 8 = 24 bytes. Normals add 12 to make
    // 36, tangents another 16 to make 52.
    EXPECT_EQ(ParticleMeshVertexStride(0), 24u);
    EXPECT_EQ(ParticleMeshVertexStride(2), 36u);
    EXPECT_EQ(ParticleMeshVertexStride(34), 52u);
    // Every seed picks one of the meshes; over many seeds all are used about equally.
    int counts[3] = {0, 0, 0};
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        const int k = ChooseParticleMesh(seed, 3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++counts[k];
    }
    // 3000 seeds over 3 meshes should give about 1000 each. The seeds are consecutive numbers, so
    // the choice has to spread neighbouring values as well.
    for (int count : counts) EXPECT_NEAR(count, 1000, 150);
}

// Builds a unit square of two triangles and gives each submesh the same six indices. The number of
// submeshes is set before their triangles, since SetTriangles addresses them by index. The caller
// destroys the mesh.
Morva::Mesh* MakeParticleTestMesh(int submeshes) {
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetSubMeshCount(uint32_t(submeshes));
    for (int s = 0; s < submeshes; ++s) mesh->SetTriangles(triangles, 6, uint32_t(s));
    return mesh;
}

TEST_F(ParticleRendererTest, MeshCachePacksUsableMeshesAndForgetsDeletedOnes) {
    ParticleSystem* system = MakeDrawnSystem(2);
    ParticleSystemRenderer& renderer = RendererOf(*system);
    Morva::Mesh* twoParts = MakeParticleTestMesh(2);
    Morva::Mesh* quad = MakeParticleTestMesh(1);
    renderer.SetMeshReference(0, PPtr<Morva::Mesh>());
    renderer.SetMeshReference(1, PPtr<Morva::Mesh>(quad));
    renderer.SetMeshReference(2, PPtr<Morva::Mesh>(twoParts));
    // The cache is filled here, not by the setters. Of the three references the first is empty and
    // the third has two submeshes, so only the quad remains and moves up to slot 0.
    renderer.UpdateCachedMeshes();
    EXPECT_EQ(renderer.GetCachedMesh(0), quad) << "the second reference becomes the first cached mesh";
    EXPECT_EQ(renderer.GetCachedIndices(0).size(), 6u);
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr) << "a mesh with two submeshes is not used";

    renderer.SetRenderMode(ParticleRendererSettings::kMesh);
    renderer.Render(0, channels);
    ASSERT_EQ(device->recorder.chunks.size(), 1u);
    EXPECT_EQ(device->recorder.chunks[0].mode, kDrawIndexedTriangles);
    EXPECT_EQ(device->recorder.chunks[0].vertices, 8u);
    EXPECT_EQ(device->recorder.chunks[0].indices, 12u);
    // Each copy has 6 indices, so entry 6 opens the second one: the mesh's index 0 plus the 4
    // vertices of the first copy.
    EXPECT_EQ(device->recorder.chunks[0].indexValues[6], 4u) << "the second copy's indices are rebased";

    // Deleted without another UpdateCachedMeshes call, so the cache itself must notice that the
    // mesh has gone and not return a stale pointer.
    DestroySingleObject(quad);
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
    device->recorder.chunks.clear();
    renderer.Render(0, channels);
    EXPECT_TRUE(device->recorder.chunks.empty()) << "no usable mesh: nothing drawn";
    DestroySingleObject(twoParts);
}

TEST_F(ParticleRendererTest, CachedIndicesPastTheMeshsVerticesAreNotDrawn) {
    ParticleSystem* system = MakeDrawnSystem(2);
    ParticleSystemRenderer& renderer = RendererOf(*system);
    Morva::Mesh* mesh = MakeParticleTestMesh(1);
    renderer.SetMeshReference(0, PPtr<Morva::Mesh>(mesh));
    renderer.UpdateCachedMeshes();
    renderer.SetRenderMode(ParticleRendererSettings::kMesh);
    // The mesh shrinks after the cache was built: its six cached indices reach vertex 3.
    const uint32_t triangle[3] = {0, 1, 2};
    // The triangles shrink before the vertices, because the old ones still use vertex 3. The mesh
    // stays consistent throughout, and only the renderer's cached indices are out of date.
    ASSERT_TRUE(mesh->SetTriangles(triangle, 3, 0));
    const Vector3f three[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh->SetVertices(three, 3);
    ASSERT_EQ(mesh->GetVertexCount(), 3u);
    renderer.Render(0, channels);
    EXPECT_TRUE(device->recorder.chunks.empty()) << "indices past the vertices are never written";
    renderer.UpdateCachedMeshes();
    renderer.Render(0, channels);
    ASSERT_EQ(device->recorder.chunks.size(), 1u);
    // The refreshed cache holds one triangle, so two particles give 2 x 3 = 6 indices.
    EXPECT_EQ(device->recorder.chunks[0].indices, 6u);
    DestroySingleObject(mesh);
}

TEST_F(ParticleRendererTest, BoundsComeFromTheSystemAndMakeTheRendererVisible) {
    ParticleSystem* system = MakeDrawnSystem(0);
    ParticleSystemRenderer& renderer = RendererOf(*system);
    EXPECT_FALSE(renderer.GetVisible()) << "invisible until the first bounds";
    ParticleSystemRunState& state = system->GetRunState();
    state.minBounds = Vector3f(-1, -2, -3);
    state.maxBounds = Vector3f(3, 2, 1);
    // Hands the bounds in the run state to the renderer, turning corners into centre and extents:
    // x from -1 to 3 gives centre 1 and extent 2. This only queues the renderer; it becomes
    // visible once UpdateRenderer has run.
    system->FinishUpdate();
    ExpectVector(renderer.GetStoredLocalAABB().GetCenter(), Vector3f(1, 0, -1), "centre");
    ExpectVector(renderer.GetStoredLocalAABB().GetExtent(), Vector3f(2, 2, 2), "extents");
    EXPECT_TRUE(renderer.IsInUpdateList());
    renderer.UpdateRenderer();
    EXPECT_TRUE(renderer.GetVisible());

    // The world box moves with the position and rotation, never scaled.
    Morva::Transform* transform = system->GetGameObjectPtr()->GetTransform();
    transform->SetPosition(Vector3f(10, 0, 0));
    transform->SetLocalScale(Vector3f(5, 5, 5));
    // The position moves the centre from 1 to 11. If the scale of 5 were applied, the centre would
    // lie at 15 and the extents would be 10.
    ExpectVector(renderer.ComputeWorldAABB().GetCenter(), Vector3f(11, 0, -1), "world centre");
    ExpectVector(renderer.ComputeWorldAABB().GetExtent(), Vector3f(2, 2, 2), "world extents");

    // Stretched billboards stop the system from being procedural.
    renderer.SetRenderMode(ParticleRendererSettings::kStretched);
    EXPECT_EQ(GetParticleRendererServices().getRenderMode(*system), 1);
}

TEST_F(ParticleRendererTest, ASystemAddedFromCodeBringsItsRenderer) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("WithRenderer");
    m_Objects.push_back(go->GetInstanceID());
    std::string error;
    ASSERT_NE(AddComponentWithChecks(*go, ParticleSystem::kClassID, nullptr, &error), nullptr) << error;
    ParticleSystemRenderer* renderer = go->QueryComponent<ParticleSystemRenderer>();
    // Asserted rather than expected, because the following lines dereference the renderer.
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    // The new renderer starts with one material slot that is empty, shown by the instance ID 0.
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), 0);
}

TEST_F(ParticleRendererTest, StoredSettingsAreCorrected) {
    ParticleSystem* system = MakeDrawnSystem(0);
    ParticleSystemRenderer& renderer = RendererOf(*system);
    // Written straight into the settings, past the setters, the way values from stored data
    // arrive. CheckConsistency then has to pull them back into range: -3 becomes 0 and 4 becomes
    // 1.
    renderer.GetSettings().maxParticleSize = -3.0f;
    renderer.GetSettings().normalDirection = 4.0f;
    renderer.CheckConsistency();
    EXPECT_EQ(renderer.GetSettings().maxParticleSize, 0.0f);
    EXPECT_EQ(renderer.GetSettings().normalDirection, 1.0f);
    // A NaN compares false with both limits, so a clamp built on comparisons alone can let it
    // through; it has to end up as 0.
    renderer.GetSettings().normalDirection = std::nanf("");
    renderer.CheckConsistency();
    EXPECT_EQ(renderer.GetSettings().normalDirection, 0.0f);
    renderer.Reset();
    EXPECT_EQ(renderer.GetSettings().lengthScale, 2.0f);
    EXPECT_EQ(renderer.GetSettings().maxParticleSize, 0.5f);
}

}  // namespace

namespace particletest {
// Cameras, behaviours and meshes for the renderer's cases (called by the suite's class registration).
void RegisterParticleRendererTestClasses() {
    RegisterBehaviourClasses();
    RegisterMeshClasses();
    // SetUp creates its camera object by the class name, so the class must be registered before
    // the first case runs.
    RegisterCameraClasses();
    // Materials, for the draw list's entries.
    RegisterShaderAssetClasses();
}
}  // namespace particletest
