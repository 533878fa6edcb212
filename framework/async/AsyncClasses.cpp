#include "framework/async/AsyncClasses.h"

#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using AsyncClassesList = managed::ClassList<>;
static_assert(AsyncClassesList::kCount == AsyncClasses::kClassCount, "AsyncClasses.h counts the folder's list");
}  // namespace

void AsyncClasses::Register(managed::Image* image) { AsyncClassesList::Register(image); }
}  // namespace Pinwale
