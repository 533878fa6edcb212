#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/math/MorvaString.h"
#include "scripting-api/math/ValueTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

using namespace MorvaEngine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ValueTypeTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllInternalCalls(); }
};

TEST_F(ValueTypeTest, VectorEqualityUsesTheSquaredDistanceToleranceAndNaNIsNeitherEqualNorUnequal) {
    struct Case {
        Vector3 a, b;
        bool equal, unequal;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true, false},
        {{0, 0, 0}, {9e-6f, 0, 0}, true, false},    // 8.1e-11 below the tolerance
        {{0, 0, 0}, {1.1e-5f, 0, 0}, false, true},  // 1.21e-10 above it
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
    EXPECT_FALSE(ExactlyEquals(Vector3{0, 0, 0}, Vector3{9e-6f, 0, 0}));
    EXPECT_TRUE((Color{1, 0, 0, 1} == Color{1, 0, 0, 1.000001f}));
    EXPECT_FALSE((Vector2{kNaN, 0} != Vector2{0, 0}));
}

TEST_F(ValueTypeTest, QuaternionEqualityUsesTheDotThreshold) {
    Quaternion id = Quaternion::get_identity();
    EXPECT_TRUE(id == id);
    // q and -q are one rotation but their dot is -1.
    EXPECT_FALSE(id == (Quaternion{0, 0, 0, -1}));
    EXPECT_TRUE(id != (Quaternion{0, 0, 0, -1}));
    Quaternion nan{kNaN, 0, 0, 1};
    EXPECT_FALSE(nan == id);
    EXPECT_FALSE(nan != id);
    EXPECT_TRUE(Quaternion::AngleAxis(0.05f, Vector3{0, 1, 0}) == id);   // dot ~0.9999999
    EXPECT_FALSE(Quaternion::AngleAxis(1.0f, Vector3{0, 1, 0}) == id);   // dot ~0.99996
}

TEST_F(ValueTypeTest, EulerAnglesRoundTripInTheZeroTo360Range) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{30, 45, 60}, {30, 45, 60}},    {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},      {{10, 370, 0}, {10, 10, 0}},     {{80, 200, 300}, {80, 200, 300}},
        {{0, 0, 359}, {0, 0, 359}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).get_eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 2e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_NEAR(e.y, c.out.y, 2e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_NEAR(e.z, c.out.z, 2e-3f) << c.in.x << " " << c.in.y << " " << c.in.z;
        // And back: the same rotation (up to the sign of the quaternion: 350 is -10 plus a full turn).
        EXPECT_NEAR(std::fabs(Quaternion::Dot(Quaternion::Euler(e), Quaternion::Euler(c.in))), 1.0f, 1e-5f);
    }
    // Gimbal lock: x at 90, z folded into y.
    Vector3 locked = Quaternion::Euler(90, 30, 20).get_eulerAngles();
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
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3{0, 0, 0}) == id);
    EXPECT_TRUE((Quaternion::AngleAxis(90, Vector3{0, 2, 0}) == Quaternion::AngleAxis(90, Vector3{0, 1, 0})));
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3{0, 0, 0}, Vector3{1, 0, 0}) == id);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3{0, 0, 0}) == id);
    // Degenerate up vector: the rotation still turns forward onto the direction.
    Quaternion up = Quaternion::LookRotation(Vector3{0, 1, 0}, Vector3{0, 1, 0});
    EXPECT_TRUE(up == Quaternion::FromToRotation(Vector3{0, 0, 1}, Vector3{0, 1, 0}));
    Quaternion inv = Quaternion::Inverse(Quaternion{1, 2, 3, 4});  // conjugate, no division
    EXPECT_EQ(inv.x, -1.0f);
    EXPECT_EQ(inv.w, 4.0f);
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 50, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);  // clamped
    EXPECT_FALSE(Quaternion::UnclampedSlerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::Lerp(a, b, -1.0f) == a);
}

TEST_F(ValueTypeTest, MatrixInversionTransposeAndIdentity) {
    Matrix4x4 trs = Matrix4x4::TRS(Vector3{1, 2, 3}, Quaternion::Euler(10, 20, 30), Vector3{2, 2, 2});
    Matrix4x4 inv;
    ASSERT_TRUE(Matrix4x4::Invert(trs, inv));
    float product[16] = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) product[r + c * 4] += trs.m[r + k * 4] * inv.m[k + c * 4];
    Matrix4x4 p;
    for (int i = 0; i < 16; ++i) p.m[i] = product[i];
    EXPECT_TRUE(p.get_isIdentity());
    EXPECT_FALSE(trs.get_isIdentity());

    Matrix4x4 singular{};
    Matrix4x4 dest;
    for (float& v : dest.m) v = 5.0f;
    EXPECT_FALSE(Matrix4x4::Invert(singular, dest));
    for (float v : dest.m) EXPECT_EQ(v, 0.0f);
    for (float v : Matrix4x4::Inverse(singular).m) EXPECT_EQ(v, 0.0f);

    Matrix4x4 t = Matrix4x4::Transpose(trs);
    EXPECT_EQ(t.m[1], trs.m[4]);
    EXPECT_EQ(t.m[12], trs.m[3]);
}

TEST_F(ValueTypeTest, VectorSlerpClampsAndRotateTowardsLimitsTheTurn) {
    Vector3 x{1, 0, 0}, y{0, 2, 0};
    Vector3 over = Vector3::Slerp(x, y, 3.0f);
    EXPECT_TRUE(over == y);
    Vector3 half = Vector3::Slerp(x, y, 0.5f);
    EXPECT_NEAR(std::sqrt(half.x * half.x + half.y * half.y), 1.5f, 1e-5f);
    Vector3 step = Vector3::RotateTowards(x, y, 0.1f, 0.0f);
    EXPECT_NEAR(std::atan2(step.y, step.x), 0.1f, 1e-4f);
    EXPECT_NEAR(std::sqrt(step.x * step.x + step.y * step.y), 1.0f, 1e-5f);
}

}  // namespace

namespace {
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

TEST_F(ValueTypeTest, VectorTextsUseOneDecimalOrTheGivenComponentFormat) {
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
    EXPECT_EQ(Text(MorvaString::Format(System::String::New("{0:F2}|{1}|{0}"), args)), "1.50|x|1.5");

    // Boxed vectors format as their texts, Vector3 also with a component format.
    RegisterScriptingApiClasses();
    auto* vectors = managed::Array<System::Object*>::New(3);
    (*vectors)[0] = managed::Box(Vector2{1, 2});
    (*vectors)[1] = managed::Box(Vector3{1, 2, 3});
    (*vectors)[2] = managed::Box(Vector4{1, 2, 3, 4});
    EXPECT_EQ(Text(MorvaString::Format(System::String::New("{0} {1} {1:F2} {2}"), vectors)),
              "(1.0, 2.0) (1.0, 2.0, 3.0) (1.00, 2.00, 3.00) (1.0, 2.0, 3.0, 4.0)");

    System::Exception* nullFormat = managed::CatchManaged([&] { MorvaString::Format(nullptr, args); });
    EXPECT_NE(dynamic_cast<System::ArgumentNullException*>(nullFormat), nullptr);
    System::Exception* badIndex =
        managed::CatchManaged([&] { MorvaString::Format(System::String::New("{2}"), args); });
    EXPECT_NE(dynamic_cast<System::FormatException*>(badIndex), nullptr);
}
}  // namespace

namespace {
TEST_F(ValueTypeTest, Vector2AndVector4MembersFollowTheVectorRules) {
    RegisterScriptingApiClasses();  // the boxes below need the value classes
    Vector2 v{3, 4};
    EXPECT_FLOAT_EQ(v.get_magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::SqrMagnitude(v), 25.0f);
    EXPECT_TRUE((v.get_normalized() == Vector2{0.6f, 0.8f}));
    EXPECT_TRUE((Vector2{1e-6f, 0}.get_normalized() == Vector2::get_zero()));
    EXPECT_TRUE((Vector2::Lerp(Vector2{0, 0}, Vector2{2, 4}, 2.0f) == Vector2{2, 4}));   // t clamped
    EXPECT_TRUE((Vector2::Lerp(Vector2{0, 0}, Vector2{2, 4}, 0.5f) == Vector2{1, 2}));
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::get_zero(), Vector2::get_up()), 90.0f);
    EXPECT_TRUE((Vector2::ClampMagnitude(v, 1.0f) == Vector2{0.6f, 0.8f}));
    EXPECT_TRUE((Vector2::ClampMagnitude(v, 6.0f) == v));
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1.000001f, 2}));
    EXPECT_FALSE((Vector2{1, 2} == Vector2{1.00002f, 2}));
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
    EXPECT_FALSE(v12.Equals(managed::Box(Vector4{1, 2, 0, 0})));
    EXPECT_FALSE(v12.Equals(nullptr));
    EXPECT_TRUE(v1234.Equals(managed::Box(v1234)));
    EXPECT_EQ(v12.GetHashCode(), 0x3F800000);  // 2.0's bits 0x40000000 shift out entirely
    const Vector4 hashed{0, 0, -2, 1};  // (0xC0000000 >> 2) ^ (0x3F800000 >> 1), arithmetic shifts
    EXPECT_EQ(hashed.GetHashCode(), static_cast<int32_t>(0xEFC00000u));
}

TEST_F(ValueTypeTest, VectorIndexersRaiseOutsideTheirComponents) {
    Vector2 v2{1, 2};
    Vector4 v4{1, 2, 3, 4};
    v2.set_Item(1, 5);
    v4.set_Item(3, 7);
    EXPECT_EQ(v2.get_Item(1), 5.0f);
    EXPECT_EQ(v4.get_Item(3), 7.0f);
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
        ASSERT_NE(dynamic_cast<System::IndexOutOfRangeException*>(ex), nullptr) << c.message;
        EXPECT_EQ(Text(ex->get_Message()), c.message);
    }
    EXPECT_TRUE((v2 == Vector2{1, 5}));  // a failing set changes nothing
    EXPECT_TRUE((v4 == Vector4{1, 2, 3, 7}));
}
}  // namespace
