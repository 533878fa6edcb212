#pragma once
// UITweener: the base of the tween components. While enabled it moves a factor from 0 to 1 over
// `duration` seconds after `delay`, once, looping or back and forth, shapes it with an easing method and
// a curve and hands it to the subclass (OnUpdate). A one-time tween switches itself off at its end and
// notifies its finished list and, for older scene data, a message receiver.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "ui-toolkit/core/anim/EventDelegate.h"

namespace MorvaEngine {
class AnimationCurve;
class GameObject;
}  // namespace MorvaEngine

namespace AnimationOrTween {
// Shared with the tween and animation players.
enum class Direction : int32_t { Reverse = -1, Toggle = 0, Forward = 1 };
MORVA_ENUM("AnimationOrTween", Direction, Reverse, Toggle, Forward)
}  // namespace AnimationOrTween

enum class UITweenerMethod : int32_t {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    BounceIn = 4,
    BounceOut = 5
};
MORVA_ENUM_NAMED("", UITweenerMethod, "UITweener/Method", Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut)
enum class UITweenerStyle : int32_t { Once = 0, Loop = 1, PingPong = 2 };
MORVA_ENUM_NAMED("", UITweenerStyle, "UITweener/Style", Once, Loop, PingPong)

class UITweener : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UITweener, MorvaEngine::MonoBehaviour)
  public:
    using Method = UITweenerMethod;
    using Style = UITweenerStyle;
    using Callback = EventDelegate::Callback;

    // The tween whose finished notifications are running; none at other times.
    static UITweener* get_current();

    float get_amountPerDelta();
    float get_tweenFactor() const { return mFactor; }
    void set_tweenFactor(float value);
    AnimationOrTween::Direction get_direction();

    void Reset();
    virtual void Start();
    void Update();
    void OnDisable();

    // Shapes the factor (clamped to 0..1) and hands it to OnUpdate.
    void Sample(float factor, bool isFinished);
    void Play() { Play(true); }
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    void Toggle();
    void ResetToBeginning();

    void SetOnFinished(Callback* del);
    void SetOnFinished(EventDelegate* del);
    void AddOnFinished(Callback* del);
    void AddOnFinished(EventDelegate* del);
    void RemoveOnFinished(EventDelegate* del);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // The object's group-0 tween of class T (added when missing), prepared for a fresh forward run of
    // `duration`; none (reported) when it cannot be added.
    template <class T>
    static T* Begin(MorvaEngine::GameObject* go, float duration) {
        return static_cast<T*>(BeginOfClass(go, duration, managed::ClassOf<T>()));
    }
    static UITweener* BeginOfClass(MorvaEngine::GameObject* go, float duration, managed::Class* klass);

    static float BounceLogic(float val);
    // A new two-key curve from (0, 0) to (1, 1) with the tangents of a linear ramp at the ends.
    static MorvaEngine::AnimationCurve* MakeDefaultCurve();

    Method method = Method::Linear;
    Style style = Style::Once;
    MorvaEngine::AnimationCurve* animationCurve = MakeDefaultCurve();
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    bool steeperCurves = false;
    int32_t tweenGroup = 0;
    EventDelegate::List* onFinished = NewFinishedList();
    managed::Ref<MorvaEngine::GameObject> eventReceiver;
    System::String* callWhenFinished = nullptr;

  protected:
    // Applies the shaped factor to the tweened property.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    bool mStarted = false;
    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1000.0f;
    float mFactor = 0.0f;

  private:
    static EventDelegate::List* NewFinishedList();
    void NotifyFinished();

    EventDelegate::List* mTemp = nullptr;
};
