// Bouncing drops: the launch by kind, a bounce that keeps 0.7 of the speed on the ground plane, no flight
// without both cameras, the Bézier curve, a coin's own mesh child shown on reuse, a soul piece's particle
// start values cached and put back, and where a drop in flight is drawn among the HUD's widgets.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/quest/BoundItem.h"
#include "platform/managed/Array.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace bounditemtest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Battle::BoundItem;
using ItemType = BoundItem::ItemType;

[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // drops are rigid bodies with sphere colliders
    return true;
}();

class BoundItemTest : public gametest::GameWorldTest {
  protected:
    // The carrier as the prefabs have it: body, sphere, a trail child and (for a coin) a mesh child.
    BoundItem* Carrier(bool withMesh) {
        auto* go = managed::New<GameObject>(S("ITM_BOUND"));
        go->AddComponent<MorvaEngine::Rigidbody>();
        go->AddComponent<MorvaEngine::SphereCollider>();
        auto* trail = managed::New<GameObject>(S("Trail"));
        trail->get_transform()->set_parent(go->get_transform());
        if (withMesh) {
            mesh_ = managed::New<GameObject>(S("Coin"));
            mesh_->get_transform()->set_parent(go->get_transform());
            mesh_->AddComponent<MorvaEngine::MeshRenderer>();
        }
        return go->AddComponent<BoundItem>();
    }
    // The field's main camera and the HUD with its orthographic UI camera; the HUD object (destroy it and the main
    // camera after the test) and the UI camera.
    MorvaEngine::Camera* Cameras() {
        main_ = managed::New<GameObject>(S("Main Camera"));
        static_cast<Morva::GameObject*>(GetCachedPtrFromScriptingWrapper(main_))->SetTag(kMainCameraTag);
        main_->AddComponent<MorvaEngine::Camera>();
        hud_ = managed::New<GameObject>(S("HUD"));
        hud_->SetActive(false);
        auto* cameraObject = managed::New<GameObject>(S("Camera"));
        cameraObject->get_transform()->set_parent(hud_->get_transform());
        auto* uiCamera = cameraObject->AddComponent<MorvaEngine::Camera>();
        uiCamera->set_orthographic(true);
        auto* hud = hud_->AddComponent<Vantor::Games::QuestBattle::UI::UIController>();
        hud->uiCamera = cameraObject->AddComponent<UICamera>();
        hud->CurrentUICamera = uiCamera;
        hud_->SetActive(true);
        return uiCamera;
    }
    void TearDown() override {
        if (hud_ != nullptr) MorvaEngine::Object::DestroyImmediate(hud_);
        if (main_ != nullptr) MorvaEngine::Object::DestroyImmediate(main_);
        gametest::GameWorldTest::TearDown();
    }
    GameObject* mesh_ = nullptr;
    GameObject* main_ = nullptr;
    GameObject* hud_ = nullptr;
};

TEST_F(BoundItemTest, LaunchByKind) {
    struct Case {
        ItemType type;
        float radius, absorbTime, bezierPower, lowUp, highUp;
    };
    const Case cases[] = {
        {ItemType::COIN, 0.3f, 0.6f, 1.0f, 9 - 1.5f, 9 + 1.5f},
        {ItemType::PACKAGE, 0.3f, 0.65f, 1.0f, 7 - 1.5f, 7 + 1.5f},
        {ItemType::SOULPIECE, 0.66f, 0.8f, 0.66f, 7 - 1.5f, 7 + 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        BoundItem* item = Carrier(true);
        item->SetItem(c.type, 5, nullptr, nullptr, nullptr, nullptr);
        const Vector3 v = item->GetComponent<MorvaEngine::Rigidbody>()->get_velocity();
        EXPECT_GE(v.y, c.lowUp);
        EXPECT_LE(v.y, c.highUp);
        EXPECT_FLOAT_EQ(item->GetComponent<MorvaEngine::SphereCollider>()->get_radius(), c.radius);
        EXPECT_FLOAT_EQ(item->absorbTime, c.absorbTime);
        EXPECT_FLOAT_EQ(item->bezierPower, c.bezierPower);
        if (c.type == ItemType::COIN) {
            EXPECT_GE(item->boundTime, 1.0f);
            EXPECT_LE(item->boundTime, 1.5f);
        } else {
            EXPECT_FLOAT_EQ(item->boundTime, 2.0f);
        }
        MorvaEngine::Object::DestroyImmediate(item->get_gameObject());
    }
}

TEST_F(BoundItemTest, ABounceKeepsSevenTenthsAndRestsOnTheGround) {
    BoundItem* item = Carrier(true);
    item->SetItem(ItemType::COIN, 1, nullptr, nullptr, nullptr, nullptr);
    auto* body = item->GetComponent<MorvaEngine::Rigidbody>();
    Frame();  // the frame time the step below reads
    // The step alone, between two simulations: its lowest point is below the ground, falling at 10.
    item->get_transform()->set_position(Vector3{0, 0.1f, 0});
    body->set_velocity(Vector3{1, -10, 0});
    item->FixedUpdate();
    const float dt = MorvaEngine::Time::get_deltaTime();
    EXPECT_NEAR(body->get_velocity().y, 7.0f - 15.0f * dt, 1e-3f);
    EXPECT_NEAR(body->get_velocity().x, 0.7f, 1e-4f);
    EXPECT_NEAR(item->get_transform()->get_position().y, 0.3f, 1e-4f);
    // Going up, nothing bounces; gravity pulls.
    body->set_velocity(Vector3{0, 2, 0});
    item->FixedUpdate();
    EXPECT_NEAR(body->get_velocity().y, 2.0f - 15.0f * dt, 1e-3f);
}

TEST_F(BoundItemTest, WithoutTheCamerasItKeepsBouncingAndACoinShowsItsOwnMesh) {
    BoundItem* item = Carrier(true);
    auto* renderer = mesh_->GetComponent<MorvaEngine::MeshRenderer>();
    renderer->set_enabled(false);  // hidden at the end of its last flight
    item->SetItem(ItemType::COIN, 5, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(item->itemObj.Get(), mesh_);
    EXPECT_TRUE(renderer->get_enabled());
    for (int i = 0; i < 120; ++i) Frame();  // two seconds, past any bounce time
    EXPECT_GT(item->boundProgress, 1.0f);
    EXPECT_FALSE(item->isAbsorb);
}

TEST_F(BoundItemTest, TheCurveAndTheParticleStartValues) {
    const Vector3 a{0, 0, 0}, b{0, 3, 0}, c{3, 3, 0}, d{3, 0, 0};
    EXPECT_FLOAT_EQ(BoundItem::GetPoint(a, b, c, d, 0).x, 0);
    EXPECT_FLOAT_EQ(BoundItem::GetPoint(a, b, c, d, 1).x, 3);
    EXPECT_FLOAT_EQ(BoundItem::GetPoint(a, b, c, d, 2).x, 3);  // clamped
    EXPECT_NEAR(BoundItem::GetPoint(a, b, c, d, 0.5f).y, 2.25f, 1e-5f);

    BoundItem* item = Carrier(false);
    auto* piece = managed::New<GameObject>(S("FX_ITM_005"));
    auto* ps = piece->AddComponent<MorvaEngine::ParticleSystem>();
    ps->set_startSize(2.0f);
    ps->set_startSpeed(4.0f);
    item->SetItem(ItemType::SOULPIECE, 1, nullptr, piece, S("soul_atk_small"), S("item.soul"));
    ps->set_startSize(0.6f);  // as the flight shrinks it
    ps->set_startSpeed(1.2f);
    item->RestoreParticleSystemProperty();
    EXPECT_FLOAT_EQ(ps->get_startSize(), 2.0f);
    EXPECT_FLOAT_EQ(ps->get_startSpeed(), 4.0f);
}

// A drop in flight is drawn by the UI camera right after the draw call of the HUD counter it flies into, and behind
// the UI's plane: over the counter, under every widget drawn after it. Drawn in its material's own queue in front of
// the plane, writing depth, it hid every widget drawn later: the coins flying home showed over the pause popup and its
// dimming. Back on the field, its renderers draw as their material says again.
TEST_F(BoundItemTest, InFlightItIsDrawnRightAfterItsCounterAndUnderWhatIsDrawnLater) {
    // The HUD: its UI camera and the coin counter, whose draw call the panels placed at 3004.
    Cameras();
    auto* counter = managed::New<GameObject>(S("CoinIcon"))->AddComponent<UISprite>();
    counter->get_transform()->set_position(Vector3{0.8f, 0.9f, 0});
    auto* panel = managed::New<GameObject>(S("Panel"))->AddComponent<UIPanel>();
    counter->drawCall = UIDrawCall::Create(panel, nullptr, nullptr, nullptr);
    counter->drawCall->set_renderQueue(3004);

    BoundItem* item = Carrier(true);
    auto* coin = mesh_->GetComponent<MorvaEngine::MeshRenderer>();
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    shader->SetScriptText("Shader \"Test/Coin\" { SubShader { Pass { } } }");
    auto* material =
        managed::New<MorvaEngine::Material>(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader)));
    auto* materials = managed::Array<MorvaEngine::Material*>::New(1);
    (*materials)[0] = material;
    coin->set_sharedMaterials(materials);
    const int32_t own = material->get_renderQueue();
    item->SetItem(ItemType::COIN, 5, counter->get_transform(), nullptr, nullptr, nullptr);
    item->boundProgress = 2;  // past its bounces: the next update starts the flight
    item->Update();
    ASSERT_TRUE(item->isAbsorb);
    item->Update();
    EXPECT_EQ(coin->get_material()->get_renderQueue(), 3005) << "right after the counter's draw call";
    EXPECT_GT(item->get_transform()->get_position().z, 0.5f) << "behind the widgets' plane";
    counter->drawCall->set_renderQueue(3010);  // the panels rebuilt
    item->Update();
    EXPECT_EQ(coin->get_material()->get_renderQueue(), 3011);
    EXPECT_EQ(material->get_renderQueue(), own) << "the shared material is left to the drops on the field";

    item->SetItem(ItemType::COIN, 5, counter->get_transform(), nullptr, nullptr, nullptr);
    EXPECT_EQ(coin->get_material()->get_renderQueue(), own) << "on the field again, drawn in its shader's queue";
}

// A drop flies home on the UI layer, where the battle's touches are read by a ray from the UI camera against that
// layer's colliders: with its sphere on (0.3 units, about a hundred pixels of the HUD) a thumb put down on the field
// under a coin flying by went to the coin, and the pad never took it (the character stood still under a held thumb).
// In flight its sphere is off; back on the field, bouncing, it is on again. Each kind, as each has its own sphere.
TEST_F(BoundItemTest, InFlightItTakesNoTouchAndOnTheFieldItsSphereIsBack) {
    if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
    MorvaEngine::Camera* uiCamera = Cameras();
    auto* counter = managed::New<GameObject>(S("CoinIcon"));
    counter->get_transform()->set_position(Vector3{0.8f, 0.9f, 0});
    constexpr int32_t kHudLayers = 1 << 5;  // the battle's input reads the UI layer's colliders alone
    for (ItemType type : {ItemType::COIN, ItemType::PACKAGE, ItemType::SOULPIECE}) {
        SCOPED_TRACE(int(type));
        BoundItem* item = Carrier(type == ItemType::COIN);
        GameObject* model = type == ItemType::COIN ? nullptr : managed::New<GameObject>(S("FX_ITM"));
        item->SetItem(type, 5, counter->get_transform(), model, nullptr, nullptr);
        auto* sphere = item->GetComponent<MorvaEngine::SphereCollider>();
        EXPECT_TRUE(sphere->get_enabled()) << "bouncing on the field";
        item->boundProgress = 2;
        item->Update();
        ASSERT_TRUE(item->isAbsorb);
        item->Update();
        const Vector3 at = uiCamera->WorldToScreenPoint(item->get_transform()->get_position());
        MorvaEngine::RaycastHit hit{};
        EXPECT_FALSE(
            MorvaEngine::Physics::Raycast(uiCamera->ScreenPointToRay(Vector3{at.x, at.y, 0}), &hit, 100.0f, kHudLayers))
            << "a touch on the drop in flight";
        item->SetItem(type, 5, counter->get_transform(), model, nullptr, nullptr);
        EXPECT_TRUE(sphere->get_enabled()) << "back on the field";
        MorvaEngine::Object::DestroyImmediate(item->get_gameObject());
    }
    MorvaEngine::Object::DestroyImmediate(counter);
}

}  // namespace
}  // namespace bounditemtest
