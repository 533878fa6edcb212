#pragma once
// What ends with a level that another level replaces: the scene cache and the schedulers (which
// the engine would destroy with their game objects). Installed into the engine's level-loading
// hooks by the first scene cache or scheduler; safe to call more than once.

namespace Pinwale {
void InstallFrameworkLevelHooks();
// The hook itself: drops the scene cache and every scheduler (main thread).
void OnFrameworkLevelUnloaded();
}  // namespace Pinwale
