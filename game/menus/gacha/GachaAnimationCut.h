#pragma once
// One cut of one drawn character's animation (the objects it shows and the end reports it needs before the
// next cut starts) and the component every animated cut object carries, whose methods the cut clips' animation
// events call by name: sounds, the voiced dialog, the end of a clip and the hand-over to the next character.
// Both gacha players share these.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class EventArgs;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
}  // namespace Pinwale
namespace SoundKit {
class CallbackInfo;
enum class CallbackType : int32_t;
}  // namespace SoundKit
namespace MorvaEngine {
class GameObject;
}
namespace managed {
template <class T>
class Array;
}
namespace Vantor::Common {
class SoundManager;
}

namespace Vantor::Menus::Gacha {

// (sender, arguments), as the cut objects report to their player.
using CutEventHandler = Pinwale::Action<System::Object*, System::EventArgs*>;

class AnimationCutView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Gacha", AnimationCutView, MorvaEngine::MonoBehaviour)
  public:
    // Clip event targets.
    void Play(System::String* eventName);
    void PlayAndSetEventEnd();
    void AnimationEnd();
    void EndAnimationCut04ForSuccessionGacha();

    void SetDialogBankEvent(System::String* bankEvent) { dialogBankEvent = bankEvent; }
    // Each replaces whatever handler was set before: the shared objects of a rarity report to one player.
    void SetEndEventHander(CutEventHandler* handler) { animationEndEvent = handler; }
    void SetNotificationEndCut04TimingEventHandler(CutEventHandler* handler) { notificationEndCut04Timing = handler; }

    System::String* get_DialogBankEvent() const { return dialogBankEvent.Get(); }
    CutEventHandler* get_EndHandler() const { return animationEndEvent.Get(); }
    CutEventHandler* get_Cut04Handler() const { return notificationEndCut04Timing.Get(); }

    static Pinwale::ILogger* get_logger();

  private:
    void Awake();
    void EndCallback(System::Object* cookie, SoundKit::CallbackType type, SoundKit::CallbackInfo* info);
    void add_animationEndEvent(CutEventHandler* handler);
    void remove_animationEndEvent(CutEventHandler* handler);
    void add_notificationEndCut04Timing(CutEventHandler* handler);
    void remove_notificationEndCut04Timing(CutEventHandler* handler);

    managed::Ptr<System::String> dialogBankEvent;
    managed::Ref<Vantor::Common::SoundManager> soundManager;
    managed::Ptr<CutEventHandler> animationEndEvent;
    managed::Ptr<CutEventHandler> notificationEndCut04Timing;
};

class CharacterGachaAnimationCut : public System::Object {
    MORVA_CLASS("Vantor.Menus.Gacha", CharacterGachaAnimationCut, System::Object)
  public:
    using ObjectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;

    // Every entry counts one report, empty ones included; the present ones are hidden.
    explicit CharacterGachaAnimationCut(managed::Array<MorvaEngine::GameObject*>* cuts)
        : CharacterGachaAnimationCut(managed::NoConstructorTag{}) {
        Ctor(cuts);
    }
    explicit CharacterGachaAnimationCut(MorvaEngine::GameObject* cut)
        : CharacterGachaAnimationCut(managed::NoConstructorTag{}) {
        Ctor(cut);
    }
    explicit CharacterGachaAnimationCut(managed::NoConstructorTag) {}
    void Ctor(managed::Array<MorvaEngine::GameObject*>* cuts);
    void Ctor(MorvaEngine::GameObject* cut);

    void AddCut(MorvaEngine::GameObject* cut);
    void SetActive(bool active);
    void SetEndEventHandler(CutEventHandler* handler);
    void SetNotificationEndcut04TimingEventHandler(CutEventHandler* handler);
    // The voice's end is one more report.
    void SetDialogBankEvent(System::String* bankEvent);
    void OneAnimationEnd() { ++endedCutNum; }
    bool IsAllAnimationEnd() const { return endedCutNum >= allCutNum; }
    // Copies of the cut's objects under `parent` (the copies are not kept).
    void CutAddChild(MorvaEngine::GameObject* parent);

    ObjectList* get_CutList() const { return cutList.Get(); }
    int32_t get_AllCutNum() const { return allCutNum; }
    int32_t get_EndedCutNum() const { return endedCutNum; }

  private:
    void IncrementAllCutNum() { ++allCutNum; }

    managed::Ptr<ObjectList> cutList;
    int32_t allCutNum = 0;
    int32_t endedCutNum = 0;
};

}  // namespace Vantor::Menus::Gacha
