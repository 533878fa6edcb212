// Rigidbody2D, the 2D colliders, the manager's write-back and the 2D contact messages.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// Objects are kept by instance ID instead of by pointer, so an entry can still be compared after
// its collider has been disabled or destroyed. An `other` of 0 means the message carried no
// collider.
struct Heard2D {
    std::string message;
    int receiver;  // instance ID of the game object
    int other;     // trigger: the other collider; collision: the view's collider
};
// Shared by the free handler function and the tests, hence at file scope. SetUp empties it, and
// tests clear it again before a phase they want to count separately.
std::vector<Heard2D> s_Heard2D;
// Runs inside the delivery of each recorded message, with the other side's collider.
std::function<void(Morva::Collider2D* other)> s_OnHeard2D;

// Listen2DMessages registers this handler for the Collider2D class, which is why the receiver can
// be cast to a collider without a check. It resolves the message name and the other side's
// collider, stores one entry, then gives the test's callback its turn.
void Record2DMessage(Morva::Object* receiver, int messageID, MessageData& data) {
    auto* collider = static_cast<Morva::Collider2D*>(receiver);
    std::string name;
    // The message arrives as a number, so it is matched against the six identifiers to recover a
    // readable name. An ID that matches none leaves the name empty, and Count then finds it under
    // no message name.
    for (const MessageIdentifier* id : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D,
                                        &kOnTriggerEnter2D, &kOnTriggerStay2D, &kOnTriggerExit2D})
        if (id->messageID == messageID) name = id->messageName;
    Morva::Collider2D* otherCollider = nullptr;
    // The payload pointer has two meanings. Collision messages are registered with the collision
    // parameter type and point at a ContactRecord2D, from which a view yields the collider.
    // Trigger messages are registered with the collider class ID and point at the collider itself.
    // Reading one as the other would reinterpret unrelated memory.
    if (data.type == kMessageCollision2DParameter)
        otherCollider = MakeCollision2DView(*reinterpret_cast<ContactRecord2D*>(data.data.pointer)).collider;
    else
        otherCollider = reinterpret_cast<Morva::Collider2D*>(data.data.pointer);
    int other = otherCollider != nullptr ? otherCollider->GetInstanceID() : 0;
    // The entry is stored before the callback runs, because the callback may disable the other
    // collider and cause further changes. The message that triggered it is therefore already
    // counted.
    s_Heard2D.push_back({name, collider->GetGameObjectPtr()->GetInstanceID(), other});
    if (s_OnHeard2D) s_OnHeard2D(otherCollider);
}

// Message handlers are registered by class and not per test, so the static flag lets the first
// SetUp do the work and later ones return at once. Collision and trigger messages get different
// parameter types here, and Record2DMessage relies on that difference.
void Listen2DMessages() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const MessageIdentifier* id : {&kOnCollisionEnter2D, &kOnCollisionStay2D, &kOnCollisionExit2D,
                                        &kOnTriggerEnter2D, &kOnTriggerStay2D, &kOnTriggerExit2D})
        Morva::GameObject::RegisterMessageHandler(
            Morva::Collider2D::kClassID, *id, &Record2DMessage,
            id == &kOnTriggerEnter2D || id == &kOnTriggerStay2D || id == &kOnTriggerExit2D
                ? Morva::Collider2D::kClassID
                : kMessageCollision2DParameter);
    // This comes after the loop so that all six registrations are in place when the handler tables
    // are initialised.
    Morva::GameObject::InitializeMessageHandlers();
    if (Physics2DManager* manager = GetPhysics2DManager()) manager->SetTransformMessagesEnabled(true);
}

// Fixture for the 2D tests: it adds a Physics2DSettings object and message recording to the shared
// physics world. Tests build objects, call Step2D, and then read transforms, library bodies or
// Count.
class Physics2DBodyTest : public physicstest::PhysicsWorld {
  protected:
    void SetUp() override {
        PhysicsWorld::SetUp();
        m_Settings = CreateObject<Physics2DSettings>();
        // The settings object takes its global slot before it is awakened, so code that looks the
        // settings up during AwakeAfterLoad or later finds this instance.
        SetGlobalManagerAt(kPhysics2DSettings, m_Settings);
        m_Settings->AwakeAfterLoad(0);
        Listen2DMessages();
        s_Heard2D.clear();
    }
    void TearDown() override {
        // The callback goes first: a test that stopped at a failed ASSERT may have left one
        // installed, and it must not run on messages sent while the world is torn down.
        s_OnHeard2D = nullptr;
        PhysicsWorld::TearDown();
        RecreateWorldIfEmpty();
        // The slot is emptied before the object is destroyed, so the global table does not hold a
        // pointer to freed settings.
        SetGlobalManagerAt(kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Settings);
    }
    // Drives the manager's FixedUpdate directly, which gives a test exact control over how many
    // physics steps run between two checks.
    void Step2D(int count = 1) {
        for (int i = 0; i < count; ++i) GetPhysics2DManager()->FixedUpdate();
    }
    // Sums the comparison results as 0 or 1. The receiver must still be alive, since its instance
    // ID is read here, and the other side of the contact is ignored.
    int Count(const std::string& message, Morva::GameObject* receiver) const {
        int n = 0;
        for (const Heard2D& h : s_Heard2D) n += h.message == message && h.receiver == receiver->GetInstanceID();
        return n;
    }
    // A static box floor 10 wide at y = 0, a dynamic box of the given size resting on it.
    Morva::GameObject* Floor() {
        // No Rigidbody2D is added, so the collider stays static. It is 1 high and centred on y =
        // 0, which puts its top at 0.5; a default box of size 1 therefore rests with its centre at
        // y = 1.
        Morva::GameObject* floor = MakeObject("Floor");
        Add<Morva::BoxCollider2D>(floor)->SetSize(Vector2f(10, 1));
        return floor;
    }
    Physics2DSettings* m_Settings = nullptr;
};

TEST_F(Physics2DBodyTest, BodyStartsAtTheTransformPoseWithTheZAngleOnly) {
    Morva::GameObject* turned = MakeObject("Turned", Vector3f(2, 3, 7));
    // The quaternion holds the half angle: sin and cos of pi/4 about z describe a turn of pi/2,
    // which is the body angle expected below. The second object gets the same turn about x, which
    // has no z part and must give angle 0.
    turned->GetTransform()->SetRotation(
        Quaternionf(0, 0, std::sin(0.25f * 3.14159265f), std::cos(0.25f * 3.14159265f)));
    Morva::GameObject* tilted = MakeObject("Tilted");
    tilted->GetTransform()->SetRotation(
        Quaternionf(std::sin(0.25f * 3.14159265f), 0, 0, std::cos(0.25f * 3.14159265f)));
    Morva::Rigidbody2D* a = Add<Morva::Rigidbody2D>(turned);
    Morva::Rigidbody2D* b = Add<Morva::Rigidbody2D>(tilted);
    ASSERT_NE(a->GetBody(), nullptr);
    EXPECT_NEAR(a->GetBody()->GetAngle(), 3.14159265f / 2, 1e-5f);
    EXPECT_EQ(a->GetBody()->GetPosition().x, 2.0f);
    EXPECT_EQ(a->GetBody()->GetPosition().y, 3.0f);
    EXPECT_NEAR(b->GetBody()->GetAngle(), 0.0f, 1e-6f);
}

// Setting a mass, adding fixtures and changing the body type each make the library recompute or
// drop its mass data. The checks after each step show that the component's stored mass of 3 is put
// back.
TEST_F(Physics2DBodyTest, MassRuleHoldsAfterEveryLibraryReset) {
    Morva::GameObject* go = MakeObject("Body");
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(go);
    body->SetMass(3);
    EXPECT_FLOAT_EQ(body->GetBody()->GetMass(), 3.0f) << "no fixture: the stored mass";
    EXPECT_FLOAT_EQ(body->GetBody()->GetInertia(), 1.0f) << "no fixture: inertia 1";
    Morva::BoxCollider2D* box = Add<Morva::BoxCollider2D>(go);
    box->SetSize(Vector2f(2, 4));
    EXPECT_FLOAT_EQ(body->GetBody()->GetMass(), 3.0f) << "density never sets the mass";
    // A 2 x 4 box of mass 3 about its centre: m (w^2 + h^2) / 12, plus the rounded corners' share.
    float inertia = body->GetBody()->GetInertia();
    // With mass 3 and sides 2 and 4 the formula gives 3 * 20 / 12 = 5.
    EXPECT_NEAR(inertia, 3.0f * (4 + 16) / 12.0f, 0.1f);
    // The trigger sits 5 units off the body's centre, so counting it would raise the inertia
    // clearly and the equality below would fail.
    Morva::GameObject* child = MakeObject("Trigger", Vector3f(5, 0, 0), go);
    CircleCollider2D* trigger = Add<CircleCollider2D>(child);
    trigger->SetIsTrigger(true);
    EXPECT_EQ(trigger->GetAttachedRigidbody(), body) << "a child's collider sits on the parent's body";
    EXPECT_FLOAT_EQ(body->GetBody()->GetInertia(), inertia) << "a trigger adds nothing to the inertia";
    body->SetFixedAngle(true);
    EXPECT_EQ(body->GetBody()->GetInertia(), 0.0f);
    // Box2D gives a kinematic body mass 0. The stored 3 has to survive this, because it is
    // expected back once the body is dynamic again.
    body->SetIsKinematic(true);
    EXPECT_EQ(body->GetBody()->GetMass(), 0.0f);
    body->SetIsKinematic(false);
    EXPECT_FLOAT_EQ(body->GetBody()->GetMass(), 3.0f);
}

TEST_F(Physics2DBodyTest, NonFiniteScriptValuesNeverReachTheWorld) {
    Morva::GameObject* go = MakeObject("Body");
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(go);
    Morva::BoxCollider2D* box = Add<Morva::BoxCollider2D>(go);
    CircleCollider2D* circle = Add<CircleCollider2D>(go);
    EdgeCollider2D* edge = Add<EdgeCollider2D>(go);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A valid velocity is set first, so the checks can tell a rejected write, which leaves (1, 2),
    // from one that resets the value to zero.
    body->SetVelocity(Vector2f(1, 2));
    body->SetVelocity(Vector2f(nan, 0));
    body->SetVelocity(Vector2f(0, inf));
    body->SetAngularVelocity(nan);
    body->AddForce(Vector2f(inf, 0), 1);
    body->AddForce(Vector2f(nan, 0), 0);
    body->SetMass(nan);
    body->SetGravityScale(nan);
    body->SetDrag(nan);
    body->SetAngularDrag(nan);
    box->SetSize(Vector2f(nan, 1));
    box->SetCenter(Vector2f(inf, 0));
    circle->SetRadius(nan);
    circle->SetCenter(Vector2f(0, nan));
    // One bad point is enough to refuse the whole list; SetPoints returns false instead of
    // dropping the point.
    const Vector2f badPoints[] = {Vector2f(0, 0), Vector2f(nan, 1)};
    EXPECT_FALSE(edge->SetPoints(badPoints, 2));
    EXPECT_EQ(body->GetVelocity().x, 1.0f);
    EXPECT_EQ(body->GetVelocity().y, 2.0f);
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
    EXPECT_EQ(box->GetSize().x, 1.0f);
    EXPECT_EQ(circle->GetRadius(), 0.5f);
    EXPECT_TRUE(std::isfinite(body->GetBody()->GetAngularVelocity()));
    // Stored values: the checks repair them before they are applied.
    Morva::GameObject* stored = MakeObject("Stored");
    Morva::BoxCollider2D* storedBox = Add<Morva::BoxCollider2D>(stored);
    // Disabled first, so that no fixture is built from the infinite size planted below before
    // CheckConsistency has repaired it.
    storedBox->SetEnabled(false);
    storedBox->SetSize(Vector2f(2, 2));
    // Writing through the returned reference bypasses the check in SetSize, which imitates a bad
    // value arriving from stored data.
    const_cast<Vector2f&>(storedBox->GetSize()) = Vector2f(inf, 2);
    storedBox->CheckConsistency();
    EXPECT_EQ(storedBox->GetSize().x, 1.0f);
    // The height was a finite 2 and still comes back as 1: one bad component resets the whole size
    // to the default.
    EXPECT_EQ(storedBox->GetSize().y, 1.0f);
    Step2D(3);
    b2Vec2 p = body->GetBody()->GetPosition();
    EXPECT_TRUE(p.IsValid());
}

TEST_F(Physics2DBodyTest, ShapeRules) {
    Morva::GameObject* go = MakeObject("Shapes");
    Morva::BoxCollider2D* box = Add<Morva::BoxCollider2D>(go);
    EXPECT_EQ(box->GetFixtures().size(), 1u);
    // A zero size is raised to 1e-4 and stored, yet that is still too small for a polygon. The
    // collider then exists without any fixture, so callers cannot assume GetFixtures has an
    // element.
    box->SetSize(Vector2f(0, 0));
    EXPECT_EQ(box->GetSize().x, 1e-4f);
    EXPECT_TRUE(box->GetFixtures().empty()) << "a 1e-4 box fails the polygon test";
    Morva::GameObject* scaled = MakeObject("Scaled");
    // A circle cannot be stretched, so the larger absolute scale of x and y is applied: 0.5 *
    // max(2, 3) = 1.5. The minus sign of the y scale is dropped.
    scaled->GetTransform()->SetLocalScale(Vector3f(2, -3, 1));
    CircleCollider2D* circle = Add<CircleCollider2D>(scaled);
    ASSERT_EQ(circle->GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(circle->GetFixtures()[0]->GetShape()->m_radius, 1.5f);
    EdgeCollider2D* edge = Add<EdgeCollider2D>(MakeObject("Edge"));
    // Coinciding points are accepted as data, hence true, but they collapse to a single point and
    // no chain can be built from them.
    const Vector2f same[] = {Vector2f(1, 1), Vector2f(1, 1), Vector2f(1, 1)};
    EXPECT_TRUE(edge->SetPoints(same, 3));
    EXPECT_TRUE(edge->GetFixtures().empty());
    // The points are 0.01 apart, just above Box2D's linear slop of 0.005, so they stay distinct
    // and form a chain with one segment.
    const Vector2f close[] = {Vector2f(0, 0), Vector2f(0.01f, 0)};
    EXPECT_TRUE(edge->SetPoints(close, 2));
    ASSERT_EQ(edge->GetFixtures().size(), 1u);
    EXPECT_EQ(static_cast<b2ChainShape*>(edge->GetFixtures()[0]->GetShape())->GetChildCount(), 1);
    EXPECT_FALSE(edge->SetPoints(close, 1));
    EXPECT_TRUE(edge->OverlapPoint(Vector2f(5, 5)) == false);
    // The point is 1 unit from the centre: inside the scaled radius of 1.5, but outside the
    // unscaled 0.5.
    EXPECT_TRUE(circle->OverlapPoint(Vector2f(1, 0)));
    // Disabling removes the fixtures and enabling builds them anew, so fixture pointers must not
    // be kept across this change.
    circle->SetEnabled(false);
    EXPECT_TRUE(circle->GetFixtures().empty());
    circle->SetEnabled(true);
    EXPECT_EQ(circle->GetFixtures().size(), 1u);
}

TEST_F(Physics2DBodyTest, ShapesFarFromTheBodyNeverReachTheLibrary) {
    // Beyond 1e6 from the body's origin the library's time-of-impact and mass arithmetic assert.
    Morva::GameObject* go = MakeObject("Far");
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(go);
    Morva::BoxCollider2D* box = Add<Morva::BoxCollider2D>(go);
    // Each collider breaks the range in its own way: the box by its size, the circle by its centre
    // although its radius is small, and the edge by a single point.
    box->SetSize(Vector2f(1e30f, 1));
    EXPECT_TRUE(box->GetFixtures().empty());
    CircleCollider2D* circle = Add<CircleCollider2D>(go);
    circle->SetCenter(Vector2f(2e6f, 0));
    EXPECT_TRUE(circle->GetFixtures().empty());
    EdgeCollider2D* edge = Add<EdgeCollider2D>(go);
    const Vector2f far[] = {Vector2f(0, 0), Vector2f(5e6f, 0)};
    edge->SetPoints(far, 2);
    EXPECT_TRUE(edge->GetFixtures().empty());
    // Within range but far off-centre: the inertia about the centre is lost in the float sum; the
    // body keeps its mass and stops turning instead of handing the library a non-positive inertia.
    box->SetSize(Vector2f(1, 1));
    // The far side lies at 999000.5, still below 1e6, so the fixture is built. The offset
    // contributes about 1e12 to the inertia, where neighbouring floats are 65536 apart, and the
    // box's own 1/6 vanishes in that.
    box->SetCenter(Vector2f(999000, 0));
    ASSERT_EQ(box->GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(body->GetBody()->GetMass(), 1.0f);
    EXPECT_GE(body->GetBody()->GetInertia(), 0.0f);
    Step2D(5);
    EXPECT_TRUE(body->GetBody()->GetPosition().IsValid());
}

TEST_F(Physics2DBodyTest, ConvexPolygonTest) {
    const Vector2f square[] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    const Vector2f collinear[] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0)};
    // These corners are 0.001 apart, less than the distance at which Box2D merges polygon
    // vertices, so fewer than three remain.
    const Vector2f welded[] = {Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(0, 0.001f)};
    const Vector2f nonFinite[] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, std::numeric_limits<float>::infinity())};
    EXPECT_TRUE(IsValidPolygon2D(square, 4));
    EXPECT_FALSE(IsValidPolygon2D(collinear, 3));
    EXPECT_FALSE(IsValidPolygon2D(welded, 3));
    EXPECT_FALSE(IsValidPolygon2D(nonFinite, 3));
    // Counts outside 3 to 8, the vertex limit of a Box2D polygon, are refused. The call with 9
    // passes an array of 4 points, so it depends on the count being checked before any point is
    // read.
    EXPECT_FALSE(IsValidPolygon2D(square, 2));
    EXPECT_FALSE(IsValidPolygon2D(square, 9));
}

// The box starts 0.2 above its resting height and tilted by 0.2 radians about x. The simulation
// knows x, y and the z angle, so the write-back has to merge its result with the z position and
// the tilt already in the transform.
TEST_F(Physics2DBodyTest, FallingBoxIsWrittenBackAndHearsEnterStayExit) {
    Morva::GameObject* floor = Floor();
    Morva::GameObject* box = MakeObject("Box", Vector3f(0, 1.2f, 4));
    box->GetTransform()->SetRotation(Quaternionf(std::sin(0.1f), 0, 0, std::cos(0.1f)));
    Add<Morva::BoxCollider2D>(box);
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(box);
    Step2D(30);
    Vector3f position = box->GetTransform()->GetPosition();
    EXPECT_NEAR(position.y, 1.0f, 0.05f) << "rests on the floor";
    EXPECT_EQ(position.z, 4.0f) << "z is kept";
    Quaternionf q = box->GetTransform()->GetRotation();
    EXPECT_NEAR(q.x, std::sin(0.1f), 1e-3f) << "the tilt about x is kept";
    EXPECT_EQ(Count("OnCollisionEnter2D", box), 1);
    EXPECT_EQ(Count("OnCollisionEnter2D", floor), 1);
    // Stay repeats while the contact lasts, so a lower bound is checked; the exact number depends
    // on the step in which the box lands.
    EXPECT_GT(Count("OnCollisionStay2D", box), 5);
    // The body lifted from script: the pair ends with one Exit each.
    s_Heard2D.clear();
    // Clearing the velocity and then moving the box 4 units up separates the pair at once, so a
    // single step is enough for both sides to hear Exit.
    body->SetVelocity(Vector2f(0, 0));
    box->GetTransform()->SetPosition(Vector3f(0, 5, 4));
    Step2D(1);
    EXPECT_EQ(Count("OnCollisionExit2D", box), 1);
    EXPECT_EQ(Count("OnCollisionExit2D", floor), 1);
    EXPECT_EQ(Count("OnCollisionEnter2D", box), 0);
}

TEST_F(Physics2DBodyTest, RebuildingATouchingColliderSendsNoNewEnterAndDisablingSendsNoExit) {
    Morva::GameObject* floor = Floor();
    Morva::GameObject* box = MakeObject("Box", Vector3f(0, 1, 0));
    Morva::BoxCollider2D* collider = Add<Morva::BoxCollider2D>(box);
    Add<Morva::Rigidbody2D>(box);
    Step2D(5);
    ASSERT_EQ(Count("OnCollisionEnter2D", box), 1);
    // A new size replaces the fixture, so the library drops its contact and starts another. The
    // pair's own record spans both, which is why the Enter count stays at 1 and no Exit appears.
    collider->SetSize(Vector2f(1.01f, 1));
    Step2D(2);
    EXPECT_EQ(Count("OnCollisionEnter2D", box), 1) << "the record resumes";
    EXPECT_EQ(Count("OnCollisionExit2D", box), 0);
    s_Heard2D.clear();
    // The pair was already touching, so switching to a trigger changes the kind of message but not
    // the state of the pair: the next step sends Stay, not a second Enter.
    collider->SetIsTrigger(true);
    Step2D(1);
    EXPECT_EQ(Count("OnTriggerStay2D", floor), 1) << "later messages are trigger messages";
    EXPECT_EQ(Count("OnTriggerEnter2D", floor), 0);
    s_Heard2D.clear();
    collider->SetEnabled(false);
    Step2D(2);
    EXPECT_TRUE(s_Heard2D.empty()) << "a disabled collider leaves without Exit";
}

// Runs the same scene with the setting on and off. When on, a collider changed inside a callback
// ends delivery for that contact, so one Enter is heard; when off, the second side still gets its
// own, which makes two.
TEST_F(Physics2DBodyTest, ChangeStopsCallbacksDecidesWhetherTheOtherSideHearsTheMessage) {
    for (bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "on" : "off");
        m_Settings->m_ChangeStopsCallbacks = stops;
        Morva::GameObject* floor = Floor();
        Morva::GameObject* box = MakeObject("Box", Vector3f(0, 1, 0));
        Add<Morva::BoxCollider2D>(box);
        Add<Morva::Rigidbody2D>(box);
        s_Heard2D.clear();
        // The first receiver (side A) disables the other side's collider inside its Enter.
        s_OnHeard2D = [](Morva::Collider2D* other) {
            // The enabled check keeps the callback from disabling a collider twice. With the
            // setting off, the second receiver runs this as well and disables the first side's
            // collider in turn.
            if (other != nullptr && other->GetEnabled()) other->SetEnabled(false);
        };
        Step2D(3);
        s_OnHeard2D = nullptr;
        // The two counts are added because the check does not depend on which object the library
        // treats as side A.
        EXPECT_EQ(Count("OnCollisionEnter2D", floor) + Count("OnCollisionEnter2D", box), stops ? 1 : 2);
        // Both objects must be gone before the next pass, otherwise its new floor and box would
        // overlap the old ones and add messages.
        DestroyObjectImmediate(box, true);
        DestroyObjectImmediate(floor, true);
    }
    m_Settings->m_ChangeStopsCallbacks = false;
}

TEST_F(Physics2DBodyTest, RootMotionMovesKinematicBodiesAndDrivesDynamicOnes) {
    Morva::GameObject* go = MakeObject("Rooted", Vector3f(1, 2, 0));
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(go);
    body->SetIsKinematic(true);
    const float half = 0.25f * 3.14159265f;
    // The record carries a move of (0.5, -1), a turn of 90 degrees about z and a `handled` flag
    // that starts false. From (1, 2) the kinematic body is expected at (1.5, 1) with an angle of
    // pi/2.
    AnimatorMoveRecord record{Vector3f(0.5f, -1, 0), Quaternionf(0, 0, std::sin(half), std::cos(half)), 1, false};
    body->AnimatorMove(record);
    EXPECT_TRUE(record.handled);
    EXPECT_FLOAT_EQ(body->GetBody()->GetPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(body->GetBody()->GetPosition().y, 1.0f);
    EXPECT_NEAR(body->GetBody()->GetAngle(), 2 * half, 1e-5f);
    // The flag was set by the first call, so a second call must not add the move again; x would
    // otherwise reach 2.
    body->AnimatorMove(record);
    EXPECT_FLOAT_EQ(body->GetBody()->GetPosition().x, 1.5f) << "a handled record is left alone";
    body->SetIsKinematic(false);
    // On a dynamic body the turn is carried out through the angular velocity. The script's 30 is
    // kept aside, so GetAngularVelocity keeps reporting it while the library body spins at another
    // speed.
    body->SetAngularVelocity(30);
    AnimatorMoveRecord turn{Vector3f(0, 0, 0), Quaternionf(0, 0, std::sin(half), std::cos(half)), 1, false};
    // The angle is put back to 0 through the library body, so the 90 degree target lies in the
    // positive direction and the sign checked at the end is known.
    body->GetBody()->SetTransform(body->GetBody()->GetPosition(), 0);
    body->AnimatorMove(turn);
    EXPECT_NEAR(body->GetAngularVelocity(), 30.0f, 1e-3f) << "the script's value while the turn runs";
    EXPECT_GT(body->GetBody()->GetAngularVelocity(), 0.0f) << "turning towards the target this step";
}

TEST_F(Physics2DBodyTest, OverlappingStaticsNeverContactAndTriggersHearTheBodyOnce) {
    Morva::GameObject* a = MakeObject("A");
    Add<Morva::BoxCollider2D>(a);
    Morva::GameObject* b = MakeObject("B", Vector3f(0.2f, 0, 0));
    Add<Morva::BoxCollider2D>(b)->SetIsTrigger(true);
    Step2D(2);
    EXPECT_TRUE(s_Heard2D.empty()) << "the library pairs no two bodies that are both not dynamic";
    // At (0, 0.3) the circle overlaps both static boxes, and with gravity off it stays there. As a
    // dynamic body it makes the library create the pairs that the two statics could not form
    // between themselves.
    Morva::GameObject* falling = MakeObject("Falling", Vector3f(0, 0.3f, 0));
    Add<CircleCollider2D>(falling);
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(falling);
    body->SetGravityScale(0);
    Step2D(1);
    EXPECT_EQ(Count("OnTriggerEnter2D", b), 1);
    EXPECT_EQ(Count("OnTriggerEnter2D", falling), 1) << "collider and body share a game object: one message";
    EXPECT_EQ(Count("OnCollisionEnter2D", a), 1);
}

TEST_F(Physics2DBodyTest, OneRecordForAllLibraryContactsOfAColliderPair) {
    // A chain floor (one-sided, solid above: its points run right to left) under a box that spans
    // its middle vertex: two library contacts, one Enter; the Exit only after both ended.
    Morva::GameObject* floor = MakeObject("ChainFloor");
    EdgeCollider2D* edge = Add<EdgeCollider2D>(floor);
    // The middle vertex is at x = 0 and the box covers -0.5 to 0.5, so it touches both segments.
    // The order of the points decides which side is solid; reversed, the box would fall through.
    const Vector2f line[] = {Vector2f(5, 0), Vector2f(0, 0), Vector2f(-5, 0)};
    ASSERT_TRUE(edge->SetPoints(line, 3));
    Morva::GameObject* box = MakeObject("Box", Vector3f(0, 0.6f, 0));
    Add<Morva::BoxCollider2D>(box);
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(box);
    // Without rotation the box stays flat, so both segments keep touching and the contact count of
    // 2 is stable.
    body->SetFixedAngle(true);
    Step2D(20);
    EXPECT_EQ(GetPhysics2DWorld()->GetContactCount(), 2);
    EXPECT_NEAR(box->GetTransform()->GetPosition().y, 0.5f, 0.05f);
    EXPECT_EQ(Count("OnCollisionEnter2D", box), 1);
    EXPECT_EQ(Count("OnCollisionEnter2D", floor), 1);
    EXPECT_EQ(Count("OnCollisionExit2D", box), 0);
    body->SetVelocity(Vector2f(0, 0));
    box->GetTransform()->SetPosition(Vector3f(0, 5, 0));
    Step2D(1);
    EXPECT_EQ(Count("OnCollisionExit2D", box), 1);
}

// A collider belongs to the nearest body at or above its game object. Destroying that body must
// hand its fixtures to the next body up the hierarchy and not leave them without one.
TEST_F(Physics2DBodyTest, SleepingBodyIsLeftAloneAndRemovingABodyMovesFixturesUp) {
    Morva::GameObject* parent = MakeObject("Parent", Vector3f(0, 10, 0));
    Morva::Rigidbody2D* parentBody = Add<Morva::Rigidbody2D>(parent);
    Morva::GameObject* child = MakeObject("Child", Vector3f(1, 10, 0), parent);
    Morva::BoxCollider2D* collider = Add<Morva::BoxCollider2D>(child);
    Morva::Rigidbody2D* childBody = Add<Morva::Rigidbody2D>(child);
    EXPECT_EQ(collider->GetAttachedRigidbody(), childBody);
    DestroyObjectImmediate(childBody, true);
    EXPECT_EQ(collider->GetAttachedRigidbody(), parentBody);
    parentBody->SetSleepingMode(2);
    // The body hangs in the air at y = 10, so five simulated steps would lower it. An exact 10
    // afterwards shows that it was neither moved nor written back.
    parentBody->Sleep();
    Step2D(5);
    EXPECT_EQ(parent->GetTransform()->GetPosition().y, 10.0f) << "a sleeping body is not written back";
    // Changing the mode also wakes the body, after which gravity acts again and the height drops.
    parentBody->SetSleepingMode(0);
    EXPECT_FALSE(parentBody->IsSleeping());
    Step2D(5);
    EXPECT_LT(parent->GetTransform()->GetPosition().y, 10.0f);
}

TEST_F(Physics2DBodyTest, ChildCollidersFollowTheirBodyAndMoveWithTheirParent) {
    Morva::GameObject* a = MakeObject("A", Vector3f(0, 10, 0));
    Morva::Rigidbody2D* bodyA = Add<Morva::Rigidbody2D>(a);
    Morva::GameObject* b = MakeObject("B", Vector3f(20, 10, 0));
    Morva::Rigidbody2D* bodyB = Add<Morva::Rigidbody2D>(b);
    Morva::GameObject* child = MakeObject("Child", Vector3f(2, 10, 0), a);
    Morva::BoxCollider2D* collider = Add<Morva::BoxCollider2D>(child);
    ASSERT_EQ(collider->GetAttachedRigidbody(), bodyA);
    // Kept for comparing identity: an equal pointer after three steps shows that moving the child
    // along with its body was not mistaken for a script's move, which would rebuild the fixture.
    b2Fixture* fixture = collider->GetFixtures()[0];
    Step2D(3);
    EXPECT_EQ(collider->GetFixtures()[0], fixture) << "the write-back rebuilds nothing";
    EXPECT_NEAR(child->GetTransform()->GetPosition().y, a->GetTransform()->GetPosition().y, 1e-4f);
    // The child keeps its world position of x = 2 while the new body is at x = 20, so the shape
    // must be rebuilt around 2 - 20 = -18 in that body's frame.
    child->GetTransform()->SetParent(b->GetTransform(), true);
    EXPECT_EQ(collider->GetAttachedRigidbody(), bodyB) << "reparented under another body";
    b2Vec2 local = static_cast<b2PolygonShape*>(collider->GetFixtures()[0]->GetShape())->m_centroid;
    EXPECT_NEAR(local.x, -18.0f, 1e-3f) << "in the new body's frame";
    child->SetActive(false);
    EXPECT_TRUE(collider->GetFixtures().empty());
    child->SetActive(true);
    EXPECT_EQ(collider->GetAttachedRigidbody(), bodyB);
}

TEST_F(Physics2DBodyTest, AngularVelocityAndKinematicRules) {
    Morva::GameObject* go = MakeObject("Spinner");
    Add<CircleCollider2D>(go);
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(go);
    body->SetAngularVelocity(90);
    EXPECT_NEAR(body->GetAngularVelocity(), 90.0f, 1e-3f);
    // From here the library body's angular velocity serves the turn. A value set by a script in
    // the meantime is saved and reported, and RestoreAngularState hands it to the library body.
    body->SetTargetAngle(1.0f);
    body->SetAngularVelocity(45);
    EXPECT_NEAR(body->GetAngularVelocity(), 45.0f, 1e-3f) << "the saved value while turning";
    body->RestoreAngularState();
    // The component works in degrees per second and Box2D in radians, hence the factor 180 / pi.
    EXPECT_NEAR(body->GetBody()->GetAngularVelocity() * 57.29578f, 45.0f, 1e-3f);
    body->SetVelocity(Vector2f(3, 0));
    body->SetIsKinematic(true);
    EXPECT_EQ(body->GetVelocity().x, 0.0f) << "turning kinematic stops the body";
    // The library body is put to sleep directly. An applied force would normally wake it, so
    // staying asleep shows that the force was dropped.
    body->GetBody()->SetAwake(false);
    body->AddForce(Vector2f(10, 0), 1);
    EXPECT_TRUE(body->IsSleeping()) << "forces on kinematic bodies do nothing";
}

TEST_F(Physics2DBodyTest, InterpolationClampsItsFraction) {
    Morva::GameObject* go = MakeObject("Interpolated", Vector3f(0, 0, 0));
    Morva::Rigidbody2D* body = Add<Morva::Rigidbody2D>(go);
    body->SetInterpolate(1);
    body->SetGravityScale(0);
    body->SetVelocity(Vector2f(50, 0));
    Step2D(2);  // the list is rebuilt in the first step, the pose saved in the second
    EXPECT_EQ(GetPhysics2DManager()->GetInterpolatedBodyCount(), 1u);
    ASSERT_TRUE(body->m_HasPreviousPose);
    // The body moves towards +x, so the previous pose lies left of the current one, and the
    // transform must land between them. A fraction outside 0 to 1 would place it beyond one of the
    // two.
    float previous = body->m_PreviousPosition.x, current = body->m_CurrentPosition.x;
    ASSERT_LT(previous, current);
    GetPhysics2DManager()->Interpolate();
    float x = go->GetTransform()->GetPosition().x;
    EXPECT_GE(x, previous - 1e-4f);
    EXPECT_LE(x, current + 1e-4f);
}

// --- Joints --------------------------------------------------------------------------------------

TEST_F(Physics2DBodyTest, JointCreationRules) {
    Morva::GameObject* a = MakeObject("A", Vector3f(0, 0, 0));
    a->GetTransform()->SetLocalScale(Vector3f(2, 3, 1));
    Morva::Rigidbody2D* bodyA = Add<Morva::Rigidbody2D>(a);
    Morva::GameObject* b = MakeObject("B", Vector3f(3, 0, 0));
    Morva::Rigidbody2D* bodyB = Add<Morva::Rigidbody2D>(b);

    HingeJoint2D* hinge = Add<HingeJoint2D>(a);
    hinge->m_UseLimits = true;
    // The limits are given in the wrong order. They are sorted before they reach the joint,
    // because Box2D requires lower <= upper, and converted from degrees to radians.
    hinge->m_AngleLimits.m_LowerAngle = 90;
    hinge->m_AngleLimits.m_UpperAngle = -45;
    // The anchor is stored unscaled; multiplied by the scale (2, 3) it becomes (2, 3) on the body.
    // The limit fields above are written directly, so the setter calls after them are what brings
    // them into the library joint.
    hinge->SetAnchor(Vector2f(1, 1));
    hinge->SetConnectedBody(bodyB);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    auto* revolute = static_cast<b2RevoluteJoint*>(hinge->GetJoint());
    EXPECT_NEAR(revolute->GetLowerLimit(), -45 * 3.14159265f / 180, 1e-5f);
    EXPECT_NEAR(revolute->GetUpperLimit(), 90 * 3.14159265f / 180, 1e-5f);
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorA().x, 2.0f) << "anchors are scaled by the lossy scale";
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorA().y, 3.0f);

    DistanceJoint2D* rope = Add<DistanceJoint2D>(b);
    rope->m_MaxDistanceOnly = true;
    rope->m_Distance = 2;
    // No connected body is set, so the other end is the ground body and the connected anchor (7,
    // 8) is a point in world space, without any scaling.
    rope->SetConnectedAnchor(Vector2f(7, 8));
    ASSERT_NE(rope->GetJoint(), nullptr);
    auto* distance = static_cast<b2DistanceJoint*>(rope->GetJoint());
    EXPECT_LE(distance->GetMinLength(), b2_linearSlop) << "the rope lets the bodies come closer";
    EXPECT_EQ(distance->GetMaxLength(), 2.0f);
    EXPECT_EQ(distance->GetBodyB(), GetGroundBody());
    EXPECT_EQ(distance->GetLocalAnchorB().x, 7.0f) << "a world point on the ground body";

    WheelJoint2D* wheel = Add<WheelJoint2D>(a);
    EXPECT_EQ(wheel->GetJoint(), nullptr) << "a wheel needs a connected body";
    wheel->SetConnectedBody(bodyB);
    EXPECT_NE(wheel->GetJoint(), nullptr);

    SpringJoint2D* self = Add<SpringJoint2D>(b);
    // Emptied just before the call, so the log count below covers this one attempt.
    physicstest::CapturedLogs().clear();
    self->SetConnectedBody(bodyB);
    EXPECT_EQ(self->GetJoint(), nullptr);
    EXPECT_EQ(CountLogs("Cannot create 2D joint on 'B' as it connects to itself."), 1);

    // Removing a body destroys the joints on it before the library body goes.
    size_t before = size_t(GetPhysics2DWorld()->GetJointCount());
    // Box2D's DestroyBody also frees the joints attached to the body, so the components have to
    // let go of theirs first or they would keep pointers to freed joints. The hinge and the wheel
    // sit on the other object and are still affected.
    DestroyObjectImmediate(bodyB, true);
    EXPECT_EQ(hinge->GetJoint(), nullptr);
    EXPECT_EQ(wheel->GetJoint(), nullptr);
    EXPECT_LT(size_t(GetPhysics2DWorld()->GetJointCount()), before);
    (void)bodyA;
}

TEST_F(Physics2DBodyTest, HingeKeepsItsReferenceAngleAcrossRecreation) {
    Morva::GameObject* a = MakeObject("A");
    Add<Morva::Rigidbody2D>(a)->SetGravityScale(0);
    Morva::GameObject* b = MakeObject("B", Vector3f(1, 0, 0));
    b->GetTransform()->SetRotation(Quaternionf(0, 0, std::sin(0.25f), std::cos(0.25f)));
    Morva::Rigidbody2D* bodyB = Add<Morva::Rigidbody2D>(b);
    bodyB->SetGravityScale(0);
    HingeJoint2D* hinge = Add<HingeJoint2D>(a);
    hinge->SetConnectedBody(bodyB);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(hinge->GetJoint())->GetReferenceAngle(), 0.5f, 1e-5f);
    // The first body turns to 1.2 radians. Measuring the reference angle afresh would give 0.5 -
    // 1.2 = -0.7, so 0.5 proves that the stored one is reused.
    a->GetTransform()->SetRotation(Quaternionf(0, 0, std::sin(0.6f), std::cos(0.6f)));
    ASSERT_NE(hinge->GetJoint(), nullptr);
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(hinge->GetJoint())->GetReferenceAngle(), 0.5f, 1e-5f)
        << "teleporting the body recreates the joint with the stored angle";
    // Built on the stack without a game object, because CheckConsistency is tested on the fields
    // alone. An upper limit of 2 below the lower limit of 5 is raised to 5.
    SliderJoint2D slider(MemoryLabel::BaseObject, kCreateObjectDefault);
    slider.m_TranslationLimits.m_LowerTranslation = 5;
    slider.m_TranslationLimits.m_UpperTranslation = 2;
    slider.CheckConsistency();
    EXPECT_EQ(slider.m_TranslationLimits.m_UpperTranslation, 5.0f);
}

// --- Queries -------------------------------------------------------------------------------------

class Physics2DQueryTest : public Physics2DBodyTest {
  protected:
    // A unit box without a body, hence static. Its z position has no effect on the simulation, but
    // the queries use it as the depth for filtering and ordering.
    Morva::BoxCollider2D* Box(const char* name, float x, float y, float z = 0) {
        return Add<Morva::BoxCollider2D>(MakeObject(name, Vector3f(x, y, z)));
    }
    static constexpr float kInf = std::numeric_limits<float>::infinity();
};

TEST_F(Physics2DQueryTest, RaycastTable) {
    Morva::BoxCollider2D* first = Box("First", 0, 0);
    Morva::BoxCollider2D* second = Box("Second", 5, 0, 3);
    Morva::RaycastHit2D hits[4];
    // Start inside the first box: it comes first with fraction 0 and the normal against the ray.
    int n = Physics2DRaycast(Vector2f(0, 0), Vector2f(2, 0), -1, hits, 4, kInf, -kInf, kInf);
    // The direction passed in is (2, 0), yet the results are in world units, so it is normalised
    // first. The second box begins at x = 4.5, and with infinite distance its fraction equals that
    // distance.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider, first);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].normal.x, -1.0f);
    EXPECT_EQ(hits[1].collider, second);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hits[1].fraction, hits[1].distance, 1e-2f) << "infinite distance: fraction in world units";
    // The ray still starts inside the first box, which is now left out entirely, so the second box
    // becomes the first hit.
    m_Settings->m_RaycastsStartInColliders = false;
    n = Physics2DRaycast(Vector2f(0, 0), Vector2f(1, 0), -1, hits, 4, kInf, -kInf, kInf);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, second);
    // Depth range, given swapped: [1, 5] keeps the second box (z 3) only.
    n = Physics2DRaycast(Vector2f(-3, 0), Vector2f(1, 0), -1, hits, 4, 20, 5, 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, second);
    // The layer mask, triggers and the caller's capacity.
    EXPECT_EQ(Physics2DRaycast(Vector2f(-3, 0), Vector2f(1, 0), 0, hits, 4, 20, -kInf, kInf), 0);
    second->SetIsTrigger(true);
    m_Settings->m_RaycastsHitTriggers = false;
    EXPECT_EQ(Physics2DRaycast(Vector2f(-3, 0), Vector2f(1, 0), -1, hits, 4, 20, -kInf, kInf), 1);
    m_Settings->m_RaycastsHitTriggers = true;
    // With room for one hit the call returns 1, not the number of boxes crossed, and the nearest
    // box is the one kept.
    EXPECT_EQ(Physics2DRaycast(Vector2f(-3, 0), Vector2f(1, 0), -1, hits, 1, 20, -kInf, kInf), 1);
    EXPECT_EQ(hits[0].collider, first);
    EXPECT_EQ(Physics2DLinecast(Vector2f(-3, 0), Vector2f(10, 0), -1, hits, 4, -kInf, kInf), 2);
    // Arguments that are not numbers give nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each ray or cast here would reach a box if its arguments were finite, so a count of 0 can be
    // traced to the single bad argument. The overlap query signals the same with a null pointer.
    EXPECT_EQ(Physics2DRaycast(Vector2f(nan, 0), Vector2f(1, 0), -1, hits, 4, 20, -kInf, kInf), 0);
    EXPECT_EQ(Physics2DRaycast(Vector2f(-3, 0), Vector2f(1, kInf), -1, hits, 4, 20, -kInf, kInf), 0);
    EXPECT_EQ(Physics2DRaycast(Vector2f(-3, 0), Vector2f(1, 0), -1, hits, 4, nan, -kInf, kInf), 0);
    EXPECT_EQ(Physics2DLinecast(Vector2f(-3, 0), Vector2f(kInf, 0), -1, hits, 4, -kInf, kInf), 0);
    EXPECT_EQ(Physics2DCircleCast(Vector2f(-3, 0), nan, Vector2f(1, 0), -1, hits, 4, 20, -kInf, kInf), 0);
    EXPECT_EQ(Physics2DOverlapCircle(Vector2f(0, 0), nan, -1, -kInf, kInf), nullptr);
    EXPECT_EQ(Physics2DRaycast(Vector2f(-3, 0), Vector2f(1, 0), -1, hits, 4, 20, nan, kInf), 0);
    m_Settings->m_RaycastsStartInColliders = true;
}

TEST_F(Physics2DQueryTest, OverlapsAreOrderedByDepth) {
    Morva::BoxCollider2D* deep = Box("Deep", 0, 0, 5);
    Morva::BoxCollider2D* near = Box("Near", 0.2f, 0, -2);
    std::vector<Morva::Collider2D*> found;
    Physics2DOverlapPointAll(Vector2f(0.1f, 0), -1, found, -kInf, kInf);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], near);
    EXPECT_EQ(found[1], deep);
    // The range 0 to 10 leaves out the nearer box at z = -2, which would otherwise win because the
    // smallest z comes first.
    EXPECT_EQ(Physics2DOverlapPoint(Vector2f(0.1f, 0), -1, 0, 10), deep);
    EXPECT_EQ(Physics2DOverlapPoint(Vector2f(3, 0), -1, -kInf, kInf), nullptr);
    // The nearer box ends at x = 0.7, which is 0.8 from the circle's centre: radius 0.85 reaches
    // it and 0.75 does not. The deep box ends at 0.5 and is out of reach of both.
    EXPECT_EQ(Physics2DOverlapCircle(Vector2f(1.5f, 0), 0.85f, -1, -kInf, kInf), near);
    EXPECT_EQ(Physics2DOverlapCircle(Vector2f(1.5f, 0), 0.75f, -1, -kInf, kInf), nullptr);
}

TEST_F(Physics2DQueryTest, CircleCast) {
    Morva::BoxCollider2D* wall = Box("Wall", 5, 0);
    Morva::RaycastHit2D hits[2];
    // The path leads straight into the wall, so 0 hits means that a radius this small is refused,
    // not that the cast missed.
    EXPECT_EQ(Physics2DCircleCast(Vector2f(0, 0), 0.00005f, Vector2f(1, 0), -1, hits, 2, 10, -kInf, kInf), 0);
    // The wall's face is at x = 4.5, so a circle of radius 0.5 stops with its centre at 4.0, and 4
    // of 10 units gives the fraction 0.4.
    int n = Physics2DCircleCast(Vector2f(0, 0), 0.5f, Vector2f(1, 0), -1, hits, 2, 10, -kInf, kInf);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, wall);
    EXPECT_NEAR(hits[0].centroid.x, 4.0f, 0.03f) << "the circle's centre at impact";
    EXPECT_NEAR(hits[0].point.x, 4.5f, 0.03f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f) << "from the wall towards the circle";
    EXPECT_NEAR(hits[0].fraction, 0.4f, 0.01f);
}

TEST_F(Physics2DQueryTest, RayThroughTheDepthOrder) {
    Morva::BoxCollider2D* back = Box("Back", 0, 0, 10);
    Morva::BoxCollider2D* front = Box("Front", 0, 0, 2);
    Morva::RaycastHit2D hits[1];
    // A slanted ray towards +z: smallest z first; the caller's array bounds the writes.
    int n = Physics2DGetRayIntersection(Vector3f(-0.1f, 0, -5), Vector3f(0.01f, 0, 1), -1, hits, 1, kInf);
    // The slant is slight: after 7 units of depth the ray is at x = -0.03 and after 15 at 0.05, so
    // it passes through both boxes. The array has room for one, and the box met first must fill
    // it.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, front);
    Morva::RaycastHit2D all[3];
    n = Physics2DGetRayIntersection(Vector3f(-0.1f, 0, 20), Vector3f(0.01f, 0, -1), -1, all, 3, kInf);
    // Cast from z = 20 downwards, the ray meets the box at z = 10 first, so the order follows the
    // ray's direction and not the plain z value.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(all[0].collider, back);
    EXPECT_EQ(all[1].collider, front);
    // Without a z component the ray never passes from one depth to another, so there is nothing to
    // order and the result is 0.
    EXPECT_EQ(Physics2DGetRayIntersection(Vector3f(0, 0, -5), Vector3f(1, 0, 0), -1, all, 3, kInf), 0)
        << "a ray in the plane";
    m_Settings->m_RaycastsStartInColliders = false;
    EXPECT_EQ(Physics2DGetRayIntersection(Vector3f(0, 0, -5), Vector3f(0, 0, 1), -1, all, 3, kInf), 0)
        << "a ray along z has a segment of length 0";
    m_Settings->m_RaycastsStartInColliders = true;
    // Seen in the plane, this ray is the single point (0, 0), which lies inside both boxes. They
    // can count as hits only while starting inside a collider is allowed.
    EXPECT_EQ(Physics2DGetRayIntersection(Vector3f(0, 0, -5), Vector3f(0, 0, 1), -1, all, 3, kInf), 2);
}

}  // namespace
