// Enemies and bosses built from master rows in code: the brain's range classes, type table and guard
// counter, the mode table, separation, the attack lottery's angle rule and hit shapes, damage with guard,
// super armour and death, the boss's EX wait under the lock and the missing "Skill" repair, the boss
// patterns' lottery and AI parameters, and the EX stock's thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/BattleEffects.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/BulletControl.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/BossAi.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/EnemyBrain.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "testsupport/ManagedText.h"

namespace enemytest {
namespace {
using masterdatatest::MasterGameWorldTest;
using modeltest::Cells;
using modeltest::RowsLike;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
using Vantor::Games::QuestBattle::QuestBattleController;
using Vantor::Games::QuestBattle::Battle::AttackButtonType;
using Vantor::Games::QuestBattle::Battle::CharacterType;
using Vantor::Games::QuestBattle::Battle::KnockBackType;
using namespace Vantor::Games::QuestBattle::Characters;
using Vantor::Model::Orvels::AttackRangeType;
using Vantor::Model::Orvels::MBoss;
using Vantor::Model::Orvels::MBossAi;
using Vantor::Model::Orvels::MEnemy;
using Vantor::Model::Orvels::ShapeType;
using BattleAttack = Vantor::Games::QuestBattle::Battle::Attack;
using Mode = Enemy::EnemyActionBaseMode;
using R = RangeRadiusType;

using managedtest::S;

// Every test here starts from the same small master database and one QuestBattleController. Tests
// that need other rows write their own database over it, so master rows must be loaded after that
// write. Most tests call an enemy's routines by hand instead of letting frames drive them, which
// lets them set a timer or mode just before the call under test.
class EnemyTest : public MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // Overrides two cells of the sample enemy row. Row 11 differs from row 2 in its resource
        // id and in not setting m_attack_collision_id2. That cell on row 2 is what gives the enemy
        // a second normal attack, which the first test counts.
        Cells guard{{"id", "11"}, {"resource_3d_id", "ZK_0011"}};
        WriteMasterDatabase(
            {RowsLike("m_enemy",
                      {{{"id", "2"}, {"resource_3d_id", "ZK_0010"}, {"m_attack_collision_id2", "3"}}, guard}),
             SampleTable("m_attack_collision"), SampleTable("m_character_element"), SampleTable("m_constant"),
             SampleTable("m_character"), SampleTable("m_character_attack"), SampleTable("m_boss"),
             SampleTable("m_boss_ai")});
        // Created after the master tables are written. The boss EX test takes and releases the EX
        // lock through this object, and the enemy's own routine sees the same lock.
        controller_ = managed::New<GameObject>(S("Controller"))->AddComponent<QuestBattleController>();
    }
    void TearDown() override {
        // The playable targets are static on Enemy, so a list set by one test would still be there
        // in the next one, pointing at objects of a finished world. Clearing them here is needed
        // even though one test alone sets them.
        Enemy::SetPlayableTargets(nullptr, nullptr);
        // The threshold list is shared through GameConstant. Without the clear, the 70, 30 and 10
        // added by the last test would stay for whatever runs after it in the same process.
        GameConstant::get_BossExIgniteHpThresholds()->Clear();
        MasterGameWorldTest::TearDown();
    }

    // An enemy as the enemies manager sets it up; its own frame steps stay off unless asked for.
    Enemy* MakeEnemy(const char* objectName, int32_t row = 2, bool running = false) {
        // The object's name is test input, not a label: the brain picks its type from an id such
        // as ZK_0010 inside it. The name and the row are chosen separately, so a guard needs both
        // ZK_0011 in the name and row 11.
        auto* go = managed::New<GameObject>(S(objectName));
        go->AddComponent<MorvaEngine::Rigidbody>();
        auto* enemy = go->AddComponent<Enemy>();
        // The model comes first, then Initialize, and tests use get_Brain and CharacterStatus
        // right after this helper returns. Disabling comes last, so the setup has run by the time
        // the frame steps are switched off.
        enemy->InitSetFromEnemyModel(MEnemy::LoadFromPK(row));
        enemy->Initialize();
        enemy->set_enabled(running);
        return enemy;
    }
    // Builds a player character from master row 10001 with a corrected HP of 5000, the same figure
    // the fan test restores before each hit. It is disabled, so it stays where a test puts it and
    // acts as a plain target or attacker.
    Playable* MakePlayable(Vector3 at) {
        auto* go = managed::New<GameObject>(S("Chara"));
        go->get_transform()->set_position(at);
        auto* chara = go->AddComponent<Playable>();
        chara->CharacterModel =
            managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1);
        chara->CharacterModel->set_CorrectionHp(5000);
        chara->SetCharacterStatus(0);
        chara->set_enabled(false);
        return chara;
    }
    // Builds a player's attack with power 100 and knock-back weight 2. The braces zero the
    // remaining fields, so IsCanChase is false until a test sets it. The weight matters to the
    // slide checks: a guarded shot slides at 0.5 times the base power, a quarter of the weight,
    // and an armoured boss at 1.0 times, half of it.
    static BattleAttack Hit(CharaBase* attacker, AttackRangeType range, AttackButtonType button) {
        BattleAttack attack{};
        attack.Attacker = attacker;
        attack.OwnerType = CharacterType::Player;
        attack.Power = 100;
        attack.Magnification = 1;
        attack.KnockBackWeight = 2;
        attack.RangeType = range;
        attack.AttackButtonType = button;
        return attack;
    }

    QuestBattleController* controller_ = nullptr;
};

// Follows one brain from its name to its attack choice. ZK_0010 keeps a Short distance and owns
// attack 1 with Middle range and attack 2 with Short range. An attack can be drawn when its range
// class is the target's current class or a farther one.
TEST_F(EnemyTest, BrainReadsItsTypeFromTheNameAndClassesRangesStrictly) {
    Enemy* enemy = MakeEnemy("ZK_0010_mdl");
    EnemyBrain* brain = enemy->get_Brain();
    EXPECT_EQ(brain->KeepDistanceType, R::Short);
    ASSERT_EQ(brain->attackRanges->Count(), 2);
    EXPECT_EQ((*brain->attackRanges)[0]->range, R::Middle);
    EXPECT_EQ((*brain->attackRanges)[1]->range, R::Short);
    EXPECT_EQ(enemy->get_AllNormalAttacks()->Count(), 2) << "the row has a second hit area";

    // The enemy stands at the origin, so this x is the distance itself. Range borders are strict:
    // a distance equal to the Short radius is no longer Short, so it falls into Middle, one class
    // beyond the keep distance, and the state is OUTSIDE.
    Playable* target = MakePlayable(Vector3{GameConstant::RangePatternShort, 0, 0});
    brain->UpdateTarget(target);
    EXPECT_EQ(brain->CurrentDistanceType, R::Middle) << "exactly at the Short radius";
    EXPECT_EQ(brain->DistanceState, KeepDistanceState::OUTSIDE);
    // The choice is a random draw, so one call would prove little. At Middle the Short attack does
    // not reach, and all 30 draws must give attack 1.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(brain->GetOnsideAttackRangeNumber()->attackNumber, 1);
    // At 0.5 the target is in the Close class, nearer than the Short distance the brain keeps,
    // hence INSIDE. Both attacks reach that far, so both numbers must turn up in the 200 draws
    // below.
    target->get_transform()->set_position(Vector3{0.5f, 0, 0});
    brain->UpdateTarget(target);
    EXPECT_EQ(brain->DistanceState, KeepDistanceState::INSIDE);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(brain->GetOnsideAttackRangeNumber()->attackNumber);
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
    // Without a target the distance becomes the far value 9999 but the class is not worked out
    // again. It stays Close from the last target, so code reading the class must not take it as
    // proof that a target exists.
    brain->UpdateTarget(nullptr);
    EXPECT_EQ(brain->TargetDistance, 9999);
    EXPECT_EQ(brain->CurrentDistanceType, R::Close) << "kept without a target";

    // Names without exactly one type id keep the defaults: the keep class from the size. The battle's
    // "敵名称が変です。" line goes to the game's quiet debug facade, so the engine log stays empty.
    TakeEngineLog();
    // The first two rows bracket the size border: 1.49 keeps Close and 1.5 already keeps Short.
    // The third name holds two type ids and the fourth has a BS id that is not in the type table,
    // so both fall back to the size.
    struct Case {
        const char* name;
        float size;
        R keep;
    } cases[] = {{"Golem", 1.49f, R::Close},
                 {"Golem", 1.5f, R::Short},
                 {"ZK_0001_ZK_0010", 1.0f, R::Close},
                 {"BS_0001_mdl", 1.0f, R::Close}};
    for (const Case& c : cases) {
        auto* other = managed::New<GameObject>(S(c.name))->AddComponent<Enemy>();
        // The brain is built directly here, because the helper would take the size from the enemy
        // instead of from the case. An unknown type also gets an empty attack list rather than a
        // null one.
        auto* made = managed::New<EnemyBrain>(other, c.size);
        EXPECT_EQ(made->KeepDistanceType, c.keep) << c.name << " " << c.size;
        EXPECT_EQ(made->attackRanges->Count(), 0) << c.name;
        EXPECT_TRUE(TakeEngineLog().empty()) << c.name;
    }
    // ZK_0009 is the type with steps: back and side steps are on, the step shake is off.
    // HiddingStart answers whether the call changed anything, so the first call gives true and a
    // repeat gives false.
    EnemyBrain* stepper = MakeEnemy("ZK_0009_a")->get_Brain();
    EXPECT_TRUE(stepper->IsBackStep);
    EXPECT_TRUE(stepper->IsSideStep);
    EXPECT_FALSE(stepper->IsStepShake);
    EXPECT_FALSE(stepper->HiddingRelease()) << "not a hiding type";
    EXPECT_TRUE(stepper->HiddingStart());
    EXPECT_FALSE(stepper->HiddingStart()) << "already hidden";
}

TEST_F(EnemyTest, GuardsBreakOnTheSecondHeavyHitAndComeBackLater) {
    // Two guards and a recovery time of 5 seconds. The count goes 2, 1, 0, -1 over the three
    // calls, and GuardKezuri returns true just at the step that reaches 0. That makes true the
    // moment of the break, not the state of being broken, which get_IsEnableGuard tells.
    auto* guards = managed::New<GuardStatus>(2, 5.0f);
    EXPECT_FALSE(guards->GuardKezuri());
    EXPECT_TRUE(guards->GuardKezuri());
    EXPECT_FALSE(guards->GuardKezuri());
    EXPECT_EQ(guards->leftCount, -1);
    EXPECT_FALSE(guards->get_IsEnableGuard());
    guards->CheckRecovery();
    EXPECT_EQ(guards->leftCount, -1) << "not yet";
    // Eleven frames of 0.5 s make 5.5 s, past the recovery time of 5. CheckRecovery then restores
    // the full count in one go and sets the next recovery time to infinity, so no recovery is
    // pending until guards are lost again.
    Frames(11, 0.5);
    guards->CheckRecovery();
    EXPECT_EQ(guards->leftCount, 2);
    EXPECT_TRUE(std::isinf(guards->nextRecoveryTime));
}

TEST_F(EnemyTest, ModeShiftTable) {
    Enemy* enemy = MakeEnemy("ZK_0010_mdl");
    // Each row gives the distance state, the current mode and the time left in it, then the mode
    // expected after the check. The last column tells whether that mode must start afresh, which
    // can be true even when the mode stays the same, as for Around inside with no time left.
    struct Case {
        KeepDistanceState state;
        Mode mode;
        float interval;
        Mode expected;
        bool restarted;
    } cases[] = {
        {KeepDistanceState::INSIDE, Mode::Around, 1, Mode::Around, false},
        {KeepDistanceState::INSIDE, Mode::Around, 0, Mode::Around, true},
        {KeepDistanceState::INSIDE, Mode::Stay, 1, Mode::Stay, false},
        {KeepDistanceState::INSIDE, Mode::Walk, 0, Mode::Around, true},
        {KeepDistanceState::ONSIDE, Mode::Walk, 1, Mode::Stay, true},
        {KeepDistanceState::ONSIDE, Mode::Around, 1, Mode::Around, false},
        {KeepDistanceState::ONSIDE, Mode::Around, 0, Mode::Stay, true},
        {KeepDistanceState::ONSIDE, Mode::Beat, 1, Mode::Beat, false},
        {KeepDistanceState::ONSIDE, Mode::Beat, 0, Mode::Around, true},
        {KeepDistanceState::OUTSIDE, Mode::Stay, 1, Mode::Stay, false},
        {KeepDistanceState::OUTSIDE, Mode::Walk, 0, Mode::Walk, false},
        {KeepDistanceState::OUTSIDE, Mode::Around, 0, Mode::Walk, true},
    };
    for (const Case& c : cases) {
        // The mode is set first and the first-action flag cleared after it. A true flag after
        // ActionModeShiftCheck can then come from the check alone and not from setting up the
        // case.
        enemy->set_ActionMode(c.mode);
        enemy->isCurrentModeFirstAction = false;
        enemy->actionIntervalTimeLeft = c.interval;
        enemy->get_Brain()->DistanceState = c.state;
        enemy->ActionModeShiftCheck();
        EXPECT_EQ(enemy->get_ActionMode(), c.expected) << int(c.state) << " " << int(c.mode) << " " << c.interval;
        EXPECT_EQ(enemy->isCurrentModeFirstAction, c.restarted) << int(c.state) << " " << int(c.mode);
    }
    // Leaving an attack draws the next cool time.
    enemy->set_ActionMode(Mode::Beat);
    // Zeroed before the check so that a positive value afterwards proves a new draw. The expired
    // interval and the OUTSIDE state make the enemy leave Beat, which is the step that draws.
    enemy->beatActionCoolTime = 0;
    enemy->actionIntervalTimeLeft = 0;
    enemy->get_Brain()->DistanceState = KeepDistanceState::OUTSIDE;
    enemy->ActionModeShiftCheck();
    EXPECT_GT(enemy->beatActionCoolTime, 0);
}

TEST_F(EnemyTest, OverlappingEnemiesSeparateWhileWalkingOnly) {
    Enemy* a = MakeEnemy("ZK_0010_a");
    Enemy* b = MakeEnemy("ZK_0010_b");
    // The two sizes add up to 2 while the enemies stand 1.5 apart, so they overlap and have to
    // push away from each other along x.
    a->collisionSize = b->collisionSize = 1;
    b->get_transform()->set_position(Vector3{1.5f, 0, 0});
    auto* all = managed::New<Enemy::EnemyList>();
    all->Add(a);
    all->Add(b);
    // The push is scaled by the frame's delta time, so a frame has to pass first. The expected
    // values use the delta time read back from the engine, not the 0.1 asked for.
    Frame(0.1);
    const float dt = MorvaEngine::Time::get_deltaTime();
    a->set_ActionMode(Mode::Stay);
    a->NururiControl(all);
    EXPECT_FLOAT_EQ(a->get_transform()->get_position().x, 0);
    a->set_ActionMode(Mode::Walk);
    b->set_ActionMode(Mode::Walk);
    // NururiControl moves the enemy it is called on and leaves the other in place. Here a is
    // pushed to negative x, and b still stands at 1.5 for its own call later.
    a->NururiControl(all);
    EXPECT_NEAR(a->get_transform()->get_position().x, -1.665f * dt, 1e-4f);
    // Moves a back to 0 so that b sees the same gap of 1.5. Otherwise the overlap would be smaller
    // and the expected push would not be the mirror image of the first.
    a->get_transform()->set_position(Vector3{0, 0, 0});
    b->NururiControl(all);
    EXPECT_NEAR(b->get_transform()->get_position().x, 1.5f + 1.665f * dt, 1e-4f);

    // Stopping a dead enemy changes nothing.
    a->DyingStart();
    // Dead is a final mode for StopEnemy. If the call set another mode, a dying enemy would return
    // to the living ones' mode changes.
    a->StopEnemy();
    EXPECT_EQ(a->get_ActionMode(), Mode::Dead);
}

TEST_F(EnemyTest, AttacksNeedTheTargetWithin45DegreesAndHitEachTargetOncePerWindow) {
    Enemy* enemy = MakeEnemy("ZK_0010_mdl");
    Playable* player = MakePlayable(Vector3{0, 0, 1});
    auto* targets = managed::New<Enemy::PlayableList>();
    targets->Add(player);
    // The static targets feed the enemy class as a whole, while UpdateTarget on the next line
    // gives this brain its own target. The angle check needs the player straight ahead at z = 1,
    // so the enemy's yaw is also the angle to the target.
    Enemy::SetPlayableTargets(player, targets);
    enemy->get_Brain()->UpdateTarget(player);
    enemy->get_transform()->set_rotation(Quaternion::Euler(0, 50, 0));
    enemy->AttackStartAiControl();
    EXPECT_EQ(enemy->get_ActionMode(), Mode::Stay) << "turned 50 degrees away";
    // At 40 degrees the target is within the 45-degree limit and the attack starts. As the motion
    // setting has no wind-up state, the enemy goes to Beat at once and does not pass through
    // Ready.
    enemy->get_transform()->set_rotation(Quaternion::Euler(0, 40, 0));
    enemy->AttackStartAiControl();
    EXPECT_EQ(enemy->get_ActionMode(), Mode::Beat) << "no wind-up state in the motion setting";

    // A 90-degree fan reaches 44 degrees off the forward direction but not 46.
    enemy->get_transform()->set_rotation(Quaternion::get_identity());
    // The attack is filled in by hand so the shape does not depend on master rows. The fan's angle
    // is its full width: 90 degrees means 45 to each side of forward, which is why 44 hits and 46
    // misses. The radius of 3 leaves room for a player 2 away, so the angle alone decides.
    enemy->currentAttack.RangeType = AttackRangeType::Fighting;
    enemy->currentAttack.ShapeType = ShapeType::Fan;
    enemy->currentAttack.ShapeAngle = 90;
    enemy->currentAttack.ShapeRadius = 3;
    enemy->currentAttack.Attacker = enemy;
    enemy->currentAttack.OwnerType = CharacterType::Enemy;
    enemy->currentAttack.Power = 100;
    enemy->currentAttack.Magnification = 1;
    const float rad = 3.14159265f / 180.0f;
    auto hpAfterHitAt = [&](float degrees) {
        // Puts the player on a circle of radius 2 around the enemy, with 0 degrees straight ahead
        // on z. For 44 degrees that is about x = 1.39 and z = 1.44.
        player->get_transform()->set_position(Vector3{2 * std::sin(degrees * rad), 0, 2 * std::cos(degrees * rad)});
        // Each call must start clean: a player still stunned or short of HP from the call before
        // would blur the result. ClearAttackHitState forgets who was already hit, without which
        // the same player could not be hit again.
        player->IsStunned = false;
        player->CharacterStatus->set_HP(5000);
        enemy->ClearAttackHitState();
        enemy->IsAtkHitJudgeActive = true;
        enemy->CheckCollisionRoutine(targets);
        const int32_t hp = player->CharacterStatus->get_HP();
        // Runs the same check again with no clear in between. The player is still inside the fan
        // at 44 degrees, so unchanged HP shows that the window remembers its targets.
        enemy->CheckCollisionRoutine(targets);
        EXPECT_EQ(player->CharacterStatus->get_HP(), hp) << "once per hit window";
        return hp;
    };
    EXPECT_LT(hpAfterHitAt(44), 5000);
    EXPECT_EQ(hpAfterHitAt(46), 5000);
}

TEST_F(EnemyTest, DamageGuardsProjectilesBreaksUnderHeavyHitsAndKills) {
    Enemy* guard = MakeEnemy("ZK_0011_mdl", 11);
    // Everything on guarding below rests on this type flag, so the test stops here if the name or
    // the row no longer gives a guarding enemy.
    ASSERT_TRUE(guard->get_Brain()->IsShootGuard);
    Playable* player = MakePlayable(Vector3{0, 0, -2});
    guard->GetDamage(Hit(player, AttackRangeType::Projectile, AttackButtonType::Normal));
    EXPECT_EQ(guard->get_ActionMode(), Mode::Guard);
    EXPECT_NEAR(guard->velocityKnockback.get_magnitude(), 0.5f * CharaBase::KnockBackBasePower, 1e-3f);
    // The mode is put back by hand before each hit, because the enemy is disabled and would
    // otherwise still be in the reaction to the previous one.
    guard->set_ActionMode(Mode::Stay);
    guard->GetDamage(Hit(player, AttackRangeType::Fighting, AttackButtonType::Normal));
    EXPECT_EQ(guard->get_ActionMode(), Mode::Damage) << "melee is not guarded";
    EXPECT_TRUE(guard->IsStunned);

    // Two heavy projectile hits use up both guards; the next one is not guarded.
    for (int i = 0; i < 2; ++i) {
        guard->set_ActionMode(Mode::Stay);
        // SP1 counts as a heavy hit and uses up a guard, so the count goes from 2 to 0 over the
        // loop. Both are still guarded, which also shows that the normal shot and the melee hit
        // before them cost no guard.
        guard->GetDamage(Hit(player, AttackRangeType::Projectile, AttackButtonType::SP1));
        EXPECT_EQ(guard->get_ActionMode(), Mode::Guard) << i;
    }
    guard->set_ActionMode(Mode::Stay);
    guard->GetDamage(Hit(player, AttackRangeType::Projectile, AttackButtonType::SP1));
    EXPECT_EQ(guard->get_ActionMode(), Mode::Damage);

    // A strong knock-down makes an ordinary enemy untargetable; only chasing attacks reach it.
    Enemy* enemy = MakeEnemy("ZK_0010_mdl");
    // Starts a second enemy of the ordinary type. The strong knock-down sets two flags at once,
    // IsLayingDown and not IsTargetable, and an ordinary hit then leaves the HP as it was.
    BattleAttack strong = Hit(player, AttackRangeType::Fighting, AttackButtonType::SP1);
    strong.KnockBackType = KnockBackType::Strong;
    enemy->GetDamage(strong);
    EXPECT_FALSE(enemy->IsTargetable);
    EXPECT_TRUE(enemy->IsLayingDown);
    const int32_t hp = enemy->CharacterStatus->get_HP();
    enemy->GetDamage(Hit(player, AttackRangeType::Fighting, AttackButtonType::Normal));
    EXPECT_EQ(enemy->CharacterStatus->get_HP(), hp);
    BattleAttack chasing = Hit(player, AttackRangeType::Fighting, AttackButtonType::Normal);
    // IsCanChase is what lets an attack reach an enemy that lies on the ground. The same hit
    // without it did nothing just above.
    chasing.IsCanChase = true;
    enemy->GetDamage(chasing);
    EXPECT_LT(enemy->CharacterStatus->get_HP(), hp);

    // The killing hit starts the death once; the fall's end is told once.
    int dead = 0, fallen = 0;
    // Counters rather than flags, so that a second call of either handler shows up as 2.
    enemy->OnDead = managed::NewDelegate<Enemy::EnemyHandler>([&dead](Enemy*) { ++dead; });
    enemy->OnFinishedFalling = managed::NewDelegate<Enemy::EnemyHandler>([&fallen](Enemy*) { ++fallen; });
    // One HP left makes the next hit deadly. The hit has to be the chasing one, as the enemy is
    // still lying down. The HP ends at exactly 0 and not below it.
    enemy->CharacterStatus->set_HP(1);
    enemy->GetDamage(chasing);
    EXPECT_TRUE(enemy->IsDead);
    EXPECT_EQ(enemy->get_ActionMode(), Mode::Dead);
    EXPECT_EQ(enemy->CharacterStatus->get_HP(), 0);
    EXPECT_EQ(dead, 1);
    enemy->GetDamage(chasing);
    EXPECT_EQ(dead, 1);
    // DeadRoutine is called by hand with the progress of the death clip: 1 is its end and 2 the
    // end of a second loop. The fall must be reported at the first and stay silent at the second.
    enemy->DeadAnimationProgress = 1;
    enemy->DeadRoutine();
    enemy->DeadAnimationProgress = 2;  // a looping death clip
    enemy->DeadRoutine();
    EXPECT_EQ(fallen, 1);
}

// A strong knock-down keeps an ordinary enemy untargetable until its get-up. A chasing hit may reach it while it lies
// (the sample's chain attacks chase and knock back normally): flinched, or guarded, it comes to its feet without the
// get-up, and must be targetable once it stands again, or the automatic player never chooses it and no hit but a
// chasing one reaches it (the auto battle stood beside it until its budget ran out).
TEST_F(EnemyTest, AKnockedDownEnemyBackOnItsFeetIsTargetableAgainHoweverItRose) {
    struct Case {
        const char* how;
        const char* model;  // the brain reads its kind from the object's name
        int32_t row;
        bool chased;
        AttackRangeType range;
        Mode reaction;
    } cases[] = {
        {"it gets up", "ZK_0010_mdl", 2, false, AttackRangeType::Fighting, Mode::Damage},
        {"a chasing blow flinches it", "ZK_0010_mdl", 2, true, AttackRangeType::Fighting, Mode::Damage},
        {"it guards a chasing shot", "ZK_0011_mdl", 11, true, AttackRangeType::Projectile, Mode::Guard},
    };
    Playable* player = MakePlayable(Vector3{0, 0, -2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Unlike in the other tests the enemy runs its own frame steps, because getting up and
        // returning to Stay happen over time.
        Enemy* enemy = MakeEnemy(c.model, c.row, true);
        // A melee blow is used for the knock-down in every case. The ZK_0011 type guards
        // projectiles but not melee, so it goes down like the ordinary type.
        BattleAttack strong = Hit(player, AttackRangeType::Fighting, AttackButtonType::SP1);
        strong.KnockBackType = KnockBackType::Strong;
        enemy->GetDamage(strong);
        ASSERT_FALSE(enemy->IsTargetable);
        Frames(6);  // lying, 0.1 s into its 0.5 s stun
        ASSERT_FALSE(enemy->IsTargetable);
        // The chasing hit lands while the stun of the first one still runs. That is the path where
        // the enemy is moved to a new reaction and does not go through the get-up.
        if (c.chased) {
            BattleAttack chasing = Hit(player, c.range, AttackButtonType::Normal);
            chasing.IsCanChase = true;
            enemy->GetDamage(chasing);
        }
        EXPECT_EQ(enemy->get_ActionMode(), c.reaction);
        // Ninety frames are 1.5 s at the default step, well past the 0.5 s stun, so whichever way
        // the enemy rose it must be standing in Stay again.
        Frames(90);
        EXPECT_EQ(enemy->get_ActionMode(), Mode::Stay);
        EXPECT_TRUE(enemy->IsTargetable);
        EXPECT_FALSE(enemy->IsLayingDown);
        // All three enemies are made at the same spot and run by themselves. Switching this one
        // off keeps it out of the next case.
        managed::Ref<GameObject>(enemy->get_gameObject())->SetActive(false);
    }
}

TEST_F(EnemyTest, ADroppedCharacterIsRecordedAndTheDeadEnemyBlinksAway) {
    Enemy* enemy = MakeEnemy("ZK_0010_mdl");
    Vantor::Model::PreEnemyDroppedContents content{};
    // The content type text decides which field is filled: "character" loads the character row for
    // the id and leaves DropItem null.
    content.ContentType = S("character");
    content.ContentId = 10001;
    content.Amount = 1;
    enemy->set_PreEnemyDroppedContents(content);
    ASSERT_NE(enemy->DropCharacter, nullptr);
    EXPECT_EQ(enemy->DropCharacter->get_Rarity(), Vantor::Model::Orvels::MCharacter::LoadFromPK(10001)->get_Rarity());
    EXPECT_EQ(enemy->DropItem, nullptr);

    int destroyed = 0;
    enemy->OnDestroyed = managed::NewDelegate<Enemy::EnemyHandler>([&destroyed](Enemy*) { ++destroyed; });
    GameObject* object = enemy->get_gameObject();
    enemy->DyingStart();
    // The blinking is done by a separate Twinkle component that DyingStart adds to the object. It
    // therefore runs with the frames below although the enemy itself is disabled.
    ASSERT_NE(object->GetComponent<Vantor::Games::QuestBattle::Utils::Twinkle>(), nullptr);
    // Ten frames of 0.1 s reach 1.0 s, still inside the 1.5 s wait. The twenty after them bring
    // the total to 3.0 s, by which time the enemy must have been reported destroyed, and once.
    Frames(10, 0.1);
    EXPECT_EQ(destroyed, 0) << "blinking waits 1.5 s";
    Frames(20, 0.1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(EnemyTest, APlayersShotDamagesTheEnemyItMeetsAndAStopShotEndsThere) {
    // The layer numbers are the test's own. What matters is that the body below is put on the same
    // number as layers.Enemy, since the shot tells its targets by layer.
    CharaBase::MapLayers layers;
    layers.Playable = 8;
    layers.Enemy = 9;
    layers.Evade = 10;
    CharaBase::SetMapLayers(layers);
    Enemy* enemy = MakeEnemy("ZK_0010_mdl");
    GameObject* body = enemy->get_gameObject();
    body->set_layer(9);
    body->AddComponent<MorvaEngine::BoxCollider>();
    enemy->get_transform()->set_position(Vector3{0, 1, 3});
    Playable* player = MakePlayable(Vector3{0, 0, 0});
    // Lets the physics take in the collider and the moved body before the shot is made.
    Frame();  // the enemy's collider and body
    const int32_t hp = enemy->CharacterStatus->get_HP();
    BattleAttack shot = Hit(player, AttackRangeType::Projectile, AttackButtonType::Normal);
    shot.ProjectileType = Vantor::Model::Orvels::ImpactType::Stop;
    // At speed 10 the shot covers 6 units in the 0.6 s run below, and the enemy is 3 away, so it
    // arrives about halfway through. The lifetime of 2 s is much longer than the run, so a shot
    // that is gone was ended by the hit and not by its age.
    shot.ProjectileSpeed = 10;
    shot.ProjectileLifetime = 2;
    shot.ProjectileWidth = shot.ProjectileHeight = shot.ProjectileLength = 0.5f;
    auto* go = managed::New<GameObject>(S("Bullet"));
    go->get_transform()->set_position(Vector3{0, 1, 0});
    go->AddComponent<Vantor::Games::QuestBattle::Battle::BulletControl>()->SetUp(shot, false);
    Frames(30, 0.02);
    EXPECT_LT(enemy->CharacterStatus->get_HP(), hp);
    EXPECT_FALSE(managed::IsAlive(go)) << "a Stop shot ends at the enemy";
    // The layers are static on CharaBase and TearDown does not reset them, so the test has to put
    // the defaults back itself.
    CharaBase::SetMapLayers(CharaBase::MapLayers{});
}

TEST_F(EnemyTest, SuperArmourRules) {
    Enemy* enemy = MakeEnemy("ZK_0010_mdl");
    // The last input tells whether the hit is a normal attack. A plain boss shrugs off normal hits
    // but not a heavy one in Ready. A boss built on a playable character withstands even a heavy
    // hit while in Ready, though not in Stay. The ordinary enemy has no armour in either row.
    struct Case {
        bool boss, charaBoss;
        Mode mode;
        bool normal;
        bool expected;
    } cases[] = {
        {true, false, Mode::Stay, true, true},   {true, false, Mode::Ready, false, false},
        {true, true, Mode::Ready, false, true},  {true, true, Mode::Stay, false, false},
        {false, false, Mode::Beat, true, false}, {false, false, Mode::Stay, false, false},
    };
    for (const Case& c : cases) {
        enemy->CharacterStatus->IsBoss = c.boss;
        enemy->CharacterStatus->IsPlayableCharacterModel = c.charaBoss;
        enemy->set_ActionMode(c.mode);
        EXPECT_EQ(enemy->CurrentSuperArmor(c.normal), c.expected) << c.boss << c.charaBoss << int(c.mode) << c.normal;
    }
    // A boss hit by a normal attack keeps its facing and mode and slides half the weight.
    enemy->CharacterStatus->IsBoss = true;
    enemy->CharacterStatus->IsPlayableCharacterModel = false;
    enemy->set_ActionMode(Mode::Stay);
    // The player stands at x = 2, a quarter turn from where the enemy looks. A yaw that stays 0
    // shows that an armoured boss is not turned towards the attacker, as it would otherwise be
    // near 90 degrees.
    Playable* player = MakePlayable(Vector3{2, 0, 0});
    enemy->GetDamage(Hit(player, AttackRangeType::Fighting, AttackButtonType::Normal));
    EXPECT_EQ(enemy->get_ActionMode(), Mode::Stay);
    EXPECT_NEAR(enemy->get_transform()->get_eulerAngles().y, 0, 1e-3f);
    // The push goes away from the player, towards negative x. Half of the weight 2 gives the
    // factor 1.0.
    EXPECT_NEAR(enemy->velocityKnockback.x, -1.0f * CharaBase::KnockBackBasePower, 1e-3f);
}

TEST_F(EnemyTest, BossExWaitsForTheLockAndAMissingSkillStateGivesItBack) {
    Enemy* boss = MakeEnemy("BS_0001_mdl");
    // The object is a plain Enemy marked as a boss, which is enough to take the EX path through
    // its routines.
    boss->CharacterStatus->IsBoss = true;
    boss->IsExAttacking = true;
    controller_->SetLockForEx();  // a player's EX runs
    boss->set_ActionMode(Mode::Ready);
    boss->ReadyRoutine();
    // Set after the first ReadyRoutine pass, so the wind-up time counts as over. From here the
    // held lock is the one thing that keeps the boss in Ready.
    boss->attackReadyTimeLeft = -1;
    boss->ReadyRoutine();
    EXPECT_EQ(boss->get_ActionMode(), Mode::Ready) << "waits while the lock is held";
    controller_->SetUnlockForEx();
    // With the lock free the same call goes on to Ex and takes the lock for the boss itself, so a
    // player's EX cannot start in between.
    boss->ReadyRoutine();
    EXPECT_EQ(boss->get_ActionMode(), Mode::Ex);
    EXPECT_TRUE(controller_->get_IsExLock());

    // Its motion setting has no "Skill" state: the lock and the EX flag are given back.
    boss->actionIntervalTimeLeft = 0;
    // An expired interval and the OUTSIDE state let the mode change go through in the same call,
    // and Walk follows as in the mode table. If the lock were kept here, no later EX could start.
    boss->get_Brain()->DistanceState = KeepDistanceState::OUTSIDE;
    boss->ExRoutine();
    EXPECT_FALSE(controller_->get_IsExLock());
    EXPECT_FALSE(boss->IsExAttacking);
    EXPECT_EQ(boss->get_ActionMode(), Mode::Walk);
}

TEST_F(EnemyTest, BossPatternsDrawByRangeWithTheFartherFallback) {
    // Builds an entry from the values these checks vary: the ratio, which is its weight in the
    // draw, the range and the pattern. The other arguments stay fixed.
    auto detail = [](R range, int ratio, BossAiPatternType pattern = BossAiPatternType::Attack1) {
        auto* d = managed::New<BossAiDetails>(
            managed::New<AiParameter>(1, ratio, range, pattern, 0, 100, nullptr, 0, 0, 0, 0, 0));
        return d;
    };
    auto* onlyClose = managed::New<BossAiDetails::DetailList>();
    onlyClose->Add(detail(R::Close, 1));
    // A Close attack does not reach a target at Middle, and the list holds nothing farther, so the
    // result is null. Callers must be ready for a boss with no attack to use.
    EXPECT_EQ(managed::New<BossAiPatternControl>(onlyClose)->GetPatternOnRange(R::Middle), nullptr);

    auto* mixed = managed::New<BossAiDetails::DetailList>();
    BossAiDetails* shortOne = detail(R::Short, 1);
    BossAiDetails* longOne = detail(R::Long, 3);
    mixed->Add(shortOne);
    mixed->Add(longOne);
    auto* control = managed::New<BossAiPatternControl>(mixed);
    // No entry is made for Middle, so the draw falls back to the farther Long entry. The Short one
    // must not appear, as it would miss.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(control->GetPatternOnRange(R::Middle), longOne);
    std::set<BossAiDetails*> drawn;
    // At Short an exact match exists, so the fallback is not used: the Long entry stays out even
    // with three times the weight. This differs from the ordinary brain, which mixes all attacks
    // that reach.
    for (int i = 0; i < 100; ++i) drawn.insert(control->GetPatternOnRange(R::Short));
    EXPECT_EQ(drawn, (std::set<BossAiDetails*>{shortOne}));
    EXPECT_EQ(control->GetKeepRadType(), R::Short);
    EXPECT_EQ(control->GetExBapm(), nullptr);

    // The EX pattern plays the "Skill" state, the one whose absence the EX lock test covers. Its
    // ready state is still the numbered one, while Sp2 yields the text "no state" instead of null.
    BossAiDetails* ex = detail(R::Close, 1, BossAiPatternType::Ex);
    EXPECT_EQ(ex->animStateAttack->ToUTF8(), "Skill");
    EXPECT_EQ(ex->animStateReady->ToUTF8(), "Attack1Ready");
    EXPECT_EQ(shortOne->animStateReady->ToUTF8(), "Attack1Ready");
    EXPECT_EQ(detail(R::Close, 1, BossAiPatternType::Sp2)->animStateReady->ToUTF8(), "no state");

    // Weights whose sum passes the 32-bit range still draw (the sum had wrapped below zero: no attack at all).
    auto* heavy = managed::New<BossAiDetails::DetailList>();
    // Two weights of INT32_MAX add up to 4294967294, which as a signed 32-bit number would be -2.
    // The sum must be kept in a wider type for the draw to find an entry.
    heavy->Add(detail(R::Short, INT32_MAX));
    heavy->Add(detail(R::Short, INT32_MAX));
    auto* heavyControl = managed::New<BossAiPatternControl>(heavy);
    for (int i = 0; i < 20; ++i) EXPECT_NE(heavyControl->GetPatternOnRange(R::Short), nullptr);
}

TEST_F(EnemyTest, AiParametersOfPlainAndCharacterBasedBosses) {
    // Plain boss: attack types 2, 0, 1 give attacks 1 and 3 in that order.
    WriteMasterDatabase({RowsLike("m_boss_ai", {{{"id", "7"},
                                                 {"attack1_type", "2"},
                                                 {"attack2_type", "0"},
                                                 {"attack3_type", "1"},
                                                 {"attack3_ratio", "5"}}}),
                         RowsLike("m_boss", {{{"id", "7"}, {"m_character_id_base", "0"}},
                                             {{"id", "8"}, {"m_character_id_base", "10001"}}}),
                         RowsLike("m_character", {{{"id", "10001"},
                                                   {"m_character_attack_group_id_heavy2", modeltest::kNull},
                                                   {"normal_atk_icon", "12_normal"},
                                                   {"normal_atk_state_effect_params", "0"},
                                                   {"heavy_atk_status_effect1_params", "0"},
                                                   {"heavy_atk_status_effect3_params", "0"},
                                                   {"ex_atk_status_effect_params", "0"}}}),
                         SampleTable("m_character_attack"), SampleTable("m_attack_collision")});
    // Loaded after the tables were rewritten above. The same AI row serves both bosses, 7 without
    // a base character and 8 built on character 10001.
    MBossAi* ai = MBossAi::LoadFromPK(7);
    auto* plain = AiParameter::Create(MBoss::LoadFromPK(7), ai);
    ASSERT_EQ(plain->Count(), 2);
    EXPECT_EQ((*plain)[0]->get_AttackNumber(), 1);
    EXPECT_EQ((*plain)[0]->get_RangeRadType(), R::Middle);
    // A type of 0 means the slot is unused and gives no entry, but the numbers are not closed up:
    // the second entry is attack 3, with pattern Attack3 and the ratio of 5 from the third slot.
    EXPECT_EQ((*plain)[1]->get_AttackNumber(), 3);
    EXPECT_EQ((*plain)[1]->get_Pattern(), BossAiPatternType::Attack3);
    EXPECT_EQ((*plain)[1]->get_Ratio(), 5);

    // Character-based: no heavy 2 and no other-attack ratio give four entries; the icon gives the weapon.
    auto* based = AiParameter::Create(MBoss::LoadFromPK(8), ai);
    std::vector<BossAiPatternType> patterns;
    for (int i = 0; i < based->Count(); ++i) patterns.push_back((*based)[i]->get_Pattern());
    // Whether the sample character has a third heavy attack is not fixed by the overrides, so the
    // expected list is built from its row. GetValueOrDefault makes NULL and 0 both count as none.
    const bool hasHeavy3 =
        Vantor::Model::Orvels::MCharacter::LoadFromPK(10001)->get_MCharacterAttackGroupIdHeavy3().GetValueOrDefault() !=
        0;
    std::vector<BossAiPatternType> expected{BossAiPatternType::CBAttack, BossAiPatternType::Sp1};
    if (hasHeavy3) expected.push_back(BossAiPatternType::Sp3);
    expected.push_back(BossAiPatternType::Ex);
    EXPECT_EQ(patterns, expected);
    // The weapon is the number in front of the underscore in the icon text: "12_normal" gives 12.
    // The EX entry, last in the list, has weapon 0.
    EXPECT_EQ((*based)[0]->get_WeaponAttribute(), 12);
    EXPECT_EQ((*based)[0]->get_AttackNumber(), 1);
    EXPECT_EQ(patterns.back(), BossAiPatternType::Ex);
    EXPECT_EQ((*based)[based->Count() - 1]->get_WeaponAttribute(), 0);
}

TEST_F(EnemyTest, ACharacterBasedBossLeavesOutTheAttacksWhoseTextsDoNotRead) {
    // The normal attack's icon and the first heavy attack's parameter are no numbers; a NULL parameter of
    // the third heavy attack, when the sample character has one, goes too.
    WriteMasterDatabase({RowsLike("m_boss_ai", {{{"id", "7"}}}),
                         RowsLike("m_boss", {{{"id", "8"}, {"m_character_id_base", "10001"}}}),
                         RowsLike("m_character", {{{"id", "10001"},
                                                   {"m_character_attack_group_id_heavy2", modeltest::kNull},
                                                   {"normal_atk_icon", "twelve_normal"},
                                                   {"normal_atk_state_effect_params", "0"},
                                                   {"heavy_atk_icon1", "3_heavy1"},
                                                   {"heavy_atk_status_effect1_params", "strong"},
                                                   {"heavy_atk_icon3", "4_heavy3"},
                                                   {"heavy_atk_status_effect3_params", modeltest::kNull},
                                                   {"ex_atk_status_effect_params", "0"}}}),
                         SampleTable("m_character_attack"), SampleTable("m_attack_collision")});
    // Each kind of bad text is reported once per process, so a report from an earlier test would
    // silence this one. The logger is then emptied so that later lines belong to this call.
    Vantor::Common::StoredValues::ResetReportsForTests();
    TakeLoggerLines();
    AiParameter::ParameterList* based = nullptr;
    // Thrown gives an empty text when nothing was raised. The list is assigned inside the call, so
    // it has to be checked for null before use.
    EXPECT_EQ(
        masterdatatest::Thrown([&] { based = AiParameter::Create(MBoss::LoadFromPK(8), MBossAi::LoadFromPK(7)); }), "");
    ASSERT_NE(based, nullptr);
    std::vector<BossAiPatternType> patterns;
    for (int i = 0; i < based->Count(); ++i) patterns.push_back((*based)[i]->get_Pattern());
    // The normal attack fails on its icon, the first heavy on its parameter, the third on its
    // NULL, and the second has no group. The EX attack has readable values and must survive the
    // failures of the others.
    EXPECT_EQ(patterns, (std::vector<BossAiPatternType>{BossAiPatternType::Ex}));
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 2u);  // the icon, then the parameters (one line for both heavy attacks)
    // The report quotes the part before the underscore, "twelve", since that is the piece that was
    // to be read as a number.
    EXPECT_NE(warnings[0].find("in a boss attack's icon: \"twelve\"; the attack is left out"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("in a boss attack's status effect parameter: \"strong\""), std::string::npos)
        << warnings[1];
}

// Companion rows missing: an attack group without attack rows leaves that attack out, and a boss built on a
// character the master lacks has no entries; nothing raises, each said once.
TEST_F(EnemyTest, ACharacterBasedBossWithoutItsCompanionRowsLeavesThoseAttacksOut) {
    // Group 987654 stands for a normal attack without rows, and the three heavy groups are NULL,
    // which leaves the EX attack as the one possible entry for boss 8. Boss 9 points at a
    // character that the table does not hold.
    WriteMasterDatabase({RowsLike("m_boss_ai", {{{"id", "7"}}}),
                         RowsLike("m_boss", {{{"id", "8"}, {"m_character_id_base", "10001"}},
                                             {{"id", "9"}, {"m_character_id_base", "424242"}}}),
                         RowsLike("m_character", {{{"id", "10001"},
                                                   {"m_character_attack_group_id_normal", "987654"},
                                                   {"m_character_attack_group_id_heavy1", modeltest::kNull},
                                                   {"m_character_attack_group_id_heavy2", modeltest::kNull},
                                                   {"m_character_attack_group_id_heavy3", modeltest::kNull},
                                                   {"normal_atk_icon", "12_normal"},
                                                   {"normal_atk_state_effect_params", "0"},
                                                   {"ex_atk_status_effect_params", "0"}}}),
                         SampleTable("m_character_attack"), SampleTable("m_attack_collision")});
    Vantor::Common::StoredValues::ResetReportsForTests();
    TakeLoggerLines();
    // Each boss is built twice. The second round must give the same lists and add no lines, which
    // is why two warnings are expected after four builds.
    for (int32_t boss : {8, 9, 8, 9}) {
        SCOPED_TRACE(boss);
        AiParameter::ParameterList* based = nullptr;
        EXPECT_EQ(masterdatatest::Thrown(
                      [&] { based = AiParameter::Create(MBoss::LoadFromPK(boss), MBossAi::LoadFromPK(7)); }),
                  "");
        // A boss without usable attacks gets an empty list, not null, so callers can loop over it
        // without a check.
        ASSERT_NE(based, nullptr);
        std::vector<BossAiPatternType> patterns;
        for (int i = 0; i < based->Count(); ++i) patterns.push_back((*based)[i]->get_Pattern());
        // Boss 8 keeps its EX attack when the sample character has one.
        const bool ex =
            boss == 8 &&
            Vantor::Model::Orvels::MCharacter::LoadFromPK(10001)->get_MCharacterAttackGroupIdEx().GetValueOrDefault() !=
                0;
        // The expectation for boss 8 follows the sample row, which may or may not have an EX
        // group. For boss 9 it is the empty list in both rounds.
        EXPECT_EQ(patterns,
                  ex ? std::vector<BossAiPatternType>{BossAiPatternType::Ex} : std::vector<BossAiPatternType>{});
    }
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("attack group in a character-based boss (no attack row): \"987654\""), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("character in a character-based boss (no character row): \"424242\""), std::string::npos)
        << warnings[1];
}

TEST_F(EnemyTest, ThresholdsFillTheExStockOnceEachUpToTwo) {
    auto* thresholds = GameConstant::get_BossExIgniteHpThresholds();
    // The thresholds are whole percents of the full HP, in falling order.
    thresholds->Add(70);
    thresholds->Add(30);
    thresholds->Add(10);
    auto* vital = managed::New<BossVitalManager>();
    EXPECT_TRUE(vital->get_IsEmptyExStock());
    // The drop to 20 passes both 70 and 30 in one update, so two stocks are added at once. A check
    // that stopped at the first threshold would give 1 here.
    vital->CheckUpdate(20, 100);  // one hit from full to 20 %
    EXPECT_EQ(vital->bossExStock->get_CurrentNum(), 2);
    // Falling to 5 % passes the last threshold, 10, while the stock is already full. That
    // threshold is spent all the same: using the stock later does not bring it back, so the third
    // UseExStock below fails.
    vital->CheckUpdate(5, 100);
    EXPECT_EQ(vital->bossExStock->get_CurrentNum(), 2) << "capped";
    vital->CheckUpdate(1, 100);
    EXPECT_TRUE(vital->UseExStock());
    EXPECT_TRUE(vital->UseExStock());
    EXPECT_FALSE(vital->UseExStock()) << "each threshold fired once";
    // A single checker takes its limit as a fraction, unlike the percents above. It fires when the
    // HP rate is strictly below the limit: 50 of 100 equals 0.5 and does not count, 49 does. After
    // that it stays silent, even at 10.
    auto* checker = managed::New<VitalChecker>(0.5f);
    EXPECT_FALSE(checker->Check(50, 100)) << "at the rate is not below it";
    EXPECT_TRUE(checker->Check(49, 100));
    EXPECT_FALSE(checker->Check(10, 100));
}

}  // namespace
}  // namespace enemytest
