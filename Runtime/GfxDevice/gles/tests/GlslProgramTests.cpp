/*
 * Builds GLSL programs on a live GL context and checks what comes out: the split into stages,
 * attribute and uniform locations, the values sent, fog variants and binaries reused from disk. A
 * test usually constructs a GlslGpuProgramGLES from one source string, which fills a
 * CreateGpuProgramOutput with channels and parameters; the parameters are then made ready, looked
 * up or applied. To count GL calls, tests replace an entry of the gGL function table with a
 * wrapper and later put the real function back. The counters live at file scope and are shared
 * between tests, so they are zeroed before each measurement.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/gles/UniformBufferSet.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "platform/ios/SystemServices.h"
#include "testsupport/GlesTestSupport.h"

namespace {
using testsupport::GlesCapturedOutput;
using testsupport::GlesPixelTest;

// _Color is the one uniform here that becomes a value parameter, since the matrix is handled as a
// built-in. Tests that apply this program can therefore pass a buffer of just four floats.
const char* const kColorProgram =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "uniform vec4 _Color;\n"
    "varying vec4 v;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v = _Color; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying vec4 v;\n"
    "void main() { gl_FragColor = v; }\n"
    "#endif\n";

// Parameters are keyed by the index FastPropertyName gives a name, not by the string. The result
// is null when there is no such parameter, which tests also use to prove that a uniform was left
// out.
const ValueParameter* FindValue(const GpuProgramParameters& params, const char* name) {
    return params.FindValueParam(FastPropertyName(name).index);
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own while they use
// its device, state and level.
class GlslProgram : public GlesPixelTest {};

// Runs on plain strings, so it needs no GL fixture. The inner #if and #endif pair has to be
// counted, or the block would end after B instead of after C.
TEST(GlslProgramText, IfdefBlocksNestAndLeaveTheSharedText) {
    std::string block, rest;
    const std::string text =
        "#define SHARED 1\n#ifdef VERTEX\nA\n#if X\nB\n#endif\nC\n#endif\nD\n#ifdef FRAGMENT\nF\n#endif\nE";
    // The block begins with the newline that followed the directive. The closing #endif goes
    // together with its own newline, so the rest continues directly with D.
    ASSERT_TRUE(ExtractIfdefBlock("VERTEX", text, block, rest));
    EXPECT_EQ(block, "\nA\n#if X\nB\n#endif\nC\n");
    EXPECT_EQ(rest, "#define SHARED 1\nD\n#ifdef FRAGMENT\nF\n#endif\nE");
    std::string fragment, shared;
    // The second extraction works on what the first one left, so the final rest holds only the
    // text that both stages share.
    ASSERT_TRUE(ExtractIfdefBlock("FRAGMENT", rest, fragment, shared));
    EXPECT_EQ(fragment, "\nF\n");
    EXPECT_EQ(shared, "#define SHARED 1\nD\nE");
    // Absent or unclosed: an empty block and the whole text.
    EXPECT_FALSE(ExtractIfdefBlock("FRAGMENT", "#ifdef VERTEX\nx\n#endif\n", block, rest));
    EXPECT_TRUE(block.empty());
    // The single #endif closes the inner #if, which leaves the VERTEX block open to the end of the
    // text.
    EXPECT_FALSE(ExtractIfdefBlock("VERTEX", "#ifdef VERTEX\n#if A\nx\n#endif\n", block, rest));
    EXPECT_TRUE(block.empty());
}

TEST_F(GlslProgram, LinksBindsAttributesAndReadsParameters) {
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kColorProgram, output);
    ASSERT_TRUE(program.IsSupported());
    EXPECT_EQ(program.GetStageKind(), 6);
    EXPECT_EQ(output.perFogModeParameters, 1);
    ASSERT_NE(program.GetGLProgram(0), 0u);
    // Attribute locations and channel targets are numbered differently: position is location 0 in
    // GL but target 1 in the channel assignments.
    EXPECT_EQ(gGL.glGetAttribLocation(program.GetGLProgram(0), "_glesVertex"), 0);
    ASSERT_NE(output.channels, nullptr);
    EXPECT_EQ(output.channels->GetSourceForTarget(1), kShaderChannelVertex);
    ASSERT_NE(output.parameters, nullptr);
    output.parameters->MakeReady();
    const ValueParameter* color = FindValue(*output.parameters, "_Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->cols, 4);
    // For a plain uniform gpuIndex is the GL location itself, so it can be compared directly with
    // what GL reports.
    EXPECT_EQ(color->gpuIndex, gGL.glGetUniformLocation(program.GetGLProgram(0), "_Color"));
    // The model-view-projection matrix is a per-draw built-in the device sets itself.
    EXPECT_EQ(FindValue(*output.parameters, "glstate_matrix_mvp"), nullptr);
    // The matrix is absent from the value parameters because it was filed in the built-in slot
    // mat[0]; a location of 0 or more shows that the link found it.
    EXPECT_GE(output.parameters->GetBuiltinParams().mat[0].gpuIndex, 0);
    EXPECT_NE(program.GetFragmentText().find("gl_FragColor"), std::string::npos);
    // The stored stage text is the extracted block, so the directives that marked the stages must
    // be gone from it.
    EXPECT_EQ(program.GetVertexText().find("#ifdef"), std::string::npos);
}

TEST_F(GlslProgram, TheFactoryMakesProgramsOfTheRendererLevel) {
    // The prefix has to agree with the GLSL dialect behind it. In the level 3 text the #version
    // line stands outside both blocks, so it belongs to the shared text and reaches both stages.
    std::string text = std::string(level >= 3 ? "!!GLES3" : "!!GLES") +
                       (level >= 3 ? "#version 300 es\n"
                                     "#ifdef VERTEX\nin vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n"
                                     "#endif\n#ifdef FRAGMENT\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n"
                                   : kColorProgram);
    CreateGpuProgramOutput output;
    // The caller owns the returned program and deletes it at the end of the test.
    GpuProgram* program = device->CreateGpuProgram(text.c_str(), output);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    // The cast relies on the factory making a GlslGpuProgramGLES for both of these prefixes.
    EXPECT_NE(static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram(0), 0u);
    delete program;
}

TEST_F(GlslProgram, AMissingFragmentBlockIsReported) {
    // The warning quotes this global name. It outlives the test, so it is cleared at the end to
    // keep it out of later messages.
    Tintora::CurrentShaderName = "Custom/NoFragment";
    // The capture has to exist before the program does, because the errors are logged from inside
    // the constructor.
    GlesCapturedOutput output;
    CreateGpuProgramOutput created;
    GlslGpuProgramGLES program(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n", created);
    EXPECT_FALSE(program.IsSupported());
    // The shared text alone has no main: the compiler or the linker says so.
    EXPECT_EQ(output.Count("-------- GLSL error:"), 1u) << output.All();
    EXPECT_EQ(output.Count("Warning: Creation of shader 'Custom/NoFragment' failed."), 1u);
    Tintora::CurrentShaderName.clear();
}

// The first text mentions TANGENT one time, in a GLSL comment, and gets no tangent channel. The
// second declares _glesTANGENT and reads it, which makes two mentions, and the channel is bound.
TEST_F(GlslProgram, TangentIsBoundOnlyWhenTheTextUsesIt) {
    const char* once =
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\n// TANGENT\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    const char* twice =
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesTANGENT;\nattribute vec4 "
        "_glesMultiTexCoord0;\n"
        "varying vec4 t;\nvoid main() { gl_Position = _glesVertex; t = _glesTANGENT + _glesMultiTexCoord0; }\n#endif\n"
        "#ifdef FRAGMENT\nvarying vec4 t;\nvoid main() { gl_FragColor = t; }\n#endif\n";
    CreateGpuProgramOutput outputOnce, outputTwice;
    GlslGpuProgramGLES a(once, outputOnce), b(twice, outputTwice);
    ASSERT_TRUE(a.IsSupported());
    ASSERT_TRUE(b.IsSupported());
    // A source of -1 means that nothing feeds the target. The range also covers the targets after
    // 7, so a tangent bound to a neighbouring one would be noticed.
    for (int slot = 7; slot <= 11; ++slot) EXPECT_EQ(outputOnce.channels->GetSourceForTarget(slot), -1) << slot;
    EXPECT_EQ(outputTwice.channels->GetSourceForTarget(5), kShaderChannelTexCoord0);
    EXPECT_EQ(outputTwice.channels->GetSourceForTarget(7), kShaderChannelTangent);
    // Target 7 of the channel assignments corresponds to attribute location 5 in the linked
    // program.
    EXPECT_EQ(gGL.glGetAttribLocation(b.GetGLProgram(0), "_glesTANGENT"), 5);
}

TEST_F(GlslProgram, UniformArraysRegisterOneParameterPerElementUpTo99) {
    // The arrays are indexed with a value taken from the vertex, so the compiler cannot reduce
    // them to a few constant elements and the whole arrays stay active.
    const char* text =
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform vec4 morva_LightColor[8];\nuniform vec4 big[150];\n"
        "uniform vec4 _glesLightSource[4];\n"
        "varying vec4 v;\nvoid main() { int i = int(_glesVertex.w); gl_Position = _glesVertex;"
        " v = morva_LightColor[i] + big[i]; }\n#endif\n"
        "#ifdef FRAGMENT\nvarying vec4 v;\nvoid main() { gl_FragColor = v; }\n#endif\n";
    GlesCapturedOutput log;
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(text, output);
    ASSERT_TRUE(program.IsSupported()) << log.All();
    output.parameters->MakeReady();
    for (int k = 0; k < 8; ++k) {
        // An element's parameter name is the array name with the index appended and no brackets.
        // The parameter morva_LightColor3, for example, must carry the location GL reports for
        // morva_LightColor[3].
        std::string name = "morva_LightColor" + std::to_string(k);
        const ValueParameter* value = FindValue(*output.parameters, name.c_str());
        ASSERT_NE(value, nullptr) << name;
        EXPECT_TRUE(FastPropertyName(name.c_str()).IsBuiltinVector());
        EXPECT_EQ(value->gpuIndex, gGL.glGetUniformLocation(program.GetGLProgram(0),
                                                            ("morva_LightColor[" + std::to_string(k) + "]").c_str()));
    }
    // Of the 150 elements of big, the first 99 are registered, big0 to big98, and the limit is
    // logged one time rather than for each element left out.
    EXPECT_EQ(log.Count("GLSL: array sizes larger than 99 not supported"), 1u);
    EXPECT_NE(FindValue(*output.parameters, "big98"), nullptr);
    EXPECT_EQ(FindValue(*output.parameters, "big99"), nullptr);
}

TEST_F(GlslProgram, VertexTexturesFailWithoutVertexTextureUnits) {
    // The limit has to be lowered before the program is constructed, since the check runs during
    // construction.
    GetGraphicsCaps().gles.maxVertexTextures = 0;
    GlesCapturedOutput log;
    CreateGpuProgramOutput output;
    // The vertex block names tex2D only in a GLSL comment and that is enough: the use of vertex
    // textures is judged from the text, not from samplers found after linking.
    GlslGpuProgramGLES program(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\n// tex2D\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
        output);
    EXPECT_FALSE(program.IsSupported());
    EXPECT_EQ(log.Count("GLES20: vprog textures are used, but not supported."), 1u) << log.All();
    // The failure produces two messages with this prefix, the one checked above and one more.
    EXPECT_EQ(log.Count("GLES20: "), 2u);
}

int s_Uniform4Calls = 0;
// Calls the real GL function directly. Going through gGL would call this wrapper again without
// end, because the table entry points here while a test counts.
void CountingUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    ++s_Uniform4Calls;
    glUniform4fv(location, count, value);
}

TEST_F(GlslProgram, UnchangedValuesSendNothing) {
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kColorProgram, output);
    ASSERT_TRUE(program.IsSupported());
    GpuProgramParameters& params = *output.parameters;
    params.MakeReady();
    // With a single value parameter the buffer is simply the four floats of _Color, starting at
    // offset 0.
    ASSERT_EQ(params.GetValueParams().size(), 1u);
    float buffer[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    s_Uniform4Calls = 0;
    gGL.glUniform4fv = &CountingUniform4fv;
    // The first apply sends the vector. The second finds the same bytes already sent and makes no
    // GL call, so the count stays at 1.
    program.ApplyGlslProgram(params, reinterpret_cast<const uint8_t*>(buffer));
    program.ApplyGlslProgram(params, reinterpret_cast<const uint8_t*>(buffer));
    EXPECT_EQ(s_Uniform4Calls, 1);
    // One changed component is enough to send the vector again.
    buffer[0] = 0.0f;
    program.ApplyGlslProgram(params, reinterpret_cast<const uint8_t*>(buffer));
    EXPECT_EQ(s_Uniform4Calls, 2);
    gGL.glUniform4fv = &glUniform4fv;
    // Reads the values back from GL, so the test proves what arrived and not just that a call was
    // made. The fractions used have exact float representations, so plain equality works.
    GLfloat sent[4] = {};
    glGetUniformfv(program.GetGLProgram(0), params.GetValueParams()[0].gpuIndex, sent);
    EXPECT_EQ(sent[0], 0.0f);
    EXPECT_EQ(sent[2], 0.75f);
}

TEST_F(GlslProgram, DeferredApplyFormsGoThroughTheCacheAndTheDevice) {
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kColorProgram, output);
    ASSERT_TRUE(program.IsSupported());
    output.parameters->MakeReady();
    int location = output.parameters->GetValueParams()[0].gpuIndex;
    // glUniform calls act on the current program, and the setter below takes a location but no
    // program, so the right program has to be active first.
    ActivateProgramGLES(state, program.GetGLProgram(0));
    UniformValueCache cache;
    // The cache is sized from the parameters it will serve, so the location used below belongs to
    // the set it was built for.
    SizeUniformValueCache(cache, *output.parameters);
    s_Uniform4Calls = 0;
    gGL.glUniform4fv = &CountingUniform4fv;
    const float values[4] = {1, 2, 3, 4};
    // The first call sends the value and the second matches the cache. The third asks for 5
    // components, more than a vec4 has, and sends nothing either, so one GL call is expected in
    // total.
    SetUniformVectorGLES(cache, false, location, 4, values);
    SetUniformVectorGLES(cache, false, location, 4, values);
    SetUniformVectorGLES(cache, false, location, 5, values);
    gGL.glUniform4fv = &glUniform4fv;
    EXPECT_EQ(s_Uniform4Calls, 1);
    FreeUniformValueCache(cache);
    // Earlier device calls are dropped so that the list holds only the SetTexture caused by the
    // next line.
    device->ClearCalls();
    SetUniformTextureGLES(1, 2, 2, 77, 4);
    ASSERT_EQ(device->CallTexts("SetTexture").size(), 1u);
    EXPECT_NE(device->CallTexts("SetTexture")[0].find("inf"), std::string::npos) << device->CallTexts("SetTexture")[0];
}

TEST_F(GlslProgram, FogVariantsAreMadeOnceAndAFailureIsNotRetried) {
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kColorProgram, output);
    ASSERT_TRUE(program.IsSupported());
    GpuProgramParameters fogParams;
    // The return value is the fog mode that can be used, or 0 when the variant could not be made.
    // Asking for mode 1 again gives the same answer.
    EXPECT_EQ(program.CreateFogVariant(1, fogParams, output.channels), 1);
    ASSERT_NE(program.GetGLProgram(1), 0u);
    EXPECT_EQ(program.CreateFogVariant(1, fogParams, output.channels), 1);
    state.fog.fogMode = 1;
    state.fog.start = 0.0f;
    state.fog.end = 10.0f;
    float buffer[4] = {1, 0, 0, 1};
    // The variant is chosen by the fog mode in the device state, not by an argument; the return
    // value tells which one was used.
    EXPECT_EQ(program.ApplyGlslProgram(fogParams, reinterpret_cast<const uint8_t*>(buffer)), 1);
    EXPECT_EQ(state.currentProgram, program.GetGLProgram(1));
    GLfloat fog[4] = {};
    glGetUniformfv(program.GetGLProgram(1), glGetUniformLocation(program.GetGLProgram(1), "_morva_FogParams"), fog);
    // Linear fog is stored as a scale and an offset. With start 0 and end 10 the scale is -1 / (10
    // - 0) = -0.1 and the offset is 10 / (10 - 0) = 1, so a distance of 5 gives 5 * -0.1 + 1 =
    // 0.5.
    EXPECT_FLOAT_EQ(fog[2], -0.1f);
    EXPECT_FLOAT_EQ(fog[3], 1.0f);

    // No gl_Position statement: the patcher refuses, once.
    CreateGpuProgramOutput unpatchableOutput;
    GlslGpuProgramGLES unpatchable(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { vec4 p = _glesVertex; gl_PointSize = p.x; }\n"
        "#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
        unpatchableOutput);
    ASSERT_TRUE(unpatchable.IsSupported());
    GlesCapturedOutput log;
    GpuProgramParameters params;
    // Both calls report 0, but the log below holds the message just one time: the failure is
    // remembered for the mode and patching is not attempted again.
    EXPECT_EQ(unpatchable.CreateFogVariant(2, params, unpatchableOutput.channels), 0);
    EXPECT_EQ(unpatchable.CreateFogVariant(2, params, unpatchableOutput.channels), 0);
    EXPECT_TRUE(unpatchable.HasFogVariantFailed(2));
    EXPECT_EQ(log.Count("failed to patch fog code into shader"), 1u) << log.All();
    // Drawing with the failed mode uses the plain variant.
    state.fog.fogMode = 2;
    // This program has no uniforms, so there are no values to pass and the buffer may be null.
    EXPECT_EQ(unpatchable.ApplyGlslProgram(params, nullptr), 0);
    EXPECT_EQ(state.currentProgram, unpatchable.GetGLProgram(0));
}

// A remade program may place its uniforms elsewhere than the first link did. Parameters that still hold other
// locations (here the first link's two colours swapped, and a wrong matrix location) take the new link's on their
// next use, in the plain variant and in a fog variant: each value reaches its own uniform.
TEST_F(GlslProgram, ARemadeProgramsParametersTakeTheLocationsOfTheNewLink) {
    const char* const text =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "uniform vec4 _ColorA;\n"
        "uniform vec4 _ColorB;\n"
        "varying vec4 v;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v = _ColorA + _ColorB; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "varying vec4 v;\n"
        "void main() { gl_FragColor = v; }\n"
        "#endif\n";
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(text, output);
    ASSERT_TRUE(program.IsSupported());
    GpuProgramParameters fogParams;
    ASSERT_EQ(program.CreateFogVariant(1, fogParams, output.channels), 1);
    // Locations are queried only after this call, so they are those of the new link. The fog
    // variant made before it must exist again too, as the nonzero check in the loop demands.
    ASSERT_TRUE(program.RemakeAfterContextLoss());
    for (const int fogMode : {0, 1}) {
        SCOPED_TRACE(fogMode);
        const GLuint gl = program.GetGLProgram(fogMode);
        ASSERT_NE(gl, 0u);
        const GLint a = glGetUniformLocation(gl, "_ColorA"), b = glGetUniformLocation(gl, "_ColorB");
        const GLint mvp = glGetUniformLocation(gl, "glstate_matrix_mvp");
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ASSERT_NE(a, b);
        // Each colour gets the other's location, and the matrix gets one that is off by 7. If
        // these were used as they stand, A's value would land in _ColorB and B's in _ColorA.
        GpuProgramParameters stale;
        stale.AddVectorParam(b, kGlesParamFloat, 4, "_ColorA", -1, nullptr);
        stale.AddVectorParam(a, kGlesParamFloat, 4, "_ColorB", -1, nullptr);
        stale.AddMatrixParam(mvp + 7, kGlesParamFloat, "glstate_matrix_mvp", 4, 4, -1, nullptr);
        stale.MakeReady();
        // The buffer in the parameters' order: A's value, then B's.
        std::vector<float> buffer;
        for (const ValueParameter& value : stale.GetValueParams()) {
            // The value is chosen by name and not by position, so the buffer fits whatever order
            // MakeReady left the parameters in.
            const bool isA = value.name == FastPropertyName("_ColorA").index;
            buffer.insert(buffer.end(), {isA ? 0.25f : 0.5f, isA ? 0.125f : 0.75f, 0.0f, 1.0f});
        }
        state.fog.fogMode = fogMode;
        state.fog.start = 0.0f;
        state.fog.end = 10.0f;
        EXPECT_EQ(program.ApplyGlslProgram(stale, reinterpret_cast<const uint8_t*>(buffer.data())), fogMode);
        GLfloat sentA[4] = {}, sentB[4] = {};
        glGetUniformfv(gl, a, sentA);
        glGetUniformfv(gl, b, sentB);
        EXPECT_EQ(sentA[0], 0.25f);
        EXPECT_EQ(sentA[1], 0.125f);
        EXPECT_EQ(sentB[0], 0.5f);
        EXPECT_EQ(sentB[1], 0.75f);
        // The correction is written into the parameters themselves: the built-in matrix location
        // has gone from mvp + 7 to mvp.
        EXPECT_EQ(stale.GetBuiltinParams().mat[0].gpuIndex, mvp);
    }
    state.fog.fogMode = 0;
}

// --- Binary cache --------------------------------------------------------------------------------

int s_CompileCalls = 0;
// Building a program from source compiles two shaders, vertex and fragment, while linking from a
// cached binary compiles none. The cache tests tell the two paths apart by this count.
void CountingCompileShader(GLuint shader) {
    ++s_CompileCalls;
    glCompileShader(shader);
}

// Gives each test a fresh temporary caches folder and a compile counter, so that no test can find
// a binary left by another.
class GlslProgramCache : public GlesPixelTest {
  protected:
    void SetUp() override {
        GlesPixelTest::SetUp();
        // mkdtemp replaces the trailing X characters in place, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/morva-gles-cacheXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ios::SetCachesFolder(folder + "/caches");
        // The caches folder has to be set before this call, which depends on it. TearDown runs
        // even after a skip, so the temporary folder is still removed.
        if (!InitProgramBinaryCache(GetGraphicsCaps())) GTEST_SKIP() << "the context offers no program binaries";
        gGL.glCompileShader = &CountingCompileShader;
        s_CompileCalls = 0;
    }
    void TearDown() override {
        gGL.glCompileShader = &glCompileShader;
        // Turns the cache off again so that later tests do not look for files in a folder that is
        // about to be deleted.
        GetGraphicsCaps().gles.hasProgramBinary = false;
        ios::SetCachesFolder("");
        std::filesystem::remove_all(folder);
        GlesPixelTest::TearDown();
    }
    // Meaningful only while the folder holds a single file, as it does after one program was made
    // in a fresh folder. The result is empty when there is no file, and with several the last one
    // visited would win.
    std::string OnlyCacheFile() {
        std::string found;
        for (const auto& entry : std::filesystem::directory_iterator(GetProgramBinaryCacheFolder()))
            found = entry.path().string();
        return found;
    }
    std::string folder;
};

TEST_F(GlslProgramCache, ASecondProgramLinksFromTheFileWithoutCompiling) {
    struct stat info;
    ASSERT_EQ(stat(GetProgramBinaryCacheFolder().c_str(), &info), 0);
    // The folder already exists after initialisation and is open to its owner alone; the file
    // check further down expects the same of each binary.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    {
        // The first program is destroyed at the end of this scope, so the second one cannot share
        // anything with a live program and must come from the file.
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES program(kColorProgram, output);
        ASSERT_TRUE(program.IsSupported());
    }
    EXPECT_EQ(s_CompileCalls, 2);
    std::string file = OnlyCacheFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::filesystem::path(file).filename().string().size(), 32u);
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    s_CompileCalls = 0;
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kColorProgram, output);
    ASSERT_TRUE(program.IsSupported());
    EXPECT_EQ(s_CompileCalls, 0);
    output.parameters->MakeReady();
    // Parameters are read from the linked program, so a program loaded from a binary has to offer
    // the same ones as a compiled program.
    EXPECT_NE(FindValue(*output.parameters, "_Color"), nullptr);
}

TEST_F(GlslProgramCache, DamagedTinyAndOversizedFilesFallBackToCompiling) {
    {
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES program(kColorProgram, output);
        ASSERT_TRUE(program.IsSupported());
    }
    std::string file = OnlyCacheFile();
    ASSERT_FALSE(file.empty());
    std::string original;
    {
        std::ifstream in(file, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string flipped = original;
    // XOR with a nonzero constant always changes the byte, whatever the driver put there.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5A);
    flipped[0] = char(flipped[0] ^ 0x01);  // the format word too
    struct Case {
        const char* what;
        std::string contents;
    } cases[] = {
        {"flipped", flipped},
        {"three bytes", original.substr(0, 3)},
        {"oversized", original + std::string(kProgramBinaryCacheMaxFileSize, '\0')},
    };
    for (const Case& c : cases) {
        {
            // The inner scope closes the stream, so the damaged contents are on disk before the
            // program is constructed.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.contents;
        }
        s_CompileCalls = 0;
        GlesCapturedOutput quiet;
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES program(kColorProgram, output);
        EXPECT_TRUE(program.IsSupported()) << c.what;
        // Two compiles show that the file was rejected and both stages were built from source,
        // while the program still works.
        EXPECT_EQ(s_CompileCalls, 2) << c.what;
        // The compile rewrote a good file.
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadProgramBinaryCacheFile(file, bytes)) << c.what;
    }
}

TEST(GlslProgramCacheFile, SizesOutsideTheBoundsAreRefused) {
    // The first four bytes are the format word, 1 in little-endian order, and the binary follows
    // them.
    uint8_t data[8] = {1, 0, 0, 0, 9, 9, 9, 9};
    uint32_t format = 0;
    const uint8_t* binary = nullptr;
    size_t size = 0;
    // Four bytes hold a format but no binary, so they are refused; five are the smallest accepted
    // size and leave a binary of one byte.
    EXPECT_FALSE(ParseProgramBinaryCacheFile(data, 4, &format, &binary, &size));
    EXPECT_FALSE(ParseProgramBinaryCacheFile(nullptr, 8, &format, &binary, &size));
    ASSERT_TRUE(ParseProgramBinaryCacheFile(data, 5, &format, &binary, &size));
    EXPECT_EQ(format, 1u);
    EXPECT_EQ(size, 1u);
    // The binary is a pointer into the caller's buffer and not a copy, so the buffer has to
    // outlive its use.
    EXPECT_EQ(binary, data + 4);
    std::string a = MakeProgramBinaryCacheKey("r", "v", "vs", "fs", 0);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a, MakeProgramBinaryCacheKey("r", "v", "vs", "fs", 0));
    EXPECT_NE(a, MakeProgramBinaryCacheKey("r", "v", "vs", "fs", 1));
    // Both pairs of stage texts join to the same string, vsfs. The key must also depend on where
    // one text ends, or two different programs would share a file.
    EXPECT_NE(a, MakeProgramBinaryCacheKey("r", "v", "vsf", "s", 0));
    EXPECT_NE(a, MakeProgramBinaryCacheKey("r2", "v", "vs", "fs", 0));
}

TEST_F(GlslProgram, CacheStaysOffForRenderersThatCorruptBinaries) {
    // Works on a copy, so the changed renderer name does not leak into the caps that the device
    // uses.
    GraphicsCaps caps = GetGraphicsCaps();
    caps.rendererString = "Vivante GC1000";
    EXPECT_FALSE(InitProgramBinaryCache(caps));
    EXPECT_FALSE(caps.gles.hasProgramBinary);
    EXPECT_TRUE(GetProgramBinaryCacheFolder().empty());
}

}  // namespace

namespace {
TEST_F(GlslProgram, UniformBlocksBecomeConstantBuffersWithTheirOwnBuffer) {
    if (level < 3) GTEST_SKIP() << "uniform blocks are an ES 3 feature";
    const char* text =
        "#version 300 es\n"
        "#ifdef VERTEX\nin vec4 _glesVertex;\nuniform Globals { vec4 pad; vec4 tint; };\nout vec4 c;\n"
        "void main() { gl_Position = _glesVertex; c = tint + pad; }\n#endif\n"
        "#ifdef FRAGMENT\nin vec4 c;\nout vec4 color;\nvoid main() { color = c; }\n#endif\n";
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(text, output);
    ASSERT_TRUE(program.IsSupported());
    ASSERT_EQ(output.parameters->GetConstantBuffers().size(), 1u);
    const GpuProgramParameters::ConstantBuffer& block = output.parameters->GetConstantBuffers()[0];
    EXPECT_EQ(block.name, FastPropertyName("Globals").index);
    // The block holds two vec4 of 16 bytes each: pad at offset 0 and tint at offset 16, 32 bytes
    // in total.
    EXPECT_EQ(block.size, 32);
    output.parameters->MakeReady();
    // Starts at a value that is no valid index, so the 0 expected below proves that the lookup
    // wrote it.
    int cbIndex = -2;
    const ValueParameter* tint = output.parameters->FindValueParam(FastPropertyName("tint").index, &cbIndex);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(cbIndex, 0);
    EXPECT_EQ(tint->gpuIndex, 16) << "the offset inside the block stands for the location";
    // The device made the block's buffer when the program was linked.
    EXPECT_EQ(device->CallTexts("SetConstantBufferInfo").size(), 1u);
    EXPECT_EQ(state.uniformBuffers.entries.size(), 1u);
    // The buffer is found by block name and size, and the result is its index among the entries, 0
    // for the only one.
    EXPECT_EQ(FindUniformBuffer(state.uniformBuffers, block.name, 0, 32), 0);
}
}  // namespace
