/*
 * Connects the engine's level-unload hook to SceneCache::OnDestroy; repeated installation simply
 * stores the same function pointer again.
 */
#include "framework/core/scenes/LevelLifetime.h"

#include "Runtime/Player/LevelLoading.h"
#include "framework/core/caching/Caches.h"

namespace Pinwale {

void OnFrameworkLevelUnloaded() { SceneCache::OnDestroy(); }

void InstallFrameworkLevelHooks() { GetLevelLoadingHooks().levelObjectsUnloaded = &OnFrameworkLevelUnloaded; }

}  // namespace Pinwale
