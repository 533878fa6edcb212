/*
 * Animates a camera's orthographic size. The base tweener supplies an eased factor, OnUpdate
 * blends from and to with it, and the result goes to the camera cached from the same object. Begin
 * sets both ends on the component it gets from the base class.
 */
#include "ui-toolkit/core/anim/TweenOrthoSize.h"

#include "platform/managed/Binding.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/TweenBegin.h"

MorvaEngine::Camera* TweenOrthoSize::get_cachedCamera() {
    if (!mCam) mCam = GetComponent<MorvaEngine::Camera>();
    return mCam.Get();
}

float TweenOrthoSize::get_value() {
    return managed::Ref<MorvaEngine::Camera>(get_cachedCamera())->get_orthographicSize();
}
// Takes overshoot as it comes: 5 to 10 at factor 1.1 writes -0.5 + 11 = 10.5.
void TweenOrthoSize::set_value(float value) {
    managed::Ref<MorvaEngine::Camera>(get_cachedCamera())->set_orthographicSize(value);
}

// Not clamped: a curve that leaves 0..1 overshoots.
void TweenOrthoSize::OnUpdate(float factor, bool) { set_value(from * (1.0f - factor) + to * factor); }

TweenOrthoSize* TweenOrthoSize::Begin(MorvaEngine::GameObject* go, float duration, float value) {
    TweenOrthoSize* comp = UITweener::Begin<TweenOrthoSize>(go, duration);
    if (comp == nullptr) return nullptr;
    // Must come after the base Begin, which supplies the component that the current size is read
    // through.
    comp->from = comp->get_value();
    comp->to = value;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

MORVA_BIND(TweenOrthoSize) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_GETTER(cachedCamera);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(orthoSize);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(Begin);
}
