/*
 * Runs a drop-down list that is built when opened and destroyed when closed. Show creates a child
 * object with a background, a highlight and one label per item, and a non-null mChild means the
 * list is open. The labels report back through listeners: hover moves the highlight, press
 * selects, click closes. Select passes the item's text to set_value, which announces it through
 * TriggerCallbacks. OnEnable first moves older font and size fields into the current ones, because
 * Show refuses to open without a usable font. While open, the list takes the keys over from
 * UIKeyNavigation, and Close hands them back.
 */
#include "ui-toolkit/interaction/UIPopupList.h"

#include <algorithm>
#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenColor.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenScale.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/UIEventListener.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/interaction/UIKeyNavigation.h"
#include "ui-toolkit/interaction/UIPlaySound.h"

managed::StaticRoot<UIPopupList> UIPopupList::current{managed::StaticImage::Game};

namespace {
using PopupGO = MorvaEngine::GameObject;
using PopupVector3 = MorvaEngine::Vector3;

// The engine's rounding: halves away from zero, saturated (stored paddings may be anything).
int32_t PopupRound(float v) { return MorvaEngine::Mathf::RoundToInt(v); }

// Returns the first match, so duplicate texts share the index of the earliest one, or -1 when the
// text is absent.
int32_t IndexOfItem(managed::List<System::String*>* items, System::String* text) {
    for (int32_t i = 0; i < items->Count(); ++i)
        if (System::String::Equals((*items)[i], text)) return i;
    return -1;
}

// Accepts a null tween, so callers can wrap a Begin call without checking its result.
template <class T>
T* TweenedEaseOut(T* tween) {
    if (tween != nullptr) tween->method = UITweenerMethod::EaseOut;
    return tween;
}
}  // namespace

UIPopupList::UIPopupList()
    : items(managed::New<managed::List<System::String*>>()),
      itemData(managed::New<managed::List<System::Object*>>()),
      onChange(managed::New<managed::List<EventDelegate*>>()),
      mLabelList(managed::New<managed::List<UILabel*>>()),
      functionName(MORVA_LITERAL("OnSelectionChange")) {}

// --- Properties ---

void UIPopupList::set_value(System::String* value) {
    // Announces even when the value is unchanged. Null clears the selection without telling
    // anyone.
    mSelectedItem = value;
    if (mSelectedItem != nullptr) TriggerCallbacks();
}

// Pairs items and itemData by index. A missing selection or a shorter data list gives null, and
// duplicate texts give the first one's data.
System::Object* UIPopupList::get_data() {
    int32_t index = IndexOfItem(items, mSelectedItem);
    return index > -1 && index < itemData->Count() ? (*itemData)[index] : nullptr;
}

MorvaEngine::Object* UIPopupList::get_ambigiousFont() {
    if (trueTypeFont) return trueTypeFont.Get();
    if (bitmapFont) return bitmapFont.Get();
    return font.Get();
}

// The three font fields exclude each other here: setting one kind clears the rest. A value of any
// other type changes nothing.
void UIPopupList::set_ambigiousFont(MorvaEngine::Object* value) {
    if (auto* ttf = managed::As<MorvaEngine::Font*>(value)) {
        trueTypeFont = ttf;
        bitmapFont = nullptr;
        font = nullptr;
    } else if (auto* bmf = managed::As<UIFont*>(value)) {
        bitmapFont = bmf;
        trueTypeFont = nullptr;
        font = nullptr;
    }
}

// The older font field does not count, since OnEnable moves it into one of these two.
bool UIPopupList::get_isValid() const { return bitmapFont || trueTypeFont; }

// Multiplied by the active scale this gives the row height. A bitmap font of default size 32 with
// fontSize 16 gives 32 and 0.5, so 16; a TrueType font gives 16 and 1.
int32_t UIPopupList::get_activeFontSize() {
    return (trueTypeFont || !bitmapFont) ? fontSize : bitmapFont->get_defaultSize();
}

float UIPopupList::get_activeFontScale() {
    return (trueTypeFont || !bitmapFont)
               ? 1.0f
               : static_cast<float>(fontSize) / static_cast<float>(bitmapFont->get_defaultSize());
}

// The state lives in the enabled flag of UIKeyNavigation, not in a field. Without that component
// the getter is true and the setter does nothing.
bool UIPopupList::get_handleEvents() {
    auto* keys = GetComponent<UIKeyNavigation>();
    return !managed::IsAlive(keys) || !keys->get_enabled();
}

void UIPopupList::set_handleEvents(bool value) {
    auto* keys = GetComponent<UIKeyNavigation>();
    if (managed::IsAlive(keys)) keys->set_enabled(!value);
}

void UIPopupList::Clear() {
    items->Clear();
    itemData->Clear();
}

void UIPopupList::AddItem(System::String* text, System::Object* data) {
    // Both lists grow together, also for null data, so that get_data finds the right index.
    items->Add(text);
    itemData->Add(data);
}

// --- Announcing ---

void UIPopupList::TriggerCallbacks() {
    // A callback that sets this list's value again stores it but does not announce it, which
    // prevents endless recursion. Announcements of different lists may nest, so the previous
    // current is restored afterwards.
    if (current.Get() == this) return;
    UIPopupList* before = current.Get();
    current = this;
    struct Restore {
        UIPopupList* before;
        ~Restore() { current = before; }
    } restore{before};
    if (mLegacyEvent != nullptr) mLegacyEvent->Invoke(mSelectedItem);
    // The receiver message is only a fallback for when onChange has no valid callback.
    if (EventDelegate::IsValid(onChange)) {
        EventDelegate::Execute(onChange);
    } else if (eventReceiver && !System::String::IsNullOrEmpty(functionName)) {
        eventReceiver->SendMessage(functionName, mSelectedItem, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    }
}

// --- Messages ---

void UIPopupList::OnEnable() {
    if (EventDelegate::IsValid(onChange)) {
        eventReceiver = nullptr;
        functionName = nullptr;
    }
    // Moves the older font field to its proper place, then clears it so that this happens once. An
    // existing bitmap font is not replaced by a non-dynamic one.
    if (font) {
        if (font->get_isDynamic()) {
            trueTypeFont = font->get_dynamicFont();
            fontStyle = font->get_dynamicFontStyle();
            mUseDynamicFont = true;
        } else if (!bitmapFont) {
            bitmapFont = font.Get();
            mUseDynamicFont = false;
        }
        font = nullptr;
    }
    // Turns the older scale into a size: default size 20 at scale 0.8 gives 16. Zero marks it as
    // done.
    if (textScale != 0.0f) {
        fontSize = bitmapFont ? PopupRound(static_cast<float>(bitmapFont->get_defaultSize()) * textScale) : 16;
        textScale = 0.0f;
    }
    // Must come after the size conversion, which still needs the bitmap font's default size.
    if (!trueTypeFont && bitmapFont && bitmapFont->get_isDynamic()) {
        trueTypeFont = bitmapFont->get_dynamicFont();
        bitmapFont = nullptr;
    }
}

void UIPopupList::OnValidate() {
    MorvaEngine::Font* ttf = trueTypeFont.Get();
    UIFont* fnt = bitmapFont.Get();
    bitmapFont = nullptr;
    trueTypeFont = nullptr;
    // When both fonts are set, the kind not used so far wins, as it is the new one. With
    // mUseDynamicFont true and a bitmap font added, the bitmap font is taken.
    if (managed::IsAlive(ttf) && (!managed::IsAlive(fnt) || !mUseDynamicFont)) {
        bitmapFont = nullptr;
        trueTypeFont = ttf;
        mUseDynamicFont = true;
    } else if (managed::IsAlive(fnt)) {
        if (fnt->get_isDynamic()) {
            trueTypeFont = fnt->get_dynamicFont();
            fontStyle = fnt->get_dynamicFontStyle();
            fontSize = fnt->get_defaultSize();
            mUseDynamicFont = true;
        } else {
            bitmapFont = fnt;
            mUseDynamicFont = false;
        }
    } else {
        trueTypeFont = ttf;
        mUseDynamicFont = true;
    }
}

void UIPopupList::Start() {
    // Becomes a normal onChange callback before the first value is announced below, so the label
    // also receives that value.
    if (textLabel) {
        EventDelegate::Add(
            onChange, managed::NewDelegate<EventDelegate::Callback>(textLabel.Get(), &UILabel::SetCurrentSelection));
        textLabel = nullptr;
    }
    if (!MorvaEngine::Application::get_isPlaying()) return;
    // An empty selection takes the first item; a stored one is announced again, so listeners start
    // in step with the list.
    if (System::String::IsNullOrEmpty(mSelectedItem)) {
        if (items->Count() > 0) set_value((*items)[0]);
    } else {
        System::String* s = mSelectedItem;
        mSelectedItem = nullptr;
        set_value(s);
    }
}

// Repeats the announcement so listeners can refresh their text. Labels of an open list are not
// rebuilt.
void UIPopupList::OnLocalize() {
    if (isLocalized) TriggerCallbacks();
}

void UIPopupList::OnClick() {
    if (openOn == OpenOn::DoubleClick || openOn == OpenOn::Manual) return;
    // In this mode only touch id -2 opens the list. The remaining mode accepts any click.
    if (openOn == OpenOn::RightClick && UICamera::currentTouchID != -2) return;
    Show();
}

void UIPopupList::OnDoubleClick() {
    if (openOn == OpenOn::DoubleClick) Show();
}

void UIPopupList::OnKey(MorvaEngine::KeyCode key) {
    // Keys are ignored while an enabled UIKeyNavigation owns them, which Show and Close switch.
    if (!get_enabled() || !LiroTools::GetActive(get_gameObject()) || !get_handleEvents()) return;
    const int32_t code = static_cast<int32_t>(key);
    if (code == 27) {
        Close();
        return;
    }
    int32_t index = mLabelList->IndexOf(mHighlightedLabel.Get());
    // No highlighted label counts as the first row. When the list is closed there are no labels,
    // so neither move below does anything.
    if (index == -1) index = 0;
    if (code == 274) {
        // Moves by one row and stops at the ends. Each step goes through Select, so the value
        // changes and is announced while the list stays open.
        if (index + 1 < mLabelList->Count()) Select((*mLabelList)[index + 1], false);
    } else if (code == 273) {
        if (index > 0) Select((*mLabelList)[index - 1], false);
    }
}

void UIPopupList::OnSelect(bool isSelected) {
    // Covers a list whose owner was selected. One opened at the touch point is watched by
    // CloseIfUnselected instead.
    if (!isSelected) Close();
}

void UIPopupList::OnDisable() { Close(); }

// --- Items ---

void UIPopupList::OnItemHover(PopupGO* go, bool isOver) {
    // Moves the highlight only; the value stays the same until a press.
    if (isOver) Highlight(go->GetComponent<UILabel>(), false);
}

void UIPopupList::OnItemPress(PopupGO* go, bool isPressed) {
    // The choice is made on press and OnItemClick closes afterwards, so a press that never becomes
    // a click leaves the list open.
    if (isPressed) Select(go->GetComponent<UILabel>(), true);
}

void UIPopupList::OnItemClick(PopupGO*) { Close(); }

// Shifts the highlight so its border lies around the label. A label at (10, -5, -1) with borders
// of 4 and pixel size 1 gives (6, -1, 0); the larger z keeps it apart from the label's own plane.
UIPopupList::Vector3 UIPopupList::GetHighlightPosition() {
    if (!mHighlightedLabel || !mHighlight) return Vector3{0.0f, 0.0f, 0.0f};
    UISpriteData* sp = mHighlight->GetAtlasSprite();
    if (sp == nullptr) return Vector3{0.0f, 0.0f, 0.0f};
    float scale = atlas->get_pixelSize();
    Vector3 pos = mHighlightedLabel->get_cachedTransform()->get_localPosition();
    return Vector3{pos.x - static_cast<float>(sp->borderLeft) * scale,
                   pos.y + static_cast<float>(sp->borderTop) * scale, pos.z + 1.0f};
}

void UIPopupList::Highlight(UILabel* lbl, bool instant) {
    if (!mHighlight) return;
    // Remembered even when the sprite is missing, because OnKey finds the current row by it.
    mHighlightedLabel = lbl;
    if (mHighlight->GetAtlasSprite() == nullptr) return;
    Vector3 pos = GetHighlightPosition();
    if (instant || !isAnimated) {
        mHighlight->get_cachedTransform()->set_localPosition(pos);
        return;
    }
    TweenedEaseOut(TweenPosition::Begin(mHighlight->get_gameObject(), 0.1f, pos));
    // Allows one follower coroutine at a time. A running one reads mHighlightedLabel afresh, so it
    // picks up the new label by itself.
    if (!mTweening) {
        mTweening = true;
        StartCoroutine(MORVA_LITERAL("UpdateTweenPosition"));
    }
}

// Aims the tween again on each step, because the label may itself still be sliding during the
// opening animation. It ends when the tween is disabled or gone, and clearing mTweening lets the
// next highlight start a new one.
managed::Enumerator UIPopupList::UpdateTweenPosition() {
    if (mHighlight && mHighlightedLabel) {
        auto* tp = mHighlight->GetComponent<TweenPosition>();
        while (managed::IsAlive(tp) && tp->get_enabled()) {
            tp->to = GetHighlightPosition();
            co_yield nullptr;
        }
    }
    mTweening = false;
}

void UIPopupList::Select(UILabel* lbl, bool instant) {
    Highlight(lbl, instant);
    auto* listener = lbl->get_gameObject()->GetComponent<UIEventListener>();
    // Uses the item text stored in the listener rather than the label's text, which may be
    // translated.
    set_value(managed::IsAlive(listener) ? managed::As<System::String*>(listener->parameter) : nullptr);
    auto* sounds = GetComponents<UIPlaySound>();
    for (int32_t i = 0; i < sounds->Length(); ++i) {
        UIPlaySound* snd = sounds->Get()[i];
        // Plays the owner's click sounds here directly, because the press landed on an item label
        // and not on the owner.
        if (snd->trigger == UIPlaySound::Trigger::OnClick)
            LiroTools::PlaySound(snd->audioClip.Get(), snd->volume, 1.0f);
    }
}

// Remembers the selection at its start and compares it on each resume. The first change closes the
// list and ends the coroutine.
managed::Enumerator UIPopupList::CloseIfUnselected() {
    PopupGO* sel = UICamera::get_selectedObject();
    for (;;) {
        co_yield nullptr;
        if (UICamera::get_selectedObject() != sel) {
            Close();
            break;
        }
    }
}

// --- Opening and closing ---

void UIPopupList::AnimateColor(UIWidget* widget) {
    // The final colour is read before alpha is set to zero, so the widget fades in to its own
    // alpha.
    Color c = widget->get_color();
    widget->set_color(Color{c.r, c.g, c.b, 0.0f});
    TweenedEaseOut(TweenColor::Begin(widget->get_gameObject(), animSpeed, c));
}

void UIPopupList::AnimatePosition(UIWidget* widget, bool placeAbove, float bottom) {
    MorvaEngine::Transform* t = widget->get_cachedTransform();
    Vector3 target = t->get_localPosition();
    // Rows start gathered at one edge, the top for a list below or the bottom for one above, and
    // slide to their laid-out places.
    t->set_localPosition(Vector3{target.x, placeAbove ? bottom : 0.0f, target.z});
    TweenedEaseOut(TweenPosition::Begin(widget->get_gameObject(), animSpeed, target));
}

void UIPopupList::AnimateScale(UIWidget* widget, bool placeAbove, float bottom) {
    (void)bottom;
    PopupGO* go = widget->get_gameObject();
    MorvaEngine::Transform* t = widget->get_cachedTransform();
    // The height of a single row with its borders. Row height 16 and border 4 give 24, so a
    // background 120 high starts at a y scale of 0.2.
    float minHeight = static_cast<float>(get_activeFontSize()) * get_activeFontScale() + mBgBorder * 2.0f;
    float height = static_cast<float>(widget->get_height());
    t->set_localScale(Vector3{1.0f, minHeight / height, 1.0f});
    TweenedEaseOut(TweenScale::Begin(go, animSpeed, Vector3{1.0f, 1.0f, 1.0f}));
    // The pivot is at the top, so a list above must also move up as it grows. In the example above
    // it starts 96 lower, which keeps its bottom edge in place.
    if (placeAbove) {
        Vector3 pos = t->get_localPosition();
        t->set_localPosition(Vector3{pos.x, pos.y - height + minHeight, pos.z});
        TweenedEaseOut(TweenPosition::Begin(go, animSpeed, pos));
    }
}

void UIPopupList::Animate(UIWidget* widget, bool placeAbove, float bottom) {
    AnimateColor(widget);
    AnimatePosition(widget, placeAbove, bottom);
}

void UIPopupList::Show() {
    // An open list also ends up here, so a second click on the owner closes it.
    if (!get_enabled() || !LiroTools::GetActive(get_gameObject()) || mChild.Get() != nullptr || !atlas ||
        !get_isValid() || items->Count() == 0) {
        Close();
        return;
    }
    mLabelList->Clear();
    if (!mPanel) {
        mPanel = UIPanel::Find(get_transform());
        // The panel is cached after the first search; without one nothing has been built yet and
        // the list stays closed.
        if (!mPanel) return;
    }
    set_handleEvents(true);

    MorvaEngine::Transform* myTrans = get_transform();
    MorvaEngine::Transform* parent = myTrans->get_parent();
    PopupGO* child = managed::New<PopupGO>(MORVA_LITERAL("Drop-down List"));
    // Stored straight away, so Close can still remove the object if building stops early.
    mChild = child;
    child->set_layer(get_gameObject()->get_layer());
    MorvaEngine::Transform* t = child->get_transform();
    t->set_parent(parent);

    Vector3 min;
    Vector3 max;
    Vector3 pos;
    // Opened by code while another object is selected: the list goes to the last touch point,
    // converted from screen to parent space. Min and max are then equal, so the owner's size plays
    // no part. OnSelect does not report the loss of selection here, hence the watching coroutine,
    // restarted for this opening.
    if (openOn == OpenOn::Manual && UICamera::get_selectedObject() != get_gameObject()) {
        StopCoroutine(MORVA_LITERAL("CloseIfUnselected"));
        Vector2 touch = UICamera::lastTouchPosition;
        min = mPanel->get_anchorCamera()->ScreenToWorldPoint(Vector3{touch.x, touch.y, 0.0f});
        min = parent->InverseTransformPoint(min);
        max = min;
        t->set_localPosition(min);
        pos = t->get_position();
        StartCoroutine(MORVA_LITERAL("CloseIfUnselected"));
    } else {
        // The owner's bounds in the parent's space. The list hangs from the lower left corner, and
        // max serves the minimum width and the placement above.
        MorvaEngine::Bounds bounds = LiroMath::CalculateRelativeWidgetBounds(parent, myTrans, false, false);
        min = bounds.get_min();
        max = bounds.get_max();
        t->set_localPosition(min);
        pos = myTrans->get_position();
    }
    t->set_localRotation(MorvaEngine::Quaternion::get_identity());
    t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});

    // The background and its border.
    mBackground = LiroTools::AddSprite(child, atlas.Get(), backgroundSprite);
    // With top-left pivots, widths grow to the right and heights downward, so row positions below
    // are negative.
    mBackground->set_pivot(UIWidgetPivot::TopLeft);
    mBackground->set_depth(LiroTools::CalculateNextDepth(mPanel->get_gameObject()));
    mBackground->set_color(backgroundColor);
    MorvaEngine::Vector4 bgPadding = mBackground->get_border();
    mBgBorder = bgPadding.y;
    // Raised by its border so that the border lies outside the rows, which start at zero.
    mBackground->get_cachedTransform()->set_localPosition(Vector3{0.0f, bgPadding.y, 0.0f});

    // The highlight; without its sprite the list stays half built.
    mHighlight = LiroTools::AddSprite(child, atlas.Get(), highlightSprite);
    mHighlight->set_pivot(UIWidgetPivot::TopLeft);
    mHighlight->set_color(highlightColor);
    UISpriteData* hlsp = mHighlight->GetAtlasSprite();
    if (hlsp == nullptr) return;

    const float hlspHeight = static_cast<float>(hlsp->borderTop);
    const float fontHeight = static_cast<float>(get_activeFontSize());
    const float dynScale = get_activeFontScale();
    const float labelHeight = fontHeight * dynScale;
    float x = 0.0f;
    // The running top of the next row. With padding 4 and row height 16, three rows start at -4,
    // -24 and -44, and y ends at -64.
    float y = -padding.y;
    // A selection that is no longer among the items is dropped without an announcement, and the
    // first row is highlighted instead.
    if (IndexOfItem(items, mSelectedItem) < 0) mSelectedItem = nullptr;

    for (int32_t i = 0; i < items->Count(); ++i) {
        System::String* s = (*items)[i];
        auto* lbl = LiroTools::AddWidget<UILabel>(child);
        lbl->set_name(System::String::New(std::to_string(i)));
        lbl->set_pivot(UIWidgetPivot::TopLeft);
        lbl->set_bitmapFont(bitmapFont.Get());
        lbl->set_trueTypeFont(trueTypeFont.Get());
        lbl->set_fontSize(fontSize);
        lbl->set_fontStyle(fontStyle);
        lbl->set_text(isLocalized ? Localization::Get(s) : s);
        lbl->set_color(textColor);
        lbl->get_cachedTransform()->set_localPosition(Vector3{bgPadding.x + padding.x, y, -1.0f});
        // Free sizing lets the loop measure the widest text. The labels get a common fixed width
        // further down.
        lbl->set_overflowMethod(UILabelOverflow::ResizeFreely);
        lbl->set_alignment(alignment);
        x = std::max(x, lbl->get_printedSize().x);

        UIEventListener* listener = UIEventListener::Get(lbl->get_gameObject());
        listener->onHover = managed::NewDelegate<UIEventListener::BoolDelegate>(this, &UIPopupList::OnItemHover);
        listener->onPress = managed::NewDelegate<UIEventListener::BoolDelegate>(this, &UIPopupList::OnItemPress);
        listener->onClick = managed::NewDelegate<UIEventListener::VoidDelegate>(this, &UIPopupList::OnItemClick);
        // Keeps the untranslated item text, which Select later uses as the value.
        listener->parameter = s;

        // Placed without a tween. If several rows equal the selection, the last of them keeps the
        // highlight.
        if (System::String::Equals(mSelectedItem, s) || (i == 0 && System::String::IsNullOrEmpty(mSelectedItem)))
            Highlight(lbl, true);
        mLabelList->Add(lbl);
        y -= labelHeight + padding.y;
    }

    // Makes the list at least as wide as its owner. Owner width 200, scale 1, and border and
    // padding of 4 each give 184, which replaces a widest label of 120.
    x = std::max(x, (max.x - min.x) * dynScale - (bgPadding.x + padding.x) * 2.0f);
    const float cx = x * 0.5f;
    const float cy = -labelHeight * 0.5f;
    for (int32_t i = 0; i < mLabelList->Count(); ++i) {
        UILabel* lbl = (*mLabelList)[i];
        LiroTools::AddWidgetCollider(lbl->get_gameObject());
        // Switched off so the label does not undo the collider size set below, which is wider than
        // its text.
        lbl->autoResizeBoxCollider = false;
        auto* bc = lbl->GetComponent<MorvaEngine::BoxCollider>();
        if (managed::IsAlive(bc)) {
            Vector3 centre = bc->get_center();
            bc->set_center(Vector3{cx, cy, centre.z});
            // Row height plus padding equals the distance between rows, so there are no dead gaps
            // between the colliders.
            bc->set_size(Vector3{x, labelHeight + padding.y, 1.0f});
        } else if (auto* b2 = lbl->GetComponent<MorvaEngine::BoxCollider2D>(); managed::IsAlive(b2)) {
            b2->set_center(MorvaEngine::Vector2{cx, cy});
            b2->set_size(MorvaEngine::Vector2{x, labelHeight + padding.y});
        }
    }

    const int32_t lblWidth = PopupRound(x);
    // Adds back the margins left out above: 184 becomes 200, the full background width.
    x += (bgPadding.x + padding.x) * 2.0f;
    y -= bgPadding.y;
    mBackground->set_width(PopupRound(x));
    // Continuing the example, y is -68 after the border, so the height is 72: 64 for the rows and
    // 4 for each border.
    mBackground->set_height(PopupRound(-y + bgPadding.y));
    for (int32_t i = 0; i < mLabelList->Count(); ++i) {
        UILabel* lbl = (*mLabelList)[i];
        lbl->set_overflowMethod(UILabelOverflow::ShrinkContent);
        lbl->set_width(lblWidth);
    }
    // Doubled because the border stands out on both sides of the row. Right and bottom are taken
    // to equal left and top.
    const float scale = 2.0f * atlas->get_pixelSize();
    const float w = x - (bgPadding.x + padding.x) * 2.0f + static_cast<float>(hlsp->borderLeft) * scale;
    const float h = labelHeight + hlspHeight * scale;
    mHighlight->set_width(PopupRound(w));
    mHighlight->set_height(PopupRound(h));

    bool placeAbove = position == Position::Above;
    if (position == Position::Auto) {
        PopupGO* sel = UICamera::get_selectedObject();
        UICamera* cam = UICamera::FindCameraForLayer((sel != nullptr ? sel : get_gameObject())->get_layer());
        // An owner in the lower half of the view opens upward. Without a camera the list opens
        // below.
        if (managed::IsAlive(cam)) placeAbove = cam->get_cachedCamera()->WorldToViewportPoint(pos).y < 0.5f;
    }

    // Runs after the layout is complete, because the helpers take the current colours and
    // positions as their end points.
    if (isAnimated) {
        const float bottom = y + labelHeight;
        Animate(mHighlight.Get(), placeAbove, bottom);
        for (int32_t i = 0; i < mLabelList->Count(); ++i) Animate((*mLabelList)[i], placeAbove, bottom);
        AnimateColor(mBackground.Get());
        AnimateScale(mBackground.Get(), placeAbove, bottom);
    }

    // With y at -68 and border 4 the origin is max.y + 64. The background then spans from max.y -
    // 4 to max.y + 68, overlapping the owner by its border.
    if (placeAbove) t->set_localPosition(Vector3{min.x, max.y - y - bgPadding.y, min.z});

    // Fits the final rectangle into the panel. Width and height are the laid-out sizes, so the
    // opening scale does not affect the result.
    Vector3 topLeft = t->get_localPosition();
    const MorvaEngine::Vector2 constrainMin{topLeft.x, topLeft.y - static_cast<float>(mBackground->get_height())};
    const MorvaEngine::Vector2 constrainMax{topLeft.x + static_cast<float>(mBackground->get_width()), topLeft.y};
    Vector3 offset = mPanel->CalculateConstrainOffset(constrainMin, constrainMax);
    t->set_localPosition(Vector3{topLeft.x + offset.x, topLeft.y + offset.y, topLeft.z + offset.z});
}

void UIPopupList::Close() {
    // Makes repeated closing harmless; OnSelect, OnDisable and an item click may all ask for it.
    if (mChild.Get() == nullptr) return;
    mLabelList->Clear();
    set_handleEvents(false);
    PopupGO* child = mChild.Get();
    if (isAnimated) {
        auto* widgets = child->GetComponentsInChildren<UIWidget>();
        for (int32_t i = 0; i < widgets->Length(); ++i) {
            UIWidget* w = widgets->Get()[i];
            Color c = w->get_color();
            TweenedEaseOut(TweenColor::Begin(w->get_gameObject(), animSpeed, Color{c.r, c.g, c.b, 0.0f}));
        }
        // Disabled at once, so fading rows can no longer be pressed while they wait to be
        // destroyed.
        auto* colliders = child->GetComponentsInChildren<MorvaEngine::Collider>();
        for (int32_t i = 0; i < colliders->Length(); ++i) colliders->Get()[i]->set_enabled(false);
        // The delay equals the fade time, so the object goes when it has become transparent.
        MorvaEngine::Object::Destroy(child, animSpeed);
    } else {
        LiroTools::Destroy(child);
    }
    // Cleared even though the old object may still be fading, so Show can build a new list
    // straight away.
    mBackground = nullptr;
    mHighlight = nullptr;
    mChild = nullptr;
}

MORVA_BIND(UIPopupListLegacyEvent) {}

MORVA_BIND(UIPopupList) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(atlas);
    MORVA_FIELD(bitmapFont);
    MORVA_FIELD(trueTypeFont);
    MORVA_FIELD(fontSize);
    MORVA_FIELD(fontStyle);
    MORVA_FIELD(backgroundSprite);
    MORVA_FIELD(highlightSprite);
    MORVA_FIELD(position);
    MORVA_FIELD(alignment);
    MORVA_FIELD(items);
    MORVA_FIELD(itemData);
    MORVA_FIELD(padding);
    MORVA_FIELD(textColor);
    MORVA_FIELD(backgroundColor);
    MORVA_FIELD(highlightColor);
    MORVA_FIELD(isAnimated);
    MORVA_FIELD(isLocalized);
    MORVA_FIELD(openOn);
    MORVA_FIELD(onChange);
    // Saved although private, so that Start can announce the stored selection.
    MORVA_FIELD(mSelectedItem, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mPanel, kHidden);
    MORVA_FIELD(mChild, kHidden);
    MORVA_FIELD(mBackground, kHidden);
    MORVA_FIELD(mHighlight, kHidden);
    MORVA_FIELD(mHighlightedLabel, kHidden);
    MORVA_FIELD(mLabelList, kHidden);
    MORVA_FIELD(mBgBorder, kHidden);
    // This and the next four fields are saved so that OnEnable and Start can carry older settings
    // over.
    MORVA_FIELD(eventReceiver, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(functionName, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(textScale, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(font, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(textLabel, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mLegacyEvent, kHidden);
    MORVA_FIELD(mUseDynamicFont, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mTweening, kHidden);
    MORVA_PROPERTY(onSelectionChange);
    MORVA_GETTER(isOpen);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(selection);
    MORVA_GETTER(data);
    MORVA_PROPERTY(ambigiousFont);
    MORVA_GETTER(isValid);
    MORVA_GETTER(activeFontSize);
    MORVA_GETTER(activeFontScale);
    MORVA_PROPERTY(handleEvents);
    MORVA_METHOD(Clear);
    MORVA_OVERLOAD(AddItem, (void(System::String*))).Params("text");
    MORVA_OVERLOAD(AddItem, (void(System::String*, System::Object*))).Params("text, data");
    MORVA_METHOD(Show);
    MORVA_METHOD(Close);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnValidate);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnLocalize);
    MORVA_METHOD(OnClick);
    MORVA_METHOD(OnDoubleClick);
    MORVA_METHOD(OnKey).Params("key");
    MORVA_METHOD(OnSelect).Params("isSelected");
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(TriggerCallbacks);
    MORVA_METHOD(OnItemHover).Params("go, isOver");
    MORVA_METHOD(OnItemPress).Params("go, isPressed");
    MORVA_METHOD(OnItemClick).Params("go");
    MORVA_METHOD(Highlight).Params("lbl, instant");
    MORVA_METHOD(Select).Params("lbl, instant");
    MORVA_METHOD(UpdateTweenPosition);
    MORVA_METHOD(CloseIfUnselected);
    MORVA_METHOD(GetHighlightPosition);
    MORVA_METHOD(AnimateColor).Params("widget");
    MORVA_METHOD(AnimatePosition).Params("widget, placeAbove, bottom");
    MORVA_METHOD(AnimateScale).Params("widget, placeAbove, bottom");
    MORVA_METHOD(Animate).Params("widget, placeAbove, bottom");
}
