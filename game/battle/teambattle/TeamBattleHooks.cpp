/*
 * Forwards the battle core's requests to the AI, the HUD, the name labels, the result cut-ins and
 * the debug menu, mostly as short calls that look up their target afresh each time, so no state is
 * kept here. The exception is the HUD set-up: SetupHud fills the panels from the record, then
 * BindTeam subscribes them to the characters' events. From then on hits, deaths, HP changes and
 * status effects reach the HUD straight from the characters, without passing through these
 * functions again.
 */
#include "game/battle/teambattle/TeamBattleHooks.h"

#include "framework/core/logging/Logger.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/teambattle/AI/AiController.h"
#include "game/battle/teambattle/Debugger/DebugUtility.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/CutInResult.h"
#include "game/battle/teambattle/UI/PlayerNameUI.h"
#include "game/battle/teambattle/UI/SetupInfo.h"
#include "game/battle/teambattle/UI/SoulBombsUI.h"
#include "game/battle/teambattle/UI/TeamBattleUI.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Games::TeamBattleCore::Hooks {

AI::AiController* CreateAiController(Character::Character* owner) {
    return AI::GrobalAiController::get_Instance()->CreateAiController(owner);
}
// A character without an AI controller is passed over silently; the three functions below treat it
// the same way.
void StartAi(Character::Character* owner) {
    if (AI::AiController* ai = owner->get_AiController(); ai != nullptr) ai->StartBattle();
}
void EndAi(Character::Character* owner) {
    if (AI::AiController* ai = owner->get_AiController(); ai != nullptr) ai->EndBattle();
}
void OnAiDead(Character::Character* owner) {
    if (AI::AiController* ai = owner->get_AiController(); ai != nullptr) ai->OnDead();
}
void OnAiSuccessCollision(Character::Character* owner, Common::MapObject* collision) {
    if (AI::AiController* ai = owner->get_AiController(); ai != nullptr) ai->OnSuccessCollision(collision);
}
void OnGlobalAiAppearSoulBomb(Item::SoulBomb* soulBomb) {
    AI::GrobalAiController::get_Instance()->OnAppearSoulBomb(soulBomb);
}
void OnGlobalAiDisappearSoulBomb(Item::SoulBomb* soulBomb, Character::Character* character) {
    AI::GrobalAiController::get_Instance()->OnDisappearSoulBomb(soulBomb, character);
}

namespace {
using TeamCharacter = Character::Character;
using TeamSide = Character::Team;
namespace ui = ::Vantor::Games::TeamBattleCore::UI;

ui::UiController* Hud() { return ui::UiController::get_Instance(); }
// Null both when there is no HUD controller and when it holds no battle UI, so callers have a
// single pointer to test.
ui::TeamBattleUI* HudUi() {
    ui::UiController* hud = Hud();
    return hud != nullptr ? hud->get_TeamBattleUi() : nullptr;
}

// Character i on slot i of its side's panel; the side's stock on its gauge.
void BindTeam(TeamSide* team, ui::TeamUI* panel, ui::PlayerNameContainUI* labels) {
    // A missing team or panel leaves this side wholly unbound, floating labels included; the other
    // side is bound by its own call.
    if (team == nullptr || panel == nullptr) return;
    auto* characters = team->get_Characters();
    for (int32_t i = 0; i < characters->get_Count(); ++i) {
        TeamCharacter* character = characters->get_Item(i);
        // The label is set before the slot check, so a character beyond the panel's slots still
        // gets its floating name. With 5 characters and 4 slots, index 4 gets a label and the
        // warning but no thumbnail.
        if (labels != nullptr) labels->SetupItem(character);
        if (i >= panel->get_Characters()->get_Count()) {
            Pinwale::Logger::Get<ui::TeamBattleUI>()->Warn(managed::corlib::FormatString(
                u"TeamBattleUI : no slot {0} on the panel, the character is not shown.", i));
            continue;
        }
        ui::CharacterThumbnailUI* thumb = panel->get_Characters()->get_Item(i)->get_Thumbnail();
        // Only the player's own thumbnails take clicks, which is why ClearThumbnailClicks goes
        // through that panel alone.
        if (team->get_IsMine()) {
            thumb->AddOnClickThumbnail(managed::NewDelegate<ui::CharacterThumbnailUI::ClickHandler>(
                character, &TeamCharacter::OnClickThumnail));
        }
        // The event passes the base character type while OnDeadCharacter takes the team battle's
        // own, so the lambda ignores its argument and hands over the character captured here.
        character->add_OnDead(managed::NewDelegate<TeamCharacter::DeadHandler>(
            [thumb, character](Common::Character::Character*) { thumb->OnDeadCharacter(character); }));
        character->add_OnCollidedAttack(managed::NewDelegate<TeamCharacter::CollidedAttackEvent>(
            thumb, &ui::CharacterThumbnailUI::OnCollidedAttackCharacter));
        auto* status = character->get_Status();
        // Combined with the handlers already present, since a plain set would drop whoever listens
        // to the HP before the HUD does.
        status->set_OnUpdateHp(managed::Combine(
            status->get_OnUpdateHp(), managed::NewDelegate<Common::Character::Status::CharacterStatus::HpHandler>(
                                          thumb, &ui::CharacterThumbnailUI::UpdateHp)));
        ui::CharacterStatusEffectUI* mark = thumb->get_StatusEffect();
        // The mark is optional. Start and finish are subscribed together, so a mark that is put up
        // also has its way down.
        if (mark != nullptr) {
            character->add_OnStartStatusEffect(managed::NewDelegate<TeamCharacter::StatusEffectEvent>(
                mark, &ui::CharacterStatusEffectUI::StartStatusEffect));
            character->add_OnFinishStatusEffect(
                managed::NewDelegate<System::Action>(mark, &ui::CharacterStatusEffectUI::FinishStatusEffect));
        }
    }
    // Set, not combined as the HP handler is: the gauge replaces whatever handler the team had,
    // and a repeated set-up does not make it count twice.
    if (ui::SoulBombsUI* gauge = panel->get_SoulBombs(); gauge != nullptr)
        team->set_OnUpdateSoulBomb(
            managed::NewDelegate<TeamSide::SoulBombEvent>(gauge, &ui::SoulBombsUI::UpdateSoulBombCount));
}
}  // namespace

void SetupHud(TeamBattleCoreController* controller, Model::TeamBattlePlayResponse* record) {
    ui::TeamBattleUI* hud = HudUi();
    // Without a HUD nothing is bound and the characters' events simply have no listener from here;
    // the battle itself is not stopped.
    if (hud == nullptr) {
        Pinwale::Logger::Get<ui::TeamBattleUI>()->Warn(MORVA_LITERAL("UiController : no HUD in the scene."));
        return;
    }
    // Must come before BindTeam: a thumbnail accepts a click handler only once it is active and
    // has its view, which the slots' set-up provides.
    hud->Setup(ui::TeamSetupInfo::Create(record, true), ui::TeamSetupInfo::Create(record, false));
    // Hud() needs no test here because HudUi() has just returned a UI through it. The labels may
    // still be null, which BindTeam allows for.
    ui::PlayerNameContainUI* labels = Hud()->get_PlayerNameContainUi();
    BindTeam(controller->get_MyTeam(), hud->get_MyTeamUi(), labels);
    BindTeam(controller->get_OpponentTeam(), hud->get_OpponentTeamUi(), labels);
}
void StartHudAnimation(System::Action* onCompleted) {
    ui::TeamBattleUI* hud = HudUi();
    if (hud == nullptr) {
        if (onCompleted != nullptr) onCompleted->Invoke();
        return;
    }
    hud->StartAnimation(onCompleted);
}
void ClearThumbnailClicks() {
    ui::TeamBattleUI* hud = HudUi();
    // The panel is tested apart from the HUD, as a HUD may be present without its player side.
    if (hud == nullptr || hud->get_MyTeamUi() == nullptr) return;
    for (ui::CharacterUI* slot : *hud->get_MyTeamUi()->get_Characters()) slot->get_Thumbnail()->ClearOnClickThumbnail();
}
void HideHud(float duration) {
    if (ui::TeamBattleUI* hud = HudUi(); hud != nullptr) hud->Hide(duration);
}
MorvaEngine::Camera* UiCamera() {
    ui::UiController* hud = Hud();
    return hud != nullptr ? hud->get_UiCamera() : nullptr;
}
MorvaEngine::Transform* ResultParent() {
    ui::UiController* hud = Hud();
    return hud != nullptr ? hud->get_ResultParent() : nullptr;
}

void NameLabelsStartBattle() {
    ui::UiController* hud = Hud();
    // The label container is tested as well as the HUD, so a HUD without floating names is passed
    // over.
    if (hud != nullptr && hud->get_PlayerNameContainUi() != nullptr) hud->get_PlayerNameContainUi()->StartBattle();
}
void NameLabelsEndBattle() {
    ui::UiController* hud = Hud();
    if (hud != nullptr && hud->get_PlayerNameContainUi() != nullptr) hud->get_PlayerNameContainUi()->EndBattle();
}

// Win and lose are separate cut-in types, so the flag picks between two factory instantiations.
// Control returns to the core only through onCompleted.
void PlayResultCutIn(MorvaEngine::Transform* parent, bool isWin, System::Action* onCompleted) {
    if (isWin) {
        CutInResultFactory<CutInResultWin>::Create(parent)->StartCutIn(onCompleted);
    } else {
        CutInResultFactory<CutInResultLose>::Create(parent)->StartCutIn(onCompleted);
    }
}

// Whether the battle came from the debug menu, and the record it then uses, are held by
// DebugUtility; these three only pass the question on.
bool FromDebugMenuScene() { return Debugger::DebugUtility::get_FromDebugMenuScene(); }
Model::TeamBattlePlayResponse* DebugResponseData() { return Debugger::DebugUtility::get_ResponseData(); }
void FinishToDebugMenu() { Debugger::DebugUtility::GotoDebugMenuFromTeamBattleCore(); }

}  // namespace Vantor::Games::TeamBattleCore::Hooks
