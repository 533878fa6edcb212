#pragma once
// The stored records of a bitmap font. BMFont holds the font-wide metrics and the glyph table, with a
// lookup index by character code built on first use; BMGlyph is one character's rectangle in the font
// texture, its placement, advance, packed colour channel and kerning pairs; BMSymbol is a character
// sequence (a smiley typed in text) drawn as a sprite of the font's atlas, its sprite metrics cached by
// Validate.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/Shapes.h"

class UIAtlas;
class UISpriteData;

class BMGlyph : public System::Object {
    MORVA_CLASS("", BMGlyph, System::Object)
  public:
    // 0 without a list, for previousChar 0, or when no pair matches; a stored list of odd length has its
    // last entry read as no pair.
    int32_t GetKerning(int32_t previousChar) const;
    // Replaces the pair's amount or appends the pair (dropping the dangling entry of an odd-length list).
    void SetKerning(int32_t previousChar, int32_t amount);
    // Clips the rectangle to the pixel bounds; no size is clamped.
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t advance = 0;
    int32_t channel = 0;
    // Previous character code, amount, previous character code, amount, ...; null until the first pair.
    managed::Ptr<managed::List<int32_t>> kerning;
};

class BMFont : public System::Object {
    MORVA_CLASS("", BMFont, System::Object)
  public:
    bool get_isValid() const { return mSaved->Count() > 0; }
    int32_t get_charSize() const { return mSize; }
    void set_charSize(int32_t value) { mSize = value; }
    int32_t get_baseOffset() const { return mBase; }
    void set_baseOffset(int32_t value) { mBase = value; }
    int32_t get_texWidth() const { return mWidth; }
    void set_texWidth(int32_t value) { mWidth = value; }
    int32_t get_texHeight() const { return mHeight; }
    void set_texHeight(int32_t value) { mHeight = value; }
    int32_t get_glyphCount() const { return get_isValid() ? mSaved->Count() : 0; }
    System::String* get_spriteName() const { return mSpriteName; }
    void set_spriteName(System::String* value) { mSpriteName = value; }
    managed::List<BMGlyph*>* get_glyphs() const { return mSaved.Get(); }

    // The index is built from the glyph list while it is empty; two glyphs of one code make that an
    // ArgumentException. A missing glyph is appended when asked to be.
    BMGlyph* GetGlyph(int32_t index, bool createIfMissing);
    BMGlyph* GetGlyph(int32_t index) { return GetGlyph(index, false); }
    void Clear();
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

  private:
    int32_t mSize = 16;
    int32_t mBase = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    System::String* mSpriteName = nullptr;
    managed::Ptr<managed::List<BMGlyph*>> mSaved = managed::New<managed::List<BMGlyph*>>();
    managed::Dictionary<int32_t, BMGlyph*>* mDict = managed::New<managed::Dictionary<int32_t, BMGlyph*>>();
    // The index's entries for the first 128 codes, by code (text is mostly these; the layout asks per glyph).
    static constexpr int32_t kDirectCodes = 128;
    managed::Ptr<managed::Array<BMGlyph*>> mDirect;
    void Index(int32_t index, BMGlyph* glyph);
};

class BMSymbol : public System::Object {
    MORVA_CLASS("", BMSymbol, System::Object)
  public:
    // Computed once while it is not 0 (a sequence replaced later keeps the old length).
    int32_t get_length();
    int32_t get_offsetX() const { return mOffsetX; }
    int32_t get_offsetY() const { return mOffsetY; }
    int32_t get_width() const { return mWidth; }
    int32_t get_height() const { return mHeight; }
    int32_t get_advance() const { return mAdvance; }
    MorvaEngine::Rect get_uvRect() const { return mUV; }
    // The next Validate looks the sprite up again.
    void MarkAsChanged() { mIsValid = false; }
    // Whether the symbol can be drawn from the atlas; fills the cached metrics.
    bool Validate(UIAtlas* atlas);

    System::String* sequence = nullptr;
    System::String* spriteName = nullptr;

  private:
    managed::Ptr<UISpriteData> mSprite;
    bool mIsValid = false;
    int32_t mLength = 0;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mAdvance = 0;
    MorvaEngine::Rect mUV{0.0f, 0.0f, 0.0f, 0.0f};
};
