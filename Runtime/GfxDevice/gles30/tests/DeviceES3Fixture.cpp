/*
 * Puts a real ES 3 device on the headless test context, and gives tests ways to draw, read pixels
 * or buffers back, and record GL calls. SetUp installs the device globally and TearDown undoes
 * that before the base fixture goes down. Some helpers draw through the device, others call GL
 * directly with small programs of their own, past the state the device has cached. The recorder
 * swaps logging functions into the global entry tables; they write to one static list and then
 * call the real entries, so only one recorder may live at a time.
 */
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "platform/ios/MainGLContext.h"

namespace gles30test {

void DeviceES3Test::SetUp() {
    GlesPixelTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked before going on without a context.
    if (HasFatalFailure()) return;
    ASSERT_EQ(level, 3) << "the ES 3 suite runs in the ES 3 process";
    ASSERT_TRUE(LoadGles3EntryPoints());
    {
        // Captures what the caps probe and the device's construction print, in a scope of its own
        // so that a test's later capture starts without it.
        testsupport::GlesCapturedOutput quiet;
        InitGLES3Caps(GetGraphicsCaps());
        es3 = new GfxDeviceGLES30();
    }
    SetGfxDevice(es3);
    SetRealGfxDevice(es3);
    WrapHeadlessMainDisplayGLES30(*es3);
    // The device must not rely on cached state here, since the context was in use before the
    // device existed.
    es3->InvalidateState();
    es3->MakeBackBufferCurrent();
}

void DeviceES3Test::TearDown() {
    // SetUp can stop at an assertion before the device is made; then only the base teardown is
    // due.
    if (es3 != nullptr) {
        // Both global pointers are moved off the device before it is deleted, so neither is left
        // dangling; the base fixture's device takes its place.
        SetRealGfxDevice(nullptr);
        SetGfxDevice(device);
        delete es3;
        es3 = nullptr;
        gGlesState = &state;
        // The pool belongs to the process and outlives the device, so its GL buffers are deleted
        // here, before the base teardown.
        GetDataBufferPool().DeleteAll();
    }
    GlesPixelTest::TearDown();
}

int DeviceES3Test::NewTextureID() {
    // The counter is shared by every test in the process, so no ID comes back in a later test; the
    // first one handed out is 5001.
    static int next = 5000;
    return ++next;
}

namespace {
// Links the given fragment shader with a vertex shader that needs no vertex buffers. Vertex IDs 0,
// 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole clip square
// without a diagonal seam. The caller owns the program.
GLuint MakeTestProgramES3(const char* fragment) {
    static const char* kVertex =
        "#version 300 es\nvoid main() { vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - "
        "1)); gl_Position = vec4(p, 0.0, 1.0); }\n";
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &kVertex, nullptr);
    glShaderSource(fs, 1, &fragment, nullptr);
    glCompileShader(vs);
    glCompileShader(fs);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Compile errors surface here too, since a shader that failed to compile cannot link. The
    // check is non-fatal because a fatal one cannot be used in a function that returns a value.
    EXPECT_EQ(linked, 1) << "the test program links";
    return program;
}
}  // namespace

std::vector<uint8_t> DeviceES3Test::DrawThroughTestProgram(const char* fragment, GLenum target, GLuint texture,
                                                           int width, int height) {
    // The framebuffer bound by the caller is remembered and bound again at the end.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint colour = 0, framebuffer = 0;
    glGenTextures(1, &colour);
    // The scratch target is set up on unit 1, which leaves unit 0 for the texture under test.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    // Sampler uniforms start at 0 after linking, so a texture on unit 0 is found without setting
    // the uniform.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target, texture);
    GLuint program = MakeTestProgramES3(fragment);
    glUseProgram(program);
    // Blending, tests, scissor or a colour mask left by earlier drawing would change or drop
    // pixels, and the result has to be exactly what the shader wrote.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(1, 1, 1, 1);
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Has to come before the old framebuffer is bound again, while the scratch target is still the
    // one being read.
    std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, width, height);
    glUseProgram(0);
    glDeleteProgram(program);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colour);
    // All of the above went past the device, so what it has cached about bindings, viewport and
    // tests no longer holds.
    es3->InvalidateState();
    return pixels;
}

std::vector<uint8_t> DeviceES3Test::FetchTexels(GLuint texture, int width, int height) {
    // Fragment coordinates lie at pixel centres, so truncation gives the texel index: pixel 3 has
    // 3.5 and fetches texel 3. No filtering or wrapping takes part.
    return DrawThroughTestProgram(
        "#version 300 es\nprecision highp float; uniform sampler2D t; out vec4 c;\n"
        "void main() { c = texelFetch(t, ivec2(gl_FragCoord.xy), 0); }\n",
        GL_TEXTURE_2D, texture, width, height);
}

std::vector<uint8_t> DeviceES3Test::SampleCubeFaces(GLuint texture) {
    // The target is six pixels wide and one high, and pixel i looks along direction i: x is 4.5 at
    // pixel 4, which picks +Z. The result is 24 bytes.
    return DrawThroughTestProgram(
        "#version 300 es\nprecision highp float; uniform highp samplerCube t; out vec4 c;\n"
        "const vec3 d[6] = vec3[6](vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1),\n"
        "                          vec3(0, 0, -1));\n"
        "void main() { c = texture(t, d[int(gl_FragCoord.x)]); }\n",
        GL_TEXTURE_CUBE_MAP, texture, 6, 1);
}

void DeviceES3Test::DrawSolid(float r, float g, float b, float a) {
    GLuint program = MakeTestProgramES3(
        "#version 300 es\nprecision highp float; uniform vec4 color; out vec4 c;\nvoid main() { c = color; }\n");
    // Uniforms are set on the program in use, so it has to be current before the colour is given.
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "color"), r, g, b, a);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(0);
    glDeleteProgram(program);
}

// Static because the logging functions are plain function pointers and cannot carry a recorder
// with them.
std::vector<std::string> GLCallLog::calls;

namespace {
// The real entries, kept where lambdas without captures can reach them.
GlesEntryPoints s_LogReal;
GlesEntryPointsES3 s_LogReal3;
void LogCall(const char* name, std::initializer_list<long long> args) {
    GLCallLog::calls.push_back(GLText(name, args));
}
}  // namespace

GLCallLog::GLCallLog() : m_Saved(gGL), m_Saved3(gGL3) {
    // The wrappers call through these copies. A second recorder made while one lives would copy
    // the wrappers themselves, and each would then call itself without end.
    s_LogReal = gGL;
    s_LogReal3 = gGL3;
    // The list outlives its recorder, so calls from an earlier one are dropped here.
    calls.clear();
    // Each wrapper logs first and then passes its arguments on unchanged, so the device still
    // renders as usual. Entries that are not replaced here run without being recorded.
    gGL.glEnable = [](GLenum cap) {
        LogCall("glEnable", {cap});
        s_LogReal.glEnable(cap);
    };
    gGL.glDisable = [](GLenum cap) {
        LogCall("glDisable", {cap});
        s_LogReal.glDisable(cap);
    };
    gGL.glColorMask = [](GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
        LogCall("glColorMask", {r, g, b, a});
        s_LogReal.glColorMask(r, g, b, a);
    };
    gGL.glBlendFuncSeparate = [](GLenum a, GLenum b, GLenum c, GLenum d) {
        LogCall("glBlendFuncSeparate", {a, b, c, d});
        s_LogReal.glBlendFuncSeparate(a, b, c, d);
    };
    gGL.glBlendEquationSeparate = [](GLenum a, GLenum b) {
        LogCall("glBlendEquationSeparate", {a, b});
        s_LogReal.glBlendEquationSeparate(a, b);
    };
    gGL.glDepthFunc = [](GLenum f) {
        LogCall("glDepthFunc", {f});
        s_LogReal.glDepthFunc(f);
    };
    gGL.glDepthMask = [](GLboolean f) {
        LogCall("glDepthMask", {f});
        s_LogReal.glDepthMask(f);
    };
    gGL.glCullFace = [](GLenum f) {
        LogCall("glCullFace", {f});
        s_LogReal.glCullFace(f);
    };
    gGL.glFrontFace = [](GLenum f) {
        LogCall("glFrontFace", {f});
        s_LogReal.glFrontFace(f);
    };
    gGL.glPolygonOffset = [](GLfloat factor, GLfloat units) {
        // The log holds integers only, so fractions are cut toward zero: a factor of 1.5 is logged
        // as 1, while GL still gets 1.5.
        LogCall("glPolygonOffset", {(long long)factor, (long long)units});
        s_LogReal.glPolygonOffset(factor, units);
    };
    gGL.glStencilFuncSeparate = [](GLenum face, GLenum func, GLint ref, GLuint mask) {
        LogCall("glStencilFuncSeparate", {face, func, ref, mask});
        s_LogReal.glStencilFuncSeparate(face, func, ref, mask);
    };
    gGL.glStencilOpSeparate = [](GLenum face, GLenum a, GLenum b, GLenum c) {
        LogCall("glStencilOpSeparate", {face, a, b, c});
        s_LogReal.glStencilOpSeparate(face, a, b, c);
    };
    gGL.glStencilMask = [](GLuint m) {
        LogCall("glStencilMask", {m});
        s_LogReal.glStencilMask(m);
    };
    gGL.glClear = [](GLbitfield mask) {
        LogCall("glClear", {mask});
        s_LogReal.glClear(mask);
    };
    gGL.glViewport = [](GLint x, GLint y, GLsizei w, GLsizei h) {
        LogCall("glViewport", {x, y, w, h});
        s_LogReal.glViewport(x, y, w, h);
    };
    gGL.glBindFramebuffer = [](GLenum target, GLuint name) {
        LogCall("glBindFramebuffer", {target, name});
        s_LogReal.glBindFramebuffer(target, name);
    };
    gGL.glDeleteFramebuffers = [](GLsizei n, const GLuint* names) {
        // One entry per name instead of one per call, so a count gives the number of deleted
        // objects; deleting three buffers at once logs three lines. The other delete wrappers work
        // the same way.
        for (GLsizei i = 0; i < n; ++i) LogCall("glDeleteFramebuffers", {names[i]});
        s_LogReal.glDeleteFramebuffers(n, names);
    };
    gGL.glDeleteRenderbuffers = [](GLsizei n, const GLuint* names) {
        for (GLsizei i = 0; i < n; ++i) LogCall("glDeleteRenderbuffers", {names[i]});
        s_LogReal.glDeleteRenderbuffers(n, names);
    };
    gGL.glDeleteBuffers = [](GLsizei n, const GLuint* names) {
        for (GLsizei i = 0; i < n; ++i) LogCall("glDeleteBuffers", {names[i]});
        s_LogReal.glDeleteBuffers(n, names);
    };
    gGL.glDeleteTextures = [](GLsizei n, const GLuint* names) {
        for (GLsizei i = 0; i < n; ++i) LogCall("glDeleteTextures", {names[i]});
        s_LogReal.glDeleteTextures(n, names);
    };
    gGL.glBufferData = [](GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
        // Allocation with and without data get different names, so a test can tell an upload from
        // bare storage; the prefix glBufferData matches both.
        LogCall(data != nullptr ? "glBufferData data" : "glBufferData null", {target, size, usage});
        s_LogReal.glBufferData(target, size, data, usage);
    };
    gGL.glBufferSubData = [](GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
        LogCall("glBufferSubData", {target, offset, size});
        s_LogReal.glBufferSubData(target, offset, size, data);
    };
    gGL.glTexImage2D = [](GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                          GLenum type, const void* data) {
        LogCall("glTexImage2D", {target, level, internal, w, h, format, type});
        s_LogReal.glTexImage2D(target, level, internal, w, h, border, format, type, data);
    };
    gGL.glCompressedTexImage2D = [](GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border,
                                    GLsizei size, const void* data) {
        LogCall("glCompressedTexImage2D", {target, level, internal, w, h, size});
        s_LogReal.glCompressedTexImage2D(target, level, internal, w, h, border, size, data);
    };
    gGL.glTexParameteri = [](GLenum target, GLenum name, GLint value) {
        LogCall("glTexParameteri", {target, name, value});
        s_LogReal.glTexParameteri(target, name, value);
    };
    gGL.glReadPixels = [](GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data) {
        LogCall("glReadPixels", {x, y, w, h});
        s_LogReal.glReadPixels(x, y, w, h, format, type, data);
    };
    gGL3.glDrawBuffers = [](GLsizei n, const GLenum* buffers) {
        // The braces make a list with the single element n, not n elements. The count leads the
        // entry, so two colour attachments read as glDrawBuffers 2 36064 36065.
        std::vector<long long> args{n};
        for (GLsizei i = 0; i < n; ++i) args.push_back(buffers[i]);
        std::string text = "glDrawBuffers";
        for (long long a : args) text += " " + std::to_string(a);
        GLCallLog::calls.push_back(text);
        s_LogReal3.glDrawBuffers(n, buffers);
    };
    gGL3.glInvalidateFramebuffer = [](GLenum target, GLsizei n, const GLenum* attachments) {
        // The target is left out: the entry starts with the number of attachments, followed by
        // their values.
        std::string text = "glInvalidateFramebuffer " + std::to_string(n);
        for (GLsizei i = 0; i < n; ++i) text += " " + std::to_string(attachments[i]);
        GLCallLog::calls.push_back(text);
        s_LogReal3.glInvalidateFramebuffer(target, n, attachments);
    };
    gGL3.glBlitFramebuffer = [](GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield mask,
                                GLenum filter) {
        // The filter is passed on but not logged.
        LogCall("glBlitFramebuffer", {a, b, c, d, e, f, g, h, mask});
        s_LogReal3.glBlitFramebuffer(a, b, c, d, e, f, g, h, mask, filter);
    };
    gGL3.glTexImage3D = [](GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLsizei d, GLint border,
                           GLenum format, GLenum type, const void* data) {
        LogCall("glTexImage3D", {target, level, internal, w, h, d});
        s_LogReal3.glTexImage3D(target, level, internal, w, h, d, border, format, type, data);
    };
    gGL3.glReadBuffer = [](GLenum buffer) {
        LogCall("glReadBuffer", {buffer});
        s_LogReal3.glReadBuffer(buffer);
    };
    gGL.glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
        LogCall("glDrawElements", {mode, count});
        s_LogReal.glDrawElements(mode, count, type, indices);
    };
    gGL.glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
        LogCall("glDrawArrays", {mode, first, count});
        s_LogReal.glDrawArrays(mode, first, count);
    };
    gGL3.glBindTransformFeedback = [](GLenum target, GLuint name) {
        LogCall("glBindTransformFeedback", {target, name});
        s_LogReal3.glBindTransformFeedback(target, name);
    };
}

GLCallLog::~GLCallLog() {
    // Puts both tables back whole, with whatever they held when the recorder was made.
    gGL = m_Saved;
    gGL3 = m_Saved3;
}

// Returns the matches in call order. The comparison is on plain text, so an empty prefix matches
// every call, and a call shorter than the prefix never matches.
std::vector<std::string> GLCallLog::Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    return out;
}

std::string GLCallLog::All() const {
    std::string all;
    for (const std::string& call : calls) all += call + "\n";
    return all;
}

void DeviceES3Test::SetPixelSpaceMatrices() {
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Column by column, as GL reads it: x and y are scaled by 2/64 and then moved by -1, so 0
    // lands on -1, 32 on 0 and 64 on 1. Depth passes through unchanged.
    float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    es3->SetProjectionMatrix(ortho);
    es3->SetViewMatrix(identity);
    es3->SetWorldMatrix(identity);
}

void DeviceES3Test::PrepareFlatDrawing() {
    // The states are set through the device and not by GL calls, so its cached state stays in step
    // with the context.
    es3->SetBlendState(es3->CreateBlendState(GfxBlendState()), 0.0f);
    GfxDepthState depth;
    depth.depthFunc = 8;  // always
    depth.depthWrite = false;
    es3->SetDepthState(es3->CreateDepthState(depth));
    GfxRasterState raster;
    raster.cullMode = 0;
    es3->SetRasterState(es3->CreateRasterState(raster));
    SetPixelSpaceMatrices();
    es3->SetFFLighting(false, false, 0);
    const float black[4] = {0, 0, 0, 1};
    es3->Clear(3, black, 1.0f, 0);
    const float red[4] = {1, 0, 0, 1};
    es3->SetColor(red);
}

// Reads what the GPU holds and not the CPU copy. A mapping without the unsynchronized flag waits
// for pending GPU writes, so results of transform feedback are included.
std::vector<float> DeviceES3Test::ReadStreamFloats(GLES3VBO* vbo, int count) {
    DataBufferGLES30* buffer = vbo->GetCurrentBuffer(0);
    if (buffer == nullptr) {
        ADD_FAILURE() << "the stream has no GL buffer";
        return {};
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer->GetName());
    // Three vertices of four floats are 12 floats, or 48 bytes. A range that reaches past the
    // buffer's storage makes the mapping fail.
    const GLsizeiptr size = GLsizeiptr(count) * GLsizeiptr(sizeof(float));
    const float* mapped = static_cast<const float*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, size, GL_MAP_READ_BIT));
    std::vector<float> floats;
    if (mapped != nullptr) {
        // Copied out first, because the pointer is invalid once the buffer is unmapped.
        floats.assign(mapped, mapped + count);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        ADD_FAILURE() << "the stream's GL buffer could not be mapped";
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return floats;
}

int DeviceES3Test::CountRed(int x0, int y0, int width, int height) {
    std::vector<uint8_t> pixels = ReadPixelsRGBA(x0, y0, width, height);
    int count = 0;
    // Steps over four bytes per pixel and looks at red alone, so white or yellow pixels count as
    // well.
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] > 127) ++count;
    return count;
}

void DeviceES3Test::DrawTexturedQuad(float size) {
    // Texture coordinates come before the vertex they belong to. The corners run round the edge
    // from (0, 0), so in the 64-unit pixel space a size of 64 covers the whole display.
    es3->ImmediateBegin(2);
    es3->ImmediateTexCoordAll(0, 0, 0);
    es3->ImmediateVertex(0, 0, 0);
    es3->ImmediateTexCoordAll(1, 0, 0);
    es3->ImmediateVertex(size, 0, 0);
    es3->ImmediateTexCoordAll(1, 1, 0);
    es3->ImmediateVertex(size, size, 0);
    es3->ImmediateTexCoordAll(0, 1, 0);
    es3->ImmediateVertex(0, size, 0);
    es3->ImmediateEnd();
}

}  // namespace gles30test
