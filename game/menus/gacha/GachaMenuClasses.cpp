/*
 * Hands the folder's managed classes to an image in one call, from a compile-time type list whose
 * order is the registration order. A new class needs its header here and a place in the list after
 * its base.
 */
#include "game/menus/gacha/GachaMenuClasses.h"

#include "game/menus/gacha/CharaGachaController.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/menus/gacha/GachaAnimationPlayer.h"
#include "game/menus/gacha/GachaAnimationScale.h"
#include "game/menus/gacha/GachaAnimationViews.h"
#include "game/menus/gacha/GachaCutSequence.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::Gacha;
// In registration order: a base before the classes that derive from it.
using GachaMenuClassesList =
    managed::ClassList<AutoScaleAdjustType, AnimationCutView, CharacterGachaAnimationCut, GachaCutSequence,
                       CharaGachaPlayer, CharaGachaPathManager, CharaGachaController, AutoScaleWidget, AutoScale,
                       CharacterScaleController, GachaAnimationPlayer, CharaGachaAnimationController,
                       GachaAnimationScreen, GachaAnimationView, CharaGachaAnimationView,
                       Debug::DebugCharacterGachaView>;
// Adding or removing a list entry without changing kClassCount in the header stops the build here,
// so the two counts can't drift apart.
static_assert(GachaMenuClassesList::kCount == GachaMenuClasses::kClassCount,
              "GachaMenuClasses.h counts the folder's list");
}  // namespace

void GachaMenuClasses::Register(managed::Image* image) { GachaMenuClassesList::Register(image); }
}  // namespace Vantor
