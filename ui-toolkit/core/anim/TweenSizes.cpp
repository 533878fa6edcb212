/*
 * Animates a widget's width, a widget's height and a transform's local scale. In all three,
 * OnUpdate writes the blended value first and then, if updateTable is set, asks the table above
 * for a new layout. The two integer tweens share one rounding helper, and all three share the
 * table helper, which works directly on the calling tween's own fields. Each Begin reads the
 * current value as the start, so a tween can take over from one in progress.
 */
#include "platform/managed/Binding.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/TweenBegin.h"
#include "ui-toolkit/core/anim/TweenHeight.h"
#include "ui-toolkit/core/anim/TweenScale.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace {
// The table above asks for a new layout after the step; without one the option switches itself off.
void RepositionTable(bool& updateTable, managed::Ref<UITable>& table, MorvaEngine::GameObject* go) {
    if (!updateTable) return;
    // The search up the hierarchy runs only while no table is cached, so later steps reuse the one
    // found first.
    if (!table) {
        table = LiroTools::FindInParents<UITable>(go);
        if (!table) {
            // The parameter refers to the tween's public field, so the option stays off for later
            // runs too, until someone sets it again.
            updateTable = false;
            return;
        }
    }
    table->set_repositionNow(true);
}

int32_t SizeAt(int32_t from, int32_t to, float factor) {
    return MorvaEngine::Mathf::RoundToInt(static_cast<float>(from) * (1.0f - factor) + static_cast<float>(to) * factor);
}
}  // namespace

// --- TweenWidth ---

UIWidget* TweenWidth::get_cachedWidget() {
    if (!mWidget) mWidget = GetComponent<UIWidget>();
    return mWidget.Get();
}

int32_t TweenWidth::get_value() { return managed::Ref<UIWidget>(get_cachedWidget())->get_width(); }
void TweenWidth::set_value(int32_t value) { managed::Ref<UIWidget>(get_cachedWidget())->set_width(value); }

void TweenWidth::OnUpdate(float factor, bool) {
    // The size has to be written before the table is asked, so that the layout works with this
    // step's width.
    set_value(SizeAt(from, to, factor));
    RepositionTable(updateTable, mTable, get_gameObject());
}

TweenWidth* TweenWidth::Begin(UIWidget* widget, float duration, int32_t width) {
    managed::Ref<UIWidget> w(widget);
    TweenWidth* comp = UITweener::Begin<TweenWidth>(w->get_gameObject(), duration);
    if (comp == nullptr) return nullptr;
    // Reads the widget that was passed in, not the tween's cached one, so the start value does not
    // depend on the cache.
    comp->from = w->get_width();
    comp->to = width;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

// --- TweenHeight ---

UIWidget* TweenHeight::get_cachedWidget() {
    if (!mWidget) mWidget = GetComponent<UIWidget>();
    return mWidget.Get();
}

int32_t TweenHeight::get_value() { return managed::Ref<UIWidget>(get_cachedWidget())->get_height(); }
void TweenHeight::set_value(int32_t value) { managed::Ref<UIWidget>(get_cachedWidget())->set_height(value); }

void TweenHeight::OnUpdate(float factor, bool) {
    // Ends may be in either order: 80 down to 40 at factor 0.5 gives 60.
    set_value(SizeAt(from, to, factor));
    RepositionTable(updateTable, mTable, get_gameObject());
}

TweenHeight* TweenHeight::Begin(UIWidget* widget, float duration, int32_t height) {
    managed::Ref<UIWidget> w(widget);
    TweenHeight* comp = UITweener::Begin<TweenHeight>(w->get_gameObject(), duration);
    if (comp == nullptr) return nullptr;
    comp->from = w->get_height();
    // Both ends are in place before the instant case is handled below.
    comp->to = height;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

// --- TweenScale ---

MorvaEngine::Transform* TweenScale::get_cachedTransform() {
    if (!mTrans) mTrans = get_transform();
    return mTrans.Get();
}

TweenScale::Vector3 TweenScale::get_value() {
    return managed::Ref<MorvaEngine::Transform>(get_cachedTransform())->get_localScale();
}
void TweenScale::set_value(Vector3 value) {
    managed::Ref<MorvaEngine::Transform>(get_cachedTransform())->set_localScale(value);
}

// Not clamped: a curve that leaves 0..1 overshoots.
void TweenScale::OnUpdate(float factor, bool) {
    // Each axis is blended on its own: (1, 1, 1) to (2, 1, 1) at factor 0.5 gives (1.5, 1, 1).
    set_value(from * (1.0f - factor) + to * factor);
    RepositionTable(updateTable, mTable, get_gameObject());
}

TweenScale* TweenScale::Begin(MorvaEngine::GameObject* go, float duration, Vector3 scale) {
    TweenScale* comp = UITweener::Begin<TweenScale>(go, duration);
    if (comp == nullptr) return nullptr;
    // This is the local scale, the same quantity that set_value writes, so scaling on parents does
    // not enter into either end.
    comp->from = comp->get_value();
    comp->to = scale;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

MORVA_BIND(TweenWidth) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_FIELD(updateTable);
    MORVA_GETTER(cachedWidget);
    MORVA_PROPERTY(value);
    // A second name for value: both reach the same getter and setter.
    MORVA_PROPERTY(width);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetCurrentValueToStart);
    MORVA_METHOD(SetCurrentValueToEnd);
    MORVA_METHOD(Begin);
}

MORVA_BIND(TweenHeight) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_FIELD(updateTable);
    MORVA_GETTER(cachedWidget);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(height);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetCurrentValueToStart);
    MORVA_METHOD(SetCurrentValueToEnd);
    MORVA_METHOD(Begin);
}

MORVA_BIND(TweenScale) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_FIELD(updateTable);
    MORVA_GETTER(cachedTransform);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(scale);
    // Registered as virtual because these two override the base class, whose Reset calls them.
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetCurrentValueToStart);
    MORVA_METHOD(SetCurrentValueToEnd);
    MORVA_METHOD(Begin);
}
