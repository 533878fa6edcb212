// End to end on the ES 3 device: a fixed-function shader asset whose pass combines a texture with the
// primary colour, a material carrying the texture, SetPass and a quad give the texture's pixels.

#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/Texture2D.h"

namespace gles30test {
namespace {

// Draws one textured quad through the fixed-function path and reads pixels back to show that the
// texture alone decides the colour. The fixture owns the shader, material and texture, which the
// test creates in that order because the material needs the shader and then receives the texture.
// Texels have to be written before Apply, and SetPass has to succeed before the quad is drawn with
// the material's state.
const char* const kFixedTextureShaderES3 =
    "Shader \"Test/Fixed Texture\" {\n"
    "Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
    "SubShader {\n"
    "  Pass {\n"
    "    Cull Off ZWrite Off ZTest Always Lighting Off\n"
    "    SetTexture [_MainTex] { combine texture }\n"
    "  }\n"
    "}\n"
    "}\n";

class FixedTextureES3Test : public DeviceES3Test {
  protected:
    void SetUp() override {
        DeviceES3Test::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be tested here before anything builds on the device.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
    }
    void TearDown() override {
        // The material refers to the shader and the texture, so it goes first. The null checks
        // cover a test that stopped at an ASSERT before creating all three.
        if (material != nullptr) DestroySingleObject(material);
        if (shader != nullptr) DestroySingleObject(shader);
        if (texture != nullptr) DestroySingleObject(texture);
        Tintora::StaticCleanup();
        DeviceES3Test::TearDown();
    }
    Morva::Shader* shader = nullptr;
    Morva::Material* material = nullptr;
    Morva::Texture2D* texture = nullptr;
};

TEST_F(FixedTextureES3Test, ATextureStageDrawsTheTexturesPixels) {
    {
        testsupport::GlesCapturedOutput log;
        shader = CreateObject<Morva::Shader>();
        ASSERT_TRUE(shader->SetScriptText(kFixedTextureShaderES3)) << log.All();
        ASSERT_TRUE(shader->IsSupported()) << log.All();
    }
    // Left column green, right column blue; nearest filtering keeps them apart.
    texture = CreateObject<Morva::Texture2D>();
    ASSERT_TRUE(texture->InitTexture(2, 1, kTexFormatRGBA32, 0, 1));
    uint8_t* data = texture->GetRawImageData();
    const uint8_t texels[8] = {0, 255, 0, 255, 0, 0, 255, 255};
    for (int i = 0; i < 8; ++i) data[i] = texels[i];
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    material = Morva::Material::CreateMaterialWithShader(shader, 0);
    ASSERT_NE(material, nullptr);
    material->SetTexture(FastPropertyName("_MainTex").index, texture);

    SetPixelSpaceMatrices();
    const float black[4] = {0, 0, 0, 1};
    es3->Clear(3, black, 1.0f, 0);
    ASSERT_NE(material->SetPass(0), nullptr);
    EXPECT_FALSE(es3->IsShaderActive(kShaderVertex)) << "the fixed-function path";
    DrawTexturedQuad(32);
    // The quad is 32 wide and the texture has two texels, so x = 8 falls in the first texel and x
    // = 24 in the second. The point (48, 48) lies beyond the quad and must still show the black
    // clear.
    std::vector<uint8_t> left = Pixel(8, 16), right = Pixel(24, 16), outside = Pixel(48, 48);
    EXPECT_EQ(left[1], 255);
    EXPECT_EQ(left[2], 0);
    EXPECT_EQ(right[1], 0);
    EXPECT_EQ(right[2], 255);
    EXPECT_EQ(outside[1] + outside[2], 0);
}

}  // namespace
}  // namespace gles30test
