/*
 * Hands the AI family of classes, enums and states to the managed image through one type list.
 * Register runs the whole list against the image it is given, and the header's count is held
 * against the list when the code is compiled.
 */
#include "game/battle/teambattle/AI/TeamBattleAiClasses.h"

#include "game/battle/teambattle/AI/AiController.h"
#include "game/battle/teambattle/AI/AiStates.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace ai = Games::TeamBattleCore::AI;
// In registration order: a base before the classes that derive from it.
using TeamBattleAiClassesList =
    managed::ClassList<ai::AiStateType, ai::AiAttackType, ai::AiGetSoulBombType, ai::AiController, ai::AiState,
                       ai::AiStateNone, ai::AiStateWait, ai::AiStateAttackBase, ai::AiStateStandardAttack,
                       ai::AiStateExSkill, ai::AiStateMakeSpace, ai::AiStateGetSoulBomb, ai::AiStateMachine,
                       ai::GrobalAiController>;
// Adding or removing a list entry without changing kClassCount stops the build here.
static_assert(TeamBattleAiClassesList::kCount == TeamBattleAiClasses::kClassCount,
              "TeamBattleAiClasses.h counts the folder's list");
}  // namespace

void TeamBattleAiClasses::Register(managed::Image* image) { TeamBattleAiClassesList::Register(image); }
}  // namespace Vantor
