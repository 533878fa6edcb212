// The physics raycasters: the pointer's ray through the event camera into the 3D and 2D physics
// scenes, one result per collider in the order and with the keys the event system sorts by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/eventsystems/PhysicsRaycasters.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiPhysicsRaycasterTests {
using namespace MorvaEngine::EventSystems;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

// Fixture that adds what the raycasters need to the UI test world: a physics manager and the 2D
// physics settings, each held in its global manager slot for the length of a test. The tests place
// colliders with At, cast with PointerAt and read the hits back with Names.
class PhysicsRaycasterTest : public uilibtest::UiLibraryTest {
  protected:
    // The base world comes up first. Each manager is then created, put into its slot and only
    // after that woken, so AwakeAfterLoad already runs with the slot filled.
    void SetUp() override {
        UiLibraryTest::SetUp();
        physics_ = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysicsManager, physics_);
        physics_->Reset();
        physics_->AwakeAfterLoad(0);
        settings2D_ = static_cast<Physics2DSettings*>(
            CreateObjectOfClass(Physics2DSettings::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysics2DSettings, settings2D_);
        settings2D_->AwakeAfterLoad(0);
    }
    // The order matters. The base teardown comes first, and the two scenes are recreated while
    // both managers still sit in their slots. Each slot is then cleared before its object is
    // destroyed, so no slot points at a destroyed manager.
    void TearDown() override {
        UiLibraryTest::TearDown();
        PhysicsManager::RecreateSceneIfEmpty();
        RecreateWorldIfEmpty();
        SetGlobalManagerAt(kPhysicsManager, nullptr);
        DestroySingleObject(physics_);
        SetGlobalManagerAt(kPhysics2DSettings, nullptr);
        DestroySingleObject(settings2D_);
    }
    // Makes an object carrying one component of type T. The position is set before the component
    // is added, so a collider starts out where the test wants it. A failed AddComponent is
    // reported under the object's name but does not end the test.
    template <class T>
    MGameObject* At(const char* name, Vector3 position) {
        MGameObject* go = Go(name);
        go->get_transform()->set_position(position);
        EXPECT_NE(go->AddComponent<T>(), nullptr) << name;
        return go;
    }
    // Builds pointer data with no event system behind it; the screen position is the one thing the
    // test fills in.
    PointerEventData* PointerAt(Vector2 position) {
        auto* data = managed::New<PointerEventData>(static_cast<EventSystem*>(nullptr));
        data->position = position;
        return data;
    }
    // Joins the hit names in list order, so a single comparison with "near,far" checks the number
    // of hits, their identity and their order.
    static std::string Names(managed::List<RaycastResult>* results) {
        std::string names;
        for (int32_t i = 0; i < results->Count(); ++i) {
            if (!names.empty()) names += ",";
            names += (*results)[i].m_GameObject->get_name()->ToUTF8();
        }
        return names;
    }

    PhysicsManager* physics_ = nullptr;
    Physics2DSettings* settings2D_ = nullptr;
};

TEST_F(PhysicsRaycasterTest, WithoutAnyCameraNothingIsHitAndTheKeysTakeTheirNoCameraValues) {
    // Adding the raycaster brings the camera it requires; without it and without a main camera
    // there is no event camera.
    MGameObject* go = Go("raycaster");
    auto* raycaster = go->AddComponent<PhysicsRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    auto* required = go->GetComponent<MorvaEngine::Camera>();
    ASSERT_NE(required, nullptr);
    // DestroyImmediate acts before the next statement; a deferred destroy would leave the camera
    // in place for the checks below.
    MorvaEngine::Object::DestroyImmediate(required);
    // The box gives the 3D scene something to hit, so an empty result must come from the missing
    // camera and not from an empty scene.
    At<MorvaEngine::BoxCollider>("box", Vector3{0, 0, 5});
    EXPECT_EQ(raycaster->get_eventCamera(), nullptr);
    EXPECT_EQ(raycaster->get_depth(), 0xFFFFFF);
    EXPECT_EQ(raycaster->get_finalEventMask(), -1);
    auto* results = managed::New<managed::List<RaycastResult>>();
    raycaster->Raycast(PointerAt(Vector2{400, 300}), results);
    EXPECT_EQ(results->Count(), 0);
}

TEST_F(PhysicsRaycasterTest, TheCameraOfTheGameObjectComesBeforeTheMainCamera) {
    MGameObject* mainGo = Go("main");
    auto* main = mainGo->AddComponent<MorvaEngine::Camera>();
    // The tag is set by number on the native object behind the managed wrapper. Without it this
    // camera would not be found as the main camera once the raycaster's own is gone.
    static_cast<Morva::GameObject*>(GetCachedPtrFromScriptingWrapper(mainGo))->SetTag(5);  // "MainCamera"
    // A negative fraction tells truncation from rounding down: -1.5 truncates to -1, while a floor
    // would give -2.
    main->set_depth(-1.5f);
    main->set_cullingMask(0x0F);
    MGameObject* go = Go("raycaster");
    auto* raycaster = go->AddComponent<PhysicsRaycaster>();
    auto* own = go->GetComponent<MorvaEngine::Camera>();
    own->set_depth(3);
    EXPECT_EQ(raycaster->get_eventCamera(), own);
    EXPECT_EQ(raycaster->get_depth(), 3);
    raycaster->set_eventMask(MorvaEngine::LayerMask{0x3C});
    EXPECT_EQ(raycaster->get_finalEventMask(), 0x3C);  // the own camera sees every layer
    MorvaEngine::Object::DestroyImmediate(own);
    EXPECT_EQ(raycaster->get_eventCamera(), main);
    EXPECT_EQ(raycaster->get_depth(), -1);  // truncated
    // The event mask is cut down by the culling mask of whichever camera is in use. With the main
    // camera that is 0x3C & 0x0F = 0x0C.
    EXPECT_EQ(raycaster->get_finalEventMask(), 0x0C);
}

TEST_F(PhysicsRaycasterTest, ThreeDHitsAreAppendedNearestFirstWithTheirPointsAndIndices) {
    auto* results = managed::New<managed::List<RaycastResult>>();
    results->Add(RaycastResult{});  // results already in the list are kept and counted in the index
    MGameObject* eye = Go("eye");
    eye->get_transform()->set_position(Vector3{0, 0, -10});
    auto* camera = eye->AddComponent<MorvaEngine::Camera>();
    auto* raycaster = eye->AddComponent<PhysicsRaycaster>();
    // The far box is made before the near one, so the expected "near,far" can only come from
    // sorting by distance, not from the order of creation.
    At<MorvaEngine::BoxCollider>("far", Vector3{0, 0, 6});
    At<MorvaEngine::BoxCollider>("near", Vector3{0, 0, 0});
    At<MorvaEngine::BoxCollider>("aside", Vector3{30, 0, 0});
    // The pointer position is projected from a world point by the same camera, so the test does
    // not depend on the size of the screen.
    const Vector3 onTarget = camera->WorldToScreenPoint(Vector3{0, 0, 0});
    raycaster->Raycast(PointerAt(Vector2{onTarget.x, onTarget.y}), results);
    // The blank entry plus two hits; the box at x = 30 lies off the ray.
    ASSERT_EQ(results->Count(), 3);
    // Dropping the blank entry does not renumber the hits. Their index was fixed when they were
    // appended, so it still reads 1 and 2 below.
    results->RemoveAt(0);
    EXPECT_EQ(Names(results), "near,far");
    const RaycastResult nearHit = (*results)[0];
    EXPECT_EQ(nearHit.module, raycaster);
    // The eye is at z = -10, so the ray starts at -9.7. The unit box at the origin has its front
    // face at -0.5, and -0.5 - (-9.7) = 9.2.
    EXPECT_NEAR(nearHit.distance, 9.2f, 1e-3f);  // the ray starts on the near plane, 0.3 in front
    EXPECT_NEAR(nearHit.worldPosition.z, -0.5f, 1e-3f);
    EXPECT_NEAR(nearHit.worldNormal.z, -1.0f, 1e-3f);
    EXPECT_EQ(nearHit.index, 1.0f);
    EXPECT_EQ((*results)[1].index, 2.0f);
    EXPECT_EQ(nearHit.depth, 0);
    EXPECT_EQ(nearHit.sortingLayer, 0);
}

TEST_F(PhysicsRaycasterTest, TwoDHitsCarryTheSpriteSortingAndTheCameraDistance) {
    // A camera looking along +x: its ray crosses the 2D plane's x axis.
    MGameObject* eye = Go("eye");
    eye->get_transform()->set_position(Vector3{-10, 0, 0});
    // A quarter turn about y swings the camera's forward axis from +z to +x.
    eye->get_transform()->set_eulerAngles(Vector3{0, 90, 0});
    auto* camera = eye->AddComponent<MorvaEngine::Camera>();
    auto* raycaster = eye->AddComponent<Physics2DRaycaster>();
    MGameObject* sprite = At<MorvaEngine::BoxCollider2D>("sprite", Vector3{5, 0, 0});
    auto* spriteRenderer = sprite->AddComponent<MorvaEngine::SpriteRenderer>();
    ASSERT_NE(spriteRenderer, nullptr);
    spriteRenderer->set_sortingOrder(7);
    // This box stands 3 units off in z and is hit all the same, since 2D physics works in x and y
    // alone. It has no renderer, so its sorting order stays 0.
    At<MorvaEngine::BoxCollider2D>("plain", Vector3{8, 0, 3});
    auto* results = managed::New<managed::List<RaycastResult>>();
    const Vector3 onTarget = camera->WorldToScreenPoint(Vector3{0, 0, 0});
    raycaster->Raycast(PointerAt(Vector2{onTarget.x, onTarget.y}), results);
    ASSERT_EQ(results->Count(), 2);
    EXPECT_EQ(Names(results), "sprite,plain");
    EXPECT_EQ((*results)[0].sortingOrder, 7);
    EXPECT_EQ((*results)[1].sortingOrder, 0);
    // The distance runs from the camera to the object's position, not to the point that was hit: 5
    // - (-10) = 15, although the ray meets the box at x = 4.5.
    EXPECT_NEAR((*results)[0].distance, 15.0f, 1e-3f);
    // Here z does count: from (-10, 0, 0) to (8, 0, 3) is 18 along x and 3 along z, so sqrt(333),
    // about 18.25.
    EXPECT_NEAR((*results)[1].distance, std::sqrt(18.0f * 18.0f + 9.0f), 1e-3f);
    EXPECT_NEAR((*results)[0].worldPosition.x, 4.5f, 1e-3f);
    EXPECT_EQ((*results)[0].worldPosition.z, 0.0f);
    EXPECT_NEAR((*results)[0].worldNormal.x, -1.0f, 1e-3f);
}

}  // namespace UiPhysicsRaycasterTests
