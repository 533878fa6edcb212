#pragma once
// PropertyReference names a public field or property of a component by name and reads, writes and
// converts its value at run time; PropertyBinding copies a value between two such references in a
// chosen direction at a chosen moment of the frame.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Component;
}
namespace managed {
class Class;
class Field;
struct PropertyInfo;
}  // namespace managed

class PropertyReference : public System::Object {
    MORVA_CLASS("", PropertyReference, System::Object)
  public:
    PropertyReference() = default;
    PropertyReference(MorvaEngine::Component* target, System::String* fieldName) : mTarget(target), mName(fieldName) {}

    MorvaEngine::Component* get_target() const { return mTarget.Get(); }
    void set_target(MorvaEngine::Component* value);
    System::String* get_name() const { return mName; }
    void set_name(System::String* value);
    bool get_isValid();
    bool get_isEnabled();

    void Reset();
    void Set(MorvaEngine::Component* target, System::String* methodName);
    void Clear();

    // The member's value (boxed), null when it is missing.
    System::Object* Get();
    // Converts the value to the member's type and writes it; false when it cannot.
    bool Set(System::Object* value);
    // The property's type, else the field's, else the void type.
    managed::Class* GetPropertyType();
    // value converted to the member's type.
    bool Convert(System::Object** value);

    static bool Convert(System::Object** value, managed::Class* from, managed::Class* to);
    static bool Convert(managed::Class* from, managed::Class* to);
    static bool Convert(System::Object** value, managed::Class* to);

    bool Equals(System::Object* obj) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;
    // "Class.name" with the class's namespace left out; none for a missing component.
    static System::String* ToString(MorvaEngine::Component* comp, System::String* property);

  private:
    bool Cache();

    managed::Ref<MorvaEngine::Component> mTarget;
    System::String* mName = nullptr;
    managed::Field* mField = nullptr;
    managed::PropertyInfo* mProperty = nullptr;
};

enum class PropertyBindingDirection : int32_t { SourceUpdatesTarget = 0, TargetUpdatesSource = 1, BiDirectional = 2 };
MORVA_ENUM_NAMED("", PropertyBindingDirection, "PropertyBinding/Direction", SourceUpdatesTarget, TargetUpdatesSource,
                 BiDirectional)
enum class PropertyBindingUpdateCondition : int32_t { OnStart = 0, OnUpdate = 1, OnLateUpdate = 2, OnFixedUpdate = 3 };
MORVA_ENUM_NAMED("", PropertyBindingUpdateCondition, "PropertyBinding/UpdateCondition", OnStart, OnUpdate, OnLateUpdate,
                 OnFixedUpdate)

class PropertyBinding : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", PropertyBinding, MorvaEngine::MonoBehaviour)
  public:
    using Direction = PropertyBindingDirection;
    using UpdateCondition = PropertyBindingUpdateCondition;

    void Start();
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void OnValidate();
    // Copies the value once in the binding's direction.
    void UpdateTarget();

    PropertyReference* source = nullptr;
    PropertyReference* target = nullptr;
    Direction direction = Direction::SourceUpdatesTarget;
    UpdateCondition update = UpdateCondition::OnUpdate;
    bool editMode = true;

  private:
    System::Object* mLastValue = nullptr;
};
