// GUI, GUILayoutUtility, GUIUtility and GUIClip: the current GUI state's colours, flags, control IDs,
// focus, clip stack and windows; the copy buffer; the built-in skin.
#include <string>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Textures/Texture.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/bindings/GUIBindingSupport.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/math/Shapes.h"

// There is one shared content, so each call overwrites the result of the one before. The reference
// has to be used up before the next conversion; two contents cannot be held at the same time.
Morva::GUIContent& ManagedToTempGUIContent(MorvaEngine::GUIContent* content) {
    Morva::GUIContent& temp = GetTempGUIContent();
    // Cleared before the null test, so that a null content comes out empty. Otherwise a null label
    // drawn after a label "Play" would show "Play" again.
    temp.text.BorrowManagedString(nullptr);
    temp.tooltip.BorrowManagedString(nullptr);
    temp.image = 0;
    if (content == nullptr) {
        WarningString("GUIContent is null. Use GUIContent.none.");
        return temp;
    }
    temp.text.BorrowManagedString(content->m_Text);
    temp.tooltip.BorrowManagedString(content->m_Tooltip);
    // A null, dead or non-texture wrapper fails the lookup and leaves the 0 set above, meaning no
    // image. The instance ID is stored and not the pointer, so the shared content never holds the
    // address of a texture.
    if (Morva::Object* image = ScriptingWrapperToObject(content->m_Image, Morva::Texture::kClassID))
        temp.image = image->GetInstanceID();
    return temp;
}

// Zero is the only bad value that can be detected; anything else is taken to be the address of a
// live native style.
Morva::GUIStyle& GUIStyleFromPointer(intptr_t pointer) {
    if (pointer == 0) RaiseNullException("GetRef");
    return *reinterpret_cast<Morva::GUIStyle*>(pointer);
}

namespace MorvaEngine {
namespace {
// Works on position and size, not on corners: a rect from (10, 20) to (110, 50) has the values 10,
// 20, 100, 30. The pointer is read without a check, here and in the colour conversion below.
Rectf GUIRectIn(const Rect* r) { return Rectf(r->m_XMin, r->m_YMin, r->m_Width, r->m_Height); }
void GUIRectOut(const Rectf& r, Rect* out) { *out = Rect{r.x, r.y, r.width, r.height}; }
// A null string becomes empty text, so for the functions using this, null and "" mean the same.
std::string GUIUtf8(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }
ColorRGBAf GUIColorIn(const Color* c) { return ColorRGBAf(c->r, c->g, c->b, c->a); }

// ----- GUI -----
void GUI_INTERNAL_set_color(Color* value) { GetGUIState().m_Color = GUIColorIn(value); }
void GUI_INTERNAL_set_backgroundColor(Color* value) { GetGUIState().m_BackgroundColor = GUIColorIn(value); }
void GUI_INTERNAL_set_contentColor(Color* value) { GetGUIState().m_ContentColor = GUIColorIn(value); }
// The flag is reduced to exactly 0 or 1 in both directions: setting 5 stores 1, and any non-zero
// state reads as 1.
int32_t GUI_get_changed() { return GetGUIState().m_Changed != 0 ? 1 : 0; }
void GUI_set_changed(int32_t value) { GetGUIState().m_Changed = value != 0 ? 1 : 0; }
int32_t GUI_get_enabled() { return GetGUIState().m_Enabled != 0 ? 1 : 0; }
void GUI_Internal_SetTooltip(System::String*) {}
// The style is resolved in its own statement because the order in which call arguments are
// evaluated is not fixed. A zero style thus raises before the shared content is touched. The
// button and toggle below do the same.
void GUI_INTERNAL_CALL_DoLabel(Rect* position, MorvaEngine::GUIContent* content, intptr_t style) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    DoLabel(GetGUIState(), GUIRectIn(position), ManagedToTempGUIContent(content), native);
}
int32_t GUI_INTERNAL_CALL_DoButton(Rect* position, MorvaEngine::GUIContent* content, intptr_t style) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    return DoButton(GetGUIState(), GUIRectIn(position), ManagedToTempGUIContent(content), native) ? 1 : 0;
}
// The control ID comes second from managed code but goes last into the native call; mind this when
// changing either signature, as the neighbouring integers would swap without a compile error.
int32_t GUI_INTERNAL_CALL_DoToggle(Rect* position, int32_t id, int32_t value, MorvaEngine::GUIContent* content,
                                   intptr_t style) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    return DoToggle(GetGUIState(), GUIRectIn(position), value != 0, ManagedToTempGUIContent(content), native, id) ? 1
                                                                                                                  : 0;
}
// A null name is passed on as an empty one; the same holds for GUI_FocusControl.
void GUI_SetNextControlName(System::String* name) { GetGUIState().SetNameOfNextControl(GUIUtf8(name)); }
void GUI_FocusControl(System::String* name) { GetGUIState().FocusControl(GUIUtf8(name)); }
int32_t GUI_get_usePageScrollbars() { return 1; }
void GUI_InternalRepaintEditorWindow() {}
// Style and skin are handed on as managed objects, not as a native pointer, so GUIStyleFromPointer
// and its null exception play no part here. The rectangle DoWindow returns goes into result;
// clientRect is only read.
void GUI_INTERNAL_CALL_DoWindow(int32_t id, Rect* clientRect, System::Object* func, MorvaEngine::GUIContent* title,
                                MorvaEngine::GUIStyle* style, GUISkin* skin, int32_t forceRect, Rect* result) {
    GUIRectOut(DoWindow(GetGUIState(), id, GUIRectIn(clientRect), func, ManagedToTempGUIContent(title), style, skin,
                        forceRect != 0),
               result);
}
void GUI_INTERNAL_CALL_DragWindow(Rect* position) { DragWindow(GetGUIState(), GUIRectIn(position)); }

// ----- GUILayoutUtility -----
void GUILayoutUtility_Internal_GetWindowRect(int32_t windowID, Rect* result) {
    GUIRectOut(GetWindowRect(GetGUIState(), windowID), result);
}
void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, Rect* r) {
    MoveWindow(GetGUIState(), windowID, GUIRectIn(r));
}

// ----- GUIUtility -----
int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus) { return GetGUIState().GetControlID(hint, focus); }
// Same as GUIUtility_GetControlID except that the control's rectangle goes along, which selects
// the other overload of GetControlID.
int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focus, Rect* rect) {
    return GetGUIState().GetControlID(hint, focus, GUIRectIn(rect));
}
// The hot control is kept in the global control state, while the keyboard control below belongs to
// the current GUI state. Only the latter can change its value when another GUI state becomes
// current.
int32_t GUIUtility_Internal_GetHotControl() { return GetGUIGlobalControlState().hotControl; }
void GUIUtility_Internal_SetHotControl(int32_t value) { GetGUIGlobalControlState().hotControl = value; }
int32_t GUIUtility_get_keyboardControl() { return GetGUIState().m_KeyboardControl; }
void GUIUtility_set_keyboardControl(int32_t value) { GetGUIState().m_KeyboardControl = value; }
// The copy buffer is the engine's own text, never the system clipboard.
System::String* GUIUtility_get_systemCopyBuffer() { return System::String::New(GetCopyBuffer()); }
// Null empties the buffer, since it is converted to empty text first.
void GUIUtility_set_systemCopyBuffer(System::String* value) { SetCopyBuffer(GUIUtf8(value)); }
// The argument is ignored: skin 0 is requested whatever the caller passes. Null comes back when
// there is no built-in skin, so callers have to allow for it.
GUISkin* GUIUtility_Internal_GetDefaultSkin(int32_t) {
    Morva::MonoBehaviour* skin = GetBuiltinSkin(0);
    return skin != nullptr ? managed::As<GUISkin*>(skin->GetInstance()) : nullptr;
}
void GUIUtility_Internal_ExitGUI() {}
// Reads the current GUI state's nesting counter; nothing in these bindings changes it.
int32_t GUIUtility_Internal_GetGUIDepth() { return GetGUIState().m_OnGUIDepth; }
int32_t GUIUtility_get_mouseUsed() { return GetGUIState().m_MouseUsed != 0 ? 1 : 0; }
void GUIUtility_set_mouseUsed(int32_t value) { GetGUIState().m_MouseUsed = value != 0 ? 1 : 0; }

// ----- GUIClip -----
void GUIClip_INTERNAL_CALL_Push(Rect* screenRect, Vector2* scrollOffset, Vector2* renderOffset, int32_t resetOffset) {
    // Taken once, so that the clip stack and the event passed to it belong to the same GUI state.
    // The rectangle and both offsets are read without null checks.
    GUIState& state = GetGUIState();
    state.m_Clip.Push(state.GetEvent(), GUIRectIn(screenRect), Vector2f(scrollOffset->x, scrollOffset->y),
                      Vector2f(renderOffset->x, renderOffset->y), resetOffset != 0);
}
// Undoes the latest GUIClip_INTERNAL_CALL_Push and is given the current event just as that was.
// Pushes and pops have to balance, or later controls are clipped by the wrong rectangle.
void GUIClip_Pop() {
    GUIState& state = GetGUIState();
    state.m_Clip.Pop(state.GetEvent());
}
}  // namespace

// The bindings have internal linkage, so this list is the only way managed code can get at them. A
// new one needs its line here as well as its ICall entry.
void RegisterGUIBindings() {
    RegisterICall<ICall::GUI_INTERNAL_set_color>(&GUI_INTERNAL_set_color);
    RegisterICall<ICall::GUI_INTERNAL_set_backgroundColor>(&GUI_INTERNAL_set_backgroundColor);
    RegisterICall<ICall::GUI_INTERNAL_set_contentColor>(&GUI_INTERNAL_set_contentColor);
    RegisterICall<ICall::GUI_get_changed>(&GUI_get_changed);
    RegisterICall<ICall::GUI_set_changed>(&GUI_set_changed);
    RegisterICall<ICall::GUI_get_enabled>(&GUI_get_enabled);
    RegisterICall<ICall::GUI_Internal_SetTooltip>(&GUI_Internal_SetTooltip);
    RegisterICall<ICall::GUI_INTERNAL_CALL_DoLabel>(&GUI_INTERNAL_CALL_DoLabel);
    RegisterICall<ICall::GUI_INTERNAL_CALL_DoButton>(&GUI_INTERNAL_CALL_DoButton);
    RegisterICall<ICall::GUI_INTERNAL_CALL_DoToggle>(&GUI_INTERNAL_CALL_DoToggle);
    RegisterICall<ICall::GUI_SetNextControlName>(&GUI_SetNextControlName);
    RegisterICall<ICall::GUI_FocusControl>(&GUI_FocusControl);
    RegisterICall<ICall::GUI_get_usePageScrollbars>(&GUI_get_usePageScrollbars);
    RegisterICall<ICall::GUI_InternalRepaintEditorWindow>(&GUI_InternalRepaintEditorWindow);
    RegisterICall<ICall::GUI_INTERNAL_CALL_DoWindow>(&GUI_INTERNAL_CALL_DoWindow);
    RegisterICall<ICall::GUI_INTERNAL_CALL_DragWindow>(&GUI_INTERNAL_CALL_DragWindow);
    RegisterICall<ICall::GUILayoutUtility_Internal_GetWindowRect>(&GUILayoutUtility_Internal_GetWindowRect);
    // The tag and the function carry the same name throughout this list; keep it so, since a line
    // pairing the wrong two would send a managed call to another function.
    RegisterICall<ICall::GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow>(
        &GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow);
    RegisterICall<ICall::GUIUtility_GetControlID>(&GUIUtility_GetControlID);
    RegisterICall<ICall::GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2>(
        &GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2);
    RegisterICall<ICall::GUIUtility_Internal_GetHotControl>(&GUIUtility_Internal_GetHotControl);
    RegisterICall<ICall::GUIUtility_Internal_SetHotControl>(&GUIUtility_Internal_SetHotControl);
    RegisterICall<ICall::GUIUtility_get_keyboardControl>(&GUIUtility_get_keyboardControl);
    RegisterICall<ICall::GUIUtility_set_keyboardControl>(&GUIUtility_set_keyboardControl);
    RegisterICall<ICall::GUIUtility_get_systemCopyBuffer>(&GUIUtility_get_systemCopyBuffer);
    RegisterICall<ICall::GUIUtility_set_systemCopyBuffer>(&GUIUtility_set_systemCopyBuffer);
    RegisterICall<ICall::GUIUtility_Internal_GetDefaultSkin>(&GUIUtility_Internal_GetDefaultSkin);
    RegisterICall<ICall::GUIUtility_Internal_ExitGUI>(&GUIUtility_Internal_ExitGUI);
    RegisterICall<ICall::GUIUtility_Internal_GetGUIDepth>(&GUIUtility_Internal_GetGUIDepth);
    RegisterICall<ICall::GUIUtility_get_mouseUsed>(&GUIUtility_get_mouseUsed);
    RegisterICall<ICall::GUIUtility_set_mouseUsed>(&GUIUtility_set_mouseUsed);
    // Push and Pop belong together: scripts that can reach one need the other to restore the clip
    // stack.
    RegisterICall<ICall::GUIClip_INTERNAL_CALL_Push>(&GUIClip_INTERNAL_CALL_Push);
    RegisterICall<ICall::GUIClip_Pop>(&GUIClip_Pop);
}

}  // namespace MorvaEngine
