#pragma once
// The bosses of the current map block and its barricades. Bosses are spawned hidden and shown one at a
// time in the same place: when one has finished falling the next takes its place in a puff of smoke.
// Barricades are collider walls with an effect; the destroyable ones open when every enemy is dead.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/managers/BaseCharaManager.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Vantor::Games::QuestBattle::Characters {
class Enemy;
}
namespace Vantor::Model::Orvels {
class MBoss;
class MBossAi;
class MQuestBlock;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Managers {
class EnemiesManager;
class PlayablesManager;

class BossManager : public BaseCharaManager {
    MORVA_CLASS("Vantor.Managers", BossManager, BaseCharaManager)
  public:
    using Enemy = Games::QuestBattle::Characters::Enemy;
    using EnemyList = System::Collections::Generic::List<Enemy*>;
    using EnemyEvent = Pinwale::Action<Enemy*>;
    using Vector3 = MorvaEngine::Vector3;

    static constexpr const char* ChangeEffectPath = "Effects/Game/Common/Battle/FX_SOE/FX_SOE_004";

    static BossManager* get_Instance();
    void Awake();
    // Every child object gone and a new empty boss list.
    void Reset();
    void InstantiateBoss(Vector3 position, float angleY, Model::Orvels::MBoss* bossModel, Model::Orvels::MBossAi* ai);
    // The boss at the index shown; one already shown hands over its place with the smoke, scaled by the
    // new boss's model height.
    void DisplayBoss(int32_t id);
    bool get_ContainBoss();
    bool get_AllBossesHasBeenKilled();
    void set_AllBossesHasBeenKilled(bool value) { allBossesHasBeenKilled = value; }
    Enemy* GetCurrentBoss() const { return latestDisplayedBoss.Get(); }
    static EnemyList* get_bosses();
    static void StopAllBosses();
    static void UnStopAllBosses();
    static void ShitfToHasFoundTargetBosses();
    void BossHasBeenKilled(Enemy* boss);
    void BossFinishedFalling(Enemy* boss);
    void BossHasBeenDestroyed(Enemy* boss);

    inline static managed::StaticRoot<BossManager> Instance{managed::StaticImage::Game};
    inline static managed::StaticRoot<EnemyList> bosses{managed::StaticImage::Game};
    EnemyEvent* OnBossKilled = nullptr;
    EnemyEvent* OnBossFinishedFalling = nullptr;
    EnemyEvent* OnBossDestroyed = nullptr;
    Model::Orvels::MQuestBlock* CurrentQuestBlock = nullptr;
    managed::Ref<EnemiesManager> enemiesManager;
    managed::Ref<PlayablesManager> playablesManager;
    bool allBossesHasBeenKilled = false;
    int32_t currentBoss = 0;
    managed::Ref<Enemy> latestDisplayedBoss;
};

class BarricadeManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Managers", BarricadeManager, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    static constexpr const char* BarricadeEffectPath = "Default/Prefabs/Effects/Game/Common/Battle/FX_MAP/FX_MAP_002";

    // Opens the destroyable barricades when the enemies manager reports the block's last enemy dead.
    void Start();
    // A "Barricade" wall: a 2 × 2 × 15 box collider whatever the record's width and length, and the effect
    // on the map layer.
    void InstantiateBarricade(Vector3 position, float angleY, float width, float length, bool isDestroyable);
    void AllEnemiesHasBeenKilled();
    void RemoveDestroyableBarricade();
    void Reset();

    managed::Ref<EnemiesManager> enemiesManager;
};

}  // namespace Vantor::Managers
