// A GLSL ES program reaching the ES 2 device through SetShadersThreadable: its parameter values,
// the device's built-in matrix upload and the draw give the exact pixel.

#include <cstring>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"

namespace gles20test {
namespace {

// The test compiles a two-stage GLSL string, passes the program, its parameter list and a raw
// value buffer to the device, then draws a triangle and reads pixels back. Both halves of the
// string define main, so a compile may see only one of VERTEX and FRAGMENT defined. The colour
// travels from the buffer to the _Color uniform in the vertex stage and reaches the fragment stage
// through the varying.
const char* const kES2ColorProgram =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "uniform vec4 _Color;\n"
    "varying vec4 v;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v = _Color; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 v;\n"
    "void main() { gl_FragColor = v; }\n"
    "#endif\n";

TEST_F(DeviceES2Test, AGlslProgramDrawsItsColorThroughTheDevice) {
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kES2ColorProgram, output);
    ASSERT_TRUE(program.IsSupported());
    ASSERT_NE(output.parameters, nullptr);
    output.parameters->MakeReady();
    // Only _Color is counted as a value parameter. The matrix is a uniform too, but it is a
    // built-in that the device fills itself.
    ASSERT_EQ(output.parameters->GetValueParams().size(), 1u);
    const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    uint8_t buffer[32] = {};
    std::memcpy(buffer, color, sizeof(color));

    GpuProgram* programs[kShaderTypeCount] = {&program};
    const GpuProgramParameters* params[kShaderTypeCount] = {output.parameters};
    const uint8_t* buffers[kShaderTypeCount] = {buffer};
    es2->SetShadersThreadable(nullptr, programs, params, buffers);
    EXPECT_TRUE(es2->IsShaderActive(kShaderFragment));

    ApplyOpaqueStates();
    SetPixelSpaceMatrices();
    const float black[4] = {0, 0, 0, 1};
    es2->Clear(3, black, 1.0f, 0);
    es2->ImmediateBegin(0);
    es2->ImmediateVertex(0, 0, 0);
    es2->ImmediateVertex(32, 0, 0);
    es2->ImmediateVertex(32, 32, 0);
    es2->ImmediateEnd();
    // The triangle covers the half of the 32 x 32 square where x is greater than y. So (24, 8) is
    // inside, while (8, 24) is in the other half and keeps the clear colour.
    std::vector<uint8_t> inside = Pixel(24, 8);
    EXPECT_EQ(inside[0], 0);
    EXPECT_EQ(inside[1], 255);
    EXPECT_EQ(inside[2], 0);
    std::vector<uint8_t> outside = Pixel(8, 24);
    EXPECT_EQ(outside[1], 0);
    // Without a program the next draw is fixed-function again.
    es2->SetShadersThreadable(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(es2->IsShaderActive(kShaderFragment));
}

}  // namespace
}  // namespace gles20test
