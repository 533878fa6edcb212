#pragma once
// The floating virtual pads: a touch off the HUD buttons plants the pad's base under the finger, dragging
// gives a direction from the finger back to the base, and lifting reports the gesture. The quest pad draws
// a stretched band (VirtualController); the shared pad of the co-operative battle draws a knob held within
// 0.2 units of the base and reads its own touches (Common::UI::InputController).
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/common/Singletons.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
struct RaycastHit;
}  // namespace MorvaEngine

namespace Vantor::Games::QuestBattle::UI {

// The touch readers' test of a hit on a HUD button: the collider's own transform is the button (a hit's transform is
// its body's, and the HUD's root panel carries one).
bool HitsButton(const MorvaEngine::RaycastHit& hit, MorvaEngine::Transform* button);

class VirtualPadState : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", VirtualPadState, System::Object)
  public:
    float ElapsedTime = 0;
    float DistanceTraveled = 0;
    MorvaEngine::Vector3 Direction{0, 0, 0};
};

class VirtualController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", VirtualController, MorvaEngine::MonoBehaviour)
  public:
    void Show(MorvaEngine::Vector3 position);
    void Move(MorvaEngine::Vector3 position);
    // The band's tint at value x 0.125 and the ring's and knob's at value x 0.5; nothing while shown.
    void UpdateColor(float value);
    // Contracts the band toward the finger in 0.1 s, then fades it out in 0.3 s (real time).
    void Hide();
    void OnComplete();

    managed::Ref<MorvaEngine::GameObject> baseObject;
    managed::Ref<MorvaEngine::GameObject> dragObject;
    managed::Ref<MorvaEngine::Transform> rootJoint;
    managed::Ref<MorvaEngine::Transform> startJoint;
    managed::Ref<MorvaEngine::Transform> endJoint;
    bool isShow = false;
    MorvaEngine::Color color{0.5f, 0.5f, 0.5f, 0};
};

class VirtualPad : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", VirtualPad, MorvaEngine::MonoBehaviour)
  public:
    using ReleasedHandler = Pinwale::Action<VirtualPadState*>;

    void Awake();
    void Start() { Hide(); }
    void Update();
    void Show(MorvaEngine::Vector3 startPosition);
    void Move(MorvaEngine::Vector3 targetPosition);
    // Reports the release even while the pad is inactive.
    void Hide();

    // The scene's pad while it lives.
    static VirtualPad* get_Instance();
    inline static managed::StaticRoot<VirtualPad> s_instance{managed::StaticImage::Game};
    ReleasedHandler* OnReleased = nullptr;
    bool IsShown = false;
    bool IsActive = true;
    MorvaEngine::Vector3 Direction{0, 0, 0};
    managed::Ref<VirtualController> controller;
    MorvaEngine::Vector3 basePosition{0, 0, 0};
    float elapsedTime = 0;
};

}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::Common::UI {

class VirtualPadState : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.UI", VirtualPadState, System::Object)
  public:
    float ElapsedTime = 0;
    float DistanceTraveled = 0;
    MorvaEngine::Vector3 Direction{0, 0, 0};
};

class VirtualPad : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.Common.UI", VirtualPad, MorvaEngine::MonoBehaviour)
  public:
    using ReleasedHandler = Pinwale::Action<VirtualPadState*>;

    void Start() { Hide(); }
    void Update();
    void Show(MorvaEngine::Vector3 position);
    void Move(MorvaEngine::Vector3 position);
    void Hide();
    // Pulls the finger point back into the knob, then fades the knob out in 0.1 s, on real time.
    managed::Enumerator Shrink();

    ReleasedHandler* OnReleased = nullptr;
    bool IsShown = false;
    MorvaEngine::Vector3 Direction{0, 0, 0};
    managed::Ref<MorvaEngine::GameObject> punikon;
    managed::Ref<MorvaEngine::GameObject> punikonJoint;
    MorvaEngine::Vector3 basePosition{0, 0, 0};
    float elapsedTime = 0;
};

class InputController : public ::Vantor::Common::MonoSingleton<InputController> {
    MORVA_CLASS("Vantor.Games.Common.UI", InputController, ::Vantor::Common::MonoSingleton<InputController>)
  public:
    static constexpr int32_t UILayerMask = 32;

    bool get_IsEnabled() const { return isEnabled; }
    void set_IsEnabled(bool value) { isEnabled = value; }
    void ShowVirtualPad();
    void HideVirtualPad();
    void Update();

    managed::Ref<Common::UI::VirtualPad> VirtualPad;
    bool isEnabled = true;
    managed::Ref<MorvaEngine::Camera> cameraUI;
    managed::Ref<MorvaEngine::Transform> attackButton;
    int32_t attackFingerID = -1;
    int32_t virtualPadFingerID = 0;
    static inline bool isSubTouchInput = false;
    static inline MorvaEngine::Vector3 subTouchDeltaPosition{0, 0, 0};
    static inline bool isSubTouchDoubleTap = false;
};

}  // namespace Vantor::Games::Common::UI
