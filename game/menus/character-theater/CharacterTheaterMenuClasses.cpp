#include "game/menus/character-theater/CharacterTheaterMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CharacterTheaterMenuClassesList = managed::ClassList<>;
static_assert(CharacterTheaterMenuClassesList::kCount == CharacterTheaterMenuClasses::kClassCount,
              "CharacterTheaterMenuClasses.h counts the folder's list");
}  // namespace

void CharacterTheaterMenuClasses::Register(managed::Image* image) { CharacterTheaterMenuClassesList::Register(image); }
}  // namespace Vantor
