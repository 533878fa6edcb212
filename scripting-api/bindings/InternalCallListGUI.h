#pragma once
// Internal calls of the immediate-mode GUI: GUI, GUILayoutUtility, GUIUtility and GUIClip
// (GUIBindings.cpp), GUIStyle, GUIStyleState and RectOffset (GUIStyleBindings.cpp) and Event
// (EventBindings.cpp). Textures and fonts pass as engine-object wrappers.

#include <cstdint>

namespace System {
class Object;
class String;
}  // namespace System
namespace MorvaEngine {
class Object;
class Event;
class GUIContent;
class GUIStyle;
class GUIStyleState;
class GUISkin;
class RectOffset;
struct Rect;
struct Vector2;
struct Color;
struct Internal_DrawArguments;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_GUI(X)                                                                                    \
    /* GUI: the current GUI state's colours and flags, the native controls and windows. */                             \
    X(GUI_INTERNAL_set_color, "MorvaEngine.GUI::INTERNAL_set_color(MorvaEngine.Color&)", Bound,                        \
      void(MorvaEngine::Color*))                                                                                       \
    X(GUI_INTERNAL_set_backgroundColor, "MorvaEngine.GUI::INTERNAL_set_backgroundColor(MorvaEngine.Color&)", Bound,    \
      void(MorvaEngine::Color*))                                                                                       \
    X(GUI_INTERNAL_set_contentColor, "MorvaEngine.GUI::INTERNAL_set_contentColor(MorvaEngine.Color&)", Bound,          \
      void(MorvaEngine::Color*))                                                                                       \
    X(GUI_get_changed, "MorvaEngine.GUI::get_changed()", Bound, int32_t())                                             \
    X(GUI_set_changed, "MorvaEngine.GUI::set_changed(System.Boolean)", Bound, void(int32_t))                           \
    X(GUI_get_enabled, "MorvaEngine.GUI::get_enabled()", Bound, int32_t())                                             \
    X(GUI_Internal_SetTooltip, "MorvaEngine.GUI::Internal_SetTooltip(System.String)", Empty, void(System::String*))    \
    X(GUI_INTERNAL_CALL_DoLabel,                                                                                       \
      "MorvaEngine.GUI::INTERNAL_CALL_DoLabel(MorvaEngine.Rect&,MorvaEngine.GUIContent,System.IntPtr)", Bound,         \
      void(MorvaEngine::Rect*, MorvaEngine::GUIContent*, intptr_t))                                                    \
    X(GUI_INTERNAL_CALL_DoButton,                                                                                      \
      "MorvaEngine.GUI::INTERNAL_CALL_DoButton(MorvaEngine.Rect&,MorvaEngine.GUIContent,System.IntPtr)", Bound,        \
      int32_t(MorvaEngine::Rect*, MorvaEngine::GUIContent*, intptr_t))                                                 \
    X(GUI_INTERNAL_CALL_DoToggle,                                                                                      \
      "MorvaEngine.GUI::INTERNAL_CALL_DoToggle(MorvaEngine.Rect&,System.Int32,System.Boolean,MorvaEngine.GUIContent,"  \
      "System.IntPtr)",                                                                                                \
      Bound, int32_t(MorvaEngine::Rect*, int32_t, int32_t, MorvaEngine::GUIContent*, intptr_t))                        \
    X(GUI_SetNextControlName, "MorvaEngine.GUI::SetNextControlName(System.String)", Bound, void(System::String*))      \
    X(GUI_FocusControl, "MorvaEngine.GUI::FocusControl(System.String)", Bound, void(System::String*))                  \
    X(GUI_get_usePageScrollbars, "MorvaEngine.GUI::get_usePageScrollbars()", Bound, int32_t())                         \
    X(GUI_InternalRepaintEditorWindow, "MorvaEngine.GUI::InternalRepaintEditorWindow()", Empty, void())                \
    X(GUI_INTERNAL_CALL_DoWindow,                                                                                      \
      "MorvaEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,MorvaEngine.Rect&,MorvaEngine.GUI/WindowFunction,"         \
      "MorvaEngine.GUIContent,MorvaEngine.GUIStyle,MorvaEngine.GUISkin,System.Boolean,MorvaEngine.Rect&)",             \
      Bound,                                                                                                           \
      void(int32_t, MorvaEngine::Rect*, System::Object*, MorvaEngine::GUIContent*, MorvaEngine::GUIStyle*,             \
           MorvaEngine::GUISkin*, int32_t, MorvaEngine::Rect*))                                                        \
    X(GUI_INTERNAL_CALL_DragWindow, "MorvaEngine.GUI::INTERNAL_CALL_DragWindow(MorvaEngine.Rect&)", Bound,             \
      void(MorvaEngine::Rect*))                                                                                        \
    /* GUILayoutUtility: window rectangles. */                                                                         \
    X(GUILayoutUtility_Internal_GetWindowRect,                                                                         \
      "MorvaEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32,MorvaEngine.Rect&)", Bound,                   \
      void(int32_t, MorvaEngine::Rect*))                                                                               \
    X(GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow,                                                              \
      "MorvaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,MorvaEngine.Rect&)", Bound,        \
      void(int32_t, MorvaEngine::Rect*))                                                                               \
    /* GUIUtility: control IDs, hot and keyboard control, the copy buffer, the default skin. */                        \
    X(GUIUtility_GetControlID, "MorvaEngine.GUIUtility::GetControlID(System.Int32,MorvaEngine.FocusType)", Bound,      \
      int32_t(int32_t, int32_t))                                                                                       \
    X(GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2,                                                             \
      "MorvaEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,MorvaEngine.FocusType,"           \
      "MorvaEngine.Rect&)",                                                                                            \
      Bound, int32_t(int32_t, int32_t, MorvaEngine::Rect*))                                                            \
    X(GUIUtility_Internal_GetHotControl, "MorvaEngine.GUIUtility::Internal_GetHotControl()", Bound, int32_t())         \
    X(GUIUtility_Internal_SetHotControl, "MorvaEngine.GUIUtility::Internal_SetHotControl(System.Int32)", Bound,        \
      void(int32_t))                                                                                                   \
    X(GUIUtility_get_keyboardControl, "MorvaEngine.GUIUtility::get_keyboardControl()", Bound, int32_t())               \
    X(GUIUtility_set_keyboardControl, "MorvaEngine.GUIUtility::set_keyboardControl(System.Int32)", Bound,              \
      void(int32_t))                                                                                                   \
    X(GUIUtility_get_systemCopyBuffer, "MorvaEngine.GUIUtility::get_systemCopyBuffer()", Bound, System::String*())     \
    X(GUIUtility_set_systemCopyBuffer, "MorvaEngine.GUIUtility::set_systemCopyBuffer(System.String)", Bound,           \
      void(System::String*))                                                                                           \
    X(GUIUtility_Internal_GetDefaultSkin, "MorvaEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)", Bound,      \
      MorvaEngine::GUISkin*(int32_t))                                                                                  \
    X(GUIUtility_Internal_ExitGUI, "MorvaEngine.GUIUtility::Internal_ExitGUI()", Empty, void())                        \
    X(GUIUtility_Internal_GetGUIDepth, "MorvaEngine.GUIUtility::Internal_GetGUIDepth()", Bound, int32_t())             \
    X(GUIUtility_get_mouseUsed, "MorvaEngine.GUIUtility::get_mouseUsed()", Bound, int32_t())                           \
    X(GUIUtility_set_mouseUsed, "MorvaEngine.GUIUtility::set_mouseUsed(System.Boolean)", Bound, void(int32_t))         \
    /* GUIClip: the current state's clip stack. */                                                                     \
    X(GUIClip_INTERNAL_CALL_Push,                                                                                      \
      "MorvaEngine.GUIClip::INTERNAL_CALL_Push(MorvaEngine.Rect&,MorvaEngine.Vector2&,MorvaEngine.Vector2&,System."    \
      "Boolean)",                                                                                                      \
      Bound, void(MorvaEngine::Rect*, MorvaEngine::Vector2*, MorvaEngine::Vector2*, int32_t))                          \
    X(GUIClip_Pop, "MorvaEngine.GUIClip::Pop()", Bound, void())                                                        \
    /* GUIStyleState: m_Ptr owns a record (stand-alone) or points into a style. */                                     \
    X(GUIStyleState_Init, "MorvaEngine.GUIStyleState::Init()", Bound, void(MorvaEngine::GUIStyleState*))               \
    X(GUIStyleState_Cleanup, "MorvaEngine.GUIStyleState::Cleanup()", Bound, void(MorvaEngine::GUIStyleState*))         \
    X(GUIStyleState_SetBackgroundInternal, "MorvaEngine.GUIStyleState::SetBackgroundInternal(MorvaEngine.Texture2D)",  \
      Bound, void(MorvaEngine::GUIStyleState*, MorvaEngine::Object*))                                                  \
    X(GUIStyleState_GetBackgroundInternal, "MorvaEngine.GUIStyleState::GetBackgroundInternal()", Bound,                \
      MorvaEngine::Object*(MorvaEngine::GUIStyleState*))                                                               \
    X(GUIStyleState_INTERNAL_set_textColor, "MorvaEngine.GUIStyleState::INTERNAL_set_textColor(MorvaEngine.Color&)",   \
      Bound, void(MorvaEngine::GUIStyleState*, MorvaEngine::Color*))                                                   \
    /* RectOffset. */                                                                                                  \
    X(RectOffset_Init, "MorvaEngine.RectOffset::Init()", Bound, void(MorvaEngine::RectOffset*))                        \
    X(RectOffset_Cleanup, "MorvaEngine.RectOffset::Cleanup()", Bound, void(MorvaEngine::RectOffset*))                  \
    X(RectOffset_get_left, "MorvaEngine.RectOffset::get_left()", Bound, int32_t(MorvaEngine::RectOffset*))             \
    X(RectOffset_set_left, "MorvaEngine.RectOffset::set_left(System.Int32)", Bound,                                    \
      void(MorvaEngine::RectOffset*, int32_t))                                                                         \
    X(RectOffset_get_right, "MorvaEngine.RectOffset::get_right()", Bound, int32_t(MorvaEngine::RectOffset*))           \
    X(RectOffset_set_right, "MorvaEngine.RectOffset::set_right(System.Int32)", Bound,                                  \
      void(MorvaEngine::RectOffset*, int32_t))                                                                         \
    X(RectOffset_get_top, "MorvaEngine.RectOffset::get_top()", Bound, int32_t(MorvaEngine::RectOffset*))               \
    X(RectOffset_set_top, "MorvaEngine.RectOffset::set_top(System.Int32)", Bound,                                      \
      void(MorvaEngine::RectOffset*, int32_t))                                                                         \
    X(RectOffset_get_bottom, "MorvaEngine.RectOffset::get_bottom()", Bound, int32_t(MorvaEngine::RectOffset*))         \
    X(RectOffset_set_bottom, "MorvaEngine.RectOffset::set_bottom(System.Int32)", Bound,                                \
      void(MorvaEngine::RectOffset*, int32_t))                                                                         \
    X(RectOffset_get_horizontal, "MorvaEngine.RectOffset::get_horizontal()", Bound, int32_t(MorvaEngine::RectOffset*)) \
    X(RectOffset_get_vertical, "MorvaEngine.RectOffset::get_vertical()", Bound, int32_t(MorvaEngine::RectOffset*))     \
    X(RectOffset_INTERNAL_CALL_Add,                                                                                    \
      "MorvaEngine.RectOffset::INTERNAL_CALL_Add(MorvaEngine.RectOffset,MorvaEngine.Rect&,MorvaEngine.Rect&)", Bound,  \
      void(MorvaEngine::RectOffset*, MorvaEngine::Rect*, MorvaEngine::Rect*))                                          \
    X(RectOffset_INTERNAL_CALL_Remove,                                                                                 \
      "MorvaEngine.RectOffset::INTERNAL_CALL_Remove(MorvaEngine.RectOffset,MorvaEngine.Rect&,MorvaEngine.Rect&)",      \
      Bound, void(MorvaEngine::RectOffset*, MorvaEngine::Rect*, MorvaEngine::Rect*))                                   \
    /* GUIStyle: m_Ptr owns the native style. */                                                                       \
    X(GUIStyle_Init, "MorvaEngine.GUIStyle::Init()", Bound, void(MorvaEngine::GUIStyle*))                              \
    X(GUIStyle_InitCopy, "MorvaEngine.GUIStyle::InitCopy(MorvaEngine.GUIStyle)", Bound,                                \
      void(MorvaEngine::GUIStyle*, MorvaEngine::GUIStyle*))                                                            \
    X(GUIStyle_Cleanup, "MorvaEngine.GUIStyle::Cleanup()", Bound, void(MorvaEngine::GUIStyle*))                        \
    X(GUIStyle_get_name, "MorvaEngine.GUIStyle::get_name()", Bound, System::String*(MorvaEngine::GUIStyle*))           \
    X(GUIStyle_set_name, "MorvaEngine.GUIStyle::set_name(System.String)", Bound,                                       \
      void(MorvaEngine::GUIStyle*, System::String*))                                                                   \
    X(GUIStyle_GetStyleStatePtr, "MorvaEngine.GUIStyle::GetStyleStatePtr(System.Int32)", Bound,                        \
      intptr_t(MorvaEngine::GUIStyle*, int32_t))                                                                       \
    X(GUIStyle_AssignStyleState, "MorvaEngine.GUIStyle::AssignStyleState(System.Int32,System.IntPtr)", Bound,          \
      void(MorvaEngine::GUIStyle*, int32_t, intptr_t))                                                                 \
    X(GUIStyle_GetRectOffsetPtr, "MorvaEngine.GUIStyle::GetRectOffsetPtr(System.Int32)", Bound,                        \
      intptr_t(MorvaEngine::GUIStyle*, int32_t))                                                                       \
    X(GUIStyle_AssignRectOffset, "MorvaEngine.GUIStyle::AssignRectOffset(System.Int32,System.IntPtr)", Bound,          \
      void(MorvaEngine::GUIStyle*, int32_t, intptr_t))                                                                 \
    X(GUIStyle_get_imagePosition, "MorvaEngine.GUIStyle::get_imagePosition()", Bound, int32_t(MorvaEngine::GUIStyle*)) \
    X(GUIStyle_set_alignment, "MorvaEngine.GUIStyle::set_alignment(MorvaEngine.TextAnchor)", Bound,                    \
      void(MorvaEngine::GUIStyle*, int32_t))                                                                           \
    X(GUIStyle_get_wordWrap, "MorvaEngine.GUIStyle::get_wordWrap()", Bound, int32_t(MorvaEngine::GUIStyle*))           \
    X(GUIStyle_set_wordWrap, "MorvaEngine.GUIStyle::set_wordWrap(System.Boolean)", Bound,                              \
      void(MorvaEngine::GUIStyle*, int32_t))                                                                           \
    X(GUIStyle_INTERNAL_set_contentOffset, "MorvaEngine.GUIStyle::INTERNAL_set_contentOffset(MorvaEngine.Vector2&)",   \
      Bound, void(MorvaEngine::GUIStyle*, MorvaEngine::Vector2*))                                                      \
    X(GUIStyle_get_fixedWidth, "MorvaEngine.GUIStyle::get_fixedWidth()", Bound, float(MorvaEngine::GUIStyle*))         \
    X(GUIStyle_get_fixedHeight, "MorvaEngine.GUIStyle::get_fixedHeight()", Bound, float(MorvaEngine::GUIStyle*))       \
    X(GUIStyle_set_fixedHeight, "MorvaEngine.GUIStyle::set_fixedHeight(System.Single)", Bound,                         \
      void(MorvaEngine::GUIStyle*, float))                                                                             \
    X(GUIStyle_get_stretchWidth, "MorvaEngine.GUIStyle::get_stretchWidth()", Bound, int32_t(MorvaEngine::GUIStyle*))   \
    X(GUIStyle_set_stretchWidth, "MorvaEngine.GUIStyle::set_stretchWidth(System.Boolean)", Bound,                      \
      void(MorvaEngine::GUIStyle*, int32_t))                                                                           \
    X(GUIStyle_get_stretchHeight, "MorvaEngine.GUIStyle::get_stretchHeight()", Bound, int32_t(MorvaEngine::GUIStyle*)) \
    X(GUIStyle_set_stretchHeight, "MorvaEngine.GUIStyle::set_stretchHeight(System.Boolean)", Bound,                    \
      void(MorvaEngine::GUIStyle*, int32_t))                                                                           \
    X(GUIStyle_set_fontSize, "MorvaEngine.GUIStyle::set_fontSize(System.Int32)", Bound,                                \
      void(MorvaEngine::GUIStyle*, int32_t))                                                                           \
    X(GUIStyle_set_fontStyle, "MorvaEngine.GUIStyle::set_fontStyle(MorvaEngine.FontStyle)", Bound,                     \
      void(MorvaEngine::GUIStyle*, int32_t))                                                                           \
    X(GUIStyle_set_richText, "MorvaEngine.GUIStyle::set_richText(System.Boolean)", Bound,                              \
      void(MorvaEngine::GUIStyle*, int32_t))                                                                           \
    X(GUIStyle_SetFontInternal, "MorvaEngine.GUIStyle::SetFontInternal(MorvaEngine.Font)", Bound,                      \
      void(MorvaEngine::GUIStyle*, MorvaEngine::Object*))                                                              \
    X(GUIStyle_GetFontInternal, "MorvaEngine.GUIStyle::GetFontInternal()", Bound,                                      \
      MorvaEngine::Object*(MorvaEngine::GUIStyle*))                                                                    \
    X(GUIStyle_SetDefaultFont, "MorvaEngine.GUIStyle::SetDefaultFont(MorvaEngine.Font)", Bound,                        \
      void(MorvaEngine::Object*))                                                                                      \
    X(GUIStyle_Internal_GetLineHeight, "MorvaEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)", Bound,           \
      float(intptr_t))                                                                                                 \
    X(GUIStyle_Internal_Draw,                                                                                          \
      "MorvaEngine.GUIStyle::Internal_Draw(MorvaEngine.GUIContent,MorvaEngine.Internal_DrawArguments&)", Bound,        \
      void(MorvaEngine::GUIContent*, MorvaEngine::Internal_DrawArguments*))                                            \
    X(GUIStyle_INTERNAL_CALL_Internal_Draw2,                                                                           \
      "MorvaEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,MorvaEngine.Rect&,MorvaEngine.GUIContent,"     \
      "System.Int32,System.Boolean)",                                                                                  \
      Bound, void(intptr_t, MorvaEngine::Rect*, MorvaEngine::GUIContent*, int32_t, int32_t))                           \
    X(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition,                                                          \
      "MorvaEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,MorvaEngine.Rect&,"           \
      "MorvaEngine.GUIContent,System.Int32,MorvaEngine.Vector2&)",                                                     \
      Bound, void(intptr_t, MorvaEngine::Rect*, MorvaEngine::GUIContent*, int32_t, MorvaEngine::Vector2*))             \
    X(GUIStyle_Internal_CalcSize,                                                                                      \
      "MorvaEngine.GUIStyle::Internal_CalcSize(System.IntPtr,MorvaEngine.GUIContent,MorvaEngine.Vector2&)", Bound,     \
      void(intptr_t, MorvaEngine::GUIContent*, MorvaEngine::Vector2*))                                                 \
    X(GUIStyle_Internal_CalcHeight,                                                                                    \
      "MorvaEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,MorvaEngine.GUIContent,System.Single)", Bound,          \
      float(intptr_t, MorvaEngine::GUIContent*, float))                                                                \
    X(GUIStyle_Internal_CalcMinMaxWidth,                                                                               \
      "MorvaEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,MorvaEngine.GUIContent,System.Single&,System."     \
      "Single&)",                                                                                                      \
      Bound, void(intptr_t, MorvaEngine::GUIContent*, float*, float*))                                                 \
    /* Event: m_Ptr owns a native input event (the master event's record belongs to the engine). */                    \
    X(Event_Init, "MorvaEngine.Event::Init()", Bound, void(MorvaEngine::Event*))                                       \
    X(Event_Cleanup, "MorvaEngine.Event::Cleanup()", Bound, void(MorvaEngine::Event*))                                 \
    X(Event_get_rawType, "MorvaEngine.Event::get_rawType()", Bound, int32_t(MorvaEngine::Event*))                      \
    X(Event_get_type, "MorvaEngine.Event::get_type()", Bound, int32_t(MorvaEngine::Event*))                            \
    X(Event_GetTypeForControl, "MorvaEngine.Event::GetTypeForControl(System.Int32)", Bound,                            \
      int32_t(MorvaEngine::Event*, int32_t))                                                                           \
    X(Event_Internal_GetMousePosition, "MorvaEngine.Event::Internal_GetMousePosition(MorvaEngine.Vector2&)", Bound,    \
      void(MorvaEngine::Event*, MorvaEngine::Vector2*))                                                                \
    X(Event_Internal_GetMouseDelta, "MorvaEngine.Event::Internal_GetMouseDelta(MorvaEngine.Vector2&)", Bound,          \
      void(MorvaEngine::Event*, MorvaEngine::Vector2*))                                                                \
    X(Event_get_modifiers, "MorvaEngine.Event::get_modifiers()", Bound, int32_t(MorvaEngine::Event*))                  \
    X(Event_get_character, "MorvaEngine.Event::get_character()", Bound, uint16_t(MorvaEngine::Event*))                 \
    X(Event_get_keyCode, "MorvaEngine.Event::get_keyCode()", Bound, int32_t(MorvaEngine::Event*))                      \
    X(Event_get_commandName, "MorvaEngine.Event::get_commandName()", Bound, System::String*(MorvaEngine::Event*))      \
    X(Event_Internal_SetNativeEvent, "MorvaEngine.Event::Internal_SetNativeEvent(System.IntPtr)", Bound,               \
      void(intptr_t))                                                                                                  \
    X(Event_Use, "MorvaEngine.Event::Use()", Bound, void(MorvaEngine::Event*))                                         \
    X(Event_PopEvent, "MorvaEngine.Event::PopEvent(MorvaEngine.Event)", Bound, int32_t(MorvaEngine::Event*))
