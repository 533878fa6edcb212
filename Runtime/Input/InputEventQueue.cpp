/*
 * Stores input events, each owning its command name, and hands them out oldest first. Events enter
 * through Post and leave through PopFront, EraseAt, Clear or the pass in ProcessQueuedInputEvents.
 * One global queue sits in s_Queue, normally created and destroyed by the registered callbacks;
 * GetInputEventQueue logs an error and creates it if it is asked for earlier.
 */
#include "Runtime/Input/InputEventQueue.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

InputEventQueue* s_Queue = nullptr;

char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type),
      mousePosition(other.mousePosition),
      delta(other.delta),
      button(other.button),
      modifiers(other.modifiers),
      pressure(other.pressure),
      clickCount(other.clickCount),
      character(other.character),
      keyCode(other.keyCode),
      commandName(CopyText(other.commandName)) {}

InputEvent& InputEvent::operator=(const InputEvent& other) {
    if (this == &other) return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    SetCommandName(other.commandName);
    return *this;
}

InputEvent::~InputEvent() { delete[] commandName; }

void InputEvent::SetCommandName(const char* name) {
    // The copy is made before the old text is freed, so passing the event's own GetCommandName()
    // result works.
    char* copy = CopyText(name);
    delete[] commandName;
    commandName = copy;
}

void InputEventQueue::Post(const InputEvent& event) {
    if (event.type == InputEvent::kIgnore) return;
    m_Events.push_back(event);
}

bool InputEventQueue::PopFront(InputEvent& out) {
    if (m_Events.empty()) return false;
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

void InputEventQueue::EraseAt(int index) {
    if (index < 0 || size_t(index) >= m_Events.size()) return;
    m_Events.erase(m_Events.begin() + index);
}

InputEventQueue* GetInputEventQueuePtr() { return s_Queue; }

InputEventQueue& GetInputEventQueue() {
    if (s_Queue == nullptr) {
        ErrorString("The input event queue is used before start-up created it.");
        CreateInputEventQueue();
    }
    return *s_Queue;
}

void CreateInputEventQueue() {
    if (s_Queue == nullptr) s_Queue = new InputEventQueue();
}

void DestroyInputEventQueue() {
    delete s_Queue;
    s_Queue = nullptr;
}

void RegisterInputEventQueueCallbacks() {
    RegisterInitializeAndCleanupCallbacks(&CreateInputEventQueue, &DestroyInputEventQueue, 0);
}

void ProcessQueuedInputEvents(InputEventQueue& queue, InputEvent& current, InputEventReceiver receiver,
                              void* userData) {
    const int count = queue.Count();
    if (count == 0) return;
    // Taken even when the newest event is a MouseMove; with an empty queue current keeps its
    // earlier contents.
    current = queue.At(count - 1);
    std::vector<int> used;
    // The fixed count keeps events posted by the receiver out of this pass, and the second test
    // stops the loop if the receiver shortens the queue.
    for (int i = 0; i < count && i < queue.Count(); ++i) {
        if (queue.At(i).type == InputEvent::kMouseMove) continue;
        // Edits by the receiver stay in this copy; only a type of kUsed has an effect on the
        // queue.
        InputEvent copy(queue.At(i));
        if (receiver != nullptr) receiver(copy, userData);
        if (copy.type == InputEvent::kUsed) used.push_back(i);
    }
    // Erasing shifts later indices down: with 1 and 3 used, removing 1 first would move event 3 to
    // index 2.
    for (auto it = used.rbegin(); it != used.rend(); ++it) queue.EraseAt(*it);
}
