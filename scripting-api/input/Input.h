#pragma once
// MorvaEngine.Input: what scripts poll once per frame (keys, mouse buttons, virtual axes, mouse,
// typed text, touches, composition state) and MorvaEngine.Touch, one finger of the touch screen.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
MORVA_ENUM("MorvaEngine", TouchPhase, Began, Moved, Stationary, Ended, Canceled)
enum class IMECompositionMode : int32_t { Auto = 0, On = 1, Off = 2 };
MORVA_ENUM("MorvaEngine", IMECompositionMode, Auto, On, Off)

struct Touch {
    MORVA_VALUE_TYPE("MorvaEngine", Touch)
    int32_t m_FingerId;
    Vector2 m_Position;
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    float m_TimeDelta;
    int32_t m_TapCount;
    TouchPhase m_Phase;

    int32_t get_fingerId() const { return m_FingerId; }
    Vector2 get_position() const { return m_Position; }
    Vector2 get_deltaPosition() const { return m_PositionDelta; }
    int32_t get_tapCount() const { return m_TapCount; }
    TouchPhase get_phase() const { return m_Phase; }
};

class Input : public System::Object {
    MORVA_CLASS("MorvaEngine", Input, System::Object)
  public:
    // Codes 1-569 are read; 0 is false; any other raises MorvaException "Invalid KeyCode enum.".
    static bool GetKey(KeyCode key) { return GetKeyInt(static_cast<int32_t>(key)); }
    static bool GetKeyDown(KeyCode key) { return GetKeyDownInt(static_cast<int32_t>(key)); }
    static bool GetKeyUp(KeyCode key) { return GetKeyUpInt(static_cast<int32_t>(key)); }
    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyUpInt(int32_t key);
    // Key code 323 + button; a button whose code falls outside the key state is false.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // Case-sensitive names; of several axes with the name the largest magnitude wins (the first of
    // equal ones); 0 / false for an unknown name.
    static float GetAxis(System::String* axisName);
    static float GetAxisRaw(System::String* axisName);
    static bool GetButtonDown(System::String* buttonName);

    static Vector3 get_mousePosition();
    static Vector3 get_mouseScrollDelta();
    static bool get_mousePresent() { return false; }
    static bool get_touchSupported() { return true; }
    static System::String* get_inputString();

    static int32_t get_touchCount();
    // MorvaException "Index out of bounds." outside 0..touchCount-1.
    static Touch GetTouch(int32_t index);
    static managed::Array<Touch>* get_touches();

    static void set_imeCompositionMode(IMECompositionMode mode);
    static System::String* get_compositionString();
    static void set_compositionCursorPos(Vector2 value);
};

// Registers Input, Touch, TouchPhase, KeyCode and IMECompositionMode in "MorvaEngine.dll".
void RegisterInputApiClasses();

}  // namespace MorvaEngine
