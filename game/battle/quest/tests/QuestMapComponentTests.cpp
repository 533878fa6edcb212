// The quest map's small pieces: the formations around their spawn point, the camera range and its default,
// the follow camera held inside it, the event box's report, and the audio listener above the ground point
// even for a level camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

namespace questmaptest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Map::FormationsPositions;
using Vantor::Games::QuestBattle::Map::MapSize;

std::vector<Vector3> Points(FormationsPositions::Positions* list) {
    std::vector<Vector3> out;
    for (int32_t i = 0; i < list->Count(); ++i) out.push_back((*list)[i]);
    return out;
}

void ExpectPoints(const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f);
        EXPECT_NEAR(got[i].y, 0, 1e-6f);
        EXPECT_NEAR(got[i].z, want[i].z, 1e-4f);
    }
}

class QuestMapTest : public gametest::GameWorldTest {
  protected:
    void TearDown() override {
        MapSize::SetDefaultValues();
        GameWorldTest::TearDown();
    }
};

TEST_F(QuestMapTest, FormationsAroundTheirSpawnPoint) {
    // Inline of 5 at spacing 2: (-1,0),(1,0),(-1,2),(1,2),(-1,4) less their mean (-0.2, 1.6).
    ExpectPoints(Points(FormationsPositions::GetInlineFormation(5, 2)),
                 {{-0.8f, 0, -1.6f}, {1.2f, 0, -1.6f}, {-0.8f, 0, 0.4f}, {1.2f, 0, 0.4f}, {-0.8f, 0, 2.4f}});
    // Triangle of 3 at spacing 1: (0,0),(-0.5,1),(0.5,1) less (0, 2/3).
    ExpectPoints(Points(FormationsPositions::GetTriangleFormation(3, 1)),
                 {{0, 0, -2.0f / 3}, {-0.5f, 0, 1.0f / 3}, {0.5f, 0, 1.0f / 3}});
    // Circle of 5, radius 3: the centre and four points a quarter turn apart, not centred.
    ExpectPoints(Points(FormationsPositions::GetCircleFormation(5, 3)),
                 {{0, 0, 0}, {3, 0, 0}, {0, 0, 3}, {-3, 0, 0}, {0, 0, -3}});
    ExpectPoints(Points(FormationsPositions::GetCircleFormation(1, 3)), {{0, 0, 0}});
    ExpectPoints(Points(FormationsPositions::GetCircleFormation(0, 3)), {{0, 0, 0}});
    // Block of 10 at spacing 1: a 3 x 3 square and the tenth in the middle of a fourth row; mean (0, 1.2).
    std::vector<Vector3> block;
    for (int i = 0; i < 9; ++i) block.push_back(Vector3{float(i % 3 - 1), 0, float(i / 3) - 1.2f});
    block.push_back(Vector3{0, 0, 3 - 1.2f});
    ExpectPoints(Points(FormationsPositions::GetBlockFormation(10, 1)), block);
    EXPECT_EQ(FormationsPositions::GetInlineFormation(0, 2)->Count(), 0);
    const Vector3 centre = FormationsPositions::GetFormationCenterPoint(FormationsPositions::GetBlockFormation(10, 2));
    EXPECT_NEAR(centre.x, 0, 1e-5f);
    EXPECT_NEAR(centre.z, 0, 1e-5f);
}

TEST_F(QuestMapTest, TheCameraStaysInsideTheMapsRange) {
    MapSize::SetValues(20, 30, 5, -5);
    EXPECT_FLOAT_EQ(MapSize::Height, 20);
    EXPECT_FLOAT_EQ(MapSize::Width, 30);
    auto* go = managed::New<GameObject>(S("Main Camera"));
    auto* camera = go->AddComponent<Vantor::Games::QuestBattle::Cameras::FollowPlayable>();
    camera->PointToLookAt = Vector3{100, 0, -100};
    camera->LateUpdate();
    EXPECT_FLOAT_EQ(camera->PointToLookAt.x, 20);   // 5 + 30 / 2
    EXPECT_FLOAT_EQ(camera->PointToLookAt.z, -15);  // -5 - 20 / 2
    MapSize::SetDefaultValues();                    // a record whose range width is 0
    EXPECT_FLOAT_EQ(MapSize::Width, 60);
    EXPECT_FLOAT_EQ(MapSize::Height, 40);
    EXPECT_FLOAT_EQ(MapSize::OffsetX, 0);
}

TEST_F(QuestMapTest, EventBoxReportsItsEventAndTheListenerFollowsTheCamerasGroundPoint) {
    auto* box = managed::New<GameObject>(S("END POINT BOX"))->AddComponent<Vantor::Games::QuestBattle::Map::EventBox>();
    int type = -1;
    std::string parameter;
    box->EventType = 3;
    box->EventTypeParameter = S("next");
    box->BoxHasBeenTouched = managed::NewDelegate<Vantor::Games::QuestBattle::Map::EventBox::Touched>(
        [&type, &parameter](int32_t t, System::String* p) {
            type = t;
            parameter = U(p);
        });
    box->OnTriggerEnter(nullptr);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(parameter, "next");

    auto* cam = managed::New<GameObject>(S("Camera"));
    auto* listener =
        managed::New<GameObject>(S("Listener"))->AddComponent<Vantor::Games::QuestBattle::RepositionAudioListener>();
    listener->camera = cam->get_transform();
    // Looking 45 degrees down from (0, 10, 0) along +z: the ground point is (0, 0, 10).
    cam->get_transform()->set_position(Vector3{0, 10, 0});
    cam->get_transform()->set_rotation(MorvaEngine::Quaternion::Euler(45, 0, 0));
    listener->Update();
    const Vector3 at = listener->get_transform()->get_position();
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_NEAR(at.z, 10, 1e-3f);
    EXPECT_FLOAT_EQ(at.y, 12);
    // Level: the slope counts as 0.01, so the point is far but finite.
    cam->get_transform()->set_rotation(MorvaEngine::Quaternion::Euler(0, 0, 0));
    listener->Update();
    const Vector3 far = listener->get_transform()->get_position();
    EXPECT_TRUE(std::isfinite(far.z));
    EXPECT_NEAR(far.z, 1000, 1);
}

}  // namespace
}  // namespace questmaptest
