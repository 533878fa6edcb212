#include "scripting-api/math/Random.h"

#include <cstddef>

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/object/InternalCallMarks.h"

namespace MorvaEngine {

float Random::get_value() { return ICallCell<ICall::Random_get_value>::Invoke(); }
float Random::Range(float min, float max) { return ICallCell<ICall::Random_Range>::Invoke(min, max); }
int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
int32_t Random::RandomRangeInt(int32_t min, int32_t max) {
    return ICallCell<ICall::Random_RandomRangeInt>::Invoke(min, max);
}
Vector3 Random::get_insideUnitSphere() { return ICallCell<ICall::Random_get_insideUnitSphere>::Invoke(); }
Vector3 Random::get_onUnitSphere() { return ICallCell<ICall::Random_get_onUnitSphere>::Invoke(); }
Quaternion Random::get_rotation() { return ICallCell<ICall::Random_get_rotation>::Invoke(); }

void Gizmos::DrawLine(Vector3 from, Vector3 to) { ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawLine>::Invoke(&from, &to); }
void Gizmos::DrawWireSphere(Vector3 center, float radius) {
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
    ICallCell<ICall::Gizmos_INTERNAL_CALL_DrawIcon>::Invoke(&center, name, int32_t(allowScaling ? 1 : 0));
}
Color Gizmos::get_color() {
    Color c;
    ICallCell<ICall::Gizmos_INTERNAL_get_color>::Invoke(&c);
    return c;
}
void Gizmos::set_color(Color value) { ICallCell<ICall::Gizmos_INTERNAL_set_color>::Invoke(&value); }
void Gizmos::set_matrix(Matrix4x4 value) { ICallCell<ICall::Gizmos_INTERNAL_set_matrix>::Invoke(&value); }

namespace {
// The matrix is one float array natively; the managed type names each element, column by column.
void AddMatrixElementFields(managed::Class* matrix) {
    static const char* const kNames[16] = {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31",
                                           "m02", "m12", "m22", "m32", "m03", "m13", "m23", "m33"};
    for (int i = 0; i < 16; ++i) {
        auto offset = static_cast<int32_t>(managed::kObjectHeaderSize + offsetof(Matrix4x4, m) + i * sizeof(float));
        matrix->AddField(new managed::Field(kNames[i], managed::FieldAttr::Public, matrix, &managed::ClassOf<float>,
                                            offset, nullptr));
    }
}
}  // namespace

void RegisterMathApiClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    ValueTypeBuilder<Vector2>(engine, "MorvaEngine", "Vector2").Field<&Vector2::x>("x").Field<&Vector2::y>("y");
    ValueTypeBuilder<Vector3>(engine, "MorvaEngine", "Vector3")
        .Field<&Vector3::x>("x")
        .Field<&Vector3::y>("y")
        .Field<&Vector3::z>("z");
    ValueTypeBuilder<Vector4>(engine, "MorvaEngine", "Vector4")
        .Field<&Vector4::x>("x")
        .Field<&Vector4::y>("y")
        .Field<&Vector4::z>("z")
        .Field<&Vector4::w>("w");
    ValueTypeBuilder<Quaternion>(engine, "MorvaEngine", "Quaternion")
        .Field<&Quaternion::x>("x")
        .Field<&Quaternion::y>("y")
        .Field<&Quaternion::z>("z")
        .Field<&Quaternion::w>("w")
        .Method<&Quaternion::Internal_ToEulerRad>("Internal_ToEulerRad", MethodAttr::Private | MethodAttr::Static)
        .Method<&Quaternion::Internal_FromEulerRad>("Internal_FromEulerRad", MethodAttr::Private | MethodAttr::Static);
    ValueTypeBuilder<Color>(engine, "MorvaEngine", "Color")
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a");
    AddMatrixElementFields(ValueTypeBuilder<Matrix4x4>(engine, "MorvaEngine", "Matrix4x4").GetClass());

    ClassBuilder<Random>(engine, "MorvaEngine", "Random")
        .Method<&Random::get_value>("get_value", MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>()
        .Method<static_cast<float (*)(float, float)>(&Random::Range)>("Range", MethodAttr::Public | MethodAttr::Static)
        .Attribute<WrapperlessIcall>()
        .Method<static_cast<int32_t (*)(int32_t, int32_t)>(&Random::Range)>("Range",
                                                                            MethodAttr::Public | MethodAttr::Static)
        .Method<&Random::RandomRange>("RandomRange", MethodAttr::Public | MethodAttr::Static)
        .Method<&Random::RandomRangeInt>("RandomRangeInt", MethodAttr::Private | MethodAttr::Static)
        .Attribute<WrapperlessIcall>()
        .Method<&Random::get_insideUnitSphere>("get_insideUnitSphere",
                                               MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>()
        .Method<&Random::get_onUnitSphere>("get_onUnitSphere",
                                           MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>()
        .Method<&Random::get_rotation>("get_rotation",
                                       MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Attribute<WrapperlessIcall>();

    ClassBuilder<Gizmos>(engine, "MorvaEngine", "Gizmos")
        .Method<&Gizmos::DrawLine>("DrawLine", MethodAttr::Public | MethodAttr::Static)
        .Method<&Gizmos::DrawWireSphere>("DrawWireSphere", MethodAttr::Public | MethodAttr::Static)
        .Method<&Gizmos::DrawSphere>("DrawSphere", MethodAttr::Public | MethodAttr::Static)
        .Method<&Gizmos::DrawWireCube>("DrawWireCube", MethodAttr::Public | MethodAttr::Static)
        .Method<&Gizmos::DrawCube>("DrawCube", MethodAttr::Public | MethodAttr::Static)
        .Method<static_cast<void (*)(Vector3, System::String*, bool)>(&Gizmos::DrawIcon)>(
            "DrawIcon", MethodAttr::Public | MethodAttr::Static)
        .Method<&Gizmos::get_color>("get_color", MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Method<&Gizmos::set_color>("set_color", MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName)
        .Method<&Gizmos::set_matrix>("set_matrix", MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
}

}  // namespace MorvaEngine
