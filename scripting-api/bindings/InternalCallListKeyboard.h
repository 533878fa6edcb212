/*
 * Describes native calls as one X-macro table, so that the including code can draw from it
 * whatever it needs: the macro handed in as X is expanded once per entry. An entry carries an
 * identifier, the managed signature as a string, the token Bound and the C++ function type. The
 * table produces nothing until it is expanded. The types ahead of it are only named, which is
 * enough for signatures built on pointers and fixed-size enums.
 */
#pragma once
// Internal calls of MorvaEngine.TouchScreenKeyboard and MorvaEngine.Handheld (KeyboardBindings.cpp).

#include <cstdint>

namespace System {
class String;
}
namespace MorvaEngine {
struct Color;
// The object of an instance call comes first in the C++ type although the signature string leaves
// it out: set_text lists one argument, System.String, while its function type takes two. Among the
// keyboard entries only set_hideInput takes no object, just the int32_t that stands for its
// System.Boolean.
class TouchScreenKeyboard;
struct TouchScreenKeyboard_InternalConstructorHelperArguments;
// The fixed int32_t base makes this a complete type even without its enumerators, so
// PlayFullScreenMovie can take it by value. The full definition has to name the same base, or the
// two declarations conflict.
enum class FullScreenMovieControlMode : int32_t;
enum class FullScreenMovieScalingMode : int32_t;
}  // namespace MorvaEngine

// Each function type reaches X as a single argument because its commas sit inside parentheses. A
// type with a bare comma, such as a template with two parameters, would split the entry into five
// arguments.
#define MORVA_INTERNAL_CALLS_KEYBOARD(X)                                                                            \
    /* TouchScreenKeyboard: m_Ptr owns the shell's keyboard record; one keyboard for the device. */                 \
    X(TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper,                                            \
      "MorvaEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(MorvaEngine."                 \
      "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)",                       \
      Bound,                                                                                                        \
      void(MorvaEngine::TouchScreenKeyboard*, MorvaEngine::TouchScreenKeyboard_InternalConstructorHelperArguments*, \
           System::String*, System::String*))                                                                       \
    X(TouchScreenKeyboard_Destroy, "MorvaEngine.TouchScreenKeyboard::Destroy()", Bound,                             \
      void(MorvaEngine::TouchScreenKeyboard*))                                                                      \
    X(TouchScreenKeyboard_get_text, "MorvaEngine.TouchScreenKeyboard::get_text()", Bound,                           \
      System::String*(MorvaEngine::TouchScreenKeyboard*))                                                           \
    X(TouchScreenKeyboard_set_text, "MorvaEngine.TouchScreenKeyboard::set_text(System.String)", Bound,              \
      void(MorvaEngine::TouchScreenKeyboard*, System::String*))                                                     \
    X(TouchScreenKeyboard_set_hideInput, "MorvaEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)", Bound,   \
      void(int32_t))                                                                                                \
    X(TouchScreenKeyboard_get_active, "MorvaEngine.TouchScreenKeyboard::get_active()", Bound,                       \
      int32_t(MorvaEngine::TouchScreenKeyboard*))                                                                   \
    X(TouchScreenKeyboard_set_active, "MorvaEngine.TouchScreenKeyboard::set_active(System.Boolean)", Bound,         \
      void(MorvaEngine::TouchScreenKeyboard*, int32_t))                                                             \
    X(TouchScreenKeyboard_get_done, "MorvaEngine.TouchScreenKeyboard::get_done()", Bound,                           \
      int32_t(MorvaEngine::TouchScreenKeyboard*))                                                                   \
    X(TouchScreenKeyboard_get_wasCanceled, "MorvaEngine.TouchScreenKeyboard::get_wasCanceled()", Bound,             \
      int32_t(MorvaEngine::TouchScreenKeyboard*))                                                                   \
    /* Handheld: full-screen movies through the shell. */                                                           \
    X(Handheld_INTERNAL_CALL_PlayFullScreenMovie,                                                                   \
      "MorvaEngine.Handheld::INTERNAL_CALL_PlayFullScreenMovie(System.String,MorvaEngine.Color&,MorvaEngine."       \
      "FullScreenMovieControlMode,MorvaEngine.FullScreenMovieScalingMode)",                                         \
      Bound,                                                                                                        \
      int32_t(System::String*, MorvaEngine::Color*, MorvaEngine::FullScreenMovieControlMode,                        \
              MorvaEngine::FullScreenMovieScalingMode))
