/*
 * Steps a legacy animation or an animator by hand, so the same clip can run either way and stop
 * exactly at its end. The static Play overloads check the object, find or add its driver and clear
 * the old callbacks; the private Play then sets direction, speed and starting time, and ShowNow
 * applies the pose. Update advances the time until nothing has room left, then switches the driver
 * off, runs the callbacks and may deactivate the object. mLastDirection ties these together: it
 * decides which end counts as finished. mNotify, armed by a play and cleared by Update, keeps one
 * finish from being announced twice.
 */
#include "ui-toolkit/interaction/ActiveAnimation.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"

// Null except while Update runs the finish callbacks, so handlers must read it during the call and
// not keep it for later.
managed::StaticRoot<ActiveAnimation> ActiveAnimation::current{managed::StaticImage::Game};

namespace {
using DriverGO = MorvaEngine::GameObject;
using DriverDirection = AnimationOrTween::Direction;

// An inactive object is left alone unless the caller asked to enable it; enabling refreshes its panels.
bool ReadyToAnimate(DriverGO* go, AnimationOrTween::EnableCondition enableBeforePlay) {
    // An object that is already active passes whatever the condition, and its panels are not
    // refreshed.
    if (LiroTools::GetActive(go)) return true;
    // IgnoreDisabledState is refused here just like DoNothing; only the Animator overload lets it
    // through, by skipping this check.
    if (enableBeforePlay != AnimationOrTween::EnableCondition::EnableThenPlay) return false;
    LiroTools::SetActive(go, true);
    auto* panels = go->GetComponentsInChildren<UIPanel>();
    for (int32_t i = 0; i < panels->Length(); ++i) panels->Get()[i]->Refresh();
    return true;
}

// Calls f on each state that is not null. The count is read once, so f must not add or remove
// states, and f cannot end the walk early, which is why callers keep their own flag.
template <class F>
void EachState(MorvaEngine::Animation* anim, F&& f) {
    for (int32_t i = 0, n = anim->GetStateCount(); i < n; ++i) {
        MorvaEngine::AnimationState* state = anim->GetStateAtIndex(i);
        if (state != nullptr) f(state);
    }
}
}  // namespace

// The list is created here because the static Play overloads clear it without a null check.
ActiveAnimation::ActiveAnimation()
    : onFinished(managed::New<managed::List<EventDelegate*>>()), mClip(System::String::Empty()) {}

ActiveAnimation* ActiveAnimation::Play(MorvaEngine::Animation* anim, System::String* clipName, Direction playDirection,
                                       EnableCondition enableBeforePlay, DisableCondition disableCondition) {
    if (!ReadyToAnimate(anim->get_gameObject(), enableBeforePlay)) return nullptr;
    auto* driver = LiroTools::AddMissingComponent<ActiveAnimation>(anim->get_gameObject());
    driver->mAnim = anim;
    // The cast relies on both enumerations using the same numbers. Update takes Toggle to mean
    // that the object stays active.
    driver->mDisableDirection = static_cast<Direction>(disableCondition);
    // A reused driver drops the callbacks of its earlier play here, so callers must add theirs
    // after Play returns, not before.
    driver->onFinished->Clear();
    // This must come before ShowNow, which only displays the times that the private Play has set.
    driver->Play(clipName, playDirection);
    driver->ShowNow();
    return driver;
}

ActiveAnimation* ActiveAnimation::Play(MorvaEngine::Animator* anim, System::String* clipName, Direction playDirection,
                                       EnableCondition enableBeforePlay, DisableCondition disableCondition) {
    // With IgnoreDisabledState the active check is skipped, so an inactive object gets its driver
    // and stays inactive.
    if (enableBeforePlay != EnableCondition::IgnoreDisabledState &&
        !ReadyToAnimate(anim->get_gameObject(), enableBeforePlay))
        return nullptr;
    auto* driver = LiroTools::AddMissingComponent<ActiveAnimation>(anim->get_gameObject());
    driver->mAnimator = anim;
    driver->mDisableDirection = static_cast<Direction>(disableCondition);
    driver->onFinished->Clear();
    driver->Play(clipName, playDirection);
    driver->ShowNow();
    return driver;
}

ActiveAnimation* ActiveAnimation::Play(MorvaEngine::Animation* anim, System::String* clipName,
                                       Direction playDirection) {
    return Play(anim, clipName, playDirection, EnableCondition::DoNothing, DisableCondition::DoNotDisable);
}

ActiveAnimation* ActiveAnimation::Play(MorvaEngine::Animation* anim, Direction playDirection) {
    return Play(anim, nullptr, playDirection, EnableCondition::DoNothing, DisableCondition::DoNotDisable);
}

void ActiveAnimation::ShowNow() {
    if (mAnim)
        mAnim->Sample();
    else if (mAnimator)
        mAnimator->Update(0.0f);
}

// Clamps the time of layer 0 to 0..1. A step that overshoots to 1.02 reads as exactly 1, which
// lets get_isPlaying compare against the ends without a tolerance.
float ActiveAnimation::get_playbackTime() {
    float t = mAnimator->GetCurrentAnimatorStateInfo(0).get_normalizedTime();
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// For a legacy animation, one playing state with time left in the last direction is enough. If no
// direction has been played yet, any playing state counts.
bool ActiveAnimation::get_isPlaying() {
    if (mAnim) {
        bool playing = false;
        EachState(mAnim.Get(), [&](MorvaEngine::AnimationState* state) {
            if (playing || !mAnim->IsPlaying(state->get_name())) return;
            if (mLastDirection == Direction::Forward)
                playing = state->get_time() < state->get_length();
            else if (mLastDirection == Direction::Reverse)
                playing = state->get_time() > 0.0f;
            else
                playing = true;
        });
        return playing;
    }
    if (mAnimator) {
        float t = get_playbackTime();
        return mLastDirection == Direction::Reverse ? t != 0.0f : t != 1.0f;
    }
    return false;
}

// Jumps to the end of the last direction but runs no callbacks itself; announcing is left to
// Update.
void ActiveAnimation::Finish() {
    if (mAnim) {
        EachState(mAnim.Get(), [&](MorvaEngine::AnimationState* state) {
            if (mLastDirection == Direction::Forward)
                state->set_time(state->get_length());
            else if (mLastDirection == Direction::Reverse)
                state->set_time(0.0f);
        });
        mAnim->Sample();
    } else if (mAnimator) {
        // The last argument is a normalized time: 1 is the end of a forward play, 0 the end of a
        // reverse one.
        mAnimator->Play(mClip, 0, mLastDirection == Direction::Forward ? 1.0f : 0.0f);
    }
}

// The mirror of Finish: it moves the time back to where the last direction starts. It neither
// samples the pose, enables the driver nor arms mNotify.
void ActiveAnimation::Reset() {
    if (mAnim) {
        EachState(mAnim.Get(), [&](MorvaEngine::AnimationState* state) {
            if (mLastDirection == Direction::Reverse)
                state->set_time(state->get_length());
            else if (mLastDirection == Direction::Forward)
                state->set_time(0.0f);
        });
    } else if (mAnimator) {
        mAnimator->Play(mClip, 0, mLastDirection == Direction::Reverse ? 1.0f : 0.0f);
    }
}

// When onFinished holds a valid delegate, the older receiver and message name are dropped, so that
// a finish is not reported by both routes.
void ActiveAnimation::Start() {
    if (eventReceiver && EventDelegate::IsValid(onFinished)) {
        eventReceiver = nullptr;
        callWhenFinished = nullptr;
    }
}

void ActiveAnimation::Update() {
    float delta = RealTime::get_deltaTime();
    // With no time elapsed nothing moves and no end is detected, so a finish waits for the next
    // real step.
    if (delta == 0.0f) return;
    if (mAnimator) {
        mAnimator->Update(mLastDirection == Direction::Reverse ? -delta : delta);
        if (get_isPlaying()) return;
        // The end is reached, so the animator is switched off as well and does not go on running
        // by itself.
        mAnimator->set_enabled(false);
    } else if (mAnim) {
        bool playing = false;
        EachState(mAnim.Get(), [&](MorvaEngine::AnimationState* state) {
            if (!mAnim->IsPlaying(state->get_name())) return;
            // The speed already carries the direction's sign from Play. At speed -1 and a delta of
            // 0.02, a state at 0.01 would land on -0.01, so it is held at 0 and no longer counts
            // as playing.
            float movement = state->get_speed() * delta;
            float t = state->get_time() + movement;
            if (movement < 0.0f) {
                if (t > 0.0f)
                    playing = true;
                else
                    t = 0.0f;
            } else if (t < state->get_length()) {
                // A movement of zero also takes this branch, so a state with speed 0 keeps the
                // driver running while it is short of its length.
                playing = true;
            } else {
                t = state->get_length();
            }
            state->set_time(t);
        });
        mAnim->Sample();
        // The play ends only when no state has time left; with several clips the longest remaining
        // one decides.
        if (playing) return;
    } else {
        // With neither target left there is nothing to drive, so the driver stops without
        // announcing a finish.
        set_enabled(false);
        return;
    }

    // The driver is disabled and mNotify cleared before the callbacks run. A callback may call
    // Play, which sets both again; clearing them afterwards would cancel that new play.
    set_enabled(false);
    if (!mNotify) return;
    mNotify = false;
    if (current.Get() == nullptr) {
        current = this;
        // The destructor clears current even if a callback leaves by an exception.
        struct Restore {
            ~Restore() { current = nullptr; }
        } restore;
        EventDelegate::Execute(onFinished);
        if (eventReceiver && !System::String::IsNullOrEmpty(callWhenFinished))
            eventReceiver->SendMessage(callWhenFinished, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    }
    // Both directions are read after the callbacks, so a callback that starts a play the other way
    // can keep the object active.
    if (mDisableDirection != Direction::Toggle && mLastDirection == mDisableDirection)
        LiroTools::SetActive(get_gameObject(), false);
}

void ActiveAnimation::Play(System::String* clipName, Direction playDirection) {
    // Anything but Forward toggles to Forward. Since mLastDirection starts as Toggle, the first
    // toggle plays forward and the second in reverse.
    if (playDirection == Direction::Toggle)
        playDirection = mLastDirection != Direction::Forward ? Direction::Forward : Direction::Reverse;
    if (mAnim) {
        set_enabled(true);
        // Update moves the state times itself; an enabled animation would advance them a second
        // time.
        mAnim->set_enabled(false);
        const bool all = System::String::IsNullOrEmpty(clipName);
        if (all) {
            // A running animation is not restarted, so reversing it midway continues from its
            // current time.
            if (!mAnim->get_isPlaying()) mAnim->Play();
        } else if (!mAnim->IsPlaying(clipName)) {
            mAnim->Play(clipName);
        }
        const float sign = static_cast<float>(static_cast<int32_t>(playDirection));
        EachState(mAnim.Get(), [&](MorvaEngine::AnimationState* state) {
            if (!all && !System::String::Equals(state->get_name(), clipName)) return;
            // The direction's number serves as the factor. Taking the absolute value first drops
            // the sign of an earlier play: -1 played in reverse again stays -1 instead of turning
            // back to 1.
            state->set_speed(std::fabs(state->get_speed()) * sign);
            // Only a state resting exactly at the end it would run towards is moved to the
            // opposite one. A one-second clip reversed at 0.3 runs back from 0.3, while one at 0
            // starts from 1.
            if (playDirection == Direction::Reverse && state->get_time() == 0.0f)
                state->set_time(state->get_length());
            else if (playDirection == Direction::Forward && state->get_time() == state->get_length())
                state->set_time(0.0f);
        });
        mLastDirection = playDirection;
        mNotify = true;
        mAnim->Sample();
    } else if (mAnimator) {
        // If the same clip is still running, only the direction changes. Playing it again would
        // make it jump to one end.
        if (get_enabled() && get_isPlaying() && System::String::Equals(mClip, clipName)) {
            mLastDirection = playDirection;
            return;
        }
        set_enabled(true);
        mNotify = true;
        mLastDirection = playDirection;
        mClip = clipName;
        mAnimator->Play(mClip, 0, playDirection == Direction::Forward ? 0.0f : 1.0f);
    }
}

MORVA_BIND(ActiveAnimation) {
    using namespace managed;
    using MorvaEngine::Animation;
    using MorvaEngine::Animator;
    // For working state that Play and Update set at run time, which is therefore not saved with
    // the object.
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(onFinished);
    MORVA_FIELD(eventReceiver).Attribute<MorvaEngine::HideInInspector>();
    MORVA_FIELD(callWhenFinished).Attribute<MorvaEngine::HideInInspector>();
    MORVA_FIELD(mAnim, kHidden);
    MORVA_FIELD(mLastDirection, kHidden);
    MORVA_FIELD(mDisableDirection, kHidden);
    MORVA_FIELD(mNotify, kHidden);
    MORVA_FIELD(mAnimator, kHidden);
    MORVA_FIELD(mClip, kHidden);
    MORVA_GETTER(isPlaying);
    MORVA_GETTER(playbackTime, MethodAttr::Private);
    MORVA_METHOD(Finish);
    MORVA_METHOD(Reset);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    // Play is overloaded, so each binding must spell out its signature to select one.
    MORVA_OVERLOAD(Play, (void(System::String*, Direction)), MethodAttr::Private).Params("clipName, playDirection");
    MORVA_OVERLOAD(Play,
                   (ActiveAnimation * (Animation*, System::String*, Direction, EnableCondition, DisableCondition)))
        .Params("anim, clipName, playDirection, enableBeforePlay, disableCondition");
    MORVA_OVERLOAD(Play, (ActiveAnimation * (Animator*, System::String*, Direction, EnableCondition, DisableCondition)))
        .Params("anim, clipName, playDirection, enableBeforePlay, disableCondition");
    MORVA_OVERLOAD(Play, (ActiveAnimation * (Animation*, System::String*, Direction)))
        .Params("anim, clipName, playDirection");
    MORVA_OVERLOAD(Play, (ActiveAnimation * (Animation*, Direction))).Params("anim, playDirection");
}
