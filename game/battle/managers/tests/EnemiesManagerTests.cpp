// The enemies manager over enemies made from the sample's master rows: the radius query's strict edge and
// body sizes (the dead, inactive and destroyed left out), the nearest enemy with the held-by-another penalty and ties,
// the kill events (a boss in the list holding back the last one), the next group with its shake, and a group waking its
// members.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace enemiesmanagertest {
namespace {
using gametest::S;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::EnemyGroupController;
using Vantor::Games::QuestBattle::QuestBattleController;
using Vantor::Games::QuestBattle::Characters::Boss;
using Vantor::Games::QuestBattle::Characters::Enemy;
using Vantor::Games::QuestBattle::Characters::Playable;
using Vantor::Managers::EnemiesManager;
using Vantor::Model::Orvels::MEnemy;

// The fixture gives each test its own quest controller and enemies manager. MakeEnemy fills the
// manager's list and MakeGroup fills its group list, wired so that a kill reported to a group
// travels on to the manager and out through the manager's own events.
class EnemiesManagerTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // The tables have to be written before an enemy is made, because MakeEnemy loads its
        // MEnemy row by key and the radius test loads an MBoss row the same way.
        WriteMasterDatabase({SampleTable("m_enemy"), SampleTable("m_attack_collision"),
                             SampleTable("m_character_element"), SampleTable("m_constant"), SampleTable("m_boss"),
                             SampleTable("m_boss_ai")});
        controller_ = managed::New<GameObject>(S("Controller"))->AddComponent<QuestBattleController>();
        manager_ = managed::New<GameObject>(S("EnemiesManager"))->AddComponent<EnemiesManager>();
        // Empties the manager's list. Tests also call it halfway through to start a second
        // scenario, so enemies from the first one no longer count.
        manager_->Reset();
    }
    void TearDown() override {
        // Set through the class and not through an object, so the targets are cleared here before
        // the world that holds the characters is torn down.
        Enemy::SetPlayableTargets(nullptr, nullptr);
        manager_->Reset();
        MasterGameWorldTest::TearDown();
    }
    // An enemy as the manager sets it up (row 1: body 0.5, row 2: 0.6), its frame steps off.
    Enemy* MakeEnemy(Vector3 at, int32_t row = 2) {
        auto* go = managed::New<GameObject>(S("enemy"));
        go->AddComponent<MorvaEngine::Rigidbody>();
        go->get_transform()->set_position(at);
        auto* enemy = go->AddComponent<Enemy>();
        enemy->InitSetFromEnemyModel(MEnemy::LoadFromPK(row));
        enemy->Initialize();
        // Only the component is disabled. The game object stays active, so the manager's queries
        // still count this enemy, unlike one hidden with SetActive(false).
        enemy->set_enabled(false);
        manager_->AddEnemyToList(enemy);
        return enemy;
    }
    // Members must already have come from MakeEnemy, since this adds them to the group only and
    // not to the manager's list. Groups are appended, so the order of the calls is the order in
    // which they are played. An empty member list is allowed.
    EnemyGroupController* MakeGroup(std::vector<Enemy*> members) {
        auto* group = managed::New<GameObject>(S("EnemyGroup"))->AddComponent<EnemyGroupController>();
        // These two bindings are the link from group to manager. Without them EnemyHasBeenKilled
        // on a group would change that group but raise none of the manager's events.
        group->OnEnemyKilled =
            managed::NewDelegate<Pinwale::Action<Enemy*>>(manager_, &EnemiesManager::EnemyHasBeenKilled);
        group->OnGroupKilled = managed::NewDelegate<System::Action>(manager_, &EnemiesManager::GroupHasBeenKilled);
        for (Enemy* e : members) group->Enemies->Add(e);
        manager_->get_Groups()->Add(group);
        return group;
    }
    QuestBattleController* controller_ = nullptr;
    EnemiesManager* manager_ = nullptr;
};

TEST_F(EnemiesManagerTest, RadiusQueryAddsHalfTheBodyStrictlyAndSkipsTheDeadAndInactive) {
    Enemy* edge = MakeEnemy(Vector3{3.3f, 0, 0});     // exactly 3 + 0.3 away
    Enemy* inside = MakeEnemy(Vector3{0, 0, 3.29f});  // just inside
    // This enemy and the next three stand 1 unit from the centre, far inside the limit, so only
    // their state can keep them out of the result.
    Enemy* dead = MakeEnemy(Vector3{1, 0, 0});
    Enemy* hidden = MakeEnemy(Vector3{0, 0, 1});
    Enemy* untargetable = MakeEnemy(Vector3{-1, 0, 0});
    Enemy* destroyed = MakeEnemy(Vector3{0, 0, -1});  // gone from the scene, still in the list
    dead->IsDead = true;
    hidden->get_gameObject()->SetActive(false);
    // Being untargetable does not matter to the radius query, which still returns this enemy. The
    // nearest-enemy query does skip such enemies.
    untargetable->IsTargetable = false;
    MorvaEngine::Object::DestroyImmediate(destroyed->get_gameObject());
    (void)edge;
    // The limit for each enemy is the radius plus half its body: 3 + 0.6 / 2 = 3.3. A distance of
    // 3.29 passes and 3.3 does not.
    EnemiesManager::GameObjectList* found = EnemiesManager::GetEnemiesInRadius(Vector3{0, 0, 0}, 3.0f);
    ASSERT_EQ(found->Count(), 2);
    // Results come in list order and not by distance: this enemy at 3.29 precedes the untargetable
    // one at 1 because it was added first.
    EXPECT_EQ(found->get_Item(0), inside->get_gameObject());
    EXPECT_EQ(found->get_Item(1), untargetable->get_gameObject());

    // A boss without an enemy row takes half its boss row's size (1.5); an object with neither 0.5.
    manager_->Reset();
    auto* bossObject = managed::New<GameObject>(S("boss"));
    // With the boss row's size the limit is 3 + 1.5 / 2 = 3.75, so 3.7 is found. The fallback for
    // an object without a row would reach only 3.5 and miss it.
    bossObject->get_transform()->set_position(Vector3{3.7f, 0, 0});
    auto* boss = bossObject->AddComponent<Boss>();
    boss->bossInfo = Vantor::Model::Orvels::MBoss::LoadFromPK(1001);
    boss->set_enabled(false);
    manager_->AddEnemyToList(boss);
    auto* bare = managed::New<GameObject>(S("bare"));
    // The fallback 0.5 is added whole: 3.4 is under 3 + 0.5 = 3.5, while a halved value would give
    // 3.25 and leave this object out.
    bare->get_transform()->set_position(Vector3{-3.4f, 0, 0});
    auto* plain = bare->AddComponent<Enemy>();
    plain->set_enabled(false);
    manager_->AddEnemyToList(plain);
    found = EnemiesManager::GetEnemiesInRadius(Vector3{0, 0, 0}, 3.0f);
    ASSERT_EQ(found->Count(), 2);
    EXPECT_EQ(found->get_Item(0), bossObject);
    EXPECT_EQ(found->get_Item(1), bare);
}

TEST_F(EnemiesManagerTest, ClosestEnemyPenalisesOnlyAnotherAttackersTargetAndKeepsTheEarliestTie) {
    auto* me = managed::New<GameObject>(S("me"))->AddComponent<Playable>();
    auto* other = managed::New<GameObject>(S("other"))->AddComponent<Playable>();
    me->set_enabled(false);
    other->set_enabled(false);
    Enemy* held = MakeEnemy(Vector3{1, 0, 0});
    Enemy* far = MakeEnemy(Vector3{0, 0, 100});
    // A target held by another attacker is handicapped by 100, not excluded. Distances are
    // compared unsquared; squared, the far enemy would score 10000 and lose to 101.
    held->AttackerStock = other;
    EXPECT_EQ(EnemiesManager::GetClosestEnemy(me, Vector3{0, 0, 0}), far->get_gameObject());  // 100 < 1 + 100
    EXPECT_EQ(EnemiesManager::GetClosestEnemy(Vector3{0, 0, 0}), held->get_gameObject());     // no attacker
    held->AttackerStock = me;
    // The caller's own target carries no penalty, so it wins again with 1 against 100.
    EXPECT_EQ(EnemiesManager::GetClosestEnemy(me, Vector3{0, 0, 0}), held->get_gameObject());
    // A tie: the earlier one; the untargetable never.
    manager_->Reset();
    // Both this enemy and the next are 2 units away. A later one must be strictly nearer to
    // replace the current best, so the first stays.
    Enemy* first = MakeEnemy(Vector3{2, 0, 0});
    MakeEnemy(Vector3{-2, 0, 0});
    Enemy* nearest = MakeEnemy(Vector3{0, 0, 1});
    nearest->IsTargetable = false;
    EXPECT_EQ(EnemiesManager::GetClosestEnemy(Vector3{0, 0, 0}), first->get_gameObject());
    // Nearer still, but destroyed (its entry stays in the list) or inactive: never.
    Enemy* destroyed = MakeEnemy(Vector3{0, 0, 0.5f});
    MorvaEngine::Object::DestroyImmediate(destroyed->get_gameObject());
    MakeEnemy(Vector3{0, 0, 0.5f})->get_gameObject()->SetActive(false);
    EXPECT_EQ(EnemiesManager::GetClosestEnemy(Vector3{0, 0, 0}), first->get_gameObject());
    manager_->Reset();
    // An empty list yields null, which callers have to expect.
    EXPECT_EQ(EnemiesManager::GetClosestEnemy(Vector3{0, 0, 0}), nullptr);
}

TEST_F(EnemiesManagerTest, KillsReportEachEnemyAndTheLastOnlyWhenNoBossRemains) {
    Enemy* a = MakeEnemy(Vector3{0, 0, 0});
    Enemy* b = MakeEnemy(Vector3{1, 0, 0});
    EnemyGroupController* group = MakeGroup({a, b});
    std::vector<Enemy*> killed;
    int all = 0;
    int groupsKilled = 0;
    manager_->OnEnemyKilled =
        managed::NewDelegate<Pinwale::Action<Enemy*>>([&killed](Enemy* e) { killed.push_back(e); });
    manager_->OnAllEnemiesKilled = managed::NewDelegate<System::Action>([&all] { ++all; });
    manager_->OnEnemyGroupKilled = managed::NewDelegate<System::Action>([&groupsKilled] { ++groupsKilled; });
    // The kill starts at the group, which drops the member and then calls the manager through its
    // delegate.
    group->EnemyHasBeenKilled(a);
    group->EnemyHasBeenKilled(a);  // no longer a member: nothing
    EXPECT_EQ(killed, (std::vector<Enemy*>{a}));
    EXPECT_EQ(all, 0);
    // The last member's death empties the group as well as the field, so the all-killed and
    // group-killed events both follow from this one call.
    group->EnemyHasBeenKilled(b);
    EXPECT_EQ(killed, (std::vector<Enemy*>{a, b}));
    EXPECT_EQ(all, 1);
    EXPECT_TRUE(manager_->AllEnemiesKilled);
    EXPECT_EQ(groupsKilled, 1);
    EXPECT_EQ(manager_->get_CurrentGroup(), nullptr);

    // A boss in the list: the last ordinary enemy's death raises no all-killed event.
    manager_->Reset();
    // Cleared by hand so that the true left by the first half cannot be mistaken for a new result.
    manager_->AllEnemiesKilled = false;
    Enemy* c = MakeEnemy(Vector3{0, 0, 0});
    auto* bossObject = managed::New<GameObject>(S("boss"));
    auto* boss = bossObject->AddComponent<Boss>();
    boss->set_enabled(false);
    // The boss is in the manager's list but belongs to no group.
    manager_->AddEnemyToList(boss);
    MakeGroup({c})->EnemyHasBeenKilled(c);
    // The counter still holds its 1 from the first half, so 1 here means no second event.
    EXPECT_EQ(all, 1);
    EXPECT_FALSE(manager_->AllEnemiesKilled);
}

TEST_F(EnemiesManagerTest, TheNextGroupIsShownUntilTheLastOrTheFinish) {
    // One enemy per group, so a single kill finishes a group and moves the manager on.
    Enemy* a = MakeEnemy(Vector3{0, 0, 0});
    Enemy* b = MakeEnemy(Vector3{5, 0, 0});
    Enemy* c = MakeEnemy(Vector3{9, 0, 0});
    EnemyGroupController* first = MakeGroup({a});
    EnemyGroupController* second = MakeGroup({b});
    EnemyGroupController* third = MakeGroup({c});
    manager_->DisplayGroup(0, false);
    EXPECT_TRUE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    // Killing the only member removes the first group from the list, which makes the second the
    // current one and activates its object.
    first->EnemyHasBeenKilled(a);
    EXPECT_EQ(manager_->get_CurrentGroup(), second);
    EXPECT_TRUE(second->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(third->get_gameObject()->get_activeSelf());
    // The quest is over: the group leaves the list, the next one is not shown.
    controller_->IsFinishedQuest = true;
    second->EnemyHasBeenKilled(b);
    EXPECT_EQ(manager_->get_CurrentGroup(), third);
    EXPECT_FALSE(third->get_gameObject()->get_activeSelf());
}

TEST_F(EnemiesManagerTest, AGroupWakesOnceUnderTenUnitsAndWaitsWithoutAControlledCharacter) {
    auto* players = managed::New<GameObject>(S("Players"))->AddComponent<Vantor::Managers::PlayablesManager>();
    Enemy* a = MakeEnemy(Vector3{0, 0, 0});
    EnemyGroupController* group = MakeGroup({a});
    auto* empty = MakeGroup({});
    int found = 0;
    group->OnTargetFound =
        managed::NewDelegate<Pinwale::Action<EnemyGroupController*>>([&found](EnemyGroupController*) { ++found; });
    // Both groups share one delegate, so the counter adds up the wake-ups of the two.
    empty->OnTargetFound = group->OnTargetFound;
    // The distance is measured from Target, here the group's own transform at the origin, so the
    // character's z is the distance.
    group->Target = group->get_transform();
    empty->Target = empty->get_transform();
    group->Update();  // nobody controlled: keeps waiting
    EXPECT_FALSE(group->HasFoundTarget);
    auto* chara = managed::New<GameObject>(S("Chara"))->AddComponent<Playable>();
    chara->set_enabled(false);
    players->set_Playable(chara);
    chara->get_transform()->set_position(Vector3{0, 0, 10});  // exactly 10: not yet
    group->Update();
    EXPECT_FALSE(group->HasFoundTarget);
    chara->get_transform()->set_position(Vector3{0, 0, 9.9f});
    group->Update();
    // A second call at the same distance checks that a group already awake does not raise its
    // event again.
    group->Update();
    empty->Update();
    EXPECT_TRUE(group->HasFoundTarget);
    // Waking the group passes the found flag on to its members.
    EXPECT_TRUE(a->IsHasFoundTarget);
    EXPECT_TRUE(empty->HasFoundTarget);
    // One from each group; a repeat from the second Update would make it 3.
    EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace enemiesmanagertest
