#include "game/menus/other-menu-serial/OtherMenuSerialMenuClasses.h"

#include "game/menus/other-menu-serial/OtherMenuSerial.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::OtherMenuSerial;
// In registration order: a base before the classes that derive from it.
using OtherMenuSerialMenuClassesList =
    managed::ClassList<SerialCommand, SerialCodeInputForm, OtherMenuSerialController>;
static_assert(OtherMenuSerialMenuClassesList::kCount == OtherMenuSerialMenuClasses::kClassCount,
              "OtherMenuSerialMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuSerialMenuClasses::Register(managed::Image* image) { OtherMenuSerialMenuClassesList::Register(image); }
}  // namespace Vantor
