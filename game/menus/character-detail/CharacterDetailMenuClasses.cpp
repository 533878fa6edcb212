#include "game/menus/character-detail/CharacterDetailMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CharacterDetailMenuClassesList = managed::ClassList<>;
static_assert(CharacterDetailMenuClassesList::kCount == CharacterDetailMenuClasses::kClassCount,
              "CharacterDetailMenuClasses.h counts the folder's list");
}  // namespace

void CharacterDetailMenuClasses::Register(managed::Image* image) { CharacterDetailMenuClassesList::Register(image); }
}  // namespace Vantor
