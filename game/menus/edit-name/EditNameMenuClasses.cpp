#include "game/menus/edit-name/EditNameMenuClasses.h"

#include "game/menus/edit-name/EditName.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::EditName;
// In registration order: a base before the classes that derive from it.
using EditNameMenuClassesList = managed::ClassList<EditNameCommand, EditNameView, EditNameScene>;
static_assert(EditNameMenuClassesList::kCount == EditNameMenuClasses::kClassCount,
              "EditNameMenuClasses.h counts the folder's list");
}  // namespace

void EditNameMenuClasses::Register(managed::Image* image) { EditNameMenuClassesList::Register(image); }
}  // namespace Vantor
