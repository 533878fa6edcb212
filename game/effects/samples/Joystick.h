#pragma once
// The on-screen touch joystick (a GUI texture that is the stick, or a screen rectangle used as a touch
// pad) with its tap counting, and the trigger that turns taps on the first joystick into down and up
// signals. A finger belongs to one joystick at a time: a joystick that latches it takes it from the others.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GUITexture;
}

namespace Vantor {

class SignalSender;

class Boundary : public System::Object {
    MORVA_CLASS("", Boundary, System::Object)
  public:
    MorvaEngine::Vector2 min{0, 0};
    MorvaEngine::Vector2 max{0, 0};
};

class Joystick : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", Joystick, MorvaEngine::MonoBehaviour)
  public:
    Joystick();

    // Shared by every joystick of the scene.
    static managed::StaticRoot<managed::Array<Joystick*>> joysticks;
    static bool enumeratedJoysticks;
    static float tapTimeDelta;  // seconds

    bool touchPad = false;
    MorvaEngine::Rect touchZone{0, 0, 0, 0};  // screen pixels
    float deadZone = 0;
    bool normalize = false;
    MorvaEngine::Vector2 position{0, 0};  // x right, y up; at most length 1 after an update
    int32_t tapCount = 0;

    // Not serialized.
    int32_t lastFingerId = -1;
    float tapTimeWindow = 0;
    MorvaEngine::Vector2 fingerDownPos{0, 0};
    managed::Ref<MorvaEngine::GUITexture> gui;
    MorvaEngine::Rect defaultRect{0, 0, 0, 0};
    Boundary* guiBoundary = nullptr;
    MorvaEngine::Vector2 guiTouchOffset{0, 0};
    MorvaEngine::Vector2 guiCenter{0, 0};

    void Main() {}
    void Start();
    void Update();
    // Deactivates the object; the remaining joysticks are enumerated again.
    void Disable();
    void ResetJoystick();
    bool IsFingerDown() { return lastFingerId != -1; }
    // Another joystick took this finger.
    void LatchedFinger(int32_t fingerId);
};

class TriggerOnMouseOrJoystick : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", TriggerOnMouseOrJoystick, MorvaEngine::MonoBehaviour)
  public:
    TriggerOnMouseOrJoystick();

    SignalSender* mouseDownSignals = nullptr;
    SignalSender* mouseUpSignals = nullptr;
    bool state = false;                              // not serialized: a down went out and no up since
    managed::Array<Joystick*>* joysticks = nullptr;  // not serialized

    void Main() {}
    void Start();
    // Down once on the first tap; up on every frame the first joystick's tap count is 0.
    void Update();
};

}  // namespace Vantor
