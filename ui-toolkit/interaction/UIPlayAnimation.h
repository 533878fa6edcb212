#pragma once
// Plays a legacy animation (or an animator's state) through its driver when the object receives the
// chosen event: forward for a true argument, backward for a false one, a two-state trigger replaying
// only on a change; announces the driver's finish once per play.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "ui-toolkit/interaction/ActiveAnimation.h"

namespace MorvaEngine {
class Animation;
class Animator;
class GameObject;
}  // namespace MorvaEngine
class EventDelegate;

class UIPlayAnimation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIPlayAnimation, MorvaEngine::MonoBehaviour)
  public:
    using Trigger = AnimationOrTween::Trigger;
    using Direction = AnimationOrTween::Direction;
    using EnableCondition = AnimationOrTween::EnableCondition;
    using DisableCondition = AnimationOrTween::DisableCondition;

    // The player whose finish callbacks are running.
    static managed::StaticRoot<UIPlayAnimation> current;

    UIPlayAnimation();

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool isSelected);
    void OnToggle();
    void OnDragOver();
    void OnDragOut();
    void OnDrop(MorvaEngine::GameObject* go);
    void Play(bool forward) { Play(forward, true); }
    void Play(bool forward, bool onlyIfDifferent);

    managed::Ref<MorvaEngine::Animation> target;
    managed::Ref<MorvaEngine::Animator> animator;
    System::String* clipName = nullptr;
    Trigger trigger = Trigger::OnClick;
    Direction playDirection = Direction::Forward;
    bool resetOnPlay = false;
    bool clearSelection = false;
    EnableCondition ifDisabledOnPlay = EnableCondition::DoNothing;
    DisableCondition disableWhenFinished = DisableCondition::DoNotDisable;
    managed::List<EventDelegate*>* onFinished = nullptr;

  private:
    bool get_dualState() const { return trigger == Trigger::OnPress || trigger == Trigger::OnHover; }
    void OnFinished();
    // Plays `state` when the trigger matches one of the two-state forms of an event.
    void TwoState(bool state, Trigger plain, Trigger whenTrue, Trigger whenFalse);

    managed::Ref<MorvaEngine::GameObject> eventReceiver;
    System::String* callWhenFinished = nullptr;
    bool mStarted = false;
    bool mActivated = false;
    bool dragHighlight = false;
};
