/*
 * Decides whether a wrapper's engine object still exists, for the cases the inline IsAlive cannot
 * settle. SetLivenessHook publishes the hook and a pair of class answers; IsAliveSlow caches one
 * of them in each class it meets.
 */
#include "platform/managed/Ref.h"

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"

namespace managed {
EngineLiveness g_engineLiveness;
namespace {
Class* g_engineObjectBase = nullptr;
}

void SetLivenessHook(Class* engineObjectBase, LivenessHook hook, std::ptrdiff_t cachedPointerOffset) {
    // A new pair of class answers (never 0, "not asked yet"), so none cached for an earlier base counts.
    uint8_t next = static_cast<uint8_t>(g_engineLiveness.plainClass + 1);
    // Pairs run (1,2), (3,4) up to (253,254); the next candidate, 255, wraps to 1 and so skips 0.
    if (next >= 254) next = 1;
    g_engineObjectBase = engineObjectBase;
    g_engineLiveness.engineClass = next;
    g_engineLiveness.plainClass = static_cast<uint8_t>(next + 1);
    g_engineLiveness.cachedPointerOffset = hook != nullptr ? cachedPointerOffset : -1;
    g_engineLiveness.hook = hook;
}

bool IsAliveSlow(System::Object* obj) {
    Class* k = obj->GetClass();
    uint8_t state = k->engineObjectState;
    if (state != g_engineLiveness.engineClass && state != g_engineLiveness.plainClass) {
        state = (g_engineObjectBase && k->IsSubclassOf(g_engineObjectBase)) ? g_engineLiveness.engineClass
                                                                            : g_engineLiveness.plainClass;
        k->engineObjectState = state;  // benign race: every thread computes the same answer
    }
    // Plain classes never reach the hook, so it sees just objects derived from the installed base.
    if (state == g_engineLiveness.plainClass) return true;
    LivenessHook hook = g_engineLiveness.hook;
    return hook == nullptr || hook(obj);
}

void ThrowNullReference() {
    ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
}  // namespace managed
