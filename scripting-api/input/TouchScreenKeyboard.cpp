/*
 * Wraps the on-screen keyboard and full-screen movie playback as managed classes whose work is
 * done by engine calls. The Open overloads all lead to the seven-argument one, which allocates the
 * object and runs Ctor to create the native keyboard. From then on the instance methods pass the
 * object itself to the engine, so text and status are asked for on each call and not cached here.
 * Destroy ends the native side and is also what the finalizer runs.
 */
#include "scripting-api/input/TouchScreenKeyboard.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

// The numeric options travel in one struct passed by address, while the two strings go as separate
// arguments. The struct is a local, so the pointer is good only during the call.
void TouchScreenKeyboard::Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                               bool multiline, bool secure, bool alert, System::String* textPlaceholder) {
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    // Each flag is widened to an unsigned 1 or 0 to fit the struct's fields. Opening with
    // autocorrection on and the rest off sends 1, 0, 0, 0.
    arguments.autocorrection = autocorrection ? 1u : 0u;
    arguments.multiline = multiline ? 1u : 0u;
    arguments.secure = secure ? 1u : 0u;
    arguments.alert = alert ? 1u : 0u;
    ICallCell<ICall::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper>::Invoke(this, &arguments, text,
                                                                                                textPlaceholder);
}

// Runs when the collector reclaims the object, so a keyboard that was never explicitly destroyed
// still gets its Destroy call.
void TouchScreenKeyboard::Finalize() { Destroy(); }

// The object is allocated with the tag that skips construction, and Ctor is then called by hand
// with the arguments. Until Ctor has run, the object has no native keyboard behind it, so nothing
// may use it between the two lines.
TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               System::String* textPlaceholder) {
    auto* keyboard = managed::New<TouchScreenKeyboard>(managed::NoConstructorTag{});
    keyboard->Ctor(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}
// The shorter overloads fill in the missing options and call the full version directly, not one
// another, so a changed default must be edited in each of them. This one turns alert off.
TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure) {
    return Open(text, keyboardType, autocorrection, multiline, secure, false, MORVA_LITERAL(""));
}
// Secure entry and alert are both off.
TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline) {
    return Open(text, keyboardType, autocorrection, multiline, false, false, MORVA_LITERAL(""));
}
// Autocorrection is on by default; multiline, secure and alert are off.
TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType) {
    return Open(text, keyboardType, true, false, false, false, MORVA_LITERAL(""));
}

System::String* TouchScreenKeyboard::get_text() { return ICallCell<ICall::TouchScreenKeyboard_get_text>::Invoke(this); }
void TouchScreenKeyboard::set_text(System::String* value) {
    ICallCell<ICall::TouchScreenKeyboard_set_text>::Invoke(this, value);
}
// Static: no object is passed to the engine, so the setting is not tied to one keyboard. The bool
// is sent as 1 or 0.
void TouchScreenKeyboard::set_hideInput(bool value) {
    ICallCell<ICall::TouchScreenKeyboard_set_hideInput>::Invoke(value ? 1 : 0);
}
bool TouchScreenKeyboard::get_active() { return ICallCell<ICall::TouchScreenKeyboard_get_active>::Invoke(this) != 0; }
void TouchScreenKeyboard::set_active(bool value) {
    ICallCell<ICall::TouchScreenKeyboard_set_active>::Invoke(this, value ? 1 : 0);
}
// Done and cancelled are two separate engine queries, so a script that must tell a confirmed entry
// from an abandoned one reads both.
bool TouchScreenKeyboard::get_done() { return ICallCell<ICall::TouchScreenKeyboard_get_done>::Invoke(this) != 0; }
bool TouchScreenKeyboard::get_wasCanceled() {
    return ICallCell<ICall::TouchScreenKeyboard_get_wasCanceled>::Invoke(this) != 0;
}
void TouchScreenKeyboard::Destroy() { ICallCell<ICall::TouchScreenKeyboard_Destroy>::Invoke(this); }

// The colour is passed by the address of the local parameter, the two modes by value. The integer
// answer becomes true for any non-zero value.
bool Handheld::PlayFullScreenMovie(System::String* path, Color bgColor, FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
    return ICallCell<ICall::Handheld_INTERNAL_CALL_PlayFullScreenMovie>::Invoke(path, &bgColor, controlMode,
                                                                                scalingMode) != 0;
}

// Binds the fields in the order in which Ctor fills them.
MORVA_BIND(TouchScreenKeyboard_InternalConstructorHelperArguments) {
    MORVA_FIELD(keyboardType);
    MORVA_FIELD(autocorrection);
    MORVA_FIELD(multiline);
    MORVA_FIELD(secure);
    MORVA_FIELD(alert);
}

MORVA_BIND(TouchScreenKeyboard) {
    using namespace managed;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    using K = TouchScreenKeyboard;
    using T = TouchScreenKeyboardType;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_CTOR();
    MORVA_CTOR();
    // Open has four overloads, so each binding spells out its full signature to pick one. The
    // signature sits in parentheses because its commas would otherwise split the macro's
    // arguments. A new overload needs its own line here.
    MORVA_OVERLOAD(Open, (K * (System::String*, T, bool, bool, bool, bool, System::String*)), kStatic);
    MORVA_OVERLOAD(Open, (K * (System::String*, T, bool, bool, bool)), kStatic);
    MORVA_OVERLOAD(Open, (K * (System::String*, T, bool, bool)), kStatic);
    MORVA_OVERLOAD(Open, (K * (System::String*, T)), kStatic);
    MORVA_METHOD(get_isSupported, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(get_text, kProperty);
    MORVA_METHOD(set_text, kProperty);
    // Carries the static flag as well as SpecialName, matching the setter's call without an
    // object.
    MORVA_METHOD(set_hideInput, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(get_active, kProperty);
    MORVA_METHOD(set_active, kProperty);
    MORVA_METHOD(get_done, kProperty);
    MORVA_METHOD(get_wasCanceled, kProperty);
    MORVA_METHOD(Destroy);
}

MORVA_BIND(Handheld) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(PlayFullScreenMovie, kStatic);
}

// Registers the three enums first, then the argument struct and the classes whose method
// signatures use them. A type added to this API has to be added to one of these lists as well as
// given a binding.
void RegisterKeyboardApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();

    managed::ClassList<TouchScreenKeyboardType, FullScreenMovieControlMode, FullScreenMovieScalingMode>::Register(
        engine);

    managed::ClassList<TouchScreenKeyboard_InternalConstructorHelperArguments, TouchScreenKeyboard, Handheld>::Register(
        engine);
}

}  // namespace MorvaEngine
