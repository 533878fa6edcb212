// The post-effects framework and the bloom, blur, fast bloom and tilt-shift effects on the recording
// device: support checks and their messages, materials, border strips and helper quads, the screen-grid
// mesh caches, and per effect the blits, property values and temporaries of a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "game/effects/post-effects/Bloom.h"
#include "game/effects/post-effects/BlurBloomTiltShift.h"
#include "game/effects/post-effects/PostEffectsBase.h"
#include "game/effects/shaders/EffectShaders.h"
#include "game/effects/tests/EffectHarness.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"

namespace effecttest {
namespace {

using namespace Vantor;
using MorvaEngine::RenderTexture;

// The framework's protected members, for the checks of the base class itself.
class ProbeEffect : public PostEffectsBase {
  public:
    using PostEffectsBase::isSupported;
    using PostEffectsBase::supportDX11;
    using PostEffectsBase::supportHDRTextures;
};

// Fixture for the effect tests. The usual order is to make a camera, add the effect script, fill
// its fields, call Step so that Start checks the resources, clear the trace, render one frame and
// compare the recorded calls. Fields and device capabilities that the first check reads must
// therefore be set before Step.
class PostEffectTest : public EffectScene {
  protected:
    // Quads and Triangles keep their meshes in static caches that outlive a test. Emptying them
    // here means that a test which counts or compares meshes starts with none, whatever ran before
    // it.
    void SetUp() override {
        EffectScene::SetUp();
        Quads::Cleanup();
        Triangles::Cleanup();
    }
    // The caches are emptied before the base class tears its scene down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        Quads::Cleanup();
        Triangles::Cleanup();
        EffectScene::TearDown();
    }
    // Gives the native object's instance ID, or 0 for a null wrapper. An ID stays usable after its
    // object is destroyed, so tests take it while the object lives and later look it up with
    // FindObjectFromInstanceID, where null means destroyed. A wrapper passed here must still have
    // its native object.
    static int32_t IDOf(System::Object* wrapper) {
        return wrapper != nullptr ? GetCachedPtrFromScriptingWrapper(wrapper)->GetInstanceID() : 0;
    }
    static ProbeEffect& Probe(PostEffectsBase* effect) { return static_cast<ProbeEffect&>(*effect); }
    // The managed ToString text, which the effects put into their messages. Tests build the
    // expected log lines from it, so they do not depend on how an object is named.
    static std::string Text(MorvaEngine::Object* object) {
        return managed::Ref<MorvaEngine::Object>(object)->ToString()->ToUTF8();
    }
    // Makes a shader the device cannot run: its one pass needs the Max blend operation, which is
    // switched off first, and "Fallback Off" leaves nothing to replace it. The capability stays
    // off when the function returns, so whatever the test does next also runs without min/max
    // blending.
    MorvaEngine::Shader* UnsupportedShader() {
        GetGraphicsCaps().hasBlendMinMax = false;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText("Shader \"Test/NeedsMinMax\" { SubShader { Pass { BlendOp Max } } Fallback Off }");
        kept_.push_back(shader->GetInstanceID());
        return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
    }
    // Adds a Bloom with its four shader fields filled. Call it before Step, because the first
    // resource check happens there and an empty shader field can switch an effect off, as the Blur
    // test below shows.
    Bloom* MakeBloom(Morva::GameObject* cam) {
        auto* bloom = Script<Bloom>(cam);
        bloom->lensFlareShader = EffectShader("Hidden/PostEffects/LensFlareCreate");
        bloom->screenBlendShader = EffectShader("Hidden/PostEffects/BlendForBloom");
        bloom->blurAndFlaresShader = EffectShader("Hidden/PostEffects/BlurAndFlares");
        bloom->brightPassFilterShader = EffectShader("Hidden/PostEffects/BrightPassFilter2");
        return bloom;
    }
    // The same for the earlier variant, which uses separate shaders for its vignette, separable
    // blur, additive blend and streaks, seven in total.
    BloomAndLensFlares* MakeBloom34(Morva::GameObject* cam) {
        auto* bloom = Script<BloomAndLensFlares>(cam);
        bloom->lensFlareShader = EffectShader("Hidden/PostEffects/LensFlareCreate");
        bloom->vignetteShader = EffectShader("Hidden/PostEffects/VignetteShader");
        bloom->separableBlurShader = EffectShader("Hidden/PostEffects/SeparableBlur");
        bloom->addBrightStuffOneOneShader = EffectShader("Hidden/PostEffects/BlendOneOne");
        bloom->screenBlendShader = EffectShader("Hidden/PostEffects/BlendForBloom");
        bloom->hollywoodFlaresShader = EffectShader("Hidden/PostEffects/MultipassHollywoodFlares");
        bloom->brightPassFilterShader = EffectShader("Hidden/PostEffects/BrightPassFilterForBloom");
        return bloom;
    }
    // The number of temporaries taken in the traced frame.
    size_t Taken() const { return trace.Of("Get").size(); }
};

// --- Materials and support checks -------------------------------------------------------------------

TEST_F(PostEffectTest, MaterialsAreReusedWhileTheirShaderStaysTheSame) {
    Morva::GameObject* cam = MakeCamera();
    auto* effect = Script<PostEffectsBase>(cam);
    MorvaEngine::Shader* blend = EffectShader("Hidden/PostEffects/BlendOneOne");
    MorvaEngine::Material* made = effect->CheckShaderAndCreateMaterial(blend, nullptr);
    ASSERT_NE(made, nullptr);
    // DontSave marks the material as made at run time, so it is not written out with a scene.
    EXPECT_EQ(made->get_hideFlags(), MorvaEngine::HideFlags::DontSave);
    // Handing the previous material back in is what allows the reuse: while its shader is the
    // requested one, both functions return the same pointer instead of making a second material.
    EXPECT_EQ(effect->CheckShaderAndCreateMaterial(blend, made), made);
    EXPECT_EQ(effect->CreateMaterial(blend, made), made);
    // A material of another shader is replaced, not destroyed.
    MorvaEngine::Material* other =
        effect->CheckShaderAndCreateMaterial(EffectShader("Hidden/PostEffects/FastBlur"), made);
    EXPECT_NE(other, made);
    EXPECT_NE(FindObjectFromInstanceID(IDOf(made)), nullptr);
    // Since the replaced material stays alive, the test has two materials on its hands and records
    // both IDs in kept_.
    kept_.push_back(IDOf(made));
    kept_.push_back(IDOf(other));
    EXPECT_TRUE(effect->get_enabled());
}

TEST_F(PostEffectTest, AMissingShaderSwitchesTheEffectOffWithItsNameAndAnUnsupportedOneMarksItUnsupported) {
    Morva::GameObject* cam = MakeCamera();
    auto* effect = Script<PostEffectsBase>(cam);
    const std::string name = Text(effect);

    // CreateMaterial and CheckShaderAndCreateMaterial both return null and log the same text for a
    // missing shader, but they differ in effect: the first leaves the script enabled, the second
    // disables it.
    EXPECT_EQ(effect->CreateMaterial(nullptr, nullptr), nullptr);
    EXPECT_EQ(Logged("Missing shader in " + name), 1u);
    EXPECT_TRUE(effect->get_enabled());  // only the message

    EXPECT_EQ(effect->CheckShaderAndCreateMaterial(nullptr, nullptr), nullptr);
    // Logged counts matches over the whole test so far, so the expected number is 2 here: one from
    // CreateMaterial and one from this call.
    EXPECT_EQ(Logged("Missing shader in " + name), 2u);
    EXPECT_FALSE(effect->get_enabled());
    EXPECT_TRUE(Probe(effect).isSupported);  // unchanged

    // The previous check disabled the effect. It has to be on again for the next checks to show
    // that CreateMaterial leaves it alone.
    effect->set_enabled(true);
    MorvaEngine::Shader* unsupported = UnsupportedShader();
    // For an unsupported shader CreateMaterial is quieter still: it returns null without logging
    // or disabling. The checking variant below logs, disables and also clears isSupported, which a
    // missing shader did not do.
    EXPECT_EQ(effect->CreateMaterial(unsupported, nullptr), nullptr);
    EXPECT_TRUE(effect->get_enabled());
    EXPECT_EQ(Logged("is not supported on this platform!"), 0u);
    EXPECT_EQ(effect->CheckShaderAndCreateMaterial(unsupported, nullptr), nullptr);
    EXPECT_FALSE(effect->get_enabled());
    EXPECT_FALSE(Probe(effect).isSupported);
    EXPECT_EQ(Logged("The shader " + Text(unsupported) + " on effect " + name + " is not supported on this platform!"),
              1u);
    // Enabled again, the effect is supported again until the next check says otherwise.
    effect->set_enabled(true);
    EXPECT_TRUE(Probe(effect).isSupported);
}

TEST_F(PostEffectTest, CheckSupportAsksForDepthAndHalfFloatTexturesAsNeeded) {
    Morva::GameObject* cam = MakeCamera();
    auto* camera = Wrap<MorvaEngine::Camera>(cam->QueryComponent<Morva::Camera>());
    // The camera starts with DepthNormals so that the check can show the mode is combined and not
    // overwritten: Depth is 1 and DepthNormals is 2, and 1 | 2 gives the 3 expected below.
    camera->set_depthTextureMode(MorvaEngine::DepthTextureMode::DepthNormals);
    auto* effect = Script<PostEffectsBase>(cam);
    EXPECT_TRUE(effect->CheckSupport(true));
    EXPECT_EQ(int32_t(camera->get_depthTextureMode()), 3);  // Depth added, DepthNormals kept
    EXPECT_TRUE(Probe(effect).supportHDRTextures);
    EXPECT_FALSE(Probe(effect).supportDX11);

    GraphicsCaps& caps = GetGraphicsCaps();
    caps.supportsRenderTextureFormat[2] = false;  // no ARGBHalf
    // The second argument says whether half-float textures are required. Without the requirement
    // the lack of them just clears supportHDRTextures and the effect stays on; with it the same
    // device makes the check fail and disables the effect.
    EXPECT_TRUE(effect->CheckSupport(false, false));
    EXPECT_FALSE(Probe(effect).supportHDRTextures);
    EXPECT_TRUE(effect->get_enabled());
    EXPECT_FALSE(effect->CheckSupport(false, true));
    EXPECT_FALSE(effect->get_enabled());

    effect->set_enabled(true);
    caps.supportsRenderTextureFormat[1] = false;  // no depth render textures
    // With no arguments the depth texture is not required, so the missing format does no harm.
    // Passing true asks for it and fails. ARGBHalf is still off here too, which shows that it is
    // not required by default either.
    EXPECT_TRUE(effect->CheckSupport());
    EXPECT_FALSE(effect->CheckSupport(true));
    EXPECT_FALSE(effect->get_enabled());

    effect->set_enabled(true);
    // The capabilities change first and CheckSupport runs again before Dx11Support is asked. Under
    // the defaults the earlier check had left supportDX11 false.
    caps.shaderCaps = 50;
    caps.hasComputeShaders = true;
    EXPECT_TRUE(effect->CheckSupport());
    EXPECT_TRUE(effect->Dx11Support());
    // Without render textures for image effects even the check without arguments fails, although
    // the shader model and compute support set just above are still there.
    caps.npotRenderTextureLevel = 0;  // no image effects
    EXPECT_FALSE(effect->CheckSupport());
    EXPECT_FALSE(Probe(effect).isSupported);
}

TEST_F(PostEffectTest, TheBaseChecksWarnAndTheOutdatedShaderCheckAlwaysSaysNo) {
    Morva::GameObject* cam = MakeCamera();
    auto* effect = Script<PostEffectsBase>(cam);
    Step();  // Start asks the base CheckResources
    const std::string name = Text(effect);
    EXPECT_EQ(Logged("CheckResources () for " + name + " should be overwritten."), 1u);
    // ReportAutoDisable just writes the message. The effect is still enabled when that is tested a
    // few lines below.
    effect->ReportAutoDisable();
    EXPECT_EQ(Logged("The image effect " + name + " has been disabled as it's not supported on the current platform."),
              1u);
    MorvaEngine::Shader* shader = EffectShader("Hidden/PostEffects/BlendOneOne");
    // CheckShader answers false even for a shader the device can run, but in that case it logs and
    // leaves the effect on. With an unsupported shader it answers false and disables the effect as
    // well.
    EXPECT_FALSE(effect->CheckShader(shader));
    EXPECT_TRUE(effect->get_enabled());
    EXPECT_EQ(Logged("The shader " + Text(shader) + " on effect " + name), 1u);
    EXPECT_FALSE(effect->CheckShader(UnsupportedShader()));
    EXPECT_FALSE(effect->get_enabled());
}

TEST_F(PostEffectTest, AnEffectWithAnEmptyShaderFieldSwitchesOffOnItsFirstCheck) {
    Morva::GameObject* cam = MakeCamera();
    auto* blur = Script<Blur>(cam);
    Step();
    EXPECT_FALSE(blur->get_enabled());
    EXPECT_EQ(Logged("Missing shader in " + Text(blur)), 1u);
    // Should a frame still come (switched on again), it passes the picture through.
    blur->set_enabled(true);
    RenderTexture* source = Texture(64, 64);
    Render(cam, source, nullptr);
    // A null destination stands for the screen, which the summary writes as size 0x0. "copy" is a
    // blit without a material, so the picture goes through in one step and no temporary is taken.
    EXPECT_EQ(trace.BlitSummary(), std::vector<std::string>{"copy 0x0"});
    EXPECT_EQ(Taken(), 0u);
}

// --- Border strips and helper quads -----------------------------------------------------------------

TEST_F(PostEffectTest, DrawBorderDrawsFourOneTexelStripsPerPass) {
    Morva::GameObject* cam = MakeCamera();
    auto* effect = Script<PostEffectsBase>(cam);
    MorvaEngine::Material* material =
        effect->CreateMaterial(EffectShader("Hidden/PostEffects/BrightPassFilter2"), nullptr);
    kept_.push_back(IDOf(material));
    RenderTexture* dest = Texture(100, 50);
    // DrawBorder is called directly and not through Render, so recording is switched on and off by
    // hand around it. This keeps the calls that made the material and the texture out of the list
    // compared below.
    trace.on = true;
    effect->DrawBorder(dest, material);
    trace.on = false;
    std::vector<std::string> ops;
    for (const EffectCall& c : trace.Calls()) ops.push_back(c.op);
    std::vector<std::string> expected = {"Active", "Push", "Ortho"};
    // The material has two passes and the whole border is drawn once for each. Four strips of four
    // corners make 16 pairs of TexCoord and Vertex between one Begin and End. The coordinate comes
    // first in each pair, because a vertex takes the texture coordinate that was set before it.
    for (int pass = 0; pass < 2; ++pass) {
        expected.insert(expected.end(), {"SetPass", "Begin"});
        for (int v = 0; v < 16; ++v) expected.insert(expected.end(), {"TexCoord", "Vertex"});
        expected.push_back("End");
    }
    // The matrix is pushed and set to orthographic once, before the first pass, and popped once,
    // after the last. A Pop inside the loop would leave the second pass with the wrong projection.
    expected.push_back("Pop");
    ASSERT_EQ(ops, expected);
    EXPECT_EQ(trace.Calls()[0].dest, IDOf(dest));
    EXPECT_EQ(trace.Of("Begin")[0].values, std::vector<float>{7});
    const std::vector<EffectCall> vertices = trace.Of("Vertex");
    const std::vector<EffectCall> coords = trace.Of("TexCoord");
    // Left, right, bottom, top; corners (x1, y1), (x2, y1), (x2, y2), (x1, y2) after (0,1), (1,1), (1,0), (0,0).
    const float strips[4][4] = {{0, 0.01f, 0, 1}, {0.99f, 1, 0, 1}, {0, 1, 0, 0.02f}, {0, 1, 0.98f, 1}};
    // Each strip is x1, x2, y1, y2 in a 0 to 1 square. On a 100 x 50 target one texel is 1/100 =
    // 0.01 wide and 1/50 = 0.02 high, so the right strip starts at 1 - 0.01 = 0.99 and the top one
    // at 1 - 0.02 = 0.98.
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int s = 0; s < 4; ++s) {
        const float corners[4][2] = {{strips[s][0], strips[s][2]},
                                     {strips[s][1], strips[s][2]},
                                     {strips[s][1], strips[s][3]},
                                     {strips[s][0], strips[s][3]}};
        for (int c = 0; c < 4; ++c) {
            // Strip s and corner c give index s * 4 + c, from 0 to 15, so the positions compared
            // here are those of the first pass.
            const EffectCall& v = vertices[size_t(s * 4 + c)];
            EXPECT_NEAR(v.values[0], corners[c][0], 1e-6) << s << c;
            EXPECT_NEAR(v.values[1], corners[c][1], 1e-6) << s << c;
            EXPECT_FLOAT_EQ(v.values[2], 0.1f);
            EXPECT_EQ(coords[size_t(s * 4 + c)].values, (std::vector<float>{uvs[c][0], uvs[c][1]}));
        }
    }
    EXPECT_EQ(trace.Of("SetPass")[1].pass, 1);
}

TEST_F(PostEffectTest, TheHelperDrawsQuadsInScreenSpaceAndAcrossTheCamerasView) {
    Morva::GameObject* cam = MakeCamera();
    auto* helper = Script<PostEffectsHelper>(cam);
    // The helper's drawing functions take a ready material. A PostEffectsBase on the same camera
    // is added just to make one.
    MorvaEngine::Material* material =
        Script<PostEffectsBase>(cam)->CreateMaterial(EffectShader("Hidden/PostEffects/BlendOneOne"), nullptr);
    kept_.push_back(IDOf(material));
    RenderTexture* source = Texture(8, 8);
    RenderTexture* dest = Texture(8, 8);
    trace.on = true;
    // The arguments are x1, x2, y1, y2 and the corners go round the quad from (x1, y1). Vertex 1
    // is therefore (x2, y1) = (0.75, 0.1) and vertex 3 is (x1, y2) = (0.25, 0.9).
    PostEffectsHelper::DrawLowLevelQuad(0.25f, 0.75f, 0.1f, 0.9f, source, dest, material);
    trace.on = false;
    std::vector<EffectCall> vertices = trace.Of("Vertex");
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[1].values, (std::vector<float>{0.75f, 0.1f, 0.1f}));
    EXPECT_EQ(vertices[3].values, (std::vector<float>{0.25f, 0.9f, 0.1f}));
    EXPECT_EQ(trace.Of("Ortho").size(), 1u);
    EXPECT_EQ(trace.Of("SetPass").at(0).Texture("_MainTex"), IDOf(source));

    // Without this the four vertices of the first quad would still be in the trace and the count
    // below would be eight.
    trace.Clear();
    auto* camera = Wrap<MorvaEngine::Camera>(cam->QueryComponent<Morva::Camera>());
    trace.on = true;
    PostEffectsHelper::DrawLowLevelPlaneAlignedWithCamera(2.0f, source, dest, material, camera);
    trace.on = false;
    vertices = trace.Of("Vertex");
    ASSERT_EQ(vertices.size(), 4u);
    // With half the field of view at 30 degrees and a distance of 2, y is 2 * 0.57735 = 1.1547.
    // The half width is y times the aspect ratio 1.775, about 2.05. The plane lies at z = -2
    // because view space looks down the negative z axis.
    const float y = 2.0f * std::tan(30.0f * 3.14159265f / 180.0f);  // dist / cot(half the field of view)
    EXPECT_NEAR(vertices[0].values[0], -1.775f * y, 1e-4);
    EXPECT_NEAR(vertices[0].values[1], -y, 1e-4);
    EXPECT_NEAR(vertices[2].values[0], 1.775f * y, 1e-4);
    EXPECT_NEAR(vertices[2].values[1], y, 1e-4);
    EXPECT_FLOAT_EQ(vertices[0].values[2], -2.0f);
    // The corners are already in view space, so the model-view matrix must be the identity and the
    // camera's own projection is loaded in place of an orthographic one.
    EXPECT_EQ(trace.Of("Identity").size(), 1u);
    ASSERT_EQ(trace.Of("Projection").size(), 1u);
    const MorvaEngine::Matrix4x4 projection = camera->get_projectionMatrix();
    EXPECT_EQ(trace.Of("Projection")[0].values, std::vector<float>(projection.m, projection.m + 16));

    helper->OnRenderImage(source, dest);
    EXPECT_EQ(Logged("OnRenderImage in Helper called ..."), 1u);
}

// --- Screen-grid meshes -----------------------------------------------------------------------------

TEST_F(PostEffectTest, QuadGridsSplitIntoMeshesOfAtMost10833QuadsAndAreCachedByCellCount) {
    // The counts are four vertices per cell with at most 10833 cells in a mesh. 10833 cells give
    // 10833 * 4 = 43332 vertices in one mesh; one cell more opens a second mesh with 4. A 3 x 2
    // grid has 6 cells and 24 vertices. No cells give an empty array, not null.
    struct Case {
        int32_t width, height;
        std::vector<int32_t> vertexCounts;
    } cases[] = {{0, 7, {}}, {10833, 1, {43332}}, {10834, 1, {43332, 4}}, {3, 2, {24}}};
    for (const Case& c : cases) {
        managed::Array<MorvaEngine::Mesh*>* meshes = Quads::GetMeshes(c.width, c.height);
        ASSERT_EQ(meshes->Length(), int32_t(c.vertexCounts.size())) << c.width;
        for (int32_t i = 0; i < meshes->Length(); ++i) {
            EXPECT_EQ((*meshes)[i]->get_vertexCount(), c.vertexCounts[size_t(i)]);
            EXPECT_EQ((*meshes)[i]->get_hideFlags(), MorvaEngine::HideFlags::DontSave);
        }
        // The same array comes back, not an equal copy. This holds for the empty grid as well, for
        // which HasMeshes also says true.
        EXPECT_EQ(Quads::GetMeshes(c.width, c.height), meshes);  // the same cells: the same meshes
        EXPECT_TRUE(Quads::HasMeshes());
    }
    // The cells of a 3 x 2 grid: one degenerate quad each at (2x - 1, 2y - 1, 1), told apart by uv.
    managed::Array<MorvaEngine::Mesh*>* grid = Quads::GetMeshes(3, 2);
    MorvaEngine::Mesh* mesh = (*grid)[0];
    managed::Array<MorvaEngine::Vector3>* vertices = mesh->get_vertices();
    // Cells are numbered row by row with four vertices each, so vertex 16 opens cell 4: column 4 %
    // 3 = 1, row 4 / 3 = 1. With x = 1/3 and y = 1/2 the position is 2/3 - 1 = -1/3 and 2 * 1/2 -
    // 1 = 0.
    const MorvaEngine::Vector3 cell4 = (*vertices)[16];  // column 1, row 1
    EXPECT_NEAR(cell4.x, 2.0f / 3.0f - 1.0f, 1e-6);
    EXPECT_NEAR(cell4.y, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(cell4.z, 1.0f);
    // The next corner of the same cell has the same x, as fits a quad whose corners coincide.
    EXPECT_EQ((*vertices)[17].x, cell4.x);
    managed::Array<int32_t>* triangles = mesh->get_triangles();
    // Entries 6 to 11 are the two triangles of cell 1. Its vertices start at 4, giving 4, 5, 6 and
    // 5, 6, 7.
    EXPECT_EQ(std::vector<int32_t>(&(*triangles)[6], &(*triangles)[12]), (std::vector<int32_t>{4, 5, 6, 5, 6, 7}));
}

TEST_F(PostEffectTest, AnotherCellCountRebuildsTheCacheAndLetsGoOfTheEarlierMeshes) {
    managed::Array<MorvaEngine::Mesh*>* wide = Quads::GetMeshes(100, 50);
    // The ID is taken now, because the rebuild below destroys this mesh and its wrapper could no
    // longer be asked.
    const int32_t first = IDOf((*wide)[0]);
    // The cache compares the number of cells and not the shape: 50 x 100 and 100 x 50 are both
    // 5000 cells, so the array already built is returned. 10 x 10 is 100 cells and forces a
    // rebuild.
    EXPECT_EQ(Quads::GetMeshes(50, 100), wide);
    managed::Array<MorvaEngine::Mesh*>* other = Quads::GetMeshes(10, 10);
    EXPECT_NE(other, wide);
    EXPECT_EQ(FindObjectFromInstanceID(first), nullptr);
    const int32_t second = IDOf((*other)[0]);
    Quads::Cleanup();
    EXPECT_FALSE(Quads::HasMeshes());
    EXPECT_EQ(FindObjectFromInstanceID(second), nullptr);
    // A destroyed mesh empties the cache's claim too.
    managed::Array<MorvaEngine::Mesh*>* again = Quads::GetMeshes(10, 10);
    // A mesh can be destroyed from outside while the array still refers to it. HasMeshes notices
    // this and answers false, so the next GetMeshes builds a new array and does not hand out a
    // dead mesh.
    MorvaEngine::Object::DestroyImmediate((*again)[0]);
    EXPECT_FALSE(Quads::HasMeshes());
    EXPECT_NE(Quads::GetMeshes(10, 10), again);
}

TEST_F(PostEffectTest, TriangleGridsSplitIntoMeshesOfAtMost21666Triangles) {
    // 21667 triangles are one more than a mesh may hold. The first mesh takes 21666 * 3 = 64998
    // vertices and the second the remaining triangle with 3. As with the quads, swapping width and
    // height finds the same cache entry.
    managed::Array<MorvaEngine::Mesh*>* meshes = Triangles::GetMeshes(21667, 1);
    ASSERT_EQ(meshes->Length(), 2);
    EXPECT_EQ((*meshes)[0]->get_vertexCount(), 21666 * 3);
    EXPECT_EQ((*meshes)[1]->get_vertexCount(), 3);
    EXPECT_EQ(Triangles::GetMeshes(1, 21667), meshes);
    Triangles::Cleanup();
    EXPECT_FALSE(Triangles::HasMeshes());
}

// --- Bloom ------------------------------------------------------------------------------------------

TEST_F(PostEffectTest, BloomHighQualityFrame) {
    Morva::GameObject* cam = MakeCamera();
    Bloom* bloom = MakeBloom(cam);
    bloom->bloomBlurIterations = 2;
    Step();
    ASSERT_TRUE(bloom->get_enabled());
    RenderTexture* source = Texture(1136, 640, 0);
    Render(cam, source, nullptr);
    // Each entry is the shader, the pass and the size of the target. The 1136 x 640 frame is
    // reduced to half and then to a quarter, 284 x 160, where the bright pass and the blur work.
    // The number of entries depends on the two iterations set above, and the indices used below
    // rely on it.
    EXPECT_EQ(trace.BlitSummary(),
              (std::vector<std::string>{"BlendForBloom 2 568x320", "BlendForBloom 2 284x160", "BlendForBloom 6 284x160",
                                        "BrightPassFilter2 1 284x160",
                                        // Two iterations: vertical, horizontal, then into the accumulation.
                                        "BlurAndFlares 4 284x160", "BlurAndFlares 4 284x160", "copy 284x160",
                                        "BlurAndFlares 4 284x160", "BlurAndFlares 4 284x160",
                                        "BlendForBloom 10 284x160", "BlendForBloom 6 284x160",
                                        // Up through a half-size image and blended (Add) over the frame.
                                        "copy 568x320", "BlendForBloom 1 0x0"}));
    const std::vector<EffectCall> blits = trace.Blits();
    EXPECT_FLOAT_EQ(blits[3].Vector("_Threshhold", 0), 0.5f);  // white x 0.5
    EXPECT_FLOAT_EQ(blits[4].Vector("_Offsets", 1), 2.5f / 512.0f);
    // The horizontal offset is divided by the aspect ratio so that the blur is equally wide on
    // screen in both directions: 2.5 / 1.775 is about 1.41, over 512.
    EXPECT_FLOAT_EQ(blits[5].Vector("_Offsets", 0), 2.5f / (1136.0f / 640.0f) / 512.0f);
    // Blit 7 is the vertical blur of the second iteration, after the blurs 4 and 5 and the copy 6.
    // The spread grows by a quarter, from 2.5 to 3.125.
    EXPECT_FLOAT_EQ(blits[7].Vector("_Offsets", 1), 1.25f * 2.5f / 512.0f);
    EXPECT_FLOAT_EQ(blits.back().Vector("_Intensity", 0), 0.5f);
    EXPECT_EQ(blits.back().Texture("_ColorBuffer"), IDOf(source));
    // The accumulation starts from a cleared image; the last blur image is cleared before the copy back.
    EXPECT_EQ(trace.Of("Clear").size(), 2u);
    EXPECT_EQ(trace.Of("Restore").size(), 1u);
    for (const EffectCall& get : trace.Of("Get")) {
        // The source is not an HDR one, so the work images have the default format, 7. The HDR
        // test below shows when this becomes 2.
        EXPECT_EQ(get.format, 7);
    }
    // Nothing may be outstanding after the frame: a temporary that was taken but not released
    // would leave a count here.
    EXPECT_EQ(trace.Outstanding(), 0);
}

TEST_F(PostEffectTest, BloomClampsItsIterationsAndDrawsFlaresOnlyWithIntensity) {
    // The iteration count is kept within 1 to 10, and the clamped value is written back to the
    // script's own field: 0 becomes 1 and 25 becomes 10. The cheap case checks that 3 passes
    // unchanged.
    struct Case {
        int32_t iterations, stored;
        bool cheap;
    } cases[] = {{0, 1, false}, {25, 10, false}, {3, 3, true}};
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        Bloom* bloom = MakeBloom(cam);
        bloom->bloomBlurIterations = c.iterations;
        bloom->quality = c.cheap ? Bloom::BloomQuality::Cheap : Bloom::BloomQuality::High;
        Step();
        trace.Clear();
        Render(cam, Texture(320, 200), nullptr);
        EXPECT_EQ(bloom->bloomBlurIterations, c.stored);
        size_t blurs = 0;
        for (const EffectCall& b : trace.Blits()) blurs += b.shader == "Hidden/PostEffects/BlurAndFlares" ? 1 : 0;
        // One iteration is a vertical and a horizontal blur. With the flares off nothing else uses
        // this shader, so the count is twice the iterations.
        EXPECT_EQ(blurs, size_t(c.stored) * 2);
        // No flares: no flare image is taken.
        EXPECT_EQ(Taken(), c.cheap ? size_t(3 + 2 * c.stored) : size_t(5 + 2 * c.stored));
        EXPECT_EQ(trace.Outstanding(), 0);
    }
}

TEST_F(PostEffectTest, BloomWorksInHalfFloatsOnlyForAnHDRCameraOrWhenAskedAndTheDeviceCan) {
    // Auto goes HDR when both the source is half-float and the camera's flag is set; On needs
    // neither. In both modes the device must have ARGBHalf, otherwise the effect falls back to the
    // default format.
    struct Case {
        Bloom::HDRBloomMode mode;
        int32_t sourceFormat;
        bool cameraHdr, deviceHalf;
        int32_t workFormat, finalPass;
    } cases[] = {
        {Bloom::HDRBloomMode::Auto, 0, true, true, 7, 0},   // an ARGB32 source never goes HDR
        {Bloom::HDRBloomMode::Auto, 2, true, true, 2, 1},   // HDR: the final blend always adds
        {Bloom::HDRBloomMode::Auto, 2, false, true, 7, 0},  // the camera's flag counts
        {Bloom::HDRBloomMode::On, 0, false, true, 2, 1},
        {Bloom::HDRBloomMode::On, 0, false, false, 7, 0},  // no ARGBHalf: Default and the blend mode
        {Bloom::HDRBloomMode::Off, 2, true, true, 7, 0},
    };
    for (const Case& c : cases) {
        // The capability is set for each case before Step, because the support check that reads it
        // runs there. Leaving it from the previous case would change the result of the next.
        GetGraphicsCaps().supportsRenderTextureFormat[2] = c.deviceHalf;
        Morva::GameObject* cam = MakeCamera();
        cam->QueryComponent<Morva::Camera>()->SetHDR(c.cameraHdr);
        Bloom* bloom = MakeBloom(cam);
        bloom->hdr = c.mode;
        // Screen blending ends in pass 0 and adding in pass 1. Choosing Screen makes the switch to
        // adding under HDR visible; with Add chosen the last pass would be 1 in both situations.
        bloom->screenBlendMode = Bloom::BloomScreenBlendMode::Screen;
        Step();
        trace.Clear();
        Render(cam, Texture(64, 64, c.sourceFormat), nullptr);
        for (const EffectCall& get : trace.Of("Get")) {
            EXPECT_EQ(get.format, c.workFormat) << int(c.mode);
        }
        EXPECT_EQ(trace.Blits().back().pass, c.finalPass) << int(c.mode);
    }
}

TEST_F(PostEffectTest, BloomFlareModes) {
    struct Case {
        Bloom::LensFlareStyle style;
        bool mask;
        std::vector<std::string> flares;  // the flare blits between the blur and the final blend
    } cases[] = {
        {Bloom::LensFlareStyle::Ghosting,
         false,
         {"BrightPassFilter2 0 16x16", "BlurAndFlares 4 16x16", "BlurAndFlares 4 16x16", "LensFlareCreate -1 16x16"}},
        {Bloom::LensFlareStyle::Ghosting,
         true,
         {"BrightPassFilter2 0 16x16", "BlurAndFlares 4 16x16", "BlurAndFlares 4 16x16", "BlendForBloom 7 16x16",
          "LensFlareCreate -1 16x16"}},
        // The streaks start from a copy of the blurred bloom.
        {Bloom::LensFlareStyle::Anamorphic,
         false,
         {"copy 16x16", "BlurAndFlares 2 16x16", "BlurAndFlares 3 16x16", "BlurAndFlares 1 16x16",
          "BlurAndFlares 1 16x16", "BlurAndFlares 1 16x16", "BlurAndFlares 4 16x16", "BlurAndFlares 4 16x16",
          "BlendForBloom 9 16x16"}},
        {Bloom::LensFlareStyle::Combined,
         true,
         {"copy 16x16", "BlurAndFlares 2 16x16", "BlurAndFlares 3 16x16", "BlurAndFlares 1 16x16",
          "BlurAndFlares 1 16x16", "BlurAndFlares 1 16x16", "BlurAndFlares 4 16x16", "BlurAndFlares 4 16x16",
          "BlendForBloom 3 16x16", "LensFlareCreate -1 16x16", "BlendForBloom 9 16x16"}},
    };
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        Bloom* bloom = MakeBloom(cam);
        // One iteration for each blur keeps the lists short and fixes the positions of the blits
        // that are indexed below.
        bloom->bloomBlurIterations = 1;
        bloom->hollywoodFlareBlurIterations = 1;
        // The flares are drawn when the intensity is above zero. The value 2 also appears as a
        // factor in the colours checked below.
        bloom->lensflareIntensity = 2;
        bloom->lensflareMode = c.style;
        bloom->flareRotation = 0.5f;
        if (c.mask) bloom->lensFlareVignetteMask = Picture(8, 8);
        Step();
        trace.Clear();
        Render(cam, Texture(64, 64), nullptr);
        std::vector<std::string> summary = trace.BlitSummary();
        // Down-samples (3), bright pass, blur (2 + copy), accumulation copy back: 7; then flares; then 2.
        ASSERT_GT(summary.size(), 9u);
        // With one iteration blits 0 to 2 are the down-samples, 3 the bright pass, 4 and 5 the
        // blurs, 6 the copy and 7 the copy back, so the flares start at 8. The last two are the
        // enlarging copy and the final blend. The assertion above ensures at least ten entries, so
        // the range cannot run backwards.
        EXPECT_EQ(std::vector<std::string>(summary.begin() + 8, summary.end() - 2), c.flares) << int(c.style);
        EXPECT_EQ(trace.Outstanding(), 0);
        const std::vector<EffectCall> blits = trace.Blits();
        if (c.style != Bloom::LensFlareStyle::Ghosting) {
            const EffectCall& first = blits[9];  // the streaks' first pass
            // The streaks run along the direction given by flareRotation in radians, so the offset
            // is its cosine and sine, here (0.878, 0.479).
            EXPECT_FLOAT_EQ(first.Vector("_Offsets", 0), std::cos(0.5f));
            EXPECT_FLOAT_EQ(first.Vector("_Offsets", 1), std::sin(0.5f));
            // The blue tint 0.8 is scaled by 0.75 and by the intensity 2, which gives 1.2.
            EXPECT_FLOAT_EQ(first.Vector("_TintColor", 2), 0.8f * 0.75f * 2.0f);
            EXPECT_FLOAT_EQ(first.Vector("_Saturation", 0), 0.75f);
            EXPECT_EQ(first.source, blits[8].dest);  // what the copy wrote
            // Blits 11 to 13 are the three stretching passes. The width doubles between the last
            // two, 2 * 2.5 = 5 and then 4 * 2.5 = 10, which lengthens the streak step by step.
            EXPECT_FLOAT_EQ(blits[12].Vector("_StretchWidth", 0), 2.0f * 2.5f);
            EXPECT_FLOAT_EQ(blits[13].Vector("_StretchWidth", 0), 4.0f * 2.5f);
        }
        for (const EffectCall& b : blits)
            if (b.shader == "Hidden/PostEffects/LensFlareCreate") {
                // The flare colour carries the intensity too: 0.8 * 2 = 1.6. The Anamorphic case
                // has no such blit, so nothing is compared for it.
                EXPECT_FLOAT_EQ(b.Vector("colorD", 0), 0.8f * 2.0f);
            }
    }
}

// --- Bloom and lens flares, earlier variant ---------------------------------------------------------

TEST_F(PostEffectTest, TheEarlierBloomKeepsAtLeastOneIterationAndDiscardsItsWorkImages) {
    // Here the count has a lower bound of 1 but is not cut at 10 as in Bloom: 50 stays 50 and
    // costs a hundred blur blits.
    struct Case {
        int32_t iterations, stored;
    } cases[] = {{-3, 1}, {50, 50}};
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        BloomAndLensFlares* bloom = MakeBloom34(cam);
        bloom->bloomBlurIterations = c.iterations;
        Step();
        trace.Clear();
        RenderTexture* source = Texture(400, 200);
        Render(cam, source, nullptr);
        EXPECT_EQ(bloom->bloomBlurIterations, c.stored);
        const std::vector<EffectCall> blits = trace.Blits();
        // For one iteration this is 4 + 2 = 6 blits, for fifty 4 + 100 = 104. Blits 0 and 1 reduce
        // the image, 2 is the bright pass and the blurs start at 3.
        ASSERT_EQ(blits.size(), size_t(4 + 2 * c.stored));  // two down-samples, bright pass, blurs, final
        EXPECT_EQ(blits[2].shader, "Hidden/PostEffects/BrightPassFilterForBloom");
        EXPECT_FLOAT_EQ(blits[2].Vector("threshhold", 1), 2.0f);  // 1 / (1 - 0.5)
        EXPECT_FLOAT_EQ(blits[2].Vector("useSrcAlphaAsMask", 0), 0.5f);
        EXPECT_FLOAT_EQ(blits[3].Vector("offsets", 1), 1.5f / 512.0f);
        // Blit 5 is the first blur of the second iteration, with the spread 1.5 times larger: 2.25
        // / 512. With a single iteration, blit 5 would already be the final blend.
        if (c.stored > 1) {
            EXPECT_FLOAT_EQ(blits[5].Vector("offsets", 1), 1.5f * 1.5f / 512.0f);
        }
        EXPECT_EQ(blits.back().pass, 1);  // Add
        EXPECT_EQ(blits.back().Texture("_ColorBuffer"), IDOf(source));
        // One discard plus two per iteration: 3 in the first case and 101 in the second.
        EXPECT_EQ(trace.Of("Discard").size(), size_t(1 + 2 * c.stored));
        EXPECT_EQ(trace.Outstanding(), 0);
    }
}

TEST_F(PostEffectTest, TheEarlierBloomsFlares) {
    struct Case {
        LensflareStyle34 style;
        bool mask, hdr;
        std::vector<std::string> flares;
    } cases[] = {
        {LensflareStyle34::Ghosting,
         false,
         false,
         {"BrightPassFilterForBloom -1 16x8", "VignetteShader -1 16x8", "LensFlareCreate -1 16x8"}},
        {LensflareStyle34::Ghosting,
         true,
         true,
         {"BrightPassFilterForBloom -1 16x8", "BlendForBloom 3 16x8", "LensFlareCreate -1 16x8"}},
        {LensflareStyle34::Anamorphic,
         false,
         false,
         {"copy 16x8", "MultipassHollywoodFlares 2 16x8", "MultipassHollywoodFlares 3 16x8",
          "MultipassHollywoodFlares 1 16x8", "MultipassHollywoodFlares 1 16x8", "MultipassHollywoodFlares 1 16x8",
          "SeparableBlur -1 16x8", "SeparableBlur -1 16x8", "BlendOneOne -1 16x8"}},
        {LensflareStyle34::Combined,
         false,
         false,
         {"copy 16x8", "MultipassHollywoodFlares 2 16x8", "MultipassHollywoodFlares 3 16x8",
          "MultipassHollywoodFlares 1 16x8", "MultipassHollywoodFlares 1 16x8", "MultipassHollywoodFlares 1 16x8",
          "SeparableBlur -1 16x8", "SeparableBlur -1 16x8", "VignetteShader -1 16x8", "LensFlareCreate -1 16x8",
          "BlendOneOne -1 16x8"}},
    };
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        BloomAndLensFlares* bloom = MakeBloom34(cam);
        bloom->bloomBlurIterations = 1;
        bloom->hollywoodFlareBlurIterations = 1;
        bloom->lensflares = true;
        bloom->lensflareMode = c.style;
        bloom->hdr = c.hdr ? HDRBloomMode::On : HDRBloomMode::Off;
        // As in the Bloom test, Screen is chosen so that the change of the final pass from 0 to 1
        // under HDR can be seen.
        bloom->screenBlendMode = BloomScreenBlendMode::Screen;
        if (c.mask) bloom->lensFlareVignetteMask = Picture(8, 8);
        Step();
        trace.Clear();
        // The work images are a quarter of this size, 16 x 8, which is the size in the expected
        // lists.
        Render(cam, Texture(64, 32), nullptr);
        const std::vector<std::string> summary = trace.BlitSummary();
        ASSERT_GT(summary.size(), 6u);
        // Two down-samples, the bright pass and two blurs come first, so the flares start at blit
        // 5. Just one blit follows them, the final blend.
        EXPECT_EQ(std::vector<std::string>(summary.begin() + 5, summary.end() - 1), c.flares) << int(c.style);
        const std::vector<EffectCall> blits = trace.Blits();
        if (c.style == LensflareStyle34::Ghosting) {
            EXPECT_FLOAT_EQ(blits[5].Vector("threshhold", 0), 0.3f);
            // Without HDR the second component rescales what is left above the threshold to the
            // full range: 1 / (1 - 0.3), about 1.43. In HDR the values are not limited to 1 and
            // the factor stays 1.
            EXPECT_FLOAT_EQ(blits[5].Vector("threshhold", 1), c.hdr ? 1.0f : 1.0f / 0.7f);
            EXPECT_FLOAT_EQ(blits[5].Vector("useSrcAlphaAsMask", 0), 0.0f);
            // Without a mask texture the VignetteShader darkens the edges and takes an intensity.
            // With a mask that blit is replaced by BlendForBloom pass 3, which has no such value
            // to compare.
            if (!c.mask) {
                EXPECT_FLOAT_EQ(blits[6].Vector("vignetteIntensity", 0), 0.975f);
            }
        }
        if (c.style == LensflareStyle34::Combined) {
            // The copy is blit 5 and eight entries further, at 13, comes the vignette. Combined
            // uses the full intensity 1 where Ghosting alone uses 0.975.
            EXPECT_FLOAT_EQ(blits[13].Vector("vignetteIntensity", 0), 1.0f);
        }
        if (c.style != LensflareStyle34::Ghosting) {
            // The first streak pass must read the image the copy has just written; any other
            // source would stretch the wrong picture.
            EXPECT_EQ(blits[6].source, blits[5].dest);
        }
        EXPECT_EQ(blits.back().pass, c.hdr ? 1 : 0);
        EXPECT_EQ(trace.Outstanding(), 0);
    }
}

// --- Blur, fast bloom and tilt shift ----------------------------------------------------------------

TEST_F(PostEffectTest, BlurWorksAtItsResolutionShiftWithTheChosenPassPair) {
    // The size is shifted right by the down-sample value and the blur width scaled by the inverse
    // power of two: a shift of 1 turns 160 x 80 into 80 x 40 with a factor of 0.5. A value of 40
    // is cut to 15, where 160 >> 15 is 0 and is raised to 1, with a factor of 1 / 32768.
    // StandardGauss uses passes 1 and 2, SgxGauss 3 and 4.
    struct Case {
        int32_t downsample, iterations;
        Blur::BlurType type;
        std::vector<std::string> summary;
        float widthMod;
    } cases[] = {
        {1,
         2,
         Blur::BlurType::StandardGauss,
         {"FastBlur 0 80x40", "FastBlur 1 80x40", "FastBlur 2 80x40", "FastBlur 1 80x40", "FastBlur 2 80x40",
          "copy 0x0"},
         0.5f},
        {0, 0, Blur::BlurType::StandardGauss, {"FastBlur 0 160x80", "copy 0x0"}, 1.0f},
        {2,
         1,
         Blur::BlurType::SgxGauss,
         {"FastBlur 0 40x20", "FastBlur 3 40x20", "FastBlur 4 40x20", "copy 0x0"},
         0.25f},
        // The shift is kept to 0..15 and work textures to at least 1 x 1.
        {40, 0, Blur::BlurType::StandardGauss, {"FastBlur 0 1x1", "copy 0x0"}, 1.0f / 32768.0f},
        {-2, 0, Blur::BlurType::StandardGauss, {"FastBlur 0 160x80", "copy 0x0"}, 1.0f},
    };
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* blur = Script<Blur>(cam);
        blur->blurShader = EffectShader("Hidden/PostEffects/FastBlur");
        blur->downsample = c.downsample;
        blur->blurIterations = c.iterations;
        blur->blurType = c.type;
        Step();
        // The source is half-float on purpose, so that the format check below tells the source's
        // format from the default one.
        RenderTexture* source = Texture(160, 80, 2);
        trace.Clear();
        Render(cam, source, nullptr);
        EXPECT_EQ(trace.BlitSummary(), c.summary) << c.downsample;
        const std::vector<EffectCall> blits = trace.Blits();
        // The first two components are the blur size 3 and its negative, both scaled to the
        // reduced image: 1.5 and -1.5 at a shift of 1.
        EXPECT_FLOAT_EQ(blits[0].Vector("_Parameter", 0), 3.0f * c.widthMod);
        EXPECT_FLOAT_EQ(blits[0].Vector("_Parameter", 1), -3.0f * c.widthMod);
        if (c.iterations > 1) {
            // Blit 3 opens the second iteration, after the reduction and the first pair. Each
            // iteration widens the blur by 1, here from 1.5 to 2.5.
            EXPECT_FLOAT_EQ(blits[3].Vector("_Parameter", 0), 3.0f * c.widthMod + 1.0f);
        }
        for (const EffectCall& get : trace.Of("Get")) EXPECT_EQ(get.format, 2);  // the source's format
        EXPECT_EQ(trace.Outstanding(), 0);
    }
}

TEST_F(PostEffectTest, FastBloomThresholdsAReducedCopyAndAddsItBack) {
    // Low divides the size by four and High by two, in whole numbers. The odd height 101 shows the
    // rounding down: 101 / 4 = 25 and 101 / 2 = 50. With no iterations the reduced image goes
    // straight to the final blend.
    struct Case {
        FastBloom::Resolution resolution;
        int32_t iterations;
        std::vector<std::string> summary;
    } cases[] = {
        {FastBloom::Resolution::Low, 0, {"FastBloom 1 50x25", "FastBloom 0 0x0"}},
        {FastBloom::Resolution::High,
         1,
         {"FastBloom 1 100x50", "FastBloom 2 100x50", "FastBloom 3 100x50", "FastBloom 0 0x0"}},
    };
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* bloom = Script<FastBloom>(cam);
        bloom->fastBloomShader = EffectShader("Hidden/PostEffects/FastBloom");
        bloom->resolution = c.resolution;
        bloom->blurIterations = c.iterations;
        Step();
        RenderTexture* source = Texture(200, 101);
        trace.Clear();
        Render(cam, source, nullptr);
        EXPECT_EQ(trace.BlitSummary(), c.summary);
        const std::vector<EffectCall> blits = trace.Blits();
        // The blur width follows the resolution, so that the glow covers about the same part of
        // the screen: half the width on the image with half the size.
        const float widthMod = c.resolution == FastBloom::Resolution::Low ? 0.5f : 1.0f;
        EXPECT_FLOAT_EQ(blits[0].Vector("_Parameter", 0), widthMod);
        EXPECT_FLOAT_EQ(blits[0].Vector("_Parameter", 2), 0.25f);
        EXPECT_FLOAT_EQ(blits[0].Vector("_Parameter", 3), 0.75f);
        EXPECT_EQ(blits.back().source, IDOf(source));
        // The last blit reads the untouched source and gets the result of the blit before it as
        // the bloom image, whether that was a blur or the threshold pass itself.
        EXPECT_EQ(blits.back().Texture("_Bloom"), blits[blits.size() - 2].dest);
        EXPECT_EQ(trace.Outstanding(), 0);
    }
}

TEST_F(PostEffectTest, TiltShiftBlursStraightIntoTheDestinationOrThroughAReducedImage) {
    // The three cases fit two passes per quality step, the tilt-shift one followed by the iris
    // one. Without down-sampling one blit writes the destination directly. With a shift of 1 the
    // blur goes into a 32 x 16 image and pass 6 combines it with the full-size picture.
    struct Case {
        int32_t downsample;
        TiltShiftHdr::TiltShiftMode mode;
        TiltShiftHdr::TiltShiftQuality quality;
        float maxBlur;
        std::vector<std::string> summary;
    } cases[] = {
        {0,
         TiltShiftHdr::TiltShiftMode::TiltShiftMode,
         TiltShiftHdr::TiltShiftQuality::Normal,
         5,
         {"TiltShiftHdrLensBlur 2 64x32"}},
        {0,
         TiltShiftHdr::TiltShiftMode::IrisMode,
         TiltShiftHdr::TiltShiftQuality::High,
         -1,
         {"TiltShiftHdrLensBlur 5 64x32"}},
        {1,
         TiltShiftHdr::TiltShiftMode::IrisMode,
         TiltShiftHdr::TiltShiftQuality::Preview,
         5,
         {"TiltShiftHdrLensBlur 1 32x16", "TiltShiftHdrLensBlur 6 64x32"}},
    };
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* tilt = Script<TiltShiftHdr>(cam);
        tilt->tiltShiftShader = EffectShader("Hidden/PostEffects/TiltShiftHdrLensBlur");
        tilt->downsample = c.downsample;
        tilt->mode = c.mode;
        tilt->quality = c.quality;
        tilt->maxBlurSize = c.maxBlur;
        Step();
        // A real destination is used and not the screen, so that the summary shows 64x32 and the
        // last target can be compared by its ID.
        RenderTexture* destination = Texture(64, 32);
        trace.Clear();
        Render(cam, Texture(64, 32), destination);
        EXPECT_EQ(trace.BlitSummary(), c.summary);
        const std::vector<EffectCall> blits = trace.Blits();
        // A negative maximum blur size is raised to 0 before it reaches the shader; the 5 is
        // passed on unchanged.
        EXPECT_FLOAT_EQ(blits[0].Vector("_BlurSize", 0), c.maxBlur < 0 ? 0.0f : c.maxBlur);
        EXPECT_FLOAT_EQ(blits[0].Vector("_BlurArea", 0), 1.0f);
        EXPECT_EQ(Taken(), c.downsample == 0 ? 0u : 1u);
        if (c.downsample != 0) {
            EXPECT_EQ(blits[1].Texture("_Blurred"), blits[0].dest);
        }
        EXPECT_EQ(blits.back().dest, IDOf(destination));
        EXPECT_EQ(trace.Outstanding(), 0);
    }
}

TEST_F(PostEffectTest, TiltShiftAsksForTheDepthTextureAndNeedsDepthRenderTextures) {
    Morva::GameObject* cam = MakeCamera();
    auto* tilt = Script<TiltShiftHdr>(cam);
    tilt->tiltShiftShader = EffectShader("Hidden/PostEffects/TiltShiftHdrLensBlur");
    Step();
    EXPECT_TRUE(tilt->get_enabled());
    auto* camera = Wrap<MorvaEngine::Camera>(cam->QueryComponent<Morva::Camera>());
    // The camera asked for nothing itself, so the mode is exactly the Depth bit, 1, set by the
    // effect's check.
    EXPECT_EQ(int32_t(camera->get_depthTextureMode()), 1);

    Morva::GameObject* other = MakeCamera();
    // The format is taken away after the first effect has passed its check. In the next Step the
    // second effect starts without it, and the single message counted below shows that one effect
    // was switched off.
    GetGraphicsCaps().supportsRenderTextureFormat[1] = false;
    auto* without = Script<TiltShiftHdr>(other);
    without->tiltShiftShader = EffectShader("Hidden/PostEffects/TiltShiftHdrLensBlur");
    Step();
    EXPECT_FALSE(without->get_enabled());
    EXPECT_EQ(Logged("has been disabled as it's not supported on the current platform."), 1u);
}

TEST_F(PostEffectTest, BlurAndFastBloomDestroyTheirMaterialWhenDisabled) {
    Morva::GameObject* cam = MakeCamera();
    auto* blur = Script<Blur>(cam);
    blur->blurShader = EffectShader("Hidden/PostEffects/FastBlur");
    auto* bloom = Script<FastBloom>(cam);
    bloom->fastBloomShader = EffectShader("Hidden/PostEffects/FastBloom");
    Step();
    Render(cam, Texture(32, 32), nullptr);
    std::vector<int32_t> materials;
    for (const EffectCall& b : trace.Blits())
        if (!b.shader.empty()) materials.push_back(b.material);
    // These are the blits with a shader, not nine different materials: two effects share them, so
    // IDs repeat. The plain copy at the end of the blur has no shader and is skipped, which is why
    // the later frame counts ten blits.
    ASSERT_EQ(materials.size(), 9u);
    // No frame is run after disabling, so the lookups below also prove that the materials are
    // destroyed at once and not at some later step.
    blur->set_enabled(false);
    bloom->set_enabled(false);
    for (int32_t id : materials) {
        EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
    }
    blur->set_enabled(true);
    bloom->set_enabled(true);
    trace.Clear();
    // No Step comes between enabling and rendering, so the effects must be able to make their
    // materials again without another Start. A material still missing would turn a whole effect
    // into one plain copy and lower the count.
    Render(cam, Texture(32, 32), nullptr);
    EXPECT_EQ(trace.Outstanding(), 0);
    EXPECT_EQ(trace.Blits().size(), 10u);  // made again: both effects draw in full
}

}  // namespace
}  // namespace effecttest
