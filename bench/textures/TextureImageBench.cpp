/*
 * Measures pixel format conversion and mip chain generation on a 2048 x 2048 image, with a simple
 * baseline for each: memcpy for the conversions and a per-channel averaging loop for the mips.
 * Source pixels come from one deterministic generator, so runs see the same data. Buffers are
 * allocated before the timed loops and reused across iterations.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Textures/Image.h"

namespace {

constexpr int kBenchSize = 2048;

std::vector<uint8_t> MakeBenchPixels(size_t bytes) {
    // Sixteen bytes beyond the requested size are allocated and filled as well.
    std::vector<uint8_t> pixels(bytes + 16);
    // The product alone repeats every 256 bytes; the shifted term moves the pattern on by one
    // every 2048. Byte 0 is 0, while byte 2048 is 1.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 131 + (i >> 11));
    return pixels;
}

void BM_MemcpyRGBA32Image(benchmark::State& state) {
    const size_t bytes = size_t(kBenchSize) * kBenchSize * 4;
    std::vector<uint8_t> src = MakeBenchPixels(bytes), dst(bytes + 16);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyRGBA32Image);

void BM_Convert(benchmark::State& state, TextureFormat from, TextureFormat to) {
    const int sb = GetTextureFormatBytesPerPixel(from), db = GetTextureFormatBytesPerPixel(to);
    std::vector<uint8_t> src = MakeBenchPixels(size_t(kBenchSize) * kBenchSize * sb);
    std::vector<uint8_t> dst(size_t(kBenchSize) * kBenchSize * db + 16);
    // Rows are packed, so the stride is width times bytes per pixel: 4096 for RGB565 and 8192 for
    // a 32-bit format. The vectors own the pixels and must outlive both references.
    ImageReference source(kBenchSize, kBenchSize, kBenchSize * sb, from, src.data());
    ImageReference destination(kBenchSize, kBenchSize, kBenchSize * db, to, dst.data());
    for (auto _ : state) {
        destination.BlitImage(source, kBlitCopy);
        benchmark::DoNotOptimize(dst.data());
    }
    // Bytes of the 32-bit side, so the figure compares with memcpy of the same image.
    state.SetBytesProcessed(int64_t(state.iterations()) * kBenchSize * kBenchSize * 4);
}
BENCHMARK_CAPTURE(BM_Convert, RGBA32_to_BGRA32, kTexFormatRGBA32, kTexFormatBGRA32);
BENCHMARK_CAPTURE(BM_Convert, BGRA32_to_RGBA32, kTexFormatBGRA32, kTexFormatRGBA32);
BENCHMARK_CAPTURE(BM_Convert, RGB565_to_RGBA32, kTexFormatRGB565, kTexFormatRGBA32);

// The obvious reference: each channel of each 2x2 block averaged, level after level.
void ReferenceMipChain(uint8_t* pixels, int width, int height) {
    uint8_t* level = pixels;
    while (width > 1 || height > 1) {
        const int w2 = width > 1 ? width / 2 : 1, h2 = height > 1 ? height / 2 : 1;
        // Levels lie back to back in one buffer, so the next begins right after this one's width *
        // height * 4 bytes. The caller must provide room for the full chain.
        uint8_t* next = level + size_t(width) * height * 4;
        for (int y = 0; y < h2; ++y)
            for (int x = 0; x < w2; ++x)
                for (int c = 0; c < 4; ++c) {
                    // At width 1 both columns are 0, so the same texel counts twice and the sum
                    // still has four samples. The rows work likewise. An odd width above 1 drops
                    // its last column: 5 becomes 2, reading columns 0 to 3.
                    const int x0 = 2 * x, x1 = width > 1 ? 2 * x + 1 : 0;
                    const int y0 = 2 * y, y1 = height > 1 ? 2 * y + 1 : 0;
                    int sum = level[(size_t(y0) * width + x0) * 4 + c] + level[(size_t(y0) * width + x1) * 4 + c] +
                              level[(size_t(y1) * width + x0) * 4 + c] + level[(size_t(y1) * width + x1) * 4 + c];
                    // Rounds down: samples 1, 2, 2, 2 sum to 7 and give 1. The largest sum, 1020,
                    // gives 255, so the cast cannot overflow.
                    next[(size_t(y) * w2 + x) * 4 + c] = uint8_t(sum >> 2);
                }
        level = next;
        width = w2;
        height = h2;
    }
}

void BM_MipChainReference(benchmark::State& state) {
    std::vector<uint8_t> chain =
        MakeBenchPixels(size_t(CalculateImageMipMapSize(kBenchSize, kBenchSize, kTexFormatRGBA32)));
    for (auto _ : state) {
        // The base level is read but never written, so each iteration recomputes the same chain.
        ReferenceMipChain(chain.data(), kBenchSize, kBenchSize);
        benchmark::DoNotOptimize(chain.data());
    }
}
BENCHMARK(BM_MipChainReference)->Unit(benchmark::kMillisecond);

void BM_MipChainCreateMipMap(benchmark::State& state) {
    std::vector<uint8_t> chain =
        MakeBenchPixels(size_t(CalculateImageMipMapSize(kBenchSize, kBenchSize, kTexFormatRGBA32)));
    for (auto _ : state) {
        // Works in place on a buffer sized and filled exactly as for the reference, which keeps
        // the two timings comparable.
        CreateMipMap(chain.data(), kBenchSize, kBenchSize, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(chain.data());
    }
}
BENCHMARK(BM_MipChainCreateMipMap)->Unit(benchmark::kMillisecond);

}  // namespace
