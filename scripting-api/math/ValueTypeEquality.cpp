// Equals(object) and GetHashCode() of the value types: exact per component with NaN equal to NaN,
// and hashes over the components' bit patterns with arithmetic shifts. Boxes use the same rules,
// so a boxed vector works as a dictionary key the way game code expects.
#include <cstring>

#include "platform/managed/Box.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
namespace {
// NaN is the only value that differs from itself, which is what the second half tests.
bool SameSingle(float a, float b) { return a == b || (a != a && b != b); }
// Copies the raw bits instead of converting the number, so 1.0f becomes 0x3F800000. Using memcpy
// avoids the undefined behaviour of reading a float through an int pointer.
int32_t Bits(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof(i));
    return i;
}
// Shifts as unsigned so that high bits simply drop off; left-shifting a negative signed value is
// undefined before C++20.
int32_t Shl(int32_t v, int n) { return static_cast<int32_t>(static_cast<uint32_t>(v) << n); }
// h(a) ^ (h(b) << 2) ^ (h(c) >> 2) ^ (h(d) >> 1)
int32_t Hash4(int32_t a, int32_t b, int32_t c, int32_t d) { return a ^ Shl(b, 2) ^ (c >> 2) ^ (d >> 1); }
template <class V>
bool IsBoxOf(System::Object* other) {
    // The null test must come first, since the class is read from the object. The match is on the
    // exact class, so a boxed Vector4 never equals a Color with the same four numbers.
    return other != nullptr && managed::GetObjectClass(other) == managed::ClassOf<V>();
}
}  // namespace

bool Quaternion::Equals(System::Object* other) const {
    // The type check guards the Unbox, which runs only when the box really holds a Quaternion.
    return IsBoxOf<Quaternion>(other) && ExactlyEquals(*this, managed::Unbox<Quaternion>(other));
}
int32_t Quaternion::GetHashCode() const { return Hash4(Bits(x), Bits(y), Bits(z), Bits(w)); }

bool Matrix4x4::Equals(System::Object* other) const {
    if (!IsBoxOf<Matrix4x4>(other)) return false;
    Matrix4x4 o = managed::Unbox<Matrix4x4>(other);
    for (int i = 0; i < 16; ++i) {
        // No tolerance here, so two matrices can be equal under operator== and still differ under
        // Equals.
        if (!SameSingle(m[i], o.m[i])) return false;
    }
    return true;
}
int32_t Matrix4x4::GetHashCode() const {
    // Mixes twice: each column is hashed as a Vector4, then the four results are combined with the
    // same shifts used for single components.
    return Hash4(GetColumn(0).GetHashCode(), GetColumn(1).GetHashCode(), GetColumn(2).GetHashCode(),
                 GetColumn(3).GetHashCode());
}

bool Color::Equals(System::Object* other) const {
    if (!IsBoxOf<Color>(other)) return false;
    Color o = managed::Unbox<Color>(other);
    return SameSingle(r, o.r) && SameSingle(g, o.g) && SameSingle(b, o.b) && SameSingle(a, o.a);
}
// A Color and a Vector4 with the same numbers share a hash code; Equals still separates them by
// class.
int32_t Color::GetHashCode() const { return Vector4{r, g, b, a}.GetHashCode(); }

bool Bounds::Equals(System::Object* other) const {
    if (!IsBoxOf<Bounds>(other)) return false;
    Bounds o = managed::Unbox<Bounds>(other);
    return ExactlyEquals(m_Center, o.m_Center) && ExactlyEquals(m_Extents, o.m_Extents);
}
// The shift keeps the two halves from cancelling: without it, bounds whose centre equals their
// extents would always hash to 0.
int32_t Bounds::GetHashCode() const { return m_Center.GetHashCode() ^ Shl(m_Extents.GetHashCode(), 2); }

bool Rect::Equals(System::Object* other) const {
    if (!IsBoxOf<Rect>(other)) return false;
    Rect o = managed::Unbox<Rect>(other);
    return SameSingle(m_XMin, o.m_XMin) && SameSingle(m_YMin, o.m_YMin) && SameSingle(m_Width, o.m_Width) &&
           SameSingle(m_Height, o.m_Height);
}
// The width is mixed in before the minimum y, which is not the field order. Since each position
// has its own shift, sorting the arguments would change the hash codes.
int32_t Rect::GetHashCode() const { return Hash4(Bits(m_XMin), Bits(m_Width), Bits(m_YMin), Bits(m_Height)); }

namespace {
template <class V>
bool BoxEquals(const void* value, System::Object* other) {
    // The hook receives an untyped pointer to the value. The cast holds because InstallBoxHooks
    // puts each instantiation only on the class of the same V.
    return static_cast<const V*>(value)->Equals(other);
}
template <class V>
int32_t BoxHash(const void* value) {
    return static_cast<const V*>(value)->GetHashCode();
}
template <class V>
System::String* BoxToString(const void* value) {
    return static_cast<const V*>(value)->ToString();
}
// The type's box hooks (its managed ToString, Equals and GetHashCode are listed in its Bind).
template <class V, bool kEquality = true>
void InstallBoxHooks() {
    managed::Class* k = managed::ClassOf<V>();
    k->SetBoxToString(&BoxToString<V>);
    // With kEquality false this line is discarded at compile time, so a type such as Color32,
    // which declares no Equals or GetHashCode, still compiles.
    if constexpr (kEquality) k->SetBoxEquality(&BoxEquals<V>, &BoxHash<V>);
}
}  // namespace

void RegisterValueTypeMembers() {
    InstallBoxHooks<Vector2>();
    InstallBoxHooks<Vector3>();
    InstallBoxHooks<Vector4>();
    InstallBoxHooks<Quaternion>();
    InstallBoxHooks<Matrix4x4>();
    InstallBoxHooks<Color>();
    InstallBoxHooks<Bounds>();
    InstallBoxHooks<Rect>();
    // These last two get the text hook alone.
    InstallBoxHooks<Ray, false>();
    InstallBoxHooks<Color32, false>();
}

}  // namespace MorvaEngine
