#include "game/masterdata/store/MasterStoreClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using MasterStoreClassesList = managed::ClassList<>;
static_assert(MasterStoreClassesList::kCount == MasterStoreClasses::kClassCount,
              "MasterStoreClasses.h counts the folder's list");
}  // namespace

void MasterStoreClasses::Register(managed::Image* image) { MasterStoreClassesList::Register(image); }
}  // namespace Vantor
