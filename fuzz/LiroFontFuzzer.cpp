// Stored bitmap fonts as downloaded bundles bring them, read from bytes into the UI toolkit's fonts: up to
// three fonts with glyph tables (codes from a small set so they repeat, any rectangles, offsets, advances
// and channels, kerning lists of any length, odd ones too), symbols (sequences and sprite names from small
// alphabets), an atlas whose sprites have any rectangles and paddings over a texture of a stored size or
// none, and replacement links that may loop; then glyph lookups (creating some), kerning reads and writes,
// trims to any bounds, sprite resolution with its padded-sheet trim, symbol matching at any offset and
// length, symbol edits, relations and the layout's glyph records. Every walk must end, no read may pass a
// string or list, and nothing converts an out-of-range float to an integer (the sanitizers watch).
// Input: a head byte (font count, which links go through the setter), the atlas, each font, then the
// operations, each a byte picking one and its arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "framework/core/CoreRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"

namespace {

MorvaEngine::Shader* g_FontFuzzShader = nullptr;

void StartFontFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.graphicsClasses = true;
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
        g_FontFuzzShader = MorvaEngine::Shader::Find(System::String::New("Unlit/Transparent Colored"));
        return true;
    }();
    (void)started;
}

struct FontBytes {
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
    // Small values mostly, any value sometimes.
    int32_t Size() {
        const uint8_t b = Byte();
        return (b & 0x80) != 0 ? Int() : int32_t(b) - 16;
    }
    // Character codes that repeat: a few letters, the space and the thin space, now and then any.
    int32_t Code() {
        static const int32_t kCodes[] = {'a', 'b', 'A', 'V', ' ', ':', ')', 0x2009, 0, -1, 0x3000, 0xFFFF};
        const uint8_t b = Byte();
        return (b & 0xF0) == 0xF0 ? Int() : kCodes[b % 12];
    }
    // Texts from ":)<3ab " so sequences and names match, miss and overlap.
    System::String* Name() {
        static const char kLetters[] = ":)<3ab ";
        std::string s;
        for (int n = Byte() % 5; n > 0; --n) s.push_back(kLetters[Byte() % 7]);
        return System::String::New(s);
    }
};

template <class T>
T& FontField(System::Object* obj, const char* name) {
    managed::Field* f = obj->GetClass()->FindField(name);
    if (f == nullptr) __builtin_trap();
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->GetOffset());
}

UIAtlas* ReadAtlas(FontBytes& in, std::vector<MorvaEngine::Object*>& made) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Atlas"));
    made.push_back(go);
    UIAtlas* atlas = go->AddComponent<UIAtlas>();
    auto* list = managed::New<UIAtlas::SpriteList>();
    for (int n = in.Byte() % 8; n > 0; --n) {
        auto* sd = managed::New<UISpriteData>();
        sd->name = in.Name();
        sd->SetRect(in.Size(), in.Size(), in.Size(), in.Size());
        sd->SetPadding(in.Size(), in.Size(), in.Size(), in.Size());
        list->Add(sd);
    }
    atlas->set_spriteList(list);
    const uint8_t material = in.Byte();
    if ((material & 1) != 0 && g_FontFuzzShader != nullptr) {
        auto* mat = managed::New<MorvaEngine::Material>(g_FontFuzzShader);
        made.push_back(mat);
        if ((material & 2) != 0) {
            auto* tex = managed::New<MorvaEngine::Texture2D>(1 + in.Byte() % 64, 1 + in.Byte() % 64);
            made.push_back(tex);
            mat->set_mainTexture(tex);
        }
        atlas->set_spriteMaterial(mat);
    }
    return atlas;
}

UIFont* ReadFont(FontBytes& in, UIAtlas* atlas, std::vector<MorvaEngine::Object*>& made) {
    auto* go = managed::New<MorvaEngine::GameObject>(in.Name());
    made.push_back(go);
    UIFont* font = go->AddComponent<UIFont>();
    BMFont* table = font->get_bmFont();
    table->set_charSize(in.Size());
    table->set_texWidth(in.Size());
    table->set_texHeight(in.Size());
    // Stored glyphs as read, duplicates and all.
    for (int n = in.Byte() % 16; n > 0; --n) {
        auto* g = managed::New<BMGlyph>();
        g->index = in.Code();
        g->x = in.Size();
        g->y = in.Size();
        g->width = in.Size();
        g->height = in.Size();
        g->offsetX = in.Size();
        g->offsetY = in.Size();
        g->advance = in.Size();
        g->channel = in.Byte() % 17;
        const int pairs = in.Byte() % 8;
        if (pairs > 0) {
            g->kerning = managed::New<managed::List<int32_t>>();
            for (int k = 0; k < pairs; ++k) g->kerning->Add(k % 2 == 0 ? in.Code() : in.Size());
        }
        table->get_glyphs()->Add(g);
    }
    auto* symbols = FontField<managed::Ptr<UIFont::SymbolList>>(font, "mSymbols").Get();
    for (int n = in.Byte() % 4; n > 0; --n) {
        auto* sym = managed::New<BMSymbol>();
        sym->sequence = in.Name();
        sym->spriteName = in.Name();
        symbols->Add(sym);
    }
    if ((in.Byte() & 1) != 0) {
        FontField<managed::Ref<UIAtlas>>(font, "mAtlas") = atlas;
        table->set_spriteName(in.Name());
    }
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFontFuzzWorld();
    if (size > (1u << 13)) return 0;
    FontBytes in{data, size};
    std::vector<MorvaEngine::Object*> made;
    managed::CatchManaged([&] {
        const uint8_t head = in.Byte();
        UIAtlas* atlas = ReadAtlas(in, made);
        std::vector<UIFont*> fonts;
        for (int i = 0; i <= (head & 3) % 3; ++i) fonts.push_back(ReadFont(in, atlas, made));
        for (size_t i = 0; i < fonts.size(); ++i) {
            const uint8_t link = in.Byte();
            if ((link & 0x80) == 0) continue;
            UIFont* target = fonts[(link & 0x3) % fonts.size()];
            if ((head & 0x10) != 0)
                fonts[i]->set_replacement(target);
            else
                FontField<managed::Ref<UIFont>>(fonts[i], "mReplacement") = target;
        }
        while (!in.Empty()) {
            UIFont* font = fonts[in.Byte() % fonts.size()];
            // Lookups of a table whose stored codes repeat raise ArgumentException; the others go on.
            managed::CatchManaged([&] {
                switch (in.Byte() % 14) {
                    case 0:
                        if (BMFont* table = font->get_bmFont()) table->GetGlyph(in.Code(), (in.Byte() & 1) != 0);
                        break;
                    case 1:
                        if (BMFont* table = font->get_bmFont())
                            if (BMGlyph* g = table->GetGlyph(in.Code())) {
                                g->GetKerning(in.Code());
                                if ((in.Byte() & 1) != 0) g->SetKerning(in.Code(), in.Size());
                            }
                        break;
                    case 2:
                        if (BMFont* table = font->get_bmFont()) table->Trim(in.Size(), in.Size(), in.Size(), in.Size());
                        break;
                    case 3:
                        font->get_sprite();
                        font->get_uvRect();
                        font->UpdateUVRect();
                        break;
                    case 4:
                        font->MarkAsChanged();
                        break;
                    case 5: {
                        System::String* text = in.Name();
                        font->MatchSymbol(text, in.Size(), in.Size());
                        font->MatchSymbol(text, in.Byte() % 6, text->Length());
                        break;
                    }
                    case 6:
                        font->AddSymbol(in.Name(), in.Name());
                        break;
                    case 7:
                        font->RemoveSymbol(in.Name());
                        break;
                    case 8:
                        font->RenameSymbol(in.Name(), in.Name());
                        font->UsesSprite(in.Name());
                        break;
                    case 9:
                        UIFont::CheckIfRelated(font, fonts[in.Byte() % fonts.size()]);
                        break;
                    case 10:
                        font->set_replacement(fonts[in.Byte() % fonts.size()]);
                        break;
                    case 11:
                        font->set_atlas((in.Byte() & 1) != 0 ? atlas : nullptr);
                        font->get_material();
                        font->get_premultipliedAlphaShader();
                        font->get_packedFontShader();
                        break;
                    case 12:
                        font->set_spriteName(in.Name());
                        font->get_size();
                        font->get_isValid();
                        font->get_texWidth();
                        break;
                    default: {
                        LiroText::bitmapFont = font;
                        LiroText::fontScale = float(1 + in.Byte() % 4) / 2.0f;
                        LiroText::Update(false);
                        const int32_t code = in.Code(), prev = in.Code();
                        LiroText::GetGlyphWidth(code, prev);
                        LiroText::GetGlyph(code, prev);
                        break;
                    }
                }
            });
        }
    });
    LiroText::bitmapFont = nullptr;
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID((*it)->GetInstanceID()))
            ::DestroyObjectImmediate(object, true);
    return 0;
}
