// Drawing a 1025 x 1025 terrain on the ES 3 device on Mesa. A perspective camera stands over the near
// edge looking across bumpy hills; the first frame builds the chosen patches' vertex and index buffers.
// Each measured frame chooses the levels (the same ones, the camera standing still), submits every
// chosen patch as an intermediate renderer (one splat material each), lets the camera cull, sort and
// draw them, then finishes the GL queue. The baseline issues raw GL draws of the same GL buffers for
// the patches in view: one prebuilt vertex array per patch over its own vertex and index buffers, a
// program of its own blending the same textures, one indexed strip draw per patch (goal: at least
// 0.7 of raw GL's draws per second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/gles/tests/TerrainTestShaders.h"
#include "Runtime/Textures/Texture2D.h"
#include "bench/RawGLProgram.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "testsupport/PlayerSetup.h"

namespace {

constexpr int kTerrainDrawBenchSamples = 1025;
constexpr int kTerrainDrawBenchLevels = 6;  // 1024 = 16 << 6
constexpr int kTerrainDrawBenchSize = 256;
constexpr float kTerrainDrawBenchPixelError = 1.0f;

void RegisterTerrainDrawBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTerrainClasses();
}

// One drawn patch as raw GL sees it: its vertex array over the patch's own buffers and its strip.
struct TerrainDrawBenchPatch {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
    uintptr_t indexByteOffset = 0;
};

struct TerrainDrawBenchSetup {
    GfxDeviceGLES30* device = nullptr;
    ScriptMapper* mapper = nullptr;
    TerrainData* data = nullptr;
    TerrainRenderer* renderer = nullptr;
    Morva::Camera* camera = nullptr;
    int drawnPatches = 0;
    long long drawnTriangles = 0;
    // The raw path: its program, the matrix and textures the device's first frame used, one vertex
    // array per drawn patch.
    GLuint rawProgram = 0;
    GLint rawMVP = -1;
    GLint rawSamplers[3] = {-1, -1, -1};
    GLuint rawTextures[3] = {};
    float rawMatrix[16] = {};
    std::vector<TerrainDrawBenchPatch> rawPatches;
    const char* error = "no GL context";

    TerrainDrawBenchSetup() {
        if (!ios::StartMainGLContext(3, kTerrainDrawBenchSize, kTerrainDrawBenchSize) || !LoadGles3EntryPoints())
            return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        testsupport::StartPlayerObjectModel(&RegisterTerrainDrawBenchClasses);
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        // The main display's framebuffer object is the device's back buffer.
        const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
        GlesDeviceStateES3& state3 = device->GetState();
        state3.shellColor =
            WrapMainColorSurfaceGLES30(nullptr, 0, display.colorBuffer, display.width, display.height, true, 1, true);
        state3.shellDepth =
            WrapMainDepthSurfaceGLES30(nullptr, 0, display.depthBuffer, display.width, display.height, true, 1, true);
        RegisterFramebufferGLES30(state3.shellColor, state3.shellDepth, display.framebuffer);
        SetMainSurfacesAndBindGLES30(state3.shellColor, state3.shellDepth);
        device->InvalidateState();
        device->MakeBackBufferCurrent();
        Tintora::StaticInitialize();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        ios::GetScreenManager().UpdateSurfaceSize(kTerrainDrawBenchSize, kTerrainDrawBenchSize, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kTerrainDrawBenchSize, kTerrainDrawBenchSize));

        error = "terrain shaders not supported";
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        for (const char* text : {kTerrainTestFirstPassShader, kTerrainTestAddPassShader, kTerrainTestBaseMapShader}) {
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            if (!shader->SetScriptText(text) || !shader->IsSupported()) return;
            mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        }
        mapper->GetShaders().RebuildNameToObject();

        MakeTerrain();
        MakeCamera();
        // The first frame chooses the levels and builds every chosen patch's buffers.
        error = "the first terrain frame drew nothing";
        DrawEngineFrame();
        for (const QuadTreeNode& node : renderer->GetNodes())
            if (node.state == kNodeDrawn) {
                ++drawnPatches;
                drawnTriangles += node.drawInfo.indexCount > 2 ? node.drawInfo.indexCount - 2 : 0;
            }
        if (drawnPatches == 0 || !CaptureDeviceState()) return;
        MakeRawPath();
        error = nullptr;
    }

    Morva::Texture2D* SolidTexture(int size, const ColorRGBAf& colour) {
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
        texture->InitTexture(size, size, kTexFormatRGBA32, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) texture->SetPixel(0, x, y, colour);
        texture->Apply(false, false);
        return texture;
    }

    // Rolling hills over 1024 x 1024 units, up to 120 units high; two layers (a reddish and a greenish
    // one) blended by a varying control texture so the lit pixels depend on where each patch lands.
    void MakeTerrain() {
        std::vector<int16_t> heights(size_t(kTerrainDrawBenchSamples) * kTerrainDrawBenchSamples);
        for (int x = 0; x < kTerrainDrawBenchSamples; ++x)
            for (int y = 0; y < kTerrainDrawBenchSamples; ++y) {
                const float h = 0.5f + 0.25f * std::sin(float(x) * 0.021f) * std::cos(float(y) * 0.017f) +
                                0.2f * std::sin(float(x + 2 * y) * 0.0063f) +
                                0.03f * std::sin(float(x) * 0.31f) * std::cos(float(y) * 0.27f);
                heights[size_t(y) + size_t(x) * kTerrainDrawBenchSamples] = int16_t(h * 0.9f * kHeightmapSampleScale);
            }
        data = CreateObject<TerrainData>();
        data->GetHeightmap().SetResolutionAndHeights(kTerrainDrawBenchLevels, Vector3f(1, 120, 1), heights);
        std::vector<int> recomputed;
        data->GetHeightmap().RecomputeInvalidPatches(recomputed);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.GetSplatPrototypes().resize(2);
        splats.GetSplatPrototypes()[0].texture = SolidTexture(4, ColorRGBAf(0.9f, 0.3f, 0.2f, 1));
        splats.GetSplatPrototypes()[1].texture = SolidTexture(4, ColorRGBAf(0.2f, 0.8f, 0.3f, 1));
        for (SplatPrototype& splat : splats.GetSplatPrototypes()) splat.tileSize = Vector2f(16, 16);
        splats.SetAlphamapResolution(16);
        splats.SetBaseMapResolution(16);
        Morva::Texture2D* control = CreateObject<Morva::Texture2D>();
        control->InitTexture(16, 16, kTexFormatRGBA32, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const float w = float((x * 5 + y * 3) % 16) / 15.0f;
                control->SetPixel(0, x, y, ColorRGBAf(w, 1.0f - w, 0, 0));
            }
        control->Apply(false, false);
        splats.GetAlphaTextures() = {PPtr<Morva::Texture2D>(control)};
        renderer = new TerrainRenderer(data, Vector3f(0, 0, 0), -1);
    }

    // Standing over the near edge, looking across the terrain and a little down.
    void MakeCamera() {
        Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        go->GetTransform()->SetPositionAndRotation(Vector3f(512, 150, -10),
                                                   AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.35f));
        camera = go->QueryComponent<Morva::Camera>();
        camera->Reset();
        camera->SetClearFlags(Morva::Camera::kSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera->SetFieldOfView(60);
        camera->SetNear(0.5f);
        camera->SetFar(3000);
    }

    // One engine frame: levels, submission of every drawn patch, the camera's render.
    void DrawEngineFrame() {
        device->BeginFrame();
        renderer->SelectLODs(*camera, 0, kTerrainDrawBenchPixelError, 1.0e6f);
        renderer->Render(camera, 0, false, nullptr);
        camera->StandaloneRender(kRenderFlagSetTargetAndViewport, nullptr, "");
        device->EndFrame();
        glFinish();
    }

    // The matrix and textures the device's splat draws used, read back from GL after its frame.
    bool CaptureDeviceState() {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        if (program == 0) return false;
        const GLint mvp = glGetUniformLocation(GLuint(program), "glstate_matrix_mvp");
        if (mvp < 0) return false;
        glGetUniformfv(GLuint(program), mvp, rawMatrix);
        const char* const names[3] = {"_Control", "_Splat0", "_Splat1"};
        for (int t = 0; t < 3; ++t) {
            const GLint sampler = glGetUniformLocation(GLuint(program), names[t]);
            if (sampler < 0) return false;
            GLint unit = 0, bound = 0;
            glGetUniformiv(GLuint(program), sampler, &unit);
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            rawTextures[t] = GLuint(bound);
        }
        glActiveTexture(GL_TEXTURE0);
        device->InvalidateState();
        return true;
    }

    void MakeRawPath() {
        const char* vs =
            "#version 300 es\nin vec4 v;\nin vec2 t;\nout highp vec2 vt;\nuniform highp mat4 mvp;\n"
            "void main() { gl_Position = mvp * v; vt = t; }\n";
        const char* fs =
            "#version 300 es\nprecision highp float;\nin highp vec2 vt;\nuniform sampler2D control;\n"
            "uniform sampler2D splat0;\nuniform sampler2D splat1;\nout vec4 o;\n"
            "void main() { vec4 c = texture(control, vt);\n"
            "  o = vec4(c.r * texture(splat0, vt).rgb + c.g * texture(splat1, vt).rgb, 1.0); }\n";
        rawProgram = LinkRawBenchProgram(vs, fs, {"v", "t"});
        rawMVP = glGetUniformLocation(rawProgram, "mvp");
        rawSamplers[0] = glGetUniformLocation(rawProgram, "control");
        rawSamplers[1] = glGetUniformLocation(rawProgram, "splat0");
        rawSamplers[2] = glGetUniformLocation(rawProgram, "splat1");

        // The patch vertex: position, normal, then the texture coordinate, 32 bytes.
        for (const QuadTreeNode& node : renderer->GetNodes()) {
            if (node.state != kNodeDrawn) continue;
            const auto* vbo = static_cast<const GLES3VBO*>(node.vbo);
            if (vbo == nullptr || vbo->GetCurrentBuffer(0) == nullptr || vbo->GetIndexBuffer() == nullptr) continue;
            TerrainDrawBenchPatch patch;
            glGenVertexArrays(1, &patch.vertexArray);
            glBindVertexArray(patch.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, vbo->GetCurrentBuffer(0)->GetName());
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo->GetIndexBuffer()->GetName());
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(size_t(24)));
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            patch.indexCount = GLsizei(node.drawInfo.indexCount);
            patch.indexByteOffset = uintptr_t(node.drawInfo.firstIndex) * 2;
            rawPatches.push_back(patch);
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        device->InvalidateState();
    }
};

TerrainDrawBenchSetup& TerrainDrawBench() {
    static TerrainDrawBenchSetup setup;
    return setup;
}

// The last frame's pixels that are not black and the sum of all their colour bytes: both paths must
// light the same pixels with the same colours.
void CountLitTerrainDrawBenchPixels(int& lit, double& colourSum) {
    std::vector<uint8_t> pixels(size_t(kTerrainDrawBenchSize) * kTerrainDrawBenchSize * 4);
    glReadPixels(0, 0, kTerrainDrawBenchSize, kTerrainDrawBenchSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    lit = 0;
    colourSum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
        colourSum += double(pixels[i]) + double(pixels[i + 1]) + double(pixels[i + 2]);
    }
}

// chosen: patches the level choice drew (their intermediate renderers are submitted); draws: those in
// the view, which both paths draw.
void SetTerrainDrawBenchCounters(benchmark::State& state, const TerrainDrawBenchSetup& s) {
    int lit = 0;
    double colourSum = 0;
    CountLitTerrainDrawBenchPixels(lit, colourSum);
    state.counters["litPixels"] = lit;
    state.counters["colourSum"] = colourSum;
    state.counters["chosen"] = s.drawnPatches;
    state.counters["draws"] = double(s.rawPatches.size());
    state.counters["triangles"] = double(s.drawnTriangles);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.rawPatches.size()));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A frame through the engine: level choice, one intermediate renderer per drawn patch, the camera's
// cull, sort and draw (the patches' buffers stay built, as they do while the camera stands still).
void BM_Terrain1025PatchesThroughIntermediateRenderers(benchmark::State& state) {
    TerrainDrawBenchSetup& s = TerrainDrawBench();
    if (s.error != nullptr) return state.SkipWithError(s.error);
    for (auto _ : state) s.DrawEngineFrame();
    SetTerrainDrawBenchCounters(state, s);
}
BENCHMARK(BM_Terrain1025PatchesThroughIntermediateRenderers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same patches' buffers drawn with raw GL, one prebuilt vertex array and one indexed
// strip draw per patch.
void BM_RawGLTerrain1025PatchDraws(benchmark::State& state) {
    TerrainDrawBenchSetup& s = TerrainDrawBench();
    if (s.error != nullptr) return state.SkipWithError(s.error);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, ios::GetMainGLDisplay().framebuffer);
        glViewport(0, 0, kTerrainDrawBenchSize, kTerrainDrawBenchSize);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(s.rawProgram);
        glUniformMatrix4fv(s.rawMVP, 1, GL_FALSE, s.rawMatrix);
        for (int t = 0; t < 3; ++t) {
            glUniform1i(s.rawSamplers[t], t);
            glActiveTexture(GLenum(GL_TEXTURE0 + t));
            glBindTexture(GL_TEXTURE_2D, s.rawTextures[t]);
        }
        for (const TerrainDrawBenchPatch& patch : s.rawPatches) {
            glBindVertexArray(patch.vertexArray);
            glDrawElements(GL_TRIANGLE_STRIP, patch.indexCount, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(patch.indexByteOffset));
        }
        glBindVertexArray(0);
        glFinish();
    }
    SetTerrainDrawBenchCounters(state, s);
    glActiveTexture(GL_TEXTURE0);
    s.device->InvalidateState();
}
BENCHMARK(BM_RawGLTerrain1025PatchDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
