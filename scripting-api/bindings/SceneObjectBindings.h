#pragma once
// Shared by the GameObject, Component and Transform binding units: the dereference pairs of the
// three classes and the component searches both GameObject and Component answer.

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class Transform;
}
namespace Morva {
class Component;
class GameObject;
}  // namespace Morva

// Managed wrapper -> native object, or null (never raises).
Morva::GameObject* GameObjectFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Component* ComponentFromScriptingWrapper(ScriptingObject* wrapper);
Morva::Transform* TransformFromScriptingWrapper(ScriptingObject* wrapper);
// The same, raising NullReferenceException with an empty message for none.
Morva::GameObject& ScriptingObjectToGameObjectOrThrow(ScriptingObject* wrapper);
Morva::Component& ScriptingObjectToComponentOrThrow(ScriptingObject* wrapper);
Morva::Transform& ScriptingObjectToTransformOrThrow(ScriptingObject* wrapper);

// Matching components of the game object (and its descendants or ancestors with recursive) in an
// array whose element class is the type's (isGenericTypeArray) or Component.
ScriptingArray* GetComponentsForScripting(Morva::GameObject& gameObject, ScriptingObject* systemType,
                                          bool isGenericTypeArray, bool recursive, bool includeInactive, bool reverse);
// Fills a managed List<T> with the matches: its array is reused when long enough (the rest nulled),
// otherwise replaced by one of exactly the count; its version advances. ArgumentException for a
// null list.
void FillComponentListForScripting(Morva::GameObject& gameObject, ScriptingObject* searchType,
                                   ScriptingObject* listElementType, bool recursive, bool includeInactive, bool reverse,
                                   ScriptingObject* resultList);
