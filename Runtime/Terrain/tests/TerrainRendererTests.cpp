// The quad-tree level choice, the one-level rule across neighbour terrains, node submission and
// drawing through the pooled vertex buffers (headless device).

#include <gtest/gtest.h>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/Terrain/TerrainIntermediateRenderers.h"
#include "Runtime/Terrain/TerrainPatchStrips.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"

using terraintest::TerrainWorld;

namespace {
// Bumpy enough that every coarse patch has an error.
int16_t BumpySample(int x, int y) { return int16_t(((x * 7 + y * 13) % 5) * 300); }

std::vector<const QuadTreeNode*> DrawnNodes(TerrainRenderer& renderer) {
    std::vector<const QuadTreeNode*> out;
    for (const QuadTreeNode& node : renderer.GetNodes())
        if (node.state == kNodeDrawn) out.push_back(&node);
    return out;
}

// Far above the middle of a 64 x 64 terrain; viewport 600 pixels high, 60 degrees.
void Select(TerrainRenderer& r, const Vector3f& camera, int maxLOD, float pixelError, float basemapDistance = 1000) {
    r.SelectLODs(camera, 60.0f, 0.3f, 600.0f, maxLOD, pixelError, basemapDistance);
}
}  // namespace

TEST_F(TerrainWorld, LevelChoiceFollowsMaxLODPixelErrorAndBasemapDistance) {
    TerrainData* data = MakeTerrain(2, Vector3f(1, 100, 1), BumpySample);
    TerrainRenderer renderer(data, Vector3f(0, 0, 0), -1);
    ASSERT_EQ(renderer.GetNodes().size(), 21u);
    const Vector3f above(32, 120, 32);
    struct Case {
        int maxLOD;
        float pixelError;
        size_t drawn;
        int level;
    } cases[] = {
        {-1, 0.01f, 16, 0},                    // below 0: full detail allowed
        {1, 0.01f, 4, 1},   {2, 0.01f, 1, 2},  // at the level count: only the root
        {7, 0.01f, 1, 2},   {-1, 1e9f, 1, 2},  // the root passes the error test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxLOD << ", " << c.pixelError);
        Select(renderer, above, c.maxLOD, c.pixelError);
        renderer.SetNeighbors(nullptr, nullptr, nullptr, nullptr);
        renderer.BalanceNeighbors();
        const std::vector<const QuadTreeNode*> drawn = DrawnNodes(renderer);
        ASSERT_EQ(drawn.size(), c.drawn);
        EXPECT_EQ(drawn[0]->level, c.level);
    }
    // One drawn root without neighbour terrains: every edge at full resolution.
    EXPECT_EQ(renderer.ComputeEdgeMask(renderer.GetNodes().back()), 15);

    // The base-map distance: exactly at it counts as far.
    const AABB root = renderer.GetNodes().back().bounds;
    const Vector3f beside(root.GetMax().x + 50, root.GetCenter().y, root.GetCenter().z);
    Select(renderer, beside, 2, 1.0f, 50.0f);
    EXPECT_EQ(renderer.GetNodes().back().flags & kNodeNear, 0);
    Select(renderer, beside, 2, 1.0f, 50.5f);
    EXPECT_EQ(renderer.GetNodes().back().flags & kNodeNear, kNodeNear);
}

TEST_F(TerrainWorld, DrawnNodesNextToACoarserNeighbourTerrainForceItToSplit) {
    TerrainData* leftData = MakeTerrain(2, Vector3f(1, 100, 1), BumpySample);
    TerrainData* rightData = MakeTerrain(2, Vector3f(1, 100, 1), BumpySample);
    TerrainRenderer left(leftData, Vector3f(0, 0, 0), -1);
    TerrainRenderer right(rightData, Vector3f(64, 0, 0), -1);
    Select(left, Vector3f(32, 120, 32), -1, 0.01f);  // finest everywhere
    Select(right, Vector3f(32, 120, 32), 2, 0.01f);  // root only
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    left.BalanceNeighbors();
    right.BalanceNeighbors();
    // The right root, two levels coarser than the left seam nodes, was split: its level-1 nodes draw.
    EXPECT_EQ(right.GetNodes().back().state, kNodeSplit);
    for (int y = 0; y < 2; ++y) EXPECT_EQ(right.GetNode(0, y, 1)->state, kNodeDrawn) << y;
    EXPECT_EQ(right.GetNode(0, 2, 0)->state, kNodeHidden);
    // The seam nodes now border a neighbour one level coarser: that edge is stitched, the others not.
    for (const QuadTreeNode* node : DrawnNodes(left)) {
        if (node->x != 3) continue;
        EXPECT_EQ(left.ComputeEdgeMask(*node), 15 & ~kPatchEdgeRight) << node->y;
    }
    // And the right terrain's level-1 seam nodes see finer (drawn) nodes: full resolution there.
    EXPECT_EQ(right.ComputeEdgeMask(*right.GetNode(0, 0, 1)) & kPatchEdgeLeft, kPatchEdgeLeft);
}

TEST_F(TerrainWorld, HeightsContinueIntoTheLeftNeighbourTerrain) {
    TerrainData* leftData = MakeTerrain(0, Vector3f(1, 32766, 1), [](int x, int y) { return int16_t(x * 10 + y); });
    TerrainData* data = MakeTerrain(0, Vector3f(1, 32766, 1), [](int, int) { return int16_t(5000); });
    TerrainRenderer left(leftData, Vector3f(-16, 0, 0), -1);
    TerrainRenderer renderer(data, Vector3f(0, 0, 0), -1);
    EXPECT_EQ(data->GetHeightmap().GetHeightRespectingNeighbors(-1, 4, &renderer), 5000.0f);  // no neighbour
    renderer.SetNeighbors(&left, nullptr, nullptr, nullptr);
    // The shared edge sample is counted once: x = -1 is the left map's x = width - 2.
    EXPECT_EQ(data->GetHeightmap().GetHeightRespectingNeighbors(-1, 4, &renderer), float(15 * 10 + 4));
    EXPECT_EQ(data->GetHeightmap().GetHeightRespectingNeighbors(3, 4, &renderer), 5000.0f);
}

TEST_F(TerrainWorld, SubmittedNodesBuildTheirPatchOnFirstDrawAndReuseBuffers) {
    InstallScriptMapper();
    TerrainData* data = MakeTerrain(1, Vector3f(1, 100, 1), BumpySample);
    TerrainRenderer renderer(data, Vector3f(5, 0, 0), -1);
    IntermediateRenderers& scene = GetSceneIntermediateRenderers();
    scene.Clear(0);
    Select(renderer, Vector3f(20, 120, 20), -1, 0.01f);
    renderer.BalanceNeighbors();
    renderer.Render(nullptr, 3, false, nullptr);
    ASSERT_EQ(scene.GetRendererCount(), 4u);  // four level-0 nodes, one splat pass each (no layers)
    ChannelAssigns channels;
    for (size_t i = 0; i < scene.GetRendererCount(); ++i)
        static_cast<QuadTreeNodeRenderer*>(scene.GetSceneNodes()[i].renderer)->Render(0, channels);
    for (const QuadTreeNode* node : DrawnNodes(renderer)) {
        ASSERT_NE(node->vbo, nullptr);
        EXPECT_EQ(node->flags & (kNodeRebuildVertices | kNodeRebuildIndices), 0);
        const NullVBO* vbo = static_cast<const NullVBO*>(node->vbo);
        EXPECT_EQ(vbo->GetVertexUploads(), 1);
        EXPECT_EQ(vbo->GetIndexUploads(), 1);
        EXPECT_EQ(vbo->GetDrawCount(), 1);
        EXPECT_EQ(node->drawInfo.vertexCount, 289u);
        EXPECT_EQ(node->edgeMask, 15);
    }
    scene.Clear(0);
    // The next frame draws the root: the four buffers go back to the pool and one is reused.
    Select(renderer, Vector3f(20, 120, 20), 1, 0.01f);
    renderer.Render(nullptr, 3, false, nullptr);
    EXPECT_EQ(renderer.GetPooledBufferCount(), 4u);
    ASSERT_EQ(scene.GetRendererCount(), 1u);
    static_cast<QuadTreeNodeRenderer*>(scene.GetSceneNodes()[0].renderer)->Render(0, channels);
    EXPECT_EQ(renderer.GetPooledBufferCount(), 3u);
    scene.Clear(0);
    // Unloading from the device drops every buffer; the next draw fills a fresh one.
    renderer.UnloadFromGfxDevice();
    EXPECT_EQ(renderer.GetPooledBufferCount(), 0u);
    EXPECT_EQ(renderer.GetNodes().back().vbo, nullptr);
    renderer.Render(nullptr, 3, false, nullptr);
    ASSERT_EQ(scene.GetRendererCount(), 1u);
    static_cast<QuadTreeNodeRenderer*>(scene.GetSceneNodes()[0].renderer)->Render(0, channels);
    const NullVBO* fresh = static_cast<const NullVBO*>(renderer.GetNodes().back().vbo);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetVertexUploads(), 1);
    scene.Clear(0);
}
