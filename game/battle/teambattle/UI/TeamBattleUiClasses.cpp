/*
 * Gathers the team battle HUD's managed classes into one compile-time list and hands that list, in
 * its order, to the managed image given by the caller.
 */
#include "game/battle/teambattle/UI/TeamBattleUiClasses.h"

#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/CutInResult.h"
#include "game/battle/teambattle/UI/EnhanceUI.h"
#include "game/battle/teambattle/UI/PlayerNameUI.h"
#include "game/battle/teambattle/UI/SetupInfo.h"
#include "game/battle/teambattle/UI/SoulBombsUI.h"
#include "game/battle/teambattle/UI/TeamBattleUI.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace ui = Games::TeamBattleCore::UI;
// In registration order: a base before the classes that derive from it.
using TeamBattleUiClassesList = managed::ClassList<
    ui::CharacterSetupInfo, ui::TeamSetupInfo, ui::PlayerNameUI, ui::PlayerNameContainUI,
    ui::CharacterThumbnailEffectUI, ui::CharacterStatusEffectUI, ui::CharacterThumbnailUI, ui::CharacterUI,
    ui::SoulBombsUI, ui::EnhanceTitleUI, ui::TacticsEnhanceUI, ui::TeamEffectsDescriptionItemUI,
    ui::TeamEffectsSingleUI::Item, ui::TeamEffectsSingleUI, ui::TeamEffectsEnhanceUI, ui::BuffItemsUI, ui::EnhanceUI,
    ui::TeamUI, ui::TeamBattleUI, ui::DamageContainsUI, ui::ResultWinEventBridge, ui::UiController,
    Games::TeamBattleCore::CutInResult, Games::TeamBattleCore::CutInResultWin, Games::TeamBattleCore::CutInResultLose>;
// Compares only the number of entries, 25 on both sides now: a class added to one side alone stops
// the build, but a wrong order or one class swapped for another passes.
static_assert(TeamBattleUiClassesList::kCount == TeamBattleUiClasses::kClassCount,
              "TeamBattleUiClasses.h counts the folder's list");
}  // namespace

// The list type stays private to this source, so callers need only the header's forward
// declaration of the image, not the UI headers.
void TeamBattleUiClasses::Register(managed::Image* image) { TeamBattleUiClassesList::Register(image); }
}  // namespace Vantor
