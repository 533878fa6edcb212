#pragma once
// MorvaEngine.TouchScreenKeyboard: opens the device's on-screen keyboard and reports what the
// player typed and whether it was closed or cancelled; MorvaEngine.Handheld: full-screen movies.
// There is one keyboard: every object with a native record reports the same device keyboard.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

enum class TouchScreenKeyboardType : int32_t {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};
MORVA_ENUM("MorvaEngine", TouchScreenKeyboardType, Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad,
           PhonePad, NamePhonePad, EmailAddress)
enum class FullScreenMovieControlMode : int32_t { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
MORVA_ENUM("MorvaEngine", FullScreenMovieControlMode, Full, Minimal, CancelOnInput, Hidden)
enum class FullScreenMovieScalingMode : int32_t { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };
MORVA_ENUM("MorvaEngine", FullScreenMovieScalingMode, None, AspectFit, AspectFill, Fill)

struct TouchScreenKeyboard_InternalConstructorHelperArguments {
    MORVA_VALUE_TYPE("MorvaEngine", TouchScreenKeyboard_InternalConstructorHelperArguments)
  public:
    uint32_t keyboardType;
    uint32_t autocorrection;  // flags are 0 or 1
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

class TouchScreenKeyboard : public System::Object {
    MORVA_CLASS("MorvaEngine", TouchScreenKeyboard, System::Object)
  public:
    explicit TouchScreenKeyboard(managed::NoConstructorTag) {}
    // The constructor: opens the keyboard.
    void Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
              bool secure, bool alert, System::String* textPlaceholder);
    // Runs on the finalizer thread: releases the native record.
    void Finalize();

    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure, bool alert, System::String* textPlaceholder);
    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure);
    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline);
    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType);

    // The player runs as IPhonePlayer, which has an on-screen keyboard.
    static bool get_isSupported() { return true; }
    // Without a native record: "" and false; the setters do nothing.
    System::String* get_text();
    void set_text(System::String* value);
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();
    // Releases the native record (the keyboard is not hidden); later queries answer "" and false.
    void Destroy();

    intptr_t m_Ptr = 0;
};

class Handheld : public System::Object {
    MORVA_CLASS("MorvaEngine", Handheld, System::Object)
  public:
    // Always true; the shell plays the movie (a path with "://" streams).
    static bool PlayFullScreenMovie(System::String* path, Color bgColor, FullScreenMovieControlMode controlMode,
                                    FullScreenMovieScalingMode scalingMode);
};

// Registers the keyboard and handheld classes and their enumerations in "MorvaEngine.dll".
void RegisterKeyboardApiClasses();

}  // namespace MorvaEngine
