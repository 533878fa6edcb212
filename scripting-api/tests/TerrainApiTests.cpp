// The terrain's managed classes over their native bodies: the terrain asset's queries (whole-map and
// out-of-range heights, tree lists), the terrain behaviour's instance and settings through the internal
// calls its members use, handles that no longer name a live instance, the active terrains and the
// terrain collider's asset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/terrain/Terrain.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace TerrainApiTests {
using namespace MorvaEngine;

// Gives a different value for each point of a 17 x 17 map, because y adds at most 16 * 37 = 592
// and never reaches the next step of 1000. A query that swaps x and y therefore reads a wrong
// number. The largest sample, 16 * 1000 + 592 = 16592, still fits in an int16_t.
int16_t TerrainApiSample(int x, int y) { return int16_t(x * 1000 + y * 37); }

// Gives the tests native terrain assets with known heights and destroys them afterwards. Objects
// are remembered by instance id, so a test may destroy one itself without upsetting the cleanup.
// Game objects made through managed::New are not recorded here, and the tests that make them call
// DestroyImmediate at their end.
class TerrainApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    // Game objects go with their components: a transform left behind would name a freed game object
    // in later searches of every object.
    void TearDown() override {
        // Looking the id up again, instead of keeping a pointer, skips objects that a test has
        // already destroyed: the search then gives null and nothing is destroyed twice.
        for (int32_t id : m_Objects)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, false);
    }
    // A 17 x 17 asset, sample (x, y) = x * 1000 + y * 37, and its managed wrapper.
    ::TerrainData* MakeAsset() {
        ::TerrainData* data = CreateObject<::TerrainData>();
        // Recorded before the heights are filled in, so the asset is cleaned up even when a later
        // assertion ends the test early.
        m_Objects.push_back(data->GetInstanceID());
        std::vector<int16_t> heights(17 * 17);
        // The native array keeps the samples of one x together: (3, 5) goes to index 5 + 3 * 17 =
        // 56. GetHeights hands them back as [y, x], so the tests also cover the change of order.
        for (int x = 0; x < 17; ++x)
            for (int y = 0; y < 17; ++y) heights[size_t(y + x * 17)] = TerrainApiSample(x, y);
        // The vector is the spacing between samples on x and z and the full height on y. With 16
        // steps between 17 samples this gives a size of 16 * 10 = 160 by 50 by 16 * 20 = 320.
        data->GetHeightmap().SetResolutionAndHeights(0, Vector3f(10, 50, 20), heights);
        return data;
    }
    // Needs a live native asset. Asking twice for the same asset gives the same managed object,
    // which lets a test compare wrappers by pointer.
    static MorvaEngine::TerrainData* Wrap(::TerrainData* data) {
        return static_cast<MorvaEngine::TerrainData*>(GetScriptingWrapper(data));
    }
    // Runs the call and reports whether it raised an E, or a class derived from E. No exception
    // and an exception of another type both give false, and a message, when passed, has to match
    // in full.
    template <class E>
    static bool Throws(const std::function<void()>& call, const char* message = nullptr) {
        // Null here means that the call finished without raising.
        System::Exception* ex = managed::CatchManaged(call);
        if (ex == nullptr || dynamic_cast<E*>(ex) == nullptr) return false;
        return message == nullptr || ex->get_Message()->ToUTF8() == message;
    }
    std::vector<int32_t> m_Objects;
};

TEST_F(TerrainApiTest, AssetQueriesReadTheHeightMapAndTheWholeMapComesBackInRows) {
    MorvaEngine::TerrainData* data = Wrap(MakeAsset());
    EXPECT_EQ(data->get_heightmapWidth(), 17);
    EXPECT_EQ(data->get_heightmapHeight(), 17);
    const Vector3 scale = data->get_heightmapScale();
    EXPECT_EQ((std::vector<float>{scale.x, scale.y, scale.z}), (std::vector<float>{10, 50, 20}));
    const Vector3 size = data->get_size();
    // The size follows from the steps between samples and not from their number: 16 * 10 and 16 *
    // 20, where 17 samples would wrongly give 170 and 340.
    EXPECT_EQ((std::vector<float>{size.x, size.y, size.z}), (std::vector<float>{160, 50, 320}));

    managed::Array2D<float>* heights = data->GetHeights(0, 0, 17, 17);
    ASSERT_NE(heights, nullptr);
    ASSERT_EQ(heights->GetLength(0), 17);
    ASSERT_EQ(heights->GetLength(1), 17);
    // Native samples are scaled by 32766, so the far corner (16, 16) reads as 16592 / 32766, about
    // 0.506. The row index y comes first in At, the opposite of the x, y order of the arguments to
    // GetHeights.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_FLOAT_EQ(heights->At(y, x), TerrainApiSample(x, y) / 32766.0f) << x << ", " << y;
    // A window: [height, width] from its base.
    heights = data->GetHeights(3, 5, 4, 2);
    // The arguments were x 3, y 5, width 4, height 2, so the first dimension is the height of 2
    // and the second the width of 4.
    ASSERT_EQ(heights->GetLength(0), 2);
    ASSERT_EQ(heights->GetLength(1), 4);
    // Row 1, column 3 of the window is the map's sample (3 + 3, 5 + 1) = (6, 6), that is 6222 /
    // 32766.
    EXPECT_FLOAT_EQ(heights->At(1, 3), TerrainApiSample(6, 6) / 32766.0f);
    // A base one past the last sample is accepted as long as nothing is read: 17 + 0 does not pass
    // 17. The answer is an empty array, not null and not an exception.
    EXPECT_EQ(data->GetHeights(17, 17, 0, 0)->GetLength(0), 0);
}

TEST_F(TerrainApiTest, HeightsOutsideTheMapOrOfNegativeSizeRaiseTheArgumentException) {
    MorvaEngine::TerrainData* data = Wrap(MakeAsset());
    // The first rows overrun an edge or start before it, such as 1 + 17 = 18 on a map of 17. The
    // later ones have harmless-looking sums: 5 + -1 = 4, 5 + -3 = 2 and -4 + 5 = 1. In the last,
    // adding the two largest integers would wrap to -2 in 32 bits, so a check of base plus size
    // alone is not enough.
    const struct {
        int32_t x, y, width, height;
    } cases[] = {
        {1, 0, 17, 1}, {0, 1, 1, 17}, {-1, 0, 1, 1},
        {0, -1, 1, 1}, {0, 0, 18, 1}, {16, 16, 2, 1},
        {5, 0, -1, 1},  // the sums alone would let these through
        {0, 5, 1, -3}, {-4, 0, 5, 1}, {0x7fffffff, 0, 0x7fffffff, 1},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Throws<System::ArgumentException>([&] { data->GetHeights(c.x, c.y, c.width, c.height); },
                                                      "Trying to access out-of-bounds terrain height information."))
            << c.x << ", " << c.y << ", " << c.width << ", " << c.height;
}

TEST_F(TerrainApiTest, TreeListsAreCopiedIntoNewManagedArrays) {
    ::TerrainData* native = MakeAsset();
    MorvaEngine::TerrainData* data = Wrap(native);
    // An asset without trees gives arrays of length zero and not null, so scripts can loop over
    // them without a test.
    EXPECT_EQ(data->get_treeInstances()->Length(), 0);
    EXPECT_EQ(data->get_treePrototypes()->Length(), 0);

    ::TreeInstance tree;
    tree.position = Vector3f(0.25f, 0.5f, 0.75f);
    tree.widthScale = 1.5f;
    tree.heightScale = 2.5f;
    tree.color = ColorRGBA32(1, 2, 3, 4);
    tree.lightmapColor = ColorRGBA32(5, 6, 7, 8);
    tree.index = 1;
    // The two trees differ only in their index, 1 and then 0, so the checks below can tell whether
    // the order was kept.
    native->GetTreeDatabase().GetInstances().assign({tree, tree});
    native->GetTreeDatabase().GetInstances()[1].index = 0;
    Morva::GameObject* prefab = Morva::CreateGameObjectWithTransform("Pine");
    // The prefab is a native game object made by the test itself, so it has to be recorded for
    // TearDown.
    m_Objects.push_back(prefab->GetInstanceID());
    auto& prototypes = native->GetTreeDatabase().GetTreePrototypes();
    prototypes.resize(2);
    prototypes[0].prefab = prefab;
    prototypes[0].bendFactor = 0.25f;
    prototypes[1].bendFactor = 3.0f;  // no prefab

    managed::Array<MorvaEngine::TreeInstance>* trees = data->get_treeInstances();
    ASSERT_EQ(trees->Length(), 2);
    // Compares the raw bytes of a managed tree with the native one, which ties the two structures
    // to the same layout. Moving, adding or resizing a field on one side alone breaks this check,
    // and the named fields below show which values went astray.
    EXPECT_EQ(std::memcmp(&(*trees)[0], &native->GetTreeDatabase().GetInstances()[0], sizeof(::TreeInstance)), 0);
    EXPECT_EQ((*trees)[0].m_Index, 1);
    EXPECT_EQ((*trees)[1].m_Index, 0);
    EXPECT_EQ((*trees)[0].m_WidthScale, 1.5f);
    EXPECT_EQ((*trees)[0].m_LightmapColor.b, 7);

    managed::Array<MorvaEngine::TreePrototype*>* records = data->get_treePrototypes();
    ASSERT_EQ(records->Length(), 2);
    // The prefab arrives as a managed game object, so it is compared with the native one by
    // instance id and not by pointer.
    ASSERT_NE((*records)[0]->m_Prefab, nullptr);
    EXPECT_EQ((*records)[0]->m_Prefab->GetInstanceID(), prefab->GetInstanceID());
    EXPECT_EQ((*records)[0]->m_BendFactor, 0.25f);
    // A prototype without a prefab still gets its own record, with a null prefab and its other
    // values filled in.
    EXPECT_EQ((*records)[1]->m_Prefab, nullptr);
    EXPECT_EQ((*records)[1]->m_BendFactor, 3.0f);
    EXPECT_NE(data->get_treePrototypes(), records) << "a new array each time";
}

TEST_F(TerrainApiTest, AssetCallsOnADestroyedOrMissingAssetRaiseTheNullReference) {
    ::TerrainData* native = MakeAsset();
    // The wrapper has to be fetched while the native asset still exists. It outlives the asset and
    // then stands for a managed object whose native side is gone.
    MorvaEngine::TerrainData* destroyed = Wrap(native);
    DestroySingleObject(native);
    // Created from managed code with no native asset behind it, the second way for a wrapper to
    // have nothing to work on.
    MorvaEngine::TerrainData* unbacked = managed::New<MorvaEngine::TerrainData>();
    for (MorvaEngine::TerrainData* data : {destroyed, unbacked}) {
        const std::function<void()> calls[] = {
            [&] { data->get_heightmapWidth(); },   [&] { data->get_heightmapHeight(); },
            [&] { data->get_heightmapScale(); },   [&] { data->get_size(); },
            [&] { data->GetHeights(0, 0, 1, 1); }, [&] { data->get_treeInstances(); },
            [&] { data->get_treePrototypes(); },   [&] { data->HasUser(nullptr); },
        };
        for (size_t i = 0; i < std::size(calls); ++i)
            EXPECT_TRUE(Throws<System::NullReferenceException>(calls[i])) << i;
    }
}

TEST_F(TerrainApiTest, TerrainSettingsAreStoredInItsInstanceAndReadBackAsTheEngineKeepsThem) {
    auto* go = managed::New<GameObject>(System::String::New("Ground"));
    Terrain* terrain = go->AddComponent<Terrain>();
    ASSERT_NE(terrain, nullptr);
    // The handle is the address of the native instance kept as an integer. The test uses it both
    // for direct internal calls and, cast back, to look at the stored fields.
    const intptr_t instance = terrain->m_TerrainInstance;
    ASSERT_NE(instance, 0) << "made when the behaviour was enabled";
    EXPECT_TRUE(TerrainInstance::IsLive(reinterpret_cast<TerrainInstance*>(instance)));

    // The size is ignored (1024 stays); density is clamped to 0..1; booleans come back as 0 or 1.
    ICallCell<ICall::Terrain_Internal_SetLightmapSize>::Invoke(instance, 2048);
    EXPECT_EQ(ICallCell<ICall::Terrain_Internal_GetLightmapSize>::Invoke(instance), 1024);
    ICallCell<ICall::Terrain_Internal_SetDetailObjectDensity>::Invoke(instance, 1.5f);
    EXPECT_EQ(ICallCell<ICall::Terrain_Internal_GetDetailObjectDensity>::Invoke(instance), 1.0f);
    ICallCell<ICall::Terrain_Internal_SetCastShadows>::Invoke(instance, 7);
    EXPECT_EQ(ICallCell<ICall::Terrain_Internal_GetCastShadows>::Invoke(instance), 1);
    // Written through the managed property and read through the internal call, so the two are
    // shown to reach the same instance.
    terrain->set_treeDistance(123.0f);
    EXPECT_EQ(ICallCell<ICall::Terrain_Internal_GetTreeDistance>::Invoke(instance), 123.0f);
    terrain->set_heightmapMaximumLOD(3);
    EXPECT_EQ(reinterpret_cast<TerrainInstance*>(instance)->heightmapMaximumLOD, 3);
    terrain->set_basemapDistance(77.0f);
    EXPECT_EQ(reinterpret_cast<TerrainInstance*>(instance)->basemapDistance, 77.0f);
    terrain->set_editorRenderFlags(MorvaEngine::TerrainRenderFlags::trees);
    // The flag is stored as a plain number, and trees has the value 2.
    EXPECT_EQ(reinterpret_cast<TerrainInstance*>(instance)->editorRenderFlags, 2);

    // The asset: stored, read back as its wrapper; null stores nothing.
    ::TerrainData* native = MakeAsset();
    terrain->set_terrainData(Wrap(native));
    // The instance refers to its asset by instance id and not by pointer. An id of 0 stands for no
    // asset, as the null assignment below shows.
    EXPECT_EQ(reinterpret_cast<TerrainInstance*>(instance)->GetTerrainDataID(), native->GetInstanceID());
    EXPECT_EQ(ICallCell<ICall::Terrain_Internal_GetTerrainData>::Invoke(instance), Wrap(native));
    ICallCell<ICall::Terrain_Internal_SetTerrainData>::Invoke(instance, nullptr);
    EXPECT_EQ(reinterpret_cast<TerrainInstance*>(instance)->GetTerrainDataID(), 0);
    EXPECT_EQ(ICallCell<ICall::Terrain_Internal_GetTerrainData>::Invoke(instance), nullptr);
    MorvaEngine::Object::DestroyImmediate(go);
}

TEST_F(TerrainApiTest, HandlesThatNameNoLiveInstanceRaiseTheNullReferenceAndAreNeverFollowed) {
    auto* go = managed::New<GameObject>(System::String::New("Ground"));
    Terrain* terrain = go->AddComponent<Terrain>();
    const intptr_t live = terrain->m_TerrainInstance;
    ASSERT_NE(live, 0);
    // A released instance, and values that never named one.
    const intptr_t released = reinterpret_cast<intptr_t>(TerrainInstance::Create(nullptr));
    // After this the number in released is still a well-formed address, but it names nothing. Only
    // the IsLive lookup tells it apart from a live handle.
    ICallCell<ICall::Terrain_Cleanup>::Invoke(released);
    EXPECT_FALSE(TerrainInstance::IsLive(reinterpret_cast<TerrainInstance*>(released)));
    // Real, writable memory that was never a terrain instance. Following this handle might not
    // crash, so the zeros are there to reveal a stray write.
    uint64_t bogus[4] = {};
    for (intptr_t handle : {released, intptr_t(0x1234), reinterpret_cast<intptr_t>(bogus)}) {
        // Covers getters, setters, actions and the cleanup call, which must refuse a second
        // release of the same instance. In SetNeighbors the first handle is live and the bad one
        // is passed as a neighbour, so the neighbour arguments have to be checked too.
        const std::function<void()> calls[] = {
            [&] { ICallCell<ICall::Terrain_Internal_GetTreeDistance>::Invoke(handle); },
            [&] { ICallCell<ICall::Terrain_Internal_SetDetailObjectDensity>::Invoke(handle, 0.5f); },
            [&] { ICallCell<ICall::Terrain_Internal_OnEnable>::Invoke(handle); },
            [&] { ICallCell<ICall::Terrain_Internal_Flush>::Invoke(handle); },
            [&] { ICallCell<ICall::Terrain_Cleanup>::Invoke(handle); },
            [&] { ICallCell<ICall::Terrain_Internal_SetNeighbors>::Invoke(live, handle, 0, 0, 0); },
            [&] { ICallCell<ICall::Terrain_Internal_GetPosition>::Invoke(handle); },
        };
        for (size_t i = 0; i < std::size(calls); ++i)
            EXPECT_TRUE(Throws<System::NullReferenceException>(calls[i])) << i << " " << handle;
    }
    // The four words joined by OR are zero only if none of them was changed.
    EXPECT_EQ(bogus[0] | bogus[1] | bogus[2] | bogus[3], 0u) << "nothing written through a made-up handle";
    // Zero is the contract's "no neighbour"; the live one is untouched by the refused calls.
    ICallCell<ICall::Terrain_Internal_SetNeighbors>::Invoke(live, 0, 0, 0, 0);
    // Cleaning up handle 0 is accepted quietly, unlike the made-up handles above, which raise.
    ICallCell<ICall::Terrain_Cleanup>::Invoke(0);
    EXPECT_TRUE(TerrainInstance::IsLive(reinterpret_cast<TerrainInstance*>(live)));

    // Construct needs the behaviour's native object.
    Terrain* unattached = managed::New<Terrain>(managed::NoConstructorTag{});
    EXPECT_TRUE(Throws<System::NullReferenceException>([&] { unattached->get_InstanceObject(); }));
    MorvaEngine::Object::DestroyImmediate(go);
    // The managed Terrain can still be read after its game object is destroyed. Its field is now
    // 0, so the next check has to use the copy of the handle taken at the start.
    EXPECT_EQ(terrain->m_TerrainInstance, 0) << "freed and forgotten on destroy";
    EXPECT_FALSE(TerrainInstance::IsLive(reinterpret_cast<TerrainInstance*>(live)));
}

TEST_F(TerrainApiTest, ActiveTerrainsAreTheEnabledTerrainsManagedComponents) {
    ASSERT_NE(GetITerrainManager(), nullptr);
    // Relies on no terrain being left enabled by an earlier test. This is why the tests here
    // destroy their game objects before they end.
    EXPECT_EQ(Terrain::get_activeTerrain(), nullptr);
    EXPECT_EQ(Terrain::get_activeTerrains()->Length(), 0);

    auto* first = managed::New<GameObject>(System::String::New("First"));
    auto* second = managed::New<GameObject>(System::String::New("Second"));
    Terrain* a = first->AddComponent<Terrain>();
    Terrain* b = second->AddComponent<Terrain>();
    EXPECT_EQ(Terrain::get_activeTerrain(), b) << "the last enabled";
    // The list keeps the order of enabling, first a and then b, while get_activeTerrain picks the
    // newest.
    managed::Array<Terrain*>* all = Terrain::get_activeTerrains();
    ASSERT_EQ(all->Length(), 2);
    EXPECT_EQ((*all)[0], a);
    EXPECT_EQ((*all)[1], b);

    MorvaEngine::Object::DestroyImmediate(second);
    all = Terrain::get_activeTerrains();
    ASSERT_EQ(all->Length(), 1);
    EXPECT_EQ((*all)[0], a);
    MorvaEngine::Object::DestroyImmediate(first);
    EXPECT_EQ(Terrain::get_activeTerrain(), nullptr);
    EXPECT_EQ(Terrain::get_activeTerrains()->Length(), 0);
}

TEST_F(TerrainApiTest, TreesAddedAndRemovedThroughTheTerrainReachItsAsset) {
    ::TerrainData* native = MakeAsset();
    // Two prototypes are needed so that the tree indices 1 and 0 used below both name an existing
    // entry.
    native->GetTreeDatabase().GetTreePrototypes().resize(2);
    auto* go = managed::New<GameObject>(System::String::New("Ground"));
    Terrain* terrain = go->AddComponent<Terrain>();
    terrain->set_terrainData(Wrap(native));
    MorvaEngine::TreeInstance tree{};
    tree.m_Position = Vector3{0.5f, 0, 0.5f};
    tree.m_WidthScale = tree.m_HeightScale = 1;
    tree.m_Index = 1;
    // The tree is passed by value: the same variable is changed and added again below, and the
    // first stored tree still has index 1.
    terrain->AddTreeInstance(tree);
    tree.m_Position = Vector3{0.1f, 0, 0.1f};
    tree.m_Index = 0;
    terrain->AddTreeInstance(tree);
    ASSERT_EQ(native->GetTreeDatabase().GetInstances().size(), 2u);
    EXPECT_EQ(native->GetTreeDatabase().GetInstances()[0].index, 1);
    EXPECT_FLOAT_EQ(native->GetTreeDatabase().GetInstances()[1].position.x, 0.1f);
    // Only prototype 1 within the radius of the middle goes.
    terrain->RemoveTrees(Vector2{0.5f, 0.5f}, 0.05f, 0);
    EXPECT_EQ(native->GetTreeDatabase().GetInstances().size(), 2u);
    terrain->RemoveTrees(Vector2{0.5f, 0.5f}, 0.05f, 1);
    ASSERT_EQ(native->GetTreeDatabase().GetInstances().size(), 1u);
    EXPECT_EQ(native->GetTreeDatabase().GetInstances()[0].index, 0);
    MorvaEngine::Object::DestroyImmediate(go);
}

TEST_F(TerrainApiTest, TerrainCollidersTakeTheirAssetFromManagedCode) {
    ::TerrainData* native = MakeAsset();
    auto* go = managed::New<GameObject>(System::String::New("Ground"));
    auto* collider = go->AddComponent<TerrainCollider>();
    ASSERT_NE(collider, nullptr);
    // The native component is fetched once, so that the effects of the managed setter can be seen
    // directly on the collider.
    auto* nativeCollider = static_cast<Morva::TerrainCollider*>(ScriptingObjectToObject(collider));
    ASSERT_NE(nativeCollider, nullptr);
    collider->set_terrainData(Wrap(native));
    EXPECT_EQ(nativeCollider->GetTerrainData(), native);
    // Setting an asset also builds the collision shape, and setting null takes both away again.
    // The shape must not outlast the asset it was made from.
    EXPECT_NE(nativeCollider->GetShape(), nullptr);
    collider->set_terrainData(nullptr);
    EXPECT_EQ(nativeCollider->GetTerrainData(), nullptr);
    EXPECT_EQ(nativeCollider->GetShape(), nullptr);
    MorvaEngine::Object::DestroyImmediate(go);
    // The asset is still alive at this point, so the exception comes from the collider, whose
    // native component went with the game object.
    EXPECT_TRUE(Throws<System::NullReferenceException>([&] { collider->set_terrainData(Wrap(native)); }));
}

}  // namespace TerrainApiTests
