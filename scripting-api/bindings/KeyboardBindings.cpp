// TouchScreenKeyboard and Handheld: the managed keyboard's m_Ptr owns the shell's keyboard record
// (the options it can be shown again with); text and state are the keyboard bridge's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingExceptions.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/input/TouchScreenKeyboard.h"

namespace MorvaEngine {
namespace {
// Null and empty both become an empty string. A caller that has to tell them apart must test the
// pointer itself, as the constructor helper does for its text.
std::string KeyboardUtf8(System::String* s) { return s == nullptr ? std::string() : s->ToUTF8(); }

// Gives null both for a missing object and for one whose m_Ptr is 0, so the callers cover a
// destroyed keyboard with a single test.
ios::NativeKeyboard* RecordOf(TouchScreenKeyboard* self) {
    return self == nullptr ? nullptr : reinterpret_cast<ios::NativeKeyboard*>(self->m_Ptr);
}

void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard* self,
                                                   TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                                                   System::String* text, System::String* textPlaceholder) {
    ios::KeyboardOptions options;
    options.keyboardType = static_cast<int32_t>(arguments->keyboardType);
    options.autocorrection = arguments->autocorrection != 0;
    options.multiline = arguments->multiline != 0;
    options.secure = arguments->secure != 0;
    options.alert = arguments->alert != 0;
    options.placeholder = KeyboardUtf8(textPlaceholder);
    // A null text reaches the keyboard as none, which opens it empty.
    const std::string utf8 = KeyboardUtf8(text);
    // The native record is stored as an integer in the managed object, which owns it until
    // Destroy. The character pointer refers to the local utf8 and is valid only while this
    // function runs.
    RaiseNullExceptionIfNull(self)->m_Ptr =
        reinterpret_cast<intptr_t>(ios::OpenKeyboard(options, text != nullptr ? utf8.c_str() : nullptr));
}

// Clearing m_Ptr after the release makes a second Destroy do nothing and lets the other calls see
// that the record is gone.
void TouchScreenKeyboard_Destroy(TouchScreenKeyboard* self) {
    if (ios::NativeKeyboard* record = RecordOf(self)) {
        ios::ReleaseKeyboard(record);
        self->m_Ptr = 0;
    }
}

// Without a record the result is an empty string, not null. The temporary behind the view lives
// until the end of the full expression, so it outlasts the call to New.
System::String* TouchScreenKeyboard_get_text(TouchScreenKeyboard* self) {
    return System::String::New(std::string_view(RecordOf(self) != nullptr ? MorvaKeyboardGetText() : std::string()));
}
void TouchScreenKeyboard_set_text(TouchScreenKeyboard* self, System::String* value) {
    if (RecordOf(self) != nullptr) MorvaKeyboardSetText(KeyboardUtf8(value).c_str());
}
// Static on the managed side, so there is no record to check and the setting goes straight to the
// bridge.
void TouchScreenKeyboard_set_hideInput(int32_t value) { MorvaKeyboardSetInputHidden(value != 0); }
int32_t TouchScreenKeyboard_get_active(TouchScreenKeyboard* self) {
    return RecordOf(self) != nullptr && MorvaKeyboardIsActive() ? 1 : 0;
}
void TouchScreenKeyboard_set_active(TouchScreenKeyboard* self, int32_t value) {
    if (ios::NativeKeyboard* record = RecordOf(self)) ios::SetKeyboardActive(record, value != 0);
}
// A keyboard without a record reports 0, so a script that waits for done won't see it after
// Destroy.
int32_t TouchScreenKeyboard_get_done(TouchScreenKeyboard* self) {
    return RecordOf(self) != nullptr && MorvaKeyboardIsDone() ? 1 : 0;
}
int32_t TouchScreenKeyboard_get_wasCanceled(TouchScreenKeyboard* self) {
    return RecordOf(self) != nullptr && MorvaKeyboardWasCanceled() ? 1 : 0;
}

// Clamping comes before the cast because converting a float outside the range of uint8_t is
// undefined. Adding 0.5 turns truncation into rounding: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
// 255.5, cut to 255.
uint8_t ColorByte(float channel) {
    // NaN counts as 0, like a value below the range.
    float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

// The colour is passed on as four bytes in the order red, green, blue, alpha. A null path becomes
// an empty file name, and the native bool is returned as 1 or 0.
int32_t Handheld_INTERNAL_CALL_PlayFullScreenMovie(System::String* path, Color* bgColor,
                                                   FullScreenMovieControlMode controlMode,
                                                   FullScreenMovieScalingMode scalingMode) {
    const std::string file = KeyboardUtf8(path);
    const uint8_t color[4] = {ColorByte(bgColor->r), ColorByte(bgColor->g), ColorByte(bgColor->b),
                              ColorByte(bgColor->a)};
    return ios::MorvaStartFullScreenMovie(file, color, static_cast<int32_t>(controlMode),
                                          static_cast<int32_t>(scalingMode))
               ? 1
               : 0;
}
}  // namespace

// Binds the nine TouchScreenKeyboard calls and the one of Handheld, matching their rows in the
// manifest table. The bodies have internal linkage, so the addresses handed over here are the only
// way to reach them from outside.
void RegisterKeyboardBindings() {
    RegisterICall<ICall::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper>(
        &TouchScreenKeyboard_InternalConstructorHelper);
    RegisterICall<ICall::TouchScreenKeyboard_Destroy>(&TouchScreenKeyboard_Destroy);
    RegisterICall<ICall::TouchScreenKeyboard_get_text>(&TouchScreenKeyboard_get_text);
    RegisterICall<ICall::TouchScreenKeyboard_set_text>(&TouchScreenKeyboard_set_text);
    RegisterICall<ICall::TouchScreenKeyboard_set_hideInput>(&TouchScreenKeyboard_set_hideInput);
    RegisterICall<ICall::TouchScreenKeyboard_get_active>(&TouchScreenKeyboard_get_active);
    RegisterICall<ICall::TouchScreenKeyboard_set_active>(&TouchScreenKeyboard_set_active);
    RegisterICall<ICall::TouchScreenKeyboard_get_done>(&TouchScreenKeyboard_get_done);
    RegisterICall<ICall::TouchScreenKeyboard_get_wasCanceled>(&TouchScreenKeyboard_get_wasCanceled);
    RegisterICall<ICall::Handheld_INTERNAL_CALL_PlayFullScreenMovie>(&Handheld_INTERNAL_CALL_PlayFullScreenMovie);
}

}  // namespace MorvaEngine
