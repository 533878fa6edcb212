#include "game/menus/receive-confirm/ReceiveConfirmMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ReceiveConfirmMenuClassesList = managed::ClassList<>;
static_assert(ReceiveConfirmMenuClassesList::kCount == ReceiveConfirmMenuClasses::kClassCount,
              "ReceiveConfirmMenuClasses.h counts the folder's list");
}  // namespace

void ReceiveConfirmMenuClasses::Register(managed::Image* image) { ReceiveConfirmMenuClassesList::Register(image); }
}  // namespace Vantor
