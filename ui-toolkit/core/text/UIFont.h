#pragma once
// UIFont: the font labels draw with. One of three kinds: a bitmap font in a texture of its own drawn with
// its own material, a bitmap font whose glyph sheet is a sprite of an atlas (drawn with the atlas
// material), or a wrapper of an engine dynamic font. A reference font forwards nearly everything to its
// replacement, so every label of the reference switches font at once. The font also keeps the symbols
// (sequences drawn as atlas sprites) and refreshes whatever draws with it when anything changes.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/math/Shapes.h"
#include "ui-toolkit/core/text/BMFont.h"

class UIAtlas;
class UISpriteData;
namespace MorvaEngine {
class Font;
class Material;
class Texture;
class Texture2D;
}  // namespace MorvaEngine

class UIFont : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIFont, MorvaEngine::MonoBehaviour)
  public:
    using Material = MorvaEngine::Material;
    using Rect = MorvaEngine::Rect;
    using SymbolList = managed::List<BMSymbol*>;

    // Forwarded to the end of the replacement chain unless said otherwise.
    BMFont* get_bmFont();
    void set_bmFont(BMFont* value);
    int32_t get_texWidth();
    void set_texWidth(int32_t value);
    int32_t get_texHeight();
    void set_texHeight(int32_t value);
    bool get_hasSymbols();
    SymbolList* get_symbols();
    UIAtlas* get_atlas();
    void set_atlas(UIAtlas* value);
    // The atlas material, else the own material (given the dynamic glyph texture), else the dynamic font's.
    Material* get_material();
    void set_material(Material* value);
    bool get_premultipliedAlpha() { return get_premultipliedAlphaShader(); }
    bool get_premultipliedAlphaShader();
    bool get_packedFontShader();
    MorvaEngine::Texture2D* get_texture();
    Rect get_uvRect();
    void set_uvRect(Rect value);
    System::String* get_spriteName();
    void set_spriteName(System::String* value);
    // This font's own data, not forwarded: false for a reference font.
    bool get_isValid();
    int32_t get_size();
    void set_size(int32_t value);
    int32_t get_defaultSize() { return get_size(); }
    void set_defaultSize(int32_t value) { set_size(value); }
    UISpriteData* get_sprite();
    // Not forwarded.
    UIFont* get_replacement() const { return mReplacement.Get(); }
    void set_replacement(UIFont* value);
    bool get_isDynamic();
    MorvaEngine::Font* get_dynamicFont();
    void set_dynamicFont(MorvaEngine::Font* value);
    MorvaEngine::FontStyle get_dynamicFontStyle();
    void set_dynamicFontStyle(MorvaEngine::FontStyle value);

    // Refreshes the caches and everything drawn with a font of this chain.
    void MarkAsChanged();
    // Whether what draws with b must rebuild when a changes (equal dynamic family names count).
    static bool CheckIfRelated(UIFont* a, UIFont* b);
    // The first symbol of this font's own list whose sequence starts at offset and that validates
    // against the atlas; null without an atlas.
    BMSymbol* MatchSymbol(System::String* text, int32_t offset, int32_t textLength);
    void AddSymbol(System::String* sequence, System::String* spriteName);
    void RemoveSymbol(System::String* sequence);
    void RenameSymbol(System::String* before, System::String* after);
    bool UsesSprite(System::String* s);
    // Fits the UV rectangle (and, for a padded sheet, the glyph table) to the atlas sprite.
    void UpdateUVRect();

    // The end of the replacement chain. Stored chains may loop: the walk stops at the first font met a
    // second time, which counts as the end.
    UIFont* GetChainEnd();

  private:
    bool References(UIFont* font);
    BMSymbol* GetSymbol(System::String* sequence, bool createIfMissing);
    void Trim();
    MorvaEngine::Texture* get_dynamicTexture();

    managed::Ref<Material> mMat;
    Rect mUVRect{0.0f, 0.0f, 1.0f, 1.0f};
    managed::Ptr<BMFont> mFont = managed::New<BMFont>();
    managed::Ref<UIAtlas> mAtlas;
    managed::Ref<UIFont> mReplacement;
    managed::Ptr<SymbolList> mSymbols = managed::New<SymbolList>();
    managed::Ref<MorvaEngine::Font> mDynamicFont;
    int32_t mDynamicFontSize = 16;
    MorvaEngine::FontStyle mDynamicFontStyle = MorvaEngine::FontStyle::Normal;
    managed::Ptr<UISpriteData> mSprite;
    int32_t mPMA = -1;
    int32_t mPacked = -1;
};
