/*
 * Keeps a bounded list of paragraphs and writes the part that fits into a label. Rebuild wraps
 * each paragraph and counts the lines, then UpdateVisibleText picks the window of lines that
 * mScroll, a fraction from 0 to 1, points at. Adding text or resizing the label needs the full
 * Rebuild, while scrolling only needs UpdateVisibleText. With a scroll bar set, a new scroll value
 * goes to the bar first and comes back through OnScrollBar.
 */
#include "ui-toolkit/core/text/UITextList.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/math/Mathf.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

managed::Array<char16_t>* UITextList::NewSeparator() {
    auto* sep = managed::Array<char16_t>::New(1);
    sep->Get()[0] = u'\n';
    return sep;
}

bool UITextList::get_isValid() { return textLabel && managed::IsAlive(textLabel->get_ambigiousFont()); }

int32_t UITextList::get_paragraphCount() const { return mParagraphs != nullptr ? mParagraphs->size : 0; }

// Index 0 is the oldest paragraph. An index out of range gives null.
UITextList::Paragraph* UITextList::GetParagraph(int32_t index) const {
    if (mParagraphs == nullptr || index < 0 || index >= mParagraphs->size) return nullptr;
    return mParagraphs->buffer->Get()[index];
}

float UITextList::get_lineHeight() {
    if (!textLabel) return 20.0f;
    return static_cast<float>(textLabel->get_fontSize()) + textLabel->get_effectiveSpacingY();
}

// The lines that fit the label's height; none for a line height that gives no count.
int32_t UITextList::VisibleLineCount() {
    const float lh = get_lineHeight();
    // Callers check get_isValid first, because the label is read below and get_lineHeight returns
    // 20 even without one. The negated test also catches NaN. A height of 110 with a line height
    // of 20 gives 5 lines.
    if (!(lh > 0.0f)) return 0;
    const float lines = std::floor(static_cast<float>(textLabel->get_height()) / lh);
    // Converting a float beyond the int32_t range is undefined, so a tiny line height is capped
    // here.
    return lines >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(lines);
}

// Counted in lines, not pixels: how many lines do not fit the label. Zero means there is nothing
// to scroll, and OnScroll and OnDrag test for it before dividing.
int32_t UITextList::get_scrollHeight() {
    if (!get_isValid()) return 0;
    const int32_t extra = mTotalLines - VisibleLineCount();
    return extra > 0 ? extra : 0;
}

void UITextList::set_scrollValue(float value) {
    value = MorvaEngine::Mathf::Clamp01(value);
    if (!get_isValid() || mScroll == value) return;
    if (scrollBar) {
        // The bar's change callback applies it.
        scrollBar->set_value(value);
    } else {
        mScroll = value;
        UpdateVisibleText();
    }
}

void UITextList::OnScrollBar() {
    UIProgressBar* bar = UIProgressBar::current.Get();
    if (!managed::IsAlive(bar)) return;
    // Written directly and not through set_scrollValue, which would send the value back to the bar
    // instead of storing it.
    mScroll = bar->get_value();
    UpdateVisibleText();
}

void UITextList::Clear() {
    if (mParagraphs != nullptr) mParagraphs->Clear();
    UpdateVisibleText();
}

// The flag is ignored: both overloads rebuild. Once the history is full, the oldest entry is taken
// from the front, given the new text and appended, so with a history of 50 the 51st call creates
// no new paragraph.
void UITextList::Add(System::String* text, bool) {
    if (mParagraphs == nullptr) mParagraphs = managed::New<BetterList<Paragraph*>>();
    Paragraph* ce = nullptr;
    // A history below one still keeps the newest paragraph.
    if (mParagraphs->size < paragraphHistory || mParagraphs->size == 0) {
        ce = managed::New<Paragraph>();
    } else {
        ce = mParagraphs->buffer->Get()[0];
        mParagraphs->RemoveAt(0);
    }
    ce->text = text;
    mParagraphs->Add(ce);
    Rebuild();
}

void UITextList::Rebuild() {
    if (!get_isValid()) return;
    textLabel->UpdateLiroText();
    // Set after UpdateLiroText has loaded the label's settings, so that wrapping is limited by the
    // width and not cut off at the label's height. The lines beyond it are needed for scrolling.
    LiroText::rectHeight = 1000000;
    LiroText::regionHeight = 1000000;
    mTotalLines = 0;
    const int32_t count = get_paragraphCount();
    for (int32_t i = 0; i < count; ++i) {
        Paragraph* p = mParagraphs->buffer->Get()[i];
        System::String* final = nullptr;
        LiroText::WrapText(p->text, final);
        p->lines = managed::StringOps::Split(final != nullptr ? final : System::String::Empty(), u"\n");
        mTotalLines += p->lines->Length();
    }
    // The bar size is the share of lines on show: 40 lines with 10 visible give 1 - 30 / 40 =
    // 0.25. A plain progress bar fails the cast and gets no size.
    if (auto* sb = managed::As<UIScrollBar*>(scrollBar.Get()); managed::IsAlive(sb)) {
        sb->set_barSize(
            mTotalLines == 0 ? 1.0f : 1.0f - static_cast<float>(get_scrollHeight()) / static_cast<float>(mTotalLines));
    }
    UpdateVisibleText();
}

void UITextList::UpdateVisibleText() {
    if (!get_isValid()) return;
    if (mTotalLines == 0) {
        textLabel->set_text(System::String::Empty());
        return;
    }
    const int32_t maxLines = VisibleLineCount();
    const int32_t offset = mTotalLines - maxLines > 0 ? mTotalLines - maxLines : 0;
    int32_t skip = MorvaEngine::Mathf::RoundToInt(mScroll * static_cast<float>(offset));
    if (skip < 0) skip = 0;
    auto* sb = managed::New<System::Text::StringBuilder>();
    int32_t shown = 0;
    const int32_t count = get_paragraphCount();
    for (int32_t i = 0; i < count && shown < maxLines; ++i) {
        Paragraph* p = mParagraphs->buffer->Get()[i];
        // A paragraph added while the list was invalid has no lines until a Rebuild succeeds.
        if (p->lines == nullptr) continue;
        for (int32_t b = 0; b < p->lines->Length() && shown < maxLines; ++b) {
            if (skip > 0) {
                --skip;
                continue;
            }
            if (sb->get_Length() > 0) sb->Append(u'\n');
            sb->Append(p->lines->Get()[b]);
            ++shown;
        }
    }
    textLabel->set_text(sb->ToString());
}

void UITextList::OnScroll(float val) {
    const int32_t sh = get_scrollHeight();
    // The wheel step becomes a number of lines, then a fraction of the range: 0.1 at a line height
    // of 20 is 2 lines, or 0.05 when 40 lines are hidden. set_scrollValue clamps the result.
    if (sh != 0) set_scrollValue(mScroll - val * get_lineHeight() / static_cast<float>(sh));
}

void UITextList::OnDrag(MorvaEngine::Vector2 delta) {
    const int32_t sh = get_scrollHeight();
    // A label with no line height has no line to drag by.
    if (sh != 0 && get_lineHeight() > 0.0f)
        set_scrollValue(mScroll + (delta.y / get_lineHeight()) / static_cast<float>(sh));
}

void UITextList::Start() {
    if (!textLabel) textLabel = GetComponentInChildren<UILabel>();
    // Registered before the scroll value is set below, since with a bar that value reaches mScroll
    // only through this callback.
    if (scrollBar) {
        EventDelegate::Add(scrollBar->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UITextList::OnScrollBar));
    }
    // Nothing to show into: the list stays invalid until a label is set.
    if (!textLabel) return;
    textLabel->set_overflowMethod(UILabel::Overflow::ClampContent);
    if (style == Style::Chat) {
        textLabel->set_pivot(UIWidget::Pivot::BottomLeft);
        set_scrollValue(1.0f);
    } else {
        textLabel->set_pivot(UIWidget::Pivot::TopLeft);
        set_scrollValue(0.0f);
    }
}

void UITextList::Update() {
    if (!get_isValid()) return;
    // The stored size starts at 0 by 0, so the first update with a valid, sized label also
    // rebuilds and wraps what was added earlier.
    if (textLabel->get_width() != mLastWidth || textLabel->get_height() != mLastHeight) {
        mLastWidth = textLabel->get_width();
        mLastHeight = textLabel->get_height();
        Rebuild();
    }
}

MORVA_BIND(UITextListParagraph) {
    MORVA_FIELD(text);
    MORVA_FIELD(lines);
}

MORVA_BIND(UITextList) {
    using namespace managed;
    // Marks runtime state that is not serialized. The label, bar, style and history are bound
    // without it.
    constexpr uint32_t kProtected = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_FIELD(textLabel);
    MORVA_FIELD(scrollBar);
    MORVA_FIELD(style);
    MORVA_FIELD(paragraphHistory);
    MORVA_FIELD(mSeparator, kProtected);
    MORVA_FIELD(mParagraphs, kProtected);
    MORVA_FIELD(mScroll, kProtected);
    MORVA_FIELD(mTotalLines, kProtected);
    MORVA_FIELD(mLastWidth, kProtected);
    MORVA_FIELD(mLastHeight, kProtected);
    MORVA_GETTER(isValid);
    MORVA_PROPERTY(scrollValue);
    MORVA_GETTER(lineHeight);
    MORVA_GETTER(scrollHeight);
    MORVA_METHOD(Clear);
    MORVA_OVERLOAD(Add, (void(System::String*))).Params("text");
    MORVA_OVERLOAD(Add, (void(System::String*, bool))).Params("text, updateVisible");
    MORVA_METHOD(OnScroll).Params("val");
    MORVA_METHOD(OnDrag).Params("delta");
    MORVA_METHOD(Rebuild);
    MORVA_METHOD(UpdateVisibleText);
    MORVA_METHOD(OnScrollBar);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}
