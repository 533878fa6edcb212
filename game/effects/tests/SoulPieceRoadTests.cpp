// The growth board's road as the sample's node view plays it: a new road switched on draws itself out with the
// sample's "UI_SOL_010_01", and the clip's last event, through the line's finish bridge, opens the child node once.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "framework/core/lang/Callables.h"
#include "game/common/AspectCameras.h"
#include "game/effects/tests/SampleWorld.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "tools/sample-data/game/SoulBoardClips.h"

namespace soulpieceroadtest {
namespace {
using Vantor::Menus::SoulPiece::SoulPieceNode;
using Vantor::Menus::SoulPiece::View::SoulPieceRoadView;

class SoulPieceRoadTest : public sampletest::SampleScene {
  protected:
    void TearDown() override {
        SampleScene::TearDown();
        if (controller_ != nullptr) DestroySingleObject(controller_);
        if (clip_ != nullptr) DestroySingleObject(clip_);
    }
    Morva::AnimationClip* clip_ = nullptr;
    AnimatorController* controller_ = nullptr;
};

TEST_F(SoulPieceRoadTest, ANewRoadDrawsItselfOutAndOpensItsNodeOnceAtItsEnd) {
    Morva::GameObject* nodeObject = Make("Node");
    auto* node = Script<SoulPieceNode>(nodeObject);
    Morva::GameObject* roadObject = Make("Road", Vector3f(0, 55, 0), nodeObject);
    Morva::GameObject* line = Make("AvailableLine", Vector3f(0, 0, 0), roadObject, false);
    auto* animator = static_cast<Morva::Animator*>(AddNative(line, "Animator"));
    clip_ = SampleData::MakeSoulPieceRoadClip();
    controller_ = SampleData::MakeSoulPieceRoadController(clip_);
    controller_->RebuildAnimationSetBindings();
    animator->SetRuntimeAnimatorController(controller_);
    auto* bridge = Script<Vantor::Common::AnimatorFinishedEventBridge>(line);
    bridge->forceDestroy = false;
    auto* road = Script<SoulPieceRoadView>(roadObject);
    road->availableLine = Wrap<MorvaEngine::GameObject>(line);
    road->availableAnimator = Wrap<MorvaEngine::Animator>(animator);
    road->availableFinished = bridge;

    int32_t opened = 0;
    SoulPieceNode* reported = nullptr;
    road->PlayNewRoad(managed::NewDelegate<SoulPieceRoadView::FinishedAction>([&opened, &reported](SoulPieceNode* n) {
        ++opened;
        reported = n;
    }));
    EXPECT_TRUE(line->IsActive());
    RunFor(0.3);
    EXPECT_EQ(opened, 0) << "the road is still being drawn";
    const float drawing = line->GetTransform()->GetLocalScale().y;
    EXPECT_GT(drawing, 0.2f);
    EXPECT_LT(drawing, 0.9f);
    RunFor(0.4);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reported, node);
    EXPECT_NEAR(line->GetTransform()->GetLocalScale().y, 1.0f, 0.01f);
    EXPECT_TRUE(line->IsActive()) << "the bridge keeps the road";
    // The board redraws the now open road, and a road switched off and on again runs its state again: it is
    // drawn out anew, and the node is not opened a second time.
    road->Initialize(true, false);
    RunFor(1.0);
    line->SetActive(false);
    road->Initialize(true, false);
    EXPECT_TRUE(line->IsActive());
    RunFor(0.3);
    EXPECT_LT(line->GetTransform()->GetLocalScale().y, 0.9f);
    RunFor(0.7);
    EXPECT_EQ(opened, 1);
    EXPECT_NEAR(line->GetTransform()->GetLocalScale().y, 1.0f, 0.01f);
}

}  // namespace
}  // namespace soulpieceroadtest
