/*
 * Enters four classes into the class registry by one of two routes. On the first, lifecycle
 * callbacks are only recorded, for the registry to run later. The second serves a registry that is
 * already up: it records the same callbacks, then supplies factories and calls the two
 * initialisers itself.
 */
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"

using Morva::Component;
using Morva::GameObject;

void RegisterSceneGraphClasses() {
    AddClassLifecycleCallbacks(GameObject::kClassID, &GameObject::RegisterClass, &GameObject::InitializeClass, nullptr,
                               &GameObject::CleanupClass);
    AddClassLifecycleCallbacks(Component::kClassID, &Component::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Transform::kClassID, &Morva::Transform::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(TagManager::kClassID, &TagManager::RegisterClass, &TagManager::InitializeClass, nullptr,
                               &TagManager::CleanupClass);
}

namespace {

// Three cases: an unknown class ID is registered outright, a placeholder record receives the
// factory and size in place, and a record that is already real stays unchanged.
void InstallFactory(int classID, int size, ObjectFactoryFunction factory) {
    RTTI* record = FindClassRecord(classID);
    if (record == nullptr) {
        RegisterClassFromTable(classID, size, factory);
        return;
    }
    if (IsPlaceholderClass(classID)) {
        record->factory = factory;
        record->size = size;
    }
}

}  // namespace

void InstallSceneGraphClassesIntoRunningRegistry() {
    static bool installed = false;
    if (installed) return;
    // Set before the work starts, so a nested or later call returns at once.
    installed = true;
    RegisterSceneGraphClasses();
    InstallFactory(GameObject::kClassID, int(sizeof(GameObject)), &ProduceObject<GameObject>);
    InstallFactory(Component::kClassID, int(sizeof(Component)), &ProduceObject<Component>);
    InstallFactory(Morva::Transform::kClassID, int(sizeof(Morva::Transform)), &ProduceObject<Morva::Transform>);
    InstallFactory(TagManager::kClassID, int(sizeof(TagManager)), &ProduceObject<TagManager>);
    GameObject::InitializeClass();
    TagManager::InitializeClass();
}
