// The trail renderer: points recorded by distance and aged out after m_Time, the strip's texture
// coordinates and five colours, the box it keeps, autodestruction and its stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Geometry/LineStrip.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Particles/tests/ParticleDrawRecorder.h"
#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Time/TimeManager.h"

using particletest::ParticleRecordingDevice;
using particletest::ParticleWorldTest;

namespace {

class TrailRendererTest : public ParticleWorldTest {
  protected:
    void SetUp() override {
        ParticleWorldTest::SetUp();
        device = new ParticleRecordingDevice();
        SetGfxDevice(device);
        if (GetRenderManagerPtr() == nullptr) InitializeRenderManager();
        Morva::GameObject* cameraObject = CreateGameObject("TrailCamera", "Transform", "Camera", nullptr);
        m_Objects.push_back(cameraObject->GetInstanceID());
        camera = cameraObject->QueryComponent<Morva::Camera>();
        camera->Reset();
        cameraObject->GetTransform()->SetPosition(Vector3f(0, 0, -10));
        GetRenderManager().SetCurrentCamera(camera);

        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Trail");
        m_Objects.push_back(go->GetInstanceID());
        std::string error;
        trail = static_cast<Morva::TrailRenderer*>(
            AddComponentByClassID(*go, Morva::TrailRenderer::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(trail, nullptr) << error;
        trail->Reset();
        transform = go->GetTransform();
    }
    void TearDown() override {
        GetRenderManager().SetCurrentCamera(nullptr);
        ParticleWorldTest::TearDown();
        DestroyGfxDevice();
    }
    float Now() const { return m_Time->GetCurTime(); }
    void MoveTo(const Vector3f& p) {
        transform->SetPosition(p);
        trail->OnTransformChanged();
    }
    ParticleRecordingDevice* device = nullptr;
    Morva::Camera* camera = nullptr;
    Morva::TrailRenderer* trail = nullptr;
    Morva::Transform* transform = nullptr;
};

TEST_F(TrailRendererTest, PointsAgeOutAfterTheirTime) {
    trail->UpdateRenderer();  // Reset marks the trail moved: the first point
    ASSERT_EQ(trail->GetPoints().size(), 1u);
    const float added = trail->GetPointTimes().front();
    EXPECT_EQ(added, Now());
    AdvanceClock(1.0f);
    MoveTo(Vector3f(1, 0, 0));
    trail->UpdateRenderer();
    ASSERT_EQ(trail->GetPoints().size(), 2u);
    EXPECT_EQ(trail->GetPoints().front().x, 1.0f) << "newest first";

    // Exactly m_Time later the first point is still there; just after, it is gone.
    AdvanceClock(4.0f);
    ASSERT_EQ(Now(), added + 5.0f);
    trail->UpdateRenderer();
    EXPECT_EQ(trail->GetPoints().size(), 2u);
    AdvanceClock(0.01f);
    trail->UpdateRenderer();
    ASSERT_EQ(trail->GetPoints().size(), 1u);
    EXPECT_EQ(trail->GetPoints().back().x, 1.0f);
    EXPECT_TRUE(trail->IsInUpdateList()) << "the trail keeps itself on the per-frame list";
}

// The trail puts itself back on the per-frame list during its update: the frame's drain updates it
// once and leaves it listed for the next frame (it used to update it again and again).
TEST_F(TrailRendererTest, TheFrameDrainUpdatesATrailOnceAndKeepsItListed) {
    trail->SetNeedsPerFrameUpdate(true);
    Morva::Renderer::UpdateRenderersOnList();
    ASSERT_EQ(trail->GetPoints().size(), 1u);
    EXPECT_TRUE(trail->IsInUpdateList());
    MoveTo(Vector3f(1, 0, 0));
    Morva::Renderer::UpdateRenderersOnList();
    EXPECT_EQ(trail->GetPoints().size(), 2u);
    EXPECT_TRUE(trail->IsInUpdateList());
    trail->SetNeedsPerFrameUpdate(false);
}

TEST_F(TrailRendererTest, APointNeedsMoreThanTheMinimumDistance) {
    trail->SetMinVertexDistance(0.5f);
    trail->UpdateRenderer();
    MoveTo(Vector3f(0.5f, 0, 0));
    trail->UpdateRenderer();
    EXPECT_EQ(trail->GetPoints().size(), 1u) << "exactly the minimum distance adds none";
    MoveTo(Vector3f(0.5001f, 0, 0));
    trail->UpdateRenderer();
    EXPECT_EQ(trail->GetPoints().size(), 2u);
    // Without a move nothing is added, however far the last point is.
    trail->UpdateRenderer();
    EXPECT_EQ(trail->GetPoints().size(), 2u);
}

TEST_F(TrailRendererTest, TwoPointsDrawAStripOfFourVertices) {
    ChannelAssigns channels;
    trail->UpdateRenderer();
    trail->Render(0, channels);
    EXPECT_TRUE(device->recorder.chunks.empty()) << "one point draws nothing";

    MoveTo(Vector3f(2, 0, 0));
    trail->UpdateRenderer();
    trail->Render(0, channels);
    ASSERT_EQ(device->recorder.chunks.size(), 1u);
    const auto& chunk = device->recorder.chunks[0];
    EXPECT_EQ(chunk.mask, 13u);
    EXPECT_EQ(chunk.mode, kDrawTriangleStrip);
    EXPECT_EQ(chunk.writtenVertices, 4u);
    EXPECT_TRUE(chunk.drawn);
    const LineStripVertex* v = reinterpret_cast<const LineStripVertex*>(chunk.bytes.data());
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].u, uv[k][0]) << k;
        EXPECT_EQ(v[k].v, uv[k][1]) << k;
    }
    // The Reset colours: the oldest point (t = 1) is transparent white.
    EXPECT_EQ(v[0].color.a, 255);
    EXPECT_EQ(v[2].color.a, 0);
    EXPECT_EQ(v[2].color.r, 255);
    // The vertices are in camera space; the device's world matrix puts them back.
    const Matrix4x4f& world = chunk.worldAtDraw;
    const Vector3f head = world.MultiplyPoint3((v[0].position + v[1].position) * 0.5f);
    EXPECT_NEAR(head.x, 2.0f, 1e-4f);
    EXPECT_NEAR(head.z, 0.0f, 1e-4f);
    // Width 1: the pair lies one unit apart.
    EXPECT_NEAR(Magnitude(v[1].position - v[0].position), 1.0f, 1e-4f);
}

TEST_F(TrailRendererTest, FiveColoursAreSampledAlongTheTrail) {
    TrailColors& colors = trail->GetColors();
    colors.m_Color[0] = ColorRGBA32(0, 0, 0, 255);
    colors.m_Color[1] = ColorRGBA32(100, 0, 0, 255);
    colors.m_Color[2] = ColorRGBA32(200, 0, 0, 255);
    colors.m_Color[3] = ColorRGBA32(200, 0, 0, 255);
    colors.m_Color[4] = ColorRGBA32(0, 0, 0, 0);
    trail->UpdateRenderer();
    MoveTo(Vector3f(1, 0, 0));
    trail->UpdateRenderer();
    MoveTo(Vector3f(2, 0, 0));
    trail->UpdateRenderer();
    ChannelAssigns channels;
    trail->Render(0, channels);
    ASSERT_EQ(device->recorder.chunks.size(), 1u);
    const LineStripVertex* v = reinterpret_cast<const LineStripVertex*>(device->recorder.chunks[0].bytes.data());
    // t = 0.5: a = 131071, k = 1, f = 255: 100 + ((200 - 100) x 255 >> 8) = 199.
    EXPECT_EQ(v[2].color.r, 199);
    EXPECT_EQ(v[2].color.a, 255);
    // t = 1: k = 3, f = 255 towards colour 4: 200 + ((0 - 200) x 255 >> 8) = 0 (shift rounds down).
    EXPECT_EQ(v[4].color.r, 0);
    EXPECT_EQ(v[4].color.a, 0);
    EXPECT_EQ(v[0].color.r, 0);
}

TEST_F(TrailRendererTest, TheBoxCoversThePointsAndTheWidth) {
    trail->SetWidths(2.0f, 0.0f);
    trail->UpdateRenderer();
    MoveTo(Vector3f(4, 0, 0));
    trail->UpdateRenderer();
    EXPECT_EQ(trail->GetTrailMax().x, 5.0f) << "grown by half the larger width";
    ChannelAssigns channels;
    trail->Render(0, channels);
    // The draw recomputes the box from the points: (0..4) +- 1.
    EXPECT_EQ(trail->GetTrailMin().x, -1.0f);
    EXPECT_EQ(trail->GetTrailMax().x, 5.0f);
    EXPECT_EQ(trail->GetTrailMin().y, -1.0f);
    const AABB& world = trail->GetWorldAABB();
    EXPECT_EQ(world.GetCenter().x, 2.0f);
    EXPECT_EQ(world.GetExtent().x, 3.0f);
}

TEST_F(TrailRendererTest, AutodestructWaitsForATrailThatHadPoints) {
    trail->SetAutodestruct(true);
    // Never moved beyond its first point: never destroyed.
    for (int i = 0; i < 3; ++i) {
        trail->UpdateRenderer();
        AdvanceClock(1.0f);
    }
    EXPECT_FALSE(trail->HadPoints());
    MoveTo(Vector3f(3, 0, 0));
    trail->UpdateRenderer();
    EXPECT_TRUE(trail->HadPoints());
}

}  // namespace
