// The off-screen markers: an enemy on screen parks its marker, one to the right at mid height puts it on the right
// edge pointing at angle 0, one below on the bottom edge at -90 degrees, the icon staying upright.
#include <gtest/gtest.h>

#include "game/battle/hud/EnemyGuideUI.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"

namespace enemyguidetest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

class EnemyGuideTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        world_ = managed::New<GameObject>(S("World"))->AddComponent<MorvaEngine::Camera>();
        world_->get_transform()->set_position(Vector3{0, 0, -10});
        hud_ = managed::New<GameObject>(S("Hud"))->AddComponent<MorvaEngine::Camera>();
        hud_->set_orthographic(true);
        hud_->set_orthographicSize(1);
        guide_ = managed::New<GameObject>(S("Guide"))->get_transform();
        auto* icon = managed::New<GameObject>(S("Icon"))->get_transform();
        icon->set_parent(guide_);
    }
    MorvaEngine::Camera* world_ = nullptr;
    MorvaEngine::Camera* hud_ = nullptr;
    MorvaEngine::Transform* guide_ = nullptr;
};

TEST_F(EnemyGuideTest, MarkersSitOnTheEdgeTowardsTheirEnemyAndParkOnScreen) {
    EnemyGuideUIController::GuideUpdate(Vector3{0, 0, 0}, guide_, world_, hud_);
    EXPECT_EQ(guide_->get_position().x, 1000) << "on screen: parked";
    const float w = world_->get_pixelWidth();
    const float h = world_->get_pixelRect().get_height();
    // Far to the right at mid height: the right edge, angle 0.
    EnemyGuideUIController::GuideUpdate(Vector3{500, 0, 0}, guide_, world_, hud_);
    const Vector3 right = hud_->WorldToScreenPoint(guide_->get_position());
    EXPECT_NEAR(right.x, w, 1.0f);
    EXPECT_NEAR(right.y, h / 2, 1.0f);
    EXPECT_NEAR(guide_->get_eulerAngles().z, 0.0f, 0.01f);
    // Far below: the bottom edge, -90 degrees (read back as 270).
    EnemyGuideUIController::GuideUpdate(Vector3{0, -500, 0}, guide_, world_, hud_);
    EXPECT_NEAR(hud_->WorldToScreenPoint(guide_->get_position()).y, 0.0f, 1.0f);
    EXPECT_NEAR(guide_->get_eulerAngles().z, 270.0f, 0.01f);
    EXPECT_NEAR(guide_->GetChild(0)->get_eulerAngles().z, 0.0f, 0.01f) << "the icon stays upright";
}

}  // namespace
}  // namespace enemyguidetest
