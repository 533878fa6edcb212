// Scripts drawing through GL and Graphics on Mesa (the ES 2 device, and the ES 3 device in the ES 3
// process), checked by reading pixels back: immediate quads, a mesh drawn after Material.SetPass, blits
// to the back buffer (the built-in copy and a material's passes) and colour clears.

#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Array.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingWorld.h"

#if MORVA_GLES_TEST_LEVEL == 3
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
// The build macro MORVA_GLES_TEST_LEVEL picks the device fixture, and everything below uses this
// one alias, so the same test bodies run unchanged against either device.
typedef gles30test::DeviceES3Test GraphicsApiPixelDeviceTest;
#else
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "testsupport/GlesTestSupport.h"
typedef gles20test::DeviceES2Test GraphicsApiPixelDeviceTest;
#endif

namespace graphicsapipixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::Vector3;
using MGL = MorvaEngine::GL;
using MGraphics = MorvaEngine::Graphics;

// Pass 0 draws solid green.
const char* const kSolidShader =
    "Shader \"Test/ScriptSolid\" { SubShader { Pass { Cull Off ZWrite Off ZTest Always Lighting Off "
    "Fog { Mode Off } Color (0, 1, 0, 1) } } }";
// Pass 0 copies _MainTex; pass 1 blends everything it covers to black.
const char* const kTwoPassShader =
    "Shader \"Test/ScriptCopyThenBlue\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader {\n"
    "  Pass { Cull Off ZWrite Off ZTest Always Lighting Off Fog { Mode Off } SetTexture [_MainTex] { combine texture } "
    "}\n"
    "  Pass { Cull Off ZWrite Off ZTest Always Lighting Off Fog { Mode Off } Blend Zero Zero }\n"
    "} }";
// The engine's copy material, looked up by this name.
const char* const kBlitCopyShader =
    "Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader {\n"
    "  Pass { Cull Off ZWrite Off ZTest Always Lighting Off Fog { Mode Off } SetTexture [_MainTex] { combine texture } "
    "}\n"
    "} }";

// Each test gets a 64x64 target, an open frame and a black back buffer. 64 makes the fractions
// land on whole pixels: 0.25 is pixel 16 and 0.75 is pixel 48.
class GraphicsApiPixelTest : public GraphicsApiPixelDeviceTest {
  protected:
    // The scripting world and the device come first, since later steps create engine objects and
    // issue GL work. The frame is opened last and stays open for the test body, and TearDown ends
    // it.
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        GraphicsApiPixelDeviceTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it is checked
        // here before any device is used.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        {
            // Clears of a target whose size the device does not know go through the clear shader's quad.
            testsupport::GlesCapturedOutput log;
            clearShader = CreateObject<Morva::Shader>();
            clearShader->SetName("Internal-Clear.shader");
            // The captured log is streamed into the message so that a shader that does not parse
            // reports its reason.
            ASSERT_TRUE(clearShader->SetScriptText(testsupport::BuiltinShaderSource("Internal-Clear.shader")))
                << log.All();
            SetClearShaderOverride(clearShader);
        }
        mapper = CreateObject<ScriptMapper>();
        // Shader lookup by name goes through this manager. MakeMaterial adds its shaders to it.
        SetGlobalManagerAt(kScriptMapper, mapper);
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        device.SetViewport(0, 0, 64, 64);
        const float black[4] = {0, 0, 0, 1};
        // ExpectCentreSquare counts any pixel outside the square that is not black, so it relies
        // on this clear.
        device.Clear(7, black, 1.0f, 0);
    }
    void TearDown() override {
        // Pairs with BeginFrame in SetUp. The guards cover a SetUp that stopped before a device or
        // a frame existed.
        if (IsGfxDevice() && GetGfxDevice().IsInsideFrame()) GetGfxDevice().EndFrame();
        for (int32_t id : objects)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroySingleObject(object);
        // The global slot is emptied before the mapper is destroyed, so that no lookup can reach a
        // dead object. The clear shader override below follows the same order.
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper);
        SetClearShaderOverride(nullptr);
        if (clearShader != nullptr) DestroySingleObject(clearShader);
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        GraphicsApiPixelDeviceTest::TearDown();
    }

    // Parses the shader, registers it by name and wraps it in a scripting material. EXPECT is used
    // because gtest's ASSERT macros need a function returning void, so a bad shader still yields a
    // material and the test goes on.
    MorvaEngine::Material* MakeMaterial(const char* shaderText) {
        testsupport::GlesCapturedOutput log;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        // Recorded before parsing, so TearDown destroys the shader even when its text is rejected.
        objects.push_back(shader->GetInstanceID());
        EXPECT_TRUE(shader->SetScriptText(shaderText)) << log.All();
        EXPECT_TRUE(shader->IsSupported()) << log.All();
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        auto* material =
            managed::New<MorvaEngine::Material>(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader)));
        objects.push_back(material->GetInstanceID());
        return material;
    }
    // Bottom row red, top row green.
    MorvaEngine::Texture2D* RedUnderGreen() {
        using namespace MorvaEngine;
        auto* texture = managed::New<Texture2D>(1, 2, TextureFormat::RGBA32, false);
        objects.push_back(texture->GetInstanceID());
        texture->SetPixel(0, 0, Color{1, 0, 0, 1});
        texture->SetPixel(0, 1, Color{0, 1, 0, 1});
        // Point sampling keeps each half one flat colour, and clamping stops the edges from
        // picking up the opposite row. The exact comparisons in the blit test depend on flat
        // halves.
        texture->set_filterMode(FilterMode::Point);
        texture->set_wrapMode(TextureWrapMode::Clamp);
        texture->Apply(false, false);
        return texture;
    }
    // Reads one pixel and drops alpha. Rows count from the bottom, as in GL, so y = 2 is near the
    // lower edge and y = 61 near the upper.
    std::vector<int> At(int x, int y) {
        const std::vector<uint8_t> p = ReadPixelsRGBA(x, y, 1, 1);
        return std::vector<int>{p[0], p[1], p[2]};
    }
    // Pixels of 16..47 in x and y (the quad over 0.25..0.75) differ from `inside`, or outside it from black.
    void ExpectCentreSquare(const std::vector<int>& inside, const char* what) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Four bytes a pixel, rows packed without padding: pixel (16, 16) starts at byte
                // (16 * 64 + 16) * 4 = 4160.
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                const std::vector<int> at{p[0], p[1], p[2]};
                // The upper bound is exclusive: 0.75 * 64 = 48, and the last covered pixel has its
                // centre at 47.5. That gives 32 * 32 = 1024 pixels inside and 3072 outside.
                const bool in = x >= 16 && x < 48 && y >= 16 && y < 48;
                if (in)
                    wrongInside += at != inside ? 1 : 0;
                else
                    wrongOutside += at != std::vector<int>{0, 0, 0} ? 1 : 0;
            }
        // Totals are checked once, so a wrong image gives at most two failures and not one for
        // each pixel.
        EXPECT_EQ(wrongInside, 0) << what;
        EXPECT_EQ(wrongOutside, 0) << what;
    }

    ScriptMapper* mapper = nullptr;
    Morva::Shader* clearShader = nullptr;
    // Instance IDs and not pointers: an object already destroyed by the time of TearDown is simply
    // not found and is skipped.
    std::vector<int32_t> objects;
};

const std::vector<int> kGreen{0, 255, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

TEST_F(GraphicsApiPixelTest, ImmediateQuadsFillTheirRectangleUnderTheOrthoProjection) {
    MorvaEngine::Material* solid = MakeMaterial(kSolidShader);
    MGL::PushMatrix();
    // Maps 0..1 in x and y onto the whole viewport, which is why the vertices below are given as
    // fractions.
    MGL::LoadOrtho();
    ASSERT_TRUE(solid->SetPass(0));
    MGL::Begin(7);
    MGL::Vertex3(0.25f, 0.25f, 0);
    MGL::Vertex3(0.25f, 0.75f, 0);
    MGL::Vertex3(0.75f, 0.75f, 0);
    MGL::Vertex3(0.75f, 0.25f, 0);
    MGL::End();
    MGL::PopMatrix();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ExpectCentreSquare(kGreen, "GL quad");
}

TEST_F(GraphicsApiPixelTest, DrawMeshNowDrawsTheMeshWithThePassSetPassMadeCurrent) {
    using namespace MorvaEngine;
    MorvaEngine::Material* solid = MakeMaterial(kSolidShader);
    auto* mesh = managed::New<Mesh>();
    objects.push_back(mesh->GetInstanceID());
    auto* vertices = managed::Array<Vector3>::New(4);
    (*vertices)[0] = Vector3{0, 0, 0};
    (*vertices)[1] = Vector3{0, 0.5f, 0};
    (*vertices)[2] = Vector3{0.5f, 0.5f, 0};
    (*vertices)[3] = Vector3{0.5f, 0, 0};
    mesh->set_vertices(vertices);
    auto* triangles = managed::Array<int32_t>::New(6);
    // Two triangles sharing the diagonal from vertex 0 to vertex 2 cover the quad.
    const int32_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) (*triangles)[i] = indices[i];
    mesh->set_triangles(triangles);
    MGL::LoadOrtho();
    ASSERT_TRUE(solid->SetPass(0));
    // The matrix moves the half-size quad to 0.25..0.75.
    Matrix4x4 move{};
    // Steps of 5 through 16 elements hit 0, 5, 10 and 15, the diagonal, which makes an identity
    // matrix.
    for (int i = 0; i < 4; ++i) move.m[i * 5] = 1;
    // Elements 12 and 13 are the x and y translation, so the corner (0.5, 0.5) ends up at (0.75,
    // 0.75).
    move.m[12] = 0.25f;
    move.m[13] = 0.25f;
    MGraphics::DrawMeshNow(mesh, move);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ExpectCentreSquare(kGreen, "mesh");
}

TEST_F(GraphicsApiPixelTest, BlitsToANullDestinationWriteTheBackBuffer) {
    // The returned material is not needed. The call is made for its side effect of registering the
    // shader under the name that the blit without a material looks up.
    MakeMaterial(kBlitCopyShader);
    MorvaEngine::Material* twoPasses = MakeMaterial(kTwoPassShader);
    MorvaEngine::Texture2D* texture = RedUnderGreen();
    // The lambdas capture nothing, so they convert to plain function pointers. Running both passes
    // must end in black, because pass 1 multiplies source and destination by zero and so wipes out
    // the copy from pass 0.
    const struct {
        const char* name;
        void (*blit)(MorvaEngine::Texture2D*, MorvaEngine::Material*);
        std::vector<int> bottom, top;
    } cases[] = {
        {"the built-in copy", [](MorvaEngine::Texture2D* t, MorvaEngine::Material*) { MGraphics::Blit(t, nullptr); },
         kRed, kGreen},
        {"pass 0 of the material",
         [](MorvaEngine::Texture2D* t, MorvaEngine::Material* m) { MGraphics::Blit(t, nullptr, m, 0); }, kRed, kGreen},
        {"every pass of the material",
         [](MorvaEngine::Texture2D* t, MorvaEngine::Material* m) { MGraphics::Blit(t, nullptr, m); }, kBlack, kBlack},
        {"pass 1 only", [](MorvaEngine::Texture2D* t, MorvaEngine::Material* m) { MGraphics::Blit(t, nullptr, m, 1); },
         kBlack, kBlack},
    };
    for (const auto& c : cases) {
        // White first, so that a pass drawing black shows.
        const float white[4] = {1, 1, 1, 1};
        GetGfxDevice().Clear(7, white, 1.0f, 0);
        c.blit(texture, twoPasses);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
        // Columns near both sides and in the middle show that the blit spans the full width, while
        // rows 2 and 61 lie well inside the two colour halves.
        for (int x : {1, 32, 62}) {
            EXPECT_EQ(At(x, 2), c.bottom) << c.name << " x " << x;
            EXPECT_EQ(At(x, 61), c.top) << c.name << " x " << x;
        }
    }
}

TEST_F(GraphicsApiPixelTest, ClearWritesTheColourOnlyWhenAsked) {
    MGL::Clear(true, true, Color{0, 0, 1, 1});
    EXPECT_EQ(At(32, 32), kBlue);
    // Asks for red with the colour flag off. Red differs from the blue already there, so a colour
    // write that should not happen would show.
    MGL::Clear(true, false, Color{1, 0, 0, 1});
    EXPECT_EQ(At(32, 32), kBlue) << "depth and stencil only";
    MGL::Clear(false, true, Color{1, 0, 0, 1});
    // Another pixel than before, near the upper left corner, so the clear is checked away from the
    // centre too.
    EXPECT_EQ(At(5, 60), kRed);
}

}  // namespace
}  // namespace graphicsapipixeltest
