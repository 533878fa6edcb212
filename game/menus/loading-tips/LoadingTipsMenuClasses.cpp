#include "game/menus/loading-tips/LoadingTipsMenuClasses.h"

#include "game/menus/loading-tips/LoadingTipsView.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using LoadingTipsMenuClassesList =
    managed::ClassList<Menus::LoadingTips::RadarChart, Menus::LoadingTips::LoadingTipsView>;
static_assert(LoadingTipsMenuClassesList::kCount == LoadingTipsMenuClasses::kClassCount,
              "LoadingTipsMenuClasses.h counts the folder's list");
}  // namespace

void LoadingTipsMenuClasses::Register(managed::Image* image) { LoadingTipsMenuClassesList::Register(image); }
}  // namespace Vantor
