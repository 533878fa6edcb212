// Canvases drawn on Mesa through the ES 2 and ES 3 devices (one process each) with the engine's materials: the default
// UI material comes from the "UI/Default" shader found by name, batches go through the device's dynamic buffer, and a
// canvas group's alpha blends the quads over what is below. Camera canvases reach the screen through their camera: its
// on-demand render submits them as intermediate renderers and its render loop draws them.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#endif
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIModule.h"
#include "Runtime/UI/UIShaders.h"
#include "platform/ios/Screen.h"
#include "testsupport/GlesTestSupport.h"
#include "testsupport/PlayerSetup.h"

namespace canvaspixeltest {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using CanvasPixelBase = gles20test::DeviceES2Test;
#else
using CanvasPixelBase = gles30test::DeviceES3Test;
#endif

const float kBlack[4] = {0, 0, 0, 1};

void RegisterCanvasPixelClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterBehaviourClasses();
    RegisterUIClasses();
}

class CanvasOverlayPixelTest : public CanvasPixelBase {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterCanvasPixelClasses);
        CanvasPixelBase::SetUp();
        if (HasFatalFailure()) return;
        // The shader name tables live as long as the process, as in the player: the engine keeps property
        // names it interned once (the canvas's "_MainTex"), and a clean-up between tests would orphan them.
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 3);
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        {
            testsupport::GlesCapturedOutput log;
            shader = CreateObject<Morva::Shader>();
            shader->SetName("UI-Default.shader");
            ASSERT_TRUE(shader->SetScriptText(UI::GetDefaultUIShaderText())) << log.All();
            ASSERT_TRUE(shader->IsSupported()) << log.All();
        }
        mapper->GetShaders().Add(shader->GetInstanceID(), "UI/Default");
        mapper->GetShaders().RebuildNameToObject();
        UI::CreateCanvasManager();
        InstallCanvasEngineMaterialServices();
        // The default material of an earlier test went with that test's objects.
        UI::ResetDefaultCanvasMaterials();

        white = CreateObject<Morva::Texture2D>();
        ASSERT_TRUE(white->InitTexture(2, 2, kTexFormatRGBA32, 0));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) white->SetPixel(0, x, y, ColorRGBAf(1, 1, 1, 1));
        white->Apply(false, false);
    }
    void TearDown() override {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
        UI::SetCanvasMaterialServices(nullptr);
        if (white != nullptr) DestroySingleObject(white);
        if (mapper != nullptr) {
            SetGlobalManagerAt(kScriptMapper, nullptr);
            DestroySingleObject(mapper);
        }
        if (shader != nullptr) DestroySingleObject(shader);
        CanvasPixelBase::TearDown();
    }

    Morva::GameObject* MakeUI(const char* name, Morva::GameObject* parent = nullptr) {
        Morva::GameObject* gameObject = CreateGameObject(name, "RectTransform", nullptr);
        objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr) gameObject->GetTransform()->SetParent(parent->GetTransform(), false);
        return gameObject;
    }
    template <class T>
    T* Add(Morva::GameObject* gameObject) {
        std::string error;
        auto* component = static_cast<T*>(AddComponentByName(*gameObject, T::kClassName, &error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }
    // One quad over x0..x1, y0..y1 in the canvas's space, with the default UI material (as a graphic without
    // a material of its own has) and the white texture.
    UI::CanvasRenderer* MakeQuad(Morva::GameObject* canvas, const char* name, float x0, float y0, float x1, float y1,
                                 UI::UIColor32 color) {
        Morva::GameObject* gameObject = MakeUI(name, canvas);
        auto* renderer = Add<UI::CanvasRenderer>(gameObject);
        const float xs[4] = {x0, x0, x1, x1};
        const float ys[4] = {y0, y1, y1, y0};
        UI::UIVertex quad[4] = {};
        for (int c = 0; c < 4; ++c) {
            quad[c].position[0] = xs[c];
            quad[c].position[1] = ys[c];
            quad[c].uv0[0] = xs[c] == x0 ? 0.0f : 1.0f;
            quad[c].uv0[1] = ys[c] == y0 ? 0.0f : 1.0f;
            quad[c].color = color;
            quad[c].normal[2] = -1.0f;
        }
        renderer->SetVertices(quad, 4);
        renderer->SetMaterial(UI::GetDefaultCanvasMaterial(), white->GetInstanceID());
        return renderer;
    }
    // The pixel at screen (x, y), bottom row 0.
    std::vector<int> At(int x, int y) {
        std::vector<uint8_t> rgba = Pixel(x, y);
        return {rgba[0], rgba[1], rgba[2]};
    }
    static bool Near(const std::vector<int>& got, int r, int g, int b) {
        // Unsigned-normalised blending may round either way by one step.
        return std::abs(got[0] - r) <= 1 && std::abs(got[1] - g) <= 1 && std::abs(got[2] - b) <= 1;
    }

    ScriptMapper* mapper = nullptr;
    Morva::Shader* shader = nullptr;
    Morva::Texture2D* white = nullptr;
    std::vector<int32_t> objects;
};

TEST_F(CanvasOverlayPixelTest, TwoOverlappingQuadsBlendUnderTheGroupAlpha) {
    Morva::GameObject* canvasObject = MakeUI("Canvas");
    UI::Canvas* canvas = Add<UI::Canvas>(canvasObject);
    canvas->SetRenderMode(UI::kScreenSpaceOverlay);
    auto* group = Add<UI::CanvasGroup>(canvasObject);
    group->SetAlpha(0.5f);
    canvas->UpdateCanvasRectTransform(true);
    // The root canvas covers the screen with its pivot in the middle: canvas space (0, 0) is pixel (32, 32).
    MakeQuad(canvasObject, "Red", -24, -24, 8, 8, {255, 0, 0, 255});
    MakeQuad(canvasObject, "Blue", -8, -8, 24, 24, {0, 0, 255, 255});

    ASSERT_NE(UI::GetDefaultCanvasMaterial(), 0) << "the default material comes from \"UI/Default\" by name";
    {
        testsupport::GlesCapturedOutput log;
        GetGfxDevice().Clear(7, kBlack, 1.0f, 0);
        UI::DrawOverlayCanvases();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << log.All();
    }
    // Half alpha: red alone is half red, blue over it keeps half of that; outside stays black.
    // Red covers pixels 8..39, blue 24..55, both 24..39.
    EXPECT_TRUE(Near(At(12, 12), 128, 0, 0)) << At(12, 12)[0];
    EXPECT_TRUE(Near(At(48, 48), 0, 0, 128)) << At(48, 48)[2];
    EXPECT_TRUE(Near(At(32, 32), 64, 0, 128)) << At(32, 32)[0] << "," << At(32, 32)[2];
    EXPECT_TRUE(Near(At(39, 39), 64, 0, 128));
    EXPECT_TRUE(Near(At(40, 40), 0, 0, 128)) << "the red quad ends at pixel 39";
    EXPECT_TRUE(Near(At(4, 60), 0, 0, 0));
    EXPECT_TRUE(Near(At(60, 4), 0, 0, 0));

    // Opaque again: the blue quad covers the overlap completely.
    group->SetAlpha(1.0f);
    GetGfxDevice().Clear(7, kBlack, 1.0f, 0);
    UI::DrawOverlayCanvases();
    EXPECT_TRUE(Near(At(12, 12), 255, 0, 0));
    EXPECT_TRUE(Near(At(32, 32), 0, 0, 255));
}

// The test's stand-in for the cameras' render loop, as far as canvases need it: the camera's clear, then
// its own intermediate renderers in sorting order, each with its world matrix and the material's "Always"
// passes. What is checked is the canvas side: the camera's render submits the batches and they draw.
void CanvasCameraTestRenderLoop(RenderLoop&, CullResults&, int) {
    Morva::Camera* camera = GetRenderManager().GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    camera->Clear(false);
    IntermediateRenderers& list = GetCameraIntermediateRenderers(*camera);
    std::vector<IntermediateRenderer*> renderers;
    for (size_t i = 0; i < list.GetRendererCount(); ++i)
        renderers.push_back(static_cast<IntermediateRenderer*>(list.GetSceneNodes()[i].renderer));
    std::stable_sort(renderers.begin(), renderers.end(), [](IntermediateRenderer* a, IntermediateRenderer* b) {
        return a->GetSortingOrder16() < b->GetSortingOrder16();
    });
    const UI::CanvasMaterialServices* materials = UI::GetCanvasMaterialServices();
    GfxDevice& device = GetGfxDevice();
    for (IntermediateRenderer* renderer : renderers) {
        const int32_t material = renderer->GetMaterial(0).GetInstanceID();
        device.SetWorldMatrix(renderer->GetTransformInfo().worldMatrix.GetPtr());
        for (int pass = 0; pass < materials->passCount(material); ++pass) {
            if (!materials->passIsAlways(material, pass)) continue;
            const void* channels = materials->setPass(material, pass);
            ASSERT_NE(channels, nullptr);
            if (MaterialPropertyBlock* block = renderer->GetCustomProperties()) device.SetMaterialProperties(*block);
            renderer->Render(renderer->GetSubsetIndex(0), *static_cast<const ChannelAssigns*>(channels));
        }
    }
}

class CanvasCameraPixelTest : public CanvasOverlayPixelTest {
  protected:
    void SetUp() override {
        CanvasOverlayPixelTest::SetUp();
        if (HasFatalFailure()) return;
        previousSceneHooks = GetCameraSceneHooks();
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        InstallCanvasEngineCameraServices();
        SetCameraRenderLoopFunction(&CanvasCameraTestRenderLoop);
        // A camera viewport narrower than the target clears with the built-in clear shader.
        testsupport::GlesCapturedOutput log;
        clearShader = CreateObject<Morva::Shader>();
        clearShader->SetName("Internal-Clear.shader");
        ASSERT_TRUE(clearShader->SetScriptText(testsupport::BuiltinShaderSource("Internal-Clear.shader"))) << log.All();
        SetClearShaderOverride(clearShader);
    }
    void TearDown() override {
        if (camera != nullptr) ClearCameraIntermediateRenderers(*camera);
        SetCameraRenderLoopFunction(nullptr);
        SetClearShaderOverride(nullptr);
        if (clearShader != nullptr) DestroySingleObject(clearShader);
        SetCameraSceneHooks(previousSceneHooks);
        UI::SetCanvasCameraServices(nullptr);
        CanvasOverlayPixelTest::TearDown();
    }
    const CameraSceneHooks* previousSceneHooks = nullptr;
    Morva::Shader* clearShader = nullptr;
    Morva::Camera* camera = nullptr;
};

TEST_F(CanvasCameraPixelTest, CameraCanvasIsDrawnByItsCameraAtThePlaneDistance) {
    // A perspective camera at the origin over the middle half of the 64 x 64 target (pixels x 16..47).
    Morva::GameObject* cameraObject = CreateGameObject("UICamera", "Transform", "Camera", nullptr);
    objects.push_back(cameraObject->GetInstanceID());
    camera = cameraObject->QueryComponent<Morva::Camera>();
    camera->Reset();
    camera->SetClearFlags(Morva::Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0, 0.5f, 1));
    camera->SetFieldOfView(60);

    Morva::GameObject* canvasObject = MakeUI("Canvas");
    UI::Canvas* canvas = Add<UI::Canvas>(canvasObject);
    canvas->SetRenderMode(UI::kScreenSpaceCamera);
    canvas->SetCameraInstanceID(camera->GetInstanceID());
    canvas->SetPlaneDistance(10);
    canvas->UpdateCanvasRectTransform(true);
    ASSERT_EQ(canvas->GetRenderMode(), UI::kScreenSpaceCamera);
    // The canvas spans the camera's 32 x 64 pixels, centred: canvas space (0, 0) is pixel (32, 32).
    MakeQuad(canvasObject, "Red", -12, -24, 4, 8, {255, 0, 0, 255});
    MakeQuad(canvasObject, "Blue", -4, -8, 12, 24, {0, 0, 255, 255});

    // A camera that is switched off draws nothing of its canvases in the frame's pass; switched on, it gets
    // them as its own renderers at the plane distance in front of it.
    camera->SetEnabled(false);
    UI::SubmitCameraCanvases();
    EXPECT_EQ(GetCameraIntermediateRenderers(*camera).GetRendererCount(), 0u);
    camera->SetEnabled(true);
    UI::SubmitCameraCanvases();
    IntermediateRenderers& list = GetCameraIntermediateRenderers(*camera);
    ASSERT_GE(list.GetRendererCount(), 1u);
    const size_t sceneCount = GetSceneIntermediateRenderers().GetRendererCount();
    for (size_t i = 0; i < list.GetRendererCount(); ++i) {
        auto* renderer = static_cast<IntermediateRenderer*>(list.GetSceneNodes()[i].renderer);
        const Vector3f position = renderer->GetTransformInfo().worldMatrix.GetPosition();
        EXPECT_NEAR(position.z, 10.0f, 1e-4f) << "the canvas sits at the plane distance";
        EXPECT_NEAR(position.x, 0.0f, 1e-4f);
        EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), UI::GetDefaultCanvasMaterial());
        EXPECT_EQ(renderer->GetSortingOrder16(), int(i + 1)) << "batches keep the canvas's order";
    }
    ClearCameraIntermediateRenderers(*camera);

    // Green everywhere, then the camera's on-demand render: it brings its canvases up to date, clears its
    // own viewport black and draws them. The frame begins first, as in the player (the ES 3 device clears
    // its targets when a frame begins).
    const float green[4] = {0, 1, 0, 1};
    GetGfxDevice().BeginFrame();
    GetGfxDevice().SetViewport(0, 0, 64, 64);
    GetGfxDevice().Clear(7, green, 1.0f, 0);
    {
        testsupport::GlesCapturedOutput log;
        camera->StandaloneRender(kRenderFlagSetTargetAndViewport | kRenderFlagKeepIntermediateRenderers, nullptr, "");
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << log.All();
    }
    GetGfxDevice().EndFrame();
    EXPECT_GE(GetCameraIntermediateRenderers(*camera).GetRendererCount(), 1u) << "submitted by the camera's render";
    EXPECT_EQ(GetSceneIntermediateRenderers().GetRendererCount(), sceneCount) << "nothing for every camera";
    // Red covers pixels x 20..35, y 8..39; blue x 28..43, y 24..55 and is drawn over red.
    EXPECT_TRUE(Near(At(22, 10), 255, 0, 0)) << At(22, 10)[0] << "," << At(22, 10)[1] << "," << At(22, 10)[2];
    EXPECT_TRUE(Near(At(35, 10), 255, 0, 0));
    EXPECT_TRUE(Near(At(36, 10), 0, 0, 0)) << "the red quad ends at pixel 35";
    EXPECT_TRUE(Near(At(40, 50), 0, 0, 255));
    EXPECT_TRUE(Near(At(32, 32), 0, 0, 255)) << "blue is drawn after red";
    EXPECT_TRUE(Near(At(17, 60), 0, 0, 0)) << "the camera clears its viewport";
    EXPECT_TRUE(Near(At(8, 32), 0, 255, 0)) << "outside the camera's viewport nothing changes";
    EXPECT_TRUE(Near(At(56, 32), 0, 255, 0));
}

}  // namespace
}  // namespace canvaspixeltest
