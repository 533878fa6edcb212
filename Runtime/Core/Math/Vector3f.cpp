/*
 * Implements the direction helpers that need tolerances: building perpendicular vectors,
 * normalising extreme lengths, and stepping or blending between vectors. RotateTowards and Slerp
 * split a vector into direction and length, turn the direction with a Matrix3x3f and scale it
 * back. Both use OrthoNormalVectorFast for an axis when the inputs are opposite, and fall back to
 * straight-line motion when an angle would be meaningless.
 */
#include "Runtime/Core/Math/Vector3f.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix3x3f.h"

// Gram-Schmidt: normal keeps its direction and tangent loses its part along it. The normal must be
// unit before the projection for the subtraction to be exact. (0, 2, 0) and (1, 1, 0) become (0,
// 1, 0) and (1, 0, 0).
void OrthoNormalize(Vector3f* normal, Vector3f* tangent) {
    float n = Magnitude(*normal);
    if (n > 0.00001f)
        *normal /= n;
    else
        *normal = Vector3f(1.0f, 0.0f, 0.0f);
    *tangent -= *normal * Dot(*normal, *tangent);
    // Nothing is left when tangent was zero or parallel to normal, so any perpendicular vector is
    // used.
    float t = Magnitude(*tangent);
    if (t < 0.00001f)
        *tangent = OrthoNormalVectorFast(*normal);
    else
        *tangent /= t;
}

// Expects a unit n. The branch keeps the divisor at 0.7071 or more: either |z| exceeds that, or x²
// + y² is at least 0.5. (0, 0, 1) gives (0, -1, 0) and (1, 0, 0) gives (0, 1, 0).
Vector3f OrthoNormalVectorFast(const Vector3f& n) {
    if (std::fabs(n.z) > 0.70710677f) {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength) {
    float a[3];
    // Components below 1e-5 count as zero, so a vector made up of such components takes the
    // fallback (0, 1, 0) with invLength 0.
    for (int i = 0; i < 3; ++i) a[i] = std::fabs(v[i]) < 0.00001f ? 0.0f : v[i];
    int maxIndex = 0;
    float maxAbs = std::fabs(a[0]);
    if (std::fabs(a[1]) > maxAbs) {
        maxIndex = 1;
        maxAbs = std::fabs(a[1]);
    }
    if (std::fabs(a[2]) > maxAbs) {
        maxIndex = 2;
        maxAbs = std::fabs(a[2]);
    }
    if (maxAbs == 0.0f) {
        invLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    // Scaling by the largest component first keeps the squares away from under- and overflow.
    int i1 = (maxIndex + 1) % 3, i2 = (maxIndex + 2) % 3;
    // The largest component becomes 1 in size, which is the 1.0 in the root. For (0, 3, 4): maxAbs
    // = 4, b2 = 0.75, k = 0.8, the result is (0, 0.6, 0.8) and invLength is 0.2.
    float b1 = a[i1] / maxAbs, b2 = a[i2] / maxAbs;
    float k = (float)(1.0 / std::sqrt((double)b1 * b1 + (double)b2 * b2 + 1.0));
    Vector3f result;
    result[maxIndex] = a[maxIndex] < 0.0f ? -k : k;
    result[i1] = b1 * k;
    result[i2] = b2 * k;
    invLength = k / maxAbs;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v) {
    float invLength;
    return NormalizeRobust(v, invLength);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance) {
    Vector3f delta = target - current;
    float sqrDistance = SqrMagnitude(delta);
    // Returning target itself makes arrival exact, with no overshoot or rounding residue.
    // Otherwise the step has length maxDistance: from the origin towards (10, 0, 0) by 3 gives (3,
    // 0, 0).
    if (sqrDistance <= maxDistance * maxDistance) return target;
    float distance = std::sqrt(sqrDistance);
    if (distance > 0.00001f) return current + delta / distance * maxDistance;
    return current;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta,
                       float maxMagnitudeDelta) {
    float currentMag = Magnitude(current), targetMag = Magnitude(target);
    if (currentMag <= 0.00001f || targetMag <= 0.00001f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3f currentNorm = current / currentMag, targetNorm = target / targetMag;
    float cosine = Dot(currentNorm, targetNorm);
    // Nearly parallel vectors have a cross product too short to give a dependable axis, so only
    // the straight-line step is taken.
    if (cosine > 0.99999f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3f axis;
    float angle;
    if (cosine < -0.99999f) {
        // Opposite vectors leave the turning plane undefined, so any perpendicular axis serves.
        axis = OrthoNormalVectorFast(currentNorm);
        angle = maxRadiansDelta;
    } else {
        angle = std::min(std::acos(cosine), maxRadiansDelta);
        axis = Normalize(Cross(currentNorm, targetNorm));
    }
    Matrix3x3f rotation;
    rotation.SetAxisAngle(axis, angle);
    Vector3f rotated = rotation.MultiplyVector3(currentNorm);
    float difference = targetMag - currentMag;
    // Length moves separately from direction and stops at targetMag: with a limit of 1, 2 towards
    // 5 gives 3, and 5 towards 2 gives 4.
    float newMag = targetMag > currentMag ? currentMag + std::min(maxMagnitudeDelta, difference)
                                          : currentMag - std::min(maxMagnitudeDelta, -difference);
    return rotated * newMag;
}

// Turns the direction at a constant rate and blends the length linearly: halfway from (1, 0, 0) to
// (0, 3, 0) is 45 degrees with length 2. A near-zero or nearly parallel pair uses Lerp, and t is
// not clamped.
Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t) {
    float aMag = Magnitude(a), bMag = Magnitude(b);
    if (aMag < 0.00001f || bMag < 0.00001f) return Lerp(a, b, t);
    float cosine = Dot(a, b) / (aMag * bMag);
    if (cosine > 0.99999f) return Lerp(a, b, t);
    Vector3f aNorm = a / aMag;
    Matrix3x3f rotation;
    if (cosine < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVectorFast(aNorm), t * 3.14159265358979323846f);
    else
        rotation.SetAxisAngle(Normalize(Cross(a, b)), std::acos(cosine) * t);
    return rotation.MultiplyVector3(aNorm) * ((1.0f - t) * aMag + t * bMag);
}
