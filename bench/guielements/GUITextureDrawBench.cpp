// DrawGUITexture on the ES 3 device on Mesa: one 16 x 16 textured quad per call through the dynamic
// buffer and the built-in GUI texture shader's pass, against the raw GL calls drawing the same quad with
// a textured program of its own from client memory (goal: at least 0.6 of raw GL's rate). Both finish
// the GL queue at the end of the run, so queued work is counted.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Text/TextModule.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/PlayerSetup.h"

namespace {

// Passed as a callback to the object model's start, so that the texture, text and shader classes
// are known before the first CreateObject.
void RegisterGUITextureBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTextClasses();
}

// Holds the GL context's one-time setup and what both benchmarks draw with. The constructor
// returns early on a failure and leaves ready false, which the benchmarks check before touching
// any other member.
struct GUITextureBenchSetup {
    GfxDeviceGLES30* device = nullptr;
    Morva::Texture2D* texture = nullptr;
    GLuint rawProgram = 0;
    GLint rawMatrix = -1;
    GLuint rawTexture = 0;
    bool ready = false;

    GUITextureBenchSetup() {
        // The context comes first because entry points are loaded for a current context; the short
        // circuit skips loading when there is none.
        if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        testsupport::StartPlayerObjectModel(&RegisterGUITextureBenchClasses);
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        Tintora::StaticInitialize();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        // The shader source is found relative to this source file's path as compiled, so the
        // benchmark needs the source tree in place at run time.
        std::string path = __FILE__;
        path = path.substr(0, path.rfind('/')) + "/../../Runtime/Shaders/assets/builtin/Internal-GUITexture.shader";
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName("Internal-GUITexture.shader");
        if (!shader->SetScriptText(text) || !shader->IsSupported()) return;
        // The override must be in place before GetGUITextureMaterial is called at the end, so that
        // the material is made from this shader.
        SetGUIBuiltinShaderOverride("Internal-GUITexture.shader", shader);
        texture = CreateObject<Morva::Texture2D>();
        texture->InitTexture(16, 16, kTexFormatRGBA32, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) texture->SetPixel(0, x, y, ColorRGBAf(x / 16.0f, y / 16.0f, 0.5f, 1));
        texture->Apply(false, false);
        // The same pixels in a GL texture of the raw path's own.
        uint8_t pixels[16 * 16 * 4];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Four bytes per texel, rows one after another: x = 2, y = 1 starts at byte (16 +
                // 2) * 4 = 72. The colours follow the texture above, where x = 8 gives red 0.5 and
                // here 128.
                uint8_t* p = &pixels[(y * 16 + x) * 4];
                p[0] = uint8_t(x * 16), p[1] = uint8_t(y * 16), p[2] = 128, p[3] = 255;
            }
        glGenTextures(1, &rawTexture);
        glBindTexture(GL_TEXTURE_2D, rawTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and without
        // this line the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Column-major, with the translation in the last four values. It maps 0..64 to clip space
        // -1..1: x = 0 gives -1, and x = 64 gives 64 * 2 / 64 - 1 = 1. Quad positions are
        // therefore pixels of the 64 x 64 viewport, and the raw path repeats the same matrix.
        float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        device->SetProjectionMatrix(ortho);
        device->SetViewMatrix(identity);
        device->SetWorldMatrix(identity);
        device->SetViewport(0, 0, 64, 64);
        rawProgram = MakeRawProgram();
        rawMatrix = glGetUniformLocation(rawProgram, "mvp");
        // Set last, so it is true only when every step before it got through and the GUI material
        // exists.
        ready = GetGUITextureMaterial() != nullptr;
    }

    // Builds the raw path's program. The fragment shader doubles the vertex colour, so the grey of
    // 128 used by both benchmarks, about 0.502, comes out near 1 and leaves the texture's colours
    // as they are.
    static GLuint MakeRawProgram() {
        const char* vs =
            "#version 300 es\nin vec4 p;\nin vec4 c;\nin vec2 t;\nuniform mat4 mvp;\nout vec4 vc;\nout vec2 vt;\n"
            "void main() { gl_Position = mvp * p; vc = c; vt = t; }\n";
        const char* fs =
            "#version 300 es\nuniform sampler2D tex;\nin lowp vec4 vc;\nin mediump vec2 vt;\nout lowp vec4 o;\n"
            "void main() { o = texture(tex, vt) * vc * 2.0; }\n";
        GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(v, 1, &vs, nullptr);
        glCompileShader(v);
        glShaderSource(f, 1, &fs, nullptr);
        glCompileShader(f);
        GLuint program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        // Attribute locations take effect at link time, so these calls must come before
        // glLinkProgram. The numbers 0, 1 and 2 are the ones the raw benchmark enables and points
        // at its vertex fields.
        glBindAttribLocation(program, 0, "p");
        glBindAttribLocation(program, 1, "c");
        glBindAttribLocation(program, 2, "t");
        glLinkProgram(program);
        return program;
    }
};

// The static local is built on the first call, so both benchmarks share one context, device and
// texture.
GUITextureBenchSetup& GUITextureBench() {
    static GUITextureBenchSetup setup;
    return setup;
}

// Walks a 3 x 3 grid of 16-unit cells and repeats after nine quads: i = 5 gives x = 32, y = 16.
// The grid covers 48 x 48, so no quad leaves the 64 x 64 viewport.
Rectf GUIBenchQuad(int i) { return Rectf(float(i % 3) * 16.0f, float((i / 3) % 3) * 16.0f, 16, 16); }

void BM_DrawGUITextureES3(benchmark::State& state) {
    GUITextureBenchSetup& s = GUITextureBench();
    if (!s.ready) return state.SkipWithError("no GL context or GUI texture shader");
    int i = 0;
    for (auto _ : state) DrawGUITexture(GUIBenchQuad(i++), s.texture, ColorRGBA32(128, 128, 128, 128), nullptr);
    glFinish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawGUITextureES3);

void BM_RawGLTexturedQuadES3(benchmark::State& state) {
    GUITextureBenchSetup& s = GUITextureBench();
    if (!s.ready) return state.SkipWithError("no GL context or GUI texture shader");
    struct Vertex {
        float x, y, z;
        uint8_t c[4];
        float u, v;
    } vertices[4];
    const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
    float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    // With a buffer bound, GL would take the vertex pointers below as offsets into it instead of
    // client addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // ES 3 accepts client-memory vertex arrays only on the default vertex array object.
    glBindVertexArray(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    int i = 0;
    for (auto _ : state) {
        const Rectf r = GUIBenchQuad(i++);
        // Bit 0 of k picks the x side and bit 1 the y side, with the larger y first. For i = 0 the
        // corners are (0, 16), (16, 16), (0, 0) and (16, 0); the index list joins them into two
        // counter-clockwise triangles that share the edge 1-2.
        const float xs[2] = {r.x, r.x + r.width}, ys[2] = {r.y + r.height, r.y};
        for (int k = 0; k < 4; ++k) {
            vertices[k] = {xs[k & 1], ys[k >> 1], 0, {128, 128, 128, 128}, float(k & 1), float(k >> 1)};
        }
        glUseProgram(s.rawProgram);
        glUniformMatrix4fv(s.rawMatrix, 1, GL_FALSE, ortho);
        glBindTexture(GL_TEXTURE_2D, s.rawTexture);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Three floats feed a vec4 input; GL fills the absent w with 1, which the matrix's
        // translation needs.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].x);
        // Normalised, so the byte 128 reaches the shader as 128 / 255 instead of 128.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), vertices[0].c);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].u);
        // Client arrays are consumed by the draw call, so the next iteration can overwrite
        // vertices.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawGLTexturedQuadES3);

}  // namespace
