// The 2D physics as scripts see it: the queries through their internal calls over a real 2D world,
// the hit records with their collider wrappers, and the Rigidbody2D and collider calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "platform/managed/Exception.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace Physics2DApiTests {

using MorvaEngine::Physics2D;
using MorvaEngine::Vector2;

// Gives each test its own 2D settings object and keeps the IDs of the game objects it makes.
class Physics2DApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        settings_ = static_cast<Physics2DSettings*>(
            CreateObjectOfClass(Physics2DSettings::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // The settings are in their slot before AwakeAfterLoad runs on them, and both steps come
        // before a test adds colliders or bodies.
        SetGlobalManagerAt(kPhysics2DSettings, settings_);
        settings_->AwakeAfterLoad(0);
    }
    void TearDown() override {
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
        // Possible only after the objects are gone, as the name says the world must be empty, and
        // done while the settings are still in their slot. The slot is then cleared before the
        // settings are destroyed.
        RecreateWorldIfEmpty();
        SetGlobalManagerAt(kPhysics2DSettings, nullptr);
        DestroySingleObject(settings_);
    }
    // Sets the position before the caller adds components, so a collider is created where it
    // belongs and no step is needed to move it.
    Morva::GameObject* Make(const char* name, Vector3f position) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
        objects_.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(position);
        return go;
    }
    template <class T>
    T* Add(Morva::GameObject* go) {
        // Receives the reason when the component cannot be added, and the failed expectation
        // prints it. The cast is unchecked and relies on the class name belonging to T.
        std::string error;
        auto* component = static_cast<T*>(AddComponentByName(*go, T::kClassName, &error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }
    template <class Managed>
    static Managed* Wrapper(Morva::Object* object) {
        return static_cast<Managed*>(GetScriptingWrapper(object));
    }
    // Names the game object that owns the collider, which is how the tests tell two equal boxes
    // apart. A wrapper without a native object gives "null".
    static std::string NameOf(MorvaEngine::Collider2D* collider) {
        auto* native = static_cast<Morva::Collider2D*>(GetCachedPtrFromScriptingWrapper(collider));
        return native != nullptr ? native->GetGameObjectPtr()->GetName() : "null";
    }

    Physics2DSettings* settings_ = nullptr;
    std::vector<int32_t> objects_;
};

TEST_F(Physics2DApiTest, QueriesReturnHitsWithTheirColliderWrappers) {
    Morva::GameObject* near = Make("Near", Vector3f(5, 0, 0));
    Add<Morva::BoxCollider2D>(near);
    Morva::GameObject* far = Make("Far", Vector3f(5, 0, 2));  // the same square, deeper
    Add<Morva::BoxCollider2D>(far);
    const float inf = Physics2D::kInfinity;

    MorvaEngine::RaycastHit2D hit = Physics2D::Raycast(Vector2{0, 0}, Vector2{1, 0}, inf, -1);
    ASSERT_TRUE(MorvaEngine::RaycastHit2D::op_Implicit(hit));
    // The box is one unit wide and centred on x 5, so its near face lies at 5 - 0.5 = 4.5. The
    // normal points back towards the start of the ray.
    EXPECT_NEAR(hit.get_point().x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.get_normal().x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.get_fraction(), 4.5f, 1e-2f);  // an unlimited cast counts its fraction over 100000 units
    EXPECT_NE(hit.get_transform(), nullptr);
    // The collider has no body, which gives null here and is no error; the transform is there all
    // the same.
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    // The depth range picks the collider by its z.
    EXPECT_EQ(NameOf(Physics2D::Raycast(Vector2{0, 0}, Vector2{1, 0}, inf, -1, 1.0f, 3.0f).get_collider()), "Far");
    // A cast of 3 units ends before the face at 4.5, so the record converts to false.
    EXPECT_FALSE(MorvaEngine::RaycastHit2D::op_Implicit(Physics2D::Raycast(Vector2{0, 0}, Vector2{1, 0}, 3.0f, -1)));
    EXPECT_NE(Physics2D::Linecast(Vector2{0, 0}, Vector2{10, 0}, -1).get_collider(), nullptr);  // either square
    // Without a depth range z plays no part, so both squares count although they lie two units
    // apart in depth.
    EXPECT_EQ(Physics2D::RaycastAll(Vector2{0, 0}, Vector2{1, 0}, inf, -1)->Length(), 2);
    EXPECT_NE(Physics2D::CircleCast(Vector2{0, 0}, 0.25f, Vector2{1, 0}, 20.0f, -1).get_collider(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll(Vector2{5, 0}, -1)->Length(), 2);
    EXPECT_NE(Physics2D::OverlapPoint(Vector2{5, 0}, -1), nullptr);
    // The circle reaches only to x 1 and the boxes begin at 4.5. Finding nothing gives a null
    // collider.
    EXPECT_EQ(Physics2D::OverlapCircle(Vector2{0, 0}, 1.0f, -1), nullptr);

    // A 3D ray through both squares writes no more hits than the array holds; a null array counts as
    // length 0 (-1 below).
    MorvaEngine::Ray ray{MorvaEngine::Vector3{5, 0, -10}, MorvaEngine::Vector3{0, 0, 1}};
    for (int32_t capacity : {-1, 0, 1, 2, 5}) {
        auto* results = capacity < 0 ? nullptr : managed::Array<MorvaEngine::RaycastHit2D>::New(capacity);
        int32_t written = Physics2D::GetRayIntersectionNonAlloc(ray, results, inf, -1);
        // Expected counts are 0 for the null array, 0 for length 0, 1 for length 1, and 2 for
        // lengths 2 and 5, because there are only two squares to hit.
        EXPECT_EQ(written, capacity < 2 ? std::max(capacity, 0) : 2) << capacity;
        // The ray starts at z -10 and runs towards larger z, so it meets Near at z 0 before Far at
        // z 2. A shorter array must keep the nearer hit.
        if (capacity >= 1) {
            EXPECT_EQ(NameOf((*results)[0].get_collider()), "Near");
        }
    }
}

TEST_F(Physics2DApiTest, BodyAndColliderCallsReachTheComponents) {
    Morva::GameObject* crate = Make("Crate", Vector3f(0, 0, 0));
    auto* box = Add<Morva::BoxCollider2D>(crate);
    auto* body = Add<Morva::Rigidbody2D>(crate);
    auto* managedBox = Wrapper<MorvaEngine::BoxCollider2D>(box);
    auto* managedBody = Wrapper<MorvaEngine::Rigidbody2D>(body);
    ASSERT_NE(managedBox, nullptr);
    ASSERT_NE(managedBody, nullptr);
    // Compares wrapper pointers: every way to the body must lead to the same managed object.
    EXPECT_EQ(managedBox->get_rigidbody2D(), managedBody);
    EXPECT_EQ(managedBox->get_collider2D(), managedBox);
    EXPECT_EQ(managedBox->get_attachedRigidbody(), managedBody);

    managedBox->set_size(Vector2{2, 3});
    managedBox->set_center(Vector2{0.5f, 0});
    // Read from the native component, so the values must have arrived there and not only in the
    // wrapper.
    EXPECT_EQ(box->GetSize().x, 2.0f);
    EXPECT_EQ(box->GetSize().y, 3.0f);
    EXPECT_EQ(box->GetCenter().x, 0.5f);
    managedBox->set_isTrigger(true);
    EXPECT_TRUE(box->GetIsTrigger());

    managedBody->set_velocity(Vector2{2, 1});
    EXPECT_NEAR(managedBody->get_velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->GetVelocity().y, 1.0f, 1e-4f);
    managedBody->set_angularVelocity(90.0f);
    EXPECT_NEAR(managedBody->get_angularVelocity(), 90.0f, 1e-3f);
    // Brings the body to rest, so that the speeds below come from the forces alone.
    managedBody->set_velocity(Vector2{0, 0});
    managedBody->AddForce(Vector2{0, 10});  // mode Force: a push over the next steps, no instant change
    EXPECT_NEAR(managedBody->get_velocity().y, 0.0f, 1e-4f);
    managedBody->AddForce(Vector2{0, 10}, MorvaEngine::ForceMode2D::Impulse);  // mass 1: velocity at once
    // An impulse changes the velocity by impulse divided by mass, so 10 on a mass of 1 gives 10 at
    // once. The plain force before it adds nothing yet, because no step has run.
    EXPECT_NEAR(managedBody->get_velocity().y, 10.0f / body->GetMass(), 1e-3f);

    // Only the body goes; the box and its game object stay. A call on the dead body raises, while
    // the living box simply reports that it has no body.
    DestroyObjectImmediate(body, true);
    System::Exception* ex = managed::CatchManaged([&] { managedBody->get_velocity(); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(managedBox->get_attachedRigidbody(), nullptr);
}

}  // namespace Physics2DApiTests
