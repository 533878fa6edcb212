// Quaternion, Matrix4x4 and Vector3: the bodies adapt the managed value types (same layout) to the
// engine's math routines.
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/MathUtils.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/QuaternionRotation.h"

// These checks cover size, not field order, which is why vectors and quaternions are converted
// field by field below. The matrix depends on its check more directly: it is copied as one block,
// and the failure paths clear an engine matrix using the managed type's size.
static_assert(sizeof(MorvaEngine::Vector3) == sizeof(Vector3f));
static_assert(sizeof(MorvaEngine::Quaternion) == sizeof(Quaternionf));
static_assert(sizeof(MorvaEngine::Matrix4x4) == sizeof(Matrix4x4f));

namespace MorvaEngine {
namespace {
Vector3f In(const Vector3* v) { return Vector3f(v->x, v->y, v->z); }
Quaternionf In(const Quaternion* q) { return Quaternionf(q->x, q->y, q->z, q->w); }
// Matrices enter through a pointer to their floats and leave through the memcpy in the matching
// Out, so the element order is kept both ways.
Matrix4x4f In(const Matrix4x4* m) { return Matrix4x4f(m->m); }
Vector3 Out(const Vector3f& v) { return Vector3{v.x, v.y, v.z}; }
Quaternion Out(const Quaternionf& q) { return Quaternion{q.x, q.y, q.z, q.w}; }
Matrix4x4 Out(const Matrix4x4f& m) {
    Matrix4x4 r;
    std::memcpy(r.m, m.GetPtr(), sizeof(r.m));
    return r;
}

// The angle is in degrees and the axis may have any usable length.
Quaternion Quaternion_AngleAxis(float angle, Vector3* axis) {
    Vector3f a = In(axis);
    float m = Magnitude(a);
    // Written as a negated test so that a NaN length is caught as well as a tiny one; both give
    // the identity instead of a division by a useless length.
    if (!(m > 1e-6f)) return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    // Half the angle in radians. For 90 degrees, 0.25 + 0.25 = 0.5, times pi and 0.5 gives about
    // 0.785, which is 45 degrees.
    float h = ((angle / 360.0f) + (angle / 360.0f)) * 3.1415927f * 0.5f;
    // Dividing by the length here normalises the axis along the way. With 90 degrees about (0, 2,
    // 0), k is 0.7071 / 2 = 0.3536, so y becomes 0.7071, equal to w.
    float k = std::sin(h) / m;
    return Quaternion{a.x * k, a.y * k, a.z * k, std::cos(h)};
}

Quaternion Quaternion_FromToRotation(Vector3* from, Vector3* to) { return Out(FromToQuaternionSafe(In(from), In(to))); }

// Tries three answers in turn: a rotation from both vectors, one from forward alone, and finally
// the identity.
Quaternion Quaternion_LookRotation(Vector3* forward, Vector3* upwards) {
    Vector3f f = In(forward);
    Quaternionf q;
    if (LookRotationToQuaternion(f, In(upwards), &q)) return Out(q);
    float m = Magnitude(f);
    // Reached when the two vectors together gave no rotation. A forward of usable length still
    // defines a turn from +Z, with upwards ignored; the length test also guards the division by m.
    if (m > 1e-5f) {
        Matrix3x3f rotation;
        rotation.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), f / m);
        MatrixToQuaternion(rotation, q);
        return Out(q);
    }
    // A plain log entry, not an error or exception: the script carries on with the identity.
    ReportLogMessage("Look rotation viewing vector is zero", __LINE__, kLogModeLog);
    return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
}

// Clamping keeps the result between the two ends, so t = 1.5 acts as 1. The unclamped variant
// below passes t through unchanged.
Quaternion Quaternion_Slerp(Quaternion* from, Quaternion* to, float t) {
    return Out(Slerp(In(from), In(to), Clamp01(t)));
}
Quaternion Quaternion_UnclampedSlerp(Quaternion* from, Quaternion* to, float t) {
    return Out(Slerp(In(from), In(to), t));
}

// Blends the four components in a straight line and rescales the result to unit length.
Quaternion Quaternion_Lerp(Quaternion* from, Quaternion* to, float t) {
    t = Clamp01(t);
    // Indexing from x reads y, z and w as the next floats, so the managed quaternion must keep its
    // four fields in that order without gaps.
    const float* a = &from->x;
    const float* b = &to->x;
    // A quaternion and its negation are the same rotation. A negative dot product means the ends
    // lie on opposite sides, and blending towards -b then takes the shorter way.
    bool opposite = ((a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]) + a[3] * b[3] < 0.0f;
    float r[4];
    // With a.w = 1, b.w = -1, the rest zero and t = 0.5, the flip gives w = 1 + 0.5 * (1 - 1) = 1.
    // Without it, w would be 0 and there would be no length to divide by.
    for (int i = 0; i < 4; ++i) r[i] = opposite ? a[i] + t * (-b[i] - a[i]) : a[i] + t * (b[i] - a[i]);
    float n = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
    return Quaternion{r[0] / n, r[1] / n, r[2] / n, r[3] / n};
}

Quaternion Quaternion_Inverse(Quaternion* q) { return InverseOfUnitRotation(*q); }

Vector3 Quaternion_ToEulerRad(Quaternion* rotation) {
    Quaternionf q = In(rotation);
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The conversion to angles gets a unit quaternion. One shorter than 1e-5 is replaced by a
    // default-constructed quaternion, which avoids dividing by almost nothing.
    q = n < 1e-5f ? Quaternionf() : Quaternionf(q.x / n, q.y / n, q.z / n, q.w / n);
    return Out(QuaternionToEuler(q));
}

Quaternion Quaternion_FromEulerRad(Vector3* euler) { return Out(EulerToQuaternion(In(euler))); }

Matrix4x4 Matrix4x4_Inverse(Matrix4x4* m) {
    Matrix4x4f in = In(m);
    Matrix4x4f out;
    // A matrix without an inverse yields all zeros rather than an error, so callers can recognise
    // failure by the zero matrix.
    if (!InvertMatrix4x4Full(in, out)) std::memset(out.GetPtr(), 0, sizeof(Matrix4x4));
    return Out(out);
}

Matrix4x4 Matrix4x4_Transpose(Matrix4x4* m) {
    // Transposes a local copy; the caller's matrix is not modified.
    Matrix4x4f r = In(m);
    r.Transpose();
    return Out(r);
}

// Unlike Matrix4x4_Inverse, this reports success. dest is written either way, with zeros on
// failure, and since the work happens in locals, in and dest may be the same matrix.
int32_t Matrix4x4_Invert(Matrix4x4* in, Matrix4x4* dest) {
    Matrix4x4f out;
    bool ok = InvertMatrix4x4Full(In(in), out);
    if (!ok) std::memset(out.GetPtr(), 0, sizeof(Matrix4x4));
    *dest = Out(out);
    return ok ? 1 : 0;
}

int32_t Matrix4x4_get_isIdentity(Matrix4x4* self) {
    for (int i = 0; i < 16; ++i) {
        // In a flat array of 16 the diagonal sits at 0, 5, 10 and 15, the multiples of 5. That
        // holds for row and column order alike.
        float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        // Negated so that a NaN element fails the test instead of passing as identity.
        if (!(std::fabs(self->m[i] - expected) < 1e-5f)) return 0;
    }
    return 1;
}

Matrix4x4 Matrix4x4_TRS(Vector3* pos, Quaternion* q, Vector3* s) {
    Matrix4x4f m;
    m.SetTRS(In(pos), In(q), In(s));
    return Out(m);
}

Matrix4x4 Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, zNear, zFar);
    return Out(m);
}

Matrix4x4 Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar) {
    Matrix4x4f m;
    m.SetPerspective(fov, aspect, zNear, zFar);
    return Out(m);
}

// t is clamped to 0..1 here as well, so the result does not overshoot either end.
Vector3 Vector3_Slerp(Vector3* from, Vector3* to, float t) { return Out(Slerp(In(from), In(to), Clamp01(t))); }
// The turn and the change in length have separate limits, the first in radians.
Vector3 Vector3_RotateTowards(Vector3* current, Vector3* target, float maxRadiansDelta, float maxMagnitudeDelta) {
    return Out(RotateTowards(In(current), In(target), maxRadiansDelta, maxMagnitudeDelta));
}
}  // namespace

// The bodies have shorter names than their identifiers, so each pair is spelled out. Slerp,
// UnclampedSlerp and Lerp share one signature, so the types alone would not reveal a swapped pair.
void RegisterMathBindings() {
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_AngleAxis>(&Quaternion_AngleAxis);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_FromToRotation>(&Quaternion_FromToRotation);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_LookRotation>(&Quaternion_LookRotation);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_Slerp>(&Quaternion_Slerp);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_UnclampedSlerp>(&Quaternion_UnclampedSlerp);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_Lerp>(&Quaternion_Lerp);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_Inverse>(&Quaternion_Inverse);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_Internal_ToEulerRad>(&Quaternion_ToEulerRad);
    RegisterICall<ICall::Quaternion_INTERNAL_CALL_Internal_FromEulerRad>(&Quaternion_FromEulerRad);
    RegisterICall<ICall::Matrix4x4_INTERNAL_CALL_Inverse>(&Matrix4x4_Inverse);
    RegisterICall<ICall::Matrix4x4_INTERNAL_CALL_Transpose>(&Matrix4x4_Transpose);
    RegisterICall<ICall::Matrix4x4_INTERNAL_CALL_Invert>(&Matrix4x4_Invert);
    RegisterICall<ICall::Matrix4x4_get_isIdentity>(&Matrix4x4_get_isIdentity);
    RegisterICall<ICall::Matrix4x4_INTERNAL_CALL_TRS>(&Matrix4x4_TRS);
    RegisterICall<ICall::Matrix4x4_Ortho>(&Matrix4x4_Ortho);
    RegisterICall<ICall::Matrix4x4_Perspective>(&Matrix4x4_Perspective);
    RegisterICall<ICall::Vector3_INTERNAL_CALL_Slerp>(&Vector3_Slerp);
    RegisterICall<ICall::Vector3_INTERNAL_CALL_RotateTowards>(&Vector3_RotateTowards);
}

}  // namespace MorvaEngine
