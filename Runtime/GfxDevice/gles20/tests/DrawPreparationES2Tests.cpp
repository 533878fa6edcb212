// Draw preparation pieces: fixed-function key orderings that let keys share shaders, the built-in
// matrices with normal scaling, and immediate-mode edge cases.

#include <cstring>

#include "Runtime/GfxDevice/gles/DrawPreparationGLES.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"

namespace gles20test {
namespace {

// The tests here check the fixed-function key comparators, the built-in matrix writer and the
// immediate-mode calls mostly by value, without reading pixels. Keys start from all-zero memory
// with one texture unit, so two of them differ only in the fields a test sets. The matrix writer
// reports through a callback, which lets a test capture its output without a GL program.
FixedFunctionKey MakeKey() {
    FixedFunctionKey key;
    std::memset(&key, 0, sizeof(key));
    key.unitCount = 1;
    return key;
}

// Two keys are equivalent when neither sorts before the other. Ordered containers such as std::map
// use the same rule, so equivalent keys would find the same entry.
bool Equivalent(const auto& order, const FixedFunctionKey& a, const FixedFunctionKey& b) {
    return !order(a, b) && !order(b, a);
}

TEST(DrawPreparationES2, KeyOrderingsShareShadersAcrossTheFieldsTheySkip) {
    FixedFunctionKey a = MakeKey(), b = MakeKey();
    b.alphaTest = 5;
    EXPECT_TRUE(Equivalent(FixedFunctionVertexOrder(), a, b)) << "alpha test only: one vertex shader";
    EXPECT_FALSE(Equivalent(FixedFunctionFragmentOrder(), a, b));
    // The program order has to separate whatever either stage separates, otherwise keys needing
    // different fragment shaders would share one linked program.
    EXPECT_FALSE(Equivalent(FixedFunctionProgramOrder(), a, b));

    FixedFunctionKey lit = MakeKey();
    lit.lightTypes = 0x1;
    lit.lightCount = 1;
    lit.flags = kFFLighting;
    EXPECT_TRUE(Equivalent(FixedFunctionFragmentOrder(), a, lit)) << "lighting only: one fragment shader";
    EXPECT_FALSE(Equivalent(FixedFunctionVertexOrder(), a, lit));

    // Units at or above unitCount never take part.
    FixedFunctionKey unit3 = MakeKey();
    unit3.colorCombiner[3] = 0x1234;
    EXPECT_TRUE(Equivalent(FixedFunctionProgramOrder(), a, unit3));
    FixedFunctionKey unit0 = MakeKey();
    // Unit 0 is below the unitCount of 1, so the value that was ignored in unit 3 now tells the
    // keys apart.
    unit0.colorCombiner[0] = 0x1234;
    EXPECT_FALSE(Equivalent(FixedFunctionProgramOrder(), a, unit0));
}

struct CapturedMatrices {
    float normal[9] = {};
    float texture2[16] = {};
    int writes = 0;
};

// Every call is counted, but only the two matrices under test are copied, so a write to an
// unexpected index still shows up in the count.
void CaptureMatrix(int index, int, const float* values, void* context) {
    auto* out = static_cast<CapturedMatrices*>(context);
    ++out->writes;
    if (index == kBuiltinMatNormal) std::memcpy(out->normal, values, sizeof(out->normal));
    if (index == kBuiltinMatTexture0 + 2) std::memcpy(out->texture2, values, sizeof(out->texture2));
}

TEST(DrawPreparationES2, NormalMatrixScalesWithTheInverseScaleAndUnusedUnitsGetTheIdentity) {
    BuiltinShaderParamIndices table;
    // Only these two entries get a GPU index. The others keep their default and must be passed
    // over.
    table.mat[kBuiltinMatNormal].gpuIndex = 3;
    table.mat[kBuiltinMatTexture0 + 2].gpuIndex = 4;
    // The upper 3 x 3 part has the diagonal 2, 4, 6. Multiplied by the inverse scale 0.5 it gives
    // 1, 2, 3, and the translation in the last four values plays no part.
    float worldView[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 6, 0, 1, 2, 3, 1};
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GlesDeviceState state;
    // With two units in use, units 0 and 1 are active and unit 2 is the first unused one.
    state.ffTextureUnitCount = 2;
    CapturedMatrices captured;
    BuiltinMatrixInputsGLES inputs{identity, worldView, identity, 0.5f, true, &state};
    WriteBuiltinMatricesGLES(table, inputs, &CaptureMatrix, &captured);
    EXPECT_EQ(captured.writes, 2) << "only the matrices the program reads";
    EXPECT_EQ(captured.normal[0], 1.0f);
    EXPECT_EQ(captured.normal[4], 2.0f);
    EXPECT_EQ(captured.normal[8], 3.0f);
    EXPECT_EQ(std::memcmp(captured.texture2, identity, 64), 0);
}

TEST_F(DeviceES2Test, ImmediateEdgeCases) {
    {
        GLCallCounter counter;
        es2->ImmediateBegin(0);
        es2->ImmediateEnd();
        EXPECT_EQ(GLCallCounter::total, 0) << "an empty batch issues no GL call";
    }
    testsupport::GlesCapturedOutput output;
    // Unit 8 is one past the last, 7. The call must be rejected with one message and not clamped,
    // so unit 7 keeps its 0.
    es2->ImmediateTexCoord(8, 1, 2, 3);
    EXPECT_EQ(output.Count("Invalid unit for texcoord"), 1u);
    EXPECT_EQ(es2->GetState().immediate.current.texCoord[7][0], 0.0f);
}

}  // namespace
}  // namespace gles20test
