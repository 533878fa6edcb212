/*
 * Spawns the bosses of a map block hidden, shows one at a time and passes their death events on to
 * outside listeners. InstantiateBoss hooks three handlers to each boss; a kill takes the boss off
 * the shared static list, and the end of its fall brings up whichever boss is then first. The kill
 * therefore has to be handled before the fall for the next boss to appear. The barricade code
 * builds walls as children of its own object and removes the destroyable ones when the enemies
 * manager raises its all-killed event.
 */
#include "game/battle/managers/BossManager.h"

#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor::Managers {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;

// Destroys every child of the parent. Walking from the last index down keeps the remaining indices
// valid whether a child leaves the parent at once or later. Both managers' Reset use it.
void DestroyBossObjects(Transform* parent) {
    for (int32_t i = parent->get_childCount() - 1; i >= 0; --i)
        MorvaEngine::Object::Destroy(parent->GetChild(i)->get_gameObject());
}

// Calls fn on each listed boss, hidden ones included. fn must not take bosses off the list: a
// removal during the walk would shift the next boss into the index just visited and skip it.
template <class F>
void EachBoss(F&& fn) {
    BossManager::EnemyList* list = BossManager::get_bosses();
    for (int32_t i = 0; i < list->Count(); ++i) fn(list->get_Item(i));
}
}  // namespace

// The static handle can outlast the manager's object, so a destroyed manager reads as null here
// and callers need only a null test.
BossManager* BossManager::get_Instance() { return managed::IsAlive(Instance.Get()) ? Instance.Get() : nullptr; }

// Created on first use, so the static helpers get an empty list rather than null before any boss
// was spawned.
BossManager::EnemyList* BossManager::get_bosses() {
    if (bosses.Get() == nullptr) bosses = managed::New<EnemyList>();
    return bosses.Get();
}

void BossManager::Awake() { Instance = this; }

// Puts a new list in place instead of clearing the old one, so code still holding the old list
// keeps its contents.
void BossManager::Reset() {
    DestroyBossObjects(get_transform());
    bosses = managed::New<EnemyList>();
}

// The boss is placed, wired and listed before it is hidden; it stays inactive until DisplayBoss
// picks its index. The index is the spawn order as long as no earlier boss has been killed.
void BossManager::InstantiateBoss(Vector3 position, float angleY, Model::Orvels::MBoss* bossModel,
                                  Model::Orvels::MBossAi* ai) {
    GameObject* go = CreateBoss(bossModel, ai, get_transform());
    auto* boss = go->GetComponent<Games::QuestBattle::Characters::Boss>();
    go->get_transform()->set_localPosition(position);
    go->get_transform()->set_eulerAngles(Vector3{0, angleY, 0});
    // Combine adds this manager's handler to those already on the event, so handlers attached
    // while the boss was created still run.
    boss->OnDead =
        managed::Combine(boss->OnDead, managed::NewDelegate<EnemyEvent>(this, &BossManager::BossHasBeenKilled));
    boss->OnFinishedFalling = managed::Combine(
        boss->OnFinishedFalling, managed::NewDelegate<EnemyEvent>(this, &BossManager::BossFinishedFalling));
    boss->OnDestroyed =
        managed::Combine(boss->OnDestroyed, managed::NewDelegate<EnemyEvent>(this, &BossManager::BossHasBeenDestroyed));
    // The boss goes on two lists: the enemies manager's, which treats it as an enemy, and this
    // one, which drives the display order.
    enemiesManager->AddEnemyToList(boss);
    get_bosses()->Add(boss);
    // Each spawn reopens the fight; otherwise a flag left true by an earlier boss would report
    // this one as beaten.
    allBossesHasBeenKilled = false;
    go->SetActive(false);
}

// The id is an index into the current list, not a record id, and must be below its count. Indices
// shift down as killed bosses leave.
void BossManager::DisplayBoss(int32_t id) {
    currentBoss = id;
    Enemy* next = get_bosses()->get_Item(id);
    if (latestDisplayedBoss) {
        const Vector3 at = latestDisplayedBoss->get_transform()->get_position();
        next->get_transform()->set_position(at);
        // No smoke object while the effects are switched off: the change happens without it.
        if (GameObject* smoke = EffectManager::get_Instance()->EmitFromAB(MORVA_LITERAL(ChangeEffectPath), at)) {
            const float m = next->ModelHeight;
            smoke->get_transform()->set_localScale(Vector3{m, m, m});
        }
        // The old boss is hidden before the new one is activated, so showing the boss that is
        // already on display still leaves it active.
        latestDisplayedBoss->get_gameObject()->SetActive(false);
    }
    latestDisplayedBoss = next;
    next->get_gameObject()->SetActive(true);
}

bool BossManager::get_ContainBoss() { return get_bosses()->Count() > 0; }

// A block without bosses counts as cleared. With bosses still listed the answer is the flag, which
// the setter can also raise from outside.
bool BossManager::get_AllBossesHasBeenKilled() { return !get_ContainBoss() || allBossesHasBeenKilled; }

void BossManager::StopAllBosses() {
    EachBoss([](Enemy* boss) { boss->StopEnemy(); });
}

void BossManager::UnStopAllBosses() {
    EachBoss([](Enemy* boss) {
        boss->UnStopEnemy();
        boss->ShiftToHasFoundTarget();
    });
}

void BossManager::ShitfToHasFoundTargetBosses() {
    EachBoss([](Enemy* boss) { boss->ShiftToHasFoundTarget(); });
}

// The list and the flag are updated before the event is raised, so a listener that asks
// AllBossesHasBeenKilled already sees this death counted.
void BossManager::BossHasBeenKilled(Enemy* boss) {
    EnemyList* list = get_bosses();
    list->Remove(boss);
    if (list->Count() == 0) allBossesHasBeenKilled = true;
    if (OnBossKilled != nullptr) OnBossKilled->Invoke(boss);
}

// Index 0 is the next boss because the dead one has left the list. With bosses A and B, A's death
// leaves [B], and the end of A's fall shows B; after B's death the list is empty and nothing is
// shown.
void BossManager::BossFinishedFalling(Enemy* boss) {
    if (get_bosses()->Count() > 0) DisplayBoss(0);
    if (OnBossFinishedFalling != nullptr) OnBossFinishedFalling->Invoke(boss);
}

void BossManager::BossHasBeenDestroyed(Enemy* boss) {
    if (OnBossDestroyed != nullptr) OnBossDestroyed->Invoke(boss);
}

// ---- Barricades.

void BarricadeManager::Start() {
    // enemiesManager must be assigned before Start runs. Combine keeps the other listeners of the
    // event.
    enemiesManager->OnAllEnemiesKilled =
        managed::Combine(enemiesManager->OnAllEnemiesKilled,
                         managed::NewDelegate<System::Action>(this, &BarricadeManager::AllEnemiesHasBeenKilled));
}

// The position is in world space and is set after parenting, so the manager's own transform does
// not shift the wall.
void BarricadeManager::InstantiateBarricade(Vector3 position, float angleY, float, float, bool isDestroyable) {
    auto* go = managed::New<GameObject>(MORVA_LITERAL("Barricade"));
    Transform* t = go->get_transform();
    t->set_parent(get_transform());
    t->set_position(position);
    t->set_eulerAngles(Vector3{0, angleY, 0});
    go->AddComponent<Games::QuestBattle::Map::Barricade>()->IsDestroyable = isDestroyable;
    auto* wall = go->AddComponent<MorvaEngine::BoxCollider>();
    // In the wall's own space this box spans x 0 to 2, y 0 to 2 and z -7.5 to 7.5, so the given
    // position is the middle of one long bottom edge, not the centre.
    wall->set_center(Vector3{1, 1, 0});
    wall->set_size(Vector3{2, 2, 15});
    // Without the effect prefab the barricade still blocks, since the collider is already in
    // place.
    if (auto* effect = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(BarricadeEffectPath))) {
        Transform* e = effect->get_transform();
        e->set_parent(t);
        e->set_localPosition(Vector3{0, 0, 0});
        e->set_eulerAngles(t->get_eulerAngles());
        Vantor::Utils::LayersUtils::SetLayerRecursively(effect, MORVA_LITERAL("Map"));
    }
}

void BarricadeManager::AllEnemiesHasBeenKilled() { RemoveDestroyableBarricade(); }

// Children without a Barricade component and those not marked destroyable stay; Reset is what
// clears them.
void BarricadeManager::RemoveDestroyableBarricade() {
    Transform* own = get_transform();
    for (int32_t i = own->get_childCount() - 1; i >= 0; --i) {
        GameObject* child = own->GetChild(i)->get_gameObject();
        auto* barricade = child->GetComponent<Games::QuestBattle::Map::Barricade>();
        if (barricade != nullptr && barricade->IsDestroyable) MorvaEngine::Object::Destroy(child);
    }
}

void BarricadeManager::Reset() { DestroyBossObjects(get_transform()); }

}  // namespace Vantor::Managers

MORVA_BIND(Vantor::Managers::BossManager) {
    MORVA_STATIC_FIELD(Instance);
    MORVA_STATIC_FIELD(bosses);
    MORVA_FIELD(OnBossKilled);
    MORVA_FIELD(OnBossFinishedFalling);
    MORVA_FIELD(OnBossDestroyed);
    MORVA_FIELD(CurrentQuestBlock);
    MORVA_FIELD(enemiesManager);
    MORVA_FIELD(playablesManager);
    MORVA_FIELD(allBossesHasBeenKilled, managed::FieldAttr::Private);
    MORVA_FIELD(currentBoss, managed::FieldAttr::Private);
    MORVA_FIELD(latestDisplayedBoss, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Reset);
    MORVA_METHOD(InstantiateBoss).Params("position, angleY, bossModel, ai");
    MORVA_METHOD(DisplayBoss).Params("id");
    MORVA_GETTER(ContainBoss);
    // Bound as a property because it has a setter too; ContainBoss, Instance and bosses are bound
    // as getters only.
    MORVA_PROPERTY(AllBossesHasBeenKilled);
    MORVA_METHOD(GetCurrentBoss);
    MORVA_GETTER(bosses);
    MORVA_METHOD(StopAllBosses);
    MORVA_METHOD(UnStopAllBosses);
    MORVA_METHOD(ShitfToHasFoundTargetBosses);
    MORVA_METHOD(BossHasBeenKilled).Params("boss");
    MORVA_METHOD(BossFinishedFalling).Params("boss");
    MORVA_METHOD(BossHasBeenDestroyed).Params("boss");
}

MORVA_BIND(Vantor::Managers::BarricadeManager) {
    MORVA_FIELD(enemiesManager);
    MORVA_METHOD(Start);
    MORVA_METHOD(InstantiateBarricade).Params("position, angleY, width, length, isDestroyable");
    MORVA_METHOD(AllEnemiesHasBeenKilled);
    MORVA_METHOD(RemoveDestroyableBarricade);
    MORVA_METHOD(Reset);
}
