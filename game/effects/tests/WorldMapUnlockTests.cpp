// The world map card's unlock as the sample's card plays it: the card triggers its animator's "Play" and the
// clip's event, a frame before its end, calls the card's UnLock, which takes the lock away and frees the input the
// unlock blocked; the animator then waits in "Idle" and calls nothing more.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "game/effects/tests/SampleWorld.h"
#include "game/menus/quest-stage-select/QuestWorldMap.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "tools/sample-data/game/SampleCharacter.h"

namespace worldmapunlocktest {
namespace {
using Vantor::Menus::QuestStageSelect::QuestWorldMap::QuestWorldMapItemView;

class WorldMapUnlockTest : public sampletest::SampleScene {
  protected:
    void TearDown() override {
        SampleScene::TearDown();
        if (controller_ != nullptr) DestroySingleObject(controller_);
        if (clip_ != nullptr) DestroySingleObject(clip_);
    }
    Morva::AnimationClip* clip_ = nullptr;
    AnimatorController* controller_ = nullptr;
};

TEST_F(WorldMapUnlockTest, TheUnlocksClipEndsByCallingTheCardsUnLockOnce) {
    Morva::GameObject* blocker = Make("UntargetableObject");
    auto* collider = static_cast<Morva::Collider*>(AddNative(blocker, "BoxCollider"));
    Morva::GameObject* card = Make("Card");
    Morva::GameObject* lock = Make("Lock", Vector3f(0, 0, 0), card);
    auto* animator = static_cast<Morva::Animator*>(AddNative(card, "Animator"));
    // As the sample makes them (GameSample.cpp): one second, UnLock at 0.9 s.
    clip_ = SampleData::MakeSampleOneShotEventClip("QuestWorldMapUnLockPlay", 1.0f, 0.9f, "UnLock");
    controller_ = SampleData::MakeSampleTriggeredController("QuestWorldMapUnLock", "Play", clip_);
    controller_->RebuildAnimationSetBindings();
    animator->SetRuntimeAnimatorController(controller_);
    auto* view = Script<QuestWorldMapItemView>(card);
    view->lockObj = Wrap<MorvaEngine::GameObject>(lock);
    view->unLockEffect = Wrap<MorvaEngine::Animator>(animator);
    Frame();

    RunFor(1.0);
    EXPECT_TRUE(lock->IsActive()) << "nothing unlocks before the trigger";
    // What the card's set-up does for a section opened just now.
    collider->SetEnabled(true);
    view->unLockEffect->SetTrigger(System::String::New("Play"));
    RunFor(0.5);
    EXPECT_TRUE(lock->IsActive());
    EXPECT_TRUE(collider->GetEnabled()) << "input stays blocked while the unlock plays";
    RunFor(0.6);
    EXPECT_FALSE(lock->IsActive());
    EXPECT_FALSE(collider->GetEnabled()) << "without the new-difficulty notice, UnLock frees the input at once";

    // Back in Idle the clip does not play again.
    collider->SetEnabled(true);
    RunFor(2.0);
    EXPECT_TRUE(collider->GetEnabled());
}

}  // namespace
}  // namespace worldmapunlocktest
