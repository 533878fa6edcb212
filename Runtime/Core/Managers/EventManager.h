#pragma once
// The pool that holds every object's event-callback list: 24-byte entries, newest first.
//
// A callback may remove its own entry or any other entry, and may even destroy objects, while the
// list is being walked: entries removed during a walk are only marked dead and their blocks are
// returned to the pool once the outermost walk has finished.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Morva {
class Object;
}
class MemoryPool;
typedef void (*ObjectEventCallback)(void* userData, Morva::Object* sender, int32_t eventKind);

struct EventEntry {
    ObjectEventCallback callback;  // null marks an entry removed during a walk
    void* userData;
    EventEntry* next;
};

class EventManager {
  public:
    EventManager();
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Returns the new head (the new entry, in front of head).
    EventEntry* AddEvent(ObjectEventCallback callback, void* userData, EventEntry* head);
    // Removes the first live entry that matches both; returns the new head.
    EventEntry* RemoveEvent(EventEntry* head, ObjectEventCallback callback, void* userData);
    bool HasEvent(const EventEntry* head, ObjectEventCallback callback, void* userData) const;
    void InvokeEvents(EventEntry* head, Morva::Object* sender, int32_t eventKind);
    // Returns every entry of the list to the pool; the owner forgets the head.
    void ClearEvents(EventEntry* head);

    size_t GetAllocatedEntryCount() const { return m_LiveBlocks; }

  private:
    EventEntry* AllocateEntry();
    void FreeEntry(EventEntry* entry);
    void FlushDeferred();

    MemoryPool* m_Pool;
    size_t m_LiveBlocks;
    int m_InvokeDepth;
    std::vector<EventEntry*> m_DeferredFree;
};

// Created and destroyed by the object model's start-up and clean-up (InitializeObjectRegistries).
void InitializeEventManager();
void CleanupEventManager();
EventManager& GetEventManager();
