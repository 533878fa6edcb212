/*
 * Enters the navigation classes in the lifecycle table, each with its RegisterClass function and,
 * where a class needs more, a function for setting up or tearing down shared state.
 */
#include "Runtime/Navigation/NavigationModule.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"

void RegisterNavigationClasses() {
    AddClassLifecycleCallbacks(NavMeshLayers::kClassID, &NavMeshLayers::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(NavMesh::kClassID, &NavMesh::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(NavMeshAgent::kClassID, &NavMeshAgent::RegisterClass, &NavMeshAgent::InitializeClass,
                               nullptr, nullptr);
    // InitializeClass creates the navigation manager and CleanupClass destroys it, so the
    // manager's lifetime hangs on this entry.
    AddClassLifecycleCallbacks(NavMeshSettings::kClassID, &NavMeshSettings::RegisterClass,
                               &NavMeshSettings::InitializeClass, nullptr, &NavMeshSettings::CleanupClass);
    AddClassLifecycleCallbacks(OffMeshLink::kClassID, &OffMeshLink::RegisterClass, nullptr, nullptr, nullptr);
    // InitializeClass hooks up the transform and velocity handlers; without them a moving
    // obstacle's crowd entry would not follow it.
    AddClassLifecycleCallbacks(NavMeshObstacle::kClassID, &NavMeshObstacle::RegisterClass,
                               &NavMeshObstacle::InitializeClass, nullptr, nullptr);
}
