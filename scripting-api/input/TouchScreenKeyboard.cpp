#include "scripting-api/input/TouchScreenKeyboard.h"

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace MorvaEngine {

void TouchScreenKeyboard::Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                               bool multiline, bool secure, bool alert, System::String* textPlaceholder) {
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    arguments.autocorrection = autocorrection ? 1u : 0u;
    arguments.multiline = multiline ? 1u : 0u;
    arguments.secure = secure ? 1u : 0u;
    arguments.alert = alert ? 1u : 0u;
    ICallCell<ICall::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper>::Invoke(this, &arguments, text,
                                                                                                textPlaceholder);
}

void TouchScreenKeyboard::Finalize() { Destroy(); }

TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               System::String* textPlaceholder) {
    auto* keyboard = managed::New<TouchScreenKeyboard>(managed::NoConstructorTag{});
    keyboard->Ctor(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}
TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure) {
    return Open(text, keyboardType, autocorrection, multiline, secure, false, MORVA_LITERAL(""));
}
TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline) {
    return Open(text, keyboardType, autocorrection, multiline, false, false, MORVA_LITERAL(""));
}
TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType) {
    return Open(text, keyboardType, true, false, false, false, MORVA_LITERAL(""));
}

System::String* TouchScreenKeyboard::get_text() { return ICallCell<ICall::TouchScreenKeyboard_get_text>::Invoke(this); }
void TouchScreenKeyboard::set_text(System::String* value) {
    ICallCell<ICall::TouchScreenKeyboard_set_text>::Invoke(this, value);
}
void TouchScreenKeyboard::set_hideInput(bool value) {
    ICallCell<ICall::TouchScreenKeyboard_set_hideInput>::Invoke(value ? 1 : 0);
}
bool TouchScreenKeyboard::get_active() { return ICallCell<ICall::TouchScreenKeyboard_get_active>::Invoke(this) != 0; }
void TouchScreenKeyboard::set_active(bool value) {
    ICallCell<ICall::TouchScreenKeyboard_set_active>::Invoke(this, value ? 1 : 0);
}
bool TouchScreenKeyboard::get_done() { return ICallCell<ICall::TouchScreenKeyboard_get_done>::Invoke(this) != 0; }
bool TouchScreenKeyboard::get_wasCanceled() {
    return ICallCell<ICall::TouchScreenKeyboard_get_wasCanceled>::Invoke(this) != 0;
}
void TouchScreenKeyboard::Destroy() { ICallCell<ICall::TouchScreenKeyboard_Destroy>::Invoke(this); }

bool Handheld::PlayFullScreenMovie(System::String* path, Color bgColor, FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
    return ICallCell<ICall::Handheld_INTERNAL_CALL_PlayFullScreenMovie>::Invoke(path, &bgColor, controlMode,
                                                                                scalingMode) != 0;
}

void RegisterKeyboardApiClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;
    using K = TouchScreenKeyboard;
    using T = TouchScreenKeyboardType;

    EnumBuilder<T>(engine, "MorvaEngine", "TouchScreenKeyboardType")
        .Value("Default", T::Default)
        .Value("ASCIICapable", T::ASCIICapable)
        .Value("NumbersAndPunctuation", T::NumbersAndPunctuation)
        .Value("URL", T::URL)
        .Value("NumberPad", T::NumberPad)
        .Value("PhonePad", T::PhonePad)
        .Value("NamePhonePad", T::NamePhonePad)
        .Value("EmailAddress", T::EmailAddress);
    EnumBuilder<FullScreenMovieControlMode>(engine, "MorvaEngine", "FullScreenMovieControlMode")
        .Value("Full", FullScreenMovieControlMode::Full)
        .Value("Minimal", FullScreenMovieControlMode::Minimal)
        .Value("CancelOnInput", FullScreenMovieControlMode::CancelOnInput)
        .Value("Hidden", FullScreenMovieControlMode::Hidden);
    EnumBuilder<FullScreenMovieScalingMode>(engine, "MorvaEngine", "FullScreenMovieScalingMode")
        .Value("None", FullScreenMovieScalingMode::None)
        .Value("AspectFit", FullScreenMovieScalingMode::AspectFit)
        .Value("AspectFill", FullScreenMovieScalingMode::AspectFill)
        .Value("Fill", FullScreenMovieScalingMode::Fill);

    using A = TouchScreenKeyboard_InternalConstructorHelperArguments;
    ValueTypeBuilder<A>(engine, "MorvaEngine", "TouchScreenKeyboard_InternalConstructorHelperArguments")
        .Field<&A::keyboardType>("keyboardType")
        .Field<&A::autocorrection>("autocorrection")
        .Field<&A::multiline>("multiline")
        .Field<&A::secure>("secure")
        .Field<&A::alert>("alert");

    ClassBuilder<K>(engine, "MorvaEngine", "TouchScreenKeyboard", TypeAttr::Public | TypeAttr::Sealed)
        .Field<&K::m_Ptr>("m_Ptr", FieldAttr::Private)
        .Method<&K::Ctor>(".ctor", MethodAttr::Public | MethodAttr::SpecialName)
        .Method<&K::Ctor>(".ctor", MethodAttr::Public | MethodAttr::SpecialName)
        .Method<static_cast<K* (*)(System::String*, T, bool, bool, bool, bool, System::String*)>(&K::Open)>("Open",
                                                                                                            kStatic)
        .Method<static_cast<K* (*)(System::String*, T, bool, bool, bool)>(&K::Open)>("Open", kStatic)
        .Method<static_cast<K* (*)(System::String*, T, bool, bool)>(&K::Open)>("Open", kStatic)
        .Method<static_cast<K* (*)(System::String*, T)>(&K::Open)>("Open", kStatic)
        .Method<&K::get_isSupported>("get_isSupported", kStatic | MethodAttr::SpecialName)
        .Method<&K::get_text>("get_text", kProperty)
        .Method<&K::set_text>("set_text", kProperty)
        .Method<&K::set_hideInput>("set_hideInput", kStatic | MethodAttr::SpecialName)
        .Method<&K::get_active>("get_active", kProperty)
        .Method<&K::set_active>("set_active", kProperty)
        .Method<&K::get_done>("get_done", kProperty)
        .Method<&K::get_wasCanceled>("get_wasCanceled", kProperty)
        .Method<&K::Destroy>("Destroy");

    ClassBuilder<Handheld>(engine, "MorvaEngine", "Handheld", TypeAttr::Public | TypeAttr::Sealed)
        .Method<&Handheld::PlayFullScreenMovie>("PlayFullScreenMovie", kStatic);
}

}  // namespace MorvaEngine
