/*
 * Runs shader texts through parsing, building, subshader selection, validation and pass
 * application on a recording device. The fixture offers three ways in: a full build, a full build
 * kept for lookup by name, and a build without validation. Tests then read the built objects, the
 * recorded device calls, the error list or the captured console text. Device, capabilities,
 * callbacks and registered shaders are process-wide, so SetUp and TearDown reset them around each
 * test. The first characters of a program text decide how the device answers.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderBuild.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"
#include "testsupport/RecordingGfxDevice.h"
#include "testsupport/ShaderTextSamples.h"

// A named namespace keeps the using-directive out of the other suites of a unity batch.
namespace shader_build_tests {

using namespace Tintora;

// A GPU program the test device makes of texts starting "ok" or "!!GLES" (supported) or "bad" (refused);
// "ok6" reports stage kind 6.
class BuildTestGpuProgram : public GpuProgram {
  public:
    BuildTestGpuProgram(bool supported, int stageKind) {
        // Both members belong to the base class, so they are assigned in the body, not in an
        // initialiser list.
        m_NotSupported = !supported;
        m_StageKind = stageKind;
    }
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
};

// The recording device, answering as an OpenGL ES 2 device would for program support, with programs made
// of the test texts.
class BuildTestDevice : public testsupport::RecordingGfxDevice {
  public:
    explicit BuildTestDevice(int renderer) { m_Renderer = renderer; }
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) override {
        RecordingGfxDevice::CreateGpuProgram("", output);  // records the call; the headless answer is dropped
        // Deletes what the base call may have reported and clears the pointer, so the output
        // carries neither a false error nor a dangling pointer.
        delete output.errors;
        output.errors = nullptr;
        // This test precedes the "ok" test because "okfog" matches both: it sets the fog flag here
        // and then gets its supported program from the next line, with stage kind 0 since its
        // third character is not '6'.
        if (std::strncmp(source, "okfog", 5) == 0) output.perFogModeParameters = 1;
        if (std::strncmp(source, "ok", 2) == 0) return new BuildTestGpuProgram(true, source[2] == '6' ? 6 : 0);
        if (std::strncmp(source, "!!GLES", 6) == 0) return new BuildTestGpuProgram(true, 0);
        if (std::strncmp(source, "bad", 3) == 0) return new BuildTestGpuProgram(false, 0);
        // Any other text yields no program object at all, unlike "bad", which yields an object
        // marked unsupported.
        return nullptr;
    }
    bool IsShaderActive(int shaderType) override {
        // Called so that the query is recorded; its answer is ignored in favour of the test's own
        // flag.
        RecordingGfxDevice::IsShaderActive(shaderType);
        return fragmentActive && shaderType == kShaderFragment;
    }
    void SetThreadable(bool threadable) { m_IsThreadable = threadable; }
    bool fragmentActive = false;
};

// The map owns its shaders through raw pointers, and TearDown deletes them.
std::map<std::string, IntShader*>& BuildTestShaders() {
    static std::map<std::string, IntShader*> shaders;
    return shaders;
}
// An unknown name returns the result as default-constructed, which the fallback and UsePass tests
// rely on for missing shaders.
ShaderLookupResult FindBuildTestShader(const std::string& name, std::vector<int>&, bool) {
    auto it = BuildTestShaders().find(name);
    ShaderLookupResult result;
    if (it != BuildTestShaders().end()) {
        result.found = true;
        result.shader = it->second;
    }
    return result;
}

std::string& BuildTestConsole() {
    static std::string text;
    return text;
}
// Text is appended, so a test that wants the output of one step clears the buffer first. A single
// message is cut at 2047 characters.
int CaptureBuildTestConsole(int, const char* format, va_list args) {
    char buffer[2048];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    BuildTestConsole() += buffer;
    return 0;
}

class ShaderBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        ResetGraphicsProcessTables();
        ResetGraphicsCaps();
        // The device is handed to SetGfxDevice and ends with DestroyGfxDevice in TearDown; the
        // fixture keeps a plain pointer and does not delete it.
        device = new BuildTestDevice(kGfxRendererGLES20);
        SetGfxDevice(device);
        Tintora::StaticInitialize();
        SetFindShaderFunction(&FindBuildTestShader);
        SetConsoleFilterCallback(&CaptureBuildTestConsole);
        BuildTestConsole().clear();
        SetGlobalFogMode(0);
        // ApplyPassCallOrder turns stencil off and leaves it off, so the setting has to be
        // restored for each test.
        SetShaderStencilEnabled(true);
        ResetPendingHooksForTests();
    }
    void TearDown() override {
        // The capture goes first, so messages from the cleanup below do not land in the console
        // text.
        SetConsoleFilterCallback(nullptr);
        // Registered shaders are deleted while the device and the shader system's static data
        // still exist.
        for (auto& entry : BuildTestShaders()) delete entry.second;
        BuildTestShaders().clear();
        SetFindShaderFunction(nullptr);
        // Default-constructed services replace any lambdas a test installed.
        SetGrabPassServices(GrabPassServices());
        ResetGrabTextures();
        Tintora::StaticCleanup();
        DestroyGfxDevice();
    }
    // The parse tree and the dependency list are locals that end here, so the caller gets only the
    // shader, or null when the build is refused. The messages stay in the fixture's error list.
    std::unique_ptr<IntShader> Build(const std::string& text) {
        std::unique_ptr<ParserShader> tree;
        std::vector<int> dependencies;
        return ParseAndBuildShader(text.data(), text.size(), dependencies, false, tree, errors, device->GetRenderer(),
                                   nullptr);
    }
    // Builds and keeps the shader under its name for later lookups.
    IntShader* Register(const std::string& name, const std::string& text) {
        // Ownership moves to the map. A second shader under the same name would overwrite the
        // first pointer without deleting it, so use a name once per test.
        IntShader* shader = Build(text).release();
        EXPECT_NE(shader, nullptr) << name << ": " << Messages();
        BuildTestShaders()[name] = shader;
        return shader;
    }
    // The first subshader of a text, built without validation (the caller deletes it).
    SubShader* BuildUnvalidated(const std::string& text) {
        // Without validation, unsupported passes stay in the subshader, so a test can inspect
        // them. The tree is freed on return and only the subshader survives.
        auto tree = ParseShader(text.data(), text.size(), device->GetRenderer(), errors);
        EXPECT_NE(tree, nullptr) << text << ": " << Messages();
        if (tree == nullptr) return nullptr;
        std::vector<int> dependencies;
        return BuildSubShader(*tree->subShaders[0], dependencies, false, errors, nullptr);
    }
    std::string Messages() const {
        std::string text;
        // Each message ends with a bar, so comparing the whole string also proves that no other
        // entry exists.
        for (const auto& entry : errors.GetEntries()) text += entry.message + "|";
        return text;
    }
    static int ID(const char* name) { return FastPropertyName(name).index; }
    // The optional state lands before the pass, so tags given there belong to the subshader and
    // not to the pass.
    static std::string OnePass(const std::string& body, const std::string& subShaderState = "") {
        return "Shader \"T\" { SubShader { " + subShaderState + " Pass { " + body + " } } }";
    }
    BuildTestDevice* device = nullptr;
    ShaderErrors errors;
};

TEST_F(ShaderBuildTest, QueueNames) {
    // Names ignore case and may carry an offset after a sign or a space: "Geometry 5" is 2000 + 5
    // and "Geometry-10" is 2000 - 10. Text after the digits is ignored, so "Background+3x" is 1000
    // + 3, but a letter directly after the name makes it invalid.
    struct Case {
        const char* text;
        bool ok;
        int queue;
    } cases[] = {{"transparent+1", true, 3001}, {"OVERLAY", true, 4000},   {"Geometry 5", true, 2005},
                 {"Geometry-10", true, 1990},   {"AlphaTest", true, 2450}, {"Background+3x", true, 1003},
                 {"GeometryX", false, 0},       {"Opaque", false, 0},      {"", false, 0}};
    for (const Case& c : cases) {
        int queue = 0;
        EXPECT_EQ(ParseQueueName(c.text, &queue), c.ok) << c.text;
        // The output value is checked only on success; a failed parse makes no promise about it.
        if (c.ok) {
            EXPECT_EQ(queue, c.queue) << c.text;
        }
    }
    GraphicsCapturedLog log;
    SetConsoleFilterCallback(&CaptureBuildTestConsole);
    auto shader = Build(OnePass("", "Tags { Queue = Opaque }"));
    ASSERT_NE(shader, nullptr);
    shader->SelectSubShaders();
    // An unknown queue name falls back to the geometry queue, 2000.
    EXPECT_EQ(shader->queue, 2000);
    EXPECT_EQ(log.Count("Undefined Queue: 'Opaque'"), 2u) << "the subshader and the shader each report it";
    shader = Build(OnePass("", "Tags { \"Queue\" = \"Transparent+1\" \"IgnoreProjector\" = \"True\" }"));
    shader->SelectSubShaders();
    EXPECT_EQ(shader->queue, 3001);
    EXPECT_TRUE(shader->ignoreProjectors);
    shader = Build(OnePass(""));
    shader->SelectSubShaders();
    EXPECT_EQ(shader->queue, 2000);
    // The field keeps -1 for "no tag", while the accessor turns it into the default 2000. Code
    // that needs a real queue should use the accessor.
    EXPECT_EQ(shader->subShaders[0]->queue, -1);
    EXPECT_EQ(shader->GetSubShaderQueue(0), 2000);
}

TEST_F(ShaderBuildTest, LevelOfDetailAndLightModeFamilies) {
    auto shader = Build(
        "Shader \"L\" { SubShader { LOD 600 Pass { } } SubShader { LOD 300 Pass { } } SubShader { LOD 100 Pass { } } "
        "}");
    ASSERT_NE(shader, nullptr) << Messages();
    // A limit of 250 rules out LOD 600 and 300 and picks index 2. A limit of 50 rules out all
    // three, and selection falls back to index 0.
    shader->maximumLOD = 250;
    shader->SelectSubShaders();
    EXPECT_EQ(shader->activeSubShader, 2);
    shader->maximumLOD = 50;
    shader->SelectSubShaders();
    EXPECT_EQ(shader->activeSubShader, 0);
    // With -1 the shader has no limit of its own and the global one applies: 350 rules out 600 and
    // admits 300, so index 1 is chosen.
    shader->maximumLOD = -1;
    SetGlobalMaximumLOD(350);
    shader->SelectSubShaders();
    EXPECT_EQ(shader->activeSubShader, 1);
    // The global limit is process-wide, so it is put back before the next selections.
    SetGlobalMaximumLOD(INT32_MAX);

    auto families = [&](const std::string& first, const std::string& second) {
        auto built = Build("Shader \"F\" { SubShader { Pass { Tags { LightMode = " + first +
                           " } } } SubShader { Pass { Tags { LightMode = " + second + " } } } }");
        EXPECT_NE(built, nullptr);
        built->SelectSubShaders();
        // The four entries are copied because the shader is destroyed when the lambda returns.
        std::vector<int> result(built->familySubShader, built->familySubShader + 4);
        return result;
    };
    // Each slot holds the index of a subshader, or -1 for none. ForwardBase fills slot 2 from
    // subshader 0, while PrepassBase without a PrepassFinal pass leaves slot 3 empty.
    EXPECT_EQ(families("ForwardBase", "PrepassBase"), (std::vector<int>{-1, -1, 0, -1}));
    // PrepassFinal does fill slot 3, and the lower-case "forwardbase" shows that tag values ignore
    // case.
    EXPECT_EQ(families("PrepassFinal", "forwardbase"), (std::vector<int>{-1, -1, 1, 0}));
    EXPECT_EQ(families("Vertex", "ForwardBase"), (std::vector<int>{0, -1, -1, -1}));
    // Slot 1 takes the VertexLMRGBM pass of subshader 0 and slot 0 the Vertex pass of subshader 1,
    // so one shader can serve its slots from different subshaders.
    EXPECT_EQ(families("VertexLMRGBM", "Vertex"), (std::vector<int>{1, 0, -1, -1}));
    // An Always pass fills slots 0 and 2, and the earlier of two equal subshaders wins.
    EXPECT_EQ(families("Always", "Always"), (std::vector<int>{0, -1, 0, -1}));

    GraphicsCapturedLog log;
    auto modes = Build(
        "Shader \"M\" { SubShader { Pass { Tags { LightMode = ForwardBase } } Pass { Tags { LightMode = Forward } } "
        "Pass { Lighting On Tags { \"RequireOptions\" = \"softvegetation\" } } "
        "Pass { Tags { LightMode = ShadowCaster } } } }");
    ASSERT_NE(modes, nullptr);
    SubShader& sub = *modes->subShaders[0];
    EXPECT_EQ(sub.passes[0]->ComputeLightMode(), kLightModeForwardBase);
    // "Forward" is not a known mode: it is logged once and the pass is treated as Always.
    EXPECT_EQ(sub.passes[1]->ComputeLightMode(), kLightModeAlways);
    EXPECT_EQ(log.Count("Invalid lightMode: Forward"), 1u);
    // This pass has no LightMode tag; with its lighting switched on it is taken as a vertex-lit
    // pass.
    EXPECT_EQ(sub.passes[2]->ComputeLightMode(), kLightModeVertex);
    EXPECT_EQ(sub.passes[2]->lightModeWord, (1u << 16) | 1u);
    sub.ComputeLightModeInfo();
    EXPECT_EQ(sub.lightModeFlags, 5);
    EXPECT_EQ(sub.shadowCasterPass, 3);
    auto noShadows = Build(OnePass("", "Tags { \"ForceNoShadowCasting\" = \"True\" }"));
    noShadows->SelectSubShaders();
    EXPECT_FALSE(noShadows->subShaders[0]->castsShadows);
}

// Variants are chosen by score; the first of equal scores wins; each keyword set is searched once.
TEST_F(ShaderBuildTest, ProgramVariants) {
    int a = ShaderKeyword::Create("KW_A");
    int b = ShaderKeyword::Create("KW_B");
    // A keyword's number is its bit position in a 64-bit mask, so the 1 is widened before the
    // shift; a plain int could not reach the upper bits.
    uint64_t maskA = uint64_t(1) << a, maskB = uint64_t(1) << b;
    ParserSubProgram parsed;
    parsed.text = "ok";
    // The variants capture the parsed text and error list by reference. Programs are
    // reference-counted, so each one made here ends with Release, not delete.
    auto variants = [&](std::initializer_list<uint64_t> masks) {
        Program* program = new Program(int(masks.size()), 1);
        for (uint64_t mask : masks) program->AddSubProgram(new SubProgram(parsed, &errors, nullptr), mask);
        return program;
    };
    Program* program = variants({maskA | maskB, 0});
    // Variant 0 also needs keyword B, which is not requested, so the variant without keywords
    // scores better. The repeated request is answered from the cache, which keeps the search count
    // at 1.
    EXPECT_EQ(program->GetSubProgram(maskA), program->GetSubProgramAt(1));
    EXPECT_EQ(program->GetSubProgram(maskA), program->GetSubProgramAt(1));
    EXPECT_EQ(program->GetSearchCount(), 1);
    // A keyword set not seen before costs one more search, even though the program is the same.
    EXPECT_EQ(program->GetSubProgram(maskA | maskB), program->GetSubProgramAt(0));
    EXPECT_EQ(program->GetSearchCount(), 2);
    program->Release();
    program = variants({maskA, maskA});
    EXPECT_EQ(program->GetSubProgram(maskA), program->GetSubProgramAt(0));
    program->Release();
    program = variants({maskA, maskB});
    EXPECT_EQ(program->GetSubProgram(0), program->GetSubProgramAt(0)) << "both score -16: the first wins";
    // Many keyword sets grow the cache past its first table.
    for (uint64_t mask = 0; mask < 100; ++mask) program->GetSubProgram(mask << 32);
    // The masks 0 to 99, shifted up by 32, are 100 distinct sets. Mask 0 was already cached by the
    // check before the loop and this last request repeats 99, so the count ends at exactly 100.
    EXPECT_EQ(program->GetSubProgram(uint64_t(99) << 32), program->GetSubProgramAt(0));
    EXPECT_EQ(program->GetSearchCount(), 100);
    program->Release();

    // One refused variant makes the program unusable although a supported one is kept.
    ParserSubProgram refused;
    refused.text = "bad";
    program = new Program(2, 1);
    program->AddSubProgram(new SubProgram(refused, &errors, nullptr), 0);
    program->AddSubProgram(new SubProgram(parsed, &errors, nullptr), maskA);
    EXPECT_FALSE(program->IsUsable());
    // The refused variant is not stored, but its failure still makes the whole program unusable.
    EXPECT_EQ(program->GetSubProgramCount(), 1);
    program->Release();
    program = new Program(0, 1);
    EXPECT_FALSE(program->IsUsable());
    // A program without variants becomes usable through an ID alone. GetSubProgram still returns
    // null then, so IsUsable does not promise a sub-program.
    program->SetGpuProgramID(3);
    EXPECT_TRUE(program->IsUsable());
    EXPECT_EQ(program->GetSubProgram(0), nullptr);
    program->Release();
}

// Resolving state values: clamps, truncation, low mask bits, stencil faces by culling.
TEST_F(ShaderBuildTest, StateResolutionClamps) {
    auto shader = Build(
        OnePass("Blend [_Src] [_Dst] ColorMask [_Mask] Offset 0.37, [_Units] Stencil { ReadMask [_Read] Ref 1 }"));
    ASSERT_NE(shader, nullptr) << Messages();
    PropertySheet* sheet = shader->MakeProperties();
    sheet->SetFloat(ID("_Src"), 12.7f);
    sheet->SetFloat(ID("_Dst"), -3.0f);
    sheet->SetFloat(ID("_Mask"), 255.0f);
    sheet->SetFloat(ID("_Units"), -1.9f);
    sheet->SetFloat(ID("_Read"), 300.0f);
    Pass& pass = *shader->subShaders[0]->passes[0];
    const PassState::CacheEntry& entry = pass.state.GetDeviceStates(77, sheet);
    // The float 12.7 is limited to the highest blend factor, 10, and -3 to the lowest, 0.
    EXPECT_EQ(entry.blend.srcBlend, 10);
    EXPECT_EQ(entry.blend.dstBlend, 0);
    // Only the low four bits of the colour mask count: 255 & 15 is 15.
    EXPECT_EQ(entry.blend.renderTargetWriteMask, 15);
    // Conversion truncates toward zero, so -1.9 becomes -1 and not -2. The literal factor 0.37
    // stays a float.
    EXPECT_EQ(entry.raster.depthBias, -1);
    EXPECT_EQ(entry.raster.slopeScaledDepthBias, 0.37f);
    // The mask keeps its low eight bits: 300 - 256 is 44.
    EXPECT_EQ(entry.stencil.readMask, 44);
    EXPECT_FALSE(entry.stencil.stencilEnable) << "Ref alone leaves every face at its defaults";
    sheet->Release();

    // Stencil commands without a side go to the faces that culling leaves visible. With Cull Back,
    // the front gets Replace (2), the back keeps 0 and ZFailBack supplies 3. Where the general
    // commands cover the back too, as with Front and Off, they override ZFailBack and the value is
    // 0.
    struct FaceCase {
        const char* cull;
        bool frontGeneral, backGeneral;
    } faces[] = {{"Back", true, false}, {"Front", false, true}, {"Off", true, true}};
    for (const FaceCase& c : faces) {
        auto stencil = Build(
            OnePass(std::string("Cull ") + c.cull + " Stencil { Ref 1 Comp Always Pass Replace ZFailBack IncrSat }"));
        ASSERT_NE(stencil, nullptr);
        // Building already leaves a resolved entry in the cache, so no ApplyPass is needed before
        // reading it.
        const GfxStencilState& s = stencil->subShaders[0]->passes[0]->state.GetStateCache()[0].stencil;
        EXPECT_TRUE(s.stencilEnable) << c.cull;
        EXPECT_EQ(s.stencilPassOpFront, c.frontGeneral ? 2 : 0) << c.cull;
        EXPECT_EQ(s.stencilPassOpBack, c.backGeneral ? 2 : 0) << c.cull;
        EXPECT_EQ(s.stencilZFailOpBack, c.backGeneral ? 0 : 3) << c.cull;
        // The front compares as always (8) even with Cull Front, where that face has only its
        // defaults.
        EXPECT_EQ(s.stencilFuncFront, 8) << c.cull;
    }
}

TEST_F(ShaderBuildTest, StateCacheEntryPerSetOfReferencedValues) {
    auto shader = Build(
        "Shader \"C\" { Properties { _Own (\"own\", Float) = 1 } SubShader { Pass { ZWrite [_Other] Cull [_Own] } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    Pass& pass = *shader->subShaders[0]->passes[0];
    // _Other is referenced but not declared in the Properties block, which sets this flag.
    EXPECT_TRUE(pass.state.usesOtherProperties);
    // The list follows the order of reference in the pass: ZWrite comes before Cull, so _Other
    // precedes _Own.
    EXPECT_EQ(pass.referencedProperties, (std::vector<int>{ID("_Other"), ID("_Own")}));
    EXPECT_EQ(shader->stateProperties, (std::vector<int>{ID("_Other"), ID("_Own")}));
    PropertySheet* first = shader->MakeProperties();
    PropertySheet* second = shader->MakeProperties();
    first->SetFloat(ID("_Other"), 0.0f);
    second->SetFloat(ID("_Other"), 1.0f);
    // Counted relative to this size because building has already put entries into the cache.
    size_t before = pass.state.GetStateCache().size();
    // All three calls use key 5. The second finds the entry of the first, while the third has
    // another _Other value and needs its own, so two entries are added.
    pass.ApplyPass(5, first);
    pass.ApplyPass(5, first);
    pass.ApplyPass(5, second);
    EXPECT_EQ(pass.state.GetStateCache().size(), before + 2);
    first->Release();
    second->Release();
}

TEST_F(ShaderBuildTest, PassSupportAgainstCapabilities) {
    // Builds a new pass for every question, so each answer reflects the capabilities at that
    // moment. The unique_ptr takes over the subshader that BuildUnvalidated leaves to its caller.
    auto supported = [&](const std::string& body) {
        std::unique_ptr<SubShader> sub(BuildUnvalidated(OnePass(body)));
        return sub->passes[0]->state.IsSupported();
    };
    EXPECT_TRUE(supported("Blend One One"));
    EXPECT_FALSE(supported("BlendOp Min"));
    EXPECT_FALSE(supported("BlendOp Add, Max")) << "the alpha operation alone needs the capability too";
    EXPECT_FALSE(supported("Blend SrcColor One"));
    EXPECT_FALSE(supported("Blend One Zero, Zero One")) << "separate alpha factors need separate alpha blending";
    // Turning on these three flags makes the earlier refusals pass. The logical operation below
    // stays refused, as none of them covers it. SetUp resets the capabilities for the next test.
    GetGraphicsCaps().hasBlendMinMax = true;
    GetGraphicsCaps().hasBlendColorFactors = true;
    GetGraphicsCaps().hasSeparateAlphaBlend = true;
    EXPECT_TRUE(supported("BlendOp Min"));
    EXPECT_TRUE(supported("Blend SrcColor One"));
    EXPECT_TRUE(supported("Blend One Zero, Zero One"));
    EXPECT_FALSE(supported("BlendOp LogicalXor"));
}

// Building a pass: property records, programs and their variants, constant buffers, channel errors.
TEST_F(ShaderBuildTest, BuildPassRecordsPropertiesAndPrograms) {
    int a = ShaderKeyword::Create("VAR_A");
    int b = ShaderKeyword::Create("VAR_B");
    auto shader = Build(OnePass(
        "Color [_Tint] Material { Diffuse ([_R], [_G], 1, 1) Shininess [_Shared] } "
        "Program \"vp\" { SubProgram { \"ok a1\" Keywords { \"VAR_A\" } Vector 0 [_Shared] ConstBuffer \"CB\" 20 "
        "Vector 1 [_InBuffer] BindCB \"CB\" 2 BindCB \"CB\" 5 } "
        "SubProgram { \"ok b\" Keywords { \"VAR_B\" } } SubProgram { \"ok a2\" Keywords { \"VAR_A\" } } } "
        "Program \"fp\" { SubProgram { \"ok\" } } SetTexture [_MainTex]"));
    ASSERT_NE(shader, nullptr) << Messages();
    Pass& pass = *shader->subShaders[0]->passes[0];
    const std::vector<int>& list = shader->subShaders[0]->referencedProperties;
    // Names appear once, in the order they are first recorded, which differs from the text:
    // Shininess is recorded before the colour, so _Shared leads.
    EXPECT_EQ(list,
              (std::vector<int>{ID("_Shared"), ID("_Tint"), ID("_R"), ID("_G"), ID("_InBuffer"), ID("_MainTex")}));
    // _Shared 4 (shininess, first), _Tint 16, _R 4, _G 4, _InBuffer 16, _MainTex 88.
    EXPECT_EQ(pass.usedPropertyBytes, 4 + 16 + 4 + 4 + 16 + 88);

    Program* vertex = pass.state.GetProgram(1);
    ASSERT_NE(vertex, nullptr);
    ASSERT_EQ(vertex->GetSubProgramCount(), 3);
    // The text lists A, B, A, while the program stores A, A, B: sub-programs are grouped by
    // variant. Any index into this list must allow for that.
    EXPECT_EQ(vertex->GetKeywordMaskAt(0), uint64_t(1) << a);
    EXPECT_EQ(vertex->GetKeywordMaskAt(1), uint64_t(1) << a) << "variant A lists both of its sub-programs first";
    EXPECT_EQ(vertex->GetKeywordMaskAt(2), uint64_t(1) << b);
    const auto& buffers = vertex->GetSubProgramAt(0)->GetParameters().GetConstantBuffers();
    ASSERT_EQ(buffers.size(), 1u);
    // The declared size of 20 is rounded up to the next multiple of 16.
    EXPECT_EQ(buffers[0].size, 32);
    EXPECT_EQ(buffers[0].bindPoint, 5) << "the last bind of the name wins";
    EXPECT_EQ(vertex->GetSubProgramAt(2)->GetChannels().GetSourceForTarget(kVertexCompVertex), 0)
        << "a sub-program without bindings reads the position";

    std::unique_ptr<SubShader> bound(
        BuildUnvalidated(OnePass("BindChannels { Bind \"Vertex\", vertex Bind \"texcoord1\", texcoord3 }")));
    const ChannelAssigns& channels = bound->passes[0]->channels;
    // Sources and targets are separate sets of bits. Texcoord1 feeds target texcoord 3, so bit 1
    // of the source coordinates pairs with bit 3 of the targets, and the assignment does not count
    // as directly wired.
    EXPECT_EQ(channels.GetTargetMap(), (1u << kVertexCompVertex) | (1u << (kVertexCompTexCoord0 + 3)));
    EXPECT_EQ(channels.GetSourceMap(), (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord1));
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0 + 3), kShaderChannelTexCoord1);
    EXPECT_FALSE(channels.IsDirectlyWired());

    auto channelError = Build(OnePass("BindChannels { Bind \"normal\", color }"));
    EXPECT_EQ(channelError, nullptr);
    EXPECT_EQ(Messages(), "Invalid channel binding (1 to 2)|");

    // A variant whose only sub-program the device refuses makes the pass unsupported.
    auto refused = Build(OnePass("Program \"vp\" { SubProgram { \"bad\" } }"));
    EXPECT_EQ(refused, nullptr) << "the only subshader cannot run";
    EXPECT_NE(Messages().find("No subshaders can run on this graphics card"), std::string::npos);
}

TEST_F(ShaderBuildTest, UsePassSharingCaseAndSplit) {
    IntShader* source = Register("Lib/Source",
                                 "Shader \"Lib/Source\" { SubShader { Pass { Name \"Base\" } "
                                 "Pass { Name \"Base\" ZWrite Off } Pass { Name \"Other\" } } }");
    Pass* first = source->subShaders[0]->passes[0];
    Pass* second = source->subShaders[0]->passes[1];
    // Pass names are stored in upper case, so the reference is written as BASE. Both passes of
    // that name are taken, in order, while "Other" is not.
    auto user = Build("Shader \"U\" { SubShader { UsePass \"Lib/Source/BASE\" } }");
    ASSERT_NE(user, nullptr) << Messages();
    ASSERT_EQ(user->subShaders[0]->passes.size(), 2u);
    // The passes are shared, not copied: a change to one is seen by both shaders, and the count of
    // 2 stands for the two holders.
    EXPECT_EQ(user->subShaders[0]->passes[0], first);
    EXPECT_EQ(user->subShaders[0]->passes[1], second);
    EXPECT_EQ(first->GetRefCount(), 2);

    // The flag tells the two kinds of failure apart. "NoSlash", an empty shader part and a shader
    // part of 256 characters cannot be split. "Lib/Source/Base" splits but does not match the
    // stored upper-case name, and "Missing/BASE" splits but names no shader.
    struct Case {
        std::string passName;
        bool split;
    } dropped[] = {{"Lib/Source/Base", false},
                   {"NoSlash", true},
                   {"/BASE", true},
                   {"Missing/BASE", false},
                   {std::string(256, 's') + "/BASE", true}};
    for (const Case& c : dropped) {
        // The second subshader lets the build succeed, so the loss of the first can be seen in the
        // count.
        auto built = Build("Shader \"U\" { SubShader { UsePass \"" + c.passName + "\" } SubShader { Pass { } } }");
        ASSERT_NE(built, nullptr) << c.passName;
        EXPECT_EQ(built->subShaders.size(), 1u) << "the subshader with the use-pass is dropped: " << c.passName;
        EXPECT_EQ(Messages().find("UsePass: unable to separate") != std::string::npos, c.split) << c.passName;
    }
    // Two slashes: the shader part keeps the first one.
    Register("A/B", "Shader \"A/B\" { SubShader { Pass { Name \"P\" } } }");
    auto twoSlashes = Build("Shader \"U\" { SubShader { UsePass \"A/B/P\" } }");
    ASSERT_NE(twoSlashes, nullptr);
    EXPECT_EQ(twoSlashes->subShaders[0]->passes.size(), 1u);
}

TEST_F(ShaderBuildTest, DefaultPropertySheetFromDeclaredProperties) {
    auto shader = Build(
        "Shader \"P\" { Properties { _Col (\"c\", Color) = (1, 0.5, 0.25, 1) _Vec (\"v\", Vector) = (1, 0.5, 0.25, 1) "
        "_Amount (\"a\", Range(0, 4)) = 3 _Env (\"e\", Cube) = \"grey\" { TexGen CubeNormal Matrix [_EnvMatrix] } } "
        "SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr) << Messages();
    const PropertySheet& sheet = *shader->GetDefaultProperties();
    // Both properties hold the same four numbers; the only difference is the colour mark, so it
    // must survive the build.
    EXPECT_TRUE(sheet.IsColorProperty(ID("_Col")));
    EXPECT_FALSE(sheet.IsColorProperty(ID("_Vec")));
    EXPECT_EQ(std::vector<float>(sheet.FindVector(ID("_Col")), sheet.FindVector(ID("_Col")) + 4),
              std::vector<float>(sheet.FindVector(ID("_Vec")), sheet.FindVector(ID("_Vec")) + 4));
    EXPECT_EQ(sheet.FindFloat(ID("_Amount")), 3.0f);
    const TexEnv* env = sheet.FindTexEnv(ID("_Env"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetTexGen(), kTexGenCubeNormal);
    // Cube is dimension code 4.
    EXPECT_EQ(env->GetDeclaredDimension(), 4);
    EXPECT_EQ(env->GetMatrixName(), ID("_EnvMatrix"));
    // The default texture is kept as a property ID and not as a texture, so it can be resolved
    // later.
    EXPECT_EQ(env->GetDefaultTextureName(), ID("grey"));
    EXPECT_NE(sheet.FindVector(ID("_Env_ST")), nullptr) << "the texture's companion vectors are bound";
    // A new sheet starts with the declared defaults. It is reference-counted, so the caller
    // releases it.
    PropertySheet* copy = shader->MakeProperties();
    EXPECT_EQ(copy->FindFloat(ID("_Amount")), 3.0f);
    copy->Release();
}

TEST_F(ShaderBuildTest, FallbacksAndSelfFallback) {
    Register("Base", "Shader \"Base\" { SubShader { Pass { Name \"FromBase\" } } }");
    auto shader = Build("Shader \"S\" { SubShader { Pass { } } Fallback \"Base\" }");
    ASSERT_NE(shader, nullptr);
    // The fallback's subshaders are appended after the shader's own, so they are candidates with a
    // higher index.
    ASSERT_EQ(shader->subShaders.size(), 2u);
    EXPECT_EQ(shader->subShaders[1]->passes[0]->name, "FROMBASE");

    auto self = Build("Shader \"S\" { SubShader { Pass { } } Fallback \"S\" }");
    ASSERT_NE(self, nullptr);
    // Naming itself is a warning and not an error: the shader still builds and the fallback name
    // is emptied.
    EXPECT_EQ(self->fallbackName, "");
    ASSERT_EQ(errors.GetEntries().size(), 1u);
    EXPECT_EQ(errors.GetEntries()[0].message, "can't fallback to the same shader name 'S'");
    EXPECT_EQ(errors.GetEntries()[0].line, 0);
    EXPECT_TRUE(errors.GetEntries()[0].warning);

    auto missing = Build("Shader \"S\" { SubShader { Pass { } } Fallback \"Nowhere\" Dependency \"D\" = \"Gone\" }");
    ASSERT_NE(missing, nullptr);
    // A fallback or dependency that cannot be found is reported on the console and does not stop
    // the build.
    EXPECT_EQ(missing->subShaders.size(), 1u);
    EXPECT_NE(BuildTestConsole().find("Shader 'S': fallback shader 'Nowhere' not found\n"), std::string::npos);
    EXPECT_NE(BuildTestConsole().find("Shader 'S': dependency 'D' shader 'Gone' not found\n"), std::string::npos);

    // With the fallback off, a shader none of whose subshaders can run gives no warning.
    GetGraphicsCaps().hasFixedFunction = false;
    auto off = Build("Shader \"S\" { SubShader { Pass { } } Fallback Off }");
    EXPECT_EQ(off, nullptr);
    EXPECT_TRUE(errors.IsEmpty()) << Messages();
}

// Which subshaders survive validation, and the console warnings on the way.
TEST_F(ShaderBuildTest, ValidatePassesTable) {
    // "normal" has neither a tag nor a program, so whether it can run depends on the
    // fixed-function capability. BlendOp Min makes the others unsupported because the min/max
    // capability is off after SetUp.
    const std::string normal = "Pass { } ";
    const std::string caster = "Pass { Tags { LightMode = ShadowCaster } } ";
    const std::string unsupportedNormal = "Pass { BlendOp Min } ";
    const std::string unsupportedCaster = "Pass { Tags { LightMode = shadowcaster } BlendOp Min } ";
    const std::string unsupportedRGBM = "Pass { Tags { LightMode = vertexlmrgbm } BlendOp Min } ";
    // The support test itself reports each unsupported pass; removals add their own warning.
    const char* const kStateWarning = "shader state not supported\n";
    struct Case {
        const char* what;
        bool fixedFunction;
        std::string passes;
        bool valid;
        // The pass count and the shadow-only flag are compared only for cases that are expected to
        // be valid.
        int passCount;
        bool shadowOnly;
        const char* console;
    } cases[] = {
        {"normal then unsupported caster", true, normal + unsupportedCaster, true, 1, false, kStateWarning},
        {"unsupported caster then normal", true, unsupportedCaster + normal, true, 1, false, kStateWarning},
        {"without fixed function: unsupported normal, caster", false,
         "Pass { Name \"n\" BlendOp Min Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" "
         "} } } "
         "Pass { Tags { LightMode = ShadowCaster } Program \"vp\" { SubProgram { \"ok\" } } "
         "Program \"fp\" { SubProgram { \"ok\" } } } ",
         true, 1, true,
         "WARNING: Shader Unsupported: 'V' - Pass 'N' shader state not supported\n"
         "WARNING: Shader Unsupported: 'V' - Pass 'N' removed.\n"},
        {"without fixed function: two passes without programs", false, normal + normal, false, 0, false,
         "Pass '' removed.\n"},
        {"without fixed function: unsupported normal, supported normal", false,
         normal + "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } ", false,
         0, false, "Pass '' removed.\nWARNING: Shader Unsupported: 'V' - Has unsupported passes\n"},
        {"unsupported pass tagged VertexLMRGBM is dropped without a removal warning", true, unsupportedRGBM + normal,
         true, 1, false, kStateWarning},
        {"unsupported normal pass with fixed function", true, unsupportedNormal + normal, false, 0, false,
         kStateWarning},
    };
    for (const Case& c : cases) {
        GetGraphicsCaps().hasFixedFunction = c.fixedFunction;
        // The capture appends, so each case must start from an empty text.
        BuildTestConsole().clear();
        std::string text = "Shader \"V\" { SubShader { " + c.passes + "} }";
        std::unique_ptr<ParserShader> tree;
        ParseShader(text.data(), text.size(), 8, errors).swap(tree);
        ASSERT_NE(tree, nullptr) << c.what;
        std::vector<int> dependencies;
        SubShader* sub = BuildSubShader(*tree->subShaders[0], dependencies, false, errors, nullptr);
        // The warnings take the shader name from this global, so it must be set before validation
        // to give the 'V' in the expected texts.
        CurrentShaderName = "V";
        bool valid = sub->ValidatePasses(nullptr);
        EXPECT_EQ(valid, c.valid) << c.what;
        if (c.valid) {
            EXPECT_EQ(sub->passCount, c.passCount) << c.what;
            EXPECT_EQ(sub->shadowPassesOnly, c.shadowOnly) << c.what;
        }
        EXPECT_NE(BuildTestConsole().find(c.console), std::string::npos) << c.what << ": " << BuildTestConsole();
        // With fixed function, no removal warning may appear. Without it both sides are the same
        // call, so the line makes no demand.
        EXPECT_EQ(BuildTestConsole().find("removed."),
                  c.fixedFunction ? std::string::npos : BuildTestConsole().find("removed."))
            << c.what;
        if (std::string(c.what) == std::string("unsupported caster then normal")) {
            EXPECT_EQ(sub->FindLightModePass(kLightModeShadowCaster), 0);
        }
        if (std::string(c.what) == std::string("normal then unsupported caster")) {
            EXPECT_EQ(sub->FindLightModePass(kLightModeShadowCaster), -1);
        }
        // The subshader is a raw pointer. The ASSERT on the tree comes before it is built, so
        // leaving the test there does not leak it.
        delete sub;
    }
}

// Applying a pass talks to the device in a fixed order.
TEST_F(ShaderBuildTest, ApplyPassCallOrder) {
    auto shader = Build(
        OnePass("Fog { Mode Linear } Lighting On SeparateSpecular On Color (1,0,0,1) Stencil { Ref [_Ref] Comp Equal } "
                "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }"));
    ASSERT_NE(shader, nullptr) << Messages();
    PropertySheet* sheet = shader->MakeProperties();
    sheet->SetFloat(ID("_Ref"), 3.9f);
    Pass& pass = *shader->subShaders[0]->passes[0];
    // Building also calls the device, so the record is cleared to leave only the calls of
    // ApplyPass.
    device->ClearCalls();
    const ChannelAssigns* channels = pass.ApplyPass(0, sheet);
    ASSERT_NE(channels, nullptr);
    std::vector<std::string> names;
    for (const auto& call : device->GetCalls()) names.push_back(call.name);
    // An explicit fog mode enables fog, lighting adds the material, and no active fragment program
    // means that the texture combiners come last.
    EXPECT_EQ(names, (std::vector<std::string>{"EnableFog", "SetShadersThreadable", "SetFFLighting", "SetMaterial",
                                               "SetColor", "SetBlendState", "SetDepthState", "SetRasterState",
                                               "SetStencilState", "IsShaderActive", "SetTextureCombiners"}));
    // The reference value 3.9 is truncated to 3.
    EXPECT_EQ(device->CallTexts("SetStencilState")[0], "SetStencilState(null, 3)");
    EXPECT_EQ(device->CallTexts("SetFFLighting")[0], "SetFFLighting(true, true, 0)");

    // Stencil off for the lighting code, global fog off, an active fragment program: no stencil, no combiners.
    SetShaderStencilEnabled(false);
    device->fragmentActive = true;
    auto plain = Build(OnePass("Fog { Mode Global }"));
    device->ClearCalls();
    // ApplyPass returns a pointer to the pass's own channel table, so the address is compared. It
    // is valid only as long as the pass.
    EXPECT_EQ(plain->subShaders[0]->passes[0]->ApplyPass(0, sheet), &plain->subShaders[0]->passes[0]->channels);
    names.clear();
    for (const auto& call : device->GetCalls()) names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"DisableFog", "SetShadersThreadable", "SetFFLighting", "SetColor",
                                               "SetBlendState", "SetDepthState", "SetRasterState", "IsShaderActive"}));
    sheet->Release();
}

TEST_F(ShaderBuildTest, FailedProgramsUseTheErrorShaderOrNothing) {
    // The text "ok6" makes a supported program of stage kind 6, so the build succeeds and the
    // program is left out only when programs are selected.
    auto shader = Build(OnePass("Program \"fp\" { SubProgram { \"ok6\" } }"));
    ASSERT_NE(shader, nullptr) << Messages();
    // The array is not initialised, so the check below relies on SelectPrograms writing all six
    // slots.
    SubProgram* selected[6];
    shader->subShaders[0]->passes[0]->state.SelectPrograms(selected, nullptr);
    for (SubProgram* program : selected) EXPECT_EQ(program, nullptr) << "no error shader is installed yet";
}

TEST_F(ShaderBuildTest, GrabPassesWithoutTextures) {
    std::unique_ptr<SubShader> sub(
        BuildUnvalidated("Shader \"G\" { SubShader { GrabPass { \"_Named\" } GrabPass { } Pass { } } }"));
    Pass& named = *sub->passes[0];
    Pass& shared = *sub->passes[1];
    EXPECT_EQ(named.grabTextureID, ID("_Named"));
    // A grab pass without a name has -1, which marks the shared texture that is grabbed anew each
    // time.
    EXPECT_EQ(shared.grabTextureID, -1);
    SetGrabPassServices(GrabPassServices());  // the render-texture pool installs its own at start-up
    EXPECT_FALSE(named.IsSupported(nullptr)) << "no render textures without the pool";
    EXPECT_EQ(named.ApplyPass(0, nullptr), nullptr);

    // Statics can be used by lambdas without a capture list, so the services can count into them.
    static int takes = 0, grabs = 0, binds = 0;
    static void* nextTexture = nullptr;
    takes = grabs = binds = 0;
    GrabPassServices services;
    services.renderTexturesEnabled = [] { return true; };
    services.getCurrentCamera = [](GrabCameraInfo& camera) {
        // The camera reports a 64 by 32 view, so the grab has an area to take.
        camera.width = 64;
        camera.height = 32;
        camera.projection[0] = camera.projection[5] = camera.projection[10] = camera.projection[15] = 1.0f;
        return true;
    };
    services.getTempBuffer = [](int, int, int, int, int) {
        ++takes;
        return nextTexture;
    };
    services.releaseTempBuffer = [](void*) {};
    services.grabPixels = [](void*, const int*) { ++grabs; };
    services.bindGlobalTexture = [](void*, int) { ++binds; };
    SetGrabPassServices(services);
    EXPECT_TRUE(named.IsSupported(nullptr));

    // No texture available: nothing is grabbed or bound; the empty entry is reused, not doubled.
    named.ApplyPass(0, nullptr);
    EXPECT_EQ(grabs + binds, 0);
    // Any non-null address serves as a texture because the services only count. It is static so
    // that the address outlives the test body until TearDown resets the grab textures.
    static int texture = 0;
    nextTexture = &texture;
    named.ApplyPass(0, nullptr);
    named.ApplyPass(0, nullptr);
    // The first apply took nothing, the second took and grabbed, and the third reused that texture
    // but bound it again.
    EXPECT_EQ(takes, 2) << "one failed take, then one take for the name";
    EXPECT_EQ(grabs, 1) << "one grab per name until the textures are released";
    EXPECT_EQ(binds, 2);
    shared.ApplyPass(0, nullptr);
    shared.ApplyPass(0, nullptr);
    EXPECT_EQ(grabs, 3) << "the shared texture grabs anew each time";
    // Releasing forgets the texture kept under the name, so the next apply grabs again and raises
    // the count from 3 to 4.
    ReleaseGrabTextures();
    named.ApplyPass(0, nullptr);
    EXPECT_EQ(grabs, 4);
}

TEST_F(ShaderBuildTest, SetShadersForDeviceOnMainThreadAndThreadableDevices) {
    auto shader = Build(OnePass("Program \"vp\" { SubProgram { \"ok\" Vector 0 [_V] Matrix 1 [_M] } }"));
    ASSERT_NE(shader, nullptr) << Messages();
    SubProgram* selected[6];
    shader->subShaders[0]->passes[0]->state.SelectPrograms(selected, nullptr);
    // Slot 1 is the vertex program.
    ASSERT_NE(selected[1], nullptr);
    device->ClearCalls();
    SetShadersForDevice(*device, selected, nullptr);
    EXPECT_EQ(device->CallTexts("SetShadersThreadable").size(), 1u);
    EXPECT_EQ(device->CallTexts("SetShadersMainThread").size(), 0u);
    // The value buffer holds a vector (16 bytes) and a matrix (count and 16 floats).
    EXPECT_EQ(selected[1]->GetParameters().GetValuesSize(), 16 + 68);
    GraphicsCapturedLog log;
    // This flag alone decides which of the two device calls hands over the programs; the selection
    // itself stays the same.
    device->SetThreadable(false);
    device->ClearCalls();
    SetShadersForDevice(*device, selected, nullptr);
    EXPECT_EQ(device->CallTexts("SetShadersMainThread").size(), 1u);
    EXPECT_EQ(device->CallTexts("SetShadersThreadable").size(), 0u);
    // Set back so that the hash checks run with the threadable device again.
    device->SetThreadable(true);

    // The values hash follows the values the programs read, the pass and the mask.
    Pass& pass = *shader->subShaders[0]->passes[0];
    PropertySheet* sheet = shader->MakeProperties();
    float one[4] = {1, 2, 3, 4};
    sheet->SetVector(ID("_V"), one);
    uint32_t first = pass.ComputeProgramValuesHash(0, sheet);
    // Equal input must give an equal hash, or the inequality checks that follow would prove
    // nothing.
    EXPECT_EQ(pass.ComputeProgramValuesHash(0, sheet), first);
    EXPECT_NE(pass.ComputeProgramValuesHash(1, sheet), first);
    // Changing one component from 3 to 5 is enough, because the vertex program reads the whole
    // vector.
    one[2] = 5;
    sheet->SetVector(ID("_V"), one);
    EXPECT_NE(pass.ComputeProgramValuesHash(0, sheet), first);
    sheet->Release();
}

// Programs with parameter sets per fog mode get the set of the applied fog mode made once, on first use.
TEST_F(ShaderBuildTest, ParameterSetsPerFogModeAreMadeOnFirstUse) {
    auto shader = Build(OnePass("Fog { Mode Exp } Program \"vp\" { SubProgram { \"okfog\" } }"));
    ASSERT_NE(shader, nullptr) << Messages();
    Pass& pass = *shader->subShaders[0]->passes[0];
    Program* program = pass.state.GetProgram(kShaderProgramVertex);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->GetSubProgramAt(0)->HasPerFogModeParameters());
    // Cleared after the build, so the single creation call below must come from applying the pass.
    device->ClearCalls();
    pass.ApplyPass(0, nullptr);
    pass.ApplyPass(0, nullptr);
    // Two applies lead to one creation, for mode 2, the one the pass names as Exp. Mode 1 gets no
    // set, as it was not applied.
    EXPECT_EQ(device->CallTexts("CreateShaderParameters"),
              (std::vector<std::string>{"CreateShaderParameters(ptr, 2)"}));
    EXPECT_TRUE(program->GetSubProgramAt(0)->HasParametersForFogMode(2));
    EXPECT_FALSE(program->GetSubProgramAt(0)->HasParametersForFogMode(1));
}

// A pass whose state cache is empty makes the entry of the key it is applied with.
TEST_F(ShaderBuildTest, ApplyingWithAnEmptyCacheMakesTheKeysEntry) {
    std::unique_ptr<SubShader> sub(BuildUnvalidated(OnePass("ZWrite Off")));
    Pass& pass = *sub->passes[0];
    // Building leaves an entry behind, so the cache is emptied by hand to reach this path.
    pass.state.stateCache.clear();
    pass.ApplyPass(9, nullptr);
    ASSERT_EQ(pass.state.GetStateCache().size(), 1u);
    EXPECT_EQ(pass.state.GetStateCache()[0].key, 9);
    EXPECT_FALSE(pass.state.GetStateCache()[0].depth.depthWrite);
    pass.ApplyPass(10, nullptr);
    // The pass has only literal states, so a second key needs no entry of its own.
    EXPECT_EQ(pass.state.GetStateCache().size(), 1u) << "a key the material did not prepare uses the first entry";
}

// Our own sample texts build; random edits of them never crash, and every rejected one leaves an entry.
TEST_F(ShaderBuildTest, SamplesBuildAndMutationsEndWithAnErrorEntry) {
    const std::vector<std::string> samples = testsupport::ShaderTextSamples();
    for (const std::string& sample : samples) {
        // The samples are only parsed here; "no errors" still allows warnings.
        auto tree = ParseShader(sample.data(), sample.size(), kGfxRendererGLES20, errors);
        EXPECT_NE(tree, nullptr) << sample << ": " << Messages();
        EXPECT_FALSE(errors.HasErrors()) << sample << ": " << Messages();
    }
    GrabPassServices services;  // render textures on, no camera: grab passes run and grab nothing
    services.renderTexturesEnabled = [] { return true; };
    SetGrabPassServices(services);
    auto big = Build(testsupport::MakeShaderText(200));
    ASSERT_NE(big, nullptr) << Messages();
    EXPECT_EQ(big->subShaders.size(), 10u);
    big->SelectSubShaders();
    PropertySheet* sheet = big->MakeProperties();
    // Passes of every subshader are applied, not just those of the active one, so code that
    // selection would skip runs too.
    for (SubShader* sub : big->subShaders)
        for (Pass* pass : sub->passes) pass->ApplyPass(0, sheet);
    sheet->Release();

    // The fixed seed repeats the same edits on each run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(20261217);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::string text = samples[random() % samples.size()];
        int edits = 1 + int(random() % 4);
        // Erasing can empty the text, and the next position would then be taken modulo zero, so
        // the loop stops first.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    // Any byte value can occur, zero included, which is why the text is passed
                    // with its size below.
                    text[at] = char(random() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + random() % 8);
                    break;
                case 2:
                    // The copied piece is a separate string made before the insertion, and both
                    // its length and the erased range above are cut at the end of the text.
                    text.insert(at, text.substr(random() % text.size(), 1 + random() % 16));
                    break;
                default:
                    // The literal has 17 characters and a terminator, so index 17 is in bounds and
                    // inserts a zero byte.
                    text.insert(at, 1, "{}()[]\"/*-+,= \n\r#"[random() % 18]);
                    break;
            }
        }
        std::unique_ptr<ParserShader> tree;
        std::vector<int> dependencies;
        auto shader = ParseAndBuildShader(text.data(), text.size(), dependencies, false, tree, errors,
                                          kGfxRendererGLES20, nullptr);
        // No tree means that parsing failed, which must leave a real error.
        if (tree == nullptr) {
            ASSERT_TRUE(errors.HasErrors()) << text;
        }
        // A tree can exist while the shader is still refused, for instance when no subshader can
        // run. Any entry is enough then, a warning included.
        if (shader == nullptr) {
            ASSERT_FALSE(errors.IsEmpty()) << text;
        }
        if (shader != nullptr) {
            shader->SelectSubShaders();
            // The passes get no property sheet, so unresolved references in damaged texts are
            // exercised as well.
            for (SubShader* sub : shader->subShaders)
                for (Pass* pass : sub->passes) pass->ApplyPass(0, nullptr);
        }
    }
}

}  // namespace shader_build_tests
