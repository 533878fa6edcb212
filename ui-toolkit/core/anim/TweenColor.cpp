/*
 * Tints a single target that is looked up on first use and then kept. The getter and setter test
 * the cached targets in the same order, so a value is read from the object it is written to.
 * OnUpdate blends from and to, and Begin starts from the colour currently shown.
 */
#include "ui-toolkit/core/anim/TweenColor.h"

#include "platform/managed/Binding.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/anim/TweenBegin.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

void TweenColor::Cache() {
    mCached = true;
    mWidget = GetComponent<UIWidget>();
    if (mWidget) return;
    mSr = GetComponent<MorvaEngine::SpriteRenderer>();
    if (mSr) return;
    MorvaEngine::Renderer* ren = get_renderer();
    // A live renderer ends the search even when its material is null; the light and the child
    // widgets are then not tried.
    if (managed::IsAlive(ren)) {
        mMat = ren->get_material();
        return;
    }
    mLight = get_light();
    if (!mLight) mWidget = GetComponentInChildren<UIWidget>();
}

TweenColor::Color TweenColor::get_value() {
    if (!mCached) Cache();
    if (mWidget) return mWidget->get_color();
    if (mMat) return mMat->get_color();
    if (mSr) return mSr->get_color();
    if (mLight) return mLight->get_color();
    return Color{0.0f, 0.0f, 0.0f, 1.0f};
}

void TweenColor::set_value(Color value) {
    if (!mCached) Cache();
    if (mWidget) {
        mWidget->set_color(value);
    } else if (mMat) {
        mMat->set_color(value);
    } else if (mSr) {
        mSr->set_color(value);
    } else if (mLight) {
        mLight->set_color(value);
        // Alpha plays no part in the test: (0, 0, 0) turns the light off and (0.02, 0, 0) turns it
        // on.
        mLight->set_enabled(value.r + value.g + value.b > 0.01f);
    }
}

void TweenColor::OnUpdate(float factor, bool) { set_value(Color::Lerp(from, to, factor)); }

TweenColor* TweenColor::Begin(MorvaEngine::GameObject* go, float duration, Color color) {
    TweenColor* comp = UITweener::Begin<TweenColor>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->get_value();
    comp->to = color;
    // Both ends must be set by now, since a duration of 0 applies the end colour immediately.
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

MORVA_BIND(TweenColor) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(color);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetCurrentValueToStart);
    MORVA_METHOD(SetCurrentValueToEnd);
    MORVA_METHOD(Begin);
}
