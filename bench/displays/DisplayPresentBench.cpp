// Presented frames per second of the shell's main display with an off-screen target: 4 samples at
// 160 x 240 resolved into the target and scaled onto a 320 x 480 screen buffer through the engine's
// copy blit, then presented; against raw GL doing the same resolve and drawing the target texture
// into the same screen framebuffer with a program of its own (goal: at least 0.9 of raw GL's rate).
// Both finish the GL queue each frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "bench/RawGLProgram.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "platform/ios/Views.h"
#include "testsupport/PlayerSetup.h"

namespace {

// Passed by address to StartPlayerObjectModel, so the classes the setup creates are registered as
// part of starting the object model.
void RegisterDisplayBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
}

// Reads the whole file unchanged in binary mode. A file that cannot be opened gives an empty
// string rather than an error, so the caller has to judge the text by what SetScriptText returns.
std::string ReadDisplayBenchFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Does all its work in the constructor. ready turns true only on the last line, so each early
// return leaves it false and both benchmarks skip themselves instead of drawing with half a setup.
struct DisplayPresentBenchSetup {
    GfxDeviceGLES30* device = nullptr;
    DisplayConnection* main = nullptr;
    GLuint rawProgram = 0, rawVertexBuffer = 0, rawVertexArray = 0;
    bool ready = false;

    DisplayPresentBenchSetup() {
        // The entry points are loaded only after a context has started; the short-circuit skips
        // the load when there is none.
        if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        testsupport::StartPlayerObjectModel(&RegisterDisplayBenchClasses);
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        Tintora::StaticInitialize();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        MorvaSetSelectedRenderingAPI(apiOpenGLES3);
        // The 320 x 480 size is given to the screen, the screen manager and the render manager's
        // window rectangle. Change all three together, or the surface and the window disagree.
        ios::Screen::Main().Set(320, 480, 1, 1);
        ios::GetScreenManager().UpdateSurfaceSize(320, 480, 1);
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 320, 480));
        ScriptMapper* mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        Morva::Shader* copy = CreateObject<Morva::Shader>();
        if (!copy->SetScriptText(ReadDisplayBenchFile(MORVA_DISPLAY_BENCH_COPY_SHADER))) return;
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        mapper->GetShaders().RebuildNameToObject();

        InitRenderingGLES();
        InstallMorvaDisplayManager();
        DisplayManager::Initialize();
        main = DisplayManager::Instance().mainDisplay();
        main->createView(true, false);
        // The target is half the screen in each direction: 160 x 240 is 38,400 pixels against
        // 153,600 on screen, and 4 samples bring the multisampled buffer to 153,600 samples. The
        // remaining fields stay zero from the braces.
        RenderingSurfaceParams params{};
        params.msaaSampleCount = 4;
        params.renderW = 160;
        params.renderH = 240;
        params.use32bitColor = params.use24bitDepth = true;
        main->recreateSurface(params);
        // Both framebuffers must exist, since the raw path binds them by name. With a zero it
        // would bind the default framebuffer and time something other than a resolve and a scaled
        // draw.
        if (main->surfaceGLES() == nullptr || main->surfaceGLES()->targetFB == 0 || main->surfaceGLES()->msaaFB == 0)
            return;

        const char* vs =
            "#version 300 es\nin vec2 p;\nout vec2 uv;\n"
            "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
        const char* fs =
            "#version 300 es\nprecision mediump float;\nin vec2 uv;\nuniform sampler2D t;\nout vec4 c;\n"
            "void main() { c = texture(t, uv); }\n";
        rawProgram = LinkRawBenchProgram(vs, fs, {"p"});
        // Four corners in triangle strip order cover the whole viewport. The vertex shader maps
        // them to texture coordinates by p * 0.5 + 0.5, so (-1, -1) becomes (0, 0) and (1, 1)
        // becomes (1, 1).
        const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &rawVertexArray);
        glBindVertexArray(rawVertexArray);
        glGenBuffers(1, &rawVertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, rawVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        // Attribute 0 is the one this array feeds, so p has to sit at location 0 in the linked
        // program.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        // Unbinding keeps later attribute calls made elsewhere from changing this vertex array.
        glBindVertexArray(0);
        ready = true;
    }
};

// The static is built on the first call and shared by both benchmarks, outside their timed loops.
// A failed setup is not tried again.
DisplayPresentBenchSetup& DisplayBench() {
    static DisplayPresentBenchSetup setup;
    return setup;
}

void BM_DisplayPresentOffscreenTarget(benchmark::State& state) {
    DisplayPresentBenchSetup& bench = DisplayBench();
    if (!bench.ready) {
        state.SkipWithError("no ES 3 display");
        return;
    }
    // The benchmark library may call this function several times with growing iteration counts, so
    // the count is taken as a difference from the start of this call.
    const uint64_t before = ios::GetEAGLPresentCount();
    for (auto _ : state) {
        DisplayManager::Instance().prepareFrameRendering();
        bench.main->present();
        // Waits for the GPU, so the time covers the finished frame and not just the queuing of
        // commands.
        glFinish();
    }
    state.counters["presents"] = double(ios::GetEAGLPresentCount() - before);
    // Turns iterations into items per second, here presented frames per second: 1,000 iterations
    // in 0.5 s read as 2,000. It is this rate that the two paths are compared by.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DisplayPresentOffscreenTarget)->Unit(benchmark::kMicrosecond);

void BM_DisplayPresentRawGL(benchmark::State& state) {
    DisplayPresentBenchSetup& bench = DisplayBench();
    if (!bench.ready) {
        state.SkipWithError("no ES 3 display");
        return;
    }
    const MorvaDisplaySurfaceGLES& s = *bench.main->surfaceGLES();
    const GLint tw = GLint(s.targetW), th = GLint(s.targetH);
    const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    for (auto _ : state) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFB);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.targetFB);
        // Only colour is resolved, so the multisampled depth and stencil are dropped first and
        // need not be kept.
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, depthStencil);
        // Source and destination rectangles are equal because ES 3 does not allow a multisampled
        // blit to scale. The enlargement to screen size is left to the textured draw below.
        glBlitFramebuffer(0, 0, tw, th, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
        glViewport(0, 0, GLint(s.systemW), GLint(s.systemH));
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(bench.rawProgram);
        // The sampler t is never set and so keeps its default of 0, which is why the texture goes
        // on unit 0.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.targetColorTex);
        glBindVertexArray(bench.rawVertexArray);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB);
        // These buffers may be discarded only now: the target's texture has just been read by the
        // draw, and doing this earlier would leave its contents undefined.
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 3, all);
        glBindFramebuffer(GL_FRAMEBUFFER, s.targetFB);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 3, all);
        glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
        // Colour is left out here, since the screen framebuffer's colour is what gets presented
        // next.
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB);
        s.context->PresentRenderbuffer(GL_RENDERBUFFER);
        glFinish();
    }
    // The device's cached state no longer matches the GL state the raw path left.
    bench.device->InvalidateState();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DisplayPresentRawGL)->Unit(benchmark::kMicrosecond);

}  // namespace
