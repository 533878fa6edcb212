#pragma once
// The rules for adding components to game objects and destroying components and game objects:
// required, conflicting and single-instance components, the validation order with its texts, the
// creation of game objects, the removal check and immediate destruction of hierarchies.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Morva {
class Object;
}
typedef void* ScriptingClassPtr;

namespace Morva {
class GameObject;
class Component;
}  // namespace Morva

struct ComponentRequest {
    int32_t classID;
    ScriptingClassPtr scriptClass;  // null for native classes
};
typedef std::vector<ComponentRequest> ComponentRequestList;

// Rule tables, built on first use with derived classes expanded; sorted class IDs.
const std::vector<int32_t>& GetRequiredComponentClasses(int classID);
const std::vector<int32_t>& GetConflictingComponentClasses(int classID);
bool AllowsMultipleComponents(int classID);
// Forgets the tables so the next query rebuilds them (class registration changed).
void ResetComponentRequirementTables();
bool CanAddAnotherComponent(Morva::GameObject& gameObject, int classID);

// Each operation that takes an error text assigns its message there and reports nothing itself; a
// null error text skips building the message.
Morva::Component* AddComponentByName(Morva::GameObject& gameObject, const char* className, std::string* error);
Morva::Component* AddComponentWithChecks(Morva::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                         std::string* error);
bool CollectComponentsToAdd(Morva::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                            ComponentRequestList& toAdd, ComponentRequestList& accepted, std::string* error);
bool CheckRequiredClassNotAbstract(Morva::GameObject& gameObject, int requiredClassID, std::string* error);
Morva::Component* AddComponentByClassIDWithScript(Morva::GameObject& gameObject, int classID,
                                                  ScriptingClassPtr scriptClass, std::string* error);
// Creates and attaches without the rule checks.
Morva::Component* AddComponentByClassID(Morva::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        Morva::Object* scriptRecord, std::string* error);
// Names end with null; failures are reported as errors and the next name is tried.
void AddComponentsByName(Morva::GameObject& gameObject, const char* firstName, ...);
void AddComponentsByNameList(Morva::GameObject& gameObject, const std::vector<const char*>& names);
Morva::GameObject* CreateGameObject(const char* name, const char* firstComponentName, ...);
Morva::GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                                 const char* firstComponentName, ...);
Morva::GameObject* CreateGameObjectWithComponentList(const char* name, bool activate, int hideFlags, bool setHideFlags,
                                                     const std::vector<const char*>& componentNames);

bool CanRemoveComponent(Morva::Component* component, std::string& error);
void DestroyObjectImmediate(Morva::Object* object, bool force = false);
void DestroyGameObjectHierarchy(Morva::GameObject& gameObject);
// Set while physics and animation callbacks run; immediate destruction is refused meanwhile.
void SetDisableImmediateDestruction(bool disable);
bool IsImmediateDestructionDisabled();

std::string FormatObjectDescription(Morva::Object* object);
std::string GetComponentDisplayName(Morva::Component* component);
