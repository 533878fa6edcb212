// The value types' members that reach native code, each through its call's one cell.
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

// Structs cross to native code by address and plain floats by value. The addresses are those of
// this function's own parameter copies, so the caller's vectors stay untouched whatever the call
// does with them.
Vector3 Vector3::Slerp(Vector3 from, Vector3 to, float t) {
    return ICallCell<ICall::Vector3_INTERNAL_CALL_Slerp>::Invoke(&from, &to, t);
}
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    return ICallCell<ICall::Vector3_INTERNAL_CALL_RotateTowards>::Invoke(&current, &target, maxRadiansDelta,
                                                                         maxMagnitudeDelta);
}

// The angle goes to the native call as given, with no unit conversion here, unlike in Euler.
Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_AngleAxis>::Invoke(angle, &axis);
}
Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_FromToRotation>::Invoke(&fromDirection, &toDirection);
}
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_LookRotation>::Invoke(&forward, &upwards);
}
// Uses +Y as the up direction.
Quaternion Quaternion::LookRotation(Vector3 forward) { return LookRotation(forward, Vector3{0.0f, 1.0f, 0.0f}); }
Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_Slerp>::Invoke(&from, &to, t);
}
Quaternion Quaternion::UnclampedSlerp(Quaternion from, Quaternion to, float t) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_UnclampedSlerp>::Invoke(&from, &to, t);
}
Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_Lerp>::Invoke(&from, &to, t);
}
Quaternion Quaternion::Inverse(Quaternion rotation) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_Inverse>::Invoke(&rotation);
}
// The result is in radians; get_eulerAngles turns it into degrees.
Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_Internal_ToEulerRad>::Invoke(&rotation);
}
// Expects radians. Degrees must go through Euler, which converts first.
Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler) {
    return ICallCell<ICall::Quaternion_INTERNAL_CALL_Internal_FromEulerRad>::Invoke(&euler);
}
Quaternion Quaternion::Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Takes degrees: an angle of 90 becomes about 1.5708 before the native call. The three-float
// overload ends here too, so the conversion happens exactly once.
Quaternion Quaternion::Euler(Vector3 euler) {
    constexpr float kDegToRad = 0.017453292f;
    return Internal_FromEulerRad(Vector3{euler.x * kDegToRad, euler.y * kDegToRad, euler.z * kDegToRad});
}
// The reverse of the scaling in Euler: a native result of 1.5708 reads as about 90 degrees.
Vector3 Quaternion::get_eulerAngles() const {
    constexpr float kRadToDeg = 57.29578f;
    Vector3 r = Internal_ToEulerRad(*this);
    return Vector3{r.x * kRadToDeg, r.y * kRadToDeg, r.z * kRadToDeg};
}

Matrix4x4 Matrix4x4::Inverse(Matrix4x4 m) { return ICallCell<ICall::Matrix4x4_INTERNAL_CALL_Inverse>::Invoke(&m); }
Matrix4x4 Matrix4x4::Transpose(Matrix4x4 m) { return ICallCell<ICall::Matrix4x4_INTERNAL_CALL_Transpose>::Invoke(&m); }
// The matrix to invert is a copy, while dest is the caller's own variable, passed by address.
// Passing the same matrix as both therefore still gives the native call two separate objects. The
// native result is turned into a bool.
bool Matrix4x4::Invert(Matrix4x4 inMatrix, Matrix4x4& dest) {
    return ICallCell<ICall::Matrix4x4_INTERNAL_CALL_Invert>::Invoke(&inMatrix, &dest) != 0;
}
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
    return ICallCell<ICall::Matrix4x4_INTERNAL_CALL_TRS>::Invoke(&pos, &q, &s);
}
// All six arguments are scalars, so nothing is passed by address here or in Perspective.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return ICallCell<ICall::Matrix4x4_Ortho>::Invoke(left, right, bottom, top, zNear, zFar);
}
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    return ICallCell<ICall::Matrix4x4_Perspective>::Invoke(fov, aspect, zNear, zFar);
}
bool Matrix4x4::get_isIdentity() const {
    // The method is const but the call takes a non-const pointer, hence the copy.
    Matrix4x4 copy = *this;
    return ICallCell<ICall::Matrix4x4_get_isIdentity>::Invoke(&copy) != 0;
}

}  // namespace MorvaEngine
