#pragma once
// Discrete input events (mouse, keys, GUI commands) pass through one first-in first-out queue: the
// platform layer posts them, the immediate-mode GUI and scripts consume them during the frame, and
// the player loop discards the rest at the end of the frame. Main thread only.

#include <cstdint>
#include <deque>

#include "Runtime/Core/Math/Vector2f.h"

struct InputEvent {
    enum Type {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kDragUpdated = 9,
        kDragPerform = 10,
        kIgnore = 11,
        kUsed = 12,
        kValidateCommand = 13,
        kExecuteCommand = 14,
        kDragExited = 15,
        kContextClick = 16,
    };
    enum Modifiers {
        kShift = 1,
        kControl = 2,
        kAlt = 4,
        kCommand = 8,
        kNumeric = 16,
        kCapsLock = 32,
        kFunctionKey = 64,
    };

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // The event keeps its own copy; null clears it.
    void SetCommandName(const char* name);
    const char* GetCommandName() const { return commandName; }

    int32_t type = kIgnore;
    Vector2f mousePosition = Vector2f(0, 0);
    Vector2f delta = Vector2f(0, 0);
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;

  private:
    char* commandName = nullptr;
};

class InputEventQueue {
  public:
    // Appends a copy; events of type Ignore are dropped.
    void Post(const InputEvent& event);
    // False (out untouched) when empty; otherwise the oldest event, removed.
    bool PopFront(InputEvent& out);
    int32_t Count() const { return int32_t(m_Events.size()); }
    // 0 is the oldest.
    InputEvent& At(int index) { return m_Events[size_t(index)]; }
    // Out-of-range indices are ignored.
    void EraseAt(int index);
    void Clear() { m_Events.clear(); }

  private:
    std::deque<InputEvent> m_Events;
};

// The global queue (created at start-up by the registered initialise callback).
InputEventQueue& GetInputEventQueue();
InputEventQueue* GetInputEventQueuePtr();
void CreateInputEventQueue();
void DestroyInputEventQueue();
// Enters the queue's creation and destruction (order 0) into the start-up table.
void RegisterInputEventQueueCallbacks();

// The immediate-mode GUI's once-per-frame step over the queue: `current` receives a copy of the
// newest event; every event that is not a MouseMove is handed (as a copy) to the receiver; the events
// whose copy came back with type Used are erased (from the highest index down), the others stay for
// the rest of the frame.
typedef void (*InputEventReceiver)(InputEvent& event, void* userData);
void ProcessQueuedInputEvents(InputEventQueue& queue, InputEvent& current, InputEventReceiver receiver, void* userData);
