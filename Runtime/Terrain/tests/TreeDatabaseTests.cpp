// The tree database: validation, additions and removals, seating on the height map, run-time
// prototypes built from the prefabs; the Tree component's wind.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Particles/ParticleWind.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/tests/TreeTestSupport.h"

using terraintest::TerrainLogs;
using terraintest::TreeWorld;

namespace {
int TreeDbID(const char* name) { return FastPropertyName(name).index; }
}  // namespace

TEST_F(TreeWorld, ValidationClampsPositionsAndDropsEachInvalidIndexWithOneMessage) {
    Morva::GameObject* prefab = Prefab(BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1))), {TreeMaterial(0)});
    // The same prefab listed twice still makes two prototypes, so 0 and 1 are the valid indices.
    TerrainData* data = TreeTerrain(100, 10, {prefab, prefab});
    TreeDatabase& trees = data->GetTreeDatabase();
    std::vector<TreeInstance>& list = trees.GetInstances();
    // Written straight into the list, past the check AddTree makes. Three entries are invalid but
    // only two indices are, 5 being used twice, so three trees go and two messages come.
    list = {Instance(0.5f, 0.5f, 0), Instance(0.1f, 0.1f, 5), Instance(0.2f, 0.2f, -1), Instance(0.3f, 0.3f, 5),
            Instance(0.4f, 0.4f, 1)};
    // Each axis is clamped to 0..1 on its own: 1.2 becomes 1, -0.5 becomes 0 and 0.3 stays. After
    // the removals this tree has moved from place 4 to place 1.
    list[4].position = Vector3f(1.2f, -0.5f, 0.3f);
    TerrainLogs().clear();
    trees.ValidateTrees();
    ASSERT_EQ(list.size(), 2u);  // the valid ones, in their order
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[1].index, 1);
    EXPECT_EQ(list[1].position, Vector3f(1, 0, 0.3f));
    // One message per distinct index, ascending.
    ASSERT_EQ(TerrainLogs().size(), 2u);
    EXPECT_NE(TerrainLogs()[0].find("Tree removed: invalid prototype index -1"), std::string::npos);
    EXPECT_NE(TerrainLogs()[1].find("Tree removed: invalid prototype index 5"), std::string::npos);
    // The asset's consistency check runs the same validation.
    list.push_back(Instance(0.5f, 0.5f, 2));
    // Index 2 equals the prototype count, the first value past the valid range. The list is a
    // reference into the database, so the size read next already shows the removal.
    data->CheckConsistency();
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(TreeWorld, AddingSeatsTheTreeOnTheHeightMapAndRefusesUnknownPrototypes) {
    Morva::GameObject* prefab = Prefab(BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1))), {TreeMaterial(0)});
    // Heights rise along x: sample (x, y) = x * 1000 of 32766.
    TerrainData* data = MakeTerrain(0, Vector3f(10, 50, 10), [](int x, int) { return int16_t(x * 1000); });
    // MakeTerrain adds no prototypes, so one is entered by hand and the refresh builds its
    // run-time counterpart. Index 0 is then the only valid one.
    data->GetTreeDatabase().GetTreePrototypes().push_back({PPtr<Morva::GameObject>(prefab), 1.0f});
    data->GetTreeDatabase().RefreshPrototypes();
    TreeDatabase& trees = data->GetTreeDatabase();

    EXPECT_FALSE(trees.AddTree(Instance(0.5f, 0.5f, 1)));
    EXPECT_EQ(CountLogs("Cannot add tree instance: invalid prototype index 1"), 1);
    EXPECT_FALSE(trees.AddTree(Instance(0.5f, 0.5f, -1)));
    EXPECT_TRUE(trees.GetInstances().empty());

    TreeInstance tree = Instance(0.5f, 0.25f, 0);
    tree.position.y = 0.9f;  // replaced by the map's height
    ASSERT_TRUE(trees.AddTree(tree));
    // A tree's y is a fraction of the terrain's height, hence the division. With 17 samples a
    // side, x = 0.5 falls on sample 8, whose height is 8000 of 32766.
    const float expected = data->GetHeightmap().GetInterpolatedHeight(0.5f, 0.25f) / data->GetHeightmap().GetSize().y;
    // Were the expected height 0, the check after the re-seating below would pass even if nothing
    // had been recalculated.
    EXPECT_GT(expected, 0.0f);
    EXPECT_FLOAT_EQ(trees.GetInstances()[0].position.y, expected);

    // A changed map re-seats every tree.
    trees.GetInstances()[0].position.y = 0.0f;
    // The map has not changed here; the zeroed y plays the outdated height, and the tree's x and z
    // are enough to restore it.
    trees.RecalculateTreePositions();
    EXPECT_FLOAT_EQ(trees.GetInstances()[0].position.y, expected);
}

TEST_F(TreeWorld, RemovalMatchesRadiusInclusivelyAndThePrototypeUnlessMinusOne) {
    Morva::GameObject* prefab = Prefab(BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1))), {TreeMaterial(0)});
    TerrainData* data = TreeTerrain(100, 10, {prefab, prefab});
    TreeDatabase& trees = data->GetTreeDatabase();
    // Kept constant and copied into the database for each case, since removal edits the list.
    // 0.25, 0.5 and 0.75 are exact in binary, so rounding does not decide the two trees lying on
    // the radius.
    const std::vector<TreeInstance> planted = {
        Instance(0.5f, 0.5f, 0),   // at the centre
        Instance(0.75f, 0.5f, 1),  // exactly at the radius 0.25
        Instance(0.5f, 0.25f, 0),  // exactly at the radius, other axis
        Instance(0.76f, 0.5f, 0),  // just outside
        Instance(0.6f, 0.6f, 1),   // inside
    };
    // With prototype 0 the centre tree and the one at (0.5, 0.25) go, while 0.76 has the right
    // prototype but is too far away. Prototype 3 does not exist and simply matches nothing. The
    // trees kept stay in their planted order.
    const struct {
        int prototype;
        int removed;
        std::vector<float> keptX;
    } cases[] = {
        {-1, 4, {0.76f}},
        {0, 2, {0.75f, 0.76f, 0.6f}},
        {1, 2, {0.5f, 0.5f, 0.76f}},
        {3, 0, {0.5f, 0.75f, 0.5f, 0.76f, 0.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prototype);
        trees.GetInstances() = planted;
        // The prototype comes before the radius here; TerrainInstance::RemoveTrees takes the
        // radius first.
        EXPECT_EQ(trees.RemoveTrees(Vector2f(0.5f, 0.5f), c.prototype, 0.25f), c.removed);
        // Has to stop the test on a mismatch, because the loop below indexes the list by the
        // expected size.
        ASSERT_EQ(trees.GetInstances().size(), c.keptX.size());
        for (size_t i = 0; i < c.keptX.size(); ++i) EXPECT_FLOAT_EQ(trees.GetInstances()[i].position.x, c.keptX[i]);
    }
}

TEST_F(TreeWorld, RuntimePrototypesTakeSizeFiguresCutoffsAndBillboardMaterialsFromThePrefab) {
    // The box is given by centre and half size, so it spans -2 to 2 in y: 4 units high, 2 of them
    // above the origin.
    Morva::Mesh* mesh = BoxMesh(AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 0.5f)), 2);
    Morva::Material* cut = TreeMaterial(0.25f, ColorRGBAf(0.5f, 0.25f, 1, 1));
    Morva::Material* plain = PlainMaterial();
    Morva::GameObject* prefab = Prefab(mesh, {cut, plain});
    // Cleared before the terrain is made, because the billboard warning counted below is logged
    // while its prototypes are built.
    TerrainLogs().clear();
    TerrainData* data = TreeTerrain(100, 10, {prefab});
    const TreeDatabase::Prototype& p = data->GetTreeDatabase().GetRuntimePrototypes().at(0);
    EXPECT_EQ(p.mesh, mesh->GetInstanceID());
    EXPECT_FLOAT_EQ(p.treeHeight, 4.0f);
    EXPECT_FLOAT_EQ(p.treeVisibleHeight, 2.0f);
    EXPECT_FLOAT_EQ(p.treeWidth, 1.9f);
    // Width over height: 1.9 / 4.
    EXPECT_FLOAT_EQ(p.treeAspectRatio, 0.475f);
    EXPECT_FLOAT_EQ(p.bendFactor, 0.5f);
    ASSERT_EQ(p.materials.size(), 2u);
    // _Cutoff 0.25 gives 2; a material without _Cutoff gives 1.
    EXPECT_FLOAT_EQ(p.inverseAlphaCutoff[0], 2.0f);
    EXPECT_FLOAT_EQ(p.inverseAlphaCutoff[1], 1.0f);
    EXPECT_EQ(p.originalMaterialColors[0], ColorRGBAf(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(p.originalMaterialColors[1], ColorRGBAf(1, 1, 1, 1));

    // Run-time copies, hidden and unsaved, not the prefab's own materials.
    Morva::Material* copy = p.materials[0].Get();
    ASSERT_NE(copy, nullptr);
    // The refresh at the end destroys these materials; if they were shared with the prefab, its
    // own would be lost.
    EXPECT_NE(copy, cut);
    EXPECT_EQ(copy->GetHideFlags(), 13);
    EXPECT_EQ(copy->GetShader(), m_TreeShader);
    // The billboard copy uses the shader's billboard dependency with the prefab's figures.
    Morva::Material* billboard = p.imposterMaterials[0].Get();
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->GetShader(), m_TreeBillboardShader);
    // 0.5 / 0.25 = 2, the same figure as the prototype's first inverse cutoff.
    EXPECT_FLOAT_EQ(billboard->GetFloat(TreeDbID("_HalfOverCutoff")), 2.0f);
    EXPECT_EQ(billboard->GetColor(TreeDbID("_Color")), ColorRGBAf(0.5f, 0.25f, 1, 1));
    // The plain shader has no billboard shader: one warning, the prototype still draws as a mesh.
    EXPECT_EQ(p.imposterMaterials[1].Get()->GetShader(), m_PlainShader);
    EXPECT_EQ(CountLogs("must use the Nature/Soft Occlusion shader"), 1);

    // A refresh destroys the old copies.
    const int32_t oldCopy = copy->GetInstanceID();
    data->GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(FindObjectFromInstanceID(oldCopy), nullptr);
}

TEST_F(TreeWorld, PrototypesOfBrokenPrefabsKeepTheirStartingValuesWithTheirMessage) {
    Morva::Mesh* mesh = BoxMesh(AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 0.5f)));
    Morva::GameObject* noMesh = Prefab(nullptr, {TreeMaterial(0)});
    Morva::GameObject* missingMaterial = Prefab(mesh, {TreeMaterial(0)});
    // The prefab is built whole and its slot emptied afterwards, which leaves a valid mesh with a
    // missing material.
    missingMaterial->QueryComponent<Morva::MeshRenderer>()->SetMaterialRaw(0, PPtr<Morva::Material>());
    // The last case expects the mesh ID although it fails: the mesh is stored before the materials
    // are looked at.
    const struct {
        const char* name;
        Morva::GameObject* prefab;
        const char* message;
        int32_t mesh;
    } cases[] = {
        {"no prefab", nullptr, "A tree couldn't be loaded because the prefab is missing", 0},
        {"no mesh", noMesh, "couldn't be instanced because the prefab contains no valid mesh renderer", 0},
        {"missing material", missingMaterial, "couldn't be instanced because one of the materials is missing",
         mesh->GetInstanceID()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainLogs().clear();
        TerrainData* data = TreeTerrain(100, 10, {c.prefab});
        // A broken prefab still gets its entry, so the indices held by trees keep pointing at the
        // same prototypes.
        const TreeDatabase::Prototype& p = data->GetTreeDatabase().GetRuntimePrototypes().at(0);
        EXPECT_EQ(CountLogs(c.message), 1);
        EXPECT_EQ(p.mesh, c.mesh);
        EXPECT_TRUE(p.materials.empty());
        // Still the starting value in the last case too, whose mesh is 4 units high: sizes are not
        // taken from a prefab that fails.
        EXPECT_EQ(p.treeHeight, 1.0f);
        EXPECT_EQ(p.treeWidth, 1.0f);
        EXPECT_EQ(p.bounds.GetExtent(), Vector3f(0, 0, 0));
    }
}

TEST_F(TreeWorld, TreeComponentGivesItsRendererTheWindInItsOwnAxes) {
    Morva::GameObject* windObject = CreateGameObject("Wind", "Transform", nullptr);
    m_Objects.push_back(windObject->GetInstanceID());
    Morva::WindSource wind;
    wind.transform = windObject->GetTransform();  // blowing along world +z
    // Without a pulse the force is steady, so the one computed here can be compared with the one
    // the component works out later.
    wind.windPulseMagnitude = 0;
    wind.Register();

    Morva::GameObject* go = Prefab(BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1))), {TreeMaterial(0)});
    std::string error;
    ASSERT_NE(AddComponentByName(*go, "Tree", &error), nullptr) << error;
    auto* tree = go->QueryComponent<Morva::Tree>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetSupportedMessages(), 16u);
    // Turned a quarter about y: world +z is the object's -x.
    go->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f / 2));
    auto* renderer = go->QueryComponent<Morva::MeshRenderer>();
    // The component does not write this property, so it can vanish only if the block is cleared
    // before the wind is set.
    const float stale[4] = {9, 9, 9, 9};
    renderer->GetOrCreatePropertyBlock().AddPropertyVector(TreeDbID("_Stale"), stale);

    // Computed after the turn, since the renderer's world box follows the object's rotation.
    const Vector4f world = Morva::ComputeWindForceAt(Morva::GetWindSourceList(), renderer->GetWorldAABB());
    // With no wind at all, the comparisons below would hold for a component that does no rotation.
    ASSERT_GT(world.z, 0.0f);
    MessageData none;
    // The message alone makes the component update its renderer; nothing has to be drawn.
    go->SendMessageToComponents(kOnWillRenderObject, none);
    const MaterialPropertyBlock* block = renderer->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->FindVector(TreeDbID("_Stale")), nullptr);  // cleared first
    const float* local = block->FindVector(TreeDbID("_Wind"));
    ASSERT_NE(local, nullptr);
    // The turn carries the object's +x to world -z, so a world force (0, 0, f) reads (-f, 0, 0) in
    // its own axes.
    EXPECT_NEAR(local[0], -world.z, 1e-5f);
    EXPECT_NEAR(local[1], 0.0f, 1e-5f);
    EXPECT_NEAR(local[2], 0.0f, 1e-5f);
    // The fourth value is not part of the direction and passes through unrotated.
    EXPECT_FLOAT_EQ(local[3], world.w);
    EXPECT_NE(renderer->GetPropertyBlockHash(), 0u);
    // The source is a local variable and has to leave the global list before it goes out of scope.
    wind.Unregister();
}
