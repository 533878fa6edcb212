// The tree renderer without a device: its spatial tree (leaf limits, injection), per-instance mesh
// renderers, the distance and frustum culling into mesh trees, loose billboards and far leaves, the
// cross-fade, and the billboard vertex data.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Terrain/BillboardTrees.h"
#include "Runtime/Terrain/TerrainIntermediateRenderers.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/tests/TreeTestSupport.h"

using terraintest::TreeWorld;

class TreeRendering : public TreeWorld {
  protected:
    // A 256 x 10 x 256 terrain at the origin with one tree prototype: a 2 x 2 x 2 box standing on its pivot.
    TerrainData* Terrain() {
        Morva::GameObject* prefab = Prefab(BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1))), {TreeMaterial(0)});
        return TreeTerrain(256, 10, {prefab});
    }
    static void CountLeaves(const TreeBinaryTree& node, std::vector<size_t>& sizes) {
        if (node.IsLeaf()) {
            sizes.push_back(node.instances.size());
            return;
        }
        CountLeaves(*node.left, sizes);
        CountLeaves(*node.right, sizes);
    }
    // Planes that keep (or drop) everything.
    static void Frustum(Morva::Plane planes[6], bool seeAll) {
        for (int i = 0; i < 6; ++i) planes[i] = Morva::Plane(Vector3f(0, 0, 0), seeAll ? 1.0f : -1.0f);
    }
};

TEST_F(TreeRendering, LeavesHoldAtMost500UnlessTheirTreesShareOneSpot) {
    TerrainData* data = Terrain();
    TreeDatabase& trees = data->GetTreeDatabase();
    const struct {
        const char* name;
        int count;
        bool oneSpot;
        bool splits;
    } cases[] = {
        {"500 spread", 500, false, false},
        {"501 on one spot", 501, true, false},
        {"1000 spread", 1000, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trees.GetInstances().clear();
        for (int i = 0; i < c.count; ++i)
            trees.GetInstances().push_back(
                Instance(c.oneSpot ? 0.5f : float(i % 40) / 40, c.oneSpot ? 0.5f : float(i / 40) / 40, 0));
        TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
        ASSERT_NE(renderer.GetSpatialTree(), nullptr);
        std::vector<size_t> sizes;
        CountLeaves(*renderer.GetSpatialTree(), sizes);
        EXPECT_EQ(!renderer.GetSpatialTree()->IsLeaf(), c.splits);
        size_t total = 0;
        for (size_t s : sizes) {
            total += s;
            if (!c.oneSpot) {
                EXPECT_LE(s, 500u);
            }
        }
        EXPECT_EQ(total, size_t(c.count));
    }
}

TEST_F(TreeRendering, AnAddedTreeIsInjectedIntoALeafBelow1000AndRebuildsTheTreeFrom1000) {
    TerrainData* data = Terrain();
    TreeDatabase& trees = data->GetTreeDatabase();
    for (const int leafSize : {999, 1000}) {
        SCOPED_TRACE(leafSize);
        // One unsplittable leaf; the new tree stands apart, so only a rebuild splits it off.
        trees.GetInstances().assign(size_t(leafSize), Instance(0.25f, 0.25f, 0));
        TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
        ASSERT_TRUE(renderer.GetSpatialTree()->IsLeaf());
        ASSERT_TRUE(trees.AddTree(Instance(0.75f, 0.75f, 0)));
        renderer.InjectTree();
        const TreeBinaryTree& root = *renderer.GetSpatialTree();
        if (leafSize == 999) {
            ASSERT_TRUE(root.IsLeaf());
            EXPECT_EQ(root.instances.size(), 1000u);
            EXPECT_EQ(root.instances.back(), 999);
            // The leaf's bounds grew to take the new tree's box.
            EXPECT_FLOAT_EQ(root.bounds.GetMax().x, 0.75f * 256 + 1);
        } else {
            ASSERT_FALSE(root.IsLeaf());
            EXPECT_EQ(root.right->instances.size() + root.left->instances.size(), 1001u);
        }
        // Every instance has its renderer, the new one included.
        EXPECT_EQ(renderer.GetRendererCount(), size_t(leafSize + 1));
        EXPECT_EQ(renderer.GetInstanceRenderers(leafSize).first, leafSize);
    }
}

TEST_F(TreeRendering, EachInstanceGetsOneRendererPerDrawableSubmeshScaledAboutItsFoot) {
    Morva::Mesh* mesh = BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 0.5f)), 2);
    Morva::GameObject* threeMaterials = Prefab(mesh, {TreeMaterial(0), TreeMaterial(0), TreeMaterial(0)});
    Morva::GameObject* noMesh = Prefab(nullptr, {TreeMaterial(0)});
    TerrainData* data = TreeTerrain(256, 10, {threeMaterials, noMesh});
    TreeDatabase& trees = data->GetTreeDatabase();
    trees.GetInstances() = {Instance(0.5f, 0.25f, 0, 2, 3), Instance(0.1f, 0.1f, 1), Instance(0.2f, 0.2f, 0)};
    TreeRenderer renderer(trees, Vector3f(10, 5, 0), -1);
    ASSERT_FALSE(renderer.IsInert());
    EXPECT_EQ(renderer.GetInstanceRenderers(0), std::make_pair(0, 2));   // min(3 materials, 2 submeshes)
    EXPECT_EQ(renderer.GetInstanceRenderers(1), std::make_pair(-1, 0));  // no mesh
    EXPECT_EQ(renderer.GetInstanceRenderers(2), std::make_pair(2, 2));
    ASSERT_EQ(renderer.GetRendererCount(), 4u);
    for (int s = 0; s < 2; ++s) {
        TreeMeshIntermediateRenderer& r = *renderer.GetRenderer(size_t(s));
        EXPECT_EQ(r.GetSubsetIndex(0), s);
        EXPECT_EQ(r.GetMesh(), mesh);
        EXPECT_FALSE(r.GetCastShadows());
        EXPECT_EQ(r.GetMaterial(0), trees.GetRuntimePrototypes()[0].materials[size_t(s)]);
        // Width 2, height 3: the box's foot stays at the pivot (138, 5, 64).
        const AABB& world = r.GetTransformInfoRaw().worldAABB;
        EXPECT_EQ(world.GetCenter(), Vector3f(138, 5 + 3, 64));
        EXPECT_EQ(world.GetExtent(), Vector3f(2, 3, 1));
    }
    // A reload after removal rebuilds the records for the new list.
    EXPECT_EQ(trees.RemoveTrees(Vector2f(0.5f, 0.25f), -1, 0.01f), 1);
    renderer.RemoveTrees(Vector3f(0.5f, 0.25f, 0), 0.01f, -1);
    EXPECT_EQ(renderer.GetInstanceRenderers(0), std::make_pair(-1, 0));
    EXPECT_EQ(renderer.GetInstanceRenderers(1), std::make_pair(0, 2));
    EXPECT_EQ(renderer.GetRendererCount(), 2u);
}

TEST_F(TreeRendering, PrototypesWithoutMaterialsLeaveTheRendererInert) {
    Morva::GameObject* broken = Prefab(nullptr, {TreeMaterial(0)});
    TerrainData* data = TreeTerrain(256, 10, {broken});
    data->GetTreeDatabase().GetInstances() = {Instance(0.5f, 0.5f, 0)};
    TreeRenderer renderer(data->GetTreeDatabase(), Vector3f(0, 0, 0), -1);
    EXPECT_TRUE(renderer.IsInert());
    EXPECT_EQ(renderer.GetSpatialTree(), nullptr);
    EXPECT_EQ(renderer.GetBillboardMaterial(), nullptr);
}

TEST(TreeDistances, CrossFadeAndDistanceRules) {
    // Billboard distance 50, cross-fade 5, tree distance 80.
    const struct {
        const char* name;
        bool billboards;
        float billboard, tree, fade;
        float B, F, T;
    } resolve[] = {
        {"with billboards", true, 50, 80, 5, 50, 5, 80},
        {"billboards beyond the trees", true, 90, 80, 5, 80, 0, 80},
        {"fade cut at the tree distance", true, 78, 80, 5, 78, 2, 80},
        {"negative fade", true, 50, 80, -3, 50, 0, 80},
        {"no atlas: meshes to the billboard distance", false, 50, 80, 5, 50, 0, 50},
    };
    for (const auto& c : resolve) {
        SCOPED_TRACE(c.name);
        const TreeDistances d = ResolveTreeDistances(c.billboards, c.billboard, c.tree, c.fade);
        EXPECT_EQ(d.meshDistance, c.B);
        EXPECT_EQ(d.crossFade, c.F);
        EXPECT_EQ(d.treeDistance, c.T);
    }
    const struct {
        float distance, B, F, fade;
    } fades[] = {
        {10, 50, 5, 1.0f},
        {50, 50, 5, 1.0f},                    // inside B: full mesh
        {52.5f, 50, 5, 0.5f},                 // half way: smoothstep 0.5
        {51, 50, 5, 3 * 0.64f - 2 * 0.512f},  // s = 0.8
        {54.99f, 50, 5, 3 * 0.002f * 0.002f - 2 * 0.002f * 0.002f * 0.002f},
        {55, 50, 5, 0.0f},
        {70, 50, 0, 1.0f},  // no cross-fade: always 1
    };
    for (const auto& c : fades) {
        SCOPED_TRACE(c.distance);
        const float f = ComputeTreeCrossFade(c.distance * c.distance, c.B, c.F);
        EXPECT_NEAR(f, c.fade, 1e-4f);
        // The squash amount the mesh shader receives.
        EXPECT_NEAR(f + (1 - f) * 0.04f, c.fade + (1 - c.fade) * 0.04f, 1e-4f);
    }
}

TEST_F(TreeRendering, CullingSortsTreesIntoMeshesLooseBillboardsAndNothingByDistance) {
    TerrainData* data = Terrain();
    TreeDatabase& trees = data->GetTreeDatabase();
    // Along x from a camera at the terrain's corner, at 10, 54.9, 55 (= B + F), 60 and 100 (beyond T) units.
    const float at[5] = {10, 54.9f, 55, 60, 100};
    for (float x : at) trees.GetInstances().push_back(Instance(x / 256, 0, 0));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    const TreeDistances d{50, 5, 80};
    Morva::Plane planes[6];

    Frustum(planes, true);
    renderer.CullTrees(Vector3f(0, 20, 0), planes, d);
    EXPECT_EQ(renderer.GetMeshTrees(), (std::vector<int>{0, 1}));
    EXPECT_EQ(renderer.GetLooseBillboards(), (std::vector<int>{3, 2}));  // farthest first
    EXPECT_FLOAT_EQ(trees.GetInstances()[2].temporaryDistance, 55.0f * 55.0f);
    EXPECT_TRUE(renderer.GetDrawnBillboardLeaves().empty());

    // Out of the frustum, far trees are not billboards; near ones are left to the camera's culling.
    Frustum(planes, false);
    renderer.CullTrees(Vector3f(0, 20, 0), planes, d);
    EXPECT_EQ(renderer.GetMeshTrees(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(renderer.GetLooseBillboards().empty());

    // The collected renderers are those of the listed trees, with their world bounds.
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    Frustum(planes, true);
    renderer.CullTrees(Vector3f(0, 20, 0), planes, d);
    renderer.CollectTreeRenderers(nodes, bounds);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].renderer, renderer.GetRenderer(1));
    EXPECT_EQ(bounds[1].GetCenter(), Vector3f(54.9f, 1, 0));
}

TEST_F(TreeRendering, AFarLeafIsOneBillboardMeshOrderedForTheCameraSector) {
    TerrainData* data = Terrain();
    TreeDatabase& trees = data->GetTreeDatabase();
    // Three trees in a row along z, far from the camera's distances.
    for (float z : {0.5f, 0.6f, 0.7f}) trees.GetInstances().push_back(Instance(0.5f, z, 0));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    renderer.SetBillboardAreasForTests({Rectf(0.25f, 0, 0.5f, 1)});
    const TreeDistances d{10, 0, 1000};
    Morva::Plane planes[6];
    Frustum(planes, true);
    auto firstQuads = [&]() {
        const TreeBinaryTree* leaf = renderer.GetDrawnBillboardLeaves().at(0);
        Morva::Mesh* mesh = ResolveInstanceReference<Morva::Mesh>(leaf->mesh);
        std::vector<int> order;
        const uint16_t* indices = mesh->GetSubMeshBuffer16(0);
        for (int k = 0; k < 3; ++k) order.push_back(indices[6 * k] / 4);
        return order;
    };
    const struct {
        const char* name;
        Vector3f camera;
        int sector;
        std::vector<int> order;
    } cases[] = {
        {"sector 1 (beyond +z)", Vector3f(128, 10, 500), 1, {0, 1, 2}},
        {"sector 7 (beyond -z)", Vector3f(128, 10, -300), 7, {2, 1, 0}},
        {"sector 3 (beyond -x)", Vector3f(-300, 10, 150), 3, {0, 1, 2}},
    };
    int32_t meshID = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.CullTrees(c.camera, planes, d);
        ASSERT_EQ(renderer.GetDrawnBillboardLeaves().size(), 1u);
        const TreeBinaryTree* leaf = renderer.GetDrawnBillboardLeaves()[0];
        EXPECT_EQ(leaf->currentSector, c.sector);
        EXPECT_EQ(leaf->sortedSector, c.sector);
        EXPECT_EQ(leaf->meshState, 1);
        // Kept from frame to frame; only its order changes.
        if (meshID != 0) {
            EXPECT_EQ(leaf->mesh, meshID);
        }
        meshID = leaf->mesh;
        Morva::Mesh* mesh = ResolveInstanceReference<Morva::Mesh>(leaf->mesh);
        ASSERT_NE(mesh, nullptr);
        EXPECT_STREQ(mesh->GetName(), "tree billboard");
        EXPECT_EQ(mesh->GetHideFlags(), 4);
        EXPECT_LT(leaf->mesh, 0);  // made from code: a run-time instance ID
        EXPECT_EQ(mesh->GetVertexCount(), 12u);
        EXPECT_EQ(firstQuads(), c.order);
    }
    // Above the leaf (sector 4) the stored order stays.
    std::vector<int> order;
    SortTreeBillboardOrder(renderer, renderer.GetSpatialTree()->instances, 4, order);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CalculateTreeBillboardSector(Vector3f(128, 300, 150), renderer.GetSpatialTree()->bounds), 4);

    // A frame in which the leaf is not drawn destroys its mesh.
    Frustum(planes, false);
    renderer.CullTrees(Vector3f(128, 10, 500), planes, d);
    EXPECT_TRUE(renderer.GetDrawnBillboardLeaves().empty());
    EXPECT_EQ(FindObjectFromInstanceID(meshID), nullptr);
    EXPECT_EQ(renderer.GetSpatialTree()->meshState, 0);
}

TEST_F(TreeRendering, BillboardCornersCarryAtlasEdgesSizesAndTheTintedColour) {
    // Wider than tall: bounds centre (0, 0.5, 0), extent (2, 0.5, 2): H 1, V 1, W 3.8.
    Morva::GameObject* wide = Prefab(BoxMesh(AABB(Vector3f(0, 0.5f, 0), Vector3f(2, 0.5f, 2))), {TreeMaterial(0)});
    TerrainData* data = TreeTerrain(256, 10, {wide});
    TreeDatabase& trees = data->GetTreeDatabase();
    TreeInstance tree = Instance(0.5f, 0.25f, 0, 2, 3);
    tree.position.y = 0.5f;
    tree.color = ColorRGBA32(200, 100, 50, 255);
    tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
    trees.GetInstances() = {tree};
    TreeRenderer renderer(trees, Vector3f(1, 2, 3), -1);
    renderer.SetBillboardAreasForTests({Rectf(0.25f, 0, 0.5f, 1)});
    TreeBillboardVertex v[4];
    AABB box;
    MakeTreeBillboardCorners(renderer, 0, false, v, box);
    const Vector3f pivot(129, 7, 67);
    const float S = 2 * 3.8f / 2, bottom = -3 * (0 + (3.8f - 1) / 2), top = 3 * (1 + (3.8f - 1) / 2);
    const struct {
        float u, v, x, y;
    } expected[4] = {
        {0.25f, -S, -3.8f, bottom}, {0.75f, -S, 3.8f, bottom}, {0.25f, S, -3.8f, top}, {0.75f, S, 3.8f, top}};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(v[c].position, pivot);
        EXPECT_FLOAT_EQ(v[c].uv0.x, expected[c].u);
        EXPECT_FLOAT_EQ(v[c].uv0.y, expected[c].v);
        EXPECT_FLOAT_EQ(v[c].uv1.x, expected[c].x);
        EXPECT_NEAR(v[c].uv1.y, expected[c].y, 1e-5f);
        // A full lightmap colour keeps the tree's colour in gamma space.
        EXPECT_EQ(v[c].color, ColorRGBA32(200, 100, 50, 255));
    }
    EXPECT_EQ(box.GetCenter(), Vector3f(129, 7 + 3 * (1 - 0.5f), 67));
    EXPECT_EQ(box.GetExtent(), Vector3f(3.8f, 1.5f, 3.8f));
    // In linear space the colour channels are converted; alpha stays.
    MakeTreeBillboardCorners(renderer, 0, true, v, box);
    EXPECT_EQ(v[0].color.r, uint8_t(std::pow((200 / 255.0f + 0.055f) / 1.055f, 2.4f) * 255 + 0.5f));
    EXPECT_EQ(v[0].color.a, 255);
}

TEST_F(TreeRendering, MeshTreesGetTheirBendTintCutoffAndFadeThroughTheirRenderers) {
    Morva::GameObject* prefab =
        Prefab(BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1))), {TreeMaterial(0.25f, ColorRGBAf(0.5f, 1, 1, 1))});
    TerrainData* data = TreeTerrain(256, 10, {prefab});
    TreeDatabase& trees = data->GetTreeDatabase();
    // At 10, 45 and 60 units along x from the camera.
    for (float x : {10.0f, 45.0f, 60.0f}) {
        TreeInstance tree = Instance(x / 256, 0, 0, 2, 3);
        tree.color = ColorRGBA32(200, 100, 50, 255);
        tree.lightmapColor = ColorRGBA32(127, 255, 255, 255);
        trees.GetInstances().push_back(tree);
    }
    // And one 70 units ahead of the camera, beyond the meshes' reach.
    trees.GetInstances().push_back(Instance(0, 70.0f / 256, 0, 2, 3));
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool renderTextures = caps.hasRenderToTexture;
    caps.hasRenderToTexture = false;
    Morva::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_Objects.push_back(cameraObject->GetInstanceID());
    Morva::Camera& camera = *cameraObject->QueryComponent<Morva::Camera>();
    camera.Reset();
    cameraObject->GetTransform()->SetPosition(Vector3f(0, 5, 0));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), 2);
    auto properties = [&](int instance) { return renderer.GetRenderer(size_t(instance))->GetCustomProperties(); };

    // Without render textures there is no atlas: meshes reach the billboard distance (40), nothing beyond.
    renderer.Render(camera, {}, 50, 3, 40, 100, 10);
    EXPECT_FALSE(renderer.HasUsableAtlas());
    EXPECT_EQ(renderer.GetMeshTrees(), (std::vector<int>{0}));
    TreeMeshIntermediateRenderer& near = *renderer.GetRenderer(0);
    EXPECT_EQ(near.GetLayer(), 3);
    EXPECT_TRUE(near.GetCastShadows());
    EXPECT_EQ(near.GetLightmapIndexInt(), 254);  // the terrain is lightmapped
    const MaterialPropertyBlock* block = properties(0);
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(*block->FindFloat(FastPropertyName("_SquashAmount").index), 1.0f);
    EXPECT_FLOAT_EQ(*block->FindFloat(FastPropertyName("_Cutoff").index), 0.25f);
    const float* scale = block->FindVector(FastPropertyName("_Scale").index);
    EXPECT_EQ(Vector4f(scale[0], scale[1], scale[2], scale[3]), Vector4f(2, 3, 2, 1));
    // Tint: colour * (lightmap colour + 1) >> 8 per channel, times the prefab material's colour.
    const float* colour = block->FindVector(FastPropertyName("_Color").index);
    EXPECT_FLOAT_EQ(colour[0], float((200 * 128) >> 8) / 255 * 0.5f);
    EXPECT_FLOAT_EQ(colour[1], float((100 * 256) >> 8) / 255);
    EXPECT_FLOAT_EQ(colour[3], float((255 * 256) >> 8) / 255);
    EXPECT_NE(near.GetPropertyBlockHash(), 0u);
    // No wind: no bend.
    const float* bend = block->FindProperty(FastPropertyName("_TerrainEngineBendTree").index, 4, 4);
    ASSERT_NE(bend, nullptr);
    EXPECT_FLOAT_EQ(bend[0], 1.0f);
    EXPECT_FLOAT_EQ(bend[5], 1.0f);

    // With render textures the atlas is made on the next frame: the tree at 45 fades half way across 40..50.
    caps.hasRenderToTexture = true;
    renderer.Render(camera, {}, 50, 3, 40, 100, 10);
    const bool usable = renderer.HasUsableAtlas();
    caps.hasRenderToTexture = renderTextures;
    ASSERT_TRUE(usable);
    EXPECT_EQ(renderer.GetMeshTrees(), (std::vector<int>{0, 1}));
    EXPECT_NEAR(*properties(1)->FindFloat(FastPropertyName("_SquashAmount").index), 0.5f + 0.5f * 0.04f, 1e-5f);
    EXPECT_FALSE(renderer.GetRenderer(1)->GetCastShadows());
    // The tree ahead is a loose billboard: its mesh is made from code, dynamic, unnamed and not saved.
    const Morva::Mesh* loose = renderer.GetLooseBillboardMesh();
    ASSERT_NE(loose, nullptr);
    EXPECT_LT(loose->GetInstanceID(), 0);
    EXPECT_TRUE(loose->IsDynamic());
    EXPECT_STREQ(loose->GetName(), "");
    EXPECT_EQ(loose->GetHideFlags(), 4);
    ClearCameraIntermediateRenderers(camera);
}

TEST_F(TreeRendering, RebuildsForgetDrawnLeavesAndUnknownPrototypesOrHugeLeavesAreBounded) {
    TerrainData* data = Terrain();
    TreeDatabase& trees = data->GetTreeDatabase();
    const TreeDistances d{10, 0, 1000};
    Morva::Plane planes[6];
    Frustum(planes, true);

    // A far leaf of 1000 trees on one spot is drawn as a billboard mesh; an added tree rebuilds the
    // spatial tree, and the drawn list must not keep the old leaf.
    trees.GetInstances().assign(1000, Instance(0.5f, 0.5f, 0));
    {
        TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
        renderer.CullTrees(Vector3f(0, 10, 0), planes, d);
        ASSERT_EQ(renderer.GetDrawnBillboardLeaves().size(), 1u);
        const int32_t oldMesh = renderer.GetDrawnBillboardLeaves()[0]->mesh;
        ASSERT_TRUE(trees.AddTree(Instance(0.9f, 0.9f, 0)));
        renderer.InjectTree();
        EXPECT_TRUE(renderer.GetDrawnBillboardLeaves().empty());
        EXPECT_EQ(FindObjectFromInstanceID(oldMesh), nullptr);
        renderer.CullTrees(Vector3f(0, 10, 0), planes, d);
        EXPECT_EQ(renderer.GetDrawnBillboardLeaves().size(), 2u);
    }

    // An instance naming a prototype that does not exist (a stored list not yet validated) gets no
    // renderer, is never listed and gets an empty billboard quad.
    trees.GetInstances() = {Instance(0.02f, 0, 0), Instance(0.03f, 0, 7)};
    {
        TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
        EXPECT_EQ(renderer.GetInstanceRenderers(1), std::make_pair(-1, 0));
        renderer.CullTrees(Vector3f(0, 10, 0), planes, TreeDistances{100, 0, 1000});
        EXPECT_EQ(renderer.GetMeshTrees(), (std::vector<int>{0}));
        TreeBillboardVertex v[4];
        AABB box;
        MakeTreeBillboardCorners(renderer, 1, false, v, box);
        EXPECT_EQ(v[3].uv1, Vector2f(0, 0));
    }

    // A billboard mesh holds at most 16,250 trees (65,000 vertices under 16-bit indices).
    trees.GetInstances().assign(16300, Instance(0.5f, 0.5f, 0));
    {
        TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
        renderer.CullTrees(Vector3f(0, 10, 0), planes, d);
        ASSERT_EQ(renderer.GetDrawnBillboardLeaves().size(), 1u);
        Morva::Mesh* mesh = ResolveInstanceReference<Morva::Mesh>(renderer.GetDrawnBillboardLeaves()[0]->mesh);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetVertexCount(), 65000u);
        EXPECT_EQ(mesh->GetTotalIndexCount(), 16250u * 6);
    }
}
