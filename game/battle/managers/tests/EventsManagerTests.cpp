// The events manager: end directions from the event angles (others keep the last), the marker 20 back
// from the event turned round, the map jump only for a cleared block without a boss and the matching edge,
// and the blob shadow on the ground below, never on a HUD button's collider.
#include <gtest/gtest.h>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/model/QuestBlockObjects.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "testsupport/GameWorld.h"

namespace eventsmanagertest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Managers::BossManager;
using Vantor::Managers::EndPointDirection;
using Vantor::Managers::EnemiesManager;
using Vantor::Managers::EventsManager;
using Vantor::Model::QuestBlockEventType;

[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // the blob shadow casts a ray at the ground
    return true;
}();

class EventsManagerTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        manager_ = managed::New<GameObject>(S("EventsManager"))->AddComponent<EventsManager>();
        enemies_ = managed::New<GameObject>(S("EnemiesManager"))->AddComponent<EnemiesManager>();
        enemies_->Reset();
        bosses_ = managed::New<GameObject>(S("BossManager"))->AddComponent<BossManager>();
        bosses_->Reset();
    }
    void Event(float angle) {
        manager_->InstantiateEventBox(Vector3{10, 0, 50}, angle, 3, 1.5f, QuestBlockEventType::GoNextBlock, nullptr);
    }
    EventsManager* manager_ = nullptr;
    EnemiesManager* enemies_ = nullptr;
    BossManager* bosses_ = nullptr;
};

TEST_F(EventsManagerTest, DirectionsByAngleAndTheEdgesEachAccepts) {
    using D = EndPointDirection;
    struct Case {
        float angle;
        D direction;
        std::vector<D> accepted;
    };
    const Case cases[] = {
        {0, D::Top, {D::Top}},         {45, D::TopRight, {D::Top, D::Right, D::TopRight}},
        {90, D::Right, {D::Right}},    {135, D::BottomRight, {D::Bottom, D::Right, D::BottomRight}},
        {180, D::Bottom, {D::Bottom}}, {270.6f, D::Left, {D::Left}},  // rounded down
        {60, D::Left, {D::Left}},                                     // no direction of its own: the last one stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Event(c.angle);
        EXPECT_EQ(manager_->EndPointDirection, c.direction);
        for (D edge : {D::Top, D::TopRight, D::Bottom, D::BottomRight, D::Left, D::Right}) {
            const bool expected = std::find(c.accepted.begin(), c.accepted.end(), edge) != c.accepted.end();
            EXPECT_EQ(manager_->EndPointDirectionIsValid(edge), expected) << int(edge);
        }
    }
}

TEST_F(EventsManagerTest, TheMarkerStandsTwentyBackTurnedRoundAndSurvivesAReset) {
    Event(0);
    GameObject* box = manager_->get_MainEventBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gametest::U(box->get_name()), "END POINT BOX");
    const Vector3 at = box->get_transform()->get_position();
    EXPECT_NEAR(at.x, 10, 1e-4);
    EXPECT_NEAR(at.z, 30, 1e-4);
    EXPECT_NEAR(box->get_transform()->get_forward().z, -1, 1e-4);
    manager_->Reset();
    Event(180);
    EXPECT_EQ(manager_->get_MainEventBox(), box);  // moved, not made again
    EXPECT_NEAR(box->get_transform()->get_position().z, 70, 1e-3);
}

TEST_F(EventsManagerTest, TheMapJumpWaitsForAClearedBlockWithoutBoss) {
    int fired = 0;
    manager_->OnEventFired = managed::NewDelegate<System::Action>([&fired] { ++fired; });
    Event(90);
    enemies_->AllEnemiesKilled = false;
    manager_->CheckMapJump(EndPointDirection::Right);
    EXPECT_EQ(fired, 0);  // enemies left
    enemies_->AllEnemiesKilled = true;
    auto* boss = managed::New<GameObject>(S("boss"))->AddComponent<Vantor::Games::QuestBattle::Characters::Boss>();
    boss->set_enabled(false);
    BossManager::get_bosses()->Add(boss);
    manager_->CheckMapJump(EndPointDirection::Right);
    EXPECT_EQ(fired, 0);  // a boss block
    bosses_->Reset();
    manager_->CheckMapJump(EndPointDirection::Top);
    EXPECT_EQ(fired, 0);  // another edge
    manager_->CheckMapJump(EndPointDirection::Right);
    EXPECT_EQ(fired, 1);
}

TEST_F(EventsManagerTest, TheBlobShadowLiesOnTheGroundBelow) {
    auto* ground = managed::New<GameObject>(S("ground"));
    auto* collider = ground->AddComponent<MorvaEngine::BoxCollider>();
    collider->set_size(Vector3{20, 1, 20});
    ground->get_transform()->set_position(Vector3{0, -0.5f, 0});  // top face at y = 0
    auto* owner = managed::New<GameObject>(S("owner"));
    owner->get_transform()->set_position(Vector3{0, 1.5f, 0});
    auto* shadowObject = managed::New<GameObject>(S("shadow"));
    shadowObject->get_transform()->set_parent(owner->get_transform());
    auto* shadow = owner->AddComponent<Vantor::Games::Utils::BlobShadow>();
    shadow->ShadowObject = shadowObject->get_transform();
    // A HUD button's collider on the UI layer between the object and the ground, as the battle HUD's lie in the
    // field's physics world: the shadow still lies on the ground.
    if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
    const int32_t ui = MorvaEngine::LayerMask::NameToLayer(S("UI"));
    ASSERT_GE(ui, 0);
    auto* button = managed::New<GameObject>(S("AutoButton"));
    button->set_layer(ui);
    button->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{2, 0.5f, 2});
    button->get_transform()->set_position(Vector3{0, 0.75f, 0});
    Frame();
    Frame();
    EXPECT_NEAR(shadowObject->get_transform()->get_localPosition().y, -1.5f, 1e-3);
    // Nothing below: back to the object's own place.
    owner->get_transform()->set_position(Vector3{100, 1.5f, 0});
    Frame();
    Frame();
    EXPECT_NEAR(shadowObject->get_transform()->get_localPosition().y, 0.0f, 1e-4);
}

}  // namespace
}  // namespace eventsmanagertest
