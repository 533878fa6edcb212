// The line renderer: a camera-facing strip of two vertices per point with widths and colours running
// from the first point to the last, its bounds in world or local space, visibility by point count,
// SetPosition's range check and the stored line settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Geometry/LineStrip.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"

namespace {

// Each test starts with a camera at (0, 0, -5) that looks along +z and a line in the state Reset
// leaves, two points at (0, 0, 0) and (0, 0, 1). Tests change the line and read the strip back
// through Draw, which needs the current camera set here.
class LineRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        meshtest::EnsureMeshTestEngine();
        // TearDown leaves the render manager in place, so only the first test to run creates it.
        if (GetRenderManagerPtr() == nullptr) InitializeRenderManager();
        Morva::GameObject* cameraObject = CreateGameObject("LineCamera", "Transform", "Camera", nullptr);
        // IDs are kept instead of pointers: TearDown looks each one up again and skips an object
        // that no longer exists.
        objects.push_back(cameraObject->GetInstanceID());
        camera = cameraObject->QueryComponent<Morva::Camera>();
        camera->Reset();
        cameraObject->GetTransform()->SetPosition(Vector3f(0, 0, -5));
        GetRenderManager().SetCurrentCamera(camera);
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Line");
        objects.push_back(go->GetInstanceID());
        std::string error;
        line = static_cast<Morva::LineRenderer*>(
            AddComponentByClassID(*go, Morva::LineRenderer::kClassID, nullptr, nullptr, &error));
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown, so
        // the objects recorded so far are destroyed.
        ASSERT_NE(line, nullptr) << error;
        line->Reset();
    }
    void TearDown() override {
        // The camera is taken out of the render manager before its object is destroyed, so the
        // manager is not left pointing at it.
        GetRenderManager().SetCurrentCamera(nullptr);
        for (int32_t id : objects)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
    }
    // Draws and returns the strip's vertices (none when nothing was drawn).
    std::vector<LineStripVertex> Draw() {
        auto& vbo = static_cast<NullDynamicVBO&>(GetGfxDevice().GetDynamicVBO());
        // Comparing the count before and after Render tells whether anything was drawn, so the
        // vertex bytes are read only when this call produced them.
        const int draws = vbo.GetDrawCount();
        ChannelAssigns channels;
        line->Render(0, channels);
        if (vbo.GetDrawCount() == draws) return {};
        const std::vector<uint8_t>& bytes = vbo.GetVertexBytes();
        std::vector<LineStripVertex> out(bytes.size() / sizeof(LineStripVertex));
        // Copying the raw bytes into typed storage avoids reading the vertices through a byte
        // pointer that may not be aligned for them.
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(LineStripVertex));
        return out;
    }
    std::vector<int32_t> objects;
    Morva::Camera* camera = nullptr;
    Morva::LineRenderer* line = nullptr;
};

TEST_F(LineRendererTest, APointPairAlongTheViewRayIsInvisibleEdgeOn) {
    // Reset's points (0, 0, 0) and (0, 0, 1) seen along +z from (0, 0, -5).
    const std::vector<LineStripVertex> v = Draw();
    // Two points give four vertices. The line runs parallel to the view ray, which leaves no
    // sideways direction to widen it in, so both vertices of a pair fall on the same position.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, v[1].position);
    EXPECT_EQ(v[2].position, v[3].position);
}

TEST_F(LineRendererTest, WidthsAndColoursRunFromFirstToLastPoint) {
    line->SetPositions({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)});
    // The width falls evenly over the points: 2, 1 and 0 at the first, middle and last of the
    // three.
    line->SetWidth(2.0f, 0.0f);
    line->SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    const std::vector<LineStripVertex> v = Draw();
    ASSERT_EQ(v.size(), 6u);
    const float halfWidths[3] = {1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        // The even vertex and the odd one after it are the two edges at one point, so their
        // distance is the full width, for example 2 * 0.5 = 1 in the middle.
        EXPECT_NEAR(Magnitude(v[2 * i + 1].position - v[2 * i].position), 2.0f * halfWidths[i], 1e-5f) << i;
        // u runs with the point index over the last index, here i / 2, giving 0, 0.5 and 1. v
        // tells the two edges apart.
        EXPECT_EQ(v[2 * i].u, i * 0.5f);
        EXPECT_EQ(v[2 * i].v, 1.0f);
        EXPECT_EQ(v[2 * i + 1].v, 0.0f);
    }
    // Halfway between red and blue each of the two channels is 0.5, and 0.5 * 255 = 127.5 is
    // rounded up to 128.
    EXPECT_EQ(v[2].color.r, 128);
    EXPECT_EQ(v[2].color.g, 0);
    EXPECT_EQ(v[2].color.b, 128);
    EXPECT_EQ(v[2].color.a, 255);
    EXPECT_EQ(v[0].color.r, 255);
    EXPECT_EQ(v[4].color.b, 255);
    // The device's world matrix takes the camera-space strip back into the world.
    const Matrix4x4f world(GetGfxDevice().GetWorldMatrix());
    // Averaging the two edges cancels the width and leaves the line's own middle point, (1, 0, 0).
    const Vector3f middle = world.MultiplyPoint3((v[2].position + v[3].position) * 0.5f);
    EXPECT_NEAR(middle.x, 1.0f, 1e-4f);
    EXPECT_NEAR(middle.z, 0.0f, 1e-4f);
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransform) {
    line->SetUseWorldSpace(false);
    line->SetPositions({Vector3f(0, 0, 0), Vector3f(2, 0, 0)});
    // Local points at x 0 and 2 move to 10 and 12 in the world, so the world box has centre 11 and
    // extent 1 while the local box keeps centre 1.
    line->GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    const AABB& world = line->GetWorldAABB();
    EXPECT_NEAR(world.GetCenter().x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.GetExtent().x, 1.0f, 1e-5f);
    EXPECT_NEAR(line->GetLocalAABB().GetCenter().x, 1.0f, 1e-5f);
    const std::vector<LineStripVertex> v = Draw();
    ASSERT_EQ(v.size(), 4u);
    const Matrix4x4f toWorld(GetGfxDevice().GetWorldMatrix());
    EXPECT_NEAR(toWorld.MultiplyPoint3((v[0].position + v[1].position) * 0.5f).x, 10.0f, 1e-4f);

    // The same points now count as world positions. The world centre is 1 again, and the local
    // centre is that point seen from the transform at x 10: 1 - 10 = -9.
    line->SetUseWorldSpace(true);
    line->SetDirty();
    EXPECT_NEAR(line->GetWorldAABB().GetCenter().x, 1.0f, 1e-5f);
    EXPECT_NEAR(line->GetLocalAABB().GetCenter().x, -9.0f, 1e-5f);
}

TEST_F(LineRendererTest, SetPositionOutOfRangeLogsAndChangesNothing) {
    meshtest::LogCapture log;
    // Reset leaves two points, so 2 is the first index past the end.
    line->SetPosition(2, Vector3f(5, 5, 5));
    EXPECT_TRUE(log.Contains("LineRenderer.SetPosition index out of bounds!"));
    ASSERT_EQ(line->GetPositionCount(), 2);
    EXPECT_EQ(line->GetPositions()[1], Vector3f(0, 0, 1));
    EXPECT_TRUE(line->IsBoundsDirty()) << "marked dirty either way";
    line->SetPosition(-1, Vector3f(5, 5, 5));
    // Each rejected call logs one message: index 2 gave the first and index -1 the second. The
    // valid call that follows must leave the count at 2.
    EXPECT_EQ(log.Count(), 2u);
    line->SetPosition(1, Vector3f(5, 5, 5));
    EXPECT_EQ(line->GetPositions()[1], Vector3f(5, 5, 5));
    EXPECT_EQ(log.Count(), 2u);
}

TEST_F(LineRendererTest, OnePointIsNotDrawnAndResetBringsTwo) {
    line->SetPositions({Vector3f(1, 2, 3)});
    line->AwakeAfterLoad(0);
    EXPECT_FALSE(line->GetVisible());
    EXPECT_TRUE(Draw().empty());
    line->Reset();
    EXPECT_TRUE(line->GetVisible());
    EXPECT_EQ(line->GetPositionCount(), 2);
    // The line is visible with two points again, so the missing camera is the only reason left for
    // an empty result.
    GetRenderManager().SetCurrentCamera(nullptr);
    EXPECT_TRUE(Draw().empty()) << "no camera: nothing drawn";
}

TEST(LineParameters, StoredSettingsRoundTrip) {
    LineParameters parameters;
    parameters.startWidth = 0.25f;
    parameters.endWidth = 4.0f;
    parameters.m_StartColor = ColorRGBA32(1, 2, 3, 4);
    parameters.m_EndColor = ColorRGBA32(5, 6, 7, 8);
    const std::vector<uint8_t> bytes = meshtest::WriteRecord(parameters);
    EXPECT_EQ(bytes.size(), 16u) << "two floats and two packed colours";
    LineParameters read;
    ASSERT_TRUE(meshtest::ReadRecord(read, bytes));
    EXPECT_EQ(read.startWidth, 0.25f);
    EXPECT_EQ(read.endWidth, 4.0f);
    EXPECT_EQ(read.m_StartColor.a, 4);
    EXPECT_EQ(read.m_EndColor.r, 5);
    // Truncated: the reader reports it.
    LineParameters damaged;
    // Ten bytes hold two complete four-byte fields and half of the third, so the data ends in the
    // middle of a value.
    EXPECT_FALSE(meshtest::ReadRecord(damaged, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10)));
}

}  // namespace
