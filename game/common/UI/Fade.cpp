/*
 * Fades one widget by moving a stored value between 0 and 1 and copying it to the widget's alpha.
 * FadeIn and FadeOut merely record the callback, the duration and the direction; Update does the
 * work and reports the end. Fading in ends opaque, and fading out ends with the object
 * deactivated. Awake must have found the widget before any of the calls that touch the image.
 */
#include "game/common/UI/Fade.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Common::UI {

void Fade::Awake() {
    // A texture widget wins over a sprite when the object carries both.
    if (UITexture* texture = GetComponent<UITexture>(); managed::IsAlive(texture)) {
        image = texture;
    } else {
        image = GetComponent<UISprite>();
    }
}

void Fade::Start() {
    // The cast yields nothing for a sprite, which therefore keeps its own look; a texture widget
    // that already has a picture keeps it too.
    if (auto* texture = managed::As<UITexture*>(image.Get());
        managed::IsAlive(texture) && texture->get_mainTexture() == nullptr) {
        auto* black = managed::New<MorvaEngine::Texture2D>(4, 4, MorvaEngine::TextureFormat::RGBA32, false);
        // One entry per pixel of the 4 x 4 texture; the two sizes must change together.
        auto* pixels = managed::Array<MorvaEngine::Color>::New(16);
        for (int32_t i = 0; i < 16; ++i) (*pixels)[i] = MorvaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f};
        black->SetPixels(pixels);
        // SetPixels changes just the CPU copy; Apply uploads it for drawing.
        black->Apply();
        texture->set_mainTexture(black);
    }
    hasStarted = true;
}

void Fade::SetImageAlpha(float value) { image->set_alpha(value); }
void Fade::SetImageActive(bool active) { image->get_gameObject()->SetActive(active); }

// The object is activated first because a finished fade-out leaves it inactive, and an inactive
// object gets no Update. A new call replaces the callback of a fade still running, which is then
// not invoked.
void Fade::FadeIn(System::Action* action, float time) {
    SetImageActive(true);
    callback = action;
    fadeTime = time;
    fadeState = FadeState::FadeIn;
}

void Fade::FadeOut(System::Action* action, float time) {
    SetImageActive(true);
    callback = action;
    fadeTime = time;
    fadeState = FadeState::FadeOut;
}

void Fade::set_Opacity(float value) {
    SetImageActive(true);
    fadeValue = value;
    SetImageAlpha(value);
    // Only an exact zero hides the object; a tiny positive value leaves it active.
    if (value == 0.0f) SetImageActive(false);
}

// The duration covers the full 0 to 1 range, so a fade starting at 0.5 takes about half of it. The
// value is shown before it is advanced: with time 1 and frames of 0.25 s, a fade-in from 0 shows
// 0, 0.25, 0.5 and 0.75, and finishes on the fifth update.
void Fade::Update() {
    const float step = MorvaEngine::Time::get_deltaTime() / fadeTime;
    if (fadeState == FadeState::FadeIn) {
        SetImageAlpha(fadeValue);
        if (fadeValue >= 1.0f) {
            fadeValue = 1.0f;
            SetImageAlpha(1.0f);
            // Set before the callback runs, so a fade started from inside the callback is not
            // overwritten.
            fadeState = FadeState::Neutral;
            if (System::Action* action = callback.Get()) action->Invoke();
        }
        fadeValue += step;
    }
    // Tested again: a fade that ended above does not run this branch in the same frame.
    if (fadeState == FadeState::FadeOut) {
        SetImageAlpha(fadeValue);
        if (fadeValue <= 0.0f) {
            fadeValue = 0.0f;
            SetImageAlpha(0.0f);
            // Hidden before the callback, which may therefore activate the object again by
            // starting another fade.
            SetImageActive(false);
            fadeState = FadeState::Neutral;
            if (System::Action* action = callback.Get()) action->Invoke();
        }
        fadeValue -= step;
    }
}

MORVA_BIND(Fade) {
    using namespace managed;
    MORVA_OVERLOAD(FadeIn, (void(System::Action*, float))).Params("callback, time");
    MORVA_OVERLOAD(FadeOut, (void(System::Action*, float))).Params("callback, time");
    MORVA_OVERLOAD(FadeIn, (void(System::Action*))).Params("callback");
    MORVA_OVERLOAD(FadeOut, (void(System::Action*))).Params("callback");
    MORVA_OVERLOAD(FadeIn, (void(float))).Params("time");
    MORVA_OVERLOAD(FadeOut, (void(float))).Params("time");
    MORVA_OVERLOAD(FadeIn, (void()));
    MORVA_OVERLOAD(FadeOut, (void()));
    MORVA_METHOD(set_Opacity).Params("value");  // a write-only property
    MORVA_METHOD(Hide);
    MORVA_GETTER(HasStarted);
    MORVA_FIELD_AS(fadeState, "FadeState");
    MORVA_FIELD(fadeValue, FieldAttr::Private);
    MORVA_FIELD(fadeTime, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}

}  // namespace Vantor::Common::UI
