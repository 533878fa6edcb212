#pragma once
// InputManager: named virtual axes and buttons over the raw input state (keys and buttons held and
// their per-frame edges, mouse, joysticks, typed text, the quit request). The platform layer writes
// the state; axes are updated once per frame; the player loop clears the per-frame part at the end of
// the frame. Key and mouse-button codes outside 0-569 read as false and are never written. Main
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Input/KeyCodes.h"

class InputManager;

struct InputAxis {
    enum Type { kKeyOrMouseButton = 0, kMouseMovement = 1, kJoystickAxis = 2 };

    explicit InputAxis(const std::string& name = std::string());
    void MakeKeyAxis(int positive, int negative, int altPositive, int altNegative);
    void MakeButtonAxis(int positive, int altPositive);
    void MakeMouseAxis(int mouseAxis);
    void MakeJoystickAxis(int joystickAxis);

    // One evaluation with the frame's (scaled) delta time.
    void Update(const InputManager& input, float deltaTime);
    // rawValue for key axes, value for the others.
    float GetRawAxisValue() const { return type == kKeyOrMouseButton ? rawValue : value; }

    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int32_t positiveButton;
    int32_t negativeButton;
    int32_t altPositiveButton;
    int32_t altNegativeButton;
    int32_t joyNum;
    int32_t type;
    float value;
    float rawValue;
    int32_t axis;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
};

// A fixed set of key codes.
struct KeyBitSet {
    static constexpr int kWordCount = (kKeyCodeCount + 31) / 32;
    uint32_t words[kWordCount] = {};
    bool Test(int code) const { return (words[code >> 5] >> (code & 31)) & 1u; }
    void Set(int code) { words[code >> 5] |= 1u << (code & 31); }
    void Reset(int code) { words[code >> 5] &= ~(1u << (code & 31)); }
    void Clear() {
        for (uint32_t& word : words) word = 0;
    }
};

class InputManager : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(InputManager, 13)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    static constexpr int kJoystickCount = 12;  // 0 is any joystick, 1-11 the joysticks
    static constexpr int kJoystickAxisCount = 20;

    ~InputManager() override;
    void CheckConsistency() override;
    void Reset() override;

    // Axes.
    void AddDefaultAxes();
    void AddSubmitCancelAxes();
    // Merges the joysticks into the any-joystick array, then updates every axis with the time
    // manager's visible delta time (0 without a time manager).
    void UpdateAxes();
    void UpdateAxes(float deltaTime);
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    std::vector<InputAxis>& GetAxes() { return m_Axes; }

    // Keys and buttons. A key counts as pressed while held or when it went down this frame.
    void SetKeyState(int code, bool down);
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    bool GetMouseButton(int button) const { return GetKey(kMouseButton0KeyCode + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kMouseButton0KeyCode + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kMouseButton0KeyCode + button); }

    // The scripting key queries: codes 1-569 answer from the key state, 0 answers false, any other
    // code sets invalidCode (the binding raises kInvalidKeyCodeMessage) and answers false.
    enum KeyQuery { kKeyPressed, kKeyWentDown, kKeyWentUp };
    bool GetKeyForScripting(int code, KeyQuery query, bool& invalidCode) const;
    static constexpr const char* kInvalidKeyCodeMessage = "Invalid KeyCode enum.";

    // Joysticks: indices outside the table read 0 and are ignored on write.
    float GetJoystickAxis(int joystick, int axisIndex) const;
    void SetJoystickAxis(int joystick, int axisIndex, float value);

    // Mouse.
    void SetMousePosition(float x, float y) { m_MousePosition[0] = x, m_MousePosition[1] = y; }
    void SetMouseDelta(float x, float y) { m_MouseDelta[0] = x, m_MouseDelta[1] = y; }
    void SetMouseScrollDelta(float x, float y) { m_MouseScrollDelta[0] = x, m_MouseScrollDelta[1] = y; }
    const float* GetMousePosition() const { return m_MousePosition; }
    const float* GetMouseDelta() const { return m_MouseDelta; }
    const float* GetMouseScrollDelta() const { return m_MouseScrollDelta; }

    // Text input and the application's quit request.
    const std::string& GetInputString() const { return m_InputString; }
    // The platform layer appends what was typed this frame; the end of the frame clears it.
    void AppendInputString(const std::string& text) { m_InputString += text; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    void SetCompositionCursorPos(float x, float y) { m_CompositionCursorPos[0] = x, m_CompositionCursorPos[1] = y; }
    const float* GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    int GetIMECompositionMode() const { return m_IMECompositionMode; }
    void RequestQuit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }

    // End of frame: edges, mouse deltas and typed text. Held keys, position and joysticks stay.
    void ClearFrameInput();
    // Everything but the mouse position, the strings and the quit request.
    void ResetInputState();

    static void InitializeClass();
    static void CleanupClass();

  private:
    void MergeJoysticks();
    static bool InRange(int code) { return code >= 0 && code < kKeyCodeCount; }

    std::vector<InputAxis> m_Axes;
    KeyBitSet m_KeysHeld;
    KeyBitSet m_KeysDownThisFrame;
    KeyBitSet m_KeysUpThisFrame;
    float m_MouseDelta[2];
    float m_MouseScrollDelta[2];
    float m_MousePosition[2];
    float m_JoystickAxes[kJoystickCount][kJoystickAxisCount];
    std::string m_InputString;
    std::string m_CompositionString;
    float m_CompositionCursorPos[2];
    int32_t m_IMECompositionMode;
    bool m_QuitRequested;
};

// The manager in global slot 1, or null.
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();

// Enters InputManager into the lifetime table and the event queue into the start-up table.
void RegisterInputClasses();
