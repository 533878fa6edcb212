#include "framework/core/logging/DebugFacade.h"

#include <atomic>

#include "Runtime/Settings/BuildSettings.h"

namespace {
std::atomic<int> g_debugBuildOverride{-1};
}

bool Debug::get_isDebugBuild() {
    int forced = g_debugBuildOverride.load(std::memory_order_relaxed);
    if (forced >= 0) return forced != 0;
    // Before the build settings load, the player counts as a development build, as they default.
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings ? settings->isDebugBuild : true;
}

namespace Pinwale {
void SetDebugBuildForTests(int isDebugBuild) { g_debugBuildOverride.store(isDebugBuild < 0 ? -1 : isDebugBuild != 0); }
}  // namespace Pinwale
