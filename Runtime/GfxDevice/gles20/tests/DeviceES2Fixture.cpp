/*
 * Puts a live ES 2 device over the test context for each test and takes it down again, leaving the
 * base fixture's device and state in place. SetUp probes the caps, creates the device, makes it
 * global and binds it to the main display; TearDown undoes this before the base class cleans up.
 * The helpers set simple matrices and states on that device and count pixels read back from the
 * display. GLCallCounter works apart from the device: it swaps entries of the global table gGL for
 * counting ones that forward to the real functions.
 */
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"

#include <cstring>

#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "platform/ios/MainGLContext.h"

namespace gles20test {

// Both stages sit in the vertex program's text, split by the VERTEX and FRAGMENT blocks, so the
// fragment program carries only its marker. The colour reaches the fragment stage through v_color,
// whose declaration must match in both blocks.
const char* const kFlatColorShaderText =
    "Shader \"Test/Flat Color\" {\n"
    "Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) }\n"
    "SubShader {\n"
    "  Cull Off ZWrite Off ZTest Always Lighting Off\n"
    "  Pass {\n"
    "    Program \"vp\" { SubProgram \"gles gles3 \" {\n"
    "      Bind \"vertex\" Vertex\n"
    "      Matrix 0 [glstate_matrix_mvp] Vector 4 [_Color]\n"
    "\"!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform lowp vec4 _Color;\n"
    "varying lowp vec4 v_color;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _Color; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 v_color;\n"
    "void main() { gl_FragData[0] = v_color; }\n"
    "#endif\n"
    "\"\n"
    "    } }\n"
    "    Program \"fp\" { SubProgram \"gles gles3 \" { \"!!GLES\" } }\n"
    "  }\n"
    "}\n"
    "}\n";

void DeviceES2Test::SetUp() {
    GlesPixelTest::SetUp();
    // A fatal failure in the base leaves es2 null, which TearDown checks before it releases
    // anything.
    if (HasFatalFailure()) return;
    {
        testsupport::GlesCapturedOutput quiet;
        // The caps are filled before the device is constructed; the scope ends the output capture
        // right after both.
        InitGLES2Caps(GetGraphicsCaps());
        es2 = new GfxDeviceGLES20();
    }
    SetGfxDevice(es2);
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    RegisterFramebuffer(mainColor, mainDepth, display.framebuffer);
    SetMainSurfaces(mainColor, mainDepth);
    es2->SetViewport(0, 0, display.width, display.height);
    // Comes last, so the device does not rely on cached state that may differ from what the
    // context holds.
    es2->InvalidateState();
}

void DeviceES2Test::TearDown() {
    if (es2 != nullptr) {
        // The programs are released while the ES 2 device is still the global one. The base device
        // then takes over before the delete, so the global never points at a freed object, and
        // gGlesState returns to the fixture's own state before the base TearDown runs.
        ReleaseFixedFunctionProgramsGLES2();
        SetGfxDevice(device);
        delete es2;
        es2 = nullptr;
        gGlesState = &state;
    }
    GlesPixelTest::TearDown();
}

int DeviceES2Test::CountRedPixels() {
    std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Four bytes per pixel with red first, so i steps over red values only. Yellow or white pixels
    // count too, and a full display gives 64 * 64 = 4096.
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] > 127) ++count;
    return count;
}

void DeviceES2Test::SetPixelSpaceMatrices() {
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // x, y in 0..64 -> -1..1; z passes through.
    float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    es2->SetProjectionMatrix(ortho);
    es2->SetViewMatrix(identity);
    es2->SetWorldMatrix(identity);
}

void DeviceES2Test::ApplyOpaqueStates(int cullMode) {
    // A default blend state also replaces a write mask or alpha test that the test set earlier.
    GfxBlendState blend;
    es2->SetBlendState(es2->CreateBlendState(blend), 0.0f);
    GfxDepthState depth;
    depth.depthFunc = 0;
    depth.depthWrite = false;
    es2->SetDepthState(es2->CreateDepthState(depth));
    GfxRasterState raster;
    raster.cullMode = cullMode;
    es2->SetRasterState(es2->CreateRasterState(raster));
}

int GLCallCounter::total = 0;
// -1 means no glDrawElements was seen, which a real count of 0 could not tell apart.
int GLCallCounter::drawElementsCount = -1;
int GLCallCounter::bufferDataCalls = 0;
int GLCallCounter::enableBlend = 0;
int GLCallCounter::disableBlend = 0;

namespace {
// The replacement entries are lambdas without captures, as plain function pointers require, so the
// real table and the counters cannot be members of an instance.
GlesEntryPoints s_CounterReal;
}

// Construction resets the counters, so each instance starts afresh. Keep one alive at a time: a
// second would take the first one's hooks for the real functions, and they would call themselves.
GLCallCounter::GLCallCounter() : m_Saved(gGL) {
    s_CounterReal = gGL;
    total = 0;
    drawElementsCount = -1;
    bufferDataCalls = enableBlend = disableBlend = 0;
    // The state-setting entries count; a few record their arguments too.
    gGL.glEnable = [](GLenum cap) {
        ++total;
        if (cap == GL_BLEND) ++enableBlend;
        s_CounterReal.glEnable(cap);
    };
    gGL.glDisable = [](GLenum cap) {
        ++total;
        if (cap == GL_BLEND) ++disableBlend;
        s_CounterReal.glDisable(cap);
    };
    gGL.glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
        ++total;
        drawElementsCount = count;
        s_CounterReal.glDrawElements(mode, count, type, indices);
    };
    gGL.glBufferData = [](GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
        ++total;
        // Only glBufferData is counted here; updates through glBufferSubData pass unseen.
        ++bufferDataCalls;
        s_CounterReal.glBufferData(target, size, data, usage);
    };
    gGL.glColorMask = [](GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
        ++total;
        s_CounterReal.glColorMask(r, g, b, a);
    };
    gGL.glBlendFuncSeparate = [](GLenum a, GLenum b, GLenum c, GLenum d) {
        ++total;
        s_CounterReal.glBlendFuncSeparate(a, b, c, d);
    };
    gGL.glBlendEquationSeparate = [](GLenum a, GLenum b) {
        ++total;
        s_CounterReal.glBlendEquationSeparate(a, b);
    };
    gGL.glDepthFunc = [](GLenum f) {
        ++total;
        s_CounterReal.glDepthFunc(f);
    };
    gGL.glDepthMask = [](GLboolean f) {
        ++total;
        s_CounterReal.glDepthMask(f);
    };
    gGL.glCullFace = [](GLenum f) {
        ++total;
        s_CounterReal.glCullFace(f);
    };
    gGL.glPolygonOffset = [](GLfloat a, GLfloat b) {
        ++total;
        s_CounterReal.glPolygonOffset(a, b);
    };
    gGL.glStencilMask = [](GLuint m) {
        ++total;
        s_CounterReal.glStencilMask(m);
    };
}

// The whole table is copied back, so other entries replaced during the counter's life are undone
// as well.
GLCallCounter::~GLCallCounter() { gGL = m_Saved; }

}  // namespace gles20test
