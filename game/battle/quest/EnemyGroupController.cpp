/*
 * Drives one group of enemies through waiting, waking and dying, with the Enemies list as the
 * state its methods share. Update checks each frame whether the controlled character is close
 * enough, and once it is, HasFoundTarget shuts the check off. DisplayGroup can run at any point,
 * as it neither reads nor changes that flag. Kills come in from outside through
 * EnemyHasBeenKilled, which shrinks the list until the last removal ends the group.
 */
#include "game/battle/quest/EnemyGroupController.h"

#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MEnemy.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::QuestBattle {

EnemyGroupController::EnemyGroupController() : Enemies(managed::New<EnemyList>()) {}

void EnemyGroupController::Update() {
    // Target only switches the check on; the distance below is measured to the character
    // PlayablesManager returns.
    if (!Target || HasFoundTarget) return;
    Managers::PlayablesManager* players = Managers::PlayablesManager::get_Instance();
    Characters::Playable* controlled = players != nullptr ? players->get_Playable() : nullptr;
    if (!managed::IsAlive(controlled)) return;
    const float distance =
        MorvaEngine::Vector3::Distance(controlled->get_transform()->get_position(), get_transform()->get_position());
    // Height counts in this distance, and exactly 10 does not wake the group.
    if (!(distance < WakeDistance)) return;
    for (int32_t i = 0; i < Enemies->Count(); ++i) Enemies->get_Item(i)->ShiftToHasFoundTarget();
    HasFoundTarget = true;
    // Handlers run after every member has been shifted and the flag set, so they see a fully woken
    // group.
    if (OnTargetFound != nullptr) OnTargetFound->Invoke(this);
}

// An enemy without a model still gets its effect, but no sound.
void EnemyGroupController::DisplayGroup(bool isPlayVoice) {
    get_gameObject()->SetActive(true);
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    for (int32_t i = 0; i < Enemies->Count(); ++i) {
        Enemy* enemy = Enemies->get_Item(i);
        if (effects != nullptr) effects->InstanciateDisplayEnemyEffect(enemy->get_transform());
        if (isPlayVoice && enemy->get_EnemyModel() != nullptr) {
            Vantor::Common::SoundManager::get_Instance()->PlaySeSpawn(enemy->get_EnemyModel()->get_Resource3DId(),
                                                                      enemy->get_gameObject());
        }
    }
}

void EnemyGroupController::EnemyHasBeenKilled(Enemy* enemy) {
    // A repeated report, or an enemy of another group, stops here, so no kill is announced twice.
    if (!Enemies->Contains(enemy)) return;
    if (OnEnemyKilled != nullptr) OnEnemyKilled->Invoke(enemy);
    // Removal follows OnEnemyKilled, so its handlers still find the enemy in the list, while
    // OnGroupKilled handlers find the list empty.
    Enemies->Remove(enemy);
    if (Enemies->Count() == 0 && OnGroupKilled != nullptr) OnGroupKilled->Invoke();
}

}  // namespace Vantor::Games::QuestBattle

MORVA_BIND(Vantor::Games::QuestBattle::EnemyGroupController) {
    MORVA_FIELD(OnTargetFound);
    MORVA_FIELD(OnEnemyKilled);
    MORVA_FIELD(OnGroupKilled);
    MORVA_FIELD(Enemies);
    MORVA_FIELD(Target);
    MORVA_FIELD(HasFoundTarget);
    MORVA_FIELD(Position);
    MORVA_FIELD(ID);
    MORVA_CTOR();
    MORVA_METHOD(Update);
    MORVA_METHOD(DisplayGroup).Params("isPlayVoice");
    MORVA_METHOD(EnemyHasBeenKilled).Params("enemy");
}
