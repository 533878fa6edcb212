/*
 * Builds the compile-time list of the battle HUD's managed classes and passes it to an image
 * through one call. The list holds enums and plain data types next to the widgets, and draws on
 * several namespaces, the global one included. A type has to be named in it to be registered by
 * this call, and its length must match the count published in the header.
 */
#include "game/battle/hud/BattleHudClasses.h"

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/BattleNotices.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/ComboUI.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/EnemyGuideUI.h"
#include "game/battle/hud/NavigatorArrow.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/TutorialOverlays.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/hud/VirtualPad.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
namespace utils = Games::QuestBattle::Utils;
namespace ui = Games::QuestBattle::UI;
using BattleHudClassesList = managed::ClassList<
    Games::QuestBattle::UI::CharacterStatus, utils::ColorType, utils::ActionType, utils::ColorPattern,
    utils::ActionPattern, utils::DamageUIPatterns, Games::QuestBattle::UI::DamageUI, Games::QuestBattle::UI::ComboUI,
    ui::StatusUI, ui::CharacterStatusUI, ui::GaugeUI, ui::EnemyGaugeUI, ui::BossGauge, ui::BossGaugeUI,
    ui::LowHPWarningEffect, ui::BuffItemsUI, ui::FriendName, ui::ChargeButton, ui::ChargeExButton, ui::AttackUI,
    ui::VirtualPadState, ui::VirtualController, ui::VirtualPad, Games::Common::UI::VirtualPadState,
    Games::Common::UI::VirtualPad, Games::Common::UI::InputController, ui::AutoModeButtonUI, ui::OptionsUI,
    ui::UIController, ui::LoadingUI, ui::DebugUI, ui::QuestDebugView, Games::QuestBattle::FreezeCamera,
    Games::QuestBattle::SkillcutsOptionalParameters, ::IconUITween, ::ShakeUITween, ui::NavigationArrow,
    ::NavigatorArrow, ::EnemyGuideUIController, ::GetItemInfoUI, ::GetItemInfosContainerUI, ::EnhanceInfoUI,
    ::EnhanceInfosContainerUI, ui::TutorialUIBase, ui::TutorialDialogBoxUI, ui::GuideArrowUIDirection, ui::GuideArrowUI,
    ui::FingerMoveUI, ui::FingerDashUIStates, ui::FingerDashUI, ui::FingerTapUI, ui::FingerTapPointUIState,
    ui::FingerTapPointUI, ui::TutorialUI>;
// Fails the build when a class is added or removed here without the header's count following: a
// 55th entry against a count of 54 stops compilation. It compares only the number, so a wrong
// order or one class swapped for another still compiles.
static_assert(BattleHudClassesList::kCount == BattleHudClasses::kClassCount,
              "BattleHudClasses.h counts the folder's list");
}  // namespace

// The list type stays private to this source; callers see only this function and need none of the
// widget headers.
void BattleHudClasses::Register(managed::Image* image) { BattleHudClassesList::Register(image); }
}  // namespace Vantor
