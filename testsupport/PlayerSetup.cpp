#include "testsupport/PlayerSetup.h"

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/Player.h"

namespace testsupport {

void StartPlayerObjectModel(void (*registerClasses)()) {
    static bool done = false;
    if (done) return;
    done = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterPlayerClasses();
    if (registerClasses != nullptr) registerClasses();
    InitializeClassRegistry();
    RegisterAllMessageIdentifiers();
    InitializeManagerClassIDs();
    InitializeClasses();
    BuildMessageHandlers();
}

}  // namespace testsupport
