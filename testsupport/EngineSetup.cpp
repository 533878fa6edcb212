/*
 * Brings up the engine's class system once per process, in a fixed order: registries, then class
 * registration, then building and initialising the classes. The first caller's setup decides for
 * the whole process.
 */
#include "testsupport/EngineSetup.h"

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/Threads/Thread.h"

namespace testsupport {

void StartEngine(const EngineSetup& setup) {
    static bool done = false;
    // A later call with other options changes nothing, even if it asks for more.
    if (done) return;
    done = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    if (setup.sceneGraph) RegisterSceneGraphClasses();
    // Has to run before the class registry is built just below.
    if (setup.registerClasses != nullptr) setup.registerClasses();
    InitializeClassRegistry();
    if (setup.managerClassIDs) InitializeManagerClassIDs();
    InitializeClasses();
    // As the player's start-up: classes finish starting (custom animation bindings register here).
    PostInitializeClasses();
    if (setup.messageHandlers) {
        Morva::GameObject::InitializeMessageIdentifiers();
        Morva::GameObject::InitializeMessageHandlers();
    }
}

}  // namespace testsupport
