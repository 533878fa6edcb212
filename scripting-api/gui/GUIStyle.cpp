/*
 * Carries out the work of GUI contents, styles and their parts, mostly by forwarding to native
 * code through ICallCell. A style creates the handles for its states and offsets on first request,
 * caches them, and shares its own native record with them. Drawing and measuring pass the record's
 * address together with a content, which may be one of the shared temporaries that Temp refills on
 * each call. Those temporaries and the shared empty content are created together by
 * EnsureGUIContentStatics, which has to run before they are read. The binding blocks at the end
 * list the members exposed to the managed type system, and RegisterGUIStyleClasses adds the types
 * to the engine image.
 */
#include "scripting-api/gui/GUIStyle.h"

#include <cmath>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/MorvaString.h"

// One overload of a constructor, chosen by its signature.
#define MORVA_GUI_CTOR(sig) \
    b.template Method<::managed::Pick<sig>(&MorvaSelf::Ctor)>(".ctor", ::managed::kConstructorFlags)

namespace MorvaEngine {

// The four content roots start empty and are filled by EnsureGUIContentStatics, so code that reads
// one directly calls that function first, as the contentless Draw does.
managed::StaticRoot<GUIContent> GUIContent::none{managed::StaticImage::Engine};
managed::StaticRoot<GUIContent> GUIContent::s_Text{managed::StaticImage::Engine};
managed::StaticRoot<GUIContent> GUIContent::s_Image{managed::StaticImage::Engine};
managed::StaticRoot<GUIContent> GUIContent::s_TextImage{managed::StaticImage::Engine};
// Not part of that group: get_none fills it on its first call.
managed::StaticRoot<GUIStyle> GUIStyle::s_None{managed::StaticImage::Engine};

namespace {
// Raises the managed exception at the point where plain C++ would follow a null pointer. Being
// noreturn, it lets callers use the pointer straight after the test.
[[noreturn]] void ThrowGUINullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

// The type initializer: none first, then the three shared temporaries.
void EnsureGUIContentStatics() {
    // A filled none is taken to mean that all four exist, so another shared content would have to
    // be created in this same function.
    if (GUIContent::none.Get() != nullptr) return;
    GUIContent::none = managed::New<GUIContent>(MORVA_LITERAL(""));
    GUIContent::s_Text = managed::New<GUIContent>();
    GUIContent::s_Image = managed::New<GUIContent>();
    GUIContent::s_TextImage = managed::New<GUIContent>();
}

// Packs the values into a managed object array, where the position in the list becomes the
// placeholder number: the first value fills {0}. Integers have to be boxed by the caller because
// the array holds object references.
System::String* FormatGUIText(const char* pattern, std::initializer_list<System::Object*> values) {
    auto* args = managed::Array<System::Object*>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (System::Object* v : values) (*args)[i++] = v;
    return MorvaString::Format(System::String::New(pattern), args);
}
}  // namespace

// ----- GUIContent -----

void GUIContent::Ctor() {
    // Replaces the null initialisers of the text and tooltip with empty strings, so a content
    // built this way can be read without a null test on either string.
    m_Text = MORVA_LITERAL("");
    m_Image = nullptr;
    m_Tooltip = MORVA_LITERAL("");
}
void GUIContent::Ctor(System::String* text) {
    // Runs first to give the image and tooltip their defaults. The text is then overwritten as
    // given, so a null argument leaves a null text and not an empty one.
    Ctor();
    m_Text = text;
}
// Copies the three references, so both contents share the same strings and image until one of them
// is assigned a new value. The default Ctor is not needed because each of the fields is
// overwritten.
void GUIContent::Ctor(GUIContent* src) {
    if (src == nullptr) ThrowGUINullReference();
    m_Text = src->m_Text;
    m_Image = src->m_Image;
    m_Tooltip = src->m_Tooltip;
}

// Returns the same object on each call. After Temp("A") and then Temp("B"), both returned pointers
// show "B", so the result has to be used before the next text call.
GUIContent* GUIContent::Temp(System::String* t) {
    EnsureGUIContentStatics();
    s_Text->m_Text = t;
    return s_Text.Get();
}
// Uses a different object from the text version, so one text temporary and one image temporary can
// be in use together.
GUIContent* GUIContent::Temp(MorvaEngine::Object* i) {
    EnsureGUIContentStatics();
    s_Image->m_Image = i;
    return s_Image.Get();
}
// Makes a new content per string, because the elements have to exist side by side and one shared
// temporary could hold just the last text. An array of three strings gives three contents, and an
// empty array gives an empty array.
managed::Array<GUIContent*>* GUIContent::Temp(managed::Array<System::String*>* texts) {
    if (texts == nullptr) ThrowGUINullReference();
    auto* result = managed::Array<GUIContent*>::New(texts->Length());
    for (int32_t i = 0; i < texts->Length(); ++i) (*result)[i] = managed::New<GUIContent>((*texts)[i]);
    return result;
}
// The returned object is shared, so writing to it would change the empty content for its other
// users, including the Draw overload that takes no content.
GUIContent* GUIContent::GetNone() {
    EnsureGUIContentStatics();
    return none.Get();
}
// Creates the statics first, so it may run before the first Temp call. The texts become null here,
// not empty strings, and stay so until refilled; none is left untouched.
void GUIContent::ClearStaticCache() {
    EnsureGUIContentStatics();
    s_Text->m_Text = nullptr;
    s_Image->m_Image = nullptr;
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}

// ----- GUIStyleState -----

void GUIStyleState::Ctor() { ICallCell<ICall::GUIStyleState_Init>::Invoke(this); }
// Wraps a state that lives inside a style's record. The tag constructor avoids Ctor, whose Init
// call would set up a separate record. The source style is stored both as the link to the owner
// and as the mark that Finalize tests.
GUIStyleState* GUIStyleState::FromStyle(GUIStyle* sourceStyle, intptr_t source) {
    auto* state = managed::New<GUIStyleState>(managed::NoConstructorTag{});
    state->m_SourceStyle = sourceStyle;
    state->m_Ptr = source;
    // Has to follow the m_Ptr assignment, since the lookup works on the record this handle refers
    // to.
    state->RefreshAssetReference();
    return state;
}
void GUIStyleState::Finalize() {
    // A handle into a style frees nothing: the style owns the record.
    if (m_SourceStyle == nullptr) ICallCell<ICall::GUIStyleState_Cleanup>::Invoke(this);
}
// Updates the native record first and the cached wrapper second. get_background answers from the
// cache, so leaving out the second step would make it return the previous texture.
void GUIStyleState::set_background(MorvaEngine::Object* value) {
    ICallCell<ICall::GUIStyleState_SetBackgroundInternal>::Invoke(this, value);
    m_BackgroundInternal = value;
}
// Passes the address of the local parameter, which is valid just for the length of the call.
void GUIStyleState::set_textColor(Color value) {
    ICallCell<ICall::GUIStyleState_INTERNAL_set_textColor>::Invoke(this, &value);
}
// Copies the texture reference held by the native record into the cache. This is needed when the
// record got its background by some way other than set_background, as with a handle that has just
// been made.
void GUIStyleState::RefreshAssetReference() { m_BackgroundInternal = GetBackgroundInternal(); }
MorvaEngine::Object* GUIStyleState::GetBackgroundInternal() {
    return ICallCell<ICall::GUIStyleState_GetBackgroundInternal>::Invoke(this);
}

// ----- RectOffset -----

void RectOffset::Ctor() { ICallCell<ICall::RectOffset_Init>::Invoke(this); }
// The argument order is left, right, top, bottom, not clockwise. Ctor has to come first because
// the setters write into the record it sets up.
void RectOffset::Ctor(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    Ctor();
    set_left(left);
    set_right(right);
    set_top(top);
    set_bottom(bottom);
}
// Works like GUIStyleState::FromStyle, but has no asset reference to refresh because an offset
// holds plain integers.
RectOffset* RectOffset::FromStyle(GUIStyle* sourceStyle, intptr_t source) {
    auto* offset = managed::New<RectOffset>(managed::NoConstructorTag{});
    offset->m_SourceStyle = sourceStyle;
    offset->m_Ptr = source;
    return offset;
}
// Cleans up a record of its own; with a source style set, the record belongs to that style and is
// left for the style's Finalize.
void RectOffset::Finalize() {
    if (m_SourceStyle == nullptr) ICallCell<ICall::RectOffset_Cleanup>::Invoke(this);
}
int32_t RectOffset::get_left() { return ICallCell<ICall::RectOffset_get_left>::Invoke(this); }
void RectOffset::set_left(int32_t value) { ICallCell<ICall::RectOffset_set_left>::Invoke(this, value); }
int32_t RectOffset::get_right() { return ICallCell<ICall::RectOffset_get_right>::Invoke(this); }
void RectOffset::set_right(int32_t value) { ICallCell<ICall::RectOffset_set_right>::Invoke(this, value); }
int32_t RectOffset::get_top() { return ICallCell<ICall::RectOffset_get_top>::Invoke(this); }
void RectOffset::set_top(int32_t value) { ICallCell<ICall::RectOffset_set_top>::Invoke(this, value); }
int32_t RectOffset::get_bottom() { return ICallCell<ICall::RectOffset_get_bottom>::Invoke(this); }
void RectOffset::set_bottom(int32_t value) { ICallCell<ICall::RectOffset_set_bottom>::Invoke(this, value); }
int32_t RectOffset::get_horizontal() { return ICallCell<ICall::RectOffset_get_horizontal>::Invoke(this); }
int32_t RectOffset::get_vertical() { return ICallCell<ICall::RectOffset_get_vertical>::Invoke(this); }
// Both rectangles cross by address: the input is this function's own copy, so the caller's
// rectangle is unchanged, and the answer is written into the zeroed result.
Rect RectOffset::Add(Rect rect) {
    Rect result{};
    ICallCell<ICall::RectOffset_INTERNAL_CALL_Add>::Invoke(this, &rect, &result);
    return result;
}
Rect RectOffset::Remove(Rect rect) {
    Rect result{};
    ICallCell<ICall::RectOffset_INTERNAL_CALL_Remove>::Invoke(this, &rect, &result);
    return result;
}
// Offsets of 1, 2, 3 and 4, in constructor order, give "RectOffset (l:1 r:2 t:3 b:4)".
System::String* RectOffset::ToString() {
    return FormatGUIText("RectOffset (l:{0} r:{1} t:{2} b:{3})", {managed::Box(get_left()), managed::Box(get_right()),
                                                                  managed::Box(get_top()), managed::Box(get_bottom())});
}

// ----- GUIStyle -----

void GUIStyle::Ctor() { ICallCell<ICall::GUIStyle_Init>::Invoke(this); }
// The native side copies the record. The handle slots of the new style start null, so it makes
// handles of its own on demand and does not share those of the other style.
void GUIStyle::Ctor(GUIStyle* other) { ICallCell<ICall::GUIStyle_InitCopy>::Invoke(this, other); }
// Needs no ownership test, unlike the handle classes, because a style has no source style it could
// be borrowing from.
void GUIStyle::Finalize() { ICallCell<ICall::GUIStyle_Cleanup>::Invoke(this); }

// Creates one default style on the first call and returns it from then on. Changing a property of
// the result therefore changes it for everyone who uses none.
GUIStyle* GUIStyle::get_none() {
    if (s_None.Get() == nullptr) s_None = managed::New<GUIStyle>();
    return s_None.Get();
}
void GUIStyle::SetDefaultFont(MorvaEngine::Object* font) { ICallCell<ICall::GUIStyle_SetDefaultFont>::Invoke(font); }

// Brings the cached font and background wrappers into line with the native record, for a record
// whose contents did not come through the setters here.
void GUIStyle::CreateObjectReferences() {
    m_FontInternal = ICallCell<ICall::GUIStyle_GetFontInternal>::Invoke(this);
    // The getters create any handle that is still missing, and FromStyle refreshes it at once. The
    // explicit refresh in the loop matters for handles that already existed and may hold an older
    // texture.
    for (GUIStyleState* state : {get_normal(), get_hover(), get_active(), get_focused(), get_onNormal(), get_onHover(),
                                 get_onActive(), get_onFocused()})
        state->RefreshAssetReference();
}

System::String* GUIStyle::get_name() { return ICallCell<ICall::GUIStyle_get_name>::Invoke(this); }
void GUIStyle::set_name(System::String* value) { ICallCell<ICall::GUIStyle_set_name>::Invoke(this, value); }

// Takes the slot by reference, so filling it fills the member field. The first request looks up
// the state's address in the native record and wraps it; later requests return the same object, so
// changes made through one result are visible through the next.
GUIStyleState* GUIStyle::StateHandle(GUIStyleState*& slot, int32_t index) {
    if (slot == nullptr)
        slot = GUIStyleState::FromStyle(this, ICallCell<ICall::GUIStyle_GetStyleStatePtr>::Invoke(this, index));
    return slot;
}
// Does the same for offsets, which have a numbering of their own: index 0 here is the border,
// while index 0 in StateHandle is the normal state.
RectOffset* GUIStyle::OffsetHandle(RectOffset*& slot, int32_t index) {
    if (slot == nullptr)
        slot = RectOffset::FromStyle(this, ICallCell<ICall::GUIStyle_GetRectOffsetPtr>::Invoke(this, index));
    return slot;
}
// The state indices run from 0 to 7, with each "on" state four above its plain partner: hover is 1
// and onHover is 5. They are passed to native code, so they must not be renumbered on this side
// alone.
GUIStyleState* GUIStyle::get_normal() { return StateHandle(m_Normal, 0); }
// Hands the native code the record behind value and leaves the m_Normal slot alone, so get_normal
// goes on returning this style's own handle. The index has to match the one in get_normal.
void GUIStyle::set_normal(GUIStyleState* value) {
    if (value == nullptr) ThrowGUINullReference();
    ICallCell<ICall::GUIStyle_AssignStyleState>::Invoke(this, 0, value->m_Ptr);
}
GUIStyleState* GUIStyle::get_hover() { return StateHandle(m_Hover, 1); }
GUIStyleState* GUIStyle::get_active() { return StateHandle(m_Active, 2); }
GUIStyleState* GUIStyle::get_focused() { return StateHandle(m_Focused, 3); }
GUIStyleState* GUIStyle::get_onNormal() { return StateHandle(m_OnNormal, 4); }
GUIStyleState* GUIStyle::get_onHover() { return StateHandle(m_OnHover, 5); }
GUIStyleState* GUIStyle::get_onActive() { return StateHandle(m_OnActive, 6); }
GUIStyleState* GUIStyle::get_onFocused() { return StateHandle(m_OnFocused, 7); }
// Offset indices are border 0, margin 1 and padding 2. The fields are declared as border, padding,
// margin, so an index cannot be read off their order.
RectOffset* GUIStyle::get_border() { return OffsetHandle(m_Border, 0); }
RectOffset* GUIStyle::get_margin() { return OffsetHandle(m_Margin, 1); }
// Index 1 has to agree with get_margin. As with set_normal, the cached handle is not replaced by
// value.
void GUIStyle::set_margin(RectOffset* value) {
    if (value == nullptr) ThrowGUINullReference();
    ICallCell<ICall::GUIStyle_AssignRectOffset>::Invoke(this, 1, value->m_Ptr);
}
RectOffset* GUIStyle::get_padding() { return OffsetHandle(m_Padding, 2); }
void GUIStyle::set_padding(RectOffset* value) {
    if (value == nullptr) ThrowGUINullReference();
    ICallCell<ICall::GUIStyle_AssignRectOffset>::Invoke(this, 2, value->m_Ptr);
}
// The native call returns a plain integer, so the numeric values of the enum are part of the
// contract with it.
ImagePosition GUIStyle::get_imagePosition() {
    return static_cast<ImagePosition>(ICallCell<ICall::GUIStyle_get_imagePosition>::Invoke(this));
}
void GUIStyle::set_alignment(TextAnchor value) {
    ICallCell<ICall::GUIStyle_set_alignment>::Invoke(this, static_cast<int32_t>(value));
}
// Booleans cross the native boundary as integers: nonzero reads as true, and the setter sends
// exactly 1 or 0.
bool GUIStyle::get_wordWrap() { return ICallCell<ICall::GUIStyle_get_wordWrap>::Invoke(this) != 0; }
void GUIStyle::set_wordWrap(bool value) { ICallCell<ICall::GUIStyle_set_wordWrap>::Invoke(this, value ? 1 : 0); }
void GUIStyle::set_contentOffset(Vector2 value) {
    ICallCell<ICall::GUIStyle_INTERNAL_set_contentOffset>::Invoke(this, &value);
}
float GUIStyle::get_fixedWidth() { return ICallCell<ICall::GUIStyle_get_fixedWidth>::Invoke(this); }
float GUIStyle::get_fixedHeight() { return ICallCell<ICall::GUIStyle_get_fixedHeight>::Invoke(this); }
void GUIStyle::set_fixedHeight(float value) { ICallCell<ICall::GUIStyle_set_fixedHeight>::Invoke(this, value); }
bool GUIStyle::get_stretchWidth() { return ICallCell<ICall::GUIStyle_get_stretchWidth>::Invoke(this) != 0; }
void GUIStyle::set_stretchWidth(bool value) {
    ICallCell<ICall::GUIStyle_set_stretchWidth>::Invoke(this, value ? 1 : 0);
}
bool GUIStyle::get_stretchHeight() { return ICallCell<ICall::GUIStyle_get_stretchHeight>::Invoke(this) != 0; }
void GUIStyle::set_stretchHeight(bool value) {
    ICallCell<ICall::GUIStyle_set_stretchHeight>::Invoke(this, value ? 1 : 0);
}
// Stores the font twice, in the record for native use and in m_FontInternal for get_font, which
// does not ask the native side.
void GUIStyle::set_font(MorvaEngine::Object* value) {
    ICallCell<ICall::GUIStyle_SetFontInternal>::Invoke(this, value);
    m_FontInternal = value;
}
void GUIStyle::set_fontSize(int32_t value) { ICallCell<ICall::GUIStyle_set_fontSize>::Invoke(this, value); }
void GUIStyle::set_fontStyle(FontStyle value) {
    ICallCell<ICall::GUIStyle_set_fontStyle>::Invoke(this, static_cast<int32_t>(value));
}
void GUIStyle::set_richText(bool value) { ICallCell<ICall::GUIStyle_set_richText>::Invoke(this, value ? 1 : 0); }

// A native height of 15.4 becomes 15 and one of 15.5 becomes 16.
float GUIStyle::get_lineHeight() {
    // Whole pixels, halves away from zero.
    return std::round(ICallCell<ICall::GUIStyle_Internal_GetLineHeight>::Invoke(m_Ptr));
}

// All three conditions have to hold. A fixed height of 0 counts as no fixed height, wrapping has
// to be on, and text has to be shown. With wrapping on and TextOnly, a fixed height of 0 gives
// true, while a fixed height of 20 gives false at any width.
bool GUIStyle::get_isHeightDependantOnWidth() {
    return get_fixedHeight() == 0 && get_wordWrap() && get_imagePosition() != ImagePosition::ImageOnly;
}

void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) {
    // Without this call, none could still be empty on the first draw and a null content would be
    // passed on.
    EnsureGUIContentStatics();
    Draw(position, GUIContent::none.Get(), isHover, isActive, on, hasKeyboardFocus);
}
// Packs the style's record, the rectangle and the four flags into one block that is passed by
// address. The block lives on the stack, so its address is valid just until the call returns.
void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) {
    Internal_DrawArguments arguments{};
    arguments.target = m_Ptr;
    arguments.position = position;
    arguments.isHover = isHover ? 1 : 0;
    arguments.isActive = isActive ? 1 : 0;
    arguments.on = on ? 1 : 0;
    arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
    ICallCell<ICall::GUIStyle_Internal_Draw>::Invoke(content, &arguments);
}
// Draws in the off state by forwarding to the overload below, and so shares its null test.
void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID) {
    Draw(position, content, controlID, false);
}
// Takes a control ID in place of the separate hover, active and focus flags. A null content is
// logged and the draw skipped, so no exception cuts short the rest of the caller's GUI code.
void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on) {
    if (content == nullptr) {
        Debug::LogError(MORVA_LITERAL("Style.Draw may not be called with GUIContent that is null."));
        return;
    }
    ICallCell<ICall::GUIStyle_INTERNAL_CALL_Internal_Draw2>::Invoke(m_Ptr, &position, content, controlID, on ? 1 : 0);
}
// Identifies the style by its record address, as the other measuring calls do, and gets the size
// back through the zeroed local.
Vector2 GUIStyle::CalcSize(GUIContent* content) {
    Vector2 size{};
    ICallCell<ICall::GUIStyle_Internal_CalcSize>::Invoke(m_Ptr, content, &size);
    return size;
}
float GUIStyle::CalcHeight(GUIContent* content, float width) {
    return ICallCell<ICall::GUIStyle_Internal_CalcHeight>::Invoke(m_Ptr, content, width);
}
// The caller's own pointers go to the native call, so both have to stay valid until it returns.
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth) {
    ICallCell<ICall::GUIStyle_Internal_CalcMinMaxWidth>::Invoke(m_Ptr, content, minWidth, maxWidth);
}
Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex) {
    Vector2 result{};
    ICallCell<ICall::GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition>::Invoke(m_Ptr, &position, content,
                                                                                     cursorStringIndex, &result);
    return result;
}
// A style named "button" gives "GUIStyle 'button'". The name is already an object reference and
// needs no boxing.
System::String* GUIStyle::ToString() { return FormatGUIText("GUIStyle '{0}'", {get_name()}); }

// The special name makes this the implicit conversion from string, so a script can write a style's
// name where a GUIStyle is expected.
GUIStyle* GUIStyle::op_Implicit(System::String* str) {
    GUISkin* skin = GUISkin::current.Get();
    // Has to come before the lookup, which is an instance call on the skin. On failure the caller
    // receives the error style and a logged message instead of an exception.
    if (!managed::IsAlive(skin)) {
        Debug::LogError(MORVA_LITERAL(
            "Unable to use a named GUIStyle without a current skin. Most likely you need to move your GUIStyle "
            "initialization code to OnGUI"));
        return GUISkin::get_error();
    }
    return skin->GetStyle(str);
}

// ----- registration -----

MORVA_BIND(GUIContent) {
    using namespace managed;
    // Spelled out once because flags passed to a binding have to be complete: a static method
    // needs both the access flag and the static flag.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public);
    // The C++ fields are public so that native code can reach them, but they are declared private
    // to the managed type system.
    MORVA_FIELD(m_Text, FieldAttr::Private);
    MORVA_FIELD(m_Image, FieldAttr::Private);
    MORVA_FIELD(m_Tooltip, FieldAttr::Private);
    MORVA_STATIC_FIELD(none);
    MORVA_STATIC_FIELD(s_Text, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_Image, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_TextImage, FieldAttr::Private);
    // Each constructor overload is bound separately, picked by its signature, because the name
    // Ctor alone would be ambiguous.
    MORVA_GUI_CTOR(void());
    MORVA_GUI_CTOR(void(System::String*));
    MORVA_GUI_CTOR(void(GUIContent*));
    MORVA_PROPERTY(text);
    MORVA_GETTER(tooltip);
    MORVA_GETTER(image);
    // The three Temp versions share a name, so the full signature selects which one each line
    // binds.
    MORVA_OVERLOAD(Temp, (GUIContent * (System::String*)), kStatic);
    MORVA_OVERLOAD(Temp, (GUIContent * (MorvaEngine::Object*)), kStatic);
    MORVA_OVERLOAD(Temp, (managed::Array<GUIContent*> * (managed::Array<System::String*>*)), kStatic);
    MORVA_METHOD(ClearStaticCache, kStatic);
}

MORVA_BIND(GUIStyleState) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_FIELD(m_SourceStyle, FieldAttr::Private);
    MORVA_FIELD(m_BackgroundInternal, FieldAttr::Private);
    MORVA_CTOR();
    MORVA_PROPERTY(background);
    // Bound as a bare method because the class has no matching getter. SpecialName marks it as a
    // property accessor.
    MORVA_METHOD(set_textColor, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(RefreshAssetReference, MethodAttr::Public);
    MORVA_METHOD(GetBackgroundInternal, MethodAttr::Private);
}

MORVA_BIND(RectOffset) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_FIELD(m_SourceStyle, FieldAttr::Private);
    MORVA_GUI_CTOR(void());
    MORVA_GUI_CTOR(void(int32_t, int32_t, int32_t, int32_t));
    MORVA_PROPERTY(left);
    MORVA_PROPERTY(right);
    MORVA_PROPERTY(top);
    MORVA_PROPERTY(bottom);
    MORVA_GETTER(horizontal);
    MORVA_GETTER(vertical);
    MORVA_METHOD(Add);
    MORVA_METHOD(Remove);
    // Virtual because it overrides the base object's ToString.
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(Internal_DrawArguments) {
    MORVA_FIELD(target);
    MORVA_FIELD(position);
    MORVA_FIELD(isHover);
    MORVA_FIELD(isActive);
    MORVA_FIELD(on);
    MORVA_FIELD(hasKeyboardFocus);
}

MORVA_BIND(GUIStyle) {
    using namespace managed;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_FIELD(m_Normal, FieldAttr::Private);
    MORVA_FIELD(m_Hover, FieldAttr::Private);
    MORVA_FIELD(m_Active, FieldAttr::Private);
    MORVA_FIELD(m_Focused, FieldAttr::Private);
    MORVA_FIELD(m_OnNormal, FieldAttr::Private);
    MORVA_FIELD(m_OnHover, FieldAttr::Private);
    MORVA_FIELD(m_OnActive, FieldAttr::Private);
    MORVA_FIELD(m_OnFocused, FieldAttr::Private);
    MORVA_FIELD(m_Border, FieldAttr::Private);
    MORVA_FIELD(m_Padding, FieldAttr::Private);
    MORVA_FIELD(m_Margin, FieldAttr::Private);
    MORVA_FIELD(m_Overflow, FieldAttr::Private);
    MORVA_FIELD(m_FontInternal, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_None, FieldAttr::Private);
    MORVA_GUI_CTOR(void());
    MORVA_GUI_CTOR(void(GUIStyle*));
    // Bound by hand with both the static and accessor flags, since this property belongs to the
    // type and not to an instance.
    MORVA_METHOD(get_none, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(SetDefaultFont, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(CreateObjectReferences, MethodAttr::Public);
    MORVA_PROPERTY(name);
    MORVA_PROPERTY(normal);
    MORVA_GETTER(hover);
    MORVA_GETTER(active);
    MORVA_GETTER(focused);
    MORVA_GETTER(onNormal);
    MORVA_GETTER(onHover);
    MORVA_GETTER(onActive);
    MORVA_GETTER(onFocused);
    MORVA_GETTER(border);
    MORVA_PROPERTY(margin);
    MORVA_PROPERTY(padding);
    MORVA_GETTER(imagePosition);
    // Alignment has a setter and no getter in this class, so it is bound as a single accessor,
    // like contentOffset, fontSize, fontStyle and richText below.
    MORVA_METHOD(set_alignment, kProperty);
    MORVA_PROPERTY(wordWrap);
    MORVA_METHOD(set_contentOffset, kProperty);
    MORVA_GETTER(fixedWidth);
    MORVA_PROPERTY(fixedHeight);
    MORVA_PROPERTY(stretchWidth);
    MORVA_PROPERTY(stretchHeight);
    MORVA_PROPERTY(font);
    MORVA_METHOD(set_fontSize, kProperty);
    MORVA_METHOD(set_fontStyle, kProperty);
    MORVA_METHOD(set_richText, kProperty);
    MORVA_GETTER(lineHeight);
    MORVA_GETTER(isHeightDependantOnWidth);
    // Four overloads in two families: the first two take explicit state flags, the last two a
    // control ID.
    MORVA_OVERLOAD(Draw, (void(Rect, bool, bool, bool, bool)));
    MORVA_OVERLOAD(Draw, (void(Rect, GUIContent*, bool, bool, bool, bool)));
    MORVA_OVERLOAD(Draw, (void(Rect, GUIContent*, int32_t)));
    MORVA_OVERLOAD(Draw, (void(Rect, GUIContent*, int32_t, bool)));
    MORVA_METHOD(CalcSize);
    MORVA_METHOD(CalcHeight);
    MORVA_METHOD(CalcMinMaxWidth);
    MORVA_METHOD(GetCursorPixelPosition);
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
    // The name together with SpecialName is what lets managed compilers recognise the method as a
    // conversion operator.
    MORVA_METHOD(op_Implicit, kStatic | MethodAttr::SpecialName);
}

// A type added to this header has to be added to one of these lists as well. The enums come first;
// GUIStyle uses all three of them in its method signatures.
void RegisterGUIStyleClasses() {
    managed::Image* engine = managed::GetEngineImage();
    managed::ClassList<ImagePosition, TextAnchor, FontStyle>::Register(engine);
    managed::ClassList<GUIContent, GUIStyleState, RectOffset, Internal_DrawArguments, GUIStyle>::Register(engine);
}

}  // namespace MorvaEngine
