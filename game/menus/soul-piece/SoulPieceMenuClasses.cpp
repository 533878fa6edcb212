#include "game/menus/soul-piece/SoulPieceMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using SoulPieceMenuClassesList = managed::ClassList<>;
static_assert(SoulPieceMenuClassesList::kCount == SoulPieceMenuClasses::kClassCount,
              "SoulPieceMenuClasses.h counts the folder's list");
}  // namespace

void SoulPieceMenuClasses::Register(managed::Image* image) { SoulPieceMenuClassesList::Register(image); }
}  // namespace Vantor
