#pragma once
// Vantor.Utils.TweenUtils: easing functions giving a tween's value at a time, for code that animates in
// its own per-frame update; the time is not clamped (outside 0..duration the curve extrapolates).
// ExtensionTransform (global namespace): one-component setters of a transform, the smallest scale popups
// grow from, and the tween slides that bring a panel into view or push it off screen (on game time).

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace Vantor::Utils {

class TweenUtils : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Utils", TweenUtils, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    static float LinearTween(float currentTime, float startValue, float endValue, float duration);
    static Vector3 LinearTween(float currentTime, Vector3 startPosition, Vector3 endPosition, float duration);
    static float EaseInQuad(float currentTime, float startValue, float endValue, float duration);
    static Vector3 EaseInQuad(float currentTime, Vector3 startPosition, Vector3 endPosition, float duration);
    static float EaseOutQuad(float currentTime, float startValue, float endValue, float duration);
    static Vector3 EaseOutQuad(float currentTime, Vector3 startPosition, Vector3 endPosition, float duration);
    static float EaseInOutQuad(float currentTime, float startValue, float endValue, float duration);
    static Vector3 EaseInOutQuad(float currentTime, Vector3 startPosition, Vector3 endPosition, float duration);
    static float EaseOutCubic(float currentTime, float startValue, float endValue, float duration);
    static Vector3 EaseOutCubic(float currentTime, Vector3 startPosition, Vector3 endPosition, float duration);
    static float EaseInOutCubic(float currentTime, float startValue, float endValue, float duration);
    static Vector3 EaseInOutCubic(float currentTime, Vector3 startPosition, Vector3 endPosition, float duration);
};

}  // namespace Vantor::Utils

class ExtensionTransform : public System::Object {
    MORVA_CLASS("", ExtensionTransform, System::Object)
  public:
    using Transform = MorvaEngine::Transform;
    using Vector3 = MorvaEngine::Vector3;

    static constexpr float SmallestScale = 0.0001f;  // not zero: a zero scale cannot be inverted
    static constexpr float BringTime = 0.3f;

    static void SetLocalPositionX(Transform* transform, float x);
    static void SetLocalPositionY(Transform* transform, float y);
    static void SetLocalPositionZ(Transform* transform, float z);
    static void MoveX_By(Transform* transform, float x);
    static void SetLocalScaleX(Transform* transform, float x);
    static void SetLocalScaleY(Transform* transform, float y);
    static void SetLocalScale(Transform* transform, Vector3 scale);
    static void SetLocalSmallestScale(Transform* transform);
    static void SetRotatationY(Transform* transform, float y);
    // To local x 0, keeping y and z.
    static void BringIn(MorvaEngine::GameObject* panel);
    // To local x = twice the screen width in pixels, keeping y and z; the second form then calls the named
    // method on the panel's components.
    static void BringOut(MorvaEngine::GameObject* panel);
    static void BringOut(MorvaEngine::GameObject* panel, System::String* callBackFunctionInPanelObject);
};
