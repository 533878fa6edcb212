// An enabled terrain with grass seen at 45 degrees through a camera on the ES 3 device: the camera's cull
// asks the terrain manager for the terrain's work, which chooses the patch levels, submits the patches
// and the grass patch meshes as intermediate renderers, and the render loop draws both.

#include <vector>

#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Terrain/gles/tests/TerrainSceneFixture.h"

namespace terraingrasspixel {

// Grass in plain yellow, drawn after the terrain.
#define GRASSTEST_DETAIL_SHADER(NAME)                                                                             \
    TERRAINTEST_SHADER(NAME, "\"Queue\" = \"Geometry+200\"",                                                      \
                       "  _MainTex (\"Base\", 2D) = \"white\" {}\n  _Cutoff (\"Cutoff\", Float) = 0.5\n", "", "", \
                       "  gl_FragData[0] = vec4(1.0, 1.0, 0.0, 1.0);\n")

class TerrainGrassPixelTest : public terrainscenetest::TerrainSceneTest {
  protected:
    void SetUp() override {
        TerrainSceneTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(GetITerrainManager(), nullptr);
        ASSERT_NO_FATAL_FAILURE(
            LoadShaders({GRASSTEST_DETAIL_SHADER("Hidden/TerrainEngine/Details/BillboardWavingDoublePass"),
                         GRASSTEST_DETAIL_SHADER("Hidden/TerrainEngine/Details/Vertexlit"),
                         GRASSTEST_DETAIL_SHADER("Hidden/TerrainEngine/Details/WavingDoublePass")}));
    }

    // A flat 32 x 32 terrain centred on the origin, one cyan layer, with four grass quads in every cell of
    // one patch of 8 x 8 cells, on an enabled terrain component's instance.
    void MakeTerrain() {
        TerrainData* data = FlatTerrainData({ColorRGBAf(0, 1, 1, 1)}, ColorRGBAf(1, 0, 0, 0));
        DetailDatabase& details = data->GetDetailDatabase();
        details.GetDetailPrototypes().resize(1);
        details.GetDetailPrototypes()[0].prototypeTexture = SolidTexture(ColorRGBAf(1, 1, 1, 1));
        details.GetDetailPrototypes()[0].renderMode = kDetailGrass;
        details.SetPatchGrid(1, 8);
        details.GetPatches()[0].layerIndices = {0};
        details.GetPatches()[0].numberOfObjects.assign(64, 4);
        details.RefreshPrototypes();
        PlaceTerrain(data);
        terrain->OnEnable();
    }
    // An orthographic camera above and behind the origin, looking down at 45 degrees.
    Morva::Camera& MakeCamera() { return MakeOrthographicCamera(Vector3f(0, 20, -20), 3.14159265f / 4.0f, 6); }
    // Counts of grass, ground and background pixels after one render of the camera alone.
    struct Counts {
        int grass = 0, ground = 0, other = 0;
    };
    Counts Render(Morva::Camera& camera) {
        testsupport::RenderCameraFrame(camera);
        Counts counts;
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const uint8_t r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            if (r == 255 && g == 255 && b == 0)
                ++counts.grass;
            else if (r == 0 && g == 255 && b == 255)
                ++counts.ground;
            else
                ++counts.other;
        }
        return counts;
    }
};

// The grass patch covers the terrain's middle 32 x 32 units; the view covers 12 x 12 of its centre, so
// every pixel is either ground or grass standing on it.
TEST_F(TerrainGrassPixelTest, CameraCullDrawsTheTerrainAndItsGrass) {
    MakeTerrain();
    Morva::Camera& camera = MakeCamera();
    const Counts withGrass = Render(camera);
    EXPECT_EQ(withGrass.other, 0);
    EXPECT_GT(withGrass.grass, 64 * 64 / 10);
    EXPECT_GT(withGrass.ground, 64 * 64 / 10);

    // Details switched off by distance: only the ground is drawn, everywhere.
    terrain->detailObjectDistance = 0.0009f;
    const Counts bare = Render(camera);
    EXPECT_EQ(bare.grass, 0);
    EXPECT_EQ(bare.ground, 64 * 64);

    // The heightmap flag alone leaves the grass out too; with details only, nothing but grass is drawn.
    terrain->detailObjectDistance = 80;
    terrain->editorRenderFlags = kRenderDetails;
    const Counts grassOnly = Render(camera);
    EXPECT_EQ(grassOnly.ground, 0);
    EXPECT_GT(grassOnly.grass, 64 * 64 / 10);
}

}  // namespace terraingrasspixel
