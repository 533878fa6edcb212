#include <cmath>
#include <cstring>

#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
namespace {
bool SameSingle(float a, float b) { return a == b || (a != a && b != b); }
// The bit pattern read as a signed int; the hash shifts it arithmetically.
int32_t Bits(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof(i));
    return i;
}
float* Component(float* first, int32_t count, int32_t index, const char* message) {
    if (index < 0 || index >= count) managed::ThrowNew<System::IndexOutOfRangeException>("%s", message);
    return first + index;
}
}  // namespace

float Vector2::get_Item(int32_t index) const {
    return *Component(const_cast<float*>(&x), 2, index, "Invalid Vector2 index!");
}
void Vector2::set_Item(int32_t index, float value) { *Component(&x, 2, index, "Invalid Vector2 index!") = value; }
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
    return SameSingle(x, v.x) && SameSingle(y, v.y);
}
int32_t Vector2::GetHashCode() const {
    return Bits(x) ^ static_cast<int32_t>(static_cast<uint32_t>(Bits(y)) << 2);
}

Vector3::operator Vector4() const { return Vector4{x, y, z, 0.0f}; }

float Vector4::get_Item(int32_t index) const {
    return *Component(const_cast<float*>(&x), 4, index, "Invalid Vector4 index!");
}
void Vector4::set_Item(int32_t index, float value) { *Component(&x, 4, index, "Invalid Vector4 index!") = value; }
float Vector4::get_magnitude() const { return std::sqrt(Dot(*this, *this)); }
bool Vector4::Equals(System::Object* other) const {
    if (other == nullptr || managed::GetObjectClass(other) != managed::ClassOf<Vector4>()) return false;
    Vector4 v = managed::Unbox<Vector4>(other);
    return SameSingle(x, v.x) && SameSingle(y, v.y) && SameSingle(z, v.z) && SameSingle(w, v.w);
}
int32_t Vector4::GetHashCode() const {
    return Bits(x) ^ static_cast<int32_t>(static_cast<uint32_t>(Bits(y)) << 2) ^ (Bits(z) >> 2) ^ (Bits(w) >> 1);
}

}  // namespace MorvaEngine
