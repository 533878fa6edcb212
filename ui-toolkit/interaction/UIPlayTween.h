#pragma once
// Plays one group of the toolkit's tweens on a target object (optionally its children too) forward,
// backward or toggled when its own object receives the chosen event, announces once when all of them
// have finished and can deactivate the target after a play in one direction.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "ui-toolkit/interaction/ActiveAnimation.h"

namespace MorvaEngine {
class GameObject;
}
class EventDelegate;
class UITweener;

class UIPlayTween : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIPlayTween, MorvaEngine::MonoBehaviour)
  public:
    using Trigger = AnimationOrTween::Trigger;
    using Direction = AnimationOrTween::Direction;
    using EnableCondition = AnimationOrTween::EnableCondition;
    using DisableCondition = AnimationOrTween::DisableCondition;

    // The player whose finish callbacks are running.
    static managed::StaticRoot<UIPlayTween> current;

    UIPlayTween();

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnDragOver();
    void OnHover(bool isOver);
    void OnDragOut();
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool isSelected);
    void OnToggle();
    void Update();
    void Play(bool forward);

    managed::Ref<MorvaEngine::GameObject> tweenTarget;
    int32_t tweenGroup = 0;
    Trigger trigger = Trigger::OnClick;
    Direction playDirection = Direction::Forward;
    bool resetOnPlay = false;
    bool resetIfDisabled = false;
    EnableCondition ifDisabledOnPlay = EnableCondition::DoNothing;
    DisableCondition disableWhenFinished = DisableCondition::DoNotDisable;
    bool includeChildren = false;
    managed::List<EventDelegate*>* onFinished = nullptr;

  private:
    void OnFinished();
    // Plays `forward` when the trigger matches one of the two-state forms of an event.
    void TwoState(bool state, Trigger plain, Trigger whenTrue, Trigger whenFalse);

    managed::Ref<MorvaEngine::GameObject> eventReceiver;
    System::String* callWhenFinished = nullptr;
    managed::Array<UITweener*>* mTweens = nullptr;
    bool mStarted = false;
    int32_t mActive = 0;
    bool mActivated = false;
};
