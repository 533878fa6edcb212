/*
 * Times the engine's font code on glyphs already in the texture and on new ones, beside bare
 * lookups and direct FreeType rendering. BenchFont builds a dynamic font and its texture on a null
 * graphics device, and each font benchmark owns one for its duration. The warm benchmarks make one
 * request before the loop, so the timed calls repeat characters already asked for. The request and
 * binary search benchmarks report items per character, which makes their rates comparable although
 * they handle different numbers of glyphs.
 */
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/PlayerSetup.h"

namespace {

const char* const kBenchFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> BenchFontBytes() {
    std::ifstream in(kBenchFontFile, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RegisterFontBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextClasses();
}

// Owns the font and texture and destroys both at the end of the benchmark, while the null device
// stays installed for the whole process.
struct BenchFont {
    Morva::Font* font = nullptr;
    Morva::Texture2D* texture = nullptr;
    BenchFont() {
        testsupport::StartPlayerObjectModel(&RegisterFontBenchClasses);
        // Static because every benchmark constructs its own BenchFont, and the device is to be
        // installed only once.
        static NullGfxDevice* device = InstallNullGfxDevice();
        // Each glyph's upload is copied, as a device hands it on: the figures in bench/README.md count it.
        device->SetRecordUploads(true);
        GetGraphicsCaps().maxTextureSize = 4096;
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        // The texture comes first because the layout refers to it by instance ID.
        texture = CreateObject<Morva::Texture2D>();
        font = CreateObject<Morva::Font>();
        font->Reset();
        FontLayout& layout = font->GetLayout();
        layout.m_ConvertCase = kDynamicFont;
        layout.m_FontData = BenchFontBytes();
        layout.m_FontSize = 16;
        layout.m_FontNames = {"DejaVu Sans"};
        layout.m_Texture.SetInstanceID(texture->GetInstanceID());
        // Called last, once the font data, size, names and texture are all in the layout.
        font->AwakeAfterLoad(1);
    }
    ~BenchFont() {
        DestroySingleObject(font);
        DestroySingleObject(texture);
    }
};

// 200 characters of ordinary text.
std::vector<uint16_t> BenchText() {
    const std::string line = "The quick brown fox jumps over the lazy dog, 0123456789! ";
    std::vector<uint16_t> text;
    while (text.size() < 200) text.insert(text.end(), line.begin(), line.end());
    // The sentence has 57 characters, so the loop stops after four copies, at 228, and the last 28
    // are cut off.
    text.resize(200);
    return text;
}

struct BenchKey {
    uint32_t index;
    int32_t size, style;
    // Orders by index, then size, then style: {65, 20, 1} comes before {65, 20, 2}, and both
    // before {66, 20, 1}. Sorting and lower_bound both rely on this same order.
    bool operator<(const BenchKey& o) const {
        if (index != o.index) return index < o.index;
        if (size != o.size) return size < o.size;
        return style < o.style;
    }
};

void BM_WarmRequest200(benchmark::State& state) {
    BenchFont bench;
    const std::vector<uint16_t> text = BenchText();
    bench.font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_WarmRequest200);

// The same characters at a size of their own: every lookup goes through the sorted table.
void BM_WarmRequest200Sized(benchmark::State& state) {
    BenchFont bench;
    const std::vector<uint16_t> text = BenchText();
    bench.font->RequestCharactersInTexture(text.data(), int(text.size()), 20, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.font->RequestCharactersInTexture(text.data(), int(text.size()), 20, 1));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_WarmRequest200Sized);

// A bare binary search over 95 keys, the counterpart of the sized request above without the font
// around it.
void BM_LowerBound200(benchmark::State& state) {
    std::vector<BenchKey> keys;
    for (uint32_t c = 32; c < 127; ++c) keys.push_back(BenchKey{c, 20, 1});
    std::sort(keys.begin(), keys.end());
    const std::vector<uint16_t> text = BenchText();
    for (auto _ : state) {
        int found = 0;
        for (uint16_t c : text) {
            const BenchKey key{c, 20, 1};
            auto it = std::lower_bound(keys.begin(), keys.end(), key);
            // lower_bound gives the first key not less than the one sought, so a match also needs
            // the reverse comparison to be false. All the text lies within 32 to 126, so found
            // ends at 200.
            found += it != keys.end() && !(key < *it);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LowerBound200);

void BM_GlyphLookup(benchmark::State& state) {
    BenchFont bench;
    const std::vector<uint16_t> text = BenchText();
    bench.font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.font->GetGlyphAdvance(text[i], 0, 0));
        // Steps through the text one character per iteration, going from 199 back to 0 without a
        // division.
        i = i + 1 == text.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_GlyphLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<uint32_t, float> advances;
    for (uint32_t c = 32; c < 127; ++c) advances[c] = float(c);
    const std::vector<uint16_t> text = BenchText();
    size_t i = 0;
    for (auto _ : state) {
        auto it = advances.find(text[i]);
        // Every character of the text has an entry, so the fallback is not taken here. It keeps
        // the end iterator from being dereferenced.
        benchmark::DoNotOptimize(it != advances.end() ? it->second : 0.0f);
        i = i + 1 == text.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_UnorderedMapLookup);

// 94 new glyphs per iteration: the texture is reset (outside the timing) and every printable ASCII
// character is rasterised, packed and uploaded.
void BM_NewGlyphs(benchmark::State& state) {
    BenchFont bench;
    std::vector<uint16_t> text;
    // Starts at 33 to leave out the space, and stops at 126, the last printable ASCII character.
    for (uint16_t c = 33; c < 127; ++c) text.push_back(c);
    for (auto _ : state) {
        state.PauseTiming();
        bench.font->ResetGlyphTexture();
        // BenchFont turns upload recording on, so the copies would otherwise pile up from one
        // iteration to the next.
        static_cast<NullGfxDevice*>(GetUncheckedGfxDevice())->ClearSubUploads();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NewGlyphs);

void BM_FreeTypeLoadAndRender(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const std::vector<char> bytes = BenchFontBytes();
    FT_Face face = nullptr;
    // FreeType reads from this buffer without copying it, so bytes has to outlive the face.
    FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &face);
    // Sizes are in 1/64 point: 16 * 64 at 72 dpi gives 16 pixels, the same number as the font size
    // in BenchFont. A width of 0 means equal to the height.
    FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
    for (auto _ : state) {
        for (uint32_t c = 33; c < 127; ++c) {
            // Each call replaces the bitmap in the face's single glyph slot, so nothing is kept
            // between characters.
            FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 94);
    // The face goes before the library, which would destroy any face still open.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadAndRender);

}  // namespace
