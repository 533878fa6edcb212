#include "game/menus/edit-name/EditNameMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using EditNameMenuClassesList = managed::ClassList<>;
static_assert(EditNameMenuClassesList::kCount == EditNameMenuClasses::kClassCount,
              "EditNameMenuClasses.h counts the folder's list");
}  // namespace

void EditNameMenuClasses::Register(managed::Image* image) { EditNameMenuClassesList::Register(image); }
}  // namespace Vantor
