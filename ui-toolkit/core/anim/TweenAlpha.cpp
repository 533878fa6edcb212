/*
 * Fades one target, chosen on first use and then kept. Reads and writes both go through Cache, and
 * OnUpdate feeds the interpolated alpha to set_value. Begin takes the current alpha as the start,
 * so a fade restarted halfway continues without a jump.
 */
#include "ui-toolkit/core/anim/TweenAlpha.h"

#include "platform/managed/Binding.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/anim/TweenBegin.h"
#include "ui-toolkit/core/widgets/UIRect.h"

void TweenAlpha::Cache() {
    // Set before the search, so a search that finds nothing is not repeated either.
    mCached = true;
    mRect = GetComponent<UIRect>();
    mSr = GetComponent<MorvaEngine::SpriteRenderer>();
    if (!mRect && !mSr) {
        MorvaEngine::Renderer* ren = GetComponent<MorvaEngine::Renderer>();
        if (ren != nullptr) mMat = ren->get_material();
        // Children are searched only when the object has no rectangle, sprite renderer or material
        // of its own.
        if (!mMat) mRect = GetComponentInChildren<UIRect>();
    }
}

float TweenAlpha::get_value() {
    if (!mCached) Cache();
    if (mRect) return mRect->get_alpha();
    if (mSr) return mSr->get_color().a;
    return mMat ? mMat->get_color().a : 1.0f;
}

void TweenAlpha::set_value(float value) {
    if (!mCached) Cache();
    if (mRect) {
        mRect->set_alpha(value);
    } else if (mSr) {
        // Reads the colour, changes only its alpha and writes it back, which preserves red, green
        // and blue.
        MorvaEngine::Color c = mSr->get_color();
        c.a = value;
        mSr->set_color(c);
    } else if (mMat) {
        MorvaEngine::Color c = mMat->get_color();
        c.a = value;
        mMat->set_color(c);
    }
}

void TweenAlpha::OnUpdate(float factor, bool) { set_value(MorvaEngine::Mathf::Lerp(from, to, factor)); }

TweenAlpha* TweenAlpha::Begin(MorvaEngine::GameObject* go, float duration, float alpha) {
    TweenAlpha* comp = UITweener::Begin<TweenAlpha>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->get_value();
    comp->to = alpha;
    // Must follow the assignment of to, because an instant tween samples its end value here.
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

MORVA_BIND(TweenAlpha) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(alpha);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(Begin);
}
