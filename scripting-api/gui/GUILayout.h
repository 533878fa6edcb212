/*
 * Connects script-level layout calls to the entry and group types from GUILayoutEntries.h, using
 * static state instead of per-caller objects. The utility keeps LayoutCache objects in two
 * integer-keyed maps and points to the one in use through current, so a layout call acts on
 * whichever context was selected last. Controls are matched to entries by position, not by name: a
 * group's cursor hands entries back in the order they were added. Script code therefore has to
 * issue the same controls in the same order in the Layout event and in the events that replay it.
 */
#pragma once
// Automatic layout: GUILayoutUtility keeps one layout tree per GUI owner and per window, records
// entries and groups in the Layout event and hands back their computed rectangles in the events
// that replay it; GUILayout is the script-facing API (controls without rectangles, groups, areas,
// scroll views, layouted windows and the layout options). Main thread only.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUILayoutEntries.h"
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

class WindowFunction;

// GUILayoutUtility.LayoutCache: one layout context.
class LayoutCache : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine", LayoutCache, "GUILayoutUtility/LayoutCache", System::Object)
  public:
    // Does not run Ctor, so the three pointers below stay at their null initialisers until Ctor is
    // called separately.
    explicit LayoutCache(managed::NoConstructorTag) {}
    LayoutCache() { Ctor(); }
    void Ctor();

    GUILayoutGroup* topLevel = nullptr;
    MorvaEngineInternal::GenericStack* layoutGroups = nullptr;
    GUILayoutGroup* windows = nullptr;
};

// Methods and data are static throughout, so there is one current context at a time, and switching
// it affects the layout calls that follow.
class GUILayoutUtility : public System::Object {
    MORVA_CLASS("MorvaEngine", GUILayoutUtility, System::Object)
  public:
    using CacheMap = System::Collections::Generic::Dictionary<int32_t, LayoutCache*>;

    static LayoutCache* SelectIDList(int32_t instanceID, bool isWindow);
    static void Begin(int32_t instanceID);
    static void BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options);
    static GUILayoutGroup* BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options, System::Type* LayoutType);
    static void EndLayoutGroup();
    static GUILayoutGroup* BeginLayoutArea(GUIStyle* style, System::Type* LayoutType);
    // The body is empty: a call changes no layout state, and the name argument is ignored. Closing
    // a group goes through EndLayoutGroup.
    static void EndGroup(System::String* /*groupName*/) {}
    static Rect GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static Rect GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options);
    static Rect DoGetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    // Takes the minimum and maximum width first, then the minimum and maximum height, the same
    // order as GUILayoutEntry::Ctor. With four plain floats in a row, swapped arguments still
    // compile.
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                          GUILayoutOptions* options);
    static void Layout();
    static void LayoutFromEditorWindow();
    static void LayoutFreeGroup(GUILayoutGroup* toplevel);
    static void LayoutSingleGroup(GUILayoutGroup* i);
    static GUILayoutGroup* CreateGUILayoutGroupInstanceOfType(System::Type* LayoutType);
    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect r);
    // Groups recognise spacer entries by comparing style pointers with this result, so it has to
    // be the same object when an entry is made and when its group is measured.
    static GUIStyle* get_spaceStyle();
    // The current context (made on first use).
    static LayoutCache* GetCurrent();

    // Owners and windows have separate maps with the same key type, so an owner ID and a window ID
    // of equal value can refer to different contexts.
    static managed::StaticRoot<CacheMap> storedLayouts;
    static managed::StaticRoot<CacheMap> storedWindows;
    // May be empty before first use; reading through GetCurrent avoids handling that case.
    static managed::StaticRoot<LayoutCache> current;
    // Distinct from GUILayoutEntry::kDummyRect despite the shared name; changing one leaves the
    // other as it was.
    static Rect kDummyRect;
    static managed::StaticRoot<GUIStyle> s_SpaceStyle;
};

// GUILayout.LayoutedWindow: the state of one layouted window call.
class LayoutedWindow : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine", LayoutedWindow, "GUILayout/LayoutedWindow", System::Object)
  public:
    explicit LayoutedWindow(managed::NoConstructorTag) {}
    LayoutedWindow(WindowFunction* f, Rect _screenRect, GUIContent* _content, GUILayoutOptions* _options,
                   GUIStyle* _style) {
        Ctor(f, _screenRect, _content, _options, _style);
    }
    void Ctor(WindowFunction* f, Rect _screenRect, GUIContent* _content, GUILayoutOptions* _options, GUIStyle* _style);
    void DoWindow(int32_t windowID);

    // DoWindow receives nothing but the window ID, so the function, rectangle, options and style
    // it needs have to be carried in these members. The content passed to Ctor has no field of its
    // own here.
    WindowFunction* func = nullptr;
    Rect screenRect{};
    GUILayoutOptions* options = nullptr;
    GUIStyle* style = nullptr;
};

class GUILayout : public System::Object {
    MORVA_CLASS("MorvaEngine", GUILayout, System::Object)
  public:
    // GUILayoutEntry::ApplyOptions unboxes size options as float, so the boxed value has to be a
    // float and not an integer.
    static GUILayoutOption* Width(float width);
    static GUILayoutOption* Height(float height);
    // Stretch options are unboxed as int32_t by ApplyOptions, although the parameter here is a
    // bool.
    static GUILayoutOption* ExpandWidth(bool expand);
    static GUILayoutOption* ExpandHeight(bool expand);

    static void Label(MorvaEngine::Object* image, GUILayoutOptions* options);
    static void Label(System::String* text, GUILayoutOptions* options);
    static void Label(System::String* text, GUIStyle* style, GUILayoutOptions* options);
    static bool Button(System::String* text, GUILayoutOptions* options);
    // The edited text is the return value. The same pattern holds for Toggle, Toolbar and
    // HorizontalSlider, whose current value is passed by value, so a caller that drops the result
    // loses the change.
    static System::String* TextField(System::String* text, GUILayoutOptions* options);
    static System::String* TextArea(System::String* text, GUIStyle* style, GUILayoutOptions* options);
    static bool Toggle(bool value, System::String* text, GUILayoutOptions* options);
    static int32_t Toolbar(int32_t selected, managed::Array<System::String*>* texts, GUILayoutOptions* options);
    static int32_t Toolbar(int32_t selected, managed::Array<GUIContent*>* contents, GUIStyle* style,
                           GUILayoutOptions* options);
    static float HorizontalSlider(float value, float leftValue, float rightValue, GUILayoutOptions* options);
    static void Space(float pixels);
    static void FlexibleSpace();

    // Groups nest, so a Begin call is paired with the End call of its own kind, innermost first.
    static void BeginHorizontal(GUILayoutOptions* options);
    static void BeginHorizontal(GUIStyle* style, GUILayoutOptions* options);
    static void BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void EndHorizontal();
    static void BeginVertical(GUILayoutOptions* options);
    static void BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void EndVertical();
    static void BeginArea(Rect screenRect);
    static void BeginArea(Rect screenRect, GUIStyle* style);
    static void BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style);
    static void EndArea();
    // The position is passed by value; the caller keeps the returned vector and passes it in again
    // on the next call.
    static Vector2 BeginScrollView(Vector2 scrollPosition, GUILayoutOptions* options);
    static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   GUILayoutOptions* options);
    static void EndScrollView();
    static void EndScrollView(bool handleScrollWheel);
    // Returns a rectangle because screenRect is passed by value and cannot be updated in place.
    static Rect Window(int32_t id, Rect screenRect, WindowFunction* func, System::String* text,
                       GUILayoutOptions* options);

  private:
    static void DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static bool DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static System::String* DoTextField(System::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                       GUILayoutOptions* options);
    static bool DoToggle(bool value, GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static float DoHorizontalSlider(float value, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb,
                                    GUILayoutOptions* options);
    static Rect DoWindow(int32_t id, Rect screenRect, WindowFunction* func, GUIContent* content, GUIStyle* style,
                         GUILayoutOptions* options);
};

// "MouseDown", "Repaint", ... for the layout messages.
const char* GUILayoutEventTypeName(EventType type);

// Separate from RegisterGUILayoutEntryClasses, which registers the option, entry and group types.
void RegisterGUILayoutClasses();

}  // namespace MorvaEngine
