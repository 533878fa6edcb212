/*
 * Two independent groups of static helpers. The easing half shapes the elapsed fraction t / d with
 * a small curve function, and two templates map that shaped fraction onto a start and end value,
 * so the public overloads differ just in the curve and value type they name. The transform half
 * reads a local vector, changes what is asked and writes the vector back, while the panel slides
 * hand a target position to TweenKit and return at once. Neither half keeps state between calls.
 */
#include "game/common/TweenUtils.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Utils {
namespace {
using MorvaEngine::Vector3;

// The curves as fractions of the change at u = t / d (the Vector3 forms scale each component's change by
// the same fraction).
float LinearOf(float u) { return u; }
// Slow start, fast end: at half time u = 0.5 gives 0.25 of the change.
float InQuadOf(float u) { return u * u; }
// Equals 1 - (1 - u)^2, so half time already gives 0.75. The parabola peaks at u = 1 and falls
// again after it (u = 1.5 is back at 0.75), so a caller must stop at the duration to hold the end
// value.
float OutQuadOf(float u) { return -u * (u - 2.0f); }
// Two half-size parabolas joined at the middle. Doubling u makes v = 1 the seam, where both
// formulas give 0.5, so there is no jump. For example u = 0.25 gives 0.125 and u = 0.75 gives
// 0.875.
float InOutQuadOf(float u) {
    const float v = u * 2.0f;
    if (v < 1.0f) return 0.5f * v * v;
    return -0.5f * ((v - 1.0f) * (v - 3.0f) - 1.0f);
}
// The cube is shifted by one so that it runs from -1 to 0, and adding 1 lifts it to 0..1. At u =
// 0.5 this is -0.125 + 1 = 0.875.
float OutCubicOf(float u) {
    const float v = u - 1.0f;
    return v * v * v + 1.0f;
}
// Cubic halves meeting at 0.5 when v = 1. The second half moves v into -1..0 before cubing: u =
// 0.75 gives v = 1.5, then -0.5, and 0.5 * (-0.125 + 2) = 0.9375.
float InOutCubicOf(float u) {
    float v = u * 2.0f;
    if (v < 1.0f) return 0.5f * v * v * v;
    v -= 2.0f;
    return 0.5f * (v * v * v + 2.0f);
}

// Here e is the end value itself, not the amount of change, so the change is e - b. From 10 to 30
// over 2 seconds, InQuad at t = 1 gives 20 * 0.25 + 10 = 15. Time and duration must share a unit,
// and d must not be zero.
template <float (*Curve)(float)>
float EaseValue(float t, float b, float e, float d) {
    return (e - b) * Curve(t / d) + b;
}
template <float (*Curve)(float)>
Vector3 EaseVector(float t, Vector3 b, Vector3 e, float d) {
    return (e - b) * Curve(t / d) + b;
}
}  // namespace

float TweenUtils::LinearTween(float t, float b, float e, float d) { return EaseValue<LinearOf>(t, b, e, d); }
Vector3 TweenUtils::LinearTween(float t, Vector3 b, Vector3 e, float d) { return EaseVector<LinearOf>(t, b, e, d); }
float TweenUtils::EaseInQuad(float t, float b, float e, float d) { return EaseValue<InQuadOf>(t, b, e, d); }
Vector3 TweenUtils::EaseInQuad(float t, Vector3 b, Vector3 e, float d) { return EaseVector<InQuadOf>(t, b, e, d); }
float TweenUtils::EaseOutQuad(float t, float b, float e, float d) { return EaseValue<OutQuadOf>(t, b, e, d); }
Vector3 TweenUtils::EaseOutQuad(float t, Vector3 b, Vector3 e, float d) { return EaseVector<OutQuadOf>(t, b, e, d); }
float TweenUtils::EaseInOutQuad(float t, float b, float e, float d) { return EaseValue<InOutQuadOf>(t, b, e, d); }
Vector3 TweenUtils::EaseInOutQuad(float t, Vector3 b, Vector3 e, float d) {
    return EaseVector<InOutQuadOf>(t, b, e, d);
}
float TweenUtils::EaseOutCubic(float t, float b, float e, float d) { return EaseValue<OutCubicOf>(t, b, e, d); }
Vector3 TweenUtils::EaseOutCubic(float t, Vector3 b, Vector3 e, float d) { return EaseVector<OutCubicOf>(t, b, e, d); }
float TweenUtils::EaseInOutCubic(float t, float b, float e, float d) { return EaseValue<InOutCubicOf>(t, b, e, d); }
Vector3 TweenUtils::EaseInOutCubic(float t, Vector3 b, Vector3 e, float d) {
    return EaseVector<InOutCubicOf>(t, b, e, d);
}

// Each easing name has a float and a Vector3 form, so the binding spells out the signature to
// select one.
MORVA_BIND(TweenUtils) {
    using V = MorvaEngine::Vector3;
    MORVA_OVERLOAD(LinearTween, (float(float, float, float, float)))
        .Params("currentTime, startValue, endValue, duration");
    MORVA_OVERLOAD(LinearTween, (V(float, V, V, float))).Params("currentTime, startPosition, endPosition, duration");
    MORVA_OVERLOAD(EaseInQuad, (float(float, float, float, float)));
    MORVA_OVERLOAD(EaseInQuad, (V(float, V, V, float)));
    MORVA_OVERLOAD(EaseOutQuad, (float(float, float, float, float)));
    MORVA_OVERLOAD(EaseOutQuad, (V(float, V, V, float)));
    MORVA_OVERLOAD(EaseInOutQuad, (float(float, float, float, float)));
    MORVA_OVERLOAD(EaseInOutQuad, (V(float, V, V, float)));
    MORVA_OVERLOAD(EaseOutCubic, (float(float, float, float, float)));
    MORVA_OVERLOAD(EaseOutCubic, (V(float, V, V, float)));
    MORVA_OVERLOAD(EaseInOutCubic, (float(float, float, float, float)));
    MORVA_OVERLOAD(EaseInOutCubic, (V(float, V, V, float)));
}

}  // namespace Vantor::Utils

// --- ExtensionTransform ---

namespace {
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using TweenKit::EaseType;
using TweenKit::MakeHash;

// The setters below make their first access to the transform through this Ref, and reuse the plain
// pointer for the write that follows.
Transform* ExtensionChecked(Transform* transform) { return managed::Ref<Transform>(transform).operator->(); }

// Tweens just the local x, with y and z frozen at the values read when the slide starts. The tween
// begins from the panel's current place, so a panel must already stand off screen for BringIn to
// show movement. With easeInCubic the motion gathers speed: halfway through BringTime the panel
// has covered one eighth of the distance.
void ExtensionSlide(MorvaEngine::GameObject* panel, float x, System::String* callBack) {
    const Vector3 at = managed::Ref<MorvaEngine::GameObject>(panel)->get_transform()->get_localPosition();
    // The target is built from a local position, so "islocal" must stay true in both calls below;
    // otherwise it would be taken as a world position.
    const Vector3 to{x, at.y, at.z};
    // No "ignoreTimeScale": the slides follow the game's time scale.
    if (callBack == nullptr)
        TweenKit::Tween::MoveTo(panel, MakeHash("position", to, "time", ExtensionTransform::BringTime, "islocal", true,
                                                "easetype", EaseType::easeInCubic));
    else
        TweenKit::Tween::MoveTo(
            panel, MakeHash("position", to, "time", ExtensionTransform::BringTime, "islocal", true, "onComplete",
                            callBack, "onCompleteTarget", panel, "easetype", EaseType::easeInCubic));
}
}  // namespace

// The vector read is a local copy, so changing p.x moves nothing until the whole vector is set
// again. The same read, change and write order holds for the other one-component setters.
void ExtensionTransform::SetLocalPositionX(Transform* transform, float x) {
    Vector3 p = ExtensionChecked(transform)->get_localPosition();
    p.x = x;
    transform->set_localPosition(p);
}

void ExtensionTransform::SetLocalPositionY(Transform* transform, float y) {
    Vector3 p = ExtensionChecked(transform)->get_localPosition();
    p.y = y;
    transform->set_localPosition(p);
}

void ExtensionTransform::SetLocalPositionZ(Transform* transform, float z) {
    Vector3 p = ExtensionChecked(transform)->get_localPosition();
    p.z = z;
    transform->set_localPosition(p);
}

// Relative, unlike the setters above, so repeated calls add up: from x = 10, two calls with 5 end
// at 20.
void ExtensionTransform::MoveX_By(Transform* transform, float x) {
    Vector3 p = ExtensionChecked(transform)->get_localPosition();
    p.x += x;
    transform->set_localPosition(p);
}

void ExtensionTransform::SetLocalScaleX(Transform* transform, float x) {
    Vector3 s = ExtensionChecked(transform)->get_localScale();
    s.x = x;
    transform->set_localScale(s);
}

void ExtensionTransform::SetLocalScaleY(Transform* transform, float y) {
    Vector3 s = ExtensionChecked(transform)->get_localScale();
    s.y = y;
    transform->set_localScale(s);
}

void ExtensionTransform::SetLocalScale(Transform* transform, Vector3 scale) {
    ExtensionChecked(transform)->set_localScale(scale);
}

// The previous scale is not remembered; whoever grows the object again must supply the full scale.
void ExtensionTransform::SetLocalSmallestScale(Transform* transform) {
    ExtensionChecked(transform)->set_localScale(Vector3{SmallestScale, SmallestScale, SmallestScale});
}

// Works on local Euler angles in degrees; x and z are written back as they were read.
void ExtensionTransform::SetRotatationY(Transform* transform, float y) {
    Vector3 e = ExtensionChecked(transform)->get_localEulerAngles();
    e.y = y;
    transform->set_localEulerAngles(e);
}

void ExtensionTransform::BringIn(MorvaEngine::GameObject* panel) { ExtensionSlide(panel, 0.0f, nullptr); }

// The target follows the screen width at the time of the call: on a 1080 pixel wide screen the
// panel heads for local x = 2160.
void ExtensionTransform::BringOut(MorvaEngine::GameObject* panel) {
    ExtensionSlide(panel, float(MorvaEngine::Screen::get_width()) * 2.0f, nullptr);
}

// A null name becomes the empty string, so this form takes the slide's onComplete branch whatever
// is passed.
void ExtensionTransform::BringOut(MorvaEngine::GameObject* panel, System::String* callBackFunctionInPanelObject) {
    ExtensionSlide(panel, float(MorvaEngine::Screen::get_width()) * 2.0f,
                   callBackFunctionInPanelObject != nullptr ? callBackFunctionInPanelObject : System::String::Empty());
}

MORVA_BIND(ExtensionTransform) {
    MORVA_METHOD(SetLocalPositionX);
    MORVA_METHOD(SetLocalPositionY);
    MORVA_METHOD(SetLocalPositionZ);
    MORVA_METHOD(MoveX_By);
    MORVA_METHOD(SetLocalScaleX);
    MORVA_METHOD(SetLocalScaleY);
    MORVA_METHOD(SetLocalScale);
    MORVA_METHOD(SetLocalSmallestScale);
    MORVA_METHOD(SetRotatationY);
    MORVA_METHOD(BringIn);
    MORVA_OVERLOAD(BringOut, (void(MorvaEngine::GameObject*)));
    MORVA_OVERLOAD(BringOut, (void(MorvaEngine::GameObject*, System::String*)));
}
