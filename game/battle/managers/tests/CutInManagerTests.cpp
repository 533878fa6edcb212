// The staged moments: a boss framed by its model height inside the cut-in, a cut-in that cannot be shown
// still calling back, cut scenes ending at once without steps and going back to where they began, the
// fan and belt range meshes by their counts, and the gate's three steps.
#include <gtest/gtest.h>

#include "game/battle/managers/CutInManagers.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackDisplays.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GameWorld.h"

namespace cutinmanagertest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Cameras::FollowPlayable;
using Vantor::Managers::AttackDisplayManager;
using Vantor::Managers::CutInEffectManager;
using Vantor::Managers::CutSceneAction;
using Vantor::Managers::CutSceneManager;

class CutInManagerTest : public gametest::GameWorldTest {};

// The model height times the scale has to land between 432 and 528, and the 120 passed in stays
// whenever it already does. A height of 2 would give 240, so the scale rises to 432 / 2 = 216; a
// height of 8.8 would give 1056, so it falls to 528 / 8.8 = 60.
TEST(CutInBossFraming, TheBossIsScaledByItsModelHeight) {
    struct Case {
        float height;
        float scale;
    };
    // The last two cases sit exactly on the limits: 3.6 x 120 = 432 and 4.4 x 120 = 528. Both keep
    // 120, so the limits belong to the accepted range.
    for (const Case& c : {Case{2, 216}, Case{4, 120}, Case{8.8f, 60}, Case{3.6f, 120}, Case{4.4f, 120}}) {
        SCOPED_TRACE(c.height);
        const float scale = CutInEffectManager::BossCutInScale(c.height, 120);
        EXPECT_NEAR(scale, c.scale, 1e-3);
        // The small allowance absorbs float rounding, since a height on a limit or a corrected
        // scale multiplies back to 432 or 528 only approximately.
        EXPECT_GE(c.height * scale, 432 - 1e-3);
        EXPECT_LE(c.height * scale, 528 + 1e-3);
    }
}

// Four calls fail, two for want of a parent and two for want of a prefab, and each must run the
// callback exactly once. Whoever waits on it to go on with the battle would otherwise hang, as the
// null result reaches only callers of PlayCutInEffect.
TEST_F(CutInManagerTest, ACutInThatCannotShowStillCallsBack) {
    auto* manager = managed::New<GameObject>(S("CutinEffectManager"))->AddComponent<CutInEffectManager>();
    int finished = 0;
    auto* done = managed::NewDelegate<System::Action>([&finished] { ++finished; });
    // No parent yet.
    EXPECT_EQ(manager->PlayCutInEffect(manager->startCutinPrefabPath, true, done), nullptr);
    manager->PlayBossBattleCutIn(done);
    // No frame has passed since the calls, so the callback has to run inside the failing call and
    // not on a later update.
    EXPECT_EQ(finished, 2);
    // A parent, but no prefab behind the path.
    manager->SetParent(managed::New<GameObject>(S("Center")));
    EXPECT_EQ(manager->PlayCutInEffect(S("QuestBattle/Cutin/Missing"), true, done), nullptr);
    manager->PlayBossCutInEffect(S("QuestBattle/Cutin/Missing"), done);
    EXPECT_EQ(finished, 4);
}

class CutSceneTest : public gametest::GameWorldTest {
  protected:
    // The camera starts at (1, 2, 3), the place a step that uses the start position must come back
    // to. The follow component sits on the same object, so moving its transform moves the camera.
    void SetUp() override {
        GameWorldTest::SetUp();
        auto* cameraObject = managed::New<GameObject>(S("Main Camera"));
        cameraObject->AddComponent<MorvaEngine::Camera>();
        follow_ = cameraObject->AddComponent<FollowPlayable>();
        cameraObject->get_transform()->set_position(Vector3{1, 2, 3});
        manager_ = managed::New<GameObject>(S("CutSceneManager"))->AddComponent<CutSceneManager>();
        manager_->OnCutSceneFinished = managed::NewDelegate<System::Action>([this] { ++finished_; });
    }
    FollowPlayable* follow_ = nullptr;
    CutSceneManager* manager_ = nullptr;
    int finished_ = 0;
};

// With an empty list Play itself reports the end: no frame is run before the checks. The follow
// camera must be on and shouldStart cleared, or the battle would be left without a moving camera.
TEST_F(CutSceneTest, NoStepsEndAtOnce) {
    manager_->SetCutScene(managed::New<CutSceneManager::ActionList>());
    manager_->Play();
    EXPECT_EQ(finished_, 1);
    EXPECT_TRUE(follow_->IsEnabled);
    EXPECT_FALSE(manager_->shouldStart);
}

TEST_F(CutSceneTest, StepsGlideAndTheLastGoesBackToTheStart) {
    auto* steps = managed::New<CutSceneManager::ActionList>();
    CutSceneAction away{};
    away.Position = Vector3{10, 2, 3};
    away.Rotation = Vector3{0, 0, 0};
    away.ActionLength = 0.5f;
    int ran = 0;
    away.ActionToExecute = managed::NewDelegate<System::Action>([&ran] { ++ran; });
    steps->Add(away);
    CutSceneAction back{};
    // This step sets no position or rotation of its own; the two flags make it take the ones the
    // camera had when the cut scene began.
    back.UseStartPosition = true;
    back.UseStartRotation = true;
    back.ActionLength = 0.5f;
    steps->Add(back);
    manager_->SetCutScene(steps);
    Vector3 atEnd{};
    // This replaces the delegate from SetUp, so it has to count the end itself. The camera
    // position is taken inside the callback because the follow camera is on again afterwards and
    // may move it in the same frame.
    manager_->OnCutSceneFinished = managed::NewDelegate<System::Action>([this, &atEnd] {
        ++finished_;
        atEnd = follow_->get_transform()->get_position();
    });
    manager_->Play();
    // The follow camera is off as soon as Play returns, so that it does not pull against the
    // glide, and the first step's action has already run once without waiting for a frame.
    EXPECT_FALSE(follow_->IsEnabled);
    EXPECT_EQ(ran, 1);
    // The two steps last one second together, so 600 frames is only an upper limit that turns a
    // cut scene which never ends into a failure instead of an endless loop.
    ASSERT_TRUE(FramesUntil([this] { return finished_ > 0; }, 600));
    EXPECT_EQ(finished_, 1);
    EXPECT_TRUE(follow_->IsEnabled);
    // Back where the cut scene began (the follow camera takes over from there).
    EXPECT_NEAR(atEnd.x, 1, 0.05);
    EXPECT_NEAR(atEnd.z, 3, 0.05);
}

TEST_F(CutInManagerTest, FanAndBeltMeshesByTheirCounts) {
    auto* target = managed::New<GameObject>(S("range"));
    target->AddComponent<MorvaEngine::MeshFilter>();
    auto* manager = managed::New<GameObject>(S("AttackDisplayManager"))->AddComponent<AttackDisplayManager>();
    struct Case {
        float angle;
        int32_t rays;
    };
    // The expected ray counts fit the angle divided by 10, rounded down, plus 2: 90 gives 9 + 2 =
    // 11, 5 gives 0 + 2 = 2 and 360 gives 36 + 2 = 38. Even the narrowest fan thus has the two
    // rays it needs for an area.
    for (const Case& c : {Case{90, 11}, Case{5, 2}, Case{360, 38}}) {
        SCOPED_TRACE(c.angle);
        manager->CreateFanMesh(target, c.angle, 4);
        MorvaEngine::Mesh* mesh = target->GetComponent<MorvaEngine::MeshFilter>()->get_mesh();
        EXPECT_EQ(mesh->get_vertexCount(), c.rays * 2);
        // Each gap between neighbouring rays is a four-cornered piece made of two triangles, hence
        // six indices: 11 rays have 10 gaps and 60 indices.
        EXPECT_EQ(mesh->get_triangles()->Length(), (c.rays - 1) * 6);
        auto* vertices = mesh->get_vertices();
        EXPECT_NEAR((*vertices)[1].get_magnitude(), 4, 1e-4);  // outer vertex at the radius
        EXPECT_NEAR((*vertices)[0].get_magnitude(), 0.1f, 1e-4);
    }
    // The length is signed and the width is split about the middle: -3 puts the far vertices at z
    // = -3, and a width of 2 puts the side at x = 1.
    manager->CreateBeltMesh(target, -3, 2);  // backwards
    MorvaEngine::Mesh* belt = target->GetComponent<MorvaEngine::MeshFilter>()->get_mesh();
    ASSERT_EQ(belt->get_vertexCount(), 4);
    EXPECT_FLOAT_EQ((*belt->get_vertices())[1].z, -3);
    EXPECT_FLOAT_EQ((*belt->get_vertices())[2].x, 1);
    manager->SetMeshColor(target);
}

TEST_F(CutInManagerTest, TheReadyDisplayPutsABaseAndAGaugeUnderTheEnemyOnlyWithTheGuideOn) {
    using Vantor::Games::QuestBattle::EnemyReadyDisplay;
    auto* manager = managed::New<GameObject>(S("AttackDisplayManager"))->AddComponent<AttackDisplayManager>();
    auto* enemyGo = managed::New<GameObject>(S("Enemy"));
    enemyGo->SetActive(false);  // no update of the enemy or its displays here
    Vantor::Games::QuestBattle::Battle::Attack attack{};
    attack.RangeType = Vantor::Model::Orvels::AttackRangeType::Projectile;
    attack.ProjectileSpeed = 6;
    attack.ProjectileLifetime = 0.5f;
    attack.ProjectileWidth = 2;
    // The guide switch is global, so its value is kept here and put back before the first ASSERT,
    // which could leave the test early and let the changed switch leak into other tests.
    const bool guide = Vantor::Common::GameConstant::IsDisplayEnemyAttackRangeGuide;
    Vantor::Common::GameConstant::IsDisplayEnemyAttackRangeGuide = false;
    manager->CreateReadyDisplay(enemyGo, attack, 2.5f);
    EXPECT_EQ(enemyGo->get_transform()->get_childCount(), 0);
    Vantor::Common::GameConstant::IsDisplayEnemyAttackRangeGuide = true;
    manager->CreateReadyDisplay(enemyGo, attack, 2.5f);
    Vantor::Common::GameConstant::IsDisplayEnemyAttackRangeGuide = guide;
    ASSERT_EQ(enemyGo->get_transform()->get_childCount(), 2);
    struct Expect {
        const char* name;
        float y;
        bool anim;
    };
    int i = 0;
    // Children are read in the order they were made, base first. The gauge lies 0.01 above the
    // base, which keeps the two meshes out of one plane. Both get the projectile's reach as
    // length, 6 x 0.5 = 3, and half the width of 2 to each side.
    for (const Expect& e : {Expect{"AttackDisplayBase", 0.4f, false}, Expect{"AttackDisplayAnimGo", 0.41f, true}}) {
        SCOPED_TRACE(e.name);
        GameObject* go = enemyGo->get_transform()->GetChild(i++)->get_gameObject();
        EXPECT_EQ(U(go->get_name()), e.name);
        EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, e.y);
        MorvaEngine::Mesh* belt = go->GetComponent<MorvaEngine::MeshFilter>()->get_mesh();
        ASSERT_NE(belt, nullptr);
        EXPECT_FLOAT_EQ((*belt->get_vertices())[1].z, 3);  // speed x lifetime
        EXPECT_FLOAT_EQ((*belt->get_vertices())[2].x, 1);
        auto* display = go->GetComponent<EnemyReadyDisplay>();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->animFlag, e.anim);
        EXPECT_FLOAT_EQ(display->readyTime, 2.5f);
    }
}

// This world has no shaders, so the displays carry no material here (the gauge's texture rise is not seen).
TEST_F(CutInManagerTest, WarningDisplaysLastWhileTheEnemyIsReadyAndGoWhenItLeavesReady) {
    using Vantor::Games::QuestBattle::Characters::Enemy;
    auto* manager = managed::New<GameObject>(S("AttackDisplayManager"))->AddComponent<AttackDisplayManager>();
    auto* enemyGo = managed::New<GameObject>(S("Enemy"));
    enemyGo->SetActive(false);
    auto* enemy = enemyGo->AddComponent<Enemy>();
    // With its object inactive and the component off, the enemy runs no update of its own, so the
    // action mode changes only where this test sets it.
    enemy->set_enabled(false);
    enemy->set_ActionMode(Enemy::EnemyActionBaseMode::Ready);
    // The displays hang under an active holder instead of the enemy, because children of an
    // inactive object would get no updates and could never notice the mode change.
    auto* holder = managed::New<GameObject>(S("Displays"));
    auto add = [&](bool anim) {
        auto* go = managed::New<GameObject>(S("AttackDisplayAnimGo"));
        manager->GoInitialize(go, nullptr);
        go->get_transform()->set_parent(holder->get_transform());
        auto* display = go->AddComponent<Vantor::Games::QuestBattle::EnemyReadyDisplay>();
        display->Initialize(enemyGo, anim, 2.0f);
        return display;
    };
    auto* gauge = add(true);
    auto* base = add(false);
    // Sixty frames are about one second, half of the 2.0 ready time, so neither display may have
    // ended by then.
    Frames(60);
    EXPECT_TRUE(managed::IsAlive(gauge));
    EXPECT_TRUE(managed::IsAlive(base));
    enemy->set_ActionMode(Enemy::EnemyActionBaseMode::Stay);
    // One frame is enough: each display looks at the enemy's mode in its own update and removes
    // itself, with half of its ready time still to run.
    Frame();
    EXPECT_FALSE(managed::IsAlive(gauge));
    EXPECT_FALSE(managed::IsAlive(base));
}

TEST_F(CutInManagerTest, TheGateCutSceneHasThreeStepsAndMarksTheManager) {
    auto* manager = managed::New<GameObject>(S("CutSceneManager"))->AddComponent<CutSceneManager>();
    auto* gate = managed::New<GameObject>(S("Gate"));
    CutSceneManager::ActionList* steps =
        Vantor::Games::QuestBattle::Map::CutSceneMaster::GetGateCutScene(manager, gate->get_transform());
    // Building the list also sets this flag on the manager passed in, before anything is played.
    EXPECT_TRUE(manager->ContainCutsceneAfterCharacterTheaterBoss1);
    ASSERT_EQ(steps->Count(), 3);
    EXPECT_EQ(U(steps->get_Item(0).Name), "Focus Gate");
    EXPECT_FLOAT_EQ(steps->get_Item(1).ActionLength, 4.5f);
    EXPECT_NE(steps->get_Item(1).ActionToExecute, nullptr);
    EXPECT_TRUE(steps->get_Item(2).UseStartPosition && steps->get_Item(2).UseStartRotation);
    steps->get_Item(1).ActionToExecute->Invoke();  // no animator under the gate: nothing to open
}

}  // namespace
}  // namespace cutinmanagertest
