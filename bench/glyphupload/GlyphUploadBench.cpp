// Each iteration queues a frame that samples the glyph texture (a 512 x 512 target filled 12 times by a
// program reading the texture 16 times a pixel, handed to the rasteriser's threads and not waited for),
// then writes one 24 x 24 glyph into the texture; only the write is timed, the queue is finished after it.
// BM_GlyphSubImageWrite is the plain sub-image write into the texture the frame reads (the driver waits
// for the frame); BM_GlyphStreamingUpdate is the device's streaming update of the same glyph.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Textures/TextureFormat.h"
#include "bench/Gles3BenchScene.h"
#include "bench/RawGLProgram.h"

namespace {

constexpr int kAtlas = 1024;
constexpr int kGlyph = 24;
constexpr int kTarget = 512;

struct GlyphUploadScene {
    GfxDeviceGLES30* device = nullptr;
    int texture = 0;
    GLuint program = 0;
    GLuint framebuffer = 0;
    GLuint color = 0;
    std::vector<uint8_t> image = std::vector<uint8_t>(size_t(kAtlas) * kAtlas, 0);
    std::vector<uint8_t> glyph = std::vector<uint8_t>(size_t(kGlyph) * kGlyph, 200);
    int next = 0;
};

GlyphUploadScene* Scene() {
    static GlyphUploadScene* scene = [] {
        auto* made = new GlyphUploadScene();
        made->device = StartGles3BenchScene();
        if (made->device == nullptr) return made;
        made->texture = made->device->CreateTextureID();
        made->device->UploadTexture2D(made->texture, 2, made->image.data(), made->image.size(), kAtlas, kAtlas,
                                      kTexFormatAlpha8, 1, 1u, 0, 0, 0);
        made->device->SetTextureParams(made->texture, 2, 1, 1, 1, false, false);
        made->program = LinkRawBenchProgram(
            "#version 300 es\nvoid main() { vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : "
            "-1.0); gl_Position = vec4(p, 0.0, 1.0); }",
            "#version 300 es\nprecision highp float; uniform sampler2D atlas; out vec4 color; void main() { vec4 "
            "sum = vec4(0.0); for (int i = 0; i < 16; ++i) sum += texture(atlas, gl_FragCoord.xy / float(512 + "
            "i)); color = sum; }",
            {});
        glGenRenderbuffers(1, &made->color);
        glBindRenderbuffer(GL_RENDERBUFFER, made->color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTarget, kTarget);
        glGenFramebuffers(1, &made->framebuffer);
        return made;
    }();
    return scene;
}

// The frame that reads the texture: bound through the device (as a material binds it), drawn raw.
void QueueFrameReadingTheTexture(GlyphUploadScene& scene) {
    scene.device->SetTexture(kShaderFragment, 0, 0, scene.texture, 2, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.color);
    glViewport(0, 0, kTarget, kTarget);
    glUseProgram(scene.program);
    for (int i = 0; i < 12; ++i) glDrawArrays(GL_TRIANGLES, 0, 3);
    glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene.device->InvalidateState();
}

template <class Write>
void TimeGlyphWrites(benchmark::State& state, Write write) {
    GlyphUploadScene* scene = Scene();
    if (scene->device == nullptr) {
        state.SkipWithError("no ES 3 context");
        return;
    }
    for (auto _ : state) {
        QueueFrameReadingTheTexture(*scene);
        const int slot = scene->next++ % ((kAtlas / kGlyph) * (kAtlas / kGlyph));
        const int x = (slot % (kAtlas / kGlyph)) * kGlyph, y = (slot / (kAtlas / kGlyph)) * kGlyph;
        const auto start = std::chrono::steady_clock::now();
        write(*scene, x, y);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        glFinish();
    }
}

void BM_GlyphSubImageWrite(benchmark::State& state) {
    TimeGlyphWrites(state, [](GlyphUploadScene& scene, int x, int y) {
        scene.device->UploadTextureSubData2D(scene.texture, scene.glyph.data(), scene.glyph.size(), 0, x, y, kGlyph,
                                             kGlyph, kTexFormatAlpha8);
    });
}

void BM_GlyphStreamingUpdate(benchmark::State& state) {
    TimeGlyphWrites(state, [](GlyphUploadScene& scene, int x, int y) {
        for (int row = 0; row < kGlyph; ++row)
            std::copy(scene.glyph.begin() + row * kGlyph, scene.glyph.begin() + (row + 1) * kGlyph,
                      scene.image.begin() + (y + row) * kAtlas + x);
        const RectInt region(x, y, kGlyph, kGlyph);
        scene.device->UpdateStreamingTexture2D(scene.texture, scene.image.data(), scene.image.size(), kAtlas, kAtlas,
                                               kTexFormatAlpha8, &region, 1);
    });
}

}  // namespace

BENCHMARK(BM_GlyphSubImageWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_GlyphStreamingUpdate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

BENCHMARK_MAIN();
