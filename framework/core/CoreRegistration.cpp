#include "framework/core/CoreRegistration.h"

#include <mutex>

#include "framework/core/lang/Case.h"
#include "framework/core/lang/Tuple.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/mapping/Mappers.h"

namespace Pinwale {
void RegisterFrameworkCoreClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterLoggingClasses();
        RegisterMappingClasses();
        RegisterTupleClasses();
        RegisterCaseClasses();
    });
}
}  // namespace Pinwale
