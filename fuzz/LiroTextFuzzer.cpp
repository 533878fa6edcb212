// Hostile text as the server or chat sends it, laid out by the UI toolkit: codes (colours, alpha, styles,
// sub- and superscript, links closed, unclosed and cut short), symbols, East Asian characters, thin and
// zero-width spaces, control characters and lone surrogates, in a bitmap font with symbols from an atlas
// or in the engine's dynamic DejaVu font, under settings from the bytes (widths 0 to 1,000,000, line
// limits, spacings, alignments, encoding on and off, gradients, premultiplied colours); then every
// operation: stripping and parsing codes at any index, measuring, fitting, both wraps, printing, both
// position printers with their lookups, and the caret and selection with any range. Every walk must end,
// no read may pass a string, lists stay in step (four vertices a quad, as many texture coordinates and
// colours), and nothing converts an out-of-range float to an integer (the sanitizers watch).
// The label path puts the text in a label (any font, a stored size of 0 included, every overflow and
// effect) and runs processing, the fill, word and link lookups at every index, caret moves and overlays.
// Input: the settings, then the text's characters, then the operations.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "framework/core/CoreRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UIGeometry.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
using MorvaEngine::Color;
using MorvaEngine::Color32;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

struct TextFuzzWorld {
    managed::Handle<UIFont> bitmap;
    managed::Handle<MorvaEngine::Font> dynamic;
    // A font whose stored size is 0, and the label the label path drives.
    managed::Handle<UIFont> zeroSize;
    managed::Handle<UILabel> label;
};

// A bitmap font of the printable ASCII characters, a few East Asian ones and the thin space, 8 x 12 glyphs
// advancing 10 with some kerning, its symbols ":)" and "<3" drawn from an atlas; and DejaVu Sans as an
// engine dynamic font. Made once.
TextFuzzWorld& World() {
    static TextFuzzWorld world;
    static bool started = false;
    if (started) return world;
    started = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.graphicsClasses = true;
    setup.textClasses = true;
    setup.registerGameClasses = [] {
        Pinwale::RegisterFrameworkClasses();
        RegisterToolkitClasses();
    };
    testsupport::StartScriptingWorld(setup);
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    Tintora::StaticInitialize();
    ScriptMapper* mapper = CreateObject<ScriptMapper>();
    SetGlobalManagerAt(kScriptMapper, mapper);
    for (const LiroShaderText& s : MakeLiroShaderTexts()) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText(s.text);
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    }

    auto* atlasGo = managed::New<MorvaEngine::GameObject>(System::String::New("Atlas"));
    UIAtlas* atlas = atlasGo->AddComponent<UIAtlas>();
    auto* sprites = managed::New<UIAtlas::SpriteList>();
    const char* names[] = {"smile", "heart"};
    for (int i = 0; i < 2; ++i) {
        auto* sd = managed::New<UISpriteData>();
        sd->name = System::String::New(names[i]);
        sd->SetRect(32 * i, 0, 24, 20);
        sd->SetPadding(1, 3, 2, 0);
        sprites->Add(sd);
    }
    atlas->set_spriteList(sprites);
    auto* material = managed::New<MorvaEngine::Material>(
        MorvaEngine::Shader::Find(System::String::New("Unlit/Transparent Colored")));
    material->set_mainTexture(managed::New<MorvaEngine::Texture2D>(64, 64));
    atlas->set_spriteMaterial(material);

    auto* fontGo = managed::New<MorvaEngine::GameObject>(System::String::New("Font"));
    UIFont* font = fontGo->AddComponent<UIFont>();
    BMFont* table = font->get_bmFont();
    table->set_charSize(16);
    table->set_texWidth(256);
    table->set_texHeight(256);
    table->GetGlyph(' ', true)->advance = 5;
    for (int32_t code = '!'; code <= '~'; ++code) {
        BMGlyph* g = table->GetGlyph(code, true);
        g->x = ((code - '!') % 16) * 16;
        g->y = ((code - '!') / 16) * 16;
        g->width = 8;
        g->height = 12;
        g->offsetX = 1;
        g->offsetY = 2;
        g->advance = 10;
        g->channel = code % 5 == 0 ? 4 : 0;
        if (code == 'V') g->SetKerning('A', -3);
    }
    for (int32_t code : {0x3000, 0x3042, 0x4E00}) table->GetGlyph(code, true)->advance = 16;
    font->set_atlas(atlas);
    font->AddSymbol(System::String::New(":)"), System::String::New("smile"));
    font->AddSymbol(System::String::New("<3"), System::String::New("heart"));
    world.bitmap.Reset(font);

    auto* zeroGo = managed::New<MorvaEngine::GameObject>(System::String::New("Zero Font"));
    UIFont* zero = zeroGo->AddComponent<UIFont>();
    zero->get_bmFont()->set_charSize(0);
    for (int32_t code = ' '; code <= '~'; ++code)
        zero->get_bmFont()->GetGlyph(code, true)->advance = code == ' ' ? 5 : 10;
    zero->set_material(material);
    world.zeroSize.Reset(zero);
    auto* labelGo = managed::New<MorvaEngine::GameObject>(System::String::New("Label"));
    world.label.Reset(labelGo->AddComponent<UILabel>());

    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!bytes.empty()) {
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
        Morva::Font* dynamic = CreateObject<Morva::Font>();
        dynamic->Reset();
        FontLayout& layout = dynamic->GetLayout();
        layout.m_ConvertCase = FontLayout::kDynamicFont;
        layout.m_FontData = std::move(bytes);
        layout.m_FontSize = 16;
        layout.m_Texture.SetInstanceID(texture->GetInstanceID());
        dynamic->AwakeAfterLoad(1);
        world.dynamic.Reset(static_cast<MorvaEngine::Font*>(GetScriptingWrapper(dynamic)));
    }
    return world;
}

struct TextBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return int32_t(v);
    }
    // 0 to 1,000,000.
    int32_t Width() { return int32_t(uint32_t(Int()) % 1000001u); }
    float Spacing() {
        const uint8_t b = Byte();
        return (b & 0x80) != 0 ? float(int8_t(b << 1)) * 8.0f : float(int8_t(b << 1)) / 16.0f;
    }
    // The pieces hostile text is made of: code parts, symbol sequences, spaces of every kind, East Asian
    // characters, newlines and control characters; a marked byte brings any 16-bit unit.
    void Text(std::u16string& out, int count) {
        static const char16_t* const kPieces[] = {
            u"a",       u"V",      u"A",    u" ",     u"\n",     u"\t",     u"\x01",   u"[",        u"]",
            u"[-]",     u"[b]",    u"[/b]", u"[i]",   u"[u]",    u"[s]",    u"[c]",    u"[/c]",     u"[sub]",
            u"[sup]",   u"[/sub]", u"[80]", u"[bb]",  u"[B]",    u"[url=",  u"[/url]", u"[ff8000]", u"[FF000080]",
            u"[ff80zz", u":)",     u"<3",   u":",     u"\u3000", u"\u3042", u"\u4e00", u"\u2009",   u"\u200a",
            u"\u200b",  u"ff",     u"0",    u"shop]", u"~"};
        constexpr int kCount = sizeof(kPieces) / sizeof(kPieces[0]);
        for (int i = 0; i < count && !Empty(); ++i) {
            const uint8_t b = Byte();
            if (b == 0xFF)
                out.push_back(char16_t(Byte() | (Byte() << 8)));
            else
                out += kPieces[b % kCount];
        }
    }
};

void CheckInStep(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    if (verts->size % 4 != 0 || verts->size != uvs->size || verts->size != cols->size) __builtin_trap();
}

}  // namespace

// The label path: the text in a label of any font (a stored size of 0 too), overflow, effect, size and
// settings, processed, filled, and asked for words, links, characters, caret moves and overlays.
void RunLabel(TextFuzzWorld& world, TextBytes& in, System::String* text, BetterList<Vector3>* verts,
              BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    UILabel* label = world.label.Get();
    const uint8_t pick = in.Byte();
    if ((pick & 3) == 1 && world.dynamic.Get() != nullptr)
        label->set_trueTypeFont(world.dynamic.Get());
    else
        label->set_bitmapFont((pick & 3) == 2 ? world.zeroSize.Get() : world.bitmap.Get());
    label->set_overflowMethod(UILabel::Overflow((pick >> 2) % 4));
    label->set_effectStyle(UILabel::Effect((pick >> 4) % 4));
    label->set_supportEncoding((pick & 0x40) != 0);
    label->set_applyGradient((pick & 0x80) != 0);
    label->set_fontSize(in.Int() % 300);
    label->set_maxLineCount(int32_t(in.Byte() % 6));
    label->set_spacingX(int32_t(int8_t(in.Byte())));
    label->set_spacingY(int32_t(int8_t(in.Byte())));
    label->set_pivot(UIWidget::Pivot(in.Byte() % 9));
    label->SetDimensions(in.Width() % 5000, in.Width() % 5000);
    label->set_text(text);
    label->ProcessText();
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    label->OnFill(verts, uvs, cols);
    CheckInStep(verts, uvs, cols);
    const int32_t length = text->Length();
    for (int32_t i = -1; i <= length; ++i) {
        label->GetWordAtCharacterIndex(i);
        label->GetUrlAtCharacterIndex(i);
    }
    label->GetCharacterIndexAtPosition(Vector2{in.Spacing(), in.Spacing()}, (in.Byte() & 1) != 0);
    const MorvaEngine::KeyCode keys[] = {MorvaEngine::KeyCode::UpArrow, MorvaEngine::KeyCode::DownArrow,
                                         MorvaEngine::KeyCode::Home, MorvaEngine::KeyCode::End};
    label->GetCharacterIndex(in.Int() % 256, keys[in.Byte() % 4]);
    auto* caret = managed::New<UIGeometry>();
    auto* highlight = managed::New<UIGeometry>();
    label->PrintOverlay(in.Int() % 256, in.Int() % 256, caret, (in.Byte() & 1) != 0 ? highlight : nullptr,
                        Color{1, 1, 1, 1}, Color{0, 0, 1, 0.5f});
    System::String* wrapped = nullptr;
    label->Wrap(text, wrapped, in.Width());
    label->CalculateOffsetToFit(text);
    label->MakePixelPerfect();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextFuzzWorld& world = World();
    if (size > (1u << 12)) return 0;
    TextBytes in{data, size};
    managed::CatchManaged([&] {
        const uint8_t fontPick = in.Byte();
        const bool dynamic = (fontPick & 1) != 0 && world.dynamic.Get() != nullptr;
        LiroText::bitmapFont = dynamic ? nullptr : world.bitmap.Get();
        LiroText::dynamicFont = dynamic ? world.dynamic.Get() : nullptr;
        LiroText::fontSize = 8 + (fontPick >> 1) % 33;
        LiroText::fontScale = float(1 + in.Byte() % 8) / 4.0f;
        LiroText::pixelDensity = (in.Byte() & 1) != 0 ? 2.0f : 1.0f;
        LiroText::fontStyle = MorvaEngine::FontStyle(in.Byte() % 4);
        LiroText::alignment = LiroTextAlignment(in.Byte() % 5);
        LiroText::rectWidth = in.Width();
        LiroText::rectHeight = in.Width();
        LiroText::regionWidth = in.Width();
        LiroText::regionHeight = in.Width();
        LiroText::maxLines = int32_t(in.Byte() % 6);
        LiroText::spacingX = in.Spacing();
        LiroText::spacingY = in.Spacing();
        const uint8_t flags = in.Byte();
        LiroText::encoding = (flags & 1) != 0;
        LiroText::gradient = (flags & 2) != 0;
        LiroText::premultiply = (flags & 4) != 0;
        LiroText::symbolStyle = LiroTextSymbolStyle((flags >> 3) % 3);
        LiroText::tint = Color{1.0f, 0.5f, 0.25f, float(in.Byte()) / 255.0f};
        LiroText::gradientBottom = Color{0.0f, 0.0f, 1.0f, 1.0f};
        LiroText::Update();

        std::u16string chars;
        in.Text(chars, in.Byte() % 96);
        System::String* text = System::String::NewUtf16(chars);
        auto* verts = managed::New<BetterList<Vector3>>();
        auto* uvs = managed::New<BetterList<Vector2>>();
        auto* cols = managed::New<BetterList<Color32>>();
        auto* indices = managed::New<BetterList<int32_t>>();
        auto* highlight = managed::New<BetterList<Vector3>>();
        while (!in.Empty()) {
            switch (in.Byte() % 11) {
                case 0: {
                    LiroText::StripSymbols(text);
                    int32_t index = in.Int() % 128;
                    LiroText::ParseSymbol(text, index);
                    break;
                }
                case 1:
                    LiroText::CalculatePrintedSize(text);
                    break;
                case 2:
                    LiroText::CalculateOffsetToFit(text);
                    LiroText::GetEndOfLineThatFits(text);
                    break;
                case 3: {
                    System::String* wrapped = nullptr;
                    LiroText::WrapText(text, wrapped, (in.Byte() & 1) != 0);
                    if (wrapped == nullptr) __builtin_trap();
                    if ((in.Byte() & 1) != 0) text = wrapped;
                    break;
                }
                case 4:
                    verts->Clear();
                    uvs->Clear();
                    cols->Clear();
                    LiroText::Print(text, verts, uvs, cols);
                    CheckInStep(verts, uvs, cols);
                    break;
                case 5:
                    verts->Clear();
                    indices->Clear();
                    LiroText::PrintApproximateCharacterPositions(text, verts, indices);
                    if (verts->size != indices->size) __builtin_trap();
                    LiroText::GetApproximateCharacterIndex(verts, indices, Vector2{in.Spacing(), in.Spacing()});
                    break;
                case 6:
                    verts->Clear();
                    indices->Clear();
                    LiroText::PrintExactCharacterPositions(text, verts, indices);
                    if (verts->size != indices->size * 2) __builtin_trap();
                    LiroText::GetExactCharacterIndex(verts, indices, Vector2{in.Spacing(), in.Spacing()});
                    break;
                case 7:
                    verts->Clear();
                    highlight->Clear();
                    LiroText::PrintCaretAndSelection(text, in.Int() % 256, in.Int() % 256, verts, highlight);
                    if (verts->size % 4 != 0 || highlight->size % 2 != 0) __builtin_trap();
                    break;
                case 8:
                    verts->Clear();
                    LiroText::Print(text, verts, nullptr, nullptr);
                    break;
                case 9:
                    RunLabel(world, in, text, verts, uvs, cols);
                    // The label leaves the layout without fonts: take this input's back.
                    LiroText::bitmapFont = dynamic ? nullptr : world.bitmap.Get();
                    LiroText::dynamicFont = dynamic ? world.dynamic.Get() : nullptr;
                    LiroText::Update();
                    break;
                default:
                    LiroText::alignment = LiroTextAlignment(in.Byte() % 5);
                    LiroText::regionWidth = in.Width();
                    LiroText::maxLines = int32_t(in.Byte() % 6);
                    LiroText::Update((in.Byte() & 1) != 0);
                    break;
            }
        }
    });
    LiroText::bitmapFont = nullptr;
    LiroText::dynamicFont = nullptr;
    return 0;
}
