/*
 * Collects the script-visible classes of the soul piece screens and popups into one compile-time
 * list and registers them with a managed image. The list's order is the registration order, so a
 * new class has to go after its base. Register holds no state of its own and passes the image
 * straight to the list.
 */
#include "game/menus/soul-piece/SoulPieceMenuClasses.h"

#include "game/menus/soul-piece/ExpSelectionPopup.h"
#include "game/menus/soul-piece/PowerUpPanels.h"
#include "game/menus/soul-piece/SoulPieceBoard.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "game/menus/soul-piece/SoulPieceView.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace SP = Menus::SoulPiece;
namespace PU = Menus::SoulPiece::View::PowerUp;
namespace ST = Menus::SoulPiece::View::PowerUp::Status;
namespace EX = Menus::SoulPiece::View::PowerUp::Exp;
// In registration order: a base before the classes that derive from it.
using SoulPieceMenuClassesList = managed::ClassList<
    SP::PurchaseType, SP::SoulPieceViewModel, SP::SoulPieceCommand, SP::SoulPieceScene, SP::View::SoulPieceRoadView,
    SP::SoulPieceNode, SP::SoulPieceView, PU::LinkSlotBaseView, PU::ExpUpView, PU::SoulPieceLevelUpView,
    PU::LevelLimitUpView, PU::LinkSlotView, PU::PlayerSkillView, SP::StrengthenButtonType, SP::StrengthenButtonHelper,
    SP::SoulPieceStatusUpView, ST::StatusUpPopupViewModel, ST::StatusUpPopupCommand, ST::StatusUpPopupScene,
    ST::StatusUpPopupView, EX::ExpSelectionPopupViewModel, EX::ExpSelectionPopupCommand, EX::ExpOrbSelector,
    EX::ExpSelectionPopupScene, EX::ExpSelectionPopupView>;
// A class added here without raising kClassCount, or the other way round, stops the build instead
// of leaving the two out of step.
static_assert(SoulPieceMenuClassesList::kCount == SoulPieceMenuClasses::kClassCount,
              "SoulPieceMenuClasses.h counts the folder's list");
}  // namespace

void SoulPieceMenuClasses::Register(managed::Image* image) { SoulPieceMenuClassesList::Register(image); }
}  // namespace Vantor
