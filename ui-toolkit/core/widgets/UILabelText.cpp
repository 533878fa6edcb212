// UILabel's drive of the text layout: processing with the shrink loop, the settings pushed into
// LiroText, filling with effects, the caret overlay and the character, word and link lookups. Every
// operation fills the layout's class-wide settings, runs, and drops the layout's font references.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
using MorvaEngine::Mathf;
using LabelTextString = System::String;

// Unbounded width or height for the layout.
constexpr int32_t kLabelUnbounded = 1000000;

// Not clamped: a t outside 0 to 1 extrapolates. ApplyOffset passes pivot fractions as t.
float LabelLerp(float from, float to, float t) { return from + (to - from) * t; }

// A bitmap font's scale for the requested size; a stored size of 0 draws nothing rather than dividing by it.
float LabelBitmapFontScale(float scale, int32_t requested, int32_t fontSize) {
    if (fontSize == 0) return 0.0f;
    // The shrink loop's scale multiplies in: 16 requested of a font stored at 32 gives 0.5, and a
    // shrink to 0.75 makes that 0.375.
    return scale * static_cast<float>(requested) / static_cast<float>(fontSize);
}

// Exact comparison: a region of exactly 1 skips the float multiply or divide and its rounding, so
// the integer size passes through untouched.
bool LabelRegionIsWhole(float region) { return region == 1.0f; }

bool LabelMatchesAt(LabelTextString* text, int32_t at, const char16_t* word, int32_t length) {
    // Callers may probe near or past the ends: a word that would overrun the text is a mismatch,
    // not a read out of bounds.
    if (at < 0 || at + length > text->Length()) return false;
    const char16_t* chars = text->Chars();
    for (int32_t i = 0; i < length; ++i)
        if (chars[at + i] != word[i]) return false;
    return true;
}

int32_t LabelFindFrom(LabelTextString* text, int32_t from, const char16_t* word, int32_t length) {
    // A negative start counts as 0. When the word is longer than the text, n is negative, the loop
    // never runs and the result is -1.
    for (int32_t i = from < 0 ? 0 : from, n = text->Length() - length; i <= n; ++i)
        if (LabelMatchesAt(text, i, word, length)) return i;
    return -1;
}
}  // namespace

// Leaves the shared layout without a font, so the next operation must call UpdateLiroText before
// it wraps or prints.
void UILabel::ClearLayoutFonts() {
    LiroText::bitmapFont = nullptr;
    LiroText::dynamicFont = nullptr;
}

// A label outside any root gets a density of 1. ProcessText, UpdateLiroText and SetTypedPrefix use
// this value only for dynamic fonts that are kept crisp, and all three must choose it by the same
// test.
float UILabel::RootDensity() {
    UIRoot* root = get_root();
    return root != nullptr ? root->get_pixelSizeAdjustment() : 1.0f;
}

// --- Processing ---

void UILabel::ProcessText(bool legacyMode, bool full) {
    // Returns with the mark still set, so a label that becomes valid later is still processed at
    // its next read.
    if (!get_isValid()) return;
    mChanged = true;
    // Cleared ahead of the early exits below, so a label with no room or no font size counts as
    // processed, with empty text.
    mShouldBeProcessed = false;

    // The draw region holds its minimum in x and y and its maximum in z and w, as fractions of the
    // widget: 0.25 to 0.75 leaves a region of 0.5, so a width of 200 wraps at 100.
    const float regionX = mDrawRegion.z - mDrawRegion.x;
    const float regionY = mDrawRegion.w - mDrawRegion.y;
    if (legacyMode) {
        // A legacy limit of 0 means no limit.
        LiroText::rectWidth = mMaxLineWidth != 0 ? mMaxLineWidth : kLabelUnbounded;
        LiroText::rectHeight = mMaxLineHeight != 0 ? mMaxLineHeight : kLabelUnbounded;
    } else {
        LiroText::rectWidth = mWidth;
        LiroText::rectHeight = mHeight;
    }
    LiroText::regionWidth = LabelRegionIsWhole(regionX)
                                ? LiroText::rectWidth
                                : Mathf::RoundToInt(static_cast<float>(LiroText::rectWidth) * regionX);
    LiroText::regionHeight = LabelRegionIsWhole(regionY)
                                 ? LiroText::rectHeight
                                 : Mathf::RoundToInt(static_cast<float>(LiroText::rectHeight) * regionY);

    // In legacy mode the transform's x scale carries the font size, so a scale of 24 asks for size
    // 24; the scale goes back to 1 once the text is laid out. A negative size is used by its
    // magnitude.
    const int32_t requested =
        legacyMode ? Mathf::RoundToInt(get_cachedTransform()->get_localScale().x) : get_defaultFontSize();
    // INT32_MIN has no absolute value: it stays out of the shrink loop.
    mPrintedSize = requested == INT32_MIN ? 0 : (requested < 0 ? -requested : requested);
    mScale = 1.0f;

    // This test precedes the widening for the overflow modes, so even a ResizeFreely label ends up
    // with empty text while its width is 0. A height of 0 is let through. mCalculatedSize keeps
    // its earlier value.
    if (LiroText::regionWidth < 1 || LiroText::regionHeight < 0) {
        mProcessedText = LabelTextString::Empty();
        return;
    }

    const bool dynamic = managed::IsAlive(get_trueTypeFont());
    const bool crisp = get_keepCrisp();
    // Must be set before UpdateLiroText, which compares the same expression with mDensity and
    // starts a nested ProcessText when they differ.
    mDensity = dynamic && crisp ? RootDensity() : 1.0f;
    // full is false when UpdateLiroText itself is the caller: the settings are already in place,
    // and calling it again from here would recurse.
    if (full) UpdateLiroText();

    // These overrides must follow UpdateLiroText, which writes the widget's own size into the same
    // fields. ResizeFreely lifts both limits, so only breaks in the text split lines; ResizeHeight
    // keeps the width and lifts the height.
    if (mOverflow == Overflow::ResizeFreely) {
        LiroText::rectWidth = kLabelUnbounded;
        LiroText::regionWidth = kLabelUnbounded;
    }
    if (mOverflow == Overflow::ResizeFreely || mOverflow == Overflow::ResizeHeight) {
        LiroText::rectHeight = kLabelUnbounded;
        LiroText::regionHeight = kLabelUnbounded;
    }

    // A font size of 0 never enters the shrink loop, where mPrintedSize is a divisor.
    if (mPrintedSize < 1) {
        get_cachedTransform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
        mProcessedText = LabelTextString::Empty();
        mScale = 1.0f;
        if (full) ClearLayoutFonts();
        return;
    }

    // Remembered because crisp mode overwrites mPrintedSize on every pass, while the typing
    // measurement below applies only to the first size tried.
    const int32_t startSize = mPrintedSize;
    if (mTypedMeasuring) mTypedMeasured = false;
    // Only ShrinkContent can take more than one pass: from 16 it tries 16, 14, 12 and so on down
    // to 2, from 15 down to 1. The other modes accept the first wrap whether it fits or not.
    for (int32_t ps = startSize;; ps -= 2) {
        // Crisp text shrinks by asking the font for a smaller size and leaves mScale at 1.
        // Otherwise mPrintedSize stays and the glyphs are scaled: 12 tried from 16 gives 0.75.
        if (crisp) {
            mPrintedSize = ps;
            LiroText::fontSize = ps;
        } else {
            mScale = static_cast<float>(ps) / static_cast<float>(mPrintedSize);
            LiroText::fontScale =
                dynamic ? mScale : LabelBitmapFontScale(mScale, mFontSize, mFont ? mFont->get_defaultSize() : 0);
        }
        // Needed on every pass, since the font size or scale it works from has just changed.
        LiroText::Update(false);
        const bool fits = LiroText::WrapText(mText, mProcessedText, true);
        if (mOverflow != Overflow::ShrinkContent || fits) {
            mCalculatedSize = LiroText::CalculatePrintedSize(mProcessedText);
            if (mTypedMeasuring && ps == startSize) {
                // A text kept for typing: its prefixes measured in one pass, at the size that fitted first (into
                // a list of its own: a copy of the label must not write into the one it was copied from).
                mTypedSizes = managed::New<BetterList<Vector2>>();
                LiroText::CalculatePrefixPrintedSizes(mProcessedText, mTypedSizes);
                mTypedMeasured = true;
            }
            ResizeToPrintedSize(regionX, regionY);
            // The legacy scale has now served as the font size. Size moves into the widget's width
            // and height, and the scale returns to 1 so the text is not enlarged twice.
            if (legacyMode) {
                set_width(Mathf::RoundToInt(mCalculatedSize.x));
                set_height(Mathf::RoundToInt(mCalculatedSize.y));
                get_cachedTransform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
            }
            break;
        }
        // Nothing fits even at the smallest size: keep that wrap, and the last sizes.
        if (ps < 3) break;
    }
    // A run that is not full leaves the fonts set, because the UpdateLiroText call it came from is
    // still preparing a print or wrap with them.
    if (full) ClearLayoutFonts();
}

// Writes the widget's size fields directly. ShrinkContent and ClampContent match neither branch
// and keep their size.
void UILabel::ResizeToPrintedSize(float regionX, float regionY) {
    if (mOverflow == Overflow::ResizeFreely) {
        int32_t w = Mathf::RoundToInt(mCalculatedSize.x);
        // The minimum applies to the drawn region, before the division grows it to the whole
        // widget: a minimum of 100 with a region of 0.5 gives a width of at least 200.
        if (w < get_minWidth()) w = get_minWidth();
        if (!LabelRegionIsWhole(regionX)) w = Mathf::RoundToInt(static_cast<float>(w) / regionX);
        int32_t h = Mathf::RoundToInt(mCalculatedSize.y);
        if (h < get_minHeight()) h = get_minHeight();
        if (!LabelRegionIsWhole(regionY)) h = Mathf::RoundToInt(static_cast<float>(h) / regionY);
        // Odd sizes go up to the next even number, 37 becoming 38. INT32_MAX is itself odd, so
        // without the guard the increment would overflow.
        if ((w & 1) == 1 && w < INT32_MAX) ++w;
        if ((h & 1) == 1 && h < INT32_MAX) ++h;
        mWidth = w;
        mHeight = h;
    } else if (mOverflow == Overflow::ResizeHeight) {
        int32_t h = Mathf::RoundToInt(mCalculatedSize.y);
        if (h < get_minHeight()) h = get_minHeight();
        if (!LabelRegionIsWhole(regionY)) h = Mathf::RoundToInt(static_cast<float>(h) / regionY);
        if ((h & 1) == 1 && h < INT32_MAX) ++h;
        mHeight = h;
    }
}

// --- Typing over a kept layout ---

void UILabel::KeepLayoutForTyping(String* whole) {
    // Dropped first, so every way this call can fail leaves no kept layout, rather than the
    // previous text's.
    mTypedText = nullptr;
    if (whole == nullptr || whole->Length() == 0 || !get_isValid()) return;
    // Processed as the label's own text would be, then everything the processing wrote is put back.
    String* const text = mText;
    String* const processed = mProcessedText;
    const Vector2 size = mCalculatedSize;
    const int32_t width = mWidth, height = mHeight, printed = mPrintedSize;
    const float scale = mScale, density = mDensity;
    const bool changed = mChanged, marked = mShouldBeProcessed;
    // Assigned directly instead of through set_text, so swapping the text in neither marks the
    // label nor moves mMarks.
    mText = whole;
    // Asks ProcessText to measure the prefixes as well. It reports back through mTypedMeasured,
    // which stays false if the first size did not fit.
    mTypedMeasuring = true;
    mTypedMeasured = false;
    ProcessText(false, true);
    mTypedMeasuring = false;
    const String* laidOut = mProcessedText;
    // The comparison rejects any text the wrap altered: if "ab cd" came back with a line break in
    // place of its space, a prefix could not serve as its own processed text.
    if (mTypedMeasured && laidOut != nullptr && laidOut->View() == whole->View()) {
        mTypedText = whole;
        // A snapshot of the mark count: any later Mark() moves mMarks on, and SetTypedPrefix then
        // refuses the kept layout.
        mTypedMarks = mMarks;
        // The sizes saved before processing, since those are what the wrap read;
        // ResizeToPrintedSize may have changed mWidth and mHeight since.
        mTypedWidth = width;
        mTypedHeight = height;
        // The density, printed size and scale must be copied before the restore below overwrites
        // them.
        mTypedDensity = mDensity;
        mTypedPrintedSize = mPrintedSize;
        mTypedScale = mScale;
    }
    mText = text;
    mProcessedText = processed;
    mCalculatedSize = size;
    mWidth = width;
    mHeight = height;
    mPrintedSize = printed;
    mScale = scale;
    mDensity = density;
    mChanged = changed;
    mShouldBeProcessed = marked;
}

bool UILabel::SetTypedPrefix(String* value) {
    // mTypedText is set only after a measured run, so past this test mTypedSizes is present too.
    if (mTypedText == nullptr || value == nullptr || mMarks != mTypedMarks) return false;
    const int32_t n = value->Length();
    // Entry n holds the size of the first n characters, so the whole text reads the entry at its
    // own length. An empty value is refused and takes the full path.
    if (n == 0 || n > mTypedText->Length() || std::isnan(mTypedSizes->buffer->Get()[n].x)) return false;
    // The sizes the wrap read: the rectangle's, except where the overflow mode sizes the widget itself.
    if (mOverflow != Overflow::ResizeFreely) {
        // Under ResizeHeight only the width has to match, because the height is a result of the
        // layout and grows as lines are typed.
        if (mWidth != mTypedWidth) return false;
        if (mOverflow != Overflow::ResizeHeight && mHeight != mTypedHeight) return false;
    }
    if (!get_isValid()) return false;
    const bool dynamic = managed::IsAlive(get_trueTypeFont());
    if ((dynamic && get_keepCrisp() ? RootDensity() : 1.0f) != mTypedDensity) return false;
    // Compared last, after the cheap tests. n is within both lengths here, so neither buffer is
    // overrun.
    if (std::memcmp(value->Chars(), mTypedText->Chars(), static_cast<size_t>(n) * sizeof(char16_t)) != 0) return false;

    // What set_text and a processing of the prefix would leave.
    const bool sizesRead = mLastWidth == mWidth && mLastHeight == mHeight;
    mText = value;
    MarkAsChanged();
    // Read again after MarkAsChanged, so marks added by that call do not rule out the next prefix.
    mTypedMarks = mMarks;
    mChanged = true;
    // Must come after MarkAsChanged, or a mark set there would bring back the full processing this
    // shortcut avoids.
    mShouldBeProcessed = false;
    mPrintedSize = mTypedPrintedSize;
    mScale = mTypedScale;
    mDensity = mTypedDensity;
    // The whole text came through its wrap unchanged, so a prefix of it already has its final line
    // breaks.
    mProcessedText = value;
    mCalculatedSize = mTypedSizes->buffer->Get()[n];
    ResizeToPrintedSize(mDrawRegion.z - mDrawRegion.x, mDrawRegion.w - mDrawRegion.y);
    // A size the prefix's own layout gave needs no second processing of the same text.
    if (sizesRead) {
        mLastWidth = mWidth;
        mLastHeight = mHeight;
    }
    return true;
}

// mPrintedSize and mScale are results of the last ProcessText, so fills and lookups fetch the
// processed text before calling this. Callers end with ClearLayoutFonts once the layout has been
// used.
void UILabel::UpdateLiroText() {
    const bool dynamic = managed::IsAlive(get_trueTypeFont());
    const float regionX = mDrawRegion.z - mDrawRegion.x;
    const float regionY = mDrawRegion.w - mDrawRegion.y;

    LiroText::fontSize = mPrintedSize;
    LiroText::fontStyle = mFontStyle;
    LiroText::rectWidth = mWidth;
    LiroText::rectHeight = mHeight;
    LiroText::regionWidth = Mathf::RoundToInt(static_cast<float>(mWidth) * regionX);
    LiroText::regionHeight = Mathf::RoundToInt(static_cast<float>(mHeight) * regionY);
    // A packed font gets no gradient, whatever mApplyGradient says.
    LiroText::gradient = mApplyGradient && (!mFont || !mFont->get_packedFontShader());
    LiroText::gradientTop = mGradientTop;
    LiroText::gradientBottom = mGradientBottom;
    LiroText::encoding = mEncoding;
    LiroText::premultiply = mPremultiply;
    LiroText::symbolStyle = mSymbols;
    LiroText::maxLines = mMaxLineCount;
    LiroText::spacingX = get_effectiveSpacingX();
    LiroText::spacingY = get_effectiveSpacingY();
    LiroText::fontScale =
        dynamic ? mScale : LabelBitmapFontScale(mScale, mFontSize, mFont ? mFont->get_defaultSize() : 0);

    if (mFont) {
        // The last font in the chain decides between dynamic and bitmap. Each branch nulls the
        // other field, so a font left by another label cannot be picked up.
        UIFont* end = mFont->GetChainEnd();
        if (end->get_isDynamic()) {
            LiroText::dynamicFont = end->get_dynamicFont();
            LiroText::bitmapFont = nullptr;
        } else {
            LiroText::bitmapFont = end;
            LiroText::dynamicFont = nullptr;
        }
    } else {
        LiroText::dynamicFont = get_trueTypeFont();
        LiroText::bitmapFont = nullptr;
    }

    LiroText::pixelDensity = dynamic && get_keepCrisp() ? RootDensity() : 1.0f;
    if (mDensity != LiroText::pixelDensity) {
        // The root's pixel size changed since the last processing: wrap again at the new density.
        ProcessText(false, false);
        // The nested run may have resized the widget, and the overflow modes leave the shared
        // limits unbounded, so both are set again from the current size.
        LiroText::rectWidth = mWidth;
        LiroText::rectHeight = mHeight;
        LiroText::regionWidth = Mathf::RoundToInt(static_cast<float>(mWidth) * regionX);
        LiroText::regionHeight = Mathf::RoundToInt(static_cast<float>(mHeight) * regionY);
    }

    // Automatic follows the pivot's side; pivots that are neither left nor right centre the text.
    if (mAlignment == LiroTextAlignment::Automatic) {
        switch (mPivot) {
            case Pivot::TopLeft:
            case Pivot::Left:
            case Pivot::BottomLeft:
                LiroText::alignment = LiroTextAlignment::Left;
                break;
            case Pivot::TopRight:
            case Pivot::Right:
            case Pivot::BottomRight:
                LiroText::alignment = LiroTextAlignment::Right;
                break;
            default:
                LiroText::alignment = LiroTextAlignment::Center;
                break;
        }
    } else {
        LiroText::alignment = mAlignment;
    }
    LiroText::Update();
}

// --- Filling ---

void UILabel::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    if (!get_isValid()) return;
    int32_t offset = verts->size;
    Color col = mColor;
    // The final alpha replaces the colour's own alpha instead of multiplying it.
    col.a = finalAlpha;
    if (mFont && mFont->get_premultipliedAlphaShader()) col = LiroTools::ApplyPMA(col);
    // In linear colour space the vertex colour is converted from gamma with a 2.2 power, taking
    // 0.5 to about 0.22. Alpha is not converted.
    if (MorvaEngine::QualitySettings::get_activeColorSpace() == MorvaEngine::ColorSpace::Linear) {
        col.r = std::pow(col.r, 2.2f);
        col.g = std::pow(col.g, 2.2f);
        col.b = std::pow(col.b, 2.2f);
    }
    // Fetched before UpdateLiroText, so that pending processing settles the font size and widget
    // size that call copies.
    LabelTextString* text = get_processedText();
    const int32_t start = verts->size;
    UpdateLiroText();
    LiroText::tint = col;
    LiroText::Print(text, verts, uvs, cols);
    ClearLayoutFonts();
    // Only vertices from start on are moved; earlier ones in the list belong to whoever filled it
    // before.
    ApplyOffset(verts, start);

    // A packed font's channels leave no room for effects.
    if (mFont && mFont->get_packedFontShader()) return;

    if (mEffectStyle != Effect::None) {
        int32_t end = verts->size;
        const float x = mEffectDistance.x, y = mEffectDistance.y;
        // ApplyShadow turns the given range into the shadow and appends an untouched copy as the
        // new text. Every pass therefore works on the newest copy, and the real text stays last in
        // the lists, after its shadows. From 40 vertices, Shadow leaves 80, Outline 200 and
        // Outline8 360.
        ApplyShadow(verts, uvs, cols, offset, end, x, -y);
        if (mEffectStyle == Effect::Outline || mEffectStyle == Effect::Outline8) {
            const float passes[7][2] = {{-x, y}, {x, y}, {-x, -y}, {-x, 0.0f}, {x, 0.0f}, {0.0f, y}, {0.0f, -y}};
            const int32_t count = mEffectStyle == Effect::Outline8 ? 7 : 3;
            for (int32_t p = 0; p < count; ++p) {
                offset = end;
                end = verts->size;
                ApplyShadow(verts, uvs, cols, offset, end, passes[p][0], passes[p][1]);
            }
        }
    }
    if (onPostFill != nullptr) onPostFill->Invoke(this, offset, verts, uvs, cols);
}

void UILabel::ApplyShadow(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols,
                          int32_t start, int32_t end, float x, float y) {
    const bool pma = mFont && mFont->get_premultipliedAlphaShader();
    Color c = mEffectColor;
    c.a *= finalAlpha;
    if (pma) c = LiroTools::ApplyPMA(c);
    const Color32 c32 = Color32::FromColor(c);
    // A vertex's shadow colour depends on its alpha alone: the last alpha's colour is kept, since a glyph's
    // vertices (and a fading label's all) share one.
    int32_t lastAlpha = -1;
    Color32 lastColour = c32;
    for (int32_t i = start; i < end; ++i) {
        // The copies are appended before the originals are shifted and recoloured, so they keep
        // the text's position and colours.
        verts->Add(verts->buffer->Get()[i]);
        uvs->Add(uvs->buffer->Get()[i]);
        cols->Add(cols->buffer->Get()[i]);
        // Taken after the three Adds, since an Add that grows a list may replace the buffer this
        // refers to.
        Vector3& v = verts->buffer->Get()[i];
        v.x += x;
        v.y += y;
        Color32& uc = cols->buffer->Get()[i];
        // Full alpha uses the colour worked out once above. Other values scale it: a vertex alpha
        // of 51 with an opaque effect and label gives 0.2. The initial lastAlpha of -1 equals no
        // vertex alpha.
        if (uc.a == 255) {
            uc = c32;
        } else if (uc.a == lastAlpha) {
            uc = lastColour;
        } else {
            lastAlpha = uc.a;
            Color fc = mEffectColor;
            fc.a = mEffectColor.a * finalAlpha * static_cast<float>(uc.a) / 255.0f;
            if (pma) fc = LiroTools::ApplyPMA(fc);
            uc = lastColour = Color32::FromColor(fc);
        }
    }
}

// Moves text from layout space to the widget's pivot, rounded to whole units. It reads
// mCalculatedSize, so the text must have been processed.
MorvaEngine::Vector2 UILabel::ApplyOffset(BetterList<Vector3>* verts, int32_t start) {
    const Vector2 po = get_pivotOffset();
    const float w = static_cast<float>(mWidth), h = static_cast<float>(mHeight);
    const float fx = std::round(LabelLerp(0.0f, -w, po.x));
    // The two terms add up to the printed height times (1 - po.y). For a 200 by 50 label with text
    // 30 high and a pivot offset of 0.5, 0.5, fx is -100 and fy is 25 - 10 = 15.
    const float fy = std::round(LabelLerp(h, 0.0f, po.y) + LabelLerp(mCalculatedSize.y - h, 0.0f, po.y));
    for (int32_t i = start; i < verts->size; ++i) {
        Vector3& v = verts->buffer->Get()[i];
        v.x += fx;
        v.y += fy;
    }
    return Vector2{fx, fy};
}

// --- Caret and selection ---

void UILabel::PrintOverlay(int32_t start, int32_t end, UIGeometry* caret, UIGeometry* highlight, Color caretColor,
                           Color highlightColor) {
    // Cleared before the validity test, so a label that cannot be drawn leaves no old caret or
    // selection behind.
    if (caret != nullptr) caret->Clear();
    if (highlight != nullptr) highlight->Clear();
    if (!get_isValid()) return;
    LabelTextString* text = get_processedText();
    UpdateLiroText();
    if (caret == nullptr) managed::ThrowNullReference();
    const int32_t c0 = caret->verts->size;
    const float alpha = finalAlpha;
    const Vector2 center{0.5f, 0.5f};

    // With start equal to end nothing is selected, and the layout is asked for the caret alone.
    if (highlight != nullptr && start != end) {
        const int32_t h0 = highlight->verts->size;
        LiroText::PrintCaretAndSelection(text, start, end, caret->verts, highlight->verts);
        if (highlight->verts->size > h0) {
            ApplyOffset(highlight->verts, h0);
            const Color32 hc = Color32::FromColor(
                Color{highlightColor.r, highlightColor.g, highlightColor.b, highlightColor.a * alpha});
            // The layout receives only vertex lists, so a uv and a colour are added here per
            // vertex to keep the three lists the same length.
            for (int32_t i = h0; i < highlight->verts->size; ++i) {
                highlight->uvs->Add(center);
                highlight->cols->Add(hc);
            }
        }
    } else {
        LiroText::PrintCaretAndSelection(text, start, end, caret->verts, nullptr);
    }
    ApplyOffset(caret->verts, c0);
    const Color32 cc = Color32::FromColor(Color{caretColor.r, caretColor.g, caretColor.b, caretColor.a * alpha});
    for (int32_t i = c0; i < caret->verts->size; ++i) {
        caret->uvs->Add(center);
        caret->cols->Add(cc);
    }
    ClearLayoutFonts();
}

// --- Lookups ---

int32_t UILabel::GetCharacterIndexAtPosition(Vector3 worldPos, bool precise) {
    Vector3 local = get_cachedTransform()->InverseTransformPoint(worldPos);
    return GetCharacterIndexAtPosition(Vector2{local.x, local.y}, precise);
}

int32_t UILabel::GetCharacterIndexAtPosition(Vector2 localPos, bool precise) {
    if (!get_isValid()) return 0;
    LabelTextString* text = get_processedText();
    if (text == nullptr || text->Length() == 0) return 0;
    UpdateLiroText();
    // These lists are shared by all labels, so they are emptied again once the index has been read
    // from them.
    BetterList<Vector3>* verts = TempVerts();
    BetterList<int32_t>* indices = TempIndices();
    if (precise)
        LiroText::PrintExactCharacterPositions(text, verts, indices);
    else
        LiroText::PrintApproximateCharacterPositions(text, verts, indices);
    int32_t result = 0;
    if (verts->size > 0) {
        // Brings the character positions into the label's local space, where localPos is given.
        ApplyOffset(verts, 0);
        result = precise ? LiroText::GetExactCharacterIndex(verts, indices, localPos)
                         : LiroText::GetApproximateCharacterIndex(verts, indices, localPos);
        verts->Clear();
        indices->Clear();
    }
    ClearLayoutFonts();
    return result;
}

int32_t UILabel::GetCharacterIndex(int32_t currentIndex, MorvaEngine::KeyCode key) {
    if (!get_isValid()) return currentIndex;
    LabelTextString* text = get_processedText();
    if (text == nullptr || text->Length() == 0) return 0;
    const int32_t def = get_defaultFontSize();
    UpdateLiroText();
    BetterList<Vector3>* verts = TempVerts();
    BetterList<int32_t>* indices = TempIndices();
    LiroText::PrintApproximateCharacterPositions(text, verts, indices);
    if (verts->size > 0) {
        ApplyOffset(verts, 0);
        for (int32_t i = 0; i < indices->size; ++i) {
            // Looks for the position recorded for the caret's index. If there is none, the loop
            // ends and the key's fallback below decides.
            if (indices->buffer->Get()[i] != currentIndex) continue;
            Vector3 p3 = verts->buffer->Get()[i];
            Vector2 pos{p3.x, p3.y};
            // One line is the default font size plus the vertical spacing: 16 with a spacing of 2
            // moves the probe by 18.
            const float line = static_cast<float>(def) + get_effectiveSpacingY();
            switch (key) {
                case MorvaEngine::KeyCode::UpArrow:
                    pos.y += line;
                    break;
                case MorvaEngine::KeyCode::DownArrow:
                    pos.y -= line;
                    break;
                case MorvaEngine::KeyCode::Home:
                    // A shift far beyond the line makes its first or last character the nearest
                    // one to the probe.
                    pos.x -= 1000.0f;
                    break;
                case MorvaEngine::KeyCode::End:
                    pos.x += 1000.0f;
                    break;
                default:
                    break;
            }
            const int32_t idx = LiroText::GetApproximateCharacterIndex(verts, indices, pos);
            // The same index means the caret has nowhere to go in that direction, so it falls
            // through to the ends of the text.
            if (idx == currentIndex) break;
            verts->Clear();
            indices->Clear();
            return idx;
        }
        verts->Clear();
        indices->Clear();
    }
    ClearLayoutFonts();
    // Up on the first line, or Home where the caret is already at the line's start, goes to 0;
    // Down and End likewise go to the text's length.
    if (key == MorvaEngine::KeyCode::UpArrow || key == MorvaEngine::KeyCode::Home) return 0;
    if (key == MorvaEngine::KeyCode::DownArrow || key == MorvaEngine::KeyCode::End) return text->Length();
    return currentIndex;
}

System::String* UILabel::GetWordAtPosition(Vector3 worldPos) {
    return GetWordAtCharacterIndex(GetCharacterIndexAtPosition(worldPos, true));
}

System::String* UILabel::GetWordAtPosition(Vector2 localPos) {
    return GetWordAtCharacterIndex(GetCharacterIndexAtPosition(localPos, true));
}

System::String* UILabel::GetWordAtCharacterIndex(int32_t characterIndex) {
    LabelTextString* text = mText;
    // Any index outside the text finds no word.
    if (text == nullptr || characterIndex < 0 || characterIndex >= text->Length()) return nullptr;
    const char16_t* chars = text->Chars();
    int32_t from = 0;
    // The scan includes the character itself, so an index on a space puts from after to and finds
    // no word.
    for (int32_t i = characterIndex; i >= 0; --i) {
        if (chars[i] == u' ' || chars[i] == u'\n') {
            from = i + 1;
            break;
        }
    }
    int32_t to = text->Length();
    for (int32_t i = characterIndex; i < text->Length(); ++i) {
        const char16_t ch = chars[i];
        // Commas and full stops end a word but do not start one: in "3.14 x", index 3 gives "3.14"
        // while index 0 gives "3".
        if (ch == u' ' || ch == u'\n' || ch == u',' || ch == u'.') {
            to = i;
            break;
        }
    }
    if (to - from <= 0) return nullptr;
    return LiroText::StripSymbols(managed::StringOps::Substring(text, from, to - from));
}

System::String* UILabel::GetUrlAtPosition(Vector3 worldPos) {
    return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(worldPos, true));
}

System::String* UILabel::GetUrlAtPosition(Vector2 localPos) {
    return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(localPos, true));
}

System::String* UILabel::GetUrlAtCharacterIndex(int32_t characterIndex) {
    LabelTextString* text = mText;
    // The last six characters, the length of a closing tag, never find a link, nor does a text of
    // six characters or fewer.
    if (text == nullptr || characterIndex < 0 || characterIndex >= text->Length() - 6) return nullptr;
    static constexpr char16_t kOpen[] = u"[url=";
    static constexpr char16_t kClose[] = u"[/url]";
    int32_t tagStart = -1;
    if (LabelMatchesAt(text, characterIndex, kOpen, 5)) {
        tagStart = characterIndex;
    } else {
        // The last tag lying wholly within the first characterIndex + 1 characters.
        for (int32_t i = characterIndex - 4; i >= 0; --i) {
            if (LabelMatchesAt(text, i, kOpen, 5)) {
                tagStart = i;
                break;
            }
        }
    }
    if (tagStart == -1) return nullptr;
    const int32_t close = LabelFindFrom(text, tagStart + 5, u"]", 1);
    if (close == -1) return nullptr;
    const int32_t endTag = LabelFindFrom(text, close, kClose, 6);
    // An index past the start of the closing tag is outside the link. With no closing tag, the
    // link runs on to the end of the text.
    if (endTag != -1 && endTag < characterIndex) return nullptr;
    // In "See [url=a.b]here[/url] now", index 14 finds the tag at 4 and its bracket at 12, so
    // three characters from 9 give "a.b". Index 20 lies past the closing tag's start at 17 and
    // gives null.
    return managed::StringOps::Substring(text, tagStart + 5, close - tagStart - 5);
}

// --- Wrapping and fitting for callers ---

bool UILabel::Wrap(String* text, String*& final, int32_t height) {
    UpdateLiroText();
    // Set after UpdateLiroText, which would put the widget's height back. The width limit is still
    // the label's own.
    LiroText::rectHeight = height;
    LiroText::regionHeight = height;
    const bool result = LiroText::WrapText(text, final);
    ClearLayoutFonts();
    return result;
}

int32_t UILabel::CalculateOffsetToFit(String* text) {
    UpdateLiroText();
    // Input text is measured as typed: codes are not interpreted.
    LiroText::encoding = false;
    LiroText::symbolStyle = LiroTextSymbolStyle::None;
    const int32_t result = LiroText::CalculateOffsetToFit(text);
    ClearLayoutFonts();
    return result;
}
