// GUIStyle, GUIStyleState and RectOffset: the managed handles own (Init/Cleanup) or point into native
// style records; every body reads or writes one record or draws and measures through it.
#include <string>

#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/GUIBindingSupport.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/math/Shapes.h"

namespace MorvaEngine {
namespace {
// The GetRef rule: a handle without its native record raises NullReferenceException "GetRef".
template <class Record, class Handle>
Record& GUIRecordOf(Handle* handle) {
    // A null handle and a handle whose record pointer is 0 are treated alike. The next line
    // depends on the raise not returning.
    if (handle == nullptr || handle->m_Ptr == 0) RaiseNullException("GetRef");
    // The stored integer carries no type, so the cast cannot be checked. The named helpers below
    // fix which record belongs to which handle class; use them instead of choosing the pair at
    // each call.
    return *reinterpret_cast<Record*>(handle->m_Ptr);
}
// The returned reference is to the live record, so assigning through it changes the style at once.
Morva::GUIStyle& StyleOf(MorvaEngine::GUIStyle* self) { return GUIRecordOf<Morva::GUIStyle>(self); }
Morva::GUIStyleState& StateOf(MorvaEngine::GUIStyleState* self) { return GUIRecordOf<Morva::GUIStyleState>(self); }
Morva::RectOffset& OffsetOf(MorvaEngine::RectOffset* self) { return GUIRecordOf<Morva::RectOffset>(self); }

// Both sides keep a corner and a size, so the values move across without arithmetic.
Rectf StyleRectIn(const Rect* r) { return Rectf(r->m_XMin, r->m_YMin, r->m_Width, r->m_Height); }
void StyleRectOut(const Rectf& r, Rect* out) { *out = Rect{r.x, r.y, r.width, r.height}; }
// Styles refer to engine objects by instance ID, not by pointer. A wrapper that resolves to no
// object is stored as 0, the value WrapperOfReference reads as no reference.
int32_t WrapperInstanceID(MorvaEngine::Object* wrapper, int classID) {
    Morva::Object* object = ScriptingWrapperToObject(wrapper, classID);
    return object != nullptr ? object->GetInstanceID() : 0;
}
// The managed wrapper of a referenced engine object, loading it when needed; null when none resolves.
MorvaEngine::Object* WrapperOfReference(int32_t instanceID, int classID) {
    // An ID of 0 means nothing was assigned, so it ends here without a lookup.
    if (instanceID == 0) return nullptr;
    // The ID is first turned into a wrapper and then into the native object under the wanted class
    // ID, so the result is known to have an object behind it before it is handed out.
    Morva::Object* object = ScriptingWrapperToObject(GetScriptingWrapperForInstanceID(instanceID), classID);
    return object != nullptr ? static_cast<MorvaEngine::Object*>(GetScriptingWrapper(object)) : nullptr;
}

// ----- GUIStyleState -----
void GUIStyleState_Init(MorvaEngine::GUIStyleState* self) {
    // The handle owns this record and must be given to GUIStyleState_Cleanup. The old value of
    // m_Ptr is not looked at, so call this only on a handle that holds no record yet.
    RaiseNullExceptionIfNull(self)->m_Ptr = reinterpret_cast<intptr_t>(new Morva::GUIStyleState());
}
void GUIStyleState_Cleanup(MorvaEngine::GUIStyleState* self) {
    // Accepts a null handle and one without a record, so it raises nothing where the other bodies
    // would. It is only for records made by Init: a pointer from GUIStyle_GetStyleStatePtr lies
    // inside a style and must not be deleted.
    if (self != nullptr && self->m_Ptr != 0) delete reinterpret_cast<Morva::GUIStyleState*>(self->m_Ptr);
}
void GUIStyleState_SetBackgroundInternal(MorvaEngine::GUIStyleState* self, MorvaEngine::Object* texture) {
    // A null texture stores 0 and so clears the background. The style keeps only an ID, not a
    // pointer to the texture.
    StateOf(self).background = WrapperInstanceID(texture, Morva::Texture2D::kClassID);
}
MorvaEngine::Object* GUIStyleState_GetBackgroundInternal(MorvaEngine::GUIStyleState* self) {
    // The inverse of the setter: a stored 0, or an ID that no longer resolves to a texture, reads
    // back as null.
    return WrapperOfReference(StateOf(self).background, Morva::Texture2D::kClassID);
}
void GUIStyleState_INTERNAL_set_textColor(MorvaEngine::GUIStyleState* self, Color* value) {
    // The colour is copied into the record, so the caller's struct is not needed after the call.
    StateOf(self).textColor = ColorRGBAf(value->r, value->g, value->b, value->a);
}

// ----- RectOffset -----
void RectOffset_Init(MorvaEngine::RectOffset* self) {
    // Same ownership as a style state: the handle holds a heap record until RectOffset_Cleanup
    // frees it.
    RaiseNullExceptionIfNull(self)->m_Ptr = reinterpret_cast<intptr_t>(new Morva::RectOffset());
}
void RectOffset_Cleanup(MorvaEngine::RectOffset* self) {
    // Only for a record made by RectOffset_Init; one reached through GUIStyle_GetRectOffsetPtr is
    // part of its style and goes away with it.
    if (self != nullptr && self->m_Ptr != 0) delete reinterpret_cast<Morva::RectOffset*>(self->m_Ptr);
}
int32_t RectOffset_get_left(MorvaEngine::RectOffset* self) { return OffsetOf(self).left; }
// For a handle pointing into a style, this write changes that style directly; nothing has to be
// assigned back. The same holds for the other three sides.
void RectOffset_set_left(MorvaEngine::RectOffset* self, int32_t v) { OffsetOf(self).left = v; }
int32_t RectOffset_get_right(MorvaEngine::RectOffset* self) { return OffsetOf(self).right; }
void RectOffset_set_right(MorvaEngine::RectOffset* self, int32_t v) { OffsetOf(self).right = v; }
int32_t RectOffset_get_top(MorvaEngine::RectOffset* self) { return OffsetOf(self).top; }
void RectOffset_set_top(MorvaEngine::RectOffset* self, int32_t v) { OffsetOf(self).top = v; }
int32_t RectOffset_get_bottom(MorvaEngine::RectOffset* self) { return OffsetOf(self).bottom; }
void RectOffset_set_bottom(MorvaEngine::RectOffset* self, int32_t v) { OffsetOf(self).bottom = v; }
// The record computes this from its own sides at each call, so it follows the latest side values
// and there is nothing to keep in step.
int32_t RectOffset_get_horizontal(MorvaEngine::RectOffset* self) { return OffsetOf(self).GetHorizontal(); }
int32_t RectOffset_get_vertical(MorvaEngine::RectOffset* self) { return OffsetOf(self).GetVertical(); }
void RectOffset_INTERNAL_CALL_Add(MorvaEngine::RectOffset* self, Rect* rect, Rect* result) {
    // The input is copied into a native rectangle first and the result is written last, so rect
    // and result may be the same struct.
    StyleRectOut(OffsetOf(self).Add(StyleRectIn(rect)), result);
}
void RectOffset_INTERNAL_CALL_Remove(MorvaEngine::RectOffset* self, Rect* rect, Rect* result) {
    // The counterpart of Add with the same copying order; the offset record itself is not changed
    // by this function.
    StyleRectOut(OffsetOf(self).Remove(StyleRectIn(rect)), result);
}

// ----- GUIStyle -----
void GUIStyle_Init(MorvaEngine::GUIStyle* self) {
    // Makes a record with the native defaults, owned by the handle until GUIStyle_Cleanup.
    RaiseNullExceptionIfNull(self)->m_Ptr = reinterpret_cast<intptr_t>(new Morva::GUIStyle());
}
void GUIStyle_InitCopy(MorvaEngine::GUIStyle* self, MorvaEngine::GUIStyle* other) {
    // The source is resolved before anything is allocated, so a null or empty source raises while
    // the new handle is still untouched.
    Morva::GUIStyle& source = StyleOf(other);
    // The copy is a separate record with its own owner: each of the two handles must be cleaned up
    // on its own.
    RaiseNullExceptionIfNull(self)->m_Ptr = reinterpret_cast<intptr_t>(new Morva::GUIStyle(source));
}
void GUIStyle_Cleanup(MorvaEngine::GUIStyle* self) {
    // Deleting the style also ends the state and offset records inside it, so pointers handed out
    // by GetStyleStatePtr and GetRectOffsetPtr must not be used afterwards.
    if (self != nullptr && self->m_Ptr != 0) delete reinterpret_cast<Morva::GUIStyle*>(self->m_Ptr);
}
// Builds a managed string from the native text on each call; changing the name goes through the
// setter.
System::String* GUIStyle_get_name(MorvaEngine::GUIStyle* self) { return System::String::New(StyleOf(self).m_Name); }
void GUIStyle_set_name(MorvaEngine::GUIStyle* self, System::String* value) {
    // Native names are UTF-8 and have no null form, so a null name is stored as an empty string
    // and reads back as a string, not as null.
    StyleOf(self).m_Name = value != nullptr ? value->ToUTF8() : std::string();
}
// Indices outside the record raise the argument-out-of-range exception instead of addressing memory
// past the style.
intptr_t GUIStyle_GetStyleStatePtr(MorvaEngine::GUIStyle* self, int32_t index) {
    // GetState does the range check by returning null; this body only turns that null into an
    // exception.
    Morva::GUIStyleState* state = StyleOf(self).GetState(index);
    if (state == nullptr)
        RaiseScriptingException("System", "ArgumentOutOfRangeException", "Style state index %d is not in 0-7.", index);
    // The pointer leads into the style, not to a copy. A managed state built on it edits this
    // style in place, and is valid only while the style lives.
    return reinterpret_cast<intptr_t>(state);
}
// Replaces the contents of one state slot by value. The slot's address stays the same, so pointers
// obtained earlier from GetStyleStatePtr see the new contents.
void GUIStyle_AssignStyleState(MorvaEngine::GUIStyle* self, int32_t index, intptr_t source) {
    Morva::GUIStyleState* state = StyleOf(self).GetState(index);
    if (state == nullptr)
        RaiseScriptingException("System", "ArgumentOutOfRangeException", "Style state index %d is not in 0-7.", index);
    // The source is a raw pointer instead of a handle, so the GetRef rule is applied by hand. The
    // index is checked first: with both wrong, the out-of-range exception is the one raised.
    if (source == 0) RaiseNullException("GetRef");
    *state = *reinterpret_cast<Morva::GUIStyleState*>(source);
}
intptr_t GUIStyle_GetRectOffsetPtr(MorvaEngine::GUIStyle* self, int32_t index) {
    // Works as the style states do, with four slots instead of eight: indices 0 to 3 resolve and
    // others come back null.
    Morva::RectOffset* offset = StyleOf(self).GetOffset(index);
    if (offset == nullptr)
        RaiseScriptingException("System", "ArgumentOutOfRangeException", "Rect offset index %d is not in 0-3.", index);
    // A pointer into the style, with the style's lifetime; the receiver must not free it.
    return reinterpret_cast<intptr_t>(offset);
}
// Copies the four sides into the style's own slot. The source record stays with its owner and can
// be freed or changed afterwards without effect on this style.
void GUIStyle_AssignRectOffset(MorvaEngine::GUIStyle* self, int32_t index, intptr_t source) {
    Morva::RectOffset* offset = StyleOf(self).GetOffset(index);
    if (offset == nullptr)
        RaiseScriptingException("System", "ArgumentOutOfRangeException", "Rect offset index %d is not in 0-3.", index);
    // Without this test a zero source would be read through by the copy below.
    if (source == 0) RaiseNullException("GetRef");
    *offset = *reinterpret_cast<Morva::RectOffset*>(source);
}
int32_t GUIStyle_get_imagePosition(MorvaEngine::GUIStyle* self) { return StyleOf(self).m_ImagePosition; }
// The number is stored as it comes, with no range check here, so the managed side must pass only
// valid values.
void GUIStyle_set_alignment(MorvaEngine::GUIStyle* self, int32_t v) { StyleOf(self).m_Alignment = v; }
// Flags cross the call as 32-bit integers, so the native bool is widened to exactly 1 or 0.
int32_t GUIStyle_get_wordWrap(MorvaEngine::GUIStyle* self) { return StyleOf(self).m_WordWrap ? 1 : 0; }
// Any non-zero value counts as true: setting 5 stores true, and the getter then returns 1.
void GUIStyle_set_wordWrap(MorvaEngine::GUIStyle* self, int32_t v) { StyleOf(self).m_WordWrap = v != 0; }
void GUIStyle_INTERNAL_set_contentOffset(MorvaEngine::GUIStyle* self, Vector2* v) {
    // Both components are replaced together; there is no call here for changing only one.
    StyleOf(self).m_ContentOffset = Vector2f(v->x, v->y);
}
float GUIStyle_get_fixedWidth(MorvaEngine::GUIStyle* self) { return StyleOf(self).m_FixedWidth; }
float GUIStyle_get_fixedHeight(MorvaEngine::GUIStyle* self) { return StyleOf(self).m_FixedHeight; }
void GUIStyle_set_fixedHeight(MorvaEngine::GUIStyle* self, float v) { StyleOf(self).m_FixedHeight = v; }
int32_t GUIStyle_get_stretchWidth(MorvaEngine::GUIStyle* self) { return StyleOf(self).m_StretchWidth ? 1 : 0; }
void GUIStyle_set_stretchWidth(MorvaEngine::GUIStyle* self, int32_t v) { StyleOf(self).m_StretchWidth = v != 0; }
int32_t GUIStyle_get_stretchHeight(MorvaEngine::GUIStyle* self) { return StyleOf(self).m_StretchHeight ? 1 : 0; }
void GUIStyle_set_stretchHeight(MorvaEngine::GUIStyle* self, int32_t v) { StyleOf(self).m_StretchHeight = v != 0; }
// Stored unchecked, zero and negative sizes included; the meaning of such values is left to the
// code that reads the record.
void GUIStyle_set_fontSize(MorvaEngine::GUIStyle* self, int32_t v) { StyleOf(self).m_FontSize = v; }
void GUIStyle_set_fontStyle(MorvaEngine::GUIStyle* self, int32_t v) { StyleOf(self).m_FontStyle = v; }
void GUIStyle_set_richText(MorvaEngine::GUIStyle* self, int32_t v) { StyleOf(self).m_RichText = v != 0; }
void GUIStyle_SetFontInternal(MorvaEngine::GUIStyle* self, MorvaEngine::Object* font) {
    // Keeps the font by instance ID as the background texture is kept, with 0 for no font.
    StyleOf(self).m_Font = WrapperInstanceID(font, Morva::Font::kClassID);
}
MorvaEngine::Object* GUIStyle_GetFontInternal(MorvaEngine::GUIStyle* self) {
    // Returns the font set on this style only. A style without one gives null here, not the
    // default font.
    return WrapperOfReference(StyleOf(self).m_Font, Morva::Font::kClassID);
}
void GUIStyle_SetDefaultFont(MorvaEngine::Object* font) {
    // This is shared by all styles, being a static setting of the native class. It takes the font
    // object itself, where a style's own font is held as an ID.
    Morva::GUIStyle::SetDefaultFont(static_cast<Morva::Font*>(ScriptingWrapperToObject(font, Morva::Font::kClassID)));
}
// From here on the bodies take the native style pointer instead of the managed handle, so they
// resolve it with GUIStyleFromPointer and not with StyleOf.
float GUIStyle_Internal_GetLineHeight(intptr_t style) { return GUIStyleFromPointer(style).GetLineHeight(); }
// The managed side packs the target style, the rectangle and the flags into one struct, so the
// call needs just two arguments.
void GUIStyle_Internal_Draw(MorvaEngine::GUIContent* content, Internal_DrawArguments* arguments) {
    Morva::GUIStyle& style = GUIStyleFromPointer(arguments->target);
    // The four flags are integers in the struct and are tested against 0. Their order must match
    // Draw's parameters: hover, active, on, keyboard focus. Swapping two of them would still
    // compile.
    style.Draw(GetGUIState(), StyleRectIn(&arguments->position), ManagedToTempGUIContent(content),
               arguments->isHover != 0, arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0);
}
// Differs from Internal_Draw in what the caller knows: it passes a control ID instead of ready
// hover, active and focus flags, and only the on flag is given directly.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(intptr_t style, Rect* position, MorvaEngine::GUIContent* content,
                                           int32_t controlID, int32_t on) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    // The current GUI state goes along with the ID, so the native style can work out the control's
    // look from the two.
    native.DrawWithControlID(GetGUIState(), StyleRectIn(position), ManagedToTempGUIContent(content), controlID,
                             on != 0);
}
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(intptr_t style, Rect* position,
                                                            MorvaEngine::GUIContent* content, int32_t index,
                                                            Vector2* result) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    // Measures for the same rectangle and content as the drawing calls; these must match what is
    // drawn, or the position will not fit the text on screen.
    const Vector2f p = native.GetCursorPixelPosition(StyleRectIn(position), ManagedToTempGUIContent(content), index);
    *result = Vector2{p.x, p.y};
}
void GUIStyle_Internal_CalcSize(intptr_t style, MorvaEngine::GUIContent* content, Vector2* result) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    // No width is passed, so the size depends on the style and the content alone. Use CalcHeight
    // when the width is already decided.
    const Vector2f size = native.CalcSize(ManagedToTempGUIContent(content));
    *result = Vector2{size.x, size.y};
}
// The height depends on the width given, so it has to be asked again whenever the layout changes
// the width.
float GUIStyle_Internal_CalcHeight(intptr_t style, MorvaEngine::GUIContent* content, float width) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    return native.CalcHeight(ManagedToTempGUIContent(content), width);
}
// Two results come back through pointers. They are handed straight to the native style and nothing
// is written to them here.
void GUIStyle_Internal_CalcMinMaxWidth(intptr_t style, MorvaEngine::GUIContent* content, float* minWidth,
                                       float* maxWidth) {
    Morva::GUIStyle& native = GUIStyleFromPointer(style);
    native.CalcMinMaxWidth(ManagedToTempGUIContent(content), minWidth, maxWidth);
}
}  // namespace

// Entries are listed in the order of the bodies above, which makes a missing one easy to spot. A
// body without an entry cannot be reached, as all of them have internal linkage.
void RegisterGUIStyleBindings() {
    RegisterICall<ICall::GUIStyleState_Init>(&GUIStyleState_Init);
    RegisterICall<ICall::GUIStyleState_Cleanup>(&GUIStyleState_Cleanup);
    RegisterICall<ICall::GUIStyleState_SetBackgroundInternal>(&GUIStyleState_SetBackgroundInternal);
    RegisterICall<ICall::GUIStyleState_GetBackgroundInternal>(&GUIStyleState_GetBackgroundInternal);
    RegisterICall<ICall::GUIStyleState_INTERNAL_set_textColor>(&GUIStyleState_INTERNAL_set_textColor);
    RegisterICall<ICall::RectOffset_Init>(&RectOffset_Init);
    RegisterICall<ICall::RectOffset_Cleanup>(&RectOffset_Cleanup);
    RegisterICall<ICall::RectOffset_get_left>(&RectOffset_get_left);
    RegisterICall<ICall::RectOffset_set_left>(&RectOffset_set_left);
    RegisterICall<ICall::RectOffset_get_right>(&RectOffset_get_right);
    RegisterICall<ICall::RectOffset_set_right>(&RectOffset_set_right);
    RegisterICall<ICall::RectOffset_get_top>(&RectOffset_get_top);
    RegisterICall<ICall::RectOffset_set_top>(&RectOffset_set_top);
    RegisterICall<ICall::RectOffset_get_bottom>(&RectOffset_get_bottom);
    RegisterICall<ICall::RectOffset_set_bottom>(&RectOffset_set_bottom);
    RegisterICall<ICall::RectOffset_get_horizontal>(&RectOffset_get_horizontal);
    RegisterICall<ICall::RectOffset_get_vertical>(&RectOffset_get_vertical);
    RegisterICall<ICall::RectOffset_INTERNAL_CALL_Add>(&RectOffset_INTERNAL_CALL_Add);
    RegisterICall<ICall::RectOffset_INTERNAL_CALL_Remove>(&RectOffset_INTERNAL_CALL_Remove);
    RegisterICall<ICall::GUIStyle_Init>(&GUIStyle_Init);
    RegisterICall<ICall::GUIStyle_InitCopy>(&GUIStyle_InitCopy);
    RegisterICall<ICall::GUIStyle_Cleanup>(&GUIStyle_Cleanup);
    RegisterICall<ICall::GUIStyle_get_name>(&GUIStyle_get_name);
    RegisterICall<ICall::GUIStyle_set_name>(&GUIStyle_set_name);
    RegisterICall<ICall::GUIStyle_GetStyleStatePtr>(&GUIStyle_GetStyleStatePtr);
    RegisterICall<ICall::GUIStyle_AssignStyleState>(&GUIStyle_AssignStyleState);
    RegisterICall<ICall::GUIStyle_GetRectOffsetPtr>(&GUIStyle_GetRectOffsetPtr);
    RegisterICall<ICall::GUIStyle_AssignRectOffset>(&GUIStyle_AssignRectOffset);
    RegisterICall<ICall::GUIStyle_get_imagePosition>(&GUIStyle_get_imagePosition);
    RegisterICall<ICall::GUIStyle_set_alignment>(&GUIStyle_set_alignment);
    RegisterICall<ICall::GUIStyle_get_wordWrap>(&GUIStyle_get_wordWrap);
    RegisterICall<ICall::GUIStyle_set_wordWrap>(&GUIStyle_set_wordWrap);
    RegisterICall<ICall::GUIStyle_INTERNAL_set_contentOffset>(&GUIStyle_INTERNAL_set_contentOffset);
    RegisterICall<ICall::GUIStyle_get_fixedWidth>(&GUIStyle_get_fixedWidth);
    RegisterICall<ICall::GUIStyle_get_fixedHeight>(&GUIStyle_get_fixedHeight);
    RegisterICall<ICall::GUIStyle_set_fixedHeight>(&GUIStyle_set_fixedHeight);
    RegisterICall<ICall::GUIStyle_get_stretchWidth>(&GUIStyle_get_stretchWidth);
    RegisterICall<ICall::GUIStyle_set_stretchWidth>(&GUIStyle_set_stretchWidth);
    RegisterICall<ICall::GUIStyle_get_stretchHeight>(&GUIStyle_get_stretchHeight);
    RegisterICall<ICall::GUIStyle_set_stretchHeight>(&GUIStyle_set_stretchHeight);
    RegisterICall<ICall::GUIStyle_set_fontSize>(&GUIStyle_set_fontSize);
    RegisterICall<ICall::GUIStyle_set_fontStyle>(&GUIStyle_set_fontStyle);
    RegisterICall<ICall::GUIStyle_set_richText>(&GUIStyle_set_richText);
    RegisterICall<ICall::GUIStyle_SetFontInternal>(&GUIStyle_SetFontInternal);
    RegisterICall<ICall::GUIStyle_GetFontInternal>(&GUIStyle_GetFontInternal);
    RegisterICall<ICall::GUIStyle_SetDefaultFont>(&GUIStyle_SetDefaultFont);
    RegisterICall<ICall::GUIStyle_Internal_GetLineHeight>(&GUIStyle_Internal_GetLineHeight);
    RegisterICall<ICall::GUIStyle_Internal_Draw>(&GUIStyle_Internal_Draw);
    RegisterICall<ICall::GUIStyle_INTERNAL_CALL_Internal_Draw2>(&GUIStyle_INTERNAL_CALL_Internal_Draw2);
    // Each entry takes the address of a body whose signature must fit the managed declaration,
    // here with the result passed as a trailing pointer.
    RegisterICall<ICall::GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition>(
        &GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition);
    RegisterICall<ICall::GUIStyle_Internal_CalcSize>(&GUIStyle_Internal_CalcSize);
    RegisterICall<ICall::GUIStyle_Internal_CalcHeight>(&GUIStyle_Internal_CalcHeight);
    RegisterICall<ICall::GUIStyle_Internal_CalcMinMaxWidth>(&GUIStyle_Internal_CalcMinMaxWidth);
}

}  // namespace MorvaEngine
