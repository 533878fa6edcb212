// Stored atlases as downloaded bundles bring them, read from bytes into the UI toolkit's atlas: up to four
// atlases with sprite records (names from a small alphabet so they collide, rectangles, borders and
// paddings of any value), legacy records in pixels or texture coordinates (any floats), a pixel size, a
// material over a texture of a stored size or none, and replacement links that may loop; then lookups,
// searches, random names, sorting, the legacy upgrade, refreshes and a sprite's fill in every type, flip
// and fill direction. Every operation must end, no fill may pass the vertex limit, and rounded floats
// saturate (the sanitizers catch an undefined conversion).
// Input: a head byte (atlas count, which links go through the setter), then per atlas its records, then
// the operations, each a byte picking one and its arguments.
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
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace {

// Set once by StartAtlasFuzzWorld. While it is null, ReadAtlas gives no atlas a material, whatever
// the input asks for.
MorvaEngine::Shader* g_AtlasFuzzShader = nullptr;

// The static's initializer runs on the first call alone, so later inputs reuse the same engine,
// shaders and mapper. What an input creates must therefore be destroyed before it returns.
void StartAtlasFuzzWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.graphicsClasses = true;
        setup.registerGameClasses = [] {
            Pinwale::RegisterFrameworkClasses();
            RegisterToolkitClasses();
        };
        testsupport::StartScriptingWorld(setup);
        // A device that the scripting world has already installed is kept.
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
        ScriptMapper* mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        // Each shader goes into the mapper under the name it has once its text is set, so the text
        // must come first.
        for (const LiroShaderText& s : MakeLiroShaderTexts()) {
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            shader->SetScriptText(s.text);
            mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        }
        g_AtlasFuzzShader = MorvaEngine::Shader::Find(System::String::New("Unlit/Transparent Colored"));
        return true;
    }();
    (void)started;
}

// A cursor over the input, which it does not own. It is passed by reference so that every reader
// continues where the last one stopped.
struct AtlasBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Empty() const { return at >= size; }
    // Past the end this yields 0 instead of failing, so a truncated input still decodes: counts
    // become 0 and their loops stop.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Little-endian: bytes 01 02 00 00 give 513. The value is assembled unsigned so that the top
    // byte can reach the sign bit.
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return int32_t(v);
    }
    // Small values mostly, any value sometimes.
    int32_t Size() {
        // Bytes below 0x80 give -16 to 111 (0x00 is -16, 0x10 is 0). From 0x80 up, the next four
        // bytes are the value, and the low bits of this one are ignored.
        const uint8_t b = Byte();
        return (b & 0x80) != 0 ? Int() : int32_t(b) - 16;
    }
    // Bytes from 0xC0 up announce four raw bytes. The others are signed sixteenths: 0x18 gives
    // 1.5, 0x7F gives 7.9375, 0x80 gives -8 and 0xBF gives -4.0625. Values between -4 and 0 come
    // only from raw bits.
    float Float() {
        const uint8_t b = Byte();
        if ((b & 0xC0) == 0xC0) {
            const int32_t bits = Int();
            float f;
            __builtin_memcpy(&f, &bits, 4);
            return f;  // NaN, infinities, huge and tiny values
        }
        return float(int8_t(b)) / 16.0f;
    }
    // Names from "ab_" so lookups hit, miss and collide.
    System::String* Name() {
        // The modulo 6 covers the six characters and leaves out the terminator. Names have 0 to 5
        // characters, so empty ones occur, as do names that differ only in case.
        static const char kLetters[] = "ab_AB ";
        std::string s;
        for (int n = Byte() % 6; n > 0; --n) s.push_back(kLetters[Byte() % 6]);
        return System::String::New(s);
    }
};

// Reaches a field by its metadata name and offset, past any setter. Nothing checks T, so it must
// be the field's exact type. An unknown name traps at once rather than writing to a wrong place.
template <class T>
T& AtlasField(System::Object* obj, const char* name) {
    managed::Field* f = obj->GetClass()->FindField(name);
    if (f == nullptr) __builtin_trap();
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->GetOffset());
}

// Each engine object enters the list right after its creation, so the caller can destroy it even
// if a managed exception cuts the reading short.
UIAtlas* ReadAtlas(AtlasBytes& in, std::vector<MorvaEngine::Object*>& made) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Atlas"));
    made.push_back(go);
    UIAtlas* atlas = go->AddComponent<UIAtlas>();
    auto* list = managed::New<UIAtlas::SpriteList>();
    for (int n = in.Byte() % 24; n > 0; --n) {
        auto* sd = managed::New<UISpriteData>();
        sd->name = in.Name();
        sd->SetRect(in.Size(), in.Size(), in.Size(), in.Size());
        sd->SetBorder(in.Size(), in.Size(), in.Size(), in.Size());
        sd->SetPadding(in.Size(), in.Size(), in.Size(), in.Size());
        list->Add(sd);
    }
    atlas->set_spriteList(list);
    // Legacy records are added to the list the atlas already holds, whereas the sprite list above
    // is built first and then handed over.
    auto legacy = AtlasField<managed::Ptr<managed::List<UIAtlasSprite*>>>(atlas, "sprites");
    for (int n = in.Byte() % 6; n > 0; --n) {
        auto* old = managed::New<UIAtlasSprite>();
        old->name = in.Name();
        old->outer = MorvaEngine::Rect{in.Float(), in.Float(), in.Float(), in.Float()};
        old->inner = MorvaEngine::Rect{in.Float(), in.Float(), in.Float(), in.Float()};
        old->paddingLeft = in.Float();
        old->paddingRight = in.Float();
        old->paddingTop = in.Float();
        old->paddingBottom = in.Float();
        legacy->Add(old);
    }
    AtlasField<UIAtlasCoordinates>(atlas, "mCoordinates") = UIAtlasCoordinates(in.Byte() & 1);
    atlas->set_pixelSize(in.Float());
    const uint8_t material = in.Byte();
    // Bit 0 asks for a material and bit 1 for a texture on it; bit 1 alone does nothing. Size
    // bytes are consumed only when a texture is made, and its sides are 1 to 64, never 0.
    if ((material & 1) != 0 && g_AtlasFuzzShader != nullptr) {
        auto* mat = managed::New<MorvaEngine::Material>(g_AtlasFuzzShader);
        made.push_back(mat);
        if ((material & 2) != 0) {
            auto* tex = managed::New<MorvaEngine::Texture2D>(1 + in.Byte() % 64, 1 + in.Byte() % 64);
            made.push_back(tex);
            mat->set_mainTexture(tex);
        }
        // Stored with the atlas, as a loaded one holds it.
        AtlasField<managed::Ref<MorvaEngine::Material>>(atlas, "material") = mat;
    }
    return atlas;
}

// Runs 36 fills per call: four types with 4 flips and one direction make 16, and type 3 with 4
// flips and 5 directions makes 20. Size, fill amount and part types are read once and shared by
// them all.
void FillEveryWay(AtlasBytes& in, UISprite* sprite) {
    auto* v = managed::New<BetterList<MorvaEngine::Vector3>>();
    auto* u = managed::New<BetterList<MorvaEngine::Vector2>>();
    auto* c = managed::New<BetterList<MorvaEngine::Color32>>();
    sprite->SetDimensions(in.Size(), in.Size());
    sprite->set_fillAmount(in.Float());
    sprite->set_invert((in.Byte() & 1) != 0);
    sprite->centerType = UIBasicSprite::AdvancedType(in.Byte() % 3);
    sprite->leftType = sprite->rightType = UIBasicSprite::AdvancedType(in.Byte() % 3);
    sprite->topType = sprite->bottomType = UIBasicSprite::AdvancedType(in.Byte() % 3);
    for (int type = 0; type < 5; ++type)
        for (int flip = 0; flip < 4; ++flip)
            for (int direction = 0; direction < 5; ++direction) {
                sprite->set_type(UIBasicSprite::Type(type));
                sprite->set_flip(UIBasicSprite::Flip(flip));
                sprite->set_fillDirection(UIBasicSprite::FillDirection(direction));
                // The buffers are reused, so they must be emptied for the check below to measure a
                // single fill.
                v->Clear();
                u->Clear();
                c->Clear();
                sprite->OnFill(v, u, c);
                // The three lists run in parallel, one entry per vertex, so their sizes must
                // agree.
                if (v->size > UIBasicSprite::kMaxFillVertices || v->size != u->size || v->size != c->size)
                    __builtin_trap();
                sprite->get_minWidth();
                sprite->get_minHeight();
                sprite->get_drawingDimensions();
                if (type != 3) break;  // the directions matter to the filled type alone
            }
    sprite->MakePixelPerfect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartAtlasFuzzWorld();
    // Bounds the work: each operation takes at least two bytes while input remains, so 8192 bytes
    // allow about 4096 operations.
    if (size > (1u << 13)) return 0;
    AtlasBytes in{data, size};
    // Declared outside the guarded block so that the cleanup still sees everything made when an
    // exception ends that block early.
    std::vector<MorvaEngine::Object*> made;
    managed::CatchManaged([&] {
        const uint8_t head = in.Byte();
        std::vector<UIAtlas*> atlases;
        // Gives 1 to 4 atlases, so the modulos by their count never divide by zero.
        for (int i = 0; i <= (head & 3); ++i) atlases.push_back(ReadAtlas(in, made));
        // Replacement links, stored (loops allowed) or through the setter.
        for (size_t i = 0; i < atlases.size(); ++i) {
            // Bit 7 says whether this atlas gets a link and the low bits pick the target. With two
            // atlases, 0x82 picks 2 % 2 = 0, which links atlas 0 to itself.
            const uint8_t link = in.Byte();
            if ((link & 0x80) == 0) continue;
            UIAtlas* target = atlases[(link & 0x3) % atlases.size()];
            if ((head & 0x10) != 0)
                atlases[i]->set_replacement(target);
            else
                AtlasField<managed::Ref<UIAtlas>>(atlases[i], "mReplacement") = target;
        }
        auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Sprite"));
        made.push_back(go);
        // One sprite serves the whole input, so its state carries over from one fill operation to
        // the next.
        UISprite* sprite = go->AddComponent<UISprite>();
        while (!in.Empty()) {
            UIAtlas* atlas = atlases[in.Byte() % atlases.size()];
            // Values 9, 10 and 11 all reach the default, giving the fill three of the twelve
            // choices.
            switch (in.Byte() % 12) {
                case 0:
                    atlas->GetSprite(in.Name());
                    break;
                case 1:
                    atlas->GetListOfSprites(in.Name());
                    break;
                case 2:
                    atlas->GetListOfSprites();
                    break;
                case 3:
                    atlas->GetRandomSprite(in.Name());
                    break;
                case 4:
                    atlas->SortAlphabetically();
                    break;
                case 5:
                    atlas->get_spriteList();
                    atlas->MarkSpriteListAsChanged();
                    break;
                case 6:
                    atlas->MarkAsChanged();
                    atlas->get_premultipliedAlpha();
                    atlas->get_texture();
                    break;
                case 7:
                    UIAtlas::CheckIfRelated(atlas, atlases[in.Byte() % atlases.size()]);
                    break;
                case 8:
                    atlas->set_replacement(atlases[in.Byte() % atlases.size()]);
                    break;
                case 9:
                    atlas->set_pixelSize(in.Float());
                    break;
                default:
                    sprite->set_atlas(atlas);
                    sprite->set_spriteName(in.Name());
                    FillEveryWay(in, sprite);
                    break;
            }
        }
    });
    // Newest first, so a texture goes before its material and the material before its atlas's
    // object. The lookup by ID skips whatever is already gone.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID((*it)->GetInstanceID()))
            ::DestroyObjectImmediate(object, true);
    return 0;
}
