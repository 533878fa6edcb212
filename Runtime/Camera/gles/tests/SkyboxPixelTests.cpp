// The sky box through the real GLES devices on Mesa: a six-pass material draws each cube face with its
// own pass (the face the camera looks at fills the middle of the view), a one-pass material draws the
// whole cube around the camera. Built for the ES 2 and the ES 3 process.

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/ios/Screen.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#endif
#include "testsupport/GlesTestSupport.h"

namespace skyboxpixels {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using SkyboxPixelBase = gles20test::DeviceES2Test;
#else
using SkyboxPixelBase = gles30test::DeviceES3Test;
#endif

// One pass per face, in the face order +Z, -Z, +X, -X, +Y, -Y, each a solid colour.
const char* const kSixPassSky =
    "Shader \"Test/SixFaceSky\" { SubShader {\n"
    "  Pass { ZWrite Off Cull Off Color (1, 0, 0, 1) }\n"
    "  Pass { ZWrite Off Cull Off Color (0, 1, 0, 1) }\n"
    "  Pass { ZWrite Off Cull Off Color (0, 0, 1, 1) }\n"
    "  Pass { ZWrite Off Cull Off Color (1, 1, 0, 1) }\n"
    "  Pass { ZWrite Off Cull Off Color (0, 1, 1, 1) }\n"
    "  Pass { ZWrite Off Cull Off Color (1, 0, 1, 1) }\n"
    "} }\n";
const char* const kOnePassSky =
    "Shader \"Test/OnePassSky\" { SubShader { Pass { ZWrite Off Cull Off Color (1, 1, 1, 1) } } }\n";

class SkyboxPixelTest : public SkyboxPixelBase {
  protected:
    void SetUp() override {
        SkyboxPixelBase::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        UpdateWindowRectFromScreen();
    }
    void TearDown() override {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) DestroyObjectImmediate(*it);
        objects.clear();
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        SkyboxPixelBase::TearDown();
    }
    Morva::Material* MakeMaterial(const char* text) {
        testsupport::GlesCapturedOutput log;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        objects.push_back(shader);
        EXPECT_TRUE(shader->SetScriptText(text)) << log.All();
        EXPECT_TRUE(shader->IsSupported()) << log.All();
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        objects.push_back(material);
        return material;
    }
    // Draws the sky box for a camera at the origin turned by `yawDegrees` about Y, over black, in one
    // frame of the device.
    void DrawSky(Morva::Material* material, float yawDegrees) {
        Morva::GameObject* go = CreateGameObject("SkyCamera", "Transform", "Camera", nullptr);
        objects.insert(objects.begin(), go);
        const float half = yawDegrees * 0.5f * 3.14159265f / 180.0f;
        go->GetTransform()->SetRotation(Quaternionf(0, std::sin(half), 0, std::cos(half)));
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        camera.SetupRender();
        device.SetViewMatrix(camera.GetWorldToCameraMatrix().GetPtr());
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kClearColorBit | kClearDepthBit, black, 1.0f, 0);
        Skybox::RenderSkybox(material, camera);
        device.EndFrame();
    }
    std::vector<uint8_t> Centre() {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(32, 32, 1, 1);
        return std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3);
    }
    std::vector<Morva::Object*> objects;
};

TEST_F(SkyboxPixelTest, SixPassSkyDrawsTheFaceInViewWithItsOwnPass) {
    Morva::Material* material = MakeMaterial(kSixPassSky);
    struct Case {
        float yaw;
        std::vector<uint8_t> colour;
    };
    // Looking down +Z sees pass 0, turned to +X pass 2, to -Z pass 1, to -X pass 3.
    const Case cases[] = {{0.0f, {255, 0, 0}}, {90.0f, {0, 0, 255}}, {180.0f, {0, 255, 0}}, {-90.0f, {255, 255, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        DrawSky(material, c.yaw);
        EXPECT_EQ(Centre(), c.colour);
    }
}

TEST_F(SkyboxPixelTest, OnePassSkyCoversTheWholeView) {
    Morva::Material* material = MakeMaterial(kOnePassSky);
    for (float yaw : {0.0f, 45.0f, 135.0f}) {
        DrawSky(material, yaw);
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int white = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            white += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
        EXPECT_EQ(white, 64 * 64) << yaw;
    }
    // Nothing is drawn without a material.
    DrawSky(nullptr, 0.0f);
    EXPECT_EQ(Centre(), (std::vector<uint8_t>{0, 0, 0}));
}

}  // namespace
}  // namespace skyboxpixels
