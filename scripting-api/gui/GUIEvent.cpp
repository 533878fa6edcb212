/*
 * Implements the managed Event object as a thin layer over a native event record. The accessors
 * forward to engine calls with the object itself, while hashing, comparison and text are built
 * here from those accessors. All three first sort the event by type into key, mouse or other,
 * because the fields that matter depend on that. One shared master event is made on demand and
 * installed both as the managed current event and as the native one. Construction and finalization
 * each make one native call.
 */
#include "scripting-api/gui/GUIEvent.h"

#include <cstring>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/math/MorvaString.h"

namespace MorvaEngine {

managed::StaticRoot<Event> Event::s_Current{managed::StaticImage::Engine};
managed::StaticRoot<Event> Event::s_MasterEvent{managed::StaticImage::Engine};

namespace {
bool IsKeyEventType(EventType t) { return t == EventType::KeyDown || t == EventType::KeyUp; }
// Relies on MouseDown, MouseUp, MouseMove and MouseDrag holding the values 0 to 3. ScrollWheel (6)
// and ContextClick (16) therefore do not count as mouse events here.
bool IsMouseEventType(EventType t) { return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) <= 3; }
int32_t EventFloatBits(float v) {
    int32_t bits;
    // Copying the bytes reads the float's bit pattern without breaking the aliasing rules, as a
    // pointer cast would.
    std::memcpy(&bits, &v, sizeof(bits));
    return bits;
}
System::String* FormatEventText(const char* pattern, std::initializer_list<System::Object*> values) {
    auto* args = managed::Array<System::Object*>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    // Values keep their order, so the first one fills {0} in the pattern and the second fills {1}.
    for (System::Object* v : values) (*args)[i++] = v;
    return MorvaString::Format(System::String::New(pattern), args);
}
}  // namespace

void Event::Ctor() { ICallCell<ICall::Event_Init>::Invoke(this); }

void Event::Finalize() { ICallCell<ICall::Event_Cleanup>::Invoke(this); }

// The master event is created once and reused by later calls. The managed current event and the
// native pointer are set together, so both sides refer to the same record; changing one without
// the other would make them disagree.
void Event::Internal_MakeMasterEventCurrent() {
    if (s_MasterEvent.Get() == nullptr) s_MasterEvent = managed::New<Event>();
    s_Current = s_MasterEvent.Get();
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

void Event::Internal_SetNativeEvent(intptr_t ptr) { ICallCell<ICall::Event_Internal_SetNativeEvent>::Invoke(ptr); }

bool Event::PopEvent(Event* outEvent) { return ICallCell<ICall::Event_PopEvent>::Invoke(outEvent) != 0; }

EventType Event::get_rawType() { return static_cast<EventType>(ICallCell<ICall::Event_get_rawType>::Invoke(this)); }
EventType Event::get_type() { return static_cast<EventType>(ICallCell<ICall::Event_get_type>::Invoke(this)); }
EventType Event::GetTypeForControl(int32_t controlID) {
    return static_cast<EventType>(ICallCell<ICall::Event_GetTypeForControl>::Invoke(this, controlID));
}
Vector2 Event::get_mousePosition() {
    Vector2 v{};
    ICallCell<ICall::Event_Internal_GetMousePosition>::Invoke(this, &v);
    return v;
}
Vector2 Event::get_delta() {
    Vector2 v{};
    ICallCell<ICall::Event_Internal_GetMouseDelta>::Invoke(this, &v);
    return v;
}
EventModifiers Event::get_modifiers() {
    return static_cast<EventModifiers>(ICallCell<ICall::Event_get_modifiers>::Invoke(this));
}
char16_t Event::get_character() { return static_cast<char16_t>(ICallCell<ICall::Event_get_character>::Invoke(this)); }
KeyCode Event::get_keyCode() { return static_cast<KeyCode>(ICallCell<ICall::Event_get_keyCode>::Invoke(this)); }
System::String* Event::get_commandName() { return ICallCell<ICall::Event_get_commandName>::Invoke(this); }
// This and get_isMouse test get_type() rather than get_rawType(), so an event whose type reads as
// Used answers false to both.
bool Event::get_isKey() { return IsKeyEventType(get_type()); }
bool Event::get_isMouse() { return IsMouseEventType(get_type()); }
void Event::Use() { ICallCell<ICall::Event_Use>::Invoke(this); }

// Mixes in the same fields that Equals compares for the event's type. Key code 97 with Control
// gives 97 * 37 = 3589, then 3589 | 2 = 3591. A Repaint event keeps the starting 1 and gives 37
// with no modifiers.
int32_t Event::GetHashCode() {
    int32_t value = 1;
    const EventType t = get_type();
    if (IsKeyEventType(t)) value = static_cast<int32_t>(static_cast<uint16_t>(get_keyCode()));
    if (IsMouseEventType(t)) {
        const Vector2 p = get_mousePosition();
        // The shift and the later multiplication are done unsigned, where overflow wraps instead
        // of being undefined.
        value = EventFloatBits(p.x) ^ static_cast<int32_t>(static_cast<uint32_t>(EventFloatBits(p.y)) << 2);
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value) * 37u) | static_cast<int32_t>(get_modifiers());
}

// Type and modifiers must match before any field is compared. Past that point both events share
// one type, so testing t alone is enough to choose the comparison.
bool Event::Equals(System::Object* obj) {
    if (obj == nullptr) return false;
    if (obj == this) return true;
    if (obj->GetClass() != GetClass()) return false;
    auto* other = static_cast<Event*>(obj);
    const EventType t = get_type();
    if (t != other->get_type() || get_modifiers() != other->get_modifiers()) return false;
    if (IsKeyEventType(t)) return get_keyCode() == other->get_keyCode();
    if (IsMouseEventType(t)) {
        const Vector2 a = get_mousePosition(), b = other->get_mousePosition();
        const float dx = a.x - b.x, dy = a.y - b.y;
        // Compares the squared distance, which avoids a square root; the limit is a distance of
        // about 0.00001.
        return dx * dx + dy * dy < 9.99999944e-11f;
    }
    // Other types, such as Repaint or Layout, carry no compared field, so two distinct objects are
    // unequal even when type and modifiers match.
    return false;
}

System::String* Event::ToString() {
    const EventType t = get_type();
    if (IsKeyEventType(t)) {
        // A key event without a character prints a visible \0 in that place.
        if (get_character() == 0)
            return FormatEventText("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}",
                                   {managed::Box(t), managed::Box(get_modifiers()), managed::Box(get_keyCode())});
        // The character is boxed as an integer, so 'a' prints as 97 and not as the letter.
        return managed::StringOps::ConcatObjects(
            {System::String::New("Event:"), managed::Box(t), System::String::New("   Character:"),
             managed::Box(static_cast<int32_t>(get_character())), System::String::New("   Modifiers:"),
             managed::Box(get_modifiers()), System::String::New("   KeyCode:"), managed::Box(get_keyCode())});
    }
    if (IsMouseEventType(t))
        return FormatEventText("Event: {0}   Position: {1} Modifiers: {2}",
                               {managed::Box(t), managed::Box(get_mousePosition()), managed::Box(get_modifiers())});
    if (t == EventType::ValidateCommand || t == EventType::ExecuteCommand)
        return FormatEventText("Event: {0}  \"{1}\"", {managed::Box(t), get_commandName()});
    return managed::corlib::ObjectToString(managed::Box(t), nullptr);
}

MORVA_BIND(Event) {
    using namespace managed;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_Current, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_MasterEvent, FieldAttr::Private);
    MORVA_CTOR();
    MORVA_METHOD(get_current, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(Internal_MakeMasterEventCurrent, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(Internal_SetNativeEvent, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(PopEvent, kStatic);
    MORVA_METHOD(get_rawType, kProperty);
    MORVA_METHOD(get_type, kProperty);
    MORVA_METHOD(GetTypeForControl);
    MORVA_METHOD(get_mousePosition, kProperty);
    MORVA_METHOD(get_delta, kProperty);
    MORVA_METHOD(get_modifiers, kProperty);
    MORVA_METHOD(get_character, kProperty);
    MORVA_METHOD(get_keyCode, kProperty);
    MORVA_METHOD(get_commandName, kProperty);
    MORVA_METHOD(get_isKey, kProperty);
    MORVA_METHOD(get_isMouse, kProperty);
    MORVA_METHOD(Use);
    // These three override System::Object methods and carry the Virtual flag along with Public.
    MORVA_METHOD(GetHashCode, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Equals, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
}

void RegisterGUIEventClasses() {
    managed::Image* engine = managed::GetEngineImage();
    managed::ClassList<EventType, EventModifiers, Event>::Register(engine);
}

}  // namespace MorvaEngine
