#include "framework/async/AsyncClasses.h"

#include "framework/async/AsyncOperationScript.h"
#include "framework/async/Operations.h"
#include "framework/async/ReadyOperations.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
namespace O = MorvaOps;
namespace A = MorvaOps::MorvaAsync;
// In registration order: a base before the classes that derive from it.
using AsyncClassesList =
    managed::ClassList<O::OperationOutputs, O::OperationErrors, O::OperationProgress, O::OpsGenericDefinitions,
                       A::AsyncOperationErrors, A::Executor, A::AsyncOperationDelegate, A::InvokeAfterDelay,
                       A::InvokeAfterFrame, A::InvokeNextFrame>;
static_assert(AsyncClassesList::kCount == AsyncClasses::kClassCount, "AsyncClasses.h counts the folder's list");
}  // namespace

void AsyncClasses::Register(managed::Image* image) { AsyncClassesList::Register(image); }
}  // namespace Pinwale
