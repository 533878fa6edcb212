// The player's characters built from master rows in code: the attacks of the five groups (names by
// position, one heavy list, cool times and buffs), the chained-dash allowance, the attack and dash cycle
// through stepped frames, the EX lock without a cut-in and the skip window, damage (EX never nullified,
// boss knock-back, survival once, the tutorial), the melee target filter and the resume snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "testsupport/ManagedText.h"

namespace playabletest {
namespace {
using masterdatatest::MasterGameWorldTest;
using modeltest::Cells;
using modeltest::kNull;
using modeltest::RowsLike;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
using Vantor::Games::QuestBattle::QuestBattleController;
using BattleAttack = Vantor::Games::QuestBattle::Battle::Attack;
using Vantor::Games::QuestBattle::Battle::AttackButtonType;
using Vantor::Games::QuestBattle::Battle::CharacterType;
using Vantor::Games::QuestBattle::Characters::CharaBase;
using Vantor::Games::QuestBattle::Characters::Playable;
using Vantor::Model::CharacterModel;
using Vantor::Model::Orvels::MCharacter;
using Vantor::Model::Orvels::ShapeType;

using managedtest::U;

// Builds one m_character_attack row. The group id is what ties it to a character's attack slot,
// and the weight is in hundredths, so "300" becomes a knock-back weight of 3. A buff time of "0"
// means that the attack carries no buff.
Cells AttackRow(int id, int group, int collision, const char* weight = "100", const char* buffTime = "0") {
    return {{"id", std::to_string(id)},
            {"group_id", std::to_string(group)},
            {"m_attack_collision_id", std::to_string(collision)},
            {"weight", weight},
            {"buff_effect_time", buffTime},
            {"heal_type", "0"}};
}

// Fixture with one character, 10001, and a controller that holds the EX lock. Make gives a
// character ready to fight, Attacker an enemy with only a model and a status, and Hit the blow
// between them. Tests then drive frames or call the animation callbacks by hand.
class PlayableTest : public MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // These constants are static and outlive a test, so they are kept here before a test
        // changes them. The values are matched by position to the fields of Saved: chain, charge,
        // cancel.
        saved_ = {GameConstant::PlayerChainDashMaxNum, GameConstant::IsDashChargeAttack,
                  GameConstant::IsAbleDashCancel};
        // Groups: normal 11 (three rows), heavy 1 12 (two rows), heavy 2 13, no heavy 3, EX 15 with a buff.
        Cells chara{{"id", "10001"},
                    {"m_character_attack_group_id_normal", "11"},
                    {"m_character_attack_group_id_heavy1", "12"},
                    {"m_character_attack_group_id_heavy2", "13"},
                    {"m_character_attack_group_id_heavy3", kNull},
                    {"m_character_attack_group_id_ex", "15"},
                    {"heavy_atk_ct1", "4000"},
                    {"heavy_atk_ct2", "6500"},
                    {"heavy_atk_icon1", "2_heavy1"},
                    {"normal_atk_icon", "1_normal"},
                    {"chara_identity_id", "TEB"},
                    {"rarity", "5"}};
        // AttackRow takes id, group and collision: rows 1 to 3 fill the normal group, 4 and 5
        // heavy 1, 6 heavy 2 and 7 the EX. Row 4 alone has weight 300 and row 7 alone a buff time.
        WriteMasterDatabase(
            {RowsLike("m_character", {chara}),
             RowsLike("m_character_attack",
                      {AttackRow(1, 11, 1), AttackRow(2, 11, 2), AttackRow(3, 11, 3), AttackRow(4, 12, 1, "300"),
                       AttackRow(5, 12, 2), AttackRow(6, 13, 3), AttackRow(7, 15, 1, "100", "5000")}),
             SampleTable("m_attack_collision"), SampleTable("m_character_element"), SampleTable("m_constant")});
        controller_ = managed::New<GameObject>(S("Controller"))->AddComponent<QuestBattleController>();
        controller_->set_enabled(false);  // only its EX lock is consulted: no battle starts here
        TakeLoggerLines();                // the battle scene's manager prefabs this world lacks
    }
    // Restores the constants so that a test's dash allowance or cancel setting does not leak into
    // the next one.
    void TearDown() override {
        GameConstant::PlayerChainDashMaxNum = saved_.chain;
        GameConstant::IsDashChargeAttack = saved_.charge;
        GameConstant::IsAbleDashCancel = saved_.cancel;
        MasterGameWorldTest::TearDown();
    }
    static System::String* S(const char* text) { return System::String::New(text); }

    // A party character as the managers assemble it, before its first frame.
    Playable* Make(int32_t level = 100) {
        auto* go = managed::New<GameObject>(S("Chara"));
        go->AddComponent<MorvaEngine::Rigidbody>();
        auto* chara = go->AddComponent<Playable>();
        auto* model = managed::New<CharacterModel>(MCharacter::LoadFromPK(10001), level);
        // These corrections are what the tests later see as results: 1000 is the maximum HP, and
        // 200 the power of the registered attacks.
        model->set_CorrectionHp(1000);
        model->set_CorrectionAtk(200);
        model->set_CorrectionDef(50);
        // The order matters: the model and cool time must be set before RegisterAllAttacks, since
        // the attacks take their power and timing from the character's data. SetCharacterStatus
        // comes last, after which the HP and HasEx can be read.
        chara->CharacterModel = model;
        chara->CoolTime = managed::New<Vantor::Games::QuestBattle::Battle::CoolTime>(model->get_Master());
        chara->RegisterAllAttacks();
        chara->SetCharacterStatus(0);
        return chara;
    }
    // An enemy-side attacker with its own status.
    CharaBase* Attacker(Vector3 at) {
        auto* go = managed::New<GameObject>(S("Attacker"));
        go->get_transform()->set_position(at);
        // Also a Playable, but without cool times or registered attacks: it serves only as the
        // source of a hit and never attacks by itself.
        auto* attacker = go->AddComponent<Playable>();
        attacker->CharacterModel = managed::New<CharacterModel>(MCharacter::LoadFromPK(10001), 1);
        attacker->CharacterStatus = managed::New<Vantor::Games::QuestBattle::UI::CharacterStatus>();
        attacker->CharacterStatus->Attack = 300;
        return attacker;
    }
    // Returned by value, so a test can alter its own copy, as the boss case does with the weight.
    // The default type is Normal, which the soul tree may nullify; pass Ex for a hit that it may
    // not.
    static BattleAttack Hit(CharaBase* attacker, AttackButtonType type = AttackButtonType::Normal) {
        BattleAttack attack{};
        attack.Attacker = attacker;
        attack.OwnerType = CharacterType::Enemy;
        attack.Power = 300;
        attack.Magnification = 1;
        attack.KnockBackWeight = 1;
        attack.AttackButtonType = type;
        return attack;
    }

    struct Saved {
        int32_t chain;
        bool charge;
        bool cancel;
    } saved_{};
    QuestBattleController* controller_ = nullptr;
};

TEST_F(PlayableTest, AttacksOfTheFiveGroupsAreNamedByPositionInOneHeavyList) {
    // No frame is needed here, because Make has already registered the attacks.
    Playable* chara = Make();
    auto* normals = chara->get_AllNormalAttacks();
    ASSERT_EQ(normals->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(U((*normals)[i].Name), "Attack" + std::to_string(i + 1));
        EXPECT_EQ((*normals)[i].AttackButtonType, AttackButtonType::Normal);
        EXPECT_EQ(int((*normals)[i].EffectType), 1) << "from the icon \"1_normal\"";
    }
    // Heavy 1 has two rows: the heavy 2 attack moves to the third place and there is no "Sp3".
    auto* heavies = chara->get_AllHeavyAttacks();
    // Two rows from heavy 1, one from heavy 2 and none from heavy 3 make three entries.
    ASSERT_EQ(heavies->Count(), 3);
    EXPECT_EQ(U((*heavies)[0].Name), "Sp1");
    EXPECT_EQ(U((*heavies)[1].Name), "Sp1");
    EXPECT_EQ(U((*heavies)[2].Name), "Sp2");
    // An index in this list does not tell the button: place 2 holds the SP2 attack here only
    // because heavy 1 has two rows. Code that wants a given button has to look at
    // AttackButtonType.
    EXPECT_EQ((*heavies)[2].AttackButtonType, AttackButtonType::SP2);
    EXPECT_FLOAT_EQ((*heavies)[0].HeavyAttackCT, 4.0f);
    EXPECT_FLOAT_EQ((*heavies)[2].HeavyAttackCT, 6.5f);
    // Row 4 has weight 300, and 300 / 100 = 3.
    EXPECT_FLOAT_EQ((*heavies)[0].KnockBackWeight, 3.0f);
    EXPECT_EQ(int((*heavies)[0].EffectType), 2) << "from \"2_heavy1\"";
    EXPECT_EQ((*heavies)[0].BuffInAtk, nullptr);
    auto* ex = chara->get_AllExAttacks();
    ASSERT_EQ(ex->Count(), 1);
    EXPECT_EQ(U((*ex)[0].Name), "Skill");
    ASSERT_NE((*ex)[0].BuffInAtk, nullptr) << "a buff time above 0 carries the buff";
    EXPECT_EQ((*normals)[1].ShapeType, ShapeType::Belt) << "collision 2 is the belt";
    EXPECT_EQ((*normals)[0].Power, 200);
    EXPECT_EQ((*normals)[0].Attacker.Get(), chara);
    EXPECT_TRUE(chara->CharacterStatus->HasEx);
    EXPECT_EQ(chara->CharacterStatus->get_HPMax(), 1000);
    EXPECT_EQ(chara->CharacterStatus->get_HP(), 1000);
}

// The first case meets the conditions and gets the full allowance of 3. Each later one changes a
// single thing: the constant is 1, the pattern lacks the character's identity TEB, or the level is
// 99. The allowance then stays at 1, the plain single dash.
TEST_F(PlayableTest, ChainedDashesNeedTheConstantThePatternRarityAndLevel) {
    struct Case {
        int32_t maxNum;
        const char* pattern;
        int32_t level;
        int32_t expected;
    } cases[] = {
        {3, "TEB|NOQ", 100, 3},
        {1, "TEB|NOQ", 100, 1},
        {3, "NOQ", 100, 1},
        {3, "TEB|NOQ", 99, 1},
    };
    for (const Case& c : cases) {
        GameConstant::PlayerChainDashMaxNum = c.maxNum;
        Playable* chara = Make(c.level);
        // The pattern is set after the character was made, so CharacterUniqueStatusSet has to be
        // called afterwards for the allowance to be worked out from it.
        chara->charaIdsMultiDash = S(c.pattern);
        chara->CharacterUniqueStatusSet();
        EXPECT_EQ(chara->chainDashAbleNum, c.expected) << c.maxNum << " " << c.pattern << " " << c.level;
    }
}

// Follows one character through the attack chain, a dash out of an attack and the dash's own
// timeline, so each part starts from the state that the previous one left.
TEST_F(PlayableTest, NormalChainWrapsAndDashesFollowTheirTimeline) {
    GameConstant::IsAbleDashCancel = true;
    Playable* chara = Make();
    Frame();  // Start
    EXPECT_NE(chara->dashChargeAttack.CollisionId, 0) << "the dash charge attack comes from row 360275";
    std::vector<std::string> names;
    // Four rounds over three attacks: the index runs 0, 1, 2 and back to 0, which is why the
    // fourth name is Attack1 again.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(chara->NormalAttack());
        names.push_back(U(chara->currentAttack.Name));
        EXPECT_FALSE(chara->NormalAttack()) << "no new attack before the clip allows input";
        // Stands in for the clip's end-of-input callback. Without it the next NormalAttack would
        // be refused, as the line above shows.
        chara->OnFinishedInput(nullptr);
        chara->normalAttackCurrentIndex = (i + 1) % 3;  // the finished input resets it; the chain is kept here
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Attack1", "Attack2", "Attack3", "Attack1"}));

    // Mid-attack a dash waits for the hit window's end (dash cancelling on).
    chara->OnFinishedInput(nullptr);
    ASSERT_TRUE(chara->NormalAttack());
    EXPECT_FALSE(chara->DashStart(Vector3{1, 0, 0}));
    // The clip's two callbacks are called in their real order, start then finish. It is the second
    // one that opens the attack to cancelling, so the dash refused a moment ago is now accepted.
    auto* event = managed::New<MorvaEngine::AnimationEvent>();
    chara->OnStartedHitJudge(event);
    chara->OnFinishedHitJudge(event);
    ASSERT_TRUE(chara->DashStart(Vector3{1, 0, 0}));
    EXPECT_EQ(chara->normalAttackCurrentIndex, 0) << "a dash restarts the chain";
    EXPECT_FALSE(chara->NormalAttack()) << "no attack while dashing";
    EXPECT_FALSE(chara->DashStart(Vector3{1, 0, 0})) << "one dash may run at a time";
    // No frame has run since DashStart, so the character turns to the dash direction within the
    // call.
    EXPECT_NEAR(chara->get_transform()->get_forward().x, 1.0f, 1e-5f);

    // A dash has two phases. Movement is still on at 0.2 s and over at 0.3 s, but the dash itself
    // lasts until 0.5 s, and attacking is allowed again only then. IsDashMoving being false
    // therefore does not mean that the dash is finished.
    Frames(2, 0.1);  // 0.2 s: still moving
    EXPECT_TRUE(chara->IsDashMoving);
    Frame(0.1);
    EXPECT_FALSE(chara->IsDashMoving);
    EXPECT_TRUE(chara->IsDoingDash);
    Frames(2, 0.1);
    EXPECT_FALSE(chara->IsDoingDash) << "the dash ends at 0.5 s";
    EXPECT_TRUE(chara->IsAbleToAttack);

    // A confused character dashes the other way; chained dashes are allowed up to the allowance.
    chara->chainDashAbleNum = 2;
    chara->CharacterStatus->StateEffect->StateType = Vantor::Games::QuestBattle::Battle::StateEffectType::Cnf;
    // A long effect time keeps the confusion from running out. A dash asked for along +z must then
    // face -z.
    chara->CharacterStatus->StateEffect->EffectTime = 10;
    ASSERT_TRUE(chara->DashStart(Vector3{0, 0, 1}));
    EXPECT_NEAR(chara->get_transform()->get_forward().z, -1.0f, 1e-5f);
    EXPECT_TRUE(chara->DashStart(Vector3{0, 0, 1}));
    EXPECT_FALSE(chara->DashStart(Vector3{0, 0, 1}));
}

// The lock belongs to the controller and not to the character, so it can refuse an EX even when
// the character's own flags would allow one.
TEST_F(PlayableTest, ExAttackTakesTheLockAndWithoutACutInStaysWhereItStood) {
    Playable* chara = Make();
    Frame();
    // Set after the first frame and away from the origin, so that a reset of the position during
    // the EX would show up.
    chara->get_transform()->set_position(Vector3{3, 0, 4});
    int finished = 0;
    chara->OnExAnimationFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
    // The checks that follow run without a frame in between: taking the lock, disabling the
    // character and finishing the pre-action all happen inside this call.
    ASSERT_TRUE(chara->StartExAttack());
    EXPECT_TRUE(controller_->get_IsExLock());
    EXPECT_TRUE(chara->IsExAttacking);
    EXPECT_FALSE(chara->IsEnabled);
    EXPECT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f) << "no cut-in: game time runs on";
    EXPECT_NEAR(chara->get_transform()->get_position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(chara->get_transform()->get_position().z, 4.0f, 1e-5f);
    EXPECT_EQ(finished, 1) << "the pre-action ends at once";
    // The character's own flags are put back by hand, leaving the held lock as the one reason for
    // the second start to fail.
    chara->IsExAttacking = false;
    chara->IsAbleToAttack = true;
    chara->IsEnabled = true;
    EXPECT_FALSE(chara->StartExAttack()) << "refused while the lock is held";
    // Marks the EX as running again before it is ended, so that OnExFinished has a state to clear.
    // It releases the lock and re-enables the character as well.
    chara->IsExAttacking = true;
    chara->OnExFinished();
    EXPECT_FALSE(controller_->get_IsExLock());
    EXPECT_FALSE(chara->IsExAttacking);
    EXPECT_TRUE(chara->IsEnabled);
    // OnExFinished has already released the lock, so this is one release too many and must leave
    // exactly one error line.
    controller_->SetUnlockForEx();
    EXPECT_EQ(TakeLoggerLines("Error").size(), 1u) << "releasing a free lock is logged";
}

TEST_F(PlayableTest, ASeparateExModelShowsInPlaceOfTheMainMeshUntilTheExEnds) {
    // The swap uses two different switches: the EX model is a whole object set active or inactive,
    // while the main character loses only its renderer. Its object stays active, so its components
    // keep running during the EX.
    Playable* chara = Make();
    auto* exModel = managed::New<GameObject>(S("ExModel"));
    exModel->SetActive(false);
    chara->ex_CharaModel = exModel;
    chara->MeshRenderer = chara->get_gameObject()->AddComponent<MorvaEngine::SkinnedMeshRenderer>();
    // IsExCharaShift decides whether there is a separate model to show. While it is false the call
    // must leave both untouched, or the character would vanish.
    chara->IsExCharaShift = false;
    chara->DisableMainCharaObj();  // one model only: nothing switches
    EXPECT_FALSE(exModel->get_activeSelf());
    EXPECT_TRUE(chara->MeshRenderer->get_enabled());
    chara->IsExCharaShift = true;
    chara->DisableMainCharaObj();
    EXPECT_TRUE(exModel->get_activeSelf());
    EXPECT_FALSE(chara->MeshRenderer->get_enabled());
    // Without the scene's shaders the materials keep their own.
    chara->SetCharacterShader(nullptr);
    chara->RecoveryExCharacterShader();
    chara->RecoveryMainCharaObj();
    EXPECT_FALSE(exModel->get_activeSelf());
    EXPECT_TRUE(chara->MeshRenderer->get_enabled());
}

// A skip has to pass three conditions: the cut-in is showing, the player's option is on and 0.3 s
// have gone by since the start. The test adds them one at a time, and the callback count shows
// when the skip goes through.
TEST_F(PlayableTest, ACutInSkipWaitsForItsRealTime) {
    Playable* chara = Make();
    int finished = 0;
    chara->OnExAnimationFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
    chara->IsSkillCutInView = true;
    // The window is measured in real time, not game time, so a changed time scale does not stretch
    // or shrink it.
    const float now = MorvaEngine::Time::get_realtimeSinceStartup();
    chara->exAttackStartTime = now;
    chara->CancelExPreAction();
    EXPECT_EQ(finished, 0) << "the option is off";
    Vantor::Common::PlayerPrefsManager::SetBool(S(Vantor::Common::PlayerPrefsManager::PrefsOptionExCutInSkip), true);
    chara->CancelExPreAction();
    EXPECT_EQ(finished, 0) << "within 0.3 s of the start";
    // The start is moved back by 0.31 s, just over the 0.3 s limit, instead of waiting for it.
    chara->exAttackStartTime = now - 0.31f;
    chara->CancelExPreAction();
    EXPECT_EQ(finished, 1);
}

// The cases share one character and its HP carries over, so those after the EX hit compare with a
// value read beforehand or set HP themselves. Flags and probabilities are set back where they
// would spoil the next case.
TEST_F(PlayableTest, DamageRules) {
    Playable* chara = Make();
    Frame();
    chara->get_transform()->set_position(Vector3{0, 0, 0});
    CharaBase* enemy = Attacker(Vector3{0, 0, 2});
    auto* enhance = chara->CharacterStatus->StEnhance.Get();

    // Nullification by the soul tree: never for an EX attack.
    enhance->sum->rcvDmgInvalidProb = 1;
    chara->GetDamage(Hit(enemy));
    EXPECT_EQ(chara->CharacterStatus->get_HP(), 1000) << "nullified";
    chara->GetDamage(Hit(enemy, AttackButtonType::Ex));
    // Kept as a reading and not as an exact number: what matters is that the same setting that
    // stopped the normal hit did not stop this one.
    const int32_t afterEx = chara->CharacterStatus->get_HP();
    EXPECT_LT(afterEx, 1000) << "an EX attack always hits";
    EXPECT_TRUE(chara->IsStunned);
    enhance->sum->rcvDmgInvalidProb = 0;

    // A boss's attack knocks back with power 4 whatever its weight, away from the attacker.
    chara->IsStunned = false;
    BattleAttack boss = Hit(enemy);
    boss.IsBoss = true;
    boss.KnockBackWeight = 0.5f;
    chara->GetDamage(boss);
    // The enemy stands at z 2 and the character at 0, so the push goes towards -z. The weight of
    // 0.5 is ignored: the speed is 4 times the base power, not half of it.
    EXPECT_NEAR(chara->velocityKnockback.z, -4.0f * CharaBase::KnockBackBasePower, 1e-3f);

    // Invincible, or the quest not controllable: nothing.
    const int32_t hp = chara->CharacterStatus->get_HP();
    // The count is a number rather than a flag, and a value above 0 blocks damage. It is back at 0
    // before the quest flag is tried, so each hit has just one reason to be ignored.
    chara->invincibleCount = 1;
    chara->GetDamage(Hit(enemy));
    chara->invincibleCount = 0;
    // This flag sits on the controller, so GetDamage depends on the state of the quest as well as
    // on the character.
    controller_->IsFinishedQuest = true;
    chara->GetDamage(Hit(enemy));
    controller_->IsFinishedQuest = false;
    EXPECT_EQ(chara->CharacterStatus->get_HP(), hp);

    // Survival keeps 1 HP once; the next lethal hit kills.
    enhance->sum->dyingSurvivalProb = 1;
    int dead = 0;
    chara->OnDead = managed::NewDelegate<System::Action>([&dead] { ++dead; });
    chara->CharacterStatus->set_HP(1);
    chara->GetDamage(Hit(enemy));
    EXPECT_EQ(chara->CharacterStatus->get_HP(), 1);
    EXPECT_FALSE(chara->IsDead);
    chara->GetDamage(Hit(enemy));
    EXPECT_TRUE(chara->IsDead);
    EXPECT_EQ(dead, 1);
    // Damage after death must return early; otherwise OnDead would be raised a second time.
    chara->GetDamage(Hit(enemy));
    EXPECT_EQ(dead, 1) << "the dead take no more damage";
}

// IsEligibleAsTarget both filters and remembers: a target it returns is recorded and left out
// until ClearAttackHitState. Calling it just to look would use up the hits.
TEST_F(PlayableTest, MeleeTargetsByShapeOncePerHitWindow) {
    Playable* chara = Make();
    chara->get_transform()->set_position(Vector3{0, 0, 0});
    auto* candidates = managed::New<CharaBase::GameObjectList>();
    // Adds to the shared list in the order of the calls, which the index checks below rely on.
    auto at = [&](float x, float z) {
        auto* go = managed::New<GameObject>(S("Target"));
        go->get_transform()->set_position(Vector3{x, 0, z});
        candidates->Add(go);
        return go;
    };
    // Angles are measured from straight ahead, +z, which is why x uses the sine and z the cosine.
    // ShapeAngle is the full opening: 90 degrees reach 45 to either side, so 44 and -44 are hit
    // and 46 is missed.
    const float r = 3, rad = 3.14159265f / 180.0f;
    GameObject* in = at(r * std::sin(44 * rad), r * std::cos(44 * rad));
    at(r * std::sin(46 * rad), r * std::cos(46 * rad));
    GameObject* left = at(-r * std::sin(44 * rad), r * std::cos(44 * rad));
    chara->currentAttack.ShapeType = ShapeType::Fan;
    chara->currentAttack.ShapeAngle = 90;
    auto* first = chara->IsEligibleAsTarget(candidates);
    ASSERT_EQ(first->Count(), 2);
    EXPECT_EQ((*first)[0], in);
    EXPECT_EQ((*first)[1], left);
    EXPECT_EQ(chara->IsEligibleAsTarget(candidates)->Count(), 0) << "each target once per hit window";
    chara->ClearAttackHitState();
    EXPECT_EQ(chara->IsEligibleAsTarget(candidates)->Count(), 2);

    // A moving EX skill hits the rectangle behind its end point, within the move's length.
    chara->ClearAttackHitState();
    candidates->Clear();
    // The move runs 5 units along +z and ends at the origin. With a width of 2 the rectangle
    // covers x from -1 to 1 and z from -5 to 0, so the target at (0.5, -4) lies inside and x 1.5
    // falls outside.
    chara->exMoveStartPoint = Vector3{0, 0, -5};
    chara->exMoveEndPoint = Vector3{0, 0, 0};
    chara->currentAttack.ShapeType = ShapeType::Tail;
    chara->currentAttack.ShapeWidth = 2;
    GameObject* behind = at(0.5f, -4);
    at(0.5f, 1);   // ahead of the end point
    at(0.5f, -6);  // behind the start
    at(1.5f, -2);  // outside the width
    auto* tail = chara->IsEligibleAsTarget(candidates);
    ASSERT_EQ(tail->Count(), 1);
    EXPECT_EQ((*tail)[0], behind);
}

// Resume is all or nothing: it returns false for a bad entry and leaves the character as it was,
// so a caller can go on with a fresh one.
TEST_F(PlayableTest, SnapshotRoundTripsAndAHostileEntryChangesNothing) {
    Playable* chara = Make();
    // Both values differ from those of a new character (rate 1, HP 1000), so a restore that did
    // nothing would be noticed.
    chara->CharacterStatus->AtkAdjustRate = 1.5f;
    chara->CharacterStatus->set_HP(640);
    Playable::Snapshot* saved = chara->ToDictionary();

    Playable* other = Make();
    ASSERT_TRUE(other->Resume(saved));
    EXPECT_FLOAT_EQ(other->CharacterStatus->AtkAdjustRate, 1.5f);
    EXPECT_FLOAT_EQ(other->CharacterStatus->DefAdjustRate, 1.0f);
    EXPECT_EQ(other->CharacterStatus->get_HP(), 640);

    // Four kinds of bad value: a number with trailing text, a word where a rate belongs, a state
    // effect with no content and a null.
    struct Case {
        const char* key;
        System::Object* value;
    } cases[] = {
        {Playable::KeyHp, S("6x")},
        {Playable::KeyAtkAdjustRate, S("fast")},
        {Playable::KeyStateEffect, S("{}")},
        {Playable::KeyDefAdjustRate, nullptr},
    };
    for (const Case& c : cases) {
        Playable* fresh = Make();
        // A full snapshot with a single entry replaced, so its other entries still hold valid
        // values such as HP 640 and rate 1.5. If Resume wrote entries as it read them, some of
        // those would show up; HP 1000 and rate 1 prove that it checks before it writes.
        Playable::Snapshot* bad = chara->ToDictionary();
        bad->set_Item(S(c.key), c.value);
        EXPECT_FALSE(fresh->Resume(bad)) << c.key;
        EXPECT_EQ(fresh->CharacterStatus->get_HP(), 1000) << c.key;
        EXPECT_FLOAT_EQ(fresh->CharacterStatus->AtkAdjustRate, 1.0f) << c.key;
    }
}

}  // namespace
}  // namespace playabletest
