// A dynamic font's glyphs on Mesa: "Hi" at 16 pixels rasterised, packed and uploaded through the ES 2
// device, then drawn 1:1 with the built-in text shader; every texel equals FreeType's own bitmap. Built
// into the ES 2 process only.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextModule.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/FreeTypeGlyph.h"
#include "testsupport/GlesTestSupport.h"
#include "testsupport/PlayerSetup.h"

#if MORVA_GLES_TEST_LEVEL == 2
namespace fontes2test {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const float kFontBlack[4] = {0, 0, 0, 1};

// Handed to StartPlayerObjectModel as its callback. It names the classes this test creates
// (texture, font, shader, material), so a new object type in the test needs its registration added
// here.
void RegisterFontPixelClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTextClasses();
}

// Holds the objects a test creates. Each pointer stays null until its object exists, so TearDown
// also works after an ASSERT has ended the test half way.
class FontTextureES2Test : public gles20test::DeviceES2Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterFontPixelClasses);
        DeviceES2Test::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the shader system would start with no device behind it.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
    }
    void TearDown() override {
        // Users go before what they use: the material before its shader, the font before its
        // texture. All of it happens while the device still exists.
        if (material != nullptr) DestroySingleObject(material);
        if (shader != nullptr) DestroySingleObject(shader);
        if (font != nullptr) DestroySingleObject(font);
        if (texture != nullptr) DestroySingleObject(texture);
        Tintora::StaticCleanup();
        DeviceES2Test::TearDown();
    }

    Morva::Font* font = nullptr;
    Morva::Texture2D* texture = nullptr;
    Morva::Shader* shader = nullptr;
    Morva::Material* material = nullptr;
};

TEST_F(FontTextureES2Test, GlyphTexelsEqualFreeTypeBitmaps) {
    const std::string bytes = testsupport::ReadTestFileBytes(kDejaVuSans);
    ASSERT_FALSE(bytes.empty()) << kDejaVuSans << " (fonts-dejavu-core)";
    texture = CreateObject<Morva::Texture2D>();
    font = CreateObject<Morva::Font>();
    font->Reset();
    FontLayout& layout = font->GetLayout();
    layout.m_ConvertCase = kDynamicFont;
    layout.m_FontData.assign(bytes.begin(), bytes.end());
    layout.m_FontSize = 16;
    layout.m_FontNames = {"DejaVu Sans"};
    // The font finds its texture by instance ID, so the link is set before AwakeAfterLoad along
    // with the rest of the layout.
    layout.m_Texture.SetInstanceID(texture->GetInstanceID());
    font->AwakeAfterLoad(1);
    const uint16_t hi[2] = {'H', 'i'};
    // Size 16 and style 0 are part of the glyph's key; the GetGlyphRects call below must pass the
    // same pair.
    ASSERT_TRUE(font->RequestCharactersInTexture(hi, 2, 16, 0));
    const int width = texture->GetGLWidth();
    const int height = texture->GetGLHeight();
    // The quad shows a 64 x 64 texel corner, so a smaller texture would push u or v past 1.
    ASSERT_GE(width, 64);
    ASSERT_GE(height, 64);

    {
        testsupport::GlesCapturedOutput log;
        shader = CreateObject<Morva::Shader>();
        shader->SetName("Font.shader");
        ASSERT_TRUE(shader->SetScriptText(testsupport::BuiltinShaderSource("Font.shader"))) << log.All();
        ASSERT_TRUE(shader->IsSupported()) << log.All();
    }
    material = Morva::Material::CreateMaterialWithShader(shader, 0);
    material->SetTexture(FastPropertyName("_MainTex").index, texture);

    // The texture's corner, texel for pixel: white text over black leaves each pixel at the coverage.
    es2->Clear(7, kFontBlack, 1.0f, 0);
    SetPixelSpaceMatrices();
    ASSERT_NE(material->SetPass(0, shader->GetActiveSubShaderIndex()), nullptr);
    // With a 256 wide texture u is 0.25, so 64 pixels span 64 texels and pixel 10 samples at 10.5
    // / 256, the centre of texel 10. No filtering can then mix neighbours.
    const float u = 64.0f / float(width), v = 64.0f / float(height);
    es2->ImmediateBegin(kPrimitiveQuads);
    es2->ImmediateColor(1, 1, 1, 1);
    es2->ImmediateTexCoordAll(0, 0, 0);
    es2->ImmediateVertex(0, 0, 0);
    es2->ImmediateTexCoordAll(u, 0, 0);
    es2->ImmediateVertex(64, 0, 0);
    es2->ImmediateTexCoordAll(u, v, 0);
    es2->ImmediateVertex(64, 64, 0);
    es2->ImmediateTexCoordAll(0, v, 0);
    es2->ImmediateVertex(0, 64, 0);
    es2->ImmediateEnd();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);

    for (uint32_t code : {uint32_t('H'), uint32_t('i')}) {
        SCOPED_TRACE(char(code));
        const testsupport::ReferenceGlyph reference = testsupport::RenderGlyphWithFreeType(bytes, code, 16);
        // A blank reference glyph would leave the loops below with nothing to compare.
        ASSERT_GT(reference.width * reference.rows, 0);
        FontCharacterRect vert, uv;
        // Starts as the opposite of the expected value, so the assertion also shows that
        // GetGlyphRects wrote it.
        bool flipped = true;
        font->GetGlyphRects(code, 16, 0, vert, uv, flipped);
        ASSERT_FALSE(flipped) << "tall glyphs are stored upright";
        // The rectangle spans uv.y .. uv.y + uv.height; FreeType's rows are stored from its lower texel
        // row up, top row first.
        const int left = int(uv.x * float(width) + 0.5f);
        // uv.height is negative: 12 rows stored from texel row 0 give uv.y = 12 / height and
        // uv.height = -12 / height, and the smaller end is row 0. Adding 0.5 rounds, so 6.9999
        // becomes 7.
        const int base = int(std::min(uv.y, uv.y + uv.height) * float(height) + 0.5f);
        ASSERT_EQ(int(uv.width * float(width) + 0.5f), reference.width);
        ASSERT_EQ(int(std::abs(uv.height) * float(height) + 0.5f), reference.rows);
        int differing = 0, inked = 0;
        for (int row = 0; row < reference.rows; ++row) {
            const int texelRow = base + row;
            // Keeps the index inside the 64 x 64 block read back; a glyph packed further out stops
            // the test here.
            ASSERT_LT(texelRow, 64);
            for (int x = 0; x < reference.width; ++x) {
                ASSERT_LT(left + x, 64);
                const uint8_t expected = reference.pixels[size_t(row * reference.width + x)];
                // Four bytes per pixel, of which red is read: texel (3, 2) is at (2 * 64 + 3) * 4
                // = 524.
                const uint8_t got = pixels[(size_t(texelRow) * 64 + size_t(left + x)) * 4];
                differing += got != expected ? 1 : 0;
                inked += expected != 0 ? 1 : 0;
            }
        }
        // Guards against a reference with almost no coverage, which an empty texture would match.
        EXPECT_GT(inked, 10);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace fontes2test
#endif
