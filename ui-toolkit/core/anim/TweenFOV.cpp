/*
 * Animates a camera's field of view. The base tweener turns elapsed time into an eased factor and
 * passes it to OnUpdate, which blends from and to and writes the result through the cached camera.
 * Begin sets up the component, and the binding block registers the members with the managed
 * runtime.
 */
#include "ui-toolkit/core/anim/TweenFOV.h"

#include "platform/managed/Binding.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/TweenBegin.h"

MorvaEngine::Camera* TweenFOV::get_cachedCamera() {
    if (!mCam) mCam = GetComponent<MorvaEngine::Camera>();
    return mCam.Get();
}

float TweenFOV::get_value() { return managed::Ref<MorvaEngine::Camera>(get_cachedCamera())->get_fieldOfView(); }
// Receives the blended angle at each step: 60 to 30 at factor 0.25 gives 45 + 7.5 = 52.5.
void TweenFOV::set_value(float value) { managed::Ref<MorvaEngine::Camera>(get_cachedCamera())->set_fieldOfView(value); }

// Not clamped: a curve that leaves 0..1 overshoots.
void TweenFOV::OnUpdate(float factor, bool) { set_value(from * (1.0f - factor) + to * factor); }

TweenFOV* TweenFOV::Begin(MorvaEngine::GameObject* go, float duration, float value) {
    TweenFOV* comp = UITweener::Begin<TweenFOV>(go, duration);
    if (comp == nullptr) return nullptr;
    // Starting from the camera's present angle avoids a jump when an earlier tween was still under
    // way.
    comp->from = comp->get_value();
    comp->to = value;
    FinishAtOnceIfInstant(comp, duration);
    return comp;
}

MORVA_BIND(TweenFOV) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_GETTER(cachedCamera);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(fov);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetCurrentValueToStart);
    MORVA_METHOD(SetCurrentValueToEnd);
    MORVA_METHOD(Begin);
}
