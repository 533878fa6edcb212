#include "game/menus/receive-confirm/ReceiveConfirmMenuClasses.h"

#include "game/menus/receive-confirm/ReceiveConfirmPopup.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::ReceiveConfirmPopup;
// In registration order: a base before the classes that derive from it.
using ReceiveConfirmMenuClassesList =
    managed::ClassList<ReceiveConfirmPopupCommand, ReceiveItemView, ReceiveConfirmPopupView, ReceiveConfirmPopupScene>;
static_assert(ReceiveConfirmMenuClassesList::kCount == ReceiveConfirmMenuClasses::kClassCount,
              "ReceiveConfirmMenuClasses.h counts the folder's list");
}  // namespace

void ReceiveConfirmMenuClasses::Register(managed::Image* image) { ReceiveConfirmMenuClassesList::Register(image); }
}  // namespace Vantor
