/*
 * Groups the GUI styles that controls draw with and an index for finding them by name. A string
 * reaches a style through GUIStyle::op_Implicit, which reads the static current skin and calls
 * GetStyle on it. Replacing a style or the custom style array through its setter stores the new
 * reference and then runs Apply, whereas a direct write to the public field skips that step. The
 * text-editing settings sit in their own GUISettings object, which the skin refers to by pointer.
 */
#pragma once
// MorvaEngine.GUISkin: a script data object bundling the styles of the immediate-mode GUI (one per
// built-in control kind plus named custom styles), a font and the text-editing settings. One skin at
// a time is current; controls that name a style by string look it up there.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/gui/GUIStyle.h"

namespace System::Collections::Generic {
// A forward declaration is enough because this header uses the dictionary by pointer; code that
// reads through styles needs the full definition.
template <class K, class V>
class Dictionary;
}

namespace MorvaEngine {

// Has getters but no setters, so a new value has to be written to the field itself.
class GUISettings : public System::Object {
    MORVA_CLASS("MorvaEngine", GUISettings, System::Object)
  public:
    // Empty because the member initialisers below already supply the defaults; a default is
    // changed there, not here.
    void Ctor() {}
    bool get_doubleClickSelectsWord() const { return m_DoubleClickSelectsWord; }
    bool get_tripleClickSelectsLine() const { return m_TripleClickSelectsLine; }
    Color get_cursorColor() const { return m_CursorColor; }
    float get_cursorFlashSpeed() const { return m_CursorFlashSpeed; }
    Color get_selectionColor() const { return m_SelectionColor; }

    bool m_DoubleClickSelectsWord = true;
    bool m_TripleClickSelectsLine = true;
    Color m_CursorColor{1, 1, 1, 1};
    float m_CursorFlashSpeed = -1;
    Color m_SelectionColor{0.5f, 0.5f, 1, 1};
};

// Carries no arguments, so a listener is told that something changed and has to read the skin
// itself. The registered name uses the nested form, GUISkin/SkinChangedDelegate, although the C++
// class stands at namespace level.
class SkinChangedDelegate : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("MorvaEngine", SkinChangedDelegate, "GUISkin/SkinChangedDelegate", System::MulticastDelegate)
};

class GUISkin : public ScriptableObject {
    MORVA_CLASS("MorvaEngine", GUISkin, ScriptableObject)
  public:
    using StyleCache = System::Collections::Generic::Dictionary<System::String*, GUIStyle*>;
    // Leaves each pointer at its null initialiser and does not run Ctor; the default constructor
    // goes through this one first and then calls Ctor.
    explicit GUISkin(managed::NoConstructorTag) {}
    GUISkin() : GUISkin(managed::NoConstructorTag{}) { Ctor(); }
    void Ctor();

    void OnEnable();
    void Apply();
    void BuildStyleCache();
    GUIStyle* FindStyle(System::String* styleName);
    GUIStyle* GetStyle(System::String* styleName);
    void MakeCurrent();
    // Static because op_Implicit needs it exactly when there is no live skin to ask.
    static GUIStyle* get_error();

    MorvaEngine::Object* get_font() { return m_Font; }
    void set_font(MorvaEngine::Object* value);
// Makes a getter and a setter for one style; for box they are get_box and set_box over m_box. The
// field is passed separately because the names do not follow one pattern: scrollView is kept in
// m_ScrollView. The setter stores first so that Apply already sees the new style.
#define MORVA_GUISKIN_STYLE_PROPERTY(prop, field) \
    GUIStyle* get_##prop() { return field; }      \
    void set_##prop(GUIStyle* value) {            \
        field = value;                            \
        Apply();                                  \
    }
    MORVA_GUISKIN_STYLE_PROPERTY(box, m_box)
    MORVA_GUISKIN_STYLE_PROPERTY(button, m_button)
    MORVA_GUISKIN_STYLE_PROPERTY(toggle, m_toggle)
    MORVA_GUISKIN_STYLE_PROPERTY(label, m_label)
    MORVA_GUISKIN_STYLE_PROPERTY(textField, m_textField)
    MORVA_GUISKIN_STYLE_PROPERTY(textArea, m_textArea)
    MORVA_GUISKIN_STYLE_PROPERTY(window, m_window)
    MORVA_GUISKIN_STYLE_PROPERTY(horizontalSlider, m_horizontalSlider)
    MORVA_GUISKIN_STYLE_PROPERTY(horizontalSliderThumb, m_horizontalSliderThumb)
    MORVA_GUISKIN_STYLE_PROPERTY(verticalSlider, m_verticalSlider)
    MORVA_GUISKIN_STYLE_PROPERTY(verticalSliderThumb, m_verticalSliderThumb)
    MORVA_GUISKIN_STYLE_PROPERTY(horizontalScrollbar, m_horizontalScrollbar)
    MORVA_GUISKIN_STYLE_PROPERTY(horizontalScrollbarThumb, m_horizontalScrollbarThumb)
    MORVA_GUISKIN_STYLE_PROPERTY(horizontalScrollbarLeftButton, m_horizontalScrollbarLeftButton)
    MORVA_GUISKIN_STYLE_PROPERTY(horizontalScrollbarRightButton, m_horizontalScrollbarRightButton)
    MORVA_GUISKIN_STYLE_PROPERTY(verticalScrollbar, m_verticalScrollbar)
    MORVA_GUISKIN_STYLE_PROPERTY(verticalScrollbarThumb, m_verticalScrollbarThumb)
    MORVA_GUISKIN_STYLE_PROPERTY(verticalScrollbarUpButton, m_verticalScrollbarUpButton)
    MORVA_GUISKIN_STYLE_PROPERTY(verticalScrollbarDownButton, m_verticalScrollbarDownButton)
    MORVA_GUISKIN_STYLE_PROPERTY(scrollView, m_ScrollView)
#undef MORVA_GUISKIN_STYLE_PROPERTY
    managed::Array<GUIStyle*>* get_customStyles() { return m_CustomStyles; }
    // Keeps the caller's array itself, not a copy. Replacing an element afterwards changes the
    // skin's array without running Apply.
    void set_customStyles(managed::Array<GUIStyle*>* value) {
        m_CustomStyles = value;
        Apply();
    }
    // Hands out the skin's own object, so a field written through it changes this skin. It is null
    // as long as m_Settings has not been set.
    GUISettings* get_settings() { return m_Settings; }

    MorvaEngine::Object* m_Font = nullptr;  // a Font
    GUIStyle* m_box = nullptr;
    GUIStyle* m_button = nullptr;
    GUIStyle* m_toggle = nullptr;
    GUIStyle* m_label = nullptr;
    GUIStyle* m_textField = nullptr;
    GUIStyle* m_textArea = nullptr;
    GUIStyle* m_window = nullptr;
    GUIStyle* m_horizontalSlider = nullptr;
    GUIStyle* m_horizontalSliderThumb = nullptr;
    GUIStyle* m_verticalSlider = nullptr;
    GUIStyle* m_verticalSliderThumb = nullptr;
    GUIStyle* m_horizontalScrollbar = nullptr;
    GUIStyle* m_horizontalScrollbarThumb = nullptr;
    GUIStyle* m_horizontalScrollbarLeftButton = nullptr;
    GUIStyle* m_horizontalScrollbarRightButton = nullptr;
    GUIStyle* m_verticalScrollbar = nullptr;
    GUIStyle* m_verticalScrollbarThumb = nullptr;
    GUIStyle* m_verticalScrollbarUpButton = nullptr;
    GUIStyle* m_verticalScrollbarDownButton = nullptr;
    GUIStyle* m_ScrollView = nullptr;
    managed::Array<GUIStyle*>* m_CustomStyles = nullptr;
    GUISettings* m_Settings = nullptr;
    // Keys are the names upper-cased, so lookups ignore case; values keep insertion order.
    StyleCache* styles = nullptr;

    static managed::StaticRoot<GUIStyle> ms_Error;
    static managed::StaticRoot<SkinChangedDelegate> m_SkinChanged;
    // A non-null entry is not enough for a lookup: op_Implicit tests it with managed::IsAlive
    // before calling GetStyle.
    static managed::StaticRoot<GUISkin> current;
};

void RegisterGUISkinClasses();

}  // namespace MorvaEngine
