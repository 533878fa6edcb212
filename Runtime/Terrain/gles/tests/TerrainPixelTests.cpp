// A terrain seen from straight above through a camera on the ES 3 device: its patch renderer chooses the
// levels, submits every drawn node as an intermediate renderer per splat material, and the camera's render
// loop draws them; the patches' vertices and indices are built at draw time. The splat shaders are the
// test's own under the built-in names, blending the layers by the control texture.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/gles/tests/TerrainTestShaders.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Screen.h"
#include "testsupport/GlesTestSupport.h"
#include "testsupport/PlayerSetup.h"

namespace terrainpixel {
namespace {

void RegisterTerrainPixelClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTerrainClasses();
}

class TerrainPixelTest : public gles30test::DeviceES3Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterTerrainPixelClasses);
        DeviceES3Test::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        mapper = Keep(CreateObject<ScriptMapper>());
        SetGlobalManagerAt(kScriptMapper, mapper);
        for (const char* text : {kTerrainTestFirstPassShader, kTerrainTestAddPassShader, kTerrainTestBaseMapShader}) {
            testsupport::GlesCapturedOutput log;
            Morva::Shader* shader = Keep(CreateObject<Morva::Shader>());
            ASSERT_TRUE(shader->SetScriptText(text)) << log.All();
            ASSERT_TRUE(shader->IsSupported()) << log.All();
            mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        }
        mapper->GetShaders().RebuildNameToObject();
    }
    void TearDown() override {
        // The renderer gives its vertex buffers back to the device before the device goes.
        renderer.reset();
        SetGlobalManagerAt(kScriptMapper, nullptr);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) {
                if (auto* go = dynamic_object_cast<Morva::GameObject>(object))
                    DestroyObjectImmediate(go);
                else
                    DestroySingleObject(object);
            }
        objects.clear();
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        DeviceES3Test::TearDown();
    }

    template <class T>
    T* Keep(T* object) {
        objects.push_back(object->GetInstanceID());
        return object;
    }
    Morva::Texture2D* SolidTexture(const ColorRGBAf& colour) {
        Morva::Texture2D* texture = Keep(CreateObject<Morva::Texture2D>());
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(0, x, y, colour);
        texture->Apply(false, false);
        return texture;
    }
    // A flat 33 x 33 terrain (two levels of patches) 32 units on a side, centred under the camera, with
    // two layers: layer 0 magenta and layer 1 cyan, weighted 0.2 and 0.8 everywhere by one alphamap.
    TerrainData* MakeTerrain() {
        TerrainData* data = Keep(CreateObject<TerrainData>());
        data->GetHeightmap().SetResolutionAndHeights(1, Vector3f(1, 10, 1), std::vector<int16_t>(33 * 33, 0));
        std::vector<int> recomputed;
        data->GetHeightmap().RecomputeInvalidPatches(recomputed);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.GetSplatPrototypes().resize(2);
        splats.GetSplatPrototypes()[0].texture = SolidTexture(ColorRGBAf(1, 0, 1, 1));
        splats.GetSplatPrototypes()[1].texture = SolidTexture(ColorRGBAf(0, 1, 1, 1));
        for (SplatPrototype& splat : splats.GetSplatPrototypes()) splat.tileSize = Vector2f(32, 32);
        splats.SetAlphamapResolution(4);
        splats.SetBaseMapResolution(4);
        splats.GetAlphaTextures() = {PPtr<Morva::Texture2D>(SolidTexture(ColorRGBAf(0.2f, 0.8f, 0, 0)))};
        renderer = std::make_unique<TerrainRenderer>(data, Vector3f(-16, 0, -16), -1);
        return data;
    }
    // An orthographic camera 10 units above the origin looking straight down at 16 x 16 units.
    Morva::Camera& MakeCamera() {
        Morva::GameObject* go = Keep(CreateGameObject("Camera", "Transform", "Camera", nullptr));
        go->GetTransform()->SetPositionAndRotation(Vector3f(0, 10, 0),
                                                   AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        camera.SetClearFlags(Morva::Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(8);
        return camera;
    }
    // The patch renderer's levels and submission for the camera, then the camera's render.
    void Render(Morva::Camera& camera, float basemapDistance) {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        {
            testsupport::GlesCapturedOutput log;
            renderer->SelectLODs(camera, 0, 1, basemapDistance);
            renderer->Render(&camera, 0, false, nullptr);
            camera.StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << log.All();
        }
        device.EndFrame();
    }
    int CountDrawnNodes() {
        int drawn = 0;
        for (const QuadTreeNode& node : renderer->GetNodes()) drawn += node.state == kNodeDrawn;
        return drawn;
    }

    ScriptMapper* mapper = nullptr;
    std::unique_ptr<TerrainRenderer> renderer;
    std::vector<int32_t> objects;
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
