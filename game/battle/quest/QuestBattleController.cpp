#include "game/battle/quest/QuestBattleController.h"

#include "framework/core/logging/Logger.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Games::QuestBattle {
namespace {
managed::StaticRoot<QuestBattleController> s_instance{managed::StaticImage::Game};
}  // namespace

QuestBattleController::QuestBattleController() : logger(Pinwale::Logger::Get<QuestBattleController>()) {}

QuestBattleController* QuestBattleController::get_Instance() {
    return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr;
}

void QuestBattleController::Awake() { s_instance = this; }

void QuestBattleController::SetLockForEx() {
    if (isExLock) logger->Error(MORVA_LITERAL("既にExロック設定されています。"));
    isExLock = true;
}

void QuestBattleController::SetUnlockForEx() {
    if (!isExLock) logger->Error(MORVA_LITERAL("既にExロック解除されています。"));
    isExLock = false;
}

bool QuestBattleController::get_IsControllableOnQuest() {
    if (characterTheater && characterTheater->get_IsPlaying()) return false;
    return !IsFinishedQuest;
}

}  // namespace Vantor::Games::QuestBattle

MORVA_BIND(Vantor::Games::QuestBattle::QuestBattleController) {
    MORVA_FIELD(IsFinishedQuest);
    MORVA_FIELD(OnQuestFinish);
    MORVA_FIELD(OnNextBlockStart);
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(logger);
    MORVA_FIELD(isExLock, managed::FieldAttr::Private);
    MORVA_CTOR();
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_GETTER(IsExLock);
    MORVA_METHOD(SetLockForEx);
    MORVA_METHOD(SetUnlockForEx);
    MORVA_GETTER(IsControllableOnQuest);
}
