/*
 * Gathers the start-up pieces of a sample player: optional modules, scripting registrations and a
 * blocking level load. The two registration functions mostly hand over function pointers, so the
 * engine does the actual registering later, when it calls them. LoadSampleLevelNow is for use
 * after that set-up, as it goes through the preload queue.
 */
#include "tools/sample-behaviours/SamplePlayerSetup.h"

#include <string>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/UI/UIModule.h"
#include "game/startup/GameRegistration.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/EngineClassList.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SampleScripts.h"

namespace Sample {

void ProvideSamplePlayerModules() {
    RegisterAudioModule();
    RegisterUIModule();
    AddModuleInitializer(RuntimeModuleEntry{&RegisterSampleBehaviourClasses, nullptr});
}

void RegisterSampleGameClasses() {
    Vantor::RegisterGameAssemblyClasses();
    RegisterSampleScriptClasses();
}

ScriptingRegistrations RegisterSamplePlayerScripting() {
    // Value-initialized, so a member not assigned below is null.
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerModuleClasses = &RegisterModuleClasses;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    registrations.registerGameClasses = &RegisterSampleGameClasses;
    SetEngineClassRegistration(&RegisterAllEngineClasses);
    return registrations;
}

bool LoadSampleLevelNow(int index) {
    std::string levelPath, sharedPath;
    int resolved = -1;
    // Fills both paths and the resolved index; when it fails, nothing has been queued.
    if (!GetLevelPaths(std::string(), index, levelPath, sharedPath, resolved)) return false;
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel(levelPath, sharedPath, resolved, PreloadLevelOperation::kLoadLevel, true);
    // Waits for the whole queue, so other operations already pending are finished too.
    PreloadQueueInstance().WaitForAllOperations();
    // A level file that cannot be opened completes as a failed load.
    const bool loaded = operation->IsDone() && !operation->HasFailed();
    // The outcome is read before this line because the operation may no longer exist once
    // released.
    operation->Release();
    return loaded;
}

}  // namespace Sample
