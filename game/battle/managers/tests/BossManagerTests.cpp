// The boss and barricade managers over bosses placed in code: a block without bosses counts as all killed,
// the next boss takes the fallen one's place, the last fall shows nothing more; destroyable barricades
// open the moment the enemies manager reports the last enemy, the others stay.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/characters/Boss.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "testsupport/GameWorld.h"

namespace bossmanagertest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Characters::Boss;
using Vantor::Games::QuestBattle::Characters::Enemy;
using Vantor::Managers::BarricadeManager;
using Vantor::Managers::BossManager;
using Vantor::Managers::EnemiesManager;

// Only the initializer's side effect matters: it runs during static initialization, before any
// test builds its world, and the value itself is never read.
[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // the barricades' walls are box colliders
    return true;
}();

// Drives the boss and barricade managers by calling their methods directly, in the order a battle
// would: a boss is killed, then finishes falling. The fixture builds a fresh BossManager for each
// test, and Spawn fills its boss list without loading anything. The barricade test adds an enemies
// manager and lets frames pass, because its result arrives through a subscription.
class BossManagerTest : public gametest::GameWorldTest {
  protected:
    // The base set-up comes first because the objects made here live in its world. Reset runs
    // before any Spawn, so a test starts with no bosses listed.
    void SetUp() override {
        GameWorldTest::SetUp();
        managed::New<GameObject>(S("EffectManager"))->AddComponent<Vantor::Managers::EffectManager>();
        manager_ = managed::New<GameObject>(S("BossManager"))->AddComponent<BossManager>();
        manager_->Reset();
    }
    // A boss as InstantiateBoss leaves it: hidden, in the list, its events subscribed.
    Boss* Spawn(Vector3 at, float height) {
        auto* go = managed::New<GameObject>(S("boss"));
        go->get_transform()->set_parent(manager_->get_transform());
        // This is a world position, so the manager's own transform does not shift where the boss
        // stands.
        go->get_transform()->set_position(at);
        auto* boss = go->AddComponent<Boss>();
        // The component is switched off so that its own updates stay out of the way and a boss
        // changes only through the manager calls a test makes.
        boss->set_enabled(false);
        boss->ModelHeight = height;
        boss->OnFinishedFalling =
            managed::NewDelegate<BossManager::EnemyEvent>(manager_, &BossManager::BossFinishedFalling);
        BossManager::get_bosses()->Add(boss);
        // Spawn adds to the list directly, so the flag has to be lowered by hand; an empty block
        // counts as all killed, and that would no longer be true.
        manager_->allBossesHasBeenKilled = false;
        go->SetActive(false);
        return boss;
    }
    BossManager* manager_ = nullptr;
};

TEST_F(BossManagerTest, ABlockWithoutBossesCountsAsAllKilled) {
    EXPECT_FALSE(manager_->get_ContainBoss());
    EXPECT_TRUE(manager_->get_AllBossesHasBeenKilled());
    Boss* boss = Spawn(Vector3{0, 0, 0}, 2);
    EXPECT_TRUE(manager_->get_ContainBoss());
    EXPECT_FALSE(manager_->get_AllBossesHasBeenKilled());
    int killed = 0;
    manager_->OnBossKilled = managed::NewDelegate<BossManager::EnemyEvent>([&killed](Enemy*) { ++killed; });
    // The kill alone raises the event once and completes the block; the boss does not have to
    // finish falling first.
    manager_->BossHasBeenKilled(boss);
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(manager_->get_AllBossesHasBeenKilled());
}

TEST_F(BossManagerTest, TheNextBossTakesTheFallenOnesPlaceAndTheLastFallShowsNothing) {
    Boss* first = Spawn(Vector3{4, 0, 7}, 2);
    Boss* second = Spawn(Vector3{-9, 0, -9}, 3);
    // Showing index 0 activates that boss only; the second stays hidden until its turn.
    manager_->DisplayBoss(0);
    EXPECT_EQ(manager_->GetCurrentBoss(), first);
    EXPECT_TRUE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    std::vector<Enemy*> fallen;
    manager_->OnBossFinishedFalling =
        managed::NewDelegate<BossManager::EnemyEvent>([&fallen](Enemy* e) { fallen.push_back(e); });
    // The successor must appear at x 5, z 6, where the first boss fell, and not at its spawn point
    // (4, 7) or at the second's own (-9, -9).
    first->get_transform()->set_position(Vector3{5, 0, 6});  // it moved while fighting
    manager_->BossHasBeenKilled(first);
    // The second boss is still to come, so one kill out of two does not complete the block. The
    // change of boss waits for the end of the fall in the next call.
    EXPECT_FALSE(manager_->get_AllBossesHasBeenKilled());
    manager_->BossFinishedFalling(first);
    EXPECT_EQ(manager_->GetCurrentBoss(), second);
    EXPECT_FALSE(first->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(second->get_gameObject()->get_activeSelf());
    const Vector3 at = second->get_transform()->get_position();
    // Only x and z are compared; the height of the new boss is left open here.
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.z, 6);
    manager_->BossHasBeenKilled(second);
    manager_->BossFinishedFalling(second);
    EXPECT_EQ(manager_->GetCurrentBoss(), second);  // nothing more to show
    // The event is raised for each fall in order, including the last one, which has no successor.
    EXPECT_EQ(fallen, (std::vector<Enemy*>{first, second}));
    EXPECT_TRUE(manager_->get_AllBossesHasBeenKilled());
}

TEST_F(BossManagerTest, DestroyableBarricadesOpenWhenTheLastEnemyDies) {
    auto* enemies = managed::New<GameObject>(S("EnemiesManager"))->AddComponent<EnemiesManager>();
    enemies->Reset();
    auto* barricades = managed::New<GameObject>(S("BarricadeManager"));
    // The object is inactive while the component is added, so enemiesManager can be set before the
    // component starts and needs it to subscribe.
    barricades->SetActive(false);
    auto* manager = barricades->AddComponent<BarricadeManager>();
    manager->enemiesManager = enemies;
    barricades->SetActive(true);
    Frame();  // Start subscribes
    // The two walls differ in their last argument: the first can be destroyed, the second cannot.
    // Children keep the order of creation, so child 0 below is the one turned by 90 degrees.
    manager->InstantiateBarricade(Vector3{0, 0, 14}, 90, 250, 100, true);
    manager->InstantiateBarricade(Vector3{5, 0, 5}, 0, 100, 100, false);
    MorvaEngine::Transform* own = barricades->get_transform();
    ASSERT_EQ(own->get_childCount(), 2);
    GameObject* wall = own->GetChild(0)->get_gameObject();
    EXPECT_EQ(gametest::U(wall->get_name()), "Barricade");
    auto* collider = wall->GetComponent<MorvaEngine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->get_size().z, 15);  // the record's width and length play no part
    EXPECT_FLOAT_EQ(collider->get_center().x, 1);
    EXPECT_FLOAT_EQ(wall->get_transform()->get_eulerAngles().y, 90);
    // The last enemy of a block without bosses.
    auto* enemyObject = managed::New<GameObject>(S("enemy"));
    auto* enemy = enemyObject->AddComponent<Enemy>();
    enemy->set_enabled(false);
    // The enemy is listed before it is killed, so its death is that of the last enemy.
    enemies->AddEnemyToList(enemy);
    enemies->EnemyHasBeenKilled(enemy);
    // The count is read after a frame, since a destroyed object leaves its parent only when the
    // frame ends.
    Frame();
    ASSERT_EQ(own->get_childCount(), 1);
    // The count alone would not tell which wall went; this shows that the one left is the wall
    // made with false.
    EXPECT_FALSE(
        own->GetChild(0)->get_gameObject()->GetComponent<Vantor::Games::QuestBattle::Map::Barricade>()->IsDestroyable);
}

}  // namespace
}  // namespace bossmanagertest
