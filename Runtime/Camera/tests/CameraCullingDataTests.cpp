/*
 * Checks the data that decides what a camera draws: level-of-detail masks, intermediate renderers
 * that live for a frame, and occlusion data loaded with a level. The detail tests mostly feed
 * records to a local manager and compare masks and fades, while the other two groups cull through
 * the process-wide renderer scene and compare the surviving nodes in order. Because that scene,
 * the quality seams, the settings slot and the installed kit outlive a test, the fixtures demand a
 * scene without nodes at the start and undo their changes at the end. Occlusion runs against a
 * scripted kit, so a test dictates the query's answer and sees what the engine asked. A new
 * level's data takes effect at the next BeginCameraRendering, so tests call that between
 * installing a level and culling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/OcclusionKit.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Settings/QualitySettings.h"
#include "testsupport/PlayerSetup.h"

namespace cameratest {
// The camera suite's classes (CameraTests.cpp).
void RegisterCameraTestClasses();
}  // namespace cameratest

namespace {

// The object model starts once per process: whichever suite of this executable starts it registers what
// every suite needs.
void EnsureCullingDataEngine() {
    testsupport::StartPlayerObjectModel(&cameratest::RegisterCameraTestClasses);
    // Installed only when no device exists, so a device that another suite set up stays in place.
    if (!IsGfxDevice()) InstallNullGfxDevice();
    // A failed ASSERT leaves this function alone and not the calling SetUp, which goes on to its
    // own checks.
    ASSERT_NE(FindClassRecord(Morva::Mesh::kClassID), nullptr) << "the suite's object model lacks the graphics classes";
    ASSERT_NE(FindClassRecord(SceneSettings::kClassID), nullptr);
}

// The log callback receives no user pointer, so captured messages need storage that a plain
// function can reach. The static is built on first use.
std::vector<std::string>& CullingDataLog() {
    static std::vector<std::string> log;
    return log;
}
void CaptureCullingDataLog(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t,
                           int) {
    CullingDataLog().push_back(message);
}
// Captures messages for the length of a scope. The destructor sets both callbacks to null instead
// of putting earlier ones back, so two captures must not be nested: the inner one would end the
// outer one's capture and has already cleared its messages.
struct CullingLogCapture {
    CullingLogCapture() {
        CullingDataLog().clear();
        SetLogMessageCallback(&CaptureCullingDataLog);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~CullingLogCapture() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
    }
    // Counts messages that contain the fragment, not occurrences: a message holding it twice adds
    // one.
    size_t Count(const std::string& fragment) const {
        return size_t(std::count_if(CullingDataLog().begin(), CullingDataLog().end(),
                                    [&](const std::string& m) { return m.find(fragment) != std::string::npos; }));
    }
};

// --- Level of detail ---------------------------------------------------------------------------

SceneCullingParameters LODCamera(float fieldOfView = 90.0f) {
    // With the viewpoint at the origin, the z passed to LODGroupAt is the distance itself. At 90
    // degrees the half angle's tangent is 1, so the view height is twice the distance.
    SceneCullingParameters p;
    p.lodPosition = Vector3f(0, 0, 0);
    p.lodFieldOfView = fieldOfView;
    return p;
}

// A group with switches at view heights 10, 20 and 40. The maximum distance is compared in the
// same scaled units as the switches, squared: 1e6 stands for a scaled distance of 1000, which the
// 90-degree camera reaches 500 units away. The three switch values are filled in even when fewer
// levels are used; levelCount decides how many take part.
LODGroupRecord LODGroupAt(float distance, float fadeWidth = 0.0f, int levels = 3) {
    LODGroupRecord record;
    record.referencePoint = Vector3f(0, 0, distance);
    record.maxDistanceSqr = 1e6f;
    record.switchValues[0] = 10;
    record.switchValues[1] = 20;
    record.switchValues[2] = 40;
    record.levelCount = levels;
    record.fadeWidth = fadeWidth;
    return record;
}

// Index 0 is taken by a default record even in a new manager, so real groups start at 1 and the
// output arrays are never empty. Its mask is 0, meaning no level is selected.
TEST(LODManagerTest, OnlyTheDefaultRecordGivesOneZeroMask) {
    LODManager manager;
    std::vector<uint8_t> masks;
    std::vector<float> fades;
    manager.ComputeLODMasks(LODCamera(), masks, fades);
    EXPECT_EQ(masks, std::vector<uint8_t>{0});
    EXPECT_EQ(fades, std::vector<float>{0.0f});
}

// A mask has bit i set for level i, so 1, 2 and 4 are single levels and 3 is a cross-fade between
// levels 0 and 1.
TEST(LODManagerTest, MaskTable) {
    // A 90-degree camera sees a view 2 units high at distance 1: level i while 2 * distance / bias < switch i.
    struct Case {
        const char* what;
        LODGroupRecord record;
        float bias;
        int maximumLevel;
        bool orthographic;
        uint8_t mask;
        float fade;
    };
    // At distance 1000 the scaled distance is 2000, whose square of 4e6 is past the 1e6 limit. The
    // forced mask must therefore win over the distance test as well as over the switches.
    LODGroupRecord forced = LODGroupAt(1000.0f);
    forced.forceLODMask = 4;
    LODGroupRecord far = LODGroupAt(3.0f);
    far.maxDistanceSqr = 35.0f;  // 4 * 9 = 36 is beyond
    // Traced by view height: distance 7 gives 14, between 10 and 20, so level 1 and mask 2.
    // Distance 25 gives 50, past 40, so nothing. Distance 4.5 gives 9, which is 1 before the
    // switch at 10 and inside the width of 4, so levels 0 and 1 pair with fade 1 / 4 = 0.25;
    // distance 2 gives 4, which is 6 before it and too early to fade. Bias 2 turns 14 into 7, back
    // to level 0. The orthographic height is exactly 10, and as the comparison is strict, that
    // already belongs to level 1.
    const Case cases[] = {
        {"near", LODGroupAt(3.0f), 1.0f, 0, false, 1, 1.0f},
        {"middle", LODGroupAt(7.0f), 1.0f, 0, false, 2, 1.0f},
        {"past the last switch", LODGroupAt(25.0f), 1.0f, 0, false, 0, 0.0f},
        {"forced level 2 however far", forced, 1.0f, 0, false, 4, 1.0f},
        {"beyond the maximum distance", far, 1.0f, 0, false, 0, 0.0f},
        {"maximum level 1 never shows level 0", LODGroupAt(3.0f), 1.0f, 1, false, 2, 1.0f},
        {"one level and maximum level 1 shows nothing", LODGroupAt(3.0f, 0.0f, 1), 1.0f, 1, false, 0, 0.0f},
        {"within the fade width of a switch", LODGroupAt(4.5f, 4.0f), 1.0f, 0, false, 3, 0.25f},
        {"outside the fade width", LODGroupAt(2.0f, 4.0f), 1.0f, 0, false, 1, 1.0f},
        {"doubled bias switches at twice the distance", LODGroupAt(7.0f), 2.0f, 0, false, 1, 1.0f},
        {"orthographic size 5 is a view 10 high", LODGroupAt(500.0f), 1.0f, 0, true, 2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case keeps the record at index 1 and stops bias or maximum level
        // from leaking into the next case.
        LODManager manager;
        manager.SetLODBias(c.bias);
        manager.SetMaximumLOD(c.maximumLevel);
        EXPECT_EQ(manager.AddGroupRecord(c.record), 1);
        SceneCullingParameters p = LODCamera();
        p.isOrthographic = c.orthographic;
        // Set for perspective cases too, where it must have no effect: their expected masks follow
        // from distance alone.
        p.lodOrthoSize = 5.0f;
        std::vector<uint8_t> masks;
        std::vector<float> fades;
        manager.ComputeLODMasks(p, masks, fades);
        // One entry for the default record and one for the case. This must stop the test on
        // failure, since the next lines index entry 1.
        ASSERT_EQ(masks.size(), 2u);
        EXPECT_EQ(masks[1], c.mask);
        EXPECT_NEAR(fades[1], c.fade, 1e-4f);
    }
}

TEST(LODManagerTest, FadeFallsTowardsTheSwitchAndNeverPairsWithoutAWidth) {
    LODManager manager;
    manager.AddGroupRecord(LODGroupAt(4.0f, 4.0f));  // 2 * 4 = 8: 2 before the switch at 10
    manager.AddGroupRecord(LODGroupAt(4.9f, 4.0f));
    // The same 0.2 before the switch as the record above, but with no fade width: level 0 stays
    // alone at full strength right up to the switch, and nothing is divided by the zero width.
    manager.AddGroupRecord(LODGroupAt(4.9f, 0.0f));
    std::vector<uint8_t> masks;
    std::vector<float> fades;
    manager.ComputeLODMasks(LODCamera(), masks, fades);
    EXPECT_EQ(masks[1], 3);
    EXPECT_EQ(masks[2], 3);
    EXPECT_GT(fades[1], fades[2]);
    EXPECT_NEAR(fades[2], (10.0f - 9.8f) / 4.0f, 1e-4f);
    EXPECT_EQ(masks[3], 1);
    EXPECT_EQ(fades[3], 1.0f);
}

TEST(LODManagerTest, QualityLevelSetsBiasAndMaximumLevelThroughItsSeams) {
    InitializeLODManager();
    ASSERT_NE(FindLODManager(), nullptr);
    QualityEffectSeams& seams = GetQualityEffectSeams();
    // Checked with ASSERT because the next line calls through this pointer.
    ASSERT_NE(seams.setLODBias, nullptr);
    seams.setLODBias(2.5f);
    seams.setMaximumLODLevel(2);
    EXPECT_EQ(GetLODManager().GetLODBias(), 2.5f);
    EXPECT_EQ(GetLODManager().GetMaximumLOD(), 2);
    // The manager is shared by the whole process, so the neutral values go back: bias 1 leaves
    // distances unscaled and maximum level 0 allows the finest level. Tests that cull through a
    // real camera use this same manager.
    seams.setLODBias(1.0f);
    seams.setMaximumLODLevel(0);
}

TEST(LODManagerTest, RendererMaskAndGroupMembership) {
    LODRendererGroup group;
    group.levelCount = 3;
    // Renderer 12 is listed in levels 0 and 2, which gives bits 1 + 4 = 5. Level 1 stays empty and
    // adds nothing.
    group.levelRendererIDs[0] = {10, 12};
    group.levelRendererIDs[2] = {12, 0};
    EXPECT_EQ(group.GetRendererLODMask(12), 5);
    EXPECT_EQ(group.GetRendererLODMask(10), 1);
    EXPECT_EQ(group.GetRendererLODMask(0), 4);  // a null renderer counts as ID 0
    EXPECT_EQ(group.GetRendererLODMask(99), 0);
    // These addresses are made up and point at no object. RemoveRenderer may compare them but must
    // not dereference them.
    BaseRenderer* a = reinterpret_cast<BaseRenderer*>(0x10);
    BaseRenderer* b = reinterpret_cast<BaseRenderer*>(0x20);
    BaseRenderer* c = reinterpret_cast<BaseRenderer*>(0x30);
    group.members = {a, b, c};
    group.RemoveRenderer(a);
    // Removal moves the last member into the gap, so {a, b, c} becomes {c, b}. Callers can't rely
    // on member order.
    EXPECT_EQ(group.members, (std::vector<BaseRenderer*>{c, b}));
    // Removing a renderer that is no longer a member changes nothing.
    group.RemoveRenderer(a);
    EXPECT_EQ(group.members.size(), 2u);
}

// --- Intermediate renderers --------------------------------------------------------------------

class IntermediateRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureCullingDataEngine();
        // The culling tests compare complete lists of visible renderers, so a node left behind by
        // another test would show up as an extra entry.
        ASSERT_EQ(GetRendererScene().GetNodeCount(), 0);
    }
    // The three lists are emptied before the meshes go, so the renderers stop listening to their
    // meshes while these still exist. Clear(0) removes everything from index 0 on.
    void TearDown() override {
        GetRendererScene().ClearIntermediateRenderers();
        cameraA.Clear(0);
        cameraB.Clear(0);
        for (Morva::Mesh* mesh : meshes) DestroySingleObject(mesh);
    }
    // The fixture owns the mesh and destroys it in TearDown. A test that destroys one itself has
    // to take it out of meshes first, or it would be destroyed twice.
    Morva::Mesh* NewMesh(int subMeshes) {
        Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
        mesh->Reset();
        mesh->AwakeAfterLoad(0);
        mesh->SetSubMeshCount(uint32_t(subMeshes));
        meshes.push_back(mesh);
        return mesh;
    }
    static Matrix4x4f At(Vector3f position) {
        Matrix4x4f m;
        m.SetTranslate(position);
        return m;
    }
    // Centre and extent in the mesh's own space. The matrix from At moves the box, so a renderer's
    // world box is centred on the position given.
    static const AABB& UnitBox() {
        static const AABB box(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        return box;
    }
    // The cull a camera makes: the scene's lists, and its own list as list 3.
    static std::vector<BaseRenderer*> CullFor(IntermediateRenderers& cameraList) {
        // Each plane is a normal and a distance, and a point is inside when dot(normal, point) +
        // distance is not negative. The six planes together enclose x and y from -10 to 10 and z
        // from 0 to 100, so z = 5 is seen and z = -6 is cut by the fifth plane.
        SceneCullingParameters p;
        p.cullingPlanes[0] = Morva::Plane(Vector3f(1, 0, 0), 10);
        p.cullingPlanes[1] = Morva::Plane(Vector3f(-1, 0, 0), 10);
        p.cullingPlanes[2] = Morva::Plane(Vector3f(0, 1, 0), 10);
        p.cullingPlanes[3] = Morva::Plane(Vector3f(0, -1, 0), 10);
        p.cullingPlanes[4] = Morva::Plane(Vector3f(0, 0, 1), 0);
        p.cullingPlanes[5] = Morva::Plane(Vector3f(0, 0, -1), 100);
        GetRendererScene().FillCullLists(p);
        cameraList.FillCullList(p.renderers[kCameraIntermediate]);
        CullResults results;
        // Both list sources are in p by now; the results are prepared from p and then filled by
        // the cull.
        InitCullResults(results, p);
        CullScene(p, results);
        std::vector<BaseRenderer*> seen;
        for (const RenderNode& node : results.nodes) seen.push_back(node.renderer);
        return seen;
    }
    // These stand in for the private lists of two cameras, so most tests need no Camera object.
    IntermediateRenderers cameraA, cameraB;
    std::vector<Morva::Mesh*> meshes;
};

// The last argument of the create call picks the list: without it the renderer goes to the scene's
// list, with &cameraA it goes to that camera's.
TEST_F(IntermediateRendererTest, CameraListsAreSeenByTheirCameraAndTheSceneListByEveryCamera) {
    Morva::Mesh* mesh = NewMesh(1);
    IntermediateRenderer* shared = CreateMeshIntermediateRenderer(At(Vector3f(0, 0, 5)), mesh, UnitBox(),
                                                                  PPtr<Morva::Material>(), 0, true, true, 0);
    IntermediateRenderer* own = CreateMeshIntermediateRenderer(At(Vector3f(0, 0, 6)), mesh, UnitBox(),
                                                               PPtr<Morva::Material>(), 0, true, true, 0, &cameraA);
    IntermediateRenderer* behind = CreateMeshIntermediateRenderer(At(Vector3f(0, 0, -6)), mesh, UnitBox(),
                                                                  PPtr<Morva::Material>(), 0, true, true, 0, &cameraA);
    EXPECT_EQ(GetSceneIntermediateRenderers().GetRendererCount(), 1u);
    // The scene's list is visited before the camera's own, so shared comes first. The renderer at
    // z = -6 is in the list but outside the planes.
    EXPECT_EQ(CullFor(cameraA), (std::vector<BaseRenderer*>{shared, own}));
    EXPECT_EQ(CullFor(cameraB), (std::vector<BaseRenderer*>{shared}));
    EXPECT_TRUE(behind->IsVisibleInScene());  // made visible; culling only leaves it out

    // The frame's end empties the scene's list through the player's seam; the camera's list stays until
    // the camera clears it.
    GetRendererScene().ClearIntermediateRenderers();
    EXPECT_EQ(GetSceneIntermediateRenderers().GetRendererCount(), 0u);
    EXPECT_EQ(CullFor(cameraB), std::vector<BaseRenderer*>{});
    // Both own and behind remain: neither culling nor clearing the scene's list takes entries out
    // of a camera's list.
    EXPECT_EQ(cameraA.GetRendererCount(), 2u);
}

TEST_F(IntermediateRendererTest, LayerSubMeshAndBoundsRules) {
    Morva::Mesh* mesh = NewMesh(2);
    struct Case {
        int layer, subMesh, expectedLayer, expectedSubMesh;
    };
    // Values are layer, sub-mesh, then what each must become. Layers outside 0 to 31 turn into 0:
    // 40 and -3 do, while 31 is the last one kept. The mesh has two sub-meshes, so index 1 is
    // kept, while -1 and 2, one past the end, turn into 0.
    const Case cases[] = {{40, 1, 0, 1}, {31, -1, 31, 0}, {5, 2, 5, 0}, {-3, 0, 0, 0}};
    for (const Case& c : cases) {
        IntermediateRenderer* r =
            CreateMeshIntermediateRenderer(At(Vector3f(1, 2, 3)), mesh, UnitBox(), PPtr<Morva::Material>(7), c.layer,
                                           false, true, c.subMesh, &cameraA);
        EXPECT_EQ(r->GetLayer(), c.expectedLayer) << c.layer;
        EXPECT_EQ(r->GetSubsetIndex(0), c.expectedSubMesh) << c.subMesh;
        // There is one material, and an index beyond it still returns that one.
        EXPECT_EQ(r->GetMaterial(3).GetInstanceID(), 7);
        EXPECT_EQ(r->GetMaterialCount(), 1);
        EXPECT_FALSE(r->GetCastShadows());
        EXPECT_FALSE(r->IsTransformDirty());
        EXPECT_EQ(r->GetWorldAABB().m_Center, Vector3f(1, 2, 3));
        EXPECT_EQ(r->GetRendererType(), kRendererIntermediate);
    }
    // Without a mesh, the mesh form takes a zero box.
    IntermediateRenderer* none = CreateMeshIntermediateRendererForMesh(At(Vector3f(0, 0, 0)), nullptr,
                                                                       PPtr<Morva::Material>(), 0, true, true, 3);
    EXPECT_EQ(none->GetWorldAABB().m_Extent, Vector3f(0, 0, 0));
    // With no mesh there is no sub-mesh count to check against, so the index 3 is kept as given.
    EXPECT_EQ(none->GetSubsetIndex(0), 3);
    IntermediateRenderer* sorted = CreateMeshIntermediateRendererWithSortingOrder(
        At(Vector3f(0, 0, 0)), mesh, 700, UnitBox(), PPtr<Morva::Material>(), 0, true, true, 0);
    EXPECT_EQ(sorted->GetSortingOrder16(), 700);
    EXPECT_NE(GetIntermediateRendererPool(0), nullptr);
    EXPECT_NE(GetIntermediateRendererPool(1), nullptr);
}

TEST_F(IntermediateRendererTest, ADestroyedMeshLeavesARendererThatDrawsNothing) {
    Morva::Mesh* mesh = NewMesh(1);
    // The create function returns the base type; the cast is needed to reach GetMesh.
    MeshIntermediateRenderer* r = static_cast<MeshIntermediateRenderer*>(CreateMeshIntermediateRenderer(
        At(Vector3f(0, 0, 5)), mesh, UnitBox(), PPtr<Morva::Material>(), 0, true, true, 0, &cameraA));
    EXPECT_EQ(r->GetMesh(), mesh);
    // The next line destroys the mesh, so TearDown must no longer find it in the list.
    meshes.clear();
    DestroySingleObject(mesh);
    EXPECT_EQ(r->GetMesh(), nullptr);
    // The device is shared and may have counted draws already, so the test compares against the
    // count before Render instead of against 0.
    const int drawsBefore = GetGfxDevice().GetFrameStats().draw.calls;
    ChannelAssigns channels;
    r->Render(0, channels);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().draw.calls, drawsBefore);
}

// A program that ends without shutting the player down cleans up from its exit handler, which runs
// after the destructors of statics made later than its registration: the lists must still be there.
TEST_F(IntermediateRendererTest, ThePoolsCanBeCleanedUpFromAnExitHandler) {
    // In this style the child process runs the test afresh from the start of the program instead
    // of continuing from a fork of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler is registered before any renderer is created. Exit work runs in reverse order,
    // so statics first built by the calls after it are destroyed before it runs. One renderer goes
    // to the scene's list and one to a camera's, so the handler meets both kinds filled. std::exit
    // ends the child inside the statement, so TearDown doesn't empty them first; a crash in the
    // handler would show as something other than exit code 0.
    EXPECT_EXIT(
        {
            std::atexit([] { CleanupIntermediateRendererPools(); });
            Morva::Mesh* mesh = NewMesh(1);
            CreateMeshIntermediateRenderer(At(Vector3f(0, 0, 5)), mesh, UnitBox(), PPtr<Morva::Material>(), 0, true,
                                           true, 0, nullptr);
            Morva::Camera* camera = CreateObject<Morva::Camera>();
            CreateMeshIntermediateRenderer(At(Vector3f(0, 0, 6)), mesh, UnitBox(), PPtr<Morva::Material>(), 0, true,
                                           true, 0, &GetCameraIntermediateRenderers(*camera));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(IntermediateRendererTest, ClearingFromAnIndexKeepsTheEntriesBeforeIt) {
    Morva::Mesh* mesh = NewMesh(1);
    std::vector<IntermediateRenderer*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(CreateMeshIntermediateRenderer(At(Vector3f(0, 0, float(i))), mesh, UnitBox(),
                                                      PPtr<Morva::Material>(), 0, true, true, 0, &cameraA));
    // Removes entries 3 and 4 and leaves 0 to 2 in their old order.
    cameraA.Clear(3);
    ASSERT_EQ(cameraA.GetRendererCount(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cameraA.GetSceneNodes()[i].renderer, made[size_t(i)]);
    // Nodes and boxes are parallel arrays, so both have to be cut at the same index: box 2 must
    // still belong to the renderer made at z = 2.
    EXPECT_EQ(cameraA.GetBoundingBoxes()[2].m_Center, Vector3f(0, 0, 2));
    // Only the remaining three still listen to the mesh.
    EXPECT_EQ(mesh->GetListeners().Count(), 3u);
}

// Unlike CullFor, this goes through Camera::Cull, so the camera itself has to find its list and
// compute the masks.
TEST_F(IntermediateRendererTest, ACameraCullsItsOwnListAndItsLevelOfDetailThroughTheCameraHooks) {
    ASSERT_TRUE(IsRenderManagerCreated());
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    Morva::GameObject* goA = CreateGameObject("A", "Transform", "Camera", nullptr);
    Morva::GameObject* goB = CreateGameObject("B", "Transform", "Camera", nullptr);
    Morva::Camera& a = *goA->QueryComponent<Morva::Camera>();
    Morva::Camera& b = *goB->QueryComponent<Morva::Camera>();
    Morva::Mesh* mesh = NewMesh(1);
    IntermediateRenderer* own =
        CreateMeshIntermediateRenderer(At(Vector3f(0, 0, 5)), mesh, UnitBox(), PPtr<Morva::Material>(), 0, true, true,
                                       0, &GetCameraIntermediateRenderers(a));
    // The index is kept because the record lives in the shared manager and has to be removed at
    // the end of the test.
    const int group = GetLODManager().AddGroupRecord(LODGroupAt(3.0f));
    auto culled = [](Morva::Camera& camera) {
        CullResults results;
        camera.Cull(results);
        std::vector<BaseRenderer*> seen;
        for (const RenderNode& node : results.nodes) seen.push_back(node.renderer);
        // One mask per record, the default one at index 0 included.
        EXPECT_EQ(results.lodMasks.size(), size_t(GetLODManager().GetGroupRecordCount()));
        return seen;
    };
    EXPECT_EQ(culled(a), std::vector<BaseRenderer*>{own});
    EXPECT_EQ(culled(b), std::vector<BaseRenderer*>{});
    // After the camera rendered its list goes; a destroyed camera's list goes at frame end.
    GetCameraSceneHooks()->clearIntermediate(a);
    EXPECT_EQ(GetCameraIntermediateRenderers(a).GetRendererCount(), 0u);
    CreateMeshIntermediateRenderer(At(Vector3f(0, 0, 5)), mesh, UnitBox(), PPtr<Morva::Material>(), 0, true, true, 0,
                                   &GetCameraIntermediateRenderers(b));
    // One listener is left, the renderer just made for b: clearing a's list also detached its
    // renderer from the mesh.
    EXPECT_EQ(mesh->GetListeners().Count(), 1u);
    // b is destroyed while its list still holds a renderer. The frame-end clear on the next line
    // has to release that list, which the mesh's listener count then confirms.
    DestroyObjectImmediate(goB, true);
    GetRendererScene().ClearIntermediateRenderers();
    EXPECT_EQ(mesh->GetListeners().Count(), 0u);
    GetLODManager().RemoveGroupRecord(group);
    DestroyObjectImmediate(goA, true);
}

// --- Occlusion data ----------------------------------------------------------------------------

// A kit whose data is a byte script: 'K', deprecated flag, object count, user IDs, gate count, gate
// user IDs, cluster count. Queries answer what the test scripted.
class ScriptedOcclusionKit : public OcclusionKit {
  public:
    // The whole script is kept beside the parsed fields, so WriteData can return exactly the bytes
    // that were loaded.
    struct Data {
        std::vector<uint8_t> bytes;
        bool deprecated = false;
        std::vector<int> objects, gates;
        int clusters = 0;
    };
    // Returns null for fewer than three bytes or a wrong first byte; otherwise the caller owns the
    // result until FreeData. For example {'K', 0, 3, 1, 0, 2, 0, 4} is not deprecated, has three
    // objects with user IDs 1, 0 and 2, no gates and four clusters. The length check makes the
    // object count at index 2 readable. After that each read is guarded by at < size, so a script
    // that ends early gives shorter lists, and a missing gate or cluster count reads as 0.
    OcclusionData* LoadData(const uint8_t* bytes, size_t size) override {
        if (size < 3 || bytes[0] != 'K') return nullptr;
        auto* data = new Data();
        data->bytes.assign(bytes, bytes + size);
        data->deprecated = bytes[1] != 0;
        size_t at = 2;
        const int objectCount = bytes[at++];
        for (int i = 0; i < objectCount && at < size; ++i) data->objects.push_back(bytes[at++]);
        const int gateCount = at < size ? bytes[at++] : 0;
        for (int i = 0; i < gateCount && at < size; ++i) data->gates.push_back(bytes[at++]);
        data->clusters = at < size ? bytes[at] : 0;
        ++loaded;
        return reinterpret_cast<OcclusionData*>(data);
    }
    // OcclusionData is only a handle here. The cast is valid just for pointers that LoadData of
    // this class returned.
    static const Data& D(const OcclusionData* d) { return *reinterpret_cast<const Data*>(d); }
    bool IsDeprecatedData(const OcclusionData* d) const override { return D(d).deprecated; }
    size_t GetDataSize(const OcclusionData* d) const override { return D(d).bytes.size(); }
    void WriteData(const OcclusionData* d, uint8_t* out) const override {
        std::memcpy(out, D(d).bytes.data(), D(d).bytes.size());
    }
    void FreeData(OcclusionData* d) override {
        delete reinterpret_cast<Data*>(d);
        ++freed;
    }
    int GetObjectCount(const OcclusionData* d) const override { return int(D(d).objects.size()); }
    int GetGateCount(const OcclusionData* d) const override { return int(D(d).gates.size()); }
    int GetObjectUserID(const OcclusionData* d, int i) const override { return D(d).objects[size_t(i)]; }
    int GetGateUserID(const OcclusionData* d, int i) const override { return D(d).gates[size_t(i)]; }
    int GetClusterCount(const OcclusionData* d) const override { return D(d).clusters; }
    // The query lives in the caller's block and nothing is allocated, so destroying it only lowers
    // the count. The count is back at 0 when each created query has been destroyed.
    OcclusionQuery* CreateQuery(const OcclusionData*, void* block) override {
        ++queries;
        return static_cast<OcclusionQuery*>(block);
    }
    void DestroyQuery(OcclusionQuery*) override { --queries; }
    // Keeps the pointer without copying the states, so the array still belongs to the caller.
    void SetGateStates(OcclusionQuery*, const uint8_t* states) override { gateStates = states; }
    void SetOcclusionStateWord(OcclusionQuery*, const void*) override {}
    int QueryPortalVisibility(OcclusionQuery*, uint32_t flags, OcclusionVisibility& visibility,
                              const OcclusionCamera& camera) override {
        // Flags and plane count are recorded before the status check, so a test can read them even
        // after a failed query. On failure the object list is left untouched.
        lastFlags = flags;
        lastExtraPlanes = int(camera.extraPlanes.size());
        if (status == kOcclusionQueryFailed) return status;
        OcclusionIndexList& objects = *visibility.objects;
        // The caller's buffer is filled from the start, and indices that don't fit its capacity
        // are dropped.
        objects.size = 0;
        for (int index : visibleObjects)
            if (objects.size < objects.capacity) objects.buffer[objects.size++] = index;
        return status;
    }
    OcclusionDepthBuffer* CreateDepthBuffer(void* block) override { return static_cast<OcclusionDepthBuffer*>(block); }
    // Everything nearer than z = 50 is visible behind the occluders.
    bool IsBoxVisible(const OcclusionDepthBuffer*, const Vector3f& minimum, const Vector3f&) const override {
        // Only the box's smallest z counts, and the comparison is strict: a box that starts at
        // exactly 50 is hidden. The dynamic renderer at z = 20 passes and the one at 60 doesn't.
        return minimum.z < 50.0f;
    }

    // Positions in the data's object list, which are also the static node indices, not user IDs.
    std::vector<int> visibleObjects;
    int status = 0;
    int loaded = 0, freed = 0, queries = 0;
    uint32_t lastFlags = 0;
    // Starts at -1 so that no query at all can be told from a query with zero extra planes.
    int lastExtraPlanes = -1;
    const uint8_t* gateStates = nullptr;
};

class OcclusionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureCullingDataEngine();
        ASSERT_EQ(GetRendererScene().GetNodeCount(), 0);
        // The kit is a member of the fixture but is installed for the whole process, so TearDown
        // has to uninstall it before the fixture is destroyed.
        SetOcclusionKit(&kit);
    }
    // Order matters here. The settings leave the global slot before they are destroyed, so the
    // slot never points at a dead object. BeginCameraRendering then lets the scene drop the
    // level's data while the kit is still installed. After the objects are destroyed, pending
    // updates and removals are applied so the next test finds no nodes. The query count is checked
    // once occlusion is cleaned up, and the kit is uninstalled last.
    void TearDown() override {
        if (settings != nullptr) {
            SetGlobalManagerAt(kSceneSettings, nullptr);
            DestroySingleObject(settings);
        }
        GetRendererScene().BeginCameraRendering();
        for (Morva::GameObject* go : objects) DestroyObjectImmediate(go, true);
        Morva::Renderer::UpdateRenderersOnList();
        GetRendererScene().ApplyPendingRemovals();
        GetRendererScene().CleanupOcclusion();
        EXPECT_EQ(kit.queries, 0);
        SetOcclusionKit(nullptr);
    }
    // TearDown destroys the game object. The position is set before the renderer list is updated,
    // so the update already sees the final place.
    Morva::MeshRenderer& NewRenderer(Vector3f position) {
        Morva::GameObject* go = CreateGameObject("R", "Transform", "MeshRenderer", nullptr);
        objects.push_back(go);
        go->QueryComponent<Morva::Transform>()->SetPosition(position);
        Morva::Renderer::UpdateRenderersOnList();
        return *static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(23)));
    }
    // Installs a level whose occlusion data is the given script. The bytes are set before the
    // settings wake up, and the scene picks the data up at the next BeginCameraRendering, not
    // here. The fixture tracks one settings object, so call this once per test; a test that
    // destroys it early must set the member to null.
    SceneSettings& NewSettings(std::vector<uint8_t> bytes) {
        settings = CreateObject<SceneSettings>();
        settings->SetOcclusionBytes(bytes);
        SetGlobalManagerAt(kSceneSettings, settings);
        settings->AwakeAfterLoad(2);
        return *settings;
    }
    // Encloses x and y from -10 to 10 and z from 0 to 100, with occlusion requested. The lists are
    // taken from the scene as it is at the call, so make a new one after the scene has changed.
    static SceneCullingParameters Camera() {
        SceneCullingParameters p;
        p.cullingPlanes[0] = Morva::Plane(Vector3f(1, 0, 0), 10);
        p.cullingPlanes[1] = Morva::Plane(Vector3f(-1, 0, 0), 10);
        p.cullingPlanes[2] = Morva::Plane(Vector3f(0, 1, 0), 10);
        p.cullingPlanes[3] = Morva::Plane(Vector3f(0, -1, 0), 10);
        p.cullingPlanes[4] = Morva::Plane(Vector3f(0, 0, 1), 0);
        p.cullingPlanes[5] = Morva::Plane(Vector3f(0, 0, -1), 100);
        p.useOcclusionCulling = true;
        GetRendererScene().FillCullLists(p);
        return p;
    }
    // Takes the parameters by reference because the cull can switch off useOcclusionCulling in
    // them, which tests then check.
    static std::vector<BaseRenderer*> Cull(SceneCullingParameters& p) {
        CullResults results;
        InitCullResults(results, p);
        GetRendererScene().UpdateDirtyBounds();
        CullScene(p, results);
        std::vector<BaseRenderer*> seen;
        for (const RenderNode& node : results.nodes) seen.push_back(node.renderer);
        return seen;
    }
    ScriptedOcclusionKit kit;
    SceneSettings* settings = nullptr;
    std::vector<Morva::GameObject*> objects;
};

TEST_F(OcclusionTest, StaticRenderersTakeTheDataOrderWithPlaceholdersForMissingOnes) {
    Morva::MeshRenderer& dynamicNear = NewRenderer(Vector3f(0, 0, 20));
    Morva::MeshRenderer& first = NewRenderer(Vector3f(0, 0, 30));
    Morva::MeshRenderer& second = NewRenderer(Vector3f(0, 0, 40));
    Morva::MeshRenderer& dynamicFar = NewRenderer(Vector3f(0, 0, 60));
    // Objects name user IDs 1, 0 and 2; reference 1 is `first`, 0 is `second`, 2 names nothing.
    SceneSettings& level = NewSettings({'K', 0, 3, 1, 0, 2, 0, 4});
    // The array is indexed by user ID. It is filled after the level woke up but before
    // BeginCameraRendering, which is when the references are matched to renderers.
    level.GetPVSObjectsArray() = {PPtr<Morva::Renderer>(&second), PPtr<Morva::Renderer>(&first),
                                  PPtr<Morva::Renderer>()};
    RendererScene& scene = GetRendererScene();
    EXPECT_TRUE(scene.IsOcclusionReloadPending());
    scene.BeginCameraRendering();
    ASSERT_NE(scene.GetOcclusionQuery(), nullptr);
    ASSERT_EQ(scene.GetStaticObjectCount(), 3);
    // The data's order decides the slots, not the order of creation or of the array. Slot 0 has
    // user ID 1, which is first; slot 1 has ID 0, which is second; slot 2 has ID 2, a null
    // reference, and stays as a placeholder so the query's indices still fit.
    EXPECT_EQ(scene.GetNode(0).renderer, static_cast<BaseRenderer*>(&first));
    EXPECT_EQ(scene.GetNode(1).renderer, static_cast<BaseRenderer*>(&second));
    EXPECT_EQ(scene.GetNode(2).renderer, nullptr);
    EXPECT_EQ(first.GetSceneHandle(), 0);
    EXPECT_EQ(second.GetSceneHandle(), 1);
    EXPECT_EQ(scene.GetNode(dynamicNear.GetSceneHandle()).renderer, static_cast<BaseRenderer*>(&dynamicNear));
    // Slots 0 to 2 belong to the static objects, so renderers not named in the data start at 3.
    EXPECT_GE(dynamicFar.GetSceneHandle(), 3);

    // The query sees object 1 and the placeholder; the dynamic renderers meet the depth buffer.
    kit.visibleObjects = {1, 2};
    SceneCullingParameters p = Camera();
    // Planes beyond the first six reach the query as extra planes, here 8 - 6 = 2. They admit z
    // from -5 and y from -5 upwards, so they cut none of the renderers and the result depends on
    // occlusion alone.
    p.cullingPlanes[6] = Morva::Plane(Vector3f(0, 0, 1), 5);
    p.cullingPlanes[7] = Morva::Plane(Vector3f(0, 1, 0), 5);
    p.cullingPlaneCount = 8;
    // Index 1 is second; index 2 is the placeholder, which has no renderer and yields no node. The
    // far renderer at z = 60 is inside the planes but fails the depth test.
    EXPECT_EQ(Cull(p), (std::vector<BaseRenderer*>{&second, &dynamicNear}));
    EXPECT_EQ(kit.lastFlags & 2u, 2u);
    EXPECT_EQ(kit.lastExtraPlanes, 2);
    EXPECT_TRUE(p.useOcclusionCulling);

    // A query that cannot run falls back to the frustum for that cull.
    kit.status = kOcclusionQueryFailed;
    SceneCullingParameters q = Camera();
    // The renderers at z = 20, 30, 40 and 60 all lie inside the planes. The placeholder must not
    // be counted on this path either.
    EXPECT_EQ(Cull(q).size(), 4u);
    EXPECT_FALSE(q.useOcclusionCulling);

    // Destroying a static renderer clears its slot and keeps the order of the others.
    DestroyObjectImmediate(&first, true);
    EXPECT_EQ(scene.GetNode(0).renderer, nullptr);
    EXPECT_EQ(scene.GetNode(1).renderer, static_cast<BaseRenderer*>(&second));

    // Unloading the level that owns the data rebuilds the scene without occlusion before the next camera.
    SetGlobalManagerAt(kSceneSettings, nullptr);
    DestroySingleObject(settings);
    // Tells TearDown that the settings are already gone.
    settings = nullptr;
    // The query goes at once with its data, while the node order is rebuilt only by the
    // BeginCameraRendering that follows.
    EXPECT_EQ(scene.GetOcclusionQuery(), nullptr);
    scene.BeginCameraRendering();
    EXPECT_EQ(scene.GetStaticObjectCount(), 0);
    EXPECT_EQ(scene.GetNodeCount(), 3);  // the placeholder and the cleared slot are gone
    EXPECT_EQ(kit.freed, 1);
}

TEST_F(OcclusionTest, CamerasCullWithOcclusionOnlyWhenAskedAndTheLevelHasData) {
    Morva::GameObject* go = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    objects.push_back(go);
    Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
    // Reads the flags from the parameters stored in the results, so it sees what the cull settled
    // on and not just what the camera asked for.
    auto prepared = [&](bool useOcclusion) {
        camera.SetOcclusionCulling(useOcclusion);
        CullResults results;
        camera.Cull(results);
        return std::make_pair(results.parameters.useOcclusionCulling, results.parameters.useLightOcclusionCulling);
    };
    // No occlusion data in the level: never, whatever the camera asks.
    EXPECT_EQ(prepared(true), std::make_pair(false, false));

    NewRenderer(Vector3f(0, 0, 30));
    NewSettings({'K', 0, 1, 0, 0});
    // Without this call the level's data would still be waiting to be loaded into the scene, and
    // the camera would find none.
    GetRendererScene().BeginCameraRendering();
    ASSERT_NE(GetRendererScene().GetOcclusionData(), nullptr);
    // The flag for lights follows the one for renderers: both are on only with data present and
    // the camera asking.
    EXPECT_EQ(prepared(true), std::make_pair(true, true));
    EXPECT_EQ(prepared(false), std::make_pair(false, false));
}

TEST_F(OcclusionTest, DeprecatedDataIsDroppedWithAWarning) {
    // Must exist before the level is made, because the warning is logged while the data is loaded.
    CullingLogCapture log;
    // The second byte marks the data as deprecated. Three bytes is the shortest script the kit
    // accepts, so the data is refused for its flag and not for its length.
    SceneSettings& level = NewSettings({'K', 1, 0});
    EXPECT_EQ(level.GetOcclusionData(), nullptr);
    EXPECT_EQ(
        log.Count("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data."),
        1u);
    GetRendererScene().BeginCameraRendering();
    EXPECT_EQ(GetRendererScene().GetOcclusionQuery(), nullptr);
}

TEST_F(OcclusionTest, SerializedFormRoundTripsWithAndWithoutAKit) {
    // One object with user ID 0, no gates and three clusters.
    SceneSettings& level = NewSettings({'K', 0, 1, 0, 0, 3});
    level.GetPVSObjectsArray() = {PPtr<Morva::Renderer>()};
    std::vector<uint8_t> written;
    ASSERT_TRUE(WriteObjectToVector(level, written, 0));

    // From here on the objects are read as in a player without an occlusion kit.
    SetOcclusionKit(nullptr);
    CullingLogCapture log;
    SceneSettings* plain = CreateObject<SceneSettings>();
    ASSERT_TRUE(ReadObjectFromVector(*plain, written, 0));
    // No kit: the level is culled by the frustum, and its data is kept for writing back.
    EXPECT_EQ(plain->GetOcclusionData(), nullptr);
    EXPECT_EQ(plain->GetKeptOcclusionBytes(), (std::vector<uint8_t>{'K', 0, 1, 0, 0, 3}));
    EXPECT_EQ(plain->GetPVSObjectsArray().size(), 1u);
    std::vector<uint8_t> again;
    ASSERT_TRUE(WriteObjectToVector(*plain, again, 0));
    // Writing without a kit has to give the same bytes, or saving such a level would lose its
    // occlusion data.
    EXPECT_EQ(again, written);
    SceneSettings* second = CreateObject<SceneSettings>();
    ReadObjectFromVector(*second, written, 0);
    // Two levels were loaded without a kit, yet the notice may appear once at most. None is
    // accepted too.
    EXPECT_LE(log.Count("the level is culled by the view frustum only"), 1u);
    // These two were never put in the global slot or in the fixture, so TearDown doesn't know
    // them.
    DestroySingleObject(plain);
    DestroySingleObject(second);
    // The fixture's level still holds data that the kit loaded, so the kit is put back before
    // TearDown destroys that level.
    SetOcclusionKit(&kit);
}

}  // namespace
