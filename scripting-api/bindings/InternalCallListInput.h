#pragma once
// Internal calls of MorvaEngine.Input (InputBindings.cpp).

#include <cstdint>

namespace System {
class String;
}
namespace MorvaEngine {
struct Vector2;
struct Vector3;
struct Touch;
enum class IMECompositionMode : int32_t;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_INPUT(X)                                                                                 \
    /* Input: the input manager's frame state and the shell's touch snapshot. */                                      \
    X(Input_GetKeyInt, "MorvaEngine.Input::GetKeyInt(System.Int32)", Bound, int32_t(int32_t))                         \
    X(Input_GetKeyDownInt, "MorvaEngine.Input::GetKeyDownInt(System.Int32)", Bound, int32_t(int32_t))                 \
    X(Input_GetKeyUpInt, "MorvaEngine.Input::GetKeyUpInt(System.Int32)", Bound, int32_t(int32_t))                     \
    X(Input_GetMouseButton, "MorvaEngine.Input::GetMouseButton(System.Int32)", Bound, int32_t(int32_t))               \
    X(Input_GetMouseButtonDown, "MorvaEngine.Input::GetMouseButtonDown(System.Int32)", Bound, int32_t(int32_t))       \
    X(Input_GetMouseButtonUp, "MorvaEngine.Input::GetMouseButtonUp(System.Int32)", Bound, int32_t(int32_t))           \
    X(Input_GetAxis, "MorvaEngine.Input::GetAxis(System.String)", Bound, float(System::String*))                      \
    X(Input_GetAxisRaw, "MorvaEngine.Input::GetAxisRaw(System.String)", Bound, float(System::String*))                \
    X(Input_GetButtonDown, "MorvaEngine.Input::GetButtonDown(System.String)", Bound, int32_t(System::String*))        \
    X(Input_INTERNAL_get_mousePosition, "MorvaEngine.Input::INTERNAL_get_mousePosition(MorvaEngine.Vector3&)", Bound, \
      void(MorvaEngine::Vector3*))                                                                                    \
    X(Input_INTERNAL_get_mouseScrollDelta, "MorvaEngine.Input::INTERNAL_get_mouseScrollDelta(MorvaEngine.Vector3&)",  \
      Bound, void(MorvaEngine::Vector3*))                                                                             \
    X(Input_get_inputString, "MorvaEngine.Input::get_inputString()", Bound, System::String*())                        \
    X(Input_get_touchCount, "MorvaEngine.Input::get_touchCount()", Bound, int32_t())                                  \
    X(Input_GetTouch, "MorvaEngine.Input::GetTouch(System.Int32)", Bound, MorvaEngine::Touch(int32_t))                \
    X(Input_set_imeCompositionMode, "MorvaEngine.Input::set_imeCompositionMode(MorvaEngine.IMECompositionMode)",      \
      Bound, void(MorvaEngine::IMECompositionMode))                                                                   \
    X(Input_get_compositionString, "MorvaEngine.Input::get_compositionString()", Bound, System::String*())            \
    X(Input_INTERNAL_set_compositionCursorPos,                                                                        \
      "MorvaEngine.Input::INTERNAL_set_compositionCursorPos(MorvaEngine.Vector2&)", Bound,                            \
      void(MorvaEngine::Vector2*))
