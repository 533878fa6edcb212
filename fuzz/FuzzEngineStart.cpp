// The engine start the fuzz targets share (see FuzzSupport.h). Only the core library is needed here.
#include <cstdarg>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "fuzz/FuzzSupport.h"

namespace fuzzsupport {

// A target calls this for every input, and the static flag lets the first call alone do the work.
// Later calls return without looking at their arguments, so the first caller's modules and flags
// hold for the whole process.
void StartEngineOnce(std::initializer_list<EngineStartStep> registerClasses, unsigned flags,
                     EngineStartStep afterClasses) {
    static bool started = false;
    if (started) return;
    started = true;
    Thread::SetMainThreadID();
    // Set before any registration, so messages from the steps below meet this filter too.
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    RegisterSceneGraphClasses();
    for (EngineStartStep registerModule : registerClasses) registerModule();
    InitializeClassRegistry();
    if (flags & kStartManagerClassIDs) InitializeManagerClassIDs();
    InitializeClasses();
    PostInitializeClasses();
    if (flags & kStartGameObjectMessages) {
        Morva::GameObject::InitializeMessageIdentifiers();
        Morva::GameObject::InitializeMessageHandlers();
    }
    // The classes are initialised by now, so this step can create what depends on them, such as a
    // persistent manager.
    if (afterClasses != nullptr) afterClasses();
}

}  // namespace fuzzsupport
