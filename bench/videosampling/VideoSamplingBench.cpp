// Camera frames per second made into bindable textures: 640 x 480 BGRA frames through video sampling
// with the texture cache and with the two-texture path, against the baseline of uploading the same
// bytes into one texture with glTexSubImage2D (goal: at least 0.95 of the baseline's rate). Each
// iteration changes the frame and finishes the GL queue.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "Classes/CVTextureCache.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/VideoTextureCache.h"

namespace {

constexpr int kBenchFrameWidth = 640;
constexpr int kBenchFrameHeight = 480;

struct VideoSamplingBenchSetup {
    ios::EAGLContext* context = nullptr;
    ios::PixelBuffer* image = nullptr;
    ios::SampleBuffer* sample = nullptr;
    bool ready = false;

    VideoSamplingBenchSetup() {
        context = ios::EAGLContext::Create(ios::kEAGLRenderingAPIOpenGLES3);
        if (context == nullptr || !ios::EAGLContext::SetCurrentContext(context)) return;
        image = ios::PixelBuffer::Create(kBenchFrameWidth, kBenchFrameHeight);
        image->Lock();
        for (size_t i = 0; i < image->BytesPerRow() * kBenchFrameHeight; ++i) image->BaseAddress()[i] = uint8_t(i * 7);
        image->Unlock();
        sample = ios::SampleBuffer::Create(image);
        ready = true;
    }
    void Touch(uint8_t value) {
        image->Lock();
        image->BaseAddress()[0] = value;
        image->Unlock();
    }
};

VideoSamplingBenchSetup& BenchSetup() {
    static VideoSamplingBenchSetup s_Setup;
    return s_Setup;
}

// Samples a freshly touched frame per iteration until the GL queue is done, then releases the sampling.
void RunSamplingLoop(benchmark::State& state, VideoSamplingBenchSetup& setup, CMVideoSampling& sampling) {
    uint8_t counter = 0;
    for (auto _ : state) {
        setup.Touch(++counter);
        int32_t width = 0, height = 0;
        benchmark::DoNotOptimize(CMVideoSampling_SampleBuffer(&sampling, setup.sample, &width, &height));
        glFinish();
    }
    CMVideoSampling_Uninitialize(&sampling);
    state.SetItemsProcessed(state.iterations());
}

void BM_SampleThroughCache(benchmark::State& state) {
    VideoSamplingBenchSetup& setup = BenchSetup();
    if (!setup.ready) return state.SkipWithError("no ES 3 context");
    CMVideoSampling sampling{};
    ios::GLTextureCache* cache = nullptr;
    if (ios::GLTextureCache::Create(setup.context, &cache) != 0) return state.SkipWithError("no cache");
    sampling.cvTextureCache = cache;
    SetCanUseCVTextureCache(true);
    RunSamplingLoop(state, setup, sampling);
}
BENCHMARK(BM_SampleThroughCache)->Unit(benchmark::kMicrosecond);

void BM_SampleIntoTwoTextures(benchmark::State& state) {
    VideoSamplingBenchSetup& setup = BenchSetup();
    if (!setup.ready) return state.SkipWithError("no ES 3 context");
    SetCanUseCVTextureCache(false);
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    RunSamplingLoop(state, setup, sampling);
}
BENCHMARK(BM_SampleIntoTwoTextures)->Unit(benchmark::kMicrosecond);

// Baseline: the same bytes into one texture of the right size and layout.
void BM_TexSubImageBaseline(benchmark::State& state) {
    VideoSamplingBenchSetup& setup = BenchSetup();
    if (!setup.ready) return state.SkipWithError("no ES 3 context");
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    setup.image->Lock();
    ios::UploadBGRATexImage2D(kBenchFrameWidth, kBenchFrameHeight, setup.image->BaseAddress());
    setup.image->Unlock();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const GLenum format =
        extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") ? GL_BGRA_EXT : GL_RGBA;
    uint8_t counter = 0;
    for (auto _ : state) {
        setup.Touch(++counter);
        setup.image->Lock();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBenchFrameWidth, kBenchFrameHeight, format, GL_UNSIGNED_BYTE,
                        setup.image->BaseAddress());
        setup.image->Unlock();
        glFinish();
    }
    glDeleteTextures(1, &texture);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TexSubImageBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
