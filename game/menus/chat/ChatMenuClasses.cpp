#include "game/menus/chat/ChatMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ChatMenuClassesList = managed::ClassList<>;
static_assert(ChatMenuClassesList::kCount == ChatMenuClasses::kClassCount,
              "ChatMenuClasses.h counts the folder's list");
}  // namespace

void ChatMenuClasses::Register(managed::Image* image) { ChatMenuClassesList::Register(image); }
}  // namespace Vantor
