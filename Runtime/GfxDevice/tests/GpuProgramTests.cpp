/*
 * Checks how program texts become GPU program objects, how a parameter list counts and finds its
 * entries, and how property values are written into a flat byte image. The program tests register
 * constructors in a table that outlives a test, so the test that fills it also clears it. The
 * value tests run in a fixture with a null device, the global property sheet and one material
 * sheet. They write values from each source, then compare both the bytes and the patches, which
 * say where a shared value sits and where to read it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/PatchLists.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"

namespace {

// A program that remembers the text it was made from.
class TextRecordingProgram : public GpuProgram {
  public:
    explicit TextRecordingProgram(const char* text) : source(text) {}
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    // Owns a copy of the text, so it can be compared after the creating call has returned.
    std::string source;
};
// Leaves the output untouched, so an error found there can't come from this constructor. The
// caller owns the new program.
GpuProgram* MakeTextRecordingProgram(const char* text, CreateGpuProgramOutput&) {
    return new TextRecordingProgram(text);
}

// The same text is accepted or refused depending on the renderer number. In this table 8 takes
// "!!GLES" texts, 11 takes "!!GLES3" texts and 16 takes Metal texts.
TEST(GpuProgram, PrefixesDecideByRenderer) {
    RegisterGpuProgramConstructor(kGpuProgramTextGLES2, &MakeTextRecordingProgram);
    RegisterGpuProgramConstructor(kGpuProgramTextGLES3, &MakeTextRecordingProgram);
    RegisterGpuProgramConstructor(kGpuProgramTextMetal, &MakeTextRecordingProgram);
    struct Case {
        const char* text;
        int renderer;
        // This is what the constructor is handed. The "!!GLES" and "!!GLES3" prefixes are cut off,
        // so "!!GLESx" arrives as "x", while a Metal text arrives whole with its "metal_vs" word.
        // "!!GLES3" must be told apart from "!!GLES", or renderer 8 would accept the first case
        // with the source "3#version 300 es".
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
            // The cast holds because every constructor registered in this test makes a
            // TextRecordingProgram.
            EXPECT_EQ(static_cast<TextRecordingProgram*>(program)->source, c.source);
        }
        // Refusing a text meant for another renderer is no error: the result is null and the error
        // list is never created.
        EXPECT_EQ(output.errors, nullptr) << c.text;
        // For refused texts this deletes null, which does nothing.
        delete program;
    }
    // The constructors are registered for the whole process, so they are taken out again by
    // registering null. Otherwise later tests would get recording programs.
    for (GpuProgramTextKind kind : {kGpuProgramTextGLES2, kGpuProgramTextGLES3, kGpuProgramTextMetal})
        RegisterGpuProgramConstructor(kind, nullptr);
    // Without a registered back end the text is refused like on a renderer without it.
    CreateGpuProgramOutput output;
    // Renderer 11 accepted a "!!GLES3" text in the table above, so the null here is due to the
    // cleared constructor.
    EXPECT_EQ(CreateGpuProgramFromText("!!GLES3 x", output, 11), nullptr);
}

TEST(GpuProgram, UnrecognisedTextsBecomeErrors) {
    GraphicsCapturedLog log;
    // One output per call, so errors left by one text can't be mistaken for those of the next.
    CreateGpuProgramOutput empty, long_, error;
    EXPECT_EQ(CreateGpuProgramFromText("", empty, 8), nullptr);
    // Must stop the test on failure, because the next lines read through this pointer.
    ASSERT_NE(empty.errors, nullptr);
    EXPECT_EQ(empty.errors->GetEntries()[0].message, "Empty program string");
    EXPECT_EQ(empty.errors->GetEntries()[0].line, -1);
    EXPECT_TRUE(empty.errors->HasErrors());
    EXPECT_EQ(CreateGpuProgramFromText("this is no program at all", long_, 8), nullptr);
    // An unknown text is quoted only by its beginning, followed by dots, which keeps the message
    // short for a long source.
    EXPECT_EQ(long_.errors->GetEntries()[0].message, "Unrecognized program string: this is no ...");
    EXPECT_EQ(CreateGpuProgramFromText("!!error", error, 8), nullptr);
    EXPECT_EQ(error.errors, nullptr) << "only printed";

    // Through a device the caller passes no renderer number. Creation gives null here, and
    // deletion has to accept that null, so a caller can hand back whatever creation returned.
    NullGfxDevice device;
    CreateGpuProgramOutput viaDevice;
    EXPECT_EQ(device.CreateGpuProgram("!!GLES x", viaDevice), nullptr);
    device.DeleteGpuProgramObject(nullptr);
}

TEST(GpuProgram, ParametersIndexByNameOnceReady) {
    EnsureGraphicsObjectModelForTests();
    GpuProgramParameters params;
    GpuProgramUsedNames used;
    // _ParamB is added before _ParamA, so the lookup further down can't succeed just by taking the
    // first entry.
    params.AddVectorParam(3, 0, 4, "_ParamB", -1, &used);
    params.AddVectorParam(1, 0, 4, "_ParamA", -1, &used);
    params.AddMatrixParam(5, 0, "_ParamMatrix", 4, 4, -1, &used);
    params.AddVectorParam(7, 0, 4, "morva_Scale", -1, &used);  // built-in instance vector: an index only
    params.AddMatrixParam(9, 0, "_Object2World", 4, 4, -1, &used);
    params.AddTextureParam(0, 0, "_MainTex", 2, &used);
    params.AddVectorParam(2, 0, 4, "_Time", -1, &used);  // built-in ID: not a used name
    // Three vectors (_ParamB, _ParamA and _Time) take 16 bytes each, the matrix 68 and the texture
    // 88, which makes 204. morva_Scale and _Object2World add nothing, as only their GPU indices
    // are kept.
    EXPECT_EQ(params.GetValuesSize(), 16 * 3 + 68 + 88);
    EXPECT_EQ(params.GetBuiltinParams().vec[0].gpuIndex, 7);
    EXPECT_EQ(params.GetBuiltinParams().mat[2].gpuIndex, 9);
    // The four names are _ParamB, _ParamA, _ParamMatrix and _MainTex. The byte count is 100, two
    // vectors and one matrix: the texture is listed as a name but adds no bytes, and _Time counts
    // for neither.
    EXPECT_EQ(used.names.size(), 4u);
    EXPECT_EQ(used.byteCount, 16 * 2 + 68);

    int paramA = FastPropertyName("_ParamA").index;
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusChanged);
    EXPECT_EQ(params.FindValueParam(paramA), nullptr) << "no index before MakeReady";
    // Adding parameters leaves the list in the changed state, where lookups by name fail. This
    // call has to come between the last addition and the first lookup.
    params.EnsureReady();
    const ValueParameter* found = params.FindValueParam(paramA);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gpuIndex, 1);
    EXPECT_NE(params.FindTextureParam(FastPropertyName("_MainTex").index, 2), nullptr);
    // A texture is found only if its dimension matches too: it was added with 2, so asking for 4
    // gives null.
    EXPECT_EQ(params.FindTextureParam(FastPropertyName("_MainTex").index, 4), nullptr);
}

// The flat image PrepareValues writes, and the patches a recording gets: values from the material's own
// sheet are baked in; values from the global sheet, built-ins and defaults are noted at their offsets.
class PrepareValuesTest : public ::testing::Test {
  protected:
    // The device comes first because the test bodies reach the built-in values through
    // GetGfxDevice. TearDown undoes these steps in reverse order.
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
        material = new Tintora::PropertySheet();
    }
    void TearDown() override {
        material->Release();
        Tintora::StaticCleanup();
        DestroyGfxDevice();
    }
    // Copies the bytes instead of casting the pointer, which avoids reading a byte buffer as if it
    // held float objects. There is no bounds check: offset + 4 must not exceed the buffer's size.
    static float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
        float value;
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
        return value;
    }
    Tintora::PropertySheet* material = nullptr;
};

TEST_F(PrepareValuesTest, WritesTheImageAndPatchesOnlySharedValues) {
    Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    int ownFloat = FastPropertyName("_PrepOwnFloat").index;
    int globalVector = FastPropertyName("_PrepGlobalVector").index;
    int missingVector = FastPropertyName("_PrepMissingVector").index;
    int globalMatrix = FastPropertyName("_PrepGlobalMatrix").index;
    int ownMatrix = FastPropertyName("_PrepOwnMatrix").index;
    int globalTexture = FastPropertyName("_PrepGlobalTex").index;
    int missingTexture = FastPropertyName("_PrepMissingTex").index;
    int globalBuffer = FastPropertyName("_PrepGlobalBuffer").index;
    int builtinVector = FastPropertyName("morva_LightColor0").index;
    int builtinMatrix = FastPropertyName("morva_MatrixV").index;

    material->SetFloat(ownFloat, 2.5f);
    global->SetVectorComponents(globalVector, 1, 2, 3, 4);
    float matrixValues[16];
    // Each element equals its index, so reading 15 at the end proves that the whole matrix arrived
    // in order. Both sheets get the same numbers; only the patches tell the two matrices apart.
    for (int i = 0; i < 16; ++i) matrixValues[i] = float(i);
    global->SetMatrix(globalMatrix, 16, matrixValues);
    material->SetMatrix(ownMatrix, 16, matrixValues);
    global->SetRawTexture(globalTexture, 77, 64, 64, 1.0f / 64, 1.0f / 64, 1, 1);
    global->SetBuffer(globalBuffer, 0x1234);
    // Points into the device's own storage. Slot 0 is the one morva_LightColor0 reads, and the
    // address is kept to compare with the patch source later.
    float* lightColor = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(0);
    lightColor[0] = 0.5f;

    GpuProgramParameters params;
    params.AddVectorParam(0, 0, 1, "_PrepOwnFloat", -1, nullptr);
    params.AddVectorParam(1, 0, 4, "_PrepGlobalVector", -1, nullptr);
    params.AddVectorParam(2, 0, 4, "morva_LightColor0", -1, nullptr);
    params.AddVectorParam(3, 0, 4, "_PrepMissingVector", -1, nullptr);
    params.AddVectorParam(4, 0, 4, "morva_Scale", -1, nullptr);  // an index only: no bytes
    params.AddMatrixParam(5, 0, "_PrepGlobalMatrix", 4, 4, -1, nullptr);
    params.AddMatrixParam(9, 0, "_PrepOwnMatrix", 4, 4, -1, nullptr);
    // Declared as 3 by 3, yet it takes the same 68 bytes as a 4 by 4 matrix.
    params.AddMatrixParam(13, 0, "morva_MatrixV", 3, 3, -1, nullptr);
    params.AddTextureParam(0, 0, "_PrepGlobalTex", 2, nullptr);
    params.AddTextureParam(1, 1, "_PrepMissingTex", 2, nullptr);
    params.AddBufferParam(0, "_PrepGlobalBuffer", nullptr);
    // 64 + 204 + 176 + 8 = 452 bytes: four vectors, three matrices, two textures and one buffer
    // handle.
    ASSERT_EQ(params.GetValuesSize(), 16 * 4 + 68 * 3 + 88 * 2 + 8);

    // Written after 8 bytes of other recorded data, so every offset counts from the recording's start.
    std::vector<uint8_t> plain(size_t(params.GetValuesSize()) + 8, 0xCD);
    // Same size and filler as the first buffer, so bytes that neither call writes compare equal
    // and a difference can only come from the patch recording.
    std::vector<uint8_t> recorded(plain.size(), 0xCD);
    bool missingPlain = false, missingRecorded = false;
    // Passing null for the patch lists writes the values without recording. The result points just
    // past the last byte written.
    uint8_t* endPlain = PrepareValues(params, material, plain.data() + 8, plain.data(), nullptr, &missingPlain);
    GfxPatchLists patches;
    uint8_t* endRecorded =
        PrepareValues(params, material, recorded.data() + 8, recorded.data(), &patches, &missingRecorded);
    EXPECT_EQ(endPlain - plain.data(), 8 + 452) << "every matrix here delivers 16 floats";
    EXPECT_EQ(endRecorded - recorded.data(), 8 + 452);
    EXPECT_EQ(plain, recorded) << "recording patches changes no byte";
    EXPECT_TRUE(missingPlain);
    EXPECT_TRUE(missingRecorded);

    // Values go in the list's order (sorted by ID once ready): 16 bytes a vector, a count and 16 floats a
    // matrix; then the textures in their order and the buffer.
    std::map<int, size_t> at;
    size_t offset = 8;
    // Read only after PrepareValues has run, since making the list ready may reorder it. A
    // one-component float still takes a full 16 bytes. The loop moves the offset from 8 to 276, so
    // the textures start at 276 and 364 and the buffer at 452.
    for (const ValueParameter& value : params.GetValueParams()) {
        at[value.name] = offset;
        offset += value.rows == 1 ? 16 : 68;
    }
    at[globalTexture] = offset;
    at[missingTexture] = offset + 88;
    at[globalBuffer] = offset + 176;

    EXPECT_EQ(FloatAt(plain, at[ownFloat]), 2.5f);
    EXPECT_EQ(FloatAt(plain, at[ownFloat] + 4), 0.0f) << "a float is followed by three zeros";
    EXPECT_EQ(FloatAt(plain, at[globalVector] + 12), 4.0f);
    EXPECT_EQ(FloatAt(plain, at[builtinVector]), 0.5f);
    int32_t count;
    std::memcpy(&count, plain.data() + at[globalMatrix], sizeof(count));
    EXPECT_EQ(count, 16);
    // Skips the 4-byte count and then 15 floats to reach the last element.
    EXPECT_EQ(FloatAt(plain, at[globalMatrix] + 4 + 15 * 4), 15.0f);
    std::memcpy(&count, plain.data() + at[builtinMatrix], sizeof(count));
    EXPECT_EQ(count, 16) << "a built-in matrix is written whole";
    Tintora::TexEnvData texture;
    std::memcpy(&texture, plain.data() + at[globalTexture], sizeof(texture));
    EXPECT_EQ(texture.textureID, 77);
    uint64_t handle;
    std::memcpy(&handle, plain.data() + at[globalBuffer], sizeof(handle));
    EXPECT_EQ(handle, 0x1234u);

    // Patches: sources global, built-in and default only, at offsets from the recording's start.
    EXPECT_TRUE(patches.floats.empty()) << "the material's own float is baked in";
    std::map<int, PropertyPatch> vectors;
    // Keyed by name so the order of the patches doesn't matter. The map would hide a duplicate,
    // which is why the size of the list is checked as well as that of the map.
    for (const PropertyPatch& patch : patches.vectors) vectors[patch.name] = patch;
    ASSERT_EQ(vectors.size(), 3u);
    ASSERT_EQ(patches.vectors.size(), 3u);
    EXPECT_EQ(vectors[globalVector].offset, at[globalVector]);
    // The source is the address of the value inside the global sheet, not of a copy.
    EXPECT_EQ(vectors[globalVector].source, global->GetVectors().Find(globalVector)->v);
    EXPECT_EQ(vectors[builtinVector].offset, at[builtinVector]);
    EXPECT_EQ(vectors[builtinVector].source, lightColor);
    EXPECT_EQ(vectors[missingVector].offset, at[missingVector]);
    // A vector set in neither sheet still gets a patch, with its name and a null source, unlike a
    // missing texture.
    EXPECT_EQ(vectors[missingVector].source, nullptr);
    std::map<int, PropertyPatch> matrices;
    for (const PropertyPatch& patch : patches.matrices) matrices[patch.name] = patch;
    ASSERT_EQ(patches.matrices.size(), 2u) << "the material's own matrix is baked in";
    // Uses count because indexing the map would insert the missing entry.
    EXPECT_EQ(matrices.count(ownMatrix), 0u);
    EXPECT_EQ(matrices[globalMatrix].offset, at[globalMatrix] + 4) << "a matrix patch points after the count";
    EXPECT_EQ(matrices[globalMatrix].source, nullptr) << "a global matrix is looked up by ID at each call";
    EXPECT_EQ(matrices[builtinMatrix].offset, at[builtinMatrix] + 4);
    EXPECT_EQ(matrices[builtinMatrix].source,
              static_cast<const void*>(&GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(0)));
    ASSERT_EQ(patches.textures.size(), 1u) << "a missing texture gets no patch";
    EXPECT_EQ(patches.textures[0].textureName, globalTexture);
    EXPECT_EQ(patches.textures[0].offset, at[globalTexture]);
    // Only the texture flag is set, as this parameter has no matrix property.
    EXPECT_EQ(patches.textures[0].flags, kTexturePatchTexture);
    EXPECT_EQ(patches.textures[0].dimension, 2);
    ASSERT_EQ(patches.buffers.size(), 1u);
    EXPECT_EQ(patches.buffers[0].offset, at[globalBuffer]);
    EXPECT_EQ(patches.buffers[0].source, global->GetBuffers().Find(globalBuffer));

    ClearPatchLists(patches);
    EXPECT_TRUE(patches.vectors.empty() && patches.matrices.empty() && patches.textures.empty() &&
                patches.buffers.empty() && patches.floats.empty());
}

TEST_F(PrepareValuesTest, PatchableWritersTakeLiteralsOrProperties) {
    Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    int globalFloat = FastPropertyName("_PrepWriterGlobalFloat").index;
    int ownFloat = FastPropertyName("_PrepWriterOwnFloat").index;
    global->SetFloat(globalFloat, 7.0f);
    material->SetFloat(ownFloat, 3.0f);

    alignas(16) float out[4] = {};
    // Offsets are measured from the start of out, so component i lies at byte 4 * i.
    const uint8_t* start = reinterpret_cast<const uint8_t*>(out);
    GfxPatchLists patches;
    Tintora::VectorVal vector;
    vector.x.val = 1.0f;                                           // literal
    vector.y.name = globalFloat;                                   // global: patched
    vector.z.name = ownFloat;                                      // material: baked
    vector.w.name = FastPropertyName("_PrepWriterNowhere").index;  // default: patched, no source
    // Each component is resolved by itself. Of the four, only y and w are shared, giving float
    // patches at bytes 4 and 12 and no patch for the vector as a whole.
    WritePatchableVector(&patches, vector, out, start, material);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 7.0f);
    EXPECT_EQ(out[2], 3.0f);
    EXPECT_EQ(out[3], 0.0f);
    ASSERT_EQ(patches.floats.size(), 2u);
    EXPECT_EQ(patches.floats[0].offset, 4u);
    EXPECT_EQ(patches.floats[0].source, global->GetFloats().Find(globalFloat));
    EXPECT_EQ(patches.floats[1].offset, 12u);
    EXPECT_EQ(patches.floats[1].source, nullptr);
    EXPECT_TRUE(patches.vectors.empty());

    // A texture from the material with a matrix property from the global sheet patches only the matrix.
    int ownTexture = FastPropertyName("_PrepWriterTex").index;
    int globalMatrix = FastPropertyName("_PrepWriterMatrix").index;
    material->SetRawTexture(ownTexture, 5, 8, 8, 0.125f, 0.125f, 1, 1);
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    global->SetMatrix(globalMatrix, 16, identity);
    Tintora::TexEnvData data;
    // The texture is baked in from the material, so the flag names the matrix alone. The patch
    // carries the matrix name to look up.
    EXPECT_TRUE(WritePatchableTexEnv(&patches, ownTexture, globalMatrix, 2, &data, start, material));
    EXPECT_EQ(data.textureID, 5);
    ASSERT_EQ(patches.textures.size(), 1u);
    EXPECT_EQ(patches.textures[0].flags, kTexturePatchMatrix);
    EXPECT_EQ(patches.textures[0].matrixName, globalMatrix);
    // Without a matrix property nothing is shared: no patch.
    EXPECT_TRUE(WritePatchableTexEnv(&patches, ownTexture, -1, 2, &data, start, material));
    // The lists are not cleared between calls, so a count that stays at 1 shows that nothing was
    // appended.
    EXPECT_EQ(patches.textures.size(), 1u);
    // A default texture: false, no patch.
    EXPECT_FALSE(
        WritePatchableTexEnv(&patches, FastPropertyName("_PrepWriterNoTex").index, -1, 2, &data, start, material));
    EXPECT_EQ(patches.textures.size(), 1u);
}

}  // namespace
