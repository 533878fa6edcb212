/*
 * Finds glyphs by character code, keeps kerning pairs, clips glyph rectangles and resolves symbols
 * to atlas sprites. The stored glyph list is the source of truth; the dictionary and the direct
 * table are derived from it, are written only through BMFont::Index and are rebuilt by GetGlyph
 * whenever the dictionary is empty. Symbols work likewise: Validate fills a cache that holds until
 * MarkAsChanged. The bindings at the end keep these derived fields out of serialization, so loaded
 * objects build them again on use.
 */
#include "ui-toolkit/core/text/BMFont.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"

namespace {
// Stored values may be anything: edges and sizes are worked out wide and brought back into range.
int32_t GlyphSaturate(int64_t v) {
    // The range is tested before the cast, so INT32_MAX + 10 ends at INT32_MAX instead of wrapping
    // to a negative value.
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}
}  // namespace

// --- BMGlyph ---

int32_t BMGlyph::GetKerning(int32_t previousChar) const {
    managed::List<int32_t>* list = kerning.Get();
    if (list == nullptr || previousChar == 0) return 0;
    const int32_t n = list->Count();
    // Also guards the address of element 0 taken below, which an empty list does not have.
    if (n < 2) return 0;
    // Whole pairs only: the last entry of an odd-length list has no amount after it.
    const int32_t* pairs = &(*list)[0];
    // Steps over codes only, so an amount is never mistaken for a code. In {65, -2, 86, 1} a call
    // with 86 checks entries 0 and 2 and returns 1. The first match wins.
    for (int32_t i = 0; i + 1 < n; i += 2)
        if (pairs[i] == previousChar) return pairs[i + 1];
    return 0;
}

void BMGlyph::SetKerning(int32_t previousChar, int32_t amount) {
    if (kerning == nullptr) kerning = managed::New<managed::List<int32_t>>();
    managed::List<int32_t>* list = kerning.Get();
    // For {65, -2, 86} and the pair 86, 1, the loop checks only 65, because the last 86 has no
    // amount. That entry is then dropped and the pair appended: {65, -2, 86, 1}.
    for (int32_t i = 0, n = list->Count(); i + 1 < n; i += 2) {
        if ((*list)[i] == previousChar) {
            list->set_Item(i + 1, amount);
            return;
        }
    }
    // A dangling last entry of a stored odd-length list would pair with the new code.
    if ((list->Count() & 1) != 0) list->RemoveAt(list->Count() - 1);
    list->Add(previousChar);
    list->Add(amount);
}

void BMGlyph::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
    // The far edges are taken before the near sides move. With x 10, width 20 and bounds 15 to 25,
    // right is 30; the left cut gives x 15 and width 15, and the right cut takes 5 more, leaving
    // width 10.
    const int64_t right = int64_t(x) + width;
    const int64_t bottom = int64_t(y) + height;
    if (x < xMin) {
        const int64_t offset = int64_t(xMin) - x;
        x = GlyphSaturate(int64_t(x) + offset);
        width = GlyphSaturate(int64_t(width) - offset);
        // The drawing offset moves by the same amount as the cut, so the remaining pixels keep
        // their place in the text. The advance is left alone.
        offsetX = GlyphSaturate(int64_t(offsetX) + offset);
    }
    if (y < yMin) {
        const int64_t offset = int64_t(yMin) - y;
        y = GlyphSaturate(int64_t(y) + offset);
        height = GlyphSaturate(int64_t(height) - offset);
        offsetY = GlyphSaturate(int64_t(offsetY) + offset);
    }
    // A rectangle wholly outside the bounds ends with a negative size: x 0, width 10 and xMin 20
    // give width -10.
    if (right > xMax) width = GlyphSaturate(int64_t(width) - (right - xMax));
    if (bottom > yMax) height = GlyphSaturate(int64_t(height) - (bottom - yMax));
}

// --- BMFont ---

void BMFont::Index(int32_t index, BMGlyph* glyph) {
    // Comes before the direct table is written, so a duplicate code throws without replacing the
    // first glyph's direct entry.
    mDict->Add(index, glyph);  // a second glyph of one code: ArgumentException
    if (index >= 0 && index < kDirectCodes) {
        // Allocated for the first code from 0 to 127; a font with none of these goes without the
        // table.
        if (mDirect == nullptr) mDirect = managed::Array<BMGlyph*>::New(kDirectCodes);
        mDirect->Get()[index] = glyph;
    }
}

BMGlyph* BMFont::GetGlyph(int32_t index, bool createIfMissing) {
    managed::List<BMGlyph*>* saved = mSaved.Get();
    // An empty dictionary is the only trigger for a build. Once it holds entries, a glyph enters
    // the index only through the create path below.
    if (mDict->Count() == 0) {
        // The direct table is read ahead of the dictionary, so entries from an earlier index must
        // not outlive it.
        if (mDirect != nullptr) mDirect = nullptr;
        if (saved == nullptr) managed::ThrowNullReference();
        for (int32_t i = 0, n = saved->Count(); i < n; ++i) {
            BMGlyph* g = (*saved)[i];
            if (g == nullptr) managed::ThrowNullReference();
            Index(g->index, g);
        }
    }
    BMGlyph* glyph = nullptr;
    // The direct entries mirror the index's, so a miss there is a miss of the index too.
    if (index >= 0 && index < kDirectCodes) {
        glyph = mDirect != nullptr ? mDirect->Get()[index] : nullptr;
        if (glyph != nullptr) return glyph;
    } else if (mDict->TryGetValue(index, &glyph)) {
        return glyph;
    }
    if (!createIfMissing) return nullptr;
    glyph = managed::New<BMGlyph>();
    glyph->index = index;
    if (saved == nullptr) managed::ThrowNullReference();
    // The list and the index grow together, so the next lookup finds the glyph without a rebuild
    // and the glyph is stored with the font.
    saved->Add(glyph);
    Index(index, glyph);
    return glyph;
}

// Empties the list along with both lookups; a list left filled would bring the glyphs back at the
// next GetGlyph.
void BMFont::Clear() {
    mDict->Clear();
    mDirect = nullptr;
    mSaved->Clear();
}

void BMFont::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
    if (!get_isValid()) return;
    // Glyphs are changed in place and keep their codes, so the index stays valid. Null entries are
    // skipped here, whereas building the index throws on them.
    for (int32_t i = 0, n = mSaved->Count(); i < n; ++i) {
        BMGlyph* g = (*mSaved.Get())[i];
        if (g != nullptr) g->Trim(xMin, yMin, xMax, yMax);
    }
}

// --- BMSymbol ---

int32_t BMSymbol::get_length() {
    // Zero doubles as "not yet computed", so a missing or empty sequence is looked at again on
    // each call.
    if (mLength == 0) mLength = sequence != nullptr ? sequence->Length() : 0;
    return mLength;
}

bool BMSymbol::Validate(UIAtlas* atlas) {
    if (!managed::IsAlive(atlas)) return false;
    // A successful result is reused whichever live atlas is passed; after a change of atlas or
    // sprite, MarkAsChanged must come first. The failures below leave mIsValid false, so the next
    // call tries again.
    if (mIsValid) return mSprite != nullptr;
    if (System::String::IsNullOrEmpty(spriteName)) return false;
    mSprite = atlas->GetSprite(spriteName);
    if (mSprite == nullptr) return false;
    MorvaEngine::Texture* tex = atlas->get_texture();
    if (!managed::IsAlive(tex)) {
        mSprite = nullptr;
        return false;
    }
    UISpriteData* sp = mSprite.Get();
    // Texture coordinates depend on the texture's size, which is why a live texture is required
    // before this point.
    mUV = LiroMath::ConvertToTexCoords(MorvaEngine::Rect{static_cast<float>(sp->x), static_cast<float>(sp->y),
                                                         static_cast<float>(sp->width), static_cast<float>(sp->height)},
                                       tex->get_width(), tex->get_height());
    mOffsetX = sp->paddingLeft;
    mOffsetY = sp->paddingTop;
    mWidth = sp->width;
    mHeight = sp->height;
    // The full step includes both side paddings: 2 + 16 + 1 gives 19 for a sprite 16 wide.
    mAdvance = GlyphSaturate(int64_t(sp->paddingLeft) + sp->width + sp->paddingRight);
    // Set last, once every cached metric belongs to the sprite just found.
    mIsValid = true;
    return true;
}

MORVA_BIND(BMGlyph) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(index);
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    MORVA_FIELD(width);
    MORVA_FIELD(height);
    MORVA_FIELD(offsetX);
    MORVA_FIELD(offsetY);
    MORVA_FIELD(advance);
    MORVA_FIELD(channel);
    MORVA_FIELD(kerning);
    MORVA_METHOD(GetKerning).Params("previousChar");
    MORVA_METHOD(SetKerning).Params("previousChar, amount");
    MORVA_METHOD(Trim).Params("xMin, yMin, xMax, yMax");
}

// The metrics and the glyph list are private yet stored through SerializeField. The dictionary and
// direct table are not stored, so a loaded font starts with an empty index and GetGlyph fills it
// from mSaved.
MORVA_BIND(BMFont) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    constexpr uint32_t kStored = FieldAttr::Private;
    MORVA_FIELD(mSize, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mBase, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mWidth, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mHeight, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSpriteName, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSaved, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDict, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mDirect, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_GETTER(isValid);
    MORVA_PROPERTY(charSize);
    MORVA_PROPERTY(baseOffset);
    MORVA_PROPERTY(texWidth);
    MORVA_PROPERTY(texHeight);
    MORVA_GETTER(glyphCount);
    MORVA_PROPERTY(spriteName);
    MORVA_GETTER(glyphs);
    MORVA_OVERLOAD(GetGlyph, (BMGlyph * (int32_t, bool))).Params("index, createIfMissing");
    MORVA_OVERLOAD(GetGlyph, (BMGlyph * (int32_t))).Params("index");
    MORVA_METHOD(Clear);
    MORVA_METHOD(Trim).Params("xMin, yMin, xMax, yMax");
}

MORVA_BIND(BMSymbol) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    // Only the sequence and the sprite name are stored. A loaded symbol has mIsValid false, so its
    // metrics are unset until Validate succeeds.
    constexpr uint32_t kCache = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_FIELD(sequence);
    MORVA_FIELD(spriteName);
    MORVA_FIELD(mSprite, kCache);
    MORVA_FIELD(mIsValid, kCache);
    MORVA_FIELD(mLength, kCache);
    MORVA_FIELD(mOffsetX, kCache);
    MORVA_FIELD(mOffsetY, kCache);
    MORVA_FIELD(mWidth, kCache);
    MORVA_FIELD(mHeight, kCache);
    MORVA_FIELD(mAdvance, kCache);
    MORVA_FIELD(mUV, kCache);
    MORVA_GETTER(length);
    MORVA_GETTER(offsetX);
    MORVA_GETTER(offsetY);
    MORVA_GETTER(width);
    MORVA_GETTER(height);
    MORVA_GETTER(advance);
    MORVA_GETTER(uvRect);
    MORVA_METHOD(MarkAsChanged);
    MORVA_METHOD(Validate).Params("atlas");
}
