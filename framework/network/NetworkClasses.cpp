#include "framework/network/NetworkClasses.h"

#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using NetworkClassesList = managed::ClassList<>;
static_assert(NetworkClassesList::kCount == NetworkClasses::kClassCount, "NetworkClasses.h counts the folder's list");
}  // namespace

void NetworkClasses::Register(managed::Image* image) { NetworkClassesList::Register(image); }
}  // namespace Pinwale
