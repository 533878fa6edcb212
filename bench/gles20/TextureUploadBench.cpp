// A 2048 x 2048 RGBA32 upload through the ES 2 device, against glTexImage2D of the same bytes into a
// texture of its own. Both finish the GL work before the next round. Goal: the device at least 0.9x as fast.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"
#include "Runtime/GfxDevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Both benchmarks upload one shared pixel buffer, filled once by UploadBenchSetup, and report the
// bytes sent so that their rates can be compared. One passes the buffer to UploadTexture2D with an
// ID from the device, the other to glTexImage2D with a texture from glGenTextures. A null device
// after a failed start makes both skip.
constexpr int kUploadBenchSize = 2048;

struct UploadBenchSetup {
    GfxDeviceGLES20* device = nullptr;
    std::vector<uint8_t> pixels;
    int textureID = 0;
    GLuint rawTexture = 0;

    UploadBenchSetup() {
        if (!ios::StartMainGLContext(2, 16, 16) || !LoadGlesEntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES2Caps(GetGraphicsCaps());
        device = new GfxDeviceGLES20();
        SetGfxDevice(device);
        // The cast makes the product size_t from the first factor on: 2048 * 2048 * 4 = 16,777,216
        // bytes.
        pixels.resize(size_t(kUploadBenchSize) * kUploadBenchSize * 4);
        // The cast keeps the low eight bits, so i = 9 gives 279 - 256 = 23. As 31 is odd, the
        // bytes run through all 256 values before they repeat, every 64 pixels.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 31);
        textureID = device->CreateTextureID();
        glGenTextures(1, &rawTexture);
    }
};

UploadBenchSetup& UploadBench() {
    static UploadBenchSetup setup;
    return setup;
}

void BM_DeviceUploadTexture2D(benchmark::State& state) {
    UploadBenchSetup& s = UploadBench();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        // Each round uploads to the same ID, so the loop replaces one texture's contents and does
        // not create new textures.
        s.device->UploadTexture2D(s.textureID, 2, s.pixels.data(), s.pixels.size(), kUploadBenchSize, kUploadBenchSize,
                                  kTexFormatRGBA32, 1, 0, 0, 0, 0);
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.pixels.size()));
}
BENCHMARK(BM_DeviceUploadTexture2D)->Unit(benchmark::kMillisecond);

void BM_RawTexImage2D(benchmark::State& state) {
    UploadBenchSetup& s = UploadBench();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        glBindTexture(GL_TEXTURE_2D, s.rawTexture);
        // A row is 2048 * 4 = 8192 bytes, a multiple of every alignment GL accepts, so the rows
        // are read without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // This call specifies level 0 anew each round, size and format included, and does not just
        // update its pixels.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kUploadBenchSize, kUploadBenchSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     s.pixels.data());
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.pixels.size()));
}
BENCHMARK(BM_RawTexImage2D)->Unit(benchmark::kMillisecond);

}  // namespace
