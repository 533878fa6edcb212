// Full-screen blits through the real GLES devices on Mesa: a material pass copies a texture upright
// over the whole target, every pass runs for pass -1, and a pass number outside the material logs and
// draws nothing. Built for the ES 2 and the ES 3 process.

#include <string>
#include <vector>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Screen.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
#endif

namespace imagefilterblit {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using ImageFilterBlitBase = gles20test::DeviceES2Test;
#else
using ImageFilterBlitBase = gles30test::DeviceES3Test;
#endif

// Pass 0 copies the texture; pass 1 adds blue on top of what is there.
const char* const kBlitTestShader =
    "Shader \"Test/BlitTwoPasses\" {\n"
    "Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
    "SubShader {\n"
    "  Pass {\n"
    "    Cull Off ZWrite Off ZTest Always Lighting Off Fog { Mode Off }\n"
    "    SetTexture [_MainTex] { combine texture }\n"
    "  }\n"
    "  Pass {\n"
    "    Cull Off ZWrite Off ZTest Always Lighting Off Fog { Mode Off } Blend One One\n"
    "    Color (0, 0, 1, 0)\n"
    "  }\n"
    "}\n"
    "}\n";

// The frame is opened at the end of SetUp and stays open through the test body, so each blit and
// pixel read happens inside it. TearDown closes it before the objects the blits used are
// destroyed.
class ImageFilterBlitPixelTest : public ImageFilterBlitBase {
  protected:
    void SetUp() override {
        ImageFilterBlitBase::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rest would go on without a working device.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        // The back buffer's viewport comes from the render manager's window.
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        // The render manager outlives a single test, so it is created only when none exists yet,
        // while the window rectangle is set every time.
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        {
            // Catches what is logged while the shader is parsed, so that a failed assertion can
            // print the reason. The inner scope ends the capture before the texture is built.
            testsupport::GlesCapturedOutput log;
            shader = CreateObject<Morva::Shader>();
            ASSERT_TRUE(shader->SetScriptText(kBlitTestShader)) << log.All();
            ASSERT_TRUE(shader->IsSupported()) << log.All();
        }
        // Bottom row red, top row green; nearest filtering keeps them apart.
        texture = CreateObject<Morva::Texture2D>();
        // One texel wide and two high at four bytes a texel gives 8 bytes of image data, exactly
        // what the copy loop below writes.
        ASSERT_TRUE(texture->InitTexture(1, 2, kTexFormatRGBA32, 0, 1));
        const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
        uint8_t* data = texture->GetRawImageData();
        for (int i = 0; i < 8; ++i) data[i] = texels[i];
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        texture->Apply(false, false);
        material = Morva::Material::CreateMaterialWithShader(shader, 0);
        ASSERT_NE(material, nullptr);
        // Filters blit inside the frame the player began.
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.SetViewport(0, 0, 64, 64);
        const float black[4] = {0, 0, 0, 1};
        // A known black start is what the later checks rest on: pass 1 adds to what is there, and
        // a blit that draws nothing must leave red, green and blue at 0.
        device.Clear(7, black, 1.0f, 0);
    }
    // Runs even when SetUp stopped at an assertion, so the frame and each object are tested before
    // use. The material goes before the shader it was made from.
    void TearDown() override {
        if (IsGfxDevice() && GetGfxDevice().IsInsideFrame()) GetGfxDevice().EndFrame();
        if (material != nullptr) DestroySingleObject(material);
        if (shader != nullptr) DestroySingleObject(shader);
        if (texture != nullptr) DestroySingleObject(texture);
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        ImageFilterBlitBase::TearDown();
    }
    std::vector<uint8_t> At(int x, int y) { return ReadPixelsRGBA(x, y, 1, 1); }

    Morva::Shader* shader = nullptr;
    Morva::Material* material = nullptr;
    Morva::Texture2D* texture = nullptr;
};

// On a target 64 rows high the two source rows meet at y = 32, so row 2 must be red and row 61,
// equally far from the other edge, green. A flipped copy would swap them. The columns 1, 32 and 62
// show that the picture reaches both sides.
TEST_F(ImageFilterBlitPixelTest, PassZeroCopiesTheSourceUprightOverTheWholeTarget) {
    ImageFilters::BlitWithMaterial(texture, nullptr, material, 0, true);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int x : {1, 32, 62}) {
        const std::vector<uint8_t> bottom = At(x, 2), top = At(x, 61);
        EXPECT_EQ(bottom[0], 255) << x;
        EXPECT_EQ(bottom[1], 0) << x;
        EXPECT_EQ(top[0], 0) << x;
        EXPECT_EQ(top[1], 255) << x;
        EXPECT_EQ(top[2], 0) << "pass 1 did not run";
    }
}

// Pass 0 writes (255, 0, 0) at the bottom and pass 1 adds (0, 0, 255), giving (255, 0, 255). Red
// at 255 therefore shows that the copy ran, and blue at 255 that the additive pass followed it.
TEST_F(ImageFilterBlitPixelTest, PassMinusOneRunsEveryPass) {
    ImageFilters::BlitWithMaterial(texture, nullptr, material, -1, true);
    const std::vector<uint8_t> bottom = At(32, 2);
    EXPECT_EQ(bottom[0], 255);
    EXPECT_EQ(bottom[2], 255) << "the second pass added blue";
}

TEST_F(ImageFilterBlitPixelTest, APassOutsideTheMaterialLogsAndDrawsNothing) {
    testsupport::GlesCapturedOutput log;
    // The shader has passes 0 and 1, so 3 is out of range. The capture must already exist here to
    // receive the message.
    ImageFilters::BlitWithMaterial(texture, nullptr, material, 3, true);
    EXPECT_NE(log.All().find("Invalid pass number for Graphics.Blit"), std::string::npos) << log.All();
    const std::vector<uint8_t> p = At(32, 32);
    // The channels are unsigned, so their sum is 0 only when each of them is 0. Alpha is left out
    // because the clear set it to 1.
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << "nothing was drawn";
}

}  // namespace
}  // namespace imagefilterblit
