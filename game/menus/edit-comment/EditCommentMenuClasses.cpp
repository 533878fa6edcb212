#include "game/menus/edit-comment/EditCommentMenuClasses.h"

#include "game/menus/edit-comment/EditComment.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::EditComment;
// In registration order: a base before the classes that derive from it.
using EditCommentMenuClassesList = managed::ClassList<EditCommentCommand, EditCommentView, EditCommentScene>;
static_assert(EditCommentMenuClassesList::kCount == EditCommentMenuClasses::kClassCount,
              "EditCommentMenuClasses.h counts the folder's list");
}  // namespace

void EditCommentMenuClasses::Register(managed::Image* image) { EditCommentMenuClassesList::Register(image); }
}  // namespace Vantor
