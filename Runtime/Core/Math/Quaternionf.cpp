/*
 * Converts rotations between quaternions, matrices, Euler angles and direction pairs, and
 * interpolates quaternions. Euler extraction, look rotations and from-to rotations pass through a
 * Matrix3x3f, and MatrixToQuaternion brings the last two back to a quaternion. EulerToQuaternion
 * and MatrixToEuler rely on the same axis order, so a change to one needs the matching change in
 * the other.
 */
#include "Runtime/Core/Math/Quaternionf.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace {
// M needs Get(row, column) returning a writable reference. q must be unit: a quarter turn about z
// has z = w = 0.7071, so Get(1, 0) becomes 2 * 0.5 = 1 and column 0 is (0, 1, 0), the x axis
// turned onto y.
template <typename M>
void WriteRotationBlock(const Quaternionf& q, M& m) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    m.Get(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    m.Get(1, 0) = 2.0f * (x * y + w * z);
    m.Get(2, 0) = 2.0f * (x * z - w * y);
    m.Get(0, 1) = 2.0f * (x * y - w * z);
    m.Get(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    m.Get(2, 1) = 2.0f * (y * z + w * x);
    m.Get(0, 2) = 2.0f * (x * z + w * y);
    m.Get(1, 2) = 2.0f * (y * z - w * x);
    m.Get(2, 2) = 1.0f - 2.0f * (x * x + y * y);
}

constexpr float kTwoPi = 6.2831855f;

float WrapEulerAngle(float a) {
    if (a < -0.0001f)
        a += kTwoPi;
    else if (a > 6.2830853f)
        a -= kTwoPi;
    return a;
}
}  // namespace

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m) { WriteRotationBlock(q, m); }

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m) {
    WriteRotationBlock(q, m);
    // A translation previously held in m is lost, since the last column is cleared too.
    m.Get(3, 0) = m.Get(3, 1) = m.Get(3, 2) = 0.0f;
    m.Get(0, 3) = m.Get(1, 3) = m.Get(2, 3) = 0.0f;
    m.Get(3, 3) = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q) {
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a rotation the trace is 4w² - 1, so s is 2w and the differences below are 4wx, 4wy and
    // 4wz. Identity gives trace 3, s = 2 and w = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    } else {
        static const int kNext[3] = {1, 2, 0};
        // Here w is small and dividing by it would magnify rounding, so the largest diagonal
        // element picks the largest of x, y and z as divisor. A half turn about x has the diagonal
        // (1, -1, -1), which gives i = 0, s = 2 and q.x = 1.
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i)) i = 2;
        int j = kNext[i], k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    // Takes out the scale error left by a matrix that is not exactly orthonormal.
    q = Normalize(q);
}

Quaternionf EulerToQuaternion(const Vector3f& e) {
    Quaternionf qx = AxisAngleToQuaternion(Vector3f::xAxis, e.x);
    Quaternionf qy = AxisAngleToQuaternion(Vector3f::yAxis, e.y);
    Quaternionf qz = AxisAngleToQuaternion(Vector3f::zAxis, e.z);
    // The rightmost factor acts first: z, then x, then y.
    return qy * qx * qz;
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& v) {
    bool ok;
    float m12 = m.Get(1, 2);
    // In this axis order element (1, 2) is -sin(x), and the other elements read here carry a
    // common factor cos(x) that atan2 cancels. Within about 2.6 degrees of the poles that factor
    // is too small to trust, so the other branches run; they still fill v but return false.
    if (m12 < 0.999f && m12 > -0.999f) {
        v.x = std::asin(-m12);
        v.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        v.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
        ok = true;
    } else if (m12 <= -0.999f) {
        // Gimbal lock: only y + z is defined; z is taken as 0.
        v.x = 1.5707964f;
        v.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
        v.z = 0.0f;
        ok = false;
    } else {
        // This is -90 degrees written as 270. With sin(x) = -1, element (0, 0) is cos(y + z) and
        // (0, 1) is -sin(y + z), hence the minus sign below.
        v.x = 4.712389f;
        v.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        v.z = 0.0f;
        ok = false;
    }
    v.x = WrapEulerAngle(v.x);
    v.y = WrapEulerAngle(v.y);
    v.z = WrapEulerAngle(v.z);
    return ok;
}

Vector3f QuaternionToEuler(const Quaternionf& q) {
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler;
    MatrixToEuler(m, euler);
    return euler;
}

// Builds columns x = up × z and y = z × x around the normalised forward; forward (0, 0, 1) with up
// (0, 1, 0) gives identity. A tiny forward, or an up parallel to it, yields identity and false. up
// need not be unit or perpendicular to forward.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* m) {
    float fwdLength = Magnitude(forward);
    if (fwdLength < 0.00001f) {
        m->SetIdentity();
        return false;
    }
    Vector3f z = forward / fwdLength;
    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    if (xLength < 0.00001f) {
        m->SetIdentity();
        return false;
    }
    x /= xLength;
    Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0f) >= 0.000001f) return false;
    m->SetColumn(0, x);
    m->SetColumn(1, y);
    m->SetColumn(2, z);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* q) {
    Matrix3x3f m;
    // On failure *q keeps the value the caller passed in.
    if (!LookRotationToMatrix(forward, up, &m)) return false;
    MatrixToQuaternion(m, *q);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to) {
    Matrix3x3f m;
    m.SetFromToRotation(from, to);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to) {
    float fromLength = Magnitude(from), toLength = Magnitude(to);
    if (fromLength < 0.00001f || toLength < 0.00001f) return Quaternionf::identity();
    return FromToQuaternion(from / fromLength, to / toLength);
}

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2In, float t) {
    Quaternionf q2 = q2In;
    float d = Dot(q1, q2);
    // q and -q are the same rotation, so flipping one makes the blend take the shorter arc. At t =
    // 1 the result may therefore be -q2In.
    if (d < 0.0f) {
        q2 = -q2;
        d = -d;
    }
    // Below 0.95 the sine is at least about 0.31, so the division is well conditioned, and acos
    // never sees a value above 1.
    if (d < 0.95f) {
        float angle = std::acos(d);
        float sinAngle = std::sin(angle);
        return (q1 * std::sin((1.0f - t) * angle) + q2 * std::sin(t * angle)) / sinAngle;
    }
    // Nearly parallel: a normalised lerp avoids dividing by a tiny sine.
    return Normalize(q1 + (q2 - q1) * t);
}

float AngularDistance(const Quaternionf& q1, const Quaternionf& q2) {
    // fabs makes q and -q count as equal, and min keeps a dot product rounded above 1 from turning
    // acos into NaN. The result lies in 0 to pi: identity against a quarter turn has dot 0.7071
    // and gives 1.5708.
    return 2.0f * std::acos(std::min(std::fabs(Dot(q1, q2)), 1.0f));
}
