#pragma once
// The scene the terrain's Mesa pixel tests share: the ES 3 device with a 64 x 64 window, the render
// manager, a script mapper holding the tests' terrain shaders under their built-in names, objects kept
// for destruction in reverse order, solid textures, a flat terrain's data and an orthographic camera.

#include <initializer_list>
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
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/gles/tests/TerrainTestShaders.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Screen.h"
#include "testsupport/GlesTestSupport.h"
#include "testsupport/PlayerSetup.h"

namespace terrainscenetest {

inline void RegisterTerrainSceneClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTerrainClasses();
}

class TerrainSceneTest : public gles30test::DeviceES3Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterTerrainSceneClasses);
        DeviceES3Test::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        mapper = Keep(CreateObject<ScriptMapper>());
        SetGlobalManagerAt(kScriptMapper, mapper);
    }
    void TearDown() override {
        // The terrain's renderers give their vertex buffers back to the device before the device goes.
        if (terrain != nullptr) {
            terrain->OnDisable();
            TerrainInstance::Destroy(terrain);
            terrain = nullptr;
        }
        SetGlobalManagerAt(kScriptMapper, nullptr);
        testsupport::DestroyKeptObjects(objects);
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        DeviceES3Test::TearDown();
    }

    template <class T>
    T* Keep(T* object) {
        objects.push_back(object->GetInstanceID());
        return object;
    }
    // The splat and base-map shaders followed by the test's own, each compiled, supported and mapped by
    // name; fails fatally (call it through ASSERT_NO_FATAL_FAILURE).
    void LoadShaders(std::initializer_list<const char*> extra, std::vector<Morva::Shader*>* loaded = nullptr) {
        std::vector<const char*> texts = {kTerrainTestFirstPassShader, kTerrainTestAddPassShader,
                                          kTerrainTestBaseMapShader};
        texts.insert(texts.end(), extra.begin(), extra.end());
        for (const char* text : texts) {
            testsupport::GlesCapturedOutput log;
            Morva::Shader* shader = Keep(CreateObject<Morva::Shader>());
            ASSERT_TRUE(shader->SetScriptText(text)) << log.All();
            ASSERT_TRUE(shader->IsSupported()) << log.All();
            mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
            if (loaded != nullptr) loaded->push_back(shader);
        }
        mapper->GetShaders().RebuildNameToObject();
    }
    Morva::Texture2D* SolidTexture(const ColorRGBAf& colour) {
        Morva::Texture2D* texture = Keep(CreateObject<Morva::Texture2D>());
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(0, x, y, colour);
        texture->Apply(false, false);
        return texture;
    }
    // A flat 33 x 33 heightmap (two levels of patches) 32 units on a side with one solid layer per colour,
    // weighted by one solid alphamap.
    TerrainData* FlatTerrainData(std::initializer_list<ColorRGBAf> layers, const ColorRGBAf& weights) {
        TerrainData* data = Keep(CreateObject<TerrainData>());
        data->GetHeightmap().SetResolutionAndHeights(1, Vector3f(1, 10, 1), std::vector<int16_t>(33 * 33, 0));
        std::vector<int> recomputed;
        data->GetHeightmap().RecomputeInvalidPatches(recomputed);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.GetSplatPrototypes().resize(layers.size());
        SplatPrototype* splat = splats.GetSplatPrototypes().data();
        for (const ColorRGBAf& colour : layers) {
            splat->texture = SolidTexture(colour);
            splat->tileSize = Vector2f(32, 32);
            ++splat;
        }
        splats.SetAlphamapResolution(4);
        splats.SetBaseMapResolution(4);
        splats.GetAlphaTextures() = {PPtr<Morva::Texture2D>(SolidTexture(weights))};
        return data;
    }
    // The terrain component's instance over the data, centred on the origin; not yet enabled.
    TerrainInstance* PlaceTerrain(TerrainData* data) {
        Morva::GameObject* go = Keep(Morva::CreateGameObjectWithTransform("Terrain"));
        go->GetTransform()->SetPosition(Vector3f(-16, 0, -16));
        terrain = TerrainInstance::Create(go);
        terrain->SetTerrainData(data);
        return terrain;
    }
    // An orthographic camera over a black background, pitched down about its x axis.
    Morva::Camera& MakeOrthographicCamera(const Vector3f& position, float pitch, float size) {
        Morva::GameObject* go = Keep(CreateGameObject("Camera", "Transform", "Camera", nullptr));
        go->GetTransform()->SetPositionAndRotation(position, AxisAngleToQuaternion(Vector3f(1, 0, 0), pitch));
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        camera.SetClearFlags(Morva::Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(size);
        return camera;
    }

    ScriptMapper* mapper = nullptr;
    TerrainInstance* terrain = nullptr;
    std::vector<int32_t> objects;
};

}  // namespace terrainscenetest
