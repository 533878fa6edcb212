/*
 * Declares the content and style types that GUI controls pass to the native drawing and measuring
 * code. A control supplies a GUIContent to a GUIStyle, which combines it with its native record.
 * The getters for states and offsets return cached handles, so a write through such a handle
 * changes the style itself. Whether a handle owns its record is decided by m_SourceStyle: null
 * means that it does, anything else that the record belongs to that style. Each class also has a
 * tag constructor that skips Ctor, for objects whose contents are set in some other way.
 */
#pragma once
// What an immediate-mode control shows (GUIContent) and how it looks: GUIStyle is a handle on a native
// style record, and GUIStyleState and RectOffset are handles on parts of such a record or on records
// of their own. Apart from references to the font and the background textures, every property reads
// or writes the native record through an internal call. Textures and fonts are held as engine-object
// wrappers.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"

namespace managed {
// Declared here without its definition because the header uses arrays by pointer.
template <class T>
class Array;
}

namespace MorvaEngine {

// Converted from the integer the native style returns, so the numbers have to stay as they are.
enum class ImagePosition : int32_t { ImageLeft = 0, ImageAbove = 1, ImageOnly = 2, TextOnly = 3 };
MORVA_ENUM("MorvaEngine", ImagePosition, ImageLeft, ImageAbove, ImageOnly, TextOnly)
enum class TextAnchor : int32_t {
    // Numbered row by row, three to a row: the value is row times 3 plus column, so MiddleRight is
    // 1 * 3 + 2 = 5.
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
MORVA_ENUM("MorvaEngine", TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
           LowerLeft, LowerCenter, LowerRight)
enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
// The values combine as bits: Bold 1 and Italic 2 together give BoldAndItalic 3.
MORVA_ENUM("MorvaEngine", FontStyle, Normal, Bold, Italic, BoldAndItalic)

class GUIContent : public System::Object {
    MORVA_CLASS("MorvaEngine", GUIContent, System::Object)
  public:
    // Leaves text and tooltip null, whereas the default constructor turns them into empty strings.
    explicit GUIContent(managed::NoConstructorTag) {}
    GUIContent() { Ctor(); }
    explicit GUIContent(System::String* text) { Ctor(text); }
    explicit GUIContent(GUIContent* src) { Ctor(src); }
    void Ctor();
    void Ctor(System::String* text);
    // A null source raises the null-reference error.
    void Ctor(GUIContent* src);

    System::String* get_text() { return m_Text; }
    // Stores the reference as given, including null.
    void set_text(System::String* value) { m_Text = value; }
    System::String* get_tooltip() { return m_Tooltip; }
    MorvaEngine::Object* get_image() { return m_Image; }

    // The result is a shared object that the next call of the same overload overwrites. To keep
    // the content longer, copy it with the constructor that takes a GUIContent.
    static GUIContent* Temp(System::String* t);
    static GUIContent* Temp(MorvaEngine::Object* i);
    // Unlike the two overloads above, returns new objects that the caller may keep.
    static managed::Array<GUIContent*>* Temp(managed::Array<System::String*>* texts);
    // Called at the end of each GUI pass so the temporaries keep nothing alive.
    static void ClearStaticCache();
    // GUIContent.none, made on first use.
    static GUIContent* GetNone();

    System::String* m_Text = nullptr;
    MorvaEngine::Object* m_Image = nullptr;  // a Texture
    System::String* m_Tooltip = nullptr;
    // Can be null before first use, so C++ code should go through GetNone.
    static managed::StaticRoot<GUIContent> none;
    static managed::StaticRoot<GUIContent> s_Text;
    static managed::StaticRoot<GUIContent> s_Image;
    static managed::StaticRoot<GUIContent> s_TextImage;
};

class GUIStyle;

class GUIStyleState : public System::Object {
    MORVA_CLASS("MorvaEngine", GUIStyleState, System::Object)
  public:
    // FromStyle uses this form so that no separate native record is set up for a borrowed state.
    explicit GUIStyleState(managed::NoConstructorTag) {}
    GUIStyleState() { Ctor(); }
    void Ctor();
    // A handle on a state inside a style's record; frees nothing.
    static GUIStyleState* FromStyle(GUIStyle* sourceStyle, intptr_t source);
    void Finalize();

    void set_background(MorvaEngine::Object* value);
    // Answers from the cached wrapper without a native call; set_background and
    // RefreshAssetReference keep that wrapper current.
    MorvaEngine::Object* get_background() { return m_BackgroundInternal; }
    void set_textColor(Color value);
    void RefreshAssetReference();
    MorvaEngine::Object* GetBackgroundInternal();

    // Address of the native state record. For a borrowed state it points into the record of
    // m_SourceStyle, so it is usable just as long as that style's record exists.
    intptr_t m_Ptr = 0;
    // Decides ownership in Finalize. Clearing it on a borrowed handle would make Finalize clean up
    // memory that belongs to the style.
    GUIStyle* m_SourceStyle = nullptr;
    MorvaEngine::Object* m_BackgroundInternal = nullptr;  // a Texture2D
};

// Four integer edge sizes kept in a native record, with the same two kinds of ownership as
// GUIStyleState.
class RectOffset : public System::Object {
    MORVA_CLASS("MorvaEngine", RectOffset, System::Object)
  public:
    explicit RectOffset(managed::NoConstructorTag) {}
    RectOffset() { Ctor(); }
    RectOffset(int32_t left, int32_t right, int32_t top, int32_t bottom) { Ctor(left, right, top, bottom); }
    void Ctor();
    void Ctor(int32_t left, int32_t right, int32_t top, int32_t bottom);
    static RectOffset* FromStyle(GUIStyle* sourceStyle, intptr_t source);
    void Finalize();

    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal();
    int32_t get_vertical();
    Rect Add(Rect rect);
    Rect Remove(Rect rect);
    System::String* ToString() override;

    intptr_t m_Ptr = 0;
    // Null when this object owns its record, otherwise the style whose record m_Ptr points into.
    GUIStyle* m_SourceStyle = nullptr;
};

// Goes to the native draw call by address, so the order and types of the fields are part of the
// contract with that code. The fields have no initialisers; Draw uses empty braces to start from
// zero.
struct Internal_DrawArguments {
    MORVA_VALUE_TYPE("MorvaEngine", Internal_DrawArguments)
  public:
    intptr_t target;
    Rect position;
    // This flag and the three after it are 32-bit integers holding 0 or 1, not C++ bools, whose
    // size would change the layout.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};

// Owns one native record, set up by Ctor and released by Finalize. The handles it gives out refer
// to that same record.
class GUIStyle : public System::Object {
    MORVA_CLASS("MorvaEngine", GUIStyle, System::Object)
  public:
    explicit GUIStyle(managed::NoConstructorTag) {}
    GUIStyle() { Ctor(); }
    explicit GUIStyle(GUIStyle* other) { Ctor(other); }
    void Ctor();
    // A null other (or one without a record) raises "GetRef".
    void Ctor(GUIStyle* other);
    void Finalize();

    static GUIStyle* get_none();
    static void SetDefaultFont(MorvaEngine::Object* font);
    // Call this after the record has been filled without the setters; otherwise get_font and the
    // states' get_background can return outdated references.
    void CreateObjectReferences();

    System::String* get_name();
    void set_name(System::String* value);
    GUIStyleState* get_normal();
    void set_normal(GUIStyleState* value);
    GUIStyleState* get_hover();
    GUIStyleState* get_active();
    GUIStyleState* get_focused();
    GUIStyleState* get_onNormal();
    GUIStyleState* get_onHover();
    GUIStyleState* get_onActive();
    GUIStyleState* get_onFocused();
    RectOffset* get_border();
    RectOffset* get_margin();
    void set_margin(RectOffset* value);
    RectOffset* get_padding();
    void set_padding(RectOffset* value);
    ImagePosition get_imagePosition();
    void set_alignment(TextAnchor value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    void set_contentOffset(Vector2 value);
    float get_fixedWidth();
    float get_fixedHeight();
    void set_fixedHeight(float value);
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    void set_font(MorvaEngine::Object* value);
    // Returns the cached reference, which set_font and CreateObjectReferences fill.
    MorvaEngine::Object* get_font() { return m_FontInternal; }
    void set_fontSize(int32_t value);
    void set_fontStyle(FontStyle value);
    void set_richText(bool value);
    float get_lineHeight();
    bool get_isHeightDependantOnWidth();

    // Here the caller has already worked out the control's state and passes it as flags; the
    // overloads with a control ID pass the ID to the native side instead.
    void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, int32_t controlID);
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
    Vector2 CalcSize(GUIContent* content);
    float CalcHeight(GUIContent* content, float width);
    void CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth);
    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex);
    System::String* ToString() override;
    // The named style of the current skin (or the error style, with a message).
    static GUIStyle* op_Implicit(System::String* str);

    intptr_t m_Ptr = 0;
    // This slot and those for the other states and the offsets stay null until first requested, so
    // read them through the getters.
    GUIStyleState* m_Normal = nullptr;
    GUIStyleState* m_Hover = nullptr;
    GUIStyleState* m_Active = nullptr;
    GUIStyleState* m_Focused = nullptr;
    GUIStyleState* m_OnNormal = nullptr;
    GUIStyleState* m_OnHover = nullptr;
    GUIStyleState* m_OnActive = nullptr;
    GUIStyleState* m_OnFocused = nullptr;
    RectOffset* m_Border = nullptr;
    RectOffset* m_Padding = nullptr;
    RectOffset* m_Margin = nullptr;
    RectOffset* m_Overflow = nullptr;
    MorvaEngine::Object* m_FontInternal = nullptr;  // a Font
    static managed::StaticRoot<GUIStyle> s_None;

  private:
    // The slot must be one of this object's own fields and the index the one that belongs to it. A
    // mismatched pair would cache a handle on the wrong part of the record, and later calls would
    // keep returning it.
    GUIStyleState* StateHandle(GUIStyleState*& slot, int32_t index);
    RectOffset* OffsetHandle(RectOffset*& slot, int32_t index);
};

void RegisterGUIStyleClasses();

}  // namespace MorvaEngine
