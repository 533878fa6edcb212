/*
 * Names the managed classes of the co-op battle once, as a compile-time type list, and hands that
 * list to a managed image for registration. The list decides both which classes become known to
 * the image and in which order, so a new class has to be placed after its base and after the
 * interfaces it declares, as EnemyAI stands after IEnemyAIProxy. Enums such as PlayableCommandType
 * are entries too and count like classes.
 */
#include "game/battle/coop/CoopBattleClasses.h"

#include "game/battle/coop/CoopCharacters.h"
#include "game/battle/coop/CoopFlow.h"
#include "game/battle/coop/CoopRoom.h"
#include "game/battle/coop/CoopUI.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace core = Games::CoQuestBattle::Core;
namespace scene = Games::CoQuestBattle::Core::Scene;
namespace game = Games::CoQuestBattle::Core::Game;
namespace chara = Games::CoQuestBattle::Core::Characters;
namespace ai = Games::CoQuestBattle::Core::Characters::AI;
namespace ui = Games::CoQuestBattle::Core::UI;
// In registration order: a base before the classes that derive from it.
using CoopBattleClassesList = managed::ClassList<
    chara::PlayableCommandType, chara::PlayableCommand, core::PhotonCustomTypes, core::PhotonController::State,
    core::PhotonController, scene::StateType, game::StateType, core::Controller, core::GameController, core::Map,
    core::DebugGUI, scene::SceneState, scene::PreparePhotonState, scene::WaitingRoomState, scene::LoadResourceState,
    scene::PlayState, scene::SceneStateMachine, scene::WaitingRoomController, game::GameState, game::StateNone,
    game::PrepareState, game::PlayState, game::GameStateMachine, chara::CommandBuffer,
    chara::AttackTypeToPlayableCommand, chara::CoQuestBattleCharacterStateIdle, chara::CoQuestBattleCharacterStateRun,
    chara::CoQuestBattleCharacterStateDash, chara::CoQuestBattleCharacterStateAttack,
    chara::CoQuestBattleCharacterStateExSkill, chara::CoQuestBattleCharacterStateDamage,
    chara::CoQuestBattleCharacterStateDead, chara::PhotonTransformView, chara::Playable, chara::PlayableController,
    chara::Enemy, core::CharacterContainer, core::EnemyContainer, ai::IEnemyAIProxy, ai::EnemyAIGlobalConfig,
    ai::EnemyAIStateType, ai::EnemyAIState, ai::EnemyAIStateNone, ai::EnemyAIStateTargeting, ai::EnemyAIStateAttack,
    ai::EnemyAIStateMachine, ai::EnemyAI, ui::UIController, ui::ChargeButton, ui::ChargeExButton, ui::AttackUI,
    ui::StatusGaugeUI>;
// Adding or removing an entry above without changing kClassCount stops the build here, instead of
// leaving the header with a stale number.
static_assert(CoopBattleClassesList::kCount == CoopBattleClasses::kClassCount,
              "CoopBattleClasses.h counts the folder's list");
}  // namespace

// The list lives in an anonymous namespace, so this call is the way in for the rest of the
// program.
void CoopBattleClasses::Register(managed::Image* image) { CoopBattleClassesList::Register(image); }
}  // namespace Vantor
