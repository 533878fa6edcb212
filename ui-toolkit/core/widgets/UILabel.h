#pragma once
// UILabel: the text widget. One string laid out by LiroText inside the widget's rectangle in a bitmap
// font (UIFont) or an engine dynamic font. Setters mark the text for processing; size-dependent reads
// and fills process first (wrap, shrink loop, overflow sizing). Dynamic fonts are counted class-wide so
// a font's rebuild callback is installed exactly while some enabled label uses it.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/input/KeyCode.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

class UIFont;
namespace MorvaEngine {
class Font;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

// UILabel/Effect.
enum class UILabelEffect : int32_t { None = 0, Shadow = 1, Outline = 2, Outline8 = 3 };
MORVA_ENUM_NAMED("", UILabelEffect, "UILabel/Effect", None, Shadow, Outline, Outline8)
// UILabel/Overflow.
enum class UILabelOverflow : int32_t { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
MORVA_ENUM_NAMED("", UILabelOverflow, "UILabel/Overflow", ShrinkContent, ClampContent, ResizeFreely, ResizeHeight)
// UILabel/Crispness.
enum class UILabelCrispness : int32_t { Never = 0, OnDesktop = 1, Always = 2 };
MORVA_ENUM_NAMED("", UILabelCrispness, "UILabel/Crispness", Never, OnDesktop, Always)

class UILabel : public UIWidget {
    MORVA_CLASS("", UILabel, UIWidget)
  public:
    using Effect = UILabelEffect;
    using Overflow = UILabelOverflow;
    using Crispness = UILabelCrispness;
    using FontStyle = MorvaEngine::FontStyle;
    using String = System::String;
    using FontUsage = System::Collections::Generic::Dictionary<MorvaEngine::Font*, int32_t>;

    Crispness keepCrispWhenShrunk = Crispness::OnDesktop;

    // Text and fonts.
    String* get_text() const { return mText; }
    void set_text(String* value);
    UIFont* get_bitmapFont() const { return mFont.Get(); }
    void set_bitmapFont(UIFont* value);
    UIFont* get_font() const { return mFont.Get(); }
    void set_font(UIFont* value) { set_bitmapFont(value); }
    MorvaEngine::Font* get_trueTypeFont();
    void set_trueTypeFont(MorvaEngine::Font* value);
    MorvaEngine::Object* get_ambigiousFont();
    void set_ambigiousFont(MorvaEngine::Object* value);
    MorvaEngine::Material* get_material() override;
    void set_material(MorvaEngine::Material* value) override;

    // Layout settings.
    int32_t get_fontSize() const { return mFontSize; }
    void set_fontSize(int32_t value);
    FontStyle get_fontStyle() const { return mFontStyle; }
    void set_fontStyle(FontStyle value);
    LiroTextAlignment get_alignment() const { return mAlignment; }
    void set_alignment(LiroTextAlignment value);
    bool get_applyGradient() const { return mApplyGradient; }
    void set_applyGradient(bool value);
    Color get_gradientTop() const { return mGradientTop; }
    void set_gradientTop(Color value);
    Color get_gradientBottom() const { return mGradientBottom; }
    void set_gradientBottom(Color value);
    int32_t get_spacingX() const { return mSpacingX; }
    void set_spacingX(int32_t value);
    int32_t get_spacingY() const { return mSpacingY; }
    void set_spacingY(int32_t value);
    bool get_useFloatSpacing() const { return mUseFloatSpacing; }
    void set_useFloatSpacing(bool value);
    float get_floatSpacingX() const { return mFloatSpacingX; }
    void set_floatSpacingX(float value);
    float get_floatSpacingY() const { return mFloatSpacingY; }
    void set_floatSpacingY(float value);
    float get_effectiveSpacingX() const { return mUseFloatSpacing ? mFloatSpacingX : float(mSpacingX); }
    float get_effectiveSpacingY() const { return mUseFloatSpacing ? mFloatSpacingY : float(mSpacingY); }
    bool get_supportEncoding() const { return mEncoding; }
    void set_supportEncoding(bool value);
    LiroTextSymbolStyle get_symbolStyle() const { return mSymbols; }
    void set_symbolStyle(LiroTextSymbolStyle value);
    Overflow get_overflowMethod() const { return mOverflow; }
    void set_overflowMethod(Overflow value);
    Effect get_effectStyle() const { return mEffectStyle; }
    void set_effectStyle(Effect value);
    Color get_effectColor() const { return mEffectColor; }
    void set_effectColor(Color value);
    Vector2 get_effectDistance() const { return mEffectDistance; }
    void set_effectDistance(Vector2 value);
    int32_t get_maxLineCount() const { return mMaxLineCount; }
    void set_maxLineCount(int32_t value);
    bool get_multiLine() const { return mMaxLineCount != 1; }
    void set_multiLine(bool value);
    bool get_shrinkToFit() const { return mOverflow == Overflow::ShrinkContent; }
    void set_shrinkToFit(bool value);
    int32_t get_lineWidth() const { return get_width(); }
    void set_lineWidth(int32_t value) { set_width(value); }
    int32_t get_lineHeight() const { return get_height(); }
    void set_lineHeight(int32_t value) { set_height(value); }
    bool get_shouldBeProcessed() const { return mShouldBeProcessed; }
    void set_shouldBeProcessed(bool value);
    bool get_keepCrisp();
    int32_t get_defaultFontSize();
    bool get_isValid();

    // Typing a text out a piece at a time: the label lays the whole text out once, as it would as its text, and
    // while its settings stay as they were, a prefix of it set as the text later (cut where no code is cut) takes
    // that layout's lines and the size measured at the prefix's end instead of a new wrap and measure. This holds
    // only where the whole text's lines already fit (each break is in the text): a text the label would wrap
    // otherwise, or shrink, keeps nothing and every prefix is processed in full, as does a null or empty text.
    void KeepLayoutForTyping(String* whole);

    // Processed results.
    String* get_processedText();
    Vector2 get_printedSize();

    // Sizes and corners process first.
    bool get_isAnchoredHorizontally() override;
    bool get_isAnchoredVertically() override;
    managed::Array<Vector3>* get_localCorners() override;
    managed::Array<Vector3>* get_worldCorners() override;
    managed::Array<Vector3>* GetSides(Transform* relativeTo) override;
    Vector2 get_localSize() override;
    Vector4 get_drawingDimensions() override;

    void MarkAsChanged() override;
    void UpgradeFrom265() override;
    void MakePixelPerfect() override;
    void AssumeNaturalSize();
    // Targets for a progress bar's change callbacks: the value of the bar raising its change event, as
    // "F" text or as a whole percentage.
    void SetCurrentProgress();
    void SetCurrentPercent();
    void SetCurrentSelection();

    // Processing, filling and queries.
    void ProcessText() { ProcessText(false, true); }
    void ProcessText(bool legacyMode, bool full);
    void UpdateLiroText();
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;
    void ApplyShadow(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols, int32_t start,
                     int32_t end, float x, float y);
    Vector2 ApplyOffset(BetterList<Vector3>* verts, int32_t start);
    void PrintOverlay(int32_t start, int32_t end, UIGeometry* caret, UIGeometry* highlight, Color caretColor,
                      Color highlightColor);
    int32_t GetCharacterIndexAtPosition(Vector3 worldPos, bool precise);
    int32_t GetCharacterIndexAtPosition(Vector2 localPos, bool precise);
    int32_t GetCharacterIndex(Vector3 worldPos) { return GetCharacterIndexAtPosition(worldPos, false); }
    int32_t GetCharacterIndex(Vector2 localPos) { return GetCharacterIndexAtPosition(localPos, false); }
    // Caret movement for the up and down arrows, Home and End.
    int32_t GetCharacterIndex(int32_t currentIndex, MorvaEngine::KeyCode key);
    String* GetWordAtPosition(Vector3 worldPos);
    String* GetWordAtPosition(Vector2 localPos);
    String* GetWordAtCharacterIndex(int32_t characterIndex);
    String* GetUrlAtPosition(Vector3 worldPos);
    String* GetUrlAtPosition(Vector2 localPos);
    String* GetUrlAtCharacterIndex(int32_t characterIndex);
    bool Wrap(String* text, String*& final) { return Wrap(text, final, 1000000); }
    bool Wrap(String* text, String*& final, int32_t height);
    int32_t CalculateOffsetToFit(String* text);

    // Called by the engine when a dynamic font's glyph texture was rebuilt.
    static void OnFontTextureChanged();
    // The labels between OnInit and OnDisable (read by font and atlas refreshes and tests).
    static BetterList<UILabel*>* get_list();
    static FontUsage* get_fontUsage();

  protected:
    void OnInit() override;
    void OnDisable() override;
    void OnAnchor() override;
    void OnStart() override;

  private:
    void Mark() {
        mChanged = true;
        mShouldBeProcessed = true;
        ++mMarks;
    }
    // set_text's shortcut for a prefix of the text kept by KeepLayoutForTyping; false when it does not apply.
    bool SetTypedPrefix(String* value);
    // The overflow modes' widget sizes from mCalculatedSize.
    void ResizeToPrintedSize(float regionX, float regionY);
    void ProcessAndRequest();
    void SetActiveFont(MorvaEngine::Font* font);
    void SetOverflowMarking(Overflow value);
    void ProcessIfMarked() {
        if (mShouldBeProcessed) ProcessText();
    }
    float RootDensity();
    static void ClearLayoutFonts();
    static BetterList<Vector3>* TempVerts();
    static BetterList<int32_t>* TempIndices();

    managed::Ref<MorvaEngine::Font> mTrueTypeFont;
    managed::Ref<UIFont> mFont;
    String* mText = String::Empty();
    int32_t mFontSize = 16;
    FontStyle mFontStyle = FontStyle::Normal;
    LiroTextAlignment mAlignment = LiroTextAlignment::Automatic;
    bool mEncoding = true;
    int32_t mMaxLineCount = 0;
    Effect mEffectStyle = Effect::None;
    Color mEffectColor{0.0f, 0.0f, 0.0f, 1.0f};
    LiroTextSymbolStyle mSymbols = LiroTextSymbolStyle::Normal;
    Vector2 mEffectDistance{1.0f, 1.0f};
    Overflow mOverflow = Overflow::ShrinkContent;
    managed::Ref<MorvaEngine::Material> mMaterial;
    bool mApplyGradient = false;
    Color mGradientTop{1.0f, 1.0f, 1.0f, 1.0f};
    Color mGradientBottom{0.7f, 0.7f, 0.7f, 1.0f};
    int32_t mSpacingX = 0;
    int32_t mSpacingY = 0;
    bool mUseFloatSpacing = false;
    float mFloatSpacingX = 0.0f;
    float mFloatSpacingY = 0.0f;
    bool mShrinkToFit = false;
    int32_t mMaxLineWidth = 0;
    int32_t mMaxLineHeight = 0;
    float mLineWidth = 0.0f;
    bool mMultiline = true;
    managed::Ref<MorvaEngine::Font> mActiveTTF;
    float mDensity = 1.0f;
    bool mShouldBeProcessed = true;
    String* mProcessedText = nullptr;
    bool mPremultiply = false;
    Vector2 mCalculatedSize{0.0f, 0.0f};
    float mScale = 1.0f;
    int32_t mPrintedSize = 0;
    int32_t mLastWidth = 0;
    int32_t mLastHeight = 0;
    // The text kept for typing, each prefix's printed size (NaN where a prefix cuts a code), and what the
    // label's processing had and found for it: the marks, the input sizes, the density and the font size.
    String* mTypedText = nullptr;
    BetterList<Vector2>* mTypedSizes = nullptr;
    uint32_t mMarks = 0;
    uint32_t mTypedMarks = 0;
    int32_t mTypedWidth = 0;
    int32_t mTypedHeight = 0;
    float mTypedDensity = 1.0f;
    int32_t mTypedPrintedSize = 0;
    float mTypedScale = 1.0f;
    bool mTypedMeasuring = false;
    bool mTypedMeasured = false;

    static managed::StaticRoot<BetterList<UILabel*>> mList;
    static managed::StaticRoot<FontUsage> mFontUsage;
    static managed::StaticRoot<BetterList<Vector3>> mTempVerts;
    static managed::StaticRoot<BetterList<int32_t>> mTempIndices;
};
