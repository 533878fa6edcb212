/*
 * Keeps pending callbacks in a multiset ordered by due time and runs the due ones from Update.
 * Each entry also owns a slot in m_Slots, and the slots of one object form a doubly linked chain
 * that starts in m_ObjectFirstSlot, so cancelling and lookup visit that object's calls alone. Set,
 * slots and chains must change together. m_NextIterator is the position of the running walk, kept
 * as a member so that callbacks may schedule or cancel while Update is under way.
 */
#include "Runtime/Core/Managers/DelayedCallManager.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Time/TimeManager.h"

namespace {

struct Clock {
    double time;
    int32_t frameCount;
};

// Without a time manager the clock reads 0 at frame 0 (tests of the object model run without one).
Clock ReadClock() {
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr) return {0.0, 0};
    return {time->GetTimeDouble(), time->GetFrameCount()};
}

void RunCleanup(const DelayedCallManager::DelayedCall& call) {
    // Null user data skips the clean-up, so clean-up functions are not handed a null pointer from
    // here.
    if (call.m_Cleanup != nullptr && call.m_UserData != nullptr) call.m_Cleanup(call.m_UserData);
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(DelayedCallManager)

DelayedCallManager::DelayedCallManager(MemoryLabel label, int creationMode)
    : Super(label, creationMode), m_NextIterator(m_CallObjects.end()), m_CallSequence(0) {}

DelayedCallManager::~DelayedCallManager() { ClearAll(); }

void DelayedCallManager::CallDelayed(DelayedCallFunction call, int32_t objectInstanceID, void* userData,
                                     DelayedCallCleanupFunction cleanup, int mode, float delaySeconds,
                                     float repeatRate) {
    const Clock clock = ReadClock();
    DelayedCall entry;
    // A zero delay is due one second in the past, ahead of every call due now.
    entry.m_Time = delaySeconds == 0.0f ? float(clock.time - 1.0) : float(clock.time + double(delaySeconds));
    // Scheduled in frame 10, a waiting call gets 11 and every pass of frame 10 skips it; -1 lets
    // the frame test pass at once.
    entry.m_TimeStamp = (mode & kWaitForNextFrame) != 0 ? clock.frameCount + 1 : -1;
    entry.m_RepeatRate = repeatRate;
    entry.m_Repeat = repeatRate != 0.0f;
    entry.m_UserData = userData;
    entry.m_Call = call;
    entry.m_Cleanup = cleanup;
    entry.m_Object = objectInstanceID;
    entry.m_Mode = mode;
    // A call scheduled from inside Update carries that Update's number and is skipped by it, so a
    // callback that schedules itself again without delay cannot keep the walk going. Outside
    // Update the number is already old when the next walk raises it.
    entry.m_Sequence = m_CallSequence;
    Insert(entry, NewSlot(objectInstanceID));
}

void DelayedCallManager::Insert(DelayedCall entry, uint32_t slot) {
    entry.m_Slot = slot;
    entry.m_Insertion = m_Insertions++;
    // For a repetition this overwrites the slot's iterator, moving the slot from the old entry to
    // the new one.
    m_Slots[slot].call = m_CallObjects.insert(entry);
}

// The new slot goes first in the object's chain.
uint32_t DelayedCallManager::NewSlot(int32_t objectInstanceID) {
    uint32_t slot = m_FreeSlots;
    if (slot != kNoSlot) {
        m_FreeSlots = m_Slots[slot].next;
    } else {
        slot = uint32_t(m_Slots.size());
        // The end iterator is a placeholder until Insert stores the real position.
        m_Slots.push_back(Slot{m_CallObjects.end(), kNoSlot, kNoSlot});
    }
    auto inserted = m_ObjectFirstSlot.try_emplace(objectInstanceID, slot);
    // Taken after push_back, which may move the slots in memory.
    Slot& entry = m_Slots[slot];
    entry.previous = kNoSlot;
    entry.next = kNoSlot;
    if (!inserted.second) {
        entry.next = inserted.first->second;
        m_Slots[entry.next].previous = slot;
        inserted.first->second = slot;
    }
    return slot;
}

void DelayedCallManager::FreeSlot(uint32_t slot, int32_t objectInstanceID) {
    Slot& entry = m_Slots[slot];
    // Unlinking has three outcomes: a slot with a predecessor is bypassed, a first slot hands the
    // index entry to its follower, and the last remaining slot erases the index entry. An object
    // in the index therefore has at least one pending call.
    if (entry.next != kNoSlot) m_Slots[entry.next].previous = entry.previous;
    if (entry.previous != kNoSlot) {
        m_Slots[entry.previous].next = entry.next;
    } else if (entry.next != kNoSlot) {
        m_ObjectFirstSlot[objectInstanceID] = entry.next;
    } else {
        m_ObjectFirstSlot.erase(objectInstanceID);
    }
    entry.call = m_CallObjects.end();
    entry.previous = kNoSlot;
    // The free list reuses next as its link, so the neighbours must be joined before this.
    entry.next = m_FreeSlots;
    m_FreeSlots = slot;
}

// Every removal keeps the walk of Update valid.
DelayedCallManager::Container::iterator DelayedCallManager::Remove(Container::iterator it) {
    if (it == m_NextIterator) ++m_NextIterator;
    // The slot number and object are read from the entry, so this comes before the erase.
    FreeSlot(it->m_Slot, it->m_Object);
    return m_CallObjects.erase(it);
}

void DelayedCallManager::Update(int modeMask) {
    const Clock clock = ReadClock();
    // Due times are stored as float; the clock is narrowed the same way so both sides compare at
    // equal precision.
    const float now = float(clock.time);
    ++m_CallSequence;
    const int32_t sequence = m_CallSequence;

    m_NextIterator = m_CallObjects.begin();
    // The set is sorted by due time, so the first call that is not yet due ends the walk. A call
    // due exactly now runs.
    while (m_NextIterator != m_CallObjects.end() && !(now < m_NextIterator->m_Time)) {
        Container::iterator it = m_NextIterator;
        ++m_NextIterator;
        const DelayedCall& pending = *it;
        // Skipped calls stay in the set for a later pass. Mode 10 (2 + 8) passes a mask of 2,
        // since one shared bit is enough.
        if ((pending.m_Mode & modeMask) == 0 || pending.m_Sequence == sequence ||
            pending.m_TimeStamp > clock.frameCount)
            continue;

        // A copy, because the entry is erased before its callback runs.
        DelayedCall call = pending;
        Morva::Object* object = FindObjectFromInstanceIDUnlocked(call.m_Object);
        if (object == nullptr) {
            Remove(it);
            RunCleanup(call);
            continue;
        }
        // The repetition is in the set before the callback runs, so the callback can cancel it.
        // The user data passes to the repetition, hence no clean-up here.
        if (call.m_Repeat) {
            // The next due time counts from this one, so a call that fell behind catches up.
            DelayedCall next = call;
            // Due at 10.0 with rate 0.5, the call returns at 10.5. With the clock at 11 that is
            // due too, but this walk meets it only if the next entry is due at 10.5 or earlier;
            // otherwise it waits for another Update.
            next.m_Time = call.m_Time + call.m_RepeatRate;
            if ((next.m_Mode & kWaitForNextFrame) != 0) next.m_TimeStamp = clock.frameCount + 1;
            // A rate too small to move the due time at this clock value would let two such calls
            // take turns in this walk for ever; the unmoved copy waits for the next Update instead.
            if (next.m_Time == call.m_Time && call.m_RepeatRate > 0.0f) next.m_Sequence = sequence;
            // The repetition keeps the call's slot.
            Insert(next, call.m_Slot);
            // Erased directly, since Remove would free the slot that the repetition now uses. The
            // walk has already stepped past this entry.
            m_CallObjects.erase(it);
            call.m_Call(object, call.m_UserData);
        } else {
            // Taken out before the callback, so a cancel from inside it does not find this call
            // and the clean-up runs once, after the callback has finished with the user data.
            Remove(it);
            call.m_Call(object, call.m_UserData);
            RunCleanup(call);
        }
    }
}

// The object's calls the test accepts leave the set first, then their clean-ups run in the set's
// order, so a clean-up that schedules or cancels finds a consistent set.
template <class Matches>
void DelayedCallManager::CancelMatching(int32_t objectInstanceID, const Matches& matches) {
    auto first = m_ObjectFirstSlot.find(objectInstanceID);
    if (first == m_ObjectFirstSlot.end()) return;
    constexpr size_t kInline = 8;
    DelayedCall inlineFound[kInline];
    std::vector<DelayedCall> moreFound;
    size_t count = 0;
    // Matches are only copied here; removing one would relink the chain being walked.
    for (uint32_t slot = first->second; slot != kNoSlot; slot = m_Slots[slot].next) {
        const DelayedCall& pending = *m_Slots[slot].call;
        if (!matches(pending)) continue;
        if (count < kInline) {
            inlineFound[count] = pending;
        } else {
            // The ninth match moves the first eight to the vector, so the matches lie in one
            // contiguous array either way.
            if (count == kInline) moreFound.assign(inlineFound, inlineFound + kInline);
            moreFound.push_back(pending);
        }
        ++count;
    }
    if (count == 0) return;
    DelayedCall* found = count <= kInline ? inlineFound : moreFound.data();
    // New slots go to the front of the chain, so its order is not the set's. Calls added as A (due
    // 2), B (due 1), C (due 1) are chained C, B, A and sorted to B, C, A.
    std::sort(found, found + count, [](const DelayedCall& a, const DelayedCall& b) {
        return a.m_Time < b.m_Time || (!(b.m_Time < a.m_Time) && a.m_Insertion < b.m_Insertion);
    });
    // The copied slot numbers hold only until the first clean-up, which may schedule a call and
    // reuse a freed slot.
    for (size_t i = 0; i < count; ++i) Remove(m_Slots[found[i].m_Slot].call);
    for (size_t i = 0; i < count; ++i) RunCleanup(found[i]);
}

void DelayedCallManager::CancelCallDelayed(int32_t objectInstanceID, DelayedCallFunction call,
                                           DelayedCallPredicate predicate, void* predicateArgument) {
    CancelMatching(objectInstanceID, [&](const DelayedCall& pending) {
        return pending.m_Call == call &&
               (predicate == nullptr || predicate(pending.m_UserData, predicateArgument) != 0);
    });
}

void DelayedCallManager::CancelCallDelayed2(int32_t objectInstanceID, DelayedCallFunction callA,
                                            DelayedCallFunction callB) {
    // One pass for both callbacks, so their clean-ups run in a joint time order rather than one
    // callback after the other.
    CancelMatching(objectInstanceID,
                   [&](const DelayedCall& pending) { return pending.m_Call == callA || pending.m_Call == callB; });
}

bool DelayedCallManager::HasDelayedCall(int32_t objectInstanceID, DelayedCallFunction call,
                                        DelayedCallPredicate predicate, void* predicateArgument) const {
    // During its own callback a one-shot call is no longer found, while a repeating call is found
    // through its next repetition.
    auto first = m_ObjectFirstSlot.find(objectInstanceID);
    if (first == m_ObjectFirstSlot.end()) return false;
    for (uint32_t slot = first->second; slot != kNoSlot; slot = m_Slots[slot].next) {
        const DelayedCall& pending = *m_Slots[slot].call;
        if (pending.m_Call == call && (predicate == nullptr || predicate(pending.m_UserData, predicateArgument) != 0))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll() {
    // Detached first, so a clean-up that schedules or cancels finds a consistent (empty) set.
    Container calls;
    calls.swap(m_CallObjects);
    // The swap leaves the old position pointing into the local set; the end position makes an
    // Update under way stop after the current callback.
    m_NextIterator = m_CallObjects.end();
    m_Slots.clear();
    m_FreeSlots = kNoSlot;
    m_ObjectFirstSlot.clear();
    for (const DelayedCall& call : calls) RunCleanup(call);
}

DelayedCallManager* GetDelayedCallManagerPtr() {
    return dynamic_object_cast<DelayedCallManager>(GlobalManagerAt(kDelayedCallManager));
}
// Requires the manager to exist; the pointer is not tested.
DelayedCallManager& GetDelayedCallManager() { return *GetDelayedCallManagerPtr(); }

void CallDelayed(DelayedCallFunction call, int32_t objectInstanceID, void* userData, DelayedCallCleanupFunction cleanup,
                 int mode, float delaySeconds, float repeatRate) {
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr) {
        ErrorString("CallDelayed: there is no DelayedCallManager; the call is dropped.");
        if (cleanup != nullptr && userData != nullptr) cleanup(userData);
        return;
    }
    manager->CallDelayed(call, objectInstanceID, userData, cleanup, mode, delaySeconds, repeatRate);
}
