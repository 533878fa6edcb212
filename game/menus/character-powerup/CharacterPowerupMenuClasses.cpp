#include "game/menus/character-powerup/CharacterPowerupMenuClasses.h"

#include "game/menus/character-powerup/BezierCurve.h"
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"
#include "game/menus/character-powerup/LimitBreakModel.h"
#include "game/menus/character-powerup/ParticleSystemExtendCallback.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CharacterPowerupMenuClassesList =
    managed::ClassList<Menus::CharacterEquipment::HoverType, Menus::CharacterEquipment::SlotParameter,
                       Menus::CharacterEquipment::EquipmentSlotDescriptionHover, Menus::LimitBreak::Bezier,
                       ::BezierCurve, ::ParticleSystemExtendCallback, Menus::LimitBreak::AnimationState,
                       Menus::LimitBreak::LimitBreakViewModel, Menus::LimitBreak::LimitBreakSimulator::Result,
                       Menus::LimitBreak::LimitBreakSimulator, Menus::LimitBreak::GaugeInfo,
                       Menus::LimitBreak::GaugeCalculator, Menus::LimitBreak::LimitBreakViewCommand,
                       Menus::LimitBreak::LimitBreakApiCommand>;
static_assert(CharacterPowerupMenuClassesList::kCount == CharacterPowerupMenuClasses::kClassCount,
              "CharacterPowerupMenuClasses.h counts the folder's list");
}  // namespace

void CharacterPowerupMenuClasses::Register(managed::Image* image) { CharacterPowerupMenuClassesList::Register(image); }
}  // namespace Vantor
