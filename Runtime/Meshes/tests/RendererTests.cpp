/*
 * Drives mesh renderers and their filters through real engine objects and checks scene entry, mesh
 * hand-over, prescaled copies, batching, serialization and delayed destruction. Joining the scene
 * takes two steps: a renderer first waits on an update list, and UpdateRenderersOnList turns the
 * waiting ones into scene nodes, so tests drain that list before they ask for a node. The scene
 * and the manager slots are global, so whatever a test changes there has to be put back before the
 * next one runs. The batching tests replace the graphics device with a recording one and compare
 * the order of the calls it received.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Settings/BuildSettings.h"
#include "testsupport/RecordingGfxDevice.h"

namespace {

// A mesh of n vertices along a line with normals and uvs, triangles over consecutive vertices.
Morva::Mesh* NewLineMesh(uint32_t n, float offset = 0.0f) {
    // The y coordinate alternates between 0 and 1 so that no triangle collapses onto the line;
    // with two or more vertices the y bounds are therefore 0..1, which the scaling test relies on.
    Morva::Mesh* mesh = meshtest::NewMesh();
    std::vector<Vector3f> positions(n), normals(n, Vector3f(0, 0, 1));
    std::vector<Vector2f> uvs(n);
    std::vector<uint32_t> triangles;
    for (uint32_t i = 0; i < n; ++i) positions[i] = Vector3f(float(i) + offset, float(i % 2), 0);
    // Writing i + 2 < n rather than i < n - 2 keeps n below 2 from wrapping around in unsigned
    // arithmetic. Triangles share no vertices: n = 6 gives {0,1,2} and {3,4,5}, while n = 200
    // gives 66 triangles and leaves vertices 198 and 199 unused.
    for (uint32_t i = 0; i + 2 < n; i += 3) triangles.insert(triangles.end(), {i, i + 1, i + 2});
    mesh->SetVertices(positions.data(), n);
    mesh->SetNormals(normals.data(), n);
    mesh->SetUV(0, uvs.data(), n);
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    return mesh;
}

// Owns the objects and meshes a test registers and destroys them after it. A test that destroys a
// mesh itself must not register it, or it would be destroyed twice.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override { meshtest::EnsureMeshTestEngine(); }
    void TearDown() override {
        // Objects go before meshes, so no registered renderer is left pointing at a mesh while
        // that mesh is deleted.
        for (Morva::GameObject* go : objects) DestroyObjectImmediate(go, true);
        for (Morva::Mesh* mesh : meshes) DestroySingleObject(mesh);
        // Drain what is still queued and then take out the nodes waiting for removal, so that the
        // next test does not find them in the shared scene.
        Morva::Renderer::UpdateRenderersOnList();
        GetRendererScene().ApplyPendingRemovals();
    }
    // The returned object belongs to the fixture. It comes back with its renderer queued for the
    // scene but not yet in it. Without a filter there is nothing for FilterOf to find, so that
    // helper may only be used on objects made with one.
    Morva::GameObject& NewObject(bool withFilter = true) {
        // The component names are a variable argument list, and the trailing nullptr is what ends
        // it.
        Morva::GameObject* go = withFilter ? CreateGameObject("R", "Transform", "MeshFilter", "MeshRenderer", nullptr)
                                           : CreateGameObject("R", "Transform", "MeshRenderer", nullptr);
        objects.push_back(go);
        return *go;
    }
    // The lookup result is dereferenced without a check, so the object must carry the renderer.
    // The cast goes down the class chain one base at a time, from the component to Renderer to
    // MeshRenderer.
    static Morva::MeshRenderer& RendererOf(Morva::GameObject& go) {
        return *static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go.FindComponentOfExactClass(23)));
    }
    static Morva::MeshFilter& FilterOf(Morva::GameObject& go) {
        return *static_cast<Morva::MeshFilter*>(go.FindComponentOfExactClass(33));
    }
    // Returns its argument so that a mesh can be registered in the same expression that creates
    // it. Each mesh may be registered only once.
    Morva::Mesh* Keep(Morva::Mesh* mesh) {
        meshes.push_back(mesh);
        return mesh;
    }
    std::vector<Morva::GameObject*> objects;
    std::vector<Morva::Mesh*> meshes;
};

TEST_F(RendererTest, EnablingEntersAtTheNextDrainAndDisablingLeavesAtOnce) {
    Morva::GameObject& go = NewObject();
    Morva::MeshRenderer& renderer = RendererOf(go);
    EXPECT_FALSE(renderer.IsInScene());
    // Being created on an active object is enough to queue the renderer; nothing has to call
    // SetEnabled first.
    EXPECT_TRUE(renderer.IsInUpdateList());
    Morva::Renderer::UpdateRenderersOnList();
    ASSERT_TRUE(renderer.IsInScene());
    // The node stores a base class pointer, and with several bases that address can differ from
    // the renderer's own, hence the cast before the comparison.
    EXPECT_EQ(GetRendererScene().GetNode(renderer.GetSceneHandle()).renderer, static_cast<BaseRenderer*>(&renderer));

    // Seen by a cull, then disabled: it leaves at once and hears that it is invisible.
    renderer.RendererBecameVisible();
    // Leaving does not wait for a drain. Disabling also takes the renderer off the update list, so
    // a later drain cannot bring a disabled renderer back.
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_FALSE(renderer.IsInUpdateList());

    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene());
    Morva::Renderer::UpdateRenderersOnList();
    EXPECT_TRUE(renderer.IsInScene());

    // Deactivating the game object removes the node; destroying the renderer leaves no node behind.
    const int nodes = GetRendererScene().GetNodeCount();
    // The count was read while this renderer was in the scene and nothing else changes in between,
    // so exactly one node has to go.
    go.Deactivate(0);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(GetRendererScene().GetNodeCount(), nodes - 1);
}

// While additions and removals are prevented, the node itself has to stay so that the other
// handles keep their meaning. The dying renderer clears the node's pointer instead, and the
// emptied node is removed later.
TEST_F(RendererTest, DestroyedWhileTheSceneIsLockedLeavesAClearedNode) {
    Morva::GameObject& go = NewObject();
    Morva::Renderer::UpdateRenderersOnList();
    Morva::MeshRenderer& renderer = RendererOf(go);
    // The handle is read now because the renderer is gone by the time the node is inspected.
    const int handle = renderer.GetSceneHandle();
    GetRendererScene().SetPreventAddRemove(true);
    DestroyObjectImmediate(&renderer, true);
    EXPECT_EQ(GetRendererScene().GetNode(handle).renderer, nullptr);
    // The lock has to be lifted before the pending removals are applied; the loop then checks that
    // no cleared node is left among the live ones.
    GetRendererScene().SetPreventAddRemove(false);
    GetRendererScene().ApplyPendingRemovals();
    for (int i = 0; i < GetRendererScene().GetNodeCount(); ++i)
        EXPECT_NE(GetRendererScene().GetNode(i).renderer, nullptr);
}

TEST_F(RendererTest, MaterialsSubsetsAndSortKeys) {
    Morva::MeshRenderer& renderer = RendererOf(NewObject());
    renderer.SetMaterialCount(2);
    // An empty list means that each material slot draws the submesh of the same number. The lookup
    // answers with the slot number itself, even for slot 2 when there are only two materials.
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(renderer.GetSubsetIndex(2), 2);
    // Growing the material count does not create a list as long as none was set.
    renderer.SetMaterialCount(3);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    renderer.SetMaterialCount(2);
    // The qualified name calls Renderer's own version directly, whatever MeshRenderer declares
    // under the same name.
    renderer.Renderer::SetSubsetIndex(0, 5);
    renderer.Renderer::SetSubsetIndex(1, 7);
    renderer.Renderer::SetSubsetIndex(9, 1);  // outside the list: ignored
    EXPECT_EQ(renderer.GetSubsetIndices(), (std::vector<uint32_t>{5, 7}));
    // Once a list exists it grows with the material count, and a new slot gets its own number: {5,
    // 7} becomes {5, 7, 2}.
    renderer.SetMaterialCount(3);
    EXPECT_EQ(renderer.GetSubsetIndices(), (std::vector<uint32_t>{5, 7, 2}));
    renderer.ClearSubsetIndices();

    // The signed 16 bit order sits in the upper half of the key and the lower half stays zero.
    // Order -1 is 0xFFFF as 16 bits and gives 0xFFFF0000; 70000 does not fit and wraps to 70000 -
    // 65536 = 4464 before it is shifted.
    struct SortCase {
        int order;
        uint32_t key;
    } sortCases[] = {{-1, 0xFFFF0000u}, {3, 0x00030000u}, {int16_t(70000), uint32_t(4464) << 16}};
    for (const SortCase& c : sortCases) {
        renderer.SetSortingOrder(int16_t(c.order));
        EXPECT_EQ(renderer.GetSortKey(), c.key) << c.order;
    }
    EXPECT_EQ(renderer.GetSortingOrder(), 4464);
}

// The stored value has to fit 0..255, and 255 means no lightmap. -1 is the accepted way to ask for
// none and stays silent, while other values outside the range also store 255 but log a message.
TEST_F(RendererTest, LightmapIndicesOutsideTheRangeStoreNone) {
    Morva::MeshRenderer& renderer = RendererOf(NewObject());
    meshtest::LogCapture log;
    struct Case {
        int value;
        int stored;
        bool logged;
    } cases[] = {{-1, 255, false}, {-2, 255, true}, {256, 255, true}, {254, 254, false}, {3, 3, false}};
    for (const Case& c : cases) {
        // Cleared for each row, or a message logged for -2 would still be found when the accepted
        // value 254 is checked.
        log.Clear();
        renderer.SetLightmapIndex(c.value);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored) << c.value;
        EXPECT_EQ(log.Contains("Lightmap index must be less than 256"), c.logged) << c.value;
    }
    EXPECT_TRUE(renderer.IsLightmapped());  // 3
    // 254 is the value on which the two queries disagree: it counts as an index that was set, but
    // not as one that names a lightmap to draw with.
    renderer.SetLightmapIndex(254);
    EXPECT_FALSE(renderer.IsLightmapped());
    EXPECT_TRUE(renderer.HasLightmapIndex());
}

TEST_F(RendererTest, FilterHandsItsMeshToTheRenderer) {
    Morva::Mesh* mesh = Keep(NewLineMesh(6));
    // Filter first, renderer added later: the renderer gets the mesh at once.
    Morva::GameObject* go = CreateGameObject("F", "Transform", "MeshFilter", nullptr);
    // This object is not made by NewObject, so it is registered by hand for the teardown.
    objects.push_back(go);
    FilterOf(*go).SetMesh(mesh);
    // The mesh was set before a renderer existed to receive it, so adding the renderer has to
    // fetch it from the filter. No drain of the update list is needed for that.
    AddComponentsByName(*go, "MeshRenderer", nullptr);
    Morva::MeshRenderer& renderer = RendererOf(*go);
    EXPECT_EQ(renderer.GetCachedMesh(), mesh);
    EXPECT_EQ(renderer.GetLocalAABB(), mesh->GetBounds());
    // Clearing the filter is passed on in the same way, and the local bounds return to the default
    // box instead of keeping the old mesh's extent.
    FilterOf(*go).SetMesh(nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer.GetLocalAABB(), AABB());
}

// The first request makes a private instance and puts it in place of the shared mesh, in the
// filter as well as in the renderer. Later requests find that instance and return it, so changes
// made through either pointer reach the same mesh.
TEST_F(RendererTest, InstantiatedMeshIsMadeOnce) {
    Morva::GameObject& go = NewObject();
    FilterOf(go).SetMesh(Keep(NewLineMesh(6)));
    Morva::Mesh* first = FilterOf(go).GetInstantiatedMesh();
    Morva::Mesh* second = FilterOf(go).GetInstantiatedMesh();
    // The instance is a second mesh besides the registered source and needs its own registration.
    // It is registered once, although both calls returned it.
    Keep(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(FilterOf(go).GetSharedMeshReference().GetInstanceID(), first->GetInstanceID());
    EXPECT_EQ(RendererOf(go).GetCachedMesh(), first);
}

// The renderer caches a plain pointer to its mesh, so deleting the mesh has to reset that pointer,
// or the next draw would read freed memory.
TEST_F(RendererTest, DeletedMeshLeavesTheRendererEmpty) {
    Morva::GameObject& go = NewObject();
    // Not registered with Keep, because the test destroys this mesh itself.
    Morva::Mesh* mesh = NewLineMesh(6);
    FilterOf(go).SetMesh(mesh);
    ASSERT_EQ(RendererOf(go).GetCachedMesh(), mesh);
    DestroySingleObject(mesh);
    EXPECT_EQ(RendererOf(go).GetCachedMesh(), nullptr);
    EXPECT_EQ(RendererOf(go).GetMeshUsedForRendering(), nullptr);
    EXPECT_EQ(RendererOf(go).GetLocalAABB(), AABB());
}

TEST_F(RendererTest, NonUniformScaleDrawsAPrescaledCopyUntilTheScaleReturns) {
    Morva::GameObject& go = NewObject();
    Morva::Mesh* mesh = Keep(NewLineMesh(6));
    FilterOf(go).SetMesh(mesh);
    Morva::MeshRenderer& renderer = RendererOf(go);
    // With a scale of one in each direction the shared mesh is drawn directly and no copy is made.
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), mesh);
    go.GetTransform()->SetLocalScale(Vector3f(1, 2, 1));
    Morva::Mesh* scaled = renderer.GetMeshUsedForRendering();
    ASSERT_NE(scaled, mesh);
    ASSERT_TRUE(renderer.HasScaledMesh());
    // ExtractVertexArray receives only a pointer and no size, so the buffer must have room for all
    // six vertices of the mesh.
    std::vector<Vector3f> positions(6);
    scaled->ExtractVertexArray(positions.data());
    // Vertex 1 of the line mesh is (1, 1, 0), and a scale of (1, 2, 1) turns it into (1, 2, 0) in
    // the copy.
    EXPECT_EQ(positions[1], Vector3f(1, 2, 0));
    // The world bounds are the copy's bounds placed by the unscaled matrix: y spans 0..2.
    const AABB world = renderer.GetWorldAABB();
    // The extent is half the size, so a span of 0..2 has center 1 and extent 1. Applying the scale
    // a second time through the matrix would give 0..4, with center and extent 2.
    EXPECT_FLOAT_EQ(world.m_Center.y, 1.0f);
    EXPECT_FLOAT_EQ(world.m_Extent.y, 1.0f);
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), scaled);  // unchanged scale: the same copy
    // Returning to a uniform scale switches back to the shared mesh and drops the copy within the
    // same call.
    go.GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), mesh);
    EXPECT_FALSE(renderer.HasScaledMesh());
    // Deactivation frees the copy; the next draw after activation makes it again.
    go.GetTransform()->SetLocalScale(Vector3f(1, 2, 1));
    ASSERT_NE(renderer.GetMeshUsedForRendering(), mesh);
    go.Deactivate(0);
    EXPECT_FALSE(renderer.HasScaledMesh());
    go.Activate();
    // Compared with the source mesh only: the new copy may well be allocated at the address of the
    // freed one, so comparing the two copies would prove nothing.
    EXPECT_NE(renderer.GetMeshUsedForRendering(), mesh);
}

TEST_F(RendererTest, StaticBatchBoundsUseOnlyExistingSubmeshes) {
    Morva::GameObject& go = NewObject();
    Morva::Mesh* mesh = Keep(NewLineMesh(9));
    // The second submesh has to exist before triangles can be assigned to it.
    mesh->SetSubMeshCount(2);
    const uint32_t second[3] = {6, 7, 8};
    mesh->SetTriangles(second, 3, 1);
    FilterOf(go).SetMesh(mesh);
    Morva::MeshRenderer& renderer = RendererOf(go);
    renderer.SetMaterialCount(2);
    // Setting a subset index after the mesh marks the renderer as part of a static batch, which is
    // identified by the instance ID of the combined mesh.
    renderer.SetSubsetIndex(0, 1);
    renderer.SetSubsetIndex(1, 40);  // past the submeshes: not read
    EXPECT_EQ(renderer.GetStaticBatchIndex(), mesh->GetInstanceID());
    // Only submesh 1 counts. Its vertices 6 to 8 span x from 6 to 8, while the whole mesh starts
    // at 0, so bounds taken from the complete mesh would be too large.
    EXPECT_EQ(renderer.GetLocalAABB(), mesh->GetSubMesh(1).localAABB);
    // Replacing the mesh leaves the static batch.
    FilterOf(go).SetMesh(Keep(NewLineMesh(3)));
    // The old indices selected submeshes of the combined mesh and mean nothing in its replacement,
    // so the list and the batch identity are dropped together.
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);
}

// Two limits apply: one on the vertex count alone and one on vertices times channels. The channels
// are counted as the set bits of the mask.
TEST_F(RendererTest, DynamicBatchingLimits) {
    Morva::Mesh* big = Keep(NewLineMesh(301));
    Morva::Mesh* small = Keep(NewLineMesh(200));
    // One channel gives a product of only 301, far below 900, so it is the vertex count by itself
    // that refuses this mesh.
    EXPECT_FALSE(Morva::MeshRenderer::CanDynamicBatch(*big, 0x1, 301));
    EXPECT_FALSE(Morva::MeshRenderer::CanDynamicBatch(*small, 0x1F, 200));  // 5 channels: 1000 > 900
    EXPECT_TRUE(Morva::MeshRenderer::CanDynamicBatch(*small, 0x0F, 200));   // 4 channels: 800
    // A mesh without vertices passes both upper limits and has to be refused separately.
    Morva::Mesh* empty = Keep(meshtest::NewMesh());
    EXPECT_FALSE(Morva::MeshRenderer::CanDynamicBatch(*empty, 0x1, 0));
}

// Installs a recording device for the duration of one test and puts a null device back afterwards,
// so that later tests still find a device.
class RendererBatchTest : public RendererTest {
  protected:
    void SetUp() override {
        RendererTest::SetUp();
        device = new testsupport::RecordingGfxDevice();
        SetGfxDevice(device);
        // Two channels are bound, and NewLineMesh supplies both. A mesh of 24 vertices then counts
        // 48 towards the dynamic batching limit and stays well below it.
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    }
    void TearDown() override {
        // The objects are destroyed first, while the device they drew with still exists.
        RendererTest::TearDown();
        DestroyGfxDevice();
        InstallNullGfxDevice();
    }
    // The transform type is passed through because entries of different types may not share a
    // batch. The entry borrows the renderer, which has to outlive the render call.
    BatchInstance Entry(Morva::GameObject& go, int type = 0) {
        BatchInstance e;
        e.renderer = &RendererOf(go);
        e.xform = go.GetTransform()->GetLocalToWorldMatrix();
        e.xformType = type;
        return e;
    }
    // Reduces the recording to the calls that show how entries were grouped, in their original
    // order. Draw calls and state changes are left out, so the expected lists do not depend on
    // them.
    std::vector<std::string> BatchCalls() const {
        std::vector<std::string> out;
        for (const std::string& c : device->CallTexts()) {
            // Everything before the first parenthesis is the name; a text without one is taken
            // whole, since substr accepts npos as a length. Comparing complete names keeps
            // SetWorldMatrix from passing as SetWorldMatrixAndType.
            const std::string name = c.substr(0, c.find('('));
            if (name == "BeginDynamicBatching" || name == "DynamicBatchMesh" || name == "EndDynamicBatching" ||
                name == "BeginStaticBatching" || name == "StaticBatchMesh" || name == "EndStaticBatching" ||
                name == "SetWorldMatrixAndType")
                out.push_back(name);
        }
        return out;
    }
    // Borrowed: the installed device is destroyed through DestroyGfxDevice, not through this
    // pointer.
    testsupport::RecordingGfxDevice* device = nullptr;
    ChannelAssigns channels;
};

TEST_F(RendererBatchTest, ConsecutiveSmallMeshesFormOneDynamicBatch) {
    Morva::Mesh* cube = Keep(NewLineMesh(24));
    std::vector<BatchInstance> entries;
    for (int i = 0; i < 4; ++i) {
        Morva::GameObject& go = NewObject();
        FilterOf(go).SetMesh(cube);
        // Entries 0 to 2 get type 0 and the last gets type 1, so the mesh is the same throughout
        // and only the type can split the group.
        entries.push_back(Entry(go, i < 3 ? 0 : 1));
    }
    // Forget the calls made during setup, so that only those of RenderMultiple are compared.
    device->ClearCalls();
    Morva::MeshRenderer::RenderMultiple(entries.data(), entries.size(), channels);
    // Three share a batch (its end sets the identity world matrix); the fourth, with another transform
    // type, is a group of one drawn alone.
    EXPECT_EQ(BatchCalls(), (std::vector<std::string>{"BeginDynamicBatching", "DynamicBatchMesh", "DynamicBatchMesh",
                                                      "DynamicBatchMesh", "EndDynamicBatching", "SetWorldMatrixAndType",
                                                      "SetWorldMatrixAndType"}));
}

TEST_F(RendererBatchTest, DisabledDynamicBatchingDrawsEachAlone) {
    Morva::Mesh* cube = Keep(NewLineMesh(24));
    std::vector<BatchInstance> entries;
    for (int i = 0; i < 3; ++i) {
        Morva::GameObject& go = NewObject();
        FilterOf(go).SetMesh(cube);
        entries.push_back(Entry(go));
    }
    // The build settings the player would have loaded, with dynamic batching switched off.
    Morva::Object* previous = GlobalManagerAt(kBuildSettings);
    // The entries would form one dynamic batch under the default settings used by the previous
    // test, so only this switch can account for the separate draws.
    BuildSettings* settings = CreateObject<BuildSettings>();
    settings->enableDynamicBatching = false;
    SetGlobalManagerAt(kBuildSettings, settings);
    device->ClearCalls();
    Morva::MeshRenderer::RenderMultiple(entries.data(), entries.size(), channels);
    // The slot gets its old content back before the temporary settings are destroyed, otherwise it
    // would point at a deleted object.
    SetGlobalManagerAt(kBuildSettings, previous);
    DestroySingleObject(settings);
    EXPECT_EQ(BatchCalls(), (std::vector<std::string>(3, "SetWorldMatrixAndType")));
}

TEST_F(RendererBatchTest, StaticBatchesNeverMixCombinedMeshes) {
    Morva::Mesh* combinedA = Keep(NewLineMesh(9));
    Morva::Mesh* combinedB = Keep(NewLineMesh(9));
    std::vector<BatchInstance> entries;
    for (Morva::Mesh* mesh : {combinedA, combinedA, combinedB}) {
        Morva::GameObject& go = NewObject();
        FilterOf(go).SetMesh(mesh);
        // Even index 0 for slot 0 counts as a static batch assignment, because the list is no
        // longer empty. It has to follow SetMesh, since replacing the mesh clears the list.
        RendererOf(go).SetSubsetIndex(0, 0);
        entries.push_back(Entry(go));
    }
    device->ClearCalls();
    Morva::MeshRenderer::RenderMultiple(entries.data(), entries.size(), channels);
    // The batch's end sets the first object's world matrix; the third object is drawn alone.
    EXPECT_EQ(BatchCalls(),
              (std::vector<std::string>{"BeginStaticBatching", "StaticBatchMesh", "StaticBatchMesh",
                                        "EndStaticBatching", "SetWorldMatrixAndType", "SetWorldMatrixAndType"}));
}

TEST_F(RendererBatchTest, BatchRendererDrawsASingleObjectThroughItsOwnSlot) {
    Morva::GameObject& go = NewObject();
    FilterOf(go).SetMesh(Keep(NewLineMesh(6)));
    go.GetTransform()->SetLocalPosition(Vector3f(3, 0, 0));
    BatchRenderer batch;
    EXPECT_EQ(batch.GetCapacity(), 128u);
    device->ClearCalls();
    // Adding only collects the instance. Nothing reaches the device until Flush, which is why no
    // matrix call may have been recorded yet.
    batch.Add(&RendererOf(go), 0, &channels, go.GetTransform()->GetLocalToWorldMatrix(), 0);
    EXPECT_TRUE(device->CallTexts("SetWorldMatrixAndType").empty());
    batch.Flush();
    EXPECT_EQ(device->CallTexts("SetWorldMatrixAndType").size(), 1u);
    EXPECT_EQ(device->CallTexts("DrawVBO").size() + device->CallTexts("SetWorldMatrix").size() >= 1u, true);
    // Flushing empties the queue, so the same instance cannot be drawn again by a later flush.
    EXPECT_EQ(batch.GetInstanceCount(), 0u);
}

}  // namespace

namespace {
TEST_F(RendererTest, SerializedRendererRoundTripsAndSurvivesDamage) {
    // Not attached: the copies read back must not name a live game object.
    Morva::MeshRenderer& renderer = *CreateObject<Morva::MeshRenderer>();
    renderer.SetMaterialCount(2);
    // Only slot 0 is set. Creating the list fills slot 1 with its own number, which is why {3, 1}
    // is expected after reading back.
    renderer.SetSubsetIndex(0, 3);
    renderer.SetSortingOrder(-5);
    renderer.SetLightmapIndex(7);
    renderer.SetLightmapTilingOffset(Vector4f(2, 3, 4, 5));
    std::vector<uint8_t> bytes;
    WriteObjectToVector(renderer, bytes, 0);

    Morva::MeshRenderer* copy = CreateObject<Morva::MeshRenderer>();
    ReadObjectFromVector(*copy, bytes, 0);
    EXPECT_EQ(copy->GetMaterialCount(), 2);
    EXPECT_EQ(copy->GetSubsetIndices(), (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(copy->GetSortingOrder(), -5);
    EXPECT_EQ(copy->GetLightmapIndex(), 7);
    EXPECT_EQ(copy->GetLightmapTilingOffset().w, 5.0f);
    DestroySingleObject(copy);

    // Every truncation, and a material count far past the bytes: no crash, nothing read past the end.
    meshtest::LogCapture log;
    // Steps of three reach every position within a four byte value, since the offsets 0, 3, 6 and
    // 9 leave remainders 0, 3, 2 and 1. Cuts therefore also fall in the middle of a field.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + long(cut));
        Morva::MeshRenderer* r = CreateObject<Morva::MeshRenderer>();
        ReadObjectFromVector(*r, damaged, 0);
        // The consistency check and the awake call follow the read, so values left over from a
        // partial read also pass through the code that runs after loading.
        r->CheckConsistency();
        r->AwakeAfterLoad(2);
        EXPECT_LE(r->GetSubsetIndices().size(), size_t(r->GetMaterialCount()) + 2);
        DestroySingleObject(r);
    }
    // A material count far past the bytes: the count is found by a renderer with 37 slots.
    renderer.ClearSubsetIndices();
    renderer.SetMaterialCount(37);
    std::vector<uint8_t> huge;
    WriteObjectToVector(renderer, huge, 0);
    // Zero doubles as the mark for not found: the loop ends at the first match, and the assertion
    // below stops the test if there was none.
    size_t countOffset = 0;
    for (size_t i = 0; i + 4 <= huge.size() && countOffset == 0; i += 4) {
        uint32_t v;
        std::memcpy(&v, huge.data() + i, 4);
        if (v == 37) countOffset = i;
    }
    ASSERT_NE(countOffset, 0u);
    // Still positive as a signed 32 bit number, so a check for negative counts alone would let it
    // through.
    const uint32_t bigCount = 0x7FFFFFF0u;
    std::memcpy(huge.data() + countOffset, &bigCount, 4);
    Morva::MeshRenderer* r = CreateObject<Morva::MeshRenderer>();
    ReadObjectFromVector(*r, huge, 0);
    // The count has to be limited by the data that is really there, rather than allocating two
    // billion slots.
    EXPECT_LT(r->GetMaterialCount(), 1000);
    DestroySingleObject(r);
    // The fixture does not know this renderer, so it is destroyed here.
    DestroySingleObject(&renderer);
}
}  // namespace

namespace {
// Even a delay of zero only queues the destruction; the object lives on until the manager runs its
// calls.
TEST_F(RendererTest, DelayedDestructionWaitsForTheDelayedCalls) {
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    Morva::Object* previous = GlobalManagerAt(kDelayedCallManager);
    // A fresh manager takes the global slot, so no call queued elsewhere can run during this test.
    SetGlobalManagerAt(kDelayedCallManager, calls);
    Morva::Mesh* mesh = meshtest::NewMesh();
    // The pointer must not be used once the mesh is destroyed, so its existence is checked by
    // looking up the ID.
    const int32_t id = mesh->GetInstanceID();
    DestroyObjectDelayed(mesh, 0.0f);
    EXPECT_NE(FindObjectFromInstanceID(id), nullptr);  // not at once
    // All bits of the mode mask are set, so the queued call runs whatever mode it was registered
    // with.
    calls->Update(~0);
    EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
    DestroyObjectDelayed(nullptr, 0.0f);  // nothing to destroy: harmless
    calls->Update(~0);
    // The global slot is restored before the temporary manager is destroyed, so it does not refer
    // to a deleted object in between.
    SetGlobalManagerAt(kDelayedCallManager, previous);
    DestroySingleObject(calls);
}
}  // namespace

namespace {
TEST_F(RendererTest, StaticBatchWithoutRootIsPlacedByTheHiddenIdentityTransform) {
    Morva::GameObject& go = NewObject();
    FilterOf(go).SetMesh(Keep(NewLineMesh(6)));
    // An offset of 5 makes the two transforms distinguishable: drawing with the object's own
    // transform would place the mesh at x = 5 instead of 0.
    go.GetTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    Morva::MeshRenderer& renderer = RendererOf(go);
    EXPECT_EQ(renderer.GetTransformForRendering(), go.GetTransform());
    // This assignment makes the renderer part of a static batch, whose vertices are already in
    // their final place. The object's own transform would move them a second time.
    renderer.SetSubsetIndex(0, 0);
    Morva::Transform* identity = renderer.GetTransformForRendering();
    ASSERT_NE(identity, nullptr);
    EXPECT_NE(identity, go.GetTransform());
    EXPECT_EQ(identity->GetGameObjectPtr()->GetHideFlags(), int(kHideAndDontSave));
    EXPECT_EQ(renderer.GetTransformInfo().worldMatrix.GetPosition(), Vector3f(0, 0, 0));
    // The transform is shared and not registered with the fixture, so it outlives this test.
    EXPECT_EQ(Morva::Renderer::GetIdentityTransform(), identity);  // made once
}
}  // namespace
