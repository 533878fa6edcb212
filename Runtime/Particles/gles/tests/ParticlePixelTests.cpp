// Particles, trails' strip builder and lines drawn through the real GLES devices on Mesa: a billboard of
// known size and colour covers its pixels, distance-sorted alpha-blended particles blend back to front,
// and a line strip covers a band of its width. Built for the ES 2 and the ES 3 process.

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
#endif

namespace particlepixels {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using ParticlePixelBase = gles20test::DeviceES2Test;
#else
using ParticlePixelBase = gles30test::DeviceES3Test;
#endif

// Vertex colours, blended over what is there; one vertex program per API level.
#define PARTICLE_PIXEL_SUBPROGRAM(APIS, PREFIX)                                               \
    "    SubProgram \"" APIS                                                                  \
    " \" {\n"                                                                                 \
    "      Bind \"vertex\" Vertex Bind \"color\" Color\n"                                     \
    "      Matrix 0 [glstate_matrix_mvp]\n"                                                   \
    "\"" PREFIX                                                                               \
    "\n"                                                                                      \
    "#ifdef VERTEX\n"                                                                         \
    "attribute vec4 _glesVertex;\n"                                                           \
    "attribute vec4 _glesColor;\n"                                                            \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                \
    "varying lowp vec4 v_color;\n"                                                            \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n" \
    "#endif\n"                                                                                \
    "#ifdef FRAGMENT\n"                                                                       \
    "varying lowp vec4 v_color;\n"                                                            \
    "void main() { gl_FragData[0] = v_color; }\n"                                             \
    "#endif\n"                                                                                \
    "\"\n"                                                                                    \
    "    }\n"

// With depth testing and depth writes out of play, the draw order alone decides what ends on top,
// which the sorting test depends on. Both stages sit in the "vp" text, split by #ifdef, so the
// "fp" entries carry just a header.
const char* const kParticleColorShaderText =
    "Shader \"Test/Particle Vertex Color\" {\n"
    "SubShader {\n"
    "  Cull Off ZWrite Off ZTest Always Lighting Off Blend SrcAlpha OneMinusSrcAlpha\n"
    "  Pass {\n"
    "    Program \"vp\" {\n" PARTICLE_PIXEL_SUBPROGRAM("gles", "!!GLES") PARTICLE_PIXEL_SUBPROGRAM("gles3", "!!GLES3")
    "    }\n"
    "    Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } SubProgram \"gles3 \" { \"!!GLES3\" } }\n"
    "  }\n"
    "}\n"
    "}\n";

// Gives each test its own shader, material and camera. Tests put the game objects they create into
// objects, and TearDown destroys them.
class ParticlePixelTest : public ParticlePixelBase {
  protected:
    void SetUp() override {
        ParticlePixelBase::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would run without a working device.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        // Declared ahead of the shader work so that the captured text can be printed when an
        // assertion below fails.
        testsupport::GlesCapturedOutput log;
        shader = CreateObject<Morva::Shader>();
        // A failed assertion here leaves SetUp early, but TearDown still runs; the members start
        // as null so that it can tell what was created.
        ASSERT_TRUE(shader->SetScriptText(kParticleColorShaderText)) << log.All();
        ASSERT_TRUE(shader->IsSupported()) << log.All();
        material = Morva::Material::CreateMaterialWithShader(shader, 0);
        // The manager is created only if there is none yet, and TearDown leaves it in place.
        if (GetRenderManagerPtr() == nullptr) InitializeRenderManager();
        cameraObject = CreateGameObject("ParticlePixelCamera", "Transform", "Camera", nullptr);
        camera = cameraObject->QueryComponent<Morva::Camera>();
        camera->Reset();
        // Centred in x and y on the 64 x 64 display.
        cameraObject->GetTransform()->SetPosition(Vector3f(32, 32, -10));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(100.0f);
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override {
        // The manager must let go of the camera before the camera is destroyed, or it would keep a
        // dangling pointer. The material goes before the shader it was made from, and the base
        // class, which owns the device, shuts down last.
        if (GetRenderManagerPtr() != nullptr) GetRenderManager().SetCurrentCamera(nullptr);
        for (Morva::GameObject* go : objects) DestroyObjectImmediate(go, true);
        if (cameraObject != nullptr) DestroyObjectImmediate(cameraObject, true);
        if (material != nullptr) DestroySingleObject(material);
        if (shader != nullptr) DestroySingleObject(shader);
        Tintora::StaticCleanup();
        ParticlePixelBase::TearDown();
    }
    // Clears to black and sets the pixel-space matrices; the pass's channels.
    const ChannelAssigns* BeginDraw() {
        // The tests look for red, green, yellow and blends of them, so untouched black pixels
        // never count as a match.
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(3, black, 1.0f, 0);
        SetPixelSpaceMatrices();
        return material->SetPass(0);
    }
    // The returned pointer is borrowed: the game object belongs to objects and lives until
    // TearDown. Each call makes a separate object.
    Morva::ParticleSystem* MakeSystem() {
        Morva::GameObject* go =
            CreateGameObject("PixelParticles", "Transform", "ParticleSystem", nullptr);  // brings its renderer
        objects.push_back(go);
        return go->QueryComponent<Morva::ParticleSystem>();
    }
    // Writes a particle straight into the arrays, with no emission or simulation step, so the
    // tests know its exact place, size and colour. The arrays must grow before index i, the old
    // size, can be written. The seed is the index, which keeps runs repeatable.
    static void AddParticle(Morva::ParticleSystem& system, const Vector3f& position, float size, ColorRGBA32 color) {
        Morva::ParticleArrays& p = system.GetParticles();
        const size_t i = p.GetSize();
        p.SetSize(i + 1);
        p.position[i] = position;
        p.velocity[i] = p.animatedVelocity[i] = Vector3f(0, 0, 0);
        p.rotation[i] = 0.0f;
        p.size[i] = size;
        p.color[i] = color;
        p.randomSeed[i] = uint32_t(i);
        p.lifetime[i] = p.startLifetime[i] = 1.0f;
    }
    // Pixels of the 64 x 64 display inside and outside a rectangle whose colour is near rgb.
    void Count(int x, int y, int w, int h, int r, int g, int b, int& inside, int& outside) {
        // Reads the whole display, four bytes per pixel, row by row. Pixel (16, 12) starts at byte
        // (12 * 64 + 16) * 4 = 3136.
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        inside = outside = 0;
        for (int py = 0; py < 64; ++py)
            for (int px = 0; px < 64; ++px) {
                const uint8_t* p = &pixels[size_t(py * 64 + px) * 4];
                // Allows a rounding difference of 2 per channel and ignores alpha. The bytes are
                // promoted to int, so the differences may be negative.
                const bool match = std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
                // The right and top limits are exclusive: x 12 with w 8 covers columns 12 to 19.
                const bool in = px >= x && px < x + w && py >= y && py < y + h;
                // Checking both counters proves an exact shape: inside equal to w * h means no
                // holes, outside 0 means no spill.
                if (match) (in ? inside : outside)++;
            }
    }

    Morva::Shader* shader = nullptr;
    Morva::Material* material = nullptr;
    Morva::GameObject* cameraObject = nullptr;
    Morva::Camera* camera = nullptr;
    std::vector<Morva::GameObject*> objects;
};

// Size is the full edge length, so the red quad spans 16 - 4 to 16 + 4, or pixels 12 to 19, and
// the green one 44 - 2 to 44 + 2 across and 38 to 41 up. Whole-number edges leave no partly
// covered pixels. The two colours let each count ignore the other quad.
TEST_F(ParticlePixelTest, BillboardCoversItsSquare) {
    Morva::ParticleSystem* system = MakeSystem();
    AddParticle(*system, Vector3f(16, 16, 0), 8.0f, ColorRGBA32(255, 0, 0, 255));
    AddParticle(*system, Vector3f(44, 40, 0), 4.0f, ColorRGBA32(0, 255, 0, 255));
    const ChannelAssigns* channels = BeginDraw();
    ASSERT_NE(channels, nullptr);
    // Render is called directly, so just this renderer draws, with the channels of the pass that
    // BeginDraw has set.
    system->GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>()->Render(0, *channels);
    int inside = 0, outside = 0;
    Count(12, 12, 8, 8, 255, 0, 0, inside, outside);
    EXPECT_EQ(inside, 64) << "an 8 x 8 quad around (16, 16)";
    EXPECT_EQ(outside, 0);
    Count(42, 38, 4, 4, 0, 255, 0, inside, outside);
    EXPECT_EQ(inside, 16);
    EXPECT_EQ(outside, 0);
}

TEST_F(ParticlePixelTest, DistanceSortedParticlesBlendBackToFront) {
    // Stored near (half-transparent red) before far (opaque green); sorted, green is drawn first.
    for (int sortMode : {0, 1}) {
        // A new system for each mode; the one from the first round still exists in the second but
        // is not drawn again.
        Morva::ParticleSystem* system = MakeSystem();
        // Both quads are centred on the same spot and reach 8 pixels each way, so the pixel read
        // at (32, 32) lies well inside both.
        AddParticle(*system, Vector3f(32, 32, -0.2f), 16.0f, ColorRGBA32(255, 0, 0, 128));
        AddParticle(*system, Vector3f(32, 32, -0.8f), 16.0f, ColorRGBA32(0, 255, 0, 255));
        auto* renderer = system->GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>();
        renderer->SetSortMode(sortMode);
        const ChannelAssigns* channels = BeginDraw();
        ASSERT_NE(channels, nullptr);
        renderer->Render(0, *channels);
        const std::vector<uint8_t> p = Pixel(32, 32);
        if (sortMode == 0) {
            // Red is drawn first, then green with alpha 255 replaces it completely.
            EXPECT_EQ(p[0], 0) << "unsorted: the opaque green ends on top";
            EXPECT_EQ(p[1], 255);
        } else {
            // Red's alpha is 128 / 255, about 0.502. Over opaque green that leaves red 255 * 0.502
            // = 128 and green 255 * 0.498 = 127.
            EXPECT_NEAR(p[0], 128, 2) << "sorted: red blended over green";
            EXPECT_NEAR(p[1], 127, 2);
        }
    }
}

// A horizontal line at y 32 with width 4 reaches 2 pixels up and down, so it fills rows 30 to 33.
// From x 8 to 56 that makes 48 * 4 = 192 pixels, and the zero outside count also shows that the
// ends are not extended.
TEST_F(ParticlePixelTest, LineStripCoversABandOfItsWidth) {
    Morva::GameObject* go = CreateGameObject("PixelLine", "Transform", "LineRenderer", nullptr);
    objects.push_back(go);
    auto* line = static_cast<Morva::LineRenderer*>(
        static_cast<Morva::Renderer*>(go->FindComponentOfClass(Morva::LineRenderer::kClassID)));
    // Comes before the setters so that it cannot overwrite their values.
    line->Reset();
    line->SetPositions({Vector3f(8, 32, 0), Vector3f(56, 32, 0)});
    line->SetWidth(4.0f, 4.0f);
    // Both ends share one colour and one width, so a single count can check the entire band.
    line->SetColors(ColorRGBAf(1, 1, 0, 1), ColorRGBAf(1, 1, 0, 1));
    const ChannelAssigns* channels = BeginDraw();
    ASSERT_NE(channels, nullptr);
    line->Render(0, *channels);
    int inside = 0, outside = 0;
    Count(8, 30, 48, 4, 255, 255, 0, inside, outside);
    EXPECT_EQ(inside, 48 * 4);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace particlepixels
