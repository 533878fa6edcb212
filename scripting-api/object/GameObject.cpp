/*
 * Forwards game object operations from managed code to the engine through internal call cells,
 * widening bool arguments to int32_t and testing int32_t answers against zero. The single-result
 * searches through children and parents are the exception: they loop here over Transform, asking
 * each game object in turn through GetComponent. Construction has a fixed order, because the
 * engine object must be created and bound before components can be added to it. References that
 * must not be null go through NotNull, which raises a managed exception in place of a native null
 * access.
 */
#include "scripting-api/object/GameObject.h"

#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {
namespace {
[[noreturn]] void ThrowNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
// Tests the pointer only, not liveness: a handle whose engine object was destroyed passes. It
// returns its argument, so checks can nest inside a call chain.
template <class T>
T* NotNull(T* reference) {
    if (reference == nullptr) ThrowNullReference();
    return reference;
}
}  // namespace

void GameObject::Ctor(System::String* name) { Internal_CreateGameObject(this, name); }

// Adds the components in array order and drops each result, so one the engine refuses with null
// does not stop the rest: of three types with the second refused, the first and third are still
// added. An empty array gives the same object as the name-only form.
void GameObject::Ctor(System::String* name, managed::Array<System::Type*>* components) {
    Internal_CreateGameObject(this, name);
    NotNull(components);
    for (int32_t i = 0; i < components->Length(); ++i) Internal_AddComponentWithType((*components)[i]);
}

Component* GameObject::GetComponent(System::Type* type) {
    return ICallCell<ICall::GameObject_GetComponent>::Invoke(this, type);
}

// Recursive preorder search: for a root with children A and B, where A has a child A1, the order
// is root, A, A1, B, and the first live match ends it.
Component* GameObject::GetComponentInChildren(System::Type* type) {
    // Guards only this object's own components; the child loop below runs either way.
    if (get_activeInHierarchy()) {
        Component* found = GetComponent(type);
        if (managed::IsAlive(found)) return found;
    }
    Transform* transform = get_transform();
    // Without a live transform this branch simply has no match, whereas GetComponentInParent
    // raises for a null transform.
    if (!managed::IsAlive(transform)) return nullptr;
    System::Collections::IEnumerator* children = transform->GetEnumerator();
    while (children->MoveNext()) {
        // The cast is unchecked and relies on a Transform's enumerator handing out transforms.
        auto* child = static_cast<Transform*>(children->get_Current());
        Component* found = NotNull(NotNull(child)->get_gameObject())->GetComponentInChildren(type);
        // A plain null test is enough here, since the recursive call returns either null or a
        // component that already passed IsAlive.
        if (found != nullptr) return found;
    }
    return nullptr;
}

Component* GameObject::GetComponentInParent(System::Type* type) {
    if (get_activeInHierarchy()) {
        Component* found = GetComponent(type);
        if (managed::IsAlive(found)) return found;
    }
    // Reached only when this object gave no match. From here the walk starts at the parent, so
    // this object is not asked twice.
    Transform* transform = NotNull(get_transform());
    // For Leaf under Mid under Root, the loop visits Mid, then Root, and stops when Root's parent
    // is not alive. An inactive parent is passed over without ending the walk.
    for (Transform* parent = transform->get_parent(); managed::IsAlive(parent); parent = parent->get_parent()) {
        GameObject* parentObject = NotNull(parent->get_gameObject());
        if (parentObject->get_activeInHierarchy()) {
            Component* found = parentObject->GetComponent(type);
            if (managed::IsAlive(found)) return found;
        }
    }
    return nullptr;
}

managed::Array<Component*>* GameObject::GetComponentsInChildren(System::Type* type, bool includeInactive) {
    // The element class is Component here (not the searched type).
    return static_cast<managed::Array<Component*>*>(GetComponentsInternal(type, false, true, includeInactive, false));
}

Transform* GameObject::get_transform() { return ICallCell<ICall::GameObject_get_transform>::Invoke(this); }
int32_t GameObject::get_layer() { return ICallCell<ICall::GameObject_get_layer>::Invoke(this); }
void GameObject::set_layer(int32_t value) { ICallCell<ICall::GameObject_set_layer>::Invoke(this, value); }
void GameObject::SetActive(bool value) { ICallCell<ICall::GameObject_SetActive>::Invoke(this, int32_t(value)); }
bool GameObject::get_activeSelf() { return ICallCell<ICall::GameObject_get_activeSelf>::Invoke(this) != 0; }
bool GameObject::get_activeInHierarchy() {
    return ICallCell<ICall::GameObject_get_activeInHierarchy>::Invoke(this) != 0;
}
void GameObject::set_tag(System::String* value) { ICallCell<ICall::GameObject_set_tag>::Invoke(this, value); }
// Setting the tag has its own internal call, but reading it needs the transform, so a null
// transform raises NullReferenceException here.
System::String* GameObject::get_tag() { return NotNull(get_transform())->get_tag(); }
void GameObject::set_isStatic(bool value) { ICallCell<ICall::GameObject_set_isStatic>::Invoke(this, int32_t(value)); }

GameObject* GameObject::FindGameObjectWithTag(System::String* tag) {
    return ICallCell<ICall::GameObject_FindGameObjectWithTag>::Invoke(tag);
}
// The static_cast checks nothing. It depends on RegisterSceneObjectApiClasses having requested the
// class of Array<GameObject*>, which makes arrays created by the bindings objects of that type.
managed::Array<GameObject*>* GameObject::FindGameObjectsWithTag(System::String* tag) {
    return static_cast<managed::Array<GameObject*>*>(ICallCell<ICall::GameObject_FindGameObjectsWithTag>::Invoke(tag));
}
GameObject* GameObject::Find(System::String* name) { return ICallCell<ICall::GameObject_Find>::Invoke(name); }

void GameObject::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options) {
    ICallCell<ICall::GameObject_SendMessage>::Invoke(this, methodName, value, static_cast<int32_t>(options));
}

Component* GameObject::GetComponentByName(System::String* type) {
    return ICallCell<ICall::GameObject_GetComponentByName>::Invoke(this, type);
}
Component* GameObject::Internal_AddComponentWithType(System::Type* componentType) {
    return ICallCell<ICall::GameObject_Internal_AddComponentWithType>::Invoke(this, componentType);
}
// Takes the managed object under construction, which is not bound to an engine object until this
// call. Both constructors above run it first for that reason.
void GameObject::Internal_CreateGameObject(GameObject* mono, System::String* name) {
    ICallCell<ICall::GameObject_Internal_CreateGameObject>::Invoke(mono, name);
}
// The element class of the result follows isGenericTypeArray: TypedComponents passes true and
// reads an Array<T*>, the Type-taking GetComponentsInChildren passes false and reads an
// Array<Component*>. The parent searches pass reverse together with recursive. The four adjacent
// bools convert silently if swapped, so keep their order at every call.
managed::ArrayBase* GameObject::GetComponentsInternal(System::Type* type, bool isGenericTypeArray, bool recursive,
                                                      bool includeInactive, bool reverse) {
    return ICallCell<ICall::GameObject_GetComponentsInternal>::Invoke(
        this, type, int32_t(isGenericTypeArray), int32_t(recursive), int32_t(includeInactive), int32_t(reverse));
}
// Fills the caller's list instead of returning an array. The list arrives as a plain object, so
// listElementType has to match its real element type; the templates pass T for both types.
void GameObject::GetComponentsForListInternal(System::Type* searchType, System::Type* listElementType, bool recursive,
                                              bool includeInactive, bool reverse, System::Object* resultList) {
    ICallCell<ICall::GameObject_GetComponentsForListInternal>::Invoke(
        this, searchType, listElementType, int32_t(recursive), int32_t(includeInactive), int32_t(reverse), resultList);
}

}  // namespace MorvaEngine
