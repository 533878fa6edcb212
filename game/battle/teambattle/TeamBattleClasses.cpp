/*
 * Hands the team battle's classes to the managed image as one typed list, so a single Register
 * call covers the whole family. The list's length is checked at compile time against the count the
 * header publishes.
 */
#include "game/battle/teambattle/TeamBattleClasses.h"

#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/Constants.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/TargetAndPositionInitializer.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace core = Games::TeamBattleCore;
namespace chara = Games::TeamBattleCore::Character;
// In registration order: a base before the classes that derive from it.
using TeamBattleClassesList =
    managed::ClassList<core::Constants, core::SceneState, chara::BattleTactics, chara::Team, chara::Team::SetupData,
                       chara::TeamFactory, chara::Character, chara::CharacterCircle, chara::CharacterFactory,
                       chara::TargetAndPositionInitializer, core::Item::SoulBomb, core::SoulBombsManager,
                       core::Map::Map, core::LookAtMode, core::CameraController, core::CameraController::ZoomInfo,
                       core::ResourceLoaderStateType, core::ResourceLoader, core::TeamBattleCoreController>;
// A class added to the list without raising kClassCount, or the other way round, stops the build
// here. Nested types such as Team::SetupData and CameraController::ZoomInfo count as entries of
// their own, which makes 19.
static_assert(TeamBattleClassesList::kCount == TeamBattleClasses::kClassCount,
              "TeamBattleClasses.h counts the folder's list");
}  // namespace

void TeamBattleClasses::Register(managed::Image* image) { TeamBattleClassesList::Register(image); }
}  // namespace Vantor
