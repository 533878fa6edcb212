#pragma once
// Searches over game objects shared by several subsystems: active game objects by tag, the main
// camera, a message to every active game object, components in a hierarchy or up the parent chain,
// and tag names from managed strings. Main thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/DynamicArray.h"

namespace Morva {
class Object;
}
struct MessageIdentifier;
struct MessageData;
typedef void* ScriptingObjectPtr;

namespace Morva {
class GameObject;
class Component;

// The first active game object with the tag (1-65535), in active-list order; null otherwise.
GameObject* FindGameObjectWithTag(int tag);
void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out);
// The first enabled camera of the game objects tagged MainCamera.
Component* FindMainCamera();
void SendMessageToActiveGameObjects(const MessageIdentifier& message, MessageData& data);
Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, Morva::Object* scriptRecord);
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 DynamicArray<Component*>& out);
void CollectComponentsOfExactClassInHierarchy(GameObject& gameObject, int classID, DynamicArray<Component*>& out);
Component* FindComponentInParents(GameObject& gameObject, int classID);

// The behaviours' enabled byte lives with the behaviour classes; they install the query here.
typedef bool (*BehaviourEnabledQuery)(Component* behaviour);
void SetBehaviourEnabledQuery(BehaviourEnabledQuery query);
}  // namespace Morva

// The tag number of a managed string; an unknown name raises the managed exception (through the
// bridge's hook) and gives -1 when no bridge is running.
typedef void* ScriptingStringPtr;
int TagFromScriptingString(const char* utf8Name);
