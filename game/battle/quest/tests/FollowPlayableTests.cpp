// The follow camera on stepped frames: the default settings, the near-distance option easing only the
// default distance, the sideways dead zone of the smooth move, the close zoom's return after 0.7 s, and a
// shake that fades to nothing over its time.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/quest/FollowPlayable.h"
#include "game/common/GameConstant.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"

namespace battlefollowcameratest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Games::QuestBattle::Cameras::FollowPlayable;

// Puts a camera and the follow component on one object and steps them frame by frame at 1/60 s.
// Each test changes one input (a saved option, the look-at point, the zoom type or a shake), runs
// a counted number of frames, and compares the component's eased values or the camera's pose with
// figures worked out by hand. Tests that need a resting camera first run 60 frames to let the
// easing settle. The smooth-move switch is static, so it is saved before each test and put back
// after.
class FollowPlayableTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        smooth_ = GameConstant::IsCameraSmoothMove;
        auto* go = managed::New<GameObject>(S("Main Camera"));
        camera_ = go->AddComponent<MorvaEngine::Camera>();
        follow_ = go->AddComponent<FollowPlayable>();
        Frame();  // Start
    }
    void TearDown() override {
        GameConstant::IsCameraSmoothMove = smooth_;
        GameWorldTest::TearDown();
    }
    FollowPlayable* follow_ = nullptr;
    MorvaEngine::Camera* camera_ = nullptr;
    bool smooth_ = false;
};

TEST_F(FollowPlayableTest, NearOptionEasesOnlyTheDefaultDistance) {
    EXPECT_EQ(FollowPlayable::get_Instance(), follow_);
    EXPECT_EQ(follow_->ElevAngle, 40.0f);
    EXPECT_EQ(follow_->get_ElevLength(), 13.0f);
    EXPECT_NEAR(camera_->get_fieldOfView(), 40.0f, 1e-4f);
    const float before = follow_->elevLengthCurrent;
    PlayerPrefsManager::SetBool(S(PlayerPrefsManager::PrefsOptionCameraZoom), true);
    Frame();
    // One frame closes 5/60 of the gap to 10: from 13 it would reach 12.75.
    EXPECT_NEAR(follow_->elevLengthCurrent, before + (10.0f - before) * 5.0f / 60.0f, 1e-3f);
    Frames(120);
    EXPECT_NEAR(follow_->elevLengthCurrent, 10.0f, 0.01f);
    // The camera stands behind and above the point at the eased distance and angle.
    const Vector3 at = follow_->get_transform()->get_position();
    // The look-at point is still the origin here, so the length of the position is the camera's
    // distance.
    EXPECT_NEAR(std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z), 10.0f, 0.02f);
    // 57.29578 turns radians into degrees. At distance 10 and 40 degrees, y is about 6.43 and z
    // about 7.66.
    EXPECT_NEAR(std::atan2(-at.y, at.z) * 57.29578f, -40.0f, 0.1f);

    follow_->SetAngleAndLength(30, 16, 35);  // a distance of its own ignores the option
    Frames(180);
    EXPECT_NEAR(follow_->elevLengthCurrent, 16.0f, 0.01f);
    // The 35 passed above does not last. Easing by 2/60 of the gap a frame, even a full 5 degrees
    // shrinks to about 0.01 in 180 frames.
    EXPECT_NEAR(camera_->get_fieldOfView(), 40.0f, 0.1f);  // the zoom type's field of view wins again
}

TEST_F(FollowPlayableTest, SmoothMoveHoldsSidewaysMotionWithinTheDeadZone) {
    GameConstant::IsCameraSmoothMove = true;
    Frames(60);
    const float rest = follow_->cameraBodyTargetPoint.x;
    follow_->PointToLookAt = Vector3{2, 0, 0};
    Frame();
    // The goal is 2 away, inside the 2.5 dead zone, so the target does not move at all.
    EXPECT_FLOAT_EQ(follow_->cameraBodyTargetPoint.x, rest);
    follow_->PointToLookAt = Vector3{3, 0, 0};
    Frame();
    EXPECT_NEAR(follow_->cameraBodyTargetPoint.x, rest + 0.5f, 1e-4f);  // 2.5 behind the goal
    follow_->PointToLookAt = Vector3{-3, 0, 0};
    Frame();
    // From 0.5 the goal at -3 is 3.5 away, so the target is pulled in a single frame to 2.5 short
    // of it, now from the other side.
    EXPECT_NEAR(follow_->cameraBodyTargetPoint.x, -0.5f, 1e-4f);
    // The smooth point reports the goal itself, without the dead zone's lag.
    EXPECT_EQ(follow_->get_PointToLookAtSmooth().x, -3.0f);
}

TEST_F(FollowPlayableTest, CloseZoomReturnsAfterSevenTenths) {
    follow_->set_Zoom(FollowPlayable::ZoomType::Close);
    // Half a second, still inside the 0.7 s hold.
    Frames(30);
    EXPECT_EQ(follow_->get_Zoom(), FollowPlayable::ZoomType::Close);
    EXPECT_LT(camera_->get_fieldOfView(), 40.0f);
    EXPECT_NEAR(follow_->currentZoomValue, 28.0f, 1e-4f);
    Frames(15);  // 0.75 s
    EXPECT_EQ(follow_->get_Zoom(), FollowPlayable::ZoomType::Normal);
    const float fov = camera_->get_fieldOfView();
    Frame();
    // The return is eased, not a jump: a field of view of 34 would become 34.2 after this frame.
    EXPECT_NEAR(camera_->get_fieldOfView(), fov + (40.0f - fov) * 2.0f / 60.0f, 1e-3f);
}

TEST_F(FollowPlayableTest, ShakeFadesToNothingOverItsTime) {
    Frames(60);
    const Vector3 still = follow_->get_transform()->get_position();
    follow_->SetShake(2, 0.5f);
    EXPECT_EQ(follow_->shakeTimeAll, 0.5f);
    Frames(3);
    const Vector3 shaken = follow_->get_transform()->get_position();
    // Absolute values are summed so that opposite offsets on x and y cannot cancel out.
    EXPECT_GT(std::fabs(shaken.x - still.x) + std::fabs(shaken.y - still.y), 0.1f);
    // 33 frames in all, or 0.55 s, which passes the 0.5 s shake; the time left may therefore end
    // below zero.
    Frames(30);
    EXPECT_LE(follow_->shakeTimeLeft, 0.0f);
    EXPECT_EQ(follow_->shakePower3.x, 0.0f);
    // A frame that starts with the shake already over, so the position compared next carries no
    // offset and shows that the shake left no drift.
    Frame();
    const Vector3 after = follow_->get_transform()->get_position();
    EXPECT_NEAR(after.x, still.x, 1e-4f);
    EXPECT_NEAR(after.y, still.y, 1e-4f);
}

}  // namespace
}  // namespace battlefollowcameratest
