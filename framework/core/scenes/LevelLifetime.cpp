#include "framework/core/scenes/LevelLifetime.h"

#include "Runtime/Player/LevelLoading.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/scheduling/Schedulers.h"

namespace Pinwale {

void OnFrameworkLevelUnloaded() {
    SceneCache::OnDestroy();
    SchedulerBase::DestroyAll();
}

void InstallFrameworkLevelHooks() { GetLevelLoadingHooks().levelObjectsUnloaded = &OnFrameworkLevelUnloaded; }

}  // namespace Pinwale
