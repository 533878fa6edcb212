#pragma once
// The theater's taps: TapDispatcherView hands every tap of the tap area to the parties registered for it (the
// once-callbacks first, then the permanent ones) and turns a held press into a stream of taps; SkipButtonView is
// the button that skips the rest of a theater when skipping is allowed.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Menus::CharacterTheater {

class TapDispatcherView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TapDispatcherView, MorvaEngine::MonoBehaviour)
  public:
    using ActionList = System::Collections::Generic::List<System::Action*>;

    static constexpr float TapSpan = 0.03f;     // shortest interval between taps of a held press
    static constexpr float PressRepeat = 0.5f;  // a press repeats once it has lasted longer than this

    static TapDispatcherView* get_Instance() { return instance.Get(); }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Update();
    // Appended without a check for repeats.
    void RegisterCallback(System::Action* action);
    // For the next tap only; null is ignored.
    void WaitForTap(System::Action* action);
    void Reset(bool onlyOnce);
    void Release();
    // One tap over a snapshot of both lists: what registers during it waits for the next tap.
    void OnTapped();
    void OnPress(bool pressed);

    ActionList* callbacks = nullptr;
    ActionList* onceCallbacks = nullptr;
    bool press = false;
    float beforePress = 0.0f;
    float pressStart = 0.0f;

  private:
    inline static managed::StaticRoot<TapDispatcherView> instance{};
};

class SkipButtonView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", SkipButtonView, MorvaEngine::MonoBehaviour)
  public:
    static SkipButtonView* get_Instance() { return instance.Get(); }

    // Hidden until a theater enables it.
    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Enable();
    void Enable(System::Action* onClicked);
    // The stored action stays.
    void Disable();
    // The skip sound and the action; nothing at all without a stored action.
    void OnClicked();

    System::Action* onClicked = nullptr;

  private:
    inline static managed::StaticRoot<SkipButtonView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
