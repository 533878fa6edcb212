/*
 * Counts nested culls in one static depth; the end that brings it back to zero calls a list of
 * plain functions, each kept in the list once.
 */
#include "Runtime/Camera/CullingState.h"

#include <algorithm>
#include <vector>

namespace {
int s_CullingDepth = 0;
// Function-local, so the list exists even when another file's static initialiser registers a
// callback.
std::vector<CullingEndedCallback>& CullingEndedCallbacks() {
    static std::vector<CullingEndedCallback> callbacks;
    return callbacks;
}
}  // namespace

bool IsCullingInProgress() { return s_CullingDepth > 0; }

void BeginCulling() { ++s_CullingDepth; }

void EndCulling() {
    // An unmatched end returns at depth 0; ending at depth 2 leaves 1 and also returns.
    if (s_CullingDepth <= 0 || --s_CullingDepth > 0) return;
    // A copy: a callback may register or remove callbacks while they run.
    const std::vector<CullingEndedCallback> callbacks = CullingEndedCallbacks();
    for (CullingEndedCallback callback : callbacks) callback();
}

void AddCullingEndedCallback(CullingEndedCallback callback) {
    std::vector<CullingEndedCallback>& callbacks = CullingEndedCallbacks();
    if (callback != nullptr && std::find(callbacks.begin(), callbacks.end(), callback) == callbacks.end())
        callbacks.push_back(callback);
}

void RemoveCullingEndedCallback(CullingEndedCallback callback) {
    std::vector<CullingEndedCallback>& callbacks = CullingEndedCallbacks();
    callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), callback), callbacks.end());
}
