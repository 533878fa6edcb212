#include "scripting-api/input/Input.h"

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace MorvaEngine {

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
void Input::set_compositionCursorPos(Vector2 value) {
    ICallCell<ICall::Input_INTERNAL_set_compositionCursorPos>::Invoke(&value);
}

void RegisterInputApiClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kStaticProperty = kStatic | MethodAttr::SpecialName;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;

    EnumBuilder<TouchPhase>(engine, "MorvaEngine", "TouchPhase")
        .Value("Began", TouchPhase::Began)
        .Value("Moved", TouchPhase::Moved)
        .Value("Stationary", TouchPhase::Stationary)
        .Value("Ended", TouchPhase::Ended)
        .Value("Canceled", TouchPhase::Canceled);
    EnumBuilder<IMECompositionMode>(engine, "MorvaEngine", "IMECompositionMode")
        .Value("Auto", IMECompositionMode::Auto)
        .Value("On", IMECompositionMode::On)
        .Value("Off", IMECompositionMode::Off);
    EnumBuilder<KeyCode> keyCodes(engine, "MorvaEngine", "KeyCode");
#define MORVA_KEY_CODE_VALUE(name, value) keyCodes.Value(#name, KeyCode::name);
    MORVA_KEY_CODES(MORVA_KEY_CODE_VALUE)
#undef MORVA_KEY_CODE_VALUE

    ValueTypeBuilder<Touch>(engine, "MorvaEngine", "Touch")
        .Field<&Touch::m_FingerId>("m_FingerId", FieldAttr::Private)
        .Field<&Touch::m_Position>("m_Position", FieldAttr::Private)
        .Field<&Touch::m_RawPosition>("m_RawPosition", FieldAttr::Private)
        .Field<&Touch::m_PositionDelta>("m_PositionDelta", FieldAttr::Private)
        .Field<&Touch::m_TimeDelta>("m_TimeDelta", FieldAttr::Private)
        .Field<&Touch::m_TapCount>("m_TapCount", FieldAttr::Private)
        .Field<&Touch::m_Phase>("m_Phase", FieldAttr::Private)
        .Method<&Touch::get_fingerId>("get_fingerId", kProperty)
        .Method<&Touch::get_position>("get_position", kProperty)
        .Method<&Touch::get_deltaPosition>("get_deltaPosition", kProperty)
        .Method<&Touch::get_tapCount>("get_tapCount", kProperty)
        .Method<&Touch::get_phase>("get_phase", kProperty);

    ClassBuilder<Input>(engine, "MorvaEngine", "Input", TypeAttr::Public | TypeAttr::Sealed)
        .Method<&Input::GetKey>("GetKey", kStatic)
        .Method<&Input::GetKeyDown>("GetKeyDown", kStatic)
        .Method<&Input::GetKeyUp>("GetKeyUp", kStatic)
        .Method<&Input::GetKeyInt>("GetKeyInt", MethodAttr::Private | MethodAttr::Static)
        .Method<&Input::GetKeyDownInt>("GetKeyDownInt", MethodAttr::Private | MethodAttr::Static)
        .Method<&Input::GetKeyUpInt>("GetKeyUpInt", MethodAttr::Private | MethodAttr::Static)
        .Method<&Input::GetMouseButton>("GetMouseButton", kStatic)
        .Method<&Input::GetMouseButtonDown>("GetMouseButtonDown", kStatic)
        .Method<&Input::GetMouseButtonUp>("GetMouseButtonUp", kStatic)
        .Method<&Input::GetAxis>("GetAxis", kStatic)
        .Method<&Input::GetAxisRaw>("GetAxisRaw", kStatic)
        .Method<&Input::GetButtonDown>("GetButtonDown", kStatic)
        .Method<&Input::get_mousePosition>("get_mousePosition", kStaticProperty)
        .Method<&Input::get_mouseScrollDelta>("get_mouseScrollDelta", kStaticProperty)
        .Method<&Input::get_mousePresent>("get_mousePresent", kStaticProperty)
        .Method<&Input::get_touchSupported>("get_touchSupported", kStaticProperty)
        .Method<&Input::get_inputString>("get_inputString", kStaticProperty)
        .Method<&Input::get_touchCount>("get_touchCount", kStaticProperty)
        .Method<&Input::GetTouch>("GetTouch", kStatic)
        .Method<&Input::get_touches>("get_touches", kStaticProperty)
        .Method<&Input::set_imeCompositionMode>("set_imeCompositionMode", kStaticProperty)
        .Method<&Input::get_compositionString>("get_compositionString", kStaticProperty)
        .Method<&Input::set_compositionCursorPos>("set_compositionCursorPos", kStaticProperty);
}

}  // namespace MorvaEngine
