/*
 * Keeps one flag per event until someone takes it; an event raised twice before that is taken
 * once.
 */
#include "platform/ios/PendingAppEvents.h"

namespace ios {
namespace {
bool s_PendingAppEventFlags[kPendingAppEventCount] = {};

// Null for a value outside the table, which callers turn into no effect or false.
bool* PendingAppEventFlag(PendingAppEvent event) {
    const int index = static_cast<int>(event);
    return index >= 0 && index < kPendingAppEventCount ? &s_PendingAppEventFlags[index] : nullptr;
}
}  // namespace

void RaisePendingAppEvent(PendingAppEvent event) {
    if (bool* flag = PendingAppEventFlag(event)) *flag = true;
}

bool IsPendingAppEventRaised(PendingAppEvent event) {
    const bool* flag = PendingAppEventFlag(event);
    return flag != nullptr && *flag;
}

bool TakePendingAppEvent(PendingAppEvent event) {
    // Only a raised flag is taken, so a second call returns false.
    bool* flag = PendingAppEventFlag(event);
    if (flag == nullptr || !*flag) return false;
    *flag = false;
    return true;
}

void ResetPendingAppEvents() {
    for (bool& flag : s_PendingAppEventFlags) flag = false;
}

}  // namespace ios
