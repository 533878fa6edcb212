#pragma once
// Vantor.Common.TapEffect: one component for the whole run that flashes a small particle effect where
// the player taps, except on screens where it would disturb play, and that lets the widget toolkit take
// several touches at once only on the quest battle screen. UICameraController is an empty component
// kept for prefabs that still carry it.

#include "game/common/Scenes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
class GameObject;
}  // namespace MorvaEngine
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Common {

class TapEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", TapEffect, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* tapEffectControlPath = "Default/Prefabs/Effects/GUI/Common/TapEffect";
    static constexpr const char* tapEffectPath = "Default/Prefabs/Effects/GUI/Common/FX_COM_002";
    static constexpr int32_t kPooledEffects = 10;

    TapEffect();

    // Once at start-up: the rig, kept across level loads, with this component on it; a second call
    // finds the instance and does nothing.
    static void Create();
    static TapEffect* get_instance();
    static MorvaEngine::Camera* get_currentCamera();
    // Tests: destroys the rig so the next Create starts afresh.
    static void ResetForTests();

    void Init();
    // One effect from the pool, under the effect camera.
    MorvaEngine::GameObject* LoadEffect();
    void Update();

    System::Collections::Generic::List<Scenes>* ignoreScenes = nullptr;
    System::Collections::Generic::List<Scenes>* multiTouchScenes = nullptr;

  private:
    void UpdateTouchType();

    inline static managed::StaticRoot<TapEffect> instance{managed::StaticImage::Game};
    inline static managed::StaticRoot<MorvaEngine::Camera> currentCamera{managed::StaticImage::Game};
};

}  // namespace Vantor::Common

class UICameraController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UICameraController, MorvaEngine::MonoBehaviour)
  public:
    void Awake() {}
};
