/*
 * Tests the vector, matrix and quaternion types against one another and against values worked out
 * by hand. Rotations are mostly checked by what they do to probe vectors, which pins the
 * conventions: right-handed turns, column vectors, and the rightmost factor of a product acting
 * first. Other tests fix what a failed operation returns and leaves in its output, and where
 * tolerances begin and end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The tolerance is absolute and per component, so tests with larger values or cruder results pass
// a wider one.
void ExpectVecNear(const Vector3f& a, const Vector3f& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Signs matter here: q and -q are the same rotation but do not compare as near. Tests that may get
// either one compare the absolute dot product instead.
void ExpectQuatNear(const Quaternionf& a, const Quaternionf& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

// Callers pass an axis of unit length.
Matrix3x3f AxisAngle(const Vector3f& axis, float radians) {
    Matrix3x3f m;
    m.SetAxisAngle(axis, radians);
    return m;
}

// Min and Max per component answer every pair as the C library's fminf and fmaxf do, to the bit: infinities, the
// smallest subnormal, NaN on either side and on both. Of a -0 and a +0 the library may answer either (glibc's own
// function gives the second, the compiler's inline form at -O2 the first), so there the first is the rule.
TEST(Vector3f, MinAndMaxAnswerAsTheLibraryDoesToTheBit) {
    const float values[] = {-0.0f,
                            0.0f,
                            1.0f,
                            -1.0f,
                            2.5f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // Bits are compared because == would take -0 and +0 for the same and a NaN for different from
    // itself.
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    for (float a : values) {
        for (float b : values) {
            // Through volatile copies, so the library is called at run time rather than folded by the compiler.
            volatile float va = a, vb = b;
            const bool zeros = a == 0.0f && b == 0.0f;
            const float low = zeros ? a : std::fmin(va, vb), high = zeros ? a : std::fmax(va, vb);
            // The y component carries the two arguments swapped, so a single call checks both
            // orders.
            const Vector3f lo = Min(Vector3f(a, b, a), Vector3f(b, a, b));
            const Vector3f hi = Max(Vector3f(a, b, a), Vector3f(b, a, b));
            EXPECT_EQ(bits(lo.x), bits(low)) << "min of " << a << " and " << b;
            EXPECT_EQ(bits(lo.z), bits(low)) << "min of " << a << " and " << b;
            EXPECT_EQ(bits(hi.x), bits(high)) << "max of " << a << " and " << b;
            volatile float ra = b, rb = a;
            EXPECT_EQ(bits(lo.y), bits(zeros ? b : std::fmin(ra, rb))) << "min of " << b << " and " << a;
            EXPECT_EQ(bits(hi.y), bits(zeros ? b : std::fmax(ra, rb))) << "max of " << b << " and " << a;
        }
    }
}

TEST(Matrix3x3f, AxisAngleFollowsRightHandedRotationSense) {
    Matrix3x3f m = AxisAngle(Vector3f::zAxis, kPi / 2);
    ExpectVecNear(m.MultiplyVector3(Vector3f::xAxis), Vector3f::yAxis);
    // Element (1, 0) is (1 - c)xy + s*z for a positive angle.
    EXPECT_NEAR(m.Get(1, 0), 1.0f, 1e-6f);
    // The mirrored element is (1 - c)xy - s*z, which is -1 for a quarter turn about z.
    EXPECT_NEAR(m.Get(0, 1), -1.0f, 1e-6f);
}

TEST(Matrix3x3f, QuaternionAndMatrixAgreeOnRotation) {
    // Three routes to one rotation have to agree: the quaternion, the matrix made from it, and the
    // matrix made straight from axis and angle.
    Quaternionf q = AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 0.7f);
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f v(0.3f, -2.0f, 5.0f);
    ExpectVecNear(m.MultiplyVector3(v), RotateVectorByQuat(q, v));
    ExpectVecNear(m.MultiplyVector3(v), AxisAngle(Normalize(Vector3f(1, 2, 3)), 0.7f).MultiplyVector3(v));
    Quaternionf back;
    MatrixToQuaternion(m, back);
    // A signed comparison works because the angle is small: w = cos(0.35) is positive, so the
    // conversion gives q back and not -q.
    ExpectQuatNear(back, q);
}

TEST(Matrix3x3f, MatrixToQuaternionTakesEachDiagonalBranchAndNormalises) {
    // Half turns have trace -1 and pick x, y and z as the largest diagonal element.
    for (const Vector3f& axis : {Vector3f::xAxis, Vector3f::yAxis, Vector3f::zAxis}) {
        Matrix3x3f m = AxisAngle(axis, kPi);
        Quaternionf q;
        MatrixToQuaternion(m, q);
        EXPECT_NEAR(Magnitude(q), 1.0f, 1e-6f);
        // For a half turn w is 0 and the vector part is the axis or its negative, hence the
        // absolute value.
        EXPECT_NEAR(std::fabs(Dot(Vector3f(q.x, q.y, q.z), axis)), 1.0f, 1e-5f);
    }
    Matrix3x3f scaled = AxisAngle(Vector3f::yAxis, 0.5f);
    // Scaled by 3 the matrix is no longer a pure rotation, yet the quaternion must still come out
    // with unit length.
    scaled *= 3.0f;
    Quaternionf q;
    MatrixToQuaternion(scaled, q);
    EXPECT_NEAR(Magnitude(q), 1.0f, 1e-6f);
}

// Taking from onto to leaves the roll about that direction open, so probe and expected pin it down
// with a second vector.
struct FromToCase {
    Vector3f from, to;
    Vector3f probe, expected;
};

TEST(Matrix3x3f, FromToRotationEdgeCases) {
    const FromToCase cases[] = {
        // Opposite along z: left (0, 1, 0), up (1, 0, 0), a half turn about x.
        {Vector3f(0, 0, 1), Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(0, -1, 0)},
        {Vector3f(0, 0, 1), Vector3f(0, 0, -1), Vector3f(1, 0, 0), Vector3f(1, 0, 0)},
        // Opposite along x: the first left is zero, so the half turn is about y.
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)},
        // Nearly equal vectors give the identity.
        {Vector3f(1, 0, 0), Normalize(Vector3f(1, 0.0001f, 0)), Vector3f(0, 1, 0), Vector3f(0, 1, 0)},
        // General case: a quarter turn about z.
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0)},
    };
    for (const FromToCase& c : cases) {
        Matrix3x3f m;
        // The nearly equal case needs the wide tolerance: the identity leaves from about 0.0001
        // away from to.
        m.SetFromToRotation(c.from, c.to);
        ExpectVecNear(m.MultiplyVector3(c.from), c.to, 1e-3f);
        ExpectVecNear(m.MultiplyVector3(c.probe), c.expected, 1e-3f);
    }
}

TEST(Quaternionf, FromToQuaternionSafeFallsBackToIdentityForShortVectors) {
    // A length of 0.000001 is too short to give a direction.
    ExpectQuatNear(FromToQuaternionSafe(Vector3f(0, 0, 0.000001f), Vector3f::xAxis), Quaternionf::identity());
    // The lengths 5 and 3 must not matter, only the directions.
    Quaternionf q = FromToQuaternionSafe(Vector3f(0, 0, 5), Vector3f(3, 0, 0));
    ExpectVecNear(RotateVectorByQuat(q, Vector3f::zAxis), Vector3f::xAxis);
}

// ok is the expected return value: false at the gimbal cases, where the angles are still written
// and checked.
struct EulerCase {
    Matrix3x3f m;
    bool ok;
    Vector3f euler;
};

TEST(Quaternionf, MatrixToEulerRangesAndGimbalCases) {
    // Angles are reported from 0 up to 2*pi, so -pi/2 about x is expected as 3*pi/2, or 4.712389.
    const EulerCase cases[] = {
        {Matrix3x3f(), true, Vector3f(0, 0, 0)},
        // -90 degrees about x: m(1,2) = 1, the second gimbal case.
        {AxisAngle(Vector3f::xAxis, -kPi / 2), false, Vector3f(4.712389f, 0, 0)},
        // +90 degrees about x: m(1,2) = -1.
        {AxisAngle(Vector3f::xAxis, kPi / 2), false, Vector3f(kPi / 2, 0, 0)},
        // Tiny negative angles are not wrapped; slightly larger ones are.
        {AxisAngle(Vector3f::zAxis, -0.00005f), true, Vector3f(0, 0, -0.00005f)},
        {AxisAngle(Vector3f::zAxis, -0.0002f), true, Vector3f(0, 0, 2 * kPi - 0.0002f)},
    };
    for (const EulerCase& c : cases) {
        Vector3f e;
        EXPECT_EQ(MatrixToEuler(c.m, e), c.ok);
        ExpectVecNear(e, c.euler, 2e-5f);
    }
    Vector3f e;
    MatrixToEuler(AxisAngle(Vector3f::zAxis, -0.00005f), e);
    // This slack just below zero keeps rounding noise around 0 from turning into almost a full
    // turn.
    EXPECT_LT(e.z, 0.0f);
}

TEST(Quaternionf, EulerOrderIsZThenXThenY) {
    Quaternionf q = EulerToQuaternion(Vector3f(0, kPi / 2, 0));
    // A quarter turn about y takes z to x.
    ExpectVecNear(RotateVectorByQuat(q, Vector3f::zAxis), Vector3f::xAxis);
    Vector3f e(0.3f, 1.1f, -0.4f);
    // The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
    Quaternionf expected = AxisAngleToQuaternion(Vector3f::yAxis, e.y) * AxisAngleToQuaternion(Vector3f::xAxis, e.x) *
                           AxisAngleToQuaternion(Vector3f::zAxis, e.z);
    ExpectQuatNear(EulerToQuaternion(e), expected);
    // Round trip through the matrix form gives the same rotation (possibly the negated quaternion).
    Vector3f back = QuaternionToEuler(EulerToQuaternion(e));
    EXPECT_NEAR(std::fabs(Dot(EulerToQuaternion(back), expected)), 1.0f, 1e-5f);
}

TEST(Quaternionf, LookRotationFailuresGiveIdentityAndLeaveQuaternionUntouched) {
    // A zero forward vector, and one parallel to up: in both the cross product with up is zero, so
    // no sideways axis can be formed.
    const Vector3f failing[][2] = {{Vector3f(0, 0, 0), Vector3f::yAxis}, {Vector3f(0, 2, 0), Vector3f::yAxis}};
    for (const auto& c : failing) {
        // Both outputs start with recognisable contents, because the two functions fail
        // differently: the matrix is overwritten with the identity, the quaternion is not written
        // at all.
        Matrix3x3f m = AxisAngle(Vector3f::xAxis, 1.0f);
        EXPECT_FALSE(LookRotationToMatrix(c[0], c[1], &m));
        for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], Matrix3x3f()[i]);
        Quaternionf q(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(LookRotationToQuaternion(c[0], c[1], &q));
        EXPECT_EQ(q, Quaternionf(0.1f, 0.2f, 0.3f, 0.4f));
    }
    Quaternionf q;
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f::yAxis, &q));
    ExpectVecNear(RotateVectorByQuat(q, Vector3f::zAxis), Vector3f::xAxis);
    ExpectVecNear(RotateVectorByQuat(q, Vector3f::yAxis), Vector3f::yAxis);
}

TEST(Quaternionf, SlerpTakesShortArcAndDoesNotClamp) {
    Quaternionf q = AxisAngleToQuaternion(Vector3f::yAxis, 0.8f);
    // Without flipping one end, blending q and -q halfway would cancel to zero.
    ExpectQuatNear(Slerp(q, -q, 0.5f), q);
    Quaternionf a = Quaternionf::identity();
    Quaternionf b = AxisAngleToQuaternion(Vector3f::zAxis, 1.0f);
    ExpectQuatNear(Slerp(a, b, 0.5f), AxisAngleToQuaternion(Vector3f::zAxis, 0.5f));
    // t = 2 carries on past b to an angle of 2 radians.
    ExpectQuatNear(Slerp(a, b, 2.0f), AxisAngleToQuaternion(Vector3f::zAxis, 2.0f));
    // The distance is the rotation angle in radians, not the half angle between the two
    // quaternions as 4D vectors.
    EXPECT_NEAR(AngularDistance(a, b), 1.0f, 1e-5f);
}

TEST(Matrix4x4f, InverseFailuresZeroTheOutput) {
    Matrix4x4f m;
    m.Get(0, 1) = 0.0f;
    // A column of zeros makes the matrix singular.
    for (int r = 0; r < 4; ++r) m.Get(r, 2) = 0.0f;
    Matrix4x4f out;
    // A leftover 7 would show that the failure path did not clear the whole output.
    out.m_Data[3] = 7.0f;
    EXPECT_FALSE(InvertMatrix4x4Full(m, out));
    for (float v : out.m_Data) EXPECT_EQ(v, 0.0f);

    Matrix4x4f tiny;
    // The determinant is 1e-15 and its square 1e-30, below the threshold. A false return therefore
    // does not prove that the matrix is singular in the mathematical sense.
    tiny.SetScale(Vector3f(1e-5f, 1e-5f, 1e-5f));
    out.SetIdentity();
    EXPECT_FALSE(tiny.Invert_General3D(out));
    for (float v : out.m_Data) EXPECT_EQ(v, 0.0f);

    Matrix4x4f small;
    small.SetScale(Vector3f(0.001f, 0.001f, 0.001f));  // det^2 = 1e-18, above the threshold
    EXPECT_TRUE(small.Invert_General3D(out));
    EXPECT_NEAR(out.Get(0, 0), 1000.0f, 0.01f);
}

TEST(Matrix4x4f, InversesMatchForAffineMatrices) {
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 0)), 0.6f), Vector3f(2, 3, 0.5f));
    Matrix4x4f general, full;
    ASSERT_TRUE(m.Invert_General3D(general));
    ASSERT_TRUE(InvertMatrix4x4Full(m, full));
    EXPECT_TRUE(CompareApproximately(general, full, 1e-4f));
    EXPECT_TRUE((m * full).IsIdentity(1e-5f));
    // Rotation and translation do not change the determinant, so it is the product of the scales:
    // 2 * 3 * 0.5 = 3.
    EXPECT_NEAR(m.GetDeterminant(), 3.0, 1e-4);

    Matrix4x4f tr, trInverse;
    Quaternionf rot = AxisAngleToQuaternion(Vector3f::zAxis, 1.2f);
    tr.SetTR(Vector3f(4, 5, 6), rot);
    trInverse.SetTRInverse(Vector3f(4, 5, 6), rot);
    EXPECT_TRUE((tr * trInverse).IsIdentity(1e-5f));

    // A projection needs the general inverse and pivoting (zero on the diagonal).
    Matrix4x4f proj;
    proj.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    // Invert_Full works in place, so it gets a copy and proj stays available for the product.
    Matrix4x4f projInverse(proj.m_Data);
    ASSERT_TRUE(projInverse.Invert_Full());
    EXPECT_TRUE((proj * projInverse).IsIdentity(1e-4f));
}

TEST(Matrix4x4f, MultiplyMatrices3x4IgnoresLastRows) {
    Matrix4x4f a, b;
    a.SetTranslate(Vector3f(1, 2, 3));
    b.SetScale(Vector3f(2, 2, 2));
    // These bottom-row entries would enter a full product; the 3x4 version must ignore them and
    // write 0, 0, 0, 1.
    a.Get(3, 0) = 5.0f;
    b.Get(3, 1) = 7.0f;
    Matrix4x4f affine;
    MultiplyMatrices3x4(a, b, affine);
    EXPECT_EQ(affine.Get(3, 0), 0.0f);
    EXPECT_EQ(affine.Get(3, 1), 0.0f);
    EXPECT_EQ(affine.Get(3, 3), 1.0f);
    // b acts first: (1, 1, 1) is scaled to (2, 2, 2), then moved by (1, 2, 3).
    ExpectVecNear(affine.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(3, 4, 5));
    Matrix4x4f full = a;
    full *= b;
    // The full product keeps the bottom row: 5 * 2 = 10 at (3, 0).
    EXPECT_NE(full.Get(3, 0), 0.0f);
}

TEST(Matrix4x4f, TranslateAndScalePostMultiply) {
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    // Translate multiplies on the right, so the offset goes through the existing scale: (1, 1, 1)
    // becomes (2, 3, 4).
    m.Translate(Vector3f(1, 1, 1));
    ExpectVecNear(m.MultiplyPoint3(Vector3f(0, 0, 0)), Vector3f(2, 3, 4));
    m.Scale(Vector3f(0.5f, 1, 1));
    // The scales combine along x as 2 * 0.5 = 1.
    ExpectVecNear(m.MultiplyVector3(Vector3f(1, 0, 0)), Vector3f(1, 0, 0));
}

TEST(Matrix4x4f, ProjectionsMapTheirVolumeToClipSpace) {
    Matrix4x4f ortho;
    ortho.SetOrtho(-2, 2, -1, 1, 0.5f, 10);
    // The view looks down negative z: the near plane at z = -0.5 maps to -1 and the far plane at z
    // = -10 to 1.
    ExpectVecNear(ortho.MultiplyPoint3(Vector3f(2, 1, -0.5f)), Vector3f(1, 1, -1));
    ExpectVecNear(ortho.MultiplyPoint3(Vector3f(-2, -1, -10)), Vector3f(-1, -1, 1));

    Matrix4x4f frustum, perspective;
    // The vertical bounds are given as 1 then -1, the reverse of the SetOrtho call above. A field
    // of view of 90 degrees at near distance 1 has a half height of tan(45 degrees) = 1, so both
    // calls describe the same volume.
    frustum.SetFrustum(-1, 1, 1, -1, 1, 100);
    perspective.SetPerspective(90.0f, 1.0f, 1, 100);
    EXPECT_TRUE(CompareApproximately(frustum, perspective, 1e-5f));
    Vector3f clip;
    // The divisor is -z, which is 1 on the near plane and 100 on the far plane.
    ASSERT_TRUE(perspective.PerspectiveMultiplyPoint3(Vector3f(1, 1, -1), clip));
    ExpectVecNear(clip, Vector3f(1, 1, -1));
    ASSERT_TRUE(perspective.PerspectiveMultiplyPoint3(Vector3f(0, 0, -100), clip));
    EXPECT_NEAR(clip.z, 1.0f, 1e-4f);
}

TEST(Matrix4x4f, ScaleTypeThresholds) {
    struct Case {
        Vector3f lengths;
        int type;
        float uniform;
    };
    // A difference of 0.000009 still counts as equal, 0.0001 does not, and an axis of length zero
    // makes the scale non-uniform. Only the uniform type reports its factor; the other two give 1.
    const Case cases[] = {
        {Vector3f(1, 1, 1.000009f), kNoScaleTransform, 1.0f},
        {Vector3f(2, 2, 2), kUniformScaleTransform, 2.0f},
        {Vector3f(2, 2, 2.0001f), kNonUniformScaleTransform, 1.0f},
        {Vector3f(1, 0, 1), kNonUniformScaleTransform, 1.0f},
    };
    for (const Case& c : cases) {
        Matrix4x4f m;
        m.SetTRS(Vector3f(3, 3, 3), AxisAngleToQuaternion(Vector3f::yAxis, 0.3f), c.lengths);
        // Starting from -1 exposes a case in which the output is not written.
        float uniform = -1.0f;
        EXPECT_EQ(ComputeMatrixScaleType(m, uniform), c.type);
        EXPECT_FLOAT_EQ(uniform, c.uniform);
    }
}

TEST(Matrix4x4f, IsIdentityIsStrict) {
    Matrix4x4f m;
    m.m_Data[5] = 1.0f + 0.5e-5f;
    EXPECT_TRUE(m.IsIdentity(1e-5f));
    m.m_Data[5] = 1.0f + 2e-5f;
    EXPECT_FALSE(m.IsIdentity(1e-5f));
}

TEST(Matrix4x4f, ArrayTransformsHonourStridesAndCount) {
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f::zAxis, kPi / 2), Vector3f(2, 2, 2));
    // Two points, each followed by a fourth float that belongs to the stride. The 99s must not
    // reach the output, and the -7s in the output's own gaps must survive.
    float in[8] = {1, 0, 0, 99, 0, 1, 0, 99};
    float out[8];
    for (float& v : out) v = -7.0f;
    TransformPointArrayStrided(m, in, 16, out, 16, 2);
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then moved by (1, 2, 3) to (1, 4, 3).
    ExpectVecNear(Vector3f(out), Vector3f(1, 4, 3));
    ExpectVecNear(Vector3f(out + 4), Vector3f(-1, 2, 3));
    EXPECT_EQ(out[3], -7.0f);
    EXPECT_EQ(out[7], -7.0f);
    Vector3f v[1] = {Vector3f(1, 0, 0)}, r[1] = {Vector3f(9, 9, 9)};
    TransformVectorArray(m, v, r, 0);
    // A count of 0 must write nothing.
    EXPECT_EQ(r[0], Vector3f(9, 9, 9));
    TransformVectorArray(m, v, r, 1);
    // Vectors skip the translation, so only the scale and the turn apply.
    ExpectVecNear(r[0], Vector3f(0, 2, 0));
}

TEST(Vector3f, DirectionHelpersEdgeCases) {
    // A zero normal has no direction and is replaced by the x axis; the tangent is then made
    // perpendicular to that.
    Vector3f normal(0, 0, 0), tangent(0, 3, 0);
    OrthoNormalize(&normal, &tangent);
    EXPECT_EQ(normal, Vector3f(1, 0, 0));
    ExpectVecNear(tangent, Vector3f(0, 1, 0));
    normal = Vector3f(0, 2, 0);
    // A tangent parallel to the normal has nothing left once the normal's part is removed, so a
    // perpendicular is taken from OrthoNormalVectorFast.
    tangent = Vector3f(0, 5, 0);
    OrthoNormalize(&normal, &tangent);
    ExpectVecNear(tangent, OrthoNormalVectorFast(Vector3f(0, 1, 0)));

    float inv = -1.0f;
    // A zero vector gives the y axis and an inverse length of 0, so a caller can tell this
    // fallback from a real direction.
    EXPECT_EQ(NormalizeRobust(Vector3f(0, 0, 0), inv), Vector3f(0, 1, 0));
    EXPECT_EQ(inv, 0.0f);
    ExpectVecNear(NormalizeRobust(Vector3f(0, -3, 4), inv), Vector3f(0, -0.6f, 0.8f));
    // The length is 5, so its inverse is 0.2.
    EXPECT_NEAR(inv, 0.2f, 1e-6f);
    // A vector this short is treated as zero and gives the same fallback.
    ExpectVecNear(NormalizeRobust(Vector3f(1e-30f, 2e-30f, 0)), Vector3f(0, 1, 0));

    ExpectVecNear(MoveTowards(Vector3f(0, 0, 0), Vector3f(10, 0, 0), 3), Vector3f(3, 0, 0));
    // A step longer than the remaining distance ends on the target instead of overshooting.
    ExpectVecNear(MoveTowards(Vector3f(0, 0, 0), Vector3f(1, 0, 0), 3), Vector3f(1, 0, 0));
    // Angle and length are limited separately: the direction turns 45 degrees, and the length goes
    // from 1 towards 2 by at most 0.5, giving 1.5.
    ExpectVecNear(RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 2, 0), kPi / 4, 0.5f),
                  Vector3f(std::sqrt(0.5f), std::sqrt(0.5f), 0) * 1.5f);
    // Opposite vectors define no plane to turn in, so the test only asks that the result is at
    // right angles to the start.
    Vector3f opposite = RotateTowards(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), kPi / 2, 0);
    EXPECT_NEAR(Dot(opposite, Vector3f(1, 0, 0)), 0.0f, 1e-5f);
    // The direction stops halfway at 45 degrees while the length is blended linearly: (1 + 3) / 2
    // = 2.
    ExpectVecNear(Slerp(Vector3f(1, 0, 0), Vector3f(0, 3, 0), 0.5f), Vector3f(std::sqrt(0.5f), std::sqrt(0.5f), 0) * 2);
    Vector3f half = Slerp(Vector3f(2, 0, 0), Vector3f(-2, 0, 0), 0.5f);
    // The length stays 2 where a straight blend of these opposite vectors would pass through zero.
    EXPECT_NEAR(Magnitude(half), 2.0f, 1e-5f);
    EXPECT_NEAR(half.x, 0.0f, 1e-5f);
}

}  // namespace
