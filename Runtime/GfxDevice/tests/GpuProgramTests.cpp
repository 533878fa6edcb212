#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"

namespace {

// A program that remembers the text it was made from.
class TextRecordingProgram : public GpuProgram {
  public:
    explicit TextRecordingProgram(const char* text) : source(text) {}
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    std::string source;
};
GpuProgram* MakeTextRecordingProgram(const char* text, CreateGpuProgramOutput&) {
    return new TextRecordingProgram(text);
}

TEST(GpuProgram, PrefixesDecideByRenderer) {
    RegisterGpuProgramConstructor(kGpuProgramTextGLES2, &MakeTextRecordingProgram);
    RegisterGpuProgramConstructor(kGpuProgramTextGLES3, &MakeTextRecordingProgram);
    RegisterGpuProgramConstructor(kGpuProgramTextMetal, &MakeTextRecordingProgram);
    struct Case {
        const char* text;
        int renderer;
        const char* source;  // null: refused
    } cases[] = {
        {"!!GLES3#version 300 es", 8, nullptr},
        {"!!GLES3#version 300 es", 11, "#version 300 es"},
        {"!!GLES#ifdef VERTEX", 11, nullptr},
        {"!!GLES#ifdef VERTEX", 8, "#ifdef VERTEX"},
        {"!!GLESx", 8, "x"},
        {"metal_vs kernel", 16, "metal_vs kernel"},
        {"metal_fs kernel", 8, nullptr},
        {"vs_2_0 dcl", 8, nullptr},
        {"!!ARBvp1.0 MOV", 8, nullptr},
        {"sce_vp_rsx", 16, nullptr},
    };
    for (const Case& c : cases) {
        CreateGpuProgramOutput output;
        GpuProgram* program = CreateGpuProgramFromText(c.text, output, c.renderer);
        if (c.source == nullptr) {
            EXPECT_EQ(program, nullptr) << c.text << " on " << c.renderer;
        } else {
            ASSERT_NE(program, nullptr) << c.text << " on " << c.renderer;
            EXPECT_EQ(static_cast<TextRecordingProgram*>(program)->source, c.source);
        }
        EXPECT_EQ(output.errors, nullptr) << c.text;
        delete program;
    }
    for (GpuProgramTextKind kind : {kGpuProgramTextGLES2, kGpuProgramTextGLES3, kGpuProgramTextMetal})
        RegisterGpuProgramConstructor(kind, nullptr);
    // Without a registered back end the text is refused like on a renderer without it.
    CreateGpuProgramOutput output;
    EXPECT_EQ(CreateGpuProgramFromText("!!GLES3 x", output, 11), nullptr);
}

TEST(GpuProgram, UnrecognisedTextsBecomeErrors) {
    GraphicsCapturedLog log;
    CreateGpuProgramOutput empty, long_, error;
    EXPECT_EQ(CreateGpuProgramFromText("", empty, 8), nullptr);
    ASSERT_NE(empty.errors, nullptr);
    EXPECT_EQ(empty.errors->GetEntries()[0].message, "Empty program string");
    EXPECT_EQ(empty.errors->GetEntries()[0].line, -1);
    EXPECT_TRUE(empty.errors->HasErrors());
    EXPECT_EQ(CreateGpuProgramFromText("this is no program at all", long_, 8), nullptr);
    EXPECT_EQ(long_.errors->GetEntries()[0].message, "Unrecognized program string: this is no ...");
    EXPECT_EQ(CreateGpuProgramFromText("!!error", error, 8), nullptr);
    EXPECT_EQ(error.errors, nullptr) << "only printed";

    NullGfxDevice device;
    CreateGpuProgramOutput viaDevice;
    EXPECT_EQ(device.CreateGpuProgram("!!GLES x", viaDevice), nullptr);
    device.DeleteGpuProgramObject(nullptr);
}

TEST(GpuProgram, ParametersIndexByNameOnceReady) {
    EnsureGraphicsObjectModelForTests();
    GpuProgramParameters params;
    GpuProgramUsedNames used;
    params.AddVectorParam(3, 0, 4, "_ParamB", -1, &used);
    params.AddVectorParam(1, 0, 4, "_ParamA", -1, &used);
    params.AddMatrixParam(5, 0, "_ParamMatrix", 4, 4, -1, &used);
    params.AddVectorParam(7, 0, 4, "morva_Scale", -1, &used);  // built-in instance vector: an index only
    params.AddMatrixParam(9, 0, "_Object2World", 4, 4, -1, &used);
    params.AddTextureParam(0, 0, "_MainTex", 2, &used);
    params.AddVectorParam(2, 0, 4, "_Time", -1, &used);  // built-in ID: not a used name
    EXPECT_EQ(params.GetValuesSize(), 16 * 3 + 68 + 88);
    EXPECT_EQ(params.GetBuiltinParams().vec[0].gpuIndex, 7);
    EXPECT_EQ(params.GetBuiltinParams().mat[2].gpuIndex, 9);
    EXPECT_EQ(used.names.size(), 4u);
    EXPECT_EQ(used.byteCount, 16 * 2 + 68);

    int paramA = FastPropertyName("_ParamA").index;
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusChanged);
    EXPECT_EQ(params.FindValueParam(paramA), nullptr) << "no index before MakeReady";
    params.EnsureReady();
    const ValueParameter* found = params.FindValueParam(paramA);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gpuIndex, 1);
    EXPECT_NE(params.FindTextureParam(FastPropertyName("_MainTex").index, 2), nullptr);
    EXPECT_EQ(params.FindTextureParam(FastPropertyName("_MainTex").index, 4), nullptr);
}

}  // namespace
