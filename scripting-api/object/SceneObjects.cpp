// Registration of Component, GameObject and Transform in the engine image.
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {
namespace {
using ComponentList = System::Collections::Generic::List<Component*>;
managed::Class* EnumerableInterface() { return managed::FindClassAnywhere("System.Collections", "IEnumerable"); }
}  // namespace

void RegisterSceneObjectApiClasses() {
    using namespace managed;
    using System::String;
    using System::Type;
    Image* engine = GetEngineImage();
    constexpr uint32_t kPublic = MethodAttr::Public;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;

    EnumBuilder<SendMessageOptions>(engine, "MorvaEngine", "SendMessageOptions")
        .Value("RequireReceiver", SendMessageOptions::RequireReceiver)
        .Value("DontRequireReceiver", SendMessageOptions::DontRequireReceiver);
    EnumBuilder<Space>(engine, "MorvaEngine", "Space").Value("World", Space::World).Value("Self", Space::Self);

    ClassBuilder<Component, Object>(engine, "MorvaEngine", "Component")
        .Property<&Component::get_transform>("transform")
        .Property<&Component::get_gameObject>("gameObject")
        .Method<static_cast<Component* (Component::*)(Type*)>(&Component::GetComponent)>("GetComponent")
        .Method<static_cast<Component* (Component::*)(String*)>(&Component::GetComponent)>("GetComponent")
        .Method<static_cast<Component* (Component::*)(Type*)>(&Component::GetComponentInChildren)>(
            "GetComponentInChildren")
        .Method<static_cast<Component* (Component::*)(Type*)>(&Component::GetComponentInParent)>("GetComponentInParent")
        .Method<static_cast<ArrayBase* (Component::*)(Type*)>(&Component::GetComponents)>("GetComponents")
        .Method<static_cast<void (Component::*)(Type*, ComponentList*)>(&Component::GetComponents)>("GetComponents")
        .Property<&Component::get_tag, &Component::set_tag>("tag")
        .Method<static_cast<void (Component::*)(String*, System::Object*, SendMessageOptions)>(
            &Component::SendMessage)>("SendMessage")
        .Method<static_cast<void (Component::*)(String*, System::Object*)>(&Component::SendMessage)>("SendMessage")
        .Method<static_cast<void (Component::*)(String*)>(&Component::SendMessage)>("SendMessage")
        .Method<static_cast<void (Component::*)(String*, System::Object*, SendMessageOptions)>(
            &Component::BroadcastMessage)>("BroadcastMessage")
        .Method<static_cast<void (Component::*)(String*, SendMessageOptions)>(&Component::BroadcastMessage)>(
            "BroadcastMessage")
        .Method<&Component::InternalGetTransform>("InternalGetTransform", kPrivate)
        .Method<&Component::InternalGetGameObject>("InternalGetGameObject", kPrivate)
        .Method<&Component::GetComponentsWithCorrectReturnType>("GetComponentsWithCorrectReturnType", kPrivate)
        .Method<&Component::GetComponentsForListInternal>("GetComponentsForListInternal", kPrivate);

    ClassBuilder<GameObject, Object>(engine, "MorvaEngine", "GameObject", TypeAttr::Public | TypeAttr::Sealed)
        .Method<static_cast<void (GameObject::*)()>(&GameObject::Ctor)>(".ctor", kCtor)
        .Method<static_cast<void (GameObject::*)(String*)>(&GameObject::Ctor)>(".ctor", kCtor)
        .Method<static_cast<void (GameObject::*)(String*, Array<Type*>*)>(&GameObject::Ctor)>(".ctor", kCtor)
        .Method<static_cast<Component* (GameObject::*)(Type*)>(&GameObject::AddComponent)>("AddComponent")
        .Method<static_cast<Component* (GameObject::*)(Type*)>(&GameObject::GetComponent)>("GetComponent")
        .Method<static_cast<Component* (GameObject::*)(String*)>(&GameObject::GetComponent)>("GetComponent")
        .Method<static_cast<Component* (GameObject::*)(Type*)>(&GameObject::GetComponentInChildren)>(
            "GetComponentInChildren")
        .Method<&GameObject::GetComponentInParent>("GetComponentInParent")
        .Method<static_cast<Array<Component*>* (GameObject::*)(Type*, bool)>(&GameObject::GetComponentsInChildren)>(
            "GetComponentsInChildren")
        .Property<&GameObject::get_gameObject>("gameObject")
        .Property<&GameObject::get_transform>("transform")
        .Property<&GameObject::get_layer, &GameObject::set_layer>("layer")
        .Method<&GameObject::SetActive>("SetActive")
        .Property<&GameObject::get_activeSelf>("activeSelf")
        .Property<&GameObject::get_activeInHierarchy>("activeInHierarchy")
        .Property<&GameObject::get_tag, &GameObject::set_tag>("tag")
        .Method<&GameObject::set_isStatic>("set_isStatic", kPublic | MethodAttr::SpecialName)
        .Method<&GameObject::FindGameObjectWithTag>("FindGameObjectWithTag", kStatic)
        .Method<&GameObject::FindWithTag>("FindWithTag", kStatic)
        .Method<&GameObject::FindGameObjectsWithTag>("FindGameObjectsWithTag", kStatic)
        .Method<&GameObject::Find>("Find", kStatic)
        .Method<static_cast<void (GameObject::*)(String*, System::Object*, SendMessageOptions)>(
            &GameObject::SendMessage)>("SendMessage")
        .Method<static_cast<void (GameObject::*)(String*, System::Object*)>(&GameObject::SendMessage)>("SendMessage")
        .Method<static_cast<void (GameObject::*)(String*)>(&GameObject::SendMessage)>("SendMessage")
        .Method<static_cast<void (GameObject::*)(String*, SendMessageOptions)>(&GameObject::SendMessage)>("SendMessage")
        .Method<&GameObject::GetComponentByName>("GetComponentByName", kPrivate)
        .Method<&GameObject::Internal_AddComponentWithType>("Internal_AddComponentWithType", kPrivate)
        .Method<&GameObject::Internal_CreateGameObject>("Internal_CreateGameObject", kPrivate | MethodAttr::Static)
        .Method<&GameObject::GetComponentsInternal>("GetComponentsInternal", kPrivate)
        .Method<&GameObject::GetComponentsForListInternal>("GetComponentsForListInternal", kPrivate)
        .GenericMethodDefinition("GetComponent", 0)
        .GenericMethodDefinition("AddComponent", 0)
        .GenericMethodDefinition("GetComponentInChildren", 0)
        .GenericMethodDefinition("GetComponents", 0)
        .GenericMethodDefinition("GetComponentsInChildren", 1)
        .GenericMethodDefinition("GetComponentsInParent", 1);

    ClassBuilder<Transform, Component> transform(engine, "MorvaEngine", "Transform");
    transform.GetClass()->AddInterface(&EnumerableInterface);
    transform.Property<&Transform::get_position, &Transform::set_position>("position")
        .Property<&Transform::get_localPosition, &Transform::set_localPosition>("localPosition")
        .Property<&Transform::get_eulerAngles, &Transform::set_eulerAngles>("eulerAngles")
        .Property<&Transform::get_localEulerAngles, &Transform::set_localEulerAngles>("localEulerAngles")
        .Property<&Transform::get_right, &Transform::set_right>("right")
        .Property<&Transform::get_up>("up")
        .Property<&Transform::get_forward, &Transform::set_forward>("forward")
        .Property<&Transform::get_rotation, &Transform::set_rotation>("rotation")
        .Property<&Transform::get_localRotation, &Transform::set_localRotation>("localRotation")
        .Property<&Transform::get_localScale, &Transform::set_localScale>("localScale")
        .Property<&Transform::get_parent, &Transform::set_parent>("parent")
        .Property<&Transform::get_worldToLocalMatrix>("worldToLocalMatrix")
        .Property<&Transform::get_localToWorldMatrix>("localToWorldMatrix")
        .Property<&Transform::get_lossyScale>("lossyScale")
        .Property<&Transform::get_childCount>("childCount")
        .Property<&Transform::get_hasChanged, &Transform::set_hasChanged>("hasChanged")
        .Method<static_cast<void (Transform::*)(Transform*)>(&Transform::SetParent)>("SetParent")
        .Method<static_cast<void (Transform::*)(Transform*, bool)>(&Transform::SetParent)>("SetParent")
        .Method<&Transform::Translate>("Translate")
        .Method<static_cast<void (Transform::*)(Vector3)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(Vector3, Space)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(float, float, float)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(float, float, float, Space)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(Vector3, float)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(Vector3, float, Space)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(Transform*, Vector3)>(&Transform::LookAt)>("LookAt")
        .Method<static_cast<void (Transform::*)(Vector3, Vector3)>(&Transform::LookAt)>("LookAt")
        .Method<static_cast<void (Transform::*)(Vector3)>(&Transform::LookAt)>("LookAt")
        .Method<&Transform::TransformDirection>("TransformDirection")
        .Method<&Transform::InverseTransformDirection>("InverseTransformDirection")
        .Method<&Transform::InverseTransformVector>("InverseTransformVector")
        .Method<static_cast<Vector3 (Transform::*)(Vector3)>(&Transform::TransformPoint)>("TransformPoint")
        .Method<static_cast<Vector3 (Transform::*)(float, float, float)>(&Transform::TransformPoint)>("TransformPoint")
        .Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
        .Method<&Transform::GetChild>("GetChild")
        .Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
        .Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
        .Method<&Transform::Find>("Find")
        .Method<&Transform::FindChild>("FindChild")
        .Method<&Transform::GetEnumerator>("GetEnumerator", kPublic | MethodAttr::Virtual)
        .Method<&Transform::get_parentInternal>("get_parentInternal", kPrivate | MethodAttr::SpecialName)
        .Method<&Transform::set_parentInternal>("set_parentInternal", kPrivate | MethodAttr::SpecialName)
        .Method<&Transform::RotateAroundInternal>("RotateAroundInternal", kPrivate);

    ClassBuilder<TransformEnumerator>(engine, "MorvaEngine", "Transform/Enumerator", TypeAttr::Sealed)
        .Interface<System::Collections::IEnumerator>()
        .Field<&TransformEnumerator::outer>("outer", FieldAttr::Private)
        .Field<&TransformEnumerator::currentIndex>("currentIndex", FieldAttr::Private)
        .Method<&TransformEnumerator::MoveNext>("MoveNext", kPublic | MethodAttr::Virtual)
        .Method<&TransformEnumerator::get_Current>("get_Current", kPublic | MethodAttr::Virtual)
        .Method<&TransformEnumerator::Reset>("Reset", kPublic | MethodAttr::Virtual);

    // Arrays the bindings create by class are then objects of these typed arrays.
    ClassOf<Array<Component*>>();
    ClassOf<Array<GameObject*>>();
    ClassOf<Array<Transform*>>();
}

}  // namespace MorvaEngine
