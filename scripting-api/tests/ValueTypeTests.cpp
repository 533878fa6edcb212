/*
 * Pins down the numeric, text and error behaviour of the scripting math types: vectors,
 * quaternions, matrices, bounds, rects and colours. The fixture registers the internal calls
 * before each test, and tests that box these types also register the managed classes before doing
 * so. Two notions of equality run through the checks: the == operators allow a small tolerance and
 * treat NaN as unequal, while Equals and ExactlyEquals compare components exactly and treat NaN as
 * equal to itself. Many tests are tables of input and expected result walked by one loop, with
 * Text turning managed strings into comparable ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/MorvaString.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace ValueTypeSuite {
using namespace MorvaEngine;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ValueTypeTest : public ::testing::Test {
  protected:
    // GoogleTest calls this before each test, so the registration is repeated within one process
    // and has to tolerate that.
    void SetUp() override { RegisterAllInternalCalls(); }
};

TEST_F(ValueTypeTest, VectorEqualityUsesTheSquaredDistanceToleranceAndNaNIsNeitherEqualNorUnequal) {
    // Both results are listed because != is not simply the negation of ==: with NaN in the
    // difference, both are false. The fourth row sums 3 * 3.6e-11 = 1.08e-10, which exceeds the
    // tolerance although one such component alone would pass.
    struct Case {
        Vector3 a, b;
        bool equal, unequal;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true, false},
        {{0, 0, 0}, {9e-6f, 0, 0}, true, false},          // 8.1e-11 below the tolerance
        {{0, 0, 0}, {1.1e-5f, 0, 0}, false, true},        // 1.21e-10 above it
        {{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false, true},  // the components add up
        {{kNaN, 0, 0}, {kNaN, 0, 0}, false, false},
        {{kNaN, 0, 0}, {0, 0, 0}, false, false},
        {{INFINITY, 0, 0}, {INFINITY, 0, 0}, false, false},  // inf - inf is NaN
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.x << "," << c.b.x;
        EXPECT_EQ(c.a != c.b, c.unequal) << c.a.x << "," << c.b.x;
    }
    // Equals(object) is exact, with NaN equal to NaN.
    EXPECT_TRUE(ExactlyEquals(Vector3{kNaN, 1, 2}, Vector3{kNaN, 1, 2}));
    // The same pair counts as equal under the operator above. Exact comparison sees the 9e-6.
    EXPECT_FALSE(ExactlyEquals(Vector3{0, 0, 0}, Vector3{9e-6f, 0, 0}));
    EXPECT_TRUE((Color{1, 0, 0, 1} == Color{1, 0, 0, 1.000001f}));
    EXPECT_FALSE((Vector2{kNaN, 0} != Vector2{0, 0}));
}

// Equality is decided by the dot product of the two quaternions, so it measures how far apart the
// rotations are, not each component. A NaN dot fails both comparisons, which makes == and != false
// together.
TEST_F(ValueTypeTest, QuaternionEqualityUsesTheDotThreshold) {
    Quaternion id = Quaternion::get_identity();
    EXPECT_TRUE(id == id);
    // q and -q are one rotation but their dot is -1.
    EXPECT_FALSE(id == (Quaternion{0, 0, 0, -1}));
    EXPECT_TRUE(id != (Quaternion{0, 0, 0, -1}));
    Quaternion nan{kNaN, 0, 0, 1};
    EXPECT_FALSE(nan == id);
    EXPECT_FALSE(nan != id);
    // The dot with identity is the cosine of half the angle: 0.025 degrees here and 0.5 degrees on
    // the next line. Rotations this close to each other therefore count as equal, and the
    // threshold lies between the two values.
    EXPECT_TRUE(Quaternion::AngleAxis(0.05f, Vector3{0, 1, 0}) == id);  // dot ~0.9999999
    EXPECT_FALSE(Quaternion::AngleAxis(1.0f, Vector3{0, 1, 0}) == id);  // dot ~0.99996
}

TEST_F(ValueTypeTest, EulerAnglesRoundTripInTheZeroTo360Range) {
    // Inputs outside the range come back wrapped, -10 as 350 and 370 as 10. The x values stay at
    // 80 or below, clear of 90, where y and z can no longer be told apart; that case is tested
    // separately after the loop.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{30, 45, 60}, {30, 45, 60}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}}, {{10, 370, 0}, {10, 10, 0}},  {{80, 200, 300}, {80, 200, 300}},
        {{0, 0, 359}, {0, 0, 359}},
    };
    for (const Case& c : cases) {
        // The angles are compared with a tolerance of 0.002 degrees, since they pass through float
        // trigonometry in both directions.
        Vector3 e = Quaternion::Euler(c.in).get_eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 2e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_NEAR(e.y, c.out.y, 2e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_NEAR(e.z, c.out.z, 2e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
        // And back: the same rotation (up to the sign of the quaternion: 350 is -10 plus a full turn).
        EXPECT_NEAR(std::fabs(Quaternion::Dot(Quaternion::Euler(e), Quaternion::Euler(c.in))), 1.0f, 1e-5f);
    }
    // Gimbal lock: x at 90, z folded into y.
    Vector3 locked = Quaternion::Euler(90, 30, 20).get_eulerAngles();
    // Only x and z are pinned here. The 20 degrees of z must reappear in y, which the rotation
    // comparison below confirms without naming a value for y.
    EXPECT_NEAR(locked.x, 90.0f, 1e-2f);
    EXPECT_NEAR(locked.z, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(Quaternion::Euler(locked), Quaternion::Euler(90, 30, 20))), 1.0f, 1e-4f);
    // A zero quaternion reads as identity.
    Vector3 zero = (Quaternion{0, 0, 0, 0}).get_eulerAngles();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

TEST_F(ValueTypeTest, QuaternionNativeBodiesFollowTheirEdgeRules) {
    Quaternion id = Quaternion::get_identity();
    // A zero axis has no direction to normalize, and the result is identity, not NaN. The zero
    // vectors given to FromToRotation and LookRotation below follow the same rule.
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3{0, 0, 0}) == id);
    // The axis is normalized first, so its length of 2 has no effect on the rotation.
    EXPECT_TRUE((Quaternion::AngleAxis(90, Vector3{0, 2, 0}) == Quaternion::AngleAxis(90, Vector3{0, 1, 0})));
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3{0, 0, 0}, Vector3{1, 0, 0}) == id);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3{0, 0, 0}) == id);
    // Degenerate up vector: the rotation still turns forward onto the direction.
    Quaternion up = Quaternion::LookRotation(Vector3{0, 1, 0}, Vector3{0, 1, 0});
    EXPECT_TRUE(up == Quaternion::FromToRotation(Vector3{0, 0, 1}, Vector3{0, 1, 0}));
    // The squared length of this quaternion is 30, so a full inverse would give x as -1/30.
    // Getting -1 shows that Inverse undoes a rotation only when its input has unit length.
    Quaternion inv = Quaternion::Inverse(Quaternion{1, 2, 3, 4});  // conjugate, no division
    EXPECT_EQ(inv.x, -1.0f);
    EXPECT_EQ(inv.w, 4.0f);
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 50, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);  // clamped
    // Without the clamp, t = 2 carries the rotation on past b.
    EXPECT_FALSE(Quaternion::UnclampedSlerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::Lerp(a, b, -1.0f) == a);
}

TEST_F(ValueTypeTest, MatrixInversionTransposeAndIdentity) {
    Matrix4x4 trs = Matrix4x4::TRS(Vector3{1, 2, 3}, Quaternion::Euler(10, 20, 30), Vector3{2, 2, 2});
    Matrix4x4 inv;
    ASSERT_TRUE(Matrix4x4::Invert(trs, inv));
    float product[16] = {};
    // Elements are stored by column, with (r, c) at m[r + c * 4]. The product is written out by
    // hand so that this check doesn't depend on the matrix operator.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) product[r + c * 4] += trs.m[r + k * 4] * inv.m[k + c * 4];
    Matrix4x4 p;
    for (int i = 0; i < 16; ++i) p.m[i] = product[i];
    // The product can carry rounding errors, so get_isIdentity has to accept small deviations.
    EXPECT_TRUE(p.get_isIdentity());
    EXPECT_FALSE(trs.get_isIdentity());

    Matrix4x4 singular{};
    Matrix4x4 dest;
    // Filled with 5 beforehand so that the zeros prove a failed Invert overwrites its destination.
    // Callers can't rely on the old contents surviving.
    for (float& v : dest.m) v = 5.0f;
    EXPECT_FALSE(Matrix4x4::Invert(singular, dest));
    for (float v : dest.m) EXPECT_EQ(v, 0.0f);
    for (float v : Matrix4x4::Inverse(singular).m) EXPECT_EQ(v, 0.0f);

    Matrix4x4 t = Matrix4x4::Transpose(trs);
    // Index 1 is row 1, column 0, and index 4 is row 0, column 1. The next pair does the same for
    // the far corner, indices 12 and 3.
    EXPECT_EQ(t.m[1], trs.m[4]);
    EXPECT_EQ(t.m[12], trs.m[3]);
}

// The two vectors differ in length, 1 and 2, so the tests cover both the direction and the
// magnitude. Slerp interpolates the length as well, which gives 1.5 halfway.
TEST_F(ValueTypeTest, VectorSlerpClampsAndRotateTowardsLimitsTheTurn) {
    Vector3 x{1, 0, 0}, y{0, 2, 0};
    Vector3 over = Vector3::Slerp(x, y, 3.0f);
    EXPECT_TRUE(over == y);
    Vector3 half = Vector3::Slerp(x, y, 0.5f);
    EXPECT_NEAR(std::sqrt(half.x * half.x + half.y * half.y), 1.5f, 1e-5f);
    // The turn is limited to 0.1 radians and the length change to 0, so the result keeps length 1
    // although the target has length 2.
    Vector3 step = Vector3::RotateTowards(x, y, 0.1f, 0.0f);
    EXPECT_NEAR(std::atan2(step.y, step.x), 0.1f, 1e-4f);
    EXPECT_NEAR(std::sqrt(step.x * step.x + step.y * step.y), 1.0f, 1e-5f);
}

}  // namespace ValueTypeSuite

namespace ValueTypeSuite {
// Maps a null string to visible text, so that a missing result fails its comparison and does not
// crash the test.
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

TEST_F(ValueTypeTest, VectorTextsUseOneDecimalOrTheGivenComponentFormat) {
    // -0.25 is exact in binary, so "-0.3" shows that ties round away from zero; rounding to even
    // would give -0.2. A null format differs from calling ToString without one: the components
    // then print in their shortest form, as in "(1, 2.5, 3)".
    struct Case {
        std::string text, expected;
    } cases[] = {
        {Text(Vector2{1, 2}.ToString()), "(1.0, 2.0)"},
        {Text(Vector2{-0.25f, 1000.06f}.ToString()), "(-0.3, 1000.1)"},
        {Text(Vector3{0, 0.5f, -1.5f}.ToString()), "(0.0, 0.5, -1.5)"},
        {Text(Vector3{1234567.0f, 2, 3}.ToString()), "(1234567.0, 2.0, 3.0)"},
        {Text(Vector4{1, 2, 3, 4}.ToString()), "(1.0, 2.0, 3.0, 4.0)"},
        {Text(Vector3{1, 2.5f, 3}.ToString(System::String::New("F3"))), "(1.000, 2.500, 3.000)"},
        {Text(Vector3{1, 2.5f, 3}.ToString(nullptr)), "(1, 2.5, 3)"},
        {Text(Vector3{0.1f, 2, 3}.ToString(System::String::New("0.00"))), "(0.10, 2.00, 3.00)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(ValueTypeTest, MorvaStringFormatIsTheCompositeFormatter) {
    auto* args = managed::Array<System::Object*>::New(2);
    (*args)[0] = managed::Box(1.5f);
    (*args)[1] = System::String::New("x");
    // Argument 0 is used twice, once with F2 and once without, so a format belongs to its
    // placeholder and not to the argument.
    EXPECT_EQ(Text(MorvaString::Format(System::String::New("{0:F2}|{1}|{0}"), args)), "1.50|x|1.5");

    // Boxed vectors format as their texts, Vector3 also with a component format.
    RegisterScriptingApiClasses();
    auto* vectors = managed::Array<System::Object*>::New(3);
    (*vectors)[0] = managed::Box(Vector2{1, 2});
    (*vectors)[1] = managed::Box(Vector3{1, 2, 3});
    (*vectors)[2] = managed::Box(Vector4{1, 2, 3, 4});
    // F2 is handed on to the Vector3, which applies it to each component, while the plain {1}
    // keeps the one-decimal default.
    EXPECT_EQ(Text(MorvaString::Format(System::String::New("{0} {1} {1:F2} {2}"), vectors)),
              "(1.0, 2.0) (1.0, 2.0, 3.0) (1.00, 2.00, 3.00) (1.0, 2.0, 3.0, 4.0)");

    System::Exception* nullFormat = managed::CatchManaged([&] { MorvaString::Format(nullptr, args); });
    EXPECT_NE(dynamic_cast<System::ArgumentNullException*>(nullFormat), nullptr);
    // With two arguments the valid indices are 0 and 1. An index beyond them counts as a format
    // error, not as an index error.
    System::Exception* badIndex = managed::CatchManaged([&] { MorvaString::Format(System::String::New("{2}"), args); });
    EXPECT_NE(dynamic_cast<System::FormatException*>(badIndex), nullptr);
}
}  // namespace ValueTypeSuite

namespace ValueTypeSuite {
// Covers the arithmetic, conversions, exact equality and hashes of the two- and four-component
// vectors. The 3-4-5 triangle keeps the expected lengths and unit vectors easy to check by hand.
TEST_F(ValueTypeTest, Vector2AndVector4MembersFollowTheVectorRules) {
    RegisterScriptingApiClasses();  // the boxes below need the value classes
    Vector2 v{3, 4};
    EXPECT_FLOAT_EQ(v.get_magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::SqrMagnitude(v), 25.0f);
    EXPECT_TRUE((v.get_normalized() == Vector2{0.6f, 0.8f}));
    // Below a minimum length, normalizing gives zero, because dividing by so small a length would
    // amplify noise into a full unit vector.
    EXPECT_TRUE((Vector2{1e-6f, 0}.get_normalized() == Vector2::get_zero()));
    EXPECT_TRUE((Vector2::Lerp(Vector2{0, 0}, Vector2{2, 4}, 2.0f) == Vector2{2, 4}));  // t clamped
    EXPECT_TRUE((Vector2::Lerp(Vector2{0, 0}, Vector2{2, 4}, 0.5f) == Vector2{1, 2}));
    // A zero vector has no direction, and the angle comes out as 90 degrees, the same as for a
    // zero dot product.
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::get_zero(), Vector2::get_up()), 90.0f);
    // Length 5 exceeds the limit of 1, so the vector is scaled down to it. With a limit of 6 on
    // the next line it is left as it is.
    EXPECT_TRUE((Vector2::ClampMagnitude(v, 1.0f) == Vector2{0.6f, 0.8f}));
    EXPECT_TRUE((Vector2::ClampMagnitude(v, 6.0f) == v));
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1.000001f, 2}));
    // The difference of 2e-5 squares to 4e-10, above the tolerance. The 1e-6 in the line before
    // squares to 1e-12 and passes.
    EXPECT_FALSE((Vector2{1, 2} == Vector2{1.00002f, 2}));
    // These conversions are implicit: widening fills the missing components with 0, and narrowing
    // to Vector2 drops z without a warning.
    Vector3 widened = Vector2{1, 2};
    Vector2 narrowed = Vector3{1, 2, 3};
    Vector4 fromV3 = Vector3{1, 2, 3};
    Vector4 fromV2 = Vector2{1, 2};
    EXPECT_EQ(widened.z, 0.0f);
    EXPECT_TRUE((narrowed == Vector2{1, 2}));
    EXPECT_TRUE((fromV3 == Vector4{1, 2, 3, 0}));
    EXPECT_TRUE((fromV2 == Vector4{1, 2, 0, 0}));
    EXPECT_FLOAT_EQ(Vector4::Dot(Vector4{1, 2, 3, 4}, Vector4::get_one()), 10.0f);
    EXPECT_FLOAT_EQ((Vector4{2, 2, 2, 2} / 2.0f - Vector4::get_one()).get_magnitude(), 0.0f);

    // Equals is exact with NaN equal to NaN; the hashes mix the bit patterns as specified.
    const Vector2 nan2{kNaN, 1};
    const Vector2 v12{1, 2};
    const Vector4 v1234{1, 2, 3, 4};
    EXPECT_TRUE(nan2.Equals(managed::Box(nan2)));
    // Vector2{1, 2} would convert to exactly this Vector4, but Equals looks at the boxed type
    // first and does no conversion.
    EXPECT_FALSE(v12.Equals(managed::Box(Vector4{1, 2, 0, 0})));
    EXPECT_FALSE(v12.Equals(nullptr));
    EXPECT_TRUE(v1234.Equals(managed::Box(v1234)));
    // Only the bits of 1.0 remain, because y is shifted left by two before it is mixed in.
    EXPECT_EQ(v12.GetHashCode(), 0x3F800000);  // 2.0's bits 0x40000000 shift out entirely
    const Vector4 hashed{0, 0, -2, 1};         // (0xC0000000 >> 2) ^ (0x3F800000 >> 1), arithmetic shifts
    // The shifts give 0xF0000000 and 0x1FC00000, whose XOR is 0xEFC00000. A logical shift would
    // bring in zeros for the sign and give 0x2FC00000.
    EXPECT_EQ(hashed.GetHashCode(), static_cast<int32_t>(0xEFC00000u));
}

TEST_F(ValueTypeTest, VectorIndexersRaiseOutsideTheirComponents) {
    Vector2 v2{1, 2};
    Vector4 v4{1, 2, 3, 4};
    v2.set_Item(1, 5);
    v4.set_Item(3, 7);
    EXPECT_EQ(v2.get_Item(1), 5.0f);
    EXPECT_EQ(v4.get_Item(3), 7.0f);
    // Wrapping each call in a function lets one loop check getters and setters alike, at the first
    // index past the end and at -1.
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { v2.get_Item(2); }, "Invalid Vector2 index!"},
        {[&] { v2.set_Item(-1, 9); }, "Invalid Vector2 index!"},
        {[&] { v4.get_Item(4); }, "Invalid Vector4 index!"},
        {[&] { v4.set_Item(-1, 9); }, "Invalid Vector4 index!"},
    };
    for (const Case& c : cases) {
        System::Exception* ex = managed::CatchManaged(c.call);
        // Stops the test here, since the message is read through ex on the next line.
        ASSERT_NE(dynamic_cast<System::IndexOutOfRangeException*>(ex), nullptr) << c.message;
        EXPECT_EQ(Text(ex->get_Message()), c.message);
    }
    EXPECT_TRUE((v2 == Vector2{1, 5}));  // a failing set changes nothing
    EXPECT_TRUE((v4 == Vector4{1, 2, 3, 7}));

    Vector3 v3{1, 2, 3};
    System::Exception* ex = managed::CatchManaged([&] { v3.set_Item(3, 9); });
    ASSERT_NE(dynamic_cast<System::IndexOutOfRangeException*>(ex), nullptr);
    EXPECT_EQ(Text(ex->get_Message()), "Invalid Vector3 index!");
    Matrix4x4 m = Matrix4x4::get_identity();
    EXPECT_EQ(m.get_Item(4, 0), m.get_Item(4));  // no separate row bound: element 4 is m01
    // SetRow with -1 must be refused as a row: its elements would fall at -1, 3, 7 and 11, three
    // of which are valid indices.
    for (auto call : std::initializer_list<std::function<void()>>{[&] { m.get_Item(16); }, [&] { m.GetColumn(4); },
                                                                  [&] { m.SetRow(-1, Vector4{}); }}) {
        System::Exception* bad = managed::CatchManaged(call);
        ASSERT_NE(dynamic_cast<System::IndexOutOfRangeException*>(bad), nullptr);
        EXPECT_EQ(Text(bad->get_Message()), "Invalid matrix index!");
    }
}

TEST_F(ValueTypeTest, Vector3MembersFollowTheVectorRules) {
    // The results are compared with the tolerant ==, which absorbs rounding in entries such as the
    // normalized vector. Project is the least obvious row: (3, 4, 0) onto (0, 2, 0) has dot 8 and
    // squared length 4, so the axis is scaled by 2 to (0, 4, 0).
    struct Case {
        Vector3 got, expected;
    } cases[] = {
        {Vector3::Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 2.0f), Vector3{2, 4, 6}},
        {Vector3::Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, -1.0f), Vector3{0, 0, 0}},
        {Vector3::Normalize(Vector3{0, 0, 0}), Vector3::get_zero()},
        {Vector3{0, 3, 4}.get_normalized(), Vector3{0, 0.6f, 0.8f}},
        {Vector3::Cross(Vector3::get_right(), Vector3::get_up()), Vector3::get_forward()},
        {Vector3::Min(Vector3{1, 5, -1}, Vector3{2, 0, -3}), Vector3{1, 0, -3}},
        {Vector3::Max(Vector3{1, 5, -1}, Vector3{2, 0, -3}), Vector3{2, 5, -1}},
        {Vector3::Scale(Vector3{1, 2, 3}, Vector3{2, 2, -1}), Vector3{2, 4, -3}},
        {Vector3::MoveTowards(Vector3{0, 0, 0}, Vector3{0, 0, 10}, 2.5f), Vector3{0, 0, 2.5f}},
        {Vector3::Project(Vector3{3, 4, 0}, Vector3{0, 2, 0}), Vector3{0, 4, 0}},
        {-Vector3::get_left() * 2.0f / 2.0f, Vector3::get_right()},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.got == c.expected) << Text(c.got.ToString());
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3{1, 1, 1}, Vector3{1, 4, 5}), 5.0f);
    // Zero-length input yields 90 degrees here as well, matching Vector2.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::get_zero(), Vector3::get_up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::get_forward(), Vector3::get_back()), 180.0f);

    // The overshoot rule stops exactly at the target with a zero velocity.
    Vector3 velocity{100, 0, 0};
    // A starting velocity of 100 over a full second would carry the value far beyond 1. Exact
    // equality is required because landing merely near the target, or keeping some speed, would
    // make it drift on the next call.
    Vector3 out = Vector3::SmoothDamp(Vector3{0, 0, 0}, Vector3{1, 0, 0}, velocity, 1.0f, INFINITY, 1.0f);
    EXPECT_TRUE(ExactlyEquals(out, Vector3{1, 0, 0}));
    EXPECT_TRUE(ExactlyEquals(velocity, Vector3{0, 0, 0}));
    float angularVelocity = 0.0f;
    // Angles take the short way round: from 350 towards 10 the value rises past 360.
    float angle = Mathf::SmoothDampAngle(350.0f, 10.0f, angularVelocity, 0.1f, INFINITY, 0.02f);
    // From 350 to 10 is +20 the short way and -340 the long way. Both the value and the velocity
    // must therefore rise, and the result is not wrapped back to 0.
    EXPECT_GT(angle, 350.0f);
    EXPECT_GT(angularVelocity, 0.0f);
}

TEST_F(ValueTypeTest, QuaternionAndMatrixArithmeticFollowTheirFormulas) {
    // A yaw of 90 degrees turns forward, (0, 0, 1), into right, (1, 0, 0), which fixes the sign
    // convention for rotations.
    Vector3 turned = Quaternion::Euler(0, 90, 0) * Vector3::get_forward();
    EXPECT_TRUE((turned == Vector3{1, 0, 0})) << Text(turned.ToString());
    Quaternion a = Quaternion::AngleAxis(30, Vector3::get_up());
    Quaternion b = Quaternion::AngleAxis(60, Vector3::get_up());
    EXPECT_TRUE((a * a == b));
    EXPECT_NEAR(Quaternion::Angle(a, b), 30.0f, 1e-3f);
    // Angle treats q and -q as the same rotation, unlike ==, which reports them as different.
    EXPECT_EQ(Quaternion::Angle(Quaternion::get_identity(), Quaternion{0, 0, 0, -1}), 0.0f);  // same rotation
    // The target is 60 degrees away and the step is capped at 10, so the result must lie 10
    // degrees from the start.
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::get_identity(), Quaternion::RotateTowards(Quaternion::get_identity(), b, 10.0f)),
        10.0f, 1e-2f);
    // Start and target coincide, so the angle between them is 0. The target must come back
    // exactly, not as the result of dividing by that angle.
    EXPECT_TRUE(ExactlyEquals(Quaternion::RotateTowards(b, b, 10.0f), b));

    // Points are scaled first and then moved: 1 * 2 + 1 = 3 for x, and likewise 4 and 5. The
    // translation sits in column 3, which is why row 0 reads (2, 0, 0, 1).
    Matrix4x4 trs = Matrix4x4::TRS(Vector3{1, 2, 3}, Quaternion::get_identity(), Vector3{2, 2, 2});
    EXPECT_TRUE((trs.MultiplyPoint(Vector3{1, 1, 1}) == Vector3{3, 4, 5}));
    EXPECT_TRUE((trs.MultiplyPoint3x4(Vector3{1, 1, 1}) == Vector3{3, 4, 5}));
    EXPECT_TRUE((trs.MultiplyVector(Vector3{1, 1, 1}) == Vector3{2, 2, 2}));  // translation ignored
    EXPECT_TRUE((trs.GetColumn(3) == Vector4{1, 2, 3, 1}));
    EXPECT_TRUE((trs.GetRow(0) == Vector4{2, 0, 0, 1}));
    EXPECT_TRUE((trs * trs.get_inverse() == Matrix4x4::get_identity()));
    // With w = 0 the translation column is multiplied away, so the vector behaves as a direction.
    EXPECT_TRUE((trs * Vector4{1, 1, 1, 0} == Vector4{2, 2, 2, 0}));
    EXPECT_TRUE((Matrix4x4::Scale(Vector3{2, 3, 4}).MultiplyPoint(Vector3{1, 1, 1}) == Vector3{2, 3, 4}));
    Matrix4x4 rows{};
    rows.SetRow(1, Vector4{5, 6, 7, 8});
    // Row 1, column 2 is at index 9 and holds the third value of the row, 7.
    EXPECT_EQ(rows.m[1 + 2 * 4], 7.0f);  // element (1, 2)
    EXPECT_FALSE((rows == Matrix4x4::get_zero()));
}

// Checks that a value and its box agree on text, equality and hash code, so managed code sees the
// same results through the virtual methods.
TEST_F(ValueTypeTest, ValueTypeTextsEqualityAndHashesHoldOnTheirBoxes) {
    RegisterScriptingApiClasses();
    Matrix4x4 m = Matrix4x4::get_identity();
    // The arguments are row and then column, so 2.5 must appear at the end of the first line of
    // the matrix text.
    m.set_Item(0, 3, 2.5f);
    // Several rows depend on what Make does with its arguments. The ray direction (0, 0, 5) is
    // normalized to (0, 0, 1), and the bounds take a full size of 2 but print extents, which are
    // half of it.
    struct Case {
        std::string text, expected;
    } cases[] = {
        {Text(Quaternion::get_identity().ToString()), "(0.0, 0.0, 0.0, 1.0)"},
        {Text(Color::get_yellow().ToString()), "RGBA(1.000, 0.922, 0.016, 1.000)"},
        {Text((Color32{255, 0, 7, 128}).ToString()), "RGBA(255, 0, 7, 128)"},
        {Text((Rect{1, 2, 3.125f, 4}).ToString()), "(x:1.00, y:2.00, width:3.13, height:4.00)"},
        {Text(Ray::Make(Vector3{1, 0, 0}, Vector3{0, 0, 5}).ToString()),
         "Origin: (1.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)"},
        {Text(Bounds::Make(Vector3{0, 1, 0}, Vector3{2, 2, 2}).ToString()),
         "Center: (0.0, 1.0, 0.0), Extents: (1.0, 1.0, 1.0)"},
        {Text(Bounds::Make(Vector3{0, 1, 0}, Vector3{2, 2, 2}).ToString(System::String::New("F2"))),
         "Center: (0.00, 1.00, 0.00), Extents: (1.00, 1.00, 1.00)"},
        {Text(m.ToString()),
         "1.00000\t0.00000\t0.00000\t2.50000\n0.00000\t1.00000\t0.00000\t0.00000\n"
         "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n"},
        // A boxed value's virtual ToString is the type's own.
        {Text(managed::Box(Vector3{1, 2, 3})->ToString()), "(1.0, 2.0, 3.0)"},
        {Text(managed::Box(Color::get_red())->ToString()), "RGBA(1.000, 0.000, 0.000, 1.000)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);

    // Boxes compare and hash by the types' rules: -0 equals 0 (bytes differ), NaN equals NaN.
    System::Object* zero = managed::Box(Vector3{0, 0, 0});
    // The sign bit makes the stored bytes differ from those of the box above, so a bytewise
    // comparison of boxes would wrongly report them as unequal.
    System::Object* negativeZero = managed::Box(Vector3{-0.0f, 0, 0});
    EXPECT_TRUE(zero->Equals(negativeZero));
    EXPECT_EQ(zero->GetHashCode(), (Vector3{0, 0, 0}).GetHashCode());
    EXPECT_TRUE(managed::Box(Quaternion{kNaN, 0, 0, 1})->Equals(managed::Box(Quaternion{kNaN, 0, 0, 1})));
    // All four components match, yet the boxes hold different types and so are not equal.
    EXPECT_FALSE(managed::Box(Color{1, 1, 1, 1})->Equals(managed::Box(Vector4{1, 1, 1, 1})));
    // The same components gave the same hash for Vector4, so Color mixes its channels the same
    // way.
    EXPECT_EQ(managed::Box(Color{0, 0, -2, 1})->GetHashCode(), static_cast<int32_t>(0xEFC00000u));
    EXPECT_EQ((Rect{1, 0, 0, 0}).GetHashCode(), 0x3F800000);
    // Only w is nonzero, and its bits are shifted right by one before mixing.
    EXPECT_EQ((Quaternion{0, 0, 0, 1}).GetHashCode(), 0x3F800000 >> 1);
    // Zero extents add nothing to the hash, which leaves the bits of the centre's x.
    Bounds box = Bounds::Make(Vector3{1, 0, 0}, Vector3{0, 0, 0});
    EXPECT_EQ(box.GetHashCode(), 0x3F800000);
    EXPECT_TRUE(m.Equals(managed::Box(m)));
    EXPECT_EQ(m.GetHashCode(), managed::Box(m)->GetHashCode());
    // The methods are reachable by name on the managed classes too.
    int named = 0;
    // Each overload is listed as a method of its own, so the name ToString is counted twice.
    for (const managed::Method* method : managed::ClassOf<Vector3>()->GetMethods()) {
        std::string name = method->GetName();
        named += name == "ToString" || name == "Equals" || name == "GetHashCode";
    }
    EXPECT_EQ(named, 4);  // ToString() and ToString(format), Equals, GetHashCode
}

// The bounds first span -1 to 1 on each axis, and the second box adds x from 2 to 4, so the union
// runs from -1 to 4 in x.
TEST_F(ValueTypeTest, BoundsRectAndColourMembers) {
    Bounds b = Bounds::Make(Vector3{0, 0, 0}, Vector3{2, 2, 2});
    b.Encapsulate(Bounds::Make(Vector3{3, 0, 0}, Vector3{2, 2, 2}));
    EXPECT_TRUE((b.get_min() == Vector3{-1, -1, -1}));
    EXPECT_TRUE((b.get_max() == Vector3{4, 1, 1}));
    // The amount is added to the total size, one unit on each side: (5, 2, 2) becomes (7, 4, 4)
    // and the minimum moves to -2.
    b.Expand(2.0f);
    EXPECT_TRUE((b.get_size() == Vector3{7, 4, 4}));
    // Setting one corner keeps the other fixed, so the centre and extents both change.
    b.set_max(Vector3{10, 10, 10});
    EXPECT_TRUE((b.get_min() == Vector3{-2, -2, -2}));

    Rect r{1, 2, 3, 4};
    // Moving one edge leaves the opposite one in place. xMax = 10 makes the width 9, and yMin = 0
    // keeps the far edge at 6, so the height grows from 4 to 6.
    r.set_xMax(10);
    r.set_yMin(0);
    EXPECT_TRUE((r == Rect{1, 0, 9, 6}));
    EXPECT_TRUE((r.get_center() == Vector2{5.5f, 3}));

    EXPECT_TRUE((Color::Lerp(Color::get_black(), Color::get_white(), 3.0f) == Color::get_white()));
    // Alpha is added like the other channels and nothing is clamped, so it reaches 2. Scaling gray
    // by 2 below does the same.
    EXPECT_TRUE((Color::get_red() + Color::get_blue() == Color{1, 0, 1, 2}));
    EXPECT_TRUE((Color::get_gray() * 2.0f == Color{1, 1, 1, 2}));
    // The implicit conversion maps red, green, blue and alpha to x, y, z and w in that order.
    Vector4 asVector = Color::get_cyan();
    EXPECT_TRUE((asVector == Vector4{0, 1, 1, 1}));
}
}  // namespace ValueTypeSuite
