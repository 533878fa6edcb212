/*
 * Spawns enemies group by group from spawn points, keeps the shared static list of them, answers
 * range and target queries over it, and deals the stage's drops out to them. A spawn point becomes
 * a group object under this transform, and its formation gives each enemy a place within it.
 * Deaths come back through delegates: an enemy's leaves the shared list, a group's removes the
 * front group and shows the next. The drop queues must be filled before a block is dealt, and the
 * block's enemies must already be in the list by then.
 */
#include "game/battle/managers/EnemiesManager.h"

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/Collections.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/model/PreDrawnDrops.h"
#include "game/model/QuestBlockObjects.h"
#include "game/model/QuestStage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Managers {
namespace {
using Games::QuestBattle::EnemyGroupController;
using Games::QuestBattle::Map::FormationsPositions;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using Positions = System::Collections::Generic::List<Vector3>;

// A live enemy's game object when it is alive and active in the hierarchy, else null.
GameObject* ActiveObjectOf(EnemiesManager::Enemy* enemy) {
    GameObject* gameObject = enemy->get_gameObject();
    return managed::IsAlive(gameObject) && gameObject->get_activeInHierarchy() ? gameObject : nullptr;
}

// Tests the enemy first, because ActiveObjectOf calls through the pointer without a check.
bool EnemyActive(EnemiesManager::Enemy* enemy) { return managed::IsAlive(enemy) && ActiveObjectOf(enemy) != nullptr; }

// Half the body size: the enemy's own record, else its boss record, else 0.5.
float EnemyHalfSize(EnemiesManager::Enemy* enemy) {
    // A record with a collision size of 3 gives 1.5. An ordinary record wins even if the object
    // also carries a Boss.
    if (Model::Orvels::MEnemy* row = enemy->get_EnemyModel()) return float(row->get_CollisionSize()) * 0.5f;
    if (auto* boss = enemy->GetComponent<Games::QuestBattle::Characters::Boss>()) {
        if (Model::Orvels::MBoss* row = boss->get_BossModel()) return float(row->get_CollisionSize()) * 0.5f;
    }
    return 0.5f;
}

// Goes from the last child to the first, so the indices still to come stay valid even if a child
// leaves the parent during the walk. The parent itself is kept.
void DestroyGroupObjects(Transform* parent) {
    for (int32_t i = parent->get_childCount() - 1; i >= 0; --i)
        MorvaEngine::Object::Destroy(parent->GetChild(i)->get_gameObject());
}
}  // namespace

// OnDestroy does not clear Instance, so the liveness test is what turns a destroyed manager into
// null for callers.
EnemiesManager* EnemiesManager::get_Instance() { return managed::IsAlive(Instance.Get()) ? Instance.Get() : nullptr; }

// Makes the list on first use, since it is static and can be asked for before any Reset. Callers
// here rely on never getting null.
EnemiesManager::EnemyList* EnemiesManager::Enemies() {
    if (enemies.Get() == nullptr) enemies = managed::New<EnemyList>();
    return enemies.Get();
}

EnemiesManager::EnemyList* EnemiesManager::GetEnemies() { return Enemies(); }

void EnemiesManager::Awake() {
    Instance = this;
    if (!groups) groups = managed::New<GroupList>();
}

void EnemiesManager::OnDestroy() { Reset(); }

// Puts new lists in place instead of clearing the old ones, so code still holding a list from
// GetEnemies keeps its entries but no longer sees changes. The index returns to 0 together with
// the groups because it serves as a position in them. The drop queues are left as they are.
void EnemiesManager::Reset() {
    enemies = managed::New<EnemyList>();
    groups = managed::New<GroupList>();
    enemyGroupIndex = 0;
    DestroyGroupObjects(get_transform());
}

// The group's ID, its name and its position in groups all come from enemyGroupIndex: after a Reset
// the first spawn point gets 0, the second 1. That match holds only while no group has been
// removed, as GroupHasBeenKilled shortens the list without lowering the index. Groups that belong
// together are therefore made before the first of them dies.
void EnemiesManager::InstantiateEnemyGroup(SpawnPoint* spawnPoint, float formationRange) {
    auto* go = managed::New<GameObject>(System::String::New("EnemyGroup_" + std::to_string(enemyGroupIndex)));
    Transform* t = go->get_transform();
    t->set_parent(get_transform());
    t->set_position(spawnPoint->get_Location().get_Position());
    t->set_eulerAngles(Vector3{0, float(spawnPoint->get_Location().AngleY), 0});
    auto* group = go->AddComponent<EnemyGroupController>();
    group->ID = enemyGroupIndex;
    group->OnEnemyKilled = managed::Combine(
        group->OnEnemyKilled, managed::NewDelegate<Pinwale::Action<Enemy*>>(this, &EnemiesManager::EnemyHasBeenKilled));
    group->OnGroupKilled = managed::Combine(
        group->OnGroupKilled, managed::NewDelegate<System::Action>(this, &EnemiesManager::GroupHasBeenKilled));
    group->Position = spawnPoint->get_Location().get_Position();
    // Without a living controlled character the group starts with a null Target.
    Games::QuestBattle::Characters::Playable* target = playablesManager ? playablesManager->get_Playable() : nullptr;
    group->Target = managed::IsAlive(target) ? target->get_transform() : nullptr;
    // Must come before InstantiateFormation, since InstantiateEnemy looks the group up at
    // enemyGroupIndex. For the same reason the index goes up only after the formation is made.
    groups->Add(group);
    InstantiateFormation(spawnPoint, t, formationRange);
    ++enemyGroupIndex;
}

void EnemiesManager::InstantiateFormation(SpawnPoint* spawnPoint, Transform* container, float formationRange) {
    DestroyGroupObjects(container);
    switch (spawnPoint->get_FormationType()) {
        case Model::EnemyFormationType::Inline:
            InstantiateInlineFormation(spawnPoint, container, formationRange);
            break;
        case Model::EnemyFormationType::Triangle:
            InstantiateTriangleFormation(spawnPoint, container, formationRange);
            break;
        case Model::EnemyFormationType::Block:
            InstantiateBlockFormation(spawnPoint, container, formationRange);
            break;
        case Model::EnemyFormationType::Circle:
            InstantiateCircleFormation(spawnPoint, container, formationRange);
            break;
        case Model::EnemyFormationType::Circle_Exploded:
            InstantiateCircleExplodedFormation(spawnPoint, container, formationRange);
            break;
        // Any other formation type leaves the group without enemies.
        default:
            break;
    }
}

// Pairs enemy k with position k, so positions needs at least as many entries as the spawn point
// has enemies. A spawn point with no enemy list makes nothing.
void EnemiesManager::InstantiatePositions(SpawnPoint* spawnPoint, Transform* container, Positions* positions) {
    Model::QuestEnemySpawnPoint::EnemyList* masters = spawnPoint->get_Enemies();
    for (int32_t k = 0; masters != nullptr && k < masters->Count(); ++k)
        InstantiateEnemy(masters->get_Item(k), positions->get_Item(k), container, false);
}

namespace {
// Takes a missing enemy list as zero, so the formations and the drop draw both treat such a point
// as empty.
int32_t SpawnCount(Model::QuestEnemySpawnPoint* point) {
    return point->get_Enemies() != nullptr ? point->get_Enemies()->Count() : 0;
}
}  // namespace

// The formation is sized by SpawnCount over the same enemy list that InstantiatePositions walks,
// which keeps positions and enemies equal in number. The triangle, block and circle versions
// depend on this too.
void EnemiesManager::InstantiateInlineFormation(SpawnPoint* spawnPoint, Transform* container, float formationRange) {
    InstantiatePositions(spawnPoint, container,
                         FormationsPositions::GetInlineFormation(SpawnCount(spawnPoint), formationRange));
}

void EnemiesManager::InstantiateTriangleFormation(SpawnPoint* spawnPoint, Transform* container, float formationRange) {
    InstantiatePositions(spawnPoint, container,
                         FormationsPositions::GetTriangleFormation(SpawnCount(spawnPoint), formationRange));
}

void EnemiesManager::InstantiateBlockFormation(SpawnPoint* spawnPoint, Transform* container, float formationRange) {
    InstantiatePositions(spawnPoint, container,
                         FormationsPositions::GetBlockFormation(SpawnCount(spawnPoint), formationRange));
}

void EnemiesManager::InstantiateCircleFormation(SpawnPoint* spawnPoint, Transform* container, float formationRange) {
    InstantiatePositions(spawnPoint, container,
                         FormationsPositions::GetCircleFormation(SpawnCount(spawnPoint), formationRange));
}

void EnemiesManager::InstantiateCircleExplodedFormation(SpawnPoint* spawnPoint, Transform* container,
                                                        float formationRange) {
    InstantiateCircleFormation(spawnPoint, container, formationRange);
}

// A free enemy joins no group: it goes straight to its found-target state, and its death is not
// hooked to a group here. A grouped one needs its group to stand at enemyGroupIndex already. Both
// kinds enter the shared list.
void EnemiesManager::InstantiateEnemy(Model::Orvels::MEnemy* mEnemy, Vector3 position, Transform* container,
                                      bool isFreeGroup) {
    GameObject* go = CreateEnemy(mEnemy, container);
    auto* enemy = go->GetComponent<Enemy>();
    enemy->Initialize();
    if (isFreeGroup) {
        enemy->ShiftToHasFoundTarget();
    } else {
        EnemyGroupController* group = groups->get_Item(enemyGroupIndex);
        // The first link of the death chain: the enemy tells its group, and the group's
        // OnEnemyKilled, hooked in InstantiateEnemyGroup, leads back to EnemyHasBeenKilled here.
        enemy->OnDead = managed::Combine(
            enemy->OnDead, managed::NewDelegate<Enemy::EnemyHandler>(group, &EnemyGroupController::EnemyHasBeenKilled));
        enemy->set_EnemyGroupController(group);
        group->Enemies->Add(enemy);
    }
    // Local values, so the formation follows the place and the AngleY that InstantiateEnemyGroup
    // gave the container.
    go->get_transform()->set_localPosition(position);
    go->get_transform()->set_localEulerAngles(Vector3{0, 0, 0});
    Enemies()->Add(enemy);
    // Lowers the flag that EnemyHasBeenKilled raises when the list runs empty.
    AllEnemiesKilled = false;
}

// Touches the shared list alone: unlike InstantiateEnemy it hooks no death handler, joins no group
// and leaves AllEnemiesKilled unchanged.
void EnemiesManager::AddEnemyToList(Enemy* enemy) { Enemies()->Add(enemy); }

// The front of the list is the group being fought; when it dies it is removed, and the next one
// moves to position 0.
EnemyGroupController* EnemiesManager::get_CurrentGroup() {
    return groups && groups->Count() > 0 ? groups->get_Item(0) : nullptr;
}

// The index is a position in groups, not a group's ID, and must be in range. Once the first group
// is gone, the group with ID 1 is found at index 0. All groups are hidden first, so just the
// chosen one shows.
void EnemiesManager::DisplayGroup(int32_t index, bool isPlayVoice) {
    for (int32_t i = 0; i < groups->Count(); ++i) groups->get_Item(i)->get_gameObject()->SetActive(false);
    groups->get_Item(index)->DisplayGroup(isPlayVoice);
}

EnemiesManager::GameObjectList* EnemiesManager::GetEnemiesInRadius(Vector3 center, float radius) {
    auto* found = managed::New<GameObjectList>();
    EnemyList* list = Enemies();
    for (int32_t i = 0; i < list->Count(); ++i) {
        Enemy* enemy = list->get_Item(i);
        // The plain fields before the lookups that ask the engine; the game object asked for once.
        if (enemy == nullptr || enemy->IsDead || !managed::IsAlive(enemy)) continue;
        GameObject* gameObject = ActiveObjectOf(enemy);
        if (gameObject == nullptr) continue;
        const float d = Vector3::Distance(center, enemy->get_transform()->get_position());
        // Measures to the edge of the body, not its centre. With a radius of 2 and a collision
        // size of 3 the reach is 3.5: an enemy 3.4 away is found, one at exactly 3.5 is not.
        if (d < EnemyHalfSize(enemy) + radius) found->Add(gameObject);
    }
    return found;
}

// Compares centre distances without body size. An enemy held by another attacker counts as
// HeldByOtherPenalty farther away, so a free one somewhat behind it can win; with a null attacker
// no penalty applies. Null is returned when no enemy comes out below ClosestEnemyStartDistance,
// and on a tie the earlier list entry stays.
GameObject* EnemiesManager::GetClosestEnemy(Games::QuestBattle::Characters::CharaBase* attacker, Vector3 position) {
    EnemyList* list = Enemies();
    GameObject* closest = nullptr;
    float best = ClosestEnemyStartDistance;
    for (int32_t i = 0; i < list->Count(); ++i) {
        Enemy* enemy = list->get_Item(i);
        // The plain fields before the lookups that ask the engine; the game object asked for once.
        if (enemy == nullptr || !enemy->IsTargetable || enemy->IsDead || !managed::IsAlive(enemy)) continue;
        GameObject* gameObject = ActiveObjectOf(enemy);
        if (gameObject == nullptr) continue;
        float d = Vector3::Distance(position, enemy->get_transform()->get_position());
        if (attacker != nullptr && enemy->AttackerStock && enemy->AttackerStock.Get() != attacker)
            d += HeldByOtherPenalty;
        if (d < best) {
            best = d;
            closest = gameObject;
        }
    }
    return closest;
}

// Passes over enemies whose object is inactive, such as those under a group that DisplayGroup has
// hidden. UnStopAllEnemies and ShitfToHasFoundTargetEnemies use the same test.
void EnemiesManager::StopAllEnemies() {
    EnemyList* list = Enemies();
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (EnemyActive(list->get_Item(i))) list->get_Item(i)->StopEnemy();
    }
}

void EnemiesManager::UnStopAllEnemies() {
    EnemyList* list = Enemies();
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (EnemyActive(list->get_Item(i))) list->get_Item(i)->UnStopEnemy();
    }
}

void EnemiesManager::ShitfToHasFoundTargetEnemies() {
    EnemyList* list = Enemies();
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (EnemyActive(list->get_Item(i))) list->get_Item(i)->ShiftToHasFoundTarget();
    }
}

// Walks a copy, so a removal from the shared list while an enemy is being destroyed cannot make
// the loop skip one. Bosses and enemies without a CharacterStatus are not destroyed, but the final
// Clear takes them out of the list as well, so the queries here no longer find them.
void EnemiesManager::DestroyAllEnemies() {
    EnemyList* list = Enemies();
    auto* copy = managed::New<EnemyList>();
    copy->AddRange(list);
    for (int32_t i = 0; i < copy->Count(); ++i) {
        Enemy* enemy = copy->get_Item(i);
        if (!managed::IsAlive(enemy) || !enemy->CharacterStatus) continue;
        if (enemy->CharacterStatus->IsBoss) continue;
        enemy->DestroyEnemy();
    }
    list->Clear();
}

// With the holders forgotten, GetClosestEnemy goes by distance alone until enemies are held again.
void EnemiesManager::ClearEnemiesAttackerStock() {
    EnemyList* list = Enemies();
    for (int32_t i = 0; i < list->Count(); ++i) list->get_Item(i)->AttackerStock = nullptr;
}

// Shuffles a copy, so the caller's list keeps its order and entries. Because the order is already
// random, later steps can simply take from the front. Null contents give an empty queue.
void EnemiesManager::SetUpDroppedContents(Model::QuestStage*, DropList* contents) {
    auto* copy = managed::New<DropList>();
    if (contents != nullptr) copy->AddRange(contents);
    managed::corlib::Random rng;
    StaticResource::RandomExtensions::Shuffle(rng, copy);
    preEnemyDroppedContents = copy;
}

// Keeps the caller's list itself, so pieces dealt later disappear from that list too. The share is
// rounded down but is at least 1: 7 pieces over 3 blocks give 2, while 2 pieces over 5 blocks give
// 0, raised to 1. What rounding leaves over is offered in the last block.
void EnemiesManager::CalculateAverageDroppedSoulpiecesPerBlock(Model::QuestStage* stage, SoulpieceList* soulpieces) {
    preDroppedSoulpieces = soulpieces;
    const int32_t blocks = stage->get_Blocks()->Count();
    const int32_t count = soulpieces != nullptr ? soulpieces->Count() : 0;
    averageSoulpiecesPerBlock = blocks > 0 ? count / blocks : 0;
    if (averageSoulpiecesPerBlock == 0) averageSoulpiecesPerBlock = 1;
}

// Decides how many of the remaining drops fall in this block by a draw over all enemies from this
// block on. Each enemy puts its block number in draws, and after the shuffle the first entries,
// one per drop left, are the winners. With 2 enemies in block 0, 3 in block 1 and 4 drops, draws
// might become 1, 0, 1, 1, 0: the first four hold one 0, so block 0 gets one drop and three stay
// for block 1. In the last block every entry matches, so it takes as many as its enemies allow.
void EnemiesManager::SetDroppedContentsToRandomEnemies(Model::QuestStage* stage, int32_t blockIndex) {
    auto* draws = managed::New<System::Collections::Generic::List<int32_t>>();
    Model::QuestStage::BlockList* blocks = stage->get_Blocks();
    for (int32_t b = blockIndex; b < blocks->Count(); ++b) {
        auto* points = blocks->get_Item(b)->get_EnemiesSpawnPoints();
        for (int32_t p = 0; points != nullptr && p < points->Count(); ++p) {
            for (int32_t e = 0; e < SpawnCount(points->get_Item(p)); ++e) draws->Add(b);
        }
    }
    managed::corlib::Random drawRng;
    StaticResource::RandomExtensions::Shuffle(drawRng, draws);
    DropList* drops = preEnemyDroppedContents.Get();
    const int32_t left = drops != nullptr ? drops->Count() : 0;
    int32_t n = 0;
    for (int32_t i = 0; i < left && i < draws->Count(); ++i) {
        if (draws->get_Item(i) == blockIndex) ++n;
    }
    EnemyList* list = Enemies();
    managed::corlib::Random enemyRng;
    // Reorders the shared list itself, so the first n entries are a random pick. Its order means
    // nothing afterwards.
    StaticResource::RandomExtensions::Shuffle(enemyRng, list);
    // Never more than the enemies here: a boss-free block's count comes from its own enemies.
    for (int32_t j = n - 1; j >= 0; --j) {
        // Skips instead of stopping, because j counts down and a lower one may still fit the list.
        // A null queue gives n = 0, so drops is not read here in that case.
        if (j >= list->Count() || drops->Count() == 0) continue;
        list->get_Item(j)->set_PreEnemyDroppedContents(drops->get_Item(0));
        drops->RemoveAt(0);
    }
}

// Offers just the front piece of the queue, and an enemy takes it when its element matches. A
// front piece that nobody matches holds back those behind it, and what is left waits for the next
// block.
void EnemiesManager::SetDroppedSoulpiecesToEnemies(Model::QuestStage* stage, int32_t blockIndex) {
    SoulpieceList* pieces = preDroppedSoulpieces.Get();
    const int32_t left = pieces != nullptr ? pieces->Count() : 0;
    // The last block may make as many passes as there are pieces left, so leftovers get their
    // final chance.
    if (blockIndex >= stage->get_Blocks()->Count() - 1) averageSoulpiecesPerBlock = left;
    if (left == 0 || averageSoulpiecesPerBlock < 1) return;
    EnemyList* list = Enemies();
    // The share limits the passes, not the pieces, as one pass can hand out several. Further
    // passes help enemies met too early: with pieces A, B and enemies of element B, A in that
    // order, the first pass gives A to the second enemy, and the next pass gives B to the first.
    for (int32_t pass = 0; pass < list->Count() && pass < averageSoulpiecesPerBlock; ++pass) {
        for (int32_t i = 0; i < list->Count() && pieces->Count() > 0; ++i) {
            Enemy* enemy = list->get_Item(i);
            // An enemy that already has a piece is passed over.
            if (enemy->DropSoulpiece != nullptr && enemy->DropSoulpiece->get_Amount() >= 1) continue;
            Model::Orvels::MEnemy* master = enemy->get_EnemyModel();
            // An enemy without its own record has no element to compare and gets nothing.
            if (master == nullptr || master->get_CharacterElementType() != pieces->get_Item(0).Attribute) continue;
            enemy->set_PreDroppedSoulpieces(pieces->get_Item(0));
            pieces->RemoveAt(0);
        }
    }
}

// The enemy leaves the list before the handlers run, so they see just the others. If a handler
// adds a new enemy to this list, the count stays above zero and the all-killed event is not
// raised. The flag is set before that event, so its handlers read it as true.
void EnemiesManager::EnemyHasBeenKilled(Enemy* enemy) {
    EnemyList* list = Enemies();
    list->Remove(enemy);
    if (OnEnemyKilled != nullptr) OnEnemyKilled->Invoke(enemy);
    if (list->Count() == 0) {
        AllEnemiesKilled = true;
        if (OnAllEnemiesKilled != nullptr) OnAllEnemiesKilled->Invoke();
    }
}

// Takes the dead group to be the one at position 0, which holds because groups are shown and
// fought from the front.
void EnemiesManager::GroupHasBeenKilled() {
    groups->RemoveAt(0);
    // Raised before the checks below, so a handler that finishes the quest keeps the next group
    // from being shown.
    if (OnEnemyGroupKilled != nullptr) OnEnemyGroupKilled->Invoke();
    Games::QuestBattle::QuestBattleController* controller = Games::QuestBattle::QuestBattleController::get_Instance();
    if (groups->Count() == 0 || (controller != nullptr && controller->IsFinishedQuest)) return;
    DisplayGroup(0, true);
    // The shake goes with the new group's appearance; without a follow camera the group still
    // shows.
    if (auto* camera = Games::QuestBattle::Cameras::FollowPlayable::get_Instance()) {
        camera->SetShakeVector(MorvaEngine::Vector2{0, 1.2f} * Vantor::Common::GameConstant::CameraShakeEnemySpawn,
                               0.25f);
    }
}

}  // namespace Vantor::Managers

MORVA_BIND(Vantor::Managers::EnemiesManager) {
    // Bound as static: the enemy list and both drop queues belong to the class, not to one manager
    // object. Reset replaces the list, while the queues stay until they are set up again.
    MORVA_STATIC_FIELD(Instance);
    MORVA_STATIC_FIELD(enemies);
    MORVA_STATIC_FIELD(preEnemyDroppedContents);
    MORVA_STATIC_FIELD(preDroppedSoulpieces);
    MORVA_FIELD(OnAllEnemiesKilled);
    MORVA_FIELD(OnEnemyGroupKilled);
    MORVA_FIELD(OnEnemyKilled);
    MORVA_FIELD(AllEnemiesKilled);
    MORVA_FIELD(playablesManager);
    MORVA_FIELD(groups, managed::FieldAttr::Private);
    MORVA_FIELD(enemyGroupIndex, managed::FieldAttr::Private);
    MORVA_FIELD(averageSoulpiecesPerBlock, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Reset);
    MORVA_METHOD(InstantiateEnemyGroup).Params("spawnPoint, formationRange");
    MORVA_METHOD(InstantiateFormation).Params("spawnPoint, container, formationRange");
    MORVA_METHOD(InstantiateInlineFormation).Params("spawnPoint, container, formationRange");
    MORVA_METHOD(InstantiateTriangleFormation).Params("spawnPoint, container, formationRange");
    MORVA_METHOD(InstantiateBlockFormation).Params("spawnPoint, container, formationRange");
    MORVA_METHOD(InstantiateCircleFormation).Params("spawnPoint, container, formationRange");
    MORVA_METHOD(InstantiateCircleExplodedFormation).Params("spawnPoint, container, formationRange");
    MORVA_METHOD(InstantiateEnemy).Params("mEnemy, position, container, isFreeGroup");
    MORVA_METHOD(AddEnemyToList).Params("enemy");
    MORVA_METHOD(GetEnemies);
    MORVA_GETTER(Groups);
    MORVA_GETTER(CurrentGroup);
    MORVA_METHOD(DisplayGroup).Params("index, isPlayVoice");
    MORVA_METHOD(GetEnemiesInRadius).Params("center, radius");
    // GetClosestEnemy has two overloads, so each is bound with its full signature; the bare name
    // would be ambiguous.
    MORVA_OVERLOAD(GetClosestEnemy, (MorvaEngine::GameObject *
                                     (Vantor::Games::QuestBattle::Characters::CharaBase*, MorvaEngine::Vector3)))
        .Params("attacker, position");
    MORVA_OVERLOAD(GetClosestEnemy, (MorvaEngine::GameObject * (MorvaEngine::Vector3))).Params("position");
    MORVA_METHOD(StopAllEnemies);
    MORVA_METHOD(UnStopAllEnemies);
    MORVA_METHOD(ShitfToHasFoundTargetEnemies);
    MORVA_METHOD(DestroyAllEnemies);
    MORVA_METHOD(ClearEnemiesAttackerStock);
    MORVA_METHOD(SetUpDroppedContents).Params("stage, contents");
    MORVA_METHOD(CalculateAverageDroppedSoulpiecesPerBlock).Params("stage, soulpieces");
    MORVA_METHOD(SetDroppedContentsToRandomEnemies).Params("stage, blockIndex");
    MORVA_METHOD(SetDroppedSoulpiecesToEnemies).Params("stage, blockIndex");
    MORVA_METHOD(EnemyHasBeenKilled).Params("enemy");
    MORVA_METHOD(GroupHasBeenKilled);
}
