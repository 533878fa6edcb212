#include "platform/managed/Ref.h"

#include "platform/managed/Metadata.h"

namespace managed {
LivenessHook g_livenessHook = nullptr;
namespace {
Class* g_engineObjectBase = nullptr;
}

void SetLivenessHook(Class* engineObjectBase, LivenessHook hook) {
    g_engineObjectBase = engineObjectBase;
    g_livenessHook = hook;
}

bool IsAliveSlow(System::Object* obj) {
    Class* k = obj->GetClass();
    uint8_t state = k->engineObjectState;
    if (state == 0 || g_engineObjectBase == nullptr) {
        state = (g_engineObjectBase && k->IsSubclassOf(g_engineObjectBase)) ? 1 : 2;
        k->engineObjectState = state;  // benign race: every thread computes the same answer
    }
    if (state == 2) return true;
    LivenessHook hook = g_livenessHook;
    return hook == nullptr || hook(obj);
}
}  // namespace managed
