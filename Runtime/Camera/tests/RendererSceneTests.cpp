/*
 * Drives the one scene that GetRendererScene returns with box renderers that have no component
 * behind them, and checks adding, removing, culling and visibility notifications. Add registers a
 * renderer, Camera builds the view box, and Cull brings moved bounds up to date, runs the cull and
 * returns the surviving names in node order. Notifications and captured log messages go to one
 * shared event list, so tests compare order as well as content. Because the scene outlives each
 * fixture, a test has to start with it empty and TearDown empties it again. The last test needs no
 * scene: it holds CullBoundsByPlanes against a plain box-by-box test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

std::vector<std::string>& SceneEvents() {
    static std::vector<std::string> events;
    return events;
}

// A renderer without a component: a box at a position, a layer, and a record of its notifications.
class SceneTestRenderer : public BaseRenderer {
  public:
    SceneTestRenderer(std::string name, Vector3f center, int layer = 0)
        : BaseRenderer(kRendererIntermediate), name(std::move(name)), center(center), layer(layer) {}
    void Render(int, const ChannelAssigns&) override {}
    // Both boxes are a centre with half sizes of 0.5, so a renderer at z = 5 covers 4.5 to 5.5.
    // The expected cull results further down depend on this size.
    void UpdateTransformInfo() override {
        ++updates;
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformInfo.worldMatrix.SetTranslate(center);
        m_TransformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
    }
    // The hook runs last, so whatever it does to the scene happens after the base class has been
    // told and the event has been recorded.
    void RendererBecameVisible() override {
        BaseRenderer::RendererBecameVisible();
        SceneEvents().push_back("visible:" + name);
        if (onVisible) onVisible();
    }
    void RendererBecameInvisible() override {
        BaseRenderer::RendererBecameInvisible();
        SceneEvents().push_back("invisible:" + name);
    }
    int GetLayer() const override { return layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Morva::Material> GetMaterial(int) const override { return PPtr<Morva::Material>(); }
    // The scene calls this when a removal moves the node to another slot, so the handle stays the
    // node's current index.
    void SetSceneHandle(int h) override { handle = h; }
    // Only the flag is set here. The scene is not told, so a test that wants the culling bounds
    // recomputed must also call SetDirtyAABB with the handle.
    void MarkMoved(Vector3f c) {
        center = c;
        m_TransformDirty = true;
    }

    std::string name;
    Vector3f center;
    int layer;
    int handle = -1;
    int updates = 0;
    std::function<void()> onVisible;
};

class RendererSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneEvents().clear();
        // Tests use literal slot numbers, and a leftover node would shift them all. A failed
        // ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(scene().GetNodeCount(), 0);
    }
    // Runs while the renderers still exist, as the fixture's vector is destroyed later and the
    // nodes point at its objects. Taking the last node each time means no other node has to move.
    void TearDown() override {
        while (scene().GetNodeCount() > 0) scene().RemoveRenderer(scene().GetNodeCount() - 1);
        // Two frames forget any history.
        scene().NotifyInvisibleRenderers();
        scene().NotifyInvisibleRenderers();
    }
    static RendererScene& scene() { return GetRendererScene(); }
    SceneTestRenderer& Add(const std::string& name, Vector3f center, int layer = 0) {
        // Each renderer has its own allocation, so the returned reference and the pointer held by
        // the scene stay valid when the vector grows.
        renderers.push_back(std::make_unique<SceneTestRenderer>(name, center, layer));
        SceneTestRenderer& r = *renderers.back();
        r.handle = scene().AddRenderer(&r);
        return r;
    }
    // Looks down +z from the origin: a box of planes |x| <= 10, |y| <= 10, 0 <= z <= 100.
    static SceneCullingParameters Camera() {
        SceneCullingParameters p;
        // A point is inside a plane when dot(normal, point) + distance >= 0. Here x + 10 >= 0
        // gives x >= -10, and the next plane, -x + 10 >= 0, gives x <= 10.
        p.cullingPlanes[0] = Morva::Plane(Vector3f(1, 0, 0), 10);
        p.cullingPlanes[1] = Morva::Plane(Vector3f(-1, 0, 0), 10);
        p.cullingPlanes[2] = Morva::Plane(Vector3f(0, 1, 0), 10);
        p.cullingPlanes[3] = Morva::Plane(Vector3f(0, -1, 0), 10);
        p.cullingPlanes[4] = Morva::Plane(Vector3f(0, 0, 1), 0);
        p.cullingPlanes[5] = Morva::Plane(Vector3f(0, 0, -1), 100);
        p.cullingPlaneCount = 6;
        // The tests call Camera after their Add calls, so the lists are filled from the complete
        // scene.
        scene().FillCullLists(p);
        return p;
    }
    std::vector<std::string> Cull(SceneCullingParameters p) {
        CullResults results;
        InitCullResults(results, p);
        // Has to come before CullScene, or a renderer that moved would still be tested with its
        // old box.
        scene().UpdateDirtyBounds();
        CullScene(p, results);
        std::vector<std::string> names;
        for (const RenderNode& node : results.nodes)
            names.push_back(static_cast<SceneTestRenderer*>(node.renderer)->name);
        return names;
    }
    std::vector<std::unique_ptr<SceneTestRenderer>> renderers;
};

TEST_F(RendererSceneTest, RemovalMovesTheLastNodeIntoTheFreedSlot) {
    SceneTestRenderer& a = Add("a", Vector3f(0, 0, 5));
    SceneTestRenderer& b = Add("b", Vector3f(0, 0, 6));
    SceneTestRenderer& c = Add("c", Vector3f(0, 0, 7));
    ASSERT_EQ(c.handle, 2);
    // Handles are slot indices: a, b and c hold 0, 1 and 2. Once c is gone b is last, so removing
    // slot 0 brings b down from 1 to 0.
    EXPECT_EQ(scene().RemoveRenderer(2), &c);  // the last one: nothing moves
    EXPECT_EQ(scene().GetNodeCount(), 2);
    EXPECT_EQ(scene().RemoveRenderer(0), &a);
    EXPECT_EQ(b.handle, 0);
    EXPECT_EQ(scene().GetNode(0).renderer, &b);
    // Bounds are kept in an array parallel to the nodes, so a move has to copy both. A stale entry
    // here would still hold a's centre, z = 5.
    EXPECT_EQ(scene().GetBounds()[0].m_Center, Vector3f(0, 0, 6));
}

TEST_F(RendererSceneTest, InvalidHandlesAreReportedAndIgnored) {
    Add("a", Vector3f(0, 0, 5));
    std::vector<std::string> logged;
    SetLogMessageCallback([](const std::string& m, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
        SceneEvents().push_back("log:" + m);
    });
    // With one node the only valid handle is 0, so 1 is the first index past the end and -1 lies
    // below the range.
    EXPECT_EQ(scene().RemoveRenderer(1), nullptr);
    EXPECT_EQ(scene().RemoveRenderer(-1), nullptr);
    // Taken out before the expectations, so later messages do not land in the event list.
    SetLogMessageCallback(nullptr);
    EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"log:Invalid SceneHandle", "log:Invalid SceneHandle"}));
    EXPECT_EQ(scene().GetNodeCount(), 1);
}

TEST_F(RendererSceneTest, FrustumLayerAndDistanceTests) {
    Add("inside", Vector3f(0, 0, 50));
    Add("behind", Vector3f(0, 0, -5));
    Add("layer31", Vector3f(0, 0, 20), 31);
    Add("far", Vector3f(0, 0, 90), 2);
    Add("edge", Vector3f(10.4f, 0, 30));  // straddles the right plane: visible
    SceneCullingParameters p = Camera();
    // "behind" covers z from -5.5 to -4.5, wholly outside the plane at z = 0. "edge" starts at x =
    // 10.4 - 0.5 = 9.9, just within 10.
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"inside", "layer31", "far", "edge"}));

    // Layer n is bit n of the mask, so layer 31 is the top bit. The unsigned 1u keeps the shift
    // well defined.
    p.cullingMask = ~(1u << 31);
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"inside", "far", "edge"}));

    // Spherical distances about the camera: 0 never culls; a centre exactly at the distance is visible.
    p = Camera();
    p.layerCull = kLayerCullSpherical;
    p.position = Vector3f(0, 0, 0);
    p.layerCullDistances[2] = 90.0f;
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"inside", "layer31", "far", "edge"}));
    // The centre decides, not the box: "far" begins at z = 89.5, nearer than 89.9, yet its centre
    // at 90 is beyond and it is dropped.
    p.layerCullDistances[2] = 89.9f;
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"inside", "layer31", "edge"}));
    // Now layer 0 is limited to 40. "inside" at 50 goes, while "edge" stays, being sqrt(10.4² +
    // 30²), about 31.7, from the camera. "layer31" has no distance set for its layer.
    p.layerCullDistances[0] = 40.0f;
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"layer31", "edge"}));
}

TEST_F(RendererSceneTest, LevelOfDetailMasksSelectNodes) {
    SceneTestRenderer& a = Add("a", Vector3f(0, 0, 5));
    Add("b", Vector3f(0, 0, 6));
    // Puts a in group 1 with mask 0x2. A node with a mask is kept when it shares a bit with its
    // group's entry: 0x2 & 0x1 is 0 and hides a, 0x2 & 0x2 shows it.
    scene().SetRendererLOD(a.handle, 1, 0x2);
    const uint8_t masks[2] = {0xFF, 0x1};
    SceneCullingParameters p = Camera();
    p.lodMasks = masks;
    p.lodGroupCount = 2;
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"b"}));
    const uint8_t shown[2] = {0x0, 0x2};
    // The parameters hold only a pointer, so each mask array must live until the cull that uses it
    // is done.
    p.lodMasks = shown;
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"a", "b"}));  // b has mask 0: never culled by level of detail
}

TEST_F(RendererSceneTest, DirtyBoundsAreRecomputedBeforeTheCull) {
    SceneTestRenderer& a = Add("a", Vector3f(0, 0, 5));
    SceneCullingParameters p = Camera();
    EXPECT_EQ(Cull(p), (std::vector<std::string>{"a"}));
    a.MarkMoved(Vector3f(0, 0, -50));
    scene().SetDirtyAABB(a.handle);
    scene().SetDirtyAABB(a.handle);  // queued once
    EXPECT_EQ(scene().GetDirtyList().size(), 1u);
    // The recomputed box covers z from -50.5 to -49.5. With the old box at z = 5, a would still be
    // returned.
    EXPECT_EQ(Cull(p), (std::vector<std::string>{}));
    EXPECT_TRUE(scene().GetDirtyList().empty());
}

TEST_F(RendererSceneTest, VisibilityHistoryRaisesEachChangeOnce) {
    SceneTestRenderer& a = Add("a", Vector3f(0, 0, 5));
    SceneCullingParameters p = Camera();
    // Frame 1: two cameras see it; one became-visible.
    scene().NotifyInvisibleRenderers();
    Cull(p);
    Cull(p);
    EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"visible:a"}));
    EXPECT_TRUE(a.IsVisibleInScene());
    // Frame 2: still seen, nothing raised.
    scene().NotifyInvisibleRenderers();
    Cull(p);
    EXPECT_EQ(SceneEvents().size(), 1u);
    // Frame 3: not seen (moved away); became-invisible at the start of frame 4.
    scene().NotifyInvisibleRenderers();
    a.MarkMoved(Vector3f(0, 0, -50));
    scene().SetDirtyAABB(a.handle);
    Cull(p);
    EXPECT_EQ(SceneEvents().size(), 1u);
    // Became-invisible has to wait for the next frame to start, because until then another camera
    // of the same frame could still see the renderer.
    scene().NotifyInvisibleRenderers();
    EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"visible:a", "invisible:a"}));
    EXPECT_FALSE(a.IsVisibleInScene());
}

TEST_F(RendererSceneTest, RemovalDuringACullIsKeptUntilAfterTheCameras) {
    for (int i = 0; i < 10; ++i) Add("r" + std::to_string(i), Vector3f(0, 0, 5.0f + float(i)));
    // r5 removes itself and r9 when it becomes visible (as a script destroying renderers would).
    renderers[5]->onVisible = [&] {
        // The hook runs from inside the cull, while the node list is locked. The removals below
        // are therefore only queued, which keeps the slots stable for the cull in progress.
        EXPECT_EQ(scene().AddRenderer(renderers[0].get()), -1);  // additions are refused while locked
        scene().RemoveRenderer(9);
        scene().RemoveRenderer(5);
    };
    SceneCullingParameters p = Camera();
    const std::vector<std::string> drawn = Cull(p);
    // Both stay as nodes until the pending removals, but neither reaches the render nodes.
    EXPECT_EQ(scene().GetNodeCount(), 10);
    EXPECT_EQ(drawn, (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r6", "r7", "r8"}));
    // The queue keeps the order of the calls, and that decides the result: had 5 been applied
    // first, r9 would have moved from slot 9 into slot 5.
    EXPECT_EQ(scene().GetPendingRemovals(), (std::vector<int>{9, 5}));
    EXPECT_EQ(Cull(p).size(), 8u);  // a second camera skips them too
    scene().ApplyPendingRemovals();
    EXPECT_EQ(scene().GetNodeCount(), 8);
    // 9 went first (the last node, nothing moved), then 5 took the last node, r8.
    EXPECT_EQ(renderers[8]->handle, 5);
    EXPECT_EQ(scene().GetNode(5).renderer, renderers[8].get());
}

TEST_F(RendererSceneTest, AQueuedRemovalFollowsItsNodeWhenItIsMoved) {
    for (int i = 0; i < 4; ++i) Add("r" + std::to_string(i), Vector3f(0, 0, 5.0f + float(i)));
    scene().SetPreventAddRemove(true);
    scene().RemoveRenderer(3);  // queued: the last node
    scene().SetPreventAddRemove(false);
    // The nodes become r0, r3, r2, so the queued index has to change from 3 to 1. Left at 3, it
    // would point past the end of a list of three.
    scene().RemoveRenderer(1);  // at once: the queued node moves into slot 1
    EXPECT_EQ(scene().GetPendingRemovals(), (std::vector<int>{1}));
    // Removing r3 from slot 1 brings down the last node, r2, which leaves r0 and r2.
    scene().ApplyPendingRemovals();
    ASSERT_EQ(scene().GetNodeCount(), 2);
    EXPECT_EQ(scene().GetNode(0).renderer, renderers[0].get());
    EXPECT_EQ(scene().GetNode(1).renderer, renderers[2].get());
    EXPECT_EQ(renderers[2]->handle, 1);
}

TEST_F(RendererSceneTest, CullFillsRenderNodesWithFreshTransformInformation) {
    SceneTestRenderer& a = Add("a", Vector3f(1, 2, 5));
    a.MarkMoved(Vector3f(1, 2, 6));  // dirty, without queuing the node: the node fill refreshes it
    SceneCullingParameters p = Camera();
    CullResults results;
    InitCullResults(results, p);
    // Called directly and not through Cull, which would refresh the bounds first. The stale box at
    // z = 5 is in view as well, so the node is found and only the fill can supply z = 6.
    CullScene(p, results);
    ASSERT_EQ(results.nodes.size(), 1u);
    EXPECT_EQ(results.nodes[0].transformInfo.worldAABB.m_Center, Vector3f(1, 2, 6));
    EXPECT_EQ(results.nodes[0].renderLoopWord, 0u);
    EXPECT_FALSE(a.IsTransformDirty());
    EXPECT_TRUE(results.isFinished);
}

}  // namespace

namespace {
TEST(CullBoundsByPlanes, AgreesWithTheScalarTestIncludingTouchingBoxes) {
    std::vector<AABB> boxes;
    for (int x = -6; x <= 6; ++x)
        for (int z = -2; z <= 12; ++z) boxes.push_back(AABB(Vector3f(float(x), 0.5f, float(z)), Vector3f(1, 0.5f, 1)));
    for (int planeCount : {0, 1, 5, 6, 8, 10}) {
        std::vector<Morva::Plane> planes;
        // Plane 0 is x + 4 >= 0, and the box centred at x = -5 reaches exactly x = -4, so it
        // touches without overlapping. Diagonal normals such as (1, 0, 1) are not unit length, but
        // both tests get the same planes.
        for (int i = 0; i < planeCount; ++i) {
            const float a = float(i) * 0.7f;
            // Integral distances make some boxes touch planes exactly.
            planes.push_back(
                Morva::Plane(Vector3f(std::cos(a) > 0 ? 1.0f : -1.0f, 0, i % 2 ? 1.0f : 0.0f), float(4 + i % 3)));
        }
        // The output needs room for every box, as with 0 planes nothing is culled. It is cut to
        // the returned count afterwards, and the comparison also requires ascending indices.
        std::vector<int> fast(boxes.size()), expected;
        const int n = CullBoundsByPlanes(boxes.data(), int(boxes.size()), planes.data(), planeCount, fast.data());
        for (int k = 0; k < int(boxes.size()); ++k)
            if (IntersectAABBPlaneBounds(boxes[size_t(k)], planes.data(), planeCount)) expected.push_back(k);
        fast.resize(size_t(n));
        EXPECT_EQ(fast, expected) << planeCount << " planes";
    }
}
}  // namespace
