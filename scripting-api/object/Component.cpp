#include "scripting-api/object/Component.h"

#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"

namespace MorvaEngine {

GameObject* Component::get_gameObject() { return InternalGetGameObject(); }
Transform* Component::get_transform() { return InternalGetTransform(); }

GameObject* Component::GameObjectOrThrow() {
    GameObject* gameObject = InternalGetGameObject();
    if (gameObject == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return gameObject;
}

Component* Component::GetComponent(System::Type* type) {
    return ICallCell<ICall::Component_GetComponent>::Invoke(this, type);
}
Component* Component::GetComponent(System::String* type) { return GameObjectOrThrow()->GetComponent(type); }
Component* Component::GetComponentInChildren(System::Type* type) {
    return GameObjectOrThrow()->GetComponentInChildren(type);
}
Component* Component::GetComponentInParent(System::Type* type) {
    return GameObjectOrThrow()->GetComponentInParent(type);
}
managed::ArrayBase* Component::GetComponents(System::Type* type) { return GetComponentsWithCorrectReturnType(type); }
void Component::GetComponents(System::Type* type, System::Collections::Generic::List<Component*>* results) {
    GetComponentsForListInternal(type, managed::TypeOf<Component>(), false, true, results);
}

System::String* Component::get_tag() { return ICallCell<ICall::Component_get_tag>::Invoke(this); }
void Component::set_tag(System::String* value) { ICallCell<ICall::Component_set_tag>::Invoke(this, value); }

void Component::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options) {
    ICallCell<ICall::Component_SendMessage>::Invoke(this, methodName, value, static_cast<int32_t>(options));
}
void Component::BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options) {
    ICallCell<ICall::Component_BroadcastMessage>::Invoke(this, methodName, parameter, static_cast<int32_t>(options));
}

Transform* Component::InternalGetTransform() { return ICallCell<ICall::Component_InternalGetTransform>::Invoke(this); }
GameObject* Component::InternalGetGameObject() {
    return ICallCell<ICall::Component_InternalGetGameObject>::Invoke(this);
}
managed::ArrayBase* Component::GetComponentsWithCorrectReturnType(System::Type* type) {
    return ICallCell<ICall::Component_GetComponentsWithCorrectReturnType>::Invoke(this, type);
}
void Component::GetComponentsForListInternal(System::Type* searchType, System::Type* listElementType, bool recursive,
                                             bool includeInactive, System::Object* resultList) {
    ICallCell<ICall::Component_GetComponentsForListInternal>::Invoke(
        this, searchType, listElementType, int32_t(recursive), int32_t(includeInactive), resultList);
}

}  // namespace MorvaEngine
