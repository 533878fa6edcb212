// The detail renderer: the window of patches about the camera, patch collection, density, the wind
// and camera values handed to the detail shaders, and the intermediate renderers it submits.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Time/TimeManager.h"

using terraintest::TerrainWorld;

// Builds the world the tests share: a frozen clock, a time manager in the global slot, an
// orthographic camera and a flat terrain whose 64 patches each hold grass. A test constructs its
// own DetailRenderer on m_Data, places the camera, calls Render, then reads the renderer's patch
// cache and the intermediate renderers queued on the camera. That queue belongs to the camera, not
// to the DetailRenderer, so tests that count submissions clear it between frames.
class DetailRendererWorld : public TerrainWorld {
  protected:
    void SetUp() override {
        TerrainWorld::SetUp();
        // With the clock held at zero, time moves only when a test calls SetTime, so the wind
        // values do not depend on how fast the test runs.
        SetTimeManagerClock([](void*) { return 0.0; }, nullptr);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Time->Reset();
        m_Time->AwakeAfterLoad(0);
        m_Time->SetMaximumTimestep(10.0f);
        // The manager has to be in its global slot before a test renders, because the wind time is
        // advanced from its delta time.
        SetGlobalManagerAt(kTimeManager, m_Time);
        Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        // The instance ID is kept beside the raw camera pointer so that TearDown can find out
        // whether the object still exists before it touches m_Camera.
        m_CameraObject = go->GetInstanceID();
        m_Camera = go->QueryComponent<Morva::Camera>();
        m_Camera->Reset();
        m_Camera->SetOrthographic(true);
        // The size is half the view's height, so the view spans 80 units along z when looking
        // down. The 16-unit terrain fits well inside that, which leaves the detail distance to
        // decide what is visible.
        m_Camera->SetOrthographicSize(40);
        // 16 x 16 units in 8 x 8 patches of 8 x 8 cells, one grass quad per cell.
        m_Data = MakeTerrain(0, Vector3f(1, 10, 1), [](int, int) { return int16_t(0); });
        DetailDatabase& details = m_Data->GetDetailDatabase();
        details.GetDetailPrototypes().resize(1);
        details.GetDetailPrototypes()[0].prototypeTexture = MakeSolidTexture(4, ColorRGBA32(0, 255, 0, 255));
        details.SetPatchGrid(8, 8);
        for (DetailPatch& patch : details.GetPatches()) {
            // Index 0 refers to the single prototype above, and the 64 counts are one object for
            // each of the patch's 8 x 8 cells. A patch is 16 / 8 = 2 units wide.
            patch.layerIndices = {0};
            patch.numberOfObjects.assign(64, 1);
        }
        details.RefreshPrototypes();
    }
    void TearDown() override {
        if (auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(m_CameraObject))) {
            // The queued renderers are dropped while the camera is still alive, since the list is
            // reached through it.
            ClearCameraIntermediateRenderers(*m_Camera);
            DestroyObjectImmediate(go);
        }
        // The slot is emptied before the manager is destroyed, so that the global never points at
        // a freed object.
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        SetTimeManagerClock(nullptr, nullptr);
        TerrainWorld::TearDown();
    }
    // The camera looks straight down from just above the grass at (x, z).
    void PlaceCamera(float x, float z) {
        // A quarter turn about x swings the view direction from +z to straight down and leaves +z
        // as the top of the view.
        m_Camera->GetGameObjectPtr()->GetTransform()->SetPositionAndRotation(
            Vector3f(x, 2.5f, z), AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
    }
    size_t Submitted() { return GetCameraIntermediateRenderers(*m_Camera).GetRendererCount(); }
    // Returns the keys in the cache's own iteration order. The tests compare them with an
    // ascending list, so they also rely on the cache being ordered by key.
    static std::vector<int> Keys(const DetailRenderer::PatchCache& cache) {
        std::vector<int> keys;
        for (const auto& [key, entry] : cache) keys.push_back(key);
        return keys;
    }

    TimeManager* m_Time = nullptr;
    int32_t m_CameraObject = 0;
    Morva::Camera* m_Camera = nullptr;
    TerrainData* m_Data = nullptr;
};

TEST_F(DetailRendererWorld, CollectedPatchesFollowTheWindowAboutTheCamera) {
    // One renderer serves all the cases, so each case also shows that the patches cached for the
    // previous camera position are gone.
    DetailRenderer renderer(m_Data, 2, Vector3f(0, 0, 0));
    struct Case {
        Vector3f camera;
        float distance;
        // Both ends are inclusive and clamped to 0..7. For the camera at 13, the centre is
        // floor(6.5 + 0.5) = 7 and the radius 2, so 5..9 becomes 5..7.
        int window[4];  // min x, min z, max x, max z
        bool anyVisible;
    } cases[] = {
        // cx = floor(8 * 3 / 16 + 0.5) = 2, r = ceil(8 * 2 / 16) + 1 = 2
        {{3, 0, 3}, 2, {0, 0, 4, 4}, true},
        {{13, 0, 13}, 2, {5, 5, 7, 7}, true},
        // Ten patches to the left: the window is clamped to the border, whose patches are too far.
        {{-20, 0, 8}, 2, {0, 2, 0, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera.x << ", " << c.camera.z);
        PlaceCamera(c.camera.x, c.camera.z);
        // After the camera come the layer, whether to collect patches outside the window, the
        // detail distance and the density.
        renderer.Render(*m_Camera, 0, true, c.distance, 1.0f);
        EXPECT_EQ(std::vector<int>(renderer.GetLastWindow(), renderer.GetLastWindow() + 4),
                  std::vector<int>(c.window, c.window + 4));
        // Only the window's patches stay cached: those behind a moved camera are freed in the same frame.
        std::vector<int> expected;
        // A patch's key is x + z * 8, and z runs in the outer loop so the keys come out ascending.
        // The window 5..7 on both axes gives 45, 46, 47, 53, 54, 55, 61, 62, 63.
        for (int z = c.window[1]; z <= c.window[3]; ++z)
            for (int x = c.window[0]; x <= c.window[2]; ++x) expected.push_back(x + z * 8);
        EXPECT_EQ(Keys(renderer.GetPatchCache(kDetailGrass)), expected);
        // A second frame at the same place: every visible grass patch is one intermediate renderer.
        ClearCameraIntermediateRenderers(*m_Camera);
        renderer.Render(*m_Camera, 0, true, c.distance, 1.0f);
        EXPECT_EQ(Keys(renderer.GetPatchCache(kDetailGrass)), expected);
        // The other modes have nothing here.
        size_t visible = 0;
        for (const auto& [key, entry] : renderer.GetPatchCache(kDetailGrass)) visible += entry.visible;
        // Patches with nothing to draw in a mode still get a cache entry, marked empty, so the
        // entries are checked rather than the cache's size.
        for (const auto& [key, entry] : renderer.GetPatchCache(kDetailMeshLit)) EXPECT_TRUE(entry.empty);
        // Being cached is not being visible: in the last case five patches are in the window, but
        // the nearest edge of the terrain is 20 units from the camera and the distance is 2.
        EXPECT_EQ(visible > 0, c.anyVisible);
        EXPECT_EQ(Submitted(), visible);
        ClearCameraIntermediateRenderers(*m_Camera);
    }
}

TEST_F(DetailRendererWorld, WithoutCollectionEveryPatchKeepsItsMeshOnceBuilt) {
    DetailRenderer renderer(m_Data, -1, Vector3f(0, 0, 0));
    PlaceCamera(3, 3);
    renderer.Render(*m_Camera, 0, false, 2, 1.0f);
    // All 64 patches are cached after one frame, although the window about (3, 3) is only 0..4 on
    // each axis.
    ASSERT_EQ(renderer.GetPatchCache(kDetailGrass).size(), 64u);
    // Key 63 is the patch at x 7, z 7. Its mesh pointer is kept to be compared after the camera
    // has moved.
    const Morva::Mesh* far = renderer.GetPatchCache(kDetailGrass).at(63).mesh;
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(renderer.GetPatchCache(kDetailGrass).at(63).visible) << "outside the window";
    PlaceCamera(13, 13);
    ClearCameraIntermediateRenderers(*m_Camera);
    renderer.Render(*m_Camera, 0, false, 2, 1.0f);
    EXPECT_EQ(renderer.GetPatchCache(kDetailGrass).size(), 64u);
    EXPECT_EQ(renderer.GetPatchCache(kDetailGrass).at(63).mesh, far) << "reused, not rebuilt";
    // About (13, 13) the window is 5..7 on both axes, which takes in patch 63 and leaves out patch
    // 0.
    EXPECT_TRUE(renderer.GetPatchCache(kDetailGrass).at(63).visible);
    EXPECT_FALSE(renderer.GetPatchCache(kDetailGrass).at(0).visible);
    // A reload drops them all; dirty patches alone go with the dirty reload.
    m_Data->GetDetailDatabase().GetPatches()[9].dirty = true;
    // Nothing is rendered between the reloads and the checks, so the sizes show what was dropped
    // before anything could be rebuilt: 64 - 1 = 63, then none.
    renderer.ReloadDirtyDetails();
    EXPECT_EQ(renderer.GetPatchCache(kDetailGrass).size(), 63u);
    renderer.ReloadAllDetails();
    EXPECT_TRUE(renderer.GetPatchCache(kDetailGrass).empty());
}

// Each density gets its own renderer and so its own cache, which keeps the three meshes of patch 0
// independent. Patch 0 lies in the window about (3, 3), so it survives collection and can be
// looked up.
TEST_F(DetailRendererWorld, DensityAboveOneBuildsAsOne) {
    DetailRenderer full(m_Data, -1, Vector3f(0, 0, 0));
    DetailRenderer over(m_Data, -1, Vector3f(0, 0, 0));
    DetailRenderer half(m_Data, -1, Vector3f(0, 0, 0));
    PlaceCamera(3, 3);
    full.Render(*m_Camera, 0, true, 2, 1.0f);
    over.Render(*m_Camera, 0, true, 2, 2.0f);
    half.Render(*m_Camera, 0, true, 2, 0.5f);
    const uint32_t vertices = full.GetPatchCache(kDetailGrass).at(0).mesh->GetVertexCount();
    EXPECT_EQ(over.GetPatchCache(kDetailGrass).at(0).mesh->GetVertexCount(), vertices);
    EXPECT_LT(half.GetPatchCache(kDetailGrass).at(0).mesh->GetVertexCount(), vertices);
}

TEST_F(DetailRendererWorld, ShaderValuesCarryWindAndDistanceAndMeshDetailsDoNotWave) {
    DetailDatabase& details = m_Data->GetDetailDatabase();
    // The three wind settings differ from each other, so a value landing in the wrong component of
    // the shader vector would fail the checks below.
    details.m_WavingGrassStrength = 2;
    details.m_WavingGrassSpeed = 0.5f;
    details.m_WavingGrassAmount = 0.25f;
    ScriptMapper* mapper = InstallScriptMapper();
    for (const char* name :
         {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
          "Hidden/TerrainEngine/Details/WavingDoublePass"}) {
        Morva::Shader* shader = Track(CreateObject<Morva::Shader>());
        ASSERT_TRUE(shader->SetScriptText(std::string("Shader \"") + name +
                                          "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Cutoff "
                                          "(\"Cutoff\", Float) = 0.5 } SubShader { Pass { Color (1,1,1,1) } } }\n"));
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    }
    // The name table is rebuilt after the shaders are added and before the renderer is
    // constructed, so that its lookup by name finds them. The log count after construction
    // confirms it.
    mapper->GetShaders().RebuildNameToObject();
    DetailRenderer renderer(m_Data, 7, Vector3f(0, 0, 0));
    EXPECT_EQ(CountLogs("Unable to find shaders"), 0);
    m_Time->SetTime(0.5);
    // With a zero delta the expected wind would be zero too, and the comparison would pass without
    // showing that time is used.
    ASSERT_GT(m_Time->GetDeltaTime(), 0);
    // The delta times the strength of 2 times 0.05; a delta of 0.5 would give 0.05. Only one frame
    // is rendered, so the renderer's total equals this single step.
    const float wind = m_Time->GetDeltaTime() * 2 * 0.05f;
    PlaceCamera(3, 3);
    renderer.Render(*m_Camera, 5, true, 4, 1.0f);
    EXPECT_FLOAT_EQ(renderer.GetWindTime(), wind);
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode) {
        SCOPED_TRACE(mode);
        const MaterialPropertyBlock& block = renderer.GetPropertyBlock(mode);
        const float* wave = block.FindVector(FastPropertyName("_WaveAndDistance").index);
        // The lookup yields a pointer that is null when the block lacks the property, so it is
        // asserted before the components are read.
        ASSERT_NE(wave, nullptr);
        EXPECT_FLOAT_EQ(wave[0], wind);
        EXPECT_FLOAT_EQ(wave[1], 0.5f * 0.4f);
        // Lit mesh details get no wave amount, while the other modes get 0.25 * 6 = 1.5.
        EXPECT_FLOAT_EQ(wave[2], mode == kDetailMeshLit ? 0.0f : 0.25f * 6);
        // The last component is the squared detail distance, 4 * 4 = 16. The camera position below
        // carries its reciprocal, 1 / 16.
        EXPECT_FLOAT_EQ(wave[3], 16);
        const float* position = block.FindVector(FastPropertyName("_CameraPosition").index);
        ASSERT_NE(position, nullptr);
        EXPECT_FLOAT_EQ(position[0], 3);
        EXPECT_FLOAT_EQ(position[1], 2.5f);
        EXPECT_FLOAT_EQ(position[3], 1.0f / 16);
        EXPECT_FLOAT_EQ(*block.FindFloat(FastPropertyName("_maxDistanceSqr").index), 16);
        // Looking straight down: world up is the camera's local -z, so the up axis falls back to zero.
        const float* right = block.FindVector(FastPropertyName("_CameraRight").index);
        ASSERT_NE(right, nullptr);
        EXPECT_FLOAT_EQ(right[3], 0);
        // The shaders above declare a default of 0.5, so 0.375 shows that the renderer sets the
        // cutoff on its materials itself.
        EXPECT_FLOAT_EQ(renderer.GetMaterial(mode)->GetFloat(FastPropertyName("_Cutoff").index), 0.375f);
    }
    // The billboard mode is drawn with a supported shader (its patches are empty here); submitted grass
    // carries the grass material, the layer, the lightmap index and the block.
    EXPECT_EQ(renderer.GetPatchCache(kDetailBillboard).size(), renderer.GetPatchCache(kDetailGrass).size());
    EXPECT_EQ(renderer.GetMaterial(kDetailGrass)->GetTexture(FastPropertyName("_MainTex").index),
              m_Data->GetDetailDatabase().GetAtlasTexture());
    const IntermediateRenderers& list = GetCameraIntermediateRenderers(*m_Camera);
    ASSERT_GT(list.GetRendererCount(), 0u);
    // Only grass has anything to draw in this world, so the first node can be taken as a grass
    // patch.
    const SceneNode& node = list.GetSceneNodes()[0];
    EXPECT_EQ(node.layer, 5);
    EXPECT_EQ(node.renderer->GetMaterial(0).GetInstanceID(), renderer.GetMaterial(kDetailGrass)->GetInstanceID());
    EXPECT_EQ(node.renderer->GetLightmapIndexInt(), 7);
    // The addresses are compared: the submitted renderer refers to the DetailRenderer's own block
    // rather than a copy, so that block has to outlive any drawing of the list.
    EXPECT_EQ(node.renderer->GetCustomProperties(), &renderer.GetPropertyBlock(kDetailGrass));
    EXPECT_FALSE(node.renderer->GetCastShadows());
    EXPECT_TRUE(node.renderer->GetReceiveShadows());
}

TEST_F(DetailRendererWorld, NoPatchesDrawNothingButTimeStillAdvances) {
    // Zero patches along one axis leaves the grid empty, whatever the other axis holds.
    m_Data->GetDetailDatabase().SetPatchGrid(0, 8);
    DetailRenderer renderer(m_Data, -1, Vector3f(0, 0, 0));
    m_Time->SetTime(0.25);
    PlaceCamera(3, 3);
    // A distance of 80 reaches across the whole terrain, so the empty submission list comes from
    // the missing patches and not from the range.
    renderer.Render(*m_Camera, 0, true, 80, 1.0f);
    renderer.Render(*m_Camera, 0, true, 80, 1.0f);
    EXPECT_EQ(renderer.GetRenderCount(), 2);
    EXPECT_GT(renderer.GetWindTime(), 0);
    EXPECT_EQ(Submitted(), 0u);
    // Without the detail shaders the materials fall back, with the error once per renderer.
    EXPECT_EQ(CountLogs("Unable to find shaders used for the terrain engine."), 1);
}
