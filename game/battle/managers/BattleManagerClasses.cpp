/*
 * Hands this folder's classes to the managed image through one ClassList:
 * BattleManagerClasses::Register passes the image on, and the list registers its types in the
 * order they are written.
 */
#include "game/battle/managers/BattleManagerClasses.h"

#include "game/battle/managers/BaseCharaManager.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/CutInManagers.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/MapManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using BattleManagerClassesList =
    managed::ClassList<Managers::AmbientEffectType, Managers::ParticleEffectType, Managers::WalkingDustFxType,
                       Managers::EffectManager, Managers::BaseCharaManager, Managers::PlayablesManager,
                       Managers::BoxManager, Managers::EnemiesManager, Managers::BossManager,
                       Managers::BarricadeManager, Managers::EndPointDirection, Managers::EventsManager,
                       Games::Utils::BlobShadow, Managers::MapManager, Managers::GameManager,
                       Managers::CutInEffectManager, Managers::CutSceneAction, Managers::CutSceneManager,
                       Managers::AttackDisplayManager, Games::QuestBattle::Map::CutSceneMaster>;
// A class added to the list without raising kClassCount, or the reverse, stops the build here. The
// count covers every entry, value types such as CutSceneAction as well as managers: at present 20
// entries against a constant of 20.
static_assert(BattleManagerClassesList::kCount == BattleManagerClasses::kClassCount,
              "BattleManagerClasses.h counts the folder's list");
}  // namespace

// The list type is local to this source file, so other code reaches it only through this call and
// the header stays free of the manager includes.
void BattleManagerClasses::Register(managed::Image* image) { BattleManagerClassesList::Register(image); }
}  // namespace Vantor
