// The box manager's queries and hand-out over boxes placed in code: the radius margin is strict, inactive
// boxes are skipped by the hit test but not by the nearest-box search, the earliest of equal boxes wins,
// and a box of any content leaves the list and is reported, the opened flag surviving a reset.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/battle/managers/BoxManager.h"
#include "game/battle/quest/MapBox.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "testsupport/ManagedLeaks.h"

namespace battleboxmanagertest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Battle::MapBox;
using Vantor::Managers::BoxManager;

class BoxManagerTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        manager_ = managed::New<GameObject>(S("BoxManager"))->AddComponent<BoxManager>();
        manager_->Reset();
    }
    // A box as the manager places it, without the bundle prefab.
    MapBox* Box(Vector3 position, const char* content = nullptr) {
        auto* go = managed::New<GameObject>(S("box"));
        go->get_transform()->set_parent(manager_->get_transform());
        go->get_transform()->set_position(position);
        auto* box = go->AddComponent<MapBox>();
        Vantor::Model::BlockBox drawn{};
        drawn.BoxParameter.DropContentType = content != nullptr ? S(content) : nullptr;
        box->preDroppedBox = drawn;
        box->OnDestroyed = managed::NewDelegate<MapBox::Destroyed>(manager_, &BoxManager::BoxHasBeenDestroyed);
        BoxManager::get_mapBoxes()->Add(box);
        manager_->AllBoxesHasBeenOpened = false;
        return box;
    }
    BoxManager* manager_ = nullptr;
};

TEST_F(BoxManagerTest, RadiusQueryIsStrictAndSkipsInactiveBoxes) {
    MapBox* edge = Box(Vector3{3.2f, 0, 0});    // exactly radius + 0.2 away
    MapBox* inside = Box(Vector3{0, 0, 3.1f});  // just inside
    MapBox* hidden = Box(Vector3{0, 1.0f, 0});  // near, but inactive
    MapBox* upAway = Box(Vector3{0, 3.3f, 0});  // full 3-D distance counts
    hidden->get_gameObject()->SetActive(false);
    BoxManager::GameObjectList* found = BoxManager::GetMapItemsInRadius(Vector3{0, 0, 0}, 3.0f);
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->get_Item(0), inside->get_gameObject());
    (void)edge;
    (void)upAway;
    // The nearest-box search does not skip the inactive box.
    EXPECT_EQ(BoxManager::GetClosestBox(Vector3{0, 0, 0}), hidden->get_gameObject());
}

TEST_F(BoxManagerTest, ClosestBoxKeepsTheEarliestOfEqualsAndIsNullWithoutBoxes) {
    EXPECT_EQ(BoxManager::GetClosestBox(Vector3{0, 0, 0}), nullptr);
    MapBox* first = Box(Vector3{2, 0, 0});
    Box(Vector3{-2, 0, 0});
    Box(Vector3{0, 0, 5});
    EXPECT_EQ(BoxManager::GetClosestBox(Vector3{0, 0, 0}), first->get_gameObject());
}

TEST_F(BoxManagerTest, AnyContentLeavesTheListAndTheOpenedFlagSurvivesAReset) {
    int reported = 0;
    manager_->OnBoxDestroyed = managed::NewDelegate<Pinwale::Action<MapBox*>>([&reported](MapBox*) { ++reported; });
    MapBox* unknown = Box(Vector3{0, 0, 0}, "gacha_ticket");
    MapBox* none = Box(Vector3{1, 0, 0});
    manager_->BoxHasBeenDestroyed(unknown);
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(manager_->AllBoxesHasBeenOpened);
    EXPECT_EQ(BoxManager::get_mapBoxes()->Count(), 1);
    manager_->BoxHasBeenDestroyed(none);
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(manager_->AllBoxesHasBeenOpened);
    EXPECT_EQ(BoxManager::get_mapBoxes()->Count(), 0);

    // A block with an unopened box, then a reset: the flag stays false until a later block's last box opens.
    Box(Vector3{0, 0, 0});
    manager_->Reset();
    EXPECT_FALSE(manager_->AllBoxesHasBeenOpened);
    EXPECT_EQ(BoxManager::get_mapBoxes()->Count(), 0);
    MapBox* later = Box(Vector3{0, 0, 0});
    manager_->BoxHasBeenDestroyed(later);
    EXPECT_TRUE(manager_->AllBoxesHasBeenOpened);
}

// Two unopened boxes, watched through weak handles (made out of the test's frame, so no stale slot of it keeps them).
[[gnu::noinline]] std::vector<uint32_t> PlaceUnopened(const std::function<MapBox*(Vector3)>& box) {
    std::vector<uint32_t> weak;
    for (float x : {1.0f, 2.0f}) weak.push_back(managed::NewWeakGCHandle(box(Vector3{x, 0, 0})));
    return weak;
}

// A battle left with boxes unopened: its level goes, and so do its boxes from the list the next battle's queries walk
// (until its map builder's reset), and with them the old battle that each box's handler reached.
TEST_F(BoxManagerTest, TheListForgetsTheBoxesOfAManagerThatIsGone) {
    std::vector<uint32_t> weak = PlaceUnopened([this](Vector3 at) { return Box(at); });
    ASSERT_EQ(BoxManager::get_mapBoxes()->Count(), 2);
    MorvaEngine::Object::DestroyImmediate(manager_->get_gameObject());
    manager_ = nullptr;
    EXPECT_EQ(BoxManager::get_mapBoxes()->Count(), 0);
    EXPECT_EQ(BoxManager::GetClosestBox(Vector3{0, 0, 0}), nullptr);
    EXPECT_EQ(BoxManager::GetMapItemsInRadius(Vector3{0, 0, 0}, 5.0f)->Count(), 0);
    managed::Collect();
    for (uint32_t handle : weak) ExpectGoneOrLeftOnlyByStaleWords(handle);
    for (uint32_t handle : weak) managed::FreeGCHandle(handle);
}

}  // namespace
}  // namespace battleboxmanagertest
