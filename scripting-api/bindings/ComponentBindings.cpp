// Component: its transform and game object, and the lookups, tag and messages of its game object.
#include <string>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {
namespace {

// The component's game object; MorvaException when it has none.
Morva::GameObject& GameObjectOf(MorvaEngine::Component* self) {
    // A null or destroyed component raises here, before the game object is asked for, so it is
    // told apart from a live component that is attached to nothing.
    Morva::GameObject* gameObject = ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr();
    // The raise must not return, since the pointer is dereferenced next. Callers get a reference
    // and need no test.
    if (gameObject == nullptr) RaiseMorvaException("The component is not attached to any game object!");
    return *gameObject;
}

MorvaEngine::Transform* Component_InternalGetTransform(MorvaEngine::Component* self) {
    // An unattached component raises in GameObjectOf; null is returned only when the game object
    // itself has no transform.
    Morva::Transform* transform = GameObjectOf(self).GetTransform();
    return transform != nullptr ? static_cast<MorvaEngine::Transform*>(GetScriptingWrapperForComponent(transform))
                                : nullptr;
}

MorvaEngine::GameObject* Component_InternalGetGameObject(MorvaEngine::Component* self) {
    // Does not go through GameObjectOf, so a live but unattached component gives null here, where
    // the transform getter and the lookups below raise.
    Morva::GameObject* gameObject = ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<MorvaEngine::GameObject*>(GetScriptingWrapperForComponent(gameObject))
                                 : nullptr;
}

MorvaEngine::Component* Component_GetComponent(MorvaEngine::Component* self, System::Type* type) {
    return static_cast<MorvaEngine::Component*>(FindComponentByScriptingType(GameObjectOf(self), type));
}

managed::ArrayBase* Component_GetComponentsWithCorrectReturnType(MorvaEngine::Component* self, System::Type* type) {
    // The flags are fixed here, so script has no say in them; the list version below takes two of
    // its flags from the caller.
    return GetComponentsForScripting(GameObjectOf(self), type, true, false, true, false);
}

void Component_GetComponentsForListInternal(MorvaEngine::Component* self, System::Type* searchType,
                                            System::Type* listElementType, int32_t recursive, int32_t includeInactive,
                                            System::Object* resultList) {
    // The matches go into the caller's list instead of being returned. The two int32_t flags count
    // as true for any nonzero value.
    FillComponentListForScripting(GameObjectOf(self), searchType, listElementType, recursive != 0, includeInactive != 0,
                                  false, resultList);
}

System::String* Component_get_tag(MorvaEngine::Component* self) {
    // The game object stores its tag as a number, and the name is looked up on each read.
    const std::string& name = TagToString(int(GameObjectOf(self).GetTag()));
    // A number without a name raises rather than handing script an empty tag.
    if (name.empty()) RaiseMorvaException("GameObject has undefined tag!");
    return System::String::New(name);
}

void Component_set_tag(MorvaEngine::Component* self, System::String* value) {
    // Resolved before the name is converted, so a destroyed or unattached component raises
    // whatever tag is given.
    Morva::GameObject& gameObject = GameObjectOf(self);
    // The temporary UTF-8 string lives until the end of this statement, which is long enough for
    // the lookup; keeping the c_str pointer for later would leave it dangling.
    const int tag = ::TagFromScriptingString(managed::ToUTF8(value).c_str());
    // A negative result leaves the old tag in place, while 0 is a valid tag. The test has to
    // precede the cast, as -1 would become 4294967295.
    if (tag >= 0) gameObject.SetTag(uint32_t(tag));
}

void Component_SendMessage(MorvaEngine::Component* self, System::String* methodName, System::Object* value, int32_t) {
    Morva::GameObject& gameObject = GameObjectOf(self);
    SendScriptMessage(gameObject, methodName, value);
}

void Component_BroadcastMessage(MorvaEngine::Component* self, System::String* methodName, System::Object* parameter,
                                int32_t) {
    Morva::GameObject& gameObject = GameObjectOf(self);
    // Takes the method name as UTF-8, whereas SendScriptMessage above takes the managed string.
    // The temporary stays alive until the broadcast returns.
    BroadcastScriptMessage(gameObject, managed::ToUTF8(methodName).c_str(), parameter);
}

}  // namespace

// Each body above needs its own line here to be reachable from script, with the same name in both
// places.
void RegisterComponentBindings() {
    RegisterICall<ICall::Component_InternalGetTransform>(&Component_InternalGetTransform);
    RegisterICall<ICall::Component_InternalGetGameObject>(&Component_InternalGetGameObject);
    RegisterICall<ICall::Component_GetComponent>(&Component_GetComponent);
    RegisterICall<ICall::Component_GetComponentsWithCorrectReturnType>(&Component_GetComponentsWithCorrectReturnType);
    RegisterICall<ICall::Component_GetComponentsForListInternal>(&Component_GetComponentsForListInternal);
    RegisterICall<ICall::Component_get_tag>(&Component_get_tag);
    RegisterICall<ICall::Component_set_tag>(&Component_set_tag);
    RegisterICall<ICall::Component_SendMessage>(&Component_SendMessage);
    RegisterICall<ICall::Component_BroadcastMessage>(&Component_BroadcastMessage);
}

}  // namespace MorvaEngine
