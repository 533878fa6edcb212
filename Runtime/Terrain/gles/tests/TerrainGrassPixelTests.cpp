// An enabled terrain with grass seen at 45 degrees through a camera on the ES 3 device: the camera's cull
// asks the terrain manager for the terrain's work, which chooses the patch levels, submits the patches
// and the grass patch meshes as intermediate renderers, and the render loop draws both.

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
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
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/gles/tests/TerrainTestShaders.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Screen.h"
#include "testsupport/GlesTestSupport.h"
#include "testsupport/PlayerSetup.h"

namespace terraingrasspixel {

void RegisterGrassPixelClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTerrainClasses();
}

// Grass in plain yellow, drawn after the terrain.
#define GRASSTEST_DETAIL_SHADER(NAME)                                                                             \
    TERRAINTEST_SHADER(NAME, "\"Queue\" = \"Geometry+200\"",                                                      \
                       "  _MainTex (\"Base\", 2D) = \"white\" {}\n  _Cutoff (\"Cutoff\", Float) = 0.5\n", "", "", \
                       "  gl_FragData[0] = vec4(1.0, 1.0, 0.0, 1.0);\n")

class TerrainGrassPixelTest : public gles30test::DeviceES3Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterGrassPixelClasses);
        DeviceES3Test::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        ASSERT_NE(GetITerrainManager(), nullptr);
        ScriptMapper* mapper = Keep(CreateObject<ScriptMapper>());
        SetGlobalManagerAt(kScriptMapper, mapper);
        for (const char* text : {kTerrainTestFirstPassShader, kTerrainTestAddPassShader, kTerrainTestBaseMapShader,
                                 GRASSTEST_DETAIL_SHADER("Hidden/TerrainEngine/Details/BillboardWavingDoublePass"),
                                 GRASSTEST_DETAIL_SHADER("Hidden/TerrainEngine/Details/Vertexlit"),
                                 GRASSTEST_DETAIL_SHADER("Hidden/TerrainEngine/Details/WavingDoublePass")}) {
            testsupport::GlesCapturedOutput log;
            Morva::Shader* shader = Keep(CreateObject<Morva::Shader>());
            ASSERT_TRUE(shader->SetScriptText(text)) << log.All();
            ASSERT_TRUE(shader->IsSupported()) << log.All();
            mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        }
        mapper->GetShaders().RebuildNameToObject();
    }
    void TearDown() override {
        // The terrain's renderers give their vertex buffers back to the device before the device goes.
        if (terrain != nullptr) {
            terrain->OnDisable();
            TerrainInstance::Destroy(terrain);
            terrain = nullptr;
        }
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
    // A flat 32 x 32 terrain centred on the origin, one cyan layer, with four grass quads in every cell of
    // one patch of 8 x 8 cells, on an enabled terrain component's instance.
    void MakeTerrain() {
        TerrainData* data = Keep(CreateObject<TerrainData>());
        data->GetHeightmap().SetResolutionAndHeights(1, Vector3f(1, 10, 1), std::vector<int16_t>(33 * 33, 0));
        std::vector<int> recomputed;
        data->GetHeightmap().RecomputeInvalidPatches(recomputed);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.GetSplatPrototypes().resize(1);
        splats.GetSplatPrototypes()[0].texture = SolidTexture(ColorRGBAf(0, 1, 1, 1));
        splats.GetSplatPrototypes()[0].tileSize = Vector2f(32, 32);
        splats.SetAlphamapResolution(4);
        splats.SetBaseMapResolution(4);
        splats.GetAlphaTextures() = {PPtr<Morva::Texture2D>(SolidTexture(ColorRGBAf(1, 0, 0, 0)))};
        DetailDatabase& details = data->GetDetailDatabase();
        details.GetDetailPrototypes().resize(1);
        details.GetDetailPrototypes()[0].prototypeTexture = SolidTexture(ColorRGBAf(1, 1, 1, 1));
        details.GetDetailPrototypes()[0].renderMode = kDetailGrass;
        details.SetPatchGrid(1, 8);
        details.GetPatches()[0].layerIndices = {0};
        details.GetPatches()[0].numberOfObjects.assign(64, 4);
        details.RefreshPrototypes();

        Morva::GameObject* go = Keep(Morva::CreateGameObjectWithTransform("Terrain"));
        go->GetTransform()->SetPosition(Vector3f(-16, 0, -16));
        terrain = TerrainInstance::Create(go);
        terrain->SetTerrainData(data);
        terrain->OnEnable();
    }
    // An orthographic camera above and behind the origin, looking down at 45 degrees.
    Morva::Camera& MakeCamera() {
        Morva::GameObject* go = Keep(CreateGameObject("Camera", "Transform", "Camera", nullptr));
        go->GetTransform()->SetPositionAndRotation(Vector3f(0, 20, -20),
                                                   AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 4.0f));
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        camera.SetClearFlags(Morva::Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(6);
        return camera;
    }
    // Counts of grass, ground and background pixels after one render of the camera alone.
    struct Counts {
        int grass = 0, ground = 0, other = 0;
    };
    Counts Render(Morva::Camera& camera) {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        {
            testsupport::GlesCapturedOutput log;
            camera.StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << log.All();
        }
        device.EndFrame();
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

    TerrainInstance* terrain = nullptr;
    std::vector<int32_t> objects;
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
