/*
 * Fades a widget by driving its alpha between 0 and 1, in two variants. FadableView steps the
 * alpha itself once a frame, while TwoStepFadableView hands the change to TweenKit and waits on a
 * flag that the completion callback clears. In both, the public fade calls first snap the widget
 * to the opposite state and then start a coroutine. Awake has to run first, since it fetches the
 * widget that the other methods write to.
 */
#include "game/menus/character-theater/views/FadableView.h"

#include <algorithm>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::Color;
using MorvaEngine::Time;

// Despite the name, the result is a duration in seconds for a full fade, so a larger number is
// slower. Unlisted values take one second.
float FadableView::EnumToSpeed(FadeSpeed speed) {
    switch (speed) {
        case FadeSpeed::Fast:
            return 0.1f;
        case FadeSpeed::Normal:
            return 0.3f;
        case FadeSpeed::Slow:
            return 0.4f;
        case FadeSpeed::MoreSlow:
            return 0.6f;
        default:
            return 1.0f;
    }
}

void FadableView::Awake() {
    widget = GetComponent<UIWidget>();
    Hide();
}

void FadableView::Show() {
    widget->set_alpha(1.0f);
    isShown = true;
}

void FadableView::Hide() {
    widget->set_alpha(0.0f);
    isShown = false;
}

MorvaEngine::Coroutine* FadableView::FadeIn(FadeSpeed speed) {
    // Clears isShown as well as the alpha; without this, FadeInImpl would quit at its first check
    // on a view already shown.
    Hide();
    return StartCoroutine(FadeInImpl(EnumToSpeed(speed)));
}

MorvaEngine::Coroutine* FadableView::FadeOut(FadeSpeed speed) {
    Show();
    return StartCoroutine(FadeOutImpl(EnumToSpeed(speed)));
}

managed::Enumerator FadableView::FadeInImpl(float duration) {
    if (isShown) co_return;
    widget->set_alpha(0.0f);
    float v = 0.0f;
    while (v < 1.0f) {
        // Progress follows elapsed time, not frame count: with Slow (0.4 s) and 0.1 s frames, v
        // goes 0.25, 0.5, 0.75, 1. The clamp stops a long frame from overshooting.
        v = std::min(v + Time::get_deltaTime() / duration, 1.0f);
        widget->set_alpha(v);
        co_yield nullptr;
    }
    widget->set_alpha(1.0f);
    isShown = true;
}

managed::Enumerator FadableView::FadeOutImpl(float duration) {
    if (!isShown) co_return;
    widget->set_alpha(1.0f);
    float v = 1.0f;
    while (v > 0.0f) {
        v = std::max(v - Time::get_deltaTime() / duration, 0.0f);
        widget->set_alpha(v);
        co_yield nullptr;
    }
    widget->set_alpha(0.0f);
    // Changes at the end, so the view still counts as shown while it fades out.
    isShown = false;
}

void TwoStepFadableView::Awake() {
    widget = GetComponent<UIWidget>();
    Hide();
}

void TwoStepFadableView::Show() {
    widget->set_alpha(1.0f);
    isShown = true;
}

void TwoStepFadableView::Hide() {
    widget->set_alpha(0.0f);
    isShown = false;
}

MorvaEngine::Coroutine* TwoStepFadableView::FadeIn(bool useStepColor, float time, float maxStepColor) {
    Hide();
    return StartCoroutine(FadeInImpl(useStepColor, time, maxStepColor));
}

MorvaEngine::Coroutine* TwoStepFadableView::FadeOut(float time) {
    Show();
    return StartCoroutine(FadeOutImpl(time));
}

managed::Enumerator TwoStepFadableView::FadeInImpl(bool useStepColor, float time, float maxStepColor) {
    // Raised before the tween is launched, so that a completion callback can't be overwritten and
    // leave the wait loop running forever.
    fading = true;
    if (useStepColor && textures != nullptr) {
        for (UITexture* texture : *textures)
            if (managed::IsAlive(texture)) texture->set_color(Color{0, 0, 0, 1});
    }
    TweenKit::Tween::ValueTo(get_gameObject(), TweenKit::MakeHash("from", 0.0f, "to", 1.0f, "time", time, "onupdate",
                                                                  "OnUpdatedAlpha", "oncomplete", "OnCompletedFading"));
    // The second step: with time 0.6 and maxStepColor 0.5, the textures stay black for 0.3 s while
    // alpha rises, then brighten to half grey over the other 0.3 s. This tween has no completion
    // callback; the alpha tween alone ends the fade.
    if (useStepColor) {
        co_yield managed::New<MorvaEngine::WaitForSeconds>(time * 0.5f);
        TweenKit::Tween::ValueTo(get_gameObject(),
                                 TweenKit::MakeHash("from", 0.0f, "to", maxStepColor, "time", time * 0.5f, "onupdate",
                                                    "OnUpdatedTextureColor"));
    }
    while (fading) co_yield nullptr;
    isShown = true;
}

// Texture colours are left alone here, so a tint set by an earlier fade-in stays.
managed::Enumerator TwoStepFadableView::FadeOutImpl(float time) {
    fading = true;
    TweenKit::Tween::ValueTo(get_gameObject(), TweenKit::MakeHash("from", 1.0f, "to", 0.0f, "time", time, "onupdate",
                                                                  "OnUpdatedAlpha", "oncomplete", "OnCompletedFading"));
    while (fading) co_yield nullptr;
    isShown = false;
}

void TwoStepFadableView::OnUpdatedAlpha(float x) { widget->set_alpha(x); }

// Writes one grey level to red, green and blue, and keeps each texture's own alpha. Destroyed
// textures are skipped.
void TwoStepFadableView::OnUpdatedTextureColor(float x) {
    if (textures == nullptr) return;
    for (UITexture* texture : *textures)
        if (managed::IsAlive(texture)) texture->set_color(Color{x, x, x, texture->get_color().a});
}

void TwoStepFadableView::OnCompletedFading() { fading = false; }

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(FadableView) {
    MORVA_FIELD(widget);
    MORVA_GETTER(IsShown);
    MORVA_FIELD(isShown, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(FadeIn);
    MORVA_METHOD(FadeOut);
    MORVA_METHOD(EnumToSpeed);
    MORVA_METHOD(FadeInImpl, managed::MethodAttr::Private);
    MORVA_METHOD(FadeOutImpl, managed::MethodAttr::Private);
}

// The tween callbacks are bound under the names that the fade coroutines pass as strings, so a
// rename must change both.
MORVA_BIND(TwoStepFadableView) {
    MORVA_FIELD(textures);
    MORVA_FIELD(widget);
    MORVA_FIELD(fading);
    MORVA_GETTER(IsShown);
    MORVA_FIELD(isShown, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(FadeIn);
    MORVA_METHOD(FadeOut);
    MORVA_METHOD(OnUpdatedAlpha);
    MORVA_METHOD(OnUpdatedTextureColor);
    MORVA_METHOD(OnCompletedFading);
    MORVA_METHOD(FadeInImpl, managed::MethodAttr::Private);
    MORVA_METHOD(FadeOutImpl, managed::MethodAttr::Private);
}
