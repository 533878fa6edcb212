// Input: reads the input manager's state of the current frame and the shell's touch snapshot.
// Without an input manager every query answers false / zero / empty.
#include <cstdint>
#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/input/Input.h"

namespace MorvaEngine {
namespace {
// The null test has to come before the member call, which would otherwise dereference s. A null
// axis or button name is therefore looked up as the empty name.
std::string InputUtf8(System::String* s) { return s == nullptr ? std::string() : s->ToUTF8(); }

// Shared by the three key entry points, which differ only in the query they pass. Code 0 and codes
// 1 to kKeyCodeCount - 1 get through, while -1 and kKeyCodeCount raise. The answer is 0 or 1
// because the calls hand a truth value across as int32_t.
int32_t QueryKey(int32_t key, InputManager::KeyQuery query) {
    // Validate before looking for the manager, so a bad code raises in every state.
    if (key != 0 && (key < 1 || key >= kKeyCodeCount)) RaiseMorvaException("%s", InputManager::kInvalidKeyCodeMessage);
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr) return 0;
    // Filled by the call below and not read here, since the range test above has already dealt
    // with bad codes.
    bool invalid = false;
    return input->GetKeyForScripting(key, query, invalid) ? 1 : 0;
}

// Mouse button n is key code 323 + n; codes outside the key state read false (computed wide, so
// no button value can wrap into the valid range).
int32_t QueryMouseButton(int32_t button, InputManager::KeyQuery query) {
    // Button 2 gives 325. The largest int32_t gives 2147483970, which stays positive in 64 bits
    // and fails the upper bound below instead of overflowing.
    const int64_t code = int64_t(kMouseButton0KeyCode) + button;
    InputManager* input = GetInputManagerPtr();
    // Unlike QueryKey, a code out of range answers 0 and does not raise. Past this test the code
    // lies in 0 to kKeyCodeCount - 1, so the casts to int below keep its value.
    if (input == nullptr || code < 0 || code >= kKeyCodeCount) return 0;
    switch (query) {
        case InputManager::kKeyPressed:
            return input->GetKey(int(code)) ? 1 : 0;
        case InputManager::kKeyWentDown:
            return input->GetKeyDown(int(code)) ? 1 : 0;
        case InputManager::kKeyWentUp:
            return input->GetKeyUp(int(code)) ? 1 : 0;
    }
    // Reached only by a query value other than the three cases, which reads as not pressed.
    return 0;
}

// The key entry points raise on a bad code, so a managed caller can get an exception here even
// when no input manager exists.
int32_t Input_GetKeyInt(int32_t key) { return QueryKey(key, InputManager::kKeyPressed); }
int32_t Input_GetKeyDownInt(int32_t key) { return QueryKey(key, InputManager::kKeyWentDown); }
int32_t Input_GetKeyUpInt(int32_t key) { return QueryKey(key, InputManager::kKeyWentUp); }
int32_t Input_GetMouseButton(int32_t button) { return QueryMouseButton(button, InputManager::kKeyPressed); }
int32_t Input_GetMouseButtonDown(int32_t button) { return QueryMouseButton(button, InputManager::kKeyWentDown); }
int32_t Input_GetMouseButtonUp(int32_t button) { return QueryMouseButton(button, InputManager::kKeyWentUp); }

// The name is converted only once a manager is found, so without one the string is never read.
float Input_GetAxis(System::String* axisName) {
    InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->GetAxis(InputUtf8(axisName)) : 0.0f;
}
float Input_GetAxisRaw(System::String* axisName) {
    InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->GetAxisRaw(InputUtf8(axisName)) : 0.0f;
}
// && binds tighter than ?:, so the whole conjunction picks 1 or 0, and its short circuit keeps the
// call off a null manager.
int32_t Input_GetButtonDown(System::String* buttonName) {
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetButtonDown(InputUtf8(buttonName)) ? 1 : 0;
}

// Widens two floats to a Vector3 with z at 0: {120, 45.5} becomes (120, 45.5, 0). The pointer must
// be non-null and lead to at least two floats.
void ReadPair(const float* pair, Vector3* out) { *out = Vector3{pair[0], pair[1], 0.0f}; }
// The result goes through out, which is written on both branches, so the caller's vector never
// keeps an old value.
void Input_INTERNAL_get_mousePosition(Vector3* out) {
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr) {
        ReadPair(input->GetMousePosition(), out);
    } else {
        *out = Vector3{0, 0, 0};
    }
}
void Input_INTERNAL_get_mouseScrollDelta(Vector3* out) {
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr) {
        ReadPair(input->GetMouseScrollDelta(), out);
    } else {
        *out = Vector3{0, 0, 0};
    }
}
// The conditional yields a std::string that lives until the end of the full expression, so the
// view stays valid while New reads it. Storing the view in a local first would leave it dangling.
System::String* Input_get_inputString() {
    InputManager* input = GetInputManagerPtr();
    return System::String::New(std::string_view(input != nullptr ? input->GetInputString() : std::string()));
}

// Touches come straight from the shell and not from the input manager, so this count and
// Input_GetTouch work without one.
int32_t Input_get_touchCount() { return ios::GetTouchCount(); }
// Valid indices run from 0 to the count less one: with two touches 0 and 1 pass and 2 raises, and
// with none every index raises.
Touch Input_GetTouch(int32_t index) {
    if (index < 0 || index >= ios::GetTouchCount()) RaiseMorvaException("Index out of bounds.");
    ios::TouchRecord record;
    // The shell can still refuse an index that passed the range test. That case has its own
    // message, so the two failures can be told apart.
    if (!ios::GetTouch(index, record)) RaiseMorvaException("Internal error.");
    Touch touch;
    touch.m_FingerId = record.fingerId;
    touch.m_Position = Vector2{record.position[0], record.position[1]};
    touch.m_RawPosition = Vector2{record.rawPosition[0], record.rawPosition[1]};
    touch.m_PositionDelta = Vector2{record.positionDelta[0], record.positionDelta[1]};
    touch.m_TimeDelta = record.timeDelta;
    touch.m_TapCount = record.tapCount;
    // The number is cast without translation, so the shell's phase values must keep the same
    // numbering as TouchPhase.
    touch.m_Phase = static_cast<TouchPhase>(record.phase);
    return touch;
}

// Without a manager the mode is dropped. Nothing here keeps it for a manager created later.
void Input_set_imeCompositionMode(IMECompositionMode mode) {
    if (InputManager* input = GetInputManagerPtr()) input->SetIMECompositionMode(static_cast<int>(mode));
}
System::String* Input_get_compositionString() {
    InputManager* input = GetInputManagerPtr();
    return System::String::New(std::string_view(input != nullptr ? input->GetCompositionString() : std::string()));
}
// value is dereferenced only when a manager exists, and must then be non-null.
void Input_INTERNAL_set_compositionCursorPos(Vector2* value) {
    if (InputManager* input = GetInputManagerPtr()) input->SetCompositionCursorPos(value->x, value->y);
}
}  // namespace

// The bodies above have internal linkage, so these pointers are how the rest of the program
// reaches them. Each line is checked against the type in the list: a body with another signature,
// or a call still marked Pending, does not compile. A new body needs its list entry first, because
// the ICall name comes from there.
void RegisterInputBindings() {
    RegisterICall<ICall::Input_GetKeyInt>(&Input_GetKeyInt);
    RegisterICall<ICall::Input_GetKeyDownInt>(&Input_GetKeyDownInt);
    RegisterICall<ICall::Input_GetKeyUpInt>(&Input_GetKeyUpInt);
    RegisterICall<ICall::Input_GetMouseButton>(&Input_GetMouseButton);
    RegisterICall<ICall::Input_GetMouseButtonDown>(&Input_GetMouseButtonDown);
    RegisterICall<ICall::Input_GetMouseButtonUp>(&Input_GetMouseButtonUp);
    RegisterICall<ICall::Input_GetAxis>(&Input_GetAxis);
    RegisterICall<ICall::Input_GetAxisRaw>(&Input_GetAxisRaw);
    RegisterICall<ICall::Input_GetButtonDown>(&Input_GetButtonDown);
    RegisterICall<ICall::Input_INTERNAL_get_mousePosition>(&Input_INTERNAL_get_mousePosition);
    RegisterICall<ICall::Input_INTERNAL_get_mouseScrollDelta>(&Input_INTERNAL_get_mouseScrollDelta);
    RegisterICall<ICall::Input_get_inputString>(&Input_get_inputString);
    RegisterICall<ICall::Input_get_touchCount>(&Input_get_touchCount);
    RegisterICall<ICall::Input_GetTouch>(&Input_GetTouch);
    RegisterICall<ICall::Input_set_imeCompositionMode>(&Input_set_imeCompositionMode);
    RegisterICall<ICall::Input_get_compositionString>(&Input_get_compositionString);
    RegisterICall<ICall::Input_INTERNAL_set_compositionCursorPos>(&Input_INTERNAL_set_compositionCursorPos);
}

}  // namespace MorvaEngine
