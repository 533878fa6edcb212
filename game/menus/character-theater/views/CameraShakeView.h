#pragma once
// Two small singletons of the theater screen: CameraShakeView jolts its object for a fixed short time in
// one of three strengths and says while it shakes (commands and tackles wait for it); ConcentratedLineworkView
// shows and hides the linework pictures of the playing theater's resources, reusing one object per kind.

#include <cstdint>

#include "game/menus/character-theater/TheaterTypes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Coroutine;
class GameObject;
}  // namespace MorvaEngine
namespace System {
class Action;
}

namespace Vantor::Menus::CharacterTheater {

class CameraShakeView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CameraShakeView, MorvaEngine::MonoBehaviour)
  public:
    static CameraShakeView* get_Instance() { return instance.Get(); }
    bool get_IsShaking() const { return isShaking; }

    void Awake();
    // None and unknown types start nothing and leave IsShaking alone; a null callback is the shared no-op.
    void Shake(ShakeType type, System::Action* callback);
    // Tween callback, called by name.
    void OnCompleted(System::Action* callback);

  private:
    bool isShaking = false;
    inline static managed::StaticRoot<CameraShakeView> instance{};
};

enum class ConcentratedLineworkType : int32_t { ForDeparture = 10, ForRival = 11, ForShock = 12 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", ConcentratedLineworkType, ForDeparture, ForRival, ForShock)

class ConcentratedLineworkView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", ConcentratedLineworkView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;

    static ConcentratedLineworkView* get_Instance() { return instance.Get(); }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    // Shown from its start: a linework already shown is hidden for the rest of the frame first.
    Coroutine* Show(ConcentratedLineworkType type);
    bool IsShown(ConcentratedLineworkType type);
    void Hide();

  private:
    managed::Enumerator ShowImpl(ConcentratedLineworkType type);
    // The playing theater's linework of that kind, or null.
    static MorvaEngine::GameObject* FindLinework(ConcentratedLineworkType type);
    inline static managed::StaticRoot<ConcentratedLineworkView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
