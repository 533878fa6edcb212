// The canvas UI's shaders on the ES 3 device: their ES 3 programs compile, and a quad drawn with the
// default UI shader shows its vertex colour times the texture's.

#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/UIShaders.h"

namespace gles30test {
namespace {

// Owns the objects a test creates and destroys them in TearDown, so a test that stops at a failed
// ASSERT still has them destroyed before StaticCleanup runs.
class UIShaderES3Test : public DeviceES3Test {
  protected:
    void SetUp() override {
        DeviceES3Test::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
    }
    void TearDown() override {
        // The material goes first because it refers to the shader and the texture, which are
        // destroyed after it.
        if (material != nullptr) DestroySingleObject(material);
        for (Morva::Shader* shader : shaders) DestroySingleObject(shader);
        if (texture != nullptr) DestroySingleObject(texture);
        Tintora::StaticCleanup();
        DeviceES3Test::TearDown();
    }
    Morva::Shader* MakeShader(const char* text) {
        testsupport::GlesCapturedOutput log;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        // Recorded before the checks, so TearDown destroys the shader even when its text fails to
        // parse. The checks are EXPECTs because ASSERT needs a function returning void.
        shaders.push_back(shader);
        EXPECT_TRUE(shader->SetScriptText(text)) << log.All();
        EXPECT_TRUE(shader->IsSupported()) << log.All();
        return shader;
    }
    std::vector<Morva::Shader*> shaders;
    Morva::Material* material = nullptr;
    Morva::Texture2D* texture = nullptr;
};

TEST_F(UIShaderES3Test, BothUIShadersRunOnTheES3Device) {
    Morva::Shader* font = MakeShader(UI::GetDefaultUIFontShaderText());
    Morva::Shader* ui = MakeShader(UI::GetDefaultUIShaderText());
    // MakeShader's checks don't stop the test, so this one does; otherwise a shader that failed to
    // compile would go on to the draw.
    ASSERT_FALSE(HasFailure());
    (void)font;

    // A white texture tinted by red vertices gives red where the quad is.
    texture = CreateObject<Morva::Texture2D>();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    uint8_t* data = texture->GetRawImageData();
    // 2 x 2 texels of four bytes each are 16 bytes.
    for (int i = 0; i < 16; ++i) data[i] = 255;
    texture->Apply(false, false);
    material = Morva::Material::CreateMaterialWithShader(ui, 0);
    ASSERT_NE(material, nullptr);
    material->SetTexture(FastPropertyName("_MainTex").index, texture);

    SetPixelSpaceMatrices();
    const float black[4] = {0, 0, 0, 1};
    es3->Clear(3, black, 1.0f, 0);
    ASSERT_NE(material->SetPass(0), nullptr);
    EXPECT_TRUE(es3->IsShaderActive(kShaderVertex)) << "the GLSL program, not the fixed-function path";
    es3->ImmediateColor(1, 0, 0, 1);
    DrawTexturedQuad(32);
    // The quad is drawn with size 32, so 16 lies inside it and 48 outside.
    std::vector<uint8_t> inside = Pixel(16, 16), outside = Pixel(48, 48);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(inside[2], 0);
    // The bytes can't be negative, so a zero sum means that all three are zero. Alpha is left out
    // because the clear sets it to 1.
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
}

}  // namespace
}  // namespace gles30test
