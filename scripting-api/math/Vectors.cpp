#include <cmath>
#include <cstring>
#include <limits>

#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
namespace {
bool SameSingleComponent(float a, float b) { return a == b || (a != a && b != b); }
// The bit pattern read as a signed int; the hash shifts it arithmetically.
int32_t VectorBits(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof(i));
    return i;
}
float* CheckedComponent(float* first, int32_t count, int32_t index, const char* message) {
    if (index < 0 || index >= count) managed::ThrowNew<System::IndexOutOfRangeException>("%s", message);
    return first + index;
}
}  // namespace

float Vector2::get_Item(int32_t index) const {
    return *CheckedComponent(const_cast<float*>(&x), 2, index, "Invalid Vector2 index!");
}
void Vector2::set_Item(int32_t index, float value) {
    *CheckedComponent(&x, 2, index, "Invalid Vector2 index!") = value;
}
float Vector2::get_magnitude() const { return std::sqrt(x * x + y * y); }
Vector2 Vector2::get_normalized() const {
    float m = get_magnitude();
    return m > kEpsilon ? Vector2{x / m, y / m} : get_zero();
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return Vector2{(b.x - a.x) * t + a.x, (b.y - a.y) * t + a.y};
}
float Vector2::Angle(Vector2 from, Vector2 to) {
    float d = Dot(from.get_normalized(), to.get_normalized());
    d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
    return std::acos(d) * 57.29578f;
}
Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    return vector.get_sqrMagnitude() > maxLength * maxLength ? vector.get_normalized() * maxLength : vector;
}
Vector2::operator Vector3() const { return Vector3{x, y, 0.0f}; }
Vector2::operator Vector4() const { return Vector4{x, y, 0.0f, 0.0f}; }
bool Vector2::Equals(System::Object* other) const {
    if (other == nullptr || managed::GetObjectClass(other) != managed::ClassOf<Vector2>()) return false;
    Vector2 v = managed::Unbox<Vector2>(other);
    return SameSingleComponent(x, v.x) && SameSingleComponent(y, v.y);
}
int32_t Vector2::GetHashCode() const {
    return VectorBits(x) ^ static_cast<int32_t>(static_cast<uint32_t>(VectorBits(y)) << 2);
}

float Vector3::get_Item(int32_t index) const {
    return *CheckedComponent(const_cast<float*>(&x), 3, index, "Invalid Vector3 index!");
}
void Vector3::set_Item(int32_t index, float value) {
    *CheckedComponent(&x, 3, index, "Invalid Vector3 index!") = value;
}
float Vector3::Magnitude(Vector3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
Vector3 Vector3::Normalize(Vector3 v) {
    float m = Magnitude(v);
    return m > kEpsilon ? v / m : get_zero();
}
Vector3 Vector3::Lerp(Vector3 from, Vector3 to, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return Vector3{(to.x - from.x) * t + from.x, (to.y - from.y) * t + from.y, (to.z - from.z) * t + from.z};
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float m = Magnitude(d);
    if (m <= maxDistanceDelta || m == 0.0f) return target;
    return d / m * maxDistanceDelta + current;
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(),
                      Time::get_deltaTime());
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (smoothTime < 0.0001f) smoothTime = 0.0001f;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (x + 1.0f + x * (x * 0.48f) + x * (x * (x * 0.235f)));
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 goal = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    Vector3 output = goal + (change + temp) * k;
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = (target - target) / deltaTime;
    }
    return output;
}
Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float n = Dot(onNormal, onNormal);
    if (n < 1.1754944e-38f) return get_zero();
    float d = Dot(vector, onNormal);
    return Vector3{d * onNormal.x / n, d * onNormal.y / n, d * onNormal.z / n};
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    float d = Dot(Normalize(from), Normalize(to));
    d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
    return std::acos(d) * 57.29578f;
}
float Vector3::Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    return vector.get_sqrMagnitude() > maxLength * maxLength ? Normalize(vector) * maxLength : vector;
}
Vector3::operator Vector4() const { return Vector4{x, y, z, 0.0f}; }
bool Vector3::Equals(System::Object* other) const {
    if (other == nullptr || managed::GetObjectClass(other) != managed::ClassOf<Vector3>()) return false;
    return ExactlyEquals(*this, managed::Unbox<Vector3>(other));
}
int32_t Vector3::GetHashCode() const {
    return VectorBits(x) ^ static_cast<int32_t>(static_cast<uint32_t>(VectorBits(y)) << 2) ^ (VectorBits(z) >> 2);
}

float Vector4::get_Item(int32_t index) const {
    return *CheckedComponent(const_cast<float*>(&x), 4, index, "Invalid Vector4 index!");
}
void Vector4::set_Item(int32_t index, float value) {
    *CheckedComponent(&x, 4, index, "Invalid Vector4 index!") = value;
}
float Vector4::get_magnitude() const { return std::sqrt(Dot(*this, *this)); }
bool Vector4::Equals(System::Object* other) const {
    if (other == nullptr || managed::GetObjectClass(other) != managed::ClassOf<Vector4>()) return false;
    Vector4 v = managed::Unbox<Vector4>(other);
    return SameSingleComponent(x, v.x) && SameSingleComponent(y, v.y) && SameSingleComponent(z, v.z) &&
           SameSingleComponent(w, v.w);
}
int32_t Vector4::GetHashCode() const {
    return VectorBits(x) ^ static_cast<int32_t>(static_cast<uint32_t>(VectorBits(y)) << 2) ^ (VectorBits(z) >> 2) ^
           (VectorBits(w) >> 1);
}

}  // namespace MorvaEngine
