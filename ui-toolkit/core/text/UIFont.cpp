/*
 * Serves a UI font that either has its own data or stands in for another font through
 * mReplacement. Most properties resolve GetChainEnd first and work on the font found there, so a
 * reference font answers like its target. Glyphs come from a sprite area in an atlas, from a
 * material of the font's own or from a dynamic engine font. mSprite, mPMA and mPacked cache
 * derived answers. Many setters finish with MarkAsChanged, which clears mSprite along the chain
 * and makes labels with a related font rebuild.
 */
#include "ui-toolkit/core/text/UIFont.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
using FontString = System::String;

// Matches a part of the shader's name, case and all left to IndexOf; a missing material or shader
// counts as no match.
bool FontShaderNamed(MorvaEngine::Material* mat, FontString* word) {
    if (!managed::IsAlive(mat)) return false;
    MorvaEngine::Shader* shader = mat->get_shader();
    if (!managed::IsAlive(shader)) return false;
    FontString* name = shader->get_name();
    return name != nullptr && managed::StringOps::IndexOf(name, word) != -1;
}
}  // namespace

// --- The replacement chain ---

UIFont* UIFont::GetChainEnd() {
    // Each step compares the next font with the ones walked so far, from this font on. For A to B
    // to C to B, the walk reaches C, sees B again and returns B. A font returned this way lies on
    // the loop and is its own chain end, so setters that forward to the end do so once and can't
    // recurse forever. A destroyed replacement counts as none.
    UIFont* current = this;
    for (int32_t walked = 0;; ++walked) {
        UIFont* next = current->mReplacement.Get();
        if (next == nullptr || !managed::IsAlive(next)) return current;
        // A font met before ends the walk (stored chains may loop).
        UIFont* seen = this;
        for (int32_t i = 0; i <= walked; ++i, seen = seen->mReplacement.Get())
            if (seen == next) return next;
        current = next;
    }
}

// A font references itself by this rule. The walk stops at a font it has met before, so a stored
// loop that doesn't hold the wanted font gives false.
bool UIFont::References(UIFont* font) {
    if (font == nullptr) return false;
    if (font == this) return true;
    UIFont* current = this;
    for (int32_t walked = 0;; ++walked) {
        UIFont* next = current->mReplacement.Get();
        if (next == nullptr || !managed::IsAlive(next)) return false;
        if (next == font) return true;
        UIFont* seen = this;
        for (int32_t i = 0; i <= walked; ++i, seen = seen->mReplacement.Get())
            if (seen == next) return false;
        current = next;
    }
}

bool UIFont::CheckIfRelated(UIFont* a, UIFont* b) {
    if (!managed::IsAlive(a) || !managed::IsAlive(b)) return false;
    // Dynamic fonts count as related when their first family names agree, even if neither refers
    // to the other. get_isDynamic and get_dynamicFont resolve the same chain end, so the font
    // isn't null here.
    if (a->get_isDynamic() && b->get_isDynamic()) {
        managed::Array<FontString*>* an = a->get_dynamicFont()->get_fontNames();
        managed::Array<FontString*>* bn = b->get_dynamicFont()->get_fontNames();
        // A font without a family name shares none.
        if (an != nullptr && bn != nullptr && an->Length() > 0 && bn->Length() > 0 &&
            managed::StringOps::Equals((*an)[0], (*bn)[0]))
            return true;
    }
    return a == b || a->References(b) || b->References(a);
}

void UIFont::set_replacement(UIFont* value) {
    UIFont* rep = value == this ? nullptr : value;
    if (mReplacement == rep) return;
    // If the new target points back at this font, its link is cut first, or the two would form a
    // loop. Longer loops aren't looked for here; the chain walks cope with them.
    if (managed::IsAlive(rep) && rep->get_replacement() == this) rep->set_replacement(nullptr);
    // Labels related through the old target are found by following the link, so they must be
    // refreshed before it changes. The call at the end serves the new chain.
    if (mReplacement) MarkAsChanged();
    mReplacement = rep;
    if (managed::IsAlive(rep)) {
        // A reference font gives up its own material, glyph data and dynamic font. Setting the
        // replacement back to null later doesn't restore them.
        mPMA = -1;
        mMat = nullptr;
        mFont = nullptr;
        mDynamicFont = nullptr;
    }
    MarkAsChanged();
}

// --- Forwarded properties ---

BMFont* UIFont::get_bmFont() { return GetChainEnd()->mFont.Get(); }
void UIFont::set_bmFont(BMFont* value) { GetChainEnd()->mFont = value; }

int32_t UIFont::get_texWidth() {
    BMFont* font = get_bmFont();
    // Without glyph data the texture size reads as 1 rather than 0, so dividing by it stays
    // defined.
    return font != nullptr ? font->get_texWidth() : 1;
}
void UIFont::set_texWidth(int32_t value) {
    if (BMFont* font = get_bmFont()) font->set_texWidth(value);
}
int32_t UIFont::get_texHeight() {
    BMFont* font = get_bmFont();
    return font != nullptr ? font->get_texHeight() : 1;
}
void UIFont::set_texHeight(int32_t value) {
    if (BMFont* font = get_bmFont()) font->set_texHeight(value);
}

bool UIFont::get_hasSymbols() {
    SymbolList* list = GetChainEnd()->mSymbols.Get();
    return list != nullptr && list->Count() != 0;
}

UIFont::SymbolList* UIFont::get_symbols() { return GetChainEnd()->mSymbols.Get(); }

UIAtlas* UIFont::get_atlas() { return GetChainEnd()->mAtlas.Get(); }

void UIFont::set_atlas(UIAtlas* value) {
    UIFont* end = GetChainEnd();
    if (end != this) {
        end->set_atlas(value);
        return;
    }
    if (mAtlas == value) return;
    if (value == nullptr) {
        // Leaving the atlas, the font keeps its material and sprite area as its own.
        if (mAtlas) mMat = mAtlas->get_spriteMaterial();
        // Must run while mAtlas is still set: get_sprite may look the sprite up for the first time
        // and fill mUVRect through UpdateUVRect, which needs the atlas.
        if (get_sprite() != nullptr) mUVRect = get_uvRect();
    }
    mPMA = -1;
    mAtlas = value;
    MarkAsChanged();
}

MorvaEngine::Material* UIFont::get_material() {
    UIFont* end = GetChainEnd();
    // The atlas material comes first, then the font's own, then the dynamic font's. As long as an
    // atlas is set, mMat has no effect on drawing.
    if (end->mAtlas) return end->mAtlas->get_spriteMaterial();
    if (end->mMat) {
        // A custom material draws the engine's glyph texture.
        if (end->mDynamicFont) {
            Material* fontMaterial = end->mDynamicFont->get_material();
            // This getter writes to the custom material, so its texture follows the dynamic font's
            // current one at each call. If mMat is the engine font's own material there is nothing
            // to copy.
            if (!(end->mMat == fontMaterial))
                end->mMat->set_mainTexture(managed::IsAlive(fontMaterial) ? fontMaterial->get_mainTexture() : nullptr);
        }
        return end->mMat.Get();
    }
    if (end->mDynamicFont) return end->mDynamicFont->get_material();
    return nullptr;
}

void UIFont::set_material(Material* value) {
    UIFont* end = GetChainEnd();
    if (end != this) {
        end->set_material(value);
        return;
    }
    if (mMat == value) return;
    // Both shader-name caches follow the material (a stale packed answer would strip every effect).
    mPMA = -1;
    mPacked = -1;
    mMat = value;
    MarkAsChanged();
}

bool UIFont::get_premultipliedAlphaShader() {
    UIFont* end = GetChainEnd();
    if (end->mAtlas) return end->mAtlas->get_premultipliedAlpha();
    // The cache has three states: -1 not yet known, 0 no, 1 yes. The shader name is read at -1
    // only, so a change of material has to put -1 back. With an atlas the answer comes from the
    // atlas and the cache isn't used.
    if (end->mPMA == -1) end->mPMA = FontShaderNamed(end->get_material(), MORVA_LITERAL("Premultiplied")) ? 1 : 0;
    return end->mPMA == 1;
}

bool UIFont::get_packedFontShader() {
    UIFont* end = GetChainEnd();
    if (end->mAtlas) return false;
    if (end->mPacked == -1) end->mPacked = FontShaderNamed(end->get_material(), MORVA_LITERAL("Packed")) ? 1 : 0;
    return end->mPacked == 1;
}

MorvaEngine::Texture2D* UIFont::get_texture() {
    Material* mat = get_material();
    if (!managed::IsAlive(mat)) return nullptr;
    return managed::As<MorvaEngine::Texture2D*>(mat->get_mainTexture());
}

MorvaEngine::Rect UIFont::get_uvRect() {
    UIFont* end = GetChainEnd();
    // The get_sprite call comes before mUVRect is read because it may compute it. Without an atlas
    // sprite the area is the whole texture.
    return end->mAtlas && end->get_sprite() != nullptr ? end->mUVRect : Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

void UIFont::set_uvRect(Rect value) {
    UIFont* end = GetChainEnd();
    if (end != this) {
        end->set_uvRect(value);
        return;
    }
    // With a sprite the area is derived from it by UpdateUVRect, so a value from outside is
    // ignored.
    if (get_sprite() != nullptr || mUVRect == value) return;
    mUVRect = value;
    MarkAsChanged();
}

System::String* UIFont::get_spriteName() {
    // A font left without data (a reference font inside a stored loop) names no sprite.
    BMFont* font = GetChainEnd()->mFont.Get();
    return font != nullptr ? font->get_spriteName() : nullptr;
}

void UIFont::set_spriteName(System::String* value) {
    BMFont* font = GetChainEnd()->mFont.Get();
    if (font == nullptr) managed::ThrowNullReference();
    if (managed::StringOps::Equals(font->get_spriteName(), value)) return;
    font->set_spriteName(value);
    // The walk starts at this font but reaches the chain end too, where mSprite still holds the
    // sprite of the old name.
    MarkAsChanged();
}

// Asks this font's own data, not the chain end's: a font that set_replacement turned into a
// reference has neither and answers false.
bool UIFont::get_isValid() { return mDynamicFont || (mFont != nullptr && mFont->get_isValid()); }

int32_t UIFont::get_size() {
    UIFont* end = GetChainEnd();
    // The stored size counts for dynamic fonts and for fonts without glyph data. A bitmap font
    // reports the size in its glyph data, so set_size doesn't change what it returns.
    if (end->mFont == nullptr || end->get_isDynamic()) return end->mDynamicFontSize;
    return end->mFont->get_charSize();
}

void UIFont::set_size(int32_t value) { GetChainEnd()->mDynamicFontSize = value; }

UISpriteData* UIFont::get_sprite() {
    UIFont* end = GetChainEnd();
    if (end != this) return end->get_sprite();
    // The cached sprite is kept until MarkAsChanged clears it, so the lookup and the steps after
    // it run once per change.
    if (mSprite != nullptr) return mSprite.Get();
    if (!mAtlas || mFont == nullptr || FontString::IsNullOrEmpty(mFont->get_spriteName())) return mSprite.Get();
    mSprite = mAtlas->GetSprite(mFont->get_spriteName());
    // The font's own name is the second try. If that fails too, the sprite name is cleared, and
    // later calls stop at the empty-name test above instead of searching the atlas again.
    if (mSprite == nullptr) mSprite = mAtlas->GetSprite(get_name());
    if (mSprite == nullptr)
        mFont->set_spriteName(nullptr);
    else
        UpdateUVRect();
    if (SymbolList* list = mSymbols.Get()) {
        for (int32_t i = 0, n = list->Count(); i < n; ++i)
            if (BMSymbol* sym = (*list)[i]) sym->MarkAsChanged();
    }
    return mSprite.Get();
}

void UIFont::UpdateUVRect() {
    if (!mAtlas) return;
    MorvaEngine::Texture* tex = mAtlas->get_texture();
    if (!managed::IsAlive(tex) || mSprite == nullptr) return;
    UISpriteData* sp = mSprite.Get();
    // The padding is added back to get the area before trimming. A sprite at 100, 50 sized 60 by
    // 40 with padding left 2, top 3, right 4, bottom 5 gives x 98, y 47, width 66, height 48.
    const float x = static_cast<float>(sp->x) - static_cast<float>(sp->paddingLeft);
    const float y = static_cast<float>(sp->y) - static_cast<float>(sp->paddingTop);
    const float w =
        static_cast<float>(sp->width) + static_cast<float>(sp->paddingLeft) + static_cast<float>(sp->paddingRight);
    const float h =
        static_cast<float>(sp->height) + static_cast<float>(sp->paddingTop) + static_cast<float>(sp->paddingBottom);
    mUVRect = LiroMath::ConvertToTexCoords(Rect{x, y, w, h}, tex->get_width(), tex->get_height());
    // Trim reads mUVRect, so it has to follow the assignment.
    if (sp->get_hasPadding()) Trim();
}

void UIFont::Trim() {
    if (!mAtlas) return;
    MorvaEngine::Texture* atlasTex = mAtlas->get_texture();
    if (!managed::IsAlive(atlasTex) || mSprite == nullptr) return;
    MorvaEngine::Texture2D* tex = get_texture();
    if (!managed::IsAlive(tex) || mFont == nullptr) return;
    UISpriteData* sp = mSprite.Get();
    Rect full = LiroMath::ConvertToPixels(mUVRect, tex->get_width(), tex->get_height(), true);
    Rect trimmed{static_cast<float>(sp->x), static_cast<float>(sp->y), static_cast<float>(sp->width),
                 static_cast<float>(sp->height)};
    using MorvaEngine::Mathf;
    // All four edges are measured from the left and top of the untrimmed area, so the last two are
    // edges, not margins. For a sprite at 100, 50 sized 60 by 40 in an area starting at 98, 47
    // they are 2, 3, 62 and 43.
    mFont->Trim(Mathf::RoundToInt(trimmed.get_xMin() - full.get_xMin()),
                Mathf::RoundToInt(trimmed.get_yMin() - full.get_yMin()),
                Mathf::RoundToInt(trimmed.get_xMax() - full.get_xMin()),
                Mathf::RoundToInt(trimmed.get_yMax() - full.get_yMin()));
}

bool UIFont::get_isDynamic() { return static_cast<bool>(GetChainEnd()->mDynamicFont); }

MorvaEngine::Font* UIFont::get_dynamicFont() { return GetChainEnd()->mDynamicFont.Get(); }

void UIFont::set_dynamicFont(MorvaEngine::Font* value) {
    UIFont* end = GetChainEnd();
    if (end != this) {
        end->set_dynamicFont(value);
        return;
    }
    if (mDynamicFont == value) return;
    // Replacing a dynamic font drops the custom material that was used with it; the first dynamic
    // font a font gets leaves mMat alone.
    if (mDynamicFont) set_material(nullptr);
    mDynamicFont = value;
    MarkAsChanged();
}

MorvaEngine::FontStyle UIFont::get_dynamicFontStyle() { return GetChainEnd()->mDynamicFontStyle; }

void UIFont::set_dynamicFontStyle(MorvaEngine::FontStyle value) {
    UIFont* end = GetChainEnd();
    if (end->mDynamicFontStyle == value) return;
    end->mDynamicFontStyle = value;
    // Started at the end, this still reaches labels that use a font pointing there, as
    // CheckIfRelated follows their chains.
    end->MarkAsChanged();
}

MorvaEngine::Texture* UIFont::get_dynamicTexture() {
    UIFont* end = GetChainEnd();
    if (!end->mDynamicFont) return nullptr;
    Material* mat = end->mDynamicFont->get_material();
    return managed::IsAlive(mat) ? mat->get_mainTexture() : nullptr;
}

// --- Refreshing ---

void UIFont::MarkAsChanged() {
    // The chain's fonts once each, the end first.
    auto* chain = managed::New<managed::List<UIFont*>>();
    chain->Add(this);
    for (UIFont* next = mReplacement.Get(); next != nullptr && managed::IsAlive(next);
         next = next->mReplacement.Get()) {
        // A stored loop would otherwise keep adding fonts without end.
        if (chain->IndexOf(next) != -1) break;
        chain->Add(next);
    }
    // Reference fonts read their sprite from the chain end, so its mSprite must be cleared before
    // labels of the other fonts are refreshed.
    for (int32_t i = chain->Count() - 1; i >= 0; --i) {
        UIFont* font = (*chain)[i];
        font->mSprite = nullptr;
        // Every enabled label drawn with a related font drops it and takes it again, so it rebuilds.
        if (managed::Array<UILabel*>* labels = LiroTools::FindActive<UILabel>()) {
            for (UILabel* lbl : *labels) {
                if (!managed::IsAlive(lbl) || !lbl->get_enabled() || !LiroTools::GetActive(lbl->get_gameObject()))
                    continue;
                UIFont* fnt = lbl->get_bitmapFont();
                if (!CheckIfRelated(font, fnt)) continue;
                lbl->set_bitmapFont(nullptr);
                lbl->set_bitmapFont(fnt);
            }
        }
        if (SymbolList* list = font->get_symbols()) {
            for (int32_t k = 0, n = list->Count(); k < n; ++k)
                if (BMSymbol* sym = (*list)[k]) sym->MarkAsChanged();
        }
    }
}

// --- Symbols ---

BMSymbol* UIFont::GetSymbol(System::String* sequence, bool createIfMissing) {
    // Works on this font's own list, not the chain end's, and a missing list is an error even when
    // nothing is to be created. The first entry with the sequence wins.
    SymbolList* list = mSymbols.Get();
    if (list == nullptr) managed::ThrowNullReference();
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        BMSymbol* sym = (*list)[i];
        if (sym != nullptr && managed::StringOps::Equals(sym->sequence, sequence)) return sym;
    }
    if (!createIfMissing) return nullptr;
    auto* sym = managed::New<BMSymbol>();
    sym->sequence = sequence;
    list->Add(sym);
    return sym;
}

BMSymbol* UIFont::MatchSymbol(System::String* text, int32_t offset, int32_t textLength) {
    SymbolList* list = mSymbols.Get();
    const int32_t count = list != nullptr ? list->Count() : 0;
    if (count == 0 || text == nullptr) return nullptr;
    // Never past the text, whatever length and offset a caller passes.
    if (textLength > text->Length()) textLength = text->Length();
    if (offset < 0 || offset >= textLength) return nullptr;
    const int32_t remaining = textLength - offset;
    const char16_t* chars = text->Chars();
    UIAtlas* atlas = get_atlas();
    // List order decides, not length: with ":)" listed before ":))", the shorter one matches both.
    // A symbol that fits the text but doesn't validate against the atlas is passed over and the
    // search goes on.
    for (int32_t i = 0; i < count; ++i) {
        BMSymbol* sym = (*list)[i];
        if (sym == nullptr) continue;
        const int32_t length = sym->get_length();
        // A symbol has to fit into what is left: at offset 2 of a text of 4 characters, one of 3
        // is skipped. This keeps the comparison below inside the text.
        if (length == 0 || length > remaining || sym->sequence == nullptr) continue;
        // The cached length may outlive a renamed sequence: compare no further than either.
        const int32_t compare = length < sym->sequence->Length() ? length : sym->sequence->Length();
        // A cached length of 3 with a sequence of 2 characters gives compare 2, and the symbol is
        // skipped rather than read past its end.
        if (compare < length) continue;
        const char16_t* seq = sym->sequence->Chars();
        bool match = true;
        for (int32_t c = 0; c < length && match; ++c) match = chars[offset + c] == seq[c];
        if (match && sym->Validate(atlas)) return sym;
    }
    return nullptr;
}

void UIFont::AddSymbol(System::String* sequence, System::String* spriteName) {
    // An existing sequence is reused, so adding it again changes its sprite instead of making a
    // second entry.
    BMSymbol* sym = GetSymbol(sequence, true);
    sym->spriteName = spriteName;
    MarkAsChanged();
}

void UIFont::RemoveSymbol(System::String* sequence) {
    BMSymbol* sym = GetSymbol(sequence, false);
    if (sym != nullptr) {
        if (SymbolList* list = get_symbols()) list->Remove(sym);
    }
    MarkAsChanged();
}

void UIFont::RenameSymbol(System::String* before, System::String* after) {
    BMSymbol* sym = GetSymbol(before, false);
    if (sym != nullptr) sym->sequence = after;
    MarkAsChanged();
}

bool UIFont::UsesSprite(System::String* s) {
    // An empty name is turned away first, or it would match a symbol whose sprite name is empty as
    // well.
    if (FontString::IsNullOrEmpty(s)) return false;
    if (managed::StringOps::Equals(s, get_spriteName())) return true;
    if (SymbolList* list = get_symbols()) {
        for (int32_t i = 0, n = list->Count(); i < n; ++i) {
            BMSymbol* sym = (*list)[i];
            if (sym != nullptr && managed::StringOps::Equals(s, sym->spriteName)) return true;
        }
    }
    return false;
}

MORVA_BIND(UIFont) {
    using namespace managed;
    constexpr uint32_t kStored = FieldAttr::Private;
    // These fields are derived from the stored ones and are worked out again when needed, so they
    // stay out of the saved data.
    constexpr uint32_t kCache = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_FIELD(mMat, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mUVRect, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFont, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mAtlas, kStored).Attribute<MorvaEngine::SerializeField>();
    // The link is saved as it stands and doesn't pass through set_replacement on loading, so the
    // chain walks can't rely on its loop check.
    MORVA_FIELD(mReplacement, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSymbols, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDynamicFont, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDynamicFontSize, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDynamicFontStyle, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSprite, kCache);
    MORVA_FIELD(mPMA, kCache);
    MORVA_FIELD(mPacked, kCache);
    MORVA_PROPERTY(bmFont);
    MORVA_PROPERTY(texWidth);
    MORVA_PROPERTY(texHeight);
    MORVA_GETTER(hasSymbols);
    MORVA_GETTER(symbols);
    MORVA_PROPERTY(atlas);
    MORVA_PROPERTY(material);
    MORVA_GETTER(premultipliedAlpha);
    MORVA_GETTER(premultipliedAlphaShader);
    MORVA_GETTER(packedFontShader);
    MORVA_GETTER(texture);
    MORVA_PROPERTY(uvRect);
    MORVA_PROPERTY(spriteName);
    MORVA_GETTER(isValid);
    MORVA_PROPERTY(size);
    MORVA_PROPERTY(defaultSize);
    MORVA_GETTER(sprite);
    MORVA_PROPERTY(replacement);
    MORVA_GETTER(isDynamic);
    MORVA_PROPERTY(dynamicFont);
    MORVA_PROPERTY(dynamicFontStyle);
    MORVA_METHOD(MarkAsChanged);
    MORVA_METHOD(CheckIfRelated).Params("a, b");
    MORVA_METHOD(MatchSymbol).Params("text, offset, textLength");
    MORVA_METHOD(AddSymbol).Params("sequence, spriteName");
    MORVA_METHOD(RemoveSymbol).Params("sequence");
    MORVA_METHOD(RenameSymbol).Params("before, after");
    MORVA_METHOD(UsesSprite).Params("s");
    MORVA_METHOD(UpdateUVRect);
}
