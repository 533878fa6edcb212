// Drawing particles on the ES 3 device on Mesa: 10 particle systems of 5000 billboards each drawn
// through the particle renderer (the batched draw the render loop uses for runs sharing a material,
// and each renderer's own draw), which evaluates colours and sizes, writes the quads into the
// device's dynamic chunks and draws them, against raw GL drawing the same quads prebuilt in static
// buffers with a program of its own (goal: at least 0.6 of raw GL's frame rate). Every frame clears,
// draws all 50,000 particles alpha-blended and finishes the GL queue.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "bench/RawGLProgram.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/PlayerSetup.h"

namespace {

// One setup object, built on first use, starts the GL context, the device, the shader, a camera
// and the particle objects, and all three benchmarks share it. Its constructor also prepares the
// raw GL program and buffers from the same position and colour functions, so both paths draw the
// same quads. The engine benchmarks put their draws between BeginEngineFrame and EndEngineFrame,
// while the raw one calls GL directly and ends by invalidating the device's state. Each benchmark
// reads its last frame back after timing, so the coverage can be compared.
constexpr int kParticleDrawBenchSystems = 10;
// At four vertices each, 5000 particles use indices 0 to 19999. The raw index buffer holds 16-bit
// indices, so more than 16384 particles per system would wrap them.
constexpr int kParticleDrawBenchParticles = 5000;
// One unit is one pixel here, so a quad reaches 0.75 to each side of its centre. Centres sit on
// pixel centres and the neighbours are 1.0 away, so without multisampling a quad lights a single
// pixel.
constexpr float kParticleDrawBenchSize = 1.5f;

// Expands to string literals that join their neighbours in the shader text below. MakeRawProgram
// repeats the same two statements, so change both together to keep the vertex work equal.
#define PARTICLE_DRAW_BENCH_VERTEX_BODY        \
    "uniform highp mat4 glstate_matrix_mvp;\n" \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n"

// Vertex colours blended over what is there, as particle materials usually are.
const char* const kParticleDrawBenchShader =
    "Shader \"Bench/Particle Vertex Color\" {\n"
    "SubShader {\n"
    "  Cull Off ZWrite Off ZTest Always Lighting Off Blend SrcAlpha OneMinusSrcAlpha\n"
    "  Pass {\n"
    "    Program \"vp\" {\n"
    "    SubProgram \"gles3 \" {\n"
    "      Bind \"vertex\" Vertex Bind \"color\" Color\n"
    "      Matrix 0 [glstate_matrix_mvp]\n"
    "\"!!GLES3\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
    "varying lowp vec4 v_color;\n" PARTICLE_DRAW_BENCH_VERTEX_BODY
    "#endif\n#ifdef FRAGMENT\nvarying lowp vec4 v_color;\nvoid main() { gl_FragData[0] = v_color; }\n#endif\n\"\n"
    "    }\n"
    "    }\n"
    "    Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } }\n"
    "  }\n"
    "}\n"
    "}\n";

// Column-major, with the translation in the last four values. x = 0 maps to -1, x = 32 to 32 *
// 2/64 - 1 = 0 and x = 64 to 1; z passes through unchanged.
const float kParticleDrawBenchOrtho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
const float kParticleDrawBenchIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void RegisterParticleDrawBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
}

// Where particle i of system s sits in the 64 x 64 pixel-space view, and its colour.
Vector3f ParticleDrawBenchPosition(int s, int i) {
    // Steps of 7 columns and 5 rows share no factor with 64, so the first 4096 particles of a
    // system hit every pixel once and the other 904 overlap them. For s = 1, i = 65 this gives x =
    // 468 % 64 + 0.5 = 20.5 and y = 5 + 3 + 0.5 = 8.5.
    return Vector3f(float((i * 7 + s * 13) % 64) + 0.5f, float((i / 64 * 5 + s * 3) % 64) + 0.5f, 0.0f);
}
ColorRGBA32 ParticleDrawBenchColor(int s, int i) {
    // Red wraps at 256 (i = 100 gives 300, stored as 44), but the third channel stays between 56
    // and 255, so no particle is black and the lit pixel count can see each one.
    return ColorRGBA32(uint8_t(i * 3), uint8_t(s * 20), uint8_t(255 - i % 200), 160);
}

struct ParticleDrawBenchSetup {
    GfxDeviceGLES30* device = nullptr;
    Morva::Material* material = nullptr;
    Morva::Camera* camera = nullptr;
    std::vector<ParticleSystemRenderer*> renderers;
    std::vector<BatchInstance> instances;
    // The raw path: one static vertex buffer and vertex array per system, one shared quad index buffer.
    GLuint rawProgram = 0, rawIndexBuffer = 0;
    GLint rawMVP = -1;
    GLuint rawVertexArrays[kParticleDrawBenchSystems] = {};
    GLuint rawVertexBuffers[kParticleDrawBenchSystems] = {};
    // Set only by the constructor's last statement. While it is false, the pointers above may
    // still be null.
    bool ready = false;

    ParticleDrawBenchSetup() {
        // The entry points are loaded only once a context exists. If either step fails, ready
        // stays false and the benchmarks skip with an error.
        if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        testsupport::StartPlayerObjectModel(&RegisterParticleDrawBenchClasses);
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        // The main display's framebuffer object is the device's back buffer.
        WrapHeadlessMainDisplayGLES30(*device);
        device->InvalidateState();
        device->MakeBackBufferCurrent();
        Tintora::StaticInitialize();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        device->SetViewport(0, 0, 64, 64);

        Morva::Shader* shader = CreateObject<Morva::Shader>();
        if (!shader->SetScriptText(kParticleDrawBenchShader) || !shader->IsSupported()) return;
        material = Morva::Material::CreateMaterialWithShader(shader, 0);
        if (GetRenderManagerPtr() == nullptr) InitializeRenderManager();
        Morva::GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        camera = cameraObject->QueryComponent<Morva::Camera>();
        camera->Reset();
        cameraObject->GetTransform()->SetPosition(Vector3f(32, 32, -10));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(100.0f);
        // BeginEngineFrame sets the device's projection and view from constants, not from this
        // camera.
        GetRenderManager().SetCurrentCamera(camera);

        // Scratch space refilled for each system. Reuse is fine because glBufferData copies the
        // vertices before the next system overwrites them.
        std::vector<Morva::ParticleVertex> quads(size_t(kParticleDrawBenchParticles) * 4);
        // Has to run before the loop, because MakeRawSystemBuffers stores rawIndexBuffer in each
        // vertex array.
        MakeRawProgram();
        for (int s = 0; s < kParticleDrawBenchSystems; ++s) {
            Morva::GameObject* go = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
            auto* system = go->QueryComponent<Morva::ParticleSystem>();
            Morva::ParticleArrays& p = system->GetParticles();
            p.SetSize(kParticleDrawBenchParticles);
            for (int i = 0; i < kParticleDrawBenchParticles; ++i) {
                p.position[i] = ParticleDrawBenchPosition(s, i);
                p.velocity[i] = p.animatedVelocity[i] = Vector3f(0, 0, 0);
                p.rotation[i] = 0.0f;
                p.size[i] = kParticleDrawBenchSize;
                p.color[i] = ParticleDrawBenchColor(s, i);
                p.randomSeed[i] = uint32_t(i);
                // Remaining and starting lifetime are equal, so the age is zero. No benchmark
                // steps the systems, so every frame draws the same particles.
                p.lifetime[i] = p.startLifetime[i] = 1.0f;
            }
            // CreateGameObject was not asked for a renderer by name, so this relies on the
            // particle system component bringing one with it.
            auto* renderer = go->QueryComponent<ParticleSystemRenderer>();
            renderers.push_back(renderer);
            BatchInstance instance;
            instance.renderer = renderer;
            instances.push_back(instance);
            // The raw path's copy of the same camera-facing quads (view = world here).
            const float h = kParticleDrawBenchSize * 0.5f;
            // Top left, top right, bottom right, bottom left; the index pattern in MakeRawProgram
            // depends on this order. For centre (20.5, 8.5) the first corner is (19.75, 9.25).
            const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
            for (int i = 0; i < kParticleDrawBenchParticles; ++i) {
                const Vector3f c = ParticleDrawBenchPosition(s, i);
                for (int k = 0; k < 4; ++k) {
                    Morva::ParticleVertex& v = quads[size_t(i) * 4 + size_t(k)];
                    v.position = Vector3f(c.x + corners[k][0] * h, c.y + corners[k][1] * h, c.z);
                    // The raw program reads position and colour only. The other members still
                    // count towards the stride and the upload size.
                    v.normal = Vector3f(0, 0, -1);
                    v.color = ParticleDrawBenchColor(s, i);
                    v.u = corners[k][0] > 0 ? 1.0f : 0.0f;
                    v.v = corners[k][1] > 0 ? 1.0f : 0.0f;
                    v.tangent[0] = v.u;
                    v.tangent[1] = v.v;
                    v.tangent[2] = v.tangent[3] = 0.0f;
                }
            }
            MakeRawSystemBuffers(s, quads);
        }
        ready = true;
    }

    void MakeRawProgram() {
        const char* vs =
            "#version 300 es\nin vec4 _glesVertex;\nin vec4 _glesColor;\nout lowp vec4 v_color;\n"
            "uniform highp mat4 glstate_matrix_mvp;\n"
            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; v_color = _glesColor; }\n";
        const char* fs =
            "#version 300 es\nprecision mediump float;\nin lowp vec4 v_color;\nout lowp vec4 o;\n"
            "void main() { o = v_color; }\n";
        // MakeRawSystemBuffers feeds position to location 0 and colour to location 1, so the order
        // of these names must match it.
        rawProgram = LinkRawBenchProgram(vs, fs, {"_glesVertex", "_glesColor"});
        rawMVP = glGetUniformLocation(rawProgram, "glstate_matrix_mvp");
        std::vector<uint16_t> indices(size_t(kParticleDrawBenchParticles) * 6);
        for (int q = 0; q < kParticleDrawBenchParticles; ++q) {
            // Two triangles share the diagonal from corner 0 to corner 2: q = 2 gives b = 8 and
            // the indices 8, 9, 10, 8, 10, 11.
            const uint16_t b = uint16_t(q * 4);
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
            for (int k = 0; k < 6; ++k) indices[size_t(q) * 6 + size_t(k)] = quad[k];
        }
        glGenBuffers(1, &rawIndexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rawIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    void MakeRawSystemBuffers(int s, const std::vector<Morva::ParticleVertex>& quads) {
        glGenVertexArrays(1, &rawVertexArrays[s]);
        glBindVertexArray(rawVertexArrays[s]);
        glGenBuffers(1, &rawVertexBuffers[s]);
        glBindBuffer(GL_ARRAY_BUFFER, rawVertexBuffers[s]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(Morva::ParticleVertex)), quads.data(),
                     GL_STATIC_DRAW);
        // The element buffer binding belongs to the bound vertex array, so every system needs its
        // own bind here; the draw then only has to bind the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rawIndexBuffer);
        const GLsizei stride = GLsizei(sizeof(Morva::ParticleVertex));
        // The null offset requires position to be the first member of ParticleVertex.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        // GL_TRUE scales the bytes to 0..1, so alpha 160 reaches the shader as about 0.63.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Morva::ParticleVertex, color)));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        // The vertex array is released first. Unbinding the element buffer while it was still
        // bound would remove the indices from it.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    // Clears the display and sets the pixel-space matrices; the pass's channels.
    const ChannelAssigns* BeginEngineFrame() {
        device->BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        device->Clear(3, black, 1.0f, 0);
        device->SetProjectionMatrix(kParticleDrawBenchOrtho);
        device->SetViewMatrix(kParticleDrawBenchIdentity);
        device->SetWorldMatrix(kParticleDrawBenchIdentity);
        // Applies the bench material's pass, as the setup gives the renderers no material. A null
        // result makes the callers skip.
        return material->SetPass(0);
    }
    // glFinish waits until the GPU is done, so an iteration's time includes the drawing and not
    // just the queuing of commands.
    void EndEngineFrame() {
        device->EndFrame();
        glFinish();
    }
};

ParticleDrawBenchSetup& ParticleDrawBench() {
    // Built on the first call, which every benchmark makes before its timed loop. A failed setup
    // is kept and not tried again.
    static ParticleDrawBenchSetup setup;
    return setup;
}

// Pixels of the last frame that are not black: both paths must cover the same ones.
int CountLitParticleDrawBenchPixels() {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    // Alpha is left out because the clear sets it to 1 everywhere. A fully covered view counts 64
    // * 64 = 4096.
    for (size_t i = 0; i < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    return lit;
}

void SetParticleDrawBenchCounters(benchmark::State& state) {
    state.counters["litPixels"] = CountLitParticleDrawBenchPixels();
    state.SetItemsProcessed(int64_t(state.iterations()) * kParticleDrawBenchSystems * kParticleDrawBenchParticles);
    // kIsRate divides by the measured time, so 200 iterations in 2 seconds report 100 fps.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The render loop's draw of a run of particle renderers sharing a material.
void BM_ParticleRendererRenderMultiple10x5000(benchmark::State& state) {
    ParticleDrawBenchSetup& s = ParticleDrawBench();
    if (!s.ready) return state.SkipWithError("no GL context or bench shader");
    for (auto _ : state) {
        const ChannelAssigns* channels = s.BeginEngineFrame();
        if (channels == nullptr) return state.SkipWithError("the bench pass did not set up");
        ParticleSystemRenderer::RenderMultiple(s.instances.data(), s.instances.size(), *channels);
        s.EndEngineFrame();
    }
    SetParticleDrawBenchCounters(state);
}
// Wall time is needed because CPU time would miss the waiting inside glFinish.
BENCHMARK(BM_ParticleRendererRenderMultiple10x5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each renderer drawn through its own render slot.
void BM_ParticleRendererRenderEach10x5000(benchmark::State& state) {
    ParticleDrawBenchSetup& s = ParticleDrawBench();
    if (!s.ready) return state.SkipWithError("no GL context or bench shader");
    for (auto _ : state) {
        const ChannelAssigns* channels = s.BeginEngineFrame();
        if (channels == nullptr) return state.SkipWithError("the bench pass did not set up");
        // The pass is set once per frame, so all the renderers share its channels.
        for (ParticleSystemRenderer* renderer : s.renderers) renderer->Render(0, *channels);
        s.EndEngineFrame();
    }
    SetParticleDrawBenchCounters(state);
}
BENCHMARK(BM_ParticleRendererRenderEach10x5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same quads prebuilt in static buffers, one indexed draw per system.
void BM_RawGLPrebuiltQuads10x5000(benchmark::State& state) {
    ParticleDrawBenchSetup& s = ParticleDrawBench();
    if (!s.ready) return state.SkipWithError("no GL context or bench shader");
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, ios::GetMainGLDisplay().framebuffer);
        glViewport(0, 0, 64, 64);
        // The fixed state is set by hand to match the shader's ZTest Always, Cull Off, ZWrite Off
        // and alpha blending.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(s.rawProgram);
        // The projection alone is enough because the engine path's view and world matrices are
        // identity.
        glUniformMatrix4fv(s.rawMVP, 1, GL_FALSE, kParticleDrawBenchOrtho);
        for (int i = 0; i < kParticleDrawBenchSystems; ++i) {
            glBindVertexArray(s.rawVertexArrays[i]);
            glDrawElements(GL_TRIANGLES, kParticleDrawBenchParticles * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }
    SetParticleDrawBenchCounters(state);
    glDepthMask(GL_TRUE);
    // The raw calls went past the device, so this follows the last of them, before an engine
    // benchmark can run again.
    s.device->InvalidateState();
}
BENCHMARK(BM_RawGLPrebuiltQuads10x5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
