// The HUD's input side: touches set as the shell's touch layer reports them, routed by the quest input
// controller to the attack button or the floating pad (UI-layer colliders never plant it, one pad finger,
// release with the gesture's summary); the quest pad's tint after a new touch during its fade; the shared
// pad's knob held within 0.2 units; flicks by duration and length; the action buttons on their arc for
// either hand, their press rules, cool-time labels and EX stock markers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/InputController.h"
#include "game/common/GameConstant.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/User.h"
#include "platform/ios/Screen.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace padbuttontest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
namespace qb = Vantor::Games::QuestBattle;
namespace qui = Vantor::Games::QuestBattle::UI;
namespace cui = Vantor::Games::Common::UI;

// Receives the flick detector's message.
class FlickReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PadTests", FlickReceiver, MorvaEngine::MonoBehaviour)
  public:
    std::vector<Vector2> flicks;
    void OnFlick(Vector2 v) { flicks.push_back(v); }
};
MORVA_BIND(FlickReceiver) { MORVA_METHOD(OnFlick); }

[[maybe_unused]] const bool g_registered = [] {
    gametest::UseGameWorldPhysics();  // the touch routing casts rays at the HUD's colliders
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<FlickReceiver>::Register(image); });
    return true;
}();

struct Finger {
    int32_t id;
    int32_t phase;  // Began 0, Moved 1, Stationary 2, Ended 3, Canceled 4
    float x, y;     // screen pixels
};

class PadTest : public gametest::GameWorldTest {
  protected:
    // The test's touch points are on a 200 x 200 grid scaled to the 128-pixel screen the cameras draw to, under
    // an orthographic HUD camera of size 1: 100 grid steps a unit, the centre at the origin.
    static constexpr int kScreen = 128;
    static constexpr float kGrid = kScreen / 200.0f;

    void SetUp() override {
        GameWorldTest::SetUp();
        physics_ = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysicsManager, physics_);
        physics_->Reset();
        physics_->AwakeAfterLoad(0);
        factory_ = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>());
        input_ = CreateObject<InputManager>();
        SetGlobalManagerAt(kInputManager, input_);
        ios::ClearFrameTouches();
        ios::GetScreenManager().SetBackBufferSize(kScreen, kScreen);
    }
    void TearDown() override {
        ios::ClearFrameTouches();
        SetGlobalManagerAt(kInputManager, nullptr);
        DestroySingleObject(input_);
        factory_.reset();
        PhysicsManager::RecreateSceneIfEmpty();
        SetGlobalManagerAt(kPhysicsManager, nullptr);
        DestroySingleObject(physics_);
        ios::GetScreenManager().Reset();
        GameWorldTest::TearDown();
    }

    void TouchFrame(std::initializer_list<Finger> fingers, double seconds = kFrame) {
        std::vector<ios::TouchRecord> records;
        for (const Finger& f : fingers) {
            ios::TouchRecord r;
            r.fingerId = f.id;
            r.position[0] = f.x * kGrid;
            r.position[1] = f.y * kGrid;
            r.phase = f.phase;
            r.tapCount = 1;
            records.push_back(r);
        }
        if (records.empty())
            ios::ClearFrameTouches();
        else
            ios::SetFrameTouches(records.data(), int(records.size()));
        Frame(seconds);
        ios::ClearFrameTouches();
    }

    MorvaEngine::Camera* HudCamera() {
        auto* go = managed::New<GameObject>(S("UICamera"));
        go->get_transform()->set_position(Vector3{0, 0, -10});
        auto* camera = go->AddComponent<MorvaEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(1);
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(100);
        return camera;
    }
    // A box collider of the UI layer (5) centred at (x, y) in HUD units.
    GameObject* UiButton(const char* name, float x, float y, float size) {
        auto* go = managed::New<GameObject>(S(name));
        go->set_layer(5);
        go->get_transform()->set_position(Vector3{x, y, 0});
        go->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{size, size, 1});
        return go;
    }
    MorvaEngine::Material* TintMaterial() {
        if (tint_ == nullptr) {
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            shader->SetScriptText(
                "Shader \"Test/Tint\" { Properties { _TintColor (\"Tint\", Color) = (1,1,1,1) } SubShader { Pass { } } "
                "}");
            tint_ = static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
        }
        return managed::New<MorvaEngine::Material>(tint_);
    }
    GameObject* Tinted(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        if (parent != nullptr) go->get_transform()->set_parent(parent->get_transform());
        go->AddComponent<MorvaEngine::MeshRenderer>()->set_material(TintMaterial());
        return go;
    }
    MorvaEngine::Transform* Joint(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        go->get_transform()->set_parent(parent->get_transform());
        return go->get_transform();
    }
    // The quest pad with its band, ring and knob.
    qui::VirtualPad* QuestPad() {
        GameObject* visual = Tinted(nullptr, "VirtualController");
        auto* controller = visual->AddComponent<qui::VirtualController>();
        controller->baseObject = Tinted(visual, "Base");
        controller->dragObject = Tinted(visual, "Drag");
        controller->rootJoint = Joint(visual, "Root");
        controller->startJoint = Joint(visual, "Start");
        controller->endJoint = Joint(visual, "End");
        auto* pad = managed::New<GameObject>(S("VirtualPad"))->AddComponent<qui::VirtualPad>();
        pad->controller = controller;
        return pad;
    }

    std::vector<std::string> releases;
    void Record(qui::VirtualPad* pad) {
        pad->OnReleased = managed::NewDelegate<qui::VirtualPad::ReleasedHandler>([this](qui::VirtualPadState* s) {
            char text[96];
            std::snprintf(text, sizeof text, "%.2f (%.2f,%.2f,%.2f)", s->DistanceTraveled, s->Direction.x,
                          s->Direction.y, s->Direction.z);
            releases.push_back(text);
        });
    }

  private:
    PhysicsManager* physics_ = nullptr;
    InputManager* input_ = nullptr;
    std::unique_ptr<ScopedClassFactory> factory_;
    MorvaEngine::Shader* tint_ = nullptr;
};

// ---- Quest input controller and pad ----

class QuestInputTest : public PadTest {
  protected:
    void Build() {
        pad = QuestPad();
        auto* go = managed::New<GameObject>(S("InputController"));
        input = go->AddComponent<qb::InputController>();
        input->VirtualPad = pad;
        input->cameraUI = HudCamera();
        attack = UiButton("AttackButton", 0.5f, -0.5f, 0.4f);
        other = UiButton("PauseButton", -0.5f, 0.5f, 0.4f);
        input->attackButton = attack->get_transform();
        Frame();  // Start releases the pad once
        Record(pad);
    }
    qui::VirtualPad* pad = nullptr;
    qb::InputController* input = nullptr;
    GameObject* attack = nullptr;
    GameObject* other = nullptr;
};

TEST_F(QuestInputTest, ATouchOnAHudColliderNeverPlantsThePadAndTheAttackFingerHoldsTheButton) {
    Build();
    // Screen (150, 50) is HUD (0.5, -0.5): the attack button.
    TouchFrame({{0, 0, 150, 50}});
    EXPECT_FALSE(pad->IsShown);
    EXPECT_TRUE(input->IsAttacking);
    TouchFrame({{0, 2, 150, 50}});
    EXPECT_TRUE(input->IsAttacking);
    // A second finger on another HUD button ends the held attack at once; nothing plants the pad.
    TouchFrame({{0, 2, 150, 50}, {1, 0, 50, 150}});
    EXPECT_FALSE(input->IsAttacking);
    EXPECT_FALSE(pad->IsShown);
    TouchFrame({{0, 3, 150, 50}, {1, 3, 50, 150}});
    EXPECT_FALSE(input->IsAttacking);
    EXPECT_TRUE(releases.empty());
}

// Under the HUD's root panel, which carries a kinematic body, a hit reports the body's transform: both readers know
// the attack button by its collider's own (a held attack under the sample's HUD was taken for another button).
TEST_F(QuestInputTest, TheAttackButtonUnderAPanelsBodyStillHoldsTheAttack) {
    Build();
    auto* root = managed::New<GameObject>(S("UI Root"));
    root->set_layer(5);
    root->AddComponent<MorvaEngine::Rigidbody>()->set_isKinematic(true);
    attack->get_transform()->set_parent(root->get_transform());
    TouchFrame({{0, 0, 150, 50}});
    EXPECT_TRUE(input->IsAttacking);
    EXPECT_FALSE(pad->IsShown);
    TouchFrame({{0, 3, 150, 50}});

    auto* shared = managed::New<GameObject>(S("Reader"))->AddComponent<cui::InputController>();
    shared->VirtualPad = managed::New<GameObject>(S("Pad"))->AddComponent<cui::VirtualPad>();
    shared->VirtualPad->punikon = Tinted(nullptr, "Knob");
    shared->VirtualPad->punikonJoint = managed::New<GameObject>(S("Joint"));
    shared->cameraUI = HudCamera();
    shared->attackButton = attack->get_transform();
    input->set_IsEnabled(false);
    Frame();
    TouchFrame({{4, 0, 150, 50}});
    EXPECT_EQ(shared->attackFingerID, 4);
    EXPECT_FALSE(shared->VirtualPad->IsShown);
}

TEST_F(QuestInputTest, OneFingerDrivesThePadAndLiftingItReleasesWithTheGesture) {
    Build();
    TouchFrame({{3, 0, 100, 100}});  // the screen's centre: HUD (0, 0)
    ASSERT_TRUE(pad->IsShown);
    TouchFrame({{3, 1, 130, 140}});
    EXPECT_NEAR(pad->Direction.x, -0.3f, 1e-4f);
    EXPECT_NEAR(pad->Direction.z, -0.4f, 1e-4f);
    EXPECT_EQ(pad->Direction.y, 0.0f);
    // A second finger on the empty screen neither moves nor re-plants the pad; lifting it keeps the pad.
    TouchFrame({{3, 2, 130, 140}, {4, 0, 20, 20}});
    TouchFrame({{3, 2, 130, 140}, {4, 1, 10, 10}});
    EXPECT_NEAR(pad->basePosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(pad->Direction.x, -0.3f, 1e-4f);
    TouchFrame({{3, 2, 130, 140}, {4, 3, 10, 10}});
    EXPECT_TRUE(pad->IsShown);
    EXPECT_TRUE(releases.empty());
    // Lifting the pad's finger while another stays down releases it in that frame; the other does not take it.
    TouchFrame({{3, 2, 130, 140}, {5, 0, 60, 60}});
    TouchFrame({{3, 3, 130, 140}, {5, 2, 60, 60}});
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0], "0.50 (-0.30,0.00,-0.40)");
    EXPECT_FALSE(pad->IsShown);
    TouchFrame({{5, 1, 70, 70}});
    EXPECT_FALSE(pad->IsShown);
    EXPECT_EQ(pad->Direction.get_magnitude(), 0.0f);
}

TEST_F(QuestInputTest, ATapReleasesWithNoDistanceAndSwitchingTheRoutingOffReleasesThePad) {
    Build();
    TouchFrame({{0, 0, 100, 100}});
    TouchFrame({{0, 3, 100, 100}});
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0], "0.00 (0.00,0.00,0.00)");
    TouchFrame({{0, 0, 100, 100}});
    input->set_IsEnabled(false);
    EXPECT_EQ(releases.size(), 2u);
    TouchFrame({{1, 0, 20, 20}});
    EXPECT_FALSE(pad->IsShown);
}

TEST_F(QuestInputTest, AnInactivePadIgnoresShowAndMoveButStillReportsARelease) {
    Build();
    pad->IsActive = false;
    pad->Show(Vector3{0.2f, 0.2f, 0});
    pad->Move(Vector3{0.5f, 0.5f, 0});
    EXPECT_FALSE(pad->IsShown);
    EXPECT_EQ(pad->Direction.get_magnitude(), 0.0f);
    pad->Hide();
    EXPECT_EQ(releases.size(), 1u);
}

TEST_F(QuestInputTest, ANewTouchDuringTheFadeShowsThePadAtFullTint) {
    Build();
    qui::VirtualController* controller = pad->controller.Get();
    TouchFrame({{0, 0, 100, 100}});
    TouchFrame({{0, 1, 150, 100}});
    TouchFrame({{0, 3, 150, 100}});
    // The band contracts toward the finger in 0.1 s, then the fade runs on the controller for 0.3 s.
    EXPECT_EQ(TweenKit::Tween::Count(controller->startJoint->get_gameObject()), 1);
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(controller->startJoint->get_position().x, 0.5f, 1e-3f);
    EXPECT_EQ(TweenKit::Tween::Count(controller->get_gameObject()), 1);
    // A new touch stops the fade, shows the pad at its new base with the band's ends back on it.
    TouchFrame({{1, 0, 40, 60}});
    EXPECT_TRUE(pad->IsShown);
    EXPECT_TRUE(controller->isShow);
    EXPECT_EQ(TweenKit::Tween::Count(controller->get_gameObject()), 0);
    EXPECT_NEAR(controller->get_transform()->get_position().x, -0.6f, 1e-4f);
    EXPECT_NEAR(controller->startJoint->get_localPosition().x, 0.0f, 1e-4f);
}

// ---- Shared pad ----

TEST_F(PadTest, TheSharedPadsKnobLeavesTheBaseByAtMostAFifthOfAUnit) {
    auto* pad = managed::New<GameObject>(S("Pad"))->AddComponent<cui::VirtualPad>();
    pad->punikon = Tinted(nullptr, "Knob");
    pad->punikonJoint = managed::New<GameObject>(S("Joint"));
    Frame();
    EXPECT_FALSE(pad->punikon->get_activeSelf());
    pad->Show(Vector3{0.1f, 0.1f, 0});
    pad->Move(Vector3{0.4f, 0.5f, 0});
    const Vector3 knob = pad->punikon->get_transform()->get_position();
    EXPECT_NEAR(knob.x, 0.1f + 0.12f, 1e-4f);
    EXPECT_NEAR(knob.y, 0.1f + 0.16f, 1e-4f);
    EXPECT_NEAR(pad->Direction.get_magnitude(), 0.5f, 1e-4f);
    EXPECT_NEAR(pad->Direction.x, -0.3f, 1e-4f);
    EXPECT_NEAR(pad->Direction.z, -0.4f, 1e-4f);
    // A drag inside the limit puts the knob under the finger.
    pad->Move(Vector3{0.2f, 0.1f, 0});
    EXPECT_NEAR(pad->punikon->get_transform()->get_position().x, 0.2f, 1e-4f);
    // Released, the finger point is pulled in and the knob fades out, then it is switched off.
    pad->Hide();
    EXPECT_FALSE(pad->IsShown);
    for (int i = 0; i < 120 && pad->punikon->get_activeSelf(); ++i) Frame();
    EXPECT_FALSE(pad->punikon->get_activeSelf());
}

TEST_F(PadTest, TheSharedReaderPlantsThePadOnceAndReleasesItWhenItsFingerLifts) {
    auto* pad = managed::New<GameObject>(S("Pad"))->AddComponent<cui::VirtualPad>();
    pad->punikon = Tinted(nullptr, "Knob");
    pad->punikonJoint = managed::New<GameObject>(S("Joint"));
    auto* reader = managed::New<GameObject>(S("Reader"))->AddComponent<cui::InputController>();
    reader->VirtualPad = pad;
    reader->cameraUI = HudCamera();
    GameObject* attack = UiButton("Attack", 0.5f, -0.5f, 0.4f);
    reader->attackButton = attack->get_transform();
    Frame();
    TouchFrame({{2, 0, 150, 50}});  // on the attack button
    EXPECT_FALSE(pad->IsShown);
    EXPECT_EQ(reader->attackFingerID, 2);
    TouchFrame({{2, 2, 150, 50}, {0, 0, 100, 100}});
    EXPECT_TRUE(pad->IsShown);
    TouchFrame({{2, 2, 150, 50}, {0, 1, 120, 100}, {1, 0, 30, 30}});
    EXPECT_NEAR(pad->basePosition.x, 0.0f, 1e-4f);
    TouchFrame({{2, 2, 150, 50}, {0, 3, 120, 100}, {1, 2, 30, 30}});
    EXPECT_FALSE(pad->IsShown);
}

// ---- Flicks ----

TEST_F(PadTest, AFlickIsQuickAndLongEnoughAndAFingerWithoutARecordIsSkipped) {
    struct Case {
        const char* name;
        int32_t finger;
        double held;   // seconds from the touch to its end
        float length;  // pixels moved on the 200-pixel screen, upwards
        bool flick;
    };
    const Case cases[] = {
        {"quick and long", 0, 0.1, 150, true},
        {"slower than the limit", 0, 0.3, 150, false},
        {"shorter than a quarter height", 0, 0.1, 40, false},
        {"finger 9 has a record", 9, 0.1, 150, true},
        {"finger 10 has none", 10, 0.1, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = managed::New<GameObject>(S("Player"));
        auto* receiver = go->AddComponent<FlickReceiver>();
        go->AddComponent<qb::FlickChecker>();
        Frame();
        TouchFrame({{c.finger, 0, 100, 20}});
        // The end frame carries the whole move: the smoothed point lags, so the vector is nearly all of it.
        TouchFrame({{c.finger, 3, 100, 20 + c.length}}, c.held);
        ASSERT_EQ(receiver->flicks.size(), c.flick ? 1u : 0u);
        if (c.flick) {
            EXPECT_NEAR(receiver->flicks[0].x, 0.0f, 1e-4f);
            EXPECT_NEAR(receiver->flicks[0].y, 1.0f, 1e-4f);
            EXPECT_TRUE(qb::FlickChecker::IsUsedFlickGesture);
        }
        MorvaEngine::Object::DestroyImmediate(go);
    }
}

TEST_F(PadTest, AFingerPastTheRecordsDoesNotStopTheFramesOtherFlicks) {
    GameObject* go = managed::New<GameObject>(S("Player"));
    auto* receiver = go->AddComponent<FlickReceiver>();
    go->AddComponent<qb::FlickChecker>();
    Frame();
    TouchFrame({{12, 0, 20, 100}, {1, 0, 100, 20}});
    TouchFrame({{12, 3, 180, 100}, {1, 3, 100, 170}}, 0.1);
    ASSERT_EQ(receiver->flicks.size(), 1u);
    EXPECT_NEAR(receiver->flicks[0].y, 1.0f, 1e-4f);
}

// ---- Action buttons ----

class AttackUiTest : public gametest::GameWorldTest {
  protected:
    UISprite* Sprite(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        if (parent != nullptr) go->get_transform()->set_parent(parent->get_transform());
        return go->AddComponent<UISprite>();
    }
    // A button in its own slot object, as the arc places slots.
    UISprite* Slotted(GameObject* parent, const char* name) {
        auto* slot = managed::New<GameObject>(S((std::string(name) + "Slot").c_str()));
        slot->get_transform()->set_parent(parent->get_transform());
        return Sprite(slot, name);
    }
    MorvaEngine::ParticleSystem* Effect(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        go->get_transform()->set_parent(parent->get_transform());
        return go->AddComponent<MorvaEngine::ParticleSystem>();
    }
    qui::ChargeButton* Charge(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        go->get_transform()->set_parent(parent->get_transform());
        auto* charge = go->AddComponent<qui::ChargeButton>();
        charge->buttonOff = Sprite(go, "Off");
        auto* label = managed::New<GameObject>(S("Label"));
        label->get_transform()->set_parent(go->get_transform());
        charge->coolTimeLabel = label->AddComponent<UILabel>();
        charge->clickEffect = Effect(go, "Click");
        charge->coolTimeEndEffect = Effect(go, "End");
        return charge;
    }
    qui::AttackUI* Build(bool leftHanded) {
        Vantor::Common::PlayerPrefsManager::SetBool(S("option_use_of_hand"), leftHanded);
        auto* go = managed::New<GameObject>(S("AttackUI"));
        go->SetActive(false);
        go->AddComponent<UIAnchor>()->set_enabled(false);
        auto* ui = go->AddComponent<qui::AttackUI>();
        auto* centre = managed::New<GameObject>(S("Centre"));
        centre->get_transform()->set_parent(go->get_transform());
        centre->get_transform()->set_localPosition(Vector3{200, 100, 0});
        ui->attackButton = Sprite(centre, "Attack");
        ui->attackButtons = managed::Array<UISprite*>::New(4);
        const char* names[4] = {"Heavy1", "Heavy2", "Heavy3", "EX"};
        for (int i = 0; i < 4; ++i) (*ui->attackButtons)[i] = Slotted(go, names[i]);
        ui->heavyAttack1Button = (*ui->attackButtons)[0];
        ui->heavyAttack2Button = (*ui->attackButtons)[1];
        ui->heavyAttack3Button = (*ui->attackButtons)[2];
        ui->exButton = (*ui->attackButtons)[3];
        ui->heavyAttack1ChargeButton = Charge(go, "Charge1");
        ui->heavyAttack2ChargeButton = Charge(go, "Charge2");
        ui->heavyAttack3ChargeButton = Charge(go, "Charge3");
        auto* ex = ui->exButton->get_gameObject()->AddComponent<qui::ChargeExButton>();
        ex->buttonOff = Sprite(ui->exButton->get_gameObject(), "ExOff");
        ui->exAttackCharge = ex;
        ui->exBombs = managed::Array<UISprite*>::New(3);
        for (int i = 0; i < 3; ++i) {
            UISprite* marker = Sprite(go, ("Bomb" + std::to_string(i)).c_str());
            marker->get_transform()->set_localPosition(Vector3{float(10 * i), 0, 0});
            (*ui->exBombs)[i] = marker;
        }
        auto* frame = managed::New<GameObject>(S("AutoFrame"));
        frame->get_transform()->set_parent(go->get_transform());
        frame->get_transform()->set_localPosition(Vector3{-40, 5, 0});
        ui->autoButtonFrameTransform = frame->get_transform();
        ui->clickAttackEffect = Effect(go, "AttackClick");
        go->SetActive(true);
        Frame();
        return ui;
    }
    static qb::Battle::CoolTime* CoolTimes(bool h1, bool h2, bool h3) {
        auto* ct = managed::New<qb::Battle::CoolTime>(managed::NoConstructorTag{});  // no master row: fields only
        ct->NormalAtkIconSpriteName = S("atk_icon");
        if (h1) ct->HeavyAttackCT1 = managed::New<qb::Battle::AttackCoolTime>(3000, S("sp1_on"));
        if (h2) ct->HeavyAttackCT2 = managed::New<qb::Battle::AttackCoolTime>(3000, S("sp2_on"));
        if (h3) ct->HeavyAttackCT3 = managed::New<qb::Battle::AttackCoolTime>(3000, S("sp3_on"));
        return ct;
    }
    // The slot's angle on the arc around the centre (cx, 100), for the hand's sign.
    static float AngleOf(UISprite* sprite, float cx, float sign) {
        const Vector3 p = sprite->get_transform()->get_parent()->get_localPosition();
        return std::atan2(p.y - 100, -(p.x - cx) * sign) * 180.0f / 3.14159265f;
    }
};

TEST_F(AttackUiTest, PresentHeavyAttacksTakeTheArcInOrderWithTheExButtonAfterThem) {
    struct Case {
        const char* name;
        bool h1, h2, h3, ex, left;
        std::vector<std::pair<int, float>> placed;  // slot, angle
    };
    const Case cases[] = {
        {"heavy 1 and 3", true, false, true, true, false, {{0, -15}, {2, 24}, {3, 63}}},
        {"left hand", true, false, true, true, true, {{0, -15}, {2, 24}, {3, 63}}},
        {"all three", true, true, true, true, false, {{0, -15}, {1, 24}, {2, 63}, {3, 102}}},
        {"EX alone", false, false, false, true, false, {{3, -15}}},
        {"no EX", false, true, false, false, false, {{1, -15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qui::AttackUI* ui = Build(c.left);
        ui->SetSpecialAttackCoolTime(CoolTimes(c.h1, c.h2, c.h3), c.ex);
        EXPECT_EQ(U(ui->attackButton->get_spriteName()), "atk_icon");
        std::vector<bool> active(4, false);
        const float sign = c.left ? -1.0f : 1.0f;
        const float cx = 200 * sign;  // the left hand mirrors the attack button's place too
        for (const auto& [slot, angle] : c.placed) {
            UISprite* sprite = (*ui->attackButtons)[slot];
            active[size_t(slot)] = true;
            EXPECT_NEAR(AngleOf(sprite, cx, sign), angle, 0.01f) << slot;
            const Vector3 p = sprite->get_transform()->get_parent()->get_localPosition();
            EXPECT_NEAR(std::hypot(p.x - cx, p.y - 100), 150.0f, 0.01f);
            // The right hand's arc opens to the left of the attack button, the left hand's to its right.
            if (angle < 90) {
                EXPECT_EQ(p.x < cx, !c.left);
            }
        }
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ((*ui->attackButtons)[slot]->get_transform()->get_parent()->get_gameObject()->get_activeSelf(),
                      active[size_t(slot)])
                << slot;
        }
        if (c.h1) {
            EXPECT_EQ(U((*ui->attackButtons)[0]->get_spriteName()), "sp1_on");
        }
        // The left hand mirrors the attack button's place, the auto button's frame and the anchor.
        EXPECT_EQ(ui->attackButton->get_transform()->get_parent()->get_localPosition().x, c.left ? -200.0f : 200.0f);
        EXPECT_EQ(ui->autoButtonFrameTransform->get_localPosition().x, c.left ? 40.0f : -40.0f);
        auto* anchor = ui->get_gameObject()->GetComponent<UIAnchor>();
        EXPECT_EQ(anchor->side, c.left ? UIAnchor::Side::BottomLeft : UIAnchor::Side::Center);
        MorvaEngine::Object::DestroyImmediate(ui->get_gameObject());
    }
}

TEST_F(AttackUiTest, APressIsReportedOnlyWhenActiveAndAHeavyAttackOnlyWhenReady) {
    qui::AttackUI* ui = Build(false);
    qb::Battle::CoolTime* ct = CoolTimes(true, true, false);
    ui->SetSpecialAttackCoolTime(ct, true);
    std::vector<std::string> log;
    auto heavy = managed::NewDelegate<qui::AttackUI::HeavyAttackHandler>(
        [&log](System::String* name, int32_t n) { log.push_back(U(name) + ":" + std::to_string(n)); });
    ui->OnHeavyAttack1ButtonPressed = heavy;
    ui->OnHeavyAttack2ButtonPressed = heavy;
    ui->OnHeavyAttack3ButtonPressed = heavy;
    ui->OnEXButtonPressed = managed::NewDelegate<qui::AttackUI::ExHandler>(
        [&log](qui::ChargeExButton* b) { log.push_back(std::string("ex:") + (b->get_IsEnabled() ? "on" : "off")); });
    ui->OnAttackButtonPressed = managed::NewDelegate<System::Action>([&log] { log.push_back("attack"); });
    ui->AttackButtonPressed();
    ui->SpecialAttack1ButtonPressed();
    ui->SpecialAttack3ButtonPressed();  // no third heavy attack
    ct->HeavyAttackCT2->Charge();       // charging: the press does nothing
    ui->SpecialAttack2ButtonPressed();
    ui->EXButtonPressed();  // reported though the button is off
    ui->IsActive = false;
    ui->AttackButtonPressed();
    ui->SpecialAttack1ButtonPressed();
    ui->EXButtonPressed();
    EXPECT_EQ(log, (std::vector<std::string>{"attack", "Sp1:1", "ex:off"}));
}

TEST_F(AttackUiTest, TheCoolTimeLabelCountsWholeSecondsUpAndTheCoverFollowsTheCharge) {
    qui::AttackUI* ui = Build(false);
    qb::Battle::CoolTime* ct = CoolTimes(true, false, false);
    ui->SetSpecialAttackCoolTime(ct, false);
    qui::ChargeButton* charge = ui->heavyAttack1ChargeButton.Get();
    EXPECT_FALSE(charge->coolTimeLabel->get_gameObject()->get_activeSelf());
    ct->HeavyAttackCT1->Charge();  // its start handler shows the label
    EXPECT_TRUE(charge->coolTimeLabel->get_gameObject()->get_activeSelf());
    struct Case {
        float progress;
        const char* label;
    };
    // A charge of 3 s: progress 0.3 leaves 2.1 s (3), 1/3 leaves 2.0 s.
    for (const Case& c : {Case{0.3f, "3"}, Case{1.0f / 3.0f, "2"}, Case{0.9f, "1"}}) {
        ct->HeavyAttackCT1->chargeProgress = c.progress;
        Frame();
        EXPECT_EQ(U(charge->coolTimeLabel->get_text()), c.label);
        EXPECT_NEAR(charge->buttonOff->get_fillAmount(), 1 - c.progress, 1e-3f);
    }
    // The same whole seconds on the next frame still write the label (a text set meanwhile is replaced), and seconds
    // met again read as they did.
    charge->coolTimeLabel->set_text(System::String::New("x"));
    Frame();
    EXPECT_EQ(U(charge->coolTimeLabel->get_text()), "1");
    ct->HeavyAttackCT1->chargeProgress = 0.3f;
    Frame();
    EXPECT_EQ(U(charge->coolTimeLabel->get_text()), "3");
    // Another character's cool time takes the button: the old one no longer reaches it.
    qb::Battle::AttackCoolTime* old = ct->HeavyAttackCT1;
    ui->SetSpecialAttackCoolTime(CoolTimes(true, false, false), false);
    EXPECT_EQ(old->OnChargeStart, nullptr);
    EXPECT_EQ(old->OnChargeEnd, nullptr);
}

TEST_F(AttackUiTest, StockMarkersShowTheCountAndTheExButtonFollowsTheGauge) {
    qui::AttackUI* ui = Build(false);
    ui->BombStockUpdated(2);
    EXPECT_TRUE((*ui->exBombs)[0]->get_enabled());
    EXPECT_TRUE((*ui->exBombs)[1]->get_enabled());
    EXPECT_FALSE((*ui->exBombs)[2]->get_enabled());
    EXPECT_EQ(ui->GetExBombPosition(2).x, (*ui->exBombs)[2]->get_transform()->get_position().x);
    EXPECT_GT(ui->GetExBombPosition(2).x, ui->GetExBombPosition(1).x);
    qui::ChargeExButton* ex = ui->exAttackCharge.Get();
    EXPECT_FALSE(ex->get_IsEnabled());
    EXPECT_TRUE(ex->buttonOff->get_gameObject()->get_activeSelf());
    auto* status = managed::New<qui::CharacterStatus>();
    status->exMax = 100;
    status->ex = 100;
    ui->SetCharaStatusForExButton(status);
    EXPECT_TRUE(ex->get_IsEnabled());
    EXPECT_FALSE(ex->buttonOff->get_gameObject()->get_activeSelf());
    status->set_EX(0);
    EXPECT_FALSE(ex->get_IsEnabled());
    status->set_EX(100);
    EXPECT_TRUE(ex->get_IsEnabled());
}

TEST_F(AttackUiTest, ThePartysStockDrivesTheMarkersTheExButtonAndWhereTheNextUnitFlies) {
    Vantor::Common::User::set_CanUseExCount(2);
    auto* manager = managed::New<GameObject>(S("PlayablesManager"))->AddComponent<Vantor::Managers::PlayablesManager>();
    qb::Battle::BombStock* stock = manager->get_BombStock();
    ASSERT_NE(stock, nullptr);
    qui::AttackUI* ui = Build(false);  // its Start shows the stock and follows it
    EXPECT_TRUE((*ui->exBombs)[0]->get_enabled());
    EXPECT_TRUE((*ui->exBombs)[1]->get_enabled());
    EXPECT_FALSE((*ui->exBombs)[2]->get_enabled());
    EXPECT_EQ(ui->GetCurrentExBombPosition().x, ui->GetExBombPosition(2).x);
    stock->UseStock(2);
    EXPECT_FALSE((*ui->exBombs)[0]->get_enabled());
    EXPECT_EQ(ui->GetCurrentExBombPosition().x, ui->GetExBombPosition(0).x);
    // A full EX gauge with an empty stock: the stock wins from the next frame on.
    auto* status = managed::New<qui::CharacterStatus>();
    status->exMax = 100;
    status->ex = 100;
    ui->SetCharaStatusForExButton(status);
    EXPECT_TRUE(ui->exAttackCharge->get_IsEnabled());
    Frame();
    EXPECT_FALSE(ui->exAttackCharge->get_IsEnabled());
    EXPECT_TRUE(ui->exAttackCharge->buttonOff->get_gameObject()->get_activeSelf());
    stock->AddStock();
    Frame();
    EXPECT_TRUE(ui->exAttackCharge->get_IsEnabled());
    EXPECT_TRUE((*ui->exBombs)[0]->get_enabled());
    // Five in stock still aims at the third marker.
    stock->currentNum = 5;
    EXPECT_EQ(ui->GetCurrentExBombPosition().x, ui->GetExBombPosition(2).x);
}

}  // namespace
}  // namespace padbuttontest
