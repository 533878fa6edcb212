/*
 * Exposes the engine's transform internal calls as typed member functions and adds the rotation
 * and translation maths that sits on top of them. No pose is cached here: a getter asks the engine
 * again, and a setter lends the address of its own by-value parameter for the length of the call.
 * Translate and the Euler form of Rotate read the current pose, combine it and write it back
 * through those accessors, while LookAt, axis rotation and the direction and point conversions
 * leave the maths to the engine. Enumeration keeps only an index and returns to the transform for
 * the child count and the child.
 */
#include "scripting-api/object/Transform.h"

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/QuaternionRotation.h"
#include "scripting-api/object/TransformWorldReads.h"

namespace MorvaEngine {
namespace {
// Degrees to radians as Rotate uses it (pi/180 rounded to a float).
constexpr float kDegToRad = 0.0174532924f;

// Hamilton product: used as a rotation, the result applies b first and then a, so swapping the
// arguments changes the meaning. With a = (0, 0, 0, 1), the identity, only the a.w terms survive
// and b comes back unchanged.
Quaternion Multiply(Quaternion a, Quaternion b) {
    return Quaternion{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr const char* kRectTransformParentWarning =
    "Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, with "
    "the worldPositionStays argument set to false. This will retain local orientation and scale rather than world "
    "orientation and scale, which can prevent common UI scaling issues.";

// The class is looked up by name on each call, and if it cannot be found the answer is false. The
// object is dereferenced and must not be null.
bool IsRectTransform(System::Object* object) {
    managed::Class* rect = managed::FindClassAnywhere("MorvaEngine", "RectTransform");
    return rect != nullptr && object->GetClass()->IsSubclassOf(rect);
}
}  // namespace

Vector3 Transform::get_position() { return WorldPositionOf(this); }
void Transform::set_position(Vector3 value) { ICallCell<ICall::Transform_INTERNAL_set_position>::Invoke(this, &value); }
Vector3 Transform::get_localPosition() {
    // The result comes back through the pointer, so it needs a local to land in; the other struct
    // getters work the same way.
    Vector3 v;
    ICallCell<ICall::Transform_INTERNAL_get_localPosition>::Invoke(this, &v);
    return v;
}
void Transform::set_localPosition(Vector3 value) {
    ICallCell<ICall::Transform_INTERNAL_set_localPosition>::Invoke(this, &value);
}
Vector3 Transform::get_localEulerAngles() {
    Vector3 v;
    ICallCell<ICall::Transform_INTERNAL_get_localEulerAngles>::Invoke(this, &v);
    return v;
}
void Transform::set_localEulerAngles(Vector3 value) {
    ICallCell<ICall::Transform_INTERNAL_set_localEulerAngles>::Invoke(this, &value);
}
Quaternion Transform::get_rotation() { return WorldRotationOf(this); }
void Transform::set_rotation(Quaternion value) {
    ICallCell<ICall::Transform_INTERNAL_set_rotation>::Invoke(this, &value);
}
Quaternion Transform::get_localRotation() {
    Quaternion q;
    ICallCell<ICall::Transform_INTERNAL_get_localRotation>::Invoke(this, &q);
    return q;
}
void Transform::set_localRotation(Quaternion value) {
    ICallCell<ICall::Transform_INTERNAL_set_localRotation>::Invoke(this, &value);
}
Vector3 Transform::get_localScale() {
    Vector3 v;
    ICallCell<ICall::Transform_INTERNAL_get_localScale>::Invoke(this, &v);
    return v;
}
void Transform::set_localScale(Vector3 value) {
    ICallCell<ICall::Transform_INTERNAL_set_localScale>::Invoke(this, &value);
}
Vector3 Transform::get_lossyScale() {
    Vector3 v;
    ICallCell<ICall::Transform_INTERNAL_get_lossyScale>::Invoke(this, &v);
    return v;
}
Matrix4x4 Transform::get_worldToLocalMatrix() {
    Matrix4x4 m;
    ICallCell<ICall::Transform_INTERNAL_get_worldToLocalMatrix>::Invoke(this, &m);
    return m;
}
Matrix4x4 Transform::get_localToWorldMatrix() {
    Matrix4x4 m;
    ICallCell<ICall::Transform_INTERNAL_get_localToWorldMatrix>::Invoke(this, &m);
    return m;
}

// Turns the unit X axis by the world rotation alone, so scale does not affect the length of the
// result.
Vector3 Transform::get_right() { return RotateByQuaternion(get_rotation(), Vector3{1.0f, 0.0f, 0.0f}); }
// Replaces the whole world rotation with one that takes world X to value; the previous rotation is
// not read, so its roll is lost.
void Transform::set_right(Vector3 value) { set_rotation(Quaternion::FromToRotation(Vector3{1.0f, 0.0f, 0.0f}, value)); }
Vector3 Transform::get_up() { return RotateByQuaternion(get_rotation(), Vector3{0.0f, 1.0f, 0.0f}); }
Vector3 Transform::get_forward() { return WorldForwardOf(this); }
// World Y is the up hint, so roll is reset rather than carried over from the old rotation.
void Transform::set_forward(Vector3 value) { set_rotation(Quaternion::LookRotation(value, Vector3{0.0f, 1.0f, 0.0f})); }

void Transform::set_parent(Transform* value) {
    // The warning does not stop the assignment; the parent is changed either way.
    if (IsRectTransform(this)) Debug::LogWarning(System::String::New(kRectTransformParentWarning), this);
    set_parentInternal(value);
}
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    ICallCell<ICall::Transform_SetParent>::Invoke(this, parent, int32_t(worldPositionStays));
}
Transform* Transform::get_parentInternal() { return ICallCell<ICall::Transform_get_parentInternal>::Invoke(this); }
void Transform::set_parentInternal(Transform* value) {
    ICallCell<ICall::Transform_set_parentInternal>::Invoke(this, value);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // A transform turned 90 degrees about Y changes (0, 0, 2) into (2, 0, 0) here. The sum below
    // is then taken in world space in both cases.
    if (relativeTo != Space::World) translation = TransformDirection(translation);
    Vector3 p = get_position();
    set_position(Vector3{p.x + translation.x, p.y + translation.y, p.z + translation.z});
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self) {
        // With q on the right, the turn happens in the transform's own axes, and using the local
        // rotation keeps the parent's rotation out of it.
        set_localRotation(Multiply(get_localRotation(), q));
    } else {
        Quaternion r = get_rotation();
        // For a unit r, r * (inverse(r) * q * r) equals q * r, so the turn is about the world
        // axes. The inner product is that same turn expressed in the transform's own frame.
        set_rotation(Multiply(r, Multiply(Multiply(Quaternion::Inverse(r), q), r)));
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    // Only Self converts the axis; any other value is taken as world, whereas Translate treats
    // everything but World as Self. The angle goes on in radians, so 90 becomes about 1.5708.
    if (relativeTo == Space::Self) axis = TransformDirection(axis);
    RotateAroundInternal(axis, angle * kDegToRad);
}

void Transform::RotateAroundInternal(Vector3 axis, float angle) {
    ICallCell<ICall::Transform_INTERNAL_CALL_RotateAroundInternal>::Invoke(this, &axis, angle);
}

void Transform::LookAt(Transform* target, Vector3 worldUp) {
    // Takes the target's world position once, so the transform does not keep following the target
    // afterwards.
    if (managed::IsAlive(target)) LookAt(target->get_position(), worldUp);
}
void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    ICallCell<ICall::Transform_INTERNAL_CALL_LookAt>::Invoke(this, &worldPosition, &worldUp);
}

Vector3 Transform::TransformDirection(Vector3 direction) {
    return ICallCell<ICall::Transform_INTERNAL_CALL_TransformDirection>::Invoke(this, &direction);
}
Vector3 Transform::InverseTransformDirection(Vector3 direction) {
    return ICallCell<ICall::Transform_INTERNAL_CALL_InverseTransformDirection>::Invoke(this, &direction);
}
Vector3 Transform::InverseTransformVector(Vector3 vector) {
    return ICallCell<ICall::Transform_INTERNAL_CALL_InverseTransformVector>::Invoke(this, &vector);
}
Vector3 Transform::TransformPoint(Vector3 position) {
    return ICallCell<ICall::Transform_INTERNAL_CALL_TransformPoint>::Invoke(this, &position);
}
Vector3 Transform::InverseTransformPoint(Vector3 position) {
    return ICallCell<ICall::Transform_INTERNAL_CALL_InverseTransformPoint>::Invoke(this, &position);
}

int32_t Transform::get_childCount() { return ICallCell<ICall::Transform_get_childCount>::Invoke(this); }
Transform* Transform::GetChild(int32_t index) { return ICallCell<ICall::Transform_GetChild>::Invoke(this, index); }
void Transform::SetAsFirstSibling() { ICallCell<ICall::Transform_SetAsFirstSibling>::Invoke(this); }
void Transform::SetSiblingIndex(int32_t index) { ICallCell<ICall::Transform_SetSiblingIndex>::Invoke(this, index); }
Transform* Transform::Find(System::String* name) { return ICallCell<ICall::Transform_Find>::Invoke(this, name); }
bool Transform::get_hasChanged() { return ICallCell<ICall::Transform_get_hasChanged>::Invoke(this) != 0; }
void Transform::set_hasChanged(bool value) { ICallCell<ICall::Transform_set_hasChanged>::Invoke(this, int32_t(value)); }

// A new enumerator is made per call, so nested loops over the same transform keep separate
// indexes.
System::Collections::IEnumerator* Transform::GetEnumerator() { return managed::New<TransformEnumerator>(this); }

bool TransformEnumerator::MoveNext() {
    if (outer == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    // The count is read again at each step, so adding or removing children during a loop moves its
    // end. With two children the index goes from -1 to 0 and 1, both true, then to 2, which is
    // false.
    int32_t count = outer->get_childCount();
    return ++currentIndex < count;
}

System::Object* TransformEnumerator::get_Current() {
    if (outer == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    // Meaningful only after MoveNext has returned true: before the first step the index is -1 and
    // after the last it has reached the count, and GetChild rejects both.
    return outer->GetChild(currentIndex);
}

}  // namespace MorvaEngine
