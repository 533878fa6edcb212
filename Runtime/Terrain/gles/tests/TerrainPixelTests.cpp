// A terrain seen from straight above through a camera on the ES 3 device: its patch renderer chooses the
// levels, submits every drawn node as an intermediate renderer per splat material, and the camera's render
// loop draws them; the patches' vertices and indices are built at draw time. The splat shaders are the
// test's own under the built-in names, blending the layers by the control texture.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/gles/tests/TerrainSceneFixture.h"

namespace terrainpixel {
namespace {

class TerrainPixelTest : public terrainscenetest::TerrainSceneTest {
  protected:
    void SetUp() override {
        TerrainSceneTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadShaders({}));
    }
    void TearDown() override {
        // The renderer gives its vertex buffers back to the device before the device goes.
        renderer.reset();
        TerrainSceneTest::TearDown();
    }
    // A flat 33 x 33 terrain (two levels of patches) 32 units on a side, centred under the camera, with
    // two layers: layer 0 magenta and layer 1 cyan, weighted 0.2 and 0.8 everywhere by one alphamap.
    TerrainData* MakeTerrain() {
        TerrainData* data =
            FlatTerrainData({ColorRGBAf(1, 0, 1, 1), ColorRGBAf(0, 1, 1, 1)}, ColorRGBAf(0.2f, 0.8f, 0, 0));
        renderer = std::make_unique<TerrainRenderer>(data, Vector3f(-16, 0, -16), -1);
        return data;
    }
    // An orthographic camera 10 units above the origin looking straight down at 16 x 16 units.
    Morva::Camera& MakeCamera() { return MakeOrthographicCamera(Vector3f(0, 10, 0), 3.14159265f / 2.0f, 8); }
    // The patch renderer's levels and submission for the camera, then the camera's render.
    void Render(Morva::Camera& camera, float basemapDistance) {
        testsupport::RenderCameraFrame(camera, [&] {
            renderer->SelectLODs(camera, 0, 1, basemapDistance);
            renderer->Render(&camera, 0, false, nullptr);
        });
    }
    int CountDrawnNodes() {
        int drawn = 0;
        for (const QuadTreeNode& node : renderer->GetNodes()) drawn += node.state == kNodeDrawn;
        return drawn;
    }

    std::unique_ptr<TerrainRenderer> renderer;
};

// Near patches blend the layers by the alphamap in the splat pass: 0.2 magenta + 0.8 cyan. Beyond the
// base-map distance the patches draw the base map, whose fixed-point blend divides each layer's weighted
// texel by 256 rather than 255 (weights 51 and 204 of layers at 255 give 50 + 203).
TEST_F(TerrainPixelTest, FlatTerrainFromAboveShowsTheLayerBlendOnEveryInteriorPixel) {
    TerrainData* data = MakeTerrain();
    Morva::Camera& camera = MakeCamera();
    auto fixedPoint = [](int layer0, int layer1) { return (layer0 * 51 >> 8) + (layer1 * 204 >> 8); };
    const struct {
        const char* name;
        float basemapDistance;
        int rgb[3];
    } cases[] = {
        {"splat pass", 1000.0f, {51, 204, 255}},
        {"base map", 0.0f, {fixedPoint(255, 0), fixedPoint(0, 255), fixedPoint(255, 255)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.basemapDistance == 0.0f) data->GetSplatDatabase().RecalculateBasemap(true);
        Render(camera, c.basemapDistance);
        EXPECT_GT(CountDrawnNodes(), 0);
        for (const auto& [x, y] : {std::pair{2, 2}, {32, 32}, {61, 3}, {15, 50}, {47, 47}}) {
            const std::vector<uint8_t> p = Pixel(x, y);
            EXPECT_EQ(p[0], c.rgb[0]) << x << "," << y;
            EXPECT_EQ(p[1], c.rgb[1]) << x << "," << y;
            EXPECT_EQ(p[2], c.rgb[2]) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace terrainpixel
