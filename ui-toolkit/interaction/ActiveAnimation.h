#pragma once
// The animation driver and the enumerations the players share. ActiveAnimation plays a legacy
// animation's clips (or an animator's state) forward or back on the toolkit's unscaled clock, with the
// engine's own animation switched off, announces the end of each play once and can deactivate the
// object after a play in one direction.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Animation;
class Animator;
class GameObject;
}  // namespace MorvaEngine
class EventDelegate;

namespace AnimationOrTween {
enum class Trigger : int32_t {
    OnClick = 0,
    OnHover = 1,
    OnPress = 2,
    OnHoverTrue = 3,
    OnHoverFalse = 4,
    OnPressTrue = 5,
    OnPressFalse = 6,
    OnActivate = 7,
    OnActivateTrue = 8,
    OnActivateFalse = 9,
    OnDoubleClick = 10,
    OnSelect = 11,
    OnSelectTrue = 12,
    OnSelectFalse = 13
};
MORVA_ENUM("AnimationOrTween", Trigger, OnClick, OnHover, OnPress, OnHoverTrue, OnHoverFalse, OnPressTrue, OnPressFalse,
           OnActivate, OnActivateTrue, OnActivateFalse, OnDoubleClick, OnSelect, OnSelectTrue, OnSelectFalse)
enum class EnableCondition : int32_t { DoNothing = 0, EnableThenPlay = 1, IgnoreDisabledState = 2 };
MORVA_ENUM("AnimationOrTween", EnableCondition, DoNothing, EnableThenPlay, IgnoreDisabledState)
// The values are the directions whose finish deactivates the object.
enum class DisableCondition : int32_t { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };
MORVA_ENUM("AnimationOrTween", DisableCondition, DisableAfterReverse, DoNotDisable, DisableAfterForward)
}  // namespace AnimationOrTween

class ActiveAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", ActiveAnimation, MorvaEngine::MonoBehaviour)
  public:
    using Direction = AnimationOrTween::Direction;
    using EnableCondition = AnimationOrTween::EnableCondition;
    using DisableCondition = AnimationOrTween::DisableCondition;

    // The driver whose finish callbacks are running.
    static managed::StaticRoot<ActiveAnimation> current;

    ActiveAnimation();

    // The driver on the animated object (added when missing), or null when nothing plays.
    static ActiveAnimation* Play(MorvaEngine::Animation* anim, System::String* clipName, Direction playDirection,
                                 EnableCondition enableBeforePlay, DisableCondition disableCondition);
    static ActiveAnimation* Play(MorvaEngine::Animator* anim, System::String* clipName, Direction playDirection,
                                 EnableCondition enableBeforePlay, DisableCondition disableCondition);
    static ActiveAnimation* Play(MorvaEngine::Animation* anim, System::String* clipName, Direction playDirection);
    static ActiveAnimation* Play(MorvaEngine::Animation* anim, Direction playDirection);

    bool get_isPlaying();
    void Finish();
    void Reset();
    void Start();
    void Update();

    managed::List<EventDelegate*>* onFinished = nullptr;
    managed::Ref<MorvaEngine::GameObject> eventReceiver;
    System::String* callWhenFinished = nullptr;

  private:
    float get_playbackTime();
    void Play(System::String* clipName, Direction playDirection);
    // Sample the animation or step the animator by nothing, so the first pose shows at once.
    void ShowNow();

    managed::Ref<MorvaEngine::Animation> mAnim;
    Direction mLastDirection = Direction::Toggle;
    Direction mDisableDirection = Direction::Toggle;
    bool mNotify = false;
    managed::Ref<MorvaEngine::Animator> mAnimator;
    System::String* mClip = nullptr;
};
