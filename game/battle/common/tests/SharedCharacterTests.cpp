// The shared battle character built from master rows in code on stepped frames: its set-up, the state
// guards with their pending actions, the combo, heavy cool times and attack by id, the dash window, the
// movement decay, damage, healing and death, the melee hit window, bad statuses with damage over time,
// the buffer, the layers by name, the map-object container and the hit through the quest formula.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/CollisionShapes.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/Enemy.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/ProjectileBullet.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace sharedcharatest {
namespace {
using gametest::U;
using masterdatatest::MasterGameWorldTest;
using modeltest::Cells;
using modeltest::kNull;
using modeltest::RowsLike;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
using namespace Vantor::Games::Common;
using namespace Vantor::Games::Common::Character;
namespace attack = Vantor::Games::Common::Character::Attack;
namespace status = Vantor::Games::Common::Character::Status;

// Builds battle characters, bullets and enemies from master rows written by the tests and drives
// them by hand. No animator runs, so the tests themselves call the clip events that open the input
// window, start a hit window or end a cut-in; timers move on with the frames the tests step. A
// helper makes the model's object tree, loads the row by its id, hands over a status and steps a
// first frame, after which actions go through the state machine. Damage rates, dash invincibility
// and the time scale are global, so the character fixture puts them back after a test. Many checks
// sit on exact time limits, which makes the frame lengths part of the test.
constexpr int32_t kHideLayer = 24, kEvadeLayer = 25, kMapLayer = 26, kMyTeamLayer = 27;

// A target on the map that counts the attacks that reach it.
class Dummy : public MapObject {
    // Classes added as components need their managed class declared here and listed in the
    // registration below.
    MORVA_MEMBERLESS_CLASS("SharedCharaTests", Dummy, MapObject)
  public:
    // Death is a plain switch, so a test can make a target dead without sending damage through it.
    bool get_IsDead() override { return dead; }
    void OnCollisionAttack(AttackAction*) override { ++hits; }
    bool dead = false;
    int hits = 0;
};

// A team-battle fighter: it supplies its melee candidates.
class Fighter : public Vantor::Games::Common::Character::Character {
    MORVA_MEMBERLESS_CLASS("SharedCharaTests", Fighter, Vantor::Games::Common::Character::Character)
  public:
    // The type matters beyond naming: a hit by such a character is worked out with the team-battle
    // figure, as the damage formula test shows.
    MapObjectType get_MapObjectType() override { return MapObjectType::TeamBattleCharacter; }
    void OnCollisionAttack(AttackAction*) override { ++hits; }
    int hits = 0;
    // Makes a new list on every call, so a caller may change it without touching the test's own
    // targets. With no targets set it is empty and not null.
    MapObjectList* FindAttackTargetList() override {
        auto* list = managed::New<MapObjectList>();
        if (targets) {
            for (MapObject* o : *targets) list->Add(o);
        }
        return list;
    }
    managed::Ptr<MapObjectList> targets;
};

// The engine takes no generic behaviour: a container is a class closed over its kind.
class DummyContainer : public MapObjectContainer<Dummy> {
    MORVA_MEMBERLESS_CLASS("SharedCharaTests", DummyContainer, MapObjectContainer<Dummy>)
};

// The variable exists to run the lambda during static initialisation, before a test world is
// built. It asks for physics and registers the three test classes. Nothing reads the value, hence
// the attribute.
[[maybe_unused]] const bool g_registered = [] {
    gametest::UseGameWorldPhysics();
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<Dummy, Fighter, DummyContainer>::Register(image); });
    return true;
}();

// Cells are text, as in the master tables. With the defaults there is no heal and no buffer, so
// the collision row alone decides the behaviour: 3 gives a melee attack and 4 a projectile.
Cells AttackRow(int id, int group, int collision, const char* heal = "0", const char* healValue = "0",
                const char* buffTime = "0", const char* buffAtk = "0") {
    return {{"id", std::to_string(id)},
            {"group_id", std::to_string(group)},
            {"m_attack_collision_id", std::to_string(collision)},
            {"heal_type", heal},
            {"heal_value", healValue},
            {"buff_effect_time", buffTime},
            {"buff_atk_value", buffAtk},
            {"atk_magnification", "100"},
            {"weight", "100"}};
}

// Gives an empty text when nothing was thrown, otherwise the full class name and the message, so
// one string tells both whether and how a call failed.
std::string Thrown(const std::function<void()>& fn) {
    System::Exception* e = managed::CatchManaged(fn);
    if (e == nullptr) return "";
    return e->GetClass()->GetFullName() + ": " + e->get_Message()->ToUTF8();
}

// Packs the effect with the same encoder the clips use. Starting a hit window needs such a
// parameter; an event without it makes the call throw.
MorvaEngine::AnimationEvent* EffectEvent(const char* prefab = "Effects/Hit/FX_A") {
    auto* motion = managed::New<Vantor::Games::QuestBattle::Animations::MotionEvent>();
    motion->effectPrefabPath = System::String::New(prefab);
    motion->BankEvent = System::String::New("Play_HIT");
    motion->Function = System::String::New("OnStartedHitJudge");
    auto* e = managed::New<MorvaEngine::AnimationEvent>();
    e->set_stringParameter(AnimationEventUtility::EncodeEffectStringParameter(motion));
    return e;
}

class SharedCharacterTest : public MasterGameWorldTest {
  protected:
    // The base set-up runs first, because the layer names and the tables are written into the
    // world it makes.
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // The layer manager answers by name, so the numbers are free to choose as long as these
        // names exist.
        RegisterLayerName(kHideLayer, "Invisible");
        RegisterLayerName(kEvadeLayer, "Evade");
        RegisterLayerName(kMapLayer, "Map");
        RegisterLayerName(kMyTeamLayer, "MyTeam");
        // These are global values that single tests change; TearDown writes them back.
        savedPoison_ = GameConstant::BadstatusDotRatePlayerPoison;
        savedBurn_ = GameConstant::BadstatusDotRatePlayerBurn;
        savedInterval_ = GameConstant::BsDotInterval;
        savedMuteki_ = GameConstant::DashMutekiTimeForTeamBattle;
        // Character 10001: a normal combo of three (melee circle), heavy 1 with a 5 s cool time, heavy 2 a
        // heal, no heavy 3, an EX buffer. 10002: nothing in its groups.
        Cells chara{{"id", "10001"},
                    {"m_character_attack_group_id_normal", "11"},
                    {"m_character_attack_group_id_heavy1", "12"},
                    {"m_character_attack_group_id_heavy2", "13"},
                    {"m_character_attack_group_id_heavy3", kNull},
                    {"m_character_attack_group_id_ex", "15"},
                    {"heavy_atk_ct1", "5000"},
                    {"heavy_atk_ct2", kNull},
                    {"heavy_atk_icon1", "2_heavy"},
                    {"normal_atk_icon", "3_bow"},
                    {"normal_atk_state_effect", "Psn"},
                    {"normal_atk_state_effect_probability", "30"},
                    {"normal_atk_state_effect_time", "2500"},
                    {"ex_atk_resource_3d_id", kNull},
                    {"dash_type", "CommonDash"},
                    {"chara_identity_id", "TEB"}};
        // Empty groups mean no attack of that kind. The dash type is written in lower case on
        // purpose: it matches no name and so falls back to the normal dash.
        Cells bare{{"id", "10002"},
                   {"m_character_attack_group_id_normal", kNull},
                   {"m_character_attack_group_id_heavy1", kNull},
                   {"m_character_attack_group_id_heavy2", kNull},
                   {"m_character_attack_group_id_heavy3", kNull},
                   {"m_character_attack_group_id_ex", kNull},
                   {"ex_atk_resource_3d_id", kNull},
                   {"dash_type", "commondash"}};
        // A hit area of range type 3 (neither melee nor projectile).
        auto collisions = SampleTable("m_attack_collision");
        collisions.rows.push_back(RowsLike("m_attack_collision", {{{"id", "90"}, {"range_type", "3"}}}).rows.at(0));
        // The bare character with one normal group, whose only attack uses collision 4 and is
        // therefore a projectile. The bullet tests fire with this one.
        Cells archer = bare;
        archer["id"] = "10003";
        archer["m_character_attack_group_id_normal"] = "16";
        // Group 11 is the combo, 12 the heavy attack with a cool time, 13 the heal, 15 the buffer
        // and 16 the projectile. No character uses group 90; its two rows are loaded by id to
        // check how the behaviour type is chosen.
        WriteMasterDatabase(
            {RowsLike("m_character", {chara, bare, archer}),
             RowsLike("m_character_attack",
                      {AttackRow(101, 11, 3), AttackRow(102, 11, 3), AttackRow(103, 11, 3), AttackRow(201, 12, 1),
                       AttackRow(301, 13, 3, "1", "15"), AttackRow(501, 15, 3, "0", "0", "1500", "30"),
                       AttackRow(601, 16, 4), AttackRow(901, 90, 90), AttackRow(902, 90, 3, "1", "10", "5000")}),
             collisions, SampleTable("m_character_element"), SampleTable("m_constant")});
        layers_ = LayerManager::get_Instance();
    }
    void TearDown() override {
        // The cut-in sets the time scale to 0. A test that stops in the middle of one would leave
        // time standing for those after it.
        MorvaEngine::Time::set_timeScale(1);
        GameConstant::BadstatusDotRatePlayerPoison = savedPoison_;
        GameConstant::BadstatusDotRatePlayerBurn = savedBurn_;
        GameConstant::BsDotInterval = savedInterval_;
        GameConstant::DashMutekiTimeForTeamBattle = savedMuteki_;
        MasterGameWorldTest::TearDown();
    }

    static Transform* Child(Transform* parent, const char* name) {
        auto* go = managed::New<GameObject>(System::String::New(name));
        // With false the child keeps its local values, so it sits at its parent's origin.
        go->get_transform()->SetParent(parent, false);
        return go->get_transform();
    }

    // A fighter on a code-made model (no animator), set up as the team battle does it.
    Fighter* Make(int32_t id = 10001, int32_t hp = 1000, bool withSpine = true) {
        // The bones must be there before SetUp, which looks up Spine_02 in this tree. The tree has
        // no head bone, and the spine can be left out to check the fallbacks.
        auto* go = managed::New<GameObject>(System::String::New("Model"));
        Transform* root = Child(go->get_transform(), "Root");
        Child(root, "center");
        if (withSpine) Child(Child(root, "Spine_01"), "Spine_02");
        auto* fighter = go->AddComponent<Fighter>();
        auto* model = managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(id), 1);
        // The fields are written directly and not through the setters. The round maximum of 1000
        // makes percentages easy to follow: 15 % is 150.
        auto* s = managed::New<status::CharacterStatus>();
        s->hpMax = 1000;
        s->hp = hp;
        s->attack = 300;
        s->defence = 50;
        fighter->SetUp(nullptr, model, s, kMyTeamLayer);
        Frame();  // its first frame starts it
        return fighter;
    }

    LayerManager* layers_ = nullptr;
    float savedPoison_ = 0, savedBurn_ = 0, savedInterval_ = 0, savedMuteki_ = 0;
};

// ---- set-up ----

TEST_F(SharedCharacterTest, SetUpBuildsAttackListsCoolTimesBodyAndIdleMachine) {
    Fighter* f = Make();
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Idle);
    EXPECT_EQ(U(f->get_CharacterIdentityId()), "TEB");
    EXPECT_EQ(f->get_DashType(), DashType::CommonDash);
    ASSERT_EQ(f->get_NormalAttackCount(), 3);
    ASSERT_EQ(f->get_HeavyAttackCount(), 2);
    EXPECT_EQ(f->get_ExSkillAttackCount(), 1);
    EXPECT_TRUE(f->get_HasExSkill());
    // Normal infos are numbered from 1 in group order, with their types and states.
    EXPECT_EQ(f->FindNormalAttackInfoByNo(3)->get_Id(), 103);
    // The attack numbers follow the order of the rows in the group, so rows 101, 102 and 103
    // become numbers 1 to 3. The number picks the type and the animator state.
    EXPECT_EQ(f->FindNormalAttackInfoByNo(2)->get_Type(), attack::AttackType::Normal2);
    EXPECT_EQ(U(f->FindNormalAttackInfoByNo(1)->get_AnimatorStateName()), "Attack1");
    // The icon text 3_bow decides the effect type through its leading digit.
    EXPECT_EQ(f->FindNormalAttackInfoByNo(1)->get_EffectType(), attack::EffectType::Bow);
    status::StatusEffectInfo* poison = f->FindNormalAttackInfoByNo(1)->get_StatusEffectInfo();
    // The row gives a percentage and milliseconds: 30 becomes 0.3 and 2500 becomes 2.5 seconds.
    EXPECT_EQ(poison->type, status::StatusEffectType::Psn);
    EXPECT_FLOAT_EQ(poison->probability, 0.3f);
    EXPECT_FLOAT_EQ(poison->time, 2.5f);
    // Heavy 1 has a 5 s cool time under its id; heavy 2's empty column gives 0.
    EXPECT_EQ(U(f->FindHeavyAttackInfoByNo(1)->get_AnimatorStateName()), "Sp1");
    EXPECT_FLOAT_EQ(f->FindHeavyAttackInfoByNo(1)->get_CoolTime(), 5.0f);
    EXPECT_FLOAT_EQ(f->GetAttackCoolTime(201)->get_MaxValue(), 5.0f);
    EXPECT_FLOAT_EQ(f->FindHeavyAttackInfoByNo(2)->get_CoolTime(), 0.0f);
    // An empty group leaves its number without an info, and the search answers null.
    EXPECT_EQ(f->FindHeavyAttackInfoByNo(3), nullptr);
    // The body: capsule and rigid body constants, the layer, the bones and the effect root.
    auto* capsule = f->GetComponent<MorvaEngine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->get_radius(), 0.5f);
    EXPECT_FLOAT_EQ(capsule->get_height(), 1.5f);
    EXPECT_EQ(f->get_gameObject()->get_layer(), kMyTeamLayer);
    EXPECT_EQ(U(f->get_NodeSpine02()->get_name()), "Spine_02");
    // The model has no head bone, so the character's own transform takes its place. The effect
    // root is made during set-up, as the test's tree does not contain it.
    EXPECT_EQ(f->get_NodeHead(), f->get_transform());
    EXPECT_NE(f->get_transform()->Find(System::String::New("Effect Root")), nullptr);
    EXPECT_TRUE(f->get_GrayOutWhenDied());
}

TEST_F(SharedCharacterTest, DashTypeTextsAndMissingBonesFallBack) {
    // The name is matched exactly. Another case, an empty text and null all give the normal dash
    // and no error.
    EXPECT_EQ(EnumUtility::DecodeDashType(System::String::New("CommonDash")), DashType::CommonDash);
    EXPECT_EQ(EnumUtility::DecodeDashType(System::String::New("commondash")), DashType::Normal);
    EXPECT_EQ(EnumUtility::DecodeDashType(System::String::New("")), DashType::Normal);
    EXPECT_EQ(EnumUtility::DecodeDashType(nullptr), DashType::Normal);
    Fighter* f = Make(10002, 1000, /*withSpine=*/false);
    f->get_transform()->set_position(Vector3{2, 0, 3});
    EXPECT_FALSE(f->get_HasExSkill());
    EXPECT_FALSE(f->StartExSkill(nullptr, nullptr, true));
    // Without the spine bones hit effects appear at the character's own position.
    EXPECT_EQ(f->get_EmitHitEffectPosition(), (Vector3{2, 0, 3}));
    // No "Idle2" in its (absent) motion setting: the second idle changes nothing.
    f->SetSecondIdleAnimation(true);
    EXPECT_EQ(U(f->get_IdleAnimationState()), "Idle");
}

// ---- state guards and pending actions ----

TEST_F(SharedCharacterTest, RunWhileRunningIsRefusedButMovesAndRefusedEntriesStayPending) {
    Fighter* f = Make();
    // The first argument becomes the move factor and the second the direction, which the checks
    // below read back.
    EXPECT_TRUE(f->Run(2, Vector3{1, 0, 0}, false));
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Run);
    EXPECT_FLOAT_EQ(f->get_MoveFactor(), 2);
    // Refused (no re-entry) but the movement is applied at once.
    EXPECT_FALSE(f->Run(4, Vector3{0, 0, 1}, false));
    EXPECT_FLOAT_EQ(f->get_MoveFactor(), 4);
    EXPECT_EQ(f->get_MoveDirection(), (Vector3{0, 0, 1}));
    // The refused change's entry action waits on the Run state and runs, with a later one, in order.
    std::vector<int> order;
    CharacterStateMachine* machine = f->get_StateMachine();
    // Leaves the Run state, so that Run can be asked for again from another state.
    f->Idle();
    ASSERT_EQ(f->get_CurrentStateType(), StateType::Idle);
    ASSERT_TRUE(f->Dash(5, Vector3{1, 0, 0}, false, nullptr));
    // A dash refuses the change, but the entry action is kept for Run, the state that was asked
    // for.
    EXPECT_FALSE(machine->ChangeState(StateType::Run, managed::NewDelegate<System::Action>([&] { order.push_back(1); }),
                                      nullptr, false));
    EXPECT_TRUE(order.empty());
    // The flag forces the change, which is the way out of a dash before its time. The next entry
    // into Run then plays the waiting action 1 before its own action 2.
    machine->ChangeState(StateType::Idle, true);
    EXPECT_TRUE(machine->ChangeState(StateType::Run, managed::NewDelegate<System::Action>([&] { order.push_back(2); }),
                                     nullptr, false));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SharedCharacterTest, UnregisteredStateThrowsWithItsNameAndChangesNothing) {
    Fighter* f = Make();
    // Even a forced change fails when the machine has no such state. The message ends with the
    // state's name, and the machine stays where it was.
    const std::string thrown =
        Thrown([&] { f->get_StateMachine()->ChangeState(StateType::ReadyToAttack, nullptr, nullptr, true); });
    EXPECT_EQ(
        thrown,
        "System.Exception: CharacterStateMachine.GetCharacterState() : 指定の状態が登録されていません [ReadyToAttack]");
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Idle);
}

TEST_F(SharedCharacterTest, DashRefusesEverythingForHalfASecondThenEndsInIdle) {
    // Shorter than the dash itself, so the end of the invincibility and the end of the dash can be
    // told apart.
    GameConstant::DashMutekiTimeForTeamBattle = 0.3f;
    Fighter* f = Make();
    int completed = 0;
    ASSERT_TRUE(f->Dash(8, Vector3{0, 0, 1}, false, managed::NewDelegate<System::Action>([&] { ++completed; })));
    EXPECT_TRUE(f->get_IsInvincible());
    // A dash type other than Normal hides the mesh (no renderer here, so only the state's flag shows it).
    auto* dash = static_cast<CharacterStateDash*>(f->get_StateMachine()->GetCharacterState(StateType::Dash));
    EXPECT_TRUE(dash->isHideMesh);
    // Four frames of 0.1 seconds reach 0.4, still inside the half second. Run and attack are tried
    // in every one of them and must be refused without changing the state.
    for (int i = 0; i < 4; ++i) {
        Frame(0.1);
        EXPECT_FALSE(f->Run(1, Vector3{1, 0, 0}, false)) << i;
        EXPECT_FALSE(f->NormalAttack(nullptr, nullptr)) << i;
        EXPECT_EQ(f->get_CurrentStateType(), StateType::Dash) << i;
    }
    // By now 0.4 seconds have passed: the movement has stopped at 0.2 and the invincibility at
    // 0.3, while the dash state itself is still held.
    EXPECT_FALSE(dash->isMoving);         // 0.2 s
    EXPECT_FALSE(f->get_IsInvincible());  // 0.3 s
    // The fifth frame reaches 0.5 seconds, which ends the dash and calls the completion once.
    Frame(0.1);
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Idle);
    EXPECT_EQ(completed, 1);
}

TEST_F(SharedCharacterTest, ANormalDashKeepsTheMesh) {
    Fighter* f = Make(10002);  // "commondash" is no member: a Normal dash
    ASSERT_EQ(f->get_DashType(), DashType::Normal);
    ASSERT_TRUE(f->Dash(8, Vector3{0, 0, 1}, false, nullptr));
    auto* dash = static_cast<CharacterStateDash*>(f->get_StateMachine()->GetCharacterState(StateType::Dash));
    EXPECT_FALSE(dash->isHideMesh);
    EXPECT_TRUE(f->get_IsInvincible());
}

TEST_F(SharedCharacterTest, InvincibilityOfHalfASecondOrMoreLastsTheWholeDash) {
    // Equal to the length of the dash. After four frames the character is still invincible; the
    // fifth ends the dash and the invincibility together.
    GameConstant::DashMutekiTimeForTeamBattle = 0.5f;
    Fighter* f = Make();
    ASSERT_TRUE(f->Dash(8, Vector3{0, 0, 1}, false, nullptr));
    Frames(4, 0.1);
    EXPECT_TRUE(f->get_IsInvincible());
    Frame(0.1);
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Idle);
    EXPECT_FALSE(f->get_IsInvincible());
    // Invincibility swaps the object's layer, so the team's layer has to be back once it ends.
    EXPECT_EQ(f->get_gameObject()->get_layer(), kMyTeamLayer);
}

// ---- movement ----

TEST_F(SharedCharacterTest, MoveDecaysWithItsWeightAndTheBodyStaysOnTheGround) {
    Fighter* f = Make();
    // Sets the frame time the fixed updates below work with.
    Frame(0.02);
    f->Move(5, Vector3{0, 0, 1}, 20, false);
    f->BaseFixedUpdate();
    // With weight 20 and a step of 0.02 seconds the factor loses 20 * 0.02 = 0.4 of itself, so 5
    // becomes 3.
    EXPECT_NEAR(f->get_MoveFactor(), 3.0f, 1e-4f);
    // Eight steps in all leave 5 * 0.6^8, about 0.084, which lies between the two limits checked.
    for (int i = 0; i < 7; ++i) f->BaseFixedUpdate();
    EXPECT_LT(f->get_MoveFactor(), 0.1f);
    EXPECT_GT(f->get_MoveFactor(), 0.05f);
    // The body is put back on y = 0 whatever moved it.
    f->get_transform()->set_position(Vector3{1, 3, 2});
    f->BaseFixedUpdate();
    EXPECT_FLOAT_EQ(f->get_transform()->get_position().y, 0);
}

TEST_F(SharedCharacterTest, RunningGoesBackToIdleOnceTheMoveHasDecayed) {
    Fighter* f = Make();
    ASSERT_TRUE(f->Run(5, Vector3{1, 0, 0}, false));
    Frames(3, 0.02);
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Run);
    // Nothing asks for Idle here. The Run state leaves by itself when the move factor has become
    // small enough.
    Frames(30, 0.02);
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Idle);
    EXPECT_FLOAT_EQ(f->get_MoveFactor(), 0);  // Idle clears the move
}

TEST_F(SharedCharacterTest, AFlashFadesByItsFrameFactor) {
    Fighter* f = Make();
    f->FlashBodyColor(MorvaEngine::Color::get_red());
    Frame(1.0 / 30);
    // The flash starts at 1 and keeps 0.8 of itself per thirtieth of a second. After 15 frames
    // 0.8^15, about 0.035, is left.
    EXPECT_NEAR(f->bodyFlashColorIntensity, 0.8f, 0.001f);
    Frames(14, 1.0 / 30);
    EXPECT_LT(f->bodyFlashColorIntensity, 0.05f);
}

// ---- attacks ----

TEST_F(SharedCharacterTest, ComboRunsOneTwoThreeOneAndRestartsAfterTheWindowOrAKnockBack) {
    Fighter* f = Make();
    std::vector<int> played;
    // Notes the combo number of an attack that was accepted; a refused one leaves the list as it
    // was.
    auto next = [&] {
        const bool ok = f->NormalAttack(nullptr, nullptr);
        if (ok) played.push_back(static_cast<attack::NormalAttackInfo*>(f->get_CurrentAttackInfo())->get_No());
        return ok;
    };
    // Stands in for the event a clip would send. The input methods are called by hand since no
    // animator plays.
    auto* input = managed::New<MorvaEngine::AnimationEvent>();
    ASSERT_TRUE(next());
    EXPECT_FALSE(next());  // before the clip's input window
    // Opening the input window lets the next step through while the attack still runs. Three more
    // steps give 2, 3 and then 1 again, as the combo has three attacks.
    for (int i = 0; i < 3; ++i) {
        f->OnStartedInput(input);
        ASSERT_TRUE(next()) << i;
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 1}));
    // After the input window the combo starts again.
    f->OnStartedInput(input);
    // Closing the window ends the chance to go on, so the next attack is number 1 although the
    // previous one was not the last of the combo.
    f->OnFinishedInput(input);
    ASSERT_TRUE(next());
    EXPECT_EQ(played.back(), 1);
    // A knock-back in the middle breaks it too.
    f->OnStartedInput(input);
    ASSERT_TRUE(next());
    EXPECT_EQ(played.back(), 2);
    // The last argument forces the knock-back out of an attack whose input window has not opened.
    // With false such a call is refused, as the enemy test at the end shows.
    ASSERT_TRUE(f->KnockBack(3, Vector3{1, 0, 0}, true));
    // The damage state lasts 0.6 seconds and then goes back to Idle by itself.
    Frame(0.6);
    ASSERT_EQ(f->get_CurrentStateType(), StateType::Idle);
    ASSERT_TRUE(next());
    EXPECT_EQ(played.back(), 1);
}

TEST_F(SharedCharacterTest, AttackByIdOfTheThirdNormalPlaysTheNextComboStep) {
    Fighter* f = Make();
    int succeeded = 0, completedCalls = 0;
    // An id that belongs to the normal group means a normal attack in general: 103 is the third
    // row, yet a fresh combo plays number 1.
    ASSERT_TRUE(f->AttackById(103, managed::NewDelegate<System::Action>([&] { ++succeeded; }),
                              managed::NewDelegate<System::Action>([&] { ++completedCalls; })));
    EXPECT_EQ(static_cast<attack::NormalAttackInfo*>(f->get_CurrentAttackInfo())->get_No(), 1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_FALSE(f->AttackById(999, nullptr, nullptr));
    // With the input window closed the attack may be left. Leaving it calls the completion and
    // clears the current action.
    f->OnFinishedInput(managed::New<MorvaEngine::AnimationEvent>());
    f->Idle();
    EXPECT_EQ(completedCalls, 1);
    EXPECT_EQ(f->get_CurrentAttackAction(), nullptr);
}

TEST_F(SharedCharacterTest, HeavyAttackInCoolDownIsRefusedUntilItsTimeHasRun) {
    Fighter* f = Make();
    auto* input = managed::New<MorvaEngine::AnimationEvent>();
    ASSERT_TRUE(f->HeavyAttack(1, nullptr, nullptr));
    EXPECT_EQ(f->get_CurrentAttackType(), attack::AttackType::Heavy1);
    f->OnFinishedInput(input);
    f->Idle();
    // The character is idle again, so the refusals that follow come from the cool time and not
    // from the state.
    EXPECT_FALSE(f->GetHeavyAttackCoolTime(1)->get_CanAttack());
    EXPECT_FALSE(f->HeavyAttack(1, nullptr, nullptr));
    // Asking by id leads to the same attack and the same cool time, so it is no way round it.
    EXPECT_FALSE(f->AttackById(201, nullptr, nullptr));
    // Four of the five seconds are over and the attack is still refused; the fifth opens it.
    Frames(4, 1.0);
    EXPECT_FALSE(f->HeavyAttack(1, nullptr, nullptr));
    Frame(1.0);
    EXPECT_TRUE(f->GetHeavyAttackCoolTime(1)->get_CanAttack());
    EXPECT_TRUE(f->HeavyAttack(1, nullptr, nullptr));
    EXPECT_FALSE(f->HeavyAttack(3, nullptr, nullptr));
}

TEST_F(SharedCharacterTest, HealingAttacksHealAtTheirStartAndBufferOnlyOnce) {
    Fighter* f = Make(10001, 400);
    ASSERT_TRUE(f->HeavyAttack(2, nullptr, nullptr));  // heals 15 % of 1000 at its start
    EXPECT_EQ(f->get_Status()->get_Hp(), 550);
    // The EX skill is a buffer: its action sets the buffer up at the start and runs it at the cut-in's end.
    status::StatusBufferAction* buffer = f->get_StatusBufferAction();
    // The cast holds because the EX row has a buffer time and no heal, which makes its behaviour a
    // buffer. The row's 30 becomes a rate of 1 + 0.3 and its 1500 milliseconds become 1.5 seconds.
    auto* info =
        static_cast<attack::AttackBehaviourBufferInfo*>(f->get_ExSkillAttackInfos()->get_Item(0)->get_Behaviour());
    EXPECT_FLOAT_EQ(info->attackRate, 1.3f);
    EXPECT_FLOAT_EQ(info->lifeTime, 1.5f);
    EXPECT_TRUE(buffer->Setup(info));
    EXPECT_TRUE(buffer->Start(nullptr));
    EXPECT_FLOAT_EQ(buffer->get_AttackRate(), 1.3f);
    EXPECT_FALSE(buffer->Setup(info));  // a second buffer while one runs
    // One second has passed, less than the 1.5 of the buffer, so the rate still holds. The next
    // frame takes it to 1.6: the rate falls back to 1 and a new buffer is accepted.
    Frames(2, 0.5);
    EXPECT_FLOAT_EQ(buffer->get_AttackRate(), 1.3f);
    Frame(0.6);
    EXPECT_FLOAT_EQ(buffer->get_AttackRate(), 1.0f);
    EXPECT_TRUE(buffer->Setup(info));
}

TEST_F(SharedCharacterTest, AHitWindowHitsEachTargetOnceAndAgainInTheNextWindow) {
    Fighter* f = Make();
    auto* near = managed::New<GameObject>(System::String::New("Near"))->AddComponent<Dummy>();
    auto* far = managed::New<GameObject>(System::String::New("Far"))->AddComponent<Dummy>();
    near->get_transform()->set_position(Vector3{0, 0, 1.2f});  // the circle's centre, 1.2 ahead
    far->get_transform()->set_position(Vector3{0, 0, 5});
    // These are the candidates the fighter hands out when its attack asks for targets.
    f->targets = managed::New<MapObject::MapObjectList>();
    f->targets->Add(near);
    f->targets->Add(far);
    ASSERT_TRUE(f->NormalAttack(nullptr, nullptr));
    f->OnStartedHitJudge(EffectEvent());
    // Five frames inside one window hit the near target once, because a window remembers whom it
    // has hit. The far target, 5 ahead, is outside the attack's reach.
    Frames(5);
    EXPECT_EQ(near->hits, 1);
    EXPECT_EQ(far->hits, 0);
    EXPECT_EQ(U(f->get_CurrentAttackAction()->get_Behaviour()->get_HitInfo()->get_EffectPrefabPath()),
              "Effects/Hit/FX_A");
    // Closing the window and opening another one forgets the earlier hits, so the same target
    // counts a second time.
    f->OnFinishedHitJudge(managed::New<MorvaEngine::AnimationEvent>());
    f->OnStartedHitJudge(EffectEvent());
    Frames(3);
    EXPECT_EQ(near->hits, 2);
    // A hit-judge event without its effect parameter fails.
    EXPECT_NE(Thrown([&] { f->OnStartedHitJudge(managed::New<MorvaEngine::AnimationEvent>()); }), "");
}

// ---- damage, healing, death ----

TEST_F(SharedCharacterTest, DamageOnAnInvincibleCharacterChangesNothingAndDeathIsRaisedOnce) {
    Fighter* f = Make(10001, 300);
    int deaths = 0;
    f->set_OnDead(managed::NewDelegate<Vantor::Games::Common::Character::Character::DeadHandler>(
        [&](Vantor::Games::Common::Character::Character*) { ++deaths; }));
    auto* hit = managed::New<Vantor::Games::QuestBattle::Utils::DamageInfoDetail>();
    // The amount taken off the hit points: 300 becomes 100 with the first hit that counts.
    hit->LastDamage = 200;
    // An invincible character loses nothing and does not flash, although the flash is asked for.
    f->SetInvincible(true);
    f->Damage(hit, true);
    EXPECT_EQ(f->get_Status()->get_Hp(), 300);
    EXPECT_FLOAT_EQ(f->bodyFlashColorIntensity, 0);
    f->SetInvincible(false);
    f->Damage(hit, true);
    EXPECT_EQ(f->get_Status()->get_Hp(), 100);
    EXPECT_FLOAT_EQ(f->bodyFlashColorIntensity, 1);
    // Death is forced out of an attack before its input window.
    ASSERT_TRUE(f->NormalAttack(nullptr, nullptr));
    // The 200 exceeds the 100 left, so the hit points stop at 0. The attack has not reached its
    // input window, and other changes would be refused there.
    f->Damage(hit, false);
    EXPECT_EQ(f->get_Status()->get_Hp(), 0);
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Dead);
    EXPECT_TRUE(f->get_IsDead());
    // A further hit on the dead must not raise the death a second time.
    f->Damage(hit, false);
    EXPECT_EQ(deaths, 1);
    // The dead are healed only by a recovery, which leaves them dead in state.
    f->Heal(100, false);
    EXPECT_EQ(f->get_Status()->get_Hp(), 0);
    // The second argument marks a recovery. It brings the hit points back to 100, but the state
    // stays Dead, and a run is still refused.
    f->Heal(100, true);
    EXPECT_EQ(f->get_Status()->get_Hp(), 100);
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Dead);
    EXPECT_FALSE(f->Run(1, Vector3{1, 0, 0}, false));
}

TEST_F(SharedCharacterTest, DeathInterruptsADash) {
    Fighter* f = Make();
    ASSERT_TRUE(f->Dash(8, Vector3{0, 0, 1}, false, nullptr));
    // The one change a dash lets through here; the dash's own exit still has to run on the way
    // out.
    f->ForceDead();
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Dead);
    EXPECT_FALSE(f->get_IsInvincible());  // the dash's exit gave the layer back
}

TEST_F(SharedCharacterTest, HitPointsStayWithinTheirMaximumAndTheCap) {
    auto* s = managed::New<status::CharacterStatus>();
    s->hpMax = 12000;  // a team fighter's HP x 10 is not capped at construction
    s->set_Hp(10500);
    EXPECT_EQ(s->get_Hp(), 12000);
    // The setter caps the maximum at 9999 and pulls the current value down with it.
    s->set_HpMax(12000);
    EXPECT_EQ(s->get_HpMax(), 9999);
    EXPECT_EQ(s->get_Hp(), 9999);
    s->set_Hp(-5);
    EXPECT_EQ(s->get_Hp(), 0);
    int deaths = 0, updates = 0;
    s->set_OnDead(managed::NewDelegate<status::CharacterStatus::HpHandler>([&](int32_t, int32_t) { ++deaths; }));
    s->set_OnUpdateHp(managed::NewDelegate<status::CharacterStatus::HpHandler>([&](int32_t, int32_t) { ++updates; }));
    // Setting 0 at 0 reports an update but no death. The three calls from here on give three
    // updates and a single death, raised on the way from 10 to 0.
    s->set_Hp(0);
    EXPECT_EQ(deaths, 0);  // already at 0
    s->set_Hp(10);
    s->set_Hp(0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(updates, 3);
}

// ---- EX skill ----

TEST_F(SharedCharacterTest, TheCutInStopsTimeAwayFromTheFieldAndItsEndBringsEverythingBack) {
    // With a rate of 0 the poison takes nothing off. It is here to have a status running whose
    // timer can be seen to pause.
    GameConstant::BadstatusDotRatePlayerPoison = 0;
    MorvaEngine::PlayerPrefs::SetInt(System::String::New("option_ex_cut_in_skip"), 1);
    Fighter* f = Make();
    f->get_transform()->set_position(Vector3{2, 0, 1});
    ASSERT_TRUE(f->CheckChangeStatusEffect(
        status::StatusEffectUtility::CreateInfo(status::StatusEffectType::Psn, 100, 5000), nullptr));
    int succeeded = 0, completed = 0;
    // The cut-in takes over in the same call: the state changes, time stands still and the
    // character moves to x = 10000, away from the field.
    ASSERT_TRUE(f->StartExSkill(managed::NewDelegate<System::Action>([&] { ++succeeded; }),
                                managed::NewDelegate<System::Action>([&] { ++completed; }), false));
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(f->get_CurrentStateType(), StateType::ExSkill);
    EXPECT_EQ(f->get_CurrentAttackType(), attack::AttackType::ExSkill);
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 0);
    EXPECT_EQ(f->get_transform()->get_position(), (Vector3{10000, 0, 0}));
    EXPECT_TRUE(f->get_StatusEffectAction()->get_IsPause());
    // The skip opens after 0.3 s of real time and works once.
    auto* ex = static_cast<CharacterStateExSkill*>(f->get_StateMachine()->GetCharacterState(StateType::ExSkill));
    // The time scale is 0, so only a timer on real time can move. 0.2 seconds are too early for
    // the skip, 0.4 are enough.
    Frame(0.2);
    EXPECT_FALSE(ex->get_CanSkipCutIn());
    Frame(0.2);
    EXPECT_TRUE(ex->get_CanSkipCutIn());
    // Cancelling uses the skip up, and the character is still in the EX state afterwards.
    ex->CancelCutIn();
    EXPECT_FALSE(ex->get_CanSkipCutIn());
    // Nothing else leaves the cut-in.
    EXPECT_FALSE(f->Run(1, Vector3{1, 0, 0}, false));
    // The clip event that ends the cut-in brings time, position and the status timer back. The
    // state stays until OnExFinished.
    f->OnExPreActionFinished(EffectEvent());
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 1);
    EXPECT_EQ(f->get_transform()->get_position(), (Vector3{2, 0, 1}));
    EXPECT_FALSE(f->get_StatusEffectAction()->get_IsPause());
    // The EX skill is a buffer: it runs from the end of the cut-in.
    EXPECT_FLOAT_EQ(f->get_StatusBufferAction()->get_AttackRate(), 1.3f);
    f->OnExFinished(managed::New<MorvaEngine::AnimationEvent>());
    EXPECT_EQ(f->get_CurrentStateType(), StateType::Idle);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(f->get_CurrentAttackAction(), nullptr);
    // Preferences are kept by key apart from the test's objects, so the entry is taken out again.
    MorvaEngine::PlayerPrefs::DeleteKey(System::String::New("option_ex_cut_in_skip"));
}

// ---- bad statuses ----

TEST_F(SharedCharacterTest, PoisonTicksAtEachSecondAndAtItsEndNeverBelowOneHp) {
    // A tick every second, each taking 1 % of the maximum of 1000, which is 10.
    GameConstant::BsDotInterval = 1.0f;
    GameConstant::BadstatusDotRatePlayerPoison = 1;  // 10 of 1000 per tick
    Fighter* f = Make(10001, 500);
    int finished = 0;
    ASSERT_TRUE(
        f->CheckChangeStatusEffect(status::StatusEffectUtility::CreateInfo(status::StatusEffectType::Psn, 100, 5000),
                                   managed::NewDelegate<System::Action>([&] { ++finished; })));
    EXPECT_EQ(f->get_CurrentStatusEffectType(), status::StatusEffectType::Psn);
    // One status at a time.
    EXPECT_FALSE(f->CheckChangeStatusEffect(
        status::StatusEffectUtility::CreateInfo(status::StatusEffectType::Brn, 100, 1000), nullptr));
    std::vector<int> hp;
    // Twenty frames of 0.25 seconds are the whole five seconds. Entry i is read at (i + 1) * 0.25
    // seconds, so entry 3 is at 1 second, entry 7 at 2, entry 15 at 4 and entry 19 at 5.
    for (int i = 0; i < 20; ++i) {
        Frame(0.25);
        hp.push_back(f->get_Status()->get_Hp());
    }
    // Ticks when the elapsed time crosses 1, 2, 3 and 4 s, and one more when the counter completes at 5 s.
    EXPECT_EQ(hp[2], 500);
    EXPECT_EQ(hp[3], 490);
    EXPECT_EQ(hp[7], 480);
    EXPECT_EQ(hp[15], 460);
    EXPECT_EQ(hp[18], 460);
    // The fifth tick comes with the end of the poison: 500 - 5 * 10 = 450.
    EXPECT_EQ(hp[19], 450);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(f->get_CurrentStatusEffectType(), status::StatusEffectType::None);

    // A tick larger than what is left stops at 1 HP; at 1 HP no tick comes.
    GameConstant::BadstatusDotRatePlayerPoison = 15;
    Fighter* g = Make(10001, 120);
    ASSERT_TRUE(g->CheckChangeStatusEffect(
        status::StatusEffectUtility::CreateInfo(status::StatusEffectType::Psn, 100, 5000), nullptr));
    // One tick would take 150 of the 120 left, and the poison stops at 1.
    Frames(4, 0.25);
    EXPECT_EQ(g->get_Status()->get_Hp(), 1);
    Frames(8, 0.25);
    EXPECT_EQ(g->get_Status()->get_Hp(), 1);
}

TEST_F(SharedCharacterTest, AFreezePausesAndResumesItsRemainingTime) {
    Fighter* f = Make();
    // The duration is given in milliseconds, so this freeze lasts one second.
    ASSERT_TRUE(f->CheckChangeStatusEffect(
        status::StatusEffectUtility::CreateInfo(status::StatusEffectType::Frz, 100, 1000), nullptr));
    EXPECT_TRUE(f->get_IsFreeze());
    EXPECT_FLOAT_EQ(f->get_StatusEffectAction()->get_Speed(), 0);
    // Uses half of the second. The two seconds that pass during the pause must not count.
    Frame(0.5);
    status::StatusEffectAction* freeze = f->get_StatusEffectAction();
    EXPECT_TRUE(freeze->Pause(f));
    // Pause and Resume tell whether they changed anything, so a second call answers false.
    EXPECT_FALSE(freeze->Pause(f));
    Frames(4, 0.5);
    EXPECT_TRUE(f->get_IsFreeze());
    EXPECT_TRUE(freeze->Resume(f));
    EXPECT_FALSE(freeze->Resume(f));
    Frame(0.25);
    EXPECT_TRUE(f->get_IsFreeze());
    // 0.5 before the pause and twice 0.25 after it make up the full second.
    Frame(0.25);
    EXPECT_FALSE(f->get_IsFreeze());
}

TEST_F(SharedCharacterTest, StatusKindsParseExactlyAndNoneNeverStarts) {
    status::StatusEffectInfo* burn = status::StatusEffectUtility::CreateInfo(System::String::New("Brn"), 30, 2500);
    EXPECT_EQ(burn->type, status::StatusEffectType::Brn);
    EXPECT_FLOAT_EQ(burn->probability, 0.3f);
    EXPECT_FLOAT_EQ(burn->time, 2.5f);
    EXPECT_EQ(status::StatusEffectUtility::ParseType(System::String::New("brn")), status::StatusEffectType::None);
    EXPECT_EQ(status::StatusEffectUtility::ParseType(nullptr), status::StatusEffectType::None);
    // Created from the name alone, the info has a probability of 0.
    EXPECT_EQ(status::StatusEffectUtility::CreateInfo(System::String::New("Spd"))->probability, 0);
    EXPECT_NE(status::StatusEffectUtility::CreateAction(burn, 1), status::StatusEffectUtility::get_NoneAction());
    status::StatusEffectAction* none = status::StatusEffectUtility::CreateAction(
        status::StatusEffectUtility::CreateInfo(status::StatusEffectType::None), 1);
    // One shared action stands for no effect, so the check is on identity. Code can compare
    // pointers to see whether a status is running.
    EXPECT_EQ(none, status::StatusEffectUtility::get_NoneAction());
    Fighter* f = Make();
    // The probability of 100 does not help: the lower-case name matches no kind, and the kind None
    // cannot start.
    EXPECT_FALSE(f->CheckChangeStatusEffect(
        status::StatusEffectUtility::CreateInfo(System::String::New("brn"), 100, 1000), nullptr));
    // A failed lottery keeps the no-effect action.
    EXPECT_FALSE(f->CheckChangeStatusEffect(
        status::StatusEffectUtility::CreateInfo(status::StatusEffectType::Brn, -1, 1000), nullptr));
    EXPECT_EQ(f->get_StatusEffectAction(), status::StatusEffectUtility::get_NoneAction());
}

// ---- infos, cool times, decoders ----

TEST_F(SharedCharacterTest, BehaviourTypeAndInfoFiguresFromTheRecords) {
    using Vantor::Model::Orvels::MCharacterAttack;
    // A heal type wins over a buffer time, as row 902 shows, and a buffer time wins over the
    // collision, as row 501 shows. Without either, the range type of the collision row decides
    // between melee and projectile, and range type 3 is neither and gives a heal.
    EXPECT_EQ(MCharacterAttack::LoadFromPK(101)->get_BehaviourType(), attack::AttackBehaviourType::Fighting);
    EXPECT_EQ(MCharacterAttack::LoadFromPK(301)->get_BehaviourType(), attack::AttackBehaviourType::Heal);
    EXPECT_EQ(MCharacterAttack::LoadFromPK(501)->get_BehaviourType(), attack::AttackBehaviourType::Buffer);
    EXPECT_EQ(MCharacterAttack::LoadFromPK(601)->get_BehaviourType(), attack::AttackBehaviourType::Projectile);
    EXPECT_EQ(MCharacterAttack::LoadFromPK(901)->get_BehaviourType(), attack::AttackBehaviourType::Heal);  // range 3
    EXPECT_EQ(MCharacterAttack::LoadFromPK(902)->get_BehaviourType(),
              attack::AttackBehaviourType::Heal);  // heal over buff
    Fighter* f = Make();
    auto* fighting = static_cast<attack::AttackBehaviourFightingInfo*>(f->FindNormalAttackInfoByNo(1)->get_Behaviour());
    EXPECT_EQ(fighting->get_ShapeType(), 3);
    EXPECT_FLOAT_EQ(f->FindNormalAttackInfoByNo(1)->get_CollisionRange(), 1.5f);
    auto* projectile = managed::New<attack::AttackBehaviourProjectileInfo>();
    projectile->speed = 10;
    projectile->lifeTime = 2;
    EXPECT_FLOAT_EQ(projectile->get_CollisionRange(), 10);
    // Heavy numbers name their type: only 1 to 3 are valid.
    auto* heavy = managed::New<attack::HeavyAttackInfo>(f);
    const std::string thrown = Thrown([&] {
        heavy->Setup(
            managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1),
            MCharacterAttack::LoadFromPK(201), 4);
    });
    EXPECT_NE(thrown.find("System.ArgumentException"), std::string::npos) << thrown;
}

TEST_F(SharedCharacterTest, HealAmountsRoundUp) {
    Fighter* f = Make(10001, 100);
    auto* heal = managed::New<attack::ActionBehaviourHeal>();
    auto* info = managed::New<attack::AttackBehaviourHealInfo>();
    info->healTarget = attack::HealTarget::Myself;
    // 0.15 of the maximum of 1000 is 150, and 100 becomes 250.
    info->value = 0.15f;
    heal->Setup(info);
    heal->Heal(f);
    EXPECT_EQ(f->get_Status()->get_Hp(), 250);
    // 0.1501 of 1000 is 150.1, which is rounded up to 151: 250 becomes 401.
    info->value = 0.1501f;
    heal->Heal(f);
    EXPECT_EQ(f->get_Status()->get_Hp(), 401);
    info->healTarget = attack::HealTarget::None;
    heal->Heal(f);
    EXPECT_EQ(f->get_Status()->get_Hp(), 401);
}

TEST_F(SharedCharacterTest, CoolTimeCompletesOnTheFifthSecondAndListenersCanBeDropped) {
    // A cool time that was never set up has no length. It reports 0 for progress and rest and lets
    // the attack through, with no division by its zero maximum showing in the result.
    auto* none = managed::New<attack::AttackCoolTime>();
    EXPECT_FLOAT_EQ(none->get_CurrentProgress(), 0);
    EXPECT_FLOAT_EQ(none->get_RestTime(), 0);
    EXPECT_TRUE(none->get_CanAttack());
    Fighter* f = Make();
    attack::AttackCoolTime* coolTime = f->GetAttackCoolTime(201);  // 5 s, advanced by the fighter's frames
    int starts = 0, completions = 0;
    std::vector<float> progressSeen;
    coolTime->AddOnStart(managed::NewDelegate<System::Action>([&] { ++starts; }));
    coolTime->AddOnCompleted(managed::NewDelegate<System::Action>([&] { ++completions; }));
    coolTime->AddOnCompleted(
        managed::NewDelegate<System::Action>([&] { progressSeen.push_back(coolTime->get_CurrentProgress()); }));
    EXPECT_TRUE(coolTime->Start());
    // A running cool time cannot be started again, and the refused start does not reach the
    // listeners.
    EXPECT_FALSE(coolTime->Start());
    EXPECT_EQ(starts, 1);
    Frames(4, 1.0);
    // Four of five seconds are 0.8, with 1 second to go.
    EXPECT_FLOAT_EQ(coolTime->get_CurrentProgress(), 0.8f);
    EXPECT_FLOAT_EQ(coolTime->get_RestTime(), 1);
    Frame(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progressSeen, (std::vector<float>{1.0f}));  // read inside the listener: full, never past it
    // After completion the value returns to 0, and the rest time reads 5 again although the attack
    // is ready. Whether an attack may start has to be asked of get_CanAttack, not of the rest
    // time.
    EXPECT_TRUE(coolTime->get_CanAttack());
    EXPECT_FLOAT_EQ(coolTime->get_CurrentValue(), 0);
    EXPECT_FLOAT_EQ(coolTime->get_CurrentProgress(), 0);
    EXPECT_FLOAT_EQ(coolTime->get_RestTime(), 5);
    // Cleared in the middle of a run, the running timer's completion goes too.
    EXPECT_TRUE(coolTime->Start());
    Frame(1.0);
    // Dropping the listeners does not stop the timer. The cool time still ends after its five
    // seconds, only without a call.
    coolTime->ClearOnCompleted();
    Frames(4, 1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(coolTime->get_CanAttack());
}

TEST_F(SharedCharacterTest, DecodersAndConversions) {
    struct IconCase {
        const char* icon;
        attack::EffectType type;
    };
    // The first character alone counts: 1 is a punch, 3 a bow and the 5 of 5x a heal. A digit
    // without a type, a letter and an empty text give the zero value.
    for (const IconCase& c : {IconCase{"3_bow", attack::EffectType::Bow}, IconCase{"1", attack::EffectType::Punch},
                              IconCase{"5x", attack::EffectType::Heal}, IconCase{"9_x", attack::EffectType{}},
                              IconCase{"0_x", attack::EffectType{}}, IconCase{"", attack::EffectType{}},
                              IconCase{"a", attack::EffectType{}}}) {
        EXPECT_EQ(attack::AttackInfoUtility::DecodeEffectType(System::String::New(c.icon)), c.type) << c.icon;
    }
    EXPECT_EQ(attack::AttackInfoUtility::DecodeEffectType(nullptr), attack::EffectType{});
    EXPECT_EQ(attack::AttackInfoUtility::DecodeAttackType(System::String::New("EnemyNormal2")),
              attack::AttackType::EnemyNormal2);
    // Attack type names need the exact case and throw when unknown, unlike dash types and status
    // kinds, which fall back to a default.
    EXPECT_NE(Thrown([] { attack::AttackInfoUtility::DecodeAttackType(System::String::New("normal1")); }), "");
    EXPECT_TRUE(attack::AttackInfoUtility::IsNormalAttack(attack::AttackType::Normal4));
    // Enemy attacks count as a kind of their own, not as normal attacks.
    EXPECT_FALSE(attack::AttackInfoUtility::IsNormalAttack(attack::AttackType::EnemyNormal1));
    EXPECT_TRUE(attack::AttackInfoUtility::IsEnemyNormalAttack(attack::AttackType::EnemyNormal1));
    EXPECT_TRUE(attack::AttackInfoUtility::IsHeavyAttack(attack::AttackType::Heavy3));
    using B = Vantor::Games::QuestBattle::Battle::AttackButtonType;
    EXPECT_EQ(CharaBaseBridgeUtility::ConvertAttackType(attack::AttackType::Normal4), B::Normal);
    EXPECT_EQ(CharaBaseBridgeUtility::ConvertAttackType(attack::AttackType::Heavy2), B::SP2);
    EXPECT_EQ(CharaBaseBridgeUtility::ConvertAttackType(attack::AttackType::ExSkill), B::Ex);
    using Q = Vantor::Games::QuestBattle::Battle::StateEffectType;
    EXPECT_EQ(CharaBaseBridgeUtility::ConvertStatusEffectType(status::StatusEffectType::Spd), Q::Spd);
    // Values outside the known kinds, here 0 and 7, become none.
    EXPECT_EQ(CharaBaseBridgeUtility::ConvertStatusEffectType(status::StatusEffectType{0}), Q::none);
    EXPECT_EQ(CharaBaseBridgeUtility::ConvertStatusEffectType(status::StatusEffectType{7}), Q::none);
}

TEST_F(SharedCharacterTest, AClipEventCarriesItsMotionEventsEncodedParameters) {
    using Vantor::Games::QuestBattle::Animations::MotionEvent;
    // Fills both the bank and the effect path, so it is the function name that decides which of
    // the two encodings the clip event gets.
    auto make = [](const char* function, int32_t face) {
        auto* e = managed::New<MotionEvent>();
        e->Function = System::String::New(function);
        e->Time = 0.25f;
        e->FaceNumber = face;
        e->BankEvent = System::String::New("Play_VOX_A");
        e->effectPrefabPath = System::String::New("Effects/FX_B");
        return e;
    };
    MotionEvent* sound = make("OnSound", 0);
    MorvaEngine::AnimationEvent* a = CharacterUtility::CreateAnimationEventFromMotionEvent(sound);
    EXPECT_FLOAT_EQ(a->get_time(), 0.25f);
    EXPECT_EQ(U(a->get_functionName()), "OnSound");
    // The function OnSound takes the sound encoding. The event created for OnSoundEffect takes the
    // effect encoding, so the match is on the whole name.
    EXPECT_EQ(U(a->get_stringParameter()), U(AnimationEventUtility::EncodeSoundStringParameter(sound)));
    EXPECT_EQ(a->get_intParameter(), 0);
    // Any other function carries the effect encoding; a face number its encoded face.
    MotionEvent* effect = make("OnSoundEffect", 3);
    MorvaEngine::AnimationEvent* b = CharacterUtility::CreateAnimationEventFromMotionEvent(effect);
    EXPECT_EQ(U(b->get_stringParameter()), U(AnimationEventUtility::EncodeEffectStringParameter(effect)));
    EXPECT_EQ(b->get_intParameter(), AnimationEventUtility::EncodeChangeFaceNumberParamater(effect));
}

// ---- layers, ray, container, damage ----

TEST_F(SharedCharacterTest, LayersByNameAndTheRayAtAMapWallAndInTheOpen) {
    EXPECT_EQ(layers_->get_LayerInvincible(), kEvadeLayer);
    EXPECT_EQ(layers_->get_LayerMap(), kMapLayer);
    EXPECT_EQ(layers_->get_LayerOpponentTeam(), MorvaEngine::LayerMask::NameToLayer(System::String::New("OpTeam")));
    Fighter* f = Make();
    // In the open: the point the distance ahead.
    EXPECT_EQ(f->CalculateRayHitPoint(Vector3{0, 0, 1}, 4), (Vector3{0, 0, 4}));
    EXPECT_EQ(f->CalculateRayHitPoint(Vector3{1, 0, 0}, 1.5f), (Vector3{1.5f, 0, 0}));
    // A wall of the map layer 2 ahead: its point at the character's height; one beyond the distance is not met.
    auto* wall = managed::New<GameObject>(System::String::New("Wall"));
    wall->set_layer(kMapLayer);
    // The box is 1 thick and centred at 2.5, so its near face is at z = 2, where the ray must
    // stop.
    wall->get_transform()->set_position(Vector3{0, 0, 2.5f});
    wall->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{10, 10, 1});
    // A step lets physics take up the new collider and its layer before the ray is cast. The same
    // goes for the change of layer below.
    Frame(0.05);
    const Vector3 hit = f->CalculateRayHitPoint(Vector3{0, 0, 1}, 4);
    EXPECT_NEAR(hit.z, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hit.y, 0);
    // The wall begins at 2, beyond the 1.5 asked for, so the answer is the open point.
    EXPECT_EQ(f->CalculateRayHitPoint(Vector3{0, 0, 1}, 1.5f), (Vector3{0, 0, 1.5f}));
    // Another layer's wall is not the map.
    wall->set_layer(kMyTeamLayer);
    Frame(0.05);
    EXPECT_EQ(f->CalculateRayHitPoint(Vector3{0, 0, 1}, 4), (Vector3{0, 0, 4}));
}

TEST_F(SharedCharacterTest, ContainerCountsAllAndEnumeratesTheLivingWhenWalked) {
    auto* container = managed::New<GameObject>(System::String::New("Dummies"))->AddComponent<DummyContainer>();
    ASSERT_NE(container->get_MapObjects(), nullptr);
    auto* a = managed::New<GameObject>(System::String::New("A"))->AddComponent<Dummy>();
    auto* b = managed::New<GameObject>(System::String::New("B"))->AddComponent<Dummy>();
    // Adding an object also puts it below the container in the scene tree.
    container->AddToHierarchy(a);
    container->AddToHierarchy(b);
    EXPECT_EQ(a->get_transform()->get_parent(), container->get_transform());
    // Taken while both objects live. A is marked dead afterwards and still left out, so the
    // sequence filters when it is walked and not when it is made.
    managed::Sequence* alive = container->get_AliveObjects();
    a->dead = true;
    int walked = 0;
    managed::ForEach<MapObject*>(alive, [&](MapObject* o) {
        EXPECT_EQ(o, b);
        ++walked;
    });
    EXPECT_EQ(walked, 1);
    b->dead = true;
    // The dead stay in the container: none alive, but still two in all.
    EXPECT_EQ(container->get_AliveObjectCount(), 0);
    EXPECT_EQ(container->get_Count(), 2);
}

TEST_F(SharedCharacterTest, AHitGoesThroughTheQuestFormulaAsATeamBattleHit) {
    // Takes chance out of the formula by choosing the lower bound. The expected figures are
    // computed by separate calls and would otherwise differ from the hit.
    Vantor::Games::QuestBattle::Utils::GameCalculation::SetRandomForTests([](float min, float) { return min; });
    Fighter* attacker = Make();
    Fighter* receiver = Make();
    // The calculation starts from the current attack action, so the attacker has to be in an
    // attack.
    ASSERT_TRUE(attacker->NormalAttack(nullptr, nullptr));
    Vantor::Games::QuestBattle::Utils::DamageInfoDetail* detail =
        ParameterCalculator::CalculateDamage(attacker->get_CurrentAttackAction(), receiver);
    ASSERT_NE(detail, nullptr);
    // A team-battle attacker's hit is the formula's team-battle figure (the defence counts a third).
    using Vantor::Games::QuestBattle::Utils::GameCalculation;
    auto* proxy = receiver->get_CharaBase()->get_CharaBase()->CharacterStatus.Get();
    const auto element = Vantor::Common::CharacterElementType::None;
    // Runs the formula directly on the receiver's status with the team-battle flag on or off. The
    // shared path must give the same figure as on, and more than off, since less of the defence
    // counts.
    const auto figure = [&](bool teamBattle) {
        return GameCalculation::GetCalculationEnemy(attacker->get_CharaBase()->get_CurrentAttack(), proxy, 1, element,
                                                    element, false, teamBattle)
            ->LastDamage;
    };
    EXPECT_EQ(detail->LastDamage, figure(true));
    EXPECT_GT(detail->LastDamage, figure(false));
    // An empty function gives the formula its own random source back.
    Vantor::Games::QuestBattle::Utils::GameCalculation::SetRandomForTests({});
    // The bridge carried the figures of the shared status into the proxy.
    EXPECT_EQ(attacker->get_CharaBase()->get_CharaBase()->CharacterStatus->Attack, 300);
    EXPECT_EQ(attacker->get_CharaBase()->get_CurrentAttack().AttackButtonType,
              Vantor::Games::QuestBattle::Battle::AttackButtonType::Normal);
    // A hit reported without an action only logs.
    CharaBaseBridgeUtility::EmitHitEffectAndPlaySeBridge(nullptr, receiver);
    bool logged = false;
    // Looks through all lines taken from the log, so other messages written in the same test do
    // not matter.
    for (const std::string& line : TakeEngineLog())
        logged |= line.find("アクション情報がありません") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- bullets ----

class BulletTest : public SharedCharacterTest {
  protected:
    // An effect object with a chosen number of children, since the child count decides whether a
    // bullet can be made from it.
    static GameObject* Effect(const char* name, int children) {
        auto* effect = managed::New<GameObject>(System::String::New(name));
        for (int i = 0; i < children; ++i) Child(effect->get_transform(), "Particles");
        return effect;
    }
    Dummy* Target(const char* name, Vector3 at, bool dead = false) {
        auto* go = managed::New<GameObject>(System::String::New(name));
        go->get_transform()->set_position(at);
        // A small collider of 0.2 around the position, which keeps the distances in the tests
        // close to those between the centres.
        go->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{0.2f, 0.2f, 0.2f});
        auto* dummy = go->AddComponent<Dummy>();
        dummy->dead = dead;
        return dummy;
    }
    // A bullet of the archer's projectile combo (impact Stop, radius 1, speed 12, 1.5 s), fired at the origin
    // along +z.
    ProjectileBullet* Fire(Fighter* archer, bool laser = false) {
        // The archer must already be attacking, because the bullet takes its figures from the
        // current attack action. For a laser the beam and its two bones have to exist before Setup
        // looks for them.
        auto* go = managed::New<GameObject>(System::String::New("Bolt"));
        if (laser) {
            Transform* beam = Child(go->get_transform(), "Beam");
            Child(Child(beam, "Root"), "Head");
        }
        auto* bullet = go->AddComponent<ProjectileBullet>();
        EXPECT_TRUE(bullet->Setup(archer, laser));
        return bullet;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
};

TEST_F(BulletTest, AnEffectNeedsExactlyOneChildAndAProjectileAttack) {
    Fighter* archer = Make(10003);
    ASSERT_TRUE(archer->NormalAttack(nullptr, nullptr));
    // Empties the log first, so the errors read below come from the two refused shots.
    TakeLoggerLines();
    archer->ShotBullet(Effect("FX_None", 0), false);
    archer->ShotBullet(Effect("FX_Two", 2), false);
    const std::string errors = Joined(TakeLoggerLines("Error"));
    EXPECT_NE(errors.find("[Character][Model] ShotBullet : No Child. ERROR FX Style? FX_None/ ChildCount = 0"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("No Child. ERROR FX Style? FX_Two/ ChildCount = 2"), std::string::npos) << errors;
    // One child: a bullet named like the effect where the child was; the effect itself goes.
    GameObject* effect = Effect("FX_Bolt", 1);
    effect->get_transform()->GetChild(0)->set_localPosition(Vector3{0, 1, 0});
    archer->ShotBullet(effect, false);
    // Destroyed objects go at the end of a frame, so a step is needed before the old effect can be
    // seen to be gone.
    Frame();
    GameObject* bullet = GameObject::Find(System::String::New("FX_Bolt"));
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet->GetComponent<ProjectileBullet>(), nullptr);
    EXPECT_EQ(bullet->get_transform()->get_childCount(), 1);
    EXPECT_FALSE(managed::IsAlive(effect));
    // A melee attack whose clip marks a projectile fires nothing.
    Fighter* melee = Make();
    ASSERT_TRUE(melee->NormalAttack(nullptr, nullptr));
    TakeLoggerLines();
    melee->ShotBullet(Effect("FX_Slash", 1), false);
    Frame();
    const std::string refused = Joined(TakeLoggerLines("Error"));
    EXPECT_NE(refused.find("[ProjectileBullet][Model] Setup : "
                           "エフェクトイベントには飛び道具と設定されているのにCMSには飛び道具と設定されていません"),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.find("[Character][Model] ShotBullet : cannot setup bullet."), std::string::npos) << refused;
    EXPECT_EQ(GameObject::Find(System::String::New("FX_Slash")), nullptr);
    // No attack action: nothing to fire with.
    melee->Idle();
    auto* stray = managed::New<GameObject>(System::String::New("Stray"))->AddComponent<ProjectileBullet>();
    EXPECT_FALSE(stray->Setup(melee, false));
}

TEST_F(BulletTest, AStopBulletHitsTheTouchedTargetAndTheLivingAroundItOnceThenGoes) {
    // The bullet is at the origin with a splash radius of 1. Left and Right at 0.6, Dead at 0.3
    // and the archer at 0.5 are inside it; Far at 3 is outside.
    Fighter* archer = Make(10003);
    archer->get_transform()->set_position(Vector3{0, 0, -0.5f});
    Dummy* touched = Target("Touched", Vector3{0, 0, 0.3f});
    Dummy* left = Target("Left", Vector3{-0.6f, 0, 0});
    Dummy* right = Target("Right", Vector3{0.6f, 0, 0});
    Dummy* dead = Target("Dead", Vector3{0, 0, -0.3f}, true);
    Dummy* far = Target("Far", Vector3{3, 0, 0});
    // Gives physics a step to take up the colliders before the splash looks for what is around the
    // bullet.
    Frame(0.05);
    ASSERT_TRUE(archer->NormalAttack(nullptr, nullptr));
    ProjectileBullet* bullet = Fire(archer);
    // Its own owner is never hit on contact, nor is a dead target.
    bullet->OnTriggerEnter(archer->get_gameObject()->GetComponent<MorvaEngine::Collider>());
    bullet->OnTriggerEnter(dead->get_gameObject()->GetComponent<MorvaEngine::Collider>());
    EXPECT_EQ(archer->hits, 0);
    EXPECT_EQ(dead->hits, 0);
    // The contact is reported by hand. The touched target is also inside the splash but counts a
    // single hit.
    bullet->OnTriggerEnter(touched->get_gameObject()->GetComponent<MorvaEngine::Collider>());
    EXPECT_EQ(touched->hits, 1);
    EXPECT_EQ(left->hits, 1);
    EXPECT_EQ(right->hits, 1);
    EXPECT_EQ(dead->hits, 0);
    EXPECT_EQ(far->hits, 0);
    // The splash keeps its owner, as the attack's rules have it.
    EXPECT_EQ(archer->hits, 1);
    // The object is kept before the frame, because the bullet is destroyed at its end.
    GameObject* go = bullet->get_gameObject();
    Frame();
    EXPECT_FALSE(managed::IsAlive(go));
}

TEST_F(BulletTest, AShaveBulletSlowsAndCannotHitForATenthThenFliesOn) {
    Fighter* archer = Make(10003);
    ASSERT_TRUE(archer->NormalAttack(nullptr, nullptr));
    ProjectileBullet* bullet = Fire(archer);
    bullet->BehaviourInfo->impactType = 2;  // shave
    Dummy* first = Target("First", Vector3{0, 0, 0.2f});
    // The hit switches the bullet's collider off for a tenth of a second, so it cannot touch the
    // same target again at once.
    bullet->OnTriggerEnter(first->get_gameObject()->GetComponent<MorvaEngine::Collider>());
    EXPECT_EQ(first->hits, 1);
    EXPECT_FALSE(bullet->boxCollider->get_enabled());
    // Fixed steps of 0.02 s: 0.4 of 12 per second while the delay runs, full speed after it.
    const float start = bullet->get_transform()->get_position().z;
    for (int i = 0; i < 4; ++i) bullet->FixedUpdate();
    // Four steps of 0.02 seconds at 12 * 0.4 make 0.384.
    EXPECT_NEAR(bullet->get_transform()->get_position().z - start, 4 * 12 * 0.02f * 0.4f, 1e-4f);
    EXPECT_FALSE(bullet->boxCollider->get_enabled());
    // The sixth step passes the tenth of a second at 0.12. The fifth lands right on the limit,
    // where float rounding could decide, so nothing is checked there.
    bullet->FixedUpdate();
    bullet->FixedUpdate();
    EXPECT_TRUE(bullet->boxCollider->get_enabled());
    // Continue: every target it touches, and it flies on.
    bullet->BehaviourInfo->impactType = 0;
    Dummy* second = Target("Second", Vector3{0, 0, 1});
    bullet->OnTriggerEnter(second->get_gameObject()->GetComponent<MorvaEngine::Collider>());
    // A bullet that flies on may hit the same target again on a new contact.
    bullet->OnTriggerEnter(first->get_gameObject()->GetComponent<MorvaEngine::Collider>());
    EXPECT_EQ(second->hits, 1);
    EXPECT_EQ(first->hits, 2);
    EXPECT_TRUE(bullet->boxCollider->get_enabled());
}

TEST_F(BulletTest, ALaserRootShrinksOverTheLifeTimeWhileItsHeadFollows) {
    Fighter* archer = Make(10003);
    ASSERT_TRUE(archer->NormalAttack(nullptr, nullptr));
    ProjectileBullet* bullet = Fire(archer, /*laser=*/true);
    ASSERT_TRUE(bullet->laserBoneRoot);
    ASSERT_TRUE(bullet->laserBoneHead);
    EXPECT_FLOAT_EQ(bullet->laserBoneRoot->get_localScale().x, 1);
    // 0.75 of 1.5 seconds is half the lifetime. The expected value allows for one more fixed step
    // of 0.02 seconds, with a tolerance a little larger than that.
    Frames(3, 0.25);
    const float progress = bullet->laserProgress;
    EXPECT_NEAR(progress, 0.5f + 0.02f / 1.5f, 0.02f);
    Frame(0.05);
    // The scale after this frame fits the progress read before it: it is set from the value as it
    // stood before the frame moved it on.
    EXPECT_NEAR(bullet->laserBoneRoot->get_localScale().x, 1 - progress, 1e-4f);
    // The root stays where the bullet was fired while the head keeps to the bullet, so the beam
    // spans the distance between them.
    EXPECT_EQ(bullet->laserBoneRoot->get_position(), (Vector3{0, 0, 0}));
    EXPECT_GT(bullet->get_transform()->get_position().z, 5.0f);
    EXPECT_EQ(bullet->laserBoneHead->get_position(), bullet->get_transform()->get_position());
    // A laser without its beam's bones is not set up.
    auto* bare = managed::New<GameObject>(System::String::New("Bare"))->AddComponent<ProjectileBullet>();
    EXPECT_FALSE(bare->Setup(archer, true));
}

// ---- the shared enemy ----

class SharedEnemyTest : public MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // Enemy 1: a melee attack 1 (circle), no attack 2 but an attack 3 filled in. Enemy 2: three attacks,
        // the second a projectile. Boss 7 with its AI 7.
        Cells one{{"id", "1"},
                  {"resource_3d_id", "zk_0001"},
                  {"movement_speed", "250"},
                  {"collision_size", "2.0"},
                  {"m_attack_collision_id1", "3"},
                  {"weapon_attribute1", "2"},
                  {"atk_magnification1", "150"},
                  {"atk_status_effect1", "Psn"},
                  {"atk_status_effect1_probability", "40"},
                  {"atk_status_effect1_time", "3000"},
                  {"weapon_attribute2", "0"},
                  {"m_attack_collision_id3", "1"},
                  {"weapon_attribute3", "1"}};
        // A copy, so attacks 1 and 3 are filled in already. Filling in the second closes the gap
        // and makes three attacks.
        Cells two = one;
        two["id"] = "2";
        two["weapon_attribute2"] = "3";
        two["m_attack_collision_id2"] = "4";
        two["atk_magnification2"] = "200";
        // The boss row has the model and the size; its speed and attacks come from the AI row.
        // There the second weapon is 0, which ends the list before the third.
        Cells boss{{"id", "7"}, {"resource_3d_id", "bs_0007"}, {"collision_size", "1.5"}};
        Cells ai{{"id", "7"},
                 {"movement_speed", "120"},
                 {"m_attack_collision_id_attack1", "3"},
                 {"attack1_weapon_attribute", "4"},
                 {"attack1_magnification", "150"},
                 {"attack2_weapon_attribute", "0"},
                 {"attack3_weapon_attribute", "2"}};
        WriteMasterDatabase({RowsLike("m_enemy", {one, two}), RowsLike("m_boss", {boss}), RowsLike("m_boss_ai", {ai}),
                             SampleTable("m_attack_collision"), SampleTable("m_character_element"),
                             SampleTable("m_constant")});
    }
    Enemy* Spawn(int32_t id) {
        auto* go = managed::New<GameObject>(System::String::New("zk"));
        // The smallest tree the enemy is set up on: a root with a center below it.
        Child(Child(go->get_transform(), "Root"), "center");
        auto* enemy = go->AddComponent<Enemy>();
        auto* master = managed::New<status::EnemyMaster>(Vantor::Model::Orvels::MEnemy::LoadFromPK(id));
        auto* s = managed::New<status::CharacterStatus>(Vantor::Model::Orvels::MEnemy::LoadFromPK(id), 10);
        enemy->SetUp(master, s, nullptr, 9);
        Frame();
        return enemy;
    }
    static Transform* Child(Transform* parent, const char* name) {
        auto* go = managed::New<GameObject>(System::String::New(name));
        go->get_transform()->SetParent(parent, false);
        return go->get_transform();
    }
};

TEST_F(SharedEnemyTest, MastersEndTheirAttacksAtAZeroWeaponAndKeepTheBossMagnification) {
    auto* one = managed::New<status::EnemyMaster>(Vantor::Model::Orvels::MEnemy::LoadFromPK(1));
    EXPECT_EQ(U(one->Resource3DId), "zk_0001_mdl");
    // The row holds hundredths: a speed of 250 becomes 2.5 and a magnification of 150 becomes 1.5.
    EXPECT_FLOAT_EQ(one->MovementSpeed, 2.5f);
    ASSERT_EQ(one->AttackMasters->get_Count(), 1);  // attack 2 missing ends the list though 3 is filled in
    status::EnemyAttackMaster* first = one->AttackMasters->get_Item(0);
    EXPECT_EQ(first->AttackType, attack::AttackType::EnemyNormal1);
    EXPECT_EQ(U(first->AnimatorStateName), "Attack1");
    EXPECT_FLOAT_EQ(first->AttackMagnification, 1.5f);
    EXPECT_EQ(first->EffectType, attack::EffectType::Sword);
    EXPECT_EQ(first->StatusEffectType, status::StatusEffectType::Psn);
    EXPECT_EQ(first->get_AttackBehaviourType(), attack::AttackBehaviourType::Fighting);
    auto* two = managed::New<status::EnemyMaster>(Vantor::Model::Orvels::MEnemy::LoadFromPK(2));
    // With no zero weapon in between, all three attacks are read.
    ASSERT_EQ(two->AttackMasters->get_Count(), 3);
    EXPECT_EQ(two->AttackMasters->get_Item(1)->get_AttackBehaviourType(), attack::AttackBehaviourType::Projectile);
    EXPECT_EQ(U(two->AttackMasters->get_Item(2)->AnimatorStateName), "Attack3");
    auto* boss = managed::New<status::EnemyMaster>(Vantor::Model::Orvels::MBoss::LoadFromPK(7),
                                                   Vantor::Model::Orvels::MBossAi::LoadFromPK(7));
    EXPECT_EQ(U(boss->Resource3DId), "bs_0007_mdl");
    EXPECT_FLOAT_EQ(boss->MovementSpeed, 1.2f);
    EXPECT_EQ(boss->AttackWaitTime, 0);
    ASSERT_EQ(boss->AttackMasters->get_Count(), 1);
    // The boss's magnification keeps the row's 150, while the same 150 in an enemy row above gives
    // 1.5. Code that reads both has to know which kind it holds.
    EXPECT_FLOAT_EQ(boss->AttackMasters->get_Item(0)->AttackMagnification, 150.0f);
}

TEST_F(SharedEnemyTest, SetUpSizesTheBodyAndBuildsOneInfoPerAttack) {
    Enemy* enemy = Spawn(2);
    EXPECT_EQ(enemy->get_MapObjectType(), MapObjectType::Enemy);
    EXPECT_FLOAT_EQ(enemy->get_MoveSpeed(), 2.5f);
    auto* capsule = enemy->GetComponent<MorvaEngine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // The size of 2.0 is the diameter, so the radius is 1. The centre lies at half the height of
    // 3, which puts the foot of the capsule on the ground.
    EXPECT_EQ(capsule->get_center(), (Vector3{0, 1.5f, 0}));
    EXPECT_FLOAT_EQ(capsule->get_radius(), 1.0f);
    EXPECT_FLOAT_EQ(capsule->get_height(), 3.0f);
    ASSERT_EQ(enemy->get_NormalAttackList()->get_Count(), 3);
    attack::EnemyAttackInfo* second = enemy->FindEnemyAttackInfoByNo(2);
    // Enemy attacks have no rows of their own, so their id is their number in the list.
    EXPECT_EQ(second->get_Id(), 2);
    EXPECT_EQ(second->get_Type(), attack::AttackType::EnemyNormal2);
    EXPECT_FLOAT_EQ(second->get_Magnification(), 2.0f);
    EXPECT_FLOAT_EQ(second->get_KnockBackWeight(), 0);
    EXPECT_EQ(second->get_Behaviour()->get_Type(), attack::AttackBehaviourType::Projectile);
    EXPECT_EQ(enemy->FindEnemyAttackInfoByNo(4), nullptr);
    EXPECT_EQ(enemy->get_CurrentStateType(), StateType::Idle);
    // Its machine has five states; the others are not registered.
    EXPECT_NE(Thrown([&] { enemy->get_StateMachine()->ChangeState(StateType::Dash, nullptr, nullptr, true); }), "");
}

TEST_F(SharedEnemyTest, RunsAtATenthAndStopsBelowIt) {
    Enemy* enemy = Spawn(1);
    ASSERT_TRUE(enemy->Run(1, Vector3{1, 0, 0}, false));
    // The fields are set directly, with no attenuation, so the factor keeps this value through the
    // frame and the limit can be checked on both sides: 0.1 still runs, 0.09 stops.
    enemy->moveFactor = 0.1f;
    enemy->moveAttenuationWeight = 0;
    Frame(0.02);
    EXPECT_EQ(enemy->get_CurrentStateType(), StateType::Run);
    enemy->moveFactor = 0.09f;
    Frame(0.02);
    EXPECT_EQ(enemy->get_CurrentStateType(), StateType::Idle);
}

TEST_F(SharedEnemyTest, DamageWaitsForTheInputWindowAndEndsAfterSixTenths) {
    Enemy* enemy = Spawn(1);
    int done = 0;
    // The enemy has a single attack, so id 9 finds nothing and the state does not change.
    EXPECT_FALSE(enemy->AttackById(9, nullptr, nullptr));
    ASSERT_TRUE(enemy->AttackById(1, nullptr, managed::NewDelegate<System::Action>([&] { ++done; })));
    EXPECT_EQ(enemy->get_CurrentAttackType(), attack::AttackType::EnemyNormal1);
    EXPECT_FALSE(enemy->AttackById(1, nullptr, nullptr));  // no re-entry
    // Not forced, and the attack is still before its input window, so the knock-back is refused.
    EXPECT_FALSE(enemy->KnockBack(2, Vector3{0, 0, -1}, false));
    // From here the attack may be interrupted. The same knock-back now passes, and leaving the
    // attack calls its completion and clears the action.
    enemy->OnFinishedInput(managed::New<MorvaEngine::AnimationEvent>());
    ASSERT_TRUE(enemy->KnockBack(2, Vector3{0, 0, -1}, false));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(enemy->get_CurrentAttackAction(), nullptr);
    // Half a second is still within the damage state; 0.11 more passes its 0.6 seconds.
    Frames(2, 0.25);
    EXPECT_EQ(enemy->get_CurrentStateType(), StateType::Damage);
    Frame(0.11);
    EXPECT_EQ(enemy->get_CurrentStateType(), StateType::Idle);
    // Death is forced and final.
    enemy->ForceDead();
    EXPECT_EQ(enemy->get_CurrentStateType(), StateType::Dead);
    EXPECT_FALSE(enemy->Run(1, Vector3{1, 0, 0}, false));
}

}  // namespace
}  // namespace sharedcharatest
