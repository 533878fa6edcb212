#include "framework/web/WebClasses.h"

#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using WebClassesList = managed::ClassList<>;
static_assert(WebClassesList::kCount == WebClasses::kClassCount, "WebClasses.h counts the folder's list");
}  // namespace

void WebClasses::Register(managed::Image* image) { WebClassesList::Register(image); }
}  // namespace Pinwale
