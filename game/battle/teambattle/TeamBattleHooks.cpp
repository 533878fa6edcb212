#include "game/battle/teambattle/TeamBattleHooks.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "platform/managed/Delegate.h"

namespace Vantor::Games::TeamBattleCore::Hooks {

AI::AiController* CreateAiController(Character::Character*) {
    ReportPendingHook(PendingHook::TeamBattleAi);
    return nullptr;
}
void StartAi(Character::Character*) { ReportPendingHook(PendingHook::TeamBattleAi); }
void EndAi(Character::Character*) { ReportPendingHook(PendingHook::TeamBattleAi); }
void OnAiDead(Character::Character*) { ReportPendingHook(PendingHook::TeamBattleAi); }
void OnAiSuccessCollision(Character::Character*, Common::MapObject*) { ReportPendingHook(PendingHook::TeamBattleAi); }
void OnGlobalAiAppearSoulBomb(Item::SoulBomb*) { ReportPendingHook(PendingHook::TeamBattleAi); }
void OnGlobalAiDisappearSoulBomb(Item::SoulBomb*, Character::Character*) {
    ReportPendingHook(PendingHook::TeamBattleAi);
}

void SetupHud(TeamBattleCoreController*, Model::TeamBattlePlayResponse*) {
    ReportPendingHook(PendingHook::TeamBattleHud);
}
void StartHudAnimation(System::Action* onCompleted) {
    ReportPendingHook(PendingHook::TeamBattleHud);
    if (onCompleted != nullptr) onCompleted->Invoke();
}
void ClearThumbnailClicks() { ReportPendingHook(PendingHook::TeamBattleHud); }
void HideHud(float) { ReportPendingHook(PendingHook::TeamBattleHud); }
MorvaEngine::Camera* UiCamera() {
    ReportPendingHook(PendingHook::TeamBattleHud);
    return nullptr;
}
MorvaEngine::Transform* ResultParent() {
    ReportPendingHook(PendingHook::TeamBattleHud);
    return nullptr;
}

void NameLabelsStartBattle() { ReportPendingHook(PendingHook::TeamBattleNameLabels); }
void NameLabelsEndBattle() { ReportPendingHook(PendingHook::TeamBattleNameLabels); }

void PlayResultCutIn(MorvaEngine::Transform*, bool, System::Action* onCompleted) {
    ReportPendingHook(PendingHook::TeamBattleResultCutIn);
    if (onCompleted != nullptr) onCompleted->Invoke();
}

bool FromDebugMenuScene() {
    ReportPendingHook(PendingHook::TeamBattleDebugBridge);
    return false;
}
Model::TeamBattlePlayResponse* DebugResponseData() { return nullptr; }
void FinishToDebugMenu() {}

}  // namespace Vantor::Games::TeamBattleCore::Hooks
