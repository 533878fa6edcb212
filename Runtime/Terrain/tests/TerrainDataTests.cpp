// The terrain asset's stored form (all four databases), its refusal of damaged data, and its users.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Textures/Texture2D.h"

using terraintest::TerrainWorld;

namespace {
// Every database filled: two splats, a detail grid with one patch holding counts, a tree list with
// packed colours, and a 17 x 17 height map (289 samples: odd, so padded before the errors).
void FillTerrainAsset(TerrainData& data) {
    data.SetName("hills");
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.GetSplatPrototypes().resize(2);
    // Prototype 0 keeps its defaults and prototype 1 gets its own values, so a round trip that
    // mixed up the two elements would show.
    splats.GetSplatPrototypes()[1].tileSize = Vector2f(7, 9);
    splats.GetSplatPrototypes()[1].tileOffset = Vector2f(1, 2);
    splats.GetAlphaTextures().resize(1);
    splats.SetAlphamapResolution(64);
    splats.SetBaseMapResolution(128);
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes().resize(2);
    details.GetDetailPrototypes()[1].renderMode = kDetailBillboard;
    details.GetDetailPrototypes()[1].healthyColor = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    // A 2 x 2 grid with 4 x 4 samples per patch: four patches, of which index 3 is the last. The
    // other three stay as the grid made them.
    details.SetPatchGrid(2, 4);
    DetailPatch& patch = details.GetPatches()[3];
    patch.layerIndices = {1, 0, 1};  // three bytes: padded
    // One count per layer and sample: 3 layers x 4 x 4 samples = 48. Reading checks this product,
    // so the size must follow the layer list above.
    patch.numberOfObjects.assign(3 * 16, 2);
    // A single 9 among the 2s lets the round trip check the position of a count as well as the
    // length of the list.
    patch.numberOfObjects[5] = 9;
    details.m_RandomRotations = {Vector3f(1, 2, 3)};
    details.m_WavingGrassSpeed = 0.25f;
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0, 0.25f);
    tree.color = ColorRGBA32(1, 2, 3, 4);
    tree.lightmapColor = ColorRGBA32(250, 251, 252, 253);
    tree.index = 1;
    data.GetTreeDatabase().GetInstances() = {tree, tree};
    // The trees above use index 1, so two prototypes are needed for that index to name one.
    data.GetTreeDatabase().GetTreePrototypes().resize(2);
    data.GetTreeDatabase().GetTreePrototypes()[1].bendFactor = 3;
    std::vector<int16_t> heights(289);
    // The samples run from -3000 at i = 0 to 288 * 37 - 3000 = 7656 at the end. They stay inside
    // int16_t, take both signs and are all different, so a shifted or swapped sample changes the
    // bytes.
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = int16_t(i * 37 - 3000);
    data.GetHeightmap().SetResolutionAndHeights(0, Vector3f(2, 80, 2), heights);
    std::vector<int> recomputed;
    // Fills in the patch errors and bounds that are stored behind the samples. The list of
    // recomputed patches is an output the call asks for and is not used here.
    data.GetHeightmap().RecomputeInvalidPatches(recomputed);
}

// Looks at direct children only and returns the first match, or null. The round-trip test relies
// on that depth: a field nested one level further down must not be found from the root.
const TypeTree* FindChild(const TypeTree& node, const char* name) {
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name) return &child;
    return nullptr;
}
}  // namespace

TEST_F(TerrainWorld, AssetWithAllDatabasesRoundTripsByteForByte) {
    TerrainData* source = Track(CreateObject<TerrainData>());
    FillTerrainAsset(*source);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    TerrainData* copy = Track(CreateObject<TerrainData>());
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    std::vector<uint8_t> again;
    ASSERT_TRUE(WriteObjectToVector(*copy, again, 0));
    // Writing the copy again and comparing all bytes covers each stored field at once. A field
    // missing from both directions would still pass, which is why single values are checked below
    // as well.
    EXPECT_EQ(again, bytes);

    EXPECT_STREQ(copy->GetName(), "hills");
    EXPECT_EQ(copy->GetSplatDatabase().GetSplatPrototypes()[1].tileOffset, Vector2f(1, 2));
    EXPECT_EQ(copy->GetDetailDatabase().GetPatches()[3].numberOfObjects[5], 9);
    EXPECT_EQ(copy->GetTreeDatabase().GetInstances()[1].lightmapColor.GetUInt32(),
              ColorRGBA32(250, 251, 252, 253).GetUInt32());
    EXPECT_EQ(copy->GetTreeDatabase().GetTreePrototypes()[1].bendFactor, 3.0f);
    EXPECT_EQ(copy->GetHeightmap().GetRawHeights(), source->GetHeightmap().GetRawHeights());
    // The map has a single patch, and at level 0 it uses the samples themselves, so its error is
    // zero.
    EXPECT_EQ(copy->GetHeightmap().GetMaximumHeightError(0, 0, 0), 0.0f);

    // 289 samples are 578 bytes, so two zero bytes pad before the error list. The heightmap record
    // ends the data: errors (4 + 4), bounds (4 + 8), material (8), width, height, levels, scale (24).
    const size_t heightsEnd = bytes.size() - (8 + 12 + 8 + 24);
    // The record after the padding takes 8 + 12 + 8 + 24 = 52 bytes, so heightsEnd is the offset
    // of the error count and the two bytes before it are the padding.
    EXPECT_EQ(bytes[heightsEnd - 1], 0);
    EXPECT_EQ(bytes[heightsEnd - 2], 0);
    int32_t storedCount = 0;
    // Walking back from heightsEnd over 2 bytes of padding and 578 of samples reaches the 4-byte
    // count in front of them. Together they take 584 bytes, a multiple of four. The memcpy avoids
    // reading an int32_t through a byte pointer.
    std::memcpy(&storedCount, &bytes[heightsEnd - 2 - 578 - 4], 4);
    EXPECT_EQ(storedCount, 289);

    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    const TypeTree* detail = FindChild(tree, "m_DetailDatabase");
    ASSERT_NE(detail, nullptr);
    // The tree lists live inside the detail database, after the wind speed.
    const TypeTree* instances = FindChild(*detail, "m_TreeInstances");
    ASSERT_NE(instances, nullptr);
    // The same search from the root has to fail, which proves the list is nested and not stored
    // twice.
    EXPECT_EQ(FindChild(tree, "m_TreeInstances"), nullptr);
    // Both colours read "ColorRGBA": the tree's is one packed word, the detail prototype's four floats.
    const TypeTree& instance = instances->m_Children[0].m_Children[1];
    const TypeTree* color = FindChild(instance, "color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_Type, "ColorRGBA");
    // The type name cannot tell the two colour layouts apart, so the number of children does: one
    // for the packed word here, four for the floats below.
    ASSERT_EQ(color->m_Children.size(), 1u);
    EXPECT_EQ(color->m_Children[0].m_Type, "unsigned int");
    // Same path as for the tree instances: child 0 of the list, then child 1 of that, describes
    // one element.
    const TypeTree& prototype = FindChild(*detail, "m_DetailPrototypes")->m_Children[0].m_Children[1];
    EXPECT_EQ(FindChild(prototype, "healthyColor")->m_Children.size(), 4u);
}

TEST_F(TerrainWorld, DamagedStoredAssetsAreRefusedWithNothingHalfRead) {
    TerrainData* source = Track(CreateObject<TerrainData>());
    FillTerrainAsset(*source);
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteObjectToVector(*source, good, 0));
    // Cases address fields from the end, because the last 24 bytes have a fixed layout: width at
    // tail - 24, height at tail - 20, level count at tail - 16 and the three floats of the scale
    // in the last 12.
    const size_t tail = good.size();
    auto put = [](std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); };
    struct Case {
        // The intact map is 17 x 17. A width of 0x7fffffff times the height no longer fits 32
        // bits. Cutting 200 bytes removes the 52-byte tail, 2 bytes of padding and 146 bytes of
        // samples, and cutting 2 bytes splits the last float of the scale.
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"width larger than the samples", [&](auto& b) { put(b, tail - 24, 33); }},
        {"height differs from width", [&](auto& b) { put(b, tail - 20, 16); }},
        {"huge level count", [&](auto& b) { put(b, tail - 16, 30); }},
        {"negative level count", [&](auto& b) { put(b, tail - 16, -1); }},
        {"sample count near 2^31", [&](auto& b) { put(b, tail - 24, 0x7fffffff); }},
        {"truncated in the heights", [&](auto& b) { b.resize(tail - 200); }},
        {"truncated in the scale", [&](auto& b) { b.resize(tail - 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the intact bytes, so damages do not add up and a refusal belongs
        // to the one named in the trace.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        TerrainData* copy = Track(CreateObject<TerrainData>());
        EXPECT_FALSE(ReadObjectFromVector(*copy, bytes, 0));
        EXPECT_TRUE(copy->GetHeightmap().GetRawHeights().empty());
        EXPECT_EQ(copy->GetHeightmap().GetWidth(), 0);
        // The heightmap is stored last, so the detail patches were already read when the damage
        // was met. They must be gone too: a refusal empties the whole asset, not just the damaged
        // part.
        EXPECT_TRUE(copy->GetDetailDatabase().GetPatches().empty());
        // A query on the emptied map has to answer 0 instead of indexing samples that are not
        // there.
        EXPECT_EQ(copy->GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
    }
    // A map never given heights still has its level count checked.
    for (const int32_t levels : {30, -1, 0x64646464}) {
        SCOPED_TRACE(levels);
        TerrainData* fresh = Track(CreateObject<TerrainData>());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(*fresh, bytes, 0));
        // Without samples the record still ends in the level count and the 12-byte scale, so the
        // count is again 16 bytes from the end.
        put(bytes, bytes.size() - 16, levels);
        TerrainData* copy = Track(CreateObject<TerrainData>());
        EXPECT_FALSE(ReadObjectFromVector(*copy, bytes, 0));
        EXPECT_EQ(copy->GetHeightmap().GetLevels(), 0);
    }
    // Every prefix of the data is refused without a crash.
    for (size_t length = 0; length < good.size(); length += 7) {
        // Lengths go up in steps of 7 from the empty vector. As 7 shares no factor with 4, the
        // cuts fall on all four positions within a 4-byte word: 0, 7, 14 and 21 leave remainders
        // 0, 3, 2 and 1.
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(length));
        TerrainData* copy = Track(CreateObject<TerrainData>());
        EXPECT_FALSE(ReadObjectFromVector(*copy, bytes, 0)) << length;
    }
    // Counts that disagree with the grid, written from a damaged in-memory asset.
    struct Mutation {
        // These assets are damaged before writing, so the stream itself is well formed and can be
        // read to its end. Only comparing the fields finds the fault: 3 patches against 2 x 2, 47
        // counts against 3 x 16, or layer 7 against two prototypes.
        const char* name;
        std::function<void(TerrainData&)> damage;
    } mutations[] = {
        {"detail patches short of patchCount^2", [](TerrainData& d) { d.GetDetailDatabase().GetPatches().pop_back(); }},
        {"detail counts not layers x samples^2",
         [](TerrainData& d) { d.GetDetailDatabase().GetPatches()[3].numberOfObjects.pop_back(); }},
        {"detail layer without prototype",
         [](TerrainData& d) { d.GetDetailDatabase().GetPatches()[3].layerIndices[0] = 7; }},
        {"alphamap resolution 2^30", [](TerrainData& d) { d.GetSplatDatabase().SetAlphamapResolution(1 << 30); }},
        {"base map resolution 0", [](TerrainData& d) { d.GetSplatDatabase().SetBaseMapResolution(0); }},
    };
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(m.name);
        TerrainData* damaged = Track(CreateObject<TerrainData>());
        FillTerrainAsset(*damaged);
        m.damage(*damaged);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(*damaged, bytes, 0));
        TerrainData* copy = Track(CreateObject<TerrainData>());
        // Cleared directly before the read, so that the count below covers this one refusal and
        // not the messages of earlier cases.
        terraintest::TerrainLogs().clear();
        EXPECT_FALSE(ReadObjectFromVector(*copy, bytes, 0));
        EXPECT_EQ(CountLogs("is damaged"), 1);
        EXPECT_TRUE(copy->GetDetailDatabase().GetPatches().empty());
        // The splats are emptied even when the damage sits in the details, and the patches even
        // when it sits in the splats.
        EXPECT_TRUE(copy->GetSplatDatabase().GetSplatPrototypes().empty());
    }
}

TEST_F(TerrainWorld, UsersAreASetAndDestroyedOnesAreSkipped) {
    TerrainData* data = Track(CreateObject<TerrainData>());
    data->UpdateUsers(kTerrainHeightmap);  // no users: nothing happens
    // The test destroys this object itself further down, so unlike b it is not handed to Track.
    Morva::GameObject* a = CreateObject<Morva::GameObject>();
    Morva::GameObject* b = Track(CreateObject<Morva::GameObject>());
    data->AddUser(a);
    // Adding the same object again must not make a second entry: after three calls the size is 2.
    data->AddUser(a);
    data->AddUser(b);
    data->RemoveUser(nullptr);
    EXPECT_EQ(data->GetUsers().size(), 2u);
    EXPECT_TRUE(data->HasUser(a));
    DestroySingleObject(a);
    // The data still lists the destroyed object here, so the update has to notice that it is gone
    // and pass over it while still reaching b.
    data->UpdateUsers(kTerrainFlushEverythingImmediately);
    EXPECT_EQ(data->GetUsers().size(), 2u);  // the destroyed user stays registered
    data->RemoveUser(b);
    EXPECT_FALSE(data->HasUser(b));
}

TEST_F(TerrainWorld, AwakeOnTheMainThreadOrAfterTheLoadingThreadLeavesAnUploadedBasemap) {
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "after the loading thread" : "main thread only");
        TerrainData* data = Track(CreateObject<TerrainData>());
        FillTerrainAsset(*data);
        data->GetSplatDatabase().GetAlphaTextures().clear();  // stored without alphamaps
        data->GetSplatDatabase().SetBaseMapResolution(16);
        data->GetDetailDatabase().GetDetailPrototypes().clear();
        // With the prototypes cleared, the layer indices in the old patches would name nothing, so
        // the grid is emptied as well.
        data->GetDetailDatabase().SetPatchGrid(0, 8);
        if (threaded) {
            data->AwakeAfterLoadThreaded();
            ASSERT_NE(data->GetSplatDatabase().GetBasemap(), nullptr);
            EXPECT_EQ(data->GetSplatDatabase().GetBasemap()->GetInstanceID(), 0);  // no identity off the main thread
        }
        // Both paths end in this main-thread call. The threaded one has prepared its basemap by
        // now, and this step has to give it the identity it lacked.
        data->AwakeAfterLoad(threaded ? 2 : 0);
        Morva::Texture2D* basemap = data->GetSplatDatabase().GetBasemap();
        ASSERT_NE(basemap, nullptr);
        EXPECT_NE(basemap->GetInstanceID(), 0);
        // A clean flag beside a non-zero instance ID shows that the basemap is finished and not
        // waiting for another build.
        EXPECT_FALSE(data->GetSplatDatabase().IsBasemapDirty());
        // Only the main-thread path makes the missing alphamap (the threaded one was prepared already).
        EXPECT_EQ(data->GetSplatDatabase().GetAlphaTextures().size(), threaded ? 0u : 1u);
        // The alphamap made by the main-thread path is a new object that nothing has tracked yet,
        // so the test takes charge of it. On the threaded path the list is empty and the loop does
        // nothing.
        for (PPtr<Morva::Texture2D>& alpha : data->GetSplatDatabase().GetAlphaTextures()) Track(alpha.Get());
    }
}
