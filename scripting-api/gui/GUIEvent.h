#pragma once
// MorvaEngine.Event: the managed view of one input or GUI event. Each object owns a native input
// event record; the master event is the one all OnGUI code reads through Event.current, and the
// engine copies every dispatched event into its record.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

enum class EventType : int32_t {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15,
    ContextClick = 16,
    mouseDown = 0,
    mouseUp = 1,
    mouseMove = 2,
    mouseDrag = 3,
    keyDown = 4,
    keyUp = 5,
    scrollWheel = 6,
    repaint = 7,
    layout = 8,
    dragUpdated = 9,
    dragPerform = 10,
    ignore = 11,
    used = 12,
};
MORVA_ENUM("MorvaEngine", EventType, MouseDown, MouseUp, MouseMove, MouseDrag, KeyDown, KeyUp, ScrollWheel, Repaint,
           Layout, DragUpdated, DragPerform, Ignore, Used, ValidateCommand, ExecuteCommand, DragExited, ContextClick,
           mouseDown, mouseUp, mouseMove, mouseDrag, keyDown, keyUp, scrollWheel, repaint, layout, dragUpdated,
           dragPerform, ignore, used)

enum class EventModifiers : int32_t {
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
};
MORVA_ENUM("MorvaEngine", EventModifiers, None, Shift, Control, Alt, Command, Numeric, CapsLock, FunctionKey)

class Event : public System::Object {
    MORVA_CLASS("MorvaEngine", Event, System::Object)
  public:
    explicit Event(managed::NoConstructorTag) {}
    // New<Event>(): the managed constructor, which makes the owned record.
    Event() { Ctor(); }
    void Ctor();
    void Finalize();

    static Event* get_current() { return s_Current.Get(); }
    static void Internal_MakeMasterEventCurrent();
    static void Internal_SetNativeEvent(intptr_t ptr);
    // Copies the oldest queued input event into outEvent's record; false (untouched) when empty.
    static bool PopEvent(Event* outEvent);

    EventType get_rawType();
    EventType get_type();
    EventType GetTypeForControl(int32_t controlID);
    Vector2 get_mousePosition();
    Vector2 get_delta();
    EventModifiers get_modifiers();
    char16_t get_character();
    KeyCode get_keyCode();
    // "" when the event has no command name.
    System::String* get_commandName();
    bool get_isKey();
    bool get_isMouse();
    void Use();

    int32_t GetHashCode() override;
    bool Equals(System::Object* obj) override;
    System::String* ToString() override;

    intptr_t m_Ptr = 0;
    static managed::StaticRoot<Event> s_Current;
    static managed::StaticRoot<Event> s_MasterEvent;
};

void RegisterGUIEventClasses();

}  // namespace MorvaEngine
