// Homing pick-ups: a wait of 0 ends on the first frame, the step grows by SpeedIncrease a second and the
// arrival waits until it exceeds the distance, the coin falls and lands at 0.1 before its wait is over, the
// soul piece rises, and the yellow piece has no absorb effect.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/quest/ReachTargetObject.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

namespace reachtargettest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using namespace Vantor::Games::QuestBattle::Battle;
using State = ReachTargetObjectState;

class ReachTargetTest : public gametest::GameWorldTest {
  protected:
    template <class T>
    T* Make(Vector3 at, Vector3 target) {
        auto* go = managed::New<GameObject>(S("Pickup"));
        go->get_transform()->set_position(at);
        managed::New<GameObject>(S("Model"))->get_transform()->set_parent(go->get_transform());
        T* pickup = go->AddComponent<T>();
        auto* goal = managed::New<GameObject>(S("Goal"));
        goal->get_transform()->set_position(target);
        pickup->Target = goal->get_transform();
        pickup->OnWaitFinished = managed::NewDelegate<System::Action>([this] { ++waited_; });
        pickup->OnReachedTarget = managed::NewDelegate<System::Action>([this] { ++reached_; });
        return pickup;
    }
    int waited_ = 0;
    int reached_ = 0;
};

TEST_F(ReachTargetTest, AZeroWaitEndsOnTheFirstFrameAndTheArrivalWaitsForTheStep) {
    // 0.05 away with the default growth of 0.1 a second: the step passes 0.05 after half a second.
    auto* pickup = Make<ReachTargetObject>(Vector3{0, 0, 0}, Vector3{0.05f, 0, 0});
    Frame(0.1);
    EXPECT_EQ(waited_, 1);
    EXPECT_EQ(pickup->CurrentState, State::ReachTarget);
    int frames = 0;
    while (reached_ == 0 && frames < 100) {
        Frame(0.1);
        ++frames;
        if (reached_ == 0) {
            EXPECT_LE(pickup->speed, 0.05f + 1e-5f);
        }
    }
    EXPECT_EQ(reached_, 1);
    // Steps of 0.01 and 0.02 leave it short; the third, 0.03, passes the 0.02 left and it snaps on.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(pickup->CurrentState, State::AfterReachTarget);
    EXPECT_FLOAT_EQ(pickup->speed, 0);  // ready for its next use
}

TEST_F(ReachTargetTest, TheFlightSnapsOnceTheStepPassesTheDistance) {
    auto* pickup = Make<ReachTargetObject>(Vector3{0, 0, 0}, Vector3{0.05f, 0, 0});
    pickup->WaitTime = 0;
    pickup->SpeedIncrease = 0.1f;
    Frame(0.1);  // the wait ends
    for (int i = 0; i < 10 && reached_ == 0; ++i) Frame(0.1);
    EXPECT_EQ(reached_, 1);
    EXPECT_FLOAT_EQ(pickup->get_transform()->get_position().x, 0.05f);
    // After its life time past the arrival it waits again.
    Frame(0.1);
    EXPECT_EQ(pickup->CurrentState, State::Wait);
}

TEST_F(ReachTargetTest, ACoinLandsBeforeItsWaitIsOver) {
    auto* coin = Make<Coin>(Vector3{0, 2, 0}, Vector3{5, 0, 0});
    coin->WaitTime = 100;
    float last = 2;
    int frames = 0;
    while (coin->CurrentState == State::Wait && frames < 400) {
        Frame(0.05);
        ++frames;
        const float y = coin->get_transform()->get_position().y;
        if (coin->CurrentState == State::Wait) {
            EXPECT_GT(y, 0.1f);
        }
        EXPECT_LT(y, last);  // falling faster and faster
        last = y;
    }
    EXPECT_EQ(coin->CurrentState, State::ReachTarget);
    EXPECT_LE(last, 0.1f);
    EXPECT_EQ(waited_, 1);
}

TEST_F(ReachTargetTest, ASoulPieceRisesSlowlyWhileItWaits) {
    auto* piece = Make<Soulpiece>(Vector3{0, 0, 0}, Vector3{5, 0, 0});
    piece->WaitTime = 1;
    for (int i = 0; i < 10; ++i) Frame(0.05);
    EXPECT_GT(piece->get_transform()->get_position().y, 0);
    EXPECT_LE(piece->speed, 0.01f);  // at most the wait speed a frame
    EXPECT_EQ(Soulpiece::AbsorbEffectPath(SoulpieceColor::Yellow), nullptr);
    EXPECT_STREQ(Soulpiece::AbsorbEffectPath(SoulpieceColor::Green),
                 "Default/Prefabs/Effects/Game/Common/Battle/FX_ITM/FX_ITM_022");
}

}  // namespace
}  // namespace reachtargettest
