/*
 * Animates screens and popups by packing each move, scale or fade into a hash of keys and values
 * and handing it to Tween. The hash carries the timing, the curve and the names of the methods to
 * message, so the only state kept here is four shared durations. ValueTo merely produces numbers:
 * the fade is seen only if the receiver's update method applies them. Thumbnail and alpha
 * animations take a second path, through the UI toolkit's tweens, and report to a callback object.
 * Tweens of the first path ignore the time scale, so they play on while the game is paused with
 * it.
 */
#include "game/common/TransitionUtils.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenRotation.h"

namespace Vantor::Utils {
namespace {
using TweenKit::EaseType;
using TweenKit::MakeHash;
using TweenKit::Tween;

// Shared body of Move, MoveIn and MoveOut, which differ only in delay and curve. toPos is a local
// position, relative to the parent of target. Delay and time add up: 0.2 and 0.3 end the move
// about 0.5 s after the call.
void TransitionMove(MorvaEngine::GameObject* target, MorvaEngine::Vector3 toPos, float delay, float time, EaseType ease,
                    System::String* onCompete, MorvaEngine::GameObject* completeTarget) {
    // The engine's equality: a destroyed receiver counts as none.
    MorvaEngine::GameObject* receiver = managed::IsAlive(completeTarget) ? completeTarget : target;
    Tween::MoveTo(target, MakeHash("x", toPos.x, "y", toPos.y, "z", toPos.z, "delay", delay, "time", time, "islocal",
                                   true, "easetype", ease, "onComplete", onCompete, "onCompleteTarget", receiver,
                                   "ignoreTimeScale", true));
}
}  // namespace

float TransitionUtils::PopupScaleDelayTime = 0.2f;
// SmallPopupFadeIn has its own time and does not follow a change made here; its closing
// counterpart does.
float TransitionUtils::PopupScaleTime = 0.1f;
float TransitionUtils::questProgressPanelFadeTime = 0.1f;
// Waited out only on the way in: the panel is in place after 0.25 + 0.1 = 0.35 s, while the way
// out starts at once.
float TransitionUtils::questProgressPanelFadeDelayTime = 0.25f;

// Starts without delay from the scale target has. The curve is slow at first and fastest at the
// end, the reverse of PopupScaleIn, so swapping the two methods changes the feel as well as the
// delay.
void TransitionUtils::ScaleIn(GameObject* target, Vector3 toScale, float time, System::String* onComplete) {
    Tween::ScaleTo(target,
                   MakeHash("x", toScale.x, "y", toScale.y, "z", toScale.z, "time", time, "islocal", true, "easetype",
                            EaseType::easeInCubic, "onComplete", onComplete, "ignoreTimeScale", true));
}

// Fast first, then settling. Neither this nor ScaleIn fixes a direction: toScale alone decides
// whether target grows or shrinks.
void TransitionUtils::ScaleOut(GameObject* target, Vector3 toScale, float time, System::String* onComplete) {
    Tween::ScaleTo(target,
                   MakeHash("x", toScale.x, "y", toScale.y, "z", toScale.z, "time", time, "islocal", true, "easetype",
                            EaseType::easeOutCubic, "onComplete", onComplete, "ignoreTimeScale", true));
}

// Runs two tweens that do not end together: the fade starts at once and is over after 0.1 s, the
// scale waits 0.2 s and is over after 0.3 s. Both name onComplete, so the receiver is messaged at
// each end and has to accept two calls.
void TransitionUtils::LargePopupFadeIn(GameObject* target, System::String* onStart, System::String* onUpdate,
                                       System::String* onComplete) {
    // The hash fixes only the end scale of 1. The 0.8 sent with onStart has to be applied by the
    // receiver, or there is no growth to see on a popup already at full size.
    Tween::ScaleTo(target, MakeHash("x", 1.0f, "y", 1.0f, "z", 1.0f, "delay", PopupScaleDelayTime, "time",
                                    PopupScaleTime, "islocal", true, "easetype", EaseType::easeOutCubic, "onStart",
                                    onStart, "onStartTarget", target, "onStartParams", 0.8f, "onComplete", onComplete,
                                    "onCompleteTarget", target, "ignoreTimeScale", true));
    Tween::ValueTo(target, MakeHash("from", 0.0f, "to", 1.0f, "time", PopupScaleTime, "easetype", EaseType::easeInCubic,
                                    "onupdate", onUpdate, "onComplete", onComplete, "onCompleteTarget", target,
                                    "ignoreTimeScale", true));
}

// Fades in place with no change of scale. The curve holds the value near 1 at first: halfway
// through the time onUpdate gets about 1 - 0.5^3 = 0.875.
void TransitionUtils::LargePopupFadeOut(GameObject* target, System::String* onUpdate, System::String* onComplete) {
    Tween::ValueTo(target, MakeHash("from", 1.0f, "to", 0.0f, "time", PopupScaleTime, "easetype", EaseType::easeInCubic,
                                    "onupdate", onUpdate, "onComplete", onComplete, "onCompleteTarget", target,
                                    "ignoreTimeScale", true));
}

// A fade without a scale tween, hence 1.0 as the start message's float. The whole animation waits
// for the delay, so onComplete comes once, at about 0.3 s.
void TransitionUtils::MediumPopupFadeIn(GameObject* target, System::String* onStart, System::String* onUpdate,
                                        System::String* onComplete) {
    Tween::ValueTo(target, MakeHash("from", 0.0f, "to", 1.0f, "delay", PopupScaleDelayTime, "time", PopupScaleTime,
                                    "easetype", EaseType::easeOutCubic, "onStart", onStart, "onStartTarget", target,
                                    "onStartParams", 1.0f, "onupdate", onUpdate, "onComplete", onComplete,
                                    "onCompleteTarget", target, "ignoreTimeScale", true));
}

// Shrink and fade start together and take the same time. Only the fade carries messages, so
// onComplete is sent once.
void TransitionUtils::MediumPopupFadeOut(GameObject* target, System::String* onUpdate, System::String* onComplete) {
    // The popup is left at 0.95. MediumPopupFadeIn has no scale tween, so on the next opening its
    // start message is what brings the size back to 1.
    Tween::ScaleTo(target, MakeHash("x", 0.95f, "y", 0.95f, "z", 0.95f, "time", PopupScaleTime, "islocal", true,
                                    "easetype", EaseType::easeInCubic, "ignoreTimeScale", true));
    Tween::ValueTo(target, MakeHash("from", 1.0f, "to", 0.0f, "time", PopupScaleTime, "easetype", EaseType::easeInCubic,
                                    "onupdate", onUpdate, "onComplete", onComplete, "onCompleteTarget", target,
                                    "ignoreTimeScale", true));
}

// Scales only; no alpha values are sent. It ends at 0.2 + 0.2 = 0.4 s, and both messages go to
// completeTarget, which may be another object than the one scaled.
void TransitionUtils::SmallPopupFadeIn(GameObject* target, System::String* onStart, System::String* onComplete,
                                       GameObject* completeTarget) {
    // A fixed 0.2 s, twice the other popups' time.
    Tween::ScaleTo(target, MakeHash("x", 1.0f, "y", 1.0f, "z", 1.0f, "delay", PopupScaleDelayTime, "time", 0.2f,
                                    "islocal", true, "easetype", EaseType::easeOutCubic, "onStart", onStart,
                                    "onStartTarget", completeTarget, "onStartParams", 0.5f, "onComplete", onComplete,
                                    "onCompleteTarget", completeTarget, "ignoreTimeScale", true));
}

void TransitionUtils::SmallPopupFadeOut(GameObject* target, System::String* onUpdate, System::String* onComplete,
                                        GameObject* completeTarget) {
    Tween::ScaleTo(target, MakeHash("x", 0.75f, "y", 0.75f, "z", 0.75f, "time", PopupScaleTime, "islocal", true,
                                    "easetype", EaseType::easeInCubic, "ignoreTimeScale", true));
    // The update messages need their own target key: onCompleteTarget directs only the completion.
    Tween::ValueTo(target, MakeHash("from", 1.0f, "to", 0.0f, "time", PopupScaleTime, "easetype", EaseType::easeInCubic,
                                    "onupdate", onUpdate, "onUpdateTarget", completeTarget, "onComplete", onComplete,
                                    "onCompleteTarget", completeTarget, "ignoreTimeScale", true));
}

// Takes its end scale from the caller and sends no start message, so the starting scale must be in
// place before the call.
void TransitionUtils::PopupScaleIn(GameObject* target, Vector3 toScale, System::String* onComplete,
                                   GameObject* completeTarget) {
    Tween::ScaleTo(
        target, MakeHash("x", toScale.x, "y", toScale.y, "z", toScale.z, "delay", PopupScaleDelayTime, "time",
                         PopupScaleTime, "islocal", true, "easetype", EaseType::easeOutCubic, "onComplete", onComplete,
                         "onCompleteTarget", completeTarget, "ignoreTimeScale", true));
}

// Has no delay, unlike PopupScaleIn: closing reacts at once and is over after 0.1 s.
void TransitionUtils::PopupScaleOut(GameObject* target, Vector3 toScale, System::String* onComplete,
                                    GameObject* completeTarget) {
    Tween::ScaleTo(target, MakeHash("x", toScale.x, "y", toScale.y, "z", toScale.z, "time", PopupScaleTime, "islocal",
                                    true, "easetype", EaseType::easeInCubic, "onComplete", onComplete,
                                    "onCompleteTarget", completeTarget, "ignoreTimeScale", true));
}

// Constant speed after the popup delay; time covers the movement alone.
void TransitionUtils::Move(GameObject* target, Vector3 toPos, float time, System::String* onCompete,
                           GameObject* completeTarget) {
    TransitionMove(target, toPos, PopupScaleDelayTime, time, EaseType::linear, onCompete, completeTarget);
}

// Starts at once and slows down into toPos.
void TransitionUtils::MoveIn(GameObject* target, Vector3 toPos, float time, System::String* onCompete,
                             GameObject* completeTarget) {
    TransitionMove(target, toPos, 0.0f, time, EaseType::easeOutCubic, onCompete, completeTarget);
}

// Starts at once, slowly, and is fastest as it reaches toPos.
void TransitionUtils::MoveOut(GameObject* target, Vector3 toPos, float time, System::String* onCompete,
                              GameObject* completeTarget) {
    TransitionMove(target, toPos, 0.0f, time, EaseType::easeInCubic, onCompete, completeTarget);
}

// Sends no messages, so a caller that must act on arrival has to time it itself.
void TransitionUtils::QuestProgressPanelFadeIn(GameObject* target, Vector3 toPos) {
    Tween::MoveTo(target, MakeHash("x", toPos.x, "y", toPos.y, "z", toPos.z, "delay", questProgressPanelFadeDelayTime,
                                   "time", questProgressPanelFadeTime, "islocal", true, "easetype",
                                   EaseType::easeOutCubic, "ignoreTimeScale", true));
}

// Slides and fades over the same 0.1 s. There is no completion message; updateTarget sees the end
// only as the value falling to 0.
void TransitionUtils::QuestProgressPanelFadeOut(GameObject* target, Vector3 toPos, System::String* onUpdate,
                                                GameObject* updateTarget) {
    Tween::MoveTo(target, MakeHash("x", toPos.x, "y", toPos.y, "z", toPos.z, "time", questProgressPanelFadeTime,
                                   "islocal", true, "easetype", EaseType::easeInCubic, "ignoreTimeScale", true));
    Tween::ValueTo(target, MakeHash("from", 1.0f, "to", 0.0f, "time", questProgressPanelFadeTime, "easetype",
                                    EaseType::easeInCubic, "onupdate", onUpdate, "onUpdateTarget", updateTarget,
                                    "ignoreTimeScale", true));
}

void TransitionUtils::LevelUpFrameIn(GameObject* target, float time, System::String* onComplete) {
    // Must come before the tween, which grows from the scale it finds. target is used directly
    // here and must not be null.
    target->get_transform()->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
    Tween::ScaleTo(target, MakeHash("x", 1.0f, "y", 1.0f, "z", 1.0f, "time", time, "islocal", true, "easetype",
                                    EaseType::easeOutBounce, "onComplete", onComplete, "ignoreTimeScale", true));
}

void TransitionUtils::StampFrameIn(GameObject* target, GameObject* rotTarget, float time, GameObject* completeTarget,
                                   System::String* onCompete) {
    MorvaEngine::Transform* transform = managed::Ref<GameObject>(target)->get_transform();
    // Both starting values are set before the tweens are made. The rotation is cleared on target,
    // while the tilt below goes to rotTarget.
    transform->set_localScale(Vector3{5.0f, 5.0f, 5.0f});
    transform->set_localRotation(MorvaEngine::Quaternion::get_identity());
    // The integer range leaves out its upper bound, so side is 0 or 1 and the angle is 0 * 60 - 30
    // = -30 or 1 * 60 - 30 = 30, never upright.
    const int32_t side = MorvaEngine::Random::Range(0, 2);
    Tween::ScaleTo(target, MakeHash("x", 1.0f, "y", 1.0f, "z", 1.0f, "time", time, "islocal", true, "easetype",
                                    EaseType::easeInCirc, "onComplete", onCompete, "onCompleteTarget", completeTarget,
                                    "ignoreTimeScale", true));
    // Takes the same time as the scale and reports nothing; the scale's completion stands for
    // both.
    Tween::RotateTo(rotTarget, MakeHash("z", float(side * 60 - 30), "time", time, "islocal", true, "easetype",
                                        EaseType::linear, "ignoreTimeScale", true));
}

namespace {
// Replaces the finished list instead of adding to it. With a null callback the list stays as it
// is.
void FinishWith(UITweener* tween, EventDelegateCallback* onComplete) {
    if (tween != nullptr && onComplete != nullptr) EventDelegate::Set(tween->onFinished, onComplete);
}
}  // namespace

void TransitionUtils::RotateThumbnail(GameObject* target, float time, EventDelegateCallback* onComplete) {
    using MorvaEngine::Quaternion;
    // Each Euler angle on its own: from 359 back to 0 is a whole turn.
    TweenRotation::Begin(target, 0.0f, Quaternion::Euler(0.0f, 359.0f, 0.0f));
    // Starts from the 359 degrees set by the zero-length tween above, so the two calls cannot
    // trade places.
    FinishWith(TweenRotation::Begin(target, time, Quaternion::Euler(0.0f, 0.0f, 0.0f)), onComplete);
}

void TransitionUtils::AlphaIn(GameObject* target, float time, EventDelegateCallback* onComplete) {
    // The zero-length tween sets the alpha to 0 at once, so the fade starts there whatever the
    // alpha was.
    TweenAlpha::Begin(target, 0.0f, 0.0f);
    FinishWith(TweenAlpha::Begin(target, time, 1.0f), onComplete);
}

void TransitionUtils::AlphaOut(GameObject* target, float time, EventDelegateCallback* onComplete) {
    // Jumps to full alpha first, even on a half-faded object; AlphaTo is the one that continues
    // from the current value.
    TweenAlpha::Begin(target, 0.0f, 1.0f);
    FinishWith(TweenAlpha::Begin(target, time, 0.0f), onComplete);
}

void TransitionUtils::AlphaTo(GameObject* target, float alphaTo, float time, EventDelegateCallback* onComplete) {
    FinishWith(TweenAlpha::Begin(target, time, alphaTo), onComplete);
}

// A parabola for an arc's height over its progress: 0.25 gives 1 - 4 * 0.0625 = 0.75. rate is not
// clamped, so outside 0 to 1 the result is negative: 1.5 gives -3.
float TransitionUtils::Jump(float rate) {
    const float d = rate - 0.5f;
    return 1.0f - 4.0f * d * d;
}

// Lists the members reachable by name from the managed side; the helpers TransitionMove and
// FinishWith are not among them. A method added to the class needs its own line here to be
// reachable that way.
MORVA_BIND(TransitionUtils) {
    MORVA_STATIC_FIELD(PopupScaleDelayTime, managed::FieldAttr::Public | managed::FieldAttr::InitOnly);
    MORVA_STATIC_FIELD(PopupScaleTime, managed::FieldAttr::Public | managed::FieldAttr::InitOnly);
    MORVA_STATIC_FIELD(questProgressPanelFadeTime, managed::FieldAttr::Private | managed::FieldAttr::InitOnly);
    MORVA_STATIC_FIELD(questProgressPanelFadeDelayTime, managed::FieldAttr::Private | managed::FieldAttr::InitOnly);
    MORVA_METHOD(ScaleIn);
    MORVA_METHOD(ScaleOut);
    MORVA_METHOD(LargePopupFadeIn);
    MORVA_METHOD(LargePopupFadeOut);
    MORVA_METHOD(MediumPopupFadeIn);
    MORVA_METHOD(MediumPopupFadeOut);
    MORVA_METHOD(SmallPopupFadeIn);
    MORVA_METHOD(SmallPopupFadeOut);
    MORVA_METHOD(PopupScaleIn);
    MORVA_METHOD(PopupScaleOut);
    MORVA_METHOD(Move);
    MORVA_METHOD(MoveIn);
    MORVA_METHOD(MoveOut);
    MORVA_METHOD(QuestProgressPanelFadeIn);
    MORVA_METHOD(QuestProgressPanelFadeOut);
    MORVA_METHOD(LevelUpFrameIn);
    MORVA_METHOD(StampFrameIn);
    MORVA_METHOD(RotateThumbnail);
    MORVA_METHOD(AlphaIn);
    MORVA_METHOD(AlphaOut);
    MORVA_METHOD(AlphaTo);
    MORVA_METHOD(Jump);
}

}  // namespace Vantor::Utils
