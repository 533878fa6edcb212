// Movement and weapons on the stepped clock: the motor's forces and turning, the twin-stick controller
// reading injected touches in the camera's screen directions and leading the camera, hitscan fire with
// pooled bullets, and the laser scope's pointer on whatever the ray hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "game/effects/samples/Health.h"
#include "game/effects/samples/Joystick.h"
#include "game/effects/samples/Movement.h"
#include "game/effects/samples/Signals.h"
#include "game/effects/samples/Weapons.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace SampleMotionTests {

using MorvaEngine::Rect;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using sampletest::SampleScene;
using Vantor::FreeMovementMotor;
using Vantor::PlayerMoveController;

TEST(SampleMotion, AngleAroundAxisIsSignedByTheAxisAndIgnoresWhatLiesAlongIt) {
    sampletest::EnsureSampleWorld();
    struct Case {
        Vector3 a, b, axis;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90},    // forward to right about up: positive
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, -90},  // to the left: negative
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, -90},  // the axis turned over turns the sign
        {{0, 5, 1}, {3, -2, 0}, {0, 1, 0}, 90},   // parts along the axis are removed first
        {{0, 0, 1}, {0, 0, 2}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FreeMovementMotor::AngleAroundAxis(c.a, c.b, c.axis), c.degrees, 1e-3f) << c.b.x << " " << c.axis.y;
    EXPECT_NEAR(std::fabs(FreeMovementMotor::AngleAroundAxis({0, 0, 1}, {0, 0, -1}, {0, 1, 0})), 180, 1e-3f);
}

class MotorTest : public SampleScene {
  protected:
    FreeMovementMotor* Motor(bool gravity) {
        Morva::GameObject* go = Make("Walker", Vector3f(0, 5, 0), nullptr, false);
        body = AddNativeAs<MorvaEngine::Rigidbody>(go, "Rigidbody");
        body->set_useGravity(gravity);
        AddNativeAs<MorvaEngine::CapsuleCollider>(go, "CapsuleCollider");
        FreeMovementMotor* motor = Script<FreeMovementMotor>(go);
        SetActive(go, true);
        return motor;
    }
    MorvaEngine::Rigidbody* body = nullptr;
};

TEST_F(MotorTest, TheVelocityErrorIsCorrectedInAllAxesWithoutGravityAndHorizontallyWithIt) {
    FreeMovementMotor* floating = Motor(false);
    body->set_velocity(Vector3{0, 3, 0});
    floating->movementDirection = Vector3{1, 0, 0};
    RunFor(0.5);
    EXPECT_NEAR(body->get_velocity().y, 0, 0.05f);
    EXPECT_NEAR(body->get_velocity().x, 5, 0.05f);

    FreeMovementMotor* falling = Motor(true);
    falling->movementDirection = Vector3{0, 0, 0.5f};
    RunFor(0.3);
    EXPECT_LT(body->get_velocity().y, -2.0f);  // gravity's fall is left alone
    EXPECT_NEAR(body->get_velocity().z, 2.5f, 0.05f);
}

TEST_F(MotorTest, FacingFallsBackToTheMovementAndBothZeroStopTheTurnAtOnce) {
    FreeMovementMotor* motor = Motor(false);
    motor->turningSmoothing = 0.01f;              // degrees times the gain: radians per second
    motor->movementDirection = Vector3{1, 0, 0};  // facing zero: face the movement (90 degrees to the right)
    motor->FixedUpdate();
    EXPECT_NEAR(body->get_angularVelocity().y, 0.9f, 1e-4f);
    motor->facingDirection = Vector3{-1, 0, 0};  // a facing wins over the movement
    motor->FixedUpdate();
    EXPECT_NEAR(body->get_angularVelocity().y, -0.9f, 1e-4f);
    motor->facingDirection = Vector3{0, 0, 0};
    motor->movementDirection = Vector3{0, 0, 0};
    motor->FixedUpdate();
    EXPECT_FLOAT_EQ(body->get_angularVelocity().y, 0);
}

class ControllerTest : public SampleScene {
  protected:
    // The camera (tagged main) at cameraAt with the given yaw, looking down at 45 degrees; the player
    // with a floating rigid body, the motor and the controller, and the joystick prefab (kept inactive,
    // its two copies activated after the controller woke, as a prefab asset would not be in the scene).
    void Build(float yaw, bool withPrefab = true) {
        cameraObject = Make("Main Camera", Vector3f(0, 10, -10));
        AddNative(cameraObject, "Camera");
        cameraObject->SetTag(kMainCameraTag);
        cameraObject->GetTransform()->SetRotation(EulerToQuaternion(Vector3f(0.785398f, yaw * 0.0174533f, 0)));
        camera = cameraObject->GetTransform();

        Morva::GameObject* prefab = Make("JoystickPrefab", Vector3f(0, 0, 0), nullptr, false);
        prefab->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
        AddNativeAs<MorvaEngine::GUITexture>(prefab, "GUITexture")->set_pixelInset(Rect{20, 20, 100, 100});
        Script<Vantor::Joystick>(prefab);

        playerObject = Make("Player", Vector3f(0, 0, 0), nullptr, false);
        body = AddNativeAs<MorvaEngine::Rigidbody>(playerObject, "Rigidbody");
        body->set_useGravity(false);
        motor = Script<FreeMovementMotor>(playerObject);
        controller = Script<PlayerMoveController>(playerObject);
        controller->motor = motor;
        if (withPrefab) controller->joystickPrefab = Wrap<MorvaEngine::GameObject>(prefab);
        SetActive(playerObject, true);
        if (controller->joystickLeft) {
            controller->joystickLeft->get_gameObject()->SetActive(true);
            controller->joystickRight->get_gameObject()->SetActive(true);
        }
        Frame();
    }
    Vector3 CameraAt() const {
        Vector3f p = camera->GetPosition();
        return Vector3{p.x, p.y, p.z};
    }
    Morva::GameObject* cameraObject = nullptr;
    Morva::Transform* camera = nullptr;
    Morva::GameObject* playerObject = nullptr;
    MorvaEngine::Rigidbody* body = nullptr;
    FreeMovementMotor* motor = nullptr;
    PlayerMoveController* controller = nullptr;
};

TEST_F(ControllerTest, TwoJoysticksComeFromThePrefabAndTheRightOneIsMirrored) {
    Build(0);
    ASSERT_TRUE(controller->joystickLeft);
    ASSERT_TRUE(controller->joystickRight);
    EXPECT_EQ(managed::ToUTF8(controller->joystickLeft->get_gameObject()->get_name()), "Joystick Left");
    EXPECT_EQ(managed::ToUTF8(controller->joystickRightGO->get_name()), "Joystick Right");
    EXPECT_FLOAT_EQ(controller->joystickLeft->defaultRect.m_XMin, 20);
    EXPECT_FLOAT_EQ(controller->joystickRight->defaultRect.m_XMin, 960 - 20 - 100);
}

TEST_F(ControllerTest, TheLeftStickMovesInTheCameraScreenDirections) {
    struct Case {
        float yaw;
        float touchX, touchY;  // on the left stick, centred at (70, 70)
        Vector3 velocity;      // after a second and a half
    };
    const Case cases[] = {
        {0, 95, 70, {2.5f, 0, 0}},   // half right: half walking speed along world right
        {90, 70, 95, {2.5f, 0, 0}},  // up with the camera yawed 90 degrees: the camera's screen up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        Build(c.yaw);
        SetTouches({Touch(1, 70, 70, ios::kTouchBegan)});
        Frame();
        SetTouches({Touch(1, c.touchX, c.touchY, ios::kTouchMoved)});
        RunFor(1.5);
        const Vector3 v = body->get_velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 0.05f);
        EXPECT_NEAR(v.z, c.velocity.z, 0.05f);
        SetTouches({});
        Frame();
        DestroyObjectImmediate(playerObject, true);
        DestroyObjectImmediate(cameraObject, true);  // the next case's camera is the main one
    }
}

TEST_F(ControllerTest, TheCameraLeadsTowardTheAimByThePreview) {
    Build(0);
    const Vector3 rest = CameraAt();
    SetTouches({Touch(2, 890, 70, ios::kTouchBegan)});  // the right stick's centre
    Frame();
    SetTouches({Touch(2, 940, 70, ios::kTouchMoved)});  // fully right
    Frames(30);
    const float aim = controller->joystickRight->position.x;
    EXPECT_GT(aim, 0.95f);
    const Vector3 player = motor->get_transform()->get_position();
    EXPECT_NEAR(CameraAt().x - player.x - rest.x, 2 * aim, 0.02f);
    EXPECT_NEAR(motor->facingDirection.x, aim, 1e-5f);
}

TEST_F(ControllerTest, WithoutAJoystickPrefabItSaysSoOnceAndSwitchesOff) {
    Build(0, false);
    Frames(3);
    EXPECT_FALSE(controller->get_enabled());
    EXPECT_EQ(Logged("PlayerMoveController has no joystick prefab"), 1u);
}

class WeaponTest : public SampleScene {
  protected:
    void SetUp() override {
        SampleScene::SetUp();
        bulletPrefab = Make("Bullet", Vector3f(0, 0, 0), nullptr, false);
        Script<Vantor::SimpleBullet>(bulletPrefab);
        Morva::GameObject* spawnerObject = Make("Spawner", Vector3f(0, 0, 0), nullptr, false);
        spawner = Script<Vantor::Spawner>(spawnerObject);
        spawner->caches = managed::Array<Vantor::ObjectCache*>::New(1);
        auto* cache = managed::New<Vantor::ObjectCache>();
        cache->prefab = Wrap<MorvaEngine::GameObject>(bulletPrefab);
        cache->cacheSize = 20;
        (*spawner->caches)[0] = cache;
        SetActive(spawnerObject, true);

        gunObject = Make("Gun", Vector3f(0, 1, 0), nullptr, false);
        Script<Vantor::PerFrameRaycast>(gunObject);
        gun = Script<Vantor::AutoFire>(gunObject);
        gun->bulletPrefab = Wrap<MorvaEngine::GameObject>(bulletPrefab);
        SetActive(gunObject, true);
    }
    void TearDown() override {
        MorvaEngine::Time::set_timeScale(1);
        SampleScene::TearDown();
    }
    // A 1-unit box at distance z in front of the gun, with a Health of 1000.
    Vantor::Health* Target(float z) {
        Morva::GameObject* go = Make("Target", Vector3f(0, 1, z), nullptr, false);
        AddNative(go, "BoxCollider");
        Vantor::Health* health = Script<Vantor::Health>(go);
        health->maxHealth = health->health = 1000;
        SetActive(go, true);
        return health;
    }
    Vantor::SimpleBullet* Bullet(int index) {
        return (*(*spawner->caches)[0]->objects)[index]->GetComponent<Vantor::SimpleBullet>();
    }
    Morva::GameObject* bulletPrefab = nullptr;
    Morva::GameObject* gunObject = nullptr;
    Vantor::Spawner* spawner = nullptr;
    Vantor::AutoFire* gun = nullptr;
};

TEST_F(WeaponTest, FewerThanTheFrequencyInShotsComeAtSixtyFramesASecondEachDealingItsShare) {
    Vantor::Health* target = Target(5);
    Frame();
    gun->OnStartFire();
    EXPECT_TRUE(gun->firing);
    Frame();
    EXPECT_FLOAT_EQ(target->health, 998);       // the first shot at once
    EXPECT_NEAR(Bullet(0)->dist, 4.5f, 0.17f);  // the hit distance, less at most one frame's travel
    RunFor(1.0 - kFrame);
    gun->OnStopFire();
    const float dealt = 1000 - target->health;
    EXPECT_LT(dealt, 20);
    EXPECT_GE(dealt, 16);
    EXPECT_FLOAT_EQ(std::fmod(dealt, 2.0f), 0);  // 20 per second at 10 a second: 2 a shot
    // The bullets that hit fly to the box's face (4.5 units) and go back to the pool there.
    Frames(40);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(Bullet(i)->get_gameObject()->get_activeSelf()) << i;
}

TEST_F(WeaponTest, AMissFliesItsLifeTimeAndAPressWhilePausedIsIgnored) {
    Frame();
    MorvaEngine::Time::set_timeScale(0);
    gun->OnStartFire();
    EXPECT_FALSE(gun->firing);
    MorvaEngine::Time::set_timeScale(1);

    gun->OnStartFire();
    Frame();
    gun->OnStopFire();
    Vantor::SimpleBullet* bullet = Bullet(0);
    ASSERT_TRUE(bullet->get_gameObject()->get_activeSelf());
    EXPECT_GT(bullet->dist, 990);  // nothing under the ray
    RunFor(0.45);
    EXPECT_TRUE(bullet->get_gameObject()->get_activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(bullet->get_gameObject()->get_activeSelf());  // 0.5 s at 10 units a second: 5 units

    // A press made before the pause keeps firing through it.
    gun->OnStartFire();
    MorvaEngine::Time::set_timeScale(0);
    gun->OnStartFire();
    EXPECT_TRUE(gun->firing);
}

TEST_F(WeaponTest, TheLaserPointerSitsOnTheHitAndHidesWithoutOne) {
    auto* line = AddNativeAs<MorvaEngine::LineRenderer>(gunObject, "LineRenderer");
    MorvaEngine::Material* material = NewMaterial();
    line->set_material(material);
    Morva::GameObject* pointerObject = Make("Pointer");
    AddRenderer(pointerObject);
    auto* laser = Script<Vantor::LaserScope>(gunObject);
    laser->pointer = Wrap<MorvaEngine::GameObject>(pointerObject);
    Vantor::Health* wall = Target(6);
    Frames(2);

    auto* pointerRenderer = Wrap<MorvaEngine::GameObject>(pointerObject)->get_renderer();
    EXPECT_TRUE(pointerRenderer->get_enabled());
    const Vector3f at = pointerObject->GetTransform()->GetPosition();
    EXPECT_NEAR(at.z, 5.5f - 5.5f * 0.01f, 1e-4f);  // pulled 1 % back toward the weapon
    EXPECT_NEAR(at.y, 1, 1e-4f);
    auto* native = static_cast<Morva::LineRenderer*>(GetCachedPtrFromScriptingWrapper(line));
    EXPECT_NEAR(native->GetPositions()[1].z, 5.5f, 1e-4f);
    MorvaEngine::Material* lineMaterial = line->get_material();
    EXPECT_NEAR(lineMaterial->get_mainTextureScale().x, 0.55f, 1e-4f);
    EXPECT_NEAR(lineMaterial->GetTextureScale(System::String::New("_NoiseTex")).x, 0.55f, 1e-4f);

    wall->get_gameObject()->SetActive(false);
    Frames(2);
    EXPECT_FALSE(pointerRenderer->get_enabled());
    EXPECT_NEAR(native->GetPositions()[1].z, 200, 1e-4f);
    EXPECT_NEAR(lineMaterial->get_mainTextureScale().x, 20, 1e-4f);

    wall->get_gameObject()->SetActive(true);
    Frames(2);
    EXPECT_TRUE(pointerRenderer->get_enabled());
}

}  // namespace SampleMotionTests
