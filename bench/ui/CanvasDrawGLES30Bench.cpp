// Drawing an overlay canvas of 50 batches on the ES 3 device on Mesa: 50 overlapping quads whose
// textures alternate, so no two neighbours share a batch and none may be reordered. The canvas is
// prepared once; each frame clears, draws every overlay canvas through the UI module (matrices,
// the default UI material's pass, the batch's texture and its sub-mesh) and finishes the GL queue.
// The baseline issues the same 50 draws with raw GL: one prebuilt vertex array, a program of its
// own, a texture bind and an indexed draw per quad (goal: at least 0.7 of raw GL's frame rate).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIModule.h"
#include "Runtime/UI/UIShaders.h"
#include "bench/RawGLProgram.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "testsupport/PlayerSetup.h"

namespace {

// Four vertices per quad make 200, so 16-bit indices suffice, and the colour ramp stays within a
// byte: quad 49 has red 80 + 147 = 227 and green 200 - 98 = 102.
constexpr int kCanvasDrawBenchQuads = 50;
constexpr int kCanvasDrawBenchSize = 64;

void RegisterCanvasDrawBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterBehaviourClasses();
    RegisterUIClasses();
}

// Quad q's corners in canvas space (origin at the screen's centre): each is shifted by half a pixel
// from the one before, so every quad overlaps its neighbours.
void CanvasDrawBenchQuad(int q, UI::UIVertex out[4]) {
    // The horizontal shift is half a unit per quad and the vertical one cycles through 0 to 6.
    // Quad 48 starts at (0, -18) and quad 49 at (0.5, -24). The right edges reach 20.5 at most, so
    // everything stays inside the canvas, which spans -32 to 32.
    const float x0 = -24.0f + float(q) * 0.5f, y0 = -24.0f + float(q % 7);
    const float x1 = x0 + 20.0f, y1 = y0 + 20.0f;
    const float xs[4] = {x0, x0, x1, x1};
    const float ys[4] = {y0, y1, y1, y0};
    for (int c = 0; c < 4; ++c) {
        out[c] = UI::UIVertex{};
        out[c].position[0] = xs[c];
        out[c].position[1] = ys[c];
        out[c].normal[2] = -1.0f;
        // Alpha 200 makes the quads translucent, so draw order shows in the blended result.
        out[c].color = UI::UIColor32{uint8_t(80 + q * 3), uint8_t(200 - q * 2), 120, 200};
        // The corners are copies of x0 and y0, so comparing floats for equality is exact here:
        // corner 0 gets (0, 0) and corner 2 gets (1, 1).
        out[c].uv0[0] = xs[c] == x0 ? 0.0f : 1.0f;
        out[c].uv0[1] = ys[c] == y0 ? 0.0f : 1.0f;
    }
}

// One setup serves the engine path and both raw paths, so they draw the same vertices with the
// same two GL textures. The constructor returns early when a step fails, and ready is then still
// false; a benchmark must test it before using anything else here.
struct CanvasDrawBenchSetup {
    GfxDeviceGLES30* device = nullptr;
    ScriptMapper* mapper = nullptr;
    Morva::Texture2D* textures[2] = {};
    UI::Canvas* canvas = nullptr;
    int32_t batches = 0;
    // The raw path: one vertex array holding every quad, one index list, the two textures' GL names.
    GLuint rawProgram = 0, rawVertexArray = 0, rawVertexBuffer = 0, rawIndexBuffer = 0;
    GLuint rawTextures[2] = {};
    GLint rawMVP = -1, rawSampler = -1;
    // Kept as members because the client-memory benchmark hands GL pointers into them, and GL
    // reads through those pointers at each draw.
    std::vector<UI::UIVertex> rawClientVertices;
    std::vector<uint16_t> rawClientIndices;
    float rawProjection[16] = {};
    bool ready = false;

    CanvasDrawBenchSetup() {
        // The context has to be current before entry points are loaded and before the capability
        // queries below.
        if (!ios::StartMainGLContext(3, kCanvasDrawBenchSize, kCanvasDrawBenchSize) || !LoadGles3EntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        testsupport::StartPlayerObjectModel(&RegisterCanvasDrawBenchClasses);
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        // The main display's framebuffer object is the device's back buffer.
        WrapHeadlessMainDisplayGLES30(*device);
        device->InvalidateState();
        device->MakeBackBufferCurrent();
        Tintora::StaticInitialize();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        ios::GetScreenManager().UpdateSurfaceSize(kCanvasDrawBenchSize, kCanvasDrawBenchSize, 3);

        // "UI/Default" by name, as the canvas's default material finds it in the player.
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetName("UI-Default.shader");
        if (!shader->SetScriptText(UI::GetDefaultUIShaderText()) || !shader->IsSupported()) return;
        mapper->GetShaders().Add(shader->GetInstanceID(), "UI/Default");
        // Done after the entry is added, and before the default material is first asked for in the
        // quad loop.
        mapper->GetShaders().RebuildNameToObject();
        UI::CreateCanvasManager();
        InstallCanvasEngineMaterialServices();
        for (int t = 0; t < 2; ++t) {
            textures[t] = CreateObject<Morva::Texture2D>();
            if (!textures[t]->InitTexture(2, 2, kTexFormatRGBA32, 0)) return;
            const float shade = t == 0 ? 1.0f : 0.6f;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) textures[t]->SetPixel(0, x, y, ColorRGBAf(shade, shade, shade, 1));
            textures[t]->Apply(false, false);
        }

        Morva::GameObject* root = CreateGameObject("Canvas", "RectTransform", nullptr);
        canvas = static_cast<UI::Canvas*>(AddComponentByName(*root, UI::Canvas::kClassName, nullptr));
        canvas->SetRenderMode(UI::kScreenSpaceOverlay);
        canvas->UpdateCanvasRectTransform(true);
        std::vector<UI::UIVertex> vertices;
        for (int q = 0; q < kCanvasDrawBenchQuads; ++q) {
            Morva::GameObject* go = CreateGameObject("Quad", "RectTransform", nullptr);
            go->GetTransform()->SetParent(root->GetTransform(), false);
            auto* renderer =
                static_cast<UI::CanvasRenderer*>(AddComponentByName(*go, UI::CanvasRenderer::kClassName, nullptr));
            UI::UIVertex quad[4];
            CanvasDrawBenchQuad(q, quad);
            renderer->SetVertices(quad, 4);
            // The material is the same throughout, so only the texture separates the batches.
            // Quads 0 and 2 share a texture, but quad 1 overlaps both and uses the other, so quad
            // 2 cannot be drawn ahead of it to join quad 0.
            renderer->SetMaterial(UI::GetDefaultCanvasMaterial(), textures[q % 2]->GetInstanceID());
            // Appended in draw order, so quad q owns vertices 4q to 4q + 3, which the raw index
            // list counts on.
            vertices.insert(vertices.end(), quad, quad + 4);
        }
        canvas->Prepare();
        batches = UI::CountBatches(canvas->GetBatchedMeshes());

        for (int t = 0; t < 2; ++t)
            rawTextures[t] = GLuint(TextureIdMap::QueryNativeTexture(textures[t]->GetTextureID()));
        // Canvas space to clip space: the canvas covers the screen with its origin at the centre.
        Matrix4x4f projection;
        // The range -32 to 32 maps to -1 to 1: x = 16 becomes 0.5, which lands on pixel column 48
        // of 64. The quads lie at z = 0, well inside the depth range.
        projection.SetOrtho(-kCanvasDrawBenchSize * 0.5f, kCanvasDrawBenchSize * 0.5f, -kCanvasDrawBenchSize * 0.5f,
                            kCanvasDrawBenchSize * 0.5f, -1000.0f, 1000.0f);
        for (int i = 0; i < 16; ++i) rawProjection[i] = projection.GetPtr()[i];
        MakeRawPath(vertices);
        // Set last, so it is true only if no step above gave up.
        ready = true;
    }

    void MakeRawPath(const std::vector<UI::UIVertex>& vertices) {
        const char* vs =
            "#version 300 es\nin vec4 v;\nin vec4 c;\nin vec2 t;\nout lowp vec4 vc;\nout highp vec2 vt;\n"
            "uniform highp mat4 mvp;\nvoid main() { gl_Position = mvp * v; vc = c; vt = t; }\n";
        const char* fs =
            "#version 300 es\nprecision mediump float;\nin lowp vec4 vc;\nin highp vec2 vt;\n"
            "uniform sampler2D tex;\nout lowp vec4 o;\nvoid main() { o = texture(tex, vt) * vc; }\n";
        // The order of the names matters: the attribute pointers below use index 0 for v, 1 for c
        // and 2 for t.
        rawProgram = LinkRawBenchProgram(vs, fs, {"v", "c", "t"});
        rawMVP = glGetUniformLocation(rawProgram, "mvp");
        rawSampler = glGetUniformLocation(rawProgram, "tex");

        std::vector<uint16_t>& indices = rawClientIndices;
        indices.resize(size_t(kCanvasDrawBenchQuads) * 6);
        rawClientVertices = vertices;
        for (int q = 0; q < kCanvasDrawBenchQuads; ++q) {
            const uint16_t b = uint16_t(q * 4);
            // Two triangles share the diagonal between corners 0 and 2. Quad 3 starts at vertex 12
            // and gives 12, 13, 14, 14, 15, 12.
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 3), b};
            for (int k = 0; k < 6; ++k) indices[size_t(q) * 6 + size_t(k)] = quad[k];
        }
        glGenVertexArrays(1, &rawVertexArray);
        glBindVertexArray(rawVertexArray);
        glGenBuffers(1, &rawVertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, rawVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UI::UIVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &rawIndexBuffer);
        // A vertex array records the element buffer bound while it is current, so this bind has to
        // follow glBindVertexArray.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rawIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = GLsizei(sizeof(UI::UIVertex));
        // A null pointer means offset 0 in the bound buffer, so position must be the first field
        // of the vertex. Three floats feed a vec4; GL fills w with 1.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        // Normalised bytes reach the shader as 0 to 1: alpha 200 becomes about 0.78.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(UI::UIVertex, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UI::UIVertex, uv0)));
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        // The vertex array is released first. Unbinding the element buffer while it was still
        // current would remove the index buffer from it.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
};

// Built on first use. A failed setup is kept too, so each benchmark then skips without another
// attempt.
CanvasDrawBenchSetup& CanvasDrawBench() {
    static CanvasDrawBenchSetup setup;
    return setup;
}

// Pixels of the last frame that are not black: both paths must cover the same ones.
int CountLitCanvasDrawBenchPixels() {
    // Rows of 64 RGBA pixels are 256 bytes, a multiple of four, so GL's default pack alignment
    // adds no padding and 16,384 bytes are enough.
    std::vector<uint8_t> pixels(size_t(kCanvasDrawBenchSize) * kCanvasDrawBenchSize * 4);
    glReadPixels(0, 0, kCanvasDrawBenchSize, kCanvasDrawBenchSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    // Alpha is left out because the clear sets it to 1, which would count untouched pixels as lit.
    // A pixel of (0, 0, 5) counts once.
    for (size_t i = 0; i < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    return lit;
}

// Called after the timed loop, and needs the last frame still in the framebuffer bound for
// reading. A rate counter is divided by the elapsed time: 1,000 iterations in half a second give
// 2,000 fps, with 50,000 items processed for 50 batches.
void SetCanvasDrawBenchCounters(benchmark::State& state, int batches) {
    state.counters["litPixels"] = CountLitCanvasDrawBenchPixels();
    state.counters["batches"] = batches;
    state.SetItemsProcessed(int64_t(state.iterations()) * batches);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OverlayCanvas50Batches(benchmark::State& state) {
    CanvasDrawBenchSetup& s = CanvasDrawBench();
    if (!s.ready) return state.SkipWithError("no GL context or UI shader");
    // With another number of batches, the comparison with 50 raw draws would not be for equal
    // work.
    if (s.batches != kCanvasDrawBenchQuads) return state.SkipWithError("the canvas did not make one batch per quad");
    const float black[4] = {0, 0, 0, 1};
    for (auto _ : state) {
        s.device->BeginFrame();
        s.device->Clear(3, black, 1.0f, 0);
        UI::DrawOverlayCanvases();
        s.device->EndFrame();
        // Waits for rendering to complete inside the timed loop; without it the loop could measure
        // little more than the queueing of commands.
        glFinish();
    }
    SetCanvasDrawBenchCounters(state, s.batches);
}
// Real time, so that work the driver does on other threads counts as well.
BENCHMARK(BM_OverlayCanvas50Batches)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: the same 50 draws, each with its texture bound, from one prebuilt vertex array.
void BM_RawGL50TexturedQuadDraws(benchmark::State& state) {
    CanvasDrawBenchSetup& s = CanvasDrawBench();
    if (!s.ready) return state.SkipWithError("no GL context or UI shader");
    for (auto _ : state) {
        // The state is set again each frame, so the loop does not depend on what the device left
        // bound, and the baseline pays for a frame's setup as well as its draws.
        glBindFramebuffer(GL_FRAMEBUFFER, ios::GetMainGLDisplay().framebuffer);
        glViewport(0, 0, kCanvasDrawBenchSize, kCanvasDrawBenchSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(s.rawProgram);
        glUniformMatrix4fv(s.rawMVP, 1, GL_FALSE, s.rawProjection);
        glUniform1i(s.rawSampler, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(s.rawVertexArray);
        for (int q = 0; q < kCanvasDrawBenchQuads; ++q) {
            glBindTexture(GL_TEXTURE_2D, s.rawTextures[q % 2]);
            // With an element buffer bound, the last argument is a byte offset: quad 3 starts at 3
            // * 6 * 2 = 36.
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(size_t(q) * 6 * sizeof(uint16_t)));
        }
        glBindVertexArray(0);
        glFinish();
    }
    SetCanvasDrawBenchCounters(state, kCanvasDrawBenchQuads);
    // A depth clear obeys the mask, so writing is switched back on before other code draws. The
    // raw calls bypassed the device, which must then drop what it assumes about GL state.
    glDepthMask(GL_TRUE);
    s.device->InvalidateState();
}
BENCHMARK(BM_RawGL50TexturedQuadDraws)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same 50 draws with each quad's vertices and indices in client memory, as the device's small
// dynamic chunks are drawn: on Mesa's software rasteriser this path, not the device, sets the pace.
void BM_RawGL50TexturedQuadDrawsFromClientMemory(benchmark::State& state) {
    CanvasDrawBenchSetup& s = CanvasDrawBench();
    if (!s.ready) return state.SkipWithError("no GL context or UI shader");
    const GLsizei stride = GLsizei(sizeof(UI::UIVertex));
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, ios::GetMainGLDisplay().framebuffer);
        glViewport(0, 0, kCanvasDrawBenchSize, kCanvasDrawBenchSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(s.rawProgram);
        glUniformMatrix4fv(s.rawMVP, 1, GL_FALSE, s.rawProjection);
        glUniform1i(s.rawSampler, 0);
        glActiveTexture(GL_TEXTURE0);
        // ES 3 accepts client-memory pointers only with the default vertex array, and with buffer
        // 0 bound the pointer arguments are addresses instead of offsets.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        for (int q = 0; q < kCanvasDrawBenchQuads; ++q) {
            // The pointers move to the quad's own first vertex, so the first six indices, 0, 1, 2,
            // 2, 3, 0, serve every quad.
            const UI::UIVertex* quad = &s.rawClientVertices[size_t(q) * 4];
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, quad->position);
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &quad->color);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, quad->uv0);
            glBindTexture(GL_TEXTURE_2D, s.rawTextures[q % 2]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, s.rawClientIndices.data());
        }
        // These flags belong to the default vertex array and would outlast the loop, leaving later
        // draws with enabled pointers into this client memory.
        for (GLuint a = 0; a < 3; ++a) glDisableVertexAttribArray(a);
        glFinish();
    }
    SetCanvasDrawBenchCounters(state, kCanvasDrawBenchQuads);
    glDepthMask(GL_TRUE);
    s.device->InvalidateState();
}
BENCHMARK(BM_RawGL50TexturedQuadDrawsFromClientMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
