// The quest character's base over a real animator with the sample character's controller and battle clips: the
// death animation completes once when the Dead state's clip has played through, its progress follows the clip, the
// animator's speed follows a freezing status (stopped), a slowing one only while running, and death (full), and an
// attack's lunge of "Root/center" moves the character forward as root motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "tools/sample-data/game/SampleCharacter.h"

namespace questcharacteranimatortest {
namespace {
using Vantor::Games::QuestBattle::Battle::StateEffectType;
using Vantor::Games::QuestBattle::Characters::CharaBase;

class QuestCharacterAnimatorTest : public sampletest::SampleScene {
  protected:
    void SetUp() override {
        SampleScene::SetUp();
        for (const SampleData::SampleCharacterState& s : SampleData::SampleCharacterStates())
            clips_.push_back(SampleData::MakeSampleBattleStateClip(s.clip, s.state));
        controller_ = SampleData::MakeSampleCharacterController("ch10001_base_00_ctrl", clips_);
        controller_->RebuildAnimationSetBindings();
        Morva::GameObject* go = Make("Chara");
        Make("Hip", Vector3f(0, 1, 0), go);
        Make("center", Vector3f(0, 0.9f, 0), Make("Root", Vector3f(0, 0, 0), go));
        auto* native = static_cast<Morva::Animator*>(AddNative(go, "Animator"));
        native->SetRuntimeAnimatorController(controller_);
        animator_ = Wrap<MorvaEngine::Animator>(native);
        chara_ = Script<CharaBase>(go);
        chara_->BaseResourceSetup(nullptr);
        chara_->BaseCommonSetup();
        auto* status = managed::New<Vantor::Games::QuestBattle::UI::CharacterStatus>();
        status->StateEffect = managed::New<Vantor::Games::QuestBattle::UI::StateEffectSingle>(1.0f);
        status->IsPlayableCharacterModel = true;  // runs on the controller's "IsRunning"
        chara_->CharacterStatus = status;
    }
    void TearDown() override {
        SampleScene::TearDown();
        if (controller_ != nullptr) DestroySingleObject(controller_);
        for (Morva::AnimationClip* clip : clips_) DestroySingleObject(clip);
    }
    // A frame, then the character's own base step as its derived classes run it.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            chara_->BaseUpdate(1.0f);
        }
    }
    void SetStatus(StateEffectType type) { chara_->CharacterStatus->StateEffect->StateType = type; }

    std::vector<Morva::AnimationClip*> clips_;
    AnimatorController* controller_ = nullptr;
    MorvaEngine::Animator* animator_ = nullptr;
    CharaBase* chara_ = nullptr;
};

TEST_F(QuestCharacterAnimatorTest, TheAnimatorsSpeedFollowsTheStatusAndDeath) {
    ASSERT_TRUE(chara_->animator);
    struct Case {
        const char* what;
        StateEffectType status;
        bool running;
        float speed;
    };
    const Case cases[] = {
        {"standing, no status", StateEffectType::none, false, 1.0f},
        {"frozen", StateEffectType::Frz, false, 0.0f},
        {"paralysed while running", StateEffectType::Par, true, 0.0f},
        {"slowed while standing", StateEffectType::Spd, false, 1.0f},
        {"slowed while running", StateEffectType::Spd, true, 0.5f},
        {"burning while running", StateEffectType::Brn, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Into the state unhindered (a stopped animator makes no transition), then the status arrives.
        SetStatus(StateEffectType::none);
        chara_->SetAnimatorStateRunning(c.running);
        Step(30);
        EXPECT_EQ(animator_->GetCurrentAnimatorStateInfo(0).get_nameHash(),
                  c.running ? chara_->stateRun : chara_->stateIdle);
        SetStatus(c.status);
        Step();
        EXPECT_FLOAT_EQ(animator_->get_speed(), c.speed);
    }
    // The dead run at full speed whatever slows them.
    SetStatus(StateEffectType::none);
    chara_->IsDead = true;
    Step();
    EXPECT_FLOAT_EQ(animator_->get_speed(), 1.0f);
}

TEST_F(QuestCharacterAnimatorTest, TheDeathAnimationCompletesOnceWhenItsClipHasPlayedThrough) {
    chara_->IsDead = true;
    animator_->Play(System::String::New("Dead"), 0, 0.0f);
    Step();
    EXPECT_FALSE(chara_->IsDeadAnimComplete);
    float before = chara_->DeadAnimationProgress;
    EXPECT_LT(before, 1.0f);
    int frames = 1;
    for (; frames < 600 && !chara_->IsDeadAnimComplete; ++frames) {
        Step();
        EXPECT_GE(chara_->DeadAnimationProgress, before);  // the progress follows the clip
        before = chara_->DeadAnimationProgress;
    }
    ASSERT_TRUE(chara_->IsDeadAnimComplete);
    EXPECT_GE(chara_->DeadAnimationProgress, 1.0f);
    Step(60);
    EXPECT_TRUE(chara_->IsDeadAnimComplete);  // it stays complete, however long the body lies
    // The battle's "死亡アニメ完了/" line goes to the game's quiet debug facade.
    EXPECT_EQ(Logged("死亡アニメ完了/"), 0u);
    EXPECT_GT(frames, 1);  // not before the clip has played through
}

TEST_F(QuestCharacterAnimatorTest, AnAttacksLungeMovesTheCharacterForwardAsRootMotion) {
    ASSERT_TRUE(chara_->CenterNode);
    MorvaEngine::Transform* self = chara_->get_transform();
    self->set_rotation(MorvaEngine::Quaternion::Euler(0, 90, 0));  // facing +x
    Step(5);
    EXPECT_NEAR(self->get_position().x, 0.0f, 1e-4f);  // Idle moves nothing
    animator_->Play(System::String::New("Attack1"), 0, 0.0f);
    for (int i = 0; i < 120 && (i < 5 || animator_->GetCurrentAnimatorStateInfo(0).get_nameHash() != chara_->stateIdle);
         ++i)
        Step();
    Step(10);
    // The first frame of the state and the blend back to Idle are not taken: nearly the whole 0.4, along the facing.
    EXPECT_GT(self->get_position().x, 0.3f);
    EXPECT_LT(self->get_position().x, 0.41f);
    EXPECT_NEAR(self->get_position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(self->get_position().y, 0.0f, 1e-4f);
    const float after = self->get_position().x;
    Step(30);  // standing again: no drift
    EXPECT_NEAR(self->get_position().x, after, 1e-4f);
}

}  // namespace
}  // namespace questcharacteranimatortest
