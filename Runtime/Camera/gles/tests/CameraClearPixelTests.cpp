// Clears through the real GLES devices on Mesa: a viewport smaller than the target is cleared with
// the built-in clear shader's quad and only its pixels change; a full viewport clears through the
// device (on ES 2, which reports no target size, through the quad too). Built for the ES 2 and the ES 3 process.

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/ios/Screen.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
#endif

namespace cameraclear {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using CameraClearBase = gles20test::DeviceES2Test;
#else
using CameraClearBase = gles30test::DeviceES3Test;
#endif

class CameraClearPixelTest : public CameraClearBase {
  protected:
    void SetUp() override {
        CameraClearBase::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        const std::string text = testsupport::BuiltinShaderSource("Internal-Clear.shader");
        ASSERT_FALSE(text.empty());
        testsupport::GlesCapturedOutput log;
        shader = CreateObject<Morva::Shader>();
        shader->SetName("Internal-Clear.shader");
        ASSERT_TRUE(shader->SetScriptText(text)) << log.All();
        ASSERT_TRUE(shader->IsSupported()) << log.All();
        SetClearShaderOverride(shader);
    }
    void TearDown() override {
        SetClearShaderOverride(nullptr);
        if (shader != nullptr) DestroySingleObject(shader);
        Tintora::StaticCleanup();
        CameraClearBase::TearDown();
    }
    GfxDevice& Device() { return GetGfxDevice(); }
    // Counts of the 64 x 64 display's pixels equal to the colour inside and outside a rectangle.
    void CountPixels(int x, int y, int w, int h, const uint8_t rgba[4], int& inside, int& outside) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        inside = outside = 0;
        for (int py = 0; py < 64; ++py)
            for (int px = 0; px < 64; ++px) {
                const uint8_t* p = &pixels[size_t(py * 64 + px) * 4];
                const bool match = p[0] == rgba[0] && p[1] == rgba[1] && p[2] == rgba[2];
                const bool in = px >= x && px < x + w && py >= y && py < y + h;
                if (match) (in ? inside : outside)++;
            }
    }
    Morva::Shader* shader = nullptr;
};

TEST_F(CameraClearPixelTest, PartialViewportClearTouchesOnlyTheViewport) {
    const float blue[4] = {0, 0, 1, 1};
    const float red[4] = {1, 0, 0, 1};
    Device().SetViewport(0, 0, 64, 64);
    ClearRenderTarget(kClearColorBit | kClearDepthBit, blue, 1.0f, 0);
    Device().SetViewport(16, 8, 24, 32);
    ClearRenderTarget(kClearColorBit | kClearDepthBit | kClearStencilBit, red, 1.0f, 0);
    const uint8_t redBytes[4] = {255, 0, 0, 255}, blueBytes[4] = {0, 0, 255, 255};
    int inside = 0, outside = 0;
    CountPixels(16, 8, 24, 32, redBytes, inside, outside);
    EXPECT_EQ(inside, 24 * 32) << "the whole viewport is cleared";
    EXPECT_EQ(outside, 0) << "nothing outside the viewport";
    CountPixels(16, 8, 24, 32, blueBytes, inside, outside);
    EXPECT_EQ(outside, 64 * 64 - 24 * 32);
}

TEST_F(CameraClearPixelTest, DepthOnlyQuadClearLeavesColour) {
    const float blue[4] = {0, 0, 1, 1};
    const float red[4] = {1, 0, 0, 1};
    Device().SetViewport(0, 0, 64, 64);
    ClearRenderTarget(kClearColorBit | kClearDepthBit, blue, 1.0f, 0);
    Device().SetViewport(0, 0, 32, 32);
    ClearRenderTarget(kClearDepthBit | kClearStencilBit, red, 1.0f, 0);
    const uint8_t blueBytes[4] = {0, 0, 255, 255};
    int inside = 0, outside = 0;
    CountPixels(0, 0, 32, 32, blueBytes, inside, outside);
    EXPECT_EQ(inside + outside, 64 * 64);
}

TEST_F(CameraClearPixelTest, FullViewportClearsTheWholeTarget) {
    const float green[4] = {0, 1, 0, 1};
    Device().SetViewport(0, 0, 64, 64);
    ClearRenderTarget(kClearColorBit, green, 1.0f, 0);
    const uint8_t greenBytes[4] = {0, 255, 0, 255};
    int inside = 0, outside = 0;
    CountPixels(0, 0, 64, 64, greenBytes, inside, outside);
    EXPECT_EQ(inside, 64 * 64);
}

#if MORVA_GLES_TEST_LEVEL != 2
// The ES 3 device knows the bound target's size: a clear over the whole of it is the driver's clear, so it clears even
// with a clear shader that cannot draw (one pass, not eight), which leaves a part of the target untouched. Both the
// back buffer and a target of its own size (32 x 16) are cleared so.
TEST_F(CameraClearPixelTest, AWholeTargetClearIsTheDevicesOwnAndAPartialOneTheQuad) {
    testsupport::GlesCapturedOutput log;
    Morva::Shader* onePass = CreateObject<Morva::Shader>();
    onePass->SetName("OnePass");
    ASSERT_TRUE(onePass->SetScriptText("Shader \"Test/OnePass\" { SubShader { Pass { Color (1, 0, 1, 1) } } }"))
        << log.All();
    SetClearShaderOverride(onePass);
    const float green[4] = {0, 1, 0, 1}, red[4] = {1, 0, 0, 1};
    const uint8_t greenBytes[4] = {0, 255, 0, 255};
    EXPECT_EQ(Device().GetCurrentTargetWidth(), 64);
    EXPECT_EQ(Device().GetCurrentTargetHeight(), 64);
    Device().SetViewport(0, 0, 64, 64);
    ClearRenderTarget(kClearColorBit | kClearDepthBit | kClearStencilBit, green, 1.0f, 0);
    Device().SetViewport(8, 8, 16, 16);
    ClearRenderTarget(kClearColorBit, red, 1.0f, 0);
    int inside = 0, outside = 0;
    CountPixels(0, 0, 64, 64, greenBytes, inside, outside);
    EXPECT_EQ(inside, 64 * 64) << "the whole target cleared by the device, the part left to the quad";

    RenderSurfaceHandle color = Device().CreateRenderColorSurface(0, 32, 16, 1, 2, 0, 0);
    RenderSurfaceHandle depth = Device().CreateRenderDepthSurface(0, 32, 16, 1, 2, 2, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    Device().SetRenderTargets(1, &color, depth, 0, 0);
    EXPECT_EQ(Device().GetCurrentTargetWidth(), 32);
    EXPECT_EQ(Device().GetCurrentTargetHeight(), 16);
    Device().SetViewport(0, 0, 32, 16);
    ClearRenderTarget(kClearColorBit | kClearDepthBit, green, 1.0f, 0);
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 32, 16);
    int matching = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        matching += pixels[i] == 0 && pixels[i + 1] == 255 && pixels[i + 2] == 0 ? 1 : 0;
    EXPECT_EQ(matching, 32 * 16);
    RenderSurfaceHandle back = Device().GetBackBufferColorSurface();
    Device().SetRenderTargets(1, &back, Device().GetBackBufferDepthSurface(), 0, 0);
    EXPECT_EQ(Device().GetCurrentTargetWidth(), 64);
    Device().DestroyRenderSurface(color);
    Device().DestroyRenderSurface(depth);
    SetClearShaderOverride(shader);
    DestroySingleObject(onePass);
}

// A whole-target clear writes what the quad writes over part of the target, channels that the driver's clear would
// round up (half of 255 is 127.5) included.
TEST_F(CameraClearPixelTest, AWholeTargetClearReadsBackAsTheQuadsClear) {
    const float grey[4] = {0.3f, 0.5f, 0.7f, 0.3f};
    Device().SetViewport(0, 0, 64, 64);
    ClearRenderTarget(kClearColorBit | kClearDepthBit, grey, 1.0f, 0);
    const std::vector<uint8_t> whole = Pixel(40, 40);
    Device().SetViewport(8, 8, 16, 16);
    ClearRenderTarget(kClearColorBit | kClearDepthBit, grey, 1.0f, 0);
    const std::vector<uint8_t> quad = Pixel(10, 10);
    EXPECT_EQ(whole, quad);
    EXPECT_EQ(int(whole[1]), 127);
}
#endif

// A camera over the middle of a 64 x 64 window clears only its own rectangle: its set-up puts the
// viewport there (flipped for the back buffer) and its clear goes through the quad.
TEST_F(CameraClearPixelTest, CameraClearsOnlyItsViewport) {
    ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
    UpdateWindowRectFromScreen();
    const float black[4] = {0, 0, 0, 1};
    Device().SetViewport(0, 0, 64, 64);
    ClearRenderTarget(kClearColorBit | kClearDepthBit, black, 1.0f, 0);
    Morva::GameObject* go = CreateGameObject("PixelCamera", "Transform", "Camera", nullptr);
    Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
    camera.Reset();
    camera.SetClearFlags(Morva::Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 1, 0, 1));
    // Top half of the window in viewport terms is y 0.5..1; GL rows count from the bottom too.
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f));
    camera.SetupRender();
    int viewport[4] = {};
    Device().GetViewport(viewport);
    camera.Clear();
    const uint8_t green[4] = {0, 255, 0, 255};
    int inside = 0, outside = 0;
    CountPixels(viewport[0], viewport[1], viewport[2], viewport[3], green, inside, outside);
    EXPECT_EQ(viewport[2] * viewport[3], 32 * 16);
    EXPECT_EQ(inside, 32 * 16);
    EXPECT_EQ(outside, 0);
    DestroyObjectImmediate(go);
    ios::GetScreenManager().Reset();
}

}  // namespace
}  // namespace cameraclear
