// Terrain instances and the terrain manager: per-camera renderer sets and their expiry, delayed
// change flags, neighbour links, the active-terrain list, the per-camera pass and height queries.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Time/TimeManager.h"

using terraintest::TerrainWorld;

// Fixture with a hand-driven frame counter, a current camera and lists of what the tests create.
// Renderer sets belong to the current camera and are stamped with the frame, so tests steer them
// by changing the camera or calling AdvanceFrames. Terrains and game objects made by the helpers
// are released in TearDown.
class TerrainInstanceWorld : public TerrainWorld {
  protected:
    void SetUp() override {
        TerrainWorld::SetUp();
        // The render manager is created once and kept for later tests, as TearDown only resets its
        // current camera.
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        // A clock that stands still keeps real time out of the tests: frames pass only when a test
        // calls Update.
        SetTimeManagerClock([](void*) { return 0.0; }, nullptr);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Time->Reset();
        m_Time->AwakeAfterLoad(0);
        // The terrain code reads its frame count from the global time manager, so this object has
        // to be registered before any renderer set is stamped.
        SetGlobalManagerAt(kTimeManager, m_Time);
        m_Camera = MakeCamera(Vector3f(8, 30, 8));
        GetRenderManager().SetCurrentCamera(m_Camera);
    }
    void TearDown() override {
        // Terrains go first, while their game objects, the camera and the time manager still
        // exist. OnDisable takes each one out of the manager's list before it is freed.
        for (TerrainInstance* terrain : m_Terrains) {
            terrain->OnDisable();
            TerrainInstance::Destroy(terrain);
        }
        // Cleared before the loop below destroys the camera, so the render manager is not left
        // with a current camera that is gone.
        GetRenderManager().SetCurrentCameraID(0);
        // Objects are looked up by ID because a test may have destroyed one already, as the expiry
        // test does with its second camera. Such an ID finds nothing and is skipped.
        for (int32_t id : m_GameObjects)
            if (auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id)))
                DestroyObjectImmediate(go);
        // Unregistered before it is destroyed, so the global slot never points at a freed object.
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        SetTimeManagerClock(nullptr, nullptr);
        TerrainWorld::TearDown();
    }

    // A camera looking straight down from `position`.
    Morva::Camera* MakeCamera(const Vector3f& position) {
        // The null pointer ends the variable list of component names.
        Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_GameObjects.push_back(go->GetInstanceID());
        // A quarter turn about x takes the forward axis (0, 0, 1) to (0, -1, 0), which is straight
        // down.
        go->GetTransform()->SetPositionAndRotation(position,
                                                   AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
        Morva::Camera* camera = go->QueryComponent<Morva::Camera>();
        camera->Reset();
        return camera;
    }
    // A flat 16 x 16 terrain on its own game object in `layer`.
    TerrainInstance* MakeInstance(int layer = 0, bool withData = true) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Terrain");
        m_GameObjects.push_back(go->GetInstanceID());
        go->SetLayer(uint32_t(layer));
        TerrainInstance* terrain = TerrainInstance::Create(go);
        // The fixture owns the terrain from here on. A test that destroys it early must call
        // Forget first.
        m_Terrains.push_back(terrain);
        // Level 0 means 17 x 17 samples, so a spacing of 1 gives 16 units a side. Without data the
        // terrain is left with a null asset, for tests that set their own or want none.
        if (withData) terrain->SetTerrainData(MakeTerrain(0, Vector3f(1, 10, 1), [](int, int) { return int16_t(0); }));
        return terrain;
    }
    // One detail prototype (drawn with `texture` when given) over grid x grid patches of 8 x 8 cells, one
    // object in every cell.
    DetailDatabase& FillDetails(TerrainInstance* terrain, int grid, Morva::Texture2D* texture = nullptr) {
        DetailDatabase& details = terrain->GetTerrainData()->GetDetailDatabase();
        details.GetDetailPrototypes().resize(1);
        if (texture != nullptr) details.GetDetailPrototypes()[0].prototypeTexture = texture;
        // Makes grid x grid patches of 8 x 8 samples. With the single layer set below, each patch
        // needs 1 x 64 counts.
        details.SetPatchGrid(grid, 8);
        for (DetailPatch& patch : details.GetPatches()) {
            patch.layerIndices = {0};
            patch.numberOfObjects.assign(64, 1);
        }
        // Runs last, when the prototype, its texture and the patches are all in place.
        details.RefreshPrototypes();
        return details;
    }
    // Takes the terrain off the teardown list without destroying it. Skipping this before a manual
    // Destroy would make TearDown use a freed pointer.
    void Forget(TerrainInstance* terrain) { std::erase(m_Terrains, terrain); }
    // Each Update counts as one frame; the expiry test checks that 100 calls move the counter by
    // exactly 100.
    void AdvanceFrames(int count) {
        for (int i = 0; i < count; ++i) m_Time->Update();
    }
    ITerrainManager& Manager() { return *GetITerrainManager(); }

    TimeManager* m_Time = nullptr;
    Morva::Camera* m_Camera = nullptr;
    std::vector<TerrainInstance*> m_Terrains;
    // IDs and not pointers, so an object destroyed during a test can be recognised as gone.
    std::vector<int32_t> m_GameObjects;
};

TEST_F(TerrainInstanceWorld, SettingsStartAtTheirDefaults) {
    TerrainInstance* terrain = MakeInstance(0, false);
    EXPECT_EQ(terrain->heightmapPixelError, 5);
    EXPECT_EQ(terrain->basemapDistance, 1000);
    EXPECT_EQ(terrain->GetLightmapIndex(), -1);
    EXPECT_EQ(terrain->GetLightmapSize(), 1024);
    // The getter goes on answering 1024 after a different size is set.
    terrain->SetLightmapSize(64);
    EXPECT_EQ(terrain->GetLightmapSize(), 1024);
    EXPECT_EQ(terrain->treeDistance, 5000);
    EXPECT_EQ(terrain->treeMaximumFullLODCount, 50);
    EXPECT_EQ(terrain->detailObjectDistance, 80);
    EXPECT_EQ(terrain->editorRenderFlags, kRenderAll);
    EXPECT_TRUE(terrain->castShadows && terrain->drawTreesAndFoliage && terrain->collectDetailPatches);
    EXPECT_EQ(terrain->GetTerrainData(), nullptr);
    // Without data no camera gets renderers.
    EXPECT_EQ(terrain->GetRenderersForCurrentCamera(), nullptr);
}

TEST_F(TerrainInstanceWorld, EntriesExpireAfterMoreThanAHundredUnusedFramesAndOnlyWhileCulled) {
    TerrainInstance* terrain = MakeInstance();
    AdvanceFrames(5);
    const int f = GetTerrainFrameCount();
    TerrainInstance::Renderers* entry = terrain->GetRenderersForCurrentCamera();
    ASSERT_NE(entry, nullptr);
    // The entry is stamped with the frame of the request, and expiry measures its age from that
    // stamp.
    EXPECT_EQ(entry->lastUsedFrame, f);
    EXPECT_EQ(terrain->GetRenderersForCurrentCamera(), entry);  // reused, not appended
    ASSERT_EQ(terrain->GetRendererEntries().size(), 1u);

    // A second camera gets its own entry; the first camera's stamp stays at f.
    Morva::Camera* other = MakeCamera(Vector3f(0, 5, 0));
    // The first entry is now 100 frames old, while the one made next for the second camera is
    // stamped f + 100.
    AdvanceFrames(100);
    GetRenderManager().SetCurrentCamera(other);
    ASSERT_NE(terrain->GetRenderersForCurrentCamera(), nullptr);
    ASSERT_EQ(terrain->GetRendererEntries().size(), 2u);
    ASSERT_EQ(GetTerrainFrameCount(), f + 100);
    // The age is f + 100 - f = 100, and only more than 100 frames count as expired, so both
    // entries stay.
    terrain->ExpireRenderers();
    EXPECT_EQ(terrain->GetRendererEntries().size(), 2u) << "kept at f + 100";
    // One frame later the first entry is 101 frames old and goes. The second is 1 frame old and
    // stays.
    AdvanceFrames(1);
    terrain->ExpireRenderers();
    ASSERT_EQ(terrain->GetRendererEntries().size(), 1u) << "dropped at f + 101";
    EXPECT_EQ(terrain->GetRendererEntries()[0].cameraID, other->GetInstanceID());

    // Expiry runs in the manager's pass only for terrains the camera sees: a camera culling another
    // layer leaves the entry alone however long it waits.
    terrain->OnEnable();
    // The terrain is on layer 0 and this mask holds bit 3 alone, so the pass skips it.
    other->SetCullingMask(1u << 3);
    // The entry's age rises to 301 frames, far over the limit, so only the skipped visit can
    // explain why it survives the next pass.
    AdvanceFrames(300);
    Manager().CullAllTerrains(other->GetCullingMask());
    EXPECT_EQ(terrain->GetRendererEntries().size(), 1u);
    other->SetCullingMask(~0u);
    Manager().CullAllTerrains(other->GetCullingMask());
    // Dropped and made again for the camera in the same pass.
    ASSERT_EQ(terrain->GetRendererEntries().size(), 1u);
    // One entry is left in either case, so its size alone proves nothing. The fresh stamp shows
    // that it was used in this pass.
    EXPECT_EQ(terrain->GetRendererEntries()[0].lastUsedFrame, GetTerrainFrameCount());

    // A destroyed camera's entry goes at the next expiry.
    DestroyObjectImmediate(other->GetGameObjectPtr());
    terrain->ExpireRenderers();
    EXPECT_TRUE(terrain->GetRendererEntries().empty());
}

TEST_F(TerrainInstanceWorld, CamerasThatDoNotSeeTheLayerGetNoRenderers) {
    TerrainInstance* terrain = MakeInstance(4);
    // All layers except 4, the terrain's own.
    m_Camera->SetCullingMask(~(1u << 4));
    EXPECT_EQ(terrain->GetRenderersForCurrentCamera(), nullptr);
    // A refused request must not leave an empty entry behind.
    EXPECT_TRUE(terrain->GetRendererEntries().empty());
    m_Camera->SetCullingMask(1u << 4);
    ASSERT_NE(terrain->GetRenderersForCurrentCamera(), nullptr);
    EXPECT_NE(terrain->GetExistingTerrainRendererForCurrentCamera(), nullptr);
    // Losing the data flushes at the next request.
    terrain->SetTerrainData(nullptr);
    // This request does the flushing, so it has to come before the check that the entries are
    // gone.
    EXPECT_EQ(terrain->GetRenderersForCurrentCamera(), nullptr);
    EXPECT_TRUE(terrain->GetRendererEntries().empty());
}

TEST_F(TerrainInstanceWorld, ChangeFlagsAreMergedAndAppliedOnceExceptTheImmediateOnes) {
    TerrainInstance* terrain = MakeInstance();
    DetailDatabase& details = FillDetails(terrain, 2, MakeSolidTexture(4, ColorRGBA32(0, 255, 0, 255)));
    // Stays valid as long as the entry does. Delayed flags drop cached patches but keep the entry,
    // so the pointer serves until the flush at the end of the test.
    DetailRenderer* renderer = terrain->GetRenderersForCurrentCamera()->details;
    // Requests all four patches of the 2 x 2 grid, which puts each of them in the cache.
    auto fill = [&] {
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x) renderer->GetPatch(x, z, kDetailGrass, 1.0f);
    };
    auto cached = [&] { return renderer->GetPatchCache(kDetailGrass).size(); };

    fill();
    terrain->OnTerrainChanged(kTerrainDelayedHeightmapUpdate);
    terrain->OnTerrainChanged(kTerrainTreeInstances);
    // Flags are combined with a bitwise or, so two changes wait together for one pass.
    EXPECT_EQ(terrain->GetPendingChangeFlags(), kTerrainDelayedHeightmapUpdate | kTerrainTreeInstances);
    terrain->ApplyDelayedChanges();
    EXPECT_EQ(terrain->GetPendingChangeFlags(), 0);
    EXPECT_EQ(cached(), 4u) << "neither the error reload nor trees touch details";

    terrain->OnTerrainChanged(kTerrainHeightmap);
    terrain->OnTerrainChanged(kTerrainDelayedHeightmapUpdate);
    EXPECT_EQ(cached(), 4u) << "nothing happens before the pass";
    // Here the heightmap flag is among the merged ones, and it drops the cached details that the
    // delayed update alone left in place.
    terrain->ApplyDelayedChanges();
    EXPECT_EQ(cached(), 0u);
    EXPECT_EQ(terrain->GetPendingChangeFlags(), 0);

    // Dirty patches go at once; the others stay.
    fill();
    // Index 3 is the patch at (1, 1), the last of the 2 x 2 grid. The cache uses the same index as
    // its key.
    details.GetPatches()[3].dirty = true;
    terrain->OnTerrainChanged(kTerrainRemoveDirtyDetailsImmediately);
    EXPECT_EQ(cached(), 3u);
    EXPECT_EQ(renderer->GetPatchCache(kDetailGrass).count(3), 0u);
    // Clears what is still pending, so the zero checked at the end belongs to the flush alone.
    terrain->ApplyDelayedChanges();

    // Flush-everything empties the entries at once and is not kept.
    terrain->OnTerrainChanged(kTerrainFlushEverythingImmediately | kTerrainHeightmap);
    // The renderer pointer taken above is dead from here on, because its entry went with the
    // flush.
    EXPECT_TRUE(terrain->GetRendererEntries().empty());
    // The heightmap flag came in the same call, yet it is not kept either: with no entries left
    // there is nothing to update later.
    EXPECT_EQ(terrain->GetPendingChangeFlags(), 0);
}

TEST_F(TerrainInstanceWorld, DensityIsClampedAndOnlyAChangeDropsCachedDetails) {
    TerrainInstance* terrain = MakeInstance();
    FillDetails(terrain, 1);
    DetailRenderer* renderer = terrain->GetRenderersForCurrentCamera()->details;
    renderer->GetPatch(0, 0, kDetailGrass, 1.0f);
    struct Case {
        // Cases build on each other, as each starts from the density the last one stored. 1.5 is
        // clamped to 1, the value already in force, so the cache survives. -2 becomes 0 and 0.25
        // then differs from 0, so both drop it.
        float set;
        float stored;
        size_t cachedAfter;
    } cases[] = {{1.5f, 1.0f, 1}, {1.0f, 1.0f, 1}, {-2.0f, 0.0f, 0}, {0.25f, 0.25f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Fills the cache again, since the case before may have emptied it.
        renderer->GetPatch(0, 0, kDetailGrass, 1.0f);
        terrain->SetDetailObjectDensity(c.set);
        EXPECT_EQ(terrain->GetDetailObjectDensity(), c.stored);
        EXPECT_EQ(renderer->GetPatchCache(kDetailGrass).size(), c.cachedAfter);
    }
}

TEST_F(TerrainInstanceWorld, LightmapIndexReachesEveryEntrysRenderers) {
    TerrainInstance* terrain = MakeInstance();
    TerrainInstance::Renderers* entry = terrain->GetRenderersForCurrentCamera();
    ASSERT_NE(entry, nullptr);
    // The entry exists already, so the index has to be pushed into both of its renderers and not
    // just stored on the terrain.
    terrain->SetLightmapIndex(3);
    EXPECT_EQ(entry->terrain->GetLightmapIndex(), 3);
    EXPECT_EQ(entry->details->GetLightmapIndex(), 3);
    // New entries start with it.
    GetRenderManager().SetCurrentCamera(MakeCamera(Vector3f(1, 1, 1)));
    EXPECT_EQ(terrain->GetRenderersForCurrentCamera()->terrain->GetLightmapIndex(), 3);
}

TEST_F(TerrainInstanceWorld, ADestroyedTerrainLeavesNoLinkPointingAtIt) {
    TerrainInstance* centre = MakeInstance();
    TerrainInstance* right = MakeInstance();
    TerrainInstance* top = MakeInstance();
    // Arguments are in the order left, top, right, bottom. Links are one-sided, so each terrain
    // names the centre for itself.
    centre->SetNeighbors(nullptr, top, right, nullptr);
    right->SetNeighbors(centre, nullptr, nullptr, nullptr);
    top->SetNeighbors(nullptr, nullptr, nullptr, centre);
    centre->OnEnable();
    // Enabled last, so the right terrain is the active one when it is destroyed.
    right->OnEnable();
    ASSERT_TRUE(TerrainInstance::IsLive(right));

    Forget(right);
    // There is no OnDisable before this, so Destroy itself must clear the neighbours' links and
    // the manager's entries.
    TerrainInstance::Destroy(right);
    EXPECT_FALSE(TerrainInstance::IsLive(right));
    EXPECT_EQ(centre->GetRightNeighbor(), nullptr);
    EXPECT_EQ(centre->GetTopNeighbor(), top);
    // The links between the two surviving terrains must not be cleared along with the others.
    EXPECT_EQ(top->GetBottomNeighbor(), centre);
    // Nor does the manager keep it (it was enabled and last made active).
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr);
    ASSERT_EQ(Manager().GetActiveTerrains().size(), 1u);
    EXPECT_EQ(Manager().GetActiveTerrains().front(), centre);

    // The culling pass walks the remaining links without touching the freed one.
    Manager().CullAllTerrains(~0u);
    EXPECT_EQ(centre->GetExistingTerrainRendererForCurrentCamera()->GetRightNeighbor(), nullptr);
}

TEST_F(TerrainInstanceWorld, EnablingTwiceKeepsOneEntryAndRemovingTheActiveTerrainLeavesNone) {
    ASSERT_NE(GetITerrainManager(), nullptr);
    TerrainInstance* a = MakeInstance();
    TerrainInstance* b = MakeInstance();
    a->OnEnable();
    b->OnEnable();
    // Enabling a again makes it the active terrain but leaves its place in the list, so the order
    // stays a, b.
    a->OnEnable();
    EXPECT_EQ(Manager().GetActiveTerrain(), a);
    EXPECT_EQ(std::vector<TerrainInstance*>(Manager().GetActiveTerrains().begin(), Manager().GetActiveTerrains().end()),
              (std::vector<TerrainInstance*>{a, b}));
    EXPECT_TRUE(a->GetTerrainData()->HasUser(a->GetGameObject()));
    // Makes an entry, so that the empty list checked after OnDisable means something was dropped.
    a->GetRenderersForCurrentCamera();
    a->OnDisable();
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr) << "b stays enabled but is not made active";
    EXPECT_EQ(Manager().GetActiveTerrains().size(), 1u);
    EXPECT_FALSE(a->GetTerrainData()->HasUser(a->GetGameObject()));
    EXPECT_TRUE(a->GetRendererEntries().empty());
}

TEST_F(TerrainInstanceWorld, CullingPassFlushesMovedTerrainsAndDrawsDetailsOnlyAboveTheMinimumDistance) {
    TerrainInstance* terrain = MakeInstance();
    terrain->OnEnable();
    FillDetails(terrain, 1);
    struct Case {
        // Details are drawn when three things hold: a distance above the minimum, the details bit
        // in the flags and the foliage switch. Each refused case breaks exactly one of them.
        float distance;
        int flags;
        bool foliage;
        bool draws;
    } cases[] = {
        {0.001f, kRenderAll, true, true},  // the float nearest 0.001 lies just above it
        {0.0009f, kRenderAll, true, false}, {80.0f, kRenderHeightmap | kRenderTrees, true, false},
        {80.0f, kRenderAll, false, false},  {80.0f, kRenderDetails, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " flags " << c.flags);
        terrain->detailObjectDistance = c.distance;
        terrain->editorRenderFlags = c.flags;
        terrain->drawTreesAndFoliage = c.foliage;
        // This pass makes sure an entry exists before its counter is read. The second pass is the
        // one measured.
        Manager().CullAllTerrains(~0u);
        DetailRenderer* renderer = terrain->GetRenderersForCurrentCamera()->details;
        const int before = renderer->GetRenderCount();
        Manager().CullAllTerrains(~0u);
        EXPECT_EQ(renderer->GetRenderCount() - before, c.draws ? 1 : 0);
        // Culling leaves its renderers queued on the camera, so they are cleared before the next
        // case adds more.
        ClearCameraIntermediateRenderers(*m_Camera);
    }

    // Moving the game object flushes every entry at the next pass and caches the new position.
    ASSERT_EQ(terrain->GetRenderersForCurrentCamera()->terrain->GetPosition(), Vector3f(0, 0, 0));
    terrain->GetGameObject()->GetTransform()->SetPosition(Vector3f(3, 0, 0));
    Manager().CullAllTerrains(~0u);
    EXPECT_EQ(terrain->GetCachedPosition(), Vector3f(3, 0, 0));
    ASSERT_EQ(terrain->GetRendererEntries().size(), 1u);
    // There was one entry before the move too. The new position shows that it was built again, as
    // the old one stood at the origin.
    EXPECT_EQ(terrain->GetRendererEntries()[0].terrain->GetPosition(), Vector3f(3, 0, 0));
    ClearCameraIntermediateRenderers(*m_Camera);
}

TEST_F(TerrainInstanceWorld, NeighboursAreLinkedForTheCameraBeforeBalancing) {
    TerrainInstance* left = MakeInstance();
    TerrainInstance* right = MakeInstance();
    // The terrains are 16 units wide, so at x = 16 the left border of this one meets the right
    // border of the other.
    right->GetGameObject()->GetTransform()->SetPosition(Vector3f(16, 0, 0));
    left->SetNeighbors(nullptr, nullptr, right, nullptr);
    right->SetNeighbors(left, nullptr, nullptr, nullptr);
    left->OnEnable();
    right->OnEnable();
    // No renderers were requested before, so the pass has to create both sets before it can link
    // them.
    Manager().CullAllTerrains(~0u);
    TerrainRenderer* l = left->GetExistingTerrainRendererForCurrentCamera();
    TerrainRenderer* r = right->GetExistingTerrainRendererForCurrentCamera();
    ASSERT_TRUE(l != nullptr && r != nullptr);
    EXPECT_EQ(l->GetRightNeighbor(), r);
    EXPECT_EQ(r->GetLeftNeighbor(), l);
    EXPECT_EQ(Manager().GetActiveTerrains().size(), 2u);
    ClearCameraIntermediateRenderers(*m_Camera);
}

TEST_F(TerrainInstanceWorld, InterpolatedHeightAnswersInsideTheTerrainIncludingItsBorder) {
    // 16 cells of 2 units make 32 a side, so with the origin below the terrain covers x from 10 to
    // 42 and z from 20 to 52. The highest sample, 16 * 2000 = 32000, still fits int16_t.
    TerrainData* data = MakeTerrain(0, Vector3f(2, 10, 2), [](int x, int) { return int16_t(x * 2000); });
    const Vector3f origin(10, 5, 20);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // The first two inside cases are opposite corners, so the border counts as inside.
        // Comparisons with NaN are false, so a range check has to be written such that NaN ends up
        // outside.
        Vector3f world;
        bool inside;
    } cases[] = {
        {{10, 0, 20}, true},     {{42, 0, 52}, true},     {{26, 0, 36}, true},
        {{9.9f, 0, 30}, false},  {{42.1f, 0, 30}, false}, {{20, 0, 52.1f}, false},
        {{20, 0, 19.9f}, false}, {{nan, 0, 30}, false},   {{20, 0, nan}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.z);
        // A value no query here would give, which shows whether a refused call wrote to its
        // output.
        float height = -1234;
        ASSERT_EQ(Manager().GetInterpolatedHeight(data, origin, c.world, height), c.inside);
        if (!c.inside) {
            EXPECT_EQ(height, -1234);
            continue;
        }
        // The query takes a place from 0 to 1 on each axis: x = 26 gives (26 - 10) / 32 = 0.5. The
        // height it returns is relative, so the terrain's own y is added below.
        const float fx = (c.world.x - origin.x) / 32, fz = (c.world.z - origin.z) / 32;
        EXPECT_FLOAT_EQ(height, origin.y + data->GetHeightmap().GetInterpolatedHeight(fx, fz));
    }
    // Anything but a terrain asset answers false without writing.
    float untouched = 7;
    // A camera is a valid object of another class, so the type has to be checked and not just
    // null.
    EXPECT_FALSE(Manager().GetInterpolatedHeight(m_Camera, origin, Vector3f(20, 0, 30), untouched));
    EXPECT_FALSE(Manager().GetInterpolatedHeight(nullptr, origin, Vector3f(20, 0, 30), untouched));
    EXPECT_EQ(untouched, 7);
    // Navigation reaches the same query through its hook.
    float navHeight = 0;
    EXPECT_TRUE(NavMeshTerrainHeight(data, origin, Vector3f(42, 0, 52), &navHeight));
    EXPECT_FLOAT_EQ(navHeight, origin.y + data->GetHeightmap().GetInterpolatedHeight(1, 1));
}

TEST_F(TerrainInstanceWorld, DelayedHeightEditsRefreshTheRenderersOnlyWhenPatchesWereRecomputed) {
    TerrainInstance* terrain = MakeInstance();
    // Moved before the renderers are made, so their bounds start at height 4.
    terrain->GetGameObject()->GetTransform()->SetPosition(Vector3f(10, 4, 20));
    TerrainData* data = terrain->GetTerrainData();
    FillDetails(terrain, 1);
    TerrainInstance::Renderers* entry = terrain->GetRenderersForCurrentCamera();
    entry->details->GetPatch(0, 0, kDetailGrass, 1.0f);

    // Nothing awaits recomputation: the renderers keep what they have.
    terrain->ApplyDelayedHeightmapModification();
    EXPECT_EQ(entry->details->GetPatchCache(kDetailGrass).size(), 1u);
    // A flat map at raw height 0 has its top at the terrain's own height. At level 0 there is just
    // one node.
    EXPECT_FLOAT_EQ(entry->terrain->GetNodes().back().bounds.GetMax().y, 4);

    // A slope rising along x to 5 units: the patch bounds follow and the details are dropped.
    std::vector<int16_t> heights(17 * 17);
    // Samples are stored with x as the outer index. At x = 16 the value is 16383, half of 32766,
    // which is 5 units at a height scale of 10.
    for (int x = 0; x < 17; ++x)
        for (int y = 0; y < 17; ++y) heights[size_t(y) + size_t(x) * 17] = int16_t(x * 32766 / 32);
    data->GetHeightmap().SetResolutionAndHeights(0, Vector3f(1, 10, 1), heights);
    terrain->ApplyDelayedHeightmapModification();
    // The new heights left patches to recompute, so this call drops the cached details that the
    // first one kept.
    EXPECT_TRUE(entry->details->GetPatchCache(kDetailGrass).empty());
    EXPECT_NEAR(entry->terrain->GetNodes().back().bounds.GetMax().y, 4 + 5, 1e-3f);

    // Heights are sampled relative to the terrain, at the position's normalized place on it.
    EXPECT_NEAR(terrain->SampleHeight(Vector3f(10 + 8, 100, 20 + 3)), 2.5f, 1e-3f);
    EXPECT_NEAR(terrain->SampleHeight(Vector3f(10 + 16, 0, 20)), 5.0f, 1e-3f);
}

TEST_F(TerrainInstanceWorld, RenderersDroppedWhileCamerasRenderAreDeletedAtTheNextCullingPass) {
    TerrainInstance* terrain = MakeInstance();
    terrain->OnEnable();
    RenderManager& manager = GetRenderManager();
    // Registered so that RenderCameras runs the culling pass for this camera.
    manager.AddCamera(m_Camera);
    manager.RenderCameras();
    ASSERT_EQ(terrain->GetRendererEntries().size(), 1u);
    EXPECT_EQ(CountRetiredTerrainRenderers(), 0u);
    // Moved: the camera's pass flushes the terrain while the camera still has this frame to draw.
    terrain->GetGameObject()->GetTransform()->SetPosition(Vector3f(1, 0, 0));
    manager.RenderCameras();
    // The old renderers are set aside and not freed, because the camera may still draw with them
    // this frame. The entry counted below is the new one.
    EXPECT_EQ(CountRetiredTerrainRenderers(), 1u);
    ASSERT_EQ(terrain->GetRendererEntries().size(), 1u);
    // The terrain has not moved again, so this pass deletes the retired set and adds none.
    manager.RenderCameras();
    EXPECT_EQ(CountRetiredTerrainRenderers(), 0u);
    // Outside rendering a flush deletes at once.
    terrain->Flush();
    EXPECT_EQ(CountRetiredTerrainRenderers(), 0u);
    // Taken out before TearDown destroys the camera.
    manager.RemoveCamera(m_Camera);
}

TEST_F(TerrainInstanceWorld, HeightmapOnlyTerrainsDrawEveryPatchWithTheSplatMaterialsHoweverFar) {
    TerrainInstance* terrain = MakeInstance();
    terrain->OnEnable();
    // At distance 0 a patch would normally use the base map, so a node marked near must owe it to
    // the flags.
    terrain->basemapDistance = 0;
    struct Case {
        int flags;
        bool near;
    } cases[] = {{kRenderHeightmap, true}, {kRenderAll, false}, {kRenderHeightmap | kRenderTrees, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        terrain->editorRenderFlags = c.flags;
        Manager().CullAllTerrains(~0u);
        int drawn = 0;
        for (const QuadTreeNode& node : terrain->GetExistingTerrainRendererForCurrentCamera()->GetNodes()) {
            // The near flag is checked on drawn nodes alone, as the tree also holds nodes that
            // were not chosen.
            if (node.state != kNodeDrawn) continue;
            ++drawn;
            EXPECT_EQ((node.flags & kNodeNear) != 0, c.near);
        }
        // Without a drawn node the check in the loop would never run and the case would pass
        // unnoticed.
        EXPECT_GT(drawn, 0);
        ClearCameraIntermediateRenderers(*m_Camera);
    }
}

TEST_F(TerrainInstanceWorld, NeighbourTerrainsAreBalancedAfterBothChoseTheirLevels) {
    // Gives 0 to 1200 in steps of 300 with no smooth run between neighbours: x = 1, y = 0 gives 7
    // % 5 = 2, so 600. Coarser levels therefore have a real error to be refined away.
    auto bumpy = [](int x, int y) { return int16_t(((x * 7 + y * 13) % 5) * 300); };
    auto make = [&](float x) {
        TerrainInstance* terrain = MakeInstance(0, false);
        // Level 2 has 64 cells a side, so at a spacing of 1 the terrain is 64 units wide and the
        // second one, placed at x = 64, touches it.
        terrain->SetTerrainData(MakeTerrain(2, Vector3f(1, 100, 1), bumpy));
        terrain->GetGameObject()->GetTransform()->SetPosition(Vector3f(x, 0, 0));
        return terrain;
    };
    TerrainInstance* left = make(0);
    TerrainInstance* right = make(64);
    // A tiny allowed error drives the left terrain to fine levels, while the right one stays
    // coarse, which makes a seam that needs balancing.
    left->heightmapPixelError = 0.01f;
    left->heightmapMaximumLOD = -1;  // as fine as the error asks
    right->heightmapMaximumLOD = 2;  // its own choice: the root alone
    left->SetNeighbors(nullptr, nullptr, right, nullptr);
    right->SetNeighbors(left, nullptr, nullptr, nullptr);
    // The fine terrain comes first: balanced before the coarse one chose its level, the seam would be
    // left two levels apart.
    left->OnEnable();
    right->OnEnable();
    Manager().CullAllTerrains(~0u);

    // Collects the drawn nodes whose chosen side lies on the shared border at x = 64. The left
    // terrain touches it with its maximum side, the right one with its minimum.
    auto seamNodes = [](TerrainRenderer& renderer, bool maxSide) {
        std::vector<const QuadTreeNode*> nodes;
        for (const QuadTreeNode& node : renderer.GetNodes()) {
            const float x = maxSide ? node.bounds.GetMax().x : node.bounds.GetMin().x;
            if (node.state == kNodeDrawn && std::fabs(x - 64) < 1e-3f) nodes.push_back(&node);
        }
        return nodes;
    };
    const auto leftSeam = seamNodes(*left->GetExistingTerrainRendererForCurrentCamera(), true);
    const auto rightSeam = seamNodes(*right->GetExistingTerrainRendererForCurrentCamera(), false);
    // Both lists must hold something, or the pair loop below would compare nothing.
    ASSERT_FALSE(leftSeam.empty());
    ASSERT_FALSE(rightSeam.empty());
    EXPECT_GT(rightSeam.size(), 1u) << "the coarse root was split along the seam";
    for (const QuadTreeNode* l : leftSeam)
        for (const QuadTreeNode* r : rightSeam) {
            // The strict comparisons leave out nodes that meet only at a corner: spans 0 to 16 and
            // 16 to 32 do not overlap, as 16 < 16 is false.
            const bool touch =
                l->bounds.GetMin().z < r->bounds.GetMax().z && r->bounds.GetMin().z < l->bounds.GetMax().z;
            if (touch) {
                // Touching nodes may be one level apart at most. A level 0 node beside the unsplit
                // root at level 2 would fail here.
                EXPECT_LE(std::abs(l->level - r->level), 1) << l->level << " next to " << r->level;
            }
        }
    ClearCameraIntermediateRenderers(*m_Camera);
}
