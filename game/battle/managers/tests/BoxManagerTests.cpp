// The box manager's queries and hand-out over boxes placed in code: the radius margin is strict, inactive
// boxes are skipped by the hit test but not by the nearest-box search, the earliest of equal boxes wins,
// and a box of any content leaves the list and is reported, the opened flag surviving a reset.
#include <gtest/gtest.h>

#include "game/battle/managers/BoxManager.h"
#include "game/battle/quest/MapBox.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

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

}  // namespace
}  // namespace battleboxmanagertest
