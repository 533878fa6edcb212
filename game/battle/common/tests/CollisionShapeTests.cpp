// The ground-plane hit shapes against target positions around a placed attacker, the shapes made from
// hit-area records by their factories, the line-distance helpers and the ground-plane circle collider.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "game/battle/common/CollisionShapes.h"
#include "game/masterdata/records/AttackCollision.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/QuaternionRotation.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

namespace battleshapetest {
namespace {
using namespace Vantor::Games::Common::Character::Attack;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Vantor::Games::Common::CollisionCircle2dXZ;
using Vantor::Model::Orvels::FightingAttackCollision;
using Vantor::Model::Orvels::ShapeType;

// Gives each test its own attacker and target, both roots until a test parents them; the tests
// move these two and ask the shapes about them.
class CollisionShapeTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        attacker_ = managed::New<GameObject>(gametest::S("Attacker"))->get_transform();
        target_ = managed::New<GameObject>(gametest::S("Target"))->get_transform();
    }
    // The attacker at `at`, turned `yaw` degrees to the right, scaled uniformly.
    void PlaceAttacker(Vector3 at, float yaw = 0, float scale = 1) {
        attacker_->set_position(at);
        attacker_->set_rotation(Quaternion::Euler(0, yaw, 0));
        attacker_->set_localScale(Vector3{scale, scale, scale});
    }
    // A point given in the attacker's axes (right, up, ahead), as a rotation-only offset.
    bool Hits(CollisionShape* shape, float right, float up, float ahead) {
        // The scale stays out of the offset, so probe distances are world lengths at any attacker
        // scale. With the attacker at (4, 1, -2) and yaw 135, the point 2 ahead becomes about
        // (5.41, 1, -3.41).
        target_->set_position(attacker_->get_position() + attacker_->get_rotation() * Vector3{right, up, ahead});
        return shape->CheckHit(attacker_, target_);
    }
    // One record serves every shape, and the tests pass 0 for what a shape does not use: a fan
    // takes radius and angle, a belt and a tail width and length, a circle radius and distance.
    static FightingAttackCollision* Record(ShapeType type, float radius, int32_t angle, float width, float length,
                                           float distance) {
        return managed::New<FightingAttackCollision>(type, radius, angle, width, length, distance);
    }

    MorvaEngine::Transform* attacker_ = nullptr;
    MorvaEngine::Transform* target_ = nullptr;
};

// A target point in the attacker's axes with the answer expected there.
struct Probe {
    float right, up, ahead;
    bool hit;
};

TEST_F(CollisionShapeTest, ShapesHitTheTargetsInsideThem) {
    // The angle is the whole opening, so 90 leaves 45 degrees to each side: the probes at bearings
    // 43.5 and 46.4 lie just inside and just outside.
    CollisionShape* fan = managed::New<CollisionShapeFanFactory>()->Create(Record(ShapeType::Fan, 3, 90, 0, 0, 0));
    CollisionShape* belt = managed::New<CollisionShapeBeltFactory>()->Create(Record(ShapeType::Belt, 0, 0, 2, 5, 0));
    CollisionShape* circle =
        managed::New<CollisionShapeCircleFactory>()->Create(Record(ShapeType::Circle, 1.5f, 0, 0, 0, 2));
    EXPECT_EQ(fan->get_ShapeType(), 1);
    EXPECT_EQ(belt->get_ShapeType(), 2);
    EXPECT_EQ(circle->get_ShapeType(), 3);
    EXPECT_EQ(fan->get_CollisionRange(), 3);
    EXPECT_EQ(belt->get_CollisionRange(), 5);
    // The range is the circle's radius alone. Its centre lies 2 ahead, so the area itself reaches
    // 3.5 from the attacker.
    EXPECT_EQ(circle->get_CollisionRange(), 1.5f);

    struct Case {
        const char* name;
        CollisionShape* shape;
        std::vector<Probe> probes;
    };
    // Probes sit close to the borders. The belt spans 1 to each side and 0 to 5 ahead, ends
    // excluded; the circle covers 0.5 to 3.5 on the line ahead, so the attacker's own place is
    // outside it and 3.6 misses by 0.1.
    const Case cases[] = {
        {"fan 90 / 3",
         fan,
         {{2.1f, 0, 2, false},  // bearing 46.4, distance 2.9
          {1.9f, 0, 2, true},   // bearing 43.5, distance 2.76
          {2, 0, 2.5f, false},  // bearing 38.7, distance 3.2
          {0, 3, 0, false},     // overhead at 3: not closer than the radius
          {0, 2.9f, 0, true},   // overhead at 2.9: bearing 0
          {0, 0, -1, false}}},
        {"belt 2 x 5",
         belt,
         {{0, 0, 5, false},
          {0.99f, 0, 4.9f, true},
          {0, 0, -1, false},
          {0.5f, 10, 2, true},  // heights do not count
          {1, 0, 2, false},     // the sides are strict
          {0, 0, 0, false}}},   // so is the near end
        {"circle 2 / 1.5", circle, {{0, 0, 0, false}, {0, 0, 3, true}, {1.4f, 0, 2, true}, {0, 0, 3.6f, false}}},
    };
    // The same answers must hold after a turn: at yaw 135 the attacker's axes no longer match the
    // world's, so a test made along world axes would fail here.
    for (float yaw : {0.0f, 135.0f}) {
        PlaceAttacker(Vector3{4, 1, -2}, yaw);
        for (const Case& c : cases) {
            for (const Probe& p : c.probes) {
                SCOPED_TRACE(std::string(c.name) + " yaw " + std::to_string(yaw) + " at " + std::to_string(p.right) +
                             "," + std::to_string(p.up) + "," + std::to_string(p.ahead));
                EXPECT_EQ(Hits(c.shape, p.right, p.up, p.ahead), p.hit);
            }
        }
    }
}

// The shapes read both transforms in one engine call: roots copied in place, anything else through the members. On
// a grid of targets around an attacker that is a root, then a child of a turned and scaled parent (and the target
// a child too), each answer is the one the members' reads give the same test, and a destroyed target raises.
TEST_F(CollisionShapeTest, ShapesAnswerAsTheMembersReadsForRootsAndChildren) {
    auto* fan = static_cast<CollisionShapeFan*>(
        managed::New<CollisionShapeFanFactory>()->Create(Record(ShapeType::Fan, 3, 90, 0, 0, 0)));
    auto* belt = static_cast<CollisionShapeBelt*>(
        managed::New<CollisionShapeBeltFactory>()->Create(Record(ShapeType::Belt, 0, 0, 2, 5, 0)));
    auto* circle = static_cast<CollisionShapeCircle*>(
        managed::New<CollisionShapeCircleFactory>()->Create(Record(ShapeType::Circle, 1.5f, 0, 0, 0, 2)));
    // The reference answer, put together from single reads of the transforms. The fan needs two
    // tests, since the angle test alone has no limit of distance. Whatever is neither the fan nor
    // the belt is taken for the circle, so only these three shapes may be passed.
    auto byMembers = [&](CollisionShape* shape) {
        const Vector3 at = target_->get_position();
        if (shape == fan) {
            return CollisionUtility::CheckHitShapeCircle(attacker_->get_position(), at, fan->get_Radius()) &&
                   CollisionUtility::CheckHitShapeFan(attacker_, target_, fan->get_Angle());
        }
        if (shape == belt)
            return CollisionUtility::CheckBeltHitRect(attacker_, at, belt->get_Width(), belt->get_Length());
        return CollisionUtility::CheckHitShapeCircle(
            attacker_->get_position() + attacker_->get_forward() * circle->get_Distance(), at, circle->get_Radius());
    };
    // A parent with an offset, a turn and a scale, so that a child's local values differ from its
    // world values in all three.
    auto* parent = managed::New<GameObject>(gametest::S("Parent"))->get_transform();
    parent->set_position(Vector3{-1, 0.5f, 2});
    parent->set_rotation(Quaternion::Euler(0, 40, 0));
    parent->set_localScale(Vector3{1.5f, 1.5f, 1.5f});
    for (int setting = 0; setting < 2; ++setting) {
        SCOPED_TRACE(setting == 0 ? "roots" : "children");
        if (setting == 1) {
            attacker_->SetParent(parent);
            target_->SetParent(parent);
        }
        // Placed again after the parenting: position and rotation are set in world terms and so
        // match in both settings, while the scale of 1 is local and leaves the child under the
        // parent's 1.5.
        PlaceAttacker(Vector3{4, 1, -2}, 135);
        int hits = 0, cases = 0;
        for (CollisionShape* shape : {static_cast<CollisionShape*>(fan), static_cast<CollisionShape*>(belt),
                                      static_cast<CollisionShape*>(circle)}) {
            // Steps of 0.25 are exact in binary, so both loops reach their end values: 29 by 29
            // points, 841 for each shape. Some lie right on a border, such as right = 1 for the
            // belt, where rounding decides and only matching arithmetic gives matching answers.
            for (float right = -3.5f; right <= 3.5f; right += 0.25f) {
                for (float ahead = -1.5f; ahead <= 5.5f; ahead += 0.25f) {
                    target_->set_position(attacker_->get_position() +
                                          attacker_->get_rotation() * Vector3{right, 0.1f, ahead});
                    const bool hit = shape->CheckHit(attacker_, target_);
                    EXPECT_EQ(hit, byMembers(shape)) << shape->get_ShapeType() << " at " << right << ", " << ahead;
                    hits += hit;
                    ++cases;
                }
            }
        }
        // Out of 2,523 cases more than 252 must hit; without this, shapes that refused everything
        // would agree with a reference that did the same.
        EXPECT_GT(hits, cases / 10);  // the grid reaches inside every shape, not only around them
    }
    // This has to come last, since the target cannot be placed again. The wrapper in target_
    // outlives the engine object, and it is that state the shapes must notice.
    MorvaEngine::Object::DestroyImmediate(target_->get_gameObject());
    for (CollisionShape* shape : {static_cast<CollisionShape*>(fan), static_cast<CollisionShape*>(belt),
                                  static_cast<CollisionShape*>(circle)}) {
        System::Exception* ex = managed::CatchManaged([&] { shape->CheckHit(attacker_, target_); });
        // The cast gives null for an exception of another type as well, so the kind of exception
        // is checked along with its being raised.
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << shape->get_ShapeType();
    }
}

// The circle's and the belt's arithmetic (four lanes at a time where the processor has them) answers as the scalar
// general forms do: the turned (0, 0, 1) and the turned offset by RotateByQuaternion, the circle's squared distance
// and the belt's edges, over 20,000 poses and targets around them, rotations unnormalised and with signed zeros,
// NaN, infinities and huge and tiny parts, and positions with them too.
TEST_F(CollisionShapeTest, TheCircleAndTheBeltAnswerAsTheScalarFormsForAnyPose) {
    auto* belt = static_cast<CollisionShapeBelt*>(
        managed::New<CollisionShapeBeltFactory>()->Create(Record(ShapeType::Belt, 0, 0, 2, 5, 0)));
    auto* circle = static_cast<CollisionShapeCircle*>(
        managed::New<CollisionShapeCircleFactory>()->Create(Record(ShapeType::Circle, 1.5f, 0, 0, 0, 2)));
    // The engine objects behind the wrappers, so that a whole pose can be written in one call.
    // Both are roots in this test, which makes their local values the world values too.
    auto* attacker = static_cast<Morva::Transform*>(GetCachedPtrFromScriptingWrapper(attacker_));
    auto* target = static_cast<Morva::Transform*>(GetCachedPtrFromScriptingWrapper(target_));
    // The fixed seed repeats the same cases in each run of a build, so the case number in a
    // failure message is enough to find the pose again. The unsigned product is meant to wrap.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1; 24
        // bits fit a float exactly, so nothing rounds up to 1.
        return float(seed >> 8) * (1.0f / 16777216.0f);
    };
    const float specials[] = {0.0f, -0.0f, std::nanf(""), INFINITY, -INFINITY, 1e20f, -1e-30f, 1.0f, -1.0f};
    // About 6 in 100 parts come from the table, unscaled; the others spread evenly over -scale to
    // scale. A second draw of 0.5 gives 4.5, hence entry 4, negative infinity. Ten parts make a
    // pose and its target, so nearly half of the cases hold at least one special value.
    auto part = [&](float scale) {
        const float r = next();
        if (r < 0.06f) return specials[uint32_t(next() * 9) % 9];
        return (next() * 2 - 1) * scale;
    };
    volatile float ahead = 1.0f;  // the general product, not one folded for (0, 0, 1)
    int circleHits = 0, beltHits = 0;
    constexpr int kCases = 20000;
    for (int i = 0; i < kCases; ++i) {
        const Quaternionf rotation(part(1.2f), part(1.2f), part(1.2f), part(1.2f));
        const Vector3f position(part(50), part(5), part(50));
        const Vector3f offset(part(3), part(1), part(3));
        attacker->SetLocalValuesInternal(rotation, position, Vector3f(1, 1, 1));
        target->SetLocalValuesInternal(Quaternionf(0, 0, 0, 1), position + offset, Vector3f(1, 1, 1));
        // The sizes are written straight into the shapes, which saves making a record for each
        // case. They stay ordinary and positive, for instance a radius from 0.1 to 3.1, so the odd
        // values come from the poses alone.
        circle->distance = next() * 4;
        circle->radius = 0.1f + next() * 3;
        belt->width = 0.2f + next() * 4;
        belt->length = 0.5f + next() * 6;

        const Vector3 at = target_->get_position();
        // The zero terms matter for odd rotations: an infinite part times 0 is NaN, so a product
        // that left them out could answer differently from the general one.
        const Vector3 forward =
            MorvaEngine::RotateByQuaternion(attacker_->get_rotation(), Vector3{0.0f * ahead, 0.0f * ahead, ahead});
        const bool circleByScalar = CollisionUtility::CheckHitShapeCircle(
            attacker_->get_position() + forward * circle->distance, at, circle->radius);
        const bool beltByScalar = CollisionUtility::CheckBeltHitRect(attacker_, at, belt->width, belt->length);
        const bool circleHit = circle->CheckHit(attacker_, target_);
        const bool beltHit = belt->CheckHit(attacker_, target_);
        // An assertion rather than an expectation: the first differing case ends the test, where a
        // broken lane could otherwise report thousands.
        ASSERT_EQ(circleHit, circleByScalar) << "case " << i;
        ASSERT_EQ(beltHit, beltByScalar) << "case " << i;
        circleHits += circleHit;
        beltHits += beltHit;
    }
    // Both answers come up often, so a wrong lane would show.
    EXPECT_GT(circleHits, kCases / 25);
    // More than 800 of the 20,000 cases must hit; comparisons with NaN are false, so a run of
    // mostly odd poses would agree on misses without testing much.
    EXPECT_GT(beltHits, kCases / 25);
}

TEST_F(CollisionShapeTest, AScaledAttackerKeepsItsBearingAndItsBelt) {
    CollisionShape* fan = managed::New<CollisionShapeFanFactory>()->Create(Record(ShapeType::Fan, 3, 90, 0, 0, 0));
    CollisionShape* belt = managed::New<CollisionShapeBeltFactory>()->Create(Record(ShapeType::Belt, 0, 0, 2, 5, 0));
    PlaceAttacker(Vector3{0, 0, 0}, 30, 4);
    target_->set_position(attacker_->get_rotation() * Vector3{1, 0, 2});
    // The bearing is atan(1 / 2) = 26.565 degrees. The uniform scale of 4 changes both sides of
    // that ratio alike and drops out.
    EXPECT_NEAR(CollisionUtility::GetAngleFromTarget(attacker_, target_), 26.565f, 0.001f);
    EXPECT_TRUE(Hits(fan, 1.9f, 0, 2));
    EXPECT_FALSE(Hits(fan, 2.1f, 0, 2));
    EXPECT_TRUE(Hits(belt, 0.99f, 0, 4.9f));  // the belt's lengths are world lengths, not scaled
    // A belt stretched by the attacker's scale would reach 20 ahead and take this point; the
    // record's 5 ends just before it.
    EXPECT_FALSE(Hits(belt, 0, 0, 5.1f));
}

TEST_F(CollisionShapeTest, TheTailHitsThePathBehindTheAttacker) {
    auto* tail = static_cast<CollisionShapeTail*>(
        managed::New<CollisionShapeTailFactory>()->Create(Record(ShapeType::Tail, 0, 0, 2, 6, 0)));
    EXPECT_EQ(tail->get_ShapeType(), 4);
    EXPECT_EQ(tail->get_Width(), 2);
    // A new tail has its full extent at once: the greatest length, the current one and the range
    // all equal the record's length of 6.
    EXPECT_EQ(tail->get_MaxLength(), 6);
    EXPECT_EQ(tail->get_CollisionLength(), 6);
    EXPECT_EQ(tail->get_CollisionRange(), 6);
    PlaceAttacker(Vector3{1, 0, 1}, -60);
    // The path is the belt's mirrored: 1 to each side, from the attacker back to 6 behind. The
    // second probe is 3 up and still hits, so heights do not count; the attacker's own place and
    // anything ahead miss.
    for (const Probe& p : {Probe{0, 0, -3, true}, Probe{0.9f, 3, -5.9f, true}, Probe{0, 0, -6.01f, false},
                           Probe{1.01f, 0, -3, false}, Probe{0, 0, 0, false}, Probe{0, 0, 1, false}}) {
        SCOPED_TRACE(std::to_string(p.right) + "," + std::to_string(p.ahead));
        EXPECT_EQ(Hits(tail, p.right, p.up, p.ahead), p.hit);
    }
}

TEST_F(CollisionShapeTest, LineHelpersMeasureToTheUnboundedLine) {
    const auto ray = MorvaEngine::Ray::Make(Vector3{0, 0, 0}, Vector3{0, 0, 2});
    // The nearest point of the line is (0, 0, -10), behind the ray's origin, and the distance is
    // that of (3, 4), so 5. The direction's length of 2 must not enter, or the result would be off
    // by that factor.
    EXPECT_FLOAT_EQ(CollisionUtility::DistanceToLine(ray, Vector3{3, 4, -10}), 5);
    // This circle test measures in all three axes, here straight up, and is strict: a distance
    // equal to the radius misses.
    EXPECT_TRUE(CollisionUtility::CheckHitShapeCircle(Vector3{0, 0, 0}, Vector3{0, 1.9f, 0}, 2));
    EXPECT_FALSE(CollisionUtility::CheckHitShapeCircle(Vector3{0, 0, 0}, Vector3{0, 2, 0}, 2));

    PlaceAttacker(Vector3{0, 0, 0}, 90);  // facing +x
    target_->set_position(Vector3{-50, 0, 0.9f});
    EXPECT_TRUE(CollisionUtility::CheckHitShapeBelt(attacker_, target_, 2));  // behind counts: unbounded
    target_->set_position(Vector3{5, 0, 1});
    // The target is exactly half the width from the line, and the side itself does not count.
    EXPECT_FALSE(CollisionUtility::CheckHitShapeBelt(attacker_, target_, 2));
    EXPECT_TRUE(CollisionUtility::CheckBeltHitRect(attacker_, Vector3{3, 0, 0.5f}, 2, 5));
    // An opening of 30 allows 15 degrees to each side, and atan(1 / 5) is 11.3.
    EXPECT_TRUE(CollisionUtility::CheckHitShapeFan(attacker_, target_, 30));  // bearing 11.3

    target_->set_position(Vector3{10, 0, 10.5f});
    // The target is 0.5 / sqrt(2) = 0.354 from the diagonal and far past (1, 0, 1). It is compared
    // with half the width: 0.75 takes it, 0.25 does not, though the full 0.5 would.
    EXPECT_TRUE(CollisionUtility::CheckHitShapeTail(Vector3{0, 0, 0}, Vector3{1, 0, 1}, target_, 1.5f));
    EXPECT_FALSE(CollisionUtility::CheckHitShapeTail(Vector3{0, 0, 0}, Vector3{1, 0, 1}, target_, 0.5f));
}

TEST_F(CollisionShapeTest, GroundCircleIsInclusiveOnTheGroundPlane) {
    auto* owner = managed::New<GameObject>(gametest::S("Circle"));
    owner->get_transform()->set_position(Vector3{0, 7, 0});
    auto* circle = managed::New<CollisionCircle2dXZ>(owner, 1.0f);
    // Unlike the attack shapes, the edge belongs to this circle. The owner's height of 7 plays no
    // part.
    EXPECT_TRUE(circle->IsInner(1.0f, 0.0f));
    EXPECT_FALSE(circle->IsInner(1.0f, 0.01f));
    EXPECT_TRUE(circle->IsOuter(MorvaEngine::Vector2{1.0f, 0.01f}));

    auto* other = managed::New<GameObject>(gametest::S("Other"));
    other->get_transform()->set_position(Vector3{0.6f, -3, 0.8f});  // its z is the plane's second axis
    auto* small = managed::New<CollisionCircle2dXZ>(other, 0.01f);
    // The other centre is 1 away, as 0.36 + 0.64 = 1, so it lies on the edge and counts as inside
    // despite the heights of 7 and -3.
    EXPECT_TRUE(circle->IsInner(static_cast<Vantor::Games::Common::ICollision*>(small)));
    // Only the asked circle's radius is used. The two areas overlap, but a centre 1 away is beyond
    // 0.01, so the answer depends on which of them is asked.
    EXPECT_FALSE(small->IsInner(static_cast<Vantor::Games::Common::ICollision*>(circle)));  // centre only
    EXPECT_FALSE(circle->IsInner(static_cast<Vantor::Games::Common::ICollision*>(nullptr)));
    // A missing collision counts as outside, so the two questions stay opposites for null.
    EXPECT_TRUE(circle->IsOuter(static_cast<Vantor::Games::Common::ICollision*>(nullptr)));
    auto* base = managed::New<Vantor::Games::Common::Collision2dXZ>(other);
    // The base has no area and answers false to both questions, even at its owner's own place, so
    // for it IsOuter is not the negation of IsInner.
    EXPECT_FALSE(base->IsInner(0.6f, 0.8f));
    EXPECT_FALSE(base->IsOuter(0.6f, 0.8f));
}

}  // namespace
}  // namespace battleshapetest
