// A dynamic font's glyphs added after its texture was drawn, on Mesa through the ES 2 device (and the ES 3
// device in the ES 3 process). The software rasteriser draws queued frames on its own threads, and a GL
// write into texture storage a queued frame reads waits until that frame is drawn: new glyphs must go
// into storage no draw has read, and the text drawn must stay what a font that never waited draws.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextModule.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/GlesTestSupport.h"
#include "testsupport/PlayerSetup.h"

#if MORVA_GLES_TEST_LEVEL == 3
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
typedef gles30test::DeviceES3Test GlyphStreamingDeviceTest;
#else
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
typedef gles20test::DeviceES2Test GlyphStreamingDeviceTest;
#endif

namespace glyphstreamingtest {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const float kBlack[4] = {0, 0, 0, 1};

void RegisterGlyphStreamingClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTextClasses();
}

// Every GL write of texels while it lives, as the GL name bound on the active unit when it was made.
class TextureWriteLog {
  public:
    TextureWriteLog() : m_Saved(gGL) {
        s_Real = gGL;
        s_Targets.clear();
        gGL.glTexSubImage2D = [](GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                 GLenum type, const void* pixels) {
            Note();
            s_Real.glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
        };
        gGL.glTexImage2D = [](GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                              GLenum format, GLenum type, const void* pixels) {
            Note();
            s_Real.glTexImage2D(target, level, internal, w, h, border, format, type, pixels);
        };
    }
    ~TextureWriteLog() { gGL = m_Saved; }
    TextureWriteLog(const TextureWriteLog&) = delete;
    TextureWriteLog& operator=(const TextureWriteLog&) = delete;
    const std::vector<GLuint>& Targets() const { return s_Targets; }

  private:
    static void Note() {
        GLint bound = 0;
        s_Real.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        s_Targets.push_back(GLuint(bound));
    }
    GlesEntryPoints m_Saved;
    static GlesEntryPoints s_Real;
    static std::vector<GLuint> s_Targets;
};
GlesEntryPoints TextureWriteLog::s_Real;
std::vector<GLuint> TextureWriteLog::s_Targets;

class GlyphStreamingTest : public GlyphStreamingDeviceTest {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterGlyphStreamingClasses);
        GlyphStreamingDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        fontBytes = testsupport::ReadTestFileBytes(kDejaVuSans);
        ASSERT_FALSE(fontBytes.empty()) << kDejaVuSans << " (fonts-dejavu-core)";
        testsupport::GlesCapturedOutput log;
        shader = CreateObject<Morva::Shader>();
        shader->SetName("Font.shader");
        ASSERT_TRUE(shader->SetScriptText(testsupport::BuiltinShaderSource("Font.shader"))) << log.All();
        ASSERT_TRUE(shader->IsSupported()) << log.All();
    }
    void TearDown() override {
        for (Morva::Object* object : objects) DestroySingleObject(object);
        if (shader != nullptr) DestroySingleObject(shader);
        Tintora::StaticCleanup();
        GlyphStreamingDeviceTest::TearDown();
    }

    struct DrawnFont {
        Morva::Font* font = nullptr;
        Morva::Texture2D* texture = nullptr;
        Morva::Material* material = nullptr;
        GLuint Name() const { return GLuint(TextureIdMap::QueryNativeTexture(texture->GetTextureID())); }
    };

    DrawnFont MakeFont() {
        DrawnFont made;
        made.texture = CreateObject<Morva::Texture2D>();
        made.font = CreateObject<Morva::Font>();
        made.font->Reset();
        FontLayout& layout = made.font->GetLayout();
        layout.m_ConvertCase = kDynamicFont;
        layout.m_FontData.assign(fontBytes.begin(), fontBytes.end());
        layout.m_FontSize = 16;
        layout.m_FontNames = {"DejaVu Sans"};
        layout.m_Texture.SetInstanceID(made.texture->GetInstanceID());
        made.font->AwakeAfterLoad(1);
        made.material = Morva::Material::CreateMaterialWithShader(shader, 0);
        made.material->SetTexture(FastPropertyName("_MainTex").index, made.texture);
        objects.insert(objects.end(), {made.material, made.font, made.texture});
        return made;
    }

    static bool Request(DrawnFont& drawn, const char* text) {
        std::vector<uint16_t> chars(text, text + std::strlen(text));
        return drawn.font->RequestCharactersInTexture(chars.data(), int(chars.size()), 16, 0);
    }

    // The texture's 64 x 64 corner drawn texel for pixel, white text over black; handed to the rasteriser
    // and not waited for.
    void Draw(DrawnFont& drawn) {
        GfxDevice& device = GetRealGfxDevice();
        device.Clear(7, kBlack, 1.0f, 0);
        SetPixelSpaceMatrices();
        ASSERT_NE(drawn.material->SetPass(0, shader->GetActiveSubShaderIndex()), nullptr);
        const float u = 64.0f / float(drawn.texture->GetGLWidth()), v = 64.0f / float(drawn.texture->GetGLHeight());
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(1, 1, 1, 1);
        device.ImmediateTexCoordAll(0, 0, 0);
        device.ImmediateVertex(0, 0, 0);
        device.ImmediateTexCoordAll(u, 0, 0);
        device.ImmediateVertex(64, 0, 0);
        device.ImmediateTexCoordAll(u, v, 0);
        device.ImmediateVertex(64, 64, 0);
        device.ImmediateTexCoordAll(0, v, 0);
        device.ImmediateVertex(0, 64, 0);
        device.ImmediateEnd();
        glFlush();
    }

    static int Inked(const std::vector<uint8_t>& pixels) {
        int inked = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) inked += pixels[i] != 0 ? 1 : 0;
        return inked;
    }

    std::string fontBytes;
    Morva::Shader* shader = nullptr;
    std::vector<Morva::Object*> objects;
};

// Each step requests its characters after the texture was drawn with the ones before (a frame queued and
// not yet drawn); a second font that never drew is asked the same and drawn once at the end.
TEST_F(GlyphStreamingTest, GlyphsAddedAfterTheTextureWasDrawnGoWhereNoQueuedDrawReadsAndDrawTheSame) {
    struct Step {
        const char* text;
        bool drawnBefore;
    };
    const Step steps[] = {{"Hi", false}, {"Hot", true}, {"Hello", true}, {"Hello world", false}, {"Wave", true}};
    DrawnFont streamed = MakeFont();
    DrawnFont reference = MakeFont();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.drawnBefore) Draw(streamed);
        ASSERT_FALSE(HasFatalFailure());
        const GLuint read = streamed.Name();
        TextureWriteLog writes;
        ASSERT_TRUE(Request(streamed, step.text));
        if (step.drawnBefore) {
            EXPECT_FALSE(writes.Targets().empty()) << "new glyphs reached the device";
            for (GLuint target : writes.Targets()) EXPECT_NE(target, read) << "a write into the storage a draw reads";
            EXPECT_NE(streamed.Name(), read);
        }
        ASSERT_TRUE(Request(reference, step.text));
    }
    Draw(streamed);
    const std::vector<uint8_t> got = ReadPixelsRGBA(0, 0, 64, 64);
    Draw(reference);
    const std::vector<uint8_t> expected = ReadPixelsRGBA(0, 0, 64, 64);
    EXPECT_GT(Inked(expected), 100);
    int differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Requests with no draw between them write into the storage they made: a texture that nothing read is
// not made again for every glyph.
TEST_F(GlyphStreamingTest, RequestsBetweenDrawsWriteIntoTheStorageNoDrawReadYet) {
    DrawnFont drawn = MakeFont();
    ASSERT_TRUE(Request(drawn, "Hi"));
    Draw(drawn);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Request(drawn, "o"));
    const GLuint fresh = drawn.Name();
    TextureWriteLog writes;
    ASSERT_TRUE(Request(drawn, "t"));
    ASSERT_TRUE(Request(drawn, "W"));
    EXPECT_EQ(drawn.Name(), fresh);
    ASSERT_EQ(writes.Targets().size(), 2u) << "one rectangle per new glyph";
    for (GLuint target : writes.Targets()) EXPECT_EQ(target, fresh);
}

}  // namespace
}  // namespace glyphstreamingtest
