/*
 * Forwards random draws and debug shapes to the engine's internal calls, and describes the math
 * types' fields and methods to the managed runtime. A call passes straight through its ICallCell,
 * with small values going by value and the shapes' vectors, colours and matrices by address. The
 * bind blocks list what managed code can see of each class, and RegisterMathApiClasses puts those
 * classes into the engine image. That registration has to run before RegisterValueTypeMembers,
 * which sets hooks on the same class objects.
 */
#include "scripting-api/math/Random.h"

#include <cstddef>

#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/math/RandomDraws.h"
#include "scripting-api/object/InternalCallMarks.h"

namespace MorvaEngine {

float Random::get_value() { return RandomValueDraw(); }
float Random::Range(float min, float max) { return RandomRangeDraw(min, max); }
// The argument types choose the overload, and with it the rule for the upper end: Range(0, 10)
// lands here and never gives 10, while Range(0.0f, 10.0f) takes the float form and can. Mixed
// arguments such as Range(0, 1.5f) are ambiguous and do not compile.
int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
int32_t Random::RandomRangeInt(int32_t min, int32_t max) {
    return ICallCell<ICall::Random_RandomRangeInt>::Invoke(min, max);
}
Vector3 Random::get_insideUnitSphere() { return ICallCell<ICall::Random_get_insideUnitSphere>::Invoke(); }
Vector3 Random::get_onUnitSphere() { return ICallCell<ICall::Random_get_onUnitSphere>::Invoke(); }
Quaternion Random::get_rotation() { return ICallCell<ICall::Random_get_rotation>::Invoke(); }

// The engine gets the addresses of this function's own parameters, so the pointers are good only
// until the call returns.
void Gizmos::DrawLine(Vector3 from, Vector3 to) { ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawLine>::Invoke(&from, &to); }
void Gizmos::DrawWireSphere(Vector3 center, float radius) {
    // Only the vector goes by address here; the radius is a plain float and goes by value. The
    // argument list has to keep matching the cell's signature.
    ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawWireSphere>::Invoke(&center, radius);
}
void Gizmos::DrawSphere(Vector3 center, float radius) {
    ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawSphere>::Invoke(&center, radius);
}
void Gizmos::DrawWireCube(Vector3 center, Vector3 size) {
    ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawWireCube>::Invoke(&center, &size);
}
void Gizmos::DrawCube(Vector3 center, Vector3 size) {
    ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawCube>::Invoke(&center, &size);
}
void Gizmos::DrawIcon(Vector3 center, System::String* name, bool allowScaling) {
    // The flag crosses as a 32-bit 1 or 0 instead of a one-byte bool, so the callee reads a full
    // integer with no stray upper bytes.
    ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawIcon>::Invoke(&center, name, int32_t(allowScaling ? 1 : 0));
}
Color Gizmos::get_color() {
    // Left uninitialised on purpose of the call below: its four channels get their values only
    // when the internal call writes through the pointer.
    Color c;
    ICallCell<ICall::Gizmos_INTERNAL_get_color>::Invoke(&c);
    return c;
}
void Gizmos::set_color(Color value) { ICallCell<ICall::Gizmos_INTERNAL_set_color>::Invoke(&value); }
void Gizmos::set_matrix(Matrix4x4 value) { ICallCell<ICall::Gizmos_INTERNAL_set_matrix>::Invoke(&value); }

namespace {
// The matrix is one float array natively; the managed type names each element, column by column.
void AddMatrixElementFields(managed::Class* matrix) {
    // The position in this list is the storage index, row + column * 4. For example "m21" is row
    // 2, column 1, so it stands at 2 + 1 * 4 = 6. Reordering the names would make managed code
    // read the wrong elements.
    static const char* const kNames[16] = {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31",
                                           "m02", "m12", "m22", "m32", "m03", "m13", "m23", "m33"};
    for (int i = 0; i < 16; ++i) {
        // Field offsets count from the start of the boxed object, so the object header comes
        // first. Element 6 lies 6 * 4 = 24 bytes past the start of m.
        auto offset = static_cast<int32_t>(managed::kObjectHeaderSize + offsetof(Matrix4x4, m) + i * sizeof(float));
        matrix->AddField(new managed::Field(kNames[i], managed::FieldAttr::Public, matrix, &managed::ClassOf<float>,
                                            offset, nullptr));
    }
}
}  // namespace

MORVA_BIND(Vector2) {
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    // The signature is spelled out so that the macro can pick one function even where ToString is
    // overloaded, as it is in Vector3 and Matrix4x4.
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
    MORVA_GETTER(magnitude);
    MORVA_GETTER(sqrMagnitude);
    MORVA_GETTER(normalized);
}

MORVA_BIND(Vector3) {
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    MORVA_FIELD(z);
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
    MORVA_GETTER(magnitude);
    MORVA_GETTER(sqrMagnitude);
    MORVA_GETTER(normalized);
    // The second ToString, taking a format string. It shares its name with the one above, and only
    // the signature tells the two apart.
    MORVA_OVERLOAD(ToString, (System::String * (System::String*) const), managed::kVirtualMethod);
}

MORVA_BIND(Vector4) {
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    MORVA_FIELD(z);
    MORVA_FIELD(w);
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
    // Vector4 has no get_normalized, so the list stops at the two lengths.
    MORVA_GETTER(magnitude);
    MORVA_GETTER(sqrMagnitude);
}

MORVA_BIND(Quaternion) {
    using namespace managed;
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    MORVA_FIELD(z);
    MORVA_FIELD(w);
    // The two radian conversions are public in the C++ struct but are presented to managed code as
    // private.
    MORVA_METHOD(Internal_ToEulerRad, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(Internal_FromEulerRad, MethodAttr::Private | MethodAttr::Static);
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
    MORVA_GETTER(eulerAngles);
}

MORVA_BIND(Color) {
    MORVA_FIELD(r);
    MORVA_FIELD(g);
    MORVA_FIELD(b);
    MORVA_FIELD(a);
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
}

MORVA_BIND(Random) {
    using namespace managed;
    // SpecialName is the metadata flag .NET puts on property accessors, so the get_ and set_
    // methods carry it and Range does not.
    MORVA_METHOD(get_value, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>();
    MORVA_OVERLOAD(Range, (float(float, float)), MethodAttr::Public | MethodAttr::Static).Attribute<WrapperlessIcall>();
    // This overload has no internal call attribute because it is an ordinary method over
    // RandomRangeInt, which carries the attribute itself. The float overload above is an internal
    // call in its own right.
    MORVA_OVERLOAD(Range, (int32_t(int32_t, int32_t)), MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(RandomRange, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(RandomRangeInt, MethodAttr::Private | MethodAttr::Static).Attribute<WrapperlessIcall>();
    MORVA_METHOD(get_insideUnitSphere, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>();
    MORVA_METHOD(get_onUnitSphere, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>();
    MORVA_METHOD(get_rotation, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>();
}

MORVA_BIND(Gizmos) {
    using namespace managed;
    // None of the Gizmos methods is marked as an internal call: each is a wrapper that takes its
    // arguments by value and hands addresses to a separate INTERNAL_ entry.
    MORVA_METHOD(DrawLine, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(DrawWireSphere, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(DrawSphere, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(DrawWireCube, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(DrawCube, MethodAttr::Public | MethodAttr::Static);
    // Only the three-argument form is listed; the signature is needed to tell it from the
    // two-argument one, which passes true for allowScaling.
    MORVA_OVERLOAD(DrawIcon, (void(Vector3, System::String*, bool)), MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(get_color, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
    MORVA_METHOD(set_color, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
    MORVA_METHOD(set_matrix, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
}

MORVA_BIND(Matrix4x4) {
    // The C++ struct has one array and no members called m00 to m33, so MORVA_FIELD cannot name
    // them and the helper adds the sixteen fields by offset.
    AddMatrixElementFields(b.GetClass());
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
    MORVA_GETTER(isIdentity);
    MORVA_GETTER(inverse);
    MORVA_GETTER(transpose);
    MORVA_OVERLOAD(ToString, (System::String * (System::String*) const), managed::kVirtualMethod);
}

void RegisterMathApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    // The value types go in ahead of Random and Gizmos, whose method signatures use them.
    managed::ClassList<Vector2, Vector3, Vector4, Quaternion, Color>::Register(engine);
    ClassList<Matrix4x4>::Register(engine);

    managed::ClassList<Random, Gizmos>::Register(engine);
}

}  // namespace MorvaEngine
