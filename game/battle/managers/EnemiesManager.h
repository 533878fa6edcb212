#pragma once
// The ordinary enemies of the current map block: one group per spawn point in its formation, one group
// shown at a time, the live list the hit tests and the AI query, the kill events, and the block's share
// of the drops the server drew before the battle.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/managers/BaseCharaManager.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Games::QuestBattle {
class EnemyGroupController;
}
namespace Vantor::Games::QuestBattle::Characters {
class CharaBase;
class Enemy;
}  // namespace Vantor::Games::QuestBattle::Characters
namespace Vantor::Model {
class QuestEnemySpawnPoint;
class QuestStage;
struct PreDroppedSoulpieces;
struct PreEnemyDroppedContents;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MEnemy;
}

namespace Vantor::Managers {
class PlayablesManager;

class EnemiesManager : public BaseCharaManager {
    MORVA_CLASS("Vantor.Managers", EnemiesManager, BaseCharaManager)
  public:
    using Enemy = Games::QuestBattle::Characters::Enemy;
    using EnemyList = System::Collections::Generic::List<Enemy*>;
    using GroupList = System::Collections::Generic::List<Games::QuestBattle::EnemyGroupController*>;
    using GameObjectList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    using DropList = System::Collections::Generic::List<Model::PreEnemyDroppedContents>;
    using SoulpieceList = System::Collections::Generic::List<Model::PreDroppedSoulpieces>;
    using SpawnPoint = Model::QuestEnemySpawnPoint;
    using Vector3 = MorvaEngine::Vector3;

    static constexpr float ClosestEnemyStartDistance = 999999.0f;
    static constexpr float HeldByOtherPenalty = 100.0f;

    static EnemiesManager* get_Instance();
    void Awake();
    void OnDestroy();
    // New empty enemy and group lists, the group count back to 0, every child object gone.
    void Reset();

    void InstantiateEnemyGroup(SpawnPoint* spawnPoint, float formationRange);
    void InstantiateFormation(SpawnPoint* spawnPoint, MorvaEngine::Transform* container, float formationRange);
    void InstantiateInlineFormation(SpawnPoint* spawnPoint, MorvaEngine::Transform* container, float formationRange);
    void InstantiateTriangleFormation(SpawnPoint* spawnPoint, MorvaEngine::Transform* container, float formationRange);
    void InstantiateBlockFormation(SpawnPoint* spawnPoint, MorvaEngine::Transform* container, float formationRange);
    void InstantiateCircleFormation(SpawnPoint* spawnPoint, MorvaEngine::Transform* container, float formationRange);
    void InstantiateCircleExplodedFormation(SpawnPoint* spawnPoint, MorvaEngine::Transform* container,
                                            float formationRange);
    void InstantiateEnemy(Model::Orvels::MEnemy* mEnemy, Vector3 position, MorvaEngine::Transform* container,
                          bool isFreeGroup);
    void AddEnemyToList(Enemy* enemy);

    static EnemyList* GetEnemies();
    GroupList* get_Groups() const { return groups.Get(); }
    Games::QuestBattle::EnemyGroupController* get_CurrentGroup();
    void DisplayGroup(int32_t index, bool isPlayVoice);

    // Active, living enemies strictly nearer than half their body size plus the radius (3-D distance).
    static GameObjectList* GetEnemiesInRadius(Vector3 center, float radius);
    // The nearest targetable, living, active enemy, 100 farther when another character holds it; the
    // earliest of equals; null when none.
    static MorvaEngine::GameObject* GetClosestEnemy(Games::QuestBattle::Characters::CharaBase* attacker,
                                                    Vector3 position);
    static MorvaEngine::GameObject* GetClosestEnemy(Vector3 position) { return GetClosestEnemy(nullptr, position); }
    static void StopAllEnemies();
    static void UnStopAllEnemies();
    static void ShitfToHasFoundTargetEnemies();
    // Every enemy but the bosses removed; the list emptied, bosses included.
    static void DestroyAllEnemies();
    void ClearEnemiesAttackerStock();

    void SetUpDroppedContents(Model::QuestStage* stage, DropList* contents);
    void CalculateAverageDroppedSoulpiecesPerBlock(Model::QuestStage* stage, SoulpieceList* soulpieces);
    void SetDroppedContentsToRandomEnemies(Model::QuestStage* stage, int32_t blockIndex);
    void SetDroppedSoulpiecesToEnemies(Model::QuestStage* stage, int32_t blockIndex);

    void EnemyHasBeenKilled(Enemy* enemy);
    void GroupHasBeenKilled();

    inline static managed::StaticRoot<EnemiesManager> Instance{managed::StaticImage::Game};
    inline static managed::StaticRoot<EnemyList> enemies{managed::StaticImage::Game};
    inline static managed::StaticRoot<DropList> preEnemyDroppedContents{managed::StaticImage::Game};
    inline static managed::StaticRoot<SoulpieceList> preDroppedSoulpieces{managed::StaticImage::Game};

    System::Action* OnAllEnemiesKilled = nullptr;
    System::Action* OnEnemyGroupKilled = nullptr;
    Pinwale::Action<Enemy*>* OnEnemyKilled = nullptr;
    bool AllEnemiesKilled = false;
    managed::Ref<PlayablesManager> playablesManager;
    managed::Ptr<GroupList> groups;
    int32_t enemyGroupIndex = 0;
    int32_t averageSoulpiecesPerBlock = 0;

  private:
    static EnemyList* Enemies();
    void InstantiatePositions(SpawnPoint* spawnPoint, MorvaEngine::Transform* container,
                              System::Collections::Generic::List<Vector3>* positions);
};

}  // namespace Vantor::Managers
