// The base map's integer blend, alphamap creation and checks, detail placement and patch meshes.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

using terraintest::TerrainWorld;

namespace {
// Reads mip 0 into a buffer of data width times data height, the room GetPixels32 needs. The check
// is an EXPECT because gtest's ASSERT macros return without a value and so can't be used in a
// function that returns one. After a failed read the caller still gets a vector of the full size.
std::vector<ColorRGBA32> TopLevel(Morva::Texture2D& texture) {
    std::vector<ColorRGBA32> pixels(size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight()));
    EXPECT_TRUE(texture.GetPixels32(0, pixels.data()));
    return pixels;
}
}  // namespace

// With no splat prototypes no weight channel is needed, so the alphamap list stays empty and the
// base map has nothing to blend. It must still come out as a defined colour, since the terrain can
// be drawn in this state.
TEST_F(TerrainWorld, BasemapWithoutLayersIsOpaqueWhiteAndNeedsNoAlphamap) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), [](int, int) { return int16_t(0); });
    data->GetSplatDatabase().SetBaseMapResolution(8);
    data->GetSplatDatabase().CreateMissingAlphamaps(0);
    EXPECT_TRUE(data->GetSplatDatabase().GetAlphaTextures().empty());
    // A new database starts out dirty. The first call recalculates the base map and clears the
    // flag, so the second finds nothing to do and returns false.
    EXPECT_TRUE(data->GetSplatDatabase().RecalculateBasemapIfDirty());
    EXPECT_FALSE(data->GetSplatDatabase().RecalculateBasemapIfDirty());
    Morva::Texture2D* basemap = data->GetSplatDatabase().GetBasemap();
    ASSERT_NE(basemap, nullptr);
    EXPECT_NE(basemap->GetInstanceID(), 0);  // uploaded: registered
    for (const ColorRGBA32& c : TopLevel(*basemap)) ASSERT_EQ(c.GetUInt32(), 0xFFFFFFFFu);
}

TEST_F(TerrainWorld, BasemapBlendsLayersByByteWeightsWithAlphaZero) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), [](int, int) { return int16_t(0); });
    SplatDatabase& splats = data->GetSplatDatabase();
    // This matches the 16 x 16 weight texture assigned below, so the resolution check stays quiet.
    // Every input is a solid colour, so going from 16 weight texels to 8 base map texels can't
    // change the expected value.
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(8);
    splats.GetSplatPrototypes().resize(3);
    splats.GetSplatPrototypes()[0].texture = MakeSolidTexture(4, ColorRGBA32(200, 100, 40, 255));
    splats.GetSplatPrototypes()[1].texture = MakeSolidTexture(4, ColorRGBA32(20, 60, 240, 255));
    // Layer 2 has no texture: white, weighted by its channel, after an error.
    splats.GetAlphaTextures() = {PPtr<Morva::Texture2D>(MakeSolidTexture(16, ColorRGBA32(192, 63, 10, 0)))};
    // Passing false fills the pixels but leaves out the upload, which lets the test look at the
    // texture before UploadBasemap gives it an instance ID.
    splats.RecalculateBasemap(false);
    EXPECT_EQ(CountLogs("Terrain splat 2 is null."), 1);
    Morva::Texture2D* basemap = splats.GetBasemap();
    ASSERT_NE(basemap, nullptr);
    EXPECT_EQ(basemap->GetInstanceID(), 0);  // not uploaded: no identity yet
    // Each product is shifted down by 8 before the sum, and the truncation is part of the expected
    // result. Red is 38400 >> 8 = 150, plus 1260 >> 8 = 4, plus 2550 >> 8 = 9, which gives 163.
    // Adding first and shifting once would give 42210 >> 8 = 164. Green and blue both come to 98.
    const ColorRGBA32 expected((200 * 192 >> 8) + (20 * 63 >> 8) + (255 * 10 >> 8),
                               (100 * 192 >> 8) + (60 * 63 >> 8) + (255 * 10 >> 8),
                               (40 * 192 >> 8) + (240 * 63 >> 8) + (255 * 10 >> 8), 0);
    for (const ColorRGBA32& c : TopLevel(*basemap)) ASSERT_EQ(c.GetUInt32(), expected.GetUInt32());
    splats.UploadBasemap();
    EXPECT_NE(basemap->GetInstanceID(), 0);
    EXPECT_EQ(basemap->GetHideFlags(), 13);
}

TEST_F(TerrainWorld, MissingAlphamapsAreCreatedAfterGrowingAShortList) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), [](int, int) { return int16_t(0); });
    SplatDatabase& splats = data->GetSplatDatabase();
    splats.SetAlphamapResolution(8);
    // One alphamap carries four layer weights, one per colour channel, so five layers need two
    // maps.
    splats.GetSplatPrototypes().resize(5);
    splats.GetAlphaTextures().resize(1);  // shorter than the two the layers need
    splats.CreateMissingAlphamaps(2);     // prepared on the loading thread: nothing happens
    EXPECT_EQ(splats.GetAlphaTextures().size(), 1u);
    splats.CreateMissingAlphamaps(0);
    // The list has to grow to two before the maps are made. Slot 0 existed but held no texture, so
    // it is filled just like the new slot 1.
    ASSERT_EQ(splats.GetAlphaTextures().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        Morva::Texture2D* alpha = splats.GetAlphaTexture(i);
        ASSERT_NE(alpha, nullptr);
        Track(alpha);
        // Both maps have the same name: the number is the length of the grown list, not the slot.
        EXPECT_STREQ(alpha->GetName(), "SplatAlpha 2");
        // Red is the low byte of the packed value, so 0x000000FF is full weight for layer 0 and
        // none for layers 1 to 3. The second map is all zero, which leaves layer 4 invisible until
        // it is painted.
        const uint32_t weights = TopLevel(*alpha)[0].GetUInt32();
        EXPECT_EQ(weights, i == 0 ? 0x000000FFu : 0u) << i;  // layer 0 in red
    }
    EXPECT_TRUE(splats.IsBasemapDirty());
}

TEST_F(TerrainWorld, AlphamapSizesDisagreeingWithTheResolutionAreReported) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), [](int, int) { return int16_t(0); });
    SplatDatabase& splats = data->GetSplatDatabase();
    // The resolution is set to 16, but the first alphamap is 8 x 8. The first texture wins: the
    // database takes over 8, and the second map is then the one that disagrees, although its size
    // equals the value set here.
    splats.SetAlphamapResolution(16);
    splats.GetSplatPrototypes().resize(5);
    splats.GetAlphaTextures() = {PPtr<Morva::Texture2D>(MakeSolidTexture(8, ColorRGBA32(255, 0, 0, 0))),
                                 PPtr<Morva::Texture2D>(MakeSolidTexture(16, ColorRGBA32(255, 0, 0, 0)))};
    std::vector<uint8_t> weights;
    splats.GatherSplatAlphas(weights);
    EXPECT_EQ(splats.GetAlphamapResolution(), 8);
    EXPECT_EQ(CountLogs("please resave the terrain asset"), 1);
    EXPECT_EQ(CountLogs("splatdatabase alphamap 1 texture size doesn't match to other alphamap textures."), 1);
    EXPECT_EQ(CountLogs("splatdatabase alphamap 1 is invalid"), 1);
    ASSERT_EQ(weights.size(), 5u * 8 * 8);
    // Weights are interleaved, with the layers of one cell next to each other. Were they stored
    // layer by layer, weights[4] would be the fifth cell of layer 0 and read 255. It would also
    // read 255 if the rejected map's red channel had been used.
    EXPECT_EQ(weights[0], 255);  // layer 0 from alphamap 0
    EXPECT_EQ(weights[4], 0);    // layer 4 from the invalid alphamap 1
}

TEST(TerrainDetailNoise, PerlinNoiseAndDitherFollowTheReferenceTables) {
    // Gradient noise is zero at lattice points, so the half-cell sample further down is what shows
    // that the function isn't zero everywhere.
    EXPECT_EQ(PerlinNoise2D(0, 0), 0.0f);
    for (float x : {0.3f, 1.7f, 13.25f}) {
        // The noise is even in each coordinate: a negative input gives exactly the value of its
        // positive counterpart.
        EXPECT_EQ(PerlinNoise2D(-x, 0.6f), PerlinNoise2D(x, 0.6f));
        EXPECT_EQ(PerlinNoise2D(x, -2.2f), PerlinNoise2D(x, 2.2f));
        EXPECT_LE(std::fabs(PerlinNoise2D(x, 0.6f)), 1.0f);
    }
    EXPECT_NE(PerlinNoise2D(0.5f, 0.5f), 0.0f);
    EXPECT_EQ(DetailDitherValue(0, 0), 1);
    EXPECT_EQ(DetailDitherValue(1, 0), 33);
    EXPECT_EQ(DetailDitherValue(0, 1), 49);
    EXPECT_EQ(DetailDitherValue(9, 8), 33);  // repeats every 8 cells
    DetailRandom random;
    random.Seed(0);
    EXPECT_EQ(random.a, 0u);
    EXPECT_EQ(random.b, 1u);
}

namespace {
// One grass-quad layer in a 1 x 1 patch grid of 8 x 8 cells, every cell holding `count`.
DetailDatabase& GrassPatch(TerrainData& data, Morva::Texture2D* texture, int count, int renderMode) {
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes().resize(1);
    details.GetDetailPrototypes()[0].prototypeTexture = texture;
    details.GetDetailPrototypes()[0].renderMode = renderMode;
    // One patch of 8 x 8 cells, hence the 64 counts below, one byte per cell for the single layer.
    // A count above 255 would wrap in the cast.
    details.SetPatchGrid(1, 8);
    details.GetPatches()[0].layerIndices = {0};
    details.GetPatches()[0].numberOfObjects.assign(64, uint8_t(count));
    // This runs after the texture and render mode are set. The returned reference is the terrain's
    // own database, so a later call on the same terrain reconfigures what an earlier reference
    // points to.
    details.RefreshPrototypes();
    return details;
}
}  // namespace

TEST_F(TerrainWorld, DetailCountsFollowTheDensityTableAndTheVertexCap) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), [](int, int) { return int16_t(0); });
    Morva::Texture2D* grass = MakeSolidTexture(4, ColorRGBA32(0, 255, 0, 255));
    // At density 1 each cell gives all its objects: 3 per cell makes 192 quads, 768 vertices and
    // 1152 indices. At 0.5 half of the 64 single-object cells keep theirs. With 255 per cell,
    // 16320 quads would need 65280 vertices, so the 50000 vertex cap cuts them to 12500.
    struct Case {
        int count;
        float density;
        int details;
    } cases[] = {{3, 0.0f, 0}, {3, 1.0f, 64 * 3}, {1, 0.5f, 32}, {1, 1.0f, 64}, {255, 1.0f, 50000 / 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " at " << c.density);
        DetailDatabase& details = GrassPatch(*data, grass, c.count, kDetailBillboard);
        int vertices = 0, indices = 0;
        details.CountPatchGeometry(details.GetPatches()[0], kDetailBillboard, c.density, vertices, indices);
        EXPECT_EQ(vertices, 4 * c.details);
        EXPECT_EQ(indices, 6 * c.details);
        Morva::Mesh* mesh = details.BuildPatchMesh(0, 0, kDetailBillboard, data->GetHeightmap().GetSize(), c.density);
        // A patch with nothing to draw yields a null mesh, not an empty one, so the loop must move
        // on before it touches the pointer.
        if (c.details == 0) {
            EXPECT_EQ(mesh, nullptr);
            continue;
        }
        ASSERT_NE(mesh, nullptr);
        Track(mesh);
        EXPECT_EQ(int(mesh->GetVertexCount()), 4 * c.details);  // generation stops at the counted totals
        EXPECT_EQ(mesh->GetHideFlags(), 13);
    }
}

TEST_F(TerrainWorld, DetailMeshesAreDeterministicAndBillboardBoundsGrow) {
    TerrainData* data = MakeTerrain(0, Vector3f(2, 10, 2), [](int x, int y) { return int16_t(100 * x + 50 * y); });
    Morva::Texture2D* grass = MakeSolidTexture(4, ColorRGBA32(0, 255, 0, 255));
    DetailDatabase& details = GrassPatch(*data, grass, 2, kDetailGrass);
    const Vector3f size = data->GetHeightmap().GetSize();
    Morva::Mesh* first = Track(details.BuildPatchMesh(0, 0, kDetailGrass, size, 1.0f));
    Morva::Mesh* second = Track(details.BuildPatchMesh(0, 0, kDetailGrass, size, 1.0f));
    ASSERT_EQ(first->GetVertexCount(), second->GetVertexCount());
    std::vector<Vector3f> a(first->GetVertexCount()), b(second->GetVertexCount());
    first->ExtractVertexArray(a.data());
    second->ExtractVertexArray(b.data());
    // The floats are compared exactly. Placement and size vary from quad to quad but have to
    // repeat on every build, or the grass would jump when a patch is rebuilt.
    EXPECT_EQ(a, b);
    // Grass quads stand on the terrain: the lowest corners lie on the interpolated height.
    const float ground = data->GetHeightmap().GetInterpolatedHeight(a[0].x / size.x, a[0].z / size.z);
    EXPECT_NEAR(a[0].y, ground, 1e-3f);

    // One billboard of half width 1 and height 2 in cell (0, 0).
    DetailDatabase& single = GrassPatch(*data, grass, 0, kDetailBillboard);
    // Equal minimum and maximum take the random variation out of the size. The values are set
    // after RefreshPrototypes has run, and the mesh still picks them up.
    single.GetDetailPrototypes()[0].minWidth = single.GetDetailPrototypes()[0].maxWidth = 2;
    single.GetDetailPrototypes()[0].minHeight = single.GetDetailPrototypes()[0].maxHeight = 2;
    single.GetPatches()[0].numberOfObjects[0] = 1;
    Morva::Mesh* billboard = Track(single.BuildPatchMesh(0, 0, kDetailBillboard, size, 1.0f));
    ASSERT_EQ(billboard->GetVertexCount(), 4u);
    std::vector<Vector3f> corners(4);
    billboard->ExtractVertexArray(corners.data());
    const AABB bounds = billboard->GetBounds();
    // The extent is half the box. Vertically the quad runs from its base to base + 2, so the
    // extent is 1 and the centre lies at base + 1. Sideways the extent is 2, twice the half width
    // of 1.
    EXPECT_EQ(bounds.GetExtent(), Vector3f(2, 1, 2));
    EXPECT_FLOAT_EQ(bounds.GetCenter().y, corners[0].y + 1);
}

TEST_F(TerrainWorld, GrassQuadsDrawnAsLitMeshesTakeTheTerrainNormal) {
    // The slope matters here: the heights rise by about 0.55 units per cell along x and 0.18 along
    // z, so a constant up vector would fail the comparison below.
    TerrainData* data = MakeTerrain(0, Vector3f(1, 20, 1), [](int x, int y) { return int16_t(900 * x + 300 * y); });
    Morva::Texture2D* grass = MakeSolidTexture(4, ColorRGBA32(0, 255, 0, 255));
    DetailDatabase& details = GrassPatch(*data, grass, 1, kDetailMeshLit);
    Morva::Mesh* mesh = Track(details.BuildPatchMesh(0, 0, kDetailMeshLit, data->GetHeightmap().GetSize(), 1.0f));
    ASSERT_NE(mesh, nullptr);
    const VertexData& vertices = mesh->GetVertexData();
    ASSERT_TRUE(vertices.HasChannel(kVertexChannelNormal));
    StrideIterator<Vector3f> normal = vertices.MakeStrideIterator<Vector3f>(kVertexChannelNormal);
    // The second UV set holds each vertex's place on the terrain as 0..1 fractions, which is the
    // form GetInterpolatedNormal takes.
    StrideIterator<Vector2f> where = vertices.MakeStrideIterator<Vector2f>(kVertexChannelUV2);
    for (uint32_t i = 0; i < mesh->GetVertexCount(); ++i, ++normal, ++where) {
        const Vector2f p = *where;
        ASSERT_TRUE(CompareApproximately(*normal, data->GetHeightmap().GetInterpolatedNormal(p.x, p.y), 1e-5f)) << i;
    }
}
