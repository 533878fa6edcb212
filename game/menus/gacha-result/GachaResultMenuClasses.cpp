#include "game/menus/gacha-result/GachaResultMenuClasses.h"

#include "game/menus/gacha-result/CharaGachaResult.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::CharaGachaResult;
// In registration order: a base before the classes that derive from it.
using GachaResultMenuClassesList =
    managed::ClassList<CharaGachaResultViewModel, CharaGachaResultCommand, CharaGachaResultItemView,
                       CharaGachaResultView, CharaGachaResultScene>;
static_assert(GachaResultMenuClassesList::kCount == GachaResultMenuClasses::kClassCount,
              "GachaResultMenuClasses.h counts the folder's list");
}  // namespace

void GachaResultMenuClasses::Register(managed::Image* image) { GachaResultMenuClassesList::Register(image); }
}  // namespace Vantor
