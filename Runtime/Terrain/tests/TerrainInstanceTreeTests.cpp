// A terrain instance's trees: additions and removals reaching every camera's tree renderer, tree
// reloads from change flags, and the mesh trees the manager hands to a camera's cull.

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/tests/TreeTestSupport.h"

using terraintest::TreeWorld;

class TerrainInstanceTrees : public TreeWorld {
  protected:
    void SetUp() override {
        TreeWorld::SetUp();
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        Morva::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_GameObjects.push_back(cameraObject->GetInstanceID());
        // Standing on the terrain's corner, looking along +z over it.
        cameraObject->GetTransform()->SetPosition(Vector3f(8, 2, 0));
        m_Camera = cameraObject->QueryComponent<Morva::Camera>();
        m_Camera->Reset();
        GetRenderManager().SetCurrentCamera(m_Camera);

        Morva::GameObject* prefab = Prefab(BoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1))), {TreeMaterial(0)});
        m_Data = TreeTerrain(256, 10, {prefab});
        Morva::GameObject* terrainObject = Morva::CreateGameObjectWithTransform("Terrain");
        m_GameObjects.push_back(terrainObject->GetInstanceID());
        m_Terrain = TerrainInstance::Create(terrainObject);
        m_Terrain->SetTerrainData(m_Data);
        m_Terrain->OnEnable();
    }
    void TearDown() override {
        m_Terrain->OnDisable();
        TerrainInstance::Destroy(m_Terrain);
        ClearCameraIntermediateRenderers(*m_Camera);
        GetRenderManager().SetCurrentCameraID(0);
        for (int32_t id : m_GameObjects)
            if (auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id)))
                DestroyObjectImmediate(go);
        TreeWorld::TearDown();
    }
    TreeRenderer& Trees() { return *m_Terrain->GetRenderersForCurrentCamera()->trees; }
    size_t InstanceCount() { return m_Data->GetTreeDatabase().GetInstances().size(); }

    Morva::Camera* m_Camera = nullptr;
    TerrainData* m_Data = nullptr;
    TerrainInstance* m_Terrain = nullptr;
    std::vector<int32_t> m_GameObjects;
};

TEST_F(TerrainInstanceTrees, AddedAndRemovedTreesReachEveryEntrysTreeRenderer) {
    ASSERT_FALSE(Trees().IsInert());
    EXPECT_EQ(Trees().GetSpatialTree(), nullptr);
    // The first tree replaces the renderer built without trees; a further one is taken in.
    m_Terrain->AddTreeInstance(Instance(0.1f, 0.1f, 0));
    ASSERT_EQ(InstanceCount(), 1u);
    ASSERT_NE(Trees().GetSpatialTree(), nullptr);
    EXPECT_EQ(Trees().GetRendererCount(), 1u);
    m_Terrain->AddTreeInstance(Instance(0.5f, 0.5f, 0));
    EXPECT_EQ(Trees().GetRendererCount(), 2u);
    EXPECT_EQ(Trees().GetSpatialTree()->instances.size(), 2u);
    // A tree the database refuses changes nothing.
    m_Terrain->AddTreeInstance(Instance(0.7f, 0.7f, 5));
    EXPECT_EQ(InstanceCount(), 2u);
    EXPECT_EQ(Trees().GetRendererCount(), 2u);

    // Removal around (0.5, 0.5) for every prototype.
    m_Terrain->RemoveTrees(0.5f, 0.5f, 0.01f, -1);
    ASSERT_EQ(InstanceCount(), 1u);
    EXPECT_EQ(Trees().GetRendererCount(), 1u);

    // Trees changed behind the instance's back are reloaded by the delayed tree flag.
    m_Data->GetTreeDatabase().GetInstances().push_back(Instance(0.3f, 0.3f, 0));
    m_Terrain->OnTerrainChanged(kTerrainTreeInstances);
    EXPECT_EQ(Trees().GetRendererCount(), 1u);
    m_Terrain->ApplyDelayedChanges();
    EXPECT_EQ(Trees().GetRendererCount(), 2u);
}

TEST_F(TerrainInstanceTrees, NearMeshTreesAreCollectedForTheCullOnlyWhileTreesAreDrawn) {
    m_Terrain->AddTreeInstance(Instance(8.0f / 256, 20.0f / 256, 0));
    m_Terrain->AddTreeInstance(Instance(200.0f / 256, 200.0f / 256, 0));
    struct Case {
        float distance;
        bool foliage;
        int flags;
        size_t collected;
    } cases[] = {
        {5000, true, kRenderAll, 1},  // the near tree is a mesh; the far one a billboard
        {0.0009f, true, kRenderAll, 0},
        {5000, false, kRenderAll, 0},
        {5000, true, kRenderHeightmap | kRenderDetails, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.foliage << " " << c.flags);
        m_Terrain->treeDistance = c.distance;
        m_Terrain->drawTreesAndFoliage = c.foliage;
        m_Terrain->editorRenderFlags = c.flags;
        // A fresh renderer: nothing left from an earlier case's frame.
        m_Terrain->Flush();
        GetITerrainManager()->CullAllTerrains(~0u);
        std::vector<AABB> bounds;
        std::vector<SceneNode> nodes;
        GetITerrainManager()->CollectTreeRenderers(bounds, nodes);
        EXPECT_EQ(nodes.size(), c.collected);
        EXPECT_EQ(bounds.size(), nodes.size());
        ClearCameraIntermediateRenderers(*m_Camera);
    }
}
