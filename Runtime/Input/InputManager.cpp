/*
 * Turns raw key, mouse and joystick state into named axis values. Setters record the state,
 * UpdateAxes merges the joysticks and lets each axis evaluate itself, and GetAxis and GetAxisRaw
 * then search the axes by name. Several axes may share a name, in which case the strongest value
 * wins. Key edges and mouse deltas last until ClearFrameInput, so that call belongs after the axis
 * update and the frame's queries.
 */
#include "Runtime/Input/InputManager.h"

#include <cmath>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

namespace {
constexpr uint32_t kSettingMetaFlags = 0x800;
}

// --- InputAxis --------------------------------------------------------------------------------------

InputAxis::InputAxis(const std::string& name)
    : m_Name(name),
      positiveButton(0),
      negativeButton(0),
      altPositiveButton(0),
      altNegativeButton(0),
      joyNum(0),
      type(kKeyOrMouseButton),
      value(0),
      rawValue(0),
      axis(0),
      gravity(0),
      dead(0.001f),
      sensitivity(0.1f),
      snap(false),
      invert(false) {}

// With gravity and sensitivity at 3 per second, the value needs a third of a second from 0 to 1
// and as long to fall back.
void InputAxis::MakeKeyAxis(int positive, int negative, int altPositive, int altNegative) {
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrMouseButton;
    gravity = 3;
    sensitivity = 3;
    snap = true;
}

// A rate of 1000 per second fills the axis in one update once the delta time reaches 0.001, so it
// acts as an on/off button.
void InputAxis::MakeButtonAxis(int positive, int altPositive) {
    positiveButton = positive;
    altPositiveButton = altPositive;
    negativeButton = 0;
    altNegativeButton = 0;
    type = kKeyOrMouseButton;
    gravity = 1000;
    sensitivity = 1000;
    snap = false;
}

// Gravity and snap are left alone because the mouse branch of Update does not read them.
void InputAxis::MakeMouseAxis(int mouseAxis) {
    type = kMouseMovement;
    axis = mouseAxis;
    dead = 0;
    sensitivity = 0.1f;
}

void InputAxis::MakeJoystickAxis(int joystickAxis) {
    type = kJoystickAxis;
    axis = joystickAxis;
    sensitivity = 1;
    gravity = 0;
    dead = 0.19f;
    snap = false;
    // Any inversion must be set after this call, as AddDefaultAxes does for the vertical stick.
    invert = false;
}

void InputAxis::Update(const InputManager& input, float dt) {
    // The stored value already has the inversion applied, so it is undone here and reapplied at
    // the end. Otherwise the ramp would start from the wrong sign: a stored -0.5 becomes 0.5,
    // grows to 0.55 and is stored as -0.55.
    if (invert) value = -value;
    switch (type) {
        case kKeyOrMouseButton: {
            // An unassigned slot holds code 0, which GetKey tests like any other code, so it adds
            // nothing as long as key 0 is not set.
            const bool pos = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
            const bool neg = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
            rawValue = 0;
            // Opposite keys cancel in rawValue, while value freezes where it was: neither
            // sensitivity nor gravity is applied.
            if (pos && neg) break;
            if (pos) {
                // Snap spends this update on dropping to 0; the ramp to the other side starts with
                // the next one.
                if (snap && value < 0) {
                    value = 0;
                } else {
                    value += dt * sensitivity;
                    // Without snap, a value still on the wrong side gets gravity on top. With both
                    // rates at 3 and dt 0.1, -0.8 goes to -0.5 and then -0.2 in one update.
                    if (value < 0) value += dt * gravity;
                }
                value = std::min(value, 1.0f);
                // Independent of dt, so the raw value responds even when the delta time is 0 and
                // value cannot move.
                rawValue = 1;
            } else if (neg) {
                if (snap && value > 0) {
                    value = 0;
                } else {
                    value -= dt * sensitivity;
                    if (value > 0) value -= dt * gravity;
                }
                value = std::max(value, -1.0f);
                rawValue = -1;
            } else if (gravity != 0) {
                // The limit at 0 stops an overshoot: 0.02 with a step of 0.05 ends at 0 instead of
                // -0.03. With gravity 0 this branch is skipped and the value stays where the keys
                // left it.
                if (value > 0)
                    value = std::max(value - dt * gravity, 0.0f);
                else if (value < 0)
                    value = std::min(value + dt * gravity, 0.0f);
            }
            break;
        }
        // The readings are already per-frame movement, so dt is not applied; multiplying by it
        // would make the result depend on frame rate.
        case kMouseMovement: {
            float reading;
            switch (axis) {
                case 0:
                    reading = input.GetMouseDelta()[0];
                    break;
                case 1:
                    reading = input.GetMouseDelta()[1];
                    break;
                case 3:
                    reading = input.GetMouseScrollDelta()[0];
                    break;
                // Axis 2, used by the default scroll wheel axis, lands here together with every
                // other number not listed above.
                default:
                    reading = input.GetMouseScrollDelta()[1];
                    break;
            }
            rawValue = reading;
            value = sensitivity * reading;
            break;
        }
        case kJoystickAxis: {
            const float reading = input.GetJoystickAxis(joyNum, axis);
            rawValue = reading;
            // Sensitivity comes first, so the limits and the dead zone apply to the scaled
            // reading. Outside the dead zone the rest is stretched over 0 to 1, avoiding a jump at
            // its edge: with sensitivity 1 and dead 0.19, a reading of 0.19 gives 0 and 0.595
            // gives 0.405 / 0.81 = 0.5.
            const float v = sensitivity * reading;
            if (v > 1)
                value = 1;
            else if (v < -1)
                value = -1;
            else if (-dead < v && v < dead)
                value = 0;
            else if (v > 0)
                value = (v - dead) / (1 - dead);
            else
                value = -((-v - dead) / (1 - dead));
            break;
        }
        default:
            break;
    }
    if (invert) {
        value = -value;
        rawValue = -rawValue;
    }
}

// Handles both reading and writing. The running state, value and rawValue, is not transferred.
template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    // Buttons are stored by key name.
    int32_t* buttons[] = {&negativeButton, &positiveButton, &altNegativeButton, &altPositiveButton};
    // Must stay in the same order as the buttons array, since one index picks both the field and
    // its stored name.
    const char* names[] = {"negativeButton", "positiveButton", "altNegativeButton", "altPositiveButton"};
    for (int i = 0; i < 4; ++i) {
        std::string keyName;
        // The name is looked up only when writing; when reading, the transfer fills the string and
        // the line after it converts back. An empty name becomes 0, the unassigned code, without a
        // lookup.
        if constexpr (!TransferFunction::kIsReading) keyName = KeyNameFromCode(*buttons[i]);
        transfer.Transfer(keyName, names[i], kSettingMetaFlags);
        if constexpr (TransferFunction::kIsReading) *buttons[i] = keyName.empty() ? 0 : KeyCodeFromName(keyName);
    }
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kSettingMetaFlags);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kSettingMetaFlags);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

// --- InputManager -----------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(InputManager)

InputManager::InputManager(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_MouseDelta{0, 0},
      m_MouseScrollDelta{0, 0},
      m_MousePosition{0, 0},
      m_JoystickAxes{},
      m_CompositionCursorPos{0, 0},
      m_IMECompositionMode(0),
      m_QuitRequested(false) {
    // The default axes look their keys up by name.
    BuildKeyNameTables();
    AddDefaultAxes();
}

InputManager::~InputManager() = default;

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Axes, "m_Axes", kSettingMetaFlags);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(InputManager)

void InputManager::CheckConsistency() {
    Super::CheckConsistency();
    // Transferred axes carry no running values, so these restart from 0. Held keys, edges and
    // joystick readings are dropped too.
    ResetInputState();
}

void InputManager::Reset() {
    Super::Reset();
    // AddDefaultAxes only appends, so without this the defaults would be added to the axes already
    // present.
    m_Axes.clear();
    m_CompositionString.clear();
    AddDefaultAxes();
}

// Appends 18 axes. Horizontal, Vertical, the Fire names and Jump appear once for keys or mouse
// buttons and once for the joystick, and the lookups by name combine the pairs.
void InputManager::AddDefaultAxes() {
    struct KeyRow {
        const char* name;
        const char* buttons[4];  // positive, negative, alt positive, alt negative
    };
    const KeyRow keyAxes[] = {{"Horizontal", {"right", "left", "d", "a"}}, {"Vertical", {"up", "down", "w", "s"}}};
    for (const KeyRow& row : keyAxes) {
        InputAxis axis(row.name);
        axis.MakeKeyAxis(KeyCodeFromName(row.buttons[0]), KeyCodeFromName(row.buttons[1]),
                         KeyCodeFromName(row.buttons[2]), KeyCodeFromName(row.buttons[3]));
        m_Axes.push_back(axis);
    }
    const KeyRow buttonAxes[] = {{"Fire1", {"left ctrl", "", "mouse 0", ""}},
                                 {"Fire2", {"left alt", "", "mouse 1", ""}},
                                 {"Fire3", {"left cmd", "", "mouse 2", ""}},
                                 {"Jump", {"space", "", "", ""}}};
    for (const KeyRow& row : buttonAxes) {
        InputAxis axis(row.name);
        // Only the positive and alt positive columns are used; MakeButtonAxis sets both negative
        // codes to 0.
        axis.MakeButtonAxis(KeyCodeFromName(row.buttons[0]), KeyCodeFromName(row.buttons[2]));
        m_Axes.push_back(axis);
    }
    const char* mouseAxes[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};
    // The position in the list is the axis number that Update switches on, so reordering the names
    // would change what each one reads.
    for (int i = 0; i < 3; ++i) {
        InputAxis axis(mouseAxes[i]);
        axis.MakeMouseAxis(i);
        m_Axes.push_back(axis);
    }
    // joyNum stays 0 from the constructor, so the axis reads the slot merged from all joysticks.
    InputAxis horizontal("Horizontal");
    horizontal.MakeJoystickAxis(0);
    m_Axes.push_back(horizontal);
    InputAxis vertical("Vertical");
    vertical.MakeJoystickAxis(1);
    vertical.invert = true;
    m_Axes.push_back(vertical);
    const char* joystickButtons[] = {"Fire1", "Fire2", "Fire3", "Jump"};
    for (int i = 0; i < 4; ++i) {
        InputAxis axis(joystickButtons[i]);
        axis.MakeButtonAxis(KeyCodeFromName("joystick button " + std::to_string(i)), 0);
        m_Axes.push_back(axis);
    }
    AddSubmitCancelAxes();
}

// An axis has room for two positive buttons, so Submit takes two entries to cover its four.
void InputManager::AddSubmitCancelAxes() {
    const char* rows[][3] = {{"Submit", "return", "joystick button 0"},
                             {"Submit", "enter", "space"},
                             {"Cancel", "escape", "joystick button 1"}};
    for (const auto& row : rows) {
        InputAxis axis(row[0]);
        axis.MakeButtonAxis(KeyCodeFromName(row[1]), KeyCodeFromName(row[2]));
        m_Axes.push_back(axis);
    }
}

void InputManager::MergeJoysticks() {
    float* any = m_JoystickAxes[0];
    // Slot 0 is rebuilt on each merge. Without the zeroing an old peak would survive after the
    // stick returned to centre, and anything written to slot 0 through SetJoystickAxis is lost
    // here.
    for (int i = 0; i < kJoystickAxisCount; ++i) any[i] = 0;
    // Keeps the reading furthest from 0 with its sign: 0.3 and -0.8 give -0.8. On a tie the
    // lower-numbered joystick stays.
    for (int j = 1; j < kJoystickCount; ++j)
        for (int i = 0; i < kJoystickAxisCount; ++i)
            if (std::fabs(m_JoystickAxes[j][i]) > std::fabs(any[i])) any[i] = m_JoystickAxes[j][i];
}

void InputManager::UpdateAxes() {
    TimeManager* time = GetTimeManagerPtr();
    UpdateAxes(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void InputManager::UpdateAxes(float deltaTime) {
    // Has to come before the axes, because those with joyNum 0 read the merged slot. Each call
    // also advances the key ramps by deltaTime, so a second call in a frame moves them twice.
    MergeJoysticks();
    for (InputAxis& axis : m_Axes) axis.Update(*this, deltaTime);
}

// Among axes of the same name the largest magnitude wins: keys at 0.4 and a stick at -0.7 give
// -0.7. An unknown name gives 0.
float InputManager::GetAxis(const std::string& name) const {
    float best = 0;
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name && std::fabs(axis.value) > std::fabs(best)) best = axis.value;
    return best;
}

float InputManager::GetAxisRaw(const std::string& name) const {
    float best = 0;
    for (const InputAxis& axis : m_Axes) {
        if (axis.m_Name != name) continue;
        const float raw = axis.GetRawAxisValue();
        if (std::fabs(raw) > std::fabs(best)) best = raw;
    }
    return best;
}

bool InputManager::GetButtonDown(const std::string& name) const {
    for (const InputAxis& axis : m_Axes) {
        // Reads key edges directly instead of axis values, so the answer does not depend on
        // UpdateAxes. Mouse and joystick axes of the same name are passed over.
        if (axis.type != InputAxis::kKeyOrMouseButton || axis.m_Name != name) continue;
        if (GetKeyDown(axis.positiveButton) || GetKeyDown(axis.negativeButton) || GetKeyDown(axis.altPositiveButton) ||
            GetKeyDown(axis.altNegativeButton))
            return true;
    }
    return false;
}

void InputManager::SetKeyState(int code, bool down) {
    if (!InRange(code)) return;
    if (down) {
        // Only a change from up to down makes an edge, so repeated down reports for a held key do
        // not retrigger GetKeyDown. The test must precede the Set below it.
        if (!m_KeysHeld.Test(code)) m_KeysDownThisFrame.Set(code);
        m_KeysHeld.Set(code);
    } else {
        // A release counts only if the key was held, so a stray one leaves no edge.
        if (m_KeysHeld.Test(code)) m_KeysUpThisFrame.Set(code);
        m_KeysHeld.Reset(code);
    }
}

bool InputManager::GetKey(int code) const {
    // A key pressed and released within one frame is no longer held, but its down edge makes it
    // read as pressed, so Update still sees the tap.
    return InRange(code) && (m_KeysHeld.Test(code) || m_KeysDownThisFrame.Test(code));
}
bool InputManager::GetKeyDown(int code) const { return InRange(code) && m_KeysDownThisFrame.Test(code); }
bool InputManager::GetKeyUp(int code) const { return InRange(code) && m_KeysUpThisFrame.Test(code); }

bool InputManager::GetKeyForScripting(int code, KeyQuery query, bool& invalidCode) const {
    invalidCode = false;
    // Code 0 is answered before the range test, so it is false without being reported as invalid,
    // and bit 0 is not consulted.
    if (code == 0) return false;
    if (code < 1 || code >= kKeyCodeCount) {
        invalidCode = true;
        return false;
    }
    switch (query) {
        case kKeyPressed:
            return GetKey(code);
        case kKeyWentDown:
            return GetKeyDown(code);
        case kKeyWentUp:
            return GetKeyUp(code);
    }
    return false;
}

float InputManager::GetJoystickAxis(int joystick, int axisIndex) const {
    if (joystick < 0 || joystick >= kJoystickCount || axisIndex < 0 || axisIndex >= kJoystickAxisCount) return 0;
    return m_JoystickAxes[joystick][axisIndex];
}

void InputManager::SetJoystickAxis(int joystick, int axisIndex, float value) {
    if (joystick < 0 || joystick >= kJoystickCount || axisIndex < 0 || axisIndex >= kJoystickAxisCount) return;
    m_JoystickAxes[joystick][axisIndex] = value;
}

void InputManager::ClearFrameInput() {
    // Edges are otherwise removed only by ResetInputState; left in place, a single press would
    // read as new in every frame.
    m_KeysDownThisFrame.Clear();
    m_KeysUpThisFrame.Clear();
    m_MouseDelta[0] = m_MouseDelta[1] = 0;
    m_MouseScrollDelta[0] = m_MouseScrollDelta[1] = 0;
    m_InputString.clear();
}

void InputManager::ResetInputState() {
    for (InputAxis& axis : m_Axes) axis.value = axis.rawValue = 0;
    // Held keys are dropped without an up edge, and a release reported later makes none either,
    // since SetKeyState no longer finds the key held.
    m_KeysHeld.Clear();
    m_KeysDownThisFrame.Clear();
    m_KeysUpThisFrame.Clear();
    for (auto& joystick : m_JoystickAxes)
        for (float& value : joystick) value = 0;
    m_MouseDelta[0] = m_MouseDelta[1] = 0;
    m_MouseScrollDelta[0] = m_MouseScrollDelta[1] = 0;
}

// The constructor builds these tables as well, so this is not the only call.
void InputManager::InitializeClass() { BuildKeyNameTables(); }
void InputManager::CleanupClass() { CleanupKeyNameTables(); }

InputManager* GetInputManagerPtr() { return dynamic_object_cast<InputManager>(GlobalManagerAt(kInputManager)); }
// Requires the manager to exist, as the pointer is dereferenced without a test; use
// GetInputManagerPtr where it may be null.
InputManager& GetInputManager() { return *GetInputManagerPtr(); }

void RegisterInputClasses() {
    AddClassLifecycleCallbacks(InputManager::kClassID, &InputManager::RegisterClass, &InputManager::InitializeClass,
                               nullptr, &InputManager::CleanupClass);
    RegisterInputEventQueueCallbacks();
}
