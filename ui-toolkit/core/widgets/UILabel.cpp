/*
 * Keeps a text widget's font, text and layout settings, and decides when the text has to be laid
 * out again. Setters drop equal values, store the new one and then either mark the label, so that
 * the next read of a size or corner lays it out, or process it at once through ProcessAndRequest.
 * Labels share a class-wide list and a usage count per dynamic font, which OnInit joins and
 * OnDisable leaves. When a font rebuilds its texture, one static callback walks that list and puts
 * the affected labels back on their panels.
 */
#include "ui-toolkit/core/widgets/UILabel.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

// These four are shared by every label, and the getters below create each on first use. TempVerts
// and TempIndices hand out the same list each time, so a caller must be done with the contents
// before another one fills them.
managed::StaticRoot<BetterList<UILabel*>> UILabel::mList{managed::StaticImage::Game};
managed::StaticRoot<UILabel::FontUsage> UILabel::mFontUsage{managed::StaticImage::Game};
managed::StaticRoot<BetterList<MorvaEngine::Vector3>> UILabel::mTempVerts{managed::StaticImage::Game};
managed::StaticRoot<BetterList<int32_t>> UILabel::mTempIndices{managed::StaticImage::Game};

namespace {
using LabelString = System::String;
using MorvaEngine::Mathf;

bool LabelTextEmpty(const LabelString* s) { return s == nullptr || s->Length() == 0; }

// Ordinary string equality: null equals null only.
bool LabelTextEquals(LabelString* a, LabelString* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return managed::StringOps::Equals(a, b);
}

// Exact comparison, so even the smallest colour change counts; the float spacings further down use
// Approximately instead.
bool LabelSameColor(const MorvaEngine::Color& a, const MorvaEngine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

// --- Class-wide state ---

BetterList<UILabel*>* UILabel::get_list() {
    if (mList.Get() == nullptr) mList = managed::New<BetterList<UILabel*>>();
    return mList.Get();
}

UILabel::FontUsage* UILabel::get_fontUsage() {
    if (mFontUsage.Get() == nullptr) mFontUsage = managed::New<FontUsage>();
    return mFontUsage.Get();
}

BetterList<MorvaEngine::Vector3>* UILabel::TempVerts() {
    if (mTempVerts.Get() == nullptr) mTempVerts = managed::New<BetterList<Vector3>>();
    return mTempVerts.Get();
}

BetterList<int32_t>* UILabel::TempIndices() {
    if (mTempIndices.Get() == nullptr) mTempIndices = managed::New<BetterList<int32_t>>();
    return mTempIndices.Get();
}

// --- Text and fonts ---

void UILabel::set_text(String* value) {
    // An equal text returns before anything is marked, so assigning the same string every frame
    // costs only the comparison and leaves the collider alone.
    if (LabelTextEquals(mText, value)) return;
    if (SetTypedPrefix(value)) {
        // Marked and laid out from the kept layout, as processing the prefix would lay it out.
    } else {
        // A text of its own leaves a kept layout as it was: only the settings' marks make one stale.
        const bool typedLayoutHolds = mTypedText != nullptr && mMarks == mTypedMarks;
        if (LabelTextEmpty(value)) {
            // Null and empty count as the same text here: going from one to the other changes
            // nothing, and a null that replaces real text is stored as the empty string.
            if (!LabelTextEmpty(mText)) {
                mText = String::Empty();
                MarkAsChanged();
                ProcessAndRequest();
            }
        } else {
            mText = value;
            MarkAsChanged();
            ProcessAndRequest();
        }
        if (typedLayoutHolds) mTypedMarks = mMarks;
    }
    if (autoResizeBoxCollider) ResizeCollider();
}

void UILabel::set_bitmapFont(UIFont* value) {
    if (mFont == value) return;
    RemoveFromPanel();
    mFont = value;
    // A label has one font source at a time, so each font setter clears the other's field.
    mTrueTypeFont = nullptr;
    MarkAsChanged();
}

MorvaEngine::Font* UILabel::get_trueTypeFont() {
    // The label's own font wins; otherwise a bitmap font may supply a dynamic one. A null result
    // therefore means that no dynamic font is involved, even if mFont is set.
    if (mTrueTypeFont) return mTrueTypeFont.Get();
    if (mFont) return mFont->get_dynamicFont();
    return nullptr;
}

void UILabel::set_trueTypeFont(MorvaEngine::Font* value) {
    if (mTrueTypeFont == value) return;
    // The old font's usage is given up while mActiveTTF still names it. The label then leaves its
    // panel before the font changes, since get_material may depend on that font.
    SetActiveFont(nullptr);
    RemoveFromPanel();
    mTrueTypeFont = value;
    Mark();
    // Must be cleared before the text is processed: get_ambigiousFont and get_material prefer
    // mFont and would go on returning the old bitmap font.
    mFont = nullptr;
    SetActiveFont(value);
    ProcessAndRequest();
    // The base version is called directly because Mark has already run above; it is skipped when
    // the font was set to null.
    if (mActiveTTF) UIWidget::MarkAsChanged();
}

MorvaEngine::Object* UILabel::get_ambigiousFont() {
    if (mFont) return mFont.Get();
    return mTrueTypeFont.Get();
}

void UILabel::set_ambigiousFont(MorvaEngine::Object* value) {
    if (auto* bitmap = managed::As<UIFont*>(value)) {
        set_bitmapFont(bitmap);
        return;
    }
    set_trueTypeFont(managed::As<MorvaEngine::Font*>(value));
}

MorvaEngine::Material* UILabel::get_material() {
    // A material set on the label overrides those of the fonts, and the bitmap font comes before
    // the dynamic one, the reverse of get_trueTypeFont.
    if (mMaterial) return mMaterial.Get();
    if (mFont) return mFont->get_material();
    if (mTrueTypeFont) return mTrueTypeFont->get_material();
    return nullptr;
}

void UILabel::set_material(MorvaEngine::Material* value) {
    if (mMaterial == value) return;
    RemoveFromPanel();
    mMaterial = value;
    MarkAsChanged();
}

// --- Layout settings ---

void UILabel::set_fontSize(int32_t value) {
    // Clamped before the comparison, so 300 becomes 256, and setting 300 a second time is seen as
    // no change.
    value = value < 0 ? 0 : (value > 256 ? 256 : value);
    if (mFontSize == value) return;
    mFontSize = value;
    Mark();
    ProcessAndRequest();
}

void UILabel::set_fontStyle(FontStyle value) {
    if (mFontStyle == value) return;
    mFontStyle = value;
    Mark();
    ProcessAndRequest();
}

void UILabel::set_alignment(LiroTextAlignment value) {
    if (mAlignment == value) return;
    mAlignment = value;
    Mark();
    ProcessAndRequest();
}

void UILabel::set_applyGradient(bool value) {
    if (mApplyGradient == value) return;
    mApplyGradient = value;
    MarkAsChanged();
}

void UILabel::set_gradientTop(Color value) {
    if (LabelSameColor(mGradientTop, value)) return;
    mGradientTop = value;
    // While the gradient is off the colour is only stored; set_applyGradient marks the label when
    // it is turned on.
    if (mApplyGradient) MarkAsChanged();
}

void UILabel::set_gradientBottom(Color value) {
    if (LabelSameColor(mGradientBottom, value)) return;
    mGradientBottom = value;
    if (mApplyGradient) MarkAsChanged();
}

void UILabel::set_spacingX(int32_t value) {
    if (mSpacingX == value) return;
    mSpacingX = value;
    MarkAsChanged();
}

void UILabel::set_spacingY(int32_t value) {
    if (mSpacingY == value) return;
    mSpacingY = value;
    MarkAsChanged();
}

void UILabel::set_useFloatSpacing(bool value) {
    if (mUseFloatSpacing == value) return;
    mUseFloatSpacing = value;
    Mark();
}

void UILabel::set_floatSpacingX(float value) {
    if (Mathf::Approximately(value, mFloatSpacingX)) return;
    mFloatSpacingX = value;
    MarkAsChanged();
}

void UILabel::set_floatSpacingY(float value) {
    if (Mathf::Approximately(value, mFloatSpacingY)) return;
    mFloatSpacingY = value;
    MarkAsChanged();
}

void UILabel::set_supportEncoding(bool value) {
    if (mEncoding == value) return;
    mEncoding = value;
    Mark();
}

void UILabel::set_symbolStyle(LiroTextSymbolStyle value) {
    if (mSymbols == value) return;
    mSymbols = value;
    Mark();
}

void UILabel::set_overflowMethod(Overflow value) {
    if (mOverflow == value) return;
    mOverflow = value;
    Mark();
}

void UILabel::SetOverflowMarking(Overflow value) { set_overflowMethod(value); }

void UILabel::set_effectStyle(Effect value) {
    if (mEffectStyle == value) return;
    mEffectStyle = value;
    Mark();
}

void UILabel::set_effectColor(Color value) {
    if (LabelSameColor(mEffectColor, value)) return;
    mEffectColor = value;
    // The colour cannot show without an effect, so it marks nothing then; choosing an effect later
    // marks the label itself.
    if (mEffectStyle != Effect::None) Mark();
}

void UILabel::set_effectDistance(Vector2 value) {
    if (mEffectDistance.x == value.x && mEffectDistance.y == value.y) return;
    mEffectDistance = value;
    Mark();
}

void UILabel::set_maxLineCount(int32_t value) {
    if (mMaxLineCount == value) return;
    mMaxLineCount = value > 0 ? value : 0;
    Mark();
    // In this mode the box does not follow the text, so a new line limit measures the text again
    // and may enlarge the box.
    if (mOverflow == Overflow::ShrinkContent) MakePixelPerfect();
}

void UILabel::set_multiLine(bool value) {
    if (get_multiLine() == value) return;
    mMaxLineCount = value ? 0 : 1;
    Mark();
}

void UILabel::set_shrinkToFit(bool value) {
    // Passing false does nothing, since the mode used before shrinking is not remembered.
    if (value) SetOverflowMarking(Overflow::ShrinkContent);
}

void UILabel::set_shouldBeProcessed(bool value) {
    if (value) {
        mChanged = true;
        mShouldBeProcessed = true;
    } else {
        // Clearing the flag leaves mChanged alone, so a refill that is already due still happens.
        mShouldBeProcessed = false;
    }
}

bool UILabel::get_keepCrisp() {
    return managed::IsAlive(get_trueTypeFont()) && keepCrispWhenShrunk == Crispness::Always;
}

int32_t UILabel::get_defaultFontSize() {
    // A dynamic font can be drawn at any size, so the label's own setting counts; a bitmap font
    // reports its built size, and 16 stands in when there is no font.
    if (managed::IsAlive(get_trueTypeFont())) return mFontSize;
    if (mFont) return mFont->get_defaultSize();
    return 16;
}

bool UILabel::get_isValid() { return mFont || mTrueTypeFont; }

// --- Processed results and sizes ---

System::String* UILabel::get_processedText() {
    // Width and height can change without going through a setter of this class, so they are
    // compared with those of the last read. A label widened from 100 to 120 is processed again
    // here even if nothing marked it.
    if (mLastWidth != mWidth || mLastHeight != mHeight) {
        mLastWidth = mWidth;
        mLastHeight = mHeight;
        mShouldBeProcessed = true;
    }
    if (mShouldBeProcessed) ProcessText();
    return mProcessedText;
}

MorvaEngine::Vector2 UILabel::get_printedSize() {
    ProcessIfMarked();
    return mCalculatedSize;
}

bool UILabel::get_isAnchoredHorizontally() {
    // When the text decides the width, the user cannot, so the label reports itself as anchored.
    // ResizeHeight counts only for the vertical direction below, because its width stays free.
    return UIWidget::get_isAnchoredHorizontally() || mOverflow == Overflow::ResizeFreely;
}

bool UILabel::get_isAnchoredVertically() {
    return UIWidget::get_isAnchoredVertically() || mOverflow == Overflow::ResizeFreely ||
           mOverflow == Overflow::ResizeHeight;
}

managed::Array<MorvaEngine::Vector3>* UILabel::get_localCorners() {
    // Processing can change the widget's size in the resizing modes, so it has to come before the
    // base class reads that size. The same holds for the other geometry getters here.
    ProcessIfMarked();
    return UIWidget::get_localCorners();
}

managed::Array<MorvaEngine::Vector3>* UILabel::get_worldCorners() {
    ProcessIfMarked();
    return UIWidget::get_worldCorners();
}

managed::Array<MorvaEngine::Vector3>* UILabel::GetSides(Transform* relativeTo) {
    ProcessIfMarked();
    return UIWidget::GetSides(relativeTo);
}

MorvaEngine::Vector2 UILabel::get_localSize() {
    ProcessIfMarked();
    return UIWidget::get_localSize();
}

MorvaEngine::Vector4 UILabel::get_drawingDimensions() {
    ProcessIfMarked();
    return UIWidget::get_drawingDimensions();
}

// --- Changes ---

void UILabel::ProcessAndRequest() {
    // A label without a live font has nothing to measure with and is left as it is. The arguments
    // turn legacy mode off and ask for the full processing.
    if (managed::IsAlive(get_ambigiousFont())) ProcessText(false, true);
}

void UILabel::MarkAsChanged() {
    Mark();
    UIWidget::MarkAsChanged();
}

// --- Dynamic-font bookkeeping ---

void UILabel::SetActiveFont(MorvaEngine::Font* font) {
    // Counts how many labels use each dynamic font, so that the font carries one rebuild callback
    // however many labels share it. With two labels the count goes 1, 2; the first release brings
    // it to 1 and keeps the callback, and the second brings it to 0 and removes both callback and
    // entry. Calling with the current font changes nothing, so a label is never counted twice.
    if (mActiveTTF.Get() == font) return;
    FontUsage* usage = get_fontUsage();
    if (mActiveTTF) {
        MorvaEngine::Font* old = mActiveTTF.Get();
        int32_t count = 0;
        if (usage->TryGetValue(old, &count)) {
            count = count - 1 > 0 ? count - 1 : 0;
            if (count == 0) {
                old->set_textureRebuildCallback(nullptr);
                usage->Remove(old);
            } else {
                usage->set_Item(old, count);
            }
        } else {
            old->set_textureRebuildCallback(nullptr);
        }
    }
    // Stored only after the old font was released, because the code above finds that font through
    // this field.
    mActiveTTF = font;
    if (managed::IsAlive(font)) {
        int32_t count = 0;
        if (!usage->TryGetValue(font, &count)) {
            count = 0;
            // Set only by the font's first user. The delegate captures no label, so it stays valid
            // when the label that installed it is disabled.
            font->set_textureRebuildCallback(managed::NewDelegate<MorvaEngine::FontTextureRebuildCallback>(
                []() { UILabel::OnFontTextureChanged(); }));
        }
        usage->set_Item(font, count + 1);
    }
}

void UILabel::OnFontTextureChanged() {
    BetterList<UILabel*>* list = get_list();
    // Every label asks for its characters before any is filled again with the new coordinates.
    for (int32_t i = 0; i < list->size; ++i) {
        UILabel* lbl = list->buffer->Get()[i];
        // Entries whose object has been destroyed are skipped, in both loops.
        if (!managed::IsAlive(lbl)) continue;
        MorvaEngine::Font* fnt = lbl->get_trueTypeFont();
        // Asks with mPrintedSize, not mFontSize: the texture must hold the characters at the size
        // they are printed, which can differ once the text has been shrunk.
        if (managed::IsAlive(fnt)) fnt->RequestCharactersInTexture(lbl->mText, lbl->mPrintedSize, lbl->mFontStyle);
    }
    for (int32_t i = 0; i < list->size; ++i) {
        UILabel* lbl = list->buffer->Get()[i];
        if (!managed::IsAlive(lbl)) continue;
        if (managed::IsAlive(lbl->get_trueTypeFont())) {
            // Taking the label off its panel and adding it again makes its quads be built anew;
            // the old ones still point at the places the characters had in the previous texture.
            lbl->RemoveFromPanel();
            lbl->CreatePanel();
        }
    }
}

// --- Engine callbacks ---

void UILabel::OnInit() {
    UIWidget::OnInit();
    // Being in the list is what lets OnFontTextureChanged reach this label; OnDisable undoes this
    // step and the next one.
    get_list()->Add(this);
    SetActiveFont(get_trueTypeFont());
}

void UILabel::OnDisable() {
    // The font is released and the list entry removed before the base class disables the widget,
    // so a later texture rebuild no longer touches this label.
    SetActiveFont(nullptr);
    get_list()->Remove(this);
    UIWidget::OnDisable();
}

void UILabel::OnStart() {
    UIWidget::OnStart();
    // Old saved data.
    if (mLineWidth > 0.0f) {
        // A saved width of 120.4 becomes 120. Zeroing the old field keeps a later start from
        // converting it again and overwriting a newer value.
        mMaxLineWidth = Mathf::RoundToInt(mLineWidth);
        mLineWidth = 0.0f;
    }
    if (!mMultiline) {
        // The old single-line switch becomes a limit of one line, and is then set to true so that
        // this runs once.
        mMaxLineCount = 1;
        mMultiline = true;
    }
    MorvaEngine::Material* mat = get_material();
    // The shader's name is the only sign used: without a live material or shader, or without that
    // word in the name, the flag ends up false.
    bool pma = false;
    if (managed::IsAlive(mat)) {
        MorvaEngine::Shader* shader = mat->get_shader();
        if (managed::IsAlive(shader)) {
            LabelString* name = shader->get_name();
            pma = name != nullptr && managed::StringOps::Contains(name, MORVA_LITERAL("Premultiplied"));
        }
    }
    mPremultiply = pma;
    ProcessAndRequest();
}

void UILabel::OnAnchor() {
    if (mOverflow == Overflow::ResizeHeight) {
        // With both top and bottom anchored, the anchors fix the height, and the text can no
        // longer choose it. ResizeFreely gives way only when all sides are anchored. The mode is
        // changed before the base call, whose size would otherwise compete with the text's own.
        if (topAnchor->target && bottomAnchor->target) mOverflow = Overflow::ShrinkContent;
    } else if (mOverflow == Overflow::ResizeFreely) {
        if (get_isFullyAnchored()) mOverflow = Overflow::ShrinkContent;
    }
    UIWidget::OnAnchor();
}

void UILabel::UpgradeFrom265() {
    // Runs in legacy mode first, while the old width, height and shrink fields still hold their
    // saved values; they are reset at the end.
    ProcessText(true, true);
    if (mShrinkToFit) {
        SetOverflowMarking(Overflow::ShrinkContent);
        mMaxLineCount = 0;
    }
    // A saved width of 200 with a limit of 3 lines gives ResizeHeight, and without a limit
    // ShrinkContent. With no saved width the label becomes ResizeFreely, which also replaces the
    // mode set just above for shrinking labels.
    if (mMaxLineWidth != 0) {
        set_width(mMaxLineWidth);
        SetOverflowMarking(mMaxLineCount > 0 ? Overflow::ResizeHeight : Overflow::ShrinkContent);
    } else {
        SetOverflowMarking(Overflow::ResizeFreely);
    }
    if (mMaxLineHeight != 0) set_height(mMaxLineHeight);
    if (mFont) {
        int32_t s = mFont->get_defaultSize();
        // The height is raised to at least one line of the font, so that the first line fits.
        if (get_height() < s) set_height(s);
        set_fontSize(s);
    }
    mMaxLineWidth = 0;
    mMaxLineHeight = 0;
    mShrinkToFit = false;
    LiroTools::UpdateWidgetCollider(get_gameObject(), true);
}

// --- Sizes ---

void UILabel::MakePixelPerfect() {
    if (!managed::IsAlive(get_ambigiousFont())) {
        UIWidget::MakePixelPerfect();
        return;
    }
    Transform* t = get_cachedTransform();
    t->set_localPosition(LiroTools::Round(t->get_localPosition()));
    t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    // In this mode the text alone decides the size, so the present width and height need not be
    // kept as minimums.
    if (mOverflow == Overflow::ResizeFreely) {
        AssumeNaturalSize();
        return;
    }
    const int32_t w = mWidth;
    const int32_t h = mHeight;
    const Overflow over = mOverflow;
    // Measures the text in a box so large that it sets no practical limit. ResizeHeight keeps its
    // real width, because the lines must wrap there to give the right height.
    if (over != Overflow::ResizeHeight) mWidth = 100000;
    mHeight = 100000;
    mOverflow = Overflow::ShrinkContent;
    ProcessText(false, true);
    // Put back straight after measuring, so that the minimum sizes and the marking below see the
    // real mode.
    mOverflow = over;
    int32_t minX = Mathf::RoundToInt(mCalculatedSize.x);
    int32_t minY = Mathf::RoundToInt(mCalculatedSize.y);
    if (minX < get_minWidth()) minX = get_minWidth();
    if (minY < get_minHeight()) minY = get_minHeight();
    // The label only grows here: a measured width of 82 turns 50 into 82 but leaves 120 as it is.
    mWidth = w > minX ? w : minX;
    mHeight = h > minY ? h : minY;
    MarkAsChanged();
}

void UILabel::AssumeNaturalSize() {
    if (!managed::IsAlive(get_ambigiousFont())) return;
    // Measures in a practically unlimited box and then takes the result as it is, so unlike
    // MakePixelPerfect this can also make the label smaller.
    mWidth = 100000;
    mHeight = 100000;
    ProcessText(false, true);
    mWidth = Mathf::RoundToInt(mCalculatedSize.x);
    mHeight = Mathf::RoundToInt(mCalculatedSize.y);
    // Odd sizes go up by one, 83 to 84, so that half the size is a whole number and a centred
    // label has its edges on whole units.
    if ((mWidth & 1) == 1) ++mWidth;
    if ((mHeight & 1) == 1) ++mHeight;
    MarkAsChanged();
}

void UILabel::SetCurrentProgress() {
    UIProgressBar* bar = UIProgressBar::current.Get();
    // Without a live current bar the text stays as it was; the same goes for the percent and
    // selection versions.
    if (!managed::IsAlive(bar)) return;
    set_text(LabelString::NewUtf16(managed::corlib::ToString(bar->get_value(), u"F")));
}

void UILabel::SetCurrentPercent() {
    UIProgressBar* bar = UIProgressBar::current.Get();
    if (!managed::IsAlive(bar)) return;
    // A value of 0.256 gives 25.6, which is rounded and shown as 26%.
    set_text(LabelString::New(std::to_string(Mathf::RoundToInt(bar->get_value() * 100.0f)) + "%"));
}

void UILabel::SetCurrentSelection() {
    UIPopupList* list = UIPopupList::current.Get();
    if (!managed::IsAlive(list)) return;
    // A localized list holds keys as its values, so the label shows the translation of the key.
    set_text(list->isLocalized ? Localization::Get(list->get_value()) : list->get_value());
}

MORVA_BIND(UILabel) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    // Private fields with the SerializeField attribute are still saved with the label. Those
    // marked kRunTime are not, so their values have to be worked out again after loading.
    constexpr uint32_t kPrivate = FieldAttr::Private;
    constexpr uint32_t kRunTime = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_FIELD(keepCrispWhenShrunk);
    MORVA_FIELD(mTrueTypeFont, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFont, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mText, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFontSize, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFontStyle, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mAlignment, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mEncoding, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mMaxLineCount, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mEffectStyle, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mEffectColor, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSymbols, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mEffectDistance, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mOverflow, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mMaterial, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mApplyGradient, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mGradientTop, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mGradientBottom, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSpacingX, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSpacingY, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mUseFloatSpacing, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFloatSpacingX, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFloatSpacingY, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mShrinkToFit, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mMaxLineWidth, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mMaxLineHeight, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mLineWidth, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mMultiline, kPrivate).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mActiveTTF, kRunTime);
    MORVA_FIELD(mDensity, kRunTime);
    MORVA_FIELD(mShouldBeProcessed, kRunTime);
    MORVA_FIELD(mProcessedText, kRunTime);
    MORVA_FIELD(mPremultiply, kRunTime);
    MORVA_FIELD(mCalculatedSize, kRunTime);
    MORVA_FIELD(mScale, kRunTime);
    MORVA_FIELD(mPrintedSize, kRunTime);
    MORVA_FIELD(mLastWidth, kRunTime);
    MORVA_FIELD(mLastHeight, kRunTime);
    MORVA_FIELD(mTypedText, kRunTime);
    MORVA_FIELD(mTypedSizes, kRunTime);
    MORVA_STATIC_FIELD(mList, kPrivate);
    MORVA_STATIC_FIELD(mFontUsage, kPrivate);
    MORVA_STATIC_FIELD(mTempVerts, kPrivate);
    MORVA_STATIC_FIELD(mTempIndices, kPrivate);
    MORVA_PROPERTY(text);
    MORVA_PROPERTY(bitmapFont);
    MORVA_PROPERTY(font);
    MORVA_PROPERTY(trueTypeFont);
    MORVA_PROPERTY(ambigiousFont);
    MORVA_PROPERTY(material, kVirtual);
    MORVA_PROPERTY(fontSize);
    MORVA_PROPERTY(fontStyle);
    MORVA_PROPERTY(alignment);
    MORVA_PROPERTY(applyGradient);
    MORVA_PROPERTY(gradientTop);
    MORVA_PROPERTY(gradientBottom);
    MORVA_PROPERTY(spacingX);
    MORVA_PROPERTY(spacingY);
    MORVA_PROPERTY(useFloatSpacing);
    MORVA_PROPERTY(floatSpacingX);
    MORVA_PROPERTY(floatSpacingY);
    MORVA_GETTER(effectiveSpacingX);
    MORVA_GETTER(effectiveSpacingY);
    MORVA_PROPERTY(supportEncoding);
    MORVA_PROPERTY(symbolStyle);
    MORVA_PROPERTY(overflowMethod);
    MORVA_PROPERTY(effectStyle);
    MORVA_PROPERTY(effectColor);
    MORVA_PROPERTY(effectDistance);
    MORVA_PROPERTY(maxLineCount);
    MORVA_PROPERTY(multiLine);
    MORVA_PROPERTY(shrinkToFit);
    MORVA_PROPERTY(lineWidth);
    MORVA_PROPERTY(lineHeight);
    MORVA_PROPERTY(shouldBeProcessed);
    MORVA_GETTER(keepCrisp);
    MORVA_GETTER(defaultFontSize);
    MORVA_GETTER(isValid);
    MORVA_GETTER(processedText);
    MORVA_GETTER(printedSize);
    MORVA_GETTER(isAnchoredHorizontally, kVirtual);
    MORVA_GETTER(isAnchoredVertically, kVirtual);
    MORVA_GETTER(localCorners, kVirtual);
    MORVA_GETTER(worldCorners, kVirtual);
    MORVA_METHOD(GetSides, kVirtual);
    MORVA_METHOD(OnInit, kVirtual);
    MORVA_METHOD(OnDisable, kVirtual);
    MORVA_METHOD(OnAnchor, kVirtual);
    MORVA_METHOD(OnStart, kVirtual);
    MORVA_GETTER(localSize, kVirtual);
    MORVA_GETTER(drawingDimensions, kVirtual);
    MORVA_METHOD(MarkAsChanged, kVirtual);
    MORVA_METHOD(UpgradeFrom265, kVirtual);
    MORVA_METHOD(MakePixelPerfect, kVirtual);
    MORVA_METHOD(OnFill, kVirtual);
    MORVA_METHOD(AssumeNaturalSize);
    MORVA_METHOD(SetCurrentProgress);
    MORVA_METHOD(SetCurrentPercent);
    MORVA_METHOD(SetCurrentSelection);
    MORVA_METHOD(ProcessAndRequest);
    MORVA_METHOD(SetActiveFont).Params("fnt");
    MORVA_METHOD(OnFontTextureChanged);
    // Methods with several overloads are registered one by one with their full signature, since
    // the name alone would not tell which is meant.
    MORVA_OVERLOAD(ProcessText, (void()));
    MORVA_OVERLOAD(ProcessText, (void(bool, bool))).Params("legacyMode, full");
    MORVA_METHOD(UpdateLiroText);
    MORVA_METHOD(ApplyShadow).Params("verts, uvs, cols, start, end, x, y");
    MORVA_METHOD(ApplyOffset).Params("verts, start");
    MORVA_METHOD(PrintOverlay).Params("start, end, caret, highlight, caretColor, highlightColor");
    MORVA_OVERLOAD(GetCharacterIndexAtPosition, (int32_t(Vector3, bool))).Params("worldPos, precise");
    MORVA_OVERLOAD(GetCharacterIndexAtPosition, (int32_t(Vector2, bool))).Params("localPos, precise");
    MORVA_OVERLOAD(GetCharacterIndex, (int32_t(Vector3))).Params("worldPos");
    MORVA_OVERLOAD(GetCharacterIndex, (int32_t(Vector2))).Params("localPos");
    MORVA_OVERLOAD(GetCharacterIndex, (int32_t(int32_t, MorvaEngine::KeyCode))).Params("currentIndex, key");
    MORVA_OVERLOAD(GetWordAtPosition, (String * (Vector3))).Params("worldPos");
    MORVA_OVERLOAD(GetWordAtPosition, (String * (Vector2))).Params("localPos");
    MORVA_METHOD(GetWordAtCharacterIndex).Params("characterIndex");
    MORVA_OVERLOAD(GetUrlAtPosition, (String * (Vector3))).Params("worldPos");
    MORVA_OVERLOAD(GetUrlAtPosition, (String * (Vector2))).Params("localPos");
    MORVA_METHOD(GetUrlAtCharacterIndex).Params("characterIndex");
    MORVA_OVERLOAD(Wrap, (bool(String*, String*&))).Params("text, final");
    MORVA_OVERLOAD(Wrap, (bool(String*, String*&, int32_t))).Params("text, final, height");
    MORVA_METHOD(CalculateOffsetToFit).Params("text");
}
