// Automatic play and the friends' AI on characters built from master rows: the attack ranges (heavy at
// least 3, the decision range capped at 10), the heavy attack by draw, cool time and range with the healing
// one below 80 % HP only, boxes taking normal attacks only and the box winning a tie, the reserved EX and
// its button, the dash stopping the walk, the friend stopping near the leader and turning to it, its slot
// offsets and its mode per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/MapBox.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace automodeaitest {
namespace {
using gametest::S;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::PlayerController;
using Vantor::Games::QuestBattle::QuestBattleController;
using Vantor::Games::QuestBattle::Battle::Attack;
using Vantor::Games::QuestBattle::Battle::AttackButtonType;
using Vantor::Games::QuestBattle::Characters::AutoModeAI;
using Vantor::Games::QuestBattle::Characters::AutoModeAiMode;
using Vantor::Games::QuestBattle::Characters::FriendsAI;
using Vantor::Games::QuestBattle::Characters::Playable;
using Vantor::Games::QuestBattle::Characters::PlayableAI;
using Vantor::Managers::PlayablesManager;

Attack Melee(AttackButtonType type, float reach, const char* name,
             Vantor::Model::HealType heal = Vantor::Model::HealType::None) {
    Attack a{};
    a.RangeType = Vantor::Model::Orvels::AttackRangeType::Fighting;
    a.ShapeRadius = reach;
    a.AttackButtonType = type;
    a.Name = S(name);
    a.HealType = heal;
    return a;
}

// The draws the AI makes, in order; 0 once they run out.
std::vector<int32_t> g_draws;
int32_t ScriptedDraw(int32_t) {
    if (g_draws.empty()) return 0;
    const int32_t value = g_draws.front();
    g_draws.erase(g_draws.begin());
    return value;
}

class AutoModeAITest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        WriteMasterDatabase({SampleTable("m_character"), SampleTable("m_character_attack"),
                             SampleTable("m_attack_collision"), SampleTable("m_character_element"),
                             SampleTable("m_constant")});
        controller_ = managed::New<GameObject>(S("Controller"))->AddComponent<QuestBattleController>();
        Vantor::Common::User::set_CanUseExCount(0);
        manager_ = managed::New<GameObject>(S("PlayablesManager"))->AddComponent<PlayablesManager>();
        // The player controller without its HUD: made on an inactive object, so that its Awake does not run.
        auto* holder = managed::New<GameObject>(S("PlayerController"));
        holder->SetActive(false);
        player_ = holder->AddComponent<PlayerController>();
        PlayerController::s_instance = player_;
        player_->IsEnabled = true;
        saved_ = AutoModeAI::Draw;
        AutoModeAI::Draw = &ScriptedDraw;
        g_draws.clear();
    }
    void TearDown() override {
        AutoModeAI::Draw = saved_;
        MasterGameWorldTest::TearDown();
    }
    // A party character as the character manager assembles it, with the attacks given and its own steps
    // off (the tests call the AI's).
    Playable* Make(Vector3 at, std::vector<Attack> normals, std::vector<Attack> heavies, bool isFriend = false) {
        auto* go = managed::New<GameObject>(S("Chara"));
        go->get_transform()->set_position(at);
        go->AddComponent<MorvaEngine::Rigidbody>();
        go->AddComponent<Pathfinding::Seeker>();
        go->AddComponent<PlayableAI>();
        auto* chara = go->AddComponent<Playable>();
        chara->CharacterModel =
            managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1);
        chara->CharacterModel->set_CorrectionHp(1000);
        chara->CoolTime =
            managed::New<Vantor::Games::QuestBattle::Battle::CoolTime>(chara->CharacterModel->get_Master());
        chara->SetCharacterStatus(isFriend ? 3 : 0);
        chara->IsFriend = isFriend;
        for (const Attack& a : normals) chara->get_AllNormalAttacks()->Add(a);
        for (const Attack& a : heavies) chara->get_AllHeavyAttacks()->Add(a);
        chara->set_enabled(false);
        go->GetComponent<PlayableAI>()->set_enabled(false);
        auto* automatic = go->AddComponent<AutoModeAI>();
        automatic->set_enabled(false);
        return chara;
    }
    AutoModeAI* Auto(Playable* p) { return p->get_AutoModeAI(); }
    // Every heavy cool time ready.
    static void Ready(Playable* p) { p->CoolTime->AllClear(); }

    QuestBattleController* controller_ = nullptr;
    PlayablesManager* manager_ = nullptr;
    PlayerController* player_ = nullptr;
    AutoModeAI::DrawFunction saved_ = nullptr;
};

TEST_F(AutoModeAITest, AttackRangesTakeTheFirstNormalAndTheLongestHeavyAtLeast3CappedAt10) {
    struct Case {
        std::vector<float> normals, heavies;
        float normal, heavy, longest;
    };
    const std::vector<Case> cases{
        {{1.5f, 9.0f}, {2.0f, 2.5f}, 1.5f, 3.0f, 3.0f},  // the first normal only; short heavies read 3
        {{2.0f}, {12.0f, 4.0f}, 2.0f, 12.0f, 10.0f},     // a long heavy: the decision range stops at 10
        {{7.0f}, {5.0f}, 7.0f, 5.0f, 7.0f},
        {{4.0f}, {}, 4.0f, 3.0f, 4.0f},
    };
    for (const Case& c : cases) {
        std::vector<Attack> normals, heavies;
        for (float r : c.normals) normals.push_back(Melee(AttackButtonType::Normal, r, "Attack1"));
        for (float r : c.heavies) heavies.push_back(Melee(AttackButtonType::SP1, r, "Sp1"));
        AutoModeAI* ai = Auto(Make(Vector3{}, normals, heavies));
        ai->RegisterAttackRange();
        EXPECT_TRUE(ai->registeredAttacks);
        EXPECT_FLOAT_EQ(ai->GetLongestNormalAttackRange(), c.normal);
        EXPECT_FLOAT_EQ(ai->GetLongestHeavyAttackRange(), c.heavy);
        EXPECT_FLOAT_EQ(ai->GetLongestAttackRange(), c.longest);
    }
    // Without a normal attack nothing is known yet.
    AutoModeAI* none = Auto(Make(Vector3{}, {}, {Melee(AttackButtonType::SP1, 8, "Sp1")}));
    none->RegisterAttackRange();
    EXPECT_FALSE(none->registeredAttacks);
    EXPECT_FLOAT_EQ(none->GetLongestAttackRange(), 3.0f);
}

TEST_F(AutoModeAITest, AHeavyAttackNeedsItsDrawnCoolTimeReadyAndTheTargetInRange) {
    Playable* p = Make(Vector3{}, {Melee(AttackButtonType::Normal, 2, "Attack1")},
                       {Melee(AttackButtonType::SP1, 4, "Sp1"), Melee(AttackButtonType::SP2, 6, "Sp2")});
    AutoModeAI* ai = Auto(p);
    p->CoolTime->HeavyAttackCT2 = managed::New<Vantor::Games::QuestBattle::Battle::AttackCoolTime>(6000, S("2_heavy2"));
    p->CoolTime->HeavyAttackCT3 = nullptr;
    Ready(p);
    struct Case {
        int32_t draw;
        float distance;
        bool used;
    };
    // Index 0 reaches 4 (strictly below); index 2 has no attack at all.
    for (const Case& c : std::vector<Case>{{0, 4.0f, false}, {2, 1.0f, false}, {0, 3.9f, true}}) {
        g_draws = {c.draw};
        p->IsAbleToAttack = true;
        p->IsHeavyAttacking = false;
        EXPECT_EQ(ai->CheckRangeAndExecuteHeavyAttack(c.distance), c.used) << c.draw << " at " << c.distance;
    }
    // The attack started the cool time of heavy attack 1; drawn again it waits.
    EXPECT_TRUE(p->CoolTime->get_HeavyAttackCT1()->get_IsCharging());
    EXPECT_TRUE(p->IsHeavyAttacking);
    p->IsAbleToAttack = true;
    g_draws = {0};
    EXPECT_EQ(ai->GetAvailableHeavyAttackIndex(), -1);
    g_draws = {1};
    EXPECT_EQ(ai->GetAvailableHeavyAttackIndex(), 1);
}

TEST_F(AutoModeAITest, AHealingHeavyAttackIsUsedBelow80PercentHpWhateverTheDistance) {
    Playable* p = Make(Vector3{}, {Melee(AttackButtonType::Normal, 2, "Attack1")},
                       {Melee(AttackButtonType::SP1, 1, "Sp1", Vantor::Model::HealType::MySelf)});
    AutoModeAI* ai = Auto(p);
    Ready(p);
    p->CharacterStatus->set_HP(800);
    g_draws = {0};
    EXPECT_FALSE(ai->CheckRangeAndExecuteHeavyAttack(50));
    EXPECT_FALSE(p->CoolTime->get_HeavyAttackCT1()->get_IsCharging());
    p->CharacterStatus->set_HP(799);
    g_draws = {0};
    EXPECT_TRUE(ai->CheckRangeAndExecuteHeavyAttack(50));
    EXPECT_TRUE(p->CoolTime->get_HeavyAttackCT1()->get_IsCharging());
}

TEST_F(AutoModeAITest, ABoxInReachTakesNormalAttacksOnlyAndWinsATie) {
    auto* boxes = managed::New<GameObject>(S("BoxManager"))->AddComponent<Vantor::Managers::BoxManager>();
    boxes->Reset();
    auto* boxObject = managed::New<GameObject>(S("box"));
    boxObject->get_transform()->set_position(Vector3{0, 0, 1.5f});
    Vantor::Managers::BoxManager::get_mapBoxes()->Add(
        boxObject->AddComponent<Vantor::Games::QuestBattle::Battle::MapBox>());
    Playable* p =
        Make(Vector3{}, {Melee(AttackButtonType::Normal, 2, "Attack1")}, {Melee(AttackButtonType::SP1, 6, "Sp1")});
    AutoModeAI* ai = Auto(p);
    Ready(p);
    ai->Start();
    ai->RegisterAttackRange();
    g_draws = {1, 0, 0};  // a heavy attack would be drawn for an enemy
    ai->SeekAndDestroyRoutine();
    EXPECT_EQ(ai->closestObject.Get(), boxObject);
    EXPECT_EQ(ai->Follower()->Target.Get(), boxObject->get_transform());
    EXPECT_TRUE(p->IsAttackActionState);
    EXPECT_FALSE(p->IsHeavyAttacking);
    EXPECT_FALSE(p->CoolTime->get_HeavyAttackCT1()->get_IsCharging());
    // Beyond the normal reach but inside the heavy one: still nothing heavy for a box.
    p->IsAbleToAttack = true;
    p->IsAttackActionState = false;
    boxObject->get_transform()->set_position(Vector3{0, 0, 4});
    g_draws = {1, 0, 0};
    ai->SeekAndDestroyRoutine();
    EXPECT_FALSE(p->IsAttackActionState);
    EXPECT_FALSE(p->IsHeavyAttacking);

    // A tie goes to the first candidate, the box; absent entries are skipped.
    auto* enemy = managed::New<GameObject>(S("enemy"));
    enemy->get_transform()->set_position(Vector3{4, 0, 0});
    auto* list = managed::New<AutoModeAI::GameObjectList>();
    list->Add(nullptr);
    list->Add(boxObject);
    list->Add(enemy);
    EXPECT_EQ(ai->GetClosestObject(list), boxObject);
    enemy->get_transform()->set_position(Vector3{3.9f, 0, 0});
    EXPECT_EQ(ai->GetClosestObject(list), enemy);
}

TEST_F(AutoModeAITest, AReservedExNeedsABombAndDisablesTheButtonUntilTheExRuns) {
    Playable* p = Make(Vector3{}, {Melee(AttackButtonType::Normal, 2, "Attack1")}, {});
    AutoModeAI* ai = Auto(p);
    manager_->set_Playable(p);
    ai->isEnabled = true;
    auto* buttonObject = managed::New<GameObject>(S("EX"));
    auto* button = buttonObject->AddComponent<Vantor::Games::QuestBattle::UI::ChargeExButton>();
    auto* off = managed::New<GameObject>(S("ExOff"));
    off->get_transform()->set_parent(buttonObject->get_transform());
    button->buttonOff = off->AddComponent<UISprite>();
    button->set_IsEnabled(true);
    ASSERT_TRUE(manager_->get_BombStock()->get_IsEmpty());
    ai->ExButtonPressed(button);
    EXPECT_FALSE(ai->waitingForEx);
    EXPECT_TRUE(button->get_IsEnabled());

    manager_->get_BombStock()->AddStock();
    controller_->SetLockForEx();  // another EX is running
    ai->ExButtonPressed(button);
    EXPECT_FALSE(ai->waitingForEx);
    controller_->SetUnlockForEx();
    ai->isEnabled = false;  // auto play off: the player controller's own EX handles it
    ai->ExButtonPressed(button);
    EXPECT_FALSE(ai->waitingForEx);
    ai->isEnabled = true;
    ai->ExButtonPressed(button);
    EXPECT_TRUE(ai->waitingForEx);
    EXPECT_FALSE(button->get_IsEnabled());
    // While reserved the routine only retries the EX; the character here cannot start it.
    p->IsEnabled = false;
    ai->SeekAndDestroyRoutine();
    EXPECT_TRUE(ai->waitingForEx);
    // The EX animation's start (or the quest's end) drops the reservation.
    p->OnExAnimationStart->Invoke();
    EXPECT_FALSE(ai->waitingForEx);
    ai->waitingForEx = true;
    ai->Start();
    controller_->OnQuestFinish->Invoke();
    EXPECT_FALSE(ai->waitingForEx);
}

TEST_F(AutoModeAITest, ADashStopsTheWalkAndOnlyTheFixedStepGoesOn) {
    Playable* p = Make(Vector3{}, {Melee(AttackButtonType::Normal, 2, "Attack1")}, {});
    AutoModeAI* ai = Auto(p);
    ai->RegisterAttackRange();
    ai->isEnabled = true;
    PlayableAI* follower = ai->Follower();
    follower->MovingDirection = Vector3{0, 0, 1};
    p->MovingDirection = Vector3{0, 0, 1};
    p->IsDoingDash = true;
    EXPECT_FALSE(ai->IsAbleToContinue(false));
    EXPECT_FALSE(follower->IsActive);
    EXPECT_FLOAT_EQ(follower->MovingDirection.z, 0);
    EXPECT_FLOAT_EQ(p->MovingDirection.z, 0);
    EXPECT_TRUE(ai->IsAbleToContinue(true));
    player_->IsEnabled = false;  // no camera constraint without a camera
    ai->AutoModeMoveToTarget();
    player_->IsEnabled = true;
    EXPECT_FLOAT_EQ(p->MovingDirection.get_magnitude(), 0);
    // Out of the dash the follower follows automatic play again.
    p->IsDoingDash = false;
    EXPECT_TRUE(ai->IsAbleToContinue(false));
    EXPECT_TRUE(follower->IsActive);
    // Nothing while the player controller is off, or the quest is not controllable.
    player_->IsEnabled = false;
    EXPECT_FALSE(ai->IsAbleToContinue(false));
    player_->IsEnabled = true;
    controller_->IsFinishedQuest = true;
    EXPECT_FALSE(ai->IsAbleToContinue(false));
}

TEST_F(AutoModeAITest, InAutoModeThePlayerControllerLeavesTheSteeringToTheAi) {
    Playable* p = Make(Vector3{}, {Melee(AttackButtonType::Normal, 2, "Attack1")}, {});
    player_->playable = p;
    player_->IsEnabled = false;  // the pad's part stays out of it either way
    AutoModeAI* ai = Auto(p);
    ai->isEnabled = true;
    p->MovingDirection = Vector3{0, 0, 1};
    player_->Update();
    EXPECT_FALSE(player_->isRunnedUpdate) << "no pad steering, no turning by the controller";
    EXPECT_FLOAT_EQ(p->MovingDirection.z, 1);
    ai->isEnabled = false;
    player_->Update();
    EXPECT_TRUE(player_->isRunnedUpdate);
}

TEST_F(AutoModeAITest, AFriendStopsWithin2OfTheLeaderAndTurnsToIt) {
    Playable* leader = Make(Vector3{0, 0, 0}, {Melee(AttackButtonType::Normal, 2, "Attack1")}, {});
    manager_->set_Playable(leader);
    Playable* pal = Make(Vector3{1.5f, 0, 0}, {Melee(AttackButtonType::Normal, 2, "Attack1")}, {}, true);
    pal->get_transform()->set_rotation(Quaternion::Euler(0, 0, 0));  // facing +z, the leader is at -x
    auto* slot = pal->get_gameObject()->AddComponent<FriendsAI>();
    slot->set_enabled(false);
    AutoModeAI* ai = Auto(pal);
    ai->friendsAi = slot;
    PlayableAI* follower = ai->Follower();
    follower->MovingDirection = Vector3{1, 0, 0};
    Frame();  // a frame time for the smooth turn
    const float before = pal->get_transform()->get_eulerAngles().y;
    for (int i = 0; i < 60; ++i) ai->FollowLeaderRoutine();
    EXPECT_EQ(follower->Target.Get(), leader->get_transform());
    EXPECT_FLOAT_EQ(follower->MovingDirection.get_magnitude(), 0);
    const float after = pal->get_transform()->get_eulerAngles().y;
    EXPECT_NE(before, after);
    EXPECT_NEAR(after, 270.0f, 1.0f);  // facing -x, toward the leader
    // The slot offset rides on the follower's target: slot 0 is ahead and two to the right of the leader.
    EXPECT_NEAR(follower->TargetOffset.x, 2.0f, 1e-4f);
    EXPECT_NEAR(follower->TargetOffset.z, 1.0f, 1e-4f);
    // Two away or more, it walks (its moving direction is the follower's).
    pal->get_transform()->set_position(Vector3{2.0f, 0, 0});
    follower->MovingDirection = Vector3{-1, 0, 0};
    ai->FollowLeaderRoutine();
    EXPECT_FLOAT_EQ(follower->MovingDirection.x, -1);
}

TEST_F(AutoModeAITest, FriendSlotsSitAheadOfTheLeaderToEitherSide) {
    Playable* leader = Make(Vector3{5, 0, 5}, {}, {});
    leader->get_transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // facing +x; right is -z
    manager_->set_Playable(leader);
    auto* go = managed::New<GameObject>(S("Friend"));
    auto* slot = go->AddComponent<FriendsAI>();
    slot->set_enabled(false);
    struct Case {
        int32_t index;
        Vector3 offset;
    };
    for (const Case& c : std::vector<Case>{{0, {1, 0, -2}}, {1, {1, 0, 2}}, {2, {1, 0, 0}}}) {
        slot->Index = c.index;
        const Vector3 offset = slot->GetCharacterPositionOffset();
        EXPECT_NEAR(offset.x, c.offset.x, 1e-4f) << c.index;
        EXPECT_NEAR(offset.z, c.offset.z, 1e-4f) << c.index;
    }
    manager_->set_Playable(nullptr);
    EXPECT_FLOAT_EQ(slot->GetCharacterPositionOffset().get_magnitude(), 0);
}

TEST_F(AutoModeAITest, AFriendAttacksWhileTheGroupHasFoundThePartyOrABossIsInTheBlock) {
    auto* enemies = managed::New<GameObject>(S("EnemiesManager"))->AddComponent<Vantor::Managers::EnemiesManager>();
    auto* bosses = managed::New<GameObject>(S("BossManager"))->AddComponent<Vantor::Managers::BossManager>();
    Playable* pal = Make(Vector3{}, {}, {}, true);
    auto* slot = pal->get_gameObject()->AddComponent<FriendsAI>();
    slot->set_enabled(false);
    slot->Start();
    AutoModeAI* ai = Auto(pal);
    EXPECT_TRUE(ai->get_IsEnabled());
    EXPECT_FALSE(pal->IsControllable);
    EXPECT_EQ(ai->Mode, AutoModeAiMode::FollowLeader);
    auto* groupObject = managed::New<GameObject>(S("Group"));
    auto* group = groupObject->AddComponent<Vantor::Games::QuestBattle::EnemyGroupController>();
    struct Case {
        bool allKilled, bossesKilled, hasGroup, found, boss;
        AutoModeAiMode mode;
    };
    const auto Seek = AutoModeAiMode::SeekAndDestroy;
    const auto Follow = AutoModeAiMode::FollowLeader;
    const std::vector<Case> cases{
        {false, false, true, true, false, Seek},  {false, false, true, false, false, Follow},
        {false, false, true, false, true, Seek},  {false, false, false, false, false, Follow},
        {false, false, false, false, true, Seek}, {true, true, true, true, true, Follow},
        {true, false, false, false, true, Seek},
    };
    for (const Case& c : cases) {
        enemies->AllEnemiesKilled = c.allKilled;
        bosses->set_AllBossesHasBeenKilled(c.bossesKilled);
        enemies->groups->Clear();
        if (c.hasGroup) enemies->groups->Add(group);
        enemies->enemyGroupIndex = 0;
        group->HasFoundTarget = c.found;
        Vantor::Managers::BossManager::get_bosses()->Clear();
        if (c.boss) Vantor::Managers::BossManager::get_bosses()->Add(nullptr);
        slot->Update();
        EXPECT_EQ(ai->Mode, c.mode) << c.allKilled << c.bossesKilled << c.hasGroup << c.found << c.boss;
    }
}

}  // namespace
}  // namespace automodeaitest
