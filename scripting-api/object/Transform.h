#pragma once
// MorvaEngine.Transform: position, rotation and scale of a game object and its place in the
// hierarchy. Angles are in degrees here (radians inside the engine); enumerating a transform yields
// its children.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/object/Component.h"

namespace MorvaEngine {

enum class Space : int32_t { World = 0, Self = 1 };
MORVA_ENUM("MorvaEngine", Space, World, Self)

class Transform : public Component {
    MORVA_CLASS("MorvaEngine", Transform, Component)
  public:
    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Vector3 get_eulerAngles() { return get_rotation().get_eulerAngles(); }
    void set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }
    Vector3 get_localEulerAngles();
    void set_localEulerAngles(Vector3 value);
    Vector3 get_right();
    void set_right(Vector3 value);
    Vector3 get_up();
    Vector3 get_forward();
    void set_forward(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_lossyScale();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    Transform* get_parent() { return get_parentInternal(); }
    // Keeps the world pose; a rect transform is warned to use SetParent instead.
    void set_parent(Transform* value);
    void SetParent(Transform* parent) { SetParent(parent, true); }
    // Refused without a message when parent is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays);

    // Any value other than World turns the translation by this transform's rotation first.
    void Translate(Vector3 translation, Space relativeTo);
    void Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space::Self); }
    void Rotate(Vector3 eulerAngles, Space relativeTo);
    void Rotate(float xAngle, float yAngle, float zAngle) { Rotate(Vector3{xAngle, yAngle, zAngle}, Space::Self); }
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo) {
        Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
    }
    void Rotate(Vector3 axis, float angle) { Rotate(axis, angle, Space::Self); }
    void Rotate(Vector3 axis, float angle, Space relativeTo);
    // Nothing when the target is null or destroyed.
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Vector3 worldPosition, Vector3 worldUp);
    void LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3{0.0f, 1.0f, 0.0f}); }

    Vector3 TransformDirection(Vector3 direction);
    Vector3 InverseTransformDirection(Vector3 direction);
    Vector3 InverseTransformVector(Vector3 vector);
    Vector3 TransformPoint(Vector3 position);
    Vector3 TransformPoint(float x, float y, float z) { return TransformPoint(Vector3{x, y, z}); }
    Vector3 InverseTransformPoint(Vector3 position);

    int32_t get_childCount();
    // MorvaException "Transform child out of bounds" outside [0, childCount).
    Transform* GetChild(int32_t index);
    void SetAsFirstSibling();
    void SetSiblingIndex(int32_t index);
    // Child names separated by "/", ".." for the parent; null when none.
    Transform* Find(System::String* name);
    Transform* FindChild(System::String* name) { return Find(name); }
    bool get_hasChanged();
    void set_hasChanged(bool value);
    // The children in order, read by index at each step.
    System::Collections::IEnumerator* GetEnumerator();

    // Behind the members above.
    Transform* get_parentInternal();
    void set_parentInternal(Transform* value);
    void RotateAroundInternal(Vector3 axis, float angle);
};

// Transform/Enumerator: the children of outer by index.
class TransformEnumerator : public System::Collections::IEnumerator {
    MORVA_CLASS_NAMED("MorvaEngine", TransformEnumerator, "Transform/Enumerator", System::Object)
  public:
    TransformEnumerator() = default;
    explicit TransformEnumerator(Transform* enumerated) : outer(enumerated) {}
    bool MoveNext() override;
    System::Object* get_Current() override;
    void Reset() override { currentIndex = -1; }

    Transform* outer = nullptr;
    int32_t currentIndex = -1;
};

}  // namespace MorvaEngine
