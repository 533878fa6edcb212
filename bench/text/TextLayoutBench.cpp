/*
 * Measures rich text layout with wrapping on a dynamic font, and beside it the bare cost of the
 * font queries. Both benchmarks take the same lazily built font and the same paragraph, and both
 * report characters as items, so their rates can be compared directly. A null graphics device
 * stands in for a real one.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/PlayerSetup.h"

namespace {

void RegisterTextLayoutBenchClasses() {
    RegisterGraphicsClasses();
    RegisterTextClasses();
}

struct LayoutBenchFont {
    Morva::Font* font = nullptr;
    Morva::Texture2D* texture = nullptr;
    LayoutBenchFont() {
        testsupport::StartPlayerObjectModel(&RegisterTextLayoutBenchClasses);
        static NullGfxDevice* device = InstallNullGfxDevice();
        (void)device;
        GetGraphicsCaps().maxTextureSize = 4096;
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        texture = CreateObject<Morva::Texture2D>();
        font = CreateObject<Morva::Font>();
        font->Reset();
        FontLayout& layout = font->GetLayout();
        layout.m_ConvertCase = kDynamicFont;
        // If the file cannot be opened, the iterators yield nothing and m_FontData ends up empty,
        // with no error raised at this point.
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        layout.m_FontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        layout.m_FontSize = 16;
        layout.m_LineSpacing = 19;
        layout.m_FontNames = {"DejaVu Sans"};
        layout.m_Texture.SetInstanceID(texture->GetInstanceID());
        // Comes last because the font data, size, names and texture ID must be in the layout
        // before the font wakes.
        font->AwakeAfterLoad(1);
    }
};

// Built on the first call, inside a running benchmark but ahead of its timed loop, then shared.
LayoutBenchFont& BenchLayoutFont() {
    static LayoutBenchFont font;
    return font;
}

// About 2,000 characters of prose with bold, italic, colour and size tags.
std::vector<uint16_t> BenchParagraph() {
    const std::string piece =
        "The <b>quick</b> brown fox <i>jumps</i> over the <color=#ff8000>lazy</color> dog, "
        "and <size=20>then</size> runs far away. ";
    // A piece is 122 characters, so the loop stops at 17 copies, or 2074. Cutting to 2000 splits
    // the last copy, and the trim below leaves 16 whole pieces, 1952 characters.
    std::string text;
    while (text.size() < 2000) text += piece;
    text.resize(2000);
    // Keep the markup valid: cut back to the last complete piece.
    text = text.substr(0, text.rfind(". ") + 2);
    return std::vector<uint16_t>(text.begin(), text.end());
}

void BM_TextLayoutWrappedRichText(benchmark::State& state) {
    Morva::Font& font = *BenchLayoutFont().font;
    const std::vector<uint16_t> text = BenchParagraph();
    // Room for one quad per character, tags included, plus one spare quad: 7812 vertices for 1952
    // characters.
    std::vector<UI::UIVertex> vertices(4 * text.size() + 4);
    std::vector<uint16_t> indices;
    indices.reserve(6 * text.size());
    TextLayoutSettings settings;
    settings.richText = true;
    settings.wrapWidth = 400;
    settings.fontSize = 16;
    for (auto _ : state) {
        // A fresh layout per iteration puts construction inside the timing. Prepare precedes Run,
        // and the bounds are read after both.
        TextLayout layout(text.data(), int(text.size()), font, settings, vertices, &indices);
        layout.Prepare();
        layout.Run();
        benchmark::DoNotOptimize(layout.GetBounds());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TextLayoutWrappedRichText);

// Baseline: only the two font queries per character the layout cannot do without.
void BM_FontQueriesOnly(benchmark::State& state) {
    Morva::Font& font = *BenchLayoutFont().font;
    const std::vector<uint16_t> text = BenchParagraph();
    // Requested ahead of the loop with the same size and style as the queries below, so that the
    // request itself is not timed.
    font.RequestCharactersInTexture(text.data(), int(text.size()), 16, 0);
    for (auto _ : state) {
        float sum = 0;
        for (uint16_t c : text) {
            FontCharacterRect vert, uv;
            bool flipped = false;
            font.GetGlyphRects(c, 16, 0, vert, uv, flipped);
            sum += vert.width + font.GetGlyphAdvance(c, 16, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FontQueriesOnly);

}  // namespace

// Supplies main for the whole executable, so no other source linked into it may define one.
BENCHMARK_MAIN();
