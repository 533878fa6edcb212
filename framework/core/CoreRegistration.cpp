#include "framework/core/CoreRegistration.h"

#include <mutex>

#include "framework/core/caching/CacheAdapter.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/contexts/Context.h"
#include "framework/core/lang/Case.h"
#include "framework/core/lang/Enumeration.h"
#include "framework/core/lang/Tuple.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/mapping/Mappers.h"
#include "framework/core/scenes/SceneTransitionSupport.h"
#include "framework/core/scheduling/Schedulers.h"
#include "framework/core/text/NamedFormat.h"
#include "framework/core/text/QueryParameter.h"
#include "framework/core/threading/MainThreadDispatcher.h"

namespace Pinwale {
void RegisterFrameworkCoreClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterLoggingClasses();
        RegisterMappingClasses();
        RegisterTupleClasses();
        RegisterCaseClasses();
        RegisterQueryParameterClasses();
        Extensions::RegisterNamedFormatClasses();
    });
}

void RegisterFrameworkClientClasses() {
    RegisterFrameworkThreadingClasses();
    RegisterFrameworkCachingClasses();
    RegisterEnumerationClasses();
    RegisterCacheAdapterClasses();
    RegisterContextClasses();
    RegisterSchedulerClasses();
    RegisterSceneTransitionClasses();
}
}  // namespace Pinwale
