#pragma once
// The managed core every immediate-mode GUI call stands on: GUIUtility (control IDs, hot and keyboard
// control, state objects, the frame around each OnGUI, the default skin), GUIClip, GUI (its static
// state, native controls and the managed controls, groups, scroll views and windows of
// GUIControls.cpp) and GUIStateObjects. Most state is the engine's GUI state, reached through internal
// calls. Main thread only.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/gui/GUIStyle.h"

namespace System {
class Type;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace MorvaEngineInternal {
class GenericStack;
}

namespace MorvaEngine {

class GUISkin;
class TextEditor;
class GUILayoutGroup;
class GUILayoutOption;

enum class FocusType : int32_t { Native = 0, Keyboard = 1, Passive = 2 };
MORVA_ENUM("MorvaEngine", FocusType, Native, Keyboard, Passive)

// Thrown inside OnGUI to abort the rest of it; the GUI frame absorbs it.
class ExitGUIException : public System::Exception {
    MORVA_MEMBERLESS_CLASS("MorvaEngine", ExitGUIException, System::Exception)
  public:
    using Exception::Exception;
};

class GUIUtility : public System::Object {
    MORVA_CLASS("MorvaEngine", GUIUtility, System::Object)
  public:
    static int32_t GetControlID(FocusType focus) { return GetControlID(0, focus); }
    static int32_t GetControlID(int32_t hint, FocusType focus);
    static int32_t GetControlID(int32_t hint, FocusType focus, Rect position);
    static int32_t get_hotControl();
    static void set_hotControl(int32_t value);
    static int32_t get_keyboardControl();
    static void set_keyboardControl(int32_t value);
    static bool get_mouseUsed();
    static void set_mouseUsed(bool value);
    // One process-wide engine text, not the system clipboard; "" before any write.
    static System::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(System::String* value);
    static System::Object* GetStateObject(System::Type* t, int32_t controlID);
    static GUISkin* GetDefaultSkin();
    // Throws the argument exception outside OnGUI.
    static void CheckOnGUI();
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    static void EndGUI(int32_t layoutType);
    static bool EndGUIFromException(System::Exception* exception);
    static int32_t Internal_GetGUIDepth();
    static void Internal_ExitGUI();

    static int32_t s_SkinMode;
    static int32_t s_OriginalID;
};

class GUIClip : public System::Object {
    MORVA_CLASS("MorvaEngine", GUIClip, System::Object)
  public:
    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
    static void Pop();
};

// GUI.WindowFunction: the body of a window, called with its ID.
class WindowFunction : public managed::DelegateOf<void(int32_t)> {
    MORVA_CLASS_NAMED("MorvaEngine", WindowFunction, "GUI/WindowFunction", System::MulticastDelegate)
};

// GUI.ScrollViewState: one per scroll view, kept per control ID.
class ScrollViewState : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine", ScrollViewState, "GUI/ScrollViewState", System::Object)
  public:
    void Ctor() {}
    Rect position{};
    Rect visibleRect{};
    Rect viewRect{};
    Vector2 scrollPosition{};
    bool apply = false;
    bool hasScrollTo = false;
};

class GUI : public System::Object {
    MORVA_CLASS("MorvaEngine", GUI, System::Object)
  public:
    // Controls. Rectangles are in the current clip's coordinates.
    static void Label(Rect position, System::String* text);
    static void Label(Rect position, System::String* text, GUIStyle* style);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    static void Box(Rect position, System::String* text);
    static void Box(Rect position, GUIContent* content, GUIStyle* style);
    static bool Button(Rect position, System::String* text);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    static bool DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, FocusType focusType);
    // The text comes back in content's text.
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style, System::String* secureText, char16_t maskChar);
    static void HandleTextFieldEventForTouchscreen(Rect position, int32_t id, GUIContent* content, bool multiline,
                                                   int32_t maxLength, GUIStyle* style, System::String* secureText,
                                                   char16_t maskChar, TextEditor* editor);
    static System::String* PasswordFieldGetStrToShow(System::String* password, char16_t maskChar);
    static bool Toggle(Rect position, bool value, GUIContent* content, GUIStyle* style);
    static int32_t Toolbar(Rect position, int32_t selected, managed::Array<GUIContent*>* contents, GUIStyle* style);
    static void FindStyles(GUIStyle** style, GUIStyle** firstStyle, GUIStyle** midStyle, GUIStyle** lastStyle,
                           System::String* first, System::String* mid, System::String* last);
    static int32_t DoButtonGrid(Rect position, int32_t selected, managed::Array<GUIContent*>* contents, int32_t xCount,
                                GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle, GUIStyle* lastStyle);
    static int32_t CalcTotalHorizSpacing(int32_t xCount, GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle,
                                         GUIStyle* lastStyle);
    static managed::Array<Rect>* CalcMouseRects(Rect position, int32_t count, int32_t xCount, float elemWidth,
                                                float elemHeight, GUIStyle* style, GUIStyle* firstStyle,
                                                GUIStyle* midStyle, GUIStyle* lastStyle);
    static int32_t GetButtonGridMouseSelection(managed::Array<Rect>* buttonRects, Vector2 mousePos, bool findNearest);
    static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle* slider,
                                  GUIStyle* thumb);
    static float Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider,
                        GUIStyle* thumb, bool horiz, int32_t id);
    static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                     GUIStyle* style);
    static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                   GUIStyle* style);
    static float Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* slider,
                          GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton, bool horiz);
    static bool ScrollerRepeatButton(int32_t scrollerID, Rect rect, GUIStyle* style);

    // Groups, scroll views and windows.
    static void BeginGroup(Rect position, GUIContent* content, GUIStyle* style);
    static void EndGroup();
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect);
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                                   GUIStyle* background);
    static void EndScrollView() { EndScrollView(true); }
    static void EndScrollView(bool handleScrollWheel);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, System::String* text);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style);
    // Called by the engine's window manager around each window function.
    static void CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                                   float height, GUIStyle* style);
    static void DragWindow() { DragWindow(Rect{0, 0, 10000, 10000}); }

    static GUISkin* get_skin();
    // None (or a destroyed skin) installs the default skin.
    static void set_skin(GUISkin* value);
    static void set_color(Color value);
    static void set_backgroundColor(Color value);
    static void set_contentColor(Color value);
    static bool get_changed();
    static void set_changed(bool value);
    static bool get_enabled();
    static void set_tooltip(System::String* value);
    static bool get_usePageScrollbars();
    static void InternalRepaintEditorWindow();
    static void SetNextControlName(System::String* name);
    static void FocusControl(System::String* name);
    static int32_t get_scrollTroughSide() { return s_ScrollTroughSide; }
    static void set_scrollTroughSide(int32_t value) { s_ScrollTroughSide = value; }
    static managed::corlib::DateTime get_nextScrollStepTime();
    static void set_nextScrollStepTime(managed::corlib::DateTime value);

    // The native controls and windows.
    static void DoLabel(Rect position, GUIContent* content, intptr_t style);
    static bool DoButton(Rect position, GUIContent* content, intptr_t style);
    static bool DoToggle(Rect position, int32_t id, bool value, GUIContent* content, intptr_t style);
    static Rect DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style,
                         GUISkin* skin, bool forceRectOnLayout);
    static void DragWindow(Rect position);

    // Runs the type initializer once: the hints and the scroll-view stack.
    static void EnsureInitialized();

    static float scrollStepSize;
    static int32_t scrollControlID;
    static int32_t hotTextField;
    static int32_t boxHash, repeatButtonHash, toggleHash, buttonGridHash, sliderHash, beginGroupHash, scrollviewHash;
    static int32_t s_ScrollTroughSide;
    static managed::StaticRoot<GUISkin> s_Skin;
    static managed::StaticRoot<MorvaEngineInternal::GenericStack> s_ScrollViewStates;
};

// Per-control state that outlives one event, cached by control ID and exact type.
class GUIStateObjects : public System::Object {
    MORVA_CLASS("MorvaEngine", GUIStateObjects, System::Object)
  public:
    using StateCache = System::Collections::Generic::Dictionary<int32_t, System::Object*>;
    static System::Object* GetStateObject(System::Type* t, int32_t controlID);
    static managed::StaticRoot<StateCache> s_StateCache;
};

// Registers the GUI classes of this folder and installs the engine's managed hooks (the master event,
// window functions, the authorization dialog and the default font at graphics start).
void RegisterGUIUtilityClasses();
void RegisterGUIApiClasses();

}  // namespace MorvaEngine
