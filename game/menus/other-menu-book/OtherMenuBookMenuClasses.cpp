#include "game/menus/other-menu-book/OtherMenuBookMenuClasses.h"

#include "game/menus/other-menu-book/OtherMenuBook.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::OtherMenuBook;
// In registration order: a base before the classes that derive from it.
using OtherMenuBookMenuClassesList =
    managed::ClassList<BookViewModel, BookCommand, BookItemView, BookListView, BookView, OtherMenuBookScene>;
static_assert(OtherMenuBookMenuClassesList::kCount == OtherMenuBookMenuClasses::kClassCount,
              "OtherMenuBookMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuBookMenuClasses::Register(managed::Image* image) { OtherMenuBookMenuClassesList::Register(image); }
}  // namespace Vantor
