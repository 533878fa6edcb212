// The base map of a 512 x 512 terrain with 8 layers (256 x 256 layer textures, two 512 x 512
// alphamaps): the engine's fixed-point build against a straightforward float blend of the same
// layers and weights, computed in the same program.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"
#include "testsupport/PlayerSetup.h"

namespace {
// Times a base map rebuild by the splat database against a per-pixel float blend over the same
// prototypes and weights. Both use one world, built on first use with textures filled from fixed
// seeds, so runs see the same data. The float side fetches its mip texels and weights before its
// timed loop and writes to a plain float array. Both report throughput in base map pixels.
void RegisterTerrainBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTerrainClasses();
}

// The fill is a recurrence on a 32-bit value whose overflow wraps, so a given seed and size repeat
// the same texels; one step yields all four bytes of a texel. The mips are rebuilt after the top
// level is written, since the float benchmark reads smaller levels.
Morva::Texture2D* MakeBenchTexture(int size, uint32_t seed) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
    texture->Reset();
    texture->AwakeAfterLoad(4);
    texture->InitTexture(size, size, kTexFormatRGBA32, kTexInitMipmaps, 1);
    ImageReference image;
    texture->GetWriteImageReference(&image, 0, 0);
    for (int y = 0; y < size; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image.GetRowPtr(y));
        for (int x = 0; x < size; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed;
        }
    }
    texture->RebuildMipMap();
    return texture;
}

struct TerrainBenchWorld {
    TerrainData* data = nullptr;
    std::vector<Morva::Texture2D*> layers;
    TerrainBenchWorld() {
        testsupport::StartPlayerObjectModel(&RegisterTerrainBenchClasses);
        InstallNullGfxDevice();
        data = CreateObject<TerrainData>();
        std::vector<int16_t> heights;
        data->GetHeightmap().SetResolutionAndHeights(5, Vector3f(1, 100, 1), heights);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.SetAlphamapResolution(512);
        splats.SetBaseMapResolution(512);
        splats.GetSplatPrototypes().resize(8);
        for (int k = 0; k < 8; ++k) {
            layers.push_back(MakeBenchTexture(256, 17u + k));
            splats.GetSplatPrototypes()[size_t(k)].texture = layers.back();
            // Tile sizes grow from 40 x 35 to 75 x 56, so the layers do not all sample the same
            // mip level.
            splats.GetSplatPrototypes()[size_t(k)].tileSize = Vector2f(40.0f + 5 * k, 35.0f + 3 * k);
        }
        // Two textures of four channels supply the weights of the eight layers.
        splats.GetAlphaTextures() = {PPtr<Morva::Texture2D>(MakeBenchTexture(512, 5)),
                                     PPtr<Morva::Texture2D>(MakeBenchTexture(512, 6))};
    }
};

TerrainBenchWorld& BenchWorld() {
    static TerrainBenchWorld world;
    return world;
}

void BM_BasemapFixedPoint(benchmark::State& state) {
    SplatDatabase& splats = BenchWorld().data->GetSplatDatabase();
    for (auto _ : state) {
        splats.RecalculateBasemap(false);
        benchmark::DoNotOptimize(splats.GetBasemap());
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_BasemapFixedPoint)->Unit(benchmark::kMillisecond);

// The same blend written plainly: float positions wrapped with fmod, float weights, per-channel sums.
void BM_BasemapFloatBaseline(benchmark::State& state) {
    TerrainBenchWorld& world = BenchWorld();
    SplatDatabase& splats = world.data->GetSplatDatabase();
    const int B = 512, R = 512;
    const Vector3f S = world.data->GetHeightmap().GetSize();
    std::vector<std::vector<ColorRGBA32>> texels(8);
    std::vector<int> widths(8);
    for (int k = 0; k < 8; ++k) {
        Morva::Texture2D* t = world.layers[size_t(k)];
        const float tiles = S.x / splats.GetSplatPrototypes()[size_t(k)].tileSize.x;
        // Compares the texture's 256 texels with the pixels one tile covers. Layer 0 has 512 / 40
        // = 12.8 tiles of 40 pixels: log2(65536 / 1600) = 5.36, halved and truncated, gives level
        // 2, width 64. Layer 7, at 75 pixels, gets level 1, width 128. Tiles of 256 pixels or more
        // stay at level 0.
        const int level = std::max(0, int(0.5 * std::log2(256.0 * 256.0 / std::pow(std::max(1.0f, B / tiles), 2.0f))));
        widths[size_t(k)] = std::max(1, 256 >> level);
        texels[size_t(k)].resize(size_t(widths[size_t(k)]) * size_t(widths[size_t(k)]));
        t->GetPixels32(level, texels[size_t(k)].data());
    }
    std::vector<uint8_t> weights;
    splats.GatherSplatAlphas(weights);
    std::vector<ColorRGBAf> out(size_t(B) * B);
    for (auto _ : state) {
        for (int y = 0; y < B; ++y) {
            for (int x = 0; x < B; ++x) {
                ColorRGBAf sum(0, 0, 0, 0);
                // Weights are interleaved, eight to an alphamap texel: pixel (10, 2) gives a = 2 *
                // 512 + 10 = 1034, and layer 3 reads entry 8275.
                const size_t a = size_t(y * R / B) * R + size_t(x * R / B);
                for (int k = 0; k < 8; ++k) {
                    const SplatPrototype& splat = splats.GetSplatPrototypes()[size_t(k)];
                    const int w = widths[size_t(k)];
                    // The wrapped u and v stay below 1, which keeps the texel indices under w. For
                    // x = 100 in layer 0, 100.5 / 40 = 2.5125 wraps to 0.5125 and picks column 32
                    // of 64.
                    const float u = std::fmod((x + 0.5f) / B * S.x / splat.tileSize.x, 1.0f);
                    const float v = std::fmod((y + 0.5f) / B * S.z / splat.tileSize.y, 1.0f);
                    const ColorRGBA32 t = texels[size_t(k)][size_t(int(v * w)) * size_t(w) + size_t(int(u * w))];
                    const float g = weights[a * 8 + size_t(k)] / 255.0f;
                    sum.r += t.r * g;
                    sum.g += t.g * g;
                    sum.b += t.b * g;
                }
                // Sums stay unclamped on the 0 to 255 scale; the noise weights need not add up to
                // 1, so they can pass 255.
                out[size_t(y) * B + size_t(x)] = sum;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * B * B);
}
BENCHMARK(BM_BasemapFloatBaseline)->Unit(benchmark::kMillisecond);
}  // namespace
