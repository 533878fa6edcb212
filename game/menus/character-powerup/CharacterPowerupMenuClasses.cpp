/*
 * Gathers the types of the power-up menus into one compile-time list and registers them with a
 * managed image in a single call. The list covers the equipment hover, limit-break, power-up and
 * link types, and its length is checked against a count declared in the header. A new type
 * therefore needs its include, a place in the list and a higher count.
 */
#include "game/menus/character-powerup/CharacterPowerupMenuClasses.h"

#include "game/menus/character-powerup/BezierCurve.h"
#include "game/menus/character-powerup/CharacterLink.h"
#include "game/menus/character-powerup/CharacterPowerup.h"
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"
#include "game/menus/character-powerup/LimitBreakEffect.h"
#include "game/menus/character-powerup/LimitBreakModel.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "game/menus/character-powerup/ParticleSystemExtendCallback.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CharacterPowerupMenuClassesList = managed::ClassList<
    Menus::CharacterEquipment::HoverType, Menus::CharacterEquipment::SlotParameter,
    Menus::CharacterEquipment::EquipmentSlotDescriptionHover, Menus::LimitBreak::Bezier, ::BezierCurve,
    ::ParticleSystemExtendCallback, Menus::LimitBreak::AnimationState, Menus::LimitBreak::LimitBreakViewModel,
    Menus::LimitBreak::LimitBreakSimulator::Result, Menus::LimitBreak::LimitBreakSimulator,
    Menus::LimitBreak::GaugeInfo, Menus::LimitBreak::GaugeCalculator, Menus::LimitBreak::LimitBreakViewCommand,
    Menus::LimitBreak::LimitBreakApiCommand, Menus::LimitBreak::LimitBreakProgressState,
    Menus::LimitBreak::LimitBreakPanelProgress, Menus::LimitBreak::LimitBreakEffectPanel,
    Menus::LimitBreak::LimitBreakEffectController, Menus::LimitBreak::LimitBreakEffectManager,
    Menus::LimitBreak::UIManager, Menus::LimitBreak::GaugeTweener, Menus::LimitBreak::LimitBreakGaugeView,
    Menus::LimitBreak::CellView, Menus::LimitBreak::MaterialCharactersView, Menus::LimitBreak::LimitBreakAnimView,
    Menus::LimitBreak::LimitBreakInfoView, Menus::LimitBreak::LimitBreakScene, Menus::CharacterPowerup::PowerupScenes,
    Menus::CharacterPowerup::CharacterPowerupViewModel, Menus::CharacterPowerup::CharacterPowerupCommand,
    Menus::CharacterPowerup::CharacterPowerUpTabController, Menus::CharacterPowerup::CharacterPowerupView,
    Menus::CharacterPowerup::CharacterPowerupScene, ::CharacterLinkViewModel,
    Menus::CharacterLink::CharacterLinkCommand, Menus::CharacterLink::CharacterLinkSlotView,
    Menus::CharacterLink::CharacterLinkCharacterListItemView, Menus::CharacterLink::CharacterLinkView,
    Menus::CharacterLink::CharacterLinkScene>;
// Stops the build when the list and kClassCount differ, for example when a class is added to only
// one of them. Enums such as PowerupScenes take a place and count like classes. Only the number is
// compared, so a wrong order or one type swapped for another still compiles.
static_assert(CharacterPowerupMenuClassesList::kCount == CharacterPowerupMenuClasses::kClassCount,
              "CharacterPowerupMenuClasses.h counts the folder's list");
}  // namespace

// Gives other code one entry point, while the list itself stays private to this unit. Types are
// registered into the image passed in, following the list's order.
void CharacterPowerupMenuClasses::Register(managed::Image* image) { CharacterPowerupMenuClassesList::Register(image); }
}  // namespace Vantor
