// Overlay canvases drawn on Mesa through the ES 2 device with the engine's materials: the default UI
// material comes from the "UI/Default" shader found by name, batches go through the device's dynamic
// buffer, and a canvas group's alpha blends the quads over what is below.

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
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
#include "testsupport/PlayerSetup.h"

namespace canvases2test {
namespace {

const float kBlack[4] = {0, 0, 0, 1};

void RegisterCanvasPixelClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterBehaviourClasses();
    RegisterUIClasses();
}

class CanvasOverlayES2Test : public gles20test::DeviceES2Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterCanvasPixelClasses);
        DeviceES2Test::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 3);
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        {
            testsupport::GlesCapturedOutput log;
            shader = CreateObject<Shader>();
            shader->SetName("UI-Default.shader");
            ASSERT_TRUE(shader->SetScriptText(UI::GetDefaultUIShaderText())) << log.All();
            ASSERT_TRUE(shader->IsSupported()) << log.All();
        }
        mapper->GetShaders().Add(shader->GetInstanceID(), "UI/Default");
        mapper->GetShaders().RebuildNameToObject();
        UI::CreateCanvasManager();
        InstallCanvasEngineMaterialServices();

        white = CreateObject<Texture2D>();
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
        Tintora::StaticCleanup();
        DeviceES2Test::TearDown();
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
    Shader* shader = nullptr;
    Texture2D* white = nullptr;
    std::vector<int32_t> objects;
};

TEST_F(CanvasOverlayES2Test, TwoOverlappingQuadsBlendUnderTheGroupAlpha) {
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
        es2->Clear(7, kBlack, 1.0f, 0);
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
    es2->Clear(7, kBlack, 1.0f, 0);
    UI::DrawOverlayCanvases();
    EXPECT_TRUE(Near(At(12, 12), 255, 0, 0));
    EXPECT_TRUE(Near(At(32, 32), 0, 0, 255));
}

}  // namespace
}  // namespace canvases2test
