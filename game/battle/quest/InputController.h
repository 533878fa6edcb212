#pragma once
// The quest battle's touch routing: each touch goes to the attack button (held state) or to the floating pad;
// and the flick detector, which reports quick swipes anywhere on the screen as "OnFlick".
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Games::QuestBattle::UI {
class VirtualPad;
}

namespace Vantor::Games::QuestBattle {

class InputController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", InputController, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t UILayerMask = 32;

    bool get_IsEnabled() const { return isEnabled; }
    // Switched off, the pad is released (its release is reported).
    void set_IsEnabled(bool value);
    void ShowVirtualPad();
    void HideVirtualPad();
    void Update();

    managed::Ref<UI::VirtualPad> VirtualPad;
    bool isEnabled = true;
    bool IsAttacking = false;
    managed::Ref<MorvaEngine::Camera> cameraUI;
    managed::Ref<MorvaEngine::Transform> attackButton;
    int32_t attackFingerID = -1;
    int32_t virtualPadFingerID = -1;
    static inline MorvaEngine::Vector3 subTouchDeltaPosition{0, 0, 0};
    static inline bool isSubTouchInput = false;
    static inline bool isSubTouchDoubleTap = false;
};

class FingerInfo : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle", FingerInfo, System::Object)
  public:
    float startTime = 0;
    MorvaEngine::Vector2 startPos{0, 0};
    MorvaEngine::Vector2 smoothPos{0, 0};
};

class FlickChecker : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", FlickChecker, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t maxFinger = 10;

    void Awake();
    void Start() { ReadLimits(); }
    // A touch whose finger id has no record (10 or more) is skipped; the frame's other touches still count.
    void Update();

    float durationLimit = 0.25f;
    float lengthThreshold = 0.25f;
    int32_t checkPhase = 3;
    managed::Array<FingerInfo*>* fingerInfos = nullptr;
    MorvaEngine::Vector2 debugVec{0, 0};
    float debugLen = 0;
    static inline bool IsUsedFlickGesture = false;

  private:
    void ReadLimits();
};

}  // namespace Vantor::Games::QuestBattle
