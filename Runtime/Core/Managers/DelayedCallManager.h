#pragma once
// DelayedCallManager: native callbacks run later on behalf of an object (invocations, coroutine
// continuations, delayed destruction, download polling). Calls are kept ordered by due time on the
// time manager's visible clock; the player loop asks several times per frame for the due calls of a
// set of phases. A call whose object has gone is dropped and only its clean-up runs. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"

// Phase bits of a call's mode.
enum DelayedCallMode : int {
    kRunFixedFrameRate = 1,       // after each fixed step
    kRunDynamicFrameRate = 2,     // after the Update pass and after the LateUpdate pass
    kRunStartupFrame = 4,         // once per frame before the fixed steps
    kWaitForNextFrame = 8,        // not before the frame after scheduling (or the last run)
    kAfterLoadingCompleted = 16,  // after a level has been loaded
    kEndOfFrame = 32,             // after the cameras of a frame that renders
};

typedef void (*DelayedCallFunction)(Morva::Object* object, void* userData);
typedef void (*DelayedCallCleanupFunction)(void* userData);
// Nonzero keeps the call for cancelling.
typedef int (*DelayedCallPredicate)(void* userData, void* argument);

// Nodes of the call set go back to a free list for the next insertion: every coroutine wait and every
// behaviour switched on schedules a call, so a warm manager takes nothing from the heap. The list keeps
// as many as a screen of a few hundred rows schedules start calls at once (about 12,000). Main thread
// only, like the manager. Sanitizer builds use the heap directly, so freed nodes stay poisoned.
template <class T>
class DelayedCallNodeAllocator {
  public:
    typedef T value_type;
    DelayedCallNodeAllocator() noexcept = default;
    template <class U>
    DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
#if !defined(MORVA_ADDRESS_SANITIZER)
        if (count == 1 && s_Free != nullptr) {
            FreeNode* node = s_Free;
            s_Free = node->next;
            --s_FreeCount;
            return reinterpret_cast<T*>(node);
        }
#endif
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* pointer, [[maybe_unused]] size_t count) noexcept {  // unread under the sanitizers
#if !defined(MORVA_ADDRESS_SANITIZER)
        if (count == 1 && s_FreeCount < kKeptNodes) {
            auto* node = reinterpret_cast<FreeNode*>(pointer);
            node->next = s_Free;
            s_Free = node;
            ++s_FreeCount;
            return;
        }
#endif
        ::operator delete(pointer);
    }

  private:
    struct FreeNode {
        FreeNode* next;
    };
    static_assert(sizeof(T) >= sizeof(FreeNode), "a node holds the free-list link");
    static constexpr size_t kKeptNodes = 16384;
    static inline FreeNode* s_Free = nullptr;
    static inline size_t s_FreeCount = 0;
};
template <class T, class U>
bool operator==(const DelayedCallNodeAllocator<T>&, const DelayedCallNodeAllocator<U>&) {
    return true;
}
template <class T, class U>
bool operator!=(const DelayedCallNodeAllocator<T>&, const DelayedCallNodeAllocator<U>&) {
    return false;
}

class DelayedCallManager : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(DelayedCallManager, 98)
  public:
    typedef GlobalGameManager Super;
    ~DelayedCallManager() override;

    struct DelayedCall {
        float m_Time;
        int32_t m_TimeStamp;
        float m_RepeatRate;
        bool m_Repeat;
        void* m_UserData;
        DelayedCallFunction m_Call;
        DelayedCallCleanupFunction m_Cleanup;
        int32_t m_Object;
        int32_t m_Mode;
        int32_t m_Sequence;
        // The call's entry in the per-object index, and its place among calls due at the same time
        // (the set keeps equal times in insertion order; cancelling sorts its matches by both).
        uint32_t m_Slot;
        uint64_t m_Insertion;
        bool operator<(const DelayedCall& other) const { return m_Time < other.m_Time; }
    };
    typedef std::multiset<DelayedCall, std::less<DelayedCall>, DelayedCallNodeAllocator<DelayedCall>> Container;

    // Schedules on this manager; the clock is the time manager's visible time and frame count.
    void CallDelayed(DelayedCallFunction call, int32_t objectInstanceID, void* userData,
                     DelayedCallCleanupFunction cleanup, int mode, float delaySeconds, float repeatRate);
    // Runs the due calls of the phases in the mask.
    virtual void Update(int modeMask);
    // Removes the object's calls of that callback (those the predicate accepts, or all).
    void CancelCallDelayed(int32_t objectInstanceID, DelayedCallFunction call, DelayedCallPredicate predicate,
                           void* predicateArgument);
    void CancelCallDelayed2(int32_t objectInstanceID, DelayedCallFunction callA, DelayedCallFunction callB);
    bool HasDelayedCall(int32_t objectInstanceID, DelayedCallFunction call, DelayedCallPredicate predicate,
                        void* predicateArgument) const;
    // Runs every clean-up in time order and empties the set.
    void ClearAll();

    size_t GetPendingCount() const { return m_CallObjects.size(); }
    const Container& GetPendingCalls() const { return m_CallObjects; }

  private:
    // Each pending call has a slot: its place in the set and its neighbours among the calls of the
    // same object, so finding an object's calls does not walk the whole set (a row of behaviours
    // hidden before their first frame each cancel their start call).
    struct Slot {
        Container::iterator call;
        uint32_t previous;
        uint32_t next;
    };
    static constexpr uint32_t kNoSlot = 0xffffffffu;
    typedef std::unordered_map<int32_t, uint32_t, std::hash<int32_t>, std::equal_to<int32_t>,
                               DelayedCallNodeAllocator<std::pair<const int32_t, uint32_t>>>
        ObjectIndex;

    void Insert(DelayedCall entry, uint32_t slot);
    uint32_t NewSlot(int32_t objectInstanceID);
    void FreeSlot(uint32_t slot, int32_t objectInstanceID);
    Container::iterator Remove(Container::iterator it);
    template <class Matches>
    void CancelMatching(int32_t objectInstanceID, const Matches& matches);

    Container m_CallObjects;
    Container::iterator m_NextIterator;
    int32_t m_CallSequence;
    uint64_t m_Insertions = 0;
    std::vector<Slot> m_Slots;
    uint32_t m_FreeSlots = kNoSlot;
    ObjectIndex m_ObjectFirstSlot;
};

// The manager in global slot 8, or null.
DelayedCallManager* GetDelayedCallManagerPtr();
DelayedCallManager& GetDelayedCallManager();

// Schedules on the manager in slot 8. Without one the failure is reported and the clean-up frees the
// user data at once.
void CallDelayed(DelayedCallFunction call, int32_t objectInstanceID, void* userData, DelayedCallCleanupFunction cleanup,
                 int mode, float delaySeconds = 0.0f, float repeatRate = 0.0f);
