// The toolkit's text layout on a 2,000-character paragraph with colour codes every few words: WrapText and
// CalculatePrintedSize at a width of 400 in the sample bitmap font (DejaVu Sans at 24 pixels, from the game
// sample's description through the generator's packer) and in the engine's dynamic DejaVu font with warm
// glyphs, against a greedy word wrap of the same text (codes taken out) measured with FreeType's advances
// and kerning at 24 pixels; and Print of the wrapped text against a loop writing the same quads from a flat
// glyph table into one buffer. Rates are per character of the paragraph.

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "framework/core/CoreRegistration.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/text/TextGeneration.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"

namespace {
using MorvaEngine::Color32;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

// Both the length of the paragraph and the item count behind the reported rates. The baselines
// drop the colour codes and so walk fewer characters, yet still count 2,000 per iteration, which
// keeps every rate in this group on the same scale.
constexpr int kChars = 2000;
constexpr int kWidth = 400;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Handed to the scripting setup as a callback, so that the framework and toolkit classes are
// registered before TheWorld creates a UIFont or a GameObject.
void RegisterTextBenchClasses() {
    Pinwale::RegisterFrameworkClasses();
    RegisterToolkitClasses();
}

// Words with an orange code around every seventh, to 2,000 characters.
std::string Paragraph() {
    static const char* const kWords[] = {"the",  "quick",  "brown", "fox",    "jumps",  "over",   "lazy",
                                         "dog",  "hero",   "sword", "shield", "dragon", "castle", "quest",
                                         "gold", "potion", "arrow", "forest", "river",  "bridge"};
    std::string text;
    for (int i = 0; text.size() < size_t(kChars); ++i) {
        // A fixed formula in place of a random pick, so each run lays out the same text. For i = 3
        // the index is (21 + 1) % 20 = 2, and since 3 % 7 == 3 the word goes in as
        // "[ff8000]brown[-]".
        const std::string word = kWords[(i * 7 + i / 3) % 20];
        text += i % 7 == 3 ? "[ff8000]" + word + "[-]" : word;
        text += ' ';
    }
    // The loop stops at or past the target, so the tail is cut to exactly 2,000 characters. The
    // cut may fall inside a word or a code.
    text.resize(size_t(kChars));
    return text;
}

// Goes through the toolkit's own StripSymbols, so the baselines drop exactly what the toolkit
// regards as codes. It makes managed strings, so TheWorld must have run first.
std::string WithoutCodes(const std::string& text) {
    System::String* stripped = LiroText::StripSymbols(System::String::New(text));
    return stripped->ToUTF8();
}

// State shared by the benchmarks for the life of the process. The managed fonts sit in handles
// because the collector would not otherwise know that this native struct still needs them. The
// flag ok turns true only at the end of TheWorld, so a description that fails to read or pack
// leaves it false and the benchmarks that need the sample font skip themselves.
struct World {
    managed::Handle<UIFont> bitmap;
    managed::Handle<MorvaEngine::Font> dynamic;
    Morva::Font* nativeFont = nullptr;
    Morva::Texture2D* fontTexture = nullptr;
    SampleData::PackedFont packed;
    bool ok = false;
};

// The scripting world with the toolkit and the text classes, the sample bitmap font and the dynamic font.
World& TheWorld() {
    static World world;
    static bool done = false;
    if (done) return world;
    // Set before the work rather than after it, so a failed setup is not tried again: later calls
    // return the same world with ok still false, and the scripting world is started only once.
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.textClasses = true;
    setup.registerGameClasses = &RegisterTextBenchClasses;
    testsupport::StartScriptingWorld(setup);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });

    SampleData::Description d;
    std::string error, path = MORVA_GAME_DESCRIPTIONS_DIR;
    path += "/fonts/sample_dejavu_24.json";
    if (!SampleData::ReadDescriptionFile(path, "fonts", d, error) || !SampleData::PackFont(d, world.packed, error)) {
        std::fprintf(stderr, "LiroTextBench: %s\n", error.c_str());
        return world;
    }
    SampleData::PackedSprite sheet;
    // The sheet is described as a sprite with one pixel of padding on each side and the size of
    // the font image. MakeUIFontTable derives the texture size and glyph rectangles from it, and
    // these are copied into the BMFont below.
    sheet.paddingLeft = sheet.paddingRight = sheet.paddingTop = sheet.paddingBottom = 1;
    const SampleData::PackedImage image = SampleData::FontSheet(world.packed);
    sheet.width = image.width;
    sheet.height = image.height;
    const SampleData::UIFontTable table = SampleData::MakeUIFontTable(world.packed, sheet);
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("SampleFont"));
    UIFont* font = go->AddComponent<UIFont>();
    BMFont* bm = font->get_bmFont();
    bm->set_charSize(table.charSize);
    bm->set_texWidth(table.texWidth);
    bm->set_texHeight(table.texHeight);
    for (const SampleData::UIFontGlyph& g : table.glyphs) {
        BMGlyph* glyph = bm->GetGlyph(g.index, true);
        glyph->x = g.x;
        glyph->y = g.y;
        glyph->width = g.width;
        glyph->height = g.height;
        glyph->offsetX = g.offsetX;
        glyph->offsetY = g.offsetY;
        glyph->advance = g.advance;
        // The kerning list is flat: a character, then its amount, then the next character. Testing
        // k + 1 keeps the read inside the list, so a lone last entry would be ignored and an empty
        // list adds nothing.
        for (size_t k = 0; k + 1 < g.kerning.size(); k += 2) glyph->SetKerning(g.kerning[k], g.kerning[k + 1]);
    }
    world.bitmap.Reset(font);

    std::ifstream in(kDejaVu, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    world.fontTexture = CreateObject<Morva::Texture2D>();
    world.nativeFont = CreateObject<Morva::Font>();
    // The order matters here: Reset gives the new font its defaults, the layout fields are then
    // filled over them, and AwakeAfterLoad runs last so that it sees the font data, size, name and
    // texture. The texture is linked by instance ID, not by pointer, so it has to be created
    // before this point.
    world.nativeFont->Reset();
    FontLayout& layout = world.nativeFont->GetLayout();
    layout.m_ConvertCase = FontLayout::kDynamicFont;
    layout.m_FontData = std::move(bytes);
    layout.m_FontSize = 24;
    layout.m_FontNames = {"DejaVu Sans"};
    layout.m_Texture.SetInstanceID(world.fontTexture->GetInstanceID());
    world.nativeFont->AwakeAfterLoad(1);
    world.dynamic.Reset(static_cast<MorvaEngine::Font*>(GetScriptingWrapper(world.nativeFont)));
    world.ok = true;
    return world;
}

// The toolkit takes its font from static fields, so each benchmark has to select one before it
// lays out text. The other font is set to null, because a benchmark that ran earlier may have left
// it in place.
void UseBitmapFont(World& world) {
    LiroText::bitmapFont = world.bitmap.Get();
    LiroText::dynamicFont = nullptr;
    LiroText::fontSize = world.bitmap->get_size();
    LiroText::fontScale = 1.0f;
}

void UseDynamicFont(World& world) {
    LiroText::bitmapFont = nullptr;
    LiroText::dynamicFont = world.dynamic.Get();
    LiroText::fontSize = 24;
    LiroText::fontScale = 1.0f;
}

// Call after the font is chosen: Update comes last so that it works from the selected font and all
// the values set here. The width limit is the one under test, while a height of 1,000,000 is far
// beyond what 2,000 characters need, so height does not cut the wrapping short.
void Settings() {
    LiroText::pixelDensity = 1.0f;
    LiroText::encoding = true;
    LiroText::regionWidth = LiroText::rectWidth = kWidth;
    LiroText::regionHeight = LiroText::rectHeight = 1000000;
    LiroText::maxLines = 0;
    LiroText::spacingX = LiroText::spacingY = 0.0f;
    LiroText::alignment = LiroTextAlignment::Left;
    LiroText::Update();
}

// Shared body of the two wrap benchmarks, differing only in the font selected. The source text is
// held in a handle because the loop keeps allocating managed strings and may set off collections.
// Those allocations, and the collections they cause, are part of the measured time.
void WrapAndMeasure(benchmark::State& state, bool dynamic) {
    World& world = TheWorld();
    if (!world.ok) {
        state.SkipWithError("no sample font");
        return;
    }
    dynamic ? UseDynamicFont(world) : UseBitmapFont(world);
    Settings();
    managed::Handle<System::String> text(System::String::New(Paragraph()));
    LiroText::Prepare(text.Get());  // warm glyphs
    float height = 0;
    for (auto _ : state) {
        System::String* wrapped = nullptr;
        LiroText::WrapText(text.Get(), wrapped);
        // The heights are summed across iterations and handed to DoNotOptimize after the loop, so
        // the compiler cannot drop the measuring as unused work.
        height += LiroText::CalculatePrintedSize(wrapped).y;
    }
    benchmark::DoNotOptimize(height);
    state.SetItemsProcessed(state.iterations() * kChars);
}

void BM_LiroWrapAndMeasureBitmapFont(benchmark::State& state) { WrapAndMeasure(state, false); }
BENCHMARK(BM_LiroWrapAndMeasureBitmapFont);

void BM_LiroWrapAndMeasureDynamicFont(benchmark::State& state) { WrapAndMeasure(state, true); }
BENCHMARK(BM_LiroWrapAndMeasureDynamicFont);

// Baseline: the same paragraph without its codes wrapped greedily at spaces, each character measured with
// FT_Get_Char_Index, FT_Get_Advance (unhinted) and FT_Get_Kerning at 24 pixels; the result is the text with
// its breaking spaces turned into newlines, the widest line and the line count.
void BM_FreeTypeGreedyWrap(benchmark::State& state) {
    // Called for its side effect only: WithoutCodes below needs the scripting world running. The
    // result of the font setup is not checked, as this benchmark measures with FreeType alone.
    TheWorld();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The calls depend on each other from left to right, and || stops at the first failure, so a
    // face is never sized unless it was opened. A width of 0 tells FreeType to use the height, 24,
    // for both.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kDejaVu, 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, 24) != 0) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    const std::string text = WithoutCodes(Paragraph());
    const bool kerning = FT_HAS_KERNING(face);
    float widest = 0;
    int lines = 0;
    for (auto _ : state) {
        // The loop writes newlines into the text, so each iteration starts from a fresh copy. The
        // copy is timed, as the toolkit also produces a new string per wrap.
        std::string out = text;
        float x = 0, atWordStart = 0;
        size_t breakAt = std::string::npos;
        FT_UInt previous = 0;
        lines = 1;
        for (size_t i = 0; i < out.size(); ++i) {
            const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(static_cast<unsigned char>(out[i])));
            FT_Fixed advance = 0;
            FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance);
            // Scaled advances come in 16.16 fixed point and kerning in 26.6, hence the two
            // divisors: 983040 / 65536 is 15 pixels, and a delta of -64 / 64 is -1 pixel.
            float w = float(advance) / 65536.0f;
            if (kerning && previous != 0) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &delta) == 0) w += float(delta.x) / 64.0f;
            }
            previous = glyph;
            x += w;
            if (out[i] == ' ') {
                // Remembers the latest place where the line may break and the pen position just
                // after that space. A space itself never triggers a break, even when it passes the
                // limit; the next character does.
                breakAt = i;
                atWordStart = x;
            } else if (x > float(kWidth) && breakAt != std::string::npos) {
                // The break goes back to the remembered space, and the part of the word already
                // measured moves to the new line. With atWordStart at 380 and x at 405, the line
                // ends at 380 and the new one starts with 25 already used.
                out[breakAt] = '\n';
                widest = std::max(widest, atWordStart);
                x -= atWordStart;
                // Without a space on the new line there is nowhere to break, so a word wider than
                // 400 runs over the limit instead of reusing the old position.
                breakAt = std::string::npos;
                previous = 0;
                ++lines;
            }
        }
        // The last line has no break after it, so its width is taken here.
        widest = std::max(widest, x);
        benchmark::DoNotOptimize(out.data());
    }
    benchmark::DoNotOptimize(widest);
    benchmark::DoNotOptimize(lines);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_FreeTypeGreedyWrap);

// The wrapped paragraph printed in the bitmap font: vertices, texture coordinates and colours.
void BM_LiroPrintBitmapFont(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ok) {
        state.SkipWithError("no sample font");
        return;
    }
    UseBitmapFont(world);
    Settings();
    System::String* wrapped = nullptr;
    LiroText::WrapText(System::String::New(Paragraph()), wrapped);
    // Wrapping is done once, outside the timing. The handle keeps the result alive while the loop
    // runs.
    managed::Handle<System::String> text(wrapped);
    managed::Handle<BetterList<Vector3>> verts(managed::New<BetterList<Vector3>>());
    managed::Handle<BetterList<Vector2>> uvs(managed::New<BetterList<Vector2>>());
    managed::Handle<BetterList<Color32>> cols(managed::New<BetterList<Color32>>());
    for (auto _ : state) {
        // Emptied before each Print, so each iteration produces one paragraph's worth of output
        // instead of adding to the last. The clearing is timed too.
        verts->Clear();
        uvs->Clear();
        cols->Clear();
        LiroText::Print(text.Get(), verts.Get(), uvs.Get(), cols.Get());
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_LiroPrintBitmapFont);

// Baseline: the same wrapped text without its codes, its quads written from a flat glyph table (offsets,
// sizes, texture rectangles and advances by character) and a flat kerning table into one buffer.
void BM_FlatGlyphQuads(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ok) {
        state.SkipWithError("no sample font");
        return;
    }
    UseBitmapFont(world);
    Settings();
    System::String* wrapped = nullptr;
    LiroText::WrapText(System::String::New(Paragraph()), wrapped);
    // Wrapped first and stripped afterwards, so the line breaks fall where the toolkit put them
    // while the codes were still in the text.
    const std::string text = WithoutCodes(wrapped->ToUTF8());
    struct Flat {
        float x0, y0, x1, y1, u0, v0, u1, v1, advance;
        bool present;
    };
    // Indexed directly by character code. Entries start as not present, and only codes 32 to 126
    // that the font contains are filled in.
    std::vector<Flat> glyphs(128, Flat{0, 0, 0, 0, 0, 0, 0, 0, 0, false});
    std::vector<float> kern(128 * 128, 0.0f);
    BMFont* bm = world.bitmap->get_bmFont();
    const float tw = float(bm->get_texWidth()), th = float(bm->get_texHeight());
    for (int c = 32; c < 127; ++c) {
        BMGlyph* g = bm->GetGlyph(c);
        if (g == nullptr) continue;
        // Font coordinates run downwards and the quads' y runs upwards, so y0 is the bottom edge
        // and v is flipped. A glyph at y 64 with height 16 in a texture 256 high gets v0 = 1 - 80
        // / 256 = 0.6875 and v1 = 1 - 64 / 256 = 0.75.
        glyphs[size_t(c)] = Flat{float(g->offsetX),
                                 -float(g->offsetY + g->height),
                                 float(g->offsetX + g->width),
                                 -float(g->offsetY),
                                 float(g->x) / tw,
                                 1.0f - float(g->y + g->height) / th,
                                 float(g->x + g->width) / tw,
                                 1.0f - float(g->y) / th,
                                 float(g->advance),
                                 true};
        // A glyph stores kerning by the character before it, so the row is the previous character
        // and the column the current one. 'A' (65) before 'V' (86) is at 65 * 128 + 86 = 8406.
        for (int p = 32; p < 127; ++p) kern[size_t(p * 128 + c)] = float(g->GetKerning(p));
    }
    // Four corners for each character is the upper bound, since spaces and newlines produce no
    // quad. The loop can therefore write by index without growing the buffers.
    std::vector<Vector3> verts(text.size() * 4);
    std::vector<Vector2> uvs(verts.size());
    std::vector<Color32> cols(verts.size());
    const Color32 white{255, 255, 255, 255};
    const float lineHeight = LiroText::finalLineHeight;
    size_t quads = 0;
    for (auto _ : state) {
        float x = 0, y = 0;
        int previous = 0;
        size_t o = 0;
        for (char ch : text) {
            // The mask keeps the index inside the 128 entries whatever byte the text holds.
            const int c = static_cast<unsigned char>(ch) & 127;
            if (ch == '\n') {
                x = 0;
                y -= lineHeight;
                previous = 0;
                continue;
            }
            const Flat& g = glyphs[size_t(c)];
            if (!g.present) continue;
            // Zero stands for no previous character, at the start of the text and after a newline,
            // so the first glyph of a line is not kerned.
            const float k = previous != 0 ? kern[size_t(previous * 128 + c)] : 0.0f;
            previous = c;
            // A space writes no quad but still moves the pen and becomes the previous character
            // for kerning.
            if (ch != ' ') {
                const float x0 = x + k + g.x0, x1 = x + k + g.x1, y0 = y + g.y0, y1 = y + g.y1;
                // Corners go bottom left, top left, top right, bottom right. The texture
                // coordinates below must keep the same order or the glyph would appear turned or
                // mirrored.
                verts[o] = Vector3{x0, y0, 0};
                verts[o + 1] = Vector3{x0, y1, 0};
                verts[o + 2] = Vector3{x1, y1, 0};
                verts[o + 3] = Vector3{x1, y0, 0};
                uvs[o] = Vector2{g.u0, g.v0};
                uvs[o + 1] = Vector2{g.u0, g.v1};
                uvs[o + 2] = Vector2{g.u1, g.v1};
                uvs[o + 3] = Vector2{g.u1, g.v0};
                for (int i = 0; i < 4; ++i) cols[o + size_t(i)] = white;
                o += 4;
            }
            x += k + g.advance;
        }
        quads = o / 4;
        benchmark::DoNotOptimize(verts.data());
        benchmark::DoNotOptimize(uvs.data());
        benchmark::DoNotOptimize(cols.data());
    }
    benchmark::DoNotOptimize(quads);
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_FlatGlyphQuads);

}  // namespace
