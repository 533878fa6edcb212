/*
 * Drives a tween's progress over time and leaves applying it to derived classes. Update advances
 * mFactor by a signed step per second, handles looping, reversal or the end according to the
 * style, and calls Sample, which eases the factor and passes it to the derived OnUpdate. The sign
 * of mAmountPerDelta is the play direction, shared by Play, Toggle, ResetToBeginning and Update.
 * When a Once tween ends it is disabled first and its listeners are notified afterwards.
 * BeginOfClass finds or adds a component and resets it for a fresh forward run.
 */
#include "ui-toolkit/core/anim/UITweener.h"

#include <cmath>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/RealTime.h"

namespace {
// The tweener whose finish notifications are running, or null. Update also uses it to keep
// notifications from nesting.
managed::StaticRoot<UITweener> s_currentTweener;

// Single-precision pi / 2 and 2 pi, as the easing curves use them.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// Clears the notification state however the notifications end.
struct NotificationScope {
    ~NotificationScope() { s_currentTweener = nullptr; }
};
}  // namespace

UITweener* UITweener::get_current() { return s_currentTweener.Get(); }

EventDelegate::List* UITweener::NewFinishedList() { return managed::New<EventDelegate::List>(); }

// A straight line from (0, 0) to (1, 1): the tangents facing each other are both 1, so the eased
// value passes through unchanged.
MorvaEngine::AnimationCurve* UITweener::MakeDefaultCurve() {
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(2);
    keys->Get()[0] = MorvaEngine::Keyframe::Make(0.0f, 0.0f, 0.0f, 1.0f);
    keys->Get()[1] = MorvaEngine::Keyframe::Make(1.0f, 1.0f, 1.0f, 0.0f);
    return managed::New<MorvaEngine::AnimationCurve>(keys);
}

float UITweener::get_amountPerDelta() {
    // mDuration remembers which duration the step was computed from, so a change made during play
    // takes effect at the next call. A duration of 0.5 gives 2 per second, or -2 in reverse; 0 or
    // less gives 1000.
    if (mDuration != duration) {
        mDuration = duration;
        // Keeps the direction; a previous 0 counts as forward.
        mAmountPerDelta =
            std::fabs(duration > 0.0f ? 1.0f / duration : 1000.0f) * MorvaEngine::Mathf::Sign(mAmountPerDelta);
    }
    return mAmountPerDelta;
}

// Stores the position only; the object does not change until the next Sample.
void UITweener::set_tweenFactor(float value) { mFactor = MorvaEngine::Mathf::Clamp01(value); }

AnimationOrTween::Direction UITweener::get_direction() {
    return get_amountPerDelta() < 0.0f ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward;
}

void UITweener::Reset() {
    // Once the tween has started, its ends are left alone.
    if (!mStarted) {
        SetStartToCurrentValue();
        SetEndToCurrentValue();
    }
}

// Takes the first step, or starts the delay, without waiting for the next Update.
void UITweener::Start() { Update(); }

void UITweener::Update() {
    // Delta and time must come from the same clock, since mStartTime is compared with later
    // readings of it.
    const float delta = ignoreTimeScale ? RealTime::get_deltaTime() : MorvaEngine::Time::get_deltaTime();
    const float time = ignoreTimeScale ? RealTime::get_time() : MorvaEngine::Time::get_time();
    if (!mStarted) {
        mStarted = true;
        // With time 10 and delay 2, nothing is sampled before 12, so the object keeps its value
        // until then.
        mStartTime = time + delay;
    }
    if (time < mStartTime) return;

    mFactor += get_amountPerDelta() * delta;
    if (style == Style::Loop) {
        // Only the end above 1 wraps; a loop played backward keeps falling (sampled at 0).
        if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong) {
        if (mFactor > 1.0f) {
            // Reflects the overshoot instead of dropping it: 1.2 becomes 0.8, and the direction
            // flips.
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0.0f) {
            // The same at the lower end: -0.2 becomes 0.2. The floor keeps the result below 1
            // after a very long frame.
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }

    // The comparisons are strict, so a tween landing exactly on 1 is sampled as unfinished and
    // ends at the next moving update.
    if (style == Style::Once && (duration == 0.0f || mFactor > 1.0f || mFactor < 0.0f)) {
        mFactor = MorvaEngine::Mathf::Clamp01(mFactor);
        Sample(mFactor, true);
        // Exact comparison works because Clamp01 has just set the factor to 0 or 1. Disabling
        // comes before the notifications, so a callback that plays this tween again is not undone.
        if (duration == 0.0f || (mFactor == 1.0f && mAmountPerDelta > 0.0f) ||
            (mFactor == 0.0f && mAmountPerDelta < 0.0f))
            set_enabled(false);
        // A tween that ends inside another tween's notifications notifies nobody.
        if (s_currentTweener.Get() == nullptr) NotifyFinished();
    } else {
        Sample(mFactor, false);
    }
}

void UITweener::NotifyFinished() {
    s_currentTweener = this;
    NotificationScope scope;
    if (onFinished != nullptr) {
        mTemp = onFinished;
        // A fresh list lets callbacks add entries without changing the one being executed.
        // One-shot entries are not carried over.
        onFinished = NewFinishedList();
        EventDelegate::Execute(mTemp);
        // What the callbacks added comes first; the persistent entries follow as copies.
        for (int32_t i = 0; i < mTemp->Count(); ++i) {
            EventDelegate* ed = (*mTemp)[i];
            if (ed != nullptr && !ed->oneShot) EventDelegate::Add(onFinished, ed, ed->oneShot);
        }
        mTemp = nullptr;
    }
    // Sent after the delegates, while get_current still returns this tween.
    if (eventReceiver && !System::String::IsNullOrEmpty(callWhenFinished))
        eventReceiver->SendMessage(callWhenFinished, this, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}

// Enabling the tween again therefore repeats the delay, but mFactor is kept and play resumes from
// there.
void UITweener::OnDisable() { mStarted = false; }

void UITweener::Sample(float factor, bool isFinished) {
    // Only the input is limited to 0..1; the result of animationCurve is passed on as it is.
    float val = MorvaEngine::Mathf::Clamp01(factor);
    switch (method) {
        case Method::EaseIn:
            // Slow start: 0.5 gives 0.293, and squaring for the steeper form gives 0.086.
            val = 1.0f - MorvaEngine::Mathf::Sin(kHalfPi * (1.0f - val));
            if (steeperCurves) val *= val;
            break;
        case Method::EaseOut:
            // Slow end: 0.5 gives 0.707, or 0.914 in the steeper form.
            val = MorvaEngine::Mathf::Sin(kHalfPi * val);
            if (steeperCurves) {
                val = 1.0f - val;
                val = 1.0f - val * val;
            }
            break;
        case Method::EaseInOut:
            // Slow at both ends: 0.25 gives 0.091. The steeper form maps to -1..1, bends each half
            // alike and maps back, giving 0.017.
            val = val - MorvaEngine::Mathf::Sin(val * kTwoPi) / kTwoPi;
            if (steeperCurves) {
                val = val * 2.0f - 1.0f;
                const float sign = MorvaEngine::Mathf::Sign(val);
                val = 1.0f - std::fabs(val);
                val = 1.0f - val * val;
                val = sign * val * 0.5f + 0.5f;
            }
            break;
        case Method::BounceIn:
            val = BounceLogic(val);
            break;
        case Method::BounceOut:
            // The bounce curve mirrored in both axes: 0.7 gives 1 - BounceLogic(0.3), about 0.319.
            val = 1.0f - BounceLogic(1.0f - val);
            break;
        case Method::Linear:
            break;
    }
    if (animationCurve != nullptr) val = animationCurve->Evaluate(val);
    OnUpdate(val, isFinished);
}

// Four parabolas that meet near 1. The first climbs from 0; the others dip to 0.75, 0.9375 and
// 0.984375, each centred on the amount subtracted from val.
float UITweener::BounceLogic(float val) {
    if (val < 0.363636f) return 7.5685f * val * val;  // 7.5685, not 7.5625: the curve starts a little steeper
    if (val < 0.727272f) {
        val -= 0.545454f;
        return 7.5625f * val * val + 0.75f;
    }
    if (val < 0.90909f) {
        val -= 0.818181f;
        return 7.5625f * val * val + 0.9375f;
    }
    val -= 0.9545454f;
    return 7.5625f * val * val + 0.984375f;
}

void UITweener::Play(bool forward) {
    // The sign is removed first, so the result depends on the argument and not on the previous
    // direction.
    mAmountPerDelta = std::fabs(get_amountPerDelta());
    if (!forward) mAmountPerDelta = -mAmountPerDelta;
    set_enabled(true);
    // Takes a step within the call instead of waiting for the next frame.
    Update();
}

void UITweener::Toggle() {
    // Away from 0 the direction flips; at 0 there is nothing to play backward, so it goes forward.
    if (mFactor > 0.0f) {
        mAmountPerDelta = -get_amountPerDelta();
    } else {
        mAmountPerDelta = std::fabs(get_amountPerDelta());
    }
    set_enabled(true);
}

void UITweener::ResetToBeginning() {
    mStarted = false;
    // The beginning depends on direction: a reversed tween starts at 1. The enabled state is left
    // as it was.
    mFactor = get_amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::SetOnFinished(Callback* del) { EventDelegate::Set(onFinished, del); }
void UITweener::SetOnFinished(EventDelegate* del) { EventDelegate::Set(onFinished, del); }
void UITweener::AddOnFinished(Callback* del) { EventDelegate::Add(onFinished, del); }
void UITweener::AddOnFinished(EventDelegate* del) { EventDelegate::Add(onFinished, del); }

void UITweener::RemoveOnFinished(EventDelegate* del) {
    if (onFinished != nullptr) onFinished->Remove(del);
    // During notifications the running entries are in mTemp; removing one there keeps it from
    // being copied back.
    if (mTemp != nullptr) mTemp->Remove(del);
}

UITweener* UITweener::BeginOfClass(MorvaEngine::GameObject* go, float duration, managed::Class* klass) {
    managed::Ref<MorvaEngine::GameObject> obj(go);
    System::Type* type = managed::TypeOfClass(klass);
    auto* comp = static_cast<UITweener*>(obj->GetComponent(type));
    if (comp != nullptr && comp->tweenGroup != 0) {
        // Begin drives only group 0; tweens of other groups belong to their players.
        comp = nullptr;
        managed::ArrayBase* comps = obj->GetComponentsInternal(type, false, false, true, false);
        const int32_t count = comps != nullptr ? comps->Length() : 0;
        for (int32_t i = 0; i < count && comp == nullptr; ++i) {
            auto* candidate = static_cast<UITweener*>(static_cast<System::Object**>(comps->Data())[i]);
            // The first live component in group 0 is taken, and one is added only if none is
            // found.
            if (managed::IsAlive(candidate) && candidate->tweenGroup == 0) comp = candidate;
        }
    }
    if (comp == nullptr) {
        comp = static_cast<UITweener*>(obj->AddComponent(type));
        if (comp == nullptr) {
            Debug::LogError(
                System::String::Concat(System::String::New("Unable to add " + klass->GetFullName() + " to "),
                                       LiroTools::GetHierarchy(go)),
                go);
            return nullptr;
        }
    }
    comp->mStarted = false;
    comp->duration = duration;
    comp->mFactor = 0.0f;
    // Needs the new duration in place: 0.25 gives 4 per second. The absolute value drops a reverse
    // direction left from earlier play.
    comp->mAmountPerDelta = std::fabs(comp->get_amountPerDelta());
    // Method, delay, steeperCurves, ignoreTimeScale and onFinished are not reset here, so a reused
    // component keeps them.
    comp->style = Style::Once;
    comp->animationCurve = MakeDefaultCurve();
    comp->eventReceiver = nullptr;
    comp->callWhenFinished = nullptr;
    comp->set_enabled(true);
    return comp;
}

MORVA_BIND(UITweener) {
    using namespace managed;
    using Callback = EventDelegateCallback;
    // Abstract like OnUpdate below, which each concrete tween has to supply.
    b.ClassFlags(kAbstractClass);
    MORVA_FIELD(method);
    MORVA_FIELD(style);
    MORVA_FIELD(animationCurve);
    MORVA_FIELD(ignoreTimeScale);
    MORVA_FIELD(delay);
    MORVA_FIELD(duration);
    MORVA_FIELD(steeperCurves);
    MORVA_FIELD(tweenGroup);
    MORVA_FIELD(onFinished);
    MORVA_FIELD(eventReceiver);
    MORVA_FIELD(callWhenFinished);
    MORVA_GETTER(current);
    MORVA_GETTER(amountPerDelta);
    MORVA_PROPERTY(tweenFactor);
    MORVA_GETTER(direction);
    MORVA_METHOD(Reset);
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnUpdate, kVirtualMethod | MethodAttr::Abstract);
    MORVA_METHOD(Sample);
    MORVA_OVERLOAD(Play, (void()));
    MORVA_OVERLOAD(Play, (void(bool)));
    MORVA_METHOD(PlayForward);
    MORVA_METHOD(PlayReverse);
    MORVA_METHOD(Toggle);
    MORVA_METHOD(ResetToBeginning);
    MORVA_OVERLOAD(SetOnFinished, (void(Callback*)));
    MORVA_OVERLOAD(SetOnFinished, (void(EventDelegate*)));
    MORVA_OVERLOAD(AddOnFinished, (void(Callback*)));
    MORVA_OVERLOAD(AddOnFinished, (void(EventDelegate*)));
    MORVA_METHOD(RemoveOnFinished);
    MORVA_METHOD(SetStartToCurrentValue, kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, kVirtualMethod);
    MORVA_METHOD(BounceLogic);
}
