/*
 * Manages singly linked lists of callback entries taken from a memory pool. Callers own the head
 * pointers, so AddEvent and RemoveEvent return the head to store back. One depth counter covers
 * all lists: while it is above zero, removal only blanks an entry and ClearEvents parks the whole
 * list, because a walk may still step through those blocks. The outermost InvokeEvents frees
 * parked lists; blanked entries go when their list is next changed by RemoveEvent or ClearEvents
 * outside an invocation.
 */
#include "Runtime/Core/Managers/EventManager.h"

#include <new>

#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/CoreSupport.h"

namespace {
constexpr size_t kBubbleSize = 4096;
static_assert(sizeof(EventEntry) == 24, "event entries are 24-byte blocks");
EventManager* s_EventManager = nullptr;
}  // namespace

EventManager::EventManager() : m_LiveBlocks(0), m_InvokeDepth(0) {
    void* memory = ObjectAllocate(sizeof(MemoryPool), alignof(MemoryPool), MemoryLabel::Manager);
    m_Pool = new (memory)
        MemoryPool(false, "EventManager", int(sizeof(EventEntry)), int(kBubbleSize), MemoryLabel::PoolAlloc);
}

EventManager::~EventManager() {
    // The pool was built in place in labelled memory, so it is destroyed by hand and its memory
    // returned under the same label.
    m_Pool->~MemoryPool();
    ObjectFree(m_Pool, MemoryLabel::Manager);
}

EventEntry* EventManager::AllocateEntry() {
    EventEntry* entry = static_cast<EventEntry*>(m_Pool->Allocate());
    if (entry != nullptr) ++m_LiveBlocks;
    return entry;
}

void EventManager::FreeEntry(EventEntry* entry) {
    entry->callback = nullptr;
    m_Pool->Deallocate(entry);
    --m_LiveBlocks;
}

EventEntry* EventManager::AddEvent(ObjectEventCallback callback, void* userData, EventEntry* head) {
    EventEntry* entry = AllocateEntry();
    // Without a block the list is returned unchanged and the callback is not registered.
    if (entry == nullptr) return head;
    entry->callback = callback;
    entry->userData = userData;
    // Newest first: the last callback added is invoked first, and one added during a walk of this
    // list is not reached by that walk.
    entry->next = head;
    return entry;
}

EventEntry* EventManager::RemoveEvent(EventEntry* head, ObjectEventCallback callback, void* userData) {
    if (m_InvokeDepth > 0) {
        // A walk may hold any entry of this list as its next step: mark it, keep the block.
        for (EventEntry* entry = head; entry != nullptr; entry = entry->next) {
            if (entry->callback == callback && entry->userData == userData && callback != nullptr) {
                entry->callback = nullptr;
                entry->userData = nullptr;
                break;
            }
        }
        return head;
    }
    bool removed = false;
    // link addresses the pointer that leads to the current entry, so unlinking the first entry
    // updates head itself.
    EventEntry** link = &head;
    while (*link != nullptr) {
        EventEntry* entry = *link;
        bool dead = entry->callback == nullptr;
        // A pair registered twice loses one registration per call, the newest. The loop still runs
        // to the end to sweep out entries blanked during earlier invocations.
        bool match = !removed && !dead && entry->callback == callback && entry->userData == userData;
        if (dead || match) {
            *link = entry->next;
            FreeEntry(entry);
            removed = removed || match;
            continue;
        }
        link = &entry->next;
    }
    return head;
}

bool EventManager::HasEvent(const EventEntry* head, ObjectEventCallback callback, void* userData) const {
    for (const EventEntry* entry = head; entry != nullptr; entry = entry->next)
        if (entry->callback != nullptr && entry->callback == callback && entry->userData == userData) return true;
    return false;
}

void EventManager::InvokeEvents(EventEntry* head, Morva::Object* sender, int32_t eventKind) {
    ++m_InvokeDepth;
    for (EventEntry* entry = head; entry != nullptr;) {
        EventEntry* next = entry->next;
        // Read when the walk arrives, so an entry blanked by an earlier callback is passed over.
        ObjectEventCallback callback = entry->callback;
        if (callback != nullptr) callback(entry->userData, sender, eventKind);
        entry = next;
    }
    // Nested invocations leave the parked lists alone, since an outer walk may still stand in one
    // of them.
    if (--m_InvokeDepth == 0) FlushDeferred();
}

void EventManager::ClearEvents(EventEntry* head) {
    if (m_InvokeDepth > 0) {
        // The next links stay intact so a running walk can reach the end. The caller must drop its
        // head afterwards, as clearing the same list again would free its blocks twice.
        for (EventEntry* entry = head; entry != nullptr; entry = entry->next) entry->callback = nullptr;
        if (head != nullptr) m_DeferredFree.push_back(head);
        return;
    }
    while (head != nullptr) {
        EventEntry* next = head->next;
        FreeEntry(head);
        head = next;
    }
}

void EventManager::FlushDeferred() {
    std::vector<EventEntry*> lists;
    lists.swap(m_DeferredFree);
    // The depth is zero here, so ClearEvents frees the blocks instead of parking the list again.
    for (EventEntry* head : lists) ClearEvents(head);
}

void InitializeEventManager() {
    if (s_EventManager != nullptr) return;
    void* memory = ObjectAllocate(sizeof(EventManager), alignof(EventManager), MemoryLabel::Manager);
    s_EventManager = new (memory) EventManager();
}

void CleanupEventManager() {
    if (s_EventManager == nullptr) return;
    s_EventManager->~EventManager();
    ObjectFree(s_EventManager, MemoryLabel::Manager);
    s_EventManager = nullptr;
}

EventManager& GetEventManager() {
    // Created on first use, and again if used after CleanupEventManager.
    if (s_EventManager == nullptr) InitializeEventManager();
    return *s_EventManager;
}
