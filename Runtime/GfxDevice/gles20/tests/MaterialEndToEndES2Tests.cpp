// End to end: a shader asset from Tintora text with a GLSL ES program, a material carrying _Color,
// the material's SetPass and a quad through the ES 2 device give the exact pixel.

#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"

namespace gles20test {
namespace {

class MaterialEndToEndES2Test : public DeviceES2Test {
  protected:
    void SetUp() override {
        DeviceES2Test::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
    }
    void TearDown() override {
        if (material != nullptr) DestroySingleObject(material);
        if (shader != nullptr) DestroySingleObject(shader);
        Tintora::StaticCleanup();
        DeviceES2Test::TearDown();
    }
    // A quad over the lower-left quarter of the display: x, y in 0..32.
    void DrawQuarterQuad() {
        es2->ImmediateBegin(kPrimitiveQuads);
        es2->ImmediateVertex(0, 0, 0);
        es2->ImmediateVertex(32, 0, 0);
        es2->ImmediateVertex(32, 32, 0);
        es2->ImmediateVertex(0, 32, 0);
        es2->ImmediateEnd();
    }

    Morva::Shader* shader = nullptr;
    Morva::Material* material = nullptr;
};

TEST_F(MaterialEndToEndES2Test, MaterialColorReachesThePixelThroughSetPass) {
    {
        testsupport::GlesCapturedOutput log;
        shader = CreateObject<Morva::Shader>();
        shader->SetName("flat-color");
        ASSERT_TRUE(shader->SetScriptText(kFlatColorShaderText)) << log.All();
        ASSERT_TRUE(shader->IsSupported()) << log.All();
        ASSERT_NE(shader->GetShaderLabShader(), Morva::Shader::GetPlaceholder()) << log.All();
    }
    EXPECT_STREQ(shader->GetName(), "Test/Flat Color");
    material = Morva::Material::CreateMaterialWithShader(shader, 0);
    ASSERT_NE(material, nullptr);
    const int colorID = FastPropertyName("_Color").index;
    // Components that are whole steps of 1/255 come back exactly.
    material->SetColor(colorID, ColorRGBAf(51.0f / 255, 153.0f / 255, 204.0f / 255, 1.0f));

    SetPixelSpaceMatrices();
    const float black[4] = {0, 0, 0, 1};
    es2->Clear(3, black, 1.0f, 0);
    ASSERT_NE(material->SetPass(0), nullptr);
    EXPECT_TRUE(es2->IsShaderActive(kShaderVertex));
    EXPECT_TRUE(es2->IsShaderActive(kShaderFragment));
    DrawQuarterQuad();

    struct Probe {
        int x, y;
        uint8_t r, g, b;
    };
    const Probe probes[] = {{16, 16, 51, 153, 204}, {1, 1, 51, 153, 204}, {30, 30, 51, 153, 204},
                            {48, 16, 0, 0, 0},      {16, 48, 0, 0, 0},    {48, 48, 0, 0, 0}};
    for (const Probe& probe : probes) {
        std::vector<uint8_t> pixel = Pixel(probe.x, probe.y);
        EXPECT_EQ(pixel[0], probe.r) << probe.x << "," << probe.y;
        EXPECT_EQ(pixel[1], probe.g) << probe.x << "," << probe.y;
        EXPECT_EQ(pixel[2], probe.b) << probe.x << "," << probe.y;
    }

    // A changed colour reaches the next draw through the next SetPass alone.
    material->SetColor(colorID, ColorRGBAf(1.0f, 0.0f, 102.0f / 255, 1.0f));
    ASSERT_NE(material->SetPass(0), nullptr);
    DrawQuarterQuad();
    std::vector<uint8_t> pixel = Pixel(16, 16);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 102);
}

}  // namespace
}  // namespace gles20test
