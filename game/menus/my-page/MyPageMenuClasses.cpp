#include "game/menus/my-page/MyPageMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using MyPageMenuClassesList = managed::ClassList<>;
static_assert(MyPageMenuClassesList::kCount == MyPageMenuClasses::kClassCount,
              "MyPageMenuClasses.h counts the folder's list");
}  // namespace

void MyPageMenuClasses::Register(managed::Image* image) { MyPageMenuClassesList::Register(image); }
}  // namespace Vantor
