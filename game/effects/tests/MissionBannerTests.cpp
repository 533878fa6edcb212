// The mission banner as the sample's prefab plays it: the manager triggers the animator's "Play", the clip
// slides the banner across, and its last event tells the manager to show the next banner, one after another.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "game/common/MissionManager.h"
#include "game/effects/tests/SampleWorld.h"
#include "game/model/MissionItemModel.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "tools/sample-data/game/MissionBanner.h"

namespace missionbannertest {
namespace {
using Vantor::Common::MissionManager;
using Vantor::Model::MissionItemModel;

class MissionBannerTest : public sampletest::SampleScene {
  protected:
    void TearDown() override {
        SampleScene::TearDown();
        if (controller_ != nullptr) DestroySingleObject(controller_);
        if (clip_ != nullptr) DestroySingleObject(clip_);
    }
    static MissionItemModel* Mission(int32_t id) {
        auto* item = managed::New<MissionItemModel>();
        item->MissionId = id;
        item->MissionType = System::String::New("login_count");  // not counted: shown at once
        item->Parameter = 1;
        return item;
    }
    Morva::AnimationClip* clip_ = nullptr;
    AnimatorController* controller_ = nullptr;
};

TEST_F(MissionBannerTest, EachBannerSlidesAcrossAndItsLastEventShowsTheNext) {
    Morva::GameObject* banner = Make("Banner", Vector3f(1400, SampleData::kMissionBannerY, 0));
    auto* animator = static_cast<Morva::Animator*>(AddNative(banner, "Animator"));
    clip_ = SampleData::MakeMissionBannerClip();
    controller_ = SampleData::MakeMissionBannerController(clip_);
    controller_->RebuildAnimationSetBindings();
    animator->SetRuntimeAnimatorController(controller_);
    auto* manager = Script<MissionManager>(banner);
    manager->animator = Wrap<MorvaEngine::Animator>(animator);
    MissionItemModel* first = Mission(1);
    MissionItemModel* second = Mission(2);
    manager->AddAchievedMission(first);
    manager->AddAchievedMission(second);

    RunFor(1.0);
    EXPECT_EQ(manager->get_AchievedMissionItem(), first);
    EXPECT_NEAR(banner->GetTransform()->GetLocalPosition().x, 0.0f, 1.0f) << "held on screen";
    EXPECT_NEAR(banner->GetTransform()->GetLocalPosition().y, SampleData::kMissionBannerY, 0.5f) << "at its height";
    RunFor(2.0);  // past the clip's end: the event has shown the second one
    EXPECT_EQ(manager->get_AchievedMissionItem(), second);
    RunFor(3.0);
    EXPECT_EQ(manager->get_AchievedMissionItem(), nullptr);
    EXPECT_EQ(manager->get_AchievedMissionItems()->Count(), 0);
}

}  // namespace
}  // namespace missionbannertest
