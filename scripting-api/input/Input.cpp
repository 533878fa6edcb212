/*
 * Forwards keyboard, mouse, axis, touch and text-composition queries from the managed Input class
 * to the engine and registers that class with its value types. Nearly every method is a thin
 * wrapper over one ICallCell call and keeps no state here, so each answer comes from the engine at
 * the time of the call. Only get_touches combines calls, building an array out of get_touchCount
 * and GetTouch. The MORVA_BIND blocks describe the members to the managed side, and
 * RegisterInputApiClasses puts the types into the engine image.
 */
#include "scripting-api/input/Input.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

// The internal call answers with an integer, so any non-zero value becomes true. GetKey in the
// header casts its KeyCode and ends up here.
bool Input::GetKeyInt(int32_t key) { return ICallCell<ICall::Input_GetKeyInt>::Invoke(key) != 0; }
bool Input::GetKeyDownInt(int32_t key) { return ICallCell<ICall::Input_GetKeyDownInt>::Invoke(key) != 0; }
bool Input::GetKeyUpInt(int32_t key) { return ICallCell<ICall::Input_GetKeyUpInt>::Invoke(key) != 0; }
bool Input::GetMouseButton(int32_t button) { return ICallCell<ICall::Input_GetMouseButton>::Invoke(button) != 0; }
bool Input::GetMouseButtonDown(int32_t button) {
    return ICallCell<ICall::Input_GetMouseButtonDown>::Invoke(button) != 0;
}
bool Input::GetMouseButtonUp(int32_t button) { return ICallCell<ICall::Input_GetMouseButtonUp>::Invoke(button) != 0; }
float Input::GetAxis(System::String* axisName) { return ICallCell<ICall::Input_GetAxis>::Invoke(axisName); }
float Input::GetAxisRaw(System::String* axisName) { return ICallCell<ICall::Input_GetAxisRaw>::Invoke(axisName); }
bool Input::GetButtonDown(System::String* buttonName) {
    return ICallCell<ICall::Input_GetButtonDown>::Invoke(buttonName) != 0;
}

// The vector comes back through a pointer instead of as a return value: the call writes into the
// local, which is then returned by value.
Vector3 Input::get_mousePosition() {
    Vector3 value;
    ICallCell<ICall::Input_INTERNAL_get_mousePosition>::Invoke(&value);
    return value;
}
Vector3 Input::get_mouseScrollDelta() {
    Vector3 value;
    ICallCell<ICall::Input_INTERNAL_get_mouseScrollDelta>::Invoke(&value);
    return value;
}
System::String* Input::get_inputString() { return ICallCell<ICall::Input_get_inputString>::Invoke(); }

int32_t Input::get_touchCount() { return ICallCell<ICall::Input_get_touchCount>::Invoke(); }
Touch Input::GetTouch(int32_t index) { return ICallCell<ICall::Input_GetTouch>::Invoke(index); }
// Costs one count call plus one GetTouch call per touch and builds a new array each time, so a
// caller that loops should keep the result. With three touches it makes four engine calls and
// fills slots 0 to 2; with none it returns an array of length 0, not null.
managed::Array<Touch>* Input::get_touches() {
    // The count is read once: the array matches this frame's touches even if GetTouch is slow.
    int32_t count = get_touchCount();
    auto* touches = managed::Array<Touch>::New(count);
    for (int32_t i = 0; i < count; ++i) touches->Get()[i] = GetTouch(i);
    return touches;
}

void Input::set_imeCompositionMode(IMECompositionMode mode) {
    ICallCell<ICall::Input_set_imeCompositionMode>::Invoke(mode);
}
System::String* Input::get_compositionString() { return ICallCell<ICall::Input_get_compositionString>::Invoke(); }
// The vector goes in by address. It points at this function's own parameter, so it is valid only
// for the duration of the call.
void Input::set_compositionCursorPos(Vector2 value) {
    ICallCell<ICall::Input_INTERNAL_set_compositionCursorPos>::Invoke(&value);
}

MORVA_BIND(Input) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // SpecialName is the metadata flag that marks property accessors, so the get_ and set_ methods
    // carry it and plain methods such as GetTouch do not.
    constexpr uint32_t kStaticProperty = kStatic | MethodAttr::SpecialName;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(GetKey, kStatic);
    MORVA_METHOD(GetKeyDown, kStatic);
    MORVA_METHOD(GetKeyUp, kStatic);
    // The three integer variants are public in C++ but private to managed code, where scripts go
    // through the KeyCode versions.
    MORVA_METHOD(GetKeyInt, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(GetKeyDownInt, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(GetKeyUpInt, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(GetMouseButton, kStatic);
    MORVA_METHOD(GetMouseButtonDown, kStatic);
    MORVA_METHOD(GetMouseButtonUp, kStatic);
    MORVA_METHOD(GetAxis, kStatic);
    MORVA_METHOD(GetAxisRaw, kStatic);
    MORVA_METHOD(GetButtonDown, kStatic);
    MORVA_METHOD(get_mousePosition, kStaticProperty);
    MORVA_METHOD(get_mouseScrollDelta, kStaticProperty);
    MORVA_METHOD(get_mousePresent, kStaticProperty);
    MORVA_METHOD(get_touchSupported, kStaticProperty);
    MORVA_METHOD(get_inputString, kStaticProperty);
    MORVA_METHOD(get_touchCount, kStaticProperty);
    MORVA_METHOD(GetTouch, kStatic);
    MORVA_METHOD(get_touches, kStaticProperty);
    MORVA_METHOD(set_imeCompositionMode, kStaticProperty);
    MORVA_METHOD(get_compositionString, kStaticProperty);
    MORVA_METHOD(set_compositionCursorPos, kStaticProperty);
}

MORVA_BIND(Touch) {
    using namespace managed;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;
    // The fields are public in the C++ struct but bound as private, so scripts read a touch
    // through the getters below. They are listed in the struct's declaration order.
    MORVA_FIELD(m_FingerId, FieldAttr::Private);
    MORVA_FIELD(m_Position, FieldAttr::Private);
    MORVA_FIELD(m_RawPosition, FieldAttr::Private);
    MORVA_FIELD(m_PositionDelta, FieldAttr::Private);
    MORVA_FIELD(m_TimeDelta, FieldAttr::Private);
    MORVA_FIELD(m_TapCount, FieldAttr::Private);
    MORVA_FIELD(m_Phase, FieldAttr::Private);
    MORVA_METHOD(get_fingerId, kProperty);
    MORVA_METHOD(get_position, kProperty);
    MORVA_METHOD(get_deltaPosition, kProperty);
    MORVA_METHOD(get_tapCount, kProperty);
    MORVA_METHOD(get_phase, kProperty);
}

void RegisterInputApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();

    // Types are registered ahead of those that use them: TouchPhase before Touch, which has a
    // field of that type, and Touch before Input, which returns it.
    managed::ClassList<TouchPhase, IMECompositionMode>::Register(engine);
    EnumBuilder<KeyCode> keyCodes(engine, "MorvaEngine", "KeyCode");
// Expands once per entry of the key list. The stringised name becomes the managed name and the
// number is read from the C++ enum, so the macro's value argument goes unused.
#define MORVA_KEY_CODE_VALUE(name, value) keyCodes.Value(#name, KeyCode::name);
    MORVA_KEY_CODES(MORVA_KEY_CODE_VALUE)
#undef MORVA_KEY_CODE_VALUE

    ClassList<Touch>::Register(engine);

    managed::ClassList<Input>::Register(engine);
}

}  // namespace MorvaEngine
