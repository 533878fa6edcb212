// One frame of 2,000 one-triangle draws alternating two materials (an opaque and an alpha-blended
// one, each with its own _Color), submitted through Material::SetPass and the ES 2 device's dynamic
// buffer, against raw GL issuing the same program, blend, uniform and draw calls. Goal: the device
// path reaches at least 0.8 of the raw path's rate.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstring>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"
#include "Runtime/GfxDevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/PlayerSetup.h"

namespace {

// DrawBenchSetup builds the device, its main surfaces, three materials and two raw programs from
// one GLSL source, once, on the first DrawSetup call. The device benchmark takes each draw through
// SetPass, a chunk of the dynamic buffer and DrawChunk, while the raw one issues the GL calls
// itself. Each iteration is one frame of kDrawsPerFrame draws closed by glFinish. Both work in the
// same GL context, so the raw benchmark invalidates the device's state when it ends.
constexpr int kDrawsPerFrame = 2000;

// One text holds both stages, and the VERTEX or FRAGMENT define picks the one that compiles. The
// varying states its lowp precision in both stages; a GLSL ES fragment shader has no default
// precision for floats, so without the qualifier it would not compile.
#define MORVA_BENCH_VERTEX_SOURCE                                                         \
    "#ifdef VERTEX\n"                                                                     \
    "attribute vec4 _glesVertex;\n"                                                       \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                            \
    "uniform lowp vec4 _Color;\n"                                                         \
    "varying lowp vec4 v_color;\n"                                                        \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _Color; }\n" \
    "#endif\n"                                                                            \
    "#ifdef FRAGMENT\n"                                                                   \
    "varying lowp vec4 v_color;\n"                                                        \
    "void main() { gl_FragData[0] = v_color; }\n"                                         \
    "#endif\n"

// Adjacent string literals join at compile time, so name and states must be literals, not
// variables. The GLSL sits inside a quoted string of the shader text, so MORVA_BENCH_VERTEX_SOURCE
// must not contain a double quote, which would end that string early. Culling, depth and lighting
// are fixed here, leaving blending as the one render state the two shaders differ in.
#define MORVA_BENCH_SHADER(name, states)                                       \
    "Shader \"" name                                                           \
    "\" { Properties { _Color (\"Main\", Color) = (1, 1, 1, 1) }\n"            \
    "SubShader { Cull Off ZWrite Off ZTest Always Lighting Off " states        \
    "\n"                                                                       \
    " Pass {\n"                                                                \
    "  Program \"vp\" { SubProgram \"gles gles3 \" { Bind \"vertex\" Vertex\n" \
    "   Matrix 0 [glstate_matrix_mvp] Vector 4 [_Color]\n"                     \
    "\"!!GLES\n" MORVA_BENCH_VERTEX_SOURCE                                     \
    "\"\n"                                                                     \
    "  } }\n"                                                                  \
    "  Program \"fp\" { SubProgram \"gles gles3 \" { \"!!GLES\" } }\n"         \
    " }\n"                                                                     \
    "} }\n"

const char kOpaqueBenchShader[] = MORVA_BENCH_SHADER("Bench/Opaque Flat", "Blend Off");
const char kBlendedBenchShader[] = MORVA_BENCH_SHADER("Bench/Blended Flat", "Blend SrcAlpha OneMinusSrcAlpha");

// Three xyz positions, 36 bytes in all. Under identity matrices they are clip coordinates: x from
// -0.5 to 0.5 on the 64-pixel viewport spans pixels 16 to 48, so each draw covers about 32 * 32 /
// 2 = 512 pixels and fill cost stays small.
const float kTriangle[9] = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 0.0f};
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void RegisterDrawBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
}

struct DrawBenchSetup {
    GfxDeviceGLES20* device = nullptr;
    // Slot 0 is the opaque material, slot 1 the blended one, and slot 2 a second material on slot
    // 0's shader. The raw arrays below have two entries because the raw benchmark draws only the
    // first pair.
    Morva::Material* materials[3] = {};
    GLuint programs[2] = {};
    GLint colorLocations[2] = {};
    GLint matrixLocations[2] = {};
    // Both paths take their colours from here, the materials through SetColor and the raw loop
    // through glUniform4fv. The second has alpha 0.5, so blending has a visible effect.
    float colors[2][4] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.5f}};

    DrawBenchSetup() {
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        testsupport::StartPlayerObjectModel(&RegisterDrawBenchClasses);
        if (!ios::StartMainGLContext(2, 64, 64) || !LoadGlesEntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES2Caps(GetGraphicsCaps());
        device = new GfxDeviceGLES20();
        SetGfxDevice(device);
        // The shell's main surfaces over the headless display, so colour writes reach it.
        const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
        InitRenderSurfacesGLES();
        RenderSurfaceGLES* color =
            WrapMainColorSurface(nullptr, 0, display.colorBuffer, display.width, display.height, true, 1, true);
        RenderSurfaceGLES* depth =
            WrapMainDepthSurface(nullptr, 0, display.depthBuffer, display.width, display.height, true, 1, true);
        RegisterFramebuffer(color, depth, display.framebuffer);
        SetMainSurfaces(color, depth);
        // The wrapping and registering of the surfaces comes first, so the device starts its draws
        // without relying on state it recorded before them.
        device->InvalidateState();
        Tintora::StaticInitialize();
        device->SetViewport(0, 0, 64, 64);
        // Three identity matrices give an identity glstate_matrix_mvp, the same matrix the raw
        // loop uploads.
        device->SetProjectionMatrix(kIdentity);
        device->SetViewMatrix(kIdentity);
        device->SetWorldMatrix(kIdentity);
        const char* texts[2] = {kOpaqueBenchShader, kBlendedBenchShader};
        const int colorID = FastPropertyName("_Color").index;
        for (int i = 0; i < 2; ++i) {
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            if (!shader->SetScriptText(texts[i]) || !shader->IsSupported()) {
                // Clearing device makes both benchmarks skip, so they never reach a material or
                // program slot that this early return left empty.
                device = nullptr;
                return;
            }
            materials[i] = Morva::Material::CreateMaterialWithShader(shader, 0);
            materials[i]->SetColor(colorID, ColorRGBAf(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
            // The source is the same for both, yet each material gets its own program, so the raw
            // loop has to switch programs on every draw just as two shaders would. Locations are
            // looked up per program because GL assigns them at link.
            programs[i] = MakeRawProgram();
            colorLocations[i] = glGetUniformLocation(programs[i], "_Color");
            matrixLocations[i] = glGetUniformLocation(programs[i], "glstate_matrix_mvp");
        }
        // Sharing the shader of materials[0] and differing only in colour lets argument 2 measure
        // a colour change without a change of program or blending.
        materials[2] = Morva::Material::CreateMaterialWithShader(materials[0]->GetShader(), 0);
        materials[2]->SetColor(colorID, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    }

    // The same GLSL as the shader assets, compiled and linked directly.
    static GLuint MakeRawProgram() {
        // GL joins the two strings into one source. The newline after the define is needed so that
        // the #ifdef that follows starts on its own line.
        const char* vertex[2] = {"#define VERTEX\n", MORVA_BENCH_VERTEX_SOURCE};
        const char* fragment[2] = {"#define FRAGMENT\n", MORVA_BENCH_VERTEX_SOURCE};
        GLuint vs = glCreateShader(GL_VERTEX_SHADER);
        glShaderSource(vs, 2, vertex, nullptr);
        glCompileShader(vs);
        GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(fs, 2, fragment, nullptr);
        glCompileShader(fs);
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // An attribute binding takes effect only at the next link, so it must come before
        // glLinkProgram. The raw loop relies on index 0 when it enables and points the vertex
        // array.
        glBindAttribLocation(program, 0, "_glesVertex");
        glLinkProgram(program);
        // An attached shader is only marked for deletion here; GL keeps it until the program lets
        // go of it.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return program;
    }
};

DrawBenchSetup& DrawSetup() {
    static DrawBenchSetup setup;
    return setup;
}

// Argument 1: the opaque and the blended material (program, blend and colour change every draw);
// argument 2: two materials of the opaque shader (only the colour changes).
void BM_DeviceDrawsAlternatingMaterials(benchmark::State& state) {
    DrawBenchSetup& s = DrawSetup();
    if (s.device == nullptr) return state.SkipWithError("no GL context or shader");
    DynamicVBO& dynamic = s.device->GetDynamicVBO();
    // The chunk carries positions only; colour comes from the uniform, so no other vertex channel
    // is requested.
    const uint32_t mask = 1u << kShaderChannelVertex;
    for (auto _ : state) {
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            // With argument 1 the index runs 0, 1, 0, 1; with argument 2 it runs 0, 2, 0, 2.
            // SetPass comes before the draw because it returns the channels that DrawChunk needs.
            const ChannelAssigns* channels = s.materials[(i & 1) * int(state.range(0))]->SetPass(0);
            void* vertices = nullptr;
            void* indices = nullptr;
            if (channels == nullptr || !dynamic.GetChunk(mask, 3, 0, kDrawTriangleStrip, &vertices, &indices))
                return state.SkipWithError("the draw could not be prepared");
            // The vertices must be written between GetChunk, which provides the pointer, and
            // ReleaseChunk, which states that 3 vertices and 0 indices were used.
            std::memcpy(vertices, kTriangle, sizeof(kTriangle));
            dynamic.ReleaseChunk(3, 0);
            dynamic.DrawChunk(*channels);
        }
        // Waiting for GL here charges each frame with its own work, not just with queueing the
        // commands.
        glFinish();
    }
    // Counting draws, not frames, gives both benchmarks a rate in draws per second: 10 iterations
    // report 20,000 items.
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_DeviceDrawsAlternatingMaterials)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The least a renderer can issue for the same frame: program, blend and colour per draw, the
// matrix and client-memory vertices, and the draw.
void BM_RawGLDrawsAlternatingMaterials(benchmark::State& state) {
    DrawBenchSetup& s = DrawSetup();
    if (s.device == nullptr) return state.SkipWithError("no GL context or shader");
    // With no array buffer bound, glVertexAttribPointer reads its last argument as a client memory
    // address; with one bound, the address of kTriangle would be taken as an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    for (auto _ : state) {
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            const int k = i & 1;
            glUseProgram(s.programs[k]);
            if (k == 0) {
                // The blend factors need no call here, since GL ignores them while blending is
                // off.
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            glUniform4fv(s.colorLocations[k], 1, s.colors[k]);
            glUniformMatrix4fv(s.matrixLocations[k], 1, GL_FALSE, kIdentity);
            // The stride of 12 is three 4-byte floats, so the vertices are tightly packed.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, kTriangle);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
    // The loop changed the program, blending, buffer binding and vertex array without the device
    // knowing. Without this call a later device run could filter out a call it needs because its
    // mirrors still hold the old values.
    s.device->InvalidateState();
}
BENCHMARK(BM_RawGLDrawsAlternatingMaterials)->Unit(benchmark::kMillisecond);

}  // namespace
