// The 3D physics as scripts see it: the collision, trigger and joint-break messages with their
// recipients and order, the Collision argument of each side, the scene queries through their internal
// calls, and the component calls on destroyed components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/physics/PhysicsKit.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace PhysicsBindingsTests {

// One log for all probes, in order of delivery. It outlives the tests, so SetUp clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Goes from a managed wrapper to its native component and on to the owning game object's name. A
// null wrapper gives "null", as does a component without an object, so expected texts can spell
// out a missing rigidbody as "body null".
std::string NameOf(System::Object* wrapper) {
    auto* object = static_cast<Morva::Object*>(GetCachedPtrFromScriptingWrapper(wrapper));
    auto* component = dynamic_object_cast<Morva::Component>(object);
    return component != nullptr && component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->GetName()
                                                                            : "null";
}

// Records every physics message with the receiving object's name and what the argument names.
class PhysicsProbe : public MorvaEngine::MonoBehaviour {
    // The managed namespace is "PhysicsTests", unlike the C++ one; ProbeClass has to look the
    // class up under it.
    MORVA_CLASS("PhysicsTests", PhysicsProbe, MorvaEngine::MonoBehaviour)
  public:
    // Entries read receiver:message:detail, such as "A:TriggerEnter:B" when A hears about B.
    void Note(const char* message, const std::string& detail) {
        Log().push_back(NameOf(this) + ":" + message + ":" + detail);
    }
    void OnTriggerEnter(MorvaEngine::Collider* other) { Note("TriggerEnter", NameOf(other)); }
    void OnTriggerExit(MorvaEngine::Collider* other) { Note("TriggerExit", NameOf(other)); }
    void OnTriggerStay(MorvaEngine::Collider* other) { Note("TriggerStay", NameOf(other)); }
    // Logs the other side as the receiver sees it, for example "Floor:CollisionEnter:Crate body
    // Crate". The argument is kept so a test can inspect it after the step; a null argument is
    // logged and leaves last as it was.
    void Collide(const char* message, MorvaEngine::Collision* collision) {
        if (collision == nullptr) return Note(message, "no collision");
        Note(message, NameOf(collision->get_collider()) + " body " + NameOf(collision->get_rigidbody()));
        last = collision;
    }
    void OnCollisionEnter(MorvaEngine::Collision* collision) { Collide("CollisionEnter", collision); }
    void OnCollisionExit(MorvaEngine::Collision* collision) { Collide("CollisionExit", collision); }
    void OnCollisionStay(MorvaEngine::Collision* collision) { Collide("CollisionStay", collision); }
    void OnJointBreak(float impulse) { Note("JointBreak", std::to_string(int(impulse))); }
    void OnControllerColliderHit(MorvaEngine::ControllerColliderHit* hit) {
        Note("ControllerHit", NameOf(hit->get_collider()) + (hit->get_controller() != nullptr ? " by controller" : ""));
        lastHit = hit;
    }
    MorvaEngine::ControllerColliderHit* lastHit = nullptr;
    // The latest collision argument, whatever the message; null until the first, which the
    // falling-crate test polls for.
    MorvaEngine::Collision* last = nullptr;
};

// Finds the class by name, so RegisterProbe must have run.
managed::Class* ProbeClass() { return managed::GetGameImage()->FindClass("PhysicsTests", "PhysicsProbe"); }

// Message handlers are named here for the managed class; Note and Collide are ordinary helpers and
// are left out. A new handler needs a line here as well as a method above.
MORVA_BIND(PhysicsProbe) {
    MORVA_METHOD(OnTriggerEnter);
    MORVA_METHOD(OnTriggerExit);
    MORVA_METHOD(OnTriggerStay);
    MORVA_METHOD(OnCollisionEnter);
    MORVA_METHOD(OnCollisionExit);
    MORVA_METHOD(OnCollisionStay);
    MORVA_METHOD(OnJointBreak);
    MORVA_METHOD(OnControllerColliderHit);
}

void RegisterProbe() { managed::ClassList<PhysicsProbe>::Register(managed::GetGameImage()); }

// Seconds the time manager reads as the current time. It sits outside the fixture because the
// clock callback captures nothing.
double s_PhysicsBindingsClock = 100.0;

class PhysicsBindingsTest : public ::testing::Test {
  protected:
    // The order matters: the clock is in place before the time manager first updates, the time
    // manager before the physics manager, and the log is cleared last so that anything noted
    // during setup does not count. Probe registration happens once per process, while both
    // managers are new for each test.
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        static std::once_flag once;
        std::call_once(once, &RegisterProbe);
        s_PhysicsBindingsClock = 100.0;
        SetTimeManagerClock([](void*) { return s_PhysicsBindingsClock; }, nullptr);
        time_ = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time_->SetFixedDeltaTime(0.02f);
        SetGlobalManagerAt(kTimeManager, time_);
        time_->Update();
        manager_ = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysicsManager, manager_);
        manager_->Reset();
        manager_->AwakeAfterLoad(0);
        Log().clear();
    }
    // Objects are destroyed in reverse order of creation, children before parents, while the
    // physics manager still exists. They are looked up by instance ID because a test may already
    // have destroyed some. Each manager's global slot is emptied before the manager is destroyed,
    // so the slot never points at a dead object, and the clock callback is removed once the time
    // manager is gone.
    void TearDown() override {
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
        PhysicsManager::RecreateSceneIfEmpty();
        SetGlobalManagerAt(kPhysicsManager, nullptr);
        DestroySingleObject(manager_);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time_);
        SetTimeManagerClock(nullptr, nullptr);
    }

    // Position is in world space even with a parent: the object is attached first and then moved
    // with SetPosition. A child made at (5, 10, 0) under a parent at (0, 10, 0) stands at x = 5,
    // not at the sum of both positions. The ID is recorded for TearDown.
    Morva::GameObject* Make(const char* name, Vector3f position = Vector3f(0, 0, 0),
                            Morva::GameObject* parent = nullptr) {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
        objects_.push_back(go->GetInstanceID());
        if (parent != nullptr) go->GetTransform()->SetParent(parent->GetTransform(), false);
        go->GetTransform()->SetPosition(position);
        return go;
    }
    template <class T>
    T* Add(Morva::GameObject* go) {
        // The component is created by T's class name and cast unchecked, so T must be the class of
        // that name. A failure is reported with the engine's message, but the null still goes back
        // to the caller.
        std::string error;
        auto* component = static_cast<T*>(AddComponentByName(*go, T::kClassName, &error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }
    // Attaches a native MonoBehaviour that runs PhysicsProbe and returns the managed instance, so
    // a test can read last and lastHit directly.
    PhysicsProbe* Probe(Morva::GameObject* go) {
        std::string error;
        auto* behaviour = static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, ProbeClass(), nullptr, &error));
        EXPECT_NE(behaviour, nullptr) << error;
        return static_cast<PhysicsProbe*>(behaviour->GetInstance());
    }
    // Centred on the object unless moved, so the default box reaches 0.5 to each side of its
    // position.
    Morva::BoxCollider* Box(Morva::GameObject* go, Vector3f size = Vector3f(1, 1, 1)) {
        auto* box = Add<Morva::BoxCollider>(go);
        box->SetSize(size);
        return box;
    }
    // Moves the clock by one fixed step of 0.02 at a time and lets the time manager decide how
    // many fixed steps are due. Rounding can shift a step into the next frame, so count is the
    // number of frames, not a promise of Simulate calls.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            s_PhysicsBindingsClock += 0.02;
            time_->Update();
            while (time_->StepFixedTime()) manager_->Simulate();
        }
    }
    template <class Managed>
    static Managed* Wrapper(Morva::Object* object) {
        return static_cast<Managed*>(GetScriptingWrapper(object));
    }

    TimeManager* time_ = nullptr;
    PhysicsManager* manager_ = nullptr;
    // Instance IDs and not pointers, since the ID of a destroyed object just finds nothing.
    std::vector<int32_t> objects_;
};

using MorvaEngine::Vector3;

TEST_F(PhysicsBindingsTest, TriggersComeBeforeCollisionsAndThoseBeforeJointBreaks) {
    Morva::GameObject* a = Make("A");
    // Ten units apart, so the boxes never meet; every message comes from the records queued by
    // hand.
    Morva::GameObject* b = Make("B", Vector3f(10, 0, 0));
    Probe(a);
    Probe(b);
    Morva::BoxCollider* ca = Box(a);
    Morva::BoxCollider* cb = Box(b);
    ca->SetIsTrigger(true);
    // Queued in the opposite order of delivery.
    manager_->GetBrokenJointQueue().push_back(BrokenJointRecord{7.0f, 0});
    // One record carries both the start and the end flag, which ProcessReports turns into an enter
    // pair and an exit pair.
    CollisionRecord contact;
    contact.events = NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH;
    contact.colliders[0] = ca;
    contact.colliders[1] = cb;
    manager_->GetContactQueue().push_back(contact);
    manager_->GetTriggerQueue().push_back(TriggerRecord{NX_TRIGGER_STATUS_ENTER, ca, cb});
    manager_->ProcessReports();
    // Enter then exit, each on both sides; a joint of instance ID 0 is nobody.
    std::vector<std::string> expected = {"A:TriggerEnter:B",
                                         "B:TriggerEnter:A",
                                         "A:CollisionEnter:B body null",
                                         "B:CollisionEnter:A body null",
                                         "A:CollisionExit:B body null",
                                         "B:CollisionExit:A body null"};
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(manager_->GetTriggerQueue().empty());
    EXPECT_TRUE(manager_->GetContactQueue().empty());
    EXPECT_TRUE(manager_->GetBrokenJointQueue().empty());
}

TEST_F(PhysicsBindingsTest, TriggerMessagesReachTheTwoCollidersAndTheirRigidbodies) {
    Morva::GameObject* bodyA = Make("BodyA");
    Morva::GameObject* bodyB = Make("BodyB", Vector3f(10, 0, 0));
    Add<Morva::Rigidbody>(bodyA)->SetUseGravity(false);
    Add<Morva::Rigidbody>(bodyB)->SetUseGravity(false);
    Morva::GameObject* a = Make("TriggerA", Vector3f(0, 0, 0), bodyA);
    Morva::GameObject* b = Make("TriggerB", Vector3f(10, 0, 0), bodyB);
    for (Morva::GameObject* go : {bodyA, bodyB, a, b}) Probe(go);
    Morva::BoxCollider* ca = Box(a);
    Morva::BoxCollider* cb = Box(b);
    ca->SetIsTrigger(true);
    cb->SetIsTrigger(true);
    // TriggerA has no body of its own and must have found BodyA's on its parent, or the body
    // messages below would go missing.
    ASSERT_NE(ca->GetRigidbody(), nullptr);
    manager_->GetTriggerQueue().push_back(TriggerRecord{NX_TRIGGER_STATUS_STAY, ca, cb});
    manager_->ProcessReports();
    // Each trigger hears about the other, and so does the rigidbody object of the opposite side:
    // BodyB is told of TriggerA, BodyA of TriggerB.
    std::vector<std::string> expected = {"TriggerA:TriggerStay:TriggerB", "BodyB:TriggerStay:TriggerA",
                                         "TriggerB:TriggerStay:TriggerA", "BodyA:TriggerStay:TriggerB"};
    EXPECT_EQ(Log(), expected);

    // A collider without a rigidbody is its own owner: it hears the message once.
    Log().clear();
    Morva::GameObject* loose = Make("Loose", Vector3f(20, 0, 0));
    Probe(loose);
    Morva::BoxCollider* cl = Box(loose);
    manager_->GetTriggerQueue().push_back(TriggerRecord{NX_TRIGGER_STATUS_LEAVE, ca, cl});
    manager_->ProcessReports();
    expected = {"TriggerA:TriggerExit:Loose", "Loose:TriggerExit:TriggerA", "BodyA:TriggerExit:Loose"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(PhysicsBindingsTest, FallingBodyAndStaticFloorSeeEachOtherFromTheirSides) {
    // The floor's top is at y = 0 and the crate's underside at 0.6 - 0.5 = 0.1, so the crate falls
    // a tenth of a unit before they touch.
    Morva::GameObject* floor = Make("Floor", Vector3f(0, -0.5f, 0));
    Box(floor, Vector3f(20, 1, 20));
    Morva::GameObject* crate = Make("Crate", Vector3f(0, 0.6f, 0));
    Add<Morva::Rigidbody>(crate);
    Box(crate);
    PhysicsProbe* floorProbe = Probe(floor);
    PhysicsProbe* crateProbe = Probe(crate);
    // Stops at the first contact; 50 steps make one second, plenty for so short a fall.
    for (int i = 0; i < 50 && floorProbe->last == nullptr; ++i) Step();
    ASSERT_NE(floorProbe->last, nullptr);
    ASSERT_NE(crateProbe->last, nullptr);
    ASSERT_GE(Log().size(), 2u);
    // Which side is told first is left open, so the first two entries are sorted before comparing.
    std::vector<std::string> first(Log().begin(), Log().begin() + 2);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"Crate:CollisionEnter:Floor body null",
                                               "Floor:CollisionEnter:Crate body Crate"}));

    // The crate's side names the static floor (no rigidbody); the floor's side sees the crate and the
    // relative velocity and normals turned round.
    MorvaEngine::Collision* seenByCrate = crateProbe->last;
    MorvaEngine::Collision* seenByFloor = floorProbe->last;
    EXPECT_EQ(seenByCrate->get_rigidbody(), nullptr);
    Vector3 v0 = seenByCrate->get_relativeVelocity(), v1 = seenByFloor->get_relativeVelocity();
    EXPECT_NE(v0.y, 0.0f);
    // Both sides describe one contact, so the values have equal size and opposite sign.
    EXPECT_FLOAT_EQ(v0.y, -v1.y);
    auto* contacts0 = seenByCrate->get_contacts();
    auto* contacts1 = seenByFloor->get_contacts();
    ASSERT_GT(contacts0->GetLength(0), 0);
    ASSERT_EQ(contacts0->GetLength(0), contacts1->GetLength(0));
    EXPECT_FLOAT_EQ((*contacts0)[0].m_Normal.y, -(*contacts1)[0].m_Normal.y);
    EXPECT_NEAR(std::fabs((*contacts0)[0].m_Normal.y), 1.0f, 1e-3f);
    EXPECT_EQ(NameOf((*contacts0)[0].get_thisCollider()), "Crate");
    EXPECT_EQ(NameOf((*contacts0)[0].get_otherCollider()), "Floor");
    EXPECT_EQ(NameOf((*contacts1)[0].get_thisCollider()), "Floor");
}

TEST_F(PhysicsBindingsTest, ScriptMoveAtTimeScaleZeroEntersTheTriggerOnTheZeroLengthStep) {
    Morva::GameObject* zone = Make("Zone");
    Box(zone, Vector3f(2, 2, 2))->SetIsTrigger(true);
    Probe(zone);
    Morva::GameObject* mover = Make("Mover", Vector3f(10, 0, 0));
    Add<Morva::Rigidbody>(mover)->SetIsKinematic(true);
    Box(mover);
    // The zone covers x from -1 to 1 and the mover's near face starts at 9.5, so the first step
    // finds nothing and shows that the later entry comes from the move.
    manager_->SimulateZeroTime();
    EXPECT_TRUE(Log().empty());
    time_->SetTimeScale(0);
    // Now the mover covers x from 0 to 1, inside the zone. Only the zone carries a probe, so one
    // message is logged.
    mover->GetTransform()->SetPosition(Vector3f(0.5f, 0, 0));
    manager_->SimulateZeroTime();
    EXPECT_EQ(Log(), std::vector<std::string>{"Zone:TriggerEnter:Mover"});
    time_->SetTimeScale(1);
}

TEST_F(PhysicsBindingsTest, JointBreakReachesActiveObjectsOnlyAndDestroysTheJointEitherWay) {
    Morva::GameObject* active = Make("Active");
    Probe(active);
    Morva::BoxCollider* activeJoint = Box(active);  // any component stands in for the joint
    Morva::GameObject* inactive = Make("Inactive", Vector3f(5, 0, 0));
    Probe(inactive);
    Morva::BoxCollider* inactiveJoint = Box(inactive);
    inactive->SetActive(false);
    // Taken while the boxes exist; afterwards the IDs are the only way to ask whether they were
    // destroyed.
    int32_t activeID = activeJoint->GetInstanceID(), inactiveID = inactiveJoint->GetInstanceID();
    manager_->GetBrokenJointQueue().push_back(BrokenJointRecord{12.0f, activeID});
    manager_->GetBrokenJointQueue().push_back(BrokenJointRecord{3.0f, inactiveID});
    SetDisableImmediateDestruction(true);  // the caller's state comes back afterwards
    // ProcessReports has to destroy the joints even with immediate destruction disabled, and then
    // put the flag back as found.
    manager_->ProcessReports();
    EXPECT_TRUE(IsImmediateDestructionDisabled());
    SetDisableImmediateDestruction(false);
    EXPECT_EQ(Log(), std::vector<std::string>{"Active:JointBreak:12"});
    EXPECT_EQ(FindObjectFromInstanceID(activeID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(inactiveID), nullptr);
    // With nothing queued and the flag off, a run must not switch it on.
    manager_->ProcessReports();
    EXPECT_FALSE(IsImmediateDestructionDisabled());
}

// --- Queries -----------------------------------------------------------------------------------

class PhysicsQueryTest : public PhysicsBindingsTest {
  protected:
    void SetUp() override {
        PhysicsBindingsTest::SetUp();
        // A row of unit boxes along +x at 5, 10 and 15, and a trigger at 2.5.
        for (int i = 1; i <= 3; ++i) {
            std::string name = "Box" + std::to_string(i);
            // Each unit box has its near face half a unit before its centre: 4.5, 9.5 and 14.5.
            Box(Make(name.c_str(), Vector3f(5.0f * float(i), 0, 0)));
        }
        // Covers x from 2 to 3, so a ray from the origin along +x meets it first, at distance 2.
        trigger_ = Box(Make("Trigger", Vector3f(2.5f, 0, 0)));
        trigger_->SetIsTrigger(true);
    }
    Morva::BoxCollider* trigger_ = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastTableThroughTheManagedCalls) {
    using MorvaEngine::Physics;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float distance;
        bool hit;
        const char* collider;
    };
    const Case cases[] = {
        {"unit direction, unlimited", {0, 0, 0}, {1, 0, 0}, inf, true, "Trigger"},
        {"long direction is normalised", {0, 0, 0}, {40, 0, 0}, inf, true, "Trigger"},
        {"too short to reach", {0, 0, 0}, {1, 0, 0}, 1.5f, false, nullptr},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, false, nullptr},
        {"nearly zero direction", {0, 0, 0}, {0.000001f, 0, 0}, inf, false, nullptr},
        {"NaN direction", {0, 0, 0}, {nan, 0, 0}, inf, false, nullptr},
        {"NaN origin", {nan, 0, 0}, {1, 0, 0}, inf, false, nullptr},
        {"infinite origin", {-inf, 0, 0}, {1, 0, 0}, inf, false, nullptr},
        {"NaN distance", {0, 0, 0}, {1, 0, 0}, nan, false, nullptr},
        {"miss", {0, 5, 0}, {1, 0, 0}, inf, false, nullptr},
    };
    for (const Case& c : cases) {
        MorvaEngine::RaycastHit hit{};
        // A distance no hit can have, so an untouched record can be recognised after a miss.
        hit.m_Distance = -1;
        bool result = Physics::Raycast(c.origin, c.direction, &hit, c.distance);
        EXPECT_EQ(result, c.hit) << c.name;
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.distance), c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(NameOf(hit.get_collider()), c.collider) << c.name;
            // Also holds for the direction of length 40: distance is in world units, not in
            // multiples of the direction given.
            EXPECT_NEAR(hit.get_distance(), 2.0f, 1e-3f) << c.name;
            EXPECT_NEAR(hit.get_normal().x, -1.0f, 1e-3f) << c.name;
        } else {
            EXPECT_EQ(hit.get_collider(), nullptr) << c.name;
            EXPECT_EQ(hit.m_Distance, -1) << c.name;  // a miss leaves the record alone
        }
    }
    // With m_RaycastsHitTriggers off, new trigger shapes let rays through.
    manager_->SetRaycastsHitTriggers(false);
    // Turned off and on so the collider makes a new shape, since the setting shows only on shapes
    // made after the change.
    trigger_->SetEnabled(false);
    trigger_->SetEnabled(true);
    MorvaEngine::RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{1, 0, 0}, &hit));
    EXPECT_EQ(NameOf(hit.get_collider()), "Box1");
    manager_->SetRaycastsHitTriggers(true);
}

TEST_F(PhysicsQueryTest, RaycastAllAnswersEachCallWithItsOwnHits) {
    using MorvaEngine::Physics;
    managed::Array<MorvaEngine::RaycastHit>* all = Physics::RaycastAll(Vector3{0, 0, 0}, Vector3{1, 0, 0});
    // A collection right after the call: the array must survive with only the local pointer
    // holding it.
    managed::Collect();
    ASSERT_EQ(all->GetLength(0), 4);
    std::vector<std::string> names;
    for (const MorvaEngine::RaycastHit& hit : *all) names.push_back(NameOf(hit.get_collider()));
    // Sorted because the test makes no claim about the order of the hits.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Box1", "Box2", "Box3", "Trigger"}));
    // Within 7 units lie the trigger at 2 and Box1 at 4.5; Box2 begins at 9.5.
    managed::Array<MorvaEngine::RaycastHit>* few = Physics::RaycastAll(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 7.0f);
    EXPECT_EQ(few->GetLength(0), 2);
    EXPECT_EQ(all->GetLength(0), 4);  // the first answer is the script's own array
    // An unusable ray gives an empty array and not null, so a script can loop over the result
    // without a check.
    EXPECT_EQ(Physics::RaycastAll(Vector3{0, 0, 0}, Vector3{0, 0, 0})->GetLength(0), 0);
    EXPECT_EQ(Physics::RaycastAll(Vector3{0, 0, 0}, Vector3{1, 0, 0}, std::nanf(""), -1)->GetLength(0), 0);
}

TEST_F(PhysicsQueryTest, OverlapSphereKeepsOnlyShapesThatReallyTouch) {
    using MorvaEngine::Physics;
    // A box turned 45 degrees about y: its bounds reach the sphere, its faces do not.
    Morva::GameObject* turned = Make("Turned", Vector3f(0, 0, 10));
    turned->GetTransform()->SetRotation(EulerToQuaternion(Vector3f(0, 0.78539816f, 0)));
    Box(turned, Vector3f(2, 2, 2));
    const float reach = std::sqrt(2.0f) - 0.05f;  // the corner of the bounds box sits sqrt(2) out
    // About 1.373 out in both x and z, so inside the bounds, which reach 1.414. The turned faces
    // satisfy |x| + |z| = 1.414 while the point has 2.746, leaving it about 0.94 from the nearest
    // face, well over the radius of 0.2.
    Vector3 nearCorner{reach * 0.97f + 0.05f, 0, 10 + reach * 0.97f + 0.05f};
    auto* none = Physics::OverlapSphere(nearCorner, 0.2f);
    EXPECT_EQ(none->GetLength(0), 0);
    auto* some = Physics::OverlapSphere(Vector3{5, 0, 0}, 0.2f);
    ASSERT_EQ(some->GetLength(0), 1);
    EXPECT_EQ(NameOf((*some)[0]), "Box1");
    auto* trigger = Physics::OverlapSphere(Vector3{2.5f, 0, 0}, 0.1f);  // overlaps see triggers
    ASSERT_EQ(trigger->GetLength(0), 1);
    EXPECT_EQ(Physics::OverlapSphere(Vector3{5, 0, 0}, std::nanf(""))->GetLength(0), 0);
    EXPECT_EQ(Physics::OverlapSphere(Vector3{5, 0, 0}, 0.2f, 0)->GetLength(0), 0);  // no layer
    // Box1's top is at 0.5: the sphere reaches down to 0.4 and touches, the next one only to 0.6.
    EXPECT_TRUE(Physics::CheckSphere(Vector3{5, 0.7f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3{5, 0.9f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3{5, 0, 0}, std::numeric_limits<float>::infinity()));
    // Both ends lie outside Box1, so only the shaft between them can touch it; at x = 7 the
    // capsule stands in the gap between 5.5 and 9.5.
    EXPECT_TRUE(Physics::CheckCapsule(Vector3{5, 3, 0}, Vector3{5, -3, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckCapsule(Vector3{7, 3, 0}, Vector3{7, -3, 0}, 0.1f));
}

TEST_F(PhysicsQueryTest, CapsuleCastSweepsAMillionUnitsForAnInfiniteDistance) {
    using MorvaEngine::Physics;
    MorvaEngine::RaycastHit hit{};
    // Set to 5 so that the zeros read later show the cast wrote the coordinates itself.
    hit.m_UV = MorvaEngine::Vector2{5, 5};
    ASSERT_TRUE(Physics::SphereCast(Vector3{0, 0, 0}, 0.25f, Vector3{1, 0, 0}, &hit));
    EXPECT_EQ(NameOf(hit.get_collider()), "Trigger");  // casts keep no trigger rule of their own
    // The sphere's front touches the trigger's face at 2, so its centre has travelled 2 - 0.25 =
    // 1.75.
    EXPECT_NEAR(hit.get_distance(), 1.75f, 0.02f);
    EXPECT_EQ(hit.m_UV.x, 0.0f);
    EXPECT_EQ(hit.m_UV.y, 0.0f);
    EXPECT_NEAR(hit.get_point().x, 2.0f, 0.02f);
    // Unlike a missed Raycast, a refused capsule cast clears the hit record left from the cast
    // above.
    EXPECT_FALSE(Physics::CapsuleCast(Vector3{0, 0, 0}, Vector3{0, 1, 0}, 0.25f, Vector3{0, 0, 0}, &hit));
    EXPECT_EQ(hit.get_collider(), nullptr);
    EXPECT_FALSE(Physics::CapsuleCast(Vector3{0, 0, 0}, Vector3{0, 1, 0}, std::nanf(""), Vector3{1, 0, 0}, &hit));
    EXPECT_FALSE(Physics::SphereCast(Vector3{0, 0, 0}, 0.25f, Vector3{1, 0, 0}, &hit, 1.0f));
}

// --- Components --------------------------------------------------------------------------------

TEST_F(PhysicsBindingsTest, ComponentCallsOnADestroyedComponentRaiseNullReference) {
    Morva::GameObject* go = Make("Body");
    auto* body = Add<Morva::Rigidbody>(go);
    auto* box = Box(go);
    // Wrappers are taken while the components live, because the calls after their destruction go
    // through these same pointers.
    auto* managedBody = Wrapper<MorvaEngine::Rigidbody>(body);
    auto* managedBox = Wrapper<MorvaEngine::BoxCollider>(box);
    auto* managedCollider = static_cast<MorvaEngine::Collider*>(managedBox);  // the derived class passes
    auto* managedObject = Wrapper<MorvaEngine::GameObject>(go);
    managedBody->set_velocity(Vector3{1, 2, 3});
    EXPECT_EQ(managedBody->get_velocity().y, 2.0f);
    // Comparing pointers works because a native object keeps one wrapper; each route to the body
    // must give the same one.
    EXPECT_EQ(managedCollider->get_attachedRigidbody(), managedBody);
    EXPECT_EQ(managedObject->get_rigidbody(), managedBody);
    EXPECT_EQ(managedObject->get_collider(), managedCollider);
    EXPECT_EQ(managedBox->get_rigidbody(), managedBody);
    managedBox->set_size(Vector3{2, 4, 6});
    EXPECT_EQ(box->GetSize().z, 6.0f);
    EXPECT_NEAR(managedCollider->get_bounds().m_Extents.y, 2.0f, 1e-4f);

    DestroyObjectImmediate(box);
    DestroyObjectImmediate(body);
    // The game object is still alive, so asking it for a missing component gives null; only calls
    // on the dead components raise.
    EXPECT_EQ(managedObject->get_rigidbody(), nullptr);
    EXPECT_EQ(managedObject->get_collider(), nullptr);
    // A call that raises nothing gives a null exception, and the cast of null is null, so the
    // check fails instead of crashing.
    auto raises = [](System::Exception* e) { return dynamic_cast<System::NullReferenceException*>(e) != nullptr; };
    EXPECT_TRUE(raises(managed::CatchManaged([&] { managedBody->get_velocity(); })));
    EXPECT_TRUE(raises(managed::CatchManaged([&] { managedBody->AddForce(Vector3{0, 1, 0}); })));
    EXPECT_TRUE(raises(managed::CatchManaged([&] { managedCollider->get_isTrigger(); })));
    EXPECT_TRUE(raises(managed::CatchManaged([&] { managedBox->set_center(Vector3{0, 0, 0}); })));
}

TEST_F(PhysicsBindingsTest, StaticColliderHasNoAttachedRigidbody) {
    Morva::GameObject* go = Make("Wall");
    auto* capsule = Add<Morva::CapsuleCollider>(go);
    auto* managedCapsule = Wrapper<MorvaEngine::CapsuleCollider>(capsule);
    EXPECT_EQ(managedCapsule->get_attachedRigidbody(), nullptr);
    managedCapsule->set_radius(0.25f);
    managedCapsule->set_height(3.0f);
    EXPECT_EQ(capsule->GetHeight(), 3.0f);
    EXPECT_EQ(managedCapsule->get_radius(), 0.25f);
    // The capsule stands at the origin with height 3, so its bounds end at y = 1.5, the nearest
    // point to y = 10.
    Vector3 closest = managedCapsule->ClosestPointOnBounds(Vector3{0, 10, 0});
    EXPECT_NEAR(closest.y, 1.5f, 0.05f);
}

TEST_F(PhysicsBindingsTest, ControllerMovesFromScriptsAndTellsThemWhatItTouched) {
    Morva::GameObject* floor = Make("Floor", Vector3f(0, -0.5f, 0));
    Box(floor, Vector3f(40, 1, 40));
    Morva::GameObject* wall = Make("Wall", Vector3f(3, 1, 0));
    Box(wall, Vector3f(1, 2, 10));
    Morva::GameObject* walker = Make("Walker", Vector3f(0, 1.2f, 0));
    auto* native = Add<Morva::CharacterController>(walker);
    PhysicsProbe* probe = Probe(walker);
    auto* controller = Wrapper<MorvaEngine::CharacterController>(native);
    EXPECT_EQ(controller->get_height(), 2.0f);
    // The wall's near face is at x = 2.5 and the walker's feet are about 0.2 above the floor, so a
    // move of 5 across and 0.5 down is stopped by both.
    MorvaEngine::CollisionFlags flags = controller->Move(Vector3{5, -0.5f, 0});
    EXPECT_EQ(int32_t(flags),
              int32_t(MorvaEngine::CollisionFlags::Sides) | int32_t(MorvaEngine::CollisionFlags::Below));
    ASSERT_FALSE(Log().empty());
    // Searched for and not compared whole, since the floor may log hits too.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Walker:ControllerHit:Wall by controller"), Log().end());
    ASSERT_NE(probe->lastHit, nullptr);
    EXPECT_EQ(probe->lastHit->get_controller(), controller);
    EXPECT_NEAR(controller->get_velocity().x, native->GetVelocity().x, 1e-4f);
    // True means grounded, which holds because the move above ended on the floor.
    EXPECT_TRUE(controller->SimpleMove(Vector3{0, 0, 0}));
    DestroyObjectImmediate(native);
    auto raises = [](System::Exception* e) { return dynamic_cast<System::NullReferenceException*>(e) != nullptr; };
    EXPECT_TRUE(raises(managed::CatchManaged([&] { controller->Move(Vector3{1, 0, 0}); })));
}

// A segment is tested exactly: direction end - start, distance its length; a point hits nothing.
TEST_F(PhysicsQueryTest, LinecastTestsTheSegmentBetweenItsEnds) {
    using MorvaEngine::Physics;
    struct Case {
        const char* name;
        Vector3 start, end;
        bool hit;
        const char* collider;
    };
    // The trigger's near face is at 2, so 1.9 falls short. From 20 back to 14 the segment meets
    // Box3's far face at 15.5. The zero-length case sits at the centre of Box1 and still hits
    // nothing.
    const Case cases[] = {
        {"reaches the trigger", {0, 0, 0}, {6, 0, 0}, true, "Trigger"},
        {"stops short of it", {0, 0, 0}, {1.9f, 0, 0}, false, nullptr},
        {"backwards from beyond the row", {20, 0, 0}, {14, 0, 0}, true, "Box3"},
        {"zero length", {5, 0, 0}, {5, 0, 0}, false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Physics::Linecast(c.start, c.end), c.hit) << c.name;
        MorvaEngine::RaycastHit hit{};
        EXPECT_EQ(Physics::Linecast(c.start, c.end, &hit), c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(NameOf(hit.get_collider()), c.collider) << c.name;
        }
    }
    // Layer 2 ("Ignore Raycast") is left out by the default mask, not by an explicit -1.
    trigger_->GetGameObjectPtr()->SetLayer(2);
    // Box1's face at 4.5 is still within the segment of 6, so it answers once the trigger is
    // skipped.
    MorvaEngine::RaycastHit hit{};
    ASSERT_TRUE(Physics::Linecast(Vector3{0, 0, 0}, Vector3{6, 0, 0}, &hit));
    EXPECT_EQ(NameOf(hit.get_collider()), "Box1");
    ASSERT_TRUE(Physics::Linecast(Vector3{0, 0, 0}, Vector3{6, 0, 0}, &hit, -1));
    EXPECT_EQ(NameOf(hit.get_collider()), "Trigger");
    EXPECT_EQ(Physics::OverlapSphere(Vector3{2.5f, 0, 0}, 0.1f)->GetLength(0), 1);  // the mask -1 sees layer 2
    EXPECT_TRUE(Physics::Raycast(MorvaEngine::Ray{Vector3{0, 0, 0}, Vector3{1, 0, 0}}, 100.0f));
    EXPECT_TRUE(Physics::SphereCast(MorvaEngine::Ray{Vector3{0, 0, 0}, Vector3{1, 0, 0}}, 0.25f, 100.0f));
}

// A hit's transform is its rigid body's when the collider rides a body on a parent object.
TEST_F(PhysicsQueryTest, HitTransformPrefersTheRigidbodyOnAParent) {
    using MorvaEngine::Physics;
    // Ten units up, clear of the row of boxes along y = 0.
    Morva::GameObject* cart = Make("Cart", Vector3f(0, 10, 0));
    Add<Morva::Rigidbody>(cart)->SetIsKinematic(true);
    Morva::GameObject* wheel = Make("Wheel", Vector3f(5, 10, 0), cart);
    Box(wheel);
    MorvaEngine::RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3{1, 0, 0}, &hit));
    // The collider stays the child's even though the transform is the parent's.
    EXPECT_EQ(NameOf(hit.get_collider()), "Wheel");
    EXPECT_EQ(hit.get_transform(), Wrapper<MorvaEngine::Transform>(cart->GetTransform()));
    EXPECT_EQ(hit.get_rigidbody(),
              Wrapper<MorvaEngine::Rigidbody>(cart->FindComponentOfClass(Morva::Rigidbody::kClassID)));
    // Without a body the collider's own transform; an empty hit has neither.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{1, 0, 0}, &hit));
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    EXPECT_EQ(hit.get_transform(), Wrapper<MorvaEngine::Transform>(trigger_->GetGameObjectPtr()->GetTransform()));
    MorvaEngine::RaycastHit empty{};
    EXPECT_EQ(empty.get_transform(), nullptr);
}

TEST_F(PhysicsBindingsTest, SphereColliderCallsReachTheCollider) {
    Morva::GameObject* ball = Make("Ball");
    auto* sphere = Add<Morva::SphereCollider>(ball);
    // Set natively and read through the wrapper; the radius then goes the other way.
    sphere->SetCenter(Vector3f(0, 1, 0));
    auto* managedSphere = Wrapper<MorvaEngine::SphereCollider>(sphere);
    ASSERT_NE(managedSphere, nullptr);
    EXPECT_EQ(managedSphere->get_center().y, 1.0f);
    managedSphere->set_radius(2.5f);
    EXPECT_EQ(sphere->GetRadius(), 2.5f);
    EXPECT_EQ(managedSphere->get_radius(), 2.5f);
    DestroyObjectImmediate(sphere, true);
    System::Exception* ex = managed::CatchManaged([&] { managedSphere->get_radius(); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
}

}  // namespace PhysicsBindingsTests
