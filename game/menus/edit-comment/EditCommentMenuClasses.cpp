#include "game/menus/edit-comment/EditCommentMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using EditCommentMenuClassesList = managed::ClassList<>;
static_assert(EditCommentMenuClassesList::kCount == EditCommentMenuClasses::kClassCount,
              "EditCommentMenuClasses.h counts the folder's list");
}  // namespace

void EditCommentMenuClasses::Register(managed::Image* image) { EditCommentMenuClassesList::Register(image); }
}  // namespace Vantor
