#include "Runtime/Core/Managers/DelayedCallManager.h"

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
    entry.m_TimeStamp = (mode & kWaitForNextFrame) != 0 ? clock.frameCount + 1 : -1;
    entry.m_RepeatRate = repeatRate;
    entry.m_Repeat = repeatRate != 0.0f;
    entry.m_UserData = userData;
    entry.m_Call = call;
    entry.m_Cleanup = cleanup;
    entry.m_Object = objectInstanceID;
    entry.m_Mode = mode;
    entry.m_Sequence = m_CallSequence;
    m_CallObjects.insert(entry);
}

// Every removal keeps the walk of Update valid.
DelayedCallManager::Container::iterator DelayedCallManager::Remove(Container::iterator it) {
    if (it == m_NextIterator) ++m_NextIterator;
    return m_CallObjects.erase(it);
}

void DelayedCallManager::Update(int modeMask) {
    const Clock clock = ReadClock();
    const float now = float(clock.time);
    ++m_CallSequence;
    const int32_t sequence = m_CallSequence;

    m_NextIterator = m_CallObjects.begin();
    while (m_NextIterator != m_CallObjects.end() && !(now < m_NextIterator->m_Time)) {
        Container::iterator it = m_NextIterator;
        ++m_NextIterator;
        const DelayedCall& pending = *it;
        if ((pending.m_Mode & modeMask) == 0 || pending.m_Sequence == sequence ||
            pending.m_TimeStamp > clock.frameCount)
            continue;

        DelayedCall call = pending;
        Morva::Object* object = FindObjectFromInstanceIDUnlocked(call.m_Object);
        if (object == nullptr) {
            m_CallObjects.erase(it);
            RunCleanup(call);
            continue;
        }
        if (call.m_Repeat) {
            // The next due time counts from this one, so a call that fell behind catches up.
            DelayedCall next = call;
            next.m_Time = call.m_Time + call.m_RepeatRate;
            if ((next.m_Mode & kWaitForNextFrame) != 0) next.m_TimeStamp = clock.frameCount + 1;
            // A rate too small to move the due time at this clock value would let two such calls
            // take turns in this walk for ever; the unmoved copy waits for the next Update instead.
            if (next.m_Time == call.m_Time && call.m_RepeatRate > 0.0f) next.m_Sequence = sequence;
            m_CallObjects.insert(next);
            m_CallObjects.erase(it);
            call.m_Call(object, call.m_UserData);
        } else {
            m_CallObjects.erase(it);
            call.m_Call(object, call.m_UserData);
            RunCleanup(call);
        }
    }
}

void DelayedCallManager::CancelCallDelayed(int32_t objectInstanceID, DelayedCallFunction call,
                                           DelayedCallPredicate predicate, void* predicateArgument) {
    for (Container::iterator it = m_CallObjects.begin(); it != m_CallObjects.end();) {
        if (it->m_Object != objectInstanceID || it->m_Call != call ||
            (predicate != nullptr && predicate(it->m_UserData, predicateArgument) == 0)) {
            ++it;
            continue;
        }
        DelayedCall removed = *it;
        it = Remove(it);
        RunCleanup(removed);
    }
}

void DelayedCallManager::CancelCallDelayed2(int32_t objectInstanceID, DelayedCallFunction callA,
                                            DelayedCallFunction callB) {
    for (Container::iterator it = m_CallObjects.begin(); it != m_CallObjects.end();) {
        if (it->m_Object != objectInstanceID || (it->m_Call != callA && it->m_Call != callB)) {
            ++it;
            continue;
        }
        DelayedCall removed = *it;
        it = Remove(it);
        RunCleanup(removed);
    }
}

bool DelayedCallManager::HasDelayedCall(int32_t objectInstanceID, DelayedCallFunction call,
                                        DelayedCallPredicate predicate, void* predicateArgument) const {
    for (const DelayedCall& pending : m_CallObjects) {
        if (pending.m_Object == objectInstanceID && pending.m_Call == call &&
            (predicate == nullptr || predicate(pending.m_UserData, predicateArgument) != 0))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll() {
    // Detached first, so a clean-up that schedules or cancels finds a consistent (empty) set.
    Container calls;
    calls.swap(m_CallObjects);
    m_NextIterator = m_CallObjects.end();
    for (const DelayedCall& call : calls) RunCleanup(call);
}

DelayedCallManager* GetDelayedCallManagerPtr() {
    return dynamic_object_cast<DelayedCallManager>(GlobalManagerAt(kDelayedCallManager));
}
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
